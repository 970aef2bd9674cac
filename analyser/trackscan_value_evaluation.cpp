/*
 * Turns one field value into the number used for its key and updates the run and record state
 * along the way. F_evaluateValue converts the value with F_toNumber, then its key index leads it
 * through the status table, the operating-mode table or the closing switch. A false result refuses
 * the value, because it is no number or because its sensor is not present. The order of the keys
 * matters: the pairing code reads aiding flags left by status keys, and the heading test reads the
 * latitude cosine left by an earlier latitude.
 */
#include "analyser/trackscan_worker_thread.h"

#include <cmath>
#include <limits>

namespace Application_Trackscan
{

using Business_DataIO::CValue;

namespace
{

constexpr double c_pi = 3.14159265358979323846;

// One row ties a key to the sensor that must be present and to three masks for the raw word of a
// recording that is not processed. Without the received bit the status is 0; otherwise rejected
// gives 1 before used gives 2, and received alone gives 1. For key 19, 0x3000 gives 2 and 0xB000
// gives 1.
struct _S_statusBits
{
    int m_key;
    const char* m_sensor;
    uint32_t m_received;
    uint32_t m_rejected;
    uint32_t m_used;
};

// The recording's status bits of each sensor in its status word.
constexpr _S_statusBits c_statusBits[] = {
    {19, "GPS_1", 0x1000, 0x8000, 0x2000},
    {20, "GPS_2", 0x10, 0x80, 0x20},
    {21, "DMI", 0x100, 0x800, 0x200},
    {22, "DVL_WT_1", 0x1, 0x8, 0x2},
    {25, "DVL_BT_1", 0x100, 0x800, 0x200},
    {29, "DEPTH", 0x100000, 0x800000, 0x200000},
    {32, "USBL_1", 0x10000, 0x80000, 0x20000},
    {35, "USBL_2", 0x100, 0x800, 0x200},
    {38, "LBL", 0x1000000, 0x8000000, 0x2000000},
};

// The operating-mode keys and their sensors.
constexpr std::pair<int, const char*> c_modeSensors[] = {
    {23, "DVL_WT_1"}, {26, "DVL_BT_1"}, {30, "DEPTH"}, {33, "USBL_1"}, {36, "USBL_2"}, {39, "LBL"},
};

// The number and the raw word (the low 32 bits of the integer) of a value; false for no number.
bool F_toNumber(const CValue& value, float& number, uint32_t& raw)
{
    switch (value.F_getType())
    {
    case CValue::E_byte:
        raw = value.F_getByte();
        number = static_cast<float>(value.F_getByte());
        return true;
    case CValue::E_word:
        raw = value.F_getWord();
        number = static_cast<float>(value.F_getWord());
        return true;
    case CValue::E_dword:
        raw = value.F_getDword();
        number = static_cast<float>(value.F_getDword());
        return true;
    case CValue::E_uint64:
        raw = static_cast<uint32_t>(value.F_getUInt64());
        number = static_cast<float>(value.F_getUInt64());
        return true;
    case CValue::E_char:
        raw = static_cast<uint32_t>(static_cast<int32_t>(value.F_getChar()));
        number = static_cast<float>(value.F_getChar());
        return true;
    case CValue::E_short:
        raw = static_cast<uint32_t>(static_cast<int32_t>(value.F_getShort()));
        number = static_cast<float>(value.F_getShort());
        return true;
    case CValue::E_int:
        raw = static_cast<uint32_t>(value.F_getInt());
        number = static_cast<float>(value.F_getInt());
        return true;
    case CValue::E_date:
        raw = static_cast<uint32_t>(static_cast<uint64_t>(value.F_getDate()));
        number = static_cast<float>(value.F_getDate());
        return true;
    case CValue::E_float:
        number = value.F_getFloat();
        // A status held as a real: its whole part is the word (a NaN or a huge value gives 0).
        raw = std::isfinite(number) && std::fabs(number) < 4.0e9F
                  ? static_cast<uint32_t>(static_cast<int64_t>(number))
                  : 0U;
        return true;
    case CValue::E_double:
    {
        const double real = value.F_getDouble();
        number = static_cast<float>(real);
        // The cast goes through int64_t because turning a negative real straight into an unsigned
        // type is undefined; -1.5 becomes -1 and then 0xFFFFFFFF.
        raw = std::isfinite(real) && std::fabs(real) < 4.0e9
                  ? static_cast<uint32_t>(static_cast<int64_t>(real))
                  : 0U;
        return true;
    }
    default:
        return false;
    }
}

// Beyond any IMU's increment over one sample in rad or m/s (values of integer counts read as the bits
// of floats fall beyond it, or below the smallest normal float).
constexpr double c_measurableImuLimit = 1.0e4;

} // namespace

// Only reals are tested; a value of another type passes. Zero passes too, but a NaN, an infinity
// or a subnormal does not: the integer 1000 read as float bits is about 1.4e-42, under the
// smallest normal float of about 1.2e-38, and is refused.
bool CTrackscanWorkerThread::F_isMeasurableImuValue(const CValue& value)
{
    double real = 0.0;
    if (value.F_getType() == CValue::E_float)
        real = value.F_getFloat();
    else if (value.F_getType() == CValue::E_double)
        real = value.F_getDouble();
    else
        return true;
    const double magnitude = std::fabs(real);
    return std::isfinite(real) && magnitude <= c_measurableImuLimit &&
           (magnitude == 0.0 || magnitude >= std::numeric_limits<float>::min());
}

bool CTrackscanWorkerThread::F_evaluateValue(int keyIndex, const CValue& value, float& number,
                                             _S_runState& run, _S_recordState& record)
{
    uint32_t raw = 0;
    if (!F_toNumber(value, number, raw))
        return false;
    TSensorTable& sensors = m_insInformation.m_sensors;
    // The sensor check of the status and operating-mode keys: an absent sensor's value is refused.
    // The lookup adds no entry, so that the report lists only the recording's sensors.
    const auto sensorPresent = [&](const char* id)
    {
        const auto found = sensors.find(id);
        record.m_sensorFlag = found != sensors.end() && found->second.m_present;
        return record.m_sensorFlag;
    };

    for (const _S_statusBits& bits : c_statusBits)
    {
        if (bits.m_key != keyIndex)
            continue;
        if (!sensorPresent(bits.m_sensor))
            return false;
        float status = 0.0F;
        // A processed file's status is taken from the low byte. With the standard status 0 stays
        // 0, 1 and 2 become 2 and the rest 1; with the user status 0 and 1 stay and higher values
        // become 2. The standard flag is tested first, so it wins when both are set.
        const uint32_t r = raw & 0xFF;
        if (m_processedFile && m_standardStatus)
            status = r == 0 ? 0.0F : r <= 2 ? 2.0F : 1.0F;
        else if (m_processedFile && m_userStatus)
            status = r <= 1 ? static_cast<float>(r) : 2.0F;
        else if (m_processedFile)
            status = static_cast<float>(r);
        else
            status = (raw & bits.m_received) == 0   ? 0.0F
                     : (raw & bits.m_rejected) != 0 ? 1.0F
                     : (raw & bits.m_used) != 0     ? 2.0F
                                                    : 1.0F;
        if (m_processedFile)
        {
            // For these three keys the lowest status of the record is kept: after a 1, a later 2
            // also gives 1. The other keys take each value as it comes.
            float* worst = keyIndex == 19   ? &record.m_worstGps1
                           : keyIndex == 20 ? &record.m_worstGps2
                           : keyIndex == 21 ? &record.m_worstDmi
                                            : nullptr;
            if (worst != nullptr)
            {
                status = std::min(status, *worst);
                *worst = status;
            }
        }
        number = status;
        if (status == 2.0F)
        {
            if (keyIndex == 19 || keyIndex == 20 || keyIndex == 32 || keyIndex == 35 || keyIndex == 38)
                record.m_positionAiding = true;
            else if (keyIndex == 21 || keyIndex == 22 || keyIndex == 25)
                record.m_speedAiding = true;
        }
        return true;
    }
    for (const auto& [key, sensor] : c_modeSensors)
    {
        if (key != keyIndex)
            continue;
        if (!sensorPresent(sensor))
            return false;
        if (m_processedFile)
        {
            // Code 5 gives 2 and code 4 gives 1 for every mode key. For the remaining codes key 23
            // gives 0, while the other keys give 0 for code 1 and 3 otherwise, so code 7 is 0 for
            // key 23 and 3 for key 26.
            const uint32_t r = raw & 0xFF;
            if (r == 5)
                number = 2.0F;
            else if (r == 4)
                number = 1.0F;
            else if (keyIndex == 23)
                number = 0.0F;
            else
                number = r == 1 ? 0.0F : 3.0F;
        }
        return true;
    }

    switch (keyIndex)
    {
    case 1:
        run.m_latitudeCosine = static_cast<float>(std::cos(static_cast<double>(number) * c_pi / 180.0));
        record.m_latitude = number;
        break;
    case 2:
        record.m_longitude = number;
        break;
    case 4:
        // The state only climbs: a negative start becomes 0 at a zero word and 1 at the first
        // non-zero one, and a 1 is not lowered here.
        if (run.m_imuState < 1)
        {
            if (raw != 0)
                run.m_imuState = 1;
            else if (run.m_imuState < 0)
                run.m_imuState = 0;
        }
        number = raw != 0 ? 1.0F : 0.0F;
        break;
    case 5:
        number = 1.0F;
        run.m_utc = true;
        break;
    case 10:
        record.m_northingSd = number;
        break;
    case 11:
        record.m_eastingSd = number;
        break;
    case 16:
        // Both flags latch, and neither changes here once the heading performance is reached. The
        // value is scaled by the latitude cosine for the limit test, so 0.2 at latitude 60 counts
        // as 0.1, but it is compared unscaled with 5.
        if (!run.m_headingPerformance)
        {
            if (number * run.m_latitudeCosine <= run.m_fogLimit)
                run.m_headingPerformance = true;
            if (!run.m_initialAlignment && number >= 5.0F)
                run.m_initialAlignment = true;
        }
        break;
    case 41:
        // Position aiding weighs 2 and speed aiding 1, so both give 3. A status key evaluated
        // after this one no longer counts in the code.
        record.m_pairingCode = 2 * (record.m_positionAiding ? 1 : 0) + (record.m_speedAiding ? 1 : 0);
        number = static_cast<float>(record.m_pairingCode);
        break;
    case 42:
        if ((raw & 0x2) == 0)
            run.m_roughAlignment = false;
        break;
    case 43:
        if (!record.m_zupt && (raw & 0x10000) != 0)
        {
            record.m_zupt = true;
            sensors["ZUPT"].m_present = true;
        }
        // Applies only while the rough alignment still holds, so a key 42 that ended it earlier
        // leaves this flag as it was.
        if (run.m_roughAlignment && (raw & 0x10000) != 0 && (raw & 0x20000) == 0)
            run.m_staticRoughAlignment = false;
        break;
    default:
        break;
    }
    return true;
}

} // namespace Application_Trackscan
