/*
 * Builds QDF files packet by packet and patches bytes in finished ones, so that tests can give
 * readers both sound and damaged input. Definitions and channels come first; whichever write
 * follows sends out the header, and from then on no new ones are accepted. Values and UTC times
 * are laid out by the definition of their channel before they reach the file as a packet. The
 * header's outcome is remembered, so once it has failed every later packet or raw write fails too.
 * The free functions at the end work on a path alone and share nothing with a writer.
 */
#include "qdf/tests/support/qdf_fixture_writer.h"

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_field_def.h"

#include <cmath>
#include <filesystem>

namespace Qdf_Test
{

using Storage_Qdf::CQdfFieldDef;

// A failed open does not throw: it leaves m_open false, and the header, with every write that
// depends on it, then fails.
CQdfFixtureWriter::CQdfFixtureWriter(const std::string& path, const std::string& creator,
                                     std::uint16_t firstChannelId)
    : m_path(path), m_creator(creator), m_nextChannelId(firstChannelId)
{
    m_open = m_file.F_open(path, 1);
}

CQdfFixtureWriter::~CQdfFixtureWriter()
{
    // The result is lost here, so a test that must know whether the file was completed calls
    // F_close itself.
    F_close();
}

const Storage_Qdf::CQdfPacketDef*
CQdfFixtureWriter::F_declare(std::uint16_t id, std::uint32_t version,
                             std::span<const Storage_Qdf::_S_qdfFieldLayout> layout)
{
    // Looked up before the header check, so a known id is still answered after the header. The
    // version and layout of the repeated call are ignored, not compared.
    if (const Storage_Qdf::CQdfPacketDef* existing = m_file.F_getPacketDef(id))
        return existing;
    if (m_headerWritten)
        return nullptr;
    Storage_Qdf::CQdfPacketDef* packetDef = m_file.F_addPacketDef(id, version);
    if (!packetDef)
        return nullptr;
    for (std::size_t i = 0; i < layout.size(); ++i)
    {
        const Storage_Qdf::_S_qdfFieldLayout& field = layout[i];
        // Numbered by place in the layout, from 0: an unnamed third field becomes "field2".
        const std::string name = field.name ? field.name : "field" + std::to_string(i);
        const std::string description = field.description ? field.description : name;
        if (!packetDef->F_addField(name, description, field.count, field.type, field.nature))
            return nullptr;
    }
    return packetDef;
}

std::uint16_t CQdfFixtureWriter::F_addChannel(const std::string& name, std::uint16_t packetDefId)
{
    if (m_headerWritten)
        return c_noChannel;
    const std::uint16_t id = m_nextChannelId;
    if (!m_file.F_addChannel(id, name, name + " channel", packetDefId))
        return c_noChannel;
    // Advanced only on success, so a refused channel leaves no gap: after 1, a refusal, then a
    // success, the ids are 1 and 2.
    ++m_nextChannelId;
    return id;
}

bool CQdfFixtureWriter::F_writeHeader()
{
    if (m_headerWritten)
        return !m_headerFailed;
    // Set before the attempt, so the header is tried once and later calls repeat its outcome.
    m_headerWritten = true;
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator(m_creator, "1.0", std::filesystem::path(m_path).filename().string());
    header.P_setInvalidCreationDate();
    m_headerFailed = !m_open || !m_file.F_writeHeader(header);
    return !m_headerFailed;
}

bool CQdfFixtureWriter::F_writePayload(std::uint16_t channelId, const std::vector<std::uint8_t>& payload)
{
    // The size is not compared with the definition, which lets a test write a UTC packet of only
    // 10 bytes.
    return F_writeHeader() &&
           m_file.F_writePacket(channelId, payload.data(), static_cast<std::uint32_t>(payload.size()));
}

bool CQdfFixtureWriter::F_writeValues(std::uint16_t channelId, const std::vector<double>& values)
{
    const Storage_Qdf::CQdfChannel* channel = m_file.F_getChannel(channelId);
    if (!channel)
        return false;
    const Storage_Qdf::CQdfPacketDef& packetDef = channel->F_getPacketDef();
    // Zeroed first: fields beyond the end of values stay 0, and surplus values are ignored.
    std::vector<std::uint8_t> payload(packetDef.F_getTotalSize(), 0);
    for (std::uint16_t i = 0; i < packetDef.F_getFieldCount() && i < values.size(); ++i)
    {
        const CQdfFieldDef* field = packetDef.F_getFieldDef(i);
        std::uint32_t offset = 0;
        if (!field || !packetDef.F_getFieldOffset(i, offset))
            return false;
        std::uint8_t* place = payload.data() + offset;
        switch (field->F_getType())
        {
        case CQdfFieldDef::typeDate:
            // Converting a negative double straight to an unsigned type is undefined, hence the
            // step through int64: -1.0 becomes eight bytes of FF. A double holds whole ticks
            // exactly only up to 2^53.
            Storage_Qdf::P_putLe64(place, static_cast<std::uint64_t>(static_cast<std::int64_t>(values[i])));
            break;
        case CQdfFieldDef::typeDouble:
            Storage_Qdf::P_putLeDouble(place, values[i]);
            break;
        case CQdfFieldDef::typeFloat:
            Storage_Qdf::P_putLeFloat(place, static_cast<float>(values[i]));
            break;
        case CQdfFieldDef::typeDword:
        case CQdfFieldDef::typeInt:
            Storage_Qdf::P_putLe32(place, static_cast<std::uint32_t>(static_cast<std::int64_t>(values[i])));
            break;
        case CQdfFieldDef::typeWord:
        case CQdfFieldDef::typeShort:
            Storage_Qdf::P_putLe16(place, static_cast<std::uint16_t>(static_cast<std::int64_t>(values[i])));
            break;
        case CQdfFieldDef::typeByte:
            place[0] = static_cast<std::uint8_t>(static_cast<std::int64_t>(values[i]));
            break;
        default:
            break; // text fields stay empty
        }
    }
    return F_writePayload(channelId, payload);
}

bool CQdfFixtureWriter::F_writeUtc(std::uint16_t channelId, std::int64_t ticks, std::uint16_t year,
                                   std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                                   std::uint8_t minute, float second)
{
    const Storage_Qdf::CQdfChannel* channel = m_file.F_getChannel(channelId);
    if (!channel)
        return false;
    // Serves versions 1 and 2, where the year is field 3; in the value list of the default case it
    // stands at index 2.
    const auto fill = [&](auto& packet)
    {
        packet.F_setDate(Tools_DateTime::CDateTimeSpan(ticks));
        packet.template F_setValue<3>(year);
        packet.template F_setValue<4>(month);
        packet.template F_setValue<5>(day);
        packet.template F_setValue<6>(hour);
        packet.template F_setValue<7>(minute);
        packet.template F_setValue<8>(second);
    };
    // The declared version decides, not the packet class: version 3's layout declared as version 4
    // takes the default case.
    switch (channel->F_getPacketDef().F_getVersion())
    {
    case 1:
        return F_writePacket<Storage_Qdf_Common::CQdfUtcPacketV1>(channelId, fill);
    case 2:
        return F_writePacket<Storage_Qdf_Common::CQdfUtcPacketV2>(channelId, fill);
    default:
        // Version 3 and the tests' own layouts: date, a field left 0, then the UTC date and time.
        return F_writeValues(channelId,
                             {static_cast<double>(ticks), 0.0, static_cast<double>(year),
                              static_cast<double>(month), static_cast<double>(day), static_cast<double>(hour),
                              static_cast<double>(minute), static_cast<double>(second)});
    }
}

bool CQdfFixtureWriter::F_writeRaw(const std::vector<std::uint8_t>& bytes)
{
    // Moves to the end first, since F_getFile lets a test leave the position elsewhere. No packet
    // head is added, so bytes meant to look like a packet must bring their own.
    return F_writeHeader() && m_file.F_setPosition(m_file.F_getEndPosition()) &&
           m_file.F_write(bytes.data(), bytes.size());
}

bool CQdfFixtureWriter::F_close()
{
    if (m_closed)
        return true;
    if (!m_open)
        return false;
    // Must run while m_open is still true. Its result is kept aside so that the file is closed
    // even when the header failed.
    const bool header = F_writeHeader();
    m_open = false;
    m_closed = true;
    return m_file.F_close() && header;
}

std::vector<std::uint64_t> F_packetPositions(const std::string& path, const std::string& channelName)
{
    std::vector<std::uint64_t> positions;
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return positions;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(channelName);
    if (!channel)
        return positions;
    std::vector<std::uint8_t> payload(65536);
    std::uint32_t count = 0;
    // Any failed read ends the list, so a short list does not tell the end of the data from
    // damage.
    while (channel->F_readNextPacket(payload.data(), static_cast<std::uint32_t>(payload.size()), count))
        positions.push_back(channel->F_getPreviousPacketPosition());
    return positions;
}

bool F_overwrite(const std::string& path, std::uint64_t position, const std::vector<std::uint8_t>& bytes)
{
    Storage_Qdf::CQdfFile file;
    // Opened for update because the writer's own way of opening replaces the file.
    return file.F_openForUpdate(path) && file.F_setPosition(position) &&
           file.F_write(bytes.data(), bytes.size()) && file.F_close();
}

bool F_overwriteDate(const std::string& path, std::uint64_t packetPosition, std::int64_t ticks)
{
    std::vector<std::uint8_t> date(8);
    Storage_Qdf::P_putLe64(date.data(), static_cast<std::uint64_t>(ticks));
    // The position is that of the packet's head, as F_packetPositions gives it, so the head's size
    // is skipped to reach the date. The ticks never pass through a double here, so all 64 bits are
    // kept.
    return F_overwrite(path, packetPosition + Storage_Qdf::_S_qdfPacketHead::kSize, date);
}

} // namespace Qdf_Test
