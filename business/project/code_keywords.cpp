/*
 * Translates between the numeric codes of enumerated settings and the keywords used in files and
 * messages, by way of constant row tables. The lookup functions scan a table from its first row,
 * so row order decides which keyword names a code that occurs twice. The system, application and
 * saturation spaces are written once, as rows with separate GUI and engine codes, from which
 * TViews builds their lookup tables at compile time; the other settings have one plain table each,
 * exposed as a span.
 */
#include "business/project/code_keywords.h"

#include "foundation/text_conversion.h"

namespace Business
{

// A row whose keyword is null is treated like a code without a row: both give the decimal number.
// With the ZUPT table, 7 gives position and 6 gives 6.
std::string F_codeToText(TCodeKeywords table, int32_t code)
{
    const _S_codeKeyword* row = F_findCode(table, code);
    if (row != nullptr && row->m_keyword != nullptr)
        return row->m_keyword;
    return std::to_string(code);
}

// Keywords are tried first, then a number. The number is not looked up in the table, so with the
// ZUPT table the text 6 succeeds and gives 6; a code that F_codeToText wrote as a number can thus
// be read back.
bool F_textToCode(TCodeKeywords table, const std::string& text, int32_t& code)
{
    for (const _S_codeKeyword& row : table)
    {
        if (row.m_keyword != nullptr && text == row.m_keyword)
        {
            code = row.m_code;
            return true;
        }
    }
    // Parsed into a local, so code keeps its old value when the text is neither a keyword nor a
    // number.
    int32_t number = 0;
    if (!Tools::F_textToInt(text, number))
        return false;
    code = number;
    return true;
}

// The result points into the table's own array and is null for an unlisted code, so callers have
// to test it.
const _S_codeKeyword* F_findCode(TCodeKeywords table, int32_t code)
{
    for (const _S_codeKeyword& row : table)
        if (row.m_code == code)
            return &row;
    return nullptr;
}

namespace CodeSpaces
{
namespace
{

using enum E_keywordUse;
constexpr int32_t c_no = c_noCode;

// Both sides number the systems alike; the GUI does not offer the last two.
constexpr _S_codeSpaceRow systemRows[] = {
    // keyword       GUI            engine
    {"default", 0, E_name, 0, E_name},      {"maritime", 1, E_name, 1, E_name},
    {"hydrographic", 2, E_name, 2, E_name}, {"land", 3, E_name, 3, E_name},
    {"airborne", 4, E_name, 4, E_name},     {"rail", c_no, E_none, 5, E_name},
    {"spatial", c_no, E_none, 6, E_name},
};

// -1: not given, so the INS's own default applies; the files leave it out.
constexpr _S_codeSpaceRow applicationRows[] = {
    // keyword  GUI            engine
    {"default", c_no, E_none, -1, E_shown},
    {"civil", 0, E_name, 0, E_name},
    {"militar", 1, E_name, 1, E_name},
};

// -1: not given, as for the application. The engine's messages name only the three classic
// modes; the others (0 "none" included) are read, and shown as unknown codes.
constexpr _S_codeSpaceRow saturationRows[] = {
    // keyword         GUI            engine
    {"default", c_no, E_none, -1, E_shown},
    {"none", 0, E_name, 0, E_read},
    {"land", 1, E_name, 1, E_name},
    {"sea", 2, E_name, 2, E_name},
    {"air", 3, E_name, 3, E_name},
    {"mil-land", 4, E_name, 4, E_read},
    {"mil-sea", 5, E_name, 5, E_read},
    {"mil-air", 6, E_name, 6, E_read},
    {"land-shock", 7, E_name, 7, E_read},
    {"sea-shock", 8, E_name, 8, E_read},
    {"air-shock", 9, E_name, 9, E_read},
    {"mil-land-shock", 10, E_name, 10, E_read},
    {"mil-sea-shock", 11, E_name, 11, E_read},
    {"mil-air-shock", 12, E_name, 12, E_read},
    {"max", 13, E_name, 13, E_read},
    {"mil-max", 14, E_name, 14, E_read},
    {"max-shock", 15, E_name, 15, E_read},
    {"mil-max-shock", 16, E_name, 16, E_read},
};

} // namespace

// The views of a space can differ in length: s_saturation has 17 rows for the GUI and for the
// engine's readers but 4 names for messages, so the engine reads none as 0 and shows that code as
// a number.
constinit const _S_codeSpace s_system = CodeSpace::TViews<systemRows>::s_space;
constinit const _S_codeSpace s_application = CodeSpace::TViews<applicationRows>::s_space;
constinit const _S_codeSpace s_saturation = CodeSpace::TViews<saturationRows>::s_space;

} // namespace CodeSpaces

namespace Keywords
{
namespace
{

// Keywords are compared letter for letter, so respelling one stops existing files from being read;
// the label is display text and may be null.
const _S_codeKeyword mountingLocation[] = {
    {0, "vehicle", "Vehicle"},
    {1, "gyro-stabilized-platform", "Gyro-stabilized platform"},
};
const _S_codeKeyword depthSource[] = {
    {0, "auto", "Automatic"},
    {1, "pressure", "Pressure"},
    {2, "depth", "Depth"},
};
const _S_codeKeyword algorithm[] = {
    {0, "basic", nullptr}, {1, "optimized", nullptr}, {2, "gyrocompass", nullptr}};
const _S_codeKeyword initialDirection[] = {{0, "forward", nullptr}, {1, "backward", nullptr}};
const _S_codeKeyword alignmentMode[] = {
    {0, "coarse", nullptr},     {1, "gyrocompas", nullptr},
    {2, "prepare-ip", nullptr}, {3, "prepare-full-perf", nullptr},
    {4, "none", nullptr},
};
const _S_codeKeyword positionMode[] = {{0, "automatic", nullptr}, {1, "user-defined", nullptr}};
const _S_codeKeyword waterMethod[] = {
    {0, "standard-ocean", nullptr}, {1, "average-density", nullptr}, {2, "density-profile", nullptr}};
const _S_codeKeyword profileSelection[] = {{0, "time", nullptr}, {1, "location", nullptr}};
const _S_codeKeyword operatingMode[] = {
    {-1, "live", "Live"}, {0, "on", "On"}, {1, "forced", "Forced"}, {2, "off", "Off"}};
const _S_codeKeyword axis[] = {
    {0, "all", "All"},           {1, "horizontal", "Horizontal"},
    {2, "vertical", "Vertical"}, {3, "xs1", "XS1"},
    {4, "xs2", "XS2"},           {5, "xs3", "XS3"},
};
const _S_codeKeyword userSdMode[] = {
    {0, "raw-data", "Raw data"}, {1, "fixed", "Fixed"}, {2, "scaled", "Scaled"}};
// The codes are the mode constants of CZupt. They have gaps, so a row is found by its code and not
// by its position.
const _S_codeKeyword zuptMode[] = {
    {-1, "live", "Live"},
    {0, "none", "None"},
    {1, "10-m/s", "10 m/s"},
    {2, "0.1-m/s", "0.1 m/s"},
    {3, "0.01-m/s-auto", "0.01 m/s auto"},
    {4, "no-rotation", "No rotation"},
    {5, "car-model", "Car model"},
    {7, "position", "Position"},
    {100, "tr-zupt", "Tr ZUPT"},
};
// The keyword none is 5 here but 0 in the ZUPT and calibration tables, so codes cannot be carried
// from one mode table to another.
const _S_codeKeyword altitudeMode[] = {
    {-1, "live", "Live"},  {0, "stabilized", "Stabilized"}, {1, "gps", "GPS"},
    {2, "depth", "Depth"}, {3, "hydro", "Hydro"},           {4, "usbl", "USBL"},
    {5, "none", "None"},
};
const _S_codeKeyword calibrationMode[] = {
    {0, "none", "None"}, {1, "auto", "Auto"},   {2, "coarse", "Coarse"},
    {3, "fine", "Fine"}, {4, "check", "Check"},
};
const _S_codeKeyword outputRateSource[] = {{0, "utc", "UTC"}, {1, "imu", "IMU"}};
const _S_codeKeyword altitudeReference[] = {{0, "geoid", nullptr}, {1, "ellipsoid", nullptr}};

} // namespace

// The spans copy nothing and take their length from the arrays, so a row added above is found
// without an edit here.
const TCodeKeywords s_mountingLocation(mountingLocation);
const TCodeKeywords s_depthSource(depthSource);
const TCodeKeywords s_algorithm(algorithm);
const TCodeKeywords s_initialDirection(initialDirection);
const TCodeKeywords s_alignmentMode(alignmentMode);
const TCodeKeywords s_positionMode(positionMode);
const TCodeKeywords s_waterMethod(waterMethod);
const TCodeKeywords s_profileSelection(profileSelection);
const TCodeKeywords s_operatingMode(operatingMode);
const TCodeKeywords s_axis(axis);
const TCodeKeywords s_userSdMode(userSdMode);
const TCodeKeywords s_zuptMode(zuptMode);
const TCodeKeywords s_altitudeMode(altitudeMode);
const TCodeKeywords s_calibrationMode(calibrationMode);
const TCodeKeywords s_outputRateSource(outputRateSource);
const TCodeKeywords s_altitudeReference(altitudeReference);

} // namespace Keywords

} // namespace Business
