// The decoder's command line: arguments in, the run parameters, the standard-error line, the
// usage and the exit code out; the message catalogue.
#include "console/tests/captured_console.h"
#include "test_files.h"

#include "decoder/pelkor_decode_app.h"
#include "decoder/pelkor_decode_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Application_PelkorDecode;

namespace
{

// On a refusal, standard error holds one of these three lines, then a line naming what is wrong.
// The date and count lines are for a /utc or /maxMissed value that cannot be accepted; a missing
// value falls under the general line, as UtcWithoutValue shows.
const std::string c_syntax = "command line syntax is not valid.\n";
const std::string c_wrongDate = "command line syntax is not valid, wrong utc date.\n";
const std::string c_wrongCount = "command line syntax is not valid, wrong IMU missing frame count.\n";

// The argument vector of a command line, the program path first; it owns its texts.
class F_argv
{
  public:
    // The pointers refer into m_texts, so that vector is filled first and stays unchanged. A
    // copied object would keep pointing at the texts of its source; the tests build each one in
    // place.
    F_argv(std::vector<std::string> arguments) : m_texts(std::move(arguments))
    {
        m_pointers.push_back("PelkorDecode");
        for (const std::string& argument : m_texts)
            m_pointers.push_back(argument.c_str());
    }
    // Counts the program path too, as argc does: an empty argument list gives 1.
    std::size_t size() const { return m_pointers.size(); }
    const char* const* data() const { return m_pointers.data(); }

  private:
    std::vector<std::string> m_texts;
    std::vector<const char*> m_pointers;
};

// One refused command line. GoogleTest uses the name as the test's suffix, so it has to be unique
// and made of letters, digits or underscores; the error is compared as the complete standard-error
// text.
struct _S_refusedCase
{
    const char* m_name;
    std::vector<std::string> m_arguments;
    std::string m_error;
};

class RefusedCommandLine : public ::testing::TestWithParam<_S_refusedCase>
{
};

// Puts the options under test in front of a complete, valid command line, so that they alone cause
// the refusal: "/sort", "random" becomes /sort random /f qdf /o out.qdf in.log. An option tested
// without a value cannot use this, since /f would follow it; such cases write out their arguments
// with the option last.
std::vector<std::string> F_with(std::vector<std::string> options)
{
    for (const char* required : {"/f", "qdf", "/o", "out.qdf", "in.log"})
        options.emplace_back(required);
    return options;
}

} // namespace

TEST_P(RefusedCommandLine, PrintsTheMessageAndTheUsage)
{
    const _S_refusedCase& test = GetParam();
    Console_Test::CCapturedConsole console;
    const F_argv argv = F_argv(test.m_arguments);
    CPelkorDecodeApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    // The refusal comes before the input files are looked for: a missing in.log would give
    // c_exitFailed instead.
    EXPECT_EQ(application.F_run(), Application::c_exitCommandLine);
    EXPECT_EQ(console.m_error.F_text(), test.m_error);
    // The usage goes to standard output, apart from the error. Its first line is enough here;
    // UsageKeepsItsBlanks checks the layout.
    const std::string output = console.m_output.F_text();
    EXPECT_NE(output.find("Usage : PelkorDecode [/version] [/remote] [/autostart {on|off}]\n"),
              std::string::npos);
}

// Option names are case-sensitive, so /F leaves /f missing, while value words such as XML are not.
// One problem is reported per command line: NoArgument lacks format, output and input but names
// the format alone. In NoInputAfterOutput, /o consumes out.qdf and nothing remains as input. The
// count rows -1 and 65536 sit just outside the accepted range of 0 to 65535. /usc refuses auto,
// which /cud accepts.
INSTANTIATE_TEST_SUITE_P(
    Decoder, RefusedCommandLine,
    ::testing::Values(
        _S_refusedCase{"NoArgument", {}, c_syntax + "/f: the output format is missing\n"},
        _S_refusedCase{
            "FormatMissing", {"/o", "out.qdf", "in.log"}, c_syntax + "/f: the output format is missing\n"},
        _S_refusedCase{"FormatUnknown",
                       {"/f", "csv", "/o", "out.qdf", "in.log"},
                       c_syntax + "/f: text, xml, qdf or script expected, not 'csv'\n"},
        _S_refusedCase{"FormatInCapitalsIsNoOption",
                       {"/F", "qdf", "/o", "out.qdf", "in.log"},
                       c_syntax + "/f: the output format is missing\n"},
        _S_refusedCase{"FormatWithoutValue",
                       {"/o", "out.qdf", "in.log", "/f"},
                       c_syntax + "/f: text, xml, qdf or script expected, none given\n"},
        _S_refusedCase{"OutputMissing", {"/f", "qdf", "in.log"}, c_syntax + "/o: the output is missing\n"},
        _S_refusedCase{"OutputWithoutValue",
                       {"/f", "qdf", "in.log", "/o"},
                       c_syntax + "/o: an output file expected, none given\n"},
        _S_refusedCase{
            "NoInputAfterOutput", {"/f", "qdf", "/o", "out.qdf"}, c_syntax + "no input file given\n"},
        _S_refusedCase{"AutostartOtherValue", F_with({"/autostart", "maybe"}),
                       c_syntax + "/autostart: on or off expected, not 'maybe'\n"},
        _S_refusedCase{"SortUnknown", F_with({"/sort", "random"}),
                       c_syntax + "/sort: none, alpha or smart expected, not 'random'\n"},
        _S_refusedCase{"UtcWithoutValue",
                       {"/f", "qdf", "/o", "out.qdf", "in.log", "/utc"},
                       c_syntax + "/utc: a date yyyy-mm-dd expected, none given\n"},
        _S_refusedCase{"UtcThirtiethOfFebruary", F_with({"/utc", "2019-02-30"}),
                       c_wrongDate + "/utc: a date yyyy-mm-dd expected, not '2019-02-30'\n"},
        _S_refusedCase{"UtcWithDots", F_with({"/utc", "2019.05.14"}),
                       c_wrongDate + "/utc: a date yyyy-mm-dd expected, not '2019.05.14'\n"},
        _S_refusedCase{"UtcMonthThirteen", F_with({"/utc", "2019-13-01"}),
                       c_wrongDate + "/utc: a date yyyy-mm-dd expected, not '2019-13-01'\n"},
        _S_refusedCase{"UtcBeforeTheCalendar", F_with({"/utc", "1500-01-01"}),
                       c_wrongDate + "/utc: a date yyyy-mm-dd expected, not '1500-01-01'\n"},
        _S_refusedCase{"MaxMissedNegative", F_with({"/maxMissed", "-1"}),
                       c_wrongCount + "/maxMissed: a count from 0 to 65535 expected, not '-1'\n"},
        _S_refusedCase{"MaxMissedBeyond16Bits", F_with({"/maxMissed", "65536"}),
                       c_wrongCount + "/maxMissed: a count from 0 to 65535 expected, not '65536'\n"},
        _S_refusedCase{"MaxMissedNoNumber", F_with({"/maxMissed", "ten"}),
                       c_wrongCount + "/maxMissed: a count from 0 to 65535 expected, not 'ten'\n"},
        _S_refusedCase{"CudUnknown", F_with({"/cud", "sometimes"}),
                       c_syntax + "/cud: auto, yes or no expected, not 'sometimes'\n"},
        _S_refusedCase{"UscUnknown", F_with({"/usc", "auto"}),
                       c_syntax + "/usc: yes or no expected, not 'auto'\n"},
        _S_refusedCase{"SkipNoNumber", F_with({"/skip", "ten"}),
                       c_syntax + "/skip: a byte count expected, not 'ten'\n"},
        _S_refusedCase{"SkipNegative", F_with({"/skip", "-4"}),
                       c_syntax + "/skip: a byte count expected, not '-4'\n"},
        _S_refusedCase{"StopTrailingText", F_with({"/stop", "12 bytes"}),
                       c_syntax + "/stop: a byte offset expected, not '12 bytes'\n"},
        _S_refusedCase{"DecipherUnknown", F_with({"/decipher", "maybe"}),
                       c_syntax + "/decipher: yes or no expected, not 'maybe'\n"},
        _S_refusedCase{"Imu5msOffsetUnknown", F_with({"/imu5msOffset", "auto"}),
                       c_syntax + "/imu5msOffset: yes or no expected, not 'auto'\n"}),
    [](const ::testing::TestParamInfo<_S_refusedCase>& info) { return std::string(info.param.m_name); });

TEST(DecoderCommandLine, VersionAloneShowsTheVersionThenRefusesTheMissingFormat)
{
    Console_Test::CCapturedConsole console;
    // /version does not end the run: parsing goes on, finds no format and refuses the line as if
    // /version were absent.
    const F_argv argv = F_argv({"/version"});
    CPelkorDecodeApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    EXPECT_EQ(application.F_run(), Application::c_exitCommandLine);
    EXPECT_EQ(console.m_error.F_text(), c_syntax + "/f: the output format is missing\n");
    const std::string output = console.m_output.F_text();
    const std::size_t version = output.find("File version: ");
    const std::size_t usage = output.find("Usage : PelkorDecode");
    // Both searches need their own check, as npos is the largest value and a missing usage would
    // satisfy the comparison below.
    EXPECT_NE(version, std::string::npos);
    EXPECT_NE(usage, std::string::npos);
    EXPECT_LT(version, usage);
}

TEST(DecoderCommandLine, UsageKeepsItsBlanks)
{
    Console_Test::CCapturedConsole console;
    const F_argv argv = F_argv({});
    CPelkorDecodeApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    // Called directly, without parsing, so the output holds the usage alone.
    application.P_printUsage();
    const std::string output = console.m_output.F_text();
    // Any line added to the usage or removed from it changes this count; the searches below pin
    // the blanks before line ends, which editors tend to strip.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 27);
    EXPECT_NE(output.find("\n        [/cud {auto|yes|no}] [/usc {yes|no}] [/skip nnn] [/stop nnn] \n"),
              std::string::npos);
    EXPECT_NE(output.find("input [input [input]] \n        /o output\n\n  /version : "), std::string::npos);
    EXPECT_NE(output.find("are encrypted (default) and \n              need to be deciphered.\n"),
              std::string::npos);
    const std::string last =
        "\n  input : list of input file name (post-pro file).\n  /o : name of the output file.\n";
    // Nothing may follow the line on /o, so the tail of the output is compared and not just
    // searched for.
    EXPECT_EQ(output.substr(output.size() - last.size()), last);
}

TEST(DecoderCommandLine, DefaultsWithTheRequiredOptionsOnly)
{
    Console_Test::CCapturedConsole console;
    // XML in capitals is accepted as a value. The input needs no file behind it, because
    // F_parseCommandLine leaves the existence check to F_run.
    const F_argv argv = F_argv({"/f", "XML", "/o", "out.xml", "/data/in.log"});
    CPelkorDecodeApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    ASSERT_TRUE(application.F_parseCommandLine());
    const _S_runParameters& run = application.F_getRunParameters();
    EXPECT_EQ(run.m_format, E_formatXml);
    EXPECT_EQ(run.m_output, "out.xml");
    EXPECT_EQ(run.m_inputs, std::vector<std::string>{"/data/in.log"});
    EXPECT_EQ(run.m_sortMethod, E_sortSmart);
    EXPECT_EQ(run.m_skipOffset, 0u);
    // Zero stands for no stop offset, so the run reads to the end of its input.
    EXPECT_EQ(run.m_stopOffset, 0u);
    EXPECT_TRUE(run.m_decipher);
    // An invalid date is how the absence of /utc is recorded.
    EXPECT_FALSE(run.m_utcDate.F_isValid());
    // An explicit /maxMissed 65535 yields the same value, see ValueWordsOfTheClockOptions.
    EXPECT_EQ(run.m_maxMissed, -1);
    EXPECT_EQ(run.m_clockDriftCompensation, E_compensationAuto);
    EXPECT_FALSE(run.m_syntheticClock);
    EXPECT_TRUE(run.m_imu5msOffset);
    EXPECT_FALSE(application.F_isRemote());
    EXPECT_TRUE(application.F_isAutostart());
    EXPECT_EQ(console.m_error.F_text(), "");
}

TEST(DecoderCommandLine, EveryOptionAndTheInputsInTheirOrder)
{
    Console_Test::CCapturedConsole console;
    // Many values have an unusual but accepted spelling: words in mixed case, automatic for auto,
    // false for no, and numbers with a plus sign or surrounding blanks, so " +12\t" gives 12.
    // Inputs stand both before and after the options and keep their order.
    const F_argv argv = F_argv({"first.log",
                                "/remote",
                                "/autostart",
                                "OFF",
                                "/f",
                                "qdf",
                                "/sort",
                                "Alpha",
                                "/utc",
                                "19-2-28T10:00",
                                "/maxMissed",
                                " +12\t",
                                "/cud",
                                "automatic",
                                "/usc",
                                "Yes",
                                "/skip",
                                "+0",
                                "/stop",
                                "18446744073709551615",
                                "/decipher",
                                "no",
                                "/imu5msOffset",
                                "false",
                                "/o",
                                "run",
                                "/f",
                                "/Capital",
                                "last.log"});
    CPelkorDecodeApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    ASSERT_TRUE(application.F_parseCommandLine()) << console.m_error.F_text();
    const _S_runParameters& run = application.F_getRunParameters();
    EXPECT_TRUE(application.F_isRemote());
    EXPECT_FALSE(application.F_isAutostart());
    EXPECT_EQ(run.m_format, E_formatQdf);
    EXPECT_EQ(run.m_sortMethod, E_sortAlpha);
    Tools_DateTime::CDateTime expected;
    // The two-digit year 19 is read as 2019 and the time after the T is dropped, leaving midnight.
    expected.P_setDateTime(2019, 2, 28, 0, 0, 0);
    EXPECT_EQ(run.m_utcDate, expected);
    EXPECT_EQ(run.m_maxMissed, 12);
    EXPECT_EQ(run.m_clockDriftCompensation, E_compensationAuto);
    EXPECT_TRUE(run.m_syntheticClock);
    EXPECT_EQ(run.m_skipOffset, 0u);
    // This is 2^64 - 1, the largest unsigned 64-bit offset; a signed conversion could not hold it.
    EXPECT_EQ(run.m_stopOffset, 18446744073709551615u);
    EXPECT_FALSE(run.m_decipher);
    EXPECT_FALSE(run.m_imu5msOffset);
    EXPECT_EQ(run.m_output, "run");
    // A second occurrence of an option and an unknown one are inputs.
    EXPECT_EQ(run.m_inputs, (std::vector<std::string>{"first.log", "/f", "/Capital", "last.log"}));
}

TEST(DecoderCommandLine, ValueWordsOfTheClockOptions)
{
    // Each row tests two independent options on one command line. true and ON are further words
    // for yes. The count is kept in 16 signed bits, so one above 32767 comes back as the count
    // minus 65536: 65535 gives -1 and 65534 gives -2.
    struct _S_case
    {
        const char* m_cud;
        int32_t m_mode;
        const char* m_maxMissed;
        int16_t m_missed;
    };
    for (const _S_case& test :
         {_S_case{"true", E_compensationYes, "65535", -1}, _S_case{"ON", E_compensationYes, "0", 0},
          _S_case{"no", E_compensationNo, "00", 0},
          _S_case{"auto", E_compensationAuto, "65534", 65534 - 65536}})
    {
        Console_Test::CCapturedConsole console;
        const F_argv argv =
            F_argv({"/cud", test.m_cud, "/maxMissed", test.m_maxMissed, "/f", "text", "/o", "o", "i"});
        CPelkorDecodeApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
        ASSERT_TRUE(application.F_parseCommandLine()) << test.m_cud;
        EXPECT_EQ(application.F_getRunParameters().m_clockDriftCompensation, test.m_mode) << test.m_cud;
        EXPECT_EQ(application.F_getRunParameters().m_maxMissed, test.m_missed) << test.m_maxMissed;
    }
}

TEST(DecoderCommandLine, MissingInputsAreEachReportedAndNothingStarts)
{
    PelkorTest::CTempDirectory folder;
    // The content does not matter; the file only has to exist, as the run ends before anything is
    // decoded.
    const std::string present = folder.F_write("present.log", {1, 2, 3});
    const std::string missing = (folder.F_folder() / "missing.log").string();
    Console_Test::CCapturedConsole console;
    // /nothing is no known option and therefore becomes an input, reported like any other missing
    // file.
    const F_argv argv = F_argv({"/f", "qdf", "/o", (folder.F_folder() / "out.qdf").string(), present, missing,
                                folder.F_folder().string(), "/nothing"});
    CPelkorDecodeApp application(static_cast<int>(argv.size()), argv.data(), -1, console.m_console);
    // The syntax is right, so the exit code is c_exitFailed; the reports go to standard output and
    // no usage follows.
    EXPECT_EQ(application.F_run(), Application::c_exitFailed);
    // A folder counts as existing.
    EXPECT_EQ(console.m_output.F_text(),
              "error : file " + missing + " does not exist.\nerror : file /nothing does not exist.\n");
    EXPECT_EQ(console.m_error.F_text(), "");
}

TEST(DecoderMessages, CatalogueTextsWithTheirInserts)
{
    EXPECT_EQ(F_formatMessage(4),
              "the /stop argument value is larger than the total size of the input file(s).");
    EXPECT_EQ(F_formatMessage(15, {"/data/a b.log"}), "file /data/a b.log does not exist.");
    // The offset is 2^40, beyond 32 bits: byte offsets have to be formatted at full 64-bit width.
    EXPECT_EQ(F_formatMessage(20, {1099511627776ULL}), "bad frame read at byte offset 1099511627776.");
    EXPECT_EQ(F_formatMessage(25, {17, 32, 5ULL}),
              "unsupported telegram version (id=17, ver=32) at byte offset 5.");
    // Each text decides how its numbers are shown: here version 10 becomes 0x0A, two hexadecimal
    // digits, whereas message 25 prints its version in decimal.
    EXPECT_EQ(F_formatMessage(64, {17, 10}), "unsupported INS telegram (id: 17, version: 0x0A), the process "
                                             "cannot continue. Please contact Morvane to "
                                             "get an updated version of this application.");
    // The inserts are year, month and day, and the text prints them as dd/mm/yyyy with leading
    // zeros.
    EXPECT_EQ(F_formatMessage(89, {2019, 5, 4}),
              "the date is absent from UTC synchronization data. Assuming start of recording 04/05/2019.");
    // The largest 32-bit value would print as -1 if it were taken as signed.
    EXPECT_EQ(F_formatMessage(12, {4294967295UL}),
              "failed to find the crypto method after scanning 4294967295 frames.");
    // An id without a text gives a fallback message holding the id instead of a failure.
    EXPECT_EQ(F_formatMessage(99), "Error message not defined (message id=99)");
    EXPECT_EQ(F_formatMessage(1), "Error message not defined (message id=1)");
    // One call may mix numbers and text, and the id can also be given by its MessageId name.
    EXPECT_EQ(F_formatMessage(MessageId::morePacketWritesFailed, {3ULL, "IMU"}),
              "3 more packets could not be written to output channel IMU.");
    // Every id of the table is found and the table is in order.
    uint32_t found = 0;
    // F_findMessageText returns null for an id without a text. A message added below id 200 raises
    // the expected sum, and one from 200 up goes uncounted unless this bound is moved.
    for (uint32_t id = 0; id < 200; ++id)
        found += F_findMessageText(id) != nullptr ? 1 : 0;
    EXPECT_EQ(found, 95u + 33u);
}
