/*
 * Checks how grid items and a file name field turn text into state and back. The grid items need
 * no window or application, and each step starts from the value the step before it left. Dropped
 * paths are tested first as a plain join, then through a real edit widget.
 */
#include "gui/framework/property_grid_items.h"

#include <QApplication>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{
using namespace Tools_Controls_MFCPropertyGrid;

TEST(PropertyGridItems, BoolAndChoiceValues)
{
    CMFCPropertyGridPropertyBool custom(true, "Enabled\tDisabled");
    EXPECT_EQ(custom.F_getValueText(), "Enabled");
    custom.P_setValue(false);
    EXPECT_EQ(custom.F_getValueText(), "Disabled");
    EXPECT_TRUE(custom.F_textToValue("Enabled   "));
    EXPECT_TRUE(custom.F_getValue());
    // Letter case counts: "enabled" is not the text for true, so the call returns true but the
    // value turns false.
    EXPECT_TRUE(custom.F_textToValue("enabled"));
    EXPECT_FALSE(custom.F_getValue());

    CMFCPropertyGridPropertyBool plain(false, nullptr);
    EXPECT_FALSE(plain.F_hasCustomTexts());
    EXPECT_EQ(plain.F_getValueText(), "False");
    EXPECT_FALSE(plain.F_textToValue("maybe"));
    EXPECT_FALSE(plain.F_getValue());

    CMFCPropertyGridPropertyChoice choice;
    choice.AddOption("WGS 84");
    choice.AddOption("ETRS89");
    EXPECT_EQ(choice.F_getCurSel(), -1);
    EXPECT_TRUE(choice.F_setCurSel(1));
    EXPECT_EQ(choice.F_getValueText(), "ETRS89");
    // Only -1 for none, 0 and 1 are valid here; a refused index or an unknown text keeps the
    // current selection.
    EXPECT_FALSE(choice.F_setCurSel(2));
    EXPECT_FALSE(choice.F_setCurSel(-2));
    EXPECT_EQ(choice.F_getCurSel(), 1);
    EXPECT_FALSE(choice.F_textToValue("etrs89"));
    EXPECT_EQ(choice.F_getCurSel(), 1);
    EXPECT_TRUE(choice.F_textToValue("WGS 84"));
    EXPECT_EQ(choice.F_getCurSel(), 0);
    EXPECT_TRUE(choice.F_setCurSel(-1));
    EXPECT_EQ(choice.F_getValueText(), "");
}

TEST(EditFileName, DroppedFilesBecomeItsText)
{
    using Tools_Controls_EditFileName::F_joinDroppedPaths;
    EXPECT_EQ(F_joinDroppedPaths({"/data/my run/a.qdf"}), "/data/my run/a.qdf");
    // The first path is normalised before quoting, loses "my run/.." and with it the blank, and so
    // gets no quotes.
    EXPECT_EQ(F_joinDroppedPaths({"/data/my run/../b.qdf", "/data/c.qdf"}), "/data/b.qdf /data/c.qdf");
    EXPECT_EQ(F_joinDroppedPaths({"/data/my run/a.qdf", "/data/c.qdf"}),
              "\"/data/my run/a.qdf\" /data/c.qdf");

    // QApplication refers to argc and argv for as long as it lives, so they are declared before
    // it.
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    Tools_Controls_EditFileName::CEditFileName edit;
    edit.setText(QStringLiteral("old"));
    edit.P_dropUrls({QUrl(QStringLiteral("https://example.com/x"))});
    EXPECT_EQ(edit.text(), "old");
    edit.P_dropUrls({QUrl::fromLocalFile(QStringLiteral("/data/one file.qdf")),
                     QUrl::fromLocalFile(QStringLiteral("/data/./two.qdf"))});
    EXPECT_EQ(edit.text(), "\"/data/one file.qdf\" /data/two.qdf");
}
} // namespace
