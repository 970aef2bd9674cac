/*
 * Tests a time plot window on a real display, from data files on disk to the pixels it paints. The
 * fixture makes a document and a sheet; a test writes a file, adds it to the project, puts
 * graphics on the sheet and then has F_view() build the window. F_waitForQueries() turns the event
 * loop until the data are in, and after that the test reads datasets, frames or a grabbed picture.
 * A picture taken before the wait ends could lack its curves.
 */
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_model.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/graphic_marker.h"
#include "business/views/graphic_pen.h"
#include "gui/framework/queries/async_query_manager.h"
#include "gui/views/1d_graphic_dataset.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/view_1d.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

// These run on a virtual X server (the xcb platform); the offscreen runs skip them.
namespace
{
using Application_Base_View_1D::CView1D;
using ViewTest::c_second;

// The sheet and the settings are filled in before F_view(), because the view is built from them.
class UnderXvfb : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, but TearDown still
        // runs; the sheet, manager and view are null then, and resetting a null pointer does
        // nothing.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display";
        m_sheet = m_document.m_project->F_addGraphicSheet();
        m_sheet->P_setLegend(2);
    }
    void TearDown() override
    {
        // The view goes first since it was given a plain pointer to the query manager.
        m_view.reset();
        m_queries.reset();
        CGuiTest::TearDown();
    }
    CView1D& F_view()
    {
        // The manager is replaced before the view, so a test that calls this a second time resets
        // m_view first; otherwise the old view would outlive the manager it points to.
        m_queries = std::make_unique<Application::CAsyncQueryManager>();
        m_view = std::make_unique<CView1D>(&m_document, m_queries.get(), m_settings, nullptr);
        m_view->resize(1100, 760);
        m_view->show();
        m_view->P_initialUpdate();
        return *m_view;
    }
    // Runs the event loop until the view has no query left; counts the timer ticks served meanwhile.
    bool F_waitForQueries(int& ticksWhileLoading)
    {
        // A timer of zero milliseconds fires whenever the event loop turns, so a load that blocked
        // this thread would leave the count where it was. Ticks are added to the caller's value,
        // which therefore starts at 0.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             if (!m_view->F_getPendingQueries().empty())
                                 ++ticksWhileLoading;
                         });
        timer.start(0);
        QElapsedTimer clock;
        clock.start();
        // Gives up after four minutes, so a query that does not end fails the caller's assertion
        // instead of hanging the run.
        while (!m_view->F_getPendingQueries().empty() && clock.elapsed() < 240000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_view->F_getPendingQueries().empty();
    }

    QdfTest::CTempDir m_dir;
    ViewTest::CTestDocument m_document;
    Business_Graphics::C1DGraphicSheet* m_sheet = nullptr;
    Application_Base_View_1D::S_view1DSettings m_settings;
    std::unique_ptr<Application::CAsyncQueryManager> m_queries;
    std::unique_ptr<CView1D> m_view;
};

// A one-hour mission at 10 Hz: the smoothed heading of a survey line turn, the three position SDs
// and the filter status, as a sheet of three graphics.
TEST_F(UnderXvfb, MissionSheetScreenshot)
{
    std::vector<ViewTest::S_sample> samples;
    for (int i = 0; i <= 36000; ++i)
    {
        const double t = i / 10.0;
        ViewTest::S_sample sample;
        // Multiplying before dividing keeps the tenths: sample 15 lies at 15 * c_second / 10, one
        // and a half seconds.
        sample.ticks = static_cast<int64_t>(i) * c_second / 10;
        // A logistic step from 90 to 270 degrees centred on 1800 s, under a ripple of 2 degrees.
        // Without the ripple it gives 180 at 1800 s and about 221.6 at 1860 s.
        sample.heading = 90.0 + 180.0 / (1.0 + std::exp(-(t - 1800.0) / 60.0)) + 2.0 * std::sin(t / 15.0);
        // Grows from 0 to nearly 5 between 1200 s and 1500 s. At 1350 s it is 2.5, which brings
        // the three deviations to about 3.3, 3.9 and 1.65.
        const double gnss = (t > 1200 && t < 1500) ? (t - 1200) / 60.0 : 0.0;
        sample.sd[0] = static_cast<float>(0.8 + gnss + 0.1 * std::sin(t / 40.0));
        sample.sd[1] = static_cast<float>(0.9 + gnss * 1.2 + 0.1 * std::cos(t / 50.0));
        sample.sd[2] = static_cast<float>(0.4 + gnss * 0.5);
        // These numbers match the three literals added below, which get the values 0, 1 and 2 in
        // that order.
        sample.status = t < 300 ? 0 : (t > 1200 && t < 1500) ? 1 : 2;
        samples.push_back(sample);
    }
    const std::string path = m_dir.F_file("mission-smoothed.qdf");
    ViewTest::P_writeMission(path, samples);
    Business_Processing::CQdfDataFile* file = m_document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);
    Business_DataModel::CDataLayer* layer = m_document.m_project->F_getDataModel().F_findLayer(file, "NAV");
    ASSERT_NE(layer, nullptr);
    Business_DataModel::CDataEnumDef* status = layer->F_addEnum("status", 5, "filterStatus", "", 8, 0);
    uint32_t value = 0;
    for (const char* name : {"Aligning", "Dead reckoning", "Navigating"})
    {
        const Business_DataModel::CDataEnumDefLiteral* literal = status->F_addLiteral(name, "");
        status->F_addValue(value++, literal);
    }

    m_sheet->P_setPeriod(ViewTest::F_period(0, 3600));
    Business_Graphics::C1DGraphicMeasure* heading =
        m_sheet->F_addMeasureGraphic("heading", file, "NAV", "heading", 16, "Smoothed heading", nullptr);
    heading->P_setHeight(220);
    Business_Graphics::C1DGraphicMeasure* sds =
        m_sheet->F_addMeasureGraphic("sd", file, "NAV", "sdNorth", 3, "SD north", nullptr);
    // Added to the graphic of sdNorth, so the three deviations share one frame and the sheet has
    // three graphics, not five.
    sds->F_addCurve(file, "NAV", "sdEast", "SD east", 3);
    sds->F_addCurve(file, "NAV", "sdDown", "SD down", 3);
    sds->P_setHeight(220);
    m_sheet->F_addEnumGraphic("Filter status", file, "NAV", "status", "filterStatus", nullptr);

    CView1D& view = F_view();
    int ticks = 0;
    ASSERT_TRUE(F_waitForQueries(ticks));
    ASSERT_EQ(view.F_getPortlets().size(), 3u);
    ASSERT_EQ(view.F_getDatasets().size(), 1u) << "one channel, one query, one shared dataset";
    m_document.P_setCurrentTime(ViewTest::F_time(1800));
    // The time belongs to the document and the view learns of it through this hint;
    // processEvents() then lets a pending repaint happen before the picture is taken.
    view.OnUpdate(Application_Base::E_hintTimeCursor, nullptr);
    QCoreApplication::processEvents();

    const QImage image = view.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Looks at one pixel in four and counts those with a distinct hue. Greys have equal channels
    // and stay out: (200, 30, 30) counts with a difference of 170, (200, 190, 180) does not.
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
        {
            const QColor colour = image.pixelColor(x, y);
            if (std::abs(colour.red() - colour.green()) > 40 || std::abs(colour.green() - colour.blue()) > 40)
                ++coloured;
        }
    EXPECT_GT(coloured, 500) << "the curves and the chronogram are drawn";
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    EXPECT_TRUE(image.save(
        QStringLiteral(SCREENSHOT_DIR "/time-plot-sheet-%1.png").arg(QGuiApplication::platformName())));
}

// A receiver at rest leaves its course empty: the NMEA importer keeps the fixes with the course not
// given. Their time plot drawn with a wide pen has gaps where the receiver rests (at the start, in
// the middle but for one fix, at the end), a dot for the one fix, and nothing filled elsewhere.
TEST_F(UnderXvfb, ACourseNotGivenAtRestLeavesGapsInAWideCurve)
{
    // Ten minutes at 1 Hz; at rest for 0-59 s, 250-349 s (but 300 s) and 540-599 s.
    const auto resting = [](int i) { return i < 60 || (i >= 250 && i < 350 && i != 300) || i >= 540; };
    const std::string nmea = m_dir.F_file("receiver.nmea");
    {
        // Binary mode leaves the CR LF endings as written, and the enclosing block closes the
        // stream before the converter reads the file.
        std::ofstream out(nmea, std::ios::binary);
        for (int i = 0; i < 600; ++i)
        {
            char body[128];
            const int t = 36000 + i;
            // Stays empty at rest, which leaves nothing between two commas of the sentence.
            // Otherwise the course swings between 30 and 150 degrees and so does not jump through
            // 0 or 360.
            char course[16] = "";
            if (!resting(i))
                std::snprintf(course, sizeof course, "%.1f", 90.0 + 60.0 * std::sin(i / 40.0));
            // NMEA writes positions as degrees and minutes: 4807.038 is 48 degrees 7.038 minutes.
            // The last fix adds 0.599, so the minutes stay below 60, and %09.3f pads the longitude
            // to 01131.000.
            std::snprintf(body, sizeof body, "GNRMC,%02d%02d%02d.00,A,%.3f,N,%09.3f,E,%s,%s,230394,,,A",
                          t / 3600, t / 60 % 60, t % 60, 4807.038 + 0.001 * i, 1131.0 + 0.001 * i,
                          resting(i) ? "0.004" : "5.2", course);
            // The checksum is the exclusive or of the characters between the dollar sign and the
            // star, both left out.
            unsigned checksum = 0;
            for (const char* c = body; *c != 0; ++c)
                checksum ^= static_cast<unsigned char>(*c);
            char line[160];
            std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, checksum);
            out << line;
        }
    }
    const std::string path = m_dir.F_file("receiver.qdf");
    QProcess sentrel;
    sentrel.start(QStringLiteral(SENTREL_PROGRAM),
                  {QString::fromStdString(nmea), QString::fromStdString(path)});
    ASSERT_TRUE(sentrel.waitForFinished(60000));
    ASSERT_EQ(sentrel.exitCode(), 0) << sentrel.readAll().toStdString();
    Business_Processing::CQdfDataFile* file = m_document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);

    // The period is the ten minutes of the file.
    int64_t first = 0;
    {
        Storage_Qdf::CQdfFile qdf;
        ASSERT_TRUE(qdf.F_open(path, 0) && qdf.F_readHeader());
        Storage_Qdf::CQdfChannel* channel = qdf.F_getChannelByName("GPRMC");
        ASSERT_NE(channel, nullptr);
        Storage_Qdf::CQdfFixedSizePacket packet(channel->F_getPacketDef());
        uint32_t read = 0;
        // The first packet's date tells where the data start on the file's own time scale. A short
        // read would leave the packet partly filled, so the size is checked too.
        ASSERT_TRUE(channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), read) &&
                    read == packet.F_getSize());
        Tools_DateTime::CDateTime date;
        ASSERT_TRUE(packet.F_getDate(date));
        first = static_cast<int64_t>(date.F_getTicks());
    }
    const double start = static_cast<double>(first) / c_second;
    // Ten seconds of margin at both ends make the period 620 s; the column computation below
    // relies on these two numbers.
    m_sheet->P_setPeriod(ViewTest::F_period(start - 10, start + 610));
    Business_Graphics::C1DGraphicMeasure* graphic =
        m_sheet->F_addMeasureGraphic("course", file, "GPRMC", "cog", 16, "Course over ground", nullptr);
    graphic->P_setHeight(400);
    Business_Graphics::C1DCurve* curve = graphic->F_getCurves().front();
    curve->F_getPen().P_setWidth(9.0f);
    curve->F_getMarker().P_setStyle(0);

    // Drawn as lines (where a polyline through NaN fills garbage) and smoothed.
    for (const bool smoothing : {false, true})
    {
        SCOPED_TRACE(smoothing ? "smoothed" : "lines");
        // The settings are handed over when the view is built, so each pass discards the window
        // and makes a new one.
        m_settings.drawCurve = smoothing;
        m_view.reset();
        m_queries.reset();
        CView1D& view = F_view();
        int ticks = 0;
        ASSERT_TRUE(F_waitForQueries(ticks));
        ASSERT_EQ(view.F_getPortlets().size(), 1u);
        const auto* frame = dynamic_cast<const Presentation_Graphics::C1DGraphicMeasurePortlet*>(
            view.F_getPortlets().front().get());
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->F_getPlot().F_getSeries().size(), 1u);
        const Tools_Plot2D::CPlot2DSerie& serie = *frame->F_getPlot().F_getSeries().front();
        ASSERT_NE(serie.F_getPen(), nullptr);
        EXPECT_EQ(serie.F_getPen()->F_getPen().widthF(), 9.0);
        QCoreApplication::processEvents();
        const QImage image = view.grab().toImage();
        ASSERT_FALSE(image.isNull());
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/time-plot-course-not-given-%1-%2.png")
                                   .arg(smoothing ? "smoothed" : "lines", QGuiApplication::platformName())));

        // The plotting area in the view's pixels, and the column of a second of the file.
        const QRectF area = frame->F_getPlot().F_getPlottingArea().m_rectangle;
        // The plot starts 1 pixel right of the frame's corner and 21 below it. Frame rectangles
        // are in the scrolled content, hence the scroll position is taken off to reach the
        // picture's rows.
        const int left = frame->F_getRect().left + 1 + static_cast<int>(area.x());
        const int top = frame->F_getRect().top + 21 + static_cast<int>(area.y()) - view.F_getScrollY();
        const int bottom = top + static_cast<int>(area.height());
        // Second 300 is 310 s into the 620 s and falls in the middle of the area; second 0 falls
        // 10/620 of the width from its left.
        const auto column = [&](double second)
        { return left + static_cast<int>(std::lround((second + 10.0) / 620.0 * area.width())); };
        const QRgb colour = serie.F_getPen()->F_getPen().color().rgb();
        // The rows of the curve's colour in a column.
        const auto rows = [&](int x)
        {
            std::vector<int> found;
            // The exact match leaves out pixels blended at antialiased edges.
            for (int y = top + 1; y < bottom; ++y)
                if (image.pixel(x, y) == colour)
                    found.push_back(y);
            return found;
        };
        for (int second = 0; second < 600; second += 3)
        {
            SCOPED_TRACE(second);
            const std::vector<int> found = rows(column(second));
            // Within 3 s (4 pixels) of a value given next to a rest, the pen's half width and its
            // square cap may reach.
            const bool nearEdge = std::abs(second - 60) < 3 || std::abs(second - 250) < 3 ||
                                  std::abs(second - 349) < 3 || std::abs(second - 540) < 3 ||
                                  std::abs(second - 300) <= 3;
            if (nearEdge)
                continue;
            if (resting(second))
            {
                EXPECT_TRUE(found.empty()) << "a gap at rest";
                continue;
            }
            // One stroke across the column (as wide as the pen along the slope), nothing filled above
            // or below it.
            ASSERT_FALSE(found.empty()) << "the curve where the course is given";
            // Rows without a hole satisfy last - first + 1 = count: rows 100 to 108 give 9 for 9
            // entries, while one missing inside would leave 8.
            EXPECT_EQ(found.back() - found.front() + 1, static_cast<int>(found.size())) << "one stroke";
            EXPECT_LE(found.back() - found.front(), 60);
        }
        // The fix alone at 300 s is a dot of the pen's width.
        const std::vector<int> dot = rows(column(300));
        ASSERT_FALSE(dot.empty());
        EXPECT_LE(dot.back() - dot.front(), 10);
        // Eight pixels to either side is beyond the pen's half width of 4.5, so the colour must be
        // absent there.
        EXPECT_TRUE(rows(column(300) + 8).empty());
        EXPECT_TRUE(rows(column(300) - 8).empty());
    }
}

// Two million samples load on the loader thread: the window keeps serving its events, and a scroll
// while the data load asks again without waiting for them.
TEST_F(UnderXvfb, TwoMillionSamplesLoadWithoutBlocking)
{
    const std::string path = m_dir.F_file("long.qdf");
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        Storage_Qdf::CQdfPacketDef* def = file.F_addPacketDef(41, 1);
        def->F_addField("date", "Date", 1, Storage_Qdf::CQdfFieldDef::typeDate, 11);
        def->F_addField("value", "Value", 1, Storage_Qdf::CQdfFieldDef::typeFloat, 6);
        ASSERT_NE(file.F_addChannel(1, "LONG", "two million samples", 41), nullptr);
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("test", "1.0", "long.qdf");
        ASSERT_TRUE(file.F_writeHeader(header));
        uint8_t payload[12];
        for (int i = 0; i < 2000000; ++i)
        {
            // At a hundred samples a second the last one lies at 19999.99 s, so the period of
            // 20000 s below takes in the whole file.
            Storage_Qdf::P_putLe64(payload, static_cast<uint64_t>(i) * c_second / 100);
            const float value = static_cast<float>(std::sin(i * 1e-4) * 10.0 + (i % 97) * 0.01);
            uint32_t bits = 0;
            // Copies the float's bit pattern; reading it through a pointer to an integer would be
            // undefined behaviour.
            std::memcpy(&bits, &value, 4);
            Storage_Qdf::P_putLe32(payload + 8, bits);
            ASSERT_TRUE(file.F_writePacket(1, payload, sizeof payload));
        }
        ASSERT_TRUE(file.F_close());
    }
    Business_Processing::CQdfDataFile* file = m_document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);
    m_sheet->P_setPeriod(ViewTest::F_period(0, 20000));
    m_sheet->F_addMeasureGraphic("long", file, "LONG", "value", 6, "Value", nullptr)->P_setHeight(300);
    CView1D& view = F_view();
    // The query is still pending when F_view() returns: building the window did not wait for the
    // data.
    ASSERT_EQ(view.F_getPendingQueries().size(), 1u);
    int ticks = 0;
    ASSERT_TRUE(F_waitForQueries(ticks));
    EXPECT_GT(ticks, 0) << "the event loop ran while the channel loaded";
    ASSERT_EQ(view.F_getDatasets().size(), 1u);
    const Presentation_Graphics::C1DGraphicDataset& dataset = *view.F_getDatasets().front();
    EXPECT_LE(dataset.F_getValuePackets().size(), 20000.0 / dataset.F_getBucketDuration().F_getSeconds() + 3);
    uint64_t counted = 0;
    // The bucket counts must add up to the samples written, so none is lost or counted twice where
    // two buckets meet.
    for (uint64_t count : dataset.F_getCounts())
        counted += count;
    EXPECT_EQ(counted, 2000000u);

    // Scroll right: the period leaves the loaded one and is asked for again.
    view.P_onCommand(CView1D::E_cmdScrollRight);
    EXPECT_EQ(view.F_getPendingQueries().size(), 1u);
    QCoreApplication::processEvents();
    // Scrolls back while the query of the first scroll may still be running; the wait then has to
    // end with nothing pending.
    view.P_onCommand(CView1D::E_cmdScrollLeft);
    ticks = 0;
    ASSERT_TRUE(F_waitForQueries(ticks));
    view.repaint();
}

} // namespace
