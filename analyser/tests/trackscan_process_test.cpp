// Trackscan as a real child over real pipes, as the GUI runs it: the report of a simulated mission
// checked against the mission, a recording in direct mode, the refused command lines and runs, and
// the report opened in a headless browser.
#include "analyser/list_values.h"
#include "analyser/tests/trackscan_test_support.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/dvl.h"
#include "business/sensors/gps.h"
#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"
#include "platform/tests/support/special_outputs.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_file.h"
#include "qdf/tests/support/qdf_fixture_writer.h"
#include "storage_xml/project/project_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{

using Communication_Process::CProcess;
using Communication_Process::CProcessPipe;
using namespace Trackscan_Test;
namespace fs = std::filesystem;

// Standard output and standard error are kept apart because the tests check them separately: the
// messages and progress lines of a run are looked for in the first, syntax errors in the second.
struct _S_result
{
    std::string m_output;
    std::string m_error;
    int m_exitCode = 0;
};

// Binary mode keeps line ends and bytes as they are in the file. A file that cannot be opened
// gives an empty string and no error, so a missing report shows up as empty text in the caller's
// checks.
std::string F_read(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Runs the program to its end with its standard input open; its outputs and exit code.
_S_result F_run(const std::vector<std::string>& arguments, const fs::path& folder,
                const std::string& commands = {}, std::chrono::seconds timeout = std::chrono::seconds(60))
{
    CProcessPipe input;
    CProcessPipe output;
    CProcessPipe error;
    EXPECT_TRUE(input.F_create() && output.F_create() && error.F_create());
    CProcess process;
    _S_result result;
    // The child inherits the working directory, which is how relative names such as dive-ins.qdf
    // come to mean files of the folder. The directory belongs to the whole test process, so it is
    // put back as soon as the child is started. A relative program path would be resolved from the
    // new folder, so callers need an absolute one.
    const fs::path current = fs::current_path();
    fs::current_path(folder);
    EXPECT_TRUE(process.F_start(arguments, false, input.F_getReadEnd(), output.F_getWriteEnd(),
                                error.F_getWriteEnd()));
    fs::current_path(current);
    // The parent gives up its copies of the ends that the child uses. While the parent still held
    // a write end of the output or error pipe, the readers below would get no end of file after
    // the child's end, and the joins would hang.
    input.P_closeReadEnd();
    output.P_closeWriteEnd();
    error.P_closeWriteEnd();
    // Appends what arrives until read returns 0, the end of the pipe, or a negative value, an
    // error. Both end the loop alike, so a read error shows only as shortened text.
    const auto gather = [](int fd, std::string& text)
    {
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    };
    // Both pipes are drained at the same time and while the child runs. A pipe holds a limited
    // amount: if one were read to its end before the other, a child blocked on the full one would
    // not finish. Each thread fills its own string, and neither string is touched here before its
    // join.
    std::thread outputReader(gather, output.F_getReadEnd(), std::ref(result.m_output));
    std::thread errorReader(gather, error.F_getReadEnd(), std::ref(result.m_error));
    // The commands go out in a single write before the wait, so they must be short enough for the
    // pipe to take whole. A partial write fails the expectation.
    if (!commands.empty())
    {
        EXPECT_EQ(::write(input.F_getWriteEnd(), commands.data(), commands.size()),
                  static_cast<ssize_t>(commands.size()));
    }
    // The wait comes before the joins because the readers finish once the child's write ends are
    // closed, which its end brings about.
    Process_Test::P_expectEnd(process, timeout);
    outputReader.join();
    errorReader.join();
    // The write end of the input stays open until the child has ended. Closed earlier, it would
    // give the child an end of file on its standard input in the middle of the run.
    input.P_closeWriteEnd();
    result.m_exitCode = process.F_getExitCode();
    return result;
}

// The settings of a sandbox: those installed beside the program.
const std::string c_installedSettings = "installed";

// A folder of its own per test with the program (a hard link, else a copy), its report template
// and, when given, its settings: the program reads both beside itself.
class CSandbox
{
  public:
    // The argument selects one of three set-ups: left out, no settings file is placed; equal to
    // c_installedSettings, the file beside the built program is copied; any other text is itself
    // written as Trackscan.conf.xml.
    explicit CSandbox(const std::string& settings = {})
    {
        // GoogleTest returns null here when no test is running, so a sandbox must be created
        // inside a test body and not as a global object.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The name is made of suite and test, for example TrackscanRun.MissingTemplateIsNamed. Two
        // sandboxes in one test would therefore share a folder; the tests that loop over cases
        // create a new one in each turn, after the former has been destroyed.
        m_folder =
            fs::path(TRACKSCAN_ARTEFACTS) / (std::string(info->test_suite_name()) + "." + info->name());
        // Files of an earlier run must go: an old report could pass for a new one, and the copies
        // below throw when their target already exists.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_program = m_folder / "Trackscan";
        // A hard link cannot cross file systems. The overload with an error code reports that
        // without throwing, and the copy takes over.
        std::error_code error;
        fs::create_hard_link(TRACKSCAN_PROGRAM, m_program, error);
        if (error)
            fs::copy_file(TRACKSCAN_PROGRAM, m_program);
        fs::copy_file(fs::path(TRACKSCAN_PROGRAM).parent_path() / "Trackscan.template.html",
                      m_folder / "Trackscan.template.html");
        if (settings == c_installedSettings)
            fs::copy_file(fs::path(TRACKSCAN_PROGRAM).parent_path() / "Trackscan.conf.xml",
                          m_folder / "Trackscan.conf.xml");
        else if (!settings.empty())
            P_writeText((m_folder / "Trackscan.conf.xml").string(), settings);
    }

    // The test's files stay for inspection; the program does not.
    ~CSandbox()
    {
        // The error code overload keeps the destructor from throwing when the file is already
        // gone. Removing a hard link takes away this one name and leaves the built program in
        // place.
        std::error_code error;
        fs::remove(m_program, error);
    }
    // A copy would share the folder, and the first of the two to be destroyed would remove the
    // program under the other.
    CSandbox(const CSandbox&) = delete;
    CSandbox& operator=(const CSandbox&) = delete;

    const fs::path& F_folder() const { return m_folder; }
    fs::path F_path(const std::string& name) const { return m_folder / name; }
    // Puts the program's path in front of the arguments and runs it in the sandbox folder, so
    // tests can name inputs and outputs without a path. The global qualifier is needed because
    // this method hides the free function of the same name. The default limit of 60 seconds
    // applies.
    _S_result F_run(std::vector<std::string> arguments, const std::string& commands = {}) const
    {
        arguments.insert(arguments.begin(), m_program.string());
        return ::F_run(arguments, m_folder, commands);
    }

  private:
    fs::path m_folder;
    fs::path m_program;
};

// The reportData literal of a report.
std::string F_reportData(const std::string& report)
{
    // The literal runs from its opening line to the first tab followed by a closing brace and
    // semicolon; the closing mark itself is left out. If either mark is missing the result is
    // empty. A check that some text is absent also holds on an empty result, so it needs a check
    // beside it that the data is there.
    const std::size_t start = report.find("var reportData = {");
    const std::size_t end = report.find("\t};", start);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                  : report.substr(start, end - start);
}

// Counts occurrences that do not overlap, since the search goes on behind each hit. The part must
// not be empty: the position would then stay where it is and the loop would not end.
std::size_t F_count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The expectations of ReportDataMatchesTheSimulatedMission are tied to these entries. HeadingSd
// and Latitude each have two charts, so the later one gets a dash behind its id; EastingSd has a
// criterion but no chart; of the two FOG limits, the test computes the alignment from 0.1. A
// changed limit, key or label here must be changed there too.
const std::string c_missionSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration><general>
 <acceptanceCriteria>
  <criterion id="NorthingSd" limit="1.0" unit="m" ratio="0.8"/>
  <criterion id="HeadingSd" limit="0.05" unit="deg" ratio="0.95"/>
  <criterion id="EastingSd" limit="0.6" unit="m"/>
 </acceptanceCriteria>
 <statistics>
  <chart id="NorthingSd" type="doughnut" intervale="true" keys="0.5|1|2" labels="good|fair|poor|bad" unit="m"/>
  <chart id="Gps1Status" type="bar" keys="0|1|2" labels="none|rejected|used"/>
  <chart id="HeadingSd" type="scatter" decim="0.001" title="Heading deviation"/>
  <chart id="HeadingSd" type="bar" intervale="true" afteralign="true" keys="0.05|0.1" labels="fine|fair|coarse"/>
  <chart id="Latitude" type="scatter" link="NorthingSd" decim="0.5" projected="true" title="Track"/>
  <chart id="Latitude" type="scatter" decim="0"/>
 </statistics>
 <alignmentStatus><fog id="FOG-A" limit="0.1"/><fog id="FOG-B" limit="5"/></alignmentStatus>
</general></configuration>
)";

// The mission's files in the folder: result, decoder log and configuration log.
void P_writeMission(const CSandbox& sandbox, const std::vector<_S_epoch>& epochs,
                    const std::string& name = "dive", const std::string& serialNumber = "INS-0042")
{
    // The three files share the name as prefix and are linked by content: the decoder log names
    // both the result and the configuration log. The serial number is passed on as given, so a
    // caller whose text holds markup characters escapes it for XML first.
    P_writeMissionResult(sandbox.F_path(name + "-ins.qdf").string(), epochs);
    P_writeText(sandbox.F_path(name + ".log.xml").string(),
                F_decoderLog(name + "-ins.qdf", name + ".conf.log.xml"));
    P_writeText(sandbox.F_path(name + ".conf.log.xml").string(), F_configurationLog(serialNumber));
}

// The share text of count values among total, as the report writes it.
std::string F_share(uint32_t count, uint32_t total)
{
    // The integer division cuts the share to four decimals instead of rounding it: 1 of 3 gives
    // 10000 / 3 = 3333 and so 0.3333, and 2 of 3 gives 0.6666. The product is formed in 64 bits
    // because 32 bits would overflow from a count of 429497 on. The total must not be zero.
    const int64_t scaled = static_cast<int64_t>(count) * 10000;
    return Application_Trackscan::F_toText(static_cast<float>(scaled / total) / 10000.0F);
}

#if defined(PELKOR_INS_PROGRAM) && defined(MAKE_SAMPLE_MISSION_PROGRAM)
// The values of one float field of every packet of a channel.
std::vector<float> F_readFloats(const std::string& path, const std::string& channelName,
                                const std::string& field)
{
    std::vector<float> values;
    Storage_Qdf::CQdfFile file;
    // A file that cannot be read, an unknown channel or an unknown field all give an empty vector;
    // the caller asserts that it is not empty.
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return values;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(channelName);
    std::uint16_t index = 0;
    std::uint32_t offset = 0;
    // The field's name is turned into an index and the index into a byte offset. The offset is
    // looked up once and used for each packet of the channel.
    if (channel == nullptr || !channel->F_getPacketDef().F_getFieldIndex(field, index) ||
        !channel->F_getPacketDef().F_getFieldOffset(index, offset))
        return values;
    std::vector<std::uint8_t> buffer(65536);
    std::uint32_t size = 0;
    while (channel->F_readNextPacket(buffer.data(), static_cast<std::uint32_t>(buffer.size()), size))
    {
        float value = 0.0F;
        // The offset need not be a multiple of four, so the bytes are copied instead of being read
        // through a float pointer. The field's type is not checked: the caller must name a field
        // that is stored as a float.
        std::memcpy(&value, buffer.data() + offset, sizeof value);
        values.push_back(value);
    }
    return values;
}

// The smallest and largest x and y of the points of a dataset text.
struct _S_extent
{
    std::size_t m_points = 0;
    // The start values are reversed, so the first point replaces all four. Without any point the
    // extent is -2e300, which fails a comparison with a real size.
    double m_minX = 1e300, m_maxX = -1e300, m_minY = 1e300, m_maxY = -1e300;
};

// Both marks, "{x:" and ",y:", are three characters long, hence the + 3. std::stod stops at the
// first character that is no part of a number: from "{x:1.5,y:2.5}" it takes 1.5 and then 2.5.
// Each x in the text must be followed by a y.
_S_extent F_extentOfPoints(const std::string& text)
{
    _S_extent extent;
    for (std::size_t at = text.find("{x:"); at != std::string::npos; at = text.find("{x:", at + 1))
    {
        const double x = std::stod(text.substr(at + 3));
        const double y = std::stod(text.substr(text.find(",y:", at) + 3));
        ++extent.m_points;
        extent.m_minX = std::min(extent.m_minX, x);
        extent.m_maxX = std::max(extent.m_maxX, x);
        extent.m_minY = std::min(extent.m_minY, y);
        extent.m_maxY = std::max(extent.m_maxY, y);
    }
    return extent;
}

// The engine's own result of its simulated sample mission (rest, then a figure of eight of
// 1200 x 600 m): the report's track covers the whole figure, the altitude deviations are the
// file's own, and without a project the algorithm is not claimed.
TEST(TrackscanEngineResult, ReportOfTheSampleMissionFollowsItsResult)
{
    const CSandbox sandbox(c_installedSettings);
    // Simulating and processing the mission may take longer than the 60 seconds that F_run grants
    // by default.
    const auto minutes = std::chrono::minutes(5);
    // The three programs form a chain in one folder: this one prepares the mission, the engine
    // works on job.xml, and Trackscan reads result.qdf. Each exit code is asserted, as the next
    // step would have nothing to work on.
    ASSERT_EQ(F_run({MAKE_SAMPLE_MISSION_PROGRAM, sandbox.F_folder().string(), "10", "600"},
                    sandbox.F_folder(), {}, minutes)
                  .m_exitCode,
              0);
    const _S_result engine = F_run({PELKOR_INS_PROGRAM, "job.xml"}, sandbox.F_folder(), {}, minutes);
    ASSERT_EQ(engine.m_exitCode, 0) << engine.m_output << engine.m_error;
    const _S_result report = sandbox.F_run({"/remote", "result.qdf", "report.html"});
    ASSERT_EQ(report.m_exitCode, 0) << report.m_output;
    const std::string data = F_reportData(F_read(sandbox.F_path("report.html")));

    // The truth's extent of the figure, in metres east and north (on a sphere: a few metres off at most).
    std::ifstream truth(sandbox.F_path("truth.csv"));
    std::string line;
    // The first line is read and dropped, so the loop begins with the second. Each cell there must
    // start with a number, otherwise std::stod throws.
    std::getline(truth, line);
    _S_extent figure;
    while (std::getline(truth, line))
    {
        std::vector<double> columns;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            columns.push_back(std::stod(cell));
        ASSERT_GE(columns.size(), 3U);
        // Column 2 is taken as x and column 1 as y. Both are angles in degrees and become metres
        // further down.
        figure.m_minX = std::min(figure.m_minX, columns[2]);
        figure.m_maxX = std::max(figure.m_maxX, columns[2]);
        figure.m_minY = std::min(figure.m_minY, columns[1]);
        figure.m_maxY = std::max(figure.m_maxY, columns[1]);
    }
    // One degree of arc on this sphere is about 111195 m. North to south that holds anywhere; east
    // to west it shrinks with the cosine of the latitude, for which the middle of the figure is
    // used.
    const double metresPerDegree = 6371000.0 * 3.14159265358979 / 180.0;
    const double width = (figure.m_maxX - figure.m_minX) * metresPerDegree *
                         std::cos((figure.m_minY + figure.m_maxY) * 0.5 * 3.14159265358979 / 180.0);
    const double height = (figure.m_maxY - figure.m_minY) * metresPerDegree;
    // The points are taken from this title up to the next "intervale", which closes the chart's
    // dataset. A search through the whole data would mix in the points of other charts and spoil
    // the extent.
    const std::size_t trackAt = data.find("title:'Track',");
    ASSERT_NE(trackAt, std::string::npos) << data;
    const _S_extent track = F_extentOfPoints(data.substr(trackAt, data.find("intervale", trackAt) - trackAt));

    // The altitude chart's bins from the result's own height deviations.
    const std::vector<float> heightSds =
        F_readFloats(sandbox.F_path("result.qdf").string(), "demo-nav", "heightSd");
    ASSERT_FALSE(heightSds.empty());
    uint32_t bins[4] = {};
    // An upper bound belongs to its bin: 1.0 falls into the first, 2.0 into the second, 5.0 into
    // the third, and anything above into the last.
    for (float sd : heightSds)
        ++bins[sd <= 1.0F ? 0 : sd <= 2.0F ? 1 : sd <= 5.0F ? 2 : 3];
    const auto total = static_cast<uint32_t>(heightSds.size());
    const std::string altitudeChart =
        "{id:'AltitudeSd',type:'bar',label:'Altitude Standard deviation',unit:'m',"
        "dataset:[{value:" +
        F_share(bins[0], total) + ",label:'\\u003C 1 m'},{value:" + F_share(bins[1], total) +
        ",label:'1 to 2 m'},{value:" + F_share(bins[2], total) +
        ",label:'2 to 5 m'},{value:" + F_share(bins[3], total) + ",label:'\\u003E 5 m'},]";

    // The conditions are gathered in a table and tested with EXPECT, so one run names all that
    // fail, each with the figure's size and the start of the data. The 20 m allowance covers the
    // sphere used above and points left out of the drawn track.
    const struct
    {
        const char* m_what;
        bool m_met;
    } checks[] = {
        {"the track keeps the shape of the figure", track.m_points > 50},
        {"the track's width is the figure's", std::abs((track.m_maxX - track.m_minX) - width) < 20.0},
        {"the track's height is the figure's", std::abs((track.m_maxY - track.m_minY) - height) < 20.0},
        {"the altitude bins are the result's height deviations",
         data.find(altitudeChart) != std::string::npos},
        {"no project: the algorithm is not known",
         data.find("{id:'PPALGO',value:'Unknown'},") != std::string::npos},
        {"processed file", data.find("{id:'PPF',value:'yes'},") != std::string::npos},
    };
    for (const auto& check : checks)
        EXPECT_TRUE(check.m_met) << check.m_what << " (figure " << width << " x " << height << " m)\n"
                                 << altitudeChart << "\n"
                                 << data.substr(0, 3000);
}
#endif

// The expected figures are computed here from the simulated epochs and then searched in the report
// as exact text. For that reason the deviations are compared in float: in double, a value close to
// a limit could fall on the other side.
TEST(TrackscanMission, ReportDataMatchesTheSimulatedMission)
{
    const CSandbox sandbox(c_missionSettings);
    const std::vector<_S_epoch> epochs = F_simulateMission();
    P_writeMission(sandbox, epochs);
    const _S_result result = sandbox.F_run({"/remote", "dive-ins.qdf", "report.html"});
    EXPECT_EQ(result.m_exitCode, 0) << result.m_output << result.m_error;
    EXPECT_NE(result.m_output.find("progress 100"), std::string::npos);
    const std::string data = F_reportData(F_read(sandbox.F_path("report.html")));
    ASSERT_FALSE(data.empty());

    // The record where the heading deviation, at the latitude, first meets the FOG limit of FOG-A.
    std::size_t aligned = epochs.size();
    // The value epochs.size() stands for "not found yet" and keeps the loop going; the first hit
    // ends it.
    for (std::size_t n = 0; n < epochs.size() && aligned == epochs.size(); ++n)
    {
        const float latitude = static_cast<float>(epochs[n].m_latitude);
        // The limit applies to the heading deviation multiplied by the cosine of the latitude. At
        // 43.1 degrees the cosine is about 0.730, so a deviation of 0.136 already counts as
        // aligned: 0.136 x 0.730 is about 0.099, below 0.1.
        const float cosine = static_cast<float>(std::cos(static_cast<double>(latitude) * M_PI / 180.0));
        if (epochs[n].m_headingSd * cosine <= 0.1F)
            aligned = n;
    }
    // Besides proving that the mission aligns, this keeps afterAlignment above zero, by which the
    // criteria and the heading shares are divided.
    ASSERT_LT(aligned, epochs.size());

    uint32_t northingWithin = 0;
    uint32_t headingWithin = 0;
    const uint32_t afterAlignment = static_cast<uint32_t>(epochs.size() - aligned);
    uint32_t northingBins[4] = {};
    uint32_t gpsBins[3] = {};
    uint32_t headingBins[3] = {};
    std::vector<int> colours;
    for (std::size_t n = 0; n < epochs.size(); ++n)
    {
        const _S_epoch& e = epochs[n];
        // The northing bins count from the first record, because the chart has no afteralign
        // setting. The northing criterion, in contrast, counts from the alignment on, so the two
        // use different totals.
        northingBins[e.m_northingSd <= 0.5F   ? 0
                     : e.m_northingSd <= 1.0F ? 1
                     : e.m_northingSd <= 2.0F ? 2
                                              : 3]++;
        // The status is used as an index, so it must be 0, 1 or 2. With two counts for each of the
        // 1200 records, the total of the chart is 2400.
        gpsBins[e.m_gpsStatus] += 2; // horizontal and vertical status
        // The colour of a track point comes from the root mean square of the two horizontal
        // deviations. With 0.6 m north and 0.8 m east this is the root of (0.36 + 0.64) / 2, about
        // 0.707, which lies between 0.5 and 1 and gives colour 1. The bounds are the keys of the
        // NorthingSd chart that the track is linked to.
        const float error =
            std::sqrt((e.m_northingSd * e.m_northingSd + e.m_eastingSd * e.m_eastingSd) * 0.5F);
        colours.push_back(error <= 0.5F ? 0 : error <= 1.0F ? 1 : error <= 2.0F ? 2 : 3);
        // What stands above this line counts for all records, what stands below only from the
        // alignment on. Moving a line across it changes the total it must be divided by.
        if (n < aligned)
            continue;
        northingWithin += e.m_northingSd <= 1.0F ? 1 : 0;
        headingWithin += e.m_headingSd <= 0.05F ? 1 : 0;
        headingBins[e.m_headingSd <= 0.05F ? 0 : e.m_headingSd <= 0.1F ? 1 : 2]++;
    }
    // Builds the text of one criterion. The ratio comes in twice, as the text to be found and as
    // the number to compare with. Reaching it exactly is a success: 960 of 1200 gives 0.8 and
    // meets 0.8F. Unlike the chart shares, this value is not cut to four decimals.
    const auto criterion = [](const char* id, const char* limit, const char* unit, const char* ratio,
                              uint32_t within, uint32_t total, float required)
    {
        const float value = static_cast<float>(within) / static_cast<float>(total);
        return std::string("{id:'") + id + "',limit:" + limit + ",unit:'" + unit + "',ratio:" + ratio +
               ",value:" + Application_Trackscan::F_toText(value) +
               ",success:" + (value >= required ? "true" : "false") + "},";
    };
    // The segments of the track: a colour change closes the former colour's segment after the point
    // of the record that changed it; segments of fewer than two points are not written.
    std::vector<std::pair<int, std::size_t>> segments;
    std::size_t segmentStart = 0;
    // The loop runs one step past the last record to close the segment still open there, and the
    // size is tested first so that colours[n] is not read out of range. For colours 0 0 1 1 1, the
    // change at n = 2 closes colour 0 with records 0 to 2, and the end closes colour 1 with
    // records 3 and 4.
    for (std::size_t n = 1; n <= colours.size(); ++n)
    {
        if (n == colours.size() || colours[n] != colours[n - 1])
        {
            const std::size_t end = n == colours.size() ? n : n + 1;
            // A colour that lasts a single record can vanish. For 0 0 1 0 the record of colour 1
            // already closes the segment of colour 0, the next change leaves colour 1 with one
            // point, and nothing is left for the last colour. The difference cannot go below zero,
            // since segmentStart is at most n.
            if (end - segmentStart >= 2)
                segments.emplace_back(colours[n - 1], end);
            segmentStart = end;
        }
    }
    std::vector<int> expectedColours;
    for (const auto& segment : segments)
        expectedColours.push_back(segment.first);

    // This chart has afteralign set, so its shares are taken of the records from the alignment on.
    // The dash behind the id tells it from the first HeadingSd chart.
    const std::string headingChart =
        "{id:'HeadingSd-',type:'bar',label:'Heading Standard deviation',dataset:[{value:" +
        F_share(headingBins[0], afterAlignment) +
        ",label:'fine'},{value:" + F_share(headingBins[1], afterAlignment) +
        ",label:'fair'},{value:" + F_share(headingBins[2], afterAlignment) +
        ",label:'coarse'},],intervale:true},";
    // The positions pass through float before they are printed, and that shows in the text: 43.1
    // as a float prints as 43.099998, while the double would print as 43.100000. The value 5.9
    // prints as 5.900000 either way.
    char first[64];
    std::snprintf(first, sizeof first, "dataset:[{x:%.6f,y:%.6f},",
                  static_cast<double>(static_cast<float>(5.9)),
                  static_cast<double>(static_cast<float>(43.1)));
    const std::string firstPoint = first;

    // Each entry is a piece of the report data, with its quotes and commas so that a longer value
    // does not match. Numbers stand as the report writes them: the limit "1.0" of the settings
    // becomes 1. Doubling both counts of the heading criterion leaves its value unchanged, since
    // the ratio is the same.
    const struct
    {
        const char* m_what;
        std::string m_expected;
    } checks[] = {
        {"file name", "{id:'FIL',value:'dive-ins'},"},
        {"product of the last INS configuration", "{id:'PRD',value:'Pelkor M5'},"},
        {"serial number", "{id:'SSN',value:'INS-0042'},"},
        {"versions", "{id:'DSP',value:'4.2.1'},{id:'ALGO',value:'7.0'},"},
        {"processed file", "{id:'PPF',value:'yes'},"},
        {"no project: algorithm not known", "{id:'PPALGO',value:'Unknown'},"},
        {"northing criterion",
         criterion("NorthingSd", "1", "m", "0.8", northingWithin, afterAlignment, 0.8F)},
        {"heading criterion (two charts: each value twice)",
         criterion("HeadingSd", "0.05", "deg", "0.95", 2 * headingWithin, 2 * afterAlignment, 0.95F)},
        {"northing bins",
         "{id:'NorthingSd',type:'doughnut',label:'Northing Standard deviation',unit:'m',dataset:[{value:" +
             F_share(northingBins[0], 1200) + ",label:'good'},{value:" + F_share(northingBins[1], 1200) +
             ",label:'fair'},{value:" + F_share(northingBins[2], 1200) +
             ",label:'poor'},{value:" + F_share(northingBins[3], 1200) + ",label:'bad'},],intervale:true},"},
        {"GPS status bins", "dataset:[{value:" + F_share(gpsBins[0], 2400) +
                                ",label:'none'},{value:" + F_share(gpsBins[1], 2400) +
                                ",label:'rejected'},{value:" + F_share(gpsBins[2], 2400) +
                                ",label:'used'},]"},
        {"heading bins after the alignment, second chart renamed", headingChart},
        {"heading series starts at the first record",
         "title:'Heading deviation',dataset:[{x:1.000000,y:6.000000},"},
        {"track colour segments", "count:" + std::to_string(segments.size()) + ",colors:3,"},
        {"unprojected track from the first position", firstPoint},
        {"aiding sensors", "{id:'GNSS_PVT',active:true},"},
        {"absent GPS", "{id:'GPS_2',active:false},"},
        {"heading performance", "{id:'HeadingPerformance', success:true},"},
        {"PPS", "{id:'PPS', success:true},"},
        {"UTC", "{id:'UTC', success:true},"},
        {"lever arms", "{id:'LvArm.GPS_1',success:true},"},
        {"all lever arms", "{id:'LvArms',success:true},"},
    };
    for (const auto& check : checks)
        EXPECT_NE(data.find(check.m_expected), std::string::npos) << check.m_what << ": " << check.m_expected;

    // A criterion of a key without chart is never evaluated; a processed file shows no initial alignment.
    EXPECT_EQ(data.find("EastingSd'"), std::string::npos);
    EXPECT_EQ(data.find("InitialAlignment"), std::string::npos);
    // The unprojected track keeps every point of the circle; the projected one is in UTM zone 31.
    const std::size_t plainTrack = data.find("{id:'Latitude-'");
    ASSERT_NE(plainTrack, std::string::npos);
    EXPECT_GT(F_count(data.substr(plainTrack, data.find("intervale", plainTrack) - plainTrack), "{x:"), 100U);
    const std::size_t track = data.find("title:'Track',dataset1:[{x:");
    ASSERT_NE(track, std::string::npos);
    // 5.9 E lies 2.9 degrees east of the zone's central meridian.
    const double easting = std::stod(data.substr(track + 27, 12));
    // At 43.1 degrees north, 2.9 degrees of longitude are about 236 km, and UTM adds 500 km to its
    // eastings, which gives some 736000. Plain degrees, or the neighbouring zone, would fall far
    // outside these bounds.
    EXPECT_GT(easting, 730000.0);
    EXPECT_LT(easting, 740000.0);
    std::vector<int> writtenColours;
    const std::string trackText = data.substr(track, data.find("intervale", track) - track);
    // Reads colorIndex1, colorIndex2 and so on until a number is missing. The colon belongs to the
    // key: without it, the search for colorIndex1 could stop at colorIndex10.
    for (std::size_t n = 1;; ++n)
    {
        const std::string key = "colorIndex" + std::to_string(n) + ":";
        const std::size_t at = trackText.find(key);
        if (at == std::string::npos)
            break;
        writtenColours.push_back(std::stoi(trackText.substr(at + key.size())));
    }
    // Comparing the whole lists checks the number of segments, their order and their colours at
    // once.
    EXPECT_EQ(writtenColours, expectedColours);
}

// The processing project beside the result names the sensors that were used and the algorithm.
TEST(TrackscanMission, ProjectGivesTheSensorsAndTheAlgorithm)
{
    const CSandbox sandbox(c_missionSettings);
    P_writeMission(sandbox, F_simulateMission(50));
    Business_Project::CCormalInsProject project;
    // The project has to refer to the result by its path, so that it can be recognised as the
    // project of this file.
    project.P_setResultFile(project.F_addDataFile(sandbox.F_path("dive-ins.qdf").string()));
    project.F_getVornaParameters().P_setAlgorithm(1);
    // Adds a sensor to the project together with its processing parameters, which refer to the
    // sensor by a plain pointer. That pointer is taken before the move empties the unique_ptr; the
    // move does not relocate the sensor itself. The enabled flag is what the report shows as
    // active or not.
    const auto addSensor =
        [&project](std::unique_ptr<Business_Inertial::CAidingSensor> sensor, const char* label, bool enabled)
    {
        sensor->P_setLabel(label);
        const Business_Inertial::CAidingSensor* added = sensor.get();
        project.P_addAidingSensor(std::move(sensor));
        auto parameters = std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(added);
        parameters->P_setEnabled(enabled);
        project.F_getVornaParameters().F_setAidingSensorParameters(std::move(parameters));
    };
    // The two GPS are told apart by their order in the project and not by their labels: gps1
    // becomes GPS_1 and is active, rtk becomes GPS_2 and is switched off.
    addSensor(std::make_unique<Business_Inertial::CGps>(), "gps1", true);
    addSensor(std::make_unique<Business_Inertial::CGps>(), "rtk", false);
    // The track is a property of CDvl, so it is set here, before the lambda takes the sensor as
    // its base class. With the water track the sensor is reported as DVL_WT_1.
    auto water = std::make_unique<Business_Inertial::CDvl>();
    water->P_setTrack(Business_Inertial::CDvl::s_trackWater);
    addSensor(std::move(water), "dvl-w", true);
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    ASSERT_TRUE(Storage_Xml::F_saveProjectFile(project, sandbox.F_path("dive.tkprjx").string(),
                                               Business_Project::CAdaptorLibrary(), exception));

    const _S_result result = sandbox.F_run({"dive-ins.qdf", "report.html"});
    EXPECT_EQ(result.m_exitCode, 0) << result.m_output;
    const std::string data = F_reportData(F_read(sandbox.F_path("report.html")));
    for (const char* expected : {"{id:'PPALGO',value:'Optimized'},", "{id:'GPS_1',active:true},",
                                 "{id:'GPS_2',active:false},", "{id:'DVL_WT_1',active:true},"})
        EXPECT_NE(data.find(expected), std::string::npos) << expected << "\n" << data;
    // The GPS status channel is still found under the project's sensor name.
    EXPECT_NE(data.find("{id:'Gps1Status'"), std::string::npos);
    // A chart whose channel was not found would count nothing and show three zeros. The absence of
    // that text has a meaning only together with the check above that the chart exists.
    EXPECT_EQ(data.find("{id:'Gps1Status',type:'bar',label:'GPS\\u003Csub\\u003E1\\u003C/sub\\u003E Status',"
                        "dataset:[{value:0,label:'none'},{value:0,label:'rejected'},{value:0,"),
              std::string::npos);
}

TEST(TrackscanMission, FromAndToBoundTheRecords)
{
    const CSandbox sandbox(c_missionSettings);
    P_writeMission(sandbox, F_simulateMission(300));
    // Records from 5 s to 10 s: dates 5.0 to 10.0 of the file, 51 records.
    const _S_result result = sandbox.F_run({"/from", "5", "dive-ins.qdf", "/to", "10", "report.html"});
    EXPECT_EQ(result.m_exitCode, 0) << result.m_error;
    const std::string data = F_reportData(F_read(sandbox.F_path("report.html")));
    // Both bounds belong to the window: the record at 5.0 s is the first point and the one at 10.0
    // s is still there, while the next, at 10.1 s, is not. The options stand among the file names
    // on purpose, as their place does not matter.
    EXPECT_NE(data.find("dataset:[{x:5.000000,"), std::string::npos);
    EXPECT_NE(data.find("{x:10.000000,"), std::string::npos);
    EXPECT_EQ(data.find("{x:10.100000,"), std::string::npos);
}

// A window that holds no record writes no report: the earlier one stays, and the run ends with 4.
TEST(TrackscanMission, AnEmptyWindowKeepsTheEarlierReport)
{
    const CSandbox sandbox(c_missionSettings);
    P_writeMission(sandbox, F_simulateMission(50));
    // One window starts far behind the last record, the other ends before the first, so the file
    // is missed on either side.
    for (const auto& [bound, value] : {std::pair{"/from", "1e6"}, std::pair{"/to", "-5"}})
    {
        SCOPED_TRACE(bound);
        // The stream is a temporary and is closed at the end of the statement, so the text is on
        // disk before the child starts. It is written anew in each turn.
        std::ofstream(sandbox.F_path("report.html")) << "earlier";
        const _S_result result = sandbox.F_run({"/remote", bound, value, "dive-ins.qdf", "report.html"});
        EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
        EXPECT_NE(
            result.m_output.find("message warning \"no record of the file lies in the window of /from and "
                                 "/to: no report is written, the output file report.html is kept as it "
                                 "was.\""),
            std::string::npos)
            << result.m_output;
        EXPECT_EQ(F_read(sandbox.F_path("report.html")), "earlier");
    }
}

// A device or a FIFO is written as it stands, a link through to its file; a link that leads nowhere
// is refused with the reason. None is replaced by a file.
TEST(TrackscanMission, DevicesPipesAndLinksAreWrittenNeverReplaced)
{
    const CSandbox sandbox(c_missionSettings);
    P_writeMission(sandbox, F_simulateMission(50));
    // The shared check gets three functions: one runs Trackscan with the given path as output, one
    // gives the beginning of the message for a path that cannot be written, and one examines the
    // text that arrived.
    Platform_Test::P_checkSpecialOutputs(
        sandbox.F_path("out").string(),
        [&](const std::string& path)
        {
            const _S_result result = sandbox.F_run({"/remote", "dive-ins.qdf", path});
            return Platform_Test::_S_specialRun{result.m_exitCode, result.m_output};
        },
        [](const std::string& path) { return "failed to write the output file " + path + ": "; },
        [](const std::string& written) { EXPECT_NE(written.find("var reportData = {"), std::string::npos); });
}

TEST(TrackscanMission, InputCutShortIsWarnedAndExitsWithFour)
{
    // The result cut at 40 %, inside a packet: the report covers the data to the cut and says so.
    const CSandbox sandbox(c_missionSettings);
    P_writeMission(sandbox, F_simulateMission(300));
    const std::string path = sandbox.F_path("dive-ins.qdf").string();
    // Multiplying before dividing keeps the integer result at 40 %, rounded down. The same number
    // is expected in the warning below.
    const std::uintmax_t size = std::filesystem::file_size(path) * 2 / 5;
    std::filesystem::resize_file(path, size);
    const _S_result result = sandbox.F_run({"/remote", "dive-ins.qdf", "report.html"});
    EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
    EXPECT_NE(result.m_output.find("is cut short: its channel "), std::string::npos) << result.m_output;
    EXPECT_NE(result.m_output.find("goes on beyond the end of the file (" + std::to_string(size) + " bytes)"),
              std::string::npos)
        << result.m_output;
    EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.F_path("report.html")));
}

// Damaged bytes and a record whose date was damaged: the report is written from the sound records,
// the losses are said with the file, the bytes and the reason, and the exit code is 4.
TEST(TrackscanMission, DamagedInputIsWarnedAndExitsWithFour)
{
    // The epochs are created once, outside the cases, because the first lambda keeps a reference
    // to them and takes from them the times of the neighbours of the lost record.
    const std::vector<_S_epoch> epochs = F_simulateMission(300);
    // Each case damages the file and returns the message it should cause, since the byte positions
    // in that text are known only once the file has been written.
    const struct
    {
        const char* name;
        std::function<std::string(const std::string& path, const std::vector<std::uint64_t>& navigation)>
            damage;
    } cases[] = {
        {"a date late",
         [&epochs](const std::string& path, const std::vector<std::uint64_t>& navigation)
         {
             // The packet positions run parallel to the epochs: entry 150 is the packet of epoch
             // 150. With its date moved ahead, one record is lost, and the gap is bounded by the
             // records 149 and 151.
             EXPECT_TRUE(
                 Qdf_Test::F_overwriteDate(path, navigation[150], epochs[150].m_ticks + 4'200'000'000));
             return "message warning \"the input file " + path + " is damaged at bytes " +
                    std::to_string(navigation[150]) + " to " + std::to_string(navigation[150] + 140) +
                    " (a record dated out of time order): its channel dive-nav loses 1 record between " +
                    Storage_Qdf::F_fileSecondsText(epochs[149].m_ticks) + " s and " +
                    Storage_Qdf::F_fileSecondsText(epochs[151].m_ticks) + " s.\"\r\n";
         }},
        {"bytes overwritten",
         [](const std::string& path, const std::vector<std::uint64_t>& navigation)
         {
             // The overwriting begins 10 bytes inside packet 100, but the damage is reported from
             // the packet's first byte. The 400 bytes reach beyond that packet, so the expected
             // text stops before the end position.
             EXPECT_TRUE(
                 Qdf_Test::F_overwrite(path, navigation[100] + 10, std::vector<std::uint8_t>(400, 0xAA)));
             return "message warning \"the input file " + path + " is damaged at bytes " +
                    std::to_string(navigation[100]) + " to ";
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each turn gets a fresh folder and an undamaged file, so the damage of one case does not
        // carry over to the next.
        const CSandbox sandbox(c_missionSettings);
        P_writeMission(sandbox, epochs);
        const std::string path = sandbox.F_path("dive-ins.qdf").string();
        // The packet positions are an argument of the call, so they are read from the intact file
        // before the damage is done.
        const std::string said = c.damage(path, Qdf_Test::F_packetPositions(path, "dive-nav"));
        const _S_result result = sandbox.F_run({"/remote", "dive-ins.qdf", "report.html"});
        EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
        EXPECT_NE(result.m_output.find(said), std::string::npos) << result.m_output;
        EXPECT_NE(result.m_output.find("its channel dive-nav loses "), std::string::npos) << result.m_output;
        EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.F_path("report.html")));
    }
}

// The result's only UTC packet damaged (an hour of 25): no origin from it, and a report dated from
// today's that ends with 4, the packet named, never as complete.
TEST(TrackscanMission, AFileWhoseUtcPacketsAreDamagedIsNotReportedAsComplete)
{
    const CSandbox sandbox(c_missionSettings);
    P_writeMission(sandbox, F_simulateMission(50));
    const std::string path = sandbox.F_path("dive-ins.qdf").string();
    const std::vector<std::uint64_t> utc = Qdf_Test::F_packetPositions(path, "UTC");
    // There must be exactly one UTC packet. With a second, sound one the program could still find
    // an origin for the dates, and the case would test nothing.
    ASSERT_EQ(utc.size(), 1u);
    // The offset skips the packet head and then 16 bytes of its content to reach the hour. A
    // single byte is changed.
    ASSERT_TRUE(Qdf_Test::F_overwrite(path, utc[0] + Storage_Qdf::_S_qdfPacketHead::kSize + 16, {25}));
    const _S_result result = sandbox.F_run({"/remote", "dive-ins.qdf", "report.html"});
    EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
    EXPECT_NE(
        result.m_output.find("message warning \"the input file " + path +
                             " holds 1 record of its channel UTC, from 0.000 s to 0.000 s, whose UTC date "
                             "and time no clock gives"),
        std::string::npos)
        << result.m_output;
    // The damaged packet leads to the same fallback and warning as a file that has no UTC channel
    // at all.
    EXPECT_NE(result.m_output.find("missing UTC synchronization data"), std::string::npos) << result.m_output;
}

// A recording of the INS: IMU, two GPS, one DVL and the INS navigation with its status words.
TEST(TrackscanRecording, DirectModeBindsTheFirstChannelsOfEachKind)
{
    const CSandbox sandbox(R"(<configuration><general><statistics>
  <chart id="Gps2Latency" type="bar" keys="0|1" labels="none|one"/>
  <chart id="ImuError" type="doughnut" keys="0|1" labels="ok|error"/>
 </statistics></general></configuration>)");
    {
        // The writer lives in a block of its own and is closed with a check, so the file is
        // complete before the child reads it.
        Exporters_Test::CQdfTestFile file(sandbox.F_path("survey.qdf").string());
        // The order in which the channels are added decides their numbers in the report: GPS_A
        // comes first, and GPS_B is the second with packets although it is the third GPS channel.
        const uint16_t imu = file.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
        const uint16_t gps1 = file.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS_A");
        // A GPS channel without packets is not sorted: the second GPS is the next one.
        file.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS_EMPTY");
        const uint16_t gps2 = file.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS_B");
        const uint16_t dvl = file.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL");
        const uint16_t emLog = file.F_addChannel<Storage_Qdf_Ins::CQdfEMLogPacketV2>("EMLOG");
        const uint16_t synchro = file.F_addChannel<Storage_Qdf_Ins::CQdfSynchroPacketV3>("SYNC");
        const uint16_t nav = file.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS");
        // The values make the charts distinguish the channels. The second GPS has a latency of 1
        // and the first 0, so a full bin "one" proves that GPS_B was taken for GPS 2. The IMU
        // status is set in record 3 alone, which gives 1 of 4, or 0.25, as error and 0.75 as ok.
        for (int n = 1; n <= 4; ++n)
        {
            const int64_t ticks = n * c_ticksPerSecond;
            ASSERT_TRUE(file.F_write(imu, {{"date", ticks}, {"sensorStatus", n == 3 ? 4 : 0}}));
            ASSERT_TRUE(file.F_write(gps1, {{"date", ticks}, {"latency", 0.0}}));
            ASSERT_TRUE(file.F_write(gps2, {{"date", ticks}, {"latency", 1.0}}));
            ASSERT_TRUE(file.F_write(dvl, {{"date", ticks}}));
            ASSERT_TRUE(file.F_write(emLog, {{"date", ticks}}));
            ASSERT_TRUE(file.F_write(synchro, {{"date", ticks}}));
            ASSERT_TRUE(file.F_write(nav, {{"date", ticks}, {"latitude", 43.0}, {"longitude", 5.0}}));
        }
        ASSERT_TRUE(file.F_close());
    }
    const _S_result result = sandbox.F_run({"/remote", "survey.qdf", "survey.html"});
    EXPECT_EQ(result.m_exitCode, 0) << result.m_output;
    // The channel sorting's share of the progress: eight channels, sorted or not.
    EXPECT_NE(result.m_output.find("progress 0.000000\r\nprogress 6.250000\r\nprogress 12.500000\r\nprogress "
                                   "18.750000\r\nprogress 25.000000\r\nprogress 31.250000\r\nprogress "
                                   "37.500000\r\nprogress 43.750000\r\n"),
              std::string::npos)
        << result.m_output;
    // No UTC channel: today's origin, with its warning.
    EXPECT_NE(result.m_output.find("missing UTC synchronization data"), std::string::npos);
    const std::string data = F_reportData(F_read(sandbox.F_path("survey.html")));
    EXPECT_NE(data.find("{id:'PPF',value:'no'},"), std::string::npos);
    EXPECT_NE(data.find("{id:'GPS_2',active:true},"), std::string::npos);
    EXPECT_EQ(data.find("DMI"), std::string::npos);
    EXPECT_NE(
        data.find("{id:'Gps2Latency',type:'bar',label:'GPS\\u003Csub\\u003E2\\u003C/sub\\u003E Latency',"
                  "dataset:[{value:0,label:'none'},"
                  "{value:1,label:'one'},]"),
        std::string::npos)
        << data;
    EXPECT_NE(data.find("{value:0.75,label:'ok'},{value:0.25,label:'error'},"), std::string::npos) << data;
    EXPECT_NE(data.find("{id:'InitialAlignment', success:false},"), std::string::npos);
    EXPECT_NE(data.find("{id:'IMU', success:false},"), std::string::npos);
    // The script's escapes keep the label's markup out of the page source.
    EXPECT_EQ(data.find("<sub>"), std::string::npos);
}

// The IMU check of a recording fails on values no IMU gives (integer counts decoded as the bits of
// floats: NaNs and subnormals), its status words all clear, and says so; sound values pass it.
TEST(TrackscanRecording, ImuCheckFailsValuesThatNoImuGives)
{
    // The subnormal case takes the 32 bits of the integer 490000 as a float. Its exponent bits are
    // all zero, so the value is 490000 x 2^-149, about 6.9e-40, which is below the bound of 1e-38
    // named in the warning. Each bad case spoils one field and leaves the other sound.
    const struct
    {
        const char* why;
        double fog1;
        double acc3;
        bool success;
    } cases[] = {
        {"sound", 1.745e-7, 0.049, true},
        {"not a number", std::nan(""), 0.049, false},
        {"subnormal", 1.745e-7, static_cast<double>(std::bit_cast<float>(490000)), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        const CSandbox sandbox;
        {
            Exporters_Test::CQdfTestFile file(sandbox.F_path("survey.qdf").string());
            const uint16_t imu = file.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            const uint16_t nav = file.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS");
            // With the odd records sound, the spoiled ones are records 2 and 4. This is where the
            // warning's "2 of 4 records" and its first time of 2.000 s come from.
            for (int n = 1; n <= 4; ++n)
            {
                const int64_t ticks = n * c_ticksPerSecond;
                // The second and fourth records hold the case's values, the others sound ones.
                const bool odd = n % 2 == 1;
                ASSERT_TRUE(file.F_write(
                    imu,
                    {{"date", ticks}, {"fog1", odd ? 1.745e-7 : c.fog1}, {"acc3", odd ? 0.049 : c.acc3}}));
                ASSERT_TRUE(file.F_write(nav, {{"date", ticks}, {"latitude", 43.0}, {"longitude", 5.0}}));
            }
            ASSERT_TRUE(file.F_close());
        }
        const _S_result result = sandbox.F_run({"/remote", "survey.qdf", "survey.html"});
        EXPECT_EQ(result.m_exitCode, 0) << result.m_output;
        const std::string data = F_reportData(F_read(sandbox.F_path("survey.html")));
        EXPECT_NE(data.find(std::string("{id:'IMU', success:") + (c.success ? "true" : "false") + "},"),
                  std::string::npos)
            << data;
        const std::string warning = "holds values that no IMU gives (not a number, infinite, beyond 1e4 or "
                                    "below 1e-38) in 2 of 4 records, the first at file time 2.000 s: the IMU "
                                    "check fails.";
        // The comparison of two truth values works in both directions: the warning must appear in
        // the failing cases and must not appear in the sound one.
        EXPECT_EQ(result.m_output.find(warning) != std::string::npos, !c.success) << result.m_output;
    }
}

TEST(TrackscanCommandLine, RefusedLinesPrintTheUsage)
{
    // No in.qdf is placed in the sandbox, and still each message is about the command line: these
    // lines are refused before the input is looked for.
    const CSandbox sandbox;
    // Each refusal says which option or argument it refuses.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lines = {
        {{}, "an input and an output expected, none given"},
        {{"in.qdf"}, "an input and an output expected, 1 given: 'in.qdf'"},
        {{"/autostart", "maybe", "in.qdf", "out.html"}, "/autostart: on or off expected, not 'maybe'"},
        {{"in.qdf", "out.html", "/from"}, "/from: a time in seconds expected, none given"},
        {{"/from", ".0", "in.qdf", "out.html"}, "/from: a time in seconds expected, not '.0'"},
        {{"/from", "30", "/to", "29.5", "in.qdf", "out.html"},
         "/from is after /to: the window holds no time"},
        {{"/Remote", "in.qdf", "out.html"},
         "an input and an output expected, 3 given: '/Remote', 'in.qdf', 'out.html'"},
        {{"/version"}, "an input and an output expected, none given"},
    };
    // Options are matched by their exact case, so /Remote counts as a third file name, and
    // /version alone leaves the two file names missing.
    for (const auto& [line, reason] : lines)
    {
        const _S_result result = sandbox.F_run(line);
        EXPECT_EQ(result.m_exitCode, 255) << (line.empty() ? "" : line[0]);
        // The error text is compared as a whole, so nothing else may be written there. The usage
        // goes to standard output, where a part of it is enough.
        EXPECT_EQ(result.m_error, "command line syntax is not valid.\n" + reason + "\n");
        EXPECT_NE(result.m_output.find("Usage: Trackscan [/version] [/remote] [/autostart {on|off}]"),
                  std::string::npos);
    }
}

TEST(TrackscanRun, RefusedRunsFailWithTheirMessage)
{
    const CSandbox sandbox;
    P_writeMission(sandbox, F_simulateMission(20));
    {
        // This file can be read but holds an IMU channel alone, so the run must get as far as
        // looking for a navigation channel before it fails.
        Exporters_Test::CQdfTestFile file(sandbox.F_path("imu-only.qdf").string());
        const uint16_t imu = file.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
        ASSERT_TRUE(file.F_write(imu, {{"date", int64_t{1}}}));
        ASSERT_TRUE(file.F_close());
    }
    // The link's target is relative to the link's own folder. Through it the output has a
    // different name from the input but is the same file, which a comparison of names would miss.
    fs::create_symlink("dive-ins.qdf", sandbox.F_path("alias.qdf"));
    const struct
    {
        std::vector<std::string> m_arguments;
        const char* m_message;
    } cases[] = {
        {{"dive-ins.qdf", "dive-ins.qdf"}, "the output file dive-ins.qdf is the input file "},
        {{"dive-ins.qdf", "alias.qdf"}, "the output file alias.qdf is the input file "},
        {{"imu-only.qdf", "out.html"}, "holds no navigation channel"},
        {{"missing.qdf", "out.html"}, "missing.qdf: No such file or directory."},
        {{"dive-ins.qdf", "no-folder/out.html"},
         "failed to create the output file no-folder/out.html.\"\r\nmessage error \"failed to write the "
         "output file no-folder/out.html: No such file or directory.\""},
    };
    // The size is taken before the runs and compared after them, to show that the cases with the
    // input as output have not emptied or lengthened it.
    const std::uintmax_t size = fs::file_size(sandbox.F_path("dive-ins.qdf"));
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments{"/remote"};
        arguments.insert(arguments.end(), c.m_arguments.begin(), c.m_arguments.end());
        const _S_result result = sandbox.F_run(arguments);
        EXPECT_EQ(result.m_exitCode, 2) << c.m_message;
        EXPECT_NE(result.m_output.find(c.m_message), std::string::npos) << result.m_output;
        // The progress reaches 100 in a failed run as well, so a program that reads these lines
        // can rely on it as the end.
        EXPECT_NE(result.m_output.find("progress 100"), std::string::npos);
    }
    EXPECT_EQ(fs::file_size(sandbox.F_path("dive-ins.qdf")), size);
    // Two of the cases name out.html as output and fail on their input; neither may leave a file
    // behind.
    EXPECT_FALSE(fs::exists(sandbox.F_path("out.html")));
}

TEST(TrackscanRun, WithoutAutostartTheAnalysisWaitsForStart)
{
    const CSandbox sandbox;
    P_writeMission(sandbox, F_simulateMission(20));
    // Three lines are sent. "start now" has an argument too many and gives the usage; the quoted
    // word, in which a doubled quote stands for one quote, is read as st"x and is unknown; "start"
    // begins the analysis. The earlier mistakes do not end the run. The value OFF shows that the
    // case of on and off does not matter.
    const _S_result result =
        sandbox.F_run({"/autostart", "OFF", "dive-ins.qdf", "out.html"}, "start now\n\"st\"\"x\"\nstart\n");
    EXPECT_EQ(result.m_exitCode, 0);
    EXPECT_EQ(result.m_error, "syntax error\nusage : start\n'st\"x' is not a valid command.\n");
    EXPECT_TRUE(fs::exists(sandbox.F_path("out.html")));
}

TEST(TrackscanRun, MissingTemplateIsNamed)
{
    // The location is given relative, and the message is expected with the full path below the
    // program's folder. The folder "report" does not exist there.
    const CSandbox sandbox("<configuration><general><htmlLocation>report/none.html</htmlLocation></general>"
                           "</configuration>");
    P_writeMission(sandbox, F_simulateMission(20));
    const _S_result result = sandbox.F_run({"/remote", "dive-ins.qdf", "out.html"});
    EXPECT_EQ(result.m_exitCode, 2);
    EXPECT_NE(result.m_output.find("failed to open input file " +
                                   sandbox.F_path("report/none.html").string() +
                                   ": No such file or directory."),
              std::string::npos)
        << result.m_output;
}

// The report opened in a headless browser: no script error, every chart drawn; the page's DOM and a
// screenshot are kept with the test's files.
class CBrowser
{
  public:
    // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing. The tests then
    // skip themselves instead of failing.
    static bool F_available() { return std::string(TRACKSCAN_BROWSER).find("NOTFOUND") == std::string::npos; }

    static std::string F_dumpDom(const fs::path& page, const fs::path& screenshot)
    {
        const std::vector<std::string> common = {TRACKSCAN_BROWSER,
                                                 "--headless",
                                                 "--no-sandbox",
                                                 "--disable-gpu",
                                                 "--allow-file-access-from-files",
                                                 "--window-size=1300,2600"};
        std::vector<std::string> shot = common;
        shot.push_back("--screenshot=" + screenshot.string());
        shot.push_back("file://" + page.string());
        // The outcome of this run is not looked at here; a caller that needs the picture checks
        // that the file exists.
        F_run(shot, page.parent_path());
        std::vector<std::string> dump = common;
        dump.push_back("--dump-dom");
        dump.push_back("file://" + page.string());
        return F_run(dump, page.parent_path()).m_output;
    }
};

TEST(TrackscanReportPage, EveryChartIsDrawnWithoutScriptError)
{
    if (!CBrowser::F_available())
        GTEST_SKIP() << "no headless browser";
    // The installed settings ask for every kind of chart: doughnuts, histograms, time series and the
    // track in colour segments.
    const CSandbox sandbox(c_installedSettings);
    P_writeMission(sandbox, F_simulateMission());
    ASSERT_EQ(sandbox.F_run({"dive-ins.qdf", "report.html"}).m_exitCode, 0);
    const std::string data = F_reportData(F_read(sandbox.F_path("report.html")));
    const std::string dom = CBrowser::F_dumpDom(sandbox.F_path("report.html"), sandbox.F_path("report.png"));
    EXPECT_NE(dom.find("data-state=\"done\""), std::string::npos) << dom.substr(0, 2000);
    // The number of charts comes from the installed settings: whoever adds or removes a chart
    // there has to adjust it here.
    EXPECT_NE(dom.find("data-charts=\"10\""), std::string::npos);
    // A second dataset appears when the track has more than one colour segment, so this shows that
    // the mission really exercised the coloured track.
    EXPECT_NE(data.find("dataset2:["), std::string::npos);
    // The page lists its script errors in this element, so it has to be there and be empty.
    EXPECT_NE(dom.find("<pre id=\"script-errors\"></pre>"), std::string::npos);
    EXPECT_TRUE(fs::exists(sandbox.F_path("report.png")));
}

TEST(TrackscanReportPage, OutsideTextsShowAsText)
{
    if (!CBrowser::F_available())
        GTEST_SKIP() << "no headless browser";
    const CSandbox sandbox(c_missionSettings);
    // A file name cannot hold "/", so the closing tag comes in through the configuration log.
    const std::string name = "dive'\"x";
    // If the page took this text as markup, the first tag would end the running script and the
    // next would set the attribute that is looked for below.
    const std::string serial = "</script><script>document.body.setAttribute('data-hacked','1')</script>'";
    std::string escaped;
    // The log is XML, so "<" and the apostrophe are replaced by entities; ">" may stand in XML
    // text as it is. The program reads the original characters back from the log.
    for (char c : serial)
        escaped += c == '<' ? std::string("&lt;") : c == '\'' ? std::string("&apos;") : std::string(1, c);
    P_writeMission(sandbox, F_simulateMission(100), name, escaped);
    ASSERT_EQ(sandbox.F_run({name + "-ins.qdf", "report.html"}).m_exitCode, 0);
    const std::string dom = CBrowser::F_dumpDom(sandbox.F_path("report.html"), sandbox.F_path("report.png"));
    EXPECT_NE(dom.find("data-state=\"done\""), std::string::npos);
    // The serial number shown as text writes the name and the value with apostrophes and a comma,
    // so it does not match this form. The attribute appears in the DOM only if the script has run.
    EXPECT_EQ(dom.find("data-hacked=\"1\""), std::string::npos);
    EXPECT_NE(dom.find("<td>dive'\"x-ins</td>"), std::string::npos) << dom.substr(0, 3000);
    // The browser writes the DOM with "<" and ">" of plain text as entities. Finding them in a
    // table cell proves that the serial number arrived there as text, and whole up to that point.
    EXPECT_NE(dom.find("<td>&lt;/script&gt;&lt;script&gt;document.body"), std::string::npos);
}

} // namespace
