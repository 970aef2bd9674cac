// The aiding-sensor adapters of a run, built on the readers bound to the sensors' sources.
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/readers/reader_processed_gps.h"
#include "engine/sensors/jyn_atmospheric_pressure.h"
#include "engine/sensors/jyn_depth_sensor.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/sensors/jyn_dvl.h"
#include "engine/sensors/jyn_em_log.h"
#include "engine/sensors/jyn_external_synchro.h"
#include "engine/sensors/jyn_generic_speed_sensor.h"
#include "engine/sensors/jyn_gps.h"
#include "engine/sensors/jyn_gyro_stabilized_mount.h"
#include "engine/sensors/jyn_range_meter.h"
#include "engine/sensors/jyn_usbl.h"
#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/depth_sensor.h"
#include "parameters/dmi.h"
#include "parameters/dvl.h"
#include "parameters/em_log.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/gps.h"
#include "parameters/range_meter.h"
#include "parameters/usbl.h"

namespace Application_PelkorIns
{

namespace Sensors = PelkorIns::Business_Inertial;
namespace Readers = Application_Readers_Ins;

namespace
{

// The adapter of the sensor's class on its reader; none for a class without one.
template <class TAdapter, class TSensorClass, class TReaderClass>
std::unique_ptr<CJynAidingSensor> F_make(CJynAidingSensor::TNotification& notifier,
                                         const PelkorIns::Business_Inertial::CAidingSensor& sensor,
                                         Application_Readers::CReader& reader, bool passBuffer)
{
    // The pointer form of the cast gives null on a mismatch instead of throwing, so the caller can
    // simply try one class after another.
    const auto* typed = dynamic_cast<const TSensorClass*>(&sensor);
    auto* typedReader = dynamic_cast<TReaderClass*>(&reader);
    // Both have to match: a sensor of the right class bound to a reader of another kind gets no
    // adapter here either.
    if (!typed || !typedReader)
        return nullptr;
    return std::make_unique<TAdapter>(notifier, *typedReader, *typed, passBuffer);
}

} // namespace

// Applies the run's time origin to the filter's profiles and to the readers first, so that the
// adapters are built on readers that already have it. The profile times are updated in place in
// the caller's parameters.
bool CPelkorInsWorkerThread::F_createSensorAdapters(TParameters& parameters)
{
    const Tools_DateTime::CDateTime& origin = parameters.F_getProcessingTimeReference().F_getOrigin();
    parameters.F_getFilterParameters().P_updateProfileTimes(origin);
    P_setReaderTimeOrigins(parameters);
    return F_createAidingSensors(parameters);
}

// Builds the aiding sensors' adapters, then those of the mount and the synchros, and opens the
// pass buffers last. A sensor that is disabled, has no reader or is of an unsupported class is
// left out without failing the run; false comes only from a buffer that did not open.
bool CPelkorInsWorkerThread::F_createAidingSensors(TParameters& parameters)
{
    const auto& filter = parameters.F_getFilterParameters();
    // True for the optimized algorithm alone; the flag goes to the aiding sensors' adapters but
    // not to those of the mount or the synchros.
    const bool passBuffer = filter.F_getAlgorithm() ==
                            ::Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized;
    TNotification& notifier = F_getNotifier();
    // The adapters of each run are numbered from 0, whatever runs came before in the process.
    P_resetAdapterInstances();
    for (const auto& held : parameters.F_getAidingSensors())
    {
        const TSensor& sensor = *held;
        const auto* sensorParameters = filter.F_getAidingSensorParameters(&sensor.F_getSensor());
        if (!sensorParameters || !sensorParameters->F_isEnabled())
            continue;
        // The map is keyed by the address of the held sensor, so it has to be filled from these
        // same parameter objects; a copy of a sensor would not be found.
        const auto found = m_sensorReaders.find(&sensor);
        if (found == m_sensorReaders.end() || !found->second)
            continue;
        Application_Readers::CReader& reader = *found->second;
        std::unique_ptr<CJynAidingSensor> adapter;
        // Each term stores its result and goes on only while that is null, so the first match ends
        // the chain. For a CDvl the GPS term leaves null, the DVL term sets the adapter and the
        // remaining terms are not evaluated. The block is entered only when none matched. Should
        // one class derive from another, the derived one must be tried first.
        if (!(adapter = F_make<CJynGps, Sensors::CGps, Readers::CReaderGps>(notifier, sensor, reader,
                                                                            passBuffer)) &&
            !(adapter = F_make<CJynDvl, Sensors::CDvl, Readers::CReaderDvl>(notifier, sensor, reader,
                                                                            passBuffer)) &&
            !(adapter = F_make<CJynDepthSensor, Sensors::CDepthSensor, Readers::CReaderDepthSensor>(
                  notifier, sensor, reader, passBuffer)) &&
            !(adapter = F_make<CJynRangeMeter, Sensors::CRangeMeter, Readers::CReaderRangeMeter>(
                  notifier, sensor, reader, passBuffer)) &&
            !(adapter = F_make<CJynUsbl, Sensors::CUsbl, Readers::CReaderUsbl>(notifier, sensor, reader,
                                                                               passBuffer)) &&
            !(adapter = F_make<CJynEmLog, Sensors::CEmLog, Readers::CReaderEmLog>(notifier, sensor, reader,
                                                                                  passBuffer)) &&
            !(adapter = F_make<CJynDmi, Sensors::CDmi, Readers::CReaderDmi>(notifier, sensor, reader,
                                                                            passBuffer)) &&
            !(adapter = F_make<CJynGenericSpeedSensor, Sensors::CGenericSpeedSensor,
                               Readers::CReaderGenericSpeedSensor>(notifier, sensor, reader, passBuffer)) &&
            !(adapter = F_make<CJynAtmosphericPressure, Sensors::CAtmosphericPressureSensor,
                               Readers::CReaderAtmosphericPressure>(notifier, sensor, reader, passBuffer)))
        {
            // Only a warning: the run goes on without this sensor's aiding.
            P_sendMessage(E_warning, MessageId::unsupportedSensorClass,
                          {sensor.F_getSensor().F_getTypeName(), sensor.F_getSensor().F_getLabel()});
            continue;
        }
        // Done before the move below, which leaves the local pointer null.
        adapter->P_setUserPeriods(*sensorParameters);
        m_sensorAdapters.push_back(std::move(adapter));
    }
    // Needs both a bound reader and a mount in the parameters; with only one of them no adapter is
    // made.
    if (m_mountReader && parameters.F_getGyroStabilizedMount())
        m_sensorAdapters.push_back(std::make_unique<CJynGyroStabilizedMount>(
            notifier, *m_mountReader, *parameters.F_getGyroStabilizedMount()));
    // These adapters are built from their reader alone, with no sensor parameters, so no enabled
    // check applies to them.
    for (const auto& reader : m_synchroReaders)
        m_sensorAdapters.push_back(std::make_unique<CJynExternalSynchro>(*reader));
    // The aiding sensors learn the run's direction for their stored statuses.
    for (const auto& adapter : m_sensorAdapters)
        if (auto* sensor = dynamic_cast<CJynAidingSensor*>(adapter.get());
            sensor && !sensor->F_openPassBuffer(filter.F_getInitialDirection()))
            return false;
    // Also reached when no adapter was made, so a run without aiding sensors counts as a success.
    // In the loop above, adapters that are not a CJynAidingSensor are passed over, and a failure
    // returns with the adapters still in m_sensorAdapters.
    return true;
}

} // namespace Application_PelkorIns
