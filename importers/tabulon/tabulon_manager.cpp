/*
 * Runs one worker for the command handler and the application. The paths are held here and handed
 * over at each start, so P_setPaths must come before F_start and does not touch a run in progress.
 */
#include "importers/tabulon/tabulon_manager.h"

#include <chrono>

namespace Application_Tabulon
{

CTabulonManager::CTabulonManager(CTabulonWorkerThread::TNotification& notifier) : m_worker(notifier, this) {}

CTabulonManager::~CTabulonManager()
{
    m_worker.F_stop();
}

void CTabulonManager::P_setPaths(const std::string& definitionPath, const std::string& inputPath,
                                 const std::string& outputPath)
{
    m_definitionPath = definitionPath;
    m_inputPath = inputPath;
    m_outputPath = outputPath;
}

int CTabulonManager::F_start()
{
    if (m_worker.F_isRunning())
        return 0;
    // A worker that has ended is joined before it runs again.
    m_worker.F_stop();
    m_worker.P_setPaths(m_definitionPath, m_inputPath, m_outputPath);
    m_worker.F_start();
    return 0;
}

int CTabulonManager::F_stop()
{
    if (m_worker.F_isRunning())
        m_worker.F_stop();
    return 0;
}

E_runResult CTabulonManager::F_finish()
{
    // The result is read only once F_stopAndWait answers true; until then it is asked again.
    while (!m_worker.F_stopAndWait(std::chrono::seconds(1)))
    {
    }
    return m_worker.F_getRunResult();
}

} // namespace Application_Tabulon
