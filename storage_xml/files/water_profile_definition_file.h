#pragma once

#include "business/sensors/wpd_definition.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>
#include <string>

// Water-profile definition files (".wpd", root "waterProfileDefinition"): the lines to skip, the
// column separator and, per quantity, its column and linear conversion.
namespace Storage_Xml
{

// A new definition, or none with the reason.
std::unique_ptr<Business_DataIO::CWpdDefinition>
F_loadWaterProfileDefinition(const std::string& path, std::unique_ptr<CStorageXmlException>& exception);

// True when the file was written. False with the reason after a failed DOM operation, and false
// with no reason when the save itself failed (the former file then stays).
bool F_saveWaterProfileDefinition(const Business_DataIO::CWpdDefinition& definition, const std::string& path,
                                  std::unique_ptr<CStorageXmlException>& exception);

} // namespace Storage_Xml
