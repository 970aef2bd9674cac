// Reference selection of the gyro-stabilised-mount algorithm: once per Kalman cycle it decides where the
// external speed and position reference comes from (GNSS receivers, speed logs, a manual speed, or the
// last value repeated), raises the decorrelation and repeat flags and publishes its state.
//
// The selection itself works on a plain input record so that it can be driven cycle by cycle; the step
// gathers that record from the library state and applies the per-cycle defaults it owns.
#ifndef VORNA_CORE_GYROCOMPASS_REFERENCE_H
#define VORNA_CORE_GYROCOMPASS_REFERENCE_H

#include <cstdint>

struct VornaState;

struct GyrocompassReferenceState {
  std::int32_t state;     // 1 no GNSS reference, 2 speed from a log or slot 11, 3 GNSS position reference
  double referenceSpeed;  // m/s
  double lastExternalSpeedReceived;  // m/s
  double lastExternalLatReceived;    // rad
  double lastExternalLongReceived;   // rad
  // Published flags.
  std::uint8_t speedDecorrelationFlag;
  std::uint8_t positionDecorrelationFlag;
  std::uint8_t ignoreSpeedSensorFlag;
  std::uint8_t repeatLastExternalSpeedFlag;
  std::uint8_t repeatLastExternalPosFlag;
  std::uint8_t alignmentFlag;
  std::int32_t referenceSpeedOrigin;     // 0 computed, 1 the reference speed
  std::int32_t referencePositionOrigin;  // 0 computed, 1 the reference position
  // Selections for the Kalman step and the measurement preparation.
  std::uint8_t gnss1Reference;
  std::uint8_t gnss2Reference;
  std::uint8_t logSpeedReference;
  std::uint8_t slot11SpeedOff;
  std::uint8_t slot11SpeedUsed;
  std::uint8_t speedReferenceAllowed;
  std::uint8_t manualSpeedAvailable;
  std::uint8_t manualPositionUsed;
  double positionSourceNumber;  // 1, 2 or 3: the GNSS receiver whose fix was taken last
  // Counted in Kalman cycles.
  double referenceLossCount;
  double speedLossCount;
  std::uint8_t firstPositionTaken;
  std::uint8_t firstSpeedTaken;
  std::uint8_t settled300;
  std::uint8_t settledGnss;
  std::uint8_t speedReferenceTaken;
};

// One sensor as the selection sees it: its active flag, whether it is usable (active and not switched
// off) and its last value.
struct GyrocompassSpeedSource {
  bool active;
  bool usable;
  double speed;  // m/s
};

struct GyrocompassPositionSource {
  bool active;
  bool usable;
  double latitude;   // rad
  double longitude;  // rad
};

inline constexpr int kGyrocompassGnssCount = 3;

struct GyrocompassInputs {
  std::uint32_t kalmanCycleCount;                         // cycles in which the filter ran
  GyrocompassPositionSource gnss[kGyrocompassGnssCount];  // gps1, gps2, gps3
  GyrocompassPositionSource manualPosition;               // mgps
  GyrocompassSpeedSource logs[3];                         // log1, log2, slot 28
  GyrocompassSpeedSource slot11;
  GyrocompassSpeedSource manualSpeed;  // mspd
  double strapdownPosition[2];         // latitude, longitude of the strapdown position (rad)
  double publishedPosition[2];         // the reference fix the Kalman cycle published last (rad)
  double publishedSpeed;               // m/s
  bool speedMeasured;                  // a speed reference entered the last measurement update
  bool gnssMeasured;                   // a GNSS position entered the last measurement update
};

// Start values of a run.
void vorna_initGyrocompassReference(GyrocompassReferenceState& state);

// One Kalman cycle of the selection.
void vorna_gyrocompassSelect(const GyrocompassInputs& in, GyrocompassReferenceState& state);

// The step of a Kalman sample under the gyro-stabilised mount: the inputs from the library state, the
// per-cycle defaults of the sensor floors and the ZUPT noise, then the selection.
void vorna_gyrocompassReferenceStep(VornaState& state);

#endif  // VORNA_CORE_GYROCOMPASS_REFERENCE_H
