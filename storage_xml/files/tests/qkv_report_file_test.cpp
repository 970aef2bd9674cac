// The GNSS download report: stations with their paths, statuses and positions, and the reports
// that are dropped whole.

#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/files/qkv_report_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Business_Processing_Gnss::CQkvReport;
using Storage_Xml::CStorageXmlException;

// Writes GNSS download reports and checks the stations, data files and statuses read from them.
// P_write wraps station elements in the root element and returns the path, which the tests pass to
// the loader. The report holds the stations in document order, and a station's pointer is then the
// key to its data file and status. A report is taken whole or not at all: one invalid station
// gives null without an exception, while broken XML gives null with one.
struct QkvReportFile : testing::Test
{
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        // The report sits one level below the temporary folder, so a path resolved against the
        // wrong folder gives a visibly different result. The folder must exist because ofstream
        // does not create it.
        fs::create_directories(m_folder / "reports");
    }

    std::string P_write(const std::string& stations)
    {
        const fs::path path = m_folder / "reports" / "qkvReport.xml";
        // Opening the stream truncates the file, so a test can call this repeatedly and each
        // report replaces the one before.
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<qkvReport>" << stations << "</qkvReport>\n";
        return path.string();
    }

    Test_Support::CTemporaryFolder m_temporary{"qkv_report_file"};
    fs::path m_folder;
};

TEST_F(QkvReportFile, StationsKeepOrderPathsStatusesAndPositions)
{
    // Five stations, each with its own mix of label, path, status text and position, checked below
    // by index.
    const std::string path =
        P_write("<baseStation id=\"ABCD\" label=\"North\" path=\"data/base.sbf\"><status>Success</status>"
                "<position crf=\"ITRF2014\"><latitude> 48.5 </latitude><longitude>-2.25</longitude>"
                "<height>\t101.75</height></position></baseStation>"
                "<baseStation id=\"EFGH\" path=\"/abs/base2.sbf\"><status>timeout</status></baseStation>"
                "<baseStation id=\"IJKL\"><status/><position><latitude>1</latitude><longitude>2</longitude>"
                "<height>3</height></position></baseStation>"
                "<baseStation id=\"MNOP\"><status>ok</status></baseStation>"
                "<baseStation id=\"QRST\"><status>SUCCESSFUL</status></baseStation>");
    std::unique_ptr<CStorageXmlException> exception;
    const std::unique_ptr<CQkvReport> report = Storage_Xml::F_loadQkvReport(path, exception);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(exception, nullptr);
    const auto& stations = report->F_getBaseStations();
    ASSERT_EQ(stations.size(), 5u);

    // The station itself serves as the key for F_getDataFile and F_getStatus, so the pointer must
    // come from this same report.
    const Business_Gnss::CBaseStation* first = stations[0].get();
    EXPECT_EQ(first->F_getId(), "ABCD");
    EXPECT_EQ(first->F_getLabel(), "North");
    EXPECT_EQ(first->F_getKind(), Business_Gnss::CBaseStation::s_kindFromReport);
    EXPECT_TRUE(first->F_isPositionGiven());
    EXPECT_DOUBLE_EQ(first->F_getLatitude().F_getValue(), 48.5);
    // A coordinate keeps its text as written, blanks included, next to the parsed number 48.5.
    EXPECT_EQ(first->F_getLatitude().F_getText(), " 48.5 ");
    EXPECT_DOUBLE_EQ(first->F_getLongitude().F_getValue(), -2.25);
    EXPECT_DOUBLE_EQ(first->F_getAltitude().F_getValue(), 101.75);
    EXPECT_EQ(first->F_getReferenceFrame(), "ITRF2014");
    // Joined to the folder of the report file, giving reports/data/base.sbf below the temporary
    // folder.
    EXPECT_EQ(report->F_getDataFile(first), (m_folder / "reports" / "data" / "base.sbf").string());
    EXPECT_EQ(report->F_getStatus(first), CQkvReport::s_statusSuccess);

    EXPECT_EQ(stations[1]->F_getLabel(), "");
    EXPECT_FALSE(stations[1]->F_isPositionGiven());
    EXPECT_EQ(report->F_getDataFile(stations[1].get()), "/abs/base2.sbf");
    // The text timeout counts as a failure, and so does the empty status element of the third
    // station. Success, ok and SUCCESSFUL all count as success.
    EXPECT_EQ(report->F_getStatus(stations[1].get()), CQkvReport::s_statusFailure);

    // A station without a path gives an empty text, not the report's folder.
    EXPECT_EQ(report->F_getDataFile(stations[2].get()), "");
    EXPECT_EQ(report->F_getStatus(stations[2].get()), CQkvReport::s_statusFailure);
    // The position is valid without its crf attribute; only the reference frame stays empty.
    EXPECT_EQ(stations[2]->F_getReferenceFrame(), "");
    EXPECT_EQ(report->F_getStatus(stations[3].get()), CQkvReport::s_statusSuccess);
    EXPECT_EQ(report->F_getStatus(stations[4].get()), CQkvReport::s_statusSuccess);
}

// No status element at all is a state of its own, distinct from the empty element that counts as a
// failure.
TEST_F(QkvReportFile, StationWithoutStatusIsNotReportedAndEmptyRootGivesEmptyReport)
{
    std::unique_ptr<CStorageXmlException> exception;
    auto report = Storage_Xml::F_loadQkvReport(P_write(""), exception);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->F_getBaseStations().empty());

    report = Storage_Xml::F_loadQkvReport(P_write("<baseStation id=\"ABCD\"/>"), exception);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->F_getStatus(report->F_getBaseStations()[0].get()), CQkvReport::s_statusNotReported);
}

TEST_F(QkvReportFile, RelativeReportPathResolvesAgainstCurrentFolder)
{
    P_write("<baseStation id=\"ABCD\" path=\"base.sbf\"/>");
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is changed only around the load.
    fs::current_path(m_folder);
    std::unique_ptr<CStorageXmlException> exception;
    const auto report = Storage_Xml::F_loadQkvReport("reports/qkvReport.xml", exception);
    // Restored before the first ASSERT, which would otherwise leave the test early and run later
    // tests in the wrong folder.
    fs::current_path(previous);
    ASSERT_NE(report, nullptr);
    // The data file comes out as a full path although the report was named by a relative one, so
    // it stays usable after the current folder changes back.
    EXPECT_EQ(report->F_getDataFile(report->F_getBaseStations()[0].get()),
              (m_folder / "reports" / "base.sbf").string());
}

// A station needs an id, and a position needs all three coordinates as readable numbers. The first
// case puts a valid station before the bad one to show that it is dropped too. A decimal comma, as
// in 1,5, is refused rather than read as 1.
TEST_F(QkvReportFile, InvalidStationsDropTheWholeReportWithoutReason)
{
    const char* const cases[] = {
        "<baseStation id=\"ABCD\"/><baseStation label=\"no id\"/>",
        "<baseStation id=\"ABCD\"><position><latitude>1</latitude><longitude>2</longitude>"
        "<height>high</height></position></baseStation>",
        "<baseStation "
        "id=\"ABCD\"><position><latitude>1</latitude><height>3</height></position></baseStation>",
        "<baseStation id=\"ABCD\"><position><latitude>1,5</latitude><longitude>2</longitude>"
        "<height>3</height></position></baseStation>",
    };
    for (const char* stations : cases)
    {
        SCOPED_TRACE(stations);
        std::unique_ptr<CStorageXmlException> exception;
        EXPECT_EQ(Storage_Xml::F_loadQkvReport(P_write(stations), exception), nullptr);
        EXPECT_EQ(exception, nullptr);
    }
}

// A readable document with another root gives null and no exception, so a caller cannot tell it
// from an invalid station. Only the document that fails to parse brings a reason.
TEST_F(QkvReportFile, OtherRootGivesNoReasonAndBrokenXmlGivesTheParserReason)
{
    const fs::path path = m_folder / "other.xml";
    std::ofstream(path) << "<report/>";
    std::unique_ptr<CStorageXmlException> exception;
    EXPECT_EQ(Storage_Xml::F_loadQkvReport(path.string(), exception), nullptr);
    EXPECT_EQ(exception, nullptr);

    // Reopening the same path replaces the earlier content. The baseStation element is left
    // unclosed, which makes the document malformed.
    std::ofstream(path) << "<qkvReport><baseStation id=\"A\"></qkvReport>";
    EXPECT_EQ(Storage_Xml::F_loadQkvReport(path.string(), exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_FALSE(exception->F_getMessage().empty());
}

} // namespace
