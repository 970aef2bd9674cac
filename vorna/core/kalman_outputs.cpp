/*
 * Turns the sigma points of a Kalman cycle into a mean and covariance, then into blocks in
 * physical units and the values derived from them. vorna_kalmanOutputs rebuilds the covariance,
 * converts the blocks, holds the attitude part in navigation mode 2 and updates the memories kept
 * in KalmanOutputs, all before a fallback cycle returns early. Past that point it publishes the
 * covariance, the standard deviations and the user values. vorna_publishInitialCovariance takes a
 * shorter path from the stored covariance. Matrices lie column by column, the working covariance
 * with stride n and the stored one with stride kMaxStateCount.
 */
#include "vorna/core/kalman_outputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_constants::kRadToDeg;
using vorna_earth::kEarthRate;
using vorna_earth::kSemiMajorAxis;
// In rad², so a heading variance is compared directly, without a square root.
constexpr double kOneDegreeSquared = 0.00030461741978670857;
constexpr double kCalibrationConverged = 0.005;
// Entry e is the status slot that belongs to sensorInputs.position[e]; the two orders must stay in
// step.
constexpr int kPositionSlots[8] = {1, 3, 5, 7, 9, 34, 36, 38};

using M3 = double[9];  // column by column

// Writes out while still reading a and b, so out must be a separate array.
void mul(const double* a, const double* b, double* out) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i)
      out[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[3 * j + 1] + a[i + 6] * b[3 * j + 2];
  }
}

void transpose(const double* a, double* out) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) out[i + 3 * j] = a[j + 3 * i];
  }
}

// out = A·P·Aᵀ.
void sandwich(const double* a, const double* p, double* out) {
  // Both inputs are used up in ap and at before out is written, so out may be the same array as p.
  M3 ap, at;
  mul(a, p, ap);
  transpose(a, at);
  mul(ap, at, out);
}

void skew(const double* w, double* out) {
  // Listed column by column, so the matrix times v is the cross product w × v; a row-wise reading
  // would flip its sign.
  const double m[9] = {0.0, w[2], -w[1], -w[2], 0.0, w[0], w[1], -w[0], 0.0};
  std::memcpy(out, m, sizeof(m));
}

void add(const double* a, double* out) {
  for (int k = 0; k < 9; ++k) out[k] += a[k];
}

double sqrtOrZero(double variance) { return std::sqrt(variance); }

// The square block of a group's states divided by a unit factor squared (zero when the group is absent).
void groupBlock(const double* p, int n, const std::uint16_t* starts, int group, int size, double divisor,
                double* out) {
  std::fill_n(out, size * size, 0.0);
  // Starts count from 1 and 0 marks an absent group, hence the step down to a zero-based index
  // after this test.
  if (starts[group] == 0) return;
  const int s = starts[group] - 1;
  for (int j = 0; j < size; ++j) {
    // A state held as value times divisor has a variance scaled by the divisor squared: with a
    // divisor of 10, a stored variance of 4 becomes 0.04.
    for (int i = 0; i < size; ++i) out[i + size * j] = p[(s + i) + n * (s + j)] / (divisor * divisor);
  }
}

void diagonalSd(const double* block, int size, double* out) {
  for (int k = 0; k < size; ++k) out[k] = sqrtOrZero(block[k + size * k]);
}

// The navigation blocks of a covariance p (states 1-based, column stride n) in the published units:
// the horizontal position turned by the azimuth offset theta, the altitude, velocity and attitude.
void navigationBlocks(const double* p, int n, double theta, M3& ph, M3& pv, M3& pa) {
  // Takes the 1-based state numbers: 1 and 2 horizontal position, 3 azimuth, 4 altitude, 5 to 7
  // velocity, 8 to 10 attitude. Altitude enters none of the three blocks, so callers read P(4, 4)
  // themselves.
  auto P = [&](int i, int j) { return p[(i - 1) + n * (j - 1)]; };
  const double ct = std::cos(theta);
  const double st = std::sin(theta);
  // The terms coupling horizontal position with azimuth are not carried over and stay zero from
  // here.
  std::fill_n(ph, 9, 0.0);
  // Horizontal position states are in metres; dividing by the squared semi-major axis makes them
  // angles on the Earth.
  const double h00 = P(1, 1) / (kSemiMajorAxis * kSemiMajorAxis),
               h01 = P(1, 2) / (kSemiMajorAxis * kSemiMajorAxis),
               h11 = P(2, 2) / (kSemiMajorAxis * kSemiMajorAxis);
  // R·H·Rᵀ with R = [[c, −s], [s, c]].
  ph[0] = ct * ct * h00 - 2.0 * ct * st * h01 + st * st * h11;
  // At theta = 90° the two variances swap and the cross term changes sign. The sum ph[0] + ph[4]
  // is the same for any theta, so the horizontal variance does not depend on the offset.
  ph[4] = st * st * h00 + 2.0 * ct * st * h01 + ct * ct * h11;
  ph[1] = ph[3] = ct * st * (h00 - h11) + (ct * ct - st * st) * h01;
  ph[8] = P(3, 3) / (kRadToDeg * kRadToDeg);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      pv[i + 3 * j] = P(5 + i, 5 + j);
      pa[i + 3 * j] = P(8 + i, 8 + j) / (kRadToDeg * kRadToDeg);
    }
  }
}

// Step 8: the rate and acceleration error covariances and this cycle's drift (also added to the
// accumulator), with rates from the increments at the IMU's rate.
void errorCovariances(VornaState& s, const M3& ph, const M3& pa, const M3& gyroBiasBlock,
                      const M3& gyroScaleBlock, M3& rateCov, M3& accCov, M3& drift) {
  const ConfigurationState& c = s.configuration;
  KalmanOutputs& o = s.core.kalmanCycle.outputs;
  // The increments are angles over one IMU period, so this factor turns them into rates; imuPeriod
  // must not be zero.
  const double rate = 1.0 / c.imuPeriod;
  const double* dTheta = s.core.correctedNavigation.angleIncrement;
  const double* dTheta2 = s.core.correctedNavigation.angleIncrementChange;
  const double sg = s.tuning.gyroRandomWalk;
  M3 qw = {}, qa = {};
  for (int i = 0; i < 3; ++i) {
    const double w = rate * dTheta[i];
    const double a = rate * dTheta2[i];
    for (int j = 0; j < 3; ++j) {
      const double wj = rate * dTheta[j];
      const double aj = rate * dTheta2[j];
      // A scale-factor error grows with the rate on both axes, while the bias adds as it is: rates
      // of 0.1 and 0.2 with a scale covariance of 1e-6 contribute 2e-8.
      qw[i + 3 * j] = w * gyroScaleBlock[i + 3 * j] * wj + gyroBiasBlock[i + 3 * j];
      qa[i + 3 * j] = a * gyroScaleBlock[i + 3 * j] * aj;
    }
    qw[i + 3 * i] += sg * sg;
    // The difference of two independent samples has twice the variance of one, which the factor 2
    // reflects for the increment change.
    qa[i + 3 * i] += 2.0 * sg * sg;
  }
  const double earth[3] = {0.0, kEarthRate, 0.0};
  M3 wx, w1x, ra, rb, raT, b, ms, v;
  skew(earth, wx);
  skew(s.core.correctedNavigation.outputs.bodyRate, w1x);
  vorna_quatToDcm(s.core.imuStep.kalmanAttitudeQuat, ra);
  vorna_quatToDcm(s.core.imuStep.kalmanPositionQuat, rb);
  transpose(ra, raT);
  M3 rbw;
  // Builds b = raᵀ·rb·[earth ×], which carries small angle errors over to the rate error caused by
  // a misplaced Earth rotation vector.
  mul(rb, wx, rbw);
  mul(raT, rbw, b);
  // Position and attitude angles are both in rad² here, and adding them treats the two errors as
  // uncorrelated.
  for (int kk = 0; kk < 9; ++kk) ms[kk] = ph[kk] + pa[kk];
  M3 t1;
  sandwich(b, ms, rateCov);
  add(qw, rateCov);
  // The acceleration error has three parts: rate noise carried through b, angle errors carried
  // through the body rate and b, and the noise of the increment change.
  mul(w1x, b, v);
  sandwich(b, qw, accCov);
  sandwich(v, ms, t1);
  add(t1, accCov);
  add(qa, accCov);
  M3 x1, y1;
  mul(ra, w1x, x1);
  mul(rb, wx, y1);
  // sandwich overwrites its output, so the first term goes straight into drift and the later ones
  // pass through t1 to be added.
  sandwich(x1, pa, drift);
  sandwich(ra, qw, t1);
  add(t1, drift);
  sandwich(y1, ph, t1);
  add(t1, drift);
  // Nothing here clears the accumulator, so it sums the drift covariance of each call, fallback
  // cycles included.
  add(drift, o.driftAccumulator);
}

// Step 13: the reference fix of the gyrocompass logic, kept from cycle to cycle.
void updateReferenceFix(const VornaState& s, KalmanOutputs& o) {
  // The first call seeds the position from the strapdown solution, so a fix exists before a sensor
  // delivers one. The speed has no such seed.
  if (o.referencePositionInitialised == 0) {
    vorna_positionLatLon(s.core.strapdown.positionQuat, &o.referenceFixPosition[0],
                         &o.referenceFixPosition[1]);
    o.referencePositionInitialised = 1;
  }
  std::int32_t running = 2;
  for (int e = 0; e < 8; ++e) {
    const std::int32_t w = s.sensorStatus.status[kPositionSlots[e]];
    // Status 1 or 4 takes the fix whatever came before, while status 3 gives way to a 1 already
    // taken. Statuses 3, 1, 3 therefore end on the second sensor, and among equals the last one
    // wins. With no match the fix of earlier cycles stays.
    if (w == 1 || (w == 3 && running != 1) || w == 4) {
      o.referenceFixPosition[0] = s.sensorInputs.position[e].latitude;
      o.referenceFixPosition[1] = s.sensorInputs.position[e].longitude;
      running = w;
    }
  }
  running = 2;
  for (int e = 0; e < kSpeedSensorCount; ++e) {
    // Speed sensors occupy consecutive status slots from 11 on and follow the same precedence as
    // the positions, starting afresh from running = 2.
    const std::int32_t w = s.sensorStatus.status[11 + e];
    if (w == 1 || (w == 3 && running != 1) || w == 4) {
      o.referenceFixSpeed = s.sensorInputs.speed[e].speedValue;
      running = w;
    }
  }
}

// Steps 9-11: the standard deviations of the attitude and of the estimated groups.
void standardDeviations(const double* p, int n, const std::uint16_t* starts, const KalmanSampleSnapshot& snap,
                        const M3& ph, const M3& pa, const M3& gyroBiasBlock, const M3& gyroScaleBlock,
                        const M3& accBiasBlock, const M3& accScaleBlock, KalmanOutputs& o) {
  M3 geo;
  M3 rq;
  vorna_quatToDcm(snap.frameToGeographicQuat, rq);
  sandwich(rq, pa, geo);
  o.attitudeStdDevGeographic[0] = std::sqrt(geo[0]);
  o.attitudeStdDevGeographic[1] = std::sqrt(geo[4]);
  // The third axis also carries the azimuth variance, since heading depends on both the attitude
  // and the azimuth of the computation frame.
  o.attitudeStdDevGeographic[2] = std::sqrt(geo[8] + ph[8]);
  diagonalSd(gyroBiasBlock, 3, o.gyroBiasSd);
  diagonalSd(gyroScaleBlock, 3, o.gyroScaleFactorSd);
  diagonalSd(accBiasBlock, 3, o.accBiasSd);
  diagonalSd(accScaleBlock, 3, o.accScaleFactorSd);
  // Scratch space for the largest group read here, 3 × 3. groupBlock clears the part it uses, so
  // nothing leaks from one group to the next; for a 2 × 2 group the diagonal sits at 0 and 3.
  double block[9];
  groupBlock(p, n, starts, speedSensorScaleFactor, 1, 1.0, block);
  o.speedScaleFactorSd = std::sqrt(block[0]);
  groupBlock(p, n, starts, speedSensorMisalignment, 2, 1.0, block);
  o.speedMisalignmentSd[0] = std::sqrt(block[0]);
  o.speedMisalignmentSd[1] = std::sqrt(block[3]);
  groupBlock(p, n, starts, waterCurrent, 2, 1.0, block);
  // The 2 × 2 block is padded with a zero third axis so that the 3 × 3 rotation to geographic axes
  // can be applied to it.
  const M3 current = {block[0], block[1], 0.0, block[2], block[3], 0.0, 0.0, 0.0, 0.0};
  M3 currentGeo;
  sandwich(rq, current, currentGeo);
  o.currentSd[0] = std::sqrt(currentGeo[0]);
  o.currentSd[1] = std::sqrt(currentGeo[4]);
  // The displacement deviations set here feed the convergence test in vorna_kalmanOutputs, so this
  // function has to run before that test.
  groupBlock(p, n, starts, displacementSensorScaleFactor, 1, 1.0, block);
  o.displacementScaleFactorSd = std::sqrt(block[0]);
  groupBlock(p, n, starts, displacementSensorMisalignment, 2, 1.0, block);
  o.displacementMisalignmentSd[0] = std::sqrt(block[0]);
  o.displacementMisalignmentSd[1] = std::sqrt(block[3]);
  groupBlock(p, n, starts, leverArmA, 3, 1.0, block);
  diagonalSd(block, 3, o.leverArmASd);
  groupBlock(p, n, starts, positionLeverArm1Horizontal, 2, 1.0, block);
  o.positionLeverArmSd[0] = std::sqrt(block[0]);
  o.positionLeverArmSd[1] = std::sqrt(block[3]);
  groupBlock(p, n, starts, positionLeverArm1Vertical, 1, 1.0, block);
  o.positionLeverArmSd[2] = std::sqrt(block[0]);
  groupBlock(p, n, starts, positionLeverArm2Horizontal, 2, 1.0, block);
  o.positionLeverArmSd[3] = std::sqrt(block[0]);
  o.positionLeverArmSd[4] = std::sqrt(block[3]);
  groupBlock(p, n, starts, positionLeverArm2Vertical, 1, 1.0, block);
  o.positionLeverArmSd[5] = std::sqrt(block[0]);
  groupBlock(p, n, starts, speedLeverArm, 3, 1.0, block);
  diagonalSd(block, 3, o.speedLeverArmSd);
  // Clearing the whole array first keeps deviations of an earlier, larger layout from surviving
  // beyond state n.
  std::fill_n(o.stateSd, kMaxStateCount, 0.0);
  for (int i = 0; i < n; ++i) o.stateSd[i] = std::sqrt(p[i + n * i]);
  std::fill_n(o.speedCalibrationStateSd, 5, 0.0);
  const auto fromGroupStart = [&](int group, int count, double* out) {
    if (starts[group] == 0) return;
    // The count may run past the group into the states that follow it; the bound n stops the read
    // at the last state in use.
    for (int i = 0; i < count && starts[group] - 1 + i < n; ++i) out[i] = o.stateSd[starts[group] - 1 + i];
  };
  fromGroupStart(speedSensorScaleFactor, 3, o.speedCalibrationStateSd);
  fromGroupStart(speedSensorMisalignment, 2, o.speedCalibrationStateSd + 3);
}

// Step 12: the custom and prepared values of the horizontal covariance blocks and the heading variance.
void preparedValues(const KalmanSampleSnapshot& snap, const M3& ph, const M3& pv, double hv,
                    KalmanOutputs& o) {
  // ph has already been turned by the azimuth offset, so only the remaining angle is applied to
  // it.
  const double beta = snap.transverseHeading - snap.minusAzimuthOffset;
  const double cb = std::cos(beta), sb = std::sin(beta);
  const double x00 = cb * cb * ph[0] + 2.0 * cb * sb * ph[3] + sb * sb * ph[4];
  const double x11 = sb * sb * ph[0] - 2.0 * cb * sb * ph[3] + cb * cb * ph[4];
  // The block is in rad², so the semi-major axis brings the deviation back to metres.
  o.transversePositionSd[0] = kSemiMajorAxis * std::sqrt(x00);
  o.transversePositionSd[1] = kSemiMajorAxis * std::sqrt(x11);
  const double cp = std::cos(snap.transverseHeading), sp = std::sin(snap.transverseHeading);
  o.transverseVelocitySd[0] = std::sqrt(cp * cp * pv[0] - 2.0 * cp * sp * pv[3] + sp * sp * pv[4]);
  o.transverseVelocitySd[1] = std::sqrt(sp * sp * pv[0] + 2.0 * cp * sp * pv[3] + cp * cp * pv[4]);
  // hv is the live variance, so in navigation mode 2 this value can differ from the held attitude
  // block.
  o.headingSd = std::sqrt(hv);
  o.headingBelowOneDegree = hv < kOneDegreeSquared ? 1 : 0;
  const double xr = o.speedNoiseInputs[0];
  const double yr = o.speedNoiseInputs[1];
  // Inputs of 2 and 1 give √9 = 3; with a velocity variance sum of 0.25 the ratio is 3 / 0.5 = 6.
  double ratio = std::sqrt(2.0 * xr * xr + yr * yr) / std::sqrt(pv[0] + pv[4] + pv[8]);
  // Written as a negated test so that a NaN, as from 0 / 0, also becomes 1. A positive input over
  // zero variance is infinite and is cut to 100 below.
  if (!(ratio >= 1.0)) ratio = 1.0;
  if (ratio > 100.0) ratio = 100.0;
  o.speedNoiseRatio = ratio;
  o.publishedReferencePosition[0] = o.referenceFixPosition[0];
  o.publishedReferencePosition[1] = o.referenceFixPosition[1];
  o.publishedReferenceSpeed = o.referenceFixSpeed;
}

// Step 13: the user reference position and velocity by the selected origins.
void userReferenceValues(const VornaState& s, KalmanOutputs& o) {
  const KalmanSampleSnapshot& snap = s.core.correctedNavigation.memory.kalmanSnapshot;
  const std::int32_t positionOrigin = s.core.imuStep.gyrocompass.referencePositionOrigin;
  const std::int32_t speedOrigin = s.core.imuStep.gyrocompass.referenceSpeedOrigin;
  if (positionOrigin == 0) {
    o.userReferencePosition[0] = snap.latitude;
    o.userReferencePosition[1] = snap.longitude;
  } else if (positionOrigin == 1) {
    // updateReferenceFix has already run in this cycle, so the fix is the current one.
    o.userReferencePosition[0] = o.referenceFixPosition[0];
    o.userReferencePosition[1] = o.referenceFixPosition[1];
  } else {
    o.userReferencePosition[0] = o.userReferencePosition[1] = 0.0;
  }
  const double* vg = snap.geographicVelocity;
  if (speedOrigin == 0) {
    o.userReferenceVelocity[0] = vg[0];
    // The sign change gives this component the same sense as the sin(heading) component of the
    // speed-sensor branch.
    o.userReferenceVelocity[1] = -vg[1];
    o.userReferenceVelocity[2] = vg[2];
    o.userReferenceSpeed = vorna_norm3(vg);
  } else if (speedOrigin == 1) {
    const double sv = o.referenceFixSpeed;
    // Splits the scalar speed along the heading: 5 m/s at a heading of 90° gives (0, 5, 0).
    o.userReferenceVelocity[0] = std::cos(snap.heading) * sv;
    o.userReferenceVelocity[1] = std::sin(snap.heading) * sv;
    o.userReferenceVelocity[2] = 0.0;
    o.userReferenceSpeed = sv;
  } else {
    vorna_zero3(o.userReferenceVelocity);
    o.userReferenceSpeed = 0.0;
  }
}

}  // namespace

void vorna_publishInitialCovariance(VornaState& s) {
  const KalmanState& k = s.core.kalman;
  KalmanOutputs& o = s.core.kalmanCycle.outputs;
  M3 ph, pv, pa;
  // The stored covariance has column stride kMaxStateCount whatever the number of states in use,
  // unlike the packed one of a cycle. The snapshot must already hold its azimuth offset.
  navigationBlocks(k.covariance, kMaxStateCount,
                   s.core.correctedNavigation.memory.kalmanSnapshot.minusAzimuthOffset, ph, pv, pa);
  std::memcpy(o.positionCovarianceBlock, ph, sizeof(ph));
  o.altitudeVariance = k.covariance[3 + kMaxStateCount * 3];
  std::memcpy(o.velocityCovarianceBlock, pv, sizeof(pv));
  std::memcpy(o.attitudeCovarianceBlock, pa, sizeof(pa));
  o.horizontalPositionVariance = ph[0] + ph[4];
  o.headingSd = std::sqrt(ph[8] + pa[8]);
}

void vorna_kalmanOutputs(VornaState& s) {
  KalmanState& k = s.core.kalman;
  KalmanOutputs& o = s.core.kalmanCycle.outputs;
  const KalmanSampleSnapshot& snap = s.core.correctedNavigation.memory.kalmanSnapshot;
  const ConfigurationState& c = s.configuration;
  const bool fallback = snap.kalmanFallback != 0;
  // Clamped because the local arrays below have fixed room for these maxima.
  const int n = std::min<int>(k.layout.stateCount, kMaxStateCount);
  const int nPoints = std::min<int>(k.layout.sigmaPointCount, kMaxSigmaPointCount);

  // 1-3. Mean and covariance of the stored sigma points.
  double x[kMaxStateCount * kMaxSigmaPointCount];
  MatrixSize size{};
  vorna_extractSigmaPoints(static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(nPoints),
                           k.sigmaPoints.values, x, size);
  double mean[kMaxStateCount];
  std::int32_t length = 0;
  vorna_sigmaPointMean(x, size, static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(nPoints), k.weights,
                       mean, length);
  double p[kMaxStateCount * kMaxStateCount];
  MatrixSize pSize{};
  // From here p is packed with column stride n, which the P accessor and the block helpers rely
  // on.
  vorna_sigmaPointCovariance(x, size, mean, k.weights, p, pSize);
  auto P = [&](int i, int j) { return p[(i - 1) + n * (j - 1)]; };  // 1-based states

  // 2. Gravity disturbance: u = (−ξ·g_z, η·g_z, Δg) turned into the computation frame.
  const double gz = s.core.strapdown.gravity[2];
  const double u[3] = {-c.deflectionOfVertical[0] * gz, c.deflectionOfVertical[1] * gz, c.gravityAnomaly};
  vorna_quatRotateVectorInverse(snap.frameToGeographicQuat, u, o.gravityDisturbance);

  // 4. Converted blocks.
  std::uint16_t starts[kStateGroupCount];
  vorna_stateGroupStarts(k.layout.stateGroupEstimated, starts);
  M3 ph, pv, pa;
  navigationBlocks(p, n, snap.minusAzimuthOffset, ph, pv, pa);
  M3 gyroBiasBlock, gyroScaleBlock, accBiasBlock, accScaleBlock;
  groupBlock(p, n, starts, gyroBias, 3, vorna_state_units::kGyroBias, gyroBiasBlock);
  groupBlock(p, n, starts, gyroScaleFactor, 3, vorna_state_units::kGyroScaleFactor, gyroScaleBlock);
  groupBlock(p, n, starts, accBias, 3, vorna_state_units::kAccBias, accBiasBlock);
  groupBlock(p, n, starts, accScaleFactor, 3, vorna_state_units::kAccScaleFactor, accScaleBlock);

  // 5. Variances of every cycle.
  o.horizontalPositionVariance = ph[0] + ph[4];
  // Taken before the freeze below replaces ph[8] and pa, so the heading variance keeps following
  // the filter in navigation mode 2.
  const double hv = ph[8] + pa[8];

  // 6. Relative pointing holds the attitude block and the azimuth variance it started with.
  if (c.navigationMode != 2) {
    // Leaving mode 2 drops the hold, so the next entry captures fresh values.
    o.covarianceFrozen = 0;
  } else {
    if (o.covarianceFrozen == 0) {
      o.frozenAzimuthVariance = ph[8];
      std::memcpy(o.frozenAttitudeCovariance, pa, sizeof(pa));
      o.covarianceFrozen = 1;
    }
    // Later steps see the held azimuth and attitude, while the horizontal position terms of ph
    // stay live.
    ph[8] = o.frozenAzimuthVariance;
    std::memcpy(pa, o.frozenAttitudeCovariance, sizeof(pa));
  }

  // 8. Rate and acceleration error covariances, the drift.
  M3 rateCov, accCov, drift;
  // Runs ahead of the fallback return because it also feeds the drift accumulator.
  errorCovariances(s, ph, pa, gyroBiasBlock, gyroScaleBlock, rateCov, accCov, drift);

  // 13. Reference fix of the gyrocompass logic (memory, every cycle).
  updateReferenceFix(s, o);

  // 14. Publication.
  k.headingVariance = hv;
  if (fallback) return;
  std::fill_n(k.covariance, kMaxStateCount * kMaxStateCount, 0.0);
  for (int j = 0; j < n; ++j) {
    // Moves each element from stride n to stride kMaxStateCount; with n = 12, row 1 of column 2 is
    // read from index 25. Rows and columns beyond n stay zero from the fill above.
    for (int i = 0; i < n; ++i) k.covariance[i + kMaxStateCount * j] = p[i + n * j];
  }
  for (int j = 0; j < kBaseStateCount; ++j) {
    for (int i = 0; i < kBaseStateCount; ++i) {
      // The guard pads with zeros should the layout hold fewer states than the base set.
      k.baseCovariance[i + kBaseStateCount * j] = i < n && j < n ? p[i + n * j] : 0.0;
    }
  }
  std::memcpy(o.positionCovarianceBlock, ph, sizeof(ph));
  o.altitudeVariance = P(4, 4);
  std::memcpy(o.velocityCovarianceBlock, pv, sizeof(pv));
  std::memcpy(o.attitudeCovarianceBlock, pa, sizeof(pa));
  std::memcpy(o.gyroBiasCovarianceBlock, gyroBiasBlock, sizeof(gyroBiasBlock));
  std::memcpy(o.gyroScaleFactorCovarianceBlock, gyroScaleBlock, sizeof(gyroScaleBlock));
  std::memcpy(o.accBiasCovarianceBlock, accBiasBlock, sizeof(accBiasBlock));
  std::memcpy(o.rateErrorCovariance, rateCov, sizeof(rateCov));
  std::memcpy(o.accelerationErrorCovariance, accCov, sizeof(accCov));
  o.driftStdDev = std::sqrt(drift[8]);
  o.accumulatedDriftStdDev = std::sqrt(o.driftAccumulator[8]);

  // 9-11. Standard deviations.
  standardDeviations(p, n, starts, snap, ph, pa, gyroBiasBlock, gyroScaleBlock, accBiasBlock, accScaleBlock,
                     o);

  // 7. Displacement calibration converged (absent groups count as 0; a NaN does not converge).
  k.displacementCalibrationConverged = c.displacementCalibInstruction != 0 && c.alignmentState >= 3 &&
                                               o.displacementMisalignmentSd[0] <= kCalibrationConverged &&
                                               o.displacementScaleFactorSd <= kCalibrationConverged &&
                                               o.displacementMisalignmentSd[1] <= kCalibrationConverged
                                           ? 1
                                           : 0;

  // 12. Custom and prepared values.
  preparedValues(snap, ph, pv, hv, o);

  // 13. User reference values by the selected origins.
  userReferenceValues(s, o);
}
