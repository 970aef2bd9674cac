/*
 * Fills a decode log with two segments, builds the chooser dialog on it and drives the dialog
 * directly, without an event loop. It first tries to accept with nothing selected, then selects
 * the second row and clicks OK. A row's place in the list is the index the dialog gives back.
 */
#include "gui/app/qor_ins_segment_data_chooser_dlg.h"

#include "business/project/pelkor_decode_log.h"
#include "gui/framework/gui_application.h"

#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{
TEST(QorInsSegmentDataChooserDlg, RowsInTheLogsOrderAndOkOnlyWithASelection)
{
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    Application::CGuiApplication application(argc, argv);
    Business_Processing::CPelkorDecodeLog log;
    Tools_DateTime::CDateTime from;
    // 36000 seconds into the day is 10:00:00, the start time expected in column 1.
    from.P_setDateAndSeconds(2024, 3, 5, 36000.0);
    Tools_DateTime::CDateTime to;
    to.P_setDateAndSeconds(2024, 3, 5, 41400.0);
    log.F_addInsEntry("/data/run/b-segment.qdf", "/data/run/b.conf.xml", from, to);
    // Added after "b" on purpose: a list sorted by name would swap the two rows.
    log.F_addInsEntry("/data/run/a-segment.qdf", "/data/run/a.conf.xml", from, to);

    Application_CormalIns::CQorInsSegmentDataChooserDlg dialog(log);
    ASSERT_EQ(dialog.F_getList().topLevelItemCount(), 2);
    EXPECT_EQ(dialog.F_getList().topLevelItem(0)->text(0), "b-segment.qdf");
    EXPECT_EQ(dialog.F_getList().topLevelItem(1)->text(0), "a-segment.qdf");
    EXPECT_TRUE(dialog.F_getList().topLevelItem(0)->text(1).startsWith("2024-03-05T10:00:00"));
    EXPECT_FALSE(dialog.F_getOkButton().isEnabled());
    static_cast<QDialog&>(dialog).accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Index 0 is also what an unselected dialog returns, so only result() tells a choice of the
    // first row from no choice.
    EXPECT_EQ(dialog.F_getChosenIndex(), 0u);

    dialog.F_getList().topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(dialog.F_getOkButton().isEnabled());
    dialog.F_getOkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.F_getChosenIndex(), 1u);
}
} // namespace
