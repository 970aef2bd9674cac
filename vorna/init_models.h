// Initialisation models of a run, called by VORNA_Initialize in this order: parameter store (sensor
// noise), time bases, history windows, (state layout), initial error state, vehicle limits, navigation
// frame, sigma points with the derived noise variances and the covariance, alignment time, ZUPT noise
// defaults, horizontal covariance.
#ifndef VORNA_INIT_MODELS_H
#define VORNA_INIT_MODELS_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/validity_guard.h"
#include "vorna/navigation_frame.h"

struct VornaState;
struct KalmanState;
struct ZuptConfiguration;

// The 31 sensor-noise standard deviations and variances, the noise-adaptation parameters and the
// inertial noise of the tuning record, from the noise class and the IMU kind class of the run.
void vorna_initParameterStore(VornaState& state);

// dt, the frame-update and Kalman periods, Nf and NK from the IMU rate; the shock threshold.
void vorna_initTimeBases(VornaState& state);

// The initial error state x0 (state units, layout of the run) from the perturbation seeds of the
// extended init structure (position δφ, δλ, δα and attitude δheading, δroll, δpitch, rad); the heading
// hypotheses are placed later with the sigma points.
void vorna_initErrorState(VornaState& state, double* x0);

// Motion limits of the vehicle type for the IMU period dt; altitudeMode 2 lowers the angular limit.
VehicleLimits vorna_initVehicleLimits(std::int32_t vehicleType, std::int32_t altitudeMode, double imuPeriod);

// The navigation frame at (latitude, longitude, wander angle, altitude) with the attitude angles
// (heading in the computation frame, roll, pitch) and the computation-frame velocity: position and
// attitude quaternions, gravity, earth rate and curvature (current and previous copies).
void vorna_initNavFrame(StrapdownState& strapdown, const double* velocity, double latitude, double longitude,
                        double wanderAngle, double altitude, double headingInFrame, double roll,
                        double pitch);

// Initial sigma points x0 ± γ·L (L the diagonal of the initial standard deviations), the heading
// hypotheses, the time-update offsets and the derived noise variances.
void vorna_initSigmaPoints(VornaState& state, const double* x0);

// Initial standard deviations of the 82 states of the full layout (every group at its fixed place), in
// the state units.
void vorna_fullLayoutInitialSd(const VornaState& state, double* sd);

// Mean and covariance of the sigma points; the 10 × 10 base block also goes to the base covariance.
void vorna_initCovariance(KalmanState& kalman);

// Duration of the gyrocompass phase (s) at latitude φ (rad).
double vorna_alignmentTime(double latitude);

// Velocity- and position-noise variances of the ZUPT configuration and their counts.
void vorna_initZuptNoise(double kalmanPeriod, ZuptConfiguration& zupt, KalmanState& kalman);

// The horizontal block of the initial covariance in rad² and its along/across-heading forms.
void vorna_initHorizontalCovariance(std::int32_t headingMode, double heading, double radius,
                                    KalmanState& kalman);

#endif  // VORNA_INIT_MODELS_H
