/*
 * Chooses the packet class for a DVL definition and turns its payload into one record of three
 * axis speeds with modes and deviations. The class picked by F_create later tells F_decodePacket
 * how to read the status byte, the one point where versions 1 and 2 differ here.
 * F_holdsSoundValues decodes before it judges, so it too replaces the record that F_getData
 * returns.
 */
#include "engine/readers/reader_dvl.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> CReaderDvl::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    // With the known id the version alone decides: a version 3 definition gives null, even if its
    // layout would match.
    if (def.F_getId() == CQdfDvlPacketV2::kPacketDefId)
    {
        if (def.F_getVersion() == 2)
            return F_makePacket<CQdfDvlPacketV2>(def);
        if (def.F_getVersion() == 1)
            return F_makePacket<CQdfDvlPacketV1>(def);
        return nullptr;
    }
    // Both versions share one layout: the newer class reads it.
    return CQdfDvlPacketV2::F_checkDefinition(&def) ? F_makePacket<CQdfDvlPacketV2>(def) : nullptr;
}

bool CReaderDvl::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    const bool v2 = dynamic_cast<const CQdfDvlPacketV2*>(&packet) != nullptr;
    if (!v2 && dynamic_cast<const CQdfDvlPacketV1*>(&packet) == nullptr)
        return false;
    CPayloadDecoder payload(packet);
    std::uint8_t rejection = 0;
    payload.P_get(12, rejection);
    const std::int32_t mode = v2 ? F_lowBitsMode(rejection) : F_mappedMode(rejection);
    // One byte speaks for the whole sensor, so its mode is copied to the three axes.
    for (std::int32_t& axisMode : m_data.operatingMode)
        axisMode = mode;
    payload.P_get(13, m_data.speed[0]).P_get(17, m_data.speed[1]).P_get(21, m_data.speed[2]);
    payload.P_get(25, m_data.sensorSoundVelocity)
        .P_get(29, m_data.externalSoundVelocity)
        .P_get(33, m_data.altitude);
    payload.P_get(37, m_data.speedSd[0]).P_get(41, m_data.speedSd[1]).P_get(45, m_data.speedSd[2]);
    return payload.F_isComplete();
}

bool CReaderDvl::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // An undecodable packet passes: false is kept for a record that was read and has a value out
    // of bounds.
    if (!F_decodePacket(packet))
        return true;
    CSoundValues values;
    for (std::size_t axis = 0; axis < 3; ++axis)
        values.P_mode(m_data.operatingMode[axis])
            .P_value(m_data.speed[axis], c_largestSpeed)
            .P_sd(m_data.speedSd[axis]);
    return values.F_isSound();
}

} // namespace Application_Readers_Ins
