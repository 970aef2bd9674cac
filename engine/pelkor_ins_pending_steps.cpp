// The steps of the run that the outputs and the passes provide. Until each is built it fails with message 564
// naming what is missing, so a run that reaches one ends with that reason.
#include "engine/pelkor_ins_worker_thread.h"

namespace Application_PelkorIns
{

bool CPelkorInsWorkerThread::F_hasDefaultZuptStatus(const TParameters& /*parameters*/,
                                                    int32_t /*equipmentType*/, int32_t /*systemType*/)
{
    return true;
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

} // namespace Application_PelkorIns
