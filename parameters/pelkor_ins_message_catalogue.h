/*
 * Declares the lookup of the engine's rule and review texts together with named constants for
 * their ids. Callers pass a constant to the catalogue, which finds the text by number, so each
 * constant has to agree with an entry of the table behind the lookup.
 */
#pragma once

#include <cstdint>
#include <string>

namespace PelkorIns
{

// The engine's texts of its parameter rules and parameter review (ids 9000 to 9071).
class CPelkorInsMessageCatalogue
{
  public:
    // The text stored under the id; empty when the id holds none.
    static std::string F_getText(uint32_t id);
    // The text with its "%1" filled by the insert.
    static std::string F_format(uint32_t id, const std::string& insert);
};

// Ids of the texts.
namespace MessageId
{
constexpr uint32_t headingInvalid = 9000;
constexpr uint32_t rollInvalid = 9001;
constexpr uint32_t pitchInvalid = 9002;
// General text without the offending value; angleOutOfRange is the text that names the angle.
constexpr uint32_t wrongMisalignment = 9003;
constexpr uint32_t dataSourceInvalid = 9004;
// General text without the offending value; leverArmOutOfRange names it. Ids 9005 and 9006 have no
// text.
constexpr uint32_t wrongLeverArm = 9007;
constexpr uint32_t xv1Invalid = 9008;
constexpr uint32_t xv2Invalid = 9009;
constexpr uint32_t xv3Invalid = 9010;
constexpr uint32_t wrongProcessingParameters = 9011;
constexpr uint32_t wrongPeriod = 9012;
// Equality counts as a violation in this text: a period from 10 to 10 is refused just like one
// from 12 to 10.
constexpr uint32_t fromNotBeforeTo = 9013;
constexpr uint32_t horizontalAccuracyInvalid = 9014;
constexpr uint32_t verticalAccuracyInvalid = 9015;
constexpr uint32_t latitudeInvalid = 9016;
constexpr uint32_t longitudeInvalid = 9017;
constexpr uint32_t altitudeInvalid = 9018;
constexpr uint32_t headingAccuracyInvalid = 9019;
constexpr uint32_t rollPitchAccuracyInvalid = 9020;
constexpr uint32_t northSpeedInvalid = 9021;
constexpr uint32_t eastSpeedInvalid = 9022;
constexpr uint32_t upSpeedInvalid = 9023;
constexpr uint32_t northSpeedSdInvalid = 9024;
constexpr uint32_t eastSpeedSdInvalid = 9025;
constexpr uint32_t upSpeedSdInvalid = 9026;
constexpr uint32_t wrongInitialConditions = 9027;
constexpr uint32_t wrongModeling = 9029;
constexpr uint32_t sigmaInvalid = 9030;
constexpr uint32_t timeInvalid = 9031;
constexpr uint32_t distanceInvalid = 9032;
constexpr uint32_t smoothingTimeInvalid = 9033;
constexpr uint32_t wrongZupt = 9034;
constexpr uint32_t wrongAltitudeMode = 9035;
constexpr uint32_t wrongOutputRate = 9037;
constexpr uint32_t frequencyInvalid = 9038;
constexpr uint32_t wrongSynchronizedOutput = 9039;
// RuleCode has a member of the same name with a different number. A failing GPS lever arm, for
// instance, pairs the text wrongLeverArm (9007) with RuleCode::wrongGps (55), so the two sets must
// not be mixed.
constexpr uint32_t wrongGps = 9040;
constexpr uint32_t wrongOperationMode = 9042;
constexpr uint32_t wrongUserSd = 9043;
constexpr uint32_t wrongMinimumSd = 9044;
constexpr uint32_t wrongBias = 9045;
constexpr uint32_t scaleFactorInvalid = 9046;
constexpr uint32_t xs1Invalid = 9047;
constexpr uint32_t xs2Invalid = 9048;
constexpr uint32_t xs3Invalid = 9049;
constexpr uint32_t wrongDepthSensor = 9050;
constexpr uint32_t wrongRangeMeter = 9051;
constexpr uint32_t wrongUsbl = 9052;
constexpr uint32_t wrongEmLog = 9053;
constexpr uint32_t wrongDmi = 9054;
constexpr uint32_t wrongDvl = 9055;
constexpr uint32_t periodFromInvalid = 9057;
constexpr uint32_t periodToInvalid = 9058;
constexpr uint32_t wrongChannelLabel = 9059;
constexpr uint32_t wrongUserLabel = 9060;
// Needs the label as its insert, unlike the channel and user label texts just above, which have no
// placeholder.
constexpr uint32_t wrongOutputLabel = 9061;
constexpr uint32_t invalidBaseStationId = 9062;
constexpr uint32_t wrongGenericSpeedSensor = 9063;
constexpr uint32_t wrongSensorLabel = 9064;
constexpr uint32_t duplicatedSensorLabel = 9065;
// Takes two inserts in a fixed order, the first label and then its replacement; swapping them
// would reverse the meaning. The parameter review sends it as information, not as a violation.
constexpr uint32_t sensorLabelReplaced = 9066;
constexpr uint32_t wrongNavigationMode = 9067;
constexpr uint32_t wrongCalibrationMode = 9068;
constexpr uint32_t gpsIdReused = 9069;
// The insert is the lever arm member in metres; the limit of 1000 m is written into the text
// itself.
constexpr uint32_t leverArmOutOfRange = 9070;
constexpr uint32_t angleOutOfRange = 9071;
} // namespace MessageId

} // namespace PelkorIns
