#pragma once

#include "decoder/pelkor_decode_worker_thread.h"
#include "foundation/process_interfaces.h"

#include <functional>
#include <memory>

namespace Application_PelkorDecode
{

// Starts and stops the worker thread for the command handler ("start", "stop") with its own copy
// of the run parameters.
class CPelkorDecodeManager : public Communication_Interface::IImporter
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;
    // Builds the manager's worker; the default builds a CPelkorDecodeWorkerThread.
    using TWorkerFactory = std::function<std::unique_ptr<CPelkorDecodeWorkerThread>(TNotification& notifier)>;

    explicit CPelkorDecodeManager(TNotification& notifier, const TWorkerFactory& factory = {});
    // Stops a run still under way and waits for its end, so that the worker no longer touches the
    // notifier once the manager is gone.
    ~CPelkorDecodeManager() override;
    CPelkorDecodeManager(const CPelkorDecodeManager&) = delete;
    CPelkorDecodeManager& operator=(const CPelkorDecodeManager&) = delete;

    // Unless the worker still runs, hands it a copy of the run parameters and starts it; 0.
    int F_start() override;
    // Asks a running worker to stop and yields once; 0.
    int F_stop() override;
    // Asks a running worker to stop and waits until it has ended.
    void P_stopAndWait();

    void P_setRunParameters(const _S_runParameters& parameters) { m_parameters = parameters; }
    const _S_runParameters& F_getRunParameters() const { return m_parameters; }

    CPelkorDecodeWorkerThread& F_getWorker() const { return *m_worker; }
    E_decodingResult F_getRunResult() const { return m_worker->F_getRunResult(); }
    bool F_isIncomplete() const { return m_worker->F_isIncomplete(); }

  private:
    std::unique_ptr<CPelkorDecodeWorkerThread> m_worker;
    _S_runParameters m_parameters;
};

} // namespace Application_PelkorDecode
