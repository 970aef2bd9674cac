#pragma once

#include "analyser/trackscan_worker_thread.h"
#include "console/console_app.h"

#include <string>
#include <vector>

namespace Application_Trackscan
{

// The analyser: its command line, the notifier, the manager with its worker and the command loop,
// which ends by "quit", "exit", the end of the input or the end of the analysis.
class CTrackscanApp : public Application::CConsoleApp
{
  public:
    // Exit codes: the report was written (or the analysis was stopped, or never started); the
    // command line was refused (after the usage); the analysis failed; the report was written to
    // its end, but input data were lost on the way (warned).

    CTrackscanApp(int argumentCount, const char* const* arguments);
    // For tests: the standard input and the output streams to use instead of the program's own.
    CTrackscanApp(int argumentCount, const char* const* arguments, int inputFd,
                  Application::CConsoleOutput& output);

    // Reads the arguments after the program path; on the first error writes its message to the
    // standard error and answers false.
    bool F_parseCommandLine();
    void P_printUsage();
    int F_run() override;

    const _S_runParameters& F_getRunParameters() const { return m_run; }

  private:
    // The command line is refused for the reason given (the option or argument named).
    bool F_refuse(const std::string& reason);
    bool F_takeTime(std::vector<std::string>& arguments, const char* option,
                    Tools_DateTime::CDateTimeSpan& time);

    _S_runParameters m_run;
};

} // namespace Application_Trackscan
