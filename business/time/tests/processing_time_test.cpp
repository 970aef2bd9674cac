/*
 * Checks the arithmetic, comparison and validity rules of processing times and periods, then the
 * file time conversions, channel labels and decode log that go with them. Many tests walk a table
 * of named cases, with SCOPED_TRACE adding the case to a failure message. Times are built from
 * seconds by one helper. Undefined and invalid times are kept apart throughout, because the tested
 * classes treat them as different states. The data file tests share a fixture that holds a time
 * reference and a file tied to it.
 */
#include "business/project/pelkor_decode_log.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/tests/violation_matchers.h"
#include "business/time/processing_period.h"
#include "business/time/processing_time.h"
#include "business/time/user_processing_period.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace
{

using Business::TRuleViolationList;
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;
using Business_Processing::CUserProcessingPeriod;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

// Ticks in one second: a tick is 100 ns, so 1.5 s is 15000000 ticks.
constexpr int64_t s_second = 10000000;
const CDateTimeSpan s_invalidSpan(0, CDateTimeSpan::E_invalid);

// The cast drops any fraction of a tick toward zero; a value such as -2.25 s is exact, at
// -22500000 ticks.
CProcessingTime at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(static_cast<int64_t>(seconds * s_second)));
}

// Serves as an open bound in the period tests. It is not the same as CProcessingTime::F_invalid(),
// and the two do not compare equal.
const CProcessingTime s_undefined(CProcessingTime::E_undefined);

// Ordering and equality follow different rules. An ordering operator is false as soon as one side
// is undefined or invalid, while == holds for two times in the same unusable state. So undefined
// <= undefined is false although undefined == undefined is true, and a false a < b must not be
// read as a >= b.
TEST(ProcessingTime, ComparisonsNeedTwoValidSpans)
{
    struct _S_case
    {
        const char* name;
        CProcessingTime left;
        CProcessingTime right;
        bool less, greater, lessEqual, greaterEqual, equal;
    };
    const _S_case cases[] = {
        {"zero vs one tick", CProcessingTime(), CProcessingTime(CDateTimeSpan(1)), true, false, true, false,
         false},
        {"equal", at(2), at(2), false, false, true, true, true},
        {"negative", at(-1), at(0), true, false, true, false, false},
        {"undefined vs zero", s_undefined, CProcessingTime(), false, false, false, false, false},
        {"zero vs undefined", CProcessingTime(), s_undefined, false, false, false, false, false},
        {"undefined vs undefined", s_undefined, s_undefined, false, false, false, false, true},
        {"invalid vs undefined", CProcessingTime::F_invalid(), s_undefined, false, false, false, false,
         false},
        {"invalid vs invalid", CProcessingTime::F_invalid(), CProcessingTime::F_invalid(), false, false,
         false, false, true},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left < c.right, c.less);
        EXPECT_EQ(c.left > c.right, c.greater);
        EXPECT_EQ(c.left <= c.right, c.lessEqual);
        EXPECT_EQ(c.left >= c.right, c.greaterEqual);
        EXPECT_EQ(c.left == c.right, c.equal);
    }
}

TEST(ProcessingTime, ArithmeticChangesOnlyUsableTimesByValidSpans)
{
    struct _S_case
    {
        const char* name;
        CProcessingTime time;
        CDateTimeSpan span;
        CProcessingTime sum;
        CProcessingTime difference;
    };
    const _S_case cases[] = {
        {"valid", at(10), CDateTimeSpan(3 * s_second), at(13), at(7)},
        {"invalid span changes nothing", at(10), s_invalidSpan, at(10), at(10)},
        {"undefined time stays", s_undefined, CDateTimeSpan(s_second), s_undefined, s_undefined},
        {"invalid time stays", CProcessingTime::F_invalid(), CDateTimeSpan(s_second),
         CProcessingTime::F_invalid(), CProcessingTime::F_invalid()},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This works for the unusable rows too, since == is true between two undefined or two
        // invalid times.
        EXPECT_TRUE(c.time + c.span == c.sum);
        EXPECT_TRUE(c.time - c.span == c.difference);
    }
    // One tick past the largest int64_t must not wrap round to a negative time. The sum becomes
    // invalid rather than undefined, so it cannot pass for an open bound.
    const CProcessingTime last(CDateTimeSpan(std::numeric_limits<int64_t>::max()));
    const CProcessingTime overflow = last + CDateTimeSpan(1);
    EXPECT_FALSE(overflow.F_isValid());
    EXPECT_FALSE(overflow.F_isUndefined());
}

TEST(ProcessingTime, AssigningASpanDefinesTheTime)
{
    // Starting from undefined shows that the assignment changes the state as well as the ticks;
    // CProcessingTimeAdaptor::F_parse relies on this to return a defined time.
    CProcessingTime time(CProcessingTime::E_undefined);
    time.P_assignToProcessingTime(CDateTimeSpan(5));
    EXPECT_FALSE(time.F_isUndefined());
    EXPECT_TRUE(time.F_isValid());
    EXPECT_EQ(time.F_getElapsedTime().F_getTicks(), 5);
}

TEST(ProcessingPeriod, DurationAndShift)
{
    EXPECT_DOUBLE_EQ(CProcessingPeriod(at(0), at(1.5)).F_getDuration(), 1.5);
    EXPECT_DOUBLE_EQ(CProcessingPeriod(at(-2.25), at(0)).F_getDuration(), 2.25);
    // An open or invalid period has a duration of 0.0, so a zero result does not prove that the
    // two bounds are equal.
    EXPECT_EQ(CProcessingPeriod(at(0), s_undefined).F_getDuration(), 0.0);
    EXPECT_EQ(CProcessingPeriod(false).F_getDuration(), 0.0);

    CProcessingPeriod period(at(1), at(2));
    period += CDateTimeSpan(s_second);
    EXPECT_TRUE(period == CProcessingPeriod(at(2), at(3)));
    period += s_invalidSpan;
    EXPECT_TRUE(period == CProcessingPeriod(at(2), at(3)));
    // A period with an open end is not shifted at all: its start stays at 1 s instead of moving to
    // 2 s. The check goes through != to exercise that operator as well.
    CProcessingPeriod open(at(1), s_undefined);
    open += CDateTimeSpan(s_second);
    EXPECT_FALSE(open != CProcessingPeriod(at(1), s_undefined));
}

// An undefined bound counts as unlimited and wins on its side: [10 s, 20 s] extended by [open, 15
// s] gives [open, 20 s]. An invalid period adds nothing, and extending one takes over the bounds
// of the other.
TEST(ProcessingPeriod, ExtendCoversBothAndKeepsOpenBounds)
{
    struct _S_case
    {
        const char* name;
        CProcessingPeriod period;
        CProcessingPeriod other;
        CProcessingPeriod result;
    };
    const _S_case cases[] = {
        {"overlap", {at(10), at(20)}, {at(5), at(15)}, {at(5), at(20)}},
        {"inside", {at(10), at(20)}, {at(12), at(15)}, {at(10), at(20)}},
        {"open start", {at(10), at(20)}, {s_undefined, at(15)}, {s_undefined, at(20)}},
        {"open end stays", {at(10), s_undefined}, {at(5), at(30)}, {at(5), s_undefined}},
        {"from invalid", CProcessingPeriod(false), {at(5), at(15)}, {at(5), at(15)}},
        {"with invalid", {at(5), at(15)}, CProcessingPeriod(false), {at(5), at(15)}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // P_extend changes its object and the table is const, so each case works on a copy.
        CProcessingPeriod period(c.period);
        period.P_extend(c.other);
        EXPECT_TRUE(period == c.result);
    }
}

// Code 0 concerns the start, 1 the end and 2 their order. Equal bounds pass here but are refused
// by CUserProcessingPeriod, and an undefined end is a violation here but an allowed open bound
// there.
TEST(ProcessingPeriod, Checks)
{
    struct _S_case
    {
        const char* name;
        CProcessingPeriod period;
        std::vector<uint32_t> codes;
    };
    const _S_case cases[] = {
        {"ordered", {at(1), at(2)}, {}},         {"equal bounds pass", {at(1), at(1)}, {}},
        {"reversed", {at(2), at(1)}, {2}},       {"invalid", CProcessingPeriod(false), {0, 1}},
        {"open end", {at(1), s_undefined}, {1}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TRuleViolationList violations;
        // F_check must return true exactly when it reports nothing, so the expected result is
        // derived from the code list.
        EXPECT_EQ(c.period.F_check({}, violations), c.codes.empty());
        EXPECT_EQ(codesOf(violations), c.codes);
    }
}

TEST(UserProcessingPeriod, Checks)
{
    using TInput = CUserProcessingPeriod::TTimeInput;
    struct _S_case
    {
        const char* name;
        CUserProcessingPeriod period;
        std::vector<uint32_t> codes;
    };
    // An input made from a text alone has no valid value, so the check refuses it.
    const TInput unread("12:xx");
    // An empty text paired with an undefined time is a valid input and means an open bound, unlike
    // the bare empty texts of a new period.
    const TInput open(std::string(), s_undefined);
    const _S_case cases[] = {
        {"new period must be typed", CUserProcessingPeriod(), {0, 1}},
        {"from unread", {unread, TInput("2", at(2))}, {0}},
        {"to unread", {TInput("1", at(1)), unread}, {1}},
        {"ordered", {TInput("1", at(1)), TInput("2", at(2))}, {}},
        {"equal refused", {TInput("1", at(1)), TInput("1", at(1))}, {2}},
        {"reversed", {TInput("3", at(3)), TInput("1", at(1))}, {2}},
        {"open from", {open, TInput("1", at(1))}, {}},
        {"both open", {open, open}, {}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TRuleViolationList violations;
        EXPECT_EQ(c.period.F_check({}, violations), c.codes.empty());
        EXPECT_EQ(codesAndObjects(violations).size(), c.codes.size());
        EXPECT_EQ(codesOf(violations), c.codes);
        // The violation must point at the very period that was checked, so addresses are compared
        // and the table entry is used in place, not copied.
        for (const auto& violation : violations)
            EXPECT_EQ(violation.F_getObject(), &c.period);
    }
}

class QdfDataFileTest : public ::testing::Test
{
  protected:
    // The file goes on using m_reference after construction, so an origin set later on the
    // reference takes effect in the conversions.
    QdfDataFileTest() : m_file("/data/run.qdf", CDateTimeSpan(100 * s_second), m_reference)
    {
        // In integer arithmetic this is exactly -35000000 ticks, or -3.5 s.
        m_file.P_setChannelTimeOffset(CDateTimeSpan(-7 * s_second / 2), "DVL");
    }

    static CDateTime date(uint16_t hour, uint16_t minute)
    {
        CDateTime result;
        result.P_setDateTime(2024, 5, 17, hour, minute, 0);
        return result;
    }

    // Must stay declared before m_file: members are built in this order, and the file's
    // constructor receives the reference.
    Business_Processing::CProcessingTimeReference m_reference;
    CQdfDataFile m_file;
};

// Processing time is file time plus the file offset, plus the channel's offset if it has one, plus
// the file origin less the reference origin when both are valid. For DVL at 10 s this gives 10 +
// 100 - 3.5 = 106.5 s, and origins of 11:00 and 10:00 add 3600 s, giving 3706.5 s. F_toFileTime
// must undo the same sum.
TEST_F(QdfDataFileTest, ConversionsApplyOffsetsAndAreInverse)
{
    const std::string dvl = "DVL";
    const std::string gps = "GPS";
    struct _S_case
    {
        const char* name;
        bool fileOrigin;
        bool referenceOrigin;
        const std::string* channel;
        int64_t expectedTicks; // of file time 10 s
    };
    const _S_case cases[] = {
        {"file offset only", false, false, nullptr, 110 * s_second},
        {"channel offset", false, false, &dvl, 110 * s_second - 35 * s_second / 10},
        {"channel without offset", false, false, &gps, 110 * s_second},
        {"only one origin", true, false, &dvl, 110 * s_second - 35 * s_second / 10},
        {"both origins", true, true, &dvl, 110 * s_second - 35 * s_second / 10 + 3600 * s_second},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both origins are set in each case, to an invalid date where there is none, because the
        // fixture's objects carry over from one iteration to the next.
        m_file.P_setUtcOrigin(c.fileOrigin ? date(11, 0) : CDateTime());
        m_reference.P_setOrigin(c.referenceOrigin ? date(10, 0) : CDateTime());
        // Starts undefined so that the check below proves the conversion defines its output.
        CProcessingTime processing(CProcessingTime::E_undefined);
        ASSERT_TRUE(m_file.F_toProcessingTime(at(10), c.channel, processing));
        EXPECT_FALSE(processing.F_isUndefined());
        EXPECT_EQ(processing.F_getElapsedTime().F_getTicks(), c.expectedTicks);
        CProcessingTime back;
        ASSERT_TRUE(m_file.F_toFileTime(processing, c.channel, back));
        EXPECT_TRUE(back == at(10));
    }
}

TEST_F(QdfDataFileTest, ConversionsRefuseUnusableTimes)
{
    // The 42 s act as a marker: a refused conversion must leave the output as it was.
    CProcessingTime out = at(42);
    EXPECT_FALSE(m_file.F_toProcessingTime(s_undefined, nullptr, out));
    EXPECT_FALSE(m_file.F_toProcessingTime(CProcessingTime::F_invalid(), nullptr, out));
    EXPECT_FALSE(m_file.F_toFileTime(s_undefined, nullptr, out));
    EXPECT_TRUE(out == at(42));
    // A result that does not fit a span is a failure, not a time.
    const CProcessingTime late(CDateTimeSpan(std::numeric_limits<int64_t>::max() - s_second));
    // The start is 1 s below the largest span, so adding the 100 s file offset overflows.
    EXPECT_FALSE(m_file.F_toProcessingTime(late, nullptr, out));
}

TEST_F(QdfDataFileTest, ChannelOffsetsAndPeriods)
{
    m_file.P_setChannelTimeOffset(CDateTimeSpan(s_second), "BETA");
    m_file.P_setChannelTimeOffset(CDateTimeSpan(s_second), "alpha");
    // A zero offset removes the entry, so BETA is missing from the names; DVL comes from the
    // fixture.
    m_file.P_setChannelTimeOffset(CDateTimeSpan(), "BETA");
    std::vector<std::string> names;
    m_file.P_getChannelNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"DVL", "alpha"}));

    EXPECT_EQ(m_file.F_getProcessingPeriod(), CProcessingPeriod(false));
    m_file.P_setChannelPeriod("GPS", CProcessingPeriod(at(0), at(50)));
    m_file.P_setChannelPeriod("DVL", CProcessingPeriod(at(-20), at(30)));
    // A period with an open end is not stored, which leaves two entries and makes USBL read back
    // as invalid.
    m_file.P_setChannelPeriod("USBL", CProcessingPeriod(at(10), s_undefined));
    EXPECT_EQ(m_file.F_getChannelPeriods().size(), 2u);
    EXPECT_EQ(m_file.F_getChannelPeriod("USBL"), CProcessingPeriod(false));
    // The whole file, without channel offsets: [-20 s, 50 s] + 100 s.
    EXPECT_EQ(m_file.F_getProcessingPeriod(), CProcessingPeriod(at(80), at(150)));
    // Setting an open period also drops the one stored before. Only DVL's [-20 s, 30 s] is left,
    // which the 100 s offset turns into [80 s, 130 s].
    m_file.P_setChannelPeriod("GPS", CProcessingPeriod(at(0), s_undefined));
    EXPECT_EQ(m_file.F_getChannelPeriod("GPS"), CProcessingPeriod(false));
    EXPECT_EQ(m_file.F_getProcessingPeriod(), CProcessingPeriod(at(80), at(130)));
}

// The accepted labels use ASCII letters, digits, '_' and '-', up to 16 characters. The refused
// ones pin the edges: an empty label, 17 characters, a space, a dot, the bytes of a non-ASCII
// letter and a trailing newline.
TEST(QdfDataSource, ChannelLabelRule)
{
    struct _S_case
    {
        std::string label;
        bool valid;
    };
    const _S_case cases[] = {
        {"INS_NAV", true},
        {"a-b_C9", true},
        {std::string(16, 'x'), true},
        {std::string(17, 'x'), false},
        {"", false},
        {"GPS 1", false},
        {"gps.1", false},
        {"caf\xc3\xa9", false},
        {"ok\n", false},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The missing data file does not affect the check, as the valid labels pass with it.
        const Business_Processing::CQdfDataSource source(nullptr, c.label);
        TRuleViolationList violations;
        EXPECT_EQ(source.F_check({}, violations), c.valid);
        // A bad label gives a single violation, code 45, that points at this very source.
        const std::vector<TCodeAndObject> expected =
            c.valid ? std::vector<TCodeAndObject>{} : std::vector<TCodeAndObject>{{45, &source}};
        EXPECT_EQ(codesAndObjects(violations), expected);
    }
    const auto& gnss = Business_Processing::CQdfDataSource::F_getGnssEngineDataSource();
    EXPECT_EQ(gnss.F_getChannelLabel(), "gnssEngine");
    EXPECT_EQ(gnss.F_getDataFile(), nullptr);
    EXPECT_TRUE(gnss.F_isGnssEngineDataSource());
    TRuleViolationList violations;
    EXPECT_TRUE(gnss.F_check({}, violations));
}

// INS entries accumulate, while the Haldor entry is a single slot that a second call overwrites.
TEST(PelkorDecodeLog, Entries)
{
    Business_Processing::CPelkorDecodeLog log;
    CDateTime from;
    from.P_setDateTime(2024, 1, 2, 3, 4, 5);
    log.F_addInsEntry("a.qdf", "a.conf.xml", from, CDateTime());
    log.F_addInsEntry("b.qdf", "b.conf.xml", CDateTime(), from);
    EXPECT_EQ(log.F_getHaldorEntry(), nullptr);
    log.P_setHaldorEntry("lbl.qdf", "", CDateTime(), CDateTime());
    log.P_setHaldorEntry("lbl2.qdf", "", CDateTime(), CDateTime());
    ASSERT_NE(log.F_getHaldorEntry(), nullptr);
    EXPECT_EQ(log.F_getHaldorEntry()->m_dataFile, "lbl2.qdf");
    EXPECT_EQ(log.F_getUsblEntry(), nullptr);

    std::string data, configuration;
    CDateTime readFrom, readTo;
    ASSERT_TRUE(log.F_getEntry(1, data, configuration, readFrom, readTo));
    EXPECT_EQ(data, "b.qdf");
    EXPECT_EQ(configuration, "b.conf.xml");
    EXPECT_FALSE(readFrom.F_isValid());
    EXPECT_EQ(readTo, from);
    // Index 2 is out of range even though a Haldor entry is set: F_getEntry counts the INS entries
    // alone, from 0. On failure data keeps the value of the previous call.
    EXPECT_FALSE(log.F_getEntry(2, data, configuration, readFrom, readTo));
    EXPECT_EQ(data, "b.qdf");
}

} // namespace
