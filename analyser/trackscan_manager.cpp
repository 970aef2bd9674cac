/*
 * Runs one worker at a time: a start hands over the stored parameters, a stop only asks, and
 * destruction asks again every 5 ms until the worker has ended.
 */
#include "analyser/trackscan_manager.h"

#include <chrono>
#include <thread>

namespace Application_Trackscan
{

CTrackscanManager::CTrackscanManager(Communication_Interface::IExporterNotification& notifier)
    : m_worker(std::make_unique<CTrackscanWorkerThread>(notifier, this))
{
}

CTrackscanManager::~CTrackscanManager()
{
    P_stopAndWait();
}

int CTrackscanManager::F_start()
{
    // A running worker keeps the parameters it was started with.
    if (m_worker->F_isRunning())
        return 0;
    m_worker->P_setRunParameters(m_parameters);
    m_worker->F_start();
    return 0;
}

int CTrackscanManager::F_stop()
{
    m_worker->F_stop();
    std::this_thread::yield();
    return 0;
}

void CTrackscanManager::P_stopAndWait()
{
    while (!m_worker->F_stop())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace Application_Trackscan
