#include "vorna/core/sigma_statistics.h"

namespace {

// Rows of one block of the outer-product sum: the accumulators of a block stay in registers over
// all the columns.
constexpr int kBlockRows = 4;

// The outer-product sum over columns 1..cols-1 of rows [i0, i0 + kBlockRows) against rows
// [j0, j0 + T_columns) into s (kBlockRows x T_columns, column-major): every element summed over
// the columns in index order, starting from 0.
template <int T_columns>
void blockSum(const double* x, int ld, int cols, int i0, int j0, double* s) {
  double a[T_columns][kBlockRows] = {};
  for (int k = 1; k < cols; ++k) {
    const double* column = x + k * ld;
    double r[kBlockRows];
    for (int i = 0; i < kBlockRows; ++i) {
      r[i] = column[i0 + i];
    }
    for (int j = 0; j < T_columns; ++j) {
      const double c = column[j0 + j];
      for (int i = 0; i < kBlockRows; ++i) {
        a[j][i] += r[i] * c;
      }
    }
  }
  for (int j = 0; j < T_columns; ++j) {
    for (int i = 0; i < kBlockRows; ++i) {
      s[i + j * kBlockRows] = a[j][i];
    }
  }
}

// Element (i, j) of the same sum.
double elementSum(const double* x, int ld, int cols, int i, int j) {
  double sum = 0.0;
  for (int k = 1; k < cols; ++k) {
    sum += x[i + k * ld] * x[j + k * ld];
  }
  return sum;
}

// Rows [i0, i0 + kBlockRows) against the last `count` rows of the sum (count < kBlockRows).
void edgeSum(const double* x, int ld, int cols, int i0, int j0, int count, double* s) {
  if (count == 1) {
    blockSum<1>(x, ld, cols, i0, j0, s);
  } else if (count == 2) {
    blockSum<2>(x, ld, cols, i0, j0, s);
  } else {
    blockSum<3>(x, ld, cols, i0, j0, s);
  }
}

// Deviations of rows 0..rows-1 (leading dimension ld, cols columns) from mean, then their weighted
// outer-product sum into p (rows x rows). The sum of every element runs over the columns in index
// order; blocks of rows keep their sums in registers. Products commute exactly, so the mirrored
// lower triangle holds the same numbers as forming every element would.
void deviationCovariance(double* x, int ld, int rows, int cols, const double* mean,
                         const FilterWeights& weights, double* p) {
  for (int k = 0; k < cols; ++k) {
    double* column = x + k * ld;
    for (int i = 0; i < rows; ++i) {
      column[i] -= mean[i];
    }
  }
  // The upper triangle's sums: whole blocks where both row ranges fit, single elements at the
  // ragged edge.
  const int blocked = rows - rows % kBlockRows;
  double s[kBlockRows * kBlockRows];
  for (int j0 = 0; j0 < blocked; j0 += kBlockRows) {
    for (int i0 = 0; i0 <= j0; i0 += kBlockRows) {
      blockSum<kBlockRows>(x, ld, cols, i0, j0, s);
      for (int b = 0; b < kBlockRows; ++b) {
        for (int a = 0; a < kBlockRows && i0 + a <= j0 + b; ++a) {
          p[(i0 + a) + (j0 + b) * rows] = s[a + b * kBlockRows];
        }
      }
    }
  }
  if (blocked < rows) {
    const int count = rows - blocked;
    for (int i0 = 0; i0 < blocked; i0 += kBlockRows) {
      edgeSum(x, ld, cols, i0, blocked, count, s);
      for (int b = 0; b < count; ++b) {
        for (int a = 0; a < kBlockRows; ++a) {
          p[(i0 + a) + (blocked + b) * rows] = s[a + b * kBlockRows];
        }
      }
    }
    for (int j = blocked; j < rows; ++j) {
      for (int i = blocked; i <= j; ++i) {
        p[i + j * rows] = elementSum(x, ld, cols, i, j);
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
