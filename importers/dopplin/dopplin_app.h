#pragma once

#include "console/console_app.h"
#include "importers/dopplin/dopplin_worker_thread.h"

#include <string>

namespace Application_Dopplin
{

// The PD6 importer: its command line, the notifier, the manager with its worker and the command
// loop, which ends by "quit", "exit", the end of the input or the end of the conversion.
class CDopplinApp : public Application::CConsoleApp
{
  public:
    // Exit codes: the conversion succeeded or none was started; the command line was refused (after
    // the usage); the conversion failed; it was stopped; it read the whole input and wrote no packet.

    using CConsoleApp::CConsoleApp;

    // Reads the arguments after the program path; on an error writes message 2 to the standard error
    // and answers false.
    bool F_parseCommandLine();
    // The usage text on the standard output.
    void P_printUsage();
    int F_run() override;

    const std::string& F_getInputPath() const { return m_inputPath; }
    const std::string& F_getOutputPath() const { return m_outputPath; }

    static int F_exitCodeOf(E_runResult result);

  private:
    std::string m_inputPath;
    std::string m_outputPath;
};

} // namespace Application_Dopplin
