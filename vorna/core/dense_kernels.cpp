#include "vorna/core/dense_kernels.h"

#include <cmath>
#include <cstring>

#include "vorna/array_replication.h"
#include "vorna/attitude.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/vector_kernels.h"

namespace {

constexpr double kTiny = 1.0020841800044864e-292;          // 2^-970
constexpr double kHuge = 9.9792015476736e291;              // 2^970
constexpr double kNormRecompute = 1.4901161193847656e-08;  // 2^-26
constexpr double kEpsilon = 2.220446049250313e-16;         // 2^-52

bool fitsWork(long rows, long cols) {
  return rows >= 0 && cols >= 0 && rows <= kVornaMaxDimension && cols <= kVornaMaxDimension &&
         rows * cols <= kVornaWorkCapacity;
}

void transpose(const double* src, int rows, int cols, double* dst) {
  for (int j = 0; j < cols; ++j) {
    for (int i = 0; i < rows; ++i) {
      dst[j + i * cols] = src[i + j * rows];
    }
  }
}

void transposeInPlace(double* a, int n) {
  for (int j = 1; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      const double t = a[i + j * n];
      a[i + j * n] = a[j + i * n];
      a[j + i * n] = t;
    }
  }
}

// LU factorisation with partial pivoting of the n x n matrix a in place: the unit lower factor below
// the diagonal, the upper factor on and above it; pivots[j] is the row exchanged with row j.
// Returns 0 or the 1-based index of the first zero pivot.
int luFactorInPlace(double* a, int n, int* pivots) {
  int firstZeroPivot = 0;
  for (int j = 0; j < n; ++j) {
    pivots[j] = j;
  }
  for (int j = 0; j + 1 < n; ++j) {
    double* column = a + j * n;
    const int p = j - 1 + vorna_indexOfMaxAbs(n - j, column + j);
    if (column[p] != 0.0) {
      if (p != j) {
        pivots[j] = p;
        vorna_swapStrided(a, n, j + 1, n, p + 1, n);
      }
      for (int i = j + 1; i < n; ++i) {
        column[i] /= column[j];
      }
    } else if (firstZeroPivot == 0) {
      firstZeroPivot = j + 1;
    }
    for (int c = j + 1; c < n; ++c) {
      const double ajc = a[j + c * n];
      if (ajc != 0.0) {
        double* target = a + c * n;
        for (int i = j + 1; i < n; ++i) {
          target[i] -= ajc * column[i];
        }
      }
    }
  }
  if (n > 0 && firstZeroPivot == 0 && a[(n - 1) + (n - 1) * n] == 0.0) {
    firstZeroPivot = n;
  }
  return firstZeroPivot;
}

// Forward then back substitution of one right-hand side x (n values, already permuted) with the
// factors of luFactorInPlace; zero entries are skipped, so a zero stays as it is.
void luSubstitute(const double* lu, int n, double* x) {
  for (int k = 0; k < n; ++k) {
    if (x[k] != 0.0) {
      const double* lk = lu + k * n;
      for (int i = k + 1; i < n; ++i) {
        x[i] -= x[k] * lk[i];
      }
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    if (x[k] != 0.0) {
      const double* uk = lu + k * n;
      x[k] /= uk[k];
      for (int i = 0; i < k; ++i) {
        x[i] -= x[k] * uk[i];
      }
    }
  }
}

// LU factorisation of the n x n matrix a in place, then the solution of A*X = B in place of b
// (n x nrhs). Returns 0 or the 1-based index of the first zero pivot.
int luSolveInPlace(double* a, int n, double* b, int nrhs) {
  int pivots[kVornaMaxDimension];
  const int firstZeroPivot = luFactorInPlace(a, n, pivots);
  for (int j = 0; j + 1 < n; ++j) {
    if (pivots[j] != j) {
      vorna_swapStrided(b, nrhs, j + 1, n, pivots[j] + 1, n);
    }
  }
  for (int c = 0; c < nrhs; ++c) {
    luSubstitute(a, n, b + c * n);
  }
  return firstZeroPivot;
}

// Rows of X solved together by the blocked substitution (they are independent right-hand sides), as
// pairs of doubles in vector registers.
using Pair = double __attribute__((vector_size(16)));
constexpr int kRowBlock = 8;
constexpr int kPairs = kRowBlock / 2;

// One block of rows of X*A = B, with A^T = P*L*U factored by luFactorInPlace (lu, n x n) and the
// columns of B taken in the pivot order perm. The block goes through forward and back substitution
// for all its rows at once, element by element in the order luSubstitute uses. luSubstitute skips
// a zero entry where this form multiplies by it; a row that meets one is solved again on its own,
// so that every row is exactly luSubstitute's.
void rightDivideRowBlock(const double* lu, int n, const int* perm, const double* b, int r, int firstRow,
                         int rows, double* x) {
  Pair w[kPairs * kVornaMaxDimension];  // element (t, j) is lane t % 2 of w[j * kPairs + t / 2]
  for (int j = 0; j < n; ++j) {
    const double* source = b + firstRow + perm[j] * r;
    for (int t = 0; t < kRowBlock; ++t) {
      w[j * kPairs + t / 2][t % 2] = t < rows ? source[t] : 1.0;  // padding, never written out
    }
  }
  bool metZero = false;
  bool rowMetZero[kRowBlock] = {};
  auto noteZeros = [&](const Pair* acc) {
    for (int q = 0; q < kPairs; ++q) {
      for (int lane = 0; lane < 2; ++lane) {
        if (acc[q][lane] == 0.0) {
          rowMetZero[2 * q + lane] = true;
          metZero = true;
        }
      }
    }
  };
  // Forward: w[., i] -= w[., k] * L[i][k] for k < i, in ascending k.
  for (int i = 0; i < n; ++i) {
    Pair* wi = w + i * kPairs;
    Pair acc[kPairs];
    for (int q = 0; q < kPairs; ++q) {
      acc[q] = wi[q];
    }
    for (int k = 0; k < i; ++k) {
      const Pair* wk = w + k * kPairs;
      const Pair l = {lu[i + k * n], lu[i + k * n]};
      for (int q = 0; q < kPairs; ++q) {
        acc[q] -= wk[q] * l;
      }
    }
    for (int q = 0; q < kPairs; ++q) {
      wi[q] = acc[q];
    }
    if (i + 1 < n) {
      noteZeros(acc);
    }
  }
  // Back: w[., i] -= w[., k] * U[i][k] for k > i, in descending k, then divided by U[i][i].
  for (int i = n - 1; i >= 0; --i) {
    Pair* wi = w + i * kPairs;
    Pair acc[kPairs];
    for (int q = 0; q < kPairs; ++q) {
      acc[q] = wi[q];
    }
    for (int k = n - 1; k > i; --k) {
      const Pair* wk = w + k * kPairs;
      const Pair u = {lu[i + k * n], lu[i + k * n]};
      for (int q = 0; q < kPairs; ++q) {
        acc[q] -= wk[q] * u;
      }
    }
    noteZeros(acc);
    const Pair diagonal = {lu[i + i * n], lu[i + i * n]};
    for (int q = 0; q < kPairs; ++q) {
      wi[q] = acc[q] / diagonal;
    }
  }
  for (int t = 0; t < rows; ++t) {
    double* target = x + firstRow + t;
    if (metZero && rowMetZero[t]) {
      double y[kVornaMaxDimension];
      for (int j = 0; j < n; ++j) {
        y[j] = b[firstRow + t + perm[j] * r];
      }
      luSubstitute(lu, n, y);
      for (int j = 0; j < n; ++j) {
        target[j * r] = y[j];
      }
    } else {
      for (int j = 0; j < n; ++j) {
        target[j * r] = w[j * kPairs + t / 2][t % 2];
      }
    }
  }
}

// X (r x n) with X*A = B for the square n x n matrix A and B r x n; x may be b. Returns 0 or the
// 1-based index of the first zero pivot of A^T.
int rightDivideSquare(const double* b, int r, const double* a, int n, double* x) {
  double lu[kVornaWorkCapacity];  // A^T, then its factors
  transpose(a, n, n, lu);
  int pivots[kVornaMaxDimension];
  const int firstZeroPivot = luFactorInPlace(lu, n, pivots);
  // The row exchanges of A^T are column exchanges of B, made one after the other.
  int perm[kVornaMaxDimension];
  for (int j = 0; j < n; ++j) {
    perm[j] = j;
  }
  for (int j = 0; j + 1 < n; ++j) {
    const int t = perm[j];
    perm[j] = perm[pivots[j]];
    perm[pivots[j]] = t;
  }
  for (int firstRow = 0; firstRow < r; firstRow += kRowBlock) {
    const int rows = r - firstRow < kRowBlock ? r - firstRow : kRowBlock;
    rightDivideRowBlock(lu, n, perm, b, r, firstRow, rows, x);
  }
  return firstZeroPivot;
}

// Householder QR with column pivoting of the m x n work matrix a in place: R on and above the
// diagonal, the reflector vectors below it, their scalars in tau and the column order in order.
void pivotedQrFactor(double* a, int m, int n, double* tau, int* order) {
  double vn1[kVornaMaxDimension];
  double vn2[kVornaMaxDimension];
  double work[kVornaMaxDimension];
  const int steps = m < n ? m : n;
  for (int j = 0; j < n; ++j) {
    order[j] = j;
    vn1[j] = vorna_vectorNorm(m, a + j * m);
    vn2[j] = vn1[j];
  }
  for (int i = 0; i < steps; ++i) {
    const int p = i - 1 + vorna_indexOfMaxAbs(n - i, vn1 + i);
    if (p != i) {
      vorna_swapStrided(a, m, i * m + 1, 1, p * m + 1, 1);
      const int t = order[p];
      order[p] = order[i];
      order[i] = t;
      vn1[p] = vn1[i];
      vn2[p] = vn2[i];
    }
    double* column = a + i * m;
    if (i < m - 1) {
      tau[i] = vorna_householderReflector(m - i, column[i], column + i + 1);
    } else {
      tau[i] = 0.0;
    }
    if (i < n - 1) {
      const double beta = column[i];
      column[i] = 1.0;
      vorna_applyHouseholder(m - i, n - i - 1, column + i, tau[i], a + i + (i + 1) * m, m, work);
      column[i] = beta;
    }
    // Downdate the norms of the remaining columns, recomputing those that lost too much.
    for (int j = i + 1; j < n; ++j) {
      if (vn1[j] != 0.0) {
        double t1 = std::fabs(a[i + j * m]) / vn1[j];
        t1 = 1.0 - t1 * t1;
        if (t1 < 0.0) {
          t1 = 0.0;
        }
        const double ratio = vn1[j] / vn2[j];
        const double t2 = t1 * (ratio * ratio);
        if (t2 <= kNormRecompute) {
          if (i < m - 1) {
            vn1[j] = vorna_vectorNorm(m - i - 1, a + (i + 1) + j * m);
            vn2[j] = vn1[j];
          } else {
            vn1[j] = 0.0;
            vn2[j] = 0.0;
          }
        } else {
          vn1[j] *= std::sqrt(t1);
        }
      }
    }
  }
}

// The number of leading diagonal elements of R above max(m, n)*|R[0][0]|*eps.
int numericalRank(const double* a, int m, int n) {
  const int steps = m < n ? m : n;
  int rank = 0;
  if (steps > 0) {
    const int larger = m > n ? m : n;
    const double tolerance = static_cast<double>(larger) * std::fabs(a[0]) * kEpsilon;
    while (rank < steps && std::fabs(a[rank + rank * m]) > tolerance) {
      ++rank;
    }
  }
  return rank;
}

// B := Q^T * B for the m x nrhs matrix b, with the reflectors left by pivotedQrFactor.
void applyReflectorsTransposed(const double* a, int m, int steps, const double* tau, double* b, int nrhs) {
  for (int j = 0; j < steps; ++j) {
    if (tau[j] == 0.0) {
      continue;
    }
    const double* v = a + j * m;
    for (int c = 0; c < nrhs; ++c) {
      double* bc = b + c * m;
      double w = bc[j];
      for (int i = j + 1; i < m; ++i) {
        w += v[i] * bc[i];
      }
      w *= tau[j];
      if (w != 0.0) {
        bc[j] -= w;
        for (int i = j + 1; i < m; ++i) {
          bc[i] -= v[i] * w;
        }
      }
    }
  }
}

// The basic solution x (n x nrhs): the leading rank x rank triangle of R solved against Q^T * B,
// in the column order; the rows of the other columns stay zero.
void basicSolution(const double* a, int m, int n, int rank, const int* order, const double* b, int nrhs,
                   double* x) {
  std::memset(x, 0, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(nrhs));
  for (int c = 0; c < nrhs; ++c) {
    double* xc = x + c * n;
    const double* bc = b + c * m;
    for (int i = 0; i < rank; ++i) {
      xc[order[i]] = bc[i];
    }
    for (int j = rank - 1; j >= 0; --j) {
      xc[order[j]] /= a[j + j * m];
      for (int i = 0; i < j; ++i) {
        xc[order[i]] -= xc[order[j]] * a[i + j * m];
      }
    }
  }
}

// Least squares by Householder QR with column pivoting of the m x n work matrix a in place, the
// reflectors applied to the m x nrhs work matrix b, and the basic solution written to x (n x nrhs).
// Returns the rank.
int qrSolveInPlace(double* a, int m, int n, double* b, int nrhs, double* x) {
  double tau[kVornaMaxDimension];
  int order[kVornaMaxDimension];
  pivotedQrFactor(a, m, n, tau, order);
  const int rank = numericalRank(a, m, n);
  applyReflectorsTransposed(a, m, m < n ? m : n, tau, b, nrhs);
  basicSolution(a, m, n, rank, order, b, nrhs, x);
  return rank;
}

}  // namespace

void vorna_matMultiply(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c,
                       int ldc) {
  if (m == 0 || n == 0) {
    return;
  }
  for (int j = 0; j < n; ++j) {
    double* cj = c + j * ldc;
    for (int i = 0; i < m; ++i) {
      cj[i] = 0.0;
    }
    for (int l = 0; l < k; ++l) {
      const double blj = b[l + j * ldb];
      if (blj != 0.0) {
        const double* al = a + l * lda;
        for (int i = 0; i < m; ++i) {
          cj[i] += blj * al[i];
        }
      }
    }
  }
}

namespace {

// Shared body of the two triangular row solves: factor(k, l) is the element L[k][l] of the
// lower factor, forward tells the direction.
template <bool Forward>
int solveRows(const double* b, MatrixSize bSize, const double* t, double* x, MatrixSize& xSize) {
  const int r = bSize.rows;
  const int m = bSize.columns;
  xSize.rows = r;
  xSize.columns = m;
  bool singular = false;
  if (r > 0) {
    for (int k = 0; k < m; ++k) {
      if (t[k + k * m] == 0.0) {
        singular = true;
        break;
      }
    }
  }
  if (singular || m > kVornaMaxDimension) {
    if (x != b) {
      std::memcpy(x, b, sizeof(double) * static_cast<size_t>(r) * static_cast<size_t>(m));
    }
    return -1;
  }
  double y[kVornaMaxDimension];
  for (int row = 0; row < r; ++row) {
    if constexpr (Forward) {
      // t holds L^T: L[k][l] = t[l + k*m].
      for (int k = 0; k < m; ++k) {
        double sum = b[row + k * r];
        for (int l = 0; l < k; ++l) {
          sum -= t[l + k * m] * y[l];
        }
        y[k] = sum / t[k + k * m];
      }
    } else {
      // t holds L: L[l][k] = t[l + k*m].
      for (int k = m - 1; k >= 0; --k) {
        double sum = b[row + k * r];
        for (int l = k + 1; l < m; ++l) {
          sum -= t[l + k * m] * y[l];
        }
        y[k] = sum / t[k + k * m];
      }
    }
    for (int k = 0; k < m; ++k) {
      x[row + k * r] = y[k];
    }
  }
  return 0;
}

}  // namespace

int vorna_forwardSolveRows(const double* b, MatrixSize bSize, const double* upper, double* x,
                           MatrixSize& xSize) {
  return solveRows<true>(b, bSize, upper, x, xSize);
}

int vorna_backSolveRows(const double* b, MatrixSize bSize, const double* lower, double* x,
                        MatrixSize& xSize) {
  return solveRows<false>(b, bSize, lower, x, xSize);
}

int vorna_choleskyLower(double* a, int n) {
  int factored = n;
  for (int j = 0; j < n; ++j) {
    double* column = a + j * n;
    double d = column[j];
    for (int k = 0; k < j; ++k) {
      const double ajk = a[j + k * n];
      d -= ajk * ajk;
    }
    if (!(d > 0.0)) {
      column[j] = d;
      factored = j;
      break;
    }
    const double ljj = std::sqrt(d);
    column[j] = ljj;
    // Below the diagonal each element takes its products in increasing k, as a dot product of two
    // rows would, but a whole earlier column at a time: contiguous, so the rows go in vectors.
    int k = 0;
    for (; k + 1 < j; k += 2) {
      const double* first = a + k * n;
      const double* second = first + n;
      const double l0 = first[j];
      const double l1 = second[j];
      for (int i = j + 1; i < n; ++i) {
        column[i] = (column[i] - first[i] * l0) - second[i] * l1;
      }
    }
    for (; k < j; ++k) {
      const double* earlier = a + k * n;
      const double l = earlier[j];
      for (int i = j + 1; i < n; ++i) {
        column[i] -= earlier[i] * l;
      }
    }
    const double inverse = 1.0 / ljj;
    for (int i = j + 1; i < n; ++i) {
      column[i] *= inverse;
    }
  }
  for (int j = 1; j < factored; ++j) {
    for (int i = 0; i < j; ++i) {
      a[i + j * n] = 0.0;
    }
  }
  return factored;
}

int vorna_choleskyUpper(double* a, int n) {
  transposeInPlace(a, n);
  const int factored = vorna_choleskyLower(a, n);
  transposeInPlace(a, n);
  return factored;
}

void vorna_repeatColumn(const double* v, int rows, double k, double* out, MatrixSize& outSize) {
  const double rounded = vorna_roundHalfAway(k);
  int32_t copies = 0;
  if (rounded >= 2147483647.0) {
    copies = 2147483647;
  } else if (rounded <= -2147483648.0) {
    copies = -2147483647 - 1;
  } else if (!std::isnan(rounded)) {
    copies = static_cast<int32_t>(rounded);
  }
  vorna_replicateColumn(copies, outSize, MatrixSize{rows, 1}, v, out);
}

void vorna_clearBelowDiagonal(double* a, MatrixSize size) {
  const int r = size.rows;
  const int c = size.columns;
  const int columns = c < r - 1 ? c : r - 1;
  for (int j = 0; j < columns; ++j) {
    for (int i = j + 1; i < r; ++i) {
      a[i + j * r] = 0.0;
    }
  }
}

int vorna_rightDivide(const double* b, MatrixSize bSize, const double* a, MatrixSize aSize, double* x,
                      MatrixSize& xSize) {
  const int r = bSize.rows;
  const int q = bSize.columns;
  const int p = aSize.rows;
  if (q != aSize.columns || r < 0 || p < 0 || q < 0 || !fitsWork(q, p) || !fitsWork(q, r) ||
      !fitsWork(p, r)) {
    return -1;
  }
  xSize.rows = r;
  xSize.columns = p;
  if (p == 0 || q == 0) {
    std::memset(x, 0, sizeof(double) * static_cast<size_t>(r) * static_cast<size_t>(p));
    return 0;
  }
  if (p == q) {
    return rightDivideSquare(b, r, a, p, x) == 0 ? 0 : 1;
  }
  double at[kVornaWorkCapacity];  // A^T, q x p
  double bt[kVornaWorkCapacity];  // B^T, q x r
  double xt[kVornaWorkCapacity];  // X^T, p x r
  transpose(a, p, q, at);
  transpose(b, r, q, bt);
  const int rank = qrSolveInPlace(at, q, p, bt, r, xt);
  transpose(xt, p, r, x);
  return rank < (p < q ? p : q) ? 1 : 0;
}

int vorna_luSolve(const double* a, int n, double* b, int nrhs) {
  if (!fitsWork(n, n) || nrhs < 0) {
    return -1;
  }
  double work[kVornaWorkCapacity];
  std::memcpy(work, a, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(n));
  return luSolveInPlace(work, n, b, nrhs);
}

int vorna_qrSolve(const double* a, int m, int n, const double* b, int nrhs, double* x) {
  if (!fitsWork(m, n) || !fitsWork(m, nrhs)) {
    return -1;
  }
  double aWork[kVornaWorkCapacity];
  double bWork[kVornaWorkCapacity];
  std::memcpy(aWork, a, sizeof(double) * static_cast<size_t>(m) * static_cast<size_t>(n));
  std::memcpy(bWork, b, sizeof(double) * static_cast<size_t>(m) * static_cast<size_t>(nrhs));
  return qrSolveInPlace(aWork, m, n, bWork, nrhs, x);
}

double vorna_householderReflector(int k, double& alpha, double* x) {
  if (k <= 0) {
    return 0.0;
  }
  double xNorm = vorna_vectorNorm(k - 1, x);
  if (xNorm == 0.0) {
    return 0.0;
  }
  double beta = vorna_hypotSafe(alpha, xNorm);
  if (alpha >= 0.0) {
    beta = -beta;
  }
  double tau = 0.0;
  if (std::fabs(beta) < kTiny) {
    int passes = 0;
    do {
      ++passes;
      for (int i = 0; i < k - 1; ++i) {
        x[i] *= kHuge;
      }
      beta *= kHuge;
      alpha *= kHuge;
    } while (std::fabs(beta) < kTiny && passes < 20);
    xNorm = vorna_vectorNorm(k - 1, x);
    beta = vorna_hypotSafe(alpha, xNorm);
    if (alpha >= 0.0) {
      beta = -beta;
    }
    tau = (beta - alpha) / beta;
    const double scale = 1.0 / (alpha - beta);
    for (int i = 0; i < k - 1; ++i) {
      x[i] *= scale;
    }
    for (int i = 0; i < passes; ++i) {
      beta *= kTiny;
    }
    alpha = beta;
  } else {
    tau = (beta - alpha) / beta;
    const double scale = 1.0 / (alpha - beta);
    for (int i = 0; i < k - 1; ++i) {
      x[i] *= scale;
    }
    alpha = beta;
  }
  return tau;
}

void vorna_applyHouseholder(int rows, int cols, const double* v, double tau, double* c, int ldc,
                            double* work) {
  if (tau == 0.0) {
    return;
  }
  int lastV = rows;
  while (lastV > 0 && v[lastV - 1] == 0.0) {
    --lastV;
  }
  int lastC = cols;
  while (lastC > 0) {
    const double* column = c + (lastC - 1) * ldc;
    bool nonZero = false;
    for (int i = 0; i < lastV; ++i) {
      if (column[i] != 0.0) {
        nonZero = true;
        break;
      }
    }
    if (nonZero) {
      break;
    }
    --lastC;
  }
  if (lastV == 0 || lastC == 0) {
    return;
  }
  for (int j = 0; j < lastC; ++j) {
    const double* column = c + j * ldc;
    double sum = 0.0;
    for (int i = 0; i < lastV; ++i) {
      sum += column[i] * v[i];
    }
    work[j] = sum;
  }
  for (int j = 0; j < lastC; ++j) {
    if (work[j] != 0.0) {
      const double t = work[j] * -tau;
      double* column = c + j * ldc;
      for (int i = 0; i < lastV; ++i) {
        column[i] += v[i] * t;
      }
    }
  }
}

int vorna_qrFactor(const double* a, int m, int n, double* out) {
  const int steps = m < n ? m : n;
  if (m < 0 || n < 0 || steps > kVornaMaxDimension || n > kVornaMaxDimension) {
    return -1;
  }
  std::memcpy(out, a, sizeof(double) * static_cast<size_t>(m) * static_cast<size_t>(n));
  double work[kVornaMaxDimension];
  for (int i = 0; i < steps; ++i) {
    double* column = out + i * m;
    double tau = 0.0;
    if (i < m - 1) {
      tau = vorna_householderReflector(m - i, column[i], column + i + 1);
    }
    if (i < n - 1) {
      const double beta = column[i];
      column[i] = 1.0;
      vorna_applyHouseholder(m - i, n - i - 1, column + i, tau, out + i + (i + 1) * m, m, work);
      column[i] = beta;
    }
  }
  return 0;
}

void vorna_copyRowStride3(const double* row, MatrixSize rowSize, double* dst) {
  for (int j = 0; j < rowSize.columns; ++j) {
    dst[3 * j] = row[j];
  }
}

void vorna_copyRow(const double* row, MatrixSize rowSize, double* dst) {
  for (int j = 0; j < rowSize.columns; ++j) {
    dst[j] = row[j];
  }
}

void vorna_copyBlockStride3(const double* src, MatrixSize srcSize, double* dst) {
  for (int j = 0; j < srcSize.columns; ++j) {
    for (int i = 0; i < srcSize.rows; ++i) {
      dst[i + 3 * j] = src[i + srcSize.rows * j];
    }
  }
}
