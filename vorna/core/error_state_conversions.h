// The error-state vector of the Kalman filter (layout and units of the state layout) as physical
// corrections and back: the position and attitude error quaternions, the altitude and velocity errors,
// the IMU bias errors and the scale-factor matrices. The two conversions are inverses of each other.
#ifndef VORNA_CORE_ERROR_STATE_CONVERSIONS_H
#define VORNA_CORE_ERROR_STATE_CONVERSIONS_H

#include <cstdint>

struct PhysicalCorrections {
  double positionError[4];  // e: the corrected position is q_Geo,v ⊗ conj(e)
  double altitudeError;     // m
  double velocityError[3];  // m/s, computation frame
  double attitudeError[4];  // d: the corrected attitude is q_bv ⊗ conj(d)
  double gyroBias[3];       // rad/s
  double accelerometerBias[3];
  double gyroScale[9];  // column by column
  double accelerometerScale[9];
};

// groups: the 23 estimated flags; x: the state vector in their layout.
void vorna_stateVectorToCorrections(const double* x, const std::uint8_t* groups, std::int32_t errorModel,
                                    PhysicalCorrections& out);
// Writes the base states and the bias and scale-factor groups of x from c; the other states of x are left.
void vorna_correctionsToStateVector(const PhysicalCorrections& c, const std::uint8_t* groups,
                                    std::int32_t errorModel, double* x);

// The position and attitude error quaternions of the ten base states x (m, deg) in error model 5, or in
// model 1 for any other value: those that the Kalman correction and the forward/backward merge remove.
void vorna_baseStatesToErrorQuats(const double* x, std::int32_t errorModel, double* dqPos, double* dqAtt);

#endif  // VORNA_CORE_ERROR_STATE_CONVERSIONS_H
