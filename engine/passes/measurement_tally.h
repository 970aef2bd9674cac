#pragma once

// What the filter made of each aiding sensor's measurements in one pass: how many were offered to
// it, how many it took and how many it rejected, and the spans in which it rejected most of them;
// and, for the measurements that reach no verdict, why: those the filter could not weigh, those
// offered too late to be weighed, those a later one replaced before they were weighed and those the
// pass never offered.

#include "business/time/processing_time.h"
#include "foundation/process_interfaces.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Application_PelkorIns
{

class CMeasurementTally
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    using TTime = Business_Processing::CProcessingTime;

    // The rejections must stay above half of the measurements for this long to be reported.
    static constexpr double s_spanSeconds = 60.0;

    // What one Kalman cycle made of a sensor's measurement, from the statuses its codes reported.
    enum class E_outcome
    {
        none,     // no measurement of the sensor in the cycle
        taken,    // used, possibly with its noise inflated
        rejected, // refused by the rejection test (or with its pair)
        notUsed,  // switched off, only evaluated, or unavailable
        // Not used either: its time lies before the filter's navigation history, which starts again
        // at each navigation reset and at the start of a pass.
        beforeHistory
    };
    // A reported status word (the filter's sensor status) as an outcome; a sensor of several codes
    // is rejected when one of them was, taken when one was taken and none rejected. While the filter
    // still chooses among its heading hypotheses (the coarse gyrocompassing of an alignment), the
    // status is its main hypothesis's: a rejection there tells that this heading is wrong, not that
    // the measurement is, so it counts as not used. Only the first decidingCodes codes can make the
    // measurement taken (a fix's horizontal part, not its altitude); the others, taken while those
    // were not, leave it not used.
    static E_outcome F_outcomeOf(std::int32_t reportedStatus);
    static E_outcome F_outcomeOf(const std::vector<std::int32_t>& reportedStatuses,
                                 bool choosingHeading = false, std::size_t decidingCodes = SIZE_MAX);

    struct _S_counts
    {
        std::uint32_t offered = 0;
        std::uint32_t taken = 0;
        std::uint32_t rejected = 0;
        std::uint32_t notUsed = 0;       // beforeHistory included
        std::uint32_t beforeHistory = 0; // of the not used
        // Offered since the last Kalman cycle: at the end of the pass, those the filter never weighed.
        std::uint32_t unweighed = 0;
        // Read by the pass but never offered.
        std::uint32_t notOffered = 0;
        // Offered to a filter that holds one measurement of the sensor, and replaced there by a later
        // one before a Kalman cycle weighed them.
        std::uint32_t replaced = 0;
        // Offered before a Kalman cycle that reported no measurement of the sensor.
        std::uint32_t noVerdict = 0;
    };
    // Why a measurement the pass read was not offered.
    enum class E_notOffered
    {
        // It lay behind the IMU step that read it: the pass hands measurements on in time order, from
        // its first Kalman cycle on.
        behindStep,
        // It lay at the instant that ends the pass, which the half-open interval of each step leaves
        // to the step after it.
        atPassEnd
    };

    explicit CMeasurementTally(TNotification& notifier) : m_notifier(notifier) {}
    CMeasurementTally(const CMeasurementTally&) = delete;
    CMeasurementTally& operator=(const CMeasurementTally&) = delete;

    // Forgets every sensor (a new run).
    void P_clear();
    // A sensor of the run, named as the messages name it, with the job parameters that set its
    // model and the IMU's, and whether the filter holds one measurement of it at a time (a later one
    // offered before a Kalman cycle replaces it); answers its number.
    std::size_t F_addSensor(const std::string& name, const std::string& model, bool holdsOne = false);
    // Starts a pass ("forward pass"), its time running backwards or not: the counts and spans of
    // every sensor start again.
    void P_startPass(const std::string& passName, bool backward = false);
    const std::string& F_getPassName() const { return m_passName; }
    // One measurement of the sensor handed to the filter, of that time.
    void P_offered(std::size_t sensor, const TTime& time = TTime::F_invalid());
    // Measurements of the sensor the pass read and did not offer, from the first time to the last.
    void P_notOffered(std::size_t sensor, E_notOffered why, std::uint32_t count, const TTime& first,
                      const TTime& last);
    // What the Kalman cycle at that time made of the sensor's measurements offered since the cycle
    // before; nothing when none was offered.
    void P_judged(std::size_t sensor, const TTime& time, E_outcome outcome);
    // The same for a sensor whose measurements of one cycle are weighed each under a code of its
    // own: one verdict for each; those offered beyond them were replaced by a later one of theirs.
    void P_judgedEach(std::size_t sensor, const TTime& time, const std::vector<E_outcome>& outcomes);
    // Ends the pass: a span still open is reported when long enough (warning); a sensor of which the
    // filter rejected or left without a verdict most of the measurements offered, and no span said so,
    // is warned; then the counts of every sensor that was offered a measurement or read one, each
    // followed by why the measurements without a verdict had none (info).
    void P_finishPass();
    // A Kalman cycle at that time whose navigation was saturated, with the filter's saturation bits:
    // said once at the end of the pass, with the span and the number of cycles.
    void P_saturated(const TTime& time, std::uint32_t saturations);
    // A Kalman cycle at that time that re-based the filter's uncorrected solution for the routine cause
    // (VORNA_RESET_HEADING to VORNA_RESET_POSITION): said once a cause at the end of the pass, with the
    // span and the number of cycles.
    void P_rebased(const TTime& time, std::int32_t cause);
    // Whether a pass since P_clear warned that its solution is not borne out: a span or a pass of
    // mostly rejected measurements, or a saturated navigation.
    bool F_hasWarnedUnsound() const { return m_warnedUnsound; }

    std::size_t F_getSensorCount() const { return m_sensors.size(); }
    const _S_counts& F_getCounts(std::size_t sensor) const { return m_sensors.at(sensor).counts; }

  private:
    struct _S_judgement
    {
        std::int64_t ticks;
        bool rejected;
    };
    struct _S_sensor
    {
        std::string name;
        std::string model;
        _S_counts counts;
        // The measurements judged in the last s_spanSeconds, in pass order.
        std::deque<_S_judgement> window;
        std::uint32_t windowRejected = 0;
        // The span of rejections in progress.
        bool inSpan = false;
        std::int64_t spanFrom = 0;
        std::int64_t spanTo = 0;
        std::uint32_t spanMeasurements = 0;
        std::uint32_t spanRejected = 0;
        // The measurements taken since the span's last rejection.
        std::uint32_t spanTakenSince = 0;
        // Whether a span was reported in the pass, and the first and last measurement the filter did
        // not take (rejected, or without a verdict).
        bool spanReported = false;
        bool anyNotTaken = false;
        std::int64_t firstNotTaken = 0;
        std::int64_t lastNotTaken = 0;
        // The first measurement offered since the last verdict.
        TTime firstUnweighed = TTime::F_invalid();
        bool holdsOne = false;
        TTime firstReplaced = TTime::F_invalid();
        TTime firstNoVerdict = TTime::F_invalid();
        // The measurements not offered, by reason, with their first and last times.
        struct _S_notOffered
        {
            std::uint32_t count = 0;
            TTime first = TTime::F_invalid();
            TTime last = TTime::F_invalid();
        };
        _S_notOffered notOffered[2];
    };

    // A measurement of that time the pass did not take.
    static void P_notTaken(_S_sensor& sensor, const TTime& time);
    // A judgement of the span in progress: a rejection extends it to its time.
    static void P_addToSpan(_S_sensor& sensor, const _S_judgement& judgement);
    void P_closeSpan(_S_sensor& sensor);

    // The reasons of the measurements of one sensor without a verdict, one message each.
    void P_reportWithoutVerdict(const _S_sensor& sensor);
    // The routine re-basings of the pass, one message a cause.
    void P_reportRebasings() const;

    TNotification& m_notifier;
    std::string m_passName;
    bool m_backward = false;
    std::vector<_S_sensor> m_sensors;
    // The saturated cycles of the pass, the first and last met, and every saturation bit seen.
    std::uint32_t m_saturatedCycles = 0;
    std::uint32_t m_saturations = 0;
    std::int64_t m_firstSaturated = 0;
    std::int64_t m_lastSaturated = 0;
    // The routine re-basings of the pass by cause (heading, attitude, speed, position).
    struct _S_rebasings
    {
        std::uint32_t cycles = 0;
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    std::array<_S_rebasings, 4> m_rebasings{};
    bool m_warnedUnsound = false;
};

} // namespace Application_PelkorIns
