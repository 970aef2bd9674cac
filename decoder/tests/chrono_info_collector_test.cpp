/*
 * Feeds hand-made telegrams to a CChronoInfoCollector and checks the time spans it keeps: IMU
 * counters and time tags, the UTC dates that go with them, and separate USBL and Haldor spans.
 * Frames are passed in stream order before the collector is queried, so their order is part of
 * each test. A refused frame makes the parse fail, whereas an unusable date is passed over and the
 * parse still succeeds. Integer times count 0.1 ms, so 10000 is one second.
 */
#include "capturing_notifier.h"
#include "decoder/chrono_info_collector.h"
#include "telegram_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Application_PelkorDecode::CChronoInfoCollector;
using PelkorTest::CCapturingNotifier;
using PelkorTest::T_bytes;
using Tools_DateTime::CDateTime;

struct ChronoInfoCollector : ::testing::Test
{
    // Declared before the collector, which is given its address: members are destroyed in reverse
    // order, so the notifier outlives its user.
    CCapturingNotifier m_notifier;
    CChronoInfoCollector m_collector{&m_notifier, 10};

    // Stops at the first frame the collector refuses, so frames after it have no effect; an empty
    // list counts as success.
    bool F_feed(const std::vector<T_bytes>& frames)
    {
        for (const T_bytes& frame : frames)
        {
            if (!m_collector.F_parse(frame.data(), frame.size(), 0, 0))
                return false;
        }
        return true;
    }

    static CDateTime F_date(int year, int month, int day, double seconds)
    {
        CDateTime date;
        date.P_setDateAndSeconds(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                 static_cast<std::uint16_t>(day), seconds);
        return date;
    }
};

TEST_F(ChronoInfoCollector, SpanStartsAtTheFirstTimeTaggedTelegram)
{
    using PelkorTest::F_imuV10;
    // A tag of 0 means no time yet, so counters 10 and 11 stay out of the span, which runs from 12
    // to 14.
    ASSERT_TRUE(
        F_feed({F_imuV10(10, 0), F_imuV10(11, 0), F_imuV10(12, 50), F_imuV10(13, 100), F_imuV10(14, 150)}));
    std::uint32_t firstTag = 0, lastTag = 0;
    std::uint16_t firstCounter = 0, lastCounter = 0;
    ASSERT_TRUE(m_collector.F_getImuCounters(firstTag, firstCounter, lastTag, lastCounter));
    EXPECT_EQ(firstTag, 50u);
    EXPECT_EQ(firstCounter, 12);
    EXPECT_EQ(lastTag, 150u);
    EXPECT_EQ(lastCounter, 14);
    EXPECT_EQ(m_collector.F_getInsRecord()->imuCount, 3u);
    ASSERT_TRUE(m_collector.F_getFrequencyDetector().F_isRateAvailable());
    // Tags 50 apart are 50 x 0.1 ms = 5 ms, hence 200 Hz.
    EXPECT_DOUBLE_EQ(m_collector.F_getFrequencyDetector().F_getRate(), 200.0);
    EXPECT_TRUE(m_notifier.m_messages.empty());
}

TEST_F(ChronoInfoCollector, OneTelegramIsNoSpan)
{
    // The UTC telegram is valid, but a single IMU telegram gives no span to date.
    ASSERT_TRUE(F_feed({PelkorTest::F_imuV10(1, 100), PelkorTest::F_utcV13(10000, 2024, 5, 6)}));
    std::uint32_t tag = 0;
    std::uint16_t counter = 0;
    EXPECT_FALSE(m_collector.F_getImuCounters(tag, counter, tag, counter));
    CDateTime first, last;
    bool present = false;
    EXPECT_FALSE(m_collector.F_getImuDates(first, last, present));
}

TEST_F(ChronoInfoCollector, ImuKindMustNotChange)
{
    // The first frame fixes the kind for the whole stream, so the second one makes F_parse fail
    // and leaves one message.
    EXPECT_FALSE(F_feed({PelkorTest::F_imuV10(1, 100), PelkorTest::F_imu2V10(2, 200)}));
    ASSERT_EQ(m_notifier.m_messages.size(), 1u);
    EXPECT_EQ(m_notifier.m_messages[0].first, 2);
    EXPECT_EQ(m_notifier.m_messages[0].second,
              "the IMU data should be encoded using the same telegram type and version into the whole file.");
}

TEST_F(ChronoInfoCollector, FogAccEquipmentByteIsNoVersion)
{
    using PelkorTest::F_fogAcc;
    // The first argument is the equipment byte. Were it read as a version, 3, 7 and 9 would look
    // like a change of telegram version and be refused.
    ASSERT_TRUE(F_feed({F_fogAcc(3, 1, 0.5f), F_fogAcc(7, 2, 0.75f), F_fogAcc(9, 3, 1.0f)}));
    EXPECT_EQ(m_collector.F_getInsRecord()->version, 0);
    EXPECT_EQ(m_collector.F_getInsRecord()->imuCount, 3u);
    EXPECT_EQ(m_collector.F_getInsRecord()->firstTimeTag, 5000u); // 0.5 s in 0.1 ms
    EXPECT_EQ(m_collector.F_getInsRecord()->lastTimeTag, 10000u);
}

TEST_F(ChronoInfoCollector, FloatDatesOutsideEveryCountGiveNoTime)
{
    // Neither NAN nor 1e30 can become a tag, so both telegrams are accepted with tag 0. The count
    // of 1 after two of them shows that untimed telegrams do not add up.
    ASSERT_TRUE(F_feed({PelkorTest::F_fogAcc(3, 1, NAN), PelkorTest::F_fogAcc(3, 2, 1e30f)}));
    EXPECT_EQ(m_collector.F_getInsRecord()->firstTimeTag, 0u);
    EXPECT_EQ(m_collector.F_getInsRecord()->imuCount, 1u);
}

TEST_F(ChronoInfoCollector, UtcDates)
{
    using PelkorTest::F_imuV10;
    using PelkorTest::F_utcV10;
    using PelkorTest::F_utcV12;
    using PelkorTest::F_utcV13;
    struct _S_case
    {
        const char* name;
        std::vector<T_bytes> frames;
        CDateTime first;
        CDateTime last;
        bool present;
    };
    // UTC telegrams count from the first IMU telegram on: the first one taken gives the first date
    // and the latest one taken the last, even when its date is earlier. Without a calendar date
    // the day is 2000-01-01. In the first row, 36000000 x 0.1 ms is 3600 s and 36010000 is 3601 s.
    const _S_case cases[] = {
        {"calendar dates",
         {F_imuV10(1, 10), F_utcV13(36000000, 2024, 5, 6), F_imuV10(2, 20), F_utcV13(36010000, 2024, 5, 6)},
         F_date(2024, 5, 6, 3600.0),
         F_date(2024, 5, 6, 3601.0),
         true},
        {"no date on 0x12",
         {F_imuV10(1, 10), F_imuV10(2, 20), F_utcV12(12.5)},
         F_date(2000, 1, 1, 12.5),
         F_date(2000, 1, 1, 12.5),
         false},
        {"86400 s is refused",
         {F_imuV10(1, 10), F_imuV10(2, 20), F_utcV12(100.0), F_utcV12(86400.0, 2024, 1, 1)},
         F_date(2000, 1, 1, 100.0),
         F_date(2000, 1, 1, 100.0),
         false},
        {"before the first IMU telegram",
         {F_utcV13(10000, 2023, 1, 1), F_imuV10(1, 10), F_imuV10(2, 20), F_utcV13(20000, 2023, 1, 1)},
         F_date(2023, 1, 1, 2.0),
         F_date(2023, 1, 1, 2.0),
         true},
        {"an invalid calendar date is refused",
         {F_imuV10(1, 10), F_imuV10(2, 20), F_utcV13(10000, 2023, 2, 30), F_utcV13(20000, 2023, 2, 28)},
         F_date(2023, 2, 28, 2.0),
         F_date(2023, 2, 28, 2.0),
         true},
        // Times of day of 0x10 keep the date-present flag of the first telegram taken.
        {"0x10 after a dated telegram",
         {F_imuV10(1, 10), F_imuV10(2, 20), F_utcV13(10000, 2023, 3, 1), F_utcV10(5.0f)},
         F_date(2023, 3, 1, 1.0),
         F_date(2000, 1, 1, 5.0),
         true},
        {"later telegram with an earlier date",
         {F_imuV10(1, 10), F_imuV10(2, 20), F_utcV12(50.0), F_utcV12(40.0)},
         F_date(2000, 1, 1, 50.0),
         F_date(2000, 1, 1, 40.0),
         false},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // A new collector for each row, as the dates and the flag of the previous row would
        // otherwise carry over.
        CChronoInfoCollector collector(nullptr, 10);
        for (const T_bytes& frame : testCase.frames)
            ASSERT_TRUE(collector.F_parse(frame.data(), frame.size(), 0, 0));
        CDateTime first, last;
        // Starts as the opposite of the expected flag, so a call that leaves it unset fails the
        // row.
        bool present = !testCase.present;
        ASSERT_TRUE(collector.F_getImuDates(first, last, present));
        EXPECT_EQ(first, testCase.first);
        EXPECT_EQ(last, testCase.last);
        EXPECT_EQ(present, testCase.present);
    }
}

TEST_F(ChronoInfoCollector, UsblAndHaldorSpans)
{
    // The two families are interleaved, and each keeps its own span in order of arrival: the
    // Haldor span ends at 1700000050 although it began at 1700000100.
    ASSERT_TRUE(
        F_feed({PelkorTest::F_usblDetection(1700000000, 250000), PelkorTest::F_haldorUtc(1700000100, 0),
                PelkorTest::F_usblBeaconPosition(1700000010, 0), PelkorTest::F_haldorDepth(1700000050, 7)}));
    const auto* usbl = m_collector.F_getUsblSpan();
    const auto* haldor = m_collector.F_getHaldorSpan();
    ASSERT_NE(usbl, nullptr);
    ASSERT_NE(haldor, nullptr);
    CDateTime expected;
    expected.P_setUnixTime(1700000000, 250000);
    EXPECT_EQ(usbl->firstDate, expected);
    expected.P_setUnixTime(1700000010, 0);
    EXPECT_EQ(usbl->lastDate, expected);
    expected.P_setUnixTime(1700000100, 0);
    EXPECT_EQ(haldor->firstDate, expected);
    expected.P_setUnixTime(1700000050, 7);
    EXPECT_EQ(haldor->lastDate, expected);
    EXPECT_EQ(m_collector.F_getInsRecord(), nullptr);
}

} // namespace
