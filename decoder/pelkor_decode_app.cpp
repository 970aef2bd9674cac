/*
 * Turns the command line into the parameters of a decoding run, drives that run and gives its exit
 * code. F_run parses the arguments, checks that the inputs exist, then hands the parameters to a
 * manager and stays in the command loop until it ends. Parsing works by removal: each option is
 * taken out of the argument list together with its value, and what remains at the end is the list
 * of inputs. Values go into m_parameters as they are read, so a command line refused halfway
 * leaves the earlier ones set, and F_run then goes no further.
 */
#include "decoder/pelkor_decode_app.h"

#include "foundation/parse_date.h"
#include "foundation/text_conversion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Application_PelkorDecode
{

namespace
{

constexpr const char* s_usage[] = {
    "Usage : PelkorDecode [/version] [/remote] [/autostart {on|off}]",
    "        /f format  [/sort method] [/maxMissed nn] [/utc yyyy-mm-dd]",
    "        [/cud {auto|yes|no}] [/usc {yes|no}] [/skip nnn] [/stop nnn] ",
    "        [/decipher {yes|no}] [/imu5msOffset {yes | no}] input [input [input]] ",
    "        /o output",
    "",
    "  /version : display version informations about this application.",
    "  /remote : remote mode must be used when this application is embeded into an",
    "            external application. Default is interactive mode.",
    "  /autostart : if autostart is on (default) the process start immediately, if",
    "               off, user must type the start command to start the process.",
    "  /f : format of the output (text, xml, qdf, script).",
    "  /sort : sorting method for input file list (none, alpha, smart).",
    "  /maxMissed : maximum number of IMU frame missing (default to 10).",
    "  /utc : date of the data if not available into the file.",
    "  /cud : Indicates if the drift of the INS clock should be compensated. This",
    "         option must be turned on when a PPS was sent to the INS during the",
    "         survey.",
    "  /usc : Indicates the INS frame are timestamped using a synthetic clock.",
    "  /skip : skip the nnn first bytes of the file before starting the process.",
    "  /stop : stop the process after reaching the byte at offset nnn.",
    "  /decipher : if yes, indicates that the IMU data are encrypted (default) and ",
    "              need to be deciphered.",
    "  /imu5msOffset : used to offset the IMU data for INS generation III of -5ms",
    "                  (default is yes).",
    "  input : list of input file name (post-pro file).",
    "  /o : name of the output file.",
};

// The characters pass as unsigned char, because std::tolower is undefined for the negative values
// a plain char may have.
std::string F_lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One keyword of an option's values and the code it gives.
struct _S_keyword
{
    // Has to be in lower case: F_findKeyword lowers the value it is given, not the table's text.
    const char* m_text;
    int32_t m_code;
};

constexpr _S_keyword s_formats[] = {
    {"text", E_formatText}, {"xml", E_formatXml}, {"qdf", E_formatQdf}, {"script", E_formatScript}};
constexpr _S_keyword s_sortMethods[] = {{"none", E_sortNone}, {"alpha", E_sortAlpha}, {"smart", E_sortSmart}};
// More words are accepted than the usage text lists: "on" and "true" count as yes, "automatic" as
// auto.
constexpr _S_keyword s_compensations[] = {{"on", E_compensationYes},    {"yes", E_compensationYes},
                                          {"true", E_compensationYes},  {"off", E_compensationNo},
                                          {"no", E_compensationNo},     {"false", E_compensationNo},
                                          {"auto", E_compensationAuto}, {"automatic", E_compensationAuto}};
constexpr _S_keyword s_flags[] = {{"on", 1}, {"yes", 1}, {"true", 1}, {"off", 0}, {"no", 0}, {"false", 0}};

// The whole word must match, in either case: "YES" finds "yes", but "y" finds nothing. Without a
// match code keeps its former value, so it may be used only after a true answer.
template <std::size_t N>
bool F_findKeyword(const _S_keyword (&table)[N], const std::string& value, int32_t& code)
{
    const std::string lower = F_lower(value);
    for (const _S_keyword& keyword : table)
        if (lower == keyword.m_text)
        {
            code = keyword.m_code;
            return true;
        }
    return false;
}

// The arguments still to be read, with the lookup of one option at a time.
class CArguments
{
  public:
    explicit CArguments(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}

    // The first occurrence of the option (exact comparison) and its value, both removed. Answers
    // whether the option was there; missingValue is set when it was the last argument.
    bool F_take(const char* option, std::string& value, bool& missingValue)
    {
        // Cleared on every call, so the flag that the caller shares between options never carries
        // over from an earlier one.
        missingValue = false;
        const auto found = std::find(m_arguments.begin(), m_arguments.end(), option);
        if (found == m_arguments.end())
            return false;
        // Without a following argument there is no value to read, and value keeps what an earlier
        // option left in it. The caller therefore has to test missingValue before it uses value.
        if (found + 1 == m_arguments.end())
        {
            missingValue = true;
            m_arguments.erase(found);
            return true;
        }
        // The next argument is the value whatever it looks like: in "/f /sort alpha" the format is
        // "/sort", which the keyword lookup then refuses. It is copied before the erase, which
        // removes it and makes the iterator invalid.
        value = found[1];
        m_arguments.erase(found, found + 2);
        return true;
    }

    // Gives the list itself, not a copy, so its content depends on which options have been taken
    // so far.
    std::vector<std::string>& F_remaining() { return m_arguments; }

  private:
    std::vector<std::string> m_arguments;
};

} // namespace

CPelkorDecodeApp::CPelkorDecodeApp(int argumentCount, const char* const* arguments)
    : CConsoleApp(argumentCount, arguments)
{
}

CPelkorDecodeApp::CPelkorDecodeApp(int argumentCount, const char* const* arguments, int inputFd,
                                   Application::CConsoleOutput& output)
    : CConsoleApp(argumentCount, arguments, inputFd, output)
{
}

// Prints the message of that id with the reason and answers false in every case, so that a parsing
// step can report and give up in one return statement.
bool CPelkorDecodeApp::F_syntaxError(const std::string& reason, uint32_t id)
{
    P_printCommandLineError(F_formatMessage(id), reason);
    return false;
}

bool CPelkorDecodeApp::F_parseCommandLine()
{
    const std::vector<std::string>& all = F_getArguments();
    // The first argument is by convention the program's own name and is skipped. The test for an
    // empty list keeps begin() + 1 from going past the end.
    std::vector<std::string> copy(all.empty() ? all.end() : all.begin() + 1, all.end());
    // "/remote", "/autostart" and "/version", in this order.
    if (!F_readStandardOptions(copy))
        return F_syntaxError(F_getStandardOptionError());
    CArguments arguments(std::move(copy));
    // These three are reused by every option below. The refuse lambda holds them by reference, so
    // it has to be called before the next F_take changes them.
    std::string value;
    bool missing = false;
    int32_t code = 0;
    // The option's value refused, named with what it takes.
    const auto refuse =
        [&](const char* option, const char* expected, uint32_t id = MessageId::commandLineSyntax)
    { return F_syntaxError(F_optionValueError(option, expected, missing ? nullptr : &value), id); };
    const char* const flag = "yes or no";

    // The format is mandatory, as are the output and at least one input. The other options may be
    // absent, and their parameters then keep the values they already had.
    if (!arguments.F_take("/f", value, missing))
        return F_syntaxError("/f: the output format is missing");
    if (missing || !F_findKeyword(s_formats, value, code))
        return refuse("/f", "text, xml, qdf or script");
    m_parameters.m_format = code;

    // An absent option skips its block; one that is present without a value enters it with missing
    // set and is refused.
    if (arguments.F_take("/sort", value, missing))
    {
        if (missing || !F_findKeyword(s_sortMethods, value, code))
            return refuse("/sort", "none, alpha or smart");
        m_parameters.m_sortMethod = code;
    }
    if (arguments.F_take("/utc", value, missing))
    {
        uint16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        Tools_DateTime::CDateTime date;
        // A missing value or an unreadable text leaves the date as it was constructed, so the
        // single validity test that follows covers both of these and a date that was set but is
        // not valid.
        if (!missing && Tools_DateTime::F_parseDate(value, year, month, day))
            date.P_setDateTime(year, month, day, 0, 0, 0);
        if (!date.F_isValid())
            return refuse("/utc", "a date yyyy-mm-dd",
                          missing ? MessageId::commandLineSyntax : MessageId::commandLineUtcDate);
        m_parameters.m_utcDate = date;
    }
    if (arguments.F_take("/maxMissed", value, missing))
    {
        uint16_t count = 0;
        // A missing value is reported as a syntax error, while a value that is no 16-bit count has
        // a message of its own, as with the date.
        if (missing || !Tools::F_textToUShort(value, count))
            return refuse("/maxMissed", "a count from 0 to 65535",
                          missing ? MessageId::commandLineSyntax : MessageId::commandLineMissingFrames);
        // 65535 is the pattern of -1: not given.
        m_parameters.m_maxMissed = static_cast<int16_t>(count);
    }
    if (arguments.F_take("/cud", value, missing))
    {
        if (missing || !F_findKeyword(s_compensations, value, code))
            return refuse("/cud", "auto, yes or no");
        m_parameters.m_clockDriftCompensation = code;
    }
    if (arguments.F_take("/usc", value, missing))
    {
        if (missing || !F_findKeyword(s_flags, value, code))
            return refuse("/usc", flag);
        m_parameters.m_syntheticClock = code != 0;
    }
    // The order of the tests matters: the conversion writes straight into the parameter, and it
    // runs only when the option is there and has a value.
    if (arguments.F_take("/skip", value, missing) &&
        (missing || !Tools::F_textToUInt64(value, m_parameters.m_skipOffset)))
        return refuse("/skip", "a byte count");
    if (arguments.F_take("/stop", value, missing) &&
        (missing || !Tools::F_textToUInt64(value, m_parameters.m_stopOffset)))
        return refuse("/stop", "a byte offset");
    if (arguments.F_take("/decipher", value, missing))
    {
        if (missing || !F_findKeyword(s_flags, value, code))
            return refuse("/decipher", flag);
        m_parameters.m_decipher = code != 0;
    }
    if (arguments.F_take("/imu5msOffset", value, missing))
    {
        if (missing || !F_findKeyword(s_flags, value, code))
            return refuse("/imu5msOffset", flag);
        m_parameters.m_imu5msOffset = code != 0;
    }
    // The output has to be taken out before the inputs are collected, or "/o" and its path would
    // be counted among them.
    if (!arguments.F_take("/o", value, missing))
        return F_syntaxError("/o: the output is missing");
    if (missing)
        return refuse("/o", "an output file");
    m_parameters.m_output = value;

    // Every other argument, a second occurrence of an option too, is an input path.
    if (arguments.F_remaining().empty())
        return F_syntaxError("no input file given");
    // The inputs keep the order of the command line and may stand between the options: "/f xml a
    // /o out b" leaves a and b.
    m_parameters.m_inputs = arguments.F_remaining();
    return true;
}

void CPelkorDecodeApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

// Goes through the whole list even after a missing file, so that one run names every input that is
// not there.
bool CPelkorDecodeApp::F_checkInputFiles(Communication_Interface::IImporterNotification& notifier)
{
    bool allExist = true;
    for (const std::string& input : m_parameters.m_inputs)
    {
        // With an error code the test does not throw; it answers false on a failure, so a path
        // that cannot be examined is reported as missing too.
        std::error_code error;
        if (!std::filesystem::exists(input, error))
        {
            notifier.P_onMessage(E_error, F_formatMessage(MessageId::inputFileMissing, {input}));
            allExist = false;
        }
    }
    return allExist;
}

int CPelkorDecodeApp::F_exitCodeOf(E_decodingResult result)
{
    // The result none ends like a success. The switch has no default, which lets a compiler warn
    // when a result is added without a code here.
    switch (result)
    {
    case E_decodingResult::failed:
        return Application::c_exitFailed;
    case E_decodingResult::stopped:
        return Application::c_exitStopped;
    case E_decodingResult::none:
    case E_decodingResult::succeeded:
        break;
    }
    return Application::c_exitSuccess;
}

int CPelkorDecodeApp::F_run()
{
    if (!F_parseCommandLine())
    {
        // The usage follows the error that F_parseCommandLine has already printed.
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    // Created before the manager that works with it, so it is destroyed after the manager when the
    // function returns.
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::importer>();
    if (!F_checkInputFiles(*notifier))
        // A missing input fails the run as in every other program of the suite.
        return Application::c_exitFailed;
    CPelkorDecodeManager manager(*notifier, m_workerFactory);
    P_installInterruptHandler([&manager] { manager.F_stop(); });
    // The parameters have to be set before the command loop, during which the run takes place.
    manager.P_setRunParameters(m_parameters);
    F_runCommandLoop(manager);
    // "quit" or the end of the input during a run stops it; its result is known once it has ended.
    manager.P_stopAndWait();
    const int code = F_exitCodeOf(manager.F_getRunResult());
    // Lost input only replaces the code of a success; a run that failed or was stopped keeps its
    // own code, even when it is incomplete as well.
    return code == Application::c_exitSuccess && manager.F_isIncomplete() ? Application::c_exitIncomplete
                                                                          : code;
}

} // namespace Application_PelkorDecode
