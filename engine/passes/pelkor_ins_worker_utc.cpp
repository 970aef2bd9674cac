// The UTC origin of every input data file: the UTC date-time of the file's date 0, from its first
// UTC packet near its start.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_utc_origin.h"

namespace Application_PelkorIns
{

namespace
{

constexpr const char* c_internalFile = "internal";

} // namespace

bool CPelkorInsWorkerThread::F_readUtcOrigin(Storage_Qdf::CQdfFile& file, Tools_DateTime::CDateTime& origin)
{
    Storage_Qdf_Common::_S_damagedUtcPackets damaged;
    if (!Storage_Qdf_Common::F_searchUtcOrigin(
            file, m_settings->m_general.m_utcSearch.m_maxPacketCount.F_getUInt(),
            [this] { return F_isStopSignalled(); }, origin, &damaged))
        return false;
    // The UTC packets passed over for a damaged time field: the origin is the next packet's.
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
        if (channel->F_getPacketDefId() == Storage_Qdf_Common::CQdfUtcPacketV3::kPacketDefId)
        {
            P_warnLeftOut(MessageId::inputValuesDamaged, file.F_getPath(), channel->F_getName(), 0,
                          damaged.count, damaged.first, damaged.last, "");
            break;
        }
    return true;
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
