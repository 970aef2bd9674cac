/*
 * Runs the command-line parser of CSentrelApp inside the test process, with the console streams
 * captured in memory. A helper struct builds an argument vector from a list of strings, parses it
 * once in its constructor and copies the results out, so a test only has to compare fields. The
 * checks stop at what the parser stored.
 */
#include "console/tests/captured_console.h"
#include "importers/sentrel/sentrel_app.h"

#include <gtest/gtest.h>

using Application_Sentrel::CSentrelApp;

namespace
{

// Parses the arguments (after a program name) with the console streams in memory.
struct _S_parse
{
    explicit _S_parse(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "Sentrel");
        // The pointers refer to the strings in arguments, so they are taken after the insert
        // above, which moves those strings, and the vector must not change again before the parse.
        std::vector<const char*> pointers;
        for (const std::string& argument : arguments)
            pointers.push_back(argument.c_str());
        CSentrelApp application(static_cast<int>(pointers.size()), pointers.data(), 0, m_console.m_console);
        m_parsed = application.F_parseCommandLine();
        m_beacons = application.F_getBeacons();
        m_verify = application.F_isVerifyChecksum();
        m_remote = application.F_isRemote();
        m_autostart = application.F_isAutostart();
        m_input = application.F_getInputPath();
        m_outputPath = application.F_getOutputPath();
    }
    Console_Test::CCapturedConsole m_console;
    bool m_parsed = false;
    Application_Sentrel::TBeaconSet m_beacons;
    bool m_verify = true;
    bool m_remote = false;
    bool m_autostart = true;
    std::string m_input;
    std::string m_outputPath;
};

} // namespace

TEST(SentrelCommandLine, OptionsAnywhereAndTheBeaconList)
{
    const _S_parse parse({"in.nmea", "/beacon", "5,,7; 9", "/verifyChecksum", "No", "/remote", "/autostart",
                          "ON", "/out.qdf"});
    ASSERT_TRUE(parse.m_parsed);
    EXPECT_EQ(parse.m_beacons, (Application_Sentrel::TBeaconSet{5, 7, 9}));
    EXPECT_FALSE(parse.m_verify);
    EXPECT_TRUE(parse.m_remote);
    EXPECT_TRUE(parse.m_autostart);
    EXPECT_EQ(parse.m_input, "in.nmea");
    EXPECT_EQ(parse.m_outputPath, "/out.qdf");

    const _S_parse defaults({"a", "b"});
    ASSERT_TRUE(defaults.m_parsed);
    EXPECT_TRUE(defaults.m_beacons.empty());
    EXPECT_TRUE(defaults.m_verify);
    EXPECT_FALSE(defaults.m_remote);

    // Separators alone are a valid list: it gives the empty set, as if the option were absent.
    const _S_parse separators({"/beacon", ";, ", "a", "b"});
    ASSERT_TRUE(separators.m_parsed);
    EXPECT_TRUE(separators.m_beacons.empty());
    // A plus sign, blanks or tabs around a number and leading zeros are accepted: 0001 gives
    // beacon 1.
    const _S_parse padded({"/beacon", "+12,\t127 ,0001", "a", "b"});
    ASSERT_TRUE(padded.m_parsed);
    EXPECT_EQ(padded.m_beacons, (Application_Sentrel::TBeaconSet{1, 12, 127}));
}
