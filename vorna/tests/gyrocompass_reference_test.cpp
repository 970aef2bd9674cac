// The reference selection of the gyro-stabilised mount, driven cycle by cycle on its input record.
#include "vorna/core/gyrocompass_reference.h"

#include <gtest/gtest.h>

namespace {

GyrocompassSpeedSource speed(double value, bool usable = true) { return {true, usable, value}; }

GyrocompassPositionSource fix(double latitude, double longitude) { return {true, true, latitude, longitude}; }

class GyrocompassReference : public ::testing::Test {
 protected:
  GyrocompassReference() {
    vorna_initGyrocompassReference(g);
    in.strapdownPosition[0] = 0.7;
    in.strapdownPosition[1] = 0.1;
  }
  // One cycle of the filter: the count moves on and the selection runs; the Kalman cycle then publishes
  // what it saw (here the selection's own reference values, as a cycle without fixes would).
  void cycle() {
    ++in.kalmanCycleCount;
    vorna_gyrocompassSelect(in, g);
    in.publishedPosition[0] = g.lastExternalLatReceived;
    in.publishedPosition[1] = g.lastExternalLongReceived;
    in.publishedSpeed = g.referenceSpeed;
  }
  void cycles(int n) {
    for (int i = 0; i < n; ++i) cycle();
  }
  GyrocompassReferenceState g;
  GyrocompassInputs in{};
};

TEST_F(GyrocompassReference, GnssReferenceWaitsForTheSettlingTime) {
  in.gnss[1] = fix(0.71, 0.11);
  in.gnssMeasured = true;
  cycles(299);
  EXPECT_EQ(g.state, 1);
  EXPECT_DOUBLE_EQ(g.lastExternalLatReceived, 0.71);  // the fix is the reference before it settles
  EXPECT_EQ(g.gnss2Reference, 0);
  cycle();  // the 300th cycle sets the latches at its end
  EXPECT_EQ(g.state, 1);
  EXPECT_EQ(g.gnss2Reference, 0);
  cycle();
  EXPECT_EQ(g.state, 3);
  EXPECT_EQ(g.positionDecorrelationFlag, 1);
  EXPECT_EQ(g.ignoreSpeedSensorFlag, 1);
  EXPECT_EQ(g.speedReferenceAllowed, 0);
  EXPECT_EQ(g.gnss2Reference, 1);  // the receiver of the GNSS pass before the switch
  EXPECT_EQ(g.positionSourceNumber, 2.0);
  EXPECT_EQ(g.referenceSpeedOrigin, 1);
  cycle();
  EXPECT_EQ(g.state, 3);
  EXPECT_EQ(g.gnss2Reference, 1);
  EXPECT_EQ(g.positionDecorrelationFlag, 0);  // the speed reference was taken with the switch
  EXPECT_EQ(g.referenceSpeedOrigin, 0);
  EXPECT_EQ(g.referencePositionOrigin, 1);
  EXPECT_EQ(g.alignmentFlag, 0);
  cycles(900 - 302);
  EXPECT_EQ(g.alignmentFlag, 1);
}

TEST_F(GyrocompassReference, LogSpeedReferenceFallsBackAfterTenCyclesWithoutSpeedMeasurements) {
  in.logs[0] = speed(1.5);
  in.speedMeasured = true;
  cycle();
  EXPECT_EQ(g.state, 2);
  EXPECT_EQ(g.speedDecorrelationFlag, 1);
  EXPECT_DOUBLE_EQ(g.referenceSpeed, 1.5);
  cycles(20);
  EXPECT_EQ(g.state, 2);
  EXPECT_EQ(g.speedDecorrelationFlag, 0);
  in.speedMeasured = false;
  cycles(9);
  EXPECT_EQ(g.state, 2);
  in.manualSpeed = speed(4.0);
  cycle();
  EXPECT_EQ(g.state, 1);
  EXPECT_EQ(g.speedDecorrelationFlag, 1);
  EXPECT_DOUBLE_EQ(g.referenceSpeed, 4.0);
  EXPECT_EQ(g.repeatLastExternalSpeedFlag, 0);
}

TEST_F(GyrocompassReference, ZeroReferenceSpeedHoldsThePosition) {
  struct Case {
    double manual;
    bool usable;
    int repeatSpeed, repeatPosition;
  };
  for (const Case c : {Case{0.0, true, 0, 1}, Case{2.0, true, 0, 0}, Case{0.0, false, 1, 1}}) {
    SCOPED_TRACE(c.manual);
    vorna_initGyrocompassReference(g);
    in = GyrocompassInputs{};
    in.manualSpeed = speed(c.manual, c.usable);
    cycle();
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(g.repeatLastExternalSpeedFlag, c.repeatSpeed);
    EXPECT_EQ(g.repeatLastExternalPosFlag, c.repeatPosition);
    EXPECT_EQ(g.positionDecorrelationFlag, c.repeatPosition);
  }
  // A manual fix without GNSS is taken instead of the held position.
  in.manualPosition = fix(0.2, 0.3);
  cycle();
  EXPECT_EQ(g.repeatLastExternalPosFlag, 0);
  EXPECT_EQ(g.positionDecorrelationFlag, 1);
  EXPECT_DOUBLE_EQ(g.lastExternalLongReceived, 0.3);
}

TEST_F(GyrocompassReference, FirstReferenceSpeedIsTheLastActiveOfTheList) {
  struct Case {
    bool manual, slot11, log1, log2, log3;
    double expected;
  };
  // Later entries of mspd, slot 11, log1, log2, slot 28 win; active is enough, usable is not needed.
  for (const Case c :
       {Case{true, false, false, false, false, 1.0}, Case{true, true, false, false, false, 2.0},
        Case{true, true, true, false, true, 5.0}, Case{false, false, false, true, false, 4.0},
        Case{false, false, false, false, false, 0.0}}) {
    vorna_initGyrocompassReference(g);
    in = GyrocompassInputs{};
    const auto inactive = [](double v) { return GyrocompassSpeedSource{false, false, v}; };
    in.manualSpeed = c.manual ? speed(1.0, false) : inactive(1.0);
    in.slot11 = c.slot11 ? speed(2.0, false) : inactive(2.0);
    in.logs[0] = c.log1 ? speed(3.0, false) : inactive(3.0);
    in.logs[1] = c.log2 ? speed(4.0, false) : inactive(4.0);
    in.logs[2] = c.log3 ? speed(5.0, false) : inactive(5.0);
    cycle();
    EXPECT_DOUBLE_EQ(g.lastExternalSpeedReceived, c.expected);
  }
  // Afterwards the speed starts from what the Kalman cycle published.
  in.publishedSpeed = 7.0;
  vorna_gyrocompassSelect(in, g);
  EXPECT_DOUBLE_EQ(g.lastExternalSpeedReceived, 7.0);
}

TEST_F(GyrocompassReference, LostGnssReferenceFallsBackToSpeedThenToManual) {
  in.gnss[0] = fix(0.71, 0.11);
  in.gnssMeasured = in.speedMeasured = true;
  cycles(301);
  ASSERT_EQ(g.state, 3);
  // GNSS lost while speeds still arrive: state 2, without a speed sensor the reference is dropped.
  in.gnss[0] = GyrocompassPositionSource{};
  in.gnssMeasured = false;
  cycles(10);
  EXPECT_EQ(g.state, 2);
  EXPECT_EQ(g.speedReferenceTaken, 0);
  EXPECT_EQ(g.speedReferenceAllowed, 1);
  // A log taken again later is decorrelated once.
  in.logs[1] = speed(2.5);
  cycle();
  EXPECT_EQ(g.speedDecorrelationFlag, 1);
  EXPECT_DOUBLE_EQ(g.referenceSpeed, 2.5);
  cycle();
  EXPECT_EQ(g.speedDecorrelationFlag, 0);

  // Neither GNSS nor speeds for ten cycles in state 3: back to state 1.
  vorna_initGyrocompassReference(g);
  in = GyrocompassInputs{};
  in.gnss[2] = fix(0.71, 0.11);
  in.gnssMeasured = true;
  cycles(301);
  ASSERT_EQ(g.state, 3);
  EXPECT_EQ(g.gnss1Reference + g.gnss2Reference, 0);  // receiver 3 marks neither
  in.gnssMeasured = false;
  cycles(9);
  EXPECT_EQ(g.state, 3);
  cycle();
  EXPECT_EQ(g.state, 1);
  EXPECT_EQ(g.speedDecorrelationFlag, 1);
  EXPECT_EQ(g.repeatLastExternalSpeedFlag, 1);
  EXPECT_EQ(g.speedLossCount, 0.0);
}

}  // namespace
