/*
 * Reads a channel's first or last packet and keeps the positions in the file cache under path and
 * channel name. A failed read leaves the cache as it was. The cache and the data file are held by
 * reference, so both must outlive the query.
 */
#include "gui/framework/queries/data_query.h"

#include "business/project/qdf_data_file.h"

#include <charconv>
#include <cstdlib>

namespace Application_Base
{

CDataQuery::CDataQuery(Application::CQdfFileCache& cache, const Business_Processing::CQdfDataFile& dataFile,
                       std::string channelName)
    : m_cache(cache), m_dataFile(dataFile), m_channelName(std::move(channelName))
{
}

CDataQuery::~CDataQuery() = default;

const std::string& CDataQuery::F_getPath() const
{
    return m_dataFile.F_getPath();
}

void CDataQuery::P_describe(Application::S_asyncQueryRow& row) const
{
    row.file = F_getPath();
    row.channel = m_channelName;
}

bool CDataQuery::F_readFirstPacket(Storage_Qdf::CQdfChannel& channel)
{
    Storage_Qdf::CQdfFilePosition cached;
    const bool known = m_cache.F_getFirstPacketPosition(F_getPath(), m_channelName, cached);
    if (known)
        channel.P_setFirstPacketPosition(cached.F_get());
    const bool found = channel.F_readFirstPacket();
    if (found && !known)
        m_cache.P_setFirstPacketPosition(F_getPath(), m_channelName,
                                         Storage_Qdf::CQdfFilePosition(channel.F_getPosition()));
    return found;
}

bool CDataQuery::F_readLastPacket(Storage_Qdf::CQdfChannel& channel)
{
    // The channel checks by itself whether its last packet is still the last one (a file that
    // grows is searched again from its end); the cache then follows the channel.
    Storage_Qdf::CQdfFilePosition cached;
    const bool known = m_cache.F_getLastPacketPosition(F_getPath(), m_channelName, cached);
    const bool found = channel.F_readLastPacket();
    // Written only on a change: with 4096 cached and the last packet now at 8192, the cache gets
    // 8192; with 4096 found again, nothing is written.
    if (found && (!known || cached.F_get() != channel.F_getPosition()))
        m_cache.P_setLastPacketPosition(F_getPath(), m_channelName,
                                        Storage_Qdf::CQdfFilePosition(channel.F_getPosition()));
    return found;
}

std::string CDataQuery::F_formatTicksAsSeconds(std::int64_t ticks)
{
    // Whole seconds and remainder are converted apart to keep precision for large counts. 15000000
    // gives 1 and 5000000, so "1.500000"; division truncates toward zero, so -15000000 gives -1
    // and -5000000, so "-1.500000".
    const std::int64_t whole = ticks / 10000000;
    const std::int64_t rest = ticks % 10000000;
    const double seconds = static_cast<double>(whole) + static_cast<double>(rest) / 10000000.0;
    char text[64];
    // The largest 64-bit count is about 922337203685 seconds, at most 20 characters with sign,
    // point and decimals, so the buffer cannot run out.
    const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

} // namespace Application_Base
