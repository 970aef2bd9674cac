// The run's question whether the parameters know a default ZUPT status for the equipment: the
// table of default ZUPT modes of the IMU feed has an entry for it and the system.
#include "business/project/code_keywords.h"
#include "engine/passes/jyn_imu_fw_bw.h"
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/readers/reader_live_data.h"

namespace Application_PelkorIns
{

bool CPelkorInsWorkerThread::F_hasDefaultZuptStatus(const TParameters& /*parameters*/, int32_t equipmentType,
                                                    int32_t systemType)
{
    return CJynImuFwBw::F_hasDefaultZuptEntry(equipmentType, systemType);
}

void CPelkorInsWorkerThread::P_warnNoDefaultZupt(int32_t equipmentType, int32_t systemType)
{
    // On these systems every equipment's default is no ZUPT: the missing entry changes nothing.
    if (systemType == ::Business_Processing_Ins::CVornaProcessingParameters::s_systemMaritime ||
        systemType == ::Business_Processing_Ins::CVornaProcessingParameters::s_systemHydrographic ||
        systemType == ::Business_Processing_Ins::CVornaProcessingParameters::s_systemAirborne)
        return;
    const bool live =
        CJynImuFwBw::F_followsLiveZupt(equipmentType) && m_liveDataReader && m_liveDataReader->F_isBound();
    P_sendMessage(E_warning, MessageId::noDefaultZuptStatus,
                  {PelkorIns::Business_Inertial::CIns::F_getEquipmentTypeKeyword(equipmentType),
                   Business::F_codeToText(Business::CodeSpaces::s_system.m_engineNames, systemType),
                   live ? std::string(" but the INS's own, from its real-time navigation") : std::string()});
}

} // namespace Application_PelkorIns
