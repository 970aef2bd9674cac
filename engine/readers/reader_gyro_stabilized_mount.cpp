/*
 * Reads platform orientation packets into three angles, kept as one record. F_create admits the
 * single known version, or its layout under another id, and F_holdsSoundValues decodes a packet
 * afresh before checking its angles.
 */
#include "engine/readers/reader_gyro_stabilized_mount.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using Storage_Qdf_Ins::CQdfPlatformOrientationPacketV1;
using namespace Application_Readers;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderGyroStabilizedMount::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    // A matching id settles the matter by version; the layout check below is for other ids only.
    if (def.F_getId() == CQdfPlatformOrientationPacketV1::kPacketDefId)
        return def.F_getVersion() == 1 ? F_makePacket<CQdfPlatformOrientationPacketV1>(def) : nullptr;
    return CQdfPlatformOrientationPacketV1::F_checkDefinition(&def)
               ? F_makePacket<CQdfPlatformOrientationPacketV1>(def)
               : nullptr;
}

bool CReaderGyroStabilizedMount::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // The offsets below hold for this class alone, so any other packet is refused with the old
    // angles kept.
    if (!dynamic_cast<const CQdfPlatformOrientationPacketV1*>(&packet))
        return false;
    CPayloadDecoder payload(packet);
    payload.P_get(8, m_data.drift).P_get(12, m_data.roll).P_get(16, m_data.pitch);
    return payload.F_isComplete();
}

bool CReaderGyroStabilizedMount::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // Failure to decode is not reported as bad values: only angles that were read can give false.
    if (!F_decodePacket(packet))
        return true;
    // One limit serves the three angles, and one angle beyond it rejects the record.
    return CSoundValues()
        .P_value(m_data.drift, c_largestAngle)
        .P_value(m_data.roll, c_largestAngle)
        .P_value(m_data.pitch, c_largestAngle)
        .F_isSound();
}

} // namespace Application_Readers_Ins
