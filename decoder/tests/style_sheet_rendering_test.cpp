// The rendering of a configuration log with the style sheet of the settings.
#include "test_files.h"

#include "decoder/program_path.h"
#include "decoder/style_sheet_rendering.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using Application_PelkorDecode::P_resolveStyleSheetPath;

namespace
{

const char* const c_sheet =
    "<?xml version=\"1.0\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"html\"/>\n"
    "<xsl:template match=\"/\"><html><body><xsl:value-of select=\"//serial\"/></body></html>"
    "</xsl:template>\n</xsl:stylesheet>\n";

class StyleSheetRendering : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        m_xml = (m_folder.F_folder() / "run-ins.conf.xml").string();
        m_html = (m_folder.F_folder() / "run-ins.conf.html").string();
        std::ofstream(m_xml) << "<configurationLog><serial>INS-0042</serial></configurationLog>\n";
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previousFolder);
        if (!m_besideProgram.empty())
            std::filesystem::remove(m_besideProgram);
    }
    static std::string F_read(const std::string& path)
    {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    PelkorTest::CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
    std::string m_xml;
    std::string m_html;
    std::filesystem::path m_besideProgram;
};

} // namespace

TEST_F(StyleSheetRendering, RelativeSheetIsTakenBesideTheProgramNotTheCurrentFolder)
{
    const std::string name = "conf-test-" + std::to_string(::getpid()) + ".html.xsl";
    m_besideProgram = std::filesystem::path(Application_PelkorDecode::F_getProgramFolder()) / name;
    std::ofstream(m_besideProgram) << c_sheet;
    // A sheet of the same name in the current folder that would render something else.
    std::filesystem::current_path(m_folder.F_folder());
    std::ofstream(name) << "<not-a-sheet/>";
    P_resolveStyleSheetPath(m_html, m_xml, name);
    EXPECT_NE(F_read(m_html).find("<body>INS-0042</body>"), std::string::npos) << F_read(m_html);
}

TEST_F(StyleSheetRendering, AbsoluteSheetIsUsedAsItIs)
{
    const std::string sheet = (m_folder.F_folder() / "mine.xsl").string();
    std::ofstream(sheet) << c_sheet;
    P_resolveStyleSheetPath(m_html, m_xml, sheet);
    EXPECT_NE(F_read(m_html).find("INS-0042"), std::string::npos);
}

TEST_F(StyleSheetRendering, MissingOrBrokenSheetLeavesNoPage)
{
    P_resolveStyleSheetPath(m_html, m_xml, "conf-missing-sheet.html.xsl");
    P_resolveStyleSheetPath(m_html, m_xml, "");
    EXPECT_FALSE(std::filesystem::exists(m_html));
    const std::string broken = (m_folder.F_folder() / "broken.xsl").string();
    std::ofstream(broken) << "<xsl:stylesheet";
    P_resolveStyleSheetPath(m_html, m_xml, broken);
    EXPECT_FALSE(std::filesystem::exists(m_html));
    EXPECT_TRUE(std::filesystem::exists(m_xml));
}
