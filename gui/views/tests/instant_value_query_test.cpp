#include "business/project/qdf_data_file.h"
#include "gui/views/instant_value_query.h"
#include "gui/views/tests/view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Application_Base_View_InstantValues::CViewInstantValuesDataQuery;
using ViewTest::c_second;

// Packets every 0.1 s from 100 s; the heading names the packet (its index).
class InstantValueQuery : public ::testing::Test
{
  protected:
    void P_write(int count)
    {
        std::vector<ViewTest::S_sample> samples;
        for (int i = 0; i < count; ++i)
        {
            ViewTest::S_sample sample;
            sample.ticks = 100 * c_second + static_cast<int64_t>(i) * c_second / 10;
            sample.heading = i;
            samples.push_back(sample);
        }
        m_path = m_dir.F_file("mission.qdf");
        ViewTest::P_writeMission(m_path, samples);
        m_file = std::make_unique<Business_Processing::CQdfDataFile>(m_path, Tools_DateTime::CDateTimeSpan(),
                                                                     m_reference);
    }
    // The heading of the packet found (NaN for none), and the load's answer.
    double F_find(int64_t ticks, bool& loaded, bool& canceled, const std::string& channel = "NAV",
                  bool cancel = false)
    {
        Business_Processing::CProcessingTime time{Tools_DateTime::CDateTimeSpan(ticks)};
        m_query = std::make_unique<CViewInstantValuesDataQuery>(m_cache, nullptr, *m_file, channel, time);
        if (cancel)
            m_query->P_requestCancel();
        loaded = m_query->F_load(canceled);
        double heading = std::numeric_limits<double>::quiet_NaN();
        if (const auto* result = m_query->F_getResult())
        {
            EXPECT_TRUE(result->F_getPacket().F_getFieldDouble(1, heading));
        }
        return heading;
    }

    QdfTest::CTempDir m_dir;
    std::string m_path;
    Business_Processing::CProcessingTimeReference m_reference;
    std::unique_ptr<Business_Processing::CQdfDataFile> m_file;
    Application::CQdfFileCache m_cache;
    std::unique_ptr<CViewInstantValuesDataQuery> m_query;
};

TEST_F(InstantValueQuery, FindsTheNearestPacketWithTiesToTheEarlierOne)
{
    P_write(1001);
    const int64_t start = 100 * c_second;
    const int64_t step = c_second / 10;
    struct
    {
        int64_t ticks;
        double heading; // NaN: no packet
    } const cases[] = {
        {start, 0},                           // the first packet's date
        {start + 1000 * step, 1000},          // the last packet's date
        {start + 500 * step, 500},            // an exact date inside
        {start + 314 * step + step / 2, 314}, // halfway: the earlier packet
        {start + 314 * step + step / 2 + 1, 315},
        {start + 314 * step + 1, 314},
        {start + 999 * step + step - 1, 1000},
        {start + 1000 * step + 1, std::nan("")}, // one tick after the last packet
        {start - 1, std::nan("")},
    };
    for (const auto& entry : cases)
    {
        bool loaded = false;
        bool canceled = true;
        const double heading = F_find(entry.ticks, loaded, canceled);
        EXPECT_TRUE(loaded) << entry.ticks;
        EXPECT_FALSE(canceled);
        if (std::isnan(entry.heading))
            EXPECT_TRUE(std::isnan(heading)) << entry.ticks;
        else
            EXPECT_EQ(heading, entry.heading) << entry.ticks;
    }
}

TEST_F(InstantValueQuery, EndsAreFoundWithoutBisectionAndTheSearchReadsLogarithmically)
{
    P_write(100000);
    bool loaded = false;
    bool canceled = false;
    EXPECT_EQ(F_find(100 * c_second, loaded, canceled), 0);
    // Two reads for the ends and one for the answer.
    EXPECT_EQ(m_query->F_getReadCount(), 3u);
    EXPECT_EQ(F_find(100 * c_second + 77777 * c_second / 10 + 3, loaded, canceled), 77777);
    EXPECT_LE(m_query->F_getReadCount(), 3u + 18u);
    // The time index the first search left narrows the next one.
    EXPECT_EQ(F_find(100 * c_second + 77778 * c_second / 10, loaded, canceled), 77778);
    EXPECT_LT(m_query->F_getReadCount(), 3u + 18u);
}

TEST_F(InstantValueQuery, OnePacketChannel)
{
    P_write(1);
    bool loaded = false;
    bool canceled = false;
    EXPECT_EQ(F_find(100 * c_second, loaded, canceled), 0);
    EXPECT_TRUE(std::isnan(F_find(100 * c_second + 1, loaded, canceled)));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(std::isnan(F_find(100 * c_second - 1, loaded, canceled)));
    EXPECT_TRUE(loaded);
}

TEST_F(InstantValueQuery, FailuresAndCancellation)
{
    P_write(100);
    bool loaded = true;
    bool canceled = false;
    // A channel that does not exist, and one without packets.
    EXPECT_TRUE(std::isnan(F_find(100 * c_second, loaded, canceled, "GPS")));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(std::isnan(F_find(100 * c_second, loaded, canceled, "EMPTY")));
    EXPECT_FALSE(loaded);
    // A cancel raised before the bisection ends the load as cancelled, without a packet.
    EXPECT_TRUE(std::isnan(F_find(100 * c_second + 333333, loaded, canceled, "NAV", true)));
    EXPECT_TRUE(canceled);
    EXPECT_FALSE(m_query->F_isSuccess());
    // A file that is gone.
    m_file->P_setPath(m_dir.F_file("gone.qdf"));
    EXPECT_TRUE(std::isnan(F_find(100 * c_second, loaded, canceled)));
    EXPECT_FALSE(loaded);
}

TEST_F(InstantValueQuery, TheTimeIsTakenInTheFileOwnTime)
{
    P_write(100);
    Tools_DateTime::CDateTimeSpan offset;
    offset.P_setSeconds(5.0);
    m_file->P_setTimeOffset(offset);
    bool loaded = false;
    bool canceled = false;
    // Processing time 105 s is file time 100 s.
    EXPECT_EQ(F_find(105 * c_second, loaded, canceled), 0);
    m_file->P_setChannelTimeOffset(offset, "NAV");
    EXPECT_EQ(F_find(110 * c_second + c_second / 10, loaded, canceled), 1);
}

} // namespace
