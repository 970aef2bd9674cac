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
    // The speed-sensor calibration packet (id 110), written as the first bottom-track DVL does.
    bool F_writeForwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                   const Business_Processing::CProcessingTime& time) override;
    bool F_writeBackwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                    const Business_Processing::CProcessingTime& time) override;
    CJynSpeedSensorCalibration& F_getCalibration() { return m_calibration; }

  private:
    bool F_writeCalibration(Storage_Qdf::CQdfChannel& channel,
                            const Business_Processing::CProcessingTime& time, bool backward);

    Application_Readers_Ins::CReaderDmi& m_reader;
    const Business_Inertial::CDmi& m_sensor;
    std::uint32_t m_instance;
    CJynSpeedSensorCalibration m_calibration;
};

} // namespace Application_PelkorIns
