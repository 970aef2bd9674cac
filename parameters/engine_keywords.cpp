/*
 * Ties the engine's codes to the keywords used in files and messages. In a code space, each row
 * gives a keyword its GUI code and its engine code, with a use for each side, so the two
 * numberings may differ. The plain keyword tables have one numbering, and F_keywordOrUnknown turns
 * a code of such a table into text. The rows are local to this source; other code reaches them
 * through the constants defined after them.
 */
#include "parameters/engine_keywords.h"

#include <cstdio>

namespace PelkorIns
{

std::string F_keywordOrUnknown(Business::TCodeKeywords table, int32_t code)
{
    const Business::_S_codeKeyword* row = Business::F_findCode(table, code);
    // A row can exist without a keyword. Both cases fall through to the number, since a
    // std::string must not be built from a null pointer.
    if (row != nullptr && row->m_keyword != nullptr)
        return row->m_keyword;
    // The longest text is "unknown--2147483648": 8 characters, 11 for the number and the closing
    // zero make 20, which fits.
    char text[32];
    std::snprintf(text, sizeof text, "unknown-%d", static_cast<int>(code));
    return text;
}

namespace CodeSpaces
{
namespace
{

using Business::_S_codeSpaceRow;
using enum Business::E_keywordUse;
// Stands for the missing code on a side that does not know the keyword; the rows pair it with
// E_none.
constexpr int32_t c_no = Business::c_noCode;

// Both sides number the equipment types alike; the GUI names only the first 31 and writes the
// others as numbers.
constexpr _S_codeSpaceRow equipmentRows[] = {
    // keyword             GUI            engine
    {"fenwix-90", 1, E_name, 1, E_name},
    {"fenwix-120", 2, E_name, 2, E_name},
    {"ins-neris", 3, E_name, 3, E_name},
    {"quarn-90", 4, E_name, 4, E_name},
    {"quarn-120", 5, E_name, 5, E_name},
    {"durak-bka", 6, E_name, 6, E_name},
    {"selvin", 7, E_name, 7, E_name},
    {"orvik-3io", 8, E_name, 8, E_name},
    {"orvik-7io", 9, E_name, 9, E_name},
    {"ins-wyndals", 10, E_name, 10, E_name},
    {"orvik-subsea", 11, E_name, 11, E_name},
    {"selvin-subsea", 12, E_name, 12, E_name},
    {"vesker", 13, E_name, 13, E_name},
    {"skoval", 14, E_name, 14, E_name},
    {"vesker-ng", 15, E_name, 15, E_name},
    {"talmor", 16, E_name, 16, E_name},
    {"kaspo", 17, E_name, 17, E_name},
    {"brexa", 18, E_name, 18, E_name},
    {"gorlan", 19, E_name, 19, E_name},
    {"durak-export1", 20, E_name, 20, E_name},
    {"mirtel-denk", 21, E_name, 21, E_name},
    {"mirtel-prax", 22, E_name, 22, E_name},
    {"tessel-120-g3", 23, E_name, 23, E_name},
    {"durak-bkb", 24, E_name, 24, E_name},
    {"talmor-nano", 25, E_name, 25, E_name},
    {"selvin-nano", 26, E_name, 26, E_name},
    {"melak", 27, E_name, 27, E_name},
    {"orvik-compact-c3", 28, E_name, 28, E_name},
    {"orvik-compact-c7", 29, E_name, 29, E_name},
    {"mirtel-tolm", 30, E_name, 30, E_name},
    {"orvik-compact-c5", 31, E_name, 31, E_name},
    {"mirtel-tolm-mems", c_no, E_none, 32, E_name},
    {"strelmik-3A", c_no, E_none, 33, E_name},
    {"strelmik-3B", c_no, E_none, 34, E_name},
    {"strelmik-1X", c_no, E_none, 35, E_name},
    {"vaulk-ins", c_no, E_none, 36, E_name},
    {"imu-neris", 3, E_read, 3, E_read},
    {"imu-wyndals", 10, E_read, 10, E_read},
};

// The numberings part at the last row: the GUI's 10 is the engine's 12, and the engine's 10 has
// no GUI code.
constexpr _S_codeSpaceRow accelerometerRows[] = {
    // keyword         GUI            engine
    {"qa-750", 1, E_name, 1, E_name},         {"qa-2000", 2, E_name, 2, E_name},
    {"qa-3000", 3, E_name, 3, E_name},        {"felsa", 4, E_name, 4, E_name},
    {"ms-9002", 5, E_name, 5, E_name},        {"ms-9005", 6, E_name, 6, E_name},
    {"ms-9010", 7, E_name, 7, E_name},        {"rs-9010", 8, E_name, 8, E_name},
    {"vexo-750", 9, E_name, 9, E_name},       {"vexo-750-v2", c_no, E_none, 10, E_name},
    {"vexo-750-hp1", 10, E_name, 12, E_name}, {"qa-700", 1, E_read, 1, E_read},
    {"pavek-3000", 4, E_read, 4, E_read},
};

// Only the engine's files carry the vehicle type; 0 is "not given".
constexpr _S_codeSpaceRow vehicleTypeRows[] = {
    // keyword       GUI            engine
    {"Unknown", c_no, E_none, 0, E_read},
    {"Wheeled", c_no, E_none, 1, E_name},
    {"Tracked", c_no, E_none, 2, E_name},
    {"Amphibious", c_no, E_none, 3, E_name},
};

} // namespace

// Codes 3 and 10 have two rows each, but only one of the two is E_name. A new alias should keep to
// this, so that a code has one name.
constinit const Business::_S_codeSpace s_equipment = Business::CodeSpace::TViews<equipmentRows>::s_space;
// A code must not be passed from one side to the other as a number: 10 is "vexo-750-hp1" for the
// GUI but "vexo-750-v2" for the engine. The keyword is what both share.
constinit const Business::_S_codeSpace s_accelerometer =
    Business::CodeSpace::TViews<accelerometerRows>::s_space;
constinit const Business::_S_codeSpace s_vehicleType = Business::CodeSpace::TViews<vehicleTypeRows>::s_space;

} // namespace CodeSpaces

namespace EngineKeywords
{
namespace
{

// Codes start at 1, so a 0 comes out of F_keywordOrUnknown as "unknown-0".
const Business::_S_codeKeyword gyroType[] = {
    {1, "fog-90", nullptr}, {2, "fog-120", nullptr},    {3, "fog-200", nullptr},
    {4, "fog-50", nullptr}, {5, "fog-90-adp", nullptr}, {6, "fog-200-4800m", nullptr},
};
// Here 0 is a real code, so a value left at zero reads as "triad".
const Business::_S_codeKeyword frame[] = {
    {0, "triad", nullptr}, {1, "soleplate", nullptr}, {2, "body", nullptr}};

} // namespace

// The header's extern declaration gives these const objects external linkage. With constinit they
// are ready before any dynamic initialisation, so start-up order does not matter.
constinit const Business::TCodeKeywords s_gyroType(gyroType);
constinit const Business::TCodeKeywords s_frame(frame);

} // namespace EngineKeywords

} // namespace PelkorIns
