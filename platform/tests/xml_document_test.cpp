/*
 * Builds XML documents, saves them to files or texts, loads them back and compares the results.
 * The files lie in a folder that each test gets new from its fixture, and elements are reached
 * through the document's root. Text goes in and comes out as UTF-8 even when the saved file is
 * ISO-8859-1. Later tests turn to failures and hostile input: a failed load keeps the old content,
 * a failed save leaves nothing behind, and DTDs neither reach outside nor expand without bound.
 */
#include "platform/tests/support/temporary_folder.h"
#include "platform/xml_document.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Platform;

namespace
{

// GoogleTest makes a new fixture object for every test, so each starts with an empty folder and
// the same file name can be used in several tests.
class XmlDocumentTest : public testing::Test
{
  protected:
    void SetUp() override { m_folder = m_temporary.F_folder(); }

    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }

    static void P_write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string F_read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    // The folder lives as long as the fixture and is removed with it; m_folder is only its path.
    Test_Support::CTemporaryFolder m_temporary{"xml_document_test"};
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(XmlDocumentTest, NewDocumentHasDeclarationAndEmptyRoot)
{
    CXmlDocument document;
    // Until F_createNew or a load succeeds there is no root, and the element handed out tests as
    // false.
    EXPECT_TRUE(document.F_isNull());
    EXPECT_FALSE(document.F_getRoot());
    ASSERT_TRUE(document.F_createNew("configuration"));
    EXPECT_EQ(document.F_getRoot().F_getName(), "configuration");
    EXPECT_TRUE(document.F_getRoot().F_getChildren().empty());

    std::string error;
    ASSERT_TRUE(document.F_saveFile(F_path("new.xml"), error)) << error;
    EXPECT_EQ(F_read(F_path("new.xml")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<configuration/>\n");
}

TEST_F(XmlDocumentTest, ElementsTextAndAttributesRoundTrip)
{
    CXmlDocument document;
    ASSERT_TRUE(document.F_createNew("root"));
    CXmlElement root = document.F_getRoot();
    CXmlElement first = root.F_appendChild("item");
    root.F_appendChild("other");
    CXmlElement second = root.F_appendChild("item");
    // The text is given raw, not as markup: the save has to escape the special characters and the
    // load has to bring them back, which the checks after reloading confirm.
    EXPECT_TRUE(first.F_setText("a < b & \"c\""));
    EXPECT_TRUE(second.F_setText("two"));
    EXPECT_TRUE(second.F_setAttribute("name", "x&<'\"y"));
    // Elements are handles: two obtained by different ways compare equal when they stand for the
    // same element.
    EXPECT_EQ(first.F_getParent(), root);
    EXPECT_FALSE(root.F_getFirstChild("missing"));
    EXPECT_EQ(root.F_getFirstChild("item"), first);
    EXPECT_EQ(root.F_getChildren("item").size(), 2u);
    EXPECT_EQ(root.F_getChildren().size(), 3u);
    // The root stays; a removed element takes its children with it.
    EXPECT_FALSE(root.F_remove());
    EXPECT_FALSE(CXmlElement().F_remove());
    CXmlElement removed = root.F_appendChild("gone");
    removed.F_appendChild("child");
    EXPECT_TRUE(removed.F_remove());
    EXPECT_EQ(root.F_getChildren().size(), 3u);

    std::string error;
    ASSERT_TRUE(document.F_saveFile(F_path("round.xml"), error)) << error;
    CXmlDocument loaded;
    ASSERT_TRUE(loaded.F_loadFile(F_path("round.xml"), error)) << error;
    const std::vector<CXmlElement> items = loaded.F_getRoot().F_getChildren("item");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].F_getText(), "a < b & \"c\"");
    EXPECT_EQ(items[1].F_getText(), "two");
    std::string value;
    EXPECT_TRUE(items[1].F_getAttribute("name", value));
    EXPECT_EQ(value, "x&<'\"y");
    // A preset value shows that a missing attribute leaves the caller's string alone instead of
    // emptying it.
    value = "untouched";
    EXPECT_FALSE(items[0].F_getAttribute("name", value));
    EXPECT_EQ(value, "untouched");

    // Replacing the text drops the old content; an empty text empties the element.
    EXPECT_TRUE(items[0].F_setText(""));
    EXPECT_EQ(items[0].F_getText(), "");
    // Bytes that are not UTF-8 are refused and leave the element as it was.
    EXPECT_FALSE(items[1].F_setText("caf\xE9"));
    EXPECT_FALSE(items[1].F_setAttribute("name", "caf\xE9"));
    EXPECT_EQ(items[1].F_getText(), "two");
    EXPECT_FALSE(CXmlElement().F_setText("x"));
}

TEST_F(XmlDocumentTest, SavesIso88591AndReloadsUtf8)
{
    CXmlDocument document;
    ASSERT_TRUE(document.F_createNew("configuration"));
    // Both characters are given as UTF-8: C3 A9 is U+00E9, and E2 82 AC is U+20AC, decimal 8364,
    // the number expected in the character reference below.
    document.F_getRoot().F_appendChild("name").F_setText("caf\xC3\xA9 \xE2\x82\xAC");
    std::string error;
    ASSERT_TRUE(document.F_saveFile(F_path("latin.xml"), error)) << error;

    const std::string bytes = F_read(F_path("latin.xml"));
    // é is one Latin-1 byte; the euro sign has no Latin-1 byte and becomes a character reference.
    EXPECT_NE(bytes.find("caf\xE9 &#8364;"), std::string::npos) << bytes;

    CXmlDocument loaded;
    ASSERT_TRUE(loaded.F_loadFile(F_path("latin.xml"), error)) << error;
    EXPECT_EQ(loaded.F_getRoot().F_getFirstChild("name").F_getText(), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(XmlDocumentTest, LoadedDocumentIsReindentedOnSave)
{
    // The input is indented by four spaces and the result by two, so the old blanks between
    // elements must go. The single blank inside c is its whole content, not indentation, and must
    // survive.
    P_write(F_path("indented.xml"), "<?xml version=\"1.0\"?>\n<a>\n    <b>1</b>\n    <c> </c>\n</a>\n");
    CXmlDocument document;
    std::string error;
    ASSERT_TRUE(document.F_loadFile(F_path("indented.xml"), error)) << error;
    document.F_getRoot().F_appendChild("d").F_appendChild("e").F_setText("2");
    std::string text;
    ASSERT_TRUE(document.F_saveText(text));
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>1</b>\n  <c> </c>\n  <d>\n    <e>2</e>\n"
              "  </d>\n</a>\n");
}

TEST_F(XmlDocumentTest, FailedLoadKeepsContentAndSaysWhy)
{
    CXmlDocument document;
    ASSERT_TRUE(document.F_createNew("kept"));
    // The wrong closing tag stands on the third line of this text, hence the 3 after the file name
    // in the expected message.
    P_write(F_path("broken.xml"), "<?xml version=\"1.0\"?>\n<a>\n<b></a>\n");
    P_write(F_path("empty.xml"), "");

    // The capture starts before the first failing load and ends after the last, so output from any
    // of them would show.
    testing::internal::CaptureStderr();
    std::string error;
    EXPECT_FALSE(document.F_loadFile(F_path("missing.xml"), error));
    EXPECT_NE(error.find("missing.xml"), std::string::npos) << error;
    // Cleared before each further load, so that a message left by the previous one cannot satisfy
    // the next check.
    error.clear();
    EXPECT_FALSE(document.F_loadFile(F_path("broken.xml"), error));
    EXPECT_NE(error.find("broken.xml:3"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(document.F_loadFile(F_path("empty.xml"), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(document.F_loadFile(m_folder.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(document.F_loadText("<a>", error));
    // The parser's complaints come back as the message, not on the console.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Five loads have failed by now, and the document made at the start is still there.
    EXPECT_EQ(document.F_getRoot().F_getName(), "kept");
}

TEST_F(XmlDocumentTest, FailedSaveLeavesNoFile)
{
    CXmlDocument document;
    std::string error;
    // A document without a root cannot be saved.
    EXPECT_FALSE(document.F_saveFile(F_path("none.xml"), error));
    ASSERT_TRUE(document.F_createNew("root"));
    EXPECT_FALSE(document.F_saveFile(F_path("no/such/folder/x.xml"), error));
    EXPECT_NE(error.find("x.xml"), std::string::npos);
    EXPECT_FALSE(document.F_saveFile(F_path("bad.xml"), error, "NO-SUCH-ENCODING"));
    // The folder started empty and only the saves could have written to it, so this covers the
    // target names as well as any temporary file.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

TEST_F(XmlDocumentTest, SaveReplacesFileAndWritesThroughLink)
{
    P_write(F_path("target.xml"), "old");
    // Saving through the link must change the target and keep the link; simply renaming a new file
    // over the link's name would replace the link itself.
    std::filesystem::create_symlink(F_path("target.xml"), F_path("link.xml"));
    CXmlDocument document;
    ASSERT_TRUE(document.F_createNew("fresh"));
    std::string error;
    ASSERT_TRUE(document.F_saveFile(F_path("link.xml"), error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(F_path("link.xml")));
    EXPECT_NE(F_read(F_path("target.xml")).find("<fresh/>"), std::string::npos);
    // Only the two names are left: no temporary file stays behind.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()),
        2);
}

TEST_F(XmlDocumentTest, ExternalEntitiesAndDtdsAreNotFetched)
{
    // A loopback listener stands for the network: nothing may connect to it.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, so the system picks a free one; getsockname reads it back for the
    // URL.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    P_write(F_path("secret.txt"), "SECRET-CONTENT");
    P_write(F_path("evil.dtd"), "<!ENTITY fromDtd \"DTD-CONTENT\">");
    // The document tries four ways out: an external DTD, an entity from a local file, one from the
    // network, and a parameter entity that is used at once inside the DTD.
    P_write(F_path("doc.xml"),
            "<?xml version=\"1.0\"?>\n"
            "<!DOCTYPE configuration SYSTEM \"" +
                F_path("evil.dtd") +
                "\" [\n"
                "  <!ENTITY file SYSTEM \"file://" +
                F_path("secret.txt") +
                "\">\n"
                "  <!ENTITY web SYSTEM \"" +
                url +
                "/entity\">\n"
                "  <!ENTITY % remote SYSTEM \"" +
                url +
                "/remote.dtd\">\n"
                "  %remote;\n"
                "]>\n"
                "<configuration><a>&file;</a><b>&web;</b><c>&fromDtd;</c></configuration>\n");

    CXmlDocument document;
    std::string error;
    testing::internal::CaptureStderr();
    const bool loaded = document.F_loadFile(F_path("doc.xml"), error);
    testing::internal::GetCapturedStderr();
    // The references stay unexpanded: the document loads and reads as empty texts.
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(document.F_getRoot().F_getText(), "");
    std::string saved;
    ASSERT_TRUE(document.F_saveText(saved));
    EXPECT_EQ(saved.find("SECRET-CONTENT"), std::string::npos);
    EXPECT_EQ(saved.find("DTD-CONTENT"), std::string::npos);
    // A connection made during the load would still be waiting in the listener's queue. As the
    // socket does not block, accept returns at once, and EAGAIN means that nobody came.
    EXPECT_LT(::accept(listener, nullptr, nullptr), 0);
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    ::close(listener);
}

// Each entity holds ten references to the one before it. With 16 characters in e0, e1 gives 160
// and e12 would give 16 times 10 to the 12th, from a text of well under a thousand characters.
TEST_F(XmlDocumentTest, EntityExpansionBombIsRefused)
{
    std::string dtd = "<!DOCTYPE a [\n<!ENTITY e0 \"xxxxxxxxxxxxxxxx\">\n";
    for (int i = 1; i <= 12; ++i)
    {
        const std::string previous = "&e" + std::to_string(i - 1) + ";";
        std::string content;
        for (int j = 0; j < 10; ++j)
            content += previous;
        dtd += "<!ENTITY e" + std::to_string(i) + " \"" + content + "\">\n";
    }
    CXmlDocument document;
    std::string error;
    // These entities are all internal, so not fetching anything is no help here; the load itself
    // has to fail.
    EXPECT_FALSE(document.F_loadText(dtd + "]>\n<a>&e12;</a>\n", error));
    EXPECT_FALSE(error.empty());
}
