// Extended navigation outputs at an output point: the accelerations, rotation rates and rotation
// accelerations that the IMU step publishes for the IMU point, carried along a body lever arm and turned
// into the geographic frame and the output frame, with their standard deviations.
//
// Three levels: raw (the sensor's own increments), compensated (biases and scale factors corrected) and
// fully compensated (gravity and earth rate removed as well).
#ifndef VORNA_EXTENDED_NAVIGATION_H
#define VORNA_EXTENDED_NAVIGATION_H

#include "vorna/core/corrected_navigation.h"
#include "vorna/core/kalman_outputs.h"

inline constexpr int kExtendedNavCount = 52;
inline constexpr int kExtendedNavSdCount = 21;

// The record of VORNA_GetUserExtendedNavData (east already reported as −west). leverArm and
// misalignment may not be null here; userNav is the user navigation record of the same point.
void vorna_userExtendedNavData(const SampleOutputs& sample, const double* leverArm,
                               const double* misalignment, const double* rawNavigation, const double* userNav,
                               bool tiltEnabled, double* out);

// The record of VORNA_GetUserExtendedNavDataStdDev.
void vorna_userExtendedNavDataStdDev(const SampleOutputs& sample, const KalmanOutputs& kalman,
                                     double headingVariance, const double* leverArm,
                                     const double* misalignment, const double* rawNavigation,
                                     const double* rawCovariance, const double* userNav, bool tiltEnabled,
                                     double* out);

// Compensated specific force of the IMU point (body frame): the body acceleration with the normal
// gravity taken back out.
void vorna_compensatedSpecificForce(const SampleOutputs& sample, double* out);

// f + α × L + ω × (ω × L): a body vector of the IMU point carried to the output point.
void vorna_transferToOutputPoint(const double* f, const double* alpha, const double* omega,
                                 const double* leverArm, double* out);

#endif  // VORNA_EXTENDED_NAVIGATION_H
