// The engine program as a real child over real pipes, as the GUI runs it.
#include "engine/tests/engine_test_support.h"
#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

using Communication_Process::CProcess;
using Communication_Process::CProcessPipe;

namespace
{

const std::string c_data = TEST_DATA_DIR;

using Process_Test::CChild;

std::size_t F_count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The figures of one solution in the comparison's table, in metres: horizontal RMS and maximum outside
// the outage, then inside it, the heading RMS (degrees), then the vertical RMS and maximum over the
// whole period.
struct _S_figures
{
    double rmsOut = 0.0;
    double maxOut = 0.0;
    double rmsIn = 0.0;
    double maxIn = 0.0;
    double headingRms = 0.0;
    double verticalRms = 0.0;
    double verticalMax = 0.0;
};

std::map<std::string, _S_figures> F_parseComparison(const std::string& table)
{
    std::map<std::string, _S_figures> rows;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string name;
        double all = 0.0, largest = 0.0, headingMax = 0.0;
        _S_figures figures;
        if (fields >> name >> all >> largest >> figures.rmsOut >> figures.maxOut >> figures.rmsIn >>
            figures.maxIn >> figures.headingRms >> headingMax >> figures.verticalRms >> figures.verticalMax)
            rows[name] = figures;
    }
    return rows;
}

// Channel name -> number of packets of a result file, read back with the QDF reader.
std::map<std::string, std::size_t> F_packetCounts(const std::string& path)
{
    std::map<std::string, std::size_t> counts;
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return counts;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
        counts[channel->F_getName()] = 0;
    Storage_Qdf::_S_qdfPacketHead head;
    // The reader stops on each packet it finds: the next search starts past it.
    while (file.F_readNextPacket(head) && head.size > 0 &&
           file.F_setPosition(file.F_getPosition() + head.size))
        if (const Storage_Qdf::CQdfChannel* channel = file.F_getChannel(head.channelId))
            ++counts[channel->F_getName()];
    return counts;
}

// Channel name -> the payloads of its packets in their order.
std::map<std::string, std::vector<std::vector<std::uint8_t>>> F_payloads(const std::string& path)
{
    std::map<std::string, std::vector<std::vector<std::uint8_t>>> payloads;
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return payloads;
    for (Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
    {
        auto& list = payloads[channel->F_getName()];
        std::vector<std::uint8_t> buffer(channel->F_getPacketDef().F_getTotalSize() + 1024);
        std::uint32_t count = 0;
        channel->P_setPosition(0);
        while (channel->F_readNextPacket(buffer.data(), static_cast<std::uint32_t>(buffer.size()), count))
            list.emplace_back(buffer.begin(), buffer.begin() + count);
    }
    return payloads;
}

void P_runToTheEnd(const std::vector<std::string>& arguments, std::chrono::minutes timeout)
{
    CChild child(arguments);
    std::string output, error;
    child.F_finish(output, error, timeout);
    ASSERT_EQ(child.F_process().F_getExitCode(), 0) << arguments.front() << "\n" << output << error;
}

} // namespace

TEST(EngineProcess, DecodedRawLogOfTheSampleGivesTheSameResultsAsTheMission)
{
    // The sample mission, its raw log as the INS writes it and the decoder's file of that log: the
    // engine's three passes on the decoded file are the passes on the mission, packet for packet.
    Engine_Test::CTemporaryFolder folder;
    P_runToTheEnd({MAKE_SAMPLE_MISSION_PROGRAM, folder.F_folder(), "2"}, std::chrono::minutes(2));
    P_runToTheEnd({MAKE_SAMPLE_RAWLOG_PROGRAM, folder.F_path("mission.qdf"), folder.F_path("mission.log")},
                  std::chrono::minutes(2));
    std::filesystem::create_directories(folder.F_path("decoded"));
    P_runToTheEnd({PELKOR_DECODE_PROGRAM, "/f", "qdf", "/decipher", "no", "/o",
                   folder.F_path("decoded/mission.qdf"), folder.F_path("mission.log")},
                  std::chrono::minutes(5));
    std::ifstream jobFile(folder.F_path("job.xml"));
    std::string job((std::istreambuf_iterator<char>(jobFile)), std::istreambuf_iterator<char>());
    const std::string input = "<inputFile path=\"mission.qdf\"";
    const std::string output = "<outputFile id=\"output\" path=\"result.qdf\"";
    ASSERT_NE(job.find(input), std::string::npos) << job;
    ASSERT_NE(job.find(output), std::string::npos) << job;
    job.replace(job.find(input), input.size(), "<inputFile path=\"decoded/mission-ins.qdf\"");
    job.replace(job.find(output), output.size(), "<outputFile id=\"output\" path=\"decoded/result.qdf\"");
    std::ofstream(folder.F_path("job-decoded.xml")) << job;
    P_runToTheEnd({PELKOR_INS_PROGRAM, folder.F_path("job.xml")}, std::chrono::minutes(10));
    P_runToTheEnd({PELKOR_INS_PROGRAM, folder.F_path("job-decoded.xml")}, std::chrono::minutes(10));
    for (const char* name : {"result-fw.qdf", "result-bw.qdf", "result.qdf"})
    {
        const auto mission = F_payloads(folder.F_path(name));
        const auto decoded = F_payloads(folder.F_path(std::string("decoded/") + name));
        ASSERT_TRUE(mission.count("demo-nav") != 0 && !mission.at("demo-nav").empty()) << name;
        EXPECT_EQ(decoded.size(), mission.size()) << name;
        for (const auto& [channel, packets] : mission)
        {
            ASSERT_EQ(decoded.count(channel), 1u) << name << " " << channel;
            const auto& other = decoded.at(channel);
            ASSERT_EQ(other.size(), packets.size()) << name << " " << channel;
            for (std::size_t i = 0; i < packets.size(); ++i)
                ASSERT_EQ(other[i], packets[i]) << name << " " << channel << " packet " << i;
        }
    }
}

TEST(EngineProcess, SampleMissionRunsInThreePassesAndTheSmoothedSolutionIsTheBest)
{
    // Five minutes at rest and fifteen of motion with the GNSS outage from 900 s to 960 s: long enough
    // for the backward pass to settle before it meets the outage (about 15 s with the sanitizers).
    Engine_Test::CTemporaryFolder folder;
    const std::string mission = folder.F_folder();
    {
        CChild maker({MAKE_SAMPLE_MISSION_PROGRAM, mission, "15"});
        std::string output, error;
        maker.F_finish(output, error, std::chrono::minutes(2));
        ASSERT_EQ(maker.F_process().F_getExitCode(), 0) << error;
    }
    {
        CChild engine({PELKOR_INS_PROGRAM, folder.F_path("job.xml")});
        std::string output, error;
        engine.F_finish(output, error, std::chrono::minutes(20));
        ASSERT_EQ(engine.F_process().F_getExitCode(), 0) << output << error;
        EXPECT_NE(output.find("performing smoothing pass"), std::string::npos) << output;
        EXPECT_NE(output.find("processing completed"), std::string::npos) << output;
    }
    for (const char* name : {"result-fw.qdf", "result-bw.qdf", "result.qdf"})
        EXPECT_TRUE(std::filesystem::exists(folder.F_path(name))) << name;
    // Both pass files carry the filter's algorithm status and the GNSS receiver's status beside the
    // navigation.
    for (const char* name : {"result-fw.qdf", "result-bw.qdf"})
    {
        const auto counts = F_packetCounts(folder.F_path(name));
        EXPECT_GT(counts.count("demo-nav") ? counts.at("demo-nav") : 0u, 0u) << name;
        for (const char* channel : {"ALGO_RD_STATUS", "GNSS-sst"})
            EXPECT_GT(counts.count(channel) ? counts.at(channel) : 0u, 0u)
                << name << " " << channel << " " << ::testing::PrintToString(counts);
    }

    CChild compare({COMPARE_WITH_TRUTH_PROGRAM, folder.F_path("truth.csv"), "310", "900", "960",
                    "forward=" + folder.F_path("result-fw.qdf") + ":demo-nav",
                    "backward=" + folder.F_path("result-bw.qdf") + ":demo-nav",
                    "smoothed=" + folder.F_path("result.qdf") + ":demo-nav"});
    std::string table, error;
    compare.F_finish(table, error, std::chrono::minutes(2));
    ASSERT_EQ(compare.F_process().F_getExitCode(), 0) << error;
    const auto rows = F_parseComparison(table);
    ASSERT_EQ(rows.count("forward") + rows.count("backward") + rows.count("smoothed"), 3u) << table;
    const _S_figures& forward = rows.at("forward");
    const _S_figures& backward = rows.at("backward");
    const _S_figures& smoothed = rows.at("smoothed");
    // With GNSS the smoothed solution beats both passes and stays within 5 cm; in the outage it
    // holds at least four times closer than the forward pass's worst.
    EXPECT_LT(smoothed.rmsOut, 0.05) << table;
    EXPECT_LT(smoothed.rmsOut, forward.rmsOut) << table;
    EXPECT_LT(smoothed.rmsOut, backward.rmsOut) << table;
    EXPECT_LE(smoothed.maxIn, 0.25 * forward.maxIn) << table;
    // The GNSS heights hold the vertical channel to centimetres too.
    EXPECT_LT(smoothed.verticalRms, 0.05) << table;
    EXPECT_LT(smoothed.verticalMax, 0.25) << table;
}

// Errors of single epochs of the solutions against the truth, as compare_with_truth --epochs writes
// them: time (ms) -> solution name -> north, east, up (m).
using TEpochErrors = std::map<long, std::map<std::string, std::array<double, 3>>>;

TEpochErrors F_readEpochErrors(const std::string& path)
{
    TEpochErrors epochs;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string name, cell;
        std::vector<double> values;
        std::getline(fields, name, ',');
        while (std::getline(fields, cell, ','))
            values.push_back(std::strtod(cell.c_str(), nullptr));
        if (values.size() >= 4)
            epochs[std::lround(values[0] * 1000.0)][name] = {values[1], values[2], values[3]};
    }
    return epochs;
}

// Runs a program of the sample missions (maker, engine, comparison) to its end and answers its
// standard output; a failure is reported with what the program printed.
std::string F_runToEnd(const std::vector<std::string>& arguments, std::chrono::minutes limit)
{
    CChild child(arguments);
    std::string output, error;
    child.F_finish(output, error, limit);
    EXPECT_EQ(child.F_process().F_getExitCode(), 0) << arguments.front() << "\n" << output << error;
    return output;
}

TEST(EngineProcess, TacticalMissionSmoothedSolutionHoldsAfterEachOutageAndAtTheStart)
{
    // A tactical-grade IMU whose figures the job gives, the start position and attitude given, and
    // GNSS outages of 10, 60 and 120 s; 140 s of GNSS at the end let the backward pass settle.
    Engine_Test::CTemporaryFolder folder;
    const std::string mission = folder.F_folder();
    const std::vector<std::pair<double, double>> outages = {{120.0, 10.0}, {240.0, 60.0}, {420.0, 120.0}};
    std::vector<std::string> arguments = {MAKE_SAMPLE_MISSION_PROGRAM, "--tactical", "--given-start",
                                          "--rest", "20"};
    for (const auto& [start, seconds] : outages)
    {
        arguments.push_back("--outage");
        arguments.push_back(std::to_string(start) + ":" + std::to_string(seconds));
    }
    arguments.push_back(mission);
    arguments.push_back("11");
    F_runToEnd(arguments, std::chrono::minutes(2));
    F_runToEnd({PELKOR_INS_PROGRAM, folder.F_path("job.xml")}, std::chrono::minutes(20));
    const std::string table = F_runToEnd({COMPARE_WITH_TRUTH_PROGRAM, "--epochs", folder.F_path("epochs.csv"),
                                          folder.F_path("truth.csv"), "0", "420", "540",
                                          "forward=" + folder.F_path("result-fw.qdf") + ":demo-nav",
                                          "backward=" + folder.F_path("result-bw.qdf") + ":demo-nav",
                                          "smoothed=" + folder.F_path("result.qdf") + ":demo-nav"},
                                         std::chrono::minutes(2));
    const TEpochErrors epochs = F_readEpochErrors(folder.F_path("epochs.csv"));
    ASSERT_FALSE(epochs.empty()) << table;

    // In the 30 s after each outage no smoothed epoch is more than 2 cm worse than the better pass.
    const auto horizontal = [](const std::array<double, 3>& e) { return std::hypot(e[0], e[1]); };
    for (const auto& [start, seconds] : outages)
    {
        const long end = std::lround((start + seconds) * 1000.0);
        std::size_t compared = 0;
        for (auto it = epochs.lower_bound(end); it != epochs.end() && it->first < end + 30000; ++it)
        {
            const auto& solutions = it->second;
            if (solutions.size() != 3)
                continue;
            ++compared;
            const double better =
                std::min(horizontal(solutions.at("forward")), horizontal(solutions.at("backward")));
            EXPECT_LE(horizontal(solutions.at("smoothed")), better + 0.02)
                << "at " << it->first / 1000.0 << " s after the outage of " << seconds << " s";
        }
        EXPECT_GE(compared, 290u) << "outage of " << seconds << " s";
    }
    // The smoothed height of the first seconds, where the forward pass starts from the given position.
    std::size_t heights = 0;
    for (auto it = epochs.begin(); it != epochs.end() && it->first < 5000; ++it)
        if (it->second.count("smoothed"))
        {
            ++heights;
            EXPECT_LE(std::fabs(it->second.at("smoothed")[2]), 0.05) << "at " << it->first / 1000.0 << " s";
        }
    EXPECT_GE(heights, 45u);
    const auto rows = F_parseComparison(table);
    ASSERT_EQ(rows.count("smoothed"), 1u) << table;
    EXPECT_LT(rows.at("smoothed").maxIn, 0.5) << table;
}

std::string F_readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of the sample's job with texts replaced (what, with).
std::string F_writeJobWith(const Engine_Test::CTemporaryFolder& folder, const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& replacements)
{
    std::string job = F_readFile(folder.F_path("job.xml"));
    for (const auto& [what, with] : replacements)
    {
        const std::size_t at = job.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        if (at != std::string::npos)
            job.replace(at, what.size(), with);
    }
    const std::string path = folder.F_path(name);
    std::ofstream(path) << job;
    return path;
}

TEST(EngineProcess, AnOutputRateThatGivesNoNavigationPacketIsRefusedBeforeThePasses)
{
    // 80 s of data: the output's rate must be positive and fit in that period.
    Engine_Test::CTemporaryFolder folder;
    F_runToEnd({MAKE_SAMPLE_MISSION_PROGRAM, "--rest", "20", folder.F_folder(), "1"},
               std::chrono::minutes(2));
    struct _S_case
    {
        const char* rate;
        const char* refusal; // empty: accepted
    };
    const _S_case cases[] = {
        {"0", "has the output rate 0 s: the time between two of its navigation packets must be positive"},
        {"-1", "has the output rate -1 s: the time between two of its navigation packets must be positive"},
        {"1e-8",
         "has the output rate 1e-08 s: the time between two of its navigation packets must be positive"},
        {"1e308", "has the output rate 1e+308 s, longer than the processing period (80 s): it would hold no "
                  "navigation packet"},
        {"100", "has the output rate 100 s, longer than the processing period (80 s): it would hold no "
                "navigation packet"},
        {"0.5", ""},
    };
    int index = 0;
    for (const _S_case& c : cases)
    {
        const std::string result = "rate" + std::to_string(++index);
        const std::string job =
            F_writeJobWith(folder, result + ".xml",
                           {{"<rate value=\"0.1\"/>", std::string("<rate value=\"") + c.rate + "\"/>"},
                            {"path=\"result.qdf\"", "path=\"" + result + ".qdf\""}});

        CChild engine({PELKOR_INS_PROGRAM, "/remote", job});
        std::string text, error;
        const int code = engine.F_finish(text, error, std::chrono::minutes(5));
        const auto packets = F_packetCounts(folder.F_path(result + ".qdf"));
        if (*c.refusal == '\0')
        {
            EXPECT_EQ(code, 0) << c.rate << "\n" << text;
            EXPECT_GT(packets.count("demo-nav") ? packets.at("demo-nav") : 0u, 150u) << c.rate;
            continue;
        }
        EXPECT_EQ(code, 2) << c.rate << "\n" << text;
        EXPECT_NE(text.find("message error \"the output 'demo' " + std::string(c.refusal)), std::string::npos)
            << c.rate << "\n"
            << text;
        EXPECT_EQ(text.find("performing forward pass"), std::string::npos) << c.rate << "\n" << text;
        for (const char* suffix : {".qdf", "-fw.qdf", "-bw.qdf"})
            EXPECT_FALSE(std::filesystem::exists(folder.F_path(result + suffix))) << c.rate << suffix;
    }
}

// A run that cannot go on says why, naming the file as the system resolved it, and no warning before
// says that it goes on.
TEST(EngineProcess, ARunsErrorsNameTheFileAsResolvedAndTheSystemsReason)
{
    Engine_Test::CTemporaryFolder folder;
    F_runToEnd({MAKE_SAMPLE_MISSION_PROGRAM, "--rest", "20", "--sensors", "usbl", folder.F_folder(), "1"},
               std::chrono::minutes(2));
    const std::string at = folder.F_path("");
    struct _S_case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> changes; // of the job
        const char* temporaryFolder;                              // TMPDIR, none when null
        std::string error;
    };
    const _S_case cases[] = {
        {"missing input file",
         {{R"(<inputFile path="mission.qdf")", R"(<inputFile path="./data/../nosuch/mission.qdf")"}},
         nullptr,
         "failed to open input file: " + at + "nosuch/mission.qdf: No such file or directory."},
        {"missing water-profile database",
         {{"</insProcessing>",
           R"(<water method="density-profile" profileSelection="time"><profile path="profiles/../cast.wpd" )"
           R"(label="cast" dateTime="2026-01-01T00:00:00" latitude="47.5" longitude="-3.25"/></water>)"
           "</insProcessing>"}},
         nullptr,
         "failed to read the water density profile of the database '" + at +
             "cast.wpd': No such file or directory."},
        {"temporary folder that does not exist",
         {},
         "/nonexistent/engine-temporary",
         "the folder of the run's working files /nonexistent/engine-temporary cannot hold them: No such file "
         "or "
         "directory."},
        {"transponder without a fix",
         {{"<transponderCode>12<", "<transponderCode>7<"}},
         nullptr,
         "the transponder code 7 of the usbl 'USBL' names no beacon of its channel BEACON_POSITION of the "
         "file " +
             at + "mission.qdf: there is no fix of it to process."},
    };
    int index = 0;
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string result = "error" + std::to_string(++index);
        std::vector<std::pair<std::string, std::string>> changes = c.changes;
        changes.emplace_back("path=\"result.qdf\"", "path=\"" + result + ".qdf\"");
        const std::string job = F_writeJobWith(folder, result + ".xml", changes);
        const char* saved = std::getenv("TMPDIR");
        const std::string previous = saved ? saved : "";
        if (c.temporaryFolder)
            ::setenv("TMPDIR", c.temporaryFolder, 1);
        CChild engine({PELKOR_INS_PROGRAM, "/remote", job});
        if (c.temporaryFolder && saved)
            ::setenv("TMPDIR", previous.c_str(), 1);
        else if (c.temporaryFolder)
            ::unsetenv("TMPDIR");
        std::string text, error;
        EXPECT_EQ(engine.F_finish(text, error, std::chrono::minutes(5)), 2) << text;
        EXPECT_NE(text.find("message error \"" + c.error), std::string::npos) << text;
        EXPECT_EQ(text.find("goes on"), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(folder.F_path(result + ".qdf")));
    }
}

TEST(EngineProcess, ASecondRunOnTheSameOutputsIsRefusedAndAKilledRunLeavesThemFree)
{
    Engine_Test::CTemporaryFolder folder;
    F_runToEnd({MAKE_SAMPLE_MISSION_PROGRAM, "--rest", "20", folder.F_folder(), "5"},
               std::chrono::minutes(2));
    const std::string job = folder.F_path("job.xml");
    CChild first({PELKOR_INS_PROGRAM, "/remote", job});
    ASSERT_TRUE(first.F_waitForOutput("performing forward pass", std::chrono::minutes(2)))
        << first.F_output();
    {
        // The same job, and another job that names the same output through another path.
        const std::string other =
            F_writeJobWith(folder, "job-other.xml", {{"path=\"result.qdf\"", "path=\"./result.qdf\""}});
        for (const std::string& second : {job, other})
        {
            CChild refused({PELKOR_INS_PROGRAM, "/remote", second});
            std::string text, error;
            EXPECT_EQ(refused.F_finish(text, error, std::chrono::minutes(2)), 2) << text;
            EXPECT_EQ(text.rfind("message error \"the output files of " + folder.F_path("result.qdf") +
                                     " are being written by another run (process " +
                                     std::to_string(first.F_process().F_getProcessId()) +
                                     "): this run stops and writes nothing.\"\r\n",
                                 0),
                      0u)
                << text;
        }
    }
    EXPECT_TRUE(first.F_process().F_isRunning());
    // Killed, the first run leaves no lock behind: the next run goes through.
    ASSERT_EQ(::kill(first.F_process().F_getProcessId(), SIGKILL), 0);
    first.F_finish();
    const std::string text = F_runToEnd({PELKOR_INS_PROGRAM, "/remote", job}, std::chrono::minutes(5));
    EXPECT_NE(text.find("processing completed"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(folder.F_path(".result.qdf.lock")));
    EXPECT_GT(F_packetCounts(folder.F_path("result.qdf")).at("demo-nav"), 0u);
}

TEST(EngineProcess, ImuFileCutShortIsWarnedWithWhatIsLost)
{
    // The sample mission cut at 40 %, inside a packet: the run warns before its passes, naming the
    // file, its size and the time after which its IMU data are lost; the test stops it there.
    Engine_Test::CTemporaryFolder folder;
    {
        CChild maker({MAKE_SAMPLE_MISSION_PROGRAM, folder.F_folder(), "2"});
        std::string output, error;
        maker.F_finish(output, error, std::chrono::minutes(2));
        ASSERT_EQ(maker.F_process().F_getExitCode(), 0) << error;
    }
    const std::string mission = folder.F_path("mission.qdf");
    const std::uintmax_t size = std::filesystem::file_size(mission) * 2 / 5;
    std::filesystem::resize_file(mission, size);
    CChild engine({PELKOR_INS_PROGRAM, "/remote", folder.F_path("job.xml")});
    const std::string expected = "message warning \"the IMU file " + mission +
                                 " is cut short: its IMU channel goes on beyond the end of the file (" +
                                 std::to_string(size) + " bytes), so the IMU data after ";
    const bool warned = engine.F_waitForOutput(expected);
    ::kill(engine.F_process().F_getProcessId(), SIGINT);
    std::string output, error;
    engine.F_finish(output, error, std::chrono::minutes(5));
    EXPECT_TRUE(warned) << output;
    EXPECT_NE(output.find(" s are lost and the processing ends there.\""), std::string::npos) << output;
}

TEST(EngineProcess, BackwardPassHoldsItsHeadingOnATacticalImuWithoutBias)
{
    // The backward pass starts 2 degrees uncertain in heading and learns it from the turns as the
    // forward pass does; with an IMU that has noise only (the filter estimates no sensor bias) it
    // settles to about 0.3 degree RMS, as far as its standard deviation says. The same mission with the
    // IMU's 1 deg/h gyro bias, which the filter does not model, leaves it about 0.9 degree off.
    Engine_Test::CTemporaryFolder folder;
    F_runToEnd({MAKE_SAMPLE_MISSION_PROGRAM, "--tactical", "--given-start", "--rest", "20", "--outage",
                "200:10", "--imu-bias-scale", "0", folder.F_folder(), "10"},
               std::chrono::minutes(2));
    F_runToEnd({PELKOR_INS_PROGRAM, folder.F_path("job.xml")}, std::chrono::minutes(20));
    const std::string table = F_runToEnd({COMPARE_WITH_TRUTH_PROGRAM, folder.F_path("truth.csv"), "0", "200",
                                          "210", "forward=" + folder.F_path("result-fw.qdf") + ":demo-nav",
                                          "backward=" + folder.F_path("result-bw.qdf") + ":demo-nav"},
                                         std::chrono::minutes(2));
    const auto rows = F_parseComparison(table);
    ASSERT_EQ(rows.count("forward") + rows.count("backward"), 2u) << table;
    EXPECT_LT(rows.at("forward").headingRms, 0.1) << table;
    EXPECT_LT(rows.at("backward").headingRms, 0.5) << table;
    EXPECT_LT(rows.at("backward").rmsOut, 0.05) << table;
}

// The output of the test data's job in a folder of the test's own: a run locks its output's name, and
// the job's own "./result.qdf" would be one file for every test that runs the job at once.
struct _S_ownOutput
{
    Test_Support::CTemporaryFolder folder;
    std::string path = folder.F_path("result.qdf");
};

TEST(EngineProcess, RemoteJobWhoseFirstStepFailsEndsByItselfWithStandardInputOpen)
{
    const _S_ownOutput result;
    CChild child({PELKOR_INS_PROGRAM, "/remote", "/file", "output", result.path, c_data + "/job.xml"});
    std::string output;
    std::string error;
    child.F_finish(output, error);
    EXPECT_EQ(output, "message error \"failed to open input file: " + c_data +
                          "/mission.qdf: No such file or directory.\"\r\n"
                          "progress 100.000000\r\n");
    EXPECT_EQ(F_count(output, "progress 100"), 1u);
    EXPECT_EQ(error, "");
    EXPECT_EQ(child.F_process().F_getExitCode(), 2);
    EXPECT_EQ(child.F_process().F_getTerminationSignal(), 0);
}

TEST(EngineProcess, RemoteJobThatNoReaderAcceptsReportsTheSchemaErrors)
{
    CChild child({PELKOR_INS_PROGRAM, "/remote", c_data + "/not_a_job.xml"});
    std::string output;
    std::string error;
    child.F_finish(output, error);
    // The reader names what it refused, then the run reports the load and the schema's findings.
    EXPECT_EQ(output.rfind("message error \"element 'outputFile' is missing\"\r\n"
                           "message error \"failed to load the parameter file.\"\r\n"
                           "message error \"failed to validate the parameter file: ",
                           0),
              0u)
        << output;
    EXPECT_GE(F_count(output, "message error \"failed to validate the parameter file: "), 1u) << output;
    EXPECT_EQ(F_count(output, "progress 100"), 1u);
    EXPECT_EQ(output.substr(output.size() - 21), "progress 100.000000\r\n");
    EXPECT_EQ(child.F_process().F_getExitCode(), 2);
}

TEST(EngineProcess, InterruptDuringALongStepStopsTheRun)
{
    const _S_ownOutput result;
    ::setenv("PELKOR_STUB_PASS_MS", "60000", 1);
    CChild child({PELKOR_INS_STUB_PROGRAM, "/remote", "/file", "output", result.path, c_data + "/job.xml"});
    ::unsetenv("PELKOR_STUB_PASS_MS");
    ASSERT_TRUE(child.F_waitForOutput("performing forward pass"));
    ASSERT_EQ(::kill(child.F_process().F_getProcessId(), SIGINT), 0);
    std::string output;
    std::string error;
    child.F_finish(output, error);
    EXPECT_EQ(F_count(output, "message info \"processing aborted after 00:00:"), 1u) << output;
    EXPECT_EQ(F_count(output, "processing completed"), 0u);
    EXPECT_EQ(F_count(output, "progress 100"), 1u);
    EXPECT_EQ(child.F_process().F_getExitCode(), 3);
    EXPECT_EQ(child.F_process().F_getTerminationSignal(), 0);
}

TEST(EngineProcess, InteractiveRunToTheEndExitsWithZero)
{
    const _S_ownOutput result;
    CChild child({PELKOR_INS_STUB_PROGRAM, "/file", "output", result.path, c_data + "/job.xml"});
    std::string output;
    std::string error;
    child.F_finish(output, error);
    // Its output, a pipe and no terminal, is its log: it starts with the first message, no prompt.
    EXPECT_TRUE(output.rfind("info : ", 0) == 0 || output.rfind("warning : ", 0) == 0) << output;
    EXPECT_EQ(output.find("? "), std::string::npos) << output;
    EXPECT_NE(output.find("info : processing completed in 00:00:00\n"), std::string::npos) << output;
    EXPECT_EQ(child.F_process().F_getExitCode(), 0);
}

TEST(EngineProcess, CommandLineErrorExitsWithMinusOne)
{
    CChild child({PELKOR_INS_PROGRAM, "/ephemeris", c_data + "/job.xml"});
    std::string output;
    std::string error;
    child.F_finish(output, error);
    EXPECT_EQ(error,
              "/ephemeris option reserved for future use.\nError : command line syntax is not valid!\n");
    EXPECT_EQ(output.rfind("  Usage : PelkorIns", 0), 0u);
    EXPECT_EQ(child.F_process().F_getExitCode(), 255);
}
