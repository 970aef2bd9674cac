#pragma once

#include "business/sensors/dvl.h"
#include "engine/readers/reader_dvl.h"
#include "engine/sensors/jyn_3d_spd_aiding_sensor.h"
#include "engine/sensors/jyn_speed_sensor_calibration.h"

namespace Application_PelkorIns
{

// A Doppler velocity log, bottom-track or water-track: one speed per instrument axis and record.
// The first bottom-track DVL also writes the filter's speed-sensor calibration estimates.
class CJynDvl : public CJyn3dSpdAidingSensor
{
  public:
    CJynDvl(TNotification& notifier, Application_Readers_Ins::CReaderDvl& reader,
            const Business_Inertial::CDvl& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override;
    // Only on a calibration channel (id 110) and for the first bottom-track DVL; false otherwise.
    bool F_writeForwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                   const Business_Processing::CProcessingTime& time) override;
    bool F_writeBackwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                    const Business_Processing::CProcessingTime& time) override;

    bool F_isWaterTrack() const { return m_waterTrack; }
    std::uint32_t F_getInstance() const { return m_instance; }
    CJynSpeedSensorCalibration& F_getCalibration() { return m_calibration; }
    std::vector<CJynSpeedSensorCalibration::_S_unmade> F_takeUnmadeCalibrations() override
    {
        return m_calibration.F_takeUnmade();
    }

  private:
    bool F_writeCalibration(Storage_Qdf::CQdfChannel& channel,
                            const Business_Processing::CProcessingTime& time, bool backward);

    Application_Readers_Ins::CReaderDvl& m_reader;
    const Business_Inertial::CDvl& m_dvl;
    bool m_waterTrack;
    std::uint32_t m_instance;
    CJynSpeedSensorCalibration m_calibration;
};

} // namespace Application_PelkorIns
