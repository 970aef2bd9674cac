// The UTC origin of every input data file: the UTC date-time of the file's date 0, from its first
// UTC packet near its start.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "qdf/qdf_common_packets.h"

#include <limits>
#include <vector>

namespace Application_PelkorIns
{

namespace
{

constexpr std::uint16_t c_utcPacketDefId = 7;
constexpr const char* c_internalFile = "internal";

// Restores the file's position on every way out.
class CPositionKeeper
{
  public:
    explicit CPositionKeeper(Storage_Qdf::CQdfFile& file) : m_file(file), m_position(file.F_getPosition()) {}
    ~CPositionKeeper() { m_file.F_setPosition(m_position); }
    CPositionKeeper(const CPositionKeeper&) = delete;
    CPositionKeeper& operator=(const CPositionKeeper&) = delete;

  private:
    Storage_Qdf::CQdfFile& m_file;
    std::uint64_t m_position;
};

// The origin given by one UTC packet of that class: false when the payload does not have the
// class's size.
template <class TPacket>
bool F_decodeUtcOrigin(const Storage_Qdf::CQdfPacketDef& packetDef, const std::vector<std::uint8_t>& payload,
                       Tools_DateTime::CDateTime& origin)
{
    TPacket packet(packetDef);
    if (payload.size() != TPacket::F_getPayloadSize() || packet.F_getSize() != payload.size())
        return false;
    std::copy(payload.begin(), payload.end(), packet.F_getData());
    Tools_DateTime::CDateTimeSpan date;
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    float second = 0.0F;
    if (!packet.F_getDate(date) || !packet.F_getUtcYear(year) || !packet.F_getUtcMonth(month) ||
        !packet.F_getUtcDay(day) || !packet.F_getUtcHour(hour) || !packet.F_getUtcMinute(minute) ||
        !packet.F_getUtcSecond(second))
        return false;
    Tools_DateTime::CDateTime utc;
    utc.P_setDateAndSeconds(year, month, day, hour * 3600.0 + minute * 60.0 + static_cast<double>(second));
    // The date field is an unsigned tick count; one beyond the signed range has no origin.
    if (!utc.F_isValid() || date.F_getTicks() < 0)
        origin = Tools_DateTime::CDateTime();
    else
        origin = utc - date;
    return true;
}

} // namespace

bool CPelkorInsWorkerThread::F_readUtcOrigin(Storage_Qdf::CQdfFile& file, Tools_DateTime::CDateTime& origin)
{
    origin = Tools_DateTime::CDateTime();
    CPositionKeeper keeper(file);

    const Storage_Qdf::CQdfChannel* utcChannel = nullptr;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
    {
        if (channel->F_getPacketDefId() == c_utcPacketDefId)
        {
            utcChannel = channel;
            break;
        }
    }
    if (!utcChannel)
        return true;

    // Packet heads only, from the start of the data, bodies skipped by their lengths.
    const std::uint32_t maxCount = m_settings->m_general.m_utcSearch.m_maxPacketCount.F_getUInt();
    const std::uint64_t end = file.F_getEndPosition();
    std::uint64_t position = file.F_getDataStartPosition();
    bool found = false;
    for (std::uint32_t count = 0; count < maxCount; ++count)
    {
        if (F_isStopSignalled())
            return false;
        Storage_Qdf::_S_qdfPacketHead head;
        if (position >= end || end - position < Storage_Qdf::_S_qdfPacketHead::kSize ||
            !file.F_setPosition(position) || !file.F_readPacketHead(head))
            return true;
        if (!head.F_isPlausible())
            return false;
        if (head.channelId == utcChannel->F_getId())
        {
            found = true;
            break;
        }
        position += head.size;
    }
    if (!found)
        return true;

    const Storage_Qdf::CQdfPacketDef& packetDef = utcChannel->F_getPacketDef();
    const std::uint32_t version = packetDef.F_getVersion();
    if (version < 1 || version > 3)
        return true;
    Storage_Qdf::_S_qdfPacketHead head;
    if (!file.F_readValidPacketAt(position, head))
        return false;
    std::vector<std::uint8_t> payload(head.F_getPayloadSize());
    if (!file.F_setPosition(position + Storage_Qdf::_S_qdfPacketHead::kSize) ||
        !file.F_read(payload.data(), payload.size()))
        return false;
    switch (version)
    {
    case 1:
        return F_decodeUtcOrigin<Storage_Qdf_Common::CQdfUtcPacketV1>(packetDef, payload, origin);
    case 2:
        return F_decodeUtcOrigin<Storage_Qdf_Common::CQdfUtcPacketV2>(packetDef, payload, origin);
    default:
        return F_decodeUtcOrigin<Storage_Qdf_Common::CQdfUtcPacketV3>(packetDef, payload, origin);
    }
}

bool CPelkorInsWorkerThread::F_isFileUsed(const Business_Processing::CQdfDataFile* dataFile) const
{
    for (const TBoundSource& source : m_boundSources)
        if (source.first == dataFile)
            return true;
    return false;
}

bool CPelkorInsWorkerThread::F_searchUtcSynchronisation(TParameters& parameters, bool& originDefaulted)
{
    // A file without an origin is no longer given today's date: its data would reach the filter
    // at times unrelated to the other files'.
    originDefaulted = false;
    for (const std::string& identifier : parameters.F_getInputFileOrder())
    {
        Business_Processing::CQdfDataFile* dataFile = parameters.F_findInputFile(identifier);
        if (!dataFile)
            continue;
        if (F_isStopSignalled())
            return false;
        // The GNSS engine's positions carry processing times already.
        if (identifier == c_internalFile)
            continue;
        Storage_Qdf::CQdfFile* file = F_findOpenInputFile(dataFile);
        Tools_DateTime::CDateTime found;
        if (!file || !F_readUtcOrigin(*file, found))
        {
            P_sendMessage(E_error, MessageId::utcSearchFailed, {dataFile->F_getPath()});
            return false;
        }
        const Tools_DateTime::CDateTime& given = dataFile->F_getUtcOrigin();
        if (found.F_isValid())
        {
            if (given.F_isValid() && !(given == found))
            {
                P_sendMessage(E_info, MessageId::utcOriginDiffers, {dataFile->F_getPath()});
            }
            else
            {
                dataFile->P_setUtcOrigin(found);
                dataFile->P_setUtcOriginGiven(true);
            }
        }
        else if (!given.F_isValid() && F_isFileUsed(dataFile))
        {
            P_sendMessage(E_error, MessageId::utcOriginMissing, {dataFile->F_getPath()});
            return false;
        }
    }
    return true;
}

} // namespace Application_PelkorIns
