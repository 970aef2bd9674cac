// Aiding-sensor adapters fed from QDF fixtures into the real filter library: the window feed in both
// directions, the measurement records read back from the filter's inputs, installation and limits.
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "engine/readers/reader_depth_sensor.h"
#include "engine/sensors/jyn_atmospheric_pressure.h"
#include "engine/sensors/jyn_depth_sensor.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/sensors/jyn_dvl.h"
#include "engine/sensors/jyn_em_log.h"
#include "engine/sensors/jyn_generic_speed_sensor.h"
#include "engine/sensors/jyn_gps.h"
#include "engine/sensors/jyn_gyro_stabilized_mount.h"
#include "engine/sensors/jyn_range_meter.h"
#include "engine/sensors/jyn_usbl.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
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

// Fixture records are stamped in ticks, while the adapters are asked in seconds through F_at; both
// scales come from this constant, so a record at 2 * c_second equals F_at(2.0).
constexpr std::int64_t c_second = CQdfFixtureWriter::c_ticksPerSecond;

// The cast drops any fraction of a tick. Times such as 1.5 or 2.25 are exact in binary, but 2.2 is
// not, which is why a delay computed from it is compared with a tolerance further down.
CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(static_cast<std::int64_t>(seconds * static_cast<double>(c_second))));
}

// Each test writes its own QDF file with P_make, binds readers to its channels with F_bind, and
// then drives an adapter by hand: configure, ask for a window, feed, and read the values back from
// the library. Messages gather in m_notifier, so a test can check both the text of a failure and
// the silence of a success.
class AidingSensors : public ::testing::Test
{
  protected:
    // The library's state is global, so it is set up before each test and terminated after it. An
    // ASSERT that fails here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(VORNA_PreInitialize(), 0); }
    void TearDown() override { VORNA_Terminate(); }

    // The ASSERTs in this helper return from the helper alone: after a failure the test is marked
    // as failed, but its body goes on with whatever was opened.
    void P_make(const std::function<void(CQdfFixtureWriter&)>& write)
    {
        {
            CQdfFixtureWriter writer(m_folder.F_path("input.qdf"));
            ASSERT_TRUE(writer.F_isOpen());
            write(writer);
            ASSERT_TRUE(writer.F_close());
        }
        ASSERT_TRUE(m_file.F_open(m_folder.F_path("input.qdf"), 0));
        ASSERT_TRUE(m_file.F_readHeader());
    }
    // Opens the reader on a channel and places it on the first record. An empty channel must bind
    // as well, as the test of the empty depth channel relies on it.
    bool F_bind(Application_Readers::CReader& reader, const std::string& channel)
    {
        // The reader is given a plain pointer to the source, so the fixture owns the source and
        // keeps it until the test is over.
        m_sources.push_back(std::make_unique<CQdfDataSource>(&m_dataFile, channel));
        return reader.F_open(m_file.F_getChannelByName(channel), m_sources.back().get()) &&
               reader.F_goToFirst();
    }

    Engine_Test::CTemporaryFolder m_folder;
    Business_Processing::CProcessingTimeReference m_reference;
    CQdfDataFile m_dataFile{"input.qdf", CDateTimeSpan(), m_reference};
    Storage_Qdf::CQdfFile m_file;
    // Declared after m_dataFile, to which the sources hold a pointer, so that they are destroyed
    // before it. Keep this order when adding members.
    std::vector<std::unique_ptr<CQdfDataSource>> m_sources;
    Engine_Test::CRecordingNotifier m_notifier;
};

// The three lever arm values differ in size and sign, so a swapped axis or a lost sign shows up
// when the arm is read back.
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

// Follows three depth records through a forward and a backward window. The depth, deviation and
// flags vary between the records, so the values read back tell which record was fed.
TEST_F(AidingSensors, DepthRecordsReachTheFilterInTheirWindowWithDelayLeverArmAndFlags)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto depth = writer.F_addChannel<Storage_Qdf_Ins::CQdfDepthPacketV3>("DEPTH");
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
    // Which of the two codes is expected depends on the instance number that the adapter took when
    // it was built.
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
    // The record is at 2.0 s and the reference at 2.25 s, so the filter must get a delay of 0.25
    // s.
    ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(2.25), datum));
    VORNA_AltitudeRecord stored{};
    ASSERT_EQ(VORNA_GetSensorAltitude(code, &stored), 0);
    // Depth counts downwards and altitude upwards: 12.5 m of depth arrives as -12.5 m.
    EXPECT_DOUBLE_EQ(stored.altitude, -12.5);
    // The deviation starts as a float in the packet and is stored as a double, so it is compared
    // as a float; 0.3 as a double would differ in the last digits.
    EXPECT_FLOAT_EQ(static_cast<float>(stored.sd), 0.3F);
    EXPECT_EQ(stored.flagA, 1);
    EXPECT_EQ(stored.flagB, 1);
    EXPECT_DOUBLE_EQ(stored.time, 0.25);
    // This field holds the record's own time of 2.0 s, not the delay.
    EXPECT_DOUBLE_EQ(stored.sharedTime, 2.0);
    std::int32_t opMode = -1;
    ASSERT_EQ(VORNA_GetSensorOpMode(code, &opMode), 0);
    EXPECT_EQ(opMode, 1);
    // The same window is asked for again after its record has been fed. Nothing may be pending,
    // and the reader now stands on the record at 3.0 s, which waits for a later window.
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
    // The record is at 3.0 s and the reference at 3.5 s. The gap of 0.5 s changes its sign because
    // direction 1 was passed.
    EXPECT_DOUBLE_EQ(stored.time, -0.5);
    ASSERT_EQ(VORNA_GetSensorOpMode(code, &opMode), 0);
    // The mode set for the earlier record must not stay behind: this record's own mode, 0,
    // replaces the 1 read after the forward feed.
    EXPECT_EQ(opMode, 0);
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

// Covers two edges at once: a channel without records, and an adapter whose instance number lies
// past the limit.
TEST_F(AidingSensors, EmptyChannelIsNeverPendingAndAThirdDepthSensorIsRefused)
{
    P_make([](CQdfFixtureWriter& writer)
           { writer.F_addChannel<Storage_Qdf_Ins::CQdfDepthPacketV3>("DEPTH"); });
    Application_Readers_Ins::CReaderDepthSensor reader;
    ASSERT_TRUE(F_bind(reader, "DEPTH"));
    const auto sensor = F_depthSensor();
    std::vector<std::unique_ptr<CJynDepthSensor>> adapters;
    // Adapters are built until one has an instance number equal to the limit. Valid numbers start
    // at 0, so that one is the first too many. The loop does not depend on the number that the
    // counter starts from.
    while (adapters.empty() || adapters.back()->F_getInstance() < CJynDepthSensor::c_limit)
        adapters.push_back(std::make_unique<CJynDepthSensor>(m_notifier, reader, sensor, false));
    // Starts as true, so the check below proves that the call itself cleared it.
    bool pending = true;
    ASSERT_TRUE(adapters.front()->F_feedForwardUntil(F_at(0.0), F_at(1.0), pending));
    EXPECT_FALSE(pending);
    EXPECT_TRUE(adapters.front()->F_isEndOfData());
    EXPECT_FALSE(adapters.back()->F_configure(false));
    // The leading 2 stands before the text of the other errors expected in these tests too; it is
    // not the number of sensors allowed.
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 maximum number of sensor of type 'depth sensor' exceeded."}));
}

// The adapter is built with a pass buffer that is opened, switched and flushed without a status
// being stored. A merge must then fail instead of producing a packet from nothing.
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
    // The buffer calls come in this order: open for pass 0, switch to 1, flush. Each must succeed,
    // so that the failure checked at the end comes from the missing statuses and not from the
    // buffer.
    ASSERT_TRUE(adapter.F_openPassBuffer(0));
    ASSERT_TRUE(adapter.F_switchBuffer(1));
    ASSERT_TRUE(adapter.F_flushBuffer());
    // A channel of another packet gets nothing, silently.
    EXPECT_FALSE(adapter.F_writeMergeStatus(*m_file.F_getChannelByName("USER"), F_at(1.0)));
    EXPECT_TRUE(m_notifier.F_messages().empty());
    // Nothing was stored: the read fails and is reported instead of merging an empty record.
    EXPECT_FALSE(adapter.F_writeMergeStatus(*m_file.F_getChannelByName("MERGE"), F_at(1.0)));
    // The sensor has no label of its own, so the message names it by the default one: instance 0
    // is depth-1.
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 failed to read the stored statuses of sensor 'depth-" +
                                        std::to_string(adapter.F_getInstance() + 1) +
                                        "' for the smoothing pass."}));
}

// The packet id alone does not make a channel fit for a status; the layout declared in the file
// must fit too. The same adapter writes to one channel of each kind.
TEST_F(AidingSensors, StatusPacketsOnlyOnChannelsOfTheirSize)
{
    P_make([](CQdfFixtureWriter& writer)
           { writer.F_addChannel<Storage_Qdf_Ins::CQdfDepthPacketV3>("DEPTH"); });
    Application_Readers_Ins::CReaderDepthSensor reader;
    ASSERT_TRUE(F_bind(reader, "DEPTH"));
    const auto sensor = F_depthSensor();
    CJynDepthSensor adapter(m_notifier, reader, sensor, false);
    // Runs one case in a file of its own, named after the case, so that both files can use the
    // channel name STATUS. It returns what F_writeStatus said.
    const auto write = [&](const std::string& name, bool matching)
    {
        CQdfFixtureWriter writer(m_folder.F_path(name + ".qdf"));
        uint16_t id = CQdfFixtureWriter::c_noChannel;
        // The matching case takes the layout that belongs to the status packet. The other declares
        // the same packet id with the fields of the 3D position status packet, so that id and size
        // disagree.
        if (matching)
            id = writer.F_addChannel<Storage_Qdf_Vorna::CQdfVornaRDSensorStatusPacketV1>("STATUS");
        else if (writer.F_declare(
                     Storage_Qdf_Vorna::CQdfVornaRDSensorStatusPacketV1::kPacketDefId, 1,
                     Storage_Qdf_Vorna::CQdfVornaRDSensor3dPosStatusPacketV1::F_getFieldLayouts()))
            id = writer.F_addChannel("STATUS",
                                     Storage_Qdf_Vorna::CQdfVornaRDSensorStatusPacketV1::kPacketDefId);
        // If the declaration above fails, the id keeps its no-channel value and this check reports
        // it.
        EXPECT_NE(id, CQdfFixtureWriter::c_noChannel);
        EXPECT_TRUE(writer.F_writeHeader());
        // The status goes straight to the channel of the file being written, so the call has to
        // come after the header and before the close.
        const bool written = adapter.F_writeStatus(*writer.F_getFile().F_getChannel(id), F_at(4.0));
        EXPECT_TRUE(writer.F_close());
        return written;
    };
    EXPECT_TRUE(write("status", true)) << ::testing::PrintToString(m_notifier.F_messages());
    // A channel of the same id whose packets are one byte longer would get a blank status.
    const std::size_t before = m_notifier.F_messages().size();
    EXPECT_FALSE(write("other", false));
    ASSERT_EQ(m_notifier.F_messages().size(), before + 1);
    EXPECT_EQ(m_notifier.F_messages().back(), "2 failed to write packet to output channel STATUS.");
}

// Reaches an axis by index, so that tests can loop over the three. Index 0 is the first axis and 1
// the second; any other index sets the third, so callers must stay within 0 to 2.
void P_setAxis(Business_Installation::CThreeAxisValues& values, std::size_t axis, double value)
{
    const Business_Installation::CThreeAxisValues::TInput input(value);
    if (axis == 0)
        values.P_setXv1(input);
    else if (axis == 1)
        values.P_setXv2(input);
    else
        values.P_setXv3(input);
}

// Gives a sensor the lever arm 1, 2, 3 and, where it has one, a misalignment of zero. The
// different arm values let a test tell the axes apart by checking a single element.
template <class TSensor> void P_mount(TSensor& sensor)
{
    sensor.F_getLeverArm().P_setXv1(Business_Installation::CThreeAxisValues::TInput(1.0));
    sensor.F_getLeverArm().P_setXv2(Business_Installation::CThreeAxisValues::TInput(2.0));
    sensor.F_getLeverArm().P_setXv3(Business_Installation::CThreeAxisValues::TInput(3.0));
    // The requires expression is settled at compile time for each sensor type. A type without
    // F_getMisalignment skips the block instead of failing to compile, so one helper serves all
    // the sensors here.
    if constexpr (requires { sensor.F_getMisalignment(); })
    {
        sensor.F_getMisalignment().P_setXv1(Business_Installation::CThreeAxisValues::TInput(0.0));
        sensor.F_getMisalignment().P_setXv2(Business_Installation::CThreeAxisValues::TInput(0.0));
        sensor.F_getMisalignment().P_setXv3(Business_Installation::CThreeAxisValues::TInput(0.0));
    }
}

// Runs four kinds of sensor through the same steps: bind, configure, ask for the window from 0.5 s
// to 1.5 s, feed, and read back. Each has one record at 1 s, so the delay is 0.5 s in size
// throughout.
TEST_F(AidingSensors, SpeedDistanceAndRangeRecordsReachTheFilterWithTheirDelay)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto log = writer.F_addChannel<Storage_Qdf_Ins::CQdfEMLogPacketV2>("LOG");
            const auto spd = writer.F_addChannel<Storage_Qdf_Ins::CQdfManualSpeedPacketV1>("SPD");
            const auto dmi = writer.F_addChannel<Storage_Qdf_Ins::CQdfDmiPacketV4>("DMI");
            const auto range =
                writer.F_addChannel<Storage_Qdf_Haldor::CQdfHaldorRangePacketV1>("RANGE", 60, 1);
            writer.F_writeEmLogV2(log, c_second, 2.5F, 0.125F);
            writer.F_writeManualSpeed(spd, c_second, 1.5F, 0.25F);
            writer.F_writeDmiV4(dmi, c_second, 200, 0.5F, 0.01F);
            writer.F_writeLongBaselineRange(range, c_second, 3, 1.0, 2.0, 100.0F, 400.0, 0.25F);
        });
    // Used both as the end of each window and as the time from which the delays are counted.
    const CProcessingTime reference = F_at(1.5);
    bool pending = false;
    std::int32_t datum = 0;

    Application_Readers_Ins::CReaderEmLog logReader;
    ASSERT_TRUE(F_bind(logReader, "LOG"));
    Business_Inertial::CEmLog log;
    P_mount(log);
    log.P_setScaleFactor(Business_Inertial::CEmLog::TInput(1.0));
    log.P_setBias(Business_Inertial::CEmLog::TInput(0.5));
    CJynEmLog logAdapter(m_notifier, logReader, log, false);
    ASSERT_TRUE(logAdapter.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    double bias[3] = {};
    // The library returns three bias values for the code; the log's single bias is expected in the
    // first.
    ASSERT_EQ(VORNA_GetSensorBias(logAdapter.F_getSensorCode(), bias), 0);
    EXPECT_DOUBLE_EQ(bias[0], 0.5);
    // The call's result and the flag are joined in one ASSERT: a successful call that finds no
    // record would leave nothing to feed.
    ASSERT_TRUE(logAdapter.F_feedForwardUntil(F_at(0.5), reference, pending) && pending);
    ASSERT_TRUE(logAdapter.F_feedCurrent(0, reference, datum));
    VORNA_SpeedRecord speed{};
    ASSERT_EQ(VORNA_GetSensorSpeed(logAdapter.F_getSensorCode(), &speed), 0);
    EXPECT_DOUBLE_EQ(speed.speedValue, 2.5);
    // The library's record: the standard deviation, then the delay.
    EXPECT_DOUBLE_EQ(speed.speedAux1, 0.125);
    EXPECT_DOUBLE_EQ(speed.speedAux2, 0.5);

    Application_Readers_Ins::CReaderGenericSpeedSensor spdReader;
    ASSERT_TRUE(F_bind(spdReader, "SPD"));
    Business_Inertial::CGenericSpeedSensor generic;
    P_mount(generic);
    CJynGenericSpeedSensor spdAdapter(m_notifier, spdReader, generic, false);
    ASSERT_TRUE(spdAdapter.F_configure(false));
    ASSERT_EQ(spdAdapter.F_getSensorCode(), F_sensorCode("mspd"));
    SpeedSensorParameters parameters{};
    // The test sets no scale factor for this sensor, and 0.0 is what the filter must hold for it.
    ASSERT_EQ(VORNA_GetSpeedSsrParam(F_sensorCode("mspd"), &parameters, nullptr), 0);
    EXPECT_DOUBLE_EQ(parameters.scaleFactor, 0.0);
    ASSERT_TRUE(spdAdapter.F_feedForwardUntil(F_at(0.5), reference, pending) && pending);
    // Direction 1 is passed after a forward window on purpose: the direction given to the feed
    // decides the sign, so the delay becomes -0.5 s.
    ASSERT_TRUE(spdAdapter.F_feedCurrent(1, reference, datum));
    ASSERT_EQ(VORNA_GetSensorSpeed(F_sensorCode("mspd"), &speed), 0);
    EXPECT_DOUBLE_EQ(speed.speedValue, 1.5);
    EXPECT_DOUBLE_EQ(speed.speedAux1, 0.25);
    EXPECT_DOUBLE_EQ(speed.speedAux2, -0.5);

    Application_Readers_Ins::CReaderDmi dmiReader;
    ASSERT_TRUE(F_bind(dmiReader, "DMI"));
    Business_Inertial::CDmi dmi;
    P_mount(dmi);
    dmi.P_setScaleFactor(Business_Inertial::CDmi::TInput(1.0));
    CJynDmi dmiAdapter(m_notifier, dmiReader, dmi, false);
    ASSERT_TRUE(dmiAdapter.F_configure(false));
    ASSERT_TRUE(dmiAdapter.F_feedForwardUntil(F_at(0.5), reference, pending) && pending);
    // Copied before the feed, so that the expected values do not depend on where the feed leaves
    // the reader.
    const auto dmiRecord = dmiReader.F_getData();
    ASSERT_TRUE(dmiAdapter.F_feedCurrent(0, reference, datum));
    VORNA_DistanceRecord distance{};
    ASSERT_EQ(VORNA_GetSensorDistance(F_sensorCode("odo1"), &distance), 0);
    // The expected distance comes from the reader and not from the packet's 200, so this checks
    // the hand-over to the filter and not the way the reader makes a measurement from a packet.
    EXPECT_DOUBLE_EQ(distance.distance, dmiRecord.measurement);
    EXPECT_DOUBLE_EQ(distance.sd, dmiRecord.measurementSd);
    EXPECT_DOUBLE_EQ(distance.time, 0.5);

    Application_Readers_Ins::CReaderRangeMeter rangeReader;
    ASSERT_TRUE(F_bind(rangeReader, "RANGE"));
    Business_Inertial::CRangeMeter meter;
    P_mount(meter);
    CJynRangeMeter rangeAdapter(m_notifier, rangeReader, meter, false);
    ASSERT_TRUE(rangeAdapter.F_configure(false));
    ASSERT_TRUE(rangeAdapter.F_feedForwardUntil(F_at(0.5), reference, pending) && pending);
    ASSERT_TRUE(rangeAdapter.F_feedCurrent(0, reference, datum));
    VORNA_RangeRecord range{};
    // No beacon has been heard yet, so beacon 3 takes the first free code, lb00.
    ASSERT_EQ(VORNA_GetSensorRange(F_sensorCode("lb00"), &range), 0);
    // The factor has the same digits as the adapter's own constant, so the product can be compared
    // without a wider tolerance.
    EXPECT_DOUBLE_EQ(range.beaconLatitude, 1.0 * 0.0174532925199433);
    EXPECT_DOUBLE_EQ(range.beaconLongitude, 2.0 * 0.0174532925199433);
    // The beacon's depth of 100 m must arrive as an altitude of -100 m.
    EXPECT_DOUBLE_EQ(range.beaconAltitude, -100.0);
    EXPECT_DOUBLE_EQ(range.range, 400.0);
    EXPECT_DOUBLE_EQ(range.sd, 0.25);
    EXPECT_DOUBLE_EQ(range.time, 0.5);
    double arm[3] = {};
    // F_configure installed the arm under lb00; its third element is the 3.0 set by P_mount.
    ASSERT_EQ(VORNA_GetSensorLeverArm(F_sensorCode("lb00"), arm), 0);
    EXPECT_DOUBLE_EQ(arm[2], 3.0);
    EXPECT_TRUE(m_notifier.F_messages().empty()) << ::testing::PrintToString(m_notifier.F_messages());
}

// Feeds two fixes that differ in nothing but their time and geoidal separation, and follows each
// into the position and altitude records of receiver 2.
TEST_F(AidingSensors, GpsFixesReachTheFilterAsPositionAndAltitudeWithTheReceiversCodes)
{
    // The filter navigates on heights above the ellipsoid: a fix's altitude above the geoid reaches it
    // with the fix's separation added, and one without a separation (9999) as it stands.
    struct _S_fix
    {
        float geoid;
        double height; // the altitude the filter gets
    };
    // For the first fix 12 + 49.5 = 61.5; the second stays at 12. The order matters: the second
    // fix must find the separation of the first still in the filter, which the geoid check in the
    // loop depends on.
    const _S_fix fixes[] = {{49.5F, 61.5}, {9999.0F, 12.0}};
    P_make(
        [&](CQdfFixtureWriter& writer)
        {
            const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
            std::int64_t ticks = c_second;
            for (const _S_fix& fix : fixes)
            {
                writer.F_writePacket<Storage_Qdf_Ins::CQdfGpsPacketV3>(
                    gps,
                    [&](Storage_Qdf_Ins::CQdfGpsPacketV3& packet)
                    {
                        packet.F_setDate(Tools_DateTime::CDateTimeSpan(ticks));
                        // Rejection 0x5: both operating modes 1.
                        packet.F_set<"rejection">(std::uint8_t{0x5});
                        packet.F_set<"gpsMode">(std::uint8_t{4});
                        packet.F_set<"latitude">(45.0);
                        packet.F_set<"longitude">(6.0);
                        packet.F_set<"altitude">(12.0F);
                        packet.F_set<"northingSd">(0.5F);
                        packet.F_set<"eastingSd">(0.5F);
                        packet.F_set<"altitudeSd">(0.5F);
                        packet.F_set<"geoidalSep">(fix.geoid);
                    });
                ticks += c_second;
            }
        });
    Application_Readers_Ins::CReaderGps reader;
    ASSERT_TRUE(F_bind(reader, "GPS"));
    PelkorIns::Business_Inertial::CGps sensor;
    P_mount(sensor);
    // The receiver number makes the codes: 2 gives gps2 for the position and gpa2 for the
    // altitude.
    sensor.P_setGnssReceiverId(2);
    CJynGps adapter(m_notifier, reader, sensor, false);
    ASSERT_TRUE(adapter.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    EXPECT_EQ(adapter.F_getPositionCode(), F_sensorCode("gps2"));
    EXPECT_EQ(adapter.F_getAltitudeCode(), F_sensorCode("gpa2"));
    bool pending = false;
    std::int32_t datum = 0;
    double second = 1.0;
    for (const _S_fix& fix : fixes)
    {
        // Names the fix by its separation when a check in the loop fails, since both passes run
        // the same lines.
        SCOPED_TRACE(fix.geoid);
        // The window reaches half a second to each side of the fix, and the fixes are one second
        // apart, so it holds exactly one: 0.5 s to 1.5 s for the first.
        ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(second - 0.5), F_at(second + 0.5), pending) && pending);
        const auto record = reader.F_getData();
        // The reference lies 0.25 s after the fix, and the same delay must appear in the position
        // and in the altitude.
        ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(second + 0.25), datum))
            << ::testing::PrintToString(m_notifier.F_messages());
        VORNA_PositionRecord position{};
        ASSERT_EQ(VORNA_GetSensorPosition(F_sensorCode("gps2"), &position), 0);
        EXPECT_DOUBLE_EQ(position.latitude, 45.0 * 0.0174532925199433);
        EXPECT_DOUBLE_EQ(position.longitude, 6.0 * 0.0174532925199433);
        EXPECT_DOUBLE_EQ(position.time, 0.25);
        // The packet's gpsMode of 4 is passed on as the quality.
        EXPECT_EQ(position.quality, 4);
        VORNA_AltitudeRecord height{};
        ASSERT_EQ(VORNA_GetSensorAltitude(F_sensorCode("gpa2"), &height), 0);
        EXPECT_DOUBLE_EQ(height.altitude, fix.height);
        EXPECT_DOUBLE_EQ(height.sd, static_cast<double>(record.altitudeSd));
        EXPECT_DOUBLE_EQ(height.time, 0.25);
        // The separation is the filter's geoid height; none leaves the one it had.
        double geoid = 0.0;
        ASSERT_EQ(VORNA_GetGeoidHeight(&geoid), 0);
        // Expected on both passes: the first fix sets 49.5, and the second, which has no
        // separation, must not overwrite it with 9999.
        EXPECT_DOUBLE_EQ(geoid, 49.5);
        second += 1.0;
    }
    std::int32_t mode = 0;
    ASSERT_EQ(VORNA_GetSensorOpMode(F_sensorCode("gps2"), &mode), 0);
    EXPECT_EQ(mode, 1);
    double arm[3] = {};
    ASSERT_EQ(VORNA_GetSensorLeverArm(F_sensorCode("gps2"), arm), 0);
    EXPECT_DOUBLE_EQ(arm[0], 1.0);
    // A receiver number outside the four fails without a message.
    sensor.P_setGnssReceiverId(7);
    // Built after the number was changed. The first adapter refers to the same sensor object but
    // is not used again.
    CJynGps other(m_notifier, reader, sensor, false);
    EXPECT_FALSE(other.F_configure(false));
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

// A negative deviation must stop the feed with a message that names the sensor, its type, the
// value and the time, so that the user can find the record.
TEST_F(AidingSensors, AGpsFixWithANegativeStandardDeviationIsRefusedByName)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
            writer.F_writeGpsV3(gps, 2 * c_second, 45.0, 6.0, 12.0F, 0x5, 4, -0.02F);
        });
    Application_Readers_Ins::CReaderGps reader;
    ASSERT_TRUE(F_bind(reader, "GPS"));
    PelkorIns::Business_Inertial::CGps sensor;
    P_mount(sensor);
    // The label is set so that the message shows the user's name for the sensor and not a default
    // one.
    sensor.P_setLabel("ANTENNA");
    CJynGps adapter(m_notifier, reader, sensor, false);
    ASSERT_TRUE(adapter.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    bool pending = false;
    std::int32_t datum = 0;
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(1.5), F_at(2.5), pending) && pending);
    // The window call before this accepts the record; it is the feed that checks the deviation and
    // refuses it.
    EXPECT_FALSE(adapter.F_feedCurrent(0, F_at(2.25), datum));
    ASSERT_EQ(m_notifier.F_messages().size(), 1u);
    EXPECT_EQ(m_notifier.F_messages()[0],
              "2 the sensor 'ANTENNA' of type 'gps' gives a negative north standard "
              "deviation (-0.02 m) at 2.000 s: the measurement cannot be used.");
}

Business_Processing::CUserProcessingPeriod F_period(double from, double to)
{
    using TTime = Business_Processing::CUserProcessingPeriod::TTimeInput;
    return Business_Processing::CUserProcessingPeriod(TTime(F_at(from)), TTime(F_at(to)));
}

// Checks that user periods act on the axes they name and within their time limits, first on a DVL
// with one code per axis and then on a USBL with a horizontal and a vertical part.
TEST_F(AidingSensors, UserPeriodsSetModesAndStandardDeviationsOnTheAxesTheyName)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto dvl = writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL");
            const auto usbl = writer.F_addChannel<Storage_Qdf_Ins::CQdfUsblPacketV2>("USBL");
            // One record lies inside the periods of 0 to 10 s and an identical one, at 20 s,
            // outside them. A difference in what the filter gets can then come only from the
            // periods.
            writer.F_writeDvlV2(dvl, 2 * c_second, 1.0F, 1.0F, 1.0F, 0x0, 10.0F, 0.1F);
            writer.F_writeDvlV2(dvl, 20 * c_second, 1.0F, 1.0F, 1.0F, 0x0, 10.0F, 0.1F);
            writer.F_writeUsblV2(usbl, 2 * c_second, 1, 43.0, 7.0, 10.0F, 0x0, 2.0F);
        });
    using namespace Business_Processing_Ins;
    Application_Readers_Ins::CReaderDvl dvlReader;
    ASSERT_TRUE(F_bind(dvlReader, "DVL"));
    Business_Inertial::CDvl dvlSensor;
    P_mount(dvlSensor);
    dvlSensor.P_setScaleFactor(Business_Inertial::CDvl::TInput(0.0));
    for (std::size_t axis = 0; axis < 3; ++axis)
        P_setAxis(dvlSensor.F_getSpeedBias(), axis, 0.0);
    CAidingSensorParameters dvlPeriods(&dvlSensor);
    // The call returns the new period, whose mode is set here; the value on the next line goes to
    // the same period, reached as the last in the list.
    dvlPeriods.F_addUserSd(SensorAxis::xs2, F_period(0.0, 10.0))->P_setMode(CUserSd::s_modeFixed);
    dvlPeriods.F_getUserSds().back()->P_setValue(CUserSd::TInput(0.5));
    // Three periods overlap on purpose: a fixed deviation on the second axis, mode off on all
    // axes, and a minimum deviation on the third. Each must leave the others alone.
    dvlPeriods.F_addOperatingMode(SensorAxis::all, F_period(0.0, 10.0))->P_setMode(COperatingMode::s_modeOff);
    dvlPeriods.F_addMinimumSd(SensorAxis::xs3, F_period(0.0, 10.0))->P_setValue(CMinimumSd::TInput(0.3));
    CJynDvl dvl(m_notifier, dvlReader, dvlSensor, false);
    dvl.P_setUserPeriods(dvlPeriods);
    // The adapters are numbered from 0 at each test (test_environment.cpp).
    ASSERT_EQ(dvl.F_getInstance(), 0);
    ASSERT_TRUE(dvl.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    // Read after F_configure and before the first feed, so it is the value without a user period.
    // It is taken from the first axis and expected on the other two as well wherever no minimum
    // applies.
    double defaultMinimum = 0.0;
    ASSERT_EQ(VORNA_GetSensorMinimumSd(dvl.F_getXCode(), 0, &defaultMinimum), 0);

    bool pending = false;
    std::int32_t datum = 0;
    const VORNA_SensorCode codes[3] = {dvl.F_getXCode(), dvl.F_getYCode(), dvl.F_getZCode()};
    // Compares what the library holds for one axis: the deviation, the operating mode and the
    // minimum deviation. An ASSERT that fails here leaves the lambda, not the test.
    const auto check = [&](std::size_t axis, double sd, std::int32_t mode, double minimum)
    {
        SCOPED_TRACE(axis);
        VORNA_SpeedRecord stored{};
        ASSERT_EQ(VORNA_GetSensorSpeed(codes[axis], &stored), 0);
        EXPECT_DOUBLE_EQ(stored.speedAux1, sd);
        // The start value is none of the modes expected below, so a getter that wrote nothing
        // would be noticed.
        std::int32_t current = -5;
        ASSERT_EQ(VORNA_GetSensorOpMode(codes[axis], &current), 0);
        EXPECT_EQ(current, mode);
        double currentMinimum = 0.0;
        ASSERT_EQ(VORNA_GetSensorMinimumSd(codes[axis], 0, &currentMinimum), 0);
        EXPECT_DOUBLE_EQ(currentMinimum, minimum);
    };
    ASSERT_TRUE(dvl.F_feedForwardUntil(F_at(1.0), F_at(3.0), pending) && pending);
    ASSERT_TRUE(dvl.F_feedCurrent(0, F_at(2.0), datum)) << ::testing::PrintToString(m_notifier.F_messages());
    // No deviation period names the first axis, so the record's 0.1 stays; the mode comes from the
    // period on all axes. The value is written as 0.1F because the packet holds a float, and 0.1
    // as a double is a different number.
    check(0, static_cast<double>(0.1F), COperatingMode::s_modeOff, defaultMinimum);
    // The fixed value of 0.5 replaces the record's 0.1 here.
    check(1, 0.5, COperatingMode::s_modeOff, defaultMinimum);
    // The minimum of 0.3 is larger than the record's 0.1, yet the deviation sent stays at 0.1: the
    // minimum is a separate setting in the filter and does not change the record.
    check(2, static_cast<double>(0.1F), COperatingMode::s_modeOff, 0.3);
    // After the periods the record's own values and the defaults are back.
    ASSERT_TRUE(dvl.F_feedForwardUntil(F_at(19.0), F_at(21.0), pending) && pending);
    ASSERT_TRUE(dvl.F_feedCurrent(0, F_at(20.0), datum)) << ::testing::PrintToString(m_notifier.F_messages());
    // The mode is 0 again, as in the record, so the off mode of the first feed has been taken back
    // and not just left out.
    check(1, static_cast<double>(0.1F), 0, defaultMinimum);
    check(2, static_cast<double>(0.1F), 0, defaultMinimum);

    // A horizontal value replaces both position deviations and clears the crossvariance; a vertical
    // factor scales the depth's.
    Application_Readers_Ins::CReaderUsbl usblReader;
    ASSERT_TRUE(F_bind(usblReader, "USBL"));
    PelkorIns::Business_Inertial::CUsbl usblSensor;
    P_mount(usblSensor);
    CAidingSensorParameters usblPeriods(&usblSensor);
    // A fixed value on the horizontal axis stands for north and east together.
    usblPeriods.F_addUserSd(SensorAxis::horizontal, F_period(0.0, 10.0))->P_setMode(CUserSd::s_modeFixed);
    usblPeriods.F_getUserSds().back()->P_setValue(CUserSd::TInput(4.0));
    // In scaled mode the value is a factor: 3 times the record's deviation of 2 m gives the 6 m
    // expected below.
    usblPeriods.F_addUserSd(SensorAxis::vertical, F_period(0.0, 10.0))->P_setMode(CUserSd::s_modeScaled);
    usblPeriods.F_getUserSds().back()->P_setValue(CUserSd::TInput(3.0));
    usblPeriods.F_addOperatingMode(SensorAxis::vertical, F_period(0.0, 10.0))
        ->P_setMode(COperatingMode::s_modeLive);
    CJynUsbl usbl(m_notifier, usblReader, usblSensor, false);
    usbl.P_setUserPeriods(usblPeriods);
    ASSERT_EQ(usbl.F_getInstance(), 0);
    ASSERT_TRUE(usbl.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    ASSERT_TRUE(usbl.F_feedForwardUntil(F_at(1.0), F_at(3.0), pending) && pending);
    ASSERT_TRUE(usbl.F_feedCurrent(0, F_at(2.0), datum)) << ::testing::PrintToString(m_notifier.F_messages());
    VORNA_PositionRecord fix{};
    ASSERT_EQ(VORNA_GetSensorPosition(usbl.F_getPositionCode(), &fix), 0);
    EXPECT_DOUBLE_EQ(fix.sdNorth, 4.0);
    EXPECT_DOUBLE_EQ(fix.sdEast, 4.0);
    EXPECT_DOUBLE_EQ(fix.covariance, 0.0);
    VORNA_AltitudeRecord height{};
    ASSERT_EQ(VORNA_GetSensorAltitude(usbl.F_getAltitudeCode(), &height), 0);
    EXPECT_DOUBLE_EQ(height.sd, 6.0);
    std::int32_t mode = -5;
    ASSERT_EQ(VORNA_GetSensorOpMode(usbl.F_getAltitudeCode(), &mode), 0);
    EXPECT_EQ(mode, 0);
}

// Starts with a record that passes from the file to the filter, then covers the ways in which a
// transponder code or an instance number can be unusable.
TEST_F(AidingSensors, UsblPositionsReachTheFilterWithTheNegatedDepthAndTheRecordsModes)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto usbl = writer.F_addChannel<Storage_Qdf_Ins::CQdfUsblPacketV2>("USBL");
            // Rejection 0x9: horizontal mode 1, vertical mode 2.
            writer.F_writeUsblV2(usbl, c_second, 12, 43.0, 7.0, 250.0F, 0x9, 2.0F);
        });
    Application_Readers_Ins::CReaderUsbl reader;
    ASSERT_TRUE(F_bind(reader, "USBL"));
    PelkorIns::Business_Inertial::CUsbl sensor;
    P_mount(sensor);
    // Must be set before the adapter is built, since the constructor passes the code to the
    // reader. The record carries transponder 12, so it is kept.
    sensor.P_setTransponderCode("12");
    CJynUsbl adapter(m_notifier, reader, sensor, false);
    ASSERT_EQ(reader.F_getTransponderCode(), std::optional<std::uint16_t>(12));
    ASSERT_LT(adapter.F_getInstance(), 3u);
    ASSERT_TRUE(adapter.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    // Instance 0 gives the digit 1, and so the codes usb1 and usa1.
    const char digit = static_cast<char>('1' + adapter.F_getInstance());
    const VORNA_SensorCode position = F_sensorCode({'u', 's', 'b', digit, '\0'});
    const VORNA_SensorCode altitude = F_sensorCode({'u', 's', 'a', digit, '\0'});
    EXPECT_EQ(adapter.F_getPositionCode(), position);
    EXPECT_EQ(adapter.F_getAltitudeCode(), altitude);
    double arm[3] = {};
    ASSERT_EQ(VORNA_GetSensorLeverArm(position, arm), 0);
    EXPECT_DOUBLE_EQ(arm[2], 3.0);

    bool pending = false;
    std::int32_t datum = 0;
    // The record lies at 1 s within the window; the feed below takes the window's end as its
    // reference, which gives a delay of 0.5 s.
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(0.5), F_at(1.5), pending) && pending);
    ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(1.5), datum))
        << ::testing::PrintToString(m_notifier.F_messages());
    VORNA_PositionRecord fix{};
    ASSERT_EQ(VORNA_GetSensorPosition(position, &fix), 0);
    EXPECT_DOUBLE_EQ(fix.latitude, 43.0 * 0.0174532925199433);
    EXPECT_DOUBLE_EQ(fix.longitude, 7.0 * 0.0174532925199433);
    EXPECT_DOUBLE_EQ(fix.sdNorth, 2.0);
    EXPECT_DOUBLE_EQ(fix.time, 0.5);
    // The adapter sends no quality for a USBL fix, so the zeroed field must come back as 0.
    EXPECT_EQ(fix.quality, 0);
    VORNA_AltitudeRecord height{};
    ASSERT_EQ(VORNA_GetSensorAltitude(altitude, &height), 0);
    EXPECT_DOUBLE_EQ(height.altitude, -250.0);
    EXPECT_DOUBLE_EQ(height.sd, 2.0);
    std::int32_t mode = 0;
    // The two modes are read under separate codes and must differ, 1 and 2, which shows that the
    // horizontal mode is not used for both.
    ASSERT_EQ(VORNA_GetSensorOpMode(position, &mode), 0);
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(VORNA_GetSensorOpMode(altitude, &mode), 0);
    EXPECT_EQ(mode, 2);

    // A code with a letter leaves the reader as it was; a number beyond 16 bits is refused with its
    // message rather than cut down to another transponder.
    Application_Readers_Ins::CReaderUsbl other;
    sensor.P_setTransponderCode("1a");
    CJynUsbl lettered(m_notifier, other, sensor, false);
    EXPECT_FALSE(other.F_getTransponderCode().has_value());
    // Cut down to 16 bits, 70000 would become 70000 - 65536 = 4464, a valid number for a different
    // beacon.
    sensor.P_setTransponderCode("70000");
    sensor.P_setLabel("U1");
    CJynUsbl tooLarge(m_notifier, other, sensor, false);
    EXPECT_FALSE(other.F_getTransponderCode().has_value());
    // The constructor has already noticed the bad number; the message is sent when the adapter is
    // configured.
    EXPECT_FALSE(tooLarge.F_configure(false));
    EXPECT_EQ(m_notifier.F_messages().back(),
              "2 the transponder code '70000' of the sensor 'U1' is not a transponder number (0 to 65535).");
    // Three USBLs at most.
    sensor.P_setTransponderCode("");
    std::vector<std::unique_ptr<CJynUsbl>> more;
    // Goes on until an adapter has instance 3, the first without a pair of codes. The adapters
    // built earlier in this test have used up numbers as well, so the loop does not count on how
    // many it must make.
    while (more.empty() || more.back()->F_getInstance() < 3)
        more.push_back(std::make_unique<CJynUsbl>(m_notifier, other, sensor, false));
    EXPECT_FALSE(more.back()->F_configure(false));
    // A search with rfind from position 0 asks whether the text begins with these words; the rest
    // of the message is left open.
    EXPECT_EQ(m_notifier.F_messages().back().rfind("2 maximum number of sensor of type", 0), 0u)
        << m_notifier.F_messages().back();
}

// One DVL record carries three speeds, each fed under a code of its own, with the same deviation,
// delay and operating mode.
TEST_F(AidingSensors, DvlSpeedsReachTheFilterPerAxisWithTheCommonDelay)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto dvl = writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT");
            // Rejection 0x1: every axis in operating mode 1.
            writer.F_writeDvlV2(dvl, 2 * c_second, 1.5F, -0.5F, 0.25F, 0x1, 10.0F, 0.02F);
        });
    Application_Readers_Ins::CReaderDvl reader;
    ASSERT_TRUE(F_bind(reader, "DVL_BT"));
    Business_Inertial::CDvl sensor;
    P_mount(sensor);
    sensor.P_setScaleFactor(Business_Inertial::CDvl::TInput(0.0));
    // The three biases differ, so that reading back the third one as 0.03 shows that they arrive
    // in order.
    sensor.F_getSpeedBias().P_setXv1(Business_Inertial::CDvl::TInput(0.01));
    sensor.F_getSpeedBias().P_setXv2(Business_Inertial::CDvl::TInput(0.02));
    sensor.F_getSpeedBias().P_setXv3(Business_Inertial::CDvl::TInput(0.03));
    CJynDvl adapter(m_notifier, reader, sensor, false);
    ASSERT_LT(adapter.F_getInstance(), 2u);
    ASSERT_TRUE(adapter.F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());
    const char digit = static_cast<char>('1' + adapter.F_getInstance());
    // Instance 0 uses dv1x, dv1y and dv1z: the digit is the instance plus 1 and the last letter is
    // the axis.
    const VORNA_SensorCode codes[3] = {F_sensorCode({'d', 'v', digit, 'x', '\0'}),
                                       F_sensorCode({'d', 'v', digit, 'y', '\0'}),
                                       F_sensorCode({'d', 'v', digit, 'z', '\0'})};
    EXPECT_EQ(adapter.F_getXCode(), codes[0]);
    EXPECT_EQ(adapter.F_getZCode(), codes[2]);
    double values[3] = {};
    // The lever arm and the bias are both read under the code of the x axis, which returns all
    // three values of each.
    ASSERT_EQ(VORNA_GetSensorLeverArm(codes[0], values), 0);
    EXPECT_DOUBLE_EQ(values[1], 2.0);
    ASSERT_EQ(VORNA_GetSensorBias(codes[0], values), 0);
    EXPECT_DOUBLE_EQ(values[2], 0.03);

    bool pending = false;
    std::int32_t datum = 0;
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(1.5), F_at(2.5), pending) && pending);
    ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(2.2), datum))
        << ::testing::PrintToString(m_notifier.F_messages());
    // The speeds differ in size and sign, and each is exact in binary, so they compare equal as
    // doubles after the float in the packet.
    const float speeds[3] = {1.5F, -0.5F, 0.25F};
    for (std::size_t axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(axis);
        VORNA_SpeedRecord stored{};
        ASSERT_EQ(VORNA_GetSensorSpeed(codes[axis], &stored), 0);
        EXPECT_DOUBLE_EQ(stored.speedValue, static_cast<double>(speeds[axis]));
        EXPECT_DOUBLE_EQ(stored.speedAux1, static_cast<double>(0.02F));
        // The delay is 2.2 - 2.0 s, and 2.2 has no exact binary form, hence the tolerance.
        EXPECT_NEAR(stored.speedAux2, 0.2, 1e-12);
        std::int32_t mode = 0;
        ASSERT_EQ(VORNA_GetSensorOpMode(codes[axis], &mode), 0);
        EXPECT_EQ(mode, 1);
    }
    // An invalid bias value fails the installation without a message.
    const std::size_t before = m_notifier.F_messages().size();
    sensor.F_getSpeedBias().P_setXv2(Business_Inertial::CDvl::TInput("x"));
    Business_Inertial::CDvl waterTrack;
    P_mount(waterTrack);
    waterTrack.P_setTrack(Business_Inertial::CDvl::s_trackWater);
    waterTrack.P_setScaleFactor(Business_Inertial::CDvl::TInput(0.0));
    waterTrack.F_getSpeedBias().P_setXv2(Business_Inertial::CDvl::TInput("x"));
    CJynDvl invalid(m_notifier, reader, waterTrack, false);
    // With a higher instance number the adapter could be refused for the limit, with a message.
    // The check is made only where the bad bias is the cause to be tested.
    if (invalid.F_getInstance() < 2)
    {
        EXPECT_FALSE(invalid.F_configure(false));
    }
    EXPECT_EQ(m_notifier.F_messages().size(), before);
}

// Checks three things that need no DVL record: how the labels are made, how many DVLs of each
// track are accepted, and which adapter may write calibration packets. The reader is therefore not
// bound to a channel.
TEST_F(AidingSensors, DvlLabelsLimitsAndCalibrationGate)
{
    Application_Readers_Ins::CReaderDvl reader;
    Business_Inertial::CDvl bottom;
    Business_Inertial::CDvl water;
    water.P_setTrack(Business_Inertial::CDvl::s_trackWater);
    std::vector<std::unique_ptr<CJynDvl>> bottoms;
    std::vector<std::unique_ptr<CJynDvl>> waters;
    // Builds bottom-track adapters until one has instance 2, the third. The next loop does the
    // same for water track up to instance 1, the second.
    while (bottoms.empty() || bottoms.back()->F_getInstance() < 2)
        bottoms.push_back(std::make_unique<CJynDvl>(m_notifier, reader, bottom, false));
    while (waters.empty() || waters.back()->F_getInstance() < 1)
        waters.push_back(std::make_unique<CJynDvl>(m_notifier, reader, water, false));

    // The table shows the label rules: no label gives dvl, a short one is kept whole, and ABCDEF
    // is cut to its first three letters, ABC. The track adds bt or wt, and the number comes last.
    struct
    {
        const char* label;
        bool waterTrack;
        const char* expected; // %u: instance + 1
    } const cases[] = {{"", false, "dvl-bt-%u"},
                       {"AB", false, "AB-bt-%u"},
                       {"ABCDEF", true, "ABC-wt-%u"},
                       {"", true, "dvl-wt-%u"}};
    for (const auto& test : cases)
    {
        Business_Inertial::CDvl sensor;
        sensor.P_setLabel(test.label);
        sensor.P_setTrack(test.waterTrack ? Business_Inertial::CDvl::s_trackWater
                                          : Business_Inertial::CDvl::s_trackBottom);
        CJynDvl adapter(m_notifier, reader, sensor, false);
        std::string label;
        adapter.P_getLabel(label);
        char expected[32];
        // Each adapter takes a new instance number, so the expected text is made from the number
        // it got and not written out in the table.
        std::snprintf(expected, sizeof expected, test.expected, adapter.F_getInstance() + 1);
        EXPECT_EQ(label, expected);
        EXPECT_EQ(adapter.F_isWaterTrack(), test.waterTrack);
    }

    // A third bottom-track DVL is one too many; a second water-track one is not.
    EXPECT_FALSE(bottoms.back()->F_configure(false));
    EXPECT_EQ(m_notifier.F_messages().back().rfind("2 maximum number of sensor of type", 0), 0u);
    EXPECT_TRUE(waters.back()->F_configure(false)) << ::testing::PrintToString(m_notifier.F_messages());

    // Only the first bottom-track DVL writes calibration packets, and only to a calibration channel.
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            writer.F_addChannel<Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1>("CALIB");
            writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL");
        });
    Storage_Qdf::CQdfChannel& calibration = *m_file.F_getChannelByName("CALIB");
    Storage_Qdf::CQdfChannel& other = *m_file.F_getChannelByName("DVL");
    EXPECT_FALSE(waters.back()->F_writeForwardCalibration(calibration, F_at(1.0)));
    // This adapter was refused above for its instance number, and it must not write calibration
    // packets either.
    EXPECT_FALSE(bottoms.back()->F_writeForwardCalibration(calibration, F_at(1.0)));
    if (bottoms.front()->F_getInstance() == 0)
    {
        ASSERT_TRUE(bottoms.front()->F_configure(false));
        // Even the first bottom-track DVL writes nothing to a channel that holds another kind of
        // packet.
        EXPECT_FALSE(bottoms.front()->F_writeForwardCalibration(other, F_at(1.0)));
    }
}

// Pressure is checked as one value in the library that each sample overwrites, so the test reads
// it back after every feed, forwards and then backwards.
TEST_F(AidingSensors, AtmosphericPressureFollowsEverySampleInBothDirections)
{
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto pressure =
                writer.F_addChannel<Storage_Qdf_Common::CQdfAtmosphericPressurePacketV1>("PRESSURE");
            writer.F_writeAtmosphericPressure(pressure, 1 * c_second, 101000.0F);
            writer.F_writeAtmosphericPressure(pressure, 2 * c_second, 101500.0F);
        });
    Application_Readers_Ins::CReaderAtmosphericPressure reader(0.0);
    ASSERT_TRUE(F_bind(reader, "PRESSURE"));
    Business_Inertial::CAtmosphericPressureSensor sensor;
    // Differs from both samples, so the check after F_configure shows that the default is in force
    // before a sample has been fed.
    sensor.P_setDefaultPressure(100000.0);
    CJynAtmosphericPressure adapter(m_notifier, reader, sensor, false);
    EXPECT_FALSE(adapter.F_hasStatusOutput());
    EXPECT_EQ(adapter.F_getSensorCode(), 0);
    double pressure = 0.0;
    if (adapter.F_getInstance() == 0)
    {
        ASSERT_TRUE(adapter.F_configure(false));
        ASSERT_EQ(VORNA_GetAtmosphericPressure(&pressure), 0);
        EXPECT_DOUBLE_EQ(pressure, 100000.0);
    }

    // Each window call reads the next sample; the first lies before the window's end.
    bool pending = false;
    std::int32_t datum = 0;
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(0.0), F_at(1.5), pending));
    ASSERT_TRUE(pending);
    ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(1.5), datum));
    ASSERT_EQ(VORNA_GetAtmosphericPressure(&pressure), 0);
    EXPECT_DOUBLE_EQ(pressure, 101000.0);
    // The window ends at 1.6 s and the next sample is at 2 s, so nothing is pending. The call that
    // follows, up to 2.5 s, must still find that sample: reading ahead does not lose it.
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(1.5), F_at(1.6), pending));
    EXPECT_FALSE(pending);
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(1.6), F_at(2.5), pending));
    ASSERT_TRUE(pending);
    ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(2.5), datum));
    ASSERT_EQ(VORNA_GetAtmosphericPressure(&pressure), 0);
    EXPECT_DOUBLE_EQ(pressure, 101500.0);
    // Past the last sample nothing is pending and the call still succeeds.
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(2.5), F_at(9.0), pending));
    EXPECT_FALSE(pending);

    // Backwards, from the end: a sample not earlier than the window's start is pending.
    ASSERT_TRUE(reader.F_goToLast());
    ASSERT_TRUE(adapter.F_feedBackwardUntil(F_at(1.5), F_at(3.0), pending));
    ASSERT_TRUE(pending);
    ASSERT_TRUE(adapter.F_feedCurrent(1, F_at(1.5), datum));
    ASSERT_EQ(VORNA_GetAtmosphericPressure(&pressure), 0);
    EXPECT_DOUBLE_EQ(pressure, 101500.0);

    // One pressure sensor at most.
    std::vector<std::unique_ptr<CJynAtmosphericPressure>> more;
    // One sensor is allowed, so instance 1 is already too many.
    while (more.empty() || more.back()->F_getInstance() < 1)
        more.push_back(std::make_unique<CJynAtmosphericPressure>(m_notifier, reader, sensor, false));
    EXPECT_FALSE(more.back()->F_configure(false));
    EXPECT_EQ(m_notifier.F_messages().back().rfind("2 maximum number of sensor of type", 0), 0u);
}

// Checks that the geometry and the platform angles land in the right fields and units, and that an
// invalid value stops the installation without a word.
TEST_F(AidingSensors, GyroStabilizedMountInstallsItsGeometryAndFeedsThePlatformOrientation)
{
    // The library keeps a mount's geometry past its end: the next test of this process starts from
    // none, as a run of the engine does.
    struct SNoMountAfter
    {
        // Done in a destructor so that it also runs when an ASSERT leaves the test early. It takes
        // place at the end of the test body, before TearDown terminates the library.
        ~SNoMountAfter()
        {
            const SensorAngles none{};
            const double noArm[3] = {0.0, 0.0, 0.0};
            VORNA_SetVehicleMisalignment(&none);
            VORNA_SetAdapterPlateMisalignment(&none);
            VORNA_SetBasePlateMisalignment(&none);
            VORNA_SetSensorPlateformOrientation(&none);
            VORNA_SetBodyLeverArm(noArm);
        }
    } noMountAfter;
    P_make(
        [](CQdfFixtureWriter& writer)
        {
            const auto platform =
                writer.F_addChannel<Storage_Qdf_Ins::CQdfPlatformOrientationPacketV1>("PLATFORM");
            // The three angles are the heading, roll and pitch in degrees; the negative roll shows
            // that the sign is kept.
            writer.F_writePlatformOrientation(platform, c_second, 90.0F, -10.0F, 5.0F);
        });
    Application_Readers_Ins::CReaderGyroStabilizedMount reader;
    ASSERT_TRUE(F_bind(reader, "PLATFORM"));
    Business_Inertial::CGyroStabilizedMount mount;
    // Fills all four groups, as F_configure refuses the mount when any value is invalid. The body
    // arm becomes 1, 2, 3 and the body misalignment 0, 10, 20 degrees, so that the axes can be
    // told apart.
    for (std::size_t axis = 0; axis < 3; ++axis)
    {
        P_setAxis(mount.F_getBodyLeverArm(), axis, 1.0 + static_cast<double>(axis));
        P_setAxis(mount.F_getVehicleLeverArm(), axis, 0.0);
        P_setAxis(mount.F_getBodyMisalignment(), axis, 10.0 * static_cast<double>(axis));
        P_setAxis(mount.F_getVehicleMisalignment(), axis, -1.0);
    }
    CJynGyroStabilizedMount adapter(m_notifier, reader, mount);
    ASSERT_TRUE(adapter.F_configure(true)) << ::testing::PrintToString(m_notifier.F_messages());
    SensorAngles angles{};
    ASSERT_EQ(VORNA_GetAdapterPlateMisalignment(&angles), 0);
    // Axis 1 holds the roll, 10 degrees, and axis 2 the pitch, 20 degrees; both must come back in
    // radians.
    EXPECT_NEAR(angles.roll, 10.0 * 0.0174532925199433, 1e-12);
    EXPECT_NEAR(angles.pitch, 20.0 * 0.0174532925199433, 1e-12);
    ASSERT_EQ(VORNA_GetBasePlateMisalignment(&angles), 0);
    EXPECT_NEAR(angles.heading, -0.0174532925199433, 1e-12);
    double arm[3] = {};
    ASSERT_EQ(VORNA_GetBodyLeverArm(arm), 0);
    EXPECT_DOUBLE_EQ(arm[2], 3.0);
    ASSERT_EQ(VORNA_GetVehicleMisalignment(&angles), 0);
    // The adapter sends zeros for this angle set; the -1 degree of the mount's vehicle
    // misalignment belongs to the base plate checked above.
    EXPECT_DOUBLE_EQ(angles.heading, 0.0);

    bool pending = false;
    std::int32_t datum = 0;
    ASSERT_TRUE(adapter.F_feedForwardUntil(F_at(0.5), F_at(1.5), pending) && pending);
    ASSERT_TRUE(adapter.F_feedCurrent(0, F_at(1.5), datum));
    ASSERT_EQ(VORNA_GetSensorPlateformOrientation(&angles), 0);
    // The angles start as floats in the record, so a wider tolerance is used than for the
    // geometry, which is held in doubles.
    EXPECT_NEAR(angles.heading, 90.0 * 0.0174532925199433, 1e-6);
    EXPECT_NEAR(angles.roll, -10.0 * 0.0174532925199433, 1e-6);
    EXPECT_NEAR(angles.pitch, 5.0 * 0.0174532925199433, 1e-6);

    // The vehicle lever arm is never sent, yet an invalid value fails the installation silently.
    mount.F_getVehicleLeverArm().P_setXv2(Business_Installation::CThreeAxisValues::TInput("x"));
    const std::size_t before = m_notifier.F_messages().size();
    // The same mount was accepted earlier in this test, so the one value changed since then is
    // what makes it fail.
    EXPECT_FALSE(adapter.F_configure(true));
    EXPECT_EQ(m_notifier.F_messages().size(), before);
}

} // namespace
