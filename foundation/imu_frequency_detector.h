#pragma once

#include "foundation/date_time_span.h"

#include <cstdint>

namespace Business_Inertial
{

// Measures the sampling rate of an IMU from its records: each record brings its 16-bit frame
// counter (modulo 6000) and its time (0.1 ms units, modulo one day). While the records are
// consecutive, counter steps are summed against elapsed time; the rate is the total counter steps
// of the run over its total time.
class CImuFrequencyDetector
{
  public:
    static constexpr std::uint16_t c_counterModulo = 6000;
    static constexpr std::uint32_t c_timeModulo = Tools_DateTime::c_insTimeUnitsPerDay;
    static constexpr double c_timeUnitsPerSecond = Tools_DateTime::c_insTimeUnitsPerSecond;

    // maxCounterStep: the largest counter step between two records that still counts as consecutive.
    explicit CImuFrequencyDetector(std::uint16_t maxCounterStep);
    virtual ~CImuFrequencyDetector() = default;

    // Feeds one record. True: accepted into the run (from the second record on, the rate is
    // updated). False: the run restarted at this record; the owner treats the detector as reset.
    bool F_addSample(std::uint16_t counter, std::uint32_t time);

    // Empties the detector (the maximum counter step stays); the rate is forgotten.
    void P_reset();

    // Snaps a measured rate to the nominal rate whose window holds it; false (nominal untouched)
    // when none does.
    static bool F_toNominalFrequency(double measured, double& nominal);

    bool F_isRateAvailable() const { return m_rateAvailable; }
    double F_getRate() const { return m_rate; }
    std::uint32_t F_getRecordCount() const { return m_recordCount; }
    std::uint16_t F_getMaxCounterStep() const { return m_maxCounterStep; }

  private:
    void P_restartAt(std::uint16_t counter, std::uint32_t time);

    std::uint16_t m_maxCounterStep;
    bool m_rateAvailable;
    double m_rate;
    std::uint32_t m_firstTime;
    std::uint16_t m_firstCounter;
    std::uint32_t m_lastTime;
    std::uint16_t m_lastCounter;
    std::uint64_t m_counterSum; // 1 + the counter steps of the run; 0 when empty
    std::uint32_t m_timeSum;
    std::uint32_t m_recordCount;
};

} // namespace Business_Inertial
