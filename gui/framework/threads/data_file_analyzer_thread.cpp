/*
 * Walks a data file from its resume position, packet by packet, and posts what it learns about
 * each channel to the poster. Run checks a packet's head, payload and trail, and F_analyzePacket
 * updates the per-channel maps in between. P_reportRanges turns those maps into posts, now and
 * then during the run and once at its end, and P_reportUtc handles a channel's first UTC packet.
 * The maps, the set of seen channels and the resume position outlive a run, so a later start of
 * the same object adds to them.
 */
#include "gui/framework/threads/data_file_analyzer_thread.h"

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_field_def.h"

#include <thread>

namespace Application_Base
{

using Storage_Qdf::_S_qdfPacketHead;
using Storage_Qdf::_S_qdfPacketTrail;
using Storage_Qdf::CQdfFile;
using Storage_Qdf::CQdfPacketDef;

CDataFileAnalyzerThread::CDataFileAnalyzerThread(IDataFileAnalysisPoster& poster, std::string path,
                                                 std::uint32_t reportIntervalMs)
    : m_poster(poster), m_path(std::move(path)), m_reportInterval(reportIntervalMs)
{
}

CDataFileAnalyzerThread::~CDataFileAnalyzerThread()
{
    // Has to happen in this destructor: Run uses this class's members, which are gone by the time
    // the base class destructor runs.
    P_stopAndJoin();
}

bool CDataFileAnalyzerThread::F_start()
{
    if (F_isRunning())
        return false;
    // Reset only when no run is active, or a stop meant for that run would be lost, and before the
    // thread starts, so that a stop arriving just after the start still counts.
    m_stopEvent.P_reset();
    return CThread::F_start();
}

bool CDataFileAnalyzerThread::F_stop()
{
    m_stopEvent.P_set();
    std::this_thread::yield();
    return CThread::F_stop();
}

// Returns null when the file does not open; Run then skips the reading and goes straight to its
// final reports.
std::unique_ptr<CQdfFile> CDataFileAnalyzerThread::F_openFile(const std::string& path)
{
    auto file = std::make_unique<CQdfFile>(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!file->F_open(path, 0))
        return nullptr;
    return file;
}

int CDataFileAnalyzerThread::Run()
{
    m_lastReport = std::chrono::steady_clock::now();
    std::unique_ptr<CQdfFile> file = F_openFile(m_path);
    if (file && file->F_readHeader())
    {
        // Zero means that no packet has been completed yet, so reading starts at the first packet
        // after the header.
        std::uint64_t position = m_resumePosition != 0 ? m_resumePosition : file->F_getDataStartPosition();
        std::uint64_t end = file->F_getEndPosition();
        if (position <= end && file->F_setPosition(position))
        {
            std::vector<std::uint8_t> payload;
            std::uint8_t headBytes[_S_qdfPacketHead::kSize];
            std::uint8_t trailBytes[_S_qdfPacketTrail::kSize];
            // A wait of zero only polls the event. A stop therefore takes effect between packets,
            // and the packet in hand is finished first.
            while (!m_stopEvent.F_wait(std::chrono::milliseconds(0)))
            {
                // The subtraction is unsigned and relies on position <= end. The test before the
                // loop sets this up, and each new end is compared with position before it is used.
                if (end - position < Storage_Qdf::kQdfMinPacketSize)
                {
                    // The file may have grown since its size was read.
                    end = file->F_getEndPosition();
                    if (end < position || end - position < Storage_Qdf::kQdfMinPacketSize)
                        break;
                }
                if (!file->F_read(headBytes, sizeof headBytes))
                    break;
                _S_qdfPacketHead head;
                head.P_decode(headBytes);
                // Both tests come before the payload is sized, so a damaged size field never
                // decides an allocation.
                if (!head.F_isPlausible() || head.size > MAXIMUM_PACKET_SIZE)
                    break;
                // A size that the bytes present cannot hold is damage or a packet still being
                // written: the next run reads it again from its head.
                if (head.size > end - position)
                {
                    end = file->F_getEndPosition();
                    if (end < position || head.size > end - position)
                        break;
                }
                payload.resize(head.F_getPayloadSize());
                if (!payload.empty() && !file->F_read(payload.data(), payload.size()))
                    break;
                // Leaving here, or at any other break, keeps m_resumePosition at the end of the
                // last completed packet.
                if (!F_analyzePacket(*file, head, payload))
                    break;
                if (!file->F_read(trailBytes, sizeof trailBytes))
                    break;
                _S_qdfPacketTrail trail;
                trail.P_decode(trailBytes);
                if (!trail.F_isPlausible() || trail.channelId != head.channelId || trail.size != head.size)
                    break;
                // Moves by the whole packet, and only once the trail agrees with the head. As
                // head.size was at most end - position, position stays within end.
                position += head.size;
                m_resumePosition = position;
            }
        }
    }
    // Also when the file did not open: what was known before is still reported.
    P_reportRanges();
    // Posted last, after the ranges, and once per run, whether the run finished, was stopped or
    // never opened its file.
    m_poster.P_postAnalysisEnded(m_path);
    return 0;
}

// Falls back to the text NULL for a channel id that the file does not define, so packets of such a
// channel are still reported.
std::string CDataFileAnalyzerThread::F_channelName(const CQdfFile& file, std::uint16_t channelId)
{
    const Storage_Qdf::CQdfChannel* channel = file.F_getChannel(channelId);
    return channel ? channel->F_getName() : std::string("NULL");
}

bool CDataFileAnalyzerThread::F_packetTime(const CQdfFile& file, std::uint16_t channelId,
                                           const std::vector<std::uint8_t>& payload, std::int64_t& ticks)
{
    const Storage_Qdf::CQdfChannel* channel = file.F_getChannel(channelId);
    if (!channel)
        return false;
    const CQdfPacketDef& def = channel->F_getPacketDef();
    const Storage_Qdf::CQdfFieldDef* first =
        def.F_getFieldCount() > 0 ? def.F_getFieldDef(std::uint16_t{0}) : nullptr;
    // A variable-size definition, or a first field that is not exactly one date, gives the channel
    // no time and so no range.
    if (!def.F_isFixedSize() || !first || first->F_getType() != Storage_Qdf::CQdfFieldDef::typeDate ||
        first->F_getCount() != 1)
        return false;
    // Only a payload of the definition's size holds the date where the definition puts it.
    if (payload.size() != def.F_getTotalSize() || payload.size() < 8)
        return false;
    // The date is the first 8 bytes, little-endian; the size test above keeps this read inside the
    // payload.
    ticks = static_cast<std::int64_t>(Storage_Qdf::F_getLe64(payload.data()));
    return true;
}

bool CDataFileAnalyzerThread::F_analyzePacket(CQdfFile& file, const _S_qdfPacketHead& head,
                                              const std::vector<std::uint8_t>& payload)
{
    const std::uint16_t channelId = head.channelId;
    // True once per channel in the object's life, not once per run, which is why a resumed run
    // does not announce a known channel again.
    const bool firstOfChannel = m_channelsSeen.insert(channelId).second;
    std::int64_t time = 0;
    if (firstOfChannel)
    {
        const std::string name = F_channelName(file, channelId);
        m_names[channelId] = name;
        m_poster.P_postChannelWithData(m_path, name);
        // Only a channel whose first packet has a time enters the two maps. Later packets of other
        // channels find no last time and are not timed.
        if (F_packetTime(file, channelId, payload, time))
        {
            m_firstTimes[channelId] = time;
            m_lastTimes[channelId] = time;
        }
    }
    else if (const auto last = m_lastTimes.find(channelId);
             last != m_lastTimes.end() && F_packetTime(file, channelId, payload, time))
    {
        // An equal time is not backwards. For 10, 20, 15, 30, 25 the last time goes 10, 20, 20,
        // 30, 25: the first step back is posted and ignored, later ones are followed without
        // another post.
        if (time < last->second)
        {
            if (m_antiChronological.insert(channelId).second)
                m_poster.P_postAntiChronologicalData(m_path, F_channelName(file, channelId));
            else
                last->second = time;
        }
        else
        {
            last->second = time;
        }
    }

    if (std::chrono::steady_clock::now() - m_lastReport > m_reportInterval)
        P_reportRanges();

    if (firstOfChannel)
    {
        const Storage_Qdf::CQdfChannel* channel = file.F_getChannel(channelId);
        // Tried on the channel's first packet alone; if that one gives no valid date, later
        // packets of the channel are not looked at.
        if (channel && channel->F_getPacketDef().F_getId() == 7 && channel->F_getPacketDef().F_isFixedSize())
            P_reportUtc(channel->F_getPacketDef(), channel->F_getName(), payload);
    }
    return true;
}

namespace
{
template <class TPacket>
bool F_readUtc(const CQdfPacketDef& def, const std::vector<std::uint8_t>& payload, std::int64_t& timeTag,
               Tools_DateTime::CDateTime& utc)
{
    // The sizes must agree exactly, because the copy below writes the whole payload into the
    // packet's buffer.
    if (!TPacket::F_checkDefinition(&def) || payload.size() != TPacket::F_getPayloadSize() ||
        payload.size() != def.F_getTotalSize())
        return false;
    TPacket packet(def);
    std::copy(payload.begin(), payload.end(), packet.F_getData());
    Tools_DateTime::CDateTimeSpan tag;
    std::uint16_t year = 0;
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
    float seconds = 0;
    if (!packet.F_getDate(tag) || !packet.F_getUtcYear(year) || !packet.F_getUtcMonth(month) ||
        !packet.F_getUtcDay(day) || !packet.F_getUtcHour(hour) || !packet.F_getUtcMinute(minute) ||
        !packet.F_getUtcSecond(seconds))
        return false;
    timeTag = tag.F_getTicks();
    // A zero year, month or day still counts as read, so no further layout is tried. The caller
    // then drops the default date through its validity test.
    if (year == 0 || month == 0 || day == 0)
    {
        utc = Tools_DateTime::CDateTime();
        return true;
    }
    // The time of day is passed as seconds: 10:05:30.5 becomes 36000 + 300 + 30.5 = 36330.5.
    utc.P_setDateAndSeconds(year, month, day, hour * 3600.0 + minute * 60.0 + static_cast<double>(seconds));
    return true;
}
} // namespace

void CDataFileAnalyzerThread::P_reportUtc(const CQdfPacketDef& def, const std::string& channelName,
                                          const std::vector<std::uint8_t>& payload)
{
    std::int64_t timeTag = 0;
    Tools_DateTime::CDateTime utc;
    // The layouts are tried in turn and the first one that reads the payload ends the search.
    const bool read = F_readUtc<Storage_Qdf_Common::CQdfUtcPacketV1>(def, payload, timeTag, utc) ||
                      F_readUtc<Storage_Qdf_Common::CQdfUtcPacketV2>(def, payload, timeTag, utc) ||
                      F_readUtc<Storage_Qdf_Common::CQdfUtcPacketV3>(def, payload, timeTag, utc);
    if (read && utc.F_isValid())
        m_poster.P_postUtcSynchronisation(m_path, channelName, Tools_DateTime::CDateTimeSpan(timeTag), utc);
}

void CDataFileAnalyzerThread::P_reportRanges()
{
    for (const auto& [channelId, first] : m_firstTimes)
    {
        const auto last = m_lastTimes.find(channelId);
        if (last == m_lastTimes.end())
            continue;
        const auto range = std::make_pair(first, last->second);
        auto reported = m_reportedRanges.find(channelId);
        // Posts a range only when it differs from the last one posted: after 10 to 20, a packet at
        // 40 gives 10 to 40, while a run without new packets gives nothing.
        if (reported != m_reportedRanges.end() && reported->second == range)
            continue;
        m_reportedRanges[channelId] = range;
        m_poster.P_postChannelTimeRange(m_path, m_names[channelId], Tools_DateTime::CDateTimeSpan(first),
                                        Tools_DateTime::CDateTimeSpan(last->second));
    }
    // Restarted even when nothing was posted, so the next periodic report is a full interval away.
    m_lastReport = std::chrono::steady_clock::now();
}

} // namespace Application_Base
