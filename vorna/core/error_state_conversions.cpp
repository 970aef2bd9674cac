/*
 * Maps the Kalman error-state vector to error quaternions, bias errors and scale matrices, and
 * back. The error model decides which parametrisation goes where: model 1 describes the position
 * error by level components plus azimuth and the attitude error by a rotation vector, while the
 * other form swaps the two. Both full conversions find the optional groups through groupStarts, so
 * they agree on the layout as long as they get the same flags and the same model. The last
 * function builds just the two quaternions, from the base states alone.
 */
#include "vorna/core/error_state_conversions.h"

#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/state_packing.h"
#include "vorna/geodesy.h"

namespace {

using vorna_constants::kRadToDeg;
using vorna_earth::kSemiMajorAxis;
// State units per physical unit: reading the state divides by these factors and writing it
// multiplies, so both directions must share them. A scale-factor state of 250 becomes 250 /
// 1000000 = 0.00025.
constexpr double kGyroBiasUnit = 20626480.624709636;
constexpr double kScaleUnit = 1000000.0;
constexpr double kAccelerometerBiasUnit = 100000.0;

// First state (0-based) of every group, -1 for a group that is not estimated.
void groupStarts(const std::uint8_t* groups, int* starts) {
  // Estimated groups are packed without gaps behind the base states, so switching one on or off
  // moves the start of every later group.
  int next = kBaseStateCount;
  for (int g = 0; g < kStateGroupCount; ++g) {
    starts[g] = groups[g] != 0 ? next : -1;
    if (groups[g] != 0) next += kStateGroupSizes[g];
  }
}

// Attitude error quaternion of the level/azimuth form from three angles (rad).
void levelFormQuat(const double* a, double* d) {
  // Needs a[0]² + a[1]² ≤ 1 and |a[2]| ≤ mu, otherwise a root turns NaN. c0² + c3² equals mu,
  // which makes the result a unit quaternion. For a = (0.6, 0, 0), mu is 0.9, c0 0.949 and d[1]
  // -0.316, and the inverse 2(d2·d3 - d0·d1) gives 0.6 again.
  const double mu = (std::sqrt(1.0 - a[1] * a[1] - a[0] * a[0]) + 1.0) * 0.5;
  const double c0 = std::sqrt((std::sqrt(mu * mu - a[2] * a[2]) + mu) * 0.5);
  const double c3 = 0.5 * a[2] / c0;
  const double k = 0.5 / (c0 * c0 + c3 * c3);
  d[0] = c0;
  d[1] = (c3 * a[1] - c0 * a[0]) * k;
  d[2] = (c3 * a[0] + c0 * a[1]) * k;
  d[3] = c3;
}

// Rotation vector of a quaternion: zero for no rotation.
void rotationVectorOf(const double* q, double* rho) {
  const double v = std::sqrt(q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // The half angle lies in 0 to π because v is not negative; the quaternion's sign is not
  // normalised, so a negative q[0] gives a rotation of more than π.
  const double h = std::atan2(v, q[0]);
  // The factor 2 is the small-angle limit of 2h/v and avoids 0/0 when the vector part vanishes.
  // For q = (0.8, 0.6, 0, 0), h is 0.6435 and rho[0] 1.287 rad.
  const double k = h > 0.0 && v > 0.0 ? 2.0 * h / v : 2.0;
  for (int i = 0; i < 3; ++i) rho[i] = k * q[1 + i];
}

void positionErrorModel1(const double* x, double* dq) {
  const double p = x[0] / kSemiMajorAxis;
  const double r = x[1] / kSemiMajorAxis;
  const double c = x[2] / kRadToDeg;
  const double w = std::sqrt(1.0 - p * p - r * r);
  const double s = std::sqrt((w + 1.0) * 0.5);
  // The tilt q2 alone would turn the first axis in azimuth by the angle of this arctangent; q1
  // takes that turn out again, so that c by itself carries the azimuth. The turn is of second
  // order, about -p·r/2 for small errors.
  const double psi = 0.5 * std::atan(-p * r / ((w + 1.0) - p * p));
  const double q1[4] = {std::cos(psi), 0.0, 0.0, -std::sin(psi)};
  const double q2[4] = {s, -r / (2.0 * s), p / (2.0 * s), 0.0};
  const double q3[4] = {std::cos(c / 2.0), 0.0, 0.0, std::sin(c / 2.0)};
  double q12[4];
  vorna_quatMultiply(q1, q2, q12);
  vorna_quatMultiply(q3, q12, dq);
}

// Same closed form and same range limits as levelFormQuat, but it takes the angles in degrees.
void attitudeErrorModel5(const double* eta, double* dq) {
  const double p = eta[0] / kRadToDeg;
  const double r = eta[1] / kRadToDeg;
  const double c = eta[2] / kRadToDeg;
  const double h = (std::sqrt(1.0 - p * p - r * r) + 1.0) * 0.5;
  const double q0 = std::sqrt((std::sqrt(vorna_powSafe(h, 2.0) - vorna_powSafe(c, 2.0)) + h) * 0.5);
  const double q3 = 0.5 * c / q0;
  const double k = 0.5 / (vorna_powSafe(q0, 2.0) + vorna_powSafe(q3, 2.0));
  dq[0] = q0;
  dq[1] = k * (q3 * r - q0 * p);
  dq[2] = k * (q3 * p + q0 * r);
  dq[3] = q3;
}

}  // namespace

void vorna_stateVectorToCorrections(const double* x, const std::uint8_t* groups, std::int32_t errorModel,
                                    PhysicalCorrections& out) {
  // Groups that are not estimated, and matrix elements without a state, stay zero through this
  // clearing.
  std::memset(&out, 0, sizeof(out));
  const double position[3] = {x[0] / kSemiMajorAxis, x[1] / kSemiMajorAxis, x[2] / kRadToDeg};
  const double attitude[3] = {x[7] / kRadToDeg, x[8] / kRadToDeg, x[9] / kRadToDeg};
  if (errorModel == 1) {
    vorna_errorVectorToQuat(position[0], position[1], position[2], out.positionError);
    vorna_rotationVectorToQuat(attitude, out.attitudeError);
  } else {
    vorna_rotationVectorToQuat(position, out.positionError);
    levelFormQuat(attitude, out.attitudeError);
  }
  out.altitudeError = x[3];
  for (int i = 0; i < 3; ++i) out.velocityError[i] = x[4 + i];
  int g[kStateGroupCount];
  groupStarts(groups, g);
  for (int i = 0; i < 3; ++i) {
    if (g[gyroBias] >= 0) out.gyroBias[i] = x[g[gyroBias] + i] / kGyroBiasUnit;
    if (g[accBias] >= 0) out.accelerometerBias[i] = x[g[accBias] + i] / kAccelerometerBiasUnit;
    // Index 4 * i walks the diagonal (0, 4, 8) of the column-wise 3 × 3 matrix.
    if (g[gyroScaleFactor] >= 0) out.gyroScale[4 * i] = x[g[gyroScaleFactor] + i] / kScaleUnit;
    if (g[accScaleFactor] >= 0) out.accelerometerScale[4 * i] = x[g[accScaleFactor] + i] / kScaleUnit;
  }
  if (g[gyroMisalignment] >= 0) {
    // Elements 6 and 7 are the first two rows of the third column, the two misalignments that have
    // a state.
    out.gyroScale[6] = x[g[gyroMisalignment]] / kScaleUnit;
    out.gyroScale[7] = x[g[gyroMisalignment] + 1] / kScaleUnit;
  }
}

void vorna_correctionsToStateVector(const PhysicalCorrections& c, const std::uint8_t* groups,
                                    std::int32_t errorModel, double* x) {
  const double* e = c.positionError;
  const double* d = c.attitudeError;
  if (errorModel == 1) {
    double up[3];
    const double z[3] = {0.0, 0.0, 1.0};
    // Turning the vertical axis back through e yields the level components with opposite sign. A
    // rotation about the vertical does not change them, so the azimuth in x[2] can be read
    // separately from the first axis.
    vorna_quatRotateVectorInverse(e, z, up);
    x[0] = -kSemiMajorAxis * up[0];
    x[1] = -kSemiMajorAxis * up[1];
    x[2] = kRadToDeg * std::atan2(2.0 * (e[1] * e[2] + e[0] * e[3]),
                                  e[0] * e[0] + e[1] * e[1] - e[2] * e[2] - e[3] * e[3]);
    double rho[3];
    rotationVectorOf(d, rho);
    for (int i = 0; i < 3; ++i) x[7 + i] = kRadToDeg * rho[i];
  } else {
    double rho[3];
    rotationVectorOf(e, rho);
    x[0] = kSemiMajorAxis * rho[0];
    x[1] = kSemiMajorAxis * rho[1];
    x[2] = kRadToDeg * rho[2];
    // Exact inverse of levelFormQuat for a unit quaternion: the products cancel its k and leave
    // the three angles, with no small-angle approximation.
    x[7] = kRadToDeg * 2.0 * (d[2] * d[3] - d[0] * d[1]);
    x[8] = kRadToDeg * 2.0 * (d[1] * d[3] + d[0] * d[2]);
    x[9] = kRadToDeg * 2.0 * d[0] * d[3];
  }
  x[3] = c.altitudeError;
  for (int i = 0; i < 3; ++i) x[4 + i] = c.velocityError[i];
  int g[kStateGroupCount];
  groupStarts(groups, g);
  for (int i = 0; i < 3; ++i) {
    if (g[gyroBias] >= 0) x[g[gyroBias] + i] = c.gyroBias[i] * kGyroBiasUnit;
    if (g[accBias] >= 0) x[g[accBias] + i] = c.accelerometerBias[i] * kAccelerometerBiasUnit;
    if (g[gyroScaleFactor] >= 0) x[g[gyroScaleFactor] + i] = c.gyroScale[4 * i] * kScaleUnit;
    if (g[accScaleFactor] >= 0) x[g[accScaleFactor] + i] = c.accelerometerScale[4 * i] * kScaleUnit;
  }
  if (g[gyroMisalignment] >= 0) {
    x[g[gyroMisalignment]] = c.gyroScale[6] * kScaleUnit;
    x[g[gyroMisalignment] + 1] = c.gyroScale[7] * kScaleUnit;
  }
}

void vorna_baseStatesToErrorQuats(const double* x, std::int32_t errorModel, double* dqPos, double* dqAtt) {
  // Pass 1 or 5: this test looks for 5 while the two conversions above look for 1, so another
  // value would select opposite forms.
  if (errorModel == 5) {
    const double rotation[3] = {x[0] / kSemiMajorAxis, x[1] / kSemiMajorAxis, x[2] / kRadToDeg};
    vorna_rotationVectorToQuat(rotation, dqPos);
    attitudeErrorModel5(x + 7, dqAtt);
  } else {
    positionErrorModel1(x, dqPos);
    const double rotation[3] = {x[7] / kRadToDeg, x[8] / kRadToDeg, x[9] / kRadToDeg};
    vorna_rotationVectorToQuat(rotation, dqAtt);
  }
}
