/*
 * Checks the splitting of a line of text into file paths and the joining of paths back into such a
 * line. Blanks and tabs separate paths unless quotes enclose them. Parsing stops at the first bad
 * path and keeps those read before it.
 */
#include "foundation/path_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Tools::F_joinPathList;
using Tools::F_parsePathList;

TEST(PathList, Parse)
{
    using List = std::vector<std::string>;
    struct Case
    {
        std::string text;
        bool ok;
        List list; // also what remains after a failure
    };
    // PATH_MAX counts the closing zero byte, so a path of this length is one character too long,
    // and the same text less one character is accepted.
    const std::string tooLong(PATH_MAX, 'a');
    const Case cases[] = {
        {"\"/data/my run/a.qdf\" /data/b.qdf", true, {"/data/my run/a.qdf", "/data/b.qdf"}},
        {"  a\tb  ", true, {"a", "b"}},
        {"\"a b\"\"c\"", true, {"a b", "c"}},
        {"", true, {}},
        {" \t ", true, {}},
        {"a b\"c d", false, {"a"}},
        {"a \"b c", false, {"a"}},
        {"a /x/*.qdf", false, {"a"}},
        {"\"x?y\"", false, {}},
        {"a|b", false, {}},
        {"<a", false, {}},
        {"a>", false, {}},
        {"a \"\" b", false, {"a"}},
        {std::string("a\0b", 3), false, {}},
        {"ok " + tooLong, false, {"ok"}},
        {"ok " + tooLong.substr(1), true, {"ok", tooLong.substr(1)}},
    };
    for (const Case& c : cases)
    {
        // The old entry must disappear even when the parse fails.
        List list = {"stale"};
        EXPECT_EQ(F_parsePathList(list, c.text), c.ok) << c.text.substr(0, 40);
        EXPECT_EQ(list, c.list) << c.text.substr(0, 40);
    }
}

TEST(PathList, JoinQuotesPathsWithBlanks)
{
    const std::vector<std::string> list = {"/data/my run/a.qdf", "/data/b.qdf", "tab\there"};
    // The third path holds a tab, which separates like a blank and so needs quotes too.
    const std::string text = F_joinPathList(list);
    EXPECT_EQ(text, "\"/data/my run/a.qdf\" /data/b.qdf \"tab\there\"");
    std::vector<std::string> back;
    ASSERT_TRUE(F_parsePathList(back, text));
    EXPECT_EQ(back, list);
    EXPECT_EQ(F_joinPathList({}), "");
}
