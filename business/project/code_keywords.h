#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Business
{

// One code of an enumerated member: the keyword the project and engine parameter files use for it
// (none: the code is written as its decimal number) and the processing view's label.
struct _S_codeKeyword
{
    int32_t m_code;
    const char* m_keyword; // may be null
    const char* m_label;   // may be null
};

using TCodeKeywords = std::span<const _S_codeKeyword>;

// The keyword of a code, or its decimal number when it has none.
std::string F_codeToText(TCodeKeywords table, int32_t code);
// A keyword of the table (exact spelling) or a decimal number; false for any other text.
bool F_textToCode(TCodeKeywords table, const std::string& text, int32_t& code);
// The row of a code; none when the table does not list it.
const _S_codeKeyword* F_findCode(TCodeKeywords table, int32_t code);

// The code of a side that does not know a keyword (its use is E_keywordUse::E_none).
inline constexpr int32_t c_noCode = INT32_MIN;

// How one side of the suite uses a keyword of a code space.
enum class E_keywordUse : uint8_t
{
    E_none,  // the side does not know the keyword
    E_name,  // the keyword of the code: written and shown for it, and read
    E_read,  // read only: another spelling, or a code the side shows as unknown
    E_shown, // shown in messages only: a code that the files leave out
};

// One keyword of a code space with the code it stands for on each side: the GUI (its business
// objects, the project file and the engine parameters file it writes) and the engine (the
// readers of both files and its messages). Where the two numberings differ, the row is the
// translation: the GUI writes the keyword of its code and the engine reads its own code from it.
struct _S_codeSpaceRow
{
    const char* m_keyword;
    int32_t m_guiCode;
    E_keywordUse m_gui;
    int32_t m_engineCode;
    E_keywordUse m_engine;
};

// A code space and the plain keyword tables made from it, rows in the code space's order.
struct _S_codeSpace
{
    std::span<const _S_codeSpaceRow> m_rows;
    TCodeKeywords m_gui;         // what the GUI writes (first row of a code) and reads
    TCodeKeywords m_engineRead;  // what the engine's readers accept
    TCodeKeywords m_engineNames; // the engine's names of its codes in its messages
};

namespace CodeSpace
{

enum class E_view
{
    E_gui,
    E_engineRead,
    E_engineNames,
};

constexpr bool F_inView(const _S_codeSpaceRow& row, E_view view)
{
    switch (view)
    {
    case E_view::E_gui:
        return row.m_gui == E_keywordUse::E_name || row.m_gui == E_keywordUse::E_read;
    case E_view::E_engineRead:
        return row.m_engine == E_keywordUse::E_name || row.m_engine == E_keywordUse::E_read;
    case E_view::E_engineNames:
        return row.m_engine == E_keywordUse::E_name || row.m_engine == E_keywordUse::E_shown;
    }
    return false;
}

constexpr int32_t F_codeIn(const _S_codeSpaceRow& row, E_view view)
{
    return view == E_view::E_gui ? row.m_guiCode : row.m_engineCode;
}

constexpr bool F_sameText(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A keyword names one code in a view, and the first row of a code in a view is its name (the
// writers and messages take the first row).
template <const auto& rows> constexpr bool F_isConsistent()
{
    for (const E_view view : {E_view::E_gui, E_view::E_engineRead, E_view::E_engineNames})
    {
        for (std::size_t i = 0; i < std::size(rows); ++i)
        {
            const _S_codeSpaceRow& row = rows[i];
            if (!F_inView(row, view))
                continue;
            bool firstOfCode = true;
            for (std::size_t j = 0; j < i; ++j)
            {
                if (!F_inView(rows[j], view))
                    continue;
                if (F_sameText(rows[j].m_keyword, row.m_keyword))
                    return false;
                if (F_codeIn(rows[j], view) == F_codeIn(row, view))
                    firstOfCode = false;
            }
            const E_keywordUse use = view == E_view::E_gui ? row.m_gui : row.m_engine;
            if (firstOfCode && use == E_keywordUse::E_read && view != E_view::E_engineRead)
                return false;
            if (!firstOfCode && view == E_view::E_engineNames)
                return false;
        }
    }
    return true;
}

template <const auto& rows, E_view view> constexpr auto F_makeView()
{
    constexpr std::size_t count = []
    {
        std::size_t n = 0;
        for (const _S_codeSpaceRow& row : rows)
            n += F_inView(row, view) ? 1 : 0;
        return n;
    }();
    std::array<_S_codeKeyword, count> table{};
    std::size_t next = 0;
    for (const _S_codeSpaceRow& row : rows)
        if (F_inView(row, view))
            table[next++] = {F_codeIn(row, view), row.m_keyword, nullptr};
    return table;
}

// The views of a row table, made at compile time so that every table is set before any code runs.
template <const auto& rows> struct TViews
{
    static_assert(F_isConsistent<rows>(), "a keyword twice in a view, or a code not named by its first row");
    static constexpr auto s_gui = F_makeView<rows, E_view::E_gui>();
    static constexpr auto s_engineRead = F_makeView<rows, E_view::E_engineRead>();
    static constexpr auto s_engineNames = F_makeView<rows, E_view::E_engineNames>();
    static constexpr _S_codeSpace s_space{rows, s_gui, s_engineRead, s_engineNames};
};

} // namespace CodeSpace

// The code spaces of the filter run's settings.
namespace CodeSpaces
{
extern const _S_codeSpace s_system;
extern const _S_codeSpace s_application;
extern const _S_codeSpace s_saturation;
} // namespace CodeSpaces

// The tables, rows in the order the processing view lists them.
namespace Keywords
{
extern const TCodeKeywords s_mountingLocation;
extern const TCodeKeywords s_depthSource;
extern const TCodeKeywords s_algorithm;
extern const TCodeKeywords s_initialDirection;
extern const TCodeKeywords s_alignmentMode;
extern const TCodeKeywords s_positionMode;
extern const TCodeKeywords s_waterMethod;
extern const TCodeKeywords s_profileSelection;
extern const TCodeKeywords s_operatingMode;
extern const TCodeKeywords s_axis;
extern const TCodeKeywords s_userSdMode;
extern const TCodeKeywords s_zuptMode;
extern const TCodeKeywords s_altitudeMode;
extern const TCodeKeywords s_calibrationMode;
extern const TCodeKeywords s_outputRateSource;
extern const TCodeKeywords s_altitudeReference;
} // namespace Keywords

} // namespace Business
