#pragma once

#include "foundation/process_interfaces.h"
#include "foundation/process_line.h"
#include "foundation/remote_process.h"

#include <atomic>

namespace Communication_Process
{

// A child console program presented as a job of one kind: "start" and "stop" are sent as command
// lines, and the child's well-formed progress and message lines reach the notification interface
// that the owner attached (on the standard-output receiver thread; the owner keeps it alive).
template <Communication_Interface::E_jobKind T_kind>
class CProcessJob : public CRemoteProcess, public Communication_Interface::IJob<T_kind>
{
  public:
    using T_notification = Communication_Interface::IJobNotification<T_kind>;

    explicit CProcessJob(T_notification* notification = nullptr) : m_notification(notification) {}
    ~CProcessJob() override { P_stopReceivers(); }

    void P_setNotification(T_notification* notification) { m_notification.store(notification); }
    T_notification* F_getNotification() const { return m_notification.load(); }

    using CRemoteProcess::F_start;
    // Both answer 0 whatever the write did; a child that closed its input loses the line.
    int F_start() override
    {
        F_sendLine({"start"});
        return 0;
    }
    int F_stop() override
    {
        F_sendLine({"stop"});
        return 0;
    }

  protected:
    void P_onLine(const std::vector<std::string>& words) override
    {
        T_notification* notification = m_notification.load();
        if (notification == nullptr)
            return;
        float percent = 0.0F;
        int level = 0;
        std::string text;
        if (CProcessLine::F_readProgress(words, percent))
            notification->P_onProgress(percent);
        else if (CProcessLine::F_readMessage(words, level, text))
            notification->P_onMessage(level, text);
    }

  private:
    std::atomic<T_notification*> m_notification;
};

} // namespace Communication_Process
