#pragma once

#include "foundation/date_time.h"
#include "foundation/thread.h"

#include <chrono>
#include <functional>
#include <string>

namespace Application_Base
{

// Fetches the publisher's last-version document in the background and compares its release date
// with the program's own. One result per run, handed to the owner on this thread (the application
// posts it to its GUI thread as message 1030).
class CVersionCheckerThread : public Tools::CThread
{
  public:
    enum E_result
    {
        newerRelease = 0,
        latestRelease = 1,
        checkFailed = 2,
    };
    using T_owner = std::function<void(int result)>;

    // The date fixed when the program is built.
    CVersionCheckerThread();
    ~CVersionCheckerThread() override;

    // Set by the owner before each start, while no check runs. The address is an "http://" or
    // "https://" address, a "file://" address or a local path; the document is read with no
    // network access of its own.
    void P_setAddress(const std::string& address) { m_address = address; }
    void P_setSilent(bool silent) { m_silent = silent; }
    // While no owner is set, a run does nothing.
    void P_setOwner(T_owner owner) { m_owner = std::move(owner); }
    void P_setReleaseDate(const Tools_DateTime::CDateTime& date) { m_releaseDate = date; }
    void P_setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Answers whether the check still runs; a fetch cannot be broken off, it ends with its timeout.
    bool F_stop() override { return !F_isRunning() && CThread::F_stop(); }
    int Run() override;

    // The body of an "http(s)://" address, at most maximumBytes; false on any failure (no answer,
    // an error status, a redirect elsewhere, a longer body).
    static bool F_fetch(const std::string& address, std::chrono::milliseconds timeout,
                        std::size_t maximumBytes, std::string& body);

  private:
    std::string m_address;
    bool m_silent = false;
    T_owner m_owner;
    Tools_DateTime::CDateTime m_releaseDate;
    std::chrono::milliseconds m_timeout{15000};
};

} // namespace Application_Base
