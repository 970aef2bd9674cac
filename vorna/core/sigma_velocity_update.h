// The velocity of every sigma point at the end of a Kalman cycle: its velocity plus an IMU-error increment,
// an attitude-error increment, the common increment of the cycle (Coriolis, transport and gravity-direction
// terms, evaluated on the central point) and a gravity-gradient increment from its latitude and altitude
// errors. The gradient is the analytic derivative of the closed WGS 84 normal-gravity formula in
// ellipsoidal-harmonic coordinates at the reference position.
#ifndef VORNA_CORE_SIGMA_VELOCITY_UPDATE_H
#define VORNA_CORE_SIGMA_VELOCITY_UPDATE_H

#include "vorna/core/state_packing.h"

// What the Kalman-input step accumulated over the cycle, as the velocity update reads it.
struct VelocityUpdateInputs {
  const double* rotationQuat;           // q_R: takes the coupling vectors into the frame of the increments
  const double* accelerometerCoupling;  // T0..T3, four 3 × 3 blocks (36 values)
  const double* gyroCoupling;           // u0 (3 values) and the 3 × 3 block of u1..u3 (12 values)
  const double* velocitySum;            // c_a, the rotated velocity-increment sum U
  const double* weightedSum;            // c_g, the time-weighted sum D
  const double* earthRateIntegral;      // κ
  const double* curvature;              // F, velocity to transport rate (3 × 3)
  const double* displacement;           // ε, the displacement of the cycle
  const double* earthRate;              // ρ, the earth rate in the navigation frame
  const double* transportA;             // γ
  const double* transportB;             // g0
  const double* referencePositionQuat;  // q_ref
  double referenceAltitude;             // h_ref, m
  double cycleLengthA;                  // T_a, s
  double cycleLengthB;                  // T_b, s
};

// ∂g_N/∂L and ∂g_D/∂L (per radian), ∂g_N/∂h and ∂g_D/∂h (per metre) of normal gravity, and the normal
// gravity γ_u along the ellipsoidal-harmonic coordinate u.
struct GravityGradient {
  double northByLatitude;  // X
  double northByHeight;    // Y
  double downByLatitude;   // Z
  double downByHeight;     // W
  double gammaU;
};

GravityGradient vorna_normalGravityGradient(double latitude, double height);

// Latitude of a position quaternion (the special-case arctangent of the filter).
double vorna_latitudeOfPositionQuat(const double* q);

// The common increment of the cycle for one column (position p, velocity v, altitude h).
void vorna_commonVelocityTerms(const VelocityUpdateInputs& in, const double* p, const double* v, double h,
                               double* out);

// New velocities w (3 per column) and mean velocities (v + w)/2 of the first `columns` columns.
void vorna_sigmaPointVelocityUpdate(const VelocityUpdateInputs& in, const StateQuantities* columns, int count,
                                    double (*newVelocity)[3], double (*meanVelocity)[3]);

#endif  // VORNA_CORE_SIGMA_VELOCITY_UPDATE_H
