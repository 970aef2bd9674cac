// Rotations of sensor and IMU mountings: angle records (heading, roll, pitch) to quaternions and back,
// the rough orientation codes of the IMU body and the body quaternion built from rough code and fine
// angles. Quaternions are scalar first.
#ifndef VORNA_MOUNTING_ROTATIONS_H
#define VORNA_MOUNTING_ROTATIONS_H

#include <cstdint>

#include "vorna/vorna.h"

inline constexpr std::int32_t kRoughMisalignmentCount = 24;  // codes 0 to 23

// q = Qzyx(yaw = -heading, pitch = pitch, roll = roll).
void vorna_sensorAnglesToQuat(double heading, double roll, double pitch, double* q);
// The inverse of vorna_sensorAnglesToQuat (heading = -yaw).
SensorAngles vorna_quatToSensorAngles(const double* q);
// Fine quaternion of an angle record: Qzyx(yaw = heading, pitch = -pitch, roll = -roll).
void vorna_fineAnglesToQuat(const SensorAngles& angles, double* q);
// A rough code as stored: 0 to 22 kept, anything else 23.
std::int32_t vorna_roughMisalignmentCode(std::int32_t code);
// The rough quaternion of a code (clamped first).
void vorna_roughMisalignmentQuat(std::int32_t code, double* q);
// Body quaternion F(fine) ⊗ R(rough).
void vorna_bodyMisalignmentQuat(std::int32_t roughCode, const SensorAngles& fine, double* q);

#endif  // VORNA_MOUNTING_ROTATIONS_H
