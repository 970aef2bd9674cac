#pragma once

#include "console/console_output.h"
#include "console/standard_input.h"
#include "foundation/process_pipe.h"

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace Console_Test
{

// Everything written to a pipe, gathered on a thread so that a writer never blocks.
class CPipeCapture
{
  public:
    CPipeCapture();
    ~CPipeCapture();
    int F_writeEnd() const { return m_pipe.F_getWriteEnd(); }
    // Closes the write end and answers all that was written.
    std::string F_finish();

  private:
    Communication_Process::CProcessPipe m_pipe;
    std::thread m_reader;
    std::string m_text;
};

// The standard output and error of an in-process console, captured.
class CCapturedConsole
{
  public:
    CCapturedConsole() : m_console(m_output.F_writeEnd(), m_error.F_writeEnd()) {}
    Application::CConsoleOutput& F_console() { return m_console; }
    // Both texts once the console is no longer written to.
    void P_finish(std::string& output, std::string& error)
    {
        output = m_output.F_finish();
        error = m_error.F_finish();
    }

  private:
    CPipeCapture m_output;
    CPipeCapture m_error;
    Application::CConsoleOutput m_console;
};

// Runs a command loop on a thread; a loop that does not end within the bound is woken through its
// input and reported as a failure, so a test never hangs.
template <class T_loop>
bool F_runBounded(Application::CStandardInput& input, T_loop loop,
                  std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    auto done = std::async(std::launch::async, loop);
    if (done.wait_for(bound) == std::future_status::ready)
        return true;
    input.P_wakeUp();
    done.wait();
    return false;
}

} // namespace Console_Test
