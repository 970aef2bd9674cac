// Oracles of the Cholesky and LU factorisations.
#include <Eigen/Cholesky>
#include <Eigen/LU>

#include "vorna/tests/kernels_test_support.h"

namespace kernels_test {

Matrix choleskyFactor(const Matrix& spd) { return Eigen::LLT<Matrix>(spd).matrixL(); }

Matrix choleskySolution(const Matrix& spd, const Matrix& b) { return spd.llt().solve(b); }

Matrix luSolution(const Matrix& a, const Matrix& b) { return a.fullPivLu().solve(b); }

}  // namespace kernels_test
