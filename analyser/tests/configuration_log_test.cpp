// The recording's information: the configuration log's identification and sensors, and the project
// and decoder-log names of an input.
#include "analyser/configuration_log_file.h"
#include "analyser/tests/trackscan_test_support.h"
#include "analyser/trackscan_worker_thread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{

using namespace Application_Trackscan;
namespace fs = std::filesystem;

// Gives each test a folder of its own on disk, made before the test and removed with its content
// after it, so a test may write its log under a fixed file name.
class ConfigurationLog : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = fs::temp_directory_path() / ("trackscan-log-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Wraps the fragments in a single configuration, the identification ahead of the sensors, and
    // loads it. That order matters to the test where reading stops inside the sensors. Each call
    // fills a new structure, so two reads within one test share no sensors.
    _S_insInformation F_read(const std::string& sensors, const std::string& identification = "")
    {
        const std::string path = (m_folder / "conf.xml").string();
        Trackscan_Test::P_writeText(path, "<configurationLog><insConfiguration>" + identification + sensors +
                                              "</insConfiguration></configurationLog>");
        _S_insInformation information;
        Storage_Xml::F_loadConfigurationLog(path, information);
        return information;
    }

    fs::path m_folder;
};

TEST_F(ConfigurationLog, IdentificationOfTheLastConfiguration)
{
    const std::string path = (m_folder / "conf.xml").string();
    Trackscan_Test::P_writeText(path, Trackscan_Test::F_configurationLog("SN-7"));
    _S_insInformation information;
    Storage_Xml::F_loadConfigurationLog(path, information);
    EXPECT_EQ(information.m_equipment, "Pelkor M5");
    EXPECT_EQ(information.m_serialNumber, "SN-7");
    EXPECT_EQ(information.m_gyro, "FOG-A");
    EXPECT_EQ(information.m_timeSynchro, "pps");
    EXPECT_EQ(information.m_dspVersion, "4.2.1");
    EXPECT_EQ(information.m_cintVersion, "");
    EXPECT_EQ(information.m_algoVersion, "7.0");
    EXPECT_TRUE(information.m_sensors.at("GPS_1").m_present);
    EXPECT_TRUE(information.m_sensors.at("GPS_1").m_leverArm);
    EXPECT_EQ(information.m_sensors.at("GPS_1").m_name, "gps1");
    // at() throws for an unknown id, so this also requires that a sensor without data still has
    // its entry in the table.
    EXPECT_FALSE(information.m_sensors.at("GPS_2").m_present);
    EXPECT_EQ(information.m_sensors.at("GPS_2").m_name, "");
    EXPECT_TRUE(information.m_sensors.at("DEPTH").m_present);
    EXPECT_FALSE(information.m_sensors.at("DEPTH").m_leverArm);

    // A missing file leaves everything as it was.
    _S_insInformation untouched;
    // A value set beforehand tells a structure left alone from one that was cleared, which an
    // empty field could not.
    untouched.m_equipment = "kept";
    Storage_Xml::F_loadConfigurationLog((m_folder / "none.xml").string(), untouched);
    EXPECT_EQ(untouched.m_equipment, "kept");
    EXPECT_TRUE(untouched.m_sensors.empty());
}

// One log mixes sensors with and without an id, different spellings of the received flag, and
// settings given as attributes or as child elements.
TEST_F(ConfigurationLog, SensorsOfEveryKind)
{
    const _S_insInformation information =
        F_read("<gps id=\"2\" dataReceived=\"true\"/><gps id=\"3\" dataReceived=\"true\"/><gps "
               "dataReceived=\"true\"/>"
               "<dvl id=\"1\" btDataReceived=\"true\" wtDataReceived=\"false\"><leverArm xv1=\"1\" xv2=\"0\" "
               "xv3=\"0\"/>"
               "<misalignment heading=\"0.5\" roll=\"0\" pitch=\"0\"/><scaleFactor>1.01</scaleFactor></dvl>"
               "<emLog id=\"1\" dataReceived=\"on\"><leverArm xv1=\"0\" xv2=\"2\" xv3=\"0\"/></emLog>"
               "<dmi dataReceived=\"1\"><scaleFactor>1.002</scaleFactor></dmi>");
    const TSensorTable& sensors = information.m_sensors;
    // The third gps element has no id. It must not be taken for number 1, unlike a dvl without an
    // id, which is entered under number 1.
    EXPECT_EQ(sensors.count("GPS_1"), 0U);
    EXPECT_TRUE(sensors.at("GPS_2").m_present);
    EXPECT_EQ(sensors.at("GPS_2").m_name, "gps2");
    // One entry per sensor track, with the received flag of that track and the DVL's settings.
    EXPECT_EQ(sensors.count("DVL_1"), 0U);
    EXPECT_TRUE(sensors.at("DVL_BT_1").m_present);
    EXPECT_FALSE(sensors.at("DVL_WT_1").m_present);
    // The lever arm, misalignment and scale factor are written once, on the dvl element, yet both
    // tracks must carry them, even the water track that received nothing.
    for (const char* id : {"DVL_BT_1", "DVL_WT_1"})
    {
        EXPECT_EQ(sensors.at(id).m_name, "dvl1");
        EXPECT_TRUE(sensors.at(id).m_leverArm);
        EXPECT_TRUE(sensors.at(id).m_misalignment);
        EXPECT_FLOAT_EQ(sensors.at(id).m_scaleFactor, 1.01F);
    }
    // The EM log's received flag and lever arm on one entry.
    EXPECT_EQ(sensors.count("EMLOG_1"), 0U);
    // The log spells this flag "on", which has to count as received just as "true" does.
    EXPECT_TRUE(sensors.at("EM_LOG_1").m_present);
    EXPECT_TRUE(sensors.at("EM_LOG_1").m_leverArm);
    EXPECT_EQ(sensors.at("EM_LOG_1").m_name, "em-log1");
    // A dmi element without an id is entered under the bare name, with no number added.
    EXPECT_EQ(sensors.at("DMI").m_scaleFactor, 1.002F);
    EXPECT_FALSE(sensors.at("DMI").m_misalignment);
}

// The decoder writes the flags as child elements; logs with attributes keep reading, and both forms
// give the same sensors.
TEST_F(ConfigurationLog, FlagsAsChildElementsReadAsAttributes)
{
    // Each row describes one sensor twice, so a new flag or sensor kind is covered by adding a row
    // and its id to the loop below. The depth row also puts line breaks and spaces around the
    // child element, which the reading has to skip.
    const struct
    {
        const char* attributes;
        const char* children;
    } forms[] = {
        {"<gps id=\"1\" dataReceived=\"yes\"><leverArm xv1=\"0.5\" xv2=\"0\" xv3=\"1\"/></gps>",
         "<gps id=\"1\"><leverArm xv1=\"0.5\" xv2=\"0\" xv3=\"1\"/><dataReceived>yes</dataReceived></gps>"},
        {"<gps id=\"2\" dataReceived=\"no\"/>", "<gps id=\"2\"><dataReceived>no</dataReceived></gps>"},
        {"<dvl id=\"1\" btDataReceived=\"yes\" wtDataReceived=\"no\"><leverArm xv1=\"1\" xv2=\"0\" "
         "xv3=\"0\"/></dvl>",
         "<dvl id=\"1\"><leverArm xv1=\"1\" xv2=\"0\" xv3=\"0\"/><btDataReceived>yes</btDataReceived>"
         "<wtDataReceived>no</wtDataReceived></dvl>"},
        {"<depth dataReceived=\"yes\"/>", "<depth>\n  <dataReceived>yes</dataReceived>\n</depth>"},
        {"<usbl id=\"3\" transponderId=\"\" dataReceived=\"yes\"/>",
         "<usbl id=\"3\" transponderId=\"\"><dataReceived>yes</dataReceived></usbl>"},
        {"<emLog id=\"2\" dataReceived=\"yes\"/>",
         "<emLog id=\"2\"><dataReceived>yes</dataReceived></emLog>"},
    };
    // All rows go into one log per form. The six elements give seven entries, because the dvl is
    // split into its two tracks.
    std::string attributes;
    std::string children;
    for (const auto& form : forms)
    {
        attributes += form.attributes;
        children += form.children;
    }
    const TSensorTable fromAttributes = F_read(attributes).m_sensors;
    const TSensorTable fromChildren = F_read(children).m_sensors;
    // Equal sizes rule out an extra entry in one form, which the loop over known ids would not
    // notice.
    ASSERT_EQ(fromChildren.size(), fromAttributes.size());
    for (const char* id : {"GPS_1", "GPS_2", "DVL_BT_1", "DVL_WT_1", "DEPTH", "USBL_3", "EM_LOG_2"})
    {
        SCOPED_TRACE(id);
        // Stops the test here if the entry is absent, since the at() calls below would throw.
        ASSERT_EQ(fromChildren.count(id), 1U);
        EXPECT_EQ(fromChildren.at(id).m_present, fromAttributes.at(id).m_present);
        EXPECT_EQ(fromChildren.at(id).m_name, fromAttributes.at(id).m_name);
        EXPECT_EQ(fromChildren.at(id).m_leverArm, fromAttributes.at(id).m_leverArm);
    }
    // Agreement between the forms would also hold if both misread a flag the same way, so the
    // expected values are checked on their own too.
    EXPECT_TRUE(fromChildren.at("GPS_1").m_present);
    EXPECT_TRUE(fromChildren.at("GPS_1").m_leverArm);
    EXPECT_FALSE(fromChildren.at("GPS_2").m_present);
    EXPECT_TRUE(fromChildren.at("DVL_BT_1").m_present);
    EXPECT_FALSE(fromChildren.at("DVL_WT_1").m_present);
    EXPECT_TRUE(fromChildren.at("EM_LOG_2").m_present);
}

// The lever arm lacks xv3. What was read before it stays: the identification and the received flag
// of that gps. The dmi that follows is never reached and gets no entry.
TEST_F(ConfigurationLog, AnUnreadableLeverArmEndsTheReading)
{
    const _S_insInformation information =
        F_read("<gps id=\"1\" dataReceived=\"yes\"><leverArm xv1=\"1\" xv2=\"0\"/></gps>"
               "<dmi dataReceived=\"yes\"/>",
               "<systemIdentification timeSynchro=\"pps\"/>");
    EXPECT_TRUE(information.m_sensors.at("GPS_1").m_present);
    EXPECT_FALSE(information.m_sensors.at("GPS_1").m_leverArm);
    EXPECT_EQ(information.m_sensors.count("DMI"), 0U);
    EXPECT_EQ(information.m_timeSynchro, "pps");
    // The identification gives no such attribute, so the field stays empty.
    EXPECT_EQ(information.m_dspVersion, "");

    // Without an id the keys still end in 1 while the name carries no number. The plain
    // dataReceived flag is enough to mark the bottom track present.
    const _S_insInformation dvl = F_read("<dvl dataReceived=\"yes\"/>");
    EXPECT_TRUE(dvl.m_sensors.at("DVL_BT_1").m_present);
    EXPECT_EQ(dvl.m_sensors.at("DVL_WT_1").m_name, "dvl");
}

TEST(RecordingPaths, ProjectAndLogFromTheFileNameSuffix)
{
    // The suffix "-ins" or "-replay" is cut from the end of the file name and the new ending put
    // in its place, so dive12-ins.qdf leads to dive12.tkprjx. The match is case-sensitive. "-ins"
    // inside a folder name or in the middle of a file name, as in my-install, does not count, and
    // a name that is nothing but the suffix gives no path.
    const struct
    {
        const char* m_input;
        const char* m_project;
        const char* m_log;
    } cases[] = {
        {"/data/dive12-ins.qdf", "/data/dive12.tkprjx", "/data/dive12.log.xml"},
        {"/data/dive12-replay.qdf", "/data/dive12.tkprjx", "/data/dive12.log.xml"},
        {"/data/dive12-INS.qdf", "", ""},
        {"/data/site-insp/dive-ins.qdf", "/data/site-insp/dive.tkprjx", "/data/site-insp/dive.log.xml"},
        {"/data/my-install.qdf", "", ""},
        {"/data/-ins.qdf", "", ""},
    };
    // The input is added to each message because a failure inside the loop would not show which
    // row it came from.
    for (const auto& c : cases)
    {
        EXPECT_EQ(CTrackscanWorkerThread::F_projectPathOf(c.m_input), c.m_project) << c.m_input;
        EXPECT_EQ(CTrackscanWorkerThread::F_decoderLogPathOf(c.m_input), c.m_log) << c.m_input;
    }
}

} // namespace
