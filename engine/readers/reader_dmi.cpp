/*
 * Recognises DMI packets of versions 2 to 4 and decodes them into a mode, a measurement and its
 * deviation. Version 4 holds pulses and a period, from which the measurement is computed; the
 * older ones hold the measurement itself. The check of values follows the same split, because a
 * zero period makes decoding fail and would otherwise escape judgement.
 */
#include "engine/readers/reader_dmi.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using namespace Application_Readers;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> CReaderDmi::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    if (def.F_getId() == CQdfDmiPacketV4::kPacketDefId)
    {
        switch (def.F_getVersion())
        {
        case 4:
            return F_makePacket<CQdfDmiPacketV4>(def);
        case 3:
            return F_makePacket<CQdfDmiPacketV3>(def);
        case 2:
            return F_makePacket<CQdfDmiPacketV2>(def);
        default:
            return nullptr;
        }
    }
    // Only versions 4 and 3 are also recognised by layout; version 2 needs the id and its version
    // number.
    if (CQdfDmiPacketV4::F_checkDefinition(&def))
        return F_makePacket<CQdfDmiPacketV4>(def);
    if (CQdfDmiPacketV3::F_checkDefinition(&def))
        return F_makePacket<CQdfDmiPacketV3>(def);
    return nullptr;
}

bool CReaderDmi::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    CPayloadDecoder payload(packet);
    if (dynamic_cast<const CQdfDmiPacketV4*>(&packet))
    {
        const std::int32_t mode = F_lowBitsMode(payload.F_byte(12));
        std::int32_t pulses = 0;
        float period = 0.0F;
        float displacementSd = 0.0F;
        payload.P_get(13, pulses).P_get(17, period).P_get(21, displacementSd);
        // The period is a divisor, so zero is refused before the record is touched. The values are
        // held in locals until then, and a refused packet leaves the previous record whole.
        if (!payload.F_isComplete() || period == 0.0F)
            return false;
        m_data.operatingMode = mode;
        // 50 pulses over a period of 0.5 give 100, and a displacement deviation of 0.1 gives 0.2.
        m_data.measurement = static_cast<float>(pulses) / period;
        m_data.measurementSd = displacementSd / period;
        return true;
    }
    const bool v3 = dynamic_cast<const CQdfDmiPacketV3*>(&packet) != nullptr;
    if (!v3 && dynamic_cast<const CQdfDmiPacketV2*>(&packet) == nullptr)
        return false;
    const std::uint8_t rejection = payload.F_byte(12);
    // A byte of 5 gives mode 1 in version 3, from its two low bits, but 0 in version 2.
    m_data.operatingMode = v3 ? F_lowBitsMode(rejection) : F_mappedMode(rejection);
    payload.P_get(13, m_data.measurement).P_get(21, m_data.measurementSd);
    return payload.F_isComplete();
}

bool CReaderDmi::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (dynamic_cast<const CQdfDmiPacketV4*>(&packet))
    {
        // The period is judged as the packet holds it: a zero period decodes to nothing.
        CPayloadDecoder payload(packet);
        std::int32_t pulses = 0;
        float period = 0.0F;
        float displacementSd = 0.0F;
        const std::int32_t mode = F_lowBitsMode(payload.F_byte(12));
        payload.P_get(13, pulses).P_get(17, period).P_get(21, displacementSd);
        // Computed before the period is judged: a zero period gives infinity or not-a-number here,
        // not a trap, and P_period sees the raw period as well. With 50 pulses, a period of 0.5
        // and a factor of 0.02 the speed is 2. For a payload cut short the result goes unused,
        // since the return answers true first.
        const double speed = static_cast<double>(pulses) / static_cast<double>(period) * m_metresPerUnit;
        return !payload.F_isComplete() || CSoundValues()
                                              .P_mode(mode)
                                              .P_period(period)
                                              .P_value(speed, c_largestSpeed)
                                              .P_sd(displacementSd)
                                              .F_isSound();
    }
    if (!F_decodePacket(packet))
        return true;
    return CSoundValues()
        .P_mode(m_data.operatingMode)
        .P_value(m_data.measurement * m_metresPerUnit, c_largestSpeed)
        .P_sd(m_data.measurementSd)
        .F_isSound();
}

} // namespace Application_Readers_Ins
