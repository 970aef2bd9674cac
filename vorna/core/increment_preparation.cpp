/*
 * Turns the raw gyro and accelerometer increments of one sample into bias-corrected body
 * increments, then derives from them a shock flag and the noise offsets for the time update. The
 * corrected increments from vorna_prepareIncrements are what the other two routines work on, so
 * the preparation has to come first in a sample. Both of those keep their state in one
 * IncrementStatistics record, which gathers from sample to sample and is published or rolled over
 * on the Kalman sample, after that sample has itself been counted.
 */
#include "vorna/core/increment_preparation.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"

namespace {

// Largest |a_i − b_i| over the axes, NaN components skipped (NaN only when all are).
double largestChange(const double* a, const double* b) {
  // Starting from NaN works because fmax returns the other operand when one is NaN, so the first
  // usable difference replaces it.
  double largest = std::nan("");
  for (int i = 0; i < 3; ++i) largest = std::fmax(largest, std::fabs(a[i] - b[i]));
  return largest;
}

}  // namespace

void vorna_prepareIncrements(const double* rawAngle, const double* rawVelocity,
                             std::int32_t internalSensorFrameFlag, const double* bodyQuat,
                             double timeDirection, const double* gyroBias, const double* accelerometerBias,
                             PreparedIncrements& out) {
  double angle[3], velocity[3];
  if (internalSensorFrameFlag == 0) {
    vorna_quatRotateVectorDcm(bodyQuat, rawAngle, angle);
    vorna_quatRotateVectorDcm(bodyQuat, rawVelocity, velocity);
  } else {
    vorna_copy3(rawAngle, angle);
    vorna_copy3(rawVelocity, velocity);
  }
  // The increment is integrated in the rotating body frame; the strapdown takes it to the attitude at
  // the start of the sample, which to first order adds ½·Δθ × Δv. The same form holds in a backward run,
  // whose increments are the negated ones of the forward samples.
  double rotation[3];
  vorna_cross3(angle, velocity, rotation);
  // With Δθ = (0, 0, 0.01) and Δv = (1, 0, 0) the cross product is (0, 0.01, 0), and 0.005 is
  // added to the y velocity.
  for (int i = 0; i < 3; ++i) {
    out.angle[i] = angle[i];
    out.velocity[i] = velocity[i] + 0.5 * rotation[i];
    // A negative timeDirection flips the bias term together with the negated increments, so one
    // configured bias serves both run directions.
    out.correctedAngle[i] = out.angle[i] - gyroBias[i] * timeDirection;
    out.correctedVelocity[i] = out.velocity[i] - accelerometerBias[i] * timeDirection;
  }
}

void vorna_shockDetection(bool enabled, const double* correctedVelocity, double thresholdSquared,
                          bool kalmanCycleDue, IncrementStatistics& statistics) {
  if (!enabled) return;
  const bool now = vorna_dot3(correctedVelocity, correctedVelocity) > thresholdSquared;
  // A shock on an earlier sample stays latched until the Kalman sample, whose own test is included
  // before publishing. When detection is disabled both flags keep their last values.
  statistics.shockLatch = (statistics.shockLatch != 0 || now) ? 1 : 0;
  if (kalmanCycleDue) {
    statistics.shockDetected = statistics.shockLatch;
    statistics.shockLatch = 0;
  }
}

void vorna_processNoiseAdaptation(const PreparedIncrements& increments, bool missedSample,
                                  bool kalmanCycleDue, const IncrementNoiseParameters& p,
                                  IncrementStatistics& st, ProcessNoiseOffsets& offsets) {
  const double* dv = increments.correctedVelocity;
  const double* dTheta = increments.correctedAngle;
  const double dt = p.imuPeriod;
  const double period = p.kalmanPeriod;

  // Vibration.
  if (st.statisticsInitialised == 0) {
    st.statisticsInitialised = 1;
    st.vibrationSum = 0.0;
    vorna_zero3(st.velocityIncrementSum);
    st.vibrationAccumulator = 0.0;
  }
  double v = p.accelerometerNoiseDensity * std::sqrt(period);
  for (int i = 0; i < 3; ++i) st.velocityIncrementSum[i] += dv[i];
  const double dv2 = vorna_dot3(dv, dv);
  const double fv2 = p.vibrationThreshold * p.vibrationThreshold;
  // fv·dt is the velocity change the threshold acceleration gives in one sample: with fv = 2 and
  // dt = 0.01, increments above 0.02 m/s count as vibration.
  if (dv2 > fv2 * dt * dt) st.vibrationAccumulator += p.vibrationGain * dv2;
  if (kalmanCycleDue) {
    st.vibrationSum += st.vibrationAccumulator;
    v = std::sqrt(st.vibrationSum + p.accelerometerNoiseDensity * p.accelerometerNoiseDensity * period);
    // The sum is cleared only after v was formed, so this cycle still carries its vibration. What
    // ends it is a net velocity change over the cycle below fv·T.
    if (fv2 * period * period > vorna_dot3(st.velocityIncrementSum, st.velocityIncrementSum))
      st.vibrationSum = 0.0;
    vorna_zero3(st.velocityIncrementSum);
    st.vibrationAccumulator = 0.0;
  }

  // Jerk and missed samples.
  if (missedSample) st.missedCount += 1.0;
  st.jerkVelocityMax = std::fmax(st.jerkVelocityMax, largestChange(dv, st.previousVelocityIncrement));
  st.jerkAngleMax = std::fmax(st.jerkAngleMax, largestChange(dTheta, st.previousAngleIncrement));
  const double k = st.missedCycles > 1.0 ? 5.0 : 1.0;
  st.missedSampleCount = st.missedCount;
  const double m = st.missedCount;
  const double prev = st.missedCountPrevious;
  // The radicand is the sum of the integers from prev + 1 to m: m = 3 and prev = 1 give 6 − 1 = 5
  // = 2 + 3. With no missed sample it is zero and jerk adds no noise.
  const double rootD = std::sqrt(m * (m + 1.0) / 2.0 - prev * (prev + 1.0) / 2.0);
  const double a = std::fmax(st.jerkVelocityMax, st.jerkVelocityMaxPrevious) * k * rootD;
  const double g = std::fmax(st.jerkAngleMax, st.jerkAngleMaxPrevious) * k * rootD;
  vorna_copy3(dv, st.previousVelocityIncrement);
  vorna_copy3(dTheta, st.previousAngleIncrement);
  if (kalmanCycleDue) {
    // A missed sample on the Kalman sample keeps the maxima and the count growing into the next
    // cycle; from the second such cycle in a row the factor k becomes 5.
    if (missedSample) {
      st.missedCountPrevious = st.missedCount;
      st.missedCycles += 1.0;
    } else {
      st.jerkVelocityMaxPrevious = st.jerkVelocityMax;
      st.jerkAngleMaxPrevious = st.jerkAngleMax;
      st.jerkVelocityMax = 0.0;
      st.jerkAngleMax = 0.0;
      st.missedCount = 0.0;
      st.missedCountPrevious = 0.0;
      st.missedCycles = 0.0;
    }
  }

  // Offsets: +σ along x, y, z, then −σ along x, y, z.
  const double sg0 = p.gyroNoiseDensity;
  const double sigmaGyro = p.noiseScale * std::sqrt(sg0 * sg0 * period + g * g * dt);
  const double sigmaAcc = p.noiseScale * std::sqrt(v * v + a * a * dt);
  for (int column = 0; column < 6; ++column) {
    const double sign = column < 3 ? 1.0 : -1.0;
    for (int row = 0; row < 3; ++row) {
      const double on = row == column % 3 ? sign : 0.0;
      // Column 4, for example, has −σ in row 1, which is element 13.
      offsets.gyro[row + 3 * column] = sigmaGyro * on;
      offsets.accelerometer[row + 3 * column] = sigmaAcc * on;
    }
  }
}
