// Forward/backward merge of one time slot (one Kalman cycle's IMU samples): the two solutions are
// averaged sample by sample with inverse-variance weights, corrected by the two-filter combination of
// their errors, replaced by the one solution that converged when only one did, and joined to the
// previous slot.
//
// States are 15 doubles per sample (layout of merge_error_states.h), samples one after the other;
// covariances are the 10 × 10 base-state covariances in the state units (symmetric, so row and column
// order agree): Pf of the forward solution at the slot's first sample, Pb of the backward one at its
// last sample. Each solution's covariance may also be given where its propagation over the slot ends
// (the forward one after the last sample, the backward one before the first): every sample is then
// merged with the covariances of both solutions at that sample, taken between the two ends in
// proportion to the time elapsed. Within a Kalman cycle a solution's covariance only grows, and it grows
// fastest where it matters (a velocity known to metres per second just after a first fix): a slot's
// single covariance would weigh a solution that is sound at the slot's start as sound at its end.
//
// Both solutions and their covariances change smoothly within a slot: a few of its samples are merged
// exactly and the others follow from them by interpolation, where two further exact samples confirm it
// (else every sample is merged exactly). A solution that knows nothing of the horizontal position
// leaves the combination over it and over the states no pass learns without it; one that its covariance
// persistently fails to cover, while the other claims far better, leaves it whole.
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
  // Over the last slots: the squared distance of the two solutions per state tested, and the logarithm of
  // the forward variances over the backward ones, averaged over the tested states.
  double disagreement;
  double forwardWider;
};

struct TimeSlotMergeInputs {
  const double* forward;   // n samples
  const double* backward;  // n samples, in time order
  const double* forwardCovariance;
  const double* backwardCovariance;
  int n;
  bool diagonalCovarianceOnly;
  std::int32_t errorModel;  // 1 or 5
  // Where the propagation of each solution over the slot ends; null: the covariance above throughout.
  const double* forwardEndCovariance = nullptr;
  const double* backwardEndCovariance = nullptr;
  // The Mahalanobis distance of the two horizontal positions from which a sample takes one solution alone
  // (the filter's own rejection threshold for a measurement).
  double consistencyThreshold = 5.0;
};

// Sign alignment of the two quaternions of one sample pair (copies f and b into fa and ba).
void vorna_alignQuaternionSigns(const double* f, const double* b, double* fa, double* ba);
// Inverse-variance average of one sample pair.
void vorna_weightedStateAverage(const double* f, const double* pf, const double* b, const double* pb,
                                double* out);
// True when the covariance's position, azimuth and attitude variances are all within the threshold.
bool vorna_solutionConverged(const double* p);

// work: room for n samples; merged: n samples out; mergeCovariance: 28 values out, those of the slot's last
// sample; sampleCovariances, when not null: 28 values per sample out. False when a sample's Pf, Pb or
// Pf + Pb is not positive definite and the sample needs their combination (both solutions converged, or
// neither): merged, the covariances and state are then left as they were.
bool vorna_mergeTimeSlot(const TimeSlotMergeInputs& in, double* work, double* merged, double* mergeCovariance,
                         MergeState& state, double* sampleCovariances = nullptr);

#endif  // VORNA_TIME_SLOT_MERGE_H
