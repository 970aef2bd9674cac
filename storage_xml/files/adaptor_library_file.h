#pragma once

#include "business/data_model/adaptor_library.h"
#include "business/time/processing_time_adaptor.h"
#include "foundation/geographic_position_adaptor.h"
#include "foundation/physical_value_adaptor.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>
#include <string>

// The adaptor library file ("adaptorLibrary.xml", root "adaptorLibrary") and the writers of the
// holder element that the file and a project file's "adaptors" share. The readers of the holder
// are in storage_xml/files/adaptor_library_reader.h.
namespace Storage_Xml
{

// A new library (built-in units first, then what the file names), or none with the reason: the
// parser's, "File '...' not found", or the holder reader's. A document of another root gives none
// and no reason.
std::unique_ptr<Business_Project::CAdaptorLibrary>
F_loadAdaptorLibrary(const std::string& path, std::unique_ptr<CStorageXmlException>& exception);

// Writes the library to the path through a temporary file beside it, creating the missing folders
// of the path; false with the reason when nothing could be written (the former file stays).
bool F_saveAdaptorLibrary(const Business_Project::CAdaptorLibrary& library, const std::string& path,
                          std::unique_ptr<CStorageXmlException>& exception);

// The holder's "decimalSeparator", its "processingTime" and one "adaptor" per named kind the
// library holds, in the kinds' order. True when every part was written; raises CDomException on a
// failed DOM operation.
bool F_writeAdaptorLibraryElement(const Business_Project::CAdaptorLibrary& library,
                                  const Platform::CXmlElement& holder);

// Each appends its element to the holder; true.
bool F_writeProcessingTimeAdaptor(const std::string& elementName,
                                  const Business_Project::CProcessingTimeAdaptor& adaptor,
                                  const Platform::CXmlElement& holder);
bool F_writePhysicalValueAdaptor(const Business_UserInterface_Text::CPhysicalValueAdaptor& adaptor,
                                 const Platform::CXmlElement& holder, const std::string& kind);
bool F_writeGeographicPositionAdaptor(const Business_UserInterface_Text::CGeographicPositionAdaptor& adaptor,
                                      const Platform::CXmlElement& holder, const std::string& kind);

// Where the GUI keeps the user's library: "CormalIns/adaptorLibrary.xml" under $XDG_CONFIG_HOME
// when that is an absolute path, else under $HOME/.config; empty when neither is known. The
// program's own folder is never the place, since an installed program may not write there.
std::string F_getUserAdaptorLibraryPath();

} // namespace Storage_Xml
