/*
 * Opens an SQLite file read-only, counts the rows of WATER_PROFILE and copies the label, date and
 * position of one row into a summary. The date text goes through a small parser whose helpers
 * share one position, move it forward as characters match and stop at the first mismatch.
 * Connection and statements sit in wrappers that release them on whichever return is taken. After
 * a false result the summary may be partly filled, so it is to be used only after true.
 */
#include "gui/app/water_profile_summary_query.h"

#include <sqlite3.h>

#include <cctype>
#include <cstddef>

namespace Application_CormalIns
{
namespace
{
// A connection that another program may hold locked waits up to a minute.
constexpr int c_busyTimeoutMs = 60'000;

// SQLite can hand out a handle even when opening fails, so the destructor closes it in that case
// too; closing null does nothing. The connection must be declared before its statements: locals
// are destroyed in reverse order, and sqlite3_close refuses while a statement is still open.
struct _S_connection
{
    sqlite3* handle = nullptr;
    ~_S_connection() { sqlite3_close(handle); }
};
// A failed prepare leaves the handle null, and finalizing null does nothing.
struct _S_statement
{
    sqlite3_stmt* handle = nullptr;
    ~_S_statement() { sqlite3_finalize(handle); }
};

// Reads exactly count digits at the position.
bool F_readDigits(const std::string& text, std::size_t& position, std::size_t count, uint32_t& value)
{
    value = 0;
    for (std::size_t index = 0; index < count; ++index, ++position)
    {
        // The cast keeps bytes above 127 from reaching isdigit as negative values, which is
        // undefined. On failure the position stays at the offending character.
        if (position >= text.size() || std::isdigit(static_cast<unsigned char>(text[position])) == 0)
            return false;
        // For "07" the value goes 0, then 0 * 10 + 7 = 7.
        value = value * 10 + static_cast<uint32_t>(text[position] - '0');
    }
    return true;
}

// The position moves only on a match.
bool F_expect(const std::string& text, std::size_t& position, char wanted)
{
    if (position >= text.size() || text[position] != wanted)
        return false;
    ++position;
    return true;
}
} // namespace

// Each optional part is read only if text remains after the one before it, so a date alone, hours
// and minutes, seconds and a fraction are accepted in that nesting. The caller's dateTime is
// written only on success.
bool F_parseWaterProfileDateTime(const std::string& text, Tools_DateTime::CDateTime& dateTime)
{
    std::size_t position = 0;
    uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!F_readDigits(text, position, 4, year) || !F_expect(text, position, '-') ||
        !F_readDigits(text, position, 2, month) || !F_expect(text, position, '-') ||
        !F_readDigits(text, position, 2, day))
        return false;
    uint32_t subSecondTicks = 0;
    if (position < text.size())
    {
        if (text[position] != ' ' && text[position] != 'T')
            return false;
        ++position;
        if (!F_readDigits(text, position, 2, hour) || !F_expect(text, position, ':') ||
            !F_readDigits(text, position, 2, minute))
            return false;
        if (position < text.size())
        {
            if (!F_expect(text, position, ':') || !F_readDigits(text, position, 2, second))
                return false;
            if (position < text.size())
            {
                // A point with no digit after it is refused.
                if (!F_expect(text, position, '.') || position == text.size())
                    return false;
                // Up to seven decimals are kept (100 ns ticks); further ones are dropped.
                uint32_t scale = 1'000'000;
                for (; position < text.size(); ++position)
                {
                    const char digit = text[position];
                    if (std::isdigit(static_cast<unsigned char>(digit)) == 0)
                        return false;
                    // For ".25" this adds 2 * 1,000,000 and 5 * 100,000, giving 2,500,000 ticks or
                    // 0.25 s. The integer division brings the scale to 0 after the seventh digit,
                    // so later ones add nothing but must still be digits.
                    subSecondTicks += static_cast<uint32_t>(digit - '0') * scale;
                    scale /= 10;
                }
            }
        }
    }
    Tools_DateTime::CDateTime parsed;
    parsed.P_setDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                         static_cast<uint16_t>(day), static_cast<uint16_t>(hour),
                         static_cast<uint16_t>(minute), static_cast<uint16_t>(second),
                         static_cast<int32_t>(subSecondTicks));
    // Only the shape was checked above: a month of 13 gets this far, and the verdict on ranges is
    // left to CDateTime.
    if (!parsed.F_isValid())
        return false;
    dateTime = parsed;
    return true;
}

bool F_readWaterProfileSummary(const std::string& path, _S_waterProfileSummary& summary)
{
    // Clears what an earlier call may have left in a reused summary.
    summary = _S_waterProfileSummary();
    _S_connection connection;
    if (sqlite3_open_v2(path.c_str(), &connection.handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(connection.handle, c_busyTimeoutMs);

    // Every row counts: a second, unlabelled profile makes the database ambiguous as well.
    _S_statement count;
    if (sqlite3_prepare_v2(connection.handle, "SELECT COUNT(*) FROM WATER_PROFILE", -1, &count.handle,
                           nullptr) != SQLITE_OK ||
        sqlite3_step(count.handle) != SQLITE_ROW)
        return false;
    const sqlite3_int64 rows = sqlite3_column_int64(count.handle, 0);
    // Clamped, since the 64-bit count could otherwise wrap in the narrower field.
    summary.count = rows > INT32_MAX ? INT32_MAX : static_cast<int32_t>(rows);

    // The columns are named even with an empty table, so a missing one fails here too.
    _S_statement first;
    if (sqlite3_prepare_v2(connection.handle,
                           "SELECT LABEL, DATE_TIME, LATITUDE, LONGITUDE FROM WATER_PROFILE LIMIT 1", -1,
                           &first.handle, nullptr) != SQLITE_OK)
        return false;
    const int step = sqlite3_step(first.handle);
    // An empty table is a successful read: the count is 0 and the other fields keep their
    // defaults.
    if (step == SQLITE_DONE)
        return true;
    if (step != SQLITE_ROW)
        return false;
    // The type is asked before the text is fetched, because a conversion by SQLite would make it
    // unreliable. An empty text still counts as a label; only NULL does not.
    summary.labelled = sqlite3_column_type(first.handle, 0) != SQLITE_NULL;
    if (const unsigned char* label = sqlite3_column_text(first.handle, 0))
        summary.label = reinterpret_cast<const char*>(label);
    const unsigned char* date = sqlite3_column_text(first.handle, 1);
    if (date == nullptr ||
        !F_parseWaterProfileDateTime(reinterpret_cast<const char*>(date), summary.dateTime))
        return false;
    // SQLite reads a NULL as 0.0 here, so a missing coordinate does not make the call fail.
    summary.latitude = sqlite3_column_double(first.handle, 2);
    summary.longitude = sqlite3_column_double(first.handle, 3);
    return true;
}
} // namespace Application_CormalIns
