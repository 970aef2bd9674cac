/*
 * Recognises depth packets by id and version or by layout, and decodes the layouts into one
 * record, filling in what the older ones lack. The check of values decodes into that same record,
 * which F_getJudgedRecord then reads, so the check has to come first.
 */
#include "engine/readers/reader_depth_sensor.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;

namespace
{

// Packets of the older layouts carry no pressure: their status says depth only.
constexpr std::uint8_t c_statusOfOlderVersions = 3;

} // namespace

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderDepthSensor::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    if (def.F_getId() == CQdfDepthPacketV3::kPacketDefId)
    {
        switch (def.F_getVersion())
        {
        case 3:
            return F_makePacket<CQdfDepthPacketV3>(def);
        case 2:
            return F_makePacket<CQdfDepthPacketV2>(def);
        case 1:
            return F_makePacket<CQdfDepthPacketV1>(def);
        default:
            // A known id with another version is refused outright, without trying the layouts
            // below.
            return nullptr;
        }
    }
    if (CQdfDepthPacketV3::F_checkDefinition(&def))
        return F_makePacket<CQdfDepthPacketV3>(def);
    if (CQdfDepthPacketV2::F_checkDefinition(&def))
        return F_makePacket<CQdfDepthPacketV2>(def);
    return nullptr;
}

bool CReaderDepthSensor::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    CPayloadDecoder payload(packet);
    std::uint8_t rejection = 0;
    payload.P_get(12, rejection);
    if (dynamic_cast<const CQdfDepthPacketV3*>(&packet))
    {
        m_data.operatingMode = F_lowBitsMode(rejection);
        // The status byte moves the later fields on by one; the last field ends at byte 26, so a
        // shorter payload fails. Fields copied before the failure stay in the record, which counts
        // only when the answer is true.
        payload.P_get(13, m_data.status)
            .P_get(14, m_data.depth)
            .P_get(18, m_data.depthSd)
            .P_get(22, m_data.pressure);
        return payload.F_isComplete();
    }
    const bool v2 = dynamic_cast<const CQdfDepthPacketV2*>(&packet) != nullptr;
    if (!v2 && dynamic_cast<const CQdfDepthPacketV1*>(&packet) == nullptr)
        return false;
    // The same byte can mean different modes: 3 gives mode 3 in version 2 but 0 in version 1.
    m_data.operatingMode = v2 ? F_lowBitsMode(rejection) : F_mappedMode(rejection);
    payload.P_get(13, m_data.depth).P_get(17, m_data.depthSd);
    m_data.pressure = 0.0F;
    m_data.status = c_statusOfOlderVersions;
    return payload.F_isComplete();
}

bool CReaderDepthSensor::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // A packet that cannot be decoded has no values to judge, so it is not reported as damaged
    // here.
    if (!F_decodePacket(packet))
        return true;
    return CSoundValues()
        .P_mode(m_data.operatingMode)
        .P_value(m_data.depth, c_largestDepth)
        .P_sd(m_data.depthSd)
        .P_value(m_data.pressure)
        .F_isSound();
}

} // namespace Application_Readers_Ins
