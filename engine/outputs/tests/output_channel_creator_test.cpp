// The result files' channel creators: the definition and channel of every operation by variant and
// status flag, shared and once-per-file definitions, refusals, and the factory's choice.
#include "engine/outputs/output_channel_creator.h"
#include "engine/shell/pelkor_ins_config_file.h"
#include "engine/tests/engine_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace Application_PelkorIns;
using TChannel = COutputChannelCreator::TChannel;
using TFile = COutputChannelCreator::TFile;

namespace
{

using TOperation = std::function<bool(COutputChannelCreator&, TFile&, std::uint16_t, TChannel*&)>;

// Every operation that takes a name, by name.
std::vector<std::pair<const char*, TOperation>> F_operations()
{
    // The adapters bring operations with different parameters to one signature, so that the test
    // can run them in a loop. The channel name is made from the identifier, which keeps the names
    // within a file distinct. The member pointer is captured by value because the returned lambda
    // outlives the call.
    const auto named = [](auto member)
    {
        return [member](COutputChannelCreator& c, TFile& f, std::uint16_t id, TChannel*& out)
        { return (c.*member)(f, id, "CH" + std::to_string(id), "d", out); };
    };
    // For the operations that take a description but no channel name.
    const auto fixed = [](auto member)
    {
        return [member](COutputChannelCreator& c, TFile& f, std::uint16_t id, TChannel*& out)
        { return (c.*member)(f, id, "d", out); };
    };
    using C = COutputChannelCreator;
    // The names are the keys of F_definitions; one that is missing there makes expected.at throw.
    // The last operation takes neither a name nor a description, so it has its own lambda.
    return {
        {"algo", fixed(&C::F_createAlgoStatusChannel)},
        {"userAlgo", fixed(&C::F_createUserAlgoStatusChannel)},
        {"sensor", named(&C::F_createSensorStatusChannel)},
        {"userSensor", named(&C::F_createUserSensorStatusChannel)},
        {"position", named(&C::F_createPositionStatusChannel)},
        {"userPosition", named(&C::F_createUserPositionStatusChannel)},
        {"speed", named(&C::F_createSpeedStatusChannel)},
        {"userSpeedStatus", named(&C::F_createUserSpeedStatusChannel)},
        {"odometer", named(&C::F_createOdometerCalibrationChannel)},
        {"dvl", named(&C::F_createDvlCalibrationChannel)},
        {"zupt", fixed(&C::F_createZuptStatusChannel)},
        {"sigil", named(&C::F_createSigilChannel)},
        {"sigilCov", named(&C::F_createSigilCovChannel)},
        {"navigation", named(&C::F_createNavigationChannel)},
        {"userSpeed", named(&C::F_createUserSpeedChannel)},
        {"heave", named(&C::F_createHeaveChannel)},
        {"gnss", named(&C::F_createGnssPvtChannel)},
        {"utc", named(&C::F_createUtcChannel)},
        {"fogAcc", [](COutputChannelCreator& c, TFile& f, std::uint16_t id, TChannel*& out)
         { return c.F_createFogAccErrorChannel(f, id, out); }},
    };
}

// The definition id of each operation's channel, 0 for none, by variant.
std::map<std::string, int> F_definitions(const std::string& variant, bool rd)
{
    // The common table, which advancedSubsea uses unchanged. With the R&D statuses the status
    // channels take other definitions and the user ones drop to 0. A 0 still means success: the
    // operation returns true and clears the pointer.
    std::map<std::string, int> ids = {
        {"algo", rd ? 93 : 94},
        {"userAlgo", 0},
        {"sensor", rd ? 96 : 97},
        {"userSensor", rd ? 0 : 98},
        {"position", rd ? 99 : 100},
        {"userPosition", rd ? 0 : 101},
        {"speed", rd ? 102 : 103},
        {"userSpeedStatus", rd ? 0 : 104},
        {"zupt", rd ? 105 : 106},
        {"navigation", 90},
        {"userSpeed", 91},
        {"heave", 92},
        {"gnss", 3},
        {"utc", 7},
        {"odometer", 0},
        {"dvl", 110},
        {"sigil", 0},
        {"sigilCov", 0},
        {"fogAcc", 0},
    };
    if (variant == "subsea")
        ids["userSpeed"] = 0;
    // The odometer calibration takes definition 110 in place of the DVL one.
    if (variant == "mobMap")
        ids["odometer"] = 110, ids["dvl"] = 0;
    // Here both calibrations have definition 110, so one file must accept two channels on the same
    // definition.
    if (variant == "rd")
        ids["odometer"] = 110, ids["sigil"] = 108, ids["sigilCov"] = 109, ids["fogAcc"] = 111;
    return ids;
}

// A name that is none of the first three gives the R&D creator, so a misspelt variant would be
// tested as "rd".
std::unique_ptr<COutputChannelCreator> F_make(const std::string& variant, bool rd)
{
    if (variant == "subsea")
        return std::make_unique<COutputSubseaChannelCreator>(rd);
    if (variant == "mobMap")
        return std::make_unique<COutputMobMapChannelCreator>(rd);
    if (variant == "advancedSubsea")
        return std::make_unique<COutputAdvancedSubseaChannelCreator>(rd);
    return std::make_unique<COutputRdChannelCreator>(rd);
}

// Each pair of variant and flag gets its own file, because some definitions are accepted once per
// file. Identifiers count up from 1 for every operation, with or without a channel, so a channel's
// identifier shows which operation made it.
TEST(OutputChannelCreator, EveryOperationByVariantAndStatusFlag)
{
    for (const std::string variant : {"rd", "mobMap", "subsea", "advancedSubsea"})
        for (const bool rd : {true, false})
        {
            const auto expected = F_definitions(variant, rd);
            auto creator = F_make(variant, rd);
            TFile file;
            std::uint16_t id = 1;
            for (const auto& [name, operation] : F_operations())
            {
                // The pointer starts out non-null, aimed at the file and used only for comparison.
                // An operation that left it alone would fail both branches: it is neither null nor
                // a new channel.
                TChannel* out = reinterpret_cast<TChannel*>(&file); // must be replaced or cleared
                ASSERT_TRUE(operation(*creator, file, id, out)) << variant << rd << name;
                const int definition = expected.at(name);
                if (definition == 0)
                    EXPECT_EQ(out, nullptr) << variant << rd << name;
                else
                {
                    ASSERT_NE(out, nullptr) << variant << rd << name;
                    // Being non-null is not enough, since the starting value was too.
                    EXPECT_NE(static_cast<void*>(out), static_cast<void*>(&file)) << variant << rd << name;
                    EXPECT_EQ(out->F_getPacketDef().F_getId(), definition) << variant << rd << name;
                    EXPECT_EQ(out->F_getId(), id) << variant << rd << name;
                }
                ++id;
            }
        }
}

// Covers what a second call on the same file does. Sensor status channels share one definition,
// compared here by address, while a second UTC channel is refused.
TEST(OutputChannelCreator, SharedDefinitionsOnceAndOncePerFileDefinitionsRefusedTwice)
{
    COutputRdChannelCreator creator(false);
    TFile file;
    TChannel* first = nullptr;
    TChannel* second = nullptr;
    ASSERT_TRUE(creator.F_createSensorStatusChannel(file, 1, "DVL1-sst", "d", first));
    ASSERT_TRUE(creator.F_createSensorStatusChannel(file, 2, "DVL2-sst", "d", second));
    EXPECT_EQ(&first->F_getPacketDef(), &second->F_getPacketDef());
    TChannel* utc = nullptr;
    ASSERT_TRUE(creator.F_createUtcChannel(file, 3, "UTC", "d", utc));
    TChannel* unchanged = utc;
    // Identifier 4 and the name UTC2 are both new, so the refusal comes from the definition, which
    // the file already has. A refused call leaves the caller's pointer alone, unlike a successful
    // one without a channel.
    EXPECT_FALSE(creator.F_createUtcChannel(file, 4, "UTC2", "d", unchanged));
    EXPECT_EQ(unchanged, utc);
    // An id in use: refused, the out argument kept.
    TChannel* navigation = utc;
    // Identifier 1 belongs to DVL1-sst.
    EXPECT_FALSE(creator.F_createNavigationChannel(file, 1, "OUT-nav", "d", navigation));
    EXPECT_EQ(navigation, utc);
    // With the R&D statuses the user ZUPT status leaves the caller's channel as it is.
    COutputRdChannelCreator rd(true);
    TChannel* zupt = utc;
    // This operation succeeds without a channel and does not clear the pointer, unlike the other
    // user status operations under the R&D flag. A caller that wants to see null must start from
    // null, as m_zuptStatus does in _S_smoothingFileChannels.
    EXPECT_TRUE(rd.F_createUserZuptStatusChannel(file, 9, "d", zupt));
    EXPECT_EQ(zupt, utc);
}

// The factory chooses on its first call and keeps that creator, so later settings have no effect
// on it.
TEST(OutputChannelFactory, SettingsChooseTheCreatorOnce)
{
    Engine_Test::CTemporaryFolder folder;
    const std::string path = folder.F_path("engine.conf.xml");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before F_load reads it.
    std::ofstream(path)
        << "<?xml version=\"1.0\"?><configuration><general><outputChannelSet>subsea"
           "</outputChannelSet><rdStatusPackets>false</rdStatusPackets></general></configuration>";
    Application_PelkorIns_Configuration::CPelkorInsConfigFile settings;
    ASSERT_TRUE(settings.F_load(path));
    COutputChannelFactory factory;
    COutputChannelCreator* creator = factory.F_getCreator(settings);
    EXPECT_NE(dynamic_cast<COutputSubseaChannelCreator*>(creator), nullptr);
    EXPECT_FALSE(creator->F_isRdStatus());
    // Default settings would choose the R&D creator, yet the same pointer comes back. That is why
    // the defaults are tested below on a second factory.
    EXPECT_EQ(factory.F_getCreator(Application_PelkorIns_Configuration::CPelkorInsConfigFile()), creator);
    // The default and any unknown text: the fullest set with the R&D statuses.
    COutputChannelFactory defaults;
    COutputChannelCreator* rd =
        defaults.F_getCreator(Application_PelkorIns_Configuration::CPelkorInsConfigFile());
    EXPECT_NE(dynamic_cast<COutputRdChannelCreator*>(rd), nullptr);
    EXPECT_TRUE(rd->F_isRdStatus());
}

} // namespace
