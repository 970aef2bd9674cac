#pragma once

#include "business/processing_time.h"
#include "engine/reader_live_data.h"
#include "engine/user_period_manager.h"
#include "foundation/process_interfaces.h"
#include "parameters/vorna_processing_parameters.h"

#include <cstdint>

namespace Application_PelkorIns
{

// The IMU feed of the forward and backward passes. This part brings the filter's ZUPT mode,
// displacement-sensor calibration instruction, altitude mode and navigation mode in line with the
// user periods before each IMU record, from the INS's live modes or the defaults where no period
// holds, calling the filter only when a mode changes.
class CJynImuFwBw
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;
    using TFilter = PelkorIns::Business_Processing_Ins::CVornaProcessingParameters;
    using TLiveData = Application_Readers_Ins::CReaderLiveData::_S_liveData;

    CJynImuFwBw(TNotification& notifier, const TFilter& filter);
    CJynImuFwBw(const CJynImuFwBw&) = delete;
    CJynImuFwBw& operator=(const CJynImuFwBw&) = delete;

    // The default ZUPT mode of the equipment for the application (the system keyword's value), the
    // use of the INS's live ZUPT mode, and the filter's altitude mode as the initial one; false,
    // with message 560, when that mode cannot be read.
    bool F_initialize(std::int32_t equipmentType, std::int32_t application);
    static std::int32_t F_getDefaultZuptMode(std::int32_t equipmentType, std::int32_t application);

    // The time of the record about to be integrated, and the live record in force (none: cleared).
    void P_setCurrentTime(const Business_Processing::CProcessingTime& time) { m_time = time; }
    void P_setLiveRecord(const TLiveData* record) { m_liveRecord = record; }
    // The INS's compatibility switch: ZUPT modes 5, 7 and 8 then drive the vehicle type and the
    // navigation mode.
    void P_setCompatibility(bool compatibility) { m_compatibility = compatibility; }

    // Called in this order before each integration; false (worded, but for the ZUPT rule's own
    // calls) stops the pass.
    bool F_applyZuptMode();
    bool F_applyCalibrationMode();
    bool F_applyAltitudeMode();
    bool F_applyNavigationMode();

    std::int32_t F_getDefaultZuptMode() const { return m_defaultZuptMode; }
    bool F_usesLiveZupt() const { return m_liveZupt; }
    std::int32_t F_getInitialAltitudeMode() const { return m_initialAltitudeMode; }

  private:
    bool F_fail(std::uint32_t id, std::int32_t status);

    TNotification& m_notifier;
    Business_Processing::CUserPeriodManager<PelkorIns::Business_Processing_Ins::CZupt> m_zupts;
    Business_Processing::CUserPeriodManager<::Business_Processing_Ins::CCalibrationMode> m_calibrations;
    Business_Processing::CUserPeriodManager<::Business_Processing_Ins::CAltitudeMode> m_altitudes;
    Business_Processing::CUserPeriodManager<PelkorIns::Business_Processing_Ins::CNavigationMode>
        m_navigations;
    Business_Processing::CProcessingTime m_time;
    const TLiveData* m_liveRecord = nullptr;
    std::int32_t m_defaultZuptMode = 0;
    bool m_liveZupt = true;
    std::int32_t m_initialAltitudeMode = 0;
    bool m_compatibility = true;
};

} // namespace Application_PelkorIns
