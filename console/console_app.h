#pragma once

#include "console/command_handler.h"
#include "console/command_interpreter.h"
#include "console/console_notifier.h"
#include "console/console_output.h"
#include "console/exit_codes.h"
#include "console/standard_input.h"
#include "foundation/process_interfaces.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Application
{

// The application object of a console program: its command-line arguments, its standard options
// and the run of its command loop. The single instance of the program registers itself at
// construction (F_getApp).
//
// A program's F_run reads its command line (F_readStandardOptions, then its own options), creates
// its notifier (F_createNotifier) and its job manager over it, runs F_runCommandLoop with the
// manager, destroys the manager and returns its exit code. When its job has ended the worker calls
// P_endCommandLoop, which ends the pending read of the standard input, so that the run returns.
class CConsoleApp
{
  public:
    // The program's application object; SIGXFSZ is ignored from then on.
    CConsoleApp(int argumentCount, const char* const* arguments);
    // For tests: the standard input and the output streams to use instead of the program's own.
    CConsoleApp(int argumentCount, const char* const* arguments, int inputFd, CConsoleOutput& output);
    virtual ~CConsoleApp();
    CConsoleApp(const CConsoleApp&) = delete;
    CConsoleApp& operator=(const CConsoleApp&) = delete;

    // The program's application object, none outside its lifetime.
    static CConsoleApp* F_getApp();

    // The program's whole run; the result is the exit code (console/exit_codes.h). The base answers 0.
    virtual int F_run();

    // The arguments, the program path first.
    const std::vector<std::string>& F_getArguments() const { return m_arguments; }
    // The index of the first argument equal to the text (case included); -1 when none.
    int F_findArgument(const std::string& text) const;
    // Removes one argument; the later ones move down.
    void P_removeArgument(int index);

    // Writes the text and a line end to the standard error (its control characters as escapes).
    void P_printError(const std::string& text);
    // A refused command line: the program's message, then on a line of its own why, naming the
    // option or argument refused (control characters as escapes).
    void P_printCommandLineError(const std::string& message, const std::string& reason);
    // Why the arguments left once the options are taken are not the files expected ("an input
    // and an output"): their count and each of them.
    static std::string F_fileArgumentsError(const std::vector<std::string>& left,
                                            const std::string& expected);
    // Why an option's value is refused: "/tr: week or day expected, not 'hour'", or "..., none
    // given" without a value.
    static std::string F_optionValueError(const std::string& option, const std::string& expected,
                                          const std::string* given);
    // Writes the program's version block to the standard output.
    void P_printVersion();

    // Handles the standard options in a list of arguments (without the program path), removing
    // each one taken: the first "/remote" (remote mode), the first "/autostart" with its value "on"
    // or "off" in any case, the first "/version" (prints the version block at once; the caller goes
    // on with its other arguments). False when "/autostart" has no value or another one: the caller
    // reports it with its own message and F_getStandardOptionError.
    bool F_readStandardOptions(std::vector<std::string>& arguments);
    const std::string& F_getStandardOptionError() const { return m_standardOptionError; }

    bool F_isRemote() const { return m_remote; }
    bool F_isAutostart() const { return m_autostart; }
    void P_setRemote(bool remote) { m_remote = remote; }
    void P_setAutostart(bool autostart) { m_autostart = autostart; }

    CConsoleOutput& F_getOutput() { return m_output; }
    CStandardInput& F_getStandardInput() { return m_standardInput; }

    // Ends the command loop: the pending read of the standard input ends and no further line is read.
    // Safe from any thread (the worker's, at the end of its job) and from a signal handler.
    void P_endCommandLoop() { m_standardInput.P_wakeUp(); }

    // Ctrl-C (SIGINT), SIGTERM, SIGHUP and SIGQUIT no longer end the program: the handler is called
    // on the main thread, at the command loop's next wait for input (a program stops its job there),
    // and a copy of an output into a pipe stops waiting. Signals held until then (a program started
    // with them blocked) are let through. Once the application object is destroyed they change
    // nothing: the program's result is known.
    void P_installInterruptHandler(std::function<void()> handler);

    // The remote notifier in remote mode, the interactive one otherwise.
    template <Communication_Interface::E_jobKind T_kind>
    std::unique_ptr<Communication_Interface::IJobNotification<T_kind>> F_createNotifier()
    {
        if (m_remote)
            return std::make_unique<CRemoteNotifier<T_kind>>(m_output);
        return std::make_unique<CInteractiveNotifier<T_kind>>(m_output);
    }

    // Creates the interpreter (interactive unless remote) and the command handler over the job,
    // starts the job when autostart is on, and runs the commands of the standard input until "quit",
    // "exit" or the end of the input (or P_endCommandLoop). Answers 0.
    template <Communication_Interface::E_jobKind T_kind>
    int F_runCommandLoop(Communication_Interface::IJob<T_kind>& job)
    {
        CCommandInterpreter interpreter(!m_remote, m_output);
        CCommandHandler<T_kind> handler(interpreter, job);
        if (m_autostart)
            job.F_start();
        const int result = interpreter.F_runCommands(m_standardInput);
        // "quit" or the end of the input stops the job: an output waiting for a pipe's reader too.
        P_stopPipeCopies();
        return result;
    }

  private:
    static void P_onInterruptSignal(int signal);
    static void P_stopPipeCopies();

    static std::atomic<CConsoleApp*> s_application;

    std::vector<std::string> m_arguments;
    CConsoleOutput& m_output;
    CStandardInput m_standardInput;
    bool m_remote = false;
    bool m_autostart = true;
    std::string m_standardOptionError;
};

} // namespace Application
