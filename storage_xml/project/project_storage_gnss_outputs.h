#pragma once

#include "business/data_model/adaptor_library.h"
#include "business/processing/dazov_processing_parameters.h"
#include "business/processing/output_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/base_station.h"
#include "storage_xml/project/project_storage_shapes.h"

#include <string>

// The "gnssProcessing" element of the GUI project file with its base stations, the "output"
// elements and "advancedParameters". Values use the adaptors of their kinds from the library.
namespace Storage_Xml
{

// No element: GNSS processing is off (true).
bool F_loadGnssProcessing(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                          const std::string& projectFolder, const Business_Project::CAdaptorLibrary& library,
                          const std::string* applicationSeparator);
bool F_saveGnssProcessing(const Business_Project::CCormalInsProject& project,
                          const Platform::CXmlElement& root, const std::string& projectFolder,
                          const Business_Project::CAdaptorLibrary& library,
                          const std::string& applicationSeparator, const std::string& fileSeparator);
// An identifier "CUSTOM_name" is the custom station "name"; any other a station of a report.
bool F_loadBaseStation(Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                       const Platform::CXmlElement& element, const std::string& projectFolder,
                       const Business_Project::CAdaptorLibrary& library,
                       const std::string* applicationSeparator);
bool F_saveBaseStation(const Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                       const Business_Gnss::CBaseStation& station,
                       const Platform::CXmlElement& gnssProcessing, const std::string& projectFolder,
                       const Business_Project::CAdaptorLibrary& library,
                       const std::string& applicationSeparator, const std::string& fileSeparator);

// Appends a new output read from the element.
bool F_loadOutput(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  const TDataFileIdentifiers& identifiers, const Business_Project::CAdaptorLibrary& library,
                  const std::string* applicationSeparator);
// "intermediateTrajectory" is written only for the optimized algorithm, which alone has it.
bool F_saveOutput(const Business_Project::CCormalInsProject& project,
                  const Business_Processing_Ins::COutputParameters& output, const Platform::CXmlElement& root,
                  const CDataFileTable& identifiers, const Business_Project::CAdaptorLibrary& library,
                  const std::string& applicationSeparator, const std::string& fileSeparator);

// Each "parameter" of "advancedParameters" with both "name" and "value"; a later name replaces an
// earlier one. The writer is the one the engine parameters file shares.
bool F_loadAdvancedParameters(const Platform::CXmlElement& root,
                              Business_Project::CCormalInsProject& project);

} // namespace Storage_Xml
