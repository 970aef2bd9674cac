// The shared hand-over record and the interface's own operations.
#include "platform/event.h"
#include "skylane/skylane.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Business_Processing_Gnss;

namespace
{
// Reaches the record that the interface keeps to itself.
struct CRecordView : CSkylane
{
    // Static and const: a test reads the live record without creating an engine and cannot change
    // it through this view.
    static const CGnssEngineGlobalData& F_record() { return GetGnssEngineGlobalData(); }
};

// The dates differ in the hour alone, so a larger argument is a later date.
Tools_DateTime::CDateTime F_date(int hour)
{
    Tools_DateTime::CDateTime date;
    date.P_setDateTime(2024, 2, 8, static_cast<uint16_t>(hour), 0, 0);
    return date;
}

class GnssEngineRecord : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The record is shared by all tests in the process, so events left by an earlier test must
        // be cleared first.
        IGnssEngine::P_setExitEvent(&m_exit);
        IGnssEngine::P_resetEngineEvents();
    }
    // The event is a member of the fixture, so the shared record must let go of it before the
    // fixture is destroyed.
    void TearDown() override { IGnssEngine::P_setExitEvent(nullptr); }
    Platform::CEvent m_exit{true, false};
};
} // namespace

TEST_F(GnssEngineRecord, WaitsAnswerByPriority)
{
    // Without an exit event the wait answers with a failure at once instead of blocking.
    IGnssEngine::P_setExitEvent(nullptr);
    EXPECT_EQ(IGnssEngine::F_waitForAvailableComputedPvtData(), E_waitFailed);
    IGnssEngine::P_setExitEvent(&m_exit);

    IGnssEngine::P_signalComputedPvtDataAvailability();
    IGnssEngine::P_signalPVTEndOfCalculation();
    EXPECT_EQ(IGnssEngine::F_waitForAvailableComputedPvtData(), E_waitEndOfPvtCalculation);
    // The end of the calculation took priority and left the awaited event set.
    EXPECT_EQ(IGnssEngine::F_waitForAvailableComputedPvtData(), E_waitAwaitedEvent);

    IGnssEngine::P_signalComputedSigilDataAvailability(false);
    m_exit.P_set();
    EXPECT_EQ(IGnssEngine::F_waitForAvailableComputedSigilData(), E_waitExitEvent);
}

TEST_F(GnssEngineRecord, ExitEventEndsABlockedWait)
{
    std::thread stopper(
        [this]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_exit.P_set();
        });
    // The delay makes it likely that this wait has already begun. The answer is the same if the
    // event is set first.
    EXPECT_EQ(IGnssEngine::F_waitForAvailableComputedSigilData(), E_waitExitEvent);
    // Destroying a thread that is still joinable would terminate the program.
    stopper.join();
}

// A position the pass before never took is not the next pass's first.
TEST_F(GnssEngineRecord, ResetClearsEveryHandOverEventAndTheStop)
{
    IGnssEngine::P_signalComputedPvtDataAvailability();
    IGnssEngine::P_signalComputedSigilDataAvailability(true);
    IGnssEngine::P_signalPVTEndOfCalculation();
    EXPECT_TRUE(CRecordView::F_record().m_sigilStop);
    IGnssEngine::P_resetEngineEvents();
    EXPECT_FALSE(CRecordView::F_record().m_sigilStop);
    for (const auto event :
         {CGnssEngineGlobalData::E_endOfPvtCalculation, CGnssEngineGlobalData::E_computedPvtAvailable,
          CGnssEngineGlobalData::E_computedSigilAvailable})
        EXPECT_FALSE(CRecordView::F_record().F_isEventSet(event)) << event;
}

TEST_F(GnssEngineRecord, ProcessingPeriodNeedsStartBeforeEnd)
{
    CSkylane engine;
    // The checks at the end compare with this period, so the test stops here if it is refused.
    ASSERT_TRUE(engine.F_setProcessingPeriod(F_date(1), F_date(2), true));
    // An equal start and end is refused, so the order is strict.
    EXPECT_FALSE(engine.F_setProcessingPeriod(F_date(3), F_date(3), true));
    EXPECT_FALSE(engine.F_setProcessingPeriod(F_date(5), Tools_DateTime::CDateTime(), true));
    // The refused calls must leave the earlier period, 01:00 to 02:00, untouched.
    EXPECT_EQ(CRecordView::F_record().m_utcPeriodStart, F_date(1));
    EXPECT_EQ(CRecordView::F_record().m_utcPeriodEnd, F_date(2));
}

TEST_F(GnssEngineRecord, SigilStartDateFromItselfIsUnchanged)
{
    Business_Processing::CProcessingTime time(Tools_DateTime::CDateTimeSpan(1234));
    IGnssEngine::P_setSigilCalculationStartDate(time);
    // A setter that cleared its target before reading the argument would lose the value here.
    IGnssEngine::P_setSigilCalculationStartDate(*IGnssEngine::F_getSigilCalculationStartDate());
    EXPECT_EQ(*IGnssEngine::F_getSigilCalculationStartDate(), time);
}
