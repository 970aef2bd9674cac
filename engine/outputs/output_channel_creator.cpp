/*
 * Carries out each channel operation either by handing a packet class to F_make or by answering
 * F_none, which makes no channel. Where a status has two packet classes, m_rdStatus picks one at
 * the moment of the call. The derived classes settle which calibration, sigil, error and user
 * channels their set has. The flag given to F_make tells whether several channels of a file may
 * stand on one definition. COutputChannelFactory builds one of the sets from the settings and
 * hands out the same creator from then on.
 */
#include "engine/outputs/output_channel_creator.h"

#include "engine/shell/pelkor_ins_config_file.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_vorna_packets.h"

namespace Application_PelkorIns
{

using namespace Storage_Qdf_Vorna;
using TFile = COutputChannelCreator::TFile;
using TChannel = COutputChannelCreator::TChannel;

// Looks through the file's definitions one by one and skips null entries. F_make relies on it to
// add a shared definition only once.
bool COutputChannelCreator::F_hasPacketDef(const TFile& file, std::uint16_t id)
{
    for (const Storage_Qdf::CQdfPacketDef* def : file.F_getPacketDefs())
        if (def && def->F_getId() == id)
            return true;
    return false;
}

// The channel name is fixed by the status kind, and the definition is not shared, so a file takes
// one such channel: a second call would try to add the definition again and fail.
bool COutputChannelCreator::F_createAlgoStatusChannel(TFile& file, std::uint16_t id,
                                                      const std::string& description, TChannel*& out)
{
    return m_rdStatus
               ? F_make<CQdfVornaRDAlgoStatusPacketV1>(file, id, "ALGO_RD_STATUS", description, false, out)
               : F_make<CQdfVornaUserAlgoStatusPacketV1>(file, id, "ALGO_STATUS", description, false, out);
}

// Makes no channel with either setting of m_rdStatus. The answer is still true, so the caller has
// to look at out to know whether there is something to write to.
bool COutputChannelCreator::F_createUserAlgoStatusChannel(TFile&, std::uint16_t, const std::string&,
                                                          TChannel*& out)
{
    return F_none(out);
}

// Shared, since each sensor can have a channel under its own name. The first call adds the
// definition, and the next call for the same file and status kind finds it and adds only the
// channel.
bool COutputChannelCreator::F_createSensorStatusChannel(TFile& file, std::uint16_t id,
                                                        const std::string& name,
                                                        const std::string& description, TChannel*& out)
{
    return m_rdStatus ? F_make<CQdfVornaRDSensorStatusPacketV1>(file, id, name, description, true, out)
                      : F_make<CQdfVornaUserSensorStatusPacketV1>(file, id, name, description, true, out);
}

// The merge channel exists only without the R&D statuses. It uses a packet class of its own, so
// its definition is separate from that of F_createSensorStatusChannel and both can stand in one
// file.
bool COutputChannelCreator::F_createUserSensorStatusChannel(TFile& file, std::uint16_t id,
                                                            const std::string& name,
                                                            const std::string& description, TChannel*& out)
{
    return m_rdStatus
               ? F_none(out)
               : F_make<CQdfVornaUserSensorMergeStatusPacketV1>(file, id, name, description, true, out);
}

// The position counterpart of the sensor status: both packet classes are shared, so several
// position sensors can be recorded in one file.
bool COutputChannelCreator::F_createPositionStatusChannel(TFile& file, std::uint16_t id,
                                                          const std::string& name,
                                                          const std::string& description, TChannel*& out)
{
    return m_rdStatus
               ? F_make<CQdfVornaRDSensor3dPosStatusPacketV1>(file, id, name, description, true, out)
               : F_make<CQdfVornaUserSensor3dPosStatusPacketV1>(file, id, name, description, true, out);
}

// Offered only without the R&D statuses; with them out becomes null and the caller gets true,
// which must not be taken as proof of a channel.
bool COutputChannelCreator::F_createUserPositionStatusChannel(TFile& file, std::uint16_t id,
                                                              const std::string& name,
                                                              const std::string& description, TChannel*& out)
{
    return m_rdStatus
               ? F_none(out)
               : F_make<CQdfVornaUserSensor3dPosMergeStatusPacketV1>(file, id, name, description, true, out);
}

// m_rdStatus is read on each call. If it changes between two sensors of one file, the channels
// stand on different definitions and their packets must be filled accordingly.
bool COutputChannelCreator::F_createSpeedStatusChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                       const std::string& description, TChannel*& out)
{
    return m_rdStatus
               ? F_make<CQdfVornaRDSensor3dSpdStatusPacketV1>(file, id, name, description, true, out)
               : F_make<CQdfVornaUserSensor3dSpdStatusPacketV1>(file, id, name, description, true, out);
}

// Follows the same rule as the other merge channels: null with the R&D statuses, a shared
// definition without them.
bool COutputChannelCreator::F_createUserSpeedStatusChannel(TFile& file, std::uint16_t id,
                                                           const std::string& name,
                                                           const std::string& description, TChannel*& out)
{
    return m_rdStatus
               ? F_none(out)
               : F_make<CQdfVornaUserSensor3dSpdMergeStatusPacketV1>(file, id, name, description, true, out);
}

// The name differs from the algorithm status in one respect: it is the same for both packet
// classes, so the name alone does not tell a reader which layout the channel holds.
bool COutputChannelCreator::F_createZuptStatusChannel(TFile& file, std::uint16_t id,
                                                      const std::string& description, TChannel*& out)
{
    return m_rdStatus
               ? F_make<CQdfVornaRDZuptStatusPacketV1>(file, id, "ZUPT_STATUS", description, false, out)
               : F_make<CQdfVornaUserZuptStatusPacketV1>(file, id, "ZUPT_STATUS", description, false, out);
}

// Does not go through F_none, so out is not set to null here. A caller that tests the pointer
// afterwards needs to have initialised it before the call.
bool COutputChannelCreator::F_createUserZuptStatusChannel(TFile& file, std::uint16_t id,
                                                          const std::string& description, TChannel*& out)
{
    // With the R&D statuses the caller's channel stays as it is.
    if (m_rdStatus)
        return true;
    return F_make<CQdfVornaUserZuptMergeStatusPacketV1>(file, id, "ZUPT_STATUS", description, false, out);
}

// Shared, so that several outputs can each have a navigation channel in the same file. The packet
// class does not depend on m_rdStatus.
bool COutputChannelCreator::F_createNavigationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                      const std::string& description, TChannel*& out)
{
    return F_make<CQdfVornaNavigationPacketV2>(file, id, name, description, true, out);
}

// The default for the sets with user speed; COutputSubseaChannelCreator overrides it to make none.
bool COutputChannelCreator::F_createUserSpeedChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                     const std::string& description, TChannel*& out)
{
    return F_make<CQdfVornaSpeedPacketV1>(file, id, name, description, true, out);
}

// One output may call this twice, for "-hea" and "-hrt". Sharing the definition lets the second
// call succeed.
bool COutputChannelCreator::F_createHeaveChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                 const std::string& description, TChannel*& out)
{
    return F_make<CQdfVornaHeavePacketV1>(file, id, name, description, true, out);
}

// Not shared: the definition is added on each call, which leaves room for one such channel in a
// file.
bool COutputChannelCreator::F_createGnssPvtChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                   const std::string& description, TChannel*& out)
{
    return F_make<Storage_Qdf_Ins::CQdfGpsPacketV3>(file, id, name, description, false, out);
}

// Also limited to one channel per file, because its definition is added without looking for an
// existing one.
bool COutputChannelCreator::F_createUtcChannel(TFile& file, std::uint16_t id, const std::string& name,
                                               const std::string& description, TChannel*& out)
{
    return F_make<Storage_Qdf_Common::CQdfUtcPacketV3>(file, id, name, description, false, out);
}

// The advanced subsea set.
bool COutputAdvancedSubseaChannelCreator::F_createOdometerCalibrationChannel(TFile&, std::uint16_t,
                                                                             const std::string&,
                                                                             const std::string&,
                                                                             TChannel*& out)
{
    // This set has no odometer; a null channel with a true answer lets the caller go on with the
    // remaining channels.
    return F_none(out);
}

bool COutputAdvancedSubseaChannelCreator::F_createDvlCalibrationChannel(TFile& file, std::uint16_t id,
                                                                        const std::string& name,
                                                                        const std::string& description,
                                                                        TChannel*& out)
{
    // The same packet class serves the odometer calibration of the other sets, so a reader tells
    // the two uses apart by channel name and description, not by definition.
    return F_make<CQdfVornaSpeedSensorCalibrationPacketV1>(file, id, name, description, true, out);
}

bool COutputAdvancedSubseaChannelCreator::F_createSigilChannel(TFile&, std::uint16_t, const std::string&,
                                                               const std::string&, TChannel*& out)
{
    // Nothing is added to the file, neither channel nor definition.
    return F_none(out);
}

bool COutputAdvancedSubseaChannelCreator::F_createSigilCovChannel(TFile&, std::uint16_t, const std::string&,
                                                                  const std::string&, TChannel*& out)
{
    return F_none(out);
}

bool COutputAdvancedSubseaChannelCreator::F_createFogAccErrorChannel(TFile&, std::uint16_t, TChannel*& out)
{
    return F_none(out);
}

bool COutputAdvancedSubseaChannelCreator::F_createUserChannel(TFile&, std::uint16_t, const std::string&,
                                                              const std::string&, std::uint16_t,
                                                              TChannel*& out)
{
    // The definition id is ignored, so a caller may pass one that the file does not hold.
    return F_none(out);
}

// The only difference from the advanced subsea set. CJynOutputSmoothing takes the null channel as
// "no speed output" and carries on.
bool COutputSubseaChannelCreator::F_createUserSpeedChannel(TFile&, std::uint16_t, const std::string&,
                                                           const std::string&, TChannel*& out)
{
    return F_none(out);
}

// The mobile mapping set.
bool COutputMobMapChannelCreator::F_createOdometerCalibrationChannel(TFile& file, std::uint16_t id,
                                                                     const std::string& name,
                                                                     const std::string& description,
                                                                     TChannel*& out)
{
    // The mirror image of the subsea sets: here the odometer is calibrated and the DVL operation
    // below makes nothing.
    return F_make<CQdfVornaSpeedSensorCalibrationPacketV1>(file, id, name, description, true, out);
}

bool COutputMobMapChannelCreator::F_createDvlCalibrationChannel(TFile&, std::uint16_t, const std::string&,
                                                                const std::string&, TChannel*& out)
{
    // Sets out to null even if it held a channel before, so an old pointer is not mistaken for a
    // new channel.
    return F_none(out);
}

bool COutputMobMapChannelCreator::F_createSigilChannel(TFile&, std::uint16_t, const std::string&,
                                                       const std::string&, TChannel*& out)
{
    return F_none(out);
}

bool COutputMobMapChannelCreator::F_createSigilCovChannel(TFile&, std::uint16_t, const std::string&,
                                                          const std::string&, TChannel*& out)
{
    return F_none(out);
}

bool COutputMobMapChannelCreator::F_createFogAccErrorChannel(TFile&, std::uint16_t, TChannel*& out)
{
    return F_none(out);
}

bool COutputMobMapChannelCreator::F_createUserChannel(TFile&, std::uint16_t, const std::string&,
                                                      const std::string&, std::uint16_t, TChannel*& out)
{
    return F_none(out);
}

// The fullest set.
bool COutputRdChannelCreator::F_createOdometerCalibrationChannel(TFile& file, std::uint16_t id,
                                                                 const std::string& name,
                                                                 const std::string& description,
                                                                 TChannel*& out)
{
    // Shared with the DVL calibration below. Whichever of the two is called first adds the
    // definition, and the other only adds its channel; without sharing the second would fail.
    return F_make<CQdfVornaSpeedSensorCalibrationPacketV1>(file, id, name, description, true, out);
}

bool COutputRdChannelCreator::F_createDvlCalibrationChannel(TFile& file, std::uint16_t id,
                                                            const std::string& name,
                                                            const std::string& description, TChannel*& out)
{
    return F_make<CQdfVornaSpeedSensorCalibrationPacketV1>(file, id, name, description, true, out);
}

// Not shared, so a file takes one sigil channel. The sigil cov channel has its own packet class
// and can stand beside it.
bool COutputRdChannelCreator::F_createSigilChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                   const std::string& description, TChannel*& out)
{
    return F_make<CQdfVornaSigilOutputPacketV1>(file, id, name, description, false, out);
}

bool COutputRdChannelCreator::F_createSigilCovChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                      const std::string& description, TChannel*& out)
{
    return F_make<CQdfVornaSigilCovOutputPacketV1>(file, id, name, description, false, out);
}

// Name and description are fixed here, as the operation takes neither from the caller.
bool COutputRdChannelCreator::F_createFogAccErrorChannel(TFile& file, std::uint16_t id, TChannel*& out)
{
    return F_make<CQdfVornaFogAccErrorEstimatesPacketV1>(file, id, "FOG_ACC_ERRORS",
                                                         "Fog and acc error estimates", false, out);
}

// The one operation that does not use F_make: the packet layout is chosen by the caller through
// definitionId, and no definition is added here. The caller has to see to it that the file holds
// that definition.
bool COutputRdChannelCreator::F_createUserChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                  const std::string& description, std::uint16_t definitionId,
                                                  TChannel*& out)
{
    TChannel* channel = file.F_addChannel(id, name, description, definitionId);
    // out is written only after success, so a refused channel leaves the caller's pointer as it
    // was, as F_make does.
    if (!channel)
        return false;
    out = channel;
    return true;
}

// The settings count only at the first call; later calls return the same creator even if they pass
// other settings. The factory keeps ownership, so the pointer must not be deleted or used after
// the factory is gone.
COutputChannelCreator*
COutputChannelFactory::F_getCreator(const Application_PelkorIns_Configuration::CPelkorInsConfigFile& settings)
{
    if (!m_creator)
    {
        const std::string set = settings.m_general.m_outputChannelSet.F_getText();
        const bool rdStatus = settings.m_general.m_rdStatusPackets.F_getBool();
        // The comparison is exact, including case: "subsea" gives the subsea set, while "Subsea",
        // an empty text or any unknown name falls through to the fullest set without a message.
        if (set == "mobMap")
            m_creator = std::make_unique<COutputMobMapChannelCreator>(rdStatus);
        else if (set == "subsea")
            m_creator = std::make_unique<COutputSubseaChannelCreator>(rdStatus);
        else if (set == "advancedSubsea")
            m_creator = std::make_unique<COutputAdvancedSubseaChannelCreator>(rdStatus);
        else
            m_creator = std::make_unique<COutputRdChannelCreator>(rdStatus);
    }
    return m_creator.get();
}

} // namespace Application_PelkorIns
