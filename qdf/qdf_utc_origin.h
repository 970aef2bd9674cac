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
bool F_searchUtcOrigin(Storage_Qdf::CQdfFile& file, std::uint32_t maxPacketCount,
                       const std::function<bool()>& stopRequested, Tools_DateTime::CDateTime& origin);

} // namespace Storage_Qdf_Common
