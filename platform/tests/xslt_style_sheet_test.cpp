#include "platform/tests/support/temporary_folder.h"
#include "platform/xslt_style_sheet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Platform;

namespace
{

const char* const c_sheetHead =
    "<?xml version=\"1.0\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"";

class XsltStyleSheetTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        std::string error;
        ASSERT_TRUE(m_document.F_loadText(
            "<log><entry kind=\"ins\">a &amp; b</entry><entry kind=\"usbl\"/></log>", error));
    }

    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    static void P_write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A sheet of the given root attributes and body, written to the folder and loaded.
    bool F_loadSheet(CXsltStyleSheet& sheet, const std::string& attributes, const std::string& body,
                     std::string& error)
    {
        P_write(F_path("sheet.xsl"),
                std::string(c_sheetHead) + attributes + ">\n" + body + "\n</xsl:stylesheet>\n");
        return sheet.F_loadFile(F_path("sheet.xsl"), error);
    }

    Test_Support::CTemporaryFolder m_temporary{"xslt_test"};
    std::filesystem::path m_folder;
    CXmlDocument m_document;
};

// A loopback listener stands for the network: nothing may connect to it.
class CLoopbackListener
{
  public:
    CLoopbackListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 4) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback listener";
        m_url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~CLoopbackListener() { ::close(m_socket); }
    const std::string& F_url() const { return m_url; }
    bool F_wasReached() const
    {
        const int connection = ::accept(m_socket, nullptr, nullptr);
        if (connection >= 0)
            ::close(connection);
        return connection >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }

  private:
    int m_socket = -1;
    std::string m_url;
};

} // namespace

TEST_F(XsltStyleSheetTest, TransformsWithTheSheetsOutputMethodAndLocalImports)
{
    P_write(F_path("part.xsl"), std::string(c_sheetHead) +
                                    ">\n<xsl:template match=\"entry\"><li><xsl:value-of select=\"@kind\"/>:"
                                    "<xsl:value-of select=\".\"/></li></xsl:template>\n</xsl:stylesheet>\n");
    CXsltStyleSheet sheet;
    std::string error;
    ASSERT_TRUE(
        F_loadSheet(sheet, "",
                    "<xsl:import href=\"part.xsl\"/>\n"
                    "<xsl:output method=\"html\" encoding=\"iso-8859-1\"/>\n"
                    "<xsl:template match=\"/\"><html><body><ul><xsl:apply-templates select=\"log/entry\"/>"
                    "</ul><xsl:text> </xsl:text></body></html></xsl:template>",
                    error))
        << error;
    std::string output;
    ASSERT_TRUE(sheet.F_transform(m_document, output, error)) << error;
    EXPECT_NE(output.find("<ul>\n<li>ins:a &amp; b</li>\n<li>usbl:</li>\n</ul>"), std::string::npos)
        << output;
    EXPECT_NE(output.find("</ul> </body>"), std::string::npos) << output;
}

TEST_F(XsltStyleSheetTest, SheetsThatDoNotCompileOrTerminateFail)
{
    CXsltStyleSheet sheet;
    std::string error;
    P_write(F_path("broken.xsl"), "<xsl:stylesheet");
    EXPECT_FALSE(sheet.F_loadFile(F_path("broken.xsl"), error));
    EXPECT_TRUE(sheet.F_isNull());
    EXPECT_FALSE(sheet.F_loadFile(F_path("missing.xsl"), error));
    EXPECT_FALSE(F_loadSheet(
        sheet, "", "<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template>", error));
    std::string output;
    EXPECT_FALSE(sheet.F_transform(m_document, output, error));

    ASSERT_TRUE(F_loadSheet(sheet, "",
                            "<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop here</xsl:message>"
                            "</xsl:template>",
                            error))
        << error;
    EXPECT_FALSE(sheet.F_transform(m_document, output, error));
    EXPECT_NE(error.find("stop here"), std::string::npos) << error;
}

TEST_F(XsltStyleSheetTest, SheetCannotWriteFiles)
{
    const std::string written = F_path("written.txt");
    const std::string folder = F_path("made/deeper");
    CXsltStyleSheet sheet;
    std::string error;
    ASSERT_TRUE(F_loadSheet(sheet, "",
                            "<xsl:template match=\"/\"><out>"
                            "<xsl:document href=\"" +
                                written +
                                "\" method=\"text\">leak</xsl:document>"
                                "<xsl:document href=\"" +
                                folder +
                                "/x.txt\" method=\"text\">leak</xsl:document>"
                                "</out></xsl:template>",
                            error))
        << error;
    std::string output;
    EXPECT_FALSE(sheet.F_transform(m_document, output, error));
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_FALSE(std::filesystem::exists(F_path("made")));
}

TEST_F(XsltStyleSheetTest, SheetCannotReachTheNetwork)
{
    CLoopbackListener listener;
    CXsltStyleSheet sheet;
    std::string error;
    // An import from the network refuses the whole sheet.
    EXPECT_FALSE(F_loadSheet(sheet, "", "<xsl:import href=\"" + listener.F_url() + "/part.xsl\"/>", error));
    EXPECT_FALSE(listener.F_wasReached());

    // A document read at run time is refused too.
    ASSERT_TRUE(F_loadSheet(sheet, "",
                            "<xsl:template match=\"/\"><out><xsl:value-of select=\"document('" +
                                listener.F_url() + "/data.xml')\"/></out></xsl:template>",
                            error))
        << error;
    std::string output;
    sheet.F_transform(m_document, output, error);
    EXPECT_FALSE(listener.F_wasReached());
}

TEST_F(XsltStyleSheetTest, EntitiesOfASheetOrOfItsImportsAreNeverExpanded)
{
    P_write(F_path("secret.txt"), "SECRET-CONTENT");
    const std::string doctype = "<!DOCTYPE xsl:stylesheet [<!ENTITY inner \"INNER-EXPANDED\">"
                                "<!ENTITY outside SYSTEM \"secret.txt\">]>\n";
    const std::string templates = "<xsl:template match=\"/\"><out>&inner;&outside;</out></xsl:template>";
    CXsltStyleSheet sheet;
    std::string error;
    P_write(F_path("entities.xsl"), "<?xml version=\"1.0\"?>\n" + doctype +
                                        std::string(c_sheetHead).substr(22) + ">\n" + templates +
                                        "\n</xsl:stylesheet>\n");
    EXPECT_FALSE(sheet.F_loadFile(F_path("entities.xsl"), error));
    EXPECT_NE(error.find("entity declarations are not accepted"), std::string::npos) << error;

    // Imported, the same sheet is read without its entities: whatever it gives, not their text.
    P_write(F_path("part.xsl"), "<?xml version=\"1.0\"?>\n" + doctype + std::string(c_sheetHead).substr(22) +
                                    ">\n" + templates + "\n</xsl:stylesheet>\n");
    if (F_loadSheet(sheet, "", "<xsl:import href=\"part.xsl\"/>", error))
    {
        std::string output;
        sheet.F_transform(m_document, output, error);
        EXPECT_EQ(output.find("INNER-EXPANDED"), std::string::npos) << output;
        EXPECT_EQ(output.find("SECRET-CONTENT"), std::string::npos) << output;
    }
}
