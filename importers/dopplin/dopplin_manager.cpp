/*
 * Stands between the command loop and the worker thread: it keeps the paths, hands them over at
 * each start, and stops or waits for the worker.
 */
#include "importers/dopplin/dopplin_manager.h"

#include <chrono>

namespace Application_Dopplin
{

CDopplinManager::CDopplinManager(CDopplinWorkerThread::TNotification& notifier) : m_worker(notifier, this) {}

CDopplinManager::~CDopplinManager()
{
    m_worker.F_stop();
}

void CDopplinManager::P_setPaths(const std::string& inputPath, const std::string& outputPath)
{
    m_inputPath = inputPath;
    m_outputPath = outputPath;
}

int CDopplinManager::F_start()
{
    if (m_worker.F_isRunning())
        return 0;
    // A worker that has ended is joined before it runs again.
    m_worker.F_stop();
    m_worker.P_setPaths(m_inputPath, m_outputPath);
    m_worker.F_start();
    return 0;
}

E_runResult CDopplinManager::F_finish()
{
    // Waits in slices of a second until the worker has ended, because the result is final only
    // then.
    while (!m_worker.F_stopAndWait(std::chrono::seconds(1)))
    {
    }
    return m_worker.F_getRunResult();
}

int CDopplinManager::F_stop()
{
    if (m_worker.F_isRunning())
        m_worker.F_stop();
    return 0;
}

} // namespace Application_Dopplin
