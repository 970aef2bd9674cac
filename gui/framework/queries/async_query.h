#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Application
{

class CAsyncQueryLoaderThread;

// What the queries view shows of one query; filled under the loader's lock, so that no row is ever
// read from a query that another thread may be deleting.
struct S_asyncQueryRow
{
    std::string className;
    int state = 0;
    // Empty unless the query reads one channel of a data file.
    std::string file;
    std::string channel;
    // Empty unless the query covers a time interval.
    std::string from;
    std::string to;
};

// A read that runs on a manager's loader thread. Its creator owns it while it is unmanaged and
// after its notification (P_onProcessed or P_onCanceled); a query withdrawn with
// CAsyncQueryLoaderThread::F_removeQuery belongs to the loader from then on.
//
// A query must not be destroyed while it is queued or loading: withdraw it first.
class CAsyncQuery
{
  public:
    enum E_state
    {
        unmanaged = 0,
        pending = 1,
        processing = 2,
        killing = 3,
        processed = 4,
        canceled = 5,
    };

    CAsyncQuery() = default;
    CAsyncQuery(const CAsyncQuery&) = delete;
    CAsyncQuery& operator=(const CAsyncQuery&) = delete;
    virtual ~CAsyncQuery();

    // The work, on the loader thread; sets canceled when it stopped because it was asked to.
    virtual bool F_load(bool& canceled) = 0;
    // Asks a running load to stop soon; runs on the cancelling thread while the load runs, so it
    // may only set a flag or signal an event that the load polls.
    virtual void P_requestCancel() {}
    // Breaks off a withdrawn load, with the same limits as P_requestCancel: it never closes a file
    // that the load may be reading.
    virtual void P_abort() {}
    // Notifications, on the GUI thread.
    virtual void P_onProcessed(bool success) { (void)success; }
    virtual void P_onCanceled() {}

    // The name shown in the queries view; a derived query returns its class name.
    virtual std::string F_getClassName() const { return "CAsyncQuery"; }
    // Adds what the view shows beyond the class and the state.
    virtual void P_describe(S_asyncQueryRow& row) const { (void)row; }

    int F_getState() const;
    // "unmanaged" ... "canceled"; "????" for any other value.
    static const char* F_getStateLabel(int state);

  private:
    friend class CAsyncQueryLoaderThread;
    void P_setState(int state);

    mutable std::mutex m_stateLock;
    int m_state = unmanaged;
    // The loader that holds the query (queued, loading or awaiting its notification), or none.
    std::atomic<CAsyncQueryLoaderThread*> m_loader{nullptr};
};

} // namespace Application
