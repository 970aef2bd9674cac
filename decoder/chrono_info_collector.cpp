/*
 * Gathers the time spans covered by decoded telegrams: one record for the inertial ones, with time
 * tags, counters and UTC dates, and one date span each for USBL and Haldor. A handler decodes its
 * frame, sets handled and passes the few fields it needs to a shared helper that updates the span.
 * The inertial record is created by the first IMU telegram, so UTC telegrams that come before it
 * are dropped. The getters answer false until the record holds enough to describe a span.
 */
#include "decoder/chrono_info_collector.h"

#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_records.h"
#include "foundation/date_time_span.h"

#include <cmath>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;

namespace
{

constexpr double c_secondsPerDay = Tools_DateTime::c_secondsPerDay;

// A float date in seconds as a time tag in 0.1 ms, kept modulo 2^32. A value that no 64-bit count
// can hold (not finite, or beyond 2^63 units) gives 0, like a telegram without time.
std::uint32_t F_timeTagOfSeconds(double seconds)
{
    const double units = seconds * static_cast<double>(Tools_DateTime::c_insTimeUnitsPerSecond);
    // The upper bound is excluded because 2^63 itself does not fit a signed 64-bit integer, while
    // -2^63 does. Converting a double outside that range would be undefined behaviour, so the test
    // must come before the cast.
    if (!std::isfinite(units) || units >= 9223372036854775808.0 || units < -9223372036854775808.0)
        return 0;
    // The step through the signed type makes negative times defined: -1 unit becomes 4294967295.
    // Casting a negative double straight to an unsigned type would not be defined.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(units)));
}

} // namespace

// The notifier may be null; the message about a changed telegram kind is then left out.
CChronoInfoCollector::CChronoInfoCollector(Communication_Interface::IImporterNotification* notifier,
                                           std::uint16_t maxMissingCount)
    : m_notifier(notifier), m_frequencyDetector(maxMissingCount)
{
}

CChronoInfoCollector::~CChronoInfoCollector() = default;

// Needs two counted telegrams, because the last tag and counter are filled from the second one on.
// When the answer is false, the arguments are left untouched.
bool CChronoInfoCollector::F_getImuCounters(std::uint32_t& firstTimeTag, std::uint16_t& firstCounter,
                                            std::uint32_t& lastTimeTag, std::uint16_t& lastCounter) const
{
    if (!m_ins || m_ins->imuCount < 2)
        return false;
    firstTimeTag = m_ins->firstTimeTag;
    firstCounter = m_ins->firstCounter;
    lastTimeTag = m_ins->lastTimeTag;
    lastCounter = m_ins->lastCounter;
    return true;
}

// Needs an accepted UTC telegram on top of the two IMU telegrams. After a single UTC telegram, the
// first and last dates are equal.
bool CChronoInfoCollector::F_getImuDates(Tools_DateTime::CDateTime& firstDate,
                                         Tools_DateTime::CDateTime& lastDate, bool& datePresent) const
{
    if (!m_ins || m_ins->imuCount < 2 || !m_ins->utcSeen)
        return false;
    firstDate = m_ins->firstUtcDate;
    lastDate = m_ins->lastUtcDate;
    datePresent = m_ins->datePresent;
    return true;
}

// Feeds one IMU telegram to the span and to the frequency detector. The first telegram fixes the
// id and version for the whole run; a later one with another id or version is reported and
// answered with false, and leaves the record as it was.
bool CChronoInfoCollector::F_onImu(std::uint8_t id, std::uint8_t version, std::uint32_t timeTag,
                                   std::uint16_t counter)
{
    bool result = true;
    if (!m_ins)
    {
        m_ins = std::make_unique<_S_insRecord>();
        m_ins->id = id;
        m_ins->version = version;
        m_ins->firstTimeTag = timeTag;
        m_ins->firstCounter = counter;
        m_ins->imuCount = 1;
    }
    else if (m_ins->id != id || m_ins->version != version)
    {
        if (m_notifier != nullptr)
            m_notifier->P_onMessage(2, F_formatMessage(MessageId::imuTelegramKindChanged));
        result = false;
    }
    else if (m_ins->firstTimeTag != 0 || m_ins->imuCount != 1)
    {
        // With the tags 0, 0, 50, 60 the count stays 1 for the first three telegrams, 50 becomes
        // the first tag, and 60 lands here as the last tag with a count of 2. Once the first tag
        // is set, a later tag of 0 is counted like the others.
        m_ins->lastTimeTag = timeTag;
        m_ins->lastCounter = counter;
        m_ins->imuCount += 1;
    }
    else
    {
        // Leading telegrams without a time tag are not counted: the first tagged one starts the span.
        if (timeTag != 0)
            m_ins->firstTimeTag = timeTag;
        // Moves along with each leading telegram, so that the first counter and the first tag come
        // from the same telegram.
        m_ins->firstCounter = counter;
    }
    // Reached from all branches above, so the detector also gets the untagged leading telegrams
    // and those of another kind.
    m_frequencyDetector.F_addSample(counter, timeTag);
    return result;
}

bool CChronoInfoCollector::F_onInsFogAcc(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                         std::uint32_t)
{
    P::_S_insFogAcc record;
    P::P_decodeInsFogAcc(frame, record);
    handled = true;
    // The version is given as 0 for this layout, so a change of kind shows in the id alone. The
    // date is in seconds and is converted to the unit of the time tags.
    return F_onImu(record.telegramId, 0, F_timeTagOfSeconds(record.date), record.counter);
}

bool CChronoInfoCollector::F_onInsImuV10(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                         std::uint32_t)
{
    P::_S_insImuV10 record;
    P::P_decodeInsImuV10(frame, record);
    handled = true;
    // The date of this layout is already a time tag and goes in without conversion, as for the
    // three IMU2 layouts further down.
    return F_onImu(record.telegramId, record.version, record.date, record.counter);
}

bool CChronoInfoCollector::F_onInsImuV00(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                         std::uint32_t)
{
    P::_S_insImuV00 record;
    P::P_decodeInsImuV00(frame, record);
    handled = true;
    // Unlike version 0x10, this layout holds its date in seconds, so it is converted to keep the
    // span in one unit.
    return F_onImu(record.telegramId, record.version, F_timeTagOfSeconds(record.date), record.counter);
}

bool CChronoInfoCollector::F_onInsImu2V20(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                          std::uint32_t)
{
    P::_S_insImu2V20 record;
    P::P_decodeInsImu2V20(frame, record);
    handled = true;
    return F_onImu(record.telegramId, record.version, record.date, record.counter);
}

bool CChronoInfoCollector::F_onInsImu2V11(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                          std::uint32_t)
{
    P::_S_insImu2V11 record;
    P::P_decodeInsImu2V11(frame, record);
    handled = true;
    return F_onImu(record.telegramId, record.version, record.date, record.counter);
}

bool CChronoInfoCollector::F_onInsImu2V10(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                          std::uint32_t)
{
    P::_S_insImu2V10 record;
    P::P_decodeInsImu2V10(frame, record);
    handled = true;
    return F_onImu(record.telegramId, record.version, record.date, record.counter);
}

// Expects m_ins to exist, which both callers check first. The first call sets both ends of the UTC
// span, later calls move the last date. Telegrams with a time of day alone pass false for
// updateDatePresent, so they do not clear a flag that a dated telegram has set.
void CChronoInfoCollector::P_takeUtc(const Tools_DateTime::CDateTime& date, bool datePresent,
                                     bool updateDatePresent)
{
    if (!m_ins->utcSeen)
    {
        m_ins->utcSeen = true;
        m_ins->firstUtcDate = date;
        m_ins->datePresent = datePresent;
    }
    else if (updateDatePresent)
    {
        m_ins->datePresent = datePresent;
    }
    m_ins->lastUtcDate = date;
}

void CChronoInfoCollector::P_onTimeOfDay(double utcTime)
{
    // Written as a negated comparison so that NaN is refused too: a plain test for greater or
    // equal would let it pass. A time of exactly one full day is also dropped.
    if (!m_ins || !(utcTime < c_secondsPerDay))
        return;
    Tools_DateTime::CDateTime date;
    // The first of January 2000 stands in for the unknown day, so that a bare time of day can be
    // kept as a full date.
    date.P_setDateAndSeconds(2000, 1, 1, utcTime);
    if (date.F_isValid())
        P_takeUtc(date, false, false);
}

void CChronoInfoCollector::P_onUtc(std::uint16_t year, std::uint16_t month, std::uint16_t day, double utcTime)
{
    if (!m_ins || !(utcTime < c_secondsPerDay))
        return;
    // A date counts as missing when all three fields are zero. One that is only partly zero, such
    // as 2024/0/0, is still taken as a date and is left to the validity check below.
    const bool datePresent = year != 0 || month != 0 || day != 0;
    Tools_DateTime::CDateTime date;
    if (datePresent)
        date.P_setDateAndSeconds(year, month, day, utcTime);
    else
        date.P_setDateAndSeconds(2000, 1, 1, utcTime);
    // Passing true lets the flag follow the latest accepted telegram, so one without a date clears
    // it again.
    if (date.F_isValid())
        P_takeUtc(date, datePresent, true);
}

bool CChronoInfoCollector::F_onInsUtcV13(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                         std::uint32_t)
{
    P::_S_insUtcV13 record;
    P::P_decodeInsUtcV13(frame, record);
    handled = true;
    // The time comes in INS time units. Dividing as double keeps the fraction of a second: at 0.1
    // ms per unit, 123456 gives 12.3456 seconds.
    P_onUtc(record.utcYear, record.utcMonth, record.utcDay,
            record.utcTime / static_cast<double>(Tools_DateTime::c_insTimeUnitsPerSecond));
    // The answer stays true even when the time was dropped; of the INS handlers, those for IMU
    // telegrams are the ones that can answer false.
    return true;
}

bool CChronoInfoCollector::F_onInsUtcV12(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                         std::uint32_t)
{
    P::_S_insUtcV12 record;
    P::P_decodeInsUtcV12(frame, record);
    handled = true;
    // This version holds its time in seconds already, so no division is needed.
    P_onUtc(record.utcYear, record.utcMonth, record.utcDay, record.utcTime);
    return true;
}

bool CChronoInfoCollector::F_onInsUtcV11(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                         std::uint32_t)
{
    P::_S_insUtcV11 record;
    P::P_decodeInsUtcV11(frame, record);
    handled = true;
    P_onTimeOfDay(record.utcTime);
    return true;
}

bool CChronoInfoCollector::F_onInsUtcV10(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                         std::uint32_t)
{
    // Utc 0x10 shares the Depth 0x10 layout: its "depth" is the UTC time of day.
    P::_S_insDepthV10 record;
    P::P_decodeInsDepthV10(frame, record);
    handled = true;
    P_onTimeOfDay(record.depth);
    return true;
}

// The first call creates the span with both ends on the same date; later calls replace the last
// date. Dates are taken in order of arrival and not compared, so an older date that arrives late
// still becomes the last one.
void CChronoInfoCollector::P_extend(std::unique_ptr<_S_dateSpan>& span, std::uint32_t seconds,
                                    std::uint32_t microseconds)
{
    Tools_DateTime::CDateTime date;
    date.P_setUnixTime(seconds, microseconds);
    if (!span)
    {
        span = std::make_unique<_S_dateSpan>();
        span->firstDate = date;
    }
    span->lastDate = date;
}

bool CChronoInfoCollector::F_onUsblDetectionV01(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                std::uint32_t)
{
    P::_S_usblDetectionV01 record;
    P::P_decodeUsblDetectionV01(frame, record);
    handled = true;
    // Detections and beacon positions extend the same span, which therefore starts with the first
    // telegram of either kind. Detections count by their interrogation time.
    P_extend(m_usbl, record.interrogationSeconds, record.interrogationMicroSeconds);
    return true;
}

bool CChronoInfoCollector::F_onUsblBeaconPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                     std::uint32_t)
{
    P::_S_usblBeaconPositionV01 record;
    P::P_decodeUsblBeaconPositionV01(frame, record);
    handled = true;
    // A beacon position is dated by its emission time.
    P_extend(m_usbl, record.emissionSeconds, record.emissionMicroSeconds);
    return true;
}

bool CChronoInfoCollector::F_onHaldorUtcV01(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                            std::uint32_t)
{
    P::_S_haldorUtcV01 record;
    P::P_decodeHaldorUtcV01(frame, record);
    handled = true;
    // Written out by hand because this record names its time fields differently from those the
    // macro below reads. It shares the m_haldor span with them.
    P_extend(m_haldor, record.hdSeconds, record.hdMicroSeconds);
    return true;
}

// The other dated Haldor telegrams carry seconds and microseconds first.
#define PELKOR_HALDOR_DATED(handler, layout, recordName)                                                     \
    bool CChronoInfoCollector::F_on##handler(const std::uint8_t* frame, bool& handled, std::uint32_t,        \
                                             std::uint32_t)                                                  \
    {                                                                                                        \
        P::recordName record;                                                                                \
        P::P_decode##layout(frame, record);                                                                  \
        handled = true;                                                                                      \
        P_extend(m_haldor, record.seconds, record.microSeconds);                                             \
        return true;                                                                                         \
    }
// Each use defines one member function. The arguments are pasted into the handler, decoder and
// record names, so a layout can be added here only if its record has the fields seconds and
// microSeconds.
PELKOR_HALDOR_DATED(HaldorStartOfRecurrenceV01, HaldorStartOfRecurrenceV01, _S_haldorStartOfRecurrenceV01)
PELKOR_HALDOR_DATED(HaldorSlamPositionV01, HaldorSlamPositionV01, _S_haldorSlamPositionV01)
PELKOR_HALDOR_DATED(HaldorSvPressureV01, HaldorSvPressureV01, _S_haldorSvPressureV01)
PELKOR_HALDOR_DATED(HaldorPositionV01, HaldorPositionV01, _S_haldorPositionV01)
PELKOR_HALDOR_DATED(HaldorDepthV01, HaldorDepthV01, _S_haldorDepthV01)
PELKOR_HALDOR_DATED(HaldorSpeedV01, HaldorSpeedV01, _S_haldorSpeedV01)
PELKOR_HALDOR_DATED(HaldorTrackingV01, HaldorTrackingV01, _S_haldorTrackingV01)
#undef PELKOR_HALDOR_DATED

} // namespace Application_PelkorDecode
