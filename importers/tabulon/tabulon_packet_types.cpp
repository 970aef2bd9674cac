/*
 * Lists the packet types the importer knows by name and version, each with the function that
 * builds its definition in an output file. Some definitions are spelled out here as field tables
 * and go through F_build; the others come from packet classes through F_standard. Both kinds end
 * as rows of one static table. F_findTabulonPacketType gives an index into that table, and
 * F_getTabulonPacketTypes gives the table to use it on. CTabulonField::F_bind finds fields by the
 * names written here, so renaming one breaks the definition files that use it.
 */
#include "importers/tabulon/tabulon_packet_types.h"

#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_layout_packet.h"
#include "qdf/qdf_nmea_packets.h"
#include "qdf/qdf_usbl_packets.h"
#include "qdf/qdf_vorna_packets.h"

#include <iterator>

namespace Application_Tabulon
{
namespace
{

using Storage_Qdf::_S_qdfFieldLayout;
using enum Storage_Qdf::CQdfFieldDef::E_type;
using enum Storage_Qdf::E_qdfNature;

// Rows shared by many of the definitions that only this importer writes.
constexpr _S_qdfFieldLayout c_date{"date", typeDate, 1, natureUnknown,
                                   "Date of validity, count of 100ns ticks"};
// Seconds as a float, so F_write accepts only a value of kind E_float here; a tick count or a
// double is refused.
constexpr _S_qdfFieldLayout c_latency{"latency", typeFloat, 1, natureTimeLength,
                                      "Processing latency (in real-time), second"};
// The single flag. c_gpsV2 and c_usblV1 have the two rows below in its place, so a definition that
// names "rejection" for them fails to bind with message 13.
constexpr _S_qdfFieldLayout c_rejection{"rejection", typeByte, 1, natureEnum,
                                        "Instruction given by the user during the survey"};
constexpr _S_qdfFieldLayout c_horizontalRejection{"horizontalRejection", typeByte, 1, natureEnum,
                                                  "Instruction given by the user during the survey"};
constexpr _S_qdfFieldLayout c_verticalRejection{"verticalRejection", typeByte, 1, natureEnum,
                                                "Instruction given by the user during the survey"};
// A text field: F_write cuts a longer text to 12 bytes and fills a shorter one with zeros. It
// needs a variable, as CTabulonFieldConstant reads a char field only when its count is 1.
constexpr _S_qdfFieldLayout c_userLabel{"userLabel", typeChar, 12, natureUnknown,
                                        "Associated sensor (for synchronized output)"};
// Takes a value of kind E_dword; a word or an int is refused even when the number would fit.
constexpr _S_qdfFieldLayout c_userData{"userData", typeDword, 1, natureUnknown,
                                       "Associated sensor data (for synchronized output)"};

// Packet id 90, version 1. Latitude and longitude are doubles because a float is too coarse for
// degrees: between 128 and 180 its steps are 2^-16 degree, about 1.7 m along the equator. Like the
// other tables here it starts with the date; message 11 is there for a channel whose first field
// is not one. "\xB2" is the superscript two as one Latin-1 byte, and a hex digit typed straight
// after it would become part of the escape.
constexpr _S_qdfFieldLayout c_vornaNavigationV1[] = {
    c_date,
    c_userLabel,
    c_userData,
    {"latitude", typeDouble, 1, natureLatitude, "Latitude, decimal degree"},
    {"longitude", typeDouble, 1, natureLongitude, "Longitude, decimal degree"},
    {"altitude", typeFloat, 1, natureAltitude, "Altitude, meter positive upward"},
    {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
    {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
    {"altitudeSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on altitude, meter"},
    {"northingEastingCv", typeFloat, 1, naturePositionCv,
     "Crossvariance between latitude and longitude, meter\xB2"},
    {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},
    {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},
    {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},
    {"headingSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on heading, degree"},
    {"rollSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on roll, degree"},
    {"pitchSd", typeFloat, 1, natureAttitudeSd, "Standard deviation on pitch, degree"},
    {"speedNorth", typeFloat, 1, natureLinearSpeed, "Speed in the north direction, meter/second"},
    {"speedEast", typeFloat, 1, natureLinearSpeed, "Speed in the east direction, meter/second"},
    {"speedVertical", typeFloat, 1, natureLinearSpeed, "Speed in the vertical direction, meter/second"},
    {"speedNorthSd", typeFloat, 1, natureLinearSpeedSd,
     "Standard dev. on speed in the north direction, meter/second"},
    {"speedEastSd", typeFloat, 1, natureLinearSpeedSd,
     "Standard dev. on speed in the east direction, meter/second"},
    {"speedVerticalSd", typeFloat, 1, natureLinearSpeedSd,
     "Standard dev. on speed in the vertical direction, meter/second"},
};

// A macro, since one array cannot be spread into the initialiser of another. The last row has no
// comma after it, so that a table can close the list or go on with rows of its own. The date and
// rejection rows are written out because their descriptions differ from c_date and c_rejection.
// The year needs a word, as a byte ends at 255; the seconds are a float and can carry a fraction.
#define TABULON_UTC_FIELDS                                                                                   \
    {"date", typeDate, 1, natureUnknown, "Date of information, count of 100ns ticks"}, c_latency,            \
        {"rejection", typeByte, 1, natureEnum, "Rejection instruction defined by the user"},                 \
        {"utcYear", typeWord, 1, natureUnknown, "UTC year"},                                                 \
        {"utcMonth", typeByte, 1, natureUnknown, "UTC month"},                                               \
        {"utcDay", typeByte, 1, natureUnknown, "UTC day"},                                                   \
        {"utcHour", typeByte, 1, natureUnknown, "UTC hour"},                                                 \
        {"utcMinute", typeByte, 1, natureUnknown, "UTC minute"},                                             \
    {                                                                                                        \
        "utcSecond", typeFloat, 1, natureUnknown, "UTC second"                                               \
    }

// Packet id 7. A change to the macro alters versions 1 and 2 together.
constexpr _S_qdfFieldLayout c_utcV1[] = {TABULON_UTC_FIELDS};
// Version 2 is the nine rows of version 1 and the drift, a double. Version 3 does not use this
// macro but comes from CQdfUtcPacketV3.
constexpr _S_qdfFieldLayout c_utcV2[] = {
    TABULON_UTC_FIELDS,
    {"realtimeDrift", typeDouble, 1, natureTimeDrift,
     "Observed drift of the INS clock regarding UTC time, second"},
};
#undef TABULON_UTC_FIELDS

// Packet id 22, version 1. The unit is Pa, so a standard atmosphere is 101325; a figure in hPa has
// to be multiplied by 100 before it reaches this field.
constexpr _S_qdfFieldLayout c_atmosphericPressureV1[] = {
    c_date,
    {"pressure", typeFloat, 1, naturePressure, "Pressure, Pa"},
};

// Packet id 0, version 2. The six measurements are raw integers in the steps named in their
// descriptions: fog1 = 1500 is 1.5'' and acc1 = 25 is 0.0000025 m/s. They need values of kind
// E_int, so a measurement held as a double is refused. The frame counter restarts after 6000
// frames and so runs from 0 to 5999, well within a word.
constexpr _S_qdfFieldLayout c_imuV2[] = {
    c_date,
    {"frameCounter", typeWord, 1, natureUnknown, "Frame counter, reset to 0 each 6000 frames"},
    {"systemType", typeByte, 1, natureUnknown, "Type of the equipment"},
    {"dataType", typeByte, 1, natureUnknown, "Define the frame used to express FOG & accelerometer data"},
    {"fog1", typeInt, 1, natureRawFogMeasurement, "FOG #1 measurement (rotation by step of 10-3 '')"},
    {"fog2", typeInt, 1, natureRawFogMeasurement, "FOG #2 measurement (rotation by step of 10-3 '')"},
    {"fog3", typeInt, 1, natureRawFogMeasurement, "FOG #3 measurement (rotation by step of 10-3 '')"},
    {"acc1", typeInt, 1, natureRawAccMeasurement, "Accelerometer #1 measurement (speed by step of 10-7 m/s)"},
    {"acc2", typeInt, 1, natureRawAccMeasurement, "Accelerometer #2 measurement (speed by step of 10-7 m/s)"},
    {"acc3", typeInt, 1, natureRawAccMeasurement, "Accelerometer #3 measurement (speed by step of 10-7 m/s)"},
    {"sensorStatus", typeDword, 1, natureUnknown, "Sensor status, not nul if an error is detected."},
};

// Packet id 1, version 1. Here "altitude" is the distance to the seabed, while in c_gpsV2 it is
// the height above mean sea level; the shared name does not mean a shared reference.
constexpr _S_qdfFieldLayout c_dvlV1[] = {
    c_date,
    c_latency,
    c_rejection,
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

// Packet id 3, version 2. The altitude refers to the geoid, and the separation from the ellipsoid
// is a field of its own. Latitude and longitude are in degrees, but their deviations are in meters
// and the covariance in square meters: with deviations of 2 m and 3 m it lies between -6 and 6.
constexpr _S_qdfFieldLayout c_gpsV2[] = {
    c_date,
    c_latency,
    c_horizontalRejection,
    c_verticalRejection,
    {"gpsMode", typeByte, 1, natureEnum, "GPS Quality indicator"},
    {"latitude", typeDouble, 1, natureLatitude, "Latitude of antenna, decimal degree"},
    {"longitude", typeDouble, 1, natureLongitude, "Longitude of antenna, decimal degree"},
    {"altitude", typeFloat, 1, natureAltitude, "Altitude relative to the mean-sea-level (geoid), meter"},
    {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
    {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
    {"altitudeSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on altitude, meter"},
    {"northingEastingCv", typeFloat, 1, naturePositionCv,
     "Crossvariance between latitude and longitude, meter\xB2"},
    {"geoidalSep", typeFloat, 1, natureAltitude, "The difference between the ellipsoid and the geoid, meter"},
};

// Packet id 4, for versions 1 and 2 alike: the two differ in the version number only, so a row
// added here changes both.
constexpr _S_qdfFieldLayout c_depthV1[] = {
    c_date,
    c_latency,
    c_rejection,
    {"depth", typeFloat, 1, natureImmersion, "Depth, meter"},
    {"depthSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on depth, meter"},
};

// Packet id 5, version 1. The covariance comes before altitudeSd here and after it in c_gpsV2.
// Definition files do not depend on this order, as F_bind goes by the name.
constexpr _S_qdfFieldLayout c_usblV1[] = {
    c_date,
    c_latency,
    c_horizontalRejection,
    c_verticalRejection,
    {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
    {"mode", typeByte, 1, natureEnum, "USBL mode"},
    {"latitude", typeDouble, 1, natureLatitude, "Latitude of beacon, decimal degree"},
    {"longitude", typeDouble, 1, natureLongitude, "Longitude of beacon, decimal degree"},
    {"altitude", typeFloat, 1, natureAltitude, "Altitude of beacon, meter positive upward"},
    {"northingSd", typeFloat, 1, naturePositionSd, "Standard deviation on latitude, meter"},
    {"eastingSd", typeFloat, 1, naturePositionSd, "Standard deviation on longitude, meter"},
    {"northingEastingCv", typeFloat, 1, naturePositionCv,
     "Crossvariance between latitude and longitude, meter\xB2"},
    {"altitudeSd", typeFloat, 1, natureAltitudeSd, "Standard deviation on altitude, meter"},
};

// Packet id 6, version 1. One packet is about one beacon, and the single rejection flag covers its
// position and its range together.
constexpr _S_qdfFieldLayout c_lblV1[] = {
    c_date,
    c_latency,
    c_rejection,
    {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
    {"latitude", typeDouble, 1, natureLatitude, "Latitude of beacon, decimal degree"},
    {"longitude", typeDouble, 1, natureLongitude, "Longitude of beacon, decimal degree"},
    {"altitude", typeFloat, 1, natureAltitude, "Altitude of beacon, meter positive upward"},
    {"range", typeFloat, 1, natureDistance, "Range to the beacon, meter"},
    {"rangeSd", typeFloat, 1, natureDistanceSd, "Standard deviation on range, meter"},
};

// Packet id 2, version 1. It has one speed value, where c_dvlV1 has three components.
constexpr _S_qdfFieldLayout c_emLogV1[] = {
    c_date,
    c_latency,
    c_rejection,
    {"speed", typeFloat, 1, natureLinearSpeed, "Speed, meters/second"},
    {"speedSd", typeFloat, 1, natureLinearSpeedSd, "Standard deviation on speed, meters/second"},
};

// Packet id 8, for versions 2 and 3 alike. The measure is a double with no unit in its
// description, and F_write refuses a float for it.
constexpr _S_qdfFieldLayout c_dmiV2[] = {
    c_date,
    c_latency,
    c_rejection,
    {"measure", typeDouble, 1, natureUnknown, "Value measured by the sensor"},
    {"measureSd", typeDouble, 1, natureUnknown, "Standard deviation on the measure"},
};

// Packet id 9, version 2. The counter is a dword, so it ends at 4294967295.
constexpr _S_qdfFieldLayout c_synchroV2[] = {
    c_date,
    c_latency,
    c_rejection,
    {"counter", typeDword, 1, natureUnknown, "Counter associated with the external event"},
};

// A macro for the same reason as the UTC rows, and again without a comma at the end. There is no
// latency or rejection row. The third speed is "speedUp" here but "speedVertical" in
// c_vornaNavigationV1; a definition has to use the name of its own packet, or F_bind reports
// message 13.
#define TABULON_INS_NAV_FIELDS                                                                               \
    c_date, {"algoStatus1", typeDword, 1, natureEnum, "Status #1 of the algorithm"},                         \
        {"algoStatus2", typeDword, 1, natureEnum, "Status #2 of the algorithm"},                             \
        {"algoStatus3", typeDword, 1, natureEnum, "Status #3 of the algorithm"},                             \
        {"latitude", typeDouble, 1, natureLatitude, "Latitude (primary lever arm), decimal degree"},         \
        {"longitude", typeDouble, 1, natureLongitude, "Longitude (primary lever arm), decimal degree"},      \
        {"altitude", typeFloat, 1, natureAltitude, "Altitude (primary lever arm), meter"},                   \
        {"heading", typeFloat, 1, natureAttitude, "Heading, degree"},                                        \
        {"roll", typeFloat, 1, natureAttitude, "Roll, degree"},                                              \
        {"pitch", typeFloat, 1, natureAttitude, "Pitch, degree"},                                            \
        {"speedNorth", typeFloat, 1, natureLinearSpeed, "Speed in the north direction, meters/second"},      \
        {"speedEast", typeFloat, 1, natureLinearSpeed, "Speed in the east direction, meters/second"},        \
    {                                                                                                        \
        "speedUp", typeFloat, 1, natureLinearSpeed, "Speed in the up direction, meters/second"               \
    }

// Packet id 10, version 2: the 13 rows of the macro alone.
constexpr _S_qdfFieldLayout c_insNavV2[] = {TABULON_INS_NAV_FIELDS};
// Version 3 adds its three rows at the end, 16 in all, so the rows of version 2 keep their places.
constexpr _S_qdfFieldLayout c_insNavV3[] = {
    TABULON_INS_NAV_FIELDS,
    {"heave", typeFloat, 1, natureDistance, "Heave (real-time), meter"},
    {"surge", typeFloat, 1, natureDistance, "Surge, meter"},
    {"sway", typeFloat, 1, natureDistance, "Sway, meter"},
};
#undef TABULON_INS_NAV_FIELDS

// Packet id 140, version 1. The five separations are independent fields and nothing in the table
// ties them together. For example, 3 m north and 4 m east belong to 5 m horizontally, and with 12
// m vertically to 13 m in three dimensions, but each figure is a value to be supplied.
constexpr _S_qdfFieldLayout c_toolsNavDiffV1[] = {
    c_date,
    {"northingSep", typeFloat, 1, natureDistance,
     "Distance between two fixes projected on the northing axis, meter"},
    {"eastingSep", typeFloat, 1, natureDistance,
     "Distance between two fixes projected on the easting axis, meter"},
    {"horizontalSep", typeFloat, 1, natureDistance,
     "Distance between two fixes projected on the horizontal plan, m."},
    {"verticalSep", typeFloat, 1, natureDistance,
     "Distance between two fixes projected on the vertical axis, meter"},
    {"3dSep", typeFloat, 1, natureDistance, "Distance between two fixes in three dimensions, meter"},
};

// Packet id 83, version 1. The two states differ in width, a word and a dword, and F_write does
// not widen one to the other.
constexpr _S_qdfFieldLayout c_usblProcessingStatusV1[] = {
    c_date,
    {"beaconId", typeWord, 1, natureUnknown, "Beacon identifier"},
    {"processingStatus", typeWord, 1, natureEnum, "Status of the processing"},
    {"positionStatus", typeDword, 1, natureEnum, "Status of the position (if processed)"},
};

#define TABULON_HYDROPHONE(n)                                                                                \
    {"timeH" #n, typeFloat, 1, natureTravelTime, "Travel time detected on H" #n " hydrophone, second"},      \
        {"phaseH" #n, typeFloat, 1, naturePhase, "Phase detected on the H" #n " hydrophone, radian"},        \
        {"snrH" #n, typeFloat, 1, natureSignalToNoiseRatio,                                                  \
         "Signal to noise ratio on the H" #n " hydrophone, dB"},                                             \
    {                                                                                                        \
        "mcpH" #n, typeFloat, 1, natureUnknown,                                                              \
            "Maximum of the correlation peak on the H" #n " hydrophone, dB"                                  \
    }

#undef TABULON_HYDROPHONE

// The builder of a definition given by one of the tables above.
template <std::uint16_t kId, std::uint32_t kVersion, const auto& kFields>
Storage_Qdf::CQdfPacketDef* F_build(Storage_Qdf::CQdfFile& file)
{
    // Id, version and table are template arguments, so each combination is a function of its own
    // that takes only the file and can stand as a plain pointer in s_packetTypes. The reference
    // parameter keeps the array type and with it the number of rows.
    return Storage_Qdf::F_addLayoutPacketDef(file, kId, kVersion, kFields);
}

// The entry for a packet class. The version is read from the class and not typed again here; the
// class needs kVersion and a static F_createPacketDef that fits the same pointer as the F_build
// functions.
template <class TPacket> constexpr _S_tabulonPacketType F_standard(const char* name)
{
    return {name, TPacket::kVersion, &TPacket::F_createPacketDef};
}

namespace Ins = Storage_Qdf_Ins;
namespace Common = Storage_Qdf_Common;
namespace Haldor = Storage_Qdf_Haldor;
namespace Usbl = Storage_Qdf_Usbl;

// A name has one row for each version supported. In the rows with F_build the version stands
// twice, as the value that is searched for and as the one given to the definition, and the two
// must agree. The short names repeat rows of the long list with the same builders: "Utc" 2 and
// "CommonUtc" 2 both build id 7, version 2. Some types, such as InsNav, have no short name.
// Inserting a row shifts the indexes of the rows after it.
constexpr _S_tabulonPacketType s_packetTypes[] = {
    {"VornaNavigation", 1, &F_build<90, 1, c_vornaNavigationV1>},
    F_standard<Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1>("VornaSpeed"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaHeavePacketV1>("VornaHeave"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1>("VornaRDAlgoStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1>("VornaUserAlgoStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaRDSensorStatusPacketV1>("VornaRDSensorStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserSensorStatusPacketV1>("VornaUserSensorStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserSensorMergeStatusPacketV1>("VornaUserSensorMergeStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaRDSensor3dPosStatusPacketV1>("VornaRDSensor3dPosStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserSensor3dPosStatusPacketV1>("VornaUserSensor3dPosStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserSensor3dPosMergeStatusPacketV1>(
        "VornaUserSensor3dPosMergeStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaRDSensor3dSpdStatusPacketV1>("VornaRDSensor3dSpdStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserSensor3dSpdStatusPacketV1>("VornaUserSensor3dSpdStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserSensor3dSpdMergeStatusPacketV1>(
        "VornaUserSensor3dSpdMergeStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaRDZuptStatusPacketV1>("VornaRDZuptStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserZuptStatusPacketV1>("VornaUserZuptStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaUserZuptMergeStatusPacketV1>("VornaUserZuptMergeStatus"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaSigilOutputPacketV1>("VornaSigilOutput"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaSigilCovOutputPacketV1>("VornaSigilCovOutput"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1>("VornaSpeedSensorCalibration"),
    F_standard<Storage_Qdf_Vorna::CQdfVornaFogAccErrorEstimatesPacketV1>("VornaFogAccErrorEstimates"),
    {"CommonUtc", 1, &F_build<7, 1, c_utcV1>},
    {"CommonUtc", 2, &F_build<7, 2, c_utcV2>},
    F_standard<Common::CQdfUtcPacketV3>("CommonUtc"),
    {"CommonAtmosphericPressure", 1, &F_build<22, 1, c_atmosphericPressureV1>},
    F_standard<Common::CQdfTidePacketV1>("CommonTide"),
    F_standard<Common::CQdfSoundVelocityPacketV1>("CommonSoundVelocity"),
    {"InsImu", 2, &F_build<0, 2, c_imuV2>},
    F_standard<Ins::CQdfImuPacketV3>("InsImu"),
    {"InsDvl", 1, &F_build<1, 1, c_dvlV1>},
    F_standard<Ins::CQdfDvlPacketV2>("InsDvl"),
    {"InsGps", 2, &F_build<3, 2, c_gpsV2>},
    F_standard<Ins::CQdfGpsPacketV3>("InsGps"),
    {"InsDepth", 1, &F_build<4, 1, c_depthV1>},
    {"InsDepth", 2, &F_build<4, 2, c_depthV1>},
    F_standard<Ins::CQdfDepthPacketV3>("InsDepth"),
    {"InsUsbl", 1, &F_build<5, 1, c_usblV1>},
    F_standard<Ins::CQdfUsblPacketV2>("InsUsbl"),
    {"InsLbl", 1, &F_build<6, 1, c_lblV1>},
    F_standard<Ins::CQdfLblPacketV2>("InsLbl"),
    {"InsEMLog", 1, &F_build<2, 1, c_emLogV1>},
    F_standard<Ins::CQdfEMLogPacketV2>("InsEMLog"),
    {"InsDmi", 2, &F_build<8, 2, c_dmiV2>},
    {"InsDmi", 3, &F_build<8, 3, c_dmiV2>},
    F_standard<Ins::CQdfDmiPacketV4>("InsDmi"),
    {"InsSynchro", 2, &F_build<9, 2, c_synchroV2>},
    F_standard<Ins::CQdfSynchroPacketV3>("InsSynchro"),
    {"InsNav", 2, &F_build<10, 2, c_insNavV2>},
    {"InsNav", 3, &F_build<10, 3, c_insNavV3>},
    F_standard<Ins::CQdfTemperaturePacketV1>("InsTemperature"),
    F_standard<Ins::CQdfPlatformOrientationPacketV1>("InsPlatformOrientation"),
    F_standard<Ins::CQdfSystemTimePacketV1>("InsSystemTime"),
    F_standard<Ins::CQdfEarthGravitationalModelPacketV1>("InsEarthGravitationalModel"),
    F_standard<Ins::CQdfHexapodPacketV1>("InsHexapod"),
    F_standard<Ins::CQdfManualSpeedPacketV1>("InsManualSpeed"),
    F_standard<Ins::CQdfVtgPacketV1>("InsVtg"),
    F_standard<Ins::CQdfKalmanStatePacketV1>("InsKalmanState"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaPKSELPacketV1>("NmeaPKSEL"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaGPRMCPacketV1>("NmeaGPRMC"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaPKEON_ECHO_ATTPacketV1>("NmeaPKEON_ECHO_ATT"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaPKEON_ECHO_POSPacketV1>("NmeaPKEON_ECHO_POS"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaPKEON_ECHO_SPDPacketV1>("NmeaPKEON_ECHO_SPD"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaPKEON_PPC_DETECPacketV1>("NmeaPKEON_PPC_DETEC"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaPTSAGPacketV1>("NmeaPTSAG"),
    F_standard<Storage_Qdf_Nmea::CQdfNmeaPKEON_DBG_PTLBLPacketV1>("NmeaPKEON_DBG_PTLBL"),
    F_standard<Haldor::CQdfHaldorStartOfRecurrencePacketV1>("HaldorStartOfRecurrence"),
    F_standard<Haldor::CQdfHaldorSlamHaldorPositionPacketV1>("HaldorSlamHaldorPosition"),
    F_standard<Haldor::CQdfHaldorSlamBeaconPositionPacketV1>("HaldorSlamBeaconPosition"),
    F_standard<Haldor::CQdfHaldorTravelTimePacketV1>("HaldorTravelTime"),
    F_standard<Haldor::CQdfHaldorRangePacketV1>("HaldorRange"),
    F_standard<Haldor::CQdfHaldorDistancePacketV1>("HaldorDistance"),
    F_standard<Haldor::CQdfHaldorExternalPositionPacketV1>("HaldorExternalPosition"),
    F_standard<Haldor::CQdfHaldorExternalDepthPacketV1>("HaldorExternalDepth"),
    F_standard<Haldor::CQdfHaldorExternalSpeedPacketV1>("HaldorExternalSpeed"),
    {"ToolsNavDiff", 1, &F_build<140, 1, c_toolsNavDiffV1>},
    F_standard<Usbl::CQdfUsblNavigationPacketV1>("UsblNavigation"),
    F_standard<Usbl::CQdfUsblDetectionPacketV1>("UsblDetection"),
    F_standard<Usbl::CQdfUsblBeaconPositionPacketV1>("UsblBeaconPosition"),
    {"UsblProcessingStatus", 1, &F_build<83, 1, c_usblProcessingStatusV1>},
    // The short names.
    {"Utc", 1, &F_build<7, 1, c_utcV1>},
    {"Utc", 2, &F_build<7, 2, c_utcV2>},
    F_standard<Common::CQdfUtcPacketV3>("Utc"),
    {"Imu", 2, &F_build<0, 2, c_imuV2>},
    F_standard<Ins::CQdfImuPacketV3>("Imu"),
    {"Dvl", 1, &F_build<1, 1, c_dvlV1>},
    F_standard<Ins::CQdfDvlPacketV2>("Dvl"),
    {"Gps", 2, &F_build<3, 2, c_gpsV2>},
    F_standard<Ins::CQdfGpsPacketV3>("Gps"),
    {"Depth", 1, &F_build<4, 1, c_depthV1>},
    {"Depth", 2, &F_build<4, 2, c_depthV1>},
    F_standard<Ins::CQdfDepthPacketV3>("Depth"),
    {"Usbl", 1, &F_build<5, 1, c_usblV1>},
    F_standard<Ins::CQdfUsblPacketV2>("Usbl"),
    {"Lbl", 1, &F_build<6, 1, c_lblV1>},
    F_standard<Ins::CQdfLblPacketV2>("Lbl"),
    {"EMLog", 1, &F_build<2, 1, c_emLogV1>},
    F_standard<Ins::CQdfEMLogPacketV2>("EMLog"),
    {"Dmi", 2, &F_build<8, 2, c_dmiV2>},
    {"Dmi", 3, &F_build<8, 3, c_dmiV2>},
    F_standard<Ins::CQdfDmiPacketV4>("Dmi"),
    {"Synchro", 2, &F_build<9, 2, c_synchroV2>},
    F_standard<Ins::CQdfSynchroPacketV3>("Synchro"),
    F_standard<Ins::CQdfTemperaturePacketV1>("Temperature"),
    F_standard<Ins::CQdfPlatformOrientationPacketV1>("PlatformOrientation"),
};

// Only the total is checked, so a new row means changing the number and the counts in the text by
// hand.
static_assert(std::size(s_packetTypes) == 104, "79 long-named entries and 25 short-named ones");

} // namespace

// The view is of a static table, so it stays valid for the whole run. Its positions are the
// indexes that F_findTabulonPacketType gives.
std::span<const _S_tabulonPacketType> F_getTabulonPacketTypes()
{
    return s_packetTypes;
}

// Stops at the first row where both name and version are equal. Case counts in the name, and there
// is no fallback to a near version: "CommonUtc" 2 gives 22 and "Utc" 2 gives 80, while "InsImu" 1
// is not found although version 2 is listed. Two different indexes can therefore stand for the
// same packet definition.
bool F_findTabulonPacketType(const std::string& name, std::uint32_t version, std::size_t& index)
{
    for (std::size_t n = 0; n < std::size(s_packetTypes); ++n)
    {
        if (name == s_packetTypes[n].m_name && version == s_packetTypes[n].m_version)
        {
            index = n;
            return true;
        }
    }
    // The index is left as it was, so a caller may use it only after true.
    return false;
}

} // namespace Application_Tabulon
