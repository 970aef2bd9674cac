// Templex as a real child over real pipes, as the GUI runs it: golden outputs of templates of every
// field kind, transformation and format, and the ways an export is refused.
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "exporters/templex/tests/templex_test_support.h"
#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"
#include "platform/tests/support/special_outputs.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

using Communication_Process::CProcess;
using Communication_Process::CProcessPipe;
using namespace Templex_Test;

// Starts the built program as a child for each export and judges it by its standard output,
// standard error, exit code and the file it leaves. A shared helper runs the child and collects
// both streams; the fixture gives each test its own folder with two input files, and tests needing
// damaged or nearly empty inputs write them there first. The exit codes checked are 0 for a full
// export, 2 for a refused one, 4 for one that lost data or had no record to write, and 255 for a
// bad command line.
const std::string c_data = TEST_DATA_DIR;

// Runs the program to its end with its standard input open; its outputs and exit code.
struct _S_result
{
    std::string m_output;
    std::string m_error;
    int m_exitCode = 0;
};

// The steps depend on their order: start the child, close its pipe ends here, drain both outputs
// while it runs, await its end, join the readers, then take the exit code. The texts are complete
// once the readers have been joined.
_S_result F_run(const std::vector<std::string>& options)
{
    std::vector<std::string> arguments{TEMPLEX_PROGRAM};
    arguments.insert(arguments.end(), options.begin(), options.end());
    CProcessPipe input;
    CProcessPipe output;
    CProcessPipe error;
    EXPECT_TRUE(input.F_create() && output.F_create() && error.F_create());
    CProcess process;
    _S_result result;
    EXPECT_TRUE(process.F_start(arguments, false, input.F_getReadEnd(), output.F_getWriteEnd(),
                                error.F_getWriteEnd()));
    // The parent's copies of the child's ends must go. While this process held a write end open,
    // the readers would never see the end of file and the joins below would hang.
    input.P_closeReadEnd();
    output.P_closeWriteEnd();
    error.P_closeWriteEnd();
    const auto gather = [](int fd, std::string& text)
    {
        char buffer[512];
        ssize_t got = 0;
        // Reads until the end of file, which comes when the last write end is closed, or until an
        // error.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    };
    // Each output has its own reader because a pipe holds a limited amount: draining one after the
    // other could leave the child blocked on a full pipe while this process waits on the other.
    // The two threads fill different strings, so they need no lock.
    std::thread outputReader(gather, output.F_getReadEnd(), std::ref(result.m_output));
    std::thread errorReader(gather, error.F_getReadEnd(), std::ref(result.m_error));
    Process_Test::P_expectEnd(process);
    outputReader.join();
    errorReader.join();
    // The input stays open until the child has ended, so that it sees no end of file on its
    // standard input during the export.
    input.P_closeWriteEnd();
    result.m_exitCode = process.F_getExitCode();
    return result;
}

// GoogleTest builds a new fixture for each test, so the folder and its two files are fresh and a
// test may cut, replace or overwrite them without touching the next.
class TemplexProcess : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        P_writeMission(m_folder.F_path("mission.qdf"));
        P_writeMission(m_folder.F_path("other.qdf"), true, -1.0F);
    }

    CTestFolder m_folder;
};

TEST_F(TemplexProcess, NavigationTemplateGivesItsGoldenOutput)
{
    const std::string output = m_folder.F_path("out/nav.txt");
    const _S_result result = F_run(
        {"/remote", "/t", c_data + "/nav.xml", "/p", "status", "1", m_folder.F_path("mission.qdf"), output});
    // The whole output is compared, so a single warning would fail the test as well as a missing
    // progress line.
    EXPECT_EQ(result.m_output, "progress 100.000000\r\n");
    EXPECT_EQ(result.m_error, "");
    EXPECT_EQ(result.m_exitCode, 0);
    EXPECT_EQ(F_readFile(output), F_golden(c_data + "/nav.golden", output));
}

TEST_F(TemplexProcess, KindsTemplateOverTwoFilesWithBoundsOffsetsAndBindings)
{
    const std::string output = m_folder.F_path("kinds.txt");
    // Two shifts add up for the second file: 1 s from its UTC origin and 0.5 s from /toffset give
    // the 1.5 s. The data source is bound to the file "other" without a channel, while the offset
    // names the channel INS_NAV of that file.
    const _S_result result = F_run({"/remote", "/t", c_data + "/kinds.xml", "/from", "2", "/to", "4", "/if",
                                    "other", m_folder.F_path("other.qdf"), "/ds", "nav", "other", "/toffset",
                                    "other.INS_NAV", "-0.5", m_folder.F_path("mission.qdf"), output});
    // The other file's own UTC origin is 1 s earlier than the main file's: its navigation at 1.5 s before.
    EXPECT_EQ(result.m_output, "progress 100.000000\r\n");
    EXPECT_EQ(result.m_exitCode, 0);
    EXPECT_EQ(F_readFile(output), F_golden(c_data + "/kinds.golden", output));
}

TEST_F(TemplexProcess, BareOutputNameIsWrittenInTheCurrentFolder)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The child inherits this folder, which makes the two bare names resolve there. The program
    // and template paths must therefore not be relative ones. The former folder is restored before
    // the checks, as it belongs to the whole test process.
    std::filesystem::current_path(m_folder.F_folder());
    const _S_result result =
        F_run({"/t", c_data + "/nav.xml", "/p", "status", "0", "mission.qdf", "bare.txt"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(result.m_exitCode, 0) << result.m_output;
    EXPECT_NE(F_readFile(m_folder.F_path("bare.txt")).find("$INNAV;"), std::string::npos);
}

TEST_F(TemplexProcess, RefusedExportsNameTheirReasonAndFail)
{
    const std::string mission = m_folder.F_path("mission.qdf");
    // Kept to compare at the end: two cases name the input as the output, and neither may change a
    // byte of it.
    const std::string missionText = F_readFile(mission);
    const std::string link = m_folder.F_path("link.qdf");
    // The link has another path but leads to the same file, so comparing the path texts alone
    // would not catch it.
    ASSERT_EQ(::symlink(mission.c_str(), link.c_str()), 0);
    // Well-formed XML with an element the schema does not know, so the refusal comes from the
    // validation and not from the XML parser.
    P_writeFile(m_folder.F_path("broken.xml"), "<exportTemplate><title>t</title><oops/></exportTemplate>");
    const std::string readOnly = m_folder.F_path("read-only.txt");
    P_writeFile(readOnly, "kept");
    ::chmod(readOnly.c_str(), 0444);
    // Root may write a file whatever its mode bits say, so the read-only case proves something for
    // other users alone.
    const bool asRoot = ::geteuid() == 0;

    struct _S_case
    {
        std::vector<std::string> m_options;
        std::string m_message;
    };
    const std::string nav = c_data + "/nav.xml";
    const std::vector<_S_case> cases = {
        {{"/t", nav, "/p", "status", "1", mission, link},
         "the output file " + link + " is the input file " + mission + "; nothing is written."},
        {{"/t", nav, "/p", "status", "1", mission, mission},
         "the output file " + mission + " is the input file " + mission + "; nothing is written."},
        {{"/t", nav, mission, m_folder.F_path("a.txt")}, "the value of the parameter status must be defined"},
        {{"/t", nav, "/p", "status", "-1", mission, m_folder.F_path("a.txt")},
         "failed to read the value for the parameter status."},
        {{"/t", nav, "/p", "status", "1", "/ds", "nav", "nobody", mission, m_folder.F_path("a.txt")},
         "unknown file identifier nobody for the data source nav."},
        {{"/t", nav, "/p", "status", "1", "/ds", "nav", "main.NOTHERE", mission, m_folder.F_path("a.txt")},
         "the channel NOTHERE is missing in the file " + mission + "."},
        {{"/t", m_folder.F_path("broken.xml"), mission, m_folder.F_path("a.txt")},
         "failed to validate the template file: Element 'oops': This element is not expected. Expected is "
         "one of "
         "( title, author, version, description, recommendedExtension, header, footer, param, dataSource, "
         "spatialReference )."},
        {{"/t", nav, "/p", "status", "1", m_folder.F_path("none.qdf"), m_folder.F_path("a.txt")},
         "failed to open input file " + m_folder.F_path("none.qdf") + ": No such file or directory."},
        // An output in a folder that a file of its name stops: the message, then the system's reason.
        {{"/t", nav, "/p", "status", "1", mission, mission + "/a.txt"},
         "failed to create the output file " + mission + "/a.txt.\nerror : failed to write the output file " +
             mission + "/a.txt: File exists."},
    };
    for (const _S_case& c : cases)
    {
        const _S_result result = F_run(c.m_options);
        // The message is searched for and not compared with the whole output, which can hold other
        // lines such as the progress.
        EXPECT_NE(result.m_output.find("error : " + c.m_message), std::string::npos) << result.m_output;
        // A reason of its own full stop does not add one to the message's.
        EXPECT_EQ(result.m_output.find(".."), std::string::npos) << result.m_output;
        EXPECT_EQ(result.m_exitCode, 2) << result.m_output;
    }
    if (!asRoot)
    {
        const _S_result result = F_run({"/t", nav, "/p", "status", "1", mission, readOnly});
        EXPECT_NE(result.m_output.find("failed to create the output file " + readOnly + "."),
                  std::string::npos);
        EXPECT_EQ(F_readFile(readOnly), "kept");
    }
    EXPECT_EQ(F_readFile(mission), missionText);
    // The cases share this output name, so one check at the end shows that none of them created
    // it.
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("a.txt")));
}

// A selection that holds no record writes nothing: a window outside the data, a filter that keeps
// no record, a result that holds its UTC packet alone. The earlier output stays, a warning says
// why, and the run ends with 4.
TEST_F(TemplexProcess, ASelectionOfNoRecordKeepsTheEarlierOutput)
{
    const std::string output = m_folder.F_path("nav.txt");
    const std::string mission = m_folder.F_path("mission.qdf");
    // The two warnings differ in their reason: this one is for a window that holds no record at
    // all, the next for records that were there but not kept, or a file without any.
    const std::string window =
        "message warning \"no record of the primary data source lies in the window of /from "
        "and /to: nothing is written, the output file " +
        output + " is kept as it was.\"";
    const std::string none =
        "message warning \"no record of the primary data source is left to export: nothing "
        "is written, the output file " +
        output + " is kept as it was.\"";
    // A result that holds its UTC packet and no navigation.
    {
        // The navigation and GPS channels are declared although they get no packet. The template
        // can then bind its sources, and the lack of records is the one thing left to stop the
        // export.
        Exporters_Test::CQdfTestFile file(m_folder.F_path("utc-only.qdf"));
        file.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
        file.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS_1");
        const uint16_t utc = file.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
        ASSERT_TRUE(file.F_writeUtc(utc, F_seconds(0.5), 2021, 1, 15, 9, 30, 0.5F));
        ASSERT_TRUE(file.F_close());
    }
    const struct
    {
        std::vector<std::string> options;
        std::string input;
        std::string warning;
    } cases[] = {
        {{"/p", "status", "1", "/from", "1e6"}, mission, window},
        {{"/p", "status", "1", "/to", "-5"}, mission, window},
        {{"/p", "status", "7"}, mission, none},
        {{"/p", "status", "7", "/from", "2"}, mission, none},
        {{"/p", "status", "1"}, m_folder.F_path("utc-only.qdf"), none},
    };
    for (const auto& selection : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(selection.options) + " " + selection.input);
        // Written anew for each case, so that an output lost in one case cannot hide behind
        // another.
        P_writeFile(output, "earlier");
        std::vector<std::string> arguments{"/remote", "/t", c_data + "/nav.xml"};
        arguments.insert(arguments.end(), selection.options.begin(), selection.options.end());
        arguments.insert(arguments.end(), {selection.input, output});
        const _S_result result = F_run(arguments);
        EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
        EXPECT_NE(result.m_output.find(selection.warning), std::string::npos) << result.m_output;
        EXPECT_EQ(F_readFile(output), "earlier");
    }
}

// A record with a damaged value (not a number, a latitude of 1e300) is left out and warned, and the
// run ends with 4: no line holds a "nan" or a latitude of hundreds of digits.
TEST_F(TemplexProcess, DamagedRecordsAreLeftOutAndTheRunIncomplete)
{
    // Empty header and footer leave nothing but record lines in the output. The literal is raw, so
    // the record separator reaches the exporter as a backslash and an "n", and the expected output
    // shows it turned into a line feed.
    P_writeFile(m_folder.F_path("plain.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<exportTemplate>
  <title>plain</title><author>tests</author><version>1</version><description>d</description>
  <recommendedExtension>txt</recommendedExtension><header></header><footer></footer>
  <dataSource id="nav" defaultLabel="INS_NAV"/>
  <record primaryDataSource="nav" fieldSeparator=";" recordSeparator="\n">
    <field source="nav.latitude"/><field source="nav.longitude"/><field source="nav.altitude"/>
  </record>
</exportTemplate>
)");
    {
        Exporters_Test::CQdfTestFile file(m_folder.F_path("damaged.qdf"));
        const uint16_t nav = file.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
        const double nan = std::nan("");
        // The first and last rows are sound; the four between them have a latitude that is not a
        // number, one of 1e300, an altitude that is not a number and a latitude of -91. Row n is
        // written at n + 1 seconds, so the first damaged one, n = 1, stands at 2.000 s as the
        // warning says.
        const double values[][3] = {{48.5, 2.25, 10},  {nan, 2.25, 10}, {1e300, 2.25, 10},
                                    {48.5, 2.25, nan}, {-91, 2.25, 10}, {48.6, 2.5, 11}};
        for (int n = 0; n < 6; ++n)
            ASSERT_TRUE(file.F_write(nav, {{"date", F_seconds(n + 1)},
                                           {"latitude", values[n][0]},
                                           {"longitude", values[n][1]},
                                           {"altitude", values[n][2]}}));
        ASSERT_TRUE(file.F_close());
    }
    const std::string output = m_folder.F_path("plain.txt");
    const _S_result result =
        F_run({"/remote", "/t", m_folder.F_path("plain.xml"), m_folder.F_path("damaged.qdf"), output});
    EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
    EXPECT_NE(result.m_output.find(
                  "message warning \"4 record(s) with a latitude beyond 90 degrees or a value that "
                  "is not a number were skipped, the first at file time 2.000 s.\""),
              std::string::npos)
        << result.m_output;
    // Just the sound rows remain, in file order, with six decimals as no format is given in the
    // template.
    EXPECT_EQ(F_readFile(output), "48.500000;2.250000;10.000000\n48.600000;2.500000;11.000000\n");

    // A damaged position given to a transformation leaves its record out as well, and ends no export.
    const std::string projected = F_readFile(m_folder.F_path("plain.xml"));
    std::string withTransformation = projected;
    // The search text cannot stop at the earlier "<recommendedExtension>" element, which differs
    // after "<reco". The references land ahead of the record that uses them.
    withTransformation.replace(
        withTransformation.find("  <record"), 0,
        "  <spatialReference name=\"wgs84\" syntax=\"epsg\">4326</spatialReference>\n"
        "  <spatialReference name=\"utm31\" syntax=\"epsg\">32631</spatialReference>\n");
    // The transformation goes before the first field, followed by a field that prints its northing
    // target. The altitude is not an input of the transformation, yet its damaged row must still
    // be left out, so the count stays at 4.
    withTransformation.replace(withTransformation.find("    <field"), 0,
                               "    <coordinateTransformation sourceSRS=\"wgs84\" targetSRS=\"utm31\" "
                               "sourceX=\"nav.longitude\" sourceY=\"nav.latitude\" targetX=\"$e\" "
                               "targetY=\"$n\"/>\n    <field source=\"$n\"/>\n");
    P_writeFile(m_folder.F_path("projected.xml"), withTransformation);
    const _S_result transformed =
        F_run({"/remote", "/t", m_folder.F_path("projected.xml"), m_folder.F_path("damaged.qdf"), output});
    EXPECT_EQ(transformed.m_exitCode, 4) << transformed.m_output;
    EXPECT_NE(transformed.m_output.find("4 record(s) with a latitude beyond 90 degrees"), std::string::npos)
        << transformed.m_output;
    const std::string lines = F_readFile(output);
    // The output path is that of the first run, so these two lines also show that the new result
    // replaced the old one and was not added to it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_EQ(lines.find("nan"), std::string::npos) << lines;
}

// A device or a FIFO is written as it stands, a link through to its file; a link that leads nowhere
// is refused with the reason. None is replaced by a file.
TEST_F(TemplexProcess, DevicesPipesAndLinksAreWrittenNeverReplaced)
{
    // The shared check calls back three times over: to export to a path it chooses, to get the
    // start of the message a refused path must give, and to judge the text that was written.
    Platform_Test::P_checkSpecialOutputs(
        m_folder.F_path("out"),
        [&](const std::string& path)
        {
            const _S_result result = F_run({"/remote", "/t", c_data + "/nav.xml", "/p", "status", "1",
                                            m_folder.F_path("mission.qdf"), path});
            return Platform_Test::_S_specialRun{result.m_exitCode, result.m_output};
        },
        [](const std::string& path) { return "failed to write the output file " + path + ": "; },
        [](const std::string& written) { EXPECT_NE(written.find("$INNAV;"), std::string::npos); });
}

// Damaged bytes before the UTC packet: the UTC search passes them and finds its origin; the
// navigation's link jumps over them, so its reading loses nothing.
TEST_F(TemplexProcess, TheUtcSearchPassesDamagedBytes)
{
    const std::string damaged = m_folder.F_path("damaged.qdf");
    {
        Exporters_Test::CQdfTestFile file(damaged);
        const uint16_t nav = file.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
        const uint16_t utc = file.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
        file.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS_1");
        // The status is set to 1 because the run asks for status 1; with another value the filter
        // would drop the record and the output would be empty.
        ASSERT_TRUE(file.F_write(nav, {{"date", F_seconds(1)}, {"algoStatus1", 1}}));
        ASSERT_TRUE(file.F_writeRaw({'$', '$', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        // At file time 0.5 s the clock reads 09:30:00.5, so file time 0 is 09:30:00. The
        // navigation at 1 s and 2 s must then be dated 09:30:01.000 and 09:30:02.000, the packet
        // before the damage included.
        ASSERT_TRUE(file.F_writeUtc(utc, F_seconds(0.5), 2021, 1, 15, 9, 30, 0.5F));
        ASSERT_TRUE(file.F_write(nav, {{"date", F_seconds(2)}, {"algoStatus1", 1}}));
        ASSERT_TRUE(file.F_close());
    }
    const _S_result result = F_run(
        {"/remote", "/t", c_data + "/nav.xml", "/p", "status", "1", damaged, m_folder.F_path("out.txt")});
    // No warning may stand before the progress line: bytes passed by the UTC search alone are not
    // a loss of exported data.
    EXPECT_EQ(result.m_output, "progress 100.000000\r\n");
    EXPECT_EQ(result.m_exitCode, 0);
    const std::string text = F_readFile(m_folder.F_path("out.txt"));
    EXPECT_NE(text.find("$INNAV;2021-01-15T09:30:01.000;"), std::string::npos) << text;
    EXPECT_NE(text.find("$INNAV;2021-01-15T09:30:02.000;"), std::string::npos) << text;
}

// The first UTC packet of a result damaged (a second of 99), the next one 30 s on, beyond the 200
// packets the search walks: the records are dated as the sound file's, from the packets after it, and
// the export ends with 4 and the packet named; not dated today.
TEST_F(TemplexProcess, AFirstUtcPacketDamagedIsPassedOverForTheNextOnes)
{
    const std::string path = m_folder.F_path("result.qdf");
    Tools_DateTime::CDateTime origin;
    // The last argument counts ticks of 100 ns: 5000000 are half a second, so the first record is
    // expected at 09:30:15.500.
    origin.P_setDateTime(2021, 1, 15, 9, 30, 15, 5000000);
    const auto points = Exporters_Test::F_demoTrajectory(1200);
    // The sound file is run first as the reference. Both passes use the same paths and must give
    // the same first date; only the exit code and the warning may differ.
    for (const bool damaged : {false, true})
    {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(Exporters_Test::F_writeSmoothedResult(
            path, points, origin, "demo",
            {300, [&](std::size_t k, Exporters_Test::_S_utcPacketFields& f)
             {
                 // Index 0 is the first UTC packet; the later ones stay sound and supply the
                 // origin.
                 if (damaged && k == 0)
                     f.second = 99.0F;
             }}));
        const _S_result result =
            F_run({"/remote", "/t", c_data + "/demo.xml", path, m_folder.F_path("out.txt")});
        EXPECT_EQ(result.m_exitCode, damaged ? 4 : 0) << result.m_output;
        const std::string warning =
            "message warning \"the input file " + path +
            " holds 1 record of its channel UTC, from 0.000 s to 0.000 s, whose UTC date "
            "and time no clock gives";
        // Checks both directions: the warning must appear for the damaged file and must be absent
        // for the sound one.
        EXPECT_EQ(result.m_output.find(warning) != std::string::npos, damaged) << result.m_output;
        const std::string text = F_readFile(m_folder.F_path("out.txt"));
        // A search from the back limited to position 0 succeeds only when the text starts with the
        // header and this first date.
        EXPECT_EQ(text.rfind("time;lat;lon\r\n2021-01-15T09:30:15.500;", 0), 0u) << text.substr(0, 80);
    }
}

TEST_F(TemplexProcess, InputCutShortIsWarnedAndExitsWithFour)
{
    // The mission cut at 40 %, inside a packet: the export runs to the cut, says so and exits with 4.
    const std::string cut = m_folder.F_path("cut.qdf");
    std::filesystem::copy_file(m_folder.F_path("mission.qdf"), cut);
    std::uintmax_t size = 0;
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(cut, 0) && file.F_readHeader());
        const std::uint64_t start = file.F_getDataStartPosition();
        // The share is taken of the data and not of the whole file, so the header stays intact.
        // With data from byte 1000 in a file of 11000 bytes, the cut falls at 1000 + 10000 * 2 / 5
        // = 5000. The reader leaves its scope before the file is resized.
        size = start + (std::filesystem::file_size(cut) - start) * 2 / 5;
    }
    std::filesystem::resize_file(cut, size);
    const _S_result result =
        F_run({"/remote", "/t", c_data + "/nav.xml", "/p", "status", "1", cut, m_folder.F_path("cut.txt")});
    EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
    EXPECT_NE(result.m_output.find("message warning \"the input file " + cut + " is cut short: its channel "),
              std::string::npos)
        << result.m_output;
    // The size quoted is that of the cut file. The warning is checked in two pieces because the
    // channel named between them is left open here.
    EXPECT_NE(result.m_output.find("goes on beyond the end of the file (" + std::to_string(size) +
                                   " bytes), so its data after "),
              std::string::npos)
        << result.m_output;
    // Records ahead of the cut must still be written: exit code 4 stands for an incomplete output,
    // not for none.
    EXPECT_NE(F_readFile(m_folder.F_path("cut.txt")).find("$INNAV;"), std::string::npos);
}

// Damaged or cut inputs: the records the file still holds are exported, none with a wrong date,
// and what was lost is said, file, bytes and reason; the export exits with 4.
TEST_F(TemplexProcess, DamagedInputsAreExportedAsFarAsSoundAndTheLossesSaid)
{
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 1, 15, 9, 30, 15, 5000000);
    for (const Exporters_Test::_S_damagedResult& damaged :
         Exporters_Test::F_writeDamagedResults(m_folder.F_folder().string(), origin))
    {
        SCOPED_TRACE(damaged.name);
        const std::string output = m_folder.F_path(damaged.name + ".txt");
        const _S_result result = F_run({"/remote", "/t", c_data + "/demo.xml", damaged.path, output});
        EXPECT_EQ(result.m_exitCode, 4) << result.m_output;
        // Builds the complete expected output from the warnings in their order, then the progress
        // line. An extra, missing or reordered warning therefore fails the comparison.
        std::string said;
        for (const std::string& warning : damaged.warnings)
            said += "message warning \"" + warning + "\"\r\n";
        EXPECT_EQ(result.m_output, said + "progress 100.000000\r\n");
        const std::string text = F_readFile(output);
        // The dates in the output are matched with the points known to survive in this file, so a
        // record that is lost or wrongly dated shows up.
        EXPECT_EQ(Exporters_Test::F_pointsDatedIn(text), damaged.kept);
        // The six characters are a line feed, "end" and a carriage return with its line feed.
        EXPECT_EQ(text.substr(text.size() - 6), "\nend\r\n"); // the footer: the export ran to its end
    }
}

TEST_F(TemplexProcess, CommandLineErrorsPrintTheUsage)
{
    // In the last case the option is in capitals and is not recognised: it and its value count as
    // plain arguments, which makes four with the input and the output.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "command line syntax is not valid.\n/t: the template is missing"},
        {{"/t", "t.xml", "/if", "main", "x.qdf", "in", "out"},
         "the 'main' file id is reserved, it can'b be used in the /if option."},
        {{"/t", "t.xml", "/if", "a.b", "x.qdf", "in", "out"}, "invalid file identifier 'a.b'."},
        {{"/t", "t.xml", "/AUTOSTART", "on", "in", "out"},
         "command line syntax is not valid.\nan input and an output expected, 4 given: '/AUTOSTART', 'on', "
         "'in', "
         "'out'"},
    };
    for (const auto& [options, message] : cases)
    {
        const _S_result result = F_run(options);
        // The streams are kept apart: the reason goes to the standard error, with nothing else
        // beside it, and the usage opens the standard output.
        EXPECT_EQ(result.m_error, message + "\n");
        EXPECT_EQ(result.m_output.rfind("Usage : Templex [/version] [/remote] [/autostart {on|off}]\n", 0),
                  0u);
        EXPECT_EQ(result.m_exitCode, 255);
    }
}

} // namespace
