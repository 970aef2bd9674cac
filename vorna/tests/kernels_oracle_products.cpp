// Matrix products.
#include "vorna/tests/kernels_test_support.h"

namespace kernels_test {

Matrix product(const Matrix& a, const Matrix& b) { return a * b; }

}  // namespace kernels_test
