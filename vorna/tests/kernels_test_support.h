#pragma once

// Matrices for checking the filter kernels against Eigen, which serves only as the tests' oracle.

#include <Eigen/Dense>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace kernels_test
{

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor>;
using Vector = Eigen::VectorXd;

constexpr double kEps = 2.220446049250313e-16;

inline std::mt19937_64& generator()
{
    static std::mt19937_64 engine(20261219);
    return engine;
}

inline Matrix randomMatrix(int rows, int cols)
{
    std::normal_distribution<double> normal(0.0, 1.0);
    Matrix m(rows, cols);
    for (int j = 0; j < cols; ++j)
    {
        for (int i = 0; i < rows; ++i)
        {
            m(i, j) = normal(generator());
        }
    }
    return m;
}

inline Matrix randomOrthogonal(int n)
{
    Eigen::HouseholderQR<Matrix> qr(randomMatrix(n, n));
    return qr.householderQ() * Matrix::Identity(n, n);
}

// rows x cols with singular values spread logarithmically from 1 down to 1/condition; the last
// `deficiency` of them are exactly zero.
inline Matrix conditionedMatrix(int rows, int cols, double condition, int deficiency = 0)
{
    const int k = rows < cols ? rows : cols;
    Matrix s = Matrix::Zero(rows, cols);
    const int nonZero = k - deficiency;
    for (int i = 0; i < nonZero; ++i)
    {
        const double t = nonZero > 1 ? static_cast<double>(i) / (nonZero - 1) : 0.0;
        s(i, i) = std::pow(condition, -t);
    }
    return randomOrthogonal(rows) * s * randomOrthogonal(cols).transpose();
}

// Symmetric positive (semi-)definite n x n with the given condition number.
inline Matrix spdMatrix(int n, double condition, int deficiency = 0)
{
    const Matrix q = randomOrthogonal(n);
    Vector d(n);
    const int nonZero = n - deficiency;
    for (int i = 0; i < n; ++i)
    {
        const double t = nonZero > 1 ? static_cast<double>(i) / (nonZero - 1) : 0.0;
        d(i) = i < nonZero ? std::pow(condition, -t) : 0.0;
    }
    Matrix a = q * d.asDiagonal() * q.transpose();
    return (a + a.transpose()) * 0.5;
}

inline std::vector<double> toArray(const Matrix& m)
{
    return std::vector<double>(m.data(), m.data() + m.size());
}

inline Matrix fromArray(const double* data, int rows, int cols)
{
    return Eigen::Map<const Matrix>(data, rows, cols);
}

inline double relativeError(const Matrix& actual, const Matrix& expected)
{
    const double scale = expected.norm();
    return scale == 0.0 ? actual.norm() : (actual - expected).norm() / scale;
}

} // namespace kernels_test
