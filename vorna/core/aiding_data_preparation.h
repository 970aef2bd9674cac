// Aiding-data preparation of every IMU sample, before the navigation update: stillness detection and
// the zero-update modes, the velocity-reference flag, the altitude slots (standard-deviation floors,
// pressure to depth, source selection by the altitude mode, rejections, holding until the Kalman
// cycle), the dead reckoning of the gyro-stabilised-mount algorithm and, on the Kalman cycle, the
// delayed data of every held altitude, the tests and choice of the altitude source and the
// vertical-channel gains.
#ifndef VORNA_CORE_AIDING_DATA_PREPARATION_H
#define VORNA_CORE_AIDING_DATA_PREPARATION_H

#include <cstdint>

#include "vorna/core/aiding_records.h"
#include "vorna/core/navigation_history.h"
#include "vorna/seawater.h"

struct VornaState;
struct DensityProfile;

// What the preparation hands on.
struct AidingPreparationOutputs {
  double gains[3];               // k_i, k_v, k_h of the vertical channel
  double processNoise[2];        // altitude and vertical-velocity variances
  double selectedValue;          // m
  std::uint16_t selectedSource;  // altitude slot, from 0
  double selectedSd;
  double weights[kAidingAltitudeSlotCount];         // 1 accepted, 2 rejected, 3 not tested
  std::int32_t modeUsed[kAidingAltitudeSlotCount];  // 0 none, 1 as altitude, 2 converted from pressure
};

// Everything the depth conversion needs besides the record: the profile (null when none is held) and
// the current time of the run (s).
struct DepthConversionContext {
  DepthModuleState* module;
  const DensityProfile* profile;
  std::int32_t depthMode;
  std::uint8_t interpolateProfiles;
  double currentTime;
};

// One sample. histories may be null: the delayed data are then those of the present instant.
void vorna_prepareAidingData(bool kalmanCycleDue, bool navigationCycleDue, KalmanInputRecord& input,
                             AidingPersistentRecord& record, const DepthConversionContext& depth,
                             const NavigationHistoryState* histories, AidingPreparationOutputs& outputs);

// The preparation on the library state: fills the Kalman input record, runs it and writes back the
// availability of the altitude and ZUPT slots, the altitude use of every altitude sensor and the
// resolved zero-update modes. The IMU step calls it first in every sample.
void vorna_altitudeDepthStep(VornaState& state, bool kalmanCycleDue, bool frameUpdateDue);

// The ZUPT starter: the automatic zero-update flag of the last Kalman cycle.
std::int32_t vorna_zuptStarterFlag(const VornaState& state);

// m/s: the speed below which the stillness test of the displacement takes the vehicle as still.
inline constexpr double kStillnessSpeed = 0.1;

// Stillness windows and thresholds: τ = (window · rate)² / 4, N = floor(window / T_K), at most 5.
double vorna_stillnessThreshold(double window, double rate);
int vorna_stillnessWindow(double window, double kalmanPeriod);

#endif  // VORNA_CORE_AIDING_DATA_PREPARATION_H
