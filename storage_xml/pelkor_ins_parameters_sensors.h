#pragma once

#include "business/cormal_ins_project.h"
#include "business/depth_sensor.h"
#include "business/dmi.h"
#include "business/dvl.h"
#include "business/em_log.h"
#include "business/gps.h"
#include "business/gyro_stabilized_mount.h"
#include "business/range_meter.h"
#include "business/usbl.h"
#include "storage_xml/pelkor_ins_parameters_shapes.h"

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
