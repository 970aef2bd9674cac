// A project saved by the GUI's writer and opened by the engine's project-file loader gives the
// parameter set that the parameters file written for it gives.

#include "parameters/pelkor_ins_parameters.h"
#include "storage_xml/job/parameters_dump.h"
#include "storage_xml/job/pelkor_ins_parameters_reader.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/tests/project_loader_test_support.h"
#include "storage_xml/project/tests/project_storage_support.h"

#include <iostream>

namespace
{

using namespace ProjectStorageTest;

using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TConditions = Business_Processing_Ins::CInitialConditions;

// The attitude whole, or without its heading accuracy, which the GUI then leaves out.
struct S_attitude
{
    const char* m_name;
    void (*m_change)(TConditions&);
};

const S_attitude s_attitudes[] = {
    {"whole", [](TConditions&) {}},
    {"blankHeadingAccuracy", [](TConditions& c) { c.P_setHeadingAccuracy(TInput(std::string())); }},
};

struct CEngineTwinTest : CFolderTest, testing::WithParamInterface<S_attitude>
{
};

TEST_P(CEngineTwinTest, EngineReadsTheGuiProjectAsItsParametersFile)
{
    const auto project = WriterProjects::makeFullProject(m_folder.string());
    GetParam().m_change(project->F_getVornaParameters().F_getInitialConditions());
    // What the two engine readers take differently is left out: the project loader reads one
    // output, every sensor (the parameters file holds the enabled ones only)
    // and no disabled minimum standard deviation; the parameters file keeps 6 decimals of time
    // offsets, 8 of scale factors and 3 of dates, and the data files in the order their sources come.
    project->F_removeOutput(project->F_getOutputs()[1].get());
    const auto& sensors = project->F_getAidingSensors();
    const Business_Processing::CQdfDataFile* unused =
        project->F_getAidingSensorDataSource(sensors.back().get())->F_getDataFile();
    ASSERT_TRUE(project->F_removeAidingSensor(sensors.back().get()));
    ASSERT_TRUE(project->F_removeDataFile(unused));
    Business_Processing::CQdfDataFile* insFile = project->F_getDataFiles()[0].get();
    insFile->P_setChannelTimeOffset(Tools_DateTime::CDateTimeSpan(0), "AUX");
    project->F_setAtmosphericPressureDataSource(insFile, "PRESS");
    project->F_getVornaParameters().F_getAtmosphericPressure().P_setDefaultValue(TInput(101325.0));
    project->F_getVornaParameters()
        .F_getAidingSensorParameters(sensors[0].get())
        ->F_getMinimumSds()[0]
        ->P_setEnabled(true);
    for (const auto& sensor : sensors)
        if (auto* dvl = dynamic_cast<Business_Inertial::CDvl*>(sensor.get()))
            dvl->P_setScaleFactor(TInput(1.00000125));
    // The water model with its density profiles, as the GUI writes it: the method, which the
    // parameters file names alike, and no type of water beside it.
    auto& water = project->F_getVornaParameters().F_getWater();
    ASSERT_EQ(water.F_getMethod(), Business_Processing_Ins::CWaterParameters::s_methodDensityProfile);
    ASSERT_FALSE(water.F_getProfileDefinitions().empty());
    water.F_getProfileDefinitions()[0]->P_setDateTime(
        Business_Processing_Ins::CWaterProfileDefinition::TDateInput(
            WriterProjects::date(2024, 3, 5, 9, 0, 0, 1230000)));
    const std::string projectPath = P_save(*project, "job.tkprjx");
    const std::string parametersPath = (m_folder / "job-parameters.xml").string();
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    ASSERT_TRUE(Storage_Xml::F_savePelkorInsParameters(*project, parametersPath, true, false, error))
        << (error ? error->F_getMessage() : std::string());

    const fs::path former = fs::current_path();
    fs::current_path(m_folder); // the engine's loader leaves its trace here
    const Storage_Xml::CCormalInsProjectFile::TSubstitutions none;
    ProjectLoaderTest::CRecordingNotifier projectNotifier;
    ProjectLoaderTest::CRecordingNotifier parametersNotifier;
    const auto fromProject =
        Storage_Xml::CCormalInsProjectFile::F_load(projectPath, "", none, none, projectNotifier);
    const auto fromParameters =
        Storage_Xml::F_loadPelkorInsParameters(parametersPath, "", none, none, parametersNotifier);
    fs::current_path(former);

    for (const auto& [level, text] : projectNotifier.m_messages)
        ADD_FAILURE() << "project: " << text;
    for (const auto& [level, text] : parametersNotifier.m_messages)
        ADD_FAILURE() << "parameters: " << text;
    ASSERT_NE(fromProject, nullptr);
    ASSERT_NE(fromParameters, nullptr);
    const std::string dump = Storage_Xml::F_dumpParameters(*fromParameters);
    EXPECT_EQ(Storage_Xml::F_dumpParameters(*fromProject), dump);
    if (std::getenv("PROJECT_STORAGE_SHOW") != nullptr)
        std::cout << dump;
}

INSTANTIATE_TEST_SUITE_P(Attitudes, CEngineTwinTest, testing::ValuesIn(s_attitudes),
                         [](const testing::TestParamInfo<S_attitude>& info) { return info.param.m_name; });

} // namespace
