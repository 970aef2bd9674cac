// Oracle of the minimum-norm least-squares solution.
#include "vorna/tests/kernels_test_support.h"

#include <Eigen/QR>

namespace kernels_test
{

Matrix minimumNormSolution(const Matrix& a, const Matrix& b)
{
    return a.completeOrthogonalDecomposition().solve(b);
}

} // namespace kernels_test
