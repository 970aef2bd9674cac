/*
 * Fills the version fields from the block linked into the running program, and turns release date
 * texts into dates. P_load finds the block and the path of the executable and hands both to
 * F_loadFrom, which checks the required texts before it stores anything. F_parseReleaseDate stands
 * apart: it is static, works on the text it is given and touches no loaded field.
 */
#include "foundation/version_info.h"

#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <unistd.h>

namespace Application
{

// Defined by the source that suite_version_info generates for a program; null in programs without one.
extern const _S_versionBlock g_programVersionBlock __attribute__((weak));

const _S_versionBlock* CVersionInfo::F_getProgramBlock()
{
    // The symbol is weak, so its address is null when no source of the program defines it.
    return &g_programVersionBlock;
}

void CVersionInfo::P_load()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer
    // counts as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
    {
        return;
    }
    F_loadFrom(F_getProgramBlock(), std::string(path, static_cast<size_t>(length)));
}

Tools_DateTime::CDateTime CVersionInfo::F_parseReleaseDate(const std::string& text)
{
    const auto number = [](const std::string& digits, int& value)
    {
        const char* end = digits.data() + digits.size();
        const auto result = std::from_chars(digits.data(), end, value);
        // Requiring the parse to stop at the end refuses trailing characters; from_chars itself
        // accepts no leading blank or plus sign.
        return !digits.empty() && result.ec == std::errc() && result.ptr == end;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    // The length alone does not decide: "March 2024" also has ten characters, but without the
    // dashes it goes to the month name branch.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
    {
        if (!number(text.substr(0, 4), year) || !number(text.substr(5, 2), month) ||
            !number(text.substr(8, 2), day))
            return Tools_DateTime::CDateTime();
    }
    else
    {
        static constexpr std::array<const char*, 12> months = {
            "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
        const std::size_t blank = text.find(' ');
        if (blank == std::string::npos || !number(text.substr(blank + 1), year))
            return Tools_DateTime::CDateTime();
        for (std::size_t index = 0; index < months.size(); ++index)
            if (text.compare(0, blank, months[index]) == 0)
                month = static_cast<int>(index) + 1;
        if (month == 0)
            return Tools_DateTime::CDateTime();
        // "February 2024" arrives here as month 2 and, in a leap year, gets day 29.
        const std::chrono::year_month_day_last last{
            std::chrono::year(year),
            std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(month)))};
        day = static_cast<int>(static_cast<unsigned>(last.day()));
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses days the month lacks, such as 2023-02-30; the tick count starts in 1601, hence
    // the lower limit.
    if (!date.ok() || year < 1601 || year > 9999)
        return Tools_DateTime::CDateTime();
    Tools_DateTime::CDateTime value;
    value.P_setDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                        0, 0, 0);
    return value;
}

bool CVersionInfo::F_loadFrom(const _S_versionBlock* block, const std::string& programPath)
{
    if (block == nullptr || block->fileDescription == nullptr || block->fileVersion == nullptr ||
        block->productVersion == nullptr || block->legalCopyright == nullptr || block->productName == nullptr)
    {
        return false;
    }
    m_fileDescription = block->fileDescription;
    m_fileVersion = block->fileVersion;
    m_productVersion = block->productVersion;
    m_legalCopyright = block->legalCopyright;
    m_productName = block->productName;
    m_buildNumber = block->buildNumber ? block->buildNumber : "";
    m_buildReleaseDate = block->buildReleaseDate ? block->buildReleaseDate : "";
    m_timeStamp = Tools_DateTime::CDateTime(Tools_DateTime::CDateTime::E_localNow);

    const size_t slash = programPath.find_last_of('/');
    m_moduleName = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // Searched only after the folder is cut off, so dots in folder names do not matter:
    // "/opt/a.b/tool.v2.bin" gives "tool.v2".
    const size_t dot = m_moduleName.find_last_of('.');
    if (dot != std::string::npos)
    {
        m_moduleName.erase(dot);
    }
    return true;
}

} // namespace Application
