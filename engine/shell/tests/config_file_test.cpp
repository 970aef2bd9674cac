// The engine's settings file: defaults, values read from a file, and files that give the defaults.
#include "engine/shell/pelkor_ins_config_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace Application_PelkorIns_Configuration;

namespace
{

// Gives each test a settings path of its own in the temporary folder. The file itself exists only
// once P_write is called.
class EngineSettings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart and the test's name keeps the tests of one run
        // apart. The current test's info is available here because SetUp runs as part of the test.
        m_path = (std::filesystem::temp_directory_path() /
                  ("engine-settings-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".conf.xml"))
                     .string();
    }
    // The result is ignored, since a test that wrote nothing has no file to remove.
    void TearDown() override { std::remove(m_path.c_str()); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // F_load reads it. Opening truncates, so a loop can write to the same path again.
    void P_write(const std::string& text) { std::ofstream(m_path) << text; }

    std::string m_path;
};

// Every value's text, in the order of the sections.
std::vector<std::string> F_texts(const CPelkorInsConfigFile& file)
{
    const CPelkorInsCnfGeneral& g = file.m_general;
    return {g.m_maxConsecutivMissed.F_getText(),
            g.m_useFastCalls.F_getText(),
            g.m_outputZuptStatus.F_getText(),
            g.m_outputRdData.F_getText(),
            g.m_schemaLocation.F_getText(),
            g.m_fileFlushInterval.F_getText(),
            g.m_atmosphericPressureInterpolationPeriod.F_getText(),
            g.m_outputChannelSet.F_getText(),
            g.m_rdStatusPackets.F_getText(),
            g.m_utcSearch.m_maxPacketCount.F_getText(),
            g.m_imuFrequencyDetection.m_minPacketCount.F_getText(),
            g.m_imuFrequencyDetection.m_maxPacketCount.F_getText(),
            g.m_vornaLibrary.m_debug.F_getText(),
            g.m_vornaLibrary.m_release.F_getText(),
            g.m_vornaLibrary.m_correctDoubleImu.F_getText(),
            g.m_gnssProcessing.m_enableCloseCoupling.F_getText(),
            g.m_gnssProcessing.m_outputSigilData.F_getText()};
}

// Matched to F_texts by position, 17 values in both: a setting added or moved there needs the same
// change here. For example, the sixth text, "10", belongs to fileFlushInterval.
const std::vector<std::string> c_defaults{
    "10",   "true", "false",        "false",       "pelkor-ins-parameters.xsd",
    "10",   "10",   "rd",           "true",        "800",
    "20",   "1000", "libvornad.so", "libvorna.so", "auto",
    "true", "false"};

} // namespace

// Compares the values before and after a load that finds no file, so a failed load must also leave
// the defaults in place.
TEST_F(EngineSettings, DefaultsWithoutAFile)
{
    CPelkorInsConfigFile file;
    EXPECT_EQ(F_texts(file), c_defaults);
    EXPECT_FALSE(file.F_load(m_path));
    EXPECT_EQ(F_texts(file), c_defaults);
    EXPECT_EQ(file.m_general.m_fileFlushInterval.F_getUInt(), 10u);
    EXPECT_EQ(file.m_general.m_imuFrequencyDetection.m_maxPacketCount.F_getUInt(), 1000u);
    EXPECT_EQ(file.m_general.m_maxConsecutivMissed.F_getUnsignedShort(), 10);
    EXPECT_TRUE(file.m_general.m_gnssProcessing.m_enableCloseCoupling.F_getBool());
    EXPECT_DOUBLE_EQ(file.m_general.m_atmosphericPressureInterpolationPeriod.F_getDouble(), 10.0);
    EXPECT_EQ(file.m_general.m_vornaLibrary.m_correctDoubleImu.F_getMode(),
              CXmlConfigValueImuCorrectionMode::s_auto);
}

// Only the values are checked, not what F_load answers. The second text breaks off after a
// readable 3, which must not survive: fileFlushInterval stays at 10.
TEST_F(EngineSettings, MalformedFilesGiveTheDefaults)
{
    for (const char* text : {"", "<configuration><general><fileFlushInterval>3</general>", "not xml at all"})
    {
        P_write(text);
        CPelkorInsConfigFile file;
        file.F_load(m_path);
        EXPECT_EQ(F_texts(file), c_defaults) << text;
    }
}

TEST_F(EngineSettings, ValuesFromTheFileAndDefaultsForTheRest)
{
    // Covers the spellings "NON" and "faux", which read as false, and leaves out many elements,
    // which must keep their defaults.
    P_write("<?xml version=\"1.0\"?><configuration><general>"
            "<fileFlushInterval>30</fileFlushInterval><useFastCalls>NON</useFastCalls>"
            "<maxConsecutivMissed>many</maxConsecutivMissed>"
            "<vornaLibrary><release>/opt/vorna/libvorna.so</release><correctDoubleIMU>ON</correctDoubleIMU></"
            "vornaLibrary>"
            "<gnssProcessing><enableCloseCoupling>faux</enableCloseCoupling></gnssProcessing>"
            "</general></configuration>");
    CPelkorInsConfigFile file;
    // The load succeeds even though "many" is no number: one unreadable value does not refuse the
    // file.
    ASSERT_TRUE(file.F_load(m_path));
    const CPelkorInsCnfGeneral& general = file.m_general;
    EXPECT_EQ(general.m_fileFlushInterval.F_getUInt(), 30u);
    EXPECT_FALSE(general.m_useFastCalls.F_getBool());
    // A text that does not read as a number reads as the default.
    EXPECT_EQ(general.m_maxConsecutivMissed.F_getUnsignedShort(), 10);
    EXPECT_EQ(general.m_vornaLibrary.m_release.F_getText(), "/opt/vorna/libvorna.so");
    // Defaults hold value by value: the section is present and sets the release name, yet the
    // debug name keeps its default.
    EXPECT_EQ(general.m_vornaLibrary.m_debug.F_getText(), "libvornad.so");
    EXPECT_EQ(general.m_vornaLibrary.m_correctDoubleImu.F_getMode(), CXmlConfigValueImuCorrectionMode::s_on);
    EXPECT_FALSE(general.m_gnssProcessing.m_enableCloseCoupling.F_getBool());
    EXPECT_FALSE(general.m_gnssProcessing.m_outputSigilData.F_getBool());
    EXPECT_EQ(general.m_utcSearch.m_maxPacketCount.F_getInt(), 800);
}

TEST_F(EngineSettings, CorrectionModeKeywords)
{
    // Keywords match whole and in any case. Any other text gives mode 0, the same as "auto": " on"
    // with its leading blank gives 0, where "on" gives 2.
    const std::pair<const char*, int32_t> cases[] = {{"auto", 0},  {"AUTO", 0}, {"off", 1},
                                                     {"Off", 1},   {"on", 2},   {"ON", 2},
                                                     {"maybe", 0}, {"", 0},     {" on", 0}};
    for (const auto& [text, mode] : cases)
    {
        P_write(std::string("<configuration><general><vornaLibrary><correctDoubleIMU>") + text +
                "</correctDoubleIMU></vornaLibrary></general></configuration>");
        CPelkorInsConfigFile file;
        ASSERT_TRUE(file.F_load(m_path));
        // The quotes make the empty text and the leading blank visible in a failure message.
        EXPECT_EQ(file.m_general.m_vornaLibrary.m_correctDoubleImu.F_getMode(), mode) << '"' << text << '"';
    }
}

// The suffix is added to the full program path, so the settings file sits beside the program.
TEST(EngineSettingsPath, ProgramPathWithConfXmlAdded)
{
    EXPECT_EQ(CPelkorInsConfigFile::F_pathForProgram("/opt/cormal/bin/PelkorIns"),
              "/opt/cormal/bin/PelkorIns.conf.xml");
}
