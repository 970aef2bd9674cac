// Oracle of the least-squares solve.
#include <Eigen/QR>

#include "vorna/tests/kernels_test_support.h"

namespace kernels_test {

Matrix pivotedQrSolution(const Matrix& a, const Matrix& b) {
  // Eigen's own solve keeps every pivot above rounding level; the basic solution here stops at
  // the rank its threshold gives, so that rounding noise of a rank-deficient A stays out.
  const Eigen::ColPivHouseholderQR<Matrix> qr(a);
  const Eigen::Index rank = qr.rank();
  const Matrix c = qr.householderQ().transpose() * b;
  Matrix y = Matrix::Zero(a.cols(), b.cols());
  y.topRows(rank) =
      qr.matrixR().topLeftCorner(rank, rank).triangularView<Eigen::Upper>().solve(c.topRows(rank));
  return qr.colsPermutation() * y;
}

}  // namespace kernels_test
