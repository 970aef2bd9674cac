// Runs under ThreadSanitizer: two threads add and cancel queries while the loader completes them,
// and a third ("GUI") thread redeems every message.
#include "gui/framework/queries/async_query_loader_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Application::CAsyncQuery;
using Application::CAsyncQueryLoaderThread;

// Stands in for the GUI thread's message queue.
class CQueuePoster : public Application::IAsyncQueryPoster
{
  public:
    // Carries a ticket instead of a pointer; the receiver exchanges it for the query through
    // F_takeQuery.
    struct SMessage
    {
        unsigned message;
        int first;
        std::uint64_t ticket;
    };
    void P_post(unsigned message, int first, std::uint64_t ticket) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.push_back({message, first, ticket});
        m_wake.notify_one();
    }
    // Waits for the oldest message and answers false on timeout, leaving the argument as it was.
    // The predicate covers messages posted before the wait began as well as spurious wake-ups.
    bool F_take(SMessage& message, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_wake.wait_for(lock, timeout, [this] { return !m_messages.empty(); }))
            return false;
        message = m_messages.front();
        m_messages.pop_front();
        return true;
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<SMessage> m_messages;
};

class CCountingQuery : public CAsyncQuery
{
  public:
    // Stops summing once a cancel arrives and reports it through the argument; the answer is true
    // in either case.
    bool F_load(bool& canceled) override
    {
        ++m_loads;
        for (int i = 0; i < 50 && !m_cancel; ++i)
            m_sum += i;
        canceled = m_cancel;
        return true;
    }
    void P_requestCancel() override { m_cancel = true; }
    void P_abort() override { m_cancel = true; }

    // Atomic because cancel requests come from other threads while a load runs.
    std::atomic<int> m_loads{0};
    std::atomic<bool> m_cancel{false};
    int m_sum = 0;      // touched by the load only
    int m_notified = 0; // touched by the "GUI" thread only
};

TEST(AsyncQueryLoaderThreads, ManyQueriesFromTwoThreads)
{
    CQueuePoster poster;
    constexpr int c_count = 2000;
    std::vector<std::unique_ptr<CCountingQuery>> queries;
    for (int i = 0; i < c_count; ++i)
        queries.push_back(std::make_unique<CCountingQuery>());
    std::atomic<int> removed{0};
    {
        // Declared after the poster and the queries and closed in by this block, so the loader is
        // destroyed while both still exist.
        CAsyncQueryLoaderThread loader(poster);
        auto work = [&](int offset)
        {
            // Offsets 0 and 1 split the even and odd indexes, so each slot is handled by one
            // worker thread only.
            for (int i = offset; i < c_count; i += 2)
            {
                loader.P_addQuery(queries[i].get());
                if (i % 3 == 0)
                    loader.F_cancelQuery(queries[i].get());
                else if (i % 7 == 0)
                {
                    // Withdrawn: deleted by the loader's side from then on.
                    if (loader.F_removeQuery(queries[i].get()))
                    {
                        // The slot gives up ownership because the receiver of MSG_DELETED deletes
                        // the object. When F_removeQuery answers false, the slot keeps it and the
                        // ordinary notification is awaited: 14 is tried for removal, 21 is
                        // cancelled instead.
                        queries[i].release();
                        ++removed;
                    }
                }
            }
        };
        std::thread a(work, 0), b(work, 1);

        int notified = 0, deleted = 0;
        CQueuePoster::SMessage message{};
        // Each query must end in one message, either a notification or a deletion, so the two
        // counts together reach c_count.
        while (notified + deleted < c_count)
        {
            ASSERT_TRUE(poster.F_take(message, std::chrono::seconds(20))) << notified << " " << deleted;
            CAsyncQuery* query = loader.F_takeQuery(message.ticket);
            if (message.message == CAsyncQueryLoaderThread::MSG_DELETED)
            {
                delete query;
                ++deleted;
                continue;
            }
            ASSERT_NE(query, nullptr);
            ++static_cast<CCountingQuery*>(query)->m_notified;
            ++notified;
        }
        a.join();
        b.join();
        // Compared after both joins, when no thread can raise the counter any more.
        EXPECT_EQ(deleted, removed.load());
    }
    for (const auto& query : queries)
    {
        if (query)
        {
            // Cancelled queries count here too: cancelling must neither swallow nor double the
            // notification. Withdrawn ones left an empty slot.
            EXPECT_EQ(query->m_notified, 1);
        }
    }
}

} // namespace
