#pragma once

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

// The tables, rows in the order the processing view lists them.
namespace Keywords
{
extern const TCodeKeywords s_mountingLocation;
extern const TCodeKeywords s_depthSource;
extern const TCodeKeywords s_algorithm;
extern const TCodeKeywords s_initialDirection;
extern const TCodeKeywords s_system;
extern const TCodeKeywords s_application;
extern const TCodeKeywords s_saturation;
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
