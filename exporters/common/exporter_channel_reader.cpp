#include "exporters/common/exporter_channel_reader.h"

namespace Application_Exporters
{

using Storage_Qdf::_S_qdfPacketHead;
using Storage_Qdf::_S_qdfPacketTrail;

E_frameResult F_readFrameAt(Storage_Qdf::CQdfFile& file, std::uint64_t position, _S_qdfPacketHead& head)
{
    const std::uint64_t end = file.F_getEndPosition();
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
    if (!file.F_setPosition(position + head.size - _S_qdfPacketTrail::kSize) ||
        !file.F_readPacketTrail(trail))
        return E_frameResult::cutShort;
    if (!Storage_Qdf::F_isValidFrame(head, trail))
        return E_frameResult::badFrame;
    return E_frameResult::packet;
}

CExporterChannelReader::CExporterChannelReader(Storage_Qdf::CQdfFile& file, Storage_Qdf::CQdfChannel& channel)
    : m_file(file), m_channel(channel), m_payload(channel.F_getPacketDef().F_getTotalSize())
{
}

CExporterChannelReader::E_seekResult
CExporterChannelReader::F_seekFirstPacket(const std::function<bool()>& stopRequested,
                                          const std::function<void(std::uint64_t, std::uint64_t)>& progress)
{
    std::uint64_t position = m_file.F_getPosition();
    const std::uint64_t end = m_file.F_getEndPosition();
    for (;;)
    {
        if (stopRequested && stopRequested())
            return E_seekResult::stopped;
        _S_qdfPacketHead head;
        switch (F_readFrameAt(m_file, position, head))
        {
        case E_frameResult::endOfFile:
            m_file.F_setPosition(position);
            return E_seekResult::none;
        case E_frameResult::cutShort:
            return E_seekResult::cutShort;
        case E_frameResult::badFrame:
            return E_seekResult::badFrame;
        case E_frameResult::packet:
            break;
        }
        if (head.channelId == m_channel.F_getId())
        {
            m_firstPacket = position;
            m_file.F_setPosition(position);
            return E_seekResult::found;
        }
        position += head.size;
        if (progress)
            progress(position, end);
    }
}

void CExporterChannelReader::P_moveToFirstPacket()
{
    m_channel.P_setPosition(m_firstPacket);
    m_file.P_clearDamaged();
}

CExporterChannelReader::E_readResult CExporterChannelReader::F_readNextPacket()
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_payload.size());
    std::uint32_t countRead = 0;
    const bool read = m_channel.F_readNextPacket(m_payload.data(), size, countRead, &m_head);
    // The QDF library passes damaged bytes to reach the next sound packet; an export must not
    // pass them in silence, since the packets in between are lost.
    if (m_file.F_isDamaged())
        return E_readResult::badPacket;
    if (read)
        return countRead == size ? E_readResult::packet : E_readResult::badPacket;
    // The packet read last links to one the file does not hold: the file ends before the channel.
    // Anything else (a payload larger than the buffer, refused after the buffer was filled) is a
    // packet that cannot be used.
    return countRead == 0 && m_channel.F_isCutShort() ? E_readResult::cutShort : E_readResult::badPacket;
}

} // namespace Application_Exporters
