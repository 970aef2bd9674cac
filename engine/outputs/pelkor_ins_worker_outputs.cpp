// The run's result files: their plan, the pass outputs with their heave buffers, the files of the
// passes and of the smoothing, and the time-order rewrite of the backward file.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "engine/outputs/temporary_file.h"
#include "foundation/version_info.h"
#include "platform/output_paths.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace Application_PelkorIns
{

using TFilterParameters = ::Business_Processing_Ins::CVornaProcessingParameters;
using Business_Processing::CProcessingTime;

namespace
{

constexpr std::uint32_t c_outputsMissing = 566;
constexpr std::uint32_t c_openFailed = 573;

} // namespace

std::vector<CJynAidingSensor*> CPelkorInsWorkerThread::F_getAidingSensors() const
{
    std::vector<CJynAidingSensor*> sensors;
    for (const auto& adapter : m_sensorAdapters)
        if (auto* sensor = dynamic_cast<CJynAidingSensor*>(adapter.get()))
            sensors.push_back(sensor);
    return sensors;
}

_S_resultFileIdentity CPelkorInsWorkerThread::F_getResultIdentity(const TParameters& parameters) const
{
    Application::CVersionInfo version;
    version.P_load();
    _S_resultFileIdentity identity;
    identity.m_description = version.F_getFileDescription();
    identity.m_version = version.F_getFileVersion();
    identity.m_flushSeconds = m_settings->m_general.m_fileFlushInterval.F_getUInt();
    identity.m_utcOrigin = parameters.F_getOutputDataFile().F_getUtcOrigin();
    return identity;
}

std::vector<int32_t> CPelkorInsWorkerThread::F_getHeaveSlots(const TParameters& parameters)
{
    std::vector<int32_t> slots;
    int32_t next = 0;
    for (const auto& output : parameters.F_getOutputs())
        slots.push_back(output->F_getHeave() != output->s_heaveOff && next < CJynOutput::s_noHeaveSlot
                            ? next++
                            : CJynOutput::s_noHeaveSlot);
    return slots;
}

bool CPelkorInsWorkerThread::F_createOutputs(TParameters& parameters, uint32_t frequency,
                                             bool originDefaulted)
{
    const auto& definitions = parameters.F_getOutputs();
    if (definitions.empty())
    {
        P_sendMessage(E_error, c_outputsMissing);
        return false;
    }
    const TFilterParameters& filter = parameters.F_getFilterParameters();
    const std::int32_t algorithm = filter.F_getAlgorithm();
    const bool optimized = algorithm == TFilterParameters::s_algorithmOptimized;
    const bool passOutputs = algorithm == TFilterParameters::s_algorithmBasic ||
                             algorithm == TFilterParameters::s_algorithmGyrocompass;
    // Without a known origin the outputs write elapsed time.
    const Tools_DateTime::CDateTime origin =
        originDefaulted ? Tools_DateTime::CDateTime(0, Tools_DateTime::CDateTime::E_invalid)
                        : parameters.F_getOutputDataFile().F_getUtcOrigin();
    // The slots of the filter's heave points, as the filter's initialisation gave them their lever
    // arms: an output that asks for no heave takes none.
    const std::vector<int32_t> slots = F_getHeaveSlots(parameters);
    std::size_t index = 0;
    for (const auto& definition : definitions)
    {
        const std::int32_t slot = slots[index++];
        if (passOutputs || (optimized && definition->F_isIntermediateTrajectory()))
        {
            auto output = std::make_unique<CJynOutputFwBw>(m_settings.get(), m_notifier, F_getVorna());
            output->P_setOriginDate(origin);
            if (!output->F_configure(*definition, slot))
                return false;
            m_passOutputs.push_back(std::move(output));
        }
        if (optimized)
        {
            auto output = std::make_unique<CJynOutputSmoothing>(m_settings.get(), m_notifier, F_getVorna());
            output->P_setOriginDate(origin);
            if (!output->F_configure(*definition, slot))
                return false;
            m_smoothingOutputs.push_back(std::move(output));
        }
        if (slot != CJynOutput::s_noHeaveSlot)
        {
            const auto makeBuffer = [&](std::int32_t kind, std::unique_ptr<CJynHeaveBuffer>& into)
            {
                auto buffer = std::make_unique<CJynHeaveBuffer>(m_notifier, slot, kind);
                buffer->P_setVornaInterface(F_getVorna());
                if (!buffer->F_prepare(frequency))
                    return false;
                into = std::move(buffer);
                return true;
            };
            if (!makeBuffer(CJynHeaveBuffer::s_delayed, m_heaveBuffers[slot].m_delayed))
                return false;
            // Only the smoothed file takes the real-time heave from a buffer: the forward file's
            // "-hrt" keeps what the forward pass wrote there.
            if (optimized && definition->F_getHeave() == definition->s_heaveBoth &&
                !makeBuffer(CJynHeaveBuffer::s_realTime, m_heaveBuffers[slot].m_realTime))
                return false;
        }
    }
    m_statusWriter = std::make_unique<CPassStatusWriter>(m_notifier, F_getVorna());
    if (optimized && m_settings->m_general.m_outputZuptStatus.F_getBool() &&
        !m_statusWriter->F_openZuptBuffer(filter.F_getInitialDirection()))
        return false;
    m_gnssEngineFile = parameters.F_findInputFile("internal");
    m_creator = m_channelFactory.F_getCreator(*m_settings);
    if (!m_creator)
        return false;

    const std::string& outputPath = parameters.F_getOutputDataFile().F_getPath();
    m_plan = F_planResultFiles(outputPath, algorithm, filter.F_getInitialDirection(),
                               parameters.F_isIntermediateTrajectoryRequested());
    // The earlier results stay as they are until the run has ended: each result is written under a
    // temporary name beside it.
    if (!F_checkResultPaths(parameters))
        return false;
    if (m_plan.m_backwardTemporary)
    {
        m_backwardTemporary = F_makeTemporaryFile("bw");
        if (!m_backwardTemporary)
        {
            P_sendMessage(E_error, MessageId::temporaryNameFailed);
            return false;
        }
        m_backwardTemporaryPath = m_backwardTemporary->F_getPath();
    }
    return true;
}

bool CPelkorInsWorkerThread::F_reserveOutputs(const TParameters& parameters)
{
    const std::string& outputPath = parameters.F_getOutputDataFile().F_getPath();
    if (outputPath.empty())
        return true;
    // One lock file for every spelling of the output's path, links followed.
    std::error_code error;
    std::filesystem::path output = std::filesystem::weakly_canonical(outputPath, error);
    if (error || output.filename().empty())
        output = outputPath;
    // A device or a pipe is written directly, in a folder that is not the run's: nothing to reserve.
    const std::filesystem::file_status status = std::filesystem::status(output, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return true;
    const std::filesystem::path lockPath =
        output.parent_path() / ("." + output.filename().string() + ".lock");
    std::string failure;
    switch (m_outputLock.F_acquire(lockPath.string(), failure))
    {
    case Platform::CFileLock::E_result::acquired:
        return true;
    case Platform::CFileLock::E_result::busy:
    {
        const pid_t holder = m_outputLock.F_getHolder();
        P_sendMessage(
            E_error, MessageId::outputsInUse,
            {output.string(), holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()});
        return false;
    }
    case Platform::CFileLock::E_result::failed:
        break;
    }
    // The run goes on unguarded; a folder that cannot be written fails it when its results are made.
    P_sendMessage(E_warning, MessageId::outputsNotReserved, {output.string(), failure});
    return true;
}

bool CPelkorInsWorkerThread::F_checkResultPaths(const TParameters& parameters)
{
    // Every file the run writes: its results under every name of the plan, and the merged GNSS
    // reference data; every file it reads: the job, the settings, the inputs and the GNSS files.
    std::vector<std::string> outputs = m_plan.m_staleNames;
    std::vector<std::string> inputs{m_parametersFile, F_getSettingsPath()};
    for (const std::string& identifier : parameters.F_getInputFileOrder())
        if (const auto* file = parameters.F_findInputFile(identifier))
            inputs.push_back(file->F_getPath());
    const auto& gnss = parameters.F_getGnssProcessingParameters();
    if (gnss.F_isEnabled())
    {
        const std::filesystem::path folder =
            std::filesystem::path(parameters.F_getOutputDataFile().F_getPath()).parent_path();
        outputs.push_back(
            (folder / (std::filesystem::path(gnss.F_getRoverPath()).stem().string() + "-merge.sbf"))
                .string());
        // The GNSS engine's solutions of the passes and the options of their computations.
        std::filesystem::path stem(parameters.F_getOutputDataFile().F_getPath());
        stem.replace_extension();
        for (const char* suffix : {".sbf", "-fw.sbf", "-bw.sbf", ".conf", "-fw.conf", "-bw.conf"})
            outputs.push_back(stem.string() + suffix);
        inputs.push_back(gnss.F_getRoverPath());
        for (const auto& station : gnss.F_getBaseStations())
            inputs.push_back(station->F_getPath());
        inputs.insert(inputs.end(), gnss.F_getClockFilePaths().begin(), gnss.F_getClockFilePaths().end());
        inputs.insert(inputs.end(), gnss.F_getEphemerisFilePaths().begin(),
                      gnss.F_getEphemerisFilePaths().end());
    }
    // The pass files of a killed run wait in the temporary folder, its results beside the output.
    return Platform::F_prepareOutputs(
        outputs, inputs, {Platform::F_getTemporaryFolder()},
        {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
        [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
        { P_sendMessage(level, id, inserts); });
}

std::string CPelkorInsWorkerThread::F_resultPathToWrite(const std::string& finalPath,
                                                        Platform::CTemporaryFile::E_kind kind)
{
    std::string error;
    const std::string path = m_resultFiles.F_reserve(finalPath, error, kind);
    if (path.empty())
        P_sendMessage(E_error, MessageId::resultWriteFailed, {finalPath, error});
    return path;
}

bool CPelkorInsWorkerThread::F_closeResultFiles()
{
    bool closed = true;
    for (const std::unique_ptr<Storage_Qdf::CQdfFile>* file : {&m_forwardFile, &m_smoothingFile})
    {
        if (!*file || !(*file)->F_isOpen())
            continue;
        // A write that failed before was told then; the close fails on the same cause.
        const bool toldBefore = (*file)->F_getWriteError() != 0;
        if ((*file)->F_close())
            continue;
        closed = false;
        if (!toldBefore)
            P_sendMessage(E_error, MessageId::resultWriteFailed,
                          {Platform::CTemporaryFile::F_finalPathOf((*file)->F_getPath()),
                           Platform::F_systemErrorText((*file)->F_getWriteError())});
    }
    return closed;
}

bool CPelkorInsWorkerThread::F_commitResults(bool keep)
{
    const _S_resultFilePlan plan = std::exchange(m_plan, _S_resultFilePlan{});
    // A failed or stopped run leaves the earlier results as they were.
    if (!keep)
    {
        m_resultFiles.P_discard();
        return true;
    }
    const std::vector<std::string> written = m_resultFiles.F_getFinalPaths();
    std::string failedPath;
    std::string error;
    if (!m_resultFiles.F_commit(failedPath, error))
    {
        P_sendMessage(E_error, MessageId::resultWriteFailed, {failedPath, error});
        return false;
    }
    // An earlier result under a name of this run that this run did not write would pass for one of
    // its own.
    for (const std::string& stale : F_deleteStaleResults(plan, written))
        P_sendMessage(E_warning, MessageId::staleResultKept, {stale});
    return true;
}

std::unique_ptr<Storage_Qdf::CQdfFile> CPelkorInsWorkerThread::F_createOutputFile(const std::string& path,
                                                                                  TParameters& parameters,
                                                                                  std::int32_t pass)
{
    const TFilterParameters& filter = parameters.F_getFilterParameters();
    const auto& general = m_settings->m_general;
    _S_passFileOptions options;
    options.m_pass = pass;
    options.m_processingMode = filter.F_getAlgorithm() == TFilterParameters::s_algorithmOptimized
                                   ? CJynOutputFwBw::s_smoothingMode
                                   : 0;
    options.m_calibrationPeriods = !filter.TFilterParameters::F_getCalibrationModes().empty();
    options.m_zuptStatus = general.m_outputZuptStatus.F_getBool();
    options.m_gnssProcessing = parameters.F_getGnssProcessingParameters().F_isEnabled();
    options.m_sigil = general.m_gnssProcessing.m_outputSigilData.F_getBool();
    options.m_rdData = general.m_outputRdData.F_getBool();
    options.m_vorna = &F_getVorna();
    std::vector<CJynOutputFwBw*> outputs;
    for (const auto& output : m_passOutputs)
        outputs.push_back(output.get());
    _S_passFileChannels& channels = m_passChannels[pass != 0];
    channels = _S_passFileChannels{};
    // The forward file is a result, written under its temporary; the backward one is already a
    // temporary of the run.
    const std::string written =
        pass == 0 ? F_resultPathToWrite(path, Platform::CTemporaryFile::E_kind::readBackFile) : path;
    if (written.empty())
        return nullptr;
    return F_createPassFile(written, F_getResultIdentity(parameters), outputs, F_getAidingSensors(), options,
                            *m_creator, m_notifier, channels);
}

bool CPelkorInsWorkerThread::F_createSmoothingOutput(TParameters& parameters)
{
    if (m_plan.m_smoothingPath.empty())
        return true;
    std::vector<CJynOutputSmoothing*> outputs;
    for (const auto& output : m_smoothingOutputs)
    {
        outputs.push_back(output.get());
        // The passes have filled the heave buffers: the heave packets end where they do.
        const auto found = m_heaveBuffers.find(output->F_getHeaveSlot());
        if (found == m_heaveBuffers.end())
            continue;
        const CProcessingTime undefined(CProcessingTime::E_undefined);
        const _S_heaveBuffers& buffers = found->second;
        output->P_setHeaveEnds(buffers.m_delayed ? buffers.m_delayed->F_getLastTime() : undefined,
                               buffers.m_realTime ? buffers.m_realTime->F_getLastTime() : undefined);
        const auto* definition = output->F_getParameters();
        if (buffers.m_delayed && definition && definition->F_isHeave())
            P_sendMessage(
                E_info, MessageId::delayedHeaveEnds,
                {definition->F_getLabel(), F_numberText(buffers.m_delayed->F_getDelay().F_getSeconds())});
    }
    m_smoothingChannels = _S_smoothingFileChannels{};
    const std::string written = F_resultPathToWrite(m_plan.m_smoothingPath);
    if (written.empty())
        return false;
    m_smoothingFile = F_createSmoothingFile(
        written, F_getResultIdentity(parameters), outputs, F_getAidingSensors(),
        m_settings->m_general.m_outputZuptStatus.F_getBool(), *m_creator, m_notifier, m_smoothingChannels,
        m_settings->m_general.m_outputRdData.F_getBool() ? &F_getVorna() : nullptr);
    return m_smoothingFile != nullptr;
}

bool CPelkorInsWorkerThread::F_hasBackwardTemporaryFile()
{
    return m_backwardFile != nullptr ||
           (!m_backwardTemporaryPath.empty() && std::filesystem::exists(m_backwardTemporaryPath));
}

CPelkorInsWorkerThread::_S_backwardReversal CPelkorInsWorkerThread::F_prepareBackwardReversal()
{
    // The backward file is complete: closed, it becomes the source of its time-order copy. Its last
    // bytes reach the disk at the close; a copy of it cut short there would lack the data's start.
    bool closed = true;
    if (m_backwardFile)
    {
        closed = m_backwardFile->F_close();
        if (!closed)
            P_sendMessage(
                E_error, MessageId::resultWriteFailed,
                {m_backwardTemporaryPath, Platform::F_systemErrorText(m_backwardFile->F_getWriteError())});
        m_backwardFile.reset();
    }
    m_passChannels[1] = _S_passFileChannels{};
    _S_backwardReversal reversal;
    reversal.m_source = m_backwardTemporaryPath;
    m_backwardTemporaryPath.clear();
    if (closed)
        reversal.m_destination = F_resultPathToWrite(m_plan.m_backwardDestination);
    reversal.m_flushSeconds = m_settings->m_general.m_fileFlushInterval.F_getUInt();
    return reversal;
}

bool CPelkorInsWorkerThread::F_reverseBackward(const _S_backwardReversal& reversal, bool reportProgress,
                                               int& writeError)
{
    writeError = 0;
    if (reversal.m_destination.empty())
        return false;
    std::function<void(std::int32_t)> progress;
    if (reportProgress)
        progress = [this](std::int32_t percent) { m_notifier.P_onProgress(static_cast<float>(percent)); };
    return F_reverseBackwardFile(
        reversal.m_source, reversal.m_destination, reversal.m_flushSeconds,
        [this] { return F_isStopSignalled(); }, progress, &writeError);
}

bool CPelkorInsWorkerThread::F_finishBackwardReversal(const _S_backwardReversal& reversal, bool reversed,
                                                      int writeError)
{
    m_backwardTemporary.reset();
    // A stop is reported by the run, a copy that could not begin by its preparation; any other
    // failure names the file that could not be written, with the system's reason when it refused a
    // write.
    if (reversed || F_isStopSignalled() || reversal.m_destination.empty())
        return reversed;
    if (writeError != 0)
        P_sendMessage(E_error, MessageId::resultWriteFailed,
                      {m_plan.m_backwardDestination, Platform::F_systemErrorText(writeError)});
    else
        P_sendMessage(E_error, c_openFailed, {m_plan.m_backwardDestination});
    return false;
}

bool CPelkorInsWorkerThread::F_switchBackwardData()
{
    const _S_backwardReversal reversal = F_prepareBackwardReversal();
    int writeError = 0;
    const bool reversed = F_reverseBackward(reversal, true, writeError);
    return F_finishBackwardReversal(reversal, reversed, writeError);
}

bool CPelkorInsWorkerThread::F_smoothBesideBackwardReversal(TParameters& parameters, bool& aborted)
{
    // The smoothing pass and the heave read the stores the passes kept, never the backward file: its
    // time-order copy is written meanwhile on a thread of its own, which reports no progress (the
    // smoothing pass does) and writes no message (its failure is told here, once it has ended).
    const _S_backwardReversal reversal = F_prepareBackwardReversal();
    if (reversal.m_destination.empty())
        return F_finishBackwardReversal(reversal, false, 0);
    bool reversed = false;
    int writeError = 0;
    std::exception_ptr failure;
    bool ok = false;
    {
        std::thread worker(
            [&]
            {
                try
                {
                    reversed = F_reverseBackward(reversal, false, writeError);
                }
                catch (...)
                {
                    failure = std::current_exception();
                }
            });
        // Whichever way the smoothing ends, the copy has ended before the run goes on.
        struct _S_joiner
        {
            std::thread& m_thread;
            ~_S_joiner() { m_thread.join(); }
        } joiner{worker};
        ok = F_runSmoothingPass(parameters, aborted) && (aborted || F_writeHeave(parameters));
    }
    if (failure)
        std::rethrow_exception(failure);
    // The copy's failure ends the run as it did when the copy came first.
    if (!F_finishBackwardReversal(reversal, reversed, writeError))
        return false;
    return ok;
}

bool CPelkorInsWorkerThread::F_writeHeave(TParameters& parameters)
{
    // The delayed heave is rewritten into the result files while they are still open: the pass
    // outputs' forward file, or the smoothed file for the optimized algorithm.
    const std::int32_t algorithm = parameters.F_getFilterParameters().F_getAlgorithm();
    std::vector<_S_heaveTarget> targets;
    if (algorithm == TFilterParameters::s_algorithmOptimized)
    {
        for (const auto& output : m_smoothingOutputs)
        {
            const auto* definition = output->F_getParameters();
            targets.push_back({definition ? definition->F_getLabel() : std::string(),
                               output->F_getHeaveSlot(), output->F_getHeaveChannel(),
                               output->F_getRealTimeHeaveChannel()});
        }
    }
    else
    {
        for (const auto& output : m_passOutputs)
            targets.push_back(F_heaveTargetOf(*output));
    }
    return F_integrateHeave(algorithm, targets, m_heaveBuffers, m_notifier);
}

} // namespace Application_PelkorIns
