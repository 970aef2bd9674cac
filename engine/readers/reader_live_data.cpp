/*
 * Derives a ZUPT mode and an altitude mode from two status words of real-time navigation packets.
 * The three versions need separate classes for their layouts, but both words lie at the same
 * offsets, so one decoding path serves them.
 */
#include "engine/readers/reader_live_data.h"

#include "engine/readers/reader_decoding.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderLiveData::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    if (def.F_getId() == CQdfInsNavPacketV4::kPacketDefId)
    {
        switch (def.F_getVersion())
        {
        case 4:
            return F_makePacket<CQdfInsNavPacketV4>(def);
        case 3:
            return F_makePacket<CQdfInsNavPacketV3>(def);
        case 2:
            return F_makePacket<CQdfInsNavPacketV2>(def);
        default:
            return nullptr;
        }
    }
    // Layouts are tried from the newest to the oldest, and the first match wins.
    if (CQdfInsNavPacketV4::F_checkDefinition(&def))
        return F_makePacket<CQdfInsNavPacketV4>(def);
    if (CQdfInsNavPacketV3::F_checkDefinition(&def))
        return F_makePacket<CQdfInsNavPacketV3>(def);
    if (CQdfInsNavPacketV2::F_checkDefinition(&def))
        return F_makePacket<CQdfInsNavPacketV2>(def);
    return nullptr;
}

bool CReaderLiveData::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (!dynamic_cast<const CQdfInsNavPacketV4*>(&packet) &&
        !dynamic_cast<const CQdfInsNavPacketV3*>(&packet) &&
        !dynamic_cast<const CQdfInsNavPacketV2*>(&packet))
        return false;
    CPayloadDecoder payload(packet);
    std::uint32_t status1 = 0;
    std::uint32_t status2 = 0;
    payload.P_get(8, status1).P_get(12, status2);
    // Checked before m_data is written, so a packet cut short leaves the previous modes in place.
    if (!payload.F_isComplete())
        return false;
    // Bit 0x10000 gates the other: 0x40000 alone gives 0, 0x10000 alone gives 2, and both together
    // give 5.
    if ((status2 & 0x10000u) == 0)
        m_data.zuptMode = 0;
    else
        m_data.zuptMode = (status2 & 0x40000u) != 0 ? 5 : 2;
    // Several bits may be set, so the order of the tests is a priority: 0x50 holds 0x40 and 0x10
    // and gives 0, while 0x30 gives 1. With none of the four set the mode is 5.
    if (status1 & 0x40u)
        m_data.altitudeMode = 0;
    else if (status1 & 0x10u)
        m_data.altitudeMode = 1;
    else if (status1 & 0x20u)
        m_data.altitudeMode = 2;
    else if (status1 & 0x80u)
        m_data.altitudeMode = 3;
    else
        m_data.altitudeMode = 5;
    return true;
}

} // namespace Application_Readers_Ins
