/*
 * Exercises the reading of bracketed settings from a text configuration file. Tests write a small
 * file at the fixture's temporary path, load it, and then ask the loaded object for vectors, list
 * items, calibrations and sensor states. One object serves a whole test, so repeated loads also
 * show that a later file replaces the content of an earlier one. Getters report failure through
 * their return value, and the output argument is compared after a success.
 */
#include "foundation/ins_web_configuration_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

using Storage::CInsWebConfigurationFile;

class InsWebConfigurationFile : public ::testing::Test
{
  protected:
    void TearDown() override { std::filesystem::remove(m_path); }

    // Writes a header (the versions at lines 4 to 7, or two lines lower) and the settings.
    bool F_load(const std::string& settings, bool shifted = false, const char* title = "Settings of the INS")
    {
        // Binary mode keeps the "\r\n" ends exactly as written on platforms that would otherwise
        // translate the '\n'.
        std::ofstream out(m_path, std::ios::binary);
        out << title << "\r\n--------------------\r\n\r\n";
        if (shifted)
            out << "\r\n\r\n";
        out << "Version Loader DSP : 1.0\r\nVersion Firmware DSP : 2.0\r\nVersion Loader CINT : 3.0\r\n"
               "Version Firmware CINT : 4.0\r\n";
        if (!shifted)
            out << "\r\n\r\n";
        out << settings;
        // The stream buffers its output, so it has to be closed before the reader opens the same
        // path.
        out.close();
        return m_file.F_load(m_path.string());
    }

    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    std::filesystem::path m_path =
        std::filesystem::temp_directory_path() / ("ins_web_config_" + std::to_string(::getpid()) + ".txt");
    CInsWebConfigurationFile m_file;
};

TEST_F(InsWebConfigurationFile, HeaderAtEitherPlaceLoadsAndAMissingTitleDoesNot)
{
    EXPECT_TRUE(F_load("MANPOS=[48.5,-4.25,12]\r\n"));
    CInsWebConfigurationFile::T_vector3 position{};
    ASSERT_TRUE(m_file.F_getManualPosition(position));
    EXPECT_DOUBLE_EQ(position[1], -4.25);

    EXPECT_TRUE(F_load("MANPOS=[1,2,3]\r\n", true));
    EXPECT_TRUE(m_file.F_getManualPosition(position));

    EXPECT_FALSE(F_load("MANPOS=[1,2,3]\r\n", false, "Configuration"));
    // The two loads before this one succeeded, so an empty map shows that a refused load also
    // drops the settings read earlier.
    EXPECT_TRUE(m_file.F_getSettings().empty());

    // Fewer than nine lines.
    {
        // The inner block destroys the stream, which flushes the four lines to disk before the
        // load below.
        std::ofstream out(m_path, std::ios::binary);
        out << "Settings\n--------\n\nVersion Loader DSP\n";
    }
    EXPECT_FALSE(m_file.F_load(m_path.string()));
    EXPECT_FALSE(m_file.F_load((m_path.string() + ".missing")));
}

TEST_F(InsWebConfigurationFile, ListItemsAndKeys)
{
    // The lines mix good settings with malformed ones: an empty item, a blank before '=', no key,
    // no '=', no brackets and an unclosed bracket. The load still succeeds, so a bad line costs
    // its own setting and not the file.
    ASSERT_TRUE(F_load("LVA=[1,2,3,4,5,6]\r\n"
                       "GAP=[1,,2]\r\n"
                       "COG =[1,2,3]\r\n"
                       "=[9]\r\n"
                       "no setting here\r\n"
                       "BAD=1,2,3\r\n"
                       "SHORT=[\r\n"
                       "DVLCAL=[0.1,0.2,0.3,1.01]\r\n"
                       "DVLTAM=[5,6]\r\n"
                       "MesaOrient=[24]\r\n"
                       "ModeDynamic=[4]\r\n"
                       "ModeDynamic=[5]\r\n"));
    CInsWebConfigurationFile::T_vector3 arm{};
    // LVA holds its arms one after the other, three numbers each, counted from 0. Arm 1 is items 3
    // to 5, here 4, 5, 6; arm 2 would need items 6 to 8, which the list lacks.
    ASSERT_TRUE(m_file.F_getLeverArm(1, arm));
    EXPECT_EQ(arm, (CInsWebConfigurationFile::T_vector3{4, 5, 6}));
    EXPECT_FALSE(m_file.F_getLeverArm(2, arm));
    EXPECT_FALSE(m_file.F_getLeverArm(4, arm));

    std::string item;
    // The empty item between the commas of [1,,2] is skipped and takes no index, so index 1 gives
    // "2" and index 2 is already past the end.
    ASSERT_TRUE(m_file.F_getListItem("GAP", 1, item));
    EXPECT_EQ(item, "2");
    EXPECT_FALSE(m_file.F_getListItem("GAP", 2, item));
    EXPECT_FALSE(m_file.F_getListItem("BAD", 0, item));
    EXPECT_FALSE(m_file.F_getListItem("SHORT", 0, item));

    // The key keeps its blank.
    EXPECT_FALSE(m_file.F_getCog(arm));
    EXPECT_EQ(m_file.F_getSettings().count("COG "), 1u);
    EXPECT_EQ(m_file.F_getSettings().count(""), 0u);

    double m1 = 0, m2 = 0, m3 = 0, scale = 0;
    // The outputs do not follow the order of the list: from [0.1,0.2,0.3,1.01], m1 takes the third
    // item, m2 the first, m3 the second and scale the fourth.
    ASSERT_TRUE(m_file.F_getSensorCalibration(CInsWebConfigurationFile::E_dvl, m1, m2, m3, scale));
    EXPECT_DOUBLE_EQ(m1, 0.3);
    EXPECT_DOUBLE_EQ(m2, 0.1);
    EXPECT_DOUBLE_EQ(m3, 0.2);
    EXPECT_DOUBLE_EQ(scale, 1.01);
    EXPECT_FALSE(m_file.F_getSensorCalibration(CInsWebConfigurationFile::E_gps, m1, m2, m3, scale));
    EXPECT_FALSE(m_file.F_getOdometerCalibration(m1, m2, m3, scale));

    double first = 0, second = 0;
    // The two items come back swapped: [5,6] gives first = 6 and second = 5.
    ASSERT_TRUE(m_file.F_getDvlTam(first, second));
    EXPECT_EQ(first, 6);
    EXPECT_EQ(second, 5);

    int32_t value = 0;
    // 24 is refused here while 23 is accepted in the next test, which pins the upper bound.
    EXPECT_FALSE(m_file.F_getMesaOrient(value));
    EXPECT_FALSE(m_file.F_getModeDynamic(value)); // the later line, 5, holds
}

TEST_F(InsWebConfigurationFile, SensorLeverArmsAndEdgeValues)
{
    ASSERT_TRUE(F_load("GPSLVA=[0.5,1.5,-2]\r\nODOLVA=[1,2,x]\r\nMesaOrient=[23]\r\nModeDynamic=[0]\r\n"
                       "MesaCrt=[1e-3,0,0]\r\n"));
    CInsWebConfigurationFile::T_vector3 arm{};
    ASSERT_TRUE(m_file.F_getSensorLeverArm(CInsWebConfigurationFile::E_gps, arm));
    EXPECT_EQ(arm[2], -2);
    // One item that is not a number, the x in [1,2,x], makes the whole vector fail.
    EXPECT_FALSE(m_file.F_getSensorLeverArm(CInsWebConfigurationFile::E_odometer, arm));
    EXPECT_FALSE(m_file.F_getSensorLeverArm(CInsWebConfigurationFile::E_input6, arm));
    EXPECT_TRUE(m_file.F_getMesaCrt(arm));
    // Starting from -1 shows that the 0 read below was really written by the call.
    int32_t value = -1;
    ASSERT_TRUE(m_file.F_getMesaOrient(value));
    EXPECT_EQ(value, 23);
    ASSERT_TRUE(m_file.F_getModeDynamic(value));
    EXPECT_EQ(value, 0);
}

TEST_F(InsWebConfigurationFile, ConnectedSensorsFollowTheFirmwareGeneration)
{
    // The length of the list decides which item belongs to a sensor. Sensor 5 reads item 16 of 17
    // items but has no place among 14, and item 7 belongs to sensor 8 with 14 items but to sensor
    // 9 with 13. A sensor without a place is a successful answer of "not connected"; a list of 11
    // items, sensor 15 or an x for a number is a failure.
    struct Case
    {
        const char* list;
        int32_t sensor;
        // Expected return value: whether the question could be answered at all.
        bool result;
        // Expected output, compared when result is true.
        bool connected;
    };
    // Items hold their own index + 100 so that any wrong mapping shows; item 7 is 0.
    const Case cases[] = {
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112,113,114,115,116]", 5, true, true},  // item 16
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112,113,114,115,116]", 8, true, false}, // item 7
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112,113]", 5, true, false}, // not present
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112,113]", 8, true, false}, // item 7
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112,113]", 7, true, true},  // item 6
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112]", 8, true, false},     // not present
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112]", 9, true, false},     // item 7
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112]", 14, true, true},     // item 12
        {"[100,101,102,103,104,105,106,0,108,109,110,111]", 14, true, false},        // not present
        {"[100,101,102,103,104,105,106,0,108,109,110,111]", 13, true, true},         // item 11
        {"[100,101,102,103,104,105,106,0,108,109,110]", 0, false, false},            // too short
        {"[100,101,102,103,104,105,106,0,108,109,110,111,112,113]", 15, false, false},
        {"[100,101,102,103,x,105,106,0,108,109,110,111,112,113]", 4, false, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(F_load(std::string("ExtSToSerial=") + c.list + "\r\n"));
        // Starting from the opposite of the expected answer exposes a call that returns true
        // without writing its output.
        bool connected = !c.connected;
        EXPECT_EQ(m_file.F_isSensorConnected(c.sensor, connected), c.result)
            << c.list << " sensor " << c.sensor;
        if (c.result)
        {
            EXPECT_EQ(connected, c.connected) << c.list << " sensor " << c.sensor;
        }
    }
}

} // namespace
