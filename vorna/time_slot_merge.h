// Forward/backward merge of one time slot (one Kalman cycle's IMU samples): the two solutions are
// averaged sample by sample with inverse-variance weights, corrected by the two-filter combination of
// their errors, replaced by the one solution that converged when only one did, and joined to the
// previous slot.
//
// States are 15 doubles per sample (layout of merge_error_states.h), samples one after the other;
// covariances are the 10 × 10 base-state covariances in the state units (symmetric, so row and column
// order agree): Pf of the forward solution at the slot's first sample, Pb of the backward one at its
// last sample.
#ifndef VORNA_TIME_SLOT_MERGE_H
#define VORNA_TIME_SLOT_MERGE_H

#include <cstdint>

#include "vorna/slot_junction.h"

inline constexpr int kMergeCovarianceCount = 28;
inline constexpr int kMergeSlotCapacity = 2400;  // samples of the work store
// (2°)² in rad²: the convergence threshold of a solution.
inline constexpr double kMergeConvergenceThreshold = 0.0012184696791468343;

struct MergeState {
  SlotJunctionMemory junction;
  double mergeLogLikelihood;  // of the last merged slot
};

struct TimeSlotMergeInputs {
  const double* forward;   // n samples
  const double* backward;  // n samples, in time order
  const double* forwardCovariance;
  const double* backwardCovariance;
  int n;
  bool diagonalCovarianceOnly;
  std::int32_t errorModel;  // 1 or 5
};

// Sign alignment of the two quaternions of one sample pair (copies f and b into fa and ba).
void vorna_alignQuaternionSigns(const double* f, const double* b, double* fa, double* ba);
// Inverse-variance average of one sample pair.
void vorna_weightedStateAverage(const double* f, const double* pf, const double* b, const double* pb,
                                double* out);
// True when the covariance's position, azimuth and attitude variances are all within the threshold.
bool vorna_solutionConverged(const double* p);

// work: room for n samples; merged: n samples out; mergeCovariance: 28 values out. False when Pf, Pb or the
// information sum is singular and the slot needs their combination (both solutions converged, or
// neither): merged, mergeCovariance and state are then left as they were.
bool vorna_mergeTimeSlot(const TimeSlotMergeInputs& in, double* work, double* merged, double* mergeCovariance,
                         MergeState& state);

#endif  // VORNA_TIME_SLOT_MERGE_H
