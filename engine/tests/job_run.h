#pragma once

// A whole run of the engine in process, as the program runs a job: through its manager, with the
// worker the test makes.

#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/shell/pelkor_ins_manager.h"
#include "engine/tests/engine_test_support.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace Engine_Test
{

// A worker that reads the engine's settings from the file the test names, where the program reads
// those beside it.
class CSettingsWorker : public Application_PelkorIns::CPelkorInsWorkerThread
{
  public:
    CSettingsWorker(TNotification& notifier, Application_PelkorIns::CPelkorInsManager* manager,
                    std::string settings)
        : CPelkorInsWorkerThread(notifier, manager), m_settings(std::move(settings))
    {
    }
    ~CSettingsWorker() override { P_stopAndJoin(); }

  protected:
    std::string F_getSettingsPath() const override { return m_settings; }

  private:
    std::string m_settings;
};

// Runs the job and waits for the end of the run (five minutes at most); answers the run's result.
inline Application_PelkorIns::E_runResult
F_runJob(CRecordingNotifier& notifier, const Application_PelkorIns::CPelkorInsManager::TWorkerFactory& make,
         const std::string& job)
{
    Application_PelkorIns::CPelkorInsManager manager(notifier, make);
    manager.P_setRunInputs(job, {}, {}, "");
    manager.F_start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!manager.F_getWorker().F_hasRunEnded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(manager.F_getWorker().F_hasRunEnded());
    manager.F_stop();
    return manager.F_getRunResult();
}

// Runs the job with the worker that reads the named settings file.
inline Application_PelkorIns::E_runResult
F_runJobWithSettings(CRecordingNotifier& notifier, const std::string& settings, const std::string& job)
{
    return F_runJob(
        notifier,
        [&](Application_PelkorIns::CPelkorInsManager::TNotification& to,
            Application_PelkorIns::CPelkorInsManager* owner)
        { return std::make_unique<CSettingsWorker>(to, owner, settings); },
        job);
}

} // namespace Engine_Test
