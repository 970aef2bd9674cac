/*
 * Turns the merged states of a smoothing pass into navigation, speed and heave packets.
 * F_createChannels has to run first: it makes the channels and one reusable packet for each, and a
 * kind of output without channel or packet is later skipped. F_outputSmoothedData then takes one
 * step after another, keeps the last two, and fills packets from both records at the instants of
 * the new step. F_computeUserData asks the filter library for a record's values, guarded by the
 * step's pending flag.
 */
#include "engine/outputs/jyn_output_smoothing.h"

#include "engine/outputs/result_files.h"
#include "engine/shell/pelkor_ins_messages.h"

#include <algorithm>
#include <cstring>

namespace Application_PelkorIns
{

using Business_Processing::CProcessingTime;
using Storage_Qdf_Vorna::CQdfVornaHeavePacketV1;
using Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2;
using Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1;

namespace
{

// Message numbers for F_formatMessage. The four descriptions become the text stored with a
// channel, the others word a failure.
constexpr std::uint32_t c_navigationDescription = 200;
constexpr std::uint32_t c_speedDescription = 201;
constexpr std::uint32_t c_heaveDescription = 202;
constexpr std::uint32_t c_realTimeHeaveDescription = 231;
constexpr std::uint32_t c_navigationChannelFailed = 567;
constexpr std::uint32_t c_speedChannelFailed = 568;
constexpr std::uint32_t c_heaveChannelFailed = 569;
constexpr std::uint32_t c_realTimeHeaveChannelFailed = 628;
constexpr std::uint32_t c_navigationFailed = 578;
constexpr std::uint32_t c_stdDevFailed = 580;

// Works for any packet type with these two fields. The label is cut to 12 characters, so
// "SURVEYLINE-0042" is stored as "SURVEYLINE-0".
template <class TPacket> void P_label(TPacket& packet, const _S_outputInstant& instant)
{
    packet.template F_set<"userLabel">(instant.m_label.substr(0, 12));
    packet.template F_set<"userData">(static_cast<std::uint32_t>(instant.m_userData));
}

} // namespace

// The filter interface is held by reference and must outlive this object.
CJynOutputSmoothing::CJynOutputSmoothing(const CPelkorInsConfigFile* settings, TNotification& notifier,
                                         CVornaInterface& vorna)
    : CJynOutput(settings, notifier), m_vorna(vorna)
{
}

// nextChannelId holds the last id taken, not the next free one. From 10, an output with speed and
// both heaves takes 11 for "-nav", 12 for "-spd", 13 for "-hea" and 14 for "-hrt".
bool CJynOutputSmoothing::F_createChannels(Storage_Qdf::CQdfFile& file, std::uint16_t& nextChannelId,
                                           COutputChannelCreator& creator)
{
    const Business_Processing_Ins::COutputParameters* parameters = F_getParameters();
    // Without parameters the label is empty, the navigation channel is named just "-nav", and no
    // speed channel is asked for.
    const std::string label = parameters ? parameters->F_getLabel() : std::string();
    using TCreate = bool (COutputChannelCreator::*)(Storage_Qdf::CQdfFile&, std::uint16_t, const std::string&,
                                                    const std::string&, Storage_Qdf::CQdfChannel*&);
    const auto create = [&](TCreate operation, const char* suffix, std::uint32_t description,
                            std::uint32_t failure, Storage_Qdf::CQdfChannel*& channel)
    {
        // The id is used up even if the creator makes no channel or fails. The call through the
        // member pointer is virtual, so the variant's override runs.
        if ((creator.*operation)(file, ++nextChannelId, label + suffix, F_formatMessage(description, {label}),
                                 channel))
            return true;
        F_getNotifier().P_onMessage(E_error, F_formatMessage(failure, {label}));
        return false;
    };
    // Clears what an earlier call left, so that an early return cannot leave pointers to the
    // channels of another file.
    m_navigation = m_speed = m_heave = m_realTimeHeave = nullptr;
    m_navigationPacket.reset();
    m_speedPacket.reset();
    m_heavePacket.reset();
    m_realTimeHeavePacket.reset();
    // Navigation is the one channel that must exist: a null pointer ends the creation here, while
    // the optional channels below accept it.
    if (!create(&COutputChannelCreator::F_createNavigationChannel, "-nav", c_navigationDescription,
                c_navigationChannelFailed, m_navigation) ||
        !m_navigation)
        return false;
    m_navigationPacket = std::make_unique<CQdfVornaNavigationPacketV2>(m_navigation->F_getPacketDef());
    if (parameters && parameters->F_isUserSpeed())
    {
        if (!create(&COutputChannelCreator::F_createUserSpeedChannel, "-spd", c_speedDescription,
                    c_speedChannelFailed, m_speed))
            return false;
        // The creator may answer true with a null channel, as the subsea set does for user speed.
        // The packet then stays null and no speed is written.
        if (m_speed)
            m_speedPacket = std::make_unique<CQdfVornaSpeedPacketV1>(m_speed->F_getPacketDef());
    }
    if (F_getHeaveSlot() == s_noHeaveSlot)
        return true;
    // Any request but s_heaveOff gives the "-hea" channel; s_heaveBoth adds "-hrt" below, on the
    // same packet definition.
    if (F_getHeaveRequest() != s_heaveOff)
    {
        if (!create(&COutputChannelCreator::F_createHeaveChannel, "-hea", c_heaveDescription,
                    c_heaveChannelFailed, m_heave))
            return false;
        if (m_heave)
            m_heavePacket = std::make_unique<CQdfVornaHeavePacketV1>(m_heave->F_getPacketDef());
    }
    if (F_getHeaveRequest() == s_heaveBoth)
    {
        if (!create(&COutputChannelCreator::F_createHeaveChannel, "-hrt", c_realTimeHeaveDescription,
                    c_realTimeHeaveChannelFailed, m_realTimeHeave))
            return false;
        if (m_realTimeHeave)
            m_realTimeHeavePacket =
                std::make_unique<CQdfVornaHeavePacketV1>(m_realTimeHeave->F_getPacketDef());
    }
    return true;
}

bool CJynOutputSmoothing::F_write(Storage_Qdf::CQdfChannel& channel,
                                  const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (channel.F_getFile().F_writePacket(channel.F_getId(), packet.F_getData(), packet.F_getSize()))
        return true;
    P_reportChannelWriteFailure(F_getNotifier(), channel);
    return false;
}

// Does nothing for a step already computed, so callers may ask for the same step at several
// instants.
bool CJynOutputSmoothing::F_computeUserData(_S_step& step)
{
    if (!step.m_pending)
        return true;
    _S_outputRecord& record = step.m_record;
    VORNA_Status status =
        m_vorna.VORNA_GetUserNavData(F_getLeverArm().data(), F_getMisalignment().data(), step.m_geoidHeight,
                                     step.m_states.data(), record.m_navigation.data());
    if (status != 0)
    {
        F_getNotifier().P_onMessage(E_error,
                                    F_formatMessage(c_navigationFailed, {F_getVornaStatusText(status)}));
        return false;
    }
    // Runs after the navigation call has succeeded, with the same states and misalignment.
    status = m_vorna.VORNA_GetUserStdDevData(F_getMisalignment().data(), step.m_covariance.data(),
                                             step.m_states.data(), record.m_stdDev.data());
    if (status != 0)
    {
        F_getNotifier().P_onMessage(E_error, F_formatMessage(c_stdDevFailed, {F_getVornaStatusText(status)}));
        return false;
    }
    // Cleared only once both calls have succeeded; after a failure the step still counts as not
    // computed.
    step.m_pending = false;
    return true;
}

bool CJynOutputSmoothing::F_outputSmoothedData(const CProcessingTime& t1, const CProcessingTime& t2,
                                               const double* mergedStates, const double* mergedCovariance,
                                               const std::vector<_S_sensorEvent>& events, double geoidHeight)
{
    // The last step becomes the previous one, and the step before it is overwritten as the new
    // current one. Only the first two calls allocate.
    std::swap(m_previous, m_current);
    if (!m_current)
        m_current = std::make_unique<_S_step>();
    _S_step& step = *m_current;
    // The sizes come from the arrays: the caller must supply 15 states and 28 covariance values.
    std::copy_n(mergedStates, step.m_states.size(), step.m_states.begin());
    std::copy_n(mergedCovariance, step.m_covariance.size(), step.m_covariance.begin());
    step.m_geoidHeight = geoidHeight;
    step.m_pending = true;
    step.m_record.m_time = t2;
    // For a gyro-stabilised mount the user values take the filter's reference values of the step.
    std::int32_t mount = 1;
    // Only a successful query answering 0 puts the computation off until an instant needs it. If
    // the query fails, the values are computed at once.
    if ((m_vorna.VORNA_GetVornaAlgoType(&mount) != VORNA_STATUS_OK || mount != 0) && !F_computeUserData(step))
        return false;
    P_buildInstantList(t1, t2, events, E_pass::E_smoothing, CProcessingTime(CProcessingTime::E_undefined));
    P_sortInstants();
    // A copy, because the list is emptied right after, before any return below can leave old
    // instants for the next step.
    const std::vector<_S_outputInstant> instants = F_getInstants();
    P_clearInstants();

    // Null on the first step, which has no earlier record.
    _S_step* firstStep = m_previous.get();
    const _S_outputRecord* first = firstStep ? &firstStep->m_record : nullptr;
    const _S_outputRecord* second = &step.m_record;
    for (const _S_outputInstant& instant : instants)
    {
        bool readsFirst = false;
        bool readsSecond = false;
        // Computes just the records that an instant draws on, before any packet is filled. An
        // older step may still be pending here if no instant has needed it so far.
        F_recordsReadAt(first, second, instant.m_time, readsFirst, readsSecond);
        if ((readsFirst && !F_computeUserData(*firstStep)) || (readsSecond && !F_computeUserData(step)))
            return false;
    }
    // Every instant of a kind is tried; the later kinds are left out once a write failed.
    bool result = true;
    if (m_navigation && m_navigationPacket)
        for (const _S_outputInstant& instant : instants)
            if (F_fillNavigationPacket(first, second, instant.m_time, *m_navigationPacket))
            {
                P_label(*m_navigationPacket, instant);
                // F_write stands before && result, so that an earlier failure does not keep the
                // remaining instants from being written.
                result = F_write(*m_navigation, *m_navigationPacket) && result;
            }
    if (result && m_speed && m_speedPacket)
        for (const _S_outputInstant& instant : instants)
            if (F_fillSpeedPacket(first, second, instant.m_time, *m_speedPacket))
            {
                P_label(*m_speedPacket, instant);
                result = F_write(*m_speed, *m_speedPacket) && result;
            }
    // Zero heave until the heave collection rewrites the packets from the heave buffers.
    const auto writeHeave =
        [&](Storage_Qdf::CQdfChannel* channel, CQdfVornaHeavePacketV1* packet, const CProcessingTime& end)
    {
        if (!channel || !packet)
            return;
        for (const _S_outputInstant& instant : instants)
        {
            // An instant equal to the end is still written: with an end at 100 s, instants at 99 s
            // and 100 s get a packet and 101 s gets none.
            if (end.F_isUsable() && instant.m_time.F_isUsable() && end < instant.m_time)
                continue;
            // The packet is reused, so it is zeroed first; date and label must be set after this.
            std::memset(packet->F_getData(), 0, packet->F_getSize());
            packet->F_set<"date">(
                Tools_DateTime::CDateTimeSpan(instant.m_time.F_getElapsedTime().F_getTicks()));
            P_label(*packet, instant);
            result = F_write(*channel, *packet) && result;
        }
    };
    // Both heave channels stand under this one check, so a failed write on the first does not hold
    // back the second.
    if (result)
    {
        writeHeave(m_heave, m_heavePacket.get(), m_heaveEnd);
        writeHeave(m_realTimeHeave, m_realTimeHeavePacket.get(), m_realTimeHeaveEnd);
    }
    return result;
}

} // namespace Application_PelkorIns
