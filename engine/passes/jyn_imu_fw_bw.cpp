/*
 * Feeds inertial records to the filter in batches of one Kalman cycle, first forwards and then
 * backwards, and sets the filter modes that apply at each record. F_initialize comes first; then
 * each read call places the pair of times, and P_consume moves the cursor through the shared
 * m_buffer until the next batch is due. P_resetForBackward turns the pass around, starting from
 * the last record consumed. Gaps in the frame counter are filled with copies in both directions.
 * The read calls also set m_time and the live record, from which the F_apply methods choose their
 * modes, so they must run before those.
 */
#include "engine/passes/jyn_imu_fw_bw.h"

#include "engine/shell/pelkor_ins_messages.h"
#include "vorna/vorna.h"

#include <cmath>
#include <cstdio>

namespace Application_PelkorIns
{

namespace
{
constexpr std::uint32_t c_missingFrames = 26;
constexpr std::uint32_t c_notEnoughData = 44;
constexpr std::uint32_t c_tooManyMissing = 45;
constexpr std::uint32_t c_frequencyFailed = 537;
constexpr std::uint32_t c_dataAccessFailed = 538;
constexpr std::uint32_t c_periodTooShort = 539;
constexpr std::uint32_t c_zuptGetFailed = 558;
constexpr std::uint32_t c_zuptSetFailed = 559;
constexpr std::uint32_t c_altitudeGetFailed = 560;
constexpr std::uint32_t c_altitudeSetFailed = 561;
constexpr std::uint32_t c_calibrationGetFailed = 618;
constexpr std::uint32_t c_calibrationSetFailed = 619;
constexpr std::uint32_t c_navigationGetFailed = 630;
constexpr std::uint32_t c_navigationSetFailed = 631;
constexpr double c_ticksPerSecond = 1.0e7;

// Distance from counter a forwards to counter b; equal counters are 0 apart.
std::uint32_t F_distance(std::uint16_t a, std::uint16_t b)
{
    // The counter runs from 0 to 5999 and wraps: from 5998 to 1 is 1 + 6000 - 5998 = 3 steps.
    return b >= a ? static_cast<std::uint32_t>(b - a) : static_cast<std::uint32_t>(b + 6000 - a);
}

std::uint16_t F_nextCounter(std::uint16_t counter)
{
    return counter >= 5999 ? 0 : static_cast<std::uint16_t>(counter + 1);
}

std::uint16_t F_previousCounter(std::uint16_t counter)
{
    return counter == 0 ? 5999 : static_cast<std::uint16_t>(counter - 1);
}

bool F_isSupportedFrequency(std::int32_t frequency)
{
    for (const std::int32_t supported : {1, 10, 50, 100, 200, 400, 1200, 2400})
        if (frequency == supported)
            return true;
    return false;
}

} // namespace

CJynImuFwBw::CJynImuFwBw(const TSettings& settings, TNotification& notifier, const TFilter& filter,
                         const TTime& startTime, CVornaInterface& vorna)
    : CJynImuFwBw(notifier, filter)
{
    // The delegated constructor has already chosen the library's own interface; the one given here
    // replaces it.
    m_settings = &settings;
    m_startTime = startTime;
    m_vorna = &vorna;
}

CJynImuFwBw::CJynImuFwBw(TNotification& notifier, const TFilter& filter)
    : m_notifier(notifier), m_vorna(&CVornaInterface::F_getLibrary())
{
    for (const auto& period : filter.F_getZupts())
        m_zupts.F_addUserPeriod(*period);
    for (const auto& period : filter.TFilter::TBase::F_getCalibrationModes())
        m_calibrations.F_addUserPeriod(*period);
    for (const auto& period : filter.TFilter::TBase::F_getAltitudeModes())
        m_altitudes.F_addUserPeriod(*period);
    for (const auto& period : filter.F_getNavigationModes())
        m_navigations.F_addUserPeriod(*period);
}

// Tells an entry whose mode is 0 from no entry at all, which F_getDefaultZuptMode answers alike.
bool CJynImuFwBw::F_hasDefaultZuptEntry(std::int32_t equipmentType, std::int32_t application)
{
    // Only these equipment types have entries, each with a row over the seven applications.
    if (application < 0 || application > 6)
        return false;
    switch (equipmentType)
    {
    case 13:
    case 14:
    case 15:
    case 18:
    case 30:
        return true;
    default:
        return false;
    }
}

std::int32_t CJynImuFwBw::F_getDefaultZuptMode(std::int32_t equipmentType, std::int32_t application)
{
    // The entries all have the same row over the applications.
    static constexpr std::int32_t s_row[7] = {3, 0, 0, 5, 0, 9, 9};
    // Type 14 with application 3 gives 5; type 7 gives 0 for every application, as does an
    // application outside 0 to 6.
    return F_hasDefaultZuptEntry(equipmentType, application) ? s_row[application] : 0;
}

bool CJynImuFwBw::F_initialize(Application_Readers_Ins::CReaderImu* imu,
                               Application_Readers_Ins::CReaderLiveData* live, std::int32_t equipmentType,
                               std::int32_t application)
{
    m_imu = imu;
    m_live = live;
    VORNA_InitStructure init{};
    const VORNA_Status status = m_vorna->VORNA_GetInitParameters(&init);
    if (status != 0 || !F_isSupportedFrequency(init.imuRate))
        return F_fail(c_frequencyFailed, status);
    const std::uint16_t cycle = m_vorna->VORNA_GetKalmanImuCount();
    // A cycle of no record would leave the batches empty and the Kalman phase undefined.
    if (cycle == 0)
        return F_fail(c_frequencyFailed, VORNA_STATUS_ERROR);
    m_frequency = static_cast<std::uint32_t>(init.imuRate);
    m_cycle = cycle;
    // A negative cursor means that no batch is loaded, so the next read call starts a pass.
    m_cursor = -1;
    m_dataEnd = TTime::F_invalid();
    m_paddingGap = 0;
    // Slots 0 to n hold the batch and slot n + 1 the record before slot 0 in the forward pass. A
    // cycle of 4 therefore needs 6 slots.
    m_buffer.assign(static_cast<std::size_t>(m_cycle) + 2, _S_imuRecord{});
    if (m_settings)
        m_missingLimit = m_settings->m_general.m_maxConsecutivMissed.F_getUnsignedShort();
    return F_initialize(equipmentType, application);
}

// Rounds once for the whole count instead of adding rounded periods: at 1200 Hz one period is 8333
// ticks, but three are 25000, not 24999.
Tools_DateTime::CDateTimeSpan CJynImuFwBw::F_periods(std::int64_t count) const
{
    // The tick count nearest to count / frequency seconds, halves away from zero.
    return Tools_DateTime::CDateTimeSpan(
        std::llround(static_cast<double>(count) * c_ticksPerSecond / static_cast<double>(m_frequency)));
}

void CJynImuFwBw::P_reportGap(std::uint32_t missing, const TTime& firstMissing)
{
    char seconds[64];
    std::snprintf(seconds, sizeof(seconds), "%.3f", firstMissing.F_getElapsedTime().F_getSeconds());
    m_notifier.P_onMessage(E_info, F_formatMessage(c_missingFrames, {missing, seconds}));
}

// Fills count slots from first on, continuing from the counter of previous. The end of the data is
// no failure: the answer is true with filled below count, and the caller decides what that means.
// False means a repeated counter, a gap over the limit, or a reader that could not step back.
bool CJynImuFwBw::F_fillForward(std::size_t first, std::size_t count, const _S_imuRecord& previous,
                                std::size_t& filled, std::size_t& reads)
{
    filled = 0;
    reads = 0;
    std::uint16_t expected = previous.data.frameCounter;
    const Tools_DateTime::CDateTimeSpan period = F_periods(1);
    while (filled < count)
    {
        TTime time;
        if (!m_imu->F_readNext(time))
            return true;
        ++reads;
        const auto& data = m_imu->F_getData();
        // Distance 1 is the direct successor, so distance - 1 records are missing. With a limit of
        // 10, distance 11 is filled and 12 is refused. A counter that goes back by one shows up as
        // distance 5999.
        const std::uint32_t distance = F_distance(expected, data.frameCounter);
        if (distance == 0 || distance > static_cast<std::uint32_t>(m_missingLimit) + 1)
        {
            m_notifier.P_onMessage(
                E_error, F_formatMessage(c_tooManyMissing, {static_cast<unsigned>(m_missingLimit)}));
            return false;
        }
        std::uint32_t missing = distance - 1;
        if (missing > 0)
        {
            const _S_imuRecord& before = filled ? m_buffer[first + filled - 1] : previous;
            P_reportGap(missing, before.time + period);
            // Each copy is made from the slot before it, which may be a copy itself, so time and
            // counter go on by one step each while the measured data stay those of the last real
            // record.
            for (; missing > 0 && filled < count; --missing, ++filled)
            {
                const _S_imuRecord& source = filled ? m_buffer[first + filled - 1] : previous;
                _S_imuRecord copy = source;
                copy.time = source.time + period;
                copy.data.frameCounter = F_nextCounter(source.data.frameCounter);
                copy.filled = 1;
                expected = copy.data.frameCounter;
                m_buffer[first + filled] = copy;
            }
        }
        // This also holds when the copies end exactly in the last slot: the record has no room
        // left, is handed back, and is met by the next batch at distance 1.
        if (filled == count)
        {
            // The record read belongs to the next batch, which fills what is still missing first.
            TTime back;
            return m_imu->F_readPrevious(back);
        }
        m_buffer[first + filled++] = _S_imuRecord{time, data, 0};
        expected = data.frameCounter;
    }
    return true;
}

// Fills the slots from the top down; expected is the counter that the top slot must carry. Unlike
// F_fillForward, running out of records is a failure here. A gap is filled from the earlier record
// next to it, as in the forward pass, so both passes see the same data there.
bool CJynImuFwBw::F_fillBackward(std::size_t first, std::size_t count, std::uint16_t expected)
{
    const Tools_DateTime::CDateTimeSpan period = F_periods(1);
    std::size_t filled = 0;
    // Slot of the next record from the top: first + count - 1 - filled.
    const auto slot = [&]() -> _S_imuRecord& { return m_buffer[first + count - 1 - filled]; };
    while (filled < count)
    {
        TTime time;
        if (!m_imu->F_readPrevious(time))
            return false;
        const auto& data = m_imu->F_getData();
        if (data.frameCounter != expected)
        {
            // If 10 is read where 13 was expected, 3 are missing: the copies get counters 13, 12
            // and 11 at 3, 2 and 1 periods after the record, which then takes the slot below them.
            const std::uint32_t missing = F_distance(data.frameCounter, expected);
            // The copies after the data's end are met first, and are no gap of the data.
            if (missing == m_paddingGap)
                m_paddingGap = 0;
            else
                P_reportGap(missing, time + period);
            std::uint32_t remaining = missing;
            for (; remaining > 0 && filled < count; --remaining, ++filled)
            {
                _S_imuRecord copy{time + F_periods(remaining), data, 1};
                copy.data.frameCounter = expected;
                expected = F_previousCounter(expected);
                slot() = copy;
            }
            if (filled == count)
            {
                // The gap reached the bottom of the batch, so the record is handed back; the next
                // batch reads it again and makes the remaining copies from it.
                TTime forward;
                return m_imu->F_readNext(forward);
            }
        }
        slot() = _S_imuRecord{time, data, 0};
        ++filled;
        expected = F_previousCounter(data.frameCounter);
    }
    return true;
}

// The time of the record at the cursor becomes m_time, by which the F_apply methods look up the
// user's periods.
void CJynImuFwBw::P_output(TTime& earlier, TTime& later, std::size_t before)
{
    earlier = m_buffer[before].time;
    later = m_buffer[static_cast<std::size_t>(m_cursor)].time;
    m_time = later;
}

// Gives the times of the record at the cursor and of the one before it, loading a batch when
// needed. With a cycle of 4, the first call fills slots 0 to 4; slots 0 to 3 are consumed, and
// slot 4 then becomes slot 0 of the next batch. When end is set, the record at the cursor must not
// be consumed.
bool CJynImuFwBw::F_readForward(TTime& earlier, TTime& later, const TTime& endTime, bool& end)
{
    end = false;
    const std::size_t n = m_cycle;
    if (!m_imu || m_buffer.empty())
        return false;
    const bool endDefined = !endTime.F_isUndefined();
    if (m_cursor < 0)
    {
        // The first record only serves as the predecessor: it gives the earlier time and the
        // counter from which gaps are counted, and is never at the cursor itself.
        _S_imuRecord& previous = m_buffer[n + 1];
        if (!m_imu->F_readNext(previous.time))
            return false;
        if (m_startTime.F_isUsable())
            while (previous.time < m_startTime)
                if (!m_imu->F_readNext(previous.time))
                    return false;
        previous.data = m_imu->F_getData();
        previous.filled = 0;
        // The end must lie more than n + 1 periods after this record, so for a cycle of 4 at 200
        // Hz more than 25 ms.
        if (endDefined && endTime <= previous.time + F_periods(static_cast<std::int64_t>(n) + 1))
        {
            m_notifier.P_onMessage(E_error, F_formatMessage(c_periodTooShort));
            return false;
        }
        std::size_t filled = 0;
        std::size_t reads = 0;
        const bool filledOk = F_fillForward(0, n + 1, previous, filled, reads);
        m_cursor = 0;
        if (!filledOk)
            return false;
        // A pass cannot start on a partial batch, whereas data that end in a later batch are
        // completed with copies.
        if (filled < n + 1)
        {
            m_notifier.P_onMessage(E_error, F_formatMessage(c_notEnoughData));
            return false;
        }
    }
    else if (static_cast<std::size_t>(m_cursor) == n)
    {
        // Both records must be moved before slots 1 to n are refilled. Their order matters for a
        // cycle of 1, where slot n - 1 is slot 0 and would be overwritten first.
        m_buffer[n + 1] = m_buffer[n - 1];
        m_buffer[0] = m_buffer[n];
        m_cursor = 0;
        // The batch completed after the data's end was the last one.
        if (m_dataEnd.F_isValid() ||
            (endDefined && endTime <= m_buffer[0].time + F_periods(static_cast<std::int64_t>(n) + 1)))
            end = true;
        else
        {
            std::size_t filled = 0;
            std::size_t reads = 0;
            if (!F_fillForward(1, n, m_buffer[0], filled, reads))
                return false;
            if (filled < n)
            {
                // The end of the data, inside the batch: the copies that complete it carry the data
                // to a whole Kalman cycle, as each pass counts its cycles from its own start. The
                // reader is left after the last record, where the backward pass starts.
                m_dataEnd = m_buffer[filled].time;
                // One copy less than was added, since the last becomes slot 0 of the call that
                // sets end and is not consumed. With a cycle of 4 and 2 records read, slots 3 and
                // 4 are copies and the gap is 1. F_fillBackward uses the number to tell these
                // copies from a real gap.
                m_paddingGap = static_cast<std::uint32_t>(n - 1 - filled);
                const Tools_DateTime::CDateTimeSpan period = F_periods(1);
                for (std::size_t slot = filled + 1; slot <= n; ++slot)
                {
                    _S_imuRecord copy = m_buffer[slot - 1];
                    copy.time = copy.time + period;
                    copy.data.frameCounter = F_nextCounter(copy.data.frameCounter);
                    copy.filled = 1;
                    m_buffer[slot] = copy;
                }
            }
        }
    }
    // The record that carries the end flag is never integrated: the backward pass starts from the
    // last integrated one, so the reader is left just after that record. A filled copy was never read.
    if (end && m_buffer[0].filled == 0)
    {
        TTime back;
        if (!m_imu->F_readPrevious(back))
            return false;
    }
    // Before slot 0 comes slot n + 1, where the predecessor was kept.
    P_output(earlier, later, m_cursor == 0 ? n + 1 : static_cast<std::size_t>(m_cursor) - 1);
    P_advanceLive(later);
    return true;
}

// Mirrors F_readForward: the cursor runs from slot n down to 1, and slot 0 serves only as the
// earlier neighbour until it is moved to slot n and the slots below are refilled. There is no end
// flag; a batch that cannot be filled whole gives an error message and false.
bool CJynImuFwBw::F_readBackward(TTime& earlier, TTime& later)
{
    const std::size_t n = m_cycle;
    if (!m_imu || m_buffer.empty())
        return false;
    bool ok = true;
    if (m_cursor < 0)
    {
        // The first batch starts at the counter last consumed going forwards, so that record is
        // integrated again as the first of this pass.
        ok = F_fillBackward(0, n + 1, m_lastConsumed);
        m_cursor = static_cast<std::int32_t>(n);
    }
    else if (m_cursor == 0)
    {
        m_buffer[n] = m_buffer[0];
        // Slot n is already filled, so the highest slot still empty needs the counter just below
        // it.
        ok = F_fillBackward(0, n, F_previousCounter(m_buffer[n].data.frameCounter));
        m_cursor = static_cast<std::int32_t>(n);
    }
    if (!ok)
    {
        m_notifier.P_onMessage(E_error,
                               F_formatMessage(c_dataAccessFailed, {m_imu->F_describeReadFailure()}));
        return false;
    }
    P_output(earlier, later, static_cast<std::size_t>(m_cursor) - 1);
    P_stepBackLive(later);
    return true;
}

void CJynImuFwBw::P_consume(bool forward)
{
    // Taken before the cursor moves, since the backward pass starts from this counter.
    m_lastConsumed = F_getRecord().data.frameCounter;
    m_cursor += forward ? 1 : -1;
}

void CJynImuFwBw::P_resetForBackward()
{
    // Forces a fresh batch. m_lastConsumed and m_paddingGap are left alone because the first
    // backward batch needs them. Clearing m_zuptModeSet makes the first record of the new pass set
    // its ZUPT mode again.
    m_cursor = -1;
    m_currentLive = _S_liveRecord{};
    m_nextLive = _S_liveRecord{};
    m_liveRecord = nullptr;
    m_zuptModeSet = false;
}

bool CJynImuFwBw::F_readLive(bool forward, _S_liveRecord& record)
{
    TTime time;
    // An unbound or empty optional channel answers true without reading: that is no record.
    const bool read = m_live && m_live->F_isBound() && !m_live->F_isAtEnd() &&
                      (forward ? m_live->F_readNext(time) : m_live->F_readPrevious(time)) &&
                      time.F_isUsable();
    if (!read)
    {
        // An earlier record must not stay in place when nothing was read, or its modes would go on
        // being applied.
        record = _S_liveRecord{};
        return false;
    }
    record.time = time;
    record.data = m_live->F_getData();
    return true;
}

// Keeps one live record ahead, so that the current one is the last that is not later than the
// step. With live records at 10 s and 11 s, a step at 10.5 s uses the first. Each call moves on by
// one live record at most, and before the first one m_liveRecord is null.
void CJynImuFwBw::P_advanceLive(const TTime& later)
{
    if (!m_currentLive.F_isSet() && !m_nextLive.F_isSet())
        F_readLive(true, m_nextLive);
    if (m_nextLive.F_isSet() && later.F_isValid() && m_nextLive.time <= later)
    {
        m_currentLive = m_nextLive;
        F_readLive(true, m_nextLive);
    }
    m_liveRecord = m_currentLive.F_isSet() ? &m_currentLive.data : nullptr;
}

// Needs no record ahead: going back, the current live record holds until the step is earlier than
// it, and then the one before it is read.
void CJynImuFwBw::P_stepBackLive(const TTime& later)
{
    if (!m_currentLive.F_isSet())
        F_readLive(false, m_currentLive);
    if (m_currentLive.F_isSet() && later.F_isValid() && m_currentLive.time > later)
        F_readLive(false, m_currentLive);
    m_liveRecord = m_currentLive.F_isSet() ? &m_currentLive.data : nullptr;
}

// Type 30 has a default ZUPT entry but still follows the live mode, unlike the other types with an
// entry.
bool CJynImuFwBw::F_followsLiveZupt(std::int32_t equipmentType)
{
    switch (equipmentType)
    {
    case 1:
    case 2:
    case 13:
    case 14:
    case 15:
    case 18:
        return false;
    default:
        return true;
    }
}

bool CJynImuFwBw::F_initialize(std::int32_t equipmentType, std::int32_t application)
{
    m_defaultZuptMode = F_getDefaultZuptMode(equipmentType, application);
    m_liveZupt = F_followsLiveZupt(equipmentType);
    // Read before F_applyAltitudeMode changes anything, because this is the mode it falls back on
    // when neither a period nor a live record gives one.
    const VORNA_Status status = VORNA_GetAltitudeMode(&m_initialAltitudeMode);
    return status == 0 || F_fail(c_altitudeGetFailed, status);
}

// Always answers false, so a caller can report and leave in one return statement.
bool CJynImuFwBw::F_fail(std::uint32_t id, std::int32_t status)
{
    m_notifier.P_onMessage(E_error, F_formatMessage(id, {F_getVornaStatusText(status)}));
    return false;
}

// A user period with a mode of its own comes first, then the live record if the equipment type
// follows it, then the default. A period in live mode without a usable live record therefore ends
// at the default.
bool CJynImuFwBw::F_applyZuptMode()
{
    const auto* period = m_zupts.F_findUserPeriod(m_time);
    std::int32_t target = m_defaultZuptMode;
    if (period && period->F_getMode() != ::Business_Processing_Ins::CZupt::s_modeLive)
        target = period->F_getMode();
    else if (m_liveRecord && m_liveZupt)
        target = m_liveRecord->zuptMode;
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetZUPTMode(&current);
    if (status != 0)
        return F_fail(c_zuptGetFailed, status);
    if (m_compatibility)
    {
        std::int32_t navigation = 0;
        if (VORNA_GetNavMode(&navigation) != 0)
            return false;
        // The filter's mode before this record's change decides.
        const std::int32_t wantedNavigation = current == 5 ? 1 : current == 7 || current == 8 ? 2 : 0;
        // Only navigation mode 0 is replaced, so a mode chosen elsewhere stays in force.
        if (navigation == 0 && wantedNavigation != 0)
        {
            std::int32_t vehicle = 0;
            VORNA_GetVehicleType(&vehicle);
            bool failed = vehicle != 1 && VORNA_SetVehicleType(1) != 0;
            // The call stands before the old result in the expression, so the navigation mode is
            // set even if setting the vehicle type failed.
            failed = VORNA_SetNavMode(wantedNavigation) != 0 || failed;
            if (failed)
                return false;
        }
    }
    // The filter's initialisation reports mode 0 without installing it, so the job's mode is set
    // once at each pass's first record even when it reads as already set.
    if ((target != current || !m_zuptModeSet) && (status = VORNA_SetZUPTMode(target)) != 0)
        return F_fail(c_zuptSetFailed, status);
    m_zuptModeSet = true;
    return true;
}

bool CJynImuFwBw::F_applyCalibrationMode()
{
    using TCalibration = ::Business_Processing_Ins::CCalibrationMode;
    const auto* period = m_calibrations.F_findUserPeriod(m_time);
    // Outside the user's periods the target is 0. While the calibrated sensor is missing, only the
    // check mode is kept and any other becomes none.
    std::int32_t target = period ? period->F_getMode() : 0;
    if (m_calibratedSensorMissing && target != TCalibration::s_modeCheck)
        target = TCalibration::s_modeNone;
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetDisplacementSsrCalibInstruction(&current);
    if (status != 0)
        return F_fail(c_calibrationGetFailed, status);
    // The filter is called only on a change; if the modes agree, status keeps the 0 of the read
    // before.
    if (target != current && (status = VORNA_SetDisplacementSsrCalibInstruction(target)) != 0)
        return F_fail(c_calibrationSetFailed, status);
    return true;
}

// Same order of choice as for ZUPT, but the live mode counts for every equipment type and the last
// resort is the mode the filter had at initialisation.
bool CJynImuFwBw::F_applyAltitudeMode()
{
    const auto* period = m_altitudes.F_findUserPeriod(m_time);
    std::int32_t target = m_initialAltitudeMode;
    if (period && period->F_getMode() != ::Business_Processing_Ins::CAltitudeMode::s_modeLive)
        target = period->F_getMode();
    else if (m_liveRecord)
        target = m_liveRecord->altitudeMode;
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetAltitudeMode(&current);
    if (status != 0)
        return F_fail(c_altitudeGetFailed, status);
    if (target != current && (status = VORNA_SetAltitudeMode(target)) != 0)
        return F_fail(c_altitudeSetFailed, status);
    return true;
}

bool CJynImuFwBw::F_applyNavigationMode()
{
    const auto* period = m_navigations.F_findUserPeriod(m_time);
    // Outside the periods the filter keeps its own mode (the ZUPT rule's among them); the record that
    // leaves a period gives back the mode in force where it began, in either direction.
    if (!period && !m_inNavigationPeriod)
        return true;
    std::int32_t current = 0;
    VORNA_Status status = VORNA_GetNavMode(&current);
    if (status != 0)
        return F_fail(c_navigationGetFailed, status);
    // Saved only on entry, while m_inNavigationPeriod still has its old value. With mode 0 outside
    // and a period of mode 2, the first record inside saves 0 and sets 2, and the first one
    // outside sets 0 again. Two periods without a record between them keep the mode saved before
    // the first.
    if (period && !m_inNavigationPeriod)
        m_outsideNavigationMode = current;
    m_inNavigationPeriod = period != nullptr;
    const std::int32_t target = period ? period->F_getMode() : m_outsideNavigationMode;
    if (target != current && (status = VORNA_SetNavMode(target)) != 0)
        return F_fail(c_navigationSetFailed, status);
    return true;
}

} // namespace Application_PelkorIns
