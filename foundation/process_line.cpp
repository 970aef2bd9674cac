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
        const std::string& word = words[n];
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
