// The steps of the run that the GNSS engine provides. Until each is built it fails with message 564
// naming what is missing, so a run that reaches one ends with that reason.
#include "engine/pelkor_ins_worker_thread.h"

namespace Application_PelkorIns
{

bool CPelkorInsWorkerThread::F_gnssEngineIsAvailable()
{
    // Without the GNSS engine adapter there is no engine to load: message 608 tells so.
    return false;
}

bool CPelkorInsWorkerThread::F_hasDefaultZuptStatus(const TParameters& /*parameters*/,
                                                    int32_t /*equipmentType*/, int32_t /*systemType*/)
{
    return true;
}

bool CPelkorInsWorkerThread::F_checkGnssEngineVersion()
{
    return F_reportMissingStep("GNSS engine version check");
}

bool CPelkorInsWorkerThread::F_startGnssWorker(int32_t /*dynamicsMode*/, bool /*closeCoupling*/)
{
    return F_reportMissingStep("GNSS engine worker");
}

bool CPelkorInsWorkerThread::F_prepareSigilCollector(double /*span*/, double /*rate*/)
{
    return F_reportMissingStep("SIGIL data collector");
}

bool CPelkorInsWorkerThread::F_loadGnssFiles(TParameters& /*parameters*/)
{
    return F_reportMissingStep("GNSS file loading");
}

bool CPelkorInsWorkerThread::F_checkRoverFile()
{
    return F_reportMissingStep("GNSS rover file check");
}

bool CPelkorInsWorkerThread::F_areGnssTimesConsistent(const Tools_DateTime::CDateTime& /*utcStart*/,
                                                      const Tools_DateTime::CDateTime& /*utcEnd*/)
{
    return true;
}

bool CPelkorInsWorkerThread::F_prepareRoverFile(const Tools_DateTime::CDateTime& /*utcStart*/,
                                                const Tools_DateTime::CDateTime& /*utcEnd*/,
                                                bool /*bothEndsUndefined*/)
{
    return F_reportMissingStep("GNSS rover file preparation");
}

bool CPelkorInsWorkerThread::F_mergeBaseStations(TParameters& /*parameters*/,
                                                 const std::string& /*mergedPath*/)
{
    return F_reportMissingStep("GNSS base station merge");
}

void CPelkorInsWorkerThread::P_stopGnssEngine() {}

void CPelkorInsWorkerThread::P_abandonGnssMerge() {}

} // namespace Application_PelkorIns
