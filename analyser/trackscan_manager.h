#pragma once

#include "analyser/trackscan_worker_thread.h"
#include "foundation/process_interfaces.h"

#include <memory>

namespace Application_Trackscan
{

// Starts and stops the analysis's worker thread on behalf of the command handler ("start",
// "stop") and of Ctrl-C.
class CTrackscanManager : public Communication_Interface::IExporter
{
  public:
    explicit CTrackscanManager(Communication_Interface::IExporterNotification& notifier);
    // Stops an analysis still under way and waits for its end.
    ~CTrackscanManager() override;
    CTrackscanManager(const CTrackscanManager&) = delete;
    CTrackscanManager& operator=(const CTrackscanManager&) = delete;

    // Starts an analysis unless one is under way; 0.
    int F_start() override;
    // Asks the analysis under way to stop; 0.
    int F_stop() override;
    void P_stopAndWait();

    void P_setRunParameters(const _S_runParameters& parameters) { m_parameters = parameters; }
    bool F_hasFailed() const { return m_worker->F_hasFailed(); }
    bool F_isIncomplete() const { return m_worker->F_isIncomplete(); }
    bool F_wasStopped() const { return m_worker->F_wasStopped(); }

  private:
    _S_runParameters m_parameters;
    std::unique_ptr<CTrackscanWorkerThread> m_worker;
};

} // namespace Application_Trackscan
