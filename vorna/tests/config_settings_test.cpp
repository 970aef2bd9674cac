// The scalar settings of a run and the IMU mounting.
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/mounting_rotations.h"
#include "vorna/tests/config_test_support.h"

namespace {

using namespace config_test;

class ConfigSettings : public ConfigTest {
 protected:
  // Refers to the live configuration, so values written by setters or by a reset are visible
  // without fetching it again.
  ConfigurationState& config = state.configuration;
};

TEST_F(ConfigSettings, EnumeratedSettingsAndTheirScales) {
  struct Row {
    VORNA_Status (*set)(int32_t);
    VORNA_Status (*get)(int32_t*);
    int32_t given;
    VORNA_Status status;
    int32_t readBack;  // what the getter gives after the set (when the set succeeded)
  };
  // Out-of-range input is handled in two ways. The system type, application type, GPS mode and
  // density interpolation setters accept it and fall back to 0, so GPS mode 3 returns status 0 and
  // reads back 0. The other setters here refuse it with status 2. A caller cannot rely on the
  // status alone to learn that a value was replaced.
  const Row rows[] = {
      {VORNA_SetSystType, VORNA_GetSystType, 0, 0, 0},
      {VORNA_SetSystType, VORNA_GetSystType, 3, 0, 3},
      {VORNA_SetSystType, VORNA_GetSystType, 5, 0, 5},
      {VORNA_SetSystType, VORNA_GetSystType, 9, 0, 0},
      {VORNA_SetAppliType, VORNA_GetAppliType, 1, 0, 1},
      {VORNA_SetAppliType, VORNA_GetAppliType, 7, 0, 0},
      {VORNA_SetGPSMode, VORNA_GetGPSMode, 2, 0, 2},
      {VORNA_SetGPSMode, VORNA_GetGPSMode, 3, 0, 0},
      {VORNA_SetIntSsrFrame, VORNA_GetIntSsrFrame, 1, 0, 1},
      {VORNA_SetIntSsrFrame, VORNA_GetIntSsrFrame, 0, 0, 0},
      {VORNA_SetIntSsrFrame, VORNA_GetIntSsrFrame, 2, 2, 0},
      {VORNA_SetVornaAlgoType, VORNA_GetVornaAlgoType, 1, 0, 1},
      {VORNA_SetVornaAlgoType, VORNA_GetVornaAlgoType, 2, 2, 0},
      {VORNA_SetDOVSensorOpMode, VORNA_GetDOVSensorOpMode, 2, 0, 2},
      {VORNA_SetDOVSensorOpMode, VORNA_GetDOVSensorOpMode, 1, 2, 0},
      {VORNA_SetEnableDensityProfileInterpolation, VORNA_GetEnableDensityProfileInterpolation, 1, 0, 1},
      {VORNA_SetEnableDensityProfileInterpolation, VORNA_GetEnableDensityProfileInterpolation, 2, 0, 0},
      {VORNA_SetDisplacementSsrCalibInstruction, VORNA_GetDisplacementSsrCalibInstruction, 4, 0, 4},
      {VORNA_SetDisplacementSsrCalibInstruction, VORNA_GetDisplacementSsrCalibInstruction, 5, 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.given);
    // Each row starts from the reset state, so a value left by the previous row cannot satisfy it.
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    const std::vector<unsigned char> before = stateBytes();
    ASSERT_EQ(row.set(row.given), row.status);
    if (row.status != 0) {
      // A refused setter must leave the whole state untouched, and the readBack of such a row is
      // not used.
      EXPECT_EQ(firstDifference(before, stateBytes()), -1);
      continue;
    }
    // The value -1 is not expected by any row, so a getter that returns 0 without writing its
    // output is caught.
    int32_t back = -1;
    ASSERT_EQ(row.get(&back), 0);
    EXPECT_EQ(back, row.readBack);
  }
  EXPECT_EQ(VORNA_SetSystType(3), 0);
  // System type 3 is kept internally as 4 although the getter reports 3, so code that reads the
  // field must not compare it with the public number.
  EXPECT_EQ(config.systemTypeInternal, 4);
  // The value is written directly into the field because the setter refuses it. The getter checks
  // what is stored and returns 2 for a flag it cannot translate.
  config.internalSensorFrameFlag = 5;
  int32_t frame = -1;
  EXPECT_EQ(VORNA_GetIntSsrFrame(&frame), 2);
}

TEST_F(ConfigSettings, ValuesStoredAsGiven) {
  ASSERT_EQ(VORNA_SetInconsistentCoefficient(42.0), 0);
  ASSERT_EQ(VORNA_SetWaterDensity(1025.5), 0);
  ASSERT_EQ(VORNA_SetAtmosphericPressure(99000.0), 0);
  ASSERT_EQ(VORNA_SetGravityAnormalityAndDeflection(1e-4, 2e-5, -3e-5), 0);
  double a = 0, b = 0, c = 0;
  ASSERT_EQ(VORNA_GetInconsistentCoefficient(&a), 0);
  EXPECT_EQ(a, 42.0);
  ASSERT_EQ(VORNA_GetWaterDensity(&a), 0);
  EXPECT_EQ(a, 1025.5);
  ASSERT_EQ(VORNA_GetAtmosphericPressure(&a), 0);
  EXPECT_EQ(a, 99000.0);
  ASSERT_EQ(VORNA_GetGravityAnormalityAndDeflection(&a, &b, &c), 0);
  EXPECT_EQ(a, 1e-4);
  EXPECT_EQ(b, 2e-5);
  EXPECT_EQ(c, -3e-5);

  // Current parameters: each kept only when positive.
  ASSERT_EQ(VORNA_SetCurrentParameters(0.7, -1.0, 0.0), 0);
  // The call returns 0 although two arguments are not positive. Those two read back as 10800 and
  // 200000, while the valid 0.7 is stored.
  ASSERT_EQ(VORNA_GetCurrentParameters(&a, &b, &c), 0);
  EXPECT_EQ(a, 0.7);
  EXPECT_EQ(b, 10800.0);
  EXPECT_EQ(c, 200000.0);
}

// No setter is called before these reads, so they pin the values a run has when nothing is
// configured.
TEST_F(ConfigSettings, ResetValues) {
  double value = 0;
  ASSERT_EQ(VORNA_GetAtmosphericPressure(&value), 0);
  EXPECT_EQ(value, 101325.0);
  ASSERT_EQ(VORNA_GetWaterDensity(&value), 0);
  EXPECT_EQ(value, 1000.0);
  VORNA_SensorCode mode = 0;
  ASSERT_EQ(VORNA_GetDepthCalculationMode(&mode), 0);
  EXPECT_EQ(mode, code("stdo"));
  int32_t altitudeMode = -1;
  ASSERT_EQ(VORNA_GetAltitudeMode(&altitudeMode), 0);
  EXPECT_EQ(altitudeMode, 1);
}

TEST_F(ConfigSettings, SmoothingTime) {
  // IMU period 0.01 s and Kalman period 1 s after the reset.
  struct Row {
    double time;
    double factor;
    double readBack;
  };
  // The factor is the IMU period divided by the time, after the time has been limited to between
  // the IMU and Kalman periods. A time of 0.5 gives 0.01 / 0.5 = 0.02, while 30 is cut to 1 and
  // gives 0.01. The getter divides the period by the factor, so it reports the limited time and
  // not the one given.
  for (const Row row : {Row{0.005, 1.0, 0.01}, Row{0.01, 1.0, 0.01}, Row{0.5, 0.02, 0.5}, Row{1.0, 0.01, 1.0},
                        Row{30.0, 0.01, 1.0}}) {
    ASSERT_EQ(VORNA_SetSmoothingTime(row.time), 0);
    EXPECT_DOUBLE_EQ(config.smoothingFactor, row.factor) << row.time;
    double back = 0;
    ASSERT_EQ(VORNA_GetSmoothingTime(&back), 0);
    EXPECT_DOUBLE_EQ(back, row.readBack) << row.time;
  }
}

TEST_F(ConfigSettings, ComputationalOptionsComeInPairs) {
  // All six options are cleared first, so the expected values depend only on the calls that
  // follow.
  for (int k = 0; k < 6; ++k) ASSERT_EQ(VORNA_SetComputationalOption(k, 0), 0);
  ASSERT_EQ(VORNA_SetComputationalOption(0, 1), 0);
  ASSERT_EQ(VORNA_SetComputationalOption(1, 0), 0);
  ASSERT_EQ(VORNA_SetComputationalOption(4, 0x101), 0);  // only the low byte is kept
  // Setting an even option also sets the one after it, as 4 does for 5. Setting an odd option
  // changes only itself, so clearing 1 leaves 0 at 1. To give a pair different values, the even
  // member must be set first.
  const int32_t expected[6] = {1, 0, 0, 0, 1, 1};
  for (int k = 0; k < 6; ++k) {
    int32_t value = -1;
    ASSERT_EQ(VORNA_GetComputationalOption(k, &value), 0);
    EXPECT_EQ(value, expected[k]) << k;
  }
  const std::vector<unsigned char> before = stateBytes();
  EXPECT_EQ(VORNA_SetComputationalOption(6, 1), 2);
  EXPECT_EQ(VORNA_SetComputationalOption(-1, 1), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

TEST_F(ConfigSettings, GeoidHeightWindow) {
  // The window runs from -110 to 90 with both ends excluded, so -109.9 switches the height on and
  // -110 switches it off. Since an outside value leaves the old height readable, the flag and not
  // the height tells whether it is in use.
  ASSERT_EQ(VORNA_SetGeoidHeight(45.5), 0);
  EXPECT_EQ(config.geoidHeightSet, 1);
  ASSERT_EQ(VORNA_SetGeoidHeight(90.0), 0);  // outside the open window: kept, but switched off
  double height = 0;
  ASSERT_EQ(VORNA_GetGeoidHeight(&height), 0);
  EXPECT_EQ(height, 45.5);
  EXPECT_EQ(config.geoidHeightSet, 0);
  ASSERT_EQ(VORNA_SetGeoidHeight(-109.9), 0);
  EXPECT_EQ(config.geoidHeightSet, 1);
  ASSERT_EQ(VORNA_SetGeoidHeight(-110.0), 0);
  EXPECT_EQ(config.geoidHeightSet, 0);
}

TEST_F(ConfigSettings, AtmosphericPressureInterpolation) {
  double p = 0;
  // A quarter of the way from 10 to 20 adds a quarter of the 1000 difference, giving 100250. Time
  // 30 lies past the second sample and is extrapolated along the same line to 102000.
  ASSERT_EQ(VORNA_InterpolateAtmosphericPressure(10, 100000, 20, 101000, 12.5, &p), 0);
  EXPECT_DOUBLE_EQ(p, 100250.0);
  ASSERT_EQ(VORNA_InterpolateAtmosphericPressure(10, 100000, 20, 101000, 30, &p), 0);
  EXPECT_DOUBLE_EQ(p, 102000.0);
  p = 7;
  // Equal sample times leave no interval to divide by, so the call is refused and the output keeps
  // its earlier value.
  EXPECT_EQ(VORNA_InterpolateAtmosphericPressure(10, 100000, 10, 101000, 12, &p), 2);
  EXPECT_EQ(p, 7);
}

TEST_F(ConfigSettings, DepthCalculationModes) {
  struct Row {
    const char* name;
    int32_t internal;
  };
  for (const Row row : {Row{"avrd", 1}, Row{"denp", 2}, Row{"stdo", 0}}) {
    ASSERT_EQ(VORNA_SetDepthCalculationMode(codeOf(row.name)), 0);
    EXPECT_EQ(config.depthCalculationMode, row.internal);
    VORNA_SensorCode back = 0;
    ASSERT_EQ(VORNA_GetDepthCalculationMode(&back), 0);
    EXPECT_EQ(back, codeOf(row.name));
  }
  // Mode 2 is selected first because a refused code must keep the current mode. Starting from 0
  // would not distinguish that from a fall back to the default.
  ASSERT_EQ(VORNA_SetDepthCalculationMode(code("denp")), 0);
  EXPECT_EQ(VORNA_SetDepthCalculationMode(code("auto")), 2);
  EXPECT_EQ(config.depthCalculationMode, 2);
}

TEST_F(ConfigSettings, CalibrationInstructionAndMode) {
  state.core.kalman.displacementCalibrationConverged = 1;
  // Instruction 3 leaves the converged flag alone, whereas instruction 0 clears it, so only the
  // latter discards an earlier calibration result here.
  ASSERT_EQ(VORNA_SetDisplacementSsrCalibInstruction(3), 0);
  EXPECT_EQ(state.core.kalman.displacementCalibrationConverged, 1);
  ASSERT_EQ(VORNA_SetDisplacementSsrCalibInstruction(0), 0);
  EXPECT_EQ(state.core.kalman.displacementCalibrationConverged, 0);

  struct Row {
    int32_t internal;
    VORNA_Status status;
    int32_t reported;
  };
  // Internal mode 0 is reported as 0, and modes 2, 3 and 4 are reported one lower. Internal 1 and
  // 5 have no public number: the getter returns 2 and leaves the output at -1.
  for (const Row row :
       {Row{0, 0, 0}, Row{2, 0, 1}, Row{3, 0, 2}, Row{4, 0, 3}, Row{1, 2, -1}, Row{5, 2, -1}}) {
    config.displacementCalibMode = row.internal;
    int32_t mode = -1;
    EXPECT_EQ(VORNA_GetDisplacementSsrCalibMode(&mode), row.status);
    EXPECT_EQ(mode, row.reported);
  }
}

TEST_F(ConfigSettings, DerivedValues) {
  double threshold = 0;
  ASSERT_EQ(VORNA_GetHeadingStdThresholdForNavigation(&threshold), 0);
  EXPECT_NEAR(threshold, 0.1, 1e-5);
  int16_t delay = 0;
  ASSERT_EQ(VORNA_GetDelayedHeaveDelay(&delay), 0);
  EXPECT_EQ(delay, 10000);
  // The delay is a count of IMU samples covering a fixed time: 10000 samples of 0.01 s and 20000
  // of 0.005 s both last 100 s. Halving the period therefore doubles the count.
  config.imuPeriod = 0.005;
  ASSERT_EQ(VORNA_GetDelayedHeaveDelay(&delay), 0);
  EXPECT_EQ(delay, 20000);
}

TEST_F(ConfigSettings, BodyMisalignment) {
  const SensorAngles fine{0.02, -0.01, 0.03};
  ASSERT_EQ(VORNA_SetFineBodyMisalignment(&fine), 0);
  ASSERT_EQ(VORNA_SetRoughBodyMisalignment(13), 0);
  double f[4];
  double r[4];
  double expected[4];
  vorna_fineAnglesToQuat(fine, f);
  vorna_roughMisalignmentQuat(13, r);
  // The rough turn is the right-hand factor and so acts first, with the fine correction applied to
  // its result. Swapping the factors gives a different mounting when both are present.
  vorna_quatMultiply(f, r, expected);
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(config.bodyQuat[k], expected[k]);

  // Rough codes outside 0..22 are stored as 23.
  for (int32_t given : {99, -1, 23}) {
    ASSERT_EQ(VORNA_SetRoughBodyMisalignment(given), 0);
    // The getter returns the stored code, so the original out-of-range number cannot be recovered.
    int32_t back = -1;
    ASSERT_EQ(VORNA_GetRoughBodyMisalignment(&back), 0);
    EXPECT_EQ(back, 23);
  }
  vorna_roughMisalignmentQuat(23, r);
  // The fine angles were set only once, before any rough code. Finding them in the product again
  // shows that the rough setter rebuilds the body quaternion from both parts.
  vorna_quatMultiply(f, r, expected);
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(config.bodyQuat[k], expected[k]);

  SensorAngles back{};
  ASSERT_EQ(VORNA_GetFineBodyMisalignment(&back), 0);
  EXPECT_EQ(back.heading, fine.heading);
  EXPECT_EQ(back.roll, fine.roll);
  EXPECT_EQ(back.pitch, fine.pitch);

  // With no rough turn the body quaternion is the fine one, whose record is the negated fine angles.
  ASSERT_EQ(VORNA_SetRoughBodyMisalignment(0), 0);
  ASSERT_EQ(VORNA_GetBodyMisalignment(&back), 0);
  EXPECT_NEAR(back.heading, -fine.heading, 1e-15);
  EXPECT_NEAR(back.roll, -fine.roll, 1e-15);
  EXPECT_NEAR(back.pitch, -fine.pitch, 1e-15);
}

TEST_F(ConfigSettings, MountingRecordsRoundTrip) {
  struct Row {
    VORNA_Status (*set)(const SensorAngles*);
    VORNA_Status (*get)(SensorAngles*);
    // Points at the configuration field that the setter must fill, so a setter writing to a
    // neighbouring mounting would be noticed.
    const double* stored;
  };
  const Row rows[] = {
      {VORNA_SetVehicleMisalignment, VORNA_GetVehicleMisalignment, config.vehicleQuat},
      {VORNA_SetAdapterPlateMisalignment, VORNA_GetAdapterPlateMisalignment, config.adapterPlateQuat},
      {VORNA_SetBasePlateMisalignment, VORNA_GetBasePlateMisalignment, config.basePlateQuat},
      {VORNA_SetSensorPlateformOrientation, VORNA_GetSensorPlateformOrientation,
       config.platformOrientationQuat}};
  const SensorAngles given{2.5, 0.4, -0.3};
  for (const Row& row : rows) {
    ASSERT_EQ(row.set(&given), 0);
    double q[4];
    vorna_sensorAnglesToQuat(given.heading, given.roll, given.pitch, q);
    // Checking the stored quaternion as well as the returned angles catches a setter and getter
    // that share the same wrong convention and would still round-trip.
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(row.stored[k], q[k]);
    SensorAngles back{};
    ASSERT_EQ(row.get(&back), 0);
    EXPECT_NEAR(back.heading, given.heading, 1e-14);
    EXPECT_NEAR(back.roll, given.roll, 1e-14);
    EXPECT_NEAR(back.pitch, given.pitch, 1e-14);
    EXPECT_EQ(row.set(nullptr), 2);
    EXPECT_EQ(row.get(nullptr), 2);
  }
  const double arm[3] = {0.5, -0.25, 1.0};
  ASSERT_EQ(VORNA_SetBodyLeverArm(arm), 0);
  double back[3] = {};
  ASSERT_EQ(VORNA_GetBodyLeverArm(back), 0);
  // The lever arm returns exactly as given, whereas the angles above pass through a quaternion and
  // need a small tolerance.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(back[k], arm[k]);
}

}  // namespace
