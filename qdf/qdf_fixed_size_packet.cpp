/*
 * Holds a packet's payload bytes and gives bounds-checked access to the fields inside them.
 * Construction and copying settle where the bytes live, inside the packet or on the heap, and
 * m_data points at the place in use. Each typed accessor goes through F_getFieldBytes, which turns
 * a field index and a width into a pointer or null, and then moves the value with a little-endian
 * helper. Copies share the definition by pointer, and the size is derived from it.
 */
#include "qdf/qdf_fixed_size_packet.h"

#include "qdf/qdf_byte_order.h"

#include <cstring>
#include <utility>

namespace Storage_Qdf
{

CQdfFixedSizePacket::CQdfFixedSizePacket(const CQdfPacketDef& packetDef) : m_packetDef(&packetDef)
{
    if (packetDef.F_isFixedSize())
        P_allocate(packetDef.F_getTotalSize());
}

CQdfFixedSizePacket::CQdfFixedSizePacket(const CQdfFixedSizePacket& other)
    : CQdfPacket(other), m_packetDef(other.m_packetDef)
{
    // m_data may point into other's own m_inline, so the pointer cannot be copied: this packet
    // needs its own buffer.
    if (other.m_data != nullptr)
    {
        // The size comes from other because F_getSize of this packet answers 0 until P_allocate
        // has set m_data.
        P_allocate(other.F_getSize());
        std::memcpy(m_data, other.m_data, other.F_getSize());
    }
}

CQdfFixedSizePacket& CQdfFixedSizePacket::operator=(const CQdfFixedSizePacket& other)
{
    if (this != &other)
    {
        // The only step that can fail comes first, so that a failed copy leaves this packet as it was.
        const std::uint32_t size = other.F_getSize();
        std::unique_ptr<std::uint8_t[]> heap;
        // Only a payload above 128 bytes needs a block: for 200 bytes heap is filled, for 60 it
        // stays null and m_inline is used below.
        if (other.m_data != nullptr && size > c_inlineSize)
            heap = std::make_unique<std::uint8_t[]>(size);
        m_packetDef = other.m_packetDef;
        // This frees the old block, so m_data must be set again before it is used.
        m_heap = std::move(heap);
        m_data = other.m_data == nullptr ? nullptr : m_heap ? m_heap.get() : m_inline;
        if (m_data != nullptr)
            std::memcpy(m_data, other.m_data, size);
    }
    return *this;
}

void CQdfFixedSizePacket::P_allocate(std::uint32_t size)
{
    // 128 bytes still fit inline, 129 go to the heap. Both branches give zeroed bytes, since
    // make_unique value-initialises the array.
    if (size <= c_inlineSize)
    {
        std::memset(m_inline, 0, size);
        m_data = m_inline;
    }
    else
    {
        m_heap = std::make_unique<std::uint8_t[]>(size);
        m_data = m_heap.get();
    }
}

CQdfFixedSizePacket::~CQdfFixedSizePacket() = default;

const std::uint8_t* CQdfFixedSizePacket::F_getFieldBytes(std::uint16_t index, std::uint32_t width) const
{
    std::uint32_t offset = 0;
    if (m_data == nullptr || !m_packetDef->F_getFieldOffset(index, offset))
        return nullptr;
    const std::uint32_t size = F_getSize();
    // Testing width first keeps size - width from wrapping below 0. With size 20 and width 8,
    // offset 12 passes and 13 fails.
    if (width > size || offset > size - width)
        return nullptr;
    return m_data + offset;
}

std::uint8_t* CQdfFixedSizePacket::F_getFieldBytes(std::uint16_t index, std::uint32_t width)
{
    // as_const selects the const overload; without it this method would call itself endlessly.
    return const_cast<std::uint8_t*>(std::as_const(*this).F_getFieldBytes(index, width));
}

bool CQdfFixedSizePacket::F_getDate(Tools_DateTime::CDateTime& date) const
{
    return F_getFieldDate(0, date);
}

bool CQdfFixedSizePacket::F_getFieldByte(std::uint16_t index, std::uint8_t& value) const
{
    return F_getFieldValue<std::uint8_t, F_getLe8>(index, 1, value);
}

bool CQdfFixedSizePacket::F_setFieldByte(std::uint16_t index, std::uint8_t value)
{
    return F_setFieldValue<std::uint8_t, P_putLe8>(index, 1, value);
}

bool CQdfFixedSizePacket::F_getFieldWord(std::uint16_t index, std::uint16_t& value) const
{
    return F_getFieldValue<std::uint16_t, F_getLe16>(index, 2, value);
}

bool CQdfFixedSizePacket::F_setFieldWord(std::uint16_t index, std::uint16_t value)
{
    return F_setFieldValue<std::uint16_t, P_putLe16>(index, 2, value);
}

bool CQdfFixedSizePacket::F_getFieldDword(std::uint16_t index, std::uint32_t& value) const
{
    return F_getFieldValue<std::uint32_t, F_getLe32>(index, 4, value);
}

bool CQdfFixedSizePacket::F_setFieldDword(std::uint16_t index, std::uint32_t value)
{
    return F_setFieldValue<std::uint32_t, P_putLe32>(index, 4, value);
}

bool CQdfFixedSizePacket::F_getFieldFloat(std::uint16_t index, float& value) const
{
    return F_getFieldValue<float, F_getLeFloat>(index, 4, value);
}

bool CQdfFixedSizePacket::F_setFieldFloat(std::uint16_t index, float value)
{
    return F_setFieldValue<float, P_putLeFloat>(index, 4, value);
}

bool CQdfFixedSizePacket::F_getFieldDouble(std::uint16_t index, double& value) const
{
    return F_getFieldValue<double, F_getLeDouble>(index, 8, value);
}

bool CQdfFixedSizePacket::F_setFieldDouble(std::uint16_t index, double value)
{
    return F_setFieldValue<double, P_putLeDouble>(index, 8, value);
}

bool CQdfFixedSizePacket::F_getFieldDate(std::uint16_t index, Tools_DateTime::CDateTime& value) const
{
    const std::uint8_t* bytes = F_getFieldBytes(index, 8);
    if (!bytes)
        return false;
    value.P_setTicks(F_getLe64(bytes), Tools_DateTime::CDateTime::E_valid);
    return true;
}

bool CQdfFixedSizePacket::F_setFieldDate(std::uint16_t index, const Tools_DateTime::CDateTime& value)
{
    std::uint8_t* bytes = F_getFieldBytes(index, 8);
    if (!bytes)
        return false;
    P_putLe64(bytes, value.F_getTicks());
    return true;
}

} // namespace Storage_Qdf
