// The new-project wizard's checks and the completion of the project it builds.
#include "business/data_files/data_file_type.h"
#include "business/processing/output_parameters.h"
#include "business/project/qdf_data_source.h"
#include "business/project/spatial_reference.h"
#include "business/sensors/aiding_sensor.h"
#include "business/views/1d_graphic_sheet.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/framework/property_grid_items.h"
#include "platform/tests/support/temporary_folder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using Application_CormalIns::CQorNewProjectWizard;

// Drops the application's messages; the tests look only at those of the wizard and the document.
class CTestApplication : public Application_CormalIns::CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;

  protected:
    void P_showMessage(E_messageKind, const std::string&) override {}
};

// Replaces the wizard's warnings, questions and output by records, so that F_build runs unattended
// and a test can read afterwards what the user would have been told.
class CTestWizard : public CQorNewProjectWizard
{
  public:
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_questions;
    std::string m_output;
    // The answer given to each question. True lets a build go on; the overwriting check sets it to
    // false to stand for Cancel.
    bool m_ok = true;

  protected:
    void P_showWarning(const std::string& text) override { m_warnings.push_back(text); }
    bool F_askOkCancel(const std::string& text) override
    {
        m_questions.push_back(text);
        return m_ok;
    }
    // The pieces are joined without a separator, so tests search this text instead of comparing it
    // whole.
    void P_appendOutput(const std::string& text) override { m_output += text; }
};

class CTestDocument : public Application_CormalIns::CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
};

// Gives each test an initialised application and a scratch folder holding one INS file,
// mission.qdf. Wizards and documents are made by the tests themselves, after the application
// exists and within its lifetime.
class QorNewProjectWizardTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_application = std::make_unique<CTestApplication>(m_argc, m_argv);
        // Both paths are set before InitInstance, so the application starts on the scratch folder
        // and not on a user's settings.
        m_application->P_setProgramFolder(m_folder.string());
        m_application->P_setSettingsPath(F_path("CormalIns.conf.xml"));
        ASSERT_TRUE(m_application->InitInstance());
        P_writeImuFile("mission.qdf");
    }
    void TearDown() override
    {
        // The hooks are shared by the whole process. A conversion installed by a test captures
        // that test's local variables by reference, so it must not stay behind for the next one,
        // even when an ASSERT has left the test early.
        Application_CormalIns::F_getProgramHooks() = Application_CormalIns::SQorProgramHooks();
        m_application->ExitInstance();
        m_application.reset();
    }
    // An empty name gives the scratch folder itself, with a closing separator; the refused-input
    // cases use that as their valid folder.
    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    void P_writeImuFile(const std::string& name)
    {
        App_Test::CImuFileWriter writer(F_path(name));
        // Two of these values are read back later: the start at 10 seconds as the start of the
        // graphic sheet's period, and 200.0 as the IMU frequency.
        ASSERT_TRUE(writer.F_writeRun(10 * App_Test::c_ticksPerSecond, 200.0, 600, 20, 1));
    }
    // Fills everything but the name and folder, which the wizard derives from the INS file. An
    // empty configuration asks for a blank project, an empty additional field for no further data
    // file.
    void P_fill(CTestWizard& wizard, const std::string& configuration = {},
                const std::string& additional = {})
    {
        // The file goes in through the wizard's own method and not through the edit's text,
        // because this call also fills the empty name and folder.
        wizard.P_setChosenInsFiles({F_path("mission.qdf")});
        wizard.F_getConfigurationEdit().setText(QString::fromStdString(configuration));
        wizard.F_getAdditionalEdit().setText(QString::fromStdString(additional));
    }

    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    Test_Support::CTemporaryFolder m_temporary{"gui_app_wizard"};
    fs::path m_folder;
    std::unique_ptr<CTestApplication> m_application;
};

// Each case spoils one input and keeps the other two valid, so the message and the focus can only
// come from that input.
TEST_F(QorNewProjectWizardTest, RefusedInputsNameTheFieldAtFault)
{
    // The file must exist: the last case expects "is not a folder", where a path leading nowhere
    // would give "not found". The temporary stream closes at the end of the statement, so the file
    // is complete when the wizard looks at it.
    std::ofstream(F_path("plain.txt")) << "not a folder";
    struct SCase
    {
        const char* name;
        std::string insFiles;
        std::string projectName;
        std::string folder;
        std::string message;
        int field; // 0 INS files, 1 name, 2 folder
    } cases[] = {
        {"no INS file", "", "p", F_path(""), "Please enter a value for the INS files", 0},
        {"a missing INS file", F_path("none.qdf"), "p", F_path(""),
         "File " + F_path("none.qdf") + " not found", 0},
        {"an unclosed quote", "\"" + F_path("mission.qdf"), "p", F_path(""), "Invalid path", 0},
        {"no name", F_path("mission.qdf"), "", F_path(""), "Please enter a value for the project name", 1},
        {"a name with a colon", F_path("mission.qdf"), "a:b", F_path(""),
         "Invalid project name. The characters \\/:*?\"<>| are not supported. The length of the project name "
         "and "
         "project folder must be less than 260.",
         1},
        {"a missing folder", F_path("mission.qdf"), "p", F_path("nowhere"),
         "Folder " + F_path("nowhere") + " not found", 2},
        {"a file as folder", F_path("mission.qdf"), "p", F_path("plain.txt"),
         "The path " + F_path("plain.txt") + " is not a folder", 2},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new wizard for each case starts with no warnings and no focus left by the case before.
        CTestWizard wizard;
        wizard.F_getInsFilesEdit().setText(QString::fromStdString(test.insFiles));
        wizard.F_getNameEdit().setText(QString::fromStdString(test.projectName));
        wizard.F_getFolderEdit().setText(QString::fromStdString(test.folder));
        EXPECT_FALSE(wizard.F_build());
        // Comparing the whole list also proves that there was just one warning.
        EXPECT_EQ(wizard.m_warnings, std::vector<std::string>{test.message});
        // The order must match the numbers in SCase::field: 2, for example, picks the folder.
        const QWidget* fields[] = {&wizard.F_getInsFilesEdit(), &wizard.F_getNameEdit(),
                                   &wizard.F_getFolderEdit()};
        // focusWidget gives the child that last took the focus within the wizard, so the check
        // works although the wizard is never shown.
        EXPECT_EQ(wizard.focusWidget(), fields[test.field]);
        EXPECT_EQ(wizard.F_takeProject(), nullptr);
    }
}

TEST_F(QorNewProjectWizardTest, ABlankProjectOnAQdfFileIsReadyToProcess)
{
    CTestWizard wizard;
    P_fill(wizard);
    // The name and the folder come from the first INS file while both are empty.
    EXPECT_EQ(wizard.F_getNameEdit().text().toStdString(), "mission");
    EXPECT_EQ(wizard.F_getFolderEdit().text().toStdString(), m_folder.string());
    wizard.F_getNameEdit().setText(QStringLiteral("survey"));
    // Choosing the files again must not overwrite a name the user typed: it stays "survey" and
    // does not return to "mission".
    wizard.P_setChosenInsFiles({F_path("mission.qdf")});
    EXPECT_EQ(wizard.F_getNameEdit().text().toStdString(), "survey");

    ASSERT_TRUE(wizard.F_build()) << ::testing::PrintToString(wizard.m_warnings);
    auto project = wizard.F_takeProject();
    ASSERT_TRUE(project);
    ASSERT_NE(project->F_getInsDataSource(), nullptr);
    EXPECT_EQ(project->F_getInsDataSource()->F_getDataFile()->F_getPath(), F_path("mission.qdf"));
    EXPECT_EQ(project->F_getInsDataSource()->F_getChannelLabel(), "IMU");
    ASSERT_NE(project->F_getResultFile(), nullptr);
    // The result is named after the project and not after the INS file: "survey" gives
    // survey-replay.qdf, although the data come from mission.qdf.
    EXPECT_EQ(project->F_getResultFile()->F_getPath(), F_path("survey-replay.qdf"));
    EXPECT_EQ(project->F_getDataFileLabel(project->F_getResultFile()), "Processing result");
    // A blank project keeps no intermediate results; the template test below covers a project that
    // does.
    EXPECT_EQ(project->F_getForwardResultFile(), nullptr);
    EXPECT_EQ(project->F_getVornaParameters().F_getAlgorithm(), 1);
    ASSERT_EQ(project->F_getOutputs().size(), 1u);
    EXPECT_EQ(project->F_getOutputs()[0]->F_getLabel(), "primary");
    ASSERT_EQ(project->F_getOutputs()[0]->F_getOutputRates().size(), 1u);
    EXPECT_DOUBLE_EQ(project->F_getOutputs()[0]->F_getOutputRates()[0]->F_getValue().F_getValue(), 1.0);
    EXPECT_FALSE(project->F_getGnssParameters().F_isEnabled());
    ASSERT_NE(project->F_getSpatialReference(), nullptr);
    EXPECT_EQ(project->F_getSpatialReference()->F_getName(), "WGS84 / World mercator");

    // The document takes it: IMU settings detected (a DURAK model, 20, whose sensor types the blank
    // project does not know), the sheet over the IMU data, saved at the path.
    CTestDocument document;
    // The project moves into the document here, so the checks that follow reach it through the
    // document. The saved file survey.tkprjx is also what the second wizard below runs into.
    ASSERT_TRUE(document.F_adoptNewProject(std::move(project), wizard.F_getProjectFilePath()));
    ASSERT_EQ(document.m_messages.size(), 1u);
    // A result of 0 from rfind with start 0 means that the text begins with these words; the rest
    // of the message is left open.
    EXPECT_EQ(document.m_messages[0].rfind("The type of equipment is DURAK", 0), 0u);
    EXPECT_EQ(document.F_getPathName(), F_path("survey.tkprjx"));
    EXPECT_EQ(document.F_getCormalInsProject()->F_getImuFrequency(), 200u);
    ASSERT_EQ(document.F_getCormalInsProject()->F_getGraphicSheets().size(), 1u);
    const auto& period = document.F_getCormalInsProject()->F_getGraphicSheets()[0]->F_getPeriod();
    // The sheet starts where the data start, at 10 seconds, and not at zero.
    EXPECT_EQ(period.F_getStart().F_getElapsedTime().F_getTicks(), 10 * App_Test::c_ticksPerSecond);

    // The same name again asks before overwriting; Cancel builds nothing.
    CTestWizard again;
    P_fill(again);
    // P_fill leaves the name "mission", which has no project file yet, so "survey" has to be set
    // for the names to clash.
    again.F_getNameEdit().setText(QStringLiteral("survey"));
    again.m_ok = false;
    EXPECT_FALSE(again.F_build());
    ASSERT_EQ(again.m_questions.size(), 1u);
    EXPECT_EQ(again.m_questions[0].rfind("A project with the same name already exists", 0), 0u);
    EXPECT_EQ(again.F_takeProject(), nullptr);
}

// The rover files the GNSS processing reads are taken, an SBF and a RINEX rover; another file is
// refused with the file named and the focus on its field.
TEST_F(QorNewProjectWizardTest, TheRoverIsAnSbfOrARinexObservationFile)
{
    // The length 8 is given because the literal ends in a zero byte, at which a construction
    // without a length would stop. With the 8 zero bytes added, a block has 16 bytes and the three
    // blocks 48.
    std::string sbf;
    for (int block = 0; block < 3; ++block)
        sbf += std::string("$@\x01\x02\x03\x04\x10\x00", 8) + std::string(8, '\0');
    std::ofstream(F_path("rover.sbf"), std::ios::binary) << sbf;
    std::ofstream(F_path("rover.26o"))
        << "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
           "                                                            END OF HEADER\n";
    // The header has the same form as the observation file's but declares navigation data, so
    // being a RINEX file is not enough to be taken.
    std::ofstream(F_path("rover.26n"))
        << "     3.04           N: GNSS NAV DATA    M                   RINEX VERSION / TYPE\n";
    std::ofstream(F_path("notes.txt")) << "not a rover\n";
    for (const auto& [name, taken] : {std::pair{"rover.sbf", true}, std::pair{"rover.26o", true},
                                      std::pair{"rover.26n", false}, std::pair{"notes.txt", false}})
    {
        SCOPED_TRACE(name);
        CTestWizard wizard;
        P_fill(wizard);
        // A project name for each file keeps the cases apart. "with rover.sbf" also shows that
        // blanks and a dot are allowed in a name.
        wizard.F_getNameEdit().setText(QString::fromStdString(std::string("with ") + name));
        wizard.F_getRoverEdit().setText(QString::fromStdString(F_path(name)));
        EXPECT_EQ(wizard.F_build(), taken) << ::testing::PrintToString(wizard.m_warnings);
        if (taken)
            continue;
        // Both refused files get the same wording, which speaks of SBF even for the RINEX
        // navigation file.
        EXPECT_EQ(wizard.m_warnings,
                  std::vector<std::string>{"The file " + F_path(name) + " is not a valid SBF file."});
        EXPECT_EQ(wizard.focusWidget(), &wizard.F_getRoverEdit());
    }
}

// A template's sensors keep their sources on the files the new project has, by file id; the others
// are cleared and listed. Intermediate results follow the algorithm the run will use.
TEST_F(QorNewProjectWizardTest, ATemplateKeepsTheSourcesOfTheFilesTheNewProjectHas)
{
    std::ifstream golden(STORAGE_XML_TEST_DATA_DIR "/project_full.tkprjx", std::ios::binary);
    std::ostringstream text;
    text << golden.rdbuf();
    // With mission.qdf this makes two input files, the number the message about the cleared sensor
    // gives.
    P_writeImuFile("extra.qdf");
    // The template is tried with both algorithms, and every expectation in the loop is the same
    // for the two.
    for (const char* algorithm : {"optimized", "basic"})
    {
        SCOPED_TRACE(algorithm);
        std::string templateText = text.str();
        const std::string optimized = "algorithm=\"optimized\"";
        // If the template did not hold the attribute, find would give npos and replace would
        // throw, so the test cannot quietly run on an unchanged text. In the "optimized" pass the
        // text is replaced by itself.
        templateText.replace(templateText.find(optimized), optimized.size(),
                             std::string("algorithm=\"") + algorithm + "\"");
        std::ofstream(F_path("template.tkprjx"), std::ios::binary) << templateText;

        CTestWizard wizard;
        P_fill(wizard, F_path("template.tkprjx"), F_path("extra.qdf"));
        ASSERT_TRUE(wizard.F_build()) << ::testing::PrintToString(wizard.m_warnings);
        auto project = wizard.F_takeProject();
        ASSERT_TRUE(project);
        EXPECT_EQ(project->F_getDataFiles().size(), 5u);
        // Keyed by label so that the checks do not depend on the order of the sensors. A null
        // value stands for a sensor without a source.
        std::map<std::string, const Business_Processing::CQdfDataSource*> sources;
        for (const auto& sensor : project->F_getAidingSensors())
            sources[sensor->F_getLabel()] = project->F_getAidingSensorDataSource(sensor.get());
        // A channel name holding a dot is kept whole.
        ASSERT_NE(sources["GPS1"], nullptr);
        // The source stays with its file's id while the path is the new project's: GPS1 now reads
        // extra.qdf, the additional file chosen above.
        EXPECT_EQ(sources["GPS1"]->F_getDataFile()->F_getPath(), F_path("extra.qdf"));
        EXPECT_EQ(sources["GPS1"]->F_getChannelLabel(), "GPS.1");
        ASSERT_NE(sources["GNSS"], nullptr);
        // This source is the GNSS engine and not one of the input files, so it is kept.
        EXPECT_TRUE(sources["GNSS"]->F_isGnssEngineDataSource());
        // The null alone does not tell why there is no source; the message checked next names the
        // sensor, its type and the reason.
        EXPECT_EQ(sources["DEPTH"], nullptr);
        EXPECT_NE(
            wizard.m_output.find("The data source for the sensor 'DEPTH' of type 'depth sensor' has been "
                                 "cleared since this new project has only 2 input files."),
            std::string::npos)
            << wizard.m_output;
        // The value is 1 in the "basic" pass as well, so the template's algorithm does not decide
        // it.
        EXPECT_EQ(project->F_getVornaParameters().F_getAlgorithm(), 1);
        ASSERT_NE(project->F_getForwardResultFile(), nullptr);
        // No name was set after P_fill, so the project is called "mission" and its intermediate
        // results add -replay-fw and -replay-bw to that.
        EXPECT_EQ(project->F_getForwardResultFile()->F_getPath(), F_path("mission-replay-fw.qdf"));
        ASSERT_NE(project->F_getBackwardResultFile(), nullptr);
        EXPECT_EQ(project->F_getBackwardResultFile()->F_getPath(), F_path("mission-replay-bw.qdf"));
    }
}

TEST_F(QorNewProjectWizardTest, AConfigurationFileOfAnotherKindIsRefused)
{
    // The file is well-formed XML with a foreign root element, so it is refused for its kind and
    // not for broken syntax.
    std::ofstream(F_path("other.xml")) << "<?xml version=\"1.0\"?><somethingElse/>";
    CTestWizard wizard;
    P_fill(wizard, F_path("other.xml"));
    EXPECT_FALSE(wizard.F_build());
    EXPECT_EQ(wizard.m_warnings, std::vector<std::string>{"Bad or unsupported configuration file"});
    EXPECT_EQ(wizard.focusWidget(), &wizard.F_getConfigurationEdit());
}
} // namespace

namespace
{
// A Doppler log's PD6 ensemble: a kind the program's import dialogs convert.
const char* const c_pd6Ensemble =
    ":SA,+02.50,-01.25,123.45\r\n:TS,21030800000000,35.0,+12.5,   5.0,1500.0,   0\r\n"
    ":WI,-123,456,-7,32768,A\r\n:BI,100,200,-30,5,A\r\n:BS,1,2,3,A\r\n:BE,1,2,3,A\r\n"
    ":BD,10.5,-3.2,0.1,12.34,0.5\r\n";
} // namespace

// An additional data file that is not a QDF file goes through the program's conversion; its result
// takes the field's place, and no project is built in that press: the user confirms again.
TEST_F(QorNewProjectWizardTest, AnAdditionalFileIsConvertedBeforeAnyProjectIsBuilt)
{
    std::ofstream(F_path("dvl.pd6"), std::ios::binary) << c_pd6Ensemble;
    // The "converted" case returns this path, so the field ends up naming a file that exists.
    P_writeImuFile("dvl.qdf");
    struct SCase
    {
        const char* name;
        std::string produced; // what the conversion gives ("" when the user cancelled it)
        std::string field;    // the field afterwards
    } cases[] = {
        {"converted", F_path("dvl.qdf"), F_path("dvl.qdf")},
        {"cancelled", "", F_path("dvl.pd6")},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Declared inside the loop, so that the count of conversions starts at zero for each case.
        std::vector<std::pair<int, std::string>> conversions;
        // The hook is set anew in each pass because it refers to this pass's case and list, which
        // end with the pass.
        Application_CormalIns::F_getProgramHooks().convertDataFile =
            [&](int kind, const std::string& input, QWidget*)
        {
            conversions.emplace_back(kind, input);
            return test.produced;
        };
        CTestWizard wizard;
        P_fill(wizard, {}, F_path("dvl.pd6"));
        EXPECT_FALSE(wizard.F_build());
        EXPECT_EQ(wizard.F_takeProject(), nullptr);
        // F_build returns false here without a warning, which sets a conversion or a cancelled one
        // apart from a refused file.
        EXPECT_TRUE(wizard.m_warnings.empty()) << ::testing::PrintToString(wizard.m_warnings);
        ASSERT_EQ(conversions.size(), 1u);
        EXPECT_EQ(conversions[0].first, Storage::E_rdiPd6File);
        EXPECT_EQ(conversions[0].second, F_path("dvl.pd6"));
        EXPECT_EQ(wizard.F_getAdditionalEdit().text().toStdString(), test.field);
        // The focus goes to the additional field in both cases, whether its text was replaced by
        // dvl.qdf or left at dvl.pd6.
        EXPECT_EQ(wizard.focusWidget(), &wizard.F_getAdditionalEdit());
    }
    // Without the program's conversion the file is refused with the reason.
    Application_CormalIns::F_getProgramHooks() = Application_CormalIns::SQorProgramHooks();
    CTestWizard wizard;
    P_fill(wizard, {}, F_path("dvl.pd6"));
    EXPECT_FALSE(wizard.F_build());
    ASSERT_EQ(wizard.m_warnings.size(), 1u);
    // Only a part of the message is looked for, so its other words may change without breaking the
    // test.
    EXPECT_NE(wizard.m_warnings[0].find("not available"), std::string::npos);
}
