/*
 * Feeds ranges to beacons into the filter, giving each beacon a filter code out of ten.
 * F_feedCurrent looks up the code of the record's beacon, pushes the minimum deviation and
 * operating mode under it, then the range, and advances the reader. It also notes the code in
 * m_fedCodes, which F_takeMeasurementStatuses later turns into one status per code and empties.
 */
#include "engine/sensors/jyn_range_meter.h"

#include <algorithm>

namespace Application_PelkorIns
{

CJynRangeMeter::CJynRangeMeter(TNotification& notifier, Application_Readers_Ins::CReaderRangeMeter& reader,
                               const Business_Inertial::CRangeMeter& sensor, bool passBuffer)
    : CJynSimpleAidingSensor(notifier, sensor, passBuffer), m_reader(reader), m_sensor(sensor),
      m_instance(F_takeAdapterInstance(E_adapterCounter::rangeMeter))
{
    // The fill is needed because 0 is a possible beacon number: a zeroed table would look as if
    // beacon 0 held every code.
    m_beaconOfCode.fill(-1);
}

VORNA_SensorCode CJynRangeMeter::F_codeOfBeacon(std::uint16_t beaconId)
{
    std::size_t chosen = 0;
    for (std::size_t k = 0; k < m_beaconOfCode.size(); ++k)
    {
        if (m_beaconOfCode[k] == beaconId)
        {
            chosen = k;
            break;
        }
        // A free slot beats a used one, and among used slots the one fed longest ago wins. With
        // beacon 3 in slot 0, a new beacon 7 moves the choice to slot 1 and it stays there, while
        // the loop goes on in case a later slot already holds beacon 7.
        if (m_beaconOfCode[chosen] != -1 && (m_beaconOfCode[k] == -1 || m_lastFed[k] < m_lastFed[chosen]))
            chosen = k;
    }
    m_beaconOfCode[chosen] = beaconId;
    m_lastFed[chosen] = ++m_feeds;
    const char text[5] = {'l', 'b', '0', static_cast<char>('0' + chosen), '\0'};
    return F_sensorCode(text);
}

std::vector<std::int32_t> CJynRangeMeter::F_takeMeasurementStatuses()
{
    std::vector<std::int32_t> statuses;
    for (const VORNA_SensorCode code : m_fedCodes)
    {
        std::int32_t status = 0;
        // A status that cannot be read is given as 0, so the list keeps one entry per code, in the
        // order they were first fed.
        statuses.push_back(VORNA_GetSensorStatus(code, &status) == 0 ? status : 0);
    }
    m_fedCodes.clear();
    return statuses;
}

bool CJynRangeMeter::F_configure(bool gyroMount)
{
    if (m_instance >= c_limit)
        return F_tooMany();
    const VORNA_SensorCode code = F_sensorCode("lb00");
    P_setCodes({code});
    if (!F_installLeverArm(code) || !F_installMountingLocation(code, gyroMount))
        return false;
    return F_loadMinimumSd();
}

bool CJynRangeMeter::F_feedCurrent(std::int32_t direction,
                                   const Business_Processing::CProcessingTime& reference, std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode code = F_codeOfBeacon(record.beaconId);
    // The statuses read after the cycle are those of the beacon fed last.
    P_setCodes({code});
    if (std::find(m_fedCodes.begin(), m_fedCodes.end(), code) == m_fedCodes.end())
        m_fedCodes.push_back(code);
    if (!F_pushMinimumSd(code, F_getMinimumSd(0)) ||
        !F_pushOperatingMode(code, F_getOperatingMode(0, record.operatingMode)))
        return false;
    constexpr double c_degreesToRadians = 0.0174532925199433;
    VORNA_RangeRecord measurement{static_cast<double>(record.beaconId),
                                  record.latitude * c_degreesToRadians,
                                  record.longitude * c_degreesToRadians,
                                  -static_cast<double>(record.depth),
                                  record.range,
                                  static_cast<double>(F_getStandardDeviation(0, record.rangeSd)),
                                  F_getDelay(direction, reference)};
    if (const VORNA_Status status = VORNA_SetSensorRange(code, &measurement))
        return F_fail("failed to set VORNA sensor range", status);
    return F_advance(direction);
}

} // namespace Application_PelkorIns
