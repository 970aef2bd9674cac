// Sensor codes and the slot table.
#include "vorna/tests/config_test_support.h"

namespace {

using namespace config_test;

TEST(SensorCodes, FourCharactersFirstInTheHighByte) {
  // The ASCII bytes are g = 67, p = 70, s = 73 and 1 = 31 in hexadecimal, read from the high byte
  // down.
  EXPECT_EQ(code("gps1"), 0x67707331);
  EXPECT_EQ(code("dflt"), 0x64666C74);
  EXPECT_EQ(nameOf(code("lb07")), "lb07");
}

TEST(SensorCodes, SlotsOfCodesAndCodesOfSlots) {
  struct Row {
    const char* name;
    int slot;
  };
  const Row rows[] = {{"gps1", 1},  {"gpa1", 2},  {"gps2", 3},  {"gpa2", 4},  {"gps3", 5},  {"mgpa", 6},
                      {"mgps", 7},  {"igps", 9},  {"dv1x", 14}, {"dv1z", 16}, {"dw1x", 17}, {"dv2x", 20},
                      {"dw2z", 25}, {"log1", 26}, {"log2", 27}, {"mspd", 30}, {"isp1", 31}, {"isp3", 33},
                      {"usb1", 34}, {"usa1", 35}, {"usb3", 38}, {"usa3", 39}, {"lb00", 40}, {"lb09", 49},
                      {"dpt1", 50}, {"dpt2", 51}, {"zupt", 52}, {"trzu", 53}, {"rozu", 54}, {"pozu", 55},
                      {"rszu", 57}, {"gyro", 58}, {"odo1", 91}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row is checked in both directions, so a change to one mapping must be matched in the
    // other.
    EXPECT_EQ(vorna_sensorSlotOfCode(codeOf(row.name)), row.slot);
    EXPECT_EQ(vorna_sensorCodeOfSlot(row.slot), codeOf(row.name));
  }
  // Slot 29 shares its code with slot 91, but the code leads back only to 91, so the two mappings
  // are not exact inverses.
  EXPECT_EQ(vorna_sensorCodeOfSlot(29), code("odo1"));
  // Gaps in the numbering and slots out of range give code 0.
  for (int slot : {0, 8, 10, 11, 12, 13, 28, 56, 59, 90, 92, 99, 100, -1})
    EXPECT_EQ(vorna_sensorCodeOfSlot(slot), 0);
  // Names just past a series, such as lb10, and names in the wrong case have no slot.
  for (const char* name : {"gpa3", "igpa", "log3", "GPS1", "lb10", "xxxx"}) {
    EXPECT_EQ(vorna_sensorSlotOfCode(codeOf(name)), 0) << name;
  }
}

class SlotTable : public ConfigTest {};

TEST_F(SlotTable, KindsAndIndexesAfterTheReset) {
  struct Row {
    const char* name;
    int kind;
    int index;
  };
  // The index counts within a kind and is not the slot number: gps3 has slot 5 but is index 3 of
  // kind 1. An unknown code gives 0 for both.
  const Row rows[] = {{"gps3", 1, 3},  {"mgpa", 4, 3},  {"mgps", 1, 4},  {"igps", 1, 5},  {"dv1x", 2, 4},
                      {"mspd", 2, 20}, {"isp3", 2, 23}, {"usb2", 1, 7},  {"usa3", 4, 8},  {"lb05", 3, 6},
                      {"dpt2", 4, 10}, {"rszu", 10, 6}, {"gyro", 11, 1}, {"odo1", 13, 1}, {"xxxx", 0, 0}};
  for (const Row& row : rows) {
    const SensorSlot slot = vorna_sensorSlotOf(state, codeOf(row.name));
    EXPECT_EQ(slot.kind, row.kind) << row.name;
    EXPECT_EQ(slot.index, row.index) << row.name;
  }
}

}  // namespace
