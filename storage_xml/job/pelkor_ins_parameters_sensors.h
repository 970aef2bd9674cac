#pragma once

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

#include <string>

// The ins element, one element per enabled aiding sensor and the gyroStabilizedMount element of
// the engine parameters file. Answers as in pelkor_ins_parameters_shapes.h.
namespace Storage_Xml
{

bool F_saveIns(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
               const CDataFileTable& files, std::string* failure = nullptr);

// A sensor whose parameters are disabled is passed over (true, nothing written). A sensor without
// parameters, or one already written, fails.
bool F_saveGps(const Business_Project::CCormalInsProject& project, const Business_Inertial::CGps& sensor,
               const Platform::CXmlElement& root, const CDataFileTable& files, TSensorElements& sensors,
               std::string* failure = nullptr);
bool F_saveRangeMeter(const Business_Project::CCormalInsProject& project,
                      const Business_Inertial::CRangeMeter& sensor, const Platform::CXmlElement& root,
                      const CDataFileTable& files, TSensorElements& sensors, std::string* failure = nullptr);
bool F_saveUsbl(const Business_Project::CCormalInsProject& project, const Business_Inertial::CUsbl& sensor,
                const Platform::CXmlElement& root, const CDataFileTable& files, TSensorElements& sensors,
                std::string* failure = nullptr);
bool F_saveDepthSensor(const Business_Project::CCormalInsProject& project,
                       const Business_Inertial::CDepthSensor& sensor, const Platform::CXmlElement& root,
                       const CDataFileTable& files, TSensorElements& sensors, std::string* failure = nullptr);
bool F_saveDmi(const Business_Project::CCormalInsProject& project, const Business_Inertial::CDmi& sensor,
               const Platform::CXmlElement& root, const CDataFileTable& files, TSensorElements& sensors,
               std::string* failure = nullptr);
// The two track sensors of one DVL share one dvl element, each with its track child.
bool F_saveDvl(const Business_Project::CCormalInsProject& project, const Business_Inertial::CDvl& sensor,
               bool expertMode, const Platform::CXmlElement& root, const CDataFileTable& files,
               TSensorElements& sensors, std::string* failure = nullptr);
bool F_saveEmLog(const Business_Project::CCormalInsProject& project, const Business_Inertial::CEmLog& sensor,
                 bool expertMode, const Platform::CXmlElement& root, const CDataFileTable& files,
                 TSensorElements& sensors, std::string* failure = nullptr);

bool F_saveGyroStabilizedMount(const Business_Project::CCormalInsProject& project,
                               const Business_Inertial::CGyroStabilizedMount& mount, bool expertMode,
                               const Platform::CXmlElement& root, const CDataFileTable& files,
                               std::string* failure = nullptr);

} // namespace Storage_Xml
