#pragma once

#include "business/time/processing_time.h"
#include "engine/gnss/gnss_engine_library.h"
#include "engine/gnss/gnss_engine_worker_thread.h"
#include "engine/gnss/sigil_data_collector.h"
#include "engine/outputs/jyn_output_fw_bw.h"
#include "engine/outputs/jyn_output_smoothing.h"
#include "engine/outputs/output_channel_creator.h"
#include "engine/outputs/pass_file_channels.h"
#include "engine/outputs/pass_status_writer.h"
#include "engine/outputs/result_files.h"
#include "engine/outputs/smoothing_file_channels.h"
#include "engine/passes/inertial_states.h"
#include "engine/passes/jyn_heave_buffer.h"
#include "engine/passes/jyn_heave_collection.h"
#include "engine/passes/jyn_imu_fw_bw.h"
#include "engine/passes/jyn_smoothing_input.h"
#include "engine/passes/measurement_tally.h"
#include "engine/passes/vorna_interface.h"
#include "engine/readers/reader.h"
#include "engine/readers/reader_for_synchro.h"
#include "engine/readers/reader_gyro_stabilized_mount.h"
#include "engine/readers/reader_imu.h"
#include "engine/readers/reader_live_data.h"
#include "engine/sensors/jyn_external_data_feeder.h"
#include "engine/shell/pelkor_ins_config_file.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"
#include "foundation/thread.h"
#include "parameters/pelkor_ins_parameters.h"
#include "platform/event.h"
#include "platform/file_lock.h"
#include "platform/output_file_set.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_utc_origin.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Application_PelkorIns
{

class CPelkorInsManager;
class CJynDmi;

// Identifier -> path, compared case-sensitively.
using TPathOverrides = std::map<std::string, std::string>;

// How the last run of a worker ended.
enum class E_runResult
{
    none,       // no run has ended
    succeeded,  // every step succeeded
    incomplete, // every step succeeded, but the run lost input data on the way, each loss warned
    failed,     // a step failed
    stopped     // a stop request ended it
};

// The thread that performs one processing job: settings, filter library load test, parameter set,
// inputs, filter initialisation, GNSS engine, outputs and passes, then the completion report and
// the clean-up. Every call into the filter library is made from this thread.
//
// The steps that the inputs, the filter initialisation, the outputs, the passes and the GNSS engine
// provide are the virtual operations below; until they are built each one fails with message 564
// naming what is missing.
class CPelkorInsWorkerThread : public Tools::CThread
{
  public:
    using TParameters = Business_Processing_Ins::CPelkorInsParameters;
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    using TSensor = PelkorIns::Business_Inertial::CAidingSensor;
    // A data source already bound: its data file and channel name.
    using TBoundSource = std::pair<const Business_Processing::CQdfDataFile*, std::string>;
    using TBoundSources = std::vector<TBoundSource>;
    // One water record handed to the filter library: salinity, temperature, pressure.
    struct _S_waterRecord
    {
        double salinity = 0.0;
        double temperature = 0.0;
        double pressure = 0.0;
    };
    // How the density profile in force is chosen.
    struct _S_densityProfileChoice
    {
        static constexpr int32_t s_byTime = 0;
        static constexpr int32_t s_byPosition = 1;
        int32_t m_selection = s_byTime;
        bool m_interpolate = false;
    };
    // The profiles the selection counts as current and as loaded (indices, -1 none).
    struct _S_densityProfileState
    {
        int32_t m_current = -1;
        int32_t m_neighbour = -1;
        bool m_beforeFirst = false;
        int32_t m_slot0 = -1;
        int32_t m_slot1 = -1;
    };

    CPelkorInsWorkerThread(TNotification& notifier, CPelkorInsManager* manager);
    ~CPelkorInsWorkerThread() override;

    // Creates and loads the settings file (the program path with ".conf.xml" added); a missing or
    // unreadable file leaves the defaults. Always true.
    bool InitInstance() override;
    // The whole run; answers 0.
    int Run() override;
    // Starts a run unless one is running (false then).
    bool F_start() override;
    // Sets the stop event and waits until the run has ended; true when the thread has ended too.
    bool F_stop() override;

    // The run inputs, copied in before each start.
    void P_setRunInputs(const std::string& parametersFile, const TPathOverrides& fileOverrides,
                        const TPathOverrides& baseStationOverrides, const std::string& roverPath);
    const std::string& F_getParametersFile() const { return m_parametersFile; }
    const TPathOverrides& F_getFileOverrides() const { return m_fileOverrides; }
    const TPathOverrides& F_getBaseStationOverrides() const { return m_baseStationOverrides; }
    const std::string& F_getRoverPath() const { return m_roverPath; }

    // The result of the last run that ended.
    E_runResult F_getRunResult() const { return m_runResult.load(); }
    bool F_hasRunEnded() const { return m_runEnded.F_isSet(); }

    // The library names the last run read from its settings.
    const std::string& F_getDebugLibraryName() const { return m_debugLibraryName; }
    const std::string& F_getReleaseLibraryName() const { return m_releaseLibraryName; }

    // The settings of the run; none outside a run.
    Application_PelkorIns_Configuration::CPelkorInsConfigFile* F_getSettings() const
    {
        return m_settings.get();
    }

    // Reports the schema errors of a parameters file that could not be loaded, against the schema
    // the settings name (relative: from the program's folder): message 603 for each error, 602
    // when the schema gave no error object. True when there is no schema or the file is valid.
    bool F_reportSchemaErrors(const std::string& parametersFile);

    // The open QDF file of an input data file of the run; none when it was not opened.
    Storage_Qdf::CQdfFile* F_findOpenInputFile(const Business_Processing::CQdfDataFile* dataFile) const;
    // The readers of the run (none before they are created).
    Application_Readers_Ins::CReaderImu* F_getImuReader() const { return m_imuReader.get(); }
    Application_Readers_Ins::CReaderLiveData* F_getLiveDataReader() const { return m_liveDataReader.get(); }
    Application_Readers_Ins::CReaderGyroStabilizedMount* F_getMountReader() const
    {
        return m_mountReader.get();
    }
    const std::vector<std::unique_ptr<Application_Readers::CReaderForSynchro>>& F_getSynchroReaders() const
    {
        return m_synchroReaders;
    }
    // The reader of an aiding sensor; none when it has none.
    Application_Readers::CReader* F_getSensorReader(const TSensor& sensor) const;
    // Source text ("identifier.channel") -> the reader bound to it.
    const std::map<std::string, Application_Readers::CReader*>& F_getUsedSources() const
    {
        return m_usedSources;
    }
    const TBoundSources& F_getBoundSources() const { return m_boundSources; }
    const _S_densityProfileState& F_getDensityProfileState() const { return m_densityProfiles; }
    // The sensor adapters of the run, in the order they were created.
    const std::vector<std::unique_ptr<CJynExternalDataFeeder>>& F_getSensorAdapters() const
    {
        return m_sensorAdapters;
    }
    // What the filter initialisation leaves for the passes and the writers: the time from which the
    // processing waits for a position (undefined when it does not wait), the codes of the GNSS
    // engine's receiver (0 without one) and the prepared SIGIL data.
    const Business_Processing::CProcessingTime& F_getPositionWaitStart() const { return m_positionWaitStart; }
    VORNA_SensorCode F_getGnssPositionCode() const { return m_gnssPositionCode; }
    VORNA_SensorCode F_getGnssAltitudeCode() const { return m_gnssAltitudeCode; }
    VORNA_PrepareSigilData& F_getPreparedSigilData() { return m_preparedSigilData; }
    // The GNSS side of a run with GNSS processing: the engine (null until loaded), the thread that
    // drives it, and the window of SIGIL records the passes fill.
    Business_Processing_Gnss::IGnssEngine* F_getGnssEngine() const { return m_gnssEngine.get(); }
    Application_PelkorIns_Gnss::CGNSSEngineWorkerThread* F_getGnssWorker() const
    {
        return m_gnssWorker.get();
    }
    CSigilDataCollector& F_getSigilCollector() { return m_sigilCollector; }

    // The filter's depth calculation code of a water method: "avrd" for average density, "denp" for a
    // density profile, "stdo" (standard ocean) for any other value.
    static VORNA_SensorCode F_getDepthCalculationCode(int32_t waterMethod);
    // The first position recorded at or after start in the GNSS and USBL channels of the inputs:
    // latitude and longitude in degrees, altitude and geoidal separation in metres, the description
    // of its channel and, when asked, its time. With GNSS processing on, only the first GNSS channel
    // of the live-data file is searched. Every channel read and the live-data file are left where
    // the passes expect them. False when no position was found or a packet could not be read.
    virtual bool F_findInitialPosition(double& latitude, double& longitude, float& altitude,
                                       float& geoidalSeparation, std::string& description,
                                       const Business_Processing::CProcessingTime& start,
                                       Business_Processing::CProcessingTime* found, bool gnssProcessing);
    // The fix found by the last F_findInitialPosition and the next one of its channel, which tell
    // whether the vehicle moved at the start: positions in degrees, their deviations in metres.
    struct _S_startFix
    {
        double latitude = 0.0, longitude = 0.0;
        double latitudeSd = 0.0, longitudeSd = 0.0;
        Business_Processing::CProcessingTime time{Business_Processing::CProcessingTime::E_undefined};
    };
    struct _S_startFixes
    {
        bool found = false; // both fixes
        _S_startFix first, next;
    };
    const _S_startFixes& F_getStartFixes() const { return m_startFixes; }

    // The UTC origin of one open file from its first UTC packet near its start: true with a valid
    // origin when found, true with an invalid one when the file has no usable UTC packet within
    // reach, false on a read error, a malformed packet or a stop request. The file's position is
    // kept.
    bool F_readUtcOrigin(Storage_Qdf::CQdfFile& file, Tools_DateTime::CDateTime& origin,
                         Storage_Qdf_Common::_S_utcSearchReport* report = nullptr);
    // Warns of the UTC packets of a file that its search passed over (warning 725).
    void P_warnUtcPacketsLeftOut(const std::string& path,
                                 const Storage_Qdf_Common::_S_utcSearchReport& report);
    // The records of the one profile of a water-profile database, in the order they were recorded.
    // The database is opened read-only and never created; false when it cannot be opened, has no
    // single profile or no record of it.
    // A path of the job as the system resolves it (absolute, without dot segments): a message names
    // the file that was tried.
    static std::string F_getResolvedPath(const std::string& path);
    // False with what went wrong in reason, when given: the system's reason, the database's, or what the
    // database lacks.
    static bool F_readWaterRecords(const std::string& databasePath, std::vector<_S_waterRecord>& records,
                                   std::string* reason = nullptr);
    // Chooses the density profiles in force at time and loads those that changed into the filter
    // library; false, with a message naming the database, when a chosen profile cannot be read.
    bool F_loadDensityProfile(TParameters& parameters, const _S_densityProfileChoice& choice,
                              const Business_Processing::CProcessingTime& time,
                              const Business_Processing::CProcessingTime& start,
                              const Business_Processing::CProcessingTime& end, bool backward);
    // Loads the profiles of both slots again, as the filter's reversal for the backward pass starts
    // it afresh; false, worded, when one cannot be read.
    bool F_reloadDensityProfiles(TParameters& parameters, const Business_Processing::CProcessingTime& time);

    // The running program's path and its folder.
    static std::string F_getProgramPath();
    static std::string F_getProgramFolder();

    // The heave slot of each output, in the outputs' order: the filter's four heave points go to the
    // first four outputs that ask for heave; the others get CJynOutput::s_noHeaveSlot.
    static std::vector<int32_t> F_getHeaveSlots(const TParameters& parameters);

  protected:
    // The settings file of the run: the program path with ".conf.xml" added.
    virtual std::string F_getSettingsPath() const;
    // Sends the text of the id at the level.
    void P_sendMessage(int level, uint32_t id, const TMessageInserts& inserts = {});
    TNotification& F_getNotifier() const { return m_notifier; }
    CJynSmoothingInput* F_getSmoothingInput() const { return m_smoothingInput.get(); }
    // A zero wait on the stop event.
    bool F_isStopSignalled() const { return m_stopEvent.F_isSet(); }
    // Pending steps end with this: message 564 naming the step, at level error; answers false.
    bool F_reportMissingStep(const std::string& step);

    void P_requestStop() override { m_stopEvent.P_set(); }

    // Steps of the run built elsewhere. Each reports its own failure.
    // Whether the GNSS engine can run; when it cannot, F_getGnssEngineMissing says why.
    virtual bool F_gnssEngineIsAvailable();
    const std::string& F_getGnssEngineMissing() const { return m_gnssEngineMissing; }
    // The GNSS engine of this run: by default made by the adapter library found beside the program.
    virtual std::unique_ptr<Business_Processing_Gnss::IGnssEngine> F_newGnssEngine();
    // Cleans the aiding-sensor labels, then checks the parameter set.
    virtual bool F_checkParameters(TParameters& parameters);
    // Warns of each calibration period that asks for a calibration the filter cannot make.
    void P_checkCalibrationPeriods(const TParameters& parameters);
    virtual bool F_openInputFiles(TParameters& parameters);
    virtual bool F_createReaders(TParameters& parameters);
    // Aiding sensors of the GPS kind that take their data from the GNSS engine.
    virtual uint32_t F_countGnssEngineSensors(const TParameters& parameters);
    // Finds each input file's UTC origin; sets originDefaulted when the IMU file's origin had to be
    // fixed to today.
    virtual bool F_searchUtcSynchronisation(TParameters& parameters, bool& originDefaulted);
    // Density-profile times, the readers' time origins and the sensor adapters.
    virtual bool F_createSensorAdapters(TParameters& parameters);
    // One adapter per enabled aiding sensor with a reader, in the parameters' order (a class
    // without one is reported and skipped), then the mount's and one per synchronisation reader;
    // the aiding sensors open their pass buffers for the run's direction.
    bool F_createAidingSensors(TParameters& parameters);
    virtual bool F_detectImuFrequency(TParameters& parameters, int32_t& equipmentType, int32_t& sensorFrame,
                                      uint32_t& frequency);
    virtual bool F_checkVornaVersion();

    // Reader binding. A candidate channel for a reader, in the input files' order: the first whose
    // name begins with the kind text, else the first supported one; sources in the exclusion list
    // are skipped.
    bool F_findDataSource(TParameters& parameters, const Application_Readers::CReader& reader,
                          const char* kind, std::string& fileIdentifier, std::string& channelName,
                          const TBoundSources* exclusion);
    // Opens the reader on the source's channel; false when the source is already bound.
    bool F_bindReader(TParameters& parameters, Application_Readers::CReader& reader,
                      const Business_Processing::CQdfDataSource& source);
    // Fewer than two users (IMU, enabled aiding sensors, mount) name that file and channel.
    bool F_isSourceFree(const TParameters& parameters,
                        const Business_Processing::CQdfDataSource& source) const;
    // The reader of the sensor's class; none for a class without one.
    std::unique_ptr<Application_Readers::CReader>
    F_createSensorReader(const TSensor& sensor, const TParameters& parameters, bool explicitSource);
    // Every bound reader gets the parameter set's UTC origin and its time offset from it.
    void P_setReaderTimeOrigins(TParameters& parameters);
    // The current inertial position (radians) for the choice of a density profile by position;
    // false while there is none.
    virtual bool F_getInertialPosition(double& latitude, double& longitude);
    // Configures the filter library from the parameters and the initial conditions; the equipment
    // type goes out as the one used, the system type as the library's after initialisation.
    virtual bool F_initializeVorna(TParameters& parameters, int32_t& equipmentType, int32_t sensorFrame,
                                   int32_t vehicleType, uint32_t frequency, int32_t& systemType);
    // The filter library's entry points (a stand-in in tests).
    CVornaInterface& F_getVorna() const { return *m_vorna; }
    void P_setVornaInterface(CVornaInterface& vorna) { m_vorna = &vorna; }
    // Adds a sensor adapter of the run.
    void P_addSensorAdapter(std::unique_ptr<CJynExternalDataFeeder> adapter)
    {
        m_sensorAdapters.push_back(std::move(adapter));
    }
    // False when the equipment has no default ZUPT status for the system (the run goes on).
    virtual bool F_hasDefaultZuptStatus(const TParameters& parameters, int32_t equipmentType,
                                        int32_t systemType);
    // Of an equipment without a default ZUPT status, what that means for the run, told once; nothing
    // on a system where no equipment has a ZUPT by default.
    void P_warnNoDefaultZupt(int32_t equipmentType, int32_t systemType);
    // The smoothing data input and the IMU pass buffer of the optimized algorithm.
    virtual bool F_prepareSmoothingData(TParameters& parameters);
    virtual bool F_checkGnssEngineVersion();
    virtual bool F_startGnssWorker(int32_t dynamicsMode, bool closeCoupling);
    // A SIGIL window of span seconds at rate records a second.
    virtual bool F_prepareSigilCollector(double span, double rate);
    // The time of the first and of the last IMU record; false, without a message, when it cannot be
    // read.
    virtual bool F_readFirstImuTime(Business_Processing::CProcessingTime& time);
    virtual bool F_readLastImuTime(Business_Processing::CProcessingTime& time);
    // Warns when the IMU data end before the data do: an IMU file cut short, an IMU channel that
    // ends before the processing period or before the other inputs. The readers are left on their
    // first packets.
    void P_warnShortImuData(const Business_Processing::CProcessingTime& periodEnd, uint32_t frequency);
    // Reads every channel of the run's readers once through the checked reading of the QDF library:
    // the readers then leave out the records it left out (dated out of time order, of another size),
    // and what each input file lost is warned; a channel's first record that the records after it belie
    // by more than the job's vehicles (systemType, the job's) can do is left out too. False, without a
    // message, on a stop request.
    bool F_checkInputChannels(int32_t systemType);
    // Once the IMU period is known: leaves out the IMU records of the checked reading whose increments
    // over that period lie beyond the filter's saturation rates, as damaged values, and warns of
    // every IMU record left out for its values.
    void P_leaveOutImuSpikes(uint32_t frequency);
    // Fails the run, naming the file and the cut, when an input file is shorter now than when it was
    // opened: the pass that read it met the cut as if it were the end of the data.
    bool F_checkInputsUncut();
    // The warning of records of a channel left out, their dates file ticks shifted by the channel's
    // time offset.
    void P_warnLeftOut(std::uint32_t id, const std::string& path, const std::string& channel,
                       std::int64_t shift, std::size_t count, std::int64_t first, std::int64_t last,
                       const std::string& filled);
    void P_warnLeftOut(std::uint32_t id, const Application_Readers::CReader& reader, std::size_t count,
                       std::int64_t first, std::int64_t last, const std::string& filled);
    // The warning of a channel's first record left out, at that file time (s), for lying that far (in
    // the unit) from what the records after it give, beyond its deviation.
    void P_warnFirstRecordDamaged(const Application_Readers::CReader& reader, double seconds, double gap,
                                  double sd, const char* unit);
    // Warns of each aiding sensor, whatever its kind, read from a channel with no record inside the
    // processing period (empty, or of a file of another mission or day): the run goes on without it.
    void P_warnSensorsWithoutData(const Business_Processing::CProcessingTime& start,
                                  const Business_Processing::CProcessingTime& end);
    // Whether an output left out the grid instants of a step too long to interpolate.
    bool F_haveOutputsLeftOutInstants() const;
    virtual bool F_loadGnssFiles(TParameters& parameters);
    virtual bool F_checkRoverFile();
    // The UTC dates of the rover file's first and last epochs; false when they cannot be told.
    virtual bool F_getRoverTimeSpan(Tools_DateTime::CDateTime& first, Tools_DateTime::CDateTime& last);
    virtual bool F_prepareRoverFile(const Tools_DateTime::CDateTime& utcStart,
                                    const Tools_DateTime::CDateTime& utcEnd, bool bothEndsUndefined);
    virtual bool F_mergeBaseStations(TParameters& parameters, const std::string& mergedPath);
    virtual bool F_createOutputs(TParameters& parameters, uint32_t frequency, bool originDefaulted);
    // Refuses result names that are inputs or folders (every name of the plan and the GNSS files),
    // then removes what killed runs left beside the results and in the temporary folder.
    bool F_checkResultPaths(const TParameters& parameters);
    // The temporary that stands for a result file (a folder: the path in it that stands for the file,
    // the files written beside it there going with it); empty, after a message, when none could be
    // made.
    std::string
    F_resultPathToWrite(const std::string& finalPath,
                        Platform::CTemporaryFile::E_kind kind = Platform::CTemporaryFile::E_kind::file);
    // Closes the forward and smoothed result files still open, which writes their last bytes; false,
    // after a message naming the file and the system's reason, when one of them could not be written.
    bool F_closeResultFiles();
    // At the end of the run, once the result files are closed: names them and removes the earlier
    // results under the plan's other names (keep), or removes them and leaves the earlier results as
    // they were. False, after a message, when one could not be named.
    bool F_commitResults(bool keep);
    // The backward file closed and the name of its time-order copy reserved (empty, after a
    // message, when none could be).
    struct _S_backwardReversal
    {
        std::string m_source;
        std::string m_destination;
        std::uint32_t m_flushSeconds = 0;
    };
    _S_backwardReversal F_prepareBackwardReversal();
    // The copy itself: touches nothing of the worker but its stop event (and its progress when told).
    // writeError: the system's error number of a write of the copy that failed, 0 for none.
    bool F_reverseBackward(const _S_backwardReversal& reversal, bool reportProgress, int& writeError);
    // Removes the backward temporary; false, after a message unless the run was stopped, when the
    // copy failed.
    bool F_finishBackwardReversal(const _S_backwardReversal& reversal, bool reversed, int writeError);
    // Processing that starts from the end of the data.
    virtual bool F_startFromEnd(TParameters& parameters);
    // The forward pass, which runs the backward pass for the optimized algorithm; sets aborted when
    // it meets the stop event.
    virtual bool F_runForwardPass(TParameters& parameters, int32_t equipmentType, int32_t systemType,
                                  bool& aborted, const Business_Processing::CProcessingTime& start,
                                  const Business_Processing::CProcessingTime& end);
    virtual bool F_hasBackwardTemporaryFile();
    // Rewrites the backward temporary file in forward time order.
    virtual bool F_switchBackwardData();
    // The rewriting of the backward file run beside the smoothing pass and the heave, which do not
    // read it; false when any of them fails, the rewriting's failure told as F_switchBackwardData
    // tells it.
    bool F_smoothBesideBackwardReversal(TParameters& parameters, bool& aborted);
    // Creates the smoothing output file and runs the smoothing pass.
    virtual bool F_runSmoothingPass(TParameters& parameters, bool& aborted);
    virtual bool F_writeHeave(TParameters& parameters);
    // The status, ZUPT, GNSS position and filter user packets of one pass step (pass 0 forward, 1
    // backward) over [t0, t1]; statusStep tells the step of the cycle that writes the sensor and
    // per-cycle packets, last that it is the pass's last record. False ends the pass.
    virtual bool F_writePassStatus(std::int32_t pass, const Business_Processing::CProcessingTime& t0,
                                   const Business_Processing::CProcessingTime& t1,
                                   const Business_Processing::CProcessingTime& lastKalmanTime,
                                   bool statusStep, bool last, const std::vector<_S_sensorEvent>& events);
    // The GNSS position of the engine's epoch that the feed closing a pass took, dated at the instant
    // that ends the pass: that feed has no step of its own to write it.
    void P_writeClosingGnssPvt(std::int32_t pass, const Business_Processing::CProcessingTime& time,
                               const std::vector<_S_sensorEvent>& events);
    // The merged statuses of one smoothed step at time; lastSlot during the last time slot.
    virtual bool F_writeMergedStatus(const Business_Processing::CProcessingTime& time, bool lastSlot);
    // The filter's user packets of the smoothing (the R&D option), once per merged time slot, at the
    // end of the slot.
    bool F_writeSmoothingUserPackets(const Business_Processing::CProcessingTime& time);
    // Of a pass step that writes nothing, the statuses the smoothing pass pairs (at the steps of the
    // cycle that write them).
    bool F_keepStatusForSmoothing(const Business_Processing::CProcessingTime& lastKalmanTime,
                                  bool statusStep);

    // The result files and outputs of the run (F_createOutputs makes them).
    const _S_resultFilePlan& F_getResultPlan() const { return m_plan; }
    const std::string& F_getBackwardTemporaryPath() const { return m_backwardTemporaryPath; }
    const std::vector<std::unique_ptr<CJynOutputFwBw>>& F_getPassOutputs() const { return m_passOutputs; }
    const std::vector<std::unique_ptr<CJynOutputSmoothing>>& F_getSmoothingOutputs() const
    {
        return m_smoothingOutputs;
    }
    // Heave slot -> its delayed and real-time heave buffers.
    THeaveBufferMap& F_getHeaveBuffers() { return m_heaveBuffers; }
    // The writer of the passes' status packets; none before the outputs are made.
    CPassStatusWriter* F_getStatusWriter() const { return m_statusWriter.get(); }
    // The special channels of the forward (0) and backward (1) files, and those of the smoothed file.
    const _S_passFileChannels& F_getPassChannels(std::int32_t pass) const
    {
        return m_passChannels[pass != 0];
    }
    const _S_smoothingFileChannels& F_getSmoothingChannels() const { return m_smoothingChannels; }
    Storage_Qdf::CQdfFile* F_getSmoothingFile() const { return m_smoothingFile.get(); }

    // Unloads the GNSS files and stops the GNSS worker.
    virtual void P_stopGnssEngine();
    // Asks the GNSS engine to abandon a merge in progress.
    virtual void P_abandonGnssMerge();
    // Deletes the readers, adapters, heave buffers, output files and channels of the run.
    virtual void P_deleteRunObjects();

  private:
    // The steps of F_initializeVorna, in their order; each words its own failure.
    bool F_failVorna(uint32_t id, const TMessageInserts& inserts = {});
    bool F_failVornaStatus(uint32_t id, VORNA_Status status);
    // True, worded, when the accuracy is given below zero.
    bool F_refuseNegativeAccuracy(const Business_UserInterface_Text::CNumericalInput<double>& input,
                                  const char* item);
    bool F_prepareVornaRecords(TParameters& parameters, int32_t& equipmentType, int32_t vehicleType,
                               uint32_t frequency, VORNA_InitStructure& init,
                               VORNA_ExtendedInitStructure& extended);
    bool F_setVornaInitialPosition(TParameters& parameters, VORNA_InitStructure& init,
                                   VORNA_ExtendedInitStructure& extended);
    bool F_setVornaInitialMotion(TParameters& parameters, VORNA_InitStructure& init,
                                 VORNA_ExtendedInitStructure& extended);
    bool F_setVornaFilterOptions(TParameters& parameters, int32_t sensorFrame, uint32_t frequency,
                                 VORNA_InitStructure& init, VORNA_ExtendedInitStructure& extended);
    bool F_startVornaLibrary(TParameters& parameters, VORNA_InitStructure& init,
                             VORNA_ExtendedInitStructure& extended, int32_t& systemType);
    bool F_setVornaMisalignmentAndHeave(TParameters& parameters);
    bool F_configureVornaSensors(TParameters& parameters, int32_t systemType);
    // The steps of F_createReaders, in their order: the IMU reader, the live data reader, the aiding
    // sensors' readers, the mount's reader and the synchronised outputs' readers.
    bool F_createImuReader(TParameters& parameters);
    bool F_createLiveDataReader(TParameters& parameters);
    bool F_createAidingSensorReaders(TParameters& parameters);
    bool F_createMountReader(TParameters& parameters);
    bool F_createSynchroReaders(TParameters& parameters);

    // The local state of one run.
    struct _S_run
    {
        std::unique_ptr<TParameters> m_parameters;
        bool m_libraryUsable = false;
        bool m_gnss = false;
        bool m_gnssStarted = false;
        bool m_originDefaulted = false;
        bool m_started = false;
        bool m_aborted = false;
        int32_t m_equipmentType = 0;
        int32_t m_sensorFrame = 0;
        int32_t m_systemType = 0;
        uint32_t m_frequency = 0;
        Business_Processing::CProcessingTime m_start;
        Business_Processing::CProcessingTime m_end;
        std::chrono::steady_clock::time_point m_startTime;
    };

    // The forward pass's steps: written, or run without writing anything until the filter's heading
    // hypotheses end (ended: the time of the last step).
    enum class E_forwardRun
    {
        writing,
        untilHeadingChosen
    };
    bool F_runForwardSteps(TParameters& parameters, int32_t equipmentType, int32_t systemType, bool& aborted,
                           const Business_Processing::CProcessingTime& start,
                           const Business_Processing::CProcessingTime& end, E_forwardRun mode,
                           Business_Processing::CProcessingTime& ended);
    // After the run that writes nothing: the filter initialised again, with the heading the fixes chose
    // when they chose one, for the pass that writes. False when that failed (told).
    bool F_restartWithChosenHeading(TParameters& parameters, int32_t equipmentType, int32_t systemType,
                                    const Business_Processing::CProcessingTime& start,
                                    const Business_Processing::CProcessingTime& ended);
    // The horizontal deviation of a start position found in the data after their start.
    // Without a start speed in the job, the speed between the first two fixes when they show that the
    // vehicle moved at the start of the run (at runStart), with the deviation of their spacing and of
    // an acceleration the system's vehicles may have meanwhile.
    void P_setStartSpeedFromFixes(VORNA_InitStructure& init, VORNA_ExtendedInitStructure& extended,
                                  const Business_Processing::CProcessingTime& runStart,
                                  const std::string& description);
    // The largest acceleration (m/s²) and the largest speed (m/s) of the system's vehicles; those of an
    // aircraft for any system but the maritime, hydrographic and land ones.
    static double F_largestAcceleration(int32_t systemType);
    static double F_fastestVehicle(int32_t systemType);
    // The start of the data a run with that processing start reads: the start itself when given,
    // else the first IMU record's time.
    Business_Processing::CProcessingTime F_getDataStart(const Business_Processing::CProcessingTime& start);
    void P_widenLatePosition(const VORNA_InitStructure& init, VORNA_ExtendedInitStructure& extended,
                             const Business_Processing::CProcessingTime& start,
                             const Business_Processing::CProcessingTime& found);

    // The result file of a pass (0 forward, 1 backward) with its special channels; none, worded, when
    // it cannot be made.
    std::unique_ptr<Storage_Qdf::CQdfFile> F_createOutputFile(const std::string& path,
                                                              TParameters& parameters, std::int32_t pass);
    // Creates the smoothed file when the plan has one; true without.
    bool F_createSmoothingOutput(TParameters& parameters);
    _S_resultFileIdentity F_getResultIdentity(const TParameters& parameters) const;
    std::vector<CJynAidingSensor*> F_getAidingSensors() const;
    // Whether the run has a sensor the filter's displacement calibration works on: the first
    // bottom-track DVL, or else the odometer.
    bool F_hasCalibratedSensor() const;
    // The odometer the displacement calibration works on: a run's DMI when it has no bottom-track DVL.
    CJynDmi* F_getCalibratedOdometer() const;
    // Warns of the calibration periods of the pass that gave no estimate (warning 732), each making
    // the results unsound.
    void P_reportUnmadeCalibrations();
    // The passes (engine/passes/pelkor_ins_worker_passes.cpp).
    // Where the forward pass starts: the processing period's start, or the time of the position waited
    // for when that comes later (the filter starts from that position, at its time).
    Business_Processing::CProcessingTime
    F_getForwardStart(const Business_Processing::CProcessingTime& periodStart) const;
    bool F_prepareForwardReading(const Business_Processing::CProcessingTime& start);
    bool F_rewindInputFiles();
    bool F_feedAidingSensors(bool forward, const Business_Processing::CProcessingTime& t0,
                             const Business_Processing::CProcessingTime& t1,
                             const Business_Processing::CProcessingTime& lastKalmanTime,
                             std::vector<_S_sensorEvent>& events);
    bool F_runBackwardPass(CJynImuFwBw& feed, TParameters& parameters,
                           const Business_Processing::CProcessingTime& lastKalmanTime, std::uint32_t count,
                           bool& aborted, const Business_Processing::CProcessingTime& start,
                           const Business_Processing::CProcessingTime& end);
    // Steps of F_runForwardPass: the Kalman cycle closed at t1, the heave buffers, outputs, status and
    // smoothing store of one step, and the reversal of the optimized algorithm for the backward pass.
    bool F_runForwardKalmanCycle(TParameters& parameters, bool densityProfiles,
                                 const _S_densityProfileChoice& profileChoice,
                                 const Business_Processing::CProcessingTime& t1,
                                 const Business_Processing::CProcessingTime& start,
                                 const Business_Processing::CProcessingTime& end);
    bool F_writeForwardStep(CJynImuFwBw& feed, CJynSmoothingInput* store,
                            const Business_Processing::CProcessingTime& t0,
                            const Business_Processing::CProcessingTime& t1,
                            const Business_Processing::CProcessingTime& lastKalman, bool kalman,
                            const std::vector<_S_sensorEvent>& events);
    bool F_reverseForBackwardPass(CJynImuFwBw& feed, TParameters& parameters, CJynSmoothingInput* store,
                                  bool densityProfiles, const Business_Processing::CProcessingTime& t1);
    // The smoothing store of one forward step: the covariance at a slot's start, then the states at t0.
    bool F_storeForwardStep(CJynSmoothingInput& store, bool slotStart,
                            const Business_Processing::CProcessingTime& t0,
                            const Business_Processing::CProcessingTime& t1);
    // The Kalman cycle that closes a forward slot at t1, with the covariance it predicted stored;
    // chosen: the run that writes nothing has seen the heading hypotheses end.
    bool F_closeForwardSlot(TParameters& parameters, bool densityProfiles,
                            const _S_densityProfileChoice& profileChoice,
                            const Business_Processing::CProcessingTime& t1,
                            const Business_Processing::CProcessingTime& start,
                            const Business_Processing::CProcessingTime& end, CJynSmoothingInput* store,
                            bool writing, bool& chosen);
    // One IMU step through the feed's record: the modes of the periods, then the filter; the
    // increments negated backwards.
    bool F_integrateRecord(CJynImuFwBw& feed, bool forward);
    // The pass outputs of one step; the calibration channels and the error estimates go to the first
    // output only, so that each packet is written once. kalman: a Kalman cycle ended at this step.
    bool F_writePassOutputs(bool forward, const Business_Processing::CProcessingTime& t0,
                            const Business_Processing::CProcessingTime& t1,
                            const std::vector<_S_sensorEvent>& events, bool kalman);
    // The measurement counts of a pass: every aiding sensor of the run, named with the job
    // parameters that set its model and the IMU's.
    void P_startMeasurementTally(const TParameters& parameters, const std::string& passName);
    // What the Kalman cycle that closed at time made of each aiding sensor's measurements.
    void P_judgeMeasurements(const Business_Processing::CProcessingTime& time);
    // Lets the GNSS engine hand the pass its first epoch.
    void P_armGnssPass();
    // Ends the pass's counts: first the measurements the adapters read and the pass did not offer,
    // those left behind their steps and those at the instant that ends the pass.
    void P_finishMeasurementTally(const Business_Processing::CProcessingTime& passEnd);
    // Whether the passes apply density profiles (the water method is "density-profile"), and how
    // they choose them.
    static std::pair<bool, _S_densityProfileChoice> F_getDensityProfileChoice(const TParameters& parameters);
    void P_reportPassProgress(const Business_Processing::CProcessingTime& time,
                              const Business_Processing::CProcessingTime& start, double periodSeconds,
                              std::chrono::steady_clock::time_point& last, bool force = false);

    // The GNSS side of one pass: whether it runs, the engine's SIGIL buffer once fetched and the
    // state of the SIGIL window.
    struct _S_gnssPass
    {
        bool m_on = false;
        Business_Processing_Gnss::_S_sigilData* m_buffer = nullptr;
        std::uint32_t m_capacity = 0;
        bool m_firstWindow = true;
        bool m_windowComplete = false;
    };
    // Names the engine's PVT output after the result and hands the direction to the GNSS worker;
    // false, without a message, when the worker is not ready for it. Nothing without GNSS.
    bool F_startGnssPass(const TParameters& parameters, bool forward, _S_gnssPass& gnss);
    // The GNSS worker computes a pass and may be given SIGIL data.
    bool F_isGnssWorkerInPass() const;
    // The engine's SIGIL buffer, fetched while the engine waits for it.
    void P_fetchSigilBuffer(_S_gnssPass& gnss);
    // Collects the SIGIL sample of the step when the engine's window asks for it.
    void P_collectSigilWindow(_S_gnssPass& gnss, bool forward, const Business_Processing::CProcessingTime& t0,
                              const Business_Processing::CProcessingTime& t1);
    // A complete window goes to the engine and to the pass file's SIGIL channels.
    void P_fillSigilWindow(_S_gnssPass& gnss, std::int32_t pass);
    // Ends the engine's computation of the pass and waits, bounded and watching the stop event,
    // until the GNSS worker is ready again; false, worded, when the computation failed or did not
    // end. A stopped run does not wait for the engine.
    bool F_endGnssPass(_S_gnssPass& gnss);
    // The end of the forward pass that writes: its counts, the reversal and the backward pass of the
    // optimized algorithm, the GNSS engine's end of the pass.
    bool F_finishForwardPass(CJynImuFwBw& feed, TParameters& parameters, CJynSmoothingInput* store,
                             bool densityProfiles, _S_gnssPass& gnss, bool ok, bool& aborted,
                             std::uint32_t count, const Business_Processing::CProcessingTime& t1,
                             const Business_Processing::CProcessingTime& start,
                             const Business_Processing::CProcessingTime& end);

    // Steps 1 to 25 of the run; false at the first that fails.
    bool F_runSteps(_S_run& run);
    bool F_testVornaLibrary(_S_run& run);
    void P_makeOverridesAbsolute();
    bool F_loadParameters(_S_run& run);
    void P_warnUnknownFileOverrides(const TParameters& parameters);
    void P_settleUtcOrigin(TParameters& parameters, bool& originDefaulted);
    bool F_setProcessingTimes(_S_run& run);
    // Refuses, with a message each, the output rates longer than the processing period: their
    // outputs would hold no navigation packet.
    bool F_checkRatesWithinPeriod(const TParameters& parameters,
                                  const Business_Processing::CProcessingTime& start,
                                  const Business_Processing::CProcessingTime& end);
    // Takes the lock of the run's output files, beside its output; false, after a message, when
    // another run holds it.
    bool F_reserveOutputs(const TParameters& parameters);
    // The folder of the run's working files, when the run keeps any (the optimized algorithm, heave):
    // false, with the folder and the system's reason, when no file can be made there.
    bool F_checkTemporaryFolder(const TParameters& parameters);
    // Each USBL channel of several beacons needs the code of the vehicle's transponder, and fixes of
    // it: false, said, otherwise.
    bool F_checkTransponderCodes();
    bool F_prepareGnssFiles(_S_run& run);
    bool F_runPasses(_S_run& run);
    // The file of some bound source of the run.
    bool F_isFileUsed(const Business_Processing::CQdfDataFile* dataFile) const;
    // Adds the source to the bound sources.
    void P_addBoundSource(const Business_Processing::CQdfDataSource& source);
    // Counts, reads and loads one profile into the filter library.
    bool F_loadProfile(TParameters& parameters, int32_t index, int slot,
                       const Business_Processing::CProcessingTime& time);
    // Message 29 or 30 with the elapsed time.
    void P_reportEnd(bool succeeded, std::chrono::steady_clock::time_point since);

    TNotification& m_notifier;
    CPelkorInsManager* m_manager;
    std::unique_ptr<Application_PelkorIns_Configuration::CPelkorInsConfigFile> m_settings;
    Platform::CEvent m_stopEvent{true, false};
    Platform::CEvent m_runEnded{true, false};
    std::string m_parametersFile;
    TPathOverrides m_fileOverrides;
    TPathOverrides m_baseStationOverrides;
    std::string m_roverPath;
    std::string m_debugLibraryName;
    std::string m_releaseLibraryName;
    std::atomic<E_runResult> m_runResult{E_runResult::none};
    // The run lost input data (a damaged record left out, a file cut short), each loss warned.
    bool m_inputLost = false;
    // A pass warned that the filter did not bear its solution out: the results are kept, the run
    // does not end as a sound one.
    bool m_resultsUnsound = false;
    // What the filter made of the horizontal measurements (fixes, speeds, ranges; not a depth nor a
    // pressure) offered since the flags were last cleared, and the sensors of those offered since the
    // last Kalman cycle.
    struct _S_horizontalAid
    {
        bool weighed = false; // taken or rejected
        bool refused = false; // refused for the cycle by the job
    } m_horizontalAid;
    std::set<const CJynAidingSensor*> m_horizontalOffered;
    // The checked reading found the IMU channel cut short.
    bool m_imuCutShort = false;
    // IMU records of the checked reading that may lie beyond the filter's saturation rates once the
    // IMU period is known, and those beyond what an IMU measures at any rate (infinite norms), in file
    // order.
    struct _S_imuSpike
    {
        std::uint64_t position;
        std::int64_t ticks; // the record's date
        double angle;       // rad, the norm of its increments
        double speed;       // m/s
    };
    std::vector<_S_imuSpike> m_imuSpikes;
    // Why the GNSS engine cannot run, as F_gnssEngineIsAvailable found.
    std::string m_gnssEngineMissing;

    // Objects of a run. The files are declared before the readers, which refer to their channels.
    std::map<const Business_Processing::CQdfDataFile*, std::unique_ptr<Storage_Qdf::CQdfFile>> m_inputFiles;
    std::unique_ptr<Application_Readers_Ins::CReaderImu> m_imuReader;
    std::unique_ptr<Application_Readers_Ins::CReaderLiveData> m_liveDataReader;
    std::unique_ptr<Application_Readers_Ins::CReaderGyroStabilizedMount> m_mountReader;
    std::vector<std::unique_ptr<Application_Readers::CReaderForSynchro>> m_synchroReaders;
    std::map<const TSensor*, std::unique_ptr<Application_Readers::CReader>> m_sensorReaders;
    // After the readers, which they read through.
    std::vector<std::unique_ptr<CJynExternalDataFeeder>> m_sensorAdapters;
    // What the passes keep for the smoothing pass (the optimized algorithm only).
    std::unique_ptr<CJynSmoothingInput> m_smoothingInput;
    std::map<std::string, Application_Readers::CReader*> m_usedSources;
    TBoundSources m_boundSources;
    uint32_t m_processedGnssReaderCount = 0;
    _S_densityProfileState m_densityProfiles;
    CMeasurementTally m_measurementTally{m_notifier};
    // The inertial errors the filter estimates, as its initialisation set them.
    _S_inertialStates m_inertialStates;
    // The time of the data's last record when the forward pass completed its last cycle past it.
    Business_Processing::CProcessingTime m_dataEnd = Business_Processing::CProcessingTime::F_invalid();
    std::map<const CJynExternalDataFeeder*, std::size_t> m_tallyIndex;
    CVornaInterface* m_vorna = &CVornaInterface::F_getLibrary();
    _S_startFixes m_startFixes;
    Business_Processing::CProcessingTime m_positionWaitStart{
        Business_Processing::CProcessingTime::E_undefined};
    // Messages other than errors are held back while the start's heading is being found: the pass
    // that writes says them.
    bool m_quietMessages = false;
    // What the filter was initialised with, for a forward pass that initialises it again.
    struct _S_vornaStart
    {
        int32_t m_sensorFrame = 0;
        uint32_t m_frequency = 0;
        // Its navigation mode, the one in force outside the job's navigation-mode periods.
        int32_t m_navigationMode = 0;
    } m_vornaStart;
    // The start's heading and its standard deviation (rad) that the fixes told.
    bool m_startHeadingTold = false;
    double m_startHeading = 0.0;
    double m_startHeadingSd = 0.0;
    // Whether the forward filter applies each correction whole at the next step (no smoothing time);
    // the backward filter always does.
    bool m_forwardCorrectionsWhole = false;
    VORNA_SensorCode m_gnssPositionCode = 0;
    VORNA_SensorCode m_gnssAltitudeCode = 0;
    VORNA_PrepareSigilData m_preparedSigilData{};
    // Declared in this order so that the worker goes first, then the engine, then its library.
    Application_PelkorIns_Gnss::CGnssEngineLibrary m_gnssLibrary;
    std::unique_ptr<Business_Processing_Gnss::IGnssEngine> m_gnssEngine;
    std::unique_ptr<Application_PelkorIns_Gnss::CGNSSEngineWorkerThread> m_gnssWorker;
    CSigilDataCollector m_sigilCollector;

    // The result files and outputs of the run.
    _S_resultFilePlan m_plan;
    std::string m_backwardTemporaryPath;
    // The backward pass's file in the temporary folder, owned by the run.
    std::unique_ptr<Platform::CTemporaryFile> m_backwardTemporary;
    // The result files, written under temporaries and named at the end of a run that did not fail.
    Platform::COutputFileSet m_resultFiles;
    // Held from the parameter check until the result files are named: one run at a time writes them.
    Platform::CFileLock m_outputLock;
    COutputChannelFactory m_channelFactory;
    COutputChannelCreator* m_creator = nullptr;
    std::vector<std::unique_ptr<CJynOutputFwBw>> m_passOutputs;
    std::vector<std::unique_ptr<CJynOutputSmoothing>> m_smoothingOutputs;
    THeaveBufferMap m_heaveBuffers;
    std::unique_ptr<CPassStatusWriter> m_statusWriter;
    // The data file that stands for the GNSS engine (the input "internal"), when the run has one.
    const Business_Processing::CQdfDataFile* m_gnssEngineFile = nullptr;
    _S_passFileChannels m_passChannels[2];
    _S_smoothingFileChannels m_smoothingChannels;
    // After the outputs, whose channels they hold.
    std::unique_ptr<Storage_Qdf::CQdfFile> m_forwardFile;
    std::unique_ptr<Storage_Qdf::CQdfFile> m_backwardFile;
    std::unique_ptr<Storage_Qdf::CQdfFile> m_smoothingFile;
    // The calls of P_reportPassProgress, which reads the clock at some of them only.
    std::uint32_t m_progressCalls = 0;
};

} // namespace Application_PelkorIns
