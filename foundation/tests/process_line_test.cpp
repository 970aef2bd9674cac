#include "foundation/process_line.h"

#include <gtest/gtest.h>

using Communication_Process::CProcessLine;
using Words = std::vector<std::string>;

TEST(ProcessLine, SplitsWordsByTheQuoteRules)
{
    struct Case
    {
        const char* line;
        bool ok;
        Words words;
    };
    const Case cases[] = {
        {"", true, {}},
        {" \t  ", true, {}},
        {"start", true, {"start"}},
        {"  start \t stop  ", true, {"start", "stop"}},
        {"call \"my file.txt\"", true, {"call", "my file.txt"}},
        {"echo \"a\"\"\"\"b\"", true, {"echo", "a\"\"b"}},
        {"echo \"say \"\"hi\"\" now\"", true, {"echo", "say \"hi\" now"}},
        {"echo \"open ended", true, {"echo", "open ended"}},
        {"echo a\"b\"c", true, {"echo", "a\"b\"c"}},
        {"echo \"\" x", true, {"echo", "x"}},
        {"echo \"a\"\tb", true, {"echo", "a", "b"}},
        {"echo \"a\"b", false, {}},
        {"\"x\"y z", false, {}},
    };
    for (const Case& c : cases)
    {
        Words words{"stale"};
        EXPECT_EQ(CProcessLine::F_splitWords(c.line, words), c.ok) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

TEST(ProcessLine, KeepsAnEmptyQuotedWordOnRequest)
{
    Words words;
    ASSERT_TRUE(CProcessLine::F_splitWords("message error \"\"", words, true));
    EXPECT_EQ(words, (Words{"message", "error", ""}));
}

TEST(ProcessLine, JoinsWordsSoThatTheyReadBack)
{
    struct Case
    {
        Words words;
        const char* line;
    };
    const Case cases[] = {
        {{"progress", "42.500000"}, "progress 42.500000"},
        {{"message", "info", "file /tmp/a b.qdf opened"}, "message info \"file /tmp/a b.qdf opened\""},
        {{"message", "warning", "say \"hi\" now"}, "message warning \"say \"\"hi\"\" now\""},
        {{"message", "info", "bare\"quote"}, "message info bare\"quote"},
        {{"message", "info", "tab\there"}, "message info \"tab\there\""},
        // Empty texts and texts opening with a quote would not read back bare.
        {{"message", "error", ""}, "message error \"\""},
        {{"message", "info", "\"quoted\""}, "message info \"\"\"quoted\"\"\""},
    };
    for (const Case& c : cases)
    {
        const std::string line = CProcessLine::F_joinWords(c.words);
        EXPECT_EQ(line, c.line);
        Words back;
        ASSERT_TRUE(CProcessLine::F_splitWords(line, back, true)) << line;
        EXPECT_EQ(back, c.words) << line;
    }
}

TEST(ProcessLine, AcceptsOnlyWellFormedProgressLines)
{
    struct Case
    {
        Words words;
        bool accepted;
        float percent;
    };
    const Case cases[] = {
        {{"progress", "50.000000"}, true, 50.0F},
        {{"progress", "0"}, true, 0.0F},
        {{"progress", "100"}, true, 100.0F},
        {{"progress", "100.5"}, false, 0.0F},
        {{"progress", "-1"}, false, 0.0F},
        {{"progress", "abc"}, false, 0.0F},
        {{"progress", "nan"}, false, 0.0F},
        {{"progress", "12abc"}, false, 0.0F},
        {{"progress"}, false, 0.0F},
        {{"progress", "5", "6"}, false, 0.0F},
        {{"Progress", "5"}, false, 0.0F},
    };
    for (const Case& c : cases)
    {
        float percent = -7.0F;
        EXPECT_EQ(CProcessLine::F_readProgress(c.words, percent), c.accepted) << c.words.size();
        if (c.accepted)
        {
            EXPECT_FLOAT_EQ(percent, c.percent);
        }
    }
}

TEST(ProcessLine, AcceptsOnlyKnownMessageLevels)
{
    struct Case
    {
        Words words;
        bool accepted;
        int level;
    };
    const Case cases[] = {
        {{"message", "info", "a b"}, true, 0},     {{"message", "warning", "w"}, true, 1},
        {{"message", "error", ""}, true, 2},       {{"message", "unknownLevel", "x"}, false, 0},
        {{"message", "Info", "x"}, false, 0},      {{"message", "info"}, false, 0},
        {{"message", "info", "a", "b"}, false, 0},
    };
    for (const Case& c : cases)
    {
        int level = -1;
        std::string text = "stale";
        EXPECT_EQ(CProcessLine::F_readMessage(c.words, level, text), c.accepted) << c.words[1];
        if (c.accepted)
        {
            EXPECT_EQ(level, c.level);
            EXPECT_EQ(text, c.words[2]);
        }
    }
}
