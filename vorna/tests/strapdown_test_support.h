// Runs the filter library on simulated IMU samples and compares its navigation outputs with the truth.
#ifndef VORNA_TESTS_STRAPDOWN_TEST_SUPPORT_H
#define VORNA_TESTS_STRAPDOWN_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/core/corrected_navigation.h"
#include "vorna/tests/simulator/trajectory_simulator.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace strapdown_test {

constexpr double kDeg = vorna_constants::kDegToRad;

struct NavigationError {
  double north;       // m
  double east;        // m
  double horizontal;  // m
  double vertical;    // m
  double attitude;    // rad, angle of q_nb(library) ⊗ conj(q_nb(truth))
  double velocity;    // m/s, norm of the NWU difference
};

struct RunSettings {
  int rate = 100;
  bool backward = false;
  double wanderAngle = 0.0;
  // Errors put into the start state (rad).
  double rollError = 0.0;
  double pitchError = 0.0;
  double headingError = 0.0;
  // Holds the vertical channel on the start altitude with a third-order loop of this time constant (s);
  // 0 leaves it free (and unstable, as inertial vertical channels are).
  double altitudeLoopTimeConstant = 0.0;
  bool imuPreCorrection = false;  // the coning/sculling pre-correction of VORNA_ImuProcess
};

// Starts a run at the true state (the Kalman correction stays zero: no Kalman cycle runs).
inline void initialiseAt(const vorna_sim::TrueState& truth, const RunSettings& settings) {
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
  ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
  ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
  init.imuRate = settings.rate;
  init.vehicleType = 0;
  init.latitude = truth.latitude;
  init.longitude = truth.longitude;
  init.altitude = truth.height;
  init.heading = truth.heading + settings.headingError;
  init.roll = truth.roll + settings.rollError;
  init.pitch = truth.pitch + settings.pitchError;
  init.wanderAngle = settings.wanderAngle;
  // Velocity in the computation frame: the geographic one turned by the wander angle.
  const double c = std::cos(settings.wanderAngle), s = std::sin(settings.wanderAngle);
  init.velocity[0] = c * truth.velocity[0] + s * truth.velocity[1];
  init.velocity[1] = -s * truth.velocity[0] + c * truth.velocity[1];
  init.velocity[2] = truth.velocity[2];
  init.alignmentState = 4;
  init.backwardRun = settings.backward ? 1 : 0;
  extended.headingSd = 0.1 * kDeg;
  extended.headingAlignment = 0;
  extended.imuPreCorrection = settings.imuPreCorrection ? 1 : 0;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  if (settings.altitudeLoopTimeConstant > 0.0) {
    const double tau = settings.altitudeLoopTimeConstant;
    double* k = vorna_state().core.strapdown.verticalGains;
    k[0] = 1.0 / (tau * tau * tau);
    k[1] = 3.0 / (tau * tau);
    k[2] = 3.0 / tau;
  }
}

inline void feed(const vorna_sim::ImuSample& sample, bool backward) {
  const double k = backward ? -1.0 : 1.0;
  const double angle[3] = {k * sample.angle[0], k * sample.angle[1], k * sample.angle[2]};
  const double velocity[3] = {k * sample.velocity[0], k * sample.velocity[1], k * sample.velocity[2]};
  VORNA_ImuProcess(angle, velocity, 0);
}

inline NavigationError errorAgainst(const vorna_sim::TrueState& truth) {
  const SampleOutputs& o = vorna_publishedOutputs(vorna_state().core.correctedNavigation);
  NavigationError e{};
  const double meridian = vorna_sim::meridianRadius(truth.latitude) + truth.height;
  const double prime = vorna_sim::primeVerticalRadius(truth.latitude) + truth.height;
  double dLon = o.longitude - truth.longitude;
  dLon = std::remainder(dLon, 2.0 * 3.141592653589793);
  e.north = (o.latitude - truth.latitude) * meridian;
  e.east = dLon * prime * std::cos(truth.latitude);
  e.horizontal = std::hypot(e.north, e.east);
  e.vertical = o.navigationState[4] - truth.height;
  double conj[4] = {truth.attitude[0], -truth.attitude[1], -truth.attitude[2], -truth.attitude[3]};
  double d[4];
  vorna_quatMultiply(o.geographicAttitudeQuat, conj, d);
  e.attitude = 2.0 * std::atan2(std::sqrt(d[1] * d[1] + d[2] * d[2] + d[3] * d[3]), std::fabs(d[0]));
  double dv2 = 0.0;
  for (int i = 0; i < 3; ++i)
    dv2 += (o.geographicVelocity[i] - truth.velocity[i]) * (o.geographicVelocity[i] - truth.velocity[i]);
  e.velocity = std::sqrt(dv2);
  return e;
}

// The largest errors of a run over [0, duration] with samples (forward order, starting at t = 0), checked
// every `every` samples; `observe` sees the time and the error at each check.
template <typename Observe>
NavigationError runAndCompare(const vorna_sim::Trajectory& trajectory,
                              const std::vector<vorna_sim::ImuSample>& samples, const RunSettings& settings,
                              int every, Observe observe) {
  const double period = 1.0 / settings.rate;
  const int count = static_cast<int>(samples.size());
  const double end = count * period;
  NavigationError worst{};
  auto track = [&](double t) {
    const NavigationError e = errorAgainst(vorna_sim::trueState(trajectory, t));
    observe(t, e);
    worst.horizontal = std::max(worst.horizontal, e.horizontal);
    worst.attitude = std::max(worst.attitude, e.attitude);
    worst.vertical = std::max(worst.vertical, std::fabs(e.vertical));
    worst.velocity = std::max(worst.velocity, e.velocity);
  };
  initialiseAt(vorna_sim::trueState(trajectory, settings.backward ? end : 0.0), settings);
  for (int k = 1; k <= count; ++k) {
    if (settings.backward) {
      feed(samples[count - k], true);
      if (k % every == 0) track(end - k * period);
    } else {
      feed(samples[k - 1], false);
      if (k % every == 0) track(k * period);
    }
  }
  return worst;
}

}  // namespace strapdown_test

#endif  // VORNA_TESTS_STRAPDOWN_TEST_SUPPORT_H
