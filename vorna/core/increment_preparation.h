// The IMU increments of one sample: their preparation (body rotation, rotation term, configured biases),
// the shock detector and the adaptation of the gyro and accelerometer process noise from vibration,
// jerk and missed-sample statistics.
#ifndef VORNA_CORE_INCREMENT_PREPARATION_H
#define VORNA_CORE_INCREMENT_PREPARATION_H

#include <cstdint>

struct PreparedIncrements {
  double angle[3];              // Δθ: after the body rotation (rad)
  double velocity[3];           // Δv: after the body rotation and the rotation term (m/s)
  double correctedAngle[3];     // Δθc = Δθ − bg·s
  double correctedVelocity[3];  // Δvc = Δv − ba·s
};

// Statistics of the noise adaptation and the shock latch, kept from sample to sample.
struct IncrementStatistics {
  std::uint8_t shockLatch;
  std::uint8_t shockDetected;
  std::uint8_t statisticsInitialised;
  double vibrationSum;
  double vibrationAccumulator;
  double velocityIncrementSum[3];
  double jerkVelocityMax;
  double jerkAngleMax;
  double jerkVelocityMaxPrevious;
  double jerkAngleMaxPrevious;
  double missedCount;
  double missedCountPrevious;
  double missedCycles;
  double missedSampleCount;  // published for the user packets
  double previousVelocityIncrement[3];
  double previousAngleIncrement[3];
};

// Noise parameters of the adaptation.
struct IncrementNoiseParameters {
  double gyroNoiseDensity;           // σg0, rad/√s
  double accelerometerNoiseDensity;  // σa0, m/s/√s
  double vibrationThreshold;         // fv, m/s²
  double vibrationGain;              // kv
  double noiseScale;                 // ks
  double imuPeriod;                  // dt, unsigned (s)
  double kalmanPeriod;               // T, unsigned (s)
};

// Process-noise offsets of the time update: six columns (+x, +y, +z, −x, −y, −z) of three values each.
struct ProcessNoiseOffsets {
  double gyro[18];
  double accelerometer[18];
};

// Body rotation (skipped when internalSensorFrameFlag is set), the rotation term that refers Δv to the
// body attitude at the start of the sample, and the configured biases times the signed period s.
void vorna_prepareIncrements(const double* rawAngle, const double* rawVelocity,
                             std::int32_t internalSensorFrameFlag, const double* bodyQuat,
                             double timeDirection, const double* gyroBias, const double* accelerometerBias,
                             PreparedIncrements& out);

// Latches |Δvc|² > threshold; on a Kalman cycle publishes the latch and clears it.
void vorna_shockDetection(bool enabled, const double* correctedVelocity, double thresholdSquared,
                          bool kalmanCycleDue, IncrementStatistics& statistics);

// Vibration, jerk and missed-sample statistics of the sample and the noise offsets they give.
void vorna_processNoiseAdaptation(const PreparedIncrements& increments, bool missedSample,
                                  bool kalmanCycleDue, const IncrementNoiseParameters& parameters,
                                  IncrementStatistics& statistics, ProcessNoiseOffsets& offsets);

#endif  // VORNA_CORE_INCREMENT_PREPARATION_H
