/*
 * Exercises user-defined output templates from their building blocks to the finished text of a
 * record. The first tests build templates and check which names, references and duplicates are
 * refused with a null pointer and that a refusal leaves nothing behind. The later ones feed values
 * through a small map-based context and compare the text of single fields, with and without a
 * formatter, and of whole records with separators and checksum. A template has to get its data
 * sources, parameters and spatial references before the records that refer to them.
 */
#include "business/data_model/value.h"
#include "business/templates/udt_field_constant.h"
#include "business/templates/udt_field_data_source.h"
#include "business/templates/udt_field_variable.h"
#include "business/templates/udt_line_context.h"
#include "business/templates/udt_user_defined_template.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "foundation/latitude_longitude_adaptor.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace Business_DataIO;
using Tools_DateTime::CDateTime;

// Stands in for the current line of data: a test puts a value in for a field and the field finds
// it again by its own address.
class CMapContext : public IUdtLineContext
{
  public:
    // Returns false and leaves value untouched when the field has no entry, which is how a test
    // expresses that no current value exists.
    bool F_getValue(const CUdtField& field, CValue& value) const override
    {
        const auto found = m_values.find(&field);
        if (found == m_values.end())
            return false;
        value = found->second;
        return true;
    }
    std::map<const CUdtField*, CValue> m_values;
};

TEST(UdtTemplate, DataSourcesParametersAndReferences)
{
    CUdtUserDefinedTemplate tpl;
    EXPECT_NE(tpl.F_addDataSource("Nav-1_b", "INS_NAV"), nullptr);
    // A space, a dot, an empty name and a letter outside ASCII are each refused, while the name
    // above shows that letters, digits, hyphen and underscore are fine.
    for (const char* bad : {"a b", "a.b", "", "é"})
        EXPECT_EQ(tpl.F_addDataSource(bad, "x"), nullptr) << bad;
    // The name alone decides: a different default label does not make a duplicate acceptable.
    EXPECT_EQ(tpl.F_addDataSource("Nav-1_b", "other"), nullptr);
    EXPECT_NE(tpl.F_addDataSource("nav-1_b", "other"), nullptr); // case-sensitive
    // Two of the seven attempts succeeded, so refused names must not have been stored.
    ASSERT_EQ(tpl.F_getDataSources().size(), 2u);
    EXPECT_EQ(tpl.F_getDataSources()[0]->F_getDefaultLabel(), "INS_NAV");

    EXPECT_NE(tpl.F_addParameter("beacon", CUdtVariable::E_word, "beacon id"), nullptr);
    // Refused because the name is taken, although the type differs.
    EXPECT_EQ(tpl.F_addParameter("beacon", CUdtVariable::E_int, ""), nullptr);
    EXPECT_EQ(tpl.F_addParameter("be acon", CUdtVariable::E_int, ""), nullptr);
    // A long name is tested without a regex engine.
    EXPECT_NE(tpl.F_addParameter(std::string(200000, 'p'), CUdtVariable::E_int, ""), nullptr);

    // Spatial reference names may contain a space, unlike those of data sources and parameters.
    EXPECT_NE(tpl.F_addSpatialReference("WGS 84", CUdtSpatialReference::E_epsg, "4326"), nullptr);
    EXPECT_EQ(tpl.F_addSpatialReference("WGS 84", CUdtSpatialReference::E_wkt, "x"), nullptr);
    EXPECT_NE(tpl.F_addSpatialReference("A", CUdtSpatialReference::E_proj4, "+proj=utm"), nullptr);
    // "A" was added after "WGS 84" yet comes first, so the references are ordered by name and not
    // by insertion.
    EXPECT_EQ(tpl.F_getSpatialReferences().begin()->first, "A");

    // A record needs a data source the template already knows; otherwise none is created, as the
    // empty list confirms.
    EXPECT_EQ(tpl.F_addRecord("unknown", ",", "\r\n", false), nullptr);
    EXPECT_TRUE(tpl.F_getRecords().empty());
    CUdtRecord* record = tpl.F_addRecord("Nav-1_b", ",", "\r\n", true);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->F_hasNmeaChecksum());
    EXPECT_EQ(record->F_getFilters().size() + record->F_getFields().size() + record->F_getVariables().size(),
              0u);

    // A filter ties a data source to a parameter and both must exist: here the parameter is
    // unknown, in the next line the data source.
    EXPECT_EQ(record->F_addFilter("Nav-1_b", "id", "nobody"), nullptr);
    EXPECT_EQ(record->F_addFilter("none", "id", "beacon"), nullptr);
    const CUdtFilter* filter = record->F_addFilter("Nav-1_b", "id", "beacon");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->F_getParameter().F_getType(), CUdtVariable::E_word);

    CUdtVariable::E_type type{};
    EXPECT_TRUE(CUdtVariable::F_typeFromName("dword", type));
    EXPECT_EQ(type, CUdtVariable::E_dword);
    // Type names are matched with regard to case, so "Double" is not "double".
    EXPECT_FALSE(CUdtVariable::F_typeFromName("Double", type));
    EXPECT_STREQ(CUdtVariable::F_typeName(CUdtVariable::E_double), "double");
}

TEST(UdtTemplate, TransformationsCreateTheVariablesThatFieldsUse)
{
    CUdtUserDefinedTemplate tpl;
    tpl.F_addDataSource("nav", "INS_NAV");
    tpl.F_addSpatialReference("geo", CUdtSpatialReference::E_epsg, "4326");
    tpl.F_addSpatialReference("utm", CUdtSpatialReference::E_epsg, "32630");
    CUdtRecord* record = tpl.F_addRecord("nav", ";", "\n", false);
    ASSERT_NE(record, nullptr);

    // A field can only show a variable that exists, and no transformation has created "east" yet;
    // the same call succeeds further down.
    EXPECT_EQ(record->F_addVariableField("east"), nullptr);
    EXPECT_EQ(
        record->F_addCoordinateTransformation("geo", "none", "nav", "lon", "lat", "", "east", "north", ""),
        nullptr);
    EXPECT_EQ(
        record->F_addCoordinateTransformation("geo", "utm", "nope", "lon", "lat", "", "east", "north", ""),
        nullptr);
    // Neither refusal, for an unknown target reference or an unknown data source, may leave target
    // variables behind.
    EXPECT_TRUE(record->F_getVariables().empty());

    const CUdtCoordinateTransformation* first =
        record->F_addCoordinateTransformation("geo", "utm", "nav", "lon", "lat", "", "east", "north", "");
    ASSERT_NE(first, nullptr);
    // An empty target name for Z means that no Z is wanted, so only two variables are created,
    // both of type double.
    EXPECT_EQ(first->F_getTargetZ(), nullptr);
    EXPECT_EQ(record->F_getVariables().size(), 2u);
    EXPECT_EQ(record->F_findVariable("east")->F_getType(), CUdtVariable::E_double);

    // A target X that is a variable already refuses the whole transformation, and creates nothing.
    EXPECT_EQ(
        record->F_addCoordinateTransformation("geo", "utm", "nav", "lon", "lat", "alt", "east", "y2", "z2"),
        nullptr);
    EXPECT_EQ(record->F_findVariable("y2"), nullptr);
    // The bad name is the second target, and x3 must still be absent afterwards: both names have
    // to be accepted before either variable is created.
    EXPECT_EQ(
        record->F_addCoordinateTransformation("geo", "utm", "nav", "lon", "lat", "", "x3", "bad name", ""),
        nullptr);
    EXPECT_EQ(record->F_findVariable("x3"), nullptr);
    // A refused Z leaves the transformation without Z.
    const CUdtCoordinateTransformation* second =
        record->F_addCoordinateTransformation("geo", "utm", "nav", "lon", "lat", "alt", "x4", "y4", "east");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->F_getTargetZ(), nullptr);
    const CUdtCoordinateTransformation* third =
        record->F_addCoordinateTransformation("geo", "utm", "nav", "lon", "lat", "alt", "x5", "y5", "z5");
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third->F_getTargetZ(), nullptr);
    EXPECT_EQ(third->F_getTargetZ()->F_getName(), "z5");

    const CUdtFieldVariable* east = record->F_addVariableField("east");
    ASSERT_NE(east, nullptr);
    EXPECT_FALSE(east->F_readsDataSource());
    EXPECT_EQ(record->F_addDataSourceField("none", "heading"), nullptr);
    const CUdtFieldDataSource* heading = record->F_addDataSourceField("nav", "heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->F_readsDataSource());
    const CUdtFieldConstant* constant = record->F_addConstantField("$GPX");
    // East, heading and the constant; the refused fields are not counted.
    EXPECT_EQ(record->F_getFields().size(), 3u);

    CMapContext context;
    // A default date is enough for the origin because no date value is formatted in this test.
    const CDateTime origin;
    EXPECT_EQ(constant->F_getText(context, origin), "$GPX");
    EXPECT_EQ(heading->F_getText(context, origin), ""); // no current value
    context.m_values[heading].P_setDouble(12.5);
    // Without a formatter a double is written with six decimals, whereas the integer below has
    // none.
    EXPECT_EQ(heading->F_getText(context, origin), "12.500000");
    context.m_values[east].P_setInt(-3);
    EXPECT_EQ(east->F_getText(context, origin), "-3");
}

TEST(UdtTemplate, ValuesAreFormattedThroughTheFieldFormatter)
{
    using namespace Business_UserInterface_Text;
    CUdtUserDefinedTemplate tpl;
    tpl.F_addDataSource("nav", "INS_NAV");
    CUdtRecord* record = tpl.F_addRecord("nav", ",", "\n", false);
    // The constants have no text of their own here; they only serve as fields to hang a formatter
    // on, since F_formatValue receives the value directly. This one keeps no formatter and shows
    // the default text.
    CUdtField* plain = record->F_addConstantField("");
    CUdtField* numeric = record->F_addConstantField("");
    numeric->P_setFormatter(std::make_unique<CNumericValueAdaptor>()); // 3 decimals
    CUdtField* latitude = record->F_addConstantField("");
    auto latitudeAdaptor = std::make_unique<CLatitudeLongitudeAdaptor>(true);
    latitudeAdaptor->P_setNotation(CLatitudeLongitudeAdaptor::E_nmea);
    latitude->P_setFormatter(std::move(latitudeAdaptor));
    CUdtField* date = record->F_addConstantField("");
    auto dateAdaptor = std::make_unique<CDateTimeAdaptor>();
    dateAdaptor->P_initIso(1);
    date->P_setFormatter(std::move(dateAdaptor));
    CUdtField* span = record->F_addConstantField("");
    span->P_setFormatter(std::make_unique<CDateTimeSpanAdaptor>());

    CDateTime origin;
    // Noon is the origin to which the date formatter adds the time held in a value.
    origin.P_setDateTime(2024, 3, 1, 12, 0, 0);
    auto text = [&](const CUdtField* field, const CValue& value, const CDateTime& from)
    { return CUdtField::F_formatValue(value, *field, from); };
    CValue v;
    v.P_setByte(200);
    EXPECT_EQ(text(plain, v, origin), "200");
    EXPECT_EQ(text(numeric, v, origin), "200");
    v.P_setWord(65535);
    EXPECT_EQ(text(numeric, v, origin), "65535");
    v.P_setDword(4000000000u);
    EXPECT_EQ(text(plain, v, origin), "4000000000");
    // Larger than the greatest signed 64-bit number, about 9.22e18, and still expected digit for
    // digit, so it must be handled as unsigned all the way.
    v.P_setUInt64(18000000000000000000ull);
    EXPECT_EQ(text(numeric, v, origin), "18000000000000000000");
    v.P_setInt(-3);
    EXPECT_EQ(text(plain, v, origin), "-3");
    EXPECT_EQ(text(numeric, v, origin), "-3.000");
    // The lowest value of a signed 8-bit number, to be written as a number and not as a character.
    v.P_setChar(-128);
    EXPECT_EQ(text(plain, v, origin), "-128");
    // Two thirds shows the rounding: six decimals by default give 0.666667, the three of the
    // numeric formatter 0.667.
    v.P_setDouble(2.0 / 3.0);
    EXPECT_EQ(text(plain, v, origin), "0.666667");
    EXPECT_EQ(text(numeric, v, origin), "0.667");
    // 48.5 is exact in a float, so widening it to double adds no stray digits to the expected
    // texts.
    v.P_setFloat(48.5f);
    EXPECT_EQ(text(plain, v, origin), "48.500000");
    std::string expected;
    // The expected text comes from a second adaptor with the same settings, so this checks that
    // the field uses its formatter, not what the notation looks like.
    CLatitudeLongitudeAdaptor reference(true);
    reference.P_setNotation(CLatitudeLongitudeAdaptor::E_nmea);
    reference.F_format(48.5, expected);
    EXPECT_EQ(text(latitude, v, origin), expected);
    // Dates count in units of 100 nanoseconds, so 15000000 is 1.5 seconds. The default text keeps
    // all seven decimals, the numeric formatter three.
    v.P_setDate(15000000);
    EXPECT_EQ(text(plain, v, origin), "1.5000000");
    EXPECT_EQ(text(numeric, v, origin), "1.500");
    // 12:00:00 plus 1.5 seconds, with the one decimal asked for by P_initIso(1).
    EXPECT_EQ(text(date, v, origin), "2024-03-01T12:00:01.5");
    // With a default-constructed origin the date comes out empty, while the time span in the next
    // line does not depend on the origin and still prints.
    EXPECT_EQ(text(date, v, CDateTime()), "");
    EXPECT_EQ(text(span, v, CDateTime()), "00:00:01.500");
    v.P_setString("a,b");
    // Text is passed through unchanged even with a numeric formatter, and its comma is neither
    // quoted nor removed.
    EXPECT_EQ(text(numeric, v, origin), "a,b");
    // A cleared value gives an empty text and not a zero.
    v.P_clear();
    EXPECT_EQ(text(numeric, v, origin), "");
}

} // namespace

TEST(UdtTemplate, RecordTextJoinsTheFieldsAndClosesWithChecksumAndSeparator)
{
    CUdtUserDefinedTemplate tpl;
    ASSERT_NE(tpl.F_addDataSource("nav", "NAV"), nullptr);
    CMapContext context;
    const Tools_DateTime::CDateTime origin;

    CUdtRecord* empty = tpl.F_addRecord("nav", ",", "\r\n", false);
    // A record without fields still ends with its record separator, and with the checksum enabled
    // "*00" goes before it.
    EXPECT_EQ(empty->F_getText(context, origin), "\r\n");
    CUdtRecord* emptyChecked = tpl.F_addRecord("nav", ",", "\r\n", true);
    EXPECT_EQ(emptyChecked->F_getText(context, origin), "*00\r\n");
    CUdtRecord* single = tpl.F_addRecord("nav", ",", "\n", true);
    single->F_addConstantField("$");
    // The checksum leaves out the first byte, so a record of "$" alone has nothing to combine and
    // gives 00.
    EXPECT_EQ(single->F_getText(context, origin), "$*00\n");

    // An empty field keeps its separators; the checksum covers them, from the second byte on, and
    // leaves out the record separator.
    CUdtRecord* record = tpl.F_addRecord("nav", ",", "\r\n", true);
    record->F_addConstantField("$GPXXX");
    CUdtFieldDataSource* missing = record->F_addDataSourceField("nav", "latitude");
    record->F_addConstantField("c");
    // The checksum is the XOR of the bytes after "$": G and P give 17 hex, the three X make it 4F,
    // the two commas cancel out, and c (63) turns it into 2C.
    EXPECT_EQ(record->F_getText(context, origin), "$GPXXX,,c*2C\r\n");
    CValue value;
    value.P_setInt(7);
    context.m_values[missing] = value;
    // The field now contributes the character 7, which is 37 hex, and 2C XOR 37 is 1B. The same
    // record is rendered again, so its text follows the context and is not fixed by the first
    // call.
    EXPECT_EQ(record->F_getText(context, origin), "$GPXXX,7,c*1B\r\n");
}
