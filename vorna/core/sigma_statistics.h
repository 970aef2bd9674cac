#pragma once

#include <cstdint>

#include "vorna/core/matrix_size.h"
#include "vorna/core/sigma_points.h"

// Weighted statistics of sigma-point matrices (column-major, leading dimension = the row count of
// the size record; column 0 is the central point). The central column enters with the central
// weight, every other column with the common weight; sums run over the columns in index order.

// X (n x N, leading dimension n) := the first n entries of the first N store columns (column stride
// kSigmaColumnStride). size := (n, N).
void vorna_extractSigmaPoints(std::uint16_t n, std::uint16_t sigmaPointCount, const double* store, double* x,
                              MatrixSize& size);

// y[i] = W0m*X[i][0] + Wm*sum_{k=1}^{N-1} X[i][k] for i < r, over the first N = sigmaPointCount
// columns (only the first term when N < 2). length := r.
void vorna_sigmaPointMean(const double* x, const MatrixSize& size, std::uint16_t r,
                          std::uint16_t sigmaPointCount, const FilterWeights& weights, double* y,
                          std::int32_t& length);

// X (n x c) := its deviations from mean, then P (n x n) = W0c*d0*d0^T + Wc*sum_{k>=1} dk*dk^T over
// all c columns, filled symmetrically. pSize := (n, n).
void vorna_sigmaPointCovariance(double* x, const MatrixSize& size, const double* mean,
                                const FilterWeights& weights, double* p, MatrixSize& pSize);

// The same for rows 0..2 of X (r x N, r >= 3) and the 3-value mean: rows 0..2 of X are replaced by
// their deviations and P3 is 3 x 3.
void vorna_sigmaCovariance3(double* x, const MatrixSize& size, const double* mean,
                            const FilterWeights& weights, double* p3, MatrixSize& p3Size);

// v[i] = W0c*(X[i][0] - m[i])^2 + Wc*sum_{j>=1} (X[i][j] - m[i])^2 for the r rows; X unchanged.
void vorna_sigmaRowVariance(const double* x, const MatrixSize& size, const double* mean,
                            const FilterWeights& weights, double* v, std::int32_t& length);

// The plain mean of each row of X (r x c) over its c columns: summed in order, divided once.
void vorna_rowMeans(const double* x, const MatrixSize& size, double* mean, std::int32_t& length);
