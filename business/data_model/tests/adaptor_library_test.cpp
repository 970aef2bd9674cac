/*
 * Checks that a CAdaptorLibrary converts base values to and from unit texts, and that a
 * CProcessingTimeAdaptor reads and writes processing times. The library tests fetch an adaptor by
 * kind, change or read its units and compare what comes back. The processing-time tests set the
 * mode and the time reference first, because these decide whether a date is accepted and how a
 * time is written.
 */
#include "business/data_model/adaptor_library.h"
#include "business/time/processing_time_adaptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using Business_Project::CAdaptorLibrary;
using Business_Project::CProcessingTimeAdaptor;
using Business_UserInterface_Text::CPhysicalValueAdaptor;

// The value in a unit of the kind, as the adaptor shows it with that many decimals.
std::string shown(CAdaptorLibrary& library, int32_t kind, double baseValue, const std::string& unit,
                  int32_t decimals)
{
    CPhysicalValueAdaptor* adaptor = library.F_getAdaptor(kind);
    EXPECT_NE(adaptor, nullptr);
    // Makes the unit current in the library's own adaptor, so the choice outlasts the call; the
    // formatting below takes no unit of its own.
    EXPECT_TRUE(adaptor->F_selectUnit(unit)) << unit;
    std::string text;
    adaptor->F_formatNumberWithPrecision(baseValue, text, decimals);
    return text;
}

// The base value of a text with a unit symbol.
double parsed(const CAdaptorLibrary& library, int32_t kind, const std::string& text)
{
    // NaN compares false with everything, so a parse that reported success without storing a value
    // would still fail the callers' EXPECT_NEAR.
    double value = NAN;
    EXPECT_TRUE(library.F_getAdaptor(kind)->F_parse(text, value)) << text;
    return value;
}

TEST(AdaptorLibrary, DefaultUnitsConvertBothWays)
{
    CAdaptorLibrary library;
    const struct
    {
        int32_t m_kind;
        // The base unit follows from the rows: 20 shown in K as 293.15 means °C for temperatures,
        // and 180 shown in rad as pi means degrees for attitudes.
        double m_base;
        const char* m_unit;
        int32_t m_decimals;
        const char* m_shown;
    } cases[] = {
        {CAdaptorLibrary::E_duration, 90, "s", 0, "90"},
        {CAdaptorLibrary::E_attitude, 180, "°", 0, "180"},
        {CAdaptorLibrary::E_attitude, 180, "rad", 14, "3.14159265358979"},
        {CAdaptorLibrary::E_temperature, 20, "K", 2, "293.15"},
        {CAdaptorLibrary::E_temperature, 20, "°F", 2, "68.00"},
        {CAdaptorLibrary::E_rawAccMeasurement, 10, "µm/s", 3, "1.000"},
        {CAdaptorLibrary::E_speedBias, 0.01, "cm/s", 3, "1.000"},
        {CAdaptorLibrary::E_speedBias, 0.01, "mm/s", 3, "10.000"},
        {CAdaptorLibrary::E_pressure, 101325, "atm", 3, "1.000"},
        {CAdaptorLibrary::E_phase, CAdaptorLibrary::s_pi, "°", 3, "180.000"},
        {CAdaptorLibrary::E_angularSpeed, CAdaptorLibrary::s_pi / 180, "°/s", 6, "1.000000"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(shown(library, entry.m_kind, entry.m_base, entry.m_unit, entry.m_decimals), entry.m_shown)
            << CAdaptorLibrary::F_getKindName(entry.m_kind) << " " << entry.m_unit;

    // The unit is taken from the text, although the rows above left °F current: 293.15 - 273.15 =
    // 20, and (68 - 32) × 5 / 9 = 20.
    EXPECT_NEAR(parsed(library, CAdaptorLibrary::E_temperature, "293.15 K"), 20.0, 1e-9);
    EXPECT_NEAR(parsed(library, CAdaptorLibrary::E_temperature, "68 °F"), 20.0, 1e-9);
    EXPECT_NEAR(parsed(library, CAdaptorLibrary::E_attitude, "3.14159265358979 rad"), 180.0, 1e-9);
}

TEST(AdaptorLibrary, CurrentUnitsAndNames)
{
    const CAdaptorLibrary library;
    const struct
    {
        const char* m_name;
        const char* m_current;
    } cases[] = {{"duration", "s"},        {"time-drift", "ms"},           {"range-sd", "cm"},
                 {"pressure", "dbar"},     {"raw-acc-measurment", "µm/s"}, {"temperature", "°C"},
                 {"conductivity", "mS/cm"}};
    for (const auto& entry : cases)
    {
        // Going from name to kind and back must give the same text, spelled exactly as in the
        // table.
        const int32_t kind = CAdaptorLibrary::F_kindFromName(entry.m_name);
        ASSERT_NE(library.F_getAdaptor(kind), nullptr) << entry.m_name;
        EXPECT_EQ(library.F_getAdaptor(kind)->F_getCurrentUnit().m_symbol, entry.m_current);
        EXPECT_EQ(CAdaptorLibrary::F_getKindName(kind), entry.m_name);
    }
    // A position has no single-value adaptor under its kind; its latitude and longitude adaptors
    // are reached through F_getGeographicPositionAdaptor.
    EXPECT_EQ(library.F_getAdaptor(CAdaptorLibrary::E_geographicPosition), nullptr);
    EXPECT_EQ(CAdaptorLibrary::F_getKindName(CAdaptorLibrary::E_projectedCoordinates), "");
    EXPECT_EQ(library.F_getAdaptor(CAdaptorLibrary::E_projectedCoordinates)->F_getUnitCount(), 9u);
    // Zero is the answer for an unknown name, and the comparison respects case.
    EXPECT_EQ(CAdaptorLibrary::F_kindFromName(""), 0);
    EXPECT_EQ(CAdaptorLibrary::F_kindFromName("Duration"), 0);
}

TEST(AdaptorLibrary, NewUnitsAreFoundOneWay)
{
    CAdaptorLibrary project;
    CAdaptorLibrary preferences;
    EXPECT_FALSE(project.F_hasNewUnits(preferences));

    // A unit the preferences lack: new for the project's side only.
    project.F_getAdaptor(CAdaptorLibrary::E_distance)->F_addUnit("fur", 201.168, 1, 0, "furlong");
    EXPECT_TRUE(project.F_hasNewUnits(preferences));
    EXPECT_FALSE(preferences.F_hasNewUnits(project));

    // The same symbol with another multiplier counts both ways; a label alone does not.
    CAdaptorLibrary other;
    // Merging replaces the knot already present. 1852 / 3600 gives metres per second, so 3601
    // changes the conversion itself, while 3600 with another label below does not.
    other.F_getAdaptor(CAdaptorLibrary::E_speedBias)->P_mergeUnits({{"kt", {"kt", 1852, 3601, 0, "knot"}}});
    EXPECT_TRUE(other.F_hasNewUnits(preferences));
    EXPECT_TRUE(preferences.F_hasNewUnits(other));
    CAdaptorLibrary relabelled;
    relabelled.F_getAdaptor(CAdaptorLibrary::E_speedBias)
        ->P_mergeUnits({{"kt", {"kt", 1852, 3600, 0, "nœud"}}});
    EXPECT_FALSE(relabelled.F_hasNewUnits(preferences));

    // The seconds units of the processing times are compared too.
    CAdaptorLibrary seconds;
    // This adaptor sits two levels down in the processing times, so the comparison has to descend
    // to it.
    seconds.F_getProcessingTimeAdaptor().F_getSpanAdaptor().F_getSecondsAdaptor().F_addUnit("d", 86400, 1, 0,
                                                                                            "day");
    EXPECT_TRUE(seconds.F_hasNewUnits(preferences));
}

TEST(AdaptorLibrary, MergeKeepsTheTargetsCurrentUnits)
{
    CAdaptorLibrary project;
    CAdaptorLibrary preferences;
    project.F_getAdaptor(CAdaptorLibrary::E_distance)->F_addUnit("fur", 201.168, 1, 0, "furlong");
    project.F_getAdaptor(CAdaptorLibrary::E_distance)->P_mergeUnits({{"ft", {"ft", 30.48, 100, 0, "feet"}}});
    // Selected before the merge replaces this very unit, so the check below shows that a current
    // unit survives its own replacement.
    preferences.F_getAdaptor(CAdaptorLibrary::E_distance)->F_selectUnit("ft");

    project.P_mergeUnitsInto(preferences);
    const CPhysicalValueAdaptor& distance = *preferences.F_getAdaptor(CAdaptorLibrary::E_distance);
    EXPECT_EQ(distance.F_getCurrentUnit().m_symbol, "ft");
    ASSERT_EQ(distance.F_getUnits().count("fur"), 1u);
    EXPECT_EQ(distance.F_getUnits().at("ft").m_label, "feet");
    // The preferences now hold all the project's units, so a second merge would bring nothing.
    EXPECT_FALSE(project.F_hasNewUnits(preferences));
    // Units the project lacks stay in the preferences.
    EXPECT_EQ(distance.F_getUnits().count("nm"), 1u);
}

TEST(AdaptorLibrary, DecimalSeparatorReachesEveryAdaptor)
{
    CAdaptorLibrary library;
    // One call has to reach the adaptors found by kind and the nested ones, each of which reports
    // a separator itself.
    library.P_setDecimalSeparator(",");
    EXPECT_EQ(library.F_getDecimalSeparator(), ",");
    EXPECT_EQ(shown(library, CAdaptorLibrary::E_altitude, 1.5, "m", 1), "1,5");
    EXPECT_EQ(shown(library, CAdaptorLibrary::E_temperature, 1.5, "°C", 1), "1,5");
    const CProcessingTimeAdaptor& times = library.F_getProcessingTimeAdaptor();
    EXPECT_EQ(times.F_getSpanAdaptor().F_getDecimalSeparator(), ",");
    EXPECT_EQ(times.F_getSpanAdaptor().F_getSecondsAdaptor().F_getDecimalSeparator(), ",");
    EXPECT_EQ(times.F_getDateAdaptor().F_getDecimalSeparator(), ",");
    EXPECT_EQ(library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor().F_getDecimalSeparator(), ",");
    EXPECT_EQ(library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor().F_getDecimalSeparator(), ",");
}

TEST(ProcessingTimeAdaptor, ParsesSpansSecondsAndDates)
{
    CProcessingTimeAdaptor adaptor;
    Business_Processing::CProcessingTime time(Business_Processing::CProcessingTime::E_undefined);
    // A plain number is read as seconds, and a second is 10,000,000 ticks of 100 ns: 12.5 gives
    // 125,000,000.
    ASSERT_TRUE(adaptor.F_parse("12.5", time));
    EXPECT_EQ(time.F_getElapsedTime().F_getTicks(), 125000000);
    EXPECT_FALSE(time.F_isUndefined());
    adaptor.P_setMode(Business_Project::E_utc);
    // A time without a date needs no origin, even in UTC mode: 3600 s make 36,000,000,000 ticks.
    ASSERT_TRUE(adaptor.F_parse("01:00:00", time));
    EXPECT_EQ(time.F_getElapsedTime().F_getTicks(), 36000000000);

    // A date needs a UTC origin.
    const Business_Processing::CProcessingTime before = time;
    // The refused text must leave the time as it was, still one hour.
    EXPECT_FALSE(adaptor.F_parse("02/01/2020 00:00:10", time));
    EXPECT_EQ(time, before);
    Business_Processing::CProcessingTimeReference reference;
    Tools_DateTime::CDateTime origin;
    // The arguments run year, month, day, but the texts put the day first: "02/01/2020" is this
    // same 2 January, so 00:00:10 lies ten seconds after the origin.
    origin.P_setDateTime(2020, 1, 2, 0, 0, 0);
    reference.P_setOrigin(origin);
    adaptor.P_setTimeReference(&reference);
    ASSERT_TRUE(adaptor.F_parse("02/01/2020 00:00:10", time));
    EXPECT_EQ(time.F_getElapsedTime().F_getTicks(), 100000000);
    adaptor.P_setMode(Business_Project::E_elapsedTime);
    // Once an origin is set, a date is read in elapsed mode too; one minute gives 600,000,000
    // ticks.
    ASSERT_TRUE(adaptor.F_parse("02/01/2020 00:01:00", time));
    EXPECT_EQ(time.F_getElapsedTime().F_getTicks(), 600000000);

    std::string text;
    adaptor.P_setMode(Business_Project::E_utc);
    EXPECT_TRUE(adaptor.F_formatWithPrecision(0, time, text, false));
    EXPECT_EQ(text, "02/01/2020 00:01:00");
    // Without the reference, UTC mode falls back to the elapsed form, here with three decimals.
    adaptor.P_setTimeReference(nullptr);
    adaptor.P_format(time, text);
    EXPECT_EQ(text, "00:01:00.000");
}

TEST(ProcessingTimeAdaptor, ModeKeywordsAndNormalizedTexts)
{
    EXPECT_EQ(CProcessingTimeAdaptor::F_modeFromText("UTC"), Business_Project::E_utc);
    EXPECT_EQ(CProcessingTimeAdaptor::F_modeFromText("utcTime"), Business_Project::E_elapsedTime);
    EXPECT_EQ(CProcessingTimeAdaptor::F_modeFromText("elapsedTime"), Business_Project::E_elapsedTime);
    const CProcessingTimeAdaptor adaptor;
    EXPECT_EQ(adaptor.F_normalizeElapsedText("90"), "00:01:30.000");
    EXPECT_EQ(adaptor.F_normalizeElapsedText("not a time"), "not a time");
}

} // namespace
