/*
 * Turns settings stored as keyword text into positions in a fixed table and back. The base class
 * does the work: a read looks up the stored text, then the default text, while a write turns a
 * number into its keyword and stores that. The derived classes bind an element name, a default
 * keyword and one of the tables below, and some also expose the write as F_setValue. The order of
 * a table is therefore what gives callers' numbers their meaning, whereas the setting itself holds
 * the word.
 */
#include "gui/framework/config_value_keywords.h"

#include <strings.h>
#include <utility>

namespace Application_Base_Configuration
{
// The span refers to the caller's table without copying it, so the table must outlive this object;
// the tables below have static storage and do. The default text is not checked against the table
// here.
CXmlConfigKeywordValue::CXmlConfigKeywordValue(Application::CXmlConfigSection& section, std::string name,
                                               std::string defaultText, std::span<const char* const> keywords)
    : CXmlConfigValue(section, std::move(name), std::move(defaultText)), m_keywords(keywords)
{
}

// The first match wins, so of two keywords that differ only in case the second could never be
// found. The -1 for no match stays inside the class, because F_getValue replaces it before
// returning.
int CXmlConfigKeywordValue::F_find(const std::string& text) const
{
    for (std::size_t index = 0; index < m_keywords.size(); ++index)
    {
        // Keywords are ASCII; the comparison ignores the locale.
        if (::strcasecmp(text.c_str(), m_keywords[index]) == 0)
            return static_cast<int>(index);
    }
    return -1;
}

int CXmlConfigKeywordValue::F_getValue() const
{
    // With the appearance table, "Silver" gives 3, while "green" is not found and the default
    // "aqua" gives 4.
    int number = F_find(F_getText());
    if (number < 0)
        number = F_find(F_getDefaultText());
    return number < 0 ? 0 : number;
}

const char* CXmlConfigKeywordValue::F_getKeyword(int number) const
{
    if (number < 0 || static_cast<std::size_t>(number) >= m_keywords.size())
        number = 0;
    // With an empty table even the corrected number 0 is no valid index, hence the separate check
    // before the access.
    return m_keywords.empty() ? "" : m_keywords[static_cast<std::size_t>(number)];
}

void CXmlConfigKeywordValue::P_storeValue(int number)
{
    // A number outside the table stores the first keyword, not the default: 9 on the appearance
    // setting writes "standard", although an unknown text there reads as "aqua".
    F_setText(F_getKeyword(number));
}

namespace
{
// Append new keywords at the end of a table: inserting or reordering shifts the numbers callers
// work with, while stored words stay as they are. Renaming a keyword makes a stored old word read
// as the default.
constexpr const char* c_appearanceKeywords[] = {"standard", "blue", "black", "silver", "aqua"};
constexpr const char* c_timestampingReferenceKeywords[] = {"weekSeconds", "daySeconds"};
constexpr const char* c_colorModeKeywords[] = {"default", "userDefined", "standardDeviation"};
constexpr const char* c_altitudeModeKeywords[] = {"clampToGround", "absolute", "clampToSeaFloor",
                                                  "relativeToGround", "relativeToSeaFloor"};
constexpr const char* c_sortMethodKeywords[] = {"none", "alphabetic", "smart"};
constexpr const char* c_clockDriftCompensationMethodKeywords[] = {"auto", "disabled", "enabled"};
constexpr const char* c_qualityFactorKeywords[] = {"grafnav", "nmea"};
constexpr const char* c_diffJointureKeywords[] = {"any", "left", "right", "both"};
constexpr const char* c_syntaxKeywords[] = {"epsg", "wkt", "proj4", "esri"};
constexpr const char* c_modeKeywords[] = {"elapsedTime", "absolute"};
constexpr const char* c_notationElapsedTimeKeywords[] = {"dayHourMinuteSecond", "elapsedTime"};
// One word can have different numbers in different tables: "weekSeconds" is 6 here but 0 among the
// timestamping references, so a number must not be carried from one setting to another.
constexpr const char* c_notationAbsoluteKeywords[] = {"dayMonthYear", "monthDayYear", "yearMonthDay",
                                                      "unixTime",     "PD6Rdi",       "daySeconds",
                                                      "weekSeconds",  "nmeaTime"};
constexpr const char* c_notationKeywords[] = {"degrees", "degreesMinutes", "degreesMinutesSeconds", "nmea"};
} // namespace

CXmlConfigValueAppearance::CXmlConfigValueAppearance(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "appearance", "aqua", c_appearanceKeywords)
{
}

CXmlConfigValueAppearance& CXmlConfigValueAppearance::F_setValue(int number)
{
    P_storeValue(number);
    return *this;
}

CXmlConfigValueTimestampingReference::CXmlConfigValueTimestampingReference(
    Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "timestampingReference", "weekSeconds", c_timestampingReferenceKeywords)
{
}

// The element is called "userPointsColor", unlike the class. An unknown text reads as 1, the
// position of "userDefined", and not as the keyword "default" at 0.
CXmlConfigValueColorMode::CXmlConfigValueColorMode(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "userPointsColor", "userDefined", c_colorModeKeywords)
{
}

CXmlConfigValueAltitudeMode::CXmlConfigValueAltitudeMode(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "altitudeMode", "clampToGround", c_altitudeModeKeywords)
{
}

CXmlConfigValueAltitudeMode& CXmlConfigValueAltitudeMode::F_setValue(int number)
{
    P_storeValue(number);
    return *this;
}

CXmlConfigValueSortMethod::CXmlConfigValueSortMethod(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "sortMethod", "smart", c_sortMethodKeywords)
{
}

CXmlConfigValueSortMethod& CXmlConfigValueSortMethod::F_setValue(int number)
{
    P_storeValue(number);
    return *this;
}

CXmlConfigValueClockDriftCompensationMethod::CXmlConfigValueClockDriftCompensationMethod(
    Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "clockDriftCompensation", "auto",
                             c_clockDriftCompensationMethodKeywords)
{
}

CXmlConfigValueClockDriftCompensationMethod&
CXmlConfigValueClockDriftCompensationMethod::F_setValue(int number)
{
    P_storeValue(number);
    return *this;
}

CXmlConfigValueQualityFactor::CXmlConfigValueQualityFactor(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "qualityFactor", "grafnav", c_qualityFactorKeywords)
{
}

CXmlConfigValueDiffJointure::CXmlConfigValueDiffJointure(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "join", "left", c_diffJointureKeywords)
{
}

CXmlConfigValueSyntax::CXmlConfigValueSyntax(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "syntax", "wkt", c_syntaxKeywords)
{
}

CXmlConfigValueMode::CXmlConfigValueMode(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "mode", "elapsedTime", c_modeKeywords)
{
}

// Three classes use the element name "notation", each with its own table and default, so the class
// chosen for a section decides which words are recognised there.
CXmlConfigValueNotationElapsedTime::CXmlConfigValueNotationElapsedTime(
    Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "notation", "dayHourMinuteSecond", c_notationElapsedTimeKeywords)
{
}

CXmlConfigValueNotationAbsolute::CXmlConfigValueNotationAbsolute(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "notation", "dayMonthYear", c_notationAbsoluteKeywords)
{
}

CXmlConfigValueNotationAbsolute& CXmlConfigValueNotationAbsolute::F_setValue(int number)
{
    P_storeValue(number);
    return *this;
}

CXmlConfigValueNotation::CXmlConfigValueNotation(Application::CXmlConfigSection& section)
    : CXmlConfigKeywordValue(section, "notation", "degreesMinutes", c_notationKeywords)
{
}
} // namespace Application_Base_Configuration
