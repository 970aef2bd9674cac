// The speed-sensor calibration packets: the estimates of the step's time, the first call that only
// stores, the status byte, the refusals; and the angle interpolation they use.
#include "engine/readers/angle_interpolation.h"
#include "engine/sensors/jyn_speed_sensor_calibration.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Engine_Test::CQdfFixtureWriter;
using Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Radians in one degree. The fake answers its angles in radians and the packets are expected to
// hold degrees.
constexpr double c_degree = 0.0174532925199433;

CProcessingTime F_at(int seconds)
{
    return CProcessingTime(CDateTimeSpan(seconds * CQdfFixtureWriter::c_ticksPerSecond));
}

// Estimates that grow with each call; the source asked for is recorded.
class CCalibrationVorna : public CVornaInterface
{
  public:
    // Counts the call that only stores as well, so the first packet written carries the values of
    // call 2.
    int m_calls = 0;
    std::string m_source;
    VORNA_Status m_status = 0;
    // The order is heading, pitch and scale factor, which grow with the call count, then fixed
    // standard deviations starting with the heading's. Call 2 gives 20 degrees, 2 degrees and
    // 0.002, so a packet's values tell which call they came from. The estimates are filled in even
    // when m_status reports a failure, so only the status can make the caller refuse them.
    VORNA_Status F_fill(double* estimates, const char* source)
    {
        m_source = source;
        ++m_calls;
        const double k = m_calls;
        const double values[6] = {k * 10.0 * c_degree, k * c_degree,    0.001 * k,
                                  0.5 * c_degree,      0.25 * c_degree, 0.0001};
        std::copy(values, values + 6, estimates);
        return m_status;
    }
    VORNA_Status VORNA_GetSpdSsrCalibNavData(double* estimates) override { return F_fill(estimates, "dvl"); }
    VORNA_Status VORNA_GetVarPos1DSsrCalibNavData(double* estimates) override
    {
        return F_fill(estimates, "dmi");
    }
    // Mode and instruction stay the same from call to call, unlike the estimates, so both packets
    // of a forward run are expected to have the same status byte.
    VORNA_Status VORNA_GetDisplacementSsrCalibMode(int32_t* mode) override
    {
        *mode = 2;
        return 0;
    }
    VORNA_Status VORNA_GetDisplacementSsrCalibInstruction(int32_t* instruction) override
    {
        *instruction = 3;
        return 0;
    }
};

// Each test writes through m_channel, then calls F_packets once, as that closes the writer. The
// folder is declared before the writer, so it is destroyed after it.
class SpeedSensorCalibration : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_writer = std::make_unique<CQdfFixtureWriter>(m_folder.F_path("calibration.qdf"));
        const uint16_t id = m_writer->F_addChannel<CQdfVornaSpeedSensorCalibrationPacketV1>("CALIB");
        // The channel is declared before the header is written, and the packets follow the header.
        ASSERT_TRUE(m_writer->F_writeHeader());
        m_channel = m_writer->F_getFile().F_getChannel(id);
        ASSERT_NE(m_channel, nullptr);
    }
    // The packets written, read back from the closed file.
    std::vector<std::vector<uint8_t>> F_packets()
    {
        // EXPECT is used here because the ASSERT macros return without a value, which a function
        // returning packets can't do.
        EXPECT_TRUE(m_writer->F_close());
        Storage_Qdf::CQdfFile file;
        EXPECT_TRUE(file.F_open(m_folder.F_path("calibration.qdf"), 0));
        EXPECT_TRUE(file.F_readHeader());
        std::vector<std::vector<uint8_t>> packets;
        Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName("CALIB");
        // Larger than the 33 bytes expected of a packet; read gives the length actually kept. A
        // channel that isn't found leaves the list empty, and the tests' size checks then fail.
        std::vector<uint8_t> payload(64);
        uint32_t read = 0;
        while (channel &&
               channel->F_readNextPacket(payload.data(), static_cast<uint32_t>(payload.size()), read))
            packets.emplace_back(payload.begin(), payload.begin() + read);
        return packets;
    }

    Engine_Test::CTemporaryFolder m_folder;
    Engine_Test::CRecordingNotifier m_notifier;
    CCalibrationVorna m_vorna;
    std::unique_ptr<CQdfFixtureWriter> m_writer;
    Storage_Qdf::CQdfChannel* m_channel = nullptr;
};

TEST_F(SpeedSensorCalibration, FromTheSecondCallEachPacketCarriesTheEstimatesOfItsTime)
{
    CJynSpeedSensorCalibration calibration(m_notifier, false);
    calibration.P_setVornaInterface(m_vorna);
    // Three calls give two packets: the one at 1 s only stores. Packet 0 therefore belongs to 2 s
    // and packet 1 to 3 s, which is the i + 2 used below for both the date and the estimates.
    ASSERT_TRUE(calibration.F_write(*m_channel, F_at(1), false));
    ASSERT_TRUE(calibration.F_write(*m_channel, F_at(2), false));
    ASSERT_TRUE(calibration.F_write(*m_channel, F_at(3), false));
    EXPECT_EQ(m_vorna.m_source, "dvl");
    const auto packets = F_packets();
    ASSERT_EQ(packets.size(), 2u);
    for (std::size_t i = 0; i < packets.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Checked before the copy below, which puts as many bytes as were read into the packet's
        // own buffer.
        ASSERT_EQ(packets[i].size(), 33u);
        CQdfVornaSpeedSensorCalibrationPacketV1 packet(m_channel->F_getPacketDef());
        std::copy(packets[i].begin(), packets[i].end(), packet.F_getData());
        CDateTimeSpan date;
        ASSERT_TRUE(packet.F_getDate(date));
        EXPECT_EQ(date, F_at(static_cast<int>(i) + 2).F_getElapsedTime());
        uint8_t status = 0;
        float heading = 0.0F, pitch = 0.0F, scaleFactor = 0.0F, headingSd = 0.0F;
        ASSERT_TRUE(packet.F_get<"status">(status) && packet.F_get<"heading">(heading) &&
                    packet.F_get<"pitch">(pitch) && packet.F_get<"scaleFactor">(scaleFactor) &&
                    packet.F_get<"headingSd">(headingSd));
        // Mode 2 and instruction 3.
        EXPECT_EQ(status, 19);
        const double k = static_cast<double>(i) + 2.0;
        EXPECT_NEAR(heading, 10.0 * k, 1e-4);
        EXPECT_NEAR(pitch, k, 1e-5);
        EXPECT_FLOAT_EQ(scaleFactor, static_cast<float>(0.001 * k));
        EXPECT_NEAR(headingSd, 0.5, 1e-5);
    }
}

TEST_F(SpeedSensorCalibration, BackwardPairAndRefusals)
{
    // Built with true, the calibration asks for the "dmi" estimates instead of the "dvl" ones, and
    // the times run downwards.
    CJynSpeedSensorCalibration calibration(m_notifier, true);
    calibration.P_setVornaInterface(m_vorna);
    ASSERT_TRUE(calibration.F_write(*m_channel, F_at(9), true));
    ASSERT_TRUE(calibration.F_write(*m_channel, F_at(8), true));
    EXPECT_EQ(m_vorna.m_source, "dmi");
    // The refused call at 7 s must add no packet, so only the one of 8 s is left, with the 20
    // degrees of call 2.
    m_vorna.m_status = 2;
    EXPECT_FALSE(calibration.F_write(*m_channel, F_at(7), true));
    EXPECT_EQ(m_notifier.F_messages().back(), "2 failed to get VORNA calibration data (bad parameter).");
    const auto packets = F_packets();
    ASSERT_EQ(packets.size(), 1u);
    CQdfVornaSpeedSensorCalibrationPacketV1 packet(m_channel->F_getPacketDef());
    std::copy(packets[0].begin(), packets[0].end(), packet.F_getData());
    float heading = 0.0F;
    ASSERT_TRUE(packet.F_get<"heading">(heading));
    EXPECT_NEAR(heading, 20.0, 1e-4);
}

// From 170 to -170 the shorter arc is +20 degrees; half of it reaches 180, which comes out as
// -180, so with a reference of 180 the upper bound is excluded. Inputs may lie outside the range:
// 190 at fraction 0 gives -170, and 530 counts as 170.
TEST(AngleInterpolation, AlongTheShorterArcIntoTheReferenceRange)
{
    struct
    {
        double reference, fraction, a, b, expected;
    } const cases[] = {{180.0, 0.5, 170.0, -170.0, -180.0}, {90.0, 0.5, 10.0, 30.0, 20.0},
                       {180.0, 0.0, 190.0, 0.0, -170.0},    {180.0, 1.0, 0.0, 530.0, 170.0},
                       {90.0, 0.5, -20.0, 40.0, 10.0},      {180.0, 0.5, 350.0, 10.0, 0.0}};
    for (const auto& test : cases)
        EXPECT_NEAR(F_interpolateAngle(test.reference, test.fraction, test.a, test.b), test.expected, 1e-9)
            << test.reference << " " << test.fraction << " " << test.a << " " << test.b;
}

} // namespace
