#include "foundation/process_line.h"

#include "foundation/text_conversion.h"

namespace Communication_Process
{

namespace
{

bool F_isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A character that would end the line or act on the reader's display: every C0 control but the
// tab (which a quoted word carries), DEL, and the Unicode line ends NEL, LS and PS in UTF-8.
std::size_t F_controlLength(const std::string& word, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(word[at]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
        return 1;
    const auto next = [&](std::size_t offset)
    { return at + offset < word.size() ? static_cast<unsigned char>(word[at + offset]) : 0u; };
    if (byte == 0xC2 && next(1) == 0x85)
        return 2;
    if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9))
        return 3;
    return 0;
}

// The word with each such character written as an escape ("\n", "\r", "\x1b", "\u2028"), so that
// text from any source (a file name holding line ends) cannot end the line and forge another.
std::string F_withoutControls(const std::string& word)
{
    std::string shown;
    shown.reserve(word.size());
    static const char* const s_hex = "0123456789abcdef";
    for (std::size_t at = 0; at < word.size();)
    {
        const std::size_t length = F_controlLength(word, at);
        if (length == 0)
        {
            shown += word[at++];
            continue;
        }
        const auto byte = static_cast<unsigned char>(word[at]);
        if (byte == '\n')
            shown += "\\n";
        else if (byte == '\r')
            shown += "\\r";
        else if (length == 1)
            shown.append("\\x").append(1, s_hex[byte >> 4]).append(1, s_hex[byte & 0x0F]);
        else if (length == 2)
            shown += "\\u0085";
        else
            shown += word[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";
        at += length;
    }
    return shown;
}

bool F_needsQuotes(const std::string& word)
{
    // A bare word opening with a double quote would read back as a quoted word.
    return word.empty() || word.front() == '"' || word.find_first_of(" \t") != std::string::npos;
}

} // namespace

bool CProcessLine::F_splitWords(std::string_view line, std::vector<std::string>& words, bool keepEmptyQuoted)
{
    words.clear();
    std::size_t i = 0;
    const std::size_t size = line.size();
    while (true)
    {
        while (i < size && F_isBlank(line[i]))
            ++i;
        if (i >= size)
            return true;
        std::string word;
        if (line[i] == '"')
        {
            ++i;
            bool closed = false;
            while (i < size)
            {
                if (line[i] == '"')
                {
                    if (i + 1 < size && line[i + 1] == '"')
                    {
                        word += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                word += line[i++];
            }
            if (closed && i < size && !F_isBlank(line[i]))
            {
                words.clear();
                return false;
            }
            if (!word.empty() || keepEmptyQuoted)
                words.push_back(std::move(word));
        }
        else
        {
            const std::size_t begin = i;
            while (i < size && !F_isBlank(line[i]))
                ++i;
            words.emplace_back(line.substr(begin, i - begin));
        }
    }
}

std::string CProcessLine::F_joinWords(const std::vector<std::string>& words)
{
    std::string line;
    for (std::size_t n = 0; n < words.size(); ++n)
    {
        if (n > 0)
            line += ' ';
        const std::string word = F_withoutControls(words[n]);
        if (!F_needsQuotes(word))
        {
            line += word;
            continue;
        }
        line += '"';
        for (char c : word)
        {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::string CProcessLine::F_escapeControls(const std::string& text)
{
    return F_withoutControls(text);
}

bool CProcessLine::F_readProgress(const std::vector<std::string>& words, float& percent)
{
    if (words.size() != 2 || words[0] != "progress")
        return false;
    double value = 0.0;
    if (!Tools::F_textToDouble(words[1], value) || value < 0.0 || value > 100.0)
        return false;
    percent = static_cast<float>(value);
    return true;
}

bool CProcessLine::F_readMessage(const std::vector<std::string>& words, int& level, std::string& text)
{
    if (words.size() != 3 || words[0] != "message")
        return false;
    static const char* const levelWords[] = {"info", "warning", "error"};
    for (int n = 0; n < 3; ++n)
    {
        if (words[1] == levelWords[n])
        {
            level = n;
            text = words[2];
            return true;
        }
    }
    return false;
}

} // namespace Communication_Process
