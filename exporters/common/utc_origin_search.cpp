/*
 * Finds the calendar time that a file's relative dates count from, and turns the outcome into
 * messages and an export result. F_findUtcOrigin is the exporter's entry: it skips the search when
 * an origin was given, otherwise runs CUtcOriginSearch, reports the losses and then acts on the
 * search result.
 */
#include "exporters/common/utc_origin_search.h"

#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"

#include <algorithm>
#include <limits>

namespace Application_Exporters
{

CUtcOriginSearch::E_result CUtcOriginSearch::F_search(Storage_Qdf::CQdfFile& file,
                                                      std::int64_t maxPacketCount,
                                                      const std::function<bool()>& stopRequested)
{
    // Clearing the last results first lets one object search again without showing an old origin
    // after a failure.
    m_origin = Tools_DateTime::CDateTime();
    m_version = 0;
    m_report = Storage_Qdf_Common::_S_utcSearchReport();
    const Storage_Qdf::CQdfChannel* utcChannel = nullptr;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
        if (channel->F_getPacketDefId() == Storage_Qdf_Common::CQdfUtcPacketV3::kPacketDefId)
        {
            utcChannel = channel;
            break;
        }
    if (!utcChannel)
        return E_result::none;
    m_version = utcChannel->F_getPacketDef().F_getVersion();
    if (m_version != Storage_Qdf_Common::CQdfUtcPacketV3::kVersion)
        return E_result::unsupportedVersion;
    // The limit is held in 32 unsigned bits: a negative setting becomes 0 instead of wrapping to a
    // huge count.
    m_limit = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(maxPacketCount, 0, std::numeric_limits<std::uint32_t>::max()));
    Tools_DateTime::CDateTime origin;
    // A false return covers both a stop and a bad packet, so the stop test is asked again to tell
    // them apart. It must keep answering true once it has done so.
    if (!Storage_Qdf_Common::F_searchUtcOrigin(file, m_limit, stopRequested, origin, &m_report))
        return stopRequested && stopRequested() ? E_result::stopped : E_result::badUtcPacket;
    if (!origin.F_isValid())
        return E_result::none;
    m_origin = origin;
    return E_result::found;
}

bool F_findUtcOrigin(Storage_Qdf::CQdfFile& file, const Tools_DateTime::CDateTime& given,
                     const Application::CXmlConfigReadOnlyValue& maxPacketCount,
                     const std::function<bool()>& stopRequested, const _S_utcOriginReport& report,
                     Tools_DateTime::CDateTime& origin, E_exportResult& result)
{
    constexpr int c_info = 0;
    constexpr int c_warning = 1;
    constexpr int c_error = 2;
    origin = given;
    if (origin.F_isValid())
        return true;
    const std::int32_t limit = maxPacketCount.F_getInt();
    CUtcOriginSearch search;
    const CUtcOriginSearch::E_result found = search.F_search(file, limit, stopRequested);
    for (const Storage_Qdf_Common::_S_utcLossWarning& warning :
         Storage_Qdf_Common::F_describeUtcLosses(file.F_getPath(), search.F_getLimit(), search.F_getReport()))
    {
        // The warning's kind is added to the first id, so an exporter's loss texts must have
        // consecutive ids in the order of the kinds.
        report.m_send(c_warning, report.m_utcLosses + static_cast<std::uint32_t>(warning.kind),
                      std::vector<Platform::CMessageArg>(warning.inserts.begin(), warning.inserts.end()));
        // Set before the switch, so that a stop or a failure below overrides it.
        result = E_exportResult::incomplete;
    }
    switch (found)
    {
    case CUtcOriginSearch::E_result::found:
        origin = search.F_getOrigin();
        return true;
    case CUtcOriginSearch::E_result::unsupportedVersion:
        report.m_send(c_info, report.m_versionUnsupported, {search.F_getVersion()});
        // Leaves only the switch: the message that no origin was found follows this one too.
        break;
    case CUtcOriginSearch::E_result::none:
        break;
    case CUtcOriginSearch::E_result::stopped:
        result = E_exportResult::stopped;
        return false;
    case CUtcOriginSearch::E_result::badUtcPacket:
        report.m_send(c_error, report.m_packetCheckFailed, {});
        result = E_exportResult::failed;
        return false;
    }
    report.m_send(c_info, report.m_notFound, {limit});
    return true;
}

} // namespace Application_Exporters
