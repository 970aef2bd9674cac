#include "vorna/time_slot_merge.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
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

// Which pass informs each error state of the combination. A pass that knows nothing of the horizontal
// position (its variances there far wider than the other's) is no solution to combine with the other over
// it, nor over the states that no pass learns without it, the azimuth offset and the vertical channel: what
// it holds of them is its own error, and through its correlations that error reached the other states (an
// azimuth offset of a pass kilometres off, tied to its position, moved the combination tens of metres from
// the pass that knew the position to metres). Those states, and any other group over which it is as far
// wider, are then the other pass's alone, neither combined nor moved by the combination. Between two passes
// that both know the position, a group known to one alone is still combined: the azimuth offset of a pass
// at its start, a thousand times wider than the other's, is tied to its heading, which it knows well.
enum Source : std::uint8_t { kBoth = 0, kForwardOnly = 1, kBackwardOnly = 2 };

struct StateGroup {
  int first;
  int count;
};
// Horizontal position, azimuth offset, altitude, horizontal velocity, vertical velocity, level, heading.
constexpr StateGroup kStateGroups[] = {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 1}, {7, 2}, {9, 1}};
constexpr int kGroupCount = 7;
constexpr int kIgnorantGroups[] = {0, 1, 2, 4};
// Far wider: every variance of the group a million times the other's (deviations a thousand times).
constexpr double kFarWiderRatio = 1e6;

bool farWider(const double* a, const double* b, const StateGroup& g) {
  for (int i = g.first; i < g.first + g.count; ++i) {
    if (!(at(a, i, i) > kFarWiderRatio * at(b, i, i))) return false;
  }
  return true;
}

// The states of the ignorant pass, if any, that are the other pass's alone.
void stateSources(const double* pf, const double* pb, std::uint8_t* sources) {
  std::fill(sources, sources + kN, std::uint8_t{kBoth});
  const bool forwardIgnorant = farWider(pf, pb, kStateGroups[0]);
  const bool backwardIgnorant = farWider(pb, pf, kStateGroups[0]);
  if (forwardIgnorant == backwardIgnorant) return;
  const double* ignorant = forwardIgnorant ? pf : pb;
  const double* other = forwardIgnorant ? pb : pf;
  const std::uint8_t source = forwardIgnorant ? kBackwardOnly : kForwardOnly;
  for (int g = 0; g < kGroupCount; ++g) {
    const StateGroup& group = kStateGroups[g];
    const bool always =
        std::find(std::begin(kIgnorantGroups), std::end(kIgnorantGroups), g) != std::end(kIgnorantGroups);
    if (always || farWider(ignorant, other, group)) {
      for (int i = group.first; i < group.first + group.count; ++i) sources[i] = source;
    }
  }
}

// Whether a's variances over those states have a smaller product than b's (the ratios summed as
// logarithms, so that no unit weighs more than another).
bool knowsBetter(const double* a, const double* b) {
  double logRatio = 0.0;
  for (int i : kConsistencyStates) logRatio += std::log(at(a, i, i) / at(b, i, i));
  return logRatio < 0.0;
}

// The Cholesky factors of a sample's two covariances and of their sum, with the states in one order: the
// states tested for agreement that both passes inform first, then the others both inform, then those of
// one pass alone. A leading block of a factor is the factor of the same block of its matrix, so that one
// factor serves the tests over the tested states and the combination over all that both inform.
struct Factors {
  int order[kN];
  int tested = 0;                                            // states tested for agreement
  int both = 0;                                              // states informed by both passes
  double forward[kN * kN], backward[kN * kN], sum[kN * kN];  // column-major, lower

  // False when a covariance, or their sum over the states both inform, is not positive definite.
  bool build(const double* pf, const double* pb, const std::uint8_t* sources) {
    int count = 0;
    for (int i : kConsistencyStates) {
      if (sources[i] == kBoth) order[count++] = i;
    }
    tested = count;
    for (int i = 0; i < kN; ++i) {
      if (sources[i] == kBoth && std::find(order, order + tested, i) == order + tested) order[count++] = i;
    }
    both = count;
    for (int i = 0; i < kN; ++i) {
      if (sources[i] != kBoth) order[count++] = i;
    }
    for (int c = 0; c < kN; ++c) {
      for (int r = 0; r < kN; ++r) {
        forward[r + kN * c] = at(pf, order[r], order[c]);
        backward[r + kN * c] = at(pb, order[r], order[c]);
        if (r < both && c < both) sum[r + both * c] = forward[r + kN * c] + backward[r + kN * c];
      }
    }
    return vorna_choleskyLower(forward, kN) == kN && vorna_choleskyLower(backward, kN) == kN &&
           vorna_choleskyLower(sum, both) == both;
  }

  // y := L⁻¹·y over the leading rows of the factor l of size n.
  static void forwardSolve(const double* l, int n, int rows, double* y) {
    for (int i = 0; i < rows; ++i) {
      double v = y[i];
      for (int k = 0; k < i; ++k) v -= l[i + n * k] * y[k];
      y[i] = v / l[i + n * i];
    }
  }

  // y := A⁻¹·y for the factored matrix A of size n.
  static void solve(const double* l, int n, double* y) {
    forwardSolve(l, n, n, y);
    for (int i = n - 1; i >= 0; --i) {
      double v = y[i];
      for (int k = i + 1; k < n; ++k) v -= l[k + n * i] * y[k];
      y[i] = v / l[i + n * i];
    }
  }

  // x'·A⁻¹·x over the tested states, for the factor of A (size n).
  double testedSquare(const double* l, int n, const double* x) const {
    double y[kN];
    for (int r = 0; r < tested; ++r) y[r] = x[order[r]];
    forwardSolve(l, n, tested, y);
    double square = 0.0;
    for (int r = 0; r < tested; ++r) square += y[r] * y[r];
    return std::isfinite(square) ? square : std::numeric_limits<double>::infinity();
  }

  // (Pf⁻¹ + Pb⁻¹)·x, in the order of the states.
  void informationTimes(const double* x, double* out) const {
    double yf[kN], yb[kN];
    for (int r = 0; r < kN; ++r) yf[r] = yb[r] = x[order[r]];
    solve(forward, kN, yf);
    solve(backward, kN, yb);
    for (int r = 0; r < kN; ++r) out[order[r]] = yf[r] + yb[r];
  }

  // The combination of the two errors about the reference: δ, and the merged covariance p (row-major,
  // over the blocks of the covariance record).
  // States informed by one pass alone take that pass's error and variances; the others are combined,
  // δ = ef + Pf·S⁻¹·(eb − ef) and P = Pf·S⁻¹·Pb with S = Pf + Pb over them, and a state of one pass keeps
  // its correlations with them as that pass's update by the other gives (a Schmidt update).
  void combine(const double* pf, const double* pb, const double* ef, const double* eb,
               const std::uint8_t* sources, double* delta, double* p) const {
    // g = L⁻¹·(eb − ef); column j of F and B: L⁻¹ times Pf and Pb over the combined states.
    double g[kN], f[kN][kN], b[kN][kN];
    for (int r = 0; r < both; ++r) g[r] = eb[order[r]] - ef[order[r]];
    forwardSolve(sum, both, both, g);
    for (int j = 0; j < kN; ++j) {
      for (int r = 0; r < both; ++r) {
        f[j][r] = at(pf, order[r], j);
        b[j][r] = at(pb, order[r], j);
      }
      forwardSolve(sum, both, both, f[j]);
      forwardSolve(sum, both, both, b[j]);
    }
    auto dot = [&](const double* x, const double* y) {
      double v = 0.0;
      for (int r = 0; r < both; ++r) v += x[r] * y[r];
      return v;
    };
    for (int i = 0; i < kN; ++i) {
      delta[i] = sources[i] == kForwardOnly    ? ef[i]
                 : sources[i] == kBackwardOnly ? eb[i]
                                               : ef[i] + dot(f[i], g);
    }
    // Only the blocks that the covariance record holds (horizontal position, azimuth offset, altitude,
    // velocity, attitude) are formed; the others stay 0.
    constexpr int kRecordBlock[kN] = {0, 0, 1, 2, 3, 3, 3, 4, 4, 4};
    for (int i = 0; i < kN; ++i) {
      for (int j = i; j < kN; ++j) {
        if (kRecordBlock[i] != kRecordBlock[j]) {
          p[i * kN + j] = p[j * kN + i] = 0.0;
          continue;
        }
        double v = 0.0;
        if (sources[i] == kBoth && sources[j] == kBoth) {
          v = 0.5 * (dot(f[i], b[j]) + dot(b[i], f[j]));
        } else if (sources[i] == kBoth || sources[j] == kBoth) {
          const int single = sources[i] == kBoth ? j : i, combined = sources[i] == kBoth ? i : j;
          v = sources[single] == kBackwardOnly ? dot(b[single], f[combined]) : dot(f[single], b[combined]);
        } else if (sources[i] == sources[j]) {
          v = sources[i] == kForwardOnly ? at(pf, i, j) : at(pb, i, j);
        }
        p[i * kN + j] = p[j * kN + i] = v;
      }
    }
  }
};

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

// How one sample was merged.
enum class SampleKind : std::uint8_t { forward, backward, combined };

struct SampleMerge {
  SampleKind kind;
  bool diagonal;
  std::uint8_t sources[kN];
  double state[kS];
  double covariance[kN * kN];                // merged, row-major
  double output[kMergeCovarianceCount];      // the covariance record of the sample
  double forwardPosition, backwardPosition;  // horizontal position variances of the two solutions
  double disagreement;  // squared distance of the solutions per tested state; NaN where not tested
  double forwardWider;  // mean logarithm of the forward variances over the backward ones, tested states
};

bool sameDecision(const SampleMerge& a, const SampleMerge& b) {
  return a.kind == b.kind && a.diagonal == b.diagonal && std::equal(a.sources, a.sources + kN, b.sources);
}

void take(SampleKind kind, const double* state, const double* covariance, SampleMerge& r) {
  r.kind = kind;
  std::copy(state, state + kS, r.state);
  std::copy(covariance, covariance + kN * kN, r.covariance);
}

// The two solutions' covariances at sample k: the forward one propagated k samples from its start
// covariance, the backward one n − 1 − k samples from its own, which it holds one sample after the slot's
// last. The forward end covariance belongs one sample after the slot's last, the backward one to its first
// sample.
void covariancesAt(const TimeSlotMergeInputs& in, int k, double* pf, double* pb) {
  const double* forwardEnd = in.forwardEndCovariance ? in.forwardEndCovariance : in.forwardCovariance;
  const double* backwardEnd = in.backwardEndCovariance ? in.backwardEndCovariance : in.backwardCovariance;
  const double uf = static_cast<double>(k) / in.n, ub = static_cast<double>(in.n - k) / in.n;
  for (int i = 0; i < kN * kN; ++i) {
    pf[i] = (1.0 - uf) * in.forwardCovariance[i] + uf * forwardEnd[i];
    pb[i] = (1.0 - ub) * in.backwardCovariance[i] + ub * backwardEnd[i];
  }
}

struct SlotContext {
  const TimeSlotMergeInputs& in;
  // The solution left out of every combination of the slot (SampleKind::combined: none).
  SampleKind outOfCombination;
};

// The merge of sample k; logLikelihood, when not null, receives the slot's value from it. False when a
// covariance the sample needs is singular.
bool mergeSample(const SlotContext& ctx, int k, double* logLikelihood, SampleMerge& r) {
  const TimeSlotMergeInputs& in = ctx.in;
  double pf[kN * kN], pb[kN * kN];
  covariancesAt(in, k, pf, pb);
  const bool forwardConverged = vorna_solutionConverged(pf);
  const bool backwardConverged = vorna_solutionConverged(pb);
  // Where neither solution converged (no horizontal aid weighed in either pass), their correlations are
  // those of states nothing observed: through them an azimuth offset of thousandths of a degree moved
  // the combination kilometres from both. The states are then combined one by one.
  r.diagonal = in.diagonalCovarianceOnly || (!forwardConverged && !backwardConverged);
  if (r.diagonal) {
    keepDiagonal(pf, pf);
    keepDiagonal(pb, pb);
  }
  double f[kS], b[kS], m[kS];
  vorna_alignQuaternionSigns(in.forward + kS * k, in.backward + kS * k, f, b);
  vorna_weightedStateAverage(f, pf, b, pb, m);
  r.forwardPosition = at(pf, 0, 0) + at(pf, 1, 1);
  r.backwardPosition = at(pb, 0, 0) + at(pb, 1, 1);
  r.disagreement = r.forwardWider = std::numeric_limits<double>::quiet_NaN();
  std::fill(r.sources, r.sources + kN, std::uint8_t{kBoth});
  if (forwardConverged != backwardConverged) {
    // Only one solution converged: the sample is that solution's, whatever the other's covariance.
    take(forwardConverged ? SampleKind::forward : SampleKind::backward, forwardConverged ? f : b,
         forwardConverged ? pf : pb, r);
  } else {
    double ef[kN], eb[kN], difference[kN];
    vorna_stateErrorBetween(f, m, in.errorModel, ef);
    vorna_stateErrorBetween(b, m, in.errorModel, eb);
    for (int i = 0; i < kN; ++i) difference[i] = ef[i] - eb[i];
    stateSources(pf, pb, r.sources);
    Factors factors;
    if (!factors.build(pf, pb, r.sources)) return false;
    if (logLikelihood) {
      // The slot's likelihood, of its last sample: −‖(Pf⁻¹ + Pb⁻¹)·(ef − eb)‖.
      double z[kN];
      factors.informationTimes(difference, z);
      *logLikelihood = -vorna_normScaled(z, kN);
    }
    const int testedCount = factors.tested;
    const double square = factors.testedSquare(factors.sum, factors.both, difference);
    const double threshold = in.consistencyThreshold * in.consistencyThreshold;
    double logRatio = 0.0;
    for (int t = 0; t < testedCount; ++t) {
      const int i = factors.order[t];
      logRatio += std::log(at(pf, i, i) / at(pb, i, i));
    }
    if (testedCount > 0) {
      r.disagreement = square / testedCount;
      r.forwardWider = logRatio / testedCount;
    }
    // The two solutions may disagree beyond what their covariances allow: one of them is not what its
    // covariance says (a pass just after its first fix, say), and their combination would be neither
    // (the error of the one is weighed through its correlations into the other's well-known states).
    // The sample is then the solution that knows those states better, by the product of their variances:
    // by the position alone, a pass a few per cent better there and 30 times worse in heading was taken,
    // and the merge went from one pass's heading to the other's between samples.
    bool combined = false;
    if (square < threshold && ctx.outOfCombination == SampleKind::combined) {
      double delta[kN], p[kN * kN];
      factors.combine(pf, pb, ef, eb, r.sources, delta, p);
      if (!vorna_allFinite(delta, kN)) return false;
      // The combination must stay within reach of each solution over the tested states: the states left
      // out of the test can carry it far, through their correlations, when their differences exceed their
      // deviations.
      double fromForward[kN], fromBackward[kN];
      for (int i = 0; i < kN; ++i) {
        fromForward[i] = delta[i] - ef[i];
        fromBackward[i] = delta[i] - eb[i];
      }
      combined = factors.testedSquare(factors.forward, kN, fromForward) < threshold &&
                 factors.testedSquare(factors.backward, kN, fromBackward) < threshold;
      if (combined) {
        r.kind = SampleKind::combined;
        vorna_applyMergedCorrection(delta, m, in.errorModel, r.state);
        std::copy(p, p + kN * kN, r.covariance);
      }
    }
    if (!combined) {
      const bool forward = ctx.outOfCombination == SampleKind::combined
                               ? knowsBetter(pf, pb)
                               : ctx.outOfCombination == SampleKind::backward;
      take(forward ? SampleKind::forward : SampleKind::backward, forward ? f : b, forward ? pf : pb, r);
    }
  }
  covarianceOutput(r.covariance, vorna_azimuthOffset(m), r.output);
  return true;
}

// Samples merged exactly, from which the others of a slot are interpolated (the slot's first and last and
// three evenly between them), and two between the outer ones that check the interpolation, where a
// polynomial through them strays most.
constexpr int kAnchorCount = 5;
constexpr int kCheckCount = 2;
// The smallest slot that is interpolated.
constexpr int kInterpolatedSlot = 16;

// Anchor a of a slot of n samples.
int anchorOf(int a, int n) {
  return static_cast<int>(std::lround(static_cast<double>(a) * (n - 1) / (kAnchorCount - 1)));
}

bool isAnchor(int k, int n) {
  for (int a = 0; a < kAnchorCount; ++a) {
    if (anchorOf(a, n) == k) return true;
  }
  return false;
}

// Largest differences between an interpolated sample and its exact merge: the correction's ten values
// (m, deg, m, m/s, deg) and the covariance record's values relative to its diagonal.
constexpr double kCorrectionTolerance[kN] = {1e-5, 1e-5, 1e-6, 1e-5, 1e-4, 1e-4, 1e-4, 1e-5, 1e-5, 1e-5};
constexpr double kCovarianceTolerance = 1e-4;
constexpr int kOutputDiagonal[] = {0, 4, 8, 9, 10, 14, 18, 19, 23, 27};

// Interpolation of count values through the anchors with their weights.
void interpolate(const double* weights, const double* const* values, int count, double* out, int first = 0) {
  for (int i = first; i < first + count; ++i) {
    double v = 0.0;
    for (int a = 0; a < kAnchorCount; ++a) v += weights[a] * values[a][i];
    out[i] = v;
  }
}

// The same for a covariance record, whose values 2, 5, 6 and 7 are always 0.
void interpolateRecord(const double* weights, const double* const* records, double* out) {
  interpolate(weights, records, 2, out);
  interpolate(weights, records, 2, out, 3);
  interpolate(weights, records, kMergeCovarianceCount - 8, out, 8);
  out[2] = out[5] = out[6] = out[7] = 0.0;
}

// A correction decoded: the position error quaternion, the altitude and velocity differences and the
// attitude error quaternion, the form in which it applies to a state.
constexpr int kDecodedCount = 12;

void decodeCorrection(const double* e, std::int32_t errorModel, double* d) {
  vorna_decodeErrorState(e, errorModel, d, d + 4, d + 5, d + 8);
}

struct SlotInterpolation {
  int anchors[kAnchorCount];
  double scales[kAnchorCount];  // 1 / ∏ (anchor a − anchor b), b ≠ a
  SampleKind kind;
  bool forwardBase;  // a combination is interpolated as the correction of this solution
  double decoded[kAnchorCount][kDecodedCount];
  const double* decodedOf[kAnchorCount];
  const double* outputs[kAnchorCount];

  void prepare() {
    for (int a = 0; a < kAnchorCount; ++a) {
      double product = 1.0;
      for (int b = 0; b < kAnchorCount; ++b) {
        if (b != a) product *= anchors[a] - anchors[b];
      }
      scales[a] = 1.0 / product;
      decodedOf[a] = decoded[a];
    }
  }

  // Lagrange weights of the anchors at sample k.
  void weights(int k, double* w) const {
    for (int a = 0; a < kAnchorCount; ++a) {
      double v = scales[a];
      for (int b = 0; b < kAnchorCount; ++b) {
        if (b != a) v *= k - anchors[b];
      }
      w[a] = v;
    }
  }

  // The merged state of sample k and, when output is not null, its covariance record. The decoded
  // correction is interpolated and its quaternions brought back to unit length.
  void sample(const TimeSlotMergeInputs& in, int k, double* state, double* output) const {
    double f[kS], b[kS], w[kAnchorCount];
    vorna_alignQuaternionSigns(in.forward + kS * k, in.backward + kS * k, f, b);
    weights(k, w);
    if (output) interpolateRecord(w, outputs, output);
    if (kind != SampleKind::combined) {
      const double* taken = kind == SampleKind::forward ? f : b;
      std::copy(taken, taken + kS, state);
      return;
    }
    double d[kDecodedCount];
    interpolate(w, decodedOf, kDecodedCount, d);
    for (double* q : {d, d + 8}) {
      // Within the interpolation's error of a unit quaternion: no scaling against overflow is needed.
      const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
      for (int i = 0; i < 4; ++i) q[i] /= norm;
    }
    vorna_applyDecodedCorrection(d, d[4], d + 5, d + 8, forwardBase ? f : b, state);
    for (int i = 12; i < 15; ++i) state[i] = (f[i] + b[i]) * 0.5;
  }
};

// The correction of a merged state from the base solution at sample k.
void correctionFrom(const TimeSlotMergeInputs& in, int k, bool forwardBase, const double* state, double* e) {
  double f[kS], b[kS];
  vorna_alignQuaternionSigns(in.forward + kS * k, in.backward + kS * k, f, b);
  vorna_stateErrorBetween(state, forwardBase ? f : b, in.errorModel, e);
}

// Whether the interpolation gives sample k as its exact merge does, within the tolerances.
bool withinTolerance(const TimeSlotMergeInputs& in, const SlotInterpolation& slot, int k,
                     const SampleMerge& exact) {
  double state[kS], output[kMergeCovarianceCount];
  slot.sample(in, k, state, output);
  for (int i : kOutputDiagonal) {
    if (!(std::fabs(output[i] - exact.output[i]) <= kCovarianceTolerance * std::fabs(exact.output[i])))
      return false;
  }
  if (slot.kind != SampleKind::combined) return true;
  double interpolated[kN], expected[kN];
  correctionFrom(in, k, slot.forwardBase, state, interpolated);
  correctionFrom(in, k, slot.forwardBase, exact.state, expected);
  for (int i = 0; i < kN; ++i) {
    if (!(std::fabs(interpolated[i] - expected[i]) <= kCorrectionTolerance[i])) return false;
  }
  return true;
}

// Two solutions that disagreed beyond their covariances over the last half minute of slots, while one of
// them claimed throughout to know the tested states far better: the other one's covariance is the one that
// does not hold (a pass that coasts for twenty minutes from a gyrocompass heading 13 deg off, claimed to
// 4 deg), and through its correlations its error reached their combination, metres from the better pass.
// That solution is then left out. The mean squared distance per tested state of two solutions whose
// covariances hold is 1; twice that says they do not. Far better: its variances a quarter of the other's,
// in their geometric mean; two passes that claim alike are combined still (their fixes were noisier than
// they say, say), as are passes whose advantage changes sides within the half minute (an outage's ends).
constexpr double kMemorySlots = 30.0;
constexpr double kPersistentDisagreement = 2.0;
const double kFarBetterLogRatio = std::log(4.0);

SampleKind outOfCombination(const MergeState& state) {
  if (!(state.disagreement > kPersistentDisagreement)) return SampleKind::combined;
  if (state.forwardWider > kFarBetterLogRatio) return SampleKind::forward;
  if (state.forwardWider < -kFarBetterLogRatio) return SampleKind::backward;
  return SampleKind::combined;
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
  const SlotContext ctx{in, outOfCombination(state)};
  // Every sample's output covariance is kept only when the caller asks for them; the slot's own is the
  // last sample's. Neither is written out before the whole slot has merged: an interpolated slot writes
  // them once its exact samples have merged, a slot merged sample by sample keeps them until its end.
  std::vector<double> covariances;
  double lastCovariance[kMergeCovarianceCount];
  double* covarianceTarget = sampleCovariances;
  auto outputOf = [&](int k) {
    return covarianceTarget ? covarianceTarget + kMergeCovarianceCount * k
                            : (k == n - 1 ? lastCovariance : nullptr);
  };
  double logLikelihood = 0.0, firstPositionVariance = 0.0, disagreement = 0.0, forwardWider = 0.0;
  int disagreementCount = 0;

  // Within a slot both solutions and their covariances change smoothly, so that the merge of every sample
  // follows from a few: the slot's first, middle and last samples are merged exactly and the others
  // interpolated between them, as corrections of the better-placed solution, wherever the three were
  // merged alike and two samples between them, merged exactly, confirm the interpolation.
  SampleMerge exact[kAnchorCount];
  SlotInterpolation slot{};
  bool interpolated = n >= kInterpolatedSlot;
  if (interpolated) {
    for (int a = 0; a < kAnchorCount; ++a) {
      slot.anchors[a] = anchorOf(a, n);
      if (!mergeSample(ctx, slot.anchors[a], a == kAnchorCount - 1 ? &logLikelihood : nullptr, exact[a]))
        return false;
      interpolated = interpolated && sameDecision(exact[0], exact[a]);
    }
  }
  if (interpolated) {
    slot.kind = exact[0].kind;
    slot.forwardBase = exact[kAnchorCount / 2].forwardPosition <= exact[kAnchorCount / 2].backwardPosition;
    slot.prepare();
    for (int a = 0; a < kAnchorCount; ++a) {
      slot.outputs[a] = exact[a].output;
      if (slot.kind == SampleKind::combined) {
        double correction[kN];
        correctionFrom(in, slot.anchors[a], slot.forwardBase, exact[a].state, correction);
        decodeCorrection(correction, in.errorModel, slot.decoded[a]);
      }
    }
    const int checks[kCheckCount] = {(slot.anchors[0] + slot.anchors[1]) / 2,
                                     (slot.anchors[kAnchorCount - 2] + slot.anchors[kAnchorCount - 1]) / 2};
    for (int c = 0; c < kCheckCount && interpolated; ++c) {
      SampleMerge check;
      if (!mergeSample(ctx, checks[c], nullptr, check)) return false;
      interpolated = sameDecision(check, exact[0]) && withinTolerance(in, slot, checks[c], check);
    }
  }
  if (interpolated) {
    int next = 0;  // the next anchor
    for (int k = 0; k < n; ++k) {
      double* out = outputOf(k);
      if (k == slot.anchors[next]) {
        const SampleMerge& a = exact[next++];
        std::copy(a.state, a.state + kS, work + kS * k);
        if (out) std::copy(a.output, a.output + kMergeCovarianceCount, out);
      } else {
        slot.sample(in, k, work + kS * k, out);
      }
    }
    firstPositionVariance = at(exact[0].covariance, 0, 0) + at(exact[0].covariance, 1, 1);
    for (const SampleMerge& a : exact) {
      if (!std::isnan(a.disagreement)) {
        disagreement += a.disagreement;
        forwardWider += a.forwardWider;
        ++disagreementCount;
      }
    }
  } else {
    if (sampleCovariances) {
      covariances.resize(static_cast<std::size_t>(kMergeCovarianceCount) * n);
      covarianceTarget = covariances.data();
    }
    for (int k = 0; k < n; ++k) {
      SampleMerge r;
      if (!mergeSample(ctx, k, k == n - 1 ? &logLikelihood : nullptr, r)) return false;
      std::copy(r.state, r.state + kS, work + kS * k);
      if (double* out = outputOf(k)) std::copy(r.output, r.output + kMergeCovarianceCount, out);
      if (k == 0) firstPositionVariance = at(r.covariance, 0, 0) + at(r.covariance, 1, 1);
      if (isAnchor(k, n) && !std::isnan(r.disagreement)) {
        disagreement += r.disagreement;
        forwardWider += r.forwardWider;
        ++disagreementCount;
      }
    }
  }
  state.mergeLogLikelihood = logLikelihood;
  if (disagreementCount > 0) {
    state.disagreement += (disagreement / disagreementCount - state.disagreement) / kMemorySlots;
    state.forwardWider += (forwardWider / disagreementCount - state.forwardWider) / kMemorySlots;
  }
  const double* last = outputOf(n - 1);
  std::copy(last, last + kMergeCovarianceCount, mergeCovariance);
  if (!covariances.empty()) std::copy(covariances.begin(), covariances.end(), sampleCovariances);
  // The junction moves the slot's horizontal position by at most twice the deviation of its first sample.
  const double positionJumpLimit = 2.0 * std::sqrt(firstPositionVariance) / kSemiMajorAxis;
  vorna_slotJunctionSmoothing(
      merged, work, n, state.junction,
      std::isnan(positionJumpLimit) ? std::numeric_limits<double>::infinity() : positionJumpLimit);
  return true;
}
