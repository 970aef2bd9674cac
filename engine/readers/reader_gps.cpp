/*
 * Reads GNSS positions from two packet versions into one common record. F_create picks the class,
 * F_decodePacket handles the differing heads of the two layouts and then reads their common tail,
 * and F_isSoundFix judges the result. The judgement is kept apart from the packet so that a
 * derived reader can apply it to a record it filled by other means.
 */
#include "engine/readers/reader_gps.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> CReaderGps::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    if (def.F_getId() == CQdfGpsPacketV3::kPacketDefId)
    {
        if (def.F_getVersion() == 3)
            return F_makePacket<CQdfGpsPacketV3>(def);
        if (def.F_getVersion() == 2)
            return F_makePacket<CQdfGpsPacketV2>(def);
        return nullptr;
    }
    // Under another id the layout decides, with version 3 tried first.
    if (CQdfGpsPacketV3::F_checkDefinition(&def))
        return F_makePacket<CQdfGpsPacketV3>(def);
    if (CQdfGpsPacketV2::F_checkDefinition(&def))
        return F_makePacket<CQdfGpsPacketV2>(def);
    return nullptr;
}

bool CReaderGps::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    CPayloadDecoder payload(packet);
    // Offset of the first float after the longitude; the fields from there on have the same order
    // in both versions.
    std::uint32_t floats = 0;
    if (dynamic_cast<const CQdfGpsPacketV3*>(&packet))
    {
        std::uint8_t rejection = 0;
        payload.P_get(12, rejection);
        // Version 3 packs both modes into byte 12, while version 2 spends a byte on each, which
        // moves its later fields up by one.
        m_data.horizontalMode = F_lowBitsMode(rejection);
        m_data.verticalMode = F_secondLowBitsMode(rejection);
        payload.P_get(13, m_data.gnssMode).P_get(14, m_data.latitude).P_get(22, m_data.longitude);
        floats = 30;
    }
    else if (dynamic_cast<const CQdfGpsPacketV2*>(&packet))
    {
        std::uint8_t horizontal = 0;
        std::uint8_t vertical = 0;
        payload.P_get(12, horizontal).P_get(13, vertical);
        m_data.horizontalMode = F_mappedMode(horizontal);
        m_data.verticalMode = F_mappedMode(vertical);
        payload.P_get(14, m_data.gnssMode).P_get(15, m_data.latitude).P_get(23, m_data.longitude);
        floats = 31;
    }
    else
    {
        return false;
    }
    // From a start of 30 the altitude is at 30 and the geoidal separation at 50; from 31 they are
    // at 31 and 51.
    payload.P_get(floats, m_data.altitude)
        .P_get(floats + 4, m_data.latitudeSd)
        .P_get(floats + 8, m_data.longitudeSd);
    payload.P_get(floats + 12, m_data.altitudeSd).P_get(floats + 16, m_data.northEastCovariance);
    payload.P_get(floats + 20, m_data.geoidalSeparation);
    return payload.F_isComplete();
}

bool CReaderGps::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // The order matters: F_decodePacket must fill m_data before it is judged, and a failed decode
    // skips the judgement and passes.
    return !F_decodePacket(packet) || F_isSoundFix(m_data);
}

// Static and fed by its argument, so it depends on no decoded packet; the altitude gets an
// explicit limit, the geoidal separation none.
bool CReaderGps::F_isSoundFix(const _S_gpsData& d)
{
    return CSoundValues()
        .P_mode(d.horizontalMode)
        .P_mode(d.verticalMode)
        .P_horizontalFix(d.latitude, d.longitude, d.latitudeSd, d.longitudeSd, d.northEastCovariance)
        .P_value(d.altitude, c_largestAltitude)
        .P_sd(d.altitudeSd)
        .P_value(d.geoidalSeparation)
        .F_isSound();
}

} // namespace Application_Readers_Ins
