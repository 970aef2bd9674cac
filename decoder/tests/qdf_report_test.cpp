// The decoding report: its elements in their places, the dates and paths, the file's encoding,
// its schema and its rendering.
#include "report_check.h"
#include "test_files.h"

#include "decoder/qdf_report.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/xml_transform.h"

#include <gtest/gtest.h>

#include <filesystem>

using Application_PelkorDecode::CQdfReport;
using Application_PelkorDecode::E_decodingResult;
using Tools_DateTime::CDateTime;

namespace
{

// Puts a time of day on one fixed day, 14 May 2019. The ticks are tenths of a microsecond: 1250000
// of them come out in the report as .125 of a second.
CDateTime F_date(uint16_t hour, uint16_t minute, uint16_t second, int32_t ticks)
{
    CDateTime date;
    date.P_setDateTime(2019, 5, 14, hour, minute, second, ticks);
    return date;
}

// "name" or "name attribute=value ..." of each child of the element, and the text of leaves.
std::vector<std::string> F_describe(const Platform::CXmlElement& parent)
{
    // Attributes are gathered in the fixed order of the list below, not in the order of the file,
    // so the expected strings must name type, path, data, conf, from and to in that order. An
    // absent attribute adds nothing, which is how the tests see that one was left out.
    std::vector<std::string> lines;
    for (const Platform::CXmlElement& child : parent.F_getChildren())
    {
        std::string line = child.F_getName();
        for (const char* attribute : {"type", "path", "data", "conf", "from", "to"})
        {
            std::string value;
            if (child.F_getAttribute(attribute, value))
                line += std::string(" ") + attribute + "=" + value;
        }
        // Text is shown for leaves alone, so the log element appears as a bare "log" here and its
        // messages are checked by describing that element in turn.
        if (child.F_getChildren().empty() && !child.F_getText().empty())
            line += " '" + child.F_getText() + "'";
        lines.push_back(line);
    }
    return lines;
}

class QdfReport : public testing::Test
{
  protected:
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
    // load the test therefore goes on with whatever the document holds.
    Platform::CXmlDocument F_load(const std::string& path)
    {
        Platform::CXmlDocument document;
        std::string error;
        EXPECT_TRUE(document.F_loadFile(path, error)) << error;
        return document;
    }

    // gtest builds a new fixture for each test, so no test finds the files of another.
    PelkorTest::CTempDirectory m_folder;
};

} // namespace

TEST_F(QdfReport, RunWithoutTelegramsListsItsInputsAndSucceeds)
{
    CQdfReport report;
    // A relative path is written absolute and normalised, losing its "logs/..", while the absolute
    // path on the next line must keep its ".." untouched.
    report.P_addInputFile("logs/../day1.log");
    report.P_addInputFile("/data/x/../day2.log");
    report.P_setResult(E_decodingResult::succeeded);
    const std::string path = (m_folder.F_folder() / "run.log.xml").string();
    ASSERT_TRUE(report.F_save(path));
    EXPECT_EQ(PelkorTest::F_schemaErrors(path), "");

    // The relative input is resolved against the working directory, which depends on where the
    // tests are started, so the expected path is built at run time.
    const std::string current = std::filesystem::current_path().string();
    const Platform::CXmlDocument document = F_load(path);
    EXPECT_EQ(document.F_getRoot().F_getName(), "pelkorDecodeLog");
    EXPECT_EQ(F_describe(document.F_getRoot()),
              (std::vector<std::string>{"log", "inputFile path=" + current + "/day1.log",
                                        "inputFile path=/data/x/../day2.log", "result 'success'"}));
    // The log element is present even when no message was added.
    EXPECT_TRUE(document.F_getRoot().F_getFirstChild("log").F_getChildren().empty());
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // file begins with the declaration.
    EXPECT_EQ(PelkorTest::F_readFile(path).rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"", 0), 0u);
}

TEST_F(QdfReport, MessagesInTheLogAndOneEntryPerDataFile)
{
    CQdfReport report;
    report.P_addInputFile("/data/day1.log");
    report.P_addWarning("usbl", "the USBL navigation information is too old, it will be lost.");
    report.P_addInfo("ins", "IMU data frequency is 200 Hz.");
    // An e with acute accent, which Latin-1 has, then the euro sign, which it lacks: the two ways
    // a character is written at the end of this test.
    report.P_addError("haldor", "caf\xC3\xA9 \xE2\x82\xAC");
    // Bytes that are not UTF-8 and a control character still give their entry.
    report.P_addError("ins", std::string("bad \xFF path\x01 end"));
    report.P_addUsbl("/out/run-usbl.qdf", "/out/run-usbl.conf.xml", F_date(10, 22, 33, 1250000),
                     F_date(11, 0, 0, 0));
    // An empty configuration path and an unset first date must leave out the conf and from
    // attributes rather than write them empty.
    report.P_addHaldor("/out/run-haldor.qdf", "", CDateTime(), F_date(12, 0, 0, 9990000));
    // The unset date is now the last one, so only the to attribute goes. The second INS file below
    // must get its own element and not extend this one.
    report.P_addIns("/out/run-ins-1.qdf", "/out/run-ins-1.conf.xml", F_date(9, 0, 0, 0), CDateTime());
    report.P_addIns("/out/run-ins-2.qdf", "/out/run-ins-2.conf.xml", F_date(13, 0, 0, 0),
                    F_date(14, 0, 0, 0));
    report.P_setResult(E_decodingResult::failed);
    const std::string path = (m_folder.F_folder() / "run.log.xml").string();
    ASSERT_TRUE(report.F_save(path));
    EXPECT_EQ(PelkorTest::F_schemaErrors(path), "");

    const Platform::CXmlDocument document = F_load(path);
    // Data and configuration files appear by name without their folder, unlike the input file,
    // which keeps its full path.
    EXPECT_EQ(F_describe(document.F_getRoot()),
              (std::vector<std::string>{
                  "log", "inputFile path=/data/day1.log",
                  "usbl data=run-usbl.qdf conf=run-usbl.conf.xml from=2019-05-14T10:22:33.125 "
                  "to=2019-05-14T11:00:00.000",
                  "haldor data=run-haldor.qdf to=2019-05-14T12:00:00.999",
                  "ins data=run-ins-1.qdf conf=run-ins-1.conf.xml from=2019-05-14T09:00:00.000",
                  "ins data=run-ins-2.qdf conf=run-ins-2.conf.xml from=2019-05-14T13:00:00.000 "
                  "to=2019-05-14T14:00:00.000",
                  "result 'failed'"}));
    // Messages keep the order of the calls, whatever their severity. The lone FF byte and the 01
    // control character each come back as U+FFFD, bytes EF BF BD, with the text around them
    // intact.
    EXPECT_EQ(
        F_describe(document.F_getRoot().F_getFirstChild("log")),
        (std::vector<std::string>{
            "warning type=usbl 'the USBL navigation information is too old, it will be lost.'",
            "info type=ins 'IMU data frequency is 200 Hz.'", "error type=haldor 'caf\xC3\xA9 \xE2\x82\xAC'",
            "error type=ins 'bad \xEF\xBF\xBD path\xEF\xBF\xBD end'"}));
    // Written in ISO-8859-1: a Latin-1 letter as its byte, anything beyond as a reference.
    const std::string bytes = PelkorTest::F_readFile(path);
    // The search is made on the raw bytes, since a parser would hide the difference: E9 is the
    // accented letter and 8364 is 0x20AC, the euro sign.
    EXPECT_NE(bytes.find("caf\xE9 &#8364;"), std::string::npos);
}

TEST_F(QdfReport, StoppedRunAndItsRendering)
{
    CQdfReport report;
    report.P_addInputFile("/data/day1.log");
    report.P_addIns("/out/run-ins.qdf", "", F_date(9, 0, 0, 0), F_date(9, 30, 0, 0));
    report.P_addWarning("ins", "duplicated telegram date in channel IMU, the packet will be skipped.");
    report.P_setResult(E_decodingResult::stopped);
    const std::string path = (m_folder.F_folder() / "run.log.xml").string();
    ASSERT_TRUE(report.F_save(path));
    EXPECT_EQ(PelkorTest::F_schemaErrors(path), "");

    const std::string html = (m_folder.F_folder() / "run.log.html").string();
    ASSERT_TRUE(
        Storage_Xml::F_transformToFile(path, std::string(TEST_DATA_DIR) + "/decode-log.html.xsl", html));
    const std::string page = PelkorTest::F_readFile(html);
    EXPECT_NE(page.find("<h1>Decoding stopped</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("<li class=\"input\">/data/day1.log</li>"), std::string::npos) << page;
    // The three cells are matched as one string, line breaks included, so a change to the column
    // order or the white space of the stylesheet's output fails here.
    EXPECT_NE(page.find("<td>ins</td>\n<td>run-ins.qdf</td>\n<td>2019-05-14T09:00:00.000</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<p class=\"warning\">ins: duplicated telegram date in channel IMU"),
              std::string::npos)
        << page;
}

TEST_F(QdfReport, SaveThatCannotWriteAnswersFalse)
{
    CQdfReport report;
    report.P_setResult(E_decodingResult::succeeded);
    // The first path uses a regular file as if it were a folder, and the second names a folder
    // that does not exist, which F_save is expected not to create.
    const std::string file = m_folder.F_write("plain", {1});
    EXPECT_FALSE(report.F_save(file + "/run.log.xml"));
    EXPECT_FALSE(report.F_save((m_folder.F_folder() / "no" / "run.log.xml").string()));
}
