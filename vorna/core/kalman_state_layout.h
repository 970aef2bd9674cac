// Layout of the filter's error state.
//
// Ten base error states, always present (1-based index, unit in the state):
//   1 eps1  latitude (north) position error, m      6 vn2   speed error, second axis, m/s
//   2 eps2  longitude position error, m             7 vn3   speed error, vertical axis, m/s
//   3 eps3  azimuth error, deg                      8 eta1  roll error, deg
//   4 z     altitude error, m                       9 eta2  pitch error, deg
//   5 vn1   speed error, first axis, m/s           10 eta3  yaw error, deg
// followed by the estimated ones of 23 optional state groups, in group order, each a contiguous run of
// its size (sizes in kStateGroupSizes). The start of group i is 11 plus the sizes of the estimated groups
// before it (0 for a group that is not estimated); nobody stores the starts across calls.
//
// A group is estimated (rows in the state), in noise mode (sigma-point columns without rows: the
// "considered" blocks of the unpacking) or off. Seven consider groups (sizes 3, 3, 2, 2, 1, 1, 1: gyro
// bias noise, accelerometer bias noise, and the companions of groups 6, 8 and 9) add ± column pairs as
// process noise of the time update; they are never state rows.
//
// Capacity: at most 26 states and 53 sigma points (12 and 25 while heading hypotheses run); a layout
// over it is refused.
#ifndef VORNA_CORE_KALMAN_STATE_LAYOUT_H
#define VORNA_CORE_KALMAN_STATE_LAYOUT_H

#include <array>
#include <cstdint>

#include "vorna/attitude.h"
#include "vorna/geodesy.h"

inline constexpr int kBaseStateCount = 10;
inline constexpr int kStateGroupCount = 23;
inline constexpr int kConsiderGroupCount = 7;
inline constexpr int kMaxStateCount = 26;
inline constexpr int kMaxSigmaPointCount = 53;
inline constexpr int kMaxHypothesisStateCount = 12;
inline constexpr int kMaxHypothesisSigmaPointCount = 25;

enum StateGroup : int {
  gyroBias = 0,                         // 3, 0.01 deg/h
  gyroScaleFactor = 1,                  // 3, ppm
  accBias = 2,                          // 3, 1e-5 m/s²
  accScaleFactor = 3,                   // 3, ppm
  speedSensorScaleFactor = 4,           // 1
  speedSensorMisalignment = 5,          // 2, rad, rotation vector (0, a, b)
  waterCurrent = 6,                     // 2, m/s
  lblBeaconOffsets = 7,                 // 30, m: first coordinates of beacons 1-10, then second, then third
  gnssCorrelatedNoise = 8,              // 2, m
  stateGroup9 = 9,                      // 1, m: additive altitude term
  stateGroup10 = 10,                    // 2
  stateGroup11 = 11,                    // 1, m: offset of the altitude-hold reference
  stateGroup12 = 12,                    // 1, m: range bias common to the earth-fixed ranges
  stateGroup13 = 13,                    // 1
  displacementSensorScaleFactor = 14,   // 1
  displacementSensorMisalignment = 15,  // 2, rad, rotation vector (0, a, b)
  leverArmA = 16,                       // 3, m
  positionLeverArm1Horizontal = 17,     // 2, m
  positionLeverArm1Vertical = 18,       // 1, m
  positionLeverArm2Horizontal = 19,     // 2, m
  positionLeverArm2Vertical = 20,       // 1, m
  speedLeverArm = 21,                   // 3, m
  gyroMisalignment = 22,                // 2, 1e-6
};

inline constexpr std::array<std::uint8_t, kStateGroupCount> kStateGroupSizes = {
    3, 3, 3, 3, 1, 2, 2, 30, 2, 1, 2, 1, 1, 1, 1, 2, 3, 2, 1, 2, 1, 3, 2};
inline constexpr std::array<std::uint8_t, kConsiderGroupCount> kConsiderGroupSizes = {3, 3, 2, 2, 1, 1, 1};

// Scale factors between the state units and SI values (the state holds the SI value times the scale).
namespace vorna_state_units {
inline constexpr double kPosition = vorna_earth::kSemiMajorAxis;
inline constexpr double kAzimuth = vorna_constants::kRadToDeg;
inline constexpr double kAltitude = 1.0;
inline constexpr double kVelocity = 1.0;
inline constexpr double kAttitude = vorna_constants::kRadToDeg;
inline constexpr double kGyroBias = 20626480.624709636;
inline constexpr double kGyroScaleFactor = 1000000.0;
inline constexpr double kAccBias = 100000.0;
inline constexpr double kAccScaleFactor = 1000000.0;
inline constexpr double kGyroMisalignment = 1000000.0;
}  // namespace vorna_state_units

// Part of the library state.
struct KalmanStateLayout {
  std::uint8_t stateGroupEstimated[kStateGroupCount];  // mode 1
  std::uint8_t stateGroupNoise[kStateGroupCount];      // mode 3
  std::uint8_t considerGroupActive[kConsiderGroupCount];
  std::uint16_t stateCount;          // n = 10 + sizes of the estimated groups
  std::uint16_t noiseStateCount;     // n_a = sizes of the noise-mode groups that are not estimated
  std::uint16_t considerStateCount;  // sizes of the active consider groups
  std::uint16_t sigmaPointCount;     // N = 2 (n + n_a) + 1
};

// Builds the layout from the 23 state-group switches of the extended init structure (1 = estimated).
// The switch list orders gyro bias, accelerometer bias, gyro scale factor, accelerometer scale factor,
// so switches 1 and 2 are exchanged. With no switch on, only the water current is estimated, and only
// when waterCurrentByDefault is set (system type 1). Consider flags are left as they are.
void vorna_buildStateLayout(const std::int32_t* switches, bool waterCurrentByDefault,
                            KalmanStateLayout& layout);
// Recount of each Kalman cycle: noise-mode flags of estimated groups cleared, n_a, the consider flags
// 2, 3, 4 (from groups 6, 8, 9), the consider count and N recomputed.
void vorna_recountStateLayout(KalmanStateLayout& layout);
// N from n and n_a with the 16-bit saturation of the filter.
std::uint16_t vorna_sigmaPointCountOf(std::uint16_t stateCount, std::uint16_t noiseStateCount);
// 1-based start of each group (0 when its flag is clear); returns n = 10 + the sizes of the flagged groups.
std::uint16_t vorna_stateGroupStarts(const std::uint8_t* flags, std::uint16_t* starts);
// True when the layout fits the sigma-point store (and the hypothesis bank when hypotheses run).
bool vorna_layoutFitsCapacity(const KalmanStateLayout& layout, bool headingHypotheses);

#endif  // VORNA_CORE_KALMAN_STATE_LAYOUT_H
