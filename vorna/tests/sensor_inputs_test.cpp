// Aiding measurement inputs: every setter stores its record at the code's entry and raises the right
// flag; refused calls (null record, unknown code, code of another kind, NaN or negative standard
// deviation) return 2 and change no byte of the state; ranges stay with their beacon; the status
// exports map the filter's words.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "vorna/attitude.h"
#include "vorna/core/aiding_data_preparation.h"
#include "vorna/core/aiding_sensor_management.h"
#include "vorna/geodesy.h"

namespace {

using config_test::code;
using config_test::ConfigTest;
using config_test::firstDifference;
using config_test::stateBytes;

// Feeds measurement records through the public setters and follows them into the input tables, the
// active flags and, in one test, the two processing stages. A code leads to two numbers: an entry
// in the table of its kind and a filter slot that indexes the flags and status words. The speed
// slot is the entry plus 11 and the range slot is 40 plus the beacon number. Status words are
// planted directly in the state, so the mapping is tested without running the filter. Output
// variables start with odd values such as 77 or 9, which show whether a call wrote to them.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

using SensorInputsTest = ConfigTest;

// None of the fields is 0 when `sd` is not, so a field that is dropped on the way can be told from
// one that was stored.
VORNA_PositionRecord position(double sd) { return VORNA_PositionRecord{0.1, 0.2, sd, sd, 0.5, -0.3, 9.0, 4}; }
VORNA_SpeedRecord speed(double sd) { return VORNA_SpeedRecord{1.5, sd, -0.2}; }
VORNA_RangeRecord range(double id, double sd) {
  return VORNA_RangeRecord{id, 0.1, 0.2, -40.0, 812.5, sd, -0.4};
}
// Filled by name, with `flagA` and `flagB` different so that exchanging them would be noticed.
VORNA_AltitudeRecord altitude(double sd) {
  VORNA_AltitudeRecord r{};
  r.altitude = -12.5;
  r.sd = sd;
  r.value3 = 7.0;
  r.flagA = 1;
  r.flagB = 0;
  r.time = -0.1;
  r.quality = 5;
  r.sharedTime = 1234.5;
  return r;
}
VORNA_DistanceRecord distance(double sd) { return VORNA_DistanceRecord{3.25, sd, -0.5}; }

TEST_F(SensorInputsTest, RefusedCallsWriteNothing) {
  // The calls are wrapped as functions so that one loop can take a snapshot around each of them.
  struct Case {
    std::string name;
    std::function<VORNA_Status()> call;
  };
  // Each case aims at one reason for refusal; where the record is at fault, the code is one the
  // setter accepts, and the reverse.
  const std::vector<Case> cases = {
      {"position null", [] { return VORNA_SetSensorPosition(code("gps1"), nullptr); }},
      {"position of a speed code",
       [] {
         auto r = position(1.0);
         return VORNA_SetSensorPosition(code("log1"), &r);
       }},
      {"position unknown code",
       [] {
         auto r = position(1.0);
         return VORNA_SetSensorPosition(code("xxxx"), &r);
       }},
      {"position NaN SD",
       [] {
         auto r = position(kNan);
         return VORNA_SetSensorPosition(code("gps1"), &r);
       }},
      {"position negative SD",
       [] {
         auto r = position(-1.0);
         return VORNA_SetSensorPosition(code("usb2"), &r);
       }},
      {"speed null", [] { return VORNA_SetSensorSpeed(code("log1"), nullptr, 0); }},
      {"speed of a position code",
       [] {
         auto r = speed(0.1);
         return VORNA_SetSensorSpeed(code("gps1"), &r, 0);
       }},
      {"speed flag 1 for log1",
       [] {
         auto r = speed(0.1);
         // The last argument 1 says that the speed is along the heading; "log1" does not accept
         // that form.
         return VORNA_SetSensorSpeed(code("log1"), &r, 1);
       }},
      {"speed NaN SD",
       [] {
         auto r = speed(kNan);
         return VORNA_SetSensorSpeed(code("dv1x"), &r, 0);
       }},
      {"speed negative SD",
       [] {
         auto r = speed(-0.1);
         // "mspd" does accept the heading form, so the negative deviation alone causes this
         // refusal.
         return VORNA_SetSensorSpeed(code("mspd"), &r, 1);
       }},
      {"range null", [] { return VORNA_SetSensorRange(code("lb03"), nullptr); }},
      {"range of an altitude code",
       [] {
         auto r = range(3, 1.0);
         return VORNA_SetSensorRange(code("dpt1"), &r);
       }},
      {"range NaN SD",
       [] {
         auto r = range(3, kNan);
         return VORNA_SetSensorRange(code("lb03"), &r);
       }},
      {"altitude null", [] { return VORNA_SetSensorAltitude(code("dpt1"), nullptr); }},
      {"altitude of a range code",
       [] {
         auto r = altitude(1.0);
         return VORNA_SetSensorAltitude(code("lb00"), &r);
       }},
      {"altitude code without a slot",
       [] {
         auto r = altitude(1.0);
         // "gpa3" is known as a code and has a lever arm through "gps3", but there is no altitude
         // input behind it.
         return VORNA_SetSensorAltitude(code("gpa3"), &r);
       }},
      {"altitude negative SD",
       [] {
         auto r = altitude(-2.0);
         return VORNA_SetSensorAltitude(code("gpa1"), &r);
       }},
      {"distance null", [] { return VORNA_SetSensorDistance(code("odo1"), nullptr); }},
      {"distance NaN SD",
       [] {
         auto r = distance(kNan);
         return VORNA_SetSensorDistance(code("odo1"), &r);
       }},
      {"altitude mode of a position code",
       [] { return VORNA_SetAltitudeSensorMode(code("gps1"), code("pres")); }},
      {"position reset igps", [] { return VORNA_ResetPositionUsingExternalSensor(code("igps")); }},
      {"position reset usb1", [] { return VORNA_ResetPositionUsingExternalSensor(code("usb1")); }},
      {"altitude reset dpt1", [] { return VORNA_ResetAltitudeUsingExternalSensor(code("dpt1")); }},
      {"altitude reset gps1", [] { return VORNA_ResetAltitudeUsingExternalSensor(code("gps1")); }},
  };
  for (const Case& c : cases) {
    // A fresh snapshot for each case ties a changed byte to the case named in the message.
    const std::vector<unsigned char> before = stateBytes();
    EXPECT_EQ(c.call(), VORNA_STATUS_BAD_PARAMETER) << c.name;
    EXPECT_EQ(firstDifference(before, stateBytes()), -1) << c.name;
  }
}

// Follows one record of each kind except range, which has its own test, from the setter to the
// table, the flag and back through the getter.
TEST_F(SensorInputsTest, SettersStoreAtTheEntryAndRaiseTheFlag) {
  const VORNA_PositionRecord p = position(2.0);
  ASSERT_EQ(VORNA_SetSensorPosition(code("usb2"), &p), 0);
  // "usb2" has position entry 6 but filter slot 36; the table and the flags below use different
  // indices.
  const PositionInput& fix = state.sensorInputs.position[6];
  EXPECT_EQ(fix.latitude, 0.1);
  EXPECT_EQ(fix.values[2], 0.5);
  EXPECT_EQ(fix.time, -0.3);
  EXPECT_EQ(fix.quality, 4);
  EXPECT_EQ(state.sensorActive.flags[36], 1);
  VORNA_PositionRecord back{};
  ASSERT_EQ(VORNA_GetSensorPosition(code("usb2"), &back), 0);
  EXPECT_EQ(back.sdEast, 2.0);
  // The record passed in held no 0 in any field, so this zero shows that `reserved` is not carried
  // through.
  EXPECT_EQ(back.reserved, 0.0);
  EXPECT_EQ(back.quality, 4);

  const VORNA_SpeedRecord v = speed(0.05);
  ASSERT_EQ(VORNA_SetSensorSpeed(code("dw2y"), &v, 0), 0);
  // "dw2y" is entry 13, and 13 + 11 gives its flag, slot 24.
  EXPECT_EQ(state.sensorInputs.speed[13].speedValue, 1.5);
  EXPECT_EQ(state.sensorActive.flags[24], 1);
  VORNA_SpeedRecord vb{};
  ASSERT_EQ(VORNA_GetSensorSpeed(code("dw2y"), &vb), 0);
  EXPECT_EQ(vb.speedAux1, 0.05);
  EXPECT_EQ(vb.speedAux2, -0.2);

  const VORNA_AltitudeRecord a = altitude(0.3);
  ASSERT_EQ(VORNA_SetSensorAltitude(code("dpt2"), &a), 0);
  const AltitudeInput& stored = state.sensorInputs.altitude[9];
  EXPECT_EQ(stored.altitude, -12.5);
  EXPECT_EQ(stored.valid, 1);
  EXPECT_EQ(stored.quality, 5);
  // `flagB` lives in an array beside the altitude entries, not inside them, so code that copies an
  // entry has to copy it separately.
  EXPECT_EQ(state.sensorInputs.altitudeFlagB[9], 0);
  // One time for all altitude sensors: it is not indexed, so it does not belong to "dpt2" alone.
  EXPECT_EQ(state.sensorInputs.altitudeSharedTime, 1234.5);
  EXPECT_EQ(state.sensorActive.flags[51], 0) << "altitudes raise no flag";
  VORNA_AltitudeRecord ab{};
  ASSERT_EQ(VORNA_GetSensorAltitude(code("dpt2"), &ab), 0);
  EXPECT_EQ(ab.value3, 7.0);
  EXPECT_EQ(ab.flagA, 1);
  EXPECT_EQ(ab.time, -0.1);

  const VORNA_DistanceRecord d = distance(0.01);
  ASSERT_EQ(VORNA_SetSensorDistance(0, &d), 0);  // the code is not read
  EXPECT_EQ(state.sensorActive.flags[91], 1);
  VORNA_DistanceRecord db{};
  // The getter ignores the code as well, so even "xxxx" returns the one distance record.
  ASSERT_EQ(VORNA_GetSensorDistance(code("xxxx"), &db), 0);
  EXPECT_EQ(db.distance, 3.25);
  EXPECT_EQ(db.time, -0.5);
}

TEST_F(SensorInputsTest, RangesStayWithTheirBeacon) {
  // Three ranges, the last of them late, to three beacons: each keeps its own entry and slot.
  const VORNA_RangeRecord r3 = range(3.0, 1.0);
  const VORNA_RangeRecord r7 = range(7.0, 2.0);
  VORNA_RangeRecord r3late = range(3.0, 1.5);
  r3late.range = 900.0;
  ASSERT_EQ(VORNA_SetSensorRange(code("lb03"), &r3), 0);
  ASSERT_EQ(VORNA_SetSensorRange(code("lb07"), &r7), 0);
  // The second record for beacon 3 arrives after that of beacon 7 and must replace the first one
  // for beacon 3, not the most recent entry.
  ASSERT_EQ(VORNA_SetSensorRange(code("lb03"), &r3late), 0);
  EXPECT_EQ(state.sensorActive.flags[43], 1);
  EXPECT_EQ(state.sensorActive.flags[47], 1);
  // Slots 40 to 49 are the ten beacons; apart from 43 and 47 none may have been flagged.
  for (int slot = 40; slot < 50; ++slot) {
    if (slot != 43 && slot != 47) {
      EXPECT_EQ(state.sensorActive.flags[slot], 0) << slot;
    }
  }
  VORNA_RangeRecord back{};
  // An impossible identifier, so that a getter writing this field would be noticed.
  back.beaconId = -5.0;
  ASSERT_EQ(VORNA_GetSensorRange(code("lb07"), &back), 0);
  EXPECT_EQ(back.sd, 2.0);
  EXPECT_EQ(back.beaconId, -5.0) << "the identifier is not written back";
  ASSERT_EQ(VORNA_GetSensorRange(code("lb03"), &back), 0);
  EXPECT_EQ(back.range, 900.0);
  ASSERT_EQ(VORNA_GetSensorRange(code("lb01"), &back), 0);
  EXPECT_EQ(back.range, 0.0) << "a beacon never heard has no range";
  // Each beacon reports its own status, whatever arrived last.
  state.sensorStatus.status[43] = 1;
  // Word 2 is reported as 3 and word 1 as 1, so the two beacons give different answers and a
  // mix-up shows.
  state.sensorStatus.status[47] = 2;
  std::int32_t status = -1;
  ASSERT_EQ(VORNA_GetSensorStatus(code("lb07"), &status), 0);
  EXPECT_EQ(status, 3);
  ASSERT_EQ(VORNA_GetSensorStatus(code("lb03"), &status), 0);
  EXPECT_EQ(status, 1);
}

TEST_F(SensorInputsTest, HeadingSpeedIsTurnedIntoTheBody) {
  // Body turned 90° about the vertical from the computation frame, no azimuth offset: a speed along the
  // heading is seen along ±y of the body, nothing along x.
  vorna_positionQuatFromLatLon(0.8, 0.1, 0.0, state.core.strapdown.positionQuat);
  // Checks the premise of the test: with a zero offset, the attitude alone decides the projection.
  ASSERT_NEAR(vorna_azimuthOffset(state.core.strapdown.positionQuat), 0.0, 1e-15);
  const double half = std::sqrt(0.5);
  // Scalar first, with the sine and cosine of 45°: a turn of 90° about z. The heading speed 2.0
  // then has the component 2.0 · cos 90° = 0 along the sensor.
  const double q[4] = {half, 0.0, 0.0, half};
  for (int k = 0; k < 4; ++k) state.core.strapdown.attitudeQuat[k] = q[k];
  const VORNA_SpeedRecord v{2.0, 0.1, -0.3};
  ASSERT_EQ(VORNA_SetSensorSpeed(code("mspd"), &v, 1), 0);
  EXPECT_NEAR(state.sensorInputs.speed[19].speedValue, 0.0, 1e-15);
  // The deviation is stored as given; only the speed value is projected.
  EXPECT_EQ(state.sensorInputs.speed[19].speedAux1, 0.1);
  EXPECT_EQ(state.sensorActive.flags[30], 0) << "no flag for the heading form";
  // The identity attitude puts the heading on the body's x axis, so the full 2.0 is stored.
  for (int k = 0; k < 4; ++k) state.core.strapdown.attitudeQuat[k] = k == 0 ? 1.0 : 0.0;
  ASSERT_EQ(VORNA_SetSensorSpeed(code("mspd"), &v, 1), 0);
  EXPECT_DOUBLE_EQ(state.sensorInputs.speed[19].speedValue, 2.0);
  // An azimuth offset C turns the heading away from the computation frame's x axis.
  vorna_positionQuatFromLatLon(0.8, 0.1, 0.5, state.core.strapdown.positionQuat);
  const double c = vorna_azimuthOffset(state.core.strapdown.positionQuat);
  // Makes sure the offset is large enough to matter. Already at 0.1 rad the result would be about
  // 1.99 instead of 2.0, far outside the tolerance below.
  ASSERT_GT(std::fabs(c), 0.1);
  ASSERT_EQ(VORNA_SetSensorSpeed(code("mspd"), &v, 1), 0);
  EXPECT_NEAR(state.sensorInputs.speed[19].speedValue, 2.0 * std::cos(c), 1e-14);
  // The same sensor with the plain form raises its flag, slot 30, which the heading form left at
  // 0.
  ASSERT_EQ(VORNA_SetSensorSpeed(code("mspd"), &v, 0), 0);
  EXPECT_EQ(state.sensorActive.flags[30], 1);
}

TEST_F(SensorInputsTest, MountedLogGoesToSlot11) {
  state.configuration.platformMountFlag = 1;
  // Plants a flag in the log's usual slot 27, to show that the setter clears it when the log moves
  // to slot 11. Otherwise one sensor could count as active in two slots.
  state.sensorActive.flags[27] = 1;
  const VORNA_SpeedRecord v = speed(0.2);
  ASSERT_EQ(VORNA_SetSensorSpeed(code("log2"), &v, 0), 0);
  EXPECT_EQ(state.sensorInputs.speed[0].speedValue, 1.5);
  EXPECT_EQ(state.sensorInputs.speed[16].speedValue, 0.0);
  EXPECT_EQ(state.sensorActive.flags[11], 1);
  EXPECT_EQ(state.sensorActive.flags[27], 0);
  VORNA_SpeedRecord back{};
  ASSERT_EQ(VORNA_GetSensorSpeed(code("log2"), &back), 0);
  EXPECT_EQ(back.speedValue, 1.5);
  // Word 3 is reported as 2. Slot 27 still holds 0 here, so reading the wrong slot would give 0.
  state.sensorStatus.status[11] = 3;
  std::int32_t status = 0;
  ASSERT_EQ(VORNA_GetSensorStatus(code("log2"), &status), 0);
  EXPECT_EQ(status, 2);
}

// The two request arrays are numbered differently: "mgps" is entry 3 among the positions, while
// "mgpa" is entry 2 among the altitudes.
TEST_F(SensorInputsTest, ResetRequests) {
  EXPECT_EQ(VORNA_ResetPositionUsingExternalSensor(code("mgps")), 0);
  EXPECT_EQ(state.sensorInputs.positionReset[3], 1);
  EXPECT_EQ(VORNA_ResetPositionUsingExternalSensor(code("gps2")), 0);
  EXPECT_EQ(state.sensorInputs.positionReset[1], 1);
  EXPECT_EQ(VORNA_ResetAltitudeUsingExternalSensor(code("mgpa")), 0);
  EXPECT_EQ(state.sensorInputs.altitudeReset[2], 1);
  EXPECT_EQ(VORNA_ResetAltitudeUsingExternalSensor(code("gpa1")), 0);
  EXPECT_EQ(state.sensorInputs.altitudeReset[0], 1);
}

TEST_F(SensorInputsTest, AltitudeSensorModes) {
  struct Case {
    const char* set;
    const char* get;
    std::int32_t stored;
  };
  // An unknown mode code is not refused: "xyzw" returns 0, is stored as 3 and reads back as
  // "auto".
  const Case cases[] = {{"alti", "alti", 0}, {"pres", "pres", 1}, {"auto", "auto", 2}, {"xyzw", "auto", 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(VORNA_SetAltitudeSensorMode(code("dpt1"), config_test::codeOf(c.set)), 0) << c.set;
    EXPECT_EQ(state.sensorInputs.altitudeSensorMode[8], c.stored) << c.set;
    VORNA_SensorCode back = 0;
    ASSERT_EQ(VORNA_GetAltitudeSensorMode(code("dpt1"), &back), 0);
    EXPECT_EQ(back, config_test::codeOf(c.get)) << c.set;
  }
  // The mode in use has its own numbering, shifted by one against the stored mode: 0 is "none", so
  // "alti" is 1 here but 0 in the table above.
  const std::pair<std::int32_t, const char*> used[] = {{0, "none"}, {1, "alti"}, {2, "pres"}};
  for (const auto& [value, name] : used) {
    state.sensorInputs.altitudeModeUsed[8] = value;
    VORNA_SensorCode back = 0;
    ASSERT_EQ(VORNA_GetAltitudeSensorModeUsed(code("dpt1"), &back), 0);
    EXPECT_EQ(back, config_test::codeOf(name));
  }
  VORNA_SensorCode back = 0;
  EXPECT_EQ(VORNA_GetAltitudeSensorModeUsed(code("log1"), &back), 2);
  int32_t sorting = -1;
  // The value does not come back as given: 0x101 is 257, and the getter returns 1.
  ASSERT_EQ(VORNA_SetRangeSortingByID(0x101), 0);
  ASSERT_EQ(VORNA_GetRangeSortingByID(&sorting), 0);
  EXPECT_EQ(sorting, 1);
}

TEST_F(SensorInputsTest, StatusMapping) {
  // Indexed by the filter's word. Word 2, for example, is reported as 3 and gives the user status
  // 2, while word 3 is reported as 2 and gives 1.
  const std::int32_t reported[12] = {0, 1, 3, 2, 4, 7, 5, 6, 8, 9, 10, 0};
  const std::int32_t user[12] = {0, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 0};
  for (std::int32_t word = 0; word < 12; ++word) {
    state.sensorStatus.status[26] = word;
    std::int32_t status = -1;
    ASSERT_EQ(VORNA_GetSensorStatus(code("log1"), &status), 0);
    EXPECT_EQ(status, reported[word]) << word;
    ASSERT_EQ(VORNA_GetUserSensorStatus(code("log1"), &status), 0);
    EXPECT_EQ(status, user[word]) << word;
  }
  std::int32_t status = 77;
  EXPECT_EQ(VORNA_GetSensorStatus(code("xxxx"), &status), 2);
  EXPECT_EQ(VORNA_GetUserSensorStatus(code("xxxx"), &status), 2);
  // A refused call leaves the output alone, so the caller's 77 survives both.
  EXPECT_EQ(status, 77);
}

// Each field comes from the reported status of its slot, not from the raw word: reports 1 and 2
// give 1, reports 0 and 3 give 0.
TEST_F(SensorInputsTest, AllZuptStatus) {
  state.sensorStatus.status[52] = 3;  // reported 2: usable
  state.sensorStatus.status[53] = 2;  // reported 3
  state.sensorStatus.status[54] = 1;
  state.sensorStatus.status[55] = 10;  // reported 10: its word is left alone
  state.sensorStatus.status[57] = 0;
  state.core.aidingData.persistent.automaticZeroUpdate = 1;
  // Starts at 9, a value the mapping does not produce, so a field left alone can be told from one
  // set to 0.
  VORNA_AllZuptStatus all{9, 9, 9, 9, 9, 9};
  ASSERT_EQ(VORNA_GetAllZuptStatus(&all), 0);
  EXPECT_EQ(all.speed, 1);
  EXPECT_EQ(all.transverse, 0);
  EXPECT_EQ(all.rotation, 1);
  EXPECT_EQ(all.position, 9);
  EXPECT_EQ(all.relativeSpeed, 0);
  EXPECT_EQ(all.starter, 1);
  std::int32_t starter = 0;
  ASSERT_EQ(VORNA_GetZuptStarterStatus(&starter), 0);
  EXPECT_EQ(starter, 1);
  // A high report has a different effect here than in slot 55: there 10 left out one field and the
  // call succeeded, while 9 in slot 52 refuses the call and even `starter` stays as it was.
  state.sensorStatus.status[52] = 9;  // reported 9, above 8: nothing written
  VORNA_AllZuptStatus untouched{5, 5, 5, 5, 5, 5};
  EXPECT_EQ(VORNA_GetAllZuptStatus(&untouched), 2);
  EXPECT_EQ(untouched.speed, 5);
  EXPECT_EQ(untouched.starter, 5);
}

// The two stages on the library state: a depth sensor's pressure through the IMU-step stage, a reset
// request through the management.
TEST_F(SensorInputsTest, StagesOnTheLibraryState) {
  // A reset leaves the mode at 2, so the sensor is put into mode 0 before its data goes through
  // the stage.
  ASSERT_EQ(VORNA_SetSensorOpMode(code("dpt1"), 0), 0);
  ASSERT_EQ(VORNA_SetAltitudeSensorMode(code("dpt1"), code("pres")), 0);
  ASSERT_EQ(VORNA_SetDepthCalculationMode(code("stdo")), 0);
  VORNA_AltitudeRecord a = altitude(0.1);
  // A pressure in pascals: one standard atmosphere plus 50 · 10,000, together 601,325, which is
  // roughly fifty metres of water.
  a.altitude = 101325.0 + 50.0 * 1e4;
  a.flagB = 1;
  ASSERT_EQ(VORNA_SetSensorAltitude(code("dpt1"), &a), 0);
  // The mode in use is read only after this step, because the step is what settles it.
  vorna_altitudeDepthStep(state, false, false);
  VORNA_SensorCode used = 0;
  ASSERT_EQ(VORNA_GetAltitudeSensorModeUsed(code("dpt1"), &used), 0);
  EXPECT_EQ(used, code("pres"));
  EXPECT_EQ(state.core.aidingData.persistent.heldFlag[8], 0)
      << "altitude mode 1 does not list the depth sensors";
  EXPECT_EQ(state.sensorInputs.altitude[8].altitude, a.altitude) << "the input keeps the pressure";

  ASSERT_EQ(VORNA_SetSensorOpMode(code("gps1"), 0), 0);
  const VORNA_PositionRecord p = position(2.0);
  ASSERT_EQ(VORNA_SetSensorPosition(code("gps1"), &p), 0);
  // The setter only records the request; it takes effect in the status update that follows.
  ASSERT_EQ(VORNA_ResetPositionUsingExternalSensor(code("gps1")), 0);
  vorna_updateSensorStatuses(state);
  EXPECT_EQ(state.sensorInputs.positionReset[0], 0) << "the request is consumed";
  // A factor above 1 shows that the request reached the filter's input and was not merely cleared.
  EXPECT_GT(state.core.aidingData.input.inflation[0], 1.0);
  // The fix itself is still flagged after the update, in slot 1, which belongs to "gps1".
  EXPECT_EQ(state.sensorActive.flags[1], 1);
}

// Plants a fix, a reset request and a range first, so the zeros afterwards can only come from the
// reset. `state` still refers to the live block, which shows that it is cleared in place.
TEST_F(SensorInputsTest, PreInitializeClearsTheInputs) {
  const VORNA_PositionRecord p = position(1.0);
  ASSERT_EQ(VORNA_SetSensorPosition(code("gps1"), &p), 0);
  ASSERT_EQ(VORNA_ResetPositionUsingExternalSensor(code("gps1")), 0);
  const VORNA_RangeRecord r = range(1.0, 1.0);
  ASSERT_EQ(VORNA_SetSensorRange(code("lb05"), &r), 0);
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  EXPECT_EQ(state.sensorInputs.position[0].latitude, 0.0);
  EXPECT_EQ(state.sensorInputs.positionReset[0], 0);
  EXPECT_EQ(state.sensorInputs.range[5].beacon[3], 0.0);
  EXPECT_EQ(state.sensorActive.flags[1], 0);
  // Slot 45 is beacon 5, by 40 plus the beacon number.
  EXPECT_EQ(state.sensorActive.flags[45], 0);
}

}  // namespace
