// What the alignment, levelling, first-fix, reset and correction-propagation stages of the IMU step keep
// from sample to sample (part of the IMU step's record; zero after the whole-state initialisation).
#ifndef VORNA_CORE_ALIGNMENT_STATE_H
#define VORNA_CORE_ALIGNMENT_STATE_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"

// Why the reset decision was taken: the alignment advanced a phase, or an error estimate crossed its
// limit (heading, attitude, horizontal speed, horizontal position).
constexpr std::uint8_t kResetCauseAlignmentPhase = 1;
constexpr std::uint8_t kResetCauseHeading = 2;
constexpr std::uint8_t kResetCauseAttitude = 3;
constexpr std::uint8_t kResetCauseSpeed = 4;
constexpr std::uint8_t kResetCausePosition = 5;

struct AlignmentStageState {
  // Alignment states and the working copy of the Kalman request.
  std::uint8_t statusInitialised;
  std::uint8_t stateChanged;
  std::uint8_t stage2Reached;
  std::uint8_t stage3Reached;
  std::int32_t phaseTransition;
  std::int32_t likelihoodMode;
  std::uint8_t phaseChangedWithoutAiding;
  std::uint8_t aidingEnables[10];
  // Levelling.
  std::uint8_t levellingInitialised;
  std::uint8_t levellingDone;
  double specificForceSum[3];
  // Restore-attitude check.
  double initialRoll;
  double initialPitch;
  double initialHeading;
  std::uint8_t restoreWindowActive;
  std::uint8_t restoreAttitudeFailed;
  // First position fix.
  std::uint8_t firstFixProcessed;
  std::uint8_t fixCaptured;
  std::uint8_t firstFixAccepted;
  double fixLatitude;
  double fixLongitude;
  // Reset: the decision held between Kalman cycles, and a reset waiting for the cycle's estimate.
  std::uint8_t resetDecision;
  std::uint8_t resetCause;  // kResetCause* of the decision, 0 without a reset
  std::uint8_t resetPending;
  std::uint32_t resetCount;
  // Correction propagation.
  double correctionAtCycle[kMaxStateCount];
  double velocityErrorSum[3];
  std::uint8_t velocityErrorSumInitialised;
  double previousAttitudeQuat[4];  // q_bv of the previous sample
  std::uint8_t previousAttitudeKnown;
};

#endif  // VORNA_CORE_ALIGNMENT_STATE_H
