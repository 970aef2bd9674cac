// Lever arms, misalignments, scale factors, speed-sensor parameters and operating modes: what one
// setter writes beside its own entry, and what it must leave to the other sensors.
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/mounting_rotations.h"
#include "vorna/tests/config_test_support.h"

namespace {

using namespace config_test;

// Checks how far one setter reaches: which entries share its value and which neighbours must keep
// theirs. Most tests set a quantity by code and then read the tables of the configuration
// directly, because a getter alone would not show a stray write into another sensor's entry. The
// speed tables hold one entry for each speed slot, starting at slot 11, so "dv1x" in slot 14 has
// entry 3 and "mspd" in slot 30 has entry 19. Triples take three entries in a row in the order x,
// y, z. Refused calls are checked with a byte snapshot of the whole state.
class SensorSpeedConfig : public ConfigTest {
 protected:
  // Uses EXPECT because a gtest ASSERT returns without a value and cannot stand in a function that
  // returns one. After a failed read the -99.0 values make the caller's comparison fail too.
  std::vector<double> leverArm(const char* name) {
    std::vector<double> v(3, -99.0);
    EXPECT_EQ(VORNA_GetSensorLeverArm(codeOf(name), v.data()), 0) << name;
    return v;
  }
  // Refers to the live block, so tests can both inspect entries and plant values in them.
  SensorConfiguration& sensors = state.sensorConfiguration;
};

TEST_F(SensorSpeedConfig, LeverArmsShareAndKeepTheirEntries) {
  const double a[3] = {1, 2, 3};
  const double b[3] = {4, 5, 6};
  const double c[3] = {7, 8, 9};
  ASSERT_EQ(VORNA_SetSensorLeverArm(code("gpa1"), a), 0);
  EXPECT_EQ(leverArm("gps1"),
            (std::vector<double>{1, 2, 3}));  // one arm for the receiver's position and altitude
  EXPECT_EQ(leverArm("gpa1"), (std::vector<double>{1, 2, 3}));

  // "mgpa" has its own altitude entry, and receiver 3 does not write over it.
  ASSERT_EQ(VORNA_SetSensorLeverArm(code("mgpa"), b), 0);
  ASSERT_EQ(VORNA_SetSensorLeverArm(code("gps3"), c), 0);
  EXPECT_EQ(leverArm("mgpa"), (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(leverArm("gps3"), (std::vector<double>{7, 8, 9}));
  // Row 3 of the altitude arms must still be zero, which shows that setting "gps3" wrote no
  // altitude row for receiver 3.
  EXPECT_EQ(std::vector<double>(sensors.altitudeLeverArm[3], sensors.altitudeLeverArm[3] + 3),
            (std::vector<double>{0, 0, 0}));

  // "gpa3" has no altitude slot, yet its lever arm is accepted and replaces the {7, 8, 9} of
  // "gps3".
  ASSERT_EQ(VORNA_SetSensorLeverArm(code("gpa3"), a), 0);
  EXPECT_EQ(leverArm("gps3"), (std::vector<double>{1, 2, 3}));
  ASSERT_EQ(VORNA_SetSensorLeverArm(code("igpa"), b), 0);
  EXPECT_EQ(std::vector<double>(sensors.altitudeLeverArm[4], sensors.altitudeLeverArm[4] + 3),
            (std::vector<double>{4, 5, 6}));

  ASSERT_EQ(VORNA_SetSensorLeverArm(code("usb2"), c), 0);
  EXPECT_EQ(leverArm("usa2"), (std::vector<double>{7, 8, 9}));
  // The beacons have a single lever arm between them, so setting it through "lb03" changes it for
  // "lb00", "lb04" and "lb09" too.
  ASSERT_EQ(VORNA_SetSensorLeverArm(code("lb03"), a), 0);
  for (const char* beacon : {"lb00", "lb04", "lb09"})
    EXPECT_EQ(leverArm(beacon), (std::vector<double>{1, 2, 3}));
  // One arm serves the whole dw1 triple, but dv1 and dv2 have arms of their own and stay at zero.
  ASSERT_EQ(VORNA_SetSensorLeverArm(code("dw1x"), b), 0);
  EXPECT_EQ(leverArm("dw1z"), (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(leverArm("dv1z"), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(leverArm("dv2x"), (std::vector<double>{0, 0, 0}));
}

TEST_F(SensorSpeedConfig, MisalignmentOfATripleTurnsItsAxes) {
  ASSERT_EQ(VORNA_SetSsrMisalignment(code("dv2x"), 0.2, 0.1, -0.05), 0);
  double q[4];
  vorna_sensorAnglesToQuat(0.2, 0.1, -0.05, q);
  // Quaternions have the scalar part first. `az` is a turn of -90° about z and `ay` one of +90°
  // about y; 0.7071 is the cosine of the half angle, 45°.
  const double az[4] = {0.7071067811865476, 0, 0, -0.7071067811865476};
  const double ay[4] = {0.7071067811865476, 0, 0.7071067811865476, 0};
  double y[4];
  double z[4];
  // The extra turn stands on the left of the product. Quaternion products do not commute, so
  // swapping the arguments gives another rotation.
  vorna_quatMultiply(az, q, y);
  vorna_quatMultiply(ay, q, z);
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(sensors.speedMisalignment[9][k], q[k]);
    EXPECT_DOUBLE_EQ(sensors.speedMisalignment[10][k], y[k]);
    EXPECT_DOUBLE_EQ(sensors.speedMisalignment[11][k], z[k]);
    // Entry 12 starts the dw2 triple; it must keep the identity (1, 0, 0, 0).
    EXPECT_EQ(sensors.speedMisalignment[12][k], k == 0 ? 1.0 : 0.0);  // dw2 untouched
  }
  ASSERT_EQ(VORNA_SetSsrMisalignment(code("odo1"), 0.5, 0, 0), 0);
  // The odometer's misalignment is held in two entries, and one call has to keep them equal.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(sensors.distanceMisalignment[0][k], sensors.distanceMisalignment[1][k]);
  SensorAngles angles{};
  ASSERT_EQ(VORNA_GetSsrMisalignment(code("odo1"), &angles), 0);
  EXPECT_NEAR(angles.heading, 0.5, 1e-15);
  // After the reset every misalignment reads as the zero record.
  ASSERT_EQ(VORNA_GetSsrMisalignment(code("isp2"), &angles), 0);
  EXPECT_EQ(angles.heading, 0.0);
  EXPECT_EQ(angles.roll, 0.0);
  EXPECT_EQ(angles.pitch, 0.0);
}

TEST_F(SensorSpeedConfig, ScaleFactorOfATripleLeavesItsNeighbours) {
  // A reset leaves the factors at 0. Setting the seven sensors to 1 first makes a write that
  // spills into a neighbour visible.
  for (const char* name : {"dv1x", "dw1x", "dv2x", "dw2x", "log1", "log2", "mspd"}) {
    ASSERT_EQ(VORNA_SetSsrScaleFactor(codeOf(name), 1.0), 0);
  }
  ASSERT_EQ(VORNA_SetSsrScaleFactor(code("dw1x"), 2.0), 0);
  ASSERT_EQ(VORNA_SetSsrScaleFactor(code("dw2x"), 3.0), 0);
  // Entries 3 to 5 are dv1, 6 to 8 dw1, 9 to 11 dv2 and 12 to 14 dw2, followed by "log1" and
  // "log2" at 15 and 16 and "mspd" at 19. So 2.0 fills 6 to 8 and 3.0 fills 12 to 14.
  const double expected[kSpeedSensorCount] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1,
                                              3, 3, 3, 1, 1, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < kSpeedSensorCount; ++i) EXPECT_EQ(sensors.speedScaleFactor[i], expected[i]) << i;

  const SpeedSensorParameters p{0.1, 0.0, 0.0, 1.01};
  ASSERT_EQ(VORNA_SetSpeedSsrParam(code("dw1x"), &p, nullptr), 0);
  for (int i = 0; i < kSpeedSensorCount; ++i) {
    // The parameter call keeps its scale in a table of its own, apart from `speedScaleFactor`, and
    // fills the three dw1 entries only.
    EXPECT_EQ(sensors.speedParamScale[i], i >= 6 && i <= 8 ? 1.01 : 0.0) << i;
  }
  EXPECT_EQ(sensors.speedParamsSet, 1);
}

TEST_F(SensorSpeedConfig, CalibrationInstructionOnlyForTheCalibratedSensors) {
  const SpeedSensorParameters p{0.1, 0.02, 0.03, 1.01};
  for (const char* name : {"dv1x", "odo1"}) {
    // Instructions 0 to 4 are valid; 5 is refused further down. The null parameters show that an
    // instruction can be given alone.
    for (int32_t instruction = 0; instruction <= 4; ++instruction) {
      ASSERT_EQ(VORNA_SetSpeedSsrParam(codeOf(name), nullptr, &instruction), 0);
      int32_t back = -1;
      ASSERT_EQ(VORNA_GetSpeedSsrParam(codeOf(name), nullptr, &back), 0);
      EXPECT_EQ(back, instruction);
      // The code names the sensor the displacement calibration calibrates.
      EXPECT_EQ(vorna_state().core.kalman.calibratedSensorSlot, std::string(name) == "odo1" ? 91 : 14);
    }
  }
  // gps1 has the index of "odo1" within its own kind; it is still no speed sensor.
  const int32_t one = 1;
  const int32_t five = 5;
  const std::vector<unsigned char> before = stateBytes();
  EXPECT_EQ(VORNA_SetSpeedSsrParam(code("gps1"), nullptr, &one), 2);
  EXPECT_EQ(VORNA_SetSpeedSsrParam(code("log1"), &p, &one), 2);  // the parameters are not written either
  // The parameters are valid and the code is right, but instruction 5 refuses the whole call, so
  // `p` must not be stored either.
  EXPECT_EQ(VORNA_SetSpeedSsrParam(code("dv1x"), &p, &five), 2);
  EXPECT_EQ(VORNA_SetSpeedSsrParam(code("dv1y"), nullptr, nullptr), 2);
  int32_t instruction = -1;
  EXPECT_EQ(VORNA_GetSpeedSsrParam(code("dw1x"), nullptr, &instruction), 2);
  // The getter refuses "dw1x" when asked for an instruction and leaves the caller's variable
  // alone.
  EXPECT_EQ(instruction, -1);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

// The arguments are the IMU's rough code and fine angles, an extra rotation, then the sensor's
// rough code and fine angles. The result is the sensor's attitude relative to the IMU.
TEST_F(SensorSpeedConfig, ComputedSpeedSensorAngles) {
  const int32_t imuRough = 7;
  const SensorAngles fine{0.3, -0.1, 0.2};
  const SensorAngles zero{0, 0, 0};
  SensorAngles out{1, 1, 1};
  // Both sides have the same mounting, so the rotations cancel. `out` starts at 1 so that a call
  // which writes nothing fails.
  ASSERT_EQ(VORNA_ComputeSpeedSsrParam(&imuRough, &fine, &zero, &imuRough, &fine, &out), 0);
  EXPECT_NEAR(out.heading, 0.0, 1e-12);
  EXPECT_NEAR(out.roll, 0.0, 1e-12);
  EXPECT_NEAR(out.pitch, 0.0, 1e-12);

  // A sensor turned by a heading against an aligned IMU shows that heading.
  const int32_t aligned = 0;
  const SensorAngles turned{0.25, 0, 0};
  ASSERT_EQ(VORNA_ComputeSpeedSsrParam(&aligned, &zero, &zero, &aligned, &turned, &out), 0);
  EXPECT_NEAR(out.heading, 0.25, 1e-12);
  EXPECT_NEAR(out.roll, 0.0, 1e-12);
  // The extra rotation alone comes back as given.
  const SensorAngles extra{0.1, 0.2, -0.3};
  ASSERT_EQ(VORNA_ComputeSpeedSsrParam(&aligned, &zero, &extra, &aligned, &zero, &out), 0);
  EXPECT_NEAR(out.heading, 0.1, 1e-12);
  EXPECT_NEAR(out.roll, 0.2, 1e-12);
  EXPECT_NEAR(out.pitch, -0.3, 1e-12);
  // Rough codes outside 0..22 count as 23 on both sides.
  const int32_t outside = 99;
  const int32_t last = 23;
  SensorAngles viaOutside{};
  // 99 and 23 must lead to the same rough rotation, so the two results are compared exactly,
  // without a tolerance.
  ASSERT_EQ(VORNA_ComputeSpeedSsrParam(&outside, &fine, &zero, &aligned, &zero, &viaOutside), 0);
  ASSERT_EQ(VORNA_ComputeSpeedSsrParam(&last, &fine, &zero, &aligned, &zero, &out), 0);
  EXPECT_EQ(viaOutside.heading, out.heading);
  EXPECT_EQ(viaOutside.pitch, out.pitch);
}

TEST_F(SensorSpeedConfig, OperatingModes) {
  int32_t mode = -1;
  for (const char* name : {"gps1", "dv1x", "lb00", "dpt1", "odo1"}) {
    ASSERT_EQ(VORNA_GetSensorOpMode(codeOf(name), &mode), 0);
    EXPECT_EQ(mode, 2) << name;
  }
  // The range modes are set together: one beacon's code changes the entries of all beacons.
  ASSERT_EQ(VORNA_SetSensorOpMode(code("lb03"), 0), 0);
  for (int32_t rangeMode : sensors.rangeMode) EXPECT_EQ(rangeMode, 0);
  const std::vector<unsigned char> before = stateBytes();
  EXPECT_EQ(VORNA_SetSensorOpMode(code("gps1"), 3), 2);
  EXPECT_EQ(VORNA_SetSensorOpMode(code("gps1"), -1), 2);
  EXPECT_EQ(VORNA_SetSensorOpMode(code("zupt"), 1), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
  sensors.positionMode[0] = 7;  // a stored value outside 0..2 reads as 2
  ASSERT_EQ(VORNA_GetSensorOpMode(code("gps1"), &mode), 0);
  EXPECT_EQ(mode, 2);

  // On a gyro-stabilised mount "log2" runs through slot 11.
  ASSERT_EQ(VORNA_SetVornaAlgoType(1), 0);
  ASSERT_EQ(VORNA_SetSensorOpMode(code("log2"), 1), 0);
  // Entry 16 is the usual one of "log2" (slot 27) and keeps the reset value 2. Slot 11 is entry 0,
  // which holds 0 after this call although mode 1 was asked for, and the getter reports that 0.
  EXPECT_EQ(sensors.speedMode[16], 2);
  EXPECT_EQ(sensors.speedMode[0], 0);
  ASSERT_EQ(VORNA_GetSensorOpMode(code("log2"), &mode), 0);
  EXPECT_EQ(mode, 0);
}

TEST_F(SensorSpeedConfig, BiasesAndDepthOffsets) {
  const double bias[3] = {0.1, 0.2, 0.3};
  // The code of any axis will do for a bias: "dw2y" writes the whole triple, entries 9 to 11.
  ASSERT_EQ(VORNA_SetSensorBias(code("dw2y"), bias), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(sensors.speedSensorBias[9 + k], bias[k]);
  ASSERT_EQ(VORNA_SetSensorBias(code("log3"), bias), 0);
  // "log3" has one bias value. Only 0.1 is stored, and 0.2 must not run over into entry 15.
  EXPECT_EQ(sensors.speedSensorBias[14], 0.1);
  EXPECT_EQ(sensors.speedSensorBias[15], 0.0);
  ASSERT_EQ(VORNA_SetSensorOffset(code("dpt2"), -1.25), 0);
  EXPECT_EQ(sensors.depthOffset[9], -1.25);
  EXPECT_EQ(sensors.depthOffset[8], 0.0);
}

}  // namespace
