#include "vorna/init_models.h"

#include <algorithm>
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/navigation_update.h"
#include "vorna/core/record_helpers.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_constants::kDegToRad;
using vorna_constants::kPi;
using vorna_constants::kRadToDeg;
constexpr double kMicroG = 9.80665e-6;  // m/s²
constexpr double kHour = 3600.0;
using vorna_earth::kSemiMajorAxis;
constexpr double kKalmanRate = 1.0;  // Hz

// ---------------------------------------------------------------------------------------------------
// Sensor grade of the run. The systems are marine, subsea and land INS built on fibre-optic gyros
// (navigation grade); the classes step from the best units down to tactical grade.
//
// Gyro angle random walk by noise class (deg/√h); class 0 is an unrecognised class.
constexpr double kGyroAngleRandomWalk[8] = {0.002, 0.0005, 0.001, 0.0015, 0.002, 0.005, 0.01, 0.05};
// Accelerometer velocity random walk by IMU-kind class (µg/√Hz).
constexpr double kAccelerometerRandomWalk[8] = {50.0, 10.0, 20.0, 30.0, 50.0, 80.0, 150.0, 300.0};

// The other sensor-noise terms: standard deviation in its SI unit and the factor into the state unit.
struct NoiseTerm {
  double sd;
  double unitFactor;
};
constexpr NoiseTerm kNoiseTerms[kSensorNoiseCount] = {
    {0.0, kRadToDeg},                                         // 0 gyro ARW (rad/√s, by class) -> deg
    {0.0, 1.0},                                               // 1 accelerometer VRW (m/s/√s, by class)
    {0.0002 * kDegToRad / kHour / 60.0, 20626480.624709636},  // 2 gyro bias RW 0.0002 deg/h/√h -> 0.01 deg/h
    {1.0 * kMicroG / 60.0, 1e5},     // 3 accelerometer bias RW 1 µg/√h -> 1e-5 m/s²
    {1e-6 / 60.0, 1e6},              // 4 gyro scale-factor RW 1 ppm/√h -> ppm
    {2e-6 / 60.0, 1e6},              // 5 accelerometer scale-factor RW 2 ppm/√h
    {1e-3 / 60.0, 1.0},              // 6 speed scale-factor RW 0.1 %/√h
    {0.01 * kDegToRad / 60.0, 1.0},  // 7 speed misalignment RW 0.01 deg/√h (rad)
    {0.05 / 60.0, 1.0},              // 8 water current RW 0.05 m/s/√h
    {1e-4, 1.0},                     // 9 beacon position RW (m/√s)
    {0.0447, 1.0},                   // 10 GNSS correlated noise: 1 m over 1000 s
    {0.01, 1.0},                     // 11 altitude term (m/√s)
    {0.001, 1.0},                    // 12 group 10
    {0.001, 1.0},                    // 13 altitude-hold offset (m/√s)
    {0.001, 1.0},                    // 14 common range bias (m/√s)
    {0.001, 1.0},                    // 15 group 13
    {1e-3 / 60.0, 1.0},              // 16 displacement scale-factor RW
    {0.01 * kDegToRad / 60.0, 1.0},  // 17 displacement misalignment RW (rad)
    {1e-4, 1.0},                     // 18 lever arm A (m/√s)
    {1e-4, 1.0},                     // 19 position lever arm 1, horizontal
    {1e-4, 1.0},                     // 20 position lever arm 1, vertical
    {1e-4, 1.0},                     // 21 position lever arm 2, horizontal
    {1e-4, 1.0},                     // 22 position lever arm 2, vertical
    {1e-4, 1.0},                     // 23 speed-sensor lever arm
    {1e-8, 1e6},                     // 24 gyro misalignment (rad/√s)
    {0.05, 1.0},                     // 25 vertical acceleration (m/s²/√Hz)
    {0.001, 1.0},                    // 26 horizontal position RW (m/√s)
    {1e-4, 1.0},                     // 27 horizontal velocity RW (m/s/√s)
    {1e-7, kRadToDeg},               // 28 heading RW (rad/√s)
    {1e-7, kRadToDeg},               // 29 level RW (rad/√s)
    {1e-4, 1.0},                     // 30 vertical velocity RW (m/s/√s)
};

// Noise adaptation: vibration threshold (m/s², above gravity), vibration gain, noise scale.
constexpr double kVibrationThreshold = 15.0;
constexpr double kVibrationGain = 0.01;
constexpr double kNoiseScale = 1.0;
// Shock threshold of the navigation modes (m/s², on the specific force of one sample).
constexpr double kShockThreshold = 30.0;

// Initial standard deviations of the optional state groups (state units) when the tuning gives none.
constexpr double kDefaultGroupSd[kStateGroupCount] = {
    1.0,                         // gyro bias: 0.01 deg/h
    100.0,                       // gyro scale factor: 100 ppm
    100.0,                       // accelerometer bias: 100 × 1e-5 m/s² (about 100 µg)
    200.0,                       // accelerometer scale factor: 200 ppm
    0.01,                        // speed scale factor
    0.0175,                      // speed misalignment: 1 deg (rad)
    0.5,                         // water current (m/s)
    10.0,                        // beacon offsets (m)
    1.0,                         // GNSS correlated noise (m)
    1.0,                         // group 9 (m)
    1.0,                         // group 10
    1.0,                         // group 11 (m)
    1.0,                         // group 12 (m)
    1.0,                         // group 13
    0.01,                        // displacement scale factor
    0.0175,                      // displacement misalignment (rad)
    1.0,                         // lever arm A (m)
    1.0,    1.0, 1.0, 1.0, 1.0,  // position and speed lever arms (m)
    100.0,                       // gyro misalignment: 1e-4 rad
};
// Smallest standard deviations of the base states (state units): position (m), azimuth (deg),
// altitude (m), velocity (m/s), attitude (deg).
constexpr double kMinimumPositionSd = 0.01;
constexpr double kMinimumAzimuthSd = 1e-6;
constexpr double kMinimumAltitudeSd = 0.01;
constexpr double kMinimumVelocitySd = 1e-4;
constexpr double kMinimumAttitudeSd = 1e-6;
constexpr double kMinimumGroupSd = 1e-9;

// Vehicle types 0 to 4: speed limit (m/s, every axis) and altitude limit (m).
constexpr double kVehicleSpeedLimit[5] = {1e7, 100.0, 41.66, 250.0, 1000.0};
constexpr double kVehicleAltitudeLimit[5] = {1e12, 1000.0, 10000.0, 20000.0, 50000.0};
constexpr double kAngularRateLimit = 52.35987755982988;            // rad/s, 3000 deg/s
constexpr double kAngularRateLimitSecondMode = 13.08996938995747;  // rad/s, 750 deg/s
constexpr double kSpecificForceLimit = 400.0;                      // m/s², velocity increment per second

// ---------------------------------------------------------------------------------------------------

double classValue(const double* table, std::int32_t classIndex) {
  return table[classIndex >= 0 && classIndex <= 7 ? classIndex : 0];
}

// Raised to the minimum; a NaN takes the minimum.
double floored(double sd, double minimum) { return sd >= minimum ? sd : minimum; }

double square(double x) { return x * x; }

// Rotation vector of a unit quaternion (angle 2·acos(q0) about the vector part's axis).
void rotationVectorOf(const double* q, double* phi) {
  const double q0 = std::clamp(q[0], -1.0, 1.0);
  const double half = std::acos(q0);
  const double s = std::sin(half);
  const double k = s > 0.0 ? 2.0 * half / s : 2.0;
  for (int i = 0; i < 3; ++i) phi[i] = k * q[i + 1];
}

}  // namespace

void vorna_fullLayoutInitialSd(const VornaState& s, double* sd) {
  const InitialUncertainty& u = s.libraryConstants.initialUncertainty;
  const double heading = std::max(u.headingAligned, u.headingNotAligned);
  sd[0] = floored(u.horizontalPosition * kSemiMajorAxis, kMinimumPositionSd);
  sd[1] = sd[0];
  sd[2] = floored(u.horizontalPosition * kRadToDeg, kMinimumAzimuthSd);
  sd[3] = floored(u.altitude, kMinimumAltitudeSd);
  for (int i = 0; i < 3; ++i) sd[4 + i] = floored(u.velocity[i], kMinimumVelocitySd);
  sd[7] = floored(u.level * kRadToDeg, kMinimumAttitudeSd);
  sd[8] = sd[7];
  sd[9] = floored(heading * kRadToDeg, kMinimumAttitudeSd);
  const FilterTuning& t = s.tuning;
  const double groupMinimumVariance[4] = {t.gyroBiasMinimumVariance, t.gyroScaleFactorMinimumVariance,
                                          t.accelerometerBiasMinimumVariance,
                                          t.accelerometerScaleFactorMinimumVariance};
  int index = kBaseStateCount;
  for (int g = 0; g < kStateGroupCount; ++g) {
    double minimum = kMinimumGroupSd;
    if (g < 4 && groupMinimumVariance[g] > 0.0) minimum = std::sqrt(groupMinimumVariance[g]);
    if (g == StateGroup::speedSensorScaleFactor && t.speedScaleFactorMinimumVariance > 0.0) {
      minimum = std::sqrt(t.speedScaleFactorMinimumVariance);
    }
    for (int k = 0; k < kStateGroupSizes[g]; ++k, ++index) {
      const double given = t.initialStateSd[index];
      sd[index] = floored(given > 0.0 ? given : kDefaultGroupSd[g], minimum);
    }
  }
}

namespace {

// Heading offsets of K hypotheses spread over the circle with the spacing 2π/(K + 1), in ± pairs.
double hypothesisOffset(int k, int count) {
  const double spacing = 2.0 * kPi / (count + 1);
  const int pair = (k - 1) / 2;  // 0-based pair of hypothesis k (1-based)
  const double sign = (k - 1) % 2 == 0 ? 1.0 : -1.0;
  const double first = count % 2 == 0 ? 1.0 : 0.5;
  return sign * (first + pair) * spacing;
}

void placeHeadingHypotheses(VornaState& s, const SigmaPointStore& points, std::uint16_t n,
                            std::uint16_t nPoints) {
  KalmanState& k = s.core.kalman;
  const InitParameters& init = s.initParameters;
  double nominal[4];
  vorna_anglesToQuat(nominal, init.heading + init.wanderAngle, init.roll, init.pitch);
  const int rows = std::min<int>(n, kMaxHypothesisStateCount);
  const int columns = std::min<int>(nPoints, kMaxHypothesisSigmaPointCount);
  // The main filter keeps the nominal heading; the alternatives that the Kalman cycle runs spread with it
  // over the whole circle. Alternative h (1-based) lives in bank slot h − 1, the slots beyond stay empty.
  std::fill_n(&k.hypothesisSigmaPoints[0][0], kHypothesisSlots * kHypothesisStoreSize, 0.0);
  for (int h = 1; h <= kAlternativeHypotheses; ++h) {
    double eta[3] = {0.0, 0.0, 0.0};
    double hypothesis[4], conj[4], delta[4];
    vorna_anglesToQuat(hypothesis,
                       init.heading + init.wanderAngle + hypothesisOffset(h, kAlternativeHypotheses),
                       init.roll, init.pitch);
    vorna_quatConjugate(hypothesis, conj);
    vorna_quatMultiply(conj, nominal, delta);
    rotationVectorOf(delta, eta);
    double* bank = k.hypothesisSigmaPoints[h - 1];
    for (int j = 0; j < columns; ++j) {
      for (int i = 0; i < rows; ++i) {
        double value = points.column(j)[i];
        if (i >= 7 && i <= 9) value += eta[i - 7] * kRadToDeg - points.column(0)[i];
        bank[i + kMaxHypothesisStateCount * j] = value;
      }
    }
  }
}

}  // namespace

void vorna_initParameterStore(VornaState& s) {
  const ConfigurationState& c = s.configuration;
  ProcessNoiseModel& m = s.core.kalman.noiseModel;
  for (int i = 0; i < kSensorNoiseCount; ++i) m.sd[i] = kNoiseTerms[i].sd;
  m.sd[gyroAngleRandomWalk] = classValue(kGyroAngleRandomWalk, c.noiseClassClass) * kDegToRad / 60.0;
  m.sd[accelerometerVelocityRandomWalk] = classValue(kAccelerometerRandomWalk, c.imuKindClass) * kMicroG;
  for (int i = 0; i < kSensorNoiseCount; ++i) m.variance[i] = square(kNoiseTerms[i].unitFactor * m.sd[i]);
  m.vibrationThreshold = kVibrationThreshold;
  m.vibrationGain = kVibrationGain;
  m.noiseScale = kNoiseScale;
  // Start values of the inertial noise that the advanced parameters may replace after initialisation.
  FilterTuning& t = s.tuning;
  t.gyroRandomWalk = m.sd[gyroAngleRandomWalk];
  for (int i = 0; i < kInertialNoiseTableSize; ++i) {
    t.gyroNoiseSd[i] = m.sd[gyroAngleRandomWalk] * t.propagationNoiseFactor;
    t.accelerometerNoiseSd[i] = m.sd[accelerometerVelocityRandomWalk] * t.propagationNoiseFactor;
  }
}

void vorna_initTimeBases(VornaState& s) {
  ConfigurationState& c = s.configuration;
  c.imuPeriod = 1.0 / c.imuRate;
  c.frameUpdatePeriod = 1.0 / s.libraryConstants.frameUpdateRate;
  c.kalmanPeriod = 1.0 / kKalmanRate;
  c.frameUpdateImuCount = vorna_roundToCount16(c.frameUpdatePeriod / c.imuPeriod);
  c.kalmanImuCount = vorna_roundToCount16(c.kalmanPeriod / c.imuPeriod);
  s.tuning.shockScale = c.imuPeriod;
  s.tuning.shockThresholdSquared = square(kShockThreshold * c.imuPeriod);
}

void vorna_initErrorState(VornaState& s, double* x0) {
  std::fill_n(x0, kMaxStateCount, 0.0);
  const InitParameters& init = s.initParameters;
  const double* seed = s.extendedInitParameters.errorStateSeeds;
  // Position: the given position quaternion against the perturbed one, as a rotation of the computation
  // frame (the form the correction applies, q_true = q ⊗ conj(δq)).
  double given[4], perturbed[4], conj[4], dq[4];
  vorna_positionQuatFromLatLon(init.latitude, init.longitude, init.wanderAngle, given);
  vorna_positionQuatFromLatLon(init.latitude - seed[0], init.longitude - seed[1], init.wanderAngle + seed[2],
                               perturbed);
  vorna_quatConjugate(perturbed, conj);
  vorna_quatMultiply(conj, given, dq);
  if (dq[0] < 0.0) {
    for (double& value : dq) value = -value;
  }
  // Tilt (north, east) and azimuth of the error quaternion, the small-angle inverse of the error form.
  x0[0] = 2.0 * dq[2] / dq[0] * kSemiMajorAxis;
  x0[1] = -2.0 * dq[1] / dq[0] * kSemiMajorAxis;
  x0[2] = 2.0 * std::atan2(dq[3], dq[0]) * kRadToDeg;
  // Attitude.
  double q[4], qp[4], phi[3];
  vorna_anglesToQuat(q, init.heading + init.wanderAngle, init.roll, init.pitch);
  vorna_anglesToQuat(qp, init.heading + init.wanderAngle + seed[3], init.roll + seed[4],
                     init.pitch + seed[5]);
  vorna_quatConjugate(qp, conj);
  vorna_quatMultiply(conj, q, dq);
  rotationVectorOf(dq, phi);
  for (int i = 0; i < 3; ++i) x0[7 + i] = phi[i] * kRadToDeg;
}

VehicleLimits vorna_initVehicleLimits(std::int32_t vehicleType, std::int32_t altitudeMode, double imuPeriod) {
  const int type = vehicleType >= 0 && vehicleType <= 4 ? vehicleType : 0;
  VehicleLimits limits{};
  for (double& speed : limits.maximumSpeed) speed = kVehicleSpeedLimit[type];
  limits.maximumAltitude = kVehicleAltitudeLimit[type];
  const double dt = std::fabs(imuPeriod);
  limits.maximumAngleIncrement = dt * (altitudeMode == 2 ? kAngularRateLimitSecondMode : kAngularRateLimit);
  limits.maximumVelocityIncrement = dt * kSpecificForceLimit;
  return limits;
}

void vorna_initNavFrame(StrapdownState& sd, const double* velocity, double latitude, double longitude,
                        double wanderAngle, double altitude, double headingInFrame, double roll,
                        double pitch) {
  sd.altitude = altitude;
  vorna_copy3(velocity, sd.velocity);
  vorna_copy3(velocity, sd.previousVelocity);
  vorna_anglesToQuat(sd.attitudeQuat, headingInFrame, roll, pitch);
  vorna_positionQuatFromLatLon(latitude, longitude, wanderAngle, sd.positionQuat);
  vorna_copy4(sd.positionQuat, sd.previousPositionQuat);
  // The same gravity and curvature model as every frame update, so the first update does not jump.
  vorna_normalGravityAndCurvature(sd.positionQuat, altitude, sd.gravity, sd.earthRate, sd.curvature);
  vorna_copy3(sd.gravity, sd.previousGravity);
  vorna_copy3(sd.earthRate, sd.previousEarthRate);
  std::copy_n(sd.curvature, 9, sd.previousCurvature);
  vorna_zero3(sd.velocitySum);
  vorna_zero3(sd.displacement);
  vorna_zero4(sd.frameRotation);
}

void vorna_initSigmaPoints(VornaState& s, const double* x0) {
  KalmanState& k = s.core.kalman;
  const KalmanStateLayout& layout = k.layout;
  const FilterWeights& w = k.weights;
  const std::uint16_t n = layout.stateCount;
  const std::uint16_t nPoints = layout.sigmaPointCount;

  // Standard deviations of the present states.
  double full[kFullLayoutStateCount];
  vorna_fullLayoutInitialSd(s, full);
  std::fill_n(k.initialStateSd, kMaxStateCount, 0.0);
  std::copy_n(full, kBaseStateCount, k.initialStateSd);
  int fullIndex = kBaseStateCount;
  int present = kBaseStateCount;
  for (int g = 0; g < kStateGroupCount; ++g) {
    for (int i = 0; i < kStateGroupSizes[g]; ++i, ++fullIndex) {
      if (layout.stateGroupEstimated[g] != 0 && present < kMaxStateCount)
        k.initialStateSd[present++] = full[fullIndex];
    }
  }

  // x0 ± γ·L with a diagonal L; the process-noise columns carry the mean in the state rows.
  SigmaPointStore& points = k.sigmaPoints;
  std::fill_n(points.values, kMaxStateCount * kMaxSigmaPointCount, 0.0);
  for (int j = 0; j < nPoints && j < kMaxSigmaPointCount; ++j) {
    for (int i = 0; i < n; ++i) points.column(j)[i] = x0[i];
  }
  for (int j = 1; j <= n; ++j) {
    const double spread = w.gamma * k.initialStateSd[j - 1];
    points.column(j)[j - 1] += spread;
    if (n + j < kMaxSigmaPointCount) points.column(n + j)[j - 1] -= spread;
  }
  if (k.hypothesisForm == 1) placeHeadingHypotheses(s, points, n, nPoints);

  // Offsets of the time update: ±γ·√dt·σ along x, y, z.
  ProcessNoiseModel& m = k.noiseModel;
  const double root = w.gamma * std::sqrt(s.configuration.imuPeriod);
  for (int column = 0; column < 6; ++column) {
    const double sign = column < 3 ? 1.0 : -1.0;
    for (int row = 0; row < 3; ++row) {
      const double on = row == column % 3 ? sign * root : 0.0;
      m.gyroOffsets[row + 3 * column] = on * s.tuning.gyroNoiseSd[row];
      m.accelerometerOffsets[row + 3 * column] = on * s.tuning.accelerometerNoiseSd[row];
    }
  }
  // The two extra noise states: the horizontal position random walk.
  const double extra = w.gamma * m.sd[horizontalPositionRandomWalk];
  const double extraOffsets[8] = {extra, 0.0, 0.0, extra, -extra, 0.0, 0.0, -extra};
  std::copy_n(extraOffsets, 8, m.extraOffsets);

  // Derived variances: vertical acceleration per IMU sample, the others per Kalman period.
  const double dt = s.configuration.imuPeriod;
  const double period = s.configuration.kalmanPeriod;
  m.derivedVariances[0] = square(m.sd[verticalAccelerationNoise] * dt);
  m.derivedVariances[1] = square(m.sd[horizontalPositionRandomWalk]) * period;
  m.derivedVariances[2] = square(m.sd[horizontalVelocityRandomWalk]) * period;
  m.derivedVariances[3] = m.variance[headingRandomWalk] * period;
  m.derivedVariances[4] = m.variance[levelRandomWalk] * period;
}

void vorna_initCovariance(KalmanState& k) {
  const std::uint16_t n = k.layout.stateCount;
  const std::uint16_t nPoints = k.layout.sigmaPointCount;
  // The statistics run over the sigma points of the layout only: empty store columns would pull the
  // covariance towards the mean of a non-zero initial error state.
  double x[kMaxStateCount * kMaxSigmaPointCount];
  MatrixSize size{};
  vorna_extractSigmaPoints(n, nPoints, k.sigmaPoints.values, x, size);
  double mean[kMaxStateCount];
  std::int32_t length = 0;
  vorna_sigmaPointMean(x, size, n, nPoints, k.weights, mean, length);
  double p[kMaxStateCount * kMaxStateCount];
  MatrixSize pSize{};
  vorna_sigmaPointCovariance(x, size, mean, k.weights, p, pSize);
  std::fill_n(k.covariance, kMaxStateCount * kMaxStateCount, 0.0);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) k.covariance[i + kMaxStateCount * j] = p[i + n * j];
  }
  for (int i = 0; i < kBaseStateCount; ++i) {
    for (int j = 0; j < kBaseStateCount; ++j)
      k.baseCovariance[kBaseStateCount * i + j] = k.covariance[i + kMaxStateCount * j];
  }
}

double vorna_alignmentTime(double latitude) {
  if (std::fabs(latitude) > 1.3962634015954636) return 90.0;
  const double k = vorna_earth::kEquatorialGravity * vorna_earth::kEarthRate * 1.0472 * std::cos(latitude);
  const double t1 = 1.0 / std::sqrt(k);
  const double t2 = std::cbrt(60.0 / k);
  if (std::isnan(t2)) return t1;
  return std::max(t1, t2);
}

void vorna_initZuptNoise(double kalmanPeriod, ZuptConfiguration& zupt, KalmanState& kalman) {
  zupt.velocityNoiseVariance = square(3.0 * 1.2120342027738399e-4) / 4.0;
  zupt.positionNoiseVariance = square(1.0 * 0.1 / kSemiMajorAxis) / 4.0;
  kalman.zuptVelocityNoiseCount = static_cast<std::int32_t>(std::min(std::floor(3.0 / kalmanPeriod), 5.0));
  kalman.zuptPositionNoiseCount = static_cast<std::int32_t>(std::min(std::floor(1.0 / kalmanPeriod), 5.0));
}

void vorna_initHorizontalCovariance(std::int32_t headingMode, double heading, double radius, KalmanState& k) {
  HorizontalCovariance& h = k.horizontalCovariance;
  const double r2 = radius * radius;
  const double pxx = k.covariance[0] / r2;
  const double pxy = k.covariance[kMaxStateCount] / r2;
  const double pyy = k.covariance[1 + kMaxStateCount] / r2;
  const double c = std::cos(heading);
  const double s = std::sin(heading);
  if (headingMode == 0) {
    h.alongHeadingVariance = s * s * pxx + 2.0 * s * c * pxy + c * c * pyy;
    h.acrossHeadingSd = std::sqrt(c * c * pxx - 2.0 * s * c * pxy + s * s * pyy);
    h.block[0] = pxx;
    h.block[1] = pxy;
    h.block[2] = pxy;
    h.block[3] = pyy;
  } else {
    // R·P·Rᵀ with R = [[c, −s], [s, c]].
    h.block[0] = c * c * pxx - 2.0 * s * c * pxy + s * s * pyy;
    h.block[1] = s * c * pxx + (c * c - s * s) * pxy - s * c * pyy;
    h.block[2] = h.block[1];
    h.block[3] = s * s * pxx + 2.0 * s * c * pxy + c * c * pyy;
    h.alongHeadingVariance = h.block[0];
    h.acrossHeadingSd = std::sqrt(h.block[3]);
  }
  // The remaining base variances (azimuth to yaw), in the state units.
  for (int i = 0; i < 9; ++i) {
    const int state = i + 2;
    h.variances[i] = state < kMaxStateCount ? k.covariance[state + kMaxStateCount * state] : 0.0;
  }
}
