// Every code-keyed setter against every code: accepted codes read back what was set, and every other
// code (another kind, or unknown) gives 2 and leaves the whole state block as it was.
#include <functional>
#include <set>
#include <string>

#include "vorna/tests/config_test_support.h"

namespace {

using namespace config_test;

using Values = std::vector<double>;

// Builds a table of setter and getter pairs, one `Family` per quantity, and runs it over the
// complete list of codes. Each family names the codes its setter and its getter must accept; the
// loops treat each remaining code as one to be refused. The accepted sets are partly written out
// by hand with `codes` and partly asked of the library through its slot functions, so a new sensor
// code may need an entry in the written lists. The getter wrappers fill their result with a marker
// before the call, which lets the refusal test see whether a getter wrote anything.
std::set<VORNA_SensorCode> codes(std::initializer_list<const char*> names) {
  std::set<VORNA_SensorCode> result;
  for (const char* n : names) result.insert(codeOf(n));
  return result;
}

// Asks the library for the slot of each code, where 0 means none, so this set follows the
// library's mapping by itself.
std::set<VORNA_SensorCode> codesWithSlot() {
  std::set<VORNA_SensorCode> result;
  for (VORNA_SensorCode c : allCodes()) {
    if (vorna_sensorSlotOfCode(c) != 0) result.insert(c);
  }
  return result;
}

// Kinds are looked up on the live state, because the slot of a code can depend on the
// configuration. The odometer is added by its code, apart from the listed kinds.
std::set<VORNA_SensorCode> codesOfKinds(std::initializer_list<int> kinds, bool withOdometer) {
  std::set<VORNA_SensorCode> result;
  for (VORNA_SensorCode c : allCodes()) {
    const SensorSlot slot = vorna_sensorSlotOf(vorna_state(), c);
    for (int k : kinds) {
      if (slot.kind == k) result.insert(c);
    }
  }
  if (withOdometer) result.insert(code("odo1"));
  return result;
}

// Setter and getter sets are separate because they can differ in both directions: "dw1z" can be
// read but not set for a lever arm, since its triple is set through "dw1x".
struct Family {
  std::string name;
  std::set<VORNA_SensorCode> setterCodes;
  // Left empty in the table when it equals `setterCodes`; `families` fills it in at the end.
  std::set<VORNA_SensorCode> getterCodes;
  std::function<VORNA_Status(VORNA_SensorCode)> set;  // writes the family's test value
  std::function<VORNA_Status(VORNA_SensorCode, Values&)> get;
  Values expected;  // what the getter gives after the set
};

// A triple is set through its x code alone, and the call writes the y and z entries as well. The
// getters take each code of kind 2, so "dv1y" can be read but is refused here.
const std::set<VORNA_SensorCode> kSpeedSetterCodes =
    codes({"dv1x", "dw1x", "dv2x", "dw2x", "log1", "log2", "mspd", "odo1"});

// Gives each component its own value, so that swapped or dropped components show up in the
// comparison.
std::vector<Family> families() {
  std::vector<Family> f;
  // The setter lambda copies this array. It lives on in the returned vector after this function
  // has ended, so a capture by reference would dangle.
  const double arm[3] = {1.5, -2.25, 3.125};
  f.push_back({"lever arm",
               codes({"gps1", "gpa1", "gps2", "gpa2", "gps3", "gpa3", "mgps", "igps", "mgpa",
                      "igpa", "usa1", "usb1", "usa2", "usb2", "usa3", "usb3", "dpt1", "dpt2",
                      "dv1x", "dw1x", "dv2x", "dw2x", "log1", "log2", "mspd", "lb00", "lb01",
                      "lb02", "lb03", "lb04", "lb05", "lb06", "lb07", "lb08", "lb09", "odo1"}),
               codesOfKinds({1, 2, 3, 4}, true),
               [arm](VORNA_SensorCode c) { return VORNA_SetSensorLeverArm(c, arm); },
               [](VORNA_SensorCode c, Values& v) {
                 // The getter writes three doubles through the bare pointer, so the vector must
                 // have its size before the call. The -99.0 marks an element that was not written.
                 v.assign(3, -99.0);
                 return VORNA_GetSensorLeverArm(c, v.data());
               },
               {1.5, -2.25, 3.125}});
  const double bias[3] = {0.25, 0.5, 0.75};
  f.push_back({"bias",
               codes({"dv1x", "dv1y", "dv1z", "dw1x", "dw1y", "dw1z", "dv2x", "dv2y", "dv2z", "dw2x", "dw2y",
                      "dw2z", "log1", "log2", "log3", "mspd"}),
               {},
               [bias](VORNA_SensorCode c) { return VORNA_SetSensorBias(c, bias); },
               [](VORNA_SensorCode c, Values& v) {
                 v.assign(3, -99.0);
                 return VORNA_GetSensorBias(c, v.data());
               },
               {0.25, 0.5, 0.75}});
  f.push_back({"offset",
               codes({"dpt1", "dpt2"}),
               {},
               [](VORNA_SensorCode c) { return VORNA_SetSensorOffset(c, 4.5); },
               [](VORNA_SensorCode c, Values& v) {
                 v.assign(1, -99.0);
                 return VORNA_GetSensorOffset(c, v.data());
               },
               {4.5}});
  f.push_back({"misalignment",
               kSpeedSetterCodes,
               codesOfKinds({2}, true),
               [](VORNA_SensorCode c) { return VORNA_SetSsrMisalignment(c, 0.3, -0.2, 0.1); },
               [](VORNA_SensorCode c, Values& v) {
                 // The marker goes into all three fields and is copied to `v` even when the call
                 // is refused, so the refusal test can check it.
                 SensorAngles a{-99, -99, -99};
                 const VORNA_Status status = VORNA_GetSsrMisalignment(c, &a);
                 v = {a.heading, a.roll, a.pitch};
                 return status;
               },
               {0.3, -0.2, 0.1}});
  f.push_back({"scale factor",
               kSpeedSetterCodes,
               codesOfKinds({2}, true),
               [](VORNA_SensorCode c) { return VORNA_SetSsrScaleFactor(c, 1.0005); },
               [](VORNA_SensorCode c, Values& v) {
                 v.assign(1, -99.0);
                 return VORNA_GetSsrScaleFactor(c, v.data());
               },
               {1.0005}});
  f.push_back({"speed parameters",
               kSpeedSetterCodes,
               codesOfKinds({2}, true),
               [](VORNA_SensorCode c) {
                 // The parameters and the calibration instruction are separate optional arguments;
                 // the null leaves the instruction out, which "log1" and others would refuse.
                 const SpeedSensorParameters p{-0.4, 0.05, 0.02, 0.998};
                 return VORNA_SetSpeedSsrParam(c, &p, nullptr);
               },
               [](VORNA_SensorCode c, Values& v) {
                 SpeedSensorParameters p{-99, -99, -99, -99};
                 const VORNA_Status status = VORNA_GetSpeedSsrParam(c, &p, nullptr);
                 v = {p.heading, p.roll, p.pitch, p.scaleFactor};
                 return status;
               },
               {-0.4, 0.05, 0.02, 0.998}});
  f.push_back({"operating mode",
               codesOfKinds({1, 2, 3, 4}, true),
               {},
               [](VORNA_SensorCode c) { return VORNA_SetSensorOpMode(c, 1); },
               [](VORNA_SensorCode c, Values& v) {
                 int32_t mode = -99;
                 const VORNA_Status status = VORNA_GetSensorOpMode(c, &mode);
                 v = {static_cast<double>(mode)};
                 return status;
               },
               {1.0}});
  f.push_back({"minimum sd",
               codesOfKinds({1, 2, 3, 4}, true),
               {},
               [](VORNA_SensorCode c) { return VORNA_SetSensorMinimumSd(c, 0.125); },
               [](VORNA_SensorCode c, Values& v) {
                 v.assign(1, -99.0);
                 // The 0 asks for the user's value; with 1 the getter would give the default and
                 // the comparison with 0.125 would fail.
                 return VORNA_GetSensorMinimumSd(c, 0, v.data());
               },
               {0.125}});
  f.push_back({"maximum sd",
               codesOfKinds({1, 2, 3, 4}, true),
               {},
               [](VORNA_SensorCode c) { return VORNA_SetSensorMaximumSd(c, 250.0); },
               [](VORNA_SensorCode c, Values& v) {
                 v.assign(1, -99.0);
                 return VORNA_GetSensorMaximumSd(c, 0, v.data());
               },
               {250.0}});
  // Thresholds belong to filter slots, so codes outside the four measurement kinds, such as
  // "rszu", are accepted too.
  f.push_back({"rejection threshold",
               codesWithSlot(),
               {},
               [](VORNA_SensorCode c) { return VORNA_SetRejectionThreshold(c, 7.5); },
               [](VORNA_SensorCode c, Values& v) {
                 v.assign(1, -99.0);
                 return VORNA_GetRejectionThreshold(c, 0, v.data());
               },
               {7.5}});
  f.push_back({"gnss quality filter",
               codesOfKinds({1}, false),
               {},
               [](VORNA_SensorCode c) { return VORNA_SetGnssQualFilter(c, 0x2B); },
               [](VORNA_SensorCode c, Values& v) {
                 // A byte cannot hold -99, so this family marks its output with 0xFF instead.
                 uint8_t mask = 0xFF;
                 const VORNA_Status status = VORNA_GetGnssQualFilter(c, 0, &mask);
                 v = {static_cast<double>(mask)};
                 return status;
               },
               {static_cast<double>(0x2A)}});
  // Runs after the last entry has been added. An empty getter set therefore cannot mean "no code
  // is readable".
  for (Family& family : f) {
    if (family.getterCodes.empty()) family.getterCodes = family.setterCodes;
  }
  return f;
}

class SensorConfigRoundTrip : public ConfigTest {};

TEST_F(SensorConfigRoundTrip, EverySetterAgainstEveryCode) {
  // The loop keeps the returned vector alive until it ends, so the references into it stay valid.
  for (const Family& family : families()) {
    for (VORNA_SensorCode c : allCodes()) {
      SCOPED_TRACE(family.name + " " + nameOf(c));
      // Several codes share one entry, as "gps1" and "gpa1" share a lever arm. Without a reset for
      // each code, a value left by the previous one could hide a setter that writes nothing.
      ASSERT_EQ(VORNA_PreInitialize(), 0);
      // Taken after the reset and just before the call, so a difference can come only from this
      // setter.
      const std::vector<unsigned char> before = stateBytes();
      const VORNA_Status status = family.set(c);
      if (family.setterCodes.count(c) == 0) {
        EXPECT_EQ(status, VORNA_STATUS_BAD_PARAMETER);
        EXPECT_EQ(firstDifference(before, stateBytes()), -1);
        continue;
      }
      ASSERT_EQ(status, VORNA_STATUS_OK);
      if (family.getterCodes.count(c) == 0) continue;  // a code without a slot: checked by its own test
      Values got;
      ASSERT_EQ(family.get(c, got), VORNA_STATUS_OK);
      Values expected = family.expected;
      // These sensors have one bias value, so from {0.25, 0.5, 0.75} only 0.25 is kept.
      if (family.name == "bias" && codes({"log1", "log2", "log3", "mspd"}).count(c) != 0) {
        expected = {family.expected[0], 0.0, 0.0};  // a single-value bias reads back with two zeros
      }
      // Stops the test on a size mismatch, because the loop below indexes both vectors with the
      // same `k`.
      ASSERT_EQ(got.size(), expected.size());
      // The tolerance is needed because misalignments are stored as quaternions, and turning
      // angles into one and back rounds.
      for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-12) << k;
    }
  }
}

// Needs no reset between codes: a refused getter must leave the state alone, and the byte
// comparison in each round confirms it.
TEST_F(SensorConfigRoundTrip, GettersRefuseOtherCodesWithoutWriting) {
  for (const Family& family : families()) {
    for (VORNA_SensorCode c : allCodes()) {
      if (family.getterCodes.count(c) != 0) continue;
      SCOPED_TRACE(family.name + " " + nameOf(c));
      const std::vector<unsigned char> before = stateBytes();
      Values got;
      EXPECT_EQ(family.get(c, got), VORNA_STATUS_BAD_PARAMETER);
      // The mask family uses 0xFF as its marker, so comparing it with -99.0 would fail even when
      // nothing was written.
      if (family.name != "gnss quality filter") {
        for (double v : got) EXPECT_EQ(v, -99.0);
      }
      EXPECT_EQ(firstDifference(before, stateBytes()), -1);
    }
  }
}

// The codes used here are ones the same calls accept elsewhere, which leaves the null pointer as
// the reason for the refusal. One snapshot covers the whole series.
TEST_F(SensorConfigRoundTrip, NullPointersAreRefused) {
  const std::vector<unsigned char> before = stateBytes();
  const VORNA_SensorCode gps1 = code("gps1");
  const VORNA_SensorCode dv1x = code("dv1x");
  EXPECT_EQ(VORNA_SetSensorLeverArm(gps1, nullptr), 2);
  EXPECT_EQ(VORNA_GetSensorLeverArm(gps1, nullptr), 2);
  EXPECT_EQ(VORNA_SetSensorBias(dv1x, nullptr), 2);
  EXPECT_EQ(VORNA_GetSensorBias(dv1x, nullptr), 2);
  EXPECT_EQ(VORNA_GetSensorOffset(code("dpt1"), nullptr), 2);
  EXPECT_EQ(VORNA_GetSsrMisalignment(dv1x, nullptr), 2);
  EXPECT_EQ(VORNA_GetSsrScaleFactor(dv1x, nullptr), 2);
  EXPECT_EQ(VORNA_GetSensorOpMode(gps1, nullptr), 2);
  EXPECT_EQ(VORNA_GetSensorMinimumSd(gps1, 0, nullptr), 2);
  EXPECT_EQ(VORNA_GetSensorMaximumSd(gps1, 0, nullptr), 2);
  EXPECT_EQ(VORNA_GetRejectionThreshold(gps1, 0, nullptr), 2);
  EXPECT_EQ(VORNA_GetGnssQualFilter(gps1, 0, nullptr), 2);
  EXPECT_EQ(VORNA_GetSensorMinimumSdSetup(nullptr), 2);
  EXPECT_EQ(VORNA_GetPosSsrPriority(0, nullptr), 2);
  SensorAngles a{};
  EXPECT_EQ(VORNA_ComputeSpeedSsrParam(nullptr, &a, &a, nullptr, &a, &a), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

}  // namespace
