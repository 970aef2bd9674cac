/*
 * One job is loaded twice, from a project file and from a parameters file, and the two resulting
 * parameter sets are compared through their text dumps. Each load has its own notifier, so a
 * message can be traced to its source, and any message at all fails the test.
 */
#include "parameters/pelkor_ins_parameters.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/job/parameters_dump.h"
#include "storage_xml/job/pelkor_ins_parameters_reader.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/tests/project_loader_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// One job written as a GUI project file and as an engine parameters file gives one parameter set.
TEST(ProjectLoaderTwin, ProjectAndParametersFileGiveTheSameParameters)
{
    const fs::path data = TEST_DATA_DIR;
    // Kept so that the process, whose current folder is shared by all its tests, can be put back
    // after the loads.
    const fs::path former = fs::current_path();
    const Test_Support::CTemporaryFolder temporary("project_twin");
    const fs::path folder = temporary.F_folder();
    fs::current_path(folder); // the trace file goes here

    const Storage_Xml::CCormalInsProjectFile::TSubstitutions none;
    ProjectLoaderTest::CRecordingNotifier projectNotifier;
    ProjectLoaderTest::CRecordingNotifier parametersNotifier;
    const auto fromProject = Storage_Xml::CCormalInsProjectFile::F_load((data / "project_job.xml").string(),
                                                                        "", none, none, projectNotifier);
    const auto fromParameters = Storage_Xml::F_loadPelkorInsParameters(
        (data / "project_job_parameters.xml").string(), "", none, none, parametersNotifier);
    // Restored before the first ASSERT, which would leave the function and skip it.
    fs::current_path(former);

    // Reported ahead of the null checks, so that a failed load still shows its reasons.
    for (const auto& [level, text] : projectNotifier.m_messages)
        ADD_FAILURE() << "project: " << text;
    for (const auto& [level, text] : parametersNotifier.m_messages)
        ADD_FAILURE() << "parameters: " << text;
    ASSERT_NE(fromProject, nullptr);
    ASSERT_NE(fromParameters, nullptr);
    const std::string dump = Storage_Xml::F_dumpParameters(*fromProject);
    EXPECT_EQ(dump, Storage_Xml::F_dumpParameters(*fromParameters));
    // Any value of the variable, even an empty one, prints the dump.
    if (std::getenv("PLOADER_SHOW_DUMP") != nullptr)
        std::cout << dump;
}

} // namespace
