/*
 * Chooses, once per call, the reference position and speed for gyrocompassing and the flags that
 * say how they are to be used. A small state machine carries the choice from call to call: state 1
 * lives on manual or repeated values, state 2 on a log or slot 11 speed, state 3 on GNSS. Each
 * step gathers plain inputs from the library state, presets the cycle's reference from the
 * published values, clears the per-cycle flags and then lets the current state overwrite them.
 * Loss counters lead back to lower states, and the settling latches hold back GNSS. The state
 * record must be initialised before the first step.
 */
#include "vorna/core/gyrocompass_reference.h"

#include "vorna/attitude.h"
#include "vorna/vorna_state.h"

namespace {

// The counters are raised before they are compared, so the tenth cycle in a row without a
// measurement triggers the change; a single measured cycle starts the count again.
constexpr double kLossLimit = 10.0;  // Kalman cycles without the reference's measurements
constexpr std::uint32_t kSettlingCycles = 300;
constexpr std::uint32_t kAlignmentCycles = 900;
// Sensor floors of the cycle (m, m/s).
constexpr double kPositionFloor = 3.0;
// Also written over the general position floor in applyCycleDefaults, at the index of the manual
// position.
constexpr double kManualPositionFloor = 10.0;
constexpr double kManualSpeedFloor = 10.0;
constexpr double kSlot11SpeedFloor = 0.5;
constexpr double kZuptNoiseSd = 0.1;

// Slots of the sources and their indexes within their kinds (from 0).
constexpr int kGnssSlots[kGyrocompassGnssCount] = {1, 3, 5};
// Position slots are odd, so slot and index are given separately: slots 1, 3, 5 and 7 belong to
// indexes 0 to 3.
constexpr int kManualPositionSlot = 7;
constexpr int kManualPositionIndex = 3;
constexpr int kLogSlots[3] = {26, 27, 28};
constexpr int kSlot11 = 11;
constexpr int kManualSpeedSlot = 30;
// Speed indexes are the slot minus this one: slot 11 has index 0, log slot 26 index 15 and manual
// slot 30 index 19.
constexpr int kFirstSpeedSlot = 11;
constexpr int kInternalSpeedIndexes[3] = {20, 21, 22};  // isp1, isp2, isp3
constexpr int kManualSpeedIndex = 19;

bool anyUsable(const GyrocompassPositionSource* sources, int n) {
  for (int i = 0; i < n; ++i) {
    if (sources[i].usable) return true;
  }
  return false;
}

bool anyUsable(const GyrocompassSpeedSource* sources, int n) {
  for (int i = 0; i < n; ++i) {
    if (sources[i].usable) return true;
  }
  return false;
}

// The speed of the last active source (later entries win); unchanged when none is active.
void lastActiveSpeed(const GyrocompassSpeedSource* sources, int n, double& speed) {
  // Goes by active, not by usable, so a source that anyUsable passes over can still supply the
  // value here.
  for (int i = 0; i < n; ++i) {
    if (sources[i].active) speed = sources[i].speed;
  }
}

void takeFix(const GyrocompassPositionSource& source, GyrocompassReferenceState& g) {
  g.lastExternalLatReceived = source.latitude;
  g.lastExternalLongReceived = source.longitude;
}

// Number 0 clears both flags, and so does 3, because the third receiver has no flag of its own.
void markSource(int number, GyrocompassReferenceState& g) {
  g.gnss1Reference = number == 1 ? 1 : 0;
  g.gnss2Reference = number == 2 ? 1 : 0;
}

// Every usable receiver in order gives the reference position; after the settling time the last one
// is also the position source.
void gnssPass(const GyrocompassInputs& in, GyrocompassReferenceState& g) {
  for (int i = 0; i < kGyrocompassGnssCount; ++i) {
    if (!in.gnss[i].usable) continue;
    takeFix(in.gnss[i], g);
    // Until the settling time a fix still updates the position, but neither the source number nor
    // the flags follow it.
    if (g.settledGnss != 0) {
      g.positionSourceNumber = i + 1;
      markSource(i + 1, g);
    }
  }
}

// Reached from states 1 and 2 after gnssPass has stored the fix in the same call; the handling of
// state 3 starts with the next call. Position is decorrelated once, on entry, and the speed
// sensors are ignored from here on.
void enterGnssState(GyrocompassReferenceState& g) {
  g.state = 3;
  g.ignoreSpeedSensorFlag = 1;
  g.speedReferenceAllowed = 0;
  g.positionDecorrelationFlag = 1;
  g.speedReferenceTaken = 1;
  g.referenceLossCount = 0.0;
}

// The log or slot-11 choice of state 1: true when either gave the reference speed (state 2).
bool chooseLogOrSlot11(const GyrocompassInputs& in, GyrocompassReferenceState& g) {
  // Logs take precedence over slot 11. When neither is usable nothing in g has been changed, so
  // callers can go on with their own fallback.
  if (anyUsable(in.logs, 3)) {
    g.state = 2;
    g.speedDecorrelationFlag = 1;
    g.speedReferenceTaken = 1;
    lastActiveSpeed(in.logs, 3, g.referenceSpeed);
    markSource(0, g);
    g.logSpeedReference = g.settledGnss;
    g.referenceLossCount = 0.0;
    return true;
  }
  if (in.slot11.usable) {
    g.state = 2;
    g.referenceSpeed = in.slot11.speed;
    g.speedDecorrelationFlag = 1;
    g.slot11SpeedUsed = 1;
    g.slot11SpeedOff = 0;
    g.speedReferenceTaken = 1;
    markSource(0, g);
    g.referenceLossCount = 0.0;
    return true;
  }
  return false;
}

// Without a speed sensor: the manual speed, else the last speed repeated; a reference speed of exactly
// zero also holds the position, with decorrelation.
void holdSpeed(const GyrocompassInputs& in, GyrocompassReferenceState& g) {
  if (in.manualSpeed.usable) {
    g.referenceSpeed = in.manualSpeed.speed;
  } else {
    // referenceSpeed then keeps the value that vorna_gyrocompassSelect preset at the start of the
    // cycle.
    g.repeatLastExternalSpeedFlag = 1;
  }
  // Tested after the manual speed has been taken, so a manual speed of 0 also holds the position.
  if (g.referenceSpeed == 0.0) {
    g.repeatLastExternalPosFlag = 1;
    g.positionDecorrelationFlag = 1;
  }
}

// The fallback to state 1 after the reference was lost.
void fallBackToManualSpeed(const GyrocompassInputs& in, GyrocompassReferenceState& g) {
  g.state = 1;
  g.speedDecorrelationFlag = 1;
  if (in.manualSpeed.usable) {
    g.referenceSpeed = in.manualSpeed.speed;
  } else {
    g.repeatLastExternalSpeedFlag = 1;
    g.speedReferenceTaken = 0;
  }
  if (g.referenceSpeed == 0.0) {
    g.positionDecorrelationFlag = 1;
    g.repeatLastExternalPosFlag = 1;
  }
}

void manualPositionRule(const GyrocompassInputs& in, bool gnssUsable, GyrocompassReferenceState& g) {
  // Must run after the speed fallback: a manual fix replaces a held position, so it clears the
  // repeat flag that a zero speed may just have set. Any usable GNSS receiver takes precedence
  // over it.
  if (in.manualPosition.usable && !gnssUsable) {
    takeFix(in.manualPosition, g);
    g.positionDecorrelationFlag = 1;
    g.repeatLastExternalPosFlag = 0;
  }
}

void stateOne(const GyrocompassInputs& in, bool gnssUsable, GyrocompassReferenceState& g) {
  // A usable receiver before the settling time leaves the state at 1, so the speed still comes
  // from a log, slot 11 or the hold while gnssPass already delivers the position.
  if (gnssUsable && g.settled300 != 0) {
    enterGnssState(g);
  } else if (!chooseLogOrSlot11(in, g)) {
    holdSpeed(in, g);
  }
  manualPositionRule(in, gnssUsable, g);
}

void stateTwo(const GyrocompassInputs& in, bool gnssUsable, GyrocompassReferenceState& g) {
  if (gnssUsable && g.settled300 != 0) {
    enterGnssState(g);
  } else {
    markSource(0, g);
    g.logSpeedReference = g.settledGnss;
    // Counts cycles without a speed measurement, whatever the sensors report as usable: a log that
    // is active but whose data is not used still runs into the limit.
    g.referenceLossCount = in.speedMeasured ? 0.0 : g.referenceLossCount + 1.0;
    if (g.referenceLossCount >= kLossLimit) {
      g.referenceLossCount = 0.0;
      fallBackToManualSpeed(in, g);
    } else {
      // A reference taken again after it was dropped is decorrelated once, then marked as taken.
      if (anyUsable(in.logs, 3)) {
        if (g.speedReferenceTaken == 0) g.speedDecorrelationFlag = 1;
        g.speedReferenceTaken = 1;
        lastActiveSpeed(in.logs, 3, g.referenceSpeed);
      } else if (in.slot11.usable) {
        g.slot11SpeedUsed = 1;
        g.slot11SpeedOff = 0;
        if (g.speedReferenceTaken == 0) g.speedDecorrelationFlag = 1;
        g.speedReferenceTaken = 1;
        g.referenceSpeed = in.slot11.speed;
        // Undoes the log flag set above, since slot 11 and not a log gives the speed.
        g.logSpeedReference = 0;
      }
      if (in.manualSpeed.usable) g.manualSpeedAvailable = 1;
    }
  }
  manualPositionRule(in, gnssUsable, g);
  // Cleared on the state at entry, so it is 0 even in the cycle that falls back to state 1.
  g.referenceSpeedOrigin = 0;
}

void stateThree(const GyrocompassInputs& in, bool gnssUsable, GyrocompassReferenceState& g) {
  // The source flags were cleared at the start of the cycle; they are restored from the remembered
  // receiver number, and gnssPass may then move them to another one.
  if (g.settledGnss != 0) {
    if (g.positionSourceNumber == 1.0 || g.positionSourceNumber == 2.0) {
      markSource(static_cast<int>(g.positionSourceNumber), g);
    }
  }
  g.speedReferenceAllowed = 0;
  g.referenceLossCount = in.gnssMeasured ? 0.0 : g.referenceLossCount + 1.0;
  // Runs beside the GNSS counter and changes in this state alone, so that when GNSS is lost it
  // tells whether speed measurements are recent enough for state 2.
  g.speedLossCount = in.speedMeasured ? 0.0 : g.speedLossCount + 1.0;
  if (g.referenceLossCount < kLossLimit) {
    g.ignoreSpeedSensorFlag = 1;
    if (gnssUsable && g.settled300 != 0) {
      if (g.speedReferenceTaken == 0) g.positionDecorrelationFlag = 1;
      // vorna_gyrocompassSelect runs the pass for states 1 and 2 only, so state 3 has to call it
      // here.
      gnssPass(in, g);
    }
    if (in.manualPosition.active && in.manualPosition.usable) g.manualPositionUsed = 1;
  } else {
    g.referenceLossCount = 0.0;
    // Example: GNSS missing for 10 cycles with a speed measured 4 cycles ago leads to state 2;
    // with no speed measured for 10 cycles either, it leads to state 1.
    if (g.speedLossCount < kLossLimit) {
      g.state = 2;
      g.logSpeedReference = g.settledGnss;
      g.speedReferenceAllowed = 1;
      // State 2 is kept even when no speed source is usable now. Marking the reference as not
      // taken makes stateTwo decorrelate the speed when a source returns.
      if (!chooseLogOrSlot11(in, g)) g.speedReferenceTaken = 0;
    } else {
      g.speedLossCount = 0.0;
      fallBackToManualSpeed(in, g);
    }
    manualPositionRule(in, gnssUsable, g);
  }
  g.referenceSpeedOrigin = 0;
}

GyrocompassSpeedSource speedSource(const VornaState& s, int slot) {
  const int index = slot - kFirstSpeedSlot;
  GyrocompassSpeedSource source{};
  source.active = s.sensorActive.flags[slot] == 1;
  // Mode 2 keeps an active sensor from being usable; its speed is still copied, and
  // lastActiveSpeed can pick it.
  source.usable = source.active && s.sensorConfiguration.speedMode[index] != 2;
  source.speed = s.sensorInputs.speed[index].speedValue;
  return source;
}

GyrocompassPositionSource positionSource(const VornaState& s, int slot, int index) {
  GyrocompassPositionSource source{};
  source.active = s.sensorActive.flags[slot] == 1;
  source.usable = source.active && s.sensorConfiguration.positionMode[index] != 2;
  source.latitude = s.sensorInputs.position[index].latitude;
  source.longitude = s.sensorInputs.position[index].longitude;
  return source;
}

// Collects everything the selection needs, so that vorna_gyrocompassSelect works without the
// library state.
GyrocompassInputs inputsOf(const VornaState& s) {
  GyrocompassInputs in{};
  const KalmanCycleState& cy = s.core.kalmanCycle;
  in.kalmanCycleCount = cy.kalmanCycleCount;
  for (int i = 0; i < kGyrocompassGnssCount; ++i) in.gnss[i] = positionSource(s, kGnssSlots[i], i);
  in.manualPosition = positionSource(s, kManualPositionSlot, kManualPositionIndex);
  for (int i = 0; i < 3; ++i) in.logs[i] = speedSource(s, kLogSlots[i]);
  in.slot11 = speedSource(s, kSlot11);
  in.manualSpeed = speedSource(s, kManualSpeedSlot);
  // Used for the first cycle, before a published reference position can be taken over.
  vorna_positionLatLon(s.core.strapdown.positionQuat, &in.strapdownPosition[0], &in.strapdownPosition[1]);
  in.publishedPosition[0] = cy.outputs.publishedReferencePosition[0];
  in.publishedPosition[1] = cy.outputs.publishedReferencePosition[1];
  in.publishedSpeed = cy.outputs.publishedReferenceSpeed;
  const ReferenceMeasurementIndicators& m = cy.referenceIndicators;
  // One speed indicator, or one GNSS indicator below, is enough to count the cycle as measured and
  // so reset the matching loss counter.
  for (std::uint8_t used : m.speed) in.speedMeasured = in.speedMeasured || used != 0;
  for (std::uint8_t used : m.gnss) in.gnssMeasured = in.gnssMeasured || used != 0;
  return in;
}

// Written anew at each step, so values set elsewhere for these floors and noise entries do not
// outlast it.
void applyCycleDefaults(VornaState& s) {
  SensorSdTables& floors = s.sensorConfiguration.minimumSdActive;
  // Fills the whole table first; the manual entry must be overwritten afterwards or it would end
  // up at 3 m.
  for (double& sd : floors.position) sd = kPositionFloor;
  floors.position[kManualPositionIndex] = kManualPositionFloor;
  for (int index : kInternalSpeedIndexes) floors.speed[index] = kManualSpeedFloor;
  floors.speed[kManualSpeedIndex] = kManualSpeedFloor;
  floors.speed[kSlot11 - kFirstSpeedSlot] = kSlot11SpeedFloor;
  ZuptKindConfiguration& zupt = s.zupt.kinds[0];
  for (double& sd : zupt.noiseSd) sd = kZuptNoiseSd;
  zupt.velocityNoiseFlag = s.tuning.autoZupt;
}

}  // namespace

void vorna_initGyrocompassReference(GyrocompassReferenceState& g) {
  g = GyrocompassReferenceState{};
  // The state must start at 1: the zero left by the clearing matches no case of the selection, and
  // no source would be chosen.
  g.state = 1;
  g.positionSourceNumber = 1.0;
  g.referenceSpeedOrigin = 1;
  g.referencePositionOrigin = 1;
}

// Depends on the order of its steps: the presets come first, the flags are cleared before anything
// sets them, and the latches are updated last, after the state code has used their old values.
void vorna_gyrocompassSelect(const GyrocompassInputs& in, GyrocompassReferenceState& g) {
  // 1-2. Reference position and speed of the cycle.
  if (g.firstPositionTaken == 0) {
    g.lastExternalLatReceived = in.strapdownPosition[0];
    g.lastExternalLongReceived = in.strapdownPosition[1];
    g.firstPositionTaken = 1;
  } else {
    g.lastExternalLatReceived = in.publishedPosition[0];
    g.lastExternalLongReceived = in.publishedPosition[1];
  }
  if (g.firstSpeedTaken == 0) {
    // The order sets the priority because the last active entry wins: with manual 4, slot 11 at 5
    // and the first log at 6 all active, the result is 6. With none active the speed keeps its
    // initial zero, and the step still counts as done.
    const GyrocompassSpeedSource first[5] = {in.manualSpeed, in.slot11, in.logs[0], in.logs[1], in.logs[2]};
    lastActiveSpeed(first, 5, g.referenceSpeed);
    g.firstSpeedTaken = 1;
  } else {
    g.referenceSpeed = in.publishedSpeed;
  }
  // Saved before the state code can replace referenceSpeed, so it holds the cycle's starting
  // value.
  g.lastExternalSpeedReceived = g.referenceSpeed;

  // 3. Flags and selections of the cycle.
  g.speedDecorrelationFlag = g.positionDecorrelationFlag = g.ignoreSpeedSensorFlag = 0;
  g.repeatLastExternalSpeedFlag = g.repeatLastExternalPosFlag = g.alignmentFlag = 0;
  g.gnss1Reference = g.gnss2Reference = g.logSpeedReference = 0;
  g.slot11SpeedUsed = g.manualSpeedAvailable = g.manualPositionUsed = 0;
  g.slot11SpeedOff = 1;
  g.speedReferenceAllowed = 1;
  g.referenceSpeedOrigin = 1;

  // 4. GNSS pass while no GNSS reference holds.
  const bool gnssUsable = anyUsable(in.gnss, kGyrocompassGnssCount);
  // Must follow the clearing above, which would otherwise wipe the source flags the pass sets.
  if (gnssUsable && (g.state == 1 || g.state == 2)) gnssPass(in, g);

  // 5-7. By state.
  switch (g.state) {
    case 1: stateOne(in, gnssUsable, g); break;
    case 2: stateTwo(in, gnssUsable, g); break;
    case 3: stateThree(in, gnssUsable, g); break;
    default: break;
  }

  // 8. Latches of the cycle count.
  if (in.kalmanCycleCount >= kAlignmentCycles) g.alignmentFlag = 1;
  // These two stay set until the next initialisation. The call with count 300 sets them, so the
  // state code first acts on them in the following call.
  if (in.kalmanCycleCount >= kSettlingCycles) g.settled300 = g.settledGnss = 1;
  g.referencePositionOrigin = 1;
}

// Keeps its memory in the IMU step record, which must persist between calls for the states,
// counters and latches to work.
void vorna_gyrocompassReferenceStep(VornaState& s) {
  applyCycleDefaults(s);
  vorna_gyrocompassSelect(inputsOf(s), s.core.imuStep.gyrocompass);
}
