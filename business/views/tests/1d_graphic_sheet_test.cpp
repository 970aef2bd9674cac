/*
 * Tests the time-view sheet with its measure graphics, enumerated graphics, curves and curve
 * groups, and the conversion of pen styles to and from text. The sheet tests share a fixture with
 * two data files and an empty sheet, then build graphics through the sheet and curves through the
 * graphics. They check which additions are refused, what disappears along with a removed curve or
 * file, and how periods and time offsets are derived from the files.
 */
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Business_Graphics;
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;
using Tools_DateTime::CDateTimeSpan;

// Nature codes passed when graphics and curves are added. The tests rely on altitude and immersion
// being accepted together and on speed being refused beside them.
constexpr uint8_t s_altitude = 13;
constexpr uint8_t s_immersion = 14;
constexpr uint8_t s_speed = 5;

CDateTimeSpan F_seconds(int64_t seconds)
{
    // The span counts units of 100 ns, so 12 seconds become 120000000.
    return CDateTimeSpan(seconds * 10000000);
}

CProcessingPeriod F_period(int64_t from, int64_t to)
{
    return CProcessingPeriod(CProcessingTime(F_seconds(from)), CProcessingTime(F_seconds(to)));
}

// GoogleTest builds a new fixture for each test, so no graphic or channel period carries over from
// one test to the next.
class TimeView : public ::testing::Test
{
  protected:
    // Declared before the data files because their constructors take it, and members are built in
    // order of declaration.
    Business_Processing::CProcessingTimeReference m_reference;
    CQdfDataFile m_file{"/data/a.qdf", CDateTimeSpan(), m_reference};
    CQdfDataFile m_other{"/data/b.qdf", CDateTimeSpan(), m_reference};
    C1DGraphicSheet m_sheet;
};

// Checks the defaults of a new sheet, then the scale rule and the colour cycle of a measure
// graphic.
TEST_F(TimeView, NewSheetAndPaletteColours)
{
    EXPECT_EQ(m_sheet.F_getTitle(), "time view");
    EXPECT_EQ(m_sheet.F_getLegend(), E_legendRight);
    EXPECT_EQ(m_sheet.F_getPeriod(), CProcessingPeriod(true));
    EXPECT_FALSE(m_sheet.F_getDataPeriod().F_getStart().F_isValid());

    // Adding a measure graphic also creates its first curve. The null last argument names no
    // graphic to insert before.
    C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("alt", &m_file, "NAV", "altitude", s_altitude, "a", nullptr);
    EXPECT_EQ(graphic->F_getHeight(), 150u);
    EXPECT_TRUE(graphic->F_isAutomaticScale());
    // Equal bounds span no range, so the scale stays automatic; -1 to 4 does span one and switches
    // it off.
    graphic->P_setVerticalScale(4, 4);
    EXPECT_TRUE(graphic->F_isAutomaticScale());
    graphic->P_setVerticalScale(-1, 4);
    EXPECT_FALSE(graphic->F_isAutomaticScale());

    // Six curves join the one made with the graphic, seven in all. The palette has six colours, so
    // the seventh curve gets the first colour, 0x00BD814F, again.
    std::vector<uint32_t> colours;
    for (int i = 0; i < 6; ++i)
        graphic->F_addCurve(&m_file, "NAV", "f" + std::to_string(i), "c", s_altitude);
    for (const C1DCurve* curve : graphic->F_getCurves())
    {
        colours.push_back(curve->F_getPen().F_getColour());
        // The marker takes the pen's colour for line and fill although its style is none at first.
        EXPECT_EQ(curve->F_getMarker().F_getLineColour(), curve->F_getPen().F_getColour());
        EXPECT_EQ(curve->F_getMarker().F_getFillColour(), curve->F_getPen().F_getColour());
        EXPECT_EQ(curve->F_getPen().F_getStyle(), E_penSolid);
        EXPECT_EQ(curve->F_getMarker().F_getStyle(), E_markerNone);
    }
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x00BD814F, 0x004D50C0, 0x0059BB9B, 0x00A26480, 0x00C6AC4B,
                                              0x004696F5, 0x00BD814F}));
}

// Altitude and immersion can share a graphic because the later curve is drawn with the factor -1,
// which turns its values to the direction of the first curve.
TEST_F(TimeView, NatureRuleAcceptsAltitudeAgainstImmersion)
{
    C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("alt", &m_file, "NAV", "altitude", s_altitude, "a", nullptr);
    C1DCurve* depth = graphic->F_addCurve(&m_file, "DEPTH", "depth", "d", s_immersion);
    ASSERT_NE(depth, nullptr);
    EXPECT_DOUBLE_EQ(depth->F_getScaleFactor(), -1.0);
    EXPECT_DOUBLE_EQ(graphic->F_getCurves()[0]->F_getScaleFactor(), 1.0);
    // A refused nature gives null for a curve and for a group alike, and the curve count checked
    // next shows that nothing was added.
    EXPECT_EQ(graphic->F_addCurve(&m_file, "NAV", "speed", "s", s_speed), nullptr);
    EXPECT_EQ(graphic->F_addCurveGroup(&m_file, "NAV", "speed", "id", "s", s_speed), nullptr);
    EXPECT_EQ(graphic->F_getCurves().size(), 2u);

    C1DCurveGroup* group =
        graphic->F_addCurveGroup(&m_file, "USBL", "depth", "beaconId", "beacon", s_immersion);
    ASSERT_NE(group, nullptr);
    EXPECT_DOUBLE_EQ(group->F_getScaleFactor(), -1.0);
    // A curve made for a grouping value takes over the factor and the grouping field of its group:
    // here -1 and beaconId, with the value 3.
    C1DCurve* beacon = group->F_addCurve(3);
    ASSERT_NE(beacon, nullptr);
    EXPECT_DOUBLE_EQ(beacon->F_getScaleFactor(), -1.0);
    EXPECT_EQ(beacon->F_getGroupingField(), "beaconId");
    EXPECT_EQ(beacon->F_getGroupingValue(), 3);
}

// Follows grouping values through being drawn, hidden and removed, down to the point where the
// group itself goes.
TEST_F(TimeView, CurveGroupsHideDrawAndRemoveValues)
{
    // This overload takes a grouping field and starts the graphic with a curve group instead of a
    // single curve.
    C1DGraphicMeasure* graphic = m_sheet.F_addMeasureGraphic("usbl", &m_file, "USBL", "depth", "beaconId",
                                                             s_immersion, "beacon", nullptr);
    ASSERT_EQ(graphic->F_getCurveGroups().size(), 1u);
    C1DCurveGroup* group = graphic->F_getCurveGroups()[0].get();
    C1DCurve* one = group->F_addCurve(1);
    C1DCurve* two = group->F_addCurve(2);
    ASSERT_NE(one, nullptr);
    // A value can be drawn once per group; the second request gives null.
    EXPECT_EQ(group->F_addCurve(1), nullptr);
    // Hiding the same value twice stores it once, and a value that is drawn cannot be hidden, so
    // the list ends up as just 5.
    group->P_hideGroupingValue(5);
    group->P_hideGroupingValue(5);
    group->P_hideGroupingValue(2); // drawn: not hidden
    EXPECT_EQ(group->F_getHiddenGroupingValues(), (std::vector<int32_t>{5}));
    // A hidden value is refused until the hidden list is cleared below.
    EXPECT_EQ(group->F_addCurve(5), nullptr);
    EXPECT_EQ(graphic->F_getCurves(), (std::vector<C1DCurve*>{one, two}));
    group->P_clearHiddenGroupingValues();
    EXPECT_TRUE(group->F_getHiddenGroupingValues().empty());
    C1DCurve* five = group->F_addCurve(5);
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(group->F_removeCurve(five));
    // Given a curve, the search answers with the group that holds it.
    EXPECT_EQ(graphic->F_findCurve(one), group);

    // Same file, channel and field as the group, but added to the graphic directly, so it belongs
    // to no group.
    C1DCurve* free = graphic->F_addCurve(&m_file, "USBL", "depth", "all", s_immersion);
    EXPECT_EQ(graphic->F_findCurve(free), nullptr); // the group of its field does not hold it

    C1DGraphicMeasure* elsewhere =
        m_sheet.F_addMeasureGraphic("x", &m_file, "A", "b", s_immersion, "x", nullptr);
    // A graphic refuses to remove a curve that another graphic holds.
    EXPECT_FALSE(elsewhere->F_removeCurve(one));

    EXPECT_TRUE(graphic->F_removeCurve(one));
    EXPECT_EQ(graphic->F_getCurveGroups().size(), 1u); // two is left
    // The group leaves the graphic together with its last curve, so the group pointer must not be
    // used from here on.
    EXPECT_TRUE(graphic->F_removeCurve(two));
    EXPECT_TRUE(graphic->F_getCurveGroups().empty());
    EXPECT_EQ(graphic->F_getCurves(), (std::vector<C1DCurve*>{free}));
    EXPECT_TRUE(graphic->F_removeCurve(free));
    EXPECT_TRUE(graphic->F_getCurves().empty());
}

// A graphic survives the removal of a data file as long as a curve of another file is left in it.
TEST_F(TimeView, RemovingADataFileKeepsWhatOtherFilesDraw)
{
    C1DGraphicMeasure* mixed =
        m_sheet.F_addMeasureGraphic("mixed", &m_file, "NAV", "speedNorth", s_speed, "a", nullptr);
    mixed->F_addCurve(&m_other, "NAV", "speedNorth", "b", s_speed);
    C1DCurveGroup* group = mixed->F_addCurveGroup(&m_file, "USBL", "speed", "beaconId", "g", s_speed);
    group->F_addCurve(1);
    C1DGraphicMeasure* only =
        m_sheet.F_addMeasureGraphic("only", &m_file, "NAV", "heading", 16, "h", nullptr);
    C1DGraphicEnum* chronogram =
        m_sheet.F_addEnumGraphic("mode", &m_file, "GPS", "gpsMode", "quality", nullptr);
    C1DGraphicEnum* otherChronogram =
        m_sheet.F_addEnumGraphic("mode", &m_other, "GPS", "gpsMode", "quality", nullptr);
    // An enumerated graphic starts with height 0, where a measure graphic starts with 150.
    EXPECT_EQ(chronogram->F_getHeight(), 0u);
    EXPECT_TRUE(chronogram->F_usesChannel(&m_file, "GPS"));
    // Channel names are compared with case.
    EXPECT_FALSE(chronogram->F_usesChannel(&m_file, "gps"));
    // True through the curve group alone, since the plain curves of this graphic use NAV.
    EXPECT_TRUE(mixed->F_usesChannel(&m_file, "USBL"));

    // Takes out two whole graphics, the heading one and the first chronogram, and strips the mixed
    // one of its group and its first curve. Pointers to what was removed must not be followed
    // afterwards.
    EXPECT_TRUE(m_sheet.F_removeDataFile(&m_file));
    ASSERT_EQ(m_sheet.F_getGraphics().size(), 2u);
    EXPECT_EQ(m_sheet.F_getGraphics()[0].get(), mixed);
    EXPECT_EQ(m_sheet.F_getGraphics()[1].get(), otherChronogram);
    EXPECT_TRUE(mixed->F_getCurveGroups().empty());
    ASSERT_EQ(mixed->F_getCurves().size(), 1u);
    EXPECT_EQ(mixed->F_getCurves()[0]->F_getDataFile(), &m_other);
    (void)only;
}

// The last argument of the add methods is the graphic to insert before; one that is not in the
// sheet counts as none.
TEST_F(TimeView, GraphicsAreInsertedBeforeTheGivenOne)
{
    C1DGraphicEnum* first = m_sheet.F_addEnumGraphic("1", &m_file, "GPS", "gpsMode", "q", nullptr);
    C1DGraphicEnum* stranger = nullptr;
    {
        C1DGraphicSheet otherSheet;
        stranger = otherSheet.F_addEnumGraphic("x", &m_file, "GPS", "gpsMode", "q", nullptr);
        // The given graphic belongs to the other sheet, so the new one is appended after the
        // first.
        C1DGraphicEnum* second = m_sheet.F_addEnumGraphic("2", &m_file, "GPS", "gpsMode", "q", stranger);
        // Inserted before the first graphic, which makes the order 0, 1, 2 although the graphics
        // were added as 1, 2, 0.
        C1DGraphicMeasure* zero = m_sheet.F_addMeasureGraphic("0", &m_file, "NAV", "h", 16, "h", first);
        ASSERT_EQ(m_sheet.F_getGraphics().size(), 3u);
        EXPECT_EQ(m_sheet.F_getGraphics()[0].get(), zero);
        EXPECT_EQ(m_sheet.F_getGraphics()[1].get(), first);
        EXPECT_EQ(m_sheet.F_getGraphics()[2].get(), second);
        EXPECT_FALSE(m_sheet.F_removeGraphic(stranger));
    }
    EXPECT_TRUE(m_sheet.F_removeGraphic(first));
    EXPECT_EQ(m_sheet.F_getGraphics().size(), 2u);
}

// The union is one span from the earliest start to the latest end: 10..20 and 5..15 give 5..20.
TEST_F(TimeView, PeriodsAreTheUnionOfTheDataFiles)
{
    m_file.P_setChannelPeriod("NAV", F_period(10, 20));
    m_other.P_setChannelPeriod("NAV", F_period(5, 15));
    C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("s", &m_file, "NAV", "speed", s_speed, "a", nullptr);
    EXPECT_EQ(graphic->F_getPeriod(), F_period(10, 20));
    graphic->F_addCurve(&m_other, "NAV", "speed", "b", s_speed);
    EXPECT_EQ(graphic->F_getPeriod(), F_period(5, 20));

    CQdfDataFile late("/data/c.qdf", CDateTimeSpan(), m_reference);
    late.P_setChannelPeriod("GPS", F_period(30, 40));
    m_sheet.F_addEnumGraphic("mode", &late, "GPS", "gpsMode", "q", nullptr);
    // 5..20 and 30..40 give 5..40, so the gap between the files is covered too.
    EXPECT_EQ(m_sheet.F_getDataPeriod(), F_period(5, 40));
}

// The offset is that of the file plus that of the channel: 10 + 2 = 12 seconds. The channel part
// needs a measure that belongs to the curve's own file.
TEST_F(TimeView, TimeOffsetUsesTheChannelOfTheFieldOfThisFile)
{
    CQdfDataFile shifted("/data/s.qdf", F_seconds(10), m_reference);
    shifted.P_setChannelTimeOffset(F_seconds(2), "NAV");
    C1DGraphicMeasure* graphic =
        m_sheet.F_addMeasureGraphic("s", &shifted, "NAV", "speed", s_speed, "a", nullptr);
    const C1DCurve* curve = graphic->F_getCurves()[0];

    Business_DataModel::CDataLayer navLayer(&shifted, 1, "NAV", "", 10, 4);
    const auto* speed = navLayer.F_addMeasure("speed", 1, "speed", "", s_speed);
    // Same channel and field names as the layer above but another file, so the file alone decides
    // the result.
    Business_DataModel::CDataLayer foreignLayer(&m_other, 1, "NAV", "", 10, 4);
    const auto* foreign = foreignLayer.F_addMeasure("speed", 1, "speed", "", s_speed);

    // Without a measure there is no channel to look up, and the 10 seconds of the file remain.
    EXPECT_EQ(curve->F_getTimeOffset(nullptr), F_seconds(10));
    EXPECT_EQ(curve->F_getTimeOffset(speed), F_seconds(12));
    EXPECT_EQ(curve->F_getTimeOffset(foreign), F_seconds(10));

    // Enumerated graphics follow the same rule as curves.
    C1DGraphicEnum* chronogram = m_sheet.F_addEnumGraphic("m", &shifted, "NAV", "mode", "q", nullptr);
    EXPECT_EQ(chronogram->F_getTimeOffset(speed), F_seconds(12));
}

TEST(PenStyle, TextsReadWithoutCaseAndFallBackToSolid)
{
    EXPECT_EQ(F_textToPenStyle("DASH"), E_penDash);
    EXPECT_EQ(F_textToPenStyle("dashdotdot"), E_penDashDotDot);
    EXPECT_EQ(F_textToPenStyle("none"), E_penNone);
    // The whole word has to match: a text that merely begins with a known style falls back to
    // solid.
    EXPECT_EQ(F_textToPenStyle("dashes"), E_penSolid);
    EXPECT_EQ(F_textToPenStyle(""), E_penSolid);
    EXPECT_EQ(F_penStyleToText(E_penDashDot), "dashDot");
    // Codes above and below the known styles are written as solid, too.
    EXPECT_EQ(F_penStyleToText(42), "solid");
    EXPECT_EQ(F_penStyleToText(-1), "solid");
}

} // namespace
