// The analyser's settings file: its defaults and the reading of its lists.
#include "analyser/tests/trackscan_test_support.h"
#include "analyser/trackscan_config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{

using Application_Trackscan_Configuration::CTrackscanConfigFile;

// A failed load is reported by the return value, and the settings stay usable: single values hold
// their defaults and the lists are empty.
TEST(TrackscanSettings, DefaultsWithoutAFile)
{
    CTrackscanConfigFile settings;
    EXPECT_FALSE(settings.F_load("/nonexistent/Trackscan.conf.xml"));
    EXPECT_EQ(settings.m_general.m_htmlLocation.F_getText(), "Trackscan.template.html");
    EXPECT_EQ(settings.m_general.m_utcSearch.m_maxPacketCount.F_getInt(), 200);
    EXPECT_EQ(settings.m_general.m_acceptanceCriteria.m_criteria.F_getCount(), 0U);
    EXPECT_EQ(settings.m_general.m_statistics.m_charts.F_getCount(), 0U);
    EXPECT_EQ(settings.m_general.m_alignmentStatus.m_fogs.F_getCount(), 0U);
}

TEST(TrackscanSettings, ListItemsAndTheirDefaults)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("trackscan-settings-" + std::to_string(::getpid()) + ".xml"))
                                 .string();
    // Criteria outside the acceptanceCriteria element, one beside general and one directly in it,
    // must not end up in the list, which is why three are expected below and not five.
    Trackscan_Test::P_writeText(path, R"(<configuration>
 <criterion id="Outside"/>
 <general>
  <criterion id="Misplaced"/>
  <utcSearch><maxPacketCount>12</maxPacketCount></utcSearch>
  <acceptanceCriteria>
   <criterion id="A" limit="0.5"/><criterion id="B" limit="abc" ratio="abc"/><criterion id="C" ratio="0.9"/>
  </acceptanceCriteria>
  <statistics><chart id="X" afteralign="Oui"/><chart id="Y" afteralign="2" intervale="yes" decim="1e-3"/></statistics>
  <alignmentStatus><fog id="F" limit="0.2"/></alignmentStatus>
 </general>
</configuration>)");
    CTrackscanConfigFile settings;
    ASSERT_TRUE(settings.F_load(path));
    // Everything checked below comes from the loaded settings, so the file is no longer needed.
    std::filesystem::remove(path);
    const auto& general = settings.m_general;
    EXPECT_EQ(general.m_utcSearch.m_maxPacketCount.F_getInt(), 12);
    const auto& criteria = general.m_acceptanceCriteria.m_criteria;
    ASSERT_EQ(criteria.F_getCount(), 3U);
    EXPECT_EQ(criteria.F_getItem(0).m_id.F_getText(), "A");
    EXPECT_DOUBLE_EQ(criteria.F_getItem(0).m_limit.F_getDouble(), 0.5);
    // A has no ratio and B an unreadable one; both get the default of 0.66, so a typing error does
    // not turn the required share into 0. The unreadable limit of B does read as 0.
    EXPECT_DOUBLE_EQ(criteria.F_getItem(0).m_ratio.F_getDouble(), 0.66);
    EXPECT_DOUBLE_EQ(criteria.F_getItem(1).m_limit.F_getDouble(), 0.0);
    EXPECT_DOUBLE_EQ(criteria.F_getItem(1).m_ratio.F_getDouble(), 0.66);
    EXPECT_DOUBLE_EQ(criteria.F_getItem(2).m_ratio.F_getDouble(), 0.9);
    const auto& charts = general.m_statistics.m_charts;
    ASSERT_EQ(charts.F_getCount(), 2U);
    // "Oui" counts as true in spite of its capital, and so does "yes" below, but the number 2 does
    // not.
    EXPECT_TRUE(charts.F_getItem(0).m_afterAlign.F_getBool());
    EXPECT_EQ(charts.F_getItem(0).m_type.F_getText(), "doughnut");
    EXPECT_DOUBLE_EQ(charts.F_getItem(0).m_decim.F_getDouble(), 0.1);
    EXPECT_FALSE(charts.F_getItem(1).m_afterAlign.F_getBool());
    EXPECT_TRUE(charts.F_getItem(1).m_intervale.F_getBool());
    // Exponent notation is accepted: 1e-3 reads as 0.001.
    EXPECT_DOUBLE_EQ(charts.F_getItem(1).m_decim.F_getDouble(), 0.001);
    const auto& fogs = general.m_alignmentStatus.m_fogs;
    ASSERT_EQ(fogs.F_getCount(), 1U);
    EXPECT_FLOAT_EQ(fogs.F_getItem(0).m_limit.F_getFloat(), 0.2F);
    // The element names no unit, so the default applies: the degree sign, written as its two UTF-8
    // bytes.
    EXPECT_EQ(fogs.F_getItem(0).m_unit.F_getText(), "\xC2\xB0");
}

} // namespace
