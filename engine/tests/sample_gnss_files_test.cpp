// The sample mission's GNSS receiver files as RTKLIB reads them: rnx2rtkp, run as a child on the
// rover against the base station, fixes the ambiguities and finds the antenna's track; and the
// mission's job with the GNSS engine, run by the engine on those files through the real filter
// library and RTKLIB: each pass offers the engine's receiver every epoch once, its GNSS positions
// carry RTKLIB's geoid, its SIGIL windows are written, and the smoothed solution is within
// centimetres of the truth.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/job_run.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_gnss_files.h"
#include "engine/tests/truth_errors.h"
#include "foundation/tests/process_test_support.h"
#include "platform/file_stream.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Engine_Sample::_S_ecef;
using Engine_Sample::_S_missionSettings;
using Engine_Test::_S_epochError;
using Engine_Test::F_epochErrors;
using Engine_Test::F_run;

std::string F_findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Kinematic against the base on L1 and L2, fix and hold above 15 degrees. rnx2rtkp takes the
// troposphere's hydrostatic delay off every observation at the position it linearises at: three
// iterations bring that point from the single-point solution, metres off, onto the fixed one.
constexpr const char* c_options = R"(pos1-posmode       =kinematic
pos1-frequency     =l1+2
pos1-soltype       =forward
pos1-elmask        =15
pos1-dynamics      =off
pos1-tidecorr      =off
pos1-ionoopt       =off
pos1-tropopt       =off
pos1-sateph        =brdc
pos1-navsys        =1
pos2-armode        =fix-and-hold
pos2-arthres       =3
pos2-niter         =3
ant2-postype       =rinexhead
out-solformat      =xyz
out-outhead        =on
out-timesys        =gpst
out-timeform       =tow
out-timendec       =3
)";

struct _S_scores
{
    int epochs = 0;
    int fixed = 0;
    int inOutage = 0;
    double horizontalSquares = 0.0, verticalSquares = 0.0;
    double largest = 0.0; // m, the whole error
    double horizontalRms() const { return std::sqrt(horizontalSquares / epochs); }
    double verticalRms() const { return std::sqrt(verticalSquares / epochs); }
};

// The file's time of an RTKLIB solution epoch, given in GPS week and seconds of the week.
double F_fileSeconds(int week, double timeOfWeek)
{
    return (week - Engine_Sample::F_gpsWeekOfFileStart()) * 604800.0 + timeOfWeek -
           Engine_Sample::F_gpsTimeOfWeekOfFileStart();
}

// Each solution epoch against the antenna where the mission puts it.
_S_scores F_score(const std::string& solution, const _S_missionSettings& settings)
{
    _S_scores scores;
    std::istringstream lines(solution);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == '%')
            continue;
        std::istringstream fields(line);
        int week = 0, quality = 0;
        double timeOfWeek = 0.0;
        _S_ecef p;
        if (!(fields >> week >> timeOfWeek >> p.x >> p.y >> p.z >> quality))
        {
            ADD_FAILURE() << "unreadable solution line: " << line;
            continue;
        }
        const double t = F_fileSeconds(week, timeOfWeek);
        const double tag = std::round(t);
        EXPECT_NEAR(t, tag, 1e-3) << line;
        if (Engine_Sample::F_inGnssOutage(settings, tag))
            ++scores.inOutage;
        // The receiver observed its epoch at the tag less its clock's offset.
        const _S_ecef truth =
            Engine_Sample::F_roverAntennaPosition(settings, tag - Engine_Sample::F_roverClockOffset(tag));
        const double d[3] = {p.x - truth.x, p.y - truth.y, p.z - truth.z};
        const double r = std::sqrt(truth.x * truth.x + truth.y * truth.y);
        const double latitude = std::atan2(truth.z, r * (1.0 - 6.69437999014e-3)); // to 1e-3: plenty here
        const double longitude = std::atan2(truth.y, truth.x);
        const double up = std::cos(latitude) * std::cos(longitude) * d[0] +
                          std::cos(latitude) * std::sin(longitude) * d[1] + std::sin(latitude) * d[2];
        const double whole = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        ++scores.epochs;
        scores.fixed += quality == 1 ? 1 : 0;
        scores.verticalSquares += up * up;
        scores.horizontalSquares += whole - up * up;
        scores.largest = std::max(scores.largest, std::sqrt(whole));
    }
    return scores;
}

TEST(SampleGnssFiles, RtklibFixesTheRoverAgainstTheBaseAndFollowsTheAntenna)
{
    const std::string rnx2rtkp = F_findProgram("rnx2rtkp");
    if (rnx2rtkp.empty())
        GTEST_SKIP() << "rnx2rtkp is not installed (Debian package rtklib)";
    // A minute at rest, three minutes of motion with a 20 s outage, after which the rover locks on
    // again with new ambiguities. With the noise, millimetres; without it the files and RTKLIB's
    // model of them agree to a fraction of one, which no unmodelled effect would leave.
    struct _S_case
    {
        double noiseScale;
        double horizontalRms, verticalRms, largest; // m
    };
    for (const _S_case& c : {_S_case{1.0, 0.005, 0.008, 0.020}, _S_case{0.0, 0.0005, 0.0005, 0.0015}})
    {
        SCOPED_TRACE("noise scale " + std::to_string(c.noiseScale));
        _S_missionSettings settings;
        settings.restSeconds = 60.0;
        settings.motionSeconds = 180.0;
        settings.outages = {{150.0, 20.0}};
        settings.gnssNoiseScale = c.noiseScale;
        Engine_Test::CTemporaryFolder folder;
        ASSERT_EQ(Engine_Sample::F_writeGnssReceiverFiles(settings, folder.F_folder()), "");
        const std::string options = folder.F_path("kinematic.conf");
        const std::string solution = folder.F_path("rover.pos");
        {
            Platform::COutputFileStream out(options);
            out << c_options;
        }
        Process_Test::CChild child({rnx2rtkp, "-k", options, "-o", solution,
                                    folder.F_path(Engine_Sample::c_roverObservationFile),
                                    folder.F_path(Engine_Sample::c_baseObservationFile),
                                    folder.F_path(Engine_Sample::c_navigationFile)});
        std::string output, error;
        ASSERT_EQ(child.F_finish(output, error, std::chrono::minutes(2)), 0) << error;

        std::string text;
        {
            Platform::CInputFileStream in(solution);
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        const _S_scores scores = F_score(text, settings);
        // Every rover epoch, 0 to 240 s, but those of the outage.
        EXPECT_EQ(scores.epochs, 241 - 20);
        EXPECT_EQ(scores.inOutage, 0);
        EXPECT_GE(scores.fixed, scores.epochs - 2);
        EXPECT_LT(scores.horizontalRms(), c.horizontalRms);
        EXPECT_LT(scores.verticalRms(), c.verticalRms);
        EXPECT_LT(scores.largest, c.largest);
        std::printf("noise scale %.0f: %d epochs, %d fixed, horizontal RMS %.2f mm, vertical RMS %.2f mm, "
                    "largest %.2f mm\n",
                    c.noiseScale, scores.epochs, scores.fixed, scores.horizontalRms() * 1e3,
                    scores.verticalRms() * 1e3, scores.largest * 1e3);
    }
}

// The epochs of a RINEX observation file.
int F_observationEpochs(const std::string& path)
{
    std::istringstream lines(Engine_Test::F_readText(path));
    std::string line;
    int epochs = 0;
    while (std::getline(lines, line))
        epochs += line.rfind("> ", 0) == 0 ? 1 : 0;
    return epochs;
}

// The heights of an RTKLIB solution in latitude, longitude and height, by the second of the file
// its epoch lies at.
std::map<long long, double> F_solutionHeights(const std::string& path)
{
    std::map<long long, double> heights;
    std::istringstream lines(Engine_Test::F_readText(path));
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == '%')
            continue;
        std::istringstream fields(line);
        int week = 0;
        double timeOfWeek = 0.0, latitude = 0.0, longitude = 0.0, height = 0.0;
        if (fields >> week >> timeOfWeek >> latitude >> longitude >> height)
            heights[std::llround(F_fileSeconds(week, timeOfWeek))] = height;
        else
            ADD_FAILURE() << "unreadable solution line: " << line;
    }
    return heights;
}

// RTKLIB's geoid separation at the rover's place at each epoch: the ellipsoidal height of its
// kinematic solution less the geodetic height of the same solution.
std::map<long long, double> F_rtklibGeoid(const Engine_Test::CTemporaryFolder& folder,
                                          const std::string& rnx2rtkp)
{
    std::map<long long, double> heights[2];
    for (const int geodetic : {0, 1})
    {
        const std::string options = folder.F_path(geodetic ? "geodetic.conf" : "ellipsoidal.conf");
        const std::string solution = folder.F_path(geodetic ? "geodetic.pos" : "ellipsoidal.pos");
        {
            Platform::COutputFileStream out(options);
            out << c_options
                << "out-solformat      =llh\nout-height         =" << (geodetic ? "geodetic" : "ellipsoidal")
                << "\n";
        }
        const std::string gnss = folder.F_path("gnss") + "/";
        F_run({rnx2rtkp, "-k", options, "-o", solution, gnss + Engine_Sample::c_roverObservationFile,
               gnss + Engine_Sample::c_baseObservationFile, gnss + Engine_Sample::c_navigationFile});
        heights[geodetic] = F_solutionHeights(solution);
    }
    std::map<long long, double> separations;
    for (const auto& [second, height] : heights[0])
        if (heights[1].count(second) != 0)
            separations[second] = height - heights[1].at(second);
    return separations;
}

// What a pass file holds of the GNSS engine's epochs: the GNSS positions by the second of their
// epoch (a packet is dated at the IMU step that took the epoch, within a step of it) with the
// geoid separation they carry, and the packets of the two SIGIL channels.
struct _S_passGnss
{
    std::map<long long, float> positions;
    int packets = 0;
    int offSecond = 0; // packets dated more than a step from a whole second
    int sigilWindows = 0;
    int sigilRecords = 0;
};

_S_passGnss F_passGnss(const std::string& path)
{
    _S_passGnss pass;
    pass.packets = Engine_Test::F_visitChannelPackets<Storage_Qdf_Ins::CQdfGpsPacketV3>(
        path, "GNSS_PVT",
        [&](const Storage_Qdf_Ins::CQdfGpsPacketV3& packet)
        {
            Tools_DateTime::CDateTimeSpan date;
            float geoid = 0.0F;
            EXPECT_TRUE(packet.F_getDate(date) && packet.F_get<"geoidalSep">(geoid));
            const double seconds = static_cast<double>(date.F_getTicks()) / 1.0e7;
            const long long second = std::llround(seconds);
            pass.offSecond += std::fabs(seconds - static_cast<double>(second)) > 0.006 ? 1 : 0;
            pass.positions[second] = geoid;
        });
    pass.sigilWindows = Engine_Test::F_countPackets(path, "SIGIL_COV");
    pass.sigilRecords = Engine_Test::F_countPackets(path, "SIGIL");
    return pass;
}

// The solutions rnx2rtkp wrote for a pass, kept by the engine beside the pass's results.
int F_solutionEpochs(const std::string& path)
{
    return static_cast<int>(F_solutionHeights(path).size());
}

TEST(SampleGnssFiles, EngineOffersEveryEpochAtItsGeoidWritesItsSigilAndSmoothsToCentimetres)
{
    const std::string rnx2rtkp = F_findProgram("rnx2rtkp");
    if (rnx2rtkp.empty() || F_findProgram("pos2kml").empty())
        GTEST_SKIP() << "rnx2rtkp or pos2kml is not installed (Debian package rtklib)";
    // Two minutes at rest, three of motion, the receivers at 1 Hz.
    Engine_Test::CTemporaryFolder folder;
    F_run({MAKE_SAMPLE_MISSION_PROGRAM, "--gnss-files", "--rest", "120", folder.F_folder().string(), "3"});
    const std::string settings = folder.F_path("engine.conf.xml");
    {
        Platform::COutputFileStream out(settings);
        out << "<configuration><general><gnssProcessing><outputSigilData>true</outputSigilData>"
               "</gnssProcessing></general></configuration>\n";
    }
    Engine_Test::CRecordingNotifier notifier;
    const auto result = Engine_Test::F_runJob(
        notifier,
        [&](Application_PelkorIns::CPelkorInsManager::TNotification& to,
            Application_PelkorIns::CPelkorInsManager* owner)
        { return std::make_unique<Engine_Test::CSettingsWorker>(to, owner, settings); },
        folder.F_path("job-gnss.xml"));
    const auto messages = notifier.F_messages();
    ASSERT_EQ(result, Application_PelkorIns::E_runResult::succeeded) << ::testing::PrintToString(messages);
    for (const std::string& message : messages)
        EXPECT_NE(message.rfind("2 ", 0), 0u) << message;

    // The job processes the whole mission: every rover epoch lies inside the processing period.
    const int epochs = F_observationEpochs(folder.F_path("gnss/rover.obs"));
    EXPECT_EQ(epochs, 301);
    const std::map<long long, double> geoid = F_rtklibGeoid(folder, rnx2rtkp);
    ASSERT_FALSE(geoid.empty());
    for (const bool backward : {false, true})
    {
        const std::string pass = backward ? "backward pass" : "forward pass";
        SCOPED_TRACE(pass);
        const std::string suffix = backward ? "-bw" : "-fw";
        Engine_Test::_S_measurementCounts counts;
        ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(messages, "gps 'GNSSPP'", pass, counts))
            << ::testing::PrintToString(messages);
        const _S_passGnss gnss = F_passGnss(folder.F_path("gnss/result" + suffix + ".qdf"));
        std::printf(
            "%s: %d rover epochs, %u offered, %u taken, %u replaced; %d GNSS positions, geoid %.4f m; "
            "%d SIGIL windows of %d records\n",
            pass.c_str(), epochs, counts.offered, counts.taken, counts.replaced, gnss.packets,
            gnss.positions.empty() ? 0.0 : static_cast<double>(gnss.positions.begin()->second),
            gnss.sigilWindows, gnss.sigilRecords);
        // Each solution of RTKLIB reaches the filter once, and the filter takes them.
        EXPECT_EQ(static_cast<int>(counts.offered),
                  F_solutionEpochs(folder.F_path("gnss/result" + suffix + ".sbf")));
        EXPECT_GE(counts.offered, static_cast<unsigned>(epochs) * 95 / 100);
        EXPECT_GE(counts.taken, static_cast<unsigned>(epochs) * 95 / 100);
        EXPECT_TRUE(counts.F_eachAccountedFor()) << ::testing::PrintToString(messages);
        // One GNSS position per epoch offered, at its epoch, with the geoid separation of RTKLIB's
        // model at the place.
        EXPECT_EQ(gnss.packets, static_cast<int>(counts.offered));
        EXPECT_EQ(static_cast<int>(gnss.positions.size()), gnss.packets);
        EXPECT_EQ(gnss.offSecond, 0);
        for (const auto& [second, separation] : gnss.positions)
        {
            ASSERT_EQ(geoid.count(second), 1u) << second;
            EXPECT_NEAR(separation, geoid.at(second), 1e-3) << second;
        }
        // A SIGIL window of ten records for every epoch but the pass's last, whose second would run
        // past the pass's end, and the forward pass's first, which it reads at its first Kalman
        // cycle, a second late: its window is handed back empty.
        EXPECT_EQ(gnss.sigilWindows, static_cast<int>(counts.offered) - (backward ? 1 : 2));
        EXPECT_EQ(gnss.sigilRecords, 10 * gnss.sigilWindows);
    }

    // The smoothed solution at every output instant, alignment included, horizontally within 3 cm of
    // the truth, its errors as compare_with_truth computes them.
    int instants = 0;
    double largest = 0.0, largestVertical = 0.0;
    for (const _S_epochError& error :
         F_epochErrors(folder, "0", {"smoothed=" + folder.F_path("gnss/result.qdf") + ":demo-nav"}))
    {
        ++instants;
        largest = std::max(largest, std::hypot(error.north, error.east));
        largestVertical = std::max(largestVertical, std::fabs(error.up));
    }
    std::printf("smoothed: %d instants, largest horizontal error %.4f m, largest vertical error %.4f m\n",
                instants, largest, largestVertical);
    EXPECT_GE(instants, 2990);
    EXPECT_LT(largest, 0.03);
    // Its heights are the ellipsoid's, as the truth's: the geoid is not left in them.
    EXPECT_LT(largestVertical, 0.10);
}

TEST(SampleGnssFiles, ProgramOffersEveryEpochOfReceiverFilesAtThirtySecondsOnceInEachPass)
{
    if (F_findProgram("rnx2rtkp").empty() || F_findProgram("pos2kml").empty())
        GTEST_SKIP() << "rnx2rtkp or pos2kml is not installed (Debian package rtklib)";
    // The rover and the base station log every 30 s; the engine takes each epoch as it comes.
    Engine_Test::CTemporaryFolder folder;
    F_run({MAKE_SAMPLE_MISSION_PROGRAM, "--gnss-files", "--gnss-interval", "30", "--rest", "120",
           folder.F_folder().string(), "3"});
    const std::string output = F_run({PELKOR_INS_PROGRAM, folder.F_path("job-gnss.xml")});
    std::istringstream lines(output);
    std::vector<std::string> all;
    std::string line;
    while (std::getline(lines, line))
    {
        EXPECT_EQ(line.find("error :"), std::string::npos) << line;
        all.push_back(line);
    }
    // The files load and merge, and rnx2rtkp runs for both passes.
    EXPECT_NE(output.find("GNSS files merge completed"), std::string::npos) << output;
    EXPECT_NE(output.find("PP forward run: "), std::string::npos) << output;
    EXPECT_NE(output.find("PP backward run: "), std::string::npos) << output;
    const int epochs = F_observationEpochs(folder.F_path("gnss/rover.obs"));
    EXPECT_EQ(epochs, 11);
    for (const bool backward : {false, true})
    {
        const std::string pass = backward ? "backward pass" : "forward pass";
        SCOPED_TRACE(pass);
        const std::string suffix = backward ? "-bw" : "-fw";
        Engine_Test::_S_measurementCounts counts;
        ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(all, "gps 'GNSSPP'", pass, counts)) << output;
        std::printf("%s: %d rover epochs, %u offered, %u taken\n", pass.c_str(), epochs, counts.offered,
                    counts.taken);
        EXPECT_EQ(F_solutionEpochs(folder.F_path("gnss/result" + suffix + ".sbf")), epochs);
        EXPECT_EQ(static_cast<int>(counts.offered), epochs);
        EXPECT_TRUE(counts.F_eachAccountedFor()) << output;
        const _S_passGnss gnss = F_passGnss(folder.F_path("gnss/result" + suffix + ".qdf"));
        EXPECT_EQ(gnss.packets, epochs);
        EXPECT_EQ(static_cast<int>(gnss.positions.size()), epochs);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.F_path("gnss/result.qdf")));

    // Six fixes of the motion are enough for the heading: the passes align on them (they were hundreds
    // of metres off when the cycles between two fixes reset the hypotheses' averages).
    std::map<std::string, std::pair<double, int>> squares; // per solution: sum of squares, epochs
    for (const _S_epochError& error :
         F_epochErrors(folder, "150",
                       {"forward=" + folder.F_path("gnss/result-fw.qdf") + ":demo-nav",
                        "backward=" + folder.F_path("gnss/result-bw.qdf") + ":demo-nav",
                        "smoothed=" + folder.F_path("gnss/result.qdf") + ":demo-nav"}))
    {
        squares[error.solution].first += error.north * error.north + error.east * error.east;
        ++squares[error.solution].second;
    }
    for (const auto& [name, limit] :
         {std::pair<std::string, double>{"forward", 5.0}, {"backward", 0.5}, {"smoothed", 0.1}})
    {
        ASSERT_GT(squares[name].second, 100) << name;
        const double rms = std::sqrt(squares[name].first / squares[name].second);
        std::printf("%s: horizontal RMS %.4f m over %d epochs\n", name.c_str(), rms, squares[name].second);
        EXPECT_LT(rms, limit) << name;
    }

    // The log gives the base station's position once, the one the solution uses, and does not call
    // GLONASS ambiguity resolution on for files of GPS alone.
    std::size_t positions = 0;
    for (const std::string& text : all)
        positions += text.find("base station position") != std::string::npos ? 1 : 0;
    EXPECT_EQ(positions, 1u) << output;
    EXPECT_NE(output.find("PP GLONASS ambiguity resolution: off (neither file has GLONASS observations)"),
              std::string::npos)
        << output;

    // The same job on a rover file of another day and place: no epoch of it falls in the processing
    // period, so the run fails before any result is touched, and says why with both spans.
    std::map<std::string, std::string> results;
    for (const auto& entry : std::filesystem::directory_iterator(folder.F_path("gnss")))
        results[entry.path().filename().string()] = Engine_Test::F_readText(entry.path().string());
    std::string rover = results.at("rover.obs");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"> 2026 06 01 ", "> 2026 06 02 "},
             {"  2026     6     1    10", "  2026     6     2    10"},
             {"  4309933.5684  -244735.7639  4679506.5933", "  4517590.8785   832266.1632  4417163.5372"}})
        for (std::size_t at = rover.find(from); at != std::string::npos;
             at = rover.find(from, at + to.size()))
            rover.replace(at, from.size(), to);
    {
        Platform::COutputFileStream out(folder.F_path("gnss/rover.obs"));
        out << rover;
    }
    results["rover.obs"] = rover;
    Process_Test::CChild other({PELKOR_INS_PROGRAM, folder.F_path("job-gnss.xml")});
    std::string text, error;
    EXPECT_EQ(other.F_finish(text, error, std::chrono::minutes(5)), 2) << text;
    EXPECT_NE(text.find("error : no GNSS epoch of the rover file " + folder.F_path("gnss/rover.obs") +
                        " (02/06/2026 10:00:00 to 02/06/2026 10:05:00 UTC) falls in the processing period "
                        "(01/06/2026 10:00:00 to 01/06/2026 10:05:00 UTC, the IMU data of " +
                        folder.F_path("mission.qdf") +
                        "): the GNSS files belong to another mission or "
                        "another day. Nothing is processed."),
              std::string::npos)
        << text;
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder.F_path("gnss")))
        after[entry.path().filename().string()] = Engine_Test::F_readText(entry.path().string());
    EXPECT_EQ(after.size(), results.size());
    for (const auto& [name, bytes] : results)
        EXPECT_TRUE(after.count(name) == 1 && after.at(name) == bytes) << name;
}

} // namespace

TEST(SampleGnssFiles, ProgramAlignsOnReceiverFilesEverySixtySeconds)
{
    if (F_findProgram("rnx2rtkp").empty() || F_findProgram("pos2kml").empty())
        GTEST_SKIP() << "rnx2rtkp or pos2kml is not installed (Debian package rtklib)";
    // Five minutes at rest and six of motion with an epoch a minute: the heading hypotheses wait for the
    // fixes that tell them apart (they were decided on two, and both passes were 530 m off, their fixes
    // rejected), and the forward pass then starts again with the heading they chose (navigated on the
    // hypotheses, it kept the level their last swing left: 1.44 m RMS, 4.9 m at most). Measured: forward
    // 0.071 m RMS, 0.39 m at most; backward 0.065 m, 0.23 m.
    Engine_Test::CTemporaryFolder folder;
    F_run({MAKE_SAMPLE_MISSION_PROGRAM, "--gnss-files", "--gnss-interval", "60", folder.F_folder().string(),
           "6"});
    const std::string output = F_run({PELKOR_INS_PROGRAM, folder.F_path("job-gnss.xml")});
    EXPECT_NE(output.find("the forward pass starts again from the start of the data with that heading"),
              std::string::npos)
        << output;
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    for (const char* pass : {"forward pass", "backward pass"})
    {
        Engine_Test::_S_measurementCounts counts;
        ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(lines, "gps 'GNSSPP'", pass, counts)) << output;
        EXPECT_EQ(counts.rejected, 0u) << pass;
    }
    std::map<std::string, std::pair<double, double>> errors; // per solution: sum of squares, largest
    std::map<std::string, int> epochs;
    for (const _S_epochError& error :
         F_epochErrors(folder, "300",
                       {"forward=" + folder.F_path("gnss/result-fw.qdf") + ":demo-nav",
                        "backward=" + folder.F_path("gnss/result-bw.qdf") + ":demo-nav"}))
    {
        const double horizontal = std::hypot(error.north, error.east);
        errors[error.solution].first += horizontal * horizontal;
        errors[error.solution].second = std::max(errors[error.solution].second, horizontal);
        ++epochs[error.solution];
    }
    for (const auto& [name, limits] :
         {std::pair<std::string, std::pair<double, double>>{"forward", {0.5, 2.0}},
          {"backward", {0.15, 0.5}}})
    {
        ASSERT_GT(epochs[name], 100) << name;
        const double rms = std::sqrt(errors[name].first / epochs[name]);
        std::printf("%s: horizontal RMS %.3f m, largest %.3f m\n", name.c_str(), rms, errors[name].second);
        EXPECT_LT(rms, limits.first) << name;
        EXPECT_LT(errors[name].second, limits.second) << name;
    }
}
