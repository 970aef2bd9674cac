/*
 * Tests the size text and two pages of a data file's property sheet, the contents page and the
 * general page, with files in a temporary directory. The contents page gets a path and shows its
 * channels and fields after P_fill; the general page gets a data file object, a function that
 * returns the stored label, and a time adaptor. The pages are never shown, just read through their
 * getters. Each page test creates its own QApplication, which is gone before the next test makes
 * another.
 */
#include "business/data_model/adaptor_library.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "gui/framework/dialogs/base_qdf_data_file_pp_contents.h"
#include "gui/framework/dialogs/base_qdf_data_file_pp_general.h"
#include "qdf/tests/qdf_test_files.h"

#include <filesystem>
#include <fstream>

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
    // The unit changes above the limit, not at it: 1024 stays in bytes and 1048576 stays in KB.
    // The number is the size divided by the unit with two decimals, so 1536 / 1024 gives 1.50 KB
    // and 3145728 / 1048576 gives 3.00 MB.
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
    // An ASSERT, since topLevelItem returns null past the last row and the lines below would
    // dereference it.
    ASSERT_EQ(page.F_getFieldList()->topLevelItemCount(), 3);
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(2)->text(0).toStdString(), "tag");
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(2)->text(2).toStdString(), "4");
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(0)->text(5).toStdString(), "Date, ticks");
    // Changing the channel from code must update the description at once, without a second P_fill.
    page.F_getChannelList()->setCurrentIndex(1);
    EXPECT_EQ(page.F_getDescription()->text().toStdString(), "second channel");

    // Nothing is written under this name, so the page has to report the file as missing.
    CBaseQdfDataFilePPContents missing(dir.F_file("none.qdf"));
    missing.P_fill();
    EXPECT_TRUE(missing.F_isMissingShown());
}

TEST(QdfDataFileSheet, ContentsPageDisplayLabels)
{
    int argc = 1;
    char name[] = "dialogs_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QdfTest::CTempDir dir;
    const std::string path = dir.F_file("a.qdf");
    QdfTest::P_writeTestFile(path, {1});
    CBaseQdfDataFilePPContents page(path);
    // Set before P_fill, which uses it for column 4. It answers for the field "tag" alone, so the
    // test sees both a label made from the channel name, "ONE time tag", and a column left empty.
    page.m_displayLabel = [](const std::string& channel, const std::string& field)
    { return field == "tag" ? channel + " time tag" : std::string(); };
    page.P_fill();
    ASSERT_EQ(page.F_getFieldList()->topLevelItemCount(), 3);
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(2)->text(4).toStdString(), "ONE time tag");
    EXPECT_EQ(page.F_getFieldList()->topLevelItem(0)->text(4).toStdString(), "");
}

TEST(QdfDataFileSheet, GeneralPage)
{
    int argc = 1;
    char name[] = "dialogs_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QdfTest::CTempDir dir;
    const std::string path = dir.F_file("run.qdf");
    // One byte more than the largest size shown in bytes alone, so the page must switch to KB. The
    // temporary stream closes at the end of the statement, which puts the data in the file before
    // the page reads its size.
    std::ofstream(path, std::ios::binary) << std::string(1025, 'x');
    Business_Processing::CProcessingTimeReference reference;
    Business_Processing::CQdfDataFile dataFile(path, {}, reference);
    const Business_Project::CAdaptorLibrary library;
    std::string stored = "stored label";
    std::vector<std::string> applied;
    // The label comes through a call and not as a fixed text, so a later P_fill can fetch the
    // stored one again.
    Application_Base::CBaseQdfDataFilePPGeneral page(
        dataFile, [&stored] { return stored; }, library.F_getProcessingTimeAdaptor());
    page.m_apply = [&applied](const std::string& label) { applied.push_back(label); };
    using E = Application_Base::CBaseQdfDataFilePPGeneral;
    // Read without a P_fill: unlike the contents page, this one has its values once constructed.
    EXPECT_EQ(page.F_getField(E::E_file)->text().toStdString(), "run.qdf");
    EXPECT_EQ(page.F_getField(E::E_location)->text().toStdString(),
              std::filesystem::path(path).parent_path().string());
    EXPECT_EQ(page.F_getField(E::E_size)->text().toStdString(), "1.00 KB (1025 bytes)");
    // The date depends on when the test runs, so only its presence is checked.
    EXPECT_FALSE(page.F_getField(E::E_modified)->text().isEmpty());
    EXPECT_EQ(page.F_getSourceList()->currentText().toStdString(), "Automatic");
    // No channel periods: no times and no duration.
    EXPECT_TRUE(page.F_getBeginEdit()->text().isEmpty());
    EXPECT_TRUE(page.F_getField(E::E_duration)->text().isEmpty());

    // Refresh puts back the stored label over one typed and not applied; OK applies the typed one.
    page.F_getLabelEdit()->setText("typed");
    page.P_fill();
    EXPECT_EQ(page.F_getLabelEdit()->text().toStdString(), "stored label");
    page.F_getLabelEdit()->setText("");
    EXPECT_TRUE(page.OnApply());
    // The single entry shows that P_fill applied nothing and that an empty label is passed on, not
    // skipped.
    EXPECT_EQ(applied, std::vector<std::string>{""});

    // A file that is gone shows no size nor dates.
    Business_Processing::CQdfDataFile missing(dir.F_file("gone.qdf"), {}, reference);
    // F_read is called on the class itself, so the values can be checked without building another
    // page.
    const auto contents = E::F_read(missing, "", library.F_getProcessingTimeAdaptor());
    EXPECT_TRUE(contents.size.empty());
    EXPECT_TRUE(contents.modified.empty());
    EXPECT_FALSE(contents.begin.F_isUsable());
}
} // namespace
