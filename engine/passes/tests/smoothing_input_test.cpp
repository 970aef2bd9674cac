// The smoothing store: slots written by both passes and read back in matching pairs.
#include "engine/passes/jyn_smoothing_input.h"
#include "engine/tests/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Application_PelkorIns::_S_sensorEvent;
using Application_PelkorIns::CJynSmoothingInput;
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;
using Engine_Test::CRecordingNotifier;
using Tools_DateTime::CDateTimeSpan;

// A filter whose readings encode the current pass and step: state j of step s in pass p is
// p·1000 + s + j/100, the covariance entry j of the slot starting at step s is p·1000 + s + j/1000.
class CScriptedFilter : public Application_PelkorIns::CVornaInterface
{
  public:
    int m_pass = 0;
    int m_step = 0;
    VORNA_Status m_failure = 0; // status of the failing reading
    int m_failing = -1;         // 0 covariance, 1 states, 2 geoid height

    VORNA_Status VORNA_FwdBwdGetCovMatrix(double* covariance) override
    {
        for (int j = 0; j < CJynSmoothingInput::c_covarianceCount; ++j)
            covariance[j] = m_pass * 1000 + m_step + j / 1000.0;
        return m_failing == 0 ? m_failure : 0;
    }
    // The predicted block of the cycle closing the slot: its entries 0.5 above the block at the step.
    VORNA_Status VORNA_FwdBwdGetPriorCovMatrix(double* covariance) override
    {
        for (int j = 0; j < CJynSmoothingInput::c_covarianceCount; ++j)
            covariance[j] = m_pass * 1000 + m_step + 0.5 + j / 1000.0;
        return m_failing == 0 ? m_failure : 0;
    }
    VORNA_Status VORNA_FwdBwdGetStates(double* states) override
    {
        for (int j = 0; j < CJynSmoothingInput::c_stateCount; ++j)
            states[j] = m_pass * 1000 + m_step + j / 100.0;
        return m_failing == 1 ? m_failure : 0;
    }
    VORNA_Status VORNA_GetGeoidHeight(double* height) override
    {
        *height = 50.0 + m_pass + m_step / 10.0;
        return m_failing == 2 ? m_failure : 0;
    }
};

CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(static_cast<std::int64_t>(seconds * 1e7)));
}

// A store reading the scripted filter.
struct CScriptedStore : CScriptedFilter, CJynSmoothingInput
{
    explicit CScriptedStore(CRecordingNotifier& notifier) : CJynSmoothingInput(notifier, *this) {}
};

// Both passes over steps 0 .. slots·n − 1 (step s covers [s, s + 1] s), the backward pass from the end.
// A Kalman cycle closes every slot but the last of each pass, which then keeps its start block.
void P_runPasses(CScriptedStore& store, int slots, int n)
{
    store.P_setDirection(0);
    store.m_pass = 0;
    for (int s = 0; s < slots * n; ++s)
    {
        store.m_step = s;
        if (s % n == 0)
        {
            ASSERT_TRUE(store.F_storeCovariance());
        }
        ASSERT_TRUE(store.F_storeStates(F_at(s), F_at(s + 1)));
        if ((s + 1) % n == 0 && s + 1 < slots * n)
        {
            ASSERT_TRUE(store.F_storeEndCovariance());
        }
    }
    store.P_setDirection(1);
    store.m_pass = 1;
    for (int s = slots * n - 1; s >= 0; --s)
    {
        store.m_step = s;
        if ((s + 1) % n == 0)
        {
            ASSERT_TRUE(store.F_storeCovariance());
        }
        ASSERT_TRUE(store.F_storeStates(F_at(s), F_at(s + 1)));
        if (s % n == 0 && s > 0)
        {
            ASSERT_TRUE(store.F_storeEndCovariance());
        }
    }
}

TEST(SmoothingInput, SlotsOfBothPassesComeBackPairedInIncreasingTime)
{
    for (const int n : {1, 2, 3})
    {
        CRecordingNotifier notifier;
        CScriptedStore store(notifier);
        ASSERT_TRUE(store.F_open(0));
        const int slots = 3;
        P_runPasses(store, slots, n);
        ASSERT_TRUE(store.F_prepareSmoothing());
        EXPECT_EQ(store.F_getRemaining(), slots);
        std::vector<double> forwardCovariance(100), backwardCovariance(100), forwardStates(15 * n),
            backwardStates(15 * n), heights(n), forwardEnd(100), backwardEnd(100);
        std::vector<CProcessingPeriod> periods(n);
        for (int slot = 0; slot < slots; ++slot)
        {
            ASSERT_TRUE(store.F_readTimeSlot(n, forwardCovariance.data(), backwardCovariance.data(),
                                             forwardStates.data(), backwardStates.data(), periods.data(),
                                             heights.data(), forwardEnd.data(), backwardEnd.data()));
            const int first = slot * n;
            EXPECT_DOUBLE_EQ(forwardCovariance[7], first + 0.007);
            // The backward block was stored at the slot's last step, going backwards.
            EXPECT_DOUBLE_EQ(backwardCovariance[7], 1000 + first + n - 1 + 0.007);
            // The end blocks of the cycles that closed the slots: at the slot's last step forwards, at
            // its first backwards; the pass's last slot keeps its start block.
            EXPECT_DOUBLE_EQ(forwardEnd[7], slot == slots - 1 ? forwardCovariance[7] : first + n - 1 + 0.507);
            EXPECT_DOUBLE_EQ(backwardEnd[7], slot == 0 ? backwardCovariance[7] : 1000 + first + 0.507);
            for (int i = 0; i < n; ++i)
            {
                EXPECT_DOUBLE_EQ(forwardStates[15 * i + 3], first + i + 0.03) << n;
                EXPECT_DOUBLE_EQ(backwardStates[15 * i + 3], 1000 + first + i + 0.03) << n;
                EXPECT_EQ(periods[i].F_getStart(), F_at(first + i));
                EXPECT_EQ(periods[i].F_getEnd(), F_at(first + i + 1));
                EXPECT_DOUBLE_EQ(heights[i], 50.0 + (first + i) / 10.0);
            }
        }
        EXPECT_EQ(store.F_getRemaining(), 0);
        EXPECT_FALSE(store.F_readTimeSlot(n, forwardCovariance.data(), backwardCovariance.data(),
                                          forwardStates.data(), backwardStates.data(), periods.data(),
                                          heights.data()));
        ASSERT_FALSE(notifier.F_messages().empty());
        EXPECT_EQ(notifier.F_messages().back().rfind(
                      "2 failed to read information from the smoothing data file", 0),
                  0u);
    }
}

TEST(SmoothingInput, RefusesToSmoothUnmatchedPassesOrARunFromTheEnd)
{
    CRecordingNotifier notifier;
    CScriptedStore store(notifier);
    ASSERT_TRUE(store.F_open(0));
    P_runPasses(store, 2, 2);
    store.P_setDirection(1);
    ASSERT_TRUE(store.F_storeCovariance());
    EXPECT_FALSE(store.F_prepareSmoothing());
    EXPECT_EQ(
        notifier.F_messages().back().rfind("2 inconsistency of number of calls to the kalman filter", 0), 0u);

    CScriptedStore fromEnd(notifier);
    ASSERT_TRUE(fromEnd.F_open(CJynSmoothingInput::c_modeFromEnd));
    EXPECT_FALSE(fromEnd.F_prepareSmoothing());
    EXPECT_EQ(notifier.F_messages().back(), "2 feature not implemented: start processing from end");
}

TEST(SmoothingInput, AFilterFailureIsReportedAndStoresNothing)
{
    struct
    {
        int failing;
        const char* message;
    } cases[] = {{0, "2 failed to get VORNA covariance matrix ("},
                 {1, "2 failed to get VORNA state vector ("},
                 {2, "2 failed to get VORNA geoid height ("}};
    for (const auto& c : cases)
    {
        CRecordingNotifier notifier;
        CScriptedStore store(notifier);
        ASSERT_TRUE(store.F_open(0));
        store.m_failing = c.failing;
        store.m_failure = 2;
        EXPECT_FALSE(c.failing == 0 ? store.F_storeCovariance() : store.F_storeStates(F_at(0), F_at(1)));
        ASSERT_EQ(notifier.F_messages().size(), 1u);
        EXPECT_EQ(notifier.F_messages()[0].rfind(c.message, 0), 0u) << notifier.F_messages()[0];
        EXPECT_EQ(store.F_getForwardSlotCount(), 0);
    }
}

TEST(SmoothingInput, InformationRecordsKeepTheirEventsAndLongKeysWhole)
{
    CRecordingNotifier notifier;
    CScriptedStore store(notifier);
    ASSERT_TRUE(store.F_open(0));
    const std::string longKey = "0000ABCD." + std::string(31, 'K'); // 40 characters
    std::vector<_S_sensorEvent> events(2);
    events[0].m_time = F_at(0.25);
    events[0].m_key = longKey;
    events[0].m_userData = 7;
    events[1].m_time = F_at(0.5);
    events[1].m_key = "00001234.GPS";
    events[1].m_userData = -3;
    ASSERT_TRUE(store.F_storeInformation(F_at(0), F_at(1), events));
    ASSERT_TRUE(store.F_storeInformation(F_at(1), F_at(2), {}));
    ASSERT_TRUE(store.F_prepareSmoothing());

    CProcessingTime t0, t1;
    std::vector<_S_sensorEvent> restored(1);
    ASSERT_TRUE(store.F_readInformation(t0, t1, restored));
    EXPECT_EQ(t0, F_at(0));
    EXPECT_EQ(t1, F_at(1));
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].m_key, longKey);
    EXPECT_EQ(restored[0].m_userData, 7);
    EXPECT_EQ(restored[0].m_time, F_at(0.25));
    EXPECT_EQ(restored[1].m_key, "00001234.GPS");
    EXPECT_EQ(restored[1].m_userData, -3);
    ASSERT_TRUE(store.F_readInformation(t0, t1, restored));
    EXPECT_TRUE(restored.empty());
    EXPECT_EQ(t1, F_at(2));
    EXPECT_FALSE(store.F_readInformation(t0, t1, restored));
}

} // namespace
