/*
 * Decides which settings outlive a run and supplies the values a record starts with. Clearing
 * copies the kept members into a zeroed record and writes that record back, so whatever the copy
 * list leaves out falls to zero. The load record also starts from zero, receives its non-zero
 * defaults and takes its time bases from the same reset that can be called alone.
 */
#include "vorna/configuration_state.h"

#include <cstring>

#include "vorna/core/record_helpers.h"

// Members not named here keep whatever the target held. Assigning the whole struct instead would
// carry the run settings across too.
void vorna_copyKeptConfiguration(const ConfigurationState& from, ConfigurationState& to) {
  vorna_copyArray(from.computationalOptions, to.computationalOptions);
  to.minimumSdSetup = from.minimumSdSetup;
  to.maximumSdSetup = from.maximumSdSetup;
  to.positionPrioritySetup = from.positionPrioritySetup;
  to.gnssQualitySetup = from.gnssQualitySetup;
  to.rejectionThresholdSetup = from.rejectionThresholdSetup;
  to.positionSensorPriority = from.positionSensorPriority;
  to.systemTypeInternal = from.systemTypeInternal;
  to.applicationInternal = from.applicationInternal;
  to.inconsistencyCoefficient = from.inconsistencyCoefficient;
  to.attenuationThreshold = from.attenuationThreshold;
  vorna_copyArray(from.currentParameters, to.currentParameters);
  vorna_copyArray(from.bodyQuat, to.bodyQuat);
  vorna_copyArray(from.vehicleQuat, to.vehicleQuat);
  vorna_copyArray(from.adapterPlateQuat, to.adapterPlateQuat);
  vorna_copyArray(from.basePlateQuat, to.basePlateQuat);
  vorna_copyArray(from.platformOrientationQuat, to.platformOrientationQuat);
  to.roughBodyMisalignment = from.roughBodyMisalignment;
  vorna_copyArray(from.fineBodyMisalignment, to.fineBodyMisalignment);
  vorna_copyArray(from.bodyLeverArm, to.bodyLeverArm);
  to.gnssMode = from.gnssMode;
  to.internalSensorFrameFlag = from.internalSensorFrameFlag;
  to.emulationMode = from.emulationMode;
  to.vehicleType = from.vehicleType;
  to.navigationMode = from.navigationMode;
  to.zuptModeInternal = from.zuptModeInternal;
  to.smoothingFactor = from.smoothingFactor;
  to.timeDirection = from.timeDirection;
  to.imuPreCorrectionEnabled = from.imuPreCorrectionEnabled;
  to.imuRate = from.imuRate;
  to.imuPeriod = from.imuPeriod;
  to.frameUpdatePeriod = from.frameUpdatePeriod;
  to.kalmanPeriod = from.kalmanPeriod;
  to.signedFrameUpdatePeriod = from.signedFrameUpdatePeriod;
  to.signedKalmanPeriod = from.signedKalmanPeriod;
  to.frameUpdateImuCount = from.frameUpdateImuCount;
  to.kalmanImuCount = from.kalmanImuCount;
}

void vorna_clearRunConfiguration(ConfigurationState& configuration) {
  // The intermediate record is needed because the argument is both the source of the kept values
  // and the target of the clearing.
  ConfigurationState cleared{};
  vorna_copyKeptConfiguration(configuration, cleared);
  configuration = cleared;
}

// These values depend on one another: 0.1 / 0.01 is 10 samples, 1.0 / 0.01 is 100 samples, and a
// period of 0.01 s is 100 Hz. Change them together.
void vorna_resetTimeBases(ConfigurationState& c) {
  c.imuRate = 100;
  c.imuPeriod = 0.01;
  c.frameUpdatePeriod = 0.1;
  c.kalmanPeriod = 1.0;
  c.signedFrameUpdatePeriod = 0.1;
  c.signedKalmanPeriod = 1.0;
  c.frameUpdateImuCount = 10;
  c.kalmanImuCount = 100;
  c.timeDirection = 0.01;
}

ConfigurationState vorna_configurationAtLoad() {
  // Each member assigned below is a kept one; the run settings stay at zero.
  ConfigurationState c{};
  for (auto& option : c.computationalOptions) option = 1;
  c.minimumSdSetup = kSetupUser;
  c.maximumSdSetup = kSetupUser;
  c.positionPrioritySetup = kSetupDefault;
  c.gnssQualitySetup = kSetupDefault;
  c.rejectionThresholdSetup = kSetupDefault;
  c.positionSensorPriority = 15;
  c.systemTypeInternal = 7;
  c.applicationInternal = 1;
  c.inconsistencyCoefficient = 100.0;
  c.attenuationThreshold = 3.0;
  c.currentParameters[0] = 0.5;
  c.currentParameters[1] = 10800.0;
  c.currentParameters[2] = 200000.0;
  // Value initialisation leaves the quaternions all zero, which is not a rotation, so each one
  // needs an explicit identity.
  vorna_setIdentityQuat(c.bodyQuat);
  vorna_setIdentityQuat(c.vehicleQuat);
  vorna_setIdentityQuat(c.adapterPlateQuat);
  vorna_setIdentityQuat(c.basePlateQuat);
  vorna_setIdentityQuat(c.platformOrientationQuat);
  // Equals 0.01 / 1.0, the IMU period over the Kalman period set below, and reads back as a
  // smoothing time of 1 s.
  c.smoothingFactor = 0.01;
  vorna_resetTimeBases(c);
  return c;
}
