/*
 * Decodes ranges to long-baseline beacons from three packet layouts into one record. F_create
 * picks the packet class from a channel's definition, and F_decodePacket later picks the byte
 * offsets from that class, so a layout added to one must be added to the other. The soundness test
 * decodes into the same record, so it replaces whatever the last read left there.
 */
#include "engine/readers/reader_range_meter.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;
using Storage_Qdf_Haldor::CQdfHaldorRangePacketV1;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderRangeMeter::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    // A known id is final: an unlisted version yields null here and is not tried against the
    // layouts below.
    if (def.F_getId() == CQdfLblPacketV2::kPacketDefId)
    {
        if (def.F_getVersion() == 2)
            return F_makePacket<CQdfLblPacketV2>(def);
        if (def.F_getVersion() == 1)
            return F_makePacket<CQdfLblPacketV1>(def);
        return nullptr;
    }
    if (def.F_getId() == CQdfHaldorRangePacketV1::kPacketDefId)
        return def.F_getVersion() == 1 ? F_makePacket<CQdfHaldorRangePacketV1>(def) : nullptr;
    if (CQdfLblPacketV2::F_checkDefinition(&def))
        return F_makePacket<CQdfLblPacketV2>(def);
    if (CQdfLblPacketV1::F_checkDefinition(&def))
        return F_makePacket<CQdfLblPacketV1>(def);
    if (CQdfHaldorRangePacketV1::F_checkDefinition(&def))
        return F_makePacket<CQdfHaldorRangePacketV1>(def);
    return nullptr;
}

bool CReaderRangeMeter::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    CPayloadDecoder payload(packet);
    if (dynamic_cast<const CQdfLblPacketV2*>(&packet))
    {
        payload.P_get(8, m_data.latency);
        m_data.operatingMode = F_lowBitsMode(payload.F_byte(12));
        payload.P_get(13, m_data.beaconId).P_get(15, m_data.latitude).P_get(23, m_data.longitude);
        payload.P_get(31, m_data.depth).P_get(35, m_data.range).P_get(43, m_data.rangeSd);
    }
    else if (dynamic_cast<const CQdfLblPacketV1*>(&packet))
    {
        m_data.latency = 0.0F;
        m_data.operatingMode = F_mappedMode(payload.F_byte(12));
        // Depth and range are four-byte floats here, with the range at 35 to 38, where version 2
        // holds an eight-byte double at 35 to 42; reading straight into the double would take in
        // the deviation's bytes too.
        float depth = 0.0F;
        float range = 0.0F;
        payload.P_get(13, m_data.beaconId).P_get(15, m_data.latitude).P_get(23, m_data.longitude);
        payload.P_get(31, depth).P_get(35, range).P_get(39, m_data.rangeSd);
        // The first version counts depths upwards.
        m_data.depth = -depth;
        m_data.range = range;
    }
    else if (dynamic_cast<const CQdfHaldorRangePacketV1*>(&packet))
    {
        m_data.operatingMode = 0;
        payload.P_get(8, m_data.beaconId).P_get(12, m_data.latitude).P_get(20, m_data.longitude);
        payload.P_get(28, m_data.depth).P_get(32, m_data.range).P_get(40, m_data.rangeSd);
    }
    else
    {
        return false;
    }
    // On false the record may already be partly overwritten.
    return payload.F_isComplete();
}

bool CReaderRangeMeter::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // The long-baseline range packet writes no latency.
    m_data.latency = 0.0F;
    if (!F_decodePacket(packet))
        return true;
    const _S_rangeData& d = m_data;
    // P_sd on the range adds the lower bound that P_value lacks: -5 lies within 1.0e6 either way
    // and passes the first, but fails the second.
    return CSoundValues()
        .P_value(d.latency, c_largestLatency)
        .P_mode(d.operatingMode)
        .P_latitudeLongitude(d.latitude, d.longitude)
        .P_value(d.depth, c_largestDepth)
        .P_value(d.range, c_largestRange)
        .P_sd(d.range)
        .P_sd(d.rangeSd)
        .F_isSound();
}

} // namespace Application_Readers_Ins
