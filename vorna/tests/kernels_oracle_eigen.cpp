// Oracles of the symmetric eigen-decomposition.
#include "vorna/tests/kernels_test_support.h"

#include <Eigen/Eigenvalues>

namespace kernels_test
{

// The solver returns the eigenvalues in ascending order and reads only the lower triangle of a.
Vector symmetricEigenvalues(const Matrix& a)
{
    return Eigen::SelfAdjointEigenSolver<Matrix>(a).eigenvalues();
}

Matrix symmetricRoot(const Matrix& a)
{
    const Eigen::SelfAdjointEigenSolver<Matrix> oracle(a);
    const Matrix& v = oracle.eigenvectors();
    // Forms V * sqrt(D) * V^T. Rounding can push a zero eigenvalue slightly below zero, where the
    // square root would be NaN, so negatives are clamped first.
    return product(v * oracle.eigenvalues().cwiseMax(0.0).cwiseSqrt().asDiagonal(), v.transpose());
}

} // namespace kernels_test
