#pragma once

#include "foundation/date_time.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <functional>

namespace Application_Exporters
{

// The UTC origin of a QDF file's dates: the UTC date and time of date 0, taken from the file's first
// UTC packet (definition 7) as its UTC date and time minus its own date.
class CUtcOriginSearch
{
  public:
    enum class E_result
    {
        found,              // F_getOrigin holds the origin
        none,               // no UTC channel, no UTC packet within reach, or one without a usable date
        unsupportedVersion, // the UTC definition is not version 3 (F_getVersion)
        badPacketHead,      // a damaged packet frame on the way
        badUtcPacket,       // the UTC packet does not have the size of its version-3 definition
        stopped,            // the stop test answered true
    };

    // Examines at most maxPacketCount packets from the file's current position (the start of the
    // data after the header), testing stopRequested once per packet. The file's position is the same
    // afterwards.
    E_result F_search(Storage_Qdf::CQdfFile& file, std::int64_t maxPacketCount,
                      const std::function<bool()>& stopRequested);

    const Tools_DateTime::CDateTime& F_getOrigin() const { return m_origin; }
    std::uint32_t F_getVersion() const { return m_version; }

  private:
    E_result F_readUtcPacket(Storage_Qdf::CQdfFile& file, std::uint64_t position,
                             const Storage_Qdf::CQdfPacketDef& packetDef);

    Tools_DateTime::CDateTime m_origin;
    std::uint32_t m_version = 0;
};

} // namespace Application_Exporters
