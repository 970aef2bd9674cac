// The handler base of the QDF generation frame: date checks, packet buffers, write failures,
// output names and reporting.
#include "qdf_frame_support.h"

#include <gtest/gtest.h>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfHandler;

namespace
{

// One handler writing to one temporary file. The members depend on declaration order: the folder,
// notifier, settings, report and journal are built before m_output and m_handler, whose
// constructors use them, and are destroyed after them. Moving m_folder below m_output would have
// the path taken from a folder not built yet.
class QdfHandler : public testing::Test
{
  protected:
    QdfHandler()
        : m_output((m_folder.F_folder() / "out-ins.qdf").string()),
          m_handler(m_notifier, (m_folder.F_folder() / "out.qdf").string(), m_settings, "ins", m_report,
                    m_journal)
    {
    }

    Storage_Qdf::CQdfChannel& F_imu() { return m_output.F_channel(CQdfOutput::c_imu); }
    // The caller owns the returned packet. The tests of F_writePacket dereference the temporary,
    // which lives until the end of that statement.
    CQdfHandler::TPacket F_packet(int64_t date, uint32_t value, std::uint16_t channel = CQdfOutput::c_imu)
    {
        return m_output.F_packet(channel, date, value);
    }
    // The local pointer keeps a refused packet, which then dies on return; a test that must see
    // who owns the packet after a refusal calls F_bufferPacket itself.
    bool F_buffer(int64_t date, uint32_t value, std::uint16_t channel = CQdfOutput::c_imu)
    {
        CQdfHandler::TPacket packet = F_packet(date, value, channel);
        return m_handler.F_bufferPacket(m_output.F_channel(channel), packet);
    }
    // The report's log entries as "element type text".
    std::vector<std::string> F_logEntries() const
    {
        // Reads the report's document anew at each call, so a test may ask before and after a
        // step. The type string is made inside the loop, so an entry without the attribute cannot
        // show the type of the one before.
        std::vector<std::string> entries;
        const Platform::CXmlElement log = m_report.F_getDocument()->F_getRoot().F_getFirstChild("log");
        for (const Platform::CXmlElement& entry : log.F_getChildren())
        {
            std::string type;
            entry.F_getAttribute("type", type);
            entries.push_back(entry.F_getName() + " " + type + " " + entry.F_getText());
        }
        return entries;
    }

    CTempDirectory m_folder;
    CCapturingNotifier m_notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile m_settings;
    CQdfReport m_report;
    std::vector<std::string> m_journal;
    CQdfOutput m_output;
    CStandInHandler m_handler;
};

// The messages are compared as whole strings, in the notifier alone and in the log behind the
// prefix "warning ins ", so the punctuation counts too.
const std::string c_duplicated = "duplicated telegram date in channel IMU, the packet will be skipped.";
const std::string c_antiChronological =
    "anti-chronological telegram date in channel IMU, the packet will be skipped.";
const std::string c_inconsistent = "inconsistent telegram date in channel IMU, the packet will be skipped.";

} // namespace

// Each refusal must leave the last date where it was. After 10 and 20 are written, 20 is a
// duplicate, 15 and -5 are earlier, and the last date asked for at the end is still 20.
TEST_F(QdfHandler, WritesOnlyStrictlyLaterDatesPerChannel)
{
    Tools_DateTime::CDateTimeSpan last;
    EXPECT_FALSE(m_handler.F_getLastPacketDate(F_imu(), last));
    EXPECT_TRUE(m_handler.F_writePacket(F_imu(), *F_packet(10, 1)));
    EXPECT_TRUE(m_handler.F_writePacket(F_imu(), *F_packet(20, 2)));
    EXPECT_FALSE(m_handler.F_writePacket(F_imu(), *F_packet(20, 3)));
    EXPECT_FALSE(m_handler.F_writePacket(F_imu(), *F_packet(15, 4)));
    // A packet too short to give a date is refused with the inconsistent message, even on a
    // channel that already has a last date.
    EXPECT_FALSE(m_handler.F_writePacket(F_imu(), CShortPacket()));
    // Dates are signed: a negative date is earlier, not later.
    EXPECT_FALSE(m_handler.F_writePacket(F_imu(), *F_packet(-5, 5)));
    ASSERT_TRUE(m_handler.F_getLastPacketDate(F_imu(), last));
    EXPECT_EQ(last.F_getTicks(), 20);
    // Each channel has its own last date; an undated channel is written as it comes.
    EXPECT_TRUE(
        m_handler.F_writePacket(m_output.F_channel(CQdfOutput::c_gps), *F_packet(15, 6, CQdfOutput::c_gps)));
    // Dates 9 then 1 run backwards, yet both are written and nothing is reported, since this
    // channel has no date to compare.
    EXPECT_TRUE(m_handler.F_writePacket(m_output.F_channel(CQdfOutput::c_status),
                                        *F_packet(9, 7, CQdfOutput::c_status)));
    EXPECT_TRUE(m_handler.F_writePacket(m_output.F_channel(CQdfOutput::c_status),
                                        *F_packet(1, 8, CQdfOutput::c_status)));

    // Four refusals give four messages of level 1, in the order of the calls. The accepted packets
    // add none, neither here nor in the report.
    EXPECT_EQ(
        m_notifier.m_messages,
        (std::vector<std::pair<int, std::string>>{
            {1, c_duplicated}, {1, c_antiChronological}, {1, c_inconsistent}, {1, c_antiChronological}}));
    EXPECT_EQ(F_logEntries(), (std::vector<std::string>{
                                  "warning ins " + c_duplicated, "warning ins " + c_antiChronological,
                                  "warning ins " + c_inconsistent, "warning ins " + c_antiChronological}));
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_imu), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_gps), (std::vector<uint32_t>{6}));
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_status), (std::vector<uint32_t>{7, 8}));
    // A packet refused for its date is not a failed write, so it must not fail the decoding.
    EXPECT_FALSE(m_handler.F_hasWriteFailed());
}

// Buffering only collects; the date check comes when the flush writes. That is why the calls
// succeed for late and duplicate dates alike, and the one refusal appears after the flush.
TEST_F(QdfHandler, BufferPutsLateArrivalsBackInOrder)
{
    for (const int64_t date : {5, 3, 4})
        EXPECT_TRUE(F_buffer(date, static_cast<uint32_t>(date)));
    // Two arrivals of one date: the later one is written, the earlier refused as a duplicate.
    EXPECT_TRUE(F_buffer(7, 70));
    // Both packets of date 7 are held. The flush takes 71 before 70, so 70 meets a last date of 7
    // and is dropped.
    EXPECT_TRUE(F_buffer(7, 71));
    EXPECT_TRUE(F_buffer(6, 6, CQdfOutput::c_gps));
    // Five are the IMU packets 5, 3, 4, 70 and 71; the GPS packet is counted on its own channel.
    EXPECT_EQ(m_handler.F_getBufferedCount(F_imu()), 5u);
    // One call empties the buffers of both channels: the GPS value 6 is in the file below although
    // no call names its channel.
    m_handler.P_flushBufferedPackets();
    EXPECT_EQ(m_handler.F_getBufferedCount(F_imu()), 0u);
    EXPECT_EQ(m_notifier.m_messages, (std::vector<std::pair<int, std::string>>{{1, c_duplicated}}));
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_imu), (std::vector<uint32_t>{3, 4, 5, 71}));
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_gps), (std::vector<uint32_t>{6}));
}

// The limit bounds how late a packet may arrive. Past it the oldest packet goes to the file and
// sets the last date, after which anything earlier would be refused.
TEST_F(QdfHandler, BufferHoldsAtMost64PacketsPerChannel)
{
    // 70 packets newest first: each one past the 64th writes the oldest buffered.
    for (int64_t n = 0; n < 64; ++n)
        ASSERT_TRUE(F_buffer(1000 - n, static_cast<uint32_t>(1000 - n)));
    EXPECT_EQ(m_handler.F_getBufferedCount(F_imu()), 64u);
    // The 65th packet is itself the oldest, so it passes straight to the file and the dates 937 to
    // 1000 stay buffered.
    EXPECT_TRUE(F_buffer(10, 10));
    EXPECT_EQ(m_handler.F_getBufferedCount(F_imu()), 64u);
    // Date 20 is again older than all that is buffered and later than the 10 just written, so it
    // is accepted. With 20 before 10, the second would be refused as anti-chronological.
    EXPECT_TRUE(F_buffer(20, 20));
    EXPECT_EQ(m_handler.F_getBufferedCount(F_imu()), 64u);
    // The written oldest were 10 then 20; the next flush writes the other 64 in order.
    m_handler.P_flushBufferedPackets();
    std::vector<uint32_t> expected{10, 20};
    // 1000 - 63 is 937, so the loop adds the 64 values that were still buffered.
    for (uint32_t value = 937; value <= 1000; ++value)
        expected.push_back(value);
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_imu), expected);
    EXPECT_TRUE(m_notifier.m_messages.empty());
}

// Three kinds of refusal: no packet at all, a channel without dates, and a packet too short for
// its date. Only the last one is reported, so the message list at the end holds a single entry.
TEST_F(QdfHandler, BufferRefusesWhatItCannotDate)
{
    CQdfHandler::TPacket none;
    EXPECT_FALSE(m_handler.F_bufferPacket(F_imu(), none));
    CQdfHandler::TPacket undated = F_packet(1, 1, CQdfOutput::c_status);
    EXPECT_FALSE(m_handler.F_bufferPacket(m_output.F_channel(CQdfOutput::c_status), undated));
    EXPECT_NE(undated, nullptr) << "a refused packet stays with the caller";
    CQdfHandler::TPacket shortPacket = std::make_unique<CShortPacket>();
    EXPECT_FALSE(m_handler.F_bufferPacket(F_imu(), shortPacket));
    EXPECT_NE(shortPacket, nullptr);
    EXPECT_EQ(m_notifier.m_messages, (std::vector<std::pair<int, std::string>>{{1, c_inconsistent}}));
    CQdfHandler::TPacket kept = F_packet(1, 1);
    EXPECT_TRUE(m_handler.F_bufferPacket(F_imu(), kept));
    // On success the handler takes the packet and empties the caller's pointer; on refusal the
    // pointer is left as it was, as the checks above show.
    EXPECT_EQ(kept, nullptr);
}

// A release has two effects in a fixed order: what is buffered is written first, then the last
// date is dropped. The value 2 in the file proves the first, the accepted date 5 the second.
TEST_F(QdfHandler, ReleasedChannelIsFlushedAndForgotten)
{
    EXPECT_TRUE(m_handler.F_writePacket(F_imu(), *F_packet(50, 1)));
    EXPECT_TRUE(F_buffer(60, 2));
    m_handler.P_releaseChannel(F_imu());
    // Nothing may remain under the released channel, or a later flush would write packets of the
    // old segment into the new one.
    EXPECT_EQ(m_handler.F_getBufferedCount(F_imu()), 0u);
    Tools_DateTime::CDateTimeSpan last;
    EXPECT_FALSE(m_handler.F_getLastPacketDate(F_imu(), last));
    // A new segment may start earlier than the old one ended.
    EXPECT_TRUE(m_handler.F_writePacket(F_imu(), *F_packet(5, 3)));
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_imu), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(QdfHandler, FailedWritesOfTrimsAndFlushesAreReportedNotLost)
{
    // The disk fills after two packets.
    m_output.F_file().P_failFromWrite(3);
    // Packets 1 to 64 fill the buffer; 65 to 70 each push out the oldest, so 1 to 6 are written.
    // Writes 1 and 2 succeed, 3 to 6 fail. F_buffer still answers true, as the new packet itself
    // was taken.
    for (uint32_t n = 1; n <= 70; ++n)
        ASSERT_TRUE(F_buffer(n, n));
    // Six trims: two written, four failed; the first failure is reported at once.
    EXPECT_TRUE(m_handler.F_hasWriteFailed());
    EXPECT_EQ(m_handler.F_getFailedWriteCount(), 4u);
    const std::string failed = "failed to write packet to output channel IMU.";
    // Only the first failure of the channel is told at once; the other three are counted and wait
    // for the flush.
    EXPECT_EQ(m_notifier.m_messages, (std::vector<std::pair<int, std::string>>{{2, failed}}));
    m_handler.P_flushBufferedPackets();
    // The 64 packets left in the buffer fail as well: 4 + 64 = 68. The summary leaves out the one
    // already told, hence 67.
    EXPECT_EQ(m_handler.F_getFailedWriteCount(), 68u);
    const std::string more = "67 more packets could not be written to output channel IMU.";
    EXPECT_EQ(m_notifier.m_messages, (std::vector<std::pair<int, std::string>>{{2, failed}, {2, more}}));
    EXPECT_EQ(F_logEntries(), (std::vector<std::string>{"error ins " + failed, "error ins " + more}));
    EXPECT_EQ(m_output.F_values(CQdfOutput::c_imu), (std::vector<uint32_t>{1, 2}));
}

TEST_F(QdfHandler, AFileWhoseLastBytesTheSystemRefusesFailsTheDecoding)
{
    // /dev/full takes no byte, as a full disk: the bytes still buffered fail at the close.
    Storage_Qdf::CQdfFile full;
    ASSERT_TRUE(full.F_open("/dev/full", 1));
    // The write succeeds because the three bytes only reach the file's buffer. Without checking
    // the close, the loss would go unnoticed.
    ASSERT_TRUE(full.F_write("QDF", 3));
    m_handler.P_closeDataFile(full);
    EXPECT_TRUE(m_handler.F_hasWriteFailed());
    const std::string told = "failed to write the output file /dev/full: No space left on device.";
    EXPECT_EQ(m_notifier.m_messages, (std::vector<std::pair<int, std::string>>{{2, told}}));
    EXPECT_EQ(F_logEntries(), (std::vector<std::string>{"error ins " + told}));
    // A file closed well fails nothing.
    m_handler.P_closeDataFile(m_output.F_file());
    // The count stays at the 1 of the first file; closing a good file neither adds to it nor
    // clears it.
    EXPECT_EQ(m_handler.F_getFailedWriteCount(), 1u);
}

TEST_F(QdfHandler, AbandonedHandlerOfAStoppedRunWritesAndSaysNothingMore)
{
    // A full disk under a stopped run: what is buffered is dropped, and the files close in silence.
    m_output.F_file().P_failFromWrite(1);
    for (uint32_t n = 1; n <= 10; ++n)
        ASSERT_TRUE(F_buffer(n, n));
    // From here the handler must stay silent. The release and the close that follow are the same
    // calls that write and report in the tests above.
    m_handler.P_abandon();
    EXPECT_EQ(m_handler.F_getBufferedCount(F_imu()), 0u);
    m_handler.P_releaseChannel(F_imu());
    Storage_Qdf::CQdfFile full;
    ASSERT_TRUE(full.F_open("/dev/full", 1));
    ASSERT_TRUE(full.F_write("QDF", 3));
    // The same device and bytes that fail a running handler's close; after P_abandon the failure
    // is neither counted nor told.
    m_handler.P_closeDataFile(full);
    EXPECT_FALSE(m_handler.F_hasWriteFailed());
    EXPECT_TRUE(m_notifier.m_messages.empty());
    EXPECT_TRUE(F_logEntries().empty());
}

// The notifier gets the number as given, 7 included. The report knows three types: 1 is a warning,
// 2 an error, and the other values tried, 0 and 7, are info.
TEST_F(QdfHandler, ReportLevelsGoToTheNotifierAndTheReport)
{
    m_handler.P_report(0, "zero");
    m_handler.P_report(1, "one");
    m_handler.P_report(2, "two");
    m_handler.P_report(7, "seven");
    EXPECT_EQ(m_notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{{0, "zero"}, {1, "one"}, {2, "two"}, {7, "seven"}}));
    EXPECT_EQ(F_logEntries(), (std::vector<std::string>{"info ins zero", "warning ins one", "error ins two",
                                                        "info ins seven"}));
}

// The kind goes between the stem and the last extension, followed by the segment index when there
// is more than one segment. The index is zero-padded to a width that depends on the count alone,
// so the names of one run sort in order.
TEST(QdfHandlerNames, OutputNamesFromThePathTheKindAndTheSegment)
{
    struct _S_case
    {
        const char* m_output;
        const char* m_kind;
        uint16_t m_count;
        uint16_t m_index;
        const char* m_data;
        const char* m_stem;
    };
    // The widths fit log10(count) rounded to the nearest integer, plus one: 31 gives 1.49, so 2
    // digits, and 32 gives 1.51, so 3. Counts 0 and 1 give no number. A dot in a folder name is no
    // extension, and of "a.tar.gz" only ".gz" is one.
    const _S_case cases[] = {
        {"/data/dive.qdf", "ins", 1, 0, "/data/dive-ins.qdf", "/data/dive-ins"},
        {"/data/dive.qdf", "ins", 12, 3, "/data/dive-ins-03.qdf", "/data/dive-ins-03"},
        {"run", "usbl", 1, 0, "run-usbl", "run-usbl"},
        {"run", "usbl", 0, 0, "run-usbl", "run-usbl"},
        {"/data.d/run", "haldor", 1, 0, "/data.d/run-haldor", "/data.d/run-haldor"},
        {"a.tar.gz", "ins", 1, 0, "a.tar-ins.gz", "a.tar-ins"},
        {"out.qdf", "ins", 3, 2, "out-ins-2.qdf", "out-ins-2"},
        {"out.qdf", "ins", 4, 2, "out-ins-02.qdf", "out-ins-02"},
        {"out.qdf", "ins", 31, 7, "out-ins-07.qdf", "out-ins-07"},
        {"out.qdf", "ins", 32, 7, "out-ins-007.qdf", "out-ins-007"},
        {"out.qdf", "ins", 316, 7, "out-ins-007.qdf", "out-ins-007"},
        {"out.qdf", "ins", 317, 7, "out-ins-0007.qdf", "out-ins-0007"},
        {"out.qdf", "ins", 3162, 7, "out-ins-0007.qdf", "out-ins-0007"},
        {"out.qdf", "ins", 3163, 7, "out-ins-00007.qdf", "out-ins-00007"},
        {"out.qdf", "ins", 31622, 7, "out-ins-00007.qdf", "out-ins-00007"},
        {"out.qdf", "ins", 31623, 7, "out-ins-000007.qdf", "out-ins-000007"},
        {"out.qdf", "ins", 65535, 65534, "out-ins-065534.qdf", "out-ins-065534"},
    };
    CCapturingNotifier notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    CQdfReport report;
    std::vector<std::string> journal;
    for (const _S_case& test : cases)
    {
        // A handler per case, since the path and the kind are fixed at construction; the count and
        // the index are given per call.
        CStandInHandler handler(notifier, test.m_output, settings, test.m_kind, report, journal);
        std::string data;
        std::string conf;
        std::string html;
        handler.P_makeOutputFileNames(test.m_count, test.m_index, data, conf, html);
        EXPECT_EQ(data, test.m_data) << test.m_output << " " << test.m_count;
        // Both configuration names are built on the stem, without the data file's extension:
        // out-ins-2.qdf goes with out-ins-2.conf.xml.
        EXPECT_EQ(conf, std::string(test.m_stem) + ".conf.xml");
        EXPECT_EQ(html, std::string(test.m_stem) + ".conf.html");
    }
}
