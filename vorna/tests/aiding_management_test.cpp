// Aiding-sensor management of one Kalman cycle, driven directly on its two records: standard-deviation
// rules, the GNSS quality filter, the position outage, the RTK rejection counter, the GPS modes, the
// priority hold, the LBL channels and the displacement calibration.
#include <gtest/gtest.h>

#include <cmath>

#include "vorna/core/aiding_sensor_management.h"
#include "vorna/sensor_configuration.h"

namespace {

class ManagementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorna_initAidingPersistentRecord(record);
    input = KalmanInputRecord{};
    input.kalmanPeriod = 1.0;
    input.imuPeriod = 0.01;
    input.gnssQualitySetup = 1;
    for (auto& row : input.gnssQualityTable) {
      for (auto& flag : row) flag = 1;
    }
    for (ManagedPosition& p : input.positions) {
      p = ManagedPosition{};
      p.sd[0] = p.sd[1] = p.sd[2] = 1.0;
      p.maximumSd = 1e6;
      p.quality = 1;
      p.mode = p.operatingMode = 2;
    }
    for (ManagedSpeed& s : input.speeds) {
      s.maximumSd = 1e6;
      s.misalignment[0] = 1.0;
      s.mode = s.operatingMode = 2;
    }
    for (ManagedRange& m : input.ranges) {
      m.maximumSd = 1e6;
      m.mode = m.operatingMode = 2;
    }
    input.odometer.maximumSd = 1e6;
    input.odometer.mode = 2;
    for (int k = 0; k < 2; ++k) input.calibration.configuredMisalignment[k][0] = 1.0;
  }

  // One cycle with the sensors' modes restarting from their operating modes, as the state gives them.
  void cycle() {
    for (ManagedPosition& p : input.positions) p.mode = p.operatingMode;
    vorna_manageAidingSensors(record, input);
  }

  void givePosition(int k, std::int32_t mode, std::int32_t quality) {
    ManagedPosition& p = input.positions[k];
    p.operatingMode = mode;
    p.quality = quality;
    p.pending = 1;
  }

  AidingPersistentRecord record;
  KalmanInputRecord input;
};

TEST_F(ManagementTest, StandardDeviationFloorsAndCeilings) {
  givePosition(0, 0, 1);
  input.positions[0].sd[0] = 0.01;
  input.positions[0].minimumSd = 0.5;
  givePosition(1, 1, 1);
  input.positions[1].sd[1] = 20.0;
  input.positions[1].maximumSd = 10.0;
  givePosition(2, 0, 1);
  input.positions[2].minimumSd = std::nan("");
  input.positions[2].maximumSd = std::nan("");
  cycle();
  EXPECT_EQ(input.positions[0].sd[0], 0.5);
  EXPECT_EQ(input.positions[0].mode, kSensorUsable);
  EXPECT_EQ(input.positions[1].mode, kSensorRejected);
  EXPECT_EQ(input.positions[2].sd[0], 1.0) << "a NaN floor leaves the value";
  EXPECT_EQ(input.positions[2].mode, kSensorUsable) << "a NaN ceiling never rejects";
}

TEST_F(ManagementTest, QualityFilter) {
  givePosition(0, 0, 2);
  givePosition(1, 0, 12);  // column 8
  input.gnssQualityTable[0][1] = 0;
  input.gnssQualityTable[1][8] = 0;
  cycle();
  EXPECT_EQ(input.positions[0].mode, kSensorNotThisCycle);
  EXPECT_EQ(input.positions[1].mode, kSensorNotThisCycle);
  input.gnssQualitySetup = 5;  // "none"
  cycle();
  EXPECT_EQ(input.positions[0].mode, kSensorUsable);
}

TEST_F(ManagementTest, OutageTimerExpires) {
  for (int k = 0; k < kManagedPositionCount; ++k) input.positions[k].operatingMode = 0;
  // An hour without a used fix; then the receivers come back, rejected.
  struct Check {
    int cycle;
    bool outage;
    std::int32_t mode;
  };
  const Check checks[] = {{3600, false, 0}, {3601, true, 0},  {3606, true, 0}, {3607, true, 1},
                          {3701, true, 1},  {3702, false, 0}, {3703, false, 0}};
  int next = 0;
  for (int n = 1; n <= 3703; ++n) {
    input.previousStatus[1] = n > 3600 ? kStatusRejected : 0;
    cycle();
    if (next < 7 && checks[next].cycle == n) {
      EXPECT_EQ(record.outageFlag != 0, checks[next].outage) << "cycle " << n;
      EXPECT_EQ(input.positions[5].mode, checks[next].mode) << "cycle " << n;
      ++next;
    }
  }
  EXPECT_EQ(next, 7);
  // A used fix restarts the search.
  input.previousStatus[3] = kStatusAccepted;
  cycle();
  EXPECT_EQ(record.fixTimer, 0.0);
}

TEST_F(ManagementTest, RtkRejectionCounter) {
  givePosition(0, 0, 4);
  input.previousStatus[1] = kStatusRejected;
  for (int n = 1; n <= 5; ++n) {
    cycle();
    EXPECT_EQ(input.positions[0].mode, kSensorUsable) << n;
    EXPECT_EQ(input.inflation[0], 1.0) << n;
  }
  cycle();
  EXPECT_EQ(record.rejectionCounter[0], 6);
  EXPECT_EQ(input.positions[0].mode, kSensorUsableInflated);
  EXPECT_EQ(input.inflation[0], 2.0);
  EXPECT_EQ(input.inflation[1], 2.0);
  input.previousStatus[1] = kStatusWeighted;
  cycle();
  EXPECT_EQ(record.rejectionCounter[0], 0);
  EXPECT_EQ(input.positions[0].mode, kSensorUsable);
}

TEST_F(ManagementTest, GpsModes) {
  // Mode 1: a float fix whose deviations exceed the filter's horizontal uncertainty.
  input.gpsMode = 1;
  givePosition(0, 0, 5);
  input.positions[0].sd[0] = 3.0;
  input.positions[0].sd[1] = 4.0;
  givePosition(1, 0, 2);
  givePosition(2, 0, 4);
  input.positionVariance[0] = input.positionVariance[1] = 1e-14;  // rad², 0.64 m² together
  cycle();
  EXPECT_EQ(input.attenuationKind[0], 4);
  EXPECT_EQ(input.rejectionKind[0], 3);
  EXPECT_EQ(input.attenuationKind[1], 3);
  EXPECT_EQ(input.rejectionKind[1], 3);
  EXPECT_EQ(input.attenuationKind[2], 1) << "RTK fixed fixes are not touched";
  // Mode 2: deviations of at least 3 m.
  input.gpsMode = 2;
  input.positions[1].sd[0] = 0.5;
  cycle();
  EXPECT_EQ(input.positions[1].sd[0], 3.0);
  // Mode 3: RTK only, once an RTK fix has been seen.
  input.gpsMode = 3;
  input.positions[2].pending = 0;
  cycle();
  EXPECT_EQ(input.positions[0].mode, kSensorUsable);
  input.positions[2].pending = 1;
  cycle();
  EXPECT_EQ(input.positions[0].mode, kSensorNotThisCycle);
  EXPECT_EQ(input.positions[2].mode, kSensorUsable);
  input.gpsMode = 0;
  cycle();
  EXPECT_EQ(record.rtkOnlyLatch, 0);
}

TEST_F(ManagementTest, PositionResetOnRequest) {
  givePosition(3, 0, 1);
  input.positions[3].sd[0] = 2.0;
  input.positions[3].sd[1] = 4.0;
  input.positions[3].restore = 1;
  input.positionVariance[0] = 1.0 / (6378137.0 * 6378137.0);  // 1 m
  input.minimumPositionVariance = 4.0;                        // 2 m
  cycle();
  EXPECT_DOUBLE_EQ(input.inflation[0], 4.0e6);
  EXPECT_DOUBLE_EQ(input.inflation[1], 4.0e6);
  EXPECT_EQ(input.positions[3].restore, 0);
}

TEST_F(ManagementTest, PriorityHold) {
  input.prioritySetup = 2;
  input.priorityValue = 1;  // priority 0: the GNSS receivers first
  givePosition(0, 0, 1);
  for (int k = 5; k < 8; ++k) givePosition(k, k == 7 ? 1 : 0, 1);
  cycle();
  for (int k = 5; k < 8; ++k) EXPECT_EQ(input.positions[k].mode, kSensorRejected) << k;
  EXPECT_EQ(input.positions[0].mode, kSensorUsable);
  input.positions[0].pending = 0;
  for (int n = 1; n <= 59; ++n) {
    cycle();
    EXPECT_EQ(input.positions[6].mode, kSensorRejected) << n;
  }
  cycle();
  EXPECT_EQ(input.positions[6].mode, kSensorUsable) << "60 s without a GNSS fix";
  input.priorityValue = 2;  // the acoustic sensors first
  cycle();
  EXPECT_EQ(input.positions[6].mode, kSensorUsable);
  EXPECT_EQ(input.positions[0].mode, kSensorRejected);
}

TEST_F(ManagementTest, LblChannelsByBeacon) {
  input.rangeSortingById = 1;
  input.filterState = 3;
  for (int m = 0; m < kManagedRangeCount; ++m) {
    input.ranges[m].pending = 1;
    input.ranges[m].beaconId = 100 + m;
    input.ranges[m].beacon[3] = 1000.0 + m;
    input.ranges[m].operatingMode = input.ranges[m].mode = 0;
  }
  cycle();
  for (int c = 0; c < kManagedRangeCount; ++c) EXPECT_EQ(record.lbl.beaconId[c], 100 + c);
  // A beacon seen before keeps its channel, whatever entry brought it.
  for (ManagedRange& m : input.ranges) m.pending = 0;
  input.ranges[0] = ManagedRange{105, {0, 0, 0, 2005.0}, 1.0, 0.0, 0, 0, 0.0, 1e6, 1};
  cycle();
  EXPECT_EQ(record.lbl.channelOfRange[0], 5);
  EXPECT_EQ(input.ranges[5].beacon[3], 2005.0);
  EXPECT_EQ(input.ranges[5].pending, 1);
  EXPECT_EQ(input.ranges[0].pending, 0);
  // An eleventh beacon takes the channel not heard from for longest (the first of them).
  for (ManagedRange& m : input.ranges) m.pending = 0;
  input.ranges[0] = ManagedRange{200, {0, 0, 0, 3000.0}, 1.0, 0.0, 0, 0, 0.0, 1e6, 1};
  cycle();
  EXPECT_EQ(record.lbl.channelOfRange[0], 0);
  EXPECT_EQ(record.lbl.beaconId[0], 200);
  EXPECT_EQ(record.lbl.newBeacon[0], 1.0);
}

TEST_F(ManagementTest, LblGate) {
  input.filterState = 1;
  input.ranges[2].pending = 1;
  input.ranges[2].operatingMode = input.ranges[2].mode = 0;
  input.ranges[2].beacon[3] = 500.0;
  vorna_manageAidingSensors(record, input);
  EXPECT_EQ(input.ranges[2].mode, kSensorNotThisCycle) << "before the filter state 2";
  input.filterState = 2;
  input.ranges[2].mode = 0;
  input.positionVariance[0] = input.positionVariance[1] = 1e-12;  // 40 m² each: gate 100·81.4 m²
  vorna_manageAidingSensors(record, input);
  EXPECT_EQ(input.ranges[2].mode, kSensorUsable);
  input.ranges[2].beacon[3] = 50.0;
  vorna_manageAidingSensors(record, input);
  EXPECT_EQ(input.ranges[2].mode, kSensorNotThisCycle);
}

// The odometer and the transverse ZUPT form one velocity vector only in the third-row attitude form
// once the heading is known to a degree; otherwise each keeps its own measurement (the vector's noise
// of 1 % of the speed would replace the odometer's own).
TEST_F(ManagementTest, TheOdometerFormsAVelocityVectorOnlyInTheThirdRowForm) {
  struct Case {
    std::int32_t form;
    double headingVariance;  // rad²
    bool vector;
  };
  const double degree2 = 0.00030461741978670857;
  for (const Case& c : {Case{1, 0.1 * degree2, false}, Case{0, 0.1 * degree2, false},
                        Case{5, 0.1 * degree2, true}, Case{5, 4.0 * degree2, false}}) {
    SCOPED_TRACE(::testing::Message() << "form " << c.form << ", variance " << c.headingVariance);
    record.resolvedModes[1] = kSensorUsable;  // "trzu"
    input.availability[53] = 1;
    input.odometer.mode = kSensorUsable;
    input.odometer.pending = 1;
    input.positionForm = c.form;
    input.speedCheckVariance = c.headingVariance;
    cycle();
    EXPECT_EQ(input.derivedSpeedPending[6], c.vector ? 1 : 0);
    EXPECT_EQ(record.odometerVelocityVector, c.vector ? 1 : 0);
    EXPECT_EQ(input.odometer.pending, c.vector ? 0 : 1) << "the odometer's own distance";
    EXPECT_EQ(input.availability[53], c.vector ? 0 : 1) << "the transverse ZUPT's own constraint";
  }
}

// The calibration from two displacements: the INS displacement along x, the sensor's turned and scaled.
class CalibrationTest : public ManagementTest {
 protected:
  void displacements(double heading, double scale, double sign = 1.0) {
    DisplacementCalibrationIo& c = input.calibration;
    c.insDisplacement[0] = 100.0;
    c.insDisplacement[1] = c.insDisplacement[2] = 0.0;
    c.sensorDisplacement[0] = sign * 100.0 * scale * std::cos(heading);
    c.sensorDisplacement[1] = sign * 100.0 * scale * std::sin(heading);
    c.sensorDisplacement[2] = 0.0;
    c.varianceA = c.varianceB = 1e-4;
    c.ready = 1;
  }
};

TEST_F(CalibrationTest, OdometerFromTwoDisplacements) {
  input.calibration.odometerSource = 1;
  input.calibration.instruction = 1;
  input.odometer.mode = 0;
  const double alpha = 0.03;
  displacements(alpha, 1.01);
  cycle();
  const DisplacementCalibrationIo& c = input.calibration;
  // The models read the odometer as d / (1 + s): a sensor reading 1.01 times the distance has s = 1/1.01 - 1.
  EXPECT_NEAR(c.odometerScaleFactor, 1.0 / 1.01 - 1.0, 1e-12);
  EXPECT_NEAR(c.odometerMisalignment[0], std::cos(alpha / 2.0), 1e-12);
  EXPECT_NEAR(c.odometerMisalignment[3], std::sin(alpha / 2.0), 1e-12);
  EXPECT_NEAR(c.odometerMisalignment[1], 0.0, 1e-12);
  EXPECT_EQ(c.complete, 1);
  EXPECT_EQ(c.type, 3);
  EXPECT_EQ(input.odometer.mode, kSensorOff) << "switched off while calibrating";
  cycle();
  EXPECT_EQ(input.odometer.mode, kSensorUsable) << "back once complete";
}

TEST_F(CalibrationTest, SpeedSensorTakesTheDisplacementsRotation) {
  input.calibration.instruction = 2;
  const double alpha = -0.02;
  displacements(alpha, 0.98);
  cycle();
  const DisplacementCalibrationIo& c = input.calibration;
  for (double f : c.scaleFactor) EXPECT_NEAR(f, 1.0 / 0.98 - 1.0, 1e-12);
  EXPECT_NEAR(c.misalignment[0][3], std::sin(alpha / 2.0), 1e-12);
  EXPECT_EQ(c.estimated, 1);
  // Each variance over its own displacement's length.
  EXPECT_NEAR(c.relativeSd, std::sqrt(1e-4 / (100.0 * 100.0) + 1e-4 / (98.0 * 98.0)), 1e-12);
  EXPECT_EQ(c.type, 2);
  EXPECT_EQ(input.speeds[14 - 11].mode, kSensorOff);
  EXPECT_EQ(input.speeds[17 - 11].mode, kSensorOff);
}

// An odometer counting 100 pulses a metre: the INS variance in m² over the INS's 100 m, the sensor's in
// pulses² over its 10 000 pulses. Over the pulses alone, the INS's would count 10 000 times too little.
TEST_F(CalibrationTest, EachDisplacementsVarianceIsTakenInItsOwnUnits) {
  input.calibration.odometerSource = 1;
  input.calibration.instruction = 2;
  displacements(0.0, 100.0);
  input.calibration.varianceA = 1.0;
  input.calibration.varianceB = 100.0;
  cycle();
  const DisplacementCalibrationIo& c = input.calibration;
  EXPECT_NEAR(c.odometerScaleFactor, 1.0 / 100.0 - 1.0, 1e-12);
  EXPECT_NEAR(c.relativeSd, std::sqrt(1.0 / 1e4 + 100.0 / 1e8), 1e-12);
}

TEST_F(CalibrationTest, ParallelAndAntiparallelDisplacementsStayFinite) {
  input.calibration.odometerSource = 1;
  input.calibration.instruction = 2;
  displacements(0.0, 1.02);
  cycle();
  const DisplacementCalibrationIo& c = input.calibration;
  EXPECT_DOUBLE_EQ(c.odometerMisalignment[0], 1.0);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(c.odometerMisalignment[k], 0.0) << k;
  EXPECT_NEAR(c.odometerScaleFactor, 1.0 / 1.02 - 1.0, 1e-12);
  displacements(0.0, 1.0, -1.0);
  cycle();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(c.odometerMisalignment[k])) << k;
  EXPECT_NEAR(std::fabs(c.odometerMisalignment[3]), 1.0, 1e-12) << "half a turn about the vertical";
  EXPECT_NEAR(c.odometerScaleFactor, 0.0, 1e-12);
}

TEST_F(CalibrationTest, ShortDisplacementLeavesTheCalibration) {
  input.calibration.odometerSource = 1;
  input.calibration.instruction = 1;
  displacements(0.01, 1.01);
  cycle();
  const double before = input.calibration.odometerScaleFactor;
  const double travel = input.calibration.travel;
  input.calibration.insDisplacement[0] = 1e-11;
  input.calibration.complete = 0;
  cycle();
  EXPECT_EQ(input.calibration.type, 2);
  EXPECT_EQ(input.calibration.odometerScaleFactor, before);
  EXPECT_EQ(input.calibration.travel, travel);
}

TEST(ManagementHelpers, DistanceAndLength) {
  const double v[3] = {3e200, 4e200, 0.0};
  EXPECT_DOUBLE_EQ(vorna_scaledAbs(v), 5e200);
  EXPECT_NEAR(vorna_distanceBetweenPositions(0.0, 0.0, 0.0, 1e-5), 63.78137, 1e-6);
}

}  // namespace
