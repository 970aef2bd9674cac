// The sample mission through the INS's raw log: make_sample_mission writes the mission, the raw-log
// writer turns it into telegrams, PelkorDecode decodes them, each a real child over real pipes. The
// decoded file holds every packet of the mission, with equal values within what the telegrams
// carry: increments and speeds as they are, dates in 100-us counts, angles in pi/2^31 rad steps,
// latitudes and longitudes through radians.
#include "report_check.h"
#include "sample/mission_packets.h"
#include "test_files.h"

#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{

struct _S_run
{
    int exitCode = -1;
    std::string output;
    std::string error;
};

// Runs a program to its end, its outputs gathered through pipes. Its standard input stays open
// until it has ended, since the end of the input stops the decoder's run.
_S_run F_run(const std::vector<std::string>& arguments)
{
    Communication_Process::CProcessPipe input;
    Communication_Process::CProcessPipe output;
    Communication_Process::CProcessPipe error;
    _S_run run;
    if (!input.F_create() || !output.F_create() || !error.F_create())
    {
        ADD_FAILURE() << "no pipes";
        return run;
    }
    Communication_Process::CProcess process;
    if (!process.F_start(arguments, false, input.F_getReadEnd(), output.F_getWriteEnd(),
                         error.F_getWriteEnd()))
    {
        ADD_FAILURE() << "cannot start " << arguments.front();
        return run;
    }
    input.P_closeReadEnd();
    output.P_closeWriteEnd();
    error.P_closeWriteEnd();
    const auto gather = [](int fd, std::string& text)
    {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    };
    std::thread outputReader(gather, output.F_getReadEnd(), std::ref(run.output));
    std::thread errorReader(gather, error.F_getReadEnd(), std::ref(run.error));
    Process_Test::P_expectEnd(process, std::chrono::seconds(300));
    outputReader.join();
    errorReader.join();
    run.exitCode = process.F_getExitCode();
    return run;
}

#ifdef SAMPLE_MISSION_PROGRAM
// A folder holding the sample mission of that many minutes (its mission.qdf, truth.csv and job.xml).
struct _S_missionFolder
{
    explicit _S_missionFolder(const char* minutes)
    {
        m_written = F_run({SAMPLE_MISSION_PROGRAM, m_base, minutes}).exitCode == 0;
    }
    PelkorTest::CTempDirectory m_folder;
    std::string m_base = m_folder.F_folder().string();
    std::string m_mission = m_base + "/mission.qdf";
    bool m_written = false;
};
#endif

// The packets of a channel, read with the catalogue's class.
template <class T_packet>
std::vector<std::vector<std::uint8_t>> F_payloads(const std::string& path, const std::string& channel)
{
    Storage_Qdf::CQdfFile file;
    std::vector<std::vector<std::uint8_t>> payloads;
    if (!file.F_open(path, 0) || !file.F_readHeader())
    {
        ADD_FAILURE() << "cannot read " << path;
        return payloads;
    }
    const std::string failure = PelkorSample::F_forEachPacket<T_packet>(
        file, channel,
        [&](const T_packet& packet)
        {
            payloads.emplace_back(packet.F_getData(), packet.F_getData() + packet.F_getSize());
            return std::string();
        });
    EXPECT_EQ(failure, "") << path;
    return payloads;
}

// Both files' packets of a channel, pair by pair, as packets of their class; the decoded file's
// first decodedFirst packets are the decoder's own and are left out.
template <class T_packet, class T_compare>
void P_comparePackets(const std::string& missionPath, const std::string& missionChannel,
                      const std::string& decodedPath, const std::string& decodedChannel, T_compare&& compare,
                      std::size_t decodedFirst = 0)
{
    Storage_Qdf::CQdfFile definitions;
    ASSERT_TRUE(definitions.F_open(missionPath, 0) && definitions.F_readHeader());
    const Storage_Qdf::CQdfChannel* channel = definitions.F_getChannelByName(missionChannel);
    ASSERT_NE(channel, nullptr);
    const auto expected = F_payloads<T_packet>(missionPath, missionChannel);
    auto decoded = F_payloads<T_packet>(decodedPath, decodedChannel);
    ASSERT_GE(decoded.size(), decodedFirst);
    decoded.erase(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(decodedFirst));
    ASSERT_FALSE(expected.empty()) << missionChannel;
    ASSERT_EQ(decoded.size(), expected.size()) << decodedChannel << ": every packet is decoded once";
    T_packet a(channel->F_getPacketDef());
    T_packet b(channel->F_getPacketDef());
    const auto failures = []
    { return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
    const int before = failures();
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        std::copy(expected[i].begin(), expected[i].end(), a.F_getData());
        std::copy(decoded[i].begin(), decoded[i].end(), b.F_getData());
        compare(a, b, i);
        if (failures() != before)
        {
            ADD_FAILURE() << decodedChannel << " differs at packet " << i;
            return;
        }
    }
}

template <class T_packet> std::int64_t F_date(const T_packet& packet)
{
    Tools_DateTime::CDateTimeSpan date;
    packet.F_getDate(date);
    return date.F_getTicks();
}

template <Storage_Qdf::_S_qdfLiteral kName, class T_value, class T_packet>
T_value F_value(const T_packet& packet)
{
    T_value value{};
    packet.template F_get<kName>(value);
    return value;
}

// Equal bits, so that a float copied through the telegram must come back unchanged.
template <class T> bool F_sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One step of the INS's 32-bit angle in degrees, and the spacing of floats near a value.
constexpr double c_angleStep = 180.0 / 2147483648.0;
double F_floatSpacing(float value)
{
    return static_cast<double>(std::nextafter(std::fabs(value), INFINITY) - std::fabs(value));
}

// Degrees equal within one angle step and one float spacing, a whole turn apart counting as equal.
void P_expectAngle(float expected, float decoded, const char* name)
{
    double difference = std::fmod(static_cast<double>(decoded) - static_cast<double>(expected), 360.0);
    if (difference > 180.0)
        difference -= 360.0;
    if (difference < -180.0)
        difference += 360.0;
    EXPECT_LE(std::fabs(difference), c_angleStep + F_floatSpacing(std::max(std::fabs(expected), 360.0f)))
        << name << ": " << expected << " decoded as " << decoded;
}

} // namespace

TEST(SampleRawLog, DecodedSampleMissionEqualsTheMission)
{
#ifndef SAMPLE_MISSION_PROGRAM
    GTEST_SKIP() << "the sample mission program is not built";
#else
    PelkorTest::CTempDirectory folder;
    const std::string base = folder.F_folder().string();
    const std::string mission = base + "/mission.qdf";
    const std::string log = base + "/mission.log";

    const _S_run made = F_run({SAMPLE_MISSION_PROGRAM, base, "2"});
    ASSERT_EQ(made.exitCode, 0) << made.error;
    const _S_run written = F_run({SAMPLE_RAWLOG_PROGRAM, mission, log});
    ASSERT_EQ(written.exitCode, 0) << written.error;
    EXPECT_EQ(written.output.find("rounded"), std::string::npos) << written.output;
    const _S_run decoded =
        F_run({PELKOR_DECODE_PROGRAM, "/f", "qdf", "/decipher", "no", "/o", base + "/decoded.qdf", log});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.output << decoded.error;
    EXPECT_EQ(decoded.output.find("error"), std::string::npos) << decoded.output;
    // No warning: the recording starts with its first IMU frame, and the first UTC second lies there,
    // so no telegram is stamped before the decoded file's start.
    EXPECT_EQ(decoded.output.find("warning"), std::string::npos) << decoded.output;
    // The configuration cycle reaches the INS's configuration log.
    const std::string configuration = PelkorTest::F_readFile(base + "/decoded-ins.conf.xml");
    for (const char* expected : {"generation=\"II\"", "equipment=\"vesker\"", "serialNumber=\"SAMPLE\"",
                                 "vehicleDynamics=\"maritime\"", "timeSynchro=\"timeOnly\"",
                                 "<roughMisalignment>front-left-top</roughMisalignment>"})
        EXPECT_NE(configuration.find(expected), std::string::npos) << expected << "\n" << configuration;
    // Its page, rendered with the sheet beside the program, shows the same values.
    const std::string page = PelkorTest::F_readFile(base + "/decoded-ins.conf.html");
    for (const char* expected : {"<title>INS configuration</title>", "<td>vesker</td>", "<td>SAMPLE</td>",
                                 "<td>maritime</td>", "<td>front-left-top</td>", "Aiding sensors"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    const std::string result = base + "/decoded-ins.qdf";

    // Both time lines start at the first IMU frame, which is also the first UTC second.
    std::int64_t shift = 0;
    using Storage_Qdf_Ins::CQdfImuPacketV3;
    P_comparePackets<CQdfImuPacketV3>(
        mission, "IMU", result, "IMU",
        [&](const CQdfImuPacketV3& expected, const CQdfImuPacketV3& got, std::size_t i)
        {
            if (i == 0)
            {
                EXPECT_EQ(F_date(got), 0);
                shift = F_date(expected);
            }
            EXPECT_EQ(F_date(got) + shift, F_date(expected));
            EXPECT_EQ((F_value<"frameCounter", std::uint16_t>(got)),
                      (F_value<"frameCounter", std::uint16_t>(expected)));
            EXPECT_EQ((F_value<"dataType", std::uint8_t>(got)),
                      (F_value<"dataType", std::uint8_t>(expected)));
            // A mission that names no equipment is logged as VESKER's.
            const auto equipment = F_value<"systemType", std::uint8_t>(expected);
            EXPECT_EQ((F_value<"systemType", std::uint8_t>(got)), equipment != 0 ? equipment : 13);
            EXPECT_EQ((F_value<"sensorStatus", std::uint32_t>(got)),
                      (F_value<"sensorStatus", std::uint32_t>(expected)));
            EXPECT_TRUE(F_sameBits(F_value<"fog1", float>(got), F_value<"fog1", float>(expected)));
            EXPECT_TRUE(F_sameBits(F_value<"fog2", float>(got), F_value<"fog2", float>(expected)));
            EXPECT_TRUE(F_sameBits(F_value<"fog3", float>(got), F_value<"fog3", float>(expected)));
            EXPECT_TRUE(F_sameBits(F_value<"acc1", float>(got), F_value<"acc1", float>(expected)));
            EXPECT_TRUE(F_sameBits(F_value<"acc2", float>(got), F_value<"acc2", float>(expected)));
            EXPECT_TRUE(F_sameBits(F_value<"acc3", float>(got), F_value<"acc3", float>(expected)));
        });
    EXPECT_EQ(shift, 0) << "the decoded file's origin is the mission's";

    // The mission's first UTC packet is the start of recording, at the first IMU frame: the decoder
    // writes it itself, with the mission's origin; then every synchronisation.
    using Storage_Qdf_Common::CQdfUtcPacketV3;
    const auto decodedUtc = F_payloads<CQdfUtcPacketV3>(result, "UTC");
    const auto missionUtc = F_payloads<CQdfUtcPacketV3>(mission, "UTC");
    ASSERT_FALSE(decodedUtc.empty());
    ASSERT_FALSE(missionUtc.empty());
    EXPECT_EQ(decodedUtc.front(), missionUtc.front());
    P_comparePackets<CQdfUtcPacketV3>(
        mission, "UTC", result, "UTC",
        [&](const CQdfUtcPacketV3& expected, const CQdfUtcPacketV3& got, std::size_t)
        {
            const std::int64_t offset = 0;
            EXPECT_EQ(F_date(got) + shift, F_date(expected) + offset);
            EXPECT_EQ((F_value<"utcYear", std::uint16_t>(got)),
                      (F_value<"utcYear", std::uint16_t>(expected)));
            EXPECT_EQ((F_value<"utcMonth", std::uint8_t>(got)),
                      (F_value<"utcMonth", std::uint8_t>(expected)));
            EXPECT_EQ((F_value<"utcDay", std::uint8_t>(got)), (F_value<"utcDay", std::uint8_t>(expected)));
            EXPECT_EQ((F_value<"utcHour", std::uint8_t>(got)), (F_value<"utcHour", std::uint8_t>(expected)));
            EXPECT_EQ((F_value<"utcMinute", std::uint8_t>(got)),
                      (F_value<"utcMinute", std::uint8_t>(expected)));
            // Seconds travel in 100-us counts.
            EXPECT_NEAR((F_value<"utcSecond", float>(got)),
                        (F_value<"utcSecond", float>(expected)) + static_cast<double>(offset) / 1e7, 1e-4);
        });

    using Storage_Qdf_Ins::CQdfInsNavPacketV4;
    P_comparePackets<CQdfInsNavPacketV4>(
        mission, "INS_NAV", result, "INS_NAV",
        [&](const CQdfInsNavPacketV4& expected, const CQdfInsNavPacketV4& got, std::size_t)
        {
            EXPECT_EQ(F_date(got) + shift, F_date(expected));
            EXPECT_EQ((F_value<"latitude", double>(got)), (F_value<"latitude", double>(expected)));
            EXPECT_EQ((F_value<"longitude", double>(got)), (F_value<"longitude", double>(expected)));
            for (const auto& [name, a, b] :
                 {std::tuple{"altitude", F_value<"altitude", float>(expected),
                             F_value<"altitude", float>(got)},
                  std::tuple{"speedNorth", F_value<"speedNorth", float>(expected),
                             F_value<"speedNorth", float>(got)},
                  std::tuple{"speedEast", F_value<"speedEast", float>(expected),
                             F_value<"speedEast", float>(got)},
                  std::tuple{"speedUp", F_value<"speedUp", float>(expected), F_value<"speedUp", float>(got)}})
                EXPECT_TRUE(F_sameBits(a, b)) << name << ": " << a << " decoded as " << b;
            const float heading = F_value<"heading", float>(got);
            EXPECT_TRUE(heading >= 0.0f && heading < 360.0f) << heading;
            P_expectAngle(F_value<"heading", float>(expected), heading, "heading");
            P_expectAngle(F_value<"roll", float>(expected), F_value<"roll", float>(got), "roll");
            P_expectAngle(F_value<"pitch", float>(expected), F_value<"pitch", float>(got), "pitch");
        });

    using Storage_Qdf_Ins::CQdfGpsPacketV3;
    P_comparePackets<CQdfGpsPacketV3>(
        mission, "GPS_1", result, "GPS_1",
        [&](const CQdfGpsPacketV3& expected, const CQdfGpsPacketV3& got, std::size_t)
        {
            EXPECT_EQ(F_date(got) + shift, F_date(expected));
            EXPECT_EQ((F_value<"gpsMode", std::uint8_t>(got)), (F_value<"gpsMode", std::uint8_t>(expected)));
            EXPECT_EQ((F_value<"rejection", std::uint8_t>(got)),
                      (F_value<"rejection", std::uint8_t>(expected)));
            EXPECT_EQ((F_value<"latitude", double>(got)), (F_value<"latitude", double>(expected)));
            EXPECT_EQ((F_value<"longitude", double>(got)), (F_value<"longitude", double>(expected)));
            for (const auto& [name, a, b] : {std::tuple{"altitude", F_value<"altitude", float>(expected),
                                                        F_value<"altitude", float>(got)},
                                             std::tuple{"northingSd", F_value<"northingSd", float>(expected),
                                                        F_value<"northingSd", float>(got)},
                                             std::tuple{"eastingSd", F_value<"eastingSd", float>(expected),
                                                        F_value<"eastingSd", float>(got)},
                                             std::tuple{"altitudeSd", F_value<"altitudeSd", float>(expected),
                                                        F_value<"altitudeSd", float>(got)}})
                EXPECT_TRUE(F_sameBits(a, b)) << name << ": " << a << " decoded as " << b;
        });
#endif
}

namespace
{

// The job of the sample mission on another input and output, written beside it.
void P_writeJob(const std::string& base, const std::string& name, const std::string& input,
                const std::string& output)
{
    std::string job = PelkorTest::F_readFile(base + "/job.xml");
    for (const auto& [from, to] :
         {std::pair{std::string("<inputFile path=\"mission.qdf\""), "<inputFile path=\"" + input + "\""},
          std::pair{std::string("<outputFile id=\"output\" path=\"result.qdf\""),
                    "<outputFile id=\"output\" path=\"" + output + "\""}})
    {
        const std::size_t at = job.find(from);
        ASSERT_NE(at, std::string::npos) << job;
        job.replace(at, from.size(), to);
    }
    std::ofstream(base + "/" + name) << job;
}

// The largest horizontal distance between the epochs of the solutions a and b of compare_with_truth's
// epoch file, and the number of epochs both hold.
std::pair<double, std::size_t> F_largestDistance(const std::string& epochsPath)
{
    std::map<std::string, std::map<std::string, std::pair<double, double>>> solutions;
    std::istringstream lines(PelkorTest::F_readFile(epochsPath));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string name, time, north, east;
        if (std::getline(fields, name, ',') && std::getline(fields, time, ',') &&
            std::getline(fields, north, ',') && std::getline(fields, east, ','))
            solutions[name][time] = {std::stod(north), std::stod(east)};
    }
    double largest = 0.0;
    std::size_t common = 0;
    for (const auto& [time, a] : solutions["a"])
    {
        const auto b = solutions["b"].find(time);
        if (b == solutions["b"].end())
            continue;
        ++common;
        largest = std::max(largest, std::hypot(a.first - b->second.first, a.second - b->second.second));
    }
    return {largest, common};
}

} // namespace

// The Imu2 0x10 log of the sample mission carries the increments as whole counts of a thousandth of
// an arcsecond and of 0.1 um/s: decoded, each is the mission's within one count and their sums
// within one count all along (no drift), and the engine processes it as it does the Imu 0x10 log.
TEST(SampleRawLog, Imu2V10LogHoldsTheMissionsIncrementsAndProcessesAsTheImuV10Log)
{
#ifndef SAMPLE_MISSION_PROGRAM
    GTEST_SKIP() << "the sample mission program is not built";
#else
    const _S_missionFolder sample("2");
    ASSERT_TRUE(sample.m_written);
    const std::string& base = sample.m_base;
    const std::string& mission = sample.m_mission;
    for (const std::string kind : {"imu10", "imu2-10"})
    {
        const std::string log = base + "/" + kind + ".log";
        ASSERT_EQ(F_run({SAMPLE_RAWLOG_PROGRAM, "--imu", kind, mission, log}).exitCode, 0);
        std::filesystem::create_directories(base + "/" + kind);
        const _S_run decoded = F_run(
            {PELKOR_DECODE_PROGRAM, "/f", "qdf", "/decipher", "no", "/o", base + "/" + kind + "/d.qdf", log});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.output << decoded.error;
    }

    using Storage_Qdf_Ins::CQdfImuPacketV3;
    constexpr double c_fogCount = 3.14159265358979 / 648000000.0;
    constexpr double c_accCount = 1.0e-7;
    double missionSums[6] = {};
    double decodedSums[6] = {};
    double roundings[6] = {}; // the float roundings of the decoded values so far
    P_comparePackets<CQdfImuPacketV3>(
        mission, "IMU", base + "/imu2-10/d-ins.qdf", "IMU",
        [&](const CQdfImuPacketV3& expected, const CQdfImuPacketV3& got, std::size_t i)
        {
            const float a[6] = {F_value<"fog1", float>(expected), F_value<"fog2", float>(expected),
                                F_value<"fog3", float>(expected), F_value<"acc1", float>(expected),
                                F_value<"acc2", float>(expected), F_value<"acc3", float>(expected)};
            const float b[6] = {F_value<"fog1", float>(got), F_value<"fog2", float>(got),
                                F_value<"fog3", float>(got), F_value<"acc1", float>(got),
                                F_value<"acc2", float>(got), F_value<"acc3", float>(got)};
            for (std::size_t n = 0; n < 6; ++n)
            {
                const double count = (n < 3 ? c_fogCount : c_accCount) * 1.0001;
                const double spacing = F_floatSpacing(b[n]);
                EXPECT_LE(std::fabs(static_cast<double>(b[n]) - a[n]), count + spacing) << "value " << n;
                missionSums[n] += a[n];
                decodedSums[n] += b[n];
                roundings[n] += spacing / 2.0;
                EXPECT_LE(std::fabs(decodedSums[n] - missionSums[n]), count + roundings[n])
                    << "sum of value " << n << " at packet " << i;
            }
        });

#if defined(PELKOR_INS_PROGRAM) && defined(COMPARE_WITH_TRUTH_PROGRAM)
    for (const std::string kind : {"imu10", "imu2-10"})
    {
        P_writeJob(base, kind + "-job.xml", kind + "/d-ins.qdf", kind + "/result.qdf");
        const _S_run processed = F_run({PELKOR_INS_PROGRAM, base + "/" + kind + "-job.xml"});
        ASSERT_EQ(processed.exitCode, 0) << processed.output << processed.error;
    }
    const _S_run compared = F_run(
        {COMPARE_WITH_TRUTH_PROGRAM, "--epochs", base + "/epochs.csv", base + "/truth.csv", "310", "400",
         "410", "a=" + base + "/imu10/result.qdf:demo-nav", "b=" + base + "/imu2-10/result.qdf:demo-nav"});
    ASSERT_EQ(compared.exitCode, 0) << compared.output << compared.error;
    const auto [largest, epochs] = F_largestDistance(base + "/epochs.csv");
    EXPECT_GT(epochs, 1000u) << compared.output;
    EXPECT_LE(largest, 0.001) << compared.output;
#endif
#endif
}

namespace
{

// Every packet of every channel of a QDF file, by channel name, as its bytes.
std::map<std::string, std::vector<std::vector<std::uint8_t>>> F_allPackets(const std::string& path)
{
    std::map<std::string, std::vector<std::vector<std::uint8_t>>> packets;
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(path, 0) || !file.F_readHeader())
    {
        ADD_FAILURE() << "cannot read " << path;
        return packets;
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    for (std::uint16_t id = 0; id < 1024; ++id)
    {
        Storage_Qdf::CQdfChannel* channel = file.F_getChannel(id);
        if (channel == nullptr)
            continue;
        auto& read = packets[channel->F_getName()];
        std::uint32_t count = 0;
        while (channel->F_readNextPacket(buffer.data(), static_cast<std::uint32_t>(buffer.size()), count))
            read.emplace_back(buffer.begin(), buffer.begin() + count);
    }
    return packets;
}

} // namespace

namespace
{

// A copy of the decoder in a folder of the folder, with its settings beside it holding the cipher key:
// the decoder reads its settings beside itself. Answers the program's path.
std::string F_decoderWithKey(const PelkorTest::CTempDirectory& folder, const std::string& name,
                             const std::string& key)
{
    std::filesystem::create_directories(folder.F_folder() / name);
    const std::string decoder = (folder.F_folder() / name / "PelkorDecode").string();
    std::filesystem::copy_file(PELKOR_DECODE_PROGRAM, decoder);
    folder.F_write(name + "/PelkorDecode.conf.xml",
                   "<?xml version=\"1.0\"?>\n<configuration><general><ins><cipherKey>" + key +
                       "</cipherKey></ins></general></configuration>\n");
    return decoder;
}

} // namespace

// The sample mission written as a protected log by an INS with the decoder's own cipher: decoded
// through the deciphering pre-pass (its frames held in temporary files until their key is known),
// it gives the very packets of the unprotected log. Without the key, its IMU telegrams are left
// out, each loss said.
TEST(SampleRawLog, ProtectedSampleLogDecodesToTheUnprotectedOnesPackets)
{
#ifndef SAMPLE_MISSION_PROGRAM
    GTEST_SKIP() << "the sample mission program is not built";
#else
    PelkorTest::CTempDirectory folder;
    const std::string base = folder.F_folder().string();
    const std::string mission = base + "/mission.qdf";
    ASSERT_EQ(F_run({SAMPLE_MISSION_PROGRAM, base, "2"}).exitCode, 0);
    // The decoder reads its settings beside itself: a copy of it, with the site's key.
    const std::string decoder = F_decoderWithKey(folder, "bin", "8f3e0c27a1d94b6650f2e7c31ab8094d");
    const std::string settings = base + "/bin/PelkorDecode.conf.xml";
    const _S_run plainLog = F_run({SAMPLE_RAWLOG_PROGRAM, mission, base + "/plain.log"});
    ASSERT_EQ(plainLog.exitCode, 0) << plainLog.error;
    const _S_run protectedLog =
        F_run({SAMPLE_RAWLOG_PROGRAM, "--protect", settings, mission, base + "/protected.log"});
    ASSERT_EQ(protectedLog.exitCode, 0) << protectedLog.error;
    EXPECT_NE(protectedLog.output.find("IMU telegrams protected (internal key) in 29 runs"),
              std::string::npos)
        << protectedLog.output;
    const std::string plainBytes = PelkorTest::F_readFile(base + "/plain.log");
    const std::string protectedBytes = PelkorTest::F_readFile(base + "/protected.log");
    ASSERT_EQ(plainBytes.size(), protectedBytes.size());
    EXPECT_NE(plainBytes, protectedBytes);

    // The temporary folder of the runs, watched while the protected log is decoded.
    const std::string temporary = base + "/tmp";
    std::filesystem::create_directories(temporary);
    std::atomic<bool> decoding{true};
    std::atomic<bool> heldFrames{false};
    std::thread watcher(
        [&]
        {
            while (decoding && !heldFrames)
            {
                for (const auto& entry : std::filesystem::directory_iterator(temporary))
                    if (entry.path().filename().string().rfind("ZQ2", 0) == 0)
                        heldFrames = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    const _S_run deciphered = F_run({"/usr/bin/env", "TMPDIR=" + temporary, decoder, "/f", "qdf", "/o",
                                     base + "/deciphered.qdf", base + "/protected.log"});
    decoding = false;
    watcher.join();
    ASSERT_EQ(deciphered.exitCode, 0) << deciphered.output << deciphered.error;
    EXPECT_EQ(deciphered.output.find("warning"), std::string::npos) << deciphered.output;
    EXPECT_EQ(deciphered.output.find("error"), std::string::npos) << deciphered.output;
    EXPECT_TRUE(heldFrames) << "the frames went through the pre-pass's temporary files";
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    // Neither the key nor its words appear in what the decoder writes.
    for (const std::string& written :
         {deciphered.output, deciphered.error, PelkorTest::F_readFile(base + "/deciphered.log.xml")})
        EXPECT_EQ(written.find("8f3e0c27"), std::string::npos);

    const _S_run plain =
        F_run({decoder, "/f", "qdf", "/decipher", "no", "/o", base + "/plain.qdf", base + "/plain.log"});
    ASSERT_EQ(plain.exitCode, 0) << plain.output << plain.error;
    const auto expected = F_allPackets(base + "/plain-ins.qdf");
    const auto got = F_allPackets(base + "/deciphered-ins.qdf");
    ASSERT_EQ(expected.count("IMU"), 1u);
    EXPECT_EQ(expected.at("IMU").size(), 84001u);
    for (const auto& [channel, packets] : expected)
    {
        ASSERT_EQ(got.count(channel), 1u) << channel;
        EXPECT_TRUE(got.at(channel) == packets)
            << channel << ": " << got.at(channel).size() << " packets, " << packets.size() << " expected";
    }
    EXPECT_EQ(got.size(), expected.size());

    // The same log without the key: its IMU telegrams cannot be deciphered, and the run says so.
    const _S_run withoutKey =
        F_run({PELKOR_DECODE_PROGRAM, "/f", "qdf", "/o", base + "/nokey.qdf", base + "/protected.log"});
    EXPECT_EQ(withoutKey.exitCode, 4) << withoutKey.output << withoutKey.error;
    EXPECT_NE(withoutKey.output.find("no cipher key is set"), std::string::npos) << withoutKey.output;
    EXPECT_NE(
        withoutKey.output.find("84001 protected IMU telegrams could not be deciphered and were left out."),
        std::string::npos)
        << withoutKey.output;
#endif
}

namespace
{

// Every file of the folder with its bytes.
std::map<std::string, std::string> F_folderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = PelkorTest::F_readFile(entry.path().string());
    return files;
}

// The raw log without its telegrams of the id: frames are '$', their length, id and version.
std::string F_withoutTelegrams(const std::string& log, std::uint8_t id)
{
    std::string kept;
    for (std::size_t at = 0; at + 3 < log.size();)
    {
        const std::size_t length = static_cast<std::uint8_t>(log[at + 1]);
        if (length == 0)
            break;
        if (static_cast<std::uint8_t>(log[at + 2]) != id)
            kept.append(log, at, length);
        at += length;
    }
    return kept;
}

} // namespace

#ifdef SAMPLE_MISSION_PROGRAM
namespace
{

// A one-minute sample mission in a folder of its own, with two copies of the decoder beside their
// settings: the site's key (site/) and another (other/).
struct _S_keyedSample
{
    _S_keyedSample() { m_written = F_run({SAMPLE_MISSION_PROGRAM, m_base, "1"}).exitCode == 0; }
    PelkorTest::CTempDirectory m_folder;
    std::string m_base = m_folder.F_folder().string();
    std::string m_mission = m_base + "/mission.qdf";
    std::string m_decoder = F_decoderWithKey(m_folder, "site", "8f3e0c27a1d94b6650f2e7c31ab8094d");
    std::string m_otherKey = F_decoderWithKey(m_folder, "other", "00112233445566778899aabbccddeeff");
    bool m_written = false;
};

} // namespace
#endif

// Runs that cannot give the INS's data: a log whose IMU telegrams never identify the INS, a protected
// log deciphered with another key (its values would be meaningless), an empty log. Each fails or
// warns, and the earlier decoding's set stays byte for byte, its report included. Without a key, the
// telegrams that are not protected are all decoded, the IMU's left out.
TEST(SampleRawLog, RunsThatGiveNoInsDataKeepTheEarlierSetAndNoKeyLosesOnlyTheImu)
{
#ifndef SAMPLE_MISSION_PROGRAM
    GTEST_SKIP() << "the sample mission program is not built";
#else
    const _S_keyedSample sample;
    const auto& [folder, base, mission, decoder, otherKey, written] = sample;
    ASSERT_TRUE(written);
    ASSERT_EQ(F_run({SAMPLE_RAWLOG_PROGRAM, mission, base + "/plain.log"}).exitCode, 0);
    ASSERT_EQ(F_run({SAMPLE_RAWLOG_PROGRAM, "--protect", base + "/site/PelkorDecode.conf.xml", mission,
                     base + "/protected.log"})
                  .exitCode,
              0);
    const std::string noImu =
        folder.F_write("noimu.log", F_withoutTelegrams(PelkorTest::F_readFile(base + "/plain.log"), 12));
    const std::string empty = folder.F_write("empty.log", std::string());

    std::filesystem::create_directories(base + "/set");
    const std::string set = base + "/set/d.qdf";
    const _S_run earlier = F_run({decoder, "/f", "qdf", "/o", set, base + "/protected.log"});
    ASSERT_EQ(earlier.exitCode, 0) << earlier.output;
    const auto earlierFiles = F_folderFiles(base + "/set");
    ASSERT_EQ(earlierFiles.size(), 3u);

    const struct
    {
        const char* why;
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } runs[] = {
        {"no IMU telegram",
         {decoder, "/f", "qdf", "/decipher", "no", "/o", set, noImu},
         2,
         "error : no data of the INS was decoded: its IMU telegrams were never identified; the output files "
         "of " +
             set + " were not written."},
        {"another key",
         {otherKey, "/f", "qdf", "/o", set, base + "/protected.log"},
         2,
         "error : the IMU telegrams deciphered with the cipher key of the decoder's settings hold values "
         "that no IMU measures (8 of the first "},
        {"an empty log",
         {decoder, "/f", "qdf", "/o", set, empty},
         4,
         "warning : the decoding wrote no data file: the output files of " + set +
             " were not written, the earlier ones are kept."},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.why);
        const _S_run result = F_run(run.arguments);
        EXPECT_EQ(result.exitCode, run.exitCode) << result.output;
        EXPECT_NE(result.output.find(run.message), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("success"), std::string::npos) << result.output;
        EXPECT_TRUE(F_folderFiles(base + "/set") == earlierFiles) << "the earlier set is kept whole";
    }

    // Without a key every telegram that is not protected is decoded as from the plain log.
    const _S_run plain =
        F_run({decoder, "/f", "qdf", "/decipher", "no", "/o", base + "/plain.qdf", base + "/plain.log"});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    const _S_run withoutKey =
        F_run({PELKOR_DECODE_PROGRAM, "/f", "qdf", "/o", base + "/nokey.qdf", base + "/protected.log"});
    EXPECT_EQ(withoutKey.exitCode, 4) << withoutKey.output;
    EXPECT_EQ(withoutKey.output.find("error"), std::string::npos) << withoutKey.output;
    const auto expected = F_allPackets(base + "/plain-ins.qdf");
    const auto got = F_allPackets(base + "/nokey-ins.qdf");
    ASSERT_EQ(got.size(), expected.size());
    std::size_t decoded = 0;
    for (const auto& [channel, packets] : expected)
    {
        ASSERT_EQ(got.count(channel), 1u) << channel;
        if (channel == "IMU")
        {
            EXPECT_EQ(packets.size(), 72001u);
            EXPECT_TRUE(got.at(channel).empty()) << got.at(channel).size() << " IMU packets written";
            continue;
        }
        decoded += packets.size();
        EXPECT_TRUE(got.at(channel) == packets)
            << channel << ": " << got.at(channel).size() << " packets, " << packets.size() << " expected";
    }
    EXPECT_GT(decoded, 2000u);
#endif
}

TEST(SampleRawLog, WriterRefusesWhatItCannotConvert)
{
    PelkorTest::CTempDirectory folder;
    const std::string base = folder.F_folder().string();
    // A QDF file without the mission's channels, and a path that names no file.
    const std::string empty = base + "/empty.qdf";
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(empty, 1));
        ASSERT_NE(Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef(file), nullptr);
        ASSERT_NE(file.F_addChannel(1, "UTC", "UTC", Storage_Qdf_Common::CQdfUtcPacketV3::kPacketDefId),
                  nullptr);
        Storage_Qdf::_S_qdfHeader header;
        ASSERT_TRUE(file.F_writeHeader(header));
        ASSERT_TRUE(file.F_close());
    }
    struct _S_case
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string error;
    };
    const _S_case cases[] = {
        {{base + "/missing.qdf", base + "/out.log"}, 1, "cannot read " + base + "/missing.qdf"},
        {{empty, base + "/out.log"}, 1, "the UTC channel has no packet"},
        {{empty}, 2, "usage: make_sample_rawlog [--protect SETTINGS] [--imu KIND] MISSION.qdf OUTPUT.log"},
        {{"--imu", "imu3", empty, base + "/out.log"},
         2,
         "usage: make_sample_rawlog [--protect SETTINGS] [--imu KIND] MISSION.qdf OUTPUT.log"},
        {{"--protect", base + "/none.conf.xml", empty, base + "/out.log"},
         2,
         base + "/none.conf.xml holds no cipher key"},
    };
    for (const _S_case& entry : cases)
    {
        std::vector<std::string> arguments = {SAMPLE_RAWLOG_PROGRAM};
        arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
        const _S_run run = F_run(arguments);
        EXPECT_EQ(run.exitCode, entry.exitCode) << entry.error;
        EXPECT_NE(run.error.find(entry.error), std::string::npos) << run.error;
        EXPECT_FALSE(std::filesystem::exists(base + "/out.log")) << entry.error;
    }
}

namespace
{

// The log with one IMU date moved far off (its checksum made anew): the telegram's id and version
// are the sample's Imu 0x10, the date the 32-bit count at byte 4.
std::string F_withDamagedImuDate(std::string log, std::size_t imuIndex)
{
    std::size_t seen = 0;
    for (std::size_t at = 0; at + 3 < log.size();)
    {
        const std::size_t length = static_cast<std::uint8_t>(log[at + 1]);
        if (length == 0)
            break;
        if (log[at + 2] == 12 && log[at + 3] == 0x10 && seen++ == imuIndex)
        {
            log[at + 4] = static_cast<char>(static_cast<std::uint8_t>(log[at + 4]) ^ 0x40);
            unsigned sum = 0;
            for (std::size_t i = 0; i + 2 < length; ++i)
                sum += static_cast<std::uint8_t>(log[at + i]);
            log[at + length - 2] = static_cast<char>((sum >> 8) & 0xFF);
            log[at + length - 1] = static_cast<char>(sum & 0xFF);
            break;
        }
        at += length;
    }
    return log;
}

// The text of the report's element, empty when there is none.
std::string F_reportElement(const std::string& report, const std::string& element)
{
    const std::string open = "<" + element + ">";
    const std::size_t start = report.find(open);
    if (start == std::string::npos)
        return {};
    const std::size_t end = report.find("</" + element + ">", start);
    return report.substr(start + open.size(), end - start - open.size());
}

} // namespace

// Decoding runs over an earlier decoding, one per kind of log: the plain log, protected logs of each
// IMU kind under the right key, another key, no key and /decipher no, and a log with one damaged
// IMU date. A run that fails leaves the earlier set byte for byte; the others' reports give the exit
// code's result and every loss the console warns of; no IMU value of a protected telegram is written
// unless its key deciphered it.
TEST(SampleRawLog, ProtectedLogsOfEachImuKindAndTheReportsOfTheirRuns)
{
#ifndef SAMPLE_MISSION_PROGRAM
    GTEST_SKIP() << "the sample mission program is not built";
#else
    const _S_keyedSample sample;
    const auto& [folder, base, mission, decoder, otherKey, written] = sample;
    ASSERT_TRUE(written);
    const std::string settings = base + "/site/PelkorDecode.conf.xml";
    const std::vector<std::string> kinds{"imu10", "imu2-10", "imu2-11", "imu2-20"};
    for (const std::string& kind : kinds)
    {
        ASSERT_EQ(
            F_run({SAMPLE_RAWLOG_PROGRAM, "--imu", kind, mission, base + "/plain-" + kind + ".log"}).exitCode,
            0);
        const _S_run written = F_run({SAMPLE_RAWLOG_PROGRAM, "--protect", settings, "--imu", kind, mission,
                                      base + "/" + kind + ".log"});
        ASSERT_EQ(written.exitCode, 0) << written.error;
        EXPECT_NE(written.output.find(kind == "imu2-20" ? "(external key)" : "(internal key)"),
                  std::string::npos);
        ASSERT_EQ(F_run({decoder, "/f", "qdf", "/decipher", "no", "/o", base + "/plain-" + kind + ".qdf",
                         base + "/plain-" + kind + ".log"})
                      .exitCode,
                  0);
    }
    const std::string damaged = folder.F_write(
        "damaged.log", F_withDamagedImuDate(PelkorTest::F_readFile(base + "/plain-imu10.log"), 36000));

    std::filesystem::create_directories(base + "/set");
    const std::string set = base + "/set/d.qdf";
    ASSERT_EQ(F_run({decoder, "/f", "qdf", "/decipher", "no", "/o", set, base + "/plain-imu10.log"}).exitCode,
              0);

    const std::string noCipher = "no cipher key is set";
    const std::string leftOut = "72001 protected IMU telegrams could not be deciphered and were left out.";
    const std::string off = "the IMU telegrams of this log are protected and deciphering is off";
    const std::string refused = "hold values that no IMU measures";
    struct _S_row
    {
        std::string why;
        std::vector<std::string> arguments;
        int exitCode;
        std::string result;              // of the report; none when the run fails
        std::vector<std::string> losses; // the console's warnings, which the report gives too
        std::string samePacketsAs;       // the data file that holds the same packets
    };
    std::vector<_S_row> rows{
        {"plain, /decipher no",
         {decoder, "/decipher", "no", base + "/plain-imu10.log"},
         0,
         "success",
         {},
         "plain-imu10"},
        {"damaged date",
         {decoder, "/decipher", "no", damaged},
         4,
         "incomplete",
         {"was left out: its date breaks the time line of the telegrams on both sides of it"},
         ""},
    };
    for (const std::string& kind : kinds)
    {
        const std::string log = base + "/" + kind + ".log";
        rows.push_back({kind + " under its key", {decoder, log}, 0, "success", {}, "plain-" + kind});
        rows.push_back({kind + " under another key", {otherKey, log}, 2, "", {}, ""});
        rows.push_back({kind + " without a key",
                        {PELKOR_DECODE_PROGRAM, log},
                        4,
                        "incomplete",
                        {noCipher, leftOut},
                        ""});
        rows.push_back({kind + " with /decipher no",
                        {decoder, "/decipher", "no", log},
                        4,
                        "incomplete",
                        {off, leftOut},
                        ""});
    }
    for (const _S_row& row : rows)
    {
        SCOPED_TRACE(row.why);
        std::vector<std::string> arguments{row.arguments.front(), "/f", "qdf", "/o", set};
        arguments.insert(arguments.end(), row.arguments.begin() + 1, row.arguments.end());
        const auto earlierFiles = F_folderFiles(base + "/set");
        const _S_run run = F_run(arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.output;
        if (row.exitCode == 2)
        {
            EXPECT_NE(run.output.find(refused), std::string::npos) << run.output;
            // Nothing said of segments that were never decoded.
            EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
            EXPECT_TRUE(F_folderFiles(base + "/set") == earlierFiles) << "the earlier set is kept whole";
            continue;
        }
        const std::string report = PelkorTest::F_readFile(base + "/set/d.log.xml");
        EXPECT_EQ(F_reportElement(report, "result"), row.result) << report;
        std::size_t warnings = 0;
        for (std::size_t at = run.output.find("warning : "); at != std::string::npos;
             at = run.output.find("warning : ", at + 1))
        {
            ++warnings;
            const std::string text = run.output.substr(at + 10, run.output.find('\n', at) - at - 10);
            EXPECT_NE(report.find(">" + text + "<"), std::string::npos) << text << "\n" << report;
        }
        EXPECT_EQ(warnings, row.losses.size()) << run.output;
        for (const std::string& loss : row.losses)
            EXPECT_NE(run.output.find(loss), std::string::npos) << run.output;
        const auto packets = F_allPackets(base + "/set/d-ins.qdf");
        ASSERT_EQ(packets.count("IMU"), 1u);
        if (!row.samePacketsAs.empty())
            EXPECT_TRUE(packets == F_allPackets(base + "/" + row.samePacketsAs + "-ins.qdf"));
        else if (row.why == "damaged date")
            EXPECT_EQ(packets.at("IMU").size(), 72000u);
        else
            EXPECT_TRUE(packets.at("IMU").empty()) << packets.at("IMU").size() << " IMU packets written";
    }
#endif
}
