#pragma once

#include "qdf/qdf_byte_order.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The fixed records of a QDF file as they lie on disk: little-endian, unpadded. Each record
// keeps its text fields in their on-disk widths and converts to and from its bytes field by field
// (P_encode writes exactly kSize bytes, P_decode reads exactly kSize bytes).
//
// File layout: header (123 bytes), channel records (84 bytes each), packet definitions (an 8-byte
// definition head followed by its 100-byte field records), then the data packets. A data packet is
// a 20-byte head, the payload and an 8-byte trail; its total size is payload size + 28.
namespace Storage_Qdf
{

// The largest payload a packet can carry: its total size (payload + 28) is a 32-bit count.
inline constexpr std::uint32_t kQdfMaxPayloadSize = 0xFFFFFFFFu - 28u;
// The smallest valid packet (an empty payload); every size at most 27 is invalid.
inline constexpr std::uint32_t kQdfMinPacketSize = 28u;

// Copies text into a fixed-width text field: cut to width characters (width - 1 when the field
// must keep a NUL), the rest of the field filled with NUL bytes.
void P_setTextField(char* field, std::size_t width, const std::string& text, bool keepNul = false);
// The text of a fixed-width field: the bytes before the first NUL, at most width of them.
std::string F_getTextField(const char* field, std::size_t width);

// File header, 123 bytes. Bytes 3 to 118 are information for people; readers check only the magic
// and the two counts.
struct _S_qdfHeader
{
    static constexpr std::size_t kSize = 123;

    char magic[3] = {'Q', 'D', 'F'};
    char description[32] = {};   // program description, at most 31 characters
    char version[10] = {};       // program version, at most 9 characters
    char fileName[64] = {};      // file name at creation without its folder, at most 63 characters
    std::uint16_t year = 0xFFFF; // creation date, local time; all 0xFF.. and second -1 when unknown
    std::uint8_t month = 0xFF;
    std::uint8_t day = 0xFF;
    std::uint8_t hour = 0xFF;
    std::uint8_t minute = 0xFF;
    float second = -1.0f; // whole seconds
    std::uint16_t channelCount = 0;
    std::uint16_t packetDefCount = 0;

    // Fills the three texts (cut to their widths, NUL kept).
    void P_setCreator(const std::string& programDescription, const std::string& programVersion,
                      const std::string& createdFileName);
    // Sets the creation date fields (local time); second is stored as a whole number.
    void P_setCreationDate(int createdYear, int createdMonth, int createdDay, int createdHour,
                           int createdMinute, int createdSecond);
    // Marks the creation date as not known.
    void P_setInvalidCreationDate();
    bool F_isCreationDateValid() const;
    // True when the magic is "QDF" and both counts are non-zero.
    bool F_isAcceptable() const;

    void P_encode(std::uint8_t* bytes) const;
    void P_decode(const std::uint8_t* bytes);
};

// One entry of the channel table, 84 bytes.
struct _S_qdfChannelRecord
{
    static constexpr std::size_t kSize = 84;

    std::uint16_t channelId = 0;
    char name[16] = {}; // a name of exactly 16 characters has no NUL
    char description[64] = {};
    std::uint16_t packetDefId = 0;

    void P_encode(std::uint8_t* bytes) const;
    void P_decode(const std::uint8_t* bytes);
};

// Head of a packet definition, 8 bytes; fieldCount field records follow it.
struct _S_qdfPacketDefRecord
{
    static constexpr std::size_t kSize = 8;

    std::uint16_t packetDefId = 0;
    std::uint32_t version = 0;
    std::uint16_t fieldCount = 0;

    void P_encode(std::uint8_t* bytes) const;
    void P_decode(const std::uint8_t* bytes);
};

// One field of a packet definition, 100 bytes.
struct _S_qdfFieldDefRecord
{
    static constexpr std::size_t kSize = 100;

    char name[30] = {};
    std::uint8_t type = 0;     // type code 0..8 (see CQdfFieldDef)
    std::int32_t count = 1;    // element count; -1 for a field of variable length
    char description[64] = {}; // description with unit
    std::uint8_t nature = 0;   // nature code (see CQdfFieldDef)

    void P_encode(std::uint8_t* bytes) const;
    void P_decode(const std::uint8_t* bytes);
};

// Head of a data packet, 20 bytes. The links make channel reading fast: distanceBack is this
// packet's position minus the previous packet of the channel, distanceForward the next packet's
// position minus this one; 0 means "no link" (first/last packet, or packets too far apart).
struct _S_qdfPacketHead
{
    static constexpr std::size_t kSize = 20;

    char marker[2] = {0, 0}; // "$$"
    std::uint16_t channelId = 0;
    std::uint32_t size = 0;  // total size: payload + 28
    std::uint32_t index = 0; // index of the packet within its channel
    std::uint32_t distanceBack = 0;
    std::uint32_t distanceForward = 0;

    // "$$" and a size of at least 28: the head may start a packet.
    bool F_isPlausible() const { return marker[0] == '$' && marker[1] == '$' && size >= kQdfMinPacketSize; }
    std::uint32_t F_getPayloadSize() const { return size - kQdfMinPacketSize; }

    // Inline: packet heads are read and written once per packet.
    void P_encode(std::uint8_t* bytes) const
    {
        bytes[0] = static_cast<std::uint8_t>(marker[0]);
        bytes[1] = static_cast<std::uint8_t>(marker[1]);
        P_putLe16(bytes + 2, channelId);
        P_putLe32(bytes + 4, size);
        P_putLe32(bytes + 8, index);
        P_putLe32(bytes + 12, distanceBack);
        P_putLe32(bytes + 16, distanceForward);
    }
    void P_decode(const std::uint8_t* bytes)
    {
        marker[0] = static_cast<char>(bytes[0]);
        marker[1] = static_cast<char>(bytes[1]);
        channelId = F_getLe16(bytes + 2);
        size = F_getLe32(bytes + 4);
        index = F_getLe32(bytes + 8);
        distanceBack = F_getLe32(bytes + 12);
        distanceForward = F_getLe32(bytes + 16);
    }
};

// Trail of a data packet, 8 bytes.
struct _S_qdfPacketTrail
{
    static constexpr std::size_t kSize = 8;

    char marker[2] = {0, 0}; // "!!"
    std::uint16_t channelId = 0;
    std::uint32_t size = 0;

    bool F_isPlausible() const { return marker[0] == '!' && marker[1] == '!' && size >= kQdfMinPacketSize; }

    void P_encode(std::uint8_t* bytes) const
    {
        bytes[0] = static_cast<std::uint8_t>(marker[0]);
        bytes[1] = static_cast<std::uint8_t>(marker[1]);
        P_putLe16(bytes + 2, channelId);
        P_putLe32(bytes + 4, size);
    }
    void P_decode(const std::uint8_t* bytes)
    {
        marker[0] = static_cast<char>(bytes[0]);
        marker[1] = static_cast<char>(bytes[1]);
        channelId = F_getLe16(bytes + 2);
        size = F_getLe32(bytes + 4);
    }
};

namespace Detail
{

// The first and the last width bytes of count (width <= count <= 2 * width).
template <std::size_t width>
inline void P_copyEnds(std::uint8_t* out, const std::uint8_t* in, std::size_t count)
{
    std::memcpy(out, in, width);
    std::memcpy(out + count - width, in + count - width, width);
}

} // namespace Detail

// Copies count bytes between buffers that do not overlap. Up to 64 bytes (the short payloads of
// most packets) take a few moves in line, two of a fixed width that overlap in the middle; larger
// counts call memcpy.
inline void P_copyBytes(void* to, const void* from, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(to);
    const auto* in = static_cast<const std::uint8_t*>(from);
    if (count > 64)
        std::memcpy(out, in, count);
    else if (count >= 32)
        Detail::P_copyEnds<32>(out, in, count);
    else if (count >= 16)
        Detail::P_copyEnds<16>(out, in, count);
    else if (count >= 8)
        Detail::P_copyEnds<8>(out, in, count);
    else if (count >= 4)
        Detail::P_copyEnds<4>(out, in, count);
    else if (count > 0)
    {
        out[0] = in[0];
        out[count / 2] = in[count / 2];
        out[count - 1] = in[count - 1];
    }
}

// The frame check applied wherever a packet is validated: head "$$", trail "!!", both sizes above
// 27, and the same channel id and size at both ends.
inline bool F_isValidFrame(const _S_qdfPacketHead& head, const _S_qdfPacketTrail& trail)
{
    return head.F_isPlausible() && trail.F_isPlausible() && head.channelId == trail.channelId &&
           head.size == trail.size;
}

} // namespace Storage_Qdf
