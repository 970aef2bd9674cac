/*
 * Checks how the settings share, find and drop items: adding one that is already there hands back
 * the existing pointer, and removing a data file takes its items with it. The test is one
 * sequence, so its later counts rest on the earlier additions.
 */
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "business/views/iv_item_enum.h"
#include "business/views/iv_item_measure.h"
#include "business/views/iv_settings.h"

#include <gtest/gtest.h>

namespace
{

using namespace Business_InstantValues;
using Business_Processing::CQdfDataFile;

TEST(InstantValues, ItemsAreUniquePerFieldAndKind)
{
    Business_Processing::CProcessingTimeReference reference;
    CQdfDataFile file("/data/a.qdf", Tools_DateTime::CDateTimeSpan(), reference);
    CQdfDataFile other("/data/b.qdf", Tools_DateTime::CDateTimeSpan(), reference);
    CIVSettings settings;

    CIVItemMeasure* heading = settings.F_addMeasureItem(&file, "NAV", "heading", 16);
    // The nature is no part of an item's identity when adding: 17 yields the first item, which
    // keeps its 16.
    EXPECT_EQ(settings.F_addMeasureItem(&file, "NAV", "heading", 17), heading);
    EXPECT_EQ(heading->F_getNature(), 16);
    CIVItemEnum* mode = settings.F_addEnumItem(&file, "NAV", "heading", "mode");
    EXPECT_EQ(settings.F_addEnumItem(&file, "NAV", "heading", "mode"), mode);
    EXPECT_NE(settings.F_addEnumItem(&file, "NAV", "heading", "other"), mode);
    CIVItemMeasure* elsewhere = settings.F_addMeasureItem(&other, "NAV", "heading", 16);
    EXPECT_NE(elsewhere, heading);
    // Six additions leave four items: one measure and two enum items for the first file, one
    // measure for the other.
    EXPECT_EQ(settings.F_getItems().size(), 4u);

    EXPECT_EQ(settings.F_findMeasureItem(&file, "NAV", "heading"), heading);
    EXPECT_EQ(settings.F_findMeasureItem(&file, "NAV", "heading", 16), heading);
    // A nature passed to the lookup does filter, unlike in the addition above.
    EXPECT_EQ(settings.F_findMeasureItem(&file, "NAV", "heading", 17), nullptr);
    EXPECT_EQ(settings.F_findMeasureItem(&file, "nav", "heading"), nullptr);
    EXPECT_EQ(settings.F_findEnumItem(&file, "NAV", "heading", "mode"), mode);

    CQdfDataFile unused("/data/c.qdf", Tools_DateTime::CDateTimeSpan(), reference);
    EXPECT_FALSE(settings.F_removeDataFile(&unused));
    EXPECT_TRUE(settings.F_removeDataFile(&file));
    ASSERT_EQ(settings.F_getItems().size(), 1u);
    EXPECT_EQ(settings.F_getItems()[0].get(), elsewhere);
    EXPECT_TRUE(settings.F_removeItem(elsewhere));
    EXPECT_FALSE(settings.F_removeItem(elsewhere));
}

} // namespace
