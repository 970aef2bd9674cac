// The gyro-bias block is a covariance, symmetric positive semi-definite: its eigenvalues come from
// cyclic Jacobi rotations on the symmetrised block, which is accurate to rounding for such a matrix.
#include "vorna/polar_bias.h"

#include <cmath>
#include <limits>

#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr int kPolarBiasOption = 3;

}  // namespace

// Returns the square root of the largest eigenvalue of a 3 × 3 block stored column by column, or
// NaN as soon as one element is not finite.
double vorna_largestEigenSd(const double* block) {
  double a[3][3];
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      const double value = block[3 * column + row];
      if (!std::isfinite(value)) return std::numeric_limits<double>::quiet_NaN();
      a[row][column] = value;
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) a[i][j] = a[j][i] = 0.5 * (a[i][j] + a[j][i]);
  }
  // Zeroing one pair can refill another, so sweeps repeat until the off-diagonal elements are
  // exactly zero, with 50 as the upper bound.
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double offDiagonal = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    if (offDiagonal == 0.0) break;
    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0.0) continue;
        // The rotation that zeroes a[p][q], in its stable form.
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        // This is the smaller root, so |t| ≤ 1. copysign gives t = 1 even for theta = 0: diagonal
        // 2, 2 with off-diagonal 1 turns by 45° into 1 and 3.
        const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p];
          const double akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        // The columns were rotated first; rotating the rows of that result completes Jᵀ·A·J, which
        // keeps the eigenvalues.
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k];
          const double aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
    }
  }
  double largest = 0.0;
  // Rounding can leave a zero eigenvalue slightly negative; the absolute value keeps the root
  // real.
  for (int i = 0; i < 3; ++i) largest = std::fmax(largest, std::sqrt(std::fabs(a[i][i])));
  return largest;
}

double vorna_polarBiasStdDev() {
  return vorna_largestEigenSd(vorna_state().core.kalmanCycle.outputs.gyroBiasCovarianceBlock);
}

// A null pointer is rejected before anything is read. The output is 0 unless the option reads
// exactly 1, and a NaN from a non-finite block is passed on with an OK status.
extern "C" VORNA_API VORNA_Status VORNA_GetPolarBiasStdDev(double* out) {
  if (out == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  int32_t enabled = 0;
  VORNA_GetComputationalOption(kPolarBiasOption, &enabled);
  *out = enabled == 1 ? vorna_polarBiasStdDev() : 0.0;
  return VORNA_STATUS_OK;
}
