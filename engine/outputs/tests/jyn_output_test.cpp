// The output base: configuration, data-source keys and the instant list of one IMU step.
#include "engine/outputs/jyn_output.h"

#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "engine/tests/engine_test_support.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Application_PelkorIns::_S_sensorEvent;
using Application_PelkorIns::CJynOutput;
using Business_Processing::CProcessingTime;
using Business_Processing::CUserProcessingPeriod;
using Tools_DateTime::CDateTimeSpan;
using TPass = CJynOutput::E_pass;

// Seconds to ticks of 100 ns. Rounding matters because most decimal fractions are not exact in
// binary: 10.99 must become 109900000 ticks, not the tick below, or the bounds of a step would
// miss the grid.
CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(std::llround(seconds * 1e7)));
}

CUserProcessingPeriod F_period(double from, double to)
{
    return CUserProcessingPeriod(CUserProcessingPeriod::TTimeInput(F_at(from)),
                                 CUserProcessingPeriod::TTimeInput(F_at(to)));
}

// The filter configured for an IMU of that frequency.
void P_initializeFilter(int32_t imuRate)
{
    // The filter is set up through calls that take no handle, so its state is shared by the whole
    // process. A failed ASSERT only leaves this helper, but Google Test then skips the body of a
    // test whose SetUp failed fatally.
    ASSERT_EQ(VORNA_PreInitialize(), VORNA_STATUS_OK);
    VORNA_InitStructure init{};
    VORNA_ExtendedInitStructure extended{};
    ASSERT_EQ(VORNA_InitializeInitStructure(&init, 0), VORNA_STATUS_OK);
    ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), VORNA_STATUS_OK);
    // Set after the structure's initialization, so that call cannot overwrite the frequency.
    init.imuRate = imuRate;
    ASSERT_EQ(VORNA_Initialize(&init, &extended), VORNA_STATUS_OK);
}

// Each test gets a fresh output and fresh parameters, with the filter set to 100 Hz beforehand
// because the configuration takes the IMU period from it. A test changes m_parameters first and
// then calls P_configure, which adds the rate and configures the output.
class JynOutputTest : public ::testing::Test
{
  protected:
    void SetUp() override { P_initializeFilter(100); }

    // An output with one rate (seconds between grid instants) over the whole test range.
    void P_configure(double rate, int32_t source = Business_Processing_Ins::COutputRate::s_sourceImu)
    {
        // The period starts well below zero so that the grid can also be tested at negative times.
        Business_Processing_Ins::COutputRate* added = m_parameters.F_addOutputRate(
            F_period(-1000.0, 1000.0), Business_Processing_Ins::COutputRate::TInput(rate));
        added->P_setSource(source);
        ASSERT_TRUE(m_output.F_configure(m_parameters, 1));
    }

    // Builds the instant list of one step from t1 to t2 and gives its times in seconds, in list
    // order. By default there are no events, the pass is forward and the GNSS-engine instant is
    // undefined, which leaves only the grid.
    std::vector<double>
    F_instants(double t1, double t2, const std::vector<_S_sensorEvent>& events = {},
               TPass pass = TPass::E_forward,
               const CProcessingTime& gnss = CProcessingTime(CProcessingTime::E_undefined))
    {
        m_output.P_buildInstantList(F_at(t1), F_at(t2), events, pass, gnss);
        std::vector<double> seconds;
        for (const auto& instant : m_output.F_getInstants())
            seconds.push_back(static_cast<double>(instant.m_time.F_getElapsedTime().F_getTicks()) / 1e7);
        return seconds;
    }

    // m_output takes the notifier in its constructor, so the notifier is declared first: members
    // are built in this order and destroyed in reverse.
    Engine_Test::CRecordingNotifier m_notifier;
    Business_Processing_Ins::COutputParameters m_parameters{"out"};
    CJynOutput m_output{nullptr, m_notifier};
};

// The angle is entered in degrees and read back in radians, 90 becoming pi/2. At 100 Hz the IMU
// period is 10000000 / 100 = 100000 ticks, and the heave slot is the second argument given to
// F_configure.
TEST_F(JynOutputTest, ConfigurationCopiesGeometryAndTheFilterImuPeriod)
{
    m_parameters.F_getMisalignment().P_setXv1(Business_Installation::CMisalignment::TInput(90.0));
    m_parameters.F_getLeverArm().P_setXv3(Business_Installation::CLeverArm::TInput(-1.5));
    P_configure(1.0);
    EXPECT_NEAR(m_output.F_getMisalignment()[0], M_PI / 2, 1e-12);
    EXPECT_DOUBLE_EQ(m_output.F_getLeverArm()[2], -1.5);
    EXPECT_EQ(m_output.F_getImuPeriod().F_getTicks(), 100000);
    EXPECT_EQ(m_output.F_getHeaveSlot(), 1);
}

// The period is 10000000 ticks divided by the frequency. 3 Hz does not divide evenly and gives the
// whole number 3333333; a frequency of 0 gives an invalid span instead of a division by zero.
TEST(JynOutputPeriodTest, ImuPeriodOfEachFrequency)
{
    EXPECT_EQ(CJynOutput::F_imuPeriodOfFrequency(1).F_getTicks(), 10000000);
    EXPECT_EQ(CJynOutput::F_imuPeriodOfFrequency(50).F_getTicks(), 200000);
    EXPECT_EQ(CJynOutput::F_imuPeriodOfFrequency(200).F_getTicks(), 50000);
    EXPECT_EQ(CJynOutput::F_imuPeriodOfFrequency(400).F_getTicks(), 25000);
    EXPECT_EQ(CJynOutput::F_imuPeriodOfFrequency(3).F_getTicks(), 3333333);
    EXPECT_FALSE(CJynOutput::F_imuPeriodOfFrequency(0).F_isValid());
}

// The input is first shown to be invalid, so that the refusal can only be put down to the rate.
// The refusal comes as the return value alone, with no message to the notifier.
TEST_F(JynOutputTest, InvalidRateRefusesTheConfiguration)
{
    Business_Processing_Ins::COutputRate::TInput invalid("not a number");
    ASSERT_FALSE(invalid.F_isValid());
    m_parameters.F_addOutputRate(F_period(0.0, 10.0), invalid);
    EXPECT_FALSE(m_output.F_configure(m_parameters, 4));
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

struct _S_gridCase
{
    double rate, t1, t2;
    std::vector<double> expected;
};

TEST_F(JynOutputTest, GridInstantsOfOneStep)
{
    // IMU period 0.01 s throughout.
    const std::vector<_S_gridCase> cases = {
        {1.0, 10.99, 11.00, {11.00}}, // the step that reaches a whole second
        {1.0, 11.00, 11.01, {}},      // already given by the previous step
        {1.0, 10.20, 12.50, {}},      // a data gap that does not wrap the remainder
        {1.0, -1.01, -1.00, {-1.00}}, // negative times fall on the same grid
        {1.0, -0.005, 0.005, {0.0}},  // a step across the origin
        {1.0, -1.00, -0.99, {}},      // given by the step before
    };
    P_configure(1.0);
    for (const auto& c : cases)
    {
        const auto got = F_instants(c.t1, c.t2);
        ASSERT_EQ(got.size(), c.expected.size()) << c.t1 << " " << c.t2;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.t1 << " " << c.t2;
    }
}

// The step from 10.00 to 10.01 holds two multiples of 0.005; 10.00 itself belongs to the step
// before.
TEST_F(JynOutputTest, RateShorterThanTheImuPeriodGivesSeveralInstants)
{
    P_configure(0.005);
    const auto got = F_instants(10.00, 10.01);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 10.005, 1e-9);
    EXPECT_NEAR(got[1], 10.01, 1e-9);
}

// The origin lies 2500000 ticks, or 0.25 s, after a whole second. Elapsed 0.75 s is therefore
// 08:00:01 exactly and gets an instant, while elapsed 1.0 s is 08:00:01.25 and gets none.
TEST_F(JynOutputTest, UtcGridFollowsTheOriginsWholeSeconds)
{
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2024, 5, 1, 8, 0, 0, 2500000);
    m_output.P_setOriginDate(origin);
    P_configure(1.0, Business_Processing_Ins::COutputRate::s_sourceUtc);
    const auto got = F_instants(0.745, 0.755);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], 0.75, 1e-9);
    EXPECT_TRUE(F_instants(0.995, 1.005).empty());
}

// Follows sensor events through the list: matched by key to an output, outside that output's
// period, and with a key no output has. Both synchronized outputs end at 100 s.
TEST_F(JynOutputTest, EventsOfSynchronisedOutputs)
{
    Business_Processing::CProcessingTimeReference reference;
    Business_Processing::CQdfDataFile file("dvl.qdf", CDateTimeSpan(), reference);
    m_parameters.F_addSynchronizedOutput(F_period(0.0, 100.0), &file, "dvl", "");
    Business_Processing::CQdfDataFile internal("internal", CDateTimeSpan(), reference);
    m_parameters.F_addSynchronizedOutput(F_period(0.0, 100.0), &internal,
                                         Business_Processing::CQdfDataSource::s_gnssEngineChannel, "gnss");
    P_configure(1.0);

    const Business_Processing::CQdfDataSource dvl(&file, "dvl");
    const std::string key = CJynOutput::F_makeDataSourceKey(dvl);
    // Eight characters stand for the file, then a dot and the channel name: 8 + 4 = 12.
    EXPECT_EQ(key.size(), 12u);
    EXPECT_EQ(key.substr(8), ".dvl");

    // An event at t1 is kept (closed bound), after the grid instant of the same time order.
    const std::vector<_S_sensorEvent> events = {{F_at(10.99), &dvl, key, 7}, {F_at(10.995), &dvl, key, 8}};
    m_output.P_buildInstantList(F_at(10.99), F_at(11.00), events, TPass::E_forward,
                                CProcessingTime(CProcessingTime::E_undefined));
    const auto& instants = m_output.F_getInstants();
    // The events at 10.99 and 10.995 come first, then the grid instant at 11.00, which has an
    // empty label and so can be told from them.
    ASSERT_EQ(instants.size(), 3u);
    EXPECT_EQ(instants[0].m_label, "dvl"); // the channel name stands for an empty label
    EXPECT_EQ(instants[0].m_userData, 7);
    EXPECT_EQ(instants[1].m_userData, 8);
    EXPECT_TRUE(instants[2].m_label.empty());

    // Outside its period the DVL event falls back to the GNSS-engine instant of the step.
    const std::vector<_S_sensorEvent> late = {{F_at(150.3), &dvl, key, 9}};
    m_output.P_buildInstantList(F_at(150.295), F_at(150.305), late, TPass::E_forward, F_at(150.3));
    EXPECT_TRUE(m_output.F_getInstants().empty()); // the GNSS-engine output ends at 100 s
    // The key alone decides the match: the event still points to the DVL source, but its key names
    // no output. The step from 50.295 to 50.305 holds no whole second, so the grid adds nothing to
    // these lists.
    const std::vector<_S_sensorEvent> unknown = {{F_at(50.3), &dvl, "00000000.other", 3}};
    m_output.P_buildInstantList(F_at(50.295), F_at(50.305), unknown, TPass::E_forward, F_at(50.3));
    EXPECT_TRUE(m_output.F_getInstants().empty()); // forward: an unknown key adds nothing
    // Only the backward pass turns the unmatched event into an instant of the GNSS-engine output,
    // and that instant keeps the event's user data, 3. The same step gives nothing in the forward
    // and smoothing passes.
    m_output.P_buildInstantList(F_at(50.295), F_at(50.305), unknown, TPass::E_backward, F_at(50.3));
    ASSERT_EQ(m_output.F_getInstants().size(), 1u);
    EXPECT_EQ(m_output.F_getInstants()[0].m_label, "gnss");
    EXPECT_EQ(m_output.F_getInstants()[0].m_userData, 3);
    m_output.P_buildInstantList(F_at(50.295), F_at(50.305), unknown, TPass::E_smoothing, F_at(50.3));
    EXPECT_TRUE(m_output.F_getInstants().empty());
}

} // namespace
