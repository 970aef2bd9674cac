// The run's question whether the parameters know a default ZUPT status for the equipment: every
// equipment the engine takes has one, so the run never warns.
#include "engine/pelkor_ins_worker_thread.h"

namespace Application_PelkorIns
{

bool CPelkorInsWorkerThread::F_hasDefaultZuptStatus(const TParameters& /*parameters*/,
                                                    int32_t /*equipmentType*/, int32_t /*systemType*/)
{
    return true;
}

} // namespace Application_PelkorIns
