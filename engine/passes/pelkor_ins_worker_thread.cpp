#include "engine/passes/pelkor_ins_worker_thread.h"

#include "engine/shell/pelkor_ins_app.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "parameters/sensor_labels.h"
#include "platform/temporary_file.h"
#include "storage_xml/job/pelkor_ins_parameters_reader.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "vorna/vorna.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Application_PelkorIns
{

using Application_PelkorIns_Configuration::CPelkorInsConfigFile;
using TFilterParameters = ::Business_Processing_Ins::CVornaProcessingParameters;

namespace
{

// A relative path joined to the folder, dot segments removed; an absolute path as given.
std::string F_absolutePath(const std::string& path, const std::filesystem::path& folder)
{
    const std::filesystem::path given(path);
    if (given.is_absolute())
        return path;
    return (folder / given).lexically_normal().string();
}

// A UTC date as the messages give it, to the second.
std::string F_utcText(const Tools_DateTime::CDateTime& date)
{
    std::string text;
    Business_UserInterface_Text::CDateTimeAdaptor().F_format(date, text, 0);
    return text;
}

std::string F_formatElapsed(std::chrono::steady_clock::duration elapsed)
{
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(elapsed);
    std::string text;
    Business_UserInterface_Text::CDateTimeSpanAdaptor().F_format(Tools_DateTime::CDateTimeSpan(ticks.count()),
                                                                 text, 0);
    return text;
}

} // namespace

CPelkorInsWorkerThread::CPelkorInsWorkerThread(TNotification& notifier, CPelkorInsManager* manager)
    : m_notifier(notifier), m_manager(manager)
{
}

CPelkorInsWorkerThread::~CPelkorInsWorkerThread()
{
    P_stopAndJoin();
}

std::string CPelkorInsWorkerThread::F_getProgramPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string CPelkorInsWorkerThread::F_getProgramFolder()
{
    return std::filesystem::path(F_getProgramPath()).parent_path().string();
}

std::string CPelkorInsWorkerThread::F_getSettingsPath() const
{
    return CPelkorInsConfigFile::F_pathForProgram(F_getProgramPath());
}

void CPelkorInsWorkerThread::P_setRunInputs(const std::string& parametersFile,
                                            const TPathOverrides& fileOverrides,
                                            const TPathOverrides& baseStationOverrides,
                                            const std::string& roverPath)
{
    m_parametersFile = parametersFile;
    m_fileOverrides = fileOverrides;
    m_baseStationOverrides = baseStationOverrides;
    m_roverPath = roverPath;
}

bool CPelkorInsWorkerThread::F_start()
{
    if (F_isRunning())
        return false;
    // Each run has its own events; within a run neither is ever reset.
    m_stopEvent.P_reset();
    m_runEnded.P_reset();
    return CThread::F_start();
}

bool CPelkorInsWorkerThread::InitInstance()
{
    // A missing or malformed file is no error: every value then reads as its default.
    try
    {
        auto settings = std::make_unique<CPelkorInsConfigFile>();
        settings->F_load(F_getSettingsPath());
        m_settings = std::move(settings);
    }
    catch (const std::exception&)
    {
        m_settings.reset();
    }
    // Run always follows, so that every start ends with the run's clean-up and its end event.
    return true;
}

bool CPelkorInsWorkerThread::F_stop()
{
    P_abandonGnssMerge();
    m_stopEvent.P_set();
    // The run sets its end event last; a thread that ended without it is not waited for.
    while (F_isRunning() && !m_runEnded.F_wait(std::chrono::milliseconds(100)))
    {
    }
    return CThread::F_stop();
}

void CPelkorInsWorkerThread::P_sendMessage(int level, uint32_t id, const TMessageInserts& inserts)
{
    if (m_quietMessages && level != E_error)
        return;
    m_notifier.P_onMessage(level, F_formatMessage(id, inserts));
}

bool CPelkorInsWorkerThread::F_reportMissingStep(const std::string& step)
{
    P_sendMessage(E_error, MessageId::featureNotImplemented, {step});
    return false;
}

int CPelkorInsWorkerThread::Run()
{
    const auto runBegin = std::chrono::steady_clock::now();
    _S_run run;
    bool succeeded = false;
    m_inputLost = m_imuCutShort = m_resultsUnsound = false;
    try
    {
        if (!m_settings)
            m_settings = std::make_unique<CPelkorInsConfigFile>();
        succeeded = F_runSteps(run) && !run.m_aborted;
        m_inputLost = m_inputLost || F_haveOutputsLeftOutInstants();
    }
    catch (const std::exception& error)
    {
        // Nothing ends a run in silence, an unexpected failure neither.
        m_notifier.P_onMessage(E_error, error.what());
        succeeded = false;
    }
    catch (...)
    {
        m_notifier.P_onMessage(E_error, "processing failed on an unexpected error.");
        succeeded = false;
    }
    try
    {
        // A GNSS worker that was started is stopped whichever step ended the run.
        if (run.m_gnssStarted)
            P_stopGnssEngine();
    }
    catch (const std::exception& error)
    {
        m_notifier.P_onMessage(E_error, error.what());
    }
    // A result file that lost its last bytes at the close is kept neither by a complete run nor by a
    // stopped one.
    const bool closed = F_closeResultFiles();
    const bool stopped = !succeeded && closed && (run.m_aborted || F_isStopSignalled());
    succeeded = succeeded && closed;

    try
    {
        P_deleteRunObjects();
    }
    catch (const std::exception& error)
    {
        m_notifier.P_onMessage(E_error, error.what());
    }
    // The result files are closed: they take their names now, unless the run failed or was stopped.
    // Then another run may write them.
    if (!F_commitResults(succeeded))
        succeeded = false;
    // Completed only once the results are in place. Before the start a stop still needs its report;
    // the elapsed time then counts from the run's begin.
    if (run.m_started || stopped)
        P_reportEnd(succeeded, run.m_started ? run.m_startTime : runBegin);
    if (stopped)
        P_sendMessage(E_warning, MessageId::processingStopped, {m_parametersFile});
    m_outputLock.P_release();
    run.m_parameters.reset();
    m_settings.reset();
    if (run.m_libraryUsable)
        VORNA_Terminate();

    m_runResult = succeeded
                      ? (m_inputLost || m_resultsUnsound ? E_runResult::incomplete : E_runResult::succeeded)
                  : stopped ? E_runResult::stopped
                            : E_runResult::failed;
    m_notifier.P_onProgress(100.0F);
    P_wakeConsoleInput();
    m_runEnded.P_set();
    return 0;
}

void CPelkorInsWorkerThread::P_reportEnd(bool succeeded, std::chrono::steady_clock::time_point since)
{
    const std::string elapsed = F_formatElapsed(std::chrono::steady_clock::now() - since);
    P_sendMessage(E_info, succeeded ? MessageId::processingCompleted : MessageId::processingAborted,
                  {elapsed});
}

bool CPelkorInsWorkerThread::F_runSteps(_S_run& run)
{
    // A start heading told in an earlier run of the worker is not this run's.
    m_startHeadingTold = false;
    m_quietMessages = false;
    // The filter library's load test.
    if (!F_testVornaLibrary(run))
        return false;
    // The command line's paths.
    P_makeOverridesAbsolute();
    // The parameter set.
    if (!F_loadParameters(run))
        return false;
    TParameters& parameters = *run.m_parameters;
    const TFilterParameters& filter = parameters.F_getFilterParameters();
    // GNSS processing.
    run.m_gnss = parameters.F_getGnssProcessingParameters().F_isEnabled();
    if (run.m_gnss && !F_gnssEngineIsAvailable())
    {
        P_sendMessage(E_error, MessageId::gnssEngineMissing,
                      {m_gnssEngineMissing.empty() ? std::string("no reason given") : m_gnssEngineMissing});
        return false;
    }
    // Sensor labels and the parameter check.
    PelkorIns::P_cleanSensorLabels(parameters);
    if (!F_checkParameters(parameters))
    {
        P_sendMessage(E_error, MessageId::parameterCheckFailed);
        return false;
    }
    if (!F_checkTemporaryFolder(parameters))
        return false;
    // The outputs are this run's alone until it ends.
    if (!F_reserveOutputs(parameters))
        return false;
    P_warnUnknownFileOverrides(parameters);
    // An output writes its navigation at its rates' instants and at those of its synchronized
    // outputs: with neither it stays empty.
    for (const auto& output : parameters.F_getOutputs())
        if (output->F_getOutputRates().empty() && output->F_getSynchronizedOutputs().empty())
            P_sendMessage(E_warning, MessageId::outputWithoutInstants, {output->F_getLabel()});
    // Input files and readers.
    if (!F_openInputFiles(parameters) || !F_createReaders(parameters))
        return false;
    // GNSS processing needs a sensor that the GNSS engine feeds.
    if (run.m_gnss && F_countGnssEngineSensors(parameters) == 0)
    {
        P_sendMessage(E_warning, MessageId::noGnssEngineSensor);
        run.m_gnss = false;
    }
    if (m_gnssWorker)
        m_gnssWorker->P_setEnabled(run.m_gnss);
    // UTC synchronisation.
    if (!F_searchUtcSynchronisation(parameters, run.m_originDefaulted))
        return false;
    P_settleUtcOrigin(parameters, run.m_originDefaulted);
    // Readers' time origins and sensor adapters, then what the inputs lost: the damaged records the
    // readers leave out.
    if (!F_createSensorAdapters(parameters) ||
        !F_checkInputChannels(parameters.F_getFilterParameters().F_getSystem()))
        return false;
    // IMU frequency and filter version.
    if (!F_detectImuFrequency(parameters, run.m_equipmentType, run.m_sensorFrame, run.m_frequency))
        return false;
    P_leaveOutImuSpikes(run.m_frequency);
    if (!F_checkVornaVersion())
        return false;
    if (parameters.F_getFilterParameters().F_isOutOfStraightness())
        P_sendMessage(E_info, MessageId::outOfStraightnessEnabled);
    // Filter initialisation.
    m_vornaStart = {run.m_sensorFrame, run.m_frequency};
    if (!F_initializeVorna(parameters, run.m_equipmentType, run.m_sensorFrame,
                           parameters.F_getIns().F_getVehicleType(), run.m_frequency, run.m_systemType) ||
        VORNA_GetNavMode(&m_vornaStart.m_navigationMode) != VORNA_STATUS_OK)
        return false;
    if (!F_hasDefaultZuptStatus(parameters, run.m_equipmentType, run.m_systemType))
        P_warnNoDefaultZupt(run.m_equipmentType, run.m_systemType);
    if (F_isStopSignalled())
        return false;
    // Temporary data of the optimized algorithm.
    if (filter.F_getAlgorithm() == TFilterParameters::s_algorithmOptimized &&
        !F_prepareSmoothingData(parameters))
        return false;
    if (run.m_gnss && !F_checkGnssEngineVersion())
        return false;
    // The start.
    {
        std::string now;
        Business_UserInterface_Text::CDateTimeAdaptor().F_format(
            Tools_DateTime::CDateTime(Tools_DateTime::CDateTime::E_localNow), now, 0);
        P_sendMessage(E_info, MessageId::processingStarting, {run.m_frequency, now});
        run.m_started = true;
        run.m_startTime = std::chrono::steady_clock::now();
    }
    // The GNSS worker.
    if (run.m_gnss)
    {
        const int32_t dynamics = run.m_systemType == TFilterParameters::s_systemAirborne ? 4 : 0;
        if (!F_startGnssWorker(dynamics,
                               m_settings->m_general.m_gnssProcessing.m_enableCloseCoupling.F_getBool()))
            return false;
        run.m_gnssStarted = true;
        if (F_isStopSignalled())
            return false;
        // A window spans one GNSS epoch (1 s) at the SIGIL rate (10 Hz) the GNSS engine was started
        // with: a longer one would hold the engine's next epoch back.
        if (!F_prepareSigilCollector(1.0, 10.0))
            return false;
    }
    // The processing period, which every output rate must fit.
    if (!F_setProcessingTimes(run) || !F_checkRatesWithinPeriod(parameters, run.m_start, run.m_end))
        return false;
    // The GNSS files.
    if (run.m_gnss && !F_prepareGnssFiles(run))
        return false;
    // Outputs.
    if (!F_createOutputs(parameters, run.m_frequency, run.m_originDefaulted))
        return false;
    return F_runPasses(run);
}

bool CPelkorInsWorkerThread::F_testVornaLibrary(_S_run& run)
{
    const auto& library = m_settings->m_general.m_vornaLibrary;
    m_debugLibraryName = library.m_debug.F_getText();
    m_releaseLibraryName = library.m_release.F_getText();
    // The file must load and be the library the engine is linked with: a test that loads another
    // file proves nothing of the one every call goes to.
    bool usable = false;
    if (!m_releaseLibraryName.empty())
    {
        if (void* handle = ::dlopen(m_releaseLibraryName.c_str(), RTLD_NOW | RTLD_LOCAL))
        {
            void* entry = ::dlsym(handle, "VORNA_Terminate");
            usable = entry != nullptr && entry == reinterpret_cast<void*>(&VORNA_Terminate);
            ::dlclose(handle);
        }
    }
    if (!usable)
    {
        P_sendMessage(E_error, MessageId::vornaLibraryLoadFailed, {m_releaseLibraryName});
        return false;
    }
    run.m_libraryUsable = true;
    return true;
}

void CPelkorInsWorkerThread::P_makeOverridesAbsolute()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    for (auto& [identifier, path] : m_fileOverrides)
        path = F_absolutePath(path, folder);
    if (!m_roverPath.empty())
        m_roverPath = F_absolutePath(m_roverPath, folder);
    for (auto& [identifier, path] : m_baseStationOverrides)
        path = F_absolutePath(path, folder);
}

bool CPelkorInsWorkerThread::F_loadParameters(_S_run& run)
{
    run.m_parameters = Storage_Xml::F_loadPelkorInsParameters(m_parametersFile, m_roverPath, m_fileOverrides,
                                                              m_baseStationOverrides, m_notifier);
    if (!run.m_parameters)
        run.m_parameters = Storage_Xml::CCormalInsProjectFile::F_load(
            m_parametersFile, m_roverPath, m_fileOverrides, m_baseStationOverrides, m_notifier);
    if (run.m_parameters)
        return true;
    P_sendMessage(E_error, MessageId::parameterFileLoadFailed);
    F_reportSchemaErrors(m_parametersFile);
    return false;
}

void CPelkorInsWorkerThread::P_warnUnknownFileOverrides(const TParameters& parameters)
{
    for (const auto& [identifier, path] : m_fileOverrides)
    {
        if (identifier != "output" && parameters.F_findInputFile(identifier) == nullptr)
            P_sendMessage(E_warning, MessageId::unknownFileIdentifier, {identifier});
    }
}

void CPelkorInsWorkerThread::P_settleUtcOrigin(TParameters& parameters, bool& originDefaulted)
{
    Business_Processing::CProcessingTimeReference& reference = parameters.F_getProcessingTimeReference();
    if (!reference.F_getOrigin().F_isValid())
    {
        const Business_Processing::CQdfDataSource* imuSource = parameters.F_getInsDataSource();
        if (const Business_Processing::CQdfDataFile* file = imuSource ? imuSource->F_getDataFile() : nullptr)
        {
            // An origin that does not compute stays unknown rather than becoming a made-up date.
            const Tools_DateTime::CDateTime origin = file->F_getUtcOrigin() + file->F_getTimeOffset();
            if (origin.F_isValid())
                reference.P_setOrigin(origin);
        }
    }
    else
    {
        originDefaulted = false;
    }
    parameters.F_getOutputDataFile().P_setUtcOrigin(reference.F_getOrigin());
    parameters.F_getOutputDataFile().P_setUtcOriginGiven(reference.F_getOrigin().F_isValid());
}

bool CPelkorInsWorkerThread::F_checkTemporaryFolder(const TParameters& parameters)
{
    if (parameters.F_getFilterParameters().F_getAlgorithm() != TFilterParameters::s_algorithmOptimized &&
        !parameters.F_isHeaveRequested())
        return true;
    std::string folder = Platform::F_getTemporaryFolder();
    std::string reason;
    if (folder.empty())
    {
        // The variables the system's temporary folder is taken from, in its order.
        folder = "/tmp";
        for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
            if (const char* value = std::getenv(name); value && *value)
            {
                folder = value;
                break;
            }
        struct stat status = {};
        reason = ::stat(folder.c_str(), &status) != 0 ? std::strerror(errno) : "it is not a folder";
    }
    else if (::access(folder.c_str(), W_OK | X_OK) != 0)
    {
        reason = std::strerror(errno);
    }
    else
    {
        return true;
    }
    P_sendMessage(E_error, MessageId::temporaryFolderUnusable, {folder, reason});
    return false;
}

bool CPelkorInsWorkerThread::F_setProcessingTimes(_S_run& run)
{
    const Business_Processing::CUserProcessingPeriod& period =
        run.m_parameters->F_getFilterParameters().F_getProcessingPeriod();
    const Business_Processing::CProcessingTime& from = period.F_getFrom().F_getValue();
    const Business_Processing::CProcessingTime& to = period.F_getTo().F_getValue();
    if (from.F_isUndefined())
    {
        if (!F_readFirstImuTime(run.m_start))
        {
            P_sendMessage(E_error, MessageId::imuStartDateMissing);
            return false;
        }
    }
    else
    {
        run.m_start = from;
    }
    // Waiting for a position, the navigation starts with it: the filter holds it for its own time.
    run.m_start = F_getForwardStart(run.m_start);
    if (to.F_isUndefined())
    {
        if (!F_readLastImuTime(run.m_end))
        {
            P_sendMessage(E_error, MessageId::imuEndDateMissing);
            return false;
        }
    }
    else
    {
        run.m_end = to;
    }
    // Times that cannot be compared are refused like a reversed period.
    if (!(run.m_start.F_getElapsedTime() < run.m_end.F_getElapsedTime()))
    {
        P_sendMessage(E_error, MessageId::processingPeriodInconsistent);
        return false;
    }
    if (!F_checkTransponderCodes())
        return false;
    P_warnShortImuData(run.m_end, run.m_frequency);
    P_warnSensorsWithoutData(run.m_start, run.m_end);
    return true;
}

bool CPelkorInsWorkerThread::F_prepareGnssFiles(_S_run& run)
{
    TParameters& parameters = *run.m_parameters;
    P_sendMessage(E_info, MessageId::loadingGnssFiles);
    const bool loaded = F_loadGnssFiles(parameters);
    if (loaded)
        P_sendMessage(E_info, MessageId::gnssFilesLoaded);
    const bool supported = F_checkRoverFile();
    if (!loaded || !supported)
        return false;

    const Tools_DateTime::CDateTime& origin = parameters.F_getProcessingTimeReference().F_getOrigin();
    const Tools_DateTime::CDateTime utcStart = origin + run.m_start.F_getElapsedTime();
    const Tools_DateTime::CDateTime utcEnd = origin + run.m_end.F_getElapsedTime();
    // Receiver files of another mission or day give no epoch to the run: it would end as a success
    // with a free-inertial solution in place of the results.
    Tools_DateTime::CDateTime roverFirst, roverLast;
    const bool roverSpan = F_getRoverTimeSpan(roverFirst, roverLast);
    if (roverSpan && (roverLast < utcStart || utcEnd < roverFirst))
    {
        const Business_Processing::CQdfDataSource* imu = parameters.F_getInsDataSource();
        const Business_Processing::CQdfDataFile* imuFile = imu ? imu->F_getDataFile() : nullptr;
        P_sendMessage(E_error, MessageId::gnssEpochsOutsidePeriod,
                      {parameters.F_getGnssProcessingParameters().F_getRoverPath(), F_utcText(roverFirst),
                       F_utcText(roverLast), F_utcText(utcStart), F_utcText(utcEnd),
                       imuFile ? imuFile->F_getPath() : std::string()});
        return false;
    }
    if (!roverSpan)
        P_sendMessage(E_info, MessageId::gnssTimeInconsistency);

    const Business_Processing::CUserProcessingPeriod& period =
        parameters.F_getFilterParameters().F_getProcessingPeriod();
    const bool bothUndefined =
        period.F_getFrom().F_getValue().F_isUndefined() && period.F_getTo().F_getValue().F_isUndefined();
    if (!bothUndefined)
        P_sendMessage(E_info, MessageId::preparingRoverFile);
    const bool prepared = F_prepareRoverFile(utcStart, utcEnd, bothUndefined);
    if (!bothUndefined)
        P_sendMessage(E_info, prepared ? MessageId::roverFileReady : MessageId::roverFileNotPrepared);
    if (!prepared || F_isStopSignalled())
        return false;

    // The merged reference data go beside the output file, named after the rover file, and take
    // that name with the results.
    const std::filesystem::path outputFolder =
        std::filesystem::path(parameters.F_getOutputDataFile().F_getPath()).parent_path();
    const std::string roverStem =
        std::filesystem::path(parameters.F_getGnssProcessingParameters().F_getRoverPath()).stem().string();
    const std::string merged = F_resultPathToWrite((outputFolder / (roverStem + "-merge.sbf")).string());
    return !merged.empty() && F_mergeBaseStations(parameters, merged);
}

bool CPelkorInsWorkerThread::F_runPasses(_S_run& run)
{
    TParameters& parameters = *run.m_parameters;
    const TFilterParameters& filter = parameters.F_getFilterParameters();
    if (F_isStopSignalled())
        return false;
    if (filter.F_getInitialDirection() == TFilterParameters::s_directionBackward)
    {
        // No pass runs from the end: the run has produced nothing, so it cannot end as a success.
        F_startFromEnd(parameters);
        return false;
    }
    if (!F_runForwardPass(parameters, run.m_equipmentType, run.m_systemType, run.m_aborted, run.m_start,
                          run.m_end))
        return false;
    if (F_isStopSignalled())
        return false;
    const bool optimized = filter.F_getAlgorithm() == TFilterParameters::s_algorithmOptimized;
    if (F_hasBackwardTemporaryFile())
    {
        P_sendMessage(E_info, MessageId::switchingBackwardData);
        if (!run.m_aborted && optimized)
            return F_smoothBesideBackwardReversal(parameters, run.m_aborted);
        if (!F_switchBackwardData())
            return false;
    }
    if (!run.m_aborted && optimized && !F_runSmoothingPass(parameters, run.m_aborted))
        return false;
    if (!run.m_aborted && (parameters.F_isHeaveRequested() || optimized) && !F_writeHeave(parameters))
        return false;
    // A pass after the forward one that met a cut read less than the file held.
    return run.m_aborted || F_checkInputsUncut();
}

} // namespace Application_PelkorIns
