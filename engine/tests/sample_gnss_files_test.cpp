// The sample mission's GNSS receiver files as RTKLIB reads them: rnx2rtkp, run as a child on the
// rover against the base station, fixes the ambiguities and finds the antenna's track; and the
// mission's job with the GNSS engine, run by the engine on those files.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/sample/sample_gnss_files.h"
#include "foundation/tests/process_test_support.h"
#include "platform/file_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Engine_Sample::_S_ecef;
using Engine_Sample::_S_missionSettings;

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

// Each solution epoch against the antenna where the mission puts it. 2026-06-01 10:00:00 UTC, the
// file's time 0, is 10:00:18 GPS time on the Monday of GPS week 2421.
_S_scores F_score(const std::string& solution, const _S_missionSettings& settings)
{
    constexpr int c_week = 2421;
    constexpr double c_startTimeOfWeek = 86400.0 + 10.0 * 3600.0 + 18.0;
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
        const double t = (week - c_week) * 604800.0 + timeOfWeek - c_startTimeOfWeek;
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

TEST(SampleGnssFiles, EngineRunsTheMissionsGnssJobOnTheReceiverFiles)
{
    if (F_findProgram("rnx2rtkp").empty())
        GTEST_SKIP() << "rnx2rtkp is not installed (Debian package rtklib)";
    Engine_Test::CTemporaryFolder folder;
    const auto run = [](const std::vector<std::string>& arguments)
    {
        Process_Test::CChild child(arguments);
        std::string output, error;
        EXPECT_EQ(child.F_finish(output, error, std::chrono::minutes(10)), 0) << output << error;
        return output;
    };
    run({MAKE_SAMPLE_MISSION_PROGRAM, "--gnss-files", "--rest", "120", folder.F_folder().string(), "2"});
    const std::string output = run({PELKOR_INS_PROGRAM, folder.F_path("job-gnss.xml")});
    std::istringstream lines(output);
    std::string line;
    std::vector<std::string> offered;
    while (std::getline(lines, line))
    {
        EXPECT_EQ(line.find("error :"), std::string::npos) << line;
        if (line.find("gps 'GNSSPP'") != std::string::npos &&
            line.find(" measurements offered, ") != std::string::npos)
            offered.push_back(line);
    }
    // The files load and merge, rnx2rtkp runs for both passes, and the GNSS engine's sensor is fed.
    EXPECT_NE(output.find("GNSS files merge completed"), std::string::npos) << output;
    EXPECT_NE(output.find("PP forward run: "), std::string::npos) << output;
    EXPECT_NE(output.find("PP backward run: "), std::string::npos) << output;
    ASSERT_EQ(offered.size(), 2u) << output;
    for (const std::string& pass : offered)
    {
        std::printf("%s\n", pass.c_str());
        const std::size_t at = pass.find("pass: ");
        ASSERT_NE(at, std::string::npos) << pass;
        EXPECT_GT(std::atoi(pass.c_str() + at + 6), 0) << pass;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.F_path("gnss/result.qdf")));
}

} // namespace
