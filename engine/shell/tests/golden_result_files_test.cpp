// Result files compared byte for byte with the files kept under tests/data/golden (their creation
// date blanked): a change of layout, order or content shows here first. SUITE_UPDATE_GOLDEN=1 writes
// them anew.
#include "engine/outputs/pass_file_channels.h"
#include "engine/tests/engine_test_support.h"
#include "platform/tests/support/golden_file.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace Application_PelkorIns;

namespace
{

std::string F_readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GoldenResultFiles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Engine_Test::F_startFilterLibrary());
        m_parameters.P_setUserSpeed(false);
        ASSERT_TRUE(m_output.F_configure(m_parameters, CJynOutput::s_noHeaveSlot));
    }
    void TearDown() override { VORNA_Terminate(); }

    // Writes the pass file and compares it with its golden twin.
    void P_check(const std::string& golden, COutputChannelCreator& creator, const _S_passFileOptions& options)
    {
        Engine_Test::CTemporaryFolder folder;
        const std::string path = folder.F_path("result-fw.qdf");
        _S_resultFileIdentity identity{"PelkorIns processing engine", "2.0", 0, {}};
        identity.m_utcOrigin.P_setDateTime(2025, 6, 1, 0, 0, 0);
        {
            auto file =
                F_createPassFile(path, identity, {&m_output}, {}, options, creator, m_notifier, m_channels);
            ASSERT_NE(file, nullptr);
            ASSERT_TRUE(file->F_close());
        }
        std::string written = F_readAll(path);
        // The header's creation date (local time of the run) is the one field that must differ.
        constexpr std::size_t c_creationDate = 3 + 32 + 10 + 64, c_creationDateSize = 10;
        ASSERT_GT(written.size(), c_creationDate + c_creationDateSize);
        written.replace(c_creationDate, c_creationDateSize, c_creationDateSize, '\0');
        const std::string goldenPath = std::string(TEST_DATA_DIR) + "/golden/" + golden;
        const std::string expected = Test_Support::F_goldenBytes(goldenPath, written);
        ASSERT_FALSE(expected.empty()) << "no golden file " << goldenPath;
        ASSERT_EQ(written.size(), expected.size()) << golden;
        for (std::size_t i = 0; i < written.size(); ++i)
            ASSERT_EQ(written[i], expected[i]) << golden << ": first difference at byte " << i;
    }

    Engine_Test::CRecordingNotifier m_notifier;
    Business_Processing_Ins::COutputParameters m_parameters{"OUT1"};
    CJynOutputFwBw m_output{nullptr, m_notifier};
    _S_passFileChannels m_channels;
};

TEST_F(GoldenResultFiles, OneOutputWithoutSensors)
{
    COutputMobMapChannelCreator creator(false);
    P_check("one-output-no-sensors.qdf", creator, {});
}

TEST_F(GoldenResultFiles, EveryOptionalGroup)
{
    COutputRdChannelCreator creator(true);
    _S_passFileOptions options;
    options.m_zuptStatus = true;
    options.m_gnssProcessing = true;
    options.m_sigil = true;
    P_check("every-optional-group.qdf", creator, options);
}

} // namespace
