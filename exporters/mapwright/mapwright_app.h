#pragma once

#include "console/console_app.h"
#include "exporters/mapwright/mapwright_parameters.h"

#include <string>
#include <vector>

namespace Application_Mapwright
{

// The program Mapwright: its command line, the notifier, the manager with its worker, Ctrl-C and the
// command loop, which ends by "quit", "exit", the end of the input or the end of the export.
class CMapwrightApp : public Application::CConsoleApp
{
  public:
    // Exit codes: refused command line; export complete (or none run); export failed; stopped.

    CMapwrightApp(int argumentCount, const char* const* arguments);
    // For tests: the standard input and the output streams to use instead of the program's own.
    CMapwrightApp(int argumentCount, const char* const* arguments, int inputFd,
                  Application::CConsoleOutput& output);

    // Reads the arguments after the program path; on an error writes message 3 to the standard
    // error and answers false.
    bool F_parseCommandLine();
    void P_printUsage();
    int F_run() override;

    const _S_mapwrightParameters& F_getParameters() const { return m_parameters; }

  private:
    // The command line is refused for the reason given (the option or argument named).
    bool F_syntaxError(const std::string& reason);

    _S_mapwrightParameters m_parameters;
};

} // namespace Application_Mapwright
