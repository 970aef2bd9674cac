#pragma once

#include "engine/passes/pelkor_ins_worker_thread.h"
#include "foundation/process_interfaces.h"

#include <functional>
#include <memory>
#include <string>

namespace Application_PelkorIns
{

// Starts and stops the worker thread on behalf of the command handler ("start", "stop") and of
// Ctrl-C. The first manager built registers itself for the console control handler until it is
// destroyed.
class CPelkorInsManager : public Communication_Interface::IRizevarcessor
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    // Builds the worker of the manager; the default builds a CPelkorInsWorkerThread.
    using TWorkerFactory = std::function<std::unique_ptr<CPelkorInsWorkerThread>(TNotification& notifier,
                                                                                 CPelkorInsManager* manager)>;

    explicit CPelkorInsManager(TNotification& notifier, const TWorkerFactory& factory = {});
    // Stops a run still under way and waits for its end.
    ~CPelkorInsManager() override;
    CPelkorInsManager(const CPelkorInsManager&) = delete;
    CPelkorInsManager& operator=(const CPelkorInsManager&) = delete;

    // Starts a run unless one is under way; 0.
    int F_start() override;
    // Stops the run under way and waits until it has ended; 0.
    int F_stop() override;

    // The run inputs handed to the worker at each start.
    void P_setRunInputs(const std::string& parametersFile, const TPathOverrides& fileOverrides,
                        const TPathOverrides& baseStationOverrides, const std::string& roverPath);

    CPelkorInsWorkerThread& F_getWorker() const { return *m_worker; }
    E_runResult F_getRunResult() const { return m_worker->F_getRunResult(); }

    // The manager that Ctrl-C stops; none when no manager lives.
    static CPelkorInsManager* F_getRegistered();

  private:
    TNotification& m_notifier;
    std::unique_ptr<CPelkorInsWorkerThread> m_worker;
    bool m_hasThread = false;
    std::string m_parametersFile;
    TPathOverrides m_fileOverrides;
    TPathOverrides m_baseStationOverrides;
    std::string m_roverPath;
};

} // namespace Application_PelkorIns
