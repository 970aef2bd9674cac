// The UTC origin of every input data file: the UTC date-time of the file's date 0, from the UTC
// packets near its start.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "qdf/qdf_utc_origin.h"

#include <cstdio>
#include <string>

namespace Application_PelkorIns
{

namespace
{

constexpr const char* c_internalFile = "internal";

} // namespace

bool CPelkorInsWorkerThread::F_readUtcOrigin(Storage_Qdf::CQdfFile& file, Tools_DateTime::CDateTime& origin,
                                             Storage_Qdf_Common::_S_utcSearchReport* report)
{
    return Storage_Qdf_Common::F_searchUtcOrigin(
        file, m_settings->m_general.m_utcSearch.m_maxPacketCount.F_getUInt(),
        [this] { return F_isStopSignalled(); }, origin, report);
}

void CPelkorInsWorkerThread::P_warnUtcPacketsLeftOut(const std::string& path,
                                                     const Storage_Qdf_Common::_S_utcSearchReport& report)
{
    // The origin is the next packet's, or the one the other packets agree on.
    P_warnLeftOut(MessageId::inputValuesDamaged, path, report.channel, 0, report.damaged.count,
                  report.damaged.first, report.damaged.last, "");
    if (report.disagreeing.count == 0)
        return;
    char offset[32];
    std::snprintf(offset, sizeof offset, "%.3f", report.disagreement);
    P_warnLeftOut(MessageId::inputValuesDamaged, path, report.channel, 0, report.disagreeing.count,
                  report.disagreeing.first, report.disagreeing.last,
                  std::string("; the first of them gives the file a UTC origin ") + offset +
                      " s from the one that " + std::to_string(report.agreeing) +
                      " of its other UTC packets agree on, which is taken");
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
        Storage_Qdf_Common::_S_utcSearchReport report;
        if (!file || !F_readUtcOrigin(*file, found, &report))
        {
            P_sendMessage(E_error, MessageId::utcSearchFailed, {dataFile->F_getPath()});
            return false;
        }
        // The UTC packets of a file the run does not read lose it nothing.
        if (F_isFileUsed(dataFile))
            P_warnUtcPacketsLeftOut(file->F_getPath(), report);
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
