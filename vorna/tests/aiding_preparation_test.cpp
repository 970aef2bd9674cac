// Aiding-data preparation driven directly on its records: stillness detected and lost, the altitude
// source list switched and held, measurements held until the Kalman cycle, the tests of the altitude
// sources, the depth of a pressure sensor and the depths that may not be used.
#include <gtest/gtest.h>

#include <cmath>

#include "vorna/core/aiding_data_preparation.h"
#include "vorna/sensor_configuration.h"

namespace {

constexpr double kDegPerHour = 3.141592653589793 / 180.0 / 3600.0;
constexpr int kKindCodes[kAidingAltitudeSlotCount] = {2, 4, 6, 8, 10, 35, 37, 39, 50, 51};

class PreparationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorna_initAidingPersistentRecord(record);
    vorna_depthModuleInitialize(module);
    input = KalmanInputRecord{};
    input.kalmanPeriod = 1.0;
    input.imuPeriod = 1.0;  // one sample per Kalman cycle unless a test says otherwise
    input.sensorCheckWord = 5;
    input.configuredReferenceSd = 10.0;
    input.atmosphericPressure = 101325.0;
    input.waterDensity = 1025.0;
    input.positionQuat[0] = input.attitudeQuat[0] = input.cycleQuat[0] = 1.0;
    for (ZeroUpdateKind& z : input.zeroUpdate) z = ZeroUpdateKind{2, 0, 0, {0.1, 0.1, 0.1}};
    for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
      AltitudeSlot& a = input.altitudeSlots[k];
      a = AltitudeSlot{};
      a.kindCode = kKindCodes[k];
      a.status = kSensorOff;
      a.maximumSd = 1e6;
      a.keep = 1;
      a.delayOption = 1;
    }
    depth.module = &module;
    depth.depthMode = kDepthConstantDensity;
  }

  void sample(bool kalman) {
    // The state gives the slots their statuses anew every sample.
    for (int k = 0; k < kAidingAltitudeSlotCount; ++k) input.altitudeSlots[k].status = configuredStatus[k];
    vorna_prepareAidingData(kalman, kalman, input, record, depth, nullptr, outputs);
  }

  void giveAltitude(int k, double value, double sd) {
    AltitudeSlot& a = input.altitudeSlots[k];
    configuredStatus[k] = kSensorUsable;
    a.value = value;
    a.sd = sd;
    a.pending = 1;
  }

  void rotateAtRate(double rate) {
    const double angle = rate * input.kalmanPeriod;
    input.cycleQuat[0] = std::cos(angle / 2.0);
    input.cycleQuat[3] = std::sin(angle / 2.0);
  }

  AidingPersistentRecord record;
  KalmanInputRecord input;
  DepthModuleState module;
  DepthConversionContext depth{};
  AidingPreparationOutputs outputs{};
  std::int32_t configuredStatus[kAidingAltitudeSlotCount] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
};

TEST_F(PreparationTest, StillnessWindowsAndThresholds) {
  EXPECT_EQ(vorna_stillnessWindow(3.0, 1.0), 3);
  EXPECT_EQ(vorna_stillnessWindow(1.0, 1.0), 1);
  EXPECT_EQ(vorna_stillnessWindow(3.0, 0.5), 5);
  EXPECT_EQ(vorna_stillnessWindow(3.0, std::nan("")), 5);
  EXPECT_DOUBLE_EQ(vorna_stillnessThreshold(3.0, 0.00012120342027738399),
                   std::pow(3.0 * 0.00012120342027738399, 2) / 4.0);
}

// The attitude test passes at 25 °/h over the 3 s window and fails at 26 °/h; it must pass on two
// consecutive cycles before the kind is switched on, and a turn switches it off again.
TEST_F(PreparationTest, StillnessByAttitudeDetectedAndLost) {
  input.zeroUpdate[0].attitudeTest = 1;
  struct Step {
    double rateDegPerHour;
    std::int32_t still;  // V
    std::int32_t mode;
  };
  const Step steps[] = {{25.0, 0, 2}, {25.0, 0, 2}, {25.0, 0, 2}, {25.0, 1, 1}, {25.0, 1, 1},
                        {26.0, 0, 2}, {25.0, 0, 2}, {25.0, 0, 2}, {25.0, 0, 2}, {25.0, 1, 1}};
  int n = 0;
  for (const Step& step : steps) {
    rotateAtRate(step.rateDegPerHour * kDegPerHour);
    sample(true);
    EXPECT_EQ(record.attitudeStill, step.still) << "cycle " << n;
    EXPECT_EQ(record.resolvedModes[0], step.mode) << "cycle " << n;
    EXPECT_EQ(input.availability[52], 1) << "a kind with a test is usable";
    ++n;
  }
  // V = 1 without a position test (e = 2): the automatic zero update (the ZUPT starter) is set.
  EXPECT_EQ(record.positionStill, 2);
  EXPECT_EQ(record.automaticZeroUpdate, 1);
}

TEST_F(PreparationTest, StillnessByPosition) {
  input.zeroUpdate[3].positionTest = 1;
  sample(true);
  EXPECT_EQ(record.positionStill, 0) << "the ring is not full";
  sample(true);
  EXPECT_EQ(record.positionStill, 1);
  EXPECT_EQ(record.resolvedModes[3], 1);
  EXPECT_EQ(record.automaticZeroUpdate, 1) << "V = 2 and e = 1";
  // One Kalman period at 1 m/s along a meridian moves the position quaternion by 1/a rad.
  const double angle = 1.0 / 6378137.0;
  input.positionQuat[0] = std::cos(angle / 2.0);
  input.positionQuat[1] = std::sin(angle / 2.0);
  sample(true);
  EXPECT_EQ(record.positionStill, 0);
  EXPECT_EQ(record.resolvedModes[3], 2);
}

TEST_F(PreparationTest, AltitudeFixTimerStartsAboveItsLimit) {
  input.altitudeFixOption = 1;
  sample(false);
  EXPECT_EQ(input.altitudeFixRecent, 0);
  EXPECT_EQ(record.altitudeFixTimer, 604801.0 + 1.0);
  input.altitudeMode = 1;
  giveAltitude(0, 10.0, 1.0);
  sample(false);
  EXPECT_EQ(input.altitudeFixRecent, 1);
}

// Altitude mode 2 (depth): the two depth sensors, replaced by the three acoustic altitudes after more
// than 10 s without the first depth sensor, and taken back as soon as it returns.
TEST_F(PreparationTest, AltitudeSourceSwitchedAndHeld) {
  input.imuPeriod = 0.5;
  input.altitudeMode = 2;
  giveAltitude(8, -50.0, 0.2);
  giveAltitude(5, -49.0, 1.0);
  sample(false);
  EXPECT_EQ(input.selectedSlots[0], 8);
  EXPECT_EQ(input.selectedSlots[1], 9);
  EXPECT_EQ(input.selectedSlots[2], -1);
  EXPECT_EQ(input.altitudeSlots[8].use, 1);
  EXPECT_EQ(input.referenceSd, 0.2);
  input.altitudeSlots[8].pending = 0;
  for (int n = 1; n <= 20; ++n) {
    sample(false);
    EXPECT_EQ(input.selectedSlots[0], 8) << n;  // 10 s exactly: not yet
  }
  sample(false);
  EXPECT_EQ(input.selectedSlots[0], 5);
  EXPECT_EQ(input.selectedSlots[2], 7);
  EXPECT_EQ(input.referenceSd, 1.0);
  input.altitudeSlots[8].pending = 1;
  sample(false);
  EXPECT_EQ(input.selectedSlots[0], 8);
}

TEST_F(PreparationTest, MeasurementsHeldUntilTheKalmanCycle) {
  input.imuPeriod = 0.25;
  input.altitudeMode = 4;
  giveAltitude(6, -30.0, 0.5);
  giveAltitude(0, 100.0, 0.5);  // not in the list of mode 4
  sample(false);
  EXPECT_EQ(input.altitudeSlots[6].held, 0) << "held fields are 0 between cycles";
  EXPECT_EQ(record.heldFlag[6], 1);
  EXPECT_EQ(record.heldFlag[0], 0);
  input.altitudeSlots[6].pending = 0;
  sample(false);
  sample(false);
  sample(true);
  EXPECT_EQ(input.altitudeSlots[6].held, 1);
  EXPECT_EQ(input.altitudeSlots[6].heldValue, -30.0);
  EXPECT_EQ(input.availability[37], 1);
  EXPECT_EQ(input.availability[2], 0);
  EXPECT_EQ(record.heldFlag[6], 0) << "restarted after the hand-over";
  EXPECT_EQ(outputs.weights[6], 1.0) << "a first source is accepted without tests";
  for (int n = 0; n < 3; ++n) sample(false);
  sample(true);
  EXPECT_EQ(input.altitudeSlots[6].held, 0);
  EXPECT_EQ(input.availability[37], 0);
}

// The tests of a source against the altitude at its instant, and the measurement handed on.
TEST_F(PreparationTest, AltitudeSourceTests) {
  input.altitudeMode = 4;
  input.altitude = -30.0;
  input.altitudeVariance = 1.0;
  struct Step {
    double value;
    double weight;
  };
  // First acceptance without tests; then 1 s later a value 50 m off is rejected, one 0.5 m off
  // accepted; once the last acceptance is 3 s old any value passes.
  const Step steps[] = {{-30.2, 1.0}, {-80.0, 2.0}, {-30.5, 1.0}, {-90.0, 2.0}, {-90.0, 2.0}, {-90.0, 1.0}};
  int n = 0;
  for (const Step& step : steps) {
    giveAltitude(6, step.value, 0.5);
    sample(true);
    EXPECT_EQ(outputs.weights[6], step.weight) << "cycle " << n;
    ++n;
  }
  EXPECT_EQ(outputs.selectedSource, 6);
  EXPECT_EQ(outputs.selectedValue, -90.0);
  // A rejected source hands on the reference altitude instead.
  giveAltitude(6, 0.0, 0.5);
  sample(true);
  EXPECT_EQ(outputs.weights[6], 2.0);
  EXPECT_EQ(outputs.selectedValue, -30.0);
  EXPECT_GE(outputs.selectedSd, 1.0);
  for (double g : outputs.gains) EXPECT_EQ(g, 0.0);
}

TEST_F(PreparationTest, PressureBecomesAltitude) {
  input.altitudeMode = 2;
  giveAltitude(8, 101325.0 + 100.0 * 1e4, 0.1);  // 100 dbar
  input.altitudeSlots[8].sensorMode = kAltitudeSensorPressure;
  input.altitudeSlots[8].subtractAtmosphere = 1;
  input.availability[50] = 1;
  sample(false);
  const double g = 9.780318 * (1.0 + 1.092e-6 * 100.0 / 9.780318);  // at the equator
  EXPECT_NEAR(input.altitudeSlots[8].value, -1e6 / (g * 1025.0), 1e-9);
  EXPECT_EQ(input.altitudeSlots[8].converted, 1);
  EXPECT_EQ(outputs.modeUsed[8], kAltitudeUsedPressure);
  EXPECT_EQ(record.heldFlag[8], 1);
}

// A depth that cannot be trusted is dropped, not handed on as the surface.
TEST_F(PreparationTest, UnusableDepthIsNotAMeasurement) {
  struct Case {
    const char* name;
    std::int32_t depthMode;
    double density;
    double pressure;
  };
  const Case cases[] = {{"zero density", kDepthConstantDensity, 0.0, 2e6},
                        {"negative density", kDepthConstantDensity, -1.0, 2e6},
                        {"NaN pressure", kDepthStandardOcean, 1025.0, std::nan("")},
                        {"out of range", kDepthStandardOcean, 1025.0, 5e8},
                        {"no profile", kDepthDensityProfile, 1025.0, 2e6},
                        {"unknown mode", 7, 1025.0, 2e6}};
  for (const Case& c : cases) {
    SetUp();
    input.altitudeMode = 2;
    depth.depthMode = c.depthMode;
    input.waterDensity = c.density;
    giveAltitude(8, c.pressure, 0.1);
    input.altitudeSlots[8].sensorMode = kAltitudeSensorAuto;
    input.availability[50] = 1;
    sample(false);
    EXPECT_EQ(input.altitudeSlots[8].pending, 0) << c.name;
    EXPECT_EQ(input.availability[50], 0) << c.name;
    EXPECT_EQ(outputs.modeUsed[8], kAltitudeUsedNone) << c.name;
    EXPECT_EQ(record.heldFlag[8], 0) << c.name;
  }
}

TEST_F(PreparationTest, MeasuredAltitudeWithoutKeepIsDropped) {
  input.altitudeMode = 2;
  giveAltitude(9, -20.0, 0.1);
  input.altitudeSlots[9].keep = 0;
  input.availability[51] = 1;
  sample(false);
  EXPECT_EQ(input.altitudeSlots[9].pending, 0);
  EXPECT_EQ(input.availability[51], 0);
  giveAltitude(9, -20.0, 0.1);
  input.altitudeSlots[9].keep = 1;
  sample(false);
  EXPECT_EQ(outputs.modeUsed[9], kAltitudeUsedAltitude);
}

TEST_F(PreparationTest, RejectionsByDeviationAndPermission) {
  input.altitudeMode = 1;
  giveAltitude(0, 10.0, 5.0);
  input.altitudeSlots[0].maximumSd = 2.0;
  giveAltitude(1, 10.0, 0.01);
  input.altitudeSlots[1].minimumSd = 0.3;
  giveAltitude(2, 10.0, 0.5);
  input.altitudeSlots[2].typeWord = 2;
  input.availability[6] = 1;
  input.sensorCheckWord = 1;
  for (auto& row : input.sensorPermission) {
    for (auto& flag : row) flag = 1;
  }
  input.sensorPermission[2][1] = 0;
  sample(false);
  EXPECT_EQ(input.altitudeSlots[0].status, kSensorRejected);
  EXPECT_EQ(input.altitudeSlots[1].bound, 0.3);
  EXPECT_EQ(input.altitudeSlots[1].status, kSensorUsable);
  EXPECT_EQ(input.altitudeSlots[2].status, kSensorRejected);
}

}  // namespace
