/*
 * Drives the library through one simulated run and reports how far its outputs lie from the
 * simulated truth. The constructor configures the library from the trajectory's state at time
 * zero, and `run` then advances it one IMU sample at a time through `feedOne`, with a Kalman cycle
 * after each `rate_` samples. The sample counter is the only clock: IMU intervals, epoch
 * boundaries and report times are all derived from it. `report` reads the outputs back and
 * compares them with the trajectory at that time. The filter state lives behind the C interface,
 * not in the `Mission` object.
 */
#include "vorna/tests/navigation/navigation_mission.h"

#include <cstdio>
#include <cstdlib>

namespace navigation_test {

namespace {

// Aborts the whole test process, so a mission cannot go on after a rejected call. Unlike the fatal
// gtest assertions, it can also be used in a constructor.
void check(VORNA_Status status, const char* what) {
  if (status != 0) {
    std::fprintf(stderr, "%s failed with %d\n", what, status);
    std::abort();
  }
}

}  // namespace

// The order matters: the structures are filled with defaults before single fields are overridden,
// and the sensor modes are set after `VORNA_Initialize`. The truth is read through `trajectory_`
// because the parameter is empty after the move.
Mission::Mission(std::unique_ptr<vorna_sim::Trajectory> trajectory, const MissionSettings& settings)
    : trajectory_(std::move(trajectory)), settings_(settings), random_(settings.seed) {
  // With the default errors the gyro biases are +1, -1, +1 deg/h and the accelerometer biases -50,
  // +50, -50 µg.
  const double signs[3] = {1.0, -1.0, 1.0};
  for (int i = 0; i < 3; ++i) {
    gyroBias_[i] = signs[i] * settings.imu.gyroBias;
    accelerometerBias_[i] = -signs[i] * settings.imu.accelerometerBias;
  }
  const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory_, 0.0);
  check(VORNA_PreInitialize(), "VORNA_PreInitialize");
  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
  check(VORNA_InitializeInitStructure(&init, 6), "VORNA_InitializeInitStructure");
  check(VORNA_InitializeExtendedInitStructure(&extended), "VORNA_InitializeExtendedInitStructure");
  init.imuRate = rate_;
  init.vehicleType = 0;
  init.latitude = truth.latitude;
  init.longitude = truth.longitude;
  init.altitude = truth.height;
  init.heading = truth.heading + settings.headingError;
  init.roll = truth.roll;
  init.pitch = truth.pitch;
  for (int i = 0; i < 3; ++i) init.velocity[i] = truth.velocity[i];
  init.alignmentState = settings.alignmentState;
  init.platformMount = settings.platformMount ? 1 : 0;
  // The outputs carry each new estimate at once (the smoothing fades it in over the cycle, and the
  // reported deviations describe the estimate, not the faded output).
  init.smoothingDisabled = settings.smoothOutputs ? 0 : 1;
  extended.headingSd = settings.headingSd;
  extended.headingAlignment = settings.alignmentState < 4 ? 1 : 0;
  extended.horizontalPositionSd = 1.0;
  if (settings.estimateBiases) {
    extended.stateGroupSwitches[0] = 1;  // gyro biases
    extended.stateGroupSwitches[2] = 1;  // accelerometer biases
  }
  const double gyroBias = 2.0, gyroNoise = settings.gyroNoiseSetting, accelerometerBias = 100e-6 * 9.80665;
  VORNA_SetAdvancedParameterValue("StdDevIniKalman.Gyro.Bias", &gyroBias);
  VORNA_SetAdvancedParameterValue("StdDevIniKalman.Gyro.Noise", &gyroNoise);
  VORNA_SetAdvancedParameterValue("StdDevIniKalman.Acc.Bias", &accelerometerBias);
  check(VORNA_Initialize(&init, &extended), "VORNA_Initialize");
  // The noise densities of the time update are taken from the parameters set after the initialisation.
  VORNA_SetAdvancedParameterValue("StdDevIniKalman.Gyro.Noise", &gyroNoise);
  const double accelerometerNoise = settings.accelerometerNoiseSetting;
  VORNA_SetAdvancedParameterValue("StdDevIniKalman.Acc.Noise", &accelerometerNoise);
  check(VORNA_SetupSensorMinimumSd(0x6E6F6E65 /* none */), "VORNA_SetupSensorMinimumSd");
  if (settings.gnss) check(VORNA_SetSensorOpMode(kGps1, 1), "VORNA_SetSensorOpMode");
  if (settings.zuptNoise > 0.0) {
    VORNA_ZuptDescriptor zupt{};
    check(VORNA_InitializeZuptDescriptor(&zupt), "VORNA_InitializeZuptDescriptor");
    zupt.mode = 0;
    zupt.noiseSd = settings.zuptNoise;
    check(VORNA_SetZUPTParameters(zupt, 0x7A757074 /* zupt */), "VORNA_SetZUPTParameters");
  }
}

// Aiding goes in before the sample that closes its epoch, and the Kalman cycle runs after that
// sample. At 100 Hz the first closing sample is number 99, spanning 0.99 s to 1.00 s, and its fix
// is the truth at 1.00 s.
void Mission::feedOne() {
  const double period = 1.0 / rate_;
  const double t0 = sample_ * period, t1 = t0 + period;
  vorna_sim::ImuSample s = vorna_sim::imuIncrement(*trajectory_, t0, t1);
  const ImuErrors& e = settings_.imu;
  for (int i = 0; i < 3; ++i) {
    // A bias grows with the period, a random walk with its square root, so 100 samples add up to
    // one second's walk at any rate. The noise is drawn even when a walk is zero, which keeps
    // later draws unchanged.
    s.angle[i] += gyroBias_[i] * period + e.angleRandomWalk * std::sqrt(period) * normal_(random_);
    s.velocity[i] +=
        accelerometerBias_[i] * period + e.velocityRandomWalk * std::sqrt(period) * normal_(random_);
  }
  const bool closing = (sample_ + 1) % rate_ == 0;
  if (closing && settings_.gnss) {
    // The fix of the epoch that this sample closes.
    const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory_, t1);
    const double meridian = vorna_sim::meridianRadius(truth.latitude) + truth.height;
    const double prime =
        (vorna_sim::primeVerticalRadius(truth.latitude) + truth.height) * std::cos(truth.latitude);
    VORNA_PositionRecord fix{};
    // Metres of noise become radians: 0.02 m over about 6.37e6 m is roughly 3e-9 rad.
    fix.latitude = truth.latitude + settings_.gnssNoise * normal_(random_) / meridian;
    fix.longitude = truth.longitude + settings_.gnssNoise * normal_(random_) / prime;
    fix.sdNorth = fix.sdEast = settings_.gnssNoise;
    fix.time = -1.0;
    fix.quality = 4;
    check(VORNA_SetSensorPosition(kGps1, &fix), "VORNA_SetSensorPosition");
  }
  // The callback shares the generator, so its draws shift the IMU noise of later samples.
  if (closing && settings_.aiding) settings_.aiding(vorna_sim::trueState(*trajectory_, t1), random_);
  check(VORNA_ImuProcess(s.angle, s.velocity, 0), "VORNA_ImuProcess");
  ++sample_;
  time_ = sample_ * period;
  if (closing) {
    check(VORNA_KalmanProcess(), "VORNA_KalmanProcess");
    ++kalmanCount_;
  }
}

EpochReport Mission::report() const {
  double raw[15], cov[28], user[15], sd[15];
  VORNA_GetRawNavStates(raw);
  VORNA_GetRawCovStates(cov);
  VORNA_GetUserNavData(nullptr, nullptr, 0.0, raw, user);
  VORNA_GetUserStdDevData(nullptr, cov, raw, sd);
  const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory_, time_);
  EpochReport r{};
  r.time = time_;
  r.north = (user[0] - truth.latitude) * (vorna_sim::meridianRadius(truth.latitude) + truth.height);
  // The wrap keeps a longitude difference across the ±180 deg meridian small: 359.9998 deg becomes
  // -0.0002 deg.
  r.east = std::remainder(user[1] - truth.longitude, 2.0 * 3.141592653589793) *
           (vorna_sim::primeVerticalRadius(truth.latitude) + truth.height) * std::cos(truth.latitude);
  r.sdNorth = sd[0];
  r.sdEast = sd[1];
  r.headingError = std::remainder(user[7] - truth.heading, 2.0 * 3.141592653589793);
  r.headingSd = sd[6];
  int32_t first = 0, second = 0;
  VORNA_GetVornaAlgoStatus(&first, &second);
  // The low three bits hold the state and bit 14 the reset request, so 0x4004 reads as state 4
  // with a reset.
  r.alignmentState = first & 7;
  r.resetRequested = (first & 0x4000) != 0;
  for (int i = 0; i < 15; ++i) r.user[i] = user[i];
  return r;
}

void Mission::run(double seconds, const std::function<void(const EpochReport&)>& observe,
                  const std::function<void(const EpochReport&)>& everySample) {
  // Counted from the current sample, so successive runs continue the same mission.
  const long end = sample_ + std::lround(seconds * rate_);
  while (sample_ < end) {
    feedOne();
    // The first sample after a cycle carries its correction.
    const bool epoch = sample_ % rate_ == 1 && kalmanCount_ > 0 && observe;
    // Both callbacks get the same report, `observe` first. The first epoch is seen at sample 101
    // (1.01 s), so a 120 s first run observes 119 epochs; the correction of its last cycle appears
    // in the next run.
    if (epoch || everySample) {
      const EpochReport r = report();
      if (epoch) observe(r);
      if (everySample) everySample(r);
    }
  }
}

}  // namespace navigation_test
