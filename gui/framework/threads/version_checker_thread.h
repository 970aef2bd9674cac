#pragma once

#include "foundation/date_time.h"
#include "foundation/thread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace Application_Base
{

// Fetches the publisher's last-version document in the background and compares the release it
// describes with this build (its version, and its release date). One result per run, handed to the
// owner on this thread (the application posts it to its GUI thread as message 1030).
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

    // This build's version and release date, from the program's version block.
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
    // Told, silent or not, when the address answered with a version document.
    void P_setAnswered(std::function<void()> answered) { m_answered = std::move(answered); }
    void P_setReleaseDate(const Tools_DateTime::CDateTime& date) { m_releaseDate = date; }
    void P_setOwnVersion(const std::string& version) { m_ownVersion = version; }
    void P_setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Answers whether the check still runs; a check is never broken off by a request. Only the
    // application's shut-down (P_terminate) breaks off a fetch, which then reports nothing.
    bool F_stop() override { return !F_isRunning() && CThread::F_stop(); }
    int Run() override;

    // Whether the published release is newer than this build. Versions are compared as dotted
    // numbers (1.10 comes after 1.9, a missing part is 0; text after the numbers plays no part): a
    // higher version is newer, an equal or lower one is not, whatever the dates say. When either
    // version does not begin with a number, the published date must be strictly later than this
    // build's release date (midnight of that day); a date that is not valid is never newer.
    static E_result F_compareRelease(const std::string& publishedVersion,
                                     const Tools_DateTime::CDateTime& publishedDate,
                                     const std::string& ownVersion,
                                     const Tools_DateTime::CDateTime& ownReleaseDate);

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
    std::function<void()> m_answered;
    Tools_DateTime::CDateTime m_releaseDate;
    std::string m_ownVersion;
    std::chrono::milliseconds m_timeout{15000};
};

} // namespace Application_Base
