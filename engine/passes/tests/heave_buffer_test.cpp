// The heave buffers: delay from the filter's count, records in order, the end and the refusals.
#include "engine/passes/jyn_heave_buffer.h"
#include "engine/tests/engine_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Heave values that tell the slot and the call; a delay count of 25 samples.
class CHeaveVorna : public CVornaInterface
{
  public:
    // Counts delayed and real-time requests together. The delay request leaves it alone, so
    // F_prepare does not shift the values expected of the records.
    int m_calls = 0;
    // Returned by all three overrides: 0 lets them succeed, and a test sets another value to have
    // the filter refuse.
    VORNA_Status m_status = 0;
    // The count rises before it is used, so the first record carries 1: slot 2, delayed, gives 100
    // + 20 + 1 = 121.0 in heave[0] and 121.75 in heave[6]. The steps of 0.125 are exact in binary.
    // The values are filled in even when the status is a refusal.
    VORNA_Status F_fill(int32_t slot, double* heave, double base)
    {
        ++m_calls;
        for (int i = 0; i < 7; ++i)
            heave[i] = base + slot * 10.0 + m_calls + i * 0.125;
        return m_status;
    }
    VORNA_Status VORNA_GetDelayedHeave(int32_t slot, double* heave) override
    {
        return F_fill(slot, heave, 100.0);
    }
    VORNA_Status VORNA_GetRealTimeHeave(int32_t slot, double* heave) override
    {
        return F_fill(slot, heave, 200.0);
    }
    VORNA_Status VORNA_GetDelayedHeaveDelay(int16_t* samples) override
    {
        *samples = 25;
        return m_status;
    }
};

// A tick is 100 ns, so 10000000 is one second.
CProcessingTime F_at(int64_t ticks)
{
    return CProcessingTime(CDateTimeSpan(ticks));
}

TEST(HeaveBuffer, DelayedRecordsComeBackInOrderShiftedByTheDelay)
{
    Engine_Test::CRecordingNotifier notifier;
    CHeaveVorna vorna;
    // Declared outside the block so that the file can still be looked for once the buffer is
    // destroyed.
    std::string path;
    {
        CJynHeaveBuffer buffer(notifier, 2, CJynHeaveBuffer::s_delayed);
        buffer.P_setVornaInterface(vorna);
        CProcessingTime time;
        CJynHeaveBuffer::THeave heave{};
        // Nothing has been appended yet, so there is no record to give.
        EXPECT_FALSE(buffer.F_readNextRecord(time, heave));
        // 25 samples at 200 Hz.
        ASSERT_TRUE(buffer.F_prepare(200));
        // 25 / 200 Hz = 0.125 s, or 1250000 ticks.
        EXPECT_EQ(buffer.F_getDelay().F_getTicks(), 1250000);
        ASSERT_TRUE(buffer.F_appendRecord(F_at(10000000)));
        ASSERT_TRUE(buffer.F_appendRecord(F_at(10050000)));
        path = buffer.F_getPath();
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("LST", 0), 0u);
        ASSERT_TRUE(buffer.F_readNextRecord(time, heave));
        // The record is dated by the instant its heave belongs to: appended at 1 s, it comes back
        // at 0.875 s.
        EXPECT_EQ(time, F_at(10000000 - 1250000));
        EXPECT_DOUBLE_EQ(heave[0], 121.0);
        EXPECT_DOUBLE_EQ(heave[6], 121.75);
        // A write between two reads does not move the read position.
        ASSERT_TRUE(buffer.F_appendRecord(F_at(10100000)));
        ASSERT_TRUE(buffer.F_readNextRecord(time, heave));
        EXPECT_EQ(time, F_at(10050000 - 1250000));
        EXPECT_DOUBLE_EQ(heave[0], 122.0);
        ASSERT_TRUE(buffer.F_readNextRecord(time, heave));
        EXPECT_DOUBLE_EQ(heave[0], 123.0);
        // Past the last record: false, and the file is closed.
        EXPECT_FALSE(buffer.F_readNextRecord(time, heave));
        // Asking again after the end must not start over at the first record.
        EXPECT_FALSE(buffer.F_readNextRecord(time, heave));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    // The file outlives its closing at the end of the reads, but not the buffer.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(notifier.F_messages().empty());
}

TEST(HeaveBuffer, RealTimeHasNoDelayAndFilterRefusalsAreWorded)
{
    Engine_Test::CRecordingNotifier notifier;
    CHeaveVorna vorna;
    CJynHeaveBuffer realTime(notifier, 0, CJynHeaveBuffer::s_realTime);
    realTime.P_setVornaInterface(vorna);
    ASSERT_TRUE(realTime.F_prepare(100));
    // The filter would still answer 25 samples here; the real-time kind must not take them as its
    // delay.
    EXPECT_EQ(realTime.F_getDelay().F_getTicks(), 0);
    ASSERT_TRUE(realTime.F_appendRecord(F_at(5)));
    CProcessingTime time;
    CJynHeaveBuffer::THeave heave{};
    ASSERT_TRUE(realTime.F_readNextRecord(time, heave));
    EXPECT_EQ(time, F_at(5));
    EXPECT_DOUBLE_EQ(heave[0], 201.0);

    // Another kind stores zeros without asking the filter.
    CJynHeaveBuffer other(notifier, 1, 7);
    other.P_setVornaInterface(vorna);
    ASSERT_TRUE(other.F_appendRecord(F_at(9)));
    ASSERT_TRUE(other.F_readNextRecord(time, heave));
    EXPECT_DOUBLE_EQ(heave[3], 0.0);
    // Still the one call made for realTime, which shares this filter.
    EXPECT_EQ(vorna.m_calls, 1);

    // Set after the buffer got its interface, so realTime has to be using this very object, not a
    // copy.
    vorna.m_status = 2;
    EXPECT_FALSE(realTime.F_appendRecord(F_at(6)));
    EXPECT_EQ(notifier.F_messages().back(), "2 failed to get VORNA real-time heave result (bad parameter).");
    CJynHeaveBuffer delayed(notifier, 0, CJynHeaveBuffer::s_delayed);
    delayed.P_setVornaInterface(vorna);
    EXPECT_FALSE(delayed.F_prepare(100));
    EXPECT_EQ(notifier.F_messages().back(), "2 failed to get VORNA tessel heave delay (bad parameter).");
    // A failed F_prepare does not stop the append from asking the filter, which words a refusal of
    // its own.
    EXPECT_FALSE(delayed.F_appendRecord(F_at(6)));
    EXPECT_EQ(notifier.F_messages().back(), "2 failed to get VORNA tessel heave result (bad parameter).");
}

} // namespace
