/*
 * Finds the eigenvalues and eigenvectors of a symmetric column-major matrix and builds its
 * symmetric square root from them. The matrix is first reduced to tridiagonal form, then shifted
 * QR steps drive the sub-diagonal to zero. The array that held the input gathers every
 * transformation and ends with the eigenvectors as columns, in the unsorted order of d. The arrays
 * d and e carry the tridiagonal form between the stages.
 */
#include "vorna/core/symmetric_eigen.h"

#include <cmath>

#include "vorna/core/non_finite_constants.h"

namespace {

constexpr double kNegligible = 1e-13;

// Reduction to tridiagonal form with the transformations accumulated in z (EISPACK tred2):
// d receives the diagonal, e the sub-diagonal with e[k] joining rows k and k+1 (e[n-1] = 0).
void tridiagonalise(double* z, int n, double* d, double* e) {
  // Only the lower triangle of the input is read; the upper one becomes storage for the reflectors
  // divided by h.
  auto Z = [&](int i, int j) -> double& { return z[i + j * n]; };
  for (int i = n - 1; i > 0; --i) {
    const int l = i - 1;
    double h = 0.0;
    if (l > 0) {
      double scale = 0.0;
      for (int k = 0; k <= l; ++k) {
        scale += std::fabs(Z(i, k));
      }
      // A zero row part needs no reflector: h stays 0 and, kept in d[i], makes the accumulation
      // below skip this row.
      if (scale == 0.0) {
        e[i] = Z(i, l);
      } else {
        for (int k = 0; k <= l; ++k) {
          Z(i, k) /= scale;
          h += Z(i, k) * Z(i, k);
        }
        double f = Z(i, l);
        // g takes the sign opposite to f so that f - g cannot cancel. Scaling aside, the row part
        // (3, 4) gives h = 25, g = -5, the vector (3, 9) and h = 45, half its squared length.
        double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
        e[i] = scale * g;
        h -= f * g;
        Z(i, l) = f - g;
        f = 0.0;
        for (int j = 0; j <= l; ++j) {
          Z(j, i) = Z(i, j) / h;
          g = 0.0;
          for (int k = 0; k <= j; ++k) {
            g += Z(j, k) * Z(i, k);
          }
          for (int k = j + 1; k <= l; ++k) {
            g += Z(k, j) * Z(i, k);
          }
          e[j] = g / h;
          f += e[j] * Z(i, j);
        }
        const double hh = f / (h + h);
        for (int j = 0; j <= l; ++j) {
          f = Z(i, j);
          g = e[j] - hh * f;
          e[j] = g;
          for (int k = 0; k <= j; ++k) {
            Z(j, k) -= f * e[k] + g * Z(i, k);
          }
        }
      }
    } else {
      e[i] = Z(i, l);
    }
    d[i] = h;
  }
  d[0] = 0.0;
  e[0] = 0.0;
  for (int i = 0; i < n; ++i) {
    if (d[i] != 0.0) {
      for (int j = 0; j < i; ++j) {
        double g = 0.0;
        for (int k = 0; k < i; ++k) {
          g += Z(i, k) * Z(k, j);
        }
        for (int k = 0; k < i; ++k) {
          Z(k, j) -= g * Z(k, i);
        }
      }
    }
    d[i] = Z(i, i);
    Z(i, i) = 1.0;
    for (int j = 0; j < i; ++j) {
      Z(j, i) = 0.0;
      Z(i, j) = 0.0;
    }
  }
  for (int k = 0; k + 1 < n; ++k) {
    e[k] = e[k + 1];
  }
  e[n - 1] = 0.0;
}

// One implicit symmetric QR step with the Wilkinson shift on the unreduced block [l, u].
void qrStep(double* z, int n, double* d, double* e, int l, int u) {
  const double t = (d[u - 1] - d[u]) * 0.5;
  const double eu = e[u - 1];
  const double sign = t > 0.0 ? 1.0 : -1.0;
  // The shift is the eigenvalue of the trailing 2 x 2 part nearer to d[u]. With diagonal 4, 1 and
  // eu = 2, t = 1.5 and mu = 1 - 4 / (1.5 + 2.5) = 0; the other eigenvalue is 5.
  const double mu = d[u] - eu * eu / (t + sign * std::sqrt(t * t + eu * eu));
  double x = d[l] - mu;
  double bulge = e[l];
  for (int m = l; m < u; ++m) {
    double c = 1.0;
    double s = 0.0;
    if (bulge != 0.0) {
      if (std::fabs(x) < std::fabs(bulge)) {
        const double tau = -x / bulge;
        s = 1.0 / std::sqrt(1.0 + tau * tau);
        c = s * tau;
      } else {
        const double tau = -bulge / x;
        c = 1.0 / std::sqrt(1.0 + tau * tau);
        s = c * tau;
      }
    }
    const double dm = d[m];
    const double dm1 = d[m + 1];
    const double em = e[m];
    const double cc = c * c;
    const double ss = s * s;
    const double cs = c * s;
    d[m] = cc * dm - 2.0 * cs * em + ss * dm1;
    d[m + 1] = ss * dm + 2.0 * cs * em + cc * dm1;
    e[m] = cs * (dm - dm1) + (cc - ss) * em;
    if (m > l) {
      e[m - 1] = c * e[m - 1] - s * bulge;
    }
    // The rotation creates an element outside the tridiagonal form; the next rotation removes it,
    // one row further down.
    if (m < u - 1) {
      bulge = -s * e[m + 1];
      e[m + 1] *= c;
      x = e[m];
    }
    double* colM = z + m * n;
    double* colM1 = z + (m + 1) * n;
    for (int i = 0; i < n; ++i) {
      const double a = colM[i];
      const double b = colM1[i];
      colM[i] = c * a - s * b;
      colM1[i] = s * a + c * b;
    }
  }
}

}  // namespace

int vorna_symmetricEigen(double* a, int n, double* d, double* e, int maxSteps) {
  if (n <= 0) {
    return 0;
  }
  tridiagonalise(a, n, d, e);
  int status = 0;
  // The limit counts steps for the whole matrix, not per eigenvalue: n = 3 allows 30 by default.
  const int stepLimit = maxSteps < 0 ? 10 * n : maxSteps;
  for (int pass = 0;; ++pass) {
    for (int k = 0; k + 1 < n; ++k) {
      if (std::fabs(e[k]) < kNegligible * (std::fabs(d[k]) + std::fabs(d[k + 1]))) {
        e[k] = 0.0;
      }
    }
    int bottom = n - 2;
    while (bottom >= 0 && e[bottom] == 0.0) {
      --bottom;
    }
    if (bottom < 0) {
      break;
    }
    // A convergence reached by the last allowed step counts; only a further step is refused.
    if (pass >= stepLimit) {
      status = -1;
      break;
    }
    // With e = (0.5, 0, 0.2, 0), bottom is 2 and the block is rows 2 to 3; the upper block waits
    // until this one has split.
    const int u = bottom + 1;
    int l = bottom;
    while (l > 0 && e[l - 1] != 0.0) {
      --l;
    }
    qrStep(a, n, d, e, l, u);
  }
  // Negative eigenvalues, such as rounding leaves in a semidefinite matrix, become zero so that
  // their square roots exist.
  for (int k = 0; k < n; ++k) {
    if (d[k] < 0.0) {
      d[k] = 0.0;
    }
  }
  return status;
}

int vorna_symmetricSqrtm(double* a, int n, double* d, double* e, double* sqrtA) {
  const int status = vorna_symmetricEigen(a, n, d, e);
  if (status != 0) {
    for (int k = 0; k < n * n; ++k) {
      sqrtA[k] = kVornaNan;
    }
    return status;
  }
  for (int k = 0; k < n; ++k) {
    d[k] = std::sqrt(d[k]);
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      double sum = 0.0;
      for (int k = 0; k < n; ++k) {
        // a still supplies the eigenvectors here, so sqrtA must not overlap it.
        sum += a[i + k * n] * a[j + k * n] * d[k];
      }
      sqrtA[j + i * n] = sum;
      sqrtA[i + j * n] = sum;
    }
  }
  return 0;
}
