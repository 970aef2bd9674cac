#pragma once

#include <cstdint>

#include "vorna/core/matrix_size.h"

// Singular value decomposition A = U*diag(s)*V^T of the n x p matrix a (LINPACK dsvdc with both
// sets of singular vectors), on a copy: a is not modified. U is n x n, V is p x p, s holds the
// min(n, p) singular values in descending order, all non-negative; sCount := min(n, p).
// Returns 0, or -1 when a singular value did not converge within maxIterations QR steps (the
// outputs then hold the values reached) or when the sizes exceed the work capacity (nothing
// written). A convergence reached by the last allowed step counts as convergence.
inline constexpr int kSvdMaxIterations = 75;
int vorna_svd(const MatrixSize& aSize, const double* a, double* u, MatrixSize& uSize, double* s,
              std::int32_t& sCount, double* v, MatrixSize& vSize, int maxIterations = kSvdMaxIterations);
