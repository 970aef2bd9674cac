#pragma once

// The INS configuration log that the decoder writes beside its outputs (root "configurationLog"):
// what the analyser's report says about the INS (its identification and software versions) and
// about each aiding sensor of the recording (received, its name, lever arm, misalignment, scale
// factor). Nothing is reported: a failure only ends or narrows the reading.

#include "platform/xml_element.h"

#include <map>
#include <string>

namespace Application_Trackscan
{

// One aiding sensor of the report, by data-source id ("GPS_1", "DVL_BT_1", "EM_LOG_1" ...).
struct _S_sensorEntry
{
    bool m_present = false;
    bool m_leverArm = false;
    bool m_misalignment = false;
    float m_scaleFactor = 0.0F;
    std::string m_name;
};

// Looking up a missing id adds an entry with every flag false.
using TSensorTable = std::map<std::string, _S_sensorEntry>;

struct _S_insInformation
{
    std::string m_generation;
    std::string m_equipment;
    std::string m_mechanics;
    std::string m_gyro;
    std::string m_accelerometer;
    std::string m_saturationMode;
    std::string m_embeddedGps;
    std::string m_vehicleDynamics;
    std::string m_serialNumber;
    std::string m_timeSynchro;
    std::string m_dspVersion;
    std::string m_cintVersion;
    std::string m_algoVersion;
    TSensorTable m_sensors;
};

} // namespace Application_Trackscan

namespace Storage_Xml
{

// True when the file exists; valid tells whether it loads as XML with that root element.
bool F_testXmlRootFile(const std::string& path, const std::string& root, bool& valid);
inline bool F_testProjectFile(const std::string& path, bool& valid)
{
    return F_testXmlRootFile(path, "cormalInsProject", valid);
}
inline bool F_testConfigurationLogFile(const std::string& path, bool& valid)
{
    return F_testXmlRootFile(path, "configurationLog", valid);
}

// Fills the texts and the sensor table from the last "insConfiguration" of the log.
void F_loadConfigurationLog(const std::string& path, Application_Trackscan::_S_insInformation& information);
void F_loadSystemIdentification(const Platform::CXmlElement& insConfiguration,
                                Application_Trackscan::_S_insInformation& information);

// The lever arm ("xv1" to "xv3") or misalignment ("heading", "roll", "pitch") of a sensor element:
// the flag is cleared, then set when all three read and one is not zero; false when one does not
// read.
bool F_loadConfiguredTriple(const Platform::CXmlElement& element, const char* const names[3], bool& flag);

} // namespace Storage_Xml
