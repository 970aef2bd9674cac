#pragma once

#include "business/data_model/adaptor_library.h"
#include "business/project/cormal_ins_project.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>
#include <string>

// The GUI's project file ("cormalInsProject"): the whole INS project, opened and saved by the GUI.
// The engine reads the same format with its own loader (storage_xml/project/cormal_ins_project_file.h).
namespace Storage_Xml
{

// A new project read from the file, or none. The caller's fresh library receives the file's
// "adaptors"; values are read with its adaptors, and their texts get the application's decimal
// separator. A refused file hands back an error naming what was wrong (a missing element or
// attribute, a bad value, or a refused identifier); a document of another root gives none and no
// error. Nothing of a refused file is kept.
std::unique_ptr<Business_Project::CCormalInsProject>
F_loadProjectFile(std::unique_ptr<CStorageXmlException>& exception,
                  Business_Project::CAdaptorLibrary& library, const std::string& path,
                  const std::string& applicationSeparator);

// Writes the project with the application's library (its units and its decimal separator). The
// file is written beside the target and renamed over it when complete: a failed save leaves the
// former file as it was and hands back why.
bool F_saveProjectFile(const Business_Project::CCormalInsProject& project, const std::string& path,
                       const Business_Project::CAdaptorLibrary& library,
                       std::unique_ptr<CStorageXmlException>& exception);

} // namespace Storage_Xml
