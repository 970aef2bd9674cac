#pragma once

// The analyser's test inputs: a simulated survey mission as the processing engine writes its result
// (navigation with standard deviations, algorithm status, sensor status channels, UTC), and the
// decoder log and configuration log that come with it.

#include "business/data_io/tests/fixtures/qdf_test_file.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Trackscan_Test
{

using Exporters_Test::c_ticksPerSecond;

// One navigation epoch of the simulated mission, as the result stores it.
struct _S_epoch
{
    int64_t m_ticks = 0;
    double m_latitude = 0;
    double m_longitude = 0;
    float m_height = 0;
    float m_northingSd = 0;
    float m_eastingSd = 0;
    float m_heightSd = 0;
    float m_headingSd = 0;
    float m_rollSd = 0;
    float m_pitchSd = 0;
    // The GPS status of the epoch in the merged form: 0 not received, 1 rejected, 2 used.
    uint8_t m_gpsStatus = 2;
};

// A vessel on a circle of 300 m radius near 43.1 N 5.9 E at 2.5 m/s for count epochs at 10 Hz.
// The heading deviation falls from 6 degrees to 0.03 during the first 20 s (the alignment); the
// position deviations grow while the GPS drops out from 60 s to 80 s and fall back after it.
inline std::vector<_S_epoch> F_simulateMission(std::size_t count = 1200)
{
    std::vector<_S_epoch> epochs;
    const double radius = 300.0;
    const double speed = 2.5;
    const double metresPerDegree = 111320.0;
    const double latitude0 = 43.1;
    const double longitude0 = 5.9;
    for (std::size_t n = 0; n < count; ++n)
    {
        const double t = static_cast<double>(n) * 0.1;
        const double angle = speed * t / radius;
        _S_epoch epoch;
        epoch.m_ticks = static_cast<int64_t>(n) * c_ticksPerSecond / 10 + c_ticksPerSecond;
        epoch.m_latitude = latitude0 + radius * std::sin(angle) / metresPerDegree;
        epoch.m_longitude = longitude0 + radius * (1.0 - std::cos(angle)) /
                                             (metresPerDegree * std::cos(latitude0 * M_PI / 180.0));
        epoch.m_height = static_cast<float>(0.3 * std::sin(t * 0.8));
        const bool outage = t >= 60.0 && t < 80.0;
        const double growth = outage ? (t - 60.0) * 0.15 : (t >= 80.0 && t < 90.0 ? (90.0 - t) * 0.3 : 0.0);
        epoch.m_northingSd = static_cast<float>(0.4 + growth);
        epoch.m_eastingSd = static_cast<float>(0.5 + growth);
        epoch.m_heightSd = static_cast<float>(0.8 + growth);
        epoch.m_headingSd = static_cast<float>(t < 20.0 ? 6.0 - t * 0.2985 : 0.03);
        epoch.m_rollSd = 0.01F;
        epoch.m_pitchSd = 0.01F;
        epoch.m_gpsStatus = outage ? 0 : (n % 50 == 7 ? 1 : 2);
        epochs.push_back(epoch);
    }
    return epochs;
}

// The UTC date of the result's time 0.
constexpr int c_year = 2026;
constexpr int c_month = 3;
constexpr int c_day = 14;

// The result file of the mission: "dive-nav" (90), "UTC" (7), "dive-algo" (94), "gps1-sst" (101,
// one status every epoch), "depth-sst" (98) and "GPS_1" (3).
inline void P_writeMissionResult(const std::string& path, const std::vector<_S_epoch>& epochs)
{
    using namespace Storage_Qdf_Vorna;
    Exporters_Test::CQdfTestFile file(path);
    const uint16_t nav = file.F_addChannel<CQdfVornaNavigationPacketV2>("dive-nav");
    const uint16_t utc = file.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
    const uint16_t algo = file.F_addChannel<CQdfVornaUserAlgoStatusPacketV1>("dive-algo");
    const uint16_t gpsStatus = file.F_addChannel<CQdfVornaUserSensor3dPosMergeStatusPacketV1>("gps1-sst");
    const uint16_t depthStatus = file.F_addChannel<CQdfVornaUserSensorMergeStatusPacketV1>("depth-sst");
    const uint16_t gps = file.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS_1");
    ASSERT_TRUE(file.F_writeUtc(utc, 0, c_year, c_month, c_day, 9, 0, 0.0F));
    for (const _S_epoch& epoch : epochs)
    {
        ASSERT_TRUE(file.F_write(gpsStatus, {{"date", epoch.m_ticks},
                                             {"horizontalStatus", static_cast<int>(epoch.m_gpsStatus)},
                                             {"verticalStatus", static_cast<int>(epoch.m_gpsStatus)}}));
        ASSERT_TRUE(file.F_write(depthStatus, {{"date", epoch.m_ticks}, {"status", 2}}));
        ASSERT_TRUE(file.F_write(algo, {{"date", epoch.m_ticks}, {"status", 0}}));
        ASSERT_TRUE(file.F_write(gps, {{"date", epoch.m_ticks},
                                       {"gpsMode", 4},
                                       {"latitude", epoch.m_latitude},
                                       {"longitude", epoch.m_longitude}}));
        ASSERT_TRUE(file.F_write(nav, {{"date", epoch.m_ticks},
                                       {"latitude", epoch.m_latitude},
                                       {"longitude", epoch.m_longitude},
                                       {"ellipsoidHeight", static_cast<double>(epoch.m_height) + 49.0},
                                       {"orthometricHeight", static_cast<double>(epoch.m_height)},
                                       {"northingSd", static_cast<double>(epoch.m_northingSd)},
                                       {"eastingSd", static_cast<double>(epoch.m_eastingSd)},
                                       {"heightSd", static_cast<double>(epoch.m_heightSd)},
                                       {"headingSd", static_cast<double>(epoch.m_headingSd)},
                                       {"rollSd", static_cast<double>(epoch.m_rollSd)},
                                       {"pitchSd", static_cast<double>(epoch.m_pitchSd)},
                                       {"speedNorthSd", 0.02},
                                       {"speedEastSd", 0.02},
                                       {"speedVerticalSd", 0.03}}));
    }
    ASSERT_TRUE(file.F_close());
}

inline void P_writeText(const std::string& path, const std::string& text)
{
    std::ofstream stream(path, std::ios::binary);
    stream << text;
}

// The configuration log of the mission's INS: its identification, a GPS (id 1) and a depth sensor
// with lever arms, a second GPS that sent nothing.
inline std::string F_configurationLog(const std::string& serialNumber = "INS-0042",
                                      const std::string& timeSynchro = "pps")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configurationLog>\n"
           " <insConfiguration><systemIdentification equipment=\"old\"/></insConfiguration>\n"
           " <insConfiguration>\n"
           "  <systemIdentification generation=\"3\" equipment=\"Pelkor M5\" gyro=\"FOG-A\" serialNumber=\"" +
           serialNumber + "\" timeSynchro=\"" + timeSynchro +
           "\">\n"
           "   <version component=\"DSP\">4.2.1</version><version component=\"Algo\">7.0</version>\n"
           "  </systemIdentification>\n"
           "  <gps id=\"1\" dataReceived=\"yes\"><leverArm xv1=\"1.5\" xv2=\"0\" xv3=\"-2\"/></gps>\n"
           "  <gps id=\"2\" dataReceived=\"no\"/>\n"
           "  <depth dataReceived=\"true\"><leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/></depth>\n"
           " </insConfiguration>\n</configurationLog>\n";
}

inline std::string F_xmlAttribute(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return escaped;
}

inline std::string F_decoderLog(const std::string& dataFile, const std::string& configurationLog)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pelkorDecodeLog>\n <ins data=\"" +
           F_xmlAttribute(dataFile) + "\" conf=\"" + F_xmlAttribute(configurationLog) +
           "\" from=\"2026-03-14T09:00:01.000\" to=\"2026-03-14T09:02:00.900\"/>\n</pelkorDecodeLog>\n";
}

} // namespace Trackscan_Test
