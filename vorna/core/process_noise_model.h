// The process-noise model of the filter, set by the initialisation models: the 31 sensor-noise
// standard deviations with their variances in the state units, the parameters of the noise adaptation
// and the offsets the time update starts from.
#ifndef VORNA_CORE_PROCESS_NOISE_MODEL_H
#define VORNA_CORE_PROCESS_NOISE_MODEL_H

inline constexpr int kSensorNoiseCount = 31;

// Index of each sensor-noise term (value: its standard deviation; unit in brackets, the variance is
// (unit factor × value)² in the state units of the group it drives).
enum SensorNoise : int {
  gyroAngleRandomWalk = 0,                 // rad/√s, by the noise class
  accelerometerVelocityRandomWalk = 1,     // m/s/√s, by the IMU kind
  gyroBiasRandomWalk = 2,                  // rad/s/√s
  accelerometerBiasRandomWalk = 3,         // m/s²/√s
  gyroScaleFactorRandomWalk = 4,           // 1/√s
  accelerometerScaleFactorRandomWalk = 5,  // 1/√s
  speedScaleFactorRandomWalk = 6,          // 1/√s
  speedMisalignmentRandomWalk = 7,         // rad/√s
  waterCurrentRandomWalk = 8,              // m/s/√s
  beaconPositionRandomWalk = 9,            // m/√s
  gnssCorrelatedNoiseDriving = 10,         // m/√s
  altitudeTermRandomWalk = 11,             // m/√s (group 9)
  group10RandomWalk = 12,
  altitudeHoldRandomWalk = 13,  // m/√s (group 11)
  rangeBiasRandomWalk = 14,     // m/√s (group 12)
  group13RandomWalk = 15,
  displacementScaleFactorRandomWalk = 16,   // 1/√s
  displacementMisalignmentRandomWalk = 17,  // rad/√s
  leverArmARandomWalk = 18,                 // m/√s, groups 16 to 21
  positionLeverArm1HorizontalRandomWalk = 19,
  positionLeverArm1VerticalRandomWalk = 20,
  positionLeverArm2HorizontalRandomWalk = 21,
  positionLeverArm2VerticalRandomWalk = 22,
  speedLeverArmRandomWalk = 23,
  gyroMisalignmentRandomWalk = 24,    // rad/√s
  verticalAccelerationNoise = 25,     // m/s²/√Hz
  horizontalPositionRandomWalk = 26,  // m/√s
  horizontalVelocityRandomWalk = 27,  // m/s/√s
  headingRandomWalk = 28,             // rad/√s
  levelRandomWalk = 29,               // rad/√s
  verticalVelocityRandomWalk = 30,    // m/s/√s
};

struct ProcessNoiseModel {
  double sd[kSensorNoiseCount];
  double variance[kSensorNoiseCount];  // in the state units
  // Noise adaptation.
  double vibrationThreshold;  // fv, m/s²
  double vibrationGain;       // kv
  double noiseScale;          // ks
  // Offsets of the time update at initialisation: ±γ·√dt·σ, six columns of three (+x, +y, +z, −x, −y,
  // −z) for the gyros and for the accelerometers, and the 2 × 4 block of the two extra noise states.
  double gyroOffsets[18];
  double accelerometerOffsets[18];
  double extraOffsets[8];
  // Variances derived for the measurement models: vertical acceleration per sample, horizontal
  // position, horizontal velocity, heading and level, per Kalman period.
  double derivedVariances[5];
};

#endif  // VORNA_CORE_PROCESS_NOISE_MODEL_H
