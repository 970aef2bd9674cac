#include "gui/framework/dialogs/base_qdf_data_file_pp_contents.h"
#include "qdf/tests/qdf_test_files.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{
using Application_Base::CBaseQdfDataFilePPContents;

TEST(QdfDataFileSheet, SizeTexts)
{
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bytes"},
        {1024, "1024 bytes"},
        {1025, "1.00 KB (1025 bytes)"},
        {1536, "1.50 KB (1536 bytes)"},
        {1048576, "1024.00 KB (1048576 bytes)"},
        {3145728, "3.00 MB (3145728 bytes)"},
        {5368709120ull, "5.00 GB (5368709120 bytes)"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(Application_Base::F_qdfDataFileSizeText(size), text) << size;
}

TEST(QdfDataFileSheet, ContentsPage)
{
    int argc = 1;
    char name[] = "dialogs_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QdfTest::CTempDir dir;
    const std::string path = dir.F_file("a.qdf");
    QdfTest::P_writeTestFile(path, {1, 2});

    CBaseQdfDataFilePPContents page(path);
    page.P_fill();
    EXPECT_FALSE(page.F_isMissingShown());
    ASSERT_EQ(page.F_getChannelList()->count(), 3);
    EXPECT_EQ(page.F_getChannelList()->itemText(0).toStdString(), "ONE");
    EXPECT_EQ(page.F_getDescription()->text().toStdString(), "first channel");
    ASSERT_EQ(page.F_getFieldList()->topLevelItemCount(), 3);
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(2)->text(0).toStdString(), "tag");
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(2)->text(2).toStdString(), "4");
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(0)->text(5).toStdString(), "Date, ticks");
    page.F_getChannelList()->setCurrentIndex(1);
    EXPECT_EQ(page.F_getDescription()->text().toStdString(), "second channel");

    CBaseQdfDataFilePPContents missing(dir.F_file("none.qdf"));
    missing.P_fill();
    EXPECT_TRUE(missing.F_isMissingShown());
}

} // namespace
