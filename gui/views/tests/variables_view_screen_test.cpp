/*
 * Draws the variables tree and the instant values pane side by side and saves the picture as a
 * PNG. Both views work on one document: four measures and an enum are dropped on the values pane,
 * the time cursor moves to 123.4 s, and the event loop runs until the queries behind the values
 * are done. The grab comes after that wait, since an earlier one could catch rows without values.
 */
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "gui/views/instant_values_view.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/variables_view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QSplitter>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

// On a virtual X server (the xcb platform); the offscreen runs skip it.
namespace
{
using ViewTest::c_second;

class PanesUnderXvfb : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // A skip raised in SetUp keeps the test body from running, so the body needs no platform
        // check of its own.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display";
    }
};

TEST_F(PanesUnderXvfb, VariablesAndInstantValues)
{
    QdfTest::CTempDir dir;
    ViewTest::CTestDocument document;
    std::vector<ViewTest::S_sample> samples;
    for (int i = 0; i < 600; ++i)
    {
        ViewTest::S_sample sample;
        sample.ticks = static_cast<int64_t>(i) * c_second;
        // Swings between 45 and 135 over nearly one sine period: the last angle is 5.99 rad.
        sample.heading = 90.0 + 45.0 * std::sin(i * 0.01);
        sample.sd[0] = 0.02f;
        sample.sd[1] = 0.03f;
        sample.sd[2] = 0.05f;
        sample.status = 0x70;
        sample.level = static_cast<int16_t>(i % 7);
        samples.push_back(sample);
    }
    ViewTest::P_writeMission(dir.F_file("mission.qdf"), samples);
    Business_Processing::CQdfDataFile* file = document.m_project->F_addDataFile(dir.F_file("mission.qdf"));
    Business_DataModel::CDataModel& model = document.m_project->F_getDataModel();
    Business_DataModel::CDataLayer* nav = model.F_findLayer(file, "NAV");
    nav->P_setDisplayName("Navigation");
    Business_DataModel::CDataEnumDef* state = nav->F_addEnum("status", 5, "Alignment", "", 3, 4);
    state->F_addValue(7, state->F_addLiteral("Fine alignment", ""));
    model.P_markLayer(file, "NAV");

    QSplitter window;
    // The splitter owns both views and is declared after the document, so they are destroyed
    // before the document they point to.
    auto* variables = new Application_Base_View_Variables::CViewVariables(&document, &window);
    auto* values = new Application_Base_View_InstantValues::CViewInstantValues(
        &document, &document.F_getQueryManager(), &document.m_library, nullptr, &window);
    window.addWidget(variables);
    window.addWidget(values);
    window.resize(900, 420);
    window.setSizes({380, 520});
    window.show();
    variables->OnInitialUpdate();
    values->OnInitialUpdate();
    values->P_setVariablesView(variables);
    for (const char* field : {"heading", "sdNorth", "sdEast", "level"})
        ASSERT_TRUE(values->F_drop({}, model.F_findMeasure(file, "NAV", field)));
    ASSERT_TRUE(values->F_drop({}, state));
    document.P_setCurrentTime(ViewTest::F_time(123.4));
    document.P_updateAllViews(Application_Base::E_hintTimeCursor, nullptr);
    QElapsedTimer timer;
    timer.start();
    // Cancelled queries are waited for as well as pending ones, for 30 s at most.
    while ((!values->F_getPendingQueries().empty() || !values->F_getCancelledQueries().empty()) &&
           timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The loop ends silently on a timeout; this turns pending queries into a failure.
    ASSERT_TRUE(values->F_getPendingQueries().empty());
    variables->setCurrentItem(variables->F_findDataFileItem(file)->child(0)->child(1));
    QCoreApplication::processEvents();

    const QImage image = window.grab().toImage();
    std::set<QRgb> colours;
    // Every third pixel both ways is enough: 900 by 420 gives 300 by 140 samples.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "the panes drew their rows";
    // QImage::save does not create missing directories.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/variables-instant-values-%1.png")
                               .arg(QGuiApplication::platformName())));
}

} // namespace
