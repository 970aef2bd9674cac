/*
 * Sets the filter's single atmospheric pressure value, first from the sensor's default and then
 * from the samples of a reader. The two feed-until methods step the reader and report through
 * pending whether the sample falls in the interval. F_feedCurrent then passes that sample's
 * pressure to the filter without moving on, since the next feed-until call does the stepping.
 */
#include "engine/sensors/jyn_atmospheric_pressure.h"

namespace Application_PelkorIns
{

// The instance number is taken at construction, so the order in which adapters are built after
// P_resetAdapterInstances decides which one F_configure accepts.
CJynAtmosphericPressure::CJynAtmosphericPressure(TNotification& notifier,
                                                 Application_Readers_Ins::CReaderAtmosphericPressure& reader,
                                                 const Business_Inertial::CAtmosphericPressureSensor& sensor,
                                                 bool passBuffer)
    : CJynSimpleAidingSensor(notifier, sensor, passBuffer, false), m_reader(reader), m_pressureSensor(sensor),
      m_instance(F_takeAdapterInstance(E_adapterCounter::atmosphericPressure))
{
}

bool CJynAtmosphericPressure::F_configure(bool)
{
    // The pressure call takes no sensor code, so two adapters would overwrite each other's value;
    // only instance 0 gets through.
    if (m_instance != 0)
        return F_tooMany();
    // A refused pressure is worded, so that the run does not end without its reason.
    const VORNA_Status status = VORNA_SetAtmosphericPressure(m_pressureSensor.F_getDefaultPressure());
    return status == 0 || F_fail("failed to set VORNA atmospheric pressure", status);
}

bool CJynAtmosphericPressure::F_feedForwardUntil(const Business_Processing::CProcessingTime&,
                                                 const Business_Processing::CProcessingTime& later,
                                                 bool& pending)
{
    pending = false;
    Business_Processing::CProcessingTime time;
    // Running out of samples is no error: the call succeeds with pending still false.
    if (!m_reader.F_readNext(time))
        return true;
    pending = time.F_isUsable() && later.F_isValid() && time < later;
    return true;
}

bool CJynAtmosphericPressure::F_feedBackwardUntil(const Business_Processing::CProcessingTime& earlier,
                                                  const Business_Processing::CProcessingTime&, bool& pending)
{
    pending = false;
    Business_Processing::CProcessingTime time;
    if (!m_reader.F_readPrevious(time))
        return true;
    // The earlier bound is included here and the later one excluded in the forward test. Between
    // 10 s and 11 s, a sample at 10 s is pending in either direction, while one at 11 s is not
    // pending going forward.
    pending = time.F_isUsable() && earlier.F_isValid() && !(time < earlier);
    return true;
}

bool CJynAtmosphericPressure::F_feedCurrent(std::int32_t, const Business_Processing::CProcessingTime&,
                                            std::int32_t&)
{
    // With a zero interpolation period the reader forgets its bracketing samples here.
    m_reader.P_armStep();
    const VORNA_Status status = VORNA_SetAtmosphericPressure(static_cast<double>(m_reader.F_getPressure()));
    return status == 0 || F_fail("failed to set VORNA atmospheric pressure", status);
}

} // namespace Application_PelkorIns
