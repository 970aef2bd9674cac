/*
 * Pins down the observable behaviour of the XML document functions and of the storage's error
 * objects. The fixture tests load and save real files in a temporary folder, while the others
 * parse small texts in memory and check what the readers and writers make of them. Many cases
 * preset an output with a value the call could not produce, which shows whether a failed read left
 * it alone. Exact file bytes and message texts are compared, so a change of format shows up here.
 */
#include "platform/tests/support/temporary_folder.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A malformed text
// marks the test as failed, yet the document is still returned.
Platform::CXmlDocument parse(const std::string& text)
{
    Platform::CXmlDocument document;
    std::string error;
    EXPECT_TRUE(document.F_loadText(text, error)) << error;
    return document;
}

// Opened in binary so that line ends are compared as stored; text mode on Windows would turn
// "\r\n" into "\n". A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// GoogleTest builds a new fixture object for each test, so each one constructs its own temporary
// folder object.
struct DocumentFiles : testing::Test
{
    // SetUp runs after the members are constructed, so m_temporary already exists here.
    void SetUp() override { m_folder = m_temporary.F_folder(); }
    Test_Support::CTemporaryFolder m_temporary{"storage_xml_document"};
    std::filesystem::path m_folder;
};

// The three loads share one error pointer on purpose: the last must succeed and also clear what
// the second left in it.
TEST_F(DocumentFiles, LoadReportsMissingFilesAndParseErrors)
{
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    const std::string missing = (m_folder / "missing.xml").string();
    EXPECT_EQ(Storage_Xml::F_loadXmlDocument(missing, error), nullptr);
    // ASSERT stops the test here; with EXPECT the next line would go through a null pointer.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->F_getMessage(), "File '" + missing + "' not found");
    EXPECT_EQ(error->F_getCode(), 1);

    const std::filesystem::path broken = m_folder / "broken.xml";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded. The text is malformed because "open" has no end tag.
    std::ofstream(broken) << "<root><open></root>";
    EXPECT_EQ(Storage_Xml::F_loadXmlDocument(broken.string(), error), nullptr);
    ASSERT_NE(error, nullptr);
    // The parser's wording is left open and only the file's name is required. The code must be
    // neither 0 nor 1, since 1 marks the storage's own messages and a parse error has to be told
    // apart from them.
    EXPECT_NE(error->F_getMessage().find("broken.xml"), std::string::npos) << error->F_getMessage();
    EXPECT_NE(error->F_getCode(), 0);
    EXPECT_NE(error->F_getCode(), 1);

    std::ofstream(m_folder / "good.xml") << "<root a='1'/>";
    const auto document = Storage_Xml::F_loadXmlDocument((m_folder / "good.xml").string(), error);
    ASSERT_NE(document, nullptr);
    // Still held the parse error before this load, so null proves that success resets it.
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(document->F_getRoot().F_getName(), "root");
}

// Checks the saved file byte by byte and then loads it, so both the written form and the round
// trip are covered.
TEST_F(DocumentFiles, SaveIsIndentedLatin1AndReadsBackUnchanged)
{
    Platform::CXmlDocument document;
    ASSERT_TRUE(document.F_createNew("root"));
    Platform::CXmlElement child;
    ASSERT_TRUE(Storage_Xml::F_getOrCreateChildElement(document.F_getRoot(), "child", child));
    // The label is UTF-8 in memory: c3 a9 is an e with an acute accent and e2 82 ac the euro sign.
    // Markup characters are added to test their escaping.
    Storage_Xml::F_setAttribute(child, "label", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac <&>\"");
    Platform::CXmlElement grandChild;
    Storage_Xml::F_getOrCreateChildElement(child, "value", grandChild);
    Storage_Xml::F_setIntNodeValue(grandChild, -5);

    const std::filesystem::path path = m_folder / "saved.xml";
    ASSERT_TRUE(Storage_Xml::F_saveIndented(document, path.string()));
    // Latin-1 has the accented letter as the single byte e9 but has no euro sign, which becomes
    // the reference &#8364; (hexadecimal 20AC). Each level is indented by two spaces, and an
    // element with only text stays on one line.
    EXPECT_EQ(readFile(path), "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\n"
                              "<root>\n"
                              "  <child label=\"\xe9t\xe9 &#8364; &lt;&amp;&gt;&quot;\">\n"
                              "    <value>-5</value>\n"
                              "  </child>\n"
                              "</root>\n");
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    const auto loaded = Storage_Xml::F_loadXmlDocument(path.string(), error);
    ASSERT_NE(loaded, nullptr);
    std::string label;
    EXPECT_TRUE(Storage_Xml::F_getAttribute(loaded->F_getRoot().F_getFirstChild("child"), "label", label));
    // The label comes back in UTF-8, with the references and the e9 bytes decoded.
    EXPECT_EQ(label, "\xc3\xa9t\xc3\xa9 \xe2\x82\xac <&>\"");

    // A folder that does not exist: false, nothing written, and no stray temporary file.
    std::string reason;
    // The parent folder "no" is missing, so the file cannot be created; the optional last argument
    // receives the reason.
    EXPECT_FALSE(Storage_Xml::F_saveIndented(document, (m_folder / "no" / "x.xml").string(), &reason));
    EXPECT_FALSE(reason.empty());
    // The single entry is saved.xml from above; a temporary file left by the failed save would
    // make it two.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()),
        1);
}

// Fixes the text form of each numeric writer, since files are compared and reread as text.
TEST(DocumentFunctions, NumberForms)
{
    Platform::CXmlDocument document = parse("<r/>");
    const Platform::CXmlElement root = document.F_getRoot();
    std::string text;
    // Hexadecimal is padded to eight lower-case digits, so 255 is "000000ff" and reads back as
    // 255.
    Storage_Xml::F_setHexAttribute(root, "h", 255);
    EXPECT_TRUE(Storage_Xml::F_getAttribute(root, "h", text));
    EXPECT_EQ(text, "000000ff");
    uint32_t hex = 0;
    EXPECT_TRUE(Storage_Xml::F_getHexAttribute(root, "h", hex));
    EXPECT_EQ(hex, 255u);

    // A precision of 0 or more is a count of decimals: 1.23456 with 3 gives "1.235", with 0 "1".
    // In these rows -1 gives six decimals, while -2 and -5 give a general form of up to six
    // significant digits, which turns 123456789 into "1.23457e+08".
    const struct
    {
        double m_value;
        int32_t m_precision;
        const char* m_text;
    } doubles[] = {{1.23456, 3, "1.235"},
                   {1.23456, -2, "1.23456"},
                   {1.23456, -1, "1.234560"},
                   {1.23456, 0, "1"},
                   {0.0001234, -2, "0.0001234"},
                   {1.5e-7, -5, "1.5e-07"},
                   {123456789.0, -2, "1.23457e+08"},
                   {-2.5, 1, "-2.5"}};
    for (const auto& entry : doubles)
    {
        // Each round overwrites the same attribute, so a write that did nothing would show the
        // previous row's text.
        Storage_Xml::F_setDoubleAttribute(root, "d", entry.m_value, entry.m_precision);
        Storage_Xml::F_getAttribute(root, "d", text);
        EXPECT_EQ(text, entry.m_text) << entry.m_value << " " << entry.m_precision;
    }
    Storage_Xml::F_setFloatAttribute(root, "f", 0.5f, 2);
    Storage_Xml::F_getAttribute(root, "f", text);
    EXPECT_EQ(text, "0.50");
    Storage_Xml::F_setBoolAttribute(root, "b", false);
    Storage_Xml::F_getAttribute(root, "b", text);
    EXPECT_EQ(text, "false");

    Platform::CXmlElement node;
    Storage_Xml::F_getOrCreateChildElement(root, "n", node);
    // The largest 32-bit unsigned value; passing through a signed type would write "-1".
    Storage_Xml::F_setUnsignedNodeValue(node, 4294967295u);
    EXPECT_EQ(node.F_getText(), "4294967295");
    // The second write has to replace the text, not add to it.
    Storage_Xml::F_setIntNodeValue(node, -5);
    EXPECT_EQ(node.F_getText(), "-5");
    // 48.5 is exact in binary, so all decimals after the first are zeros and the expected text
    // does not depend on rounding.
    Storage_Xml::F_setDoubleNodeValue(node, 48.5, 11);
    EXPECT_EQ(node.F_getText(), "48.50000000000");
}

// Covers accepted forms, range limits and what a failed read does to the output variable.
TEST(DocumentFunctions, TypedReaders)
{
    // The values sit at the edges: 65536 is one more than a 16-bit unsigned number holds, "1x"
    // begins like a number, and 42 has blanks around it.
    const Platform::CXmlDocument document =
        parse("<r empty='' i='-12' f='0.25' bad='1x'><u> 42 </u><neg>-1</neg><s>65536</s><t>7</t></r>");
    const Platform::CXmlElement root = document.F_getRoot();
    // The preset "x" separates two cases: an empty attribute gives true and "", a missing one
    // false, but the text is cleared too. The numeric reads below behave differently and keep the
    // old value on failure.
    std::string text = "x";
    EXPECT_TRUE(Storage_Xml::F_getAttribute(root, "empty", text));
    EXPECT_EQ(text, "");
    text = "x";
    EXPECT_FALSE(Storage_Xml::F_getAttribute(root, "missing", text));
    EXPECT_EQ(text, "");

    uint32_t unsignedValue = 9;
    EXPECT_TRUE(Storage_Xml::F_getUnsignedNodeValue(root.F_getFirstChild("u"), unsignedValue));
    EXPECT_EQ(unsignedValue, 42u);
    // A negative text is refused instead of wrapping round to 4294967295.
    EXPECT_FALSE(Storage_Xml::F_getUnsignedNodeValue(root.F_getFirstChild("neg"), unsignedValue));
    uint16_t shortValue = 3;
    // Cut to 16 bits, 65536 would become 0, so the reader has to refuse it.
    EXPECT_FALSE(Storage_Xml::F_getUShortNodeValue(root.F_getFirstChild("s"), shortValue));
    EXPECT_TRUE(Storage_Xml::F_getUShortNodeValue(root.F_getFirstChild("t"), shortValue));
    EXPECT_EQ(shortValue, 7);
    int32_t intValue = 0;
    EXPECT_TRUE(Storage_Xml::F_getIntAttribute(root, "i", intValue));
    EXPECT_EQ(intValue, -12);
    float floatValue = 0;
    EXPECT_TRUE(Storage_Xml::F_getFloatAttribute(root, "f", floatValue));
    EXPECT_EQ(floatValue, 0.25f);
    // The whole text must be a number, so "1x" is not read as 1 and the 0.25 of the previous read
    // remains.
    EXPECT_FALSE(Storage_Xml::F_getFloatAttribute(root, "bad", floatValue));
    EXPECT_EQ(floatValue, 0.25f);
    // Reading from a null element gives false, whereas F_setAttribute raises an exception for one.
    EXPECT_FALSE(Storage_Xml::F_getIntAttribute(Platform::CXmlElement(), "i", intValue));
}

// The first call creates the child and the second finds it; equal elements and a child count of 1
// show that no second node was added.
TEST(DocumentFunctions, ChildrenAreFoundOrCreatedOnce)
{
    Platform::CXmlDocument document = parse("<r/>");
    Platform::CXmlElement first;
    Platform::CXmlElement second;
    EXPECT_TRUE(Storage_Xml::F_getOrCreateChildElement(document.F_getRoot(), "c", first));
    EXPECT_TRUE(Storage_Xml::F_getOrCreateChildElement(document.F_getRoot(), "c", second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(document.F_getRoot().F_getChildren().size(), 1u);
    // Without a parent there is nowhere to create the child, so this raises an exception instead
    // of returning false.
    EXPECT_THROW(Storage_Xml::F_getOrCreateChildElement(Platform::CXmlElement(), "c", first),
                 Storage_Xml::CDomException);
}

// Runs each attribute through the lookup twice, with anyNumber off and on, and then checks the
// writers with the same table.
TEST(DocumentFunctions, KeywordAttributesStrictAndAnyNumber)
{
    // The row for 3 has no keyword: the value is known and accepted as a number, but it can only
    // be written in digits.
    static const Business::_S_codeKeyword syntax[] = {
        {0, "epsg", nullptr}, {1, "wkt", nullptr}, {3, nullptr, nullptr}};
    // "c" differs from a keyword only in case, "d" is a number without a row, "f" is negative, "g"
    // is too large for a signed 32-bit value, and "h" has blanks around a valid number.
    const Platform::CXmlDocument document =
        parse("<r a='wkt' b='1' c='WKT' d='5' e='3' f='-1' g='4294967295' h=' 1 '><t>epsg</t></r>");
    const Platform::CXmlElement root = document.F_getRoot();
    // m_strict is the result expected with anyNumber off and m_anyNumber the one with it on. Only
    // "d" differs: 5 is in no row, so it passes only when any number is allowed.
    const struct
    {
        const char* m_name;
        bool m_strict;
        bool m_anyNumber;
        int32_t m_value;
    } cases[] = {{"a", true, true, 1},   {"b", true, true, 1}, {"c", false, false, 0},
                 {"d", false, true, 5},  {"e", true, true, 3}, {"f", false, false, 0},
                 {"g", false, false, 0}, {"h", true, true, 1}, {"absent", false, false, 0}};
    for (const auto& entry : cases)
    {
        // No case expects -7, so finding it after a refusal proves that the output was not
        // touched.
        int32_t strict = -7;
        int32_t any = -7;
        EXPECT_EQ(Storage_Xml::F_getEnumAttribute(root, entry.m_name, strict, syntax, false), entry.m_strict)
            << entry.m_name;
        EXPECT_EQ(Storage_Xml::F_getEnumAttribute(root, entry.m_name, any, syntax, true), entry.m_anyNumber)
            << entry.m_name;
        EXPECT_EQ(strict, entry.m_strict ? entry.m_value : -7) << entry.m_name;
        EXPECT_EQ(any, entry.m_anyNumber ? entry.m_value : -7) << entry.m_name;
    }
    // Starts at -1 because "epsg" has the value 0, which a preset of 0 would hide.
    int32_t value = -1;
    EXPECT_TRUE(Storage_Xml::F_getEnumNodeValue(root.F_getFirstChild("t"), value, syntax, false));
    EXPECT_EQ(value, 0);
    // Even with any number allowed, a null node has no text to read.
    EXPECT_FALSE(Storage_Xml::F_getEnumNodeValue(Platform::CXmlElement(), value, syntax, true));

    Platform::CXmlDocument written = parse("<r><t/></r>");
    // The keyword is written where the row has one: 1 gives "wkt". 3 has a row without a keyword
    // and -9 has no row, so both are written in digits. The readers refuse a minus sign, so "-9"
    // could not be read back.
    Storage_Xml::F_setEnumAttribute(written.F_getRoot(), "k", 1, syntax);
    Storage_Xml::F_setEnumAttribute(written.F_getRoot(), "n", 3, syntax);
    Storage_Xml::F_setEnumAttribute(written.F_getRoot(), "m", -9, syntax);
    std::string text;
    Storage_Xml::F_getAttribute(written.F_getRoot(), "k", text);
    EXPECT_EQ(text, "wkt");
    Storage_Xml::F_getAttribute(written.F_getRoot(), "n", text);
    EXPECT_EQ(text, "3");
    Storage_Xml::F_getAttribute(written.F_getRoot(), "m", text);
    EXPECT_EQ(text, "-9");
    EXPECT_TRUE(Storage_Xml::F_setEnumNodeValue(written.F_getRoot().F_getFirstChild("t"), 0, syntax));
    EXPECT_EQ(written.F_getRoot().F_getFirstChild("t").F_getText(), "epsg");
    // A null node gives false here, not an exception as with F_setAttribute.
    EXPECT_FALSE(Storage_Xml::F_setEnumNodeValue(Platform::CXmlElement(), 0, syntax));
}

// The replacements run one after another over the whole text, so the result of an early one can be
// taken up by a later one.
TEST(DocumentFunctions, UnescapingRulesInTheirOrder)
{
    // The compiler resolves one layer of backslashes first: "a\\\\b" holds two of them. Unescaping
    // reduces these to one, which then joins the "b" and gives a backspace. Before "c" the
    // remaining backslash stays, because "\c" is no escape. Unknown sequences and a lone backslash
    // at the end are also left as they are.
    const struct
    {
        const char* m_escaped;
        const char* m_text;
    } cases[] = {{"a\\\\c", "a\\c"},
                 {"a\\\\b", "a\b"},
                 {"\\a", "\a"},
                 {"\\b", "\b"},
                 {"\\f", "\f"},
                 {"\\n", "\n"},
                 {"\\r", "\r"},
                 {"\\t", "\t"},
                 {"\\v", "\v"},
                 {"\\'", "'"},
                 {"\\\"", "\""},
                 {"\\?", "?"},
                 {"\\r\\n", "\r\n"},
                 {"plain text", "plain text"},
                 // The doubled backslash goes first, so its remaining backslash joins the next letter.
                 {"\\\\n", "\n"},
                 {"\\\\\\\\", "\\\\"},
                 {"\\x\\0", "\\x\\0"},
                 {"end\\", "end\\"}};
    for (const auto& entry : cases)
        EXPECT_EQ(Storage_Xml::F_unescapeText(entry.m_escaped), entry.m_text) << entry.m_escaped;
}

// Such a text would make a file that no XML parser accepts, so it is refused when set and not when
// saved.
TEST(DocumentFunctions, TextsAnXmlFileCannotCarryAreRefused)
{
    Platform::CXmlDocument document = parse("<r/>");
    const Platform::CXmlElement root = document.F_getRoot();
    // In order: a control character, a byte that is never valid in UTF-8, an embedded zero, the
    // noncharacter U+FFFF and the surrogate U+D800 encoded as UTF-8. The length 3 is needed
    // because the string would otherwise end at the zero.
    for (const std::string& bad : {std::string("a\x01"), std::string("\xff"), std::string("x\0y", 3),
                                   std::string("\xef\xbf\xbf"), std::string("\xed\xa0\x80")})
    {
        EXPECT_THROW(Storage_Xml::F_setAttribute(root, "a", bad), Storage_Xml::CDomException);
        EXPECT_THROW(Storage_Xml::F_setNodeText(root, bad), Storage_Xml::CDomException);
    }
    // All the refused writes must leave no attribute behind, not even an empty one.
    EXPECT_FALSE(root.F_hasAttribute("a"));
    // Tab, line feed and carriage return are the only characters below the space that XML 1.0
    // allows.
    EXPECT_NO_THROW(Storage_Xml::F_setAttribute(root, "a", "tab\tline\ncr\r"));
    EXPECT_THROW(Storage_Xml::F_setAttribute(Platform::CXmlElement(), "a", "x"), Storage_Xml::CDomException);
}

// A CDATA section ends at the first "]]>", so a text containing that sequence cannot be put into
// one section unchanged.
TEST(DocumentFunctions, CDataTextStaysWellFormed)
{
    // The cases cover the end mark twice within a text, the end mark alone, and an empty text.
    for (const std::string& text :
         {std::string("line1\nline2 <&>"), std::string("a]]>b]]>c"), std::string("]]>"),
          std::string("\xc3\xa9t\xc3\xa9 \xe2\x82\xac ]]> x"), std::string()})
    {
        // A new document for each text, because the function appends and earlier texts would
        // otherwise remain in the node.
        Platform::CXmlDocument document = parse("<r><commands/></r>");
        Storage_Xml::P_appendCDataText(document.F_getRoot().F_getFirstChild("commands"), text);
        std::string bytes;
        // Latin-1 makes the euro sign the hard case: it needs a character reference, and
        // references are not expanded inside CDATA.
        ASSERT_TRUE(document.F_saveText(bytes, "iso-8859-1"));
        Platform::CXmlDocument reloaded;
        std::string error;
        ASSERT_TRUE(reloaded.F_loadText(bytes, error)) << error << "\n" << bytes;
        std::string read;
        // An empty text must also read back as true with "", so an element without content does
        // not count as a failure.
        EXPECT_TRUE(Storage_Xml::F_getNodeText(reloaded.F_getRoot().F_getFirstChild("commands"), read));
        EXPECT_EQ(read, text) << bytes;
    }
}

// Checks the factories' finished messages and then the two ways a DOM error becomes a storage
// error.
TEST(StorageXmlException, CatalogueAndDomErrors)
{
    // The temporary error object lives until the end of the full expression, so the message
    // reference is still valid when compared.
    EXPECT_EQ(Storage_Xml::F_createBadElementValueException("rate")->F_getMessage(),
              "bad value for element 'rate'");
    EXPECT_EQ(Storage_Xml::F_createVariableAlreadyDefinedException("v")->F_getMessage(),
              "the variable 'v' is already defined");
    EXPECT_EQ(Storage_Xml::F_createParameterNotDefinedException("p")->F_getMessage(),
              "the parameter 'p' is not defined");
    EXPECT_EQ(Storage_Xml::F_createDataSourceNotDefinedException("d")->F_getMessage(),
              "the data source 'd' is not defined");
    const auto last = Storage_Xml::F_createVariableNotDefinedException("w");
    EXPECT_EQ(last->F_getMessage(), "the variable 'w' is not defined");
    // The factories pass no code, so the default s_storageCode applies.
    EXPECT_EQ(last->F_getCode(), 1);

    const Platform::CXmlDocument document = parse("<column/>");
    const std::string value = "2,5";
    // A value is given, so the form with three inserts is expected: attribute, value, element.
    EXPECT_EQ(Storage_Xml::F_createBadAttributeValueException(document.F_getRoot(), &value, "multiplier")
                  ->F_getMessage(),
              "bad attribute value ('multiplier'=\"2,5\") on element 'column'");
    // The element's name is read while the inserts are built, so the exception comes before any
    // error object exists.
    EXPECT_THROW(Storage_Xml::F_createAttributeAccessException(Platform::CXmlElement(), "a"),
                 Storage_Xml::CDomException);

    // Built from a code alone, the message falls back to the standard text, and the DOM code is
    // kept instead of 1.
    const Storage_Xml::CStorageXmlException fromCode{
        Storage_Xml::CDomException(Storage_Xml::CDomException::s_invalidPointer)};
    EXPECT_EQ(fromCode.F_getMessage(), "Invalid pointer");
    EXPECT_EQ(fromCode.F_getCode(), Storage_Xml::CDomException::s_invalidPointer);
    // With a description, the standard text of the code is not used.
    const Storage_Xml::CStorageXmlException described{
        Storage_Xml::CDomException(Storage_Xml::CDomException::s_invalidArgument, "why")};
    EXPECT_EQ(described.F_getMessage(), "why");
}

} // namespace
