#pragma once

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/output_rate.h"
#include "business/processing/synchronized_output.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/lever_arm.h"
#include "business/sensors/misalignment.h"
#include "business/sensors/speed_bias.h"
#include "business/time/user_processing_period.h"
#include "foundation/numeric_value_adaptor.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/job/data_file_table.h"
#include "storage_xml/project/project_storage_codecs.h"

#include <memory>
#include <string>

// The element shapes that recur in the GUI project file (value triples, user periods, the
// processing parameters of a sensor, output periods) and its "ins" element. Readers take the
// application's decimal separator (none: texts kept as in the file); writers also the file's,
// which is always ".". Each answers a success flag.
namespace Storage_Xml
{

using TValueAdaptor = Business_UserInterface_Text::CNumericValueAdaptor;

// All three attributes or nothing: the object is changed only when the three are present.
bool F_loadLeverArm(const Platform::CXmlElement& element, Business_Installation::CLeverArm& leverArm,
                    const TValueAdaptor* adaptor, const std::string* applicationSeparator);
bool F_loadMisalignment(const Platform::CXmlElement& element,
                        Business_Installation::CMisalignment& misalignment, const TValueAdaptor* adaptor,
                        const std::string* applicationSeparator);
bool F_loadSpeedBias(const Platform::CXmlElement& element, Business_Inertial::CSpeedBias& bias,
                     const TValueAdaptor* adaptor, const std::string* applicationSeparator);
// All three are attempted; true when all three were written.
bool F_saveLeverArm(const Platform::CXmlElement& element, const Business_Installation::CLeverArm& leverArm,
                    const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                    const std::string& fileSeparator);
bool F_saveMisalignment(const Platform::CXmlElement& element,
                        const Business_Installation::CMisalignment& misalignment,
                        const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                        const std::string& fileSeparator);
bool F_saveSpeedBias(const Platform::CXmlElement& element, const Business_Inertial::CSpeedBias& bias,
                     const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                     const std::string& fileSeparator);

// "from" and "to"; an absent bound is open (an empty set text, undefined, valid).
bool F_loadUserPeriod(const Platform::CXmlElement& element,
                      Business_Processing::CUserProcessingPeriod& period,
                      const Business_Project::CProcessingTimeAdaptor* adaptor,
                      const std::string* applicationSeparator);
// An open or blank bound is left out.
bool F_saveUserPeriod(const Platform::CXmlElement& element,
                      const Business_Processing::CUserProcessingPeriod& period,
                      const std::string& applicationSeparator, const std::string& fileSeparator);

// "enabled" and the "operatingMode", "userSd" and "minimumSd" children, in that order. The fixed
// kind's adaptor reads fixed and minimum standard deviations, the scaled kind's scaled ones.
bool F_loadAidingSensorParameters(const Platform::CXmlElement& element,
                                  Business_Processing_Ins::CAidingSensorParameters& parameters,
                                  const TValueAdaptor* fixedAdaptor, const TValueAdaptor* scaledAdaptor,
                                  const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                                  const std::string* applicationSeparator);
bool F_loadOperatingMode(const Platform::CXmlElement& element,
                         Business_Processing_Ins::CAidingSensorParameters& parameters,
                         const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                         const std::string* applicationSeparator);
bool F_loadUserSd(const Platform::CXmlElement& element,
                  Business_Processing_Ins::CAidingSensorParameters& parameters,
                  const TValueAdaptor* fixedAdaptor, const TValueAdaptor* scaledAdaptor,
                  const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                  const std::string* applicationSeparator);
bool F_loadMinimumSd(const Platform::CXmlElement& element,
                     Business_Processing_Ins::CAidingSensorParameters& parameters,
                     const TValueAdaptor* fixedAdaptor,
                     const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                     const std::string* applicationSeparator);
bool F_saveAidingSensorParameters(const Platform::CXmlElement& element,
                                  const Business_Processing_Ins::CAidingSensorParameters& parameters,
                                  const TValueAdaptor* fixedAdaptor, const TValueAdaptor* scaledAdaptor,
                                  const std::string& applicationSeparator, const std::string& fileSeparator);

// One "rate" / "synchronized" element appended to the output element.
bool F_saveOutputRate(const Platform::CXmlElement& output, const Business_Processing_Ins::COutputRate& rate,
                      const TValueAdaptor* durationAdaptor, const std::string& applicationSeparator,
                      const std::string& fileSeparator);
bool F_saveSynchronizedOutput(const Platform::CXmlElement& output,
                              const Business_Processing_Ins::CSynchronizedOutput& synchronized,
                              const CDataFileTable& identifiers, const std::string& applicationSeparator,
                              const std::string& fileSeparator);

// The root's "ins"; refusals of its own items come with an error object naming them.
bool F_loadIns(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
               const TDataFileIdentifiers& identifiers, const TValueAdaptor* misalignmentAdaptor,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception);
bool F_saveIns(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
               const CDataFileTable& identifiers, const TValueAdaptor* misalignmentAdaptor,
               const std::string& applicationSeparator, const std::string& fileSeparator);

// Present child "dataSource": its reference resolves to a file of the map (dataFile and channel
// set, true) or not (false). No child: true with no file.
bool F_loadDataSourceChild(const Platform::CXmlElement& parent, const TDataFileIdentifiers& identifiers,
                           bool& present, const Business_Processing::CQdfDataFile*& dataFile,
                           std::string& channelName);
// A "dataSource" child with the source's reference; true and nothing written without a source.
bool F_saveDataSourceChild(const Platform::CXmlElement& parent,
                           const Business_Processing::CQdfDataSource* source,
                           const CDataFileTable& identifiers);

} // namespace Storage_Xml
