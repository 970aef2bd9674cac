#pragma once

// The QDF inputs of the Templex tests, as the engine writes its results: an INS navigation channel,
// a GNSS channel, a status channel with a field of every kind, and the UTC channel.

#include "business/data_io/tests/fixtures/qdf_test_file.h"
#include "platform/tests/support/golden_file.h"
#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Templex_Test
{

using Exporters_Test::c_ticksPerSecond;

inline int64_t F_seconds(double seconds)
{
    return static_cast<int64_t>(seconds * c_ticksPerSecond + (seconds >= 0 ? 0.5 : -0.5));
}

constexpr Storage_Qdf::_S_qdfFieldLayout c_statusLayout[] = {
    {"date", 8, 1, 0, "date"}, {"b", 0, 1, 0, "byte"},    {"w", 1, 1, 0, "word"},    {"dw", 2, 1, 0, "dword"},
    {"c", 3, 1, 0, "char"},    {"name", 3, 8, 0, "text"}, {"s", 4, 1, 0, "short"},   {"i", 5, 1, 0, "int"},
    {"f", 6, 1, 0, "float"},   {"d", 7, 1, 0, "double"},  {"stamp", 8, 1, 0, "date"}};

// A mission file: navigation at 1 to 5 s, GNSS at 1.5 and 3 s, status at 1, 2.5 and 4 s; its time
// 0 is 2021-01-15 09:30:00 UTC plus utcShift seconds. southWest puts the positions south and west.
inline void P_writeMission(const std::string& path, bool southWest = false, float utcShift = 0.0F)
{
    Exporters_Test::CQdfTestFile file(path);
    const uint16_t nav = file.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
    const uint16_t gps = file.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS_1");
    const uint16_t status = file.F_addChannel("STATUS", 120, 1, c_statusLayout);
    const uint16_t utc = file.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
    const double sign = southWest ? -1.0 : 1.0;
    // The shift moves the origin from 09:30:00.5 as a receiver writes it: a second within its minute.
    const int minutes = static_cast<int>(std::floor((0.5F + utcShift) / 60.0F));
    ASSERT_TRUE(file.F_writeUtc(utc, F_seconds(0.5), 2021, 1, 15, 9, 30 + minutes,
                                0.5F + utcShift - 60.0F * static_cast<float>(minutes)));
    ASSERT_TRUE(file.F_write(status, {{"date", F_seconds(1)},
                                      {"b", 200},
                                      {"w", 65000},
                                      {"dw", 4000000000.0},
                                      {"c", -5},
                                      {"name", "AB"},
                                      {"s", -300},
                                      {"i", -70000},
                                      {"f", 1.5},
                                      {"d", -2.25},
                                      {"stamp", F_seconds(7200.25)}}));
    for (int n = 1; n <= 5; ++n)
    {
        ASSERT_TRUE(file.F_write(nav, {{"date", F_seconds(n)},
                                       {"algoStatus1", n % 2},
                                       {"latitude", sign * (48.5 + n * 0.001)},
                                       {"longitude", sign * (2.25 + n * 0.002)},
                                       {"altitude", 10.5 + n},
                                       {"heading", 45.125 + n}}));
        if (n == 1)
        {
            ASSERT_TRUE(file.F_write(
                gps,
                {{"date", F_seconds(1.5)}, {"latitude", 48.5}, {"longitude", 2.25}, {"altitude", 100.25}}));
        }
        if (n == 2)
        {
            ASSERT_TRUE(file.F_write(status, {{"date", F_seconds(2.5)},
                                              {"b", 1},
                                              {"w", 2},
                                              {"dw", 3},
                                              {"c", 65},
                                              {"name", "ABCDEFGH"},
                                              {"s", 5},
                                              {"i", 6},
                                              {"f", -0.125},
                                              {"d", 1e6},
                                              {"stamp", F_seconds(-1.5)}}));
        }
        if (n == 3)
        {
            ASSERT_TRUE(file.F_write(
                gps,
                {{"date", F_seconds(3)}, {"latitude", 48.504}, {"longitude", 2.256}, {"altitude", 101.5}}));
        }
        if (n == 4)
        {
            ASSERT_TRUE(
                file.F_write(status, {{"date", F_seconds(4)}, {"name", ""}, {"f", 3.0e-5}, {"d", 42.0}}));
        }
    }
    ASSERT_TRUE(file.F_close());
}

using CTestFolder = Test_Support::CTemporaryFolder;

inline std::string F_readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void P_writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The golden text of an output; with SUITE_UPDATE_GOLDEN=1 in the environment the output first
// becomes the golden file (after a deliberate change of the outputs, to be checked in the diff).
inline std::string F_golden(const std::string& goldenPath, const std::string& outputPath)
{
    return Test_Support::F_goldenBytes(goldenPath, F_readFile(outputPath));
}

} // namespace Templex_Test
