// The outputs of a Kalman cycle: the error-state covariance of the sigma points and what the library
// reads of it until the next cycle (covariance blocks and standard deviations in physical units, the
// heading and horizontal-position variances, the base covariance of the forward/backward merge), the
// gravity-disturbance vector of the strapdown step, the reference fix of the gyrocompass logic and the
// derived user values.
//
// Every cycle publishes the gravity disturbance and the two variances; the rest only when the closing
// sample did not fall back, so a fallback cycle leaves the outputs of the last good one. Rates derived
// from angle increments use the IMU's own rate.
#ifndef VORNA_CORE_KALMAN_OUTPUTS_H
#define VORNA_CORE_KALMAN_OUTPUTS_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"

struct VornaState;

struct KalmanOutputs {
  double gravityDisturbance[3];       // m/s²
  double horizontalPositionVariance;  // rad²
  // Converted blocks, 3 × 3 column by column.
  double positionCovarianceBlock[9];  // rad²
  double altitudeVariance;            // m²
  double velocityCovarianceBlock[9];  // (m/s)²
  double attitudeCovarianceBlock[9];  // rad²
  double gyroBiasCovarianceBlock[9];  // (rad/s)²
  double gyroScaleFactorCovarianceBlock[9];
  double accBiasCovarianceBlock[9];  // (m/s²)²
  // Standard deviations in physical units (zero for absent groups).
  double gyroBiasSd[3];
  double gyroScaleFactorSd[3];
  double accBiasSd[3];
  double accScaleFactorSd[3];
  double speedScaleFactorSd;
  double speedMisalignmentSd[2];  // pitch, heading (the order of the group's states)
  double currentSd[2];            // north, west
  double displacementScaleFactorSd;
  double displacementMisalignmentSd[2];  // pitch, heading
  double leverArmASd[3];
  double positionLeverArmSd[6];  // sensor 1 X, Y, Z, sensor 2 X, Y, Z
  double speedLeverArmSd[3];
  double stateSd[kMaxStateCount];  // √P(i, i) in the state units
  // In the state units: three from the start of the speed scale-factor group, then the two
  // misalignment states (zero where a group is absent).
  double speedCalibrationStateSd[5];
  double rateErrorCovariance[9];
  double accelerationErrorCovariance[9];
  double attitudeStdDevGeographic[3];
  double driftStdDev;
  double accumulatedDriftStdDev;
  double transversePositionSd[2];
  double transverseVelocitySd[2];
  double headingSd;
  std::uint8_t headingBelowOneDegree;
  double speedNoiseRatio;  // 1 to 100
  double publishedReferencePosition[2];
  double publishedReferenceSpeed;
  double userReferencePosition[2];
  double userReferenceVelocity[3];
  double userReferenceSpeed;
  // Memory of the outputs.
  double referenceFixPosition[2];
  std::uint8_t referencePositionInitialised;
  double referenceFixSpeed;
  double frozenAttitudeCovariance[9];
  double frozenAzimuthVariance;
  std::uint8_t covarianceFrozen;
  double driftAccumulator[9];
  // The two values of the sensor-status update and the altitude step that scale the speed noise ratio.
  double speedNoiseInputs[2];
};

void vorna_kalmanOutputs(VornaState& state);
// The position, altitude, velocity and attitude blocks (and the heading and horizontal variances) of
// the covariance in force, published once the run is initialised so that the samples before the first
// Kalman cycle report the initial uncertainty rather than none.
void vorna_publishInitialCovariance(VornaState& state);

#endif  // VORNA_CORE_KALMAN_OUTPUTS_H
