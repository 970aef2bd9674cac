#pragma once

// Helpers of the kind readers: recognising a channel's definition by id and version or by layout,
// and copying fields at fixed payload offsets with a size check before each one.

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_packet_def.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Application_Readers
{

// The packet's payload, read field by field: a field that does not lie inside the payload is not
// copied and marks the decoding incomplete.
class CPayloadDecoder
{
  public:
    explicit CPayloadDecoder(const Storage_Qdf::CQdfFixedSizePacket& packet)
        : m_data(packet.F_getData()), m_size(packet.F_getData() ? packet.F_getSize() : 0)
    {
    }

    template <class T> CPayloadDecoder& P_get(std::uint32_t offset, T& value)
    {
        if (!m_data || offset > m_size || m_size - offset < sizeof(T))
        {
            m_complete = false;
            return *this;
        }
        const std::uint8_t* bytes = m_data + offset;
        if constexpr (std::is_same_v<T, float>)
            value = Storage_Qdf::F_getLeFloat(bytes);
        else if constexpr (std::is_same_v<T, double>)
            value = Storage_Qdf::F_getLeDouble(bytes);
        else if constexpr (sizeof(T) == 1)
            value = static_cast<T>(bytes[0]);
        else if constexpr (sizeof(T) == 2)
            value = static_cast<T>(Storage_Qdf::F_getLe16(bytes));
        else
            value = static_cast<T>(Storage_Qdf::F_getLe32(bytes));
        return *this;
    }
    std::uint8_t F_byte(std::uint32_t offset)
    {
        std::uint8_t value = 0;
        P_get(offset, value);
        return value;
    }
    bool F_isComplete() const { return m_complete; }

  private:
    const std::uint8_t* m_data;
    std::uint32_t m_size;
    bool m_complete = true;
};

// Operating modes from a rejection byte: the low-bits form keeps bits 0 and 1 (the second mode of
// a pair bits 2 and 3); the mapped form gives 1 and 2 for the bytes 1 and 2, else 0.
inline std::int32_t F_lowBitsMode(std::uint8_t rejection)
{
    return rejection & 0x3;
}
inline std::int32_t F_secondLowBitsMode(std::uint8_t rejection)
{
    return (rejection >> 2) & 0x3;
}
inline std::int32_t F_mappedMode(std::uint8_t rejection)
{
    return rejection == 1 || rejection == 2 ? rejection : 0;
}

// A packet object of that class on the definition.
template <class TPacket>
std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_makePacket(const Storage_Qdf::CQdfPacketDef& packetDef)
{
    return std::make_unique<TPacket>(packetDef);
}

} // namespace Application_Readers
