// The forward, backward and smoothing passes of a run: every IMU record through the filter with
// the aiding measurements of its interval, the outputs of every step, and what the smoothing pass
// needs stored on the way.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "business/gnss_engine/gnss_engine.h"
#include "engine/readers/reader_usbl.h"
#include "engine/sensors/jyn_aiding_sensor.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/sensors/jyn_dvl.h"
#include "engine/sensors/jyn_gps.h"
#include "engine/sensors/jyn_usbl.h"
#include "parameters/ins.h"
#include "storage_xml/dom/element_readers.h"
#include "vorna/sensor_codes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Application_PelkorIns
{

using Business_Processing::CProcessingTime;
using Business_Processing_Gnss::IGnssEngine;
using TFilterParameters = ::Business_Processing_Ins::CVornaProcessingParameters;

namespace
{

constexpr std::uint32_t c_transponderMissing = 47;
constexpr std::uint32_t c_forwardPass = 203;
constexpr std::uint32_t c_backwardPass = 204;
constexpr std::uint32_t c_smoothingPass = 205;
constexpr std::uint32_t c_dataAccessFailed = 538;
constexpr std::uint32_t c_reverseFailed = 540;
constexpr std::uint32_t c_imuFailed = 541;
constexpr std::uint32_t c_kalmanFailed = 542;
constexpr std::uint32_t c_mergeFailed = 549;
constexpr auto c_progressInterval = std::chrono::milliseconds(500);
constexpr std::uint32_t c_progressCallsPerClockRead = 64;

double F_seconds(const CProcessingTime& from, const CProcessingTime& to)
{
    return static_cast<double>(to.F_getElapsedTime().F_getTicks() - from.F_getElapsedTime().F_getTicks()) /
           1.0e7;
}

// The job parameters that set what the filter expects of a sensor's measurements: its own
// standard deviations and those of the IMU's error model that act in the run, with the values the
// job gives.
std::string F_describeModel(const PelkorIns::Business_Processing_Ins::CVornaProcessingParameters& filter,
                            const std::string& defaults, const _S_inertialStates& states)
{
    static constexpr const char* s_imuModel[] = {"StdDevIniKalman.Gyro.Bias", "StdDevIniKalman.Gyro.Noise",
                                                 "StdDevIniKalman.Acc.Bias", "StdDevIniKalman.Acc.Noise"};
    std::vector<std::string> acting;
    std::string given;
    for (const char* name : s_imuModel)
    {
        if (!F_statesMissingFor(name, states).empty())
            continue;
        acting.emplace_back(name);
        double value = 0.0;
        if (!filter.F_getAdvancedParameter(name, value))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.6g", value);
        given += std::string(given.empty() ? "" : ", ") + name + " = " + text;
    }
    std::string names;
    for (std::size_t n = 0; n < acting.size(); ++n)
        names += (n == 0 ? "" : n + 1 == acting.size() ? " and " : ", ") + acting[n];
    return "the userSd and minimumSd of its sensor parameters (else the standard deviations of its data) and "
           "the IMU model, the advanced parameters " +
           names + " (" + (given.empty() ? "none given: " + defaults + " are in force" : "given: " + given) +
           ")";
}

// Hands on the errors only: what else the reading says, the pass that writes says again.
class CErrorsOnlyNotifier : public CPelkorInsWorkerThread::TNotification
{
  public:
    explicit CErrorsOnlyNotifier(CPelkorInsWorkerThread::TNotification& to) : m_to(to) {}
    void P_onProgress(float) override {}
    void P_onMessage(int level, const std::string& text) override
    {
        if (level == E_error)
            m_to.P_onMessage(level, text);
    }

  private:
    CPelkorInsWorkerThread::TNotification& m_to;
};

// A heading the fixes chose is taken at no less than this deviation: the filter's own, at the end of
// its hypotheses, is what one nonlinear step left it.
constexpr double c_startHeadingSdFloor = 0.0174532925199433; // 1 degree

} // namespace

void CPelkorInsWorkerThread::P_startMeasurementTally(const TParameters& parameters,
                                                     const std::string& passName)
{
    m_measurementTally.P_clear();
    m_tallyIndex.clear();
    // The defaults in force are those of the equipment the filter was initialised with.
    std::string equipment = "the filter library's defaults";
    VORNA_InitStructure init{};
    if (F_getVorna().VORNA_GetInitParameters(&init) == VORNA_STATUS_OK && init.systemModel != 0)
        equipment = "the defaults of the equipment '" +
                    PelkorIns::Business_Inertial::CIns::F_getEquipmentTypeKeyword(init.systemModel) + "'";
    const std::string model =
        F_describeModel(parameters.F_getFilterParameters(), equipment, m_inertialStates);
    for (CJynAidingSensor* sensor : F_getAidingSensors())
    {
        std::string label;
        sensor->P_getLabel(label);
        m_tallyIndex[sensor] =
            m_measurementTally.F_addSensor(sensor->F_getSensor().F_getTypeName() + " '" + label + "'", model,
                                           sensor->F_holdsOneMeasurement());
        // The records left behind are counted per pass, from this one on.
        sensor->F_takeSkipped();
    }
    m_measurementTally.P_startPass(passName);
}

std::pair<bool, CPelkorInsWorkerThread::_S_densityProfileChoice>
CPelkorInsWorkerThread::F_getDensityProfileChoice(const TParameters& parameters)
{
    const auto& filter = parameters.F_getFilterParameters();
    _S_densityProfileChoice choice;
    choice.m_selection = filter.F_getProfileSelection() == _S_densityProfileChoice::s_byPosition
                             ? _S_densityProfileChoice::s_byPosition
                             : _S_densityProfileChoice::s_byTime;
    choice.m_interpolate = filter.F_isInterpolateProfiles();
    return {filter.F_getWaterMethod() == ::Business_Processing_Ins::CWaterParameters::s_methodDensityProfile,
            choice};
}

void CPelkorInsWorkerThread::P_judgeMeasurements(const CProcessingTime& time)
{
    // Alignment state 1 (bits 0 to 2 of the algorithm status): the coarse gyrocompassing, in which the
    // filter runs its heading hypotheses side by side.
    std::int32_t algorithm = 0;
    std::int32_t second = 0;
    const bool statusRead = F_getVorna().VORNA_GetVornaAlgoStatus(&algorithm, &second) == VORNA_STATUS_OK;
    const bool choosingHeading = statusRead && (algorithm & 7) == 1;
    if (statusRead)
        m_measurementTally.P_saturated(time, static_cast<std::uint32_t>(algorithm) &
                                                 CPassStatusWriter::s_saturationMask);
    std::int32_t resetCause = VORNA_RESET_NONE;
    if (statusRead && (static_cast<std::uint32_t>(algorithm) & CPassStatusWriter::s_resetBit) != 0 &&
        F_getVorna().VORNA_GetResetCause(&resetCause) == VORNA_STATUS_OK)
        m_measurementTally.P_rebased(time, resetCause);
    for (CJynAidingSensor* sensor : F_getAidingSensors())
    {
        const auto found = m_tallyIndex.find(sensor);
        const std::vector<std::int32_t> each = sensor->F_takeMeasurementStatuses();
        std::vector<CMeasurementTally::E_outcome> outcomes;
        const std::vector<std::int32_t> statuses = each.empty() ? sensor->F_getCycleStatuses() : each;
        if (each.empty())
            outcomes.push_back(
                CMeasurementTally::F_outcomeOf(statuses, choosingHeading, sensor->F_getDecidingCodes()));
        for (const std::int32_t status : each)
            outcomes.push_back(CMeasurementTally::F_outcomeOf({status}, choosingHeading));
        // Whether the filter weighed the horizontal measurements offered since the last cycle (one the
        // main heading hypothesis refused counts: it told against that heading), or the job refused them.
        // Only a fix is refused by the job (its quality filter, its priorities); a range or a speed that
        // the alignment leaves for later is not.
        const bool fix = dynamic_cast<const CJynGps*>(sensor) || dynamic_cast<const CJynUsbl*>(sensor);
        if (m_horizontalOffered.erase(sensor) > 0)
        {
            const std::size_t horizontal = each.empty() ? sensor->F_getDecidingCodes() : each.size();
            for (std::size_t code = 0; code < std::min(horizontal, statuses.size()); ++code)
            {
                // 6: refused for the cycle by the job (its GNSS quality filter, a check period); the
                // hypotheses give the other statuses of their phase no sure meaning.
                const CMeasurementTally::E_outcome weighed = CMeasurementTally::F_outcomeOf(statuses[code]);
                if (weighed == CMeasurementTally::E_outcome::taken ||
                    weighed == CMeasurementTally::E_outcome::rejected)
                    m_horizontalAid.weighed = true;
                else if (statuses[code] == 6 && fix)
                    m_horizontalAid.refused = true;
            }
        }
        if (found == m_tallyIndex.end())
            continue;
        if (each.empty())
            m_measurementTally.P_judged(found->second, time, outcomes.front());
        else
            m_measurementTally.P_judgedEach(found->second, time, outcomes);
    }
}

bool CPelkorInsWorkerThread::F_hasCalibratedSensor() const
{
    for (CJynAidingSensor* sensor : F_getAidingSensors())
        if (const auto* dvl = dynamic_cast<const CJynDvl*>(sensor);
            dvl && dvl->F_getXCode() == vorna_codes::kDv1x)
            return true;
    return F_getCalibratedOdometer() != nullptr;
}

CJynDmi* CPelkorInsWorkerThread::F_getCalibratedOdometer() const
{
    CJynDmi* odometer = nullptr;
    for (CJynAidingSensor* sensor : F_getAidingSensors())
    {
        if (const auto* dvl = dynamic_cast<const CJynDvl*>(sensor);
            dvl && dvl->F_getXCode() == vorna_codes::kDv1x)
            return nullptr;
        if (!odometer)
            odometer = dynamic_cast<CJynDmi*>(sensor);
    }
    return odometer;
}

void CPelkorInsWorkerThread::P_armGnssPass()
{
    // The feedback window of the pass before, left open at its end, would otherwise start this pass's
    // first window and let the engine go on before the pass has taken its first epoch, which is lost.
    IGnssEngine::P_setSigilCalculationStartDate(CProcessingTime(CProcessingTime::E_undefined));
    IGnssEngine::P_enablePVTcomputation(true);
}

void CPelkorInsWorkerThread::P_finishMeasurementTally(const CProcessingTime& passEnd)
{
    for (CJynAidingSensor* sensor : F_getAidingSensors())
    {
        const CJynExternalDataFeeder::_S_skipped skipped = sensor->F_takeSkipped();
        const auto found = m_tallyIndex.find(sensor);
        if (found == m_tallyIndex.end())
            continue;
        m_measurementTally.P_notOffered(found->second, CMeasurementTally::E_notOffered::behindStep,
                                        skipped.count, skipped.first, skipped.last);
        const CProcessingTime& left = sensor->F_getCurrentTime();
        if (left.F_isUsable() && passEnd.F_isUsable() && left == passEnd)
            m_measurementTally.P_notOffered(found->second, CMeasurementTally::E_notOffered::atPassEnd, 1,
                                            left, left);
    }
    m_measurementTally.P_finishPass();
    m_resultsUnsound = m_resultsUnsound || m_measurementTally.F_hasWarnedUnsound();
    P_reportUnmadeCalibrations();
}

void CPelkorInsWorkerThread::P_reportUnmadeCalibrations()
{
    // A calibration the job asked for and did not get must not end as complete.
    for (CJynAidingSensor* sensor : F_getAidingSensors())
        for (const CJynSpeedSensorCalibration::_S_unmade& unmade : sensor->F_takeUnmadeCalibrations())
        {
            std::string label;
            sensor->P_getLabel(label);
            const CProcessingTime& first = unmade.m_from < unmade.m_to ? unmade.m_from : unmade.m_to;
            const CProcessingTime& last = unmade.m_from < unmade.m_to ? unmade.m_to : unmade.m_from;
            P_sendMessage(E_warning, MessageId::calibrationNotMade,
                          {sensor->F_getSensor().F_getTypeName() + " '" + label + "'",
                           m_measurementTally.F_getPassName(),
                           F_numberText(first.F_getElapsedTime().F_getSeconds()),
                           F_numberText(last.F_getElapsedTime().F_getSeconds()),
                           Business::F_codeToText(Storage_Xml::ReaderKeywords::s_calibrationMode,
                                                  unmade.m_instruction)});
            m_resultsUnsound = true;
        }
}

bool CPelkorInsWorkerThread::F_writePassStatus(std::int32_t pass, const CProcessingTime& t0,
                                               const CProcessingTime& t1,
                                               const CProcessingTime& lastKalmanTime, bool statusStep,
                                               bool last, const std::vector<_S_sensorEvent>& events)
{
    CPassStatusWriter* writer = m_statusWriter.get();
    if (!writer)
        return true;
    const _S_passFileChannels& channels = m_passChannels[pass != 0];
    // The forward pass dates its step at its later end, the backward pass at its earlier one.
    const CProcessingTime& time = pass == CPassStatusWriter::s_forward ? t1 : t0;
    const bool smoothing = m_smoothingInput != nullptr;
    if (channels.m_algoStatus && !writer->F_writeAlgoStatus(time, *channels.m_algoStatus, last, pass))
        return false;
    if (statusStep)
    {
        if (!writer->F_writeSensorStatuses(time, channels.m_status))
            return false;
        if (smoothing && !writer->F_saveSensorStatusesForSmoothing(lastKalmanTime, F_getAidingSensors()))
            return false;
    }
    if (channels.m_zuptStatus && (statusStep || last) &&
        !writer->F_writeZuptStatus(time, *channels.m_zuptStatus, last, pass))
        return false;
    if (smoothing && statusStep && writer->F_getZuptBuffer() &&
        !writer->F_saveZuptStatusForSmoothing(lastKalmanTime))
        return false;
    if (channels.m_gnssPvt)
        writer->F_writeProcessedGnssPvt(time, *channels.m_gnssPvt, events, m_gnssEngineFile,
                                        m_gnssPositionCode, m_gnssAltitudeCode);
    for (const _S_vornaChannel& entry : channels.m_vorna.m_everySample)
        if (!writer->F_writeVornaPacket(*entry.m_channel, *entry.m_packet, t1))
            return false;
    if (statusStep)
        for (const _S_vornaChannel& entry : channels.m_vorna.m_perCycle)
            if (!writer->F_writeVornaPacket(*entry.m_channel, *entry.m_packet, time))
                return false;
    return true;
}

void CPelkorInsWorkerThread::P_writeClosingGnssPvt(std::int32_t pass, const CProcessingTime& time,
                                                   const std::vector<_S_sensorEvent>& events)
{
    Storage_Qdf::CQdfChannel* channel = m_passChannels[pass != 0].m_gnssPvt;
    if (m_statusWriter && channel)
        m_statusWriter->F_writeProcessedGnssPvt(time, *channel, events, m_gnssEngineFile, m_gnssPositionCode,
                                                m_gnssAltitudeCode);
}

bool CPelkorInsWorkerThread::F_keepStatusForSmoothing(const CProcessingTime& lastKalmanTime, bool statusStep)
{
    CPassStatusWriter* writer = m_statusWriter.get();
    if (!writer || !m_smoothingInput || !statusStep)
        return true;
    return writer->F_saveSensorStatusesForSmoothing(lastKalmanTime, F_getAidingSensors()) &&
           (!writer->F_getZuptBuffer() || writer->F_saveZuptStatusForSmoothing(lastKalmanTime));
}

bool CPelkorInsWorkerThread::F_writeMergedStatus(const CProcessingTime& time, bool lastSlot)
{
    for (const auto& [sensor, channel] : m_smoothingChannels.m_status)
        if (channel && sensor->F_hasMergeStatusLeft() && !sensor->F_writeMergeStatus(*channel, time))
            return false;
    CPassStatusWriter* writer = m_statusWriter.get();
    // The merged ZUPT status exists at the Kalman instants both passes kept; past the last pair
    // there is nothing more to merge.
    if (writer && m_smoothingChannels.m_zuptStatus && writer->F_hasZuptMergeLeft() &&
        !writer->F_writeZuptMergeStatus(time, *m_smoothingChannels.m_zuptStatus, lastSlot))
        return false;
    return true;
}

bool CPelkorInsWorkerThread::F_writeSmoothingUserPackets(const CProcessingTime& time)
{
    CPassStatusWriter* writer = m_statusWriter.get();
    if (!writer)
        return true;
    for (const auto* list :
         {&m_smoothingChannels.m_vorna.m_everySample, &m_smoothingChannels.m_vorna.m_perCycle})
        for (const _S_vornaChannel& entry : *list)
            if (!writer->F_writeVornaPacket(*entry.m_channel, *entry.m_packet, time))
                return false;
    return true;
}

bool CPelkorInsWorkerThread::F_startFromEnd(TParameters& /*parameters*/)
{
    // No pass runs from the end of the data.
    return F_reportMissingStep("start processing from end");
}

bool CPelkorInsWorkerThread::F_rewindInputFiles()
{
    std::map<Storage_Qdf::CQdfFile*, std::vector<Storage_Qdf::CQdfChannel*>> channels;
    const auto add = [&](const Application_Readers::CReader* reader)
    {
        if (!reader || !reader->F_getChannel())
            return;
        Storage_Qdf::CQdfChannel* channel = reader->F_getChannel();
        channels[&channel->F_getFile()].push_back(channel);
    };
    add(m_imuReader.get());
    add(m_liveDataReader.get());
    for (const auto& adapter : m_sensorAdapters)
        add(&adapter->F_getReader());
    add(m_mountReader.get());
    for (const auto& reader : m_synchroReaders)
        add(reader.get());
    for (auto& [file, list] : channels)
        file->F_findFirstPacketOfChannels(&list);
    return true;
}

bool CPelkorInsWorkerThread::F_checkTransponderCodes()
{
    for (CJynAidingSensor* sensor : F_getAidingSensors())
    {
        auto* usbl = dynamic_cast<Application_Readers_Ins::CReaderUsbl*>(&sensor->F_getReader());
        if (!usbl || !usbl->F_isBound() || !usbl->F_isBeaconChannel())
            continue;
        std::string label;
        sensor->P_getLabel(label);
        if (!usbl->F_getTransponderCode())
        {
            P_sendMessage(E_error, c_transponderMissing, {label});
            return false;
        }
        // The reader keeps the fixes of that code only.
        CProcessingTime time;
        const bool fixed = usbl->F_goToFirst() && usbl->F_readNext(time);
        usbl->F_goToFirst();
        if (fixed)
            continue;
        const Business_Processing::CQdfDataSource* source = usbl->F_getDataSource();
        const Business_Processing::CQdfDataFile* file = source ? source->F_getDataFile() : nullptr;
        P_sendMessage(E_error, MessageId::transponderWithoutFix,
                      {std::to_string(*usbl->F_getTransponderCode()), sensor->F_getSensor().F_getTypeName(),
                       label, usbl->F_getChannel()->F_getName(),
                       file ? F_getResolvedPath(file->F_getPath()) : std::string()});
        return false;
    }
    return true;
}

CProcessingTime CPelkorInsWorkerThread::F_getForwardStart(const CProcessingTime& periodStart) const
{
    if (m_positionWaitStart.F_isUsable() && (!periodStart.F_isUsable() || periodStart < m_positionWaitStart))
        return m_positionWaitStart;
    return periodStart;
}

bool CPelkorInsWorkerThread::F_prepareForwardReading(const CProcessingTime& start)
{
    F_rewindInputFiles();
    bool ok = m_imuReader && m_imuReader->F_goToFirst();
    if (ok && start.F_isUsable())
    {
        CProcessingTime time;
        bool found = false;
        while (m_imuReader->F_readNext(time))
            if (!(time < start))
            {
                found = true;
                break;
            }
        ok = found && m_imuReader->F_readPrevious(time);
    }
    for (CJynAidingSensor* sensor : F_getAidingSensors())
        if (!sensor->F_getReader().F_isReadable())
        {
            P_sendMessage(E_error, c_transponderMissing, {sensor->F_getSensor().F_getLabel()});
            return false;
        }
    for (const auto& adapter : m_sensorAdapters)
        ok = adapter->F_getReader().F_goToFirst() && ok;
    if (m_mountReader)
        ok = m_mountReader->F_goToFirst() && ok;
    for (const auto& reader : m_synchroReaders)
        ok = reader->F_goToFirst() && ok;
    if (!ok)
        P_sendMessage(E_error, c_dataAccessFailed,
                      {m_imuReader ? m_imuReader->F_describeReadFailure() : std::string("no IMU data")});
    return ok;
}

bool CPelkorInsWorkerThread::F_feedAidingSensors(bool forward, const CProcessingTime& t0,
                                                 const CProcessingTime& t1,
                                                 const CProcessingTime& lastKalmanTime,
                                                 std::vector<_S_sensorEvent>& events)
{
    const auto feedUntil = [&](CJynExternalDataFeeder& adapter, bool& pending)
    {
        if (forward ? adapter.F_feedForwardUntil(t0, t1, pending)
                    : adapter.F_feedBackwardUntil(t0, t1, pending))
            return true;
        P_sendMessage(E_error, c_dataAccessFailed, {adapter.F_getReader().F_describeReadFailure()});
        return false;
    };
    std::vector<CJynExternalDataFeeder*> pending;
    for (const auto& adapter : m_sensorAdapters)
    {
        bool inside = false;
        if (!feedUntil(*adapter, inside))
            return false;
        if (inside)
            pending.push_back(adapter.get());
    }
    while (!pending.empty())
    {
        // The earliest record forwards, the latest backwards; on equal times the first in the list.
        auto next = pending.begin();
        for (auto it = pending.begin() + 1; it != pending.end(); ++it)
            if (forward ? (*it)->F_getCurrentTime() < (*next)->F_getCurrentTime()
                        : (*it)->F_getCurrentTime() > (*next)->F_getCurrentTime())
                next = it;
        CJynExternalDataFeeder& adapter = **next;
        const CProcessingTime time = adapter.F_getCurrentTime();
        std::int32_t userDatum = 0;
        if (!adapter.F_feedCurrent(forward ? 0 : 1, lastKalmanTime, userDatum))
            return false;
        if (const auto counted = m_tallyIndex.find(&adapter); counted != m_tallyIndex.end())
            m_measurementTally.P_offered(counted->second, time);
        if (const auto* aiding = dynamic_cast<const CJynAidingSensor*>(&adapter);
            aiding && aiding->F_aidsHorizontally())
            m_horizontalOffered.insert(aiding);
        const Business_Processing::CQdfDataSource* source = adapter.F_getReader().F_getDataSource();
        events.push_back(
            {time, source, source ? CJynOutput::F_makeDataSourceKey(*source) : std::string(), userDatum});
        bool inside = false;
        if (!feedUntil(adapter, inside))
            return false;
        if (!inside)
            pending.erase(next);
    }
    return true;
}

bool CPelkorInsWorkerThread::F_integrateRecord(CJynImuFwBw& feed, bool forward)
{
    if (!feed.F_applyZuptMode() || !feed.F_applyCalibrationMode() || !feed.F_applyAltitudeMode() ||
        !feed.F_applyNavigationMode())
        return false;
    const CJynImuFwBw::_S_imuRecord& record = feed.F_getRecord();
    const double sign = forward ? 1.0 : -1.0;
    const double angles[3] = {sign * record.data.fog[0], sign * record.data.fog[1],
                              sign * record.data.fog[2]};
    const double velocities[3] = {sign * record.data.acc[0], sign * record.data.acc[1],
                                  sign * record.data.acc[2]};
    const VORNA_Status status = F_getVorna().VORNA_ImuProcess(angles, velocities, record.filled != 0 ? 1 : 0);
    if (status != 0)
    {
        P_sendMessage(E_error, c_imuFailed, {F_getVornaStatusText(status)});
        return false;
    }
    feed.P_consume(forward);
    return true;
}

bool CPelkorInsWorkerThread::F_writePassOutputs(bool forward, const CProcessingTime& t0,
                                                const CProcessingTime& t1,
                                                const std::vector<_S_sensorEvent>& events, bool kalman)
{
    const _S_passFileChannels& channels = m_passChannels[forward ? 0 : 1];
    _S_filterStateCache cache;
    // The packets of a Kalman step carry the position its deviations describe.
    cache.m_corrected = kalman && (!forward || m_forwardCorrectionsWhole);
    const CProcessingTime noGnss(CProcessingTime::E_undefined);
    bool first = true;
    for (const auto& output : m_passOutputs)
    {
        // The calibration and error-estimate packets are the file's, not the output's: written once.
        const CJynOutputFwBw::TCalibrationMap* calibrations = first ? &channels.m_calibration : nullptr;
        Storage_Qdf::CQdfChannel* errors = first ? channels.m_errors : nullptr;
        first = false;
        const bool ok =
            forward ? output->F_outputForwardData(t0, t1, cache, events, calibrations, errors, noGnss)
                    : output->F_outputBackwardData(t0, t1, cache, events, calibrations, errors, noGnss);
        if (!ok)
            return false;
    }
    return true;
}

void CPelkorInsWorkerThread::P_reportPassProgress(const CProcessingTime& time, const CProcessingTime& start,
                                                  double periodSeconds,
                                                  std::chrono::steady_clock::time_point& last, bool force)
{
    // Called every sample: the clock is read at one call in c_progressCallsPerClockRead.
    if (!force && ++m_progressCalls % c_progressCallsPerClockRead != 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - last <= c_progressInterval)
        return;
    last = now;
    const double percent = periodSeconds > 0.0 ? 100.0 * F_seconds(start, time) / periodSeconds : 0.0;
    m_notifier.P_onProgress(static_cast<float>(std::clamp(percent, 0.0, 100.0)));
}

bool CPelkorInsWorkerThread::F_runForwardPass(TParameters& parameters, int32_t equipmentType,
                                              int32_t systemType, bool& aborted, const CProcessingTime& start,
                                              const CProcessingTime& end)
{
    aborted = false;
    const auto& filter = parameters.F_getFilterParameters();
    std::int32_t outcome = 0;
    double heading = 0.0;
    double headingSd = 0.0;
    // The heading hypotheses navigate the pass's start on several headings at once and settle on one
    // in a single nonlinear step, which leaves the level and the speed behind it (with fixes a minute
    // apart, metres of error until the next fixes). The fixes' heading, taken from the start, does not:
    // the pass is first run, writing nothing, until the hypotheses end.
    if (filter.F_getInitialDirection() != TFilterParameters::s_directionBackward &&
        F_getVorna().VORNA_GetHeadingHypothesisOutcome(&outcome, &heading, &headingSd) == VORNA_STATUS_OK &&
        outcome == 1)
    {
        CProcessingTime ended;
        m_quietMessages = true;
        m_horizontalAid = {};
        m_horizontalOffered.clear();
        const bool ran = F_runForwardSteps(parameters, equipmentType, systemType, aborted, start, end,
                                           E_forwardRun::untilHeadingChosen, ended);
        m_quietMessages = false;
        // A run stopped here has written nothing: it ends as it is.
        if (!ran || aborted || F_isStopSignalled())
            return false;
        if (!F_restartWithChosenHeading(parameters, equipmentType, systemType, start, ended))
            return false;
    }
    CProcessingTime ended;
    return F_runForwardSteps(parameters, equipmentType, systemType, aborted, start, end,
                             E_forwardRun::writing, ended);
}

bool CPelkorInsWorkerThread::F_runForwardSteps(TParameters& parameters, int32_t equipmentType,
                                               int32_t systemType, bool& aborted,
                                               const CProcessingTime& start, const CProcessingTime& end,
                                               E_forwardRun mode, CProcessingTime& ended)
{
    const bool writing = mode == E_forwardRun::writing;
    const auto& filter = parameters.F_getFilterParameters();
    CVornaInterface& vorna = F_getVorna();
    const CProcessingTime periodStart =
        F_getForwardStart(filter.F_getProcessingPeriod().F_getFrom().F_getValue());
    const CProcessingTime& periodEnd = filter.F_getProcessingPeriod().F_getTo().F_getValue();
    // The run that writes nothing hands on its errors only: what else the reading says, the pass that
    // writes says again.
    CErrorsOnlyNotifier quiet(m_notifier);
    CJynImuFwBw feed(*m_settings, writing ? static_cast<TNotification&>(m_notifier) : quiet, filter,
                     periodStart, vorna);
    const std::uint16_t cycle = vorna.VORNA_GetKalmanImuCount();
    aborted = false;
    if (!m_imuReader || cycle == 0 ||
        !feed.F_initialize(m_imuReader.get(), m_liveDataReader.get(), equipmentType, systemType))
        return false;
    feed.P_setCalibratedSensorMissing(!F_hasCalibratedSensor());
    if (!F_prepareForwardReading(periodStart))
        return false;
    if (writing && !m_plan.m_forwardPath.empty() &&
        !(m_forwardFile = F_createOutputFile(m_plan.m_forwardPath, parameters, 0)))
        return false;
    _S_gnssPass gnss;
    if (!F_startGnssPass(parameters, true, gnss))
        return false;

    CJynSmoothingInput* store = writing ? m_smoothingInput.get() : nullptr;
    const Business_Processing::CQdfDataSource* imuSource = m_imuReader->F_getDataSource();
    const std::string imuKey = imuSource ? CJynOutput::F_makeDataSourceKey(*imuSource) : std::string();
    const Business_Processing::CQdfDataSource* liveSource =
        m_liveDataReader ? m_liveDataReader->F_getDataSource() : nullptr;
    const std::string liveKey = liveSource ? CJynOutput::F_makeDataSourceKey(*liveSource) : std::string();
    const double periodSeconds = F_seconds(start, end);
    auto progressTime = std::chrono::steady_clock::now();
    if (m_statusWriter)
        m_statusWriter->P_reset();
    // The run that writes nothing counts nothing: its tally would be said with the pass's.
    if (writing)
        P_startMeasurementTally(parameters, "forward pass");
    else
    {
        m_measurementTally.P_clear();
        m_tallyIndex.clear();
    }
    const auto [densityProfiles, profileChoice] = F_getDensityProfileChoice(parameters);
    m_densityProfiles = _S_densityProfileState{};
    P_sendMessage(E_info, c_forwardPass);
    if (writing)
        m_notifier.P_onProgress(0.0F);
    if (gnss.m_on)
        P_armGnssPass();

    std::uint32_t count = 0;
    std::uint16_t counter = 0;
    CProcessingTime t0;
    CProcessingTime t1;
    CProcessingTime lastKalman = CProcessingTime::F_invalid();
    bool endFlag = false;
    bool ok = true;
    std::vector<_S_sensorEvent> events;
    do
    {
        events.clear();
        if (F_isStopSignalled())
        {
            aborted = true;
            break;
        }
        if (!feed.F_readForward(t0, t1, periodEnd, endFlag))
        {
            ok = false;
            break;
        }
        if (lastKalman.F_isUsable() && !F_feedAidingSensors(true, t0, t1, lastKalman, events))
        {
            ok = false;
            break;
        }
        P_fetchSigilBuffer(gnss);
        if (store && !endFlag && !F_storeForwardStep(*store, counter == 0, t0, t1))
        {
            ok = false;
            break;
        }
        // The record with the end flag closes the pass: no IMU step, nothing stored or written for it.
        if (endFlag)
        {
            // The epoch this record's feed took closes the GNSS positions, at the pass's last instant.
            if (writing && gnss.m_on && !(feed.F_getDataEnd().F_isValid() && feed.F_getDataEnd() < t0))
                P_writeClosingGnssPvt(0, t0, events);
            ++count;
            break;
        }
        if (!F_integrateRecord(feed, true))
        {
            ok = false;
            break;
        }
        ++count;
        counter = static_cast<std::uint16_t>((counter + 1) % cycle);
        events.push_back({t1, imuSource, imuKey, 0});
        // The GNSS engine takes its feedback window before it gives its next epoch.
        P_collectSigilWindow(gnss, true, t0, t1);
        const CProcessingTime& live = feed.F_getLiveTime();
        if (liveSource && live.F_isUsable() && !(live < t0) && live < t1)
            events.push_back({live, liveSource, liveKey, 0});
        const bool kalman = counter == 0;
        bool chosen = false;
        if (kalman)
        {
            lastKalman = t1;
            if (!F_closeForwardSlot(parameters, densityProfiles, profileChoice, t1, start, end, store,
                                    writing, chosen))
            {
                ok = false;
                break;
            }
        }
        P_fillSigilWindow(gnss, 0);
        if (writing)
        {
            ok = F_writeForwardStep(feed, store, t0, t1, lastKalman, kalman, events);
            P_reportPassProgress(t1, start, periodSeconds, progressTime);
        }
        if (chosen)
            break;
    } while (ok && !endFlag);
    // A file cut while the pass read it ends the pass as its end would: the cut is no end of the data.
    if (ok && !aborted && !F_checkInputsUncut())
        ok = false;
    ended = t1;
    m_sigilCollector.P_reset();
    if (!writing)
        return F_endGnssPass(gnss) && ok;
    return F_finishForwardPass(feed, parameters, store, densityProfiles, gnss, ok, aborted, count, t1, start,
                               end);
}

bool CPelkorInsWorkerThread::F_storeForwardStep(CJynSmoothingInput& store, bool slotStart,
                                                const CProcessingTime& t0, const CProcessingTime& t1)
{
    if (slotStart && !store.F_storeCovariance())
        return false;
    // The state at t0, before the step: the backward pass stores its state at t0 too, after its
    // step, where the correction of its last Kalman cycle has been applied. The smoothing pass
    // then merges states of one instant that agree with their slots' covariances.
    return store.F_storeStates(t0, t1);
}

bool CPelkorInsWorkerThread::F_closeForwardSlot(TParameters& parameters, bool densityProfiles,
                                                const _S_densityProfileChoice& profileChoice,
                                                const CProcessingTime& t1, const CProcessingTime& start,
                                                const CProcessingTime& end, CJynSmoothingInput* store,
                                                bool writing, bool& chosen)
{
    chosen = false;
    if (!F_runForwardKalmanCycle(parameters, densityProfiles, profileChoice, t1, start, end))
        return false;
    // The covariance the cycle predicted for the slot's end, before its measurements.
    if (store && !store->F_storeEndCovariance())
        return false;
    std::int32_t outcome = 0;
    double heading = 0.0;
    double headingSd = 0.0;
    chosen = !writing && (F_getVorna().VORNA_GetHeadingHypothesisOutcome(&outcome, &heading, &headingSd) !=
                              VORNA_STATUS_OK ||
                          outcome != 1);
    return true;
}

bool CPelkorInsWorkerThread::F_finishForwardPass(CJynImuFwBw& feed, TParameters& parameters,
                                                 CJynSmoothingInput* store, bool densityProfiles,
                                                 _S_gnssPass& gnss, bool ok, bool& aborted,
                                                 std::uint32_t count, const CProcessingTime& t1,
                                                 const CProcessingTime& start, const CProcessingTime& end)
{
    m_dataEnd = feed.F_getDataEnd();
    P_finishMeasurementTally(t1);

    const bool optimized =
        parameters.F_getFilterParameters().F_getAlgorithm() == TFilterParameters::s_algorithmOptimized;
    if (ok && !aborted && optimized)
        ok = F_reverseForBackwardPass(feed, parameters, store, densityProfiles, t1);
    if (!F_endGnssPass(gnss))
        ok = false;
    if (m_forwardFile)
        m_forwardFile->P_flush();
    // The backward pass starts with no Kalman cycle behind it.
    if (ok && !aborted && optimized)
        return F_runBackwardPass(feed, parameters, CProcessingTime::F_invalid(), count, aborted, start, end);
    return ok;
}

bool CPelkorInsWorkerThread::F_restartWithChosenHeading(TParameters& parameters, int32_t equipmentType,
                                                        int32_t systemType, const CProcessingTime& start,
                                                        const CProcessingTime& ended)
{
    const auto& filter = parameters.F_getFilterParameters();
    std::int32_t outcome = 0;
    double heading = 0.0;
    double headingSd = 0.0;
    if (F_getVorna().VORNA_GetHeadingHypothesisOutcome(&outcome, &heading, &headingSd) != VORNA_STATUS_OK)
        outcome = 0;
    // Every reader starts again from the start of its data: the initialisation looks for its position
    // there, the pass reads from there.
    bool ok = true;
    for (const auto& adapter : m_sensorAdapters)
        ok = adapter->F_rewindPass() && ok;
    ok = ok &&
         F_prepareForwardReading(F_getForwardStart(filter.F_getProcessingPeriod().F_getFrom().F_getValue()));
    if (!ok)
        return false;
    // Without a heading chosen by the fixes the filter starts again as it started. Hypotheses whose
    // fixes the job refused all (its GNSS quality filter) chose on nothing the job kept, an altitude
    // alone: no fix told that heading. (Without any fix offered, a ZUPT at rest may have told it.)
    const bool fixesChose = m_horizontalAid.weighed || !m_horizontalAid.refused;
    m_startHeadingTold = outcome == 2 && fixesChose;
    if (outcome == 2 && !fixesChose)
    {
        char at[32];
        std::snprintf(at, sizeof at, "%.1f", F_seconds(start, ended));
        // The job's GNSS quality filter, which refuses every fix of a quality it does not keep.
        static constexpr const char* s_kept[] = {"4", "4 and 5", "1"};
        double quality = 0.0;
        std::string qualityFilter;
        if (filter.F_getAdvancedParameter("QualFilter.GNSS1", quality) && quality >= 1.0 && quality <= 3.0 &&
            quality == std::floor(quality))
            qualityFilter = std::string(": the job's QualFilter.GNSS1 keeps the fixes of quality ") +
                            s_kept[static_cast<int>(quality) - 1] + " only";
        P_sendMessage(E_warning, MessageId::headingChosenWithoutFixes, {std::string(at), qualityFilter});
        m_resultsUnsound = true;
    }
    m_startHeading = heading;
    m_startHeadingSd = std::max(headingSd, c_startHeadingSdFloor);
    // The filter keeps its navigation mode through an initialisation: a navigation-mode period that
    // the hypotheses' run went into would otherwise hold from the data's start.
    m_quietMessages = true;
    ok = VORNA_SetNavMode(m_vornaStart.m_navigationMode) == VORNA_STATUS_OK &&
         F_initializeVorna(parameters, equipmentType, m_vornaStart.m_sensorFrame,
                           parameters.F_getIns().F_getVehicleType(), m_vornaStart.m_frequency, systemType);
    m_quietMessages = false;
    if (!ok || !m_startHeadingTold)
        return ok;
    const double degrees = 180.0 / 3.14159265358979323846;
    char at[32], value[32], deviation[32];
    std::snprintf(at, sizeof at, "%.1f", F_seconds(start, ended));
    std::snprintf(value, sizeof value, "%.2f", std::fmod(heading * degrees + 360.0, 360.0));
    std::snprintf(deviation, sizeof deviation, "%.2f", m_startHeadingSd * degrees);
    P_sendMessage(E_info, MessageId::startHeadingTold,
                  {std::string(at), std::string(value), std::string(deviation)});
    return true;
}

bool CPelkorInsWorkerThread::F_runForwardKalmanCycle(TParameters& parameters, bool densityProfiles,
                                                     const _S_densityProfileChoice& profileChoice,
                                                     const CProcessingTime& t1, const CProcessingTime& start,
                                                     const CProcessingTime& end)
{
    const VORNA_Status status = F_getVorna().VORNA_KalmanProcess();
    if (status != 0)
    {
        P_sendMessage(E_error, c_kalmanFailed, {F_getVornaStatusText(status)});
        return false;
    }
    P_judgeMeasurements(t1);
    if (densityProfiles && !F_loadDensityProfile(parameters, profileChoice, t1, start, end, false))
        return false;
    return true;
}

bool CPelkorInsWorkerThread::F_writeForwardStep(CJynImuFwBw& feed, CJynSmoothingInput* store,
                                                const CProcessingTime& t0, const CProcessingTime& t1,
                                                const CProcessingTime& lastKalman, bool kalman,
                                                const std::vector<_S_sensorEvent>& events)
{
    bool ok = true;
    // The copies that complete the last cycle past the data's end are for the filter only:
    // nothing of them is written, but the statuses the smoothing pass pairs are kept.
    const bool pastData = feed.F_getDataEnd().F_isValid() && feed.F_getDataEnd() < t1;
    for (auto& [slot, buffers] : m_heaveBuffers)
    {
        if (pastData)
            break;
        if (buffers.m_delayed && !buffers.m_delayed->F_appendRecord(t1))
            ok = false;
        if (ok && buffers.m_realTime && !buffers.m_realTime->F_appendRecord(t1))
            ok = false;
    }
    if (pastData)
        ok = ok && F_keepStatusForSmoothing(lastKalman, kalman);
    else
        ok = ok && F_writePassOutputs(true, t0, t1, events, kalman) &&
             F_writePassStatus(0, t0, t1, lastKalman, kalman, false, events);
    if (ok && store && !store->F_storeInformation(t0, t1, events))
        ok = false;
    return ok;
}

bool CPelkorInsWorkerThread::F_reverseForBackwardPass(CJynImuFwBw& feed, TParameters& parameters,
                                                      CJynSmoothingInput* store, bool densityProfiles,
                                                      const CProcessingTime& t1)
{
    CVornaInterface& vorna = F_getVorna();
    bool ok = true;
    const VORNA_Status status = vorna.VORNA_InitBwdStpFwdBwdMode();
    const bool reversed = status == 0;
    if (!reversed)
    {
        P_sendMessage(E_error, c_reverseFailed, {F_getVornaStatusText(status)});
        ok = false;
    }
    feed.P_resetForBackward();
    vorna.VORNA_PrepareSigilDataInitialize(&m_preparedSigilData);
    if (reversed)
    {
        if (store)
            store->P_setDirection(1);
        for (const auto& output : m_passOutputs)
            output->P_dropRecords();
        for (CJynAidingSensor* sensor : F_getAidingSensors())
            if (!sensor->F_switchBuffer(1))
                ok = false;
        // The reversal starts the filter afresh: the profiles in force go back to it, and the
        // odometer that its displacement calibration works on.
        if (densityProfiles && !F_reloadDensityProfiles(parameters, t1))
            ok = false;
        if (CJynDmi* odometer = F_getCalibratedOdometer(); odometer && !odometer->F_makeCalibrated())
            ok = false;
    }
    return ok;
}

bool CPelkorInsWorkerThread::F_runBackwardPass(CJynImuFwBw& feed, TParameters& parameters,
                                               const CProcessingTime& forwardLastKalman, std::uint32_t count,
                                               bool& aborted, const CProcessingTime& start,
                                               const CProcessingTime& end)
{
    CVornaInterface& vorna = F_getVorna();
    const std::uint16_t cycle = vorna.VORNA_GetKalmanImuCount();
    if (cycle == 0)
        return false;
    if (!m_backwardTemporaryPath.empty() &&
        !(m_backwardFile = F_createOutputFile(m_backwardTemporaryPath, parameters, 1)))
        return false;
    CJynSmoothingInput* store = m_smoothingInput.get();
    if (store)
        store->P_setDirection(1);
    for (const auto& adapter : m_sensorAdapters)
        adapter->F_restartPass();
    if (m_statusWriter)
    {
        m_statusWriter->P_reset();
        if (CJynBufferedInput* zupt = m_statusWriter->F_getZuptBuffer())
            zupt->P_setDirection(1);
    }

    const Business_Processing::CQdfDataSource* imuSource = m_imuReader->F_getDataSource();
    const std::string imuKey = imuSource ? CJynOutput::F_makeDataSourceKey(*imuSource) : std::string();
    const Business_Processing::CQdfDataSource* liveSource =
        m_liveDataReader ? m_liveDataReader->F_getDataSource() : nullptr;
    const std::string liveKey = liveSource ? CJynOutput::F_makeDataSourceKey(*liveSource) : std::string();
    _S_gnssPass gnss;
    if (!F_startGnssPass(parameters, false, gnss))
        return false;
    const double periodSeconds = F_seconds(start, end);
    auto progressTime = std::chrono::steady_clock::now();
    m_measurementTally.P_startPass("backward pass", true);
    const auto [densityProfiles, profileChoice] = F_getDensityProfileChoice(parameters);
    P_sendMessage(E_info, c_backwardPass);
    m_notifier.P_onProgress(0.0F);
    if (gnss.m_on)
        P_armGnssPass();

    // count holds the forward record with the end flag: count - 1 records were integrated.
    std::uint32_t remaining = count;
    std::uint16_t counter = static_cast<std::uint16_t>(remaining % cycle);
    CProcessingTime lastKalman = forwardLastKalman;
    CProcessingTime t0;
    CProcessingTime t1;
    bool ok = true;
    std::vector<_S_sensorEvent> events;
    while (ok && remaining > 1)
    {
        events.clear();
        if (F_isStopSignalled())
        {
            aborted = true;
            break;
        }
        if (!feed.F_readBackward(t0, t1))
        {
            ok = false;
            break;
        }
        if (!lastKalman.F_isUsable())
            lastKalman = t1;
        if (!F_feedAidingSensors(false, t0, t1, lastKalman, events))
        {
            ok = false;
            break;
        }
        P_fetchSigilBuffer(gnss);
        if (store && counter == 1 % cycle && !store->F_storeCovariance())
        {
            ok = false;
            break;
        }
        if (!F_integrateRecord(feed, false))
        {
            ok = false;
            break;
        }
        // The state at t0, the instant of the forward state stored for this record.
        if (store && !store->F_storeStates(t0, t1))
        {
            ok = false;
            break;
        }
        --remaining;
        counter = static_cast<std::uint16_t>(remaining % cycle);
        events.push_back({t1, imuSource, imuKey, 0});
        P_collectSigilWindow(gnss, false, t0, t1);
        const CProcessingTime& live = feed.F_getLiveTime();
        if (liveSource && live.F_isUsable() && !(live < t0) && live < t1)
            events.push_back({live, liveSource, liveKey, 0});
        // The cycles close at the forward pass's Kalman instants.
        const bool kalman = counter == 1 % cycle && remaining != 1;
        if (kalman)
        {
            lastKalman = t0;
            const VORNA_Status status = vorna.VORNA_KalmanProcess();
            if (status != 0)
            {
                P_sendMessage(E_error, c_kalmanFailed, {F_getVornaStatusText(status)});
                ok = false;
                break;
            }
            if (store && !store->F_storeEndCovariance())
            {
                ok = false;
                break;
            }
            P_judgeMeasurements(t0);
            if (densityProfiles && !F_loadDensityProfile(parameters, profileChoice, t1, start, end, true))
            {
                ok = false;
                break;
            }
        }
        P_fillSigilWindow(gnss, 1);
        // The statuses of a cycle are written at the step where the counter wraps, as forwards: both
        // passes then keep as many ZUPT records for the smoothing pass.
        if (feed.F_getDataEnd().F_isValid() && feed.F_getDataEnd() < t1)
            ok = F_keepStatusForSmoothing(lastKalman, counter == 0);
        else
            ok = F_writePassOutputs(false, t0, t1, events, kalman) &&
                 F_writePassStatus(1, t0, t1, lastKalman, counter == 0, remaining == 1, events);
        P_reportPassProgress(t1, start, periodSeconds, progressTime);
    }
    // The window that the last step completed let the engine hand over the epoch at the pass's end
    // instant, after that step's feed: it is taken here, as the forward pass takes its last one with
    // the record that ends it.
    if (ok && !aborted && gnss.m_on && remaining <= 1)
    {
        events.clear();
        ok = F_feedAidingSensors(false, t0, t1, lastKalman, events);
        if (ok)
            P_writeClosingGnssPvt(1, t0, events);
    }
    P_finishMeasurementTally(t0);
    if (m_backwardFile)
        m_backwardFile->P_flush();
    if (!F_endGnssPass(gnss))
        ok = false;
    return ok;
}

bool CPelkorInsWorkerThread::F_runSmoothingPass(TParameters& parameters, bool& aborted)
{
    aborted = false;
    CJynSmoothingInput* store = m_smoothingInput.get();
    if (!store)
        return false;
    if (!F_createSmoothingOutput(parameters))
        return false;
    if (!m_smoothingFile)
        return true;
    CVornaInterface& vorna = F_getVorna();
    const int cycle = vorna.VORNA_GetKalmanImuCount();
    if (cycle <= 0)
        return false;
    const auto n = static_cast<std::size_t>(cycle);
    constexpr std::size_t c_states = CJynSmoothingInput::c_stateCount;
    std::vector<double> forwardStates(n * c_states);
    std::vector<double> backwardStates(n * c_states);
    std::vector<double> mergedStates(n * c_states);
    std::vector<Business_Processing::CProcessingPeriod> periods(n);
    std::vector<double> geoidHeights(n);
    std::array<double, CJynSmoothingInput::c_covarianceCount> forwardCovariance{};
    std::array<double, CJynSmoothingInput::c_covarianceCount> backwardCovariance{};
    std::array<double, CJynSmoothingInput::c_covarianceCount> forwardEndCovariance{};
    std::array<double, CJynSmoothingInput::c_covarianceCount> backwardEndCovariance{};
    constexpr std::size_t c_mergeCovariance = 28;
    std::vector<double> mergeCovariances(n * c_mergeCovariance);

    for (CJynAidingSensor* sensor : F_getAidingSensors())
        if (!sensor->F_flushBuffer())
            return false;
    if (m_statusWriter)
    {
        m_statusWriter->P_reset();
        if (m_smoothingChannels.m_zuptStatus && !m_statusWriter->F_prepareZuptMerge())
            return false;
    }
    const bool prepared = store->F_prepareSmoothing();
    P_sendMessage(E_info, c_smoothingPass);
    if (!prepared)
        return false;
    const std::int32_t total = store->F_getRemaining();
    auto progressTime = std::chrono::steady_clock::now();
    m_notifier.P_onProgress(0.0F);
    // The merged state of a record is at its t0: it closes the output step that began at the state
    // before it, with the events of the record before it.
    std::vector<_S_sensorEvent> events;
    std::vector<_S_sensorEvent> previousEvents;
    CProcessingTime previousTime = CProcessingTime::F_invalid();
    while (store->F_getRemaining() > 0)
    {
        if (F_isStopSignalled())
        {
            // A stopped run leaves no half-smoothed result under the result's name, whatever its
            // end makes of the others.
            aborted = true;
            m_smoothingFile->F_close();
            m_smoothingFile.reset();
            m_smoothingChannels = _S_smoothingFileChannels{};
            m_resultFiles.P_drop(m_plan.m_smoothingPath);
            return false;
        }
        if (!store->F_readTimeSlot(cycle, forwardCovariance.data(), backwardCovariance.data(),
                                   forwardStates.data(), backwardStates.data(), periods.data(),
                                   geoidHeights.data(), forwardEndCovariance.data(),
                                   backwardEndCovariance.data()))
            return false;
        // Each sample is merged with both passes' covariances at that sample.
        const VORNA_Status status = vorna.VORNA_FwdBwdMergeTimeSlotSamples(
            forwardStates.data(), backwardStates.data(), forwardCovariance.data(), backwardCovariance.data(),
            forwardEndCovariance.data(), backwardEndCovariance.data(), mergedStates.data(),
            mergeCovariances.data());
        if (status != 0)
        {
            P_sendMessage(E_error, c_mergeFailed, {F_getVornaStatusText(status)});
            return false;
        }
        const bool lastSlot = store->F_getRemaining() == 0;
        // The end of the slot's last record written: the filter's packets of the slot's merge are
        // dated there, where the forward file dates those of its Kalman cycle.
        CProcessingTime slotTime = CProcessingTime::F_invalid();
        for (std::size_t i = 0; i < n; ++i)
        {
            CProcessingTime t0;
            CProcessingTime t1;
            if (!store->F_readInformation(t0, t1, events))
                return false;
            // A record of another step would put events at the wrong states: worded, not silent.
            if (!(t0 == periods[i].F_getStart()) || !(t1 == periods[i].F_getEnd()))
            {
                P_sendMessage(E_error, MessageId::smoothingFileReadFailed, {"the step times do not match"});
                return false;
            }
            // Past the data's end there is nothing to write.
            const bool pastData = m_dataEnd.F_isValid() && m_dataEnd < t0;
            for (const auto& output : m_smoothingOutputs)
                if (!pastData &&
                    !output->F_outputSmoothedData(previousTime, t0, mergedStates.data() + i * c_states,
                                                  mergeCovariances.data() + i * c_mergeCovariance,
                                                  previousEvents, geoidHeights[i]))
                    return false;
            if (!pastData && !F_writeMergedStatus(t0, lastSlot))
                return false;
            if (!pastData)
                slotTime = t1;
            previousTime = t0;
            previousEvents.swap(events);
        }
        if (slotTime.F_isUsable() && !F_writeSmoothingUserPackets(slotTime))
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now - progressTime > c_progressInterval)
        {
            progressTime = now;
            m_notifier.P_onProgress(
                static_cast<float>(100.0 * static_cast<double>(total - store->F_getRemaining()) / total));
        }
    }
    m_smoothingFile->P_flush();
    return true;
}

} // namespace Application_PelkorIns
