#include "gui/dialogs/earlier_outputs.h"
#include "gui/dialogs/tests/dialog_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

using Application_Base_Export::CEarlierOutputs;
using Dialogs_Test::CScratchFolder;
using Dialogs_Test::F_readFile;
using E_mode = CEarlierOutputs::E_mode;
namespace fs = std::filesystem;

namespace
{
std::set<std::string> F_names(const CScratchFolder& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.F_folder()))
        names.insert(entry.path().filename().string());
    return names;
}
} // namespace

// An earlier output "a" and an output "b" without one, through runs that do various things to them:
// a run that does not end with its outputs leaves "a" byte for byte and no "b"; one that does keeps
// what it wrote, and an earlier output it did not write again goes. Nothing held is left behind.
TEST(EarlierOutputs, ARunThatDoesNotEndWithItsOutputsLeavesTheEarlierFiles)
{
    // What the run does in the folder.
    const auto replace = [](const CScratchFolder& folder)
    {
        // As the suite's programs do: a temporary renamed over the output.
        folder.F_write(".a.partial", "new a");
        ASSERT_EQ(std::rename(folder.F_path(".a.partial").c_str(), folder.F_path("a").c_str()), 0);
        folder.F_write("b", "new b");
    };
    const auto writeOver = [](const CScratchFolder& folder)
    {
        folder.F_write("a", "part");
        folder.F_write("b", "part");
    };
    const auto removeA = [](const CScratchFolder& folder) { fs::remove(folder.F_path("a")); };
    const auto nothing = [](const CScratchFolder&) {};
    const struct
    {
        const char* name;
        E_mode mode;
        std::function<void(const CScratchFolder&)> run;
        // After a run that ended with its outputs: "a" and "b" ("" for none).
        const char* releasedA;
        const char* releasedB;
    } cases[] = {
        {"in place, replaced", E_mode::inPlace, replace, "new a", "new b"},
        {"in place, removed", E_mode::inPlace, removeA, "", ""},
        {"in place, not written again", E_mode::inPlace, nothing, "", ""},
        {"set aside, written over", E_mode::setAside, writeOver, "part", "part"},
        {"set aside, not written", E_mode::setAside, nothing, "", ""},
    };
    for (const auto& c : cases)
        for (const bool ended : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (ended ? ", ended with its outputs" : ", did not"));
            const CScratchFolder folder("earlier_outputs");
            const std::string a = folder.F_write("a", "earlier a");
            const std::string b = folder.F_path("b");
            CEarlierOutputs earlier;
            earlier.P_hold({a, b}, c.mode);
            EXPECT_EQ(fs::exists(a), c.mode == E_mode::inPlace) << "in place during the run";
            c.run(folder);
            std::set<std::string> left;
            if (ended)
            {
                earlier.P_release();
                for (const auto& [path, text] : {std::pair{a, c.releasedA}, std::pair{b, c.releasedB}})
                {
                    EXPECT_EQ(fs::exists(path), *text != '\0') << path;
                    if (*text != '\0')
                    {
                        EXPECT_EQ(F_readFile(path), text);
                        left.insert(fs::path(path).filename().string());
                    }
                }
            }
            else
            {
                std::vector<std::string> failures;
                EXPECT_EQ(earlier.F_restore(failures), std::vector<std::string>{a});
                EXPECT_TRUE(failures.empty());
                EXPECT_EQ(F_readFile(a), "earlier a");
                EXPECT_FALSE(fs::exists(b));
                left = {"a"};
            }
            EXPECT_EQ(F_names(folder), left);
        }
}

// An output named through a link: the file it names is held and put back, the link stays a link.
TEST(EarlierOutputs, AnOutputNamedThroughALinkIsPutBackWhereTheLinkPoints)
{
    const CScratchFolder folder("earlier_outputs_link");
    const std::string file = folder.F_write("real/a", "earlier a");
    const std::string link = folder.F_path("a");
    fs::create_symlink(file, link);
    CEarlierOutputs earlier;
    earlier.P_hold({link}, E_mode::inPlace);
    folder.F_write("real/.a.partial", "new a");
    ASSERT_EQ(std::rename(folder.F_path("real/.a.partial").c_str(), file.c_str()), 0);
    std::vector<std::string> failures;
    EXPECT_EQ(earlier.F_restore(failures), std::vector<std::string>{link});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(F_readFile(file), "earlier a");
    EXPECT_EQ(F_names(folder), (std::set<std::string>{"a", "real"}));
}
