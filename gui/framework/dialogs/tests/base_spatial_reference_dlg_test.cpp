/*
 * Exercises a dialog that defines a spatial reference and records accepted ones in a recent list.
 * The fixture keeps that list across dialogs, so successive choices build up its order, and the
 * tests check moves to the top, the limit of 15, refusals and the initial state of the controls. A
 * choice fills the controls, calls OnOK and reports whether the dialog was accepted, while refusal
 * texts go to a shared message vector.
 */
#include "gui/framework/dialogs/base_spatial_reference_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Application_Base::CBaseSpatialReferenceDlg;
using Application_Base::CRecentSpatialReferenceList;
using T_item = Application_Base::IRecentSpatialReferenceList::S_item;

class SpatialReferenceDialog : public ::testing::Test
{
  protected:
    // Chooses a reference in a fresh dialog over the recent list and presses OK.
    bool F_choose(const std::string& name, int syntax, const std::string& definition, bool define = true)
    {
        // The null pointer means no current reference. The dialog is new each time but m_recent is
        // shared, so its content depends on the earlier calls in the same test.
        CBaseSpatialReferenceDlg dialog(nullptr, m_recent);
        dialog.m_messageSink = [this](const std::string& text) { m_messages.push_back(text); };
        dialog.OnInitDialog();
        dialog.F_getDefineCheck()->setChecked(define);
        dialog.F_getNameEdit()->setText(QString::fromStdString(name));
        // Index 0 is stored as "epsg" and index 2 as "proj4", as the list checks below show.
        dialog.F_getSyntaxList()->setCurrentIndex(syntax);
        dialog.F_getDefinitionEdit()->setPlainText(QString::fromStdString(definition));
        dialog.OnOK();
        return dialog.result() == QDialog::Accepted;
    }

    int m_argc = 1;
    char m_name[16] = "dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    CRecentSpatialReferenceList m_recent;
    std::vector<std::string> m_messages;
};

TEST_F(SpatialReferenceDialog, RecentListKeepsTheLatestFirstWithoutDuplicates)
{
    for (int code : {4326, 32631, 2154})
        ASSERT_TRUE(F_choose("ref " + std::to_string(code), 0, std::to_string(code)));
    ASSERT_EQ(m_recent.F_getCount(), 3u);
    // Entries were added as 4326, 32631, 2154, so the newest, 2154, is at index 0.
    EXPECT_EQ(m_recent.m_items[0], (T_item{"ref 2154", "epsg", "2154"}));
    // The same syntax and definition under another name moves to the top, with the new name.
    ASSERT_TRUE(F_choose("WGS 84", 0, "4326"));
    // Still 3 entries: 4326 moved from the last place to the first and pushed 2154 and 32631 down
    // by one. Identity is the syntax and definition, not the name.
    ASSERT_EQ(m_recent.F_getCount(), 3u);
    EXPECT_EQ(m_recent.m_items[0], (T_item{"WGS 84", "epsg", "4326"}));
    EXPECT_EQ(m_recent.m_items[1].definition, "2154");
    EXPECT_EQ(m_recent.m_items[2].definition, "32631");

    // A sixteenth distinct reference drops the oldest one.
    for (int zone = 1; zone <= 12; ++zone)
        ASSERT_TRUE(F_choose("UTM " + std::to_string(zone), 0, std::to_string(32600 + zone)));
    // 3 earlier entries plus zones 1 to 12 make exactly 15, so nothing has been dropped yet and
    // 32631 is the oldest.
    ASSERT_EQ(m_recent.F_getCount(), 15u);
    EXPECT_EQ(m_recent.m_items.back().definition, "32631");
    ASSERT_TRUE(F_choose("UTM 13", 0, "32613"));
    ASSERT_EQ(m_recent.F_getCount(), 15u);
    // Zone 13 pushed out 32631, leaving 2154 last. The next addition drops 2154 in turn, and 4326,
    // renewed earlier, becomes the last.
    EXPECT_EQ(m_recent.m_items.back().definition, "2154");
    ASSERT_TRUE(F_choose("Lambert", 2, "+proj=longlat +datum=WGS84 +no_defs"));
    ASSERT_EQ(m_recent.F_getCount(), 15u);
    EXPECT_EQ(m_recent.m_items[0], (T_item{"Lambert", "proj4", "+proj=longlat +datum=WGS84 +no_defs"}));
    EXPECT_EQ(m_recent.m_items.back().definition, "4326");
}

TEST_F(SpatialReferenceDialog, RefusalsLeaveTheListAlone)
{
    ASSERT_TRUE(F_choose("WGS 84", 0, "4326"));
    // A copy, so that later changes to the live list can be detected.
    const std::vector<T_item> before = m_recent.m_items;
    EXPECT_FALSE(F_choose("bad", 1, "this is not a definition"));
    EXPECT_EQ(m_messages, std::vector<std::string>{"This definition is not valid."});
    // The definition is valid here, so the refusal comes from the empty name. The earlier message
    // is still in the vector, hence the check on back().
    EXPECT_FALSE(F_choose("", 0, "4326"));
    EXPECT_EQ(m_messages.back(), "Please enter a value.");
    // Without define the dialog ends at once, and the list is kept.
    EXPECT_TRUE(F_choose("", 1, "whatever", false));
    EXPECT_EQ(m_recent.m_items.size(), before.size());
    EXPECT_EQ(m_recent.m_items[0], before[0]);
}

TEST_F(SpatialReferenceDialog, OpeningAndRows)
{
    // These spellings differ from the lower-case ones the dialog stores. "Proj4" is still shown as
    // PROJ.4, and the unrecognised syntax is shown as WKT.
    m_recent.m_items = {{"A", "EPSG", "4326"}, {"B", "Proj4", "+proj=longlat"}, {"C", "unknown", "x"}};
    CBaseSpatialReferenceDlg dialog(nullptr, m_recent);
    dialog.OnInitDialog();
    // Without a current reference: nothing defined, PROJ.4 proposed, the fields disabled.
    EXPECT_FALSE(dialog.F_getDefineCheck()->isChecked());
    EXPECT_EQ(dialog.F_getSyntaxList()->currentIndex(), 2);
    EXPECT_FALSE(dialog.F_getNameEdit()->isEnabled());
    // Has to stop the test on failure, because topLevelItem returns null for a missing row and the
    // next lines dereference it.
    ASSERT_EQ(dialog.F_getRecentList()->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.F_getRecentList()->topLevelItem(0)->text(1).toStdString(), "EPSG");
    EXPECT_EQ(dialog.F_getRecentList()->topLevelItem(1)->text(1).toStdString(), "PROJ.4");
    EXPECT_EQ(dialog.F_getRecentList()->topLevelItem(2)->text(1).toStdString(), "WKT");
    dialog.F_getDefineCheck()->setChecked(true);
    EXPECT_TRUE(dialog.F_getNameEdit()->isEnabled());
    // Selecting a recent row copies it into the edit fields only; nothing is accepted until OnOK.
    dialog.P_onRecentSelected(1);
    EXPECT_EQ(dialog.F_getNameEdit()->text().toStdString(), "B");
    EXPECT_EQ(dialog.F_getSyntaxList()->currentIndex(), 2);

    // With a current reference the dialog opens with the define box checked and that definition
    // filled in, whatever the recent list holds.
    Business_Positioning::CSpatialReference current("Mine", 0, "2154");
    CBaseSpatialReferenceDlg withCurrent(&current, m_recent);
    withCurrent.OnInitDialog();
    EXPECT_TRUE(withCurrent.F_getDefineCheck()->isChecked());
    EXPECT_EQ(withCurrent.F_getDefinitionEdit()->toPlainText().toStdString(), "2154");
}

} // namespace
