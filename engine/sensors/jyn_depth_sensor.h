/*
 * Declares the adapter that takes depth records from a reader to the filter. The instance number
 * fixed at construction selects the filter code in F_configure and the fallback label.
 */
#pragma once

#include "business/sensors/depth_sensor.h"
#include "engine/readers/reader_depth_sensor.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"

namespace Application_PelkorIns
{

// A depth sensor fed as an altitude measurement (the altitude is the negated depth).
class CJynDepthSensor : public CJynSimpleAidingSensor
{
  public:
    // Instances 0 and 1 can be configured; a higher one is refused by F_configure, not by the
    // constructor.
    static constexpr std::uint32_t c_limit = 2;

    CJynDepthSensor(TNotification& notifier, Application_Readers_Ins::CReaderDepthSensor& reader,
                    const Business_Inertial::CDepthSensor& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override;
    std::uint32_t F_getInstance() const { return m_instance; }
    bool F_aidsHorizontally() const override { return false; }

  private:
    // The reader and the sensor are held by reference and not owned, so both must outlive the
    // adapter.
    Application_Readers_Ins::CReaderDepthSensor& m_reader;
    const Business_Inertial::CDepthSensor& m_depthSensor;
    std::uint32_t m_instance;
};

} // namespace Application_PelkorIns
