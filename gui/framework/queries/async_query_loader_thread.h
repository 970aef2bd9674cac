#pragma once

#include "foundation/thread.h"
#include "gui/framework/queries/async_query.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace Application
{

// Where the loader hands its messages: to the GUI thread, without waiting for it.
class IAsyncQueryPoster
{
  public:
    virtual ~IAsyncQueryPoster() = default;
    // message: 1024 processed (first parameter 1 on success), 1025 canceled, 1026 a withdrawn query
    // ended. ticket names the query (0 for none); the GUI thread redeems it with F_takeQuery.
    virtual void P_post(unsigned message, int firstParameter, std::uint64_t ticket) = 0;
};

// The queue of one manager and the thread that runs its loads one after the other, first in first
// out. Every operation may be called from any thread; the notifications are posted.
//
// Messages carry tickets, not query pointers: a query that its creator deleted before its message
// arrived is forgotten (CAsyncQuery's destructor), and the message then finds nothing. A withdrawn
// query is deleted by the GUI thread when its message 1026 arrives, never by the loader, so that a
// query pointer taken on the GUI thread stays valid until the GUI thread handles the next message.
class CAsyncQueryLoaderThread : public Tools::CThread
{
  public:
    static constexpr unsigned MSG_PROCESSED = 1024;
    static constexpr unsigned MSG_CANCELED = 1025;
    static constexpr unsigned MSG_DELETED = 1026;

    explicit CAsyncQueryLoaderThread(IAsyncQueryPoster& poster);
    // Stops and joins the thread. Queries still queued go back to their creators (their state
    // stays "pending"); withdrawn queries not yet deleted are deleted here.
    ~CAsyncQueryLoaderThread() override;

    // Queues the query unless it is queued or loading already, and starts the thread when it does
    // not run. The start is decided under the same lock as the loop's end, so no query is left
    // waiting for a thread that has just decided to end.
    void P_addQuery(CAsyncQuery* query);
    // True when the loader held the query: a queued one is canceled at once (1025), the loading one
    // is asked to stop.
    bool F_cancelQuery(CAsyncQuery* query);
    // True when the loader held the query: a queued one is deleted at once (1026), the loading one
    // is aborted and deleted after its load returned.
    bool F_removeQuery(CAsyncQuery* query);
    // The queued queries in queue order, then the loading one. The pointers may be used on the GUI
    // thread until it handles the next message of the loader.
    void P_getQueries(std::vector<CAsyncQuery*>& queries) const;
    // The same as rows, built under the loader's lock.
    void P_getQueryRows(std::vector<S_asyncQueryRow>& rows) const;

    // Asks the thread to end after the loading query (which is asked to stop); the queued queries
    // stay queued. Does not wait; true when the thread does not run.
    bool F_stop() override;
    int Run() override;

    // For the GUI thread, on a message: the query the ticket names, which the loader then no longer
    // holds, or none when its creator deleted it meanwhile. For 1026 the caller deletes it.
    CAsyncQuery* F_takeQuery(std::uint64_t ticket);
    // Called by a query's destructor.
    void P_forget(CAsyncQuery* query);

  private:
    bool F_holds(const CAsyncQuery* query) const;
    void P_releaseIfUnheld(CAsyncQuery* query);
    void P_postLocked(unsigned message, int firstParameter, CAsyncQuery* query);

    IAsyncQueryPoster& m_poster;
    mutable std::mutex m_lock;
    std::deque<CAsyncQuery*> m_queue;
    CAsyncQuery* m_current = nullptr;
    bool m_stop = false;
    // True from the decision to start the loop until the loop's decision to end, both under m_lock.
    bool m_loopActive = false;
    std::map<std::uint64_t, CAsyncQuery*> m_awaiting;
    std::uint64_t m_nextTicket = 1;
    // Serialises starting and joining the thread object between the threads that add queries.
    std::mutex m_startLock;
};

} // namespace Application
