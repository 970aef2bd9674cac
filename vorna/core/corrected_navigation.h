// Corrected navigation step of the IMU step: the strapdown solution advanced to the sample, the Kalman
// correction faded in and applied, the validity guard, and every navigation output of the sample.
#ifndef VORNA_CORE_CORRECTED_NAVIGATION_H
#define VORNA_CORE_CORRECTED_NAVIGATION_H

#include <cstdint>

#include "vorna/core/increment_preparation.h"
#include "vorna/core/kalman_correction.h"
#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/validity_guard.h"
#include "vorna/navigation_frame.h"

struct VornaState;

inline constexpr int kRawNavigationStateCount = 15;
inline constexpr int kPreparedUserDataCount = 31;

// The inertial (uncorrected) navigation record.
struct InertialNavigationRecord {
  double latitude;
  double longitude;
  double altitude;
  double velocity[3];  // north, west, up
  double heading;
  double roll;
  double pitch;
};

// Angles and scale factor of a corrected sensor misalignment.
struct SensorCalibrationRecord {
  double headingMisalignment;
  double pitchMisalignment;
  double scaleFactor;
};

// Every published output of the sample.
struct SampleOutputs {
  // Corrected navigation.
  double azimuthOffset;       // C
  double minusAzimuthOffset;  // −C
  double latitude;
  double longitude;
  double headingInFrame;  // ψ_v
  double heading;
  double roll;
  double pitch;
  double frameToGeographicQuat[4];   // qz(−C/2)
  double geographicAttitudeQuat[4];  // q_nb, body to geographic
  double bodyAttitudeQuat[4];        // conj(q_nb)
  double geographicVelocity[3];      // north, west, up
  // The navigation state record: q_Geo,v, altitude, velocity (v), q_bv, body rate.
  double navigationState[kRawNavigationStateCount];
  InertialNavigationRecord inertial;
  // Rotation rates (rad/s).
  double bodyRate[3];                 // ω1
  double frameRate[3];                // ω_v = R(q_bv)ᵀ·ω1
  double earthRelativeFrameRate[3];   // ω_v − Ω_v
  double earthRelativeFrameAngle[3];  // its running integral
  double earthRateInBody[3];
  double earthRelativeBodyRate[3];  // ω_eb
  double earthRelativeBodyRateChange[3];
  double rawBodyRate[3];
  double rawBodyRateMinusEarth[3];
  double geographicRate[3];
  double geographicRawRate[3];
  double geographicAngularAcceleration[3];
  double bodyAngularAcceleration[3];
  double geographicRateSecondDifference[3];
  // Accelerations.
  double bodyVelocity[3];
  double accelerationFromSpeed[3];
  double rawSpecificForce[3];
  double bodyAcceleration[3];
  double geographicAcceleration[3];
  double geographicAccelerationChange[3];
  double gravityMagnitude;
  // Custom outputs: polar and transverse coordinates, distance travelled.
  double polarX;
  double polarY;
  double transverseLatitude;
  double transverseLongitude;
  double transverseAzimuthOffset;
  double transverseHeading;
  double yawRate;
  double velocityAlongTransverseMeridian;
  double velocityAcrossTransverseMeridian;
  double customValues[3];
  double customSpeedNorm;
  double distance[3];  // north, west, up (m)
  // Constant-alignment countdown.
  double alignmentRemaining;
  std::uint8_t alignmentInProgress;
  // IMU error estimates.
  double totalGyroBias[3];
  double gyroScaleFactor[3];
  double totalAccelerometerBias[3];
  double accelerometerScaleFactor[3];
  double waterCurrent[2];
  // Sensor calibrations and lever arms.
  SensorCalibrationRecord speedSensor;
  SensorCalibrationRecord odometer;
  double leverArms[12];  // groups 16 (3), 17 (2), 18, 19 (2), 20, 21 (3)
  // Copies of the Kalman states (unfaded).
  double baseStates[kBaseStateCount];
  double gyroBiasStates[3];
  double gyroScaleFactorStates[3];
  double accelerometerBiasStates[3];
  double accelerometerScaleFactorStates[3];
  double speedCalibrationStates[5];  // group 5 (2), then three values from the start of group 4
  double currentStates[2];
  double displacementCalibrationStates[5];  // group 15 (2), then three values from the start of group 14
  double preparedUserData[kPreparedUserDataCount];
};

// Values of the sample taken for the Kalman cycle on the sample that closes it.
struct KalmanSampleSnapshot {
  std::uint8_t kalmanFallback;
  double frameToGeographicQuat[4];
  double minusAzimuthOffset;
  double heading;
  double roll;
  double pitch;
  double latitude;
  double longitude;
  double minusAzimuthOffsetCopy;
  double geographicVelocity[3];
  double transverseHeading;
};

struct FadeMemory {
  std::uint8_t initialised;
  double count1;
  double count2;
  double increment1[kBaseStateCount];
  double increment2[kBaseStateCount];
};

// What the outputs derived on demand are computed from: the published sample's values of them.
struct DeferredOutputInputs {
  double positionQuat[4];  // of the guarded solution
  double attitudeQuat[4];
  double velocity[3];
  double advancedPositionQuat[4];  // the strapdown quaternions brought to the sample
  double advancedAttitudeQuat[4];
  double strapdownVelocity[3];
  double strapdownAltitude;
  std::uint8_t speedSensorValid;  // whether the speed sensor of the calibrated slot exists
  double speedMisalignment[4];
  double speedScaleFactor;
  double odometerMisalignment[4];
  double odometerScaleFactor;
};

// Memory of the step, kept from sample to sample.
struct CorrectedNavigationMemory {
  FadeMemory fade;
  LastValidSolution lastValid;
  double previousAngleIncrement[3];
  double previousBodyVelocity[3];
  double previousEarthRelativeBodyRate[3];
  double previousGeographicRate[3];
  double secondPreviousGeographicRate[3];
  double previousGeographicAcceleration[3];
  double previousTransverseHeading;
  double earthRelativeFrameAngle[3];
  double distance[3];
  double previousGeographicVelocity[3];
  std::uint8_t distanceStarted;
  double alignmentRemaining;
  std::uint8_t alignmentCountdownStarted;
  std::uint8_t alignmentInProgress;
  KalmanSampleSnapshot kalmanSnapshot;
};

// Corrected-navigation sub-step: outputs with their two enable flags, and its persistent memory.
struct CorrectedNavigationState {
  std::uint8_t outputEnable[2];
  CorrectedNavigationMemory memory;
  double advancedAttitudeQuat[4];  // the strapdown quaternions brought to the sample
  double advancedPositionQuat[4];
  CorrectedSolution corrected;
  GuardOutput guarded;
  GuardFlags flags;  // published every sample
  double fadeResidual[kBaseStateCount];
  // Published when the guard did not fall back. The angles, geodetic coordinates and calibration
  // angles that no later sample needs are left out while their flags are set, and computed from
  // deferredInputs when first read (vorna_publishedOutputs, vorna_publishedPreparedUserData); readers
  // go through those two.
  mutable SampleOutputs outputs;
  mutable std::uint8_t preparedPending;   // latitude, pitch and their places in the prepared user data
  mutable std::uint8_t remainderPending;  // longitude, roll, inertial record, polar and transverse
                                          // coordinates, sensor calibration angles
  DeferredOutputInputs deferredInputs;
  // Published only under a calibration instruction 1 to 3 with the matching calibrated slot.
  SensorCalibrationRecord speedCalibrationNav;
  SensorCalibrationRecord odometerCalibrationNav;
  LblBeaconTable beacons;
  // For the Kalman cycle and the altitude/depth step.
  double angleIncrementChange[3];  // (Δθ − previous Δθ)·f_s
  double angleIncrement[3];
  double guardedVerticalVelocity;
  // Inputs of the custom output left by other stages.
  double customInputs[3];
  double customSpeeds[2];
};

// The strapdown quaternions brought to the sample with the pending frame rotation and displacement
// of the interval (no normalisation).
void vorna_advanceStrapdownQuaternions(const StrapdownState& strapdown, double* attitudeQuat,
                                       double* positionQuat);

// The navigation state record (the layout of the published one) with every correction of the Kalman
// cycles applied in full: the published record fades a new correction in over the smoothing time,
// and until the next sample it lacks the correction of a Kalman cycle just made. The
// forward/backward merge needs the state that the filter's covariance describes.
void vorna_fullyCorrectedNavigationState(const VornaState& s, double* state);

// The outputs of the published sample, complete.
const SampleOutputs& vorna_publishedOutputs(const CorrectedNavigationState& state);
// Its prepared user data (kPreparedUserDataCount values), complete; the rest of the outputs may still
// wait for their first reader.
const double* vorna_publishedPreparedUserData(const CorrectedNavigationState& state);

// One sample. increments: the prepared increments of the sample; frameRate: the rotation rate Ω_v of
// the computation frame (rad/s).
void vorna_correctedNavigationStep(VornaState& s, const PreparedIncrements& increments, bool kalmanCycleDue,
                                   const double* frameRate);

#endif  // VORNA_CORE_CORRECTED_NAVIGATION_H
