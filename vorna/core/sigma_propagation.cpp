/*
 * Carries every sigma point column through one Kalman cycle: the columns are unpacked, stepped
 * block by block and packed again into out. New velocities, altitudes and positions are held in
 * separate arrays until packColumns, so later steps can still read the old ones in q, while the
 * other states change in place. Noise pairs are set about column 0 in the columns after the N
 * sigma points, and only when more than one column was unpacked. PropagationLatches carries the
 * last reference values, and constants computed on first use, from one call to the next.
 */
#include "vorna/core/sigma_propagation.h"

#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"

namespace {

using vorna_earth::kEarthRate;

void multiply3(const double* a, const double* b, const double* c, double* out) {
  double t[4];
  vorna_quatMultiply(a, b, t);
  vorna_quatMultiply(t, c, out);
}

void conjugate(const double* q, double* out) { vorna_quatConjugate(q, out); }

// First noise column (0-based) of consider block b: the columns follow the N sigma points in block
// order, two per element of every active block.
int noiseColumnOf(const PropagationInputs& in, int block) {
  // Inactive blocks take no columns. With N = 21 and one active block of three elements before
  // this one, the result is 21 + 2·3 = 27.
  int k = in.sigmaPointCount;
  for (int b = 0; b < block; ++b) {
    if (in.noiseBlocks[b] != 0) k += 2 * kConsiderGroupSizes[b];
  }
  return k;
}

// The decay of blocks 8 and 9: a reset branch when the reference value jumps by more than a factor two.
void markovDecay(double reference, double previous, double tb, double& beta, double& timeConstant) {
  // Both comparisons are strict: after a previous value of 2, a reference of 5 or 0.9 resets, one
  // of 4 or 1 does not. A zero previous value resets on any positive reference.
  if (reference > 2.0 * previous || 0.5 * previous > reference) {
    // exp(−100) is about 4e-44, which wipes the old state; with the time constant at tb the
    // callers' noise becomes reference · √tb instead of reference · tb / √1000.
    beta = 100.0;
    timeConstant = tb;
  } else {
    beta = tb / 1000.0;
    timeConstant = 1000.0;
  }
}

bool estimated(const PropagationInputs& in, int group) { return in.estimatedGroups[group] != 0; }

// Step 3: block 9 decays as a first-order Markov process; its noise pair is spread about column 0.
void propagateBlock9(const PropagationInputs& in, PropagationLatches& latches, StateQuantities* q, int m,
                     double tb, double spread, bool noise) {
  if (estimated(in, stateGroup9)) {
    double beta = 0.0, timeConstant = 0.0;
    markovDecay(in.block9Reference, latches.previousS9, tb, beta, timeConstant);
    const double decay = std::exp(-beta);
    // Column 0 decays before the pair is built, so the pair is centred on the decayed value and
    // replaces what its two columns held.
    for (int j = 0; j < m; ++j) q[j].stateGroup9 *= decay;
    if (in.noiseBlocks[4] != 0 && noise) {
      const int k = noiseColumnOf(in, 4);
      const double s = in.block9Reference * tb / std::sqrt(timeConstant);
      if (k + 1 < m) {
        q[k].stateGroup9 = q[0].stateGroup9 + s * spread;
        q[k + 1].stateGroup9 = q[0].stateGroup9 - s * spread;
      }
    }
    // Stored even when no noise pair was set, so the next cycle compares with this reference;
    // while the block is not estimated the old value stays.
    latches.previousS9 = in.block9Reference;
  }
}

// Step 6: block 6, the water current, decays with the time and the distance travelled through it.
void propagateWaterCurrent(const PropagationInputs& in, StateQuantities* q, int m, double tb, double spread,
                           bool noise) {
  if (estimated(in, waterCurrent)) {
    for (int j = 0; j < m; ++j) {
      for (int i = 0; i < 2; ++i) {
        // The rate is separate for each axis. A velocity difference of 4, a distance of 1000 and a
        // time of 1000 give beta = 0.005, so tb = 1 leaves a factor of 0.995. Both divisors must
        // be non-zero.
        const double beta =
            std::abs(in.referenceVelocity[i] - q[j].velocity[i]) / in.currentDistance + 1.0 / in.currentTime;
        q[j].waterCurrent[i] *= std::exp(-tb * beta);
      }
    }
    if (in.noiseBlocks[2] != 0 && noise) {
      const int k = noiseColumnOf(in, 2);
      double s[2];
      for (int i = 0; i < 2; ++i) {
        s[i] =
            tb * std::sqrt(2.0 * (std::abs(in.referenceVelocity[i] - q[0].velocity[i]) / in.currentDistance +
                                  1.0 / in.currentTime));
      }
      // The four offsets sum to zero on each axis, which keeps the mean of the noise columns at
      // the value of column 0.
      const double pairs[4][2] = {{spread, 0.0}, {0.0, spread}, {-spread, 0.0}, {0.0, -spread}};
      for (int p = 0; p < 4 && k + p < m; ++p) {
        for (int i = 0; i < 2; ++i)
          q[k + p].waterCurrent[i] = q[0].waterCurrent[i] + in.currentNoise * s[i] * pairs[p][i];
      }
    }
  }
}

// Step 7: block 8, the correlated GNSS noise, decays as a first-order Markov process.
void propagateGnssNoise(const PropagationInputs& in, PropagationLatches& latches, StateQuantities* q, int m,
                        double tb, double spread, bool noise) {
  if (estimated(in, gnssCorrelatedNoise)) {
    double beta = 0.0, timeConstant = 0.0;
    markovDecay(in.block8Reference, latches.previousS8, tb, beta, timeConstant);
    const double decay = std::exp(-beta);
    for (int j = 0; j < m; ++j) {
      q[j].gnssCorrelatedNoise[0] *= decay;
      q[j].gnssCorrelatedNoise[1] *= decay;
    }
    if (in.noiseBlocks[3] != 0 && noise) {
      const int k = noiseColumnOf(in, 3);
      const double s = in.block8Reference * tb / std::sqrt(timeConstant);
      const double pairs[4][2] = {{spread, 0.0}, {0.0, spread}, {-spread, 0.0}, {0.0, -spread}};
      for (int p = 0; p < 4 && k + p < m; ++p) {
        for (int i = 0; i < 2; ++i)
          q[k + p].gnssCorrelatedNoise[i] = q[0].gnssCorrelatedNoise[i] + s * pairs[p][i];
      }
    }
    latches.previousS8 = in.block8Reference;
  }
}

// Step 9: the positions, moved by the transport of the cycle to first order in each column's mean velocity
// error.
void transportPositions(const PropagationInputs& in, const PropagationWork& work, const StateQuantities* q,
                        int m, double ta, double (*newPosition)[4]) {
  const VelocityUpdateInputs& vu = in.velocity;
  double d[4], qaConj[4];
  conjugate(in.previousPositionQuat, qaConj);
  vorna_quatMultiply(qaConj, in.currentPositionQuat, d);
  // Twice the vector part approximates the rotation vector for the small rotation of a cycle:
  // 0.001 rad about the first axis gives d[1] = 0.0005 and theta[0] = 0.001.
  const double theta[3] = {2.0 * d[1], 2.0 * d[2], 2.0 * d[3]};
  const double b = vorna_dot3(theta, theta);
  // Series in b = |θ|² for the derivative of the rotation quaternion along u: c2 expands
  // sin(|θ|/2)/|θ|, c1 is half of its first two terms and c3 comes from its slope. Nothing is
  // divided by |θ|, so a cycle without motion works: b = 0 leaves delta = (0, u/2).
  const double c1 = 0.25 - b / 96.0;
  const double c2 = 0.5 - b / 48.0 + b * b / 3840.0;
  const double c3 = 1.0 / 24.0 - b / 960.0;
  for (int j = 0; j < m; ++j) {
    double u[3];
    vorna_matVec3(vu.curvature, work.meanVelocity[j], u);
    for (int i = 0; i < 3; ++i) u[i] *= ta;
    const double tu = vorna_dot3(theta, u);
    const double delta[4] = {-c1 * tu, c2 * u[0] - c3 * theta[0] * tu, c2 * u[1] - c3 * theta[1] * tu,
                             c2 * u[2] - c3 * theta[2] * tu};
    const double moved[4] = {d[0] - delta[0], d[1] - delta[1], d[2] - delta[2], d[3] - delta[3]};
    double movedConj[4];
    conjugate(moved, movedConj);
    // With an identity position quaternion and zero mean velocity this is conj(d)·d, so a column
    // without error stays without error.
    multiply3(movedConj, q[j].positionQuat, d, newPosition[j]);
  }
}

// Steps 10-12: the attitudes, through the earth rotation and the gyro errors of the cycle.
void propagateAttitudes(const PropagationInputs& in, PropagationLatches& latches, StateQuantities* q, int m,
                        double ta, const double (*newPosition)[4]) {
  // Computed from the ta of the first call and then reused; another cycle length takes effect only
  // after the latch is cleared.
  if (latches.earthQuatLatched == 0) {
    latches.earthQuat[0] = std::cos(kEarthRate * ta / 2.0);
    latches.earthQuat[1] = 0.0;
    latches.earthQuat[2] = std::sin(kEarthRate * ta / 2.0);
    latches.earthQuat[3] = 0.0;
    latches.earthQuatLatched = 1;
  }
  double qbConj[4], eConj[4], y[4], yConj[4], qcConj[4], wq[4];
  conjugate(in.currentPositionQuat, qbConj);
  conjugate(latches.earthQuat, eConj);
  // y combines the move between the two reference positions with the earth rotation. It and its
  // inverse enclose the old errors in the loop, so identity errors with zero gyro errors give an
  // identity attitude again.
  multiply3(qbConj, eConj, in.previousPositionQuat, y);
  conjugate(y, yConj);
  conjugate(in.currentAttitudeQuat, qcConj);
  multiply3(in.previousAttitudeQuat, yConj, qcConj, wq);
  for (int j = 0; j < m; ++j) {
    double v[4], vConj[4], pConj[4], t1[4], t2[4], t3[4];
    vorna_attitudeErrorIncrement(in.gyroBlock3x4, in.gyroBlock9x4, wq, q[j].gyroMatrix, q[j].gyroBias, v);
    conjugate(v, vConj);
    // Old and new position errors are both needed here, which is why newPosition has not yet been
    // written into q.
    conjugate(q[j].positionQuat, pConj);
    multiply3(newPosition[j], y, pConj, t1);
    multiply3(t1, q[j].attitudeQuat, yConj, t2);
    multiply3(t2, qcConj, vConj, t3);
    vorna_quatMultiply(t3, in.currentAttitudeQuat, q[j].attitudeQuat);
  }
}

// Steps 13-14: blocks 13 and 12, the range bias integrating its drift, with their noise pairs.
void propagateRangeBias(const PropagationInputs& in, StateQuantities* q, int m, double tb, double spread,
                        bool noise) {
  if (estimated(in, stateGroup13) && in.noiseBlocks[6] != 0 && noise) {
    // Set before the integration below, so the drift pair also reaches block 12 in this cycle: tb
    // = 1 and spread = 0.5 move it by +0.5 and −0.5 there.
    const int k = noiseColumnOf(in, 6);
    if (k + 1 < m) {
      q[k].stateGroup13 = q[0].stateGroup13 + spread;
      q[k + 1].stateGroup13 = q[0].stateGroup13 - spread;
    }
  }
  if (estimated(in, stateGroup12)) {
    for (int j = 0; j < m; ++j) q[j].stateGroup12 += tb * q[j].stateGroup13;
    if (in.noiseBlocks[5] != 0 && noise) {
      const int k = noiseColumnOf(in, 5);
      if (k + 1 < m) {
        q[k].stateGroup12 = q[0].stateGroup12 + spread;
        q[k + 1].stateGroup12 = q[0].stateGroup12 - spread;
      }
    }
  }
}

// Steps 15-16: the columns are packed, and the noise columns of the gyro and accelerometer biases are
// reset to column 0 (that noise acts through this cycle only).
void packColumns(const PropagationInputs& in, const StateQuantities* q, int m, const double (*newPosition)[4],
                 const double* newAltitude, PropagationWork& work, double* out, MatrixSize& outSize) {
  const int n = in.size.rows;
  const bool noise = m > 1;
  // 15. Packing.
  for (int j = 0; j < m; ++j) {
    StateQuantities& column = work.column;
    column = q[j];
    std::memcpy(column.positionQuat, newPosition[j], sizeof(column.positionQuat));
    column.altitude = newAltitude[j];
    for (int i = 0; i < 3; ++i) column.velocity[i] = work.newVelocity[j][i];
    // Columns are written n apart, not kSigmaColumnStride, so out must hold n·m values.
    vorna_packStateColumn(column, in.estimatedGroups, in.positionForm, out + n * j);
  }
  outSize = MatrixSize{n, m};

  // 16. The noise of the gyro and accelerometer biases acts through this cycle only.
  if (noise) {
    std::uint16_t starts[kStateGroupCount];
    vorna_stateGroupStarts(in.estimatedGroups, starts);
    int c0 = in.sigmaPointCount;
    // The starts are 1-based, hence the −1. Only the bias rows return to column 0; the other rows
    // of these columns keep what the perturbed biases did to them.
    auto resetRows = [&](int group) {
      for (int col = c0; col < c0 + 6 && col < m; ++col) {
        for (int i = 0; i < 3; ++i) out[starts[group] - 1 + i + n * col] = out[starts[group] - 1 + i];
      }
    };
    if (in.noiseBlocks[0] != 0) {
      if (estimated(in, gyroBias)) resetRows(gyroBias);
      // Advances whenever the block is active, even if its group is not estimated, because the
      // columns exist either way. With N = 21 the accelerometer columns are then 27 to 32.
      c0 += 6;
    }
    if (in.noiseBlocks[1] != 0 && estimated(in, accBias)) resetRows(accBias);
  }
}

}  // namespace

// Builds the first-order error quaternion z from b and the three columns of g, then forms
// conj(w)·z·w. The first 3 values of k0 and 9 of k belong to b, the following sets to the columns
// of g in turn. Zero b and g give z = (1, 0, 0, 0), and a unit w leaves that unchanged.
void vorna_attitudeErrorIncrement(const double* k0, const double* k, const double* w, const double* g,
                                  const double* b, double* v) {
  double z[4];
  z[0] = 1.0 - vorna_dot3(k0, b);
  double kb[3];
  vorna_matVec3(k, b, kb);
  for (int i = 0; i < 3; ++i) z[1 + i] = -kb[i];
  for (int c = 1; c <= 3; ++c) {
    const double* column = g + 3 * (c - 1);
    z[0] -= vorna_dot3(k0 + 3 * c, column);
    double kg[3];
    vorna_matVec3(k + 9 * c, column, kg);
    for (int i = 0; i < 3; ++i) z[1 + i] -= kg[i];
  }
  double wc[4];
  conjugate(w, wc);
  multiply3(wc, z, w, v);
}

// The order of the steps matters: the vertical channel, block 16 and the positions use the new
// velocities, and the attitudes need the new positions.
void vorna_propagateSigmaPoints(const PropagationInputs& in, SigmaPointQuantities& quantities,
                                PropagationLatches& latches, PropagationWork& work, double* out,
                                MatrixSize& outSize) {
  const int n = in.size.rows;
  const VelocityUpdateInputs& vu = in.velocity;
  const double ta = vu.cycleLengthA;
  const double tb = vu.cycleLengthB;

  // 1. Unpacking.
  SigmaUnpackInputs unpack{};
  unpack.sigmaPoints = in.sigmaPoints;
  unpack.size = in.size;
  unpack.columnStride = n;
  unpack.consideredGroups = in.consideredGroups;
  unpack.estimatedGroups = in.estimatedGroups;
  unpack.positionForm = in.positionForm;
  unpack.noiseBlocks = in.noiseBlocks;
  unpack.stateCount = static_cast<std::uint16_t>(n);
  unpack.singleColumn = in.singleColumn;
  unpack.gyroBiasPerturbations = in.gyroPerturbations;
  unpack.accBiasPerturbations = in.accPerturbations;
  vorna_loadSigmaPointQuantities(unpack, quantities);
  const int m = quantities.columnCount;
  const bool noise = m > 1;
  StateQuantities* q = quantities.columns;

  // 2. Velocities.
  vorna_sigmaPointVelocityUpdate(vu, q, m, work.newVelocity, work.meanVelocity);

  const double spread = in.noiseSpread;

  // 3. Block 9.
  propagateBlock9(in, latches, q, m, tb, spread, noise);

  // 4-5. Vertical channel.
  if (latches.ratioLatched == 0) {
    // ratio · tb stands for ta in the altitude step: ta = 1 and tb = 0.5 give 2. It is kept from
    // the first call until the latch is cleared.
    latches.ratio = vorna_roundHalfAway(ta / tb);
    latches.ratioLatched = 1;
  }
  const double kv = in.verticalVelocityGain;
  const double kh = in.verticalAltitudeGain;
  const double c = kh > 0.0 ? tb * (1.0 - kh * tb) : tb;
  double newAltitude[kMaxUnpackedColumns];
  for (int j = 0; j < m; ++j) {
    const double v3 = q[j].velocity[2];
    const double w3 = work.newVelocity[j][2];
    // The feedback acts on the altitude expected at the end of the cycle, altitude + ta·(v3 +
    // w3)/2. With ta = 1, kv = 0.01, altitude 10 and both velocities 1, it takes 0.01 · 11 from w3
    // and leaves 0.89.
    work.newVelocity[j][2] = w3 - kv * ta * q[j].altitude - 0.5 * ta * kv * ta * (v3 + w3);
    // w3 is the velocity before that feedback. For the same values with tb = 1 and kh = 0.1, the
    // altitude becomes 9 + 0.9 = 9.9.
    newAltitude[j] = (1.0 - kh * tb) * q[j].altitude + latches.ratio * c * (v3 + w3) / 2.0;
  }

  // 6. Block 6, the water current.
  propagateWaterCurrent(in, q, m, tb, spread, noise);

  // 7. Block 8, the correlated GNSS noise.
  propagateGnssNoise(in, latches, q, m, tb, spread, noise);

  // 8. Block 16 integrates the displacement error.
  if (latches.ratioPrimeLatched == 0) {
    latches.ratioPrime = vorna_roundHalfAway(ta / tb);
    latches.ratioPrimeLatched = 1;
  }
  if (estimated(in, leverArmA)) {
    for (int j = 0; j < m; ++j) {
      for (int i = 0; i < 2; ++i) {
        q[j].leverArmA[i] += 0.5 * latches.ratioPrime * tb * (q[j].velocity[i] + work.newVelocity[j][i]);
      }
      // The third element follows the altitude change itself, damping by kh included;
      // q[j].altitude is still the old value here.
      q[j].leverArmA[2] += newAltitude[j] - q[j].altitude;
    }
  }

  // 9. Position: the transport of the cycle.
  double newPosition[kMaxUnpackedColumns][4];
  transportPositions(in, work, q, m, ta, newPosition);

  // 10-12. Attitude.
  propagateAttitudes(in, latches, q, m, ta, newPosition);

  // 13-14. Blocks 13 and 12: the range bias integrates its drift.
  propagateRangeBias(in, q, m, tb, spread, noise);

  // 15-16. Packing.
  packColumns(in, q, m, newPosition, newAltitude, work, out, outSize);
}
