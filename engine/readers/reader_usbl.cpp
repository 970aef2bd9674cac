/*
 * Decodes transponder positions from three packet layouts into one record and, on a channel shared
 * by several beacons, steps over the packets of the others. Reads in both directions go through
 * one loop, which compares the beacon id that decoding left in the record with the chosen code.
 * The code therefore has to be set before reading: without it the loop lets every beacon's packets
 * through, and F_isReadable refuses such a channel.
 */
#include "engine/readers/reader_usbl.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_usbl_packets.h"

#include <charconv>

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;
using Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> CReaderUsbl::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    // The id decides before the layout: a version other than 1 or 2 under this id yields null,
    // even if its layout would match below.
    if (def.F_getId() == CQdfUsblPacketV2::kPacketDefId)
    {
        if (def.F_getVersion() == 2)
            return F_makePacket<CQdfUsblPacketV2>(def);
        if (def.F_getVersion() == 1)
            return F_makePacket<CQdfUsblPacketV1>(def);
        return nullptr;
    }
    if (def.F_getId() == CQdfUsblBeaconPositionPacketV1::kPacketDefId)
        return def.F_getVersion() == 1 ? F_makePacket<CQdfUsblBeaconPositionPacketV1>(def) : nullptr;
    if (CQdfUsblPacketV2::F_checkDefinition(&def))
        return F_makePacket<CQdfUsblPacketV2>(def);
    if (CQdfUsblPacketV1::F_checkDefinition(&def))
        return F_makePacket<CQdfUsblPacketV1>(def);
    if (CQdfUsblBeaconPositionPacketV1::F_checkDefinition(&def))
        return F_makePacket<CQdfUsblBeaconPositionPacketV1>(def);
    return nullptr;
}

bool CReaderUsbl::F_isBeaconChannel() const
{
    // The USBL system's own channel of beacon positions (definition 82) holds every beacon it
    // tracks, as much as a channel recognised by that layout under another id.
    return F_getChannel() != nullptr &&
           dynamic_cast<const CQdfUsblBeaconPositionPacketV1*>(F_getPacket()) != nullptr;
}

bool CReaderUsbl::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    CPayloadDecoder payload(packet);
    if (dynamic_cast<const CQdfUsblPacketV2*>(&packet))
    {
        // Both modes come out of this one byte, while version 1 has a byte for each, at 12 and 13.
        const std::uint8_t rejection = payload.F_byte(12);
        m_data.horizontalMode = F_lowBitsMode(rejection);
        m_data.verticalMode = F_secondLowBitsMode(rejection);
        payload.P_get(15, m_data.latitude).P_get(23, m_data.longitude).P_get(31, m_data.depth);
        payload.P_get(35, m_data.latitudeSd).P_get(39, m_data.longitudeSd).P_get(43, m_data.depthSd);
        payload.P_get(47, m_data.northEastCovariance);
    }
    else if (dynamic_cast<const CQdfUsblPacketV1*>(&packet))
    {
        m_data.horizontalMode = F_mappedMode(payload.F_byte(12));
        m_data.verticalMode = F_mappedMode(payload.F_byte(13));
        float depth = 0.0F;
        payload.P_get(17, m_data.latitude).P_get(25, m_data.longitude).P_get(33, depth);
        // The first version counts depths upwards.
        m_data.depth = -depth;
        // The covariance comes before the depth deviation here, at 45 and 49; version 2 has them
        // the other way round, at 47 and 43.
        payload.P_get(37, m_data.latitudeSd)
            .P_get(41, m_data.longitudeSd)
            .P_get(45, m_data.northEastCovariance);
        payload.P_get(49, m_data.depthSd);
    }
    else if (dynamic_cast<const CQdfUsblBeaconPositionPacketV1*>(&packet))
    {
        payload.P_get(8, m_data.beaconId).P_get(10, m_data.latitude).P_get(18, m_data.longitude);
        payload.P_get(26, m_data.depth).P_get(30, m_data.latitudeSd).P_get(34, m_data.longitudeSd);
        payload.P_get(38, m_data.depthSd).P_get(42, m_data.northEastCovariance);
        // No mode is read from this layout, so each position counts as live. It is also the only
        // layout that sets beaconId; the others leave it untouched.
        m_data.horizontalMode = 0;
        m_data.verticalMode = 0;
    }
    else
    {
        return false;
    }
    return payload.F_isComplete();
}

bool CReaderUsbl::F_readFiltered(bool forward, Business_Processing::CProcessingTime& time)
{
    const bool filtering = m_transponderCode.has_value() && F_isBeaconChannel();
    // With code 7 and packets of beacons 3, 5 and 7 ahead, two are passed over and the third is
    // returned. If none matches, the loop runs to the end of the channel and answers false.
    for (;;)
    {
        // The base class is named explicitly because a plain F_readNext would call the override,
        // which calls this method again without end.
        const bool read = forward ? CReader::F_readNext(time) : CReader::F_readPrevious(time);
        if (!read || !filtering || m_data.beaconId == *m_transponderCode)
            return read;
    }
}

bool CReaderUsbl::F_readNext(Business_Processing::CProcessingTime& time)
{
    return F_readFiltered(true, time);
}

bool CReaderUsbl::F_readPrevious(Business_Processing::CProcessingTime& time)
{
    return F_readFiltered(false, time);
}

bool CReaderUsbl::F_isReadable()
{
    if (!F_isBeaconChannel())
        return true;
    if (!m_transponderCode)
        return false;
    // The time is thrown away, but the reader has moved past the packet found and all those
    // skipped before it; go back to the first record to read them.
    Business_Processing::CProcessingTime scratch;
    return F_readNext(scratch);
}

bool CReaderUsbl::F_setTransponderCode(const std::string& code)
{
    if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos)
        return true;
    // Only digits get this far, so the conversion can fail by overflow alone. 70000 converts but
    // exceeds 65535; its low 16 bits would select beacon 4464.
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    // A number too large for a transponder would select another beacon if it were cut down.
    if (error != std::errc() || end != code.data() + code.size() || value > 0xFFFF)
        return false;
    m_transponderCode = static_cast<std::uint16_t>(value);
    return true;
}

bool CReaderUsbl::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (!F_decodePacket(packet))
        return true;
    const _S_usblData& d = m_data;
    // The covariance is bounded by the product of the deviations: 2 m and 3 m allow up to 6.0001
    // m² either way.
    return CSoundValues()
        .P_mode(d.horizontalMode)
        .P_mode(d.verticalMode)
        .P_horizontalFix(d.latitude, d.longitude, d.latitudeSd, d.longitudeSd, d.northEastCovariance)
        .P_value(d.depth, c_largestDepth)
        .P_sd(d.depthSd)
        .F_isSound();
}

} // namespace Application_Readers_Ins
