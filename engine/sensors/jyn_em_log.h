/*
 * Declares the adapter that takes speed records from its reader to the filter; the shared steps of
 * installing parameters and advancing come from its base classes.
 */
#pragma once

#include "business/sensors/em_log.h"
#include "engine/readers/reader_em_log.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"

namespace Application_PelkorIns
{

class CJynEmLog : public CJynSimpleAidingSensor
{
  public:
    // Checked in F_configure, not in the constructor: instances 0 and 1 are accepted and the next
    // one is refused there.
    static constexpr std::uint32_t c_limit = 2;

    CJynEmLog(TNotification& notifier, Application_Readers_Ins::CReaderEmLog& reader,
              const Business_Inertial::CEmLog& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override { P_makeLabel(label, "em-log-%u", m_instance); }
    std::uint32_t F_getInstance() const { return m_instance; }

  private:
    // The reader and the sensor are held by reference, so both must outlive the adapter.
    Application_Readers_Ins::CReaderEmLog& m_reader;
    const Business_Inertial::CEmLog& m_sensor;
    std::uint32_t m_instance;
};

} // namespace Application_PelkorIns
