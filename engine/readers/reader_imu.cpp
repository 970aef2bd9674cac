/*
 * Reads IMU packets of two versions into angle and speed increments in common units, so that users
 * of the record need not know the version. Version 3 stores floats that are taken as they are;
 * version 2 stores scaled integers that are converted here. The bounds check and the norms work on
 * the converted values, and the norms need a record decoded beforehand.
 */
#include "engine/readers/reader_imu.h"

#include "engine/readers/reader_decoding.h"
#include "qdf/qdf_ins_packets.h"

#include <cmath>

namespace Application_Readers_Ins
{

using namespace Storage_Qdf_Ins;
using Application_Readers::CPayloadDecoder;
using Application_Readers::F_makePacket;

namespace
{

constexpr double c_radiansPerMilliArcSecond = 4.848136811095361e-9;
// Version 2 speed counts per m/s: a count of 5,000,000 is 0.5 m/s.
constexpr double c_accelerometerScale = 1.0e7;

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    if (def.F_getId() == CQdfImuPacketV3::kPacketDefId)
    {
        if (def.F_getVersion() == 3)
            return F_makePacket<CQdfImuPacketV3>(def);
        if (def.F_getVersion() == 2)
            return F_makePacket<CQdfImuPacketV2>(def);
        return nullptr;
    }
    if (CQdfImuPacketV3::F_checkDefinition(&def))
        return F_makePacket<CQdfImuPacketV3>(def);
    if (CQdfImuPacketV2::F_checkDefinition(&def))
        return F_makePacket<CQdfImuPacketV2>(def);
    return nullptr;
}

} // namespace

bool CReaderImu::F_isSupported(const Storage_Qdf::CQdfChannel& channel) const
{
    // Makes a packet and drops it, so support and creation follow the same rules and cannot
    // disagree.
    return F_create(channel.F_getPacketDef()) != nullptr;
}

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderImu::F_createPacket(const Storage_Qdf::CQdfChannel& channel) const
{
    return F_create(channel.F_getPacketDef());
}

bool CReaderImu::F_isV2() const
{
    // With no packet bound the answer is true, so it says something about the channel only once
    // one is bound.
    return F_getPacket() == nullptr || dynamic_cast<const CQdfImuPacketV3*>(F_getPacket()) == nullptr;
}

bool CReaderImu::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    const bool v3 = dynamic_cast<const CQdfImuPacketV3*>(&packet) != nullptr;
    if (!v3 && dynamic_cast<const CQdfImuPacketV2*>(&packet) == nullptr)
        return false;
    CPayloadDecoder payload(packet);
    payload.P_get(8, m_data.frameCounter);
    m_data.systemType = payload.F_byte(10);
    m_data.dataType = payload.F_byte(11);
    for (std::uint32_t axis = 0; axis < 3; ++axis)
    {
        if (v3)
        {
            float fog = 0.0F;
            float acc = 0.0F;
            // Each value takes 4 bytes in both versions: angles at 12, 16 and 20, speeds at 24, 28
            // and 32. Only the type read differs.
            payload.P_get(12 + 4 * axis, fog).P_get(24 + 4 * axis, acc);
            m_data.fog[axis] = fog;
            m_data.acc[axis] = acc;
        }
        else
        {
            std::int32_t fog = 0;
            std::int32_t acc = 0;
            payload.P_get(12 + 4 * axis, fog).P_get(24 + 4 * axis, acc);
            m_data.fog[axis] = fog * c_radiansPerMilliArcSecond;
            m_data.acc[axis] = acc / c_accelerometerScale;
        }
    }
    return payload.F_isComplete();
}

bool CReaderImu::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // No IMU turns by half a turn, or changes its speed by 100 m/s, within one sample.
    constexpr double c_largestAngle = 3.14159265358979323846; // rad
    constexpr double c_largestSpeed = 100.0;                  // m/s
    if (!F_decodePacket(packet))
        return true;
    // The comparisons are negated so that a NaN, which fails every comparison, is rejected too. In
    // version 2 counts the limits are about 648,000,000 for an angle and 1,000,000,000 for a
    // speed, both within reach of a 32-bit integer.
    for (std::uint32_t axis = 0; axis < 3; ++axis)
        if (!(std::fabs(m_data.fog[axis]) <= c_largestAngle) ||
            !(std::fabs(m_data.acc[axis]) <= c_largestSpeed))
            return false;
    return true;
}

double CReaderImu::F_getAngleNorm() const
{
    // The three-argument hypot avoids needless overflow or underflow in the squares.
    return std::hypot(m_data.fog[0], m_data.fog[1], m_data.fog[2]);
}

double CReaderImu::F_getSpeedNorm() const
{
    return std::hypot(m_data.acc[0], m_data.acc[1], m_data.acc[2]);
}

} // namespace Application_Readers_Ins
