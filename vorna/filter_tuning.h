// FilterTuning: tuning values of the filter that the advanced parameters set by name after
// VORNA_Initialize (noise of the inertial sensors, initial standard deviations and minimum variances of
// the inertial error states, GNSS correlated noise, shock detection, automatic ZUPT). A run setting:
// the whole-state initialisation clears it and writes the start values.
#ifndef VORNA_FILTER_TUNING_H
#define VORNA_FILTER_TUNING_H

#include <cstdint>

inline constexpr int kFullLayoutStateCount = 82;  // every state of the full layout
inline constexpr int kInertialSdGroupCount =
    4;  // gyro bias, gyro scale factor, accel bias, accel scale factor
inline constexpr int kInertialNoiseTableSize = 18;  // two rows of nine

struct FilterTuning {
  double gnssCorrelatedNoiseTime;  // s
  double gnssCorrelatedNoiseAmplitude;
  double manualLatitudeDegrees;  // kept until the longitude of the manual position arrives
  std::uint8_t autoZupt;
  double relativeSpeedZuptSdAlignment;  // during alignment
  // Minimum variances, in the state units.
  double gyroBiasMinimumVariance;
  double accelerometerBiasMinimumVariance;
  double gyroScaleFactorMinimumVariance;
  double accelerometerScaleFactorMinimumVariance;
  double speedScaleFactorMinimumVariance;
  // Initial standard deviations indexed like the full state vector: the ten base states, then the
  // inertial groups in the order of kInertialSdGroupCount, each of the size kept beside it.
  double initialStateSd[kFullLayoutStateCount];
  double inertialGroupSizes[kInertialSdGroupCount];
  // Noise used to propagate the errors.
  double gyroNoiseSd[kInertialNoiseTableSize];
  double accelerometerNoiseSd[kInertialNoiseTableSize];
  double gyroRandomWalk;  // rad/√s
  double propagationNoiseFactor;
  std::uint8_t shockDetection;
  double shockThresholdSquared;
  double shockScale;
};

// Clears the record and writes the start values.
void vorna_initFilterTuning(FilterTuning& tuning);

#endif  // VORNA_FILTER_TUNING_H
