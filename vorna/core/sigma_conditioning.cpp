#include "vorna/core/sigma_conditioning.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vorna/core/dense_kernels.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/svd.h"
#include "vorna/core/symmetric_eigen.h"
#include "vorna/geodesy.h"

namespace {

constexpr double kFloorFactor = 0.01;
using vorna_earth::kSemiMajorAxis;
constexpr double kVerticalVelocityReset = 0.1;
// Order in which the block minimums are applied.
constexpr int kBlockMinimumOrder[] = {0, 2, 1, 3, 4, 5, 15, 6, 8, 9, 10, 11, 12, 13};

// A NaN value takes the floor; a NaN floor leaves the value.
double floorOf(double value, double floor) {
  if (std::isnan(floor)) return value;
  if (std::isnan(value)) return floor;
  return std::max(value, floor);
}

// Minimum variance of element k of a block.
double elementMinimum(const ConditioningSettings& s, int block, int k) {
  if (block == 7) return s.blockMinimum[7][k < 20 ? 0 : 1];
  if (block == 5 || block == 15) return s.blockMinimum[block][k];
  return s.blockMinimum[block][0];
}

struct Conditioner {
  ConditioningWork& w;
  int n;
  double c;

  double& q(int i, int j) { return w.noise[(i - 1) + n * (j - 1)]; }  // 1-based states
  double cz(int i, int j) const { return w.sigmaCovariance[(i - 1) + n * (j - 1)]; }
  double vf(int i) const { return w.floored[i - 1]; }

  // Raises the output variance of state i to m when it would stay below it.
  void minimum(int i, double m) {
    if (m > (1.0 + q(i, i)) * vf(i)) q(i, i) = (m / vf(i) - 1.0) / c;
  }

  // Cancels the covariance between state i and state j through the noise matrix.
  void cancel(int i, int j) {
    q(i, j) = -cz(i, j) / c;
    q(j, i) = -cz(j, i) / c;
  }
};

// Steps 2-4: the mean over the state sigma points, the variance of every row over all columns, and
// the floored variances and their roots.
void flooredVariances(const double* x, MatrixSize xSize, int nPoints, const FilterWeights& weights,
                      const ConditioningSettings& settings, const std::uint16_t* starts,
                      ConditioningWork& w) {
  const int n = xSize.rows;
  const std::uint8_t* groups = settings.estimatedGroups;
  std::int32_t length = 0;
  vorna_sigmaPointMean(x, xSize, static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(nPoints), weights,
                       w.mean, length);
  double variance[kMaxStateCount];
  vorna_sigmaRowVariance(x, xSize, w.mean, weights, variance, length);
  double minima[kMaxStateCount];
  for (int i = 0; i < n; ++i) minima[i] = 0.0;
  const double baseMinima[kBaseStateCount] = {
      settings.positionMinimum, settings.positionMinimum, settings.azimuthMinimum,  settings.altitudeMinimum,
      settings.velocityMinimum, settings.velocityMinimum, settings.velocityMinimum, settings.attitudeMinimum,
      settings.attitudeMinimum, settings.attitudeMinimum};
  for (int i = 0; i < kBaseStateCount && i < n; ++i) minima[i] = baseMinima[i];
  for (int g = 0; g < kStateGroupCount; ++g) {
    if (groups[g] == 0) continue;
    for (int k = 0; k < kStateGroupSizes[g]; ++k) {
      const int i = starts[g] - 1 + k;
      if (i < n) minima[i] = elementMinimum(settings, g, k);
    }
  }
  for (int i = 0; i < n; ++i) {
    w.floored[i] = floorOf(variance[i], kFloorFactor * minima[i]);
    w.sd[i] = std::sqrt(w.floored[i]);
  }
}

// Step 7: Q = ½·D·Dᵀ of the noise columns of the normalised points z about their row means.
void noiseColumnCovariance(const double* z, int n, int nPoints, int total, double* noise) {
  const int noiseColumns = total - nPoints;
  std::fill_n(noise, n * n, 0.0);
  if (noiseColumns > 0) {
    double rowMean[kMaxStateCount];
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int j = nPoints; j < total; ++j) sum += z[i + n * j];
      rowMean[i] = sum / noiseColumns;
    }
    for (int b = 0; b < n; ++b) {
      for (int a = 0; a < n; ++a) {
        double sum = 0.0;
        for (int j = nPoints; j < total; ++j)
          sum += (z[a + n * j] - rowMean[a]) * (z[b + n * j] - rowMean[b]);
        noise[a + n * b] = 0.5 * sum;
      }
    }
  }
}

// Step 9: the adjustments of the noise matrix, in their order; c is 2·Wc.
void adjustNoise(const ConditioningSettings& settings, const std::uint16_t* starts, std::uint8_t block15Reset,
                 int n, double c, ConditioningWork& w) {
  const std::uint8_t* groups = settings.estimatedGroups;
  Conditioner k{w, n, c};
  k.minimum(1, settings.positionMinimum);
  k.minimum(2, settings.positionMinimum);
  k.q(1, 1) += (settings.inflation[0] - 1.0) * k.cz(1, 1) / c;
  k.q(2, 2) += (settings.inflation[1] - 1.0) * k.cz(2, 2) / c;
  k.minimum(3, settings.azimuthMinimum);
  k.q(4, 4) += (settings.altitudeInflation - 1.0) * k.cz(4, 4) / c;
  for (int i = 8; i <= 10; ++i) k.minimum(i, settings.attitudeMinimum);
  k.minimum(5, settings.velocityMinimum);
  k.minimum(6, settings.velocityMinimum);
  for (int g : kBlockMinimumOrder) {
    if (groups[g] == 0) continue;
    if (g == 15 && block15Reset == 0) continue;
    for (int e = 0; e < kStateGroupSizes[g]; ++e) {
      double m = elementMinimum(settings, g, e);
      if (g == 15) m = settings.block15ResetMinimum[e];
      if (g == 6) m = floorOf(m, settings.currentMinimum);
      k.minimum(starts[g] + e, m);
    }
  }
  k.q(7, 7) += settings.verticalVelocityAdditive / (k.vf(7) * c);
  k.q(4, 4) += settings.altitudeAdditive / (k.vf(4) * c);
  if (groups[leverArmA] != 0) {
    for (int e = 0; e < 3; ++e) {
      const int i = starts[leverArmA] + e;
      k.q(i, i) += settings.block16Additive[e < 2 ? 0 : 1] / (k.vf(i) * c);
    }
  }
  if (settings.shock != 0) {
    for (int i = 5; i <= 7; ++i) k.minimum(i, settings.shockVelocityMinimum);
    for (int i = 8; i <= 10; ++i) k.minimum(i, settings.shockAttitudeMinimum);
  }
  const std::uint8_t* r = settings.requests;
  if (r[0] != 0 || r[1] != 0) {
    for (int j = 3; j <= n; ++j) {
      k.cancel(1, j);
      k.cancel(2, j);
    }
    const double f =
        (kSemiMajorAxis * settings.positionResetAngle) * (kSemiMajorAxis * settings.positionResetAngle);
    for (int i = 1; i <= 2; ++i) {
      if ((k.cz(i, i) + k.q(i, i)) * k.vf(i) < f) k.q(i, i) = (f / k.vf(i) - k.cz(i, i)) / c;
    }
  }
  if (r[4] != 0 || r[5] != 0) {
    for (int j = 1; j <= n; ++j) {
      if (j == 5 || j == 6) continue;
      k.cancel(5, j);
      k.cancel(6, j);
    }
    k.q(5, 5) = 1.0 / k.vf(5);
    k.q(6, 6) = 1.0 / k.vf(6);
    k.q(5, 6) = 0.0;
    k.q(6, 5) = 0.0;
  }
  if (r[3] != 0 || r[6] != 0) {
    const double q47 = k.q(4, 7);
    const double q74 = k.q(7, 4);
    for (int j = 1; j <= n; ++j) {
      if (j != 4) k.cancel(4, j);
      if (j != 7) k.cancel(7, j);
    }
    k.q(4, 7) = q47;
    k.q(7, 4) = q74;
    k.q(4, 4) = 1.0 / (k.vf(4) * c);
    k.q(7, 7) = kVerticalVelocityReset / (k.vf(7) * c);
  }
  if (groups[displacementSensorMisalignment] != 0 && block15Reset != 0) {
    const int g0 = starts[displacementSensorMisalignment];
    for (int e = 0; e < 2; ++e) {
      for (int j = 1; j <= n; ++j) {
        if (j == g0 || j == g0 + 1) continue;
        k.cancel(g0 + e, j);
      }
    }
    k.q(g0, g0 + 1) = 0.0;
    k.q(g0 + 1, g0) = 0.0;
  }
}

// Step 10: ΔJ = J′ − J with J′ = U·sqrtm(S² + Uᵀ·Q·U)·Vᵀ, into w.delta. False, with ΔJ zero, when the
// decomposition or the root fails or gives non-finite values.
bool noiseRootChange(int n, ConditioningWork& w) {
  std::fill_n(w.delta, n * n, 0.0);
  const MatrixSize jSize{n, n};
  MatrixSize uSize{};
  MatrixSize vSize{};
  std::int32_t sCount = 0;
  bool ok = vorna_svd(jSize, w.halfDifference, w.u, uSize, w.singular, sCount, w.v, vSize) == 0;
  if (ok) {
    vorna_matMultiply(n, n, n, w.noise, n, w.u, n, w.product, n);  // Q·U
    for (int b = 0; b < n; ++b) {
      for (int a = 0; a < n; ++a) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += w.u[i + n * a] * w.product[i + n * b];
        w.m[a + n * b] = sum;
      }
    }
    for (int a = 0; a < n; ++a) {
      w.m[a + n * a] += w.singular[a] * w.singular[a];
      for (int b = 0; b < a; ++b) {
        const double mean = 0.5 * (w.m[a + n * b] + w.m[b + n * a]);
        w.m[a + n * b] = mean;
        w.m[b + n * a] = mean;
      }
    }
    ok = vorna_symmetricSqrtm(w.m, n, w.eigenvalues, w.eigenWork, w.root) == 0;
  }
  if (ok) {
    for (int a = 0; a < n; ++a) w.root[a + n * a] -= w.singular[a];
    vorna_matMultiply(n, n, n, w.u, n, w.root, n, w.product, n);  // U·(R − S)
    for (int b = 0; b < n; ++b) {
      for (int a = 0; a < n; ++a) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += w.product[a + n * i] * w.v[b + n * i];
        w.delta[a + n * b] = sum;
        if (!std::isfinite(sum)) ok = false;
      }
    }
  }
  if (!ok) std::fill_n(w.delta, n * n, 0.0);
  return ok;
}

}  // namespace

ConditioningResult vorna_conditionSigmaPoints(const double* x, MatrixSize xSize,
                                              std::uint16_t sigmaPointCount, const FilterWeights& weights,
                                              const ConditioningSettings& settings,
                                              std::uint8_t& block15Reset, ConditioningWork& w, double* out,
                                              MatrixSize& outSize) {
  const int n = xSize.rows;
  const int total = xSize.columns;
  const int nPoints = std::min<int>(sigmaPointCount, total);
  const std::uint8_t* groups = settings.estimatedGroups;
  std::uint16_t starts[kStateGroupCount];
  vorna_stateGroupStarts(groups, starts);
  ConditioningResult result{true};

  // 2-4. Mean over the state sigma points, variance over every column, floors.
  flooredVariances(x, xSize, nPoints, weights, settings, starts, w);

  // 5-6. Normalised points and the half-differences of the ± pairs.
  for (int j = 0; j < total; ++j) {
    for (int i = 0; i < n; ++i) w.normalised[i + n * j] = x[i + n * j] / w.sd[i];
  }
  const double* z = w.normalised;
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < n; ++i)
      w.halfDifference[i + n * k] = 0.5 * (z[i + n * (1 + k)] - z[i + n * (1 + n + k)]);
  }

  // 7. Q = ½·D·Dᵀ of the noise columns about their row means.
  noiseColumnCovariance(w.normalised, n, nPoints, total, w.noise);

  // 8. Weighted covariance of the normalised state sigma points.
  std::int32_t length = 0;
  std::memcpy(w.covarianceColumns, z, sizeof(double) * static_cast<size_t>(n * nPoints));
  double normalisedMean[kMaxStateCount];
  const MatrixSize pointsSize{n, nPoints};
  vorna_sigmaPointMean(w.covarianceColumns, pointsSize, static_cast<std::uint16_t>(n),
                       static_cast<std::uint16_t>(nPoints), weights, normalisedMean, length);
  MatrixSize czSize{};
  vorna_sigmaPointCovariance(w.covarianceColumns, pointsSize, normalisedMean, weights, w.sigmaCovariance,
                             czSize);

  // 9. Noise adjustments, in their order.
  if (n >= kBaseStateCount) adjustNoise(settings, starts, block15Reset, n, 2.0 * weights.wc, w);

  // 10. J′ = U·sqrtm(S² + Uᵀ·Q·U)·Vᵀ; ΔJ = J′ − J.
  if (!noiseRootChange(n, w)) result.noiseApplied = false;

  // 11-12. ± pairs moved by ΔJ about their midpoints, back to state units; the centre exactly as it came.
  for (int j = 0; j < nPoints; ++j) {
    for (int i = 0; i < n; ++i) {
      double value = z[i + n * j];
      if (j >= 1 && j <= n) value += w.delta[i + n * (j - 1)];
      if (j > n && j <= 2 * n) value -= w.delta[i + n * (j - 1 - n)];
      out[i + n * j] = j == 0 ? x[i] : w.sd[i] * value;
    }
  }
  outSize = MatrixSize{n, nPoints};
  block15Reset = 0;
  return result;
}
