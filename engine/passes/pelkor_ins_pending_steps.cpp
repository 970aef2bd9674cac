// The run's question whether the parameters know a default ZUPT status for the equipment: the
// table of default ZUPT modes of the IMU feed has an entry for it and the system.
#include "engine/passes/jyn_imu_fw_bw.h"
#include "engine/passes/pelkor_ins_worker_thread.h"

namespace Application_PelkorIns
{

bool CPelkorInsWorkerThread::F_hasDefaultZuptStatus(const TParameters& /*parameters*/, int32_t equipmentType,
                                                    int32_t systemType)
{
    return CJynImuFwBw::F_hasDefaultZuptEntry(equipmentType, systemType);
}

} // namespace Application_PelkorIns
