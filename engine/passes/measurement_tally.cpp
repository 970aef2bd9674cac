/*
 * Keeps, for one pass at a time, a running account of what became of each sensor's measurements,
 * and turns it into messages when the pass ends. P_offered raises a sensor's unweighed count, and
 * P_judged takes that batch off again, books the cycle's outcome and feeds rejections and
 * acceptances into a sliding 60 s window. When rejections dominate the window a span opens;
 * P_closeSpan reports it if it lasted long enough, and otherwise P_finishPass may still warn about
 * the pass as a whole. Sensors are registered first and addressed by the number F_addSensor
 * returned. P_startPass must come before a pass's measurements, and P_finishPass after its last
 * cycle.
 */
#include "engine/passes/measurement_tally.h"

#include "engine/outputs/pass_status_writer.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "foundation/date_time_span_adaptor.h"

#include <algorithm>
#include <cstdlib>

namespace Application_PelkorIns
{

namespace
{

// A tick is thus 100 ns.
constexpr std::int64_t c_ticksPerSecond = 10000000;
// 60.0 s times 10,000,000 gives 600,000,000 ticks; the minimum coverage derived from it is
// 300,000,000 ticks, or 30 s.
constexpr auto c_spanTicks = static_cast<std::int64_t>(CMeasurementTally::s_spanSeconds * c_ticksPerSecond);
// A window of judgements that covers less than this says too little to speak of a span: the first
// fixes after an outage, for instance.
constexpr std::int64_t c_minimumCoverageTicks = c_spanTicks / 2;

// Takes elapsed ticks of the processing time, not calendar times, so callers must check that a
// time is usable before they extract its ticks.
std::string F_formatTicks(std::int64_t ticks)
{
    const Business_UserInterface_Text::CDateTimeSpanAdaptor adaptor;
    std::string text;
    adaptor.F_format(Tools_DateTime::CDateTimeSpan(ticks), text, adaptor.F_getDecimals());
    return text;
}

} // namespace

CMeasurementTally::E_outcome CMeasurementTally::F_outcomeOf(std::int32_t reportedStatus)
{
    // The filter reports 1 accepted, 2 accepted with its noise inflated, 4 inconsistent but kept,
    // 3 and 10 rejected; 5 to 9 evaluated only, switched off or unavailable.
    switch (reportedStatus)
    {
    // Zero is an absent report, kept apart from notUsed because P_judged then books the whole
    // waiting batch as without a verdict.
    case 0:
        return E_outcome::none;
    case 1:
    case 2:
    case 4:
        return E_outcome::taken;
    case 3:
    case 10:
        return E_outcome::rejected;
    case 8:
        // The navigation at the measurement's time is no longer, or not yet, in the filter's history.
        return E_outcome::beforeHistory;
    // Also catches values outside the known list, so an unfamiliar status neither counts as taken
    // nor enters the rejection window.
    default:
        return E_outcome::notUsed;
    }
}

// Merges the codes by rank, whatever their order: rejected, then taken, beforeHistory, notUsed and
// none. For example {8, 1} gives taken, {5, 8} gives beforeHistory and an empty list gives none.
CMeasurementTally::E_outcome CMeasurementTally::F_outcomeOf(const std::vector<std::int32_t>& reportedStatuses,
                                                            bool choosingHeading, std::size_t decidingCodes)
{
    E_outcome outcome = E_outcome::none;
    for (std::size_t code = 0; code < reportedStatuses.size(); ++code)
    {
        E_outcome one = F_outcomeOf(reportedStatuses[code]);
        // A rejection ends the search at once, even from a code at or past decidingCodes. While
        // the heading is still being chosen it yields notUsed, even if another code was taken.
        if (one == E_outcome::rejected)
            return choosingHeading ? E_outcome::notUsed : one;
        // With decidingCodes 2, the statuses {5, 5, 1} end as notUsed: the third code was taken,
        // but its index 2 is not among the deciding ones.
        if (one == E_outcome::taken && code >= decidingCodes)
            one = E_outcome::notUsed;
        // Taken by one code is taken; a code that could not be weighed tells more than one switched off.
        if (one == E_outcome::taken || (one == E_outcome::beforeHistory && outcome != E_outcome::taken) ||
            (one == E_outcome::notUsed && outcome == E_outcome::none))
            outcome = one;
    }
    return outcome;
}

// Makes the numbers handed out by F_addSensor invalid, so the sensors must be registered again
// before the next pass. The pass name and direction stay until P_startPass sets them.
void CMeasurementTally::P_clear()
{
    m_sensors.clear();
    m_saturatedCycles = 0;
    m_saturations = 0;
    m_rebasings = {};
    // The flag gathers over the passes of a run; P_startPass leaves it alone, so a warning from an
    // earlier pass is still seen after a later one.
    m_warnedUnsound = false;
}

// The number is the position in m_sensors. Sensors are only appended until P_clear, so it stays
// valid across passes.
std::size_t CMeasurementTally::F_addSensor(const std::string& name, const std::string& model, bool holdsOne)
{
    m_sensors.push_back({});
    m_sensors.back().name = name;
    m_sensors.back().model = model;
    m_sensors.back().holdsOne = holdsOne;
    return m_sensors.size() - 1;
}

void CMeasurementTally::P_startPass(const std::string& passName, bool backward)
{
    m_passName = passName;
    m_backward = backward;
    // The first and last saturated ticks need no reset: P_saturated writes both when the count is
    // zero, and P_finishPass reads them only when it is not.
    m_saturatedCycles = 0;
    m_saturations = 0;
    m_rebasings = {};
    for (_S_sensor& sensor : m_sensors)
    {
        std::string name = std::move(sensor.name);
        std::string model = std::move(sensor.model);
        const bool holdsOne = sensor.holdsOne;
        // Replacing the whole struct also resets the window, the span and the first times, and a
        // field added later is reset without further code. What belongs to the registration has to
        // be saved before this line and put back after it, as the name, model and holdsOne are.
        sensor = _S_sensor{};
        sensor.name = std::move(name);
        sensor.model = std::move(model);
        sensor.holdsOne = holdsOne;
    }
}

void CMeasurementTally::P_offered(std::size_t index, const TTime& time)
{
    _S_sensor& sensor = m_sensors.at(index);
    ++sensor.counts.offered;
    // For such a sensor unweighed never exceeds 1, so one replacement is counted per new offer.
    // Three offers before a cycle give offered 3, replaced 2 and unweighed 1.
    if (sensor.holdsOne && sensor.counts.unweighed > 0)
    {
        // The one offered before it, not weighed yet, is gone from the filter.
        if (sensor.counts.replaced++ == 0)
            sensor.firstReplaced = sensor.firstUnweighed;
        // Back to zero so that the increment below records the new measurement's time as the first
        // one waiting.
        sensor.counts.unweighed = 0;
    }
    if (sensor.counts.unweighed++ == 0)
        sensor.firstUnweighed = time;
}

void CMeasurementTally::P_notOffered(std::size_t index, E_notOffered why, std::uint32_t count,
                                     const TTime& first, const TTime& last)
{
    // An empty report must not set the first and last times.
    if (count == 0)
        return;
    _S_sensor& sensor = m_sensors.at(index);
    // Slot 0 holds behindStep and slot 1 atPassEnd; P_reportWithoutVerdict reads them by the same
    // numbers.
    _S_sensor::_S_notOffered& kept = sensor.notOffered[why == E_notOffered::atPassEnd ? 1 : 0];
    if (kept.count == 0)
        kept.first = first;
    // Overwritten at each call, so the calls have to come in pass order for first and last to
    // bound the whole range.
    kept.last = last;
    kept.count += count;
    sensor.counts.notOffered += count;
}

// Splits the waiting batch into single verdicts. With 5 offered and 3 outcomes, 2 count as
// replaced and 3 are judged; with no outcomes the whole batch counts as replaced, and outcomes
// beyond the number offered are ignored.
void CMeasurementTally::P_judgedEach(std::size_t index, const TTime& time,
                                     const std::vector<E_outcome>& outcomes)
{
    _S_sensor& sensor = m_sensors.at(index);
    const std::uint32_t offered = sensor.counts.unweighed;
    const auto judged = static_cast<std::uint32_t>(std::min<std::size_t>(offered, outcomes.size()));
    if (offered > judged)
    {
        if (sensor.counts.replaced == 0)
            sensor.firstReplaced = sensor.firstUnweighed;
        sensor.counts.replaced += offered - judged;
    }
    for (std::uint32_t i = 0; i < judged; ++i)
    {
        // P_judged consumes the whole unweighed count and returns early on zero, so it is set to
        // one again before each verdict.
        sensor.counts.unweighed = 1;
        P_judged(index, time, outcomes[i]);
    }
    // Needed when no outcome was judged: the loop did not run, and the replaced measurements would
    // otherwise still be waiting.
    sensor.counts.unweighed = 0;
}

void CMeasurementTally::P_judged(std::size_t index, const TTime& time, E_outcome outcome)
{
    _S_sensor& sensor = m_sensors.at(index);
    // A status without a measurement offered since the last cycle is the filter's of an earlier one
    // (a cycle that does not weigh keeps the statuses it had): it judges nothing.
    if (sensor.counts.unweighed == 0)
        return;
    // A Kalman cycle weighs what was offered before it, whatever it made of it.
    const std::uint32_t offered = sensor.counts.unweighed;
    // Cleared before the outcome is looked at, since several cases return early and the next offer
    // has to start a new batch in any of them.
    sensor.counts.unweighed = 0;
    switch (outcome)
    {
    case E_outcome::none:
        // It reported no measurement of the sensor: those offered before it have no verdict.
        if (sensor.counts.noVerdict == 0)
            sensor.firstNoVerdict = sensor.firstUnweighed;
        // Counts the whole batch, whereas the other outcomes count one per cycle: three offers
        // followed by none add 3 here, but followed by taken add 1 to taken.
        sensor.counts.noVerdict += offered;
        P_notTaken(sensor, time);
        return;
    case E_outcome::beforeHistory:
        ++sensor.counts.beforeHistory;
        ++sensor.counts.notUsed;
        return;
    case E_outcome::notUsed:
        // Unused measurements stay out of the window, so they neither support nor dilute a span of
        // rejections.
        ++sensor.counts.notUsed;
        return;
    case E_outcome::taken:
        ++sensor.counts.taken;
        break;
    case E_outcome::rejected:
        ++sensor.counts.rejected;
        break;
    }
    // Without a usable time the verdict is still counted, but it cannot be placed in the window or
    // in a span.
    if (!time.F_isUsable())
        return;
    const bool rejected = outcome == E_outcome::rejected;
    const std::int64_t ticks = time.F_getElapsedTime().F_getTicks();
    if (rejected)
        P_notTaken(sensor, time);
    // The window holds the last s_spanSeconds of the pass, whichever way its time runs.
    sensor.window.push_back({ticks, rejected});
    sensor.windowRejected += rejected ? 1 : 0;
    // The entry just added has distance zero, so the loop stops before the window is empty and
    // front() stays valid. An entry exactly 60 s away is dropped, and the absolute distance makes
    // this work in a backward pass too.
    while (std::llabs(ticks - sensor.window.front().ticks) >= c_spanTicks)
    {
        sensor.windowRejected -= sensor.window.front().rejected ? 1 : 0;
        sensor.window.pop_front();
    }
    const std::int64_t coverage = std::llabs(ticks - sensor.window.front().ticks);
    // More than half is required: of 10 judgements 6 rejections suffice and 5 do not. After a gap
    // of 60 s or more only the newest entry is left, the coverage is 0 and an open span closes.
    const bool mostlyRejected = coverage >= c_minimumCoverageTicks &&
                                2 * static_cast<std::size_t>(sensor.windowRejected) > sensor.window.size();
    if (mostlyRejected && !sensor.inSpan)
    {
        // The span runs from the first rejection of the window that opened it to its last one.
        sensor.inSpan = true;
        sensor.spanMeasurements = 0;
        sensor.spanRejected = 0;
        sensor.spanTakenSince = 0;
        // Replays the window, newest judgement included, so the span also counts the rejections
        // that came before it was recognised. Accepted measurements ahead of the first rejection
        // are ignored by P_addToSpan.
        for (const _S_judgement& judgement : sensor.window)
            P_addToSpan(sensor, judgement);
    }
    else if (mostlyRejected)
        P_addToSpan(sensor, sensor.window.back());
    else if (sensor.inSpan)
        P_closeSpan(sensor);
}

// The times are kept in pass order, so in a backward pass the first is the later one; P_finishPass
// sorts them. A flag marks the first entry because tick 0 is a valid time.
void CMeasurementTally::P_notTaken(_S_sensor& sensor, const TTime& time)
{
    if (!time.F_isUsable())
        return;
    const std::int64_t ticks = time.F_getElapsedTime().F_getTicks();
    if (!sensor.anyNotTaken)
        sensor.firstNotTaken = ticks;
    sensor.anyNotTaken = true;
    sensor.lastNotTaken = ticks;
}

// The span begins and ends with a rejection. The order rejected, taken, taken, rejected, taken
// gives 2 rejections among 4 measurements; the last one taken stays pending in spanTakenSince.
void CMeasurementTally::P_addToSpan(_S_sensor& sensor, const _S_judgement& judgement)
{
    if (!judgement.rejected)
    {
        // Counted only once a later rejection falls in the span.
        if (sensor.spanRejected > 0)
            ++sensor.spanTakenSince;
        return;
    }
    if (sensor.spanRejected == 0)
        sensor.spanFrom = judgement.ticks;
    sensor.spanTo = judgement.ticks;
    // Adds the measurements taken since the previous rejection, plus this rejection itself.
    sensor.spanMeasurements += sensor.spanTakenSince + 1;
    sensor.spanTakenSince = 0;
    ++sensor.spanRejected;
}

void CMeasurementTally::P_closeSpan(_S_sensor& sensor)
{
    // Cleared ahead of the length test, so a short span ends as well and the next one starts
    // afresh.
    sensor.inSpan = false;
    // A span shorter than 60 s is dropped without a message. As spanReported stays false,
    // P_finishPass can still warn about the sensor.
    if (std::llabs(sensor.spanTo - sensor.spanFrom) < c_spanTicks)
        return;
    // Backwards the span was met from its end.
    const std::int64_t from = std::min(sensor.spanFrom, sensor.spanTo);
    const std::int64_t to = std::max(sensor.spanFrom, sensor.spanTo);
    sensor.spanReported = true;
    m_warnedUnsound = true;
    m_notifier.P_onMessage(
        E_warning, F_formatMessage(MessageId::measurementsMostlyRejected,
                                   {sensor.name, m_passName, sensor.spanRejected, sensor.spanMeasurements,
                                    F_formatTicks(from), F_formatTicks(to), sensor.model}));
}

// Warnings go out before the info messages. Nothing is reset here, so F_getCounts still answers
// for the finished pass until P_startPass, and a second call would repeat messages.
void CMeasurementTally::P_finishPass()
{
    for (_S_sensor& sensor : m_sensors)
    {
        // Must precede the test of spanReported below, which would otherwise add a pass warning to
        // the one for the span still open.
        if (sensor.inSpan)
            P_closeSpan(sensor);
        // Fixes far apart never fill a span: the pass as a whole tells that the sensor speaks against
        // its solution, or that the filter no longer weighs it.
        // Those switched off or evaluated only are the job's choice, not the filter's verdict.
        const _S_counts& counts = sensor.counts;
        // Measurements still waiting at the end met no cycle and are left out. With 10 offered and
        // 1 waiting, 5 not taken warn (10 > 9) and 4 do not (8 < 9).
        const std::uint32_t offered = counts.offered - counts.unweighed;
        const std::uint32_t notTaken = counts.rejected + counts.noVerdict;
        if (!sensor.spanReported && sensor.anyNotTaken && notTaken >= 2 && 2 * notTaken > offered)
        {
            m_warnedUnsound = true;
            m_notifier.P_onMessage(
                E_warning,
                F_formatMessage(MessageId::passMostlyNotTaken,
                                {sensor.name, m_passName, notTaken, offered,
                                 F_formatTicks(std::min(sensor.firstNotTaken, sensor.lastNotTaken)),
                                 F_formatTicks(std::max(sensor.firstNotTaken, sensor.lastNotTaken)),
                                 counts.rejected, counts.notUsed, counts.noVerdict, sensor.model}));
        }
    }
    if (m_saturatedCycles > 0)
    {
        m_warnedUnsound = true;
        m_notifier.P_onMessage(
            E_warning,
            F_formatMessage(MessageId::passSaturated,
                            {m_passName, CPassStatusWriter::F_saturationNames(m_saturations),
                             m_saturatedCycles, F_formatTicks(std::min(m_firstSaturated, m_lastSaturated)),
                             F_formatTicks(std::max(m_firstSaturated, m_lastSaturated))}));
    }
    P_reportRebasings();
    for (const _S_sensor& sensor : m_sensors)
    {
        // A sensor with nothing offered is still reported if the pass read measurements it
        // withheld.
        if (sensor.counts.offered == 0 && sensor.counts.notOffered == 0)
            continue;
        m_notifier.P_onMessage(
            E_info, F_formatMessage(MessageId::measurementCounts,
                                    {sensor.name, m_passName, sensor.counts.offered, sensor.counts.taken,
                                     sensor.counts.rejected, sensor.counts.notUsed}));
        P_reportWithoutVerdict(sensor);
    }
}

void CMeasurementTally::P_saturated(const TTime& time, std::uint32_t saturations)
{
    if (saturations == 0 || !time.F_isUsable())
        return;
    const std::int64_t ticks = time.F_getElapsedTime().F_getTicks();
    if (m_saturatedCycles++ == 0)
        m_firstSaturated = ticks;
    m_lastSaturated = ticks;
    // The bits accumulate over the cycles, so the message names each kind of saturation met, not
    // just the last.
    m_saturations |= saturations;
}

void CMeasurementTally::P_rebased(const TTime& time, std::int32_t cause)
{
    // Other causes are ignored, which also keeps the index below within m_rebasings.
    if (cause < VORNA_RESET_HEADING || cause > VORNA_RESET_POSITION || !time.F_isUsable())
        return;
    _S_rebasings& rebasings = m_rebasings[static_cast<std::size_t>(cause - VORNA_RESET_HEADING)];
    const std::int64_t ticks = time.F_getElapsedTime().F_getTicks();
    if (rebasings.cycles++ == 0)
        rebasings.first = ticks;
    rebasings.last = ticks;
}

void CMeasurementTally::P_reportRebasings() const
{
    // What drifted past the filter's limit, by cause: the limits of its corrections to the uncorrected
    // (strapdown) solution.
    static constexpr const char* s_drifts[4][2] = {
        {"heading", "60\u00b0"}, {"attitude", "60\u00b0"}, {"velocity", "10 m/s"}, {"position", "1 m"}};
    // The index is the cause's distance from VORNA_RESET_HEADING, so the rows of s_drifts must
    // keep the order of those constants and match m_rebasings in number.
    for (std::size_t cause = 0; cause < m_rebasings.size(); ++cause)
    {
        const _S_rebasings& rebasings = m_rebasings[cause];
        if (rebasings.cycles == 0)
            continue;
        m_notifier.P_onMessage(
            E_info, F_formatMessage(MessageId::routineRebasings,
                                    {m_passName, rebasings.cycles,
                                     F_formatTicks(std::min(rebasings.first, rebasings.last)),
                                     F_formatTicks(std::max(rebasings.first, rebasings.last)),
                                     std::string(s_drifts[cause][0]), std::string(s_drifts[cause][1])}));
    }
}

void CMeasurementTally::P_reportWithoutVerdict(const _S_sensor& sensor)
{
    // A question mark stands for an unusable time, such as the default P_offered gets when its
    // caller passes none.
    const auto format = [](const TTime& time)
    { return time.F_isUsable() ? F_formatTicks(time.F_getElapsedTime().F_getTicks()) : std::string("?"); };
    if (sensor.counts.beforeHistory > 0)
        m_notifier.P_onMessage(E_info,
                               F_formatMessage(MessageId::measurementsBeforeHistory,
                                               {sensor.name, m_passName, sensor.counts.beforeHistory}));
    if (sensor.counts.noVerdict > 0)
        m_notifier.P_onMessage(E_info, F_formatMessage(MessageId::measurementsWithoutVerdict,
                                                       {sensor.name, m_passName, sensor.counts.noVerdict,
                                                        format(sensor.firstNoVerdict)}));
    if (sensor.counts.replaced > 0)
        m_notifier.P_onMessage(E_info, F_formatMessage(MessageId::measurementsReplaced,
                                                       {sensor.name, m_passName, sensor.counts.replaced,
                                                        format(sensor.firstReplaced)}));
    // Read after the last cycle, the waiting count is what no cycle weighed; earlier in the pass
    // it would include measurements still due for one.
    if (sensor.counts.unweighed > 0)
        m_notifier.P_onMessage(E_info, F_formatMessage(MessageId::measurementsUnweighed,
                                                       {sensor.name, m_passName, sensor.counts.unweighed,
                                                        format(sensor.firstUnweighed)}));
    const _S_sensor::_S_notOffered& behind = sensor.notOffered[0];
    if (behind.count > 0)
    {
        // Met in pass order: backwards the first is the latest.
        const TTime& from = m_backward ? behind.last : behind.first;
        // With the first met at 500 s and the last at 200 s in a backward pass, the message runs
        // from 200 s to 500 s.
        const TTime& to = m_backward ? behind.first : behind.last;
        m_notifier.P_onMessage(
            E_info, F_formatMessage(MessageId::measurementsBehindStep,
                                    {sensor.name, m_passName, behind.count, format(from), format(to),
                                     std::string(m_backward ? "after" : "before"),
                                     std::string(m_backward ? "the pass offers them in time order from where "
                                                              "the forward pass ended"
                                                            : "the pass offers them in time order from its "
                                                              "first Kalman cycle on")}));
    }
    // One time is enough in this message, since these measurements lie at the single instant that
    // ends the pass.
    const _S_sensor::_S_notOffered& atEnd = sensor.notOffered[1];
    if (atEnd.count > 0)
        m_notifier.P_onMessage(E_info,
                               F_formatMessage(MessageId::measurementsAtPassEnd,
                                               {sensor.name, m_passName, atEnd.count, format(atEnd.first)}));
}

} // namespace Application_PelkorIns
