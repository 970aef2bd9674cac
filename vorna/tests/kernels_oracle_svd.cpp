// Oracles of the singular value and semi-definite eigen-decompositions, by Jacobi's method.
#include <Eigen/SVD>

#include "vorna/tests/kernels_test_support.h"

namespace kernels_test {

namespace {

using SquareSvd = Eigen::JacobiSVD<Matrix, Eigen::NoQRPreconditioner>;

}  // namespace

Vector singularValues(const Matrix& a) {
  // The square triangle of a Householder QR has A's singular values; Jacobi's method on it alone
  // compiles in a fraction of the time of the decomposition with its own QR preconditioner.
  const bool tall = a.rows() >= a.cols();
  const Matrix r = householderR(tall ? a : Matrix(a.transpose()));
  const Eigen::Index k = r.cols();
  if (k == 0) {
    return Vector(0);
  }
  return SquareSvd(r.topRows(k)).singularValues();
}

Vector semidefiniteEigenvalues(const Matrix& a) {
  const Vector descending = SquareSvd(a).singularValues();
  return descending.reverse();
}

Matrix semidefiniteRoot(const Matrix& a) {
  const SquareSvd svd(a, Eigen::ComputeFullV);
  const Matrix& v = svd.matrixV();
  return product(v * svd.singularValues().cwiseSqrt().asDiagonal(), v.transpose());
}

}  // namespace kernels_test
