#pragma once

#include "business/time/processing_time.h"
#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_PelkorIns
{

// A source of time-stamped records that the IMU steps consume in time order: positions its reader
// inside the interval of the current step and hands the record there to the filter.
class CJynExternalDataFeeder
{
  public:
    CJynExternalDataFeeder() = default;
    CJynExternalDataFeeder(const CJynExternalDataFeeder&) = delete;
    CJynExternalDataFeeder& operator=(const CJynExternalDataFeeder&) = delete;
    virtual ~CJynExternalDataFeeder() = default;

    virtual Application_Readers::CReader& F_getReader() = 0;
    virtual bool F_configure(bool gyroMount) = 0;
    // Forward pass: the interval is [earlier, later); pending tells a record inside it.
    virtual bool F_feedForwardUntil(const Business_Processing::CProcessingTime& earlier,
                                    const Business_Processing::CProcessingTime& later, bool& pending);
    // Backward pass: the interval is (earlier, later].
    virtual bool F_feedBackwardUntil(const Business_Processing::CProcessingTime& earlier,
                                     const Business_Processing::CProcessingTime& later, bool& pending);
    // Direction 0 forward, 1 backward; hands the current record over and reads the next one.
    virtual bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                               std::int32_t& userDatum) = 0;
    // The backward pass goes on from the record where the forward pass stopped.
    virtual bool F_restartPass();
    // A forward pass run again from the start reads every record again.
    bool F_rewindPass();

    const Business_Processing::CProcessingTime& F_getCurrentTime() const { return m_currentTime; }
    bool F_isEndOfData() const { return m_endOfData; }

    // The records read and dropped since the last call because they lay behind the step that read
    // them (before its interval forwards, after it backwards), with the first and last of their times.
    struct _S_skipped
    {
        std::uint32_t count = 0;
        Business_Processing::CProcessingTime first = Business_Processing::CProcessingTime::F_invalid();
        Business_Processing::CProcessingTime last = Business_Processing::CProcessingTime::F_invalid();
    };
    _S_skipped F_takeSkipped();

  protected:
    // Reads the next record in the direction (0 forward); an exhausted reader leaves the time invalid.
    // An engine-fed reader is not read here: its adapter asks for the next epoch at each feed.
    bool F_advance(std::int32_t direction);
    void P_setCurrentTime(const Business_Processing::CProcessingTime& time) { m_currentTime = time; }
    // Seconds from the record time to the reference time, negated backwards.
    double F_getDelay(std::int32_t direction, const Business_Processing::CProcessingTime& reference) const;

  private:
    bool F_feedUntil(bool forward, const Business_Processing::CProcessingTime& earlier,
                     const Business_Processing::CProcessingTime& later, bool& pending);

    Business_Processing::CProcessingTime m_currentTime = Business_Processing::CProcessingTime::F_invalid();
    bool m_endOfData = false;
    _S_skipped m_skipped;
};

} // namespace Application_PelkorIns
