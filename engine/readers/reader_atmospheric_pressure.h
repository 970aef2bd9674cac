#pragma once

#include "engine/readers/reader.h"

namespace Application_Readers_Ins
{

// Atmospheric-pressure samples (definition 22, version 1, or a date then a float), delivered so
// that two consecutive samples are never further apart than the interpolation period: where the
// file's packets are further apart, samples interpolated linearly are inserted. A run without a
// pressure source is normal: the reader is optional.
class CReaderAtmosphericPressure : public Application_Readers::CKindReader<CReaderAtmosphericPressure>
{
  public:
    // The period in minutes (the engine setting); rounded to the nearest tick.
    explicit CReaderAtmosphericPressure(double interpolationPeriodMinutes);

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // A pressure above 0.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // Samples from earlier to later, and from later to earlier. A new sample is produced only
    // once a step has been armed; until then the current sample's time is repeated.
    bool F_readNext(Business_Processing::CProcessingTime& time) override;
    bool F_readPrevious(Business_Processing::CProcessingTime& time) override;
    bool F_goToFirst() override;
    bool F_goToLast() override;
    bool F_resetState() override;

    // Called each time the current sample has been used: the next read computes a new one. With a
    // zero period every armed read takes the next packet of the file.
    void P_armStep();
    // The pressure of the current sample.
    float F_getPressure() const { return m_pressure; }
    const Tools_DateTime::CDateTimeSpan& F_getInterpolationPeriod() const { return m_period; }

  private:
    using TTime = Business_Processing::CProcessingTime;

    void P_clearSamples();
    // The next (or previous) packet of the file: its processing time and pressure.
    bool F_readSample(bool forward, TTime& time, float& pressure);
    // The linear interpolation between (m_t1, m_p1) and (m_t2, m_p2) at m_sampleTime.
    bool F_interpolate();
    // m_t2 - m_t1 > period, both usable.
    bool F_isGapLong() const;
    // The sample of the given time and pressure becomes the current one.
    void P_deliver(const TTime& sampleTime, float pressure, TTime& time);
    // With one sample held, it becomes the current one; with none, the reader is at its end.
    void P_deliverRemaining(TTime& time);

    float m_pressure = 0.0F;
    TTime m_sampleTime{TTime::E_undefined};
    TTime m_t1{TTime::E_undefined};
    float m_p1 = 0.0F;
    TTime m_t2{TTime::E_undefined};
    float m_p2 = 0.0F;
    Tools_DateTime::CDateTimeSpan m_period;
    bool m_stepPending = true;
};

} // namespace Application_Readers_Ins
