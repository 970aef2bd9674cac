/*
 * Decides whether a text file fits a generic-text definition, and picks the first fitting one from
 * a list. The search loads each candidate through the loader callback, opens the text file anew
 * and applies one of two tests. A definition with a tag line is judged by the file's first line
 * alone; without one, the column test samples lines and compares their column counts with what the
 * record definitions lead it to expect. The detector itself holds just the loader and the
 * candidate list.
 */
#include "business/data_files/generic_text_file_detector.h"

#include "business/data_files/generic_text_file.h"
#include "business/text_formats/generic_text_definition.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/numeric_value_adaptor.h"

#include <map>

namespace Storage
{
namespace
{

using Business_DataIO::CGenericTextDefinition;
using Business_DataIO::CGenericTextRecordDefinition;

bool F_isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Lines skipped here do not enter the sample. A '#' may be indented, but a line of blanks alone
// runs the index to the end and is not skipped.
bool F_isSkipped(const std::string& line)
{
    if (line.empty())
        return true;
    std::size_t i = 0;
    while (i < line.size() && F_isWhiteSpace(line[i]))
        ++i;
    return i < line.size() && line[i] == '#';
}

// The record carries its time itself: an "elapsedTime" column, or both a "date" and a "time" column.
bool F_hasTimeColumns(const CGenericTextRecordDefinition& record)
{
    return record.F_findColumn("elapsedTime") != nullptr ||
           (record.F_findColumn("date") != nullptr && record.F_findColumn("time") != nullptr);
}

// The expected column count of a kind from its first line, or 0 when the line is bad.
std::size_t F_expectedColumns(const CGenericTextRecordDefinition& record, bool tagged,
                              const std::vector<std::string>& columns)
{
    // A record without time columns of its own needs the time in front of the declared ones. With
    // 4 declared columns and a tag, base is 5: a first line of 6 columns must have a number after
    // the tag, one of 7 a date and a time.
    const std::size_t base = record.F_getColumns().size() + (tagged ? 1 : 0);
    if (F_hasTimeColumns(record))
        return base;
    const std::size_t first = tagged ? 1 : 0;
    if (columns.size() == base + 1)
    {
        const Business_UserInterface_Text::CNumericValueAdaptor numeric;
        double value = 0.0;
        return numeric.F_parse(columns[first], value) ? base + 1 : 0;
    }
    if (columns.size() == base + 2)
    {
        Business_UserInterface_Text::CDateTimeAdaptor dateAdaptor;
        dateAdaptor.P_setMode(Business_UserInterface_Text::CDateTimeAdaptor::E_yearMonthDay);
        Tools_DateTime::CDateTime date;
        // The two columns are joined with a blank so that one parse checks date and time together.
        return dateAdaptor.F_parse(columns[first] + " " + columns[first + 1], date) ? base + 2 : 0;
    }
    return 0;
}

bool F_columnTest(const CGenericTextDefinition& definition, Storage_GenericText::CGenericTextFile& file)
{
    const bool tagged = definition.F_areRecordsTagged();
    const CGenericTextRecordDefinition* untagged = nullptr;
    if (!tagged)
    {
        // Without tags nothing in a line tells its kind, so the test works only when a single
        // record is declared.
        if (definition.F_getRecords().size() != 1)
            return false;
        untagged = definition.F_getRecords().front().get();
    }

    // The first line of a kind that passes fixes the count for its later lines. A rejected first
    // line fixes nothing, so the next line of that kind gets its own try.
    std::map<std::string, std::size_t> expected; // by record kind
    std::size_t counted = 0;
    std::size_t bad = 0;
    std::string line;
    std::vector<std::string> columns;
    // The limit is tested before the read, so no line is taken from the file beyond the last
    // counted one.
    while (counted < CGenericTextFileDetector::MAX_COUNTED_LINES && file.F_readLine(line))
    {
        if (F_isSkipped(line))
            continue;
        ++counted;
        file.F_splitLine(line, columns);
        const std::string kind = tagged ? columns.front() : std::string("default");
        const CGenericTextRecordDefinition* record = tagged ? definition.F_findRecord(kind) : untagged;
        if (record == nullptr)
        {
            ++bad;
            continue;
        }
        auto known = expected.find(kind);
        if (known == expected.end())
        {
            const std::size_t count = F_expectedColumns(*record, tagged, columns);
            if (count == 0)
            {
                ++bad;
                continue;
            }
            known = expected.emplace(kind, count).first;
        }
        if (columns.size() != known->second)
            ++bad;
    }
    // A share of bad lines below 0.2.
    return counted > 0 && bad * 5 < counted;
}

} // namespace

CGenericTextFileDetector::CGenericTextFileDetector(T_definitionLoader loader) : m_loader(std::move(loader)) {}

bool CGenericTextFileDetector::F_matchesDefinition(const std::string& definitionPath,
                                                   const std::string& filePath) const
{
    if (!m_loader)
        return false;
    const std::unique_ptr<CGenericTextDefinition> definition = m_loader(definitionPath);
    return definition != nullptr && F_matchesDefinition(*definition, filePath);
}

bool CGenericTextFileDetector::F_matchesDefinition(const CGenericTextDefinition& definition,
                                                   const std::string& filePath)
{
    Storage_GenericText::CGenericTextFile file(definition.F_getColumnSeparator(),
                                               definition.F_getRecordSeparator());
    if (!file.Open(filePath, Platform::CFile::modeRead))
        return false;
    if (definition.F_hasTagLine())
    {
        std::string first;
        return file.F_readLine(first) && first == definition.F_getTagLine();
    }
    return F_columnTest(definition, file);
}

bool CGenericTextFileDetector::F_findDefinition(const std::string& filePath,
                                                std::string& definitionPath) const
{
    // The list order is the priority. The output path is written only on a match and otherwise
    // keeps the caller's value.
    for (const std::string& candidate : m_definitionFiles)
        if (F_matchesDefinition(candidate, filePath))
        {
            definitionPath = candidate;
            return true;
        }
    return false;
}

} // namespace Storage
