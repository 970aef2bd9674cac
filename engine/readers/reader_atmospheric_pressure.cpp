/*
 * Turns the pressure packets of one channel into samples, inserting interpolated ones where two
 * packets lie further apart than the period. The reads hold a pair, m_t1 the earlier and m_t2 the
 * later in both directions, and compare the time of the sample last handed out with it to tell
 * which one is due. A read moves on only after P_armStep, a move or a reset; otherwise it repeats
 * the current time. The pressure is set while the sample is chosen, so decoding afterwards only
 * confirms that there is one.
 */
#include "engine/readers/reader_atmospheric_pressure.h"

#include "engine/readers/reader_decoding.h"
#include "engine/readers/reader_sound_values.h"
#include "qdf/qdf_common_packets.h"
#include "vorna/vorna.h"

namespace Application_Readers_Ins
{

using Storage_Qdf_Common::CQdfAtmosphericPressurePacketV1;
using Tools_DateTime::CDateTimeSpan;
using namespace Application_Readers;

namespace
{

// A tick is 100 ns: 25,000,000 ticks give 2.5 s.
double F_seconds(const CDateTimeSpan& span)
{
    return static_cast<double>(span.F_getTicks()) / 1.0e7;
}

} // namespace

CReaderAtmosphericPressure::CReaderAtmosphericPressure(double interpolationPeriodMinutes) : CKindReader(true)
{
    m_period.P_setSeconds(interpolationPeriodMinutes * 60.0);
}

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderAtmosphericPressure::F_create(const Storage_Qdf::CQdfPacketDef& def)
{
    if ((def.F_getId() == CQdfAtmosphericPressurePacketV1::kPacketDefId && def.F_getVersion() == 1) ||
        CQdfAtmosphericPressurePacketV1::F_checkDefinition(&def))
        return F_makePacket<CQdfAtmosphericPressurePacketV1>(def);
    return nullptr;
}

bool CReaderAtmosphericPressure::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // Nothing is copied from the packet: it may already be the one read ahead into m_t2, while the
    // current sample may be an earlier or an interpolated one.
    return dynamic_cast<const CQdfAtmosphericPressurePacketV1*>(&packet) != nullptr &&
           m_sampleTime.F_isUsable();
}

void CReaderAtmosphericPressure::P_clearSamples()
{
    P_setEnd(false);
    m_stepPending = true;
    m_sampleTime = TTime::F_invalid();
    m_t1 = TTime::F_invalid();
    m_t2 = TTime::F_invalid();
}

bool CReaderAtmosphericPressure::F_goToFirst()
{
    // Clearing comes before the move because it lowers the end flag, by which the move tells an
    // empty channel.
    P_clearSamples();
    return CReader::F_goToFirst();
}

bool CReaderAtmosphericPressure::F_goToLast()
{
    P_clearSamples();
    return CReader::F_goToLast();
}

bool CReaderAtmosphericPressure::F_resetState()
{
    P_clearSamples();
    return true;
}

void CReaderAtmosphericPressure::P_armStep()
{
    m_stepPending = true;
    // With a zero period the held sample must go, or the next read would find m_t1 still usable
    // and take no new packet. With any other period the pair stays, as further samples may be due
    // between its two ends.
    if (m_period.F_getTicks() == 0)
    {
        m_t1 = TTime::F_invalid();
        m_t2 = TTime::F_invalid();
    }
}

bool CReaderAtmosphericPressure::F_readSample(bool forward, TTime& time, float& pressure)
{
    // The pointer is taken before the read, so it relies on F_readPacket refilling the same packet
    // object.
    const auto* packet = dynamic_cast<const CQdfAtmosphericPressurePacketV1*>(F_getPacket());
    if (F_readPacket(forward, time) && packet && packet->F_getPressure(pressure))
        return true;
    // A failed read can leave the bare time offset in time, which must not pass for the time of a
    // sample.
    time = TTime::F_invalid();
    return false;
}

bool CReaderAtmosphericPressure::F_isGapLong() const
{
    // A gap equal to the period is not long: with a period of 60 s, packets 60 s apart get no
    // sample between them. With either end missing there is no gap to fill.
    return m_t1.F_isUsable() && m_t2.F_isUsable() &&
           (m_t2.F_getElapsedTime() - m_t1.F_getElapsedTime()) > m_period;
}

bool CReaderAtmosphericPressure::F_interpolate()
{
    // Seconds from the earlier packet, at the full resolution of the times: whole 10-second units
    // would put the sample at the wrong fraction of the gap, and a short gap would divide by zero.
    const double t1 = F_seconds(m_t2.F_getElapsedTime() - m_t1.F_getElapsedTime());
    // Both times count from m_t1: with pressures 1000 and 1015 at the ends of a 150 s gap, a
    // sample 60 s in gets 1006.
    const double t = F_seconds(m_sampleTime.F_getElapsedTime() - m_t1.F_getElapsedTime());
    double pressure = 0.0;
    if (!(t1 > 0.0) ||
        VORNA_InterpolateAtmosphericPressure(0.0, m_p1, t1, m_p2, t, &pressure) != VORNA_STATUS_OK)
        return false;
    m_pressure = static_cast<float>(pressure);
    return true;
}

void CReaderAtmosphericPressure::P_deliver(const TTime& sampleTime, float pressure, TTime& time)
{
    m_sampleTime = sampleTime;
    time = m_sampleTime;
    m_pressure = pressure;
}

void CReaderAtmosphericPressure::P_deliverRemaining(TTime& time)
{
    if (m_t1.F_isUsable())
        P_deliver(m_t1, m_p1, time);
    else if (m_t2.F_isUsable())
        P_deliver(m_t2, m_p2, time);
    else
        P_setEnd(true);
}

bool CReaderAtmosphericPressure::F_readNext(TTime& time)
{
    if (!F_isBound() || F_isAtEnd())
        return false;
    if (!m_stepPending)
    {
        if (m_sampleTime.F_isUsable())
            time = m_sampleTime;
        return true;
    }
    m_stepPending = false;
    bool result = true;

    if (m_t1.F_isUsable() && m_t2.F_isUsable())
    {
        if (F_isGapLong())
        {
            // The sample just handed out becomes the start of what is left of the gap. With a
            // period of 60 s and packets at 0 and 150 s, successive reads give 0, 60, 120 and 150:
            // from 120 the remaining 30 s are no longer long, so the packet itself follows.
            m_t1 = m_sampleTime;
            m_p1 = m_pressure;
        }
        else
        {
            // The later packet becomes the earlier one, and emptying m_t2 makes the step below
            // read its successor.
            m_t1 = m_t2;
            m_p1 = m_p2;
            m_t2 = TTime::F_invalid();
        }
    }
    else if (!m_t1.F_isUsable())
    {
        result = F_readSample(true, m_t1, m_p1);
    }
    // A zero period leaves m_t2 empty, so the single packet in m_t1 is handed out by
    // P_deliverRemaining.
    if (!m_t2.F_isUsable() && m_period > CDateTimeSpan(0))
    {
        if (!(result && F_readSample(true, m_t2, m_p2)))
        {
            // The last packet is still delivered when it has not been; the end comes after it.
            if (!(result && m_t1.F_isUsable() && !(m_sampleTime == m_t1)))
            {
                result = false;
                m_t1 = TTime::F_invalid();
            }
            m_t2 = TTime::F_invalid();
        }
    }

    if (m_t1.F_isUsable() && m_t2.F_isUsable())
    {
        if (F_isGapLong())
        {
            // A long gap is entered only once its first end has been handed out; until then that
            // end is delivered as it stands.
            if (m_sampleTime == m_t1)
            {
                m_sampleTime = m_t1 + m_period;
                time = m_sampleTime;
                result = F_interpolate();
            }
            else
            {
                P_deliver(m_t1, m_p1, time);
            }
        }
        else
        {
            // The current sample stands at m_t1 after a gap has been worked through, and m_t2 is
            // due; after an ordinary shift m_t1 itself has not been handed out yet.
            if (m_sampleTime == m_t1)
                P_deliver(m_t2, m_p2, time);
            else
                P_deliver(m_t1, m_p1, time);
        }
    }
    else
        P_deliverRemaining(time);
    return result;
}

bool CReaderAtmosphericPressure::F_readPrevious(TTime& time)
{
    if (!F_isBound() || F_isAtEnd())
        return false;
    if (!m_stepPending)
    {
        if (m_sampleTime.F_isUsable())
            time = m_sampleTime;
        return true;
    }
    m_stepPending = false;
    bool result = true;

    const bool withPeriod = m_period > CDateTimeSpan(0);
    // Going backwards, m_t2 is the end reached first and new packets enter at m_t1. A zero period
    // also comes here, with both ends emptied by P_armStep, so that one packet is read, into m_t1.
    if (m_t2.F_isUsable() || !withPeriod)
    {
        if (F_isGapLong())
        {
            m_t2 = m_sampleTime;
            m_p2 = m_pressure;
        }
        else if (m_t1.F_isUsable())
        {
            m_t2 = m_t1;
            m_p2 = m_p1;
            m_t1 = TTime::F_invalid();
        }
    }
    else
    {
        // Only a start with nothing held needs two reads, the later packet first; if this one
        // fails, the second is not tried.
        result = F_readSample(false, m_t2, m_p2);
    }
    if (!m_t1.F_isUsable())
    {
        if (!(result && F_readSample(false, m_t1, m_p1)))
        {
            // The first packet is still delivered when it has not been; the end comes after it.
            if (!(result && m_t2.F_isUsable() && !(m_sampleTime == m_t2)))
            {
                result = false;
                m_t2 = TTime::F_invalid();
            }
            m_t1 = TTime::F_invalid();
        }
    }

    if (m_t1.F_isUsable() && m_t2.F_isUsable())
    {
        if (F_isGapLong())
        {
            if (!m_sampleTime.F_isUsable() || m_sampleTime == m_t2)
            {
                m_sampleTime = m_t1 + m_period;
                time = m_sampleTime;
                result = F_interpolate();
            }
            else
            {
                P_deliver(m_t2, m_p2, time);
            }
        }
        else
        {
            if (m_sampleTime == m_t2)
                P_deliver(m_t1, m_p1, time);
            else
                P_deliver(m_t2, m_p2, time);
        }
    }
    else
        P_deliverRemaining(time);
    return result;
}

bool CReaderAtmosphericPressure::F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    const auto* pressurePacket = dynamic_cast<const CQdfAtmosphericPressurePacketV1*>(&packet);
    float pressure = 0.0F;
    // A packet of another class, or one whose pressure cannot be had, is not judged here and
    // counts as sound. The value stays local, so the samples held by the reads are not disturbed.
    return !pressurePacket || !pressurePacket->F_getPressure(pressure) ||
           CSoundValues().P_positive(pressure).F_isSound();
}

} // namespace Application_Readers_Ins
