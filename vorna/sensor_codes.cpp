/*
 * Maps sensor codes to slot numbers and back by a linear search of one constant table. Resolving a
 * code to a kind and index takes a second step through the slot table in the state, which has to
 * be filled beforehand. Zero means not found in both directions, which is unambiguous because the
 * table has no entry for slot 0.
 */
#include "vorna/sensor_codes.h"

#include "vorna/vorna_state.h"

namespace {

struct CodeSlot {
  VORNA_SensorCode code;
  int slot;
};

// Each slot appears once, so the reverse search has a single answer and the order of the entries
// does not matter.
constexpr CodeSlot kCodeSlots[] = {
    {vorna_makeSensorCode("gps1"), 1},  {vorna_makeSensorCode("gpa1"), 2},
    {vorna_makeSensorCode("gps2"), 3},  {vorna_makeSensorCode("gpa2"), 4},
    {vorna_makeSensorCode("gps3"), 5},  {vorna_makeSensorCode("mgpa"), 6},
    {vorna_makeSensorCode("mgps"), 7},  {vorna_makeSensorCode("igps"), 9},
    {vorna_makeSensorCode("dv1x"), 14}, {vorna_makeSensorCode("dv1y"), 15},
    {vorna_makeSensorCode("dv1z"), 16}, {vorna_makeSensorCode("dw1x"), 17},
    {vorna_makeSensorCode("dw1y"), 18}, {vorna_makeSensorCode("dw1z"), 19},
    {vorna_makeSensorCode("dv2x"), 20}, {vorna_makeSensorCode("dv2y"), 21},
    {vorna_makeSensorCode("dv2z"), 22}, {vorna_makeSensorCode("dw2x"), 23},
    {vorna_makeSensorCode("dw2y"), 24}, {vorna_makeSensorCode("dw2z"), 25},
    {vorna_makeSensorCode("log1"), 26}, {vorna_makeSensorCode("log2"), 27},
    {vorna_makeSensorCode("mspd"), 30}, {vorna_makeSensorCode("isp1"), 31},
    {vorna_makeSensorCode("isp2"), 32}, {vorna_makeSensorCode("isp3"), 33},
    {vorna_makeSensorCode("usb1"), 34}, {vorna_makeSensorCode("usa1"), 35},
    {vorna_makeSensorCode("usb2"), 36}, {vorna_makeSensorCode("usa2"), 37},
    {vorna_makeSensorCode("usb3"), 38}, {vorna_makeSensorCode("usa3"), 39},
    {vorna_makeSensorCode("lb00"), 40}, {vorna_makeSensorCode("lb01"), 41},
    {vorna_makeSensorCode("lb02"), 42}, {vorna_makeSensorCode("lb03"), 43},
    {vorna_makeSensorCode("lb04"), 44}, {vorna_makeSensorCode("lb05"), 45},
    {vorna_makeSensorCode("lb06"), 46}, {vorna_makeSensorCode("lb07"), 47},
    {vorna_makeSensorCode("lb08"), 48}, {vorna_makeSensorCode("lb09"), 49},
    {vorna_makeSensorCode("dpt1"), 50}, {vorna_makeSensorCode("dpt2"), 51},
    {vorna_makeSensorCode("zupt"), 52}, {vorna_makeSensorCode("trzu"), 53},
    {vorna_makeSensorCode("rozu"), 54}, {vorna_makeSensorCode("pozu"), 55},
    {vorna_makeSensorCode("rszu"), 57}, {vorna_makeSensorCode("gyro"), 58},
    {vorna_makeSensorCode("odo1"), 91},
};

}  // namespace

int vorna_sensorSlotOfCode(VORNA_SensorCode code) {
  for (const CodeSlot& entry : kCodeSlots) {
    if (entry.code == code) return entry.slot;
  }
  return 0;
}

VORNA_SensorCode vorna_sensorCodeOfSlot(int slot) {
  // Slot 29 has no entry of its own, so it is answered before the search. The way back is not
  // symmetric: "odo1" resolves to slot 91.
  if (slot == kSlotOdometerAlias) return vorna_codes::kOdo1;
  for (const CodeSlot& entry : kCodeSlots) {
    if (entry.slot == slot) return entry.code;
  }
  return 0;
}

SensorSlot vorna_sensorSlotOf(const VornaState& state, VORNA_SensorCode code) {
  const int slot = vorna_sensorSlotOfCode(code);
  // The (0, 0) result keeps entry 0 of the slot table from being read for a code without a slot,
  // such as "log3".
  return slot == 0 ? SensorSlot{0, 0} : state.sensorSlots.slots[slot];
}
