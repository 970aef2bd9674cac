#pragma once

#include "exporters/templex/templex_run_parameters.h"
#include "exporters/templex/templex_worker_thread.h"
#include "foundation/process_interfaces.h"

#include <memory>

namespace Application_Templex
{

// Starts and stops the export's worker thread on behalf of the command handler ("start", "stop")
// and of Ctrl-C.
class CTemplexManager : public Communication_Interface::IExporter
{
  public:
    explicit CTemplexManager(Communication_Interface::IExporterNotification& notifier);
    // Stops an export still under way and waits for its end.
    ~CTemplexManager() override;
    CTemplexManager(const CTemplexManager&) = delete;
    CTemplexManager& operator=(const CTemplexManager&) = delete;

    // Starts an export unless one is under way; 0.
    int F_start() override;
    // Asks the export under way to stop; 0.
    int F_stop() override;
    // Asks the export to stop and waits until its thread has ended.
    void P_stopAndWait();

    void P_setRunParameters(const _S_runParameters& parameters) { m_parameters = parameters; }
    // True when the last export ended on a failure.
    bool F_hasFailed() const { return m_worker->F_hasFailed(); }
    bool F_isIncomplete() const { return m_worker->F_isIncomplete(); }
    bool F_wasStopped() const { return m_worker->F_wasStopped(); }
    CTemplexWorkerThread& F_getWorker() const { return *m_worker; }

  private:
    _S_runParameters m_parameters;
    std::unique_ptr<CTemplexWorkerThread> m_worker;
};

} // namespace Application_Templex
