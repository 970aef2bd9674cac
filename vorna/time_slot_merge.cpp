#include "vorna/time_slot_merge.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/core/dense_kernels.h"
#include "vorna/geodesy.h"
#include "vorna/merge_error_states.h"

namespace {

constexpr int kS = kNavigationStateSize;
constexpr int kN = kMergeErrorStateCount;
using vorna_constants::kRadToDeg;
using vorna_earth::kSemiMajorAxis;

double at(const double* p, int i, int j) { return p[i * kN + j]; }

// Index of the component of largest magnitude (the first on ties; NaN skipped; 0 for all NaN).
int largestComponent(const double* q) {
  int best = 0;
  double largest = -1.0;
  for (int i = 0; i < 4; ++i) {
    const double m = std::fabs(q[i]);
    if (m > largest) {
      largest = m;
      best = i;
    }
  }
  return best;
}

void alignPair(double* f, double* b) {
  if (f[0] < 0.0) {
    for (int i = 0; i < 4; ++i) f[i] = -f[i];
  }
  const int t = largestComponent(f);
  if (b[t] * f[t] < 0.0) {
    for (int i = 0; i < 4; ++i) b[i] = -b[i];
  }
}

// The largest of the variances, NaN skipped (NaN when all are).
double largestVariance(std::initializer_list<double> variances) {
  double largest = std::numeric_limits<double>::quiet_NaN();
  for (double v : variances) {
    if (!std::isnan(v) && !(v <= largest)) largest = v;
  }
  return largest;
}

void averageQuaternion(const double* f, double wf, const double* b, double wb, double* out) {
  const double w = 1.0 / (1.0 / wf + 1.0 / wb);
  double e[4];
  for (int i = 0; i < 4; ++i) e[i] = w * (f[i] / wf + b[i] / wb);
  const double norm = vorna_normScaled(e, 4);
  const int t = largestComponent(f);
  const double sign = f[t] * e[t] > 0.0 ? 1.0 : -1.0;
  for (int i = 0; i < 4; ++i) out[i] = sign * e[i] / norm;
}

void keepDiagonal(const double* p, double* out) {
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) out[i * kN + j] = i == j ? p[i * kN + j] : 0.0;
  }
}

// The error states two solutions must agree on for their combination to stand: the horizontal position,
// the horizontal velocity and the attitude. The azimuth offset and the vertical channel are left out: the
// passes hold them with deviations that their differences exceed in ordinary runs (a wander offset known
// to thousandths of a degree, an altitude loop of its own), and a position is not pulled by them.
constexpr int kConsistencyStates[] = {0, 1, 4, 5, 7, 8, 9};
constexpr int kConsistencyCount = 7;

// The Mahalanobis distance of a difference of error states over those states, against the sum of two
// covariances (b may be null: against a alone); infinite for a singular covariance.
double commonStatesDistance(const double* difference, const double* a, const double* b) {
  double sum[kConsistencyCount * kConsistencyCount], d[kConsistencyCount], x[kConsistencyCount];
  for (int r = 0; r < kConsistencyCount; ++r) {
    const int i = kConsistencyStates[r];
    d[r] = x[r] = difference[i];
    for (int c = 0; c < kConsistencyCount; ++c) {
      const int j = kConsistencyStates[c];
      sum[r + kConsistencyCount * c] = at(a, i, j) + (b ? at(b, i, j) : 0.0);
    }
  }
  if (vorna_luSolve(sum, kConsistencyCount, x, 1) != 0) return std::numeric_limits<double>::infinity();
  double square = 0.0;
  for (int r = 0; r < kConsistencyCount; ++r) square += d[r] * x[r];
  return std::isfinite(square) ? std::sqrt(std::max(0.0, square)) : std::numeric_limits<double>::infinity();
}

// The distance between two solutions, from their errors about a common reference and their covariances.
double consistencyDistance(const double* ef, const double* eb, const double* pf, const double* pb) {
  double difference[kN];
  for (int i = 0; i < kN; ++i) difference[i] = ef[i] - eb[i];
  return commonStatesDistance(difference, pf, pb);
}

// The distance of the combination (its error δ about the reference) from one solution over those states,
// against that solution's covariance. Over all states it never exceeds the two solutions' distance from
// each other; the states left out of that test can carry it far, through their correlations, when their
// differences exceed their deviations.
double combinationDistance(const double* delta, const double* e, const double* p) {
  double difference[kN];
  for (int i = 0; i < kN; ++i) difference[i] = delta[i] - e[i];
  return commonStatesDistance(difference, p, nullptr);
}

// Whether a's variances over those states have a smaller product than b's (the ratios summed as
// logarithms, so that no unit weighs more than another).
bool knowsBetter(const double* a, const double* b) {
  double logRatio = 0.0;
  for (int i : kConsistencyStates) logRatio += std::log(at(a, i, i) / at(b, i, i));
  return logRatio < 0.0;
}

void takeSolution(const double* state, const double* covariance, double* out, double* p) {
  for (int i = 0; i < kS; ++i) out[i] = state[i];
  for (int i = 0; i < kN * kN; ++i) p[i] = covariance[i];
}

void covarianceOutput(const double* p, double azimuthOffset, double* out) {
  const double s = std::sin(-azimuthOffset);
  const double c = std::cos(-azimuthOffset);
  const double a2 = kSemiMajorAxis * kSemiMajorAxis;
  const double r2 = kRadToDeg * kRadToDeg;
  const double m00 = at(p, 0, 0) / a2, m01 = at(p, 0, 1) / a2, m10 = at(p, 1, 0) / a2, m11 = at(p, 1, 1) / a2;
  // R·M·Rᵀ with R = [[c, −s], [s, c]].
  const double t00 = c * m00 - s * m10, t01 = c * m01 - s * m11;
  const double t10 = s * m00 + c * m10, t11 = s * m01 + c * m11;
  for (int k = 0; k < 9; ++k) out[k] = 0.0;
  out[0] = t00 * c - t01 * s;
  out[1] = t00 * s + t01 * c;
  out[3] = t10 * c - t11 * s;
  out[4] = t10 * s + t11 * c;
  out[8] = at(p, 2, 2) / r2;
  out[9] = at(p, 3, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      out[10 + 3 * i + j] = at(p, 4 + i, 4 + j);
      out[19 + 3 * i + j] = at(p, 7 + i, 7 + j) / r2;
    }
  }
}

}  // namespace

void vorna_alignQuaternionSigns(const double* f, const double* b, double* fa, double* ba) {
  for (int i = 0; i < kS; ++i) {
    fa[i] = f[i];
    ba[i] = b[i];
  }
  alignPair(fa, ba);
  alignPair(fa + 8, ba + 8);
}

void vorna_weightedStateAverage(const double* f, const double* pf, const double* b, const double* pb,
                                double* out) {
  // The position quaternion is weighted by the two horizontal position variances (rad²). The azimuth
  // offset's variance is left out: a hundredth of a degree of it weighs as a kilometre of position and
  // would pull the average onto a solution tens of metres off; δ corrects the offset itself.
  const double a2 = kSemiMajorAxis * kSemiMajorAxis;
  const double wfPos = largestVariance({at(pf, 0, 0) / a2, at(pf, 1, 1) / a2});
  const double wbPos = largestVariance({at(pb, 0, 0) / a2, at(pb, 1, 1) / a2});
  averageQuaternion(f, wfPos, b, wbPos, out);
  const double wfAtt = largestVariance({at(pf, 7, 7), at(pf, 8, 8), at(pf, 9, 9)});
  const double wbAtt = largestVariance({at(pb, 7, 7), at(pb, 8, 8), at(pb, 9, 9)});
  averageQuaternion(f + 8, wfAtt, b + 8, wbAtt, out + 8);
  for (int k = 0; k < 4; ++k) {
    const double vf = at(pf, 3 + k, 3 + k);
    const double vb = at(pb, 3 + k, 3 + k);
    out[4 + k] = (f[4 + k] / vf + b[4 + k] / vb) / (1.0 / vf + 1.0 / vb);
  }
  for (int i = 0; i < 3; ++i) out[12 + i] = (f[12 + i] + b[12 + i]) * 0.5;
}

bool vorna_solutionConverged(const double* p) {
  const double root = 0.95 * std::sqrt(kMergeConvergenceThreshold);
  const double t = root * root;
  const double position = t * kSemiMajorAxis * kSemiMajorAxis;
  const double angle = t * kRadToDeg * kRadToDeg;
  return at(p, 0, 0) <= position && at(p, 1, 1) <= position && at(p, 2, 2) <= angle && at(p, 7, 7) <= angle &&
         at(p, 8, 8) <= angle && at(p, 9, 9) <= angle;
}

bool vorna_mergeTimeSlot(const TimeSlotMergeInputs& in, double* work, double* merged, double* mergeCovariance,
                         MergeState& state, double* sampleCovariances) {
  const int n = in.n;
  if (n <= 0) return true;
  const double* forwardEnd = in.forwardEndCovariance ? in.forwardEndCovariance : in.forwardCovariance;
  const double* backwardEnd = in.backwardEndCovariance ? in.backwardEndCovariance : in.backwardCovariance;
  // Every sample's output covariance is kept only when the caller asks for them; the slot's own is the
  // last sample's. Neither is written out before the whole slot has merged.
  std::vector<double> covariances(sampleCovariances ? static_cast<std::size_t>(kMergeCovarianceCount) * n
                                                    : 0);
  double lastCovariance[kMergeCovarianceCount];
  double firstPositionVariance = 0.0, logLikelihood = 0.0;
  for (int k = 0; k < n; ++k) {
    // The forward solution was propagated k samples from its start covariance, the backward one n − 1 − k
    // samples from its own, which it holds one sample after the slot's last. The forward end covariance
    // belongs one sample after the slot's last, the backward one to its first sample.
    double pf[kN * kN], pb[kN * kN];
    const double uf = static_cast<double>(k) / n, ub = static_cast<double>(n - k) / n;
    for (int i = 0; i < kN * kN; ++i) {
      pf[i] = (1.0 - uf) * in.forwardCovariance[i] + uf * forwardEnd[i];
      pb[i] = (1.0 - ub) * in.backwardCovariance[i] + ub * backwardEnd[i];
    }
    const bool forwardConverged = vorna_solutionConverged(pf);
    const bool backwardConverged = vorna_solutionConverged(pb);
    // Where neither solution converged (no horizontal aid weighed in either pass), their correlations are
    // those of states nothing observed: through them an azimuth offset of thousandths of a degree moved
    // the combination kilometres from both. The states are then combined one by one.
    if (in.diagonalCovarianceOnly || (!forwardConverged && !backwardConverged)) {
      keepDiagonal(pf, pf);
      keepDiagonal(pb, pb);
    }
    double f[kS], b[kS], m[kS];
    vorna_alignQuaternionSigns(in.forward + kS * k, in.backward + kS * k, f, b);
    double* out = work + kS * k;
    double p[kN * kN];
    vorna_weightedStateAverage(f, pf, b, pb, m);
    if (forwardConverged != backwardConverged) {
      // Only one solution converged: the sample is that solution's, whatever the other's covariance.
      takeSolution(forwardConverged ? f : b, forwardConverged ? pf : pb, out, p);
    } else {
      // Merged covariance in information form; the correction of the average by the two-filter
      // combination of the solutions' errors about it, δ = P·(Pf⁻¹·ef + Pb⁻¹·eb).
      double pfInverse[kN * kN], pbInverse[kN * kN], information[kN * kN];
      if (!vorna_invert10(pf, pfInverse) || !vorna_invert10(pb, pbInverse)) return false;
      for (int i = 0; i < kN * kN; ++i) information[i] = pfInverse[i] + pbInverse[i];
      if (!vorna_invert10(information, p)) return false;
      double ef[kN], eb[kN];
      vorna_stateErrorBetween(f, m, in.errorModel, ef);
      vorna_stateErrorBetween(b, m, in.errorModel, eb);
      if (k == n - 1) {
        // The slot's likelihood is that of its last sample.
        double z[kN];
        for (int i = 0; i < kN; ++i) {
          double difference = 0.0;
          for (int j = 0; j < kN; ++j) difference += at(information, i, j) * (ef[j] - eb[j]);
          z[i] = difference;
        }
        logLikelihood = -vorna_normScaled(z, kN);
      }
      // The two solutions may disagree beyond what their covariances allow: one of them is not what its
      // covariance says (a pass just after its first fix, say), and their combination would be neither
      // (the error of the one is weighed through its correlations into the other's well-known states).
      // The sample is then the solution that knows those states better, by the product of their variances:
      // by the position alone, a pass a few per cent better there and 30 times worse in heading was taken,
      // and the merge went from one pass's heading to the other's between samples.
      bool combined = false;
      if (consistencyDistance(ef, eb, pf, pb) < in.consistencyThreshold) {
        double y[kN], delta[kN];
        for (int i = 0; i < kN; ++i) {
          double sum = 0.0;
          for (int j = 0; j < kN; ++j) sum += at(pfInverse, i, j) * ef[j] + at(pbInverse, i, j) * eb[j];
          y[i] = sum;
        }
        for (int i = 0; i < kN; ++i) {
          double v = 0.0;
          for (int j = 0; j < kN; ++j) v += at(p, i, j) * y[j];
          delta[i] = v;
        }
        if (!vorna_allFinite(delta, kN)) return false;
        combined = combinationDistance(delta, ef, pf) < in.consistencyThreshold &&
                   combinationDistance(delta, eb, pb) < in.consistencyThreshold;
        if (combined) vorna_applyMergedCorrection(delta, m, in.errorModel, out);
      }
      if (!combined) {
        const bool forward = knowsBetter(pf, pb);
        takeSolution(forward ? f : b, forward ? pf : pb, out, p);
      }
    }
    if (sampleCovariances) {
      covarianceOutput(p, vorna_azimuthOffset(m), covariances.data() + kMergeCovarianceCount * k);
    } else if (k == n - 1) {
      covarianceOutput(p, vorna_azimuthOffset(m), lastCovariance);
    }
    if (k == 0) firstPositionVariance = at(p, 0, 0) + at(p, 1, 1);
  }
  state.mergeLogLikelihood = logLikelihood;
  const double* last =
      sampleCovariances ? covariances.data() + kMergeCovarianceCount * (n - 1) : lastCovariance;
  std::copy(last, last + kMergeCovarianceCount, mergeCovariance);
  if (sampleCovariances) std::copy(covariances.begin(), covariances.end(), sampleCovariances);
  // The junction moves the slot's horizontal position by at most twice the deviation of its first sample.
  const double positionJumpLimit = 2.0 * std::sqrt(firstPositionVariance) / kSemiMajorAxis;
  vorna_slotJunctionSmoothing(
      merged, work, n, state.junction,
      std::isnan(positionJumpLimit) ? std::numeric_limits<double>::infinity() : positionJumpLimit);
  return true;
}
