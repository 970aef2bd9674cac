/*
 * Converts between one formatter element's attributes and the adaptor object that holds the same
 * settings. Loading picks a loader by "type", and by "mode" for timestamps; the loader starts from
 * default values, lets CAttributeReader overwrite them with the attributes present, and builds an
 * adaptor only once the reader is still valid at the end. Saving runs the other way, finding the
 * adaptor's class by dynamic_cast. Both directions share the keyword tables and the unit list, so
 * a change to one of these changes what can be read as well as what is written.
 */
#include "storage_xml/files/export_template_formatters.h"

#include "business/project/code_keywords.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "foundation/latitude_longitude_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "foundation/physical_value_adaptor.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Storage_Xml
{
namespace
{

using Business::_S_codeKeyword;
using Business_UserInterface_Text::CDateTimeAdaptor;
using Business_UserInterface_Text::CDateTimeSpanAdaptor;
using Business_UserInterface_Text::CLatitudeLongitudeAdaptor;
using Business_UserInterface_Text::CNumericValueAdaptor;
using Business_UserInterface_Text::CPhysicalValueAdaptor;

// The number of each entry goes unchanged to the adaptor's P_setNotation and comes back from
// F_getNotation, so it must match the adaptor's own numbering. The word is what stands in the
// file: "nmea" is read as 3, and 3 is written as "nmea". Renaming a word makes files that use it
// unreadable.
constexpr _S_codeKeyword c_angleNotations[] = {{0, "degrees", nullptr},
                                               {1, "degreesMinutes", nullptr},
                                               {2, "degreesMinutesSeconds", nullptr},
                                               {3, "nmea", nullptr}};
// Paired with the modes of CDateTimeAdaptor in the same way: "yearMonthDay" becomes P_setMode(2),
// and a mode of 2 is saved as "yearMonthDay".
constexpr _S_codeKeyword c_dateNotations[] = {
    {0, "dayMonthYear", nullptr}, {1, "monthDayYear", nullptr}, {2, "yearMonthDay", nullptr},
    {3, "unixTime", nullptr},     {4, "pd6Rdi", nullptr},       {5, "daySeconds", nullptr},
    {6, "weekSeconds", nullptr},  {7, "nmeaTime", nullptr},     {8, "noDate", nullptr}};
constexpr _S_codeKeyword c_spanNotations[] = {{0, "dayHourMinuteSecond", nullptr},
                                              {1, "elapsedTime", nullptr}};
// These are the unit symbols accepted for elapsed times. Loading and saving both test against this
// list, and loading also needs the seconds adaptor to know the symbol, since it calls F_selectUnit
// with it.
constexpr const char* c_spanUnits[] = {"ms", "s", "min", "h"};
// Upper limit for the decimals handed to the two time adaptors; a larger precision in the file is
// lowered to it rather than refused.
constexpr int32_t c_maxDateDecimals = 7;
// Name under which a loaded physical formatter registers its single conversion. It is not written
// to the file, and the symbol is switched off for output, so the text serves only to add and then
// select the unit.
constexpr const char* c_unitSymbol = "unit";

// The number of characters of a UTF-8 text (continuation bytes not counted).
std::size_t F_characterCount(const std::string& text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them
    // alone. The degree sign is stored as C2 B0: C2 masks to C0 and counts, B0 masks to 80 and
    // does not, which makes one character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The attributes of one formatter, read in table order: each one that is present must be valid.
class CAttributeReader
{
  public:
    // Keeps a reference to the element, not a copy, so the element has to outlive the reader.
    explicit CAttributeReader(const Platform::CXmlElement& element) : m_element(element) {}

    // Once false it stays false: every read method starts by testing the flag and does nothing
    // after a failure. A loader can therefore make all its reads in a row and ask once at the end,
    // before it uses any of the values.
    bool F_isValid() const { return m_valid; }
    bool F_has(const char* name) const { return F_hasAttribute(m_element, name); }

    // One character; with unescape the escape sequences are replaced first.
    void P_character(const char* name, std::string& value, bool unescape = false)
    {
        std::string text;
        // An absent attribute is no error here; the caller's value, set to the default beforehand,
        // stays as it is.
        if (!m_valid || !F_getAttribute(m_element, name, text))
            return;
        // Must come before the count. A tab written as backslash and "t" is two characters in the
        // file and would be refused, but is one after the replacement.
        if (unescape)
            text = F_unescapeText(text);
        // An empty attribute counts 0 and is refused just like one with two characters; the
        // caller's value is changed only when the count is exactly 1.
        if (F_characterCount(text) != 1)
            m_valid = false;
        else
            value = text;
    }
    void P_unsigned(const char* name, uint32_t& value)
    {
        // Presence is tested separately so that a missing attribute keeps the default while one
        // that is there but does not parse makes the whole formatter invalid. P_signed and P_bool
        // follow the same rule.
        if (m_valid && F_has(name) && !F_getUnsignedAttribute(m_element, name, value))
            m_valid = false;
    }
    void P_signed(const char* name, int32_t& value)
    {
        if (m_valid && F_has(name) && !F_getIntAttribute(m_element, name, value))
            m_valid = false;
    }
    void P_bool(const char* name, bool& value)
    {
        if (m_valid && F_has(name) && !F_getBoolAttribute(m_element, name, value))
            m_valid = false;
    }
    // A real number that must be finite.
    void P_real(const char* name, double& value, bool required)
    {
        if (!m_valid)
            return;
        if (!F_has(name))
        {
            // A missing optional attribute leaves the reader valid and the default in place; a
            // missing required one ends the reading.
            m_valid = !required;
            return;
        }
        // Infinity and NaN are refused even where the text parses as a number, since they would
        // spoil each value converted with them.
        if (!F_getDoubleAttribute(m_element, name, value) || !std::isfinite(value))
            m_valid = false;
    }
    void P_keyword(const char* name, int32_t& value, Business::TCodeKeywords table, bool required)
    {
        if (!m_valid)
            return;
        if (!F_has(name))
        {
            m_valid = !required;
            return;
        }
        if (!F_getEnumAttribute(m_element, name, value, table, false))
            m_valid = false;
    }

  private:
    const Platform::CXmlElement& m_element;
    bool m_valid = true;
};

// The settings shared by the numeric kinds.
struct _S_numberSettings
{
    std::string m_decimalSeparator = ".";
    uint32_t m_precision = 3;
    bool m_forceSign = false;
    // Signed, unlike the precision, because the value used when the file gives no width is -1.
    int32_t m_width = -1;
};

// Reads the four attributes that numeric and physical formatters have in common.
// P_saveNumberSettings writes the same names, so the two have to be changed together.
void P_readNumberSettings(CAttributeReader& reader, _S_numberSettings& settings)
{
    reader.P_character("decimalSeparator", settings.m_decimalSeparator);
    reader.P_unsigned("precision", settings.m_precision);
    reader.P_bool("forceSign", settings.m_forceSign);
    reader.P_signed("width", settings.m_width);
}

// Precision is an unsigned attribute; the adaptors keep a signed count.
int32_t F_decimals(uint32_t precision)
{
    // The limit is applied while the value is still unsigned. Cast directly, 4294967295 would turn
    // into -1; here it becomes 1000, and 3 stays 3.
    return static_cast<int32_t>(std::min<uint32_t>(precision, 1000u));
}

// Takes the base class CNumericValueAdaptor, from which CPhysicalValueAdaptor derives, so that
// both loaders can pass their adaptor.
void P_applyNumberSettings(CNumericValueAdaptor& adaptor, const _S_numberSettings& settings)
{
    adaptor.P_setDecimalSeparator(settings.m_decimalSeparator);
    adaptor.P_setDecimals(F_decimals(settings.m_precision));
    adaptor.P_setPlusSign(settings.m_forceSign);
    adaptor.P_setWidth(settings.m_width);
}

// All attributes are optional: an element with nothing but its type gives an adaptor with a point,
// 3 decimals, no forced sign and width -1.
std::unique_ptr<Business::CBusinessObject> F_loadNumeric(const Platform::CXmlElement& element)
{
    CAttributeReader reader(element);
    _S_numberSettings settings;
    P_readNumberSettings(reader, settings);
    if (!reader.F_isValid())
        return nullptr;
    auto adaptor = std::make_unique<CNumericValueAdaptor>();
    P_applyNumberSettings(*adaptor, settings);
    return adaptor;
}

std::unique_ptr<Business::CBusinessObject> F_loadPhysical(const Platform::CXmlElement& element,
                                                          std::unique_ptr<CStorageXmlException>& exception)
{
    // Multiplier and divisor are always required: a conversion that did not read must not fall back
    // to writing the unconverted value.
    CAttributeReader reader(element);
    double multiplier = 1.0;
    double divisor = 1.0;
    double offset = 0.0;
    reader.P_real("multiplier", multiplier, true);
    reader.P_real("divisor", divisor, true);
    reader.P_real("offset", offset, false);
    _S_numberSettings settings;
    P_readNumberSettings(reader, settings);
    if (!reader.F_isValid())
        return nullptr;
    // Reached only when every attribute was valid, so a zero divisor next to, say, a malformed
    // precision returns none without an exception. The comparison also holds for -0.0.
    if (divisor == 0.0)
    {
        // The exception quotes this fixed text rather than the one in the file, so a divisor
        // written as "0" is reported as "0.0" too.
        const std::string zero = "0.0";
        exception = F_createBadAttributeValueException(element, &zero, "divisor");
        return nullptr;
    }
    auto adaptor = std::make_unique<CPhysicalValueAdaptor>();
    // The factors belong to a unit, so one has to be added and then selected before the adaptor
    // uses them. If either call fails the formatter is dropped, in keeping with the rule that an
    // unconverted value must not be written.
    if (!adaptor->F_addUnit(c_unitSymbol, multiplier, divisor, offset, std::string()) ||
        !adaptor->F_selectUnit(c_unitSymbol))
        return nullptr;
    adaptor->P_setShowSymbol(false);
    P_applyNumberSettings(*adaptor, settings);
    return adaptor;
}

// Serves latitude and longitude, which differ only in the flag given to the adaptor's constructor.
// Every attribute is optional, and a missing notation means 0, "degrees". Separators are taken
// literally, without escape sequences, as the saving branch writes them.
std::unique_ptr<Business::CBusinessObject> F_loadAngle(const Platform::CXmlElement& element, bool latitude)
{
    CAttributeReader reader(element);
    int32_t notation = 0;
    std::string decimalSeparator = ".";
    std::string degreeSeparator = "\u00B0";
    std::string minuteSeparator = "'";
    std::string secondSeparator = "\"";
    uint32_t precision = 3;
    bool mathematicalSign = false;
    bool omitLastSeparator = true;
    reader.P_keyword("notation", notation, c_angleNotations, false);
    reader.P_character("decimalSeparator", decimalSeparator);
    reader.P_character("degreeSeparator", degreeSeparator);
    reader.P_character("minuteSeparator", minuteSeparator);
    reader.P_character("secondSeparator", secondSeparator);
    reader.P_unsigned("precision", precision);
    reader.P_bool("useMathematicalSign", mathematicalSign);
    reader.P_bool("omitLastSeparator", omitLastSeparator);
    if (!reader.F_isValid())
        return nullptr;
    auto adaptor = std::make_unique<CLatitudeLongitudeAdaptor>(latitude);
    adaptor->P_setNotation(notation);
    adaptor->P_setDecimalSeparator(decimalSeparator);
    adaptor->P_setDegreeSign(degreeSeparator);
    adaptor->P_setMinuteSign(minuteSeparator);
    adaptor->P_setSecondSign(secondSeparator);
    adaptor->P_setDecimals(F_decimals(precision));
    adaptor->P_setSigned(mathematicalSign);
    adaptor->P_setSpacedLetter(omitLastSeparator);
    return adaptor;
}

// In contrast to angles, the notation is required, and the four separators may be escape
// sequences, so a tab can stand between date and time.
std::unique_ptr<Business::CBusinessObject> F_loadAbsoluteTime(const Platform::CXmlElement& element)
{
    CAttributeReader reader(element);
    int32_t notation = 0;
    std::string decimalSeparator = ".";
    std::string dateSeparator = "/";
    std::string hourSeparator = ":";
    std::string dateTimeSeparator = " ";
    uint32_t precision = 3;
    bool omitCentury = false;
    bool dateOnly = false;
    reader.P_keyword("notation", notation, c_dateNotations, true);
    reader.P_character("decimalSeparator", decimalSeparator, true);
    reader.P_character("dateSeparator", dateSeparator, true);
    reader.P_character("hourSeparator", hourSeparator, true);
    reader.P_character("dateTimeSeparator", dateTimeSeparator, true);
    reader.P_unsigned("precision", precision);
    reader.P_bool("omitCentury", omitCentury);
    reader.P_bool("dateOnly", dateOnly);
    if (!reader.F_isValid())
        return nullptr;
    auto adaptor = std::make_unique<CDateTimeAdaptor>();
    adaptor->P_setMode(notation);
    adaptor->P_setDecimalSeparator(decimalSeparator);
    adaptor->P_setDateSeparator(dateSeparator);
    adaptor->P_setTimeSeparator(hourSeparator);
    adaptor->P_setDateTimeSeparator(dateTimeSeparator);
    // A precision of 9 gives 7 decimals here, and 7 is then what a later save writes.
    adaptor->P_setDecimals(static_cast<int32_t>(std::min<uint32_t>(precision, c_maxDateDecimals)));
    adaptor->P_setTwoDigitYear(omitCentury);
    // The file states the opposite of the adaptor's setting: dateOnly="true" turns the time off.
    // Saving negates it again.
    adaptor->P_setTimeShown(!dateOnly);
    return adaptor;
}

// The precision ends up in two places, the span adaptor itself and the adaptor for seconds inside
// it, and the unit goes only to the latter. Both are filled whatever the notation is.
std::unique_ptr<Business::CBusinessObject> F_loadElapsedTime(const Platform::CXmlElement& element)
{
    CAttributeReader reader(element);
    int32_t notation = 0;
    std::string decimalSeparator = ".";
    std::string hourSeparator = ":";
    uint32_t precision = 3;
    std::string unit = "s";
    reader.P_keyword("notation", notation, c_spanNotations, true);
    reader.P_character("decimalSeparator", decimalSeparator);
    reader.P_character("hourSeparator", hourSeparator);
    reader.P_unsigned("precision", precision);
    if (!reader.F_isValid())
        return nullptr;
    // The unit is checked here because the reader has no call for a list of plain words. When it
    // is absent "s" is used, and that still has to pass F_selectUnit below.
    if (reader.F_has("unit"))
    {
        F_getAttribute(element, "unit", unit);
        if (std::none_of(std::begin(c_spanUnits), std::end(c_spanUnits),
                         [&](const char* u) { return unit == u; }))
            return nullptr;
    }
    auto adaptor = std::make_unique<CDateTimeSpanAdaptor>();
    adaptor->P_setMode(notation);
    adaptor->P_setDecimalSeparator(decimalSeparator);
    adaptor->P_setTimeSeparator(hourSeparator);
    adaptor->P_setDecimals(static_cast<int32_t>(std::min<uint32_t>(precision, c_maxDateDecimals)));
    CPhysicalValueAdaptor& seconds = adaptor->F_getSecondsAdaptor();
    // Uses the wide limit of 1000, not the 7 applied to the span adaptor. With a precision of 9
    // the span adaptor gets 7 and this one 9; saving reads the count from here, so the 9 returns
    // to the file.
    seconds.P_setDecimals(F_decimals(precision));
    if (!seconds.F_selectUnit(unit))
        return nullptr;
    seconds.P_setShowSymbol(false);
    return adaptor;
}

// The shortest "C" text that reads back as the same double.
std::string F_realText(double value)
{
    // The shortest round-trip form of a double needs at most 24 characters, so the buffer cannot
    // run out and the error code needs no test. std::to_chars ignores the locale and adds no
    // terminating zero, which is why the string is built from the end pointer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string F_unsignedText(int32_t value)
{
    // The attribute is read back as an unsigned number, so a negative count is written as 0
    // instead of as text that would make the formatter invalid.
    return std::to_string(std::max(value, 0));
}

void P_saveNumberSettings(const Platform::CXmlElement& element, const CNumericValueAdaptor& adaptor)
{
    F_setAttribute(element, "decimalSeparator", adaptor.F_getDecimalSeparator());
    F_setAttribute(element, "precision", F_unsignedText(adaptor.F_getDecimals()));
    F_setBoolAttribute(element, "forceSign", adaptor.F_getPlusSign());
    F_setAttribute(element, "width", std::to_string(adaptor.F_getWidth()));
}

// Used for the absolute time separators, the ones that are read with unescape set. A raw tab or
// line break in an attribute would come back as a space under XML's attribute normalization;
// written as backslash and letter it survives.
bool F_saveEscapedCharacter(const Platform::CXmlElement& element, const char* name, const std::string& text)
{
    std::string escaped;
    return F_escapeText(text, escaped) && F_setAttribute(element, name, escaped);
}

} // namespace

std::unique_ptr<Business::CBusinessObject>
F_loadExportTemplateFormatter(const Platform::CXmlElement& element,
                              std::unique_ptr<CStorageXmlException>& exception)
{
    std::string type;
    if (!F_getAttribute(element, "type", type))
        return nullptr;
    if (type == "numeric")
        return F_loadNumeric(element);
    if (type == "physical")
        return F_loadPhysical(element, exception);
    if (type == "latitude" || type == "longitude")
        return F_loadAngle(element, type == "latitude");
    if (type == "timestamp")
    {
        // The result of the read is not needed: without a mode the text matches neither word and
        // the function ends with none, as it does for an unknown type.
        std::string mode;
        F_getAttribute(element, "mode", mode);
        if (mode == "absolute")
            return F_loadAbsoluteTime(element);
        if (mode == "elapsed")
            return F_loadElapsedTime(element);
    }
    return nullptr;
}

// The tests run from the more special class to the more general one, and the first match decides
// the type written. A new adaptor class derived from one of these needs its branch ahead of its
// base class.
bool F_saveExportTemplateFormatter(const Platform::CXmlElement& element,
                                   const Business::CBusinessObject& formatter)
{
    if (const auto* angle = dynamic_cast<const CLatitudeLongitudeAdaptor*>(&formatter))
    {
        F_setAttribute(element, "type", angle->F_isLatitude() ? "latitude" : "longitude");
        F_setEnumAttribute(element, "notation", angle->F_getNotation(), c_angleNotations);
        F_setAttribute(element, "decimalSeparator", angle->F_getDecimalSeparator());
        F_setAttribute(element, "degreeSeparator", angle->F_getDegreeSign());
        F_setAttribute(element, "minuteSeparator", angle->F_getMinuteSign());
        F_setAttribute(element, "secondSeparator", angle->F_getSecondSign());
        F_setAttribute(element, "precision", F_unsignedText(angle->F_getDecimals()));
        F_setBoolAttribute(element, "useMathematicalSign", angle->F_isSigned());
        F_setBoolAttribute(element, "omitLastSeparator", angle->F_isSpacedLetter());
        return true;
    }
    // Has to stay before the numeric test. A physical adaptor is also a CNumericValueAdaptor, so
    // with the order reversed it would be saved as "numeric" and lose its multiplier, divisor and
    // offset.
    if (const auto* physical = dynamic_cast<const CPhysicalValueAdaptor*>(&formatter))
    {
        const CPhysicalValueAdaptor::_S_unit& unit = physical->F_getCurrentUnit();
        if (unit.m_symbol.empty())
            return false;
        F_setAttribute(element, "type", "physical");
        // Written with full accuracy, so repeated loading and saving does not shift the
        // conversion; 0.1 is written as "0.1".
        F_setAttribute(element, "multiplier", F_realText(unit.m_multiplier));
        F_setAttribute(element, "divisor", F_realText(unit.m_divisor));
        F_setAttribute(element, "offset", F_realText(unit.m_offset));
        P_saveNumberSettings(element, *physical);
        return true;
    }
    if (const auto* numeric = dynamic_cast<const CNumericValueAdaptor*>(&formatter))
    {
        F_setAttribute(element, "type", "numeric");
        P_saveNumberSettings(element, *numeric);
        return true;
    }
    if (const auto* date = dynamic_cast<const CDateTimeAdaptor*>(&formatter))
    {
        F_setAttribute(element, "type", "timestamp");
        F_setAttribute(element, "mode", "absolute");
        F_setEnumAttribute(element, "notation", date->F_getMode(), c_dateNotations);
        if (!F_saveEscapedCharacter(element, "decimalSeparator", date->F_getDecimalSeparator()) ||
            !F_saveEscapedCharacter(element, "dateSeparator", date->F_getDateSeparator()) ||
            !F_saveEscapedCharacter(element, "hourSeparator", date->F_getTimeSeparator()) ||
            !F_saveEscapedCharacter(element, "dateTimeSeparator", date->F_getDateTimeSeparator()))
            return false;
        F_setAttribute(element, "precision", F_unsignedText(date->F_getDecimals()));
        F_setBoolAttribute(element, "omitCentury", date->F_isTwoDigitYear());
        F_setBoolAttribute(element, "dateOnly", !date->F_isTimeShown());
        return true;
    }
    if (const auto* span = dynamic_cast<const CDateTimeSpanAdaptor*>(&formatter))
    {
        F_setAttribute(element, "type", "timestamp");
        F_setAttribute(element, "mode", "elapsed");
        F_setEnumAttribute(element, "notation", span->F_getMode(), c_spanNotations);
        F_setAttribute(element, "decimalSeparator", span->F_getDecimalSeparator());
        F_setAttribute(element, "hourSeparator", span->F_getTimeSeparator());
        // Taken from the seconds adaptor because the span adaptor's own count may have been
        // lowered to 7 on loading.
        F_setAttribute(element, "precision", F_unsignedText(span->F_getSecondsAdaptor().F_getDecimals()));
        const std::string& unit = span->F_getSecondsAdaptor().F_getCurrentUnit().m_symbol;
        if (std::none_of(std::begin(c_spanUnits), std::end(c_spanUnits),
                         [&](const char* u) { return unit == u; }))
            return false;
        F_setAttribute(element, "unit", unit);
        return true;
    }
    return false;
}

// Goes through the text once, byte by byte, so a backslash it adds is not escaped a second time.
// Bytes outside the listed cases, including those of multi-byte UTF-8 characters and both kinds of
// quotes, are copied unchanged.
bool F_escapeText(const std::string& text, std::string& escaped)
{
    escaped.clear();
    for (const char c : text)
    {
        switch (c)
        {
        case '\\':
            escaped += "\\\\";
            break;
        case '\a':
            escaped += "\\a";
            break;
        case '\b':
            escaped += "\\b";
            break;
        case '\f':
            escaped += "\\f";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\v':
            escaped += "\\v";
            break;
        default:
            escaped += c;
            break;
        }
    }
    // Proves the result by reading it back instead of predicting which texts fail. The output is
    // filled in either way, so callers have to look at the return value before using it.
    return F_unescapeText(escaped) == text;
}

} // namespace Storage_Xml
