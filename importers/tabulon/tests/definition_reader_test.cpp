// The generic-text definition files as the importer reads them.
#include "importers/tests/importer_test_support.h"
#include "storage_xml/files/generic_text_definition_file.h"

#include <gtest/gtest.h>

using Business_DataIO::CValue;

namespace
{

// Each test writes its definition text to a file in a temporary folder of its own and loads it
// from there, so the reader is exercised through a real path. The loader fills m_error by
// reference, and the tests look at the returned definition and at that error separately.
class DefinitionReader : public ::testing::Test
{
  protected:
    // Returns none when the definition is refused. A returned definition does not mean that
    // m_error is empty: an empty tag line is reported although the load succeeds.
    std::unique_ptr<Business_DataIO::CGenericTextDefinition> F_load(const std::string& text)
    {
        return Storage_Xml::F_loadGenericTextDefinition(m_folder.F_write("definition.xml", text), m_error);
    }
    // The placeholder lets a comparison fail with readable text when no error was set, instead of
    // going through a null pointer.
    std::string F_errorText() const { return m_error ? m_error->F_getMessage() : std::string("(none)"); }

    Importer_Test::CTemporaryFolder m_folder;
    // Handed to the loader by reference at every load; after a second refusal it holds the message
    // of that second one.
    std::unique_ptr<Storage_Xml::CStorageXmlException> m_error;
};

} // namespace

TEST_F(DefinitionReader, ReadsChannelsRecordsColumnsAndFieldsWithDefaultsAndEscapes)
{
    // The bare root element is a complete definition: columns separated by a tab, records by CR
    // LF, and no tag line expected.
    auto empty = F_load("<genericTextDefinition/>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->F_getColumnSeparator(), "\t");
    EXPECT_EQ(empty->F_getRecordSeparator(), "\r\n");
    EXPECT_FALSE(empty->F_hasTagLine());
    EXPECT_FALSE(m_error);

    // Escapes pass through two layers. The C++ literal puts \r\n\\n into the file, and the reader
    // turns that into CR, LF, one backslash and the letter n; unescaping the same text twice would
    // make a line feed of the last two. The record also names its channel before the channel
    // element appears, so references must be resolved independently of the element order.
    auto definition =
        F_load("<genericTextDefinition columnSeparator=\"\\t;\" recordSeparator=\"\\r\\n\\\\n\">"
               "<tagLine>HEADER</tagLine>"
               "<record when=\"$GPS\" channel=\"GPS\">"
               "<field name=\"date\" value=\"$timeStamp\"/>"
               "<column name=\"lat\" type=\"double\" multiplier=\"2\" divisor=\" 4 \" offset=\"-1.5\"/>"
               "<column name=\"count\" type=\"int\" multiplier=\"not a number\"/>"
               "</record>"
               "<channel label=\"GPS\" description=\"GNSS\" type=\"InsGps\" version=\"3\"/>"
               "</genericTextDefinition>");
    ASSERT_TRUE(definition) << F_errorText();
    EXPECT_EQ(definition->F_getColumnSeparator(), "\t;");
    EXPECT_EQ(definition->F_getRecordSeparator(), "\r\n\\n") << "an escaped backslash stays one backslash";
    EXPECT_EQ(definition->F_getTagLine(), "HEADER");
    ASSERT_EQ(definition->F_getChannels().size(), 1u);
    EXPECT_EQ(definition->F_getChannels()[0]->F_getVersion(), 3);
    // Records are looked up by the text of their "when" attribute, not by the label of their
    // channel.
    const auto* record = definition->F_findRecord("$GPS");
    ASSERT_TRUE(record);
    ASSERT_EQ(record->F_getColumns().size(), 2u);
    EXPECT_EQ(record->F_getColumns()[0]->F_getType(), CValue::E_double);
    EXPECT_EQ(record->F_getColumns()[0]->F_getMultiplier(), 2.0);
    // The attribute is written as " 4 ", so blanks around a number are accepted.
    EXPECT_EQ(record->F_getColumns()[0]->F_getDivisor(), 4.0);
    EXPECT_EQ(record->F_getColumns()[0]->F_getOffset(), -1.5);
    EXPECT_EQ(record->F_getColumns()[1]->F_getMultiplier(), 1.0) << "not read for an int column";
    ASSERT_EQ(record->F_getFields().size(), 1u);
    // The reader keeps the variable as text, dollar sign included; it is replaced by a value only
    // when a record is processed.
    EXPECT_EQ(record->F_getFields()[0]->F_getValue(), "$timeStamp");
}

// The limit is inclusive for both separators: 128 characters load, 129 are refused. The character
// used needs no escape, so its written and its read lengths are the same.
TEST_F(DefinitionReader, SeparatorsOfUpTo128CharactersAndAnEmptyTagLine)
{
    EXPECT_TRUE(F_load("<genericTextDefinition columnSeparator=\"" + std::string(128, ';') + "\"/>"));
    EXPECT_FALSE(F_load("<genericTextDefinition columnSeparator=\"" + std::string(129, ';') + "\"/>"));
    EXPECT_EQ(F_errorText(), "columnSeparator is too long (128 cars max)");
    EXPECT_FALSE(F_load("<genericTextDefinition recordSeparator=\"" + std::string(129, ';') + "\"/>"));
    EXPECT_EQ(F_errorText(), "recordSeparator is too long (128 cars max)");

    // An empty tagLine element is the case where a definition and an error come back together. A
    // caller that took any error for a refusal would reject a definition that is usable.
    auto definition = F_load("<genericTextDefinition><tagLine/></genericTextDefinition>");
    ASSERT_TRUE(definition);
    EXPECT_FALSE(definition->F_hasTagLine());
    EXPECT_EQ(F_errorText(), "tagLine is empty");
}

// Each body holds one fault and is otherwise well formed, so the expected message can only come
// from that fault. The messages are compared whole, which makes their wording part of what the
// test fixes.
TEST_F(DefinitionReader, RefusesWhatBreaksTheFormat)
{
    // A valid channel put into most bodies, so that a record in them does not fail on an undefined
    // channel first. Used twice in one body, it gives the duplicate label.
    const std::string channel = "<channel label=\"A\" description=\"a\" type=\"InsDvl\" version=\"2\"/>";
    const struct
    {
        std::string body;
        // The complete text of the error. A refused record shows its "when" only if it has one, as
        // the two cases of duplicate records show.
        const char* error;
    } cases[] = {
        {"<other/>", "element 'genericTextDefinition' is missing"},
        {"<genericTextDefinition><channel label=\"A\" type=\"T\" version=\"1\"/></genericTextDefinition>",
         "cannot access to attribute 'description' on element 'channel'"},
        {"<genericTextDefinition><channel label=\"A\" description=\"a\" type=\"T\" version=\"-1\"/>"
         "</genericTextDefinition>",
         "cannot access to attribute 'version' on element 'channel'"},
        {"<genericTextDefinition>" + channel + channel + "</genericTextDefinition>",
         "channel A is duplicated"},
        {"<genericTextDefinition><record channel=\"B\"/>" + channel + "</genericTextDefinition>",
         "undefined channel: B"},
        {"<genericTextDefinition>" + channel +
             "<record channel=\"A\"/><record channel=\"A\"/></genericTextDefinition>",
         "can't create record (channel=A)"},
        {"<genericTextDefinition>" + channel +
             "<record when=\"x\" channel=\"A\"/><record when=\"x\" channel=\"A\"/></genericTextDefinition>",
         "can't create record (when=x, channel=A)"},
        {"<genericTextDefinition>" + channel +
             "<record channel=\"A\"><column name=\"v\" type=\"Double\"/></record></genericTextDefinition>",
         "bad attribute value ('type'=\"Double\") on element 'column'"},
        {"<genericTextDefinition>" + channel +
             "<record channel=\"A\"><column name=\"v\" type=\"float\" "
             "divisor=\"x\"/></record></genericTextDefinition>",
         "cannot access to attribute 'divisor' on element 'column'"},
        {"<genericTextDefinition>" + channel +
             "<record channel=\"A\"><column name=\"timeStamp\" "
             "type=\"int\"/></record></genericTextDefinition>",
         "reserved column name timeStamp (type=int)"},
        {"<genericTextDefinition>" + channel +
             "<record channel=\"A\"><column name=\"v\" type=\"int\"/><column name=\"v\" "
             "type=\"byte\"/></record>"
             "</genericTextDefinition>",
         "can't create column v (type=byte)"},
        {"<genericTextDefinition>" + channel +
             "<record channel=\"A\"><field name=\"\" value=\"1\"/></record></genericTextDefinition>",
         "bad attribute value ('name'=\"\") on element 'field'"},
        {"<genericTextDefinition>" + channel +
             "<record channel=\"A\"><field name=\"f\" value=\"1\"/><field name=\"f\" value=\"2\"/></record>"
             "</genericTextDefinition>",
         "can't create field f (value=2)"},
    };
    // The body is added to each failure because the cases share these two lines.
    for (const auto& entry : cases)
    {
        EXPECT_FALSE(F_load(entry.body)) << entry.body;
        EXPECT_EQ(F_errorText(), entry.error) << entry.body;
    }
    // The root element is not closed. The text of a parse error is not compared, only that there
    // is one.
    EXPECT_FALSE(F_load("<genericTextDefinition>"));
    EXPECT_TRUE(m_error) << "a parse error is reported";
    // The reserved name is matched with its case: an int column "timeStamp" is refused above,
    // while "TimeStamp" is an ordinary column.
    EXPECT_TRUE(F_load(
        "<genericTextDefinition>" + channel +
        "<record channel=\"A\"><column name=\"TimeStamp\" type=\"int\"/></record></genericTextDefinition>"))
        << F_errorText();
}
