#include "parameters/parameter_review.h"
#include "parameters/sensor_labels.h"
#include "storage_xml/job/tests/parameters_reader_support.h"

#include <gtest/gtest.h>

namespace
{

using namespace ParametersReaderTest;

std::string F_replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The dump with the fixture's folder (and its parent) written as placeholders, so that the golden
// text does not depend on where the sources are.
std::string F_portableDump(const _S_read& read)
{
    const std::filesystem::path folder = std::filesystem::path(c_dataFolder).lexically_normal();
    std::string dump = F_replaceAll(read.F_dump(), folder.string(), "<folder>");
    return F_replaceAll(dump, folder.parent_path().string(), "<parent>");
}

TEST(ParametersReaderFull, FixtureIsValidAgainstTheSchema)
{
    EXPECT_TRUE(F_isValidAgainstSchema(c_fixturePath));
    // What the GUI writes validates too.
    EXPECT_TRUE(F_isValidAgainstSchema(c_dataFolder + "/writer_full.xml"));
    EXPECT_TRUE(F_isValidAgainstSchema(c_dataFolder + "/writer_minimal.xml"));
}

TEST(ParametersReaderFull, FixtureReadsIntoTheGoldenDump)
{
    _S_read read;
    P_read(read, c_fixturePath);
    ASSERT_NE(read.m_parameters, nullptr)
        << (read.m_notifier.m_messages.empty() ? std::string() : read.m_notifier.m_messages[0].second);
    EXPECT_TRUE(read.m_notifier.m_messages.empty());
    const std::string dump = F_portableDump(read);
    EXPECT_EQ(dump, F_contentOf(c_dataFolder + "/parameters_full.dump")) << dump;
}

// What the GUI writes passes the engine's review once its labels are cleaned, as a run cleans them: the
// two tracks of its DVL are one sensor of one label. (Its synchronized output's user label "sync one"
// is refused on its own account, and made valid here.)
TEST(ParametersReaderFull, WhatTheGuiWritesPassesTheReview)
{
    const Test_Support::CTemporaryFolder folder("storage_xml_review");
    _S_read read;
    P_read(read, folder.F_write("writer_full.xml",
                                F_replaceAll(F_contentOf(c_dataFolder + "/writer_full.xml"),
                                             "userLabel=\"sync one\"", "userLabel=\"sync_one\"")));
    ASSERT_NE(read.m_parameters, nullptr);
    PelkorIns::P_cleanSensorLabels(*read.m_parameters);
    EXPECT_TRUE(PelkorIns::F_checkParameters(*read.m_parameters, read.m_notifier));
    for (const auto& [level, text] : read.m_notifier.m_messages)
        ADD_FAILURE() << level << " " << text;
}

TEST(ParametersReaderFull, OtherFilesGiveNoneWithoutAMessage)
{
    for (const char* name : {"not_well_formed.xml", "project_job.xml", "missing.xml"})
    {
        _S_read read;
        P_read(read, c_dataFolder + "/" + name);
        EXPECT_EQ(read.m_parameters, nullptr) << name;
        EXPECT_TRUE(read.m_notifier.m_messages.empty()) << name;
    }
}

} // namespace
