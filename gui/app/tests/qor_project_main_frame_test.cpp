#include "business/cormal_ins_project.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/scintilla_ctrl.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

namespace
{
using Application_CormalIns::CQorProjectMainFrame;

TEST(QorProjectMainFrame, ShowsItselfAndQuitsCleanly)
{
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    EXPECT_EQ(QCoreApplication::organizationName(), "Morvane");
    auto* frame = new CQorProjectMainFrame;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    EXPECT_EQ(frame->windowTitle(), "CORMAL INS");
    EXPECT_FALSE(frame->F_getAction("startProcessingAction")->isEnabled());

    bool shot = false;
    QTimer::singleShot(0, frame,
                       [frame, &shot]
                       {
                           EXPECT_TRUE(frame->isVisible());
                           const QImage image = frame->grab().toImage();
                           EXPECT_FALSE(image.isNull());
                           QDir().mkpath(SCREENSHOT_DIR);
                           shot = image.save(QStringLiteral(SCREENSHOT_DIR "/CormalIns-main-frame.png"));
                           auto* quit = frame->F_getAction("quitAction");
                           ASSERT_NE(quit, nullptr);
                           quit->trigger();
                       });
    // The last window closing ends the event loop with the exit code 0.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(shot);
}

// The receiver threads post at most one drain of each kind however fast they report; the bar
// shows the last value and every message arrives, in order.
TEST(QorProjectMainFrame, EngineNotificationsReachTheWindowInOneDrainEach)
{
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    CQorProjectMainFrame frame;
    frame.show();
    EXPECT_FALSE(frame.F_getProgressBar()->isVisible());
    std::thread receiver(
        [&frame]
        {
            for (int i = 1; i <= 1000; ++i)
                frame.P_onProgress(static_cast<float>(i) / 10.0F);
            frame.P_onMessage(0, "first");
            frame.P_onMessage(1, "second");
            frame.P_onMessage(2, "third");
        });
    receiver.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.F_getProgressDrainCount(), 1);
    EXPECT_EQ(frame.F_getMessageDrainCount(), 1);
    EXPECT_TRUE(frame.F_getProgressBar()->isVisible());
    EXPECT_EQ(frame.F_getProgressBar()->value(), 100);
    const std::string output = frame.F_getOutputPane().F_getTextControl().F_getText();
    EXPECT_NE(output.find("INFO:    first"), std::string::npos) << output;
    EXPECT_LT(output.find("first"), output.find("WARNING: second"));
    EXPECT_LT(output.find("second"), output.find("ERROR:   third"));

    // A value arriving after a drain posts again.
    frame.P_onProgress(12.0F);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.F_getProgressDrainCount(), 2);
    EXPECT_EQ(frame.F_getProgressBar()->value(), 12);
    frame.P_hideProgressBar();
    EXPECT_FALSE(frame.F_getProgressBar()->isVisible());
}
} // namespace

namespace
{
// The additions of the "Processing parameters" menu run as the document's commands; adding a water
// profile waits for a depth sensor. The View menu's pane toggles follow the panes.
TEST(QorProjectMainFrame, AdditionsAndPaneTogglesOfTheMenus)
{
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    Application_CormalIns::CQorDocument document;
    CQorProjectMainFrame frame;
    frame.P_setDocument(&document);
    frame.show();
    EXPECT_FALSE(frame.F_getAction("addGpsAction")->isEnabled());
    document.P_setProject(std::make_unique<Business_Project::CCormalInsProject>());
    frame.P_updateCommands();
    const auto& sensors = document.F_getCormalInsProject()->F_getAidingSensors();
    ASSERT_TRUE(frame.F_getAction("addGpsAction")->isEnabled());
    EXPECT_FALSE(frame.F_getAction("addWaterProfileAction")->isEnabled());
    frame.F_getAction("addGpsAction")->trigger();
    EXPECT_EQ(sensors.size(), 1u);
    frame.F_getAction("addDepthSensorAction")->trigger();
    EXPECT_EQ(sensors.size(), 2u);
    EXPECT_TRUE(frame.F_getAction("addWaterProfileAction")->isEnabled());
    const std::size_t outputs = document.F_getCormalInsProject()->F_getOutputs().size();
    frame.F_getAction("addOutputAction")->trigger();
    EXPECT_EQ(document.F_getCormalInsProject()->F_getOutputs().size(), outputs + 1);

    QAction* processingPanel = frame.F_getAction("processingPanelAction");
    ASSERT_NE(processingPanel, nullptr);
    EXPECT_TRUE(processingPanel->isChecked());
    processingPanel->trigger();
    EXPECT_FALSE(frame.F_getProcessingPane()->isVisible());
    EXPECT_FALSE(processingPanel->isChecked());
    processingPanel->trigger();
    EXPECT_TRUE(frame.F_getProcessingPane()->isVisible());
    frame.P_setDocument(nullptr);
}
} // namespace
