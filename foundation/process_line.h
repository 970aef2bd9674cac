#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Communication_Process
{

// The word rules of the line protocol between the GUI and the console programs, shared by the
// command interpreter (reading commands) and the GUI side (reading progress and message lines).
class CProcessLine
{
  public:
    // Longest line that is read; the rest of a longer line is dropped.
    static constexpr std::size_t c_maxLineLength = 1024;

    // Cuts a line into words: blanks and tabs separate words; a word that opens with a double quote
    // runs to the next single double quote, doubled double quotes standing for one. Answers false on
    // a syntax error (a closing quote followed by anything but a blank, a tab or the end), with no
    // words. An empty quoted word is dropped unless keepEmptyQuoted is set.
    static bool F_splitWords(std::string_view line, std::vector<std::string>& words,
                             bool keepEmptyQuoted = false);

    // The line of the given words, without its line end: one blank between words, a word that holds
    // a blank or a tab, opens with a double quote or is empty is quoted with its double quotes doubled.
    // No word puts a line end or another control character (the tab excepted) into the line raw:
    // each is written as an escape ("\n", "\r", "\x1b"; NEL, LS and PS as "\u0085", "\u2028",
    // "\u2029"), so that no text, whatever its source, can end the line and forge the next.
    static std::string F_joinWords(const std::vector<std::string>& words);
    // The text with each such character written as its escape, as F_joinWords writes a word.
    static std::string F_escapeControls(const std::string& text);

    // Accepts a progress line: exactly "progress" and a number from 0 to 100.
    static bool F_readProgress(const std::vector<std::string>& words, float& percent);

    // Accepts a message line: exactly "message", a level word ("info", "warning", "error") and a text.
    static bool F_readMessage(const std::vector<std::string>& words, int& level, std::string& text);
};

} // namespace Communication_Process
