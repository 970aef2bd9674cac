#include "gui/views/1d_graphic_data_source.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/view_1d_data_query.h"

#include "business/time/processing_time_reference.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
using Application_Base_View_1D::CView1DDataQuery;
using Presentation_Graphics::C1DGraphicDataset;
using ViewTest::c_second;
using ViewTest::F_time;
using ViewTest::S_sample;

class DataQuery : public ::testing::Test
{
  protected:
    DataQuery() : m_dataFile(m_dir.F_file("mission.qdf"), {}, m_reference) {}

    // Runs a query to its end on this thread.
    std::unique_ptr<CView1DDataQuery> F_run(double start, double end, double bucketSeconds, bool& success,
                                            bool& canceled, const std::string& layer = "",
                                            bool extrema = true, const std::string& channel = "NAV")
    {
        Tools_DateTime::CDateTimeSpan bucket;
        bucket.P_setSeconds(bucketSeconds);
        auto query = std::make_unique<CView1DDataQuery>(m_cache, nullptr, m_dataFile, channel, layer,
                                                        F_time(start), F_time(end), bucket, extrema);
        success = query->F_load(canceled);
        return query;
    }

    QdfTest::CTempDir m_dir;
    Business_Processing::CProcessingTimeReference m_reference;
    Business_Processing::CQdfDataFile m_dataFile;
    Application::CQdfFileCache m_cache;
};

double F_field(const Storage_Qdf::CQdfFixedSizePacket& packet, const char* name)
{
    uint16_t index = 0;
    double value = 0.0;
    EXPECT_TRUE(packet.F_getPacketDef().F_getFieldIndex(name, index));
    EXPECT_TRUE(Presentation_Graphics::F_getFieldValue(packet, index, value));
    return value;
}

int64_t F_date(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    Tools_DateTime::CDateTime date;
    EXPECT_TRUE(packet.F_getDate(date));
    return static_cast<int64_t>(date.F_getTicks());
}

// Each bucket of the result holds exactly what the data hold in its time range: the count, the
// packet nearest its centre, and the field-wise minimum and maximum (AND/OR for enum fields).
TEST_F(DataQuery, BucketsHoldTheDataOfTheirTimeRange)
{
    std::vector<S_sample> samples;
    for (int i = 0; i < 1200; ++i)
    {
        S_sample sample;
        sample.ticks = i * c_second / 10 + (i % 7) * 13;
        sample.heading = std::sin(i * 0.37) * 180.0;
        sample.level = static_cast<int16_t>((i * 7919) % 2001 - 1000);
        sample.status = 1 << (i % 5);
        samples.push_back(sample);
    }
    ViewTest::P_writeMission(m_dataFile.F_getPath(), samples);

    bool success = false, canceled = false;
    const double start = 10.0, end = 90.0, width = 1.0;
    auto query = F_run(start, end, width, success, canceled);
    ASSERT_TRUE(success);
    ASSERT_FALSE(canceled);
    EXPECT_FALSE(query->F_isPartial());
    const std::unique_ptr<C1DGraphicDataset>& dataset = query->F_getDataset();
    ASSERT_NE(dataset, nullptr);
    ASSERT_TRUE(dataset->F_hasExtremum());

    // The brute force over the packets read: from the last one at or before the window start to
    // the first one at or after the window end.
    const int64_t w = static_cast<int64_t>(width * c_second);
    const int64_t windowStart = static_cast<int64_t>(start * c_second) - w / 2;
    const int64_t windowEnd = static_cast<int64_t>(end * c_second) + w / 2;
    std::size_t first = 0;
    while (first + 1 < samples.size() && samples[first + 1].ticks <= windowStart)
        ++first;
    std::size_t last = first;
    while (last + 1 < samples.size() && samples[last].ticks < windowEnd)
        ++last;
    struct S_bucket
    {
        uint64_t count = 0;
        double minHeading = 1e300, maxHeading = -1e300;
        int minLevel = 1 << 20, maxLevel = -(1 << 20);
        int32_t andStatus = -1, orStatus = 0;
        std::size_t nearest = 0;
    };
    std::map<int64_t, S_bucket> expected;
    for (std::size_t i = first; i <= last; ++i)
    {
        const int64_t k = CView1DDataQuery::F_bucketIndex(samples[i].ticks, windowStart, w);
        S_bucket& bucket = expected[k];
        const int64_t centre = static_cast<int64_t>(start * c_second) + k * w;
        if (bucket.count == 0 ||
            std::llabs(samples[i].ticks - centre) < std::llabs(samples[bucket.nearest].ticks - centre))
            bucket.nearest = i;
        ++bucket.count;
        bucket.minHeading = std::min(bucket.minHeading, samples[i].heading);
        bucket.maxHeading = std::max(bucket.maxHeading, samples[i].heading);
        bucket.minLevel = std::min<int>(bucket.minLevel, samples[i].level);
        bucket.maxLevel = std::max<int>(bucket.maxLevel, samples[i].level);
        bucket.andStatus &= samples[i].status;
        bucket.orStatus |= samples[i].status;
    }
    ASSERT_EQ(dataset->F_getValuePackets().size(), expected.size());
    std::size_t index = 0;
    for (const auto& [k, bucket] : expected)
    {
        SCOPED_TRACE(k);
        const auto& value = *dataset->F_getValuePackets()[index];
        const auto& low = *dataset->F_getMinimumPackets()[index];
        const auto& high = *dataset->F_getMaximumPackets()[index];
        EXPECT_EQ(dataset->F_getCounts()[index], bucket.count);
        EXPECT_EQ(F_date(value), samples[bucket.nearest].ticks);
        EXPECT_EQ(F_field(low, "heading"), bucket.minHeading);
        EXPECT_EQ(F_field(high, "heading"), bucket.maxHeading);
        EXPECT_EQ(F_field(low, "level"), bucket.minLevel);
        EXPECT_EQ(F_field(high, "level"), bucket.maxLevel);
        EXPECT_EQ(F_field(low, "status"), bucket.andStatus);
        EXPECT_EQ(F_field(high, "status"), bucket.orStatus);
        // The extreme packets carry the bucket's centre as their date.
        EXPECT_EQ(F_date(low), static_cast<int64_t>(start * c_second) + k * w);
        ++index;
    }
    // The search left its steps in the cache's time index for the next query of the channel.
    uint32_t known = 0;
    EXPECT_TRUE(m_cache.F_getTimeIndexCount(m_dataFile.F_getPath(), "NAV", known));
    EXPECT_GT(known, 0u);
}

// A bucket stands for the values given in it: its extremes are those of its finite values and each
// real field of its packet is the value of the packet nearest the centre that gives one; a bucket
// that gives none is not given (NaN) throughout.
TEST_F(DataQuery, BucketsLeaveOutTheValuesNotGiven)
{
    const double nan = std::nan("");
    // Ten packets a bucket (bucket k spans [k, k + 1) s, centre k + 0.5 s); which are not given.
    struct SCase
    {
        const char* name;
        std::vector<int> notGiven;
    };
    const SCase cases[] = {
        {"all given", {}},
        {"all not given", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"first not given", {0, 1, 2}},
        {"middle not given", {4, 5, 6}},
        {"last not given", {7, 8, 9}},
        {"one given", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"nearest not given", {5}},
    };
    std::vector<S_sample> samples;
    for (std::size_t k = 0; k < std::size(cases); ++k)
    {
        for (int j = 0; j < 10; ++j)
        {
            // One tick past each tenth: packet 5 lies nearest the centre, then 4, then 6.
            S_sample sample;
            sample.ticks = static_cast<int64_t>(k) * c_second + j * c_second / 10 + 1;
            const bool given =
                std::find(cases[k].notGiven.begin(), cases[k].notGiven.end(), j) == cases[k].notGiven.end();
            sample.heading = given ? 100.0 * static_cast<double>(k) + j : nan;
            sample.sd[0] = given ? static_cast<float>(10 * k + j) : std::nanf("");
            sample.level = static_cast<int16_t>(10 * k + j);
            samples.push_back(sample);
        }
    }
    ViewTest::P_writeMission(m_dataFile.F_getPath(), samples);
    bool success = false, canceled = false;
    auto query = F_run(0.5, static_cast<double>(std::size(cases)) - 0.5, 1.0, success, canceled);
    ASSERT_TRUE(success && query->F_getDataset());
    const C1DGraphicDataset& dataset = *query->F_getDataset();
    ASSERT_GE(dataset.F_getValuePackets().size(), std::size(cases));
    const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    for (std::size_t k = 0; k < std::size(cases); ++k)
    {
        SCOPED_TRACE(cases[k].name);
        std::vector<int> given;
        for (int j = 0; j < 10; ++j)
            if (std::find(cases[k].notGiven.begin(), cases[k].notGiven.end(), j) == cases[k].notGiven.end())
                given.push_back(j);
        // The given packet nearest the centre: 5, 4, 6, 3, 7, ... (ties to the earlier).
        int nearest = -1;
        for (const int j : {5, 4, 6, 3, 7, 2, 8, 1, 9, 0})
            if (nearest < 0 && std::find(given.begin(), given.end(), j) != given.end())
                nearest = j;
        const double base = 100.0 * static_cast<double>(k);
        const double expectedNearest = nearest < 0 ? nan : base + nearest;
        const double expectedLow = given.empty() ? nan : base + given.front();
        const double expectedHigh = given.empty() ? nan : base + given.back();
        const auto& value = *dataset.F_getValuePackets()[k];
        const auto& low = *dataset.F_getMinimumPackets()[k];
        const auto& high = *dataset.F_getMaximumPackets()[k];
        EXPECT_EQ(dataset.F_getCounts()[k], 10u);
        EXPECT_PRED2(same, F_field(value, "heading"), expectedNearest);
        EXPECT_PRED2(same, F_field(low, "heading"), expectedLow);
        EXPECT_PRED2(same, F_field(high, "heading"), expectedHigh);
        // A float field the same way.
        EXPECT_PRED2(same, F_field(value, "sdNorth"), nearest < 0 ? nan : 10.0 * k + nearest);
        EXPECT_PRED2(same, F_field(low, "sdNorth"), given.empty() ? nan : 10.0 * k + given.front());
        // The date and the other fields stay those of the packet nearest the centre.
        EXPECT_EQ(F_date(value), static_cast<int64_t>(k) * c_second + 5 * c_second / 10 + 1);
        EXPECT_EQ(F_field(value, "level"), 10.0 * k + 5);
    }
}

TEST_F(DataQuery, BucketEdgesRoundingAndTies)
{
    // Bucket 0 starts half a width before the start; one tick earlier is bucket -1.
    EXPECT_EQ(CView1DDataQuery::F_bucketIndex(100, 100, 50), 0);
    EXPECT_EQ(CView1DDataQuery::F_bucketIndex(99, 100, 50), -1);
    EXPECT_EQ(CView1DDataQuery::F_bucketIndex(149, 100, 50), 0);
    EXPECT_EQ(CView1DDataQuery::F_bucketIndex(150, 100, 50), 1);
    EXPECT_EQ(CView1DDataQuery::F_bucketIndex(50, 100, 50), -1);
    EXPECT_EQ(CView1DDataQuery::F_bucketIndex(49, 100, 50), -2);

    // Packets every 0.1 s; two lie at equal distance around the centre of the bucket at 30 s.
    std::vector<S_sample> samples;
    for (int i = 0; i <= 1000; ++i)
        if (i != 300)
            samples.push_back({i * c_second / 10, static_cast<double>(i)});
    ViewTest::P_writeMission(m_dataFile.F_getPath(), samples);
    bool success = false, canceled = false;
    // 10.4 widths round to 10; the packet ending the read opens bucket 11, centred 11 s after the start.
    auto shorter = F_run(20.0, 30.4, 1.0, success, canceled);
    ASSERT_TRUE(success && shorter->F_getDataset());
    EXPECT_EQ(F_date(*shorter->F_getDataset()->F_getMinimumPackets().back()), 31 * c_second);
    auto longer = F_run(20.0, 30.5, 1.0, success, canceled);
    ASSERT_TRUE(success && longer->F_getDataset());
    EXPECT_EQ(F_date(*longer->F_getDataset()->F_getMinimumPackets().back()), 32 * c_second);
    // Bucket 10 (centre 30 s) met 29.9 s before 30.1 s: the earlier one stands for it.
    const auto& values = shorter->F_getDataset()->F_getValuePackets();
    const auto tie = std::find_if(values.begin(), values.end(),
                                  [](const auto& packet) { return F_date(*packet) == 299 * c_second / 10; });
    EXPECT_NE(tie, values.end());
}

TEST_F(DataQuery, LayerValuesGiveOneDatasetEachForTheFirstThirty)
{
    std::vector<S_sample> samples;
    for (int i = 0; i < 62; ++i)
    {
        S_sample sample;
        sample.ticks = i * c_second;
        sample.mode = static_cast<uint8_t>(40 - i % 31);
        samples.push_back(sample);
    }
    ViewTest::P_writeMission(m_dataFile.F_getPath(), samples);
    bool success = false, canceled = false;
    auto query = F_run(0.0, 61.0, 1.0, success, canceled, "mode");
    ASSERT_TRUE(success);
    ASSERT_EQ(query->F_getLayerDatasets().size(), 30u);
    for (std::size_t i = 0; i < 30; ++i)
    {
        EXPECT_EQ(query->F_getLayerDatasets()[i]->F_getGroupingField(), "mode");
        EXPECT_EQ(query->F_getLayerDatasets()[i]->F_getGroupingValue(), static_cast<int32_t>(11 + i));
        EXPECT_EQ(query->F_getLayerDatasets()[i]->F_getValuePackets().size(), 2u);
    }
    ASSERT_NE(query->F_getDataset(), nullptr);
    EXPECT_EQ(query->F_getDataset()->F_getValuePackets().size(), 62u);
    // A field of another nature is no layer field.
    auto plain = F_run(0.0, 61.0, 1.0, success, canceled, "heading");
    EXPECT_TRUE(plain->F_getLayerDatasets().empty());
}

TEST_F(DataQuery, ReadErrorGivesAPartialResult)
{
    std::vector<S_sample> samples;
    for (int i = 0; i < 150; ++i)
        samples.push_back({i * c_second, static_cast<double>(i)});
    ViewTest::P_writeMission(m_dataFile.F_getPath(), samples, 100);
    bool success = false, canceled = false;
    auto query = F_run(50.0, 140.0, 1.0, success, canceled);
    EXPECT_TRUE(success);
    EXPECT_TRUE(query->F_isPartial());
    ASSERT_NE(query->F_getDataset(), nullptr);
    // The buckets closed before the bad packet are kept, the open one is not.
    EXPECT_EQ(query->F_getDataset()->F_getValuePackets().size(), 50u);
    EXPECT_EQ(F_date(*query->F_getDataset()->F_getValuePackets().back()), 98 * c_second);
}

TEST_F(DataQuery, RefusalsEmptyWindowsCancellationAndNoExtrema)
{
    std::vector<S_sample> samples;
    for (int i = 0; i < 100; ++i)
        samples.push_back({(100 + i) * c_second, static_cast<double>(i)});
    ViewTest::P_writeMission(m_dataFile.F_getPath(), samples);
    bool success = true, canceled = false;

    F_run(20.0, 10.0, 1.0, success, canceled);
    EXPECT_FALSE(success) << "start after end";
    F_run(10.0, 20.0, 0.0, success, canceled);
    EXPECT_FALSE(success) << "zero bucket";
    F_run(10.0, 20.0, 1.0, success, canceled, "", true, "MISSING");
    EXPECT_FALSE(success) << "missing channel";

    auto before = F_run(10.0, 20.0, 1.0, success, canceled);
    EXPECT_TRUE(success);
    EXPECT_EQ(before->F_getDataset(), nullptr);
    auto after = F_run(300.0, 400.0, 1.0, success, canceled);
    EXPECT_TRUE(success);
    EXPECT_EQ(after->F_getDataset(), nullptr);
    auto empty = F_run(100.0, 150.0, 1.0, success, canceled, "", true, "EMPTY");
    EXPECT_TRUE(success);
    EXPECT_EQ(empty->F_getDataset(), nullptr);

    // From the first packet when it lies inside the window, with no extrema when not asked.
    auto plain = F_run(50.0, 250.0, 1.0, success, canceled, "", false);
    ASSERT_TRUE(success && plain->F_getDataset());
    EXPECT_EQ(F_date(*plain->F_getDataset()->F_getValuePackets().front()), 100 * c_second);
    EXPECT_TRUE(plain->F_getDataset()->F_getMinimumPackets().empty());
    EXPECT_FALSE(plain->F_getDataset()->F_hasExtremum());

    for (double start : {50.0, 150.0})
    {
        Tools_DateTime::CDateTimeSpan bucket(c_second);
        CView1DDataQuery query(m_cache, nullptr, m_dataFile, "NAV", "", F_time(start), F_time(190.0), bucket,
                               true);
        query.P_requestCancel();
        EXPECT_TRUE(query.F_load(canceled));
        EXPECT_TRUE(canceled);
        EXPECT_EQ(query.F_getDataset(), nullptr);
    }
}

} // namespace

namespace
{
// The offsets of the data file belong to the GUI thread: the query takes them when it is made, so
// a change while it loads (a time-synchronisation drag) neither races nor shifts its window.
TEST_F(DataQuery, FileTimesAreTakenAtConstruction)
{
    std::vector<S_sample> samples;
    for (int i = 0; i < 100; ++i)
        samples.push_back({i * c_second, static_cast<double>(i)});
    ViewTest::P_writeMission(m_dataFile.F_getPath(), samples);
    m_dataFile.P_setTimeOffset(Tools_DateTime::CDateTimeSpan(-50 * c_second));
    CView1DDataQuery query(m_cache, nullptr, m_dataFile, "NAV", "", F_time(10), F_time(20),
                           Tools_DateTime::CDateTimeSpan(c_second), true);
    m_dataFile.P_setTimeOffset(Tools_DateTime::CDateTimeSpan(500 * c_second));
    bool canceled = false;
    ASSERT_TRUE(query.F_load(canceled));
    ASSERT_NE(query.F_getDataset(), nullptr);
    // Processing time 10 s is file time 60 s with the offset the query was made with.
    EXPECT_EQ(F_date(*query.F_getDataset()->F_getValuePackets()[1]), 60 * c_second);
}
} // namespace
