#pragma once

#include "engine/readers/reader_atmospheric_pressure.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"
#include "parameters/atmospheric_pressure_sensor.h"

namespace Application_PelkorIns
{

// The filter's atmospheric pressure, set from the pressure samples of its reader; it has no filter
// code and writes no status.
class CJynAtmosphericPressure : public CJynSimpleAidingSensor
{
  public:
    CJynAtmosphericPressure(TNotification& notifier,
                            Application_Readers_Ins::CReaderAtmosphericPressure& reader,
                            const Business_Inertial::CAtmosphericPressureSensor& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    // Sets the sensor's default pressure.
    bool F_configure(bool gyroMount) override;
    // Reads the next sample at each call, so that no sample is skipped.
    bool F_feedForwardUntil(const Business_Processing::CProcessingTime& earlier,
                            const Business_Processing::CProcessingTime& later, bool& pending) override;
    bool F_feedBackwardUntil(const Business_Processing::CProcessingTime& earlier,
                             const Business_Processing::CProcessingTime& later, bool& pending) override;
    // Sets the current sample's pressure and arms the reader's next step; does not advance.
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string&) const override {}
    bool F_aidsHorizontally() const override { return false; }
    std::uint32_t F_getInstance() const { return m_instance; }

  private:
    Application_Readers_Ins::CReaderAtmosphericPressure& m_reader;
    const Business_Inertial::CAtmosphericPressureSensor& m_pressureSensor;
    std::uint32_t m_instance;
};

} // namespace Application_PelkorIns
