// Oracles of the Householder QR factorisations.
#include "vorna/tests/kernels_test_support.h"

#include <Eigen/QR>

namespace kernels_test
{

Matrix pivotedQrSolution(const Matrix& a, const Matrix& b)
{
    return a.colPivHouseholderQr().solve(b);
}

Matrix householderR(const Matrix& a)
{
    return a.householderQr().matrixQR().triangularView<Eigen::Upper>();
}

} // namespace kernels_test
