#pragma once

#include "exporters/common/exporter_worker_thread.h"
#include "foundation/date_time.h"
#include "foundation/xml_config_read_only_value.h"
#include "platform/format_message.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_utc_origin.h"

#include <cstdint>
#include <functional>
#include <vector>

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
        badUtcPacket,       // the UTC packet cannot be read whole or has not the size of its definition
        stopped,            // the stop test answered true
    };

    // Examines at most maxPacketCount packets from the start of the data for the first UTC packet,
    // then a few after it along its channel, testing stopRequested once per packet; damaged bytes are
    // passed. The file's position is the same afterwards.
    E_result F_search(Storage_Qdf::CQdfFile& file, std::int64_t maxPacketCount,
                      const std::function<bool()>& stopRequested);

    const Tools_DateTime::CDateTime& F_getOrigin() const { return m_origin; }
    std::uint32_t F_getVersion() const { return m_version; }
    // The UTC packets the search passed over, and the limit it searched with.
    const Storage_Qdf_Common::_S_utcSearchReport& F_getReport() const { return m_report; }
    std::uint32_t F_getLimit() const { return m_limit; }

  private:
    Tools_DateTime::CDateTime m_origin;
    std::uint32_t m_version = 0;
    std::uint32_t m_limit = 0;
    Storage_Qdf_Common::_S_utcSearchReport m_report;
};

// What an exporter reports of its UTC origin search: its own ids of the texts, and how it sends one (a
// level, an id and the inserts).
struct _S_utcOriginReport
{
    std::uint32_t m_versionUnsupported; // level 0, with the UTC definition's version
    std::uint32_t m_packetCheckFailed;  // level 2
    std::uint32_t m_notFound;           // level 0, with the search limit
    std::uint32_t m_utcLosses;          // level 1, the first of Storage_Qdf_Common::E_utcLossWarning's
    std::function<void(int, std::uint32_t, const std::vector<Platform::CMessageArg>&)> m_send;
};

// The UTC origin of an export: the given one (the command line's) when it is valid, otherwise the one
// searched in the file within the first maxPacketCount packets, the setting of the program's
// "utcSearch" section, a signed integer. An origin neither given nor found is left invalid and
// reported. False when the export must end, with result set to failed or stopped; otherwise result is
// set to incomplete when UTC packets were passed over or lay beyond reach (each warned), since the
// export's dates then rest on what is left of them, or on none.
bool F_findUtcOrigin(Storage_Qdf::CQdfFile& file, const Tools_DateTime::CDateTime& given,
                     const Application::CXmlConfigReadOnlyValue& maxPacketCount,
                     const std::function<bool()>& stopRequested, const _S_utcOriginReport& report,
                     Tools_DateTime::CDateTime& origin, E_exportResult& result);

} // namespace Application_Exporters
