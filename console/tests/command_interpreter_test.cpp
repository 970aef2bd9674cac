/*
 * Feeds command lines to an interpreter with a counting job behind it and compares what was
 * written and how often the job was started and stopped. Most tests go through F_run, which writes
 * the whole input and closes the writing end before the loop runs, so the loop can also end with
 * the input. The wake-up test builds its own pipe, since it needs an input that stays open and a
 * second thread to end the loop.
 */
#include "console/command_handler.h"
#include "console/command_interpreter.h"
#include "console_test_support.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Application;
using namespace std::chrono_literals;
using namespace std::string_literals;

namespace
{

// Counts the calls that reach it and does no work, so a test can tell a command that ran from one
// that was refused.
class CFakeJob : public Communication_Interface::IExporter
{
  public:
    int F_start() override { return ++m_starts, 0; }
    int F_stop() override { return ++m_stops, 0; }
    int m_starts = 0;
    int m_stops = 0;
};

struct _S_run
{
    std::string m_output;
    std::string m_error;
    int m_starts = 0;
    int m_stops = 0;
};

// Runs the command loop of an interpreter with the command handler over the given standard input.
// With a chunk size, the input arrives in records of that many bytes (one read each). The standard
// output is a file, or a terminal.
_S_run F_run(const std::string& input, bool interactive, std::size_t chunk = 0, bool terminal = false)
{
    int ends[2] = {-1, -1};
    if (chunk == 0)
    {
        // The whole input goes in before anything reads it, so it has to fit in the pipe's buffer;
        // a larger one would block here.
        EXPECT_EQ(::pipe(ends), 0);
        EXPECT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    else
    {
        // This socket type keeps the records apart, and one read takes no more than one of them.
        // In chunks of 3 the input "start\r\necho" arrives as "sta", "rt\r", "\nec" and "ho", so a
        // CR and its LF can come in different reads.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
        for (std::size_t at = 0; at < input.size(); at += chunk)
        {
            const std::size_t size = std::min(chunk, input.size() - at);
            EXPECT_EQ(::send(ends[1], input.data() + at, size, 0), static_cast<ssize_t>(size));
        }
    }
    ::close(ends[1]);

    _S_run result;
    CFakeJob job;
    {
        Console_Test::CCapturedConsole console;
        // Made in each run but required only for a terminal run, so the other runs need no
        // pseudo-terminal.
        Console_Test::CTerminalConsole terminalConsole;
        EXPECT_TRUE(!terminal || terminalConsole.F_isOpen());
        CStandardInput standardInput(ends[0]);
        {
            CCommandInterpreter interpreter(interactive,
                                            terminal ? terminalConsole.F_console() : console.m_console);
            // Nothing names the handler after this line, yet start and stop reach the job through
            // it, so it has to exist while the loop runs.
            CExporterCommandHandler handler(interpreter, job);
            EXPECT_TRUE(
                Console_Test::F_runBounded(standardInput, [&] { interpreter.F_runCommands(standardInput); }));
        }
        // Read while both consoles still exist, since their files close with them. The terminal's
        // text counts as complete after 100 ms without more.
        result.m_output = terminal ? terminalConsole.F_text() : console.m_output.F_text();
        result.m_error = terminal ? terminalConsole.F_errorText() : console.m_error.F_text();
    }
    ::close(ends[0]);
    result.m_starts = job.m_starts;
    result.m_stops = job.m_stops;
    return result;
}

class CommandFiles : public ::testing::Test
{
  protected:
    void SetUp() override { m_folder = m_temporary.F_folder(); }
    std::string F_write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = m_folder / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command opens it.
        std::ofstream(path) << text;
        return path.string();
    }
    Test_Support::CTemporaryFolder m_temporary{"console-calls"};
    std::filesystem::path m_folder;
};

} // namespace

TEST(CommandInterpreter, RunsCommandsAndReportsErrors)
{
    struct Case
    {
        const char* line;
        const char* output;
        const char* error;
        int starts;
        int stops;
    };
    // Inside quotes two quote characters stand for one, so the four between a and b come out as
    // two, while a letter directly after a closing quote is a syntax error. Command names are
    // compared with their case. A line that is refused writes nothing to the output and leaves the
    // job alone.
    const Case cases[] = {
        {"", "", "", 0, 0},
        {"   \t ", "", "", 0, 0},
        {"# start", "", "", 0, 0},
        {"#start", "", "", 0, 0},
        {"echo  one \t two", "one two\n", "", 0, 0},
        {"echo", "\n", "", 0, 0},
        {"echo \"a\"\"\"\"b\"", "a\"\"b\n", "", 0, 0},
        {"echo \"a\"b", "", "syntax error on command line\n", 0, 0},
        {"frobnicate x", "", "'frobnicate' is not a valid command.\n", 0, 0},
        {"Start", "", "'Start' is not a valid command.\n", 0, 0},
        {"call a b", "", "syntax error\nUsage: call <file>\n", 0, 0},
        {"call", "", "syntax error\nUsage: call <file>\n", 0, 0},
        {"call /nonexistent/commands.txt", "",
         "failed to open /nonexistent/commands.txt: No such file or directory\n", 0, 0},
        // A word's terminal escape reaches the error line as an escape.
        {"\x1b[2J x", "", "'\\x1b[2J' is not a valid command.\n", 0, 0},
        {"call /nonexistent/\x1b]0;t\x07", "",
         "failed to open /nonexistent/\\x1b]0;t\\x07: No such file or directory\n", 0, 0},
        {"start extra", "", "syntax error\nusage : start\n", 0, 0},
        {"stop now please", "", "syntax error\nusage : stop\n", 0, 0},
        {"start", "", "", 1, 0},
        {"  stop", "", "", 0, 1},
    };
    for (const Case& c : cases)
    {
        // The line end is added because remote mode never executes a last line without one.
        const _S_run run = F_run(std::string(c.line) + "\n", false);
        EXPECT_EQ(run.m_output, c.output) << c.line;
        EXPECT_EQ(run.m_error, c.error) << c.line;
        EXPECT_EQ(run.m_starts, c.starts) << c.line;
        EXPECT_EQ(run.m_stops, c.stops) << c.line;
    }
}

TEST(CommandInterpreter, HelpListsTheCommandsInTableOrder)
{
    const _S_run run = F_run("help\n", false);
    EXPECT_EQ(run.m_output, "quit :\tQuit this application\n"
                            "help :\tdisplay list of commands\n"
                            "call :\texecute commands from a file\n"
                            "echo :\tprint text to the standard output\n"
                            "start :\tStart the process\n"
                            "stop :\tStop the process\n"
                            "exit :\tQuit this application\n");
}

TEST(CommandInterpreter, RemoteLinesAreTheSameWhateverTheChunks)
{
    // CR LF and LF both end a line; the bytes after the last line end are never executed.
    const std::string input = "start\r\necho a  \"b c\"\n\nstop\r\necho never";
    for (std::size_t chunk : {std::size_t(0), std::size_t(1), std::size_t(3)})
    {
        const _S_run run = F_run(input, false, chunk);
        EXPECT_EQ(run.m_output, "a b c\n") << chunk;
        EXPECT_EQ(run.m_error, "") << chunk;
        EXPECT_EQ(run.m_starts, 1) << chunk;
        EXPECT_EQ(run.m_stops, 1) << chunk;
    }
}

TEST(CommandInterpreter, RemoteLinesTooLongOrWithAZeroAreRefusedAlone)
{
    const std::size_t limit = CCommandInterpreter::c_maxRemoteLineLength;
    // "echo " takes 5 characters. With the limit of 1024 that the message names, 1019 letters make
    // a line of exactly 1024, which is accepted, and 1020 make 1025, which is refused.
    const std::string longest = "echo " + std::string(limit - 5, 'a');
    const std::string tooLong = "echo " + std::string(limit - 4, 'b');
    const std::string tooLongError = "command line longer than 1024 characters ignored\n";
    const std::string zeroError = "command line with a zero byte ignored\n";
    struct Case
    {
        std::string input;
        std::string output;
        std::string error;
    };
    // The s suffix keeps the zero bytes; a plain literal would end at the first one. A zero
    // refuses its whole line, even where the text before it is a command such as stop. A line of
    // several times the limit gets one message, not one for each read.
    const Case cases[] = {
        {longest + "\necho next\n", std::string(limit - 5, 'a') + "\nnext\n", ""},
        {tooLong + "\r\necho next\n", "next\n", tooLongError},
        {"echo " + std::string(3 * limit, 'c') + "\nstart\n", "", tooLongError},
        {"echo a\0b\necho next\n"s, "next\n", zeroError},
        {"\0\0\r\necho next\r\n"s, "next\n", zeroError},
        {"echo a\nstop\0\nstart\n"s, "a\n", zeroError},
        // Refused or not, bytes without a line end at the end of the input are never used.
        {"echo first\n" + tooLong, "first\n", ""},
    };
    for (const Case& c : cases)
    {
        // By the bound below, the third case with its 3084 bytes is left out in chunks of 1 and of
        // 7 (3084 / 7 = 440 records) and runs in chunks of 300 (10).
        for (std::size_t chunk : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(300)})
        {
            // Records wait in the socket until the loop reads them: a few hundred at most.
            if (chunk != 0 && c.input.size() / chunk > 200)
                continue;
            const _S_run run = F_run(c.input, false, chunk);
            EXPECT_EQ(run.m_output, c.output) << c.input.substr(0, 20) << " in chunks of " << chunk;
            EXPECT_EQ(run.m_error, c.error) << c.input.substr(0, 20) << " in chunks of " << chunk;
        }
    }
    // The line after a refused one starts its job.
    const _S_run run = F_run(tooLong + "\nstart\n", false);
    EXPECT_EQ(run.m_starts, 1);
}

TEST(CommandInterpreter, QuitAndExitEndTheLoop)
{
    // The echo would show in the output if the loop went on. The last input has no line end, so
    // its quit is not executed and the loop ends with the input instead.
    for (const char* input : {"quit\necho no\n", "exit\necho no\n", "quit"})
    {
        const _S_run run = F_run(input, false);
        EXPECT_EQ(run.m_output, "") << input;
        EXPECT_EQ(run.m_error, "") << input;
    }
}

TEST(CommandInterpreter, InteractiveModePromptsOnATerminalAndCutsLongLines)
{
    // Interactive mode cuts a long line instead of refusing it: 1023 characters stay, "echo " and
    // 1018 of the 2000 letters. It also runs a last line that has no line end.
    const std::string longLine = "echo " + std::string(2000, 'a');
    const std::string input = "\n# note\n" + longLine + "\necho next\necho last";
    // On a terminal each line is prompted for; written to a file the output holds only what the
    // commands wrote.
    for (const bool terminal : {true, false})
    {
        // The terminal is in raw mode, so an LF the commands write is not turned into CR LF, and
        // only the prompts differ between the two runs.
        const std::string prompt = terminal ? "\r\n? " : "";
        const _S_run run = F_run(input, true, 0, terminal);
        // Six prompts on a terminal: one for each of the five lines, the empty one and the comment
        // included, and one for the read that finds the end of the input.
        EXPECT_EQ(run.m_output, prompt + prompt + prompt + std::string(1018, 'a') + "\n" + prompt + "next\n" +
                                    prompt + "last\n" + prompt)
            << "terminal " << terminal;
        EXPECT_EQ(run.m_error, "");
    }
    // Remote mode never prompts, on a terminal neither.
    EXPECT_EQ(F_run("echo one\n", false, 0, true).m_output, "one\n");
}

TEST_F(CommandFiles, CallRunsAFileAndItsQuitEndsOnlyTheFile)
{
    const std::string path = F_write("my commands.txt", "echo one\r\n# skipped\nstart\nquit\necho two\n");
    const _S_run run = F_run("call \"" + path + "\"\necho after\n", false);
    EXPECT_EQ(run.m_output, "one\nafter\n");
    EXPECT_EQ(run.m_error, "");
    EXPECT_EQ(run.m_starts, 1);
}

TEST_F(CommandFiles, CallRefusesALongLineWithItsNumberAndRunsTheNextOnes)
{
    // The head of a line too long is no command the file meant: "echo aaa..." cut would echo, a
    // cut "stop" or path would do something else again. A line of megabytes costs no memory; one
    // of 1023 characters and its CR LF is the longest taken.
    const std::string longest = "echo " + std::string(1018, 'b');
    const std::string path = F_write("long.txt", "echo first\necho " + std::string(8 << 20, 'a') + "\necho " +
                                                     std::string(1019, 'c') + "\n" + longest +
                                                     "\r\necho last\necho " + std::string(2000, 'd'));
    const _S_run run = F_run("call " + path + "\necho after\n", false);
    EXPECT_EQ(run.m_output, "first\n" + std::string(1018, 'b') + "\nlast\nafter\n");
    EXPECT_EQ(run.m_error, path + " line 2: command line longer than 1023 characters ignored\n" + path +
                               " line 3: command line longer than 1023 characters ignored\n" + path +
                               " line 6: command line longer than 1023 characters ignored\n");
}

TEST_F(CommandFiles, CallRefusesWhatIsNoRegularFile)
{
    // /dev/zero never ends a line nor the file, a FIFO would block the open: neither is read.
    const std::string fifo = (m_folder / "commands.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {std::string("/dev/zero"), fifo, m_folder.string()})
    {
        const _S_run run = F_run("call " + name + "\necho after\n", false);
        EXPECT_EQ(run.m_output, "after\n") << name;
        EXPECT_EQ(run.m_error, "failed to open " + name + ": not a regular file\n");
    }
}

TEST_F(CommandFiles, CallOfAMissingFileNamesItAsResolved)
{
    // Called as ./name, the file is reported by its absolute path without the dot: from /work, as
    // /work/no-such-commands.txt.
    const std::string name = "no-such-commands.txt";
    const _S_run run = F_run("call ./" + name + "\necho after\n", false);
    EXPECT_EQ(run.m_output, "after\n");
    EXPECT_EQ(run.m_error, "failed to open " + (std::filesystem::current_path() / name).string() +
                               ": No such file or directory\n");
}

TEST_F(CommandFiles, CallOfAFileThatCallsItselfStopsAtTheDepthLimit)
{
    const std::string path = (m_folder / "self.txt").string();
    F_write("self.txt", "echo x\ncall " + path + "\n");
    const _S_run run = F_run("call " + path + "\necho after\n", false);
    std::string expected;
    // Each file run prints one x before it calls itself. With the limit of 16 the call from the
    // input is the first, and the seventeenth is refused with a single message; then the files end
    // and the outer loop goes on.
    for (int n = 0; n < CCommandInterpreter::c_maxCallDepth; ++n)
        expected += "x\n";
    EXPECT_EQ(run.m_output, expected + "after\n");
    EXPECT_EQ(run.m_error, "failed to call " + path + ": more than 16 nested calls\n");
}

TEST(CommandInterpreter, WakeUpEndsABlockedRead)
{
    for (bool interactive : {false, true})
    {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        Console_Test::CCapturedConsole console;
        CStandardInput standardInput(ends[0]);
        CCommandInterpreter interpreter(interactive, console.m_console);
        // The pause gives the loop time to block in its read. A wake-up that came earlier would
        // end it too, since the flag and the byte both stay.
        std::thread waker(
            [&]
            {
                std::this_thread::sleep_for(50ms);
                standardInput.P_wakeUp();
            });
        // The input stays open: only the wake-up can end the loop.
        EXPECT_TRUE(
            Console_Test::F_runBounded(standardInput, [&] { interpreter.F_runCommands(standardInput); }));
        // The thread uses standardInput and must be joined before the block ends; destroying a
        // joinable std::thread terminates the program, so an ASSERT that returned between its
        // start and here would do that.
        waker.join();
        EXPECT_TRUE(standardInput.F_isWoken());
        std::string line;
        EXPECT_FALSE(interpreter.F_readLine(standardInput, line));
        ::close(ends[0]);
        ::close(ends[1]);
    }
}
