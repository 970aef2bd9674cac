#include "qdf/qdf_utc_origin.h"

#include "qdf/qdf_channel.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_common_packets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace Storage_Qdf_Common
{

namespace
{

using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

// The UTC packets read after the first sound one, to check its origin: as many sound ones, among at
// most as many read in all.
constexpr std::size_t c_followers = 4;
constexpr std::size_t c_followersRead = 16;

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

enum class E_utcPacket
{
    unreadable, // not of the class's size
    origin,     // an origin
    noClock,    // a writer without a clock: no calendar date, so no origin
    damaged,    // a time field out of its range, or a date that is none
};

struct _S_utcPacket
{
    E_utcPacket kind = E_utcPacket::unreadable;
    CDateTime origin;
    std::int64_t ticks = 0; // the packet's own date
};

// The origin one UTC packet of that class gives.
template <class TPacket>
_S_utcPacket F_decodeUtcOrigin(const Storage_Qdf::CQdfPacketDef& packetDef,
                               const std::vector<std::uint8_t>& payload)
{
    _S_utcPacket read;
    TPacket packet(packetDef);
    if (payload.size() != TPacket::F_getPayloadSize() || packet.F_getSize() != payload.size())
        return read;
    std::copy(payload.begin(), payload.end(), packet.F_getData());
    CDateTimeSpan date;
    _S_qdfUtcTime time;
    if (!packet.F_getUtcTime(date, time))
        return read;
    read.ticks = static_cast<std::int64_t>(date.F_getTicks());
    // A writer without a clock writes 65535 and 255 in every calendar field.
    if (time.year == 0xFFFF && time.month == 0xFF && time.day == 0xFF && time.hour == 0xFF &&
        time.minute == 0xFF)
    {
        read.kind = E_utcPacket::noClock;
        return read;
    }
    read.kind = E_utcPacket::damaged;
    // A second beyond the leap second's, an hour or a minute beyond the day's: no clock gives them.
    if (time.hour > 23 || time.minute > 59 || !(time.second >= 0.0F && time.second < 61.0F))
        return read;
    CDateTime utc;
    utc.P_setDateAndSeconds(time.year, time.month, time.day,
                            time.hour * 3600.0 + time.minute * 60.0 + static_cast<double>(time.second));
    // A calendar date that is none (a month or a day of 0, a year before the calendar's start), or a
    // date field beyond the signed range of the ticks.
    if (!utc.F_isValid() || read.ticks < 0)
        return read;
    read.origin = utc - date;
    if (read.origin.F_isValid())
        read.kind = E_utcPacket::origin;
    return read;
}

_S_utcPacket F_readUtcPacket(Storage_Qdf::CQdfFile& file, const Storage_Qdf::CQdfPacketDef& packetDef,
                             std::uint64_t position, const Storage_Qdf::_S_qdfPacketHead& head)
{
    std::vector<std::uint8_t> payload(head.F_getPayloadSize());
    if (!file.F_setPosition(position + Storage_Qdf::_S_qdfPacketHead::kSize) ||
        !file.F_read(payload.data(), payload.size()))
        return {};
    switch (packetDef.F_getVersion())
    {
    case CQdfUtcPacketV1::kVersion:
        return F_decodeUtcOrigin<CQdfUtcPacketV1>(packetDef, payload);
    case CQdfUtcPacketV2::kVersion:
        return F_decodeUtcOrigin<CQdfUtcPacketV2>(packetDef, payload);
    default:
        return F_decodeUtcOrigin<CQdfUtcPacketV3>(packetDef, payload);
    }
}

enum class E_walk
{
    found,
    none, // the end of the data, or the count reached
    stopped,
};

// The next head of the channel at or after position, packet by packet, each frame checked, payloads
// skipped by their sizes, damaged bytes passed to the next sound packet; at most maxCount heads.
E_walk F_walkToChannel(Storage_Qdf::CQdfFile& file, std::uint16_t channelId, std::uint64_t position,
                       std::uint64_t maxCount, const std::function<bool()>& stopRequested,
                       std::uint64_t& found, Storage_Qdf::_S_qdfPacketHead& head)
{
    for (std::uint64_t count = 0; count < maxCount; ++count)
    {
        if (stopRequested && stopRequested())
            return E_walk::stopped;
        if (!file.F_readValidPacketAt(position, head))
        {
            // The end of the data, a packet cut by it, or damage.
            if (!file.F_setPosition(position + 1) || !file.F_readNextPacket(head))
                return E_walk::none;
            position = file.F_getPosition();
        }
        if (head.channelId == channelId)
        {
            found = position;
            return E_walk::found;
        }
        position += head.size;
    }
    return E_walk::none;
}

// The channel's packet after the one at position: through its forward link when that leads to a sound
// packet of the channel that links back, else walking at most maxCount heads from its end.
E_walk F_nextOfChannel(Storage_Qdf::CQdfFile& file, std::uint64_t maxCount,
                       const std::function<bool()>& stopRequested, std::uint64_t& position,
                       Storage_Qdf::_S_qdfPacketHead& head)
{
    const std::uint16_t channelId = head.channelId;
    const std::uint32_t forward = head.distanceForward;
    const std::uint64_t end = position + head.size;
    if (stopRequested && stopRequested())
        return E_walk::stopped;
    Storage_Qdf::_S_qdfPacketHead next;
    if (forward != 0 && file.F_readValidPacketAt(position + forward, next) && next.channelId == channelId &&
        next.distanceBack == forward)
    {
        position += forward;
        head = next;
        return E_walk::found;
    }
    return F_walkToChannel(file, channelId, end, maxCount, stopRequested, position, head);
}

// Whether two origins lie within tolerance ticks of each other.
bool F_agree(const CDateTime& a, const CDateTime& b, std::uint64_t tolerance)
{
    const std::uint64_t x = a.F_getTicks();
    const std::uint64_t y = b.F_getTicks();
    return (x > y ? x - y : y - x) <= tolerance;
}

// Of the sound packets read in file order, the one whose origin most of them agree on, within the
// spacing of their dates: the earliest that agrees with more than half of them (itself counted), or the
// first when none does. The packets that disagree with it are reported.
std::size_t F_chooseOrigin(const std::vector<_S_utcPacket>& sound, _S_utcSearchReport& report)
{
    if (sound.size() < 2)
        return 0;
    // The spacing of the packets after the first, whose own date may be the damaged value.
    std::int64_t spacing = std::numeric_limits<std::int64_t>::max();
    for (std::size_t k = sound.size() > 2 ? 2 : 1; k < sound.size(); ++k)
    {
        const std::int64_t step = sound[k].ticks - sound[k - 1].ticks;
        if (step > 0)
            spacing = std::min(spacing, step);
    }
    const std::uint64_t tolerance =
        spacing == std::numeric_limits<std::int64_t>::max() ? 0 : static_cast<std::uint64_t>(spacing);
    const auto agreeing = [&](std::size_t k)
    {
        std::uint32_t count = 0;
        for (std::size_t j = 0; j < sound.size(); ++j)
            count += j != k && F_agree(sound[k].origin, sound[j].origin, tolerance) ? 1 : 0;
        return count;
    };
    std::size_t chosen = 0;
    for (std::size_t k = 0; k < sound.size(); ++k)
        if (2 * (agreeing(k) + 1) > sound.size())
        {
            chosen = k;
            break;
        }
    report.agreeing = agreeing(chosen) + 1;
    for (const _S_utcPacket& packet : sound)
    {
        if (F_agree(packet.origin, sound[chosen].origin, tolerance))
            continue;
        if (report.disagreeing.count == 0)
            report.disagreement =
                static_cast<double>(packet.origin.F_difference(sound[chosen].origin).F_getTicks()) / 1.0e7;
        report.disagreeing.P_add(packet.ticks);
    }
    return chosen;
}

} // namespace

bool F_searchUtcOrigin(Storage_Qdf::CQdfFile& file, std::uint32_t maxPacketCount,
                       const std::function<bool()>& stopRequested, CDateTime& origin,
                       _S_utcSearchReport* report)
{
    origin = CDateTime();
    _S_utcSearchReport local;
    _S_utcSearchReport& said = report ? *report : local;
    said = _S_utcSearchReport();
    CPositionKeeper keeper(file);
    const Storage_Qdf::CQdfChannel* utcChannel = nullptr;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
    {
        if (channel->F_getPacketDefId() == CQdfUtcPacketV3::kPacketDefId)
        {
            utcChannel = channel;
            break;
        }
    }
    if (utcChannel == nullptr || maxPacketCount == 0)
        return true;
    said.channel = utcChannel->F_getName();
    const Storage_Qdf::CQdfPacketDef& packetDef = utcChannel->F_getPacketDef();
    const std::uint32_t version = packetDef.F_getVersion();

    std::uint64_t position = 0;
    Storage_Qdf::_S_qdfPacketHead head;
    const std::uint64_t dataStart = file.F_getDataStartPosition();
    switch (F_walkToChannel(file, utcChannel->F_getId(), dataStart, maxPacketCount, stopRequested, position,
                            head))
    {
    case E_walk::stopped:
        return false;
    case E_walk::none:
    {
        // Whether the channel has a packet at all, to tell a file without UTC data from one whose UTC
        // data lie too far in: every head is read, but only on this way out.
        std::uint64_t further = 0;
        const E_walk walk =
            F_walkToChannel(file, utcChannel->F_getId(), dataStart, std::numeric_limits<std::uint64_t>::max(),
                            stopRequested, further, head);
        if (walk == E_walk::stopped)
            return false;
        said.beyondReach = walk == E_walk::found;
        return true;
    }
    case E_walk::found:
        break;
    }
    if (version < CQdfUtcPacketV1::kVersion || version > CQdfUtcPacketV3::kVersion)
        return true;

    // The first sound packet, then its followers along the channel.
    std::vector<_S_utcPacket> sound;
    for (std::size_t read = 0; sound.size() <= c_followers && read <= c_followersRead; ++read)
    {
        const _S_utcPacket packet = F_readUtcPacket(file, packetDef, position, head);
        if (packet.kind == E_utcPacket::unreadable && sound.empty() && said.damaged.count == 0)
            return false;
        if (packet.kind == E_utcPacket::noClock)
        {
            if (sound.empty())
                return true;
            break;
        }
        if (packet.kind == E_utcPacket::origin)
            sound.push_back(packet);
        else
            said.damaged.P_add(packet.ticks);
        const E_walk next = F_nextOfChannel(file, maxPacketCount, stopRequested, position, head);
        if (next == E_walk::stopped)
            return false;
        if (next == E_walk::none)
            break;
    }
    if (sound.empty())
        return true;
    origin = sound[F_chooseOrigin(sound, said)].origin;
    return true;
}

std::vector<_S_utcLossWarning> F_describeUtcLosses(const std::string& path, std::uint32_t maxPacketCount,
                                                   const _S_utcSearchReport& report)
{
    std::vector<_S_utcLossWarning> warnings;
    const auto records = [](std::uint32_t count)
    { return std::to_string(count) + (count == 1 ? " record" : " records"); };
    if (report.damaged.count > 0)
        warnings.push_back({E_utcLossWarning::damaged,
                            {path, report.channel, records(report.damaged.count),
                             Storage_Qdf::F_fileSecondsText(report.damaged.first),
                             Storage_Qdf::F_fileSecondsText(report.damaged.last)}});
    if (report.disagreeing.count > 0)
    {
        char offset[32];
        std::snprintf(offset, sizeof offset, "%.3f", report.disagreement);
        warnings.push_back({E_utcLossWarning::disagreeing,
                            {path, report.channel, records(report.disagreeing.count),
                             Storage_Qdf::F_fileSecondsText(report.disagreeing.first),
                             Storage_Qdf::F_fileSecondsText(report.disagreeing.last), offset,
                             std::to_string(report.agreeing)}});
    }
    if (report.beyondReach)
        warnings.push_back(
            {E_utcLossWarning::beyondReach, {path, report.channel, std::to_string(maxPacketCount)}});
    return warnings;
}

} // namespace Storage_Qdf_Common
