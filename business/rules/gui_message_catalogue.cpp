/*
 * Turns the code of a broken rule into the message shown to the user, in two steps: code to string
 * id, then string id to text. Both steps search one constant table, so a code, its id and its text
 * are kept together in a single row. Codes above the last one with a text share a generic message
 * that carries the code number, and a code missing from the table gets the id of the first row.
 * Nothing is modified after start-up, so the lookups depend on their argument alone.
 */
#include "business/rules/gui_message_catalogue.h"

#include "platform/format_message.h"

namespace Business
{
namespace
{

// One row of the table. Both the code and the text id serve as search keys, so neither may appear
// in two rows: the searches stop at the first match.
struct _S_ruleText
{
    uint32_t m_code;
    uint32_t m_textId;
    // Points to a string literal, which lives as long as the program, so rows need no clean-up.
    const char* m_text;
};

// The placeholder %1!d! stands for the first argument, printed as a decimal number.
// F_getRuleMessage fills it in, while F_getText returns it as it is.
const char* const s_genericText = "The business rule %1!d! is not complied with.";

// Codes 0 to 62 in code order; code 13 has no text of its own.
const _S_ruleText s_ruleTexts[] = {
    {0, 9001, "The 'from' member of the period is invalid."},
    {1, 9002, "The 'to' member of the period is invalid."},
    {2, 9003, "The 'from' member of a period is greater than the 'to' member."},
    {3, 9010, "The smoothing time for INS processing is invalid."},
    {4, 9020, "The 'amplitude' parameter for current modeling is invalid."},
    {5, 9021, "The 'time' parameter for current modeling is invalid."},
    {6, 9022, "The 'distance' parameter for current modeling is invalid."},
    {7, 9023, "The 'default value' for the atmospheric pressure parameters is invalid."},
    {8, 9024, "The 'average density' for the definition of water is invalid."},
    {9, 9025, "One water profile must be defined at least."},
    {10, 9026, "The date time of the water profile definition is invalid."},
    {11, 9027, "The latitude of the water profile definition is invalid."},
    {12, 9028, "The longitude of the water profile definition is invalid."},
    {14, 9040, "The 'xv1' member of the lever arm is invalid."},
    {15, 9041, "The 'xv2' member of the lever arm is invalid."},
    {16, 9042, "The 'xv3' member of the lever arm is invalid."},
    {17, 9045, "The 'heading' member of the misalignment is invalid."},
    {18, 9046, "The 'roll' member of the misalignment is invalid."},
    {19, 9047, "The 'pitch' member of the misalignment is invalid."},
    {20, 9050, "The 'latitude' member of the initial position is invalid."},
    {21, 9051, "The 'longitude' member of the initial position is invalid."},
    {22, 9052, "The 'horizontal accuracy' member of the initial position is invalid."},
    {23, 9053, "The 'altitude' member of the initial position is invalid."},
    {24, 9054, "The 'vertical accuracy' member of the initial position is invalid."},
    {25, 9060, "The 'heading' member of the initial attitude is invalid."},
    {26, 9061, "The 'heading accuracy' member of the initial attitude is invalid."},
    {27, 9062, "The 'roll' member of the initial attitude is invalid."},
    {28, 9063, "The 'pitch' member of the initial attitude is invalid."},
    {29, 9064, "The 'roll/pitch accuracy' member of the initial attitude is invalid."},
    {30, 9070, "The 'north' member of the initial speed is invalid."},
    {31, 9071, "The 'north accuracy' member of the initial speed is invalid."},
    {32, 9072, "The 'east' member of the initial speed is invalid."},
    {33, 9073, "The 'east accuracy' member of the initial speed is invalid."},
    {34, 9074, "The 'up' member of the initial speed is invalid."},
    {35, 9075, "The 'up accuracy' member of the initial speed is invalid."},
    {36, 9080, "The 'value' member of the minimum sd is invalid."},
    {37, 9090, "The 'label' member of the output is invalid."},
    {38, 9091, "The label of the output is not unique."},
    {39, 9100, "The 'value' member of the output rate is invalid."},
    {40, 9110, "The 'data source' member of the synchronized output is invalid."},
    {41, 9111, "The 'label' member of the synchronized output is invalid."},
    {42, 9120, "The 'value' member of the user sd is invalid."},
    {43, 9130, "The data source is used more than on time."},
    {44, 9131, "The GNSS processing is disabled and cannot be used as a data source."},
    {45, 9132, "The 'channel label' member of the data source is invalid."},
    {46, 9140, "The 'scale factor' member of the aiding sensor is invalid."},
    {47, 9141, "The 'depth offset' member of the aiding sensor is invalid."},
    {48, 9142, "The 'bias' member of the aiding sensor is invalid."},
    {49, 9143, "The maximum number of active aiding sensor of this class is exceeded."},
    {50, 9144, "The 'label' member of the aiding sensor is mandatory."},
    {51, 9150, "The 'xs1' member of the speed bias is invalid."},
    {52, 9151, "The 'xs2' member of the speed bias is invalid."},
    {53, 9152, "The 'xs3' member of the speed bias is invalid."},
    {54, 9160, "The 'elevation mask' member of the GNSS processing parameters is invalid."},
    {55, 9161,
     "The 'elevation mask' member of the GNSS processing parameters should be in the range [-90°, +90°]."},
    {56, 9162, "The 'rover data file' member of the GNSS processing parameters is required."},
    {57, 9170, "The 'site ID' member of the GNSS base station is invalid."},
    {58, 9171, "The 'site ID' member of the GNSS base station is not unique."},
    {59, 9172, "The 'latitude' member of the GNSS base station is invalid."},
    {60, 9173, "The 'longitude' member of the GNSS base station is invalid."},
    {61, 9174, "The 'altitude' member of the GNSS base station is invalid."},
    {62, 9175, "The 'data file' member of the GNSS base station is required."},
};

// Finds the row by comparing codes and not by using the code as an index. Because 13 is absent,
// every later row sits one place earlier: code 14 is at index 13, and index 14 holds code 15.
const _S_ruleText* findByCode(uint32_t code)
{
    for (const _S_ruleText& row : s_ruleTexts)
        if (row.m_code == code)
            return &row;
    // Among the codes that F_getTextId lets through, 0 to 62, only 13 ends here.
    return nullptr;
}

} // namespace

std::string CGuiMessageCatalogue::F_getText(uint32_t textId)
{
    // The generic text has no row in the table, so its id must be handled before the search.
    if (textId == s_genericTextId)
        return s_genericText;
    for (const _S_ruleText& row : s_ruleTexts)
        if (row.m_textId == textId)
            return row.m_text;
    // Ids have gaps between groups of rules: 9003 has a text, but 9004 has none and gives an empty
    // string.
    return std::string();
}

// Always answers with an id that has a text, so F_getRuleMessage never gets an empty string from
// F_getText.
uint32_t CGuiMessageCatalogue::F_getTextId(uint32_t code)
{
    // A row added for code 63 stays out of reach until s_lastCodeWithText is raised as well,
    // because this test comes before the search.
    if (code > s_lastCodeWithText)
        return s_genericTextId;
    const _S_ruleText* row = findByCode(code);
    // The fallback depends on the order of the table: whichever row stands first supplies the id.
    // Code 13 therefore gives 9001, the text about the 'from' member of the period.
    return row != nullptr ? row->m_textId : s_ruleTexts[0].m_textId;
}

std::string CGuiMessageCatalogue::F_getRuleMessage(uint32_t code) const
{
    const uint32_t textId = F_getTextId(code);
    // Only the generic text needs the code inserted: code 70 gives "The business rule 70 is not
    // complied with." The other texts have no placeholder and are returned unchanged.
    if (textId == s_genericTextId)
        return Platform::F_formatMessage(s_genericText, {code});
    return F_getText(textId);
}

} // namespace Business
