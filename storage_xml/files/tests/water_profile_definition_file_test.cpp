// Water-profile definition files: a golden file read and written back, the salinity's conversion,
// and the failure table.

#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/files/water_profile_definition_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Business_DataIO::CWpdDefinition;
using Storage_Xml::CStorageXmlException;

// Reads and writes water-profile definition files and compares both directions. This golden text
// is the exact output expected from a save, down to the indentation, the declaration and the final
// newline, so it serves as input and as reference. The fixture's P_write and P_read move text to
// and from a temporary folder around the loader and the saver. The remaining tests cover the
// salinity column, which keeps no conversion, and the refused files.
const char* const c_golden =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\n"
    "<waterProfileDefinition skipLines=\"3\" columnSeparator=\";\">\n"
    "  <conductivity column=\"2\" multiplier=\"1\" divisor=\"1000\" offset=\"0\"/>\n"
    "  <temperature column=\"3\"/>\n"
    "  <salinity column=\"5\"/>\n"
    "  <speedOfSound column=\"7\" multiplier=\"0.5\" divisor=\"2\" offset=\"-1.25\"/>\n"
    "</waterProfileDefinition>\n";

struct WaterProfileDefinitionFile : testing::Test
{
    // The folder is asked for once per test, and both the definition and the saved copy go below
    // it.
    void SetUp() override { m_folder = m_temporary.F_folder(); }

    std::string P_write(const std::string& text)
    {
        const fs::path path = m_folder / "definition.wpd";
        // Closing at the end of the statement puts the whole text on disk before the path is
        // returned.
        std::ofstream(path) << text;
        return path.string();
    }
    std::string P_read(const std::string& path)
    {
        std::ifstream stream(path);
        std::ostringstream text;
        // Copies the whole file in one step, keeping line ends and blanks, which the exact
        // comparison with the golden text relies on.
        text << stream.rdbuf();
        return text.str();
    }

    Test_Support::CTemporaryFolder m_temporary{"water_profile"};
    fs::path m_folder;
};

// The round trip also fixes how conversions are written. Temperature has the default conversion
// and comes back with its column alone, while conductivity, where only the divisor 1000 differs
// from the defaults, keeps all three attributes including multiplier 1 and offset 0.
TEST_F(WaterProfileDefinitionFile, GoldenFileReadsAndWritesBackUnchanged)
{
    std::unique_ptr<CStorageXmlException> exception;
    const auto definition = Storage_Xml::F_loadWaterProfileDefinition(P_write(c_golden), exception);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(definition->F_getLinesToSkip(), 3);
    EXPECT_EQ(definition->F_getColumnSeparator(), ";");
    const auto& conductivity = definition->F_getColumn(CWpdDefinition::E_conductivity);
    EXPECT_EQ(conductivity.m_index, 2);
    EXPECT_EQ(conductivity.m_divisor, 1000.0);
    // An index of -1 marks a quantity the file does not mention. Pressure has no element in the
    // golden text and must not gain one on saving.
    EXPECT_EQ(definition->F_getColumn(CWpdDefinition::E_pressure).m_index, -1);
    EXPECT_EQ(definition->F_getColumn(CWpdDefinition::E_speedOfSound).m_offset, -1.25);

    const std::string saved = (m_folder / "saved.wpd").string();
    ASSERT_TRUE(Storage_Xml::F_saveWaterProfileDefinition(*definition, saved, exception));
    // A comparison of the full text, so a change in element order, number format or declaration
    // fails here even if the file would still load.
    EXPECT_EQ(P_read(saved), c_golden);
}

// The conversion of a salinity column is dropped in both directions: ignored when read and left
// out when written.
TEST_F(WaterProfileDefinitionFile, SalinityKeepsOnlyItsColumn)
{
    std::unique_ptr<CStorageXmlException> exception;
    const auto definition = Storage_Xml::F_loadWaterProfileDefinition(
        P_write(
            "<waterProfileDefinition skipLines=\"0\" columnSeparator=\";\">"
            "<salinity column=\"4\" multiplier=\"2\" divisor=\"3\" offset=\"1\"/></waterProfileDefinition>"),
        exception);
    ASSERT_NE(definition, nullptr);
    const auto& salinity = definition->F_getColumn(CWpdDefinition::E_salinity);
    EXPECT_EQ(salinity.m_index, 4);
    // The file gave 2, 3 and 1; the column holds the neutral values instead, multiplier 1, divisor
    // 1 and offset 0.
    EXPECT_EQ(salinity.m_multiplier, 1.0);
    EXPECT_EQ(salinity.m_divisor, 1.0);
    EXPECT_EQ(salinity.m_offset, 0.0);

    CWpdDefinition written;
    // Puts a conversion straight into the model, bypassing the loader that would have dropped it,
    // so the saver has to leave it out by itself.
    written.F_getColumn(CWpdDefinition::E_salinity) = {6, 2.0, 3.0, 1.0};
    const std::string saved = (m_folder / "saved.wpd").string();
    ASSERT_TRUE(Storage_Xml::F_saveWaterProfileDefinition(written, saved, exception));
    // The search text includes the closing of the element, so an extra attribute after column
    // would make it fail.
    EXPECT_NE(P_read(saved).find("<salinity column=\"6\"/>"), std::string::npos);
}

// 128 characters are the longest separator accepted; 129 are refused in the failure table. Zero
// skipped lines is a valid value, and a root without children is a valid definition.
TEST_F(WaterProfileDefinitionFile, SeparatorOf128CharactersLoadsAndSkipLinesZeroGivesNoColumns)
{
    std::unique_ptr<CStorageXmlException> exception;
    const auto definition = Storage_Xml::F_loadWaterProfileDefinition(
        P_write("<waterProfileDefinition skipLines=\"0\" columnSeparator=\"" + std::string(128, ';') +
                "\"/>"),
        exception);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->F_getColumnSeparator().size(), 128u);
    // Walks all quantities by number, so one added below QUANTITY_COUNT is covered without
    // touching the test.
    for (int32_t quantity = 0; quantity < CWpdDefinition::QUANTITY_COUNT; ++quantity)
        EXPECT_EQ(definition->F_getColumn(static_cast<CWpdDefinition::E_quantity>(quantity)).m_index, -1);
}

// Both root attributes are required, and skipLines must be a number that is not negative. Columns
// count from 1, so column 0 is refused, which keeps it distinct from the -1 of an unused quantity.
// A divisor of 0 is refused as well.
TEST_F(WaterProfileDefinitionFile, FailuresGiveTheirMessages)
{
    // Opens a valid root for the cases whose flaw lies in a child element; each of them closes it
    // itself.
    const std::string root = "<waterProfileDefinition skipLines=\"0\" columnSeparator=\";\">";
    const struct
    {
        std::string text;
        // skipLines 4294967295 is 2^32 - 1, which would become -1 if squeezed into a signed 32-bit
        // integer, so it has to be refused as out of range. The last case shows that salinity's
        // conversion attributes are still checked, although their values are not kept.
        std::string message;
    } cases[] = {
        {"<other/>", "element 'waterProfileDefinition' is missing"},
        {"<waterProfileDefinition columnSeparator=\";\"/>",
         "cannot access to attribute 'skipLines' on element 'waterProfileDefinition'"},
        {"<waterProfileDefinition skipLines=\"-1\" columnSeparator=\";\"/>",
         "bad attribute value ('skipLines') on element 'waterProfileDefinition'"},
        {"<waterProfileDefinition skipLines=\"x\" columnSeparator=\";\"/>",
         "bad attribute value ('skipLines') on element 'waterProfileDefinition'"},
        {"<waterProfileDefinition skipLines=\"4294967295\" columnSeparator=\";\"/>",
         "bad attribute value ('skipLines') on element 'waterProfileDefinition'"},
        {"<waterProfileDefinition skipLines=\"0\"/>",
         "cannot access to attribute 'columnSeparator' on element 'waterProfileDefinition'"},
        {"<waterProfileDefinition skipLines=\"0\" columnSeparator=\"" + std::string(129, ';') + "\"/>",
         "columnSeparator is too long (128 cars max)"},
        {root + "<temperature/></waterProfileDefinition>",
         "cannot access to attribute 'column' on element 'temperature'"},
        {root + "<temperature column=\"0\"/></waterProfileDefinition>",
         "bad attribute value ('column') on element 'temperature'"},
        {root + "<temperature column=\"2\" divisor=\"0\"/></waterProfileDefinition>",
         "bad attribute value ('divisor') on element 'temperature'"},
        {root + "<density column=\"2\" multiplier=\"two\"/></waterProfileDefinition>",
         "bad attribute value ('multiplier') on element 'density'"},
        {root + "<salinity column=\"2\" offset=\"\"/></waterProfileDefinition>",
         "bad attribute value ('offset') on element 'salinity'"},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.text);
        std::unique_ptr<CStorageXmlException> exception;
        EXPECT_EQ(Storage_Xml::F_loadWaterProfileDefinition(P_write(item.text), exception), nullptr);
        // Ends the test here if no reason was given, since the next line dereferences the pointer.
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(exception->F_getMessage(), item.message);
    }
}

// The target folder does not exist and the saver does not create it. Unlike a failed load, a
// failed save leaves the exception empty, so the caller must rely on the returned bool.
TEST_F(WaterProfileDefinitionFile, FailedSaveGivesFalseWithoutReason)
{
    std::unique_ptr<CStorageXmlException> exception;
    EXPECT_FALSE(Storage_Xml::F_saveWaterProfileDefinition(
        CWpdDefinition(), (m_folder / "missing" / "x.wpd").string(), exception));
    EXPECT_EQ(exception, nullptr);
}

} // namespace
