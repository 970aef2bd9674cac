#pragma once

// Matrices for checking the filter kernels against Eigen, which serves only as the tests' oracle.
// Eigen's matrix products and decompositions take long to compile, above all with the sanitizers,
// so they are compiled once, in the kernels_oracle_*.cpp files, behind the plain functions below;
// the tests use only Eigen's light parts (blocks, element-wise arithmetic, norms) directly.

#include <Eigen/Core>
#include <vector>

namespace kernels_test {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor>;
using Vector = Eigen::VectorXd;

constexpr double kEps = 2.220446049250313e-16;

// Standard normal entries, from one generator with a fixed seed shared by all tests.
Matrix randomMatrix(int rows, int cols);

Matrix randomOrthogonal(int n);

// rows x cols with singular values spread logarithmically from 1 down to 1/condition; the last
// `deficiency` of them are exactly zero.
Matrix conditionedMatrix(int rows, int cols, double condition, int deficiency = 0);

// Symmetric positive (semi-)definite n x n with the given condition number.
Matrix spdMatrix(int n, double condition, int deficiency = 0);

std::vector<double> toArray(const Matrix& m);
Matrix fromArray(const double* data, int rows, int cols);
double relativeError(const Matrix& actual, const Matrix& expected);

// A * B.
Matrix product(const Matrix& a, const Matrix& b);

// The lower Cholesky factor L of a symmetric positive definite matrix, L * L^T = spd.
Matrix choleskyFactor(const Matrix& spd);
// spd^-1 * B by the Cholesky factorisation.
Matrix choleskySolution(const Matrix& spd, const Matrix& b);
// A^-1 * B by LU with full pivoting.
Matrix luSolution(const Matrix& a, const Matrix& b);
// The least-squares solution of A * X = B by Householder QR with column pivoting; when A is
// rank-deficient, the basic solution of its numerical rank.
Matrix pivotedQrSolution(const Matrix& a, const Matrix& b);
// R of the Householder QR factorisation without pivoting (rows x cols, zero below the diagonal).
Matrix householderR(const Matrix& a);
// Singular values, descending.
Vector singularValues(const Matrix& a);
// The eigenvalues of a symmetric positive semi-definite matrix, ascending: its singular values.
Vector semidefiniteEigenvalues(const Matrix& a);
// V * sqrt(lambda) * V^T for a symmetric positive semi-definite matrix A = V * lambda * V^T.
Matrix semidefiniteRoot(const Matrix& a);

}  // namespace kernels_test
