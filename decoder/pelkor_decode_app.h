#pragma once

#include "console/console_app.h"
#include "decoder/pelkor_decode_manager.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_decode_worker_thread.h"

#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// The decoder program: its command line, the check of its inputs, the notifier, the manager with
// its worker and the command loop, which ends by "quit", "exit", the end of the input or the end
// of the run.
class CPelkorDecodeApp : public Application::CConsoleApp
{
  public:
    // Exit codes: the run succeeded or none was started; the command line was refused (after the
    // usage); an input does not exist or the decoding failed; the decoding was stopped; the run
    // ended, but input bytes were passed over or an input was empty (each warned).

    CPelkorDecodeApp(int argumentCount, const char* const* arguments);
    // For tests: the standard input and the output streams to use instead of the program's own.
    CPelkorDecodeApp(int argumentCount, const char* const* arguments, int inputFd,
                     Application::CConsoleOutput& output);

    // The worker the manager builds (a test program's run); the default worker otherwise.
    void P_setWorkerFactory(CPelkorDecodeManager::TWorkerFactory factory)
    {
        m_workerFactory = std::move(factory);
    }

    // Reads the arguments after the program path into the run parameters; on an error writes its
    // message to the standard error and answers false.
    bool F_parseCommandLine();
    // The usage text on the standard output.
    void P_printUsage();
    // Reports each input that does not exist (message 15, error); true when all exist.
    bool F_checkInputFiles(Communication_Interface::IImporterNotification& notifier);
    int F_run() override;

    const _S_runParameters& F_getRunParameters() const { return m_parameters; }

    // The exit code of a run's result.
    static int F_exitCodeOf(E_decodingResult result);

  private:
    // The catalogue's message (the syntax message unless another is given), then the reason that
    // names the option or argument refused.
    bool F_syntaxError(const std::string& reason, uint32_t id = MessageId::commandLineSyntax);

    _S_runParameters m_parameters;
    CPelkorDecodeManager::TWorkerFactory m_workerFactory;
};

} // namespace Application_PelkorDecode
