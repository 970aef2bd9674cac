#pragma once

#include "foundation/date_time.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <functional>

namespace Storage_Qdf_Common
{

// The UTC date-time at which the file's dates are zero, from its first UTC packet: the first
// channel of the UTC definition id (versions 1 to 3) and its first packet among the first
// maxPacketCount packets from the start of the data, each frame checked and each other packet
// skipped by its size; damaged bytes are passed to the next sound packet. True with an invalid
// origin when there is none within reach (no UTC channel, the end of the data or a packet cut by
// it, another version, a packet without a calendar date); false when the UTC packet cannot be read whole or
// is not of its layout's size, or stopRequested answered true before a packet. The file's position is kept.
//
// A UTC packet with a time field out of its range (a month of 13, a second of 99), damaged values in a
// sound packet, gives no origin: it is passed over, counted in damaged when given, and the next UTC
// packet within reach gives the origin.
struct _S_damagedUtcPackets
{
    std::uint32_t count = 0;
    std::int64_t first = 0; // the dates of the first and last of them, file ticks
    std::int64_t last = 0;
};
bool F_searchUtcOrigin(Storage_Qdf::CQdfFile& file, std::uint32_t maxPacketCount,
                       const std::function<bool()>& stopRequested, Tools_DateTime::CDateTime& origin,
                       _S_damagedUtcPackets* damaged = nullptr);

} // namespace Storage_Qdf_Common
