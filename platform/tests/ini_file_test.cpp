/*
 * Checks how CIniFile parses text and answers lookups, first from text in memory and then from a
 * file on disk. A lookup does not fail: it gives the value or the caller's default, and either is
 * trimmed and cut to the buffer size.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

using Platform::CIniFile;

TEST(IniFile, ReadsSectionsAndKeysLikeTheProfileFunctions)
{
    CIniFile ini;
    ini.P_loadText("\xEF\xBB\xBF; comment\r\n"
                   "[System]\r\n"
                   "Position = 10, 370 ,5 \r\n"
                   "Quoted=\"  a b \"\r\n"
                   "position=second\r\n"
                   "novalue\r\n"
                   "Empty=\r\n"
                   "[ gps ]\n"
                   "[System]\n"
                   "Late=1\n");
    // Names match without regard to case, and the first of two equal keys wins, so "second" is not
    // returned. Blanks around the value go, those inside it stay.
    EXPECT_EQ(ini.F_getString("system", "POSITION", "0,0,0"), "10, 370 ,5");
    // The quotes are removed after trimming, which is how a value keeps its outer blanks.
    EXPECT_EQ(ini.F_getString("System", "Quoted", ""), "  a b ");
    EXPECT_EQ(ini.F_getString("System", "Empty", "x"), "");
    EXPECT_TRUE(ini.F_hasKey("System", "Empty"));
    EXPECT_FALSE(ini.F_hasKey("System", "novalue"));
    // The first section of a name is the one read.
    EXPECT_EQ(ini.F_getString("System", "Late", "none  "), "none");
    EXPECT_TRUE(ini.F_hasSection("GPS"));
    EXPECT_FALSE(ini.F_hasSection("Gps2"));
    EXPECT_EQ(ini.F_getString("Gps", "Port", "0"), "0");
}

TEST(IniFile, ResultIsCutToTheBuffer)
{
    CIniFile ini;
    ini.P_loadText("[s]\nk=" + std::string(600, 'x') + "\n");
    // The size counts a terminating zero as the profile functions do, so 511 leaves 510
    // characters. The default is cut in the same way: 4 leaves "abc".
    EXPECT_EQ(ini.F_getString("s", "k", "", 511).size(), 510u);
    EXPECT_EQ(ini.F_getString("s", "k", "", 0), "");
    EXPECT_EQ(ini.F_getString("s", "missing", "abcdef", 4), "abc");
}

TEST(IniFile, MissingFileReadsAsEmpty)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    CIniFile ini;
    EXPECT_FALSE(ini.F_load((dir / "no-such-dir-ini" / "x.ini").string()));
    EXPECT_EQ(ini.F_getString("a", "b", "def"), "def");

    // The process id in the name keeps test runs that share the temporary folder apart.
    const std::filesystem::path path = dir / ("ini_file_test_" + std::to_string(::getpid()) + ".ini");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Info]\nType=15\n";
    }
    ASSERT_TRUE(ini.F_load(path.string()));
    EXPECT_EQ(ini.F_getString("Info", "Type", "unknown"), "15");
    std::filesystem::remove(path);
}

} // namespace
