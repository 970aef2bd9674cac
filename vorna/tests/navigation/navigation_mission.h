// A simulated mission run through the library's C interface only: the trajectory simulator's IMU
// samples with the errors of a tactical-grade IMU, optional GNSS fixes at every Kalman epoch, and the
// user outputs compared with the truth.
#ifndef VORNA_TESTS_NAVIGATION_NAVIGATION_MISSION_H
#define VORNA_TESTS_NAVIGATION_NAVIGATION_MISSION_H

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/tests/simulator/trajectory_simulator.h"
#include "vorna/vorna.h"

namespace navigation_test {

constexpr double kDeg = vorna_constants::kDegToRad;
constexpr VORNA_SensorCode kGps1 = 0x67707331;

struct ImuErrors {
  double gyroBias = 1.0 * kDeg / 3600.0;        // rad/s on each axis (signs vary)
  double angleRandomWalk = 0.05 * kDeg / 60.0;  // rad/√s
  double accelerometerBias = 50e-6 * 9.80665;   // m/s²
  double velocityRandomWalk = 0.0;              // m/s/√s
};

struct MissionSettings {
  int alignmentState = 4;
  double gyroNoiseSetting = 0.05;                  // deg/√h, the gyro noise density the filter is told
  double accelerometerNoiseSetting = 0.03 / 60.0;  // m/s/√s
  double headingError = 0.0;                       // rad, in the start heading given to the library
  double headingSd = 0.1 * kDeg;
  bool gnss = true;
  bool estimateBiases = true;
  bool smoothOutputs = false;
  bool platformMount = false;  // the gyro-stabilised-mount algorithm
  double zuptNoise = 0.0;      // m/s: a speed ZUPT of this noise when not zero  // the gyro and accelerometer
                               // bias groups (heading hypotheses have no room)
  double gnssNoise = 0.02;     // m
  ImuErrors imu;
  unsigned seed = 7;
  // Called on every sample that closes a Kalman epoch, with the truth at its end and the mission's
  // noise source, to hand the library further aiding measurements of that epoch.
  std::function<void(const vorna_sim::TrueState&, std::mt19937&)> aiding;
};

// What one epoch shows: errors against the truth and what the library reports.
struct EpochReport {
  double time;
  double north, east;  // m, position error
  double sdNorth, sdEast;
  double headingError;  // rad, wrapped
  double headingSd;
  int alignmentState;
  bool resetRequested;  // the last cycle folded its estimate into the strapdown solution
  double user[15];      // VORNA_GetUserNavData at the IMU point
};

class Mission {
 public:
  Mission(std::unique_ptr<vorna_sim::Trajectory> trajectory, const MissionSettings& settings);
  // Runs `seconds` more; `observe` sees every Kalman epoch (after the first sample that uses its update),
  // `everySample` (when given) the report of every sample.
  void run(double seconds, const std::function<void(const EpochReport&)>& observe,
           const std::function<void(const EpochReport&)>& everySample = nullptr);
  double time() const { return time_; }
  int kalmanCount() const { return kalmanCount_; }

 private:
  void feedOne();
  EpochReport report() const;

  std::unique_ptr<vorna_sim::Trajectory> trajectory_;
  MissionSettings settings_;
  std::mt19937 random_;
  std::normal_distribution<double> normal_{0.0, 1.0};
  double gyroBias_[3];
  double accelerometerBias_[3];
  int rate_ = 100;
  int kalmanCount_ = 0;
  long sample_ = 0;
  double time_ = 0.0;
};

}  // namespace navigation_test

#endif  // VORNA_TESTS_NAVIGATION_NAVIGATION_MISSION_H
