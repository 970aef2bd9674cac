#pragma once

#include "business/processing/vorna_adv_parameter_group_def.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>
#include <string>

// The definitions of the filter's advanced parameters: root
// "vornaAdvancedParametersSpecification", itself a group; a group has an optional "label", its
// "parameter" children ("name" and "description" elements, "label" attribute) and its "group"
// children. Only read.
namespace Storage_Xml
{

// The root group, new, or none with the reason; a partly read tree is never returned.
std::unique_ptr<Business_Processing_Ins::CVornaAdvParameterGroupDef>
F_loadVornaAdvancedParametersSpecification(const std::string& path,
                                           std::unique_ptr<CStorageXmlException>& exception);

// Fills the group from its element, parameters first and then sub-groups, each in document order;
// false with the reason at the first failure.
bool F_readVornaAdvParameterGroup(const Platform::CXmlElement& element,
                                  Business_Processing_Ins::CVornaAdvParameterGroupDef& group,
                                  std::unique_ptr<CStorageXmlException>& exception);

} // namespace Storage_Xml
