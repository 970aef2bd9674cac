/*
 * Numbers the rules that the checks can report as broken. A check passes one of these constants on
 * with the object at fault, and P_addRuleViolation uses the number to get the message from the
 * catalogue in force, then stores both in the violation. The values are therefore tied to the
 * message texts: renumbering a constant changes the sentence the user reads. They run from 0 to
 * 62, and no constant has the value 13.
 */
#pragma once

#include <cstdint>

// Violation codes of the GUI's rules.
namespace Business::RuleCode
{

constexpr uint32_t periodFromInvalid = 0;
constexpr uint32_t periodToInvalid = 1;
constexpr uint32_t periodFromAfterTo = 2;
constexpr uint32_t smoothingTimeInvalid = 3;
// CCurrentModeling reports 4, 5 and 6 on itself, one code per input, so the code tells which of
// its three values is wrong.
constexpr uint32_t currentAmplitudeInvalid = 4;
constexpr uint32_t currentTimeInvalid = 5;
constexpr uint32_t currentDistanceInvalid = 6;
constexpr uint32_t pressureDefaultInvalid = 7;
constexpr uint32_t waterDensityInvalid = 8;
constexpr uint32_t waterProfileMissing = 9;
constexpr uint32_t waterProfileDateInvalid = 10;
constexpr uint32_t waterProfileLatitudeInvalid = 11;
constexpr uint32_t waterProfileLongitudeInvalid = 12;
// The numbering goes from 12 to 14. In the GUI's catalogue code 13 gives the same message as code
// 0, so it is not free for a new rule without a text of its own.
constexpr uint32_t leverArmXv1Invalid = 14;
constexpr uint32_t leverArmXv2Invalid = 15;
constexpr uint32_t leverArmXv3Invalid = 16;
constexpr uint32_t misalignmentHeadingInvalid = 17;
constexpr uint32_t misalignmentRollInvalid = 18;
constexpr uint32_t misalignmentPitchInvalid = 19;
constexpr uint32_t initialLatitudeInvalid = 20;
constexpr uint32_t initialLongitudeInvalid = 21;
constexpr uint32_t initialHorizontalAccuracyInvalid = 22;
constexpr uint32_t initialAltitudeInvalid = 23;
constexpr uint32_t initialVerticalAccuracyInvalid = 24;
constexpr uint32_t initialHeadingInvalid = 25;
constexpr uint32_t initialHeadingAccuracyInvalid = 26;
constexpr uint32_t initialRollInvalid = 27;
constexpr uint32_t initialPitchInvalid = 28;
constexpr uint32_t initialRollPitchAccuracyInvalid = 29;
constexpr uint32_t initialNorthInvalid = 30;
constexpr uint32_t initialNorthAccuracyInvalid = 31;
constexpr uint32_t initialEastInvalid = 32;
constexpr uint32_t initialEastAccuracyInvalid = 33;
constexpr uint32_t initialUpInvalid = 34;
constexpr uint32_t initialUpAccuracyInvalid = 35;
constexpr uint32_t minimumSdInvalid = 36;
constexpr uint32_t outputLabelInvalid = 37;
constexpr uint32_t outputLabelNotUnique = 38;
constexpr uint32_t outputRateInvalid = 39;
constexpr uint32_t synchronizedOutputSourceInvalid = 40;
constexpr uint32_t synchronizedOutputLabelInvalid = 41;
constexpr uint32_t userSdInvalid = 42;
constexpr uint32_t dataSourceUsedTwice = 43;
constexpr uint32_t gnssSourceDisabled = 44;
constexpr uint32_t dataSourceChannelInvalid = 45;
constexpr uint32_t sensorScaleFactorInvalid = 46;
constexpr uint32_t sensorDepthOffsetInvalid = 47;
constexpr uint32_t sensorBiasInvalid = 48;
constexpr uint32_t sensorCountExceeded = 49;
// Raised by CAidingSensor::F_checkLabel when the label is empty.
constexpr uint32_t sensorLabelMissing = 50;
constexpr uint32_t speedBiasXs1Invalid = 51;
constexpr uint32_t speedBiasXs2Invalid = 52;
constexpr uint32_t speedBiasXs3Invalid = 53;
constexpr uint32_t gnssElevationMaskInvalid = 54;
constexpr uint32_t gnssElevationMaskRange = 55;
constexpr uint32_t gnssRoverFileMissing = 56;
// Shared by both kinds of station: a reported ID that is not 4 letters or digits, and an empty
// custom ID.
constexpr uint32_t baseStationSiteIdInvalid = 57;
constexpr uint32_t baseStationSiteIdNotUnique = 58;
constexpr uint32_t baseStationLatitudeInvalid = 59;
constexpr uint32_t baseStationLongitudeInvalid = 60;
constexpr uint32_t baseStationAltitudeInvalid = 61;
// The highest code. The GUI's catalogue answers 63 with its general sentence, which only names the
// number.
constexpr uint32_t baseStationDataFileMissing = 62;

} // namespace Business::RuleCode
