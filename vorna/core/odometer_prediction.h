// The odometer measurement predicted for every sigma point over the samples of a Kalman cycle, and the
// first-order horizontal rotation of a vector.
#ifndef VORNA_CORE_ODOMETER_PREDICTION_H
#define VORNA_CORE_ODOMETER_PREDICTION_H

#include "vorna/core/matrix_size.h"

inline constexpr int kOdometerWindowSamples = 50;

struct OdometerPredictionInputs {
  const double* positions;  // P: 3 rows, one column per sigma point
  MatrixSize positionsSize;
  const double* angles;         // Δ: rows 1-3 of column j are δj; leading dimension anglesSize.rows (≥ 4)
  MatrixSize anglesSize;        // its column count is the number of sigma points
  const double (*attitude)[4];  // A: 50 quaternions of the samples
  const double (*secondSeries)[4];     // B: 49 quaternions
  const double (*rates)[3];            // ω: 49 angular-rate samples
  const double (*samplePositions)[3];  // E: 50 vectors
  const double* gyroMatrices;   // G: a 3 × 3 block per sigma point (columns 3j to 3j+2 of a 3-row matrix)
  const double* gravity;        // only the third component is used
  const double* scaleErrors;    // κ, one per sigma point
  const double* misalignments;  // Ψ: rows 1-3 of column j; leading dimension misalignmentsSize.rows (≥ 4)
  MatrixSize misalignmentsSize;
  const double* velocityA;  // V1
  const double* velocityB;  // V2
  double timeOffset;        // τ
  double earthRate;         // Ω
  // Odometer configuration.
  double scaleFactor;              // X
  const double* misalignmentQuat;  // qo
  const double* leverArm;          // L (body, m)
  double timeDirection;            // σ: +1 forwards, −1 backwards
};

// out: one 3-vector per sigma point; size := (3, number of sigma points). Every sigma point integrates its
// own samples: identical sigma points predict identical values.
void vorna_odometerSigmaPrediction(const OdometerPredictionInputs& in, double* out, MatrixSize& size);

// v plus the two horizontal off-diagonal terms of R(q)·v.
void vorna_quatRotateVectorFirstOrder(const double* q, const double* v, double* out);

#endif  // VORNA_CORE_ODOMETER_PREDICTION_H
