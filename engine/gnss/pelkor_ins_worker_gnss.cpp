// The run's GNSS steps: the engine made by the adapter library, driven through the GNSS worker thread.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include <cmath>
#include <filesystem>

namespace Application_PelkorIns
{

using Application_PelkorIns_Gnss::CGnssEngineLibrary;
using Application_PelkorIns_Gnss::CGNSSEngineWorkerThread;
using Application_PelkorIns_Gnss::CGnssState;
using Business_Processing::CProcessingTime;
using Business_Processing_Gnss::IGnssEngine;

namespace
{

constexpr std::uint32_t c_pvtCalculationError = 39;
// The engine ends its computation once the pass hands it back; a kit that never does must not keep
// the run, and a stop request ends the wait at once.
constexpr auto c_gnssEndLimit = std::chrono::minutes(5);
constexpr auto c_gnssEndPoll = std::chrono::milliseconds(100);

std::int64_t F_roundTicks(double seconds)
{
    return static_cast<std::int64_t>(std::llround(seconds * 1.0e7));
}

} // namespace

bool CPelkorInsWorkerThread::F_startGnssPass(const TParameters& parameters, bool forward, _S_gnssPass& gnss)
{
    gnss = _S_gnssPass{};
    gnss.m_on = m_gnssWorker && m_gnssEngine && m_gnssWorker->F_isEnabled() &&
                parameters.F_getGnssProcessingParameters().F_isEnabled();
    if (!gnss.m_on)
        return true;
    const bool optimized = parameters.F_getFilterParameters().F_getAlgorithm() ==
                           ::Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized;
    std::filesystem::path name(parameters.F_getOutputDataFile().F_getPath());
    name.replace_extension();
    name += forward ? (optimized ? "-fw.sbf" : ".sbf") : "-bw.sbf";
    IGnssEngine::P_resetEngineEvents();
    if (!m_gnssWorker->F_isReady())
        return false;
    // The engine writes the direction's solution and the options of its computation beside it: in
    // a folder of the run's own, whose files take their names with the results.
    const std::string written = F_resultPathToWrite(name.string(), Platform::CTemporaryFile::E_kind::folder);
    if (written.empty())
        return false;
    m_gnssEngine->P_setOutputFileName(written);
    return forward ? m_gnssWorker->F_startForward() : m_gnssWorker->F_startBackward();
}

bool CPelkorInsWorkerThread::F_isGnssWorkerInPass() const
{
    if (!m_gnssWorker || F_isStopSignalled())
        return false;
    const std::int32_t state = m_gnssWorker->F_getCurrentState();
    return state == CGnssState::E_gnssForwardProcess || state == CGnssState::E_gnssBackwardProcess;
}

void CPelkorInsWorkerThread::P_fetchSigilBuffer(_S_gnssPass& gnss)
{
    if (gnss.m_on && F_isGnssWorkerInPass() && !IGnssEngine::F_pvtComputationIsEnabled())
        gnss.m_buffer = IGnssEngine::F_getSigilBuffer(gnss.m_capacity);
}

void CPelkorInsWorkerThread::P_collectSigilWindow(_S_gnssPass& gnss, bool forward, const CProcessingTime& t0,
                                                  const CProcessingTime& t1)
{
    const CProcessingTime* start = IGnssEngine::F_getSigilCalculationStartDate();
    if (!gnss.m_on || !m_statusWriter || !start || !start->F_isUsable())
        return;
    // The window runs from the engine's epoch towards the pass's direction.
    const double sign = forward ? 1.0 : -1.0;
    const double rate = m_sigilCollector.F_getRate();
    const double next = rate > 0.0 ? static_cast<double>(m_sigilCollector.m_currentIndex + 1) / rate : 0.0;
    const std::int64_t origin = start->F_getElapsedTime().F_getTicks();
    const CProcessingTime windowEnd(
        Tools_DateTime::CDateTimeSpan(origin + F_roundTicks(sign * m_sigilCollector.F_getDuration())));
    const CProcessingTime sampleTime(Tools_DateTime::CDateTimeSpan(origin + F_roundTicks(sign * next)));
    const bool due = forward ? (gnss.m_firstWindow ? *start < t1 : *start <= t0)
                             : (gnss.m_firstWindow ? *start > t0 : *start >= t1);
    if (!due)
        return;
    // An epoch read after its window's first sample (the forward pass reads its aiding from its first
    // Kalman cycle on) cannot have that window: the filter's states of those instants are gone, and
    // the step's would be dated at them. The engine gets the window empty.
    if (m_sigilCollector.m_currentIndex == 0 && (forward ? sampleTime < t0 : t1 < sampleTime))
    {
        gnss.m_windowComplete = true;
        gnss.m_firstWindow = false;
        return;
    }
    bool complete = false;
    // The filter may give nothing for the epoch: the window then waits for the next step.
    m_statusWriter->F_collectSigilData(forward ? t1 : t0, sampleTime, windowEnd, complete, m_sigilCollector,
                                       m_gnssPositionCode, m_preparedSigilData);
    gnss.m_windowComplete = gnss.m_windowComplete || complete;
    gnss.m_firstWindow = false;
}

void CPelkorInsWorkerThread::P_fillSigilWindow(_S_gnssPass& gnss, std::int32_t pass)
{
    if (!gnss.m_on || !gnss.m_windowComplete || !m_statusWriter)
        return;
    IGnssEngine::P_setSigilCalculationStartDate(CProcessingTime(CProcessingTime::E_undefined));
    const _S_passFileChannels& channels = m_passChannels[pass != 0];
    m_statusWriter->P_fillSigilData(gnss.m_buffer, gnss.m_capacity, channels.m_sigil, channels.m_sigilCov,
                                    m_sigilCollector, F_isGnssWorkerInPass());
    gnss.m_windowComplete = false;
}

bool CPelkorInsWorkerThread::F_endGnssPass(_S_gnssPass& gnss)
{
    if (!gnss.m_on)
        return true;
    // The pass is over: a callback that still waits is released and told to end the computation.
    IGnssEngine::P_enablePVTcomputation(false);
    IGnssEngine::P_signalComputedSigilDataAvailability(true);
    gnss = _S_gnssPass{};
    if (!m_gnssWorker->F_waitUntilReady(c_gnssEndLimit, c_gnssEndPoll))
    {
        if (F_isStopSignalled())
            return true;
        P_sendMessage(E_error, c_pvtCalculationError, {"the GNSS engine did not end its computation"});
        return false;
    }
    std::string text;
    if (!m_gnssEngine->F_getPvtCalculationResult(text))
    {
        P_sendMessage(E_error, c_pvtCalculationError, {text});
        return false;
    }
    return true;
}

std::unique_ptr<Business_Processing_Gnss::IGnssEngine> CPelkorInsWorkerThread::F_newGnssEngine()
{
    if (!m_gnssLibrary.F_load(CGnssEngineLibrary::F_candidatePaths(F_getProgramFolder())))
        return nullptr;
    return m_gnssLibrary.F_newEngine();
}

bool CPelkorInsWorkerThread::F_gnssEngineIsAvailable()
{
    m_gnssEngineMissing.clear();
    if (!m_gnssEngine)
    {
        m_gnssEngine = F_newGnssEngine();
        if (!m_gnssEngine)
        {
            const std::string& error = m_gnssLibrary.F_getLoadError();
            m_gnssEngineMissing =
                "its adapter library could not be loaded" + (error.empty() ? "" : ": " + error);
            return false;
        }
        // The worker's messages arrive already worded, from its own thread and the engine's callbacks.
        TNotification& notifier = m_notifier;
        m_gnssWorker = std::make_unique<CGNSSEngineWorkerThread>(
            m_gnssEngine.get(), &m_stopEvent,
            [&notifier](CGNSSEngineWorkerThread::E_level level, uint32_t, const std::string& text)
            { notifier.P_onMessage(static_cast<int>(level), text); },
            [&notifier](float percent) { notifier.P_onProgress(percent); });
    }
    if (m_gnssEngine->F_gnssEngineIsAvailable())
        return true;
    // The engine's own text names what it lacks and where it looked.
    m_gnssEngine->F_getGnssEngineTechError(m_gnssEngineMissing);
    return false;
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

bool CPelkorInsWorkerThread::F_getRoverTimeSpan(Tools_DateTime::CDateTime& first,
                                                Tools_DateTime::CDateTime& last)
{
    return m_gnssWorker && m_gnssWorker->F_getRoverTimeSpan(first, last);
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
