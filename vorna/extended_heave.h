// Extended heave outputs: heave, surge and sway accelerations of an output point and their rates of
// change, by rigid-body transfer of the IMU point's geographic motion, in the horizontal heading frame
// (surge along the heading, sway to its left, heave up), with their standard deviations.
#ifndef VORNA_EXTENDED_HEAVE_H
#define VORNA_EXTENDED_HEAVE_H

#include "vorna/core/corrected_navigation.h"
#include "vorna/core/kalman_outputs.h"

inline constexpr int kExtendedHeaveCount = 6;

// The IMU point's motion in the geographic frame (north, west, up).
struct HeaveMotion {
  double acceleration[3];          // a_n, m/s²
  double accelerationChange[3];    // ȧ_n, m/s³
  double rate[3];                  // ω_n, rad/s
  double angularAcceleration[3];   // α_n, rad/s²
  double rateSecondDifference[3];  // j, rad/s³
};

HeaveMotion vorna_heaveMotion(const SampleOutputs& sample);

// out: heave, surge, sway accelerations, then their rates. leverArm: body frame (not null here);
// heading, roll, pitch: the attitude of the output point (rad).
void vorna_extendedHeaveData(const HeaveMotion& motion, const double* leverArm, double heading, double roll,
                             double pitch, double* out);

// Standard deviations of the same six values. leverArm and misalignment may not be null here;
// qnb turns body vectors into the geographic frame.
void vorna_extendedHeaveDataStdDev(const HeaveMotion& motion, const KalmanOutputs& kalman, const double* qnb,
                                   const double* leverArm, const double* misalignment, double heading,
                                   double* out);

#endif  // VORNA_EXTENDED_HEAVE_H
