// Test matrices, and the Householder QR factorisation they are made with.
#include <Eigen/QR>
#include <cmath>
#include <random>

#include "vorna/tests/kernels_test_support.h"

namespace kernels_test {

namespace {

// One engine with a fixed seed serves all helpers: runs repeat, but each draw depends on the draws
// before it.
std::mt19937_64& generator() {
  static std::mt19937_64 engine(20261219);
  return engine;
}

}  // namespace

Matrix randomMatrix(int rows, int cols) {
  std::normal_distribution<double> normal(0.0, 1.0);
  Matrix m(rows, cols);
  for (int j = 0; j < cols; ++j) {
    for (int i = 0; i < rows; ++i) {
      m(i, j) = normal(generator());
    }
  }
  return m;
}

Matrix randomOrthogonal(int n) {
  Eigen::HouseholderQR<Matrix> qr(randomMatrix(n, n));
  // householderQ() is a sequence of reflections; multiplying by the identity turns it into a dense
  // matrix.
  return qr.householderQ() * Matrix::Identity(n, n);
}

Matrix conditionedMatrix(int rows, int cols, double condition, int deficiency) {
  const int k = rows < cols ? rows : cols;
  Matrix s = Matrix::Zero(rows, cols);
  const int nonZero = k - deficiency;
  for (int i = 0; i < nonZero; ++i) {
    // Singular values fall geometrically from 1 to 1 / condition: three of them at condition 1e4
    // are 1, 1e-2 and 1e-4. A single one is 1 whatever the condition.
    const double t = nonZero > 1 ? static_cast<double>(i) / (nonZero - 1) : 0.0;
    s(i, i) = std::pow(condition, -t);
  }
  return product(product(randomOrthogonal(rows), s), randomOrthogonal(cols).transpose());
}

Matrix spdMatrix(int n, double condition, int deficiency) {
  const Matrix q = randomOrthogonal(n);
  Vector d(n);
  const int nonZero = n - deficiency;
  for (int i = 0; i < n; ++i) {
    const double t = nonZero > 1 ? static_cast<double>(i) / (nonZero - 1) : 0.0;
    // Same spacing as above, here for eigenvalues, with the last deficiency ones exactly zero.
    d(i) = i < nonZero ? std::pow(condition, -t) : 0.0;
  }
  const Matrix a = product(q * d.asDiagonal(), q.transpose());
  // The product is symmetric only up to rounding; averaging with the transpose makes it exactly
  // so.
  return (a + a.transpose()) * 0.5;
}

std::vector<double> toArray(const Matrix& m) { return std::vector<double>(m.data(), m.data() + m.size()); }

Matrix fromArray(const double* data, int rows, int cols) {
  return Eigen::Map<const Matrix>(data, rows, cols);
}

double relativeError(const Matrix& actual, const Matrix& expected) {
  const double scale = expected.norm();
  // With a zero reference there is nothing to divide by, so the absolute error is returned.
  return scale == 0.0 ? actual.norm() : (actual - expected).norm() / scale;
}

Matrix householderR(const Matrix& a) { return a.householderQr().matrixQR().triangularView<Eigen::Upper>(); }

}  // namespace kernels_test
