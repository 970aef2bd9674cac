#pragma once

#include <cstdint>
#include <memory>

namespace Application_PelkorIns
{

// One inertial aiding record as the passes collect it: a status word, a time and ten values.
struct _S_sigilRecord
{
    uint16_t status = 0xFFFF; // 0xFFFF: empty
    int64_t time = 0;
    double values[10] = {};
};

// The covariance of the last SIGIL epoch: a status word, a time, the eighteen values of the SIGIL
// covariance packet in its field order and one auxiliary value.
struct _S_sigilCovRecord
{
    uint16_t status = 0;
    int64_t time = 0;
    double values[18] = {};
    double auxiliary = 0.0;
};

// The window of SIGIL records that the passes fill between two GNSS epochs.
class CSigilDataCollector
{
  public:
    CSigilDataCollector() = default;
    CSigilDataCollector(const CSigilDataCollector&) = delete;
    CSigilDataCollector& operator=(const CSigilDataCollector&) = delete;

    // Sizes the window once (rate in hertz times duration in seconds, cut to an integer); a second
    // call changes nothing. False when no record could be had.
    bool F_allocate(double rate, double duration);
    bool F_isAllocated() const { return m_allocated; }
    // Empties every record and the one being collected; the size stays.
    void P_reset()
    {
        for (uint32_t i = 0; m_allocated && i < m_capacity; ++i)
            m_records[i] = _S_sigilRecord{};
        m_current = _S_sigilRecord{};
        m_currentIndex = 0;
        m_currentTime = 0;
    }
    uint32_t F_getCapacity() const { return m_capacity; }
    double F_getRate() const { return m_rate; }
    double F_getDuration() const { return m_duration; }
    _S_sigilRecord* F_getRecords() { return m_records.get(); }
    const _S_sigilRecord* F_getRecords() const { return m_records.get(); }

    // The record being collected, its time and its index in the window: the count of records
    // collected.
    _S_sigilRecord& F_current() { return m_current; }
    int64_t m_currentTime = 0;
    uint32_t m_currentIndex = 0;
    // The covariance of the window's last epoch.
    _S_sigilCovRecord& F_getCovariance() { return m_covariance; }

  private:
    double m_rate = 0.0;
    double m_duration = 0.0;
    uint32_t m_capacity = 0;
    std::unique_ptr<_S_sigilRecord[]> m_records;
    _S_sigilRecord m_current;
    _S_sigilCovRecord m_covariance;
    bool m_allocated = false;
};

} // namespace Application_PelkorIns
