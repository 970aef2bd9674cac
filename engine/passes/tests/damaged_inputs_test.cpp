// Whole runs of the engine program, through the real filter library, on the sample mission with one
// date of its input damaged as one changed byte damages it: the record is left out of both passes
// with a warning naming the file, the channel, the span and the count, the run ends with exit code 4,
// and the smoothed solution stays within centimetres of the truth, as on the sound file.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/sample/sample_mission.h"
#include "engine/tests/truth_errors.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_records.h"
#include "qdf/tests/support/qdf_fixture_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr std::int64_t c_ticksPerSecond = 10'000'000;

// The date of the packet at the position.
std::int64_t F_dateAt(const std::string& path, std::uint64_t packet)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(packet + Storage_Qdf::_S_qdfPacketHead::kSize));
    std::uint8_t bytes[8] = {};
    in.read(reinterpret_cast<char*>(bytes), 8);
    std::uint64_t date = 0;
    for (int i = 7; i >= 0; --i)
        date = date << 8 | bytes[i];
    return static_cast<std::int64_t>(date);
}

// One byte of the date of the packet at the position: the byte of that rank (0 the lowest) becomes
// value.
void P_setDateByte(const std::string& path, std::uint64_t packet, int rank, std::uint8_t value)
{
    ASSERT_TRUE(Qdf_Test::F_overwrite(
        path, packet + Storage_Qdf::_S_qdfPacketHead::kSize + static_cast<std::uint64_t>(rank), {value}));
}

// The little-endian bytes of a float or a double.
template <class T> std::vector<std::uint8_t> F_bytesOf(T value)
{
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return std::vector<std::uint8_t>(bytes, bytes + sizeof(T));
}

std::string F_seconds(std::int64_t ticks)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ticks) / 1e7);
    return text;
}

struct _S_run
{
    int exitCode = -1;
    std::string output;
    double smoothedRms = 0.0; // m, horizontal, over the motion
};

class DamagedInputs : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Two minutes at rest, three of motion, fixes every second.
        m_settings.restSeconds = 120.0;
        m_settings.motionSeconds = 180.0;
        m_settings.outages.clear();
        ASSERT_EQ(Engine_Sample::F_writeSampleMission(m_settings, m_folder.F_folder()), "");
        m_mission = m_folder.F_path("mission.qdf");
    }
    _S_run F_run()
    {
        _S_run run;
        Process_Test::CChild engine({PELKOR_INS_PROGRAM, m_folder.F_path("job.xml")});
        std::string error;
        run.exitCode = engine.F_finish(run.output, error, std::chrono::minutes(10));
        double squares = 0.0;
        int epochs = 0;
        for (const Engine_Test::_S_epochError& epoch :
             Engine_Test::F_epochErrors(m_folder, std::to_string(static_cast<int>(m_settings.restSeconds)),
                                        {"smoothed=" + m_folder.F_path("result.qdf") + ":demo-nav"}))
        {
            squares += epoch.north * epoch.north + epoch.east * epoch.east;
            ++epochs;
        }
        EXPECT_GT(epochs, 1000) << run.output;
        run.smoothedRms = epochs > 0 ? std::sqrt(squares / epochs) : 0.0;
        return run;
    }

    Engine_Sample::_S_missionSettings m_settings;
    Engine_Test::CTemporaryFolder m_folder;
    std::string m_mission;
};

TEST_F(DamagedInputs, ADamagedDateOrValueIsLeftOutWarnedAndTheRunEndsWithFour)
{
    const std::vector<std::uint64_t> imu = Qdf_Test::F_packetPositions(m_mission, "IMU");
    const std::vector<std::uint64_t> gps = Qdf_Test::F_packetPositions(m_mission, "GPS_1");
    ASSERT_GT(imu.size(), 50000u);
    ASSERT_GT(gps.size(), 200u);
    // IMU record k is dated k / 200 s, fix j (j + 1) s. In the motion, well after the alignment.
    std::size_t seconds = 40000; // the first record from 200 s whose bit of 1.68 s (2^24 ticks) is clear
    while ((F_dateAt(m_mission, imu[seconds]) >> 24 & 1) != 0)
        ++seconds;
    const struct
    {
        const char* name;
        const char* channel;
        std::uint64_t payload; // the channel's payload size
        std::size_t record;
        int rank;         // the byte of the date changed
        std::uint8_t bit; // or-ed into it
    } cases[] = {
        {"an IMU record 1.68 s late", "IMU", 40, seconds, 3, 0x01},
        {"an IMU record 253 days late", "IMU", 40, 40800, 5, 199},
        {"an IMU record dated negative", "IMU", 40, 41600, 7, 0x80},
        {"a fix 253 days late", "GPS_1", 54, 159, 5, 199},
    };

    const _S_run sound = F_run();
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    EXPECT_EQ(sound.output.find(" is damaged at bytes "), std::string::npos) << sound.output;
    std::printf("sound file: smoothed horizontal RMS %.4f m\n", sound.smoothedRms);
    EXPECT_LT(sound.smoothedRms, 0.02);

    const std::vector<std::uint8_t> original = [&]
    {
        std::ifstream in(m_mission, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Qdf_Test::F_overwrite(m_mission, 0, original);
        const std::vector<std::uint64_t>& positions = std::string(c.channel) == "IMU" ? imu : gps;
        const std::uint64_t packet = positions[c.record];
        const std::int64_t before = F_dateAt(m_mission, positions[c.record - 1]);
        const std::int64_t after = F_dateAt(m_mission, positions[c.record + 1]);
        const std::int64_t date = F_dateAt(m_mission, packet);
        P_setDateByte(m_mission, packet, c.rank, static_cast<std::uint8_t>(date >> (8 * c.rank) | c.bit));
        ASSERT_NE(F_dateAt(m_mission, packet), date);

        const _S_run run = F_run();
        std::printf("%s: exit code %d, smoothed horizontal RMS %.4f m\n", c.name, run.exitCode,
                    run.smoothedRms);
        EXPECT_EQ(run.exitCode, 4) << run.output;
        const std::string warning = "warning : the input file " + m_mission + " is damaged at bytes " +
                                    std::to_string(packet) + " to " +
                                    std::to_string(packet + Storage_Qdf::_S_qdfPacketHead::kSize + c.payload +
                                                   Storage_Qdf::_S_qdfPacketTrail::kSize) +
                                    " (a record dated out of time order): its channel " + c.channel +
                                    " loses 1 record between " + F_seconds(before) + " s and " +
                                    F_seconds(after) + " s.";
        EXPECT_NE(run.output.find(warning), std::string::npos) << warning << "\n" << run.output;
        EXPECT_NE(run.output.find("processing completed"), std::string::npos) << run.output;
        // The IMU record left out is a missing frame, filled in each pass.
        if (std::string(c.channel) == "IMU")
        {
            EXPECT_NE(run.output.find("1 missing IMU frame(s) detected at processing time = " +
                                      F_seconds(before + c_ticksPerSecond / 200) + " s."),
                      std::string::npos)
                << run.output;
        }
        // Every other fix reaches the filter in both passes.
        std::vector<std::string> lines;
        std::istringstream stream(run.output);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        for (const char* pass : {"forward pass", "backward pass"})
        {
            Engine_Test::_S_measurementCounts counts;
            ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(lines, "gps 'GNSS'", pass, counts))
                << run.output;
            EXPECT_GE(counts.offered + 2, gps.size() - (std::string(c.channel) == "IMU" ? 0 : 1)) << pass;
        }
        EXPECT_LT(run.smoothedRms, 0.02);
        EXPECT_LT(std::fabs(run.smoothedRms - sound.smoothedRms), 0.005);
    }

    // A value damaged in a sound packet (the high byte of its exponent, and the next one for a value
    // that is not a number): the record is left out as a damaged date leaves it out. The payloads: IMU date,
    // frame counter, two bytes, three gyro then three accelerometer floats; GPS (V3) date, four bytes,
    // latitude and longitude doubles, altitude then the three deviations as floats.
    const struct
    {
        const char* name;
        const char* channel;
        std::size_t record;
        std::uint64_t offset; // of the byte in the payload
        std::uint8_t value;   // or-ed into it
    } values[] = {
        {"an IMU gyro increment beyond any IMU's range", "IMU", 40400, 15, 0x78},
        {"an IMU accelerometer increment not a number", "IMU", 41200, 27, 0x7F},
        {"a fix whose latitude is not a number", "GPS_1", 200, 21, 0x7F},
        {"a fix whose latitude deviation is negative", "GPS_1", 220, 37, 0x80},
    };
    for (const auto& c : values)
    {
        SCOPED_TRACE(c.name);
        Qdf_Test::F_overwrite(m_mission, 0, original);
        const bool isImu = std::string(c.channel) == "IMU";
        const std::vector<std::uint64_t>& positions = isImu ? imu : gps;
        const std::uint64_t at = positions[c.record] + Storage_Qdf::_S_qdfPacketHead::kSize + c.offset;
        const std::uint8_t was = original[at];
        ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, at, {static_cast<std::uint8_t>(was | c.value)}));
        if (std::string(c.name).find("not a number") != std::string::npos)
        {
            ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, at - 1, {0xFF}));
        }
        const std::int64_t date = F_dateAt(m_mission, positions[c.record]);

        const _S_run run = F_run();
        std::printf("%s: exit code %d, smoothed horizontal RMS %.4f m\n", c.name, run.exitCode,
                    run.smoothedRms);
        EXPECT_EQ(run.exitCode, 4) << run.output;
        const std::string warning =
            "warning : the input file " + m_mission + " holds 1 record of its channel " + c.channel +
            ", from " + F_seconds(date) + " s to " + F_seconds(date) + " s, whose values no sensor gives";
        EXPECT_NE(run.output.find(warning), std::string::npos) << warning << "\n" << run.output;
        EXPECT_NE(run.output.find("processing completed"), std::string::npos) << run.output;
        if (isImu)
        {
            EXPECT_NE(run.output.find(
                          "1 missing IMU frame(s) detected at processing time = " + F_seconds(date) + " s."),
                      std::string::npos)
                << run.output;
        }
        // The record left out changes the solution by no more than a millimetre.
        EXPECT_LT(std::fabs(run.smoothedRms - sound.smoothedRms), 0.001);
    }
}

} // namespace

// The fixes of the job's receiver taken from a file of another day: the run says that none of them
// falls in the processing period, and goes on.
TEST_F(DamagedInputs, AReceiverWithoutAFixInTheProcessingPeriodIsWarned)
{
    const std::string other = m_folder.F_path("gps-other.qdf");
    std::filesystem::copy_file(m_mission, other);
    std::string job = Engine_Test::F_readText(m_folder.F_path("job.xml"));
    Engine_Test::P_replace(
        job, "<inputFile path=\"mission.qdf\" id=\"file01\"/>",
        "<inputFile path=\"mission.qdf\" id=\"file01\"/>\n  <inputFile path=\"gps-other.qdf\" "
        "id=\"file02\" utcOrigin=\"2026-06-02T10:00:00.000\"/>");
    Engine_Test::P_replace(job, "file01.GPS_1", "file02.GPS_1");
    {
        std::ofstream out(m_folder.F_path("job.xml"), std::ios::trunc);
        out << job;
    }
    Process_Test::CChild engine({PELKOR_INS_PROGRAM, m_folder.F_path("job.xml")});
    std::string output, error;
    EXPECT_EQ(engine.F_finish(output, error, std::chrono::minutes(10)), 0) << output;
    EXPECT_NE(
        output.find("warning : gps 'GNSS' gives no fix in the processing period, from 0.000 s to 300.000 s: "
                    "its channel GPS_1 of the file " +
                    other +
                    " holds fixes from 86401.000 s to 86700.000 s only (a file of another mission or "
                    "another day?); the run goes on without it."),
        std::string::npos)
        << output;
}

// One gyro increment damaged within any IMU's range (0.01 rad in 5 ms, 115 deg/s at rest is no value
// the file can refuse): the filter rejects the fixes after it, and the run that kept such a solution
// ends with exit code 4, the span of the rejected fixes warned in each pass.
TEST_F(DamagedInputs, AGyroSpikeWithinTheSensorsRangeDoesNotEndAsASoundRun)
{
    const std::vector<std::uint64_t> imu = Qdf_Test::F_packetPositions(m_mission, "IMU");
    ASSERT_GT(imu.size(), 40000u);
    // Record 40000, 200 s in, in the motion: its first gyro increment, the float at payload byte 12.
    const std::uint64_t at = imu[40000] + Storage_Qdf::_S_qdfPacketHead::kSize + 12;
    const float spike = 0.01F;
    std::uint8_t bytes[4];
    std::memcpy(bytes, &spike, sizeof bytes);
    ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, at, {bytes[0], bytes[1], bytes[2], bytes[3]}));

    const _S_run run = F_run();
    std::printf("a gyro spike of 0.01 rad: exit code %d, smoothed horizontal RMS %.4f m\n", run.exitCode,
                run.smoothedRms);
    // Measured: smoothed 6.2 m RMS against 0.0038 m on the sound file; before, exit code 0.
    EXPECT_GT(run.smoothedRms, 1.0);
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("processing completed"), std::string::npos) << run.output;
    for (const char* pass : {"forward pass", "backward pass"})
        EXPECT_NE(run.output.find(std::string("warning : gps 'GNSS', ") + pass + ": the filter rejected "),
                  std::string::npos)
            << pass << "\n"
            << run.output;
}

// A file cut short and a file with damaged bytes: what the rest gives is processed, what was lost
// is warned with the file, and the run ends with exit code 4.
TEST_F(DamagedInputs, ACutOrDamagedFileEndsWithFour)
{
    const std::vector<std::uint64_t> imu = Qdf_Test::F_packetPositions(m_mission, "IMU");
    ASSERT_GT(imu.size(), 50000u);
    const std::vector<std::uint8_t> original = [&]
    {
        std::ifstream in(m_mission, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    const struct
    {
        const char* name;
        std::function<void()> damage;
        std::string warning;
    } cases[] = {
        {"cut short", [&] { std::filesystem::resize_file(m_mission, imu[50000] + 30); },
         "warning : the IMU file " + m_mission +
             " is cut short: its IMU channel goes on beyond the end of the "
             "file (" +
             std::to_string(imu[50000] + 30) + " bytes)"},
        {"damaged bytes",
         [&] {
             ASSERT_TRUE(
                 Qdf_Test::F_overwrite(m_mission, imu[40000] + 10, std::vector<std::uint8_t>(90, 0xAA)));
         },
         "warning : the input file " + m_mission + " is damaged at bytes " + std::to_string(imu[40000])},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Qdf_Test::F_overwrite(m_mission, 0, original);
        c.damage();
        Process_Test::CChild engine({PELKOR_INS_PROGRAM, m_folder.F_path("job.xml")});
        std::string output, error;
        EXPECT_EQ(engine.F_finish(output, error, std::chrono::minutes(10)), 4) << output;
        EXPECT_NE(output.find(c.warning), std::string::npos) << c.warning << "\n" << output;
        EXPECT_NE(output.find("processing completed"), std::string::npos) << output;
    }
}

// The first record of a channel dated before the file's origin, as a changed sign bit dates it: that
// record is left out with a warning naming the file, the channel and the date, not the run.
TEST_F(DamagedInputs, AFirstRecordDatedBeforeTheOriginIsLeftOutNotTheRun)
{
    const _S_run sound = F_run();
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    std::printf("sound file: smoothed horizontal RMS %.4f m\n", sound.smoothedRms);
    const std::vector<std::uint8_t> original = [&]
    {
        std::ifstream in(m_mission, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    for (const char* channel : {"IMU", "GPS_1"})
    {
        SCOPED_TRACE(channel);
        Qdf_Test::F_overwrite(m_mission, 0, original);
        const std::uint64_t first = Qdf_Test::F_packetPositions(m_mission, channel).at(0);
        const std::int64_t date = F_dateAt(m_mission, first);
        P_setDateByte(m_mission, first, 7, static_cast<std::uint8_t>(date >> 56 | 0x80));
        const std::int64_t damaged = F_dateAt(m_mission, first);
        ASSERT_LT(damaged, 0);
        // A run that fails leaves no result to compare: none of the sound run's is taken for it.
        std::filesystem::remove(m_folder.F_path("result.qdf"));

        const _S_run run = F_run();
        std::printf("the first %s record dated %s s: exit code %d, smoothed horizontal RMS %.4f m\n", channel,
                    F_seconds(damaged).c_str(), run.exitCode, run.smoothedRms);
        EXPECT_EQ(run.exitCode, 4) << run.output;
        const std::string warning = "warning : the input file " + m_mission +
                                    " holds 1 record of its channel " + channel +
                                    " dated before the file's origin, from " + F_seconds(damaged) + " s to " +
                                    F_seconds(damaged) + " s";
        EXPECT_NE(run.output.find(warning), std::string::npos) << warning << "\n" << run.output;
        EXPECT_NE(run.output.find("processing completed"), std::string::npos) << run.output;
        EXPECT_LT(std::fabs(run.smoothedRms - sound.smoothedRms), 0.001);
    }
}

// One value that no sensor gives in one record of each aiding sensor at once (a deviation below 0 or
// not a number, a measurement not a number or of 1e30, a rejection byte that gives no mode the filter
// knows): each record is left out with a warning naming its file, channel and date, the run ends with
// exit code 4, and the smoothed solution is that of the sound file. Then IMU samples beyond the filter's
// saturation rates at the IMU's 200 Hz, yet within what the per-sample bound lets through.
TEST_F(DamagedInputs, AnyAidingSensorsDamagedValueIsLeftOutNotTheRun)
{
    m_settings.sensors = {"dvl", "depth", "emlog", "dmi"};
    m_settings.usbl = true;
    m_settings.usblOtherBeacon = false;
    m_settings.lbl = true;
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(m_settings, m_folder.F_folder()), "");
    const _S_run sound = F_run();
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    std::printf("sound file with every aiding sensor: smoothed horizontal RMS %.4f m\n", sound.smoothedRms);

    // Payload offsets of a measured value, its deviation and the rejection byte (0: none); the value
    // of the DMI is its sampling period.
    const struct
    {
        const char* channel;
        std::uint64_t value;
        bool doubleValue;
        std::uint64_t sd;
        std::uint64_t rejection;
    } channels[] = {
        {"DVL_BT", 13, false, 37, 12}, {"DEPTH", 14, false, 18, 12},         {"EM_LOG", 13, false, 17, 12},
        {"DMI", 17, false, 21, 12},    {"BEACON_POSITION", 10, true, 30, 0}, {"LBL", 35, true, 43, 12},
        {"GPS_1", 30, false, 34, 12},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        bool onSd;
        double value;           // written as the field's type
        std::uint8_t rejection; // written instead when not 0
    } damages[] = {
        {"a negative deviation", true, -1.0, 0},  {"a deviation not a number", true, nan, 0},
        {"a value not a number", false, nan, 0},  {"a value of 1e30", false, 1e30, 0},
        {"a rejection byte of 3", false, 0.0, 3}, {"a rejection byte of 255", false, 0.0, 255},
    };
    const std::vector<std::uint8_t> original = [&]
    {
        std::ifstream in(m_mission, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    const std::uint64_t head = Storage_Qdf::_S_qdfPacketHead::kSize;
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        Qdf_Test::F_overwrite(m_mission, 0, original);
        std::vector<std::string> warnings;
        for (const auto& c : channels)
        {
            if (damage.rejection != 0 && c.rejection == 0)
                continue;
            const std::vector<std::uint64_t> packets = Qdf_Test::F_packetPositions(m_mission, c.channel);
            ASSERT_GT(packets.size(), 100u) << c.channel;
            // In the motion, and apart from one channel to the next.
            const std::uint64_t packet = packets[packets.size() * 2 / 3 + warnings.size()];
            bool written = false;
            if (damage.rejection != 0)
                written = Qdf_Test::F_overwrite(m_mission, packet + head + c.rejection, {damage.rejection});
            else if (damage.onSd)
                written = Qdf_Test::F_overwrite(m_mission, packet + head + c.sd,
                                                F_bytesOf(static_cast<float>(damage.value)));
            else
                written = Qdf_Test::F_overwrite(m_mission, packet + head + c.value,
                                                c.doubleValue ? F_bytesOf(damage.value)
                                                              : F_bytesOf(static_cast<float>(damage.value)));
            ASSERT_TRUE(written) << c.channel;
            const std::string date = F_seconds(F_dateAt(m_mission, packet));
            warnings.push_back("warning : the input file " + m_mission + " holds 1 record of its channel " +
                               c.channel + ", from " + date + " s to " + date +
                               " s, whose values no sensor gives");
        }
        const _S_run run = F_run();
        std::printf("%s in every aiding sensor: exit code %d, smoothed horizontal RMS %.4f m\n", damage.name,
                    run.exitCode, run.smoothedRms);
        EXPECT_EQ(run.exitCode, 4) << run.output;
        for (const std::string& warning : warnings)
            EXPECT_NE(run.output.find(warning), std::string::npos) << warning << "\n" << run.output;
        EXPECT_NE(run.output.find("processing completed"), std::string::npos) << run.output;
        EXPECT_LT(std::fabs(run.smoothedRms - sound.smoothedRms), 0.001);
    }

    // An odometer's pulse count of 2^31 - 1 or -2^31 in its second, a sampling period of 1e-30 s: speeds
    // that no vehicle goes, which the filter was left to reject.
    {
        Qdf_Test::F_overwrite(m_mission, 0, original);
        const std::vector<std::uint64_t> dmi = Qdf_Test::F_packetPositions(m_mission, "DMI");
        ASSERT_GT(dmi.size(), 200u);
        const std::size_t first = dmi.size() * 2 / 3;
        ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, dmi[first] + head + 13,
                                          F_bytesOf(std::numeric_limits<std::int32_t>::max())));
        ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, dmi[first + 10] + head + 13,
                                          F_bytesOf(std::numeric_limits<std::int32_t>::min())));
        ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, dmi[first + 20] + head + 17, F_bytesOf(1e-30F)));
        const _S_run run = F_run();
        std::printf(
            "odometer pulse counts of 2^31 and a period of 1e-30 s: exit code %d, smoothed horizontal "
            "RMS %.4f m\n",
            run.exitCode, run.smoothedRms);
        EXPECT_EQ(run.exitCode, 4) << run.output;
        const std::string warning =
            "warning : the input file " + m_mission + " holds 3 records of its channel DMI, from " +
            F_seconds(F_dateAt(m_mission, dmi[first])) + " s to " +
            F_seconds(F_dateAt(m_mission, dmi[first + 20])) + " s, whose values no sensor gives";
        EXPECT_NE(run.output.find(warning), std::string::npos) << warning << "\n" << run.output;
        EXPECT_LT(std::fabs(run.smoothedRms - sound.smoothedRms), 0.001);
    }

    // The first UTC packet damaged in one field, out of its range or by one bit: the origin is the one
    // the UTC packets after it agree on, not one 99 s, 2 s or 16 384 years off, nor none at all.
    const struct
    {
        const char* name;
        std::uint64_t offset; // in the payload
        std::vector<std::uint8_t> bytes;
        const char* said; // what the warning adds
    } utcDamages[] = {
        {"a UTC second of 99", 18, F_bytesOf(99.0F), " s, whose values no sensor gives"},
        {"a UTC hour of 255", 16, {255}, " s, whose values no sensor gives"},
        {"a UTC second of 0 -> 2", 18, F_bytesOf(2.0F),
         " s, whose values no sensor gives (not a number, or beyond any such sensor's range: damaged values "
         "in "
         "sound packets): they are left out of the run; the first of them gives the file a UTC origin 2.000 "
         "s "
         "from the one that 4 of its other UTC packets agree on, which is taken."},
        {"a UTC year of 2026 -> 18410", 12, {18410 & 0xFF, 18410 >> 8}, " s, whose values no sensor gives"},
    };
    for (const auto& damage : utcDamages)
    {
        SCOPED_TRACE(damage.name);
        Qdf_Test::F_overwrite(m_mission, 0, original);
        const std::uint64_t utc = Qdf_Test::F_packetPositions(m_mission, "UTC").at(0);
        ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, utc + head + damage.offset, damage.bytes));
        const std::string date = F_seconds(F_dateAt(m_mission, utc));
        const _S_run run = F_run();
        std::printf("%s: exit code %d, smoothed horizontal RMS %.4f m\n", damage.name, run.exitCode,
                    run.smoothedRms);
        EXPECT_EQ(run.exitCode, 4) << run.output;
        const std::string warning = "warning : the input file " + m_mission +
                                    " holds 1 record of its channel UTC, from " + date + " s to " + date +
                                    damage.said;
        EXPECT_NE(run.output.find(warning), std::string::npos) << warning << "\n" << run.output;
        EXPECT_LT(std::fabs(run.smoothedRms - sound.smoothedRms), 0.001);
        // The result's own UTC packet: the sound mission's 2026-06-01 10:00:00.
        const std::string result = m_folder.F_path("result.qdf");
        const std::uint64_t resultUtc = Qdf_Test::F_packetPositions(result, "UTC").at(0) + head;
        std::ifstream in(result, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(resultUtc + 12));
        std::uint8_t fields[6] = {};
        in.read(reinterpret_cast<char*>(fields), sizeof fields);
        EXPECT_EQ(fields[0] | fields[1] << 8, Engine_Sample::c_utcOriginYear);
        EXPECT_EQ(fields[2], Engine_Sample::c_utcOriginMonth);
        EXPECT_EQ(fields[3], Engine_Sample::c_utcOriginDay);
        EXPECT_EQ(fields[4], Engine_Sample::c_utcOriginHour);
    }

    // 16 000 deg/s about x and 1 000 g along z, each for one sample of 5 ms: 1.40 rad and 49 m/s, below
    // pi and 100 m/s.
    Qdf_Test::F_overwrite(m_mission, 0, original);
    const std::vector<std::uint64_t> imu = Qdf_Test::F_packetPositions(m_mission, "IMU");
    ASSERT_GT(imu.size(), 50000u);
    ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, imu[45000] + head + 12,
                                      F_bytesOf(static_cast<float>(16000.0 * 0.005 * M_PI / 180.0))));
    ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, imu[46000] + head + 32,
                                      F_bytesOf(static_cast<float>(1000.0 * 9.81 * 0.005))));
    const _S_run spikes = F_run();
    std::printf("IMU spikes of 16 000 deg/s and 1 000 g: exit code %d, smoothed horizontal RMS %.4f m\n",
                spikes.exitCode, spikes.smoothedRms);
    EXPECT_EQ(spikes.exitCode, 4) << spikes.output;
    const std::string warning =
        "warning : the input file " + m_mission + " holds 2 records of its channel IMU, from " +
        F_seconds(F_dateAt(m_mission, imu[45000])) + " s to " + F_seconds(F_dateAt(m_mission, imu[46000])) +
        " s, whose values no sensor gives";
    EXPECT_NE(spikes.output.find(warning), std::string::npos) << warning << "\n" << spikes.output;
    EXPECT_NE(spikes.output.find("each filled as a missing IMU frame"), std::string::npos) << spikes.output;
    EXPECT_LT(std::fabs(spikes.smoothedRms - sound.smoothedRms), 0.001);
}

// One gyro sample of 0.3 rad is judged by the IMU's rate: 3 400 deg/s at 200 Hz, beyond the filter's
// saturation rate, is left out; 1 700 deg/s at 100 Hz is a measurement and is kept, and the run that
// it spoils ends as unsound on the filter's own verdict, not as damaged input.
TEST_F(DamagedInputs, AnImuSampleIsJudgedAsARateByItsImusPeriod)
{
    for (const auto& [rate, leftOut] : {std::pair{200.0, true}, std::pair{100.0, false}})
    {
        SCOPED_TRACE(rate);
        m_settings.imuRate = rate;
        ASSERT_EQ(Engine_Sample::F_writeSampleMission(m_settings, m_folder.F_folder()), "");
        const std::vector<std::uint64_t> imu = Qdf_Test::F_packetPositions(m_mission, "IMU");
        const std::size_t record = static_cast<std::size_t>(225.0 * rate);
        ASSERT_GT(imu.size(), record);
        ASSERT_TRUE(Qdf_Test::F_overwrite(m_mission, imu[record] + Storage_Qdf::_S_qdfPacketHead::kSize + 12,
                                          F_bytesOf(0.3F)));
        const _S_run run = F_run();
        EXPECT_EQ(run.exitCode, 4) << run.output;
        EXPECT_EQ(run.output.find("of its channel IMU") != std::string::npos, leftOut) << run.output;
        EXPECT_EQ(run.output.find("the filter's navigation was saturated") != std::string::npos, !leftOut)
            << run.output;
    }
}

// The input file cut to half while the forward pass reads it: the run fails with the file and the cut,
// never ending as complete with half a result.
TEST_F(DamagedInputs, AnInputCutDuringTheForwardPassFailsTheRun)
{
    const std::uintmax_t size = std::filesystem::file_size(m_mission);
    Process_Test::CChild engine({PELKOR_INS_PROGRAM, m_folder.F_path("job.xml")});
    ASSERT_TRUE(engine.F_waitForOutput("performing forward pass", std::chrono::minutes(5)))
        << engine.F_output();
    std::filesystem::resize_file(m_mission, size / 2);
    std::string output, error;
    EXPECT_EQ(engine.F_finish(output, error, std::chrono::minutes(10)), 2) << output;
    EXPECT_EQ(output.find("processing completed"), std::string::npos) << output;
    EXPECT_NE(output.find("data access failed: " + m_mission +
                          ": the file was cut during the run: " + std::to_string(size / 2) + " bytes now, " +
                          std::to_string(size) + " when it was opened."),
              std::string::npos)
        << output;
}
