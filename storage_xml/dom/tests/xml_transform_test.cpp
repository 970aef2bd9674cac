/*
 * Runs an XSLT stylesheet over an XML file and checks the HTML file that results. The fixture
 * writes a matching pair of input files into a temporary folder, and each test replaces one of the
 * paths or changes the folder's rights. A success must replace the whole target, and a failure
 * must be answered with false. Output is compared as raw bytes, because the encoding changes on
 * the way.
 */
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/dom/xml_transform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using Storage_Xml::F_transformToFile;

namespace
{

class XmlTransform : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        // The input is Latin-1, where the accented letter is the single byte E9. The sheet asks
        // for UTF-8, so the rendering must hold the two bytes C3 A9.
        P_write(F_path("conf.xml"),
                "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                "<configurationLog><item name=\"caf\xE9\">1.500</item></configurationLog>\n");
        P_write(F_path("sheet.xsl"),
                "<?xml version=\"1.0\"?>\n"
                "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                "<xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
                "<xsl:template match=\"/\"><html><body><xsl:for-each select=\"//item\">"
                "<p><xsl:value-of select=\"@name\"/>=<xsl:value-of select=\".\"/></p>"
                "</xsl:for-each></body></html></xsl:template>\n"
                "</xsl:stylesheet>\n");
    }
    // Gives the owner full rights again, since one test removes write access. It runs before the
    // members are destroyed, so the temporary folder can still be emptied.
    void TearDown() override { std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all); }

    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    // Binary mode here and in F_read keeps the bytes exactly as given, which the encoding check
    // relies on.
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

    Test_Support::CTemporaryFolder m_temporary{"xml_transform_test"};
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(XmlTransform, WritesTheRenderingReplacingAnOlderOne)
{
    // The old file is longer than the rendering. If it were overwritten without being cut, a tail
    // of x would remain, and the last check would find it because the rendering itself has no x.
    P_write(F_path("conf.html"), std::string(5000, 'x'));
    ASSERT_TRUE(F_transformToFile(F_path("conf.xml"), F_path("sheet.xsl"), F_path("conf.html")));
    const std::string html = F_read(F_path("conf.html"));
    EXPECT_NE(html.find("<p>caf\xC3\xA9=1.500</p>"), std::string::npos) << html;
    EXPECT_EQ(html.find('x'), std::string::npos);
}

TEST_F(XmlTransform, FailuresLeaveNoOutput)
{
    P_write(F_path("broken.xml"), "<configurationLog>");
    EXPECT_FALSE(F_transformToFile(F_path("broken.xml"), F_path("sheet.xsl"), F_path("a.html")));
    EXPECT_FALSE(F_transformToFile(F_path("missing.xml"), F_path("sheet.xsl"), F_path("b.html")));
    EXPECT_FALSE(F_transformToFile(F_path("conf.xml"), F_path("missing.xsl"), F_path("c.html")));
    // The input file serves as its own stylesheet here: it is well-formed XML but no XSLT, so it
    // gets past the parser and must be refused later.
    EXPECT_FALSE(F_transformToFile(F_path("conf.xml"), F_path("conf.xml"), F_path("d.html")));
    // Each failing call had its own target name, so a leftover file points to the case that wrote
    // it.
    for (const char* name : {"a.html", "b.html", "c.html", "d.html"})
        EXPECT_FALSE(std::filesystem::exists(F_path(name))) << name;
}

TEST_F(XmlTransform, UnwritableTargetsAnswerFalse)
{
    // Missing parent folders are not created.
    EXPECT_FALSE(
        F_transformToFile(F_path("conf.xml"), F_path("sheet.xsl"), F_path("no/such/folder/conf.html")));
    // Root ignores permission bits, so for that user the write would succeed and the check would
    // fail.
    if (::geteuid() != 0)
    {
        // Read and execute rights still let both inputs be opened. Only creating conf.html, which
        // does not exist yet in this test's new folder, is prevented.
        std::filesystem::permissions(m_folder,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(F_transformToFile(F_path("conf.xml"), F_path("sheet.xsl"), F_path("conf.html")));
    }
}
