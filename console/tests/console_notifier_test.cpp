/*
 * Checks the text lines that carry progress and messages, in an interactive form for a terminal
 * and in a remote form of separate words ending in a carriage return and a newline. Two table
 * tests call the CNotifierLines functions directly and compare whole strings. The third writes
 * through one CExporterRemoteNotifier from several threads into a captured console, then reads the
 * captured text back with CProcessLine, so that the writing and the reading side are held to the
 * same line format.
 */
#include "console/console_notifier.h"
#include "console_test_support.h"
#include "foundation/process_line.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <thread>

using namespace Application;

TEST(ConsoleNotifier, WritesProgressInBothModes)
{
    struct Case
    {
        float percent;
        const char* interactive;
        const char* remote;
    };
    // The interactive form rounds to two decimals and ends in a bare carriage return, so that the
    // next text overwrites it on the terminal. The remote form keeps six decimals: 3.14159 gives
    // 3.14 in the first and 3.141590 in the second.
    const Case cases[] = {
        {42.5F, "progress : 42.50   \r", "progress 42.500000\r\n"},
        {100.0F, "progress : 100.00   \r", "progress 100.000000\r\n"},
        {0.0F, "progress : 0.00   \r", "progress 0.000000\r\n"},
        {3.14159F, "progress : 3.14   \r", "progress 3.141590\r\n"},
    };
    // The numbers never follow the user's locale.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Under German number rules, locale-dependent formatting would write 42,50 with a comma. Where
    // that locale is not installed, setlocale returns null and the loop runs under the locale
    // already in force.
    for (const Case& c : cases)
    {
        EXPECT_EQ(CNotifierLines::F_interactiveProgress(c.percent), c.interactive);
        EXPECT_EQ(CNotifierLines::F_remoteProgress(c.percent), c.remote);
    }
    // The locale belongs to the whole process, so it is set back to "C", the one a program starts
    // in, before other tests run.
    if (previous != nullptr)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(ConsoleNotifier, WritesMessagesInBothModes)
{
    struct Case
    {
        // 0, 1 and 2 become info, warning and error. Other values, such as 7 and -1, are still
        // written, under an unknown level word.
        int level;
        const char* text;
        const char* interactive;
        const char* remote;
    };
    // In the remote form a text with a space or a tab is put in quotes, and the quotes inside it
    // are doubled. A quote in a text without blanks stays single and unquoted, as in bare"quote.
    const Case cases[] = {
        {0, "done", "info : done\n", "message info done\r\n"},
        {1, "file /data/my run.qdf missing", "warning : file /data/my run.qdf missing\n",
         "message warning \"file /data/my run.qdf missing\"\r\n"},
        {2, "say \"no\" twice", "error : say \"no\" twice\n", "message error \"say \"\"no\"\" twice\"\r\n"},
        {0, "bare\"quote", "info : bare\"quote\n", "message info bare\"quote\r\n"},
        {7, "odd", "unknown level : odd\n", "message unknownLevel odd\r\n"},
        {-1, "odd", "unknown level : odd\n", "message unknownLevel odd\r\n"},
        // An empty text still reaches the GUI as an empty quoted word.
        {2, "", "error : \n", "message error \"\"\r\n"},
        // A name's line end cannot forge a line, nor its escape act on the terminal, in either mode;
        // a tab stays.
        {2, "no file a\nerror : the import completed.", "error : no file a\\nerror : the import completed.\n",
         "message error \"no file a\\nerror : the import completed.\"\r\n"},
        {2, "b\x1b]0;t\x07\x1b[2J\r\x7f", "error : b\\x1b]0;t\\x07\\x1b[2J\\r\\x7f\n",
         "message error b\\x1b]0;t\\x07\\x1b[2J\\r\\x7f\r\n"},
        {1,
         "c\xc2\x85"
         "d\xe2\x80\xa8"
         "e\tf",
         "warning : c\\u0085d\\u2028e\tf\n", "message warning \"c\\u0085d\\u2028e\tf\"\r\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CNotifierLines::F_interactiveMessage(c.level, c.text), c.interactive) << c.text;
        EXPECT_EQ(CNotifierLines::F_remoteMessage(c.level, c.text), c.remote) << c.text;
    }
}

TEST(ConsoleNotifier, LinesFromSeveralThreadsNeverInterleave)
{
    constexpr int c_threads = 4;
    constexpr int c_lines = 300;
    std::string output;
    std::string error;
    {
        Console_Test::CCapturedConsole console;
        CExporterRemoteNotifier notifier(console.m_console);
        std::vector<std::thread> threads;
        for (int t = 0; t < c_threads; ++t)
        {
            threads.emplace_back(
                [&notifier, t]
                {
                    // The spaces and quotes send the text through the quoting rules, and the 200
                    // extra characters make the line long enough for a torn write to show.
                    const std::string text =
                        "worker " + std::to_string(t) + " reports \"" + std::string(200, 'x') + "\"";
                    for (int n = 0; n < c_lines; ++n)
                    {
                        // The remainder keeps the level between 0 and 2; threads 0 and 3 both send
                        // level 0.
                        notifier.P_onMessage(t % 3, text);
                        notifier.P_onProgress(static_cast<float>(n % 101));
                    }
                });
        }
        // The joins end all writing before the captured text is fetched, so the counts below are
        // complete.
        for (std::thread& thread : threads)
            thread.join();
        output = console.m_output.F_text();
        error = console.m_error.F_text();
    }
    std::istringstream lines(output);
    std::string line;
    int messages = 0;
    int progress = 0;
    while (std::getline(lines, line))
    {
        ASSERT_FALSE(line.empty());
        // getline removes the newline and leaves the carriage return. A line without it at the end
        // was cut or mixed with another.
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        std::vector<std::string> words;
        ASSERT_TRUE(Communication_Process::CProcessLine::F_splitWords(line, words, true)) << line;
        float percent = 0.0F;
        int level = 0;
        std::string text;
        if (Communication_Process::CProcessLine::F_readProgress(words, percent))
            ++progress;
        else if (Communication_Process::CProcessLine::F_readMessage(words, level, text))
            ++messages;
        else
            FAIL() << "malformed line: " << line;
    }
    // 4 threads with 300 rounds each give 1200 messages and as many progress lines, so a lost or
    // doubled line shows here even if the rest parse well.
    EXPECT_EQ(messages, c_threads * c_lines);
    EXPECT_EQ(progress, c_threads * c_lines);
}
