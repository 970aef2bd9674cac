#pragma once

#include "business/sensors/dmi.h"
#include "engine/readers/reader_dmi.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"
#include "engine/sensors/jyn_speed_sensor_calibration.h"

namespace Application_PelkorIns
{

class CJynDmi : public CJynSimpleAidingSensor
{
  public:
    static constexpr std::uint32_t c_limit = 1;

    CJynDmi(TNotification& notifier, Application_Readers_Ins::CReaderDmi& reader,
            const Business_Inertial::CDmi& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override { P_makeLabel(label, "dmi-%u", m_instance); }
    std::uint32_t F_getInstance() const { return m_instance; }
    // The odometer is the sensor the displacement calibration works on (the run has no bottom-track
    // DVL): its configuration tells the filter so, and its calibration channel (packet id 110) gets the
    // filter's estimates of its scale factor and misalignment. Otherwise the channel stays empty: the
    // filter has no estimate of it.
    void P_setCalibrated(bool calibrated) { m_calibrated = calibrated; }
    // Tells the filter so, again after an initialisation that forgot it (the backward pass's).
    bool F_makeCalibrated();
    std::vector<CJynSpeedSensorCalibration::_S_unmade> F_takeUnmadeCalibrations() override
    {
        return m_calibration.F_takeUnmade();
    }
    bool F_writeForwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                   const Business_Processing::CProcessingTime& time) override;
    bool F_writeBackwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                    const Business_Processing::CProcessingTime& time) override;

  private:
    bool F_writeCalibration(Storage_Qdf::CQdfChannel& channel,
                            const Business_Processing::CProcessingTime& time, bool backward);

    Application_Readers_Ins::CReaderDmi& m_reader;
    const Business_Inertial::CDmi& m_sensor;
    std::uint32_t m_instance;
    bool m_calibrated = false;
    CJynSpeedSensorCalibration m_calibration;
};

} // namespace Application_PelkorIns
