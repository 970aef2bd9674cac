/*
 * Keeps one text adaptor per physical kind in a fixed array and fills it with default units while
 * the library is being built. A kind number or a kind name is turned into an array slot, and
 * F_getAdaptor is the gate to that slot: it gives null for a kind that has no slot or that the
 * build leaves out. The unit tables, the comparison and the merge all reach the physical adaptors
 * through this gate. Comparing and merging run one way, from this library to the other, so a full
 * exchange takes a call on both sides.
 */
#include "business/data_model/adaptor_library.h"

#include <iterator>

namespace Business_Project
{

namespace
{

using TAdaptor = Business_UserInterface_Text::CPhysicalValueAdaptor;
constexpr double c_pi = CAdaptorLibrary::s_pi;

// Indexed by kind number, so the order must follow E_kind. Entry 0 is no kind, and entry 12, the
// projected coordinates, has no name. The check below compares only the count, 32 entries for a
// last kind of 31, so two swapped names would still compile.
const char* const s_kindNames[] = {
    "",
    "duration",
    "altitude",
    "sound-velocity",
    "attitude",
    "attitude-sd",
    "distance",
    "angular-speed",
    "linear-acceleration",
    "linear-speed",
    "linear-speed-sd",
    "geographic-position",
    "",
    "scale-factor",
    "time-drift",
    "cross-variance",
    "raw-fog-measurment",
    "raw-acc-measurment",
    "travel-time",
    "signal-to-noise-ratio",
    "phase",
    "range",
    "range-sd",
    "misalignment",
    "lever-arm",
    "speed-bias",
    "position-sd",
    "generic-angle",
    "pressure",
    "density",
    "conductivity",
    "temperature",
};
static_assert(std::size(s_kindNames) == CAdaptorLibrary::E_lastKind + 1);

// One row of a unit table. Multiplier / divisor is the size of the unit in the kind's base unit:
// an inch is 2.54 / 100 = 0.0254 m. The offset is what the unit reads when the base value is zero,
// which matters only for temperatures here.
struct _S_defaultUnit
{
    const char* m_symbol;
    const char* m_label;
    double m_multiplier;
    double m_divisor;
    double m_offset;
};

// The label is second in a row but last in the call to F_addUnit. The current unit is selected
// after the loop, once its symbol has been added, so the symbol passed must be one of the list.
void P_addUnits(TAdaptor& adaptor, std::initializer_list<_S_defaultUnit> units, const char* current)
{
    for (const _S_defaultUnit& unit : units)
        adaptor.F_addUnit(unit.m_symbol, unit.m_multiplier, unit.m_divisor, unit.m_offset, unit.m_label);
    adaptor.F_selectUnit(current);
}

// Base unit: meter. The rows live as long as this namespace-scope list does, and passing the list
// by value copies only the handle to them, so several kinds can share one table.
const std::initializer_list<_S_defaultUnit> s_distanceUnits = {
    {"m", "meter", 1, 1, 0},
    {"cm", "centimeter", 1, 100, 0},
    {"km", "kilometer", 1000, 1, 0},
    {"in", "inch", 2.54, 100, 0},
    {"ft", "foot", 30.48, 100, 0},
    {"us-ft", "US survey foot", 30.48006096012192, 100, 0},
    {"mi", "mile", 1609.344, 1, 0},
    {"yd", "yard", 91.44, 100, 0},
    {"nm", "nautical mile", 1852, 1, 0},
};
// Base unit: degree, so a radian is 180 / pi, about 57.296. Phases and angular speeds have radians
// in their base unit and need rows of their own.
const std::initializer_list<_S_defaultUnit> s_degreeUnits = {
    {"°", "degree", 1, 1, 0},
    {"rad", "radian", 180, c_pi, 0},
};
// A knot is 1852 / 3600, about 0.5144 m/s. It is listed under two symbols, and both must keep the
// same numbers.
const std::initializer_list<_S_defaultUnit> s_linearSpeedUnits = {
    {"m/s", "meter per second", 1, 1, 0},
    {"kt", "knot", 1852, 3600, 0},
    {"kn", "knot", 1852, 3600, 0},
};
const std::initializer_list<_S_defaultUnit> s_timeDriftUnits = {
    {"µs", "microsecond", 1, 1000000, 0},
    {"ms", "millisecond", 1, 1000, 0},
    {"s", "second", 1, 1, 0},
};
const std::initializer_list<_S_defaultUnit> s_smallLengthUnits = {
    {"m", "meter", 1, 1, 0},
    {"cm", "centimeter", 1, 100, 0},
    {"mm", "millimeter", 1, 1000, 0},
};

// Looks up each of our symbols in the other map and stops at the first one that is missing or
// differs. Symbols that only the other side has go unnoticed. The numbers are compared exactly, so
// 1 / 100 and 10 / 1000 count as different units.
bool F_hasNewUnitsIn(const TAdaptor& mine, const TAdaptor& theirs)
{
    for (const auto& [symbol, unit] : mine.F_getUnits())
    {
        const auto found = theirs.F_getUnits().find(symbol);
        if (found == theirs.F_getUnits().end() || found->second.m_multiplier != unit.m_multiplier ||
            found->second.m_divisor != unit.m_divisor || found->second.m_offset != unit.m_offset)
            return true;
    }
    return false;
}

} // namespace

// The build must be stored before the body runs, because F_getAdaptor consults it when the
// temperature units are due.
CAdaptorLibrary::CAdaptorLibrary(E_build build) : m_build(build)
{
    P_setDecimalSeparator(".");
    P_addDefaultUnits();
}

std::string CAdaptorLibrary::F_getKindName(int32_t kind)
{
    if (kind < E_duration || kind > E_lastKind)
        return {};
    return s_kindNames[kind];
}

int32_t CAdaptorLibrary::F_kindFromName(const std::string& name)
{
    // Without this test an empty text would match the empty name of the projected coordinates and
    // return 12.
    if (name.empty())
        return 0;
    for (int32_t kind = E_duration; kind <= E_lastKind; ++kind)
        if (name == s_kindNames[kind])
            return kind;
    return 0;
}

// Closes the gap left by the geographic position, kind 11: kind 10 goes to slot 9, kind 12 to slot
// 10 and kind 31 to slot 29. Any other number gives s_physicalCount, one past the last slot, which
// callers must test before indexing.
std::size_t CAdaptorLibrary::F_slotOf(int32_t kind)
{
    if (kind >= E_duration && kind < E_geographicPosition)
        return static_cast<std::size_t>(kind - E_duration);
    if (kind > E_geographicPosition && kind <= E_lastKind)
        return static_cast<std::size_t>(kind - E_duration - 1);
    return s_physicalCount;
}

// Also true for the geographic position, although F_getAdaptor returns null for it.
bool CAdaptorLibrary::F_hasKind(int32_t kind) const
{
    if (kind == E_temperature)
        return m_build == E_build::E_gui;
    return kind >= E_duration && kind <= E_lastKind;
}

Business_UserInterface_Text::CPhysicalValueAdaptor* CAdaptorLibrary::F_getAdaptor(int32_t kind)
{
    // Reuses the const lookup. Casting const away is valid because this overload runs only on a
    // library that is not const.
    return const_cast<TAdaptor*>(static_cast<const CAdaptorLibrary*>(this)->F_getAdaptor(kind));
}

const Business_UserInterface_Text::CPhysicalValueAdaptor* CAdaptorLibrary::F_getAdaptor(int32_t kind) const
{
    const std::size_t slot = F_slotOf(kind);
    // The slot is tested first, so the array is never indexed past its end. The engine's build
    // still has a temperature element in slot 29, but F_hasKind hides it. The pointer refers into
    // this library and must not outlive it.
    return slot < s_physicalCount && F_hasKind(kind) ? &m_physical[slot] : nullptr;
}

Business_UserInterface_Text::CPhysicalValueAdaptor* CAdaptorLibrary::F_findAdaptor(const std::string& name)
{
    // An unknown name becomes kind 0, which has no slot, so the result is null.
    return F_getAdaptor(F_kindFromName(name));
}

void CAdaptorLibrary::P_setDecimalSeparator(const std::string& separator)
{
    if (separator.empty())
        return;
    m_decimalSeparator = separator;
    m_processingTime.F_getSpanAdaptor().P_setDecimalSeparator(separator);
    m_processingTime.F_getDateAdaptor().P_setDecimalSeparator(separator);
    // Goes over the array itself rather than F_getAdaptor, so the temperature element is set too,
    // even in the engine's build.
    for (TAdaptor& adaptor : m_physical)
        adaptor.P_setDecimalSeparator(separator);
    m_position.P_setDecimalSeparator(separator);
}

// The results of F_getAdaptor are dereferenced untested because these kinds exist in both builds;
// temperature, the exception, is tested at the end. A kind added to only one build needs the same
// test.
void CAdaptorLibrary::P_addDefaultUnits()
{
    P_addUnits(*F_getAdaptor(E_duration),
               {{"s", "second", 1, 1, 0},
                {"min", "minute", 60, 1, 0},
                {"h", "hour", 3600, 1, 0},
                {"d", "day", 86400, 1, 0},
                {"ms", "millisecond", 1, 1000, 0},
                {"µs", "microsecond", 1, 1000000, 0},
                {"ns", "nanosecond", 1, 1000000000, 0}},
               "s");
    P_addUnits(*F_getAdaptor(E_altitude),
               {{"m", "meter", 1, 1, 0}, {"cm", "centimeter", 1, 100, 0}, {"km", "kilometer", 1000, 1, 0}},
               "m");
    P_addUnits(*F_getAdaptor(E_soundVelocity), {{"m/s", "meter per second", 1, 1, 0}}, "m/s");
    P_addUnits(*F_getAdaptor(E_attitude), s_degreeUnits, "°");
    P_addUnits(*F_getAdaptor(E_attitudeSd), s_degreeUnits, "°");
    P_addUnits(*F_getAdaptor(E_distance), s_distanceUnits, "m");
    // Base unit: radian per second. A degree per hour is pi / (180 x 3600) = pi / 648000 of it.
    P_addUnits(*F_getAdaptor(E_angularSpeed),
               {{"rad/s", "radian per second", 1, 1, 0},
                {"°/h", "degree per hour", c_pi, 648000, 0},
                {"°/s", "degree per second", c_pi, 180, 0}},
               "rad/s");
    P_addUnits(*F_getAdaptor(E_linearAcceleration),
               {{"m/s2", "meter per square second", 1, 1, 0},
                {"ft/s2", "feet per square second", 30.48, 100, 0},
                {"g", "standard gravity", 9.80665, 1, 0},
                {"µg", "micro standard gravity", 9.80665, 1000000, 0}},
               "m/s2");
    P_addUnits(*F_getAdaptor(E_linearSpeed), s_linearSpeedUnits, "m/s");
    P_addUnits(*F_getAdaptor(E_linearSpeedSd), s_linearSpeedUnits, "m/s");
    P_addUnits(*F_getAdaptor(E_projectedCoordinates), s_distanceUnits, "m");
    // The base value is a plain ratio, so 0.01 reads as 1 % or 10000 ppm.
    P_addUnits(*F_getAdaptor(E_scaleFactor),
               {{"%", "percent", 1, 100, 0}, {"ppm", "parts-per-million", 1, 1000000, 0}}, "%");
    P_addUnits(*F_getAdaptor(E_timeDrift), s_timeDriftUnits, "ms");
    P_addUnits(*F_getAdaptor(E_crossVariance), {{"m²", "square meter", 1, 1, 0}}, "m²");
    // The base unit is 1/3600000 of a degree and is not itself in the list. A radian is therefore
    // 180 / pi x 3600000 = 648000000 / pi of them.
    P_addUnits(*F_getAdaptor(E_rawFogMeasurement),
               {{"rad", "radian", 648000000, c_pi, 0},
                {"mrad", "milliradian", 648000, c_pi, 0},
                {"µrad", "microradian", 648, c_pi, 0},
                {"°", "degree", 3600000, 1, 0}},
               "rad");
    // The base unit is a tenth of a micrometer per second, so a raw value of 10 reads as 1 µm/s.
    P_addUnits(*F_getAdaptor(E_rawAccMeasurement),
               {{"m/s", "meter per second", 10000000, 1, 0},
                {"mm/s", "millimeter per second", 10000, 1, 0},
                {"µm/s", "micrometer per second", 10, 1, 0}},
               "µm/s");
    P_addUnits(*F_getAdaptor(E_travelTime), s_timeDriftUnits, "ms");
    P_addUnits(*F_getAdaptor(E_signalToNoiseRatio), {{"db", "decibel", 1, 1, 0}}, "db");
    // Phases are held in radians, so a degree is pi/180 of the base unit.
    P_addUnits(*F_getAdaptor(E_phase), {{"rad", "radian", 1, 1, 0}, {"°", "degree", c_pi, 180, 0}}, "rad");
    P_addUnits(*F_getAdaptor(E_range),
               {{"m", "meter", 1, 1, 0},
                {"cm", "centimeter", 1, 100, 0},
                {"mm", "millimeter", 1, 1000, 0},
                {"km", "kilometer", 1000, 1, 0},
                {"ft", "foot", 30.48, 100, 0},
                {"us-ft", "US survey foot", 30.48006096012192, 100, 0}},
               "m");
    // Held in meters but shown in centimeters by default: 0.05 reads as 5 cm.
    P_addUnits(*F_getAdaptor(E_rangeSd), s_smallLengthUnits, "cm");
    P_addUnits(*F_getAdaptor(E_misalignment), s_degreeUnits, "°");
    P_addUnits(*F_getAdaptor(E_leverArm), s_smallLengthUnits, "m");
    P_addUnits(*F_getAdaptor(E_speedBias),
               {{"m/s", "meter per second", 1, 1, 0},
                {"cm/s", "centimeter per second", 1, 100, 0},
                {"mm/s", "millimeter per second", 1, 1000, 0},
                {"kt", "knot", 1852, 3600, 0},
                {"kn", "knot", 1852, 3600, 0}},
               "m/s");
    P_addUnits(*F_getAdaptor(E_positionSd), s_smallLengthUnits, "m");
    P_addUnits(*F_getAdaptor(E_genericAngle), s_degreeUnits, "°");
    // Base unit: pascal, while the default display is the decibar, so 25000 reads as 2.5 dbar. The
    // psi row is a pound-force in newtons over a square inch in square meters, about 6894.76 Pa.
    P_addUnits(*F_getAdaptor(E_pressure),
               {{"Pa", "pascal", 1, 1, 0},
                {"hPa", "hectopascal", 100, 1, 0},
                {"bar", "bar", 100000, 1, 0},
                {"dbar", "decibar", 10000, 1, 0},
                {"mbar", "millibar", 100, 1, 0},
                {"psi", "pounds per square inch", 4.4482216152605, 0.00064516, 0},
                {"atm", "atmosphere", 101325, 1, 0}},
               "dbar");
    P_addUnits(*F_getAdaptor(E_density),
               {{"kg/m3", "kilogram per cubic meter", 1, 1, 0},
                {"g/cm3", "gram per cubic centimeter", 1000, 1, 0},
                {"kg/l", "kilogram per liter", 1000, 1, 0},
                {"t/m3", "metric ton per cubic meter", 1000, 1, 0}},
               "kg/m3");
    // 1 S/m is 1000 mS over 100 cm, hence 10 mS/cm.
    P_addUnits(*F_getAdaptor(E_conductivity),
               {{"mS/cm", "millisiemens per centimer", 1, 1, 0}, {"S/m", "siemens per meter", 1000, 100, 0}},
               "mS/cm");
    // Null in the engine's build. The offset is taken off before scaling to Celsius: 212 °F gives
    // (212 - 32) x 5 / 9 = 100 °C.
    if (TAdaptor* temperature = F_getAdaptor(E_temperature))
        P_addUnits(*temperature,
                   {{"°C", "celcius degree", 1, 1, 0},
                    {"K", "kelvin", 1, 1, 273.15},
                    {"°F", "fahrenheit degree", 5, 9, 32}},
                   "°C");
}

// The seconds adaptor belongs to the processing times and has no kind number, so it is compared
// ahead of the loop.
bool CAdaptorLibrary::F_hasNewUnits(const CAdaptorLibrary& other) const
{
    if (F_hasNewUnitsIn(m_processingTime.F_getSpanAdaptor().F_getSecondsAdaptor(),
                        other.m_processingTime.F_getSpanAdaptor().F_getSecondsAdaptor()))
        return true;
    for (int32_t kind = E_duration; kind <= E_lastKind; ++kind)
    {
        const TAdaptor* mine = F_getAdaptor(kind);
        const TAdaptor* theirs = other.F_getAdaptor(kind);
        // Null on either side skips the geographic position, and temperature when one of the
        // libraries is an engine build.
        if (mine != nullptr && theirs != nullptr && F_hasNewUnitsIn(*mine, *theirs))
            return true;
    }
    return false;
}

// Must visit the same adaptors as F_hasNewUnits; otherwise that method could go on reporting units
// that a merge never copies.
void CAdaptorLibrary::P_mergeUnitsInto(CAdaptorLibrary& other) const
{
    other.m_processingTime.F_getSpanAdaptor().F_getSecondsAdaptor().P_mergeUnits(
        m_processingTime.F_getSpanAdaptor().F_getSecondsAdaptor().F_getUnits());
    for (int32_t kind = E_duration; kind <= E_lastKind; ++kind)
    {
        const TAdaptor* mine = F_getAdaptor(kind);
        TAdaptor* theirs = other.F_getAdaptor(kind);
        // Equal pointers mean that the other library is this one, whose adaptors already hold
        // these units.
        if (mine != nullptr && theirs != nullptr && mine != theirs)
            theirs->P_mergeUnits(mine->F_getUnits());
    }
}

} // namespace Business_Project
