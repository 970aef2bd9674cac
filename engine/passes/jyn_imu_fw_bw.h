#pragma once

#include "business/time/processing_time.h"
#include "engine/passes/vorna_interface.h"
#include "engine/readers/reader_imu.h"
#include "engine/readers/reader_live_data.h"
#include "engine/shell/pelkor_ins_config_file.h"
#include "engine/shell/user_period_manager.h"
#include "foundation/process_interfaces.h"
#include "parameters/vorna_processing_parameters.h"

#include <cstdint>
#include <vector>

namespace Application_PelkorIns
{

// The IMU feed of the forward and backward passes: the IMU channel read in batches of one Kalman
// cycle, short runs of missing frames filled with copies of the record before them, and the INS's
// live modes followed beside it. It also brings the filter's ZUPT mode, displacement-sensor
// calibration instruction, altitude mode and navigation mode in line with the user periods before
// each IMU record, from the INS's live modes or the defaults where no period holds, calling the
// filter only when a mode changes.
//
// Per record the driver calls F_readForward (or F_readBackward), the four mode operations, integrates
// F_getRecord() and then P_consume(). Between the passes it calls P_resetForBackward().
class CJynImuFwBw
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    using TFilter = PelkorIns::Business_Processing_Ins::CVornaProcessingParameters;
    using TLiveData = Application_Readers_Ins::CReaderLiveData::_S_liveData;
    using TSettings = Application_PelkorIns_Configuration::CPelkorInsConfigFile;
    using TTime = Business_Processing::CProcessingTime;

    // Frame counters count 0 to 5999 and wrap.
    static constexpr std::uint16_t c_counterModulo = 6000;

    struct _S_imuRecord
    {
        TTime time;
        Application_Readers_Ins::CReaderImu::_S_imuData data;
        std::uint8_t filled = 0; // 1: a copy standing for a missing frame
    };

    // The start time is undefined when processing starts with the first IMU record.
    CJynImuFwBw(const TSettings& settings, TNotification& notifier, const TFilter& filter,
                const TTime& startTime, CVornaInterface& vorna = CVornaInterface::F_getLibrary());
    // Without settings (missing limit 10) or start time.
    CJynImuFwBw(TNotification& notifier, const TFilter& filter);
    CJynImuFwBw(const CJynImuFwBw&) = delete;
    CJynImuFwBw& operator=(const CJynImuFwBw&) = delete;

    // Binds the readers, takes the filter's IMU frequency and Kalman cycle length and the missing
    // limit, then the modes as below. False, worded, when the filter's frequency cannot be used.
    bool F_initialize(Application_Readers_Ins::CReaderImu* imu,
                      Application_Readers_Ins::CReaderLiveData* live, std::int32_t equipmentType,
                      std::int32_t application);

    // The next record of the forward pass: earlier is the time of the record before it, later its own.
    // The end flag marks the record that closes the pass: it is neither integrated nor consumed, and
    // the backward pass starts with the record before it. When the data end inside a batch, the batch
    // is completed with copies of the last record, flagged as filled, so that both passes close
    // whole Kalman cycles; the backward pass finds them again as a gap, without a message.
    bool F_readForward(TTime& earlier, TTime& later, const TTime& endTime, bool& end);
    // The time of the data's last record once the forward pass has completed its batch with copies;
    // invalid before. The records after it are no data.
    const TTime& F_getDataEnd() const { return m_dataEnd; }
    // The next record of the backward pass, later being its time and earlier that of the record
    // before it in time.
    bool F_readBackward(TTime& earlier, TTime& later);
    const _S_imuRecord& F_getRecord() const { return m_buffer[static_cast<std::size_t>(m_cursor)]; }
    // The record at the cursor has been used: forwards the cursor moves up, backwards down.
    void P_consume(bool forward);
    // Fresh state before the backward pass (the last consumed counter stays).
    void P_resetForBackward();
    void P_setMissingLimit(std::uint16_t limit) { m_missingLimit = limit; }

    std::uint32_t F_getImuFrequency() const { return m_frequency; }
    std::uint16_t F_getCycleLength() const { return m_cycle; }
    std::int32_t F_getCursor() const { return m_cursor; }
    std::uint16_t F_getLastConsumedCounter() const { return m_lastConsumed; }
    // The live record in force: its time is invalid when none is.
    const TTime& F_getLiveTime() const { return m_currentLive.time; }

    // The default ZUPT mode of the equipment for the application (the system keyword's value), the
    // use of the INS's live ZUPT mode, and the filter's altitude mode as the initial one; false,
    // with message 560, when that mode cannot be read.
    bool F_initialize(std::int32_t equipmentType, std::int32_t application);
    static std::int32_t F_getDefaultZuptMode(std::int32_t equipmentType, std::int32_t application);
    // The table of default ZUPT modes has an entry for the equipment and the application.
    static bool F_hasDefaultZuptEntry(std::int32_t equipmentType, std::int32_t application);
    // Whether the INS's real-time ZUPT mode, from its live data, stands in for the default one.
    static bool F_followsLiveZupt(std::int32_t equipmentType);

    // The time of the record about to be integrated, and the live record in force (none: cleared).
    void P_setCurrentTime(const Business_Processing::CProcessingTime& time) { m_time = time; }
    void P_setLiveRecord(const TLiveData* record) { m_liveRecord = record; }
    // The INS's compatibility switch: ZUPT modes 5, 7 and 8 then drive the vehicle type and the
    // navigation mode.
    void P_setCompatibility(bool compatibility) { m_compatibility = compatibility; }
    // The filter calibrates the first bottom-track DVL only: without one, an "auto", "coarse" or "fine"
    // period would take the other speed sensors out (the odometer among them) for an estimate that
    // is never made, so those periods are not handed on. "check" still is.
    void P_setCalibratedSensorMissing(bool missing) { m_calibratedSensorMissing = missing; }

    // Called in this order before each integration; false (worded, but for the ZUPT rule's own
    // calls) stops the pass.
    bool F_applyZuptMode();
    bool F_applyCalibrationMode();
    bool F_applyAltitudeMode();
    bool F_applyNavigationMode();

    std::int32_t F_getDefaultZuptMode() const { return m_defaultZuptMode; }
    bool F_usesLiveZupt() const { return m_liveZupt; }
    std::int32_t F_getInitialAltitudeMode() const { return m_initialAltitudeMode; }

  private:
    struct _S_liveRecord
    {
        TTime time = TTime::F_invalid();
        TLiveData data;
        bool F_isSet() const { return time.F_isUsable(); }
    };

    bool F_fail(std::uint32_t id, std::int32_t status);
    Tools_DateTime::CDateTimeSpan F_periods(std::int64_t count) const;
    bool F_fillForward(std::size_t first, std::size_t count, const _S_imuRecord& previous,
                       std::size_t& filled, std::size_t& reads);
    bool F_fillBackward(std::size_t first, std::size_t count, std::uint16_t expected);
    void P_reportGap(std::uint32_t missing, const TTime& firstMissing);
    bool F_readLive(bool forward, _S_liveRecord& record);
    void P_advanceLive(const TTime& later);
    void P_stepBackLive(const TTime& later);
    void P_output(TTime& earlier, TTime& later, std::size_t before);

    const TSettings* m_settings = nullptr;
    TNotification& m_notifier;
    CVornaInterface* m_vorna;
    Application_Readers_Ins::CReaderImu* m_imu = nullptr;
    Application_Readers_Ins::CReaderLiveData* m_live = nullptr;
    std::uint32_t m_frequency = 0;
    std::uint16_t m_cycle = 0;
    std::int32_t m_cursor = -1;
    std::vector<_S_imuRecord> m_buffer;
    std::uint16_t m_missingLimit = 10;
    std::uint16_t m_lastConsumed = 0;
    TTime m_dataEnd = TTime::F_invalid();
    // The copies the forward pass integrated after the data's end: the gap the backward pass meets
    // first, which it does not report.
    std::uint32_t m_paddingGap = 0;
    _S_liveRecord m_currentLive;
    _S_liveRecord m_nextLive;
    TTime m_startTime{TTime::E_undefined};
    Business_Processing::CUserPeriodManager<PelkorIns::Business_Processing_Ins::CZupt> m_zupts;
    Business_Processing::CUserPeriodManager<::Business_Processing_Ins::CCalibrationMode> m_calibrations;
    Business_Processing::CUserPeriodManager<::Business_Processing_Ins::CAltitudeMode> m_altitudes;
    Business_Processing::CUserPeriodManager<PelkorIns::Business_Processing_Ins::CNavigationMode>
        m_navigations;
    Business_Processing::CProcessingTime m_time;
    const TLiveData* m_liveRecord = nullptr;
    std::int32_t m_defaultZuptMode = 0;
    bool m_liveZupt = true;
    bool m_zuptModeSet = false;
    bool m_calibratedSensorMissing = false;
    std::int32_t m_initialAltitudeMode = 0;
    bool m_compatibility = true;
    // Whether a navigation-mode period set the filter's mode, and the mode it found there.
    bool m_inNavigationPeriod = false;
    std::int32_t m_outsideNavigationMode = 0;
};

} // namespace Application_PelkorIns
