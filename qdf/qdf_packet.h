#pragma once

#include <cstdint>

namespace Storage_Qdf
{

// The payload bytes of one packet in memory.
class CQdfPacket
{
  public:
    virtual ~CQdfPacket() = default;

    // Pointer to the payload bytes (none when the packet has no buffer).
    virtual std::uint8_t* F_getData() = 0;
    virtual const std::uint8_t* F_getData() const = 0;
    // Payload size in bytes.
    virtual std::uint32_t F_getSize() const = 0;

  protected:
    CQdfPacket() = default;
    CQdfPacket(const CQdfPacket&) = default;
    CQdfPacket& operator=(const CQdfPacket&) = default;
};

} // namespace Storage_Qdf
