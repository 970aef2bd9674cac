/*
 * Bridges a child process and its owner's thread. The receiver threads store progress and messages
 * under one lock and then wake the owner, with a separate posted flag for each of the two kinds,
 * and the take calls rearm that flag before they fetch. A run lasts from F_start to F_finish:
 * m_started stays true after the child has exited, so that its last lines and exit status can
 * still be collected.
 */
#include "gui/dialogs/child_runner.h"

#include <thread>

namespace Application_Base_Export
{

CChildRunner::CChildRunner()
{
    m_process.P_setNotification(this);
}

CChildRunner::~CChildRunner()
{
    if (F_isActive())
    {
        P_stop();
        // Twenty waits of 50 ms give the child about one second to obey the stop.
        for (int i = 0; i < 20 && m_process.F_isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (m_process.F_isRunning())
            m_process.P_kill();
    }
    // Receivers may still be delivering through the notification, so they are waited for before it
    // is detached.
    m_process.F_waitForReceivers(std::chrono::milliseconds(1000));
    m_process.P_setNotification(nullptr);
    m_process.P_close();
}

void CChildRunner::P_setWake(std::function<void()> wake)
{
    std::lock_guard lock(m_postLock);
    m_wake = std::move(wake);
}

bool CChildRunner::F_start(const std::vector<std::string>& arguments)
{
    if (m_started)
    {
        m_process.F_waitForReceivers(std::chrono::milliseconds(1000));
        m_process.P_close();
        m_started = false;
    }
    {
        std::lock_guard lock(m_dataLock);
        m_progress = 0.0F;
        m_messages.clear();
    }
    if (arguments.empty() || !m_process.F_startRemote(arguments, false))
        return false;
    m_started = true;
    return true;
}

bool CChildRunner::F_isActive() const
{
    return m_started && m_process.F_getExitCode() == Communication_Process::CProcess::c_stillActive;
}

void CChildRunner::P_stop()
{
    if (F_isActive())
        m_process.F_stop();
}

void CChildRunner::P_terminate()
{
    if (F_isActive())
        m_process.P_kill();
}

S_childEnd CChildRunner::F_finish(std::chrono::milliseconds receiverTimeout)
{
    S_childEnd end;
    if (!m_started)
        return end;
    m_process.F_waitForReceivers(receiverTimeout);
    // The status is read before P_close frees the child.
    end.exitCode = m_process.F_getExitCode();
    end.signal = m_process.F_getTerminationSignal();
    m_process.P_close();
    m_started = false;
    return end;
}

float CChildRunner::F_takeProgress()
{
    {
        // The flag drops before the value is read, so a value arriving in between posts another
        // wake; the reverse order could leave one stored without a wake.
        std::lock_guard lock(m_postLock);
        m_progressPosted = false;
    }
    std::lock_guard lock(m_dataLock);
    return m_progress;
}

std::deque<S_childMessage> CChildRunner::F_takeMessages()
{
    {
        std::lock_guard lock(m_postLock);
        m_messagesPosted = false;
    }
    std::lock_guard lock(m_dataLock);
    std::deque<S_childMessage> taken;
    taken.swap(m_messages);
    return taken;
}

void CChildRunner::P_onProgress(float percent)
{
    {
        std::lock_guard lock(m_dataLock);
        m_progress = percent;
    }
    P_wake(m_progressPosted);
}

void CChildRunner::P_onMessage(int level, const std::string& text)
{
    {
        std::lock_guard lock(m_dataLock);
        m_messages.push_back({level, text});
    }
    P_wake(m_messagesPosted);
}

void CChildRunner::P_wake(bool& posted)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(m_postLock);
        if (posted || !m_wake)
            return;
        posted = true;
        // Called outside the lock, because a wake that takes the data at once would lock
        // m_postLock again.
        wake = m_wake;
    }
    wake();
}

} // namespace Application_Base_Export
