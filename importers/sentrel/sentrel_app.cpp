/*
 * Reads the command line of the importer, runs the conversion through a manager and turns its
 * result into an exit code. Parsing takes the options and their values out of a copy of the
 * arguments until only the input and output paths should remain. F_run hands the parsed settings
 * to the manager before it enters the command loop, and asks for the result only after the manager
 * has stopped. A refused command line prints the error and then the usage, and no manager is
 * created.
 */
#include "importers/sentrel/sentrel_app.h"

#include "foundation/text_conversion.h"
#include "importers/sentrel/sentrel_manager.h"
#include "importers/sentrel/sentrel_messages.h"

#include <algorithm>
#include <cctype>

namespace Application_Sentrel
{
namespace
{

constexpr const char* s_usage[] = {
    "Usage : Sentrel [/version] [/remote] [/autostart {on|off}]",
    "                 [/verifyChecksum {yes|no}] [/beacon list] input output",
    "",
    "  /version : display version informations about this application.",
    "  /remote : remote mode must be used when this application is embeded into an",
    "            external application. Default is interactive mode.",
    "  /autostart : if autostart is on (default) the process start immediately, if",
    "               off, user must type the start command to start the process.",
    "  /verifyChecksum : if this option is set to yes (default) the frame with a bad",
    "                    checksum are rejected.",
    "  /beacon : comma separated list of beacons ID in the range [1-127]",
    "  input    : input file name (text file).",
    "  output   : output file name (QDF file).",
};

std::string F_lowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Beacon identifiers separated by ",", ";" or blanks; false at the first that is not 1 to 127,
// which bad receives.
bool F_parseBeaconList(const std::string& list, TBeaconSet& beacons, std::string& bad)
{
    std::size_t position = 0;
    while (position <= list.size())
    {
        // When no separator is left, find_first_of gives npos, the largest size_t, and min turns
        // it into the list size. The position then becomes size + 1, which ends the loop.
        const std::size_t end = std::min(list.find_first_of(",; ", position), list.size());
        std::string token = list.substr(position, end - position);
        // Tabs and line ends are not separators, only trimmed at the ends of a token.
        const std::size_t first = token.find_first_not_of(" \t\r\n");
        const std::size_t last = token.find_last_not_of(" \t\r\n");
        token = first == std::string::npos ? std::string() : token.substr(first, last - first + 1);
        // Empty tokens are skipped, so "5, 12" gives 5, an empty token between comma and blank,
        // then 12. A list of separators alone succeeds and adds nothing.
        if (!token.empty())
        {
            uint16_t beacon = 0;
            // Beacons before a bad token are already in the set when this returns false; the
            // caller therefore passes a local set.
            if (!Tools::F_textToUShort(token, beacon) || beacon < 1 || beacon > 127)
            {
                bad = token;
                return false;
            }
            beacons.insert(beacon);
        }
        position = end + 1;
    }
    return true;
}

} // namespace

CSentrelApp::CSentrelApp(int argumentCount, const char* const* arguments)
    : CConsoleApp(argumentCount, arguments)
{
}

CSentrelApp::CSentrelApp(int argumentCount, const char* const* arguments, int inputFd,
                         Application::CConsoleOutput& output)
    : CConsoleApp(argumentCount, arguments, inputFd, output)
{
}

bool CSentrelApp::F_syntaxError(const std::string& reason)
{
    // The answer is always false, so that F_parseCommandLine can report and refuse in one return
    // statement.
    P_printCommandLineError(F_formatMessage(MessageId::commandLineSyntax), reason);
    return false;
}

bool CSentrelApp::F_parseCommandLine()
{
    const std::vector<std::string>& all = F_getArguments();
    // Drops the program path. The test for an empty list is needed because begin() + 1 would then
    // lie beyond the end.
    std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    // "/remote", "/autostart" and "/version", in this order.
    if (!F_readStandardOptions(arguments))
        return F_syntaxError(F_getStandardOptionError());

    // The option name must match in case, while its value may be written in any case, such as
    // "YES".
    if (auto option = std::find(arguments.begin(), arguments.end(), "/verifyChecksum");
        option != arguments.end())
    {
        // Tested before option[1] is read, which would otherwise lie past the last argument.
        const bool given = option + 1 != arguments.end();
        const std::string value = given ? F_lowerCase(option[1]) : std::string();
        if (value != "yes" && value != "no")
            return F_syntaxError(
                F_optionValueError("/verifyChecksum", "yes or no", given ? &option[1] : nullptr));
        m_verifyChecksum = value == "yes";
        // Removes the option with its value. Only the first occurrence is handled, so giving it
        // twice along with both paths leaves four arguments and fails the count below.
        arguments.erase(option, option + 2);
    }
    if (auto option = std::find(arguments.begin(), arguments.end(), "/beacon"); option != arguments.end())
    {
        const char* expected = "a list of beacon numbers from 1 to 127";
        if (option + 1 == arguments.end())
            return F_syntaxError(F_optionValueError("/beacon", expected, nullptr));
        TBeaconSet beacons;
        std::string bad;
        if (!F_parseBeaconList(option[1], beacons, bad))
            return F_syntaxError(F_optionValueError("/beacon", expected, &bad));
        // Stored only once the whole list has been accepted.
        m_beacons = beacons;
        arguments.erase(option, option + 2);
    }
    // Exactly an input and an output.
    if (arguments.size() != 2)
        return F_syntaxError(F_fileArgumentsError(arguments, "an input and an output"));
    m_inputPath = arguments[0];
    m_outputPath = arguments[1];
    return true;
}

void CSentrelApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

int CSentrelApp::F_exitCodeOf(E_runResult result)
{
    // There is no default, and what isn't matched ends as success, so a new E_runResult value that
    // means a problem needs its own case.
    switch (result)
    {
    case E_runResult::failed:
        return Application::c_exitFailed;
    case E_runResult::stopped:
        return Application::c_exitStopped;
    case E_runResult::empty:
    case E_runResult::incomplete:
        return Application::c_exitIncomplete;
    case E_runResult::none:
    case E_runResult::succeeded:
        break;
    }
    return Application::c_exitSuccess;
}

int CSentrelApp::F_run()
{
    if (!F_parseCommandLine())
    {
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    // Declared before the manager, which is given a reference to it, so that it is destroyed after
    // the manager.
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::importer>();
    CSentrelManager manager(*notifier);
    manager.P_setRunInputs(m_inputPath, m_outputPath, m_beacons, m_verifyChecksum);
    P_installInterruptHandler([&manager] { manager.F_stop(); });
    F_runCommandLoop(manager);
    // "quit" or the end of the input during a conversion stops it; its result is known once it has
    // ended.
    manager.P_stopAndWait();
    return F_exitCodeOf(manager.F_getRunResult());
}

} // namespace Application_Sentrel
