// Where dialogs open: centred on the screen of their window, never larger than the screen allows.
#include "gui/framework/gui_application.h"

#include <QDialog>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
TEST(DialogPlacement, ADialogOpensCentredOnItsWindowsScreenAndNoLargerThanIt)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    QWidget window;
    window.setGeometry(0, 0, 300, 200);
    window.show();
    const QRect available = window.screen()->availableGeometry();
    // A size kept from a larger screen, and one that fits.
    for (const QSize wanted : {QSize(available.width() * 3, available.height() * 2), QSize(200, 120)})
    {
        SCOPED_TRACE(wanted.width());
        QDialog dialog(&window);
        dialog.resize(wanted);
        dialog.show();
        EXPECT_TRUE(available.contains(dialog.geometry()));
        EXPECT_LE(dialog.width(), available.width());
        EXPECT_LE(dialog.height(), available.height());
        if (wanted.width() < available.width())
        {
            EXPECT_EQ(dialog.size(), wanted);
            EXPECT_LE(std::abs(dialog.geometry().center().x() - available.center().x()), 8);
        }
        dialog.hide();
    }
}
} // namespace
