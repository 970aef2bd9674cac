// The run's GNSS steps: the adapter library loaded at run time, the engine driven by the GNSS worker.
#include "engine/gnss/gnss_engine_library.h"
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/scripted_gnss_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Application_PelkorIns;
using Application_PelkorIns_Gnss::CGnssEngineLibrary;
using Engine_Test::CRecordingNotifier;
using Engine_Test::CScriptedEngine;

namespace
{

TEST(GnssEngineLibrary, LoadsTheAdapterBesideTheProgramAndRefusesOtherFiles)
{
    const std::filesystem::path adapter = SKYLANE_LIBRARY;
    // The build tree's layout: the program in engine/, the adapter in skylane/.
    const auto candidates =
        CGnssEngineLibrary::F_candidatePaths((adapter.parent_path().parent_path() / "engine").string());
    // The candidates are compared as strings, so the expected path is normalised first; the same
    // file written with a ".." in its path would not be found.
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), adapter.lexically_normal().string()),
              candidates.end());
    // The last resort is the bare file name, which leaves the search to the system's own library
    // path.
    EXPECT_EQ(candidates.back(), CGnssEngineLibrary::s_fileName);

    CGnssEngineLibrary library;
    // A candidate that does not exist is passed over and the next one is tried; F_getLoadedPath
    // then tells which one was taken.
    ASSERT_TRUE(library.F_load({"/nonexistent/libskylane.so", adapter.string()})) << library.F_getLoadError();
    EXPECT_EQ(library.F_getLoadedPath(), adapter.string());
    auto engine = library.F_newEngine();
    ASSERT_NE(engine, nullptr);
    unsigned major = 0, minor = 0, build = 0;
    (void)engine->F_getVersion(major, minor, build);
    // The engine's code, its destructor included, lives in the loaded library. It has to be
    // destroyed before P_unload, or the destructor would run in unmapped code.
    engine.reset();
    library.P_unload();
    EXPECT_FALSE(library.F_isLoaded());
    EXPECT_EQ(library.F_newEngine(), nullptr);

    // A library without the entry point, a file that is no library, and nothing at all.
    const struct
    {
        std::string path;
        std::string error;
    } refused[] = {
        {BUSINESS_GNSS_ENGINE_LIBRARY, "no entry point GNSS_NewEngine"},
        {std::string(TEST_DATA_DIR) + "/.", ""},
        {"/nonexistent/libskylane.so", "libskylane.so not found (looked for at /nonexistent/libskylane.so)"},
    };
    for (const auto& item : refused)
    {
        // A new object for each path, so no error text is carried over from the one before.
        CGnssEngineLibrary other;
        EXPECT_FALSE(other.F_load({item.path})) << item.path;
        EXPECT_NE(other.F_getLoadError().find(item.error), std::string::npos) << other.F_getLoadError();
    }
}

// A worker whose GNSS engine is a scripted one (or none), its GNSS steps called one by one.
class CGnssStepsWorker : public CPelkorInsWorkerThread
{
  public:
    using CPelkorInsWorkerThread::CPelkorInsWorkerThread;
    using CPelkorInsWorkerThread::F_checkGnssEngineVersion;
    using CPelkorInsWorkerThread::F_getGnssEngineMissing;
    using CPelkorInsWorkerThread::F_gnssEngineIsAvailable;
    using CPelkorInsWorkerThread::F_prepareSigilCollector;
    using CPelkorInsWorkerThread::F_startGnssWorker;
    using CPelkorInsWorkerThread::P_abandonGnssMerge;
    using CPelkorInsWorkerThread::P_stopGnssEngine;
    // The thread is joined here and not left to the base class: once this destructor has ended, a
    // virtual call from the thread would no longer reach the F_newGnssEngine below.
    ~CGnssStepsWorker() override { P_stopAndJoin(); }

    // Not owned: the engine belongs to the base class. It stays null until the first
    // F_gnssEngineIsAvailable has asked for an engine.
    CScriptedEngine* m_engine = nullptr;
    // Read when the engine is created, so a test sets it before its first call of a step.
    bool m_noEngine = false;

  protected:
    std::unique_ptr<Business_Processing_Gnss::IGnssEngine> F_newGnssEngine() override
    {
        if (m_noEngine)
            return nullptr;
        auto engine = std::make_unique<CScriptedEngine>();
        // The raw pointer is taken before the return hands the ownership over.
        m_engine = engine.get();
        return engine;
    }
};

TEST(GnssRunSteps, StartVersionAndStopGoThroughTheWorker)
{
    CRecordingNotifier notifier;
    CGnssStepsWorker worker(notifier, nullptr);
    ASSERT_TRUE(worker.F_gnssEngineIsAvailable());
    ASSERT_NE(worker.m_engine, nullptr);
    ASSERT_NE(worker.F_getGnssWorker(), nullptr);
    // A second question keeps the same engine.
    CScriptedEngine* first = worker.m_engine;
    ASSERT_TRUE(worker.F_gnssEngineIsAvailable());
    EXPECT_EQ(worker.F_getGnssEngine(), first);

    EXPECT_TRUE(worker.F_checkGnssEngineVersion());
    EXPECT_TRUE(worker.F_startGnssWorker(0, false));
    EXPECT_TRUE(worker.F_getGnssWorker()->F_isEngineStarted());
    EXPECT_TRUE(worker.F_prepareSigilCollector(1.0, 10.0));
    EXPECT_EQ(worker.F_getSigilCollector().F_getCapacity(), 10U);
    // No merge is under way, so this has to return without waiting and without a message.
    worker.P_abandonGnssMerge();
    worker.P_stopGnssEngine();
    EXPECT_FALSE(worker.F_getGnssWorker()->F_isEngineStarted());
    // Stopping deinitialises the engine but does not destroy it, so its counters can still be
    // read.
    EXPECT_EQ(first->m_deInitCalls, 1);

    // The number in front is the level of the notification: 0 here, 2 for the failed version check
    // in the next test. The whole list is compared, so the collector and the abandoned merge must
    // add no line.
    const std::vector<std::string> expected = {
        "0 processing using GNSS engine version 2.4.3",
        "0 starting GNSS engine...",
        "0 GNSS Close Coupling is disabled. Loose coupling used.",
        "0 GNSS engine started.",
        "0 stopping GNSS engine...",
        "0 GNSS engine stopped.",
    };
    EXPECT_EQ(notifier.F_messages(), expected);
}

TEST(GnssRunSteps, AnEngineWithoutVersionEndsTheRunWithItsText)
{
    CRecordingNotifier notifier;
    CGnssStepsWorker worker(notifier, nullptr);
    ASSERT_TRUE(worker.F_gnssEngineIsAvailable());
    // Only possible after F_gnssEngineIsAvailable, which creates the engine that m_engine points
    // to.
    worker.m_engine->m_versionKnown = false;
    EXPECT_FALSE(worker.F_checkGnssEngineVersion());
    EXPECT_EQ(notifier.F_messages(),
              std::vector<std::string>{"2 the GNSS engine's version is unknown: kit said no"});
}

// An engine that cannot run says why, and the run names what it lacks and where it looked for it.
TEST(GnssRunSteps, AnEngineThatCannotRunSaysWhy)
{
    CRecordingNotifier notifier;
    CGnssStepsWorker worker(notifier, nullptr);
    ASSERT_TRUE(worker.F_gnssEngineIsAvailable());
    EXPECT_EQ(worker.F_getGnssEngineMissing(), "");
    // The engine is kept but its availability is asked anew each time, so the answer can change
    // from true to false.
    worker.m_engine->m_available = false;
    EXPECT_FALSE(worker.F_gnssEngineIsAvailable());
    EXPECT_EQ(worker.F_getGnssEngineMissing(), "kit said no");
    // Without an adapter library, the places it was looked for.
    CGnssEngineLibrary library;
    EXPECT_FALSE(library.F_load(
        {"/nonexistent/bin/libskylane.so", "/nonexistent/lib/libskylane.so", "libskylane-not-installed.so"}));
    // A candidate without a directory is not listed by its name but as the system's library path.
    EXPECT_NE(library.F_getLoadError().find("(looked for at /nonexistent/bin/libskylane.so, "
                                            "/nonexistent/lib/libskylane.so, the system's library path)"),
              std::string::npos)
        << library.F_getLoadError();
}

TEST(GnssRunSteps, WithoutAnEngineEveryStepFailsQuietly)
{
    CRecordingNotifier notifier;
    CGnssStepsWorker worker(notifier, nullptr);
    // F_newGnssEngine now answers null, so no GNSS worker is ever made. The steps with a result
    // answer false, and the two without one must do nothing.
    worker.m_noEngine = true;
    EXPECT_FALSE(worker.F_gnssEngineIsAvailable());
    EXPECT_FALSE(worker.F_checkGnssEngineVersion());
    EXPECT_FALSE(worker.F_startGnssWorker(4, true));
    worker.P_abandonGnssMerge();
    worker.P_stopGnssEngine();
    EXPECT_EQ(worker.F_getGnssWorker(), nullptr);
}

} // namespace
