/*
 * Hands the run inputs to the worker thread, starts it and stops it. Inputs are kept here first
 * and reach the worker at F_start, so they must be set before it. Results come from the worker,
 * except for a start that failed.
 */
#include "importers/sentrel/sentrel_manager.h"

#include <chrono>
#include <thread>

namespace Application_Sentrel
{

CSentrelManager::CSentrelManager(Communication_Interface::IImporterNotification& notifier)
    : m_notifier(notifier), m_worker(notifier)
{
}

CSentrelManager::~CSentrelManager()
{
    P_stopAndWait();
}

void CSentrelManager::P_setRunInputs(const std::string& inputPath, const std::string& outputPath,
                                     const TBeaconSet& beacons, bool verifyChecksum)
{
    m_inputPath = inputPath;
    m_outputPath = outputPath;
    m_beacons = beacons;
    m_verifyChecksum = verifyChecksum;
}

int CSentrelManager::F_start()
{
    if (m_worker.F_isRunning())
        return 0;
    // Passed on only after the running check, so a conversion under way keeps its own inputs.
    m_worker.P_setRunInputs(m_inputPath, m_outputPath, m_beacons, m_verifyChecksum);
    if (!m_worker.F_start())
    {
        m_startFailed = true;
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::startFailed));
        m_notifier.P_onProgress(100.0F);
        P_wakeConsoleInput();
    }
    return 0;
}

int CSentrelManager::F_stop()
{
    if (m_worker.F_isRunning())
    {
        m_worker.F_stop();
        std::this_thread::yield();
    }
    return 0;
}

void CSentrelManager::P_stopAndWait()
{
    // Asks again every 5 ms until the worker reports its end.
    while (!m_worker.F_stop())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

E_runResult CSentrelManager::F_getRunResult() const
{
    // A thread that never started leaves the worker's result at none.
    if (m_startFailed && m_worker.F_getRunResult() == E_runResult::none)
        return E_runResult::failed;
    return m_worker.F_getRunResult();
}

} // namespace Application_Sentrel
