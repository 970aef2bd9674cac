// Column replication used by the filter code to build matrices of repeated vectors.
#ifndef VORNA_ARRAY_REPLICATION_H
#define VORNA_ARRAY_REPLICATION_H

#include <cstdint>

#include "vorna/core/matrix_size.h"

// size = (3, n) with n = count rounded half away from zero and limited to the signed 32-bit range;
// out receives n copies of v, column after column.
void vorna_replicateVector(MatrixSize& size, const double* v, double* out, double count);
// n copies of an m-element column, one after another; size = (m, n).
void vorna_replicateColumn(std::int32_t n, MatrixSize& size, const MatrixSize& columnSize,
                           const double* column, double* out);

#endif  // VORNA_ARRAY_REPLICATION_H
