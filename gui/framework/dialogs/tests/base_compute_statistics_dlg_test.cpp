/*
 * Checks the statistics dialog without running it modally: the test fills the edits, calls OnOK
 * directly and then looks at the result, the messages and the members. A sink collects the
 * messages, so no warning box blocks the run.
 */
#include "business/time/processing_time_adaptor.h"
#include "gui/framework/dialogs/base_compute_statistics_dlg.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Application_Base::CBaseComputeStatisticsDlg;

TEST(ComputeStatistics, FieldText)
{
    // With an empty second argument the number is dropped along with the brackets.
    EXPECT_EQ(Application_Base::F_statisticFieldText("heading", "", 0), "heading");
    EXPECT_EQ(Application_Base::F_statisticFieldText("range", "beacon", -3), "range (beacon = -3)");
}

TEST(ComputeStatistics, Exchange)
{
    int argc = 1;
    char name[] = "dialogs_tests";
    char* argv[] = {name, nullptr};
    // Widgets need the application object first. It keeps a reference to argc, so argc and argv
    // are declared before it and outlive it.
    QApplication application(argc, argv);
    Business_Project::CProcessingTimeAdaptor adaptor;
    std::vector<std::string> messages;
    // Equal times are refused just like reversed ones, as the end must be strictly later.
    struct SCase
    {
        const char* label;
        const char* from;
        const char* to;
        const char* message; // none: accepted
    } cases[] = {
        {"Heading", "10", "20", nullptr},
        {"Heading", "20", "20",
         "The time period is not correct (the 'to' value should be strictly greater than the "
         "'from' value)."},
        {"Heading", "30", "20",
         "The time period is not correct (the 'to' value should be strictly greater than the "
         "'from' value)."},
        {"", "10", "20", "Please enter a value."},
        {"Heading", "", "20", Tools_UserInterface::c_notATimePrompt},
        {"Heading", "10", "later", Tools_UserInterface::c_notATimePrompt},
    };
    for (const SCase& c : cases)
    {
        messages.clear();
        // A new dialog for each case, so no member or result carries over from the one before.
        CBaseComputeStatisticsDlg dialog(adaptor, "", "a.qdf", "INS", "heading", "", 0);
        dialog.m_messageSink = [&messages](const std::string& text) { messages.push_back(text); };
        dialog.OnInitDialog();
        dialog.F_getLabelEdit()->setText(c.label);
        dialog.F_getFromEdit()->setText(c.from);
        dialog.F_getToEdit()->setText(c.to);
        dialog.OnOK();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message == nullptr) << c.label << c.from << c.to;
        // Comparing the whole list also proves that a refusal warns exactly once.
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (!c.message)
        {
            EXPECT_EQ(dialog.m_label, "Heading");
            // The typed "10" becomes 100000000 ticks, ten million for each unit.
            EXPECT_EQ(dialog.m_from.F_getElapsedTime().F_getTicks(), 100000000);
        }
        else
        {
            EXPECT_TRUE(dialog.m_from.F_isUndefined()) << "members kept";
        }
    }
}

} // namespace
