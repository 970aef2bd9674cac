// The constant tables of the user channels: the packets the engine declares in its result files
// without knowing their contents. Descriptions are ISO-8859-1 bytes, as the result files store them.
#include "vorna/user_channels.h"

#include <cstring>

namespace {

// One field of a packet. A row's place in its table is the field index that VORNA_GetFieldDef
// takes, so inserting or reordering rows renumbers the fields after them for the callers.
struct FieldRow {
  // Points at a string literal, so it lives as long as the program; callers get a copy made by
  // copyText, never this pointer.
  const char* name;
  // One of the type constants below. It sets the bytes the field adds to the payload size, through
  // fieldSize.
  uint16_t type;
  // One of the nature constants below. It is handed on to callers and plays no part in lookups or
  // sizes.
  int32_t nature;
  // Non-ASCII letters are written as single-byte hex escapes, so the encoding of the source file
  // cannot change the bytes passed on.
  const char* description;
};

// One packet layout: an id, a version and a run of FieldRow. The tables below pair each packet
// with exactly one channel.
struct PacketRow {
  // The lookup compares only the low 16 bits, so two packets must differ in those bits; otherwise
  // the later one could never be found.
  int32_t packetId;
  // Reported by VORNA_GetPacketDef but not part of the search: a packet id has a single layout
  // here, the one of its current version.
  int32_t version;
  const FieldRow* fields;
  // Written by hand in kPackets and must equal the number of rows in the table that fields points
  // to. It bounds the payload sum and the index test of VORNA_GetFieldDef: a count too large reads
  // past the table, one too small hides the last fields and shortens the payload.
  int32_t fieldCount;
};

// One channel, tied to its packet by id and not by pointer. The link is resolved by findPacket
// each time a payload size is asked for.
struct ChannelRow {
  // Compared by its low 16 bits, like the packet id, so channels must differ in those bits too.
  int32_t channelId;
  // 1 or 0. Set for channels 500, 518, 519 and 521; the separate standard deviation channels 522,
  // 523 and 524 have it clear.
  int32_t everyImuSample;
  const char* name;
  const char* description;
  // Must name a row of kPackets: vorna_userChannelPayloadSize uses the packet found without
  // testing for null.
  int32_t packetId;
  // 1 for MERGE_STATUS alone, 0 for the other channels.
  int32_t mergePass;
};

// QDF field types and natures.
constexpr uint16_t kByte = 0;
// Takes one byte, like kByte; the two differ only in the type number reported to the caller.
constexpr uint16_t kChar = 3;
constexpr uint16_t kFloat = 6;
// The widest type fieldSize knows. A new type of more than one byte needs its own case there, as
// whatever is neither double nor float counts as one byte.
constexpr uint16_t kDouble = 7;

// Also given to quantities for which this list has no nature, such as angular accelerations, rates
// of acceleration, quaternion components and lever arms.
constexpr int32_t kUnknown = 0;
constexpr int32_t kLatitude = 1;
constexpr int32_t kLongitude = 2;
constexpr int32_t kLinearSpeed = 5;
// The Sd natures mark a standard deviation of the quantity before them. The numbers have gaps and
// are written into the definitions given to callers, so they must not be renumbered to close up
// the list.
constexpr int32_t kLinearSpeedSd = 6;
constexpr int32_t kLinearAcceleration = 7;
constexpr int32_t kLinearAccelerationSd = 8;
constexpr int32_t kAngularSpeed = 9;
constexpr int32_t kAngularSpeedSd = 10;
constexpr int32_t kAltitude = 13;
constexpr int32_t kAttitude = 16;
constexpr int32_t kAttitudeSd = 17;
// For a value that is a code and not a quantity; FlagMissed of packet 1080 is the one field that
// has it.
constexpr int32_t kEnum = 22;
constexpr int32_t kRange = 30;

// Latitude and longitude are doubles because a float near 180 degrees moves in steps of about
// 0.000015 degrees, some 1.7 m along the equator. The other thirteen fields are floats, so the
// payload is 2 × 8 + 13 × 4 = 68 bytes.
constexpr FieldRow kFields1000[] = {
    {"latitude", kDouble, kLatitude, "Latitude (degrees)"},
    {"longitude", kDouble, kLongitude, "Longitude (degrees)"},
    {"altitude", kFloat, kAltitude, "Altitude / ellipsoid (meters)"},
    {"altitudeGeoid", kFloat, kAltitude, "Altitude / geoid (meters)"},
    {"speedNorth", kFloat, kLinearSpeed, "Speed in north direction (meters/second)"},
    {"speedEast", kFloat, kLinearSpeed, "Speed in east direction (meters/second)"},
    {"speedVert", kFloat, kLinearSpeed, "Speed in vertical direction (meters/second)"},
    {"heading", kFloat, kAttitude, "Heading (degrees)"},
    {"roll", kFloat, kAttitude, "Roll (degrees)"},
    {"pitch", kFloat, kAttitude, "Pitch (degrees)"},
    {"speedForward", kFloat, kLinearSpeed, "Forward speed (meters/second)"},
    {"speedLeft", kFloat, kLinearSpeed, "Left (meters/second)"},
    {"speedUp", kFloat, kLinearSpeed, "Up speed (meters/second)"},
    {"sog", kFloat, kLinearSpeed, "Speed over ground (meters/second)"},
    {"cog", kFloat, kAttitude, "Course over ground (degrees)"},
};
// Three groups in a row: the estimates at 0 to 2, their deviations at 3 to 6, the errors at 7 to
// 9. Heading has two deviations, estimated and measured, so the deviation of the scale factor is
// at 6 and not at 5.
constexpr FieldRow kFields1006[] = {
    {"headingMisalign", kDouble, kAttitude, "Heading misalignment"},
    {"pitchMisalign", kDouble, kAttitude, "Pitch misalignment"},
    {"scaleFactor", kDouble, kUnknown, "Scale Factor"},
    {"headingMisalign_stdDev", kDouble, kAttitude, "Heading misalignment std dev"},
    {"headingMisalign_measStdDev", kDouble, kAttitude, "Heading misalignment measured std dev"},
    {"pitchMisalign_stdDev", kDouble, kAttitude, "Pitch misalignment std dev"},
    {"scaleFactor_stdDev", kDouble, kUnknown, "Scale Factor std dev"},
    {"headingMisalignError", kDouble, kAttitude, "Heading misalignment error"},
    {"pitchMisalignError", kDouble, kAttitude, "Pitch misalignment error"},
    {"scaleFactorError", kDouble, kUnknown, "Scale Factor error "},
};
// Row for row the same as kFields1006, but a table of its own: a change made to one does not reach
// the other.
constexpr FieldRow kFields1008[] = {
    {"headingMisalign", kDouble, kAttitude, "Heading misalignment"},
    {"pitchMisalign", kDouble, kAttitude, "Pitch misalignment"},
    {"scaleFactor", kDouble, kUnknown, "Scale Factor"},
    {"headingMisalign_stdDev", kDouble, kAttitude, "Heading misalignment std dev"},
    {"headingMisalign_measStdDev", kDouble, kAttitude, "Heading misalignment measured std dev"},
    {"pitchMisalign_stdDev", kDouble, kAttitude, "Pitch misalignment std dev"},
    {"scaleFactor_stdDev", kDouble, kUnknown, "Scale Factor std dev"},
    {"headingMisalignError", kDouble, kAttitude, "Heading misalignment error"},
    {"pitchMisalignError", kDouble, kAttitude, "Pitch misalignment error"},
    {"scaleFactorError", kDouble, kUnknown, "Scale Factor error "},
};
// Displacements are doubles and their deviations floats, so the two halves differ in width: 3 × 8
// + 3 × 4 = 36 bytes.
constexpr FieldRow kFields1009[] = {
    {"varpos3d_xn", kDouble, kUnknown, "Relative displacement along the X-axis of the [n] frame"},
    {"varpos3d_yn", kDouble, kUnknown, "Relative displacement along the Y-axis of the [n] frame"},
    {"varpos3d_zn", kDouble, kUnknown, "Relative displacement along the Z-axis of the [n] frame"},
    {"varpos3d_xn_Sd", kFloat, kUnknown, "Standard deviation on the X displacement"},
    {"varpos3d_yn_Sd", kFloat, kUnknown, "Standard deviation on the Y displacement"},
    {"varpos3d_zn_Sd", kFloat, kUnknown, "Standard deviation on the Z displacement"},
};
// The unit stands in brackets at the head of each description. Since every nature here is
// kUnknown, that text is the only place where a reader of the definitions finds the unit: latitude
// and longitude errors are in metres, angles in degrees.
constexpr FieldRow kFields1010[] = {
    {"eps1", kDouble, kUnknown, "[m] Latitude error"},
    {"eps2", kDouble, kUnknown, "[m] Longitude error"},
    {"eps3", kDouble, kUnknown, "[deg] Azimut error"},
    {"z", kDouble, kUnknown, "[m] Altitude error"},
    {"vn1", kDouble, kUnknown, "[m/sec] Speed VN1 error"},
    {"vn2", kDouble, kUnknown, "[m/sec] Speed VN2 error"},
    {"vn3", kDouble, kUnknown, "[m/sec] Speed VN3 error"},
    {"eta1", kDouble, kUnknown, "[deg] Roll Error"},
    {"eta2", kDouble, kUnknown, "[deg] Pitch Error"},
    {"eta3", kDouble, kUnknown, "[deg] Yaw Error"},
};
// One likelihood for each kind of measurement, at a fixed place whether or not the sensor exists:
// LBL number k is at index 11 + k, so lbl1 is at 12 and lbl10 at 21. With 25 doubles the payload
// is 200 bytes.
constexpr FieldRow kFields1011[] = {
    {"gps1_pos2D", kDouble, kUnknown, "Vraisemblance position horizontale GPS1"},
    {"gps1_alt", kDouble, kUnknown, "Vraisemblance altitude GPS1"},
    {"gps2_pos2D", kDouble, kUnknown, "Vraisemblance position horizontale GPS2"},
    {"gps2_alt", kDouble, kUnknown, "Vraisemblance altitude GPS1"},
    {"odo", kDouble, kUnknown,
     "Vraisemblance odom\xe8"
     "tre"},
    {"depth", kDouble, kUnknown,
     "Vraisemblance profondim\xe8"
     "tre"},
    {"usbl1_pos2D", kDouble, kUnknown, "Vraisemblance position horizontale USBL1"},
    {"usbl1_alt", kDouble, kUnknown, "Vraisemblance altitude USBL1"},
    {"usbl2_pos2D", kDouble, kUnknown, "Vraisemblance position horizontale USBL2"},
    {"usbl2_alt", kDouble, kUnknown, "Vraisemblance altitude USBL2"},
    {"usbl3_pos2D", kDouble, kUnknown, "Vraisemblance position horizontale USBL3"},
    {"usbl3_alt", kDouble, kUnknown, "Vraisemblance altitude USBL3"},
    {"lbl1", kDouble, kUnknown, "Vraisemblance LBL1"},
    {"lbl2", kDouble, kUnknown, "Vraisemblance LBL2"},
    {"lbl3", kDouble, kUnknown, "Vraisemblance LBL3"},
    {"lbl4", kDouble, kUnknown, "Vraisemblance LBL4"},
    {"lbl5", kDouble, kUnknown, "Vraisemblance LBL5"},
    {"lbl6", kDouble, kUnknown, "Vraisemblance LBL6"},
    {"lbl7", kDouble, kUnknown, "Vraisemblance LBL7"},
    {"lbl8", kDouble, kUnknown, "Vraisemblance LBL8"},
    {"lbl9", kDouble, kUnknown, "Vraisemblance LBL9"},
    {"lbl10", kDouble, kUnknown, "Vraisemblance LBL10"},
    {"spzupt", kDouble, kUnknown, "Vraisemblance Zupt vitesse"},
    {"trzupt", kDouble, kUnknown, "Vraisemblance Zupt transverse"},
    {"pozupt", kDouble, kUnknown, "Vraisemblance Zupt position"},
};
// Flags and states are doubles like the measured values, so all 20 fields have the same width and
// field i starts at byte 8 × i of a payload of 160 bytes.
constexpr FieldRow kFields1020[] = {
    {"state", kDouble, kUnknown, "Gyrocompas state"},
    {"internalSpeedStatus", kDouble, kUnknown, "Internal speed sensor status"},
    {"internalPositionStatus", kDouble, kUnknown, "Internal position sensor status"},
    {"InternalSpeed", kDouble, kLinearSpeed, "Internal speed (m/s)"},
    {"InternalLatitude", kDouble, kLatitude, "Internal latitude (degrees)"},
    {"InternalLongitude", kDouble, kLongitude, "Internal longitude (degrees)"},
    {"userSpeed", kDouble, kLinearSpeed, "User speed (m/s)"},
    {"userLatitude", kDouble, kLatitude, "User latitude (degrees)"},
    {"userLongitude", kDouble, kLongitude, "User longitude (degrees)"},
    {"speedDecorrelationFlag", kDouble, kUnknown, "Speed decorrelation flag"},
    {"positionDecorrelationFlag", kDouble, kUnknown, "Position decorrelation flag"},
    {"ignoreSpeedSensorFlag", kDouble, kUnknown, "Ignore speed sensor flag"},
    {"lastExternalSpeedReceived", kDouble, kLinearSpeed, "Last external speed received (m/s)"},
    {"lastExternalLatReceived", kDouble, kLatitude, "Last external latitude received (degrees)"},
    {"lastExternalLongReceived", kDouble, kLongitude, "Last external longitude received (degrees)"},
    {"repeatLastExternalSpeedFlag", kDouble, kUnknown, "Repeat last external speed flag"},
    {"repeatLastExternalPosFlag", kDouble, kUnknown, "Repeat last external position flag"},
    {"referencePositionOrigin", kDouble, kUnknown, "Reference position origin"},
    {"referenceSpeedOrigin", kDouble, kUnknown, "Reference speed origin"},
    {"AlignmentFlag", kDouble, kUnknown, "Alignment flag"},
};
// Lever arms of both sensors come first, then their deviations in the same order: the deviation of
// field i is field i + 6. lvaPos2Y at 4, for example, goes with stdLvaPos2Y at 10.
constexpr FieldRow kFields1030[] = {
    {"lvaPos1X", kDouble, kUnknown, "X-axis lever arm for position sensor #1"},
    {"lvaPos1Y", kDouble, kUnknown, "Y-axis lever arm for position sensor #1"},
    {"lvaPos1Z", kDouble, kUnknown, "Z-axis lever arm for position sensor #1"},
    {"lvaPos2X", kDouble, kUnknown, "X-axis lever arm for position sensor #2"},
    {"lvaPos2Y", kDouble, kUnknown, "Y-axis lever arm for position sensor #2"},
    {"lvaPos2Z", kDouble, kUnknown, "Z-axis lever arm for position sensor #2"},
    {"stdLvaPos1X", kDouble, kUnknown, "X-axis lever arm for position sensor #1 - STDDEV"},
    {"stdLvaPos1Y", kDouble, kUnknown, "Y-axis lever arm for position sensor #1 - STDDEV"},
    {"stdLvaPos1Z", kDouble, kUnknown, "Z-axis lever arm for position sensor #1 - STDDEV"},
    {"stdLvaPos2X", kDouble, kUnknown, "X-axis lever arm for position sensor #2 - STDDEV"},
    {"stdLvaPos2Y", kDouble, kUnknown, "Y-axis lever arm for position sensor #2 - STDDEV"},
    {"stdLvaPos2Z", kDouble, kUnknown, "Z-axis lever arm for position sensor #2 - STDDEV"},
};
// Same arrangement as packet 1030 but for a single sensor, so the deviation of field i is field i
// + 3.
constexpr FieldRow kFields1040[] = {
    {"lvaSpeedX", kDouble, kUnknown, "X-axis lever arm for a speed sensor"},
    {"lvaSpeedY", kDouble, kUnknown, "Y-axis lever arm for a speed sensor"},
    {"lvaSpeedZ", kDouble, kUnknown, "Z-axis lever arm for a speed sensor"},
    {"stdLvaSpeedX", kDouble, kUnknown, "X-axis lever arm for a speed sensor - STDDEV"},
    {"stdLvaSpeedY", kDouble, kUnknown, "Y-axis lever arm for a speed sensor - STDDEV"},
    {"stdLvaSpeedZ", kDouble, kUnknown, "Z-axis lever arm for a speed sensor - STDDEV"},
};
// The single field of the channel whose mergePass is set; the payload is 8 bytes and the only
// valid field index is 0.
constexpr FieldRow kFields1060[] = {
    {"fwdBwd_LogLH", kDouble, kUnknown, "Log-likelihood of the Fwd and Bwd solutions"},
};
// Runs of six, ordered north, east, vertical, forward, left, up: raw, compensated and fully
// compensated accelerations from 0, the same three for rotation rates from 18, then fully
// compensated rotation accelerations from 36. Heading, roll and pitch rates follow at 42, the
// quaternion at 45 and the accelerations from speed at 49, which makes 52 fields and 416 bytes.
constexpr FieldRow kFields1070[] = {
    {"RawAccNorth", kDouble, kLinearAcceleration, "North raw acceleration"},
    {"RawAccEast", kDouble, kLinearAcceleration, "East raw acceleration"},
    {"RawAccVert", kDouble, kLinearAcceleration, "Vertical raw acceleration"},
    {"RawAccFwd", kDouble, kLinearAcceleration, "raw acceleration forward"},
    {"RawAccLeft", kDouble, kLinearAcceleration, "raw acceleration left"},
    {"RawAccUp", kDouble, kLinearAcceleration, "raw acceleration upward"},
    {"CompensatedAccNorth", kDouble, kLinearAcceleration, "North Compensated acceleration"},
    {"CompensatedAccEast", kDouble, kLinearAcceleration, "East Compensated acceleration"},
    {"CompensatedAccVert", kDouble, kLinearAcceleration, "Vertical Compensated acceleration"},
    {"CompensatedAccFwd", kDouble, kLinearAcceleration, "Compensated acceleration forward"},
    {"CompensatedAccLeft", kDouble, kLinearAcceleration, "Compensated acceleration left"},
    {"CompensatedAccUp", kDouble, kLinearAcceleration, "Compensated acceleration upward"},
    {"FullCompensatedAccNorth", kDouble, kLinearAcceleration, "Full North Compensated acceleration"},
    {"FullCompensatedAccEast", kDouble, kLinearAcceleration, "Full East Compensated acceleration"},
    {"FullCompensatedAccVert", kDouble, kLinearAcceleration, "Full Vertical Compensated acceleration"},
    {"FullCompensatedAccFwd", kDouble, kLinearAcceleration, "Full Compensated acceleration forward"},
    {"FullCompensatedAccLeft", kDouble, kLinearAcceleration, "Full Compensated acceleration left"},
    {"FullCompensatedAccUp", kDouble, kLinearAcceleration, "Full Compensated acceleration upward"},
    {"RawRotRateNorth", kDouble, kAngularSpeed, "North raw rotation rate"},
    {"RawRotRateEast", kDouble, kAngularSpeed, "East raw rotation rate"},
    {"RawRotRateVert", kDouble, kAngularSpeed, "vertical raw rotation rate"},
    {"RawRotRateFwd", kDouble, kAngularSpeed, "raw rotation rate forward"},
    {"RawRotRateLeft", kDouble, kAngularSpeed, "raw rotation rate left"},
    {"RawRotRateUp", kDouble, kAngularSpeed, "raw rotation rate upward"},
    {"CompensatedRotRateNorth", kDouble, kAngularSpeed, "North compensated rotation rate"},
    {"CompensatedRotRateEast", kDouble, kAngularSpeed, "East compensated rotation rate"},
    {"CompensatedRotRateVert", kDouble, kAngularSpeed, "Vertical compensated rotation rate"},
    {"CompensatedRotRateFwd", kDouble, kAngularSpeed, "compensated rotation rate forward"},
    {"CompensatedRotRateLeft", kDouble, kAngularSpeed, "compensated rotation rate left"},
    {"CompensatedRotRateUp", kDouble, kAngularSpeed, "compensated rotation rate upward"},
    {"FullCompensatedRotRateNorth", kDouble, kAngularSpeed, "Full North compensated rotation rate"},
    {"FullCompensatedRotRateEast", kDouble, kAngularSpeed, "Full East compensated rotation rate"},
    {"FullCompensatedRotRateVert", kDouble, kAngularSpeed, "Full Vertical compensated rotation rate"},
    {"FullCompensatedRotRateFwd", kDouble, kAngularSpeed, "Full compensated rotation rate forward"},
    {"FullCompensatedRotRateLeft", kDouble, kAngularSpeed, "Full compensated rotation rate left"},
    {"FullCompensatedRotRateUp", kDouble, kAngularSpeed, "Full compensated rotation rate upward"},
    {"FullCompensatedRotAccNorth", kDouble, kUnknown, "Full compensated rotation acceleration North"},
    {"FullCompensatedRotAccEast", kDouble, kUnknown, "Full compensated rotation acceleration East"},
    {"FullCompensatedRotAccVert", kDouble, kUnknown, "Full compensated rotation acceleration Vertical"},
    {"FullCompensatedRotAccFwd", kDouble, kUnknown, "Full compensated rotation acceleration forward"},
    {"FullCompensatedRotAccLeft", kDouble, kUnknown, "Full compensated rotation acceleration left"},
    {"FullCompensatedRotAccUp", kDouble, kUnknown, "Full compensated rotation acceleration upward"},
    {"HeadingRotRate", kDouble, kAngularSpeed, "Heading Rotation Rate"},
    {"RollRotRate", kDouble, kAngularSpeed, "Roll Rotation Rate"},
    {"PitchRotRate", kDouble, kAngularSpeed, "Pitch Rotation Rate"},
    {"QGeovQ0", kDouble, kUnknown, "Attitude quaternion first component"},
    {"QGeovQ1", kDouble, kUnknown, "Attitude quaternion second component"},
    {"QGeovQ2", kDouble, kUnknown, "Attitude quaternion third component"},
    {"QGeovQ3", kDouble, kUnknown, "Attitude quaternion fourth component"},
    {"FullCompAccFwdFromSpeed", kDouble, kLinearAcceleration,
     "Full Compensated acceleration forward from speed"},
    {"FullCompAccLeftFromSpeed", kDouble, kLinearAcceleration,
     "Full Compensated acceleration left from speed"},
    {"FullCompAccUpFromSpeed", kDouble, kLinearAcceleration,
     "Full Compensated acceleration upward from speed"},
};
// Deviations in the vehicle axes only, forward, left and up: packet 1070's north, east and
// vertical fields have none here. The indices do not run parallel to those of 1070, so a value and
// its deviation must be paired by name.
constexpr FieldRow kFields1071[] = {
    {"FullCompensatedAccStdDevFwd", kDouble, kLinearAccelerationSd,
     "Full Compensated acceleration forward StdDev"},
    {"FullCompensatedAccStdDevLeft", kDouble, kLinearAccelerationSd,
     "Full Compensated acceleration left StdDev"},
    {"FullCompensatedAccStdDevUp", kDouble, kLinearAccelerationSd,
     "Full Compensated acceleration upward StdDev"},
    {"FullCompRotRateStdDevFwd", kDouble, kAngularSpeedSd, "Full compensated rotation rate forward StdDev"},
    {"FullCompRotRateStdDevLeft", kDouble, kAngularSpeedSd, "Full compensated rotation rate left StdDev"},
    {"FullCompRotRateStdDevUp", kDouble, kAngularSpeedSd, "Full compensated rotation rate upward StdDev"},
    {"FullCompRotAccStdDevFwd", kDouble, kUnknown, "Full compensated rotation acceleration forward StdDev"},
    {"FullCompRotAccStdDevLeft", kDouble, kUnknown, "Full compensated rotation acceleration left StdDev"},
    {"FullCompRotAccStdDevUp", kDouble, kUnknown, "Full compensated rotation acceleration upward StdDev"},
    {"HeadingRotRateSd", kDouble, kAngularSpeedSd, "Heading Rotation Rate"},
    {"RollRotRateSd", kDouble, kAngularSpeedSd, "Roll Rotation Rate"},
    {"PitchRotRateSd", kDouble, kAngularSpeedSd, "Pitch Rotation Rate"},
    {"QbGeoErrStdDevXi1", kDouble, kUnknown, "quaternion QGeob std dev. first component"},
    {"QbGeoErrStdDevXi2", kDouble, kUnknown, "quaternion QGeob std dev. second component"},
    {"QbGeoErrStdDevXi3", kDouble, kUnknown, "quaternion QGeob std dev. third component"},
};
// One-byte flags stand between the doubles: 19 × 8 + 7 × 1 = 159 bytes, which leaves no room for
// alignment padding. VertRef follows four doubles and three flags, so it starts at byte 35 and has
// to be copied out bytewise. Descriptions are split after a hex escape because the escape takes in
// every hex digit that follows: without the split, the f or d of the next piece would become part
// of the character code.
constexpr FieldRow kFields1080[] = {
    {"PolarHeading", kDouble, kAttitude, "polar heading"},
    {"PointingAngle_1", kDouble, kUnknown, "Pointing Angle 1"},
    {"PointingAngle_2", kDouble, kUnknown, "Pointing Angle 2"},
    {"PointingAngle_3", kDouble, kUnknown, "Pointing Angle 3"},
    {"FlagSaturationGlobal", kByte, kUnknown, "Flag saturation global"},
    {"FlagSaturationAlt", kByte, kUnknown, "Flag saturation altitude"},
    {"FlagSaturationAcc", kByte, kUnknown, "Flag saturation acceleration"},
    {"VertRef", kDouble, kAttitude, "Vertical Reference"},
    {"Sog", kDouble, kLinearSpeed, "Speed Over Ground"},
    {"FuturCourse", kDouble, kAttitude, "Futur Course"},
    {"Yaw-Ta", kDouble, kAttitude, "Yaw determined for Tarsen Aerospace"},
    {"YawRate", kDouble, kAngularSpeed, "Yaw rate"},
    {"DVLSpeedNorth", kDouble, kLinearSpeed, "vitesse DVL nord"},
    {"DVLSpeedEast", kDouble, kLinearSpeed, "vitese DVL est"},
    {"DVLSpeedUP", kDouble, kLinearSpeed, "vitese DVL up"},
    {"Norm_Shocks", kDouble, kLinearAcceleration,
     "Norme de d\xe9"
     "tection des chocs"},
    {"AltLoopRef", kDouble, kAltitude,
     "Altitude de r\xe9"
     "f\xe9"
     "rence pour la boucle de Savage"},
    {"GeoidHeightUsed", kDouble, kAltitude,
     "Valeur de la s\xe9"
     "paration au g\xe9"
     "o\xef"
     "de utilis\xe9"
     "e"},
    {"g_iTVMG", kDouble, kUnknown, "g_iTVMG"},
    {"RelPointingModeActive", kByte, kUnknown, "Relative Pointing Mode Active"},
    {"RelPointingModeDegraded", kByte, kUnknown, "Relative Pointing Mode Degraded"},
    {"ShockDetected", kByte, kUnknown, "Shock Detected"},
    {"FlagMissed", kByte, kEnum,
     "Flag de d\xe9"
     "tection de missed"},
    {"CountedMissed", kDouble, kUnknown,
     "Nombre de d\xe9"
     "tection de missed"},
    {"AccSd", kDouble, kUnknown,
     "Ecart-type utilis\xe9"
     " pour la propagation des erreurs Acc"},
    {"GyrSd", kDouble, kUnknown,
     "Ecart-type utilis\xe9"
     " pour la propagation des erreurs Gyr"},
};
// Covers only some of the fields of packet 1080, in an order of its own: VertRefStdDev is at 1
// while VertRef is at 7 there. PolarBiasStdDev has no value field in 1080.
constexpr FieldRow kFields1081[] = {
    {"PolarHeadingStdDev", kDouble, kAttitudeSd, "polar heading Standard Deviantion"},
    {"VertRefStdDev", kDouble, kAttitudeSd, "Vertical Reference Standard Deviantion"},
    {"SogStd", kDouble, kLinearSpeedSd, "Speed Over Ground Standard Deviantion"},
    {"FuturCourseStD", kDouble, kAttitudeSd, "Futur Course Standard Deviantion"},
    {"Yaw-TaStdDev", kDouble, kAttitudeSd, "Yaw determined for Tarsen Aerospace"},
    {"YawRateStdDev", kDouble, kAngularSpeedSd, "Standard deviation of the Yaw rate"},
    {"PolarBiasStdDev", kDouble, kAngularSpeedSd, "Standard deviation of the gyro bias on the polar axis"},
};
// The second component is counted to the west, where the speeds of packet 1000 are counted to the
// east; comparing the two needs a change of sign.
constexpr FieldRow kFields1090[] = {
    {"NorthCurrent", kDouble, kLinearSpeed, "North Current"},
    {"WestCurrent", kDouble, kLinearSpeed, "West Current"},
    {"NorthCurrentStdDev", kDouble, kLinearSpeed, "North Current std dev"},
    {"WestCurrentStdDev", kDouble, kLinearSpeed, "West Current std dev"},
};
// Accelerations at 0 to 2 and their rates at 3 to 5, each as heave, surge, sway. The rates, in
// m/s3, have no nature in the list above and so carry kUnknown.
constexpr FieldRow kFields1100[] = {
    {"AccHeave", kDouble, kLinearAcceleration, "Heave acceleration (m/s2)"},
    {"AccSurge", kDouble, kLinearAcceleration, "Surge acceleration (m/s2)"},
    {"AccSway", kDouble, kLinearAcceleration, "Sway acceleration (m/s2)"},
    {"AccRateHeave", kDouble, kUnknown, "Heave acceleration rate (m/s3)"},
    {"AccRateSurge", kDouble, kUnknown, "Surge acceleration rate (m/s3)"},
    {"AccRateSway", kDouble, kUnknown, "Sway acceleration rate (m/s3)"},
};
// Parallel to kFields1100: field i here is the deviation of field i there. A change in the order
// of one table has to be made in the other.
constexpr FieldRow kFields1101[] = {
    {"AccHeaveStdDev", kDouble, kLinearAccelerationSd, "Heave acceleration Standard Deviation (m/s2)"},
    {"AccSurgeStdDev", kDouble, kLinearAccelerationSd, "Surge acceleration Standard Deviation (m/s2)"},
    {"AccSwayStdDev", kDouble, kLinearAccelerationSd, "Sway acceleration Standard Deviation (m/s2)"},
    {"AccRateHeaveStdDev", kDouble, kUnknown, "Heave acceleration rate Standard Deviation (m/s3)"},
    {"AccRateSurgeStdDev", kDouble, kUnknown, "Surge acceleration rate Standard Deviation (m/s3)"},
    {"AccRateSwayStdDev", kDouble, kUnknown, "Sway acceleration rate Standard Deviation (m/s3)"},
};
// Two blocks of four with the same inner order, north, west and their two deviations: the total
// current at 0 to 3, current 1 at 4 to 7.
constexpr FieldRow kFields1200[] = {
    {"NorthCurrentTotal", kDouble, kLinearSpeed, "Total North Current"},
    {"WestCurrentTotal", kDouble, kLinearSpeed, "Total West Current"},
    {"NorthCurrentTotalStdDev", kDouble, kLinearSpeed, "Total North Current std dev"},
    {"WestCurrentTotalStdDev", kDouble, kLinearSpeed, "Total West Current std dev"},
    {"NorthCurrent1", kDouble, kLinearSpeed, "North Current 1"},
    {"WestCurrent1", kDouble, kLinearSpeed, "West Current 1"},
    {"NorthCurrent1StdDev", kDouble, kLinearSpeed, "North Current 1 std dev"},
    {"WestCurrent1StdDev", kDouble, kLinearSpeed, "West Current 1std dev"},
};
// Grouped by quantity and not by beacon: ids at 0 to 9, statuses at 10 to 19, ranges at 20 to 29.
// LBL number k is thus at k - 1, k + 9 and k + 19; for LBL 3 that is 2, 12 and 22. The statuses
// take one byte, so the payload is 20 × 8 + 10 = 170 bytes.
constexpr FieldRow kFields1230[] = {
    {"lbl1_id", kDouble, kUnknown, "Beacon ID of LBL 1"},
    {"lbl2_id", kDouble, kUnknown, "Beacon ID of LBL 2"},
    {"lbl3_id", kDouble, kUnknown, "Beacon ID of LBL 3"},
    {"lbl4_id", kDouble, kUnknown, "Beacon ID of LBL 4"},
    {"lbl5_id", kDouble, kUnknown, "Beacon ID of LBL 5"},
    {"lbl6_id", kDouble, kUnknown, "Beacon ID of LBL 6"},
    {"lbl7_id", kDouble, kUnknown, "Beacon ID of LBL 7"},
    {"lbl8_id", kDouble, kUnknown, "Beacon ID of LBL 8"},
    {"lbl9_id", kDouble, kUnknown, "Beacon ID of LBL 9"},
    {"lbl10_id", kDouble, kUnknown, "Beacon ID of LBL 10"},
    {"lbl1_status", kChar, kUnknown, "Status of LBL 1"},
    {"lbl2_status", kChar, kUnknown, "Status of LBL 2"},
    {"lbl3_status", kChar, kUnknown, "Status of LBL 3"},
    {"lbl4_status", kChar, kUnknown, "Status of LBL 4"},
    {"lbl5_status", kChar, kUnknown, "Status of LBL 5"},
    {"lbl6_status", kChar, kUnknown, "Status of LBL 6"},
    {"lbl7_status", kChar, kUnknown, "Status of LBL 7"},
    {"lbl8_status", kChar, kUnknown, "Status of LBL 8"},
    {"lbl9_status", kChar, kUnknown, "Status of LBL 9"},
    {"lbl10_status", kChar, kUnknown, "Status of LBL 10"},
    {"lbl1_range", kDouble, kRange, "Range of LBL 1"},
    {"lbl2_range", kDouble, kRange, "Range of LBL 2"},
    {"lbl3_range", kDouble, kRange, "Range of LBL 3"},
    {"lbl4_range", kDouble, kRange, "Range of LBL 4"},
    {"lbl5_range", kDouble, kRange, "Range of LBL 5"},
    {"lbl6_range", kDouble, kRange, "Range of LBL 6"},
    {"lbl7_range", kDouble, kRange, "Range of LBL 7"},
    {"lbl8_range", kDouble, kRange, "Range of LBL 8"},
    {"lbl9_range", kDouble, kRange, "Range of LBL 9"},
    {"lbl10_range", kDouble, kRange, "Range of LBL 10"},
};

// Ascending packet id, the order of the search.
constexpr PacketRow kPackets[] = {
    {1000, 1, kFields1000, 15}, {1006, 1, kFields1006, 10}, {1008, 1, kFields1008, 10},
    {1009, 1, kFields1009, 6},  {1010, 1, kFields1010, 10}, {1011, 2, kFields1011, 25},
    {1020, 1, kFields1020, 20}, {1030, 1, kFields1030, 12}, {1040, 1, kFields1040, 6},
    {1060, 1, kFields1060, 1},  {1070, 2, kFields1070, 52}, {1071, 1, kFields1071, 15},
    {1080, 5, kFields1080, 26}, {1081, 1, kFields1081, 7},  {1090, 1, kFields1090, 4},
    {1100, 1, kFields1100, 6},  {1101, 1, kFields1101, 6},  {1200, 1, kFields1200, 8},
    {1230, 1, kFields1230, 30},
};

// In the order in which VORNA_GetChannelDef counts them, which is not the order of the ids: index
// 6 is channel 512, after 513 and 514. Lookups by id scan from the start, so the order does not
// matter to them. A row added anywhere but at the end shifts the indices after it.
constexpr ChannelRow kChannels[] = {
    {500, 1, "INERTIAL_NAV", "raw inertial navigation data", 1000, 0},
    {508, 0, "SPEED_SSR_PARAM", "Speed sensor misalignment and SF", 1006, 0},
    {510, 0, "VP1D_SSR_PARAM", "Displacement sensor misalignment and SF", 1008, 0},
    {511, 0, "VARPOS3D", "Relative displacement data", 1009, 0},
    {513, 0, "CUM_CORR_KF", "Cumulative KF correction", 1010, 0},
    {514, 0, "LOG_LH_SSRS", "Log-likelihood for each sensor", 1011, 0},
    {512, 0, "GYROCOMPAS", "Gyrocompas data", 1020, 0},
    {515, 0, "POS_LVA_STATES", "Lever arms for a position sensor", 1030, 0},
    {516, 0, "SPD_LVA_STATES", "Lever arms for a speed sensor", 1040, 0},
    {517, 0, "MERGE_STATUS", "Merge status", 1060, 1},
    {518, 1, "ACCEL_ROT", "Acceleration - Rotation", 1070, 0},
    {522, 0, "ACCEL_ROT_SD", "Acceleration - Rotation stddev", 1071, 0},
    {519, 1, "CUSTOM_DATA", "Various Custom Data", 1080, 0},
    {524, 0, "CUSTOM_DATA_SD", "Various Custom Data stddev", 1081, 0},
    {520, 0, "ESTIMATED_PARAM", "Parameters estimated by the Kalman filter", 1090, 0},
    {521, 1, "EXTENDED_HEAVE", "Extended heave, surge and sway data", 1100, 0},
    {523, 0, "EXT_HEAVE_SD", "Extended heave, surge and sway data stddev", 1101, 0},
    {533, 0, "CURRENT_PARAM", "Current Parameters estimated by the Kalman filter", 1200, 0},
    {525, 0, "LBL_DATA", "All LBL data as used in Vorna", 1230, 0},
};

// Taken from the table itself, so the count reported and the bound of the index test always agree
// with the rows present.
constexpr int32_t kChannelCount = static_cast<int32_t>(sizeof kChannels / sizeof kChannels[0]);
// Stops the build when a row is added or removed until the number here is changed as well.
static_assert(kChannelCount == 19);

// Bytes of one value of the type. Anything other than kDouble and kFloat gives 1, which is right
// for kByte and kChar, the only other types in the tables.
int32_t fieldSize(uint16_t type) { return type == kDouble ? 8 : type == kFloat ? 4 : 1; }

// Linear search over kPackets by the low 16 bits of the id; the pointer returned is to constant
// data and stays valid. Returns null for an unknown id, which the two exported functions that call
// it turn into a result of 0.
const PacketRow* findPacket(int32_t packetId) {
  // An id wider than 16 bits is reduced here: 66536 is 65536 + 1000 and so finds packet 1000.
  const uint16_t key = static_cast<uint16_t>(packetId);
  for (const PacketRow& packet : kPackets) {
    // The id of the row is cut in the same way as the key, so that both sides are compared over
    // the same range.
    if (static_cast<uint16_t>(packet.packetId) == key) return &packet;
  }
  return nullptr;
}

// Copies text into a zero-padded field of that many bytes, always leaving a terminating zero.
template <size_t N>
void copyText(char (&field)[N], const char* text) {
  // Clears the last byte too, which strncpy below never reaches; it is the terminating zero when
  // the text fills the field.
  std::memset(field, 0, N);
  // Text of N characters or more is cut to its first N - 1: with N = 4, "abcdef" becomes "abc" and
  // a zero.
  std::strncpy(field, text, N - 1);
}

}  // namespace

// Adds up the sizes of the fields of the channel's packet, packed without padding; channel 500
// gives 68. Returns -1 for an unknown channel, so a caller must test the sign before using the
// result as a length.
int32_t vorna_userChannelPayloadSize(int32_t channelId) {
  // Only the low 16 bits of the id count, the same rule as in findPacket.
  const uint16_t key = static_cast<uint16_t>(channelId);
  for (const ChannelRow& channel : kChannels) {
    if (static_cast<uint16_t>(channel.channelId) != key) continue;
    // Not tested for null: this relies on each packet id in kChannels having a row in kPackets.
    const PacketRow* packet = findPacket(channel.packetId);
    int32_t size = 0;
    // One value per field, in agreement with the count of 1 that VORNA_GetFieldDef reports.
    for (int32_t i = 0; i < packet->fieldCount; ++i) size += fieldSize(packet->fields[i].type);
    return size;
  }
  return -1;
}

extern "C" {

// The valid indices of VORNA_GetChannelDef run from 0 to this number less one.
VORNA_API int32_t VORNA_GetUserChannelCount(void) { return kChannelCount; }

// Fills out with the channel at a table position, not with the channel of that id, and returns 1.
// For a null out or an index past the end it returns 0 and leaves out as it was.
VORNA_API int32_t VORNA_GetChannelDef(uint32_t index, VORNA_ChannelDef* out) {
  // The index is unsigned, so a negative number passed by a caller arrives as a very large one and
  // fails this same test.
  if (out == nullptr || index >= static_cast<uint32_t>(kChannelCount)) return 0;
  const ChannelRow& row = kChannels[index];
  // Built up locally and stored in one assignment, after every test has passed.
  VORNA_ChannelDef definition;
  definition.channelId = row.channelId;
  definition.everyImuSample = row.everyImuSample;
  // The array sizes come from the public struct through the template argument, so a longer table
  // text is cut to fit and cannot overrun it.
  copyText(definition.name, row.name);
  copyText(definition.description, row.description);
  definition.packetId = row.packetId;
  definition.mergePass = row.mergePass;
  *out = definition;
  return 1;
}

// Looks a packet up by id and reports its version and number of fields; the field count is the
// bound for the indices then passed to VORNA_GetFieldDef. Returns 0 without writing when the id is
// unknown or out is null.
VORNA_API int32_t VORNA_GetPacketDef(int32_t packetId, VORNA_PacketDef* out) {
  const PacketRow* packet = findPacket(packetId);
  // The id written back by the line below is the one in the table, so a request for 66536 reports
  // 1000. The values there are given by position and must follow the member order of the struct.
  if (out == nullptr || packet == nullptr) return 0;
  *out = VORNA_PacketDef{packet->packetId, packet->version, packet->fieldCount};
  return 1;
}

// Describes one field of a packet, by packet id and position in the packet's table. Returns 1 when
// out was filled, 0 for an unknown packet, an index past its last field or a null out, in which
// case nothing is written.
VORNA_API int32_t VORNA_GetFieldDef(int32_t packetId, uint32_t fieldIndex, VORNA_FieldDef* out) {
  const PacketRow* packet = findPacket(packetId);
  // The index is narrowed to 16 bits before it is compared with the field count.
  const uint16_t index = static_cast<uint16_t>(fieldIndex);
  // The null test of packet has to come before the read of fieldCount; the order of the conditions
  // ensures it.
  if (out == nullptr || packet == nullptr || index >= packet->fieldCount) return 0;
  const FieldRow& row = packet->fields[index];
  VORNA_FieldDef definition;
  copyText(definition.name, row.name);
  definition.type = row.type;
  // Every field is a single value: what belongs together, such as the four quaternion components
  // of packet 1070, is declared as separate fields. An array field would also need the payload sum
  // in vorna_userChannelPayloadSize to multiply by its count.
  definition.count = 1;
  copyText(definition.description, row.description);
  definition.nature = row.nature;
  *out = definition;
  return 1;
}

}  // extern "C"
