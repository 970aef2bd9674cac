// The cycles of INS configuration telegrams: which configurations a segment records, in which
// order and with which date, and the telegrams refused.
#include "telegram_fixtures.h"

#include "decoder/ins_configuration_cycle.h"
#include "decoder/pelkor_records.h"

#include <gtest/gtest.h>

using namespace PelkorTest;
using Application_PelkorDecode::_S_insConfiguration;
using Application_PelkorDecode::CInsConfigurationCycle;

namespace
{

// The telegrams of one cycle with parameters 0 to last, each value filled with fill.
std::vector<T_bytes> F_cycle(std::uint8_t last, std::uint8_t fill = 1, int skipped = -1)
{
    std::vector<T_bytes> frames;
    for (std::uint8_t id = 0; id <= last; ++id)
        if (id != skipped)
            frames.push_back(F_configuration(
                id, std::vector<std::uint8_t>(Communication_Protocol_Pelkor::F_getConfigurationValueSize(id),
                                              fill)));
    return frames;
}

class InsConfigurationCycle : public ::testing::Test
{
  protected:
    // Takes the frames, the time stamp of each being its rank from first.
    void P_take(const std::vector<T_bytes>& frames)
    {
        for (const T_bytes& frame : frames)
            EXPECT_EQ(m_cycle.F_take(frame.data(), frame.size(), m_stamp++, m_recorded),
                      CInsConfigurationCycle::E_taken::taken);
    }
    std::vector<std::int64_t> F_stamps() const
    {
        std::vector<std::int64_t> stamps;
        for (const _S_insConfiguration& record : m_recorded)
            stamps.push_back(record.m_timeStamp);
        return stamps;
    }

    CInsConfigurationCycle m_cycle;
    std::vector<_S_insConfiguration> m_recorded;
    std::int64_t m_stamp = 0;
};

} // namespace

TEST_F(InsConfigurationCycle, RunsOfEqualCyclesAreRecordedOnceInTheirOrder)
{
    P_take(F_cycle(34));        // stamps 0..34
    P_take(F_cycle(34));        // equal: dropped
    P_take(F_cycle(34, 2));     // stamps 70..104: another configuration
    P_take(F_cycle(34, 2, 12)); // lacks parameter 12: dropped at the next parameter 0
    P_take(F_cycle(34, 2));     // equal to the pending one
    EXPECT_EQ(F_stamps(), (std::vector<std::int64_t>{0}));
    m_cycle.P_finish(m_recorded);
    // The last cycle is not closed and lacks parameters 35 to 42: it may be cut, and is left out.
    EXPECT_EQ(F_stamps(), (std::vector<std::int64_t>{0, 70}));
    EXPECT_FALSE(m_cycle.F_isSeen());
}

TEST_F(InsConfigurationCycle, AnUnclosedCycleIsRecordedAtTheEndOnlyWhenItHoldsEveryParameter)
{
    P_take(F_cycle(42));
    m_cycle.P_finish(m_recorded);
    EXPECT_EQ(F_stamps(), (std::vector<std::int64_t>{0}));

    m_recorded.clear();
    P_take(F_cycle(41));
    m_cycle.P_finish(m_recorded);
    EXPECT_TRUE(m_recorded.empty());
}

TEST_F(InsConfigurationCycle, CompletenessByTheOptionalParameters)
{
    const struct
    {
        std::uint8_t last;
        int skipped;
        bool complete;
    } cases[] = {{34, -1, true}, {35, -1, false}, {39, -1, false}, {40, -1, true},
                 {41, -1, true}, {42, -1, true},  {42, 36, false}, {34, 12, false}};
    for (const auto& row : cases)
    {
        _S_insConfiguration record;
        for (std::uint8_t id = 0; id <= row.last; ++id)
            if (id != row.skipped)
                record.m_values[id].emplace(1, 0);
        EXPECT_EQ(Application_PelkorDecode::F_isConfigurationComplete(record), row.complete)
            << int(row.last) << " without " << row.skipped;
    }
}

TEST_F(InsConfigurationCycle, RecordingStartedInTheMiddleOfACycle)
{
    P_take({F_configuration(30, {13, 0, 0, 0, 0})});
    P_take(F_cycle(34));
    P_take({F_configuration(0, {1})});
    EXPECT_EQ(F_stamps(), (std::vector<std::int64_t>{}));
    m_cycle.P_finish(m_recorded);
    EXPECT_EQ(F_stamps(), (std::vector<std::int64_t>{1}));
}

TEST_F(InsConfigurationCycle, RefusedTelegramsChangeNothing)
{
    const T_bytes wrongSize = F_configuration(7, std::vector<std::uint8_t>(11, 0));
    const T_bytes unknown = F_configuration(43, {0});
    EXPECT_EQ(m_cycle.F_take(wrongSize.data(), wrongSize.size(), 0, m_recorded),
              CInsConfigurationCycle::E_taken::badSize);
    EXPECT_EQ(m_cycle.F_take(unknown.data(), unknown.size(), 0, m_recorded),
              CInsConfigurationCycle::E_taken::badParameter);
    EXPECT_EQ(m_cycle.F_take(unknown.data(), 6, 0, m_recorded), CInsConfigurationCycle::E_taken::badSize);
    EXPECT_FALSE(m_cycle.F_isSeen());
    m_cycle.P_finish(m_recorded);
    EXPECT_TRUE(m_recorded.empty());
}
