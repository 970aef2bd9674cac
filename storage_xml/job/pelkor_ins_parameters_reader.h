#pragma once

#include "business/time/user_processing_period.h"
#include "foundation/process_interfaces.h"
#include "parameters/pelkor_ins_parameters.h"
#include "platform/xml_document.h"
#include "platform/xml_element.h"
#include "storage_xml/job/parameters_file_reading.h"

#include <map>
#include <memory>
#include <string>

// The engine's reader of an engine parameters file (root "pelkorInsParameters").
namespace Storage_Xml
{

using TPathSubstitutions = std::map<std::string, std::string>;

// Reads the file into a new parameter set, owned by the caller. None, without a message, when the
// file does not load or its root is not "pelkorInsParameters" (a GUI project file, say); none,
// with one error message naming the element and the attribute or value it refused, when a part of
// the file is refused. The period checks send their rule violations, the GPS identifier check its
// message 9069. A relative path of the document is taken from the parameters file's folder; a
// substitution replaces the path of the file (or base station) it names.
std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters>
F_loadPelkorInsParameters(const std::string& parametersPath, const std::string& roverPathOverride,
                          const TPathSubstitutions& fileSubstitutions,
                          const TPathSubstitutions& baseStationSubstitutions,
                          Communication_Interface::IRizevarcessorNotification& notifier);

// The section readers, in the order of the read. Each answers false, with the refusal noted in
// the reading, to stop the read.
using TParameters = Business_Processing_Ins::CPelkorInsParameters;

// Input and output files.
bool F_readInputFile(CParametersFileReading& reading, TParameters& parameters,
                     const Platform::CXmlElement& element);
bool F_readOutputFile(CParametersFileReading& reading, TParameters& parameters,
                      const Platform::CXmlElement& root);
// "file.channel": empty parts skipped, a missing part empty, further parts ignored.
void P_splitDataSourcePath(const std::string& path, std::string& fileIdentifier, std::string& channelName);
// The mandatory path of a dataSource element, cut as above.
bool F_readDataSourcePath(CParametersFileReading& reading, const Platform::CXmlElement& dataSource,
                          std::string& path, std::string& fileIdentifier, std::string& channelName);
// Refuses a data source whose file identifier names no input file.
bool F_refuseUndefinedDataSource(CParametersFileReading& reading, const std::string& path);

// INS, installation groups, mount. The groups read the first child of that name of the parent.
bool F_readLeverArm(CParametersFileReading& reading, const Platform::CXmlElement& parent,
                    const std::string& childName, Business_Installation::CThreeAxisValues& leverArm);
bool F_readMisalignment(CParametersFileReading& reading, const Platform::CXmlElement& parent,
                        const std::string& childName, Business_Installation::CThreeAxisValues& misalignment);
bool F_readSpeedBias(CParametersFileReading& reading, const Platform::CXmlElement& parent,
                     const std::string& childName, Business_Installation::CThreeAxisValues& speedBias);
bool F_readIns(CParametersFileReading& reading, TParameters& parameters, const Platform::CXmlElement& root);
bool F_readGyroStabilizedMount(CParametersFileReading& reading, TParameters& parameters,
                               const Platform::CXmlElement& element);
bool F_readSensorLocation(CParametersFileReading& reading, ::Business_Inertial::CAidingSensor& sensor,
                          const Platform::CXmlElement& element);

// GNSS processing.
bool F_readGnssProcessing(CParametersFileReading& reading, TParameters& parameters,
                          const Platform::CXmlElement& root);
bool F_readGnssBaseStation(CParametersFileReading& reading,
                           Business_Processing_Ins::CGnssProcessingParameters& gnss,
                           const Platform::CXmlElement& element);
bool F_readGnssCommands(CParametersFileReading& reading,
                        Business_Processing_Ins::CGnssProcessingParameters& gnss,
                        const Platform::CXmlElement& element);

// Aiding sensors: one element of any kind (dispatched on its name), then the atmospheric
// pressure sensor of the processing element.
bool F_readAidingSensor(CParametersFileReading& reading, TParameters& parameters,
                        const Platform::CXmlElement& element);
bool F_readAtmosphericPressureSensor(CParametersFileReading& reading, TParameters& parameters,
                                     const Platform::CXmlElement& element);
// The GNSS identifier rule over every GPS of the set (message 9069 when it fails).
bool F_checkGpsIdentifiers(CParametersFileReading& reading, const TParameters& parameters);

// Periods and the processing section.
bool F_readPeriodBounds(CParametersFileReading& reading, Business_Processing::CUserProcessingPeriod& period,
                        const Platform::CXmlElement& element);
bool F_readProcessing(CParametersFileReading& reading, TParameters& parameters,
                      const Platform::CXmlElement& root);

// Outputs and advanced parameters.
bool F_readOutput(CParametersFileReading& reading, TParameters& parameters,
                  const Platform::CXmlElement& element);
bool F_readAdvancedParameters(CParametersFileReading& reading, TParameters& parameters,
                              const Platform::CXmlElement& root);

} // namespace Storage_Xml
