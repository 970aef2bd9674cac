// The decoder's report as the GUI reads it: entries with their paths and spans, entries without
// dates, and the reports that are dropped.

#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/files/pelkor_decode_log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Business_Processing::CPelkorDecodeLog;
using Storage_Xml::CStorageXmlException;

// Writes decoder reports into a temporary folder and checks the log the loader builds from them.
// P_load always uses the same file name in that folder, which matters because relative data and
// configuration paths are resolved against the report's own folder. Three outcomes are kept apart:
// a log, possibly empty, for a readable report; null without an exception for a bad entry; and
// null with an exception when the report is missing.
struct PelkorDecodeLogFile : testing::Test
{
    void SetUp() override { m_folder = m_temporary.F_folder(); }

    std::unique_ptr<CPelkorDecodeLog> P_load(const std::string& text,
                                             std::unique_ptr<CStorageXmlException>& exception)
    {
        const fs::path path = m_folder / "out.log.xml";
        // The stream closes at the end of the statement, so the loader reads a complete file.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << text;
        return Storage_Xml::F_loadPelkorDecodeLog(path.string(), exception);
    }

    Test_Support::CTemporaryFolder m_temporary{"pelkor_decode_log"};
    fs::path m_folder;
};

TEST_F(PelkorDecodeLogFile, EntriesAsTheDecoderWritesThem)
{
    std::unique_ptr<CStorageXmlException> exception;
    // Mixes relative and absolute paths, entries with and without a span, an element that gives no
    // entry (inputs) and a second usbl element.
    const auto log = P_load(
        "<pelkorDecodeLog><inputs/>"
        "<ins data=\"out_1.qdf\" conf=\"out_1.conf.xml\" from=\"2021-03-09T10:00:00.250\" "
        "to=\"2021-03-09T11:30:00.000\"/>"
        "<ins data=\"/abs/out_2.qdf\" from=\"2021-03-09T12:00:00.000\" to=\"2021-03-09T12:10:00.000\"/>"
        "<haldor data=\"lbl.qdf\"/>"
        "<usbl data=\"usbl.qdf\" from=\"2021-03-09T10:00:00.000\" to=\"2021-03-09T10:01:00.000\"/>"
        "<usbl data=\"second.qdf\"/>"
        "</pelkorDecodeLog>",
        exception);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(exception, nullptr);
    ASSERT_EQ(log->F_getInsEntryCount(), 2u);
    std::string data, conf;
    Tools_DateTime::CDateTime from, to;
    ASSERT_TRUE(log->F_getEntry(0, data, conf, from, to));
    // A relative name is joined to the report's folder, while the absolute one further down comes
    // back unchanged.
    EXPECT_EQ(data, (m_folder / "out_1.qdf").string());
    EXPECT_EQ(conf, (m_folder / "out_1.conf.xml").string());
    EXPECT_EQ(from.F_getHour(), 10);
    EXPECT_EQ(to.F_getMinute(), 30);
    ASSERT_TRUE(log->F_getEntry(1, data, conf, from, to));
    EXPECT_EQ(data, "/abs/out_2.qdf");
    // conf still held the first entry's path, so the empty text shows that F_getEntry overwrites
    // it when the attribute is absent.
    EXPECT_EQ(conf, "");
    ASSERT_NE(log->F_getHaldorEntry(), nullptr);
    // A span the decoder did not know stays invalid instead of dropping the report.
    EXPECT_FALSE(log->F_getHaldorEntry()->m_from.F_isValid());
    ASSERT_NE(log->F_getUsblEntry(), nullptr);
    // The log has a single usbl entry and the first one wins: second.qdf does not replace
    // usbl.qdf.
    EXPECT_EQ(log->F_getUsblEntry()->m_dataFile, (m_folder / "usbl.qdf").string());
}

// Unlike the loaders that demand their root element, a foreign root is no error here: its ins
// element is ignored and the log stays empty.
TEST_F(PelkorDecodeLogFile, EmptyAndForeignReportsGiveEmptyLogs)
{
    for (const char* text : {"<pelkorDecodeLog/>", "<otherLog><ins data=\"x.qdf\"/></otherLog>"})
    {
        SCOPED_TRACE(text);
        std::unique_ptr<CStorageXmlException> exception;
        const auto log = P_load(text, exception);
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->F_getInsEntryCount(), 0u);
        EXPECT_EQ(log->F_getHaldorEntry(), nullptr);
    }
}

// One bad entry costs the whole log, even when an ins entry stands before it as in the last case.
// An entry needs its data attribute, and a time that is present must be readable, whereas a
// missing time is accepted.
TEST_F(PelkorDecodeLogFile, BadEntriesDropTheLogWithoutReason)
{
    for (const char* text : {
             "<pelkorDecodeLog><ins from=\"2021-03-09T10:00:00.000\"/></pelkorDecodeLog>",
             "<pelkorDecodeLog><ins data=\"a.qdf\" from=\"2021-03-09\"/></pelkorDecodeLog>",
             "<pelkorDecodeLog><ins data=\"a.qdf\"/><usbl data=\"u.qdf\" to=\"later\"/></pelkorDecodeLog>",
         })
    {
        SCOPED_TRACE(text);
        std::unique_ptr<CStorageXmlException> exception;
        EXPECT_EQ(P_load(text, exception), nullptr);
        // Null with no exception is how a caller tells a bad entry from a file that could not be
        // read.
        EXPECT_EQ(exception, nullptr);
    }
}

TEST_F(PelkorDecodeLogFile, MissingReportGivesTheReason)
{
    std::unique_ptr<CStorageXmlException> exception;
    EXPECT_EQ(Storage_Xml::F_loadPelkorDecodeLog((m_folder / "none.log.xml").string(), exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_FALSE(exception->F_getMessage().empty());
}

} // namespace
