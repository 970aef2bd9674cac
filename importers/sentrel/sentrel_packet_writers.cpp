// The writers of the sentence kinds: each builds its sentence class from the parsed line, dates it
// on the file's time base and writes its packet.
#include "importers/sentrel/nmea_sentence_gprmc.h"
#include "importers/sentrel/nmea_sentence_pkeoh.h"
#include "importers/sentrel/nmea_sentence_pkeon.h"
#include "importers/sentrel/nmea_sentence_pksel.h"
#include "importers/sentrel/sentrel_worker_thread.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_nmea_packets.h"

#include <cmath>

namespace Application_Sentrel
{

using namespace Communication_Protocol_Nmea;
using namespace Storage_Qdf_Nmea;
using Tools_DateTime::CDateTimeSpan;

// The common path of the writers whose sentence carries a full date. The first date to pass here
// becomes the origin of the file: after a first sentence at 12:00:00, one at 12:00:05 is stored at
// five seconds. fill sets the fields other than the date; it is called before this method returns,
// so it may capture the sentence by reference. False means that no packet was written; if
// m_rejection is still empty and the output did not fail, F_convertLine supplies the reason.
template <class TPacket, class TFill>
bool CSentrelWorkerThread::F_writeDatedPacket(uint16_t channelId, const Tools_DateTime::CDateTime& date,
                                              TFill fill)
{
    // Looked up before the date is used, because F_dateOnTimeBase takes the first date it is given
    // as the origin and writes the UTC packet; a sentence without a channel must do neither.
    Storage_Qdf::CQdfChannel* channel = m_output != nullptr ? m_output->F_getChannel(channelId) : nullptr;
    if (channel == nullptr)
        return false;
    CDateTimeSpan ticks;
    // The first call writes the UTC packet at tick 0 and gives 0 ticks; later calls give the
    // distance from that origin and write nothing.
    if (!F_dateOnTimeBase(date, ticks))
        return false;
    TPacket packet(channel->F_getPacketDef());
    packet.F_setDate(ticks);
    fill(packet);
    // Refuses a date earlier than the last one written on this channel and accepts an equal one.
    // The order is kept for each channel alone, so a sentence may be older than the last one of
    // another kind.
    return F_writeChronologicalPacket(packet, channelId);
}

// Unlike the other kinds, this one is dated by a time of day only. Its ticks count from the first
// such sentence through F_dateOfTimeOfDay, so it neither sets the origin of the dated sentences
// nor causes a UTC packet.
bool CSentrelWorkerThread::F_writePkselPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKSEL s(base);
    Storage_Qdf::CQdfChannel* channel = m_output != nullptr ? m_output->F_getChannel(channelId) : nullptr;
    CDateTimeSpan ticks;
    // The dating comes last because it moves the remembered time of day and current day: a
    // sentence that does not decode, or has no channel, must leave them alone. A time of 00:00:01
    // after 23:59:59 goes back by 86398 s, more than the 12 hours allowed for disorder, and so
    // falls on the next day, two seconds later.
    if (!s.F_isFieldsValid() || channel == nullptr || !F_dateOfTimeOfDay(s.F_getTimeOfDay(), ticks))
        return false;
    CQdfNmeaPKSELPacketV1 packet(channel->F_getPacketDef());
    packet.F_setDate(ticks);
    packet.F_set<"fixedLatency">(s.F_getFixedLatency());
    packet.F_set<"heading">(s.F_getHeading());
    packet.F_set<"roll">(s.F_getRoll());
    packet.F_set<"pitch">(s.F_getPitch());
    packet.F_set<"headingRate">(s.F_getHeadingRate());
    packet.F_set<"rawHeave">(s.F_getRawHeave());
    packet.F_set<"heave">(s.F_getHeave());
    packet.F_set<"surge">(s.F_getSurge());
    packet.F_set<"sway">(s.F_getSway());
    packet.F_set<"heaveSpeed">(s.F_getHeaveSpeed());
    packet.F_set<"surgeSpeed">(s.F_getSurgeSpeed());
    packet.F_set<"swaySpeed">(s.F_getSwaySpeed());
    return F_writeChronologicalPacket(packet, channelId);
}

// Serves the RMC sentences of every talker, which share this one channel. It has three outcomes:
// written, rejected with a reason, or passed over as a void fix, which F_convertLine returns as 2
// and which is counted apart from the rejected lines.
bool CSentrelWorkerThread::F_writeGprmcPacket(const TSentence& base, uint16_t channelId)
{
    // The sentence object is a member reused from line to line, so it has to be decoded from the
    // current line before anything is read from it.
    CNmeaSentenceGPRMC& s = m_rmc;
    s.P_decodeFrom(base);
    // A void fix has no position, and its date may be the receiver's default one (a rollover year,
    // 2099): it neither dates the file nor becomes a packet.
    if (s.F_isVoidFix())
    {
        // P_convertLines clears this flag before each piece; F_convertLine tests it before it
        // looks for a rejection reason.
        m_passedOver = true;
        return false;
    }
    // Tested after the void status, so a void fix is not reported as a rejected line whatever its
    // other fields hold.
    if (!s.F_isFieldsValid())
    {
        // Kept as the reason reported for the line; when it is empty, F_convertLine builds a
        // general one from the fields.
        m_rejection = s.F_getFailure();
        return false;
    }
    const bool written = F_writeDatedPacket<CQdfNmeaGPRMCPacketV1>(
        channelId, s.F_getDateTime(),
        [&s](CQdfNmeaGPRMCPacketV1& p)
        {
            // Only a status of 1 is stored as 1; any other value becomes 0.
            p.F_set<"status">(static_cast<uint8_t>(s.F_getStatus() == 1 ? 1 : 0));
            p.F_set<"latitude">(s.F_getLatitude());
            p.F_set<"longitude">(s.F_getLongitude());
            // Knots to metres per second, at 1852 m to the nautical mile and 3600 s to the hour:
            // 10 knots give about 5.144. The product is formed in double and narrowed once. A
            // speed that was not given is NaN and stays NaN.
            p.F_set<"sog">(
                static_cast<float>(static_cast<double>(s.F_getSpeedOverGround()) * 1852.0 / 3600.0));
            p.F_set<"cog">(s.F_getCourseOverGround());
            p.F_set<"magneticVariation">(s.F_getMagneticVariation());
            // Modes 1 to 5 are stored as they are and anything else as 0, so a mode of 6 is stored
            // as 0. The range is tested before the cast, which would otherwise wrap a larger or
            // negative value.
            p.F_setMode(static_cast<uint8_t>(s.F_getMode() >= 1 && s.F_getMode() <= 5 ? s.F_getMode() : 0));
        });
    if (written)
    {
        // Counted only once the packet is written, since the summary speaks of imported fixes. A
        // fix lacking both values adds one to each count.
        m_fixesWithoutSpeed += std::isnan(s.F_getSpeedOverGround()) ? 1 : 0;
        m_fixesWithoutCourse += std::isnan(s.F_getCourseOverGround()) ? 1 : 0;
    }
    return written;
}

// F_convertLine has already matched the first two fields, ECHO and ATT, and chosen the channel. As
// in the other dated writers, the fields are checked before F_writeDatedPacket, so that a sentence
// that does not decode cannot become the origin of the file's time base.
bool CSentrelWorkerThread::F_writePkeonEchoAttPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEON_ECHO_ATT s(base);
    if (!s.F_isFieldsValid())
        return false;
    return F_writeDatedPacket<CQdfNmeaPKEON_ECHO_ATTPacketV1>(channelId, s.F_getDateTime(),
                                                              [&s](CQdfNmeaPKEON_ECHO_ATTPacketV1& p)
                                                              {
                                                                  p.F_set<"heading">(s.F_getHeading());
                                                                  p.F_set<"roll">(s.F_getRoll());
                                                                  p.F_set<"pitch">(s.F_getPitch());
                                                                  p.F_set<"heave">(s.F_getHeave());
                                                                  p.F_set<"headingSd">(s.F_getHeadingSd());
                                                                  p.F_set<"rollSd">(s.F_getRollSd());
                                                                  p.F_set<"pitchSd">(s.F_getPitchSd());
                                                              });
}

// Position and its standard deviations go to a channel of their own, apart from attitude and
// speed, so a late position is refused only against earlier positions.
bool CSentrelWorkerThread::F_writePkeonEchoPosPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEON_ECHO_POS s(base);
    if (!s.F_isFieldsValid())
        return false;
    return F_writeDatedPacket<CQdfNmeaPKEON_ECHO_POSPacketV1>(channelId, s.F_getDateTime(),
                                                              [&s](CQdfNmeaPKEON_ECHO_POSPacketV1& p)
                                                              {
                                                                  p.F_set<"latitude">(s.F_getLatitude());
                                                                  p.F_set<"longitude">(s.F_getLongitude());
                                                                  p.F_set<"altitude">(s.F_getAltitude());
                                                                  p.F_set<"northingSd">(s.F_getNorthingSd());
                                                                  p.F_set<"eastingSd">(s.F_getEastingSd());
                                                                  p.F_set<"altitudeSd">(s.F_getAltitudeSd());
                                                              });
}

// The speed is stored by its north, east and up components, with no standard deviations.
bool CSentrelWorkerThread::F_writePkeonEchoSpdPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEON_ECHO_SPD s(base);
    if (!s.F_isFieldsValid())
        return false;
    return F_writeDatedPacket<CQdfNmeaPKEON_ECHO_SPDPacketV1>(channelId, s.F_getDateTime(),
                                                              [&s](CQdfNmeaPKEON_ECHO_SPDPacketV1& p)
                                                              {
                                                                  p.F_set<"speedNorth">(s.F_getSpeedNorth());
                                                                  p.F_set<"speedEast">(s.F_getSpeedEast());
                                                                  p.F_set<"speedUp">(s.F_getSpeedUp());
                                                              });
}

// Writes one packet for a whole detection: the beacon's position, the attitude and the four
// hydrophones together.
bool CSentrelWorkerThread::F_writePkeonPpcDetecPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEON_PPC_DETEC s(base);
    // A detection missing one hydrophone is not written, its UTC packet neither.
    if (!s.F_isFieldsValid() || !s.F_areAllHydrophonesValid())
        return false;
    // The packet has the date as field 0, then the ten fields set by name as 1 to 10, then sixteen
    // hydrophone values as 11 to 26.
    return F_writeDatedPacket<CQdfNmeaPKEON_PPC_DETECPacketV1>(
        channelId, s.F_getDateTime(),
        [&s](CQdfNmeaPKEON_PPC_DETECPacketV1& p)
        {
            p.F_set<"beaconId">(s.F_getBeaconId());
            p.F_set<"latitude">(s.F_getLatitude());
            p.F_set<"longitude">(s.F_getLongitude());
            p.F_set<"depth">(s.F_getDepth());
            p.F_set<"heading">(s.F_getHeading());
            p.F_set<"roll">(s.F_getRoll());
            p.F_set<"pitch">(s.F_getPitch());
            p.F_set<"northingSd">(s.F_getNorthingSd());
            p.F_set<"eastingSd">(s.F_getEastingSd());
            p.F_set<"depthSd">(s.F_getDepthSd());
            // The four fields of each hydrophone follow the depth standard deviation in order.
            for (std::size_t k = 0; k < 4; ++k)
            {
                // These fields are addressed by index: hydrophone k starts at 11 + 4 * k, so the
                // first takes 11 to 14 and the last 23 to 26. A field added before them in the
                // packet definition would shift them all.
                const _S_hydrophoneDetection& h = s.F_getHydrophone(k);
                // The order of this array decides which value lands in which field, and so has to
                // follow the packet definition.
                const float values[4] = {h.travelTime, h.phase, h.signalToNoiseRatio, h.correlationPeak};
                for (std::size_t j = 0; j < 4; ++j)
                    p.F_setFieldFloat(static_cast<uint16_t>(11 + 4 * k + j), values[j]);
            }
        });
}

// Reached for a DBG sentence whose fourth field is PTLBL; the second and third fields vary and are
// not tested by the dispatch.
bool CSentrelWorkerThread::F_writePkeonDbgPtlblPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEON_DBG_PTLBL s(base);
    if (!s.F_isFieldsValid())
        return false;
    return F_writeDatedPacket<CQdfNmeaPKEON_DBG_PTLBLPacketV1>(channelId, s.F_getDateTime(),
                                                               [&s](CQdfNmeaPKEON_DBG_PTLBLPacketV1& p)
                                                               {
                                                                   p.F_set<"latitude">(s.F_getLatitude());
                                                                   p.F_set<"longitude">(s.F_getLongitude());
                                                                   p.F_set<"depth">(s.F_getDepth());
                                                                   p.F_set<"northingSd">(s.F_getNorthingSd());
                                                                   p.F_set<"eastingSd">(s.F_getEastingSd());
                                                                   p.F_set<"depthSd">(s.F_getDepthSd());
                                                               });
}

// Used when no beacon was selected. F_declareDefinitionsAndChannels then declares this packet and
// its single channel, and all beacons share it, told apart by beaconId. With a selection,
// F_writeUsblBeaconPacket takes its place.
bool CSentrelWorkerThread::F_writePtsagPacket(const TSentence& base, uint16_t channelId)
{
    CNmeaSentencePTSAG s;
    // Decoded by the function F_convertLine also calls for the beacon selection, so both accept
    // the same sentences.
    if (!F_decodePtsag(base, s))
        return false;
    return F_writeDatedPacket<CQdfNmeaPTSAGPacketV1>(channelId, s.F_getDateTime(),
                                                     [&s](CQdfNmeaPTSAGPacketV1& p)
                                                     {
                                                         p.F_set<"frameCounter">(s.F_getFrameCounter());
                                                         p.F_set<"beaconId">(s.F_getBeaconId());
                                                         p.F_set<"latitude">(s.F_getLatitude());
                                                         p.F_set<"longitude">(s.F_getLongitude());
                                                         p.F_set<"fixStatus">(s.F_getFixStatus());
                                                         p.F_set<"depth">(s.F_getDepth());
                                                         p.F_set<"depthStatus">(s.F_getDepthStatus());
                                                         p.F_set<"sensorDepth">(s.F_getExternalDepth());
                                                     });
}

// Writes the same sentence as F_writePtsagPacket, but as a USBL packet on the channel of its
// beacon. F_convertLine has already looked the beacon up among the selected ones and passes the
// channel found; it counts the packet for the beacon only when this returns true. With a channel
// for each beacon, an out-of-order fix is refused only against earlier fixes of the same beacon.
bool CSentrelWorkerThread::F_writeUsblBeaconPacket(const TSentence& base, uint16_t channelId)
{
    CNmeaSentencePTSAG s;
    if (!F_decodePtsag(base, s))
        return false;
    return F_writeDatedPacket<Storage_Qdf_Ins::CQdfUsblPacketV2>(
        channelId, s.F_getDateTime(),
        [&s, this](Storage_Qdf_Ins::CQdfUsblPacketV2& p)
        {
            // Latency, rejection and the covariance below are the same constants in every packet.
            p.F_set<"latency">(0.0F);
            p.F_set<"rejection">(uint8_t{0});
            p.F_set<"beaconId">(s.F_getBeaconId());
            p.F_set<"latitude">(s.F_getLatitude());
            p.F_set<"longitude">(s.F_getLongitude());
            p.F_set<"depth">(s.F_getDepth());
            // The three deviations come from the settings, read in InitInstance before the
            // conversion, so they are the same for every beacon and fix of a run.
            p.F_set<"northingSd">(m_northingSd);
            p.F_set<"eastingSd">(m_eastingSd);
            p.F_set<"depthSd">(m_depthSd);
            p.F_set<"northingEastingCv">(0.0F);
        });
}

// Takes the DBG,START form of the PKEOH sentence. The PKEOH kinds share the file's time base with
// the other dated sentences, so whichever of them is written first sets the origin.
bool CSentrelWorkerThread::F_writeStartOfRecurrencePacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEOH_DBG_START s(base);
    if (!s.F_isFieldsValid())
        return false;
    using TPacket = Storage_Qdf_Haldor::CQdfHaldorStartOfRecurrencePacketV1;
    return F_writeDatedPacket<TPacket>(channelId, s.F_getDateTime(),
                                       [&s](TPacket& p)
                                       {
                                           p.F_set<"recurrenceNumber">(s.F_getRecurrenceNumber());
                                           p.F_set<"interrogationCode">(s.F_getInterrogationCode());
                                       });
}

// Two kinds of invalid are kept apart here: a sentence that does not decode is rejected, while one
// that decodes but holds a measurement marked invalid is still written, with status 1.
bool CSentrelWorkerThread::F_writeTravelTimePacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEOH_TTR_IN s(base);
    if (!s.F_isFieldsValid())
        return false;
    using TPacket = Storage_Qdf_Haldor::CQdfHaldorTravelTimePacketV1;
    return F_writeDatedPacket<TPacket>(channelId, s.F_getDateTime(),
                                       [&s](TPacket& p)
                                       {
                                           p.F_set<"beaconId">(s.F_getBeaconId());
                                           p.F_set<"acousticCode">(s.F_getAcousticCode());
                                           p.F_set<"travelTime">(s.F_getTravelTime());
                                           p.F_set<"travelTimeSd">(s.F_getTravelTimeSd());
                                           // 0 valid; a measurement its system marked invalid keeps that
                                           // mark.
                                           p.F_set<"status">(
                                               static_cast<uint8_t>(s.F_isMeasurementValid() ? 0 : 1));
                                       });
}

// Stores a beacon position given from outside, with its deviations as the sentence states them and
// not from the settings, unlike the USBL packets.
bool CSentrelWorkerThread::F_writeExternalPositionPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEOH_POS_IN s(base);
    if (!s.F_isFieldsValid())
        return false;
    using TPacket = Storage_Qdf_Haldor::CQdfHaldorExternalPositionPacketV1;
    return F_writeDatedPacket<TPacket>(channelId, s.F_getDateTime(),
                                       [&s](TPacket& p)
                                       {
                                           p.F_set<"beaconId">(s.F_getBeaconId());
                                           p.F_set<"latitude">(s.F_getLatitude());
                                           p.F_set<"longitude">(s.F_getLongitude());
                                           p.F_set<"northingSd">(s.F_getNorthingSd());
                                           p.F_set<"eastingSd">(s.F_getEastingSd());
                                           // Set to zero in every packet, which describes the
                                           // north and east errors as uncorrelated.
                                           p.F_set<"northingEastingCv">(0.0F);
                                       });
}

// Depth has its own packet and channel, so it is dated and ordered independently of the positions
// of the same beacon.
bool CSentrelWorkerThread::F_writeExternalDepthPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEOH_IMM_IN s(base);
    if (!s.F_isFieldsValid())
        return false;
    using TPacket = Storage_Qdf_Haldor::CQdfHaldorExternalDepthPacketV1;
    return F_writeDatedPacket<TPacket>(channelId, s.F_getDateTime(),
                                       [&s](TPacket& p)
                                       {
                                           p.F_set<"beaconId">(s.F_getBeaconId());
                                           p.F_set<"depth">(s.F_getDepth());
                                           p.F_set<"depthSd">(s.F_getDepthSd());
                                       });
}

bool CSentrelWorkerThread::F_writeExternalSpeedPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEOH_SPD_IN s(base);
    if (!s.F_isFieldsValid())
        return false;
    using TPacket = Storage_Qdf_Haldor::CQdfHaldorExternalSpeedPacketV1;
    return F_writeDatedPacket<TPacket>(channelId, s.F_getDateTime(),
                                       [&s](TPacket& p)
                                       {
                                           // Every speed packet carries beacon 0, whatever the
                                           // sentence holds.
                                           p.F_set<"beaconId">(uint16_t{0});
                                           p.F_set<"speedNorth">(s.F_getSpeedNorth());
                                           p.F_set<"speedEast">(s.F_getSpeedEast());
                                           p.F_set<"speedVertical">(s.F_getSpeedVertical());
                                           p.F_set<"speedNorthSd">(s.F_getSpeedNorthSd());
                                           p.F_set<"speedEastSd">(s.F_getSpeedEastSd());
                                           p.F_set<"speedVerticalSd">(s.F_getSpeedVerticalSd());
                                       });
}

// The only PKEOH kind stored in a common packet type; its definition is declared along with the
// others as soon as the scan finds a PKEOH sentence.
bool CSentrelWorkerThread::F_writeSoundVelocityPacket(const TSentence& base, uint16_t channelId)
{
    const CNmeaSentencePKEOH_CEL_IN s(base);
    if (!s.F_isFieldsValid())
        return false;
    using TPacket = Storage_Qdf_Common::CQdfSoundVelocityPacketV1;
    return F_writeDatedPacket<TPacket>(channelId, s.F_getDateTime(),
                                       [&s](TPacket& p)
                                       {
                                           p.F_set<"depth">(s.F_getDepth());
                                           p.F_set<"velocity">(s.F_getSoundVelocity());
                                           // Set to zero in every packet, so a reader of the file
                                           // should not take it as a measured precision.
                                           p.F_set<"velocitySd">(0.0F);
                                       });
}

} // namespace Application_Sentrel
