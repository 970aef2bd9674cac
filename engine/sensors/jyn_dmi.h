#pragma once

#include "business/sensors/dmi.h"
#include "engine/readers/reader_dmi.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"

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
    // The speed-sensor calibration channel (packet id 110) is the DMI's, but stays empty: the filter
    // calibrates the first bottom-track DVL only, and has no estimate of the odometer's installation
    // (what it would give reads as a scale factor of 0 known to 0).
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
};

} // namespace Application_PelkorIns
