// Templex in this process: its command line, and whole exports under a comma-decimal locale, whose
// outputs must be the golden ones all the same.
#include "exporters/templex/templex_app.h"
#include "exporters/templex/templex_worker_thread.h"
#include "exporters/templex/tests/templex_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fcntl.h>
#include <unistd.h>

namespace
{

using Application_Templex::CTemplexApp;
using namespace Templex_Test;

// Drives the exporter inside the test process, so its parsed settings and its messages can be read
// directly. Each case hands an argument list to a helper that supplies the program name, the pipes
// and the console, then either parses the arguments alone or runs a whole export. The parsing
// cases compare the stored values or the complete error text. The export case switches the locale
// of the whole process and must put it back, since later tests share it.
const std::string c_data = TEST_DATA_DIR;

// The application on these arguments, its standard input open and its outputs in pipes.
class CInProcessApp
{
  public:
    // The arguments are complete before the first pointer is taken: inserting the program name
    // later could move the strings and leave the pointers dangling. Both vectors are members so
    // that the argument array lives as long as the application.
    explicit CInProcessApp(std::vector<std::string> arguments) : m_arguments(std::move(arguments))
    {
        m_arguments.insert(m_arguments.begin(), "Templex");
        for (const std::string& argument : m_arguments)
            m_pointers.push_back(argument.c_str());
        EXPECT_EQ(::pipe2(m_input, O_CLOEXEC), 0);
        // The output pipes do not block because this process holds both of their ends: a read from
        // an empty pipe would otherwise wait forever, as no end of file can come. The input pipe
        // does block, and its open write end keeps it from reporting an end of file.
        EXPECT_EQ(::pipe2(m_output, O_CLOEXEC | O_NONBLOCK), 0);
        EXPECT_EQ(::pipe2(m_error, O_CLOEXEC | O_NONBLOCK), 0);
        m_console = std::make_unique<Application::CConsoleOutput>(m_output[1], m_error[1]);
        m_app = std::make_unique<CTemplexApp>(static_cast<int>(m_pointers.size()), m_pointers.data(),
                                              m_input[0], *m_console);
    }
    ~CInProcessApp()
    {
        // The application goes first because it was built on the console, then the console, and
        // the descriptors both were given are closed last.
        m_app.reset();
        m_console.reset();
        for (int fd : {m_input[0], m_input[1], m_output[0], m_output[1], m_error[0], m_error[1]})
            ::close(fd);
    }
    CTemplexApp& F_app() { return *m_app; }
    // What the application wrote to its standard error so far.
    std::string F_error()
    {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        // The loop ends when the emptied pipe makes the read answer -1. What was read is gone from
        // the pipe, so a second call returns just the text written since.
        while ((got = ::read(m_error[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }

  private:
    std::vector<std::string> m_arguments;
    std::vector<const char*> m_pointers;
    int m_input[2] = {-1, -1};
    int m_output[2] = {-1, -1};
    int m_error[2] = {-1, -1};
    std::unique_ptr<Application::CConsoleOutput> m_console;
    std::unique_ptr<CTemplexApp> m_app;
};

TEST(TemplexCommandLine, OptionsGiveTheRunParameters)
{
    // The small times show two roundings of the same number. A tick is 100 ns, as 12.5 s gives
    // 125000000, so 0.00000007 s is 0.7 tick: as the start of the window it becomes 0, as a time
    // offset it becomes 1.
    CInProcessApp run({"/autostart", "ON",         "/from",      "0.00000007", "/to",
                       "12.5",       "/p",         "a",          "1",          "/p",
                       "b",          "x",          "/t",         "t.xml",      "/if",
                       "gps",        "g.qdf",      "/ds",        "nav",        "gps.NAV_1",
                       "/ds",        "raw",        "any.thing",  "/ds",        "whole",
                       "nodot",      "/toffset",   "gps",        "1.5",        "/toffset",
                       "main.GPS_1", "0.00000007", "/utcOrigin", "gps",        "2021-01-15T09:30:15.500",
                       "in.qdf",     "out.txt"});
    ASSERT_TRUE(run.F_app().F_parseCommandLine()) << run.F_error();
    const Application_Templex::_S_runParameters& p = run.F_app().F_getRunParameters();
    EXPECT_TRUE(run.F_app().F_isAutostart());
    EXPECT_EQ(p.m_from.F_getTicks(), 0);
    EXPECT_TRUE(p.m_from.F_isValid());
    EXPECT_EQ(p.m_to.F_getTicks(), 125000000);
    EXPECT_EQ(p.m_parameterValues.at("b"), "x");
    EXPECT_EQ(p.m_templatePath, "t.xml");
    EXPECT_EQ(p.m_inputFiles.at("gps"), "g.qdf");
    // The value is split at its dot into file and channel label; without a dot, as in "nodot", the
    // whole text is the file and the label stays empty. Time offsets are not split: "main.GPS_1"
    // is itself the key.
    EXPECT_EQ(p.m_dataSources.at("nav"), std::make_pair(std::string("gps"), std::string("NAV_1")));
    EXPECT_EQ(p.m_dataSources.at("whole"), std::make_pair(std::string("nodot"), std::string()));
    EXPECT_EQ(p.m_timeOffsets.at("gps").F_getTicks(), 15000000);
    EXPECT_EQ(p.m_timeOffsets.at("main.GPS_1").F_getTicks(), 1);
    EXPECT_EQ(p.m_utcOrigins.at("gps").F_getHour(), 9);
    EXPECT_EQ(p.m_inputPath, "in.qdf");
    EXPECT_EQ(p.m_outputPath, "out.txt");
}

TEST(TemplexCommandLine, RefusedCommandLinesAndTheirMessages)
{
    // Each text is all that may reach the standard error. The offset cases fix which messages come
    // together: a bad value is reported without a word on the bad label beside it, while with a
    // good value both the bad identifier and the bad label are named.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"/t", "t", "/p", "a", "1", "/p", "a", "2", "in", "out"},
         "command line syntax is not valid.\n/p: the parameter a is given twice\n"},
        {{"/t", "t", "in", "out", "third"},
         "command line syntax is not valid.\nan input and an output expected, 3 given: 'in', 'out', "
         "'third'\n"},
        {{"/t", "t", "/from", "1s", "in", "out"},
         "command line syntax is not valid.\n/from: a time in seconds expected, not '1s'\n"},
        {{"/t", "t", "/from", "2.5", "/to", "1", "in", "out"},
         "command line syntax is not valid.\n/from is after /to: the window holds no time\n"},
        {{"/t", "t", "/p", "a"},
         "command line syntax is not valid.\n/p: a parameter name and its value expected\n"},
        {{"in", "out"}, "command line syntax is not valid.\n/t: the template is missing\n"},
        {{"/t", "t", "in", "out", "/if", "a"},
         "command line syntax is not valid.\n/if: a file identifier and its path expected\n"},
        {{"/t", "t", "/if", "a", "x", "/if", "a", "y", "in", "out"},
         "the file identifier a is duplicated on the command line.\n"},
        {{"/t", "t", "/ds", "nav", "main.a.b", "in", "out"}, "the channel label a.b is invalid.\n"},
        {{"/t", "t", "/ds", "n.v", "main", "in", "out"}, "invalid data source identifier 'n.v'.\n"},
        {{"/t", "t", "/ds", "n", "main", "/ds", "n", "main", "in", "out"},
         "the data source identifier n is duplicated on the command line.\n"},
        {{"/t", "t", "/toffset", "main.GPS 1", "x", "in", "out"},
         "the time offset for the file main.GPS 1 is invalid.\n"},
        {{"/t", "t", "/toffset", "m in.GPS 1", "2", "in", "out"},
         "invalid file identifier 'm in'.\nthe channel label GPS 1 is invalid.\n"},
        {{"/t", "t", "/utcOrigin", "main", "2021-13-01T00:00:00", "in", "out"},
         "the UTC origin 2021-13-01T00:00:00 is invalid.\n"},
    };
    for (const auto& [arguments, message] : cases)
    {
        // A new application for each case keeps values of an earlier command line from counting as
        // duplicates, and its new pipe holds this case's messages alone.
        CInProcessApp run(arguments);
        EXPECT_FALSE(run.F_app().F_parseCommandLine());
        EXPECT_EQ(run.F_error(), message);
    }
}

TEST(TemplexText, HeaderLineFeedsBecomePairs)
{
    using Application_Templex::CTemplexWorkerThread;
    EXPECT_EQ(CTemplexWorkerThread::F_toCrLfText("a\nb"), "a\r\nb");
    // Existing pairs stay as they are, so converting a text twice does not double its carriage
    // returns.
    EXPECT_EQ(CTemplexWorkerThread::F_toCrLfText("a\r\nb\r\n"), "a\r\nb\r\n");
    // A line feed that opens the text stays single; the one after "b" becomes a pair.
    EXPECT_EQ(CTemplexWorkerThread::F_toCrLfText("\nb\n"), "\nb\r\n");
}

// The whole export on this process's threads while the process's locale writes numbers with a
// comma: the texts must not change.
TEST(TemplexLocale, ExportsUnderACommaDecimalLocaleGiveTheGoldenOutputs)
{
    CTestFolder folder;
    P_writeMission(folder.F_path("mission.qdf"));
    P_writeMission(folder.F_path("other.qdf"), true, -1.0F);
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                std::setlocale(LC_ALL, "de_DE.utf8") != nullptr)
        << "the locale de_DE.UTF-8 is missing (scripts/deps.sh builds it)";
    // Proves that the locale is in force: if 1.5 still printed with a point, the exports below
    // would pass without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{"/t", c_data + "/nav.xml", "/p", "status", "1", folder.F_path("mission.qdf"),
          folder.F_path("nav.txt")},
         "nav"},
        {{"/t", c_data + "/kinds.xml", "/from", "2", "/to", "4", "/if", "other", folder.F_path("other.qdf"),
          "/ds", "nav", "other", "/toffset", "other.INS_NAV", "-0.5", folder.F_path("mission.qdf"),
          folder.F_path("kinds.txt")},
         "kinds"},
    };
    // The name serves twice, for the output in the test folder and for the golden file it must
    // equal byte for byte.
    for (const auto& [arguments, name] : runs)
    {
        CInProcessApp run(arguments);
        EXPECT_EQ(run.F_app().F_run(), Application::c_exitSuccess) << name;
        EXPECT_EQ(F_readFile(folder.F_path(name + ".txt")), F_readFile(c_data + "/" + name + ".golden"))
            << name;
    }
    // Reached even when an export above differs, since those expectations do not leave the test.
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
