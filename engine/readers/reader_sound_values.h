#pragma once

// What the values of a decoded record can be when a sensor gave them, each kind of value judged in
// one way for every reader: a record failing one of these tests holds damaged data, which the
// reading before the passes leaves out rather than hand to the filter.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Application_Readers
{

// The largest values that any sensor of the kind gives, with a wide margin: beyond them a value is
// damaged data, not a measurement.
inline constexpr double c_largestSpeed = 1.0e4;    // m/s
inline constexpr double c_largestDepth = 1.0e5;    // m, for depth sensors and acoustic positions
inline constexpr double c_largestAltitude = 1.0e6; // m, for satellite positions
inline constexpr double c_largestRange = 1.0e6;    // m
inline constexpr double c_largestLatency = 3600.0; // s
inline constexpr double c_largestPeriod = 3600.0;  // s, between two samples
inline constexpr double c_shortestPeriod = 1.0e-6; // s, a megahertz, far beyond any sensor's rate
inline constexpr double c_largestAngle = 360.0;    // degrees
inline constexpr double c_largestFloat = static_cast<double>(std::numeric_limits<float>::max());

// The tests of one record, chained; the record is sound when every test passed. A NaN fails every
// test.
class CSoundValues
{
  public:
    // A number within [-largest, largest].
    CSoundValues& P_value(double value, double largest = c_largestFloat)
    {
        m_sound = m_sound && std::fabs(value) <= largest;
        return *this;
    }
    // A standard deviation: a number of at least 0.
    CSoundValues& P_sd(double sd)
    {
        m_sound = m_sound && sd >= 0.0 && sd <= c_largestFloat;
        return *this;
    }
    // A number within (0, largest], such as a sampling period.
    CSoundValues& P_positive(double value, double largest = c_largestFloat)
    {
        m_sound = m_sound && value > 0.0 && value <= largest;
        return *this;
    }
    // A sampling period, within [c_shortestPeriod, c_largestPeriod].
    CSoundValues& P_period(double period)
    {
        m_sound = m_sound && period >= c_shortestPeriod && period <= c_largestPeriod;
        return *this;
    }
    // A position on the globe, degrees.
    CSoundValues& P_latitudeLongitude(double latitude, double longitude)
    {
        return P_value(latitude, 90.0).P_value(longitude, 360.0);
    }
    // The covariance of two values of these deviations (m²): a covariance matrix that is positive
    // (semi-)definite, as every measured one is, but for the rounding of deviations below a
    // centimetre, which the filter raises to its minimum anyway.
    CSoundValues& P_covariance(double covariance, double sdA, double sdB)
    {
        constexpr double c_rounding = 1.0e-4; // m², a centimetre squared
        m_sound = m_sound && std::fabs(covariance) <= sdA * sdB + c_rounding;
        return *this;
    }
    // A horizontal fix: a position on the globe, its deviations and their covariance (m²).
    CSoundValues& P_horizontalFix(double latitude, double longitude, double latitudeSd, double longitudeSd,
                                  double covariance)
    {
        return P_latitudeLongitude(latitude, longitude)
            .P_sd(latitudeSd)
            .P_sd(longitudeSd)
            .P_covariance(covariance, latitudeSd, longitudeSd);
    }
    // An operating mode from a rejection byte: the filter knows 0 (live), 1 and 2.
    CSoundValues& P_mode(std::int32_t mode)
    {
        m_sound = m_sound && mode >= 0 && mode <= 2;
        return *this;
    }
    bool F_isSound() const { return m_sound; }

  private:
    bool m_sound = true;
};

} // namespace Application_Readers
