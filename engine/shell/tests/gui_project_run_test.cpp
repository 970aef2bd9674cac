// A project saved by the GUI's writer and run by the engine program in place of a parameters file:
// the sample mission with a density-profile water model, as the GUI writes it (its method, and no
// type of water beside it).
#include "engine/tests/engine_test_support.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_mission.h"
#include "engine/tests/water_profile_database.h"
#include "foundation/tests/process_test_support.h"
#include "storage_xml/job/tests/writer_projects.h"
#include "storage_xml/project/project_storage.h"

#include <gtest/gtest.h>

#include <string>

// Follows a project from memory to a finished run: it is filled through the business classes,
// saved as XML, and the saved file is the only argument of the engine, started as a child process.
// The mission data, the water profile database, the project and the results share one temporary
// folder, so the file names set in the project must match those read and written around it. The
// inputs must exist before the engine starts. The saved text is checked first, then the exit code,
// the log and the packets of the result.
TEST(GuiProjectRun, AProjectWithADensityProfileWaterModelRunsInPlaceOfAParametersFile)
{
    using namespace WriterProjects;
    using namespace Business_Processing_Ins;
    Engine_Test::CTemporaryFolder folder;
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 120.0);
    // An empty string means the mission was written; any other text stops the test before a
    // project refers to absent data.
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    const std::string database = folder.F_path("cast.db");
    Engine_Test::P_writeWaterProfile(database);

    // The sample's job as a user builds it in the GUI.
    Business_Project::CCormalInsProject project;
    // One data file serves both the IMU and the GNSS receiver below, told apart by the names "IMU"
    // and "GPS_1".
    Business_Processing::CQdfDataFile* missionFile = project.F_addDataFile(folder.F_path("mission.qdf"));
    project.P_setResultFile(project.F_addDataFile(folder.F_path("result.qdf")));
    Business_Inertial::CIns& ins = project.F_getIns();
    ins.P_setRoughMisalignment(0);
    setThree(ins.F_getFineMisalignment(), 0, 0, 0);
    project.F_setInsDataSource(missionFile, "IMU");
    Business_Inertial::CGps& gps = addSensor<Business_Inertial::CGps>(project, "GNSS");
    setThree(gps.F_getLeverArm(), 0, 0, 0);
    project.F_setAidingSensorDataSource(&gps, missionFile, "GPS_1");
    addParameters(project, gps);
    CVornaProcessingParameters& filter = project.F_getVornaParameters();
    filter.P_setAlgorithm(CVornaProcessingParameters::s_algorithmOptimized);
    filter.P_setSystem(CVornaProcessingParameters::s_systemMaritime);
    filter.P_setAlignmentMode(CVornaProcessingParameters::s_alignmentGyrocompass);
    filter.F_getInitialConditions().P_setPositionMode(CInitialConditions::s_positionAutomatic);
    CWaterParameters& water = filter.F_getWater();
    water.P_setMethod(CWaterParameters::s_methodDensityProfile);
    water.P_setProfileSelection(CWaterParameters::s_selectionByTime);
    CWaterProfileDefinition* profile = water.F_addWaterProfileDefinition(database);
    ASSERT_NE(profile, nullptr);
    profile->P_setLabel("cast");
    profile->P_setDateTime(CWaterProfileDefinition::TDateInput(date(2026, 6, 1, 9, 0, 0)));
    profile->P_setLatitude(value(47.5));
    profile->P_setLongitude(value(-3.25));
    COutputParameters* output = project.F_addOutput("demo");
    setThree(output->F_getLeverArm(), 0, 0, 0);
    setThree(output->F_getMisalignment(), 0, 0, 0);
    output->F_addOutputRate(period(-1, -1), value(0.1));

    const std::string path = folder.F_path("job.tkprjx");
    // The assertion tests this pointer before reading it, so a failed save that leaves it null
    // still gives a readable report.
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    ASSERT_TRUE(Storage_Xml::F_saveProjectFile(project, path, Business_Project::CAdaptorLibrary(), error))
        << (error ? error->F_getMessage() : std::string());
    const std::string saved = Engine_Test::F_readText(path);
    // The blank after the name keeps out longer element names that merely begin with "water".
    const std::size_t at = saved.find("<water ");
    ASSERT_NE(at, std::string::npos) << saved;
    // Cuts the start tag only, from "<water " up to but without its '>', so that attributes of
    // nested or later elements cannot satisfy or spoil the two checks.
    const std::string element = saved.substr(at, saved.find('>', at) - at);
    EXPECT_NE(element.find("method=\"density-profile\""), std::string::npos) << element;
    // The leading blank limits the match to an attribute named exactly type, not one whose name
    // ends in it.
    EXPECT_EQ(element.find(" type="), std::string::npos) << element;

    Process_Test::CChild engine({PELKOR_INS_PROGRAM, path});
    std::string text;
    std::string errors;
    ASSERT_EQ(engine.F_finish(text, errors, std::chrono::minutes(5)), 0) << text << errors;
    EXPECT_NE(text.find("processing completed"), std::string::npos) << text;
    // The profile the project names reaches the filter in each pass.
    const std::string loaded = "Water density profile " + database + " loaded in memory slot 0";
    // The second search starts behind the first hit, so one loading message cannot count twice:
    // two separate ones are needed.
    const std::size_t first = text.find(loaded);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(loaded, first + loaded.size()), std::string::npos) << text;
    // A zero exit code and a completed log do not prove that navigation was written, hence the
    // packet count.
    EXPECT_GT(Engine_Test::F_countPackets(folder.F_path("result.qdf"), "demo-nav"), 2000);
}
