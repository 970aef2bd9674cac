#include "gui/framework/path_list_exchange.h"
#include "gui/framework/png_resource.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Tools_UserInterface::DDX_PathList;

TEST(PathListExchange, LoadsQuotedAndSavesBackOrRefuses)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QLineEdit control;

    std::vector<std::string> list = {"/data/with blank.qdf", "/data/plain.qdf"};
    ASSERT_TRUE(DDX_PathList(control, false, list, false));
    EXPECT_EQ(control.text().toStdString(), "\"/data/with blank.qdf\" /data/plain.qdf");

    std::vector<std::string> saved;
    ASSERT_TRUE(DDX_PathList(control, true, saved, false));
    EXPECT_EQ(saved, list);

    // A refused text leaves the dialog's list as it was.
    for (const char* text : {"/data/un\"quoted", "\"/data/open", "/data/*.qdf"})
    {
        SCOPED_TRACE(text);
        control.setText(QString::fromUtf8(text));
        EXPECT_FALSE(DDX_PathList(control, true, saved, false));
        EXPECT_EQ(saved, list);
    }

    // An identifier the program holds no image for gives a null image, never a crash.
    EXPECT_TRUE(Tools::F_loadPngResource(999999).isNull());
    EXPECT_TRUE(Tools::F_loadPngResource(-1).isNull());
}
} // namespace
