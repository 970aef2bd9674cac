// The edits of the processing project: what each one leaves in the project and in the engine
// parameters file written from it, and that a refused one leaves both as they were.
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dvl.h"
#include "business/sensors/gps.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_user_actions.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/app/water_profile_summary_query.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/project/project_storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
namespace UA = Application_CormalIns_UserActions;
using Business_Processing::CProcessingTime;
using Business_Project::CCormalInsProject;
using UA::TInput;
using UA::TTimeInput;

// Answers in place of the user. A test sets the answers first, runs an edit or a command, then
// reads what was told and asked. Both lists only grow, so a test that wants the texts of one step
// alone has to clear them before it.
class CTestDocument : public Application_CormalIns::CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    std::vector<std::string> m_questions;
    // OK unless a test says otherwise; a test of a declined question sets it to false first and
    // has to set it back for the accepted one.
    bool m_okAnswer = true;
    std::string m_openPath;
    // What the conversion makes of a text file; empty: the user cancelled it.
    std::string m_convertedPath;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string& text) override
    {
        m_questions.push_back(text);
        return m_okAnswer;
    }
    std::string F_chooseOpenPath(const std::string&, const std::string&) override { return m_openPath; }
    // On success the path is replaced in place, so the caller goes on with the converted database
    // and not with the text file it offered. After a cancel the path is left as it was.
    bool F_convertWaterProfile(std::string& path) override
    {
        if (m_convertedPath.empty())
            return false;
        path = m_convertedPath;
        return true;
    }
};

// Binary mode keeps line endings as they are, so two texts are equal only if the files are equal
// byte for byte. A file that cannot be opened gives an empty text.
std::string F_read(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Pairs a typed text with the time it means, so that nothing has to read the text. The time is
// counted in ticks: F_time("10", 10) holds the text 10 and 10 * c_ticksPerSecond ticks.
TTimeInput F_time(const char* text, int64_t seconds)
{
    return TTimeInput(text,
                      CProcessingTime(Tools_DateTime::CDateTimeSpan(seconds * App_Test::c_ticksPerSecond)));
}

// A water-profile database with the rows given as SQL value lists.
void P_writeWaterProfiles(const fs::path& path, const std::vector<std::string>& rows)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    // The table and its rows go into one script, run by a single call. Each entry of rows lands
    // between the parentheses as it is, so texts bring their own quotes and NULL can be given.
    // Without rows the table stays empty, which the summary test uses.
    std::string sql = "CREATE TABLE WATER_PROFILE (WATER_PROFILE_ID INTEGER, LABEL TEXT, DATE_TIME TEXT, "
                      "LATITUDE REAL, LONGITUDE REAL);";
    for (const std::string& row : rows)
        sql += "INSERT INTO WATER_PROFILE VALUES (" + row + ");";
    char* error = nullptr;
    // The result is kept and checked only at the end, because a failed ASSERT returns at once and
    // would skip freeing the message and closing the database. sqlite3_free accepts the null
    // pointer left when there was no error.
    const int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    sqlite3_close(database);
    ASSERT_EQ(result, SQLITE_OK);
}

// A scratch folder with a small job as the project (result file job-replay.qdf), a GPS, a DVL, an
// altitude-mode period, a second data file for the data sources and an output, all typed in; then
// the document is as if just saved.
class QorUserActionsTest : public ::testing::Test
{
  public:
    void SetUp() override
    {
        // The folder serves the whole test, while the document inside it may be made several
        // times.
        m_folder = m_temporary.F_folder();
        P_makeDocument();
    }
    void TearDown() override { m_document.reset(); }

    // Builds the starting project from nothing and may be called again within a test, as the table
    // tests do for each case. The pointer members then refer to the new project, so pointers taken
    // from the earlier one must not be used any more. A failed ASSERT in here returns from this
    // method only: during SetUp it keeps the test body from running, but a test that calls the
    // method itself goes on.
    void P_makeDocument()
    {
        // The earlier document goes before the files it was made from are written again.
        m_document.reset();
        m_hints.clear();
        {
            // The inner block ends the writer's life before the job is imported, so nothing reads
            // mission.qdf while the writer still exists.
            App_Test::CImuFileWriter writer(F_path("mission.qdf"));
            ASSERT_TRUE(writer.F_writeRun(0, 200.0, 40, 20, 1));
        }
        // A second call in the same test finds the job.xml of the first; without
        // overwrite_existing the copy would fail there.
        fs::copy_file(ENGINE_TEST_DATA_DIR "/job.xml", m_folder / "job.xml",
                      fs::copy_options::overwrite_existing);
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        auto imported = Storage_Xml::F_importPelkorInsParameters((m_folder / "job.xml").string(), error);
        ASSERT_TRUE(imported) << (error ? error->F_getMessage() : "");
        m_document = std::make_unique<CTestDocument>();
        m_document->P_setProject(std::move(imported));
        ASSERT_TRUE(m_document->F_saveProject(F_path("job.tkprjx")));
        // The order of these edits decides where the sensors are found below: the GPS at 0, then
        // the DVL, which adds its bottom track at 1 and its water track at 2. That makes the three
        // sensors checked before the list is indexed, and the casts give null if a position holds
        // another type.
        ASSERT_TRUE(F_run(std::make_unique<UA::CAddGps>(m_document.get())));
        ASSERT_TRUE(F_run(std::make_unique<UA::CAddDvl>(m_document.get())));
        ASSERT_TRUE(F_run(std::make_unique<UA::CAddAltitudeMode>(m_document.get())));
        ASSERT_TRUE(F_run(std::make_unique<UA::CAddOutputParameters>(m_document.get())));
        CCormalInsProject& project = F_project();
        // Only a path is needed here: the fixture writes no aux.qdf, and the tests just choose the
        // entry as a data source or remove it.
        m_auxiliary = project.F_addDataFile(F_path("aux.qdf"));
        const auto& sensors = project.F_getAidingSensors();
        ASSERT_EQ(sensors.size(), 3u);
        m_gps = dynamic_cast<Business_Inertial::CGps*>(sensors[0].get());
        m_bottom = dynamic_cast<Business_Inertial::CDvl*>(sensors[1].get());
        m_water = dynamic_cast<Business_Inertial::CDvl*>(sensors[2].get());
        ASSERT_TRUE(m_gps != nullptr && m_bottom != nullptr && m_water != nullptr);
        m_altitudeMode = project.F_getVornaParameters().F_getAltitudeModes().front().get();
        m_output = project.F_getOutputs().front().get();
        // Typed in, so that the engine's parameters can be written.
        const auto typed = [](auto& values, double first)
        {
            values.P_setXv1(TInput("v", first));
            values.P_setXv2(TInput("v", first + 1));
            values.P_setXv3(TInput("v", first + 2));
        };
        m_gps->P_setLabel("gps");
        typed(m_gps->F_getLeverArm(), 0.5);
        for (Business_Inertial::CDvl* track : {m_bottom, m_water})
        {
            track->P_setLabel("dvl");
            typed(track->F_getLeverArm(), 1.0);
            typed(track->F_getMisalignment(), 0.0);
            typed(track->F_getSpeedBias(), 0.0);
            // Both tracks start from the same factor, so that a later change of one can be told
            // from a change of both.
            track->P_setScaleFactor(TInput("1", 1.0));
        }
        for (const auto& output : project.F_getOutputs())
        {
            typed(output->F_getLeverArm(), 0.0);
            typed(output->F_getMisalignment(), 0.0);
        }
        // The preparation must end with a project the writer accepts, or the refused edits would
        // have no real file to compare. Searching backwards from position 0 can match only at the
        // very start, which is where F_parametersFile puts the word.
        ASSERT_EQ(F_parametersFile().rfind("refused", 0), std::string::npos) << F_parametersFile();
        m_document->P_setModified(false);
        m_document->P_setProcessingChanged(false);
        m_document->m_messages.clear();
        m_hints.clear();
        // Connected last, so that the hints of the preparation itself are not recorded. Each new
        // document needs this again, since a connection ends with the object that sends the
        // signal. The lambda uses the fixture, which outlives the document because TearDown
        // destroys the document first.
        QObject::connect(m_document.get(), &Application_Base::CBaseDocument::viewsUpdateRequested,
                         [this](int hint, const void* object) { m_hints.emplace_back(hint, object); });
    }

    // The document as if just saved, its views told nothing yet.
    void P_forgetPreparation()
    {
        // Called after a case's preparation, so that the flags, messages and hints seen later come
        // from the edit under test. The questions asked so far are not cleared.
        m_document->P_setModified(false);
        m_document->P_setProcessingChanged(false);
        m_document->m_messages.clear();
        m_hints.clear();
    }

    // Hands the edit to the document and returns whether it was carried out; the caller decides
    // which answer is right. Each run also checks that the document keeps no action afterwards,
    // for refused edits as well as for done ones.
    bool F_run(std::unique_ptr<Tools_Application::CUserAction> action)
    {
        const bool done = m_document->F_doUserAction(std::move(action));
        EXPECT_EQ(m_document->F_getKeptActionCount(), 0u);
        return done;
    }
    CCormalInsProject& F_project() const { return *m_document->F_getCormalInsProject(); }
    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    // The suffix goes between the stem and the extension: "-fw" gives job-replay-fw.qdf in the
    // scratch folder.
    std::string F_resultPath(const char* suffix) const
    {
        return F_path(std::string("job-replay") + suffix + ".qdf");
    }

    // The project file and the engine parameters file written from the project as it is now, or
    // the writer's reason when it refuses the project.
    std::string F_projectFile() const
    {
        // Written beside job.tkprjx and not over it, so taking a snapshot leaves the saved project
        // file alone. Each call overwrites the snapshot before it, which is why the text is
        // returned and not the path.
        const std::string path = F_path("state.tkprjx");
        Business_Project::CAdaptorLibrary library;
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        if (!Storage_Xml::F_saveProjectFile(F_project(), path, library, error))
            return "refused: " + (error ? error->F_getMessage() : std::string());
        return F_read(path);
    }
    std::string F_parametersFile() const
    {
        const std::string path = F_path("state-parameters.xml");
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        // A refusal comes back as text and does not fail the test, so it can be compared like a
        // file or even be expected: AddGps looks for the refusal that names the new receiver.
        if (!Storage_Xml::F_savePelkorInsParameters(F_project(), path, true, false, error))
            return "refused: " + (error ? error->F_getMessage() : std::string());
        return F_read(path);
    }

    // Asks every output for intermediate trajectories under the optimized algorithm, as a loaded
    // project may, without touching the document's flags.
    void P_requestIntermediateTrajectory(bool optimized)
    {
        // The flag is set on m_output alone and the algorithm becomes 1 or 0 directly, without an
        // action. No result file is added by this, which leaves that work to the edit under test.
        m_output->P_setIntermediateTrajectory(true);
        F_project().F_getVornaParameters().P_setAlgorithm(optimized ? 1 : 0);
    }
    // Everything but the algorithm is copied from the project as it is, so an action made from
    // this record changes the algorithm only. Given the current algorithm it changes nothing, on
    // which the UnchangedAlgorithm case relies.
    UA::_S_vornaAttributes F_vornaAttributes(int32_t algorithm) const
    {
        const auto& parameters = F_project().F_getVornaParameters();
        return {
            algorithm,
            parameters.F_getInitialDirection(),
            parameters.F_getSystem(),
            parameters.F_getApplication(),
            parameters.F_getSaturation(),
            parameters.F_getSmoothingTime(),
            parameters.F_getAlignmentMode(),
            {parameters.F_getProcessingPeriod().F_getFrom(), parameters.F_getProcessingPeriod().F_getTo()}};
    }
    // The output's present attributes with only the intermediate flag chosen by the caller, so
    // that the edit made from them is about that flag alone.
    UA::_S_outputAttributes F_outputAttributes(bool intermediate) const
    {
        return {m_output->F_getLabel(), m_output->F_isUserSpeed(), intermediate, m_output->F_isHeave(),
                m_output->F_getAltitudeReference()};
    }

    Test_Support::CTemporaryFolder m_temporary{"gui_app_actions"};
    fs::path m_folder;
    std::unique_ptr<CTestDocument> m_document;
    // What the document has told its views since the list was last cleared, in order. The objects
    // are kept as bare addresses and nothing is read through them, so an entry stays usable after
    // its object is gone.
    std::vector<std::pair<int, const void*>> m_hints;
    // This and the pointers below refer to objects the project owns. P_makeDocument sets them
    // anew; after an edit that removes one of them, its pointer may only be compared.
    Business_Processing::CQdfDataFile* m_auxiliary = nullptr;
    Business_Inertial::CGps* m_gps = nullptr;
    Business_Inertial::CDvl* m_bottom = nullptr;
    Business_Inertial::CDvl* m_water = nullptr;
    Business_Processing_Ins::CAltitudeMode* m_altitudeMode = nullptr;
    Business_Processing_Ins::COutputParameters* m_output = nullptr;
};

using TFixture = QorUserActionsTest;
using TAction = std::unique_ptr<Tools_Application::CUserAction>;
using THints = std::vector<std::pair<int, const void*>>;

// One edit: how to set the project up for it, the action, and what it must leave.
struct SActionCase
{
    const char* name;
    // These members are functions because the table is built before the case's own document is:
    // they fetch the objects when they are called. What this one changes is forgotten before the
    // edit runs.
    std::function<void(TFixture&)> prepare;
    std::function<TAction(TFixture&)> make;
    // The hints, in order, with the object each one names.
    std::function<THints(TFixture&)> hints;
    std::function<void(TFixture&)> check;
    // A text the parameters file holds afterwards (none: not checked).
    const char* parametersText;
};

// New sensors are appended, so the last one is the one just added. It is returned as the plain
// address that a hint carries.
const void* F_lastSensor(TFixture& test)
{
    return test.F_project().F_getAidingSensors().back().get();
}

// Objects added to the project and removed from it.
std::vector<SActionCase> F_additionAndRemovalCases()
{
    const auto none = [](TFixture&) {};
    return {
        {"AddGps", none,
         [](TFixture& t) -> TAction { return std::make_unique<UA::CAddGps>(t.m_document.get()); },
         [](TFixture& t) {
             return THints{{UA::E_hintAidingSensorAdded, F_lastSensor(t)}};
         },
         [](TFixture& t)
         {
             const auto* gps = dynamic_cast<const Business_Inertial::CGps*>(
                 t.F_project().F_getAidingSensors().back().get());
             ASSERT_NE(gps, nullptr);
             // Blank until typed: the check reports the three lever-arm values.
             for (std::size_t axis = 0; axis < 3; ++axis)
             {
                 EXPECT_TRUE(gps->F_getLeverArm().F_getValue(axis).F_isSet());
                 EXPECT_FALSE(gps->F_getLeverArm().F_getValue(axis).F_isValid());
             }
             const auto* parameters = t.F_project().F_getVornaParameters().F_getAidingSensorParameters(gps);
             // The project keeps the processing parameters apart from the sensor and finds them by
             // its address. Adding a sensor has to create them too, already enabled.
             ASSERT_NE(parameters, nullptr);
             EXPECT_TRUE(parameters->F_isEnabled());
             // Labelled as a project from a configuration labels its first receiver.
             EXPECT_EQ(gps->F_getLabel(), "gps1");
         },
         "refused: no valid value for 'xv1' of gps 'gps1'"},
        {"AddDvlAddsTwoLinkedTracksWithOneHint", none,
         [](TFixture& t) -> TAction { return std::make_unique<UA::CAddDvl>(t.m_document.get()); },
         [](TFixture& t)
         {
             // The two new tracks are the last in the list, with the bottom track first, and it is
             // the bottom track that the single hint names.
             const auto& sensors = t.F_project().F_getAidingSensors();
             return THints{{UA::E_hintAidingSensorAdded, sensors[sensors.size() - 2].get()}};
         },
         [](TFixture& t)
         {
             const auto& sensors = t.F_project().F_getAidingSensors();
             ASSERT_EQ(sensors.size(), 5u);
             auto* bottom = dynamic_cast<Business_Inertial::CDvl*>(sensors[3].get());
             auto* water = dynamic_cast<Business_Inertial::CDvl*>(sensors[4].get());
             ASSERT_TRUE(bottom != nullptr && water != nullptr);
             EXPECT_EQ(bottom->F_getTrack(), Business_Inertial::CDvl::s_trackBottom);
             EXPECT_EQ(water->F_getTrack(), Business_Inertial::CDvl::s_trackWater);
             // Checked from both ends, because a link set on one track only would pass a single
             // check.
             EXPECT_EQ(bottom->F_getPartner(), water);
             EXPECT_EQ(water->F_getPartner(), bottom);
             // One label for the two halves of the DVL.
             EXPECT_EQ(bottom->F_getLabel(), "dvl1");
             EXPECT_EQ(water->F_getLabel(), "dvl1");
         },
         "refused: "},
        {"AddAltitudeModeWithOpenBounds", none,
         [](TFixture& t) -> TAction { return std::make_unique<UA::CAddAltitudeMode>(t.m_document.get()); },
         [](TFixture& t)
         {
             return THints{{UA::E_hintAltitudeModeAdded,
                            t.F_project().F_getVornaParameters().F_getAltitudeModes().back().get()}};
         },
         [](TFixture& t)
         {
             const auto& period = *t.F_project().F_getVornaParameters().F_getAltitudeModes().back();
             EXPECT_EQ(period.F_getMode(), -1);
             // An open bound is valid although nobody set it, and its time is undefined: it means
             // no limit, not a wrong entry. The parameters file accordingly shows both periods
             // with a mode and no times.
             EXPECT_FALSE(period.F_getFrom().F_isSet());
             EXPECT_TRUE(period.F_getFrom().F_isValid());
             EXPECT_TRUE(period.F_getFrom().F_getValue().F_isUndefined());
             EXPECT_TRUE(period.F_getTo().F_getValue().F_isUndefined());
         },
         "<altitudeMode mode=\"live\"/>\n    <altitudeMode mode=\"live\"/>"},
        {"AddUserSdOfASensor", none,
         [](TFixture& t) -> TAction { return std::make_unique<UA::CAddUserSd>(t.m_document.get(), t.m_gps); },
         [](TFixture& t)
         {
             return THints{{UA::E_hintUserSdAdded, t.F_project()
                                                       .F_getVornaParameters()
                                                       .F_getAidingSensorParameters(t.m_gps)
                                                       ->F_getUserSds()
                                                       .back()
                                                       .get()}};
         },
         [](TFixture& t)
         {
             const auto& sd = *t.F_project()
                                   .F_getVornaParameters()
                                   .F_getAidingSensorParameters(t.m_gps)
                                   ->F_getUserSds()
                                   .back();
             // A blank value does not stop the writer here: the parameters file is still written,
             // with the new entry in it, unlike the blank lever arm of a new GPS.
             EXPECT_EQ(sd.F_getAxis(), 0);
             EXPECT_TRUE(sd.F_getValue().F_isBlank());
         },
         "<userSd mode=\"raw-data\"/>"},
        {"RemoveDvlRemovesBothTracks", none,
         [](TFixture& t) -> TAction
         { return std::make_unique<UA::CRemoveDvl>(t.m_document.get(), t.m_water); },
         [](TFixture& t) {
             // The edit is given the water track and has to take its partner along. The hint for
             // the given track comes first, and of the three sensors only the GPS is left.
             return THints{{UA::E_hintAidingSensorRemoved, t.m_water},
                           {UA::E_hintAidingSensorRemoved, t.m_bottom}};
         },
         [](TFixture& t) { EXPECT_EQ(t.F_project().F_getAidingSensors().size(), 1u); }, nullptr},
        {"RemoveAltitudeMode", none,
         [](TFixture& t) -> TAction
         { return std::make_unique<UA::CRemoveAltitudeMode>(t.m_document.get(), t.m_altitudeMode); },
         [](TFixture& t) {
             return THints{{UA::E_hintAltitudeModeRemoved, t.m_altitudeMode}};
         },
         [](TFixture& t) { EXPECT_TRUE(t.F_project().F_getVornaParameters().F_getAltitudeModes().empty()); },
         nullptr},
    };
}

// Changes of a mode's or an aiding sensor's values.
std::vector<SActionCase> F_changeCases()
{
    const auto none = [](TFixture&) {};
    return {
        {"ChangeAltitudeModeKeepsStartAndEndApart", none,
         [](TFixture& t) -> TAction
         {
             // Start and end differ, so that an exchange of the two would show in the texts read
             // back.
             return std::make_unique<UA::CChangeAltitudeModeAttributes>(
                 t.m_document.get(), t.m_altitudeMode, 2,
                 UA::_S_periodInput{F_time("10", 10), F_time("20", 20)});
         },
         [](TFixture& t) {
             return THints{{UA::E_hintAltitudeModeChanged, t.m_altitudeMode}};
         },
         [](TFixture& t)
         {
             EXPECT_EQ(t.m_altitudeMode->F_getMode(), 2);
             EXPECT_EQ(t.m_altitudeMode->F_getFrom().F_getText(), "10");
             EXPECT_EQ(t.m_altitudeMode->F_getTo().F_getText(), "20");
         },
         nullptr},
        {"ChangeCurrentModelingKeepsEachValueInItsPlace", none,
         [](TFixture& t) -> TAction
         {
             return std::make_unique<UA::CChangeCurrentModelingAttributes>(
                 t.m_document.get(),
                 UA::_S_currentModeling{TInput("0.5", 0.5), TInput("600", 600.0), TInput("2000", 2000.0)});
         },
         [](TFixture&) {
             return THints{{UA::E_hintCurrentModeling, nullptr}};
         },
         [](TFixture& t)
         {
             const auto& modeling = t.F_project().F_getVornaParameters().F_getCurrentModeling();
             EXPECT_EQ(modeling.F_getAmplitude().F_getValue(), 0.5);
             EXPECT_EQ(modeling.F_getTime().F_getValue(), 600.0);
             EXPECT_EQ(modeling.F_getDistance().F_getValue(), 2000.0);
         },
         nullptr},
        {"ChangeLeverArmOfOneDvlTrackChangesBoth", none,
         [](TFixture& t) -> TAction
         {
             // The edit receives just the address of the bottom track's lever arm, and still the
             // water track must end up with 4, 5 and 6 as well. One hint covers the pair.
             return std::make_unique<UA::CChangeLeverArmAttributes>(
                 t.m_document.get(), &t.m_bottom->F_getLeverArm(), TInput("4", 4.0), TInput("5", 5.0),
                 TInput("6", 6.0));
         },
         [](TFixture& t) {
             return THints{{UA::E_hintLeverArm, &t.m_bottom->F_getLeverArm()}};
         },
         [](TFixture& t)
         {
             for (const Business_Inertial::CDvl* track : {t.m_bottom, t.m_water})
             {
                 EXPECT_EQ(track->F_getLeverArm().F_getXv1().F_getValue(), 4.0);
                 EXPECT_EQ(track->F_getLeverArm().F_getXv2().F_getValue(), 5.0);
                 EXPECT_EQ(track->F_getLeverArm().F_getXv3().F_getValue(), 6.0);
             }
         },
         "<leverArm xv1=\"4\" xv2=\"5\" xv3=\"6\"/>"},
        {"ChangeDvlScaleFactorChangesOneTrack", none,
         [](TFixture& t) -> TAction {
             // Unlike the lever arm, the scale factor belongs to a single track: the bottom track
             // goes to 1.01 while the water track keeps the 1.0 the fixture gave it. The file
             // shows the number with eight decimals, as 1.01000000.
             return std::make_unique<UA::CChangeDvlAttributes>(t.m_document.get(), t.m_bottom,
                                                               TInput("1.01", 1.01));
         },
         [](TFixture& t) {
             return THints{{UA::E_hintAidingSensorChanged, t.m_bottom}};
         },
         [](TFixture& t)
         {
             EXPECT_EQ(t.m_bottom->F_getScaleFactor().F_getValue(), 1.01);
             EXPECT_EQ(t.m_water->F_getScaleFactor().F_getValue(), 1.0);
         },
         "<scaleFactor>1.01000000</scaleFactor>"},
        {"ChangeAidingSensorDataSourceToAChannel", none,
         [](TFixture& t) -> TAction
         {
             // A source is a data file together with a channel label. The project keeps it outside
             // the sensor, so both halves are read back through the project.
             return std::make_unique<UA::CChangeAidingSensorDataSource>(t.m_document.get(), t.m_gps,
                                                                        t.m_auxiliary, "GPS.1");
         },
         [](TFixture& t) {
             return THints{{UA::E_hintAidingSensorChanged, t.m_gps}};
         },
         [](TFixture& t)
         {
             const auto* source = t.F_project().F_getAidingSensorDataSource(t.m_gps);
             ASSERT_NE(source, nullptr);
             EXPECT_EQ(source->F_getDataFile(), t.m_auxiliary);
             EXPECT_EQ(source->F_getChannelLabel(), "GPS.1");
         },
         nullptr},
    };
}

// Choices of the processing: its algorithm, the intermediate results, the user SDs.
std::vector<SActionCase> F_processingOptionCases()
{
    const auto none = [](TFixture&) {};
    return {
        {"AlgorithmToOptimizedAddsTheIntermediateResults",
         [](TFixture& t) { t.P_requestIntermediateTrajectory(false); },
         [](TFixture& t) -> TAction
         {
             // The output already asks for intermediate trajectories, so switching to algorithm 1
             // completes the condition, and the forward and backward results have to join the
             // project in the same edit.
             return std::make_unique<UA::CChangeVornaProcessingParametersAttributes>(t.m_document.get(),
                                                                                     t.F_vornaAttributes(1));
         },
         [](TFixture& t)
         {
             // Both files are announced before the changed attributes, so when the last hint
             // arrives the project already holds the new results.
             return THints{{Application_Base::E_hintDataFileAdded, t.F_project().F_getForwardResultFile()},
                           {Application_Base::E_hintDataFileAdded, t.F_project().F_getBackwardResultFile()},
                           {UA::E_hintVornaAttributes, nullptr}};
         },
         [](TFixture& t)
         {
             const CCormalInsProject& project = t.F_project();
             ASSERT_NE(project.F_getForwardResultFile(), nullptr);
             ASSERT_NE(project.F_getBackwardResultFile(), nullptr);
             EXPECT_EQ(project.F_getForwardResultFile()->F_getPath(), t.F_resultPath("-fw"));
             EXPECT_EQ(project.F_getBackwardResultFile()->F_getPath(), t.F_resultPath("-bw"));
             EXPECT_EQ(project.F_getDataFileLabel(project.F_getForwardResultFile()),
                       "Processing result (forward stage)");
             EXPECT_EQ(project.F_getDataFileLabel(project.F_getBackwardResultFile()),
                       "Processing result (backward stage)");
             EXPECT_EQ(project.F_getVornaParameters().F_getAlgorithm(), 1);
         },
         "optimized"},
        {"AlgorithmToOptimizedWithoutARequestAddsNoFile", none,
         [](TFixture& t) -> TAction
         {
             // Algorithm 1 alone is not enough: with no output asking for intermediate
             // trajectories, the edit changes the attributes and nothing else.
             return std::make_unique<UA::CChangeVornaProcessingParametersAttributes>(t.m_document.get(),
                                                                                     t.F_vornaAttributes(1));
         },
         [](TFixture&) {
             return THints{{UA::E_hintVornaAttributes, nullptr}};
         },
         [](TFixture& t)
         {
             EXPECT_EQ(t.F_project().F_getForwardResultFile(), nullptr);
             EXPECT_EQ(t.F_project().F_getBackwardResultFile(), nullptr);
             // The count is checked besides the two pointers, because a file could have been added
             // without being named as a result.
             EXPECT_EQ(t.F_project().F_getDataFiles().size(), 3u);
         },
         "algorithm=\"optimized\""},
        {"IntermediateTrajectoryOfAnOutputAddsTheIntermediateResults",
         [](TFixture& t) { t.F_project().F_getVornaParameters().P_setAlgorithm(1); },
         [](TFixture& t) -> TAction
         {
             // The same condition met from the other side: the algorithm is already 1, and now the
             // output asks. Both ways must add the same two files.
             return std::make_unique<UA::CChangeOutputParametersAttributes>(t.m_document.get(), t.m_output,
                                                                            t.F_outputAttributes(true));
         },
         [](TFixture& t)
         {
             return THints{{Application_Base::E_hintDataFileAdded, t.F_project().F_getForwardResultFile()},
                           {Application_Base::E_hintDataFileAdded, t.F_project().F_getBackwardResultFile()},
                           {UA::E_hintOutputChanged, t.m_output}};
         },
         [](TFixture& t)
         {
             EXPECT_TRUE(t.m_output->F_isIntermediateTrajectory());
             EXPECT_NE(t.F_project().F_getForwardResultFile(), nullptr);
             EXPECT_NE(t.F_project().F_getBackwardResultFile(), nullptr);
         },
         nullptr},
        {"UserSdScaledWithABlankValueStartsAtOne",
         [](TFixture& t)
         { ASSERT_TRUE(t.F_run(std::make_unique<UA::CAddUserSd>(t.m_document.get(), t.m_gps))); },
         [](TFixture& t) -> TAction
         {
             auto* sd = t.F_project()
                            .F_getVornaParameters()
                            .F_getAidingSensorParameters(t.m_gps)
                            ->F_getUserSds()
                            .back()
                            .get();
             // Set directly to 1, so that going to mode 2 is a real change whatever mode a new
             // entry starts with.
             sd->P_setMode(1);
             return std::make_unique<UA::CChangeUserSdAttributes>(
                 t.m_document.get(), sd, 2, 0, TInput(" "),
                 UA::_S_periodInput{sd->F_getFrom(), sd->F_getTo()});
         },
         [](TFixture& t)
         {
             return THints{{UA::E_hintUserSdChanged, t.F_project()
                                                         .F_getVornaParameters()
                                                         .F_getAidingSensorParameters(t.m_gps)
                                                         ->F_getUserSds()
                                                         .back()
                                                         .get()}};
         },
         [](TFixture& t)
         {
             const auto& sd = *t.F_project()
                                   .F_getVornaParameters()
                                   .F_getAidingSensorParameters(t.m_gps)
                                   ->F_getUserSds()
                                   .back();
             EXPECT_EQ(sd.F_getMode(), 2);
             // For a blank text in mode 2 the edit supplies 1.0 itself. The value is valid but not
             // set, which keeps it apart from a 1 that the user typed.
             EXPECT_EQ(sd.F_getValue().F_getValue(), 1.0);
             EXPECT_FALSE(sd.F_getValue().F_isSet());
             EXPECT_TRUE(sd.F_getValue().F_isValid());
         },
         nullptr},
    };
}

// Joins the three groups into one table, in order. Each call of a group returns a vector of its
// own that nobody else uses, so its cases can be moved out instead of copied.
std::vector<SActionCase> F_successfulCases()
{
    std::vector<SActionCase> cases;
    for (std::vector<SActionCase> (*group)() :
         {&F_additionAndRemovalCases, &F_changeCases, &F_processingOptionCases})
        for (SActionCase& edit : group())
            cases.push_back(std::move(edit));
    return cases;
}

TEST_F(QorUserActionsTest, EachEditLeavesTheProjectAndItsParametersAsExpected)
{
    for (const SActionCase& edit : F_successfulCases())
    {
        SCOPED_TRACE(edit.name);
        // Each case gets a new document, so no edit builds on what the one before it left.
        P_makeDocument();
        edit.prepare(*this);
        P_forgetPreparation();
        // Taken after the preparation, so that a difference found later is not owed to the
        // preparation.
        const std::string parametersBefore = F_parametersFile();
        TAction action = edit.make(*this);
        ASSERT_TRUE(F_run(std::move(action)));
        EXPECT_TRUE(m_document->F_isModified());
        EXPECT_TRUE(m_document->F_isProcessingChanged());
        EXPECT_TRUE(m_document->m_messages.empty());
        // Removed objects are compared by address only.
        EXPECT_EQ(m_hints, edit.hints(*this));
        edit.check(*this);
        const std::string parameters = F_parametersFile();
        // A successful edit has to change this text even when the project can no longer be
        // written: after AddGps it turns from a file into the writer's reason for refusing.
        EXPECT_NE(parameters, parametersBefore);
        if (edit.parametersText != nullptr)
        {
            EXPECT_NE(parameters.find(edit.parametersText), std::string::npos) << parameters;
        }
    }
}

// An edit that must be refused: how to set it up, the action, and the text of the one warning it
// shows (none: silent).
struct SRefusedCase
{
    const char* name;
    std::function<void(TFixture&)> prepare;
    std::function<TAction(TFixture&)> make;
    const char* message;
};

std::vector<SRefusedCase> F_refusedCases()
{
    const auto none = [](TFixture&) {};
    // A data file of the project already at the path the backward result needs.
    const auto takeBackwardPath = [](TFixture& t) { t.F_project().F_addDataFile(t.F_resultPath("-bw")); };
    return {
        {"ResultFileAsSensorSource", none,
         [](TFixture& t) -> TAction
         {
             auto* result = t.F_project().F_findDataFile(t.F_project().F_getResultFile()->F_getPath());
             return std::make_unique<UA::CChangeAidingSensorDataSource>(t.m_document.get(), t.m_gps, result,
                                                                        "INS");
         },
         "It is not possible to feed aiding sensors with a result file of the processing"},
        {"ResultFileAsPressureSource", none,
         [](TFixture& t) -> TAction
         {
             return std::make_unique<UA::CChangeAtmosphericPressureDataSource>(
                 t.m_document.get(), t.F_project().F_getResultFile(), "INS");
         },
         "It is not possible to feed aiding sensors with a result file of the processing"},
        {"ResultFileAsSynchronizationSource",
         [](TFixture& t) {
             // The output has no synchronized output to begin with, so one is added first for the
             // refused edit to work on.
             ASSERT_TRUE(
                 t.F_run(std::make_unique<UA::CAddSynchronizedOutput>(t.m_document.get(), t.m_output)));
         },
         [](TFixture& t) -> TAction
         {
             return std::make_unique<UA::CChangeSynchronizedOutputAttributes>(
                 t.m_document.get(), t.m_output->F_getSynchronizedOutputs().back().get(),
                 t.F_project().F_getResultFile(), "INS", "label",
                 UA::_S_periodInput{F_time("1", 1), F_time("2", 2)});
         },
         "It is not possible to synchronize output with a result file of the processing."},
        {"OptimizedAlgorithmWhoseBackwardResultCannotBeAdded",
         [takeBackwardPath](TFixture& t)
         {
             // Only the backward path is taken, so the forward result could be added before the
             // trouble shows. The edit has to leave no trace of it, and the algorithm must stay 0.
             t.P_requestIntermediateTrajectory(false);
             takeBackwardPath(t);
         },
         [](TFixture& t) -> TAction
         {
             return std::make_unique<UA::CChangeVornaProcessingParametersAttributes>(t.m_document.get(),
                                                                                     t.F_vornaAttributes(1));
         },
         "This data file is already referenced in this project."},
        {"IntermediateTrajectoryWhoseBackwardResultCannotBeAdded",
         [takeBackwardPath](TFixture& t)
         {
             // The counterpart for the output's own edit: the algorithm is 1 already, so asking
             // for intermediate trajectories needs both result files and meets the taken path.
             t.F_project().F_getVornaParameters().P_setAlgorithm(1);
             takeBackwardPath(t);
         },
         [](TFixture& t) -> TAction
         {
             return std::make_unique<UA::CChangeOutputParametersAttributes>(t.m_document.get(), t.m_output,
                                                                            t.F_outputAttributes(true));
         },
         "This data file is already referenced in this project."},
        {"PeriodOfASensorWithoutParameters",
         [](TFixture& t) { t.F_project().F_getVornaParameters().F_removeAidingSensorParameters(t.m_gps); },
         [](TFixture& t) -> TAction
         { return std::make_unique<UA::CAddOperatingMode>(t.m_document.get(), t.m_gps); },
         nullptr},
        {"RemovalOfAPeriodTheProjectDoesNotHold", none,
         [](TFixture& t) -> TAction
         {
             // Static, because the action keeps the address and runs after this function has
             // returned, when a local object would be gone. The period is of the right type but is
             // not in the project's list, so there is nothing to remove.
             static Business_Processing_Ins::CAltitudeMode foreign;
             return std::make_unique<UA::CRemoveAltitudeMode>(t.m_document.get(), &foreign);
         },
         nullptr},
        {"UnchangedLeverArm", none,
         [](TFixture& t) -> TAction
         {
             // The present values are handed back unchanged. An edit that alters nothing counts as
             // refused, but silently: no message, no modified flag and no hint to the views. The
             // two cases that follow hold labels and the algorithm to the same rule.
             const auto& arm = t.m_gps->F_getLeverArm();
             return std::make_unique<UA::CChangeLeverArmAttributes>(t.m_document.get(),
                                                                    &t.m_gps->F_getLeverArm(), arm.F_getXv1(),
                                                                    arm.F_getXv2(), arm.F_getXv3());
         },
         nullptr},
        {"UnchangedLabelAndLocation", none,
         [](TFixture& t) -> TAction
         {
             return std::make_unique<UA::CChangeAidingSensorAttributes>(
                 t.m_document.get(), t.m_water, t.m_water->F_getLabel(), t.m_water->F_getMountingLocation());
         },
         nullptr},
        {"UnchangedAlgorithm", none,
         [](TFixture& t) -> TAction
         {
             return std::make_unique<UA::CChangeVornaProcessingParametersAttributes>(
                 t.m_document.get(),
                 t.F_vornaAttributes(t.F_project().F_getVornaParameters().F_getAlgorithm()));
         },
         nullptr},
        {"WaterProfileDatabaseWithTwoProfiles",
         [](TFixture& t)
         {
             // The second profile has no label, and still it counts: a definition takes exactly
             // one profile, so two make the database unusable.
             P_writeWaterProfiles(t.F_path("two.db"),
                                  {"1, 'a', '2020-06-15', 45, 5", "2, NULL, '2020-06-16', 46, 6"});
         },
         [](TFixture& t) -> TAction
         { return std::make_unique<UA::CAddWaterProfileDefinition>(t.m_document.get(), t.F_path("two.db")); },
         "This water profile is not valid."},
        {"WaterProfileAddedTwice",
         [](TFixture& t)
         {
             // The first definition is added by a real edit during the preparation, so the refused
             // one meets a path that the project already references.
             P_writeWaterProfiles(t.F_path("one.db"), {"1, 'cast', '2020-06-15 12:30:00', 45, 5"});
             ASSERT_TRUE(t.F_run(
                 std::make_unique<UA::CAddWaterProfileDefinition>(t.m_document.get(), t.F_path("one.db"))));
             t.m_document->P_setModified(false);
             t.m_document->P_setProcessingChanged(false);
         },
         [](TFixture& t) -> TAction
         { return std::make_unique<UA::CAddWaterProfileDefinition>(t.m_document.get(), t.F_path("one.db")); },
         "Water profile definition creation failed. This data file is already referenced in the project."},
    };
}

TEST_F(QorUserActionsTest, ARefusedEditLeavesTheProjectAndItsParametersByteForByte)
{
    // Refused edits go through the same steps as the successful ones, with the opposite
    // expectations. Hints outside the range of the processing edits are let through, so a file
    // that is added and taken back again may still be announced to the views.
    for (const SRefusedCase& edit : F_refusedCases())
    {
        SCOPED_TRACE(edit.name);
        P_makeDocument();
        edit.prepare(*this);
        P_forgetPreparation();
        const std::string project = F_projectFile();
        const std::string parameters = F_parametersFile();
        const bool modified = m_document->F_isModified();
        TAction action = edit.make(*this);
        EXPECT_FALSE(F_run(std::move(action)));
        // Comparing the whole written files finds any leftover, for example a forward result that
        // stayed after the backward one could not be added, without listing what might be left.
        EXPECT_EQ(F_projectFile(), project);
        EXPECT_EQ(F_parametersFile(), parameters);
        EXPECT_EQ(m_document->F_isModified(), modified);
        EXPECT_FALSE(m_document->F_isProcessingChanged());
        // No edit of the processing parameters reaches the views.
        for (const auto& [hint, object] : m_hints)
            EXPECT_TRUE(hint < UA::E_hintVornaAttributes || hint > UA::E_hintWaterProfileRemoved) << hint;
        if (edit.message == nullptr)
        {
            EXPECT_TRUE(m_document->m_messages.empty());
        }
        else
        {
            // Exactly one warning is allowed. The expected text need only be a part of it, so
            // whatever else the message says is not fixed here.
            ASSERT_EQ(m_document->m_messages.size(), 1u);
            EXPECT_NE(m_document->m_messages[0].find(edit.message), std::string::npos)
                << m_document->m_messages[0];
        }
    }
}

TEST_F(QorUserActionsTest, SwitchingTheAlgorithmBackRemovesTheIntermediateResultsButKeepsTheirFiles)
{
    P_requestIntermediateTrajectory(false);
    ASSERT_TRUE(F_run(std::make_unique<UA::CChangeVornaProcessingParametersAttributes>(
        m_document.get(), F_vornaAttributes(1))));
    // No processing runs in this test, so a file is put where the forward result would be. It has
    // to survive when the project drops its reference to it.
    std::ofstream(F_resultPath("-fw")) << "forward";
    ASSERT_TRUE(F_run(std::make_unique<UA::CChangeVornaProcessingParametersAttributes>(
        m_document.get(), F_vornaAttributes(0))));
    EXPECT_EQ(F_project().F_getForwardResultFile(), nullptr);
    EXPECT_EQ(F_project().F_getBackwardResultFile(), nullptr);
    // Asked by path as well, since a result pointer set to null would not prove that the entry has
    // left the list of data files.
    EXPECT_FALSE(F_project().F_hasDataFile(F_resultPath("-fw")));
    EXPECT_FALSE(F_project().F_hasDataFile(F_resultPath("-bw")));
    EXPECT_TRUE(fs::exists(F_resultPath("-fw")));
    EXPECT_EQ(F_project().F_getVornaParameters().F_getAlgorithm(), 0);
}

TEST_F(QorUserActionsTest, OutputLabelsTakeTheFirstFreeNumber)
{
    // The fixture's document added output-01.
    ASSERT_EQ(m_output->F_getLabel(), "output-01");
    ASSERT_TRUE(F_run(std::make_unique<UA::CAddOutputParameters>(m_document.get())));
    EXPECT_EQ(F_project().F_getOutputs().back()->F_getLabel(), "output-02");
    // Added to the project directly and not by an action, so a mere count of the actions run would
    // give output-03 again. With 01, 02 and 03 taken, the next label has to be output-04.
    F_project().F_addOutput("output-03");
    ASSERT_TRUE(F_run(std::make_unique<UA::CAddOutputParameters>(m_document.get())));
    EXPECT_EQ(F_project().F_getOutputs().back()->F_getLabel(), "output-04");
    // A new document counts from 1 again.
    P_makeDocument();
    EXPECT_EQ(m_output->F_getLabel(), "output-01");
}

TEST_F(QorUserActionsTest, SensorLabelsFollowTheRuleButNeverClashWithTheSensorItself)
{
    // Returns the label the sensor really got, which may differ from the one asked for. F_run must
    // succeed each time, so each call has to change something: the one that repeats the label
    // "Recepteu" changes the location.
    const auto rename =
        [this](Business_Inertial::CAidingSensor* sensor, const std::string& label, int32_t location = 0)
    {
        EXPECT_TRUE(F_run(
            std::make_unique<UA::CChangeAidingSensorAttributes>(m_document.get(), sensor, label, location)));
        return sensor->F_getLabel();
    };
    // The label rule shows in this test's examples. Labels have eight characters at most and
    // accents are dropped, so "Récepteur principal" becomes "Recepteu". A space becomes an
    // underscore, as in "dvl_one". A number that makes a label unique takes its room from the
    // label: "Recept-2" again has eight characters.
    EXPECT_EQ(rename(m_gps, "Récepteur principal"), "Recepteu");
    // Only the location changes: the label stays, not "Recepteu-2" against itself.
    EXPECT_EQ(rename(m_gps, "Recepteu", 1), "Recepteu");
    EXPECT_EQ(m_gps->F_getMountingLocation(), 1);
    // Both tracks of a DVL are renamed with one label, as its item does; neither clashes with the other.
    EXPECT_EQ(rename(m_bottom, "dvl one"), "dvl_one");
    EXPECT_EQ(rename(m_water, "dvl one"), "dvl_one");
    // Another sensor's label is made unique.
    EXPECT_EQ(rename(m_bottom, "Recepteu"), "Recept-2");
}

TEST(WaterProfileSummaryQuery, CountsEveryProfileAndReadsTheOneThereIs)
{
    const Test_Support::CTemporaryFolder temporary("gui_app_water");
    const fs::path folder = temporary.F_folder();
    struct SCase
    {
        const char* name;
        std::vector<std::string> rows;
        // Whether the read succeeds at all. A database with no profile or with two is still read
        // successfully; it is the count that tells the caller whether the profile can be used.
        bool read;
        int32_t count;
        bool labelled;
    };
    const SCase cases[] = {
        {"one", {"1, 'Brest ÉTÉ', '2020-06-15 12:30:45.250010', 48.38, -4.49"}, true, 1, true},
        {"empty", {}, true, 0, false},
        {"unlabelled", {"1, NULL, '2020-06-15', 48.38, -4.49"}, true, 1, false},
        // An unlabelled second row makes the database ambiguous as well.
        {"labelled and unlabelled",
         {"1, 'a', '2020-06-15', 1, 2", "2, NULL, '2020-06-16', 3, 4"},
         true,
         2,
         true},
        {"unreadable date", {"1, 'a', 'June 2020', 1, 2"}, false, 1, true},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // Each case has a file named after itself, and the checks after the loop read one.db
        // again.
        const fs::path path = folder / (std::string(entry.name) + ".db");
        P_writeWaterProfiles(path, entry.rows);
        // New for each case, so that nothing read for an earlier one can pass for a result.
        Application_CormalIns::_S_waterProfileSummary summary;
        EXPECT_EQ(Application_CormalIns::F_readWaterProfileSummary(path.string(), summary), entry.read);
        // After a failed read nothing is claimed about the summary, so the count and label given
        // for the unreadable date are not compared.
        if (!entry.read)
            continue;
        EXPECT_EQ(summary.count, entry.count);
        EXPECT_EQ(summary.labelled, entry.labelled);
    }
    Application_CormalIns::_S_waterProfileSummary summary;
    ASSERT_TRUE(Application_CormalIns::F_readWaterProfileSummary((folder / "one.db").string(), summary));
    // The accented letters must come through untouched, unlike those of a sensor label.
    EXPECT_EQ(summary.label, "Brest ÉTÉ");
    EXPECT_EQ(summary.latitude, 48.38);
    EXPECT_EQ(summary.longitude, -4.49);
    Tools_DateTime::_S_calendarFields fields;
    ASSERT_TRUE(summary.dateTime.F_getCalendarFields(fields));
    EXPECT_EQ(fields.year, 2020);
    EXPECT_EQ(fields.month, 6);
    EXPECT_EQ(fields.day, 15);
    EXPECT_EQ(fields.hour, 12);
    EXPECT_EQ(fields.minute, 30);
    EXPECT_EQ(fields.second, 45);
    // The fraction of the second is counted in ticks of 100 ns: 0.250010 s times 10,000,000 gives
    // 2,500,100.
    EXPECT_EQ(fields.subSecondTicks, 2'500'100u);

    // Not a database, and a database without the table.
    std::ofstream(folder / "text.db") << "not a database at all, just some text that is long enough";
    EXPECT_FALSE(Application_CormalIns::F_readWaterProfileSummary((folder / "text.db").string(), summary));
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "other.db").c_str(), &database), SQLITE_OK);
    // This is a real database, so opening it works and the failure has to come from the table that
    // is not there.
    sqlite3_exec(database, "CREATE TABLE OTHER (A INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    EXPECT_FALSE(Application_CormalIns::F_readWaterProfileSummary((folder / "other.db").string(), summary));
    EXPECT_FALSE(Application_CormalIns::F_readWaterProfileSummary((folder / "missing.db").string(), summary));
    // Opening a missing file with SQLite creates it by default. Asking for a summary must not
    // leave an empty database behind.
    EXPECT_FALSE(fs::exists(folder / "missing.db"));
}

TEST_F(QorUserActionsTest, AWaterProfileDefinitionTakesTheProfilesSummary)
{
    P_writeWaterProfiles(F_path("one.db"), {"1, 'cast', '2020-06-15 12:30:00', 45.5, 5.25"});
    ASSERT_TRUE(F_run(std::make_unique<UA::CAddWaterProfileDefinition>(m_document.get(), F_path("one.db"))));
    const auto& definitions = F_project().F_getVornaParameters().F_getWater().F_getProfileDefinitions();
    ASSERT_EQ(definitions.size(), 1u);
    const auto& definition = *definitions.front();
    // The hint has to name the definition held by the project, so the addresses are compared and
    // not the contents.
    EXPECT_EQ(m_hints, (THints{{UA::E_hintWaterProfileAdded, &definition}}));
    EXPECT_EQ(definition.F_getLabel(), "cast");
    // The date comes from the database and nobody typed it, so it is valid without being set.
    EXPECT_FALSE(definition.F_getDateTime().F_isSet());
    EXPECT_TRUE(definition.F_getDateTime().F_getValue().F_isValid());
    EXPECT_EQ(definition.F_getLatitude().F_getValue(), 45.5);
    EXPECT_EQ(definition.F_getLongitude().F_getValue(), 5.25);
}

TEST_F(QorUserActionsTest, TheDocumentKeepsTheFilesTheProjectNeedsAndAsksBeforeClearingASource)
{
    CCormalInsProject& project = F_project();
    Business_Processing::CQdfDataFile* result =
        project.F_findDataFile(project.F_getResultFile()->F_getPath());
    ASSERT_NE(result, nullptr);
    // The project itself needs its result file, so the removal is turned down with a message and
    // no question: there is nothing the user could agree to.
    EXPECT_FALSE(m_document->F_removeDataFile(result));
    EXPECT_EQ(m_document->m_messages,
              std::vector<std::string>{
                  "This file is in use as a data source at the project level, it cannot be removed."});
    EXPECT_TRUE(m_document->m_questions.empty());
    EXPECT_TRUE(project.F_isProjectDataFile(result));

    // Until now no sensor reads this file. Making it the source of the GPS is what brings up the
    // question below.
    ASSERT_TRUE(F_run(
        std::make_unique<UA::CChangeAidingSensorDataSource>(m_document.get(), m_gps, m_auxiliary, "GPS")));
    const std::vector<std::string> question{
        "This file is used as data source. This action will clear the data source."};
    m_document->m_okAnswer = false;
    // After a cancel the file has to stay in the project.
    EXPECT_FALSE(m_document->F_removeDataFile(m_auxiliary));
    EXPECT_EQ(m_document->m_questions, question);
    EXPECT_TRUE(project.F_isProjectDataFile(m_auxiliary));
    m_document->m_okAnswer = true;
    m_document->m_questions.clear();
    EXPECT_TRUE(m_document->F_removeDataFile(m_auxiliary));
    EXPECT_EQ(m_document->m_questions, question);
    // The removal may have destroyed the object behind m_auxiliary, so the file is looked up by
    // its path from here on. The GPS must have lost its source too, or it would refer to a file
    // that is no longer there.
    EXPECT_FALSE(project.F_hasDataFile(F_path("aux.qdf")));
    EXPECT_EQ(project.F_getAidingSensorDataSource(m_gps), nullptr);

    // A file nothing reads goes without a question.
    Business_Processing::CQdfDataFile* unused = project.F_addDataFile(F_path("unused.qdf"));
    m_document->m_questions.clear();
    EXPECT_TRUE(m_document->F_removeDataFile(unused));
    EXPECT_TRUE(m_document->m_questions.empty());
}

TEST_F(QorUserActionsTest, ASensorIsRemovedOnlyOnceTheUserConfirmed)
{
    m_document->m_okAnswer = false;
    EXPECT_FALSE(m_document->F_removeAidingSensor(m_water));
    // One question is enough for both tracks of the DVL.
    EXPECT_EQ(m_document->m_questions,
              std::vector<std::string>{"Do you really want to delete this aiding sensor?"});
    EXPECT_EQ(F_project().F_getAidingSensors().size(), 3u);
    // Asking alone must not mark the document as modified.
    EXPECT_FALSE(m_document->F_isModified());
    m_document->m_okAnswer = true;
    EXPECT_TRUE(m_document->F_removeAidingSensor(m_water));
    // Confirming the removal of the water track takes the bottom track with it, so three sensors
    // become one.
    ASSERT_EQ(F_project().F_getAidingSensors().size(), 1u);
    EXPECT_EQ(F_project().F_getAidingSensors().front().get(), m_gps);
}

TEST_F(QorUserActionsTest, AWaterProfileThatIsNoDatabaseIsOfferedToTheConversion)
{
    using Application_CormalIns::CQorDocument;
    // The command needs a depth sensor.
    EXPECT_FALSE(m_document->F_isProcessingCommandEnabled(CQorDocument::E_commandAddWaterProfileDefinition));
    ASSERT_TRUE(m_document->F_onProcessingCommand(CQorDocument::E_commandAddDepthSensor));
    EXPECT_TRUE(m_document->F_isProcessingCommandEnabled(CQorDocument::E_commandAddWaterProfileDefinition));

    std::ofstream(F_path("cast.txt")) << "depth\ttemperature\n1\t12\n";
    // The text file is what the user picks. It is no SQLite database, so reading it fails and the
    // conversion is offered.
    m_document->m_openPath = F_path("cast.txt");
    // A reference to the project's own list, so it shows each later addition without being fetched
    // again.
    const auto& definitions = F_project().F_getVornaParameters().F_getWater().F_getProfileDefinitions();
    const std::vector<std::string> offer{
        "This file is not a valid CORMAL INS water profile, do you want to start the conversion tool?"};
    m_document->m_okAnswer = false;
    // The command counts as handled even when the user declines the conversion; that nothing was
    // added shows only in the list.
    ASSERT_TRUE(m_document->F_onProcessingCommand(CQorDocument::E_commandAddWaterProfileDefinition));
    EXPECT_EQ(m_document->m_questions, offer);
    EXPECT_TRUE(definitions.empty());

    // The conversion gives a database, which is what the project references.
    P_writeWaterProfiles(F_path("cast.db"), {"1, 'cast', '2021-01-02 03:04:05', 10, 20"});
    m_document->m_okAnswer = true;
    m_document->m_convertedPath = F_path("cast.db");
    ASSERT_TRUE(m_document->F_onProcessingCommand(CQorDocument::E_commandAddWaterProfileDefinition));
    ASSERT_EQ(definitions.size(), 1u);
    EXPECT_EQ(definitions.front()->F_getPath(), F_path("cast.db"));

    // A database is added as it is, without the offer.
    P_writeWaterProfiles(F_path("second.db"), {"1, 'second', '2021-01-02', 10, 20"});
    m_document->m_questions.clear();
    // Called with a path, so neither the file choice nor the conversion path set above plays a
    // part.
    EXPECT_TRUE(m_document->F_addWaterProfileDefinition(F_path("second.db")));
    EXPECT_TRUE(m_document->m_questions.empty());
    EXPECT_EQ(definitions.size(), 2u);
}

TEST_F(QorUserActionsTest, TheUserPeriodsAreReadAgainFromTheirTexts)
{
    // As a project file may leave them: typed texts not read yet, a blank one, and one given by program.
    m_altitudeMode->P_setFrom(TTimeInput("12.5"));
    m_altitudeMode->P_setTo(TTimeInput(" "));
    // A new output rate has an end that nobody typed, which provides the bound given by program.
    ASSERT_TRUE(F_run(std::make_unique<UA::CAddOutputRate>(m_document.get(), m_output)));
    Business_Processing_Ins::COutputRate& rate = *m_output->F_getOutputRates().back();
    rate.P_setFrom(TTimeInput("not a time"));
    // A single call has to reach the altitude mode and the output rate alike.
    m_document->P_refreshUserPeriods();

    EXPECT_TRUE(m_altitudeMode->F_getFrom().F_isValid());
    EXPECT_EQ(m_altitudeMode->F_getFrom().F_getText(), "12.5");
    // 12.5 seconds in ticks, written as 125 * c_ticksPerSecond / 10 to stay in whole numbers.
    EXPECT_EQ(m_altitudeMode->F_getFrom().F_getValue().F_getElapsedTime().F_getTicks(),
              125 * App_Test::c_ticksPerSecond / 10);
    EXPECT_TRUE(m_altitudeMode->F_getTo().F_isValid());
    // A blank text reads as an open bound: valid, with an undefined time.
    EXPECT_TRUE(m_altitudeMode->F_getTo().F_getValue().F_isUndefined());
    // An unreadable text is marked as not valid but is kept as typed, so the user can still see it
    // and correct it.
    EXPECT_FALSE(rate.F_getFrom().F_isValid());
    EXPECT_EQ(rate.F_getFrom().F_getText(), "not a time");
    // With no typed text there is nothing to read, so this end has to come through as open as it
    // was.
    EXPECT_FALSE(rate.F_getTo().F_isSet());
    EXPECT_TRUE(rate.F_getTo().F_getValue().F_isUndefined());
}
} // namespace

namespace
{
// Makes the text agree with the number, as if the user had typed it: %g writes 1.0 as "1". The
// longest text %g can give fits easily in 32 characters.
TInput F_value(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return TInput(text, value);
}

// Values of one record that all differ, so a value written to the wrong place shows.
TEST_F(QorUserActionsTest, RecordsOfSeveralValuesReachTheirOwnPlaces)
{
    // In the record each accuracy follows the values it belongs to, while the project returns it
    // separately. Of the values 1 to 5, the position therefore reads back as 1, 2 and 4, with 3 as
    // the horizontal and 5 as the vertical accuracy.
    ASSERT_TRUE(F_run(std::make_unique<UA::CChangeInitialPositionAttributes>(
        m_document.get(),
        UA::_S_initialPosition{1, F_value(1), F_value(2), F_value(3), F_value(4), F_value(5)})));
    ASSERT_TRUE(F_run(std::make_unique<UA::CChangeInitialAttitudeAttributes>(
        m_document.get(),
        UA::_S_initialAttitude{F_value(11), F_value(12), true, F_value(13), F_value(14), F_value(15)})));
    // Here each speed is followed by its deviation, so 21, 23 and 25 must come back as the speed
    // and 22, 24 and 26 as its deviations.
    ASSERT_TRUE(F_run(std::make_unique<UA::CChangeInitialSpeedAttributes>(
        m_document.get(),
        UA::_S_initialSpeed{F_value(21), F_value(22), F_value(23), F_value(24), F_value(25), F_value(26)})));
    EXPECT_EQ(m_hints, (THints{{UA::E_hintInitialConditions, nullptr},
                               {UA::E_hintInitialConditions, nullptr},
                               {UA::E_hintInitialConditions, nullptr}}));
    const auto& conditions = F_project().F_getVornaParameters().F_getInitialConditions();
    TInput a, b, c;
    EXPECT_EQ(conditions.F_getPositionMode(), 1);
    ASSERT_TRUE(conditions.F_getPosition(a, b, c));
    EXPECT_EQ(a.F_getValue(), 1);
    EXPECT_EQ(b.F_getValue(), 2);
    EXPECT_EQ(conditions.F_getHorizontalAccuracy().F_getValue(), 3);
    EXPECT_EQ(c.F_getValue(), 4);
    EXPECT_EQ(conditions.F_getVerticalAccuracy().F_getValue(), 5);
    // The three variables still hold the position, so the call must be known to have succeeded
    // before they are compared.
    ASSERT_TRUE(conditions.F_getAttitude(a, b, c));
    EXPECT_EQ(a.F_getValue(), 11);
    EXPECT_EQ(conditions.F_getHeadingAccuracy().F_getValue(), 12);
    EXPECT_TRUE(conditions.F_getHeadingAccuracyOnAzimut().F_getValue());
    // The flag was passed as a plain true and not typed, so it has its value without being set.
    EXPECT_FALSE(conditions.F_getHeadingAccuracyOnAzimut().F_isSet());
    EXPECT_EQ(b.F_getValue(), 13);
    EXPECT_EQ(c.F_getValue(), 14);
    EXPECT_EQ(conditions.F_getRollPitchAccuracy().F_getValue(), 15);
    ASSERT_TRUE(conditions.F_getSpeed(a, b, c));
    EXPECT_EQ(a.F_getValue(), 21);
    EXPECT_EQ(b.F_getValue(), 23);
    EXPECT_EQ(c.F_getValue(), 25);
    ASSERT_TRUE(conditions.F_getSpeedSd(a, b, c));
    EXPECT_EQ(a.F_getValue(), 22);
    EXPECT_EQ(b.F_getValue(), 24);
    EXPECT_EQ(c.F_getValue(), 26);

    // Only the path is stored and compared; this test writes no base.sbf.
    ASSERT_TRUE(F_run(std::make_unique<UA::CAddBaseStation>(m_document.get(), F_path("base.sbf"))));
    const auto& gnss = F_project().F_getGnssParameters();
    Business_Gnss::CBaseStation* station = gnss.F_getBaseStations().back().get();
    EXPECT_EQ(gnss.F_getBaseStationDataFile(station), F_path("base.sbf"));
    ASSERT_TRUE(F_run(std::make_unique<UA::CChangeBaseStationAttributes>(
        m_document.get(), station,
        UA::_S_baseStationAttributes{0, "ABCD", "label", true, F_value(31), F_value(32), F_value(33),
                                     "ITRF2014"})));
    EXPECT_EQ(station->F_getKind(), 0);
    EXPECT_EQ(station->F_getId(), "ABCD");
    EXPECT_EQ(station->F_getLabel(), "label");
    EXPECT_TRUE(station->F_isPositionGiven());
    EXPECT_EQ(station->F_getLatitude().F_getValue(), 31);
    EXPECT_EQ(station->F_getLongitude().F_getValue(), 32);
    EXPECT_EQ(station->F_getAltitude().F_getValue(), 33);
    EXPECT_EQ(station->F_getReferenceFrame(), "ITRF2014");
    // A station the project does not hold is not written.
    Business_Gnss::CBaseStation foreign;
    // The new station object is of the right type, but the edit must find it among the project's
    // own stations and refuses when it does not.
    EXPECT_FALSE(
        F_run(std::make_unique<UA::CChangeBaseStationDataFile>(m_document.get(), &foreign, "x.sbf")));
}
} // namespace

namespace
{
TEST_F(QorUserActionsTest, AnSbfFileBecomesTheDataFileOfANewBaseStationOnceAccepted)
{
    const auto& gnss = F_project().F_getGnssParameters();
    const std::string path = F_path("base.sbf");
    // The GNSS parameters start out disabled, and this is checked first: the user is told why and
    // is not asked about a station that could not be added.
    EXPECT_FALSE(m_document->F_addSbfBaseStation(path));
    EXPECT_EQ(m_document->m_messages,
              std::vector<std::string>{
                  "This operation can only be performed if the GNSS processing parameters are enabled."});
    EXPECT_TRUE(m_document->m_questions.empty());

    // Enabled directly in the project and not by an edit, so it adds no hint to the list checked
    // below.
    F_project().F_getGnssParameters().P_setEnabled(true);
    m_document->m_okAnswer = false;
    EXPECT_FALSE(m_document->F_addSbfBaseStation(path));
    EXPECT_EQ(
        m_document->m_questions,
        std::vector<std::string>{"Do you want to add a GNSS base station using this file as data file?"});
    EXPECT_TRUE(gnss.F_getBaseStations().empty());

    m_document->m_okAnswer = true;
    EXPECT_TRUE(m_document->F_addSbfBaseStation(path));
    ASSERT_EQ(gnss.F_getBaseStations().size(), 1u);
    EXPECT_EQ(gnss.F_getBaseStationDataFile(gnss.F_getBaseStations().front().get()), path);
    // A single hint after three attempts: the two that added nothing told the views nothing.
    EXPECT_EQ(m_hints, (THints{{UA::E_hintBaseStationAdded, gnss.F_getBaseStations().front().get()}}));

    m_document->m_messages.clear();
    // The answer is still OK, so it is the path already in use that stops the second station.
    EXPECT_FALSE(m_document->F_addSbfBaseStation(path));
    EXPECT_EQ(m_document->m_messages,
              std::vector<std::string>{"This file is already associated with a GNSS base station."});
    EXPECT_EQ(gnss.F_getBaseStations().size(), 1u);
}
} // namespace
