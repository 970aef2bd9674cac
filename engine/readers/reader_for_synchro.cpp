/*
 * Accepts any channel whose packets start with one date and takes a counter from those laid out as
 * synchronisation packets. F_createPacket recognises the layout and records it in the class of the
 * packet it makes, which F_decodePacket then uses to find the counter.
 */
#include "engine/readers/reader_for_synchro.h"

#include "engine/readers/reader_decoding.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers
{

using Storage_Qdf_Ins::CQdfSynchroPacketV2;
using Storage_Qdf_Ins::CQdfSynchroPacketV3;

bool CReaderForSynchro::F_isSupported(const Storage_Qdf::CQdfChannel& channel) const
{
    // The pointer is tested before use, so a definition that yields no first field is just
    // unsupported.
    const Storage_Qdf::CQdfFieldDef* first = channel.F_getPacketDef().F_getFieldDef(std::uint16_t{0});
    return first && first->F_getType() == Storage_Qdf::CQdfFieldDef::typeDate && first->F_getCount() == 1;
}

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderForSynchro::F_createPacket(const Storage_Qdf::CQdfChannel& channel) const
{
    if (!F_isSupported(channel))
        return nullptr;
    const Storage_Qdf::CQdfPacketDef& def = channel.F_getPacketDef();
    if (CQdfSynchroPacketV3::F_checkDefinition(&def))
        return F_makePacket<CQdfSynchroPacketV3>(def);
    if (CQdfSynchroPacketV2::F_checkDefinition(&def))
        return F_makePacket<CQdfSynchroPacketV2>(def);
    // A plain packet still serves a channel followed for its dates alone; F_decodePacket gives it
    // counter 0.
    return std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(def);
}

bool CReaderForSynchro::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    std::uint32_t offset = 0;
    if (dynamic_cast<const CQdfSynchroPacketV3*>(&packet))
    {
        // The counter is the last four bytes in both layouts: bytes 12 to 15 of 16 here, bytes 13
        // to 16 of 17 in version 2.
        if (packet.F_getSize() != 16)
            return false;
        offset = 12;
    }
    else if (dynamic_cast<const CQdfSynchroPacketV2*>(&packet))
    {
        if (packet.F_getSize() != 17)
            return false;
        offset = 13;
    }
    else
    {
        // Resetting keeps a counter from an earlier synchronisation packet from showing through.
        m_counter = 0;
        return true;
    }
    CPayloadDecoder payload(packet);
    payload.P_get(offset, m_counter);
    return payload.F_isComplete();
}

} // namespace Application_Readers
