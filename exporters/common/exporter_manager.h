#pragma once

#include "foundation/process_interfaces.h"

#include <chrono>
#include <thread>

namespace Application_Exporters
{

// Starts and stops one program's export on behalf of the command handler ("start", "stop") and of
// Ctrl-C. TWorker is the program's worker thread, built on the notifier, with its parameters type
// TWorker::TParameters, P_setParameters and F_exitCodeOf.
template <class TWorker> class CExporterManager : public Communication_Interface::IExporter
{
  public:
    using TParameters = typename TWorker::TParameters;

    explicit CExporterManager(Communication_Interface::IExporterNotification& notifier) : m_worker(notifier)
    {
    }
    // Stops an export still under way and waits for its end.
    ~CExporterManager() override { F_finish(); }
    CExporterManager(const CExporterManager&) = delete;
    CExporterManager& operator=(const CExporterManager&) = delete;

    // Starts an export with a copy of the parameters unless one runs; 0.
    int F_start() override
    {
        if (m_worker.F_isRunning())
            return 0;
        m_worker.P_setParameters(m_parameters);
        m_worker.F_start();
        return 0;
    }
    // Asks a running export to stop; 0.
    int F_stop() override
    {
        if (m_worker.F_isRunning())
        {
            m_worker.F_stop();
            std::this_thread::yield();
        }
        return 0;
    }

    void P_setParameters(const TParameters& parameters) { m_parameters = parameters; }
    TWorker& F_getWorker() { return m_worker; }
    // Stops the export if it still runs, waits for its end and answers the program's exit code.
    int F_finish()
    {
        while (!m_worker.F_stopAndWait(std::chrono::seconds(1)))
        {
        }
        return TWorker::F_exitCodeOf(m_worker.F_getResult());
    }

  private:
    TParameters m_parameters;
    TWorker m_worker;
};

} // namespace Application_Exporters
