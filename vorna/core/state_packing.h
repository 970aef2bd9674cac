// Conversion between state columns (the layout of kalman_state_layout.h) and the navigation quantities
// they stand for, one column or a whole sigma-point matrix at a time.
//
// Position form (errorModel) selects how states 1-3 and 8-10 are read:
//   0  position: rotation vector (x1/a, x2/a, x3/ρ); attitude: rotation vector (x8, x9, x10)/ρ
//   1  position: tilt (x1/a, x2/a) and azimuth x3/ρ;  attitude as form 0
//   5  position as form 0; attitude: (x8, x9, x10)/ρ are the elements 2(q2q3 − q0q1), 2(q1q3 + q0q2), 2q0q3
// with a = 6378137 and ρ = 180/π. A quantity whose group is not estimated is zero (quaternions identity).
#ifndef VORNA_CORE_STATE_PACKING_H
#define VORNA_CORE_STATE_PACKING_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/matrix_size.h"

inline constexpr int kPositionFormPlain = 0;
inline constexpr int kPositionFormTiltAzimuth = 1;
inline constexpr int kPositionFormThirdRow = 5;

// Largest number of columns of an unpacked sigma-point matrix: 53 sigma points plus the ± pairs of the
// process-noise blocks (2 x 13).
inline constexpr int kMaxUnpackedColumns = kMaxSigmaPointCount + 2 * 13;

// The navigation quantities of one state column. The 3 x 3 matrices are column-major; the gyro matrix
// holds the gyro scale factors on its diagonal and the gyro misalignment at (1,3) and (2,3) (1-based).
struct StateQuantities {
  double positionQuat[4];
  double altitude;
  double velocity[3];
  double attitudeQuat[4];
  double gyroBias[3];  // rad/s
  double gyroMatrix[9];
  double accBias[3];  // m/s²
  double accMatrix[9];
  double speedSensorScaleFactor;
  double speedSensorMisalignmentQuat[4];
  double waterCurrent[2];
  double lblBeaconOffsetsA[10];
  double lblBeaconOffsetsB[10];
  double lblBeaconOffsetsC[10];
  double gnssCorrelatedNoise[2];
  double stateGroup9;
  double stateGroup10[2];
  double stateGroup11;
  double stateGroup12;
  double stateGroup13;
  double displacementSensorScaleFactor;
  double displacementSensorMisalignmentQuat[4];
  double leverArmA[3];
  double positionLeverArm1Horizontal[2];
  double positionLeverArm1Vertical;
  double positionLeverArm2Horizontal[2];
  double positionLeverArm2Vertical;
  double speedLeverArm[3];
};

// Divisors from the state units to SI, in the order the unpacking takes them.
struct StateUnitDivisors {
  double position;
  double azimuth;
  double attitude;
  double gyroBias;
  double gyroScaleFactor;
  double accBias;
  double accScaleFactor;
  double gyroMisalignment;
};
StateUnitDivisors vorna_standardStateUnitDivisors();

// Unpacked sigma points: one StateQuantities per column; columnCount is M.
struct SigmaPointQuantities {
  std::int32_t columnCount;
  StateQuantities columns[kMaxUnpackedColumns];
};

// Inputs of the unpacking of a whole sigma-point matrix.
struct SigmaUnpackInputs {
  const double* sigmaPoints;  // column-major, `columnStride` apart
  MatrixSize size;            // rows n, columns C
  std::int32_t columnStride;
  const std::uint8_t* consideredGroups;  // groups in noise mode (columns without rows)
  const std::uint8_t* estimatedGroups;
  std::int32_t positionForm;
  const std::uint8_t* noiseBlocks;  // the seven consider (process-noise) flags
  std::uint16_t stateCount;
  bool singleColumn;                               // only the central column, M = 1
  const double (*gyroBiasPerturbations)[3];        // six 3-vectors (noise block 0)
  const double (*accBiasPerturbations)[3];         // six 3-vectors (noise block 1)
  const double (*gyroMisalignmentSubstitutes)[2];  // four pairs (considered group 22)
};

// Position error quaternion of the tilt-and-azimuth form: tilt angles (alpha, beta) and azimuth c in
// radians; alpha² + beta² must stay below 1.
void vorna_errorVectorToQuat(double alpha, double beta, double c, double* q);

void vorna_unpackStateColumn(const std::uint8_t* estimatedGroups, std::int32_t positionForm,
                             const double* column, const StateUnitDivisors& divisors, StateQuantities& out);
// Returns the length n of the column written.
std::uint16_t vorna_packStateColumn(const StateQuantities& in, const std::uint8_t* estimatedGroups,
                                    std::int32_t positionForm, double* column);
void vorna_unpackSigmaPoints(const SigmaUnpackInputs& in, SigmaPointQuantities& out);
// Unpacks into a work copy and stores it in the propagation stage's record.
void vorna_loadSigmaPointQuantities(const SigmaUnpackInputs& in, SigmaPointQuantities& stored);

#endif  // VORNA_CORE_STATE_PACKING_H
