// The IMU feed on QDF fixtures: batches of one Kalman cycle in both passes, missing frames filled
// with copies and the limit, the start and end of the processing period, the end of the data, and the
// live records followed beside the IMU.
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "engine/passes/jyn_imu_fw_bw.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataSource;
using Engine_Test::CQdfFixtureWriter;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr std::int64_t c_second = CQdfFixtureWriter::c_ticksPerSecond;
constexpr std::int64_t c_period = c_second / 10; // 10 Hz

CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(std::llround(seconds * c_second)));
}

double F_seconds(const CProcessingTime& time)
{
    return time.F_getElapsedTime().F_getSeconds();
}

// The filter's init parameters and cycle length, scripted.
class CScriptedVorna : public CVornaInterface
{
  public:
    VORNA_Status VORNA_GetInitParameters(VORNA_InitStructure* init) override
    {
        init->imuRate = m_rate;
        return m_status;
    }
    uint16_t VORNA_GetKalmanImuCount() override { return m_cycle; }

    std::int32_t m_rate = 10;
    VORNA_Status m_status = VORNA_STATUS_OK;
    std::uint16_t m_cycle = 3;
};

// One record as the driver sees it.
struct _S_step
{
    std::uint16_t counter;
    bool filled;
    double earlier;
    double later;
    float data; // the first FOG increment: the counter of the file record it came from
};

class ImuFeed : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(VORNA_PreInitialize(), 0); }
    void TearDown() override { VORNA_Terminate(); }

    // An IMU record per (counter, time); its first FOG increment is its counter, to tell copies.
    struct _S_record
    {
        std::uint16_t counter;
        double seconds;
    };
    static std::vector<_S_record> F_run(std::uint16_t first, std::uint32_t count)
    {
        std::vector<_S_record> records;
        for (std::uint32_t i = 0; i < count; ++i)
            records.push_back({static_cast<std::uint16_t>((first + i) % 6000), (first + i) * 0.1});
        return records;
    }
    // Records at their counter's time (counters in increasing time; wrapped ones continue the clock).
    static std::vector<_S_record> F_counters(std::initializer_list<int> counters)
    {
        std::vector<_S_record> records;
        double seconds = 0.1 * *counters.begin();
        int previous = -1;
        for (const int counter : counters)
        {
            if (previous >= 0)
                seconds += 0.1 * ((counter - previous + 6000) % 6000);
            records.push_back({static_cast<std::uint16_t>(counter), seconds});
            previous = counter;
        }
        return records;
    }

    // Writes a new input file and binds fresh readers to it; the messages start afresh.
    void P_make(const std::vector<_S_record>& records, const std::vector<double>& live = {})
    {
        const std::string path = m_folder.F_path("input" + std::to_string(m_files.size()) + ".qdf");
        m_notifier = std::make_unique<Engine_Test::CRecordingNotifier>();
        {
            CQdfFixtureWriter writer(path);
            ASSERT_TRUE(writer.F_isOpen());
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            const auto nav = writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
            for (const auto& record : records)
                ASSERT_TRUE(writer.F_writeImuV3(imu, std::llround(record.seconds * c_second), record.counter,
                                                0, 0, {static_cast<float>(record.counter), 0, 0}));
            for (const double seconds : live)
                ASSERT_TRUE(
                    writer.F_writeInsNavV4(nav, std::llround(seconds * c_second), 0x10, 0x10000, 0, 0, 0));
            ASSERT_TRUE(writer.F_close());
        }
        m_files.push_back(std::make_unique<Storage_Qdf::CQdfFile>());
        Storage_Qdf::CQdfFile& file = *m_files.back();
        ASSERT_TRUE(file.F_open(path, 0));
        ASSERT_TRUE(file.F_readHeader());
        m_imu = std::make_unique<Application_Readers_Ins::CReaderImu>();
        m_live = std::make_unique<Application_Readers_Ins::CReaderLiveData>();
        m_sources.push_back(std::make_unique<CQdfDataSource>(&m_dataFile, "IMU"));
        ASSERT_TRUE(m_imu->F_open(file.F_getChannelByName("IMU"), m_sources.back().get()));
        m_sources.push_back(std::make_unique<CQdfDataSource>(&m_dataFile, "INS_NAV"));
        ASSERT_TRUE(m_live->F_open(file.F_getChannelByName("INS_NAV"), m_sources.back().get()));
        m_imu->F_goToFirst();
        m_live->F_goToFirst();
    }

    std::unique_ptr<CJynImuFwBw> F_feed(std::uint16_t limit = 10,
                                        CProcessingTime start = CProcessingTime(CProcessingTime::E_undefined))
    {
        auto feed = std::make_unique<CJynImuFwBw>(m_settings, *m_notifier, m_filter, start, m_vorna);
        EXPECT_TRUE(feed->F_initialize(m_imu.get(), m_live.get(), 0, 0));
        feed->P_setMissingLimit(limit);
        return feed;
    }

    static _S_step F_step(const CJynImuFwBw& feed, const CProcessingTime& earlier,
                          const CProcessingTime& later)
    {
        const auto& record = feed.F_getRecord();
        return {record.data.frameCounter, record.filled != 0, F_seconds(earlier), F_seconds(later),
                static_cast<float>(record.data.fog[0])};
    }

    // The forward pass as the driver runs it; ok tells whether it ended at the end flag.
    std::vector<_S_step> F_forward(CJynImuFwBw& feed, bool& ok,
                                   CProcessingTime end = CProcessingTime(CProcessingTime::E_undefined))
    {
        std::vector<_S_step> steps;
        ok = false;
        for (int i = 0; i < 1000; ++i)
        {
            CProcessingTime earlier, later;
            bool last = false;
            if (!feed.F_readForward(earlier, later, end, last))
                return steps;
            steps.push_back(F_step(feed, earlier, later));
            // The record with the end flag is not integrated, so not consumed.
            if (last)
            {
                ok = true;
                return steps;
            }
            feed.P_consume(true);
        }
        return steps;
    }
    // The backward pass: the records the forward pass integrated, the last one first.
    std::vector<_S_step> F_backward(CJynImuFwBw& feed, std::size_t forwardCount, bool& ok)
    {
        feed.P_resetForBackward();
        std::vector<_S_step> steps;
        ok = true;
        for (std::size_t i = 0; i + 1 < forwardCount; ++i)
        {
            CProcessingTime earlier, later;
            if (!feed.F_readBackward(earlier, later))
            {
                ok = false;
                break;
            }
            steps.push_back(F_step(feed, earlier, later));
            feed.P_consume(false);
        }
        return steps;
    }

    std::vector<std::string> F_messagesAtLevel(char level)
    {
        std::vector<std::string> messages;
        for (const auto& message : m_notifier->F_messages())
            if (message[0] == level)
                messages.push_back(message);
        return messages;
    }

    Engine_Test::CTemporaryFolder m_folder;
    Business_Processing::CProcessingTimeReference m_reference;
    Business_Processing::CQdfDataFile m_dataFile{"input.qdf", CDateTimeSpan(), m_reference};
    std::vector<std::unique_ptr<Storage_Qdf::CQdfFile>> m_files;
    std::vector<std::unique_ptr<CQdfDataSource>> m_sources;
    std::unique_ptr<Application_Readers_Ins::CReaderImu> m_imu;
    std::unique_ptr<Application_Readers_Ins::CReaderLiveData> m_live;
    CJynImuFwBw::TSettings m_settings;
    std::unique_ptr<Engine_Test::CRecordingNotifier> m_notifier;
    CJynImuFwBw::TFilter m_filter;
    CScriptedVorna m_vorna;
};

TEST_F(ImuFeed, InitializeTakesTheFilterFrequencyAndCycleAndRefusesWhatItCannotUse)
{
    P_make(F_run(0, 20));
    {
        CJynImuFwBw feed(m_settings, *m_notifier, m_filter, CProcessingTime(CProcessingTime::E_undefined),
                         m_vorna);
        ASSERT_TRUE(feed.F_initialize(m_imu.get(), m_live.get(), 0, 0));
        EXPECT_EQ(feed.F_getImuFrequency(), 10u);
        EXPECT_EQ(feed.F_getCycleLength(), 3u);
        EXPECT_EQ(feed.F_getCursor(), -1);
    }
    struct
    {
        std::int32_t rate;
        VORNA_Status status;
        std::uint16_t cycle;
        const char* message;
    } const cases[] = {
        {20, VORNA_STATUS_OK, 3, "2 failed to retrieve working frequencies from VORNA (ok)."},
        {10, VORNA_STATUS_ERROR, 3, "2 failed to retrieve working frequencies from VORNA (error)."},
        {10, VORNA_STATUS_OK, 0, "2 failed to retrieve working frequencies from VORNA (error)."},
    };
    for (const auto& c : cases)
    {
        m_vorna.m_rate = c.rate;
        m_vorna.m_status = c.status;
        m_vorna.m_cycle = c.cycle;
        Engine_Test::CRecordingNotifier notifier;
        CJynImuFwBw feed(m_settings, notifier, m_filter, CProcessingTime(CProcessingTime::E_undefined),
                         m_vorna);
        EXPECT_FALSE(feed.F_initialize(m_imu.get(), m_live.get(), 0, 0)) << c.rate;
        EXPECT_EQ(notifier.F_messages(), std::vector<std::string>{c.message}) << c.rate;
    }
}

TEST_F(ImuFeed, GapIsFilledWithCopiesInBothPassesAndTheDataEndClosesItsCycleWithCopies)
{
    // Counters 6 to 11, 14 to 24: frames 12 and 13 are missing (cycle 3).
    P_make(F_counters({6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    auto feed = F_feed();
    bool ok = false;
    const auto forward = F_forward(*feed, ok);
    ASSERT_TRUE(ok) << ::testing::PrintToString(m_notifier->F_messages());
    // Record 6 only precedes the first; batches of 3 are consumed to the data's end, the last one,
    // 22 to 24, completed by a copy of 24 that carries the end flag.
    std::vector<std::uint16_t> counters;
    for (const auto& step : forward)
        counters.push_back(step.counter);
    EXPECT_EQ(counters, (std::vector<std::uint16_t>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                    22, 23, 24, 25}));
    for (std::size_t i = 0; i < forward.size(); ++i)
    {
        const bool copy = forward[i].counter == 12 || forward[i].counter == 13 || forward[i].counter == 25;
        EXPECT_EQ(forward[i].filled, copy) << forward[i].counter;
        const float data = forward[i].counter == 25 ? 24.0F : copy ? 11.0F : forward[i].counter;
        EXPECT_FLOAT_EQ(forward[i].data, data) << forward[i].counter;
        EXPECT_NEAR(forward[i].later, forward[i].counter * 0.1, 1e-9) << forward[i].counter;
        EXPECT_NEAR(forward[i].earlier, forward[i].later - 0.1, 1e-9) << forward[i].counter;
    }
    EXPECT_EQ(feed->F_getLastConsumedCounter(), 24);
    EXPECT_NEAR(F_seconds(feed->F_getDataEnd()), 2.4, 1e-9);
    const std::vector<std::string> gap = {"0 2 missing IMU frame(s) detected at processing time = 1.200 s."};
    EXPECT_EQ(m_notifier->F_messages(), gap);

    const auto backward = F_backward(*feed, forward.size(), ok);
    ASSERT_TRUE(ok) << ::testing::PrintToString(m_notifier->F_messages());
    ASSERT_EQ(backward.size(), forward.size() - 1);
    // From the last integrated record down to the first one, the same copies.
    for (std::size_t i = 0; i < backward.size(); ++i)
    {
        const _S_step& same = forward[forward.size() - 2 - i];
        EXPECT_EQ(backward[i].counter, same.counter);
        EXPECT_EQ(backward[i].filled, same.filled) << same.counter;
        EXPECT_FLOAT_EQ(backward[i].data, same.data) << same.counter;
        EXPECT_NEAR(backward[i].later, same.later, 1e-9) << same.counter;
        EXPECT_NEAR(backward[i].earlier, same.earlier, 1e-9) << same.counter;
    }
    // The backward batches have the forward pass's edges: the gap is met once, as forwards.
    EXPECT_EQ(m_notifier->F_messages(), (std::vector<std::string>{gap[0], gap[0]}));
}

TEST_F(ImuFeed, CounterDistancesAgainstTheLimit)
{
    struct
    {
        std::vector<_S_record> records;
        std::uint16_t limit;
        std::vector<std::uint16_t> counters; // consumed forwards, when the pass ends at its end flag
        const char* error;                   // the pass stops with it otherwise
    } const cases[] = {
        // The wrap from 5999 to 0 is no gap; 5998 to 1 misses 5999 and 0.
        {F_counters({5997, 5998, 5999, 0, 1, 2, 3}), 10, {5998, 5999, 0, 1, 2, 3, 4}, nullptr},
        {F_counters({5996, 5997, 5998, 1, 2, 3, 4}), 10, {5997, 5998, 5999, 0, 1, 2, 3, 4, 5, 6}, nullptr},
        {F_counters({9, 10, 10, 11, 12, 13}),
         10,
         {},
         "2 more than 10 IMU frames are missing in the data file, the processing cannot continue."},
        // A gap of the limit is filled, one more is refused; limit 0 refuses any gap.
        {F_counters({0, 1, 5, 6, 7, 8, 9}), 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, nullptr},
        {F_counters({0, 1, 6, 7, 8, 9, 10}),
         3,
         {},
         "2 more than 3 IMU frames are missing in the data file, the processing cannot continue."},
        {F_counters({0, 1, 3, 4, 5, 6}),
         0,
         {},
         "2 more than 0 IMU frames are missing in the data file, the processing cannot continue."},
    };
    for (const auto& c : cases)
    {
        P_make(c.records);
        auto feed = F_feed(c.limit);
        bool ok = false;
        const auto forward = F_forward(*feed, ok);
        std::vector<std::uint16_t> counters;
        for (const auto& step : forward)
            counters.push_back(step.counter);
        const auto errors = F_messagesAtLevel('2');
        if (c.error)
        {
            EXPECT_FALSE(ok) << c.records[0].counter;
            EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.records[0].counter;
        }
        else
        {
            EXPECT_TRUE(ok) << ::testing::PrintToString(errors);
            EXPECT_EQ(counters, c.counters) << c.records[0].counter;
        }
    }
}

TEST_F(ImuFeed, GapAcrossABatchEdgeIsCompletedByTheNextBatchWithoutLosingARecord)
{
    // Cycle 3: the first batch takes 1, 2, 3 and the copy of 4; 5 and 6 are missing too, so the
    // record 7 is read again by the next batch, which fills 5 and 6 first.
    P_make(F_counters({0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14}));
    auto feed = F_feed();
    bool ok = false;
    const auto forward = F_forward(*feed, ok);
    ASSERT_TRUE(ok);
    std::vector<std::uint16_t> counters;
    std::vector<std::uint16_t> copies;
    for (const auto& step : forward)
    {
        counters.push_back(step.counter);
        if (step.filled)
            copies.push_back(step.counter);
        // The copies of the gap repeat 3, those that close the data's last cycle repeat 14.
        EXPECT_FLOAT_EQ(step.data, step.filled ? (step.counter > 14 ? 14.0F : 3.0F) : step.counter);
    }
    EXPECT_EQ(counters, (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(copies, (std::vector<std::uint16_t>{4, 5, 6, 15, 16}));
    EXPECT_EQ(m_notifier->F_messages(),
              (std::vector<std::string>{"0 3 missing IMU frame(s) detected at processing time = 0.400 s.",
                                        "0 2 missing IMU frame(s) detected at processing time = 0.500 s."}));
    const auto backward = F_backward(*feed, forward.size(), ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(backward.size(), forward.size() - 1);
    for (std::size_t i = 0; i < backward.size(); ++i)
    {
        EXPECT_EQ(backward[i].counter, forward[forward.size() - 2 - i].counter);
        EXPECT_EQ(backward[i].filled, forward[forward.size() - 2 - i].filled);
        EXPECT_NEAR(backward[i].later, forward[forward.size() - 2 - i].later, 1e-9);
    }
    // The copy after the data's end is met backwards as a gap that is none of the data's.
    for (const std::string& message : m_notifier->F_messages())
        EXPECT_EQ(message.find("1.500 s"), std::string::npos) << message;
}

TEST_F(ImuFeed, ProcessingPeriodStartAndEnd)
{
    // The start time drops the records before it; the first kept one only precedes the first
    // integrated record.
    P_make(F_run(0, 30));
    {
        auto feed = F_feed(10, F_at(0.45));
        bool ok = false;
        // The pass stops when the next batch would reach the end time: batches start at 6, 9, 12.
        const auto forward = F_forward(*feed, ok, F_at(1.6));
        ASSERT_TRUE(ok);
        ASSERT_FALSE(forward.empty());
        EXPECT_EQ(forward.front().counter, 6);
        EXPECT_NEAR(forward.front().earlier, 0.5, 1e-9);
        EXPECT_EQ(forward.back().counter, 12);
        EXPECT_EQ(forward.size(), 7u);
        // The backward pass starts with the last integrated record, before the one with the end flag,
        // and ends with the first integrated one.
        const auto backward = F_backward(*feed, forward.size(), ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(backward.size(), 6u);
        EXPECT_EQ(backward.front().counter, 11);
        EXPECT_EQ(backward.back().counter, 6);
        EXPECT_NEAR(backward.back().earlier, 0.5, 1e-9);
    }
    struct
    {
        double start;
        double end;
        const char* message;
    } const cases[] = {
        // End not later than the first kept record (2.5 s) plus 4 periods.
        {2.5, 2.9, "2 the processing period is too short."},
        // Fewer than 4 records after the first kept one.
        {2.6, -1, "2 not enough IMU data to start the processing."},
    };
    for (const auto& c : cases)
    {
        m_imu->F_goToFirst();
        m_notifier = std::make_unique<Engine_Test::CRecordingNotifier>();
        auto feed = F_feed(10, F_at(c.start));
        bool ok = true;
        F_forward(*feed, ok, c.end < 0 ? CProcessingTime(CProcessingTime::E_undefined) : F_at(c.end));
        EXPECT_FALSE(ok) << c.message;
        EXPECT_EQ(m_notifier->F_messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(ImuFeed, LiveRecordsAreTakenOnePerImuRecord)
{
    // Three live records between the first two integrated IMU records.
    P_make(F_run(0, 10), {0.05, 0.06, 0.07});
    auto feed = F_feed();
    std::vector<double> live;
    for (int i = 0; i < 4; ++i)
    {
        CProcessingTime earlier, later;
        bool end = false;
        ASSERT_TRUE(feed->F_readForward(earlier, later, CProcessingTime(CProcessingTime::E_undefined), end));
        live.push_back(F_seconds(feed->F_getLiveTime()));
        feed->P_consume(true);
    }
    ASSERT_EQ(live.size(), 4u);
    EXPECT_NEAR(live[0], 0.05, 1e-9);
    EXPECT_NEAR(live[1], 0.06, 1e-9);
    EXPECT_NEAR(live[2], 0.07, 1e-9);
    EXPECT_NEAR(live[3], 0.07, 1e-9);
}

TEST_F(ImuFeed, WithoutLiveRecordsNoneIsInForce)
{
    P_make(F_run(0, 10));
    auto feed = F_feed();
    bool ok = false;
    const auto forward = F_forward(*feed, ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(feed->F_getLiveTime().F_isUsable());
    F_backward(*feed, forward.size(), ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(feed->F_getLiveTime().F_isUsable());
}

} // namespace
