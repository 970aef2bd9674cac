// Export template files: the reader over every element and formatter kind, its refusals with and
// without a message, the writer's round trip and the schema over both.
#include "business/templates/udt_field_constant.h"
#include "business/templates/udt_field_data_source.h"
#include "business/templates/udt_field_variable.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "foundation/latitude_longitude_adaptor.h"
#include "foundation/physical_value_adaptor.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/dom/validated_xml_document.h"
#include "storage_xml/files/export_template_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using namespace Business_DataIO;
using namespace Business_UserInterface_Text;
using Storage_Xml::CStorageXmlException;

const std::string c_data = TEST_DATA_DIR;
// The schema is found relative to the test data, two folders up, so moving either folder breaks
// the validation tests.
const std::string c_schema = c_data + "/../../schema/user-defined-template.xsd";

// The test framework makes a new object of this class for each test, so each test has its own
// temporary folder object and the files of one do not reach another.
class ExportTemplateFile : public ::testing::Test
{
  protected:
    void SetUp() override { m_folder = m_temporary.F_folder(); }

    // Writes in binary mode and replaces a file of the same name, which lets the loops below reuse
    // one name. The stream is closed on return, so the path can be passed straight to the reader
    // or the validator.
    std::string F_write(const std::string& name, const std::string& text)
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Gives the exact bytes, for tests that compare whole files. A file that does not open reads
    // as an empty string.
    static std::string F_read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // A template whose record holds the given children (and, before it, the declarations).
    static std::string F_template(const std::string& record, const std::string& declarations = std::string())
    {
        // These declarations fix the names that the records may use: the parameter p, the data
        // source nav and the spatial reference geo. Tests of undefined names rely on q, gps and
        // none being absent here. The record separator is written as a backslash and an n, two
        // characters in the file that stand for a line feed.
        return "<exportTemplate><title>t</title><author>a</author><version>1</version><description>d</"
               "description>"
               "<param name=\"p\" type=\"word\"><description>p</description></param>"
               "<dataSource id=\"nav\" defaultLabel=\"NAV\"/>"
               "<spatialReference name=\"geo\" syntax=\"epsg\">4326</spatialReference>" +
               declarations +
               "<record primaryDataSource=\"nav\" fieldSeparator=\",\" recordSeparator=\"\\n\">" + record +
               "</record></exportTemplate>";
    }
    // Wraps the attributes of one formatter in a field with a valid source, so that a refusal can
    // only come from the formatter.
    static std::string F_formatterField(const std::string& attributes)
    {
        return "<field source=\"nav.value\"><formater " + attributes + "/></field>";
    }

    Test_Support::CTemporaryFolder m_temporary{"export_template"};
    std::filesystem::path m_folder;
};

// Gives null when the field has no formatter or one of another type, so a test can check the kind
// and the presence in one step. An index past the last field throws std::out_of_range.
template <class T> const T* F_formatter(const CUdtRecord& record, std::size_t index)
{
    return dynamic_cast<const T*>(record.F_getFields().at(index)->F_getFormatter());
}

TEST_F(ExportTemplateFile, ReadsEveryElementFieldKindAndFormatter)
{
    std::unique_ptr<CStorageXmlException> exception;
    const auto tpl = Storage_Xml::F_loadExportTemplate(c_data + "/export_template_full.xml", exception);
    ASSERT_TRUE(tpl) << (exception ? exception->F_getMessage() : std::string("no message"));
    EXPECT_EQ(tpl->F_getTitle(), "Full");
    EXPECT_EQ(tpl->F_getVersion(), "2.1");
    EXPECT_EQ(tpl->F_getRecommendedExtension(), ".csv");
    // The separators and texts are expected with real control characters: the reader has already
    // turned escapes such as a backslash and an n into a line feed.
    EXPECT_EQ(tpl->F_getHeader(), "first\nsecond\n");
    EXPECT_EQ(tpl->F_getFooter(), "end\r\n");
    ASSERT_EQ(tpl->F_getParameters().size(), 2u);
    EXPECT_EQ(tpl->F_getParameters()[0]->F_getType(), CUdtVariable::E_dword);
    EXPECT_EQ(tpl->F_getParameters()[1]->F_getType(), CUdtVariable::E_word);
    EXPECT_EQ(tpl->F_getParameters()[0]->F_getDescription(), "status to keep");
    EXPECT_EQ(tpl->F_findSpatialReference("utm31")->F_getSyntax(), CUdtSpatialReference::E_proj4);

    // Only the first record is read; its groups are read filters first whatever the file's order.
    ASSERT_EQ(tpl->F_getRecords().size(), 1u);
    const CUdtRecord& record = *tpl->F_getRecords().front();
    EXPECT_EQ(record.F_getFieldSeparator(), "\t");
    EXPECT_EQ(record.F_getRecordSeparator(), "\r\n");
    EXPECT_TRUE(record.F_hasNmeaChecksum());
    ASSERT_EQ(record.F_getFilters().size(), 1u);
    EXPECT_EQ(record.F_getFilters()[0]->F_getFieldName(), "status.main");
    ASSERT_EQ(record.F_getCoordinateTransformations().size(), 2u);
    // The transformation is three-dimensional only when it has a target for the height, so this
    // pointer is what tells the two kinds apart.
    const CUdtCoordinateTransformation& threeD = *record.F_getCoordinateTransformations()[0];
    ASSERT_NE(threeD.F_getTargetZ(), nullptr);
    EXPECT_EQ(threeD.F_getTargetZ()->F_getName(), "h");
    EXPECT_EQ(threeD.F_getSourceZ(), "altitude");
    // sourceZ without targetZ: two-dimensional.
    EXPECT_EQ(record.F_getCoordinateTransformations()[1]->F_getTargetZ(), nullptr);
    // A source height without a target is dropped by the reader, not kept, so the model does not
    // hold half of a pair.
    EXPECT_EQ(record.F_getCoordinateTransformations()[1]->F_getSourceZ(), "");

    const auto& fields = record.F_getFields();
    // The count is an ASSERT because the checks below reach the fields by index up to 8, which
    // would be outside a shorter list.
    ASSERT_EQ(fields.size(), 9u);
    // Fields 0 and 8 show variables by name without the dollar sign that marks them in the file:
    // $xe is held as xe.
    EXPECT_EQ(dynamic_cast<const CUdtFieldVariable&>(*fields[0]).F_getVariable().F_getName(), "xe");
    EXPECT_EQ(dynamic_cast<const CUdtFieldConstant&>(*fields[1]).F_getConstantText(), "$INXXX");
    EXPECT_EQ(dynamic_cast<const CUdtFieldVariable&>(*fields[8]).F_getVariable().F_getName(), "x");

    const auto* date = F_formatter<CDateTimeAdaptor>(record, 2);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->F_getMode(), CDateTimeAdaptor::E_yearMonthDay);
    EXPECT_EQ(date->F_getDateSeparator(), "-");
    EXPECT_EQ(date->F_getDateTimeSeparator(), "\t");
    EXPECT_EQ(date->F_getDecimals(), 7);
    EXPECT_TRUE(date->F_isTwoDigitYear());
    EXPECT_TRUE(date->F_isTimeShown());

    const auto* span = F_formatter<CDateTimeSpanAdaptor>(record, 3);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->F_getMode(), CDateTimeSpanAdaptor::E_elapsedTime);
    EXPECT_EQ(span->F_getSecondsAdaptor().F_getCurrentUnit().m_symbol, "min");
    EXPECT_FALSE(span->F_getSecondsAdaptor().F_getShowSymbol());
    EXPECT_EQ(span->F_getSecondsAdaptor().F_getDecimalSeparator(), ",");
    EXPECT_EQ(span->F_getTimeSeparator(), "h");

    const auto* latitude = F_formatter<CLatitudeLongitudeAdaptor>(record, 4);
    ASSERT_NE(latitude, nullptr);
    EXPECT_TRUE(latitude->F_isLatitude());
    EXPECT_EQ(latitude->F_getNotation(), CLatitudeLongitudeAdaptor::E_nmea);
    EXPECT_TRUE(latitude->F_isSigned());
    EXPECT_FALSE(latitude->F_isSpacedLetter());
    const auto* longitude = F_formatter<CLatitudeLongitudeAdaptor>(record, 5);
    ASSERT_NE(longitude, nullptr);
    EXPECT_FALSE(longitude->F_isLatitude());
    EXPECT_EQ(longitude->F_getNotation(), CLatitudeLongitudeAdaptor::E_decimalDegrees);
    EXPECT_EQ(longitude->F_getDegreeSign(), "\u00B0");

    const auto* physical = F_formatter<CPhysicalValueAdaptor>(record, 6);
    ASSERT_NE(physical, nullptr);
    // The value is divided by the multiplier and the offset is then added: 3.048 / 0.3048 = 10,
    // and 10 - 2.5 = 7.5. With one decimal, a plus sign and zeros up to a width of 8 this gives
    // "+00007.5".
    EXPECT_DOUBLE_EQ(physical->F_getCurrentUnit().m_multiplier, 0.3048);
    EXPECT_DOUBLE_EQ(physical->F_getCurrentUnit().m_offset, -2.5);
    std::string text;
    physical->F_format(3.048, text);
    EXPECT_EQ(text, "+00007.5");

    const auto* numeric = F_formatter<CNumericValueAdaptor>(record, 7);
    ASSERT_NE(numeric, nullptr);
    // The same string is used again, so the formatter must replace its content and not append to
    // it. Two decimals and a comma turn 12.3456 into "12,35", rounded and not cut.
    numeric->F_format(12.3456, text);
    EXPECT_EQ(text, "12,35");
}

TEST_F(ExportTemplateFile, ExtensionHasItsDotAndDefault)
{
    // The smallest template that loads: it has no parameter and no spatial reference, and its
    // record has no fields. An empty record separator is accepted too.
    const std::string block =
        "<title>t</title><author>a</author><version>1</version><description>d</description>"
        "<dataSource id=\"n\" defaultLabel=\"N\"/>"
        "<record primaryDataSource=\"n\" fieldSeparator=\",\" recordSeparator=\"\"/>";
    // A missing element gives the default, while an empty one does not: it counts as an extension
    // without a dot and becomes ".". A dot is added to "csv" but not doubled in ".nav".
    const std::pair<std::string, std::string> cases[] = {
        {"", ".txt"},
        {"<recommendedExtension>csv</recommendedExtension>", ".csv"},
        {"<recommendedExtension/>", "."},
        {"<recommendedExtension>.nav</recommendedExtension>", ".nav"}};
    for (const auto& [element, extension] : cases)
    {
        std::unique_ptr<CStorageXmlException> exception;
        // The element is put after the record, so these cases also show that the reader does not
        // need it at a fixed place.
        const auto tpl = Storage_Xml::F_loadExportTemplate(
            F_write("t.xml", "<exportTemplate>" + block + element + "</exportTemplate>"), exception);
        ASSERT_TRUE(tpl) << element;
        EXPECT_EQ(tpl->F_getRecommendedExtension(), extension) << element;
    }
}

// Each refused template with the message it gives ("" for none).
TEST_F(ExportTemplateFile, RefusedTemplatesAndTheirMessages)
{
    // Valid when used once. Used twice in a record it defines xe a second time, which gives the
    // refusal for a variable that is already defined.
    const std::string transformation =
        "<coordinateTransformation sourceSRS=\"geo\" targetSRS=\"geo\" "
        "sourceX=\"nav.lon\" sourceY=\"nav.lat\" targetX=\"$xe\" targetY=\"$yn\"/>";
    // Faults fall into two groups, with and without a message, and similar ones can differ: a
    // source without a data source name (".id") is reported, but one without a field name ("nav.")
    // is not. A refused divisor is shown as the number that was read, so "0" in the file appears
    // as "0.0" in the message. The star stands for a message of any wording, used for XML that
    // breaks off.
    const std::pair<std::string, std::string> cases[] = {
        {"<other/>", ""},
        {"<exportTemplate><author>a</author></exportTemplate>", ""},
        {F_template("<filter source=\"nav.id\" value=\"$\"/>"),
         "bad attribute value ('value'=\"$\") on element 'filter'"},
        {F_template("<filter source=\"nav.id\" value=\"p\"/>"),
         "bad attribute value ('value'=\"p\") on element 'filter'"},
        {F_template("<filter source=\".id\" value=\"$p\"/>"),
         "bad attribute value ('source'=\".id\") on element 'filter'"},
        {F_template("<filter source=\"nav.\" value=\"$p\"/>"), ""},
        {F_template("<filter source=\"nav.id\" value=\"$q\"/>"), "the parameter 'q' is not defined"},
        {F_template("<filter source=\"gps.id\" value=\"$p\"/>"), "the data source 'gps' is not defined"},
        {F_template(transformation + transformation), "the variable 'xe' is already defined"},
        {F_template("<coordinateTransformation sourceSRS=\"geo\" targetSRS=\"geo\" sourceX=\"nav.lon\" "
                    "sourceY=\"gps.lat\" targetX=\"$xe\" targetY=\"$yn\"/>"),
         "bad attribute value ('sourceY'=\"gps.lat\") on element 'coordinateTransformation'"},
        {F_template("<coordinateTransformation sourceSRS=\"geo\" targetSRS=\"geo\" sourceX=\"nav.lon\" "
                    "sourceY=\"nav.lat\" targetX=\"$xe\" targetY=\"$xe\"/>"),
         "the variable 'xe' is already defined"},
        {F_template("<coordinateTransformation sourceSRS=\"geo\" targetSRS=\"geo\" sourceX=\"nav.lon\" "
                    "sourceY=\"nav.lat\" "
                    "sourceZ=\"nav.h\" targetX=\"$xe\" targetY=\"$yn\" targetZ=\"$h.1\"/>"),
         "bad attribute value ('targetZ'=\"$h.1\") on element 'coordinateTransformation'"},
        {F_template("<coordinateTransformation sourceSRS=\"geo\" targetSRS=\"none\" sourceX=\"nav.lon\" "
                    "sourceY=\"nav.lat\" targetX=\"$xe\" targetY=\"$yn\"/>"),
         ""},
        {F_template("<field source=\"$zz\"/>"), "the variable 'zz' is not defined"},
        {F_template("<field source=\"gps.x\"/>"), "the data source 'gps' is not defined"},
        {F_template("<field source=\"nav\"/>"), ""},
        {F_template(F_formatterField("type=\"numeric\" decimalSeparator=\", \"")), ""},
        {F_template(F_formatterField("type=\"Numeric\"")), ""},
        {F_template(F_formatterField("type=\"physical\" multiplier=\"2\" divisor=\"0\"")),
         "bad attribute value ('divisor'=\"0.0\") on element 'formater'"},
        {F_template(F_formatterField("type=\"physical\" multiplier=\"1,5\" divisor=\"1\" offset=\"0\"")), ""},
        {F_template(F_formatterField("type=\"physical\" divisor=\"2\" offset=\"1\"")), ""},
        {F_template(F_formatterField("type=\"physical\" multiplier=\"0\" divisor=\"2\"")), ""},
        {F_template(F_formatterField("type=\"timestamp\" mode=\"absolute\"")), ""},
        {F_template(
             F_formatterField("type=\"timestamp\" mode=\"elapsed\" notation=\"elapsedTime\" unit=\"sec\"")),
         ""},
        {F_template(F_formatterField("type=\"timestamp\" notation=\"elapsedTime\"")), ""},
        {F_template(F_formatterField("type=\"latitude\" precision=\"-1\"")), ""},
        {"<exportTemplate><title>", "*"},
    };
    for (const auto& [text, message] : cases)
    {
        // Made anew for each case; a message left by the case before would otherwise hide a
        // refusal that gives none.
        std::unique_ptr<CStorageXmlException> exception;
        EXPECT_FALSE(Storage_Xml::F_loadExportTemplate(F_write("t.xml", text), exception)) << text;
        if (message.empty())
        {
            // The absence of a message is part of what is tested: callers see a null result with a
            // null exception and must handle that pair.
            EXPECT_FALSE(exception) << text << ": "
                                    << (exception ? exception->F_getMessage() : std::string());
            continue;
        }
        // An EXPECT followed by a test of the pointer, and not an ASSERT, lets the loop go on to
        // the remaining templates when one gives no exception.
        EXPECT_TRUE(exception) << text;
        if (exception)
        {
            if (message != "*")
            {
                EXPECT_NE(exception->F_getMessage().find(message), std::string::npos)
                    << exception->F_getMessage();
            }
            // The code is the same for faults in the content and for XML that does not parse.
            EXPECT_EQ(exception->F_getCode(), 1);
        }
    }
}

TEST_F(ExportTemplateFile, ShortVariableNamesAndDefaultsAreAccepted)
{
    // Covers forms at the edge of what is accepted: variable names of one letter, a source height
    // without a target, a notation given as a number, and formatters with most attributes left
    // out. The plain text field comes last, so the formatters are at the indexes 1 to 3.
    const std::string text = F_template(
        "<coordinateTransformation sourceSRS=\"geo\" targetSRS=\"geo\" sourceX=\"nav.lon\" "
        "sourceY=\"nav.lat\" sourceZ=\"nav.h\" targetX=\"$x\" targetY=\"$y\"/>"
        "<field source=\"$x\"/>" +
        F_formatterField("type=\"timestamp\" mode=\"elapsed\" notation=\"1\"") +
        F_formatterField("type=\"latitude\"") +
        F_formatterField("type=\"physical\" multiplier=\"2\" divisor=\"4\"") + "<field>const</field>");
    std::unique_ptr<CStorageXmlException> exception;
    const auto tpl = Storage_Xml::F_loadExportTemplate(F_write("t.xml", text), exception);
    ASSERT_TRUE(tpl) << (exception ? exception->F_getMessage() : std::string());
    const CUdtRecord& record = *tpl->F_getRecords().front();
    ASSERT_EQ(record.F_getFields().size(), 5u);
    // Without a unit the elapsed time is in seconds, and the notation "1" gives the same kind of
    // formatter as a notation given by name.
    EXPECT_EQ(F_formatter<CDateTimeSpanAdaptor>(record, 1)->F_getSecondsAdaptor().F_getCurrentUnit().m_symbol,
              "s");
    EXPECT_EQ(F_formatter<CLatitudeLongitudeAdaptor>(record, 2)->F_getNotation(), 0);
    std::string text2;
    // The multiplier of the unit is the quotient 2 / 4 = 0.5, and a value is divided by it: 1.0 /
    // 0.5 = 2. The three decimals are the default, as the file gives no precision.
    F_formatter<CPhysicalValueAdaptor>(record, 3)->F_format(1.0, text2);
    EXPECT_EQ(text2, "2.000");
}

// A template with every kind the model holds, as the GUI builds it.
std::unique_ptr<CUdtUserDefinedTemplate> F_buildTemplate()
{
    auto tpl = std::make_unique<CUdtUserDefinedTemplate>();
    // The title has the characters that XML reserves, so it survives only if the writer escapes
    // them and the reader restores them.
    tpl->P_setTitle("Written <&> \"title\"");
    tpl->P_setAuthor("GUI");
    tpl->P_setVersion("3");
    tpl->P_setDescription("line one\nline two");
    tpl->P_setRecommendedExtension(".nav");
    // Mixes a tab, both kinds of line end and a backslash. The backslash stands before an s, which
    // has no special meaning when read back; before an n the writer would have to refuse it.
    tpl->P_setHeader("H1\tcol\r\nback\\slash\n");
    tpl->P_setFooter("");
    // The names declared from here on are the ones that the record uses below: the filters refer
    // to the parameters, and the fields and transformations to the data sources and spatial
    // references.
    tpl->F_addParameter("beacon", CUdtVariable::E_word, "beacon id");
    tpl->F_addParameter("level", CUdtVariable::E_double, "");
    tpl->F_addDataSource("nav", "INS_NAV");
    tpl->F_addDataSource("usbl", "USBL_1");
    tpl->F_addSpatialReference("WGS 84", CUdtSpatialReference::E_epsg, "4326");
    tpl->F_addSpatialReference("lambert", CUdtSpatialReference::E_wkt, "PROJCS[\"x\"]");
    tpl->F_addSpatialReference("esri", CUdtSpatialReference::E_esri, "GEOGCS[\"y\"]");
    // The template keeps the record, and the pointer only serves to fill it; it must not be used
    // after the template is gone.
    CUdtRecord* record = tpl->F_addRecord("nav", ";", "\r\n", true);
    record->F_addFilter("usbl", "beaconId", "beacon");
    record->F_addFilter("nav", "level", "level");
    // Three-dimensional, with a height on both sides. It defines the variables e, n and u, two of
    // which are shown by fields further down.
    record->F_addCoordinateTransformation("WGS 84", "lambert", "nav", "longitude", "latitude", "altitude",
                                          "e", "n", "u");
    // Empty names for the height on both sides make this one two-dimensional. Its variables need
    // names of their own, e2 and n2, because the reader refuses a variable that is defined twice
    // in a record.
    record->F_addCoordinateTransformation("WGS 84", "esri", "usbl", "longitude", "latitude", "", "e2", "n2",
                                          "");
    record->F_addConstantField("$PIXSE");
    // The spaces at both ends belong to the constant and must not be trimmed by the writer or the
    // reader.
    record->F_addConstantField("  spaced  ");
    record->F_addVariableField("e")->P_setFormatter(std::make_unique<CNumericValueAdaptor>());
    // A field without a formatter, next to one that has one, makes the writer handle both cases
    // for a variable.
    record->F_addVariableField("u");
    record->F_addDataSourceField("usbl", "depth");
    auto physical = std::make_unique<CPhysicalValueAdaptor>();
    // Neither number is easy to write as text: 0.1 has no exact binary form, and -1e-7 would
    // become zero with six decimals.
    physical->F_addUnit("unit", 0.1, 3.0, -1e-7, "");
    physical->P_setShowSymbol(false);
    physical->P_setDecimals(5);
    physical->P_setWidth(12);
    physical->P_setPlusSign(true);
    physical->P_setDecimalSeparator(",");
    record->F_addDataSourceField("nav", "heading")->P_setFormatter(std::move(physical));
    // The argument chooses between the two uses of the class: true for a latitude, false for the
    // longitude below.
    auto latitude = std::make_unique<CLatitudeLongitudeAdaptor>(true);
    latitude->P_setNotation(CLatitudeLongitudeAdaptor::E_degreesMinutesSeconds);
    latitude->P_setDegreeSign("d");
    latitude->P_setSecondSign("s");
    record->F_addDataSourceField("nav", "latitude")->P_setFormatter(std::move(latitude));
    auto longitude = std::make_unique<CLatitudeLongitudeAdaptor>(false);
    longitude->P_setSigned(true);
    longitude->P_setSpacedLetter(false);
    record->F_addDataSourceField("nav", "longitude")->P_setFormatter(std::move(longitude));
    auto date = std::make_unique<CDateTimeAdaptor>();
    date->P_setMode(CDateTimeAdaptor::E_weekSeconds);
    date->P_setDateTimeSeparator("\t");
    // A single backslash as separator ends its text, so no letter follows that could turn it into
    // an escape when it is read back.
    date->P_setDateSeparator("\\");
    date->P_setDecimals(6);
    date->P_setTimeShown(false);
    record->F_addDataSourceField("nav", "date")->P_setFormatter(std::move(date));
    auto span = std::make_unique<CDateTimeSpanAdaptor>();
    span->P_setMode(CDateTimeSpanAdaptor::E_dayHourMinuteSecond);
    span->P_setTimeSeparator("-");
    span->P_setDecimalSeparator(",");
    span->F_getSecondsAdaptor().F_selectUnit("ms");
    // The formatter passes to the field, and the local pointer is empty afterwards, so all
    // settings must be made before this line.
    record->F_addDataSourceField("usbl", "date")->P_setFormatter(std::move(span));
    return tpl;
}

TEST_F(ExportTemplateFile, WrittenTemplatesValidateAndReadBackTheSame)
{
    const auto tpl = F_buildTemplate();
    std::unique_ptr<CStorageXmlException> exception;
    const std::string first = (m_folder / "first.xml").string();
    ASSERT_TRUE(Storage_Xml::F_saveExportTemplate(*tpl, first, exception))
        << (exception ? exception->F_getMessage() : std::string());

    // The schema is tried on the file just written and on the stored example, so it is held to
    // both the writer and the reader.
    for (const std::string& path : {first, c_data + "/export_template_full.xml"})
    {
        std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
        // Failure without a parse error is reported as a schema that could not be read, which
        // separates a wrong path from a template that does not validate.
        EXPECT_TRUE(Storage_Xml::F_validateXmlFile(path, c_schema, parseError))
            << path << ": " << (parseError ? parseError->F_getReason() : std::string("schema not read"));
    }

    const auto read = Storage_Xml::F_loadExportTemplate(first, exception);
    ASSERT_TRUE(read) << (exception ? exception->F_getMessage() : std::string());
    EXPECT_EQ(read->F_getTitle(), tpl->F_getTitle());
    EXPECT_EQ(read->F_getDescription(), tpl->F_getDescription());
    EXPECT_EQ(read->F_getHeader(), tpl->F_getHeader());
    // XML parsers turn a literal carriage return and line feed into a line feed, and line ends in
    // attributes into spaces. The pair can come back only because it is written in escaped form.
    EXPECT_EQ(read->F_getRecords().front()->F_getRecordSeparator(), "\r\n");
    EXPECT_EQ(dynamic_cast<const CUdtFieldConstant&>(*read->F_getRecords().front()->F_getFields()[1])
                  .F_getConstantText(),
              "  spaced  ");
    // What was read writes the same file again: nothing of the template was lost on the way.
    const std::string second = (m_folder / "second.xml").string();
    ASSERT_TRUE(Storage_Xml::F_saveExportTemplate(*read, second, exception));
    // Comparing the bytes covers the parts that have no check of their own above, such as the
    // filters, transformations and formatters.
    EXPECT_EQ(F_read(first), F_read(second));
    std::remove(second.c_str());
}

TEST_F(ExportTemplateFile, SchemaRefusesWhatTheReaderCannotTake)
{
    // Most of these are also refused by the reader without a message, so validation is where a
    // user can learn the reason. The third case declares the data source nav a second time, next
    // to the one that is already in the common declarations.
    const std::string cases[] = {
        F_template(F_formatterField("type=\"Numeric\"")),
        F_template("<filter source=\"nav.id\" value=\"p\"/>"),
        F_template("<field source=\"nav.x\"/>", "<dataSource id=\"nav\" defaultLabel=\"again\"/>"),
        "<exportTemplate><title>t</title></exportTemplate>",
        F_template(F_formatterField("type=\"physical\" multiplier=\"1,5\" divisor=\"1\"")),
    };
    for (const std::string& text : cases)
    {
        std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
        EXPECT_FALSE(Storage_Xml::F_validateXmlFile(F_write("bad.xml", text), c_schema, parseError)) << text;
        // The error must be present as well: a schema that could not be read also gives false, and
        // the test would then pass without having checked a template.
        EXPECT_TRUE(parseError) << text;
    }
}

TEST_F(ExportTemplateFile, WriterRefusesWhatItCannotWriteAndKeepsTheFile)
{
    // The old content is a marker: if the writer opened the target before it had checked the
    // template, this text would be lost.
    const std::string path = F_write("kept.xml", "old");
    std::unique_ptr<CStorageXmlException> exception;
    // A template with nothing set lacks what the file requires, and unlike many refusals of the
    // reader this one comes with an exception.
    CUdtUserDefinedTemplate empty;
    EXPECT_FALSE(Storage_Xml::F_saveExportTemplate(empty, path, exception));
    EXPECT_TRUE(exception);

    // A backslash before "n" has no escaped form: it would read back as a line feed.
    auto tpl = F_buildTemplate();
    // In the file's notation the text C:\new would contain a backslash and an n, the same two
    // characters as an escaped line feed.
    tpl->P_setHeader("C:\\new");
    EXPECT_FALSE(Storage_Xml::F_saveExportTemplate(*tpl, path, exception));
    ASSERT_TRUE(exception);
    // The exception variable still held the refusal of the empty template before this save, so
    // only the name of the header shows that it was set anew.
    EXPECT_NE(exception->F_getMessage().find("header"), std::string::npos) << exception->F_getMessage();
    // Checked once after both refusals, since either of them could have damaged the file.
    EXPECT_EQ(F_read(path), "old");
}

} // namespace
