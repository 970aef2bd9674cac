/*
 * Turns the sigma points of one cycle into those the next one starts from.
 * vorna_prepareNextSigmaPoints runs a fixed chain: formDeviations fills work.deviations, the mean
 * and covariance are taken from it with the old weights, and mapOf pairs old with new state
 * indices for the steps after it. One of four branches then fills the points: spread on the axes,
 * spread along a Cholesky factor, moved column by column, or copied. Matrices are column-major
 * with the state count as leading dimension, so n and nNew must not be mixed. Pending speed-sensor
 * parameters come last, because clearing their states edits the finished points and state.
 */
#include "vorna/core/sigma_relayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/dense_kernels.h"
#include "vorna/core/measurement_gating.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/state_packing.h"

namespace {

using vorna_constants::kRadToDeg;

// Pairs each state kept across a layout change with its place in the old, new and full layouts,
// and lists the newly added states apart. These indices are 0-based while the group start tables
// are 1-based, hence the - 1 wherever the map is filled.
struct IndexMap {
  int count = 0;
  int oldState[kMaxStateCount];
  int newState[kMaxStateCount];
  int full[kMaxStateCount];
  int added = 0;
  int addedState[kMaxStateCount];
  int addedFull[kMaxStateCount];
};

// A NaN value takes the floor; a NaN floor leaves the value.
double raised(double value, double floor) {
  if (std::isnan(floor)) return value;
  // std::max(NaN, floor) would return the NaN, since the comparison inside it is false.
  if (std::isnan(value)) return floor;
  return std::max(value, floor);
}

// Deviations of the navigation states and of the gyro- and accelerometer-bias blocks from the reference,
// the attitude multiplicatively.
void formDeviations(const RelayoutInputs& in, const FilterWeights& w, double* d) {
  const int n = in.size.rows;
  const int c = in.size.columns;
  std::memcpy(d, in.sigmaPoints, sizeof(double) * static_cast<size_t>(n * c));
  // Without the deviations flag the points pass through unchanged, and the later steps work on
  // absolute values.
  if (!in.deviations) return;
  double mean[kMaxStateCount];
  vorna_sigmaMeanOfColumns(in.sigmaPoints, in.size, c, w, mean);
  bool treated[kMaxStateCount] = {};
  // Only the base states and the two bias groups are re-centred; offset stays unset for other rows
  // and may be read only where treated is true.
  for (int i = 0; i < kBaseStateCount && i < n; ++i) treated[i] = true;
  std::uint16_t starts[kStateGroupCount];
  vorna_stateGroupStarts(in.previousGroups, starts);
  for (int g : {static_cast<int>(gyroBias), static_cast<int>(accBias)}) {
    if (in.previousGroups[g] == 0) continue;
    for (int k = 0; k < 3; ++k) {
      if (starts[g] - 1 + k < n) treated[starts[g] - 1 + k] = true;
    }
  }
  double offset[kMaxStateCount];
  for (int i = 0; i < n; ++i) {
    if (!treated[i]) continue;
    const double d0 = in.sigmaPoints[i] - in.reference[i];
    // Column 0 becomes its distance from the reference, and the other columns keep their distance
    // from the mean around it. With centre 5.0, reference 4.0 and mean 5.2, d0 is 1.0 and the
    // offset 4.2, so a point at 5.7 becomes 1.5, still 0.5 off.
    offset[i] = mean[i] - d0;
    d[i] = d0;
    for (int j = 1; j < c; ++j) d[i + n * j] = in.sigmaPoints[i + n * j] - offset[i];
  }
  if (in.positionForm == kPositionFormThirdRow || n < kBaseStateCount) return;
  // Rotations do not subtract component by component, so from column 1 on the linear differences
  // just written to rows 7 to 9 are replaced; column 0 keeps d0.
  double phiC[3] = {offset[7] / kRadToDeg, offset[8] / kRadToDeg, offset[9] / kRadToDeg};
  double qc[4], qcConj[4];
  vorna_rotationVectorToQuat(phiC, qc);
  vorna_quatConjugate(qc, qcConj);
  for (int j = 1; j < c; ++j) {
    const double* x = in.sigmaPoints + n * j;
    const double phi[3] = {x[7] / kRadToDeg, x[8] / kRadToDeg, x[9] / kRadToDeg};
    double qj[4], dq[4];
    vorna_rotationVectorToQuat(phi, qj);
    vorna_quatMultiply(qj, qcConj, dq);
    const double vectorNorm = std::sqrt(dq[1] * dq[1] + dq[2] * dq[2] + dq[3] * dq[3]);
    // theta is half the rotation angle and vectorNorm its sine, so 2·theta / sin(theta) scales the
    // vector part to a rotation vector. A 10° turn has theta = 5° and a vector part of length sin
    // 5°, which gives back 10. The test on theta avoids 0/0.
    const double theta = vorna_atan2Safe(vectorNorm, dq[0]);
    for (int k = 0; k < 3; ++k) {
      d[7 + k + n * j] = theta > 0.0 ? kRadToDeg * dq[1 + k] * 2.0 * theta / std::sin(theta) : 0.0;
    }
  }
}

IndexMap mapOf(const RelayoutInputs& in, bool relayout, int n) {
  IndexMap map;
  if (!relayout) {
    for (int i = 0; i < n; ++i) {
      // The full index is not a true full-layout position here; it is read only on a reset, which
      // always takes the relayout path.
      map.oldState[i] = map.newState[i] = map.full[i] = i;
    }
    map.count = n;
    return map;
  }
  for (int i = 0; i < kBaseStateCount; ++i) {
    map.oldState[map.count] = map.newState[map.count] = map.full[map.count] = i;
    ++map.count;
  }
  std::uint16_t oldStarts[kStateGroupCount], newStarts[kStateGroupCount];
  vorna_stateGroupStarts(in.previousGroups, oldStarts);
  vorna_stateGroupStarts(in.groups, newStarts);
  for (int g = 0; g < kStateGroupCount; ++g) {
    for (int k = 0; k < kStateGroupSizes[g]; ++k) {
      const int full = kFullLayoutGroupStarts[g] - 1 + k;
      if (in.groups[g] == 0) continue;
      const int newState = newStarts[g] - 1 + k;
      // Drops states past the capacity, in step with the clamp on nNew in the caller.
      if (newState >= kMaxStateCount) continue;
      if (in.previousGroups[g] != 0) {
        map.oldState[map.count] = oldStarts[g] - 1 + k;
        map.newState[map.count] = newState;
        map.full[map.count] = full;
        ++map.count;
      } else {
        map.addedState[map.added] = newState;
        map.addedFull[map.added] = full;
        ++map.added;
      }
    }
  }
  return map;
}

// Every column x′, the ± points spread along the axes by γ·√P′(k, k).
void drawOnAxes(const double* x, const double* p, int n, int columns, double gamma, double* out) {
  // Needs at least 2n + 1 columns; any beyond the ± pairs stay at x.
  for (int j = 0; j < columns; ++j) std::memcpy(out + n * j, x, sizeof(double) * static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double s = gamma * std::sqrt(p[k + n * k]);
    out[k + n * (1 + k)] += s;
    out[k + n * (1 + n + k)] -= s;
  }
}

void raiseRotationMinimums(const RelayoutInputs& in, double* p, int n) {
  p[2 + n * 2] = raised(p[2 + n * 2], in.minimumVariance3);
  p[9 + n * 9] = raised(p[9 + n * 9], in.minimumVariance10);
}

// Subtracts the values of a group's states from every column and clears them in x′.
void clearGroup(int start, int size, int n, int columns, double* x, double* state) {
  for (int k = 0; k < size; ++k) {
    const int s = start - 1 + k;
    // x′ equals column 0 here, so the centre becomes exactly zero and the spread of the points is
    // untouched. The state value is cleared only after every column has used it.
    for (int j = 0; j < columns; ++j) x[s + n * j] -= state[s];
    state[s] = 0.0;
  }
}

// The weights of a new layout: those of the layout, with the spread and the centre weights kept.
void weightsOfNewLayout(const KalmanStateLayout& layout, FilterWeights& weights) {
  // Saved first because vorna_initFilterWeights refills the structure.
  const double gamma = weights.gamma;
  const double w0m = weights.w0m;
  const double w0c = weights.w0c;
  vorna_initFilterWeights(layout, weights);
  weights.gamma = gamma;
  weights.w0m = w0m;
  // Makes the weights sum to one over the centre and the 2·(states + noise states) other points:
  // with w0m = 0.5 and 25 in total, wm = 0.5 / 50 = 0.01.
  weights.wm = (1.0 - w0m) / (2.0 * (static_cast<double>(layout.stateCount) + layout.noiseStateCount));
  weights.w0c = w0c;
  // Undoes the γ spread: for γ = 2 and a variance of 9 the pair lies at ±6, and 0.125 · (36 + 36)
  // = 9.
  weights.wc = 1.0 / (2.0 * gamma * gamma);
  weights.sqrtW0c = std::sqrt(w0c);
  weights.sqrtWc = std::sqrt(weights.wc);
}

// Step 4: the covariance p (n x n) in the new layout (nNew x nNew), through the index map.
void covarianceInNewLayout(const RelayoutInputs& in, const IndexMap& map, const double* p, int n, int nNew,
                           double* pn) {
  std::fill_n(pn, nNew * nNew, 0.0);
  auto sdOf = [&](int full) { return in.fullLayoutSd[full]; };
  if (in.reset) {
    for (int k = 0; k < map.count; ++k) {
      const double s = sdOf(map.full[k]);
      const int a = map.newState[k];
      const double old = p[map.oldState[k] + n * map.oldState[k]];
      // A reset keeps only variances, none below its initial value. A NaN variance fails the
      // comparison and also takes s².
      pn[a + nNew * a] = old >= s * s ? old : s * s;
    }
    double& p33 = pn[2 + nNew * 2];
    double& p1010 = pn[9 + nNew * 9];
    // The sum goes to the larger of the two, or to the tenth state on a tie: 4 and 9 become 0 and
    // 13.
    if (!(p33 > p1010)) {
      p1010 += p33;
      p33 = 0.0;
    } else {
      p33 += p1010;
      p1010 = 0.0;
    }
    // Must follow the folding, so that the variance just zeroed is lifted to its minimum.
    raiseRotationMinimums(in, pn, nNew);
  } else if (in.mode == kRegenerateVariances) {
    for (int k = 0; k < map.count; ++k) {
      pn[map.newState[k] + nNew * map.newState[k]] = p[map.oldState[k] + n * map.oldState[k]];
    }
  } else {
    for (int b = 0; b < map.count; ++b) {
      for (int a = 0; a < map.count; ++a) {
        pn[map.newState[a] + nNew * map.newState[b]] = p[map.oldState[a] + n * map.oldState[b]];
      }
    }
  }
  // Cross terms between added and kept states stay at the zeros of the initial fill.
  for (int k = 0; k < map.added; ++k) {
    const double s = sdOf(map.addedFull[k]);
    pn[map.addedState[k] + nNew * map.addedState[k]] = s * s;
  }
}

// Step 7: pending speed-sensor parameters are installed, and their error states cleared in the sigma
// points xn (nNew x columnsNew) and the state x.
void installPendingSpeedParameters(const RelayoutInputs& in, int nNew, int columnsNew, double* xn,
                                   double* x) {
  if (in.speed != nullptr && *in.speed->pending != 0) {
    PendingSpeedParameters& sp = *in.speed;
    std::uint16_t starts[kStateGroupCount];
    // Starts come from the new groups, because xn and x are already in the new layout.
    vorna_stateGroupStarts(in.groups, starts);
    // If no group of either sensor is estimated, nothing is copied and the pending flag stays set
    // for a later call.
    if (in.groups[speedSensorScaleFactor] != 0 || in.groups[speedSensorMisalignment] != 0) {
      std::memcpy(sp.activeMisalignment, sp.misalignment, sizeof(double) * 23 * 4);
      std::memcpy(sp.activeScale, sp.scale, sizeof(double) * 23);
      *sp.pending = 0;
      if (in.groups[speedSensorMisalignment] != 0)
        clearGroup(starts[speedSensorMisalignment], 2, nNew, columnsNew, xn, x);
      if (in.groups[speedSensorScaleFactor] != 0)
        clearGroup(starts[speedSensorScaleFactor], 1, nNew, columnsNew, xn, x);
    }
    // The flag is not tested again, so this part still runs when the block above has just cleared
    // it.
    if (in.groups[displacementSensorScaleFactor] != 0 || in.groups[displacementSensorMisalignment] != 0) {
      std::memcpy(sp.activeDistanceMisalignment, sp.distanceMisalignment, sizeof(double) * 4);
      *sp.activeDistanceScale = *sp.distanceScale;
      *sp.pending = 0;
      if (in.groups[displacementSensorMisalignment] != 0) {
        clearGroup(starts[displacementSensorMisalignment], 2, nNew, columnsNew, xn, x);
      }
      if (in.groups[displacementSensorScaleFactor] != 0) {
        clearGroup(starts[displacementSensorScaleFactor], 1, nNew, columnsNew, xn, x);
      }
    }
  }
}

}  // namespace

void vorna_prepareNextSigmaPoints(const RelayoutInputs& in, FilterWeights& weights, RelayoutWork& work,
                                  RelayoutResult& out) {
  const int n = in.size.rows;
  const int c = in.size.columns;
  // 1-2. Deviations, their weighted mean and covariance.
  formDeviations(in, weights, work.deviations);
  const double* d = work.deviations;
  vorna_sigmaMeanOfColumns(d, in.size, c, weights, work.mean);
  // The covariance routine subtracts the mean in place, and the deviations are needed again below.
  std::memcpy(work.scratch, d, sizeof(double) * static_cast<size_t>(n * c));
  MatrixSize pSize{};
  vorna_sigmaPointCovariance(work.scratch, in.size, work.mean, weights, work.covariance, pSize);
  const double* p = work.covariance;

  // 3. Layout change.
  bool removed = false;
  bool added = false;
  for (int g = 0; g < kStateGroupCount; ++g) {
    removed = removed || (in.previousGroups[g] != 0 && in.groups[g] == 0);
    added = added || (in.previousGroups[g] == 0 && in.groups[g] != 0);
  }
  const bool relayout = removed || added || in.reset;
  int nNew = n;
  int columnsNew = c;
  if (relayout) {
    double sum = kBaseStateCount;
    for (int g = 0; g < kStateGroupCount; ++g) {
      if (in.groups[g] != 0) sum += kStateGroupSizes[g];
    }
    KalmanStateLayout layout{};
    layout.stateCount = vorna_roundToCount16(sum);
    layout.noiseStateCount = in.noiseStateCount;
    nNew = std::min<int>(layout.stateCount, kMaxStateCount);
    columnsNew = std::min<int>(vorna_sigmaPointCountOf(layout.stateCount, layout.noiseStateCount),
                               kMaxSigmaPointCount);
    // Done only after the mean and covariance above, which need the weights that match the old
    // column count.
    weightsOfNewLayout(layout, weights);
  }
  const IndexMap map = mapOf(in, relayout, n);

  // 4. Covariance in the new layout.
  double* pn = work.newCovariance;
  covarianceInNewLayout(in, map, p, n, nNew, pn);

  // 5. State vector in the new layout.
  double* x = out.state;
  std::fill_n(x, kMaxStateCount, 0.0);
  // The state is the central column of the deviations, not their weighted mean.
  for (int k = 0; k < map.count; ++k) x[map.newState[k]] = d[map.oldState[k]];

  // 6. Sigma points of the next cycle.
  double* xn = out.sigmaPoints;
  const double h = weights.gamma;
  out.factorFailed = false;
  // Both cases left pn diagonal, so no factorization is needed.
  if (in.mode == kRegenerateVariances || in.reset) {
    drawOnAxes(x, pn, nNew, columnsNew, h, xn);
  } else if (in.mode == kRegenerateCovariance || removed) {
    if (in.mode == kRegenerateCovariance) {
      // The azimuth variance folds into the heading: P′(10,10) + P′(3,3) − 2·P′(3,10), state 3 decorrelated.
      // A removal alone keeps every surviving state's covariance as it was.
      pn[9 + nNew * 9] += pn[2 + nNew * 2];
      // Cleared before the loop, or the pass at i = 2 would change the cross terms that i = 9
      // still needs. With variances 9 and 4 and covariance 1, the result is 9 + 4 - 1 - 1 = 11.
      pn[2 + nNew * 2] = 0.0;
      for (int i = 0; i < nNew; ++i) {
        pn[i + nNew * 9] -= pn[i + nNew * 2];
        pn[9 + nNew * i] -= pn[2 + nNew * i];
        pn[i + nNew * 2] = 0.0;
        pn[2 + nNew * i] = 0.0;
      }
      // State 3 now has zero variance, which leaves the matrix not positive definite until the
      // minimum is applied.
      raiseRotationMinimums(in, pn, nNew);
    }
    // Factored in a copy, because the fallback reads the variances from pn.
    std::memcpy(work.factor, pn, sizeof(double) * static_cast<size_t>(nNew * nNew));
    if (vorna_choleskyLower(work.factor, nNew) == nNew) {
      for (int j = 0; j < columnsNew; ++j)
        std::memcpy(xn + nNew * j, x, sizeof(double) * static_cast<size_t>(nNew));
      // Each factor column gives one ± pair. For P = [4 2; 2 5] the factor columns are (2, 1) and
      // (0, 2), scaled by h. All rows are read, so the upper triangle of the factor must hold
      // zeros.
      for (int k = 0; k < nNew; ++k) {
        for (int i = 0; i < nNew; ++i) {
          xn[i + nNew * (1 + k)] += h * work.factor[i + nNew * k];
          xn[i + nNew * (1 + nNew + k)] -= h * work.factor[i + nNew * k];
        }
      }
    } else {
      drawOnAxes(x, pn, nNew, columnsNew, h, xn);
      out.factorFailed = true;
    }
  } else if (added) {
    std::fill_n(xn, nNew * columnsNew, 0.0);
    std::memcpy(xn, x, sizeof(double) * static_cast<size_t>(nNew));
    // Existing pairs move with their state instead of being redrawn. The minus half shifts with
    // the dimension: going from n = 10 to 13, the minus point of state 0 moves from column 11 to
    // 14. Rows of added states stay zero in these columns.
    for (int b = 0; b < map.count; ++b) {
      for (int a = 0; a < map.count; ++a) {
        const int na = map.newState[a];
        const int oa = map.oldState[a];
        xn[na + nNew * (1 + map.newState[b])] = d[oa + n * (1 + map.oldState[b])];
        xn[na + nNew * (1 + nNew + map.newState[b])] = d[oa + n * (1 + n + map.oldState[b])];
      }
    }
    for (int k = 0; k < map.added; ++k) {
      const int s = map.addedState[k];
      // Kept states sit at the centre in an added state's pair, so the two start uncorrelated.
      for (int a = 0; a < map.count; ++a) {
        xn[map.newState[a] + nNew * (1 + s)] = x[map.newState[a]];
        xn[map.newState[a] + nNew * (1 + nNew + s)] = x[map.newState[a]];
      }
      const double sd = in.fullLayoutSd[map.addedFull[k]];
      xn[s + nNew * (1 + s)] = h * sd;
      xn[s + nNew * (1 + nNew + s)] = -h * sd;
    }
    // The columns of the noise-mode groups, beyond the ± pairs, start at the state.
    for (int j = 2 * nNew + 1; j < columnsNew; ++j)
      std::memcpy(xn + nNew * j, x, sizeof(double) * static_cast<size_t>(nNew));
  } else {
    // Same layout and keep mode: the deviation points go on as they are, with the weights
    // unchanged.
    std::memcpy(xn, d, sizeof(double) * static_cast<size_t>(n * c));
    std::memcpy(pn, p, sizeof(double) * static_cast<size_t>(n * n));
  }
  out.sigmaSize = MatrixSize{nNew, columnsNew};
  out.stateCount = static_cast<std::uint16_t>(nNew);
  out.sigmaPointCount = static_cast<std::uint16_t>(columnsNew);
  // Also true after a reset that left the set of groups as it was.
  out.layoutChanged = relayout;

  // 7. Pending speed-sensor parameters: installed, and their error states cleared.
  installPendingSpeedParameters(in, nNew, columnsNew, xn, x);
}
