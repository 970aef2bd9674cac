// The smoothing output: its channels in the smoothed file, the user data computed from the merged
// state handed in, and navigation, speed and zero heave packets at each instant in time order.
#include "engine/outputs/jyn_output_smoothing.h"
#include "engine/tests/engine_test_support.h"
#include "parameters/output_parameters.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Ticks are 100 ns, so 0.02 s becomes 200000, the figure the date checks below expect. Rounding
// rather than truncating makes the end of one step and the start of the next the same tick even
// when a product such as 0.01 * 3 is slightly off.
CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(std::llround(seconds * 1e7)));
}

// Every packet written, as (channel id, date ticks, first float after the labels); the writes listed
// in m_failing fail.
class CRecordingFile : public Storage_Qdf::CQdfFile
{
  public:
    // The write is recorded before its result is decided, so a write made to fail still shows up
    // in m_writes.
    bool F_writePacket(std::uint16_t channelId, const void* payload, std::uint32_t size) override
    {
        // Taken before the append, this is the zero-based position since the last clear of
        // m_writes. Clearing the list therefore restarts the numbering that m_failing refers to.
        const auto index = m_writes.size();
        std::int64_t ticks = 0;
        std::memcpy(&ticks, payload, sizeof(ticks));
        // A packet too short to hold the float keeps -1, which can't be mistaken for the zero that
        // the heave check looks for.
        float value = -1.0F;
        // 28 bytes are the 24 before the value plus the 4 of the float itself, so the copy stays
        // inside the payload.
        if (size >= 28)
            std::memcpy(&value, static_cast<const std::uint8_t*>(payload) + 24, sizeof(value));
        m_writes.emplace_back(channelId, ticks, value);
        return size > 0 && !m_failing.count(index);
    }

    std::vector<std::tuple<std::uint16_t, std::int64_t, float>> m_writes;
    std::set<std::size_t> m_failing;
};

// The user data are the merged state's first value as latitude; what was handed in is kept.
class CScriptedVorna : public CVornaInterface
{
  public:
    // The geoid height is kept even when the call is set to refuse, so the list counts requests
    // and not successes.
    VORNA_Status VORNA_GetUserNavData(const double*, const double*, double geoidHeight, const double* states,
                                      double* out) override
    {
        m_geoidHeights.push_back(geoidHeight);
        out[0] = states[0];
        return m_navigationStatus;
    }
    // Keeping the first covariance element is enough to tell which step was handed in, since
    // F_step stores the step's end time there.
    VORNA_Status VORNA_GetUserStdDevData(const double*, const double* covariance, const double*,
                                         double*) override
    {
        m_covariances.push_back(covariance[0]);
        return m_stdDevStatus;
    }

    VORNA_Status m_navigationStatus = VORNA_STATUS_OK;
    VORNA_Status m_stdDevStatus = VORNA_STATUS_OK;
    std::vector<double> m_geoidHeights;
    std::vector<double> m_covariances;
};

class OutputSmoothing : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(Engine_Test::F_startFilterLibrary());
        m_parameters.P_setUserSpeed(true);
        m_parameters.P_setHeave(true);
        // A packet every 0.02 s.
        m_parameters.F_addOutputRate(Business_Processing::CUserProcessingPeriod(
                                         Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(-100)),
                                         Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(100))),
                                     Business_Processing_Ins::COutputRate::TInput(0.02));
    }
    void TearDown() override { VORNA_Terminate(); }

    // The checks are EXPECT because ASSERT needs a function returning void. A caller thus gets the
    // output even if configuring it failed. Channel names come from the label held by
    // m_parameters, so a test changes the label before asking for another output.
    std::unique_ptr<CJynOutputSmoothing> F_output(std::int32_t heaveSlot, std::uint16_t& nextId)
    {
        auto output = std::make_unique<CJynOutputSmoothing>(nullptr, m_notifier, m_vorna);
        EXPECT_TRUE(output->F_configure(m_parameters, heaveSlot));
        EXPECT_TRUE(output->F_createChannels(m_file, nextId, m_creator));
        return output;
    }
    // The step (t1, t2] with the merged latitude value.
    bool F_step(CJynOutputSmoothing& output, double t1, double t2, double latitude)
    {
        // Everything not set below stays zero. The latitude, the covariance and the geoid height
        // each carry a value of their own, so a check can trace a filter request back to its step:
        // the step ending at 0.02 gives covariance 0.02 and geoid height 40.02.
        std::array<double, 15> states{};
        states[0] = latitude;
        std::array<double, 28> covariance{};
        covariance[0] = t2;
        return output.F_outputSmoothedData(F_at(t1), F_at(t2), states.data(), covariance.data(), {},
                                           40.0 + t2);
    }
    // Packets keep the order in which they were written and are not sorted, so comparing the dates
    // also checks the time order.
    std::vector<std::pair<std::int64_t, float>> F_written(std::uint16_t channel) const
    {
        std::vector<std::pair<std::int64_t, float>> written;
        for (const auto& [id, ticks, value] : m_file.m_writes)
            if (id == channel)
                written.emplace_back(ticks, value);
        return written;
    }

    Engine_Test::CRecordingNotifier m_notifier;
    Business_Processing_Ins::COutputParameters m_parameters{"OUT1"};
    // The outputs work on this very object and not on a copy: a status changed after an output is
    // created affects its next step.
    CScriptedVorna m_vorna;
    CRecordingFile m_file;
    COutputRdChannelCreator m_creator{true};
};

TEST_F(OutputSmoothing, ChannelsNeedOnlyAHeaveRequestAndASlotForHeave)
{
    // The id is advanced before each use, so 0xFFFF wraps to 0 for the navigation channel. Speed
    // then takes 1 and heave 2, and nextId is left at the last id used.
    std::uint16_t nextId = 0xFFFF;
    auto output = F_output(2, nextId);
    EXPECT_EQ(nextId, 2);
    ASSERT_NE(output->F_getNavigationChannel(), nullptr);
    EXPECT_EQ(output->F_getNavigationChannel()->F_getName(), "OUT1-nav");
    EXPECT_EQ(output->F_getNavigationChannel()->F_getId(), 0);
    EXPECT_EQ(output->F_getSpeedChannel()->F_getName(), "OUT1-spd");
    ASSERT_NE(output->F_getHeaveChannel(), nullptr);
    EXPECT_EQ(output->F_getHeaveChannel()->F_getName(), "OUT1-hea");
    EXPECT_EQ(output->F_getHeaveChannel()->F_getId(), 2);
    // Without a slot, or without a request, no heave channel.
    m_parameters.P_setLabel("OUT2");
    EXPECT_EQ(F_output(CJynOutput::s_noHeaveSlot, nextId)->F_getHeaveChannel(), nullptr);
    m_parameters.P_setLabel("OUT3");
    m_parameters.P_setHeave(false);
    EXPECT_EQ(F_output(1, nextId)->F_getHeaveChannel(), nullptr);
    // Two outputs without heave take two ids each after 2: navigation 3 and speed 4, then
    // navigation 5 and speed 6.
    EXPECT_EQ(nextId, 6);
    // A channel id the file holds already: worded, false.
    std::uint16_t taken = 0xFFFF;
    // The wrapped id is 0 again, which the navigation channel of OUT1 already took in this file.
    CJynOutputSmoothing again(nullptr, m_notifier, m_vorna);
    ASSERT_TRUE(again.F_configure(m_parameters, 1));
    EXPECT_FALSE(again.F_createChannels(m_file, taken, m_creator));
    EXPECT_EQ(m_notifier.F_messages().back(), "2 failed to create the navigation channel for output OUT3.");
}

TEST_F(OutputSmoothing, BothHeavesGetTheirChannelsAndNoPlaceholderBeyondTheirBuffers)
{
    PelkorIns::Business_Processing_Ins::COutputParameters parameters("BOTH");
    parameters.P_setUserSpeed(false);
    parameters.P_setHeave(PelkorIns::Business_Processing_Ins::COutputParameters::s_heaveBoth);
    parameters.F_addOutputRate(Business_Processing::CUserProcessingPeriod(
                                   Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(-100)),
                                   Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(100))),
                               Business_Processing_Ins::COutputRate::TInput(0.02));
    CJynOutputSmoothing output(nullptr, m_notifier, m_vorna);
    ASSERT_TRUE(output.F_configure(parameters, 0));
    std::uint16_t nextId = 0xFFFF;
    ASSERT_TRUE(output.F_createChannels(m_file, nextId, m_creator));
    ASSERT_NE(output.F_getHeaveChannel(), nullptr);
    ASSERT_NE(output.F_getRealTimeHeaveChannel(), nullptr);
    EXPECT_EQ(output.F_getHeaveChannel()->F_getName(), "BOTH-hea");
    EXPECT_EQ(output.F_getRealTimeHeaveChannel()->F_getName(), "BOTH-hrt");
    EXPECT_EQ(output.F_getRealTimeHeaveChannel()->F_getDescription(), "RT Heave data for output 'BOTH'");
    // With no speed requested no id is spent on it: navigation 0, delayed heave 1, real-time heave
    // 2.
    EXPECT_EQ(nextId, 2);
    // The delayed heave is known up to 0.02 s, the real-time heave to the end: no packet is left
    // for the heave collection to leave as zero.
    output.P_setHeaveEnds(F_at(0.02), F_at(0.04));
    // The steps run from (-0.01, 0] to (0.03, 0.04]. The instants 0, 0.02 and 0.04 fall in steps
    // 0, 2 and 4; the other two steps succeed as well.
    for (int step = 0; step <= 4; ++step)
        ASSERT_TRUE(F_step(output, 0.01 * (step - 1), 0.01 * step, step));
    const auto times = [&](const Storage_Qdf::CQdfChannel* channel)
    {
        std::vector<std::int64_t> ticks;
        for (const auto& [at, value] : F_written(channel->F_getId()))
            ticks.push_back(at);
        return ticks;
    };
    // The end is inclusive: the packet at 0.02 is written and the one at 0.04 is not. Navigation
    // is not cut by either heave end.
    EXPECT_EQ(times(output.F_getHeaveChannel()), (std::vector<std::int64_t>{0, 200000}));
    EXPECT_EQ(times(output.F_getRealTimeHeaveChannel()), (std::vector<std::int64_t>{0, 200000, 400000}));
    EXPECT_EQ(times(output.F_getNavigationChannel()), (std::vector<std::int64_t>{0, 200000, 400000}));
    // The older request form knows the delayed heave alone.
    m_parameters.P_setLabel("OLD");
    // Ids start at 11 here, clear of the 0 to 2 taken above in the same file.
    std::uint16_t oldId = 10;
    auto old = F_output(1, oldId);
    EXPECT_NE(old->F_getHeaveChannel(), nullptr);
    EXPECT_EQ(old->F_getRealTimeHeaveChannel(), nullptr);
}

TEST_F(OutputSmoothing, MergedStepsWriteEachInstantInTimeOrderWithZeroHeave)
{
    std::uint16_t nextId = 0xFFFF;
    auto output = F_output(0, nextId);
    // Steps of 0.01 s; the merged latitude is the step's own number of hundredths.
    for (int step = 0; step <= 4; ++step)
        ASSERT_TRUE(F_step(*output, 0.01 * (step - 1), 0.01 * step, step));
    const auto navigation = F_written(output->F_getNavigationChannel()->F_getId());
    ASSERT_EQ(navigation.size(), 3u);
    EXPECT_EQ(navigation[0].first, 0);
    EXPECT_EQ(navigation[1].first, 200000);
    EXPECT_EQ(navigation[2].first, 400000);
    EXPECT_EQ(F_written(output->F_getSpeedChannel()->F_getId()).size(), 3u);
    const auto heave = F_written(output->F_getHeaveChannel()->F_getId());
    ASSERT_EQ(heave.size(), 3u);
    // A recorded zero also shows that the packet was long enough to carry a value, as a shorter
    // one would read -1.
    for (const auto& [ticks, value] : heave)
        EXPECT_EQ(value, 0.0F) << ticks;
    // The filter was asked for the user data of the steps that an instant reads only, each with the
    // step's own geoid height and the slot's covariance.
    ASSERT_EQ(m_vorna.m_geoidHeights.size(), 3u);
    // These are 40 plus the end times of steps 0, 2 and 4; steps 1 and 3 made no request.
    EXPECT_DOUBLE_EQ(m_vorna.m_geoidHeights[0], 40.0);
    EXPECT_DOUBLE_EQ(m_vorna.m_geoidHeights[1], 40.02);
    EXPECT_DOUBLE_EQ(m_vorna.m_geoidHeights[2], 40.04);
    EXPECT_DOUBLE_EQ(m_vorna.m_covariances.back(), 0.04);
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

TEST_F(OutputSmoothing, RefusalsAndFailedWritesFailTheStep)
{
    std::uint16_t nextId = 0xFFFF;
    auto output = F_output(0, nextId);
    ASSERT_TRUE(F_step(*output, 0.0, 0.01, 1));
    m_file.m_writes.clear();
    struct
    {
        VORNA_Status navigation;
        VORNA_Status stdDev;
        const char* message;
    } const refusals[] = {
        {VORNA_STATUS_BAD_PARAMETER, VORNA_STATUS_OK,
         "2 failed to get VORNA navigation result (bad parameter)."},
        {VORNA_STATUS_OK, VORNA_STATUS_ERROR, "2 failed to get VORNA crossvariance result (error)."},
    };
    // Each case sets both statuses, so the first refusal doesn't carry over into the second. In
    // the second case navigation succeeds and still nothing is written, so both results must be in
    // hand before the first packet goes out.
    for (const auto& refusal : refusals)
    {
        m_vorna.m_navigationStatus = refusal.navigation;
        m_vorna.m_stdDevStatus = refusal.stdDev;
        EXPECT_FALSE(F_step(*output, 0.01, 0.02, 2));
        EXPECT_TRUE(m_file.m_writes.empty());
        EXPECT_EQ(m_notifier.F_messages().back(), refusal.message);
    }
    // The step refused twice is then accepted with the same times, so a refusal doesn't block a
    // repeat.
    m_vorna.m_navigationStatus = m_vorna.m_stdDevStatus = VORNA_STATUS_OK;
    // A failed navigation write fails the step and leaves its speed and heave packets out.
    ASSERT_TRUE(F_step(*output, 0.01, 0.02, 2));
    // No instant of the 0.02 s rate lies in (0.02, 0.03]; this step leads up to the one holding
    // 0.04.
    ASSERT_TRUE(F_step(*output, 0.02, 0.03, 3));
    m_file.m_writes.clear();
    // Index 0 is the navigation packet at 0.04, because the list has just been cleared.
    m_file.m_failing = {0};
    EXPECT_FALSE(F_step(*output, 0.03, 0.04, 4));
    // The single entry is the failed navigation write itself.
    ASSERT_EQ(m_file.m_writes.size(), 1u);
    EXPECT_EQ(m_notifier.F_messages().back(), "2 failed to write packet to output channel OUT1-nav.");
}

} // namespace
