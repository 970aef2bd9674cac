#pragma once

#include <cstdint>

// Axes of the operating modes and standard deviations of an aiding sensor.
namespace Business_Processing_Ins::SensorAxis
{

constexpr int32_t all = 0;
constexpr int32_t horizontal = 1;
constexpr int32_t vertical = 2;
constexpr int32_t xs1 = 3;
constexpr int32_t xs2 = 4;
constexpr int32_t xs3 = 5;

} // namespace Business_Processing_Ins::SensorAxis
