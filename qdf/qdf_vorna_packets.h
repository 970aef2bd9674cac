/*
 * Describes each packet of the navigation filter as a constexpr table of its fields, in byte
 * order, so that one shared template can serve them all. Each class passes itself to
 * CQdfLayoutPacket with its own number and version, supplies kFields and inherits the
 * constructors. A table row gives a name, an element type, an element count, a nature and a text
 * with the unit. Offsets are not written anywhere: each is the sum of the sizes of the rows before
 * it, starting with the 8 bytes of the date. Inserting, removing, reordering or retyping a row
 * therefore moves every later field and changes the packet size.
 */
#pragma once

#include "qdf/qdf_layout_packet.h"

#include <cstdint>
#include <string>

// Packet classes of the navigation filter's outputs: navigation, speed and heave solutions, the
// filter's algorithm, sensor and ZUPT statuses, the SIGIL feedback, the speed-sensor calibration
// and the gyroscope and accelerometer error estimates.
namespace Storage_Qdf_Vorna
{

// The text of a status code of the navigation filter library: 0 "ok", 1 "error", 2 "bad
// parameter", 3 "bad initialization", any other code "unknown status".
std::string F_statusName(std::int32_t status);

// Navigation solution (112 bytes).
class CQdfVornaNavigationPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaNavigationPacketV2, 90, 2>
{
  public:
    // The rows are packed without gaps: the date takes bytes 0 to 7, userLabel 8 to 19, userData
    // 20 to 23, latitude starts at 24, longitude at 32, and the 18 floats run from 40 to 112.
    // Latitude and longitude are in degrees, but their deviations are in meters, so the two cannot
    // be combined without a conversion. northingEastingCv is a covariance, not a coefficient: 3
    // square meters with deviations of 2 m and 3 m is a correlation of 3 / (2 x 3) = 0.5. The
    // escape \xB2 is a single byte, the superscript two of Latin-1, not a UTF-8 sequence.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"userLabel", typeChar, 12, natureUnknown, "Associated sensor (for synchronized output)"},
        {"userData", typeDword, 1, natureUnknown, "Associated sensor data (for synchronized output)"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"ellipsoidHeight", typeFloat, 1, natureAltitude, "Ellipsoid height, meter positive upward"},
        {"orthometricHeight", typeFloat, 1, natureAltitude, "Orthometric height, meter positive upward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"heightSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on height, meter"},
        {"northingEastingCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between latitude and longitude, meter\xB2"},
        {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
        {"headingSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on heading, degree"},
        {"rollSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on roll, degree"},
        {"pitchSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on pitch, degree"},
        {"speedNorth", typeFloat, 1, natureLinearSpeed, "Speed in the north direction, meters/second"},
        {"speedEast", typeFloat, 1, natureLinearSpeed, "Speed in the east direction, meters/second"},
        {"speedVertical", typeFloat, 1, natureLinearSpeed, "Speed in the vertical direction, meters/second"},
        {"speedNorthSd", typeFloat, 1, natureLinearSpeedSd,
         "Standard dev. on speed in the north direction, meters/second"},
        {"speedEastSd", typeFloat, 1, natureLinearSpeedSd,
         "Standard dev. on speed in the east direction, meters/second"},
        {"speedVerticalSd", typeFloat, 1, natureLinearSpeedSd,
         "Standard dev. on speed in the vertical direction, meters/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// User speed (56 bytes); its standard deviations have the nature of a speed.
class CQdfVornaSpeedPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaSpeedPacketV1, 91, 1>
{
  public:
    // The first 24 bytes have the same layout as in the navigation packet; eight floats follow, so
    // 24 + 8 x 4 = 56. Seven of the eight share natureLinearSpeed, so a speed and its deviation
    // can be told apart by field name but not by nature. The axes here are forward, left and up,
    // not the north, east and vertical of the navigation packet, and cog is an angle in degrees
    // filed under the attitude nature.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"userLabel", typeChar, 12, natureUnknown, "Associated sensor (for synchronized output)"},
        {"userData", typeDword, 1, natureUnknown, "Associated sensor data (for synchronized output)"},
        {"speedForward", typeFloat, 1, natureLinearSpeed, "Speed in the forward direction, meters/second"},
        {"speedLeft", typeFloat, 1, natureLinearSpeed, "Speed in the left direction, meters/second"},
        {"speedUp", typeFloat, 1, natureLinearSpeed, "Speed in the up direction, meters/second"},
        {"speedForwardSd", typeFloat, 1, natureLinearSpeed,
         "Standard dev. on speed in the forward direction, meters/second"},
        {"speedLeftSd", typeFloat, 1, natureLinearSpeed,
         "Standard dev. on speed in the left direction, meters/second"},
        {"speedUpSd", typeFloat, 1, natureLinearSpeed,
         "Standard dev. on speed in the up direction, meters/second"},
        {"sog", typeFloat, 1, natureLinearSpeed, "Speed on ground, meters/second"},
        {"cog", typeFloat, 1, natureAttitude, "Course over ground, degree"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Heave, surge and sway with their speeds (48 bytes).
class CQdfVornaHeavePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaHeavePacketV1, 92, 1>
{
  public:
    // After the common 24 bytes come three distances at 24, 28 and 32, then their three speeds at
    // 36, 40 and 44, in the same order. The speed of a motion is thus always 12 bytes after the
    // motion itself: surge at 28, surgeSpeed at 40. Adding a motion to the first group alone would
    // break that pairing. No row carries a standard deviation.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"userLabel", typeChar, 12, natureUnknown, "Associated sensor (for synchronized output)"},
        {"userData", typeDword, 1, natureUnknown, "Associated sensor data (for synchronized output)"},
        {"heave", typeFloat, 1, natureDistance, "Heave, meter"},
        {"surge", typeFloat, 1, natureDistance, "Surge, meter"},
        {"sway", typeFloat, 1, natureDistance, "Sway, meter"},
        {"heaveSpeed", typeFloat, 1, natureLinearSpeed, "Heave speed, meters/second"},
        {"surgeSpeed", typeFloat, 1, natureLinearSpeed, "Surge speed, meters/second"},
        {"swaySpeed", typeFloat, 1, natureLinearSpeed, "Sway speed, meters/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Algorithm status, R&D form (16 bytes).
class CQdfVornaRDAlgoStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaRDAlgoStatusPacketV1, 93, 1>
{
  public:
    // Two separate 32-bit words at offsets 8 and 12, each with its own field name, rather than one
    // field with a count of 2. Code that asks for one of them by name depends on that split.
    // Unlike the solution packets above, the status packets have no userLabel or userData, so
    // their first value comes right after the date.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"algo1", typeDword, 1, natureEnum, "Status #1"},
        {"algo2", typeDword, 1, natureEnum, "Status #2"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Algorithm status, user form (12 bytes).
class CQdfVornaUserAlgoStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserAlgoStatusPacketV1, 94, 1>
{
  public:
    // One 32-bit word at offset 8, where the R&D form has algo1. The R&D table cannot be reused
    // here because its second word would make the packet 16 bytes instead of 12.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeDword, 1, natureEnum, "Working modes of the algorithm"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of an aiding sensor, R&D form (9 bytes).
class CQdfVornaRDSensorStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaRDSensorStatusPacketV1, 96, 1>
{
  public:
    // The single status byte sits at offset 8. This table is also the one the user and merged
    // forms below refer to, so a change here changes the size and the fields of all three packet
    // classes at once. To alter only one of them, give that class a table of its own first.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeByte, 1, natureEnum, "Status of the sensor"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of an aiding sensor, user form (9 bytes).
class CQdfVornaUserSensorStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserSensorStatusPacketV1, 97, 1>
{
  public:
    // A reference to the R&D table, not a copy. Declaring it with auto& keeps the array type and
    // its number of rows; a plain auto would decay to a pointer and lose the count. The R&D class
    // must stay defined above this one, since its table is named here.
    static constexpr const auto& kFields = CQdfVornaRDSensorStatusPacketV1::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Merged status of an aiding sensor (9 bytes).
class CQdfVornaUserSensorMergeStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserSensorMergeStatusPacketV1, 98, 1>
{
  public:
    // The same table again, so packets 96, 97 and 98 are alike in size and fields. Neither the
    // length of 9 bytes nor the field name tells which form a packet has: only the number given to
    // the base template separates the three classes.
    static constexpr const auto& kFields = CQdfVornaRDSensorStatusPacketV1::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of a position sensor, R&D form (10 bytes).
class CQdfVornaRDSensor3dPosStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaRDSensor3dPosStatusPacketV1, 99, 1>
{
  public:
    // Horizontal status at offset 8 and vertical at offset 9, each a full byte, giving 8 + 1 + 1 =
    // 10. The two parts are reported separately, so one can change without the other. The user and
    // merged forms below share this table and follow any change made to it.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"horizontalStatus", typeByte, 1, natureEnum, "Status of the horizontal position sensor"},
        {"verticalStatus", typeByte, 1, natureEnum, "Status of the vertical position sensor"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of a position sensor, user form (10 bytes).
class CQdfVornaUserSensor3dPosStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserSensor3dPosStatusPacketV1, 100, 1>
{
  public:
    // Bound to the position table with two status bytes, not to the single-byte sensor table: with
    // the latter the packet would be taken as 9 bytes and verticalStatus would not exist.
    static constexpr const auto& kFields = CQdfVornaRDSensor3dPosStatusPacketV1::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Merged status of a position sensor (10 bytes).
class CQdfVornaUserSensor3dPosMergeStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserSensor3dPosMergeStatusPacketV1, 101, 1>
{
  public:
    // Shares the two-byte position table as well. Merging does not widen the fields here, unlike
    // in the merged ZUPT packet further down, where the status becomes a 16-bit word.
    static constexpr const auto& kFields = CQdfVornaRDSensor3dPosStatusPacketV1::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of a speed sensor per axis, R&D form (11 bytes).
class CQdfVornaRDSensor3dSpdStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaRDSensor3dSpdStatusPacketV1, 102, 1>
{
  public:
    // One byte per axis at offsets 8, 9 and 10, in the order XS1, XS2, XS3. All three have the
    // same type and nature, so swapping two rows would still compile and keep the size of 11
    // bytes, yet would exchange the statuses of two axes. This table also serves the user and
    // merged forms.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"xs1Status", typeByte, 1, natureEnum, "Status of the speed sensor along the XS1 axis"},
        {"xs2Status", typeByte, 1, natureEnum, "Status of the speed sensor along the XS2 axis"},
        {"xs3Status", typeByte, 1, natureEnum, "Status of the speed sensor along the XS3 axis"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of a speed sensor per axis, user form (11 bytes).
class CQdfVornaUserSensor3dSpdStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserSensor3dSpdStatusPacketV1, 103, 1>
{
  public:
    // The three axis names and their order come from the R&D table, so code that reads xs1Status
    // to xs3Status by name works on both forms without a change.
    static constexpr const auto& kFields = CQdfVornaRDSensor3dSpdStatusPacketV1::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Merged status of a speed sensor per axis (11 bytes).
class CQdfVornaUserSensor3dSpdMergeStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserSensor3dSpdMergeStatusPacketV1, 104, 1>
{
  public:
    // Packets 102, 103 and 104 all resolve to one table. If the merged form ever needs a wider
    // status, it needs its own rows here, because editing the shared ones would also shift the
    // axis bytes of the other two.
    static constexpr const auto& kFields = CQdfVornaRDSensor3dSpdStatusPacketV1::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of the ZUPT fake sensors, R&D form (14 bytes).
class CQdfVornaRDZuptStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaRDZuptStatusPacketV1, 105, 1>
{
  public:
    // Six bytes from offset 8 to 13, one for each of the five fake sensors and a last one for the
    // starter, so 8 + 6 = 14. The starter is at offset 13 here but at 9 in the user form and at 10
    // in the merged form: look it up by name, never by a fixed offset.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"spZupt", typeByte, 1, natureEnum, "Status of the speed ZUPT fake sensor"},
        {"trZupt", typeByte, 1, natureEnum, "Status of the transverse ZUPT fake sensor"},
        {"roZupt", typeByte, 1, natureEnum, "Status of the rotation ZUPT fake sensor"},
        {"poZupt", typeByte, 1, natureEnum, "Status of the position ZUPT fake sensor"},
        {"rsZupt", typeByte, 1, natureEnum, "Status of the relative speed ZUPT fake sensor"},
        {"starter", typeByte, 1, natureEnum, "Status of the starter for the ZUPT fake sensors"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status of the ZUPT fake sensors, user form (10 bytes).
class CQdfVornaUserZuptStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserZuptStatusPacketV1, 106, 1>
{
  public:
    // The five separate sensor bytes of the R&D form are replaced by one status byte at offset 8,
    // with the starter at 9. The total of 10 bytes equals that of the position sensor statuses, so
    // the size alone does not identify this packet.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeByte, 1, natureEnum, "Status of the ZUPT fake sensors"},
        {"starter", typeByte, 1, natureEnum, "Status of the starter for the ZUPT fake sensors"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Merged status of the ZUPT fake sensors (11 bytes).
class CQdfVornaUserZuptMergeStatusPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaUserZuptMergeStatusPacketV1, 107, 1>
{
  public:
    // The status is a 16-bit word here, at offsets 8 and 9, which pushes the starter to 10 and the
    // size to 8 + 2 + 1 = 11. That is why this class does not refer to the user table: reading
    // with it would take the second byte of the status for the starter.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeWord, 1, natureEnum, "Status of the ZUPT fake sensors"},
        {"starter", typeByte, 1, natureEnum, "Status of the starter for the ZUPT fake sensors"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// SIGIL feedback: sensor position, speed and displacement in the earth-centred earth-fixed frame (82 bytes).
class CQdfVornaSigilOutputPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaSigilOutputPacketV1, 108, 1>
{
  public:
    // The 16-bit status puts the first double at offset 10, then one every 8 bytes: x at 10,
    // speedX at 34, deltaX at 58, the end at 10 + 9 x 8 = 82. These doubles are not aligned on 8
    // bytes. An ordinary C++ struct with the same members would usually be padded to 88 bytes, so
    // it must not be laid over the packet. The status is a bit field although its nature is
    // natureEnum, so test its bits rather than compare whole values.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeWord, 1, natureEnum, "Bit field for status of the following data"},
        {"x", typeDouble, 1, natureDistance, "X Sensor Position in the [ECEF] frame, meter"},
        {"y", typeDouble, 1, natureDistance, "Y Sensor Position in the [ECEF] frame, meter"},
        {"z", typeDouble, 1, natureDistance, "Z Sensor Position in the [ECEF] frame, meter"},
        {"speedX", typeDouble, 1, natureLinearSpeed, "X Sensor Speed in the [ECEF] frame, meters/second"},
        {"speedY", typeDouble, 1, natureLinearSpeed, "Y Sensor Speed in the [ECEF] frame, meters/second"},
        {"speedZ", typeDouble, 1, natureLinearSpeed, "Z Sensor Speed in the [ECEF] frame, meters/second"},
        {"deltaX", typeDouble, 1, natureDistance, "X Sensor Displacement in the [ECEF] frame, meter"},
        {"deltaY", typeDouble, 1, natureDistance, "Y Sensor Displacement in the [ECEF] frame, meter"},
        {"deltaZ", typeDouble, 1, natureDistance, "Z Sensor Displacement in the [ECEF] frame, meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// SIGIL covariance: uncertainties in the earth-centred earth-fixed frame (154 bytes).
class CQdfVornaSigilCovOutputPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaSigilCovOutputPacketV1, 109, 1>
{
  public:
    // Three blocks of six doubles, for position, speed and displacement, start at offsets 10, 58
    // and 106; each holds three deviations and then the XY, XZ and YZ coefficients. The
    // coefficients have no unit and are not covariances: a covariance is the coefficient times
    // both deviations, so 0.5 with 2 m and 3 m gives 3 square meters. The displacement deviations
    // have natureDistance, not the naturePositionSd of the position ones, so a selection by nature
    // does not treat the two blocks alike.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeWord, 1, natureEnum, "Bit field for status of the following data"},
        {"xSd", typeDouble, 1, naturePositionSd, "X position standard deviation in the [ECEF] frame, meter"},
        {"ySd", typeDouble, 1, naturePositionSd, "Y position standard deviation in the [ECEF] frame, meter"},
        {"zSd", typeDouble, 1, naturePositionSd, "Z position standard deviation in the [ECEF] frame, meter"},
        {"xyCc", typeDouble, 1, natureUnknown, "X-Y position correlation coefficient in the [ECEF] frame"},
        {"xzCc", typeDouble, 1, natureUnknown, "X-Z position correlation coefficient in the [ECEF] frame"},
        {"yzCc", typeDouble, 1, natureUnknown, "Y-Z position correlation coefficient in the [ECEF] frame"},
        {"speedXSd", typeDouble, 1, natureLinearSpeedSd,
         "X speed standard deviation in the [ECEF] frame, meters/second"},
        {"speedYSd", typeDouble, 1, natureLinearSpeedSd,
         "Y speed standard deviation in the [ECEF] frame, meters/second"},
        {"speedZSd", typeDouble, 1, natureLinearSpeedSd,
         "Z speed standard deviation in the [ECEF] frame, meters/second"},
        {"speedXyCc", typeDouble, 1, natureUnknown, "X-Y speed correlation coefficient in the [ECEF] frame"},
        {"speedXzCc", typeDouble, 1, natureUnknown, "X-Z speed correlation coefficient in the [ECEF] frame"},
        {"speedYzCc", typeDouble, 1, natureUnknown, "Y-Z speed correlation coefficient in the [ECEF] frame"},
        {"deltaXSd", typeDouble, 1, natureDistance,
         "X displacement standard deviation in the [ECEF] frame, meter"},
        {"deltaYSd", typeDouble, 1, natureDistance,
         "Y displacement standard deviation in the [ECEF] frame, meter"},
        {"deltaZSd", typeDouble, 1, natureDistance,
         "Z displacement standard deviation in the [ECEF] frame, meter"},
        {"deltaXyCc", typeDouble, 1, natureUnknown,
         "X-Y displacement correlation coefficient in the [ECEF] frame"},
        {"deltaXzCc", typeDouble, 1, natureUnknown,
         "X-Z displacement correlation coefficient in the [ECEF] frame"},
        {"deltaYzCc", typeDouble, 1, natureUnknown,
         "Y-Z displacement correlation coefficient in the [ECEF] frame"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Calibration of a speed sensor (odometer or DVL) (33 bytes).
class CQdfVornaSpeedSensorCalibrationPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaSpeedSensorCalibrationPacketV1, 110, 1>
{
  public:
    // The status byte puts the floats at odd offsets: scaleFactor at 9, pitch at 17, heading at
    // 25, each followed 4 bytes later by its deviation. The scale factor is a relative correction,
    // not a multiplier: by the formula in its text, 0.01 turns a sensor speed of 2 m/s into 2 x
    // 1.01 = 2.02 m/s, and 0 leaves it unchanged. F_setStatus names the field "status" as a
    // template argument, so renaming that row means changing the setter too.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeByte, 1, natureEnum, "Calibration status information"},
        {"scaleFactor", typeFloat, 1, natureScaleFactor, "Estimated scale factor (VINS = VSENSOR.(1+Sf))."},
        {"scaleFactorSd", typeFloat, 1, natureScaleFactor,
         "Standard deviation on the estimated scale factor."},
        {"pitch", typeFloat, 1, natureAttitude, "Estimated pitch misalignement, degree."},
        {"pitchSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on the pitch misalignement, degree."},
        {"heading", typeFloat, 1, natureAttitude, "Estimated heading misalignement, degree."},
        {"headingSd", typeFloat, 1, natureAttitudeSd,
         "Standard deviation on the heading misalignement, degree."},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;

    // The status byte at offset 8, only when the packet is 33 bytes.
    bool F_setStatus(std::uint8_t status) { return F_set<"status">(status); }
};

// Gyroscope and accelerometer error estimates (104 bytes).
class CQdfVornaFogAccErrorEstimatesPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfVornaFogAccErrorEstimatesPacketV1, 111, 1>
{
  public:
    // The 24 floats form eight groups of three axes: gyroscope bias, its deviation, scale factor,
    // its deviation, from offset 8, then the same four for the accelerometers from 56. Each group
    // takes 12 bytes, so a bias and its deviation are 12 apart (gyroXv1Bias at 8, gyroXv1BiasSd at
    // 20), and 8 + 24 x 4 = 104. Gyroscope biases are in radian/second, while the angles of the
    // other packets are in degrees: one degree per hour is about 4.85e-6 here. Scale factor
    // deviations share the nature of the scale factors, so only the names distinguish them.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"gyroXv1Bias", typeFloat, 1, natureAngularSpeed,
         "Estimated bias on the X1 gyroscope measurement, radian/second"},
        {"gyroXv2Bias", typeFloat, 1, natureAngularSpeed,
         "Estimated bias on the X2 gyroscope measurement, radian/second"},
        {"gyroXv3Bias", typeFloat, 1, natureAngularSpeed,
         "Estimated bias on the X3 gyroscope measurement, radian/second"},
        {"gyroXv1BiasSd", typeFloat, 1, natureAngularSpeedSd,
         "Std. dev. on the bias on the X1 gyroscope, radian/second"},
        {"gyroXv2BiasSd", typeFloat, 1, natureAngularSpeedSd,
         "Std. dev. on the bias on the X2 gyroscope, radian/second"},
        {"gyroXv3BiasSd", typeFloat, 1, natureAngularSpeedSd,
         "Std. dev. on the bias on the X3 gyroscope, radian/second"},
        {"gyroXv1ScaleFactor", typeFloat, 1, natureScaleFactor,
         "Estimated scale factor on the X1 gyroscope measurement"},
        {"gyroXv2ScaleFactor", typeFloat, 1, natureScaleFactor,
         "Estimated scale factor on the X2 gyroscope measurement"},
        {"gyroXv3ScaleFactor", typeFloat, 1, natureScaleFactor,
         "Estimated scale factor on the X3 gyroscope measurement"},
        {"gyroXv1ScaleFactorSd", typeFloat, 1, natureScaleFactor,
         "Std. dev. on the scale factor on the X1 gyroscope"},
        {"gyroXv2ScaleFactorSd", typeFloat, 1, natureScaleFactor,
         "Std. dev. on the scale factor on the X2 gyroscope"},
        {"gyroXv3ScaleFactorSd", typeFloat, 1, natureScaleFactor,
         "Std. dev. on the scale factor on the X3 gyroscope"},
        {"accXv1Bias", typeFloat, 1, natureLinearAcceleration,
         "Estimated bias on the X1 acc. measurement, meters/second\xB2"},
        {"accXv2Bias", typeFloat, 1, natureLinearAcceleration,
         "Estimated bias on the X2 acc. measurement, meters/second\xB2"},
        {"accXv3Bias", typeFloat, 1, natureLinearAcceleration,
         "Estimated bias on the X3 acc. measurement, meters/second\xB2"},
        {"accXv1BiasSd", typeFloat, 1, natureLinearAccelerationSd,
         "Std. dev. on the bias on the X1 accelerometer, meters/second\xB2"},
        {"accXv2BiasSd", typeFloat, 1, natureLinearAccelerationSd,
         "Std. dev. on the bias on the X2 accelerometer, meters/second\xB2"},
        {"accXv3BiasSd", typeFloat, 1, natureLinearAccelerationSd,
         "Std. dev. on the bias on the X3 accelerometer, meters/second\xB2"},
        {"accXv1ScaleFactor", typeFloat, 1, natureScaleFactor,
         "Estimated scale factor on the X1 accelerometer measurement"},
        {"accXv2ScaleFactor", typeFloat, 1, natureScaleFactor,
         "Estimated scale factor on the X2 accelerometer measurement"},
        {"accXv3ScaleFactor", typeFloat, 1, natureScaleFactor,
         "Estimated scale factor on the X3 accelerometer measurement"},
        {"accXv1ScaleFactorSd", typeFloat, 1, natureScaleFactor,
         "Std. dev. on the scale factor on the X1 acc. measurement"},
        {"accXv2ScaleFactorSd", typeFloat, 1, natureScaleFactor,
         "Std. dev. on the scale factor on the X2 acc. measurement"},
        {"accXv3ScaleFactorSd", typeFloat, 1, natureScaleFactor,
         "Std. dev. on the scale factor on the X3 acc. measurement"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

} // namespace Storage_Qdf_Vorna
