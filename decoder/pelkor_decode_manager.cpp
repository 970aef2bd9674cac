#include "decoder/pelkor_decode_manager.h"

#include <chrono>
#include <thread>

namespace Application_PelkorDecode
{

CPelkorDecodeManager::CPelkorDecodeManager(TNotification& notifier, const TWorkerFactory& factory)
    : m_worker(factory ? factory(notifier) : std::make_unique<CPelkorDecodeWorkerThread>(notifier))
{
}

CPelkorDecodeManager::~CPelkorDecodeManager()
{
    P_stopAndWait();
}

int CPelkorDecodeManager::F_start()
{
    if (m_worker->F_getExitCode() == Tools::CThread::STILL_RUNNING)
        return 0;
    m_worker->P_setRunParameters(m_parameters);
    m_worker->F_start();
    return 0;
}

int CPelkorDecodeManager::F_stop()
{
    if (m_worker->F_getExitCode() == Tools::CThread::STILL_RUNNING)
    {
        m_worker->F_stop();
        std::this_thread::yield();
    }
    return 0;
}

void CPelkorDecodeManager::P_stopAndWait()
{
    // The run closes its outputs after a stop; that may take a while on a large input.
    while (!m_worker->F_stopAndWait(std::chrono::seconds(1)))
    {
    }
}

} // namespace Application_PelkorDecode
