#pragma once

#include "foundation/process.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Communication_Process
{

class CRemoteProcessReceiverThread;

// A child process driven over the line protocol: commands are written to its standard input, and
// two receiver threads read its standard output (cut into lines and words, handed to P_onLine) and
// its standard error (handed to P_onErrorText).
class CRemoteProcess : public CProcess
{
  public:
    CRemoteProcess();
    ~CRemoteProcess() override;

    // Starts the child with three fresh pipes and both receiver threads. False when the child could
    // not be created (nothing is left running then) or a child is still held (P_close it first).
    virtual bool F_startRemote(const std::vector<std::string>& arguments, bool show);

    // Forgets the child, stops the receiver threads that still run and closes the command pipe. It
    // does not end the child.
    void P_close() override;

    // Waits until both receiver threads have ended, at most the timeout; true when neither runs.
    bool F_waitForReceivers(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

    // Writes one line (words quoted as the protocol needs, ended by a line feed) to the child's
    // standard input. False when the write failed (no child, or the child closed its input).
    bool F_sendLine(const std::vector<std::string>& words);

    // Called on the receiver threads with each chunk of the child's output.
    void P_onReceive(const char* data, std::size_t size, bool fromErrorPipe);

  protected:
    // One line of standard output cut into words (at least one word); the base ignores it. Called on
    // the standard-output receiver thread.
    virtual void P_onLine(const std::vector<std::string>& words);
    // A chunk of standard error text; the base drops it. Called on the standard-error receiver thread.
    virtual void P_onErrorText(const std::string& text);

    // Stops both receiver threads and waits for them; derived classes call it in their destructor,
    // so that no receiver calls into a half-destroyed object.
    void P_stopReceivers();

  private:
    std::mutex m_commandMutex;
    int m_commandFd = -1;
    std::unique_ptr<CRemoteProcessReceiverThread> m_outputReceiver;
    std::unique_ptr<CRemoteProcessReceiverThread> m_errorReceiver;
    // Used only by the standard-output receiver thread while it runs.
    std::string m_pendingOutput;
    bool m_discardingLine = false;
};

} // namespace Communication_Process
