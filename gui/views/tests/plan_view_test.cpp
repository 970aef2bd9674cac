/*
 * Exercises the plan view as a whole: spatial references, background loading, framing, measuring,
 * panning, zooming, commands, drops and the position panel. A test usually writes a track file,
 * builds the view, adds a layer and runs the event loop until the queries are done, since the
 * results are installed there. The view is not shown, so pictures are not compared; the checks
 * read the sheet, the graphics and the panel. Expected geographic values are computed apart, with
 * PROJ and GeographicLib. Document changes reach the view either through user actions or through
 * hints the test sends itself.
 */
#include "gui/views/plan_view.h"
#include "gui/views/tests/plan_test_support.h"
#include "gui/views/tests/view_test_support.h"

#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/project/qdf_data_file.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_user_actions.h"
#include "gui/framework/view_user_actions.h"
#include "gui/views/variables_view.h"

#include <GeographicLib/Geodesic.hpp>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <numbers>

namespace
{
using Application_Base_View_Plan::CBaseViewPlan;
using Application_Base_View_Plan::CBaseViewPlanOpenGlWnd;
using Presentation_Graphics3D::CG3DPlanLayerQdfTrack;

// The view with the time-scale dialog answered by the test.
class CTestPlanView : public CBaseViewPlan
{
  public:
    using CBaseViewPlan::CBaseViewPlan;
    // Keeps the bounds the view proposes and returns false without opening anything: a modal
    // dialog would hold the test for ever.
    bool F_runTimeScaleDialog(Business_Processing::CProcessingTime& start,
                              Business_Processing::CProcessingTime& end) override
    {
        m_dialogStart = start;
        m_dialogEnd = end;
        return false;
    }
    Business_Processing::CProcessingTime m_dialogStart;
    Business_Processing::CProcessingTime m_dialogEnd;
};

class PlanView : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_document = std::make_unique<ViewTest::CTestDocument>();
        m_path = m_dir.F_file("track.qdf");
    }
    void TearDown() override
    {
        // The view refers to the document, so it has to go before it.
        m_view.reset();
        m_document.reset();
        CGuiTest::TearDown();
    }

    Business_Project::CProject& F_project() { return *m_document->m_project; }

    CTestPlanView& F_view(int width = 1000, int height = 800)
    {
        // The view is built on demand, after the test has prepared the document. The returned
        // reference is valid until m_view is reset or replaced by another call.
        m_view = std::make_unique<CTestPlanView>(m_document.get());
        // Not shown: the offscreen platform has no OpenGL surface.
        m_view->resize(width, height);
        // This first update gives the view its sheet, and a project without a spatial reference
        // its Mercator one; tests use both straight after.
        m_view->P_initialUpdate();
        return *m_view;
    }

    Business_Processing::CQdfDataFile* F_addTrack(const std::vector<PlanTest::S_fix>& fixes)
    {
        // The path is the same on each call, so a second track in one test would overwrite the
        // file of the first.
        PlanTest::P_writeTrack(m_path, fixes);
        m_document->P_addDataFile(m_path, "track");
        return F_project().F_getDataFiles().back().get();
    }

    // Runs the event loop until no query of the view is left (bounded, so that a fault fails
    // instead of hanging).
    void P_waitForQueries()
    {
        QElapsedTimer timer;
        timer.start();
        // Both lists have to run empty: a retired query stays in the obsolete list until it has
        // ended, even though its result is no longer wanted.
        while ((!m_view->F_getActiveQueries().empty() || !m_view->F_getObsoleteQueries().empty()) &&
               timer.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(m_view->F_getActiveQueries().empty());
        ASSERT_TRUE(m_view->F_getObsoleteQueries().empty());
    }

    // The sheet's one layer, a track of the latitude and longitude fields; null otherwise.
    const Business_Plan::CPlanLayerQdfTrack* F_onlyTrack() const
    {
        const auto& layers = m_view->F_getSheet()->F_getLayers();
        // The size is checked before front() is read, so an empty sheet gives null instead of
        // undefined behaviour.
        const auto* track = layers.size() == 1u
                                ? dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(layers.front().get())
                                : nullptr;
        return track != nullptr && track->F_getLatitudeField() == "latitude" &&
                       track->F_getLongitudeField() == "longitude"
                   ? track
                   : nullptr;
    }

    QdfTest::CTempDir m_dir;
    std::string m_path;
    std::unique_ptr<ViewTest::CTestDocument> m_document;
    std::unique_ptr<CTestPlanView> m_view;
};

TEST_F(PlanView, MissingReferenceBecomesMercatorAndAGeographicOneIsRefused)
{
    CTestPlanView& view = F_view();
    ASSERT_NE(view.F_getSheet(), nullptr);
    ASSERT_NE(F_project().F_getSpatialReference(), nullptr);
    // Nothing has set a reference in the project before this; opening the view did.
    EXPECT_EQ(F_project().F_getSpatialReference()->F_getName(), "WGS84 / World mercator");
    EXPECT_TRUE(view.F_isUsable());
    // isHidden, not isVisible, is the test here: the view itself is not shown, so its child
    // windows are not visible in any case, while isHidden tells whether this one was hidden on
    // purpose.
    EXPECT_FALSE(view.F_getWindow().isHidden());

    F_project().P_setSpatialReference("WGS84", Business_Positioning::E_proj4, "+proj=longlat +datum=WGS84");
    // Changing the project sends nothing to the view in this test; the hint makes it look again.
    // Longitude and latitude in degrees are no plane coordinates in metres, so the view becomes
    // unusable and hides its drawing window.
    view.P_onUpdate(Application_Base::E_hintSpatialReference, nullptr);
    EXPECT_FALSE(view.F_isUsable());
    EXPECT_TRUE(view.F_getWindow().isHidden());
    EXPECT_FALSE(view.F_isCommandEnabled(CBaseViewPlan::E_cmdCopy));
}

TEST_F(PlanView, FirstResultFramesTheSheetAndTheTrackIsDrawnRelativeToTheOrigin)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(300, 45.0, 3.0, 1e-4, 1e-4));
    CTestPlanView& view = F_view();
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    // Without a centre the sheet has not been framed yet, and the first result will do it. A
    // centre already set here would make the framing checks below meaningless.
    EXPECT_FALSE(sheet.F_isCentreSet());
    m_document->F_doUserAction(std::make_unique<Application_Base_UserActions::CAddPlanLayerQdfTrack>(
        m_document.get(), &sheet, file, "POS", "latitude", "longitude"));
    // The user action both adds the layer and starts its query; no rebuild is needed.
    ASSERT_EQ(view.F_getActiveQueries().size(), 1u);
    P_waitForQueries();
    const CG3DPlanLayerQdfTrack* graphic = view.F_getGraphic(sheet.F_getLayers().front().get());
    ASSERT_NE(graphic, nullptr);
    ASSERT_GT(graphic->F_getChunkCount(), 0u);
    // The first point is the origin.
    EXPECT_EQ(graphic->F_getChunk(0).x[0], 0.0);
    // Points are kept relative to the origin, which is the first point itself, hence exactly zero
    // and not merely near it.
    EXPECT_EQ(graphic->F_getChunk(0).y[0], 0.0);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // Unlike the points, the extent is in full projected coordinates and can be compared with the
    // sheet's centre.
    ASSERT_TRUE(graphic->F_getExtent(xmin, ymin, xmax, ymax));
    ASSERT_TRUE(sheet.F_isCentreSet());
    EXPECT_NEAR(sheet.F_getCentreEasting(), (xmin + xmax) / 2.0, 1e-6);
    // Framed whole (the track is taller than wide in Mercator at 45°), with 5 % to spare, between
    // the position panel at the top and the scale bar at the bottom.
    int top = 0;
    int bottom = 0;
    view.P_getOverlayBands(top, bottom);
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    const double resolution = sheet.F_getResolution();
    // The height decides here: it has to fit into the 800 pixels less the two bands. The next
    // check makes sure that the width, 1000 pixels, is then large enough too.
    EXPECT_NEAR(resolution, (ymax - ymin) * 1.05 / (800 - top - bottom), 1e-9);
    EXPECT_GE(resolution * 1000.0, (xmax - xmin) * 1.05);
    // The centre is in the middle of the window, so its edges are 400 pixels away, half of the
    // 800.
    const double windowBottom = sheet.F_getCentreNorthing() - 400.0 * resolution;
    const double windowTop = sheet.F_getCentreNorthing() + 400.0 * resolution;
    EXPECT_GT(ymin, windowBottom + bottom * resolution) << "the scale bar leaves the track clear";
    EXPECT_LT(ymax, windowTop - top * resolution) << "so does the position panel";
}

TEST_F(PlanView, RetiredQueriesAreCancelledAndTheirResultsNeverInstalled)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(20000, 45.0, 3.0, 1e-5, 1e-5));
    CTestPlanView& view = F_view();
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    sheet.F_addQdfTrackLayer(file, "POS", "latitude", "longitude");
    // The layer was put straight on the sheet, so the view starts its query on this call.
    view.P_rebuild();
    ASSERT_EQ(view.F_getActiveQueries().size(), 1u);
    // Kept for comparison and for its state below. The pointer is read only before the event loop
    // runs again, while the obsolete list still holds the query.
    Application_Base_View_Plan::CBaseViewPlanDataQuery* first = view.F_getActiveQueries().front();

    // A new reference while the old-projection query is queued or loading: the old query is
    // cancelled and its Mercator track never reaches the sheet's view.
    F_project().P_setSpatialReference("UTM-31", Business_Positioning::E_proj4,
                                      "+proj=utm +zone=31 +datum=WGS84 +units=m +no_defs");
    view.P_onUpdate(Application_Base::E_hintSpatialReference, nullptr);
    ASSERT_EQ(view.F_getActiveQueries().size(), 1u);
    EXPECT_NE(view.F_getActiveQueries().front(), first);
    ASSERT_EQ(view.F_getObsoleteQueries().size(), 1u);
    EXPECT_EQ(view.F_getObsoleteQueries().front(), first);
    // The query runs beside the test, so its state depends on timing: cancelled in time, still at
    // work, or already finished. The last two are fine as long as the result is dropped.
    const int state = first->F_getState();
    EXPECT_TRUE(state == Application::CAsyncQuery::canceled ||
                state == Application::CAsyncQuery::processing || state == Application::CAsyncQuery::processed)
        << state;
    P_waitForQueries();
    // Framed on the UTM track (near the false easting), not on the Mercator one (near 334 km).
    ASSERT_TRUE(sheet.F_isCentreSet());
    // At 3 degrees east the track starts on the central meridian of zone 31, whose easting is 500
    // km. A Mercator result let through would have put the centre some 166 km away.
    EXPECT_NEAR(sheet.F_getCentreEasting(), 500000.0, 20000.0);
    const CG3DPlanLayerQdfTrack* graphic = view.F_getGraphic(sheet.F_getLayers().front().get());
    ASSERT_NE(graphic, nullptr);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    ASSERT_TRUE(graphic->F_getExtent(xmin, ymin, xmax, ymax));
    // The first fix lies on the meridian and the others go east, so the western edge is the false
    // easting itself.
    EXPECT_NEAR(xmin, 500000.0, 1.0);
}

TEST_F(PlanView, RemovingADataFileDropsItsGraphicAtOnce)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(20000, 45.0, 3.0, 1e-5, 1e-5));
    CTestPlanView& view = F_view();
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    sheet.F_addQdfTrackLayer(file, "POS", "latitude", "longitude");
    view.P_rebuild();
    const Business_Plan::CPlanLayer* layer = sheet.F_getLayers().front().get();
    // The graphic exists from the rebuild on, before any points have been loaded.
    ASSERT_NE(view.F_getGraphic(layer), nullptr);
    // The hint comes while the file still exists. Graphic and active query have to be gone when
    // the call returns, with no event processed in between, because the file may be destroyed
    // next.
    view.P_onUpdate(Application_Base::E_hintDataFileAboutToBeRemoved, file);
    EXPECT_EQ(view.F_getGraphic(layer), nullptr);
    EXPECT_TRUE(view.F_getActiveQueries().empty());
    P_waitForQueries();
    // The retired query has ended by now; its late result must not bring the graphic back.
    EXPECT_TRUE(view.F_getDrawOrder().empty());
}

TEST_F(PlanView, MeasureIsGeodesic)
{
    CTestPlanView& view = F_view(1000, 800);
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    // A 10 km wide window at 60° north in Mercator, where projected metres are twice ground metres.
    PJ_CONTEXT* context = proj_context_create();
    // With these definitions PROJ takes longitude before latitude, both in degrees, as in the call
    // below.
    PJ* mercator =
        proj_create_crs_to_crs(context, "+proj=longlat +ellps=WGS84 +datum=WGS84 +no_defs +type=crs",
                               (std::string(PlanTest::c_mercator) + " +type=crs").c_str(), nullptr);
    ASSERT_NE(mercator, nullptr);
    const PJ_COORD centre = proj_trans(mercator, PJ_FWD, proj_coord(10.0, 60.0, 0, 0));
    ASSERT_TRUE(m_document->F_changePlanSheetView(&sheet, 10.0, centre.xy.x, centre.xy.y));
    ASSERT_TRUE(sheet.F_isCentreSet());

    // Offsets are in pixels from the start point and bearings in degrees clockwise from north. A
    // dy of -100 goes up the screen and so north; west is expected as -90 and not as 270.
    struct S_case
    {
        int dx;
        int dy;
        double bearing;
    };
    // Window y grows downwards.
    for (const S_case& c : {S_case{0, -100, 0.0}, S_case{100, 0, 90.0}, S_case{0, 100, 180.0},
                            S_case{-100, 0, -90.0}, S_case{100, -100, 45.0}})
    {
        SCOPED_TRACE(c.bearing);
        const QPoint start(500, 400);
        const QPoint end(500 + c.dx, 400 + c.dy);
        view.P_startMeasure(start);
        view.P_moveMeasure(end);
        // The oracle: both ends through PROJ's inverse, then GeographicLib.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(view.F_pixelToWorld(start, x0, y0));
        ASSERT_TRUE(view.F_pixelToWorld(end, x1, y1));
        // F_pixelToWorld gives coordinates relative to the view's origin if there is one. PROJ
        // needs the full ones, so the origin is added back; without an origin there is nothing to
        // add.
        const double ox = view.F_hasOrigin() ? view.F_getOriginX() : 0.0;
        const double oy = view.F_hasOrigin() ? view.F_getOriginY() : 0.0;
        const PJ_COORD a = proj_trans(mercator, PJ_INV, proj_coord(x0 + ox, y0 + oy, 0, 0));
        const PJ_COORD b = proj_trans(mercator, PJ_INV, proj_coord(x1 + ox, y1 + oy, 0, 0));
        double distance = 0.0;
        // GeographicLib takes latitude before longitude, the reverse of the PROJ order.
        GeographicLib::Geodesic::WGS84().Inverse(a.lp.phi, a.lp.lam, b.lp.phi, b.lp.lam, distance);
        EXPECT_NEAR(view.F_getMeasureSegment(), distance, 1e-3);
        // With a single leg the total equals the segment.
        EXPECT_NEAR(view.F_getMeasureTotal(), distance, 1e-3);
        EXPECT_NEAR(view.F_getMeasureBearing(), c.bearing, 0.1);
        // About half of the plane distance in projected metres at 60°.
        const double plane = std::hypot(x1 - x0, y1 - y0);
        // At 60 degrees the cosine is 0.5. A measure taken in the plane would give a ratio of 1
        // and fail here.
        EXPECT_NEAR(distance / plane, 0.5, 0.01);
    }
    // The transformation is destroyed before the context it was created in.
    proj_destroy(mercator);
    proj_context_destroy(context);

    // A second right click adds a vertex; the total keeps what was measured.
    view.P_startMeasure(QPoint(500, 400));
    view.P_moveMeasure(QPoint(600, 400));
    const double first = view.F_getMeasureSegment();
    view.P_addMeasureVertex(QPoint(600, 400));
    view.P_moveMeasure(QPoint(600, 300));
    // The segment is the leg being drawn, and the total adds the finished legs to it. The first
    // leg was read before the vertex was added, since the segment now means the second.
    EXPECT_NEAR(view.F_getMeasureTotal(), first + view.F_getMeasureSegment(), 1e-9);
    // The start, the added vertex and the moving end.
    EXPECT_EQ(view.F_getMeasure()->m_points.size(), 3u);
}

// The scale bar gives ground metres at the window's centre: the measure tool across the bar there
// reads the bar's length, on the equator as at 47.5° and 60° north in Mercator (where projected
// metres are 1.48 and 2 ground metres), for a 12 km wide window as for a 30 m one.
TEST_F(PlanView, ScaleBarAgreesWithTheMeasureTool)
{
    CTestPlanView& view = F_view(1000, 800);
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    sheet.P_setScalePlacement(Business_Plan::E_panelLeft);
    PJ_CONTEXT* context = proj_context_create();
    PJ* mercator =
        proj_create_crs_to_crs(context, "+proj=longlat +ellps=WGS84 +datum=WGS84 +no_defs +type=crs",
                               (std::string(PlanTest::c_mercator) + " +type=crs").c_str(), nullptr);
    ASSERT_NE(mercator, nullptr);
    for (const double latitude : {0.0, 47.5, 60.0})
        for (const double resolution : {12.0, 0.03})
        {
            SCOPED_TRACE(testing::Message() << latitude << " deg, " << resolution << " m a pixel");
            // The centre is moved to the latitude under test because the bar's scale holds there;
            // elsewhere in a Mercator window it would differ.
            const PJ_COORD centre = proj_trans(mercator, PJ_FWD, proj_coord(-3.0, latitude, 0, 0));
            ASSERT_TRUE(m_document->F_changePlanSheetView(&sheet, resolution, centre.xy.x, centre.xy.y));
            Presentation_Graphics3D::S_scaleBar bar;
            ASSERT_TRUE(view.F_getScaleBar(bar));
            EXPECT_GE(bar.pixels, 150);
            EXPECT_LE(bar.pixels, 500);
            // The bar's width is laid across the window's centre. The right end is the left end
            // plus the whole width, so halving an odd number loses no pixel: 301 gives 350 to 651.
            view.P_startMeasure(QPoint(500 - bar.pixels / 2, 400));
            view.P_moveMeasure(QPoint(500 - bar.pixels / 2 + bar.pixels, 400));
            // One pixel of the bar's rounding at most.
            EXPECT_NEAR(view.F_getMeasureSegment(), bar.length, bar.length / bar.pixels)
                << bar.value << bar.unit;
            // In projected metres the bar would be 1/cos(latitude) too long.
            const double projected = bar.pixels * resolution;
            EXPECT_NEAR(projected / bar.length, 1.0 / std::cos(latitude * std::numbers::pi / 180.0), 0.01);
        }
    proj_destroy(mercator);
    proj_context_destroy(context);

    // Placed nowhere, there is no bar.
    sheet.P_setScalePlacement(Business_Plan::E_panelNone);
    Presentation_Graphics3D::S_scaleBar none;
    EXPECT_FALSE(view.F_getScaleBar(none));
}

TEST_F(PlanView, DragsPanOrRestoreAndClicksDoNothing)
{
    CTestPlanView& view = F_view(1000, 800);
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    ASSERT_TRUE(m_document->F_changePlanSheetView(&sheet, 2.0, 1000.0, 2000.0));
    CBaseViewPlanOpenGlWnd& window = view.F_getWindow();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // For a press or a release, button is the one that changed and buttons are those held
        // afterwards; a move has no button of its own. sendEvent delivers at once, so the effect
        // can be checked on the next line.
        QMouseEvent event(type, QPointF(at), window.mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    // A click without movement: no pan.
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton, Qt::NoButton);
    // Compared exactly, since a click must leave the centre untouched and not pan by a tiny
    // amount.
    EXPECT_EQ(sheet.F_getCentreEasting(), 1000.0);

    // Escape during a drag restores the picture.
    const CBaseViewPlanOpenGlWnd::S_extent before = window.F_getExtent();
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {150, 130}, Qt::NoButton, Qt::LeftButton);
    // The picture follows the pointer during the drag, before anything is released.
    EXPECT_NE(window.F_getExtent().xmin, before.xmin);
    EXPECT_TRUE(window.m_interaction);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_DOUBLE_EQ(window.F_getExtent().xmin, before.xmin);
    EXPECT_DOUBLE_EQ(window.F_getExtent().ymax, before.ymax);
    EXPECT_FALSE(window.m_interaction);
    // The button is still down when Escape ends the drag. Its later release, 50 pixels from the
    // press, must not be taken for the end of a pan.
    send(QEvent::MouseButtonRelease, {150, 130}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(sheet.F_getCentreEasting(), 1000.0);

    // A released drag moves the centre by the whole drag.
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {130, 90}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {160, 80}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {170, 70}, Qt::LeftButton, Qt::NoButton);
    // The whole drag counts, from the press at (100, 100) to the release at (170, 70), and not
    // just to the last move. Pulling the picture 70 pixels right takes the centre 140 m west to
    // 860; pulling it 30 pixels up takes it 60 m south to 1940.
    EXPECT_DOUBLE_EQ(sheet.F_getCentreEasting(), 1000.0 - 70 * 2.0);
    EXPECT_DOUBLE_EQ(sheet.F_getCentreNorthing(), 2000.0 - 30 * 2.0);
}

TEST_F(PlanView, WheelZoomKeepsThePointUnderThePointer)
{
    CTestPlanView& view = F_view(1000, 800);
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    ASSERT_TRUE(m_document->F_changePlanSheetView(&sheet, 2.0, 1000.0, 2000.0));
    // A notch of 120 is a factor of 1.2 and two notches back give 1 / 1.2 / 1.2. Half a notch does
    // not zoom.
    EXPECT_DOUBLE_EQ(Application_Base_View_Plan::CBaseViewPlanItr::F_wheelFactor(120), 1.2);
    EXPECT_DOUBLE_EQ(Application_Base_View_Plan::CBaseViewPlanItr::F_wheelFactor(-240), 1.0 / 1.44);
    EXPECT_DOUBLE_EQ(Application_Base_View_Plan::CBaseViewPlanItr::F_wheelFactor(60), 1.0);
    // A corner shows an error in the fixed point best, as it is farthest from the centre.
    const QPoint edge(0, 799);
    const double worldX = 1000.0 - 500 * 2.0;
    // The top edge of the last pixel row is one pixel above the window's bottom edge: 2000 - 800 +
    // 2 = 1202.
    const double worldY = 2000.0 - 400 * 2.0 + 1 * 2.0;
    view.P_zoomAt(edge, 1.2);
    const double r = sheet.F_getResolution();
    // Zooming in by 1.2 divides the metres a pixel by 1.2; the centre then has to move for the
    // corner to keep its place.
    EXPECT_NEAR(r, 2.0 / 1.2, 1e-12);
    EXPECT_NEAR(sheet.F_getCentreEasting() - 500 * r, worldX, 1e-9);
    EXPECT_NEAR(sheet.F_getCentreNorthing() - 400 * r + 1 * r, worldY, 1e-9);
}

TEST_F(PlanView, AutomaticUtmIsAUserActionAndFramesTheData)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(200, 45.0, 3.0, 1e-4, 1e-4));
    CTestPlanView& view = F_view();
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    sheet.F_addQdfTrackLayer(file, "POS", "latitude", "longitude");
    view.P_rebuild();
    P_waitForQueries();
    // Cleared after the load, so that the flag below can come only from the command.
    m_document->P_setModified(false);
    view.P_onCommand(CBaseViewPlan::E_cmdAutomaticUtm);
    EXPECT_TRUE(sheet.F_isAutomaticProjection());
    EXPECT_TRUE(m_document->F_isModified());
    EXPECT_TRUE(view.F_isCommandChecked(CBaseViewPlan::E_cmdAutomaticUtm));
    // The new projection makes the loaded coordinates useless, so the track is loaded again and
    // the second wait is needed before looking at the frame.
    P_waitForQueries();
    // The zone follows from the data: 3 degrees east lies in zone 31, which runs from 0 to 6
    // degrees.
    EXPECT_EQ(view.F_getAutomaticReference().F_getName(), "UTM-31");
    EXPECT_NEAR(sheet.F_getCentreEasting(), 500000.0, 20000.0);
}

TEST_F(PlanView, CommandsAndTools)
{
    CTestPlanView& view = F_view();
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    // A new sheet's time scale opens on 0 s to 1 h.
    view.P_onCommand(CBaseViewPlan::E_cmdTimeScale);
    EXPECT_EQ(view.m_dialogStart.F_getElapsedTime().F_getTicks(), 0);
    // One hour: 3600 s of 10000000 ticks. The dialog's override stored both bounds.
    EXPECT_EQ(view.m_dialogEnd.F_getElapsedTime().F_getTicks(), 36000000000);
    EXPECT_FALSE(view.F_isCommandEnabled(CBaseViewPlan::E_cmdRefresh));
    EXPECT_FALSE(view.F_isCommandEnabled(35033));
    EXPECT_TRUE(view.F_isCommandEnabled(35036));

    view.P_onCommand(35697);
    EXPECT_EQ(sheet.F_getScalePlacement(), 2);
    EXPECT_TRUE(view.F_isCommandChecked(35697));
    view.P_onCommand(CBaseViewPlan::E_cmdPositionWgs84);
    EXPECT_EQ(sheet.F_getPositionType(), Business_Plan::E_positionWgs84);

    // The measure survives choosing the measure tool again, not another tool.
    ASSERT_TRUE(m_document->F_changePlanSheetView(&sheet, 1.0, 0.0, 0.0));
    view.P_onCommand(35036);
    view.P_startMeasure(QPoint(10, 10));
    ASSERT_NE(view.F_getMeasure(), nullptr);
    // Taken while the measure has its line, so that the loss of that one line can be checked
    // below.
    const int lines = view.F_getPanel().F_getLineCount();
    view.P_onCommand(35036);
    EXPECT_NE(view.F_getMeasure(), nullptr);
    view.P_onCommand(35031);
    EXPECT_EQ(view.F_getMeasure(), nullptr);
    // The measure's line goes with the measure.
    EXPECT_EQ(view.F_getPanel().F_getLineCount(), lines - 1);
    EXPECT_TRUE(view.F_isCommandChecked(35031));

    view.P_onCommand(CBaseViewPlan::E_cmdDistanceTravelled);
    // The position line and the distance line; the latter is there with its label even though the
    // sheet has no track.
    EXPECT_EQ(view.F_getPanel().F_getLineCount(), 2);
    EXPECT_EQ(view.F_getPanel().m_distanceText.substr(0, 4), "DT: ");
}

} // namespace

namespace
{
TEST_F(PlanView, DropsTakeAdjacentPositionPairsOnce)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(10, 45.0, 3.0, 1e-5, 1e-5));
    CTestPlanView& view = F_view();
    // The data model is built by hand, as the drops need fields in a chosen order. The last
    // argument is the field's nature, 1 for latitude and 2 for longitude as in the written file.
    Business_DataModel::CDataLayer layer(file, 1, "POS", "positions", 7, 1);
    Business_DataModel::CDataMeasureDef* heading = layer.F_addMeasure("heading", 1, "Heading", "", 16);
    Business_DataModel::CDataMeasureDef* latitude = layer.F_addMeasure("latitude", 2, "Latitude", "", 1);
    Business_DataModel::CDataMeasureDef* longitude = layer.F_addMeasure("longitude", 3, "Longitude", "", 2);
    Business_DataModel::CDataLayer split(file, 2, "SPLIT", "positions", 7, 1);
    Business_DataModel::CDataMeasureDef* alone = split.F_addMeasure("latitude", 1, "Latitude", "", 1);
    // Quality stands between latitude and longitude, so this channel holds both fields but no
    // adjacent pair.
    split.F_addMeasure("quality", 2, "Quality", "", 0);
    split.F_addMeasure("longitude", 3, "Longitude", "", 2);

    // The heading is refused though its channel has a pair: a dropped field has to be half of the
    // pair itself.
    EXPECT_FALSE(view.F_canDrop({}, heading, CBaseViewPlan::E_dropMeasure));
    EXPECT_FALSE(view.F_canDrop({}, alone, CBaseViewPlan::E_dropMeasure));
    EXPECT_FALSE(view.F_canDrop({}, &split, CBaseViewPlan::E_dropLayer));
    EXPECT_TRUE(view.F_canDrop({}, longitude, CBaseViewPlan::E_dropMeasure));
    // One field of the pair is enough; the view finds its neighbour and adds a single layer with
    // both.
    ASSERT_TRUE(view.F_drop({}, latitude, CBaseViewPlan::E_dropMeasure));
    const Business_Plan::CPlanLayerQdfTrack* track = F_onlyTrack();
    ASSERT_NE(track, nullptr);
    // The same pair again is refused; each refusal says why.
    EXPECT_FALSE(view.F_canDrop({}, &layer, CBaseViewPlan::E_dropLayer));
    // F_drop refuses by itself too and does not rely on F_canDrop having been asked first.
    EXPECT_FALSE(view.F_drop({}, &layer, CBaseViewPlan::E_dropLayer));
    EXPECT_EQ(view.F_getDropRefusal({}, &layer, CBaseViewPlan::E_dropLayer),
              "The plan view already shows this track");
    // The reason depends on what is dropped: a single field is told of the neighbour it needs, a
    // channel that it holds no pair.
    EXPECT_EQ(view.F_getDropRefusal({}, heading, CBaseViewPlan::E_dropMeasure),
              "A track needs a latitude field next to a longitude field");
    EXPECT_EQ(view.F_getDropRefusal({}, &split, CBaseViewPlan::E_dropLayer),
              "The plan view draws latitude and longitude: this item has neither");
    EXPECT_EQ(view.F_getDropRefusal({}, longitude, CBaseViewPlan::E_dropMeasure),
              "The plan view already shows this track");
    // A successful drop starts a load; it is waited out so that the test does not end in the
    // middle of it.
    P_waitForQueries();
}

// The pair in a group, as the data model files positions: the group and the channel give it, the
// group's pair first in the channel's order; the first track of an empty view is framed whole.
TEST_F(PlanView, GroupsAndChannelsGiveThePairTheyHold)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(600, 45.0, 3.0, 2e-5, 3e-5));
    CTestPlanView& view = F_view();
    Business_DataModel::CDataLayer layer(file, 1, "POS", "positions", 7, 1);
    layer.F_addMeasure("heading", 1, "Heading", "", 16);
    // Named empty because it holds no position; it does have a field, which must not count as one.
    Business_DataModel::CDataGroup* empty = layer.F_addGroup("Attitude", "");
    empty->F_addMeasure("heading", 1, "Heading", "", 16);
    Business_DataModel::CDataGroup* position = layer.F_addGroup("Position", "");
    position->F_addMeasure("latitude", 2, "Latitude", "", 1);
    position->F_addMeasure("longitude", 3, "Longitude", "", 2);
    position->F_addMeasure("quality", 4, "Quality", "", 13);

    // The calls go through the interface the variables view uses, where the kind of item is not
    // passed and the view has to find it out.
    Application_Base_View_Variables::IViewVariablesDropTarget& target = view;
    EXPECT_FALSE(target.F_canDrop({}, empty));
    EXPECT_EQ(target.F_getDropRefusal({}, empty),
              "The plan view draws latitude and longitude: this item has neither");
    EXPECT_TRUE(target.F_canDrop({}, &layer));
    ASSERT_TRUE(target.F_drop({}, position));
    const Business_Plan::CPlanLayerQdfTrack* track = F_onlyTrack();
    ASSERT_NE(track, nullptr);
    // The drop of the group has already made this track, so reaching the same pair through its
    // channel is a duplicate.
    EXPECT_FALSE(target.F_canDrop({}, &layer)) << "the channel's pair is the group's";
    P_waitForQueries();
    // About 1.3 km north by 1.4 km east: the wider side fills the view, with its margin.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    ASSERT_TRUE(view.F_getGraphic(track)->F_getExtent(xmin, ymin, xmax, ymax));
    int top = 0;
    int bottom = 0;
    view.P_getOverlayBands(top, bottom);
    // Both sides have to fit, so the larger of the two metres a pixel is taken. The height has
    // less room because of the overlay bands.
    const double fitted =
        std::max((xmax - xmin) / view.width(), (ymax - ymin) / (view.height() - top - bottom)) * 1.05;
    // The tolerance is relative, a millionth of the value.
    EXPECT_NEAR(view.F_getSheet()->F_getResolution(), fitted, fitted * 1e-6);
}
} // namespace

namespace
{
TEST_F(PlanView, MeasureToolFollowsTheMouse)
{
    CTestPlanView& view = F_view(1000, 800);
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    ASSERT_TRUE(m_document->F_changePlanSheetView(&sheet, 1.0, 0.0, 0.0));
    view.P_onCommand(35036);
    CBaseViewPlanOpenGlWnd& window = view.F_getWindow();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), window.mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    // A click alone measures nothing.
    send(QEvent::MouseButtonPress, {500, 400}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {500, 400}, Qt::LeftButton, Qt::NoButton);
    // A press alone creates no measure; the first move of a drag does.
    EXPECT_EQ(view.F_getMeasure(), nullptr);

    send(QEvent::MouseButtonPress, {500, 400}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {600, 400}, Qt::NoButton, Qt::LeftButton);
    ASSERT_NE(view.F_getMeasure(), nullptr);
    EXPECT_TRUE(view.F_getMeasure()->m_circleShown);
    EXPECT_NEAR(view.F_getMeasureBearing(), 90.0, 0.1);
    // The right button is pressed while the left stays held: this fixes a corner and does not end
    // the drag.
    send(QEvent::MouseButtonPress, {600, 400}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    send(QEvent::MouseMove, {600, 300}, Qt::NoButton, Qt::LeftButton);
    // (500, 400), (600, 400) and the moving end at (600, 300).
    EXPECT_EQ(view.F_getMeasure()->m_points.size(), 3u);
    send(QEvent::MouseButtonRelease, {600, 300}, Qt::LeftButton, Qt::NoButton);
    // The release hides the circle but keeps the measure and its line in the panel.
    EXPECT_FALSE(view.F_getMeasure()->m_circleShown);
    // The total holds both legs and the segment just the last one.
    EXPECT_GT(view.F_getMeasureTotal(), view.F_getMeasureSegment());
    EXPECT_EQ(view.F_getPanel().F_getLineCount(), 2);
}

TEST_F(PlanView, PointerAndCursorPositionsFillThePanel)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(100, 45.0, 3.0, 1e-4, 1e-4));
    CTestPlanView& view = F_view(1000, 800);
    Business_Plan::CPlanSheet& sheet = *view.F_getSheet();
    sheet.F_addQdfTrackLayer(file, "POS", "latitude", "longitude");
    view.P_rebuild();
    P_waitForQueries();
    // Projected positions carry the reference's name.
    view.P_showPointerPosition(333958.0, 5621521.0);
    // The easting used is that of 3 degrees east in Mercator.
    EXPECT_EQ(view.F_getPanel().m_prefix, "WGS84 / World mercator: ");
    EXPECT_EQ(view.F_getPanel().m_firstColumn.substr(0, 3), "N: ");
    view.P_onCommand(CBaseViewPlan::E_cmdPositionWgs84);
    // The same point is shown again after the change of type, so the difference in the texts comes
    // from the type alone.
    view.P_showPointerPosition(333958.0, 5621521.0);
    EXPECT_TRUE(view.F_getPanel().m_prefix.empty());
    EXPECT_EQ(view.F_getPanel().m_firstColumn.substr(0, 5), "Lat: ");

    // The time cursor on the track: its position and the distance travelled.
    m_document->P_setCurrentTime(ViewTest::F_time(50.0));
    view.P_onUpdate(Application_Base::E_hintTimeCursor, nullptr);
    const CG3DPlanLayerQdfTrack* graphic = view.F_getGraphic(sheet.F_getLayers().front().get());
    ASSERT_TRUE(graphic->F_hasCursor());
    double expected = 0.0;
    // At one fix a second, 50 s is fix 50, at 45 + 50 * 1e-4 = 45.005 and 3.005. The track is
    // nearly straight, so its 50 short legs add up to the direct geodesic within a millimetre.
    GeographicLib::Geodesic::WGS84().Inverse(45.0, 3.0, 45.005, 3.005, expected);
    EXPECT_NEAR(graphic->F_getDistanceTravelled(), expected, 1e-3);
    // Zero distance at the cursor time.
    const Business_Processing::CProcessingTime origin = ViewTest::F_time(50.0);
    // The new origin travels as the hint's data, by pointer; the cursor hint after it brings the
    // distance at the cursor up to date.
    view.P_onUpdate(Application_Base::E_hintDistanceOrigin, &origin);
    view.P_onUpdate(Application_Base::E_hintTimeCursor, nullptr);
    EXPECT_NEAR(graphic->F_getDistanceTravelled(), 0.0, 1e-9);
    // Before the track: no cursor.
    m_document->P_setCurrentTime(ViewTest::F_time(-5.0));
    view.P_onUpdate(Application_Base::E_hintTimeCursor, nullptr);
    // The graphic stays, as the points are still loaded; the cursor alone goes.
    EXPECT_FALSE(graphic->F_hasCursor());
}
} // namespace

namespace
{
TEST_F(PlanView, CurrentToolShowsInAProjectMainFrame)
{
    CTestPlanView& view = F_view();
    EXPECT_EQ(view.F_getCurrentToolCommand(), CBaseViewPlanOpenGlWnd::E_toolNavigation);
    // The command depends on the view's parent and not on the tool: the same view offers it once
    // it is inside a project main frame.
    EXPECT_FALSE(view.F_isCommandEnabled(CBaseViewPlan::E_cmdCurrentTool));
    Application_Base::CBaseProjectMainFrame frame(nullptr);
    view.setParent(&frame);
    EXPECT_TRUE(view.F_isCommandEnabled(CBaseViewPlan::E_cmdCurrentTool));
    view.P_onCommand(CBaseViewPlanOpenGlWnd::E_toolMesure);
    EXPECT_EQ(view.F_getCurrentToolCommand(), CBaseViewPlanOpenGlWnd::E_toolMesure);

    // The mini tool bar: its buttons in order, the tool button dropping down the two tools (the
    // current one checked), the time plots' view-all buttons doing nothing here.
    std::unique_ptr<QToolBar> bar(view.F_createMiniToolBar(nullptr));
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), CBaseViewPlan::F_getMiniToolBarCommands().size());
    for (int index = 0; index < actions.size(); ++index)
        EXPECT_EQ(actions[index]->data().toInt(), CBaseViewPlan::F_getMiniToolBarCommands()[index]);
    // One of the view-all buttons shared with the time plots; it is there to keep the bar's layout
    // but disabled.
    EXPECT_FALSE(actions[1]->isEnabled());
    ASSERT_NE(actions[0]->menu(), nullptr);
    const QList<QAction*> tools = actions[0]->menu()->actions();
    ASSERT_EQ(tools.size(), 2);
    EXPECT_FALSE(tools[0]->isChecked());
    // The measure tool was chosen before the bar was made, so the bar has to take its state from
    // the view and not start on navigation.
    EXPECT_TRUE(tools[1]->isChecked());
    tools[0]->trigger();
    EXPECT_EQ(view.F_getCurrentToolCommand(), CBaseViewPlanOpenGlWnd::E_toolNavigation);
    bar.reset();
    // The frame is a local and a Qt parent deletes its children, while m_view owns the view.
    // Without this the view would be deleted twice.
    view.setParent(nullptr);
}

TEST_F(PlanView, RegisteredWithTheVariablesViewItTakesItsDrops)
{
    Business_Processing::CQdfDataFile* file = F_addTrack(PlanTest::F_line(10, 45.0, 3.0, 1e-5, 1e-5));
    // A local, which would be destroyed before the fixture's view; the test therefore resets the
    // view itself at the end.
    Application_Base_View_Variables::CViewVariables variables(m_document.get());
    CTestPlanView& view = F_view();
    view.P_setVariablesView(&variables);
    // Registering twice must leave one entry, or a drop would find the same view two times.
    view.P_setVariablesView(&variables);
    ASSERT_EQ(variables.F_getDropTargets().size(), 1u);
    Application_Base_View_Variables::IViewVariablesDropTarget* target = variables.F_getDropTargets().front();
    EXPECT_EQ(target->F_getWnd(), &view);

    Business_DataModel::CDataLayer layer(file, 1, "POS", "positions", 7, 1);
    Business_DataModel::CDataMeasureDef* heading = layer.F_addMeasure("heading", 1, "Heading", "", 16);
    layer.F_addMeasure("latitude", 2, "Latitude", "", 1);
    layer.F_addMeasure("longitude", 3, "Longitude", "", 2);
    EXPECT_FALSE(target->F_canDrop({}, heading));
    // The refused drop is tried as well, and must add no layer: the size checked further down is
    // 1.
    EXPECT_FALSE(target->F_drop({}, heading));
    EXPECT_FALSE(target->F_canDrop({}, file)) << "a data file is no position field";
    EXPECT_TRUE(target->F_canDrop({}, &layer));
    ASSERT_TRUE(target->F_drop({}, &layer));
    ASSERT_EQ(view.F_getSheet()->F_getLayers().size(), 1u);
    P_waitForQueries();

    // A view that goes leaves the variables view's targets.
    m_view.reset();
    // The view takes itself off the list when destroyed; a pointer left behind would dangle at the
    // next drop.
    EXPECT_TRUE(variables.F_getDropTargets().empty());
}
} // namespace
