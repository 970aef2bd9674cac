// The smoothed result file: its channels in identifier order, the merged status channel of an aiding
// sensor, and a file that reads back with its header.
#include "engine/outputs/smoothing_file_channels.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/tests/engine_test_support.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Application_PelkorIns;

namespace
{

// Gives each test a running filter library and one configured output, OUT1, with its user speed
// on. The members are built in the order of declaration, so m_notifier has to stay above m_output,
// whose constructor takes it.
class SmoothingFileChannels : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Engine_Test::F_startFilterLibrary());
        // Has to come before F_configure, which reads the parameters; the speed is what gives the
        // output its second channel, "OUT1-spd".
        m_parameters.P_setUserSpeed(true);
        ASSERT_TRUE(m_output.F_configure(m_parameters, CJynOutput::s_noHeaveSlot));
    }
    // GoogleTest runs this even when an ASSERT in SetUp has failed, so the library is ended in
    // that case too.
    void TearDown() override { VORNA_Terminate(); }

    // Gives one "identifier name" text per channel, in the file's own order, so that a single
    // comparison covers identifiers, names and order.
    static std::vector<std::string> F_channels(const Storage_Qdf::CQdfFile& file)
    {
        std::vector<std::string> names;
        for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
            names.push_back(std::to_string(channel->F_getId()) + " " + channel->F_getName());
        return names;
    }

    Engine_Test::CTemporaryFolder m_folder;
    Engine_Test::CRecordingNotifier m_notifier;
    Business_Processing_Ins::COutputParameters m_parameters{"OUT1"};
    CJynOutputSmoothing m_output{nullptr, m_notifier};
    _S_smoothingFileChannels m_channels;
};

TEST_F(SmoothingFileChannels, OutputsThenUtcThenEverySensorsMergedStatusThenZupt)
{
    Application_Readers_Ins::CReaderDmi reader;
    Business_Inertial::CDmi dmi;
    // The adapter is built on the reader and the sensor, and both have to outlive it; they are set
    // up before F_configure is called.
    dmi.P_setScaleFactor(Business_Inertial::CDmi::TInput(1.0));
    CJynDmi adapter(m_notifier, reader, dmi, false);
    ASSERT_TRUE(adapter.F_configure(false));
    // The user statuses: the R&D ones have no merged channels.
    COutputRdChannelCreator creator(false);
    const std::string path = m_folder.F_path("result.qdf");
    _S_resultFileIdentity identity;
    identity.m_description = "PelkorIns";
    identity.m_version = "1.0";
    auto file =
        F_createSmoothingFile(path, identity, {&m_output}, {&adapter}, true, creator, m_notifier, m_channels);
    ASSERT_NE(file, nullptr) << ::testing::PrintToString(m_notifier.F_messages());
    const auto names = F_channels(*file);
    ASSERT_EQ(names.size(), 5u) << ::testing::PrintToString(names);
    // Identifiers run on from 0 without a gap: two for the output, then UTC, one for the sensor
    // and the last, 4, for the ZUPT status that the true argument asks for.
    EXPECT_EQ(names[0], "0 OUT1-nav");
    EXPECT_EQ(names[1], "1 OUT1-spd");
    EXPECT_EQ(names[2], "2 UTC");
    EXPECT_EQ(names[3], "3 dmi-1-sst");
    ASSERT_NE(m_channels.m_zuptStatus, nullptr);
    EXPECT_EQ(m_channels.m_zuptStatus->F_getId(), 4);
    // The status channels are found by the adapter's address, so the caller looks one up with the
    // same pointer that it passed in.
    ASSERT_EQ(m_channels.m_status.count(&adapter), 1u);
    EXPECT_EQ(m_channels.m_status.at(&adapter)->F_getDescription(), "Sensor status for sensor 'dmi-1'");
    // Closes the file before it is opened again below, so that everything written has reached the
    // disk.
    ASSERT_TRUE(file->F_close());

    // The file reads back: its header with the program's texts, its channels and the UTC packet.
    Storage_Qdf::CQdfFile back;
    ASSERT_TRUE(back.F_open(path, 0));
    Storage_Qdf::_S_qdfHeader header;
    ASSERT_TRUE(back.F_readHeader(&header));
    EXPECT_EQ(F_channels(back), names);
    Storage_Qdf::_S_qdfPacketHead head;
    // The test writes no packet itself, so this one on channel 2 was written by
    // F_createSmoothingFile: the file starts with its UTC packet.
    ASSERT_TRUE(back.F_readNextPacket(head));
    EXPECT_EQ(head.channelId, 2);
    EXPECT_EQ(head.index, 0u);
    EXPECT_FALSE(back.F_isDamaged());
}

TEST_F(SmoothingFileChannels, TheRdOptionAddsTheFilterChannelsOfTheSmoothingAfterTheOthers)
{
    // The R&D creator makes the filter's channel of the smoothing set, MERGE_STATUS on its own
    // identifier, its definition after the file's others; a creator without R&D channels makes the
    // definition alone.
    for (const bool rd : {true, false})
    {
        SCOPED_TRACE(rd ? "R&D creator" : "user creator");
        // A new record for each creator, so that channels of the first round can't be counted in
        // the second.
        _S_smoothingFileChannels channels;
        COutputRdChannelCreator rdCreator(false);
        COutputMobMapChannelCreator userCreator;
        // The two creators are different classes, so one branch is cast to the base reference; the
        // result then refers to the chosen object and makes no copy.
        COutputChannelCreator& creator = rd ? static_cast<COutputChannelCreator&>(rdCreator) : userCreator;
        const std::string path = m_folder.F_path(rd ? "rd.qdf" : "user.qdf");
        // The last argument hands over the filter library, which brings in the filter's
        // definitions; the other tests leave it out. No sensor and no ZUPT are asked for, so the
        // list ends with UTC for the user creator.
        auto file = F_createSmoothingFile(path, {}, {&m_output}, {}, false, creator, m_notifier, channels,
                                          &CVornaInterface::F_getLibrary());
        ASSERT_NE(file, nullptr) << ::testing::PrintToString(m_notifier.F_messages());
        const auto names = F_channels(*file);
        EXPECT_EQ(names,
                  rd ? (std::vector<std::string>{"0 OUT1-nav", "1 OUT1-spd", "2 UTC", "517 MERGE_STATUS"})
                     : (std::vector<std::string>{"0 OUT1-nav", "1 OUT1-spd", "2 UTC"}));
        ASSERT_FALSE(file->F_getPacketDefs().empty());
        // The definition comes last in both rounds, even where no channel uses it.
        EXPECT_EQ(file->F_getPacketDefs().back()->F_getId(), 1060);
        EXPECT_TRUE(channels.m_vorna.m_everySample.empty());
        // The merge channel is listed among those written once per cycle, and none is listed for
        // every sample.
        ASSERT_EQ(channels.m_vorna.m_perCycle.size(), rd ? 1u : 0u);
        if (rd)
        {
            EXPECT_EQ(channels.m_vorna.m_perCycle[0].m_channel->F_getPacketDef().F_getTotalSize(), 16u);
        }
    }
}

TEST_F(SmoothingFileChannels, AFileThatCannotBeCreatedIsWorded)
{
    COutputRdChannelCreator creator(true);
    const std::string path = "/nonexistent-folder/result.qdf";
    // Opening the file doesn't create its missing folder, so the function returns null and reports
    // the path. The exact list below also shows that no second message follows.
    EXPECT_EQ(F_createSmoothingFile(path, {}, {&m_output}, {}, false, creator, m_notifier, m_channels),
              nullptr);
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 failed to open output file '" + path + "'."}));
}

} // namespace
