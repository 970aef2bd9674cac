/*
 * Runs the loads of queued queries one at a time on a worker thread and reports their outcomes to
 * the GUI thread as posted messages. A query moves from m_queue to m_current and then to
 * m_awaiting, where its ticket waits for F_takeQuery. m_lock guards these three and the two flags,
 * and is released while a load runs. m_startLock covers only starting and joining the thread.
 */
#include "gui/framework/queries/async_query_loader_thread.h"

#include <algorithm>
#include <thread>

namespace Application
{

CAsyncQueryLoaderThread::CAsyncQueryLoaderThread(IAsyncQueryPoster& poster) : m_poster(poster) {}

CAsyncQueryLoaderThread::~CAsyncQueryLoaderThread()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        if (m_current)
            m_current->P_requestCancel();
    }
    {
        // Joined without m_lock, because Run needs that lock to record its last load before it can
        // return.
        std::lock_guard<std::mutex> start(m_startLock);
        P_stopAndJoin();
    }
    std::vector<CAsyncQuery*> withdrawn;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (CAsyncQuery* query : m_queue)
            query->m_loader = nullptr;
        m_queue.clear();
        for (auto& [ticket, query] : m_awaiting)
        {
            query->m_loader = nullptr;
            if (query->F_getState() == CAsyncQuery::killing)
                withdrawn.push_back(query);
        }
        m_awaiting.clear();
    }
    for (CAsyncQuery* query : withdrawn)
        delete query;
}

bool CAsyncQueryLoaderThread::F_holds(const CAsyncQuery* query) const
{
    // The caller holds m_lock. A query can be in two places at once: one that was processed and
    // added again before its message was handled is in both m_awaiting and m_queue.
    if (m_current == query || std::find(m_queue.begin(), m_queue.end(), query) != m_queue.end())
        return true;
    return std::any_of(m_awaiting.begin(), m_awaiting.end(),
                       [query](const auto& entry) { return entry.second == query; });
}

void CAsyncQueryLoaderThread::P_releaseIfUnheld(CAsyncQuery* query)
{
    // Call this after taking an entry out. If tickets 4 and 7 both name the query, redeeming 4
    // leaves m_loader set, so that its destructor can still reach P_forget for 7.
    if (!F_holds(query))
        query->m_loader = nullptr;
}

void CAsyncQueryLoaderThread::P_postLocked(unsigned message, int firstParameter, CAsyncQuery* query)
{
    std::uint64_t ticket = 0;
    if (query)
    {
        // The ticket is entered before the message goes out, and under the lock that F_takeQuery
        // needs, so the GUI thread cannot look it up too early. Numbers start at 1, which leaves 0
        // for a message without a query.
        ticket = m_nextTicket++;
        m_awaiting.emplace(ticket, query);
    }
    m_poster.P_post(message, firstParameter, ticket);
}

void CAsyncQueryLoaderThread::P_addQuery(CAsyncQuery* query)
{
    if (!query)
        return;
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_current != query && std::find(m_queue.begin(), m_queue.end(), query) == m_queue.end())
        {
            m_queue.push_back(query);
            query->P_setState(CAsyncQuery::pending);
            query->m_loader = this;
        }
        // A stop asked for earlier gives way to the new work: the loop goes on, or starts again.
        m_stop = false;
        if (!m_loopActive)
        {
            m_loopActive = true;
            start = true;
        }
    }
    if (!start)
        return;
    std::lock_guard<std::mutex> startLock(m_startLock);
    // The previous run has decided to end; it only has to return before a new one can start.
    while (F_isRunning())
        std::this_thread::yield();
    if (!CThread::F_start())
    {
        // The query stays queued; with the flag taken back, the next P_addQuery tries to start the
        // thread again.
        std::lock_guard<std::mutex> lock(m_lock);
        m_loopActive = false;
    }
}

bool CAsyncQueryLoaderThread::F_cancelQuery(CAsyncQuery* query)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto queued = std::find(m_queue.begin(), m_queue.end(), query);
    if (queued != m_queue.end())
    {
        m_queue.erase(queued);
        query->P_setState(CAsyncQuery::canceled);
        P_postLocked(MSG_CANCELED, 0, query);
        return true;
    }
    // An idle loader has a null m_current, which a null query must not match. A loading query only
    // gets the request here; Run sends the message, and a load that finishes without setting
    // canceled is still reported as processed.
    if (query && m_current == query)
    {
        query->P_requestCancel();
        return true;
    }
    return false;
}

bool CAsyncQueryLoaderThread::F_removeQuery(CAsyncQuery* query)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (query && m_current == query)
        {
            query->P_setState(CAsyncQuery::killing);
            query->P_abort();
            return true;
        }
        const auto queued = std::find(m_queue.begin(), m_queue.end(), query);
        if (queued == m_queue.end())
            return false;
        m_queue.erase(queued);
        P_releaseIfUnheld(query);
        // Ticket 0, since the query is deleted right here and the message only tells the
        // listeners.
        P_postLocked(MSG_DELETED, 0, nullptr);
    }
    // Outside the lock: the destructor of a query that is still awaited takes it.
    delete query;
    return true;
}

void CAsyncQueryLoaderThread::P_getQueries(std::vector<CAsyncQuery*>& queries) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    queries.assign(m_queue.begin(), m_queue.end());
    if (m_current)
        queries.push_back(m_current);
}

void CAsyncQueryLoaderThread::P_getQueryRows(std::vector<S_asyncQueryRow>& rows) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    rows.clear();
    auto add = [&rows](const CAsyncQuery* query)
    {
        S_asyncQueryRow row;
        row.className = query->F_getClassName();
        row.state = query->F_getState();
        // Runs under m_lock, which is not recursive, so an override of P_describe must not call
        // back into this loader.
        query->P_describe(row);
        rows.push_back(std::move(row));
    };
    for (const CAsyncQuery* query : m_queue)
        add(query);
    if (m_current)
        add(m_current);
}

bool CAsyncQueryLoaderThread::F_stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_loopActive)
        {
            m_stop = true;
            if (m_current)
                m_current->P_requestCancel();
        }
    }
    // m_lock is released first: P_addQuery takes it while holding m_startLock, and the opposite
    // order here could deadlock.
    std::lock_guard<std::mutex> startLock(m_startLock);
    return CThread::F_stop();
}

int CAsyncQueryLoaderThread::Run()
{
    for (;;)
    {
        CAsyncQuery* query = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // A stop wins over a filled queue: the remaining queries stay pending until the next
            // P_addQuery starts the loop again.
            if (m_stop || m_queue.empty())
            {
                m_loopActive = false;
                return 0;
            }
            query = m_queue.front();
            m_queue.pop_front();
            m_current = query;
            query->P_setState(CAsyncQuery::processing);
        }
        bool canceled = false;
        bool success = false;
        try
        {
            success = query->F_load(canceled);
        }
        catch (...)
        {
            // A load that throws has failed; the loop must go on to keep the queue alive.
            success = false;
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_current = nullptr;
        // Withdrawal outranks cancellation, and cancellation outranks the result: a load that sets
        // canceled and then throws is reported as canceled, not as failed.
        if (query->F_getState() == CAsyncQuery::killing)
        {
            P_postLocked(MSG_DELETED, 0, query);
        }
        else if (canceled)
        {
            query->P_setState(CAsyncQuery::canceled);
            P_postLocked(MSG_CANCELED, 0, query);
        }
        else
        {
            query->P_setState(CAsyncQuery::processed);
            P_postLocked(MSG_PROCESSED, success ? 1 : 0, query);
        }
    }
}

CAsyncQuery* CAsyncQueryLoaderThread::F_takeQuery(std::uint64_t ticket)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_awaiting.find(ticket);
    if (found == m_awaiting.end())
        return nullptr;
    CAsyncQuery* query = found->second;
    m_awaiting.erase(found);
    P_releaseIfUnheld(query);
    return query;
}

void CAsyncQueryLoaderThread::P_forget(CAsyncQuery* query)
{
    // Drops every ticket of the query, so messages under way find nothing. m_current is not
    // touched: a query that is loading has to go through F_removeQuery instead of being deleted.
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), query), m_queue.end());
    for (auto entry = m_awaiting.begin(); entry != m_awaiting.end();)
        entry = entry->second == query ? m_awaiting.erase(entry) : std::next(entry);
}

} // namespace Application
