/*
 * Reads the packets of a QDF channel for export and reports what was lost on the way. One function
 * checks a single frame at a given file position. The reader class wraps a checked channel reader:
 * seek the first packet, read until the result is no longer a packet, then ask for the losses,
 * which come from that same wrapped reader. The last two functions send those losses as warnings
 * and fold them into the export's result.
 */
#include "exporters/common/exporter_channel_reader.h"

namespace Application_Exporters
{

using Storage_Qdf::_S_qdfPacketHead;
using Storage_Qdf::_S_qdfPacketTrail;

E_frameResult F_readFrameAt(Storage_Qdf::CQdfFile& file, std::uint64_t position, _S_qdfPacketHead& head)
{
    const std::uint64_t end = file.F_getEndPosition();
    // The first test keeps the unsigned subtraction from wrapping: with end 100 and position 120,
    // end - position would be a huge number and pass as enough room for a head.
    if (position > end || end - position < _S_qdfPacketHead::kSize)
        return E_frameResult::endOfFile;
    if (!file.F_setPosition(position) || !file.F_readPacketHead(head))
        return E_frameResult::endOfFile;
    // Without these checks a size of 0 would never move the walk on.
    if (!head.F_isPlausible())
        return E_frameResult::badFrame;
    if (end - position < head.size)
        return E_frameResult::cutShort;
    _S_qdfPacketTrail trail;
    // The trail is the last part of the frame, so it is found from the head's size, which is why
    // that size is checked against the end of the file first.
    if (!file.F_setPosition(position + head.size - _S_qdfPacketTrail::kSize) ||
        !file.F_readPacketTrail(trail))
        return E_frameResult::cutShort;
    if (!Storage_Qdf::F_isValidFrame(head, trail))
        return E_frameResult::badFrame;
    return E_frameResult::packet;
}

CExporterChannelReader::CExporterChannelReader(Storage_Qdf::CQdfChannel& channel)
    : m_reading(channel, channel.F_getPacketDef().F_getTotalSize()),
      m_payload(channel.F_getPacketDef().F_getTotalSize())
{
}

CExporterChannelReader::E_seekResult
CExporterChannelReader::F_seekFirstPacket(const std::function<bool()>& stopRequested)
{
    if (stopRequested && stopRequested())
        return E_seekResult::stopped;
    if (m_reading.F_start())
        return E_seekResult::found;
    return m_reading.F_isCutShort() ? E_seekResult::cutShort : E_seekResult::none;
}

// Each packet goes into the same members, so a caller must use or copy one before reading the
// next.
CExporterChannelReader::E_readResult CExporterChannelReader::F_readNextPacket()
{
    switch (m_reading.F_readNext(m_payload.data(), &m_head, &m_position))
    {
    case Storage_Qdf::CQdfCheckedChannelReader::E_read::record:
        return E_readResult::packet;
    case Storage_Qdf::CQdfCheckedChannelReader::E_read::cutShort:
        return E_readResult::cutShort;
    case Storage_Qdf::CQdfCheckedChannelReader::E_read::end:
        break;
    }
    return E_readResult::end;
}

std::vector<Storage_Qdf::_S_qdfLossWarning>
CExporterChannelReader::F_describeLosses(const std::string& path,
                                         const Tools_DateTime::CDateTimeSpan& shift) const
{
    // An invalid shift counts as zero ticks.
    return Storage_Qdf::F_describeLosses(path, {{&m_reading, shift.F_isValid() ? shift.F_getTicks() : 0}});
}

bool F_reportLosses(
    const CExporterChannelReader& reader, const std::string& path, const Tools_DateTime::CDateTimeSpan& shift,
    std::uint32_t firstId,
    const std::function<void(int, std::uint32_t, const std::vector<Platform::CMessageArg>&)>& send)
{
    constexpr int c_warning = 1;
    bool sent = false;
    for (const Storage_Qdf::_S_qdfLossWarning& warning : reader.F_describeLosses(path, shift))
    {
        // The kind's number is the offset from firstId: with firstId 100, kind 2 sends message
        // 102. The caller's messages must therefore follow the order of the kinds.
        send(c_warning, firstId + static_cast<std::uint32_t>(warning.kind),
             std::vector<Platform::CMessageArg>(warning.inserts.begin(), warning.inserts.end()));
        sent = true;
    }
    return sent;
}

E_exportResult F_reportExportLosses(
    E_exportResult result, const CExporterChannelReader& reader, const std::string& path,
    const Tools_DateTime::CDateTimeSpan& shift, std::uint32_t firstId,
    const std::function<void(int, std::uint32_t, const std::vector<Platform::CMessageArg>&)>& send)
{
    // The output holds what the file still had; what was lost on the way is said, also when the loss
    // left nothing to write.
    const bool nothingWritten = result == E_exportResult::noRecord || result == E_exportResult::emptyWindow;
    // Any other result returns unchanged and sends no warning, as && stops before F_reportLosses.
    if ((F_hasOutput(result) || nothingWritten) && F_reportLosses(reader, path, shift, firstId, send))
        return nothingWritten ? result : E_exportResult::incomplete;
    return result;
}

} // namespace Application_Exporters
