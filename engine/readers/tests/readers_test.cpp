// Channel readers on QDF fixtures: binding and time offsets, both directions, the decoding of every
// kind and version, the USBL beacon filter, synchronisation counters and the pressure samples.
#include "business/gnss_engine/gnss_engine.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "engine/readers/reader_atmospheric_pressure.h"
#include "engine/readers/reader_depth_sensor.h"
#include "engine/readers/reader_dmi.h"
#include "engine/readers/reader_dvl.h"
#include "engine/readers/reader_for_synchro.h"
#include "engine/readers/reader_generic_speed_sensor.h"
#include "engine/readers/reader_gps.h"
#include "engine/readers/reader_gyro_stabilized_mount.h"
#include "engine/readers/reader_imu.h"
#include "engine/readers/reader_live_data.h"
#include "engine/readers/reader_processed_gps.h"
#include "engine/readers/reader_range_meter.h"
#include "engine/readers/reader_usbl.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "platform/event.h"
#include "qdf/qdf_checked_channel_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include <functional>
#include <random>

using namespace Application_Readers_Ins;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;
using Business_Processing::CQdfDataSource;
using Engine_Test::CQdfFixtureWriter;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Writes small QDF files into a temporary folder, reads them back through the channel readers and
// compares times and decoded fields with values worked out by hand. In the fixture, P_make must
// come first, since it writes, closes and reopens the file; F_bind then ties a reader to one
// channel, and F_readAll or a hand-written loop walks it. Reader times pass through the shared
// data file and time reference, so offsets set there reach what the tests compare. The
// processed-GPS test works without a file: it scripts the record and the static event state of the
// GNSS engine instead.
constexpr std::int64_t c_second = CQdfFixtureWriter::c_ticksPerSecond;

// Elapsed time counts from the origin of the time reference, so the result holds the file, channel
// and origin offsets and not just the date written in the packet.
double F_seconds(const CProcessingTime& time)
{
    return time.F_getElapsedTime().F_getSeconds();
}

// One fixture file, opened for reading, with a data file and a source per channel.
class ReaderFixture : public ::testing::Test
{
  protected:
    // Writes the file with write(writer), then opens it.
    void P_make(const std::function<void(CQdfFixtureWriter&)>& write)
    {
        {
            // The inner block ends the writer's life before the same path is opened for reading,
            // so the reading side meets a finished file.
            CQdfFixtureWriter writer(m_folder.F_path("input.qdf"));
            // The ASSERT macros need a function that returns void, which is why P_make gives no
            // result and reports through the test's failure state.
            ASSERT_TRUE(writer.F_isOpen());
            write(writer);
            ASSERT_TRUE(writer.F_close());
        }
        ASSERT_TRUE(m_file.F_open(m_folder.F_path("input.qdf"), 0));
        ASSERT_TRUE(m_file.F_readHeader());
    }
    // Binds the reader to the named channel.
    bool F_bind(Application_Readers::CReader& reader, const std::string& channel)
    {
        // The reader gets a raw pointer to the source, so the fixture owns it. Holding it by
        // unique_ptr keeps its address fixed when the vector grows with later binds. A source is
        // added even when the reader then refuses the channel.
        m_sources.push_back(std::make_unique<CQdfDataSource>(&m_dataFile, channel));
        return reader.F_open(m_file.F_getChannelByName(channel), m_sources.back().get());
    }
    // Every processing time read forwards from the first packet, in seconds.
    template <class TReader> std::vector<double> F_readAll(TReader& reader)
    {
        std::vector<double> times;
        // The move to the first packet makes the result independent of earlier reads, so a test
        // can call this again on a reader left anywhere in the channel.
        reader.F_goToFirst();
        CProcessingTime time;
        // The cap of 100 stops a reader that never reports the end. Tests that use this helper
        // must stay below 100 packets, or the list is cut short.
        while (reader.F_readNext(time) && times.size() < 100)
            times.push_back(F_seconds(time));
        return times;
    }
    // The positions of the packets that the QDF library's checked reading of the channel leaves out.
    std::vector<std::uint64_t> F_leftOutPositions(const std::string& name)
    {
        Storage_Qdf::CQdfChannel& channel = *m_file.F_getChannelByName(name);
        // The definition's total size is the record size the checked reading goes by, so packets
        // of another size count as left out as well as those with implausible dates.
        Storage_Qdf::CQdfCheckedChannelReader checked(channel, channel.F_getPacketDef().F_getTotalSize());
        EXPECT_TRUE(checked.F_start());
        std::vector<std::uint8_t> payload(channel.F_getPacketDef().F_getTotalSize());
        // The body is empty because the payloads are of no interest: the loop drives the checked
        // reading through the channel so that it gathers the positions it skips. It ends at the
        // first answer that is not a record.
        while (checked.F_readNext(payload.data()) == Storage_Qdf::CQdfCheckedChannelReader::E_read::record)
        {
        }
        return checked.F_getLeftOutPositions();
    }
    // The seconds 0 .. count - 1 but the two left out.
    static std::vector<double> F_secondsBut(int count, int leftOut, int otherLeftOut)
    {
        // For example, F_secondsBut(20, 5, 12) gives 18 values: 0 to 4, 6 to 11 and 13 to 19. It
        // matches channels whose record i is dated i seconds.
        std::vector<double> seconds;
        for (int i = 0; i < count; ++i)
            if (i != leftOut && i != otherLeftOut)
                seconds.push_back(i);
        return seconds;
    }

    // The order of these members matters. m_dataFile is built from m_reference, so the reference
    // comes first. Destruction runs the other way round: the sources go before the data file they
    // point to, and m_file goes before the folder that holds its file.
    Engine_Test::CTemporaryFolder m_folder;
    Business_Processing::CProcessingTimeReference m_reference;
    CQdfDataFile m_dataFile{"input.qdf", CDateTimeSpan(), m_reference};
    Storage_Qdf::CQdfFile m_file;
    std::vector<std::unique_ptr<CQdfDataSource>> m_sources;
};

using Readers = ReaderFixture;

TEST_F(Readers, EmptyChannelEndsAtOnceAndUnsupportedChannelIsRefused)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT");
        });
    CReaderImu imu;
    // A refused channel leaves the reader unbound but still usable: the same object binds to the
    // IMU channel two lines further down.
    EXPECT_FALSE(F_bind(imu, "DVL_BT"));
    EXPECT_FALSE(imu.F_isBound());
    ASSERT_TRUE(F_bind(imu, "IMU"));
    // Moving to the first packet succeeds even when there is none. Emptiness shows in F_isAtEnd
    // and in the refused read, so a caller can't take the result of the move as a sign of data.
    EXPECT_TRUE(imu.F_goToFirst());
    EXPECT_TRUE(imu.F_isAtEnd());
    CProcessingTime time;
    EXPECT_FALSE(imu.F_readNext(time));
    // A reader that is not optional needs a channel and a source.
    CReaderDvl dvl;
    EXPECT_FALSE(dvl.F_open(nullptr, nullptr));
}

TEST_F(Readers, FileChannelAndOriginOffsetsAddUpInEveryPacketTime)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            for (int i = 0; i < 3; ++i)
                writer.F_writeImuV3(imu, (10 + i) * c_second, static_cast<std::uint16_t>(i));
        });
    const Tools_DateTime::CDateTime origin(130000000000000000ull);
    // The absolute date plays no part in the expected times; what counts is how far the file's UTC
    // origin, set below, lies from this one.
    m_reference.P_setOrigin(origin);
    m_dataFile.P_setTimeOffset(CDateTimeSpan(5 * c_second));
    m_dataFile.P_setChannelTimeOffset(CDateTimeSpan(2 * c_second), "IMU");
    // The first packet adds up to 10 s of its own date, 5 s for the file, 2 s for the channel and
    // 100 s between the origins, which makes 117. The four parts all differ, so a missing one can
    // be told from the wrong sum.
    m_dataFile.P_setUtcOrigin(origin + CDateTimeSpan(100 * c_second));
    CReaderImu imu;
    ASSERT_TRUE(F_bind(imu, "IMU"));
    EXPECT_EQ(F_readAll(imu), (std::vector<double>{117, 118, 119}));

    // Both directions: behind the last packet, backwards.
    imu.F_goToLast();
    std::vector<double> backwards;
    CProcessingTime time;
    while (imu.F_readPrevious(time))
        backwards.push_back(F_seconds(time));
    EXPECT_EQ(backwards, (std::vector<double>{119, 118, 117}));

    // A new time reference changes the offset once it is recomputed.
    m_reference.P_setOrigin(origin + CDateTimeSpan(50 * c_second));
    // The reader keeps the offset it has worked out, so a change of origin must be followed by
    // this call. The file's origin now lies 50 s after the reference, hence 10 + 5 + 2 + 50 = 67
    // for the first packet.
    imu.P_updateTimeOffset();
    EXPECT_EQ(F_readAll(imu), (std::vector<double>{67, 68, 69}));
}

// The IMU reader reads ahead in batches; a reader of single reads walks the same file beside it.
class CSingleReadImu : public CReaderImu
{
  public:
    // A read-ahead of 0 turns batches off. Everything else is inherited, so a difference between
    // the two readers can come from the batching alone.
    CSingleReadImu() { P_setReadAhead(0); }
};

// Forward and backward reads in a random order, with moves to either end, answer what single reads
// answer: over batch ends, the channel's end and the other channel's packets between.
TEST_F(Readers, ImuReadAheadAnswersAsSingleReads)
{
    // Three full batches and 17 packets more, so the channel ends inside a batch and both full and
    // partly filled batches are met.
    constexpr int c_packets = 3 * static_cast<int>(CReaderImu::c_readAhead) + 17;
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            const auto dvl = writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT");
            for (int i = 0; i < c_packets; ++i)
            {
                // The dates lie 1/200 s apart, and the counter wraps to 0 after 5999.
                writer.F_writeImuV3(imu, i * c_second / 200, static_cast<std::uint16_t>(i % 6000));
                // A DVL packet after every 37th IMU packet breaks up the run of IMU packets in the
                // file, so a batch can't count on its packets lying side by side.
                if (i % 37 == 0)
                    writer.F_writePacket<Storage_Qdf_Ins::CQdfDvlPacketV2>(
                        dvl, [i](auto& packet) { packet.F_setDate(CDateTimeSpan(i * c_second / 200)); });
            }
        });
    // The reference reader gets a file object of its own, which keeps the channel state of the two
    // readers apart while they walk the same bytes.
    Storage_Qdf::CQdfFile single;
    ASSERT_TRUE(single.F_open(m_folder.F_path("input.qdf"), 0));
    ASSERT_TRUE(single.F_readHeader());
    // Both sources rest on the same data file object and channel name, so the two readers apply
    // equal time offsets and their ticks can be compared directly.
    CQdfDataSource source(&m_dataFile, "IMU");
    CSingleReadImu reference;
    ASSERT_TRUE(reference.F_open(single.F_getChannelByName("IMU"), &source));
    CReaderImu imu;
    ASSERT_TRUE(F_bind(imu, "IMU"));
    imu.F_goToFirst();
    reference.F_goToFirst();
    // The seed is fixed and the standard defines the output of mt19937, so the walk is the same in
    // each run and the step number printed by a failure leads back to the same place.
    std::mt19937 random(11);
    int reads = 0;
    for (int step = 0; step < 4000; ++step)
    {
        // Of the 100 values, 0 moves to the first packet, 1 moves behind the last, 2 to 79 read
        // forwards and 80 to 99 read backwards. The surplus of forward runs carries the walk
        // through the channel up to its end.
        const unsigned action = random() % 100;
        if (action == 0)
        {
            imu.F_goToFirst();
            reference.F_goToFirst();
            continue;
        }
        if (action == 1)
        {
            imu.F_goToLast();
            reference.F_goToLast();
            continue;
        }
        // Mostly forwards, in runs, as the passes read.
        const bool forward = action < 80;
        // A run holds 1 to 300 reads and stops early when a read is refused. The position is kept
        // between runs, so a change of direction can fall anywhere within a batch.
        for (unsigned run = 1 + random() % 300; run > 0; --run)
        {
            CProcessingTime time;
            CProcessingTime expectedTime;
            const bool read = forward ? imu.F_readNext(time) : imu.F_readPrevious(time);
            const bool expected =
                forward ? reference.F_readNext(expectedTime) : reference.F_readPrevious(expectedTime);
            // The refusal itself is compared before the values: both readers must meet either end
            // of the channel at the same read.
            ASSERT_EQ(read, expected) << step;
            if (!read)
                break;
            ++reads;
            // Ticks are compared rather than seconds, so no rounding can hide a small difference.
            // The frame counter then shows that the decoded data belongs to the same packet as the
            // time.
            ASSERT_EQ(time.F_getElapsedTime().F_getTicks(), expectedTime.F_getElapsedTime().F_getTicks())
                << step;
            ASSERT_EQ(imu.F_getData().frameCounter, reference.F_getData().frameCounter) << step;
        }
    }
    // Guards the test itself: a walk that spent its steps refused at the ends would pass the
    // comparisons without having compared much.
    EXPECT_GT(reads, 10000);
    // Reading ahead over the end of the channel must not be taken for damage to the file.
    EXPECT_FALSE(m_file.F_isDamaged());
}

// An input cut while a run reads it: the backward pass finds its packets gone, and the failure names
// the file and what happened to it.
TEST_F(Readers, AReadFailureNamesTheFileAndSaysItWasCut)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            for (int i = 0; i < 2000; ++i)
                writer.F_writeImuV3(imu, i * c_second / 200, static_cast<std::uint16_t>(i));
        });
    CReaderImu imu;
    // The reader is bound while the file is still whole, so the size at opening is known when the
    // cut is described later.
    ASSERT_TRUE(F_bind(imu, "IMU"));
    const std::string path = m_folder.F_path("input.qdf");
    const auto size = static_cast<long long>(std::filesystem::file_size(path));
    // The description can be asked for at any time and looks at the file as it is now. With the
    // size unchanged it has no cause to name, so it falls back to the channel's name.
    EXPECT_EQ(imu.F_describeReadFailure(), path + ": a packet of its channel IMU could not be read");
    // Half the file is gone, and with it the last packets. That is why the test reads backwards
    // from the end: the first read already asks for bytes that no longer exist.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size / 2));
    imu.F_goToLast();
    CProcessingTime time;
    EXPECT_FALSE(imu.F_readPrevious(time));
    EXPECT_EQ(imu.F_describeReadFailure(),
              path + ": the file was cut during the run: " + std::to_string(size / 2) + " bytes now, " +
                  std::to_string(size) + " when it was opened");
    // The missing file is reported in place of the cut that came before it. POSIX systems let a
    // name be removed while the file is open, so m_file need not be closed first.
    std::filesystem::remove(path);
    EXPECT_EQ(imu.F_describeReadFailure(), path + ": No such file or directory");
}

// Records whose dates were damaged (one late by 253 days, one negative), found by the QDF library's
// checked reading, are left out whichever way the reader goes, from either end and after moves, and
// the IMU reader's batch reads give way to single reads.
TEST_F(Readers, RecordsLeftOutByTheCheckedReadingAreNeverRead)
{
    constexpr int c_records = 40;
    const std::int64_t late = 253LL * 86400 * c_second;
    P_make(
        [&](CQdfFixtureWriter& writer)
        {
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            const auto dvl = writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT");
            for (int i = 0; i < c_records; ++i)
            {
                // Record 10 is dated 253 days after its true second, record 25 at -1 s, and the
                // others at their own index. The frame counter stays i throughout, so a damaged
                // record can still be recognised by its data.
                const std::int64_t ticks = i == 10 ? i * c_second + late : i == 25 ? -c_second : i * c_second;
                writer.F_writeImuV3(imu, ticks, static_cast<std::uint16_t>(i));
                // The DVL packets keep sound dates and lie between the IMU packets, so the
                // positions left out must be those of the IMU channel alone.
                writer.F_writePacket<Storage_Qdf_Ins::CQdfDvlPacketV2>(
                    dvl, [i](auto& packet) { packet.F_setDate(CDateTimeSpan(i * c_second)); });
            }
        });
    // The positions come from the same checked reading that a caller would run, rather than from
    // numbers written into the test. The size check confirms that it found exactly the two damaged
    // records.
    const std::vector<std::uint64_t> leftOut = F_leftOutPositions("IMU");
    ASSERT_EQ(leftOut.size(), 2u);

    const std::vector<double> expected = F_secondsBut(c_records, 10, 25);
    CReaderImu imu;
    ASSERT_TRUE(F_bind(imu, "IMU"));
    // A batch read ahead before the positions are known is given back.
    CProcessingTime time;
    // The first read takes the packet of second 0 and may bring later packets in with it, which
    // sets up the case of positions arriving while a batch is held.
    ASSERT_TRUE(imu.F_goToFirst() && imu.F_readNext(time));
    imu.P_setLeftOutPackets(leftOut);
    // The next packet must be that of second 1. Dropping the batch without moving back to the last
    // packet delivered would lose the packets read ahead but not yet handed out.
    ASSERT_TRUE(imu.F_readNext(time));
    EXPECT_EQ(F_seconds(time), 1.0);
    EXPECT_EQ(F_readAll(imu), expected);
    imu.F_goToLast();
    std::vector<double> backwards;
    while (imu.F_readPrevious(time))
        backwards.push_back(F_seconds(time));
    EXPECT_EQ(backwards, std::vector<double>(expected.rbegin(), expected.rend()));
    // Forwards onto a left-out record and back again: its neighbours, each twice.
    imu.F_goToFirst();
    // Ten reads give seconds 0 to 9 and leave the reader directly before the damaged record 10.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(imu.F_readNext(time));
    EXPECT_EQ(F_seconds(time), 9.0);
    ASSERT_TRUE(imu.F_readNext(time));
    EXPECT_EQ(F_seconds(time), 11.0);
    // The counter is checked besides the time, because a reader that skipped the date but kept the
    // old payload would still show 11 s.
    EXPECT_EQ(imu.F_getData().frameCounter, 11);
    // The reader stands between packets, so turning round gives the packet just read once more,
    // here 11. The read after that passes over record 10 and gives 9.
    ASSERT_TRUE(imu.F_readPrevious(time));
    EXPECT_EQ(F_seconds(time), 11.0);
    ASSERT_TRUE(imu.F_readPrevious(time));
    EXPECT_EQ(F_seconds(time), 9.0);
    // Records left out on purpose are not failures, so passing over them must not mark the file as
    // damaged.
    EXPECT_FALSE(m_file.F_isDamaged());
}

// Packets of another size than the channel's definition, one larger and one smaller, are left out
// by the checked reading; the reader passes over both in either direction rather than ending at the
// larger one.
TEST_F(Readers, PacketsOfAnotherSizeLeftOutArePassedEitherWay)
{
    constexpr int c_records = 20;
    P_make(
        [&](CQdfFixtureWriter& writer)
        {
            const auto dvl = writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT");
            const Storage_Qdf::CQdfPacketDef& def = writer.F_getFile().F_getChannel(dvl)->F_getPacketDef();
            for (int i = 0; i < c_records; ++i)
            {
                // The packet object supplies a well-formed payload, which is then copied so that
                // its length can be changed apart from the definition.
                Storage_Qdf_Ins::CQdfDvlPacketV2 packet(def);
                packet.F_setDate(CDateTimeSpan(i * c_second));
                // Record 12 loses its last 4 bytes and record 5 gains 16 below. The dates of both
                // stay sound, so their size is the one reason to leave them out.
                const std::uint32_t size = i == 12 ? packet.F_getSize() - 4 : packet.F_getSize();
                std::vector<std::uint8_t> payload(packet.F_getData(), packet.F_getData() + size);
                if (i == 5)
                    payload.insert(payload.end(), 16, 0x5A);
                writer.F_writePayload(dvl, payload);
            }
        });
    const std::vector<std::uint64_t> leftOut = F_leftOutPositions("DVL_BT");
    ASSERT_EQ(leftOut.size(), 2u);

    const std::vector<double> expected = F_secondsBut(c_records, 5, 12);
    CReaderDvl dvl;
    ASSERT_TRUE(F_bind(dvl, "DVL_BT"));
    // The positions are set after binding and before the first read, so neither odd packet is ever
    // read as a normal one.
    dvl.P_setLeftOutPackets(leftOut);
    // Reading on to second 19 shows that the larger packet at 5 was passed and not taken for the
    // end of the channel.
    EXPECT_EQ(F_readAll(dvl), expected);
    dvl.F_goToLast();
    std::vector<double> backwards;
    CProcessingTime time;
    while (dvl.F_readPrevious(time))
        backwards.push_back(F_seconds(time));
    EXPECT_EQ(backwards, std::vector<double>(expected.rbegin(), expected.rend()));
}

TEST_F(Readers, ImuRecordsOfBothVersions)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto v3 = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            // Version 2 recognised by its layout under another id.
            const auto v2 = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV2>("IMU_OLD", 40, 1);
            // The floats are sums of powers of two, so they widen to double without error and the
            // checks below can ask for exact values.
            writer.F_writeImuV3(v3, c_second, 17, 4, 2, {0.5F, -0.25F, 1.0F}, {2.0F, 3.0F, -4.0F});
            writer.F_writeImuV2(v2, c_second, 5999, 7, 1, {1000, -2000, 0}, {10000000, -5000000, 0});
        });
    CReaderImu v3;
    ASSERT_TRUE(F_bind(v3, "IMU"));
    // F_readAll ends with a refused read, so the checks that follow also rely on the reader
    // keeping the data of its last good packet.
    ASSERT_EQ(F_readAll(v3).size(), 1u);
    EXPECT_FALSE(v3.F_isV2());
    EXPECT_EQ(v3.F_getData().frameCounter, 17);
    EXPECT_EQ(v3.F_getData().systemType, 4u);
    EXPECT_EQ(v3.F_getData().dataType, 2u);
    EXPECT_DOUBLE_EQ(v3.F_getData().fog[1], -0.25);
    EXPECT_DOUBLE_EQ(v3.F_getData().acc[2], -4.0);

    CReaderImu v2;
    ASSERT_TRUE(F_bind(v2, "IMU_OLD"));
    ASSERT_EQ(F_readAll(v2).size(), 1u);
    EXPECT_TRUE(v2.F_isV2());
    EXPECT_EQ(v2.F_getData().frameCounter, 5999);
    // Version 2 stores whole numbers. A gyro count is multiplied by 4.848136811095361e-9, so 1000
    // becomes about 4.848e-6, and an acceleration count is divided by 10000000, so -5000000
    // becomes -0.5.
    EXPECT_DOUBLE_EQ(v2.F_getData().fog[0], 1000 * 4.848136811095361e-9);
    EXPECT_DOUBLE_EQ(v2.F_getData().fog[1], -2000 * 4.848136811095361e-9);
    EXPECT_DOUBLE_EQ(v2.F_getData().acc[0], 1.0);
    EXPECT_DOUBLE_EQ(v2.F_getData().acc[1], -0.5);
}

TEST_F(Readers, OlderVersionsTakeTheirModeFormsAndSigns)
{
    using namespace Storage_Qdf_Ins;
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto dvl1 = writer.F_addChannel<CQdfDvlPacketV1>("DVL_BT");
            const auto depth = writer.F_addChannel<CQdfDepthPacketV1>("DEPTH", 44, 1);
            const auto gps2 = writer.F_addChannel<CQdfGpsPacketV2>("GPS", 45, 1);
            const auto usbl1 = writer.F_addChannel<CQdfUsblPacketV1>("USBL");
            const auto lbl1 = writer.F_addChannel<CQdfLblPacketV1>("LBL");
            // Rejection byte 6: bits 0-1 give 2, the mapped form gives 0.
            writer.F_writePacket<CQdfDvlPacketV1>(dvl1,
                                                  [](CQdfDvlPacketV1& p)
                                                  {
                                                      p.F_setDate(CDateTimeSpan(c_second));
                                                      p.F_setValue<2>(std::uint8_t{2});
                                                      p.F_setValue<3>(1.5F);
                                                  });
            writer.F_writePacket<CQdfDepthPacketV1>(depth,
                                                    [](CQdfDepthPacketV1& p)
                                                    {
                                                        p.F_setDate(CDateTimeSpan(c_second));
                                                        p.F_setValue<2>(std::uint8_t{6});
                                                        p.F_setValue<3>(12.5F);
                                                    });
            writer.F_writePacket<CQdfGpsPacketV2>(gps2,
                                                  [](CQdfGpsPacketV2& p)
                                                  {
                                                      p.F_setDate(CDateTimeSpan(c_second));
                                                      p.F_setValue<2>(std::uint8_t{1});
                                                      p.F_setValue<3>(std::uint8_t{7});
                                                      p.F_setValue<4>(std::uint8_t{4});
                                                      p.F_setValue<5>(43.5);
                                                      p.F_setValue<6>(-5.25);
                                                      p.F_setValue<12>(9.0F);
                                                  });
            writer.F_writePacket<CQdfUsblPacketV1>(usbl1,
                                                   [](CQdfUsblPacketV1& p)
                                                   {
                                                       p.F_setDate(CDateTimeSpan(c_second));
                                                       p.F_setValue<8>(12.5F);
                                                       p.F_setValue<12>(0.75F);
                                                   });
            writer.F_writePacket<CQdfLblPacketV1>(lbl1,
                                                  [](CQdfLblPacketV1& p)
                                                  {
                                                      p.F_setDate(CDateTimeSpan(c_second));
                                                      p.F_setValue<3>(std::uint16_t{9});
                                                      p.F_setValue<6>(12.5F);
                                                      p.F_setValue<7>(250.0F);
                                                  });
        });
    CReaderDvl dvl;
    ASSERT_TRUE(F_bind(dvl, "DVL_BT"));
    ASSERT_EQ(F_readAll(dvl).size(), 1u);
    // This version was written with a single mode, in field 2, and the reader shows it at index 2
    // of the mode array as well.
    EXPECT_EQ(dvl.F_getData().operatingMode[2], 2);
    EXPECT_FLOAT_EQ(dvl.F_getData().speed[0], 1.5F);

    // The common layout of versions 1 and 2 under another id reads as version 2.
    CReaderDepthSensor depth;
    ASSERT_TRUE(F_bind(depth, "DEPTH"));
    ASSERT_EQ(F_readAll(depth).size(), 1u);
    EXPECT_EQ(depth.F_getData().operatingMode, 2);
    EXPECT_FLOAT_EQ(depth.F_getData().depth, 12.5F);
    // The test wrote no pressure and no status for this packet; the reader gives 0 for the one and
    // 3 for the other.
    EXPECT_FLOAT_EQ(depth.F_getData().pressure, 0.0F);
    EXPECT_EQ(depth.F_getData().status, 3);

    CReaderGps gps;
    ASSERT_TRUE(F_bind(gps, "GPS"));
    ASSERT_EQ(F_readAll(gps).size(), 1u);
    EXPECT_EQ(gps.F_getData().horizontalMode, 1);
    // Field 2 was written as 1 and field 3 as 7. The 1 comes through as a mode, while the 7 does
    // not: the vertical mode reads 0.
    EXPECT_EQ(gps.F_getData().verticalMode, 0);
    EXPECT_EQ(gps.F_getData().gnssMode, 4);
    EXPECT_DOUBLE_EQ(gps.F_getData().latitude, 43.5);
    EXPECT_DOUBLE_EQ(gps.F_getData().longitude, -5.25);
    EXPECT_FLOAT_EQ(gps.F_getData().geoidalSeparation, 9.0F);

    CReaderUsbl usbl;
    ASSERT_TRUE(F_bind(usbl, "USBL"));
    ASSERT_EQ(F_readAll(usbl).size(), 1u);
    // The depth was written as +12.5 and is read as -12.5, so the reader turns the sign for this
    // version. The deviation keeps its sign, as a deviation can't be negative.
    EXPECT_FLOAT_EQ(usbl.F_getData().depth, -12.5F);
    EXPECT_FLOAT_EQ(usbl.F_getData().depthSd, 0.75F);
    // This kind of USBL channel can be read without a transponder code, unlike the beacon channels
    // tested further down.
    EXPECT_TRUE(usbl.F_isReadable());

    CReaderRangeMeter lbl;
    ASSERT_TRUE(F_bind(lbl, "LBL"));
    ASSERT_EQ(F_readAll(lbl).size(), 1u);
    // The sign turns here too, for the version 1 LBL packet. The range packet in the next test
    // goes through the same reader and keeps its depth of 30 as written.
    EXPECT_FLOAT_EQ(lbl.F_getData().depth, -12.5F);
    EXPECT_DOUBLE_EQ(lbl.F_getData().range, 250.0);
    EXPECT_EQ(lbl.F_getData().beaconId, 9);
}

TEST_F(Readers, CurrentVersionsOfTheSensorKinds)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            using namespace Storage_Qdf_Ins;
            const auto gps = writer.F_addChannel<CQdfGpsPacketV3>("GPS");
            const auto dvl = writer.F_addChannel<CQdfDvlPacketV2>("DVL_WT");
            const auto depth = writer.F_addChannel<CQdfDepthPacketV3>("DEPTH");
            const auto range =
                writer.F_addChannel<Storage_Qdf_Haldor::CQdfHaldorRangePacketV1>("RANGE", 60, 1);
            const auto nav = writer.F_addChannel<CQdfInsNavPacketV4>("INS_NAV");
            // The mode byte 0x9 is binary 1001: the low two bits give 1 for the horizontal mode
            // and the next two give 2 for the vertical one.
            writer.F_writeGpsV3(gps, c_second, 45.0, 6.0, 12.0F, 0x9, 5, 0.5F);
            // In 0x6, binary 0110, the low two bits give mode 2 for the first axis.
            writer.F_writeDvlV2(dvl, c_second, 1.0F, 2.0F, 3.0F, 0x6);
            // Status 2 and mode 1 are given different values so that a reader which swapped them
            // would fail.
            writer.F_writeDepthV3(depth, c_second, 20.0F, 3.0e5F, 2, 1);
            writer.F_writeLongBaselineRange(range, c_second, 3, 1.0, 2.0, 30.0F, 400.0, 0.25F);
            writer.F_writeInsNavV4(nav, c_second, 0x10, 0x50000, 1.0, 2.0, 3.0F);
        });
    CReaderGps gps;
    ASSERT_TRUE(F_bind(gps, "GPS"));
    ASSERT_EQ(F_readAll(gps).size(), 1u);
    EXPECT_EQ(gps.F_getData().horizontalMode, 1);
    EXPECT_EQ(gps.F_getData().verticalMode, 2);
    EXPECT_EQ(gps.F_getData().gnssMode, 5);
    EXPECT_FLOAT_EQ(gps.F_getData().altitudeSd, 0.5F);

    CReaderDvl dvl;
    ASSERT_TRUE(F_bind(dvl, "DVL_WT"));
    ASSERT_EQ(F_readAll(dvl).size(), 1u);
    EXPECT_EQ(dvl.F_getData().operatingMode[0], 2);
    EXPECT_FLOAT_EQ(dvl.F_getData().speed[2], 3.0F);
    // The test passes no sound velocity, so the 1500 is the value that the fixture writer fills
    // in.
    EXPECT_FLOAT_EQ(dvl.F_getData().sensorSoundVelocity, 1500.0F);

    CReaderDepthSensor depth;
    ASSERT_TRUE(F_bind(depth, "DEPTH"));
    ASSERT_EQ(F_readAll(depth).size(), 1u);
    EXPECT_EQ(depth.F_getData().operatingMode, 1);
    EXPECT_EQ(depth.F_getData().status, 2);
    EXPECT_FLOAT_EQ(depth.F_getData().pressure, 3.0e5F);

    CReaderRangeMeter range;
    ASSERT_TRUE(F_bind(range, "RANGE"));
    ASSERT_EQ(F_readAll(range).size(), 1u);
    EXPECT_EQ(range.F_getData().beaconId, 3);
    EXPECT_EQ(range.F_getData().operatingMode, 0);
    EXPECT_FLOAT_EQ(range.F_getData().depth, 30.0F);
    EXPECT_DOUBLE_EQ(range.F_getData().range, 400.0);

    CReaderLiveData live;
    ASSERT_TRUE(F_bind(live, "INS_NAV"));
    ASSERT_EQ(F_readAll(live).size(), 1u);
    // The 5 is found in 0x50000 shifted right by 16 bits, and the altitude mode 1 in 0x10 shifted
    // right by 4.
    EXPECT_EQ(live.F_getData().zuptMode, 5);
    EXPECT_EQ(live.F_getData().altitudeMode, 1);
}

TEST_F(Readers, DmiPacketWithoutSamplingPeriodEndsTheFeed)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto dmi = writer.F_addChannel<Storage_Qdf_Ins::CQdfDmiPacketV4>("DMI");
            // The measurement is the displacement over the sampling period, 200 / 0.5 = 400, and
            // its deviation is scaled the same way, 0.01 / 0.5 = 0.02.
            writer.F_writeDmiV4(dmi, c_second, 200, 0.5F, 0.01F);
            // A period of 0 would mean a division by zero, so the reader refuses this packet.
            writer.F_writeDmiV4(dmi, 2 * c_second, 300, 0.0F);
        });
    CReaderDmi dmi;
    ASSERT_TRUE(F_bind(dmi, "DMI"));
    dmi.F_goToFirst();
    CProcessingTime time;
    ASSERT_TRUE(dmi.F_readNext(time));
    EXPECT_DOUBLE_EQ(dmi.F_getData().measurement, 400.0);
    // The tolerance is needed because 0.01 has no exact form as a float, so the quotient is
    // slightly off 0.02 as a double.
    EXPECT_NEAR(dmi.F_getData().measurementSd, 0.02, 1e-7);
    EXPECT_FALSE(dmi.F_readNext(time));
    // The refused packet must not overwrite the record: the values of the last good one stay in
    // place.
    EXPECT_DOUBLE_EQ(dmi.F_getData().measurement, 400.0);
}

// What each kind of record can hold, told from damaged data that its packet's frame cannot tell: a
// sound packet's payload with one value changed (offsets in the payload, after the date).
TEST_F(Readers, RecordsHoldingValuesNoSensorGivesAreToldFromSoundOnes)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            using namespace Storage_Qdf_Ins;
            // The channels stay empty. They are needed for their packet definitions, from which
            // the payloads are built in memory.
            writer.F_addChannel<CQdfGpsPacketV3>("GPS");
            writer.F_addChannel<CQdfUsblPacketV2>("USBL");
            writer.F_addChannel<CQdfLblPacketV2>("LBL");
            writer.F_addChannel<CQdfDmiPacketV4>("DMI");
            writer.F_addChannel<CQdfManualSpeedPacketV1>("SPEED");
            writer.F_addChannel<CQdfPlatformOrientationPacketV1>("MOUNT");
            writer.F_addChannel<Storage_Qdf_Common::CQdfAtmosphericPressurePacketV1>("PRESSURE");
        });
    CReaderGps gps;
    CReaderUsbl usbl;
    CReaderRangeMeter lbl;
    CReaderDmi dmi;
    CReaderGenericSpeedSensor speed;
    CReaderGyroStabilizedMount mount;
    CReaderAtmosphericPressure pressure(1.0);
    // A NaN compares false with every number, so a check that merely asks whether a value lies
    // outside its limits would let it through. Three cases below cover this.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A field: its offset, 'f' float, 'd' double or 'b' byte, and its value.
    struct _S_field
    {
        std::uint32_t offset;
        char type;
        double value;
    };
    // Pairs of cases stand on either side of a limit. With both deviations at 0.02 the covariance
    // can reach 0.02 * 0.02 = 4e-4, so 3e-4 is sound and 1 is not. Mode bytes hold two bits per
    // mode: 0x9 gives 1 and 2, while 0x3 and 0xC each put the refused value 3 in one of the two.
    const struct
    {
        const char* name;
        // A reference, so the readers are declared before the table and must outlive it.
        Application_Readers::CReader& reader;
        const char* channel;
        // Filled where zeros alone would decide the answer. A DMI record with period 0 is refused
        // anyway, so the case of the negative deviation first sets the period to 0.1.
        std::vector<_S_field> base; // a sound record (zeros elsewhere)
        // Written after the base fields, so it would win if both named the same offset.
        _S_field changed;
        bool sound;
    } cases[] = {
        {"a fix 10 km up", gps, "GPS", {{34, 'f', 0.02}, {38, 'f', 0.02}}, {30, 'f', 1.0e4}, true},
        {"a fix 3e38 m up", gps, "GPS", {{34, 'f', 0.02}, {38, 'f', 0.02}}, {30, 'f', 3.0e38}, false},
        {"a covariance within its deviations",
         gps,
         "GPS",
         {{34, 'f', 0.02}, {38, 'f', 0.02}},
         {46, 'f', 3.0e-4},
         true},
        {"a covariance of 1 m² for deviations of 2 cm",
         gps,
         "GPS",
         {{34, 'f', 0.02}, {38, 'f', 0.02}},
         {46, 'f', 1.0},
         false},
        {"fix modes 1 and 2", gps, "GPS", {}, {12, 'b', 0x9}, true},
        {"a fix mode of 3", gps, "GPS", {}, {12, 'b', 0x3}, false},
        {"a USBL vertical mode of 3", usbl, "USBL", {}, {12, 'b', 0xC}, false},
        {"a USBL latitude beyond the pole", usbl, "USBL", {}, {15, 'd', 91.0}, false},
        {"a latency of 0.2 s", lbl, "LBL", {}, {8, 'f', 0.2}, true},
        {"a latency not a number", lbl, "LBL", {}, {8, 'f', nan}, false},
        {"a latency of -1e9 s", lbl, "LBL", {}, {8, 'f', -1.0e9}, false},
        {"a range below 0", lbl, "LBL", {}, {35, 'd', -1.0}, false},
        {"a sampling period of 0.1 s", dmi, "DMI", {}, {17, 'f', 0.1}, true},
        {"a sampling period of 0", dmi, "DMI", {}, {17, 'f', 0.0}, false},
        {"a sampling period below 0", dmi, "DMI", {}, {17, 'f', -0.1}, false},
        {"a sampling period not a number", dmi, "DMI", {}, {17, 'f', nan}, false},
        {"a displacement deviation below 0", dmi, "DMI", {{17, 'f', 0.1}}, {21, 'f', -0.01}, false},
        {"a manual speed of 5 m/s", speed, "SPEED", {}, {8, 'f', 5.0}, true},
        {"a manual speed of 1e30 m/s", speed, "SPEED", {}, {8, 'f', 1.0e30}, false},
        {"a manual speed deviation not a number", speed, "SPEED", {}, {12, 'f', nan}, false},
        {"a mount roll of 10 deg", mount, "MOUNT", {}, {12, 'f', 10.0}, true},
        {"a mount roll of 400 deg", mount, "MOUNT", {}, {12, 'f', 400.0}, false},
        {"a pressure of 1013 hPa", pressure, "PRESSURE", {}, {8, 'f', 1013.0}, true},
        {"a pressure of 0", pressure, "PRESSURE", {}, {8, 'f', 0.0}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reader makes the packet for the channel's definition, so the type suits its own
        // decoding. No reader is bound to a channel for this.
        const std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> packet =
            c.reader.F_createPacket(*m_file.F_getChannelByName(c.channel));
        ASSERT_TRUE(packet);
        std::uint8_t* payload = packet->F_getData();
        // The zeros give the untouched fields a known value; otherwise the answer could depend on
        // whatever the new packet held.
        std::memset(payload, 0, packet->F_getSize());
        std::vector<_S_field> fields = c.base;
        fields.push_back(c.changed);
        for (const _S_field& field : fields)
        {
            ASSERT_LT(field.offset, packet->F_getSize());
            if (field.type == 'f')
            {
                // The table keeps its values as double, so they are narrowed here. 3e38 still fits
                // below the largest float, about 3.4e38, and stays a finite number rather than
                // becoming infinite.
                const auto value = static_cast<float>(field.value);
                // Offsets such as 15 and 35 are not aligned for the type stored there, so the
                // bytes are copied instead of being written through a typed pointer.
                std::memcpy(payload + field.offset, &value, sizeof value);
            }
            else if (field.type == 'd')
                std::memcpy(payload + field.offset, &field.value, sizeof field.value);
            else
                payload[field.offset] = static_cast<std::uint8_t>(field.value);
        }
        // EXPECT lets the remaining cases run after a mismatch, and the trace set above names the
        // case that failed.
        EXPECT_EQ(c.reader.F_holdsSoundValues(*packet), c.sound);
    }
}

TEST_F(Readers, BeaconChannelKeepsOnlyTheTransponderOfTheSensor)
{
    // The USBL system's own channel (definition 82, as the decoder writes it) and the same layout
    // under another id both hold two beacons.
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            using Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1;
            const std::uint16_t channels[] = {
                writer.F_addChannel<CQdfUsblBeaconPositionPacketV1>("USBL", 70, 1),
                writer.F_addChannel<CQdfUsblBeaconPositionPacketV1>("BEACON_POSITION")};
            // Codes 10 and 11 take turns: code 11 falls on i = 1, 3 and 5, dated 2, 4 and 6 s. The
            // latitude is i itself, so it identifies the packet.
            for (const std::uint16_t channel : channels)
                for (int i = 0; i < 6; ++i)
                    writer.F_writeUsblBeaconPosition(channel, (i + 1) * c_second,
                                                     static_cast<std::uint16_t>(10 + i % 2), i, 0.0, 5.0F);
        });
    for (const char* channel : {"USBL", "BEACON_POSITION"})
    {
        SCOPED_TRACE(channel);
        CReaderUsbl usbl;
        ASSERT_TRUE(F_bind(usbl, channel));
        // The beacon layout is recognised under both ids, so the filter has to apply to both
        // channels.
        EXPECT_TRUE(usbl.F_isBeaconChannel());
        usbl.F_goToFirst();
        // Without a transponder the channel cannot be read.
        EXPECT_FALSE(usbl.F_isReadable());
        // A code that is not made of digits leaves the setting; one above 65535 is refused.
        EXPECT_TRUE(usbl.F_setTransponderCode("A12"));
        EXPECT_FALSE(usbl.F_getTransponderCode().has_value());
        // 65547 is 65536 + 11. Cut down to 16 bits it would become 11, a beacon that this channel
        // really holds, so the range has to be checked before the value is narrowed.
        EXPECT_FALSE(usbl.F_setTransponderCode("65547"));
        EXPECT_FALSE(usbl.F_getTransponderCode().has_value());
        EXPECT_TRUE(usbl.F_setTransponderCode("11"));
        // Setting the code is enough to make the channel readable; the reader is not bound again.
        EXPECT_TRUE(usbl.F_isReadable());
        EXPECT_EQ(F_readAll(usbl), (std::vector<double>{2, 4, 6}));
        usbl.F_goToLast();
        CProcessingTime time;
        // The filter works backwards too: from the end it gives 6 and then 4, passing over the
        // packet of beacon 10 at 5 s. The packet at 4 s was written with i = 3, hence the latitude
        // of 3.
        ASSERT_TRUE(usbl.F_readPrevious(time));
        EXPECT_EQ(F_seconds(time), 6);
        ASSERT_TRUE(usbl.F_readPrevious(time));
        EXPECT_EQ(F_seconds(time), 4);
        EXPECT_DOUBLE_EQ(usbl.F_getData().latitude, 3.0);
    }
}

TEST_F(Readers, SynchronisationCountersAndChannelsOfOtherKinds)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto synchro = writer.F_addChannel<Storage_Qdf_Ins::CQdfSynchroPacketV3>("SYNC");
            const auto dvl = writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT");
            writer.F_writeSynchroV3(synchro, c_second, 41);
            writer.F_writeDvlV2(dvl, 3 * c_second, 0, 0, 0);
        });
    Application_Readers::CReaderForSynchro synchro;
    ASSERT_TRUE(F_bind(synchro, "SYNC"));
    ASSERT_EQ(F_readAll(synchro).size(), 1u);
    EXPECT_EQ(synchro.F_getCounter(), 41u);

    Application_Readers::CReaderForSynchro other;
    // This reader takes a channel of another kind as well. It then delivers the packet times, and
    // the counter stays 0.
    ASSERT_TRUE(F_bind(other, "DVL_BT"));
    EXPECT_EQ(F_readAll(other), std::vector<double>{3});
    EXPECT_EQ(other.F_getCounter(), 0u);
}

TEST_F(Readers, ProcessedGpsTakesTheGnssEngineChannelAndReadsNothingWithoutTheEngine)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("gnssEngine");
            writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV2>("GPS_OLD", 46, 2);
        });
    CReaderProcessedGps gps;
    EXPECT_TRUE(gps.F_isEngineFed());
    // The channel with the version 2 GPS layout is refused, and the same reader then binds to the
    // engine's channel.
    EXPECT_FALSE(F_bind(gps, "GPS_OLD"));
    ASSERT_TRUE(F_bind(gps, "gnssEngine"));
    CProcessingTime time;
    // The test has not enabled the engine's computation, so the read is refused and the time stays
    // neither valid nor undefined.
    EXPECT_FALSE(gps.F_readNext(time));
    EXPECT_FALSE(time.F_isValid());
    EXPECT_FALSE(time.F_isUndefined());
}

// A processed-GPS reader whose engine record is the test's.
class CScriptedProcessedGps : public CReaderProcessedGps
{
  public:
    // Public so that the test can rewrite the record between reads; the reader gets it through
    // F_lastPvt.
    Business_Processing_Gnss::_S_pvtData m_pvt;

  protected:
    Business_Processing_Gnss::_S_pvtData F_lastPvt() const override { return m_pvt; }
};

// The hand-over events the GNSS engine's side waits for.
struct CEngineEvents : Business_Processing_Gnss::IGnssEngine
{
    // A static function, so the test can look at the engine's event without creating an engine
    // object.
    static bool F_sigilSignalled()
    {
        return GetGnssEngineGlobalData().F_isEventSet(
            Business_Processing_Gnss::CGnssEngineGlobalData::E_computedSigilAvailable);
    }
};

TEST(ProcessedGps, EachReadWaitsForTheEngineEpochAndTakesItsPosition)
{
    using Business_Processing_Gnss::IGnssEngine;
    // The event lives in this test's scope, while the engine side holds its address in static
    // state. That is why the last line of the test sets the pointer back to null.
    Platform::CEvent exitEvent{true, false};
    IGnssEngine::P_setExitEvent(&exitEvent);
    // The events are static and outlive a test, so they are cleared before the first case and
    // again after each one. A signal left over could otherwise satisfy the next read's wait.
    IGnssEngine::P_resetEngineEvents();

    CScriptedProcessedGps gps;
    Tools_DateTime::CDateTime origin;
    origin.P_setUnixTime(1700000000, 0);
    gps.P_setUtcOrigin(origin);
    gps.m_pvt.latitude = 0.5;
    gps.m_pvt.longitude = -0.25;
    gps.m_pvt.altitude = 12.5;
    gps.m_pvt.latitudeSd = 0.02;
    gps.m_pvt.geoidalSeparation = 47.0F;
    gps.m_pvt.gnssMode = 4;
    // The date lies 125 s after the origin given to the reader, which is the elapsed time expected
    // of each case with a valid time.
    gps.m_pvt.date = origin + CDateTimeSpan(125 * 10000000LL);

    // A copy is kept because the loop overwrites the record's date with an empty one for the
    // undated case.
    const Tools_DateTime::CDateTime dated = gps.m_pvt.date;
    const struct
    {
        // The computation switch is set before each read, since a read changes it: after an
        // enabled read it is off again unless the epoch was handed back.
        bool enabled;
        bool signalled; // the engine published an epoch (else: the calculation ended)
        uint8_t available;
        uint8_t valid;
        bool dated;
        bool answer;
        bool timeValid;
        bool handedBack; // the epoch goes back to the engine at once, with no aiding records
    } cases[] = {
        {false, true, 1, 1, true, false, false, false}, // computation not enabled: no wait at all
        {true, false, 1, 1, true, false, false, false}, // the calculation ended
        {true, true, 0, 1, true, true, false, false},   // an epoch without a solution
        {true, true, 1, 0, true, true, true, false},    // a solution marked invalid: its time, no position
        {true, true, 1, 1, false, true, false, true},   // a date that does not compute
        {true, true, 1, 1, true, true, true, false},
    };
    for (const auto& item : cases)
    {
        gps.m_pvt.pvtAvailable = item.available;
        gps.m_pvt.valid = item.valid;
        gps.m_pvt.date = item.dated ? dated : Tools_DateTime::CDateTime();
        IGnssEngine::P_enablePVTcomputation(item.enabled);
        // The 7 is a marker. It must survive a refused read or a valid time, and must become 0 for
        // an answered epoch that has no valid time, as in the third and fifth cases.
        IGnssEngine::P_setSigilDataCount(7);
        // The signal is given before the read, as a single thread plays both sides: a read that
        // waited first would have nobody left to wake it.
        if (item.signalled)
            IGnssEngine::P_signalComputedPvtDataAvailability();
        else
            IGnssEngine::P_signalPVTEndOfCalculation();
        CProcessingTime time;
        EXPECT_EQ(gps.F_readNext(time), item.answer);
        EXPECT_EQ(time.F_isValid(), item.timeValid);
        EXPECT_EQ(IGnssEngine::F_pvtComputationIsEnabled(), item.handedBack);
        EXPECT_EQ(CEngineEvents::F_sigilSignalled(), item.handedBack);
        // Neither an epoch without a solution nor an undated one has a window: no aiding records.
        EXPECT_EQ(IGnssEngine::F_getSigilDataCount(), item.answer && !item.timeValid ? 0 : 7);
        // A refused read must report no solution even though the scripted record says that one is
        // available, as in the first two cases.
        EXPECT_EQ(gps.F_isPvtAvailable(), item.answer && item.available != 0);
        // Validity needs a valid time besides the record's own flag: the undated case has the flag
        // set and still counts as not valid.
        EXPECT_EQ(gps.F_isValid(), item.timeValid && item.valid != 0);
        if (item.timeValid)
        {
            EXPECT_EQ(time.F_getElapsedTime().F_getTicks(), 125 * 10000000LL);
        }
        IGnssEngine::P_resetEngineEvents();
    }
    // Reads what the last case left behind, so that case must stay one with a valid solution. The
    // engine gives radians and the reader degrees: 0.5 / 0.01745 is about 28.65.
    EXPECT_DOUBLE_EQ(gps.F_getData().latitude, 0.5 / 0.0174532925199433);
    EXPECT_DOUBLE_EQ(gps.F_getData().longitude, -0.25 / 0.0174532925199433);
    EXPECT_FLOAT_EQ(gps.F_getData().altitude, 12.5F);
    EXPECT_FLOAT_EQ(gps.F_getData().geoidalSeparation, 47.0F);
    EXPECT_EQ(gps.F_getData().gnssMode, 4);
    IGnssEngine::P_setExitEvent(nullptr);
}

// Pressure packets at the given seconds, pressure 1000 + the second.
class PressureReader : public ReaderFixture
{
  protected:
    // Pressure rises by 1 per second, so a sample interpolated at second t must read 1000 + t,
    // which lets the expected values be written down without further arithmetic.
    void P_makePressures(const std::vector<double>& seconds)
    {
        P_make(
            [&](CQdfFixtureWriter& writer)
            {
                const auto channel = writer.F_addChannel<Storage_Qdf_Common::CQdfAtmosphericPressurePacketV1>(
                    "ATMOSPH_PRESSURE");
                for (double second : seconds)
                    writer.F_writeAtmosphericPressure(channel, static_cast<std::int64_t>(second * c_second),
                                                      static_cast<float>(1000.0 + second));
            });
    }
    // Armed reads until one fails: (time, pressure) of each.
    std::vector<std::pair<double, float>> F_samples(CReaderAtmosphericPressure& reader, bool forward)
    {
        std::vector<std::pair<double, float>> samples;
        forward ? reader.F_goToFirst() : reader.F_goToLast();
        CProcessingTime time;
        // The cap of 50 ends the loop if the reader keeps repeating or inventing samples.
        while ((forward ? reader.F_readNext(time) : reader.F_readPrevious(time)) && samples.size() < 50)
        {
            samples.emplace_back(F_seconds(time), reader.F_getPressure());
            // Without this call the next read would give the same sample again, and the loop would
            // run up to its cap.
            reader.P_armStep();
        }
        return samples;
    }
};

TEST_F(PressureReader, GapsLongerThanThePeriodAreFilledForwards)
{
    P_makePressures({0, 1800, 1860});
    // A period of 10 puts the filled samples 600 s apart, so it counts in minutes while the packet
    // times here are in seconds.
    CReaderAtmosphericPressure reader(10.0);
    ASSERT_TRUE(F_bind(reader, "ATMOSPH_PRESSURE"));
    using TSamples = std::vector<std::pair<double, float>>;
    // The gap of 1800 s gets samples at 600 and 1200; the next step would be 1800, where a real
    // packet lies, so it appears once. The 60 s up to 1860 are shorter than the period and get
    // nothing.
    EXPECT_EQ(F_samples(reader, true),
              (TSamples{{0, 1000.0F}, {600, 1600.0F}, {1200, 2200.0F}, {1800, 2800.0F}, {1860, 2860.0F}}));
    // Backwards from the end: one interpolated sample after the first packet before the gap, then
    // that packet.
    EXPECT_EQ(F_samples(reader, false),
              (TSamples{{1860, 2860.0F}, {1800, 2800.0F}, {600, 1600.0F}, {0, 1000.0F}}));
}

TEST_F(PressureReader, ClosePacketsComeOnceAndUnarmedReadsRepeat)
{
    P_makePressures({0, 60, 120});
    CReaderAtmosphericPressure reader(10.0);
    ASSERT_TRUE(F_bind(reader, "ATMOSPH_PRESSURE"));
    reader.F_goToFirst();
    CProcessingTime time;
    ASSERT_TRUE(reader.F_readNext(time));
    EXPECT_EQ(F_seconds(time), 0);
    // The step has not been armed, so the read succeeds but repeats the packet at 0 with its
    // pressure.
    ASSERT_TRUE(reader.F_readNext(time));
    EXPECT_EQ(F_seconds(time), 0);
    EXPECT_FLOAT_EQ(reader.F_getPressure(), 1000.0F);
    reader.P_armStep();
    ASSERT_TRUE(reader.F_readNext(time));
    EXPECT_EQ(F_seconds(time), 60);
    using TSamples = std::vector<std::pair<double, float>>;
    // F_samples starts with a move to one end, so the position left by the reads above has no
    // effect on either list.
    EXPECT_EQ(F_samples(reader, true), (TSamples{{0, 1000.0F}, {60, 1060.0F}, {120, 1120.0F}}));
    EXPECT_EQ(F_samples(reader, false), (TSamples{{120, 1120.0F}, {60, 1060.0F}, {0, 1000.0F}}));
}

TEST_F(PressureReader, ZeroPeriodTakesEveryPacketWithoutInterpolating)
{
    P_makePressures({0, 1800, 3600});
    CReaderAtmosphericPressure reader(0.0);
    ASSERT_TRUE(F_bind(reader, "ATMOSPH_PRESSURE"));
    using TSamples = std::vector<std::pair<double, float>>;
    // The gaps of 1800 s would be filled with a period of 10. A period of 0 turns filling off, so
    // both directions give the same packets in opposite order.
    EXPECT_EQ(F_samples(reader, true), (TSamples{{0, 1000.0F}, {1800, 2800.0F}, {3600, 4600.0F}}));
    EXPECT_EQ(F_samples(reader, false), (TSamples{{3600, 4600.0F}, {1800, 2800.0F}, {0, 1000.0F}}));
}

TEST_F(PressureReader, InterpolationKeepsTheFullTimeResolution)
{
    // Whole 10-second units would put the sample at 600 of 1200 s, half way.
    P_makePressures({5, 1203});
    CReaderAtmosphericPressure reader(10.0);
    ASSERT_TRUE(F_bind(reader, "ATMOSPH_PRESSURE"));
    const auto samples = F_samples(reader, true);
    // The samples are the packet at 5, a filled one at 605 and the packet at 1203. A further step
    // would reach 1205, beyond the last packet.
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[1].first, 605);
    // The expected pressure is 1005 + 600 = 1605. Taking the sample as half way would give 1005 +
    // 599 = 1604, which is far outside the tolerance of 0.01.
    EXPECT_NEAR(samples[1].second, 1005.0 + 600.0 / 1198.0 * 1198.0, 1e-2);
}

TEST_F(PressureReader, EmptyChannelAndMissingSource)
{
    P_makePressures({});
    CReaderAtmosphericPressure unbound(10.0);
    // The pressure channel is optional: opening without a channel and source succeeds and leaves
    // the reader unbound, whereas the DVL reader refuses the same call.
    EXPECT_TRUE(unbound.F_open(nullptr, nullptr));
    EXPECT_FALSE(unbound.F_isBound());
    CReaderAtmosphericPressure reader(10.0);
    ASSERT_TRUE(F_bind(reader, "ATMOSPH_PRESSURE"));
    // A bound reader on an empty channel gives no samples at all, so nothing is filled in where
    // there are no packets to interpolate between.
    EXPECT_TRUE(F_samples(reader, true).empty());
}

} // namespace
