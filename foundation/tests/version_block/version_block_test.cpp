/*
 * Loads the version block linked into this test program and compares it with the EXPECTED_ macros,
 * which the build must define with the same values it puts into the block.
 */
#include "foundation/version_info.h"

#include <gtest/gtest.h>

using Application::CVersionInfo;

TEST(VersionBlock, LoadsTheGeneratedBlock)
{
    ASSERT_NE(CVersionInfo::F_getProgramBlock(), nullptr);
    CVersionInfo info;
    info.P_load();
    // The quotes and the backslash must come through unchanged, without extra escaping.
    EXPECT_EQ(info.F_getFileDescription(), "Version block \"test\" \\ program");
    EXPECT_EQ(info.F_getFileVersion(), EXPECTED_VERSION);
    EXPECT_EQ(info.F_getProductVersion(), EXPECTED_VERSION);
    EXPECT_EQ(info.F_getLegalCopyright(), "Copyright (C) Morvane");
    EXPECT_EQ(info.F_getProductName(), "Suite tests");
    EXPECT_EQ(info.F_getBuildNumber(), EXPECTED_BUILD);
    EXPECT_EQ(info.F_getBuildReleaseDate(), EXPECTED_DATE);
    EXPECT_EQ(info.F_getModuleName(), "foundation_version_tests");
    EXPECT_TRUE(info.F_getTimeStamp().F_isValid());
    EXPECT_GE(info.F_getTimeStamp().F_getYear(), 2024);
}
