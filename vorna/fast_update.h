// Fast update: a navigation output extrapolated over a short span from one angle and one velocity
// increment, without running the IMU or the Kalman step, and the heave records extrapolated with it.
#ifndef VORNA_FAST_UPDATE_H
#define VORNA_FAST_UPDATE_H

#include "vorna/heave_module.h"

struct FastPropagationInputs {
  const double* angleIncrement;      // rad, sensor axes
  const double* velocityIncrement;   // m/s, sensor axes
  double incrementPeriod;            // Δt (s)
  double span;                       // T (s), for the position
  double latitude;                   // rad
  double velocity[3];                // north, west, up (m/s)
  const double* positionQuat;        // q_Geo,v of the state record
  const double* attitudeQuat;        // q_bv of the state record
  double minusAzimuthOffset;         // −C
  const double* geographicAttitude;  // q_nb of the prepared user data
  const double* gravity;             // g of the prepared user data, as stored
  const double* bodyMisalignment;    // m
  double imuPeriod;                  // T_s
};

struct FastPropagationResult {
  double attitudeQuat[4];  // q_bv⁺, not normalised
  double heading, roll, pitch;
  double latitudeIncrement, longitudeIncrement, altitudeIncrement;
  double velocity[3];  // north, west, up
};

FastPropagationResult vorna_fastPropagation(const FastPropagationInputs& in);
// Published = current records advanced by Δt with their rates.
void vorna_heaveOutputExtrapolation(HeavePublication& p, double dt);

#endif  // VORNA_FAST_UPDATE_H
