#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace Algorithm
{

// The mean of the last samples, at most a window of them. A window of 0 is taken as 1, so the
// mean is always of at least one sample once one was added.
template <class T> class CMeanFilter
{
  public:
    explicit CMeanFilter(unsigned window) : m_window(window == 0 ? 1 : window) {}

    void P_add(T sample)
    {
        T sum = sample + m_mean * static_cast<T>(m_samples.size());
        m_samples.push_back(sample);
        while (m_samples.size() > m_window)
        {
            sum -= m_samples.front();
            m_samples.pop_front();
        }
        m_mean = sum / static_cast<T>(m_samples.size());
    }
    void P_clear()
    {
        m_samples.clear();
        m_mean = T();
    }

    T F_getMean() const { return m_mean; }
    std::size_t F_getCount() const { return m_samples.size(); }
    unsigned F_getWindow() const { return m_window; }

  private:
    unsigned m_window;
    std::deque<T> m_samples;
    T m_mean = T();
};

} // namespace Algorithm

namespace Application_PelkorDecode
{

// A UTC year without its century (1 to 99, or 0 with a month or a day) is of the 21st century.
// True when the century was added.
bool F_completeUtcCentury(std::uint16_t& year, std::uint16_t month, std::uint16_t day);

// Whether the INS clock drift is compensated. cudMode: 1 no, 2 yes, otherwise automatic: with
// the synchronisation method 2 (time and PPS) yes, 0 or 1 no, else yes for the equipment types 1,
// 2, 13, 14, 15 and 18 only.
bool F_decideDriftCompensation(std::int32_t cudMode, std::int32_t synchronizationMethod,
                               std::int32_t equipmentType);

// INS time tags. A 100-microsecond count is 1000 ticks of 100 ns. The INS clock cycle is in
// seconds (86400 by default); a cycle that is not finite or not in (0, 1e9] is refused.

// The 5 ms shift of a 100-microsecond count: count - 50, wrapped into the clock cycle when the
// count is below 50. False for a refused cycle.
bool F_shiftCount5ms(std::uint32_t count, double clockCycleSeconds, std::int64_t& shifted);

// The 5 ms shift of the clock's reference span (ticks): minus 50000, plus the clock cycle when
// the result is negative. False for a refused cycle.
bool F_shiftReference5ms(std::int64_t reference, double clockCycleSeconds, std::int64_t& shifted);

// A time tag in seconds (a float of the telegram) to ticks, truncated. False when the value is
// not finite, negative or beyond 1e9 s: a corrupt frame gives no date.
bool F_ticksFromSeconds(float seconds, std::int64_t& ticks);

// A time tag in seconds to a 100-microsecond count, rounded (x 10000 + 0.5, truncated). False
// when the value is not finite, negative or beyond the 32-bit count.
bool F_countFromSeconds(float seconds, std::uint32_t& count);

// The drift of the INS clock against UTC, from the UTC synchronisations of one output segment:
// the raw drift of each (INS time of the day minus UTC time of the day, continuous across
// midnight) and its mean over the last synchronisations that were not suspicious.
class CInsClockDrift
{
  public:
    // Status bits of a synchronisation.
    static constexpr std::uint8_t c_notFirst = 1;
    static constexpr std::uint8_t c_filtered = 2;
    static constexpr std::uint8_t c_suspicious = 4;

    struct _S_synchronization
    {
        double rawDrift = 0.0;      // seconds
        double smoothedDrift = 0.0; // seconds, the filter's mean (0 while empty)
        std::uint8_t status = 0;
    };

    explicit CInsClockDrift(unsigned window) : m_filter(window) {}

    // insTime: the INS time tag in 100 ns ticks; hour, minute, second: the UTC time of the day.
    // False, changing nothing, for a time of the day out of range (a second that is not finite or
    // not in [0, 61), an hour above 23, a minute above 59) or a negative time tag: such a
    // synchronisation is corrupt and gives no drift.
    bool F_add(std::int64_t insTime, std::uint16_t hour, std::uint16_t minute, float second,
               double imuFrequency, _S_synchronization& result);

    // The clock correction in ticks: the filter's mean, truncated; 0 while the filter is empty.
    std::int64_t F_getCorrectionTicks() const { return m_correctionTicks; }
    bool F_hasSynchronization() const { return m_seen; }
    void P_reset();

  private:
    Algorithm::CMeanFilter<double> m_filter;
    bool m_seen = false;
    double m_initialOffset = 0.0;
    double m_previousRawDrift = 0.0;
    std::int64_t m_correctionTicks = 0;
};

} // namespace Application_PelkorDecode
