/*
 * Writes small data files, runs the analyzer on them and compares the posted findings with an
 * expected list, order included. CTestWriter produces the files, CRecordingPoster turns each
 * finding into a line of text, and the fixture's F_run starts a thread, waits for its end and
 * takes the lines. The tests cover time ranges, resuming after growth, UTC dates, stopping, and
 * damaged or missing files.
 */
#include "gui/framework/threads/data_file_analyzer_thread.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_field_def.h"
#include "qdf/tests/qdf_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Application_Base::CDataFileAnalyzerThread;
using Storage_Qdf::CQdfFieldDef;
using Storage_Qdf::CQdfFile;
using namespace std::chrono_literals;

// Events arrive on the analyzer's thread and are taken on the test's thread, hence the lock. The
// path is not recorded, so a test with two files tells them apart by taking the events after each
// run.
class CRecordingPoster : public Application_Base::IDataFileAnalysisPoster
{
  public:
    void P_postChannelWithData(const std::string&, const std::string& channel) override
    {
        P_add("data " + channel);
    }
    void P_postAntiChronologicalData(const std::string&, const std::string& channel) override
    {
        P_add("backwards " + channel);
    }
    void P_postChannelTimeRange(const std::string&, const std::string& channel,
                                const Tools_DateTime::CDateTimeSpan& first,
                                const Tools_DateTime::CDateTimeSpan& last) override
    {
        P_add("range " + channel + " " + std::to_string(first.F_getTicks()) + " " +
              std::to_string(last.F_getTicks()));
    }
    void P_postUtcSynchronisation(const std::string&, const std::string& channel,
                                  const Tools_DateTime::CDateTimeSpan& timeTag,
                                  const Tools_DateTime::CDateTime& utc) override
    {
        P_add("utc " + channel + " " + std::to_string(timeTag.F_getTicks()) + " " +
              std::to_string(utc.F_getTicks()));
    }
    void P_postAnalysisEnded(const std::string&) override { P_add("ended"); }

    std::vector<std::string> F_take()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Empties the list as it returns it, so the next run in the same test starts from nothing.
        return std::exchange(m_events, {});
    }
    // Runs once, after the next recorded event and on the thread that posted it. Set it before the
    // run starts, as it is assigned without the lock.
    std::function<void()> m_onFirst;

  private:
    void P_add(const std::string& text)
    {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_events.push_back(text);
            // Taken out under the lock but called after it is released, so the hook may cause
            // further events without blocking on m_lock.
            hook = std::exchange(m_onFirst, {});
        }
        if (hook)
            hook();
    }
    std::mutex m_lock;
    std::vector<std::string> m_events;
};

// A file of three channels: NAV (a date, then a double), CNT (a dword, no date) and UTC (the
// version 3 UTC layout).
class CTestWriter
{
  public:
    explicit CTestWriter(const std::string& path)
    {
        EXPECT_TRUE(m_file.F_open(path, 1));
        // The channels below refer to these definitions by id: NAV to 10, CNT to 11 and UTC to 7,
        // the id that the analyzer checks before it looks for a UTC date.
        Storage_Qdf::CQdfPacketDef* nav = m_file.F_addPacketDef(10, 1);
        nav->F_addField("date", "Date", 1, CQdfFieldDef::typeDate, 0);
        nav->F_addField("value", "Value", 1, CQdfFieldDef::typeDouble, 0);
        Storage_Qdf::CQdfPacketDef* count = m_file.F_addPacketDef(11, 1);
        count->F_addField("count", "Count", 1, CQdfFieldDef::typeDword, 0);
        Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef(m_file);
        m_file.F_addChannel(1, "NAV", "navigation", 10);
        m_file.F_addChannel(2, "CNT", "counter", 11);
        m_file.F_addChannel(3, "UTC", "utc", 7);
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("test", "1.0", "test.qdf");
        // The definitions and channels are complete before the header is written, and the packets
        // follow it.
        EXPECT_TRUE(m_file.F_writeHeader(header));
    }
    // Closes the file, which is why the tests keep the writer in an inner block that ends before
    // the analyzer reads.
    ~CTestWriter() { m_file.F_close(); }

    void P_nav(std::int64_t ticks)
    {
        // 8 bytes of date and 8 of double; the value stays zero, as only the time matters here.
        std::uint8_t payload[16] = {};
        Storage_Qdf::P_putLe64(payload, static_cast<std::uint64_t>(ticks));
        EXPECT_TRUE(m_file.F_writePacket(1, payload, sizeof payload));
    }
    void P_count(std::uint32_t value)
    {
        // Four bytes without a date, so CNT is announced as having data but never gets a range.
        std::uint8_t payload[4];
        Storage_Qdf::P_putLe32(payload, value);
        EXPECT_TRUE(m_file.F_writePacket(2, payload, sizeof payload));
    }
    void P_utc(std::int64_t tag, std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
               std::uint8_t minute, float seconds)
    {
        // The tag fills bytes 0 to 7, the year 12 and 13, month to minute 14 to 17 and the seconds
        // 18 to 21, which makes 22 bytes.
        std::uint8_t payload[22] = {};
        Storage_Qdf::P_putLe64(payload, static_cast<std::uint64_t>(tag));
        Storage_Qdf::P_putLe16(payload + 12, year);
        payload[14] = month;
        payload[15] = day;
        payload[16] = hour;
        payload[17] = minute;
        std::uint32_t bits;
        // Copies the float's bits unchanged, so that they can be stored little-endian like the
        // other fields.
        std::memcpy(&bits, &seconds, 4);
        Storage_Qdf::P_putLe32(payload + 18, bits);
        EXPECT_TRUE(m_file.F_writePacket(3, payload, sizeof payload));
    }
    // Right after a packet is written, this is where that packet ends and the next one begins.
    std::uint64_t F_position() const { return m_file.F_getPosition(); }

  private:
    CQdfFile m_file;
};

class DataFileAnalyzer : public ::testing::Test
{
  protected:
    std::vector<std::string> F_run(CDataFileAnalyzerThread& thread)
    {
        EXPECT_TRUE(thread.F_start());
        // The run ends by itself; F_stop then only joins it.
        const auto end = std::chrono::steady_clock::now() + 10s;
        // The limit keeps a run that never ends from hanging the test; the event comparison
        // afterwards would then most likely fail.
        while (thread.F_isRunning() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(thread.F_stop());
        return m_poster.F_take();
    }
    QdfTest::CTempDir m_dir;
    // Initialised from m_dir, so it has to be declared after it.
    std::string m_path = m_dir.F_file("a.qdf");
    CRecordingPoster m_poster;
};

TEST_F(DataFileAnalyzer, ChannelsRangesAndBackwardTimes)
{
    {
        CTestWriter writer(m_path);
        writer.P_nav(10);
        writer.P_count(1);
        writer.P_nav(20);
        writer.P_nav(15); // backwards: reported, the last time stays 20
        writer.P_count(2);
        writer.P_nav(30);
        writer.P_nav(25); // reported already: becomes the last time
    }
    // With an interval of 100 seconds no periodic report falls into the run, which leaves exactly
    // one range post, at the end.
    CDataFileAnalyzerThread thread(m_poster, m_path, 100000);
    // The range ends at 25, the time of the last packet, and not at 30, the highest one: after the
    // first step back, the last time follows the data down.
    EXPECT_EQ(F_run(thread), (std::vector<std::string>{"data NAV", "data CNT", "backwards NAV",
                                                       "range NAV 10 25", "ended"}));
    // A second run with nothing new reports only its end.
    EXPECT_EQ(F_run(thread), std::vector<std::string>{"ended"});
}

TEST_F(DataFileAnalyzer, AGrowingFileIsReadOnFromItsLastWholePacket)
{
    std::uint64_t whole = 0;
    {
        CTestWriter writer(m_path);
        writer.P_nav(10);
        writer.P_nav(20);
        whole = writer.F_position();
        writer.P_nav(40);
    }
    // Keeps the complete file, so that the missing part can be put back after the first run.
    std::vector<char> bytes(std::filesystem::file_size(m_path));
    {
        std::ifstream in(m_path, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The last packet is cut in its middle, as while the engine writes it.
    std::filesystem::resize_file(m_path, whole + 20);
    CDataFileAnalyzerThread thread(m_poster, m_path, 100000);
    // The third packet's head asks for more bytes than the file holds, so 40 is not seen and the
    // position stays at the end of the second packet.
    EXPECT_EQ(F_run(thread), (std::vector<std::string>{"data NAV", "range NAV 10 20", "ended"}));
    EXPECT_EQ(thread.F_getResumePosition(), whole);

    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the next run opens it.
    std::ofstream(m_path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The same object goes on: NAV is not announced again, the first time is still 10, and only
    // the third packet is read.
    EXPECT_EQ(F_run(thread), (std::vector<std::string>{"range NAV 10 40", "ended"}));
    EXPECT_EQ(thread.F_getResumePosition(), bytes.size());
}

TEST_F(DataFileAnalyzer, FirstUtcPacket)
{
    {
        CTestWriter writer(m_path);
        writer.P_utc(77, 2021, 3, 4, 10, 5, 30.5f);
        writer.P_utc(88, 2022, 1, 1, 0, 0, 0.0f); // only the first one counts
    }
    CDataFileAnalyzerThread thread(m_poster, m_path, 100000);
    Tools_DateTime::CDateTime expected;
    // The time of day is 36000 + 300 + 30.5 = 36330.5 seconds, the same sum that the analyzer
    // forms from hour, minute and seconds.
    expected.P_setDateAndSeconds(2021, 3, 4, 10 * 3600 + 5 * 60 + 30.5);
    // The second packet brings no second UTC event, but its tag still extends the range from 77 to
    // 88.
    EXPECT_EQ(F_run(thread),
              (std::vector<std::string>{"data UTC", "utc UTC 77 " + std::to_string(expected.F_getTicks()),
                                        "range UTC 77 88", "ended"}));

    const std::string other = m_dir.F_file("b.qdf");
    {
        CTestWriter writer(other);
        // Month 0 makes the date unusable, so no UTC event is expected; the tag 77 is still a time
        // and gives the range 77 to 77.
        writer.P_utc(77, 2021, 0, 4, 10, 5, 30.5f);
    }
    CDataFileAnalyzerThread noMonth(m_poster, other, 100000);
    EXPECT_EQ(F_run(noMonth), (std::vector<std::string>{"data UTC", "range UTC 77 77", "ended"}));
}

TEST_F(DataFileAnalyzer, StopEndsTheRunButReportsWhatIsKnown)
{
    {
        CTestWriter writer(m_path);
        for (int i = 0; i < 50; ++i)
            writer.P_nav(i);
    }
    CDataFileAnalyzerThread thread(m_poster, m_path, 100000);
    // The stop arrives while the first packet is being analysed.
    m_poster.m_onFirst = [&thread] { thread.F_stop(); };
    const std::vector<std::string> events = F_run(thread);
    EXPECT_EQ(events, (std::vector<std::string>{"data NAV", "range NAV 0 0", "ended"}));
    // Shows that the run was cut short: with all 50 packets read, the position would have reached
    // the end of the file.
    EXPECT_LT(thread.F_getResumePosition(), std::filesystem::file_size(m_path));
}

TEST_F(DataFileAnalyzer, MissingFileAndDamage)
{
    CDataFileAnalyzerThread missing(m_poster, m_dir.F_file("none.qdf"), 100000);
    // The file does not open and nothing is known from before, so the end is the only event.
    EXPECT_EQ(F_run(missing), std::vector<std::string>{"ended"});

    std::uint64_t sound = 0;
    {
        CTestWriter writer(m_path);
        writer.P_nav(10);
        sound = writer.F_position();
        writer.P_nav(20);
        writer.P_nav(30);
    }
    // The second packet's head claims nearly 4 GiB: the run ends at the first packet.
    {
        std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
        // The size field sits 4 bytes into the head. Read little-endian, these bytes give
        // 4294967280, far above MAXIMUM_PACKET_SIZE, which is 67108864.
        file.seekp(static_cast<std::streamoff>(sound + 4));
        const char size[4] = {'\xF0', '\xFF', '\xFF', '\xFF'};
        file.write(size, 4);
    }
    CDataFileAnalyzerThread thread(m_poster, m_path, 100000);
    EXPECT_EQ(F_run(thread), (std::vector<std::string>{"data NAV", "range NAV 10 10", "ended"}));
    // The position stays at the damaged head, and the intact third packet behind it is not looked
    // for.
    EXPECT_EQ(thread.F_getResumePosition(), sound);
}

// Every prefix and many single-byte corruptions of the QDF fuzz corpus: each run ends, with its
// end reported once.
TEST_F(DataFileAnalyzer, SurvivesDamagedFiles)
{
    const std::filesystem::path corpus = std::filesystem::path(QDF_FUZZ_CORPUS);
    std::vector<std::vector<char>> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    {
        // Adds an intact file with one packet per channel, so that damage also reaches the date
        // and UTC code.
        CTestWriter writer(m_path);
        writer.P_nav(1);
        writer.P_count(2);
        writer.P_utc(3, 2021, 3, 4, 1, 2, 3.0f);
    }
    std::ifstream in(m_path, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Guards against a missing or nearly empty corpus, with which the loops below would test very
    // little.
    ASSERT_GE(inputs.size(), 3u);

    const std::string damaged = m_dir.F_file("damaged.qdf");
    int runs = 0;
    for (const std::vector<char>& input : inputs)
    {
        std::vector<std::vector<char>> variants;
        // The step grows with the input to limit the number of runs. For 1000 bytes it is 17,
        // which gives 59 cuts here and 59 positions with four values each below, 295 variants in
        // all; below 61 bytes every length is tried.
        for (std::size_t cut = 0; cut < input.size(); cut += 1 + input.size() / 61)
            variants.emplace_back(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(cut));
        for (std::size_t at = 0; at < input.size(); at += 1 + input.size() / 61)
            for (char value : {'\0', '\xFF', '$', '!'})
            {
                std::vector<char> variant = input;
                variant[at] = value;
                variants.push_back(std::move(variant));
            }
        for (const std::vector<char>& variant : variants)
        {
            std::ofstream(damaged, std::ios::binary | std::ios::trunc)
                .write(variant.data(), static_cast<std::streamsize>(variant.size()));
            // The run itself, on this thread: the threading is covered above.
            CDataFileAnalyzerThread thread(m_poster, damaged, 0);
            EXPECT_EQ(thread.Run(), 0);
            const std::vector<std::string> events = m_poster.F_take();
            // Asserted rather than expected, because back() on an empty vector is undefined.
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back(), "ended");
            EXPECT_EQ(std::count(events.begin(), events.end(), "ended"), 1);
            ++runs;
        }
    }
    // Makes sure that the loops really produced variants, since the checks inside them prove
    // nothing if they never run.
    EXPECT_GT(runs, 300);
}

} // namespace
