#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Platform
{

// A signalled/non-signalled flag that threads wait on, in manual-reset or auto-reset form.
class CEvent
{
  public:
    explicit CEvent(bool manualReset = true, bool initiallySet = false);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void P_set();
    void P_reset();
    // Waits until the event is set; an auto-reset event is cleared by the wait that sees it.
    void P_wait();
    // Answers true when the event was set within the timeout (0 polls without waiting).
    bool F_wait(std::chrono::milliseconds timeout);
    bool F_isSet() const;

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_manualReset;
    bool m_set;
};

} // namespace Platform
