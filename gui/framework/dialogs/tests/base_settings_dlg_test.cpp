/*
 * Checks that a settings dialog carries values from a preferences structure into its rows and, on
 * OK, back into both that structure and an adaptor library. A test opens a dialog, changes rows
 * found by their slash-separated path or types into the grid, calls OnOK and then reads the
 * result, the stored values and the collected messages. The fixture owns the preferences, library,
 * hidden-message list and messages, so a second dialog in the same test starts from what the first
 * one stored.
 */
#include "business/data_model/adaptor_library.h"
#include "gui/framework/dialogs/base_settings_dlg.h"
#include "gui/framework/dialogs/message_box_dialog.h"
#include "gui/framework/dialogs/tests/hidden_message_list.h"

#include "gui/framework/grid/hierarchical_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Application_Base_Settings::CBaseSettingsDlg;
using Application_Base_Settings::S_preferences;

// Member order matters here. QApplication keeps references to argc and argv, so these are declared
// before it, and it must exist before a test creates its first widget. Dialogs are locals of the
// tests, so they are destroyed before the fixture members they work on.
class SettingsDialog : public ::testing::Test
{
  protected:
    // Builds a dialog over the shared fixture state and fills its rows. Each call gives a fresh
    // dialog, so reopening shows what reached the preferences rather than leftover row state.
    std::unique_ptr<CBaseSettingsDlg> F_open()
    {
        auto dialog = std::make_unique<CBaseSettingsDlg>(m_preferences, m_library, m_hidden);
        // The sink is set before OnInitDialog so that a message from any later step lands in
        // m_messages. It captures the fixture, which therefore has to outlive the dialog.
        dialog->m_messageSink = [this](const std::string& text) { m_messages.push_back(text); };
        dialog->OnInitDialog();
        return dialog;
    }

    int m_argc = 1;
    char m_name[16] = "dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    S_preferences m_preferences;
    Business_Project::CAdaptorLibrary m_library;
    Application_Base::CHiddenMessageList m_hidden;
    std::vector<std::string> m_messages;
};

TEST_F(SettingsDialog, RoundTrip)
{
    m_preferences.newVersionFrequency = 14;
    m_preferences.newVersionAddress = "https://www.example.com/last-version.xml";
    m_preferences.chronogramColor = 0x80123456;
    {
        // The inner scope destroys this dialog before the preferences are read, so the checks
        // below see only what OnOK stored.
        auto dialog = F_open();
        EXPECT_EQ(dialog->F_findRow("General/New version checking/Frequency (days)")->text, "14");
        // The address beside the frequency.
        EXPECT_EQ(dialog->F_findRow("General/New version checking/Address")->text,
                  "https://www.example.com/last-version.xml");
        dialog->F_findRow("General/New version checking/Address")->text =
            "file:///srv/versions/last-version.xml";
        // The row holds the low 24 bits of the color: 0x80123456 shows as 0x123456. The high byte
        // 0x80 is not kept and comes back as 0xFF on OK.
        EXPECT_EQ(dialog->F_findRow("Time view/Chronogram/Color")->rgb, 0x123456u);
        // Rows with a fixed choice are set by index and free rows by text. The checks after OK
        // show what an index maps to, for example absolute notation 2 to "yearMonthDay" and
        // geographic notation 3 to "nmea".
        dialog->F_findRow("General/Specific project/OOS (Out Of Straightness)")->index = 1;
        dialog->F_findRow("Time view/Chronogram/Width")->text = "2.5";
        dialog->F_findRow("Value display/Decimal separator")->text = ",";
        dialog->F_findRow("Value display/Processing time")->index = 1;
        dialog->F_findRow("Value display/Absolute time/Notation")->index = 2;
        dialog->F_findRow("Value display/Absolute time/Precision")->text = "9";
        dialog->F_findRow("Value display/Elapsed time/Notation")->index = 1;
        dialog->F_findRow("Value display/Geographic position/Notation")->index = 3;
        dialog->F_findRow("Value display/Geographic position/Quadrant")->index = 1;
        dialog->F_findRow("Value display/Geographic position/Precision")->text = "4";
        dialog->OnOK();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // The streamed operand is evaluated only when the expectation fails, and then the list has
        // an element, so front() is not called on an empty vector.
        EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    }
    EXPECT_TRUE(m_preferences.outOfStraightness);
    EXPECT_EQ(m_preferences.newVersionAddress, "file:///srv/versions/last-version.xml");
    // The width was typed with a point and is read as 2.5 even though the same OK changes the
    // decimal separator to a comma. Exact comparison works because 2.5 has an exact binary form.
    EXPECT_EQ(m_preferences.chronogramWidth, 2.5);
    EXPECT_EQ(m_preferences.chronogramColor, 0xFF123456u) << "stored back opaque";
    EXPECT_EQ(m_preferences.decimalSeparator, ",");
    // OK has two targets: the value is stored in the preferences and also applied to the live
    // library, so both are checked.
    EXPECT_EQ(m_library.F_getDecimalSeparator(), ",");
    EXPECT_EQ(m_preferences.processingTimeMode, "absolute");
    EXPECT_EQ(m_preferences.absoluteNotation, "yearMonthDay");
    // A precision of 9 applies as 7 at once and is stored as typed.
    EXPECT_EQ(m_preferences.absolutePrecision, 9);
    EXPECT_EQ(m_library.F_getProcessingTimeAdaptor().F_getDateAdaptor().F_getDecimals(), 7);
    EXPECT_EQ(m_preferences.elapsedNotation, "elapsedTime");
    EXPECT_EQ(m_preferences.geographicNotation, "nmea");
    // Quadrant index 1 turns the mathematical sign off; the reopened dialog below must derive
    // index 1 again from that flag.
    EXPECT_FALSE(m_preferences.useMathematicalSign);
    EXPECT_EQ(m_library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor().F_getDecimals(), 4);

    // Opened again, the dialog shows what was applied.
    auto again = F_open();
    EXPECT_EQ(again->F_findRow("Value display/Decimal separator")->text, ",");
    EXPECT_EQ(again->F_findRow("Value display/Processing time")->index, 1);
    EXPECT_EQ(again->F_findRow("Value display/Absolute time/Notation")->index, 2);
    EXPECT_EQ(again->F_findRow("Value display/Geographic position/Quadrant")->index, 1);
    EXPECT_EQ(again->F_findRow("General/Specific project/OOS (Out Of Straightness)")->index, 1);
}

// Puts one bad value at a time into an otherwise valid dialog. A refused OK must leave the
// preferences alone, which also lets the next case start from the same values.
TEST_F(SettingsDialog, RejectedRowsKeepTheDialogOpen)
{
    struct SCase
    {
        const char* path;
        const char* text;
    } cases[] = {
        {"Value display/Decimal separator", ".,"},
        {"Value display/Decimal separator", ""},
        {"General/New version checking/Frequency (days)", "0"},
        {"General/New version checking/Frequency (days)", "7d"},
        {"General/New version checking/Address", "ftp://example.com/last-version.xml"},
        {"General/New version checking/Address", "versions/last-version.xml"},
        {"General/New version checking/Address", "https:///last-version.xml"},
        {"General/New version checking/Address", "https://example.com/a\nb"},
        {"Time view/Chronogram/Width", "-1"},
        {"Time view/Chronogram/Width", "wide"},
        {"Value display/Elapsed time/Precision", "1.5"},
        {"Value display/Geographic position/Precision", "0"},
    };
    for (const SCase& c : cases)
    {
        // Cleared for each case because exactly one message is expected below.
        m_messages.clear();
        const S_preferences before = m_preferences;
        auto dialog = F_open();
        CBaseSettingsDlg::S_row* row = dialog->F_findRow(c.path);
        ASSERT_NE(row, nullptr) << c.path;
        // Written straight into the row, so it is the check in OnOK that has to catch the value,
        // not an in-place editor.
        row->text = c.text;
        dialog->OnOK();
        EXPECT_NE(dialog->result(), QDialog::Accepted) << c.path << " " << c.text;
        // The refusal names the row, by its sections, with the reason.
        ASSERT_EQ(m_messages.size(), 1u);
        std::string named = c.path;
        // Turns the path into the form used in the message. Each replacement grows one character
        // into three, so the search resumes 3 further on; resuming at 1 would find the slash just
        // inserted and never end. In "Time view/Chronogram/Width" the first slash is at 9, moves
        // to 10, and the search goes on from 12.
        for (std::size_t at = named.find('/'); at != std::string::npos; at = named.find('/', at + 3))
            named.replace(at, 1, " / ");
        // rfind with position 0 can match only at the start, so this is a prefix test. The rest of
        // the reason differs by row and is left open.
        EXPECT_EQ(m_messages[0].rfind(
                      "Some parameter values are not correct:\n\n" + named + ": the value must ", 0),
                  0u)
            << m_messages[0];
        EXPECT_EQ(dialog->F_getGrid()->currentItem(), row->item) << "the refused row is selected";
        EXPECT_TRUE(row->rejected);
        // The row and every section above it are marked.
        for (auto* up = row->parent; up; up = up->parent)
            EXPECT_TRUE(up->rejected);
        EXPECT_EQ(row->item->foreground(0).color(), QColor(120, 0, 0));
        EXPECT_EQ(m_preferences.decimalSeparator, before.decimalSeparator) << "nothing written";
    }
}

TEST_F(SettingsDialog, RestartMessageOnlyWhenTheRunningModeChanges)
{
    auto dialog = F_open();
    dialog->F_findRow("General/Running mode")->index = 1;
    dialog->OnOK();
    EXPECT_EQ(m_messages, std::vector<std::string>{
                              "You must restart the application before the changes will take effect"});
    EXPECT_TRUE(m_preferences.expertMode);
    m_messages.clear();
    // The new mode is already stored when this dialog opens, so pressing OK changes nothing and
    // must stay silent.
    auto again = F_open();
    again->OnOK();
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SettingsDialog, RestoreMessages)
{
    m_hidden.P_remember("a", 6);
    m_hidden.P_remember("b", 7);
    auto dialog = F_open();
    // Answers the confirmation question in place of a user. A refusal keeps both remembered
    // entries; agreement empties the list at once, without OnOK.
    dialog->m_asker = [](const std::string&) { return false; };
    dialog->P_onRestoreMessages();
    EXPECT_EQ(m_hidden.F_getCount(), 2u);
    dialog->m_asker = [](const std::string&) { return true; };
    dialog->P_onRestoreMessages();
    EXPECT_EQ(m_hidden.F_getCount(), 0u);
}

// Types the text into the row's in-place editor (an edit box, or the combo's list) and presses Enter.
void P_editInPlace(CBaseSettingsDlg& dialog, CBaseSettingsDlg::S_row& row, const QString& text)
{
    // The dialog must already be shown, since the editor is found through the keyboard focus. The
    // ASSERT and FAIL macros return from this helper only, which is why it returns void; the
    // caller carries on after a failure.
    QTreeWidget* grid = dialog.F_getGrid();
    grid->setCurrentItem(row.item);
    grid->editItem(row.item, 1);
    // The editor may get its focus through queued events, so they are run before focusWidget is
    // asked for it.
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
    else
        FAIL() << "no in-place editor";
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The processEvents call after it runs what the key press left queued before the caller reads
    // the row.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
}

TEST_F(SettingsDialog, RowsAreEditedInThePreferencesGrid)
{
    auto dialog = F_open();
    ASSERT_NE(dialog->F_getHierarchicalGrid(), nullptr);
    dialog->show();
    QApplication::processEvents();
    CBaseSettingsDlg::S_row* width = dialog->F_findRow("Time view/Chronogram/Width");
    CBaseSettingsDlg::S_row* check = dialog->F_findRow("General/New version checking/Check");
    ASSERT_NE(width, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_NE(dynamic_cast<Tools_Controls_HierarchicalGrid::CHGItmSection*>(width->parent->item), nullptr);
    P_editInPlace(*dialog, *width, QStringLiteral("3.5"));
    P_editInPlace(*dialog, *check, QStringLiteral("No"));
    // Checked before OnOK: the editor has to write into the row itself, "No" becoming index 0.
    // OnOK then only carries the row values to the preferences.
    EXPECT_EQ(width->text, "3.5");
    EXPECT_EQ(check->index, 0);
    dialog->OnOK();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_preferences.chronogramWidth, 3.5);
    EXPECT_FALSE(m_preferences.newVersionCheck);
}
} // namespace
