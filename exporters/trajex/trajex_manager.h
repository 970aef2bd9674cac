#pragma once

#include "exporters/trajex/trajex_parameters.h"
#include "exporters/trajex/trajex_worker_thread.h"
#include "foundation/process_interfaces.h"

namespace Application_Trajex
{

// Starts and stops the export on behalf of the command handler ("start", "stop") and of Ctrl-C.
class CTrajexManager : public Communication_Interface::IExporter
{
public:
    explicit CTrajexManager(Communication_Interface::IExporterNotification& notifier);
    // Stops an export still under way and waits for its end.
    ~CTrajexManager() override;
    CTrajexManager(const CTrajexManager&) = delete;
    CTrajexManager& operator=(const CTrajexManager&) = delete;

    // Starts an export unless one runs; 0.
    int F_start() override;
    // Asks a running export to stop; 0.
    int F_stop() override;

    void P_setParameters(const _S_trajexParameters& parameters) { m_parameters = parameters; }
    CTrajexWorkerThread& F_getWorker() { return m_worker; }
    // Stops the export if it still runs, waits for its end and answers the program's exit code.
    int F_finish();

private:
    _S_trajexParameters m_parameters;
    CTrajexWorkerThread m_worker;
};

} // namespace Application_Trajex
