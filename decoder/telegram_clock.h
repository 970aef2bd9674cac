#pragma once

#include <cstdint>

namespace Application_PelkorDecode
{

// The INS time line: dates of IMU frames from their time tags and frame counters, and dates of
// the other telegrams relative to the last IMU frame. All spans are 100-ns ticks.
class CTelegramClock
{
  public:
    // Status of a refused IMU frame.
    static constexpr int c_repeated = 1;
    static constexpr int c_incoherent = 2;
    static constexpr int c_tooManyMissing = 3;
    static constexpr std::int64_t c_coherenceLimit = 300000000;

    // A cycle that is not finite or not in (0, 1e9] s is taken as one day, a frequency that is
    // not finite or not positive as 1 Hz: the clock always has a positive cycle and period.
    CTelegramClock(std::uint16_t maxMissed, double cycleSeconds, double imuFrequency, std::int64_t reference);
    virtual ~CTelegramClock() = default;
    CTelegramClock(const CTelegramClock&) = delete;
    CTelegramClock& operator=(const CTelegramClock&) = delete;

    // True with the IMU frame's date, or false with c_repeated, c_incoherent or c_tooManyMissing.
    // The frame becomes the previous one whatever the answer.
    virtual bool F_computeImuDate(std::int64_t timeTag, std::uint16_t counter, std::int64_t& date,
                                  int& status) = 0;
    // The date of a time tag of another telegram; always true.
    virtual bool F_convertTimeTag(std::int64_t timeTag, std::int64_t& date) const = 0;
    // What F_computeImuDate moves on, so that a refused frame can be taken back.
    struct _S_state
    {
        bool started = false;
        std::uint16_t previousCounter = 0;
        std::int64_t previousDate = 0;
        std::int64_t previousTimeTag = 0; // the standard clock's cycle position, the synthetic one's tag
        std::int64_t wraps = 0;
    };
    virtual _S_state F_getState() const;
    virtual void P_setState(const _S_state& state);
    // True before the first IMU frame and within 30 s of the last IMU date, both ends included.
    bool F_isCoherent(std::int64_t date) const;
    std::int64_t F_getCorrectedDate(std::int64_t date) const { return date - m_correction; }
    void P_setCorrection(std::int64_t correction) { m_correction = correction; }
    std::int64_t F_getCorrection() const { return m_correction; }
    std::int64_t F_getPeriod() const { return m_period; }
    std::int64_t F_getCycle() const { return m_cycle; }

  protected:
    // The checks common to both clocks once the counter step f and the observed step are known.
    bool F_check(std::int64_t f, std::int64_t observedStep, double tolerance, int& status) const;

    std::uint16_t m_maxMissed;
    std::int64_t m_cycle;
    std::int64_t m_period;
    std::int64_t m_reference;
    std::int64_t m_correction = 0;
    bool m_started = false;
    std::uint16_t m_previousCounter = 0;
    std::int64_t m_previousDate = 0;
};

class CTelegramClockStandard : public CTelegramClock
{
  public:
    using CTelegramClock::CTelegramClock;
    bool F_computeImuDate(std::int64_t timeTag, std::uint16_t counter, std::int64_t& date,
                          int& status) override;
    bool F_convertTimeTag(std::int64_t timeTag, std::int64_t& date) const override;
    _S_state F_getState() const override;
    void P_setState(const _S_state& state) override;

  private:
    std::int64_t m_previousT = 0;
    std::int64_t m_wraps = 0;
};

// Dates made from the frame counters alone; the time tags only check the steps.
class CTelegramClockSynthetic : public CTelegramClock
{
  public:
    using CTelegramClock::CTelegramClock;
    bool F_computeImuDate(std::int64_t timeTag, std::uint16_t counter, std::int64_t& date,
                          int& status) override;
    bool F_convertTimeTag(std::int64_t timeTag, std::int64_t& date) const override;
    _S_state F_getState() const override;
    void P_setState(const _S_state& state) override;

  private:
    std::int64_t m_previousTimeTag = 0;
};

} // namespace Application_PelkorDecode
