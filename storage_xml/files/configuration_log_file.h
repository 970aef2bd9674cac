#pragma once

#include "business/processing/initial_conditions.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/aiding_sensor.h"
#include "business/sensors/current_modeling.h"
#include "business/sensors/lever_arm.h"
#include "business/sensors/misalignment.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The INS configuration log that the raw-log decoder writes beside a decoded segment (root
// "configurationLog"): the GUI makes a new project from its last "insConfiguration". The suite
// only reads the log here.
namespace Storage_Xml
{

// Each created sensor with the data source it reads: "main." and the channel of the decoded INS
// data file ("main" is that file, resolved by the caller).
using TLogDataSources = std::map<const Business_Inertial::CAidingSensor*, std::string>;

// A new project from the last insConfiguration of the log at the path, with the sources of its
// sensors in dataSources; or none. A file that cannot be loaded gives the loader's reason; a log
// without insConfiguration gives none and no reason; a value that is present but does not read
// gives the message naming it. dataSources is emptied first and stays empty on failure.
std::unique_ptr<Business_Project::CCormalInsProject>
F_loadConfigurationLog(const std::string& path, TLogDataSources& dataSources,
                       std::unique_ptr<CStorageXmlException>& exception);

// For a decoded file that came without its log: the GPS its channels hold ("GPS_1", "GPS_2"), made
// as the log makes them when they received data, their installation values blank to be filled in.
// Sources are added to dataSources the same way.
void P_addLogGpsOfChannels(Business_Project::CCormalInsProject& project,
                           const std::vector<std::string>& channels, TLogDataSources& dataSources);

// The readers of the parts of one insConfiguration. Each returns true on success; on failure
// false, with the message naming the refused item where one is given.
bool F_loadLogSystemIdentification(const Platform::CXmlElement& element,
                                   Business_Project::CCormalInsProject& project,
                                   std::unique_ptr<CStorageXmlException>& exception);
bool F_loadLogSystemConfiguration(Business_Project::CCormalInsProject& project,
                                  const Platform::CXmlElement& element,
                                  std::unique_ptr<CStorageXmlException>& exception);
// A lever arm that is not zero becomes a new output of that label.
bool F_loadLogOutputLeverArm(const Platform::CXmlElement& element, const std::string& label,
                             Business_Project::CCormalInsProject& project);

// The values read first; the object changes only when all of them read. nonZero tells whether
// one of the three is not zero.
bool F_loadLogLeverArm(const Platform::CXmlElement& element, bool& nonZero,
                       Business_Installation::CLeverArm& leverArm);
bool F_loadLogMisalignment(const Platform::CXmlElement& element, bool& nonZero,
                           Business_Installation::CMisalignment& misalignment);
bool F_loadLogInitialPosition(const Platform::CXmlElement& element,
                              Business_Processing_Ins::CInitialConditions& conditions);
bool F_loadLogCurrentModelling(const Platform::CXmlElement& element,
                               Business_Processing_Ins::CCurrentModeling& current);

// One sensor element: the sensor (a linked bottom- and water-track pair for a dvl) appended to
// the project with new processing parameters, its values from the element, and "main." plus
// each channel in dataSources (no entry for an empty channel). False, with the message naming
// the refused child, when a child that is present does not read.
bool F_loadLogGps(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  TLogDataSources& dataSources, const std::string& label,
                  const std::vector<std::string>& channels, std::unique_ptr<CStorageXmlException>& exception);
bool F_loadLogDvl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  TLogDataSources& dataSources, const std::string& label,
                  const std::vector<std::string>& channels, std::unique_ptr<CStorageXmlException>& exception);
bool F_loadLogDepthSensor(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                          TLogDataSources& dataSources, const std::string& label,
                          const std::vector<std::string>& channels,
                          std::unique_ptr<CStorageXmlException>& exception);
bool F_loadLogRangeMeter(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                         TLogDataSources& dataSources, const std::string& label,
                         const std::vector<std::string>& channels,
                         std::unique_ptr<CStorageXmlException>& exception);
bool F_loadLogUsbl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                   TLogDataSources& dataSources, const std::string& label,
                   const std::vector<std::string>& channels,
                   std::unique_ptr<CStorageXmlException>& exception);
bool F_loadLogEmLog(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                    TLogDataSources& dataSources, const std::string& label,
                    const std::vector<std::string>& channels,
                    std::unique_ptr<CStorageXmlException>& exception);
bool F_loadLogDmi(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  TLogDataSources& dataSources, const std::string& label,
                  const std::vector<std::string>& channels, std::unique_ptr<CStorageXmlException>& exception);

} // namespace Storage_Xml
