/*
 * Tests the exchange between edit controls and typed values, first through the free exchange
 * functions and then through small dialogs built around values, files and times. An exchange
 * object has a direction: saving reads and checks the control, loading writes the value into it. A
 * failed save sends one message, marks the exchange as failed and keeps the old value. The dialog
 * tests fill the controls, call OnOK and compare the result, the members and the messages
 * collected by the fixture.
 */
#include "business/time/processing_time.h"
#include "business/time/processing_time_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "gui/framework/dialogs/base_file_type_select_dlg.h"
#include "gui/framework/dialogs/base_template_definition_dlg.h"
#include "gui/framework/dialogs/base_time_scale_dlg.h"
#include "gui/framework/dialogs/base_window_title_dlg.h"
#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Business_Processing::CProcessingTime;
using Business_Processing::CProcessingTimeReference;
using Business_Project::CProcessingTimeAdaptor;
using Tools_DateTime::CDateTimeSpan;
using Tools_UserInterface::CDataExchange;

// QApplication refers to m_argc and m_argv, so they are declared first. The time adaptor starts
// without a time reference, which makes plain numbers read as elapsed seconds.
class DialogExchange : public ::testing::Test
{
  protected:
    // True saves from control to value, false loads from value to control. The tests take a new
    // exchange for each step, so a failure recorded in one does not carry into the next.
    CDataExchange F_exchange(bool save)
    {
        return CDataExchange(nullptr, save, [this](const std::string& text) { m_messages.push_back(text); });
    }
    static CProcessingTime F_seconds(double seconds)
    {
        // The span counts 10,000,000 units per second, that is 100 ns each, so 5 seconds is
        // 50,000,000. The cast cuts off any smaller fraction.
        return CProcessingTime(CDateTimeSpan(static_cast<std::int64_t>(seconds * 10000000)));
    }

    int m_argc = 1;
    char m_name[16] = "dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    std::vector<std::string> m_messages;
    CProcessingTimeAdaptor m_timeAdaptor;
};

TEST_F(DialogExchange, TextNotEmpty)
{
    CDataExchange saving = F_exchange(true);
    // One space passes: the text is not trimmed before the check.
    EXPECT_TRUE(Tools_UserInterface::DDV_TextNotEmpty(" ", saving));
    EXPECT_FALSE(Tools_UserInterface::DDV_TextNotEmpty("", saving));
    EXPECT_TRUE(saving.F_hasFailed());
    EXPECT_EQ(m_messages, std::vector<std::string>{"Please enter a value."});
    CDataExchange loading = F_exchange(false);
    // The rule applies to saving only, so loading an empty value neither fails nor adds a message.
    EXPECT_TRUE(Tools_UserInterface::DDV_TextNotEmpty("", loading));
}

TEST_F(DialogExchange, NumberThroughAdaptor)
{
    Business_UserInterface_Text::CNumericValueAdaptor adaptor;
    adaptor.P_setDecimals(2);
    adaptor.P_setDecimalSeparator(",");
    QLineEdit edit;
    struct SCase
    {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"12,5", true, 12.5}, {" -3 ", true, -3.0}, {"12abc", false, 7.0},
        {"", false, 7.0},     {"abc", false, 7.0},  {"1e400", false, 7.0}, // out of the range of a double
    };
    for (const SCase& c : cases)
    {
        // 7.0 is a marker. A failed read must leave it untouched, which is why the refused cases
        // list 7.0 as their value.
        double value = 7.0;
        edit.setText(c.text);
        CDataExchange saving = F_exchange(true);
        EXPECT_EQ(Tools_UserInterface::DDX_TextThroughAdaptor(edit, saving, adaptor, value), c.reads)
            << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // One message for each of the four refused texts: "12abc", the empty text, "abc" and "1e400".
    EXPECT_EQ(m_messages.size(), 4u);
    // Loading formats with the adaptor's settings: two decimals and a comma turn 3.14159 into
    // "3,14", replacing the text left by the last case.
    double value = 3.14159;
    CDataExchange loading = F_exchange(false);
    ASSERT_TRUE(Tools_UserInterface::DDX_TextThroughAdaptor(edit, loading, adaptor, value));
    EXPECT_EQ(edit.text().toStdString(), "3,14");
}

TEST_F(DialogExchange, ProcessingTime)
{
    QLineEdit edit;
    CProcessingTime time = F_seconds(5);
    // A blank edit with allowEmpty is an undefined time, and loads back blank.
    edit.setText("");
    CDataExchange saving = F_exchange(true);
    // The last two arguments are showAbsolute and allowEmpty.
    ASSERT_TRUE(Tools_UserInterface::DDX_ProcessingTime(m_timeAdaptor, time, saving, edit, false, true));
    EXPECT_TRUE(time.F_isUndefined());
    // Leftover text proves that loading an undefined time really clears the edit.
    edit.setText("x");
    CDataExchange loading = F_exchange(false);
    ASSERT_TRUE(Tools_UserInterface::DDX_ProcessingTime(m_timeAdaptor, time, loading, edit, false, true));
    EXPECT_TRUE(edit.text().isEmpty());

    // Without allowEmpty a blank edit goes to the adaptor, which refuses it; the time is kept.
    time = F_seconds(5);
    CDataExchange strict = F_exchange(true);
    EXPECT_FALSE(Tools_UserInterface::DDX_ProcessingTime(m_timeAdaptor, time, strict, edit, false, false));
    EXPECT_EQ(time, F_seconds(5));
    EXPECT_EQ(m_messages, std::vector<std::string>{Tools_UserInterface::c_notATimePrompt});

    edit.setText("90");
    CDataExchange plain = F_exchange(true);
    ASSERT_TRUE(Tools_UserInterface::DDX_ProcessingTime(m_timeAdaptor, time, plain, edit, false, false));
    // A plain number is taken as seconds, so "90" equals F_seconds(90).
    EXPECT_EQ(time, F_seconds(90));

    // showAbsolute without a time origin: the adaptor's elapsed form, which reads back the same.
    CDataExchange show = F_exchange(false);
    ASSERT_TRUE(Tools_UserInterface::DDX_ProcessingTime(m_timeAdaptor, time, show, edit, true, false));
    std::string elapsed;
    m_timeAdaptor.P_format(time, elapsed);
    EXPECT_EQ(edit.text().toStdString(), elapsed);
    // Reads the displayed text back into a fresh time, so that equality can only come from the
    // text and not from an old value.
    CProcessingTime back;
    CDataExchange again = F_exchange(true);
    ASSERT_TRUE(Tools_UserInterface::DDX_ProcessingTime(m_timeAdaptor, back, again, edit, false, false));
    EXPECT_EQ(back, time);

    // With an origin, showAbsolute writes a date that is not the elapsed text.
    CProcessingTimeReference reference;
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 3, 4, 10, 0, 0);
    reference.P_setOrigin(origin);
    // The origin is set and the reference attached before the exchange, as the absolute form is
    // computed from them.
    m_timeAdaptor.P_setTimeReference(&reference);
    CDataExchange absolute = F_exchange(false);
    ASSERT_TRUE(Tools_UserInterface::DDX_ProcessingTime(m_timeAdaptor, time, absolute, edit, true, false));
    EXPECT_NE(edit.text().toStdString(), elapsed);
    // 90 seconds after the origin is 10:01:30 on the same day. Only the year is searched for, so
    // the test does not depend on the layout of the date.
    EXPECT_NE(edit.text().toStdString().find("2021"), std::string::npos);
}

TEST_F(DialogExchange, FileTypeSelection)
{
    // Rows do not follow the codes: code 8 is at row 6, and 5 and 7 select nothing. Code 0 selects
    // row 0 only together with m_genericText, so the flag decides between a valid choice and none.
    struct SCase
    {
        int code;
        bool generic;
        int selectedRow; // -1: nothing selected, OK disabled
    } cases[] = {{7, false, -1}, {5, false, -1}, {0, false, -1}, {0, true, 0}, {1, false, 1}, {8, false, 6}};
    for (const SCase& c : cases)
    {
        Application_Base::CBaseFileTypeSelectDlg dialog;
        // Set before OnInitDialog, which uses both members to pick the initial row.
        dialog.m_typeCode = c.code;
        dialog.m_genericText = c.generic;
        dialog.OnInitDialog();
        const QList<QListWidgetItem*> selected = dialog.F_getList()->selectedItems();
        EXPECT_EQ(selected.isEmpty() ? -1 : dialog.F_getList()->row(selected.front()), c.selectedRow)
            << c.code;
        EXPECT_EQ(dialog.F_getOkButton()->isEnabled(), c.selectedRow >= 0) << c.code;
    }
    Application_Base::CBaseFileTypeSelectDlg dialog;
    dialog.m_typeCode = 7;
    dialog.OnInitDialog();
    dialog.OnOK(); // nothing selected: nothing happens
    // QDialog starts with result 0, so this shows that OnOK did not accept. The same dialog is
    // then completed by selecting a row.
    EXPECT_EQ(dialog.result(), 0);
    dialog.F_getList()->item(0)->setSelected(true);
    EXPECT_TRUE(dialog.F_getOkButton()->isEnabled());
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Row 0 maps back to two members: the code becomes 0 and the generic flag is set, replacing
    // the initial 7.
    EXPECT_EQ(dialog.m_typeCode, 0);
    EXPECT_TRUE(dialog.m_genericText);
}

TEST_F(DialogExchange, TimeScale)
{
    // An empty end is an open bound when allowEmpty is set, so {"", "5"} passes without an order
    // check. Two given ends must increase strictly: 10 to 20 passes, while 20 to 10 and 10 to 10
    // do not.
    struct SCase
    {
        const char* minimum;
        const char* maximum;
        bool allowEmpty;
        bool accepted;
    } cases[] = {
        {"", "5", true, true},     {"", "", true, true},
        {"10", "20", true, true},  {"20", "10", true, false}, // out of order
        {"10", "10", true, false},                            // the maximum must be strictly greater
        {"", "5", false, false},   {"abc", "5", true, false},
    };
    for (const SCase& c : cases)
    {
        Application_Base::CBaseTimeScaleDlg dialog(nullptr, m_timeAdaptor, c.allowEmpty);
        m_messages.clear();
        dialog.m_messageSink = [this](const std::string& text) { m_messages.push_back(text); };
        // A marker that no case types as its minimum. The edits are filled directly afterwards, so
        // it reaches neither of them.
        dialog.m_minimum = F_seconds(1);
        dialog.F_getMinimumEdit()->setText(c.minimum);
        dialog.F_getMaximumEdit()->setText(c.maximum);
        dialog.OnOK();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.minimum << " " << c.maximum;
        EXPECT_EQ(m_messages.empty(), c.accepted);
        if (!c.accepted)
        {
            // For 20 to 10 both texts are valid times, yet the minimum is still 1 second. The
            // members are therefore assigned only after the order check has passed.
            EXPECT_EQ(dialog.m_minimum, F_seconds(1)) << "members kept on a failed exchange";
        }
    }
    // The last case failed on "abc", so its message is the parsing one and not the one about
    // order.
    EXPECT_EQ(m_messages.back(), Tools_UserInterface::c_notATimePrompt);
    Application_Base::CBaseTimeScaleDlg dialog(nullptr, m_timeAdaptor, true);
    dialog.m_messageSink = [this](const std::string& text) { m_messages.push_back(text); };
    dialog.F_getMinimumEdit()->setText("20");
    dialog.F_getMaximumEdit()->setText("10");
    dialog.OnOK();
    EXPECT_EQ(m_messages.back(),
              "Time scale is not correct (max value should be strictly greater than min value).");
}

TEST_F(DialogExchange, WindowTitleAndTemplate)
{
    Application_Base::CBaseWindowTitleDlg title;
    title.m_messageSink = [this](const std::string& text) { m_messages.push_back(text); };
    title.m_title = "Old";
    // Loads m_title into the edit. Clearing the edit afterwards leaves the member at "Old" until
    // an accepted OK.
    title.UpdateData(false);
    title.F_getTitleEdit()->clear();
    title.OnOK();
    EXPECT_NE(title.result(), QDialog::Accepted);
    EXPECT_EQ(title.m_title, "Old");
    // A refused OK leaves the dialog usable: the same object accepts the corrected title.
    title.F_getTitleEdit()->setText("New");
    title.OnOK();
    EXPECT_EQ(title.result(), QDialog::Accepted);
    EXPECT_EQ(title.m_title, "New");

    // The process id keeps test processes running at the same time from sharing the file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("template-" + std::to_string(::getpid()) + ".xml"))
            .string();
    {
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before the dialog checks it.
        std::ofstream(file) << "<exportTemplate/>";
    }
    Application_Base::CBaseTemplateDefinitionDlg templateDialog;
    templateDialog.m_messageSink = [this](const std::string& text) { m_messages.push_back(text); };
    templateDialog.m_label = "Label";
    templateDialog.OnInitDialog();
    EXPECT_TRUE(templateDialog.F_getLabelEdit()->isReadOnly());
    EXPECT_FALSE(templateDialog.F_getPathEdit()->isReadOnly());
    // Removes the message left by the refused title, since the vector is compared as a whole
    // below.
    m_messages.clear();
    // The directory exists but is not a file, so existence alone is not enough to be accepted.
    templateDialog.F_getPathEdit()->setText(
        QString::fromStdString(std::filesystem::temp_directory_path().string()));
    templateDialog.OnOK();
    EXPECT_NE(templateDialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_messages, std::vector<std::string>{"Please enter a path to a valid file"});
    templateDialog.F_getPathEdit()->setText(QString::fromStdString(file));
    templateDialog.OnOK();
    EXPECT_EQ(templateDialog.result(), QDialog::Accepted);
    EXPECT_EQ(templateDialog.m_path, file);
    // This test uses only EXPECT checks, which do not return, so the file is removed even when one
    // of them fails.
    std::filesystem::remove(file);
}

} // namespace
