// The per-epoch callback: the solution handed to the processing engine and the feedback records.
#include "platform/event.h"
#include "skylane/skylane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Business_Processing_Gnss;

namespace
{
// A scripted engine stands in for the processing engine: the tests pass hand-made solutions to the
// PVT callback and check what it hands on, what it writes into the feedback records and what it
// returns. The fixture prepares a CSkylane with a ten-record capacity and a processing period, and
// F_call passes one solution and a direction to the static callback. The callback calls the
// registered function, whose answer sets how many records it writes, or comes back as a negative
// code. What the scripted engine received and what it answers are kept at file scope, so set
// s_answer before F_call and read s_calls and s_lastPvt after it.
struct CRecordView : CSkylane
{
    static CGnssEngineGlobalData& F_record() { return GetGnssEngineGlobalDataForUpdate(); }
};

// The engine function receives no context pointer, so its script and its observations live here.
// SetUp resets the answer and the count but not s_lastPvt, which is meaningful only after a call
// has been counted.
int s_answer = 0;
int s_calls = 0;
_S_pvtData s_lastPvt;

int F_scriptedEngine(_S_pvtData* pvt, _S_sigilData* buffer, int capacity)
{
    ++s_calls;
    s_lastPvt = *pvt;
    // Fills the whole buffer whatever the answer is, so the number of records used can only come
    // from the return value.
    for (int i = 0; i < capacity; ++i)
    {
        // Steps add up in milliseconds: with 100 each, the third record lies 300 ms from the
        // epoch.
        buffer[i].step = 100;
        buffer[i].X = 4197402.26 + i;
        buffer[i].positionStatus = 0x8001;
        // A different status in each slot (1, 2, 3 and so on) lets a test tell which slot a
        // covariance message was built from.
        buffer[i].covarianceStatus = static_cast<uint16_t>(i + 1);
        buffer[i].Sigma_xx = 0.012345;
        buffer[i].Rho_xy = -0.5;
        buffer[i].positionTimeOffset = 0.0004;
    }
    return s_answer;
}

Kit::_S_validSolution F_solution(int second)
{
    Kit::_S_validSolution solution;
    solution.valid = 1;
    solution.pvtAvailable = 1;
    solution.years = 24;
    solution.month = 2;
    solution.day = 8;
    solution.hour = 0;
    solution.minute = 9;
    solution.second = static_cast<int8_t>(second);
    solution.pvtMode = Kit::E_rtkFixed;
    solution.latitude = 0.8;
    solution.longitude = 0.2;
    solution.height = 550.0;
    solution.undulation = 47.5f;
    // The time of week stays the same whatever second is passed, so the feedback tests can expect
    // TOW values from one base.
    solution.towMs = 346200000;
    solution.week = 2300;
    solution.latitudeVariance = 0.0004f;
    solution.longitudeVariance = 0.0009f;
    solution.heightVariance = 0.0016f;
    return solution;
}

Tools_DateTime::CDateTime F_date(int second)
{
    Tools_DateTime::CDateTime date;
    date.P_setDateTime(2024, 2, 8, 0, 9, static_cast<uint16_t>(second));
    return date;
}

class PvtCallback : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!m_engine.F_gnssEngineIsAvailable())
            GTEST_SKIP() << "RTKLIB's programs are not installed (Debian package rtklib)";
        ASSERT_EQ(m_engine.F_init(), E_success);
        ASSERT_EQ(m_engine.F_setParameters(true, E_dynamicsNone), E_success);
        // Ten records a second over an epoch of 1000 ms give the capacity of 10 checked below,
        // which m_feedback matches in size.
        ASSERT_TRUE(m_engine.F_setSigilFrequency(10));
        ASSERT_TRUE(m_engine.F_setEpochInterval(1000));
        ASSERT_TRUE(m_engine.F_registerAsyncCallback(&F_scriptedEngine));
        ASSERT_EQ(m_engine.F_getSigilCapacity(), 10u);
        IGnssEngine::P_resetEngineEvents();
        ASSERT_TRUE(m_engine.F_setProcessingPeriod(F_date(0), F_date(50), true));
        s_answer = 0;
        s_calls = 0;
    }
    // GoogleTest runs this after a skipped SetUp too, so it can run with no callback registered.
    void TearDown() override { m_engine.F_unregisterAsyncCallback(); }

    int F_call(const Kit::_S_validSolution& solution, int direction = 1)
    {
        return CSkylane::calculatePVTCallback(nullptr, &solution, direction, m_feedback.data(),
                                              static_cast<int>(m_feedback.size()));
    }

    CSkylane m_engine;
    std::vector<Kit::_S_sigilFeedback> m_feedback = std::vector<Kit::_S_sigilFeedback>(10);
};
} // namespace

TEST_F(PvtCallback, SolutionIsHandedOverOncePerSecond)
{
    EXPECT_EQ(F_call(F_solution(10)), 0);
    EXPECT_EQ(s_calls, 1);
    EXPECT_EQ(s_lastPvt.date, F_date(10));
    // The altitude handed over is the height above the ellipsoid less the undulation, here 502.5
    // m. The deviations are square roots of the variances: 0.0004 gives 0.02.
    EXPECT_DOUBLE_EQ(s_lastPvt.altitude, 550.0 - 47.5);
    EXPECT_FLOAT_EQ(s_lastPvt.geoidalSeparation, 47.5f);
    EXPECT_NEAR(s_lastPvt.latitudeSd, 0.02, 1e-7);
    EXPECT_NEAR(s_lastPvt.altitudeSd, 0.04, 1e-7);
    EXPECT_EQ(s_lastPvt.gnssMode, 4);
    EXPECT_TRUE(s_lastPvt.valid);
    EXPECT_EQ(CRecordView::F_record().m_sigilBufferCapacity, 0u);

    // A second solution within the same second returns 0 without reaching the engine, so the count
    // stays at 1.
    EXPECT_EQ(F_call(F_solution(10)), 0);
    EXPECT_EQ(s_calls, 1);
}

TEST_F(PvtCallback, MissingUndulationClearsValidButHandsOver)
{
    Kit::_S_validSolution solution = F_solution(11);
    // Without the undulation no altitude can be derived: it is handed over as 0 with valid
    // cleared, and the engine is still called.
    solution.undulation = static_cast<float>(Kit::c_missing);
    F_call(solution);
    EXPECT_EQ(s_calls, 1);
    EXPECT_FALSE(s_lastPvt.valid);
    EXPECT_EQ(s_lastPvt.altitude, 0.0);
}

TEST_F(PvtCallback, ProcessingPeriodBoundsByDirection)
{
    // A solution outside the period stops the run only when the direction leads further away from
    // it; otherwise 0 lets the run go on towards it. Each call uses a new second, so the
    // once-per-second rule cannot be what returns 0.
    EXPECT_EQ(F_call(F_solution(51), 1), -1); // forward, after the end: stop
    EXPECT_EQ(F_call(F_solution(52), -1), 0); // backward, after the end: not yet
    ASSERT_TRUE(m_engine.F_setProcessingPeriod(F_date(20), F_date(50), true));
    EXPECT_EQ(F_call(F_solution(19), 1), 0);
    EXPECT_EQ(F_call(F_solution(18), -1), -1);
    EXPECT_EQ(s_calls, 0);
}

TEST_F(PvtCallback, FeedbackRecordsFromTheEngineAnswer)
{
    s_answer = 3;
    EXPECT_EQ(F_call(F_solution(12)), 3);
    const int64_t tow = 346200000;
    for (int i = 0; i < 3; ++i)
    {
        const Kit::_S_sigilPositionMessage& position = m_feedback[static_cast<size_t>(i)].positionMessage;
        EXPECT_EQ(position.TOW, tow + 100 * (i + 1)); // the 0.4 ms offset rounds to 0
        // Positions are stored in units of 0.1 mm: the first X becomes 41974022600, which does not
        // fit in 32 bits.
        EXPECT_EQ(position.X, static_cast<int64_t>(std::llround((4197402.26 + i) * 10000.0)));
        EXPECT_EQ(position.valid, 1);
        EXPECT_EQ(position.Bit_15, 1);
        EXPECT_EQ(position.Message_Number, 4089);
    }
    // Only the last record carries the new covariance message; the others keep the one before.
    EXPECT_EQ(m_feedback[2].covarianceMessage.Status, 3);
    // 0.012345 times 10000 is 123.45, stored as 123; the correlation is scaled by a million.
    EXPECT_EQ(m_feedback[2].covarianceMessage.Sigma_xx, 123u);
    EXPECT_EQ(m_feedback[2].covarianceMessage.Rho_xy, -500000);
    EXPECT_EQ(m_feedback[0].covarianceMessage.valid, 0);
    EXPECT_EQ(m_feedback[1].covarianceMessage.valid, 0);

    s_answer = 2;
    // Backward, the steps are subtracted from the epoch's time of week.
    EXPECT_EQ(F_call(F_solution(13), -1), 2);
    EXPECT_EQ(m_feedback[0].positionMessage.TOW, tow - 100);
    EXPECT_EQ(m_feedback[0].covarianceMessage.Status, 3); // remembered from the epoch before
    EXPECT_EQ(m_feedback[1].covarianceMessage.Status, 2);
}

TEST_F(PvtCallback, AnswerBeyondTheCapacityIsClamped)
{
    // The feedback array has ten elements, so an unclamped 25 would lead past its end.
    s_answer = 25;
    EXPECT_EQ(F_call(F_solution(14)), 10);
}

TEST_F(PvtCallback, StopFlagEndsTheComputation)
{
    s_answer = 3;
    IGnssEngine::P_signalComputedSigilDataAvailability(true);
    EXPECT_EQ(F_call(F_solution(15)), -1);
    // The flag is set through a static method and so outlives this fixture's engine object.
    IGnssEngine::P_resetEngineEvents();
}

TEST_F(PvtCallback, WithoutSigilModeNoRecordsAreWritten)
{
    ASSERT_EQ(m_engine.F_setParameters(false, E_dynamicsNone), E_success);
    // Marked valid beforehand, so the check below shows that the callback clears the record rather
    // than leaving it alone. A positive answer then becomes 0, while a negative one is passed
    // through.
    m_feedback[0].positionMessage.valid = 1;
    s_answer = 3;
    EXPECT_EQ(F_call(F_solution(16)), 0);
    EXPECT_EQ(m_feedback[0].positionMessage.valid, 0);
    s_answer = -2;
    EXPECT_EQ(F_call(F_solution(17)), -2);
}
