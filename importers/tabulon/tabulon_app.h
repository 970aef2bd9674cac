#pragma once

#include "console/console_app.h"
#include "importers/tabulon/tabulon_worker_thread.h"

#include <string>

namespace Application_Tabulon
{

// The generic-text importer: its command line, the notifier, the manager with its worker and the
// command loop, which ends by "quit", "exit", the end of the input or the end of the import.
class CTabulonApp : public Application::CConsoleApp
{
  public:
    // Exit codes: the import succeeded or none was started; the command line was refused (after the
    // usage); a failure stopped the import; it was stopped; it read the whole input and accepted no
    // line.

    using CConsoleApp::CConsoleApp;

    // Reads the arguments after the program path; on an error writes message 3 to the standard error
    // and answers false.
    bool F_parseCommandLine();
    void P_printUsage();
    int F_run() override;

    const std::string& F_getDefinitionPath() const { return m_definitionPath; }
    const std::string& F_getInputPath() const { return m_inputPath; }
    const std::string& F_getOutputPath() const { return m_outputPath; }

  private:
    std::string m_definitionPath;
    std::string m_inputPath;
    std::string m_outputPath;
};

} // namespace Application_Tabulon
