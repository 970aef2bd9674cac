/*
 * Turns the filter's results after each IMU step into navigation, speed and heave packets, and
 * passes error estimates and sensor calibrations on to the caller's channels. F_createChannels
 * comes first and settles which packet kinds exist. Both output methods then take one path:
 * F_readStep copies the filter state, the method stamps the record's time, the base class builds
 * the instants and F_writeStep writes them. The two kept steps, m_previous and m_current, bracket
 * the instants to interpolate, so calls must follow the pass step by step, with P_dropRecords
 * between passes. A failed filter read or packet write is reported to the notifier and answers
 * false.
 */
#include "engine/outputs/jyn_output_fw_bw.h"

#include "engine/outputs/result_files.h"
#include "engine/shell/pelkor_ins_messages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Application_PelkorIns
{

using Business_Processing::CProcessingTime;
using Storage_Qdf_Vorna::CQdfVornaFogAccErrorEstimatesPacketV1;
using Storage_Qdf_Vorna::CQdfVornaHeavePacketV1;
using Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2;
using Storage_Qdf_Vorna::CQdfVornaSpeedPacketV1;

namespace
{

// These four message texts become channel descriptions; they and the four creation failures below
// are formatted with the output's label.
constexpr std::uint32_t c_navigationDescription = 200;
constexpr std::uint32_t c_speedDescription = 201;
constexpr std::uint32_t c_heaveDescription = 202;
constexpr std::uint32_t c_realTimeHeaveDescription = 231;
constexpr std::uint32_t c_navigationChannelFailed = 567;
constexpr std::uint32_t c_speedChannelFailed = 568;
constexpr std::uint32_t c_heaveChannelFailed = 569;
constexpr std::uint32_t c_realTimeHeaveChannelFailed = 628;
// From here on the messages are formatted with the filter's status text by F_fail. This one serves
// both ways of reading the navigation states.
constexpr std::uint32_t c_rawNavStatesFailed = 574;
constexpr std::uint32_t c_rawCovStatesFailed = 575;
constexpr std::uint32_t c_preparedDataFailed = 576;
constexpr std::uint32_t c_fastNavigationFailed = 577;
constexpr std::uint32_t c_navigationFailed = 578;
constexpr std::uint32_t c_geoidHeightFailed = 579;
constexpr std::uint32_t c_stdDevFailed = 580;
constexpr std::uint32_t c_realTimeHeaveFailed = 587;
// Used for the values of the heave channel, although the forward pass reads them with the
// real-time heave call.
constexpr std::uint32_t c_delayedHeaveFailed = 588;
constexpr std::uint32_t c_errorEstimatesFailed = 623;

// The instant's label (at most 12 characters, no terminator when 12 long) and user datum.
template <class TPacket> void P_label(TPacket& packet, const _S_outputInstant& instant)
{
    // substr takes a shorter label whole and cuts a longer one: "GNSS_ANTENNA_1" is written as
    // "GNSS_ANTENNA".
    packet.template F_set<"userLabel">(instant.m_label.substr(0, 12));
    // The conversion wraps modulo 2^32, so a user datum of -1 is stored as 4294967295.
    packet.template F_set<"userData">(static_cast<std::uint32_t>(instant.m_userData));
}

// The deviations of a position that still lacks part of the filter's correction: the part it lacks
// adds to them, so that they describe the position written (latitude and longitude in rad,
// altitude and deviations in m).
void P_coverPendingCorrection(const std::array<double, 15>& written, const std::array<double, 15>& corrected,
                              std::array<double, 15>& stdDev)
{
    // Angles become metres on a sphere of this radius, which is close enough for the small
    // differences handled here.
    constexpr double c_semiMajorAxis = 6378137.0;
    const double north = (corrected[0] - written[0]) * c_semiMajorAxis;
    // The remainder keeps the difference within half a turn. From 179.9999 to -179.9999 degrees
    // the plain difference is -359.9998 degrees, the remainder 0.0002 degrees, or about 22 m at
    // the equator and 11 m at 60 degrees latitude.
    const double east = std::remainder(corrected[1] - written[1], 2.0 * std::numbers::pi) * c_semiMajorAxis *
                        std::cos(written[0]);
    const double pending[3] = {north, east, corrected[2] - written[2]};
    // The first three deviations are northing, easting and height, in the order of pending. They
    // combine as a root sum of squares: a deviation of 3 m with 4 m still pending gives 5 m.
    for (int i = 0; i < 3; ++i)
        stdDev[i] = std::hypot(stdDev[i], pending[i]);
}

} // namespace

// The notifier and the filter interface are held by reference, so both must outlive the output.
CJynOutputFwBw::CJynOutputFwBw(const CPelkorInsConfigFile* settings, TNotification& notifier,
                               CVornaInterface& vorna)
    : CJynOutput(settings, notifier), m_vorna(vorna)
{
}

// The result is false in every case, so that a caller can report and leave in a single return
// statement.
bool CJynOutputFwBw::F_fail(std::uint32_t id, std::int32_t status)
{
    F_getNotifier().P_onMessage(E_error, F_formatMessage(id, {F_getVornaStatusText(status)}));
    return false;
}

// The new channels are gathered in a local structure and reach m_forward or m_backward only once
// all the requested ones have succeeded; a failure leaves the members as they were. Without
// parameters the label is empty and no speed channel is asked for.
bool CJynOutputFwBw::F_createChannels(Storage_Qdf::CQdfFile& file, std::uint16_t& nextChannelId,
                                      std::int32_t pass, std::int32_t processingMode,
                                      COutputChannelCreator& creator)
{
    const Business_Processing_Ins::COutputParameters* parameters = F_getParameters();
    const std::string label = parameters ? parameters->F_getLabel() : std::string();
    _S_channels channels;
    using TCreate = bool (COutputChannelCreator::*)(Storage_Qdf::CQdfFile&, std::uint16_t, const std::string&,
                                                    const std::string&, Storage_Qdf::CQdfChannel*&);
    // The id is incremented before use, so nextChannelId holds the last id taken, not the next
    // free one. Entering with 4, a forward pass with label "POS", user speed and both heaves makes
    // POS-nav 5, POS-spd 6, POS-hea 7 and POS-hrt 8, and leaves 8.
    const auto create = [&](TCreate operation, const char* suffix, std::uint32_t description,
                            std::uint32_t failure, Storage_Qdf::CQdfChannel*& channel)
    {
        if ((creator.*operation)(file, ++nextChannelId, label + suffix, F_formatMessage(description, {label}),
                                 channel))
            return true;
        F_getNotifier().P_onMessage(E_error, F_formatMessage(failure, {label}));
        return false;
    };
    // Navigation is mandatory: a creator that succeeds without giving a channel also ends the
    // creation here, because the packet definition is read from that channel below.
    if (!create(&COutputChannelCreator::F_createNavigationChannel, "-nav", c_navigationDescription,
                c_navigationChannelFailed, channels.navigation) ||
        !channels.navigation)
        return false;
    // A creator without user speed makes no channel; the id stays taken.
    if (parameters && parameters->F_isUserSpeed() &&
        !create(&COutputChannelCreator::F_createUserSpeedChannel, "-spd", c_speedDescription,
                c_speedChannelFailed, channels.speed))
        return false;
    // Heave belongs to the forward file of a run that has a forward pass, and needs a heave
    // computation assigned to the output. s_heaveOn then gives the "-hea" channel alone,
    // s_heaveBoth adds "-hrt".
    const bool heaveAllowed =
        pass == 0 && processingMode != s_smoothingMode && F_getHeaveSlot() != s_noHeaveSlot;
    if (heaveAllowed && F_getHeaveRequest() != s_heaveOff &&
        !create(&COutputChannelCreator::F_createHeaveChannel, "-hea", c_heaveDescription,
                c_heaveChannelFailed, channels.heave))
        return false;
    if (heaveAllowed && F_getHeaveRequest() == s_heaveBoth &&
        !create(&COutputChannelCreator::F_createHeaveChannel, "-hrt", c_realTimeHeaveDescription,
                c_realTimeHeaveChannelFailed, channels.realTimeHeave))
        return false;

    // Any pass number other than 0 is kept as the backward pass.
    _S_channels& kept = pass == 0 ? m_forward : m_backward;
    // Clearing first matters when channels are created again: a kind that is not created this time
    // must have a null packet, since F_readStep and F_writeStep test the packets to decide what to
    // read and write.
    kept = _S_channels{};
    kept.navigation = channels.navigation;
    // One packet per kind is laid out from its channel's definition and refilled for each instant,
    // so it holds nothing that lasts beyond a write.
    kept.navigationPacket =
        std::make_unique<CQdfVornaNavigationPacketV2>(channels.navigation->F_getPacketDef());
    if (channels.speed)
    {
        kept.speed = channels.speed;
        kept.speedPacket = std::make_unique<CQdfVornaSpeedPacketV1>(channels.speed->F_getPacketDef());
    }
    if (pass == 0 && channels.heave)
    {
        kept.heave = channels.heave;
        kept.heavePacket = std::make_unique<CQdfVornaHeavePacketV1>(channels.heave->F_getPacketDef());
    }
    if (pass == 0 && channels.realTimeHeave)
    {
        kept.realTimeHeave = channels.realTimeHeave;
        kept.realTimeHeavePacket =
            std::make_unique<CQdfVornaHeavePacketV1>(channels.realTimeHeave->F_getPacketDef());
    }
    return true;
}

// Must run while the filter still stands at the step. It fills the shared cache if no other output
// has done so, then makes the step the current one. The record's time is left to the calling
// method, and its user values usually stay pending.
bool CJynOutputFwBw::F_readStep(_S_filterStateCache& cache, bool forward,
                                Storage_Qdf::CQdfChannel* errorChannel)
{
    VORNA_Status status = 0;
    if (!cache.m_filled)
    {
        // Starting from 1 means that a failed query counts like a gyro-stabilised mount: the user
        // values are then computed at once rather than deferred.
        std::int32_t mount = 1;
        cache.m_deferrable = m_vorna.VORNA_GetVornaAlgoType(&mount) == VORNA_STATUS_OK && mount == 0;
        // A gyro-stabilised mount's user values take the filter's reference values of the published
        // step, which only the fast calls give as the step has them.
        cache.m_corrected = cache.m_corrected && cache.m_deferrable;
        if ((status = cache.m_corrected ? m_vorna.VORNA_FwdBwdGetStates(cache.m_rawNavStates.data())
                                        : m_vorna.VORNA_GetRawNavStates(cache.m_rawNavStates.data())) != 0)
            return F_fail(c_rawNavStatesFailed, status);
        if (!cache.m_corrected && cache.m_deferrable)
        {
            if ((status = m_vorna.VORNA_FwdBwdGetStates(cache.m_fullyCorrectedNavStates.data())) != 0)
                return F_fail(c_rawNavStatesFailed, status);
            // An exact comparison is enough: once no correction is being faded in, both reads give
            // the same numbers and the deviations need no widening.
            cache.m_fading = cache.m_fullyCorrectedNavStates != cache.m_rawNavStates;
        }
        if ((status = m_vorna.VORNA_GetRawCovStates(cache.m_rawCovStates.data())) != 0)
            return F_fail(c_rawCovStatesFailed, status);
        // The prepared data are those of the published states: corrected states do without them.
        const bool fast = F_useFastCalls() && !cache.m_corrected;
        // Either the prepared data or the geoid height is read, never both; F_computeUserData
        // picks its calls by the same condition and relies on the matching one being there.
        if (fast && (status = m_vorna.VORNA_GetPrepareUserData(cache.m_preparedUserData.data())) != 0)
            return F_fail(c_preparedDataFailed, status);
        if (!fast && (status = m_vorna.VORNA_GetGeoidHeight(&cache.m_geoidHeight)) != 0)
            return F_fail(c_geoidHeightFailed, status);
        // Set only after every read has succeeded, so a partly filled cache is read again by the
        // next output.
        cache.m_filled = true;
    }
    // The former current step becomes the previous one, and the oldest step's memory is reused for
    // the new one. Allocation therefore happens only on the first two steps after the start or
    // after P_dropRecords.
    std::swap(m_previous, m_current);
    if (!m_current)
        m_current = std::make_unique<_S_step>();
    _S_step& step = *m_current;
    // A copy is needed, not a reference: the values may be computed one step later, when the
    // filter has moved on and the cache may describe another step.
    step.m_states = cache;
    // The reused record still holds user values of an older step; the flag keeps them from being
    // taken for this step's.
    step.m_pending = true;
    // Values that depend on more than the copied states have to be computed now, even if no
    // instant will read them.
    if (!cache.m_deferrable && !F_computeUserData(step))
        return false;
    _S_outputRecord& record = step.m_record;
    // Heave and error estimates are not part of the cached states, so they cannot be deferred.
    // They are read at every step, because the next step may interpolate from this record.
    if (forward)
    {
        // The heave channel carries the real-time heave until the delayed heave replaces it.
        if (m_forward.heavePacket &&
            (status = m_vorna.VORNA_GetRealTimeHeave(F_getHeaveSlot(), record.m_heave.data())) != 0)
            return F_fail(c_delayedHeaveFailed, status);
        if (m_forward.realTimeHeavePacket &&
            (status = m_vorna.VORNA_GetRealTimeHeave(F_getHeaveSlot(), record.m_realTimeHeave.data())) != 0)
            return F_fail(c_realTimeHeaveFailed, status);
    }
    if (errorChannel)
    {
        // The chain stops at the first call that fails, so status holds that call's code when it
        // is reported.
        if ((status = m_vorna.VORNA_GetGyroBiasNavData(record.m_gyroBias.data())) != 0 ||
            (status = m_vorna.VORNA_GetGyroSfNavData(record.m_gyroScaleFactor.data())) != 0 ||
            (status = m_vorna.VORNA_GetAccBiasNavData(record.m_accBias.data())) != 0 ||
            (status = m_vorna.VORNA_GetAccSfNavData(record.m_accScaleFactor.data())) != 0)
            return F_fail(c_errorEstimatesFailed, status);
    }
    return true;
}

// Works from the copied states, so it gives the same step's values whether called at that step or
// at the next one. The pending flag is cleared only on success, which makes repeated calls for the
// same record cost nothing.
bool CJynOutputFwBw::F_computeUserData(_S_step& step)
{
    if (!step.m_pending)
        return true;
    _S_filterStateCache& states = step.m_states;
    _S_outputRecord& record = step.m_record;
    const double* leverArm = F_getLeverArm().data();
    const double* misalignment = F_getMisalignment().data();
    VORNA_Status status = 0;
    // Has to agree with the choice in F_readStep: corrected states come without prepared data and
    // must take the slower calls with the geoid height.
    if (F_useFastCalls() && !states.m_corrected)
    {
        if ((status = m_vorna.VORNA_GetUserNavDataFast(leverArm, misalignment, states.m_rawNavStates.data(),
                                                       states.m_preparedUserData.data(),
                                                       record.m_navigation.data())) != 0)
            return F_fail(c_fastNavigationFailed, status);
        if ((status = m_vorna.VORNA_GetUserStdDevDataFast(
                 misalignment, states.m_rawCovStates.data(), states.m_preparedUserData.data(),
                 states.m_rawNavStates.data(), record.m_stdDev.data())) != 0)
            return F_fail(c_stdDevFailed, status);
    }
    else
    {
        if ((status =
                 m_vorna.VORNA_GetUserNavData(leverArm, misalignment, states.m_geoidHeight,
                                              states.m_rawNavStates.data(), record.m_navigation.data())) != 0)
            return F_fail(c_navigationFailed, status);
        if ((status =
                 m_vorna.VORNA_GetUserStdDevData(misalignment, states.m_rawCovStates.data(),
                                                 states.m_rawNavStates.data(), record.m_stdDev.data())) != 0)
            return F_fail(c_stdDevFailed, status);
    }
    // The published position still lags behind the covariance here. The user position is computed
    // a second time from the fully corrected states, and only its latitude, longitude and
    // ellipsoid height are used, to widen the deviations; the navigation values written stay the
    // published ones.
    if (states.m_fading)
    {
        std::array<double, 15> corrected{};
        if ((status = m_vorna.VORNA_GetUserNavData(leverArm, misalignment, states.m_geoidHeight,
                                                   states.m_fullyCorrectedNavStates.data(),
                                                   corrected.data())) != 0)
            return F_fail(c_navigationFailed, status);
        P_coverPendingCorrection(record.m_navigation, corrected, record.m_stdDev);
    }
    step.m_pending = false;
    return true;
}

bool CJynOutputFwBw::F_write(Storage_Qdf::CQdfChannel& channel,
                             const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (channel.F_getFile().F_writePacket(channel.F_getId(), packet.F_getData(), packet.F_getSize()))
        return true;
    P_reportChannelWriteFailure(F_getNotifier(), channel);
    return false;
}

// Expects the current record to be stamped and the instant list built. With steps at 10.000 and
// 10.005 s, an instant at 10.003 needs both records, while one at 10.005 needs only the later.
bool CJynOutputFwBw::F_writeStep(bool forward, const TCalibrationMap* calibrations,
                                 Storage_Qdf::CQdfChannel* errorChannel)
{
    _S_channels& channels = forward ? m_forward : m_backward;
    // The earlier record first: the previous step forwards, the current one backwards.
    _S_step* firstStep = forward ? m_previous.get() : m_current.get();
    _S_step* secondStep = forward ? m_current.get() : m_previous.get();
    // On the first step of a pass there is no previous step, so one of the two is null: the
    // earlier record forwards, the later one backwards. Only an instant exactly at the remaining
    // record can then be filled.
    const _S_outputRecord* first = firstStep ? &firstStep->m_record : nullptr;
    const _S_outputRecord* second = secondStep ? &secondStep->m_record : nullptr;
    // A step without instants writes nothing at all, error estimates and calibrations included,
    // and leaves its user values pending for the next step.
    if (F_getInstants().empty())
        return true;
    // Copied before P_sortInstants runs and used in both directions as the single time of the
    // error estimates and calibrations, which are written once per step and not once per instant.
    const CProcessingTime firstInstant = F_getInstants().front().m_time;
    // Every exit from here on goes through this helper, so the step's instants cannot remain in
    // the list for the next one.
    const auto finish = [this](bool result)
    {
        P_clearInstants();
        return result;
    };
    // The user values of the records that the instants read, before anything of the step is written.
    for (const _S_outputInstant& instant : F_getInstants())
    {
        bool readsFirst = false;
        bool readsSecond = false;
        F_recordsReadAt(first, second, instant.m_time, readsFirst, readsSecond);
        // Several instants may read the same record; after the first, the pending flag makes the
        // call return at once.
        if ((readsFirst && !F_computeUserData(*firstStep)) ||
            (readsSecond && !F_computeUserData(*secondStep)))
            return finish(false);
    }
    if (errorChannel)
    {
        CQdfVornaFogAccErrorEstimatesPacketV1 packet(errorChannel->F_getPacketDef());
        // A packet that cannot be filled at this time is skipped without failing the step; a
        // failed write ends it before any navigation packet.
        if (F_fillFogAccErrorPacket(first, second, firstInstant, packet) && !F_write(*errorChannel, packet))
            return finish(false);
    }
    // Entries with a null sensor or channel are passed over. The first calibration that fails ends
    // the step.
    if (calibrations)
        for (const auto& [sensor, channel] : *calibrations)
            if (sensor && channel &&
                !(forward ? sensor->F_writeForwardCalibration(*channel, firstInstant)
                          : sensor->F_writeBackwardCalibration(*channel, firstInstant)))
                return finish(false);
    P_sortInstants();
    // Reversing works on a copy, which leaves the base class's list in time order. Instants with
    // equal times are reversed as well.
    std::vector<_S_outputInstant> instants = F_getInstants();
    // The backward pass writes the latest instant first.
    if (!forward)
        std::reverse(instants.begin(), instants.end());

    // Every instant of a kind is tried; the step answers false when any write failed, and the later
    // kinds are then left out.
    bool result = true;
    if (channels.navigation && channels.navigationPacket)
        for (const _S_outputInstant& instant : instants)
            if (F_fillNavigationPacket(first, second, instant.m_time, *channels.navigationPacket))
            {
                P_label(*channels.navigationPacket, instant);
                // The write stands before "&& result" so that it is still attempted after an
                // earlier failure: with three instants and a failure on the first, the other two
                // are written and the step answers false.
                result = F_write(*channels.navigation, *channels.navigationPacket) && result;
            }
    if (result && channels.speed && channels.speedPacket)
        for (const _S_outputInstant& instant : instants)
            if (F_fillSpeedPacket(first, second, instant.m_time, *channels.speedPacket))
            {
                P_label(*channels.speedPacket, instant);
                result = F_write(*channels.speed, *channels.speedPacket) && result;
            }
    // Either heave packet may be absent, so each is tested again before its write.
    if (result && forward && (channels.heavePacket || channels.realTimeHeavePacket))
        for (const _S_outputInstant& instant : instants)
            if (F_fillHeavePackets(first, second, instant.m_time, channels.heavePacket.get(),
                                   channels.realTimeHeavePacket.get()))
            {
                if (channels.heavePacket)
                {
                    P_label(*channels.heavePacket, instant);
                    result = F_write(*channels.heave, *channels.heavePacket) && result;
                }
                if (channels.realTimeHeavePacket)
                {
                    P_label(*channels.realTimeHeavePacket, instant);
                    result = F_write(*channels.realTimeHeave, *channels.realTimeHeavePacket) && result;
                }
            }
    return finish(result);
}

// The filter stands at the later end after a forward step, so the new record takes t2 and the
// previous one marks the start. The time is set after F_readStep because the swap there changes
// which record is current.
bool CJynOutputFwBw::F_outputForwardData(const CProcessingTime& t1, const CProcessingTime& t2,
                                         _S_filterStateCache& cache,
                                         const std::vector<_S_sensorEvent>& events,
                                         const TCalibrationMap* calibrations,
                                         Storage_Qdf::CQdfChannel* errorChannel,
                                         const CProcessingTime& gnssInstant)
{
    if (!F_readStep(cache, true, errorChannel))
        return false;
    m_current->m_record.m_time = t2;
    P_buildInstantList(t1, t2, events, E_pass::E_forward, gnssInstant);
    return F_writeStep(true, calibrations, errorChannel);
}

// Backwards the filter arrives at the earlier end, so the new record takes t1. For a step from
// 10.005 down to 10.000 s, the current record is at 10.000 and the previous one, from the
// preceding call, at 10.005.
bool CJynOutputFwBw::F_outputBackwardData(const CProcessingTime& t1, const CProcessingTime& t2,
                                          _S_filterStateCache& cache,
                                          const std::vector<_S_sensorEvent>& events,
                                          const TCalibrationMap* calibrations,
                                          Storage_Qdf::CQdfChannel* errorChannel,
                                          const CProcessingTime& gnssInstant)
{
    if (!F_readStep(cache, false, errorChannel))
        return false;
    m_current->m_record.m_time = t1;
    P_buildInstantList(t1, t2, events, E_pass::E_backward, gnssInstant);
    return F_writeStep(false, calibrations, errorChannel);
}

} // namespace Application_PelkorIns
