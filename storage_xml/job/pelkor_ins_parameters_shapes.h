#pragma once

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/minimum_sd.h"
#include "business/processing/operating_mode.h"
#include "business/processing/user_sd.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_source.h"
#include "business/sensors/aiding_sensor.h"
#include "business/sensors/lever_arm.h"
#include "business/sensors/misalignment.h"
#include "business/sensors/speed_bias.h"
#include "business/time/user_processing_period.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/numeric_value_xml.h"
#include "storage_xml/job/data_file_table.h"

#include <map>
#include <string>

// The shapes that several groups of the engine parameters file share, and the text forms of its
// values. Every writer answers true, or false with the reason in *failure (when failure is given
// and holds no reason yet); a failed DOM operation raises CDomException.
namespace Storage_Xml
{

// Each written aiding sensor with the element its data source and parameters went into.
using TSensorElements = std::map<const Business_Inertial::CAidingSensor*, Platform::CXmlElement>;

// Records the reason of a failed write (the first one wins); always false.
bool F_failWrite(std::string* failure, const std::string& reason);
// Where an element stands, for messages: "gps 'GPS1' > userSd" (the root left out).
std::string F_describeElement(const Platform::CXmlElement& element);
// True for a valid input with a finite value; otherwise false with a reason naming the item (an
// attribute; empty for the element's text) and where it stands.
bool F_requireValidInput(const TDoubleInput& input, const Platform::CXmlElement& element,
                         const std::string& item, std::string* failure);

// The "number" form: the shortest plain decimal text ('.' as decimal point, no exponent) that reads
// back as the same double; empty for a value that is not finite.
std::string F_formatNumber(double value);
// A span of 100-ns ticks in seconds.
double F_toSeconds(const Tools_DateTime::CDateTimeSpan& span);
// Year-month-day "T" hours:minutes:seconds with that many decimals.
std::string F_formatIsoDateTime(const Tools_DateTime::CDateTime& date, int32_t decimals);
// The path relative to the folder ("./name" in the folder itself, "../x/name" beside it); an empty
// path stays empty.
std::string F_makeRelativePath(const std::string& folder, const std::string& path);
// A path as the engine parameters file writes it: relative to the folder, or absolute (and
// normalised) when the folder is empty; an empty path stays empty.
std::string F_formatParametersPath(const std::string& folder, const std::string& path);

// A finite value as a number attribute.
bool F_setNumberAttribute(const Platform::CXmlElement& element, const std::string& name, double value,
                          std::string* failure);
// A valid input's value as a number attribute.
bool F_setInputNumberAttribute(const Platform::CXmlElement& element, const std::string& name,
                               const TDoubleInput& input, std::string* failure);
// A valid input's value as the element's text, "%.*f" with the decimals.
bool F_setInputFixedText(const Platform::CXmlElement& element, const TDoubleInput& input, int32_t decimals,
                         std::string* failure);

// "internal.gnssEngine" for the GNSS processing's source, else the identifier of the source's
// file, "." and the channel label. False (nothing written) when the file has no identifier.
bool F_setDataSourcePathAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const CDataFileTable& files,
                                  const Business_Processing::CQdfDataSource& source);

// from and to in seconds; an undefined bound is left out. Both inputs must be valid.
bool F_savePeriodAttributes(const Platform::CXmlElement& element,
                            const Business_Processing::CUserProcessingPeriod& period,
                            std::string* failure = nullptr);
// xv1, xv2, xv3 / heading, roll, pitch / xs1, xs2, xs3; all three must be valid.
bool F_saveLeverArmAttributes(const Platform::CXmlElement& element,
                              const Business_Installation::CLeverArm& leverArm,
                              std::string* failure = nullptr);
bool F_saveAngleAttributes(const Platform::CXmlElement& element,
                           const Business_Installation::CMisalignment& misalignment,
                           std::string* failure = nullptr);
bool F_saveXsAttributes(const Platform::CXmlElement& element, const Business_Inertial::CSpeedBias& bias,
                        std::string* failure = nullptr);
// The valid input's value, 8 decimals, as the element's text.
bool F_saveScaleFactorText(const Platform::CXmlElement& element, const TDoubleInput& scaleFactor,
                           std::string* failure = nullptr);
// The location keyword, only when the project has a gyro-stabilized mount.
bool F_saveLocationAttribute(const Platform::CXmlElement& element,
                             const Business_Inertial::CAidingSensor& sensor,
                             const Business_Project::CCormalInsProject& project);
// A dataSource child with the source's path; nothing without a source.
bool F_saveDataSource(const Platform::CXmlElement& element, const Business_Processing::CQdfDataSource* source,
                      const CDataFileTable& files, std::string* failure = nullptr);
// enabled "yes"/"no", then the operatingMode, userSd and minimumSd children.
bool F_saveAidingSensorParameters(const Platform::CXmlElement& element,
                                  const Business_Processing_Ins::CAidingSensorParameters& parameters,
                                  std::string* failure = nullptr);
bool F_saveOperatingMode(const Business_Processing_Ins::COperatingMode& mode,
                         const Platform::CXmlElement& parent, std::string* failure = nullptr);
// The value is written for the modes other than raw data, and must then be valid.
bool F_saveUserSd(const Business_Processing_Ins::CUserSd& userSd, const Platform::CXmlElement& parent,
                  std::string* failure = nullptr);
// The value must be valid.
bool F_saveMinimumSd(const Business_Processing_Ins::CMinimumSd& minimumSd,
                     const Platform::CXmlElement& parent, std::string* failure = nullptr);

} // namespace Storage_Xml
