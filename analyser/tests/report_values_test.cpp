// The report's texts and statistics: "|" lists and numbers, the script escapes, the criteria, the
// chart bins and shares, and the track's simplification and projection.
#include "analyser/list_values.h"
#include "analyser/report_chart.h"
#include "analyser/report_criteria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>

namespace
{

using namespace Application_Trackscan;

// An empty item is kept at the start and in the middle of a list, but a separator at the very end
// adds none: "a|" holds one item, and an empty text holds none.
TEST(ListValues, SplitsParsesAndWritesAsTheStreamsDo)
{
    const struct
    {
        const char* m_text;
        std::vector<std::string> m_items;
    } lists[] = {{"|a|b", {"", "a", "b"}}, {"a||b", {"a", "", "b"}}, {"a|", {"a"}}, {"", {}}};
    for (const auto& list : lists)
    {
        std::vector<std::string> items;
        P_splitList(list.m_text, items);
        EXPECT_EQ(items, list.m_items) << list.m_text;
    }
    EXPECT_FLOAT_EQ(F_parseFloat("0.5"), 0.5F);
    // Text that is no number reads as 0 and raises no error.
    EXPECT_EQ(F_parseFloat("x"), 0.0F);
    // Reading stops at the decimal point, so the fraction is cut off and not rounded.
    EXPECT_EQ(F_parseInt("3.7"), 3);
    EXPECT_EQ(F_toText(0.66F), "0.66");
    // Numbers carry six significant digits. 1234567 has seven, so it turns to exponent form and
    // loses its last digit.
    EXPECT_EQ(F_toText(2.0F / 3.0F), "0.666667");
    EXPECT_EQ(F_toText(1234567.0F), "1.23457e+06");
    // A decimal comma of the process locale never reaches the report.
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr)
    {
        EXPECT_EQ(F_toText(0.5F), "0.5");
        EXPECT_FLOAT_EQ(F_parseFloat("0.25"), 0.25F);
        // The locale belongs to the whole process. Left in place, its decimal comma would upset
        // later tests that read numbers with std::stod.
        std::setlocale(LC_ALL, "C");
    }
}

TEST(ListValues, ScriptStringsCannotLeaveTheirQuotesNorTheScript)
{
    EXPECT_EQ(F_scriptString("dive 12"), "dive 12");
    EXPECT_EQ(F_scriptString("it's"), "it\\'s");
    EXPECT_EQ(F_scriptString("a\\b\"c"), "a\\\\b\\\"c");
    // Both angle brackets are written as escapes, so a label holding a closing script tag cannot
    // end the page's script element.
    EXPECT_EQ(F_scriptString("</script>"), "\\u003C/script\\u003E");
    EXPECT_EQ(F_scriptString("x\ny\x01"), "x\\ny\\x01");
    // These bytes are U+2028, the line separator, which older JavaScript takes as a line end
    // inside a string. Other UTF-8 text, such as the accent and degree sign below, passes
    // unchanged.
    EXPECT_EQ(F_scriptString("\xE2\x80\xA8"), "\\u2028");
    EXPECT_EQ(F_scriptString("caf\xC3\xA9 \xC2\xB0"), "caf\xC3\xA9 \xC2\xB0");
}

TEST(ReportCriteria, ShareWithinTheLimitAgainstTheRatio)
{
    CReportCriteria criteria;
    criteria.F_add(std::make_unique<CReportCriterion>("NorthingSd", 0.5F, "m", 0.66F), 10);
    criteria.F_add(std::make_unique<CReportCriterion>("EastingSd", 0.5F, "m", 0.66F), 11);
    criteria.F_add(std::make_unique<CReportCriterion>("Warned", 1.0F, "", 0.66F), 12);
    // 0.2 and 0.4 lie within the limit of 0.5 and 0.7 does not: 2 of 3 is 0.6667, just above the
    // required 0.66. The next criterion has 1 of 2, which is 0.5 and fails.
    for (float v : {0.2F, 0.4F, 0.7F})
        criteria.P_addValue(10, v);
    criteria.P_addValue(11, 0.2F);
    criteria.P_addValue(11, 0.7F);
    // The negative value is not counted, so the share stays 0 and the criterion fails with a
    // warning.
    criteria.P_addValue(12, -1.0F);
    // No criterion has key 13, so this value leaves no trace in the text.
    criteria.P_addValue(13, 0.1F);
    EXPECT_EQ(criteria.F_toScript(),
              "{id:'NorthingSd',limit:0.5,unit:'m',ratio:0.66,value:0.666667,success:true},"
              "{id:'EastingSd',limit:0.5,unit:'m',ratio:0.66,value:0.5,success:false},"
              "{id:'Warned',limit:1,unit:'',ratio:0.66,value:0,warning:true,success:false},");

    // A later criterion of the same key takes it over; the earlier one is never written.
    CReportCriteria twice;
    twice.F_add(std::make_unique<CReportCriterion>("First", 1.0F, "", 0.5F), 16);
    twice.F_add(std::make_unique<CReportCriterion>("Second", 1.0F, "", 0.5F), 16);
    twice.P_addValue(16, 0.5F);
    EXPECT_EQ(twice.F_toScript().find("First"), std::string::npos);
    EXPECT_NE(twice.F_toScript().find("Second"), std::string::npos);
}

// Interval keys 1|2 with labels low|mid|high, as the report builds them from the settings.
CReportChart F_intervalChart()
{
    CReportChart chart("NorthingSd", "doughnut", "Northing", 0);
    std::size_t index = 0;
    // The lower end of a bin is exclusive, so the first bin starts a hair below zero; starting at
    // 0 would leave a value of exactly 0 without a bin.
    float lower = CReportChart::c_firstLowerBound;
    std::string label;
    // The three references carry the state between calls. Afterwards lower holds the last key and
    // label the text left over for the open bin, here 2 and "high", so the overflow bin has to be
    // added second.
    chart.P_addIntervalBins("low|mid|high", {"1", "2"}, index, lower, label);
    chart.P_addOverflowBin(lower, label);
    return chart;
}

// The two calls belong together: the first raises the count of a bin, the second the total that
// the shares are divided by.
void P_count(CReportChart& chart, float v)
{
    chart.P_countValue(v);
    chart.P_noteCounted();
}

TEST(ReportChart, IntervalBinsCountAndShare)
{
    CReportChart chart = F_intervalChart();
    // 0 and 0.5 fall in low, 1.5 and both 2.0 in mid because an upper bound belongs to its bin,
    // and 2.5 and 1e30 in high.
    for (float v : {0.0F, 2.0F, 2.5F, 1e30F, 0.5F, 1.5F, 2.0F})
        P_count(chart, v);
    const auto bins = chart.F_getBins();
    ASSERT_EQ(bins.size(), 3U);
    EXPECT_EQ(bins[0], std::make_pair(std::string("low"), 2.0F));
    EXPECT_EQ(bins[1], std::make_pair(std::string("mid"), 3.0F));
    EXPECT_EQ(bins[2], std::make_pair(std::string("high"), 2.0F));
    // The sentinel comes first, hence one less than the entries before.
    EXPECT_EQ(chart.F_getBinIndex(0.5F), 0);
    EXPECT_EQ(chart.F_getBinIndex(1.5F), 1);
    EXPECT_EQ(chart.F_getBinIndex(7.0F), 2);
    // From here on the bins hold shares, so the counts had to be checked first. 3 of 7 is 0.42857
    // and appears as 0.4285; rounding would give 0.4286.
    chart.P_normalizeCounts();
    EXPECT_EQ(chart.F_toScript(), "{id:'NorthingSd',type:'doughnut',label:'Northing',dataset:[{value:0.2857,"
                                  "label:'low'},{value:0.4285,label:'mid'},{value:0.2857,label:'high'},],"
                                  "intervale:true},");
}

TEST(ReportChart, UnexpectedShareCountsTheOutOfRangeValues)
{
    // -3 lies below the first bin. Its share is written for 5 of 50 and 3 of 100, but not for 5 of
    // 1000 or 1 of 100, so small shares up to 0.01 stay out of the report.
    const struct
    {
        int m_good;
        int m_bad;
        const char* m_unexpected; // none: empty
    } cases[] = {{50, 0, ""},  {200, 0, ""}, {45, 5, "{unexpected:0.1},"},
                 {995, 5, ""}, {99, 1, ""},  {97, 3, "{unexpected:0.03},"}};
    for (const auto& c : cases)
    {
        CReportChart chart = F_intervalChart();
        for (int n = 0; n < c.m_good; ++n)
            P_count(chart, 0.5F);
        for (int n = 0; n < c.m_bad; ++n)
            P_count(chart, -3.0F);
        chart.P_normalizeCounts();
        const std::string text = chart.F_datasetToScript();
        const std::size_t at = text.find("{unexpected:");
        // The two extra characters take in the closing brace and the comma after it.
        EXPECT_EQ(at == std::string::npos ? std::string() : text.substr(at, text.find('}', at) - at + 2),
                  c.m_unexpected)
            << c.m_good << " " << c.m_bad;
    }
}

TEST(ReportChart, ValueBinsHideValuesOfNoBin)
{
    CReportChart chart("Gps1Status", "bar", "GPS", 0);
    std::size_t index = 0;
    // Three keys use up three labels; the fourth label is left over and makes no bin.
    chart.P_addValueBins("none|rejected|used|extra", {"0", "1", "2"}, index);
    EXPECT_EQ(index, 3U);
    // 1.5 matches no key but still counts in the total of four, so the displayed shares add up to
    // 0.75 and not to 1.
    for (float v : {0.0F, 2.0F, 2.0F, 1.5F})
        P_count(chart, v);
    chart.P_normalizeCounts();
    EXPECT_EQ(chart.F_datasetToScript(),
              "dataset:[{value:0.25,label:'none'},{value:0,label:'rejected'},{value:0.5,label:'used'},]");
    // 3.7 as a key gives the value bin 3.
    CReportChart truncated("X", "bar", "X", 1);
    // The index was moved on by the first chart and has to start again for a new list.
    index = 0;
    truncated.P_addValueBins("three", {"3.7"}, index);
    P_count(truncated, 3.0F);
    EXPECT_EQ(truncated.F_getBins().front().second, 1.0F);
}

TEST(ReportChart, TitleUnitAndEscapedTexts)
{
    CReportChart chart("HeadingSd", "bar", "Heading <sub>x</sub>", 0);
    chart.P_setTitle("T");
    // The title appears once it is set, while the unit, still empty, is left out altogether.
    EXPECT_EQ(chart.F_toScript(),
              "{id:'HeadingSd',type:'bar',label:'Heading \\u003Csub\\u003Ex\\u003C/sub\\u003E',"
              "title:'T',dataset:[],intervale:false},");
    chart.P_setUnit("o'clock");
    EXPECT_NE(chart.F_toScript().find("unit:'o\\'clock'"), std::string::npos);
    // A chart without an id writes nothing, not even an empty entry.
    CReportChart unnamed("", "bar", "", 0);
    EXPECT_EQ(unnamed.F_toScript(), "");
}

TEST(ReportChart, TracksAreSimplifiedAndProjected)
{
    const std::vector<_S_point> line = {{0, 0}, {1, 1}, {2, 2}};
    std::vector<_S_point> result;
    P_simplifyPolyline(line, result, 0.1);
    ASSERT_EQ(result.size(), 2U);
    EXPECT_EQ(result[1].m_x, 2.0F);
    // The second point is 0.05 off the line between its neighbours, under the tolerance, and goes;
    // the corner at (2, 0) stays. The result still held two points, so a count of three shows that
    // the call replaces them.
    const std::vector<_S_point> corner = {{0, 0}, {1, 0.05F}, {2, 0}, {2, 2}};
    P_simplifyPolyline(corner, result, 0.1);
    EXPECT_EQ(result.size(), 3U);
    EXPECT_FLOAT_EQ(F_distanceToLine({0, 0}, {0, 0}, {3, 4}), 5.0F);

    CReportChart single("Latitude", "scatter", "Latitude", 0);
    single.P_setScatter();
    single.P_addPoint(3.2F, 43.0F);
    EXPECT_EQ(single.F_datasetToScript(), "dataset:[]");

    // The zone of the first point: 3.2 E in zone 31 (easting about 516 km at 43 N), 180 in zone 1;
    // -181 gives zone 0, written unprojected.
    const struct
    {
        float m_longitude;
        double m_minimum;
        double m_maximum;
    } zones[] = {{3.2F, 500000, 530000}, {180.0F, 240000, 270000}, {-181.0F, -181.5, -180.5}};
    for (const auto& zone : zones)
    {
        CReportChart track("Latitude", "scatter", "Latitude", 0);
        track.P_setScatter();
        track.P_setProjected(true);
        // Two points are needed because a single one simplifies to an empty dataset, as just
        // above. The second differs slightly so that the track has a length.
        track.P_addPoint(zone.m_longitude, 43.0F);
        track.P_addPoint(zone.m_longitude + 0.01F, 43.01F);
        const std::string text = track.F_datasetToScript();
        const double x = std::stod(text.substr(text.find("{x:") + 3));
        EXPECT_GT(x, zone.m_minimum) << zone.m_longitude;
        EXPECT_LT(x, zone.m_maximum) << zone.m_longitude;
    }
}

TEST(ReportChart, ProjectedTrackIsSimplifiedInMetres)
{
    // A circle of 333 m radius: a 2 m tolerance keeps about 30 of its points, where the same
    // tolerance in degrees would leave a straight line.
    CReportChart track("Latitude", "scatter", "Latitude", 0);
    track.P_setScatter();
    track.P_setProjected(true);
    track.P_setDecim(2.0);
    // Half-degree steps around the full circle end where they began. The ends coincide, so the
    // first split must measure distances from that point, as there is no line between them.
    for (int n = 0; n <= 720; ++n)
    {
        const double angle = static_cast<double>(n) * 3.14159265358979 / 360.0;
        track.P_addPoint(static_cast<float>(-3.25 + 0.0045 * std::sin(angle)),
                         static_cast<float>(47.5 + 0.003 * (1.0 - std::cos(angle))));
    }
    const std::string text = track.F_datasetToScript();
    std::size_t points = 0;
    double minimum = 1e9;
    double maximum = -1e9;
    for (std::size_t at = text.find("{x:"); at != std::string::npos; at = text.find("{x:", at + 1))
    {
        ++points;
        const double x = std::stod(text.substr(at + 3));
        minimum = std::min(minimum, x);
        maximum = std::max(maximum, x);
    }
    EXPECT_GT(points, 20U) << text;
    EXPECT_LT(points, 100U) << text;
    // UTM zone 30 eastings, about 340 m either side of the centre.
    EXPECT_GT(minimum, 480000.0);
    EXPECT_LT(maximum, 482000.0);
    EXPECT_GT(maximum - minimum, 600.0);
}

TEST(ReportChart, LinkedTrackSegmentsFollowTheColour)
{
    CReportChart track("Latitude", "scatter", "Latitude", 0);
    track.P_setScatter();
    track.P_setLink("NorthingSd");
    // With no tolerance, each bend of the zigzag survives and the segments can be checked point by
    // point.
    track.P_setDecim(0.0);
    // The last segment holds one point, which simplifies to none: it is not written.
    int last = -1;
    const int colours[] = {0, 0, 1, 1, 1, 0, 0};
    for (int n = 0; n < 7; ++n)
    {
        track.P_addPoint(static_cast<float>(n), static_cast<float>(n % 2));
        // The point is added before its colour is noted, so the point that brings a new colour
        // still belongs to the segment being closed. The change at point 2 ends the first segment
        // at three points, and the change at point 5 ends the second at six.
        track.P_noteColour(colours[n], 3, last);
        last = colours[n];
    }
    EXPECT_EQ(
        track.F_datasetToScript(),
        "dataset1:[{x:0.000000,y:0.000000},{x:1.000000,y:1.000000},{x:2.000000,y:0.000000},],colorIndex1:0,"
        "dataset2:[{x:3.000000,y:1.000000},{x:4.000000,y:0.000000},{x:5.000000,y:1.000000},],colorIndex2:1,"
        "count:2,colors:3");
}

} // namespace
