// The run's GNSS steps: the engine made by the adapter library, driven through the GNSS worker thread.
#include "engine/pelkor_ins_worker_thread.h"

namespace Application_PelkorIns
{

using Application_PelkorIns_Gnss::CGnssEngineLibrary;
using Application_PelkorIns_Gnss::CGNSSEngineWorkerThread;

std::unique_ptr<Business_Processing_Gnss::IGnssEngine> CPelkorInsWorkerThread::F_newGnssEngine()
{
    if (!m_gnssLibrary.F_load(CGnssEngineLibrary::F_candidatePaths(F_getProgramFolder())))
        return nullptr;
    return m_gnssLibrary.F_newEngine();
}

bool CPelkorInsWorkerThread::F_gnssEngineIsAvailable()
{
    if (!m_gnssEngine)
    {
        m_gnssEngine = F_newGnssEngine();
        if (!m_gnssEngine)
            return false;
        // The worker's messages arrive already worded, from its own thread and the engine's callbacks.
        TNotification& notifier = m_notifier;
        m_gnssWorker = std::make_unique<CGNSSEngineWorkerThread>(
            m_gnssEngine.get(), &m_stopEvent,
            [&notifier](CGNSSEngineWorkerThread::E_level level, uint32_t, const std::string& text)
            { notifier.P_onMessage(static_cast<int>(level), text); },
            [&notifier](float percent) { notifier.P_onProgress(percent); });
    }
    return m_gnssEngine->F_gnssEngineIsAvailable();
}

bool CPelkorInsWorkerThread::F_checkGnssEngineVersion()
{
    return m_gnssWorker && m_gnssWorker->F_checkEngineVersion();
}

bool CPelkorInsWorkerThread::F_startGnssWorker(int32_t dynamicsMode, bool closeCoupling)
{
    // The SIGIL rate and the epoch interval are fixed: ten records a second, one epoch a second.
    return m_gnssWorker && m_gnssWorker->F_startEngine(10, 1000, dynamicsMode, closeCoupling);
}

bool CPelkorInsWorkerThread::F_prepareSigilCollector(double span, double rate)
{
    // Both sizes in the run's call give the ten-record window the GNSS engine's feedback uses.
    return m_sigilCollector.F_allocate(rate, span);
}

bool CPelkorInsWorkerThread::F_loadGnssFiles(TParameters& parameters)
{
    return m_gnssWorker && m_gnssWorker->F_loadFiles(parameters.F_getGnssProcessingParameters());
}

bool CPelkorInsWorkerThread::F_checkRoverFile()
{
    return m_gnssWorker && m_gnssWorker->F_checkRoverFile();
}

bool CPelkorInsWorkerThread::F_areGnssTimesConsistent(const Tools_DateTime::CDateTime& utcStart,
                                                      const Tools_DateTime::CDateTime& utcEnd)
{
    return m_gnssWorker && m_gnssWorker->F_checkRoverTimeCoverage(utcStart, utcEnd);
}

bool CPelkorInsWorkerThread::F_prepareRoverFile(const Tools_DateTime::CDateTime& utcStart,
                                                const Tools_DateTime::CDateTime& utcEnd,
                                                bool bothEndsUndefined)
{
    return m_gnssWorker && m_gnssWorker->F_setProcessingPeriod(utcStart, utcEnd, bothEndsUndefined);
}

bool CPelkorInsWorkerThread::F_mergeBaseStations(TParameters& parameters, const std::string& mergedPath)
{
    return m_gnssWorker &&
           m_gnssWorker->F_mergeReferenceFiles(parameters.F_getGnssProcessingParameters(), mergedPath);
}

void CPelkorInsWorkerThread::P_stopGnssEngine()
{
    if (!m_gnssWorker)
        return;
    m_gnssWorker->F_unloadFiles();
    m_gnssWorker->F_stopEngine();
}

void CPelkorInsWorkerThread::P_abandonGnssMerge()
{
    // Called from the thread that asks for the stop, while the run may be merging.
    if (m_gnssWorker && m_gnssEngine && m_gnssWorker->F_isMerging())
        m_gnssEngine->F_stopMerge();
}

} // namespace Application_PelkorIns
