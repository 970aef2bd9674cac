/*
 * Builds the sums that a Kalman cycle needs about the motion since the previous one, from
 * per-sample and per-navigation-cycle contributions. The sample routine integrates velocity, force
 * and transport rate and calls the increment routine for the sums of Θ, V, U, D and Q; the
 * navigation-cycle routine turns Θ and V into the coupling blocks. All three work on one
 * AccumulationRecord. The pattern is to add the current contribution, copy the total to the
 * outputs, and only then clear the record on a closing sample, so the outputs hold the complete
 * cycle.
 */
#include "vorna/core/inter_cycle_accumulation.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"

namespace {

using vorna_earth::kEarthRate;
using vorna_earth::kEccentricitySquared;
// Elapsed time below which the force fit stays a straight line; at 0.01 s per sample the quadratic
// term comes in at about the 1000th sample.
constexpr double kQuadraticFitTime = 10.0;  // s

// out = a·b for column-major 3×3 matrices.
void matMul3(const double* a, const double* b, double* out) {
  // The result is written while a and b are still being read, so out must not share storage with
  // either.
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      out[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[3 * j + 1] + a[i + 6] * b[3 * j + 2];
    }
  }
}

// I·d + e·S + f·S² with S = [Θ×].
void seriesMatrix(const double* theta, double d, double e, double f, double* out) {
  // Column by column, so s[1] = θz is row 1 of column 0 and S·x equals Θ × x.
  const double s[9] = {0.0, theta[2], -theta[1], -theta[2], 0.0, theta[0], theta[1], -theta[0], 0.0};
  double s2[9];
  matMul3(s, s, s2);
  for (int i = 0; i < 9; ++i) out[i] = e * s[i] + f * s2[i];
  out[0] += d;
  out[4] += d;
  out[8] += d;
}

void transpose3(const double* a, double* out) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[j + 3 * i] = a[i + 3 * j];
  }
}

// Squared e·sin L / 2 of a position quaternion, the d of the radii series.
double radiusParameter(const double* q) {
  const double t = q[2] * q[3] - q[0] * q[1];
  return kEccentricitySquared * t * t;
}

double meridianRadius(const double* q, double h) {
  return vorna_meridianRadiusSeries(radiusParameter(q)) + h;
}

// The ellipsoid's prime-vertical radius a/√(1 − e² sin²L), plus h.
double primeVerticalRadius(const double* q, double h) {
  return vorna_primeVerticalRadius(radiusParameter(q)) + h;
}

double wanderTerm(const double* q) {
  const double c = q[0] * q[0] - q[1] * q[1] + q[2] * q[2] - q[3] * q[3];
  const double p = q[1] * q[2] + q[0] * q[3];
  return p == 0.0 ? c : c / (2.0 * p);
}

// w: the horizontal velocity turned by the wander term k.
void wanderVelocity(double k, const double* v, double* w) {
  // c2² + s2² = 1 for any finite k, since (1 − k²)² + 4k² = (1 + k²)², so the turn keeps the
  // horizontal speed. k = 0 leaves the velocity as it is; k = 1 gives c2 = 0, s2 = −1 and w = (v1,
  // −v0, 0).
  const double c2 = (1.0 - k * k) / (1.0 + k * k);
  const double s2 = -2.0 * k / (1.0 + k * k);
  w[0] = c2 * v[0] - s2 * v[1];
  w[1] = s2 * v[0] + c2 * v[1];
  w[2] = 0.0;
}

// p is (n − 1)/n, so the old mean is weighted by the samples it holds: mean 4 after two samples
// and z = 10 give 4·2/3 + 10/3 = 6. At n = 1 the weight is zero and a finite starting value drops
// out.
void runningMean(double& mean, double z, double p, double n) { mean = p * mean + z / n; }

// Least-squares fit of each force axis over the sample number k = 1…n, evaluated at the newest
// sample. It needs only the running means of the powers of k and of their products with the force,
// so no history is stored. The routines here do not restart sampleCount, so the fit spans the life
// of the record rather than one Kalman cycle.
void fitForce(AccumulationRecord& r, const double* f, double imuPeriod, double* fitted) {
  r.sampleCount += 1.0;
  const double n = r.sampleCount;
  const double p = (n - 1.0) / n;
  double power = 1.0;
  for (double& mean : r.meanK) {
    power *= n;
    runningMean(mean, power, p, n);
  }
  for (int i = 0; i < 3; ++i) {
    runningMean(r.meanForce[i], f[i], p, n);
    runningMean(r.meanKForce[i], n * f[i], p, n);
    runningMean(r.meanK2Force[i], n * n * f[i], p, n);
  }
  // With one sample the variance of k is zero, and with two the quadratic denominator is, so the
  // divisions below need at least three samples.
  if (n <= 2.0) {  // the fit is not determined yet
    vorna_copy3(f, fitted);
    return;
  }
  const double m1 = r.meanK[0], m2 = r.meanK[1], m3 = r.meanK[2], m4 = r.meanK[3];
  for (int i = 0; i < 3; ++i) {
    const double mf = r.meanForce[i], mkf = r.meanKForce[i], mk2f = r.meanK2Force[i];
    double gamma = ((mkf - m1 * mf) * (m1 * m2 - m3) + (mk2f - m2 * mf) * (m2 - m1 * m1)) /
                   ((m4 - m2 * m2) * (m2 - m1 * m1) - (m3 - m1 * m2) * (m3 - m1 * m2));
    // The elapsed time decides the order of the fit, in either direction of the run.
    if (n * std::fabs(imuPeriod) < kQuadraticFitTime) gamma = 0.0;
    // With gamma at zero this is the ordinary slope. Forces 1, 2, 6 give m1 = 2, a variance of 2/3
    // and a covariance of 5/3, hence beta = 2.5, alpha = −2 and a fitted value of 5.5 at n = 3.
    const double beta = (mkf - m1 * mf - (m3 - m1 * m2) * gamma) / (m2 - m1 * m1);
    const double alpha = mf - m2 * gamma - m1 * beta;
    fitted[i] = alpha + beta * n + gamma * n * n;
  }
}

}  // namespace

void vorna_accumulateIncrementTerms(const double* bodyIncrement, const double* velocityIncrement,
                                    const double* angleIncrement, bool kalmanCycleDue,
                                    bool navigationCycleDue, double imuPeriod, AccumulationRecord& r,
                                    SampleAccumulationOutputs& out) {
  // The weight is the midpoint of the sample counted in samples since the cycle began: 0.5 for the
  // first, 2.5 for the third. Multiplied by imuPeriod it is a signed time.
  const double c = r.sampleWeight;
  double u[3];
  // quatB does not yet contain this sample's rotation, so u is the increment seen in the body
  // frame of the cycle start. Updating quatB first would turn it by one sample too many.
  vorna_quatRotateVectorInverse(r.quatB, velocityIncrement, u);
  for (int i = 0; i < 3; ++i) {
    out.angleSum[i] = r.angleSum[i] + angleIncrement[i];
    out.velocitySum[i] = r.velocitySum[i] + velocityIncrement[i];
    out.rotatedVelocitySum[i] = r.rotatedVelocitySum[i] + u[i];
    out.weightedVelocitySum[i] = r.weightedVelocitySum[i] + c * imuPeriod * u[i];
    out.incrementBlock[i] = -out.weightedVelocitySum[i];
  }
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Sum of c·u·Δθᵀ, with one column for each axis of Δθ; the first three elements of the block
      // are the negated D instead.
      out.incrementBlock[3 + i + 3 * j] = c * u[i] * angleIncrement[j] + r.incrementBlock[3 + i + 3 * j];
    }
  }
  double product[4];
  vorna_quatMultiply(bodyIncrement, r.quatB, product);
  // bodyIncrement is the increment minus the identity, so adding the product to quatB equals
  // multiplying by the full increment while keeping the small part accurate.
  for (int i = 0; i < 4; ++i) r.quatB[i] += product[i];
  vorna_copy4(r.quatB, out.cycleQuat);

  // Θ and V follow the navigation cycle, whereas U, D, Q and the block follow the Kalman cycle, so
  // the two clears are decided separately.
  if (navigationCycleDue) {
    vorna_zero3(r.angleSum);
    vorna_zero3(r.velocitySum);
  } else {
    vorna_copy3(out.angleSum, r.angleSum);
    vorna_copy3(out.velocitySum, r.velocitySum);
  }
  if (kalmanCycleDue) {
    vorna_zero3(r.rotatedVelocitySum);
    vorna_zero3(r.weightedVelocitySum);
    for (double& value : r.incrementBlock) value = 0.0;
    r.quatB[0] = 1.0;
    r.quatB[1] = r.quatB[2] = r.quatB[3] = 0.0;
    r.sampleWeight = 0.5;
  } else {
    vorna_copy3(out.rotatedVelocitySum, r.rotatedVelocitySum);
    vorna_copy3(out.weightedVelocitySum, r.weightedVelocitySum);
    for (int i = 0; i < 12; ++i) r.incrementBlock[i] = out.incrementBlock[i];
    r.sampleWeight += 1.0;
  }
}

void vorna_accumulateSampleTerms(const SampleAccumulationInputs& in, AccumulationRecord& r,
                                 SampleAccumulationOutputs& out) {
  const double dt = in.imuPeriod;
  const double* v = in.velocity;
  const bool first = r.firstCall == 0;
  const std::uint8_t mode = in.sensorMode ? 1 : 0;
  if (first) r.previousSensorMode = mode;
  // The integral restarts when the sensor becomes usable, before this sample is added. Seeding the
  // previous mode on the first call keeps that call from counting as such a change.
  if (r.previousSensorMode == 0 && mode == 1) vorna_zero3(r.velocityIntegral);
  r.previousSensorMode = mode;

  for (int i = 0; i < 3; ++i) r.velocityIntegral[i] += v[i] * dt;
  // Only a snapshot is taken here; velocityIntegral itself runs on across Kalman cycles.
  if (in.kalmanCycleDue) vorna_copy3(r.velocityIntegral, r.velocityIntegralAtKalman);

  double bodyVelocity[3];
  vorna_quatRotateVectorDcm(in.attitudeQuat, v, bodyVelocity);
  for (int i = 0; i < 3; ++i)
    r.bodyDisplacement[i] += 0.5 * (r.previousBodyVelocity[i] + bodyVelocity[i]) * dt;
  vorna_copy3(bodyVelocity, r.previousBodyVelocity);
  vorna_copy3(r.bodyDisplacement, out.bodyDisplacement);

  vorna_quatRotateVectorInverse(r.quatA, in.velocityIncrement, out.rotatedIncrement);
  // dt is signed, so a backward run still gives the forward force: −0.0981 / −0.01 = 9.81. dt must
  // not be zero.
  for (int i = 0; i < 3; ++i) out.specificForce[i] = out.rotatedIncrement[i] / dt;
  double product[4];
  vorna_quatMultiply(in.bodyIncrement, r.quatA, product);
  for (int i = 0; i < 4; ++i) r.quatA[i] += product[i];

  fitForce(r, out.specificForce, dt, out.fittedForce);
  const double* force = r.sampleCount > 2.0 ? out.fittedForce : out.specificForce;
  double inBody[3], inFrame[3];
  // The force is expressed in the reference frame of quatA, so it goes to the body through the
  // quatA just updated with this sample, and from there to the navigation frame through the
  // attitude.
  vorna_quatRotateVectorDcm(r.quatA, force, inBody);
  vorna_quatRotateVectorInverse(in.attitudeQuat, inBody, inFrame);
  for (int i = 0; i < 3; ++i) r.forceIntegral[i] += inFrame[i] * dt;
  if (in.kalmanCycleDue) {
    vorna_copy3(r.forceIntegral, out.forceIntegral);
    vorna_zero3(r.forceIntegral);
  } else {
    vorna_zero3(out.forceIntegral);
  }

  vorna_accumulateIncrementTerms(in.bodyIncrement, in.velocityIncrement, in.angleIncrement, in.kalmanCycleDue,
                                 in.navigationCycleDue, dt, r, out);

  for (int i = 0; i < 3; ++i) r.cycleDisplacement[i] += v[i] * dt;
  vorna_copy3(r.cycleDisplacement, out.cycleDisplacement);
  if (in.kalmanCycleDue) vorna_zero3(r.cycleDisplacement);

  // Transport-rate integrals by the trapezoidal rule.
  if (first) vorna_copy3(v, r.previousVelocity);
  const double* vp = r.previousVelocity;
  const double rmPrevious = r.meridianTerm;
  const double rnPrevious = r.primeVerticalTerm;
  if (first || in.kalmanCycleDue) {
    // The radii are evaluated from the position only on these samples. In between they follow the
    // height change from the vertical velocity, which is cheaper and leaves out the small effect
    // of latitude.
    r.meridianTerm = meridianRadius(in.positionQuat, in.altitude);
    r.primeVerticalTerm = primeVerticalRadius(in.positionQuat, in.altitude);
  } else {
    r.meridianTerm += 0.5 * (vp[2] + v[2]) * dt;
    r.primeVerticalTerm += 0.5 * (v[2] + vp[2]) * dt;
  }
  // The trapezoid needs the radius from before this sample's update; on the first call there is
  // none, so both ends use the new one.
  const double rmPrev = first ? r.meridianTerm : rmPrevious;
  const double rnPrev = first ? r.primeVerticalTerm : rnPrevious;
  // u is the vertical unit vector crossed with v. For v = (3, 4, 1) it is (−4, 3, 0) and u × v =
  // (3, 4, −25): the last element is minus the squared horizontal speed.
  const double u[3] = {-v[1], v[0], 0.0};
  const double up[3] = {-vp[1], vp[0], 0.0};
  double uv[3], upvp[3];
  vorna_cross3(u, v, uv);
  vorna_cross3(up, vp, upvp);
  const double rm2 = r.meridianTerm * r.meridianTerm;
  for (int i = 0; i < 3; ++i) r.transportA[i] += 0.5 * dt * (upvp[i] / (rmPrev * rmPrev) + uv[i] / rm2);
  // The difference of the two curvatures vanishes where the radii are equal, so transportB carries
  // only the effect of the flattening.
  const double rho = 1.0 / r.primeVerticalTerm - 1.0 / r.meridianTerm;
  const double rhoPrev = 1.0 / rnPrev - 1.0 / rmPrev;
  const double k = wanderTerm(in.positionQuat);
  const double kPrev = first ? k : r.previousWanderTerm;
  double w[3], wp[3];
  wanderVelocity(k, v, w);
  wanderVelocity(kPrev, vp, wp);
  double wv[3], wpvp[3];
  vorna_cross3(w, v, wv);
  vorna_cross3(wp, vp, wpvp);
  for (int i = 0; i < 3; ++i) r.transportB[i] += 0.5 * dt * (rho * wv[i] + rhoPrev * wpvp[i]);
  r.previousWanderTerm = k;
  vorna_copy3(r.transportA, out.transportA);
  vorna_copy3(r.transportB, out.transportB);
  if (in.kalmanCycleDue) {
    vorna_zero3(r.transportA);
    vorna_zero3(r.transportB);
  }
  vorna_copy3(v, r.previousVelocity);
  r.firstCall = 1;
}

void vorna_accumulateNavigationCycleTerms(const double* angleSum, const double* velocitySum,
                                          bool kalmanCycleDue, const double* attitudeQuat,
                                          const double* earthRate, const double* positionQuat,
                                          double cycleDuration, AccumulationRecord& r,
                                          NavigationCycleOutputs& out) {
  const double period = cycleDuration;
  double positionConj[4];
  vorna_quatConjugate(positionQuat, positionConj);
  // The first call sets the same starting state as the end of a Kalman cycle does, with
  // timeSinceKalman already at one period because this call closes the first navigation cycle.
  if (r.navigationFirstCall == 0) {
    r.navigationFirstCall = 1;
    for (double& value : r.block3x4) value = 0.0;
    for (double& value : r.block9x4A) value = 0.0;
    for (double& value : r.block9x4B) value = 0.0;
    vorna_zero3(r.earthRateIntegral);
    r.recordQuat[0] = 1.0;
    r.recordQuat[1] = r.recordQuat[2] = r.recordQuat[3] = 0.0;
    r.timeSinceKalman = period;
    vorna_quatMultiply(attitudeQuat, positionConj, r.referenceQuat);
    vorna_copy4(attitudeQuat, r.previousAttitudeQuat);
  }
  const double* theta = angleSum;
  // The coefficients are truncated series in b = |Θ|², so there is no division by the angle and
  // zero rotation needs no special case. For |Θ| = 0.1, b = 0.01 and alpha1 = 0.5 − 0.0004167 +
  // 0.0000001 ≈ 0.4995835.
  const double b = vorna_dot3(theta, theta);
  const double alpha1 = 0.5 - b / 24.0 + b * b / 720.0;
  const double alpha2 = 1.0 / 6.0 - b / 120.0 + b * b / 5040.0;
  const double h1 = b / 12.0 - b * b / 180.0;
  const double c1 = -1.0 / 6.0 + b / 40.0 - b * b / 1008.0;
  const double w = b * b / 7680.0;
  const double xCoefficient = -0.25 + b / 48.0 - b * b / 1440.0;
  const double yCoefficient = -0.5 + b / 12.0 - b * b / 240.0;
  const double zCoefficient = -1.0 / 12.0 + b / 240.0;

  double a1[9], a2[9], j[9];
  seriesMatrix(theta, 1.0, h1, c1, a1);
  seriesMatrix(theta, yCoefficient, xCoefficient, 0.0, a2);
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) a2[row + 3 * col] += zCoefficient * theta[row] * theta[col];
  }
  // alpha1 and alpha2 are the series of (1 − cos θ)/θ² and (θ − sin θ)/θ³, which makes j the mean
  // of the rotation matrix while the angle grows evenly from zero to Θ.
  seriesMatrix(theta, 1.0, alpha1, alpha2, j);
  double rr[9];
  // This is the rotation stored by the previous navigation cycle, the identity right after a
  // Kalman cycle; recordQuat is replaced further down, so it has to be read here.
  vorna_quatToDcm(r.recordQuat, rr);

  const double columns[4] = {-1.0, theta[0] / period, theta[1] / period, theta[2] / period};
  for (int row = 0; row < 3; ++row) {
    const double w1 =
        w * period * (theta[0] * a1[3 * row] + theta[1] * a1[3 * row + 1] + theta[2] * a1[3 * row + 2]);
    for (int k = 0; k < 4; ++k) out.block3x4[row + 3 * k] = r.block3x4[row + 3 * k] + w1 * columns[k];
  }
  double a2a1[9], b2[9];
  matMul3(a2, a1, a2a1);
  matMul3(rr, a2a1, b2);
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 9; ++i)
      out.block9x4A[9 * k + i] = r.block9x4A[9 * k + i] + b2[i] * period * columns[k];
  }

  // Earth rotation since the last Kalman cycle, as a half-angle quaternion about the second axis.
  // With no elapsed time and unchanged attitude and position the product below collapses to the
  // identity.
  const double halfAngle = kEarthRate * r.timeSinceKalman / 2.0;
  const double qy[4] = {std::cos(halfAngle), 0.0, std::sin(halfAngle), 0.0};
  double attitudeConj[4], t1[4], t2[4];
  vorna_quatConjugate(attitudeQuat, attitudeConj);
  vorna_quatMultiply(r.referenceQuat, qy, t1);
  vorna_quatMultiply(t1, positionQuat, t2);
  vorna_quatMultiply(t2, attitudeConj, r.recordQuat);
  vorna_copy4(r.recordQuat, out.recordQuat);

  if (kalmanCycleDue) {
    for (double& value : r.block3x4) value = 0.0;
    for (double& value : r.block9x4A) value = 0.0;
    r.recordQuat[0] = 1.0;
    r.recordQuat[1] = r.recordQuat[2] = r.recordQuat[3] = 0.0;
    r.timeSinceKalman = period;
    vorna_quatMultiply(attitudeQuat, positionConj, r.referenceQuat);
  } else {
    for (int i = 0; i < 12; ++i) r.block3x4[i] = out.block3x4[i];
    for (int i = 0; i < 36; ++i) r.block9x4A[i] = out.block9x4A[i];
    r.timeSinceKalman += period;
  }

  // The attitude of the previous navigation cycle refers the block to the start of the cycle, so
  // previousAttitudeQuat may be replaced only after this use.
  double previousDcm[9], previousT[9], b3[9];
  vorna_quatToDcm(r.previousAttitudeQuat, previousDcm);
  transpose3(previousDcm, previousT);
  matMul3(previousT, j, b3);
  const double vColumns[4] = {-1.0, velocitySum[0] / period, velocitySum[1] / period,
                              velocitySum[2] / period};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 9; ++i)
      out.block9x4B[9 * k + i] = r.block9x4B[9 * k + i] + b3[i] * period * vColumns[k];
  }
  vorna_copy4(attitudeQuat, r.previousAttitudeQuat);
  for (int i = 0; i < 3; ++i) out.earthRateIntegral[i] = r.earthRateIntegral[i] + earthRate[i] * period;
  if (kalmanCycleDue) {
    for (double& value : r.block9x4B) value = 0.0;
    vorna_zero3(r.earthRateIntegral);
  } else {
    for (int i = 0; i < 36; ++i) r.block9x4B[i] = out.block9x4B[i];
    vorna_copy3(out.earthRateIntegral, r.earthRateIntegral);
  }
}
