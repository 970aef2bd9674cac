// Measurement models of the aiding kinds: from the unpacked sigma points (error quantities, one column
// per sigma point) and the nominal navigation values at the measurement's time, each model writes the
// measurement every sigma point predicts, the measured value and the noise factor into a KindPrediction
// (see measurement_prediction.h). The nominal values and their history lookup codes are the caller's:
// a model derives its validity from the codes it is given and uses nothing else of the library state.
//
// Frames and quaternions are those of attitude.h. Error quaternions of a sigma point are removed from a
// nominal quaternion by q ⊗ conj(δq); a sigma point's altitude is h − δh.
#ifndef VORNA_CORE_MEASUREMENT_MODELS_H
#define VORNA_CORE_MEASUREMENT_MODELS_H

#include <cstdint>

#include "vorna/core/measurement_prediction.h"
#include "vorna/core/state_packing.h"

// Window of the odometer and cross-track models: one second in 49 steps.
inline constexpr int kSpeedWindowSteps = 49;
inline constexpr double kSpeedWindowStep = 0.02040816326530612;

// Geometry helpers.
// Quaternion of three angles with the third taken as z/2 + offset.
void vorna_angleQuaternion(double* q, double x, double y, double z, double offset);
// out = R(q)ᵀ·(u, v, 0).
void vorna_rotateHorizontalInverse(const double* q, const double* uv, double* out);
// E(p)·v = R(p)ᵀ·v − v for p = (1 + q0, q1, q2, q3): q stores the scalar part as its offset from 1, so
// that the identity cancels exactly.
void vorna_errorRotation(const double* q, const double* v, double* out);

// Velocity error of a sigma point carried back by the age τ through its tilt: δv − τ·g·(2δq2, −2δq1, 0).
void vorna_tiltBackVelocityError(const StateQuantities& s, double age, double gravity, double* out);

// --- Horizontal position fixes ---
struct PositionFix {
  std::int32_t index;  // 1 takes the correlated GNSS noise and the lever-arm errors of sensor 1, 2 those of 2
  double latitude, longitude;   // the fix (rad)
  double sigmaNorth;            // m, second component
  double sigmaEast;             // m, first component
  double covariance;            // m²
  double positionQuat[4];       // q_P at the fix time
  double epochPositionQuat[4];  // q_P at the Kalman epoch
  double attitudeQuat[4];       // q_A at the fix time
  double altitude;              // h at the fix time
  double leverArm[3];           // antenna lever arm, body axes, body lever arm included (zero at the epoch)
  double leverArmSigma;         // m
  double latency;               // dt between the fix and the epoch (s)
  double curvature[9];          // F of the navigation state, column-major (1/m)
  int codes[4];
};
// The rotation that carries a sigma point's antenna position (or the fix) onto the nominal antenna
// position, as the first two components of its rotation vector in the local frame (rad).
void vorna_positionFixModel(const PositionFix& in, const SigmaPointQuantities& q, std::int32_t columns,
                            KindPrediction& out);
// Rotation vector of a quaternion, wrapped to the shorter rotation.
void vorna_quatToRotationVector(const double* q, double* phi);

// --- Speed sensors (one axis) ---
struct SpeedAxisInputs {
  double attitudeQuat[4];  // q_A at the measurement time
  double positionQuat[4];  // q_P at the measurement time
  double velocity[3];      // nominal velocity (vertical correction included)
  double angularRate[3];   // body rate
  double leverArm[3];
  double misalignmentQuat[4];
  double scaleFactor;
  double timeArgument;  // δ
  double direction;     // +1 forward, −1 backward
  double gravity;       // third component of the gravity vector
  double earthRate;
};
// Error of the speed along the sensor x axis predicted by one sigma point (all errors zero give 0).
// velocityError replaces the sigma point's own velocity error (through-water axes remove the current).
double vorna_speedAxisPrediction(const SpeedAxisInputs& in, const StateQuantities& s,
                                 const double* velocityError, const double* leverArmError);
// Nominal speed minus the speed predicted with the errors of one sigma point, with its misalignment
// error quaternion μ and scale-factor error δk.
double vorna_speedAxisDifference(const SpeedAxisInputs& in, const StateQuantities& s,
                                 const double* velocityError, const double* leverArmError,
                                 const double* misalignmentError, double scaleError);

struct SpeedMeasurement {
  SpeedAxisInputs axis;
  double measuredSpeed;
  double sigma;
  double bias;
  bool throughWater;          // the sigma points' water-current errors are removed
  bool scaleFactorState;      // this axis is the one whose scale factor the filter estimates
  bool calibrationEstimated;  // the speed scale-factor or misalignment group is estimated
  int codes[4];
};
void vorna_speedModel(const SpeedMeasurement& in, const SigmaPointQuantities& q, std::int32_t columns,
                      KindPrediction& out);

// --- Range to an acoustic beacon ---
struct BeaconRange {
  double beaconLatitude, beaconLongitude, beaconHeight;
  double range, sigma;
  double attitudeQuat[4];
  double positionQuat[4];
  double altitude;            // from the history
  double altitudeCorrection;  // last correction of the vertical channel
  double leverArm[3];         // transducer, body axes
  int codes[3];
};
// The range between the transducer and the beacon, both in exact earth-centred coordinates; the lever
// arm is turned rigidly into the earth frame through the sigma point's attitude and position.
void vorna_beaconRangeModel(const BeaconRange& in, const SigmaPointQuantities& q, std::int32_t columns,
                            KindPrediction& out);

// --- Range to an earth-fixed point with a common bias (group 12) ---
struct EarthFixedRange {
  double point[3];  // earth-centred
  double range, sigma;
  double positionQuat[4];
  double altitude;
  int codes[2];
};
void vorna_earthFixedRangeModel(const EarthFixedRange& in, const SigmaPointQuantities& q,
                                std::int32_t columns, KindPrediction& out);

// --- Altitude and depth ---
struct AltitudeMeasurement {
  std::int32_t index;  // 1..10; 1 and 2 take the estimated lever-arm errors of position sensors 1 and 2
  double altitude, sigma, offset, timeArgument;
  double direction;
  double altitudeCorrection;  // Δh of the vertical channel, ramped in over the first 0.1 s
  double attitudeQuat[4];
  double historyAltitude;
  double leverArm[3];  // already turned into the body frame and including the body lever arm
  double leverArmSigma;
  int codes[2];
};
void vorna_altitudeModel(const AltitudeMeasurement& in, const SigmaPointQuantities& q, std::int32_t columns,
                         KindPrediction& out);

// --- ZUPT pseudo-measurements ---
// Speed ZUPT, or with relative set the relative-speed ZUPT (the water current removed).
void vorna_speedZuptModel(const double* velocity, const double* sigma, bool relative,
                          const SigmaPointQuantities& q, std::int32_t columns, KindPrediction& out);
// Rotation ZUPT: the cycle's rotation (2·vec of the attitude increment) corrected by the gyro errors and
// turned into the earth frame must equal the earth rate; two rows are used.
void vorna_rotationZuptModel(const double* attitudeIncrement, const double* positionQuat,
                             const double* attitudeQuat, const double* sigma, const SigmaPointQuantities& q,
                             std::int32_t columns, KindPrediction& out);
void vorna_positionZuptModel(const double* reference, const double* sigma, const SigmaPointQuantities& q,
                             std::int32_t columns, KindPrediction& out);
void vorna_altitudeHoldModel(double reference, double altitude, double sigma, const SigmaPointQuantities& q,
                             std::int32_t columns, KindPrediction& out);

// --- Gyro reference direction ---
void vorna_gyroReferenceModel(const double* direction, std::uint32_t imuSampleCount,
                              const SigmaPointQuantities& q, std::int32_t columns, KindPrediction& out);

// --- External horizontal velocity ---
struct ExternalVelocity {
  double velocity[2];  // external horizontal velocity, geographic
  double noise[3];     // c1, c2, c3
  double headingVariance;
  double positionQuat[4];
  double navigationVelocity[3];
  int codes[4];
};
// A noise factor that is zero or not finite (the record unfilled) makes the measurement unusable.
void vorna_externalVelocityModel(const ExternalVelocity& in, const SigmaPointQuantities& q,
                                 std::int32_t columns, KindPrediction& out);

// --- Windows over the second before a measurement (transverse ZUPT and distance) ---
inline constexpr int kSpeedWindowSamples = 50;
struct SpeedWindow {
  double position[kSpeedWindowSamples][4];
  double attitude[kSpeedWindowSamples][4];
  double velocity[kSpeedWindowSamples][3];  // vertical-velocity correction included
  double rate[kSpeedWindowSamples][3];
};
struct NavigationHistoryState;
// Looks the window samples up at start + i·step (i = 0..49) and adds the vertical-velocity correction
// (the current one at or after the epoch, the previous one before it). Returns the validity of the
// first sample a history cannot serve (5 or 8), or 1.
std::int32_t vorna_lookupSpeedWindow(const NavigationHistoryState& histories, double kalmanPeriod,
                                     double start, double step, double currentCorrection,
                                     double previousCorrection, SpeedWindow& window);

// Mean lateral and vertical velocity in the odometer frame over the first 49 window samples, with the
// errors of one sigma point (and its misalignment error quaternion when not null); the vertical one
// without the sigma point's velocity error along the motion, which it cannot tell.
void vorna_odometerCrossVelocity(double delta, const SpeedWindow& window, const double* misalignmentQuat,
                                 double gravity, double direction, const StateQuantities& s,
                                 const double* misalignmentError, double* out);
// Mean forward odometer velocity over the window, nominal minus that of one sigma point.
double vorna_distanceIncrementDifference(double delta, const SpeedWindow& window, double earthRate,
                                         const double* leverArm, const double* misalignmentQuat,
                                         double scaleFactor, double direction, double gravity,
                                         const StateQuantities& s, const double* misalignmentError,
                                         double scaleError);

struct TransverseZupt {
  const SpeedWindow* window;
  std::int32_t validity;  // from the window lookups and the integrated-vector lookup
  double sigma[2];
  double misalignmentQuat[4];  // odometer misalignment
  double gravity, direction;
  bool misalignmentEstimated;
};
// No lateral and no vertical velocity in the odometer frame over the second before the epoch.
void vorna_transverseZuptModel(const TransverseZupt& in, const SigmaPointQuantities& q, std::int32_t columns,
                               KindPrediction& out);

struct DistanceMeasurement {
  const SpeedWindow* window;
  std::int32_t validity;
  double distance, sigma, timeArgument;
  double leverArm[3];
  double misalignmentQuat[4];
  double scaleFactor;
  double gravity, direction;
  bool calibrationEstimated;  // the displacement-sensor scale-factor or misalignment group is estimated
};
// The distance travelled along the sensor axis during the second before the distance's time.
void vorna_distanceModel(const DistanceMeasurement& in, const SigmaPointQuantities& q, std::int32_t columns,
                         KindPrediction& out);

#endif  // VORNA_CORE_MEASUREMENT_MODELS_H
