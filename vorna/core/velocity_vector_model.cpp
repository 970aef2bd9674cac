#include "vorna/core/velocity_vector_model.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/measurement_models.h"

void vorna_azimuthErrorRotate(const double* q, const double* v, double* out) {
  const double x = v[0], y = v[1];
  out[0] = x + 2.0 * (q[1] * q[2] - q[0] * q[3]) * y;
  out[1] = y + 2.0 * (q[1] * q[2] + q[0] * q[3]) * x;
  out[2] = v[2];
}

void vorna_velocityVectorAxes(std::int32_t k, std::int32_t* axes) {
  static constexpr std::int32_t table[7][3] = {{4, 5, 6},    {7, 8, 9},    {10, 11, 12}, {13, 14, 15},
                                               {16, 18, 18}, {16, 18, 18}, {19, 0, 0}};
  const std::int32_t row = (k >= 1 && k <= 7) ? k - 1 : 0;
  for (int i = 0; i < 3; ++i) axes[i] = table[row][i];
}

void vorna_velocityVectorModel(const VelocityVector& in, const SigmaPointQuantities& q, std::int32_t columns,
                               KindPrediction& out) {
  out.rows = 2;
  out.validity = vorna_validityFromLookupCodes(in.codes, 4);
  if (out.validity != kValidityUsable) return;
  out.measured[0] = 0.0;
  out.measured[1] = 0.0;
  out.noiseSize = 2;
  for (double& v : out.noise) v = 0.0;
  const double y2 = in.speed[0] * in.speed[0] + in.speed[1] * in.speed[1] + in.speed[2] * in.speed[2];
  out.noise[0] = std::sqrt(9.604e-05 * y2 + in.sigma[0] * in.sigma[0]);
  out.noise[3] = std::sqrt(9.604e-05 * y2 + in.sigma[1] * in.sigma[1]);
  const double tau = in.direction > 0.0 ? in.direction + in.timeArgument : in.direction - in.timeArgument;
  // The velocity of the IMU's point in body axes, which does not depend on the sigma point: the
  // sensor's vector turned into the body, less the turn of the body about the IMU times the lever arm
  // (the sensor's point moves by w x l more than the IMU's).
  const double* w = in.angularRate;
  const double* l = in.leverArm;
  const double k = 1.0 + in.scaleFactor;
  const double u[3] = {k * in.speed[0], k * in.speed[1], k * in.speed[2]};
  double a[3];
  vorna_quatRotateVectorInverse(in.misalignmentQuat, u, a);
  a[0] -= w[1] * l[2] - w[2] * l[1];
  a[1] -= w[2] * l[0] - w[0] * l[2];
  a[2] -= w[0] * l[1] - w[1] * l[0];
  double central[4], e0[4];
  vorna_quatConjugate(q.columns[0].attitudeQuat, central);
  vorna_quatMultiply(in.attitudeQuat, central, e0);
  double b[3];
  vorna_quatRotateVectorInverse(e0, a, b);
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    double d[4], c[3], e[3];
    vorna_quatMultiply(s.attitudeQuat, central, d);
    vorna_azimuthErrorRotate(d, b, c);
    vorna_tiltBackVelocityError(s, tau, in.gravity, e);
    out.predicted[3 * j] = in.velocity[0] - e[0] - c[0];
    out.predicted[3 * j + 1] = in.velocity[1] - e[1] - c[1];
  }
}
