// Validity guard of the corrected navigation solution: the motion limits of the vehicle type and a scan
// for non-finite values. A failing sample gets the core quantities of the last valid solution back and
// the failures are reported as six flags.
#ifndef VORNA_CORE_VALIDITY_GUARD_H
#define VORNA_CORE_VALIDITY_GUARD_H

#include <cstdint>

#include "vorna/core/kalman_correction.h"

// Motion limits of the vehicle type.
struct VehicleLimits {
  double maximumSpeed[3];           // m/s, per axis
  double maximumAltitude;           // m
  double maximumAngleIncrement;     // rad per IMU sample
  double maximumVelocityIncrement;  // m/s per IMU sample
};

// The core quantities that the guard checks and replaces.
struct GuardedSolution {
  double attitudeQuat[4];
  double positionQuat[4];
  double altitude;
  double velocity[3];
  double gyroBias[3];
  double gyroScaleMatrix[9];
  double accelerometerBias[3];
  double accelerometerScaleMatrix[9];
  double waterCurrent[2];
  double angleIncrement[3];
};

struct GuardFlags {
  std::uint8_t altitudeSaturated;
  std::uint8_t velocitySaturated;
  std::uint8_t angularIncrementSaturated;
  std::uint8_t velocityIncrementSaturated;
  std::uint8_t nonFiniteValue;
  std::uint8_t fallbackApplied;
};

struct LastValidSolution {
  std::uint8_t taken;
  GuardedSolution solution;
};

// The guarded set of one sample with the diagonals of its scale-factor matrices.
struct GuardOutput {
  GuardedSolution solution;
  double gyroScaleDiagonal[3];
  double accelerometerScaleDiagonal[3];
};

// Checks the corrected solution (its core quantities already copied into io.solution, with the angle
// increment of the sample) and the velocity increment; on a failure io.solution gets the last valid one.
// On a velocity-limit breach the last valid velocity is kept as it is.
void vorna_navigationValidityGuard(const VehicleLimits& limits, const CorrectedSolution& corrected,
                                   const LblBeaconTable& beacons, const double* velocityIncrement,
                                   LastValidSolution& lastValid, GuardOutput& io, GuardFlags& flags);

#endif  // VORNA_CORE_VALIDITY_GUARD_H
