#include "console/notifier_lines.h"

#include "foundation/process_line.h"

#include <charconv>

namespace Application
{

namespace
{

// Fixed notation with the given decimals, never in the user's locale.
std::string F_fixed(float value, int decimals)
{
    char buffer[128];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                            std::chars_format::fixed, decimals);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

const char* F_levelWord(int level, const char* unknownWord)
{
    switch (level)
    {
    case 0:
        return "info";
    case 1:
        return "warning";
    case 2:
        return "error";
    default:
        return unknownWord;
    }
}

} // namespace

std::string CNotifierLines::F_interactiveProgress(float percent)
{
    return "progress : " + F_fixed(percent, 2) + "   \r";
}

std::string CNotifierLines::F_interactiveMessage(int level, const std::string& text)
{
    // A name's line end or terminal escape must neither forge a line nor act on the terminal.
    return std::string(F_levelWord(level, "unknown level")) + " : " +
           Communication_Process::CProcessLine::F_escapeControls(text) + "\n";
}

std::string CNotifierLines::F_remoteProgress(float percent)
{
    return Communication_Process::CProcessLine::F_joinWords({"progress", F_fixed(percent, 6)}) + "\r\n";
}

std::string CNotifierLines::F_remoteMessage(int level, const std::string& text)
{
    return Communication_Process::CProcessLine::F_joinWords(
               {"message", F_levelWord(level, "unknownLevel"), text}) +
           "\r\n";
}

} // namespace Application
