/*
 * Drives the loader, the manager and the list view with a real QApplication and worker thread.
 * CTestQuery loads can be held at a gate, so that a test adds, cancels or withdraws queries while
 * the loader is known to be busy; the callbacks write to the fixture's SLog. Notifications are
 * queued Qt events, so a test decides when they arrive by processing events, mostly through
 * F_pumpUntil.
 */
#include "gui/framework/queries/async_query_manager.h"
#include "gui/framework/queries/update_hints.h"
#include "gui/framework/queries/view_async_queries.h"
#include "platform/event.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Application::CAsyncQuery;
using Application::CAsyncQueryLoaderThread;
using Application::CAsyncQueryManager;
using namespace std::chrono_literals;

// What the queries of one test saw, on which thread.
struct SLog
{
    std::mutex lock;
    std::vector<std::string> events;
    std::atomic<int> loads{0};
    std::atomic<int> deletions{0};
    std::atomic<bool> offGuiThread{false};
    std::thread::id guiThread = std::this_thread::get_id();

    void P_add(const std::string& text)
    {
        if (std::this_thread::get_id() != guiThread)
            offGuiThread = true;
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(text);
    }
    std::vector<std::string> F_events()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }
};

// A query whose load can be held at its start (gate) and that records everything.
class CTestQuery : public CAsyncQuery
{
  public:
    CTestQuery(SLog& log, std::string name, bool succeeds = true, bool setsCanceled = false)
        : m_log(log), m_name(std::move(name)), m_succeeds(succeeds), m_setsCanceled(setsCanceled)
    {
    }
    ~CTestQuery() override { ++m_log.deletions; }

    bool F_load(bool& canceled) override
    {
        ++m_log.loads;
        // Signalled before the gate, so that P_waitStarted returns with the load under way and, if
        // held, still unfinished.
        m_started.P_set();
        // A held load wakes every millisecond to look at the flags. Without that, a test that
        // cancels, withdraws or stops a held query would wait for a release that never comes.
        if (m_held)
            while (!m_gate.F_wait(1ms))
                if (m_cancelAsked || m_abortAsked)
                    break;
        // An abort alone leaves canceled false: for a withdrawn query the loader goes by the
        // killing state, not by this value.
        canceled = m_setsCanceled || m_cancelAsked;
        return m_succeeds;
    }
    void P_requestCancel() override { m_cancelAsked = true; }
    void P_abort() override { m_abortAsked = true; }
    void P_onProcessed(bool success) override { m_log.P_add(m_name + (success ? " processed" : " failed")); }
    void P_onCanceled() override { m_log.P_add(m_name + " canceled"); }
    std::string F_getClassName() const override { return "CTestQuery"; }

    // Call before P_addQuery: m_held is a plain bool that the loader thread reads in F_load.
    void P_hold() { m_held = true; }
    void P_release() { m_gate.P_set(); }
    void P_waitStarted() { m_started.P_wait(); }

  private:
    SLog& m_log;
    std::string m_name;
    bool m_succeeds;
    bool m_setsCanceled;
    bool m_held = false;
    Platform::CEvent m_gate;
    Platform::CEvent m_started;
    // Never reset: a query once asked to cancel reports canceled on every later load too.
    std::atomic<bool> m_cancelAsked{false};
    std::atomic<bool> m_abortAsked{false};
};

class AsyncQueries : public ::testing::Test
{
  protected:
    // Processes the GUI thread's events until the condition holds (or a generous bound passes).
    template <class F> bool F_pumpUntil(F condition)
    {
        // A lost notification makes the test fail after ten seconds instead of hanging.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    static void P_countListener(void* context) { ++*static_cast<int*>(context); }

    // QApplication keeps references to these for its whole life, so they are declared before it
    // and destroyed after it.
    int m_argc = 1;
    char m_name[16] = "queries_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    SLog m_log;
};

TEST_F(AsyncQueries, QueriesRunInOrderAndNotifyOnTheGuiThread)
{
    CAsyncQueryManager manager;
    int listened = 0;
    manager.m_listeners.emplace_back(&AsyncQueries::P_countListener, &listened);
    CAsyncQueryLoaderThread& loader = manager.F_getLoaderThread();

    // One query for each outcome. The third returns true but also sets canceled, and canceled
    // wins.
    CTestQuery first(m_log, "a"), failing(m_log, "b", false), selfCanceled(m_log, "c", true, true);
    first.P_hold();
    loader.P_addQuery(&first);
    first.P_waitStarted();
    // Added twice while queued: one entry, one load.
    loader.P_addQuery(&failing);
    loader.P_addQuery(&failing);
    loader.P_addQuery(&first); // running: untouched
    loader.P_addQuery(&selfCanceled);
    std::vector<CAsyncQuery*> held;
    loader.P_getQueries(held);
    // The loading query comes last although it was added first.
    EXPECT_EQ(held, (std::vector<CAsyncQuery*>{&failing, &selfCanceled, &first}));
    EXPECT_EQ(first.F_getState(), CAsyncQuery::processing);
    EXPECT_EQ(failing.F_getState(), CAsyncQuery::pending);
    first.P_release();

    ASSERT_TRUE(F_pumpUntil([&] { return m_log.F_events().size() == 3; }));
    EXPECT_EQ(m_log.F_events(), (std::vector<std::string>{"a processed", "b failed", "c canceled"}));
    EXPECT_EQ(m_log.loads, 3);
    EXPECT_FALSE(m_log.offGuiThread);
    // The listener runs in the same P_onMessage call as the callback, so the count is complete by
    // the time F_pumpUntil returns.
    EXPECT_EQ(listened, 3);
    EXPECT_EQ(selfCanceled.F_getState(), CAsyncQuery::canceled);
    EXPECT_EQ(failing.F_getState(), CAsyncQuery::processed);

    // The thread ends once the queue is empty, and the next query starts it again.
    ASSERT_TRUE(F_pumpUntil([&] { return !loader.F_isRunning(); }));
    loader.P_addQuery(&first);
    ASSERT_TRUE(F_pumpUntil([&] { return m_log.F_events().size() == 4; }));
    EXPECT_EQ(m_log.F_events().back(), "a processed");
}

TEST_F(AsyncQueries, CancelAndRemove)
{
    CAsyncQueryManager manager;
    int listened = 0;
    manager.m_listeners.emplace_back(&AsyncQueries::P_countListener, &listened);
    CAsyncQueryLoaderThread& loader = manager.F_getLoaderThread();

    // The queries to be withdrawn are on the heap because withdrawing deletes them; queued and
    // canceledRunning are only canceled and may live on the stack.
    auto* running = new CTestQuery(m_log, "running");
    running->P_hold();
    CTestQuery queued(m_log, "queued"), canceledRunning(m_log, "canceledRunning");
    auto* withdrawn = new CTestQuery(m_log, "withdrawn");
    loader.P_addQuery(running);
    running->P_waitStarted();
    loader.P_addQuery(&queued);
    loader.P_addQuery(withdrawn);

    // A queued query is canceled at once, without a load; a queued withdrawn one is deleted.
    EXPECT_TRUE(loader.F_cancelQuery(&queued));
    EXPECT_EQ(queued.F_getState(), CAsyncQuery::canceled);
    EXPECT_TRUE(loader.F_removeQuery(withdrawn));
    EXPECT_EQ(m_log.deletions, 1);
    // The running one is aborted: the loader keeps it until its load returns; nothing reaches its
    // creator, and the GUI thread deletes it.
    EXPECT_TRUE(loader.F_removeQuery(running));
    EXPECT_EQ(running->F_getState(), CAsyncQuery::killing);
    // Three messages: canceled for queued, deleted with ticket 0 for withdrawn, deleted with a
    // real ticket for running. Only the first leaves an event in the log.
    ASSERT_TRUE(F_pumpUntil([&] { return m_log.deletions == 2 && listened == 3; }));
    EXPECT_EQ(m_log.F_events(), std::vector<std::string>{"queued canceled"});
    EXPECT_EQ(m_log.loads, 1);

    // Cancelling the running query: its load stops and it ends canceled.
    canceledRunning.P_hold();
    loader.P_addQuery(&canceledRunning);
    canceledRunning.P_waitStarted();
    EXPECT_TRUE(loader.F_cancelQuery(&canceledRunning));
    ASSERT_TRUE(F_pumpUntil([&] { return m_log.F_events().size() == 2; }));
    EXPECT_EQ(m_log.F_events().back(), "canceledRunning canceled");

    // A query that the loader does not hold.
    CTestQuery stranger(m_log, "stranger");
    EXPECT_FALSE(loader.F_cancelQuery(&stranger));
    EXPECT_FALSE(loader.F_removeQuery(&stranger));
    EXPECT_EQ(stranger.F_getState(), CAsyncQuery::unmanaged);
}

TEST_F(AsyncQueries, AQueryDeletedBeforeItsNotificationIsNotTouched)
{
    CAsyncQueryManager manager;
    int listened = 0;
    manager.m_listeners.emplace_back(&AsyncQueries::P_countListener, &listened);
    auto* query = new CTestQuery(m_log, "early");
    manager.F_getLoaderThread().P_addQuery(query);
    // Once processed, the loader no longer holds it: withdrawing fails and its creator deletes it
    // while its message is still on its way.
    while (query->F_getState() != CAsyncQuery::processed)
        std::this_thread::sleep_for(1ms);
    // The state changes before Run lets go of m_lock, so this call waits until the ticket is
    // entered; the delete below then makes P_forget drop it.
    EXPECT_FALSE(manager.F_getLoaderThread().F_removeQuery(query));
    delete query;
    ASSERT_TRUE(F_pumpUntil([&] { return listened == 1; }));
    EXPECT_TRUE(m_log.F_events().empty());
}

TEST_F(AsyncQueries, TheManagerWaitsForARunningLoad)
{
    auto* query = new CTestQuery(m_log, "long");
    query->P_hold();
    {
        CAsyncQueryManager manager;
        manager.F_getLoaderThread().P_addQuery(query);
        query->P_waitStarted();
        EXPECT_TRUE(manager.F_getLoaderThread().F_removeQuery(query));
        // The destruction asks the load to stop, joins the thread and deletes the withdrawn query.
    }
    // Nothing pumps events here, so message 1026 is never handled; the deletion comes from the
    // loader's destructor, which finds the query in m_awaiting in state killing.
    EXPECT_EQ(m_log.deletions, 1);
}

TEST_F(AsyncQueries, StopLeavesTheQueueForTheNextStart)
{
    CAsyncQueryManager manager;
    CAsyncQueryLoaderThread& loader = manager.F_getLoaderThread();
    CTestQuery running(m_log, "running"), waiting(m_log, "waiting");
    running.P_hold();
    loader.P_addQuery(&running);
    running.P_waitStarted();
    loader.P_addQuery(&waiting);
    // F_stop does not wait, so it is called on each pass until the thread has ended. The first
    // call asks the held load to cancel, which produces the single event.
    ASSERT_TRUE(F_pumpUntil([&] { return loader.F_stop() && m_log.F_events().size() == 1; }));
    EXPECT_EQ(waiting.F_getState(), CAsyncQuery::pending);
    EXPECT_EQ(m_log.F_events(), std::vector<std::string>{"running canceled"});
    // The query is still queued, so no second entry is made; the call clears m_stop and starts the
    // loop again.
    loader.P_addQuery(&waiting);
    ASSERT_TRUE(F_pumpUntil([&] { return m_log.F_events().size() == 2; }));
    EXPECT_EQ(m_log.F_events().back(), "waiting processed");
}

// Two threads add and cancel many queries while the loader completes them: each is notified
// exactly once, on the GUI thread, and none is left pending.
TEST_F(AsyncQueries, TwoThreadsAddAndCancel)
{
    CAsyncQueryManager manager;
    CAsyncQueryLoaderThread& loader = manager.F_getLoaderThread();
    constexpr int c_perThread = 400;
    std::vector<std::unique_ptr<CTestQuery>> queries;
    for (int i = 0; i < 2 * c_perThread; ++i)
        queries.push_back(std::make_unique<CTestQuery>(m_log, std::to_string(i)));

    auto work = [&](int offset)
    {
        // Offsets 0 and 1 split the 800 queries into even and odd indices, so no query is added or
        // canceled by two threads.
        for (int i = offset; i < 2 * c_perThread; i += 2)
        {
            loader.P_addQuery(queries[i].get());
            // The query may by now be queued, loading or finished. Each case gives one message:
            // posted by this call, sent by Run after the request, or already sent before the call,
            // which then returns false.
            if (i % 3 == 0)
                loader.F_cancelQuery(queries[i].get());
            // Multiples of 50 are even, so only the thread with offset 0 pauses, 16 times from 0
            // to 750, which gives the loader time to catch up with the queue.
            if (i % 50 == 0)
                std::this_thread::sleep_for(1ms);
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();

    ASSERT_TRUE(F_pumpUntil([&] { return m_log.F_events().size() == queries.size(); }));
    // One more pass, so that a surplus notification still queued would show up in the counts
    // below.
    QCoreApplication::processEvents();
    const std::vector<std::string> events = m_log.F_events();
    EXPECT_EQ(events.size(), queries.size());
    std::vector<int> seen(queries.size(), 0);
    // Each event begins with the index of its query: std::stoul reads "17 processed" as 17 and
    // stops at the space.
    for (const std::string& event : events)
        ++seen[std::stoul(event)];
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 1) << i;
    EXPECT_FALSE(m_log.offGuiThread);
}

TEST_F(AsyncQueries, ViewListsQueuedThenLoading)
{
    using Application_Base_View_AsyncQueries::CViewAsyncQueries;
    CAsyncQueryManager manager;
    CViewAsyncQueries view;
    view.OnInitialUpdate();
    EXPECT_EQ(view.topLevelItemCount(), 0);
    view.P_setManager(&manager);
    view.OnUpdate(Application_Base::E_hintRebuild);
    EXPECT_EQ(view.topLevelItemCount(), 0);

    CTestQuery running(m_log, "r"), a(m_log, "a"), b(m_log, "b"), c(m_log, "c");
    running.P_hold();
    manager.F_getLoaderThread().P_addQuery(&running);
    running.P_waitStarted();
    for (CTestQuery* query : {&a, &b, &c})
        manager.F_getLoaderThread().P_addQuery(query);
    view.OnUpdate(Application_Base::E_hintDataFilePath); // not a hint of this view
    EXPECT_EQ(view.topLevelItemCount(), 0);
    view.OnUpdate(Application_Base::E_hintQueryManager);
    ASSERT_EQ(view.topLevelItemCount(), 4);
    // Rows follow the order of P_getQueries: three queued, then the held one as row 3.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(view.topLevelItem(row)->text(1).toStdString(), "pending");
    EXPECT_EQ(view.topLevelItem(3)->text(0).toStdString(), "CTestQuery");
    EXPECT_EQ(view.topLevelItem(3)->text(1).toStdString(), "processing");
    EXPECT_TRUE(view.topLevelItem(3)->text(2).isEmpty());
    running.P_release();
    // All four loads have to finish before the queries, which live on the stack, are destroyed.
    ASSERT_TRUE(F_pumpUntil([&] { return m_log.F_events().size() == 4; }));
}

TEST(AsyncQueryLabels, StateLabels)
{
    EXPECT_STREQ(CAsyncQuery::F_getStateLabel(0), "unmanaged");
    EXPECT_STREQ(CAsyncQuery::F_getStateLabel(3), "killing");
    EXPECT_STREQ(CAsyncQuery::F_getStateLabel(5), "canceled");
    // 6 and -1 lie just outside the labelled range, one at either end.
    EXPECT_STREQ(CAsyncQuery::F_getStateLabel(6), "????");
    EXPECT_STREQ(CAsyncQuery::F_getStateLabel(-1), "????");
}

} // namespace
