// Advanced parameters: every key with its conversion, its range rule and what it leaves alone.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "vorna/tests/config_test_support.h"

namespace {

using namespace config_test;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class AdvancedParameters : public ConfigTest {
 protected:
  // Passes the address of its own copy, which lives until the call returns, so the tables below
  // can hold plain numbers.
  static VORNA_Status set(const char* key, double value) {
    return VORNA_SetAdvancedParameterValue(key, &value);
  }
};

// EveryKeyIsKnownAndOnlyThoseKeys sets each of these to 1.0 and expects status 0, so a key added
// here must accept 1.0.
const char* const kKeys[] = {"SYSTEM.value1",
                             "KALMAN.thresholdMin",
                             "KALMAN.thresholdMax",
                             "CalibSpeedSensor.Activated",
                             "GPSCorrNoise.Time",
                             "GPSCorrNoise.Amplitude",
                             "IMU.Correction",
                             "ALGORITHM.Type",
                             "SENSOR.ManualSpeed",
                             "SENSOR.ManualPosLat",
                             "SENSOR.ManualPosLong",
                             "MinimumSd.Setup",
                             "QualFilter.GNSS1",
                             "Pos2D.Priority",
                             "Alignment.Mode",
                             "StdMin.FogBias",
                             "StdMin.AccBias",
                             "StdMin.FogSF",
                             "StdMin.AccSF",
                             "AutoZupt.status",
                             "RelSpeedZupt.SigmaAln",
                             "StdDevIniKalman.Gyro.Bias",
                             "StdDevIniKalman.Gyro.ScaleFactor",
                             "StdDevIniKalman.Gyro.Noise",
                             "StdDevIniKalman.Acc.Bias",
                             "StdDevIniKalman.Acc.ScaleFactor",
                             "StdDevIniKalman.Acc.Noise",
                             "RestoreAttitudeMode.Activated",
                             "Shock.ModeActivated",
                             "Shock.DetectionThreshold",
                             "Range.SortingByID",
                             "Fusion.DiagCov",
                             "StdMin.VelSsrSF"};

TEST_F(AdvancedParameters, EveryKeyIsKnownAndOnlyThoseKeys) {
  for (const char* key : kKeys) EXPECT_EQ(set(key, 1.0), 0) << key;
  // Taken after the accepted keys have changed the state, so the final comparison covers only the
  // refused calls.
  const std::vector<unsigned char> before = stateBytes();
  // Near misses such as another case, a trailing space, a missing last character or a bare prefix
  // are refused, so keys are matched whole and with their case.
  for (const char* key :
       {"system.value1", "SYSTEM.value1 ", "SYSTEM.value", "", "StdMin.fogBias", "Fusion"}) {
    EXPECT_EQ(set(key, 1.0), 2) << key;
  }
  const double v = 1.0;
  EXPECT_EQ(VORNA_SetAdvancedParameterValue(nullptr, &v), 2);
  EXPECT_EQ(VORNA_SetAdvancedParameterValue("GPSCorrNoise.Time", nullptr), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

TEST_F(AdvancedParameters, ValuesOutsideTheirRangeChangeNothing) {
  struct Row {
    const char* key;
    double value;
    VORNA_Status status;
  };
  // Two behaviours are kept apart. QualFilter.GNSS1 refuses 0 and 4 with status 2, while the other
  // keys here return 0 and ignore the value, such as a gyro bias of -1. In both cases the state
  // bytes must not move, so a status of 0 does not prove that a value was taken.
  const Row rows[] = {
      {"SYSTEM.value1", 5.0, 0},
      {"KALMAN.thresholdMin", 1.0, 0},
      {"KALMAN.thresholdMax", 1.0, 0},
      {"SENSOR.ManualSpeed", 3.0, 0},
      {"ALGORITHM.Type", 2.0, 0},
      {"ALGORITHM.Type", kNan, 0},
      {"AutoZupt.status", 0.5, 0},
      {"QualFilter.GNSS1", 0.0, 2},
      {"QualFilter.GNSS1", 4.0, 2},
      {"StdDevIniKalman.Gyro.Bias", 0.0, 0},
      {"StdDevIniKalman.Gyro.Bias", -1.0, 0},
      {"StdDevIniKalman.Gyro.ScaleFactor", kNan, 0},
      {"StdDevIniKalman.Acc.Bias", 0.0, 0},
      {"StdDevIniKalman.Acc.ScaleFactor", -2.0, 0},
      {"StdDevIniKalman.Gyro.Noise", -0.1, 0},
      {"StdDevIniKalman.Gyro.Noise", kNan, 0},
      {"StdDevIniKalman.Acc.Noise", -1.0, 0},
      {"Shock.DetectionThreshold", 0.0, 0},
      {"Shock.DetectionThreshold", kNan, 0},
      {"Fusion.DiagCov", 0.0, 0},
      {"Fusion.DiagCov", -3.0, 0},
      {"Fusion.DiagCov", kInf, 0},
      {"StdMin.VelSsrSF", -0.5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.value));
    // A fresh snapshot per row pins a stray write on the row that made it.
    const std::vector<unsigned char> before = stateBytes();
    EXPECT_EQ(set(row.key, row.value), row.status);
    EXPECT_EQ(firstDifference(before, stateBytes()), -1);
  }
}

// Checks the stored form of each value. Some are narrowed: for Fusion.DiagCov 1.9 is cut to 1 and
// 300 keeps only its low byte, 300 - 256 = 44. Others are scaled and squared: a shock threshold of
// 20 gives (20 × 0.01)² = 0.04, and an accelerometer bias of -2e-5 scales to -2 and gives 4, so
// its sign is lost.
TEST_F(AdvancedParameters, ConversionsAndTargets) {
  const FilterTuning& t = state.tuning;
  const ConfigurationState& c = state.configuration;
  struct Row {
    const char* key;
    double value;
    std::function<void()> check;
  };
  // The rows share one state and run in order, so each sees what the earlier ones left. Reordering
  // them can break a check that has nothing to do with the moved row.
  const Row rows[] = {
      {"CalibSpeedSensor.Activated", 2.0, [&] { EXPECT_EQ(c.displacementCalibInstruction, 3); }},
      {"CalibSpeedSensor.Activated", 1.0, [&] { EXPECT_EQ(c.displacementCalibInstruction, 1); }},
      {"CalibSpeedSensor.Activated", 7.0, [&] { EXPECT_EQ(c.displacementCalibInstruction, 0); }},
      {"GPSCorrNoise.Time", 600.0, [&] { EXPECT_EQ(t.gnssCorrelatedNoiseTime, 600.0); }},
      {"GPSCorrNoise.Amplitude", 1.5, [&] { EXPECT_EQ(t.gnssCorrelatedNoiseAmplitude, 1.5); }},
      {"IMU.Correction", 1.0, [&] { EXPECT_EQ(c.imuPreCorrectionEnabled, 1); }},
      {"IMU.Correction", 2.0, [&] { EXPECT_EQ(c.imuPreCorrectionEnabled, 0); }},
      {"ALGORITHM.Type", 1.0, [&] { EXPECT_EQ(c.platformMountFlag, 1); }},
      {"ALGORITHM.Type", 0.0, [&] { EXPECT_EQ(c.platformMountFlag, 0); }},
      {"StdMin.FogBias", 1e-7,
       [&] { EXPECT_DOUBLE_EQ(t.gyroBiasMinimumVariance, std::pow(2.0626480624709636, 2)); }},
      {"StdMin.AccBias", -2e-5, [&] { EXPECT_DOUBLE_EQ(t.accelerometerBiasMinimumVariance, 4.0); }},
      {"StdMin.FogSF", 3e-6, [&] { EXPECT_DOUBLE_EQ(t.gyroScaleFactorMinimumVariance, 9.0); }},
      {"StdMin.AccSF", 0.0, [&] { EXPECT_EQ(t.accelerometerScaleFactorMinimumVariance, 0.0); }},
      {"AutoZupt.status", 1.0, [&] { EXPECT_EQ(t.autoZupt, 1); }},
      {"AutoZupt.status", 0.0, [&] { EXPECT_EQ(t.autoZupt, 0); }},
      {"RelSpeedZupt.SigmaAln", 0.25, [&] { EXPECT_EQ(t.relativeSpeedZuptSdAlignment, 0.25); }},
      {"StdDevIniKalman.Gyro.Bias", 0.5,
       [&] {
         // 0.5 is stored as 50, a factor of 100, in three neighbouring entries.
         for (int i = 10; i < 13; ++i) EXPECT_NEAR(t.initialStateSd[i], 50.0, 1e-12);
         // Entry 13 belongs to the scale factors, so this holds only while the gyro bias row runs
         // before the scale factor row.
         EXPECT_EQ(t.initialStateSd[13], 0.0);
       }},
      {"StdDevIniKalman.Gyro.ScaleFactor", 2e-6,
       [&] {
         // Scale factors are stored in parts per million: 2e-6 becomes 2.
         for (int i = 13; i < 16; ++i) EXPECT_DOUBLE_EQ(t.initialStateSd[i], 2.0);
       }},
      {"StdDevIniKalman.Acc.Bias", 3e-5,
       [&] {
         // A factor of 1e5 applies here, against 1e6 for the scale factors: 3e-5 becomes 3.
         for (int i = 16; i < 19; ++i) EXPECT_DOUBLE_EQ(t.initialStateSd[i], 3.0);
       }},
      {"StdDevIniKalman.Acc.ScaleFactor", 4e-6,
       [&] {
         for (int i = 19; i < 22; ++i) EXPECT_DOUBLE_EQ(t.initialStateSd[i], 4.0);
         EXPECT_EQ(t.initialStateSd[22], 0.0);
       }},
      {"StdDevIniKalman.Gyro.Noise", 0.06,
       [&] {
         // Degrees become radians and the square root of an hour in seconds, 60, is divided out:
         // 0.06 gives about 1.745e-5.
         const double walk = 0.06 * 0.017453292519943278 / 60.0;
         EXPECT_DOUBLE_EQ(t.gyroRandomWalk, walk);
         for (double sd : t.gyroNoiseSd) EXPECT_DOUBLE_EQ(sd, walk * t.propagationNoiseFactor);
       }},
      {"StdDevIniKalman.Gyro.Noise", 0.0, [&] { EXPECT_EQ(t.gyroNoiseSd[17], 0.0); }},
      {"StdDevIniKalman.Acc.Noise", 0.002,
       [&] {
         for (double sd : t.accelerometerNoiseSd) EXPECT_DOUBLE_EQ(sd, 0.002 * t.propagationNoiseFactor);
       }},
      {"RestoreAttitudeMode.Activated", 1.0,
       [&] {
         // Switching the mode on also sets the alignment state and its duration. The NaN row after
         // it shows that a value which is not a number leaves the mode off.
         EXPECT_EQ(c.restoreAttitude, 1);
         EXPECT_EQ(c.alignmentState, 4);
         EXPECT_EQ(c.constantAlignmentDuration, 30.0);
       }},
      {"RestoreAttitudeMode.Activated", kNan, [&] { EXPECT_EQ(c.restoreAttitude, 0); }},
      {"Shock.ModeActivated", 0.5, [&] { EXPECT_EQ(t.shockDetection, 1); }},
      {"Shock.ModeActivated", -1.0, [&] { EXPECT_EQ(t.shockDetection, 0); }},
      {"Shock.DetectionThreshold", 20.0, [&] { EXPECT_DOUBLE_EQ(t.shockThresholdSquared, 0.04); }},
      {"Range.SortingByID", 3.0, [&] { EXPECT_EQ(c.rangeSortingById, 1); }},
      {"Range.SortingByID", 0.0, [&] { EXPECT_EQ(c.rangeSortingById, 0); }},
      {"Fusion.DiagCov", 1.9, [&] { EXPECT_EQ(c.diagonalCovarianceOnly, 1); }},
      {"Fusion.DiagCov", 300.0, [&] { EXPECT_EQ(c.diagonalCovarianceOnly, 44); }},
      {"StdMin.VelSsrSF", 0.003, [&] { EXPECT_DOUBLE_EQ(t.speedScaleFactorMinimumVariance, 9e-6); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.value));
    // ASSERT ends the test on a refused key, so check does not run on a value that was not set.
    ASSERT_EQ(set(row.key, row.value), 0);
    row.check();
  }
}

TEST_F(AdvancedParameters, StartValuesOfTheTuning) {
  EXPECT_EQ(state.tuning.gnssCorrelatedNoiseTime, 1000.0);
  EXPECT_EQ(state.tuning.relativeSpeedZuptSdAlignment, 0.1);
  EXPECT_EQ(state.tuning.shockScale, 0.01);
  state.tuning.inertialGroupSizes[kInertialSdGroupCount - 1] = 0.0;  // a group of no size is left alone
  const std::vector<unsigned char> before = stateBytes();
  // The value is a usable one, as the conversion test shows with 4e-6; only the zero group size
  // stops the write, and the status is still 0.
  EXPECT_EQ(set("StdDevIniKalman.Acc.ScaleFactor", 1e-6), 0);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

TEST_F(AdvancedParameters, ForwardedSetups) {
  // 2, 3 and 0 choose user, none and default. Default comes last, so it has to replace another
  // word and cannot pass on a start value.
  ASSERT_EQ(set("MinimumSd.Setup", 2.0), 0);
  EXPECT_EQ(state.configuration.minimumSdSetup, kSetupUser);
  ASSERT_EQ(set("MinimumSd.Setup", 3.0), 0);
  EXPECT_EQ(state.configuration.minimumSdSetup, kSetupNone);
  ASSERT_EQ(set("MinimumSd.Setup", 0.0), 0);
  EXPECT_EQ(state.configuration.minimumSdSetup, kSetupDefault);

  // Starting from the default set-up makes the user expectation below prove that the key itself
  // switches it.
  state.configuration.gnssQualitySetup = kSetupDefault;
  ASSERT_EQ(set("QualFilter.GNSS1", 3.0), 0);
  uint8_t mask = 0;
  ASSERT_EQ(VORNA_GetGnssQualFilter(code("gps1"), 0, &mask), 0);
  // Mask 2 is bit 1, flag 0 alone. The key value 2 further down gives 48 = 16 + 32, bits 4 and 5,
  // flags 3 and 4; 48 and not 50 means the second set also cleared flag 0.
  EXPECT_EQ(mask, 2);
  EXPECT_EQ(state.configuration.gnssQualitySetup, kSetupUser);
  ASSERT_EQ(set("QualFilter.GNSS1", 2.0), 0);
  ASSERT_EQ(VORNA_GetGnssQualFilter(code("gps1"), 0, &mask), 0);
  EXPECT_EQ(mask, 48);

  struct Row {
    const char* key;
    double value;
    int32_t internal;
  };
  // Both keys end in the same field. The expected numbers are the internal ones:
  // VORNA_GetPosSsrPriority reports 1, 2 and 15 as 0, 1 and 14.
  for (const Row row :
       {Row{"Pos2D.Priority", 1.0, 1}, Row{"Alignment.Mode", 2.0, 2}, Row{"Pos2D.Priority", 9.0, 15}}) {
    // Reset for each row, so that every key has to switch the set-up itself.
    state.configuration.positionPrioritySetup = kSetupDefault;
    ASSERT_EQ(set(row.key, row.value), 0);
    EXPECT_EQ(state.configuration.positionSensorPriority, row.internal) << row.key;
    EXPECT_EQ(state.configuration.positionPrioritySetup, kSetupUser);
  }
}

TEST_F(AdvancedParameters, ManualPosition) {
  ASSERT_EQ(set("SENSOR.ManualPosLong", 10.0), 0);  // no latitude given yet: 0
  const PositionInput& fix = state.sensorInputs.position[3];
  EXPECT_EQ(fix.latitude, 0.0);
  EXPECT_DOUBLE_EQ(fix.longitude, 10.0 * 0.0174532925199433);

  ASSERT_EQ(set("SENSOR.ManualPosLat", 45.0), 0);
  EXPECT_EQ(state.sensorActive.flags[7], 1);
  // Cleared so that the last flag check passes only if the flag is raised again.
  state.sensorActive.flags[7] = 0;
  EXPECT_EQ(fix.latitude, 0.0);  // the latitude waits for the longitude
  // The longitude completes the pair: it takes up the waiting latitude and puts both into the fix.
  ASSERT_EQ(set("SENSOR.ManualPosLong", -3.0), 0);
  EXPECT_DOUBLE_EQ(fix.latitude, 45.0 * 0.0174532925199433);
  EXPECT_DOUBLE_EQ(fix.longitude, -3.0 * 0.0174532925199433);
  EXPECT_EQ(fix.values[0], 50.0);
  EXPECT_EQ(fix.values[1], 50.0);
  // 70.71 is 50 × √2 to two decimals, the combination of the two entries of 50.
  EXPECT_EQ(fix.values[2], 70.71);
  EXPECT_EQ(fix.time, 0.0);
  EXPECT_EQ(fix.quality, 0);
  EXPECT_EQ(state.sensorActive.flags[7], 1);
  // Starts at a value the call must replace, so a 0 read back was really written.
  int32_t mode = -1;
  ASSERT_EQ(VORNA_GetSensorOpMode(code("mgps"), &mode), 0);
  EXPECT_EQ(mode, 0);
}

}  // namespace
