// Forward/backward smoothing exports: the restart for the backward pass and the merge of one time slot.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "vorna/attitude.h"
#include "vorna/backward_start.h"
#include "vorna/core/corrected_navigation.h"
#include "vorna/core/kalman_state_layout.h"
#include "vorna/merge_error_states.h"
#include "vorna/time_slot_merge.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr int kMergeBufferMissing = 4;
constexpr double kBackwardHorizontalSdMetres = 1001.2773940345369;
constexpr double kTwoDegrees = 0.03490658503988659;
// m/s: the backward run starts from the forward run's last speed and knows nothing better of it than a
// vehicle's speed. 10 m/s spread the unscented filter's sigma points some 50 m/s about the speed of a
// land vehicle at 6 m/s, far beyond where the transverse constraint's model is linear, and its lateral
// measurements walked the speed along the track away in the 30 s before the second fix (58 m off).
constexpr double kBackwardVelocitySd = 3.0;
// rad: the backward run's level deviation, that which the forward run gives for the level it hands over
// (per axis, the larger; at most 2°). A level of 2° about one known to a thousandth of a degree spread the
// sigma points' horizontal accelerations over 1 m/s²: the fix that followed the backward run's first laid
// its offset on the level, and the speed it took was further off than the forward run's (1.4 m between
// fixes a minute apart at sea, 1 m every 30 s on land).
double backwardLevelSd(const KalmanState& forward) {
  const double* p = forward.covariance;  // deg² for the attitude
  const double variance = std::max(p[7 + kMaxStateCount * 7], p[8 + kMaxStateCount * 8]);
  const double sd = std::sqrt(variance) / vorna_constants::kRadToDeg;
  return std::isfinite(sd) && sd > 0.0 ? std::min(sd, kTwoDegrees) : kTwoDegrees;
}

// One slot's merge into the work store; mergeCovariance (the last sample's 28 values) or
// sampleCovariances (28 per sample) may be null.
VORNA_Status mergeSlot(const double* forwardStates, const double* backwardStates,
                       const double* forwardCovariance, const double* backwardCovariance,
                       const double* forwardEndCovariance, const double* backwardEndCovariance,
                       double* mergedStates, double* mergeCovariance, double* sampleCovariances) {
  VornaState& s = vorna_state();
  if (!s.heap.mergeWorkBuffer) {
    s.heap.mergeWorkBuffer.reset(new (std::nothrow) double[kMergeSlotCapacity * kNavigationStateSize]);
  }
  if (!s.heap.mergeWorkBuffer) return kMergeBufferMissing;
  if (forwardStates == nullptr || backwardStates == nullptr || forwardCovariance == nullptr ||
      backwardCovariance == nullptr || forwardEndCovariance == nullptr || backwardEndCovariance == nullptr ||
      mergedStates == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  const int n = s.configuration.kalmanImuCount;
  // The work store holds one slot of at most 2400 samples; a longer slot is refused, not overrun.
  if (n <= 0 || n > kMergeSlotCapacity) return VORNA_STATUS_BAD_PARAMETER;
  TimeSlotMergeInputs in;
  in.forward = forwardStates;
  in.backward = backwardStates;
  in.forwardCovariance = forwardCovariance;
  in.backwardCovariance = backwardCovariance;
  in.forwardEndCovariance = forwardEndCovariance;
  in.backwardEndCovariance = backwardEndCovariance;
  in.n = n;
  in.diagonalCovarianceOnly = s.configuration.diagonalCovarianceOnly != 0;
  in.errorModel = s.core.kalman.errorModel == 5 ? 5 : 1;
  if (s.libraryConstants.defaultRejectionThreshold > 0.0)
    in.consistencyThreshold = s.libraryConstants.defaultRejectionThreshold;
  double last[kMergeCovarianceCount];
  // A singular covariance would give infinities or NaN for states and covariance alike.
  if (!vorna_mergeTimeSlot(in, s.heap.mergeWorkBuffer.get(), mergedStates,
                           mergeCovariance != nullptr ? mergeCovariance : last, s.core.merge,
                           sampleCovariances)) {
    return VORNA_STATUS_ERROR;
  }
  return VORNA_STATUS_OK;
}

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_FwdBwdMergeTimeSlotSamples(
    const double* forwardStates, const double* backwardStates, const double* forwardCovariance,
    const double* backwardCovariance, const double* forwardEndCovariance, const double* backwardEndCovariance,
    double* mergedStates, double* sampleCovariances) {
  if (sampleCovariances == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  return mergeSlot(forwardStates, backwardStates, forwardCovariance, backwardCovariance, forwardEndCovariance,
                   backwardEndCovariance, mergedStates, nullptr, sampleCovariances);
}

VORNA_API VORNA_Status VORNA_FwdBwdMergeOneTimeSlot(const double* forwardStates, const double* backwardStates,
                                                    const double* forwardCovariance,
                                                    const double* backwardCovariance, double* mergedStates,
                                                    double* mergeCovariance) {
  if (mergeCovariance == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  return mergeSlot(forwardStates, backwardStates, forwardCovariance, backwardCovariance, forwardCovariance,
                   backwardCovariance, mergedStates, mergeCovariance, nullptr);
}

VORNA_API VORNA_Status VORNA_InitBwdStpFwdBwdMode(void) {
  VornaState& s = vorna_state();
  double record[kNavigationStateSize];
  vorna_fullyCorrectedNavigationState(s, record);
  const BackwardStartConditions start =
      vorna_backwardStartConditions(s, record, vorna_backwardStartUncertainty());
  VORNA_SaveVornaConfig();

  // The forward run's own records, changed only in the start values: everything else the forward run
  // was given (IMU rate, system model, state groups, pre-correction, ...) holds for the backward run.
  VORNA_InitStructure init = s.initParameters;
  VORNA_ExtendedInitStructure extended = s.extendedInitParameters;
  init.latitude = start.latitude;
  init.longitude = start.longitude;
  init.altitude = start.altitude;
  init.heading = start.headingInFrame - start.minusAzimuthOffset;
  init.roll = start.roll;
  init.pitch = start.pitch;
  for (int i = 0; i < 3; ++i) init.velocity[i] = start.velocity[i];
  init.wanderAngle = start.minusAzimuthOffset;
  const std::int32_t alignment = s.configuration.alignmentState;
  init.alignmentState = alignment >= 0 && alignment <= 3 ? alignment : 4;
  init.smoothingFactor = 1.0;
  init.backwardRun = 1;
  init.internalSensorFrame = s.configuration.internalSensorFrameFlag == 1 ? 0 : 1;

  extended.horizontalPositionSd = kBackwardHorizontalSdMetres;
  extended.altitudeSd = 100.0;
  for (double& sd : extended.velocitySd) sd = kBackwardVelocitySd;
  extended.levelSd = backwardLevelSd(s.core.kalman);
  extended.headingSd = kTwoDegrees;
  extended.headingAlignment = 0;
  extended.restoreAttitudeMode = 0;

  // Settings the snapshot does not hold but the whole-state reset would clear: the tuning of the
  // advanced parameters and the run settings given by setters after the forward initialisation.
  const FilterTuning tuning = s.tuning;
  const ConfigurationState before = s.configuration;

  VORNA_PreInitialize();
  // The initialisation builds the backward run's first sigma points from the tuned initial deviations of
  // the state groups (the IMU's bias figures): with the reset ones a bias the forward run had to learn
  // from its figures would start here as known to a hundredth of a degree an hour.
  s.tuning = tuning;
  const VORNA_Status status = VORNA_Initialize(&init, &extended);
  VORNA_RestoreVornaConfig();
  ConfigurationState& c = s.configuration;
  s.tuning = tuning;
  c.diagonalCovarianceOnly = before.diagonalCovarianceOnly;
  c.rangeSortingById = before.rangeSortingById;
  c.gravityAnomaly = before.gravityAnomaly;
  c.deflectionOfVertical[0] = before.deflectionOfVertical[0];
  c.deflectionOfVertical[1] = before.deflectionOfVertical[1];
  c.imuPreCorrectionEnabled = before.imuPreCorrectionEnabled;
  c.heaveComputationOff = before.heaveComputationOff;
  c.smoothingFactor = 1.0;
  return status;
}

}  // extern "C"
