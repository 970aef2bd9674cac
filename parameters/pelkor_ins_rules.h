#pragma once

#include "business/processing/heave_calculation_parameters.h"
#include "business/processing/initial_conditions.h"
#include "business/processing/minimum_sd.h"
#include "business/processing/output_rate.h"
#include "business/processing/synchronized_output.h"
#include "business/processing/user_sd.h"
#include "business/project/qdf_data_source.h"
#include "business/rules/rule_violation.h"
#include "business/sensors/current_modeling.h"
#include "business/sensors/lever_arm.h"
#include "business/sensors/misalignment.h"
#include "business/sensors/speed_bias.h"
#include "business/sensors/speed_sensor.h"
#include "business/time/processing_period.h"
#include "business/time/user_processing_period.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The engine's rules on the parts it shares with the GUI's model. The engine's classes call them
// from their own checks; each appends the engine's (message, code) violations and answers true
// when it appended none.
namespace PelkorIns
{

// Violation codes of the engine's rules.
namespace RuleCode
{
constexpr uint32_t wrongPeriod = 0;
constexpr uint32_t periodFromInvalid = 1;
constexpr uint32_t periodToInvalid = 2;
constexpr uint32_t fromNotBeforeTo = 3;
constexpr uint32_t headingInvalid = 4;
constexpr uint32_t rollInvalid = 5;
constexpr uint32_t pitchInvalid = 6;
constexpr uint32_t headingAccuracyInvalid = 7;
constexpr uint32_t rollPitchAccuracyInvalid = 8;
constexpr uint32_t latitudeInvalid = 9;
constexpr uint32_t longitudeInvalid = 10;
constexpr uint32_t altitudeInvalid = 11;
constexpr uint32_t horizontalAccuracyInvalid = 12;
constexpr uint32_t verticalAccuracyInvalid = 13;
constexpr uint32_t dataSourceMissing = 14;
constexpr uint32_t wrongProcessingParameters = 16;
constexpr uint32_t wrongInitialConditions = 17;
constexpr uint32_t wrongModeling = 19;
constexpr uint32_t sigmaInvalid = 20;
constexpr uint32_t timeInvalid = 21;
constexpr uint32_t distanceInvalid = 22;
constexpr uint32_t wrongAltitudeMode = 23;
constexpr uint32_t wrongZupt = 24;
constexpr uint32_t invalidBaseStationId = 25;
constexpr uint32_t frequencyInvalid = 27;
constexpr uint32_t wrongMisalignment = 28;
constexpr uint32_t xv1Invalid = 29;
constexpr uint32_t xv2Invalid = 30;
constexpr uint32_t xv3Invalid = 31;
constexpr uint32_t wrongLeverArm = 32;
constexpr uint32_t northSpeedInvalid = 33;
constexpr uint32_t eastSpeedInvalid = 34;
constexpr uint32_t upSpeedInvalid = 35;
constexpr uint32_t northSpeedSdInvalid = 36;
constexpr uint32_t eastSpeedSdInvalid = 37;
constexpr uint32_t upSpeedSdInvalid = 38;
constexpr uint32_t smoothingTimeInvalid = 39;
constexpr uint32_t wrongLabel = 41;
constexpr uint32_t wrongOutputRate = 42;
constexpr uint32_t wrongSynchronizedOutput = 43;
constexpr uint32_t wrongUserLabel = 44;
constexpr uint32_t wrongChannelLabel = 46;
constexpr uint32_t wrongOperationMode = 47;
constexpr uint32_t wrongBias = 48;
constexpr uint32_t scaleFactorInvalid = 49;
constexpr uint32_t xs1Invalid = 50;
constexpr uint32_t xs2Invalid = 51;
constexpr uint32_t xs3Invalid = 52;
constexpr uint32_t wrongUserSd = 53;
constexpr uint32_t wrongMinimumSd = 54;
constexpr uint32_t wrongGps = 55;
constexpr uint32_t wrongDepthSensor = 56;
constexpr uint32_t wrongRangeMeter = 57;
constexpr uint32_t wrongUsbl = 58;
constexpr uint32_t wrongEmLog = 59;
constexpr uint32_t wrongDmi = 60;
constexpr uint32_t wrongDvl = 61;
constexpr uint32_t wrongGenericSpeedSensor = 62;
constexpr uint32_t duplicatedSensorLabel = 63;
constexpr uint32_t wrongNavigationMode = 64;
constexpr uint32_t wrongCalibrationMode = 65;
} // namespace RuleCode

// Appends the violation: the catalogue text of the message id (its "%1" filled when an insert
// is given), the code and the object.
void P_addViolation(uint32_t messageId, uint32_t code, const Business::CBusinessObject& object,
                    Business::TRuleViolationList& violations, const std::string* insert = nullptr);

// ASCII comparison without regard to case, whatever the locale says.
bool F_equalsNoCase(const std::string& first, const std::string& second);

// A label of 1 to maxLength letters, digits, "-" and "_" (the whole text).
bool F_isValidEngineLabel(const std::string& label, std::size_t maxLength);

// The period rules of every user period (also ZUPT, altitude, calibration, navigation and
// operating modes): from valid (9057), to valid (9058), then from before to (9013).
bool F_checkUserPeriod(const Business_Processing::CUserProcessingPeriod& period,
                       Business::TRuleViolationList& violations);
// A period of usable bounds must start before it ends (9013); a period with an invalid or
// undefined bound fails without a violation.
bool F_checkProcessingPeriod(const Business_Processing::CProcessingPeriod& period,
                             Business::TRuleViolationList& violations);

// The largest lever arm member taken, in metres either way.
inline constexpr double c_maxLeverArm = 1000.0;
// One member's value within c_maxLeverArm, or a violation of the code naming the member ("XV1").
bool F_checkLeverArmMemberRange(double value, const char* name, uint32_t code,
                                const Business::CBusinessObject& object,
                                Business::TRuleViolationList& violations);
// Each member valid and within c_maxLeverArm.
bool F_checkLeverArm(const Business_Installation::CLeverArm& leverArm,
                     Business::TRuleViolationList& violations);
// The largest angle taken, in degrees either way: a job's angle beyond a turn is a slip (a value
// beyond a float's range would reach the filter as infinite).
inline constexpr double c_maxAngle = 360.0;
// Heading, pitch, roll in that order, each valid and within c_maxAngle.
bool F_checkMisalignment(const Business_Installation::CMisalignment& misalignment,
                         Business::TRuleViolationList& violations);
bool F_checkSpeedBias(const ::Business_Inertial::CSpeedBias& speedBias,
                      Business::TRuleViolationList& violations);

// The part's own check, then, when it fails, the owner's summary violation on the owner.
bool F_checkLeverArmOf(const Business_Installation::CLeverArm& leverArm,
                       const Business::CBusinessObject& owner, uint32_t code,
                       Business::TRuleViolationList& violations);
bool F_checkMisalignmentOf(const Business_Installation::CMisalignment& misalignment,
                           const Business::CBusinessObject& owner, Business::TRuleViolationList& violations);

// A speed sensor's lever arm (9007, code 32), misalignment (9003) and scale factor (9046).
bool F_checkSpeedSensorParts(const ::Business_Inertial::CSpeedSensor& sensor,
                             Business::TRuleViolationList& violations);

bool F_checkDataSource(const Business_Processing::CQdfDataSource& source,
                       Business::TRuleViolationList& violations);
bool F_checkUserSd(const ::Business_Processing_Ins::CUserSd& userSd,
                   Business::TRuleViolationList& violations);
bool F_checkMinimumSd(const ::Business_Processing_Ins::CMinimumSd& minimumSd,
                      Business::TRuleViolationList& violations);
bool F_checkOutputRate(const ::Business_Processing_Ins::COutputRate& rate,
                       Business::TRuleViolationList& violations);
bool F_checkSynchronizedOutput(const ::Business_Processing_Ins::CSynchronizedOutput& output,
                               Business::TRuleViolationList& violations);
bool F_checkInitialConditions(const ::Business_Processing_Ins::CInitialConditions& conditions,
                              Business::TRuleViolationList& violations);
bool F_checkCurrentModeling(const ::Business_Processing_Ins::CCurrentModeling& modeling,
                            Business::TRuleViolationList& violations);
bool F_checkHeaveCalculation(const ::Business_Processing_Ins::CHeaveCalculationParameters& heave,
                             Business::TRuleViolationList& violations);

} // namespace PelkorIns
