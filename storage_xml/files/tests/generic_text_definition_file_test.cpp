// Generic-text definitions: a golden definition read whole, the separators' escapes, the records
// the model refuses, and the failure table.

#include "storage_xml/files/generic_text_definition_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Business_DataIO::CGenericTextDefinition;
using Business_DataIO::CValue;
using Storage_Xml::CStorageXmlException;

// Writes small generic-text definitions to a temporary XML file, loads them and checks the model
// or the message that comes back. The fixture owns one path: P_load overwrites it with the given
// text and hands it to the loader, so each load sees just the last text written. A load answers
// through two channels, the returned definition and the exception pointer, and the tests check
// their combinations: definition alone, exception alone, or both when the flaw is tolerated. The
// separator decoder is also tested directly, without a file.
struct GenericTextDefinitionFile : testing::Test
{
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from overwriting each
        // other's file.
        m_path = fs::temp_directory_path() / ("generic_text_" + std::to_string(::getpid()) + ".xml");
    }
    // Runs even when an ASSERT ends the test early. fs::remove just returns false when there is no
    // file, so a test that wrote nothing passes through here too.
    void TearDown() override { fs::remove(m_path); }

    std::unique_ptr<CGenericTextDefinition> P_load(const std::string& text,
                                                   std::unique_ptr<CStorageXmlException>& exception)
    {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the loader opens it; a named stream could leave the text in its
        // buffer.
        std::ofstream(m_path) << "<?xml version=\"1.0\"?>\n" << text;
        return Storage_Xml::F_loadGenericTextDefinition(m_path.string(), exception);
    }

    fs::path m_path;
};

TEST_F(GenericTextDefinitionFile, GoldenDefinitionReadsWhole)
{
    std::unique_ptr<CStorageXmlException> exception;
    // Both records stand before the channel they name, so the loader has to resolve channels
    // independently of document order. The recordSeparator reaches the XML as two characters, a
    // backslash and an n.
    const auto definition =
        P_load("<genericTextDefinition columnSeparator=\";\" recordSeparator=\"\\n\">"
               "<tagLine>HEADER</tagLine>"
               "<record when=\"$POS\" channel=\"pos\">"
               "<field name=\"lat\" value=\"a*2\"/>"
               "<column name=\"a\" type=\"double\" multiplier=\" 2 \" divisor=\"4\" offset=\"-1\"/>"
               "<column name=\"n\" type=\"int\" multiplier=\"junk\"/>"
               "</record>"
               "<record when=\"$VEL\" channel=\"pos\"/>"
               "<channel label=\"pos\" description=\"Position\" type=\"gps\" version=\"3\"/>"
               "</genericTextDefinition>",
               exception);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(definition->F_getColumnSeparator(), ";");
    // One newline character: the two-character escape in the attribute has been decoded.
    EXPECT_EQ(definition->F_getRecordSeparator(), "\n");
    EXPECT_EQ(definition->F_getTagLine(), "HEADER");
    ASSERT_EQ(definition->F_getChannels().size(), 1u);
    EXPECT_EQ(definition->F_getChannels()[0]->F_getVersion(), 3);
    ASSERT_EQ(definition->F_getRecords().size(), 2u);
    // Records are looked up by their when text. The two records share a channel, which is allowed
    // as long as their when values differ.
    const auto& record = *definition->F_findRecord("$POS");
    // Compares addresses, not contents: the record must refer to the channel object the definition
    // holds, not to an equal copy.
    EXPECT_EQ(&record.F_getChannel(), definition->F_getChannels()[0].get());
    ASSERT_EQ(record.F_getColumns().size(), 2u);
    EXPECT_EQ(record.F_getColumns()[0]->F_getType(), CValue::E_double);
    // Blanks around the number are tolerated: \" 2 \" reads as 2.0.
    EXPECT_EQ(record.F_getColumns()[0]->F_getMultiplier(), 2.0);
    EXPECT_EQ(record.F_getColumns()[0]->F_getDivisor(), 4.0);
    // The unreadable multiplier of an int column falls back to 1.0 without an exception. On a
    // float column an unreadable divisor refuses the file, as the failure table shows.
    EXPECT_EQ(record.F_getColumns()[1]->F_getMultiplier(), 1.0);
    ASSERT_EQ(record.F_getFields().size(), 1u);
    EXPECT_EQ(record.F_getFields()[0]->F_getValue(), "a*2");
}

// Missing separators fall back to a tab and CR LF. An empty tagLine is a tolerated flaw: the
// caller gets a usable definition and an exception together, so a non-null exception alone does
// not mean the load failed.
TEST_F(GenericTextDefinitionFile, EmptyRootGivesDefaultsAndEmptyTagLineIsReportedWithTheDefinition)
{
    std::unique_ptr<CStorageXmlException> exception;
    auto definition = P_load("<genericTextDefinition/>", exception);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->F_getColumnSeparator(), "\t");
    EXPECT_EQ(definition->F_getRecordSeparator(), "\r\n");
    EXPECT_FALSE(definition->F_hasTagLine());

    definition = P_load("<genericTextDefinition><tagLine/></genericTextDefinition>", exception);
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(definition->F_hasTagLine());
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->F_getMessage(), "tagLine is empty");
}

// A plain TEST under its own suite name, since GoogleTest does not let TEST and TEST_F share a
// suite and no file is needed here.
TEST(GenericTextSeparator, EscapesDecodeOncePerPairLeftToRight)
{
    const struct
    {
        std::string escaped;
        // Doubled backslashes are C++ escaping. The third case holds backslash, backslash, t: the
        // first pair gives one backslash and the t stays a letter, so no tab appears. With three
        // backslashes and a t, the first pair gives a backslash and the second a tab. An unknown
        // pair such as backslash x, and a lone backslash at the end, stay as they are.
        std::string text;
    } cases[] = {
        {"\\t", "\t"},          {";", ";"},         {"\\\\t", "\\t"},
        {"\\\\\\t", "\\\t"},    {"\\r\\n", "\r\n"}, {"\\a\\b\\f\\v", "\a\b\f\v"},
        {"\\'\\\"\\?", "'\"?"}, {"\\x", "\\x"},     {"end\\", "end\\"},
        {"\\\\\\\\", "\\\\"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Storage_Xml::F_decodeSeparator(item.escaped), item.text) << item.escaped;
}

// Each text must give no definition and exactly this message. The limits are tested one step past
// the edge, 129 characters against a maximum of 128. A record without when admits no second
// record, whether or not that one has a when. Columns and fields are unique by name within their
// record, even when the type or value differs, and type names are case-sensitive.
TEST_F(GenericTextDefinitionFile, FailuresGiveTheirMessages)
{
    // Placed after the records in the cases below, so an undefined channel is reported because the
    // name is unknown and not because the channel comes later.
    const std::string channel = "<channel label=\"c\" description=\"d\" type=\"t\" version=\"1\"/>";
    const struct
    {
        std::string text;
        // Compared in full, so the wording, including the quoted attribute and element names, is
        // part of what the loader must keep. A negative version gives the same message as a
        // missing one.
        std::string message;
    } cases[] = {
        {"<other/>", "element 'genericTextDefinition' is missing"},
        {"<genericTextDefinition columnSeparator=\"" + std::string(129, ';') + "\"/>",
         "columnSeparator is too long (128 cars max)"},
        {"<genericTextDefinition recordSeparator=\"" + std::string(129, ';') + "\"/>",
         "recordSeparator is too long (128 cars max)"},
        {"<genericTextDefinition><channel label=\"c\" description=\"d\" type=\"t\"/></genericTextDefinition>",
         "cannot access to attribute 'version' on element 'channel'"},
        {"<genericTextDefinition><channel label=\"c\" description=\"d\" type=\"t\" version=\"-1\"/>"
         "</genericTextDefinition>",
         "cannot access to attribute 'version' on element 'channel'"},
        {"<genericTextDefinition>" + channel + channel + "</genericTextDefinition>",
         "channel c is duplicated"},
        {"<genericTextDefinition><record/>" + channel + "</genericTextDefinition>",
         "cannot access to attribute 'channel' on element 'record'"},
        {"<genericTextDefinition><record channel=\"x\"/>" + channel + "</genericTextDefinition>",
         "undefined channel: x"},
        {"<genericTextDefinition><record channel=\"c\"/><record channel=\"c\"/>" + channel +
             "</genericTextDefinition>",
         "can't create record (channel=c)"},
        {"<genericTextDefinition><record channel=\"c\"/><record when=\"A\" channel=\"c\"/>" + channel +
             "</genericTextDefinition>",
         "can't create record (when=A, channel=c)"},
        {"<genericTextDefinition><record when=\"A\" channel=\"c\"/><record when=\"A\" channel=\"c\"/>" +
             channel + "</genericTextDefinition>",
         "can't create record (when=A, channel=c)"},
        {"<genericTextDefinition><record channel=\"c\"><column name=\"a\" type=\"Double\"/></record>" +
             channel + "</genericTextDefinition>",
         "bad attribute value ('type'=\"Double\") on element 'column'"},
        {"<genericTextDefinition><record channel=\"c\"><column name=\"a\" type=\"float\" "
         "divisor=\"x\"/></record>" +
             channel + "</genericTextDefinition>",
         "cannot access to attribute 'divisor' on element 'column'"},
        {"<genericTextDefinition><record channel=\"c\"><column name=\"timeStamp\" type=\"int\"/></record>" +
             channel + "</genericTextDefinition>",
         "reserved column name timeStamp (type=int)"},
        {"<genericTextDefinition><record channel=\"c\"><column name=\"a\" type=\"int\"/>"
         "<column name=\"a\" type=\"byte\"/></record>" +
             channel + "</genericTextDefinition>",
         "can't create column a (type=byte)"},
        {"<genericTextDefinition><record channel=\"c\"><field name=\"\" value=\"1\"/></record>" + channel +
             "</genericTextDefinition>",
         "bad attribute value ('name'=\"\") on element 'field'"},
        {"<genericTextDefinition><record channel=\"c\"><field name=\"f\" value=\"1\"/><field name=\"f\" "
         "value=\"2\"/>"
         "</record>" +
             channel + "</genericTextDefinition>",
         "can't create field f (value=2)"},
        {"<genericTextDefinition><tagLine/><record channel=\"x\"/></genericTextDefinition>",
         "undefined channel: x"},
    };
    for (const auto& item : cases)
    {
        // Adds the XML to any failure message, which tells the cases of the loop apart.
        SCOPED_TRACE(item.text);
        std::unique_ptr<CStorageXmlException> exception;
        EXPECT_EQ(P_load(item.text, exception), nullptr);
        // In the last case the empty tagLine alone would be tolerated, but the undefined channel
        // refuses the file and its message is the one left to the caller.
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(exception->F_getMessage(), item.message);
    }
}

// The accepted side of two limits: 128 separator characters are still allowed, and the reserved
// name timeStamp is matched with its case, so TimeStamp passes as an int column.
TEST_F(GenericTextDefinitionFile, SeparatorOf128CharactersAndTimeStampInOtherCaseLoad)
{
    std::unique_ptr<CStorageXmlException> exception;
    const auto definition = P_load("<genericTextDefinition columnSeparator=\"" + std::string(128, ';') +
                                       "\"><channel label=\"c\" description=\"d\" type=\"t\" version=\"1\"/>"
                                       "<record channel=\"c\"><column name=\"TimeStamp\" "
                                       "type=\"int\"/></record></genericTextDefinition>",
                                   exception);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->F_getColumnSeparator().size(), 128u);
}

TEST_F(GenericTextDefinitionFile, DetectorLoaderReadsTheFile)
{
    std::unique_ptr<CStorageXmlException> exception;
    // Called just to write the file; the result is dropped. The file stays until TearDown, so the
    // loader below can read it again.
    P_load("<genericTextDefinition><tagLine>T</tagLine></genericTextDefinition>", exception);
    const auto loader = Storage_Xml::F_genericTextDefinitionLoader();
    const auto definition = loader(m_path.string());
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->F_getTagLine(), "T");
    // This loader takes no exception argument, so null is the caller's whole sign of failure.
    EXPECT_EQ(loader("/nonexistent/definition.xml"), nullptr);
}

} // namespace
