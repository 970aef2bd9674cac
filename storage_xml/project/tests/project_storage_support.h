/*
 * Gives a test its own job folder and wraps saving and loading so that an unexpected failure shows
 * the storage's own message. Saved documents can then be compared through the canonical text that
 * xmllint prints, provided the test has first checked that the tool is present. SetUp must have
 * run before a save, because file names are joined to the folder it makes, while a load takes the
 * whole path that the save returned.
 */
#pragma once

// Shared by the tests of the GUI project file: a temporary folder, canonical XML through xmllint,
// and the full project saved by the GUI's writer.

#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/job/tests/writer_projects.h"
#include "storage_xml/project/project_storage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace ProjectStorageTest
{

namespace fs = std::filesystem;

inline bool F_hasXmllint()
{
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

// The canonical form of the file (xmllint --c14n); empty when it cannot be made.
inline std::string F_canonical(const fs::path& path)
{
    // The quotes keep a path with spaces in one piece for the shell.
    const std::string command = "xmllint --c14n '" + path.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string output;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    // pclose waits for xmllint and gives its exit status; on a failure the output read so far is
    // dropped.
    return ::pclose(pipe) == 0 ? output : std::string();
}

struct CFolderTest : testing::Test
{
    void SetUp() override
    {
        m_root = m_temporary.F_folder();
        m_folder = m_root / "job";
        fs::create_directories(m_folder);
    }

    // The path is returned even when the save fails: EXPECT records the failure and the test goes
    // on.
    std::string P_save(const Business_Project::CCormalInsProject& project, const std::string& name,
                       const Business_Project::CAdaptorLibrary& library = Business_Project::CAdaptorLibrary())
    {
        const std::string path = (m_folder / name).string();
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        EXPECT_TRUE(Storage_Xml::F_saveProjectFile(project, path, library, error))
            << (error ? error->F_getMessage() : std::string("no error"));
        return path;
    }

    // Pass a message when a failure is expected: the result may then be null without failing the
    // test, and the message is empty if there was no error. Without one, a null project is
    // recorded as a failure, but it is still returned, so check it before use.
    std::unique_ptr<Business_Project::CCormalInsProject>
    P_load(const std::string& path, std::string* message = nullptr, const std::string& separator = ".")
    {
        Business_Project::CAdaptorLibrary library;
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        auto project = Storage_Xml::F_loadProjectFile(error, library, path, separator);
        if (message != nullptr)
            *message = error ? error->F_getMessage() : std::string();
        else
            EXPECT_NE(project, nullptr) << (error ? error->F_getMessage() : std::string("no error"));
        return project;
    }

    Test_Support::CTemporaryFolder m_temporary{"project-storage"};
    fs::path m_root;
    fs::path m_folder;
};

} // namespace ProjectStorageTest
