/*
 * Checks that a dialog opens with the outer size held in the configuration and writes its outer
 * size back when it closes. A second dialog on the same two settings then opens with the stored
 * size.
 */
#include "gui/framework/base_config_file.h"
#include "gui/framework/dialog_size_keeper.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace
{
using namespace Application_Base_Configuration;

TEST(DialogSizeKeeper, RestoresOnFirstShowAndStoresOnClose)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    CBaseConfigFile file;
    {
        QDialog dialog;
        dialog.move(30, 40);
        new CDialogSizeKeeper(dialog, *file.exportDialog->width, *file.exportDialog->height);
        dialog.show();
        EXPECT_EQ(dialog.frameGeometry().size(), QSize(602, 458));
        // Only the size is restored; the position set beforehand stays.
        EXPECT_EQ(dialog.pos(), QPoint(30, 40));
        // The user widens it to an outer 800 by 600.
        dialog.resize(dialog.size() + QSize(800 - 602, 600 - 458));
        // Cancel closes it like any other button.
        dialog.reject();
        // Adding the difference works for any frame width: 602 + 198 = 800 and 458 + 142 = 600.
        EXPECT_EQ(file.exportDialog->width->F_getText(), "800");
        EXPECT_EQ(file.exportDialog->height->F_getText(), "600");
    }
    QDialog next;
    new CDialogSizeKeeper(next, *file.exportDialog->width, *file.exportDialog->height);
    next.show();
    EXPECT_EQ(next.frameGeometry().size(), QSize(800, 600));
    next.hide();
}
} // namespace
