#pragma once

// The sensor values of Imu2 0x10 are whole counts of the raw measurement units, each the increment
// over one sample: a thousandth of an arcsecond of rotation for a gyro, 0.1 um/s of speed for an
// accelerometer. The IMU packet holds the increments in rad and m/s; the writer, the check of
// deciphered values and the sample log writer all read and write the counts through these units.

#include "decoder/pelkor_records.h"

#include <array>
#include <numbers>

namespace Application_PelkorDecode
{

constexpr double c_radianPerFogCount = std::numbers::pi / 648000000.0;
constexpr double c_speedPerAccCount = 1.0e-7;

// The unit of the count of sensor index (fog1, fog2, fog3, acc1, acc2, acc3).
constexpr double F_unitOfCount(std::size_t index)
{
    return index < 3 ? c_radianPerFogCount : c_speedPerAccCount;
}

// fog1 to fog3 in rad and acc1 to acc3 in m/s.
inline std::array<float, 6> F_imu2V10Increments(const Communication_Protocol_Pelkor::_S_insImu2V10& record)
{
    const std::int32_t counts[6] = {record.fog1, record.fog2, record.fog3,
                                    record.acc1, record.acc2, record.acc3};
    std::array<float, 6> increments{};
    for (std::size_t i = 0; i < increments.size(); ++i)
        increments[i] = static_cast<float>(static_cast<double>(counts[i]) * F_unitOfCount(i));
    return increments;
}

} // namespace Application_PelkorDecode
