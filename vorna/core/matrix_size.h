// Size record of a filter-core matrix: two signed 32-bit integers. Matrices are stored column by column;
// a vector is a one-column matrix; a 3 x 3 x N array carries a third dimension.
#ifndef VORNA_CORE_MATRIX_SIZE_H
#define VORNA_CORE_MATRIX_SIZE_H

#include <cstdint>

struct MatrixSize {
  std::int32_t rows;
  std::int32_t columns;
};

struct ArraySize3 {
  std::int32_t rows;
  std::int32_t columns;
  std::int32_t pages;
};

#endif  // VORNA_CORE_MATRIX_SIZE_H
