#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Platform
{

// Reader of private-profile (INI) files: "[section]" lines and "key=value" lines below them.
//
// Matching follows the profile functions the files were written for: section and key names compare
// without regard to ASCII case, the first section and the first key of a name win, names and values
// lose their surrounding blanks and tabs, and a value enclosed in a pair of double or single quotes
// loses them. Lines starting with ";" and lines without "=" inside a section are ignored. CR LF and LF
// line ends are both read; a UTF-8 byte-order mark is skipped.
class CIniFile
{
  public:
    CIniFile() = default;

    // Reads the file; false when it cannot be read (the content is then empty).
    bool F_load(const std::string& path);
    // Reads the content from a text (the same rules as a file).
    void P_loadText(const std::string& text);

    // The key's value, or the default (its trailing blanks removed) when the section or the key is
    // missing; cut to bufferSize - 1 bytes like the profile functions' result buffer (a size of 0
    // gives an empty text).
    std::string F_getString(const std::string& section, const std::string& key,
                            const std::string& defaultValue, std::size_t bufferSize = 512) const;
    // True when the key is present in the section.
    bool F_hasKey(const std::string& section, const std::string& key) const;
    // True when a section of that name is present (even without keys).
    bool F_hasSection(const std::string& section) const;

  private:
    struct _S_entry
    {
        std::string m_key;
        std::string m_value;
    };
    struct _S_section
    {
        std::string m_name;
        std::vector<_S_entry> m_entries;
    };

    const _S_section* F_findSection(const std::string& section) const;
    const _S_entry* F_findEntry(const std::string& section, const std::string& key) const;

    std::vector<_S_section> m_sections;
};

} // namespace Platform
