/*
 * Checks that the list and preference adapters keep nothing apart from the settings object they
 * are built on. Changes go in through the adapter and are read back from the settings through the
 * configuration functions, or the other way round. The preferences travel as one structure that is
 * read, changed, written and read again.
 */
#include "gui/framework/base_cnf_lists.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/settings_lists.h"

#include <gtest/gtest.h>

namespace
{
using Application_Base::IRecentSpatialReferenceList;

TEST(SettingsLists, HiddenMessagesAreTheSettingsOwn)
{
    Application_Base_Configuration::CBaseConfigFile settings;
    Application_Base::CSettingsHiddenMessageList hidden(*settings.hiddenMessages);
    hidden.P_remember("Delete?", 6);
    hidden.P_remember("Quit?", 1);
    // A text already listed keeps its place and takes the new result: the count stays 2, "Delete?"
    // now gives 7, and it is still the entry that P_removeFirst takes away.
    hidden.P_remember("Delete?", 7);
    EXPECT_EQ(hidden.F_getCount(), 2u);
    int32_t stored = 0;
    ASSERT_TRUE(
        Application_Base_Configuration::F_findHiddenMessage(*settings.hiddenMessages, "Delete?", stored));
    EXPECT_EQ(stored, 7);
    int result = 0;
    // The text is compared with its letter case, so this one is not found.
    EXPECT_FALSE(hidden.F_find("delete?", result));
    hidden.P_removeFirst();
    EXPECT_FALSE(hidden.F_find("Delete?", result));
    ASSERT_TRUE(hidden.F_find("Quit?", result));
    EXPECT_EQ(result, 1);
}

TEST(SettingsLists, RecentSpatialReferencesAreTheSettingsOwn)
{
    Application_Base_Configuration::CBaseConfigFile settings;
    Application_Base::CSettingsRecentSpatialReferenceList recent(*settings.spatialReferenceDialog);
    recent.P_add();
    recent.P_add();
    recent.P_setItem(0, {"UTM 31N", "epsg", "32631"});
    recent.P_setItem(1, {"local", "proj4", "+proj=tmerc"});
    const auto lines =
        Application_Base_Configuration::F_getRecentSpatialReferences(*settings.spatialReferenceDialog);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].definition, "+proj=tmerc");
    EXPECT_EQ(recent.F_getItem(0), (IRecentSpatialReferenceList::S_item{"UTM 31N", "epsg", "32631"}));
    recent.P_removeLast();
    recent.P_removeLast();
    // The third removal meets an empty list and does nothing; the count stays 0.
    recent.P_removeLast();
    EXPECT_EQ(recent.F_getCount(), 0u);
}

TEST(SettingsLists, PreferencesRoundTripThroughTheSettings)
{
    Application_Base_Configuration::CBaseConfigFile settings;
    Application_Base_Settings::S_preferences preferences = Application_Base::F_readPreferences(settings);
    // Inverted rather than set, so the value differs from the default whichever that is, and a
    // write that did nothing would show.
    preferences.expertMode = !preferences.expertMode;
    preferences.newVersionFrequency = 30;
    EXPECT_EQ(preferences.newVersionAddress, "https://www.morvane.example/cormalins/last-version.xml");
    preferences.newVersionAddress = "file:///srv/last-version.xml";
    preferences.chronogramWidth = 2.5;
    preferences.planTimeCursorColor = 0xFF123456;
    preferences.decimalSeparator = ",";
    preferences.elapsedPrecision = 5;
    preferences.geographicNotation = "degreesMinutes";
    Application_Base::P_writePreferences(preferences, settings);
    EXPECT_EQ(settings.general->newVersionChecking->frequency->F_getInt(), 30);
    EXPECT_EQ(settings.general->newVersionChecking->address->F_getString(), "file:///srv/last-version.xml");
    EXPECT_EQ(settings.adaptors->decimalSeparator->F_getText(), ",");
    // A second structure is filled from the settings alone, so the checks below cannot see values
    // left in the first one.
    const Application_Base_Settings::S_preferences again = Application_Base::F_readPreferences(settings);
    EXPECT_EQ(again.expertMode, preferences.expertMode);
    EXPECT_EQ(again.newVersionFrequency, 30);
    EXPECT_DOUBLE_EQ(again.chronogramWidth, 2.5);
    EXPECT_EQ(again.planTimeCursorColor, 0xFF123456u);
    EXPECT_EQ(again.elapsedPrecision, 5);
    EXPECT_EQ(again.geographicNotation, "degreesMinutes");
}
} // namespace
