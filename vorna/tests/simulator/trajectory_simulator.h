// Trajectory simulator of the filter tests and benchmarks: an analytic trajectory over the WGS84
// ellipsoid gives the exact IMU increments (the integrals of the inertial body rate and of the specific
// force over each sample) and the true position, velocity and attitude at any time.
//
// Frames: geographic NWU (x north, y west, z up); body FLU (x forward, y left, z up); earth-centred X at
// longitude 0, Z to the pole. Gravity is the WGS84 normal gravity of GeographicLib, independent of the
// library's own model.
#ifndef VORNA_TESTS_SIMULATOR_TRAJECTORY_SIMULATOR_H
#define VORNA_TESTS_SIMULATOR_TRAJECTORY_SIMULATOR_H

#include <memory>
#include <vector>

#include "vorna/tests/simulator/jet.h"

namespace vorna_sim {

// The motion as jets of time: geodetic position and the body-to-NWU attitude quaternion q_nb (scalar
// first).
class Trajectory {
 public:
  virtual ~Trajectory() = default;
  virtual void position(Jet t, Jet& latitude, Jet& longitude, Jet& height) const = 0;
  virtual void attitude(Jet t, Jet* q) const = 0;
};

struct TrueState {
  double latitude;  // rad
  double longitude;
  double height;       // m
  double velocity[3];  // NWU, m/s
  double attitude[4];  // q_nb, body to NWU
  double heading;      // clockwise from north
  double roll;
  double pitch;
};

struct ImuSample {
  double angle[3];     // rad
  double velocity[3];  // m/s
};

// Heading (clockwise from north), roll (right side down) and pitch (nose down) as q_nb of NWU and FLU.
void attitudeQuat(Jet heading, Jet roll, Jet pitch, Jet* q);

// The ellipsoid's radii of curvature at a latitude (m): in the meridian and in the prime vertical.
double meridianRadius(double latitude);
double primeVerticalRadius(double latitude);

TrueState trueState(const Trajectory& trajectory, double t);

// Rates of the body at t: inertial angular rate and specific force, body frame.
void bodyRates(const Trajectory& trajectory, double t, double* angularRate, double* specificForce);

// Increments of the sample [t0, t1] (t0 < t1).
ImuSample imuIncrement(const Trajectory& trajectory, double t0, double t1);

// The samples of [start, start + count·period], in time order.
std::vector<ImuSample> imuSamples(const Trajectory& trajectory, double start, double period, int count);

// Analytic trajectories.
// At rest (the body fixed on the earth) with a fixed attitude.
std::unique_ptr<Trajectory> restTrajectory(double latitude, double longitude, double height, double heading,
                                           double roll, double pitch);
// Straight line at constant speed (north and east rates of the start point), level, heading along it.
std::unique_ptr<Trajectory> straightLineTrajectory(double latitude, double longitude, double height,
                                                   double northSpeed, double eastSpeed);
// A level circle flown at a constant turn rate (rad/s, positive clockwise) and speed, starting north.
std::unique_ptr<Trajectory> constantTurnTrajectory(double latitude, double longitude, double height,
                                                   double speed, double turnRate);
// Classical coning at rest: the body axis z cones with the half-angle about the vertical at the
// frequency (rad/s), superposed on a fixed heading.
std::unique_ptr<Trajectory> coningTrajectory(double latitude, double longitude, double height, double heading,
                                             double halfAngle, double frequency);
// Sculling: a roll oscillation of the amplitude (rad) with a sway along the body's left axis whose
// acceleration, in phase with the roll, has the given amplitude (m/s²); both at the frequency (rad/s).
std::unique_ptr<Trajectory> scullingTrajectory(double latitude, double longitude, double height,
                                               double heading, double rollAmplitude, double swayAcceleration,
                                               double frequency);

}  // namespace vorna_sim

#endif  // VORNA_TESTS_SIMULATOR_TRAJECTORY_SIMULATOR_H
