#pragma once

#include "console/console_app.h"
#include "exporters/templex/templex_run_parameters.h"

#include <string>
#include <vector>

namespace Application_Templex
{

// The template exporter: its command line, the notifier, the manager with its worker and the
// command loop, which ends by "quit", "exit", the end of the input or the end of the export.
class CTemplexApp : public Application::CConsoleApp
{
  public:
    // Exit codes: the export succeeded (or was stopped, or never started); the command line was
    // refused (after the usage); the export failed; the export ran to its end, but input data were
    // lost on the way (warned).

    CTemplexApp(int argumentCount, const char* const* arguments);
    // For tests: the standard input and the output streams to use instead of the program's own.
    CTemplexApp(int argumentCount, const char* const* arguments, int inputFd,
                Application::CConsoleOutput& output);

    // Reads the arguments after the program path; on the first error writes its message to the
    // standard error and answers false.
    bool F_parseCommandLine();
    void P_printUsage();
    int F_run() override;

    const _S_runParameters& F_getRunParameters() const { return m_run; }

  private:
    // Writes the message to the standard error; answers false.
    bool F_refuse(uint32_t messageId, const std::vector<std::string>& inserts = {});
    // The syntax message, then the reason given (the option or argument named).
    bool F_syntaxError(const std::string& reason);
    bool F_takeTime(std::vector<std::string>& arguments, const char* option,
                    Tools_DateTime::CDateTimeSpan& time);

    _S_runParameters m_run;
};

} // namespace Application_Templex
