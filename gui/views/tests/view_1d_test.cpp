/*
 * Checks the time plot view through its commands, interactors and update hints, and reads the
 * outcome back from the sheet, the frames, the datasets and the document. SetUp writes a one-hour
 * mission file and an empty sheet; a test adds graphics with F_measure() and then opens the window
 * with F_view(). Only F_view(true) creates a query manager, so layout and mouse tests run without
 * loading data, while the others wait in F_waitForQueries() before they look. A test that changes
 * the sheet or the document directly sends the matching OnUpdate() hint itself, and dialogs and
 * the ribbon are replaced by callbacks or small frames.
 */
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/queries/async_query_manager.h"
#include "gui/framework/view_user_actions.h"
#include "gui/views/1d_graphic_dataset.h"
#include "gui/views/1d_graphic_enum_portlet.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/tooltip_ctrl.h"
#include "gui/views/variables_view.h"
#include "gui/views/view_1d.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

namespace
{
using Application_Base_View_1D::CView1D;
using Presentation_Graphics::C1DGraphicMeasurePortlet;
using Presentation_Graphics::C1DGraphicPortlet;
using ViewTest::c_second;
using ViewTest::F_period;

// Owns the mission file, the document and the window. The graphics, the sheet and the data file
// are plain pointers into the project; the view and its manager are the test's own and are dropped
// in TearDown.
class View1D : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        std::vector<ViewTest::S_sample> samples;
        for (int i = 0; i <= 36000; ++i)
        {
            ViewTest::S_sample sample;
            sample.ticks = static_cast<int64_t>(i) * c_second / 10;
            sample.heading = 180.0 + 90.0 * std::sin(i * 0.001);
            // Changes every 300 s and runs 0, 1, 2, 0 and so on: sample 7000 gives 7000 / 3000 =
            // 2.
            sample.status = (i / 3000) % 3;
            // Alternates between 1 and 2 every 900 s: sample 10000 gives 1 + 1 = 2. The two values
            // are what the grouping test expects to find.
            sample.mode = static_cast<uint8_t>(1 + (i / 9000) % 2);
            samples.push_back(sample);
        }
        m_path = m_dir.F_file("mission.qdf");
        ViewTest::P_writeMission(m_path, samples);
        // Kept so that a test can recompute what the view should draw, or alter some samples and
        // write the file again.
        m_samples = samples;
        m_file = m_document.m_project->F_addDataFile(m_path);
        // A fatal failure here returns from SetUp, and the test body, which would use the null
        // sheet, does not run.
        ASSERT_NE(m_file, nullptr);
        m_sheet = m_document.m_project->F_addGraphicSheet();
        m_sheet->P_setPeriod(F_period(0, 3600));
        m_sheet->P_setLegend(0);
    }
    void TearDown() override
    {
        // The view holds a plain pointer to the manager, so it has to be gone before the manager
        // is.
        m_view.reset();
        m_queries.reset();
        CGuiTest::TearDown();
    }

    // Puts a graphic of the mission's heading on the sheet, in front of the given one or, with
    // null, at the end. The height acts as a share of the view, not as pixels. An open view does
    // not show the graphic until it gets E_hintGraphicAdded.
    Business_Graphics::C1DGraphicMeasure* F_measure(uint32_t height,
                                                    const Business_Graphics::C1DGraphic* before = nullptr)
    {
        Business_Graphics::C1DGraphicMeasure* graphic =
            m_sheet->F_addMeasureGraphic("heading", m_file, "NAV", "heading", 16, "Heading", before);
        graphic->P_setHeight(height);
        return graphic;
    }
    // Builds and shows the window for the sheet as it stands. A second call replaces the view, so
    // references to the earlier one and its frames must not be used afterwards.
    CView1D& F_view(bool loading = false, int width = 800, int height = 600)
    {
        if (loading)
            m_queries = std::make_unique<Application::CAsyncQueryManager>();
        m_view = std::make_unique<CView1D>(&m_document, m_queries.get(), m_settings, nullptr);
        // Set before P_initialUpdate(), so that warnings of the very first load are collected too.
        m_view->m_warningSink = [this](const std::string& text) { m_warnings.push_back(text); };
        // The size is given before the initial update, so the first layout already uses the width
        // and height the test counts on.
        m_view->resize(width, height);
        m_view->show();
        m_view->P_initialUpdate();
        return *m_view;
    }
    // Runs the event loop until the view has no query left; the loads run on the loader thread.
    bool F_waitForQueries()
    {
        QElapsedTimer timer;
        timer.start();
        // Cancelled queries are waited for as well: a result that comes in after its cancellation
        // must have been dealt with before a test can say that it changed nothing.
        while ((!m_view->F_getPendingQueries().empty() || !m_view->F_getCancelledQueries().empty()) &&
               timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_view->F_getPendingQueries().empty() && m_view->F_getCancelledQueries().empty();
    }
    // Turns a share of the plot's width, and a distance below the plot's top, into a point of the
    // view. With a frame at (10, 10), an area at (60, 5) that is 700 wide, share 0.5 and no
    // scroll, x is 10 + 1 + 60 + 350 = 421 and y is 10 + 21 + 5 + 40 = 76. Both are cut to whole
    // pixels.
    QPoint F_plotPoint(const C1DGraphicPortlet& frame, double share, int dy = 40) const
    {
        const QRectF area = frame.F_getPlot().F_getPlottingArea().m_rectangle;
        return {frame.F_getRect().left + 1 + static_cast<int>(area.x() + share * area.width()),
                frame.F_getRect().top + 21 + static_cast<int>(area.y()) + dy - m_view->F_getScrollY()};
    }
    // Hands the key straight to the current interactor, so keyboard focus plays no part. Whether
    // it was handled is not reported; tests look at the effect.
    void P_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        bool handled = false;
        m_view->F_getInteractor()->P_onKeyDown(key, 1, modifiers, handled);
    }
    // A gesture is P_press(), one or more P_move() and then P_release() or Escape. The view keeps
    // the drag between these calls, and a move without a press only hovers.
    void P_press(const QPoint& point)
    {
        bool handled = false;
        m_view->F_getInteractor()->P_onLButtonDown(Qt::NoModifier, point.x(), point.y(), handled);
    }
    void P_move(const QPoint& point)
    {
        bool handled = false;
        m_view->F_getInteractor()->P_onMouseMove(Qt::NoModifier, point.x(), point.y(), handled);
    }
    void P_release(const QPoint& point)
    {
        bool handled = false;
        m_view->F_getInteractor()->P_onLButtonUp(Qt::NoModifier, point.x(), point.y(), handled);
    }
    // A wheel turn at a point of the view, as the window system hands it (120 a notch, positive
    // away from the user).
    void P_wheel(const QPoint& point, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The turn goes into the angle delta and the pixel delta stays empty. Unlike the mouse
        // helpers, this passes through the widget's event handling, and sendEvent() returns after
        // the view has dealt with it.
        QWheelEvent event(QPointF(point), QPointF(m_view->mapToGlobal(point)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.get(), &event);
    }
    double F_seconds(const Business_Processing::CProcessingTime& time) const
    {
        return time.F_getElapsedTime().F_getSeconds();
    }

    // Declared before the document and the view, hence destroyed after them: the directory
    // outlives the objects that were given paths inside it.
    QdfTest::CTempDir m_dir;
    std::string m_path;
    ViewTest::CTestDocument m_document;
    Business_Processing::CQdfDataFile* m_file = nullptr;
    Business_Graphics::C1DGraphicSheet* m_sheet = nullptr;
    Application_Base_View_1D::S_view1DSettings m_settings;
    // Null unless a test asked F_view() for loading. Declared before m_view, so the default order
    // of destruction is right as well.
    std::unique_ptr<Application::CAsyncQueryManager> m_queries;
    std::unique_ptr<CView1D> m_view;
    // Texts the view sent to its warning sink, in order of arrival.
    std::vector<std::string> m_warnings;
    std::vector<ViewTest::S_sample> m_samples;
};

// The frames share the view's height in proportion to their graphics' heights, 10 pixels apart.
TEST_F(View1D, FramesShareTheViewsHeightInSheetOrder)
{
    Business_Graphics::C1DGraphicMeasure* first = F_measure(100);
    Business_Graphics::C1DGraphicMeasure* second = F_measure(300);
    F_measure(200);
    CView1D& view = F_view(false, 800, 850);
    // Read afresh from the view on each call, since frames are added, removed and laid out again
    // during the test.
    const auto tops = [&]
    {
        std::vector<int32_t> values;
        for (const auto& portlet : view.F_getPortlets())
            values.push_back(portlet->F_getRect().top);
        return values;
    };
    const auto heights = [&]
    {
        std::vector<int32_t> values;
        for (const auto& portlet : view.F_getPortlets())
            values.push_back(portlet->F_getRect().F_height());
        return values;
    };
    // 850 less four gaps is 810, shared 1 : 3 : 2.
    EXPECT_EQ(heights(), (std::vector<int32_t>{135, 405, 270}));
    // Each top is the previous top plus that frame's height plus 10: 10, 10 + 135 + 10 = 155, 155
    // + 405 + 10 = 570. The last frame ends at 840, which leaves the bottom gap.
    EXPECT_EQ(tops(), (std::vector<int32_t>{10, 155, 570}));
    EXPECT_EQ(view.F_getScrollTotal(), 850);
    EXPECT_FALSE(view.F_isScrollBarEnabled());
    EXPECT_EQ(view.F_getSelectedPortlet(), nullptr);
    for (const auto& portlet : view.F_getPortlets())
        EXPECT_EQ(portlet->F_getRect().right, view.F_getClientWidth() - 10);

    // A graphic added before the second takes its place and its share.
    Business_Graphics::C1DGraphicMeasure* inserted = F_measure(200, second);
    view.OnUpdate(Application_Base::E_hintGraphicAdded, inserted);
    // Five gaps leave 800 pixels for shares of 100, 200, 300 and 200, so here the pixels equal the
    // heights.
    EXPECT_EQ(heights(), (std::vector<int32_t>{100, 200, 300, 200}));
    EXPECT_EQ(tops(), (std::vector<int32_t>{10, 120, 330, 640}));
    EXPECT_EQ(view.F_getSelectedPortlet(), view.F_getPortlet(inserted));
    // The hint comes while the graphic still exists, because the view finds the frame to drop by
    // it; the sheet deletes the graphic afterwards.
    view.OnUpdate(Application_Base::E_hintGraphicAboutToBeRemoved, inserted);
    m_sheet->F_removeGraphic(inserted);
    EXPECT_EQ(heights(), (std::vector<int32_t>{135, 405, 270}));
    view.OnUpdate(Application_Base::E_hintGraphicAboutToBeRemoved, first);
    // Two frames share 850 - 30 = 820 as 3 : 2, that is 492 and 328, so the second starts at 10 +
    // 492 + 10 = 512.
    EXPECT_EQ(tops(), (std::vector<int32_t>{10, 512}));
    m_sheet->F_removeGraphic(first);

    // Shares below a frame's minimum give it its minimum; the others share the rest.
    Business_Graphics::C1DGraphicMeasure* small = F_measure(20, second);
    view.OnUpdate(Application_Base::E_hintGraphicAdded, small);
    // Of 810 pixels a share of 20 in 520 would be about 31, below the minimum of 80. The frame
    // gets 80, and the 730 left are split 3 : 2 into 438 and 292.
    EXPECT_EQ(heights(), (std::vector<int32_t>{80, 438, 292}));
    // Only when the minimums do not fit does the view scroll.
    view.resize(800, 250);
    EXPECT_EQ(heights(), (std::vector<int32_t>{80, 80, 80}));
    // Three minimums of 80 and four gaps of 10 need 280 pixels, more than the 250 of the window.
    EXPECT_EQ(view.F_getScrollTotal(), 280);
    EXPECT_TRUE(view.F_isScrollBarEnabled());
    view.resize(800, 400);
    EXPECT_EQ(view.F_getScrollTotal(), 400);
    EXPECT_FALSE(view.F_isScrollBarEnabled());
}

// A bucket is the stretch of time that one pixel column of the plot covers, so its width must
// change with the window, the legend and the period.
TEST_F(View1D, BucketWidthFollowsThePlotWidth)
{
    F_measure(150);
    CView1D& view = F_view();
    const C1DGraphicPortlet& frame = *view.F_getPortlets().front();
    const int32_t axis = frame.F_getAxisWidthSetting();
    // Make the plot 720 pixels wide: the frame less its border, the axis and 3 pixels.
    view.resize(720 + 3 + axis + 2 + 20, 600);
    EXPECT_EQ(view.F_getBucketWidth().F_getTicks(), 5 * c_second);
    m_sheet->P_setLegend(1);
    view.OnUpdate(Application_Base::E_hintLegendPlacement, m_sheet);
    // The legend takes the width its name needs, at least 150 pixels.
    const int32_t legend = frame.F_getLegendWidth();
    EXPECT_GE(legend, 150);
    // The legend takes its width from the plot: with 150 pixels, 3600 s over 570 columns give
    // about 6.32 s a bucket. Rounded to whole ticks, so the comparison can be exact.
    EXPECT_EQ(view.F_getBucketWidth().F_getTicks(),
              static_cast<int64_t>(std::llround(3600.0 / (720 - legend) * c_second)));

    // A frame too narrow for its plot, and an empty period, divide by nothing.
    view.resize(30, 600);
    // The bucket is the whole period, as if the plot were one pixel wide.
    EXPECT_EQ(view.F_getBucketWidth().F_getTicks(), 3600 * c_second);
    m_sheet->P_setPeriod(F_period(100, 100));
    EXPECT_EQ(view.F_getBucketWidth().F_getTicks(), 0);
    view.P_requestChannel(m_file, "NAV");
    EXPECT_TRUE(view.F_getPendingQueries().empty());
}

// Follows a channel from its query to the envelope drawn, checks that envelope against the samples
// themselves, and then looks at which changes of the period ask for data again.
TEST_F(View1D, LoadsOffTheGuiThreadAndSharesDatasets)
{
    Business_Graphics::C1DGraphicMeasure* graphic = F_measure(150);
    graphic->F_addCurve(m_file, "NAV", "heading", "Heading again", 16);
    CView1D& view = F_view(true);
    // Both curves of the channel need one query.
    ASSERT_EQ(view.F_getPendingQueries().size(), 1u);
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlets().front().get());
    EXPECT_TRUE(frame->F_isLoading());
    ASSERT_TRUE(F_waitForQueries());
    ASSERT_EQ(view.F_getDatasets().size(), 1u);
    const Presentation_Graphics::C1DGraphicDataset& dataset = *view.F_getDatasets().front();
    // One dataset serves both curves of the frame and counts two uses, one for each curve.
    EXPECT_EQ(dataset.F_getUseCount(frame), 2);
    EXPECT_FALSE(frame->F_isLoading());
    EXPECT_TRUE(frame->F_getWarning().empty());
    // Bounded by the plot width, not by the 36001 packets.
    const double buckets = 3600.0 / dataset.F_getBucketDuration().F_getSeconds();
    // At most one packet per bucket, with 3 to spare for the ends of the period.
    EXPECT_LE(dataset.F_getValuePackets().size(), static_cast<std::size_t>(buckets) + 3);
    EXPECT_GT(frame->F_getValueMaximum(), frame->F_getValueMinimum());
    // What the curve draws for each pixel column is the lowest and highest heading of the packets
    // in that column's time (the last column, opened by the packet that ended the read, aside).
    const Tools_Plot2D::CPlot2DDataSource& source =
        *frame->F_getSerieMap().begin()->second->F_getDataSource();
    ASSERT_TRUE(source.F_hasEnvelope());
    const int64_t w = dataset.F_getBucketDuration().F_getTicks();
    // Written as index + 1 < count so that the last column is left out and a count of 0 does not
    // wrap around, as count - 1 would in unsigned arithmetic.
    for (uint32_t index = 0; index + 1 < source.F_getCount(); ++index)
    {
        Tools_DateTime::CDateTime centre;
        ASSERT_TRUE(dataset.F_getMinimumPackets()[index]->F_getDate(centre));
        // A bucket's packet is dated at its centre, so the bucket starts half a width earlier.
        // With a width of 5 s a centre at 12.5 s stands for the samples from 10 s up to, but not
        // including, 15 s.
        const int64_t from = static_cast<int64_t>(centre.F_getTicks()) - w / 2;
        // Start values that a real heading replaces at once; a column without samples would keep
        // them and fail the comparison.
        double low = 1e300, high = -1e300;
        for (const ViewTest::S_sample& sample : m_samples)
            if (sample.ticks >= from && sample.ticks < from + w)
            {
                low = std::min(low, sample.heading);
                high = std::max(high, sample.heading);
            }
        double x = 0, drawnLow = 0, drawnHigh = 0;
        ASSERT_TRUE(source.F_getLow(index, x, drawnLow));
        ASSERT_TRUE(source.F_getHigh(index, x, drawnHigh));
        // Compared exactly: the envelope has to give back values of the samples, not averages of
        // them.
        EXPECT_EQ(drawnLow, low) << index;
        EXPECT_EQ(drawnHigh, high) << index;
    }

    // A width 10 % off asks again; less does not. Within the loaded period the data stay.
    const Tools_DateTime::CDateTimeSpan loaded = dataset.F_getBucketDuration();
    // At the same plot width a period 5 % shorter means buckets 5 % narrower, which is within the
    // tolerance; the 15 % further down is not.
    m_sheet->P_setPeriod(F_period(0, 3600 * 0.95));
    view.OnUpdate(Application_Base::E_hintSheetTimeScale, m_sheet);
    EXPECT_TRUE(view.F_getPendingQueries().empty());
    m_sheet->P_setPeriod(F_period(0, 3600 * 0.85));
    view.OnUpdate(Application_Base::E_hintSheetTimeScale, m_sheet);
    EXPECT_EQ(view.F_getPendingQueries().size(), 1u);
    ASSERT_TRUE(F_waitForQueries());
    EXPECT_NE(view.F_getDatasets().back()->F_getBucketDuration(), loaded);
    // A result that arrives after its cancellation installs nothing.
    const std::size_t before = view.F_getDatasets().size();
    view.P_refresh();
    // Cancelled before the event loop has run again. The wait then lets the cancelled load come to
    // its end, and the number of datasets must be as before.
    view.P_cancelChannelQueries(m_file, "NAV");
    ASSERT_TRUE(F_waitForQueries());
    EXPECT_EQ(view.F_getDatasets().size(), before);
}

// Takes a group of curves through its life: curves appear with the data, one is deleted and stays
// hidden over a reload, a second group uses what is loaded, and the hidden value returns after it
// is shown again.
TEST_F(View1D, GroupedChannelCreatesCurvesPerValue)
{
    Business_DataModel::CDataLayer* layer = m_document.m_project->F_getDataModel().F_findLayer(m_file, "NAV");
    ASSERT_NE(layer, nullptr);
    // The layer is told to group by mode before the view loads it, so the load splits the channel
    // into one dataset for each mode.
    layer->P_addGroupingMeasure(layer->F_findFieldDef("mode"));
    Business_Graphics::C1DGraphicMeasure* graphic = m_sheet->F_addMeasureGraphic(
        "by mode", m_file, "NAV", "heading", "mode", 16, "Heading by mode", nullptr);
    graphic->P_setHeight(150);
    Business_Graphics::C1DCurveGroup* group = graphic->F_getCurveGroups().front().get();
    // Cleared so that the flag seen after the load comes from the curves the load created.
    m_document.P_setModified(false);
    CView1D& view = F_view(true);
    ASSERT_TRUE(F_waitForQueries());
    // The data of each mode met gave a curve, which took that mode's dataset; each curve is an edit
    // of the project, labelled with the grouping field and its value.
    ASSERT_EQ(group->F_getCurves().size(), 2u);
    EXPECT_TRUE(m_document.F_isModified());
    const std::string mode = layer->F_findFieldDef("mode")->F_getDisplayLabel();
    for (const auto& curve : group->F_getCurves())
        EXPECT_EQ(curve->F_getLabel(),
                  mode + " = " + std::to_string(curve->F_getGroupingValue()) + " Heading by mode");
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlet(graphic));
    for (const auto& curve : group->F_getCurves())
    {
        const Presentation_Graphics::C1DGraphicDataset* dataset = frame->F_getDatasetMap().at(curve.get());
        ASSERT_NE(dataset, nullptr);
        EXPECT_EQ(dataset->F_getGroupingValue(), curve->F_getGroupingValue());
    }
    // A removed value of a group of several stays hidden when the channel loads again.
    view.P_setSelectedPortlet(frame);
    // Stands for a click on the curve. Delete acts on the selected curve of the selected frame, so
    // both are set.
    frame->F_getPlot().m_selected = frame->F_getSerieMap().at(group->F_getCurves().front().get());
    // Noted before the command, which removes the curve it is read from.
    const int32_t hidden = group->F_getCurves().front()->F_getGroupingValue();
    EXPECT_FALSE(view.F_isCommandEnabled(CView1D::E_cmdShowHiddenValues)) << "nothing hidden yet";
    view.P_onCommand(CView1D::E_cmdDelete);
    ASSERT_EQ(group->F_getCurves().size(), 1u);
    view.P_refresh();
    ASSERT_TRUE(F_waitForQueries());
    ASSERT_EQ(group->F_getCurves().size(), 1u);
    EXPECT_NE(group->F_getCurves().front()->F_getGroupingValue(), hidden);
    // Looked up again by its graphic after the reload and not taken from the earlier pointer.
    frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlet(graphic));

    // A group added later takes its curves from the datasets still loaded (the hidden value's
    // went with its last user), without a query.
    Business_Graphics::C1DCurveGroup* second =
        graphic->F_addCurveGroup(m_file, "NAV", "sdNorth", "mode", "SD by mode", 16);
    ASSERT_NE(second, nullptr);
    view.OnUpdate(Application_Base::E_hintCurveGroupAdded, second);
    // Just one curve: the dataset of the mode that is still drawn is the only one left to take
    // from.
    ASSERT_EQ(second->F_getCurves().size(), 1u);
    EXPECT_NE(second->F_getCurves().front()->F_getGroupingValue(), hidden);
    EXPECT_TRUE(view.F_getPendingQueries().empty());

    // Shown again, the value gets its curve back when the channel loads again.
    view.P_setSelectedPortlet(frame);
    frame->F_getPlot().m_selected = frame->F_getSerieMap().at(group->F_getCurves().front().get());
    ASSERT_TRUE(view.F_isCommandEnabled(CView1D::E_cmdShowHiddenValues));
    m_document.P_setModified(false);
    view.P_onCommand(CView1D::E_cmdShowHiddenValues);
    // The command empties the list of hidden values and marks the project as modified, but the
    // curve itself returns only with the reload below.
    EXPECT_TRUE(group->F_getHiddenGroupingValues().empty());
    EXPECT_TRUE(m_document.F_isModified());
    view.P_refresh();
    ASSERT_TRUE(F_waitForQueries());
    ASSERT_EQ(group->F_getCurves().size(), 2u);
    // Searched for, since the place of the returned curve in the group is not fixed here.
    EXPECT_TRUE(std::any_of(group->F_getCurves().begin(), group->F_getCurves().end(),
                            [hidden](const auto& curve) { return curve->F_getGroupingValue() == hidden; }));
    EXPECT_FALSE(view.F_isCommandEnabled(CView1D::E_cmdShowHiddenValues));
}

// When a read stops early the user is warned and the part that was read is still shown.
TEST_F(View1D, PartialReadWarns)
{
    std::vector<ViewTest::S_sample> samples;
    for (int i = 0; i < 100; ++i)
        samples.push_back({i * c_second, static_cast<double>(i)});
    // Overwrites the mission under the same path before a view exists, so m_file stays the
    // project's data file and the load meets the new content.
    ViewTest::P_writeMission(m_path, samples, 60);
    m_sheet->P_setPeriod(F_period(0, 99));
    F_measure(150);
    CView1D& view = F_view(true);
    ASSERT_TRUE(F_waitForQueries());
    // One warning that names the channel, another kept on the frame, and a dataset all the same.
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings.front().find("NAV"), std::string::npos);
    EXPECT_FALSE(view.F_getPortlets().front()->F_getWarning().empty());
    ASSERT_EQ(view.F_getDatasets().size(), 1u);
}

// Runs the pan, zoom and statistics tools through a full drag and through Escape. A cancelled drag
// must leave the period and the value range as they were at the press.
TEST_F(View1D, PanZoomAndEscape)
{
    F_measure(200);
    CView1D& view = F_view();
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlets().front().get());
    // A known range, so that a change of the values by a tool can be told from none.
    ASSERT_TRUE(frame->F_setValueRange(0, 100));
    const Business_Processing::CProcessingPeriod start = m_sheet->F_getPeriod();

    // Pan: the drag moves the period, Escape puts it back, a release keeps the move.
    view.P_onCommand(CView1D::E_cmdPanTool);
    P_press(F_plotPoint(*frame, 0.5));
    ASSERT_NE(view.F_getPanDrag(), nullptr);
    P_move(F_plotPoint(*frame, 0.6));
    EXPECT_NE(m_sheet->F_getPeriod(), start);
    P_key(Qt::Key_Escape);
    EXPECT_EQ(view.F_getPanDrag(), nullptr);
    EXPECT_EQ(m_sheet->F_getPeriod(), start);
    EXPECT_DOUBLE_EQ(frame->F_getValueMaximum(), 100);
    P_press(F_plotPoint(*frame, 0.5));
    P_move(F_plotPoint(*frame, 0.6));
    P_release(F_plotPoint(*frame, 0.6));
    // Dragging to the right pulls the plot along with the pointer, so the period moves to earlier
    // times, here by about a tenth of the hour.
    EXPECT_LT(m_sheet->F_getPeriod().F_getStart(), start.F_getStart());
    m_sheet->P_setPeriod(start);

    // Zoom: Escape during the rubber band changes nothing.
    view.P_onCommand(CView1D::E_cmdZoomTool);
    P_press(F_plotPoint(*frame, 0.2));
    P_move(F_plotPoint(*frame, 0.4, 80));
    ASSERT_NE(view.F_getZoomDrag(), nullptr);
    P_key(Qt::Key_Escape);
    EXPECT_EQ(view.F_getZoomDrag(), nullptr);
    EXPECT_EQ(m_sheet->F_getPeriod(), start);
    EXPECT_DOUBLE_EQ(frame->F_getValueMinimum(), 0);
    EXPECT_DOUBLE_EQ(frame->F_getValueMaximum(), 100);
    // A click zooms about the clicked time, which keeps its place.
    const QPoint click = F_plotPoint(*frame, 0.3);
    Business_Processing::CProcessingTime t;
    // Read before the click, since the click changes which time lies under the point.
    ASSERT_TRUE(view.F_getTimeAt(click, t));
    P_press(click);
    P_release(click);
    const double seconds = t.F_getElapsedTime().F_getSeconds();
    // The click halves the period around t. For t at 1080 s the start goes to 540 s and the end to
    // 1080 + 2520 / 2 = 2340 s, so t keeps its share of 0.3.
    EXPECT_NEAR(m_sheet->F_getPeriod().F_getStart().F_getElapsedTime().F_getSeconds(), seconds / 2, 1e-6);
    EXPECT_NEAR(m_sheet->F_getPeriod().F_getEnd().F_getElapsedTime().F_getSeconds(),
                seconds + (3600 - seconds) / 2, 1e-6);
    EXPECT_LT(frame->F_getValueMaximum() - frame->F_getValueMinimum(), 100);
    // A press outside any plot starts nothing.
    P_press(QPoint(2, 2));
    EXPECT_EQ(view.F_getZoomDrag(), nullptr);

    // Statistics: Escape opens no dialog, a release asks for the band's period.
    int dialogs = 0;
    CView1D::S_statisticsRequest asked;
    // Stands in for the dialog: it counts the calls, copies the request and returns false, like a
    // dialog that was cancelled.
    view.m_statisticsDialog = [&](CView1D::S_statisticsRequest& request)
    {
        ++dialogs;
        asked = request;
        return false;
    };
    view.P_onCommand(CView1D::E_cmdStatisticsTool);
    P_press(F_plotPoint(*frame, 0.6));
    P_move(F_plotPoint(*frame, 0.4));
    ASSERT_NE(view.F_getStatisticsDrag(), nullptr);
    P_key(Qt::Key_Escape);
    EXPECT_EQ(view.F_getStatisticsDrag(), nullptr);
    EXPECT_EQ(dialogs, 0);
    // Dragged from right to left on purpose: the period asked for must still run from the earlier
    // to the later time.
    P_press(F_plotPoint(*frame, 0.6));
    P_move(F_plotPoint(*frame, 0.4));
    P_release(F_plotPoint(*frame, 0.4));
    EXPECT_EQ(dialogs, 1);
    EXPECT_LT(asked.period.F_getStart(), asked.period.F_getEnd());
    EXPECT_EQ(asked.field, "heading");

    // Aborting from outside ends the drag unchanged and brings the selection tool back.
    view.P_onCommand(CView1D::E_cmdPanTool);
    const Business_Processing::CProcessingPeriod beforeAbort = m_sheet->F_getPeriod();
    P_press(F_plotPoint(*frame, 0.5));
    P_move(F_plotPoint(*frame, 0.7));
    view.P_abortDrag();
    // Ending a drag from outside undoes it like Escape, and in addition the current tool changes.
    EXPECT_EQ(m_sheet->F_getPeriod(), beforeAbort);
    EXPECT_EQ(view.F_getCurrentInteractor(), &view.F_getSelectInteractor());
}

// The gap between two graphics is a splitter: the drag moves height from one to the other, the
// release stores both shares, Escape puts them back.
TEST_F(View1D, TheGapBetweenTwoGraphicsSplitsTheirHeight)
{
    Business_Graphics::C1DGraphicMeasure* upper = F_measure(150);
    Business_Graphics::C1DGraphicMeasure* lower = F_measure(150);
    Business_Graphics::C1DGraphicMeasure* last = F_measure(300);
    // The heights add up to 600 and the gaps to 40, so in a window of 640 pixels a frame is as
    // high as its graphic's height says.
    CView1D& view = F_view(false, 800, 640);
    C1DGraphicPortlet* above = view.F_getPortlet(upper);
    C1DGraphicPortlet* below = view.F_getPortlet(lower);
    ASSERT_EQ(above->F_getRect().F_height(), 150);
    ASSERT_EQ(below->F_getRect().F_height(), 150);
    // The middle of the 10-pixel gap below the upper frame.
    const int32_t gap = above->F_getRect().bottom + 5;
    EXPECT_EQ(view.F_getSplitterAt(QPoint(200, above->F_getRect().bottom - 3)), nullptr)
        << "inside the frame";
    // A splitter is named by the frame above it.
    EXPECT_EQ(view.F_getSplitterAt(QPoint(200, gap)), above);
    EXPECT_EQ(view.F_getSplitterAt(QPoint(200, view.F_getPortlet(last)->F_getRect().bottom + 2)), nullptr)
        << "the last frame's bottom splits nothing";

    P_press(QPoint(200, gap));
    P_move(QPoint(200, gap + 40));
    EXPECT_EQ(above->F_getRect().F_height(), 190);
    EXPECT_EQ(below->F_getRect().F_height(), 110);
    EXPECT_EQ(view.F_getPortlet(last)->F_getRect().F_height(), 300) << "the others keep theirs";
    P_key(Qt::Key_Escape);
    // The frames moved during the drag while the graphics kept their heights, so Escape has only
    // the layout to put back.
    EXPECT_EQ(above->F_getRect().F_height(), 150);
    EXPECT_EQ(upper->F_getHeight(), 150u);

    // Past the lower frame's minimum the gap stops; the release stores the two shares.
    P_press(QPoint(200, gap));
    P_move(QPoint(200, gap + 500));
    // The two frames have 300 pixels between them; the lower one stops at its minimum of 80
    // although the pointer went on.
    EXPECT_EQ(below->F_getRect().F_height(), 80);
    // Measured from the press and not from where the gap stopped: 30 pixels down give 180 and 120.
    P_move(QPoint(200, gap + 30));
    P_release(QPoint(200, gap + 30));
    EXPECT_FALSE(view.F_hasCapture());
    EXPECT_EQ(upper->F_getHeight(), 180u);
    EXPECT_EQ(lower->F_getHeight(), 120u);
    EXPECT_EQ(last->F_getHeight(), 300u);
    EXPECT_EQ(above->F_getRect().F_height(), 180);
    EXPECT_EQ(below->F_getRect().F_height(), 120);

    // The shares hold when the window grows: the frames keep their proportions.
    view.resize(800, 1240);
    // The window now leaves 1240 - 40 = 1200 pixels for heights that add up to 600, so each frame
    // is twice as high.
    EXPECT_EQ(above->F_getRect().F_height(), 360);
    EXPECT_EQ(below->F_getRect().F_height(), 240);
}

// Cursors are applied when the mouse moves over the view, so a move follows each change of tool
// before the cursor is read.
TEST_F(View1D, ToolsShowTheProgramsCursors)
{
    F_measure(150);
    F_measure(150);
    CView1D& view = F_view();
    C1DGraphicPortlet* frame = view.F_getPortlets().front().get();
    // Pairs each tool with the cursor number it must report; 0 stands for the ordinary arrow.
    const struct
    {
        Application_Base_View_1D::CView1DInteractor* tool;
        uint16_t cursor;
    } tools[] = {{&view.F_getSelectInteractor(), 0},
                 {&view.F_getPanInteractor(), 6022},
                 {&view.F_getZoomInteractor(), 6023},
                 {&view.F_getTimeSynchroInteractor(), 6024},
                 {&view.F_getStatisticsInteractor(), 6025}};
    for (const auto& tool : tools)
    {
        // Set directly and not by command, because the command of the time synchronisation tool is
        // disabled while no file is chosen for it.
        view.P_setCurrentInteractor(tool.tool);
        ASSERT_EQ(tool.tool->F_getCursorId(), tool.cursor);
        P_move(F_plotPoint(*frame, 0.5));
        const QCursor shown = view.cursor();
        if (tool.cursor == 0)
            EXPECT_EQ(shown.shape(), Qt::ArrowCursor);
        else
        {
            EXPECT_EQ(shown.shape(), Qt::BitmapCursor) << tool.cursor;
            EXPECT_EQ(shown.hotSpot(), QPoint(1, 1)) << tool.cursor;
            EXPECT_EQ(shown.pixmap().size(), QSize(32, 32)) << tool.cursor;
        }
    }

    // Dragging a splitter out of the window's side shows the "no" circle, pointing with its centre.
    view.P_onCommand(CView1D::E_cmdSelectTool);
    const int32_t bottom = frame->F_getRect().bottom;
    P_move(QPoint(200, bottom + 5));
    EXPECT_EQ(view.cursor().shape(), Qt::SplitVCursor);
    P_press(QPoint(200, bottom + 5));
    P_move(QPoint(200, bottom + 20));
    EXPECT_EQ(view.cursor().shape(), Qt::SplitVCursor);
    // Ten pixels left of the window, where a release would be out of place; the splitter is still
    // being dragged.
    P_move(QPoint(-10, bottom + 20));
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(16, 15));
    // Ends the drag so that the window is not torn down in the middle of one.
    P_key(Qt::Key_Escape);
}

// Keys and commands act on the selected frame for values and on the sheet for time, with Shift
// choosing between the two for the same letter.
TEST_F(View1D, KeysAndCommands)
{
    F_measure(200);
    CView1D& view = F_view();
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlets().front().get());
    view.P_setSelectedPortlet(frame);
    ASSERT_TRUE(frame->F_setValueRange(0, 10));
    view.P_onCommand(CView1D::E_cmdZoomTool);
    // Z keeps the middle and halves the range: 0 to 10 becomes 2.5 to 7.5. With Shift it does the
    // same to the time, 0 to 3600 s becoming 900 to 2700 s, and U with Shift doubles it back.
    P_key(Qt::Key_Z);
    EXPECT_DOUBLE_EQ(frame->F_getValueMinimum(), 2.5);
    EXPECT_DOUBLE_EQ(frame->F_getValueMaximum(), 7.5);
    P_key(Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(m_sheet->F_getPeriod(), F_period(900, 2700));
    P_key(Qt::Key_U, Qt::ShiftModifier);
    EXPECT_EQ(m_sheet->F_getPeriod(), F_period(0, 3600));
    m_sheet->P_setPeriod(F_period(0, 100));
    // A scroll moves by a quarter of what is shown: 25 s of 100 s here, and 2.5 of 10 for the
    // values below.
    view.P_onCommand(CView1D::E_cmdScrollRight);
    EXPECT_EQ(m_sheet->F_getPeriod(), F_period(25, 125));
    // Set again because the zoom above left 2.5 to 7.5.
    ASSERT_TRUE(frame->F_setValueRange(0, 10));
    view.P_onCommand(CView1D::E_cmdScrollUp);
    EXPECT_DOUBLE_EQ(frame->F_getValueMinimum(), 2.5);
    EXPECT_DOUBLE_EQ(frame->F_getValueMaximum(), 12.5);
    // The range went to the graphic through the document.
    EXPECT_DOUBLE_EQ(frame->F_getMeasureGraphic()->F_getVerticalMaximum(), 12.5);
    view.P_onCommand(CView1D::E_cmdLegendRight);
    EXPECT_EQ(m_sheet->F_getLegend(), 2);
    EXPECT_EQ(frame->F_getLegendPlacement(), 2);
    // With no curve selected in the frame, the command removes the whole graphic, from the view
    // and from the sheet.
    view.P_onCommand(CView1D::E_cmdDelete);
    EXPECT_TRUE(view.F_getPortlets().empty());
    EXPECT_TRUE(m_sheet->F_getGraphics().empty());
}

// Checks how plots are spread over pages, the text that copying data yields, and that printing and
// the preview both draw.
TEST_F(View1D, PagesAndCopiedData)
{
    using Pages = std::vector<CView1D::S_printedPageInfo>;
    const auto firsts = [](const Pages& pages)
    {
        std::vector<std::size_t> values;
        for (const auto& page : pages)
            values.push_back(page.first);
        return values;
    };
    EXPECT_TRUE(CView1D::F_paginate({}, 1000, 118).empty());
    // Two plots and the space between them take 400 + 118 + 400 = 918 of 1000; a third would need
    // 1436 and opens the next page.
    EXPECT_EQ(firsts(CView1D::F_paginate({400, 400, 400}, 1000, 118)), (std::vector<std::size_t>{0, 2}));
    // A plot higher than the page gets a page to itself, and the one after it starts another.
    EXPECT_EQ(firsts(CView1D::F_paginate({300, 1200, 300}, 1000, 118)), (std::vector<std::size_t>{0, 1, 2}));
    // The last index belongs to the page: the first page holds plots 0 and 1.
    EXPECT_EQ(CView1D::F_paginate({400, 400, 400}, 1000, 118).front().last, 1u);

    // The heading is not given from 20 s to 30 s.
    for (std::size_t i = 200; i < 300; ++i)
        m_samples[i].heading = std::nan("");
    ViewTest::P_writeMission(m_path, m_samples);
    F_measure(150);
    m_sheet->P_setPeriod(F_period(0, 100));
    CView1D& view = F_view(true);
    ASSERT_TRUE(F_waitForQueries());
    view.P_setSelectedPortlet(view.F_getPortlets().front().get());
    std::string text;
    ASSERT_TRUE(view.F_getCopyDataText(text));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "timestamp\tvalue\tcount\tmin\tmax");
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // Each row ends with a line feed, so there is one line per bucket and one for the titles.
    EXPECT_EQ(lines, view.F_getDatasets().front()->F_getValuePackets().size() + 1);
    // The buckets of values not given have empty cells, never "nan".
    EXPECT_EQ(text.find("nan"), std::string::npos);
    std::size_t empty = 0;
    // Searching on from at + 1 counts overlapping pairs too, so three tabs in a row are two empty
    // cells. A tenth of the period has no heading, so about a tenth of the buckets contribute.
    for (std::size_t at = text.find("\t\t"); at != std::string::npos; at = text.find("\t\t", at + 1))
        ++empty;
    EXPECT_GT(empty, 50u);

    // Printed pages hold every frame, scaled to the paper.
    const std::string pdf = m_dir.F_file("sheet.pdf");
    {
        // The block destroys the writer, which completes the file, before its size is read.
        QPdfWriter writer(QString::fromStdString(pdf));
        view.P_print(writer);
    }
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    // The preview draws the same pages.
    QPrintPreviewDialog preview;
    view.P_attachPrintPreview(preview);
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    // Makes the preview ask for its pages without the dialog being shown.
    pages->updatePreview();
    EXPECT_GE(pages->pageCount(), 1);

    m_settings.collectExtremum = false;
    // The settings are handed over at construction, so leaving out the extremes takes a new view.
    // The earlier view is gone from here on.
    CView1D& plain = F_view(true);
    ASSERT_TRUE(F_waitForQueries());
    plain.P_setSelectedPortlet(plain.F_getPortlets().front().get());
    ASSERT_TRUE(plain.F_getCopyDataText(text));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "timestamp\tvalue\tcount");
}

// Starts with the computation alone and then prints with values that only a hand-edited settings
// file is likely to hold.
TEST_F(View1D, PrintLayoutOfHandEditedMargins)
{
    using Application_Base_View_1D::F_getPrintLayout;
    Application_Base_View_1D::S_view1DSettings settings;
    // Taken as dots an inch, 254 is 10 pixels a millimetre and 127 is 5. The margins of 200 and
    // 100 pixels are then both 20 mm and the spacing of 25 is 5 mm; 5000 - 400 = 4600 and 7000 -
    // 200 = 6800 are left.
    Application_Base_Configuration::SPrintLayout layout = F_getPrintLayout(settings, 254, 127, 5000, 7000);
    EXPECT_EQ(layout.left, 200);
    EXPECT_EQ(layout.top, 100);
    EXPECT_EQ(layout.spacing, 25);
    EXPECT_EQ(layout.width, 4600);
    EXPECT_EQ(layout.height, 6800);
    // Beyond the pixel range the margins stop at its end and leave no room; not a number counts 0.
    settings.marginLeft = 1e300;
    settings.marginRight = 1e300;
    settings.marginTop = std::nan("");
    layout = F_getPrintLayout(settings, 254, 127, 5000, 7000);
    // Converting a floating-point number outside the range of an integer is undefined in C++, so
    // it has to be limited first. The room left is 0 and not negative.
    EXPECT_EQ(layout.left, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(layout.width, 0);
    // Not a number fails all ordered comparisons and would slip through a plain range check; as 0
    // it leaves 7000 - 0 - 100 = 6900 for the height.
    EXPECT_EQ(layout.top, 0);
    EXPECT_EQ(layout.height, 6900);

    // Printing with such settings draws nothing, or one plot a page, without an overflow.
    F_measure(150);
    F_measure(150);
    m_settings.marginLeft = 1e300;
    {
        QPdfWriter writer(QString::fromStdString(m_dir.F_file("none.pdf")));
        F_view().P_print(writer);
    }
    // Back to the defaults, so that the second print differs from them in the spacing alone.
    m_settings = {};
    m_settings.printSpacing = 1e300;
    const std::string pdf = m_dir.F_file("spaced.pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        F_view().P_print(writer);
    }
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

// One copy puts the same graph on the clipboard in several formats, and the receiving program
// picks the one it can use.
TEST_F(View1D, CopiedGraphIsAPictureAndAVectorPage)
{
    F_measure(150);
    CView1D& view = F_view();
    // Emptied first, so that whatever is found later was put there by the command.
    QApplication::clipboard()->clear();
    view.P_onCommand(CView1D::E_cmdCopyGraph);
    const QMimeData* none = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(!none || !none->hasFormat(QStringLiteral("application/pdf")))
        << "nothing selected, nothing copied";
    C1DGraphicPortlet* frame = view.F_getPortlets().front().get();
    view.P_setSelectedPortlet(frame);
    view.P_onCommand(CView1D::E_cmdCopyGraph);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The cast gives a null image if the clipboard holds none, and the size check then fails.
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // One pixel more than the frame on each side.
    EXPECT_EQ(image.size(), QSize(frame->F_getRect().F_width() + 2, frame->F_getRect().F_height() + 2));
    EXPECT_TRUE(data->data(QStringLiteral("application/pdf")).startsWith("%PDF"));
    // The vector copy that Linux programs paste (there is no metafile), as large as the picture.
    const QString svg = QString::fromUtf8(data->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(svg.startsWith("<?xml")) << svg.left(80).toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("<svg")));
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(image.width()).arg(image.height())))
        << svg.left(400).toStdString();
    // Either element will do, as lines may be written one way or the other.
    EXPECT_TRUE(svg.contains(QStringLiteral("<path")) || svg.contains(QStringLiteral("<polyline")));
}

// Drags fields over the view and drops them, first through the view's own calls and then through
// the interface the variables view uses. What happens depends on the place, a frame or a gap, and
// on whether the field's nature fits the graphic.
TEST_F(View1D, VariablesDrop)
{
    Business_DataModel::CDataModel& model = m_document.m_project->F_getDataModel();
    Business_Graphics::C1DGraphicMeasure* immersion =
        m_sheet->F_addMeasureGraphic("depth", m_file, "NAV", "sdDown", 14, "Depth", nullptr);
    immersion->P_setHeight(100);
    CView1D& view = F_view();
    Business_DataModel::CDataMeasureDef* heading = model.F_findMeasure(m_file, "NAV", "heading");
    Business_DataModel::CDataMeasureDef* down = model.F_findMeasure(m_file, "NAV", "sdDown");
    Business_DataModel::CDataMeasureDef* north = model.F_findMeasure(m_file, "NAV", "sdNorth");
    ASSERT_TRUE(heading && down && north);
    const C1DGraphicPortlet* frame = view.F_getPortlets().front().get();
    // The row at the rectangle's bottom still belongs to the frame and the next one is already the
    // gap; the two points test that border from both sides.
    const QPoint onBottomEdge(100, frame->F_getRect().bottom);
    const QPoint inGap(100, frame->F_getRect().bottom + 1);

    // The field already drawn is refused, also on the frame's bottom edge, and says why; an altitude
    // on an immersion graphic is taken.
    Business_DataModel::CDataMeasureDef drawn(down->F_getLayer(), nullptr, "sdDown", 4, "down", "", 14);
    EXPECT_FALSE(view.F_canDrop(onBottomEdge, &drawn, CView1D::E_dropMeasure));
    EXPECT_EQ(view.F_getDropRefusal(onBottomEdge, &drawn, CView1D::E_dropMeasure),
              "This graph already draws down");
    view.P_dragOver(onBottomEdge, &drawn, CView1D::E_dropMeasure);
    // A refused field gets no insertion mark, so the user does not expect a drop to work.
    EXPECT_FALSE(view.F_isInsertionMarkShown());
    Business_DataModel::CDataMeasureDef altitude(down->F_getLayer(), nullptr, "sdNorth", 2, "alt", "", 13);
    EXPECT_TRUE(view.F_canDrop(onBottomEdge, &altitude, CView1D::E_dropMeasure));
    EXPECT_EQ(view.F_getDropRefusal(onBottomEdge, &altitude, CView1D::E_dropMeasure), "");
    view.P_dragOver(onBottomEdge, &altitude, CView1D::E_dropMeasure);
    EXPECT_EQ(view.F_getDropTarget(), nullptr) << "only the same nature is highlighted";
    // A field the graphic cannot draw, a measure of another nature or an enumeration, lands below the
    // last graphic: a view that one graphic fills has no gap.
    for (const auto& [field, kind] : {std::pair<const void*, int>{down, CView1D::E_dropMeasure},
                                      std::pair<const void*, int>{north, CView1D::E_dropEnum}})
    {
        EXPECT_TRUE(view.F_canDrop(QPoint(100, frame->F_getRect().top + 20), field, kind));
        view.P_dragOver(QPoint(100, frame->F_getRect().top + 20), field, kind);
        // The mark replaces the highlight: the field would become a new graphic under this frame
        // and not a curve in it.
        EXPECT_TRUE(view.F_isInsertionMarkShown());
        EXPECT_EQ(view.F_getInsertionFrame(), frame);
        EXPECT_EQ(view.F_getDropTarget(), nullptr);
    }
    // An accepted field becomes a second curve of the same graphic, and no graphic is added.
    ASSERT_TRUE(view.F_drop(onBottomEdge, &altitude, CView1D::E_dropMeasure));
    EXPECT_EQ(immersion->F_getCurves().size(), 2u);

    // Below the last frame a new graphic goes to the end of the sheet.
    EXPECT_TRUE(view.F_canDrop(inGap, heading, CView1D::E_dropMeasure));
    view.P_dragOver(inGap, heading, CView1D::E_dropMeasure);
    EXPECT_TRUE(view.F_isInsertionMarkShown());
    EXPECT_EQ(view.F_getInsertionFrame(), frame);
    ASSERT_TRUE(view.F_drop(inGap, heading, CView1D::E_dropMeasure));
    EXPECT_FALSE(view.F_isInsertionMarkShown());
    ASSERT_EQ(m_sheet->F_getGraphics().size(), 2u);
    ASSERT_EQ(view.F_getPortlets().size(), 2u);
    // Frames stand in the order of the sheet, so the new one is last in both lists.
    EXPECT_EQ(view.F_getPortlets().back()->F_getGraphic(), m_sheet->F_getGraphics().back().get());
    EXPECT_FALSE(view.F_drop(QPoint(100, 20), nullptr, CView1D::E_dropOther));

    // From the variables view: fields only; the view stays registered while it lives.
    Application_Base_View_Variables::CViewVariables variables(&m_document);
    view.P_setVariablesView(&variables);
    // Registering the same variables view twice must leave a single entry.
    view.P_setVariablesView(&variables);
    ASSERT_EQ(variables.F_getDropTargets().size(), 1u);
    // Through the interface the payload is a node of the data model, so a whole channel can be
    // offered and has to be refused with a reason.
    Application_Base_View_Variables::IViewVariablesDropTarget& target = view;
    EXPECT_FALSE(target.F_canDrop(inGap, down->F_getLayer()));
    EXPECT_EQ(target.F_getDropRefusal(inGap, down->F_getLayer()),
              "The time plot takes fields: open the channel and drag one of its fields");
    EXPECT_FALSE(target.F_drop(inGap, down->F_getLayer()));
    ASSERT_TRUE(target.F_canDrop(inGap, north));
    ASSERT_TRUE(target.F_drop(inGap, north));
    EXPECT_EQ(m_sheet->F_getGraphics().size(), 3u);
    // Destroyed while the variables view still lives: the view has to take itself off the list, or
    // a dead target would stay there.
    m_view.reset();
    EXPECT_TRUE(variables.F_getDropTargets().empty());
}

// The pointer sent with the cursor hint decides whether the period may move: null stands for a
// cursor set in the plots, anything else for one set elsewhere.
TEST_F(View1D, TimeCursorFollowsAndRecentresFromOutside)
{
    F_measure(150);
    CView1D& view = F_view();
    m_sheet->P_setPeriod(F_period(0, 60));
    m_document.P_setCurrentTime(ViewTest::F_time(70));
    view.OnUpdate(Application_Base::E_hintTimeCursor, nullptr);
    EXPECT_EQ(m_sheet->F_getPeriod(), F_period(0, 60)) << "a cursor from the plots moves no period";
    EXPECT_EQ(view.F_getPortlets().front()->F_getCursorTime(), ViewTest::F_time(70));
    // Used for its address only.
    static const int marker = 0;
    view.OnUpdate(Application_Base::E_hintTimeCursor, &marker);
    // The period keeps its 60 s and is centred on the cursor: 70 - 30 = 40 and 70 + 30 = 100.
    EXPECT_EQ(m_sheet->F_getPeriod(), F_period(40, 100));

    // Echo marks go to the curve of the field, and leave when its instant value goes.
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlets().front().get());
    view.P_echoInstantValue(m_file, "NAV", "sdNorth", Tools_DateTime::CDateTimeSpan(50 * c_second), 1.0);
    // No curve of the frame draws sdNorth, so the value is passed over.
    EXPECT_TRUE(frame->F_getEchoes().empty());
    view.P_echoInstantValue(m_file, "NAV", "heading", Tools_DateTime::CDateTimeSpan(50 * c_second), 1.0);
    EXPECT_EQ(frame->F_getEchoes().size(), 1u);
    // Paints at once, with the mark in place.
    view.repaint();
    // A value not given at the next cursor takes the mark away rather than leave it at the old value.
    view.P_echoInstantValue(m_file, "NAV", "heading", Tools_DateTime::CDateTimeSpan(51 * c_second),
                            std::nan(""));
    EXPECT_TRUE(frame->F_getEchoes().empty());
    view.P_echoInstantValue(m_file, "NAV", "heading", Tools_DateTime::CDateTimeSpan(52 * c_second), 2.0);
    view.OnUpdate(Application_Base::E_hintInstantValueRemoved, nullptr);
    EXPECT_TRUE(frame->F_getEchoes().empty());
}

} // namespace

namespace
{
// Commands work on the selected curve and their check marks are derived from its present values,
// so the test changes the curve both by command and directly.
TEST_F(View1D, CurveAttributesAndMenus)
{
    F_measure(200);
    CView1D& view = F_view();
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlets().front().get());
    Business_Graphics::C1DCurve* curve = frame->F_getMeasureGraphic()->F_getCurves().front();
    const QPoint inside(frame->F_getRect().left + 50, frame->F_getRect().top + 50);
    // The menu depends on the selection in two steps: the frame must be selected to get the
    // graphic's menu, and one of its curves as well to get the curve's.
    EXPECT_EQ(view.F_getContextMenuKind(inside), CView1D::E_menuDefault) << "not the selected frame";
    view.P_setSelectedPortlet(frame);
    EXPECT_EQ(view.F_getContextMenuKind(inside), CView1D::E_menuMeasure);
    EXPECT_FALSE(view.F_isCommandEnabled(CView1D::E_cmdLineStyleNone));
    frame->F_getPlot().m_selected = frame->F_getSerieMap().at(curve);
    EXPECT_EQ(view.F_getContextMenuKind(inside), CView1D::E_menuMeasureCurve);
    const std::vector<int> commands = CView1D::F_getMenuCommands(CView1D::E_menuMeasureCurve);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), CView1D::E_cmdZeroDistance), 0);
    EXPECT_EQ(commands.back(), CView1D::E_cmdDelete);

    view.P_onCommand(35053);
    EXPECT_EQ(curve->F_getPen().F_getWidth(), 4.0f);
    curve->F_getPen().P_setWidth(1.5f);
    // The width was set on the pen itself and not by a command, yet the matching entry is checked.
    EXPECT_TRUE(view.F_isCommandChecked(35051));
    view.P_onCommand(35592);
    EXPECT_EQ(curve->F_getMarker().F_getSize(), 9.0f);
    curve->F_getMarker().P_setSize(8.0f);
    // A size of 8 belongs to none of the five entries, so none may look chosen.
    for (int size = 35590; size <= 35594; ++size)
        EXPECT_FALSE(view.F_isCommandChecked(size));
    view.P_onCommand(35044);
    EXPECT_EQ(curve->F_getPen().F_getStyle(), 3);
    EXPECT_TRUE(view.F_isCommandChecked(35044));
    // Colours come from the ribbon; without one nothing changes.
    const uint32_t colour = curve->F_getPen().F_getColour();
    view.P_onCommand(CView1D::E_cmdLineColour);
    EXPECT_EQ(curve->F_getPen().F_getColour(), colour);
    // Supplies the colour as the ribbon would; returning true says that there is one.
    view.m_ribbonColour = [](int, uint32_t& value)
    {
        value = 0x00123456;
        return true;
    };
    view.P_onCommand(CView1D::E_cmdMarkerFillColour);
    EXPECT_EQ(curve->F_getMarker().F_getFillColour(), 0x00123456u);

    EXPECT_TRUE(view.F_isCommandChecked(CView1D::E_cmdLegendNone));
    EXPECT_TRUE(view.F_isCommandChecked(CView1D::E_cmdSelectTool));
    // The ribbon's tool button follows the current tool, inside a project main frame only; the time
    // plots have no measure tool.
    EXPECT_EQ(view.F_getCurrentToolCommand(), CView1D::E_cmdSelectTool);
    // The view has no project main frame around it here, so the command has no button to follow.
    EXPECT_FALSE(view.F_isCommandEnabled(CView1D::E_cmdCurrentTool));
    EXPECT_FALSE(view.F_isCommandEnabled(CView1D::E_cmdMeasureTool));
    view.P_onCommand(CView1D::E_cmdPanTool);
    EXPECT_EQ(view.F_getCurrentToolCommand(), CView1D::E_cmdPanTool);
    view.P_onCommand(CView1D::E_cmdSelectTool);
    // Returning true stands for an accepted dialog, after which the sheet takes the period filled
    // in.
    view.m_timeScaleDialog = [](Business_Processing::CProcessingPeriod& period)
    {
        period = F_period(100, 200);
        return true;
    };
    view.P_onCommand(CView1D::E_cmdTimeScale);
    EXPECT_EQ(m_sheet->F_getPeriod(), F_period(100, 200));
}
} // namespace

namespace
{
// While a file's data are dragged along the time axis the shift lives in the frame as a preview,
// and the file gets a time offset on release alone.
TEST_F(View1D, TimeSynchronisationDragAndTooltips)
{
    F_measure(200);
    m_sheet->P_setLegend(2);
    CView1D& view = F_view();
    C1DGraphicPortlet* frame = view.F_getPortlets().front().get();
    // Without a file chosen for synchronisation the tool does not start.
    EXPECT_FALSE(view.F_isCommandEnabled(CView1D::E_cmdTimeSynchroTool));
    // Answers with the mission file and names no channel; once this callback is set the tool can
    // be chosen.
    view.m_timeSynchroTarget = [this](const Business_Processing::CQdfDataFile*& file, std::string& channel)
    {
        file = m_file;
        channel.clear();
        return true;
    };
    std::vector<Tools_DateTime::CDateTimeSpan> shown;
    view.m_showTimeSynchroOffset = [&](const Tools_DateTime::CDateTimeSpan& offset)
    { shown.push_back(offset); };
    view.P_onCommand(CView1D::E_cmdTimeSynchroTool);
    ASSERT_EQ(view.F_getCurrentInteractor(), &view.F_getTimeSynchroInteractor());

    P_press(F_plotPoint(*frame, 0.5));
    P_move(F_plotPoint(*frame, 0.6));
    // The frame shows the data shifted while the file's own offset is still 0.
    EXPECT_NE(frame->F_getDragShift(m_file, "NAV").F_getTicks(), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.back().F_getTicks(), 0);
    P_key(Qt::Key_Escape);
    EXPECT_EQ(frame->F_getDragShift(m_file, "NAV").F_getTicks(), 0);
    EXPECT_EQ(m_file->F_getTimeOffset().F_getTicks(), 0) << "cancelled: the offset stays";
    // The display of the offset is told about the cancellation too, as a last value of 0.
    EXPECT_EQ(shown.back().F_getTicks(), 0);
    EXPECT_FALSE(m_document.F_isModified());

    P_press(F_plotPoint(*frame, 0.5));
    P_move(F_plotPoint(*frame, 0.6));
    P_release(F_plotPoint(*frame, 0.6));
    // Taken from the two whole-pixel positions and not from a tenth of the width, since
    // F_plotPoint() cuts to pixels and the drag sees just those.
    const Tools_DateTime::CDateTimeSpan expected =
        frame->F_pixelsToSpan(F_plotPoint(*frame, 0.6).x() - F_plotPoint(*frame, 0.5).x());
    EXPECT_EQ(m_file->F_getTimeOffset(), expected);
    // The preview ends when the offset takes over; kept as well, the data would be shifted twice.
    EXPECT_EQ(frame->F_getDragShift(m_file, "NAV").F_getTicks(), 0);
    EXPECT_TRUE(m_document.F_isModified()) << "the offset is an edit of the project, kept when it is saved";

    // Where the document keeps the file's offset fixed, the drag says so and changes nothing.
    m_document.m_fixedOffsets = true;
    m_document.P_setModified(false);
    P_press(F_plotPoint(*frame, 0.5));
    P_move(F_plotPoint(*frame, 0.7));
    P_release(F_plotPoint(*frame, 0.7));
    EXPECT_EQ(m_file->F_getTimeOffset(), expected);
    EXPECT_FALSE(m_document.F_isModified());
    // The user is told why nothing moved.
    EXPECT_FALSE(m_document.m_messages.empty());

    // The legend entry's tooltip names the curve's file, channel and field.
    const QRectF legend = frame->F_getPlot().F_getLegend().m_rectangle;
    // A point 20 pixels right of and 8 below the legend's corner, converted to the view like
    // F_plotPoint() does, lies on the first entry.
    const QPoint entry(frame->F_getRect().left + 1 + static_cast<int>(legend.x() + 20),
                       frame->F_getRect().top + 21 + static_cast<int>(legend.y() + 8));
    const std::string tip = view.F_getToolTipAt(entry);
    EXPECT_NE(tip.find("File: mission.qdf"), std::string::npos) << tip;
    EXPECT_NE(tip.find("Channel: NAV"), std::string::npos) << tip;
    EXPECT_TRUE(view.F_getToolTipAt(F_plotPoint(*frame, 0.5)).empty());
}

// Each legend entry has a tooltip tool, a rectangle registered under its series, which has to
// follow scrolling, hiding of the legend and removal of the curve.
TEST_F(View1D, TooltipToolsCoverTheLegendEntries)
{
    m_sheet->P_setLegend(1);
    // Four graphics at their minimum height are more than the view shows: it scrolls.
    for (int i = 0; i < 4; ++i)
        F_measure(400);
    // Four minimums of 80 and five gaps of 10 need 370 pixels in a window of 200, which leaves
    // room for the scroll by 100 below.
    CView1D& view = F_view(false, 800, 200);
    ASSERT_TRUE(view.F_isScrollBarEnabled());
    Presentation::CToolTipCtrl* tips = view.F_getToolTip();
    ASSERT_NE(tips, nullptr);
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlets().front().get());
    ASSERT_EQ(frame->F_getSerieMap().size(), 1u);
    Business_Graphics::C1DCurve* curve = frame->F_getSerieMap().begin()->first;
    // Serves as a key only and is not dereferenced, so it can still be looked up after the curve
    // is gone.
    const void* serie = frame->F_getSerieMap().begin()->second;
    const QRect tool = tips->F_getToolRect(serie);
    ASSERT_FALSE(tool.isEmpty());
    const std::string text = frame->F_getTooltipText(curve);
    EXPECT_EQ(view.F_getToolTipAt(tool.center()), text);
    // One pixel outside the corner there must be no text, so the rectangle is tight.
    EXPECT_TRUE(view.F_getToolTipAt(tool.topLeft() - QPoint(1, 1)).empty());

    // A help request over the rectangle shows the tip; the rectangle moves with the scroll.
    QHelpEvent help(QEvent::ToolTip, tool.center(), view.mapToGlobal(tool.center()));
    QApplication::sendEvent(&view, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), text);
    view.P_setScrollY(100);
    ASSERT_EQ(view.F_getScrollY(), 100);
    // Tool rectangles are in the view's coordinates, so scrolling down by 100 moves them up by
    // 100.
    EXPECT_EQ(tips->F_getToolRect(serie), tool.translated(0, -100));

    // A hidden legend shows no tip; a removed curve leaves no tool.
    view.P_onCommand(CView1D::E_cmdLegendNone);
    // Hiding empties the rectangle and keeps the tool; only the removal of the curve takes the
    // tool away.
    EXPECT_TRUE(tips->F_getToolRect(serie).isEmpty());
    EXPECT_TRUE(view.F_getToolTipAt(tool.translated(0, -100).center()).empty());
    frame->P_removeCurve(curve);
    EXPECT_FALSE(tips->F_hasTool(serie));
}

// The view looks for a project main frame around it and writes the selected curve's three colours
// into that frame's ribbon buttons. It reports false if the frame or the curve is lacking.
TEST_F(View1D, SelectedCurveColoursGoIntoTheRibbon)
{
    Business_Graphics::C1DGraphicMeasure* graphic = F_measure(200);
    CView1D& view = F_view();
    // A minimal main frame whose ribbon has just the three colour buttons.
    struct CColourFrame : Application_Base::CBaseProjectMainFrame
    {
        CColourFrame() : CBaseProjectMainFrame(nullptr), ribbon(new Tools_Application::CRibbonBar(this))
        {
            for (int command : {35040, 35600, 35601})
                new Application_Base::CRibbonColorButton(command, ribbon);
        }
        Tools_Application::CRibbonBar* F_getRibbonBar() const override { return ribbon; }
        Tools_Application::CRibbonBar* ribbon;
    } frame;
    EXPECT_FALSE(view.F_updateRibbonMarkerStyle()) << "outside a project main frame";
    view.setParent(&frame);
    // A Qt parent deletes its children, but this view belongs to m_view. The guard is declared
    // after the frame and so runs before the frame is destroyed, also when an assertion leaves the
    // test early; without it the view would be deleted twice.
    const auto unparent = qScopeGuard([&view] { view.setParent(nullptr); });
    EXPECT_FALSE(view.F_updateRibbonMarkerStyle()) << "no curve selected";

    auto* portlet = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlet(graphic));
    ASSERT_NE(portlet, nullptr);
    Business_Graphics::C1DCurve* curve = graphic->F_getCurves().front();
    // Three different colours, so that a mix-up between line, marker outline and marker fill
    // shows.
    curve->F_getPen().P_setColour(0x123456);
    curve->F_getMarker().P_setLineColour(0x654321);
    curve->F_getMarker().P_setFillColour(0xABCDEF);
    view.P_setSelectedPortlet(portlet);
    portlet->F_getPlot().m_selected = portlet->F_getSerieMap().at(curve);
    ASSERT_TRUE(view.F_updateRibbonMarkerStyle());
    uint32_t line = 0, markerLine = 0, markerFill = 0;
    ASSERT_TRUE(frame.F_getLineColor(line));
    ASSERT_TRUE(frame.F_getMarkerLineColor(markerLine));
    ASSERT_TRUE(frame.F_getMarkerFillColor(markerFill));
    // Only the lower 24 bits, the colour itself, are compared.
    EXPECT_EQ(line & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(markerLine & 0xFFFFFFu, 0x654321u);
    EXPECT_EQ(markerFill & 0xFFFFFFu, 0xABCDEFu);
}

// The small tool bar takes an action from the ribbon where the ribbon has one for the command, and
// its actions must reach this view.
TEST_F(View1D, MiniToolBarSendsItsCommandsToTheView)
{
    F_measure(200);
    CView1D& view = F_view();
    // The frame's ribbon lends its button for "Scroll left".
    struct CRibbonFrame : Application_Base::CBaseProjectMainFrame
    {
        CRibbonFrame() : CBaseProjectMainFrame(nullptr), ribbon(new Tools_Application::CRibbonBar(this)) {}
        Tools_Application::CRibbonBar* F_getRibbonBar() const override { return ribbon; }
        Tools_Application::CRibbonBar* ribbon;
    } frame;
    Tools_Application::CRibbonBar* ribbon = frame.ribbon;
    // Its text is unlike any ordinary label, so that the bar's button can be recognised as
    // borrowed. The command number in its data is what the bar looks it up by.
    QAction borrowed(QStringLiteral("Left!"));
    borrowed.setData(int{CView1D::E_cmdScrollLeft});
    ribbon->P_addButton(
        ribbon->F_addGroup(ribbon->F_addCategory(QStringLiteral("Home")), QStringLiteral("View")), &borrowed);
    // Must come before the bar is created, since the ribbon is found through the surrounding
    // frame. The guard returns the view to m_view's sole ownership before the frame goes.
    view.setParent(&frame);
    const auto unparent = qScopeGuard([&view] { view.setParent(nullptr); });
    // Created without a parent, so the test has to delete it.
    std::unique_ptr<QToolBar> bar(view.F_createMiniToolBar(nullptr));
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), CView1D::F_getMiniToolBarCommands().size());
    for (int index = 0; index < actions.size(); ++index)
        EXPECT_EQ(actions[index]->data().toInt(), CView1D::F_getMiniToolBarCommands()[index]);
    EXPECT_EQ(actions[0]->data().toInt(), CView1D::E_cmdCurrentTool);
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Left!"));
    // The tool button drops down the five tools, the current one checked.
    ASSERT_NE(actions[0]->menu(), nullptr);
    const QList<QAction*> tools = actions[0]->menu()->actions();
    ASSERT_EQ(tools.size(), 5);
    EXPECT_TRUE(tools[0]->isChecked());
    tools[2]->trigger();
    EXPECT_EQ(view.F_getCurrentInteractor(), &view.F_getZoomInteractor());
    m_sheet->P_setPeriod(F_period(100, 200));
    actions[3]->trigger();
    // A scroll to the left by a quarter of 100 s.
    EXPECT_EQ(m_sheet->F_getPeriod(), F_period(75, 175));
}

// Announces the removal of a data file to a view with one graphic of that file alone and one that
// also draws another file.
TEST_F(View1D, RemovedDataFileTakesItsGraphics)
{
    F_measure(150);
    Business_Graphics::C1DGraphicMeasure* mixed = F_measure(150);
    const std::string otherPath = m_dir.F_file("other.qdf");
    // Two samples, one second apart, are enough for a file that has the same channel.
    ViewTest::P_writeMission(otherPath, {{0}, {c_second}});
    Business_Processing::CQdfDataFile* other = m_document.m_project->F_addDataFile(otherPath);
    ASSERT_NE(other, nullptr);
    mixed->F_addCurve(other, "NAV", "heading", "other heading", 16);
    CView1D& view = F_view();
    ASSERT_EQ(view.F_getPortlets().size(), 2u);
    view.OnUpdate(Application_Base::E_hintDataFileAboutToBeRemoved, m_file);
    // The frame of that file alone goes; the mixed one keeps the other file's curve.
    ASSERT_EQ(view.F_getPortlets().size(), 1u);
    auto* kept = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlets().front().get());
    EXPECT_EQ(kept->F_getGraphic(), mixed);
    EXPECT_EQ(kept->F_getSerieMap().size(), 1u);
    // The remaining frame moves up to the first place, 10 pixels from the top.
    EXPECT_EQ(kept->F_getRect().top, 10);
}
} // namespace

namespace
{
// A label is made from the field and, for a grouped curve, its value; a number is added only if
// the label is taken.
TEST_F(View1D, StatisticsLabelsAreNumberedPastTheUsedOnes)
{
    Business_Graphics::C1DGraphicMeasure* graphic = F_measure(150);
    CView1D& view = F_view();
    // Lives on the stack and is not in the graphic's list, as the label needs just the curve's own
    // fields.
    Business_Graphics::C1DCurve curve(graphic, m_file, "NAV", "heading", "Heading", 0);
    curve.P_setGroupingField("mode");
    curve.P_setGroupingValue(3);
    const std::string label = view.F_makeStatisticsLabel(curve, nullptr);
    EXPECT_EQ(label, "heading (mode = 3)");
    std::set<std::string> used = {label};
    // Looks into the set by reference, so a label inserted later counts as used at the next call.
    const auto isUsed = [&used](const std::string& text) { return used.count(text) > 0; };
    // Numbers have two digits and the first free one is taken: 01, then 02 once 01 is used.
    EXPECT_EQ(view.F_makeStatisticsLabel(curve, isUsed), label + " 01");
    used.insert(label + " 01");
    EXPECT_EQ(view.F_makeStatisticsLabel(curve, isUsed), label + " 02");
}
} // namespace

// The wheel zooms the time about the pointer: the time under it stays under it.
TEST_F(View1D, TheWheelZoomsTheTimeAboutThePointer)
{
    F_measure(300);
    F_measure(300);
    CView1D& view = F_view();
    // The lower of the two frames, so the pointer has to be matched to its frame and not simply to
    // the first.
    const C1DGraphicPortlet& frame = *view.F_getPortlets().back();
    const QPoint at = F_plotPoint(frame, 0.25);
    Business_Processing::CProcessingTime pointed;
    ASSERT_TRUE(view.F_getTimeAt(at, pointed));
    const double t = F_seconds(pointed);
    // The seconds one pixel covers. The pointer stands on whole pixels, so the time under it is
    // compared with this tolerance.
    const double pixel = 3600.0 / frame.F_getPlot().F_getPlottingArea().m_rectangle.width();

    P_wheel(at, 120);
    // A reference to the sheet's own period, so the checks below see each change without asking
    // again.
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    EXPECT_NEAR(period.F_getDuration(), 3000.0, 1e-3) << "one notch shows 1/1.2 of the period";
    // The part before t shrinks by the same factor as the whole: for t at 900 s the start moves to
    // 900 - 750 = 150 s.
    EXPECT_NEAR(F_seconds(period.F_getStart()), t - t / 1.2, 1e-3);
    ASSERT_TRUE(view.F_getTimeAt(at, pointed));
    EXPECT_NEAR(F_seconds(pointed), t, pixel);
    P_wheel(at, -240);
    // Two notches back multiply 3000 s by 1.2 twice, which gives 4320 s; the next single notch
    // forward restores the hour exactly.
    EXPECT_NEAR(period.F_getDuration(), 3600.0 * 1.2, 1e-3);
    ASSERT_TRUE(view.F_getTimeAt(at, pointed));
    EXPECT_NEAR(F_seconds(pointed), t, pixel);
    P_wheel(at, 120);
    EXPECT_NEAR(F_seconds(period.F_getStart()), 0.0, 1e-3);
    EXPECT_NEAR(F_seconds(period.F_getEnd()), 3600.0, 1e-3);

    // Off the plots the period's middle stays; Shift zooms about the middle by the settings' factor.
    P_wheel(QPoint(2, 2), 120);
    EXPECT_NEAR(F_seconds(period.F_getStart()) + period.F_getDuration() / 2, 1800.0, 1e-3);
    m_sheet->P_setPeriod(F_period(0, 3600));
    view.OnUpdate(Application_Base::E_hintSheetTimeScale, m_sheet);
    P_wheel(at, 120, Qt::ShiftModifier);
    // The pointer is at a quarter of the plot, yet the middle at 1800 s stays: with Shift its
    // place does not matter. The period is halved.
    EXPECT_NEAR(F_seconds(period.F_getStart()), 900.0, 1e-3);
    EXPECT_NEAR(F_seconds(period.F_getEnd()), 2700.0, 1e-3);
}

// Ctrl and the wheel zoom the values of the graphic under the pointer about the value under it.
TEST_F(View1D, CtrlWheelZoomsTheValuesAboutThePointer)
{
    Business_Graphics::C1DGraphicMeasure* upper = F_measure(300);
    Business_Graphics::C1DGraphicMeasure* lower = F_measure(300);
    CView1D& view = F_view();
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlet(lower));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->F_setValueRange(0.0, 100.0));
    const QPoint at = F_plotPoint(*frame, 0.5, 30);
    // Values are looked up by content coordinates, so the point of the view is converted first.
    const double v = frame->F_valueAt(view.F_toContent(at).y());
    ASSERT_GT(v, 0.0);
    ASSERT_LT(v, 100.0);
    const Business_Processing::CProcessingPeriod before = m_sheet->F_getPeriod();

    P_wheel(at, 120, Qt::ControlModifier);
    // Both limits move towards v by the factor 1.2. For v = 70 the range becomes about 11.67 to
    // 95, which is 100 / 1.2 wide.
    EXPECT_NEAR(frame->F_getValueMinimum(), v - v / 1.2, 1e-9);
    EXPECT_NEAR(frame->F_getValueMaximum(), v + (100.0 - v) / 1.2, 1e-9);
    EXPECT_NEAR(frame->F_valueAt(view.F_toContent(at).y()), v, 1e-9);
    // The range is the graphic's, kept by the document; the time and the other graphic stay.
    EXPECT_FALSE(lower->F_isAutomaticScale());
    EXPECT_NEAR(lower->F_getVerticalMinimum(), v - v / 1.2, 1e-9);
    EXPECT_TRUE(upper->F_isAutomaticScale());
    EXPECT_EQ(m_sheet->F_getPeriod(), before);
    P_wheel(at, -120, Qt::ControlModifier);
    EXPECT_NEAR(frame->F_getValueMinimum(), 0.0, 1e-9);
    EXPECT_NEAR(frame->F_getValueMaximum(), 100.0, 1e-9);
}

// The legend names the file, the channel and the field; it is as wide as its longest name, up to
// two fifths of the frame, and a longer name loses its middle, shown whole in the tooltip.
TEST_F(View1D, LegendsNameTheFileAndFollowTheirText)
{
    m_sheet->P_setLegend(2);
    const std::string otherPath = m_dir.F_file("second-mission-of-the-day.qdf");
    // A copy under a longer name: the data are the same, so only the file's name tells the two
    // curves apart.
    std::filesystem::copy_file(m_path, otherPath);
    Business_Processing::CQdfDataFile* other = m_document.m_project->F_addDataFile(otherPath);
    ASSERT_NE(other, nullptr);
    Business_Graphics::C1DGraphicMeasure* graphic = F_measure(300);
    graphic->F_addCurve(other, "NAV", "heading", "INS_NAV - heading", 16);
    F_measure(300);
    CView1D& view = F_view(false, 1200, 600);
    auto* frame = dynamic_cast<C1DGraphicMeasurePortlet*>(view.F_getPortlet(graphic));
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> names;
    for (const auto& [curve, serie] : frame->F_getSerieMap())
    {
        names.push_back(serie->F_getName());
        EXPECT_EQ(frame->F_getPlot().F_getLegend().F_getShownName(serie).toStdString(), serie->F_getName())
            << "a name that fits is shown whole";
    }
    // The map is ordered by curve and not by name, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Heading\nmission.qdf",
                                               "INS_NAV - heading\nsecond-mission-of-the-day.qdf"}));
    const int32_t legend = frame->F_getLegendWidth();
    EXPECT_GT(legend, 150);
    // At 1200 pixels there is room for the longest name, so the width wanted is the width given.
    EXPECT_EQ(legend, frame->F_getPreferredLegendWidth());
    for (const auto& portlet : view.F_getPortlets())
        EXPECT_EQ(portlet->F_getLegendWidth(), legend) << "every frame's plot starts at the same place";

    // A narrow window caps the legend at a quarter of it; the file's line keeps its beginning and
    // its end.
    view.resize(500, 600);
    // For a client width of 500 this is (500 - 20) / 4 = 120, and the least width of 150 wins.
    EXPECT_EQ(frame->F_getLegendWidth(), std::max(150, (view.F_getClientWidth() - 20) / 4));
    for (const auto& [curve, serie] : frame->F_getSerieMap())
    {
        // rfind() with position 0 tests whether the name starts with the text; the short name is
        // passed over.
        if (serie->F_getName().rfind("INS_NAV", 0) != 0)
            continue;
        // Takes what follows the first line break, the file's line. U+2026 is the ellipsis put
        // where the middle was cut.
        const QString shown = frame->F_getPlot().F_getLegend().F_getShownName(serie).section('\n', 1);
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("sec")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(".qdf")) << shown.toStdString();
        EXPECT_EQ(frame->F_getTooltipText(curve).substr(0, serie->F_getName().size()), serie->F_getName());
    }
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    view.grab().save(
        QStringLiteral(SCREENSHOT_DIR "/time-plot-legends-%1.png").arg(QGuiApplication::platformName()));

    // Removing the long name narrows the legends again.
    view.resize(1200, 600);
    for (Business_Graphics::C1DCurve* curve : graphic->F_getCurves())
        if (curve->F_getDataFile() == other)
        {
            view.OnUpdate(Application_Base::E_hintCurveAboutToBeRemoved, curve);
            break;
        }
    EXPECT_LT(frame->F_getLegendWidth(), legend);
}
