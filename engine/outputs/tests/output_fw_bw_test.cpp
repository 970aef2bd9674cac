// The forward and backward outputs: their channels, the filter outputs read once per step, the
// packets of each instant in the pass's order, and a step that answers false when any write failed.
#include "engine/outputs/jyn_output_fw_bw.h"
#include "engine/tests/engine_test_support.h"
#include "parameters/output_parameters.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr double c_degreesPerRadian = 57.29577951308232;

CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(std::llround(seconds * 1e7)));
}

// Every packet written, as (channel id, date ticks); the writes listed in m_failing fail. The
// latitudes of the navigation packets (the first value after the labels) are kept too.
class CRecordingFile : public Storage_Qdf::CQdfFile
{
  public:
    bool F_writePacket(std::uint16_t channelId, const void* payload, std::uint32_t size) override
    {
        const auto index = m_writes.size();
        std::int64_t ticks = 0;
        std::memcpy(&ticks, payload, sizeof(ticks));
        m_writes.push_back({channelId, ticks});
        double latitude = 0.0;
        if (size >= 32)
            std::memcpy(&latitude, static_cast<const std::uint8_t*>(payload) + 24, sizeof(latitude));
        m_latitudes.push_back(latitude);
        return size > 0 && !m_failing.count(index);
    }

    std::vector<std::pair<std::uint16_t, std::int64_t>> m_writes;
    std::vector<double> m_latitudes;
    std::set<std::size_t> m_failing;
};

// The filter's outputs: the state's latitude (rad) is the one set for the step, the user latitude that
// of the states handed in; the calls are counted.
class CScriptedVorna : public CVornaInterface
{
  public:
    VORNA_Status VORNA_GetRawNavStates(double* states) override
    {
        ++m_rawReads;
        states[0] = m_latitude;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetRawCovStates(double*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetPrepareUserData(double*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetUserNavDataFast(const double*, const double*, const double* states, const double*,
                                          double* out) override
    {
        ++m_navigationReads;
        out[0] = states[0];
        return m_navigationStatus;
    }
    VORNA_Status VORNA_GetUserStdDevDataFast(const double*, const double*, const double*, const double*,
                                             double*) override
    {
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetRealTimeHeave(int32_t, double*) override
    {
        ++m_heaveReads;
        return VORNA_STATUS_OK;
    }

    double m_latitude = 0.0;
    VORNA_Status m_navigationStatus = VORNA_STATUS_OK;
    int m_rawReads = 0;
    int m_navigationReads = 0;
    int m_heaveReads = 0;
};

class OutputFwBw : public ::testing::Test
{
  protected:
    void SetUp() override
    {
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

    std::unique_ptr<CJynOutputFwBw> F_output(std::int32_t heaveSlot, std::uint16_t& nextId,
                                             std::int32_t pass = 0)
    {
        auto output = std::make_unique<CJynOutputFwBw>(nullptr, m_notifier, m_vorna);
        EXPECT_TRUE(output->F_configure(m_parameters, heaveSlot));
        EXPECT_TRUE(output->F_createChannels(m_file, nextId, pass, 0, m_creator));
        return output;
    }

    Engine_Test::CRecordingNotifier m_notifier;
    Business_Processing_Ins::COutputParameters m_parameters{"OUT1"};
    CScriptedVorna m_vorna;
    CRecordingFile m_file;
    COutputRdChannelCreator m_creator{true};
    CJynOutputFwBw::TCalibrationMap m_noCalibration;
    const CProcessingTime m_noGnss{CProcessingTime::E_undefined};
};

TEST_F(OutputFwBw, ChannelsByPassAndHeaveSlot)
{
    std::uint16_t nextId = 10;
    auto forward = F_output(1, nextId);
    EXPECT_EQ(nextId, 13);
    ASSERT_NE(forward->F_getNavigationChannel(true), nullptr);
    EXPECT_EQ(forward->F_getNavigationChannel(true)->F_getName(), "OUT1-nav");
    EXPECT_EQ(forward->F_getNavigationChannel(true)->F_getId(), 11);
    EXPECT_EQ(forward->F_getSpeedChannel(true)->F_getName(), "OUT1-spd");
    ASSERT_NE(forward->F_getHeaveChannel(), nullptr);
    EXPECT_EQ(forward->F_getHeaveChannel()->F_getName(), "OUT1-hea");
    // No heave computation for this output, and none in the backward file.
    m_parameters.P_setLabel("OUT2");
    auto noHeave = F_output(CJynOutput::s_noHeaveSlot, nextId);
    EXPECT_EQ(noHeave->F_getHeaveChannel(), nullptr);
    m_parameters.P_setLabel("OUT3");
    auto backward = F_output(1, nextId, 1);
    EXPECT_EQ(backward->F_getHeaveChannel(), nullptr);
    EXPECT_NE(backward->F_getNavigationChannel(false), nullptr);
    EXPECT_EQ(nextId, 17);
    // A channel id the file holds already: worded, false.
    std::uint16_t taken = 10;
    CJynOutputFwBw again(nullptr, m_notifier, m_vorna);
    ASSERT_TRUE(again.F_configure(m_parameters, 1));
    EXPECT_FALSE(again.F_createChannels(m_file, taken, 0, 0, m_creator));
    EXPECT_EQ(m_notifier.F_messages().back(), "2 failed to create the navigation channel for output OUT3.");
    // A creator without user speed: no "-spd" channel, its id still taken.
    COutputSubseaChannelCreator subsea(true);
    CJynOutputFwBw noSpeed(nullptr, m_notifier, m_vorna);
    ASSERT_TRUE(noSpeed.F_configure(m_parameters, CJynOutput::s_noHeaveSlot));
    m_parameters.P_setLabel("OUT4");
    std::uint16_t subseaId = 50;
    ASSERT_TRUE(noSpeed.F_createChannels(m_file, subseaId, 0, 0, subsea));
    EXPECT_EQ(noSpeed.F_getSpeedChannel(true), nullptr);
    EXPECT_EQ(subseaId, 52);
    // Without heave computation no heave value is read.
    _S_filterStateCache cache;
    ASSERT_TRUE(
        noHeave->F_outputForwardData(F_at(0.0), F_at(0.01), cache, {}, &m_noCalibration, nullptr, m_noGnss));
    EXPECT_EQ(m_vorna.m_heaveReads, 0);
}

TEST_F(OutputFwBw, HeaveChannelsFollowTheRequestInTheForwardFileOfARunWithoutSmoothing)
{
    using TEngineOutput = PelkorIns::Business_Processing_Ins::COutputParameters;
    struct _S_case
    {
        const char* name;
        std::int32_t request, pass, mode, slot;
        bool heave, realTime;
    };
    const _S_case cases[] = {
        {"both, forward file", TEngineOutput::s_heaveBoth, 0, 0, 0, true, true},
        {"delayed only", TEngineOutput::s_heaveOn, 0, 0, 1, true, false},
        {"none", TEngineOutput::s_heaveOff, 0, 0, 2, false, false},
        {"both, backward file", TEngineOutput::s_heaveBoth, 1, 0, 0, false, false},
        {"both, run with smoothing", TEngineOutput::s_heaveBoth, 0, CJynOutputFwBw::s_smoothingMode, 0, false,
         false},
        {"both, no heave slot", TEngineOutput::s_heaveBoth, 0, 0, CJynOutput::s_noHeaveSlot, false, false},
    };
    std::uint16_t nextId = 100;
    int label = 0;
    for (const _S_case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TEngineOutput parameters("H" + std::to_string(++label));
        parameters.P_setUserSpeed(false);
        parameters.P_setHeave(test.request);
        parameters.F_addOutputRate(Business_Processing::CUserProcessingPeriod(
                                       Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(-100)),
                                       Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(100))),
                                   Business_Processing_Ins::COutputRate::TInput(0.01));
        CJynOutputFwBw output(nullptr, m_notifier, m_vorna);
        ASSERT_TRUE(output.F_configure(parameters, test.slot));
        const std::uint16_t first = nextId;
        ASSERT_TRUE(output.F_createChannels(m_file, nextId, test.pass, test.mode, m_creator));
        EXPECT_EQ(nextId - first, 1 + (test.heave ? 1 : 0) + (test.realTime ? 1 : 0));
        EXPECT_EQ(output.F_getHeaveChannel() != nullptr, test.heave);
        ASSERT_EQ(output.F_getRealTimeHeaveChannel() != nullptr, test.realTime);
        if (!test.realTime)
            continue;
        EXPECT_EQ(output.F_getRealTimeHeaveChannel()->F_getName(), parameters.F_getLabel() + "-hrt");
        EXPECT_EQ(output.F_getRealTimeHeaveChannel()->F_getDescription(),
                  "RT Heave data for output '" + parameters.F_getLabel() + "'");
        EXPECT_EQ(output.F_getRealTimeHeaveChannel()->F_getId(), output.F_getHeaveChannel()->F_getId() + 1);
        // A forward step reads the real-time heave for both channels and writes a packet on each.
        m_vorna.m_heaveReads = 0;
        m_file.m_writes.clear();
        _S_filterStateCache cache;
        ASSERT_TRUE(output.F_outputForwardData(F_at(0.0), F_at(0.01), cache, {}, nullptr, nullptr, m_noGnss));
        EXPECT_EQ(m_vorna.m_heaveReads, 2);
        std::set<std::uint16_t> written;
        for (const auto& [channel, ticks] : m_file.m_writes)
            written.insert(channel);
        EXPECT_EQ(written.count(output.F_getHeaveChannel()->F_getId()), 1u);
        EXPECT_EQ(written.count(output.F_getRealTimeHeaveChannel()->F_getId()), 1u);
    }
}

TEST_F(OutputFwBw, StepsWriteEachInstantInThePassOrderAndReadTheFilterOncePerStep)
{
    std::uint16_t nextId = 0;
    auto first = F_output(1, nextId);
    m_parameters.P_setLabel("OUT2");
    auto second = F_output(CJynOutput::s_noHeaveSlot, nextId);
    const std::uint16_t navigation = first->F_getNavigationChannel(true)->F_getId();
    // Forward steps of one IMU period (0.01 s), a packet every 0.02 s.
    for (int step = 0; step <= 6; ++step)
    {
        _S_filterStateCache cache;
        m_vorna.m_latitude = 0.001 * step;
        ASSERT_TRUE(first->F_outputForwardData(F_at(0.01 * (step - 1)), F_at(0.01 * step), cache, {},
                                               &m_noCalibration, nullptr, m_noGnss));
        ASSERT_TRUE(second->F_outputForwardData(F_at(0.01 * (step - 1)), F_at(0.01 * step), cache, {},
                                                &m_noCalibration, nullptr, m_noGnss));
    }
    EXPECT_EQ(m_vorna.m_rawReads, 7);
    // The user data of the steps that an instant reads only, once per output.
    EXPECT_EQ(m_vorna.m_navigationReads, 8);
    std::vector<std::int64_t> dates;
    std::vector<double> latitudes;
    const auto written = [&](std::uint16_t id)
    {
        dates.clear();
        latitudes.clear();
        for (std::size_t i = 0; i < m_file.m_writes.size(); ++i)
            if (m_file.m_writes[i].first == id)
            {
                dates.push_back(m_file.m_writes[i].second);
                latitudes.push_back(m_file.m_latitudes[i] / c_degreesPerRadian);
            }
    };
    written(navigation);
    EXPECT_EQ(dates, (std::vector<std::int64_t>{0, 200000, 400000, 600000}));
    ASSERT_EQ(latitudes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(latitudes[i], 0.002 * static_cast<double>(i), 1e-12);

    // Backward with a packet every 0.004 s (the later rate wins): the latest instant of a step first.
    m_file.m_latitudes.clear();
    std::uint16_t backwardId = 100;
    m_parameters.P_setLabel("OUT1");
    m_parameters.F_addOutputRate(Business_Processing::CUserProcessingPeriod(
                                     Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(-100)),
                                     Business_Processing::CUserProcessingPeriod::TTimeInput(F_at(100))),
                                 Business_Processing_Ins::COutputRate::TInput(0.004));
    auto backward = F_output(1, backwardId, 1);
    const std::uint16_t backwardNavigation = backward->F_getNavigationChannel(false)->F_getId();
    m_file.m_writes.clear();
    for (int step = 3; step >= 2; --step)
    {
        _S_filterStateCache cache;
        m_vorna.m_latitude = 0.001 * step;
        ASSERT_TRUE(backward->F_outputBackwardData(F_at(0.01 * (step - 1)), F_at(0.01 * step), cache, {},
                                                   &m_noCalibration, nullptr, m_noGnss));
    }
    written(backwardNavigation);
    // The first step has no earlier record: only its own time; then 0.016 before 0.012.
    EXPECT_EQ(dates, (std::vector<std::int64_t>{200000, 160000, 120000}));
    // The record of the first step, which had no instant of its own, holds that step's values.
    ASSERT_EQ(latitudes.size(), 3u);
    EXPECT_NEAR(latitudes[0], 0.003, 1e-12);
    EXPECT_NEAR(latitudes[1], 0.0026, 1e-9);
    EXPECT_NEAR(latitudes[2], 0.0022, 1e-9);
}

TEST_F(OutputFwBw, AFailedWriteFailsTheStepThoughALaterOneSucceeds)
{
    std::uint16_t nextId = 0;
    auto output = F_output(CJynOutput::s_noHeaveSlot, nextId);
    _S_filterStateCache cache;
    ASSERT_TRUE(
        output->F_outputForwardData(F_at(0.0), F_at(0.03), cache, {}, &m_noCalibration, nullptr, m_noGnss));
    m_file.m_writes.clear();
    // The step (0.03, 0.06]: the first of its two navigation writes fails, the second is still made;
    // the speed packets are left out.
    m_file.m_failing = {0};
    _S_filterStateCache next;
    EXPECT_FALSE(
        output->F_outputForwardData(F_at(0.03), F_at(0.06), next, {}, &m_noCalibration, nullptr, m_noGnss));
    ASSERT_EQ(m_file.m_writes.size(), 2u);
    EXPECT_EQ(m_notifier.F_messages(),
              std::vector<std::string>{"2 failed to write packet to output channel OUT1-nav."});
    // A filter refusal of the user data that an instant reads is worded with its status and writes
    // nothing of the step.
    m_file.m_writes.clear();
    m_vorna.m_navigationStatus = VORNA_STATUS_BAD_PARAMETER;
    _S_filterStateCache third;
    EXPECT_FALSE(
        output->F_outputForwardData(F_at(0.07), F_at(0.08), third, {}, &m_noCalibration, nullptr, m_noGnss));
    EXPECT_TRUE(m_file.m_writes.empty());
    EXPECT_EQ(m_notifier.F_messages().back(),
              "2 failed to get VORNA navigation result in fast mode (bad parameter).");
}

} // namespace
