#pragma once

#include "console/console_output.h"
#include "console/standard_input.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Application
{

// The command table and the command loop of a console program. Lines come from the console
// (interactive mode), from the GUI through a pipe (remote mode) or from a file ("call"); each is cut
// into words and the command named by the first word is called with all of them.
class CCommandInterpreter
{
  public:
    // Receives the words of the line, the command name first; 0 done, -1 refused for its arguments.
    // The interpreter ignores the value.
    using T_callback = std::function<int(const std::vector<std::string>& words)>;

    // "call" may nest this deep; a deeper call (a file calling itself) is refused with an error.
    static constexpr int c_maxCallDepth = 16;
    // The longest line that remote mode takes.
    static constexpr std::size_t c_maxRemoteLineLength = 1024;
    // The longest line of a called file (a buffer of 1024 with its zero).
    static constexpr std::size_t c_maxFileLineLength = 1023;

    explicit CCommandInterpreter(bool interactive, CConsoleOutput& output = CConsoleOutput::F_standard());
    virtual ~CCommandInterpreter() = default;
    CCommandInterpreter(const CCommandInterpreter&) = delete;
    CCommandInterpreter& operator=(const CCommandInterpreter&) = delete;

    // Adds a command, or replaces the help text and callback of the command of that exact name,
    // which keeps its place in the table.
    void P_addCommand(const std::string& name, const std::string& helpText, T_callback callback);

    // The next line of the standard input, without its line end; false when there is none. In
    // remote mode a line ends at a carriage return or a line feed (CR LF and LF both end one line),
    // the end of the input sets the quit flag, and bytes after the last line end are never used.
    // A remote line longer than c_maxRemoteLineLength or holding a zero byte is refused with an
    // error and skipped whole; the lines after it are read as usual.
    bool F_readLine(CStandardInput& input, std::string& line);
    // The next line of a file; false at its end. A line longer than c_maxFileLineLength characters
    // is passed over whole, without its characters being kept: tooLong is set and the line is empty.
    bool F_readLine(std::istream& stream, std::string& line, bool& tooLong);

    // Reads and executes lines until the quit flag is set or the input ends. Answers 0.
    int F_runCommands(CStandardInput& input);
    // The same for the lines of a file named name; a line too long to be a command is refused with
    // the file's name and its line number, and the lines after it run.
    int F_runCommands(std::istream& stream, const std::string& name);

    // Executes one line: cuts it into words and calls its command (comment lines do nothing).
    void P_executeLine(std::string line);

    bool F_isQuit() const { return m_quit.load(); }
    void P_setQuit(bool quit) { m_quit.store(quit); }
    bool F_isInteractive() const { return m_interactive; }
    CConsoleOutput& F_getOutput() { return m_output; }

  private:
    struct _S_command
    {
        std::string m_name;
        std::string m_helpText;
        T_callback m_callback;
    };

    bool F_readRemoteLine(CStandardInput& input, std::string& line);
    bool F_readInteractiveLine(CStandardInput& input, std::string& line);

    int F_help();
    int F_call(const std::vector<std::string>& words);
    int F_echo(const std::vector<std::string>& words);

    std::vector<_S_command> m_commands;
    std::atomic<bool> m_quit{false};
    const bool m_interactive;
    CConsoleOutput& m_output;
    // The prompt is for a user at a terminal: an output to a file or a pipe starts with its first
    // message.
    const bool m_prompt;
    std::string m_pending;
    bool m_discardRest = false;
    // Remote mode: the bytes read and not yet taken, the line being gathered and what was wrong
    // with it so far. Each byte is looked at once, and the line never grows past its limit.
    std::string m_remoteRead;
    std::size_t m_remoteTaken = 0;
    std::string m_remoteLine;
    bool m_remoteTooLong = false;
    bool m_remoteZero = false;
    bool m_remoteAfterEnd = false;
    int m_callDepth = 0;
};

} // namespace Application
