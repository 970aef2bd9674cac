/*
 * Turns a navigation state record into start values for the backward run. The record holds the
 * position quaternion at 0 to 3, altitude at 4, velocity at 5 to 7 and the attitude quaternion
 * from 8. vorna_backwardStartValues only reads it, while vorna_backwardStartConditions first
 * writes the alignment state and uncertainties into the shared state.
 */
#include "vorna/backward_start.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kTwoDegrees = 0.03490658503988659;

}  // namespace

BackwardStartUncertainty vorna_backwardStartUncertainty() {
  return {0.00015698587127158556, 100.0, {10.0, 10.0, 10.0}, kTwoDegrees, kTwoDegrees};
}

BackwardStartConditions vorna_backwardStartValues(const double* s) {
  BackwardStartConditions out{};
  const double q0 = s[0], q1 = s[1], q2 = s[2], q3 = s[3];
  const double r10 = 2.0 * (q1 * q2 + q0 * q3);
  const double r11 = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
  // The same matrix elements as in vorna_positionLatLon, but the longitude is not raised by 2π
  // when negative.
  out.latitude = vorna_atan2Safe(2.0 * (q2 * q3 - q0 * q1), std::sqrt(r10 * r10 + r11 * r11));
  out.longitude = vorna_atan2Safe(2.0 * (q1 * q3 + q0 * q2), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3);
  out.minusAzimuthOffset = -vorna_atan2Safe(r11, r10);
  out.altitude = s[4];
  for (int i = 0; i < 3; ++i) out.velocity[i] = s[5 + i];
  vorna_attitudeAngles(s + 8, &out.headingInFrame, &out.roll, &out.pitch);
  return out;
}

BackwardStartConditions vorna_backwardStartConditions(VornaState& state, const double* s,
                                                      const BackwardStartUncertainty& uncertainty) {
  state.configuration.alignmentState = 4;
  // A reference into the library state, so the values written stay in force after the return.
  InitialUncertainty& u = state.libraryConstants.initialUncertainty;
  u.horizontalPosition = uncertainty.horizontalPosition;
  u.altitude = uncertainty.altitude;
  for (int i = 0; i < 3; ++i) u.velocity[i] = uncertainty.velocity[i];
  u.level = uncertainty.level;
  // Without heading alignment the initialisation keeps the heading in its not-aligned component.
  u.headingNotAligned = uncertainty.heading;
  u.headingAligned = 0.0;
  return vorna_backwardStartValues(s);
}
