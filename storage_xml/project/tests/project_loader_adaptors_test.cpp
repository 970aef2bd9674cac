/*
 * Checks how the adaptors element of a project file changes an adaptor library, and which message
 * a refused element gives. The tests share one helper, which parses an XML text, runs the reader
 * on its root into the caller's library and hands back the answer with the error text. The tests
 * begin with a freshly constructed library, because the reader overwrites what the element names
 * and leaves the built-in units elsewhere. This gives the subjects below: refusals, a partial
 * fill, and an element that holds nothing but the separator.
 */
#include "parameters/adaptor_library.h"
#include "platform/xml_document.h"
#include "storage_xml/files/adaptor_library_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Business_Project::CAdaptorLibrary;

struct _S_read
{
    bool m_answer = false;
    std::string m_error; // empty when no error object was handed back
};

// The library is filled in place, so the caller inspects it after the call. A text that does not
// parse is recorded as a failure with the parser's message, but the helper still goes on to the
// reader.
_S_read readInto(CAdaptorLibrary& library, const std::string& holderXml)
{
    Platform::CXmlDocument document;
    std::string parseError;
    EXPECT_TRUE(document.F_loadText(holderXml, parseError)) << parseError;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    _S_read result;
    result.m_answer = Storage_Xml::F_readAdaptorLibraryElement(document.F_getRoot(), library, error);
    // The error object is optional even on a refusal, so it is tested before its message is taken.
    if (error)
        result.m_error = error->F_getMessage();
    return result;
}

TEST(AdaptorLibraryElement, RefusalsAndTheirTexts)
{
    struct _S_case
    {
        const char* m_xml;
        const char* m_error;
    };
    // The first three cases vary the separator: missing, two characters long and empty are all
    // refused. The others give a valid one, so that their refusal comes from the unit, the
    // precision or the notation behind it.
    const _S_case cases[] = {
        {R"(<adaptors/>)", "cannot access to attribute 'decimalSeparator' on element 'adaptors'"},
        {R"(<adaptors decimalSeparator=",,"/>)",
         "bad attribute value ('decimalSeparator'=\",,\") on element 'adaptors'"},
        {R"(<adaptors decimalSeparator=""/>)",
         "bad attribute value ('decimalSeparator'=\"\") on element 'adaptors'"},
        {R"(<adaptors decimalSeparator="."><adaptor data="altitude"><unit symbol="m"/></adaptor></adaptors>)",
         "cannot access to attribute 'active' on element 'adaptor'"},
        // "km" is built in but not listed here.
        {R"(<adaptors decimalSeparator="."><adaptor data="altitude" active="km"><unit symbol="m"/></adaptor></adaptors>)",
         "bad attribute value ('active'=\"km\") on element 'adaptor'"},
        {R"(<adaptors decimalSeparator="."><adaptor data="altitude" active="m"><unit symbol="m" divisor="0"/></adaptor></adaptors>)",
         "bad unit description in the adaptor library"},
        {R"(<adaptors decimalSeparator="."><adaptor data="altitude" active="m"><unit symbol=""/></adaptor></adaptors>)",
         "bad unit description in the adaptor library"},
        {R"(<adaptors decimalSeparator="."><adaptor data="altitude" active="m"><unit symbol="m" offset="x"/></adaptor></adaptors>)",
         "bad unit description in the adaptor library"},
        {R"(<adaptors decimalSeparator="."><processingTime><utc precision="-1"/></processingTime></adaptors>)",
         "bad attribute value ('precision') on element 'utc'"},
        // Bad geographic attributes fail without an error object.
        {R"(<adaptors decimalSeparator="."><adaptor data="geographic-position" notation="Degrees"/></adaptors>)",
         ""},
        {R"(<adaptors decimalSeparator="."><adaptor data="geographic-position" degreesSeparator="dd"/></adaptors>)",
         ""},
    };
    for (const _S_case& c : cases)
    {
        // A new library for each case keeps anything a refused element may have set from reaching
        // the next case.
        PelkorIns::Business_Project::CAdaptorLibrary library;
        const _S_read result = readInto(library, c.m_xml);
        EXPECT_FALSE(result.m_answer) << c.m_xml;
        EXPECT_EQ(result.m_error, c.m_error) << c.m_xml;
    }
}

TEST(AdaptorLibraryElement, FillsOnlyWhatTheElementNames)
{
    PelkorIns::Business_Project::CAdaptorLibrary library;
    // The notations come in both spellings, as a word in the time elements and as the number 3 in
    // the geographic one. The metre gets the factor 2, which no real metre has, so that a replaced
    // unit shows.
    const _S_read result = readInto(library, R"(<adaptors decimalSeparator=",">
        <processingTime mode="UTC">
          <elapsedTime notation="ELAPSEDTIME" precision="9" active="nowhere"><unit symbol="s" multiplier="1">second</unit></elapsedTime>
          <utc notation="yearMonthDay" precision="9"/>
        </processingTime>
        <adaptor data="altitude" active="ft"><unit symbol="ft" multiplier="0.3048">foot</unit><unit symbol="m" multiplier="2"/></adaptor>
        <adaptor data="geographic-position" notation="3" precision="5" useMathematicalSign="TRUE" degreesSeparator="d"/>
        <adaptor data="temperature" active="x"/>
        <adaptor data="projected-position" active="m"><unit symbol="m" divisor="1"/></adaptor>
      </adaptors>)");
    ASSERT_TRUE(result.m_answer) << result.m_error;

    EXPECT_EQ(library.F_getDecimalSeparator(), ",");
    // The element does not mention the lever arm, yet its adaptor has the new separator: the
    // attribute also reaches adaptors that are not listed.
    EXPECT_EQ(library.F_getAdaptor(CAdaptorLibrary::E_leverArm)->F_getDecimalSeparator(), ",");

    const Business_Project::CProcessingTimeAdaptor& time = library.F_getProcessingTimeAdaptor();
    EXPECT_EQ(time.F_getMode(), Business_Project::E_utc);
    EXPECT_EQ(time.F_getSpanAdaptor().F_getMode(), 1);
    // The precision of 9 is cut to 7 in the span form, while the seconds adaptor inside it keeps
    // the 9. Seven decimals of a second are one tick of 100 nanoseconds.
    EXPECT_EQ(time.F_getSpanAdaptor().F_getDecimals(), 7);
    EXPECT_EQ(time.F_getSpanAdaptor().F_getSecondsAdaptor().F_getDecimals(), 9);
    // An active symbol that no listed unit carries is ignored in the span form.
    EXPECT_EQ(time.F_getSpanAdaptor().F_getSecondsAdaptor().F_getCurrentUnit().m_symbol, "s");
    EXPECT_EQ(time.F_getDateAdaptor().F_getMode(), 2);
    // The date form has the same limit: 9 is stored as 7.
    EXPECT_EQ(time.F_getDateAdaptor().F_getDecimals(), 7);

    const auto& altitude = *library.F_getAdaptor(CAdaptorLibrary::E_altitude);
    EXPECT_EQ(altitude.F_getCurrentUnit().m_symbol, "ft");
    EXPECT_EQ(altitude.F_getCurrentUnit().m_label, "foot");
    EXPECT_DOUBLE_EQ(altitude.F_getUnits().at("ft").m_multiplier, 0.3048);
    EXPECT_DOUBLE_EQ(altitude.F_getUnits().at("m").m_multiplier, 2.0); // listed: replaced
    EXPECT_EQ(altitude.F_getUnits().count("km"), 1u);                  // not listed: kept

    // One geographic element sets both the latitude and the longitude part, so its settings are
    // checked on the two of them.
    for (const auto* part : {&library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor(),
                             &library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor()})
    {
        EXPECT_EQ(part->F_getNotation(), 3);
        EXPECT_EQ(part->F_getDecimals(), 5);
        EXPECT_TRUE(part->F_isSigned());
        EXPECT_EQ(part->F_getDegreeSign(), "d");
    }
    // The engine's library reads the projected positions and has no temperature to read.
    EXPECT_EQ(library.F_getAdaptor(CAdaptorLibrary::E_projectedCoordinates)->F_getCurrentUnit().m_symbol,
              "m");
}

TEST(AdaptorLibraryElement, OnlyTheSeparatorKeepsTheBuiltInLibrary)
{
    PelkorIns::Business_Project::CAdaptorLibrary library;
    // The untouched reference that the filled library is compared with.
    const PelkorIns::Business_Project::CAdaptorLibrary builtIn;
    ASSERT_TRUE(readInto(library, R"(<adaptors decimalSeparator="."/>)").m_answer);
    for (int32_t kind = CAdaptorLibrary::E_duration; kind <= CAdaptorLibrary::E_conductivity; ++kind)
    {
        // A kind without an adaptor gives null and has nothing to compare.
        if (library.F_getAdaptor(kind) == nullptr)
            continue;
        EXPECT_EQ(library.F_getAdaptor(kind)->F_getUnitCount(), builtIn.F_getAdaptor(kind)->F_getUnitCount());
        EXPECT_EQ(library.F_getAdaptor(kind)->F_getCurrentUnit().m_symbol,
                  builtIn.F_getAdaptor(kind)->F_getCurrentUnit().m_symbol);
    }
}

} // namespace
