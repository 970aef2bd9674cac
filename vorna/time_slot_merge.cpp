#include "vorna/time_slot_merge.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "vorna/attitude.h"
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
                         MergeState& state) {
  const int n = in.n;
  if (n <= 0) return true;
  double pf[kN * kN], pb[kN * kN];
  if (in.diagonalCovarianceOnly) {
    keepDiagonal(in.forwardCovariance, pf);
    keepDiagonal(in.backwardCovariance, pb);
  } else {
    for (int i = 0; i < kN * kN; ++i) {
      pf[i] = in.forwardCovariance[i];
      pb[i] = in.backwardCovariance[i];
    }
  }

  // Merged covariance in information form.
  double pfInverse[kN * kN], pbInverse[kN * kN], information[kN * kN], p[kN * kN];
  const bool forwardRegular = vorna_invert10(pf, pfInverse);
  const bool backwardRegular = vorna_invert10(pb, pbInverse);
  for (int i = 0; i < kN * kN; ++i) information[i] = pfInverse[i] + pbInverse[i];
  bool regular = vorna_invert10(information, p) && forwardRegular && backwardRegular;

  // Reference averages and the solutions' errors at the slot ends.
  double f[kS], b[kS], mFirst[kS], mLast[kS], ef[kN], eb[kN], delta[kN], logLikelihood = 0.0;
  vorna_alignQuaternionSigns(in.forward, in.backward, f, b);
  vorna_weightedStateAverage(f, pf, b, pb, mFirst);
  vorna_stateErrorBetween(f, mFirst, in.errorModel, ef);
  const int last = kS * (n - 1);
  vorna_alignQuaternionSigns(in.forward + last, in.backward + last, f, b);
  vorna_weightedStateAverage(f, pf, b, pb, mLast);
  vorna_stateErrorBetween(b, mLast, in.errorModel, eb);
  regular = vorna_twoFilterCombination(pb, pf, eb, p, ef, delta, &logLikelihood) && regular;

  const bool forwardConverged = vorna_solutionConverged(pf);
  const bool backwardConverged = vorna_solutionConverged(pb);
  const bool onlyForward = forwardConverged && !backwardConverged;
  const bool onlyBackward = backwardConverged && !forwardConverged;
  // Only the combination of the two solutions needs the inverses: a slot that takes one of them alone is
  // merged whatever the other's covariance.
  if (!regular && !onlyForward && !onlyBackward) return false;
  state.mergeLogLikelihood = logLikelihood;
  for (int k = 0; k < n; ++k) {
    vorna_alignQuaternionSigns(in.forward + kS * k, in.backward + kS * k, f, b);
    double* out = work + kS * k;
    if (onlyForward || onlyBackward) {
      const double* source = onlyForward ? f : b;
      for (int i = 0; i < kS; ++i) out[i] = source[i];
    } else {
      double m[kS];
      vorna_weightedStateAverage(f, pf, b, pb, m);
      vorna_applyMergedCorrection(delta, m, in.errorModel, out);
    }
  }
  if (onlyForward || onlyBackward) {
    const double* source = onlyForward ? pf : pb;
    for (int i = 0; i < kN * kN; ++i) p[i] = source[i];
  }

  covarianceOutput(p, vorna_azimuthOffset(mLast), mergeCovariance);
  // The junction moves the slot's horizontal position by at most twice the slot's own deviation.
  const double positionJumpLimit = 2.0 * std::sqrt(at(p, 0, 0) + at(p, 1, 1)) / kSemiMajorAxis;
  vorna_slotJunctionSmoothing(
      merged, work, n, state.junction,
      std::isnan(positionJumpLimit) ? std::numeric_limits<double>::infinity() : positionJumpLimit);
  return true;
}
