/*
 * Folds the predicted measurements of one cycle into the prior sigma points, giving the posterior
 * mean and a new set of points. The prior is copied to the outputs first; then come the cross
 * covariance, the gain and the corrected mean, and the form flag picks redraw or transform for the
 * new points. Both branches expect out.mean to hold the posterior mean already, and redraw also
 * takes the gain and cross covariance from the work record. Matrices are stored by columns,
 * element (i, j) of an n-row matrix at i + n·j.
 */
#include "vorna/core/measurement_update.h"

#include <cmath>
#include <cstring>

#include "vorna/core/dense_kernels.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/symmetric_eigen.h"

namespace {

// Serves twice: as the starting content of the outputs and as the way back after a failed branch.
// The inputs must therefore not point into out, because they are read again after out has been
// written.
void copyPrior(const SigmaUpdateInputs& in, SigmaUpdateOutputs& out) {
  const int n = in.sigmaSize.rows;
  const int columns = in.sigmaSize.columns;
  std::memcpy(out.sigmaPoints, in.sigmaPoints, sizeof(double) * static_cast<size_t>(n * columns));
  out.sigmaSize = in.sigmaSize;
  std::memcpy(out.mean, in.mean, sizeof(double) * static_cast<size_t>(n));
}

// Pxz[i][k] = W0c·(X0 − x̄)(Z0 − z̄) + Wc·Σ_{j≥1} (Xj − x̄)(Zj − z̄).
void crossCovarianceOf(const SigmaUpdateInputs& in, const FilterWeights& w, double* pxz) {
  const int n = in.sigmaSize.rows;
  const int columns = in.sigmaSize.columns;
  const int m = in.rows;
  for (int k = 0; k < m; ++k) {
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      // Column 0 is left out of the loop because the central point carries its own covariance
      // weight, w0c, and is added after it.
      for (int j = 1; j < columns; ++j) {
        sum += (in.sigmaPoints[i + n * j] - in.mean[i]) * (in.predicted[k + m * j] - in.predictedMean[k]);
      }
      const double central = (in.sigmaPoints[i] - in.mean[i]) * (in.predicted[k] - in.predictedMean[k]);
      pxz[i + n * k] = w.w0c * central + w.wc * sum;
    }
  }
}

// Tests the diagonal alone, since those are the elements a triangular solve divides by. NaN and
// infinity are refused along with zero.
bool factorUsable(const double* l, int m) {
  for (int k = 0; k < m; ++k) {
    const double d = l[k + m * k];
    if (d == 0.0 || !std::isfinite(d)) return false;
  }
  return true;
}

// Column 0 of the redrawn set is x⁺; columns j and n + j are x⁺ ± γ·Lx[·][j−1]. Columns beyond 2n (the
// considered parameters of a layout that has them) keep the mean.
void drawSymmetricSet(const double* mean, const double* factor, int n, int columns, double gamma, double* x) {
  for (int j = 0; j < columns; ++j) std::memcpy(x + n * j, mean, sizeof(double) * static_cast<size_t>(n));
  // With n = 2 and 5 columns, j = 1 fills columns 1 and 3, and j = 2 fills 2 and 4. The second
  // condition stops before a pair whose minus half would not fit, so the set stays symmetric about
  // the mean.
  for (int j = 1; j <= n && n + j < columns; ++j) {
    for (int i = 0; i < n; ++i) {
      // Every row of the factor column is read, so the elements above the factor's diagonal must
      // be zero.
      const double d = gamma * factor[i + n * (j - 1)];
      x[i + n * j] += d;
      x[i + n * (n + j)] -= d;
    }
  }
}

SigmaUpdateOutcome redraw(const SigmaUpdateInputs& in, const FilterWeights& w, SigmaUpdateWork& work,
                          SigmaUpdateOutputs& out) {
  const int n = in.sigmaSize.rows;
  const int columns = in.sigmaSize.columns;
  const int m = in.rows;
  const double* l = in.innovationFactor;
  // Pzz = L·Lᵀ.
  for (int b = 0; b < m; ++b) {
    for (int a = 0; a < m; ++a) {
      double sum = 0.0;
      // L is lower triangular, so the products end at the smaller of the two indices and nothing
      // above its diagonal is read.
      for (int k = 0; k <= (a < b ? a : b); ++k) sum += l[a + m * k] * l[b + m * k];
      work.innovationCovariance[a + m * b] = sum;
    }
  }
  // Prior covariance of the sigma points about x̄.
  std::memcpy(work.deviations, in.sigmaPoints, sizeof(double) * static_cast<size_t>(n * columns));
  MatrixSize pSize{};
  vorna_sigmaPointCovariance(work.deviations, in.sigmaSize, in.mean, w, work.covariance, pSize);
  // P⁺ = P − (K·Pzz)·Kᵀ; with states left out of the gain, P⁺ = P − K·Pxzᵀ − Pxz·Kᵀ + K·Pzz·Kᵀ, the
  // covariance of that gain (the two agree for the full gain K = Pxz·Pzz⁻¹).
  vorna_matMultiply(n, m, m, work.gain, n, work.innovationCovariance, m, work.gainTimesPzz, n);
  for (int b = 0; b < n; ++b) {
    for (int a = 0; a < n; ++a) {
      double sum = 0.0;
      for (int k = 0; k < m; ++k) {
        const double kpk = work.gainTimesPzz[a + n * k] * work.gain[b + n * k];
        // A left-out state has a zero gain row. Between two such states each term vanishes and
        // their covariance stays as it was; between a left-out and an updated state one product
        // remains, so their correlation is still corrected.
        sum += in.considered == nullptr ? kpk
                                        : work.gain[a + n * k] * work.crossCovariance[b + n * k] +
                                              work.crossCovariance[a + n * k] * work.gain[b + n * k] - kpk;
      }
      work.covariance[a + n * b] -= sum;
    }
  }
  // The factor replaces the covariance in place, and any result other than the full order n means
  // that no complete factor exists.
  if (vorna_choleskyLower(work.covariance, n) != n) return SigmaUpdateOutcome::kPosteriorNotPositive;
  drawSymmetricSet(out.mean, work.covariance, n, columns, w.gamma, out.sigmaPoints);
  out.sigmaSize = in.sigmaSize;
  return SigmaUpdateOutcome::kApplied;
}

SigmaUpdateOutcome transform(const SigmaUpdateInputs& in, const FilterWeights& w, const double* centralPoint,
                             SigmaUpdateWork& work, SigmaUpdateOutputs& out) {
  const int n = in.sigmaSize.rows;
  const int columns = in.sigmaSize.columns;
  const int m = in.rows;
  // Xd = X − x̄; Zs the weighted measurement deviations.
  for (int j = 0; j < columns; ++j) {
    for (int i = 0; i < n; ++i) work.deviations[i + n * j] = in.sigmaPoints[i + n * j] - in.mean[i];
    // The weights enter as square roots because each deviation appears twice in the product
    // Zs·Zsᵀ.
    const double weight = j == 0 ? w.sqrtW0c : w.sqrtWc;
    for (int k = 0; k < m; ++k) {
      work.weightedPredicted[k + m * j] = weight * (in.predicted[k + m * j] - in.predictedMean[k]);
    }
  }
  // Pzz′ = Zs·Zsᵀ + S_R·S_Rᵀ.
  for (int b = 0; b < m; ++b) {
    // Built afresh from the deviations and the noise factor; L is not used in this form. The noise
    // product runs over all m columns, so S_R need not be triangular.
    for (int a = 0; a < m; ++a) {
      double sum = 0.0;
      for (int j = 0; j < columns; ++j)
        sum += work.weightedPredicted[a + m * j] * work.weightedPredicted[b + m * j];
      for (int k = 0; k < m; ++k) sum += in.noiseFactor[a + m * k] * in.noiseFactor[b + m * k];
      work.innovationCovariance[a + m * b] = sum;
    }
  }
  // W = I − (Zsᵀ / Pzz′)·Zs.
  for (int j = 0; j < columns; ++j) {
    for (int k = 0; k < m; ++k) work.predictedTransposed[j + columns * k] = work.weightedPredicted[k + m * j];
  }
  MatrixSize divisionSize{};
  const MatrixSize tSize{columns, m};
  const MatrixSize pSize{m, m};
  if (vorna_rightDivide(work.predictedTransposed, tSize, work.innovationCovariance, pSize, work.division,
                        divisionSize) != 0) {
    return SigmaUpdateOutcome::kWeightRootFailed;
  }
  for (int b = 0; b < columns; ++b) {
    for (int a = 0; a < columns; ++a) {
      double sum = 0.0;
      for (int k = 0; k < m; ++k) sum += work.division[a + columns * k] * work.weightedPredicted[k + m * b];
      // For Zs = [0, 1, −1] and a noise variance of 2, Pzz′ is 4, the diagonal of W is 1, 3/4, 3/4
      // and the element between the outer points is 1/4. Zs·W·Zsᵀ is then 1, down from 2.
      work.weightMatrix[a + columns * b] = (a == b ? 1.0 : 0.0) - sum;
    }
  }
  if (vorna_symmetricSqrtm(work.weightMatrix, columns, work.eigenvalues, work.eigenWork, work.weightRoot) !=
      0) {
    return SigmaUpdateOutcome::kWeightRootFailed;
  }
  // A single NaN would reach every outer point through the sum that sets the shift, so the
  // elements are tested besides the return code.
  for (int k = 0; k < columns * columns; ++k) {
    if (!std::isfinite(work.weightRoot[k])) return SigmaUpdateOutcome::kWeightRootFailed;
  }
  // Y = Xd·S_W, shifted so that the weighted mean of the new set is x⁺.
  double* y = out.sigmaPoints;
  vorna_matMultiply(n, columns, columns, work.deviations, n, work.weightRoot, columns, y, n);
  const double spread = w.wm * (columns - 1);
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 1; j < columns; ++j) sum += y[i + n * j];
    // Solves w0m·X0 + wm·Σ(yj + shift) = x⁺ for the shift, which also puts the mean back into what
    // were bare deviations. With w0m = 0, wm = 0.5, x⁺ = 2 and outer deviations −1 and 2, the
    // shift is 1.5 and the points become 0.5 and 3.5, whose mean is 2.
    const double shift = (out.mean[i] - w.w0m * centralPoint[i] - w.wm * sum) / spread;
    for (int j = 1; j < columns; ++j) y[i + n * j] += shift;
    // Column 0 of the product is dropped in favour of the separately corrected central point,
    // which the shift has already allowed for.
    y[i] = centralPoint[i];
  }
  out.sigmaSize = in.sigmaSize;
  return SigmaUpdateOutcome::kApplied;
}

}  // namespace

SigmaUpdateOutcome vorna_sigmaPointUpdate(const SigmaUpdateInputs& in, const FilterWeights& weights,
                                          SigmaUpdateWork& work, SigmaUpdateOutputs& out) {
  const int n = in.sigmaSize.rows;
  const int columns = in.sigmaSize.columns;
  const int m = in.rows;
  // Checked before the first write, because the work and output arrays have fixed sizes; on this
  // outcome the outputs are not touched.
  if (n < 0 || n > kMaxStateCount || columns < 1 || columns > kMaxSigmaPointCount || m < 0 ||
      m > kMaxMeasurementRows) {
    return SigmaUpdateOutcome::kOutOfCapacity;
  }
  copyPrior(in, out);
  out.crossSize = MatrixSize{n, m};
  if (m == 0) return SigmaUpdateOutcome::kApplied;

  crossCovarianceOf(in, weights, work.crossCovariance);
  // Copied before the factor is tested, and copyPrior leaves it alone, so Pxz is available even
  // when the update is refused.
  std::memcpy(out.crossCovariance, work.crossCovariance, sizeof(double) * static_cast<size_t>(n * m));
  // K = Pxz·L⁻ᵀ·L⁻¹: a forward solve with Lᵀ, then a backward solve with L, row by row.
  if (!factorUsable(in.innovationFactor, m)) return SigmaUpdateOutcome::kSingularInnovationFactor;
  double upper[kMaxMeasurementRows * kMaxMeasurementRows];
  for (int b = 0; b < m; ++b) {
    // The unused triangle is filled with zeros, so whatever the caller's factor holds above its
    // diagonal has no influence.
    for (int a = 0; a < m; ++a) upper[a + m * b] = a <= b ? in.innovationFactor[b + m * a] : 0.0;
  }
  double lower[kMaxMeasurementRows * kMaxMeasurementRows];
  for (int b = 0; b < m; ++b) {
    for (int a = 0; a < m; ++a) lower[a + m * b] = a >= b ? in.innovationFactor[a + m * b] : 0.0;
  }
  MatrixSize gainSize{};
  const MatrixSize crossSize{n, m};
  // With one row, L = 2 and Pxz = 8, the first solve gives 4 and the second 2, which is 8 / L².
  // The second solve works in place on the gain.
  if (vorna_forwardSolveRows(work.crossCovariance, crossSize, upper, work.gain, gainSize) != 0 ||
      vorna_backSolveRows(work.gain, gainSize, lower, work.gain, gainSize) != 0) {
    return SigmaUpdateOutcome::kSingularInnovationFactor;
  }
  // Must precede the mean and the redraw: a zero gain row keeps the state's estimate and its
  // variance. The transform form does not look at the flags.
  if (in.considered != nullptr && in.form == kSigmaUpdateRedraw) {
    for (int i = 0; i < n; ++i) {
      if (in.considered[i] == 0) continue;
      for (int k = 0; k < m; ++k) work.gain[i + n * k] = 0.0;
    }
  }
  // x⁺ = x̄ + K·ν and X0⁺ = X0 + K·ν0.
  double mean[kMaxStateCount];
  double central[kMaxStateCount];
  for (int i = 0; i < n; ++i) {
    double a = 0.0;
    double b = 0.0;
    for (int k = 0; k < m; ++k) {
      a += work.gain[i + n * k] * in.innovation[k];
      b += work.gain[i + n * k] * in.centralInnovation[k];
    }
    mean[i] = in.mean[i] + a;
    // Only the transform form uses this point; the redraw places column 0 on the posterior mean.
    central[i] = in.sigmaPoints[i] + b;
  }
  std::memcpy(out.mean, mean, sizeof(double) * static_cast<size_t>(n));
  const SigmaUpdateOutcome outcome = in.form == kSigmaUpdateRedraw
                                         ? redraw(in, weights, work, out)
                                         : transform(in, weights, central, work, out);
  // Either branch may fail after out.mean has been overwritten, so the whole prior is written
  // back.
  if (outcome != SigmaUpdateOutcome::kApplied) copyPrior(in, out);
  return outcome;
}
