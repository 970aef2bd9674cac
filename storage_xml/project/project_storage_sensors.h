#pragma once

#include "business/data_model/adaptor_library.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/gyro_stabilized_mount.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"
#include "storage_xml/project/project_storage_shapes.h"

#include <memory>
#include <string>

// The aiding-sensor elements of the GUI project file ("gps", "dvl", "depthSensor", "rangeMeter",
// "usbl", "emLog", "dmi") and its "gyroStabilizedMount". Each sensor's values are read and
// written with the adaptors of their kinds, taken from the library given. A reader adds its
// sensor to the project as soon as the installation is read; on a later failure the load deletes
// the whole project.
namespace Storage_Xml
{

// "location": absent gives the platform when the file has a "gyroStabilizedMount", else the
// vehicle; the platform is refused in a file without a mount.
bool F_loadSensorLocation(const Platform::CXmlElement& element, Business_Inertial::CAidingSensor& sensor);

bool F_loadGps(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
               const TDataFileIdentifiers& identifiers, const Business_Project::CAdaptorLibrary& library,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception);
bool F_loadUsbl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                const TDataFileIdentifiers& identifiers, const Business_Project::CAdaptorLibrary& library,
                const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception);
bool F_loadRangeMeter(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                      const TDataFileIdentifiers& identifiers,
                      const Business_Project::CAdaptorLibrary& library,
                      const std::string* applicationSeparator,
                      std::unique_ptr<CStorageXmlException>& exception);
bool F_loadDepthSensor(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                       const TDataFileIdentifiers& identifiers,
                       const Business_Project::CAdaptorLibrary& library,
                       const std::string* applicationSeparator,
                       std::unique_ptr<CStorageXmlException>& exception);
bool F_loadEmLog(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TDataFileIdentifiers& identifiers, const Business_Project::CAdaptorLibrary& library,
                 const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception);
bool F_loadDmi(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
               const TDataFileIdentifiers& identifiers, const Business_Project::CAdaptorLibrary& library,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception);
// One sensor per track child ("bottomTrack" first), linked as partners when both are present.
bool F_loadDvl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
               const TDataFileIdentifiers& identifiers, const Business_Project::CAdaptorLibrary& library,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception);
bool F_loadGyroStabilizedMount(Business_Project::CCormalInsProject& project,
                               const Platform::CXmlElement& element, const TDataFileIdentifiers& identifiers,
                               const TValueAdaptor* leverArmAdaptor, const TValueAdaptor* misalignmentAdaptor,
                               const std::string* applicationSeparator);

// Any sensor by its class, with its reader; a kind that has no element is skipped (true).
bool F_saveAidingSensor(const Business_Project::CCormalInsProject& project,
                        const Business_Inertial::CAidingSensor& sensor, const Platform::CXmlElement& root,
                        const CDataFileTable& identifiers, TSensorElements& sensors,
                        const Business_Project::CAdaptorLibrary& library,
                        const std::string& applicationSeparator, const std::string& fileSeparator);
bool F_saveGyroStabilizedMount(const Business_Project::CCormalInsProject& project,
                               const Business_Inertial::CGyroStabilizedMount& mount,
                               const Platform::CXmlElement& root, const CDataFileTable& identifiers,
                               const TValueAdaptor* leverArmAdaptor, const TValueAdaptor* misalignmentAdaptor,
                               const std::string& applicationSeparator, const std::string& fileSeparator);

} // namespace Storage_Xml
