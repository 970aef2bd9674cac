#pragma once

#include "foundation/date_time.h"
#include "qdf/qdf_packet.h"
#include "qdf/qdf_packet_def.h"

#include <cstdint>
#include <memory>

namespace Storage_Qdf
{

// A packet of a fixed-size definition: a payload buffer of the definition's total size (absent,
// size 0, when the definition is not fixed-size), with typed access to its fields by field index.
//
// The packet classes of the data kinds derive from this class; they add no data member and read
// their own fields with the typed accessors or at fixed offsets of F_getData() through the
// little-endian helpers of qdf/qdf_byte_order.h.
//
// Typed access reaches the first element of a field; each operation answers false, touching
// nothing, when the field index has no offset or the payload is shorter than offset + width. The
// field's declared type is not tested: the caller picks the operation that matches it (byte also
// serves "char", word "short", dword "int").
//
// The definition is not owned and must outlive the packet.
class CQdfFixedSizePacket : public CQdfPacket
{
  public:
    explicit CQdfFixedSizePacket(const CQdfPacketDef& packetDef);
    CQdfFixedSizePacket(const CQdfFixedSizePacket& other);
    CQdfFixedSizePacket& operator=(const CQdfFixedSizePacket& other);
    ~CQdfFixedSizePacket() override;

    std::uint8_t* F_getData() override { return m_data; }
    const std::uint8_t* F_getData() const override { return m_data; }
    std::uint32_t F_getSize() const override { return m_data != nullptr ? m_packetDef->F_getTotalSize() : 0; }
    const CQdfPacketDef& F_getPacketDef() const { return *m_packetDef; }

    // The packet's time: field 0 read as a date (its type is not tested); the date read is valid.
    bool F_getDate(Tools_DateTime::CDateTime& date) const;

    bool F_getFieldByte(std::uint16_t index, std::uint8_t& value) const;
    bool F_setFieldByte(std::uint16_t index, std::uint8_t value);
    bool F_getFieldWord(std::uint16_t index, std::uint16_t& value) const;
    bool F_setFieldWord(std::uint16_t index, std::uint16_t value);
    bool F_getFieldDword(std::uint16_t index, std::uint32_t& value) const;
    bool F_setFieldDword(std::uint16_t index, std::uint32_t value);
    bool F_getFieldFloat(std::uint16_t index, float& value) const;
    bool F_setFieldFloat(std::uint16_t index, float value);
    bool F_getFieldDouble(std::uint16_t index, double& value) const;
    bool F_setFieldDouble(std::uint16_t index, double value);
    // Dates travel as their tick count; a date read is valid, a date written keeps only its ticks.
    bool F_getFieldDate(std::uint16_t index, Tools_DateTime::CDateTime& value) const;
    bool F_setFieldDate(std::uint16_t index, const Tools_DateTime::CDateTime& value);

  protected:
    // The field's bytes when index has an offset and width bytes lie there, else none.
    const std::uint8_t* F_getFieldBytes(std::uint16_t index, std::uint32_t width) const;
    std::uint8_t* F_getFieldBytes(std::uint16_t index, std::uint32_t width);

  private:
    template <typename TValue, TValue (*get)(const std::uint8_t*)>
    bool F_getFieldValue(std::uint16_t index, std::uint32_t width, TValue& value) const
    {
        const std::uint8_t* bytes = F_getFieldBytes(index, width);
        if (!bytes)
            return false;
        value = get(bytes);
        return true;
    }
    template <typename TValue, void (*put)(std::uint8_t*, TValue)>
    bool F_setFieldValue(std::uint16_t index, std::uint32_t width, TValue value)
    {
        std::uint8_t* bytes = F_getFieldBytes(index, width);
        if (!bytes)
            return false;
        put(bytes, value);
        return true;
    }

    // Points at size zeroed bytes: m_inline when they fit, else a block of the heap.
    void P_allocate(std::uint32_t size);

    // Most packets are written one at a time as their records are decoded: their bytes live inside
    // the packet, so that writing one costs no allocation.
    static constexpr std::uint32_t c_inlineSize = 128;

    const CQdfPacketDef* m_packetDef;
    std::uint8_t* m_data = nullptr; // null without a fixed-size definition
    std::unique_ptr<std::uint8_t[]> m_heap;
    alignas(8) std::uint8_t m_inline[c_inlineSize];
};

} // namespace Storage_Qdf
