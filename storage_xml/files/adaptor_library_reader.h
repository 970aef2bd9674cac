#pragma once

#include "business/data_model/adaptor_library.h"
#include "business/time/processing_time_adaptor.h"
#include "foundation/geographic_position_adaptor.h"
#include "foundation/physical_value_adaptor.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>

// Reading of an adaptor library from its XML holder element ("adaptorLibrary" of the library file,
// "adaptors" of a project file). Whatever the element does not name keeps the value the library
// already had. On refusal the readers answer false and, where they have one, hand back the error;
// adaptors read before the failure keep what they read.
namespace Storage_Xml
{

// The holder's "decimalSeparator" (mandatory, one character) and its "processingTime" and
// "adaptor" children, each kind selected by its "data" attribute. The kinds are those the library
// holds: the engine's build knows "projected-position" and has no "temperature".
bool F_readAdaptorLibraryElement(const Platform::CXmlElement& holder,
                                 ::Business_Project::CAdaptorLibrary& library,
                                 std::unique_ptr<CStorageXmlException>& error);

// An "adaptor" element of a physical kind: its "unit" children and the "active" unit.
bool F_readPhysicalValueAdaptor(const Platform::CXmlElement& element,
                                Business_UserInterface_Text::CPhysicalValueAdaptor& adaptor,
                                std::unique_ptr<CStorageXmlException>& error);

// A "processingTime" element: the mode, the span form ("elapsedTime") and the date form ("utc").
bool F_readProcessingTimeAdaptor(const Platform::CXmlElement& element,
                                 ::Business_Project::CProcessingTimeAdaptor& adaptor,
                                 std::unique_ptr<CStorageXmlException>& error);

// The "adaptor" element of "geographic-position"; every value goes to both the latitude and the
// longitude part. A bad attribute answers false without an error object.
bool F_readGeographicPositionAdaptor(const Platform::CXmlElement& element,
                                     Business_UserInterface_Text::CGeographicPositionAdaptor& adaptor);

} // namespace Storage_Xml
