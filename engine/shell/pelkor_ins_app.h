#pragma once

#include "console/console_app.h"
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/shell/pelkor_ins_manager.h"

#include <string>

namespace Application_PelkorIns
{

// The engine program: its command line, the notifier, the manager with its worker, Ctrl-C, and
// the command loop, which ends by "quit", "exit", the end of the input or the end of the run.
class CPelkorInsApp : public Application::CConsoleApp
{
  public:
    // Exit codes: the run succeeded or none was started; the command line was refused (after the
    // usage); the run failed; the run was stopped; the run went to its end but lost input data on the
    // way, each loss warned.
    CPelkorInsApp(int argumentCount, const char* const* arguments);
    // For tests: the standard input and the output streams to use instead of the program's own.
    CPelkorInsApp(int argumentCount, const char* const* arguments, int inputFd,
                  Application::CConsoleOutput& output);

    // The worker the manager builds (a test program's steps); the default worker otherwise.
    void P_setWorkerFactory(CPelkorInsManager::TWorkerFactory factory)
    {
        m_workerFactory = std::move(factory);
    }

    // Reads the arguments after the program path; on an error writes its messages to the standard
    // error and answers false.
    bool F_parseCommandLine();
    // The usage text on the standard output.
    void P_printUsage();
    int F_run() override;

    bool F_isDebug() const { return m_debug; }
    const std::string& F_getParametersFile() const { return m_parametersFile; }
    const TPathOverrides& F_getFileOverrides() const { return m_fileOverrides; }
    const TPathOverrides& F_getBaseStationOverrides() const { return m_baseStationOverrides; }
    const std::string& F_getRoverPath() const { return m_roverPath; }

    // The exit code of a run's result.
    static int F_exitCodeOf(E_runResult result);

  private:
    // The syntax error, then why on a line of its own; false.
    bool F_syntaxError(const std::string& reason);
    // Takes "option id path" as often as the option appears; false on a repeated id or missing words,
    // with why in reason.
    bool F_takeIdPathOptions(std::vector<std::string>& arguments, const char* option,
                             TPathOverrides& overrides, std::string& reason);
    void P_waitForDebugger();

    bool m_debug = false;
    std::string m_parametersFile;
    TPathOverrides m_fileOverrides;
    TPathOverrides m_baseStationOverrides;
    std::string m_roverPath;
    CPelkorInsManager::TWorkerFactory m_workerFactory;
};

// Ctrl-C (type 0) stops the registered manager's run and answers true; any other type, or no
// manager, answers false (the default handling applies).
bool F_consoleCtrlHandler(int controlType);

// Ends the program's command loop; the worker calls it as one of the last steps of its run.
void P_wakeConsoleInput();

} // namespace Application_PelkorIns
