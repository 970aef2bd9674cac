#include "platform/event.h"

namespace Platform
{

CEvent::CEvent(bool manualReset, bool initiallySet) : m_manualReset(manualReset), m_set(initiallySet) {}

void CEvent::P_set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    if (m_manualReset)
        m_condition.notify_all();
    else
        m_condition.notify_one();
}

void CEvent::P_reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

void CEvent::P_wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_condition.wait(lock, [this] { return m_set; });
    if (!m_manualReset)
        m_set = false;
}

bool CEvent::F_wait(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A zero timeout only looks: a timed wait that has already expired still sleeps in the kernel
    // for the timer's slack, some 50 microseconds, which a loop polling once per item pays each time.
    if (!m_set && (timeout <= std::chrono::milliseconds(0) ||
                   !m_condition.wait_for(lock, timeout, [this] { return m_set; })))
        return false;
    if (!m_manualReset)
        m_set = false;
    return true;
}

bool CEvent::F_isSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

} // namespace Platform
