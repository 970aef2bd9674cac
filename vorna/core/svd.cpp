#include "vorna/core/svd.h"

#include <cmath>
#include <cstring>

#include "vorna/core/dense_kernels.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/vector_kernels.h"

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52
constexpr double kTiny = 1.0020841800044864e-292;   // 2^-970

// The larger of two magnitudes with NaN skipped (a NaN operand yields the other one).
double maxSkippingNan(double current, double value) { return std::fmax(current, value); }

void identity(double* m, int n) {
  std::memset(m, 0, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    m[i + i * n] = 1.0;
  }
}

// The working state of one decomposition, with 1-based views in the notation of the algorithm:
// X(i, j), U(i, j), V(i, j), S(i), E(i), and the 1-based offsets of elements for the level-1 kernels.
struct SvdWork {
  int n;
  int p;
  double* u;
  double* v;
  double x[kVornaWorkCapacity];
  double sv[kVornaMaxDimension + 1];
  double ev[kVornaMaxDimension + 1];
  double work[kVornaMaxDimension + 1];

  double& X(int i, int j) { return x[(i - 1) + (j - 1) * n]; }
  double& U(int i, int j) { return u[(i - 1) + (j - 1) * n]; }
  double& V(int i, int j) { return v[(i - 1) + (j - 1) * p]; }
  double& S(int i) { return sv[i - 1]; }
  double& E(int i) { return ev[i - 1]; }
  int xAt(int i, int j) const { return i + (j - 1) * n; }
  int uAt(int i, int j) const { return i + (j - 1) * n; }
  int vAt(int i, int j) const { return i + (j - 1) * p; }
};

// Householder reduction of X to bidiagonal form: diagonal in S, super-diagonal in E; the left
// reflectors are kept in U's columns 1..nct and the right ones in V's columns 1..nrt.
void bidiagonalise(SvdWork& w, int nct, int nrt) {
  const int n = w.n;
  const int p = w.p;
  const int lu = nct > nrt ? nct : nrt;
  for (int l = 1; l <= lu; ++l) {
    const int lp1 = l + 1;
    if (l <= nct) {
      double norm = vorna_norm2(n - l + 1, w.x, w.xAt(l, l));
      if (norm > 0.0) {
        if (w.X(l, l) < 0.0) {
          norm = -norm;
        }
        vorna_scal(n - l + 1, w.xAt(l, l), w.x, 1.0 / norm);
        w.X(l, l) += 1.0;
        w.S(l) = -norm;
      } else {
        w.S(l) = 0.0;
      }
    }
    for (int j = lp1; j <= p; ++j) {
      if (l <= nct && w.S(l) != 0.0) {
        const double t = -vorna_dot(n - l + 1, w.x, w.xAt(l, l), w.x, w.xAt(l, j)) / w.X(l, l);
        vorna_addScaledVectorInPlace(n - l + 1, t, w.x, w.xAt(l, l), w.xAt(l, j));
      }
      w.E(j) = w.X(l, j);
    }
    if (l <= nct) {
      for (int i = l; i <= n; ++i) {
        w.U(i, l) = w.X(i, l);
      }
    }
    if (l <= nrt) {
      double norm = vorna_norm2(p - l, w.ev, lp1);
      if (norm != 0.0) {
        if (w.E(lp1) < 0.0) {
          norm = -norm;
        }
        vorna_scal(p - l, lp1, w.ev, 1.0 / norm);
        w.E(lp1) += 1.0;
      }
      w.E(l) = -norm;
      if (lp1 <= n && w.E(l) != 0.0) {
        for (int i = lp1; i <= n; ++i) {
          w.work[i - 1] = 0.0;
        }
        for (int j = lp1; j <= p; ++j) {
          vorna_addScaledVector(n - l, w.E(j), w.x, w.xAt(lp1, j), w.work, lp1);
        }
        for (int j = lp1; j <= p; ++j) {
          vorna_addScaledVector(n - l, -w.E(j) / w.E(lp1), w.work, lp1, w.x, w.xAt(lp1, j));
        }
      }
      for (int i = lp1; i <= p; ++i) {
        w.V(i, l) = w.E(i);
      }
    }
  }
}

// The last elements of the final bidiagonal matrix, of order m (returned).
int completeBidiagonal(SvdWork& w, int nct, int nrt) {
  const int n = w.n;
  const int p = w.p;
  const int m = p < n + 1 ? p : n + 1;
  if (nct < p) {
    w.S(nct + 1) = w.X(nct + 1, nct + 1);
  }
  if (n < m) {
    w.S(m) = 0.0;
  }
  if (nrt + 1 < m) {
    w.E(nrt + 1) = w.X(nrt + 1, m);
  }
  w.E(m) = 0.0;
  return m;
}

// U from the left reflectors, backwards; columns past nct start as unit vectors.
void generateU(SvdWork& w, int nct) {
  const int n = w.n;
  for (int j = nct + 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) {
      w.U(i, j) = 0.0;
    }
    w.U(j, j) = 1.0;
  }
  for (int l = nct; l >= 1; --l) {
    if (w.S(l) != 0.0) {
      for (int j = l + 1; j <= n; ++j) {
        const double t = -vorna_dot(n - l + 1, w.u, w.uAt(l, l), w.u, w.uAt(l, j)) / w.U(l, l);
        vorna_addScaledVectorInPlace(n - l + 1, t, w.u, w.uAt(l, l), w.uAt(l, j));
      }
      vorna_scal(n - l + 1, w.uAt(l, l), w.u, -1.0);
      w.U(l, l) += 1.0;
      for (int i = 1; i < l; ++i) {
        w.U(i, l) = 0.0;
      }
    } else {
      for (int i = 1; i <= n; ++i) {
        w.U(i, l) = 0.0;
      }
      w.U(l, l) = 1.0;
    }
  }
}

// V from the right reflectors, backwards.
void generateV(SvdWork& w, int nrt) {
  const int p = w.p;
  for (int l = p; l >= 1; --l) {
    const int lp1 = l + 1;
    if (l <= nrt && w.E(l) != 0.0) {
      for (int j = lp1; j <= p; ++j) {
        const double t = -vorna_dot(p - l, w.v, w.vAt(lp1, l), w.v, w.vAt(lp1, j)) / w.V(lp1, l);
        vorna_addScaledVectorInPlace(p - l, t, w.v, w.vAt(lp1, l), w.vAt(lp1, j));
      }
    }
    for (int i = 1; i <= p; ++i) {
      w.V(i, l) = 0.0;
    }
    w.V(l, l) = 1.0;
  }
}

// Makes the bidiagonal non-negative, carrying the signs into U and V.
void makeNonNegative(SvdWork& w, int m) {
  for (int q = 1; q <= m; ++q) {
    if (w.S(q) != 0.0) {
      const double magnitude = std::fabs(w.S(q));
      const double r = w.S(q) / magnitude;
      w.S(q) = magnitude;
      if (q < m) {
        w.E(q) /= r;
      }
      if (q <= w.n) {
        vorna_scal(w.n, w.uAt(1, q), w.u, r);
      }
    }
    if (q < m && w.E(q) != 0.0) {
      const double magnitude = std::fabs(w.E(q));
      const double r = magnitude / w.E(q);
      w.E(q) = magnitude;
      w.S(q + 1) *= r;
      vorna_scal(w.p, w.vAt(1, q + 1), w.v, r);
    }
  }
}

enum class SvdStep {
  deflate,      // s(m) is negligible
  split,        // s(l) is negligible
  shiftedQr,    // one QR step on the block l..m
  convergence,  // s(m) has converged
};

// Chooses the next step for the bidiagonal of order m and sets l to the first row of its block.
// Negligible elements met on the way are set to zero.
SvdStep nextStep(SvdWork& w, int m, int iter, double snorm, int& l) {
  // Find l: e(l) negligible, searching upwards from m-1.
  l = m - 1;
  while (l > 0) {
    const double el = std::fabs(w.E(l));
    if (el <= kEpsilon * (std::fabs(w.S(l)) + std::fabs(w.S(l + 1))) || el <= kTiny ||
        (iter > 20 && el <= kEpsilon * snorm)) {
      w.E(l) = 0.0;
      break;
    }
    --l;
  }
  SvdStep step = SvdStep::convergence;
  if (l != m - 1) {
    int ls = m;
    for (; ls > l; --ls) {
      double test = 0.0;
      if (ls != m) {
        test += std::fabs(w.E(ls));
      }
      if (ls != l + 1) {
        test += std::fabs(w.E(ls - 1));
      }
      const double sl = std::fabs(w.S(ls));
      if (sl <= kEpsilon * test || sl <= kTiny) {
        w.S(ls) = 0.0;
        break;
      }
    }
    if (ls == l) {
      step = SvdStep::shiftedQr;
    } else if (ls == m) {
      step = SvdStep::deflate;
    } else {
      step = SvdStep::split;
      l = ls;
    }
  }
  ++l;
  return step;
}

// Chases a negligible s(m) out of the block l..m, rotating V.
void deflate(SvdWork& w, int l, int m) {
  double f = w.E(m - 1);
  w.E(m - 1) = 0.0;
  for (int k = m - 1; k >= l; --k) {
    double t1 = w.S(k);
    double cs = 0.0;
    double sn = 0.0;
    vorna_givensGenerate(t1, f, cs, sn);
    w.S(k) = t1;
    if (k != l) {
      f = -sn * w.E(k - 1);
      w.E(k - 1) *= cs;
    }
    vorna_givensApply(w.p, w.vAt(1, k), w.v, w.vAt(1, m), cs, sn);
  }
}

// Splits the bidiagonal at a negligible s(l - 1), rotating U. With more columns than rows the
// bidiagonal has one order more than U has columns; a rotation of that order has no column of U
// to act on (it is reached only once values stopped being finite).
void split(SvdWork& w, int l, int m) {
  double f = w.E(l - 1);
  w.E(l - 1) = 0.0;
  for (int k = l; k <= m; ++k) {
    double t1 = w.S(k);
    double cs = 0.0;
    double sn = 0.0;
    vorna_givensGenerate(t1, f, cs, sn);
    w.S(k) = t1;
    f = -sn * w.E(k);
    w.E(k) *= cs;
    if (k <= w.n) {
      vorna_givensApply(w.n, w.uAt(1, k), w.u, w.uAt(1, l - 1), cs, sn);
    }
  }
}

// One implicitly shifted QR step on the block l..m, the shift from its trailing 2 x 2 part.
void shiftedQrStep(SvdWork& w, int l, int m) {
  double scale = maxSkippingNan(std::fabs(w.S(m)), std::fabs(w.S(m - 1)));
  scale = maxSkippingNan(scale, std::fabs(w.E(m - 1)));
  scale = maxSkippingNan(scale, std::fabs(w.S(l)));
  scale = maxSkippingNan(scale, std::fabs(w.E(l)));
  const double sm = w.S(m) / scale;
  const double smm1 = w.S(m - 1) / scale;
  const double emm1 = w.E(m - 1) / scale;
  const double sl = w.S(l) / scale;
  const double el = w.E(l) / scale;
  const double b = ((smm1 + sm) * (smm1 - sm) + emm1 * emm1) / 2.0;
  const double c = (sm * emm1) * (sm * emm1);
  double shift = 0.0;
  if (b != 0.0 || c != 0.0) {
    shift = std::sqrt(b * b + c);
    if (b < 0.0) {
      shift = -shift;
    }
    shift = c / (b + shift);
  }
  double f = (sl + sm) * (sl - sm) + shift;
  double g = sl * el;
  for (int k = l; k <= m - 1; ++k) {
    double cs = 0.0;
    double sn = 0.0;
    vorna_givensGenerate(f, g, cs, sn);
    if (k != l) {
      w.E(k - 1) = f;
    }
    f = cs * w.S(k) + sn * w.E(k);
    w.E(k) = cs * w.E(k) - sn * w.S(k);
    g = sn * w.S(k + 1);
    w.S(k + 1) *= cs;
    vorna_givensApply(w.p, w.vAt(1, k), w.v, w.vAt(1, k + 1), cs, sn);
    vorna_givensGenerate(f, g, cs, sn);
    w.S(k) = f;
    f = cs * w.E(k) + sn * w.S(k + 1);
    w.S(k + 1) = -sn * w.E(k) + cs * w.S(k + 1);
    g = sn * w.E(k + 1);
    w.E(k + 1) *= cs;
    if (k < w.n) {
      vorna_givensApply(w.n, w.uAt(1, k), w.u, w.uAt(1, k + 1), cs, sn);
    }
  }
  w.E(m - 1) = f;
}

// A converged s(l): made non-negative, then moved down past the smaller values below it (up to row
// order), with its singular vectors.
void converge(SvdWork& w, int l, int order) {
  if (w.S(l) < 0.0) {
    w.S(l) = -w.S(l);
    vorna_scal(w.p, w.vAt(1, l), w.v, -1.0);
  }
  while (l != order && w.S(l) < w.S(l + 1)) {
    const double t = w.S(l);
    w.S(l) = w.S(l + 1);
    w.S(l + 1) = t;
    if (l < w.p) {
      vorna_swapVectors(w.p, w.vAt(1, l), w.v, w.vAt(1, l + 1));
    }
    if (l < w.n) {
      vorna_swapVectors(w.n, w.uAt(1, l), w.u, w.uAt(1, l + 1));
    }
    ++l;
  }
}

// The QR iteration on the bidiagonal of order m until every value converged. Returns 0, or -1 when
// one needed a step past maxIterations.
int iterate(SvdWork& w, int m, int maxIterations) {
  const int order = m;
  int iter = 0;
  double snorm = 0.0;
  for (int i = 1; i <= m; ++i) {
    snorm = maxSkippingNan(snorm, maxSkippingNan(std::fabs(w.S(i)), std::fabs(w.E(i))));
  }
  while (m > 0) {
    int l = 0;
    const SvdStep step = nextStep(w, m, iter, snorm, l);
    switch (step) {
      case SvdStep::deflate: deflate(w, l, m); break;
      case SvdStep::split: split(w, l, m); break;
      case SvdStep::shiftedQr:
        // Convergence reached by the last allowed step has been taken above; one more step is not.
        if (iter >= maxIterations) {
          return -1;
        }
        shiftedQrStep(w, l, m);
        ++iter;
        break;
      case SvdStep::convergence:
        converge(w, l, order);
        iter = 0;
        --m;
        break;
    }
  }
  return 0;
}

}  // namespace

int vorna_svd(const MatrixSize& aSize, const double* a, double* u, MatrixSize& uSize, double* s,
              std::int32_t& sCount, double* v, MatrixSize& vSize, int maxIterations) {
  const int n = aSize.rows;
  const int p = aSize.columns;
  if (n < 0 || p < 0 || n > kVornaMaxDimension || p > kVornaMaxDimension ||
      static_cast<long>(n) * p > kVornaWorkCapacity) {
    return -1;
  }
  uSize.rows = n;
  uSize.columns = n;
  vSize.rows = p;
  vSize.columns = p;
  sCount = n < p ? n : p;
  if (n == 0 || p == 0) {
    identity(u, n);
    identity(v, p);
    return 0;
  }

  SvdWork w;
  w.n = n;
  w.p = p;
  w.u = u;
  w.v = v;
  std::memcpy(w.x, a, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(p));
  std::memset(w.sv, 0, sizeof(w.sv));
  std::memset(w.ev, 0, sizeof(w.ev));
  std::memset(w.work, 0, sizeof(w.work));
  std::memset(u, 0, sizeof(double) * static_cast<size_t>(n) * static_cast<size_t>(n));
  std::memset(v, 0, sizeof(double) * static_cast<size_t>(p) * static_cast<size_t>(p));

  const int nct = (n - 1 < p) ? n - 1 : p;
  const int nrt = (p - 2 > 0 ? (p - 2 < n ? p - 2 : n) : 0);
  bidiagonalise(w, nct, nrt);
  const int m = completeBidiagonal(w, nct, nrt);
  generateU(w, nct);
  generateV(w, nrt);
  makeNonNegative(w, m);
  const int status = iterate(w, m, maxIterations);

  for (int i = 0; i < sCount; ++i) {
    s[i] = w.sv[i];
  }
  return status;
}
