#pragma once

// Writes QDF files for the tests of every folder: definitions declared from field layouts (those of
// the QDF library's packet classes or the test's own), channels on them, then packets. The header is
// written with the first packet, so every definition and channel must be added before it.

#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_layout_packet.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Qdf_Test
{

class CQdfFixtureWriter
{
  public:
    // The channel id answered when the file refuses a channel.
    static constexpr std::uint16_t c_noChannel = 0xFFFF;

    // Creates (replaces) the file; F_isOpen tells whether that worked. The header names the creator;
    // channels are numbered from firstChannelId in the order added.
    CQdfFixtureWriter(const std::string& path, const std::string& creator, std::uint16_t firstChannelId);
    virtual ~CQdfFixtureWriter();
    CQdfFixtureWriter(const CQdfFixtureWriter&) = delete;
    CQdfFixtureWriter& operator=(const CQdfFixtureWriter&) = delete;

    bool F_isOpen() const { return m_open; }
    Storage_Qdf::CQdfFile& F_getFile() { return m_file; }

    // Declares a definition of that id and version with the layout (fields without a name are
    // named "field<n>"), once per id; the definition already declared under that id otherwise. None
    // after the header.
    const Storage_Qdf::CQdfPacketDef* F_declare(std::uint16_t id, std::uint32_t version,
                                                std::span<const Storage_Qdf::_S_qdfFieldLayout> layout);
    template <class TPacket>
    const Storage_Qdf::CQdfPacketDef* F_declare(std::uint16_t id = TPacket::kPacketDefId,
                                                std::uint32_t version = TPacket::kVersion)
    {
        return F_declare(id, version, TPacket::F_getFieldLayouts());
    }

    // Adds a channel on a declared definition; answers its id, c_noChannel when the file refused it.
    std::uint16_t F_addChannel(const std::string& name, std::uint16_t packetDefId);
    // Declares the class's definition (under id when given) and adds a channel on it.
    template <class TPacket>
    std::uint16_t F_addChannel(const std::string& name, std::uint16_t id = TPacket::kPacketDefId,
                               std::uint32_t version = TPacket::kVersion)
    {
        return F_declare<TPacket>(id, version) ? F_addChannel(name, id) : c_noChannel;
    }

    // Writes the header now (the first write does it otherwise).
    bool F_writeHeader();
    // Writes a packet of the channel's definition filled by fill (a packet object of TPacket on that
    // definition).
    template <class TPacket, class TFill> bool F_writePacket(std::uint16_t channelId, TFill fill)
    {
        const Storage_Qdf::CQdfChannel* channel = m_file.F_getChannel(channelId);
        if (!channel || !F_writeHeader())
            return false;
        TPacket packet(channel->F_getPacketDef());
        fill(packet);
        return m_file.F_writePacket(channelId, packet.F_getData(), packet.F_getSize());
    }
    // Writes a packet of any payload on the channel.
    bool F_writePayload(std::uint16_t channelId, const std::vector<std::uint8_t>& payload);
    // A packet of the channel's definition whose fields are set in order from values (dates as ticks,
    // the rest converted to the field's type; text fields stay empty).
    bool F_writeValues(std::uint16_t channelId, const std::vector<double>& values);
    // A UTC packet of version 1, 2 or 3 (the channel's definition decides the layout); dates are
    // file ticks.
    bool F_writeUtc(std::uint16_t channelId, std::int64_t ticks, std::uint16_t year, std::uint8_t month,
                    std::uint8_t day, std::uint8_t hour, std::uint8_t minute, float second);
    // Appends bytes that are not a packet (a damaged stretch of the file).
    bool F_writeRaw(const std::vector<std::uint8_t>& bytes);
    // Writes the header when no packet did, and closes the file: false when the file never opened or
    // a write failed; true again once closed.
    bool F_close();

  private:
    Storage_Qdf::CQdfFile m_file;
    std::string m_path;
    std::string m_creator;
    bool m_open = false;
    bool m_closed = false;
    bool m_headerWritten = false;
    bool m_headerFailed = false;
    std::uint16_t m_nextChannelId;
};

// Damage made by hand, as a test damages a written file:
// the positions of the packets of the channel of that name, in file order (empty when the file or
// the channel cannot be read);
std::vector<std::uint64_t> F_packetPositions(const std::string& path, const std::string& channelName);
// the bytes written over the file from position on (the file keeps its size at least);
bool F_overwrite(const std::string& path, std::uint64_t position, const std::vector<std::uint8_t>& bytes);
// the date (the first 8 bytes of the payload) of the packet at position.
bool F_overwriteDate(const std::string& path, std::uint64_t packetPosition, std::int64_t ticks);

} // namespace Qdf_Test
