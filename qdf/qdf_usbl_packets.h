/*
 * Describes three packet layouts as constexpr tables, one row per field, giving name, type,
 * element count, nature and description. Each class passes itself to the CQdfLayoutPacket
 * template, which lets the base reach that class's kFields, and inherits the base constructors, so
 * a class here holds nothing but its table. Row order is part of the format: a field lies after
 * the bytes of the rows before it, so inserting, removing or retyping a row moves the later ones.
 * Names must stay unique within a table and fit 30 characters, and descriptions must fit 64 bytes.
 */
#pragma once

#include "qdf/qdf_layout_packet.h"

// Packet classes of the USBL family.
namespace Storage_Qdf_Usbl
{

// Navigation of the USBL antenna.
class CQdfUsblNavigationPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfUsblNavigationPacketV1, 80, 1>
{
  public:
    // Latitude and longitude are doubles because a float near 180 degrees has steps of about
    // 0.000015 degree, or 1.7 m on the equator. Their deviations are in meters, not degrees, so
    // the two need converting before they are combined. Several rows share a nature, such as
    // heading, roll and pitch, so a field must be identified by its name and not by its nature.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
        {"altitude", typeFloat, 1, natureAltitude, "Altitude, meter positive upward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"altitudeSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on altitude, meter"},
        {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
        {"heave", typeFloat, 1, natureDistance, "Heave, meter"},
        {"headingSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on heading, degree"},
        {"rollSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on roll, degree"},
        {"pitchSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on pitch, degree"},
        {"heaveSd", typeFloat, 1, natureDistanceSd, "Standard deviation on heave, meter"},
        {"speedNorth", typeFloat, 1, natureLinearSpeed, "Speed in the north direction, meter/second"},
        {"speedEast", typeFloat, 1, natureLinearSpeed, "Speed in the east direction, meter/second"},
        {"speedUp", typeFloat, 1, natureLinearSpeed, "Speed in the up direction, meter/second"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Acoustic detection on the four hydrophones.
class CQdfUsblDetectionPacketV1 : public Storage_Qdf::CQdfLayoutPacket<CQdfUsblDetectionPacketV1, 81, 1>
{
  public:
    // The hydrophone values are grouped by quantity, not by hydrophone. Counting rows from 0,
    // hydrophone n has its time at row 2 + n, its phase at 6 + n and its signal to noise ratio at
    // 10 + n, so H2 uses rows 4, 8 and 12. One validity byte covers all four hydrophones. This
    // table has its own date row in place of kDateOfValidity.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        {"date", typeDate, 1, natureUnknown, "Date of the acoustic detection, count of 100ns ticks"},
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"interrogationDate", typeDate, 1, natureUnknown,
         "Date of the beacon interrogation, count of 100ns ticks"},
        {"timeH1", typeFloat, 1, natureTravelTime, "Travel time detected on H1 hydrophone, second"},
        {"timeH2", typeFloat, 1, natureTravelTime, "Travel time detected on H2 hydrophone, second"},
        {"timeH3", typeFloat, 1, natureTravelTime, "Travel time detected on H3 hydrophone, second"},
        {"timeH4", typeFloat, 1, natureTravelTime, "Travel time detected on H4 hydrophone, second"},
        {"phaseH1", typeFloat, 1, naturePhase, "Phase detected on the H1 hydrophone, radian"},
        {"phaseH2", typeFloat, 1, naturePhase, "Phase detected on the H2 hydrophone, radian"},
        {"phaseH3", typeFloat, 1, naturePhase, "Phase detected on the H3 hydrophone, radian"},
        {"phaseH4", typeFloat, 1, naturePhase, "Phase detected on the H4 hydrophone, radian"},
        {"snrH1", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ration on the H1 hydrophone, dB"},
        {"snrH2", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ration on the H2 hydrophone, dB"},
        {"snrH3", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ration on the H3 hydrophone, dB"},
        {"snrH4", typeFloat, 1, natureSignalToNoiseRatio, "Signal to noise ration on the H4 hydrophone, dB"},
        {"validity", typeByte, 1, natureEnum, "Validity of the detection for each hydrophone"},
        {"depth", typeFloat, 1, natureImmersion, "Beacon depth (can be void), meter"},
        {"depthSource", typeByte, 1, natureEnum, "Source used for the depth value"},
        {"soundVelocity", typeFloat, 1, natureSoundVelocity,
         "Sound velocity mesured at the antenna, meter/second"},
        {"soundVelocitySource", typeByte, 1, natureEnum, "Source of the sound velocity"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

// Position of a beacon.
class CQdfUsblBeaconPositionPacketV1
    : public Storage_Qdf::CQdfLayoutPacket<CQdfUsblBeaconPositionPacketV1, 82, 1>
{
  public:
    // Depth grows downward, unlike the altitude of the antenna: a beacon 25 m down holds 25, not
    // -25. The three deviations and three cross terms make up a symmetric 3 by 3 covariance
    // matrix; the diagonal needs the deviations squared, so 2 m gives 4, while the cross terms are
    // already in square meters. Turning depth into altitude also flips the sign of both depth
    // cross terms. The \xB2 escape is a single byte, the Latin-1 superscript two, and must stay
    // last in its literal, since a hex digit after it would be read as part of the escape.
    static constexpr Storage_Qdf::_S_qdfFieldLayout kFields[] = {
        kDateOfValidity,
        {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
        {"latitude", typeDouble, 1, natureLatitude, "Latitude of the beacon, decimal degree"},
        {"longitude", typeDouble, 1, natureLongitude, "Longitude of the beacon, decimal degree"},
        {"depth", typeFloat, 1, natureImmersion, "Depth of the beacon, meter positive downward"},
        {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
        {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
        {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
        {"northingEastingCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between latitude and longitude, meter\xB2"},
        {"northingDepthCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between latitude and depth, meter\xB2"},
        {"eastingDepthCv", typeFloat, 1, naturePositionCv,
         "Crossvariance between longitude and depth, meter\xB2"},
    };

    using CQdfLayoutPacket::CQdfLayoutPacket;
};

} // namespace Storage_Qdf_Usbl
