/*
 * Checks the settings file object in memory and on disk: its defaults, the order of its sections,
 * a round trip under another locale, and loading when the file is missing or damaged. Tests write
 * or save a file in a temporary folder, load it with F_loadSettingsFile and compare the outcome,
 * the values and the raw text. A load that fails leaves the defaults in place, so the object can
 * be used and saved whatever the outcome.
 */
#include "gui/framework/base_config_file.h"
#include "platform/tests/support/temporary_folder.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
using Application_Base_Configuration::CBaseConfigFile;
using Application_Base_Configuration::F_loadSettingsFile;
using Application_Base_Configuration::SSettingsLoad;

class SettingsFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        // Only the name is built here. No file exists until a test writes one, which the test for
        // a missing file relies on.
        m_path = (m_folder / "CormalIns.conf.xml").string();
    }
    // Reads in binary mode so the text is compared byte for byte, without line ends being
    // translated. A file that cannot be opened gives an empty string.
    static std::string F_read(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    Test_Support::CTemporaryFolder m_temporary{"gui_settings"};
    fs::path m_folder;
    std::string m_path;
};

TEST_F(SettingsFileTest, DefaultsOfEverySection)
{
    CBaseConfigFile file;
    EXPECT_EQ(file.general->appearance->F_getText(), "aqua");
    EXPECT_TRUE(file.general->closeButtonOnTabs->F_getBool());
    EXPECT_FALSE(file.general->expertMode->F_getBool());
    EXPECT_FALSE(file.general->outOfStraightness->F_getBool());
    EXPECT_TRUE(file.general->newVersionChecking->check->F_getBool());
    EXPECT_EQ(file.general->newVersionChecking->lastCheckDate->F_getText(), "");
    EXPECT_EQ(file.general->newVersionChecking->frequency->F_getInt(), 7);
    EXPECT_EQ(file.dataFileAnalysis->coverageSignalInterval->F_getUInt(), 1000u);
    EXPECT_EQ(file.dataFileMonitoring->period->F_getUInt(), 2000u);
    EXPECT_EQ(file.process->templex->F_getString(), "Templex");
    EXPECT_EQ(file.process->pelkorIns->F_getString(), "PelkorIns");
    EXPECT_EQ(file.process->trackscan->F_getString(), "Trackscan");
    EXPECT_EQ(file.process->lumbrel->F_getString(), "lumbrel");

    // A new file holds the sections in their order, the subsection last in "general".
    ASSERT_TRUE(file.F_save(m_path));
    const std::string text = F_read(m_path);
    const auto general = text.find("<general>");
    const auto checking = text.find("<newVersionChecking>");
    const auto analysis = text.find("<dataFileAnalysis>");
    const auto monitoring = text.find("<dataFileMonitoring>");
    const auto process = text.find("<process>");
    ASSERT_NE(general, std::string::npos);
    // Each comparison takes two neighbours, so together they fix the whole order.
    EXPECT_LT(general, checking);
    EXPECT_LT(checking, analysis);
    EXPECT_LT(analysis, monitoring);
    EXPECT_LT(monitoring, process);
}

TEST_F(SettingsFileTest, SaveAndReloadUnderCommaDecimalLocale)
{
    // With a null pointer setlocale only reports the current locale. The name is copied because a
    // later call may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A null result means the locale was not changed, so the skip has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    }
    {
        CBaseConfigFile file;
        file.general->expertMode->F_setBool(true);
        // A negative value shows that the frequency is stored as a signed number.
        file.general->newVersionChecking->frequency->F_setInt(-3);
        file.dataFileMonitoring->period->F_setUInt(1234567);
        file.process->sentrel->F_setString("/opt/tools/sentrel");
        ASSERT_TRUE(file.F_save(m_path));
    }
    // German number formatting could write 1234567 as 1.234.567, so the file must be shown to hold
    // the plain digits.
    EXPECT_NE(F_read(m_path).find("<period>1234567</period>"), std::string::npos);
    CBaseConfigFile reloaded;
    const SSettingsLoad load = F_loadSettingsFile(reloaded, m_path);
    // The load above still ran under the German locale. The locale belongs to the whole process,
    // so it is put back before the results are checked.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(load.outcome, SSettingsLoad::EOutcome::loaded);
    EXPECT_TRUE(reloaded.general->expertMode->F_getBool());
    EXPECT_EQ(reloaded.general->newVersionChecking->frequency->F_getInt(), -3);
    EXPECT_EQ(reloaded.dataFileMonitoring->period->F_getUInt(), 1234567u);
    EXPECT_EQ(reloaded.process->sentrel->F_getString(), "/opt/tools/sentrel");
}

TEST_F(SettingsFileTest, MissingFileKeepsDefaults)
{
    CBaseConfigFile file;
    const SSettingsLoad load = F_loadSettingsFile(file, m_path);
    EXPECT_EQ(load.outcome, SSettingsLoad::EOutcome::missing);
    EXPECT_EQ(file.dataFileMonitoring->period->F_getUInt(), 2000u);
}

TEST_F(SettingsFileTest, DamagedFileIsKeptAsideNeverOverwritten)
{
    // The text breaks off inside a closing tag, after a complete value of true for expertMode.
    // That value differs from the default, so it would show if any of the damaged content were
    // taken over.
    const std::string damaged = "<?xml version='1.0'?><configuration><general><expertMode>true</exp";
    {
        // Each unnamed stream is closed at the end of its statement, so the bytes are on disk
        // before the load begins.
        std::ofstream(m_path, std::ios::binary) << damaged;
        std::ofstream(m_path + ".bak", std::ios::binary) << "earlier copy";
    }
    CBaseConfigFile file;
    const SSettingsLoad load = F_loadSettingsFile(file, m_path);
    ASSERT_EQ(load.outcome, SSettingsLoad::EOutcome::damagedKept);
    EXPECT_FALSE(load.error.empty());
    // The earlier kept copy stays; the damaged file takes the next free name.
    EXPECT_EQ(load.keptPath, m_path + ".bak1");
    EXPECT_EQ(F_read(m_path + ".bak"), "earlier copy");
    EXPECT_EQ(F_read(load.keptPath), damaged);
    // The damaged file was moved, not copied, which leaves its old name free for the next save.
    EXPECT_FALSE(fs::exists(m_path));
    // Still the default: the readable part of the damaged file was not applied.
    EXPECT_FALSE(file.general->expertMode->F_getBool());

    // The save at exit then writes a fresh file and leaves the kept copy alone.
    ASSERT_TRUE(file.F_save(m_path));
    EXPECT_EQ(F_read(load.keptPath), damaged);
}
} // namespace
