#pragma once

#include "business/sensors/range_meter.h"
#include "engine/readers/reader_range_meter.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Application_PelkorIns
{

class CJynRangeMeter : public CJynSimpleAidingSensor
{
  public:
    static constexpr std::uint32_t c_limit = 1;

    CJynRangeMeter(TNotification& notifier, Application_Readers_Ins::CReaderRangeMeter& reader,
                   const Business_Inertial::CRangeMeter& sensor, bool passBuffer);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;
    void P_getLabel(std::string& label) const override { P_makeLabel(label, "range-%u", m_instance); }
    std::vector<std::int32_t> F_takeMeasurementStatuses() override;
    std::uint32_t F_getInstance() const { return m_instance; }

  private:
    // The filter keeps one range per code and Kalman cycle: each beacon gets a code of its own, lb00
    // to lb09, so that every range of an interrogation is weighed. An eleventh beacon takes the code
    // heard from longest ago.
    VORNA_SensorCode F_codeOfBeacon(std::uint16_t beaconId);

    Application_Readers_Ins::CReaderRangeMeter& m_reader;
    const Business_Inertial::CRangeMeter& m_sensor;
    std::uint32_t m_instance;
    std::array<std::int32_t, 10> m_beaconOfCode; // -1: no beacon yet
    std::array<std::uint64_t, 10> m_lastFed{};
    std::uint64_t m_feeds = 0;
    // The codes fed since the statuses were last taken, each once.
    std::vector<VORNA_SensorCode> m_fedCodes;
};

} // namespace Application_PelkorIns
