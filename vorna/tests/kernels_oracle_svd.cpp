// Oracle of the singular values.
#include "vorna/tests/kernels_test_support.h"

#include <Eigen/SVD>

namespace kernels_test
{

Vector singularValues(const Matrix& a)
{
    // The square triangle of a Householder QR has A's singular values; Jacobi's method on it alone
    // compiles in a fraction of the time of the decomposition with its own QR preconditioner.
    const bool tall = a.rows() >= a.cols();
    const Matrix r = householderR(tall ? a : Matrix(a.transpose()));
    const Eigen::Index k = r.cols();
    if (k == 0)
    {
        return Vector(0);
    }
    return Eigen::JacobiSVD<Matrix, Eigen::NoQRPreconditioner>(r.topRows(k)).singularValues();
}

} // namespace kernels_test
