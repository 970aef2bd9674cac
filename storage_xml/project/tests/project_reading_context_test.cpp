/*
 * Two parts of project reading are tested here: the shared trace stream, which takes text only
 * while it is open and has not failed, and the reading context, which holds the parameters under
 * construction until they are taken from it. The trace test depends on the order of its calls,
 * since each step starts from the state that the last one left.
 */
#include "parameters/adaptor_library.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_trace_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{

// Drops everything, for tests that make no check on messages.
class CSilentNotifier : public Communication_Interface::IRizevarcessorNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override {}
};

std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(ProjectTraceStream, OpenOnlyDuringARead)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dump_" + std::to_string(::getpid()) + ".txt");
    Storage_Xml::CProjectTraceStream& trace = Storage_Xml::CCormalInsProjectFile::F_getTrace();
    // Both accessors must give the same object, or text written through one would miss a file
    // opened through the other.
    EXPECT_EQ(&trace, &Storage_Xml::CProjectTraceStream::F_get());

    // Writing to a closed stream is allowed and leaves no text behind for the next open.
    trace << "lost before open";
    ASSERT_TRUE(trace.F_open(path.string()));
    trace << "first "
          << "read\n";
    // Opening again while open marks the stream failed: the rest of this read is lost.
    EXPECT_FALSE(trace.F_open(path.string()));
    EXPECT_TRUE(trace.F_isFailed());
    trace << "lost while failed";
    trace.P_close();
    trace << "lost after close";
    // Only the two writes between the first open and the refused one reach the file; the failure
    // does not wipe them.
    EXPECT_EQ(contentOf(path), "first read\n");

    // The next read starts afresh and overwrites the file.
    ASSERT_TRUE(trace.F_open(path.string()));
    // The failure of the previous read must not carry over.
    EXPECT_FALSE(trace.F_isFailed());
    trace << "second";
    trace.P_close();
    EXPECT_EQ(contentOf(path), "second");
    std::filesystem::remove(path);

    // The missing folder is not created: the open fails and leaves the stream closed, and the
    // write below is simply dropped.
    EXPECT_FALSE(
        trace.F_open((std::filesystem::temp_directory_path() / "no-such-folder" / "dump.txt").string()));
    EXPECT_FALSE(trace.F_isOpen());
    trace << "lost";
}

TEST(CormalInsProjectFile, ContextHoldsTheReadAndHandsTheSetOver)
{
    const Storage_Xml::CCormalInsProjectFile::TSubstitutions files = {{"output", "/tmp/out.qdf"}};
    const Storage_Xml::CCormalInsProjectFile::TSubstitutions stations;
    PelkorIns::Business_Project::CAdaptorLibrary library;
    CSilentNotifier notifier;
    const std::string folder =
        Storage_Xml::CCormalInsProjectFile::F_projectFolderOf("a/./b/../c/project.tkprjx");
    // The relative path is taken from the current folder, "." is dropped and "b/.." cancels out,
    // leaving a/c without the file name.
    EXPECT_EQ(folder, (std::filesystem::current_path() / "a" / "c").string());

    Storage_Xml::CCormalInsProjectFile context("/rover.sbf", files, stations, folder, library, notifier);
    EXPECT_EQ(context.F_getFileSubstitutions().at("output"), "/tmp/out.qdf");
    // There is no parameter set until F_createParameters is called.
    EXPECT_EQ(context.F_getParameters(), nullptr);
    EXPECT_EQ(context.F_getFileDecimalSeparator(), ".");
    EXPECT_FALSE(context.F_getLocationDefault());
    EXPECT_EQ(&context.F_getAdaptorLibrary(), &library);
    EXPECT_EQ(context.F_getAdaptorLibrary().F_findAdaptor("temperature"), nullptr);

    context.F_createParameters().F_addOutput("nav");
    // Taking the set moves it out, so the context holds none afterwards.
    auto parameters = context.F_takeParameters();
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->F_getOutputs().size(), 1u);
    EXPECT_EQ(context.F_getParameters(), nullptr);
}

} // namespace
