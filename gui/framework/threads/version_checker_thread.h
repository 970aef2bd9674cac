#pragma once

#include "foundation/date_time.h"
#include "foundation/thread.h"

#include <atomic>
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
    // The result and, for a failed check, what failed (the address and the reason).
    using T_owner = std::function<void(int result, const std::string& failure)>;

    // The date fixed when the program is built.
    CVersionCheckerThread();
    ~CVersionCheckerThread() override;

    // Set by the owner before each start, while no check runs. The address is an "http://" or
    // "https://" address, a "file://" address or a local path; the document is read with no
    // network access of its own.
    void P_setAddress(const std::string& address) { m_address = address; }
    // May also be cleared while the check runs (the user asks while a silent check runs): the
    // outcome is then told whatever it is.
    void P_setSilent(bool silent) { m_silent = silent; }
    // While no owner is set, a run does nothing.
    void P_setOwner(T_owner owner) { m_owner = std::move(owner); }
    void P_setReleaseDate(const Tools_DateTime::CDateTime& date) { m_releaseDate = date; }
    void P_setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Answers whether the check still runs; a check is never broken off by a request. Only the
    // application's shut-down (P_terminate) breaks off a fetch, which then reports nothing.
    bool F_stop() override { return !F_isRunning() && CThread::F_stop(); }
    int Run() override;

    // The body of an "http(s)://" address, at most maximumBytes; false on any failure (no answer,
    // an error status, a redirect elsewhere, a longer body), with its reason when error is given.
    // The fetch is broken off as soon as cancelled (polled) answers true.
    static bool F_fetch(const std::string& address, std::chrono::milliseconds timeout,
                        std::size_t maximumBytes, std::string& body, std::string* error = nullptr,
                        const std::function<bool()>& cancelled = {});

  private:
    std::string m_address;
    std::atomic<bool> m_silent{false};
    T_owner m_owner;
    Tools_DateTime::CDateTime m_releaseDate;
    std::chrono::milliseconds m_timeout{15000};
};

} // namespace Application_Base
