/*
 * Checks how CVersionInfo copies a version block, derives the module name from a path and reads a
 * release date. The tests pass their own blocks to F_loadFrom, since this program has none linked
 * in. A load either fills the object or leaves it as it was.
 */
#include "foundation/version_info.h"

#include <gtest/gtest.h>

using Application::_S_versionBlock;
using Application::CVersionInfo;

namespace
{

// The values are positional and follow the field order of _S_versionBlock. Tests copy this block
// and change single fields.
const _S_versionBlock FULL = {"Engine", "1.2.3", "1.2", "(C) M", "Suite", "4.5", "May 2026"};

void P_expectEmpty(const CVersionInfo& info)
{
    EXPECT_EQ(info.F_getFileDescription(), "");
    EXPECT_EQ(info.F_getFileVersion(), "");
    EXPECT_EQ(info.F_getProductVersion(), "");
    EXPECT_EQ(info.F_getLegalCopyright(), "");
    EXPECT_EQ(info.F_getProductName(), "");
    EXPECT_EQ(info.F_getModuleName(), "");
    EXPECT_EQ(info.F_getBuildNumber(), "");
    EXPECT_EQ(info.F_getBuildReleaseDate(), "");
    // An object that never loaded a block has a time stamp of zero ticks.
    EXPECT_EQ(info.F_getTimeStamp(), Tools_DateTime::CDateTime(0));
}

} // namespace

TEST(VersionInfo, ProgramWithoutBlockLoadsNothing)
{
    EXPECT_EQ(CVersionInfo::F_getProgramBlock(), nullptr);
    CVersionInfo info;
    info.P_load();
    P_expectEmpty(info);
}

TEST(VersionInfo, RequiredAndOptionalKeys)
{
    CVersionInfo info;
    ASSERT_TRUE(info.F_loadFrom(&FULL, "/opt/suite/bin/PelkorIns"));
    EXPECT_EQ(info.F_getFileDescription(), "Engine");
    EXPECT_EQ(info.F_getFileVersion(), "1.2.3");
    EXPECT_EQ(info.F_getProductVersion(), "1.2");
    EXPECT_EQ(info.F_getLegalCopyright(), "(C) M");
    EXPECT_EQ(info.F_getProductName(), "Suite");
    EXPECT_EQ(info.F_getBuildNumber(), "4.5");
    EXPECT_EQ(info.F_getBuildReleaseDate(), "May 2026");
    EXPECT_EQ(info.F_getModuleName(), "PelkorIns");
    EXPECT_TRUE(info.F_getTimeStamp().F_isValid());

    _S_versionBlock withoutOwnKeys = FULL;
    // The two build keys are optional: a null pointer reads as an empty text and the load still
    // succeeds.
    withoutOwnKeys.buildNumber = nullptr;
    withoutOwnKeys.buildReleaseDate = nullptr;
    ASSERT_TRUE(info.F_loadFrom(&withoutOwnKeys, "x"));
    EXPECT_EQ(info.F_getBuildNumber(), "");
    EXPECT_EQ(info.F_getBuildReleaseDate(), "");
    EXPECT_EQ(info.F_getFileDescription(), "Engine");

    // A missing required key stores nothing, not even the keys before it.
    _S_versionBlock withoutCopyright = FULL;
    withoutCopyright.fileDescription = "Other";
    withoutCopyright.legalCopyright = nullptr;
    CVersionInfo fresh;
    EXPECT_FALSE(fresh.F_loadFrom(&withoutCopyright, "/bin/y"));
    P_expectEmpty(fresh);
    // info still holds the load made with path "x". The refused block must change neither the
    // description to "Other" nor the module name to "y".
    EXPECT_FALSE(info.F_loadFrom(&withoutCopyright, "/bin/y"));
    EXPECT_EQ(info.F_getFileDescription(), "Engine");
    EXPECT_EQ(info.F_getModuleName(), "x");
}

TEST(VersionInfo, ModuleNameCutBeforeLastDot)
{
    // The cut is made in the file name, not in the whole path: the dot of suite.d leaves "Templex"
    // intact. With several dots the last one counts, so "a.b.exe" gives "a.b".
    const struct
    {
        const char* path;
        const char* module;
    } cases[] = {
        {"/a/b/a.b.exe", "a.b"},
        {"Trackscan", "Trackscan"},
        {"/usr/lib/suite.d/Templex", "Templex"},
        {"/x/tool.v2", "tool"},
    };
    for (const auto& c : cases)
    {
        CVersionInfo info;
        ASSERT_TRUE(info.F_loadFrom(&FULL, c.path));
        EXPECT_EQ(info.F_getModuleName(), c.module) << c.path;
    }
}

// The release date as the build gives it, read as a date for the version check.
TEST(VersionInfo, ReleaseDateText)
{
    // A month name with a year stands for the last day of that month, so "February 2028" gives the
    // 29th of a leap year. A full date is taken as it is and must exist. Month names are
    // case-sensitive.
    const struct
    {
        const char* text;
        int year, month, day; // year 0: invalid
    } cases[] = {
        {"December 2026", 2026, 12, 31}, {"February 2028", 2028, 2, 29}, {"May 2026", 2026, 5, 31},
        {"2026-12-15", 2026, 12, 15},    {"2026-02-30", 0, 0, 0},        {"", 0, 0, 0},
        {"Smarch 2026", 0, 0, 0},        {"december 2026", 0, 0, 0},     {"December", 0, 0, 0},
        {"December 26a", 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Tools_DateTime::CDateTime date = CVersionInfo::F_parseReleaseDate(c.text);
        ASSERT_EQ(date.F_isValid(), c.year != 0);
        if (c.year == 0)
            continue;
        EXPECT_EQ(date.F_getYear(), c.year);
        EXPECT_EQ(date.F_getMonth(), c.month);
        EXPECT_EQ(date.F_getDay(), c.day);
        // No remainder after whole days means that the date carries no time of day.
        EXPECT_EQ(date.F_getTicks() % Tools_DateTime::CDateTime::TICKS_PER_DAY, 0u);
    }
}
