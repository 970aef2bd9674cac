/*
 * Gives eight NMEA sentence kinds a fixed binary record each; no sentence text is parsed here. A
 * class passes itself to CQdfLayoutPacket and supplies a kFields table, from which the base
 * derives offsets, payload size and typed accessors. To write, F_createPacketDef first declares
 * the definition, a packet is built on it, and its fields are then set. To read, F_checkDefinition
 * tells whether a definition fits the class; the accessors compare only the payload size, so they
 * cannot notice other types of equal total size. Row order and types are therefore the stored
 * format.
 */
#pragma once

#include "qdf/qdf_layout_packet.h"

#include <cstdint>

// Packet classes of the NMEA importer's own data kinds, definitions 120 to 127, one per sentence
// kind. Fields are set and read by name (packet.F_set<"heading">(value)).
namespace Storage_Qdf_Nmea
{

// $PKSEL: attitude and heave of a motion sensor (54 bytes).
class CQdfNmeaPKSELPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaPKSELPacketV1, 120, 1>
{
  public:
    // Rows are packed without padding: the date takes bytes 0 to 7, fixedLatency 8 and 9, so
    // heading starts at 10 and the eleven floats end at 54. A C++ struct with the same members
    // would normally be padded and must not be overlaid on the payload. The date row has to stay
    // first, because F_getDate and F_setDate use index 0 and F_isSoundLayout stops the build
    // otherwise. fixedLatency is a 16-bit count of milliseconds, so it holds at most 65535.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"fixedLatency", typeWord, 1, natureUnknown, "Fixed latency for Heading, Roll and Pitch, ms"},
        {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
        {"headingRate", typeFloat, 1, natureUnknown, "Heading rate of turn, degree/minute"},
        {"rawHeave", typeFloat, 1, natureUnknown, "Raw heave, meter"},
        {"heave", typeFloat, 1, natureUnknown, "Heave, meter"},
        {"surge", typeFloat, 1, natureUnknown, "Surge, meter"},
        {"sway", typeFloat, 1, natureUnknown, "Sway, meter"},
        {"heaveSpeed", typeFloat, 1, natureUnknown, "Heave speed, meter/second"},
        {"surgeSpeed", typeFloat, 1, natureUnknown, "Surge speed, meter/second"},
        {"swaySpeed", typeFloat, 1, natureUnknown, "Sway speed, meter/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// $GPRMC: the recommended minimum GNSS data (38 bytes).
class CQdfNmeaGPRMCPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaGPRMCPacketV1, 121, 1>
{
  public:
    // Values are stored as given, so conversion from the sentence's units has to happen before
    // F_set. RMC carries speed in knots and angles as degrees and minutes: 10 knots is stored as
    // about 5.144, and 4807.038 as 48 + 7.038 / 60 = 48.1173. No row holds the hemisphere, so the
    // sign of latitude and longitude has to carry it. The one-byte status puts latitude at offset
    // 9, and mode is the last byte, at 37.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"status", typeByte, 1, natureEnum, "Status"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"sog", typeFloat, 1, natureLinearSpeed, "Speed over ground, meter/second"},
        {"cog", typeFloat, 1, natureAttitude, "Course over ground, degree"},
        {"magneticVariation", typeFloat, 1, natureUnknown, "Magnetic variation, degree"},
        {"mode", typeByte, 1, natureEnum, "Mode indicator"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;

    // False, writing nothing, unless the packet has the definition's size.
    bool F_setMode(std::uint8_t mode) { return F_set<"mode">(mode); }
};

// $PKEON,ECHO,ATT (36 bytes).
class CQdfNmeaPKEON_ECHO_ATTPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaPKEON_ECHO_ATTPacketV1, 122, 1>
{
  public:
    // F_get binds a non-const reference to the field's value type, so a variable receiving any of
    // these angles must be a float; a double does not compile. F_set takes a const reference and
    // converts a double silently, with float precision. The date row also accepts a CDateTimeSpan.
    // Seven floats after the date give 8 + 7 * 4 = 36 bytes.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
        {"heave", typeFloat, 1, natureUnknown, "Heave, meter"},
        {"headingSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on heading, degree"},
        {"rollSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on roll, degree"},
        {"pitchSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on pitch, degree"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// $PKEON,ECHO,POS (40 bytes).
class CQdfNmeaPKEON_ECHO_POSPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaPKEON_ECHO_POSPacketV1, 123, 1>
{
  public:
    // Latitude and longitude are doubles: near 48 degrees a float advances in steps of about
    // 0.0000038 degree, roughly 0.4 m on the ground. The deviations are in meters although the
    // position is in degrees, so they cannot be added to it directly. Altitude is positive upward,
    // the opposite of the depth rows in other tables: 25 m below the reference is -25 here.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"altitude", typeFloat, 1, natureAltitude, "Altitude, meter positive upward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"altitudeSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on altitude, meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// $PKEON,ECHO,SPD (20 bytes).
class CQdfNmeaPKEON_ECHO_SPDPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaPKEON_ECHO_SPDPacketV1, 124, 1>
{
  public:
    // These four rows have the same types as the first four of the ECHO,ATT table, so the field
    // count compared by F_hasFieldLayout is what separates the two definitions. The vertical
    // component is positive upward: sinking at 0.5 m/s is stored as -0.5.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"speedNorth", typeFloat, 1, natureLinearSpeed, "Speed in the north direction, meter/second"},
        {"speedEast", typeFloat, 1, natureLinearSpeed, "Speed in the east direction, meter/second"},
        {"speedUp", typeFloat, 1, natureLinearSpeed, "Speed in the up direction, meter/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// $PTSAG: a USBL position of one beacon (40 bytes).
class CQdfNmeaPTSAGPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaPTSAGPacketV1, 125, 1>
{
  public:
    // The payload is 40 bytes, as for ECHO,POS, but split differently: frameCounter is at 8,
    // beaconId at 12, latitude at 14, fixStatus at 30 and depth at 31. A packet of one kind would
    // pass the other's size test and give meaningless values, so the definition has to be checked
    // first. Both depths are positive downward.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"frameCounter", typeDword, 1, natureUnknown, "Frame counter"},
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of the beacon, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of the beacon, decimal degree"},
        {"fixStatus", typeByte, 1, natureEnum, "Fix status"},
        {"depth", typeFloat, 1, natureImmersion, "Depth of the beacon, meter positive downward"},
        {"depthStatus", typeByte, 1, natureEnum, "Depth status"},
        {"sensorDepth", typeFloat, 1, natureImmersion, "External sensor depth, meter positive downward"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// $PKEON,PPC,DETEC: one acoustic detection on four hydrophones (118 bytes).
class CQdfNmeaPKEON_PPC_DETECPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaPKEON_PPC_DETECPacketV1, 126, 1>
{
  public:
    // After the eleven common rows come four blocks of four floats, one per hydrophone, in the
    // order time, phase, signal to noise, correlation peak. For hydrophone n the block starts at
    // index 11 + 4 * (n - 1) and byte 54 + 16 * (n - 1): H3 is at index 19, byte 86, and H4 ends
    // at 118. The suffix keeps names unique, which F_isSoundLayout requires. Names and indexes are
    // template arguments, so a run-time hydrophone number cannot select a field.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of the antenna, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of the antenna, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth of the antenna, meter positive downward"},
        {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
        {"timeH1", typeFloat, 1, natureTravelTime, "Travel time detected on H1 hydrophone, second"},
        {"phaseH1", typeFloat, 1, naturePhase, "Phase detected on the H1 hydrophone, radian"},
        {"snrH1", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ratio on the H1 hydrophone, dB"},
        {"mcpH1", typeFloat, 1, natureUnknown, "Maximum of the correlation peak on the H1 hydrophone, dB"},
        {"timeH2", typeFloat, 1, natureTravelTime, "Travel time detected on H2 hydrophone, second"},
        {"phaseH2", typeFloat, 1, naturePhase, "Phase detected on the H2 hydrophone, radian"},
        {"snrH2", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ratio on the H2 hydrophone, dB"},
        {"mcpH2", typeFloat, 1, natureUnknown, "Maximum of the correlation peak on the H2 hydrophone, dB"},
        {"timeH3", typeFloat, 1, natureTravelTime, "Travel time detected on H3 hydrophone, second"},
        {"phaseH3", typeFloat, 1, naturePhase, "Phase detected on the H3 hydrophone, radian"},
        {"snrH3", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ratio on the H3 hydrophone, dB"},
        {"mcpH3", typeFloat, 1, natureUnknown, "Maximum of the correlation peak on the H3 hydrophone, dB"},
        {"timeH4", typeFloat, 1, natureTravelTime, "Travel time detected on H4 hydrophone, second"},
        {"phaseH4", typeFloat, 1, naturePhase, "Phase detected on the H4 hydrophone, radian"},
        {"snrH4", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ratio on the H4 hydrophone, dB"},
        {"mcpH4", typeFloat, 1, natureUnknown, "Maximum of the correlation peak on the H4 hydrophone, dB"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// $PKEON,DBG,x,y,PTLBL: the antenna position of a debug report (40 bytes).
class CQdfNmeaPKEON_DBG_PTLBLPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfNmeaPKEON_DBG_PTLBLPacketV1, 127, 1>
{
  public:
    // The types match the ECHO,POS table row for row, so F_checkDefinition of either class accepts
    // the other's definition, and only the definition id tells them apart. The difference matters
    // at the fourth row: this depth is positive downward, that altitude positive upward, so 25
    // here would be -25 there.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of the antenna, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of the antenna, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth of the antenna, meter positive downward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

} // namespace Storage_Qdf_Nmea
