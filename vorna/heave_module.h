// Heave and ship-motion module: heave, surge and sway of the centre of gravity and of monitoring points
// at IMU rate, with a phase-compensation delay that follows the measured wave period, a delayed heave
// of better quality from a forward-backward filtered 100-second window, and a delayed copy of the
// real-time heave.
//
// Its input is the gravity-compensated motion of the IMU: the velocity increment of the sample's
// kinematic acceleration (specific force less gravity, body frame, m/s) and the angle increment (rad).
// Quaternions inside the module are stored scalar last: (x, y, z, w).
#ifndef VORNA_HEAVE_MODULE_H
#define VORNA_HEAVE_MODULE_H

#include <cstdint>

#include "vorna/heave_filters.h"

struct VornaState;

inline constexpr int kHeavePointCount = 5;     // four lever-arm points and the IMU point
inline constexpr int kHeaveLeverArmCount = 4;  // points addressable by their lever arm
inline constexpr int kHeaveDelayRingSize = 1000;
inline constexpr int kDelayedHeaveRingSize = 2500;  // 100 s at 25 Hz
inline constexpr int kWaveRingSize = 2048;
inline constexpr int kWaveTransformSize = 512;
inline constexpr int kMaxHeaveBlockLength = 64;
inline constexpr int kHeaveBlockSize = 2 * kMaxHeaveBlockLength + 1;
inline constexpr std::int32_t kHeaveNotValid = 8;  // status bit while the heave is not yet valid

// Quaternion operations in scalar-last order.
// out = c·(b ⊗ a) + d·out (c = 0 leaves d·out; d = 0 clears out first).
void vorna_quatProductAdd(const double* a, const double* b, double* out, double c, double d);
// out = a·x + b·y.
void vorna_quatLinearCombine(const double* x, const double* y, double* out, double a, double b);
// out = q ⊗ v ⊗ q* / |q|² (by 1 when |q| is 0); v and out are (x, y, z, 0).
void vorna_quatRotateScalarLast(double* out, const double* v, const double* q);

struct WaveSpectrumEstimator {
  double ring[kWaveRingSize];
  std::int32_t writeIndex;
  std::int32_t readIndex;
  std::int32_t received;
  std::uint8_t filled;
  std::int32_t stage;  // 1 copy, 2 transform passes, 3 analysis
  std::int32_t pass;
  double real[kWaveTransformSize];
  double imaginary[kWaveTransformSize];
  double dominantPeriod;  // s
  double peakMagnitude;
  double shortestPeriod;  // s, the shortest significant period P
  std::uint8_t shortestPeriodValid;
};

struct HeavePoint {
  double position[4];  // heading-aligned frame: surge, sway, heave, 0
  double previousPosition[4];
  double velocity[4];
  double previousVelocity[4];
  HighPass1 verticalHighPass;
  Biquad verticalSecondOrder;
  HighPass1 xHighPass;
  Biquad xSecondOrder;
  HighPass1 yHighPass;
  Biquad ySecondOrder;
  double ring[kHeaveDelayRingSize];  // vertical position, for the phase-compensation delay
};

// The negated centre of gravity, the IMU period and the previous angle increment.
struct CentreOfGravityRecord {
  double negatedCentreOfGravity[3];
  double period;  // s
  double previousAngleIncrement[4];
};

struct HeaveModuleState {
  std::int32_t fs;  // Hz
  std::int32_t stage;
  std::int32_t settlingCounter;
  std::int32_t validityCounter;
  std::int32_t decimationCounter;
  std::int32_t twoHertzCounter;
  std::int32_t status;
  std::int32_t heaveTuningShort;
  std::int32_t blockLength;  // e
  double attitude[4];        // body to level frame with the heading from north, scalar last
  double specificForce[3];   // at the centre of gravity, level frame
  double centreOfGravity[4];
  double leverArms[kHeavePointCount][4];
  // Real-time chain of the centre of gravity.
  double surge, sway, heave;
  double vx, vy, vz;
  LeakyIntegrator xLeaky, yLeaky, zLeaky;
  HighPass1 xHighPass2000, yHighPass2000, zHighPass2000, zHighPass1000;
  Biquad heaveIntegrator, surgeIntegrator, swayIntegrator;
  HighPass1 surgeHighPass50, swayHighPass50;
  HeavePoint points[kHeavePointCount];
  std::int32_t ringWrite, ringRead;
  double targetDelay, smoothedDelay;  // s
  std::int32_t delaySamples, previousDelaySamples;
  double realTimeHeave;  // point 3's vertical position, fed to the delayed real-time ring
  // Delayed heave.
  double delayedRing[kDelayedHeaveRingSize];
  std::int32_t delayedWrite, delayedCount;
  std::int32_t backwardStart, backwardProgress, holdOff;
  std::uint8_t backwardActive;
  double newBlock[kHeaveBlockSize], tailBlock[kHeaveBlockSize], blendBlock[kHeaveBlockSize];
  double publishedBlock[kHeaveBlockSize];
  std::int32_t outputIndex;
  double delayedHeave, delayedSlope;
  HighPass1 causalHighPass;
  Biquad causalIntegrator;
  HighPass1 leverHighPass[3];
  Biquad leverSecondOrder;
  HighPass1 backwardHighPass[3];
  Biquad backwardSecondOrder;
  // Delayed real-time heave.
  double realTimeRing[kDelayedHeaveRingSize];
  std::int32_t realTimeWrite, realTimeRead, realTimeFill;
  double delayedRealTimeHeave, delayedRealTimeSlope;
  WaveSpectrumEstimator wave;
  CentreOfGravityRecord centreRecord;
};

// One published heave record: values first, the rate of each three places after it, the standard
// deviation field at 6.
struct HeaveRecord {
  double v[7];
};
enum HeaveRecordKind { kRealTimeHeave = 0, kDelayedHeave = 1, kDelayedRealTimeHeave = 2 };

// The records the module fills (current) and those the getters read (published), per point 0 to 4.
struct HeavePublication {
  HeaveRecord current[kHeavePointCount][3];
  HeaveRecord published[kHeavePointCount][3];
};

// Block length e of the delayed heave: 16 at 100 Hz, 32 at 50 Hz, else 64.
std::int32_t vorna_heaveBlockLength(std::int32_t fs);
// Sets every filter, counter and buffer for the rate; clears the geometry.
void vorna_heaveFiltersInitialize(HeaveModuleState& h, std::int32_t fs, bool tuningShort);
// One IMU sample. attitudeQuat: q_bv of the navigation state (scalar first); wanderAngle: of the frame.
void vorna_heaveModuleStep(HeaveModuleState& h, const double* velocityIncrement, const double* angleIncrement,
                           const double* attitudeQuat, double wanderAngle);
void vorna_waveSpectrumInitialize(WaveSpectrumEstimator& w);
// Returns true when the push completed a new estimate.
bool vorna_waveSpectrumPush(WaveSpectrumEstimator& w, double sample);
// Fills the current records from the module and copies them to the published ones.
void vorna_heavePublish(const HeaveModuleState& h, HeavePublication& p);

// Start of a run (VORNA_Initialize): clears the records, reserves the module when absent and sets it up
// afresh for the run's IMU rate, so that nothing carries over from an earlier run.
void vorna_heaveModuleInitialize(VornaState& state);
// The module's step of an IMU sample and the refresh of its records.
void vorna_heaveImuStep(VornaState& state, const double* velocityIncrement, const double* angleIncrement);

#endif  // VORNA_HEAVE_MODULE_H
