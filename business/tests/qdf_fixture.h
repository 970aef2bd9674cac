/*
 * Writes small QDF files for tests from plain descriptions of packet layouts, channels and
 * packets. A test fills the structures, encodes each payload with the byte builder and passes them
 * all to one function that drives the library from open to close. Channels refer to layouts, and
 * packets to channels, by number, so the numbers in the three lists have to agree. The payload is
 * raw bytes: the test itself must append values in the order and width of the fields it declared.
 */
#pragma once

#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_packet_def.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// Small QDF files written by the tests through the QDF library.
namespace QdfFixture
{

// A fresh folder under the temporary folder, removed with its content at the end of the test.
using CTempDir = Test_Support::CTemporaryFolder;

// The members are in the order that brace initialisers in the tests rely on; moving one changes
// the meaning of those lists.
struct _S_field
{
    std::string name;
    std::uint8_t type;
    std::int32_t count;
    std::uint8_t nature;
    std::string description;
};

struct _S_packetDef
{
    std::uint16_t id;
    std::uint32_t version;
    std::vector<_S_field> fields;
};

struct _S_channel
{
    std::uint16_t id;
    std::string name;
    std::string description;
    // Names the layout of this channel's packets by the id of a _S_packetDef.
    std::uint16_t packetDefId;
};

struct _S_packet
{
    std::uint16_t channelId;
    std::vector<std::uint8_t> payload;
};

// Writes a file with those definitions, channels and packets; false when the library refuses.
inline bool F_writeQdf(const std::string& path, const std::vector<_S_packetDef>& defs,
                       const std::vector<_S_channel>& channels, const std::vector<_S_packet>& packets = {})
{
    // Layouts are added first, then the channels that name them, then the header, and packets come
    // last. The first refusal ends the function with false.
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(path, 1))
        return false;
    for (const _S_packetDef& def : defs)
    {
        Storage_Qdf::CQdfPacketDef* added = file.F_addPacketDef(def.id, def.version);
        if (added == nullptr)
            return false;
        for (const _S_field& field : def.fields)
        {
            if (added->F_addField(field.name, field.description, field.count, field.type, field.nature) ==
                nullptr)
                return false;
        }
    }
    for (const _S_channel& channel : channels)
    {
        if (file.F_addChannel(channel.id, channel.name, channel.description, channel.packetDefId) == nullptr)
            return false;
    }
    Storage_Qdf::_S_qdfHeader header;
    // The header records only the file's own name, without its folder, so it does not change with
    // the temporary folder.
    header.P_setCreator("business tests", "1.0", std::filesystem::path(path).filename().string());
    if (!file.F_writeHeader(header))
        return false;
    for (const _S_packet& packet : packets)
    {
        if (!file.F_writePacket(packet.channelId, packet.payload.data(),
                                static_cast<std::uint32_t>(packet.payload.size())))
            return false;
    }
    // The result of closing counts too: true means that every step, the last included, succeeded.
    return file.F_close();
}

// Little-endian payload bytes, field by field.
class CPayload
{
  public:
    CPayload& u8(std::uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    // The low byte goes first whatever the byte order of the host: 0x1234 is appended as 34 12.
    // The wider integers are built from this one.
    CPayload& u16(std::uint16_t value) { return u8(value & 0xFF).u8(static_cast<std::uint8_t>(value >> 8)); }
    CPayload& u32(std::uint32_t value)
    {
        return u16(value & 0xFFFF).u16(static_cast<std::uint16_t>(value >> 16));
    }
    CPayload& u64(std::uint64_t value)
    {
        return u32(static_cast<std::uint32_t>(value)).u32(static_cast<std::uint32_t>(value >> 32));
    }
    CPayload& f32(float value)
    {
        std::uint32_t bits = 0;
        // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000,
        // appended as 00 00 80 3F.
        std::memcpy(&bits, &value, sizeof bits);
        return u32(bits);
    }
    CPayload& f64(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return u64(bits);
    }
    CPayload& zeros(std::size_t count)
    {
        m_bytes.insert(m_bytes.end(), count, 0);
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    // Lets a chain of calls be returned or stored directly as a payload. It copies, so the result
    // outlives a temporary builder.
    operator std::vector<std::uint8_t>() const { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
};

// Binary mode keeps line ends exactly as given, with no translation of "\n", and an existing file
// is replaced. The stream is closed on return, so the test can read the file at once.
inline void P_writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace QdfFixture
