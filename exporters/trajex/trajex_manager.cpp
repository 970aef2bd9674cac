/*
 * Runs one export at a time on a worker thread: F_start passes it the parameters, F_stop only
 * requests the end, and F_finish also waits and gives the exit code.
 */
#include "exporters/trajex/trajex_manager.h"

#include <chrono>
#include <thread>

namespace Application_Trajex
{

CTrajexManager::CTrajexManager(Communication_Interface::IExporterNotification& notifier) : m_worker(notifier)
{
}

CTrajexManager::~CTrajexManager()
{
    F_finish();
}

int CTrajexManager::F_start()
{
    // A start during an export is ignored, so the running one keeps its parameters.
    if (m_worker.F_isRunning())
        return 0;
    m_worker.P_setParameters(m_parameters);
    m_worker.F_start();
    return 0;
}

int CTrajexManager::F_stop()
{
    if (m_worker.F_isRunning())
    {
        m_worker.F_stop();
        std::this_thread::yield();
    }
    return 0;
}

int CTrajexManager::F_finish()
{
    while (!m_worker.F_stopAndWait(std::chrono::seconds(1)))
    {
    }
    return CTrajexWorkerThread::F_exitCodeOf(m_worker.F_getResult());
}

} // namespace Application_Trajex
