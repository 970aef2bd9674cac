// Small numeric kernels of the filter core. Vector starts are 1-based, as everywhere in the core;
// matrices are column-major with a MatrixSize record. Nothing allocates; nothing reports an error.
#ifndef VORNA_CORE_SMALL_KERNELS_H
#define VORNA_CORE_SMALL_KERNELS_H

#include <cstdint>

#include "vorna/core/matrix_size.h"

// Euclidean norm of x[ix0 .. ix0+n-1] by a scaled sum of squares (no overflow or underflow);
// n < 1 gives 0. A NaN entry gives NaN.
double vorna_norm2(std::int32_t n, const double* x, std::int32_t ix0);
// Exchanges x[ix0 + k·incx] and x[iy0 + k·incy] for k = 0 .. n-1, one pair at a time, in order.
void vorna_swapStrided(double* x, std::int32_t n, std::int32_t ix0, std::int32_t incx, std::int32_t iy0,
                       std::int32_t incy);
// out = identity of order x (x a double holding a whole number); size = (x, x). Order 0 writes nothing.
void vorna_identityMatrix(double x, double* out, MatrixSize& size);
// out = the main diagonal of A as a column vector (size (0, 0) for an empty A).
void vorna_matrixDiagonal(const double* a, const MatrixSize& sizeA, double* out, MatrixSize& sizeOut);
// out = b ⊗ a for a rotation b = (b0, 0, 0, b3) about the vertical; only b0 and b3 are read.
void vorna_quatMultiplyVerticalRotation(const double* a, const double* b, double* out);

// Round half away from zero, the rule of every index computed in doubles.
double vorna_roundHalfAway(double value);
// Round half away from zero and saturate into an unsigned 16-bit count.
std::uint16_t vorna_roundToCount16(double value);

#endif  // VORNA_CORE_SMALL_KERNELS_H
