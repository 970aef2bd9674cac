#include "engine/readers/reader.h"

#include "business/project/qdf_data_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace Application_Readers
{

CReader::_S_judgedRecord CReader::F_judgedPosition(double latitude, double longitude, double latitudeSd,
                                                   double longitudeSd)
{
    constexpr double radius = 6378137.0;
    constexpr double degree = 0.0174532925199433;
    return {0,
            {{latitude * degree * radius, latitudeSd},
             {longitude * degree * radius * std::cos(latitude * degree), longitudeSd}},
            "m"};
}

using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

CReader::~CReader()
{
    // The packet first: it refers to the definition the channel reader reads with.
    m_packet.reset();
    m_channelReader.reset();
}

bool CReader::F_open(Storage_Qdf::CQdfChannel* channel, const Business_Processing::CQdfDataSource* source)
{
    if (!channel || !source)
        return m_optional;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> packet = F_createPacket(*channel);
    if (!packet)
        return false;
    m_packet = std::move(packet);
    m_channelReader = std::make_unique<Storage_Qdf::CQdfFixedSizePacketChannel>(*channel);
    m_batchCount = m_batchNext = 0;
    m_dataSource = source;
    P_updateTimeOffset();
    struct stat status
    {
    };
    m_sizeAtOpen = ::stat(channel->F_getFile().F_getPath().c_str(), &status) == 0 ? status.st_size : -1;
    return true;
}

std::string CReader::F_describeReadFailure() const
{
    const Storage_Qdf::CQdfChannel* channel = F_getChannel();
    if (channel == nullptr)
        return "no input file";
    const std::string& path = channel->F_getFile().F_getPath();
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return path + ": " + std::strerror(errno);
    if (m_sizeAtOpen >= 0 && status.st_size < m_sizeAtOpen)
        return path + ": the file was cut during the run: " + std::to_string(status.st_size) +
               " bytes now, " + std::to_string(m_sizeAtOpen) + " when it was opened";
    return path + ": a packet of its channel " + channel->F_getName() + " could not be read";
}

bool CReader::F_isFileCut() const
{
    const Storage_Qdf::CQdfChannel* channel = F_getChannel();
    struct stat status
    {
    };
    return channel != nullptr && m_sizeAtOpen >= 0 &&
           ::stat(channel->F_getFile().F_getPath().c_str(), &status) == 0 && status.st_size < m_sizeAtOpen;
}

void CReader::P_updateTimeOffset()
{
    if (!m_dataSource)
        return;
    const Business_Processing::CQdfDataFile* file = m_dataSource->F_getDataFile();
    if (!file)
    {
        m_timeOffset = CDateTimeSpan();
        return;
    }
    // The offset is what the file makes of its own time 0; a conversion that fails makes every
    // packet time invalid rather than shifting it by a wrong amount.
    CProcessingTime converted;
    if (file->F_toProcessingTime(CProcessingTime(), &m_dataSource->F_getChannelLabel(), converted) &&
        converted.F_isUsable())
        m_timeOffset = converted.F_getElapsedTime();
    else
        m_timeOffset = CDateTimeSpan(0, CDateTimeSpan::E_invalid);
}

bool CReader::F_readNextPacket()
{
    if (m_readAhead == 0)
        return m_channelReader->F_readNextPacket(*m_packet);
    const std::uint32_t size = m_packet->F_getSize();
    if (m_batchNext == m_batchCount)
    {
        m_batch.resize(static_cast<std::size_t>(m_readAhead) * size);
        m_batchNext = 0;
        m_batchCount = m_channelReader->F_getChannel().F_readNextPackets(m_batch.data(), size, m_readAhead);
        // The end of the channel, or a packet of another size: the single read answers for it.
        if (m_batchCount == 0)
            return m_channelReader->F_readNextPacket(*m_packet);
    }
    std::memcpy(m_packet->F_getData(), m_batch.data() + static_cast<std::size_t>(m_batchNext) * size, size);
    ++m_batchNext;
    return true;
}

void CReader::P_returnReadAhead()
{
    if (m_batchNext < m_batchCount)
    {
        Storage_Qdf::CQdfChannel& channel = m_channelReader->F_getChannel();
        const std::uint32_t size = m_packet->F_getSize();
        std::uint32_t countRead = 0;
        // Into the batch's own storage: what was handed out is not needed again.
        for (std::uint32_t i = m_batchNext; i < m_batchCount; ++i)
            channel.F_readPreviousPacket(m_batch.data(), size, countRead);
    }
    m_batchCount = m_batchNext = 0;
}

void CReader::P_setLeftOutPackets(std::vector<std::uint64_t> positions)
{
    // The reads that follow go one packet at a time: none may wait in the batch read ahead.
    if (F_isBound())
        P_returnReadAhead();
    m_leftOut = std::move(positions);
}

bool CReader::F_isLeftOut(std::uint64_t position) const
{
    return std::binary_search(m_leftOut.begin(), m_leftOut.end(), position);
}

bool CReader::F_readKeptPacket(bool forward)
{
    if (m_leftOut.empty())
        return forward ? F_readNextPacket() : m_channelReader->F_readPreviousPacket(*m_packet);
    // One packet at a time, each read told by its position; a packet of another size that is left
    // out is passed like the others.
    Storage_Qdf::CQdfChannel& channel = m_channelReader->F_getChannel();
    const std::uint32_t size = m_packet->F_getSize();
    for (;;)
    {
        std::uint32_t countRead = 0;
        if (!(forward ? channel.F_readNextPacket(m_packet->F_getData(), size, countRead)
                      : channel.F_readPreviousPacket(m_packet->F_getData(), size, countRead)))
        {
            // A packet larger than the definition did not fit: the checked reading left it out,
            // so the reading passes over it rather than ending there.
            std::uint64_t position = 0;
            if (countRead == 0 || !(forward ? channel.F_passNextPacket(nullptr, &position)
                                            : channel.F_passPreviousPacket(nullptr, &position)))
                return false;
            if (F_isLeftOut(position))
                continue;
            return false;
        }
        if (!F_isLeftOut(forward ? channel.F_getPreviousPacketPosition() : channel.F_getPosition()))
            return countRead == size;
    }
}

bool CReader::F_readPacket(bool forward, CProcessingTime& time)
{
    if (!forward)
        P_returnReadAhead();
    if (!F_readKeptPacket(forward))
        return false;
    Tools_DateTime::CDateTime date;
    const bool dated = m_packet->F_getDate(date);
    CDateTimeSpan ticks(0);
    if (dated && date.F_getTicks() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        ticks = CDateTimeSpan(static_cast<std::int64_t>(date.F_getTicks()));
    else if (dated)
        ticks = CDateTimeSpan(0, CDateTimeSpan::E_invalid);
    time.P_assignToProcessingTime(ticks + m_timeOffset);
    return dated;
}

bool CReader::F_read(bool forward, CProcessingTime& time)
{
    if (!F_isBound() || m_end)
        return m_optional;
    if (!F_readPacket(forward, time))
        return false;
    return F_decodePacket(*m_packet);
}

bool CReader::F_readNext(CProcessingTime& time)
{
    return F_read(true, time);
}

bool CReader::F_readPrevious(CProcessingTime& time)
{
    return F_read(false, time);
}

bool CReader::F_goToFirst()
{
    if (!F_isBound())
        return true;
    m_batchCount = m_batchNext = 0;
    Storage_Qdf::CQdfChannel& channel = m_channelReader->F_getChannel();
    m_end = !channel.F_readFirstPacket();
    return true;
}

bool CReader::F_goToLast()
{
    if (!F_isBound())
        return true;
    m_batchCount = m_batchNext = 0;
    Storage_Qdf::CQdfChannel& channel = m_channelReader->F_getChannel();
    m_end = !channel.F_readLastPacket();
    // Behind the last packet, so that the next backward read returns it.
    if (!m_end)
        channel.P_setPosition(channel.F_getFile().F_getEndPosition());
    return true;
}

} // namespace Application_Readers
