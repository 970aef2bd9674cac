/*
 * Reads command lines, splits them into words and runs the callback whose name matches the first
 * word. One loop takes lines from standard input, in a remote or an interactive manner fixed at
 * construction, and another from a file; both hand their lines to the same executor and stop when
 * the quit flag is set or input ends. The call command nests the file loop inside a running
 * command, so the nested levels share the quit flag and the call depth. Bytes read from standard
 * input past a line stay in members for the next call.
 */
#include "console/command_interpreter.h"

#include "foundation/process_line.h"

#include "platform/file_stream.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace Application
{

namespace
{

constexpr std::size_t c_readSize = 1024;
// An interactive or file line keeps at most this many characters (a buffer of 1024 with its zero).
constexpr std::size_t c_interactiveLineLength = 1023;

void P_cutAtZero(std::string& line)
{
    const std::size_t zero = line.find('\0');
    if (zero != std::string::npos)
        line.resize(zero);
}

} // namespace

CCommandInterpreter::CCommandInterpreter(bool interactive, CConsoleOutput& output)
    : m_interactive(interactive), m_output(output), m_prompt(interactive && output.F_isOutputTerminal())
{
    P_addCommand("quit", "quit this application",
                 [this](const std::vector<std::string>&)
                 {
                     P_setQuit(true);
                     return 0;
                 });
    P_addCommand("help", "display list of commands",
                 [this](const std::vector<std::string>&) { return F_help(); });
    P_addCommand("call", "execute commands from a file",
                 [this](const std::vector<std::string>& words) { return F_call(words); });
    P_addCommand("echo", "print text to the standard output",
                 [this](const std::vector<std::string>& words) { return F_echo(words); });
}

void CCommandInterpreter::P_addCommand(const std::string& name, const std::string& helpText,
                                       T_callback callback)
{
    // A known name keeps its place in the table, so F_help still lists it there and the name stays
    // unique.
    for (_S_command& command : m_commands)
    {
        if (command.m_name == name)
        {
            command.m_helpText = helpText;
            command.m_callback = std::move(callback);
            return;
        }
    }
    m_commands.push_back({name, helpText, std::move(callback)});
}

bool CCommandInterpreter::F_readLine(CStandardInput& input, std::string& line)
{
    return m_interactive ? F_readInteractiveLine(input, line) : F_readRemoteLine(input, line);
}

// Takes bytes from a block kept in members, so a read that brings several lines, or half of one,
// serves later calls. Unlike the interactive reader it drops a bad line whole and goes on to the
// next.
bool CCommandInterpreter::F_readRemoteLine(CStandardInput& input, std::string& line)
{
    while (true)
    {
        while (m_remoteTaken < m_remoteRead.size())
        {
            const char byte = m_remoteRead[m_remoteTaken++];
            // The flag is cleared by whatever byte comes next, so just one byte is swallowed: CR
            // LF CR LF gives one line end and then an empty line.
            const bool lineEnd = byte == '\r' || byte == '\n';
            // One more CR or LF right after a line end belongs to it.
            if (std::exchange(m_remoteAfterEnd, false) && lineEnd)
                continue;
            if (!lineEnd)
            {
                // A zero byte or a byte beyond the bound is only noted, not stored; the message
                // waits for the line end, so a line gives one message at most, however long it is.
                if (byte == '\0')
                    m_remoteZero = true;
                else if (m_remoteLine.size() < c_maxRemoteLineLength)
                    m_remoteLine.push_back(byte);
                else
                    m_remoteTooLong = true;
                continue;
            }
            m_remoteAfterEnd = true;
            const bool tooLong = std::exchange(m_remoteTooLong, false);
            const bool zero = std::exchange(m_remoteZero, false);
            if (tooLong || zero)
            {
                m_remoteLine.clear();
                m_output.P_writeError(tooLong ? "command line longer than " +
                                                    std::to_string(c_maxRemoteLineLength) +
                                                    " characters ignored\n"
                                              : std::string("command line with a zero byte ignored\n"));
                continue;
            }
            line.swap(m_remoteLine);
            m_remoteLine.clear();
            return true;
        }
        if (F_isQuit())
            break;
        m_remoteRead.resize(c_readSize);
        m_remoteTaken = 0;
        const std::size_t got = input.F_read(m_remoteRead.data(), m_remoteRead.size());
        m_remoteRead.resize(got);
        // The end of input counts as a quit here, while the interactive reader just returns false.
        if (got == 0)
        {
            P_setQuit(true);
            break;
        }
    }
    // Input that ends without a line end is never executed.
    line.clear();
    return false;
}

// A line over the bound is not refused but cut: its first 1023 characters are returned and
// m_discardRest drops the remainder up to the next LF, even when that arrives in a later read.
bool CCommandInterpreter::F_readInteractiveLine(CStandardInput& input, std::string& line)
{
    char buffer[c_readSize];
    while (true)
    {
        const std::size_t end = m_pending.find('\n');
        if (end != std::string::npos)
        {
            if (m_discardRest)
            {
                // The tail of a line that was too long: dropped, reading goes on after it.
                m_pending.erase(0, end + 1);
                m_discardRest = false;
                continue;
            }
            line.assign(m_pending, 0, end);
            m_pending.erase(0, end + 1);
            break;
        }
        // No LF is pending at this point, so while a tail is being dropped, all the bytes held
        // belong to it.
        if (m_discardRest)
            m_pending.clear();
        else if (m_pending.size() >= c_interactiveLineLength)
        {
            line.assign(m_pending, 0, c_interactiveLineLength);
            m_pending.clear();
            m_discardRest = true;
            break;
        }
        const std::size_t got = input.F_read(buffer, sizeof buffer);
        if (got == 0)
        {
            // At the end of input a last line without LF is still returned, unless it is the tail
            // of a line already cut.
            if (m_pending.empty() || m_discardRest)
                return false;
            line = std::move(m_pending);
            m_pending.clear();
            break;
        }
        m_pending.append(buffer, got);
    }
    P_cutAtZero(line);
    // A read can bring the LF together with the excess: 1000 characters pending and 500 more
    // before the LF make 1500, which did not pass through the check above.
    if (line.size() > c_interactiveLineLength)
        line.resize(c_interactiveLineLength);
    return true;
}

bool CCommandInterpreter::F_readLine(std::istream& stream, std::string& line, bool& tooLong)
{
    // Taken from the stream's buffer a character at a time, keeping no more than a line's bound:
    // the rest of a longer line is passed over, so that a file's huge line costs no memory.
    line.clear();
    tooLong = false;
    std::streambuf* buffer = stream.rdbuf();
    if (buffer == nullptr || !stream.good())
        return false;
    // Tells an empty line from the end of the file, where no character was taken.
    bool any = false;
    std::size_t beyond = 0;
    int lastBeyond = 0;
    while (true)
    {
        const int character = buffer->sbumpc();
        if (character == std::char_traits<char>::eof())
        {
            // Reading the buffer directly leaves the stream's state alone, so it is set here as
            // std::getline would: a last line without LF sets only eofbit and is returned, and the
            // next call stops at the good() test.
            stream.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            if (!any)
                return false;
            break;
        }
        any = true;
        if (character == '\n')
            break;
        if (line.size() < c_maxFileLineLength)
            line.push_back(static_cast<char>(character));
        else
        {
            // The count and the last character are enough: a line of exactly the bound followed by
            // CR LF has one character beyond, the CR, and is not too long.
            ++beyond;
            lastBeyond = character;
        }
    }
    // The CR of a CR LF line end is no character of the line.
    tooLong = beyond > 1 || (beyond == 1 && lastBeyond != '\r');
    // The call still returns true, so the caller can count the line and report its number.
    if (tooLong)
        line.clear();
    P_cutAtZero(line);
    return true;
}

// Returns 0 whatever the commands answered, as P_executeLine drops a callback's result.
int CCommandInterpreter::F_runCommands(CStandardInput& input)
{
    std::string line;
    while (!F_isQuit())
    {
        if (m_prompt)
            m_output.P_writeOutput("\r\n? ");
        if (!F_readLine(input, line))
            break;
        P_executeLine(line);
    }
    return 0;
}

int CCommandInterpreter::F_runCommands(std::istream& stream, const std::string& name)
{
    std::string line;
    std::uint64_t lineNumber = 0;
    while (!F_isQuit())
    {
        if (m_prompt)
            m_output.P_writeOutput("\r\n? ");
        bool tooLong = false;
        if (!F_readLine(stream, line, tooLong))
            break;
        // Ignored lines count too, so the numbers in messages match the file.
        ++lineNumber;
        // Its head is no command the file meant: run nothing of it.
        if (tooLong)
        {
            m_output.P_writeError(name + " line " + std::to_string(lineNumber) +
                                  ": command line longer than " + std::to_string(c_maxFileLineLength) +
                                  " characters ignored\n");
            continue;
        }
        P_executeLine(line);
    }
    return 0;
}

void CCommandInterpreter::P_executeLine(std::string line)
{
    // LF goes before CR, so a CR LF end is removed whole; the interactive and file readers can
    // leave the CR on.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > Communication_Process::CProcessLine::c_maxLineLength)
        line.resize(Communication_Process::CProcessLine::c_maxLineLength);

    std::vector<std::string> words;
    if (!Communication_Process::CProcessLine::F_splitWords(line, words))
    {
        m_output.P_writeError("syntax error on command line\n");
        return;
    }
    if (words.empty() || words.front().front() == '#')
        return;
    for (const _S_command& command : m_commands)
    {
        if (command.m_name == words.front())
        {
            // A copy: the command may change the table while it runs.
            const T_callback callback = command.m_callback;
            if (callback)
                callback(words);
            return;
        }
    }
    m_output.P_writeError("'" + Communication_Process::CProcessLine::F_escapeControls(words.front()) +
                          "' is not a valid command.\n");
}

int CCommandInterpreter::F_help()
{
    std::string text;
    for (const _S_command& command : m_commands)
        text += command.m_name + " :\t" + command.m_helpText + "\n";
    m_output.P_writeOutput(text);
    return 0;
}

int CCommandInterpreter::F_call(const std::vector<std::string>& words)
{
    if (words.size() != 2)
    {
        m_output.P_writeError("syntax error\nUsage: call <file>\n");
        return -1;
    }
    // As the messages show it: a name's control characters as escapes.
    const std::string name = Communication_Process::CProcessLine::F_escapeControls(words[1]);
    const std::string& path = words[1];
    // Bounds a file that calls itself, directly or through others, since each level runs inside
    // the callback of the one before.
    if (m_callDepth >= c_maxCallDepth)
    {
        m_output.P_writeError("failed to call " + name + ": more than " + std::to_string(c_maxCallDepth) +
                              " nested calls\n");
        return -1;
    }
    // A failure names the file as the system resolved it, with the system's reason; its control
    // characters as escapes. Only a failure resolves it.
    const auto shown = [&path]
    {
        std::error_code resolveError;
        std::filesystem::path resolved = std::filesystem::absolute(path, resolveError);
        resolved = resolveError ? std::filesystem::path(path) : resolved.lexically_normal();
        return Communication_Process::CProcessLine::F_escapeControls(resolved.string());
    };
    std::error_code error;
    // A folder, a device or a pipe is no file of commands: /dev/zero would never end, a FIFO would
    // block the open.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing path fails exists(), so it passes here and gets the system's reason below rather
    // than this message.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        m_output.P_writeError("failed to open " + shown() + ": not a regular file\n");
        return -1;
    }
    Platform::CInputFileStream file;
    // Cleared so that a reason left over from an earlier call is not reported; an open that fails
    // without setting errno is shown as ENOENT.
    errno = 0;
    if (!error)
        file.open(path);
    if (!file.is_open())
    {
        const std::string reason = error ? error.message() : std::strerror(errno != 0 ? errno : ENOENT);
        m_output.P_writeError("failed to open " + shown() + ": " + reason + "\n");
        return -1;
    }
    // A "quit" in the file ends only the file.
    P_setQuit(false);
    ++m_callDepth;
    // Leads back into P_executeLine while the outer one is still running; the depth goes down
    // again afterwards, so calls made one after another do not add up.
    F_runCommands(file, name);
    --m_callDepth;
    P_setQuit(false);
    return 0;
}

int CCommandInterpreter::F_echo(const std::vector<std::string>& words)
{
    // The loop starts at 1 to skip the command's own name; echo alone prints an empty line.
    std::string text;
    for (std::size_t n = 1; n < words.size(); ++n)
    {
        if (n > 1)
            text += ' ';
        text += words[n];
    }
    text += '\n';
    m_output.P_writeOutput(text);
    return 0;
}

} // namespace Application
