#pragma once

#include "console/console_app.h"
#include "importers/sentrel/sentrel_worker_thread.h"

#include <string>

namespace Application_Sentrel
{

// The NMEA importer program: its command line, the notifier, the manager with its worker and the
// command loop, which ends by "quit", "exit", the end of the input or the end of the conversion.
class CSentrelApp : public Application::CConsoleApp
{
  public:
    // Exit codes: the conversion succeeded or none ran; the command line was refused (after the
    // usage); the conversion failed; it was stopped; it read the whole input and accepted nothing.

    CSentrelApp(int argumentCount, const char* const* arguments);
    // For tests: the standard input and the output streams to use instead of the program's own.
    CSentrelApp(int argumentCount, const char* const* arguments, int inputFd,
                Application::CConsoleOutput& output);

    // Reads the arguments after the program path; on an error writes message 103 to the standard
    // error and answers false.
    bool F_parseCommandLine();
    void P_printUsage();
    int F_run() override;

    const std::string& F_getInputPath() const { return m_inputPath; }
    const std::string& F_getOutputPath() const { return m_outputPath; }
    const TBeaconSet& F_getBeacons() const { return m_beacons; }
    bool F_isVerifyChecksum() const { return m_verifyChecksum; }

    static int F_exitCodeOf(E_runResult result);

  private:
    // The command line is refused for the reason given (the option or argument named).
    bool F_syntaxError(const std::string& reason);

    std::string m_inputPath;
    std::string m_outputPath;
    TBeaconSet m_beacons;
    bool m_verifyChecksum = true;
};

} // namespace Application_Sentrel
