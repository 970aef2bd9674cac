// The steps of the run that the outputs, the passes
// and the GNSS engine provide. Until each is built it fails with message 564 naming what is missing, so a
// run that reaches one ends with that reason.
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

bool CPelkorInsWorkerThread::F_createOutputs(TParameters& /*parameters*/, uint32_t /*frequency*/,
                                             bool /*originDefaulted*/)
{
    return F_reportMissingStep("output files");
}

bool CPelkorInsWorkerThread::F_startFromEnd(TParameters& /*parameters*/)
{
    return F_reportMissingStep("start processing from end");
}

bool CPelkorInsWorkerThread::F_runForwardPass(TParameters& /*parameters*/, int32_t /*equipmentType*/,
                                              int32_t /*systemType*/, bool& /*aborted*/,
                                              const Business_Processing::CProcessingTime& /*start*/,
                                              const Business_Processing::CProcessingTime& /*end*/)
{
    return F_reportMissingStep("forward pass");
}

bool CPelkorInsWorkerThread::F_hasBackwardTemporaryFile()
{
    return false;
}

bool CPelkorInsWorkerThread::F_switchBackwardData()
{
    return F_reportMissingStep("backward data switch");
}

bool CPelkorInsWorkerThread::F_runSmoothingPass(TParameters& /*parameters*/, bool& /*aborted*/)
{
    return F_reportMissingStep("smoothing pass");
}

bool CPelkorInsWorkerThread::F_writeHeave(TParameters& /*parameters*/)
{
    return F_reportMissingStep("heave output");
}

void CPelkorInsWorkerThread::P_stopGnssEngine() {}

void CPelkorInsWorkerThread::P_abandonGnssMerge() {}

} // namespace Application_PelkorIns
