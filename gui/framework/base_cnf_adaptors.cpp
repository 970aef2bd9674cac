/*
 * Builds the "adaptors" part of the settings tree, with a default for each value, and copies its
 * current texts into the adaptor library that turns quantities into text. The constructors only
 * create items and keep pointers to them; most of the sections are a CBaseCnfUnit that differs by
 * name, unit and decimals. One table in F_units pairs unit sections with the library's kinds, and
 * both the lookup by kind and the copying walk it. Processing time and geographic position have a
 * structure of their own and are copied by hand. The copy holds the values of the moment, so
 * settings changed afterwards need another P_applyAdaptorSettings.
 */
#include "gui/framework/base_cnf_adaptors.h"

#include "business/data_model/adaptor_library.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace Application_Base_Configuration
{
// The parameters active and precision have the same names as the members they initialise: inside
// the parentheses the name means the default text passed in, outside it the member pointer. The
// defaults are texts, "3" or "false", and become numbers or booleans only when read. The sign is
// not forced by default for any section built on this class.
CBaseCnfUnit::CBaseCnfUnit(CXmlConfigFile& file, CXmlConfigItem* parent, const char* name, const char* active,
                           const char* precision)
    : CXmlConfigSection(file, parent, name), active(&P_addItem<CXmlConfigValue>(*this, "active", active)),
      precision(&P_addItem<CXmlConfigValue>(*this, "precision", precision)),
      forceSign(&P_addItem<CXmlConfigValue>(*this, "forceSign", "false"))
{
}

// Unlike a CBaseCnfUnit this section has a notation and no forceSign, so it cannot go into the
// table of F_units; P_applyAdaptorSettings reads its three values one by one.
CBaseCnfElapsedTime::CBaseCnfElapsedTime(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "elapsedTime"),
      notation(&P_addItem<CXmlConfigValueNotationElapsedTime>(*this)),
      active(&P_addItem<CXmlConfigValue>(*this, "active", "s")),
      precision(&P_addItem<CXmlConfigValue>(*this, "precision", "3"))
{
}

// Only a notation and a number of decimals: a date has no unit to select, hence no "active" item.
CBaseCnfAbsolute::CBaseCnfAbsolute(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "absolute"),
      notation(&P_addItem<CXmlConfigValueNotationAbsolute>(*this)),
      precision(&P_addItem<CXmlConfigValue>(*this, "precision", "3"))
{
}

// Both sub-sections exist whatever the mode is, so the settings of the elapsed time survive a
// switch to absolute time and back.
CBaseCnfProcessingTime::CBaseCnfProcessingTime(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "processingTime"), mode(&P_addItem<CXmlConfigValueMode>(*this)),
      elapsedTime(&P_addItem<CBaseCnfElapsedTime>(file, this)),
      absolute(&P_addItem<CBaseCnfAbsolute>(file, this))
{
}

// The three separators are UTF-8 texts of which only the first character is used when they are
// applied. The degree sign takes two bytes, so they must not be handled as single chars.
CBaseCnfGeographicPosition::CBaseCnfGeographicPosition(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "geographicPosition"),
      notation(&P_addItem<CXmlConfigValueNotation>(*this)),
      precision(&P_addItem<CXmlConfigValue>(*this, "precision", "6")),
      useMathematicalSign(&P_addItem<CXmlConfigValue>(*this, "useMathematicalSign", "false")),
      omitLastSeparator(&P_addItem<CXmlConfigValue>(*this, "omitLastSeparator", "true")),
      degreesSeparator(&P_addItem<CXmlConfigValue>(*this, "degreesSeparator", "°")),
      minutesSeparator(&P_addItem<CXmlConfigValue>(*this, "minutesSeparator", "'")),
      secondsSeparator(&P_addItem<CXmlConfigValue>(*this, "secondsSeparator", "\""))
{
}

// The pattern of the unit sections that follow: the constructor fixes the section's name in the
// settings, the default unit and the default decimals. Renaming a section here makes it look for
// its values under another name, away from those already stored.
CBaseCnfDuration::CBaseCnfDuration(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "duration", "s", "3")
{
}

CBaseCnfAltitude::CBaseCnfAltitude(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "altitude", "m", "2")
{
}

CBaseCnfSoundVelocity::CBaseCnfSoundVelocity(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "soundVelocity", "m/s", "1")
{
}

CBaseCnfAttitude::CBaseCnfAttitude(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "attitude", "°", "1")
{
}

// Standard deviations have a section apart from their quantity, so the two can be shown with
// different units and decimals: here two decimals, against one for the attitude itself.
CBaseCnfAttitudeSd::CBaseCnfAttitudeSd(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "attitudeSd", "°", "2")
{
}

CBaseCnfDistance::CBaseCnfDistance(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "distance", "m", "2")
{
}

CBaseCnfAngularSpeed::CBaseCnfAngularSpeed(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "angularSpeed", "°/h", "3")
{
}

// Unit texts go unchanged to the adaptor's F_selectUnit, so their spelling matters: this one ends
// in a plain 2, while crossVariance uses the character ².
CBaseCnfLinearAcceleration::CBaseCnfLinearAcceleration(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "linearAcceleration", "m/s2", "2")
{
}

CBaseCnfLinearSpeed::CBaseCnfLinearSpeed(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "linearSpeed", "m/s", "2")
{
}

CBaseCnfLinearSpeedSd::CBaseCnfLinearSpeedSd(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "linearSpeedSd", "m/s", "2")
{
}

CBaseCnfScaleFactor::CBaseCnfScaleFactor(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "scaleFactor", "%", "3")
{
}

CBaseCnfTimeDrift::CBaseCnfTimeDrift(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "timeDrift", "ms", "1")
{
}

CBaseCnfCrossVariance::CBaseCnfCrossVariance(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "crossVariance", "m²", "2")
{
}

CBaseCnfRawFogMeasurement::CBaseCnfRawFogMeasurement(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "rawFogMeasurement", "rad", "4")
{
}

CBaseCnfRawAccMeasurement::CBaseCnfRawAccMeasurement(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "rawAccMeasurement", "m/s", "4")
{
}

CBaseCnfTravelTime::CBaseCnfTravelTime(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "travelTime", "s", "3")
{
}

CBaseCnfSignalToNoiseRatio::CBaseCnfSignalToNoiseRatio(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "signalToNoiseRatio", "db", "3")
{
}

CBaseCnfPhase::CBaseCnfPhase(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "phase", "rad", "3")
{
}

CBaseCnfRange::CBaseCnfRange(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "range", "m", "2")
{
}

CBaseCnfRangeSd::CBaseCnfRangeSd(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "rangeSd", "m", "2")
{
}

CBaseCnfMisalignment::CBaseCnfMisalignment(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "misalignment", "°", "3")
{
}

CBaseCnfLeverArm::CBaseCnfLeverArm(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "leverArm", "m", "3")
{
}

CBaseCnfSpeedBias::CBaseCnfSpeedBias(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "speedBias", "m/s", "2")
{
}

CBaseCnfPositionSd::CBaseCnfPositionSd(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "positionSd", "m", "2")
{
}

CBaseCnfGenericAngle::CBaseCnfGenericAngle(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "genericAngle", "°", "2")
{
}

CBaseCnfPressure::CBaseCnfPressure(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "pressure", "dbar", "3")
{
}

CBaseCnfDensity::CBaseCnfDensity(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "density", "kg/m3", "3")
{
}

CBaseCnfConductivity::CBaseCnfConductivity(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "conductivity", "mS/cm", "3")
{
}

CBaseCnfTemperature::CBaseCnfTemperature(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CBaseCnfUnit(file, parent, "temperature", "°C", "1")
{
}

// The P_addItem calls run in the order in which the class declares its members, not in the order
// written here. A new unit section needs its member and its initialiser here, and also a row in
// F_units before its values can reach an adaptor.
CBaseCnfAdaptors::CBaseCnfAdaptors(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "adaptors"),
      decimalSeparator(&P_addItem<CXmlConfigValue>(*this, "decimalSeparator", ".")),
      processingTime(&P_addItem<CBaseCnfProcessingTime>(file, this)),
      duration(&P_addItem<CBaseCnfDuration>(file, this)), altitude(&P_addItem<CBaseCnfAltitude>(file, this)),
      soundVelocity(&P_addItem<CBaseCnfSoundVelocity>(file, this)),
      attitude(&P_addItem<CBaseCnfAttitude>(file, this)),
      attitudeSd(&P_addItem<CBaseCnfAttitudeSd>(file, this)),
      distance(&P_addItem<CBaseCnfDistance>(file, this)),
      angularSpeed(&P_addItem<CBaseCnfAngularSpeed>(file, this)),
      linearAcceleration(&P_addItem<CBaseCnfLinearAcceleration>(file, this)),
      linearSpeed(&P_addItem<CBaseCnfLinearSpeed>(file, this)),
      linearSpeedSd(&P_addItem<CBaseCnfLinearSpeedSd>(file, this)),
      geographicPosition(&P_addItem<CBaseCnfGeographicPosition>(file, this)),
      scaleFactor(&P_addItem<CBaseCnfScaleFactor>(file, this)),
      timeDrift(&P_addItem<CBaseCnfTimeDrift>(file, this)),
      crossVariance(&P_addItem<CBaseCnfCrossVariance>(file, this)),
      rawFogMeasurement(&P_addItem<CBaseCnfRawFogMeasurement>(file, this)),
      rawAccMeasurement(&P_addItem<CBaseCnfRawAccMeasurement>(file, this)),
      travelTime(&P_addItem<CBaseCnfTravelTime>(file, this)),
      signalToNoiseRatio(&P_addItem<CBaseCnfSignalToNoiseRatio>(file, this)),
      phase(&P_addItem<CBaseCnfPhase>(file, this)), range(&P_addItem<CBaseCnfRange>(file, this)),
      rangeSd(&P_addItem<CBaseCnfRangeSd>(file, this)),
      misalignment(&P_addItem<CBaseCnfMisalignment>(file, this)),
      leverArm(&P_addItem<CBaseCnfLeverArm>(file, this)),
      speedBias(&P_addItem<CBaseCnfSpeedBias>(file, this)),
      positionSd(&P_addItem<CBaseCnfPositionSd>(file, this)),
      genericAngle(&P_addItem<CBaseCnfGenericAngle>(file, this)),
      pressure(&P_addItem<CBaseCnfPressure>(file, this)), density(&P_addItem<CBaseCnfDensity>(file, this)),
      conductivity(&P_addItem<CBaseCnfConductivity>(file, this)),
      temperature(&P_addItem<CBaseCnfTemperature>(file, this))
{
}

namespace
{
// Upper limit of the decimals handed to the time span and date adaptors; the other adaptors get
// the setting without this limit.
constexpr int32_t c_maximumTimeDecimals = 7;

// The decimals of a precision setting as the signed number the adaptors take, never negative.
int32_t F_getDecimals(const CXmlConfigValue& value)
{
    // Limited before the cast: 4294967295 would otherwise turn into -1, and here gives 2147483647.
    return static_cast<int32_t>(std::min<uint32_t>(value.F_getUInt(), INT32_MAX));
}

// The first character of a UTF-8 text (all of it when it is one character or none).
std::string F_getFirstCharacter(const std::string& text)
{
    // The first byte is taken whatever it is; an empty text starts at 0, fails the loop's test at
    // once and comes back empty.
    std::size_t length = text.empty() ? 0 : 1;
    // UTF-8 continuation bytes have 10 as their top two bits. For "°C", bytes C2 B0 43, the length
    // grows to 2 at B0 and stops at 43, which gives "°".
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}
// The unit settings of each data kind with an adaptor of its own.
std::array<std::pair<CBaseCnfUnit*, int32_t>, 27> F_units(const CBaseCnfAdaptors& adaptors)
{
    using Library = Business_Project::CAdaptorLibrary;
    // The number of rows must follow the array size in the return type: with too few rows the
    // remaining pairs would hold a null section, which P_applyAdaptorSettings would dereference.
    return {{
        {adaptors.duration, Library::E_duration},
        {adaptors.altitude, Library::E_altitude},
        {adaptors.soundVelocity, Library::E_soundVelocity},
        {adaptors.attitude, Library::E_attitude},
        {adaptors.attitudeSd, Library::E_attitudeSd},
        {adaptors.distance, Library::E_distance},
        {adaptors.angularSpeed, Library::E_angularSpeed},
        {adaptors.linearAcceleration, Library::E_linearAcceleration},
        {adaptors.linearSpeed, Library::E_linearSpeed},
        {adaptors.linearSpeedSd, Library::E_linearSpeedSd},
        {adaptors.scaleFactor, Library::E_scaleFactor},
        {adaptors.timeDrift, Library::E_timeDrift},
        {adaptors.crossVariance, Library::E_crossVariance},
        {adaptors.rawFogMeasurement, Library::E_rawFogMeasurement},
        {adaptors.rawAccMeasurement, Library::E_rawAccMeasurement},
        {adaptors.travelTime, Library::E_travelTime},
        {adaptors.signalToNoiseRatio, Library::E_signalToNoiseRatio},
        {adaptors.phase, Library::E_phase},
        {adaptors.range, Library::E_range},
        {adaptors.rangeSd, Library::E_rangeSd},
        {adaptors.misalignment, Library::E_misalignment},
        {adaptors.leverArm, Library::E_leverArm},
        {adaptors.speedBias, Library::E_speedBias},
        {adaptors.positionSd, Library::E_positionSd},
        {adaptors.genericAngle, Library::E_genericAngle},
        {adaptors.pressure, Library::E_pressure},
        {adaptors.density, Library::E_density},
    }};
}
} // namespace

// The section of a library kind, or null for a kind without a row in F_units, which callers must
// test. The section can be modified through the pointer although the adaptors come in as const.
CBaseCnfUnit* F_unitSettings(const CBaseCnfAdaptors& adaptors, int32_t kind)
{
    for (const auto& [unit, unitKind] : F_units(adaptors))
        if (unitKind == kind)
            return unit;
    return nullptr;
}

// Overwrites the library's presentation settings with those of the tree. The sections' pointers
// are used without a test, so the tree must be fully built.
void P_applyAdaptorSettings(const CBaseCnfAdaptors& adaptors, Business_Project::CAdaptorLibrary& library)
{
    // One character at most: a setting of ".," gives ".".
    library.P_setDecimalSeparator(F_getFirstCharacter(adaptors.decimalSeparator->F_getText()));

    const CBaseCnfProcessingTime& times = *adaptors.processingTime;
    Business_Project::CProcessingTimeAdaptor& timeAdaptor = library.F_getProcessingTimeAdaptor();
    // Only 1 selects UTC; any other value falls back to elapsed time.
    timeAdaptor.P_setMode(times.mode->F_getValue() == 1 ? Business_Project::E_utc
                                                        : Business_Project::E_elapsedTime);
    auto& span = timeAdaptor.F_getSpanAdaptor();
    span.P_setMode(times.elapsedTime->notation->F_getValue());
    span.F_getSecondsAdaptor().F_selectUnit(times.elapsedTime->active->F_getText());
    // Read once, used twice: with a precision of 9 the span adaptor gets 7 decimals, while its
    // seconds adaptor gets all 9.
    const int32_t spanDecimals = F_getDecimals(*times.elapsedTime->precision);
    span.P_setDecimals(std::min(spanDecimals, c_maximumTimeDecimals));
    span.F_getSecondsAdaptor().P_setDecimals(spanDecimals);
    auto& date = timeAdaptor.F_getDateAdaptor();
    date.P_setMode(times.absolute->notation->F_getValue());
    date.P_setDecimals(std::min(F_getDecimals(*times.absolute->precision), c_maximumTimeDecimals));

    // The same three settings for each row of the table, so a kind added there needs no change
    // here.
    for (const auto& [unit, kind] : F_units(adaptors))
    {
        // The library may have no adaptor for a kind; its settings are then passed over and the
        // loop goes on with the next one.
        Business_UserInterface_Text::CPhysicalValueAdaptor* adaptor = library.F_getAdaptor(kind);
        if (adaptor == nullptr)
            continue;
        adaptor->F_selectUnit(unit->active->F_getText());
        adaptor->P_setDecimals(F_getDecimals(*unit->precision));
        adaptor->P_setPlusSign(unit->forceSign->F_getBool());
    }

    const CBaseCnfGeographicPosition& position = *adaptors.geographicPosition;
    auto& geographic = library.F_getGeographicPositionAdaptor();
    // Latitude and longitude share one group of settings, so both halves of a position are always
    // given the same notation, decimals and signs.
    for (Business_UserInterface_Text::CLatitudeLongitudeAdaptor* adaptor :
         {&geographic.F_getLatitudeAdaptor(), &geographic.F_getLongitudeAdaptor()})
    {
        adaptor->P_setNotation(position.notation->F_getValue());
        adaptor->P_setDecimals(F_getDecimals(*position.precision));
        adaptor->P_setSigned(position.useMathematicalSign->F_getBool());
        // The adaptor ignores an empty text.
        adaptor->P_setDegreeSign(F_getFirstCharacter(position.degreesSeparator->F_getText()));
        // Cut to one character like the degree sign: a minutes separator of "''" becomes a single
        // "'".
        adaptor->P_setMinuteSign(F_getFirstCharacter(position.minutesSeparator->F_getText()));
        adaptor->P_setSecondSign(F_getFirstCharacter(position.secondsSeparator->F_getText()));
    }
}
} // namespace Application_Base_Configuration
