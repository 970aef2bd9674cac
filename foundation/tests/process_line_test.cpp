/*
 * Checks the line protocol in which words are joined into one line, split again, and read as a
 * progress or message report. Splitting comes first and the readers work on its words, so the
 * tests for quoting and for the reports meet in the case where control characters are escaped.
 * Joined words must split into the same words again, apart from those escapes.
 */
#include "foundation/process_line.h"

#include <gtest/gtest.h>

using Communication_Process::CProcessLine;
using Words = std::vector<std::string>;

TEST(ProcessLine, SplitsWordsByTheQuoteRules)
{
    // A quoted word may hold blanks, and a doubled quote inside it stands for one quote. A quote
    // within a bare word is an ordinary character. A quoted word left open runs to the end of the
    // line, but a closing quote must be followed by a blank, a tab or the end, so "a"b fails and
    // leaves no words.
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
    // The third argument keeps the word given by "". Without it such a word is dropped, as the
    // table above shows, and a message with an empty text would lose its third word.
    ASSERT_TRUE(CProcessLine::F_splitWords("message error \"\"", words, true));
    EXPECT_EQ(words, (Words{"message", "error", ""}));
}

TEST(ProcessLine, JoinsWordsSoThatTheyReadBack)
{
    // Quotes are added for a blank, a tab, an empty word or a quote at the start. A quote further
    // inside a word needs none, so bare"quote is written as it is.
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
        // Empty words must be kept here, or the empty message text would not come back.
        ASSERT_TRUE(CProcessLine::F_splitWords(line, back, true)) << line;
        EXPECT_EQ(back, c.words) << line;
    }
}

// Text from outside (a file name holding line ends, a terminal escape) never ends the line: the GUI
// reads one message whose text shows each control character as an escape.
TEST(ProcessLine, WritesNoControlCharacterRaw)
{
    struct Case
    {
        // A std::string with an explicit length, because one case holds a zero byte that would end
        // a C string.
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"nofile\nmessage info \"process complete. 999 records accepted\"\nx.nmea",
         "nofile\\nmessage info \"process complete. 999 records accepted\"\\nx.nmea"},
        {"a\r\nb", "a\\r\\nb"},
        {std::string("nul\0bell\a esc\x1b[2J del\x7f", 22), "nul\\x00bell\\x07 esc\\x1b[2J del\\x7f"},
        {"nel\xc2\x85ls\xe2\x80\xa8ps\xe2\x80\xa9", "nel\\u0085ls\\u2028ps\\u2029"},
        // Other UTF-8 text and the tab, which a quoted word carries, stay as they are.
        {"caf\xc3\xa9 \xe2\x80\x99\tx", "caf\xc3\xa9 \xe2\x80\x99\tx"},
    };
    for (const Case& c : cases)
    {
        const std::string line = CProcessLine::F_joinWords({"message", "error", c.text});
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        // Plain char may be signed, which would make the bytes of UTF-8 text negative, so the
        // comparison needs the unsigned value.
        for (char byte : line)
            EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\t') << line;
        Words words;
        ASSERT_TRUE(CProcessLine::F_splitWords(line, words, true)) << line;
        int level = -1;
        std::string text;
        ASSERT_TRUE(CProcessLine::F_readMessage(words, level, text)) << line;
        // The reader does not turn the escapes back into characters: the text received is the
        // visible form.
        EXPECT_EQ(text, c.shown);
    }
}

TEST(ProcessLine, AcceptsOnlyWellFormedProgressLines)
{
    // A progress line has exactly two words, the first spelled in lower case. The number must fill
    // its word, so 12abc fails, and lie from 0 to 100 with both ends included; nan is refused too.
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
        // The output is compared after an acceptance; these cases set no rule for what it holds
        // after a refusal.
        if (c.accepted)
        {
            EXPECT_FLOAT_EQ(percent, c.percent);
        }
    }
}

TEST(ProcessLine, AcceptsOnlyKnownMessageLevels)
{
    // The levels info, warning and error give 0, 1 and 2, matched with their case. Exactly three
    // words are needed, so a text with blanks has to arrive as one quoted word, and the text may
    // be empty.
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
