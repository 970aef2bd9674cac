/*
 * Converts mounting angles to quaternions and back, and combines a coarse orientation from a table
 * with a fine rotation. The functions differ mainly in which angles they negate, so sensor angles
 * and fine angles must not be passed to each other's conversion.
 */
#include "vorna/mounting_rotations.h"

#include "vorna/attitude.h"

namespace {

constexpr double s = 0.7071067811865476;
constexpr double h = 0.5;

// Each row has unit norm (s² + s² = 1, 4h² = 1), and the rows are the 24 distinct rotations that
// carry coordinate axes onto coordinate axes. The row number is the rough code, so the order must
// stay.
constexpr double kRoughQuats[kRoughMisalignmentCount][4] = {
    {1, 0, 0, 0},   {s, -s, 0, 0},  {0, 1, 0, 0},   {-s, -s, 0, 0},  {0, 0, 0, 1},   {0, 0, -s, -s},
    {0, 0, 1, 0},   {0, 0, s, -s},  {s, 0, 0, -s},  {h, -h, -h, -h}, {0, -s, -s, 0}, {h, h, h, -h},
    {s, 0, 0, s},   {h, -h, h, h},  {0, s, -s, 0},  {h, h, -h, h},   {h, h, h, h},   {s, 0, s, 0},
    {h, -h, h, -h}, {0, -s, 0, -s}, {h, h, -h, -h}, {s, 0, -s, 0},   {h, -h, -h, h}, {0, s, 0, -s},
};

}  // namespace

void vorna_sensorAnglesToQuat(double heading, double roll, double pitch, double* q) {
  vorna_eulerZyxToQuat(-heading, pitch, roll, q);
}

SensorAngles vorna_quatToSensorAngles(const double* q) {
  double yaw = 0.0;
  double pitch = 0.0;
  double roll = 0.0;
  vorna_quatToEulerZyx(q, &yaw, &pitch, &roll);
  return SensorAngles{-yaw, roll, pitch};
}

void vorna_fineAnglesToQuat(const SensorAngles& angles, double* q) {
  vorna_eulerZyxToQuat(angles.heading, -angles.pitch, -angles.roll, q);
}

// Codes such as −1 or 99 become 23, so the result is always a valid row of the table.
std::int32_t vorna_roughMisalignmentCode(std::int32_t code) { return code >= 0 && code <= 22 ? code : 23; }

void vorna_roughMisalignmentQuat(std::int32_t code, double* q) {
  const double* r = kRoughQuats[vorna_roughMisalignmentCode(code)];
  for (int k = 0; k < 4; ++k) q[k] = r[k];
}

void vorna_bodyMisalignmentQuat(std::int32_t roughCode, const SensorAngles& fine, double* q) {
  double f[4];
  double r[4];
  vorna_fineAnglesToQuat(fine, f);
  vorna_roughMisalignmentQuat(roughCode, r);
  vorna_quatMultiply(f, r, q);
}
