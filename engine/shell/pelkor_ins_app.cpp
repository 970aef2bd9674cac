/*
 * Turns the command line into the inputs of one processing run, lets the user drive that run from
 * the console, and maps its result to an exit code. Parsing works on a copy of the arguments from
 * which each recognised option is removed, so what remains at the end must be the parameters file
 * alone. The run itself belongs to a manager that lives inside F_run. The interrupt path holds no
 * reference to it and looks up the registered manager instead, so it also copes with there being
 * none.
 */
#include "engine/shell/pelkor_ins_app.h"

#include "engine/shell/pelkor_ins_messages.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace Application_PelkorIns
{

namespace
{

// One entry per output line, without its line end, which P_printUsage adds.
constexpr const char* s_usage[] = {
    "  Usage : PelkorIns [/version] [/remote] [/autostart {on|off}]",
    "          [/file id path [/file id path]]",
    "          [/rover path] ",
    "          [/base id path] parameters",
    "  /debug:      wait for a debugger to attach this process.",
    "  /version:    display version informations about this application.",
    "  /remote:     remote mode must be used when this application is embedded into an",
    "               external application. Default is interactive mode.",
    "  /autostart:  if autostart is on (default) the process start immediately, if",
    "               off, user must type the start command to start the process.",
    "  /file:       can be used to change the path associated to a data file",
    "               existing in the parameters file.",
    "  /rover:      can be used to overwrite the path associated to the GNSS rover",
    "               data file existing in the parameters file.",
    "  /base:       can be used to overwrite path associated to the GNSS base station",
    "               data file existing in the parameters file.",
    "  parameters:  parameter file name.",
};

// The kernel gives the tracing process's id after "TracerPid:", and 0 when there is none. The
// search starts at 10, the length of that label, and skips blanks and zeros: "TracerPid:\t0" finds
// nothing and gives false, while "TracerPid:\t1200" stops at the 1 and gives true. A status file
// that can't be opened counts as no debugger.
bool F_isDebuggerAttached()
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr)
        return false;
    bool attached = false;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        const std::string text(line);
        if (text.rfind("TracerPid:", 0) == 0)
        {
            attached = text.find_first_not_of(" \t\n0", 10) != std::string::npos;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

} // namespace

CPelkorInsApp::CPelkorInsApp(int argumentCount, const char* const* arguments)
    : CConsoleApp(argumentCount, arguments)
{
}

CPelkorInsApp::CPelkorInsApp(int argumentCount, const char* const* arguments, int inputFd,
                             Application::CConsoleOutput& output)
    : CConsoleApp(argumentCount, arguments, inputFd, output)
{
}

// The result is always false, so that a parsing step can report and fail in one return statement.
bool CPelkorInsApp::F_syntaxError(const std::string& reason)
{
    P_printCommandLineError(F_formatMessage(MessageId::commandLineSyntax), reason);
    return false;
}

// Collects each occurrence of the option, wherever it stands: "/file 3 a /file 4 b p" leaves only
// "p" and maps 3 to a and 4 to b. The search restarts from the beginning each round because erase
// invalidates the iterators. On failure, the triples taken before the bad one have already left
// the arguments and stay in the overrides.
bool CPelkorInsApp::F_takeIdPathOptions(std::vector<std::string>& arguments, const char* option,
                                        TPathOverrides& overrides, std::string& reason)
{
    for (auto found = std::find(arguments.begin(), arguments.end(), option); found != arguments.end();
         found = std::find(arguments.begin(), arguments.end(), option))
    {
        // The distance to the end includes the option itself, so 3 means option, identifier and
        // path. "/file 3" at the end gives 2 and the message quotes the 3; a bare "/file" gives 1.
        if (arguments.end() - found < 3)
        {
            reason =
                std::string(option) + ": an identifier and a path expected, " +
                (arguments.end() - found == 2 ? "only '" + found[1] + "' given" : std::string("none given"));
            return false;
        }
        // emplace keeps the first path and reports the repeated identifier. Files and base
        // stations have separate maps, so the same identifier may appear once in each.
        if (!overrides.emplace(found[1], found[2]).second)
        {
            reason = std::string(option) + ": the identifier '" + found[1] + "' is given twice";
            return false;
        }
        arguments.erase(found, found + 3);
    }
    return true;
}

bool CPelkorInsApp::F_parseCommandLine()
{
    const std::vector<std::string>& all = F_getArguments();
    // Leaves out the program name. The test for an empty list is needed because begin() + 1 would
    // then point past the end.
    std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    const auto find = [&arguments](const char* option)
    { return std::find(arguments.begin(), arguments.end(), option); };

    // Only the first "/debug" is removed. A second one, like a second "/rover", stays in the list
    // and fails the final count.
    if (auto debug = find("/debug"); debug != arguments.end())
    {
        m_debug = true;
        arguments.erase(debug);
    }
    // "/remote", "/autostart" and "/version" in this order.
    if (!F_readStandardOptions(arguments))
        return F_syntaxError(F_getStandardOptionError());
    std::string reason;
    if (!F_takeIdPathOptions(arguments, "/file", m_fileOverrides, reason))
        return F_syntaxError(reason);
    if (auto rover = find("/rover"); rover != arguments.end())
    {
        if (arguments.end() - rover < 2)
            return F_syntaxError(F_optionValueError("/rover", "a path", nullptr));
        m_roverPath = rover[1];
        arguments.erase(rover, rover + 2);
    }
    if (!F_takeIdPathOptions(arguments, "/base", m_baseStationOverrides, reason))
        return F_syntaxError(reason);
    // The reserved options are named by their own message, before the syntax error.
    for (const auto& [option, id] : {std::pair{"/ephemeris", MessageId::ephemerisReserved},
                                     std::pair{"/clock", MessageId::clockReserved}})
    {
        // Searched only after the options with values have been taken out, so a path or identifier
        // spelled "/clock" is not mistaken for the option.
        if (find(option) != arguments.end())
        {
            P_printError(F_formatMessage(id));
            P_printError(F_formatMessage(MessageId::commandLineSyntax));
            return false;
        }
    }
    // An unknown option also ends up here, as one argument too many, or as the file name when it
    // is the only argument left.
    if (arguments.size() != 1)
        return F_syntaxError(F_fileArgumentsError(arguments, "a parameters file"));
    m_parametersFile = arguments.front();
    return true;
}

void CPelkorInsApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

void CPelkorInsApp::P_waitForDebugger()
{
    F_getOutput().P_writeOutput("info: waiting for a debugger to attach this process.\n");
    // Looks four times a second and has no time limit; only an attached debugger ends the wait.
    while (!F_isDebuggerAttached())
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

// A session that never started a run has the result none and exits with success. There is no
// default case, so a result added without a case of its own would also exit with success.
int CPelkorInsApp::F_exitCodeOf(E_runResult result)
{
    switch (result)
    {
    case E_runResult::failed:
        return Application::c_exitFailed;
    case E_runResult::stopped:
        return Application::c_exitStopped;
    case E_runResult::incomplete:
        return Application::c_exitIncomplete;
    case E_runResult::none:
    case E_runResult::succeeded:
        break;
    }
    return Application::c_exitSuccess;
}

int CPelkorInsApp::F_run()
{
    if (!F_parseCommandLine())
    {
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    if (m_debug)
        P_waitForDebugger();

    // Declared before the manager, which is given a reference to it, so it is destroyed after the
    // manager.
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::rizevarcessor>();
    CPelkorInsManager manager(*notifier, m_workerFactory);
    P_installInterruptHandler(
        []
        {
            if (!F_consoleCtrlHandler(0))
            {
                // With no manager to stop, the interrupt takes its default action. The default
                // must be restored before the raise, or the signal would come back to this
                // handler.
                std::signal(SIGINT, SIG_DFL);
                std::raise(SIGINT);
            }
        });
    // Set before the command loop, which is where a run can start.
    manager.P_setRunInputs(m_parametersFile, m_fileOverrides, m_baseStationOverrides, m_roverPath);
    F_runCommandLoop(manager);
    // "quit" or the end of the input during a run stops it; its result is known once it has ended.
    manager.F_stop();
    manager.F_stop();
    return F_exitCodeOf(manager.F_getRunResult());
}

// True means that a stop was passed to the manager. Any control type other than 0, or no
// registered manager, gives false and leaves the event to the caller.
bool F_consoleCtrlHandler(int controlType)
{
    CPelkorInsManager* manager = CPelkorInsManager::F_getRegistered();
    if (controlType != 0 || manager == nullptr)
        return false;
    manager->F_stop();
    return true;
}

// Does nothing when no console application exists.
void P_wakeConsoleInput()
{
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
}

} // namespace Application_PelkorIns
