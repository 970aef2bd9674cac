/*
 * Checks one navigation sample against the motion limits and for NaN or infinity, then either
 * accepts it or draws on a stored solution. The store is seeded from the current sample while its
 * taken mark is 0. Each kind of failure raises its own flag; a sample without one becomes the new
 * stored solution, while a flagged one leaves the store as it was. Both paths finish by writing
 * the diagonals of the two scale matrices. The memory between samples lives in the caller's
 * LastValidSolution, so the same object must be passed every time.
 */
#include "vorna/core/validity_guard.h"

#include <cmath>

#include "vorna/core/vector3.h"

namespace {

// x·0 is 0 for a finite x and NaN for NaN and ±∞, so a sum tells whether any value is not finite.
// Four sums side by side keep the additions from waiting on each other.
bool anyNonFinite(const double* values, int count) {
  // The main loop takes whole groups of four and the tail adds the rest to the first sum: with
  // count 9, two passes cover 0 to 7 and the tail takes 8. The scan relies on IEEE arithmetic; if
  // the build let x * 0.0 be folded to 0, it would find nothing.
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    for (int k = 0; k < 4; ++k) sums[k] += values[i + k] * 0.0;
  }
  for (; i < count; ++i) sums[0] += values[i] * 0.0;
  const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
  return sum != 0.0 || std::isnan(sum);
}

bool scanNonFinite(const CorrectedSolution& c, const LblBeaconTable& beacons, const GuardedSolution& s,
                   const double* velocityIncrement) {
  bool found = !std::isfinite(s.altitude) || !std::isfinite(c.odometerScaleFactor) ||
               !std::isfinite(c.group9) || !std::isfinite(c.group11) || !std::isfinite(c.leverArm18) ||
               !std::isfinite(c.leverArm20);
  found |=
      anyNonFinite(s.angleIncrement, 3) || anyNonFinite(velocityIncrement, 3) || anyNonFinite(s.velocity, 3);
  found |=
      anyNonFinite(s.gyroBias, 3) || anyNonFinite(s.accelerometerBias, 3) || anyNonFinite(s.waterCurrent, 2);
  found |= anyNonFinite(c.leverArm16, 3) || anyNonFinite(c.leverArm17, 2) || anyNonFinite(c.leverArm19, 2) ||
           anyNonFinite(c.leverArm21, 3);
  found |= anyNonFinite(c.group8, 2) || anyNonFinite(c.group10, 2);
  found |= anyNonFinite(s.attitudeQuat, 4) || anyNonFinite(s.positionQuat, 4) ||
           anyNonFinite(c.odometerMisalignment, 4);
  found |= anyNonFinite(s.gyroScaleMatrix, 9) || anyNonFinite(s.accelerometerScaleMatrix, 9);
  // The misalignment table is read as one run of doubles, 4 per sensor, so its rows must stay
  // contiguous.
  found |=
      anyNonFinite(&c.speedMisalignment[0][0], 4 * kSpeedSensorCount) || anyNonFinite(c.speedScaleFactor, 3);
  found |= anyNonFinite(&beacons.position[0][0], 3 * kLblBeaconCount);
  return found;
}

void diagonal(const double* m, double* d) {
  d[0] = m[0];
  d[1] = m[4];
  d[2] = m[8];
}

}  // namespace

void vorna_navigationValidityGuard(const VehicleLimits& limits, const CorrectedSolution& corrected,
                                   const LblBeaconTable& beacons, const double* velocityIncrement,
                                   LastValidSolution& lastValid, GuardOutput& io, GuardFlags& flags) {
  GuardedSolution& s = io.solution;
  if (lastValid.taken == 0) {
    lastValid.solution = s;
    lastValid.taken = 1;
  }
  // A NaN altitude compares as not greater, so this flag stays 0 and the scan further down has to
  // catch it.
  flags.altitudeSaturated = s.altitude > limits.maximumAltitude ? 1 : 0;
  flags.nonFiniteValue = 0;

  // A velocity over the limit or with a non-finite component fails; the last valid velocity is not
  // touched, so a fallback restores a velocity that was actually flown.
  bool velocitySaturated = vorna_norm3(s.velocity) > limits.maximumSpeed[0];
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(s.velocity[i])) {
      velocitySaturated = true;
      flags.nonFiniteValue = 1;
    }
  }
  flags.velocitySaturated = velocitySaturated ? 1 : 0;
  flags.angularIncrementSaturated = vorna_norm3(s.angleIncrement) > limits.maximumAngleIncrement ? 1 : 0;
  flags.velocityIncrementSaturated = vorna_norm3(velocityIncrement) > limits.maximumVelocityIncrement ? 1 : 0;
  // Only ever raises the flag, so a hit found in the velocity loop is kept.
  if (scanNonFinite(corrected, beacons, s, velocityIncrement)) flags.nonFiniteValue = 1;

  const bool failed = flags.altitudeSaturated != 0 || flags.velocitySaturated != 0 ||
                      flags.angularIncrementSaturated != 0 || flags.velocityIncrementSaturated != 0 ||
                      flags.nonFiniteValue != 0;
  if (!failed) {
    flags.fallbackApplied = 0;
    lastValid.solution = s;
  } else {
    flags.fallbackApplied = 1;
    const GuardedSolution& saved = lastValid.solution;
    vorna_copy4(saved.attitudeQuat, s.attitudeQuat);
    vorna_copy4(saved.positionQuat, s.positionQuat);
    vorna_copy3(saved.velocity, s.velocity);
    vorna_copy3(saved.gyroBias, s.gyroBias);
    vorna_copy3(saved.accelerometerBias, s.accelerometerBias);
    s.waterCurrent[0] = saved.waterCurrent[0];
    s.waterCurrent[1] = saved.waterCurrent[1];
    vorna_copy3(saved.angleIncrement, s.angleIncrement);
    s.altitude = saved.altitude;
    diagonal(saved.gyroScaleMatrix, io.gyroScaleDiagonal);
    diagonal(saved.accelerometerScaleMatrix, io.accelerometerScaleDiagonal);
    // Leaves here because the statements below would replace the saved diagonals with those of the
    // rejected sample.
    return;
  }
  diagonal(s.gyroScaleMatrix, io.gyroScaleDiagonal);
  diagonal(s.accelerometerScaleMatrix, io.accelerometerScaleDiagonal);
}
