/*
 * Exercises reading XML through the DOM helpers, XPath selection, schema validation and the
 * messages of storage exceptions. Short documents are parsed from strings, while validation works
 * on files, either from the test data folder or written to a temporary one. The entity and import
 * tests also open a local listener, run the loads and then ask whether a connection arrived.
 * Failed reads are checked for what they leave in the output argument as well as for their result.
 */
#include "platform/tests/support/temporary_folder.h"
#include "platform/xml_document.h"
#include "platform/xml_xpath.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/dom/validated_xml_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const std::string s_data = TEST_DATA_DIR;

// EXPECT is used because GoogleTest's ASSERT macros need a function returning void. After a failed
// parse the test therefore goes on with whatever the document holds.
Platform::CXmlDocument parse(const std::string& text)
{
    Platform::CXmlDocument document;
    std::string error;
    EXPECT_TRUE(document.F_loadText(text, error)) << error;
    return document;
}

TEST(DomHelpers, FlagAttributes)
{
    // Words match in any letter case, but blanks are not trimmed: "on " is refused, and so are "2"
    // and the empty text.
    const Platform::CXmlDocument document =
        parse("<r a='TRUE' b='Off' c='2' d='yes' e='0' f='' g='on ' h='NO'/>");
    const Platform::CXmlElement root = document.F_getRoot();
    const struct
    {
        const char* m_name;
        bool m_read;
        bool m_value;
    } cases[] = {{"a", true, true},  {"b", true, false}, {"c", false, true},
                 {"d", true, true},  {"e", true, false}, {"f", false, true},
                 {"g", false, true}, {"h", true, false}, {"absent", false, true}};
    for (const auto& entry : cases)
    {
        // Starts as true so that a refused text, which must leave it alone, can be told from one
        // read as false.
        bool value = true;
        EXPECT_EQ(Storage_Xml::F_getBoolAttribute(root, entry.m_name, value), entry.m_read) << entry.m_name;
        EXPECT_EQ(value, entry.m_value) << entry.m_name;
    }
}

TEST(DomHelpers, TextAndNumberAttributes)
{
    const Platform::CXmlDocument document =
        parse("<r empty='' real=' 2.5 ' bad='2,5' u='65535' big='65536' neg='-1' hex='0x10'/>");
    const Platform::CXmlElement root = document.F_getRoot();
    // A text read clears its output when the attribute is absent. The number reads below keep the
    // old value instead, so callers can preset a default only for those. The return value alone
    // separates absent from empty.
    std::string text = "kept";
    EXPECT_FALSE(Storage_Xml::F_getAttribute(root, "absent", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(Storage_Xml::F_getAttribute(root, "empty", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(Storage_Xml::F_hasAttribute(root, "empty"));
    EXPECT_FALSE(Storage_Xml::F_hasAttribute(root, "absent"));

    double real = -1;
    // Blanks around the number are accepted, while the comma in "2,5" makes the next read fail and
    // leaves 2.5 in place.
    EXPECT_TRUE(Storage_Xml::F_getRealAttribute(root, "real", real));
    EXPECT_EQ(real, 2.5);
    EXPECT_FALSE(Storage_Xml::F_getRealAttribute(root, "bad", real));
    EXPECT_EQ(real, 2.5);

    uint16_t shortValue = 7;
    EXPECT_TRUE(Storage_Xml::F_getUShortAttribute(root, "u", shortValue));
    EXPECT_EQ(shortValue, 65535);
    // 65536 is one above the 16-bit limit. A sign, a hexadecimal form and a missing attribute are
    // refused as well, and the preset 7 must survive each time.
    for (const char* refused : {"big", "neg", "hex", "absent"})
    {
        uint16_t value = 7;
        uint32_t wide = 7;
        EXPECT_FALSE(Storage_Xml::F_getUShortAttribute(root, refused, value)) << refused;
        EXPECT_EQ(value, 7) << refused;
        // "big" fits in 32 bits, so it is left out here and read successfully below.
        if (std::string(refused) != "big")
        {
            EXPECT_FALSE(Storage_Xml::F_getUnsignedAttribute(root, refused, wide)) << refused;
        }
    }
    uint32_t wide = 0;
    EXPECT_TRUE(Storage_Xml::F_getUnsignedAttribute(root, "big", wide));
    EXPECT_EQ(wide, 65536u);
    // A null element counts as having no attributes. The temporary bool lives until the call has
    // returned, so the reference stays valid.
    EXPECT_FALSE(Storage_Xml::F_getBoolAttribute(Platform::CXmlElement(), "a", *std::make_unique<bool>()));
}

TEST(DomHelpers, NodeTexts)
{
    const Platform::CXmlDocument document =
        parse("<r><v> 12.5 </v><n>42</n><m>-3</m><t>a<b>b</b><![CDATA[<c>]]></t></r>");
    Platform::CXmlXPath xpath(document);
    std::string text;
    // The text joins the element's own text, that of its descendants and CDATA content in document
    // order: "a", "b" and "<c>" give "ab<c>".
    EXPECT_TRUE(Storage_Xml::F_getNodeText(xpath.F_selectSingleNode("/r/t"), text));
    EXPECT_EQ(text, "ab<c>");
    EXPECT_FALSE(Storage_Xml::F_getNodeText(Platform::CXmlElement(), text));
    double real = 0;
    EXPECT_TRUE(Storage_Xml::F_getRealNodeValue(xpath.F_selectSingleNode("/r/v"), real));
    EXPECT_EQ(real, 12.5);
    uint32_t number = 0;
    EXPECT_TRUE(Storage_Xml::F_getUnsignedNodeValue(xpath.F_selectSingleNode("/r/n"), number));
    EXPECT_EQ(number, 42u);
    EXPECT_FALSE(Storage_Xml::F_getUnsignedNodeValue(xpath.F_selectSingleNode("/r/m"), number));
    // A path without a match selects a null element, which the helper refuses, so selection and
    // reading can be chained without a check in between.
    EXPECT_FALSE(Storage_Xml::F_getUnsignedNodeValue(xpath.F_selectSingleNode("/r/missing"), number));
}

TEST(XmlXPath, ValuesAreBoundNotSpliced)
{
    // The first name contains quotes. Pasted into [@name='...'] it would read @name='a' or
    // '1'='1', which is true for all three layers. Bound as a variable it is compared as one plain
    // string and matches a single layer.
    const Platform::CXmlDocument document =
        parse("<m><layer name=\"a' or '1'='1\" id='1'/><layer name='b' id='2'/><layer name='c' id='2'/></m>");
    Platform::CXmlXPath xpath(document);
    ASSERT_TRUE(xpath.F_setVariable("name", "a' or '1'='1"));
    std::vector<Platform::CXmlElement> nodes;
    ASSERT_TRUE(xpath.F_selectNodes("/m/layer[@name=$name]", {}, nodes));
    ASSERT_EQ(nodes.size(), 1u);
    std::string id;
    EXPECT_TRUE(nodes[0].F_getAttribute("id", id));
    EXPECT_EQ(id, "1");

    // A relative path starts at the given element, here the root. The selection replaces the
    // earlier content of nodes, and attributes come back in the same wrapper type, their value
    // read as literal text.
    ASSERT_TRUE(xpath.F_selectNodes("layer[@id='2']/@name", document.F_getRoot(), nodes));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].F_getLiteralText(), "c");

    std::string error;
    // A malformed expression fails with a message and also empties nodes, so the two names found
    // before cannot be taken for its result.
    EXPECT_FALSE(xpath.F_selectNodes("/m/layer[", {}, nodes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(nodes.empty());
    // The expression is valid but yields a number instead of a node set, which counts as a
    // failure.
    EXPECT_FALSE(xpath.F_selectNodes("count(/m/layer)", {}, nodes, &error));
    // In XPath every element has at least the implicit xml namespace node. Such nodes are left out
    // of the result, yet the selection itself succeeds.
    EXPECT_TRUE(xpath.F_selectNodes("/m/namespace::*", {}, nodes));
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(xpath.F_selectSingleNode("/m/none").F_isNull());
}

// How many schema errors xmllint reports for the document.
int xmllintErrorCount(const std::string& schema, const std::string& document)
{
    // The error stream is merged into standard output because popen reads only the latter and
    // xmllint reports on the former. The single quotes keep paths with blanks together.
    const std::string command = "xmllint --noout --nonet --schema '" + schema + "' '" + document + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    // A count of -1 can equal no expected number, so a failed start shows up as a test failure.
    if (pipe == nullptr)
        return -1;
    int count = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        if (std::string(line).find("Schemas validity error") != std::string::npos)
            ++count;
    ::pclose(pipe);
    return count;
}

TEST(ValidatedXmlDocument, EverySchemaErrorIsCollected)
{
    std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
    EXPECT_FALSE(Storage_Xml::F_loadValidatedXmlDocument(s_data + "/three_errors.xml",
                                                         s_data + "/three_errors.xsd", parseError));
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(parseError, nullptr);
    ASSERT_EQ(parseError->F_getAllErrors().size(), 3u);
    EXPECT_NE(parseError->F_getErrorCode(), 0);
    EXPECT_EQ(parseError->F_getLine(), 3);
    EXPECT_NE(parseError->F_getReason().find("'x'"), std::string::npos);
    EXPECT_EQ(parseError->F_getAllErrors()[2].m_line, 5);

    // Without this check a missing xmllint would print no validity errors and look like a count of
    // 0 instead of a setup problem.
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0)
        << "xmllint (libxml2-utils) is not installed";
    // A separate run over the same pair of files must arrive at the same three errors.
    EXPECT_EQ(xmllintErrorCount(s_data + "/three_errors.xsd", s_data + "/three_errors.xml"), 3);
}

TEST(ValidatedXmlDocument, ValidDocumentAndLoadFailures)
{
    std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
    Platform::CXmlDocument document;
    // The optional last argument receives the parsed document; on success the error pointer stays
    // null.
    EXPECT_TRUE(Storage_Xml::F_loadValidatedXmlDocument(s_data + "/valid.xml", s_data + "/three_errors.xsd",
                                                        parseError, &document));
    EXPECT_EQ(parseError, nullptr);
    EXPECT_EQ(document.F_getRoot().F_getName(), "pelkorInsParameters");

    EXPECT_FALSE(Storage_Xml::F_loadValidatedXmlDocument(s_data + "/not_well_formed.xml",
                                                         s_data + "/three_errors.xsd", parseError));
    ASSERT_NE(parseError, nullptr);
    // A syntax error yields a single entry, in contrast to the list of schema errors above.
    EXPECT_EQ(parseError->F_getAllErrors().size(), 1u);
    EXPECT_FALSE(parseError->F_getReason().empty());

    EXPECT_FALSE(Storage_Xml::F_loadValidatedXmlDocument(s_data + "/missing.xml",
                                                         s_data + "/three_errors.xsd", parseError));
    EXPECT_NE(parseError, nullptr);

    // A schema that cannot be read gives no parse error: the schema is at fault, not the file.
    EXPECT_FALSE(
        Storage_Xml::F_loadValidatedXmlDocument(s_data + "/valid.xml", s_data + "/valid.xml", parseError));
    // The pointer still held the error for the missing file, so null here shows that a call clears
    // the previous error.
    EXPECT_EQ(parseError, nullptr);
    EXPECT_FALSE(
        Storage_Xml::F_loadValidatedXmlDocument(s_data + "/valid.xml", s_data + "/none.xsd", parseError));
    EXPECT_EQ(parseError, nullptr);
}

// A listener on the loopback address that counts the connections it was offered.
class CLoopbackListener
{
  public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back. If a
    // step fails, m_port stays 0 and F_isListening answers false, which the tests check before
    // using the address.
    CLoopbackListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(m_socket, 8) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~CLoopbackListener() { ::close(m_socket); }

    std::string F_url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The system queues incoming connections without an accept call, so asking after the load is
    // enough and no thread is needed. The socket is non-blocking: with an empty queue accept fails
    // at once instead of waiting. Each call takes one connection off the queue.
    bool F_wasContacted() const
    {
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return false;
        ::close(client);
        return true;
    }
    bool F_isListening() const { return m_port != 0; }

  private:
    int m_socket = -1;
    int m_port = 0;
};

// Gives each test its own folder, with a readable file that an external entity can point to.
struct EntityFiles : testing::Test
{
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        P_write("secret.txt", "SECRET-CONTENT");
    }

    std::string P_write(const std::string& name, const std::string& content)
    {
        const std::filesystem::path path = m_folder / name;
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the path is handed to a parser.
        std::ofstream(path) << content;
        return path.string();
    }

    Test_Support::CTemporaryFolder m_temporary{"storage_xml_entities"};
    std::filesystem::path m_folder;
};

TEST_F(EntityFiles, EntitiesAreNotExpandedAndNoNetworkIsTouched)
{
    CLoopbackListener listener;
    ASSERT_TRUE(listener.F_isListening());
    // The schema allows everything the document contains apart from its entities, so a refusal
    // cannot come from the structure.
    const std::string schema =
        P_write("schema.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                              "<xs:element name='r'><xs:complexType><xs:sequence>"
                              "<xs:element name='a' type='xs:string' maxOccurs='unbounded'/>"
                              "</xs:sequence><xs:attribute name='v' type='xs:string'/>"
                              "</xs:complexType></xs:element></xs:schema>");
    // Covers an internal entity, a local file, a web address and a parameter entity. The last is
    // referenced inside the DTD itself, so it would be fetched even if the body used no entity.
    const std::string document =
        P_write("doc.xml", "<?xml version='1.0'?>\n"
                           "<!DOCTYPE r [\n"
                           "  <!ENTITY inner 'EXPANDED'>\n"
                           "  <!ENTITY file SYSTEM 'file://" +
                               (m_folder / "secret.txt").string() +
                               "'>\n"
                               "  <!ENTITY web SYSTEM '" +
                               listener.F_url() +
                               "/entity'>\n"
                               "  <!ENTITY % remote SYSTEM '" +
                               listener.F_url() +
                               "/remote.dtd'>\n"
                               "  %remote;\n"
                               "]>\n"
                               "<r v='x&inner;y'><a>&inner;</a><a>&file;</a><a>&web;</a></r>\n");

    // The validator takes no entity references: such a document is refused with a reason.
    std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
    // Capturing keeps parser messages out of the test output. GoogleTest allows one capture of a
    // stream at a time, so each must be ended before the next begins.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Storage_Xml::F_loadValidatedXmlDocument(document, schema, parseError));
    testing::internal::GetCapturedStderr();
    ASSERT_NE(parseError, nullptr);
    // The stem "entit" matches both "entity" and "entities" in the message.
    EXPECT_NE(parseError->F_getReason().find("entit"), std::string::npos) << parseError->F_getReason();

    // Read as it stands, its texts keep the references unexpanded.
    Platform::CXmlDocument loaded;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loaded.F_loadFile(document, error)) << error;
    testing::internal::GetCapturedStderr();
    // Asked after both loads, so a connection made by either one would be found in the queue.
    EXPECT_FALSE(listener.F_wasContacted());
    const Platform::CXmlElement root = loaded.F_getRoot();
    std::string text;
    ASSERT_TRUE(Storage_Xml::F_getNodeText(root, text));
    // Each child holds nothing but a reference, and an unexpanded reference adds no text. For the
    // same reason 'x&inner;y' reads as "xy" below.
    EXPECT_EQ(text, "");
    ASSERT_TRUE(Storage_Xml::F_getAttribute(root, "v", text));
    EXPECT_EQ(text, "xy");
}

TEST_F(EntityFiles, SchemaImportsFromTheNetworkAreRefused)
{
    CLoopbackListener listener;
    ASSERT_TRUE(listener.F_isListening());
    // An include is resolved while the schema is being parsed, so a fetch would happen whatever
    // the document contains.
    const std::string schema =
        P_write("remote.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                              "<xs:include schemaLocation='" +
                                  listener.F_url() +
                                  "/other.xsd'/>"
                                  "<xs:element name='r' type='xs:string'/></xs:schema>");
    const std::string document = P_write("doc.xml", "<r>text</r>");
    std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
    testing::internal::CaptureStderr();
    // The result is not checked; the test is about the connection alone.
    Storage_Xml::F_loadValidatedXmlDocument(document, schema, parseError);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(listener.F_wasContacted());
}

TEST(StorageXmlException, StorageMessages)
{
    const Platform::CXmlDocument document = parse("<adaptor data='x'/>");
    const Platform::CXmlElement element = document.F_getRoot();
    // These functions return the exception object instead of throwing it, so the message can be
    // read directly.
    EXPECT_EQ(Storage_Xml::F_createAttributeAccessException(element, "decimalSeparator")->F_getMessage(),
              "cannot access to attribute 'decimalSeparator' on element 'adaptor'");
    const std::string value = "ab";
    EXPECT_EQ(Storage_Xml::F_createBadAttributeValueException(element, &value, "data")->F_getMessage(),
              "bad attribute value ('data'=\"ab\") on element 'adaptor'");
    // A null value drops the ="..." part of the message, whereas an existing value is quoted even
    // when it is short.
    const auto error = Storage_Xml::F_createBadAttributeValueException(element, nullptr, "data");
    EXPECT_EQ(error->F_getMessage(), "bad attribute value ('data') on element 'adaptor'");
    EXPECT_TRUE(error->F_isSet());
    EXPECT_EQ(error->F_getCode(), 1);
    EXPECT_EQ(Storage_Xml::F_createElementMissingException("adaptors")->F_getMessage(),
              "element 'adaptors' is missing");
}

} // namespace
