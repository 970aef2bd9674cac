/*
 * Parses INI text into a list of sections, each with its list of entries, and answers lookups by
 * scanning those lists from the front. F_load reads the whole file and passes it to P_loadText,
 * which replaces the earlier content. Names are trimmed when stored and again when asked for, and
 * F_findSection and F_findEntry compare them without case. Repeated names stay in the lists, but a
 * lookup stops at the first match, so the keys of a second section of the same name are not found.
 */
#include "platform/ini_file.h"

#include "platform/file_stream.h"
#include <sstream>

namespace Platform
{
namespace
{

bool F_isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string F_trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && F_isBlank(text[first]))
        ++first;
    while (last > first && F_isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Folds only A to Z, so the result does not depend on the locale and bytes above 127 must match
// exactly.
bool F_equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The length test keeps a lone quote character from counting as its own pair. Only one pair is
// removed, and unlike quotes at the two ends stay.
std::string F_unquote(const std::string& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

bool CIniFile::F_load(const std::string& path)
{
    // Cleared before opening, so a failed load does not leave the previous file's content behind.
    m_sections.clear();
    CInputFileStream stream(path, std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream content;
    content << stream.rdbuf();
    if (stream.bad())
        return false;
    P_loadText(content.str());
    return true;
}

void CIniFile::P_loadText(const std::string& text)
{
    m_sections.clear();
    std::size_t position = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        position = 3;
    // Points into m_sections, whose push_back may move the elements; it is therefore set again
    // after each one.
    _S_section* current = nullptr;
    while (position < text.size())
    {
        std::size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(position, end - position);
        position = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Trimming comes before the tests on the first character, so indented comments and section
        // lines are recognised too.
        line = F_trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            const std::size_t close = line.find(']');
            // A section line without "]" is skipped and the current section stays, so the keys
            // below it go there.
            if (close == std::string::npos)
                continue;
            m_sections.push_back(_S_section{F_trim(line.substr(1, close - 1)), {}});
            current = &m_sections.back();
            continue;
        }
        const std::size_t equal = line.find('=');
        if (current == nullptr || equal == std::string::npos)
            continue;
        // The first "=" divides the line: "a=b=c" gives key "a" and value "b=c". Quotes come off
        // after trimming, so blanks inside them survive.
        current->m_entries.push_back(
            _S_entry{F_trim(line.substr(0, equal)), F_unquote(F_trim(line.substr(equal + 1)))});
    }
}

const CIniFile::_S_section* CIniFile::F_findSection(const std::string& section) const
{
    for (const _S_section& candidate : m_sections)
        if (F_equalNoCase(candidate.m_name, section))
            return &candidate;
    return nullptr;
}

// The returned pointer refers into m_sections and is valid only until the next load.
const CIniFile::_S_entry* CIniFile::F_findEntry(const std::string& section, const std::string& key) const
{
    const _S_section* found = F_findSection(F_trim(section));
    if (found == nullptr)
        return nullptr;
    const std::string wanted = F_trim(key);
    for (const _S_entry& entry : found->m_entries)
        if (F_equalNoCase(entry.m_key, wanted))
            return &entry;
    return nullptr;
}

std::string CIniFile::F_getString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue, std::size_t bufferSize) const
{
    std::string value;
    if (const _S_entry* entry = F_findEntry(section, key))
        value = entry->m_value;
    else
    {
        // The default loses only its trailing blanks; leading blanks and quotes stay, unlike in a
        // value from the file.
        value = defaultValue;
        while (!value.empty() && F_isBlank(value.back()))
            value.pop_back();
    }
    // Must come before the subtraction below, which would wrap around for 0. A size of 4 cuts
    // "abcdef" to "abc".
    if (bufferSize == 0)
        return std::string();
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

bool CIniFile::F_hasKey(const std::string& section, const std::string& key) const
{
    return F_findEntry(section, key) != nullptr;
}

bool CIniFile::F_hasSection(const std::string& section) const
{
    // F_findSection does not trim the name it is given, so that is done here as in F_findEntry.
    return F_findSection(F_trim(section)) != nullptr;
}

} // namespace Platform
