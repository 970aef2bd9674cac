#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_model.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "gui/framework/queries/async_query_manager.h"
#include "gui/views/1d_graphic_dataset.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/view_1d.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

// These run on a virtual X server (the xcb platform); the offscreen runs skip them.
namespace
{
using Application_Base_View_1D::CView1D;
using ViewTest::c_second;

class UnderXvfb : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display";
        m_sheet = m_document.m_project->F_addGraphicSheet();
        m_sheet->P_setLegend(2);
    }
    void TearDown() override
    {
        m_view.reset();
        m_queries.reset();
        CGuiTest::TearDown();
    }
    CView1D& F_view()
    {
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
        sample.ticks = static_cast<int64_t>(i) * c_second / 10;
        sample.heading = 90.0 + 180.0 / (1.0 + std::exp(-(t - 1800.0) / 60.0)) + 2.0 * std::sin(t / 15.0);
        const double gnss = (t > 1200 && t < 1500) ? (t - 1200) / 60.0 : 0.0;
        sample.sd[0] = static_cast<float>(0.8 + gnss + 0.1 * std::sin(t / 40.0));
        sample.sd[1] = static_cast<float>(0.9 + gnss * 1.2 + 0.1 * std::cos(t / 50.0));
        sample.sd[2] = static_cast<float>(0.4 + gnss * 0.5);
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
    view.OnUpdate(Application_Base::E_hintTimeCursor, nullptr);
    QCoreApplication::processEvents();

    const QImage image = view.grab().toImage();
    ASSERT_FALSE(image.isNull());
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
            Storage_Qdf::P_putLe64(payload, static_cast<uint64_t>(i) * c_second / 100);
            const float value = static_cast<float>(std::sin(i * 1e-4) * 10.0 + (i % 97) * 0.01);
            uint32_t bits = 0;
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
    ASSERT_EQ(view.F_getPendingQueries().size(), 1u);
    int ticks = 0;
    ASSERT_TRUE(F_waitForQueries(ticks));
    EXPECT_GT(ticks, 0) << "the event loop ran while the channel loaded";
    ASSERT_EQ(view.F_getDatasets().size(), 1u);
    const Presentation_Graphics::C1DGraphicDataset& dataset = *view.F_getDatasets().front();
    EXPECT_LE(dataset.F_getValuePackets().size(), 20000.0 / dataset.F_getBucketDuration().F_getSeconds() + 3);
    uint64_t counted = 0;
    for (uint64_t count : dataset.F_getCounts())
        counted += count;
    EXPECT_EQ(counted, 2000000u);

    // Scroll right: the period leaves the loaded one and is asked for again.
    view.P_onCommand(CView1D::E_cmdScrollRight);
    EXPECT_EQ(view.F_getPendingQueries().size(), 1u);
    QCoreApplication::processEvents();
    view.P_onCommand(CView1D::E_cmdScrollLeft);
    ticks = 0;
    ASSERT_TRUE(F_waitForQueries(ticks));
    view.repaint();
}

} // namespace
