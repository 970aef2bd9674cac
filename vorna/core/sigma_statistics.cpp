#include "vorna/core/sigma_statistics.h"

namespace {

// Deviations of rows 0..rows-1 (leading dimension ld, cols columns) from mean, then their weighted
// outer-product sum into p (rows x rows). The sum of every element runs over the columns in index
// order, accumulated column after column into the upper triangle; products commute exactly, so the
// mirrored lower triangle holds the same numbers as forming every element would.
void deviationCovariance(double* x, int ld, int rows, int cols, const double* mean,
                         const FilterWeights& weights, double* p) {
  for (int k = 0; k < cols; ++k) {
    double* column = x + k * ld;
    for (int i = 0; i < rows; ++i) {
      column[i] -= mean[i];
    }
  }
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i <= j; ++i) {
      p[i + j * rows] = 0.0;
    }
  }
  for (int k = 1; k < cols; ++k) {
    const double* column = x + k * ld;
    for (int j = 0; j < rows; ++j) {
      const double xj = column[j];
      double* target = p + j * rows;
      for (int i = 0; i <= j; ++i) {
        target[i] += column[i] * xj;
      }
    }
  }
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i <= j; ++i) {
      const double central = cols > 0 ? weights.w0c * x[i] * x[j] : 0.0;
      const double value = central + weights.wc * p[i + j * rows];
      p[i + j * rows] = value;
      p[j + i * rows] = value;
    }
  }
}

}  // namespace

void vorna_extractSigmaPoints(std::uint16_t n, std::uint16_t sigmaPointCount, const double* store, double* x,
                              MatrixSize& size) {
  for (int j = 0; j < sigmaPointCount; ++j) {
    for (int i = 0; i < n; ++i) {
      x[i + j * n] = store[i + j * kSigmaColumnStride];
    }
  }
  size.rows = n;
  size.columns = sigmaPointCount;
}

void vorna_sigmaPointMean(const double* x, const MatrixSize& size, std::uint16_t r,
                          std::uint16_t sigmaPointCount, const FilterWeights& weights, double* y,
                          std::int32_t& length) {
  const int ld = size.rows;
  for (int i = 0; i < r; ++i) {
    double sum = 0.0;
    for (int k = 1; k < sigmaPointCount; ++k) {
      sum += x[i + k * ld];
    }
    y[i] = sigmaPointCount < 2 ? weights.w0m * x[i] : weights.w0m * x[i] + weights.wm * sum;
  }
  length = r;
}

void vorna_sigmaPointCovariance(double* x, const MatrixSize& size, const double* mean,
                                const FilterWeights& weights, double* p, MatrixSize& pSize) {
  deviationCovariance(x, size.rows, size.rows, size.columns, mean, weights, p);
  pSize.rows = size.rows;
  pSize.columns = size.rows;
}

void vorna_sigmaCovariance3(double* x, const MatrixSize& size, const double* mean,
                            const FilterWeights& weights, double* p3, MatrixSize& p3Size) {
  deviationCovariance(x, size.rows, 3, size.columns, mean, weights, p3);
  p3Size.rows = 3;
  p3Size.columns = 3;
}

void vorna_sigmaRowVariance(const double* x, const MatrixSize& size, const double* mean,
                            const FilterWeights& weights, double* v, std::int32_t& length) {
  const int r = size.rows;
  for (int i = 0; i < r; ++i) {
    double sum = 0.0;
    for (int j = 1; j < size.columns; ++j) {
      const double d = x[i + j * r] - mean[i];
      sum += d * d;
    }
    const double d0 = size.columns > 0 ? x[i] - mean[i] : 0.0;
    v[i] = weights.w0c * d0 * d0 + weights.wc * sum;
  }
  length = r;
}

void vorna_rowMeans(const double* x, const MatrixSize& size, double* mean, std::int32_t& length) {
  const int r = size.rows;
  for (int i = 0; i < r; ++i) {
    double sum = 0.0;
    for (int j = 0; j < size.columns; ++j) {
      sum += x[i + j * r];
    }
    mean[i] = sum / static_cast<double>(size.columns);
  }
  length = r;
}
