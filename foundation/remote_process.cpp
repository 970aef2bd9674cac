#include "foundation/remote_process.h"

#include "foundation/process_line.h"
#include "foundation/process_pipe.h"
#include "foundation/remote_process_receiver_thread.h"

#include <thread>
#include <unistd.h>

namespace Communication_Process
{

namespace
{
// A protocol line is short; output that runs this long without a line feed is not one and is
// dropped up to the next line feed, so a child cannot make the GUI hold unbounded text.
constexpr std::size_t c_maxPendingOutput = 64 * 1024;
} // namespace

CRemoteProcess::CRemoteProcess()
    : m_outputReceiver(std::make_unique<CRemoteProcessReceiverThread>(*this, false)),
      m_errorReceiver(std::make_unique<CRemoteProcessReceiverThread>(*this, true))
{
}

CRemoteProcess::~CRemoteProcess()
{
    CRemoteProcess::P_close();
}

bool CRemoteProcess::F_startRemote(const std::vector<std::string>& arguments, bool show)
{
    if (F_getProcessId() != 0)
        return false;
    P_stopReceivers();

    CProcessPipe input;
    CProcessPipe output;
    CProcessPipe error;
    if (!input.F_create() || !output.F_create() || !error.F_create())
        return false;
    if (!F_start(arguments, show, input.F_getReadEnd(), output.F_getWriteEnd(), error.F_getWriteEnd()))
        return false;

    {
        std::lock_guard<std::mutex> lock(m_commandMutex);
        if (m_commandFd >= 0)
            ::close(m_commandFd);
        m_commandFd = input.F_releaseWriteEnd();
    }
    m_pendingOutput.clear();
    m_discardingLine = false;
    CRemoteProcessReceiverThread* receivers[2] = {m_outputReceiver.get(), m_errorReceiver.get()};
    int readEnds[2] = {output.F_releaseReadEnd(), error.F_releaseReadEnd()};
    for (int n = 0; n < 2; ++n)
    {
        if (!receivers[n]->F_attach(readEnds[n]) || !receivers[n]->F_start())
            receivers[n]->P_detach();
    }
    // The child's ends close here with the pipe objects, so the output pipes report their end as
    // soon as the child ends.
    return true;
}

void CRemoteProcess::P_close()
{
    CProcess::P_close();
    P_stopReceivers();
    std::lock_guard<std::mutex> lock(m_commandMutex);
    if (m_commandFd >= 0)
        ::close(m_commandFd);
    m_commandFd = -1;
}

void CRemoteProcess::P_stopReceivers()
{
    for (CRemoteProcessReceiverThread* receiver : {m_outputReceiver.get(), m_errorReceiver.get()})
    {
        while (!receiver->F_stop())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CRemoteProcess::F_waitForReceivers(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (CRemoteProcessReceiverThread* receiver : {m_outputReceiver.get(), m_errorReceiver.get()})
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!receiver->F_waitForEnd(std::max(left, std::chrono::milliseconds(0))))
            return false;
    }
    return true;
}

bool CRemoteProcess::F_sendLine(const std::vector<std::string>& words)
{
    const std::string line = CProcessLine::F_joinWords(words) + "\n";
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return CProcessPipe::F_writeAll(m_commandFd, line);
}

void CRemoteProcess::P_onReceive(const char* data, std::size_t size, bool fromErrorPipe)
{
    if (fromErrorPipe)
    {
        P_onErrorText(std::string(data, size));
        return;
    }
    m_pendingOutput.append(data, size);
    std::vector<std::string> words;
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t end = m_pendingOutput.find('\n', begin);
        if (end == std::string::npos)
            break;
        std::string_view line(m_pendingOutput.data() + begin, end - begin);
        begin = end + 1;
        if (m_discardingLine)
        {
            m_discardingLine = false;
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line with a syntax error is dropped without a word; an empty quoted word is kept, so an
        // empty message text still arrives.
        if (CProcessLine::F_splitWords(line, words, true) && !words.empty())
            P_onLine(words);
    }
    m_pendingOutput.erase(0, begin);
    if (m_pendingOutput.size() > c_maxPendingOutput)
    {
        m_pendingOutput.clear();
        m_discardingLine = true;
    }
}

void CRemoteProcess::P_onLine(const std::vector<std::string>& /*words*/) {}

void CRemoteProcess::P_onErrorText(const std::string& /*text*/) {}

} // namespace Communication_Process
