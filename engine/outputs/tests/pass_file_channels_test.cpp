// The channels of a pass file and their identifiers.
#include "engine/outputs/pass_file_channels.h"
#include "engine/outputs/pass_status_writer.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/tests/engine_test_support.h"
#include "qdf/qdf_common_packets.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace Application_PelkorIns;

namespace
{

// gtest builds a new fixture for each test, so each starts from an empty m_file and an empty
// m_channels. F_createPassFileChannels adds the channels to the file and leaves pointers to them
// in m_channels, so a test can check a channel from both sides: its number and name in the file,
// and the group it was made for.
class PassFileChannels : public ::testing::Test
{
  protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown, so
    // VORNA_Terminate is also called after a failed start.
    void SetUp() override
    {
        ASSERT_TRUE(Engine_Test::F_startFilterLibrary());
        m_parameters.P_setUserSpeed(false);
        ASSERT_TRUE(m_output.F_configure(m_parameters, CJynOutput::s_noHeaveSlot));
    }
    void TearDown() override { VORNA_Terminate(); }

    // "id name" of every channel of the file, in identifier order.
    std::vector<std::string> F_channels() const
    {
        std::vector<std::string> names;
        for (const Storage_Qdf::CQdfChannel* channel : m_file.F_getChannels())
            names.push_back(std::to_string(channel->F_getId()) + " " + channel->F_getName());
        return names;
    }

    // Declared before m_output, whose initializer takes it: members are built in the order of
    // their declaration.
    Engine_Test::CRecordingNotifier m_notifier;
    Business_Processing_Ins::COutputParameters m_parameters{"OUT1"};
    CJynOutputFwBw m_output{nullptr, m_notifier};
    Storage_Qdf::CQdfFile m_file;
    // In the tests where F_createPassFile makes the file, these pointers are read only while that
    // file is in scope.
    _S_passFileChannels m_channels;
};

// Identifier 2 is kept for the error channel, which this creator does not make. The number is not
// passed on to the next channel: UTC stays at 3 and m_errors stays null.
TEST_F(PassFileChannels, OneOutputWithoutSensorsLeavesTheErrorIdentifierFree)
{
    COutputMobMapChannelCreator creator(false);
    ASSERT_TRUE(F_createPassFileChannels(m_file, {&m_output}, {}, {}, creator, m_notifier, m_channels));
    // The status name is taken from the channel itself, so this comparison fixes its number but
    // not its name.
    EXPECT_EQ(F_channels(),
              (std::vector<std::string>{"0 OUT1-nav", "1 " + m_channels.m_algoStatus->F_getName(), "3 UTC"}));
    EXPECT_EQ(m_channels.m_algoStatus->F_getId(), 1);
    EXPECT_EQ(m_channels.m_errors, nullptr);
    EXPECT_EQ(m_channels.m_zuptStatus, nullptr);
    ASSERT_NE(m_channels.m_utc, nullptr);
    EXPECT_EQ(m_channels.m_utc->F_getDescription(), "UTC synchronization");
}

TEST_F(PassFileChannels, EveryOptionalGroupInItsOrder)
{
    COutputRdChannelCreator creator(true);
    _S_passFileOptions options;
    options.m_zuptStatus = true;
    options.m_gnssProcessing = true;
    options.m_sigil = true;
    ASSERT_TRUE(F_createPassFileChannels(m_file, {&m_output}, {}, options, creator, m_notifier, m_channels));
    const auto names = F_channels();
    // One output and three options give eight channels: navigation 0, algorithm status 1, ZUPT 2,
    // GNSS_PVT 3, SIGIL 4, SIGIL_COV 5, errors 6 and UTC 7. The single option m_sigil accounts for
    // two of them.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[0], "0 OUT1-nav");
    EXPECT_EQ(names[3], "3 GNSS_PVT");
    EXPECT_EQ(names[4], "4 SIGIL");
    EXPECT_EQ(names[5], "5 SIGIL_COV");
    EXPECT_EQ(names[7], "7 UTC");
    EXPECT_EQ(m_channels.m_zuptStatus->F_getId(), 2);
    ASSERT_NE(m_channels.m_errors, nullptr);
    EXPECT_EQ(m_channels.m_errors->F_getId(), 6);
}

TEST_F(PassFileChannels, AFailedChannelIsWorded)
{
    COutputRdChannelCreator creator(true);
    // Identifier 1, which the algorithm status takes, is held already.
    ASSERT_TRUE(Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef(m_file));
    ASSERT_NE(m_file.F_addChannel(1, "TAKEN", "", 7), nullptr);
    // The clash stops the creation and is reported once; no further message follows it for the
    // channels that come later.
    EXPECT_FALSE(F_createPassFileChannels(m_file, {&m_output}, {}, {}, creator, m_notifier, m_channels));
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 failed to create the algorithm status channel."}));
}

TEST_F(PassFileChannels, OneOutputFileReadsBackWithItsUtcPacketFirst)
{
    Engine_Test::CTemporaryFolder folder;
    const std::string path = folder.F_path("out.qdf");
    COutputMobMapChannelCreator creator(false);
    _S_resultFileIdentity identity{"PelkorIns processing engine", "2.0", 0, {}};
    // The year set here is the one read back from the UTC packet at the end of the test.
    identity.m_utcOrigin.P_setDateTime(2025, 6, 1, 0, 0, 0);
    {
        // The inner block ends the life of the written file before the same path is opened again
        // for reading.
        auto file = F_createPassFile(path, identity, {&m_output}, {}, {}, creator, m_notifier, m_channels);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->F_close());
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    Storage_Qdf::_S_qdfHeader header;
    ASSERT_TRUE(file.F_readHeader(&header));
    // The header keeps the file name without its folder, although the whole path was given.
    EXPECT_EQ(Storage_Qdf::F_getTextField(header.fileName, 64), "out.qdf");
    // The count is the number of channels present (0, 1 and 3), not the highest identifier plus
    // one.
    EXPECT_EQ(header.channelCount, 3);
    Storage_Qdf::_S_qdfPacketHead head;
    ASSERT_TRUE(file.F_readValidPacketAt(file.F_getDataStartPosition(), head));
    EXPECT_EQ(head.channelId, 3);
    // Start plus packet size reaches the end of the file, so the UTC packet is the only one that
    // creating the file writes.
    EXPECT_EQ(file.F_getDataStartPosition() + head.size, file.F_getEndPosition());
    // The packet takes its layout from the definition that was read with the header, not from one
    // built in this test.
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(file.F_getChannel(3)->F_getPacketDef());
    // Reads on from where F_readValidPacketAt left the file, just behind the packet head, so no
    // other read may come between the two.
    ASSERT_TRUE(file.F_read(packet.F_getData(), packet.F_getSize()));
    std::uint16_t year = 0;
    EXPECT_TRUE(packet.F_getUtcYear(year));
    EXPECT_EQ(year, 2025);
}

TEST_F(PassFileChannels, AFileThatCannotBeCreatedIsWorded)
{
    COutputMobMapChannelCreator creator(false);
    const std::string path = "/nonexistent-folder/out.qdf";
    // The folder does not exist and is not created on the way: the caller gets null and one
    // message with the full path.
    EXPECT_EQ(F_createPassFile(path, {}, {&m_output}, {}, {}, creator, m_notifier, m_channels), nullptr);
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 failed to open output file '" + path + "'."}));
}

TEST_F(PassFileChannels, OdometerStatusAndCalibrationIdentifiers)
{
    Application_Readers_Ins::CReaderDmi reader;
    Business_Inertial::CDmi dmi;
    dmi.P_setScaleFactor(Business_Inertial::CDmi::TInput(1.0));
    CJynDmi adapter(m_notifier, reader, dmi, false);
    ASSERT_TRUE(adapter.F_configure(false));
    _S_passFileOptions options;
    options.m_calibrationPeriods = true;

    // A creator without odometer calibration leaves its identifier taken.
    COutputAdvancedSubseaChannelCreator subsea(false);
    ASSERT_TRUE(
        F_createPassFileChannels(m_file, {&m_output}, {&adapter}, options, subsea, m_notifier, m_channels));
    // Two numbers stay unused between the sensor status at 2 and UTC at 5: 3 for the odometer
    // calibration, which follows the status, and 4 for the errors, which come just before UTC.
    EXPECT_EQ(F_channels(),
              (std::vector<std::string>{"0 OUT1-nav", "1 ALGO_STATUS", "2 dmi-1-sst", "5 UTC"}));
    EXPECT_EQ(m_channels.m_status.at(&adapter)->F_getDescription(), "Sensor status for sensor 'dmi-1'");
    // A calibration that is not made has no entry at all, rather than an entry holding null.
    EXPECT_TRUE(m_channels.m_calibration.empty());

    Storage_Qdf::CQdfFile rdFile;
    _S_passFileChannels rdChannels;
    COutputRdChannelCreator rd(true);
    // A second file and channel set are needed because the first ones are already filled. Without
    // an output the numbering starts at the algorithm status, 0, so the sensor status is 1 and the
    // calibration 2.
    ASSERT_TRUE(F_createPassFileChannels(rdFile, {}, {&adapter}, options, rd, m_notifier, rdChannels));
    ASSERT_EQ(rdChannels.m_calibration.count(&adapter), 1u);
    EXPECT_EQ(rdChannels.m_calibration.at(&adapter)->F_getName(), "dmi-1-cal");
    EXPECT_EQ(rdChannels.m_calibration.at(&adapter)->F_getId(), 2);
}

} // namespace

namespace
{

// The filter user channels of the forward and backward files, from the library itself.
std::vector<VORNA_ChannelDef> F_passUserChannels()
{
    std::vector<VORNA_ChannelDef> channels;
    for (int32_t i = 0; i < VORNA_GetUserChannelCount(); ++i)
    {
        VORNA_ChannelDef definition{};
        // EXPECT and not ASSERT, because the gtest ASSERT macros return without a value and this
        // function returns a vector.
        EXPECT_EQ(VORNA_GetChannelDef(static_cast<uint32_t>(i), &definition), 1);
        if (definition.mergePass == 0)
            channels.push_back(definition);
    }
    return channels;
}

TEST_F(PassFileChannels, FilterUserChannelsComeLastAndReadBackWithTheirDefinitions)
{
    Engine_Test::CTemporaryFolder folder;
    const std::string path = folder.F_path("rd.qdf");
    COutputRdChannelCreator creator(true);
    _S_passFileOptions options;
    options.m_rdData = true;
    const auto userChannels = F_passUserChannels();
    // With an empty list the loops below would check nothing and still pass.
    ASSERT_FALSE(userChannels.empty());
    {
        auto file = F_createPassFile(path, {"PelkorIns", "2.0", 0, {}}, {&m_output}, {}, options, creator,
                                     m_notifier, m_channels);
        ASSERT_NE(file, nullptr);
        // The filter's definitions lead the table, in increasing order, each with its date first.
        const auto& definitions = file->F_getPacketDefs();
        // User channels may share a packet definition; the set keeps each identifier once and in
        // the increasing order expected of the table.
        std::set<std::uint16_t> packetIds;
        for (const VORNA_ChannelDef& user : userChannels)
            packetIds.insert(static_cast<std::uint16_t>(user.packetId));
        // Strictly more, because the definitions of the ordinary channels, such as navigation and
        // UTC, stand in the same table.
        ASSERT_GT(definitions.size(), packetIds.size());
        std::size_t index = 0;
        for (const std::uint16_t id : packetIds)
        {
            EXPECT_EQ(definitions[index]->F_getId(), id);
            EXPECT_EQ(definitions[index]->F_getFieldDef("date")->F_getType(),
                      Storage_Qdf::CQdfFieldDef::typeDate);
            ++index;
        }
        // The channels are split between two lists, and the sizes must add up to the whole set, so
        // a channel left out of both shows here.
        EXPECT_EQ(m_channels.m_vorna.m_everySample.size() + m_channels.m_vorna.m_perCycle.size(),
                  userChannels.size());
        // One packet on every filter channel, filled by the library.
        CPassStatusWriter writer(m_notifier);
        for (const auto* list : {&m_channels.m_vorna.m_everySample, &m_channels.m_vorna.m_perCycle})
            for (const _S_vornaChannel& entry : *list)
                EXPECT_TRUE(writer.F_writeVornaPacket(*entry.m_channel, *entry.m_packet,
                                                      Business_Processing::CProcessingTime()))
                    << entry.m_channel->F_getName();
        EXPECT_TRUE(file->F_close());
    }
    EXPECT_TRUE(m_notifier.F_messages().empty());

    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    for (const VORNA_ChannelDef& user : userChannels)
    {
        Storage_Qdf::CQdfChannel* channel = file.F_getChannel(static_cast<std::uint16_t>(user.channelId));
        ASSERT_NE(channel, nullptr) << user.channelId;
        // The name is an array that may be full without a terminating zero, so its length is
        // bounded by the array size.
        EXPECT_EQ(channel->F_getName(), std::string(user.name, strnlen(user.name, sizeof user.name)));
        EXPECT_EQ(channel->F_getPacketDefId(), user.packetId);
        VORNA_PacketDef packet{};
        ASSERT_EQ(VORNA_GetPacketDef(user.packetId, &packet), 1);
        // One field more than the filter declares: the date that is put in front of its own
        // fields.
        EXPECT_EQ(channel->F_getPacketDef().F_getFieldCount(), packet.fieldCount + 1);
        // One byte larger than the packet, so that the count returned below shows the size of the
        // packet and not that of the buffer.
        std::vector<std::uint8_t> payload(channel->F_getPacketDef().F_getTotalSize() + 1);
        std::uint32_t count = 0;
        ASSERT_TRUE(
            channel->F_readNextPacket(payload.data(), static_cast<std::uint32_t>(payload.size()), count));
        EXPECT_EQ(count, channel->F_getPacketDef().F_getTotalSize()) << user.channelId;
    }
    EXPECT_FALSE(file.F_isDamaged());
}

TEST_F(PassFileChannels, FilterDefinitionsWithoutChannelsForACreatorWithoutThem)
{
    COutputMobMapChannelCreator creator(false);
    _S_passFileOptions options;
    options.m_rdData = true;
    ASSERT_TRUE(F_createPassFileChannels(m_file, {&m_output}, {}, options, creator, m_notifier, m_channels));
    // The same three channels as without the option: m_rdData adds the filter's definitions to the
    // file, but this creator makes no channels for them.
    EXPECT_EQ(F_channels(), (std::vector<std::string>{"0 OUT1-nav", "1 ALGO_STATUS", "3 UTC"}));
    EXPECT_NE(m_file.F_getPacketDef(static_cast<std::uint16_t>(F_passUserChannels().front().packetId)),
              nullptr);
    EXPECT_TRUE(m_channels.m_vorna.m_everySample.empty());
    EXPECT_TRUE(m_channels.m_vorna.m_perCycle.empty());
}

TEST_F(PassFileChannels, SmoothingSetDefinitionsAndARefusedDefinition)
{
    // The smoothing file's set: the user channels of the merge only.
    std::set<std::uint16_t> expected;
    for (int32_t i = 0; i < VORNA_GetUserChannelCount(); ++i)
    {
        VORNA_ChannelDef definition{};
        ASSERT_EQ(VORNA_GetChannelDef(static_cast<uint32_t>(i), &definition), 1);
        if (definition.mergePass == 1)
            expected.insert(static_cast<std::uint16_t>(definition.packetId));
    }
    ASSERT_FALSE(expected.empty());
    // The second argument selects the set by its mergePass value: 1 here for the merge, 0 further
    // down for the passes.
    ASSERT_TRUE(F_addVornaPacketDefs(m_file, 1, CVornaInterface::F_getLibrary(), m_notifier));
    std::set<std::uint16_t> added;
    for (const Storage_Qdf::CQdfPacketDef* definition : m_file.F_getPacketDefs())
        added.insert(definition->F_getId());
    EXPECT_EQ(added, expected);

    // A file that holds one of the pass set's identifiers already refuses it.
    Storage_Qdf::CQdfFile taken;
    // The identifier is taken from a real pass channel, so the clash occurs whatever numbers the
    // library uses.
    ASSERT_NE(taken.F_addPacketDef(static_cast<std::uint16_t>(F_passUserChannels().back().packetId), 1),
              nullptr);
    EXPECT_FALSE(F_addVornaPacketDefs(taken, 0, CVornaInterface::F_getLibrary(), m_notifier));
    // The single message also shows that the successful call for the merge set reported nothing.
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 failed to prepare packet definition for R&D output."}));
}

} // namespace
