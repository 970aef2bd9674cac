// Application of the cumulative Kalman correction to the open-loop strapdown solution: the corrected
// attitude, position, altitude and velocity, the IMU error terms, the speed-sensor and odometer
// calibrations, the lever arms, the water current and the LBL beacon positions.
#ifndef VORNA_CORE_KALMAN_CORRECTION_H
#define VORNA_CORE_KALMAN_CORRECTION_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/library_constants.h"

inline constexpr int kLblBeaconCount = 10;

// The LBL beacons whose positions the filter can estimate.
struct LblBeaconTable {
  std::uint8_t inUse[kLblBeaconCount];
  double reference[kLblBeaconCount][3];  // latitude (rad), longitude (rad), altitude (m)
  double position[kLblBeaconCount][3];   // the corrected positions, written back every sample
};

// The corrected solution of one sample.
struct CorrectedSolution {
  double attitudeQuat[4];
  double positionQuat[4];
  double altitude;
  double velocity[3];
  double gyroBias[3];           // rad/s, the correction (negative of the estimated bias)
  double gyroScaleMatrix[9];    // column by column
  double accelerometerBias[3];  // m/s²
  double accelerometerScaleMatrix[9];
  double waterCurrent[2];  // north, west (m/s)
  double speedScaleFactor[kSpeedSensorCount];
  double speedMisalignment[kSpeedSensorCount][4];
  double odometerScaleFactor;
  double odometerMisalignment[4];
  double group8[2];
  double group9;
  double group10[2];
  double group11;
  double leverArm16[3];
  double leverArm17[2];
  double leverArm18;
  double leverArm19[2];
  double leverArm20;
  double leverArm21[3];
};

// What the correction reads besides the correction vector and the advanced strapdown solution.
struct CorrectionInputs {
  const std::uint8_t* stateGroupEstimated;  // 23 flags
  std::int32_t errorModel;                  // 1 or 5
  const double* speedScaleFactor;           // 23
  const double (*speedMisalignment)[4];     // 23
  double odometerScaleFactor;
  const double* odometerMisalignment;
  const double* positionLeverArm1;  // position-sensor lever-arm entries 1 and 3
  const double* positionLeverArm3;
  const double* speedLeverArm13;  // speed-sensor lever-arm entry 13
  const double* leverArmBase16;   // the displacement kept by the Kalman-input step
  std::int32_t calibratedSlot;    // 14, 29 or 91
  std::int32_t calibratedIndex;   // index within its kind of the calibrated slot, from 1
  bool beaconEstimation;
};

// The calibration tables that the speed-sensor and odometer calibration blocks correct.
struct SpeedCalibrationTables {
  double* speedScaleFactor;        // kSpeedSensorCount entries
  double (*speedMisalignment)[4];  // kSpeedSensorCount quaternions
  double* odometerScaleFactor;
  double* odometerMisalignment;
};

// Corrects the calibrated speed sensor's entries (speedSensor) and the odometer's (odometer) in tables
// by the calibration blocks of x, laid out by groups.
void vorna_correctSpeedCalibration(const double* x, const std::uint8_t* groups, std::int32_t calibratedSlot,
                                   std::int32_t calibratedIndex, bool speedSensor, bool odometer,
                                   const SpeedCalibrationTables& tables);

// x: the correction vector (state units, layout of the flags). The beacon table's positions are
// rewritten for the beacons in use when beacon estimation is on.
void vorna_applyKalmanCorrections(const double* attitudeQuat, const double* x, const double* velocity,
                                  const double* positionQuat, double altitude, const CorrectionInputs& inputs,
                                  LblBeaconTable& beacons, CorrectedSolution& out);

// The attitude, position, altitude and velocity of the correction alone, as
// vorna_applyKalmanCorrections computes them: for the readers of the navigation solution only.
void vorna_applyNavigationCorrections(const double* attitudeQuat, const double* x, const double* velocity,
                                      const double* positionQuat, double altitude, std::int32_t errorModel,
                                      double* correctedAttitude, double* correctedPosition,
                                      double& correctedAltitude, double* correctedVelocity);

#endif  // VORNA_CORE_KALMAN_CORRECTION_H
