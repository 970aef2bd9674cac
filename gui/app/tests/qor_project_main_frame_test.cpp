#include "business/project/cormal_ins_project.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/scintilla_ctrl.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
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

    // The outcome of a run told of the project that was: a new project ends it in the status bar.
    frame.P_showOutcome("The processing ended, but input data were lost on the way.");
    document.P_setProject(std::make_unique<Business_Project::CCormalInsProject>());
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Ready"));
    frame.P_setDocument(nullptr);
}
} // namespace

namespace
{
QStringList F_groupTitles(const QWidget* category)
{
    QStringList titles;
    if (const auto* page = qobject_cast<const Tools_Application::CRibbonCategory*>(category))
        for (const Tools_Application::CRibbonPanel* group : page->F_getPanels())
            titles << group->F_getTitle();
    return titles;
}

// The ribbon holds the menus' own actions, named by their commands, so a button runs what the menu
// runs; the two gallery buttons show the chosen choice's image and the colour buttons the frame's
// colours.
TEST(QorProjectMainFrame, RibbonOffersTheMenuCommands)
{
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    Application_CormalIns::CQorDocument document;
    CQorProjectMainFrame frame;
    frame.P_setDocument(&document);
    frame.show();
    Tools_Application::CRibbonBar* ribbon = frame.F_getRibbonBar();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_EQ(ribbon->count(), 2);
    EXPECT_EQ(ribbon->tabText(0), "Home");
    EXPECT_EQ(F_groupTitles(ribbon->widget(0)),
              QStringList({"Processing", "Data", "Graphics", "Curve", "View", "Window"}));
    EXPECT_EQ(ribbon->tabText(1), "Processing parameters");
    EXPECT_EQ(F_groupTitles(ribbon->widget(1)),
              QStringList({"Processing", "Inertial aiding sensors", "Inertial processing", "GNSS processing",
                           "Output"}));

    // The menus' actions carry their commands, which give them the tool-bar images.
    const std::pair<const char*, int> commands[] = {{"newAction", 57600},    {"openAction", 57601},
                                                    {"saveAction", 57603},   {"printAction", 57607},
                                                    {"addGpsAction", 36006}, {"startProcessingAction", 580}};
    for (const auto& [action, command] : commands)
    {
        EXPECT_EQ(frame.F_getAction(action)->data().toInt(), command) << action;
        QToolButton* button = frame.F_getRibbonButton(command);
        if (command < 57600)
        {
            EXPECT_TRUE(button != nullptr && button->defaultAction() == frame.F_getAction(action)) << action;
        }
    }
    EXPECT_TRUE(frame.F_getMenuImages().F_hasImage(57600));
    // Every command of the ribbon shows an image (the icon theme's or one drawn by the program), and
    // a folded group shows one too.
    for (const QToolButton* button : ribbon->findChildren<QToolButton*>())
    {
        if (const QAction* action = button->defaultAction())
        {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    }
    for (const Tools_Application::CRibbonPanel* panel :
         ribbon->findChildren<Tools_Application::CRibbonPanel*>())
        EXPECT_FALSE(panel->F_getCollapsedButton()->icon().isNull()) << panel->F_getTitle().toStdString();

    document.P_setProject(std::make_unique<Business_Project::CCormalInsProject>());
    frame.P_updateCommands();
    QToolButton* gps = frame.F_getRibbonButton(36006);
    ASSERT_NE(gps, nullptr);
    gps->click();
    EXPECT_EQ(document.F_getCormalInsProject()->F_getAidingSensors().size(), 1u);
    frame.F_getRibbonButton(460)->click();
    EXPECT_FALSE(frame.F_getProcessingPane()->isVisible());

    // A choice's image goes onto its gallery button; an unknown choice leaves it as it is.
    for (const auto& [gallery, choice] : {std::pair{35030, 35032}, std::pair{35580, 35584}})
    {
        QAction* button = frame.F_getRibbonButton(gallery)->defaultAction();
        ASSERT_NE(button->menu(), nullptr);
        const QAction* chosen = nullptr;
        for (const QAction* item : button->menu()->actions())
            if (item->data().toInt() == choice)
                chosen = item;
        ASSERT_NE(chosen, nullptr);
        EXPECT_NE(button->icon().cacheKey(), chosen->icon().cacheKey());
        if (gallery == 35030)
            frame.P_showCurrentTool(choice);
        else
            frame.P_showCurrentMarkerStyle(choice);
        EXPECT_EQ(button->icon().cacheKey(), chosen->icon().cacheKey()) << gallery;
        frame.P_showCurrentTool(35999);
        frame.P_showCurrentMarkerStyle(35999);
        EXPECT_EQ(button->icon().cacheKey(), chosen->icon().cacheKey()) << gallery;
    }

    // The colour buttons hold the colours the frame reads and writes, with the colour table.
    uint32_t rgb = 1;
    ASSERT_TRUE(frame.F_getLineColor(rgb));
    frame.P_setLineColor(0x123456u);
    frame.P_setMarkerLineColor(0x00FF00u);
    frame.P_setMarkerFillColor(0xABCDEFu);
    ASSERT_TRUE(frame.F_getLineColor(rgb));
    EXPECT_EQ(rgb, 0x123456u);
    ASSERT_TRUE(frame.F_getMarkerLineColor(rgb));
    EXPECT_EQ(rgb, 0x00FF00u);
    ASSERT_TRUE(frame.F_getMarkerFillColor(rgb));
    EXPECT_EQ(rgb, 0xABCDEFu);
    const auto buttons = ribbon->findChildren<Application_Base::CRibbonColorButton*>();
    ASSERT_EQ(buttons.size(), 3);
    for (const Application_Base::CRibbonColorButton* button : buttons)
        EXPECT_EQ(button->F_getColorGroups().size(), 3u) << button->F_getCommand();
    frame.P_setDocument(nullptr);
}
} // namespace
