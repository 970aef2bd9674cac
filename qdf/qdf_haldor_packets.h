/*
 * Describes nine kinds of acoustic positioning packets purely as data: each class hands itself and
 * its own number, 50 to 58, to the layout base and supplies a kFields table. The classes add no
 * behaviour and inherit the base's constructors. Each table starts with a date, which is what
 * F_getDate expects of field 0. The order and type of the entries describe the stored payload, so
 * inserting, removing or retyping one changes how existing packets are read. Units are given only
 * in the description texts; no conversion is done here.
 */
#pragma once

#include "qdf/qdf_layout_packet.h"

// Packet classes of the long-baseline acoustic positioning (Haldor) family. A beacon identifier of
// 0 designates the Haldor system itself where the description says so.
namespace Storage_Qdf_Haldor
{

// Start of an interrogation recurrence.
class CQdfHaldorStartOfRecurrencePacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorStartOfRecurrencePacketV1, 50, 1>
{
  public:
    // Both entries after the date are 16-bit words, 4 bytes together. The recurrence number
    // therefore cannot exceed 65535, and a reader that orders recurrences over a long record
    // should rely on the date as well.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"recurrenceNumber", typeWord, 1, natureUnknown, "Ordinal number of the recurrence"},
        {"interrogationCode", typeWord, 1, natureUnknown, "Acoustic code or frequency"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Position of the Haldor system.
class CQdfHaldorSlamHaldorPositionPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorSlamHaldorPositionPacketV1, 51, 1>
{
  public:
    // Latitude and longitude are doubles in degrees, while their deviations are floats in metres,
    // so the two cannot be combined without a conversion. The covariance is in square metres,
    // unlike the deviations beside it. "\xB2" is the single Latin-1 byte of the superscript two; a
    // hex escape takes in every hex digit that follows, so text added after it must not begin with
    // one.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth, meter positive downward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
        {"northingEastingCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between latitude and longitude, meter\xB2"},
        {"status", typeByte, 1, natureEnum, "Validity of the position"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Position of a beacon.
class CQdfHaldorSlamBeaconPositionPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorSlamBeaconPositionPacketV1, 52, 1>
{
  public:
    // The same entries as in the system's position packet, with beaconId put in after the date.
    // Each later entry thus stands one place further on: latitude is third here and second there,
    // so field indexes cannot be shared between the two classes.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth, meter positive downward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
        {"northingEastingCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between latitude and longitude, meter\xB2"},
        {"status", typeByte, 1, natureEnum, "Validity of the position"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Acoustic travel time from a beacon.
class CQdfHaldorTravelTimePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorTravelTimePacketV1, 53, 1>
{
  public:
    // The date is that of the detection, not of the emission as in the range packet. It counts 100
    // ns ticks while travelTime is in seconds: 0.5 s corresponds to 5,000,000 ticks.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        {"date", typeDate, 1, natureUnknown, "Date of the acoustic detection, count of 100ns ticks"},
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"acousticCode", typeWord, 1, natureUnknown, "Acoustic code or frequency received"},
        {"travelTime", typeDouble, 1, natureTravelTime, "Travel time, second"},
        {"travelTimeSd", typeFloat, 1, natureTravelTimeSd, "Travel time uncertainty, second"},
        {"status", typeByte, 1, natureEnum, "Validity"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Range to a beacon of known position.
class CQdfHaldorRangePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorRangePacketV1, 54, 1>
{
  public:
    // The beacon's position travels with each range, so a range can be used without looking up a
    // beacon position packet. That position has no deviations here; rangeSd covers the range
    // alone. The entries take 8+2+2+8+8+4+8+4+1 = 45 bytes.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        {"date", typeDate, 1, natureUnknown, "Date of beacon's emission, count of 100ns ticks"},
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"acousticCode", typeWord, 1, natureUnknown, "Acoustic code or frequency received"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of the beacon, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of the beacon, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth of the beacon, meter positive downward"},
        {"range", typeDouble, 1, natureRange, "Range to the beacon, meter"},
        {"rangeSd", typeFloat, 1, natureRangeSd, "Standard deviation on range, meter"},
        {"status", typeByte, 1, natureEnum, "Validity"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Position given by an outside sensor.
class CQdfHaldorExternalPositionPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorExternalPositionPacketV1, 55, 1>
{
  public:
    // A deviation or covariance of 0 means unknown, not exact, so it must not be used as a weight
    // without a test. There is neither a depth nor a status entry; depth has a packet class of its
    // own.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier (0 for HALDOR)"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"northingSd", typeFloat, 1, naturePositionSd,
         "Standard deviation on latitude (0 if unknown), meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd,
         "Standard deviation on longitude (0 if unknown), meter"},
        {"northingEastingCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between lat. and lon. (0 if unknown), meter\xB2"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Depth given by an outside sensor.
class CQdfHaldorExternalDepthPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorExternalDepthPacketV1, 56, 1>
{
  public:
    // As with the outside position, a depthSd of 0 stands for unknown. Depth grows downward, so a
    // beacon 100 m below the surface has +100.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier (0 for HALDOR)"},
        {"depth", typeFloat, 1, natureImmersion, "Depth, meter positive downward"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth (0 if unknown), meter"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Speed given by an outside sensor.
class CQdfHaldorExternalSpeedPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorExternalSpeedPacketV1, 57, 1>
{
  public:
    // The deviations carry the same nature as the speeds, natureLinearSpeed, so only the name or
    // the place in the table tells them apart. The description gives no sign for the vertical
    // direction, and no meaning of "unknown" for a deviation of 0.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier (0 for HALDOR)"},
        {"speedNorth", typeFloat, 1, natureLinearSpeed, "Speed in the north direction, meter/second"},
        {"speedEast", typeFloat, 1, natureLinearSpeed, "Speed in the east direction, meter/second"},
        {"speedVertical", typeFloat, 1, natureLinearSpeed, "Speed in the vertical direct., meter/second"},
        {"speedNorthSd", typeFloat, 1, natureLinearSpeed,
         "Standard deviation on speed in the north direction, meter/second"},
        {"speedEastSd", typeFloat, 1, natureLinearSpeed,
         "Standard deviation on speed in the east direction, meter/second"},
        {"speedVerticalSd", typeFloat, 1, natureLinearSpeed,
         "Standard deviation on speed in the vert. direct., meter/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Range between two beacons.
class CQdfHaldorDistancePacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfHaldorDistancePacketV1, 58, 1>
{
  public:
    // Sender and receiver are stored separately, which keeps the direction of the measurement
    // beside distanceId. The date is that of the emission, as in the range packet. The entries
    // take 8+2+2+2+8+4+1 = 27 bytes.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        {"date", typeDate, 1, natureUnknown, "Date of beacon's emission, count of 100ns ticks"},
        {"distanceId", typeWord, 1, natureUnknown, "Unique identifier based on the two beacons identifier"},
        {"beaconIdFrom", typeWord, 1, natureUnknown, "Sender beacon identifier"},
        {"beaconIdTo", typeWord, 1, natureUnknown, "Receiver beacon identifier"},
        {"range", typeDouble, 1, natureRange, "Range between the two beacons, meter"},
        {"rangeSd", typeFloat, 1, natureRangeSd, "Standard deviation on range, meter"},
        {"status", typeByte, 1, natureEnum, "Validity"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

} // namespace Storage_Qdf_Haldor
