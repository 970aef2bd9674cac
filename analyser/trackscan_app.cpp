/*
 * Turns the command line into the parameters of one analysis run, lets the console command loop
 * drive that run, and maps its outcome to a process exit code. Parsing takes the options out of a
 * copy of the arguments, so that what remains must be the input and output paths. The values
 * collect in m_run, which F_run hands to the manager before the command loop starts. A refused
 * command line ends the program before a manager exists.
 */
#include "analyser/trackscan_app.h"

#include "analyser/trackscan_manager.h"
#include "analyser/trackscan_messages.h"
#include "foundation/text_conversion.h"

#include <algorithm>
#include <cmath>

namespace Application_Trackscan
{

namespace
{

constexpr const char* s_usage[] = {
    "Usage: Trackscan [/version] [/remote] [/autostart {on|off}]",
    "       [/from time] [/to time]",
    "       input output",
    "",
    "  /version: display version information about this application.",
    "  /remote: remote mode must be used when this application is embeded into an",
    "            external application.",
    "  /autostart: if autostart is on (default) the process start immediately, if",
    "              off, user must type the start command to start the process.",
    "  /from: time of the first frame to be exported (s).",
    "  /to: time of the last frame to be exported (s).",
    "  input: input file name (QDF file).",
    "  output: output file name (HTML file).",
};

} // namespace

CTrackscanApp::CTrackscanApp(int argumentCount, const char* const* arguments)
    : CConsoleApp(argumentCount, arguments)
{
}

CTrackscanApp::CTrackscanApp(int argumentCount, const char* const* arguments, int inputFd,
                             Application::CConsoleOutput& output)
    : CConsoleApp(argumentCount, arguments, inputFd, output)
{
}

// Returns false in every case, so a parsing step can report its error and fail in one return
// statement.
bool CTrackscanApp::F_refuse(const std::string& reason)
{
    P_printCommandLineError(F_formatMessage(MessageId::commandLineSyntax), reason);
    return false;
}

// An absent option is a success that leaves time untouched, which is how F_parseCommandLine can
// later tell with F_isValid whether a bound was given.
bool CTrackscanApp::F_takeTime(std::vector<std::string>& arguments, const char* option,
                               Tools_DateTime::CDateTimeSpan& time)
{
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end())
        return true;
    // The distance counts the option itself, so 1 means that it is the last argument and has no
    // value.
    if (arguments.end() - found < 2)
        return F_refuse(F_optionValueError(option, "a time in seconds", nullptr));
    // Copied before the erase, which invalidates found; the error text below still needs it.
    const std::string value = found[1];
    arguments.erase(found, found + 2);
    double seconds = 0.0;
    // A tick is 100 ns, so 1.5 s becomes 15000000. The bound stays just below the int64_t maximum
    // of about 9.22e18, because converting a larger double is undefined.
    if (!Tools::F_textToDouble(value, seconds) || !std::isfinite(seconds) ||
        std::fabs(seconds * 1e7) >= 9.2e18)
        return F_refuse(F_optionValueError(option, "a time in seconds", &value));
    // Truncated toward zero to whole ticks.
    time = Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(std::trunc(seconds * 1e7)));
    return true;
}

bool CTrackscanApp::F_parseCommandLine()
{
    const std::vector<std::string>& all = F_getArguments();
    // Drops the program name; the empty case is tested first because begin() + 1 would be invalid
    // there.
    std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    if (!F_readStandardOptions(arguments))
        return F_refuse(F_getStandardOptionError());
    if (!F_takeTime(arguments, "/from", m_run.m_from) || !F_takeTime(arguments, "/to", m_run.m_to))
        return false;
    // A window that ends before it begins holds nothing to report on.
    if (m_run.m_from.F_isValid() && m_run.m_to.F_isValid() &&
        m_run.m_from.F_getTicks() > m_run.m_to.F_getTicks())
        return F_refuse("/from is after /to: the window holds no time");
    if (arguments.size() != 2)
        return F_refuse(F_fileArgumentsError(arguments, "an input and an output"));
    m_run.m_inputPath = arguments[0];
    m_run.m_outputPath = arguments[1];
    return true;
}

void CTrackscanApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

int CTrackscanApp::F_run()
{
    if (!F_parseCommandLine())
    {
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::exporter>();
    CTrackscanManager manager(*notifier);
    P_installInterruptHandler([&manager] { manager.F_stop(); });
    manager.P_setRunParameters(m_run);
    F_runCommandLoop(manager);
    // "quit" or the end of the input during an analysis stops it; its result is known once it ended.
    manager.P_stopAndWait();
    // The order sets the precedence: a run that both failed and was stopped reports the failure.
    return manager.F_hasFailed()      ? Application::c_exitFailed
           : manager.F_wasStopped()   ? Application::c_exitStopped
           : manager.F_isIncomplete() ? Application::c_exitIncomplete
                                      : Application::c_exitSuccess;
}

} // namespace Application_Trackscan
