/*
 * Reads hand-entered speed packets, of which one version is known, into a speed and its deviation.
 * F_create accepts a definition by id and version or, under another id, by layout; decoding and
 * judging then work on the same stored record.
 */
#include "engine/readers/reader_generic_speed_sensor.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using Storage_Qdf_Ins::CQdfManualSpeedPacketV1;
using namespace Application_Readers;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderGenericSpeedSensor::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    // The known id with a version other than 1 gives null, without trying the layout.
    if (def.F_getId() == CQdfManualSpeedPacketV1::kPacketDefId)
        return def.F_getVersion() == 1 ? F_makePacket<CQdfManualSpeedPacketV1>(def) : nullptr;
    return CQdfManualSpeedPacketV1::F_checkDefinition(&def) ? F_makePacket<CQdfManualSpeedPacketV1>(def)
                                                            : nullptr;
}

bool CReaderGenericSpeedSensor::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (!dynamic_cast<const CQdfManualSpeedPacketV1*>(&packet))
        return false;
    CPayloadDecoder payload(packet);
    // Two adjacent 4-byte floats with no status byte before them, hence no mode to judge below.
    payload.P_get(8, m_data.speed).P_get(12, m_data.speedSd);
    return payload.F_isComplete();
}

bool CReaderGenericSpeedSensor::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (!F_decodePacket(packet))
        return true;
    return CSoundValues().P_value(m_data.speed, c_largestSpeed).P_sd(m_data.speedSd).F_isSound();
}

} // namespace Application_Readers_Ins
