#include "foundation/quellspan_configuration_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace
{

using Storage::CQuellspanConfigurationFile;

class QuellspanConfigurationFile : public ::testing::Test
{
  protected:
    void TearDown() override { std::filesystem::remove(m_path); }

    void P_write(const std::string& content)
    {
        std::ofstream out(m_path, std::ios::binary);
        out << content;
    }

    std::filesystem::path m_path =
        std::filesystem::temp_directory_path() / ("quellspan_" + std::to_string(::getpid()) + ".ini");
    CQuellspanConfigurationFile m_file{m_path.string()};
};

TEST_F(QuellspanConfigurationFile, MissingKeysReadAsTheirDefaults)
{
    P_write("[System]\r\nAxisor=7\r\n");
    double latitude = -1, longitude = -1, altitude = -1;
    ASSERT_TRUE(m_file.F_getPosition(latitude, longitude, altitude));
    EXPECT_EQ(latitude, 0);
    EXPECT_EQ(longitude, 0);
    EXPECT_EQ(altitude, 0);
    CQuellspanConfigurationFile::T_vector4 misalignment{1, 1, 1, 1};
    ASSERT_TRUE(m_file.F_getDvlMisalignment(misalignment));
    EXPECT_EQ(misalignment, (CQuellspanConfigurationFile::T_vector4{0, 0, 0, 0}));
    int32_t value = 0;
    ASSERT_TRUE(m_file.F_getAxisOrientation(value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(m_file.F_getType(value)); // "unknown"
    bool connected = true;
    ASSERT_TRUE(m_file.F_isSensorConnected(CQuellspanConfigurationFile::E_dvl, connected));
    EXPECT_FALSE(connected);
    EXPECT_FALSE(m_file.F_isSensorConnected(10, connected));
}

TEST_F(QuellspanConfigurationFile, PositionLongitudeIsBroughtIntoRange)
{
    struct Case
    {
        const char* position;
        bool result;
        double longitude;
    };
    const Case cases[] = {
        {"10,370,5", true, 10},   {"10,180,5", true, 180},  {"10,540,5", true, 180},
        {"10,-190,5", true, 170}, {"10,-180,5", true, 180}, {"10,,725.5,,5", true, 5.5},
        {"10,1e300,5", false, 0}, {"10,inf,5", false, 0},   {"10,nan,5", false, 0},
        {"10,370", false, 0},     {"10,370,5,1", false, 0}, {"10,3x0,5", false, 0},
    };
    for (const Case& c : cases)
    {
        P_write(std::string("[System]\nPosition=") + c.position + "\n");
        double latitude = 0, longitude = 0, altitude = 0;
        ASSERT_EQ(m_file.F_getPosition(latitude, longitude, altitude), c.result) << c.position;
        if (c.result)
        {
            EXPECT_DOUBLE_EQ(longitude, c.longitude) << c.position;
            EXPECT_EQ(latitude, 10);
            EXPECT_EQ(altitude, 5);
        }
    }
}

TEST_F(QuellspanConfigurationFile, LeverArmsTypesAndRanges)
{
    P_write("[System]\nPriLvArm=1,2,3\nSecLvArmC=4,5,6\nAxisor=24\nModeleCourrant=0.5,-1\n"
            "[Info]\nType=3\n[Usbl2]\nLvArm=7,8,9\nPort=2\n[Cog]\nLvArm=1,1\n");
    CQuellspanConfigurationFile::T_vector3 arm{};
    ASSERT_TRUE(m_file.F_getLeverArm(3, arm));
    EXPECT_EQ(arm, (CQuellspanConfigurationFile::T_vector3{4, 5, 6}));
    EXPECT_FALSE(m_file.F_getLeverArm(4, arm));
    ASSERT_TRUE(m_file.F_getSensorLeverArm(CQuellspanConfigurationFile::E_usbl2, arm));
    EXPECT_EQ(arm[0], 7);
    EXPECT_FALSE(m_file.F_getSensorLeverArm(10, arm));
    EXPECT_FALSE(m_file.F_getCogLeverArm(arm));
    int32_t value = 0;
    EXPECT_FALSE(m_file.F_getAxisOrientation(value));
    ASSERT_TRUE(m_file.F_getType(value));
    EXPECT_EQ(value, 3);
    std::array<double, 2> model{};
    ASSERT_TRUE(m_file.F_getCurrentModel(model));
    EXPECT_EQ(model[1], -1);
    bool connected = false;
    ASSERT_TRUE(m_file.F_isSensorConnected(CQuellspanConfigurationFile::E_usbl2, connected));
    EXPECT_TRUE(connected);
    EXPECT_EQ(CQuellspanConfigurationFile::F_getSectionName(0), "Gps");
    EXPECT_EQ(CQuellspanConfigurationFile::F_getSectionName(4), "LochEM");
    EXPECT_EQ(CQuellspanConfigurationFile::F_getSectionName(12), "Gps");
}

TEST_F(QuellspanConfigurationFile, GpsAndOdometerOfType15CountBySection)
{
    P_write("[Info]\nType=15\n[Gps]\nPort=0\n[Dvl]\nPort=0\n");
    bool connected = false;
    ASSERT_TRUE(m_file.F_isSensorConnected(CQuellspanConfigurationFile::E_gps, connected));
    EXPECT_TRUE(connected);
    ASSERT_TRUE(m_file.F_isSensorConnected(CQuellspanConfigurationFile::E_odometer, connected));
    EXPECT_FALSE(connected); // no "Odo" section
    ASSERT_TRUE(m_file.F_isSensorConnected(CQuellspanConfigurationFile::E_dvl, connected));
    EXPECT_FALSE(connected); // only the GPS and the odometer

    P_write("[Info]\nType=14\n[Gps]\nPort=0\n");
    ASSERT_TRUE(m_file.F_isSensorConnected(CQuellspanConfigurationFile::E_gps, connected));
    EXPECT_FALSE(connected);

    P_write("[Gps]\nPort=COM1\n");
    EXPECT_FALSE(m_file.F_isSensorConnected(CQuellspanConfigurationFile::E_gps, connected));
}

} // namespace
