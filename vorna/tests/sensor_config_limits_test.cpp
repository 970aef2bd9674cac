// Standard-deviation limits and their set-ups, rejection thresholds, position priority and the GNSS
// quality filter.
#include <cmath>

#include "vorna/tests/config_test_support.h"

namespace {

using namespace config_test;

// Drives the limit calls by four-letter code and then reads the configuration block directly, so
// both the returned status and the stored entry are checked. A value goes into the user's table,
// and a separate set-up code chooses which table is active. Status 0 means accepted and 2 refused,
// while some set-up getters answer 1 when the stored set-up is not one they know. The literal
// indices are the library's own entries, such as 6 for "usb2" among the positions, so renumbering
// the sensors breaks these checks.
class SensorLimits : public ConfigTest {
 protected:
  // A reference into the state block, not a copy, so what a call writes is seen here at once.
  SensorConfiguration& sensors = state.sensorConfiguration;
};

// The setter writes the user's table whichever set-up is chosen; the active table follows it only
// while "user" is selected.
TEST_F(SensorLimits, MinimumSdSetupsSelectTheActiveTables) {
  ASSERT_EQ(VORNA_SetupSensorMinimumSd(code("user")), 0);
  ASSERT_EQ(VORNA_SetSensorMinimumSd(code("usb2"), 0.5), 0);
  EXPECT_EQ(sensors.minimumSdActive.position[6], 0.5);  // the user set-up takes the new value at once
  ASSERT_EQ(VORNA_SetSensorMinimumSd(code("odo1"), 0.02), 0);
  EXPECT_EQ(sensors.minimumSdActive.distance, 0.02);

  ASSERT_EQ(VORNA_SetupSensorMinimumSd(code("dflt")), 0);
  // Choosing "dflt" replaces the whole active table: the 0.5 and 0.02 set above give way to the
  // defaults.
  EXPECT_EQ(sensors.minimumSdActive.position[6], 0.03);
  EXPECT_EQ(sensors.minimumSdActive.distance, 0.0001);
  EXPECT_EQ(sensors.minimumSdActive.fixedPointRange[31], 0.00001);
  // With "dflt" active, 0.6 is kept for the user but the active entry stays at 0.03.
  ASSERT_EQ(VORNA_SetSensorMinimumSd(code("usb2"), 0.6), 0);
  EXPECT_EQ(sensors.minimumSdActive.position[6], 0.03);

  double sd = 0;
  // The second argument picks the table: 1 reads the default (0.03), 0 the user's own value (0.6),
  // whatever is active.
  ASSERT_EQ(VORNA_GetSensorMinimumSd(code("usb2"), 1, &sd), 0);
  EXPECT_EQ(sd, 0.03);
  ASSERT_EQ(VORNA_GetSensorMinimumSd(code("usb2"), 0, &sd), 0);
  EXPECT_EQ(sd, 0.6);
  ASSERT_EQ(VORNA_GetSensorMinimumSd(code("odo1"), 1, &sd), 0);
  EXPECT_EQ(sd, 0.0001);

  ASSERT_EQ(VORNA_SetupSensorMinimumSd(code("none")), 0);
  EXPECT_EQ(sensors.minimumSdActive.speed[4], 0.0);
  VORNA_SensorCode setup = 0;
  ASSERT_EQ(VORNA_GetSensorMinimumSdSetup(&setup), 0);
  EXPECT_EQ(setup, code("none"));

  // Negative (and NaN) values, and unknown set-up codes, change nothing.
  const std::vector<unsigned char> before = stateBytes();
  EXPECT_EQ(VORNA_SetSensorMinimumSd(code("gps1"), -0.1), 2);
  // NaN fails every ordered comparison, so a plain "less than zero" test would let it through.
  EXPECT_EQ(VORNA_SetSensorMinimumSd(code("gps1"), std::nan("")), 2);
  EXPECT_EQ(VORNA_SetSensorMinimumSd(code("zupt"), 0.1), 2);
  EXPECT_EQ(VORNA_SetupSensorMinimumSd(code("auto")), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);

  // 0 is the number of no set-up, and the getter answers 1 here, not the 2 of a refused argument.
  state.configuration.minimumSdSetup = 0;
  EXPECT_EQ(VORNA_GetSensorMinimumSdSetup(&setup), 1);
  EXPECT_EQ(setup, code("none"));
}

// Sets the value while "dflt" is active and switches afterwards, so the 40.0 can reach the active
// table only through the change of set-up.
TEST_F(SensorLimits, MaximumSdFamily) {
  ASSERT_EQ(VORNA_SetupSensorMaximumSd(code("dflt")), 0);
  EXPECT_EQ(sensors.maximumSdActive.distance, 1000000.0);
  ASSERT_EQ(VORNA_SetSensorMaximumSd(code("lb04"), 40.0), 0);
  ASSERT_EQ(VORNA_SetupSensorMaximumSd(code("user")), 0);
  EXPECT_EQ(sensors.maximumSdActive.range[4], 40.0);
  // An entry the user never set holds the default in the user's table too, so switching to "user"
  // does not open a gap.
  EXPECT_EQ(sensors.maximumSdActive.range[3], 1000000.0);
  double sd = 0;
  ASSERT_EQ(VORNA_GetSensorMaximumSd(code("lb04"), 1, &sd), 0);
  EXPECT_EQ(sd, 1000000.0);
  VORNA_SensorCode setup = 0;
  ASSERT_EQ(VORNA_GetSensorMaximumSdSetup(&setup), 0);
  EXPECT_EQ(setup, code("user"));
}

TEST_F(SensorLimits, RejectionThresholds) {
  double threshold = 0;
  ASSERT_EQ(VORNA_GetRejectionThreshold(code("lb09"), 0, &threshold), 0);
  EXPECT_EQ(threshold, 5.0);
  ASSERT_EQ(VORNA_SetRejectionThreshold(code("rszu"), 9.0), 0);
  // Thresholds are indexed by filter slot, one table for all kinds of sensor; "rszu" has slot 57.
  EXPECT_EQ(sensors.rejectionThreshold[57], 9.0);
  ASSERT_EQ(VORNA_GetRejectionThreshold(code("rszu"), 1, &threshold), 0);
  EXPECT_EQ(threshold, 5.0);
  EXPECT_EQ(VORNA_SetRejectionThreshold(code("xxxx"), 9.0), 2);
  // Slot 0 stands for "no slot", so an unchecked write for an unknown code would land in this
  // entry.
  EXPECT_EQ(sensors.rejectionThreshold[0], 0.0);

  VORNA_SensorCode setup = 0;
  ASSERT_EQ(VORNA_SetupRejectionThreshold(code("user")), 0);
  ASSERT_EQ(VORNA_GetRejectionThresholdSetup(&setup), 0);
  EXPECT_EQ(setup, code("user"));
  EXPECT_EQ(VORNA_SetupRejectionThreshold(code("none")), 2);
  EXPECT_EQ(state.configuration.rejectionThresholdSetup, kSetupUser);
  // The set-up call refuses "none" for thresholds, so the value is put into the state by hand. The
  // getter then answers 2 but still writes "none" over the earlier "user".
  state.configuration.rejectionThresholdSetup = kSetupNone;
  EXPECT_EQ(VORNA_GetRejectionThresholdSetup(&setup), 2);
  EXPECT_EQ(setup, code("none"));

  ASSERT_EQ(VORNA_SetAttenuationThreshold(2.5), 0);
  ASSERT_EQ(VORNA_GetAttenuationThreshold(&threshold), 0);
  EXPECT_EQ(threshold, 2.5);
}

// The stored priority is the public one plus 1, and only some numbers are accepted: 0, 1 and 14
// pass, 3 does not.
TEST_F(SensorLimits, PositionPriority) {
  struct Row {
    int32_t priority;
    int32_t internal;
  };
  for (const Row row : {Row{0, 1}, Row{1, 2}, Row{14, 15}}) {
    ASSERT_EQ(VORNA_SetPosSsrPriority(row.priority), 0);
    EXPECT_EQ(state.configuration.positionSensorPriority, row.internal);
    int32_t back = -1;
    ASSERT_EQ(VORNA_GetPosSsrPriority(0, &back), 0);
    EXPECT_EQ(back, row.priority);
  }
  // Leaves 2 in the state, which differs both from the 15 of the loop's last row and from the 4
  // that an accepted 3 would give.
  ASSERT_EQ(VORNA_SetPosSsrPriority(1), 0);
  EXPECT_EQ(VORNA_SetPosSsrPriority(3), 2);
  EXPECT_EQ(state.configuration.positionSensorPriority, 2);  // a refused value leaves the priority
  int32_t back = -1;
  ASSERT_EQ(VORNA_GetPosSsrPriority(1, &back), 0);
  EXPECT_EQ(back, 14);
  // 9 would read back as 8, which the getter refuses; the caller's 14 stays.
  state.configuration.positionSensorPriority = 9;
  EXPECT_EQ(VORNA_GetPosSsrPriority(0, &back), 2);
  EXPECT_EQ(back, 14);

  for (const char* name : {"dflt", "user", "none"}) {
    ASSERT_EQ(VORNA_SetupPosSsrPriority(codeOf(name)), 0);
    VORNA_SensorCode setup = 0;
    ASSERT_EQ(VORNA_GetPosSsrPrioritySetup(&setup), 0);
    EXPECT_EQ(setup, codeOf(name));
  }
  ASSERT_EQ(VORNA_SetupPosSsrPriority(code("user")), 0);
  EXPECT_EQ(VORNA_SetupPosSsrPriority(code("stdo")), 2);
  EXPECT_EQ(state.configuration.positionPrioritySetup, kSetupUser);
}

TEST_F(SensorLimits, GnssQualityFilter) {
  uint8_t mask = 0;
  for (const char* name : {"gps1", "gps2", "gps3", "mgps", "igps"}) {
    ASSERT_EQ(VORNA_GetGnssQualFilter(codeOf(name), 1, &mask), 0);
    // 0x3E has bits 1 to 5 set, the five flags of the mask.
    EXPECT_EQ(mask, 0x3E) << name;
  }
  // 0x17 is binary 10111; with bit 0 dropped it is stored as 10110, which is 0x16.
  ASSERT_EQ(VORNA_SetGnssQualFilter(code("gps2"), 0x17), 0);  // bit 0 is not a flag
  ASSERT_EQ(VORNA_GetGnssQualFilter(code("gps2"), 0, &mask), 0);
  EXPECT_EQ(mask, 0x16);
  ASSERT_EQ(VORNA_GetGnssQualFilter(code("gps1"), 0, &mask), 0);
  EXPECT_EQ(mask, 0x00);
  ASSERT_EQ(VORNA_SetupGnssQualFilter(code("user")), 0);
  VORNA_SensorCode setup = 0;
  ASSERT_EQ(VORNA_GetGnssQualFilterSetup(&setup), 0);
  EXPECT_EQ(setup, code("user"));
  EXPECT_EQ(VORNA_SetupGnssQualFilter(code("gps1")), 2);
  state.configuration.gnssQualitySetup = 3;
  EXPECT_EQ(VORNA_GetGnssQualFilterSetup(&setup), 1);
}

}  // namespace
