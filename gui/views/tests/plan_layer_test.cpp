/*
 * Checks the drawing side of the plan view on hand-made data, without a view or a data file: the
 * track graphic, the scale bar and the texts of the position panel. The tracks run along the x
 * axis at 10 units a tick, so position and distance travelled are both ten times the time. Setting
 * a time makes the graphic look up the surrounding points among its chunks and interpolate between
 * them.
 */
#include "gui/views/plan_layer_qdf_track.h"
#include "gui/views/plan_overlays.h"

#include "business/data_model/adaptor_library.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Application_Base_View_Plan::_S_trackChunk;
using Presentation_Graphics3D::CG3DPlanLayerQdfTrack;

// A chunk of points (t, x) on the x axis, t in ticks; distance runs on from the given start.
std::unique_ptr<_S_trackChunk> F_chunk(std::initializer_list<std::pair<int64_t, double>> points,
                                       double travelled)
{
    // The list must hold at least one point, since its first x is read at once. That point adds no
    // distance and so carries the start value itself: with a start of 300, x = 300 and 400 get the
    // distances 300 and 400.
    auto chunk = std::make_unique<_S_trackChunk>();
    double previous = points.begin()->second;
    for (const auto& [t, x] : points)
    {
        travelled += std::fabs(x - previous);
        previous = x;
        chunk->P_append(x, 0.0, t, chunk->count == 0 ? 1 : 0, travelled);
    }
    return chunk;
}

class PlanTrackLayer : public ::testing::Test
{
  protected:
    PlanTrackLayer()
    {
        // The sheet owns the layer and the graphic refers to it, so m_sheet is declared first and
        // destroyed last. The data file may be null here because the points are supplied by hand.
        m_layer = m_sheet.F_addQdfTrackLayer(nullptr, "POS", "latitude", "longitude");
        m_graphic = std::make_unique<CG3DPlanLayerQdfTrack>(m_layer);
        // Two chunks joined at t = 30; added out of order, kept in time order.
        m_graphic->P_addChunk(F_chunk({{30, 300.0}, {40, 400.0}, {50, 500.0}}, 300.0));
        // The point at t = 30 is in both chunks with the same x and distance. The later chunk
        // starts at 300, the length of this one, which keeps the distance continuous over the
        // join.
        m_graphic->P_addChunk(F_chunk({{0, 0.0}, {10, 100.0}, {20, 200.0}, {30, 300.0}}, 0.0));
    }
    Business_Plan::CPlanSheet m_sheet;
    Business_Plan::CPlanLayerQdfTrack* m_layer = nullptr;
    std::unique_ptr<CG3DPlanLayerQdfTrack> m_graphic;
};

TEST_F(PlanTrackLayer, CursorFollowsTheTrackAcrossChunks)
{
    struct S_case
    {
        int64_t t;
        bool found;
        double x;
        double travelled;
    };
    // Time 15 is halfway between the points at 10 and 20 and gives 150. The ends 0 and 50 belong
    // to the track; -1 and 51 do not, and put position and distance back to zero. Going from 45
    // back to 12 shows that the lookup does not depend on time moving forward.
    for (const S_case& c :
         {S_case{10, true, 100.0, 100.0}, S_case{15, true, 150.0, 150.0}, S_case{30, true, 300.0, 300.0},
          S_case{45, true, 450.0, 450.0}, S_case{12, true, 120.0, 120.0}, S_case{-1, false, 0.0, 0.0},
          S_case{51, false, 0.0, 0.0}, S_case{0, true, 0.0, 0.0}, S_case{50, true, 500.0, 500.0}})
    {
        SCOPED_TRACE(c.t);
        m_graphic->P_setTime(c.t);
        EXPECT_EQ(m_graphic->F_hasCursor(), c.found);
        EXPECT_DOUBLE_EQ(m_graphic->F_getCursorX(), c.x);
        EXPECT_DOUBLE_EQ(m_graphic->F_getDistanceTravelled(), c.travelled);
    }
    CG3DPlanLayerQdfTrack::S_bracket bracket;
    // On a point exactly, both ends of the bracket are that point. Chunk 0 is the earlier one in
    // time, though it was added second.
    ASSERT_TRUE(m_graphic->F_findBracket(20, bracket));
    EXPECT_EQ(bracket.lower, bracket.upper);
    EXPECT_EQ(bracket.chunk, 0u);
}

TEST_F(PlanTrackLayer, DistanceCountsFromItsOriginInAnyChunk)
{
    m_graphic->P_setDistanceOrigin(15);
    m_graphic->P_setTime(15);
    EXPECT_DOUBLE_EQ(m_graphic->F_getDistanceTravelled(), 0.0);
    // The origin in the first chunk, the cursor in the second.
    m_graphic->P_setTime(45);
    // 450 travelled at the cursor less 150 at the origin.
    EXPECT_DOUBLE_EQ(m_graphic->F_getDistanceTravelled(), 300.0);
    m_graphic->P_setDistanceOrigin(99);
    // 99 lies beyond the last point at 50, so there is no distance to count from and the origin
    // goes back to 0.
    EXPECT_DOUBLE_EQ(m_graphic->F_getDistanceOrigin(), 0.0);
}

TEST_F(PlanTrackLayer, ClearForgetsTheCursor)
{
    m_graphic->P_setTime(15);
    ASSERT_TRUE(m_graphic->F_hasCursor());
    m_graphic->P_clear();
    EXPECT_FALSE(m_graphic->F_hasCursor());
    // With the chunks gone, a time that was on the track before finds nothing.
    m_graphic->P_setTime(15);
    EXPECT_FALSE(m_graphic->F_hasCursor());
}

TEST(PlanTrackStyle, StipplesFollowThePen)
{
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stipplePattern(0), 0);
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stipplePattern(1), 0xFFFF);
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stipplePattern(2), 0xF0F0);
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stipplePattern(3), 0xCCCC);
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stipplePattern(4), 0xFF18);
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stipplePattern(5), 0xFCCC);
    // Style 9 lies past the patterns above and falls back to the solid one of style 1.
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stipplePattern(9), 0xFFFF);
    EXPECT_EQ(CG3DPlanLayerQdfTrack::F_stippleFactor(2.6f), 3);
    Business_Plan::CPlanSheet sheet;
    Business_Plan::CPlanLayerQdfTrack* layer = sheet.F_addQdfTrackLayer(nullptr, "POS", "a", "b");
    CG3DPlanLayerQdfTrack graphic(layer);
    layer->F_getPen().P_setStyle(2);
    // The graphic was built before the pen's style was set; this call carries the new style over.
    graphic.P_updateStyle();
    EXPECT_EQ(graphic.F_getStipplePattern(), 0xF0F0);
}

TEST(PlanScaleBar, RoundLengths)
{
    struct S_case
    {
        double span;
        int32_t width;
        int32_t pixels;
        int32_t value;
        const char* unit;
    };
    // Metres a pixel are span over width: 3.0 over 1000 pixels is 0.003 m, so 300 pixels make 0.9
    // m, shown as 90 cm. A length that reaches a whole larger unit takes it: 1000 m reads 1 km,
    // and 0.01 m reads 1 cm.
    for (const S_case& c :
         {S_case{3.0, 1000, 300, 90, "cm"}, S_case{500.0, 800, 320, 200, "m"},
          S_case{12345.0, 2000, 324, 2, "km"}, S_case{1000.0 / 0.3 * 1.0, 1000, 300, 1, "km"},
          S_case{0.01 / 0.3, 1000, 300, 1, "cm"}, S_case{0.005 / 0.3, 1000, 300, 5, "mm"}})
    {
        SCOPED_TRACE(c.span);
        Presentation_Graphics3D::S_scaleBar bar;
        ASSERT_TRUE(Presentation_Graphics3D::F_computeScaleBar(c.span, c.width, bar));
        EXPECT_EQ(bar.pixels, c.pixels);
        EXPECT_EQ(bar.value, c.value);
        EXPECT_EQ(bar.unit, c.unit);
    }
    Presentation_Graphics3D::S_scaleBar bar;
    EXPECT_FALSE(Presentation_Graphics3D::F_computeScaleBar(0.0, 1000, bar));
    EXPECT_FALSE(Presentation_Graphics3D::F_computeScaleBar(10.0, 0, bar));
}

TEST(PlanPositionPanel, SettersReportChanges)
{
    const Business_Project::CAdaptorLibrary library;
    Presentation_Graphics3D::CG3DMapPositionPanel panel(nullptr);
    const auto& position = library.F_getGeographicPositionAdaptor();
    EXPECT_TRUE(panel.F_setGeographicPosition(position.F_getLatitudeAdaptor(),
                                              position.F_getLongitudeAdaptor(), 45.0, 3.0));
    // The same values again change no text, and the result says so.
    EXPECT_FALSE(panel.F_setGeographicPosition(position.F_getLatitudeAdaptor(),
                                               position.F_getLongitudeAdaptor(), 45.0, 3.0));
    EXPECT_EQ(panel.m_firstColumn.substr(0, 5), "Lat: ");
    const auto& projected = *library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_projectedCoordinates);
    EXPECT_TRUE(panel.F_setProjectedPosition(projected, 5000.0, 300.0, "UTM-31: ", 40));
    EXPECT_EQ(panel.m_prefixWidth, 40);
    // Back to geographic: the prefix goes.
    EXPECT_TRUE(panel.F_setGeographicPosition(position.F_getLatitudeAdaptor(),
                                              position.F_getLongitudeAdaptor(), 45.0, 3.0));
    // The geographic setter takes no prefix, so it has to clear the one left by the projected
    // position, and its width with it.
    EXPECT_TRUE(panel.m_prefix.empty());
    EXPECT_EQ(panel.m_prefixWidth, 0);
    const auto& distance = *library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance);
    const auto& angle = *library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_genericAngle);
    EXPECT_TRUE(panel.F_setMeasure(distance, angle, 10.0, 5.0, 45.0));
    EXPECT_EQ(std::count(panel.m_measureText.begin(), panel.m_measureText.end(), '|'), 2);
    EXPECT_TRUE(panel.F_setDistanceTravelled(distance, 12.0));
    EXPECT_EQ(panel.m_distanceText.substr(0, 4), "DT: ");
    // Filling the measure and distance texts does not by itself add lines to the panel: the count
    // is still 1.
    EXPECT_EQ(panel.F_getLineCount(), 1);
}

} // namespace
