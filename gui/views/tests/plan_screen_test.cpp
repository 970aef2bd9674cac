/*
 * Draws three simulated passes of one mission in a shown plan view, saves the picture and counts
 * the pixels of each pen colour. F_pass computes the fixes, which are written to files and added
 * as layers; the view then loads them in queries. The results arrive while the event loop runs, so
 * the test pumps events by hand between the steps, with a time limit on each wait. The pixel
 * counts mean something only after the loads, the framing and a last round of painting.
 */
#include "gui/views/plan_view.h"
#include "gui/views/tests/plan_test_support.h"
#include "gui/views/tests/view_test_support.h"

#include "business/project/qdf_data_file.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// On a virtual X server (the xcb platform); the offscreen runs skip it.
namespace
{
using Application_Base_View_Plan::CBaseViewPlan;

// A figure of eight at sea, one fix a second; from 900 s to 960 s the GNSS is out: the forward
// pass drifts one way, the backward pass the other, and the smoothed track stays between them.
std::vector<PlanTest::S_fix> F_pass(int kind)
{
    std::vector<PlanTest::S_fix> fixes;
    const double latitude = 43.1;
    const double longitude = 5.9;
    const double metresPerDegree = 111320.0;
    for (int second = 0; second <= 1800; ++second)
    {
        // One figure takes 600 s, so the 1800 s hold three. North runs at twice the angle of east,
        // which makes the two lobes.
        const double a = 2.0 * std::numbers::pi * second / 600.0;
        double north = 400.0 * std::sin(2.0 * a);
        double east = 800.0 * std::sin(a);
        if (second >= 900 && second <= 960)
        {
            const double into = (second - 900) / 60.0;
            // Kind 0 is the forward pass, with an error growing from 0 m at 900 s to 90 m at 960
            // s; kind 1 is the backward pass, with 90 m at 900 s falling to 0. Any other kind has
            // none. At 930 s both errors are 90 * 0.25 = 22.5 m, with opposite signs below.
            const double drift = kind == 0   ? 90.0 * into * into
                                 : kind == 1 ? 90.0 * (1 - into) * (1 - into)
                                             : 0.0;
            north += (kind == 1 ? -1.0 : 1.0) * drift;
            east += (kind == 1 ? 0.6 : -0.6) * drift;
        }
        // A degree of longitude is shorter than one of latitude by the cosine of the latitude,
        // hence the extra factor for east.
        fixes.push_back(
            {static_cast<int64_t>(second) * PlanTest::c_second, latitude + north / metresPerDegree,
             longitude + east / (metresPerDegree * std::cos(latitude * std::numbers::pi / 180.0))});
    }
    return fixes;
}

class PlanUnderXvfb : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display";
    }
    void TearDown() override
    {
        // TearDown also runs for a skipped test, when there is no view yet; resetting an empty
        // pointer does nothing.
        m_view.reset();
        m_document.reset();
        CGuiTest::TearDown();
    }
    QdfTest::CTempDir m_dir;
    std::unique_ptr<ViewTest::CTestDocument> m_document = std::make_unique<ViewTest::CTestDocument>();
    std::unique_ptr<CBaseViewPlan> m_view;
};

TEST_F(PlanUnderXvfb, MissionTracksScreenshot)
{
    m_view = std::make_unique<CBaseViewPlan>(m_document.get());
    m_view->resize(1100, 760);
    m_view->show();
    QElapsedTimer timer;
    timer.start();
    // Half a second of events lets the window system show the window before the view is filled.
    while (timer.elapsed() < 500)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    m_view->P_initialUpdate();
    Business_Plan::CPlanSheet& sheet = *m_view->F_getSheet();
    // Red forward, blue backward, green smoothed (0x00BBGGRR), drawn in that order.
    const char* names[3] = {"result-fw.qdf", "result-bw.qdf", "result.qdf"};
    const uint32_t colours[3] = {0x0000D0, 0xD00000, 0x00A000};
    for (int kind = 0; kind < 3; ++kind)
    {
        const std::string path = m_dir.F_file(names[kind]);
        PlanTest::P_writeTrack(path, F_pass(kind));
        m_document->P_addDataFile(path, names[kind]);
        Business_Processing::CQdfDataFile* file = m_document->m_project->F_getDataFiles().back().get();
        Business_Plan::CPlanLayerQdfTrack* layer =
            sheet.F_addQdfTrackLayer(file, "POS", "latitude", "longitude");
        layer->F_getPen().P_setColour(colours[kind]);
        layer->F_getPen().P_setWidth(2.0f);
        layer->F_getMarker().P_setStyle(0);
    }
    // The layers were put straight on the sheet without a user action, so the view has to be told
    // to load them.
    m_view->P_rebuild();
    // The first result frames the sheet and reloads; the second round draws the framed tracks.
    timer.restart();
    // An empty query list alone is not enough: the sheet must also have its centre, which the
    // first result sets. Obsolete queries are waited for too, because the reload retires earlier
    // ones.
    while ((!m_view->F_getActiveQueries().empty() || !m_view->F_getObsoleteQueries().empty() ||
            !sheet.F_isCentreSet()) &&
           timer.elapsed() < 30000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(sheet.F_isCentreSet());
    m_view->P_viewAll();
    timer.restart();
    while ((!m_view->F_getActiveQueries().empty() || !m_view->F_getObsoleteQueries().empty()) &&
           timer.elapsed() < 30000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    // The time cursor in the outage.
    m_document->P_setCurrentTime(ViewTest::F_time(930.0));
    // The document's time and the view's cursor are separate; the hint makes the view take over
    // the new time.
    m_view->P_onUpdate(Application_Base::E_hintTimeCursor, nullptr);
    m_view->P_onCommand(CBaseViewPlan::E_cmdDistanceTravelled);
    m_view->P_onCommand(CBaseViewPlan::E_cmdTimeCursorPosition);
    timer.restart();
    while (timer.elapsed() < 500)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(m_view->F_getWindow().F_hasContext()) << "no OpenGL context with the legacy functions";
    const QImage image = m_view->F_getWindow().grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    QDir().mkpath(SCREENSHOT_DIR);
    ASSERT_TRUE(image.save(QString(SCREENSHOT_DIR) + "/plan_view_mission.png"));
    // Each pass shows: its pen colour covers pixels of the picture.
    int counts[3] = {0, 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            // The pens are 0xD0 = 208 for red and blue and 0xA0 = 160 for green, above the limits
            // of 150 and 120. Edge pixels blended with the background may fail the test, and a
            // pixel counts for one pass at most.
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                ++counts[0];
            else if (c.blue() > 150 && c.red() < 90 && c.green() < 90)
                ++counts[1];
            else if (c.green() > 120 && c.red() < 90 && c.blue() < 90)
                ++counts[2];
        }
    EXPECT_GT(counts[0], 50);
    EXPECT_GT(counts[1], 50);
    // Green is drawn last and covers the other two wherever the passes coincide. Red and blue show
    // mainly where they drift apart, 60 s out of 1800, so far fewer of their pixels are asked for.
    EXPECT_GT(counts[2], 500);
}

} // namespace
