/*
 * Runs the main frame in a real event loop: a timer callback takes a screenshot and triggers the
 * quit action, which must end the loop.
 */
#include "gui/app/main_frame.h"
#include "gui/framework/gui_application.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
TEST(MainFrame, ShowsItselfAndQuitsCleanly)
{
    // Qt needs argc and argv to outlive the application object, so they are declared before it.
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    EXPECT_EQ(QCoreApplication::organizationName(), "Morvane");
    auto* frame = new Application_CormalIns::CMainFrame;
    // The frame deletes itself when it closes, so the test holds no owner for it and must not use
    // it after the loop.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    EXPECT_EQ(frame->windowTitle(), "CormalIns");

    bool shot = false;
    // A zero timer fires only once the event loop runs, so the callback acts on a live window
    // inside exec.
    QTimer::singleShot(0, frame,
                       [frame, &shot]
                       {
                           EXPECT_TRUE(frame->isVisible());
                           const QImage image = frame->grab().toImage();
                           EXPECT_FALSE(image.isNull());
                           QDir().mkpath(SCREENSHOT_DIR);
                           shot = image.save(QStringLiteral(SCREENSHOT_DIR "/CormalIns-main-frame.png"));
                           auto* quit = frame->findChild<QAction*>(QStringLiteral("quitAction"));
                           ASSERT_NE(quit, nullptr);
                           quit->trigger();
                       });
    // The last window closing ends the event loop with the exit code 0.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(shot);
}
} // namespace
