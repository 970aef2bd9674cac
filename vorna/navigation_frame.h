// The strapdown solution of the IMU step and its three per-sample operations: the velocity update, the
// position and vertical-channel update and the attitude update.
//
// The computation frame v is local level, turned about the vertical by the wander angle; q_Geo,v is its
// orientation relative to the earth and q_bv maps v coordinates into the body frame. Between two frame
// updates the frame is held fixed: q_bv is relative to the frame of the last frame update, and the
// pending frame rotation (qfp) and displacement (D0) of the interval are kept beside it. The frame is
// advanced on the sample that closes the interval.
//
// Quaternion increments are stored minus the identity and are second-order, (−|s|²/8, ±s/2); nothing is
// renormalised. Every integral uses the signed periods (negative in a backward run).
#ifndef VORNA_NAVIGATION_FRAME_H
#define VORNA_NAVIGATION_FRAME_H

#include <cstdint>

// Strapdown solution and navigation-frame quantities (vectors in the computation frame).
struct StrapdownState {
  double attitudeQuat[4];  // q_bv
  double positionQuat[4];  // q_Geo,v
  double previousPositionQuat[4];
  double altitude;  // m
  double velocity[3];
  double previousVelocity[3];
  double velocitySum[3];             // Σv of the interval, 0 after a frame update
  double displacement[3];            // D0, displacement of the interval up to the last sample (m)
  double frameRotation[4];           // qfp, frame rotation of the interval minus the identity
  double specificForceIncrement[3];  // u, the body velocity increment of the last sample in v (m/s)
  double earthRate[3];               // Ω (rad/s)
  double previousEarthRate[3];
  double curvature[9];  // F, column by column: transport rate = F·velocity (1/m)
  double previousCurvature[9];
  double gravity[3];  // g (m/s²)
  double previousGravity[3];
  double gravityDisturbance[3];  // δg (m/s²), from the gravity model of the Kalman cycle
  // Vertical channel.
  double verticalGains[3];  // K1, K2, K3
  double verticalIntegrator;
  double verticalError;
  double altitudeCorrection;
  double verticalVelocityCorrection;
  std::uint16_t verticalCounter;
  // Increments of the last sample, minus the identity.
  double bodyIncrement[4];
  double frameIncrement[4];
  double positionIncrement[4];
};

// Run settings the operations read.
struct NavigationStepSettings {
  double imuPeriod;                // dt, signed
  double frameUpdatePeriod;        // τ, signed
  double kalmanPeriod;             // T, signed
  std::uint16_t frameUpdateCount;  // Nf
  std::uint16_t kalmanCount;       // NK
  double maximumVerticalSpeed;     // third speed limit of the vehicle type (m/s)
  bool applyGravityDisturbance;    // the deflection-of-the-vertical mode is 0
};

struct VelocityUpdateResult {
  double frameRotation[4];           // qf
  double specificForceIncrement[3];  // u
  double velocity[3];                // vn
  double velocitySum[3];             // S
  double displacement[3];            // D
};

struct VerticalChannelResult {
  double positionQuat[4];       // the new q_Geo,v (the old one when the frame is not updated)
  double positionIncrement[4];  // δ
  double velocity[3];
  double displacement[3];  // corrected
  double altitude;
  double integrator;
  double error;
  double verticalVelocityCorrection;
  double altitudeCorrection;
  std::uint16_t counter;
};

struct AttitudeUpdateResult {
  double bodyIncrement[4];   // qb′
  double frameIncrement[4];  // (−|s|²/8, −s/2), zero without a frame update
  double attitudeQuat[4];
};

// One velocity step. dvBody is referred to the body attitude at the start of the sample (the increment
// preparation adds the rotation term); k is the sample's place in the frame-update interval, 1 … Nf.
void vorna_velocityUpdate(const StrapdownState& s, const NavigationStepSettings& settings,
                          const double* dvBody, std::uint16_t k, VelocityUpdateResult& out);

// Position (on a frame update) and the damped vertical channel against the reference altitude.
void vorna_navFramePositionUpdate(const StrapdownState& s, const NavigationStepSettings& settings,
                                  bool frameUpdate, const double* displacement, const double* velocity,
                                  double referenceAltitude, VerticalChannelResult& out);

// Body increment and, on a frame update, the rotation of the computation frame over the interval with
// the trapezoidal mean of the old (F, Ω) and new (Fn, Ωn) frame rates.
void vorna_attitudeUpdate(const double* attitudeQuat, const double* dTheta, const double* displacement,
                          const double* curvature, const double* newCurvature, const double* earthRate,
                          const double* newEarthRate, double frameUpdatePeriod, bool frameUpdate,
                          AttitudeUpdateResult& out);

#endif  // VORNA_NAVIGATION_FRAME_H
