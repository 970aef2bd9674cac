// The engine's command line: arguments in, the parse result, the standard-error lines and the exit
// code out.
#include "engine/shell/pelkor_ins_app.h"
#include "engine/tests/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Application_PelkorIns::CPelkorInsApp;

namespace
{

// Every refused case below expects this line: first for ordinary errors, but after the option's
// own message for the reserved options.
const std::string c_syntax = "Error : command line syntax is not valid!\n";
const std::string c_noParameters = "a parameters file expected, none given\n";

// One refused command line. The three members are filled by position in the table below, so their
// order matters there.
struct _S_parseCase
{
    const char* m_name;
    std::vector<std::string> m_arguments; // after the program path
    std::string m_error;                  // the whole standard error
};

// Carries no state of its own; each case builds its console and application anew inside the test
// body.
class CommandLine : public ::testing::TestWithParam<_S_parseCase>
{
};

// The pointers lead into the strings of the argument list, which must therefore outlive the result
// and stay unchanged: passing a temporary list would leave them dangling. No null pointer closes
// the array, so the count has to be passed along with it.
std::vector<const char*> F_argv(const std::vector<std::string>& arguments)
{
    // Element 0 is the program path, as in main; {"job.xml"} therefore gives an argument count of
    // 2.
    std::vector<const char*> argv{"PelkorIns"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return argv;
}

} // namespace

// Goes through F_run rather than the parser alone, so the exit code is covered together with both
// output streams.
TEST_P(CommandLine, FailsWithTheSyntaxErrorWhatItRefusesAndTheUsage)
{
    const _S_parseCase& test = GetParam();
    Engine_Test::CCapturedConsole console;
    const std::vector<const char*> argv = F_argv(test.m_arguments);
    CPelkorInsApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    EXPECT_EQ(application.F_run(), Application::c_exitCommandLine);
    // The whole text is compared, so an extra line, a missing line or another order fails the
    // case.
    EXPECT_EQ(console.m_error.F_text(), test.m_error);
    const std::string output = console.m_output.F_text();
    // The usage goes to standard output, apart from the errors. Only fragments are looked for, so
    // the rest of its text can change without touching this test.
    EXPECT_NE(output.find("  Usage : PelkorIns [/version] [/remote] [/autostart {on|off}]\n"),
              std::string::npos);
    EXPECT_NE(output.find("          [/rover path] \n"), std::string::npos);
    EXPECT_NE(output.find("  parameters:  parameter file name.\n"), std::string::npos);
}

// Names of the cases become parts of the test names, so they must be unique and made of letters
// and digits. Options match in exact case: "/Remote" is no option and counts as a second file
// beside job.xml. "/file" and "/base" take two words each, so "/file a x.qdf /file a y.qdf" fails
// on the repeated 'a', not on the number of files.
INSTANTIATE_TEST_SUITE_P(
    Refused, CommandLine,
    ::testing::Values(
        _S_parseCase{"NoArgument", {}, c_syntax + c_noParameters},
        _S_parseCase{"VersionAlone", {"/version"}, c_syntax + c_noParameters},
        _S_parseCase{"TwoPositionalFiles",
                     {"a.xml", "b.xml"},
                     c_syntax + "a parameters file expected, 2 given: 'a.xml', 'b.xml'\n"},
        _S_parseCase{"OptionInUpperCaseIsPositional",
                     {"/Remote", "job.xml"},
                     c_syntax + "a parameters file expected, 2 given: '/Remote', 'job.xml'\n"},
        _S_parseCase{"AutostartWithoutValue",
                     {"job.xml", "/autostart"},
                     c_syntax + "/autostart: on or off expected, none given\n"},
        _S_parseCase{"AutostartOtherValue",
                     {"/autostart", "yes", "job.xml"},
                     c_syntax + "/autostart: on or off expected, not 'yes'\n"},
        _S_parseCase{"RepeatedFileId",
                     {"/file", "a", "x.qdf", "/file", "a", "y.qdf", "job.xml"},
                     c_syntax + "/file: the identifier 'a' is given twice\n"},
        _S_parseCase{"FileWithOneWord",
                     {"job.xml", "/file", "a"},
                     c_syntax + "/file: an identifier and a path expected, only 'a' given\n"},
        _S_parseCase{"FileLast",
                     {"job.xml", "/file"},
                     c_syntax + "/file: an identifier and a path expected, none given\n"},
        _S_parseCase{"RepeatedBaseId",
                     {"/base", "B", "x", "/base", "B", "y", "job.xml"},
                     c_syntax + "/base: the identifier 'B' is given twice\n"},
        _S_parseCase{"BaseWithOneWord",
                     {"job.xml", "/base", "B"},
                     c_syntax + "/base: an identifier and a path expected, only 'B' given\n"},
        _S_parseCase{"RoverLast", {"job.xml", "/rover"}, c_syntax + "/rover: a path expected, none given\n"},
        // The reserved options' own messages name them.
        _S_parseCase{"Ephemeris",
                     {"job.xml", "/ephemeris", "e.nav"},
                     "/ephemeris option reserved for future use.\n" + c_syntax},
        _S_parseCase{"Clock", {"/clock", "job.xml"}, "/clock option reserved for future use.\n" + c_syntax}),
    [](const ::testing::TestParamInfo<_S_parseCase>& info) { return std::string(info.param.m_name); });

// Calls the parser alone, so no job is started and the parsed values can be read back from the
// application.
TEST(CommandLineOptions, FillTheRunInputs)
{
    Engine_Test::CCapturedConsole console;
    // Options come in mixed order, with "/file" twice under different identifiers. "oFF" checks
    // that the value, unlike the option's name, is read in any case.
    const std::vector<std::string> arguments{
        "/file", "file01", "in.qdf", "/remote", "/autostart", "oFF",           "/rover", "r.sbf",
        "/base", "B1",     "b1.obs", "/file",   "output",     "/data/out.qdf", "/debug", "/srv/jobs/job.xml"};
    const std::vector<const char*> argv = F_argv(arguments);
    CPelkorInsApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    ASSERT_TRUE(application.F_parseCommandLine());
    EXPECT_TRUE(application.F_isDebug());
    EXPECT_TRUE(application.F_isRemote());
    EXPECT_FALSE(application.F_isAutostart());
    // An absolute path that names no option is the parameters file.
    EXPECT_EQ(application.F_getParametersFile(), "/srv/jobs/job.xml");
    // Each "/file" pair becomes one entry, identifier first and path second; the "/base" pair
    // lands in a list of its own.
    EXPECT_EQ(application.F_getFileOverrides(),
              (Application_PelkorIns::TPathOverrides{{"file01", "in.qdf"}, {"output", "/data/out.qdf"}}));
    EXPECT_EQ(application.F_getBaseStationOverrides(),
              (Application_PelkorIns::TPathOverrides{{"B1", "b1.obs"}}));
    EXPECT_EQ(application.F_getRoverPath(), "r.sbf");
    EXPECT_EQ(console.m_error.F_text(), "");
}

TEST(CommandLineOptions, AutostartValueInAnyCaseAndDefaults)
{
    // A fresh application for each value keeps a flag set by one spelling from hiding the failure
    // of the next. The other flags, not given here, must stay false.
    for (const char* value : {"on", "ON", "oN"})
    {
        Engine_Test::CCapturedConsole console;
        const std::vector<std::string> arguments{"job.xml", "/autostart", value};
        const std::vector<const char*> argv = F_argv(arguments);
        CPelkorInsApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
        ASSERT_TRUE(application.F_parseCommandLine()) << value;
        EXPECT_TRUE(application.F_isAutostart());
        EXPECT_FALSE(application.F_isRemote());
        EXPECT_FALSE(application.F_isDebug());
        EXPECT_TRUE(application.F_getFileOverrides().empty());
    }
}

// The option does not end the parsing: with a parameters file present the parse still succeeds and
// the file's name is kept.
TEST(CommandLineOptions, VersionPrintsTheBlockAndParsingGoesOn)
{
    Engine_Test::CCapturedConsole console;
    const std::vector<std::string> arguments{"job.xml", "/version"};
    const std::vector<const char*> argv = F_argv(arguments);
    CPelkorInsApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    EXPECT_TRUE(application.F_parseCommandLine());
    EXPECT_EQ(application.F_getParametersFile(), "job.xml");
    EXPECT_NE(console.m_output.F_text().find("File description: "), std::string::npos);
}

TEST(CommandLineOptions, VersionWithoutParametersPrintsTheBlockThenFails)
{
    Engine_Test::CCapturedConsole console;
    const std::vector<const char*> argv{"PelkorIns", "/version"};
    // The literal 2 must match the number of elements in argv.
    CPelkorInsApp application(2, argv.data(), -1, console.m_console);
    EXPECT_EQ(application.F_run(), Application::c_exitCommandLine);
    const std::string output = console.m_output.F_text();
    const std::size_t version = output.find("File description: ");
    const std::size_t usage = output.find("  Usage : ");
    ASSERT_NE(version, std::string::npos);
    // Both positions must be found before they are compared: npos is the largest value of its
    // type, so a missing usage would otherwise pass the comparison below.
    ASSERT_NE(usage, std::string::npos);
    EXPECT_LT(version, usage);
    // Printing the version does not excuse the missing parameters file; the error is the same as
    // without any argument.
    EXPECT_EQ(console.m_error.F_text(), c_syntax + c_noParameters);
}
