#pragma once

#include "business/processing/altitude_mode.h"
#include "business/processing/calibration_mode.h"
#include "business/processing/zupt.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/water_profile_definition.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"

#include <string>

// The insProcessing element of the engine parameters file: filter options and period, initial
// conditions, heave, current, pressure, water, smoothing time and the mode periods. Answers as in
// pelkor_ins_parameters_shapes.h.
namespace Storage_Xml
{

bool F_saveInsProcessing(const Business_Project::CCormalInsProject& project,
                         const Platform::CXmlElement& root, const CDataFileTable& files,
                         const std::string& folder, bool outOfStraightness, std::string* failure = nullptr);

bool F_saveZupt(const Business_Processing_Ins::CZupt& zupt, const Platform::CXmlElement& insProcessing,
                std::string* failure = nullptr);
bool F_saveAltitudeMode(const Business_Processing_Ins::CAltitudeMode& mode,
                        const Platform::CXmlElement& insProcessing, std::string* failure = nullptr);
bool F_saveCalibrationMode(const Business_Processing_Ins::CCalibrationMode& mode,
                           const Platform::CXmlElement& insProcessing, std::string* failure = nullptr);
bool F_saveNavigationMode(const Business_Processing_Ins::CNavigationModePeriod& mode,
                          const Platform::CXmlElement& insProcessing, std::string* failure = nullptr);
// The profile's path relative to the folder of the parameters file.
bool F_saveWaterProfile(const Business_Processing_Ins::CWaterProfileDefinition& profile,
                        const Platform::CXmlElement& water, const std::string& folder,
                        std::string* failure = nullptr);

} // namespace Storage_Xml
