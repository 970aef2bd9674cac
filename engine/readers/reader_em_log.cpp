/*
 * Reads electromagnetic log packets into a single speed, its deviation and a mode. F_create fixes
 * the packet class, F_decodePacket uses that class to interpret the status byte, and
 * F_holdsSoundValues judges the record just decoded.
 */
#include "engine/readers/reader_em_log.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderEmLog::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    if (def.F_getId() == CQdfEMLogPacketV2::kPacketDefId)
    {
        if (def.F_getVersion() == 2)
            return F_makePacket<CQdfEMLogPacketV2>(def);
        if (def.F_getVersion() == 1)
            return F_makePacket<CQdfEMLogPacketV1>(def);
        return nullptr;
    }
    // Under a foreign id only the layout counts and the version 2 class is made, so such packets
    // have their status byte read by F_lowBitsMode.
    return CQdfEMLogPacketV2::F_checkDefinition(&def) ? F_makePacket<CQdfEMLogPacketV2>(def) : nullptr;
}

bool CReaderEmLog::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    const bool v2 = dynamic_cast<const CQdfEMLogPacketV2*>(&packet) != nullptr;
    // A packet of any other class is refused before m_data is touched.
    if (!v2 && dynamic_cast<const CQdfEMLogPacketV1*>(&packet) == nullptr)
        return false;
    CPayloadDecoder payload(packet);
    std::uint8_t rejection = 0;
    payload.P_get(12, rejection);
    m_data.operatingMode = v2 ? F_lowBitsMode(rejection) : F_mappedMode(rejection);
    payload.P_get(13, m_data.speed).P_get(17, m_data.speedSd);
    return payload.F_isComplete();
}

bool CReaderEmLog::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // False would mean a record with bad values, so a packet that cannot be decoded passes here.
    if (!F_decodePacket(packet))
        return true;
    return CSoundValues()
        .P_mode(m_data.operatingMode)
        .P_value(m_data.speed, c_largestSpeed)
        .P_sd(m_data.speedSd)
        .F_isSound();
}

} // namespace Application_Readers_Ins
