/*
 * Drives the settings dialog without a user: a test writes a text, an option index or a colour
 * straight into a row, has the dialog validate, then applies or presses OK. Validation marks the
 * refused rows, and applying carries the accepted values into the settings objects and the adaptor
 * library, where the tests read them back. The fixture passes a scratch folder as the program's
 * folder, with one real commands file in it. Rows can be found only once the grid is built, so the
 * fixture builds it, while the tests that look at the grid itself open a second dialog through
 * OnInitDialog.
 */
#include "gui/app/qor_settings_dlg.h"

#include "business/data_model/adaptor_library.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/cormal_ins_config_file.h"
#include "gui/framework/dialogs/message_box_dialog.h"
#include "gui/framework/dialogs/tests/hidden_message_list.h"
#include "gui/framework/gui_application.h"
#include "platform/tests/support/temporary_folder.h"

#include <QImage>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;
using Application_CormalIns_Settings::CQorSettingsDlg;

class QorSettingsDlgTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fs::create_directories(m_folder / "commands");
        // Tests name this file both as commands/kit.txt and by its full path, and validation has
        // to find it on disk either way.
        std::ofstream(m_folder / "commands" / "kit.txt") << "set a\n";
        m_dialog = std::make_unique<CQorSettingsDlg>(m_preferences, m_library, m_hidden, m_settings,
                                                     m_folder.string());
        // The dialog works on the adaptor settings that m_base holds, which is how
        // UnitRowsApplyToTheAdaptors can read the applied unit and decimals back from m_base.
        m_dialog->m_adaptorSettings = m_base.adaptors;
        m_dialog->F_buildGrid();
    }
    void TearDown() override { m_dialog.reset(); }
    // An unknown path fails here before the null row is touched. The fatal assertion leaves only
    // this helper, so the calling test carries on.
    void P_set(const char* path, const std::string& text)
    {
        CQorSettingsDlg::S_row* row = m_dialog->F_findRow(path);
        ASSERT_NE(row, nullptr) << path;
        row->text = text;
    }

    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    // Widgets need a living Qt application, so this comes before the dialog. Qt refers to argc and
    // argv for the application's whole life, hence the members above it.
    Application::CGuiApplication m_application{m_argc, m_argv};
    Test_Support::CTemporaryFolder m_temporary{"gui_app_settings"};
    fs::path m_folder = m_temporary.F_folder();
    Application_Base_Settings::S_preferences m_preferences;
    Business_Project::CAdaptorLibrary m_library;
    Application_Base::CHiddenMessageList m_hidden;
    Application_CormalIns_Configuration::CCormalInsConfigFile m_settings;
    Application_Base_Configuration::CBaseConfigFile m_base;
    // Declared last, after the objects it is built from, so that they exist before it and outlast
    // it.
    std::unique_ptr<CQorSettingsDlg> m_dialog;
};

TEST_F(QorSettingsDlgTest, RefusedValues)
{
    // The commands file the settings name by default is not beside this test's program: refused.
    const std::string held = m_dialog->F_findRow(CQorSettingsDlg::c_commandsFile)->text;
    // An empty name is accepted, as a case below shows, so the refusal proves something only if
    // the default is a real name.
    ASSERT_FALSE(held.empty());
    ASSERT_FALSE(fs::exists(held));
    EXPECT_FALSE(m_dialog->F_validate());
    EXPECT_TRUE(m_dialog->F_findRow(CQorSettingsDlg::c_commandsFile)->rejected);
    // The limits are tried from both sides: a mask of 90 passes and 90.5 does not. A relative
    // commands file is looked for in the program's folder, where commands/kit.txt exists and
    // missing.txt does not.
    struct SCase
    {
        const char* path;
        std::string text;
        bool valid;
    } cases[] = {
        {CQorSettingsDlg::c_outputRate, "0", false},
        {CQorSettingsDlg::c_outputRate, "fast", false},
        {CQorSettingsDlg::c_outputRate, "0.5", true},
        {CQorSettingsDlg::c_elevationMask, "90", true},
        {CQorSettingsDlg::c_elevationMask, "90.5", false},
        {CQorSettingsDlg::c_elevationMask, "-5", true},
        {CQorSettingsDlg::c_commandsFile, "", true},
        {CQorSettingsDlg::c_commandsFile, "missing.txt", false},
        {CQorSettingsDlg::c_commandsFile, "commands/kit.txt", true},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.path) + " = " + test.text);
        P_set(test.path, test.text);
        EXPECT_EQ(m_dialog->F_validate(), test.valid);
        // The mark has to go as well as come: the rate row refused for "fast" must be unmarked
        // after "0.5".
        EXPECT_EQ(m_dialog->F_findRow(test.path)->rejected, !test.valid);
        // Acceptable values go back into the three rows, since one refused row fails the whole
        // validation and would spoil the next case. The very first case still has the refused
        // default commands file, which does not matter as it expects a refusal.
        P_set(CQorSettingsDlg::c_outputRate, "1.0");
        P_set(CQorSettingsDlg::c_elevationMask, "10");
        P_set(CQorSettingsDlg::c_commandsFile, "");
    }
}

// OK on a refused value names its row, the file and how to do without it, and selects the row, whose
// refused colour still shows under the selection.
TEST_F(QorSettingsDlgTest, ARefusalNamesItsRowAndShowsIt)
{
    CQorSettingsDlg dialog(m_preferences, m_library, m_hidden, m_settings, m_folder.string());
    std::vector<std::string> said;
    dialog.m_messageSink = [&said](const std::string& text) { said.push_back(text); };
    dialog.OnInitDialog();
    dialog.show();
    const CQorSettingsDlg::S_row* commands = dialog.F_findRow(CQorSettingsDlg::c_commandsFile);
    // Kept to build the expected message, so the test does not depend on what the default name is.
    const std::string held = commands->text;
    dialog.OnOK();
    EXPECT_EQ(said,
              std::vector<std::string>{"Some parameter values are not correct:\n\nGNSS processing / Default "
                                       "DAZOV commands file name: the file " +
                                       held + " does not exist (leave the name empty for none)."});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.F_getGrid()->currentItem(), commands->item);
    EXPECT_TRUE(commands->item->isSelected());
    // The row's name as the grid draws it: pixels of the refused colour (120, 0, 0), more red than
    // anything else.
    QTreeWidget* grid = dialog.F_getGrid();
    // The row's rectangle spans its columns, so it is cut to the first one; 10000 is simply a
    // height that does not cut the row.
    const QRect name =
        grid->visualItemRect(commands->item).intersected(QRect(0, 0, grid->columnWidth(0), 10000));
    const QImage shot = grid->viewport()->grab(name).toImage();
    int redPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
        {
            const QColor colour = shot.pixelColor(x, y);
            // Smoothed letters blend into the background, so a range is tested and not one colour:
            // (120, 0, 0) counts, black fails on red and white on green and blue.
            if (colour.red() > 90 && colour.green() < 60 && colour.blue() < 60)
                ++redPixels;
        }
    EXPECT_GT(redPixels, 20) << "the refused row's name is not drawn in its colour under the selection";
}

TEST_F(QorSettingsDlgTest, AppliedValues)
{
    EXPECT_EQ(m_dialog->F_findRow(CQorSettingsDlg::c_startMode)->index, 2);
    m_dialog->F_findRow(CQorSettingsDlg::c_startMode)->index = 1;
    P_set(CQorSettingsDlg::c_outputRate, "0.25");
    P_set(CQorSettingsDlg::c_commandsFile, (m_folder / "commands" / "kit.txt").string());
    m_dialog->F_findRow(CQorSettingsDlg::c_badParameterColor)->rgb = 0x123456;
    ASSERT_TRUE(m_dialog->F_validate());
    m_dialog->F_apply();
    EXPECT_EQ(m_settings.general->startMode->F_getText(), "newEmpty");
    // The rate is stored with six decimals, so the typed 0.25 comes back as 0.250000.
    EXPECT_EQ(m_settings.general->defaultOutputRate->F_getText(), "0.250000");
    // A file inside the program's folder is stored relative to it.
    EXPECT_EQ(m_settings.gnssProcessing->commandsFileName->F_getText(), "commands/kit.txt");
    // The row holds red, green and blue only; the stored colour gains a full alpha byte, so
    // 0x123456 becomes 0xFF123456.
    EXPECT_EQ(m_settings.viewProcessing->badParameterColor->F_getColor(), 0xFF123456u);
}

// A unit row per data kind: the chosen unit and decimals reach the application's adaptor on OK only;
// decimals that are not a small whole number are refused.
TEST_F(QorSettingsDlgTest, UnitRowsApplyToTheAdaptors)
{
    // No commands file beside this test's program: the only other row that could refuse.
    P_set(CQorSettingsDlg::c_commandsFile, "");
    const std::string unitPath = std::string(CQorSettingsDlg::c_units) + "/Altitude/Unit";
    const std::string decimalsPath = std::string(CQorSettingsDlg::c_units) + "/Altitude/Decimals";
    ASSERT_NE(m_dialog->F_findRow(std::string(CQorSettingsDlg::c_units) + "/Time drift/Unit"), nullptr);
    CQorSettingsDlg::S_row* unit = m_dialog->F_findRow(unitPath);
    ASSERT_NE(unit, nullptr);
    auto* altitude = m_library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_altitude);
    ASSERT_GE(unit->options.size(), 2u);
    ASSERT_GE(unit->index, 0);
    const std::string before = altitude->F_getCurrentUnit().m_symbol;
    // The next option, wrapping round at the end: with 3 options and index 2, (2 + 1) % 3 gives 0.
    // Two options at least are needed for it to differ from the current one.
    const int chosen = (unit->index + 1) % static_cast<int>(unit->options.size());
    unit->index = chosen;

    for (const char* refused : {"-1", "x", "13", "2.5", ""})
    {
        SCOPED_TRACE(refused);
        P_set(decimalsPath.c_str(), refused);
        EXPECT_FALSE(m_dialog->F_validate());
        EXPECT_TRUE(m_dialog->F_findRow(decimalsPath)->rejected);
        // Unmarked by hand, so that the next pass shows F_validate setting the mark and not one
        // left from this pass.
        m_dialog->F_findRow(decimalsPath)->rejected = false;
    }
    // The row has held another unit since before the loop, yet validating must not pass it on.
    EXPECT_EQ(altitude->F_getCurrentUnit().m_symbol, before);
    P_set(decimalsPath.c_str(), "4");
    ASSERT_TRUE(m_dialog->F_validate());
    m_dialog->F_apply();
    EXPECT_NE(altitude->F_getCurrentUnit().m_symbol, before);
    EXPECT_NE(unit->options[static_cast<std::size_t>(chosen)].find(
                  "(" + altitude->F_getCurrentUnit().m_symbol + ")"),
              std::string::npos);
    EXPECT_EQ(altitude->F_getDecimals(), 4);
    // The settings file keeps the choice for the next start, which applies it to a fresh library.
    EXPECT_EQ(m_base.adaptors->altitude->active->F_getText(), altitude->F_getCurrentUnit().m_symbol);
    EXPECT_EQ(m_base.adaptors->altitude->precision->F_getText(), "4");
    // This library never met the dialog, so its unit can only come from the saved settings.
    Business_Project::CAdaptorLibrary restarted;
    Application_Base_Configuration::P_applyAdaptorSettings(*m_base.adaptors, restarted);
    EXPECT_EQ(
        restarted.F_getAdaptor(Business_Project::CAdaptorLibrary::E_altitude)->F_getCurrentUnit().m_symbol,
        altitude->F_getCurrentUnit().m_symbol);
}

// The grid as shown: "Start mode" first, the output rate and the colour after the running mode in
// General, the GNSS section and the unit rows after the base rows.
TEST_F(QorSettingsDlgTest, RowsAreShownInTheirPlaces)
{
    CQorSettingsDlg shown(m_preferences, m_library, m_hidden, m_settings, m_folder.string());
    shown.OnInitDialog();
    QTreeWidget* grid = shown.F_getGrid();
    std::vector<std::string> top;
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
        top.push_back(grid->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(top, (std::vector<std::string>{"Start mode", "General", "Time view", "Plan view",
                                             "Value display", "GNSS processing", "Units"}));
    std::vector<std::string> general;
    for (int i = 0; i < 3; ++i)
        general.push_back(grid->topLevelItem(1)->child(i)->text(0).toStdString());
    EXPECT_EQ(general,
              (std::vector<std::string>{"Running mode", "Default output rate (s)", "Bad parameter color"}));
    EXPECT_EQ(grid->topLevelItem(5)->childCount(), 2);
    EXPECT_TRUE(grid->topLevelItem(5)->isExpanded());
    // A lower bound, so that one more data kind does not break the test.
    EXPECT_GE(grid->topLevelItem(6)->childCount(), 20);
    EXPECT_FALSE(grid->topLevelItem(6)->isExpanded());
}
} // namespace
