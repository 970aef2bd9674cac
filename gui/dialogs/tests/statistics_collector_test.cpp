/*
 * Writes small QDF files into a scratch folder, adds them to a project and runs the add and update
 * statistics actions on them, comparing the resulting figures with ones worked out directly in the
 * test. P_writeChannel makes the data from a function of the packet number, so a test can predict
 * each value without reading the file back. The actions go through CTestDocument, which records
 * the messages and view hints they cause. Both lists grow for as long as the document lives, so a
 * test clears the messages before an action whose messages it checks after earlier ones.
 */
#include "gui/dialogs/statistics_collector.h"
#include "gui/dialogs/tests/dialog_test_support.h"

#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/statistics.h"
#include "gui/framework/base_document.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace Application_Base_UserActions;
using Business_Processing::CProcessingTime;
using Storage_Qdf::CQdfFieldDef;
using Tools_DateTime::CDateTimeSpan;

namespace
{
// A tick is 100 ns, so the 10000000 ticks used for the gap are one second. Without a gap, packet i
// lies at i * c_tick, which is how the tests turn packet numbers into periods.
constexpr int64_t c_tick = 100000; // 10 ms between packets

// What varies from packet to packet besides the time. The group goes into both the one-byte and
// the two-byte field, so the two differ in type alone.
struct S_sample
{
    double value;
    uint8_t group;
};

// Channel "NAV": date, a real value, a one-byte group and a two-byte group, one packet every 10 ms
// from 0, then a gap of a second after gapAfter packets; the packet shortPacket is a byte short.
void P_writeChannel(const std::string& path, std::size_t count,
                    const std::function<S_sample(std::size_t)>& sample, std::size_t gapAfter = SIZE_MAX,
                    std::size_t shortPacket = SIZE_MAX)
{
    Storage_Qdf::CQdfFile file;
    // A failed ASSERT returns from this helper only; the calling test goes on and fails later,
    // where the file is used.
    ASSERT_TRUE(file.F_open(path, 1));
    Storage_Qdf::CQdfPacketDef* def = file.F_addPacketDef(7, 1);
    // The order of these calls fixes the field numbers 0 to 3 that the setters below use. The 12
    // given for the value field is what a statistics item of that field returns from F_getNature.
    ASSERT_NE(def->F_addField("date", "Date", 1, CQdfFieldDef::typeDate, 0), nullptr);
    ASSERT_NE(def->F_addField("value", "Value", 1, CQdfFieldDef::typeDouble, 12), nullptr);
    ASSERT_NE(def->F_addField("beacon", "Beacon", 1, CQdfFieldDef::typeByte, 0), nullptr);
    ASSERT_NE(def->F_addField("wide", "Wide beacon", 1, CQdfFieldDef::typeWord, 0), nullptr);
    Storage_Qdf::CQdfChannel* channel = file.F_addChannel(1, "NAV", "navigation", 7);
    ASSERT_NE(channel, nullptr);
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator("statistics test", "1", "nav.qdf");
    ASSERT_TRUE(file.F_writeHeader(header));
    Storage_Qdf::CQdfFixedSizePacket packet(*def);
    for (std::size_t i = 0; i < count; ++i)
    {
        const S_sample s = sample(i);
        // The shift applies from packet gapAfter on. With gapAfter 50, packet 49 is at 49 * c_tick
        // and packet 50 at 50 * c_tick + 10000000. The default SIZE_MAX is never reached, so there
        // is no gap.
        const int64_t ticks = static_cast<int64_t>(i) * c_tick + (i >= gapAfter ? 10000000 : 0);
        ASSERT_TRUE(packet.F_setFieldDate(0, Tools_DateTime::CDateTime(static_cast<uint64_t>(ticks))));
        ASSERT_TRUE(packet.F_setFieldDouble(1, s.value));
        ASSERT_TRUE(packet.F_setFieldByte(2, s.group));
        ASSERT_TRUE(packet.F_setFieldWord(3, s.group));
        if (i == shortPacket)
            ASSERT_TRUE(channel->F_writePacket(packet.F_getData(), packet.F_getSize() - 1));
        else
            ASSERT_TRUE(channel->F_writePacket(packet));
    }
    ASSERT_TRUE(file.F_close());
}

CProcessingTime F_at(int64_t ticks)
{
    return CProcessingTime(CDateTimeSpan(ticks));
}

class CTestDocument : public Application_Base::CBaseDocument
{
  public:
    CTestDocument()
    {
        // Keeps the hint numbers in the order they were emitted; the data pointer that comes with
        // a hint is dropped.
        connect(this, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void*) { hints.push_back(hint); });
    }
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string& text) override { messages.push_back(text); }

    // Owns the data files and statistics items, so the raw pointers the tests hold are good only
    // while the document lives.
    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
    std::vector<std::string> messages;
    std::vector<int> hints;
};

// Adds a statistics item of the period; the item, or none when the action failed.
Business_Project::CStatistics* F_add(CTestDocument& document, Business_Processing::CQdfDataFile* file,
                                     int64_t from, int64_t to, const std::string& field = "value",
                                     const std::string& grouping = "", int32_t groupingValue = 0)
{
    // The size before the action lets a failure be checked for leftovers: a failed add must not
    // leave a half-made item in the project.
    const std::size_t before = document.m_project->F_getStatistics().size();
    if (!document.F_doUserAction(new CAddStatistics("s", F_at(from), F_at(to), &document, file, "NAV", field,
                                                    grouping, groupingValue)))
    {
        EXPECT_EQ(document.m_project->F_getStatistics().size(), before) << "a failed item is removed";
        return nullptr;
    }
    // A new item is expected at the end of the list. The pointer is borrowed from the project.
    return document.m_project->F_getStatistics().back().get();
}
} // namespace

// The item keeps at most s_bufferCapacity values, yet its count, mean, deviation, extremes and
// median must cover the whole period. With 5000 packets beyond the capacity, figures taken from
// the kept values alone would differ from the direct computation.
TEST(StatisticsCollector, AChannelLargerThanTheItemsCapacityIsCountedWhole)
{
    Dialogs_Test::CScratchFolder folder("statistics_large");
    const std::string path = folder.F_path("nav.qdf");
    const std::size_t count = Business_Project::CStatistics::s_bufferCapacity + 5000;
    // A slow wave between -93 and 107. It is neither sorted nor constant, so the extremes and the
    // median do not simply sit at the ends or the middle of the period.
    const auto sample = [](std::size_t i) {
        return S_sample{std::sin(static_cast<double>(i) * 0.001) * 100.0 + 7.0, 0};
    };
    P_writeChannel(path, count, sample);
    CTestDocument document;
    Business_Processing::CQdfDataFile* file = document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);

    // The period from packet 10 to the last one, computed directly.
    std::vector<double> values;
    for (std::size_t i = 10; i < count; ++i)
        values.push_back(sample(i).value);
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    const double mean = sum / static_cast<double>(values.size());
    // The squares need the finished mean, hence a second pass. The sum is divided by n - 1 below,
    // as for the deviation of a sample.
    double squares = 0.0;
    for (const double v : values)
        squares += (v - mean) * (v - mean);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2.0;
    // The median above is the half-sum of the two middle values, which is right for an even count
    // only. The count is s_bufferCapacity + 4990, so an odd capacity would stop the test here.
    ASSERT_EQ(values.size() % 2, 0u);

    Business_Project::CStatistics* item =
        F_add(document, file, 10 * c_tick, static_cast<int64_t>(count) * c_tick);
    ASSERT_NE(item, nullptr) << (document.messages.empty() ? "" : document.messages[0]);
    EXPECT_EQ(item->F_getCount(), values.size());
    EXPECT_EQ(item->F_getStoredValueCount(), Business_Project::CStatistics::s_bufferCapacity);
    // Mean and deviation depend on the order and method of summing, so they get a tolerance. The
    // extremes are values picked from the data and the median is one half-sum, so those are
    // compared exactly.
    EXPECT_NEAR(item->F_getMean(), mean, 1e-9);
    EXPECT_NEAR(item->F_getSd(), std::sqrt(squares / static_cast<double>(values.size() - 1)), 1e-9);
    EXPECT_EQ(item->F_getMin(), sorted.front());
    EXPECT_EQ(item->F_getMax(), sorted.back());
    EXPECT_EQ(item->F_getMedian(), median);
    EXPECT_EQ(item->F_getNature(), 12);
    // The add succeeds and still shows a message, the one saying that not all values were kept. It
    // must be the only one.
    EXPECT_EQ(document.messages,
              std::vector<std::string>{CStatisticsCollector::F_keptValuesText(
                  static_cast<uint32_t>(values.size()), Business_Project::CStatistics::s_bufferCapacity)});
    EXPECT_EQ(document.hints, std::vector<int>{Application_Base::E_hintStatisticsAdded});

    // A second computation of the same period starts from the packets the first one probed.
    uint32_t probed = 0;
    ASSERT_TRUE(document.F_getQdfFileCache().F_getTimeIndexCount(path, "NAV", probed));
    EXPECT_GT(probed, 0u);
    // Halving takes about log2(n) steps, so 25 probes would do for some 33 million packets, while
    // a walk from the first packet would soon pass that bound on a longer period.
    EXPECT_LE(probed, 25u) << "the start is found by bisection";
    document.messages.clear();
    ASSERT_TRUE(document.F_doUserAction(new CUpdateStatistics(&document, item)));
    uint32_t reprobed = 0;
    ASSERT_TRUE(document.F_getQdfFileCache().F_getTimeIndexCount(path, "NAV", reprobed));
    // An unchanged count shows that the second run found its start from the packets already
    // indexed and added none.
    EXPECT_EQ(reprobed, probed);
    EXPECT_EQ(item->F_getCount(), values.size());
    EXPECT_EQ(document.hints, (std::vector<int>{Application_Base::E_hintStatisticsAdded,
                                                Application_Base::E_hintStatisticsChanged}));
}

TEST(StatisticsCollector, PeriodsGroupsAndTypes)
{
    Dialogs_Test::CScratchFolder folder("statistics_small");
    const std::string path = folder.F_path("nav.qdf");
    // Values 0, 1, 2, ... 99 with groups 1 for the odd ones; a gap of one second after packet 50.
    P_writeChannel(
        path, 100,
        [](std::size_t i) {
            return S_sample{static_cast<double>(i), static_cast<uint8_t>(i % 2)};
        },
        50);
    CTestDocument document;
    Business_Processing::CQdfDataFile* file = document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);
    // Must equal the shift in P_writeChannel: packets 50 to 99 are at i * c_tick + gap.
    const int64_t gap = 10000000;

    // Times are in ticks. When a message is given the action must fail with just that message, and
    // the figures after it are not looked at.
    struct S_case
    {
        const char* name;
        int64_t from;
        int64_t to;
        std::string field;
        std::string grouping;
        int32_t groupingValue;
        const char* message; // none: succeeds
        uint32_t count;
        double mean;
        double sd;
        double median;
    };
    // The deviation of 1 and 3 is the root of (1 + 1) / 1; a single value gives 0, where n - 1
    // would divide by zero. Dates count as seconds: 0, 0.01 and 0.02 have mean and deviation 0.01.
    // The period inside the gap starts after packet 49 and ends before packet 50, so it reads
    // properly but finds nothing. The periods before and after the channel touch its first or last
    // packet's time and still count as failures, with the other message.
    const S_case cases[] = {
        // Packets 1 and 3 of group 1 up to the end time of packet 3, which is counted.
        {"end packet counted", c_tick, 3 * c_tick, "value", "beacon", 1, nullptr, 2, 2.0, std::sqrt(2.0),
         2.0},
        {"one value", 4 * c_tick, 4 * c_tick + 1, "value", "", 0, nullptr, 1, 4.0, 0.0, 4.0},
        // A two-byte grouping field is not a grouping: all packets count.
        {"wide group ignored", c_tick, 3 * c_tick, "value", "wide", 1, nullptr, 3, 2.0, 1.0, 2.0},
        {"date in seconds", 0, 2 * c_tick, "date", "", 0, nullptr, 3, 0.01, 0.01, 0.01},
        {"inside the gap", 50 * c_tick + 1000, 50 * c_tick + gap - 1000, "value", "", 0,
         "No data during this period.", 0, 0, 0, 0},
        {"after the channel", 99 * c_tick + gap, 200 * c_tick + gap, "value", "", 0,
         "Failed to collect data.", 0, 0, 0, 0},
        {"before the channel", -5 * c_tick, 0, "value", "", 0, "Failed to collect data.", 0, 0, 0, 0},
        {"no such field", 0, c_tick, "speed", "", 0, "Failed to collect data.", 0, 0, 0, 0},
        {"empty period", c_tick, c_tick, "value", "", 0, "Failed to collect data.", 0, 0, 0, 0},
    };
    for (const S_case& c : cases)
    {
        // One document serves all cases, so the message of a failed case would otherwise show up
        // in the next one.
        document.messages.clear();
        Business_Project::CStatistics* item =
            F_add(document, file, c.from, c.to, c.field, c.grouping, c.groupingValue);
        if (c.message != nullptr)
        {
            EXPECT_EQ(item, nullptr) << c.name;
            EXPECT_EQ(document.messages, std::vector<std::string>{c.message}) << c.name;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.name << ": " << (document.messages.empty() ? "" : document.messages[0]);
        EXPECT_TRUE(document.messages.empty()) << c.name;
        EXPECT_EQ(item->F_getCount(), c.count) << c.name;
        EXPECT_NEAR(item->F_getMean(), c.mean, 1e-12) << c.name;
        EXPECT_NEAR(item->F_getSd(), c.sd, 1e-12) << c.name;
        EXPECT_NEAR(item->F_getMedian(), c.median, 1e-12) << c.name;
    }

    // A recomputation that finds nothing keeps the item with zero figures; one that cannot read
    // keeps its earlier figures.
    Business_Project::CStatistics* item = F_add(document, file, 60 * c_tick + gap, 70 * c_tick + gap);
    ASSERT_NE(item, nullptr);
    // Both ends count: packets 60 to 70 are eleven.
    EXPECT_EQ(item->F_getCount(), 11u);
    // The setters change the period only; the figures follow when the update action runs.
    item->P_setFrom(F_at(50 * c_tick + 1000));
    item->P_setTo(F_at(50 * c_tick + gap - 1000));
    document.messages.clear();
    // Finding no data makes an add fail, but an update succeeds with the same message, as the item
    // already exists.
    EXPECT_TRUE(document.F_doUserAction(new CUpdateStatistics(&document, item)));
    EXPECT_EQ(item->F_getCount(), 0u);
    EXPECT_EQ(document.messages, std::vector<std::string>{"No data during this period."});
    // Back to a period with data, so that the failing update below has figures other than zero to
    // preserve.
    item->P_setFrom(F_at(60 * c_tick + gap));
    item->P_setTo(F_at(70 * c_tick + gap));
    ASSERT_TRUE(document.F_doUserAction(new CUpdateStatistics(&document, item)));
    EXPECT_EQ(item->F_getCount(), 11u);
    // The end now equals the start. An empty period is a failure, unlike a period without packets,
    // so the count of 11 must survive.
    item->P_setTo(F_at(60 * c_tick + gap));
    document.messages.clear();
    EXPECT_FALSE(document.F_doUserAction(new CUpdateStatistics(&document, item)));
    EXPECT_EQ(item->F_getCount(), 11u);
    EXPECT_EQ(document.messages, std::vector<std::string>{"Failed to collect data."});
}

// A value not given (a NaN, as a course a receiver at rest leaves empty, or an infinity) counts in
// no figure: only beside them, in the item's count of values not given.
TEST(StatisticsCollector, ValuesNotGivenAreLeftOutOfEveryFigure)
{
    Dialogs_Test::CScratchFolder folder("statistics_not_given");
    const std::string path = folder.F_path("nav.qdf");
    // Values 0 to 39, not given at 0-4, 15-19 and 35-39; packet 25 infinite.
    P_writeChannel(path, 40,
                   [](std::size_t i)
                   {
                       const bool given = !(i < 5 || (i >= 15 && i < 20) || i >= 35);
                       // Packet 25 lies in a stretch that is otherwise given, so the infinity is
                       // tested apart from the NaN.
                       const double value =
                           i == 25 ? std::numeric_limits<double>::infinity() : static_cast<double>(i);
                       return S_sample{given ? value : std::nan(""), 0};
                   });
    CTestDocument document;
    Business_Processing::CQdfDataFile* file = document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);
    // Here from and to are packet numbers, turned into ticks when the item is added.
    struct SCase
    {
        const char* name;
        int64_t from;
        int64_t to;
        uint32_t count;
        uint32_t notGiven;
        double minimum;
        double maximum;
        double mean;
        double median;
    };
    // The middle case counts 10 to 14 and 20 to 24: the sum 170 over 10 gives the mean 17, and the
    // median is (14 + 20) / 2 = 17. The infinity case counts 24, 26 and 27: 77 / 3 is 25 2/3 and
    // the median is 26.
    const SCase cases[] = {
        {"first not given", 0, 9, 5, 5, 5, 9, 7, 7},
        {"middle not given", 10, 24, 10, 5, 10, 24, 17, 17},
        {"an infinity", 24, 27, 3, 1, 24, 27, 25 + 2.0 / 3.0, 26},
        {"last not given", 30, 39, 5, 5, 30, 34, 32, 32},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Business_Project::CStatistics* item = F_add(document, file, c.from * c_tick, c.to * c_tick);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->F_getCount(), c.count);
        EXPECT_EQ(item->F_getNotGivenCount(), c.notGiven);
        // Values not given must not take up room among the stored ones either.
        EXPECT_EQ(item->F_getStoredValueCount(), c.count);
        EXPECT_EQ(item->F_getMin(), c.minimum);
        EXPECT_EQ(item->F_getMax(), c.maximum);
        EXPECT_NEAR(item->F_getMean(), c.mean, 1e-12);
        EXPECT_EQ(item->F_getMedian(), c.median);
        // A single NaN or infinity let into the sums would make the deviation NaN.
        EXPECT_TRUE(std::isfinite(item->F_getSd()));
    }
    // The first case counts 5 to 9 around the mean 7: the squares 4 + 1 + 0 + 1 + 4 make 10, and
    // 10 / 4 is 2.5.
    EXPECT_NEAR(document.m_project->F_getStatistics()[0]->F_getSd(), std::sqrt(2.5), 1e-12);

    // A period of values not given only holds no data: the new item goes; a recomputed one stays
    // with zero figures and its count of values not given.
    document.messages.clear();
    EXPECT_EQ(F_add(document, file, 0, 4 * c_tick), nullptr);
    EXPECT_EQ(document.messages, std::vector<std::string>{"No data during this period."});
    Business_Project::CStatistics* item = document.m_project->F_getStatistics()[0].get();
    // The item of the first case still starts at packet 0; the shorter end leaves it packets 0 to
    // 4, none of them given.
    item->P_setTo(F_at(4 * c_tick));
    EXPECT_TRUE(document.F_doUserAction(new CUpdateStatistics(&document, item)));
    EXPECT_EQ(item->F_getCount(), 0u);
    EXPECT_EQ(item->F_getNotGivenCount(), 5u);
    // Zero, not the NaN that 0 / 0 would give.
    EXPECT_EQ(item->F_getMean(), 0.0);
}

TEST(StatisticsCollector, APacketThatDoesNotFillItsDefinitionFailsTheCollection)
{
    Dialogs_Test::CScratchFolder folder("statistics_short");
    const std::string path = folder.F_path("nav.qdf");
    P_writeChannel(
        path, 20,
        [](std::size_t i) {
            return S_sample{static_cast<double>(i), 0};
        },
        SIZE_MAX, 10);
    CTestDocument document;
    Business_Processing::CQdfDataFile* file = document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);
    // Packets 0 to 5 end before the short packet 10, so a bad packet elsewhere in the channel does
    // no harm.
    EXPECT_EQ(F_add(document, file, 0, 5 * c_tick)->F_getCount(), 6u);
    document.messages.clear();
    // This period runs across packet 10. The ten good packets before it must not be reported as a
    // result, so the whole collection fails.
    EXPECT_EQ(F_add(document, file, 0, 15 * c_tick), nullptr);
    EXPECT_EQ(document.messages, std::vector<std::string>{"Failed to collect data."});
}
