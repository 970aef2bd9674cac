// The output packet fillers: the values of the record at the instant, the interpolation between two
// records with angles on the circle, the unit conversions and the refusals.
#include "engine/outputs/jyn_output.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Storage_Qdf_Vorna::CQdfVornaFogAccErrorEstimatesPacketV1;
using Storage_Qdf_Vorna::CQdfVornaHeavePacketV1;
using Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2;
using Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr double c_radiansPerDegree = 3.14159265358979323846 / 180.0;

// Takes ticks, not seconds: 10000000 is one second.
CProcessingTime F_at(std::int64_t ticks)
{
    return CProcessingTime(CDateTimeSpan(ticks));
}

// Holds two records one second apart and the definitions the packets are built on. Tests fill the
// records, ask a filler for an instant at or between them and read the packet's fields back by
// name.
class OutputFillers : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The file is written only to obtain packet definitions; no test here adds a packet to it.
        m_writer = std::make_unique<Engine_Test::CQdfFixtureWriter>(m_folder.F_path("defs.qdf"));
        ASSERT_TRUE(m_writer->F_isOpen());
        m_navigation = m_writer->F_declare<CQdfVornaNavigationPacketV2>();
        m_speed = m_writer->F_declare<CQdfVornaSpeedPacketV1>();
        m_heave = m_writer->F_declare<CQdfVornaHeavePacketV1>();
        m_errors = m_writer->F_declare<CQdfVornaFogAccErrorEstimatesPacketV1>();
        ASSERT_TRUE(m_navigation && m_speed && m_heave && m_errors);
        // The records lie at 1 s and 2 s, so an instant of 15000000 ticks is halfway.
        m_first.m_time = F_at(10000000);
        m_second.m_time = F_at(20000000);
    }

    // Navigation values in degrees where the filter gives radians.
    static void P_setAngles(_S_outputRecord& record, double latitude, double longitude, double heading,
                            double cog)
    {
        // Positions in the navigation array: 0 latitude, 1 longitude, 7 heading, 14 course over
        // ground. The values are stored unlimited, so a test can pass angles outside their usual
        // range.
        record.m_navigation[0] = latitude * c_radiansPerDegree;
        record.m_navigation[1] = longitude * c_radiansPerDegree;
        record.m_navigation[7] = heading * c_radiansPerDegree;
        record.m_navigation[14] = cog * c_radiansPerDegree;
    }

    // The folder is declared before the writer, so the writer is destroyed first, while the folder
    // of its file still exists.
    Engine_Test::CTemporaryFolder m_folder;
    std::unique_ptr<Engine_Test::CQdfFixtureWriter> m_writer;
    const Storage_Qdf::CQdfPacketDef* m_navigation = nullptr;
    const Storage_Qdf::CQdfPacketDef* m_speed = nullptr;
    const Storage_Qdf::CQdfPacketDef* m_heave = nullptr;
    const Storage_Qdf::CQdfPacketDef* m_errors = nullptr;
    _S_outputRecord m_first;
    _S_outputRecord m_second;
};

// An instant between the records needs both of them, and a refused call must leave the packet as
// it was. The heading is set to 7 beforehand so that a stray write would show.
TEST_F(OutputFillers, NoRecordAtTheInstantAndNoPairWritesNothing)
{
    CQdfVornaNavigationPacketV2 packet(*m_navigation);
    ASSERT_TRUE(packet.F_set<"heading">(7.0F));
    const CProcessingTime instant = F_at(15000000);
    EXPECT_FALSE(CJynOutput::F_fillNavigationPacket(nullptr, nullptr, instant, packet));
    EXPECT_FALSE(CJynOutput::F_fillNavigationPacket(&m_first, nullptr, instant, packet));
    EXPECT_FALSE(CJynOutput::F_fillNavigationPacket(nullptr, &m_second, instant, packet));
    CQdfVornaHeavePacketV1 heave(*m_heave);
    // Both records are present here; the refusal comes from having no packet to fill.
    EXPECT_FALSE(CJynOutput::F_fillHeavePackets(&m_first, &m_second, instant, nullptr, nullptr));
    float heading = 0.0F;
    ASSERT_TRUE(packet.F_get<"heading">(heading));
    EXPECT_EQ(heading, 7.0F);
    // A packet of another layout's size is not filled.
    CQdfVornaSpeedPacketV1 wrongSize(*m_navigation);
    EXPECT_FALSE(CJynOutput::F_fillSpeedPacket(&m_first, &m_second, m_first.m_time, wrongSize));
}

// At a record's own time the filler takes that record's values with no interpolation. In the first
// record latitude 95 is cut to 90, longitude 190 becomes -170 and heading -90 becomes 270.
TEST_F(OutputFillers, ARecordAtTheInstantGivesItsValuesConverted)
{
    // Latitude beyond the pole is limited to 90 degrees; below -90 it stays; the longitude is
    // brought to at most 180 and the heading to at least 0.
    P_setAngles(m_first, 95.0, 190.0, -90.0, -10.0);
    P_setAngles(m_second, -95.0, 10.0, 30.0, 20.0);
    m_first.m_navigation[8] = 0.5;  // roll, rad
    m_first.m_stdDev[6] = 0.01;     // heading sd, rad
    // Heading deviations are converted like angles, 0.01 rad giving about 0.573 degrees, but the
    // crossvariance passes through unchanged as 2.5.
    m_first.m_stdDev[9] = 2.5;      // northing-easting crossvariance
    m_second.m_navigation[4] = 3.0; // speed north
    m_second.m_navigation[13] = 4.0;
    CQdfVornaNavigationPacketV2 packet(*m_navigation);
    ASSERT_TRUE(CJynOutput::F_fillNavigationPacket(&m_first, &m_second, m_first.m_time, packet));
    double latitude = 0.0, longitude = 0.0;
    float heading = 0.0F, roll = 0.0F, headingSd = 0.0F, cv = 0.0F, speedNorth = 0.0F;
    CDateTimeSpan date;
    ASSERT_TRUE(packet.F_get<"date">(date));
    EXPECT_EQ(date.F_getTicks(), 10000000);
    packet.F_get<"latitude">(latitude);
    packet.F_get<"longitude">(longitude);
    packet.F_get<"heading">(heading);
    packet.F_get<"roll">(roll);
    packet.F_get<"headingSd">(headingSd);
    packet.F_get<"northingEastingCv">(cv);
    EXPECT_EQ(latitude, 90.0);
    EXPECT_NEAR(longitude, -170.0, 1e-9);
    EXPECT_NEAR(heading, 270.0F, 1e-4);
    EXPECT_NEAR(roll, 0.5 * 57.29577951308232, 1e-4);
    EXPECT_NEAR(headingSd, 0.01 * 57.29577951308232, 1e-5);
    EXPECT_EQ(cv, 2.5F);
    // The instant of the second record gives its values, even with the first present.
    ASSERT_TRUE(CJynOutput::F_fillNavigationPacket(&m_first, &m_second, m_second.m_time, packet));
    packet.F_get<"latitude">(latitude);
    packet.F_get<"speedNorth">(speedNorth);
    // The latitude limit works on the upper side only: 95 was cut to 90, while -95 comes out as it
    // went in.
    EXPECT_NEAR(latitude, -95.0, 1e-9);
    EXPECT_EQ(speedNorth, 3.0F);
    CQdfVornaSpeedPacketV1 speed(*m_speed);
    ASSERT_TRUE(CJynOutput::F_fillSpeedPacket(&m_first, &m_second, m_second.m_time, speed));
    float sog = 0.0F, cog = 0.0F;
    speed.F_get<"sog">(sog);
    speed.F_get<"cog">(cog);
    EXPECT_EQ(sog, 4.0F);
    EXPECT_NEAR(cog, 20.0F, 1e-4);
}

// Angles are interpolated through the chord between two points of the unit circle, and other
// values linearly. For 10 and 20 degrees at 0.25, the angle past 10 is atan2(0.25 sin 10, 0.75 +
// 0.25 cos 10) = 2.4952 degrees, hence 12.4952 instead of the linear 12.5.
TEST_F(OutputFillers, InterpolationOnTheCircleAndLinear)
{
    struct
    {
        double fraction;
        double longitude[2];
        double heading[2];
        double cog[2];
        double expectedLongitude;
        double expectedHeading;
        double expectedCog;
    } const cases[] = {
        // Across the antimeridian: -180, not 0; across north: 0; the course keeps its side (-10).
        // Inside a quarter turn the point on the chord is slightly behind the linear fraction.
        {0.5, {179.9, -179.9}, {359.0, 1.0}, {-10.0, 350.0}, -180.0, 0.0, -10.0},
        {0.25,
         {10.0, 20.0},
         {90.0, 100.0},
         {0.0, 40.0},
         12.4952312784634,
         92.4952312784634,
         9.685895184381803},
    };
    for (const auto& c : cases)
    {
        P_setAngles(m_first, 0.0, c.longitude[0], c.heading[0], c.cog[0]);
        P_setAngles(m_second, 0.0, c.longitude[1], c.heading[1], c.cog[1]);
        m_first.m_navigation[4] = 1.0;
        m_second.m_navigation[4] = 3.0;
        // The fraction becomes an instant between the records: 0.25 gives 12500000 ticks.
        const CProcessingTime instant = F_at(10000000 + std::llround(c.fraction * 10000000));
        CQdfVornaNavigationPacketV2 packet(*m_navigation);
        ASSERT_TRUE(CJynOutput::F_fillNavigationPacket(&m_first, &m_second, instant, packet));
        double longitude = 0.0;
        float heading = 0.0F, speedNorth = 0.0F;
        packet.F_get<"longitude">(longitude);
        packet.F_get<"heading">(heading);
        packet.F_get<"speedNorth">(speedNorth);
        // The tolerance is far below the 0.0048 degrees between chord and linear result, so a
        // linear interpolation would fail the second case.
        EXPECT_NEAR(longitude, c.expectedLongitude, 1e-6) << c.fraction;
        EXPECT_NEAR(heading, c.expectedHeading, 1e-4) << c.fraction;
        // Speed has no circle to follow: from 1 to 3 at 0.25 it is 1.5.
        EXPECT_NEAR(speedNorth, 1.0 + 2.0 * c.fraction, 1e-6) << c.fraction;
        CQdfVornaSpeedPacketV1 speed(*m_speed);
        ASSERT_TRUE(CJynOutput::F_fillSpeedPacket(&m_first, &m_second, instant, speed));
        float cog = 0.0F;
        speed.F_get<"cog">(cog);
        EXPECT_NEAR(cog, c.expectedCog, 1e-4) << c.fraction;
    }
}

// The values rise with the index, so each field read back shows which array and position it came
// from. Entries of the second record that are not set here count as 0 in the interpolation.
TEST_F(OutputFillers, HeavePacketsTakeTheirOwnGroupAndErrorEstimatesKeepRecordOrder)
{
    for (std::size_t i = 0; i < 6; ++i)
    {
        m_first.m_heave[i] = 1.0 + static_cast<double>(i);
        m_first.m_realTimeHeave[i] = 10.0 + static_cast<double>(i);
        m_second.m_heave[i] = 3.0 + static_cast<double>(i);
    }
    CQdfVornaHeavePacketV1 heave(*m_heave);
    CQdfVornaHeavePacketV1 realTime(*m_heave);
    // Only a heave packet, at the first record's time.
    ASSERT_TRUE(CJynOutput::F_fillHeavePackets(&m_first, &m_second, m_first.m_time, &heave, nullptr));
    float value = 0.0F;
    heave.F_get<"swaySpeed">(value);
    EXPECT_EQ(value, 6.0F);
    // Both, halfway: each its group interpolated.
    ASSERT_TRUE(CJynOutput::F_fillHeavePackets(&m_first, &m_second, F_at(15000000), &heave, &realTime));
    heave.F_get<"heave">(value);
    // The first heave value goes from 1 to 3, so halfway it is 2.
    EXPECT_EQ(value, 2.0F);
    realTime.F_get<"surge">(value);
    // The real-time group has 11 at index 1 in the first record and 0 in the second, so halfway it
    // is 5.5.
    EXPECT_EQ(value, 5.5F);

    // The four groups are numbered 0 to 23 without a break, in the order the packet must keep:
    // gyro bias, gyro scale factor, accelerometer bias, accelerometer scale factor.
    for (std::size_t i = 0; i < 6; ++i)
    {
        m_first.m_gyroBias[i] = static_cast<double>(i);
        m_first.m_gyroScaleFactor[i] = 6.0 + static_cast<double>(i);
        m_first.m_accBias[i] = 12.0 + static_cast<double>(i);
        m_first.m_accScaleFactor[i] = 18.0 + static_cast<double>(i);
    }
    m_second.m_accScaleFactor[5] = 46.0;
    CQdfVornaFogAccErrorEstimatesPacketV1 errors(*m_errors);
    ASSERT_TRUE(CJynOutput::F_fillFogAccErrorPacket(&m_first, &m_second, F_at(15000000), errors));
    float first = 0.0F, sixth = 0.0F, twelfth = 0.0F, last = 0.0F;
    errors.F_get<"gyroXv1Bias">(first);
    errors.F_get<"gyroXv3BiasSd">(sixth);
    errors.F_get<"gyroXv3ScaleFactorSd">(twelfth);
    errors.F_get<"accXv3ScaleFactorSd">(last);
    EXPECT_EQ(first, 0.0F);
    // The ends of the groups halve towards the second record's zeros: 5 gives 2.5 and 11 gives
    // 5.5. The last field has a value in both records, (23 + 46) / 2 = 34.5.
    EXPECT_EQ(sixth, 2.5F);
    EXPECT_EQ(twelfth, 5.5F);
    EXPECT_EQ(last, 34.5F);
}

} // namespace
