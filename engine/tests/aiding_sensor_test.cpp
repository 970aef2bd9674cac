// Aiding-sensor adapters fed from QDF fixtures into the real filter library: the window feed in both
// directions, the measurement records read back from the filter's inputs, installation and limits.
#include "business/processing_time_reference.h"
#include "business/qdf_data_file.h"
#include "engine/jyn_depth_sensor.h"
#include "engine/reader_depth_sensor.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;
using Business_Processing::CQdfDataSource;
using Engine_Test::CQdfFixtureWriter;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Writes small QDF files, reads them back through the ordinary reader and checks what a
// depth-sensor adapter puts into the filter library by querying the library itself. Each test
// calls P_make before F_bind, because F_bind looks its channel up in the file that P_make opened.
// The adapter is then driven by time windows or buffer calls, and the recording notifier keeps its
// messages so that a test can demand an exact text or silence.
constexpr std::int64_t c_second = CQdfFixtureWriter::c_ticksPerSecond;

// The cast cuts toward zero, so a time should be exact in binary. The tests pass multiples of a
// quarter second, which a double holds exactly, and can therefore compare times for equality.
CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(static_cast<std::int64_t>(seconds * static_cast<double>(c_second))));
}

class AidingSensors : public ::testing::Test
{
  protected:
    // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
    void SetUp() override { ASSERT_EQ(VORNA_PreInitialize(), 0); }
    void TearDown() override { VORNA_Terminate(); }

    void P_make(const std::function<void(CQdfFixtureWriter&)>& write)
    {
        {
            // The inner block destroys the writer before the same path is opened for reading
            // below.
            CQdfFixtureWriter writer(m_folder.F_path("input.qdf"));
            ASSERT_TRUE(writer.F_isOpen());
            write(writer);
            ASSERT_TRUE(writer.F_close());
        }
        ASSERT_TRUE(m_file.F_open(m_folder.F_path("input.qdf"), 0));
        ASSERT_TRUE(m_file.F_readHeader());
    }
    bool F_bind(Application_Readers::CReader& reader, const std::string& channel)
    {
        // The reader gets a raw pointer, so the source lives on the heap behind a unique_ptr: the
        // vector may grow without moving it. The empty-channel test expects this function to
        // answer true for a channel without records too.
        m_sources.push_back(std::make_unique<CQdfDataSource>(&m_dataFile, channel));
        return reader.F_open(m_file.F_getChannelByName(channel), m_sources.back().get()) && reader.F_goToFirst();
    }

    Engine_Test::CTemporaryFolder m_folder;
    Business_Processing::CProcessingTimeReference m_reference;
    // Built from m_reference, so it must be declared after it. The sources point to this object
    // and are declared later, which destroys them first.
    CQdfDataFile m_dataFile{"input.qdf", CDateTimeSpan(), m_reference};
    Storage_Qdf::CQdfFile m_file;
    std::vector<std::unique_ptr<CQdfDataSource>> m_sources;
    Engine_Test::CRecordingNotifier m_notifier;
};

// Lever arm and offset all have different values, so a swapped axis or an offset taken for an arm
// shows up when the library is asked for them.
Business_Inertial::CDepthSensor F_depthSensor(int32_t source = 2)
{
    Business_Inertial::CDepthSensor sensor;
    sensor.F_getLeverArm().P_setXv1(Business_Inertial::CDepthSensor::TInput(0.5));
    sensor.F_getLeverArm().P_setXv2(Business_Inertial::CDepthSensor::TInput(-1.0));
    sensor.F_getLeverArm().P_setXv3(Business_Inertial::CDepthSensor::TInput(2.0));
    sensor.P_setDepthOffset(Business_Inertial::CDepthSensor::TInput(0.25));
    sensor.P_setDepthSource(source);
    return sensor;
}

TEST_F(AidingSensors, DepthRecordsReachTheFilterInTheirWindowWithDelayLeverArmAndFlags)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto depth = writer.F_addChannel<Storage_Qdf_Ins::CQdfDepthPacketV3>("DEPTH");
            // Depth and deviation differ from record to record, so the values read back tell which
            // record was fed. The integers before the deviation do the same for the flags: 7, 1
            // must come back as flags 1 and 1, and 1, 0 as 0 and 0.
            writer.F_writeDepthV3(depth, 1 * c_second, 10.0F, 0.0F, 3, 1, 0.2F);
            writer.F_writeDepthV3(depth, 2 * c_second, 12.5F, 0.0F, 7, 1, 0.3F);
            writer.F_writeDepthV3(depth, 3 * c_second, 15.0F, 0.0F, 1, 0, 0.4F);
        });
    Application_Readers_Ins::CReaderDepthSensor reader;
    ASSERT_TRUE(F_bind(reader, "DEPTH"));
    const auto sensor = F_depthSensor();
    CJynDepthSensor adapter(m_notifier, reader, sensor, false);
    ASSERT_TRUE(adapter.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    const VORNA_SensorCode code = adapter.F_getSensorCode();
    // The test does not assume that its adapter is instance 0; it accepts either code, provided it
    // matches the number the adapter reports.
    EXPECT_EQ(code, adapter.F_getInstance() == 0 ? 0x64707431 : 0x64707432);
    double arm[3] = {};
    ASSERT_EQ(VORNA_GetSensorLeverArm(code, arm), 0);
    EXPECT_DOUBLE_EQ(arm[0], 0.5);
    EXPECT_DOUBLE_EQ(arm[1], -1.0);
    EXPECT_DOUBLE_EQ(arm[2], 2.0);
    double offset = 0.0;
    ASSERT_EQ(VORNA_GetSensorOffset(code, &offset), 0);
    EXPECT_DOUBLE_EQ(offset, 0.25);
    VORNA_SensorCode mode = 0;
    ASSERT_EQ(VORNA_GetAltitudeSensorMode(code, &mode), 0);
    EXPECT_EQ(mode, F_sensorCode("alti"));

    // The record before the window is dropped; the one inside is pending, the next one is not.
    bool pending = false;
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(1.5), F_at(2.5), pending));
    ASSERT_TRUE(pending);
    EXPECT_EQ(adapter.F_getCurrentTime(), F_at(2.0));
    std::int32_t datum = 0;
    ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(2.25), datum));
    VORNA_AltitudeRecord stored{};
    ASSERT_EQ(VORNA_GetSensorAltitude(code, &stored), 0);
    // Depth counts downwards and altitude upwards, so 12.5 arrives as -12.5. The 0.25 depth offset
    // is not mixed in; it was read back separately above.
    EXPECT_DOUBLE_EQ(stored.altitude, -12.5);
    EXPECT_FLOAT_EQ(static_cast<float>(stored.sd), 0.3F);
    EXPECT_EQ(stored.flagA, 1);
    EXPECT_EQ(stored.flagB, 1);
    // The delay is the feed time less the record's time, 2.25 - 2.0 = 0.25 s, while sharedTime
    // keeps the record's own time.
    EXPECT_DOUBLE_EQ(stored.time, 0.25);
    EXPECT_DOUBLE_EQ(stored.sharedTime, 2.0);
    std::int32_t opMode = -1;
    ASSERT_EQ(VORNA_GetSensorOpMode(code, &opMode), 0);
    EXPECT_EQ(opMode, 1);
    // The same window again: the record at 2 s has been fed, and the next one lies beyond 2.5 s.
    // It becomes current without being pending.
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(1.5), F_at(2.5), pending));
    EXPECT_FALSE(pending);
    EXPECT_EQ(adapter.F_getCurrentTime(), F_at(3.0));

    // Backwards from where the forward pass stopped: the window (2.5, 3.5] holds the last record,
    // fed with the opposite sign of delay.
    ASSERT_TRUE(adapter.F_restartPass());
    ASSERT_TRUE(adapter.F_feedBackwardUntil(F_at(2.5), F_at(3.5), pending));
    ASSERT_TRUE(pending);
    ASSERT_TRUE(adapter.F_feedCurrent(1, F_at(3.5), datum));
    ASSERT_EQ(VORNA_GetSensorAltitude(code, &stored), 0);
    EXPECT_DOUBLE_EQ(stored.altitude, -15.0);
    EXPECT_EQ(stored.flagA, 0);
    EXPECT_EQ(stored.flagB, 0);
    // Again record time against feed time, now 3.0 - 3.5 = -0.5 s.
    EXPECT_DOUBLE_EQ(stored.time, -0.5);
    ASSERT_EQ(VORNA_GetSensorOpMode(code, &opMode), 0);
    EXPECT_EQ(opMode, 0);
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

TEST_F(AidingSensors, EmptyChannelIsNeverPendingAndAThirdDepthSensorIsRefused)
{
    P_make([](CQdfFixtureWriter& writer) { writer.F_addChannel<Storage_Qdf_Ins::CQdfDepthPacketV3>("DEPTH"); });
    Application_Readers_Ins::CReaderDepthSensor reader;
    ASSERT_TRUE(F_bind(reader, "DEPTH"));
    const auto sensor = F_depthSensor();
    std::vector<std::unique_ptr<CJynDepthSensor>> adapters;
    // Instances count from 0, so the adapter whose number equals c_limit is the first one too
    // many. The loop goes by that number and keeps all adapters alive together.
    while (adapters.empty() || adapters.back()->F_getInstance() < CJynDepthSensor::c_limit)
        adapters.push_back(std::make_unique<CJynDepthSensor>(m_notifier, reader, sensor, false));
    // Starts as true so that the false below proves the call wrote it.
    bool pending = true;
    ASSERT_TRUE(adapters.front()->F_feedForwardUntil(F_at(0.0), F_at(1.0), pending));
    EXPECT_FALSE(pending);
    EXPECT_TRUE(adapters.front()->F_isEndOfData());
    EXPECT_FALSE(adapters.back()->F_configure(false));
    // The leading 2 is the message level the notifier puts before the text, not the sensor limit.
    // A single message also shows that constructing the surplus adapter was silent and only
    // F_configure refused it.
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 maximum number of sensor of type 'depth sensor' exceeded."}));
}

TEST_F(AidingSensors, StoredStatusesThatCannotBeReadAreReportedNotMerged)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            writer.F_addChannel<Storage_Qdf_Ins::CQdfDepthPacketV3>("DEPTH");
            writer.F_addChannel<Storage_Qdf_Vorna::CQdfVornaUserSensorMergeStatusPacketV1>("MERGE");
            writer.F_addChannel<Storage_Qdf_Vorna::CQdfVornaUserSensorStatusPacketV1>("USER");
        });
    Application_Readers_Ins::CReaderDepthSensor reader;
    ASSERT_TRUE(F_bind(reader, "DEPTH"));
    const auto sensor = F_depthSensor();
    CJynDepthSensor adapter(m_notifier, reader, sensor, true);
    ASSERT_TRUE(adapter.F_openPassBuffer(0));
    ASSERT_TRUE(adapter.F_switchBuffer(1));
    ASSERT_TRUE(adapter.F_flushBuffer());
    // A channel of another packet gets nothing, silently.
    EXPECT_FALSE(adapter.F_writeMergeStatus(*m_file.F_getChannelByName("USER"), F_at(1.0)));
    EXPECT_TRUE(m_notifier.F_messages().empty());
    // Nothing was stored: the read fails and is reported instead of merging an empty record.
    EXPECT_FALSE(adapter.F_writeMergeStatus(*m_file.F_getChannelByName("MERGE"), F_at(1.0)));
    // Sensor names count from 1, so instance 0 is reported as 'depth-1'.
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{
                  "2 failed to read the stored statuses of sensor 'depth-" +
                  std::to_string(adapter.F_getInstance() + 1) + "' for the smoothing pass."}));
}

} // namespace
