#include "foundation/imu_frequency_detector.h"

namespace Business_Inertial
{

CImuFrequencyDetector::CImuFrequencyDetector(std::uint16_t maxCounterStep) : m_maxCounterStep(maxCounterStep)
{
    P_reset();
}

void CImuFrequencyDetector::P_reset()
{
    m_rateAvailable = false;
    m_rate = 0.0;
    m_firstTime = 0;
    m_firstCounter = 0;
    m_lastTime = 0;
    m_lastCounter = 0;
    m_counterSum = 0;
    m_timeSum = 0;
    m_recordCount = 0;
}

void CImuFrequencyDetector::P_restartAt(std::uint16_t counter, std::uint32_t time)
{
    m_firstCounter = m_lastCounter = counter;
    m_firstTime = m_lastTime = time;
    m_counterSum = 1;
    m_timeSum = 0;
    m_recordCount = 1;
}

bool CImuFrequencyDetector::F_addSample(std::uint16_t counter, std::uint32_t time)
{
    if (m_counterSum == 0)
    {
        P_restartAt(counter, time);
        return true;
    }
    // Records without a time yet do not start the measurement.
    if (m_counterSum == 1 && m_firstTime == 0 && time == 0)
    {
        m_firstCounter = m_lastCounter = counter;
        return false;
    }

    std::uint32_t counterStep = static_cast<std::uint32_t>(counter) - m_lastCounter;
    if (counter < m_lastCounter)
        counterStep += c_counterModulo;
    const std::uint16_t dc = static_cast<std::uint16_t>(counterStep);
    std::uint32_t dt = time - m_lastTime;
    if (time < m_lastTime)
        dt += c_timeModulo;

    if ((m_counterSum == 1 && counter < m_firstCounter) || dc == 0 || dt == 0 || dc > m_maxCounterStep)
    {
        P_restartAt(counter, time);
        return false;
    }

    if (m_counterSum == 1)
    {
        m_rate = static_cast<double>(dc) / static_cast<double>(dt) * c_timeUnitsPerSecond;
        m_counterSum = static_cast<std::uint64_t>(dc) + 1;
        m_timeSum += dt;
    }
    else
    {
        const std::uint32_t timeSum = m_timeSum + dt;
        if (timeSum < m_timeSum || timeSum > c_timeModulo)
        {
            P_restartAt(counter, time);
            return false;
        }
        m_timeSum = timeSum;
        m_counterSum += dc;
        m_rate =
            static_cast<double>(m_counterSum - 1) / static_cast<double>(m_timeSum) * c_timeUnitsPerSecond;
    }
    m_rateAvailable = true;
    m_recordCount += 1;
    m_lastCounter = counter;
    m_lastTime = time;
    return true;
}

bool CImuFrequencyDetector::F_toNominalFrequency(double measured, double& nominal)
{
    struct _S_window
    {
        double low;
        double high;
        double nominal;
    };
    static constexpr _S_window c_windows[] = {
        {2280.0, 2520.0, 2400.0}, {1140.0, 1260.0, 1200.0}, {380.0, 420.0, 400.0}, {190.0, 210.0, 200.0},
        {95.0, 105.0, 100.0},     {48.5, 52.5, 50.0},       {23.75, 26.25, 25.0},  {19.0, 21.0, 20.0},
        {9.5, 10.5, 10.0},        {0.95, 1.05, 1.0},
    };
    for (const _S_window& window : c_windows)
    {
        if (measured >= window.low && measured <= window.high)
        {
            nominal = window.nominal;
            return true;
        }
    }
    return false;
}

} // namespace Business_Inertial
