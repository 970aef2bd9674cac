// Life cycle of the library: versions, pre-initialisation, initialisation, termination.
#include <algorithm>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/kalman_outputs.h"
#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/sigma_points.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/whole_state_initialisation.h"
#include "vorna/geodesy.h"
#include "vorna/gravity_grid.h"
#include "vorna/heave_module.h"
#include "vorna/init_models.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

// A heading given more tightly than this counts as known. The limit itself does not: exactly 2 deg
// still allows alignment.
constexpr double kMinimumAlignedHeadingSd = 0.034906585039886556;  // 2 deg

bool isKnownImuRate(std::int32_t rate) {
  return rate == 1 || rate == 10 || rate == 50 || rate == 100 || rate == 200;
}

// Kinds are grouped by range, and unlisted ones such as 11 fall to 0. The kinds in the
// system-model table, 1, 2, 6 and 9, give classes 1, 2, 3 and 4.
std::int32_t imuKindClassOf(std::int32_t imuKind) {
  if (imuKind == 1) return 1;
  if (imuKind >= 2 && imuKind <= 4) return 2;
  if (imuKind >= 5 && imuKind <= 8) return 3;
  if (imuKind == 9) return 4;
  if (imuKind == 10) return 5;
  if (imuKind == 12) return 6;
  if (imuKind == 1000) return 7;
  return 0;
}

std::int32_t noiseClassOf(std::int32_t noiseClass) {
  if (noiseClass >= 1 && noiseClass <= 6) return noiseClass;
  if (noiseClass == 1000) return 7;
  return 0;
}

// Shifts the caller's numbering up by one, so that 1 stands for type 0 and for values out of
// range. A test for internal type 4 therefore means system type 3.
std::int32_t systemTypeInternalOf(std::int32_t systemType) {
  return systemType >= 1 && systemType <= 5 ? systemType + 1 : 1;
}

// The alignment state that a successful initialisation will leave.
std::int32_t effectiveAlignmentState(const ConfigurationState& c, const VORNA_InitStructure& init,
                                     const VORNA_ExtendedInitStructure& extended) {
  // Computed before anything is written, so it must mirror the steps in VORNA_Initialize that set
  // alignmentState. If the two drift apart, the hypotheses are chosen for a state the run does not
  // have.
  if (extended.headingSd < kMinimumAlignedHeadingSd || extended.restoreAttitudeMode == 1) {
    return 4;
  }
  // A value outside 0 to 4 means no request, and the state already in the configuration stays.
  return init.alignmentState >= 0 && init.alignmentState <= 4 ? init.alignmentState : c.alignmentState;
}

// Values that must not pass from one run to the next in a process: the initial uncertainties and their
// floors (only ever lowered by an initialisation), the frame-update rate and the time bases, the
// pre-correction switch, and the GNSS-quality set-up: the user quality table it selects is cleared with
// every run, so a "user" set-up kept alone would refuse every fix of the next run.
void resetRunCarryOver(VornaState& s) {
  // Only the members copied below are restored; the rest of libraryConstants keeps its current
  // values.
  const LibraryConstants atLoad = vorna_libraryConstantsAtLoad();
  s.libraryConstants.initialUncertainty = atLoad.initialUncertainty;
  s.libraryConstants.frameUpdateRate = atLoad.frameUpdateRate;
  vorna_resetTimeBases(s.configuration);
  s.configuration.imuPreCorrectionEnabled = 0;
  s.configuration.gnssQualitySetup = vorna_configurationAtLoad().gnssQualitySetup;
}

// Reads systemTypeInternal and applicationInternal, so both must already be set for this run. The
// comparisons with the floors need the values from before this call, which is why the floors are
// lowered last.
void storeInitialUncertainties(VornaState& s, const VORNA_InitStructure& init,
                               const VORNA_ExtendedInitStructure& extended) {
  ConfigurationState& c = s.configuration;
  InitialUncertainty& u = s.libraryConstants.initialUncertainty;
  u.horizontalPosition = extended.horizontalPositionSd / vorna_earth::kSemiMajorAxis;
  u.altitude = extended.altitudeSd;
  for (int k = 0; k < 3; ++k) u.velocity[k] = extended.velocitySd[k];
  u.level = extended.levelSd;
  // Internal 4 and 2 are system type 3 with application type 1. After the floors are lowered the
  // position could no longer lie below its own floor, and this branch would never run.
  if (c.systemTypeInternal == 4 && c.applicationInternal == 2 &&
      u.horizontalPosition < u.horizontalPositionFloor) {
    const double horizontalMetres = extended.horizontalPositionSd;
    for (int k = 0; k < 2; ++k) {
      // Equality with the floor picks out a velocity still at its default. With a position
      // deviation of 3 m, a default of 10 m/s becomes 3, while an entered 8 m/s stays. The
      // vertical component is left alone.
      if (u.velocity[k] == u.velocityFloor[k] && u.velocity[k] > horizontalMetres) {
        u.velocity[k] = horizontalMetres;
      }
    }
  }

  // Exactly one of the two heading members receives the deviation and the other becomes zero; the
  // root in VORNA_InitializeExtendedInitStructure relies on this.
  if (extended.headingAlignment == 1 && extended.restoreAttitudeMode == 0) {
    u.headingAligned = extended.headingSd;
    u.headingNotAligned = 0.0;
  } else {
    u.headingNotAligned = extended.headingSd;
    // This floor is 0 at load, and lowering could never move it from there. It first takes over
    // the aligned floor, 5 deg at load, and is then lowered as usual: a deviation of 1 deg brings
    // it to 1 deg. The copy must come before headingAlignedFloor is zeroed.
    if (!(u.headingNotAlignedFloor > u.headingAlignedFloor)) {
      u.headingNotAlignedFloor = u.headingAlignedFloor;
    }
    c.headingKnown = 1;
    u.headingAligned = 0.0;
    u.headingAlignedFloor = 0.0;
    if (init.backwardRun == 0 && extended.restoreAttitudeMode == 0) {
      s.core.imuStep.phaseWord = 5;
    }
  }
  u.extraSd1 = extended.extraSd1;
  u.extraSd2 = extended.extraSd2;

  // Floors are running minima: a larger or equal value leaves them unchanged.
  auto lower = [](double& floor, double value) {
    if (value < floor) floor = value;
  };
  lower(u.horizontalPositionFloor, u.horizontalPosition);
  lower(u.altitudeFloor, u.altitude);
  for (int k = 0; k < 3; ++k) lower(u.velocityFloor[k], u.velocity[k]);
  lower(u.levelFloor, u.level);
  lower(u.headingAlignedFloor, u.headingAligned);
  lower(u.headingNotAlignedFloor, u.headingNotAligned);
}

void initHeadingHypotheses(KalmanState& k, bool hypotheses) {
  k.hypothesisForm = hypotheses ? 1 : 0;
  for (int i = 0; i < kHypothesisSlots; ++i) {
    // The condition groups as (hypotheses or i == 0), so slot 0 stays enabled without hypotheses
    // and the filter keeps one active heading.
    k.hypothesisEnabled[i] = hypotheses || i == 0 ? 1 : 0;
  }
  // Each run ranks its hypotheses afresh (the backward run of a smoothing starts without any).
  std::fill_n(k.averageLogLikelihood, 3, 0.0);
  std::fill_n(k.likelihoodWeight, 3, 0);
  std::fill_n(k.cyclesWithMeasurements, 3, 0);
  std::fill_n(k.hypothesisRefuted, 3, 0);
  k.rankedCycles = 0;
  k.chosenHypothesis = 0;
  k.hypothesisDecided = 0;
  k.hypothesesUndecided = 0;
  k.hypothesisPhaseRan = hypotheses ? 1 : 0;
  k.foldedHeadingCorrection = 0.0;
}

}  // namespace

extern "C" {

// Points to a string literal, which the caller must neither change nor free.
VORNA_API const char* VORNA_GetVornaVersion(void) { return "2.23.3:12"; }

VORNA_API VORNA_Status VORNA_GetApiVersion(int32_t* version) {
  if (version == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *version = 12;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetBaseVersion(VORNA_BaseVersion* version) {
  if (version == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  version->majorMinor = 5890;
  version->patch = 3;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_PreInitialize(void) {
  VornaState& s = vorna_state();
  // VORNA_Initialize can lower the frame-update rate but not raise it. Without this reset, a run
  // at 1 Hz would leave the rate at 1 Hz for a following run at 100 Hz.
  resetRunCarryOver(s);
  vorna_initializeAllModules(s);
  vorna_initSigilModule(s);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_Initialize(VORNA_InitStructure* init, VORNA_ExtendedInitStructure* extended) {
  // Everything is checked before anything is written, so a refused call leaves the library and the
  // caller's records as they were.
  if (init == nullptr || extended == nullptr) {
    return VORNA_STATUS_BAD_INITIALIZATION;
  }
  VornaState& s = vorna_state();
  ConfigurationState& c = s.configuration;
  KalmanState& kalman = s.core.kalman;
  if (init->platformMount != 0 && init->platformMount != 1) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  // Built in a local copy, so that a refusal below leaves the layout of the state as it was.
  KalmanStateLayout layout = kalman.layout;
  // The system type is converted from the caller's record because the configuration still holds
  // that of the previous run.
  vorna_buildStateLayout(extended->stateGroupSwitches, systemTypeInternalOf(init->systemType) == 2, layout);
  // A layout beyond the hypothesis bank aligns without heading hypotheses: hypotheses run without its
  // groups, the IMU's biases, would learn a heading as if the biases were nought and keep it once they join.
  const bool hypotheses =
      effectiveAlignmentState(c, *init, *extended) <= 1 && vorna_layoutFitsCapacity(layout, true);
  // The earlier check includes the hypotheses and this one does not, so a layout that fits only
  // without them is accepted and simply runs without.
  if (!vorna_layoutFitsCapacity(layout, false)) {
    return VORNA_STATUS_BAD_PARAMETER;
  }

  // This changes the caller's own records, and does so before they are copied below, so the stored
  // parameters show alignment switched off. storeInitialUncertainties then takes its branch for a
  // known heading. A deviation of 1 deg ends up here.
  if (extended->headingSd < kMinimumAlignedHeadingSd) {
    extended->headingAlignment = 0;
    init->alignmentState = 4;
  }
  // Other values leave the switch as it is; it is cleared by resetRunCarryOver.
  if (extended->imuPreCorrection == 1) {
    c.imuPreCorrectionEnabled = 1;
  }
  std::memset(&s.imuPreCorrection, 0, sizeof(s.imuPreCorrection));
  // These copies are what VORNA_GetExtendedInitStructure and VORNA_GetInitParameters return later.
  std::memcpy(&s.extendedInitParameters, extended, sizeof(*extended));
  std::memcpy(&s.initParameters, init, sizeof(*init));

  c.noiseClassClass = noiseClassOf(init->noiseClass);
  c.imuKindClass = imuKindClassOf(init->imuKind);
  c.systemTypeInternal = systemTypeInternalOf(init->systemType);
  c.applicationInternal = init->applicationType == 1 ? 2 : 1;
  // The flag is the inverse of the caller's value, and anything but 0 or 1 keeps the former flag.
  if (init->internalSensorFrame == 0) {
    c.internalSensorFrameFlag = 1;
  } else if (init->internalSensorFrame == 1) {
    c.internalSensorFrameFlag = 0;
  }
  // An unlisted rate such as 60 runs as 100, while the stored copy of the init structure still
  // reads 60.
  c.imuRate = isKnownImuRate(init->imuRate) ? init->imuRate : 100;
  // Frame updates cannot come more often than IMU samples. From the load value of 10 Hz, an IMU at
  // 1 Hz lowers the rate to 1, and 10 Hz or more leaves it.
  if (c.imuRate < s.libraryConstants.frameUpdateRate) {
    s.libraryConstants.frameUpdateRate = c.imuRate;
  }
  c.smoothingFactor = init->smoothingDisabled != 0 ? 1.0 : init->smoothingFactor;
  c.diagonalCovarianceOnly = init->diagonalCovarianceOnly == 1 ? 1 : 0;
  c.backwardRun = init->backwardRun;

  // Placed after the internal system and application types, which it tests.
  storeInitialUncertainties(s, *init, *extended);

  if (init->alignmentState >= 0 && init->alignmentState <= 4) {
    c.alignmentState = init->alignmentState;
  }
  // Comes after the caller's alignment state so that restore mode overrides it with 4. At load
  // values the constant alignment lasts 30 s here instead of 300 s.
  if (extended->restoreAttitudeMode == 1) {
    c.restoreAttitude = 1;
    c.constantAlignmentDuration = s.libraryConstants.constantAlignmentDurationRestore;
    c.alignmentState = 4;
  } else {
    c.constantAlignmentDuration = s.libraryConstants.constantAlignmentDuration;
  }
  c.platformMountFlag = init->platformMount;

  // Initialisation models, in their order. The standard ZUPT set-up of the first initialisation, the
  // heave tuning, the heave module and the gravity grids join at the end with their modules.
  vorna_initParameterStore(s);
  // Sets the IMU, frame-update and Kalman periods. The window lengths, signed periods, vehicle
  // limits and ZUPT noise below all take them, so it has to run first.
  vorna_initTimeBases(s);
  vorna_initWindowLengths(c.imuPeriod, s.core.histories);
  // The checked layout enters the state here, ahead of the weights, error state and sigma points
  // that depend on it.
  kalman.layout = layout;
  std::memcpy(kalman.configuredGroups, layout.stateGroupEstimated, sizeof(kalman.configuredGroups));
  vorna_initFilterWeights(kalman.layout, kalman.weights);
  initHeadingHypotheses(kalman, hypotheses);
  // Sized for the largest layout; vorna_initErrorState fills it and vorna_initSigmaPoints reads it
  // further down.
  double x0[kMaxStateCount];
  vorna_initErrorState(s, x0);

  // Only the low byte decides the direction here: 1 runs backward, 256 does not.
  const bool backward = (init->backwardRun & 0xFF) != 0;
  // The direction is carried by separate signed copies, so the plain periods stay positive for
  // lengths and noise. At 100 Hz a backward run has -0.01 s here and 0.01 s in imuPeriod.
  c.timeDirection = backward ? -c.imuPeriod : c.imuPeriod;
  c.signedFrameUpdatePeriod = backward ? -c.frameUpdatePeriod : c.frameUpdatePeriod;
  c.signedKalmanPeriod = backward ? -c.kalmanPeriod : c.kalmanPeriod;

  s.core.navigationUpdate.vehicleLimits =
      vorna_initVehicleLimits(init->vehicleType, init->altitudeMode, c.imuPeriod);
  // The strapdown altitude and the vertical reference both take this sum, so they start out equal.
  const double altitude = init->altitude + c.geoidHeight;
  // The frame expects the heading in the computation frame, hence the added wander angle: heading
  // 0.5 with wander angle 0.1 is passed as 0.6. The line for navigationStartHeading takes the
  // angle off again.
  vorna_initNavFrame(s.core.strapdown, init->velocity, init->latitude, init->longitude, init->wanderAngle,
                     altitude, init->heading + init->wanderAngle, init->roll, init->pitch);
  s.core.imuStep.verticalReferenceAltitude = altitude;
  kalman.navigationStartHeading = vorna_attitudeHeading(s.core.strapdown.attitudeQuat) - init->wanderAngle;
  // A fix of the run's first instant, weighed at its first Kalman cycle, lies within the histories.
  const StrapdownState& start = s.core.strapdown;
  vorna_startNavigationHistories(
      {nullptr, start.attitudeQuat, start.positionQuat, start.velocity, start.altitude, nullptr},
      s.core.histories);
  // In the sensor slot table, slot 14 is kind 2, index 4.
  kalman.calibratedSensorSlot = 14;
  // Needs x0 and the hypothesis settings made above, and must precede the covariance, which is
  // computed from these points.
  vorna_initSigmaPoints(s, x0);
  vorna_initCovariance(kalman);
  s.core.imuStep.alignmentTime = vorna_alignmentTime(init->latitude);

  // States 0 and 1, the same bound that permits heading hypotheses. They switch on all six ZUPT
  // starter flags; otherwise the library defaults apply, which are zero at load.
  const bool coarse = c.alignmentState < 2;
  for (int k = 0; k < 6; ++k) {
    c.zuptStarterFlags[k] = coarse ? 1 : s.libraryConstants.zuptStarterFlagDefaults[k];
  }
  c.coarseAlignment = coarse ? 1 : 0;
  vorna_initZuptNoise(c.kalmanPeriod, s.zupt, kalman);
  vorna_initHorizontalCovariance(kalman.errorModel, init->heading, vorna_earth::kSemiMajorAxis, kalman);
  // Comes after the calls that build the covariance and its horizontal forms, so that the outputs
  // describe the new run.
  vorna_publishInitialCovariance(s);

  for (auto& value : c.sigilPreviousPosition) value = 0.0;
  vorna_heaveModuleInitialize(s);
  // Without the grid files the run goes on with the values given by the caller.
  vorna_prepareGravityGrids(s);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_Terminate(void) {
  VornaState& s = vorna_state();
  vorna_releaseHeapParts(s);
  // Cleared along with the heap parts, so that the flag does not outlast them. The stored init
  // parameters are not cleared here.
  s.configuration.gravityGridsLoaded = 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetInitParameters(VORNA_InitStructure* init) {
  if (init == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // Returns the record as VORNA_Initialize stored it, including an alignment state it forced to 4,
  // but not the fallback for an unlisted IMU rate.
  std::memcpy(init, &vorna_state().initParameters, sizeof(*init));
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetExtendedInitStructure(VORNA_ExtendedInitStructure* extended) {
  if (extended == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  std::memcpy(extended, &vorna_state().extendedInitParameters, sizeof(*extended));
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SaveVornaConfig(void) {
  vorna_saveConfiguration(vorna_state());
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_RestoreVornaConfig(void) {
  vorna_restoreConfiguration(vorna_state());
  return VORNA_STATUS_OK;
}

VORNA_API uint16_t VORNA_GetKalmanImuCount(void) { return vorna_state().configuration.kalmanImuCount; }

VORNA_API VORNA_Status VORNA_SetEmulationMode(int32_t mode) {
  vorna_state().configuration.emulationMode = mode;
  return VORNA_STATUS_OK;
}

// These entry points accept any arguments and report OK without reading them. The getters among
// them therefore write nothing into the caller's buffers.
VORNA_API VORNA_Status VORNA_PostInitialize(...) { return VORNA_STATUS_OK; }
VORNA_API VORNA_Status VORNA_SetBeaconPosition(...) { return VORNA_STATUS_OK; }
VORNA_API VORNA_Status VORNA_GetBeaconPosition(...) { return VORNA_STATUS_OK; }
VORNA_API VORNA_Status VORNA_SetCelerity(...) { return VORNA_STATUS_OK; }
VORNA_API VORNA_Status VORNA_GetCelerity(...) { return VORNA_STATUS_OK; }
VORNA_API VORNA_Status VORNA_SetExtSensorRefFrame(...) { return VORNA_STATUS_OK; }
VORNA_API VORNA_Status VORNA_GetExtSensorRefFrame(...) { return VORNA_STATUS_OK; }

}  // extern "C"
