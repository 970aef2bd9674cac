/*
 * Checks how sensor labels are cleaned and made unique, using jobs built in memory. One table test
 * calls F_cleanSensorLabel by itself. The fixture tests add sensors, mostly run
 * P_cleanSensorLabels followed by F_checkParameters, and compare the labels and notifier messages
 * exactly. The order of adding matters, since the first holder of a label keeps it and later ones
 * get a number. The last test leaves out the cleaning to show that the check alone refuses
 * duplicates.
 */
#include "parameters/dvl.h"
#include "parameters/em_log.h"
#include "parameters/gps.h"
#include "parameters/parameter_review.h"
#include "parameters/pelkor_ins_parameters.h"
#include "parameters/sensor_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

namespace Engine = PelkorIns;
using Engine::Business_Processing_Ins::CPelkorInsParameters;
using TMessages = std::vector<std::pair<int, std::string>>;

// Keeps messages in arrival order with their level, so a test can compare the whole sequence and
// notice an extra or repeated message.
class CRecordingNotifier : public Communication_Interface::IRizevarcessorNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int level, const std::string& text) override { m_messages.emplace_back(level, text); }

    TMessages m_messages;
};

TEST(SensorLabels, CleanedLabelsPassTheLabelRule)
{
    // Each pair is the input and the expected label. The accented case is 14 bytes long but
    // exactly eight characters, so it is folded and not cut.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GNSS", "GNSS"},
        {"AB_cd-12", "AB_cd-12"},
        {"", ""},
        {"GNSSRECEIVER1", "GNSSRECE"},
        {"GPS 1", "GPS_1"},
        {"\xc3\x89t\xc3\xa9-\xc5\x81\xc3\xb3\xc4\x91\xc5\xba", "Ete-Lodz"},
        // Cut by characters, not by bytes: ten two-byte letters give eight letters.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "eeeeeeee"},
        // No letter to fold to, a truncated sequence, a stray byte.
        {"\xce\xa9mega", "_mega"},
        {"GPS\xc3", "GPS_"},
        {"A\xff-B", "A_-B"},
        {"a.b/c", "a_b_c"},
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(Engine::F_cleanSensorLabel(label), expected) << label;
}

// A job whose sensors are given by kind and label; a DVL's second track follows its first.
struct SensorLabelJob : testing::Test
{
    template <class T> T* F_add(const std::string& label)
    {
        // The raw pointer is taken before the move, because the job owns the sensor afterwards.
        // Callers may still adjust the sensor through it.
        auto sensor = std::make_unique<T>();
        sensor->P_setLabel(label);
        T* added = sensor.get();
        m_parameters.F_addAidingSensor(std::move(sensor));
        return added;
    }
    Engine::Business_Inertial::CDvl* F_addDvl(const std::string& label)
    {
        Engine::Business_Inertial::CDvl* bottom = F_add<Engine::Business_Inertial::CDvl>(label);
        Engine::Business_Inertial::CDvl* water = F_add<Engine::Business_Inertial::CDvl>(label);
        water->P_setTrack(::Business_Inertial::CDvl::s_trackWater);
        // The link is what makes the two tracks count as one DVL. Without it they are two sensors
        // sharing a label, which the last test shows being refused.
        bottom->P_linkWith(water);
        return water;
    }
    std::vector<std::string> F_labels() const
    {
        std::vector<std::string> labels;
        for (const auto& sensor : m_parameters.F_getAidingSensors())
            labels.push_back(sensor->F_getSensor().F_getLabel());
        return labels;
    }
    bool F_cleanAndCheck()
    {
        m_parameters.F_addOutput("nav");
        // Cleaning has to come first, as the check refuses duplicates it finds. Only the check
        // receives the notifier, so the replacements made here are reported there.
        Engine::P_cleanSensorLabels(m_parameters);
        return Engine::F_checkParameters(m_parameters, m_notifier);
    }

    // GoogleTest builds a new fixture for each test, so no sensors or messages carry over.
    CPelkorInsParameters m_parameters;
    CRecordingNotifier m_notifier;
};

TEST_F(SensorLabelJob, DuplicatesAreNumberedAndReported)
{
    // Three different kinds share one set of labels, and numbering starts at 2.
    F_add<Engine::Business_Inertial::CGps>("GNSS");
    F_add<Engine::Business_Inertial::CDvl>("GNSS");
    F_add<Engine::Business_Inertial::CEmLog>("GNSS");
    EXPECT_TRUE(F_cleanAndCheck());
    EXPECT_EQ(F_labels(), (std::vector<std::string>{"GNSS", "GNSS-2", "GNSS-3"}));
    EXPECT_EQ(m_notifier.m_messages, (TMessages{{0, "sensor label 'GNSS' has been replaced by 'GNSS-2'"},
                                                {0, "sensor label 'GNSS' has been replaced by 'GNSS-3'"}}));
}

TEST_F(SensorLabelJob, NumbersKeepEightCharactersAndSpareLaterLabels)
{
    // Both nine-character labels are cut to RECEIVER. The second then loses two more characters to
    // make room for its number: RECEIV-2 is again eight long. The second GPS becomes GPS-4,
    // because 2 and 3 are held by sensors added later.
    F_add<Engine::Business_Inertial::CGps>("RECEIVER1");
    F_add<Engine::Business_Inertial::CGps>("RECEIVER2");
    F_add<Engine::Business_Inertial::CGps>("GPS");
    F_add<Engine::Business_Inertial::CGps>("GPS");
    F_add<Engine::Business_Inertial::CGps>("GPS-2");
    // Outside the uniqueness review: cleaned, never numbered, and no number gives its label.
    F_add<Engine::Business_Inertial::CGps>("GPS-3")->P_setTakesPartInLabelUniqueness(false);
    F_add<Engine::Business_Inertial::CGps>("RECEIVER");
    EXPECT_TRUE(F_cleanAndCheck());
    EXPECT_EQ(F_labels(), (std::vector<std::string>{"RECEIVER", "RECEIV-2", "GPS", "GPS-4", "GPS-2", "GPS-3",
                                                    "RECEIV-3"}));
}

TEST_F(SensorLabelJob, BothTracksOfOneDvlAreOneSensor)
{
    F_addDvl("DVL");
    EXPECT_TRUE(F_cleanAndCheck());
    EXPECT_EQ(F_labels(), (std::vector<std::string>{"DVL", "DVL"}));
    EXPECT_TRUE(m_notifier.m_messages.empty());
}

TEST_F(SensorLabelJob, ADvlsLabelIsCleanedOnceForBothTracks)
{
    // Said once; another sensor of that label is numbered, and so is a second DVL, both of whose
    // tracks follow.
    F_addDvl("DOPPLERLOG");
    // The first DVL was cut to this same label, so the GPS becomes DOPPLE-2 and the next DVL
    // DOPPLE-3. Five sensors give three messages, one for each replaced DVL or GPS.
    F_add<Engine::Business_Inertial::CGps>("DOPPLERL");
    F_addDvl("DOPPLERL");
    EXPECT_TRUE(F_cleanAndCheck());
    EXPECT_EQ(F_labels(),
              (std::vector<std::string>{"DOPPLERL", "DOPPLERL", "DOPPLE-2", "DOPPLE-3", "DOPPLE-3"}));
    EXPECT_EQ(m_notifier.m_messages,
              (TMessages{{0, "sensor label 'DOPPLERLOG' has been replaced by 'DOPPLERL'"},
                         {0, "sensor label 'DOPPLERL' has been replaced by 'DOPPLE-2'"},
                         {0, "sensor label 'DOPPLERL' has been replaced by 'DOPPLE-3'"}}));
}

TEST_F(SensorLabelJob, TwoUnlinkedDvlsOfOneLabelStillFailTheReviewUncleaned)
{
    F_add<Engine::Business_Inertial::CDvl>("DVL");
    F_add<Engine::Business_Inertial::CDvl>("DVL");
    m_parameters.F_addOutput("nav");
    EXPECT_FALSE(Engine::F_checkParameters(m_parameters, m_notifier));
    // Level 2 comes with a failed check, whereas the level 0 replacement messages leave it
    // passing. The pair is reported once.
    EXPECT_EQ(m_notifier.m_messages, (TMessages{{2, "Duplicated sensor label : DVL."}}));
}

} // namespace
