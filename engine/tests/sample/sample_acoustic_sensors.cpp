#include "engine/tests/sample/sample_acoustic_sensors.h"

#include "engine/tests/sample/sample_gnss_files.h"
#include "vorna/tests/simulator/trajectory_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Engine_Sample
{

namespace
{

constexpr double c_degree = std::numbers::pi / 180.0;
constexpr double c_soundSpeed = 1500.0; // m/s

// The installations (m; forward, left, up from the IMU): the USBL transponder and the LBL
// transducer under the hull.
constexpr double c_usblLeverArm[3] = {1.4, -0.6, -2.2};
constexpr double c_lblLeverArm[3] = {-1.2, 0.5, -1.8};
// The other beacon of the USBL channel, north of the vehicle's transponder (m).
constexpr double c_otherBeaconNorth = 100.0;

// The seabed transponders around the figure of eight: north and east of the start (m), depth (m).
struct _S_seabedTransponder
{
    std::uint16_t id;
    double north, east, depth;
};
constexpr _S_seabedTransponder c_seabed[] = {
    {1, 450.0, -350.0, 96.0}, {2, 450.0, 350.0, 104.0}, {3, -450.0, 350.0, 99.0}, {4, -450.0, -350.0, 101.0}};

constexpr std::int64_t F_ticks(double t)
{
    return static_cast<std::int64_t>(
        t * static_cast<double>(Engine_Test::CQdfFixtureWriter::c_ticksPerSecond) + 0.5);
}

// A point offset north and east of another (radians, m).
void P_offset(double& latitude, double& longitude, double height, double north, double east)
{
    latitude += north / (vorna_sim::meridianRadius(latitude) + height);
    longitude += east / ((vorna_sim::primeVerticalRadius(latitude) + height) * std::cos(latitude));
}

std::string F_leverArmElement(const double (&leverArm)[3])
{
    char text[96];
    std::snprintf(text, sizeof text, "    <leverArm xv1=\"%g\" xv2=\"%g\" xv3=\"%g\"/>\n", leverArm[0],
                  leverArm[1], leverArm[2]);
    return text;
}

} // namespace

CAcousticSensors::CAcousticSensors(const _S_missionSettings& settings, Engine_Test::CQdfFixtureWriter& writer)
    : m_settings(settings), m_writer(writer), m_random(settings.seed + 83)
{
    // The channels as the decoder names them: the USBL system's file and the INS's LBL.
    if (settings.usbl)
    {
        m_usblChannel =
            writer.F_addChannel<Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1>("BEACON_POSITION");
        m_declared = m_usblChannel != 0;
    }
    if (settings.lbl)
    {
        m_lblChannel = writer.F_addChannel<Storage_Qdf_Ins::CQdfLblPacketV2>("LBL");
        m_declared = m_declared && m_lblChannel != 0;
    }
}

bool CAcousticSensors::F_writeUntil(double t)
{
    const double end = F_missionSeconds(m_settings);
    for (; m_usblChannel != 0 && m_nextUsbl <= t && m_nextUsbl <= end; m_nextUsbl += 1.0)
    {
        const bool vehicle = std::fmod(m_nextUsbl, 2.0) == 0.0;
        if (!F_writeUsblFix(m_nextUsbl, vehicle))
            return false;
    }
    for (; m_lblChannel != 0 && m_nextLbl <= t && m_nextLbl <= end; m_nextLbl += 3.0)
        P_interrogate(m_nextLbl);
    while (!m_replies.empty() && m_replies.front().date <= t)
    {
        if (m_replies.front().date <= end && !F_writeLblRange(m_replies.front()))
            return false;
        m_replies.pop_front();
    }
    return true;
}

bool CAcousticSensors::F_writeUsblFix(double t, bool vehicle)
{
    double latitude = 0.0, longitude = 0.0, height = 0.0;
    F_bodyPointAt(m_settings, t, c_usblLeverArm, latitude, longitude, height);
    const double north = c_usblHorizontalSd * m_normal(m_random) + (vehicle ? 0.0 : c_otherBeaconNorth);
    const double east = c_usblHorizontalSd * m_normal(m_random);
    const double depth = -height + c_usblDepthSd * m_normal(m_random);
    P_offset(latitude, longitude, height, north, east);
    // The other beacon's noise is drawn all the same, so that the vehicle's fixes stay the same.
    if (!vehicle && !m_settings.usblOtherBeacon)
        return true;
    return m_writer.F_writePacket<Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1>(
        m_usblChannel,
        [&](Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1& packet)
        {
            packet.F_setDate(Tools_DateTime::CDateTimeSpan(F_ticks(t)));
            packet.F_set<"beaconId">(vehicle ? c_usblTransponder : c_usblOtherBeacon);
            packet.F_set<"latitude">(latitude / c_degree);
            packet.F_set<"longitude">(longitude / c_degree);
            packet.F_set<"depth">(static_cast<float>(depth));
            packet.F_set<"northingSd">(static_cast<float>(c_usblHorizontalSd));
            packet.F_set<"eastingSd">(static_cast<float>(c_usblHorizontalSd));
            packet.F_set<"depthSd">(static_cast<float>(c_usblDepthSd));
        });
}

// One interrogation at t: every transponder's range to the transducer where it is when the reply
// arrives, kept until the file reaches that reply's date.
void CAcousticSensors::P_interrogate(double t)
{
    const _S_truth start = F_truthAt(m_settings, 0.0);
    for (const _S_seabedTransponder& transponder : c_seabed)
    {
        double latitude = start.latitude * c_degree;
        double longitude = start.longitude * c_degree;
        P_offset(latitude, longitude, -transponder.depth, transponder.north, transponder.east);
        const _S_ecef beacon = F_ecef(latitude, longitude, -transponder.depth);
        // Two passes: the reply's date from the range at the interrogation, then the range then.
        double date = t;
        double range = 0.0;
        for (int pass = 0; pass < 2; ++pass)
        {
            double lat = 0.0, lon = 0.0, height = 0.0;
            F_bodyPointAt(m_settings, date, c_lblLeverArm, lat, lon, height);
            const _S_ecef transducer = F_ecef(lat, lon, height);
            range = std::hypot(transducer.x - beacon.x, transducer.y - beacon.y, transducer.z - beacon.z);
            date = t + range / c_soundSpeed;
        }
        m_replies.push_back({date, range + c_lblRangeSd * m_normal(m_random), transponder.id, latitude,
                             longitude, transponder.depth});
    }
    std::sort(m_replies.begin(), m_replies.end(),
              [](const _S_reply& a, const _S_reply& b) { return a.date < b.date; });
}

bool CAcousticSensors::F_writeLblRange(const _S_reply& reply)
{
    return m_writer.F_writePacket<Storage_Qdf_Ins::CQdfLblPacketV2>(
        m_lblChannel,
        [&](Storage_Qdf_Ins::CQdfLblPacketV2& packet)
        {
            packet.F_setDate(Tools_DateTime::CDateTimeSpan(F_ticks(reply.date)));
            packet.F_set<"beaconId">(reply.beaconId);
            packet.F_set<"latitude">(reply.latitude / c_degree);
            packet.F_set<"longitude">(reply.longitude / c_degree);
            packet.F_set<"depth">(static_cast<float>(reply.depth));
            packet.F_set<"range">(reply.range);
            packet.F_set<"rangeSd">(static_cast<float>(c_lblRangeSd));
        });
}

std::string F_acousticSensorElements(const _S_missionSettings& settings)
{
    std::string text;
    if (settings.lbl)
        text += "  <rangeMeter label=\"LBL\" location=\"vehicle\" enabled=\"yes\">\n"
                "    <dataSource path=\"file01.LBL\"/>\n" +
                F_leverArmElement(c_lblLeverArm) + "  </rangeMeter>\n";
    if (settings.usbl)
        text += "  <usbl label=\"USBL\" location=\"vehicle\" enabled=\"yes\">\n"
                "    <dataSource path=\"file01.BEACON_POSITION\"/>\n" +
                F_leverArmElement(c_usblLeverArm) + "    <transponderCode>" +
                std::to_string(c_usblTransponder) + "</transponderCode>\n  </usbl>\n";
    return text;
}

} // namespace Engine_Sample
