/*
 * Fills an adaptor library that already exists from the XML holder element, changing just what the
 * holder names. F_readAdaptorLibraryElement drives the work: the decimal separator first, then the
 * processing time, then the named kinds in the order of c_kinds, each handed to the physical or
 * the geographic reader. Units of physical values and of elapsed seconds go through the shared
 * F_readUnits. Values are stored as they are read, so a refusal part way leaves the earlier ones
 * in the library, and a caller that needs all or nothing must read into a library it can discard.
 */
#include "storage_xml/files/adaptor_library_reader.h"

#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "foundation/text_conversion.h"
#include "storage_xml/dom/dom_helpers.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Storage_Xml
{

namespace
{

using Business_UserInterface_Text::CPhysicalValueAdaptor;
using TLibrary = ::Business_Project::CAdaptorLibrary;

// Ties the text of an adaptor's "data" attribute to the library's number for that kind. The
// spelling is compared exactly, so changing a name here makes existing files lose that adaptor
// without an error.
struct _S_kindName
{
    const char* m_name;
    int32_t m_kind;
};

// The kinds in reading order. The GUI's library holds "temperature"; the engine's does not and
// also reads "projected-position".
constexpr _S_kindName c_kinds[] = {
    {"duration", TLibrary::E_duration},
    {"altitude", TLibrary::E_altitude},
    {"sound-velocity", TLibrary::E_soundVelocity},
    {"attitude", TLibrary::E_attitude},
    {"attitude-sd", TLibrary::E_attitudeSd},
    {"distance", TLibrary::E_distance},
    {"angular-speed", TLibrary::E_angularSpeed},
    {"linear-acceleration", TLibrary::E_linearAcceleration},
    {"linear-speed", TLibrary::E_linearSpeed},
    {"linear-speed-sd", TLibrary::E_linearSpeedSd},
    {"geographic-position", TLibrary::E_geographicPosition},
    {"projected-position", TLibrary::E_projectedCoordinates},
    {"scale-factor", TLibrary::E_scaleFactor},
    {"time-drift", TLibrary::E_timeDrift},
    {"cross-variance", TLibrary::E_crossVariance},
    {"raw-fog-measurment", TLibrary::E_rawFogMeasurement},
    {"raw-acc-measurment", TLibrary::E_rawAccMeasurement},
    {"travel-time", TLibrary::E_travelTime},
    {"signal-to-noise-ratio", TLibrary::E_signalToNoiseRatio},
    {"phase", TLibrary::E_phase},
    {"range", TLibrary::E_range},
    {"range-sd", TLibrary::E_rangeSd},
    {"misalignment", TLibrary::E_misalignment},
    {"lever-arm", TLibrary::E_leverArm},
    {"speed-bias", TLibrary::E_speedBias},
    {"position-sd", TLibrary::E_positionSd},
    {"generic-angle", TLibrary::E_genericAngle},
    {"pressure", TLibrary::E_pressure},
    {"density", TLibrary::E_density},
    {"conductivity", TLibrary::E_conductivity},
    {"temperature", TLibrary::E_temperature},
};

// Given for a "unit" without a symbol, with a number that does not read, or with a zero multiplier
// or divisor. The other message below is for a unit that read well but that F_addUnit turned down.
constexpr const char* c_badUnit = "bad unit description in the adaptor library";
constexpr const char* c_unitRefused = "failed to add unit in the adaptor library";

// Exactly one UTF-8 character.
bool F_isOneCharacter(const std::string& text)
{
    // The validity test comes first because the length below is taken from the lead byte alone,
    // which is meaningful just in valid UTF-8. An empty text is refused here, before text[0] is
    // looked at.
    if (text.empty() || !Platform::F_isValidUtf8(text))
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length of the first character, and the text must end there. The
    // degree sign is C2 B0: C2 lies below E0, so 2 bytes are expected and 2 are present. "ab"
    // expects 1 and has 2, so it is refused.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.size() == length;
}

// The first child "adaptor" whose "data" is the kind's name.
Platform::CXmlElement F_findAdaptorElement(const Platform::CXmlElement& holder, const char* name)
{
    for (const Platform::CXmlElement& child : holder.F_getChildren("adaptor"))
    {
        // An adaptor without a "data" attribute is passed over, not refused. When two carry the
        // same name, the later one is never looked at.
        std::string data;
        if (F_getAttribute(child, "data", data) && data == name)
            return child;
    }
    // The empty element tests false in F_readAdaptorLibraryElement, which then leaves that kind as
    // it was.
    return {};
}

// The "unit" children of an element into the adaptor's table; the first whose symbol is the
// active one becomes the unit in force. matched tells whether one was.
bool F_readUnits(const Platform::CXmlElement& element, CPhysicalValueAdaptor& adaptor,
                 const std::string* active, bool& matched, std::unique_ptr<CStorageXmlException>& error)
{
    // Set before the loop, so the caller finds a defined answer after a refusal or with no "unit"
    // children.
    matched = false;
    for (const Platform::CXmlElement& unit : element.F_getChildren("unit"))
    {
        std::string symbol;
        // The defaults make a unit that gives only a symbol an identity: multiplier 1, divisor 1,
        // offset 0.
        double multiplier = 1.0;
        double divisor = 1.0;
        double offset = 0.0;
        // The symbol is mandatory and the three numbers are optional, but a number that is present
        // must read. Once valid is false, the remaining attributes are not parsed.
        bool valid = F_getAttribute(unit, "symbol", symbol) && !symbol.empty();
        if (valid && F_hasAttribute(unit, "multiplier"))
            valid = F_getRealAttribute(unit, "multiplier", multiplier);
        if (valid && F_hasAttribute(unit, "divisor"))
            valid = F_getRealAttribute(unit, "divisor", divisor);
        if (valid && F_hasAttribute(unit, "offset"))
            valid = F_getRealAttribute(unit, "offset", offset);
        // A zero is refused for both factors, so neither direction of a conversion by multiplier
        // and divisor can divide by zero. A zero offset is allowed.
        if (!valid || multiplier == 0.0 || divisor == 0.0)
        {
            error = std::make_unique<CStorageXmlException>(c_badUnit);
            return false;
        }
        std::string label;
        // The result is not looked at, because a unit's label text is optional.
        F_getNodeText(unit, label);
        // A listed unit replaces the unit of the same symbol; replacing the unit in force keeps it
        // in force.
        const bool wasCurrent = adaptor.F_getCurrentUnit().m_symbol == symbol;
        // Removing the old definition makes the file's one win over a built-in unit of the same
        // symbol. Whether that symbol was in force has to be asked before this step, while the old
        // unit is still there.
        adaptor.F_removeUnit(symbol);
        if (!adaptor.F_addUnit(symbol, multiplier, divisor, offset, label))
        {
            error = std::make_unique<CStorageXmlException>(c_unitRefused);
            return false;
        }
        if (wasCurrent)
            adaptor.F_selectUnit(symbol);
        // A null active means the caller names no unit, so none is selected here. If the active
        // symbol is listed twice, the second entry skips this block, yet it is selected again
        // through wasCurrent.
        if (!matched && active != nullptr && symbol == *active)
        {
            adaptor.F_selectUnit(symbol);
            matched = true;
        }
    }
    return true;
}

// A present unsigned decimal attribute; false (with the error) when it does not read.
bool F_readPrecision(const Platform::CXmlElement& element, uint32_t& precision, bool& present,
                     std::unique_ptr<CStorageXmlException>& error)
{
    // Absence is a success with present false and precision untouched, so callers must test
    // present before they use the number.
    present = F_hasAttribute(element, "precision");
    if (present && !F_getUnsignedAttribute(element, "precision", precision))
    {
        error = F_createBadAttributeValueException(element, nullptr, "precision");
        return false;
    }
    return true;
}

// Brings an unsigned precision into the signed range. 4294967295 becomes 2147483647, where a plain
// cast would turn it into -1.
int32_t F_toDecimals(uint32_t precision)
{
    return static_cast<int32_t>(std::min<uint32_t>(precision, INT32_MAX));
}

// The notation of a geographic position: a keyword (case-sensitive) or any unsigned number.
bool F_readNotation(const std::string& text, int32_t& notation)
{
    // The position in this list is the notation number that is stored, so the order must not
    // change: "nmea" gives 3, and the text "3" gives the same.
    static constexpr const char* keywords[] = {"degrees", "degreesMinutes", "degreesMinutesSeconds", "nmea"};
    for (int32_t index = 0; index < 4; ++index)
    {
        if (text == keywords[index])
        {
            notation = index;
            return true;
        }
    }
    uint32_t number = 0;
    // Unlike a precision, a number too large for int32_t is refused and not reduced to the limit.
    if (!Tools::F_textToUInt(text, number) || number > INT32_MAX)
        return false;
    notation = static_cast<int32_t>(number);
    return true;
}

} // namespace

// The active symbol must be among the units this element lists; a built-in unit that the element
// does not repeat does not count. That refusal comes after F_readUnits, so the listed units are
// then already in the adaptor's table.
bool F_readPhysicalValueAdaptor(const Platform::CXmlElement& element, CPhysicalValueAdaptor& adaptor,
                                std::unique_ptr<CStorageXmlException>& error)
{
    std::string active;
    if (!F_getAttribute(element, "active", active))
    {
        error = F_createAttributeAccessException(element, "active");
        return false;
    }
    bool matched = false;
    if (!F_readUnits(element, adaptor, &active, matched, error))
        return false;
    if (!matched)
    {
        error = F_createBadAttributeValueException(element, &active, "active");
        return false;
    }
    return true;
}

// Mode, "elapsedTime" and "utc" are independent and optional, and they are applied in that order.
// The element is refused for a precision that does not read or a bad unit; mode and notation texts
// are passed to the F_modeFromText functions without a check here.
bool F_readProcessingTimeAdaptor(const Platform::CXmlElement& element,
                                 ::Business_Project::CProcessingTimeAdaptor& adaptor,
                                 std::unique_ptr<CStorageXmlException>& error)
{
    const Platform::CXmlElement elapsed = element.F_getFirstChild("elapsedTime");
    const Platform::CXmlElement utc = element.F_getFirstChild("utc");

    std::string text;
    if (F_getAttribute(element, "mode", text))
        adaptor.P_setMode(::Business_Project::CProcessingTimeAdaptor::F_modeFromText(text));

    if (elapsed)
    {
        Business_UserInterface_Text::CDateTimeSpanAdaptor& span = adaptor.F_getSpanAdaptor();
        if (F_getAttribute(elapsed, "notation", text))
            span.P_setMode(Business_UserInterface_Text::CDateTimeSpanAdaptor::F_modeFromText(text));
        uint32_t precision = 0;
        bool present = false;
        if (!F_readPrecision(elapsed, precision, present, error))
            return false;
        if (present)
        {
            // The span's own decimals stop at 7 while its seconds adaptor takes the full number: a
            // precision of 9 gives 7 and 9.
            span.P_setDecimals(F_toDecimals(std::min<uint32_t>(precision, 7)));
            span.F_getSecondsAdaptor().P_setDecimals(F_toDecimals(precision));
        }
        std::string active;
        const bool hasActive = F_getAttribute(elapsed, "active", active);
        // An active symbol that no listed unit carries leaves the unit in force as it was.
        bool matched = false;
        // Here the active symbol is optional, so its absence is passed on as null and matched is
        // not examined, in contrast to F_readPhysicalValueAdaptor.
        if (!F_readUnits(elapsed, span.F_getSecondsAdaptor(), hasActive ? &active : nullptr, matched, error))
            return false;
    }

    if (utc)
    {
        Business_UserInterface_Text::CDateTimeAdaptor& date = adaptor.F_getDateAdaptor();
        if (F_getAttribute(utc, "notation", text))
            date.P_setMode(Business_UserInterface_Text::CDateTimeAdaptor::F_modeFromText(text));
        uint32_t precision = 0;
        bool present = false;
        if (!F_readPrecision(utc, precision, present, error))
            return false;
        if (present)
            date.P_setDecimals(F_toDecimals(std::min<uint32_t>(precision, 7)));
    }
    return true;
}

// Each attribute is optional and is applied to both parts as soon as it has been read. A bad
// "precision" therefore refuses the element after the notation has already changed, with both
// parts still agreeing.
bool F_readGeographicPositionAdaptor(const Platform::CXmlElement& element,
                                     Business_UserInterface_Text::CGeographicPositionAdaptor& adaptor)
{
    Business_UserInterface_Text::CLatitudeLongitudeAdaptor& latitude = adaptor.F_getLatitudeAdaptor();
    Business_UserInterface_Text::CLatitudeLongitudeAdaptor& longitude = adaptor.F_getLongitudeAdaptor();
    std::string text;

    if (F_getAttribute(element, "notation", text))
    {
        int32_t notation = 0;
        if (!F_readNotation(text, notation))
            return false;
        latitude.P_setNotation(notation);
        longitude.P_setNotation(notation);
    }
    if (F_hasAttribute(element, "precision"))
    {
        uint32_t precision = 0;
        if (!F_getUnsignedAttribute(element, "precision", precision))
            return false;
        latitude.P_setDecimals(F_toDecimals(precision));
        longitude.P_setDecimals(F_toDecimals(precision));
    }
    bool flag = false;
    if (F_hasAttribute(element, "useMathematicalSign"))
    {
        if (!F_getBoolAttribute(element, "useMathematicalSign", flag))
            return false;
        latitude.P_setSigned(flag);
        longitude.P_setSigned(flag);
    }
    if (F_hasAttribute(element, "omitLastSeparator"))
    {
        if (!F_getBoolAttribute(element, "omitLastSeparator", flag))
            return false;
        latitude.P_setSpacedLetter(flag);
        longitude.P_setSpacedLetter(flag);
    }
    using TSetter = void (Business_UserInterface_Text::CLatitudeLongitudeAdaptor::*)(const std::string&);
    // Pairs each attribute with the setter it feeds, so that one loop can apply the same
    // one-character rule to all three.
    const std::pair<const char*, TSetter> separators[] = {
        {"degreesSeparator", &Business_UserInterface_Text::CLatitudeLongitudeAdaptor::P_setDegreeSign},
        {"minutesSeparator", &Business_UserInterface_Text::CLatitudeLongitudeAdaptor::P_setMinuteSign},
        {"secondsSeparator", &Business_UserInterface_Text::CLatitudeLongitudeAdaptor::P_setSecondSign},
    };
    for (const auto& [name, setter] : separators)
    {
        if (!F_getAttribute(element, name, text))
            continue;
        // An empty separator is refused as well, since it is not one character; to keep the former
        // sign the attribute has to be left out.
        if (!F_isOneCharacter(text))
            return false;
        (latitude.*setter)(text);
        (longitude.*setter)(text);
    }
    return true;
}

bool F_readAdaptorLibraryElement(const Platform::CXmlElement& holder,
                                 ::Business_Project::CAdaptorLibrary& library,
                                 std::unique_ptr<CStorageXmlException>& error)
{
    std::string separator;
    // The separator is the one mandatory item of the holder. It is checked before anything is
    // stored, so a refusal here leaves the library unchanged.
    if (!F_getAttribute(holder, "decimalSeparator", separator))
    {
        error = F_createAttributeAccessException(holder, "decimalSeparator");
        return false;
    }
    if (!F_isOneCharacter(separator))
    {
        error = F_createBadAttributeValueException(holder, &separator, "decimalSeparator");
        return false;
    }
    library.P_setDecimalSeparator(separator);

    if (const Platform::CXmlElement processingTime = holder.F_getFirstChild("processingTime"))
    {
        if (!F_readProcessingTimeAdaptor(processingTime, library.F_getProcessingTimeAdaptor(), error))
            return false;
    }

    // The engine's library is the one without the temperature kind.
    const bool engineBuild = !library.F_hasKind(TLibrary::E_temperature);
    for (const _S_kindName& kind : c_kinds)
    {
        // The projected position is decided by the kind of build and not by F_hasKind; the other
        // kinds are read when the library holds them. An element for a kind outside this choice is
        // ignored, not refused.
        if (kind.m_kind == TLibrary::E_projectedCoordinates ? !engineBuild : !library.F_hasKind(kind.m_kind))
            continue;
        const Platform::CXmlElement element = F_findAdaptorElement(holder, kind.m_name);
        if (!element)
            continue;
        if (kind.m_kind == TLibrary::E_geographicPosition)
        {
            // This reader has no error to hand back, so the caller can see false while error holds
            // nothing new.
            if (!F_readGeographicPositionAdaptor(element, library.F_getGeographicPositionAdaptor()))
                return false;
            continue;
        }
        // A kind for which the library returns no adaptor is skipped, even though the holder names
        // it.
        CPhysicalValueAdaptor* adaptor = library.F_getAdaptor(kind.m_kind);
        if (adaptor != nullptr && !F_readPhysicalValueAdaptor(element, *adaptor, error))
            return false;
    }
    return true;
}

} // namespace Storage_Xml
