#pragma once

#include <cstdint>

#include "vorna/core/matrix_size.h"

// Kernels of the Kalman step: the hand-over of the chosen heading hypothesis, a product written
// over a copy, index arithmetic and the horizontal distance.

// Room of the hypothesis bank: 17 slots of 12 x 25 sigma points (column stride 12), each with a
// ten-element base change.
inline constexpr int kHypothesisBankSlots = 17;
inline constexpr int kHypothesisSlotValues = 12 * 25;
inline constexpr int kBaseChangeCount = 10;

// For h != 0: sigmaPoints := slot h-1 of the bank with size (12, 25) and baseChange := the slot's
// base change. Then out := column 0 of the resulting sigma points, outLength := their row count.
// h = 0 keeps the main set. An h beyond the bank is refused (false) and changes nothing.
bool vorna_selectHypothesis(std::uint16_t h, double* sigmaPoints, MatrixSize& size, double* baseChange,
                            const double* bankSigmaPoints, const double* bankBaseChange, double* out,
                            std::int32_t& outLength);

// C := a copy of R (rSize.rows * rSize.columns elements) with R's size record, then the leading
// m x n block of C (leading dimension ldc) := A (m x k) * B (k x n); zero entries of B are skipped.
void vorna_matMulInto(int m, int n, int k, const double* a, int lda, const double* b, int ldb,
                      const double* r, const MatrixSize& rSize, double* c, int ldc, MatrixSize& cSize);

// floor(a / b); b = 0 gives INT32_MAX for a >= 0 and INT32_MIN for a < 0, and the one quotient
// that overflows (INT32_MIN / -1) saturates to INT32_MAX.
std::int32_t vorna_floorDivide(std::int32_t a, std::int32_t b);

// Horizontal distance (m) between the positions of the position quaternions qA and qB at altitude h
// on the ellipsoid (semi-major axis a, squared eccentricity e2), with the radii of curvature taken
// at the latitude of qB.
double vorna_horizontalDistance(const double* qA, const double* qB, double h, double a, double e2);
