// The counts of the measurements offered, taken and rejected in a pass, and the warning on the spans
// in which the filter rejected most of a sensor's measurements.
#include "engine/passes/measurement_tally.h"
#include "engine/tests/engine_test_support.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using E_outcome = CMeasurementTally::E_outcome;

namespace
{

CProcessingTime F_at(double seconds)
{
    return CProcessingTime(Tools_DateTime::CDateTimeSpan(static_cast<std::int64_t>(seconds * 1e7 + 0.5)));
}

std::vector<std::string> F_warnings(Engine_Test::CRecordingNotifier& notifier)
{
    std::vector<std::string> warnings;
    for (const std::string& message : notifier.F_messages())
        if (message.rfind("1 ", 0) == 0)
            warnings.push_back(message);
    return warnings;
}

} // namespace

TEST(MeasurementTally, TheFilterStatusesOfACycleMakeOneOutcome)
{
    struct _S_case
    {
        std::vector<std::int32_t> statuses;
        E_outcome outcome;
    };
    const _S_case cases[] = {
        {{0}, E_outcome::none},
        {{1}, E_outcome::taken},
        {{2}, E_outcome::taken},
        {{4}, E_outcome::taken},
        {{3}, E_outcome::rejected},
        {{10}, E_outcome::rejected},
        {{5}, E_outcome::notUsed},
        {{9}, E_outcome::notUsed},
        {{0, 1}, E_outcome::taken},
        {{1, 3}, E_outcome::rejected},
        {{6, 0}, E_outcome::notUsed},
        {{6, 1}, E_outcome::taken},
        {{0, 0, 0}, E_outcome::none},
        {{3, 1, 1}, E_outcome::rejected},
        // 8: the measurement's time lies outside the filter's navigation history.
        {{8}, E_outcome::beforeHistory},
        {{8, 5}, E_outcome::beforeHistory},
        {{5, 8}, E_outcome::beforeHistory},
        {{8, 1}, E_outcome::taken},
        {{8, 3}, E_outcome::rejected},
    };
    for (const _S_case& c : cases)
    {
        EXPECT_EQ(CMeasurementTally::F_outcomeOf(c.statuses), c.outcome)
            << ::testing::PrintToString(c.statuses);
        // While the filter chooses its heading, only the rejections change: they test the hypothesis.
        EXPECT_EQ(CMeasurementTally::F_outcomeOf(c.statuses, true),
                  c.outcome == E_outcome::rejected ? E_outcome::notUsed : c.outcome)
            << ::testing::PrintToString(c.statuses);
    }
}

// A fix is weighed under its horizontal code, then its altitude's: only the first can make it taken.
TEST(MeasurementTally, AFixIsTakenForItsHorizontalPartAlone)
{
    struct _S_case
    {
        std::vector<std::int32_t> statuses; // horizontal, altitude
        E_outcome outcome;
    };
    const _S_case cases[] = {
        {{1, 1}, E_outcome::taken},
        {{2, 0}, E_outcome::taken},
        // Switched off, refused by the quality filter, or with no horizontal measurement in the cycle.
        {{6, 1}, E_outcome::notUsed},
        {{7, 1}, E_outcome::notUsed},
        {{0, 1}, E_outcome::notUsed},
        {{0, 0}, E_outcome::none},
        // A rejection of either part is the fix's.
        {{3, 1}, E_outcome::rejected},
        {{1, 3}, E_outcome::rejected},
        {{8, 1}, E_outcome::beforeHistory},
    };
    for (const _S_case& c : cases)
        EXPECT_EQ(CMeasurementTally::F_outcomeOf(c.statuses, false, 1), c.outcome)
            << ::testing::PrintToString(c.statuses);
}

TEST(MeasurementTally, MeasurementsWithoutAVerdictAreSaidWhyInEachPass)
{
    Engine_Test::CRecordingNotifier notifier;
    CMeasurementTally tally(notifier);
    const std::size_t gnss = tally.F_addSensor("gps 'GNSS'", "its model");
    const std::size_t log = tally.F_addSensor("em log 'LOG'", "its model");
    using E_notOffered = CMeasurementTally::E_notOffered;
    tally.P_startPass("forward pass");
    tally.P_notOffered(gnss, E_notOffered::behindStep, 2, F_at(0.0), F_at(0.5));
    tally.P_offered(gnss, F_at(1.0));
    tally.P_judged(gnss, F_at(2.0), E_outcome::beforeHistory);
    // A cycle that reports nothing of the sensor still closes what was offered before it, which has
    // no verdict.
    tally.P_offered(gnss, F_at(2.0));
    tally.P_judged(gnss, F_at(3.0), E_outcome::none);
    tally.P_offered(gnss, F_at(3.5));
    tally.P_offered(gnss, F_at(3.75));
    tally.P_notOffered(log, E_notOffered::atPassEnd, 1, F_at(4.0), F_at(4.0));
    tally.P_finishPass();
    EXPECT_EQ(tally.F_getCounts(gnss).notUsed, 1u);
    EXPECT_EQ(tally.F_getCounts(gnss).unweighed, 2u);
    tally.P_startPass("backward pass", true);
    // Backwards the records left behind are met latest first.
    tally.P_notOffered(gnss, E_notOffered::behindStep, 2, F_at(10.0), F_at(9.0));
    tally.P_finishPass();
    const std::vector<std::string> expected = {
        "0     gps 'GNSS', forward pass: 4 measurements offered, 0 taken, 0 rejected, 1 not used.",
        "0     gps 'GNSS', forward pass: 1 of the measurements not used lay outside the filter's navigation "
        "history, which starts afresh with the pass and of which a navigation reset keeps only its own "
        "instant: "
        "the filter could not weigh them.",
        "0     gps 'GNSS', forward pass: 1 measurements, the first at 00:00:02.000, had no verdict: the "
        "Kalman "
        "cycle that followed each reported no measurement of the sensor.",
        "0     gps 'GNSS', forward pass: 2 measurements, the first at 00:00:03.500, were offered after the "
        "pass's last Kalman cycle: the filter never weighed them.",
        "0     gps 'GNSS', forward pass: 2 measurements between 00:00:00.000 and 00:00:00.500 lay before the "
        "IMU step that read them and were not offered: the pass offers them in time order from its first "
        "Kalman cycle on.",
        "0     em log 'LOG', forward pass: 0 measurements offered, 0 taken, 0 rejected, 0 not used.",
        "0     em log 'LOG', forward pass: 1 measurements at 00:00:04.000, the instant that ends the pass, "
        "were "
        "not offered: each IMU step offers those of its own interval, which leaves that instant to a step "
        "after the last.",
        "0     gps 'GNSS', backward pass: 0 measurements offered, 0 taken, 0 rejected, 0 not used.",
        "0     gps 'GNSS', backward pass: 2 measurements between 00:00:09.000 and 00:00:10.000 lay after the "
        "IMU step that read them and were not offered: the pass offers them in time order from where the "
        "forward pass ended.",
    };
    EXPECT_EQ(notifier.F_messages(), expected);
}

TEST(MeasurementTally, AMeasurementReplacedBeforeItsCycleIsSaidReplacedWhereTheFilterHoldsOne)
{
    // Two fixes before the cycle that weighs the second, two more after the pass's last cycle: the
    // receiver's first and third are replaced; the log's are all weighed or left unweighed. The
    // cycles that have nothing offered before them judge nothing.
    Engine_Test::CRecordingNotifier notifier;
    CMeasurementTally tally(notifier);
    const std::size_t gnss = tally.F_addSensor("gps 'GNSS'", "its model", true);
    const std::size_t log = tally.F_addSensor("em log 'LOG'", "its model");
    tally.P_startPass("forward pass");
    for (const std::size_t sensor : {gnss, log})
    {
        tally.P_judged(sensor, F_at(-1.0), E_outcome::taken);
        tally.P_offered(sensor, F_at(0.0));
        tally.P_offered(sensor, F_at(1.0));
        tally.P_judged(sensor, F_at(2.0), E_outcome::taken);
        tally.P_offered(sensor, F_at(3.0));
        tally.P_offered(sensor, F_at(4.0));
    }
    tally.P_finishPass();
    // The statuses of cycles that had nothing offered are the filter's of earlier measurements.
    tally.P_judged(log, F_at(5.0), E_outcome::taken);
    tally.P_judged(log, F_at(6.0), E_outcome::taken);
    const CMeasurementTally::_S_counts& counts = tally.F_getCounts(gnss);
    EXPECT_EQ(counts.offered, counts.taken + counts.replaced + counts.unweighed);
    EXPECT_EQ(counts.replaced, 2u);
    EXPECT_EQ(tally.F_getCounts(log).replaced, 0u);
    const std::vector<std::string> expected = {
        "0     gps 'GNSS', forward pass: 4 measurements offered, 1 taken, 0 rejected, 0 not used.",
        "0     gps 'GNSS', forward pass: 2 measurements, the first at 00:00:00.000, were replaced by a later "
        "one before a Kalman cycle weighed them: the filter holds one measurement of the sensor at a time.",
        "0     gps 'GNSS', forward pass: 1 measurements, the first at 00:00:04.000, were offered after the "
        "pass's last Kalman cycle: the filter never weighed them.",
        "0     em log 'LOG', forward pass: 4 measurements offered, 1 taken, 0 rejected, 0 not used.",
        "0     em log 'LOG', forward pass: 2 measurements, the first at 00:00:03.000, were offered after the "
        "pass's last Kalman cycle: the filter never weighed them.",
    };
    EXPECT_EQ(notifier.F_messages(), expected);
}

TEST(MeasurementTally, RangesWeighedUnderCodesOfTheirOwnHaveAVerdictEach)
{
    // Two ranges before a cycle that takes one and rejects the other; three before the next, of two
    // beacons only: one taken, one not used, the third replaced by the later range of its beacon.
    Engine_Test::CRecordingNotifier notifier;
    CMeasurementTally tally(notifier);
    const std::size_t lbl = tally.F_addSensor("range meter 'LBL'", "its model");
    tally.P_startPass("forward pass");
    tally.P_offered(lbl, F_at(0.1));
    tally.P_offered(lbl, F_at(0.2));
    tally.P_judgedEach(lbl, F_at(1.0), {E_outcome::taken, E_outcome::rejected});
    for (const double t : {1.1, 1.2, 1.3})
        tally.P_offered(lbl, F_at(t));
    tally.P_judgedEach(lbl, F_at(2.0), {E_outcome::taken, E_outcome::notUsed});
    // A cycle with nothing offered before it judges nothing.
    tally.P_judgedEach(lbl, F_at(3.0), {E_outcome::rejected});
    const CMeasurementTally::_S_counts& counts = tally.F_getCounts(lbl);
    EXPECT_EQ(counts.offered, 5u);
    EXPECT_EQ(counts.taken, 2u);
    EXPECT_EQ(counts.rejected, 1u);
    EXPECT_EQ(counts.notUsed, 1u);
    EXPECT_EQ(counts.replaced, 1u);
    EXPECT_EQ(counts.unweighed, 0u);
}

TEST(MeasurementTally, ASpanOfMostlyRejectedMeasurementsIsReportedOnceWithItsBounds)
{
    Engine_Test::CRecordingNotifier notifier;
    CMeasurementTally tally(notifier);
    const std::size_t gnss = tally.F_addSensor("gps 'GNSS'", "its userSd");
    const std::size_t log = tally.F_addSensor("em log 'LOG'", "its userSd");
    tally.P_startPass("forward pass");
    // Accepted fixes for 100 s, then four of five rejected for 200 s, then accepted again; the
    // log is never offered anything.
    for (int t = 0; t < 400; ++t)
    {
        tally.P_offered(gnss);
        const bool rejected = t >= 100 && t < 300 && t % 5 != 0;
        tally.P_judged(gnss, F_at(t), rejected ? E_outcome::rejected : E_outcome::taken);
    }
    EXPECT_EQ(tally.F_getCounts(gnss).offered, 400u);
    EXPECT_EQ(tally.F_getCounts(gnss).rejected, 160u);
    EXPECT_EQ(tally.F_getCounts(gnss).taken, 240u);
    EXPECT_EQ(tally.F_getCounts(log).offered, 0u);
    const auto warnings = F_warnings(notifier);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(notifier.F_messages());
    // It starts at the first rejection and ends at the last window still mostly rejected.
    EXPECT_EQ(warnings[0].rfind("1 gps 'GNSS', forward pass: the filter rejected ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find(" from 00:01:41"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("check its userSd."), std::string::npos) << warnings[0];
    tally.P_finishPass();
    const auto messages = notifier.F_messages();
    EXPECT_EQ(messages.back(),
              "0     gps 'GNSS', forward pass: 400 measurements offered, 240 taken, 160 rejected, 0 "
              "not used.");
    EXPECT_EQ(F_warnings(notifier).size(), 1u);
}

TEST(MeasurementTally, ShortOrSparseRejectionsAndCleanPassesDrawNoWarning)
{
    const std::vector<std::pair<const char*, std::function<E_outcome(int)>>> streams = {
        {"every fix taken", [](int) { return E_outcome::taken; }},
        {"half of them rejected", [](int t) { return t % 2 == 0 ? E_outcome::rejected : E_outcome::taken; }},
        {"rejections for 50 s",
         [](int t) { return t >= 100 && t < 150 ? E_outcome::rejected : E_outcome::taken; }},
        // A minute of outage, then the first three fixes rejected: too little to speak of a span.
        {"after an outage",
         [](int t)
         {
             return t < 100   ? E_outcome::taken
                    : t < 160 ? E_outcome::none
                    : t < 163 ? E_outcome::rejected
                              : E_outcome::taken;
         }},
        {"switched off", [](int) { return E_outcome::notUsed; }},
    };
    for (const auto& [name, outcomeAt] : streams)
    {
        SCOPED_TRACE(name);
        Engine_Test::CRecordingNotifier notifier;
        CMeasurementTally tally(notifier);
        const std::size_t sensor = tally.F_addSensor("gps 'GNSS'", "its model");
        tally.P_startPass("forward pass");
        for (int t = 0; t < 300; ++t)
        {
            tally.P_offered(sensor, F_at(t - 0.5));
            tally.P_judged(sensor, F_at(t), outcomeAt(t));
        }
        tally.P_finishPass();
        EXPECT_TRUE(F_warnings(notifier).empty()) << ::testing::PrintToString(notifier.F_messages());
    }
}

// Fixes a minute apart never fill a span: a pass that took few of them says so, whether the filter
// rejected them or stopped weighing them.
TEST(MeasurementTally, APassThatTakesFewOfItsSparseFixesIsWarned)
{
    const struct
    {
        const char* name;
        std::function<E_outcome(int)> outcomeAt; // of the fix of that minute
        const char* warning;                     // none when empty
    } cases[] = {
        {"two of three rejected", [](int k) { return k % 3 == 0 ? E_outcome::taken : E_outcome::rejected; },
         "1 gps 'GNSS', forward pass: the filter rejected or left without a verdict 16 of the 24 "
         "measurements "
         "offered, from 00:01:59.000 to 00:23:59.000 (16 rejected, 0 not used, 0 without a verdict)"},
        {"taken, then no longer weighed", [](int k) { return k < 6 ? E_outcome::taken : E_outcome::none; },
         "1 gps 'GNSS', forward pass: the filter rejected or left without a verdict 18 of the 24 "
         "measurements "
         "offered, from 00:06:59.000 to 00:23:59.000 (0 rejected, 0 not used, 18 without a verdict)"},
        {"one in three rejected", [](int k) { return k % 3 == 0 ? E_outcome::rejected : E_outcome::taken; },
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine_Test::CRecordingNotifier notifier;
        CMeasurementTally tally(notifier);
        const std::size_t sensor = tally.F_addSensor("gps 'GNSS'", "its model");
        tally.P_startPass("forward pass");
        for (int k = 0; k < 24; ++k)
        {
            tally.P_offered(sensor, F_at(60.0 * k + 59.0));
            tally.P_judged(sensor, F_at(60.0 * k + 59.0), c.outcomeAt(k));
        }
        tally.P_finishPass();
        const auto warnings = F_warnings(notifier);
        if (std::string(c.warning).empty())
        {
            EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(notifier.F_messages());
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
    }
}

TEST(MeasurementTally, ABackwardPassReportsItsSpanInTimeOrderAndEachPassCountsAlone)
{
    Engine_Test::CRecordingNotifier notifier;
    CMeasurementTally tally(notifier);
    const std::size_t sensor = tally.F_addSensor("gps 'GNSS'", "its model");
    tally.P_startPass("forward pass");
    tally.P_offered(sensor);
    tally.P_judged(sensor, F_at(1.0), E_outcome::taken);
    tally.P_finishPass();
    tally.P_startPass("backward pass");
    // Rejected from 1000 s back to 800 s, the pass still open at its end.
    for (int t = 1000; t >= 800; --t)
    {
        tally.P_offered(sensor, F_at(t + 0.5));
        tally.P_judged(sensor, F_at(t), E_outcome::rejected);
    }
    EXPECT_TRUE(F_warnings(notifier).empty());
    tally.P_finishPass();
    const auto warnings = F_warnings(notifier);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("backward pass: the filter rejected 201 of 201 measurements from 00:13:20"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find(" to 00:16:40"), std::string::npos) << warnings[0];
    // Each pass counts its own.
    const auto messages = notifier.F_messages();
    EXPECT_NE(
        std::find(messages.begin(), messages.end(),
                  "0     gps 'GNSS', forward pass: 1 measurements offered, 1 taken, 0 rejected, 0 not used."),
        messages.end());
    EXPECT_NE(
        std::find(
            messages.begin(), messages.end(),
            "0     gps 'GNSS', backward pass: 201 measurements offered, 0 taken, 201 rejected, 0 not used."),
        messages.end());
}

// A pass whose solution the filter did not bear out (a span or a pass of mostly rejected fixes, or a
// saturated navigation) marks the run unsound until the tally is cleared; a sound pass does not.
TEST(MeasurementTally, APassOfRejectionsOrSaturationsMarksTheRunUnsound)
{
    const struct
    {
        const char* name;
        std::function<E_outcome(int)> outcomeAt; // of the fix of that second
        std::vector<int> saturated;              // the seconds of saturated cycles
        const char* warning;                     // the start of the pass's warning; none when empty
    } cases[] = {
        {"every fix taken", [](int) { return E_outcome::taken; }, {}, ""},
        {"a minute of rejections",
         [](int t) { return t >= 100 && t < 200 ? E_outcome::rejected : E_outcome::taken; },
         {},
         "1 gps 'GNSS', forward pass: the filter rejected 100 of 100 measurements from 00:01:40"},
        {"fixes switched off", [](int) { return E_outcome::notUsed; }, {}, ""},
        {"a saturated speed",
         [](int) { return E_outcome::taken; },
         {250, 251, 290},
         "1 forward pass: the filter's navigation was saturated (speed,gyro) in 3 Kalman cycles, from "
         "00:04:10.000 to 00:04:50.000:"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine_Test::CRecordingNotifier notifier;
        CMeasurementTally tally(notifier);
        const std::size_t sensor = tally.F_addSensor("gps 'GNSS'", "its model");
        tally.P_startPass("forward pass");
        for (int t = 0; t < 300; ++t)
        {
            tally.P_offered(sensor, F_at(t - 0.5));
            tally.P_judged(sensor, F_at(t), c.outcomeAt(t));
            const bool saturated = std::find(c.saturated.begin(), c.saturated.end(), t) != c.saturated.end();
            tally.P_saturated(F_at(t), saturated ? (1u << 8) | (t == 290 ? 1u << 22 : 0u) : 0u);
        }
        tally.P_finishPass();
        const auto warnings = F_warnings(notifier);
        const bool sound = std::string(c.warning).empty();
        EXPECT_EQ(tally.F_hasWarnedUnsound(), !sound);
        if (sound)
        {
            EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(notifier.F_messages());
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        // A later pass keeps the verdict; a new run's tally starts sound.
        tally.P_startPass("backward pass");
        tally.P_finishPass();
        EXPECT_TRUE(tally.F_hasWarnedUnsound());
        tally.P_clear();
        EXPECT_FALSE(tally.F_hasWarnedUnsound());
    }
}

// Routine re-basings, which may come at every Kalman cycle, are said once a cause at the end of the pass
// with their count and span; the reset of an alignment phase is not the tally's.
TEST(MeasurementTally, RoutineRebasingsAreSaidOnceACauseWithTheirCount)
{
    Engine_Test::CRecordingNotifier notifier;
    CMeasurementTally tally(notifier);
    tally.P_startPass("backward pass", true);
    for (int t = 300; t > 0; --t)
        tally.P_rebased(F_at(t), t % 3 == 0 ? VORNA_RESET_POSITION : VORNA_RESET_NONE);
    tally.P_rebased(F_at(42), VORNA_RESET_HEADING);
    tally.P_rebased(F_at(7), VORNA_RESET_ALIGNMENT_PHASE);
    tally.P_finishPass();
    const std::string fold = "each time the filter folds its corrections into its uncorrected inertial "
                             "position, altitude, velocity, attitude and IMU biases, which leaves the "
                             "corrected navigation where it was.";
    EXPECT_EQ(
        notifier.F_messages(),
        (std::vector<std::string>{
            "0     backward pass: 1 navigation resets from 00:00:42.000 to 00:00:42.000 (routine "
            "re-basing: the uncorrected inertial heading had drifted 60\u00b0 from the corrected one): " +
                fold,
            "0     backward pass: 100 navigation resets from 00:00:03.000 to 00:05:00.000 (routine "
            "re-basing: the uncorrected inertial position had drifted 1 m from the corrected one): " +
                fold}));
    // The next pass counts afresh.
    tally.P_startPass("forward pass");
    tally.P_finishPass();
    EXPECT_EQ(notifier.F_messages().size(), 2u);
    EXPECT_FALSE(tally.F_hasWarnedUnsound());
}
