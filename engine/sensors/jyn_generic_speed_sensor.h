/*
 * Declares the adapter between a generic speed sensor's reader and the filter, which relies on its
 * base classes for installing parameters and stepping through the records.
 */
#pragma once

#include "engine/readers/reader_generic_speed_sensor.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"
#include "parameters/generic_speed_sensor.h"

namespace Application_PelkorIns
{

class CJynGenericSpeedSensor : public CJynSimpleAidingSensor
{
  public:
    // A further sensor can still be constructed and takes an instance number, but its F_configure
    // fails.
    static constexpr std::uint32_t c_limit = 1;

    CJynGenericSpeedSensor(TNotification& notifier,
                           Application_Readers_Ins::CReaderGenericSpeedSensor& reader,
                           const Business_Inertial::CGenericSpeedSensor& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override { P_makeLabel(label, "spd-%u", m_instance); }
    std::uint32_t F_getInstance() const { return m_instance; }

  private:
    // Neither the reader nor the sensor is owned here; both are used after construction and must
    // outlive the adapter.
    Application_Readers_Ins::CReaderGenericSpeedSensor& m_reader;
    const Business_Inertial::CGenericSpeedSensor& m_sensor;
    std::uint32_t m_instance;
};

} // namespace Application_PelkorIns
