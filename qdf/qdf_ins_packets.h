/*
 * Describes the byte layouts of INS log packets as compile-time tables, which the shared base
 * CQdfLayoutPacket uses to find and read fields. Each class passes itself, its kind number and its
 * version to that base, supplies a public kFields and inherits the base constructors, adding no
 * data members of its own. Table order is the contract: fields lie packed without padding and
 * F_getValue addresses them by zero-based index, so inserting, removing or retyping an entry moves
 * what follows it. Each table starts with the 8-byte date of validity. Two layouts of one kind are
 * told apart by the version number, so a changed layout needs a new version.
 */
#pragma once

#include "qdf/qdf_layout_packet.h"

#include <cstdint>

// Packet classes of the INS family: IMU measurements, the INS's own navigation and the aiding
// sensors it logs. The newest version of each kind has the full definition of the decoder's
// catalogue; older versions are known by their types only, which their readers check.
namespace Storage_Qdf_Ins
{

// IMU measurements as integers.
class CQdfImuPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfImuPacketV2, 0, 2>
{
  public:
    // One letter stands for one field type and a digit repeats the letter, so 6I is six integers.
    // The packet takes 8 + 2 + 1 + 1 + 24 + 4 = 40 bytes, the same as version 3, so size cannot
    // tell integer measurements from float ones; the version has to.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D W B B 6I U">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// IMU measurements: FOG angles and accelerometer speed increments.
class CQdfImuPacketV3 : public Storage_Qdf::CQdfLayoutPacket<CQdfImuPacketV3, 0, 3>
{
  public:
    // The six measurements start at byte 12 and sensorStatus sits at byte 36. The values are
    // increments in radians and m/s, not rates, so a rate needs the time between frames. The frame
    // counter runs from 0 to 5999 and restarts, so a step from 5999 to 0 is one frame and not a
    // gap; compare counters modulo 6000.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"frameCounter", typeWord, 1, natureUnknown, "Frame counter, reset to 0 each 6000 frames"},
        {"systemType", typeByte, 1, natureUnknown, "Type of the equipment"},
        {"dataType", typeByte, 1, natureUnknown, "Define the frame used to express FOG & accelerometer data"},
        {"fog1", typeFloat, 1, natureFogMeasurement, "FOG #1 measurement (radian)"},
        {"fog2", typeFloat, 1, natureFogMeasurement, "FOG #2 measurement (radian)"},
        {"fog3", typeFloat, 1, natureFogMeasurement, "FOG #3 measurement (radian)"},
        {"acc1", typeFloat, 1, natureAccMeasurement, "Accelerometer #1 measurement (speed m/s)"},
        {"acc2", typeFloat, 1, natureAccMeasurement, "Accelerometer #2 measurement (speed m/s)"},
        {"acc3", typeFloat, 1, natureAccMeasurement, "Accelerometer #3 measurement (speed m/s)"},
        {"sensorStatus", typeDword, 1, natureUnknown, "Sensor status, not nul if an error is detected."},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// DVL speed, version 1: the layout of version 2.
class CQdfDvlPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfDvlPacketV1, 1, 1>
{
  public:
    // 9F covers the three speeds, two sound velocities, altitude and three deviations that version
    // 2 names, giving 8 + 4 + 1 + 36 = 49 bytes. This table is written separately from version 2,
    // so the two have to be kept equal by hand.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B 9F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// DVL speed, sound velocities and altitude over the seabed.
class CQdfDvlPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfDvlPacketV2, 1, 2>
{
  public:
    // Latency at index 1 and rejection at index 2 put the first sensor value at index 3, byte 13.
    // The standard deviations do not follow their speeds directly: speedX is index 3 and speedXSd
    // is index 9, six further on, and the same distance holds for Y and Z.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        kRejection,
        {"speedX", typeFloat, 1, natureLinearSpeed, "X component of speed, meters/second"},
        {"speedY", typeFloat, 1, natureLinearSpeed, "Y component of speed, meters/second"},
        {"speedZ", typeFloat, 1, natureLinearSpeed, "Z component of speed, meters/second"},
        {"sensorSoundVelocity", typeFloat, 1, natureSoundVelocity,
         "Sound velocity provided by the DVL, meters/second"},
        {"externalSoundVelocity", typeFloat, 1, natureSoundVelocity,
         "Sound velocity provided by an external sensor, meters/second"},
        {"altitude", typeFloat, 1, natureAltitude, "Distance between the dvl and the seabed, meter"},
        {"speedXSd", typeFloat, 1, natureLinearSpeedSd,
         "Standard deviation on X component of speed, meters/second"},
        {"speedYSd", typeFloat, 1, natureLinearSpeedSd,
         "Standard deviation on Y component of speed, meters/second"},
        {"speedZSd", typeFloat, 1, natureLinearSpeedSd,
         "Standard deviation on Z component of speed, meters/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// EM log speed, version 1: the layout of version 2.
class CQdfEMLogPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfEMLogPacketV1, 2, 1>
{
  public:
    // The string is a template argument, which needs C++20, so the layout is fixed at compile
    // time. It comes to 8 + 4 + 1 + 4 + 4 = 21 bytes, with the speed at byte 13.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B F F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// EM log speed.
class CQdfEMLogPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfEMLogPacketV2, 2, 2>
{
  public:
    // A single speed without axis components, unlike the DVL packet. The types must stay those of
    // the version 1 string, because both versions describe the same 21 bytes.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        kRejection,
        {"speed", typeFloat, 1, natureLinearSpeed, "Speed, meters/second"},
        {"speedSd", typeFloat, 1, natureLinearSpeedSd, "Standard deviation on speed, meters/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// GPS position, version 2.
class CQdfGpsPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfGpsPacketV2, 3, 2>
{
  public:
    // Three single bytes stand between the latency and the first double here, against two in
    // version 3. Latitude is therefore index 5 at byte 15, not index 4 at byte 14, and the packet
    // is 55 bytes long instead of 54. An index taken from version 3 would read the wrong field.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B B B R R 6F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// GPS antenna position; also the engine's processed GNSS positions.
class CQdfGpsPacketV3 : public Storage_Qdf::CQdfLayoutPacket<CQdfGpsPacketV3, 3, 3>
{
  public:
    // The position is in degrees but its deviations are in meters, so they cannot be combined
    // without a conversion. northingEastingCv is a covariance, already in square meters, while the
    // Sd fields must be squared to match it: deviations of 2 m and 3 m with a covariance of 3 give
    // a correlation of 3 / (2 * 3) = 0.5. The \xB2 in the text is a single Latin-1 byte, not
    // UTF-8, which matters when the description is displayed.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        kRejection,
        {"gpsMode", typeByte, 1, natureEnum, "GPS Quality indicator"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of antenna, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of antenna, decimal degree"},
        {"altitude", typeFloat, 1, natureAltitude, "Altitude relative to the mean-sea-level (geoid), meter"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"altitudeSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on altitude, meter"},
        {"northingEastingCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between latitude and longitude, meter\xB2"},
        {"geoidalSep", typeFloat, 1, natureAltitude,
         "The difference between the ellipsoid and the geoid, meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Depth, version 1.
class CQdfDepthPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfDepthPacketV1, 4, 1>
{
  public:
    // 21 bytes, the same types as the EM log packet, so only the kind number separates the two.
    // The first float after the rejection byte is at byte 13.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B F F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Depth, version 2: the layout of version 1.
class CQdfDepthPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfDepthPacketV2, 4, 2>
{
  public:
    // A reference to the version 1 table and not a copy, so an edit to that table changes both
    // versions at once. If the two ever have to differ, this class needs its own table.
    static constexpr const auto& kFields = CQdfDepthPacketV1::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Depth and pressure.
class CQdfDepthPacketV3 : public Storage_Qdf::CQdfLayoutPacket<CQdfDepthPacketV3, 4, 3>
{
  public:
    // The status byte pushes depth to index 4, byte 14, one place later than in versions 1 and 2.
    // The layout is fixed at 26 bytes whatever status says, so depth and pressure occupy their
    // bytes even when one of them is not available; check status before using either value.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        kRejection,
        {"status", typeByte, 1, natureEnum, "Indicate which data is available in the packet"},
        {"depth", typeFloat, 1, natureImmersion, "Depth, meter"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
        {"pressure", typeFloat, 1, naturePressure, "Pressure, Pa"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// USBL beacon position, version 1 (53 bytes: latitude at 17, longitude at 25, depth at 33).
class CQdfUsblPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfUsblPacketV1, 5, 1>
{
  public:
    // The offsets follow from the letters: 8 + 4 + 1 + 1 + 2 + 1 = 17 bytes come before the first
    // R. The getters below hard-code indices into this string, so a letter added before the
    // doubles means changing all three of them.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B B W B R R 5F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;

    // The beacon's position: latitude and longitude (double, degrees) and depth (float).
    bool F_getLatitude(double& latitude) const { return F_getValue<6>(latitude); }
    // Index 7 is the second R, 8 bytes after latitude. The output is a double because the field is
    // stored as one, and the result of F_getValue is passed on unchanged.
    bool F_getLongitude(double& longitude) const { return F_getValue<7>(longitude); }
    // Index 8 is the first of the five floats, at 25 + 8 = 33. Check the returned bool before
    // using the depth.
    bool F_getDepth(float& depth) const { return F_getValue<8>(depth); }
};

// USBL beacon position (51 bytes: latitude at 15, longitude at 23, depth at 31).
class CQdfUsblPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfUsblPacketV2, 5, 2>
{
  public:
    // Only beaconId stands between rejection and latitude, so the position begins at 8 + 4 + 1 + 2
    // = 15, two bytes and two indices earlier than in version 1. The getters have the same names
    // and parameter types in both versions, so code that reads the beacon position can treat them
    // alike once it has chosen the class by version.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        kRejection,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of beacon, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of beacon, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth of beacon, meter positive downward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
        {"northingEastingCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between latitude and longitude, meter\xB2"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;

    // The beacon's position: latitude and longitude (double, degrees) and depth (float).
    bool F_getLatitude(double& latitude) const { return F_getValue<4>(latitude); }
    // Index 5 here, where version 1 uses 7. Index 7 in this table is northingSd, a float, so the
    // indices must not be carried over between the versions.
    bool F_getLongitude(double& longitude) const { return F_getValue<5>(longitude); }
    // Depth is positive downward, so its sign is opposite to that of an altitude. Index 6 lies at
    // byte 31, directly after the two doubles.
    bool F_getDepth(float& depth) const { return F_getValue<6>(depth); }
};

// Long-baseline range, version 1.
class CQdfLblPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfLblPacketV1, 6, 1>
{
  public:
    // The two versions agree up to byte 35, where this one has a float and version 2 a double.
    // This packet is 43 bytes long and version 2 is 47.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B W R R F F F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Long-baseline range to a beacon of known position.
class CQdfLblPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfLblPacketV2, 6, 2>
{
  public:
    // range is a double although its deviation is a float. It begins at byte 35 and puts rangeSd
    // at byte 43, where version 1 has its last float at byte 39. The beacon's own position travels
    // in the packet, so a range can be used without looking the beacon up by its id.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        kRejection,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of beacon, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of beacon, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth of beacon, meter positive downward"},
        {"range", typeDouble, 1, natureRange, "Range to the beacon, meter"},
        {"rangeSd", typeFloat, 1, natureRangeSd, "Standard deviation on range, meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// DMI (odometer), version 2.
class CQdfDmiPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfDmiPacketV2, 8, 2>
{
  public:
    // Two doubles follow the rejection byte, at bytes 13 and 21, for a total of 29 bytes.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B R R">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// DMI (odometer), version 3: the layout of version 2.
class CQdfDmiPacketV3 : public Storage_Qdf::CQdfLayoutPacket<CQdfDmiPacketV3, 8, 3>
{
  public:
    // Bound by reference to the version 2 table, so both versions have one layout and any edit
    // there applies here too. The class still has to exist, because the version is part of the
    // base type.
    static constexpr const auto& kFields = CQdfDmiPacketV2::kFields;

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// DMI (odometer) pulse count over a sampling period.
class CQdfDmiPacketV4 : public Storage_Qdf::CQdfLayoutPacket<CQdfDmiPacketV4, 8, 4>
{
  public:
    // The two doubles of the earlier versions give way to an integer and two floats, so the packet
    // shrinks from 29 to 25 bytes. pulseCount is a count for one sampling period and not a running
    // total. displacementSd is in meters, but the packet holds no distance per pulse, so turning
    // the count into a displacement needs a scale from elsewhere.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        kRejection,
        {"pulseCount", typeInt, 1, natureUnknown, "Number of pulse count during last sampling period"},
        {"samplingPeriod", typeFloat, 1, natureTimeLength, "Duration of the sampling period, second"},
        {"displacementSd", typeFloat, 1, natureDistanceSd, "Standard deviation on the displacement, meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// External synchronisation event, version 2.
class CQdfSynchroPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfSynchroPacketV2, 9, 2>
{
  public:
    // Has the rejection byte that version 3 leaves out, so the final dword is index 3 at byte 13
    // and the packet is 17 bytes long.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D F B U">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// External synchronisation event.
class CQdfSynchroPacketV3 : public Storage_Qdf::CQdfLayoutPacket<CQdfSynchroPacketV3, 9, 3>
{
  public:
    // Latency is present but rejection is not, unlike in the aiding sensor packets. Code that
    // assumes a rejection field at index 2 would hit counter instead, which lies at byte 12 of 16.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        kLatency,
        {"counter", typeDword, 1, natureUnknown, "Counter associated with the external event"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// INS real-time navigation, version 2.
class CQdfInsNavPacketV2 : public Storage_Qdf::CQdfLayoutPacket<CQdfInsNavPacketV2, 10, 2>
{
  public:
    // Three status dwords put the first double at 8 + 12 = 20, index 4. With seven floats after
    // the position the packet is 64 bytes long.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D 3U R R 7F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// INS real-time navigation, version 3.
class CQdfInsNavPacketV3 : public Storage_Qdf::CQdfLayoutPacket<CQdfInsNavPacketV3, 10, 3>
{
  public:
    // Adds three floats at the end of version 2, from 64 to 76 bytes, so the types and offsets of
    // the first 64 bytes are the same in both versions.
    static constexpr auto kFields = Storage_Qdf::F_typeLayout<"D 3U R R 10F">();

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// INS real-time navigation.
class CQdfInsNavPacketV4 : public Storage_Qdf::CQdfLayoutPacket<CQdfInsNavPacketV4, 10, 4>
{
  public:
    // Six status words instead of three move latitude from byte 20 to byte 32 and from index 4 to
    // index 7, so unlike the step from version 2 to 3, this one shifts the whole navigation part.
    // The ten floats after the position have the same count as in version 3, and the total is 8 +
    // 24 + 16 + 40 = 88 bytes. Altitude and speedUp point upward, whereas the depth in the beacon
    // packets is positive downward.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"algoStatus1", typeDword, 1, natureEnum, "Status #1 of the algorithm"},
        {"algoStatus2", typeDword, 1, natureEnum, "Status #2 of the algorithm"},
        {"algoStatus3", typeDword, 1, natureEnum, "Status #3 of the algorithm"},
        {"algoStatus4", typeDword, 1, natureEnum, "Status #4 of the algorithm"},
        {"algoStatus5", typeDword, 1, natureEnum, "Status #5 of the algorithm"},
        {"algoStatus6", typeDword, 1, natureEnum, "Status #6 of the algorithm"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude (primary lever arm), decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude (primary lever arm), decimal degree"},
        {"altitude", typeFloat, 1, natureAltitude, "Altitude (primary lever arm), meter"},
        {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
        {"speedNorth", typeFloat, 1, natureLinearSpeed, "Speed in the north direction, meters/second"},
        {"speedEast", typeFloat, 1, natureLinearSpeed, "Speed in the east direction, meters/second"},
        {"speedUp", typeFloat, 1, natureLinearSpeed, "Speed in the up direction, meters/second"},
        {"heave", typeFloat, 1, natureDistance, "Heave (real-time), meter"},
        {"surge", typeFloat, 1, natureDistance, "Surge, meter"},
        {"sway", typeFloat, 1, natureDistance, "Sway, meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Sensor temperatures.
class CQdfTemperaturePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfTemperaturePacketV1, 15, 1>
{
  public:
    // Eight floats after the date, 40 bytes in all. The FOG and accelerometer entries keep the
    // sensor order of the IMU packet, so sensor n there matches temperature n here.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"fog1Temperature", typeFloat, 1, natureTemperature, "FOG 1 temperature, celcius degree"},
        {"fog2Temperature", typeFloat, 1, natureTemperature, "FOG 2 temperature, celcius degree"},
        {"fog3Temperature", typeFloat, 1, natureTemperature, "FOG 3 temperature, celcius degree"},
        {"acc1Temperature", typeFloat, 1, natureTemperature, "ACC 1 temperature, celcius degree"},
        {"acc2Temperature", typeFloat, 1, natureTemperature, "ACC 2 temperature, celcius degree"},
        {"acc3Temperature", typeFloat, 1, natureTemperature, "ACC 3 temperature, celcius degree"},
        {"opticalSourceTemperature", typeFloat, 1, natureTemperature,
         "Optical source temperature, celcius degree"},
        {"analogBoardTemperature", typeFloat, 1, natureTemperature,
         "Analog board temperature, celcius degree"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Platform orientation.
class CQdfPlatformOrientationPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfPlatformOrientationPacketV1, 16, 1>
{
  public:
    // The first angle is named drift but is a heading in degrees; the order heading, roll, pitch
    // is the one the navigation packet uses.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"drift", typeFloat, 1, natureAttitude, "Drift (heading), degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// INS system clock and its drift.
class CQdfSystemTimePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfSystemTimePacketV1, 17, 1>
{
  public:
    // The packet carries two times: the date of validity and insTime, both in the 8-byte date
    // type. insTime counts 100 ns ticks while the drifts are in seconds, so a drift of 0.5 equals
    // 5,000,000 ticks and must be scaled before it is added to a tick count. The drifts are
    // doubles, and status is at byte 32.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"insTime", typeDate, 1, natureUnknown, "INS time tag, count of 100ns ticks"},
        {"rawDrift", typeDouble, 1, natureTimeDrift, "Drift of the INS system clock, second."},
        {"smoothedDrift", typeDouble, 1, natureTimeDrift, "Smoothed drift of the INS system clock, second."},
        {"status", typeByte, 1, natureEnum, "Status information regarding the drift"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// State of the INS's Kalman filter.
class CQdfKalmanStatePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfKalmanStatePacketV1, 18, 1>
{
  public:
    // Biases and deviations come in groups of three, so the deviation of a bias is three indices
    // after it: gyroXv1Bias is index 7 and gyroXv1BiasSd is index 10. Units are mixed: attitude
    // deviations are in degrees, but gyroscope biases are in radians per second. The position
    // deviations are in meters, although the navigation packet gives latitude and longitude in
    // degrees. The eighteen floats make the packet 80 bytes long.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"headingSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on heading, degree"},
        {"rollSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on roll, degree"},
        {"pitchSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on pitch, degree"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"altitudeSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on altitude, meter"},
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
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Vertical deflection and gravity anomaly.
class CQdfEarthGravitationalModelPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfEarthGravitationalModelPacketV1, 19, 1>
{
  public:
    // The deflections are in arc seconds and the position in degrees, so divide by 3600 before
    // combining them: 36 arc seconds are 0.01 degree. The anomaly is in milligal, where 1 mGal is
    // 0.00001 m/s², not the unit of the accelerometer biases.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"chiVerticalDeflection", typeFloat, 1, natureUnknown,
         "Northerly component of deviation, arc second"},
        {"etaVerticalDeflection", typeFloat, 1, natureUnknown, "Easterly component of deviation, arc second"},
        {"gravityAnomaly", typeFloat, 1, natureUnknown, "Gravity anomaly, milligal"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Hexapod position and orientation.
class CQdfHexapodPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfHexapodPacketV1, 20, 1>
{
  public:
    // Positions are in millimeters, unlike the meters used by the other packets, so an x of 1500
    // means 1.5 m. At the default step of 20 ms the counter advances by 50 per second, but since
    // the step is only a default, take time from the date of validity.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"counter", typeDword, 1, natureUnknown, "Hexapod time counter increased each 20ms by default"},
        {"x", typeFloat, 1, natureUnknown, "Position along the X axis, millimeter"},
        {"y", typeFloat, 1, natureUnknown, "Position along the Y axis, millimeter"},
        {"z", typeFloat, 1, natureUnknown, "Position along the Z axis, millimeter"},
        {"rx", typeFloat, 1, natureUnknown, "Orientation around the RX axis, degree"},
        {"ry", typeFloat, 1, natureUnknown, "Orientation around the RY axis, degree"},
        {"rz", typeFloat, 1, natureUnknown, "Orientation around the RZ axis, degree"},
        {"status", typeDword, 1, natureUnknown, "Bitmap of hexapod status (RFU)"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Speed entered by the user.
class CQdfManualSpeedPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfManualSpeedPacketV1, 21, 1>
{
  public:
    // With neither latency nor rejection, speed is index 1 at byte 8. The field names are those of
    // the EM log packet, where the same speed is index 3 at byte 13.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"speed", typeFloat, 1, natureLinearSpeed, "Manual speed input, meters/second"},
        {"speedSd", typeFloat, 1, natureLinearSpeedSd, "Standard deviation on speed, meters/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Course and speed over ground.
class CQdfVtgPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfVtgPacketV1, 26, 1>
{
  public:
    // Latency and rejection are spelled out here instead of using kLatency and kRejection, so a
    // change to those shared entries does not reach this table. The status byte tells which values
    // are present, but the 27 bytes are laid out in full either way, so a number in trueCog,
    // magneticCog or sog means nothing until status has been checked. The speed is in m/s, not
    // knots.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"latency", typeFloat, 1, natureTimeLength, "Real time latency of data, second"},
        {"rejection", typeByte, 1, natureEnum,
         "Rejection mode, instruction given by the user during the survey"},
        {"trueCog", typeFloat, 1, natureAttitude, "True course over ground, decimal degree"},
        {"magneticCog", typeFloat, 1, natureAttitude, "Magnetic course over ground, decimal degree"},
        {"sog", typeFloat, 1, natureLinearSpeed, "Speed over ground, meters/second"},
        {"modeIndicator", typeByte, 1, natureEnum, "Mode indicator"},
        {"status", typeByte, 1, natureUnknown, "Status (presence of fields)"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Vehicle attitude and position.
class CQdfOrvikVehiclePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfOrvikVehiclePacketV1, 27, 1>
{
  public:
    // Attitude comes before position, the reverse of the navigation packet: heading is index 1 at
    // byte 8 and latitude index 4 at byte 20. The total is 40 bytes.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"heading", typeFloat, 1, natureAttitude, "Heading, decimal degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, decimal degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, decimal degree"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"altitude", typeFloat, 1, natureAltitude, "Altitude relative to the mean-sea-level (geoid), meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Magnetometer measurements.
class CQdfMagnetometerPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfMagnetometerPacketV1, 28, 1>
{
  public:
    // Latency and rejection come near the end, at indices 5 and 7, so the usual indices 1 and 2
    // would give xs1 and xs2. The temperature text is split into two literals on purpose: a hex
    // escape takes every hex digit after it, so with C joined on, \xB0C would be read as one
    // escape too large for a char.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"xs1", typeFloat, 1, natureMagnetometry, "Forward axis magnetometer measurement, Gauss"},
        {"xs2", typeFloat, 1, natureMagnetometry, "Left axis magnetometer measurement, Gauss"},
        {"xs3", typeFloat, 1, natureMagnetometry, "Upward axis magnetometer measurement, Gauss"},
        {"temperature", typeFloat, 1, natureTemperature,
         "Magnetometer sensor temperature measurement, \xB0"
         "C"},
        {"latency", typeFloat, 1, natureTimeLength, "Latency, second"},
        {"sourceId", typeByte, 1, natureUnknown, "Source Id"},
        {"rejection", typeByte, 1, natureEnum, "Rejection mode"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Attitude of an outside sensor.
class CQdfGenericAttitudePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfGenericAttitudePacketV1, 29, 1>
{
  public:
    // The deviations do not follow the order of the angles. The angles run heading, roll, pitch,
    // while eta1, eta2 and eta3 go with roll, pitch and heading, so the heading at index 1 pairs
    // with eta3Sd at index 6, not with index 4. Pairing them by position would assign the wrong
    // uncertainty to each angle. Latency and rejection follow at indices 7 and 8.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"heading", typeFloat, 1, natureAttitude, "Heading, decimal degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, decimal degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, decimal degree"},
        {"eta1Sd", typeFloat, 1, natureAttitudeSd, "Roughly equivalent to roll std dev, decimal degree"},
        {"eta2Sd", typeFloat, 1, natureAttitudeSd, "Roughly equivalent to pitch std dev, decimal degree"},
        {"eta3Sd", typeFloat, 1, natureAttitudeSd, "Roughly equivalent to heading std dev, decimal degree"},
        {"latency", typeFloat, 1, natureTimeLength, "Real time latency of data : second"},
        {"rejection", typeByte, 1, natureEnum, "Rejection mode"},
        {"quality", typeByte, 1, natureUnknown, "Quality"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Log-book entry (a 32-character text).
class CQdfLogBookPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfLogBookPacketV1, 30, 1>
{
  public:
    // CustomText is one field of 32 characters, not 32 fields, so it has the single index 2 and
    // the packet is 8 + 4 + 32 = 44 bytes long. A text that fills all 32 characters leaves no room
    // for a terminating zero, so limit reads to the field length. The two names begin with
    // capitals, unlike identifier in the status packet.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"Identifier", typeDword, 1, natureUnknown, "Log identifier (determined by the application)"},
        {"CustomText", typeChar, 32, natureString, "String of ASCII characters"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Status value.
class CQdfStatusPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfStatusPacketV1, 31, 1>
{
  public:
    // The one-byte identifier puts value at byte 9, which is not a multiple of four, so it cannot
    // be read through an aligned dword pointer into the packet. The total is 13 bytes.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"identifier", typeByte, 1, natureUnknown, "Unique status identifier"},
        {"value", typeDword, 1, natureUnknown, "Value of status"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

} // namespace Storage_Qdf_Ins
