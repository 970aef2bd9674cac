/*
 * Passes start and stop requests to one worker, which runs the export in its own thread and keeps
 * its outcome.
 */
#include "exporters/templex/templex_manager.h"

#include <thread>

namespace Application_Templex
{

CTemplexManager::CTemplexManager(Communication_Interface::IExporterNotification& notifier)
    : m_worker(std::make_unique<CTemplexWorkerThread>(notifier))
{
}

CTemplexManager::~CTemplexManager()
{
    P_stopAndWait();
}

int CTemplexManager::F_start()
{
    if (m_worker->F_isRunning())
        return 0;
    m_worker->P_setRunParameters(m_parameters);
    m_worker->F_start();
    return 0;
}

int CTemplexManager::F_stop()
{
    if (m_worker->F_isRunning())
    {
        m_worker->F_stop();
        std::this_thread::yield();
    }
    else
        m_worker->F_stop();
    return 0;
}

void CTemplexManager::P_stopAndWait()
{
    // The worker's F_stop answers false while the export is still ending, so it is asked again
    // every 5 ms.
    while (!m_worker->F_stop())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace Application_Templex
