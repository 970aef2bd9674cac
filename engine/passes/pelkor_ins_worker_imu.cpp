// The IMU rate measured from the first records of the IMU data, and the filter library's
// interface version.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "foundation/imu_frequency_detector.h"
#include "vorna/vorna.h"

#include <algorithm>

namespace Application_PelkorIns
{

namespace
{

// The nominal rates that the filter processes; 25 and 20 Hz are nominal rates of the detector
// that the filter does not accept.
bool F_isProcessedRate(double nominal)
{
    return nominal != 25.0 && nominal != 20.0;
}

} // namespace

// Feeds the reader's records to the detector from the first one on, until a rate is available
// after minCount accepted samples in a row, the data end or the record limit is passed. frequency
// is written only on success, while equipmentType and sensorFrame are taken from the first record
// even when the detection then fails.
bool CPelkorInsWorkerThread::F_detectImuFrequency(TParameters& /*parameters*/, int32_t& equipmentType,
                                                  int32_t& sensorFrame, uint32_t& frequency)
{
    const auto& general = m_settings->m_general;
    if (!m_imuReader)
    {
        P_sendMessage(E_error, MessageId::imuFrequencyNotDetected);
        return false;
    }
    // The clamp comes before the narrowing: a setting of 70000 becomes 65535, where the cast alone
    // would wrap it to 4464, and a negative one becomes 0.
    const auto maxStep =
        static_cast<std::uint16_t>(std::clamp<int32_t>(general.m_maxConsecutivMissed.F_getInt(), 0, 0xFFFF));
    const uint32_t minCount = general.m_imuFrequencyDetection.m_minPacketCount.F_getUInt();
    const uint32_t maxCount = general.m_imuFrequencyDetection.m_maxPacketCount.F_getUInt();

    Application_Readers_Ins::CReaderImu& reader = *m_imuReader;
    reader.F_goToFirst();
    Business_Inertial::CImuFrequencyDetector detector(maxStep);
    uint32_t consecutive = 0;
    uint32_t records = 0;
    bool detected = false;
    bool first = true;
    for (;;)
    {
        Business_Processing::CProcessingTime time;
        const bool read = reader.F_readNext(time);
        if (read)
            ++records;
        if (!read)
            break;
        if (first)
        {
            first = false;
            equipmentType = static_cast<int32_t>(reader.F_getData().systemType);
            sensorFrame = static_cast<int32_t>(reader.F_getData().dataType);
        }
        // 0.1 ms units, within the detector's day.
        const int64_t units = time.F_getElapsedTime().F_getTicks() / 1000;
        const int64_t modulo = Business_Inertial::CImuFrequencyDetector::c_timeModulo;
        // The remainder of a negative number is negative or zero in C++, so the modulo is added
        // and the remainder taken again: -5 units give c_timeModulo - 5, and the unsigned cast
        // gets no negative value.
        const auto dayUnits = static_cast<uint32_t>(((units % modulo) + modulo) % modulo);
        if (!detector.F_addSample(reader.F_getData().frameCounter, dayUnits))
        {
            // A refused sample starts the count again and withdraws a rate found before it. The
            // refused record itself is not added to the reset detector.
            detected = false;
            detector.P_reset();
            consecutive = 0;
        }
        else
        {
            ++consecutive;
            detected = detector.F_isRateAvailable();
            if (detected && consecutive >= minCount)
                break;
        }
        // Tested after the sample is used, so a limit of 1000 ends the loop at record 1001. A rate
        // available by then is accepted even when fewer than minCount samples came in a row.
        if (records > maxCount)
            break;
    }
    reader.F_goToFirst();

    if (!detected)
    {
        P_sendMessage(E_error, MessageId::imuFrequencyNotDetected);
        return false;
    }
    // Adding 0.5 before the cast rounds to the nearest whole rate: 199.6 gives 200, not 199.
    const auto measured = static_cast<uint32_t>(detector.F_getRate() + 0.5);
    double nominal = 0.0;
    if (!Business_Inertial::CImuFrequencyDetector::F_toNominalFrequency(measured, nominal))
    {
        P_sendMessage(E_error, MessageId::imuFrequencyBad, {measured});
        return false;
    }
    if (!F_isProcessedRate(nominal))
    {
        P_sendMessage(E_error, MessageId::imuFrequencyUnsupported, {static_cast<int>(nominal)});
        return false;
    }
    frequency = static_cast<uint32_t>(nominal);
    return true;
}

bool CPelkorInsWorkerThread::F_checkVornaVersion()
{
    const char* version = VORNA_GetVornaVersion();
    P_sendMessage(E_info, MessageId::vornaVersion, {version ? version : ""});
    int32_t apiVersion = 0;
    const VORNA_Status status = VORNA_GetApiVersion(&apiVersion);
    if (status != VORNA_STATUS_OK)
    {
        // The run would otherwise end here with no reason given.
        P_sendMessage(E_error, MessageId::vornaApiVersionFailed, {F_getVornaStatusText(status)});
        return false;
    }
    // Interface versions 12 and 0 both pass; with another one the run is refused.
    if (apiVersion != 12 && apiVersion != 0)
    {
        P_sendMessage(E_error, MessageId::vornaIncompatible);
        return false;
    }
    return true;
}

} // namespace Application_PelkorIns
