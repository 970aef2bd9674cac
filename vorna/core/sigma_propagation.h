// Propagation of the sigma points over one Kalman cycle.
//
// Every column (the state sigma points and the ± pairs of the process-noise blocks, or the central point
// alone in single-column mode) is unpacked into its navigation quantities and carried through the
// process model: the velocity by the velocity update, the vertical channel by its loop gains, the
// position by the transport of the cycle, the attitude by the reference navigation and the column's own
// gyro errors; the water current, the GNSS correlated noise and the altitude term decay as first-order
// Markov processes and take their noise in their noise columns; the lever arm of group 16 integrates the
// displacement. The columns are packed back in the state layout.
#ifndef VORNA_CORE_SIGMA_PROPAGATION_H
#define VORNA_CORE_SIGMA_PROPAGATION_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/matrix_size.h"
#include "vorna/core/sigma_velocity_update.h"
#include "vorna/core/state_packing.h"

// Values latched at the first call of a stage instance and the reference values of the previous call.
struct PropagationLatches {
  double ratioPrime;  // r′ = round(T_a / T_b), of the lever-arm step
  double previousS8;
  double earthQuat[4];  // E, the earth rotation over a cycle
  double ratio;         // r, of the altitude step
  double previousS9;
  std::uint8_t ratioPrimeLatched;
  std::uint8_t earthQuatLatched;
  std::uint8_t ratioLatched;
};

struct PropagationInputs {
  const double* sigmaPoints;  // X, n rows, leading dimension n
  MatrixSize size;
  bool singleColumn;                   // the central point alone (the IMU step's call)
  const double* previousPositionQuat;  // q_A
  const double* currentPositionQuat;   // q_B, also the reference position of the velocity update
  const double* currentAttitudeQuat;   // q_C
  const double* previousAttitudeQuat;  // q_D, also the rotation of the velocity update
  const double* gyroBlock3x4;          // K0: four rows of three
  const double* gyroBlock9x4;          // K1..K4: four 3 × 3 blocks
  const double* referenceVelocity;     // x_ref (its horizontal components)
  VelocityUpdateInputs velocity;       // the curvature is also the transport matrix R
  // Layout and settings.
  const std::uint8_t* estimatedGroups;
  const std::uint8_t* consideredGroups;  // groups in noise mode
  const std::uint8_t* noiseBlocks;       // the seven process-noise flags
  std::int32_t positionForm;
  std::uint16_t sigmaPointCount;         // N
  const double (*gyroPerturbations)[3];  // six 3-vectors
  const double (*accPerturbations)[3];   // six 3-vectors
  double noiseSpread;           // γ: the ± offset of a noise column in units of its standard deviation
  double currentNoise;          // σ_c
  double currentTime;           // τ_c, s
  double currentDistance;       // d_c, m
  double block9Reference;       // s9
  double block8Reference;       // s8
  double verticalVelocityGain;  // k_v
  double verticalAltitudeGain;  // k_h
};

// Per-call storage of the stage (sized for 79 columns).
struct PropagationWork {
  double newVelocity[kMaxUnpackedColumns][3];
  double meanVelocity[kMaxUnpackedColumns][3];
  StateQuantities column;
};

// out: n × M (leading dimension n), M = 1 in single-column mode, else the columns of X plus the noise
// columns; outSize := (n, M).
void vorna_propagateSigmaPoints(const PropagationInputs& in, SigmaPointQuantities& quantities,
                                PropagationLatches& latches, PropagationWork& work, double* out,
                                MatrixSize& outSize);

// V_j = conj(W) ⊗ (z0, z) ⊗ W with z0 = 1 − K0(1,:)·b − Σ K0(k+1,:)·G(:,k), z = −K1·b − Σ K(k+1)·G(:,k).
void vorna_attitudeErrorIncrement(const double* block3x4, const double* block9x4, const double* w,
                                  const double* gyroMatrix, const double* gyroBias, double* v);

#endif  // VORNA_CORE_SIGMA_PROPAGATION_H
