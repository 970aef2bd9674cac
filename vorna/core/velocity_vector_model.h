// The velocity-vector model: the axes of one speed sensor combined into a vector, turned into the
// navigation frame through each sigma point's attitude and compared with the navigation velocity.
#ifndef VORNA_CORE_VELOCITY_VECTOR_MODEL_H
#define VORNA_CORE_VELOCITY_VECTOR_MODEL_H

#include <cstdint>

#include "vorna/core/measurement_prediction.h"
#include "vorna/core/state_packing.h"

// (v_x + 2(q1q2 − q0q3)·v_y, v_y + 2(q1q2 + q0q3)·v_x, v_z): the azimuth part of a small rotation q
// applied to the horizontal components of v.
void vorna_azimuthErrorRotate(const double* q, const double* v, double* out);

// The speed indices (1-based, kind 2) of the x, y and z axes of velocity vector k (1..7); 0 stands for
// an axis measured as zero (vector 7 has a single forward axis). Any other k takes the axes of 1.
void vorna_velocityVectorAxes(std::int32_t k, std::int32_t* axes);

struct VelocityVector {
  double speed[3];  // y, sensor axes (m/s)
  double sigma[2];  // σ_x, σ_y (m/s)
  double timeArgument;
  double attitudeQuat[4];  // q_A at the measurement time
  double velocity[3];      // navigation velocity at the measurement time
  double angularRate[3];
  double leverArm[3];
  double misalignmentQuat[4];
  double scaleFactor;
  double direction;  // +1 forward, −1 backward
  double gravity;    // third component of the gravity vector
  int codes[4];      // position, attitude, velocity and angular-rate lookups
};
// Two rows measured as zero: the horizontal navigation velocity minus the sensor's vector turned into
// the navigation frame, with the velocity error carried back to the measurement time.
void vorna_velocityVectorModel(const VelocityVector& in, const SigmaPointQuantities& q, std::int32_t columns,
                               KindPrediction& out);

#endif  // VORNA_CORE_VELOCITY_VECTOR_MODEL_H
