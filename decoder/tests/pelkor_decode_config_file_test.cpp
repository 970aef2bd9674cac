/*
 * Loads configuration files written on the fly and compares the resulting settings with the
 * built-in defaults. The fixture gives each test a scratch directory; the cases go from no file at
 * all, over a partly filled one, to repeated entries and broken XML. A value from the file
 * replaces a default when the file is well formed and the text converts to the setting's type. A
 * failed load leaves the defaults in place, and the document behind them can still be saved as
 * XML.
 */
#include "decoder/pelkor_decode_config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile;

// The directory name holds the test name, so tests of this suite running at the same time in
// separate processes do not share files. The seed tells two runs apart only if gtest was given
// different seeds.
class PelkorDecodeConfig : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("pelkor-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Puts the text inside the root element, so callers pass only what belongs below it. The
    // stream is a temporary that closes at the end of its statement, which completes the file
    // before the path goes to F_load.
    std::string F_write(const std::string& text)
    {
        const std::filesystem::path path = m_dir / "PelkorDecode.conf.xml";
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<configuration>" << text
                            << "</configuration>\n";
        return path.string();
    }

    std::filesystem::path m_dir;
};

TEST_F(PelkorDecodeConfig, DefaultsWithoutAFile)
{
    CPelkorDecodeConfigFile config;
    EXPECT_FALSE(config.F_load((m_dir / "missing.conf.xml").string()));
    const auto& general = config.m_general;
    EXPECT_EQ(general.m_fileSorting.m_beginScanSize.F_getUInt64(), 4096u);
    EXPECT_EQ(general.m_fileSorting.m_endScanSize.F_getUInt64(), 4096u);
    EXPECT_EQ(general.m_fileSorting.m_forwardLookFrameCount.F_getInt(), 200);
    EXPECT_DOUBLE_EQ(general.m_fileSorting.m_maxImuClockError.F_getDouble(), 5.0);
    EXPECT_EQ(general.m_usbl.m_maxNavFilterSize.F_getInt(), 20);
    EXPECT_EQ(general.m_usbl.m_maxDetFilterSize.F_getInt(), 16);
    EXPECT_EQ(general.m_usbl.m_maxBPosFilterSize.F_getInt(), 16);
    EXPECT_EQ(general.m_usbl.m_confStyleSheet.F_getString(), "conf-usbl.html.xsl");
    EXPECT_EQ(general.m_ins.m_depthMeanDrift.F_getInt(), 20);
    EXPECT_EQ(general.m_ins.m_maxSearchCount.F_getInt(), 100000);
    EXPECT_DOUBLE_EQ(general.m_ins.m_insClockCycle.F_getDouble(), 86400.0);
    EXPECT_EQ(general.m_ins.m_keyNeededThreshold.F_getInt(), 24000);
    EXPECT_EQ(general.m_ins.m_confStyleSheet.F_getString(), "conf-ins.html.xsl");
    EXPECT_EQ(general.m_ins.m_imuFrequencyDetection.m_maxMissingCount.F_getUnsignedShort(), 10);
    EXPECT_EQ(general.m_ins.m_imuFrequencyDetection.m_minImuFrameCount.F_getInt(), 200);
    EXPECT_EQ(general.m_ins.m_missingImuFrame.m_default.F_getUnsignedShort(), 10);
    EXPECT_EQ(general.m_ins.m_missingImuFrame.m_equipmentOverloads.F_getCount(), 0u);
    // With an empty overload list the limit falls back to the default: type 7 gets 10.
    EXPECT_EQ(general.m_ins.m_missingImuFrame.F_getLimit(7), 10);
    EXPECT_EQ(general.m_haldor.m_confStyleSheet.F_getString(), "conf-haldor.html.xsl");

    // The elements are laid out in the documented order under the root.
    std::string text;
    // The failed load still leaves a document filled with the defaults, and its text is what the
    // order checks below search.
    ASSERT_TRUE(config.F_getDocument()->F_saveText(text));
    const std::size_t sorting = text.find("<fileSorting>");
    const std::size_t usbl = text.find("<usbl>");
    const std::size_t ins = text.find("<ins>");
    const std::size_t frequency = text.find("<imuFrequencyDetection>");
    const std::size_t missing = text.find("<missingImuFrame>");
    const std::size_t haldor = text.find("<haldor>");
    EXPECT_LT(text.find("<general>"), sorting);
    EXPECT_LT(sorting, usbl);
    EXPECT_LT(usbl, ins);
    // Other sections have a confStyleSheet too, so the search includes the value to hit the one
    // inside ins.
    EXPECT_LT(text.find("<confStyleSheet>conf-ins.html.xsl"), frequency);
    EXPECT_LT(frequency, missing);
    EXPECT_LT(missing, haldor);
}

TEST_F(PelkorDecodeConfig, FileKeysWinAndTheRestKeepDefaults)
{
    CPelkorDecodeConfigFile config;
    ASSERT_TRUE(
        config.F_load(F_write("<general><fileSorting><beginScanSize>abc</beginScanSize>"
                              "<endScanSize>65536</endScanSize><maxImuClockError>2.5</maxImuClockError>"
                              "</fileSorting><ins><imuFrequencyDetection><maxMissingCount>3</maxMissingCount>"
                              "</imuFrequencyDetection></ins></general>")));
    const auto& general = config.m_general;
    EXPECT_EQ(general.m_fileSorting.m_beginScanSize.F_getUInt64(), 4096u); // not a number: default
    EXPECT_EQ(general.m_fileSorting.m_endScanSize.F_getUInt64(), 65536u);
    EXPECT_DOUBLE_EQ(general.m_fileSorting.m_maxImuClockError.F_getDouble(), 2.5);
    EXPECT_EQ(general.m_fileSorting.m_forwardLookFrameCount.F_getInt(), 200);
    // A section given in part is merged key by key: maxMissingCount comes from the file while
    // minImuFrameCount beside it stays at 200.
    EXPECT_EQ(general.m_ins.m_imuFrequencyDetection.m_maxMissingCount.F_getUnsignedShort(), 3);
    EXPECT_EQ(general.m_ins.m_imuFrequencyDetection.m_minImuFrameCount.F_getInt(), 200);
    EXPECT_EQ(general.m_ins.m_keyNeededThreshold.F_getInt(), 24000);
}

TEST_F(PelkorDecodeConfig, EquipmentOverloadsInDocumentOrder)
{
    CPelkorDecodeConfigFile config;
    ASSERT_TRUE(config.F_load(
        F_write("<general><ins><missingImuFrame><default>25</default>"
                "<equipmentOverload><equipmentType>9</equipmentType></equipmentOverload>"
                "<equipmentOverload><equipmentType>9</equipmentType><value>40</value></equipmentOverload>"
                "<equipmentOverload><equipmentType>9</equipmentType><value>50</value></equipmentOverload>"
                "<equipmentOverload><equipmentType>12</equipmentType><value>5</value></equipmentOverload>"
                "</missingImuFrame></ins></general>")));
    const auto& missing = config.m_general.m_ins.m_missingImuFrame;
    // The list keeps duplicates and the entry without a value; choosing between them is left to
    // F_getLimit.
    ASSERT_EQ(missing.m_equipmentOverloads.F_getCount(), 4u);
    // For type 9 the second entry's 40 wins over the later 50, so the first entry with a value
    // decides. Type 3 has no entry and gets the file's default of 25.
    EXPECT_EQ(missing.F_getLimit(9), 40); // the entry without a value is passed over
    EXPECT_EQ(missing.F_getLimit(12), 5);
    EXPECT_EQ(missing.F_getLimit(3), 25);
}

TEST_F(PelkorDecodeConfig, MalformedFileKeepsTheDefaults)
{
    CPelkorDecodeConfigFile config;
    const std::filesystem::path path = m_dir / "broken.conf.xml";
    // The outer end tags are missing, yet endScanSize is complete with the value 1. The 4096
    // expected below shows that nothing read before the error reaches the settings.
    std::ofstream(path) << "<configuration><general><fileSorting><endScanSize>1</endScanSize>";
    EXPECT_FALSE(config.F_load(path.string()));
    EXPECT_EQ(config.m_general.m_fileSorting.m_endScanSize.F_getUInt64(), 4096u);
}

} // namespace
