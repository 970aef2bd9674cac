/*
 * Turns the aiding inputs of one IMU sample into what the Kalman filter takes: zero-update modes,
 * a velocity reference, altitude measurements with their deviations, and a dead-reckoned position.
 * vorna_prepareAidingData runs the steps in a fixed order, each editing the input record in place
 * for the next one. What has to last between samples lives in the persistent record: rings,
 * timers, latches and held measurements. Altitudes arriving between Kalman cycles are held there,
 * handed over on the Kalman call, tested against the filter's own altitude and reduced to one
 * selected source. The held values are cleared at the end of that call, so nothing that reads them
 * may move behind the clearing.
 */
#include "vorna/core/aiding_data_preparation.h"

#include <algorithm>
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/density_profile.h"
#include "vorna/geodesy.h"

namespace {

using vorna_earth::kSemiMajorAxis;
constexpr double kStillRate = 0.00012120342027738399;  // rad/s (25 °/h)
constexpr double kAttitudeWindow = 3.0;                // s
constexpr double kPositionWindow = 1.0;                // s
// Starts above kFixTimerLimit, so altitudeFixRecent reads 0 until a first fix or velocity
// reference sets the timer to zero.
constexpr double kFixTimerStart = 604801.0;            // one week and one second
constexpr double kFixTimerLimit = 604800.0;
constexpr double kModeFallbackDelay = 10.0;  // s without the first slot of the depth list
constexpr double kAcceptanceAge = 3.0;       // s after which a source is accepted without tests
constexpr double kSqrt2 = 1.4142135623730951;
// lookupDelayed divides the attitude error state by this factor, which turns degrees into radians.
constexpr double kAttitudeStateScale = vorna_constants::kRadToDeg;
// The capacities go with kMaximumWindow: ring A needs one entry per cycle of the window (5), ring
// B one more (6), because a displacement over N cycles has N + 1 end points. Raising the window
// means raising both.
constexpr int kRingACapacity = 5;
constexpr int kRingBCapacity = 6;
constexpr int kMaximumWindow = 5;

// Altitude lists (slots from 0): modes 1 and 3, mode 4 (and the fall-back of mode 2), mode 2.
constexpr int kFourList[4] = {0, 1, 2, 3};
// The values index altitudeSlots. Slot 4 is in none of the three lists, though the loops over the
// first five slots do reach it.
constexpr int kThreeList[3] = {5, 6, 7};
constexpr int kTwoList[2] = {8, 9};

// Indexes zeroUpdate, modes and triples alike; the matching availability flag is at
// kFirstZeroUpdateSlot plus this value.
constexpr int kZeroUpdateEntry52 = 0;
constexpr int kZeroUpdateEntry53 = 1;
constexpr int kZeroUpdateEntry54 = 2;
constexpr int kZeroUpdateEntry55 = 3;
constexpr int kZeroUpdateEntry56 = 4;

// Altitude kinds (each the sensor slot of its kind code) that the preparation treats apart: the GNSS
// altitudes ("gpa1", "gpa2", "mgpa" and slot 8, which has no code) and the two depth sensors ("dpt1",
// "dpt2"), which measure pressure.
constexpr int kGnssAltitudeKinds[4] = {2, 4, 6, 8};
constexpr int kDepthSensorKinds[2] = {50, 51};

template <int N>
bool isOneOf(const int (&kinds)[N], int kind) {
  for (int k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

bool isDepthSensorKind(int kind) { return isOneOf(kDepthSensorKinds, kind); }

// The measurement times of the GNSS altitudes and of the depth sensors take the common time offset.
bool takesCommonTimeOffset(int kind) { return isOneOf(kGnssAltitudeKinds, kind) || isDepthSensorKind(kind); }

// The gate for taking a measurement: off, rejected and not-this-cycle all fail it. Setting one of
// those statuses is how the steps below withdraw a slot.
bool usable(std::int32_t mode) { return mode == kSensorUsable || mode == kSensorUsableInflated; }

// Lower bound that copes with NaN: a NaN value gives the minimum, a NaN minimum leaves the value
// as it is. So floored(0.3, 1.0) is 1.0 and floored(NaN, 1.0) is 1.0.
double floored(double value, double minimum) {
  if (std::isnan(minimum)) return value;
  if (std::isnan(value)) return minimum;
  return std::max(value, minimum);
}

double latitudeOf(const double* q) {
  // For a unit quaternion the square root below is the cosine of the latitude. Using atan2 keeps
  // precision near the poles, where an arcsine flattens out. The identity quaternion gives
  // latitude 0 and longitude 0.
  const double c = q[0] * q[0] - q[1] * q[1] + q[2] * q[2] - q[3] * q[3];
  const double p = q[0] * q[3] + q[1] * q[2];
  return vorna_atan2Safe(2.0 * (q[2] * q[3] - q[0] * q[1]), std::sqrt(4.0 * p * p + c * c));
}

double longitudeOf(const double* q) {
  return vorna_atan2Safe(2.0 * (q[0] * q[2] + q[1] * q[3]),
                         q[0] * q[0] - q[1] * q[1] - q[2] * q[2] + q[3] * q[3]);
}

// The list of altitude slots for the mode (count 0 for none).
struct SlotList {
  const int* slots;
  int count;
};

SlotList listOf(const int* slots, int count) { return SlotList{slots, count}; }

void pushRing(double (*ring)[4], int capacity, const double* q) {
  // Shifts from the oldest end, so no entry is overwritten before it has been copied. Index 0 is
  // the newest.
  for (int k = capacity - 1; k > 0; --k) vorna_copy4(ring[k - 1], ring[k]);
  vorna_copy4(q, ring[0]);
}

// Steps 3.2 to 3.7: stillness tests and the resolved zero-update modes, on a Kalman cycle.
void stillnessAndModes(KalmanInputRecord& in, AidingPersistentRecord& r, std::int16_t* availability,
                       std::int32_t* modes, double (*triples)[3], bool& automatic) {
  bool kindUsable[kZeroUpdateKindCount];
  bool anyAttitude = false;
  bool anyPosition = false;
  for (int k = 0; k < kZeroUpdateKindCount; ++k) {
    const ZeroUpdateKind& z = in.zeroUpdate[k];
    // A kind with a stillness test counts as available even if its configured mode is not usable,
    // because the test sets the mode further down.
    kindUsable[k] = usable(z.mode) || z.attitudeTest != 0 || z.positionTest != 0;
    availability[kFirstZeroUpdateSlot + k] = kindUsable[k] ? 1 : 0;
    anyAttitude = anyAttitude || z.attitudeTest != 0;
    anyPosition = anyPosition || z.positionTest != 0;
  }
  // A positive configured threshold wins; zero, negative or NaN falls back to the computed one.
  // Thresholds are compared with squared half angles: 3 s at kStillRate is 3.636e-4 rad, which
  // gives about 3.3e-8.
  const double tauA = in.zeroUpdateVelocityThreshold > 0.0
                          ? in.zeroUpdateVelocityThreshold
                          : vorna_stillnessThreshold(kAttitudeWindow, kStillRate);
  const double tauB = in.zeroUpdatePositionThreshold > 0.0
                          ? in.zeroUpdatePositionThreshold
                          : vorna_stillnessThreshold(kPositionWindow, kStillnessSpeed / kSemiMajorAxis);
  // With a Kalman period of 1 s the windows are 3 cycles for attitude and 1 for position; with 0.5
  // s they are 5 (6, capped) and 2.
  const int na = vorna_stillnessWindow(kAttitudeWindow, in.kalmanPeriod);
  const int nb = vorna_stillnessWindow(kPositionWindow, in.kalmanPeriod);
  // Ring A: the body rotation of the newest NA cycles.
  std::int32_t v = 2;
  // The result v is 2 when no kind asks for the test, 1 for still and 0 for moving; e below uses
  // the same codes for position.
  if (anyAttitude) {
    pushRing(r.ringA, kRingACapacity, in.cycleQuat);
    if (r.ringACount < na) r.ringACount += 1.0;
    // Starts at twice the threshold, so a ring that is not yet full reads as moving.
    double e = 2.0 * tauA;
    if (r.ringACount == na) {
      double q[4] = {1.0, 0.0, 0.0, 0.0};
      for (int k = 0; k < na; ++k) {
        double product[4];
        vorna_quatMultiply(q, r.ringA[k], product);
        vorna_copy4(product, q);
      }
      // The squared vector part of the product is sin² of half the total turn, close to angle²/4
      // for small angles, which is the form of the threshold.
      e = q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    }
    // Stillness needs two low measures in a row. The previous flag has to be read here before the
    // next line replaces it.
    v = e < tauA && r.attitudeStillPrevious != 0 ? 1 : 0;
    r.attitudeStillPrevious = e < tauA ? 1 : 0;
    r.lastAttitudeMeasure = e;
  } else {
    // Emptying the count makes a later request fill the ring with new cycles before it measures
    // again.
    r.ringACount = 0.0;
    r.attitudeStillPrevious = 1;  // E is taken as 0 when not requested
  }
  // Ring B: the horizontal displacement over NB cycles.
  std::int32_t e = 2;
  if (anyPosition) {
    pushRing(r.ringB, kRingBCapacity, in.positionQuat);
    if (r.ringBCount < nb + 1) r.ringBCount += 1.0;
    double measure = 2.0 * tauB;
    if (r.ringBCount == nb + 1) {
      double conjugate[4];
      // The relative rotation from the oldest to the newest position is the distance travelled as
      // an angle at the Earth's centre. Component 3 is left out, so a turn about that axis does
      // not count as displacement.
      vorna_quatConjugate(r.ringB[nb], conjugate);
      double rel[4];
      vorna_quatMultiply(conjugate, r.ringB[0], rel);
      measure = rel[1] * rel[1] + rel[2] * rel[2];
    }
    e = measure < tauB ? 1 : 0;
    r.lastPositionMeasure = measure;
  } else {
    r.ringBCount = 0.0;
  }
  r.attitudeStill = v;
  r.positionStill = e;
  // The first moving cycle consumes a pending detection. Otherwise the automatic zero update needs
  // one passed test and no failed one: (v, e) of (1,1), (1,2) and (2,1) qualify, while (2,2), with
  // nothing tested, does not.
  if (r.pendingDetection != 0 && v == 0) {
    r.pendingDetection = 0;
  } else {
    automatic = (v == 1 && e != 0) || (v == 2 && e == 1);
  }
  for (int k = 0; k < kZeroUpdateKindCount; ++k) {
    const ZeroUpdateKind& z = in.zeroUpdate[k];
    const bool attitude = z.attitudeTest != 0;
    const bool position = z.positionTest != 0;
    // Without a test the configured mode stands. With tests, each one the kind asked for must
    // pass; a pass gives the inflated mode and a failure switches the kind off.
    if (!kindUsable[k] || (!attitude && !position)) {
      modes[k] = z.mode;
      continue;
    }
    const bool still = (attitude && !position && v == 1) || (position && !attitude && e == 1) ||
                       (attitude && position && v == 1 && e == 1);
    modes[k] = still ? kSensorUsableInflated : kSensorOff;
  }
  // Fixed overrides.
  const int slot53 = kFirstZeroUpdateSlot + kZeroUpdateEntry53;
  if (in.startupAiding != 0 && availability[slot53] == 0) {
    modes[kZeroUpdateEntry53] = kSensorUsable;
    availability[slot53] = 1;
    for (double& sd : triples[kZeroUpdateEntry53]) sd = 0.2;
  }
  // Below filter state 3 this entry is withdrawn for the cycle. The start-up window further down
  // can bring it back, because that block runs last.
  if (in.filterState >= 3) {
    for (double& sd : triples[kZeroUpdateEntry54])
      sd = 2.0 * in.zeroUpdate[kZeroUpdateEntry54].sd[0] * r.scale;
  } else {
    modes[kZeroUpdateEntry54] = kSensorNotThisCycle;
  }
  // Acts as a latch: modes other than usable or off leave the flag as it was.
  if (usable(modes[kZeroUpdateEntry55])) r.zeroUpdateFlag = 1;
  if (modes[kZeroUpdateEntry55] == kSensorOff) r.zeroUpdateFlag = 0;
  // The altitude and its deviation are captured once, when the latch closes. While it stays closed
  // the reference does not follow the altitude; switching the mode off reopens it.
  if (usable(modes[kZeroUpdateEntry56]) && r.latchFlag == 0) {
    r.latchFlag = 1;
    r.altitudeHoldReference = in.altitude;
    r.altitudeHoldNoise = std::sqrt(in.altitudeHoldVariance);
  }
  if (modes[kZeroUpdateEntry56] == kSensorOff) r.latchFlag = 0;
  if (in.startupWindowOpen != 0) {
    modes[kZeroUpdateEntry52] = kSensorUsableInflated;
    availability[kFirstZeroUpdateSlot + kZeroUpdateEntry52] = 1;
    for (double& sd : triples[kZeroUpdateEntry52]) sd = 0.01;
    modes[kZeroUpdateEntry54] = kSensorUsableInflated;
    availability[kFirstZeroUpdateSlot + kZeroUpdateEntry54] = 1;
    for (double& sd : triples[kZeroUpdateEntry54]) {
      sd = 2.0 * in.zeroUpdate[kZeroUpdateEntry54].sd[0] * std::sqrt(in.kalmanPeriod);
    }
  }
}

// Step 5: the velocity reference of the cycle.
bool velocityReference(bool kalman, KalmanInputRecord& in, AidingPersistentRecord& r,
                       const std::int32_t* modes) {
  // Each group is three speed components. A group counts once all three have arrived, not
  // necessarily in the same sample, since the flags build up over the Kalman cycle.
  const int groups[2][3] = {{14, 15, 16}, {20, 21, 22}};
  bool complete = false;
  for (int g = 0; g < 2; ++g) {
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      const int slot = groups[g][k];
      if (usable(in.speeds[slot - kFirstSpeedSlot].mode) && in.availability[slot] == 1)
        r.velocityReceived[g][k] = 1;
      all = all && r.velocityReceived[g][k] != 0;
    }
    complete = complete || all;
  }
  // The slot number is checked against the table before it is used as an index; a slot of 0 or
  // below means no speed sensor here.
  const bool speedReceived =
      in.availability[29] == 1 || (in.speedSensorSlot > 0 && in.speedSensorSlot < kAidingSlotTableSize &&
                                   in.availability[in.speedSensorSlot] == 1);
  const bool zeroUpdate = (in.availability[52] == 1 && usable(modes[kZeroUpdateEntry52])) ||
                          (in.availability[55] == 1 && usable(modes[kZeroUpdateEntry55]));
  // A received speed needs entry 53 to be plainly usable, whereas an inflated entry 53 is enough
  // by itself.
  const bool available = complete || (speedReceived && modes[kZeroUpdateEntry53] == kSensorUsable) ||
                         modes[kZeroUpdateEntry53] == kSensorUsableInflated || zeroUpdate;
  // Cleared after the answer has been formed, so the Kalman call still sees the components
  // gathered during its cycle.
  if (kalman) {
    for (auto& group : r.velocityReceived) {
      for (auto& flag : group) flag = 0;
    }
  }
  return available;
}

// Step 9: the depth sensors' pressures become altitudes.
void convertPressures(KalmanInputRecord& in, const DepthConversionContext& depth, std::int32_t* modeUsed) {
  // Sensor modes 1 and 2 are converted and mode 0 passes the value on unconverted or drops it,
  // depending on keep. Slots of other kinds are left alone.
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    AltitudeSlot& a = in.altitudeSlots[k];
    if (!isDepthSensorKind(a.kindCode)) continue;
    if (a.sensorMode == 1 || a.sensorMode == 2) {
      // Remains false when nothing is pending or no conversion module is given, and the slot is
      // then dropped just like a failed conversion.
      bool valid = false;
      if (a.pending != 0 && depth.module != nullptr) {
        PressureConversionInputs c{};
        c.mode = depth.depthMode;
        c.subtractAtmosphericPressure = a.subtractAtmosphere != 0;
        // Without a profile these inputs keep the zeros of the initialisation.
        if (depth.profile != nullptr) {
          c.salinity = depth.profile->salinity;
          c.temperature = depth.profile->temperature;
          c.pressure = depth.profile->pressure;
          c.levelCount = depth.profile->levelCount;
          c.profileTime = depth.profile->time;
        }
        c.interpolateProfiles = depth.interpolateProfiles != 0;
        c.newProfile = depth.module->profileChanged != 0;
        c.measuredPressure = a.value;
        c.atmosphericPressure = in.atmosphericPressure;
        c.latitude = latitudeOf(in.positionQuat);
        c.waterDensity = in.waterDensity;
        c.currentTime = depth.currentTime;
        const double altitude = vorna_pressureToAltitude(c, *depth.module, &valid);
        // The altitude replaces the pressure in the same field, so code after this point must read
        // value as an altitude. On failure the pressure stays there, and pending is cleared
        // instead.
        if (valid) a.value = altitude;
      }
      // A depth that cannot be trusted (no density, no table, NaN or out of range) is not a measurement.
      a.converted = valid ? 1 : 0;
      if (!valid) {
        a.pending = 0;
        in.availability[a.kindCode] = 0;
      }
      // Code 2 marks a converted pressure, against 1 for a measurement taken as it came.
      modeUsed[k] = valid ? 2 : 0;
    } else if (a.sensorMode == 0) {
      if (a.keep != 0) {
        a.converted = 0;
      } else {
        a.pending = 0;
        in.availability[a.kindCode] = 0;
      }
    }
  }
}

void lookupDelayed(const NavigationHistoryState* histories, const KalmanInputRecord& in, AltitudeSlot& a) {
  double qe[4];
  const double errorAngles[3] = {in.attitudeErrorState[0] / kAttitudeStateScale,
                                 in.attitudeErrorState[1] / kAttitudeStateScale,
                                 in.attitudeErrorState[2] / kAttitudeStateScale};
  vorna_rotationVectorToQuat(errorAngles, qe);
  double conjugate[4];
  vorna_quatConjugate(qe, conjugate);
  double qm[4];
  // Without histories the present altitude and attitude stand in, and the two codes keep their
  // starting value, so the result counts as valid.
  double h = in.altitude;
  int attitudeCode = lookupInterpolated;
  int altitudeCode = lookupInterpolated;
  if (histories != nullptr) {
    attitudeCode = vorna_lookupAttitudeHistory(*histories, a.heldTime, in.kalmanPeriod, qm);
    const HistoryView view = vorna_historyView(*histories, altitudeSignal);
    altitudeCode = vorna_lookupVectorHistory(view, a.heldTime, in.kalmanPeriod, kFineHistorySpan,
                                             kAttitudeCoarseSpan, &h);
  } else {
    vorna_copy4(in.attitudeQuat, qm);
  }
  // The filter's current error estimate is taken off the past attitude, as it is off the altitude
  // below, so a late measurement is compared with a corrected state.
  vorna_quatMultiply(qm, conjugate, a.attitudeAtMeasurement);
  a.altitudeAtMeasurement = h - in.altitudeErrorState;
  auto good = [](int code) { return code == lookupInterpolated || code == lookupExtrapolated; };
  a.delayedValid = good(attitudeCode) && good(altitudeCode) ? 1 : 0;
}

// Step 19: tests of the altitude sources and the measurement handed on.
void altitudeSources(KalmanInputRecord& in, AidingPersistentRecord& r, double floorSd,
                     bool referenceAvailable, AidingPreparationOutputs& out) {
  // Variances are clipped at zero, because the square root of a slightly negative one would be NaN
  // and spoil each comparison that uses it.
  const double sigmaH = std::sqrt(std::max(in.altitudeVariance, 0.0));
  const double rateH = std::sqrt(std::max(in.altitudeVarianceRate, 0.0));
  const double hNow = in.altitude - in.altitudeErrorState;
  const double now = r.elapsedTime;
  bool anyAccepted = false;
  int selected = -1;
  double selectedSd = 0.0;
  bool selectedAccepted = false;
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    AltitudeSlot& a = in.altitudeSlots[k];
    // Weight 3 means not tested (nothing held, or excluded), 1 accepted and 2 refused.
    out.weights[k] = 3.0;
    if (a.held == 0) continue;
    if (a.exclusion == 0) {
      double lever[3];
      // The lever arm is turned with the attitude at the measurement time, not the present one,
      // before its vertical part is taken off the height.
      vorna_quatRotateVectorInverse(a.attitudeAtMeasurement, a.leverArm, lever);
      const double d = a.heldValue - lever[2];
      const double hm = a.altitudeAtMeasurement;
      const double sigma = a.heldBound;
      // A source with no acceptance yet gets an age equal to the limit, so its first measurement
      // passes without tests. The same happens once 3 s have gone by since the last acceptance.
      const double age = r.everAccepted[k] != 0 ? now - r.lastAcceptance[k] : kAcceptanceAge;
      bool accepted = a.testSwitch != 0 || age >= kAcceptanceAge;
      if (!accepted) {
        // Refuses a gross difference: with sigmaH 1 and sigma 2 the limit is 60. The second test
        // looks at how that difference moved from the values stored at the last acceptance; with
        // age 1, rateH 0.1 and sigma 2 it allows about 14.6.
        const bool far = std::fabs(d - hm) > (sigmaH + sigma) * 20.0;
        const bool jump =
            std::fabs((d - hm) - (r.acceptedD[k] - r.acceptedH[k])) > (age * rateH + kSqrt2 * sigma) * 5.0;
        accepted = !(far || jump);
      }
      out.weights[k] = accepted ? 1.0 : 2.0;
      if (accepted) {
        r.acceptedD[k] = d + hNow - hm;
        r.acceptedH[k] = hm;
        r.lastAcceptance[k] = now;
        r.everAccepted[k] = 1;
        anyAccepted = true;
      }
    }
    // The smallest combined deviation wins, among the accepted sources once one is accepted.
    const double combined =
        std::sqrt((in.stateSd1 * in.stateSd1 + rateH * rateH) + a.heldBound * a.heldBound);
    const bool accepted = out.weights[k] == 1.0;
    // The first held source is taken whatever its result, an accepted one displaces any that is
    // not, and between equals the smaller deviation wins. The strict comparison keeps the lower
    // slot on a tie.
    if (selected < 0 || (accepted && !selectedAccepted) ||
        (accepted == selectedAccepted && combined < selectedSd)) {
      selected = k;
      selectedSd = combined;
      selectedAccepted = accepted;
    }
  }
  // With nothing held, the source number of the previous cycle stays.
  if (selected >= 0) r.selectedSource = static_cast<std::uint16_t>(selected);
  // The reference altitude follows the filter on cycles with an accepted source or a velocity
  // reference, and for one cycle after an acceptance. Otherwise it stays frozen, which is what the
  // last branch below falls back on.
  const bool takeReference = anyAccepted || referenceAvailable || r.takeReferenceNext != 0;
  if (takeReference) {
    r.referenceAltitude = in.altitude - in.altitudeErrorState;
    // Twice the deviation expected one Kalman period ahead: rateH 0.1, a period of 1 s and sigmaH
    // 0.5 give 2 · sqrt(0.26), about 1.02.
    r.referenceAltitudeSd = 2.0 * std::sqrt(rateH * rateH * in.kalmanPeriod + sigmaH * sigmaH);
  }
  r.takeReferenceNext = anyAccepted ? 1 : 0;
  const AltitudeSlot* chosen = selected >= 0 ? &in.altitudeSlots[selected] : nullptr;
  if (in.altitudeMode == 0 && chosen != nullptr) {
    r.selectedValue = chosen->heldValue;
    r.selectedSd = floorSd;
  } else if (in.altitudeFromSpeedInUse != 0) {
    const double s = std::sin(vorna_attitudePitch(in.attitudeQuat));
    r.selectedValue = r.altitudeEstimate;
    r.selectedSd = std::sqrt(s * s * (in.noiseA * in.noiseA + in.noiseB * in.noiseB) * in.kalmanPeriod +
                             sigmaH * sigmaH);
  } else if (anyAccepted && chosen != nullptr) {
    r.selectedValue = chosen->heldValue;
    r.selectedSd = selectedSd > 0.0 ? selectedSd : floorSd;
  } else {
    r.selectedValue = r.referenceAltitude;
    r.selectedSd = std::max(r.referenceAltitudeSd, floorSd);
  }
  // Counts the time without an accepted source, in Kalman periods; one acceptance resets the whole
  // set.
  for (double& t : r.sourceTimers) t = anyAccepted ? 0.0 : t + in.kalmanPeriod;
}

void deadReckoning(bool kalman, bool navigation, KalmanInputRecord& in, AidingPersistentRecord& r) {
  const double dt = in.imuPeriod;
  // Reference velocity.
  if (in.speedSensorSlot != 91) {
    // A component that does not arrive keeps its last velocity and variance. Nothing in this
    // function clears the received flags, so a reference stays complete once it has been.
    for (int k = 0; k < 3; ++k) {
      const ManagedSpeed& s = in.speeds[14 + k - kFirstSpeedSlot];
      if (in.availability[14 + k] == 1) {
        r.referenceVelocity[k] = s.value;
        r.referenceVariance[k] = s.sd * s.sd;
        r.referenceReceived[k] = 1;
      }
    }
  } else if (in.availability[91] == 1) {
    r.referenceVelocity[0] = in.odometer.distance;
    r.referenceVariance[0] = in.odometer.sd * in.odometer.sd;
    r.referenceReceived[0] = 1;
    // The odometer gives the first component alone. The other two are taken as zero, with the
    // deviations of entry 53, if that zero update is available.
    if (in.availability[53] == 1) {
      for (int k = 1; k < 3; ++k) {
        r.referenceVelocity[k] = 0.0;
        r.referenceVariance[k] =
            in.zeroUpdate[kZeroUpdateEntry53].sd[k] * in.zeroUpdate[kZeroUpdateEntry53].sd[k];
        r.referenceReceived[k] = 1;
      }
    }
  }
  const bool complete =
      r.referenceReceived[0] != 0 && r.referenceReceived[1] != 0 && r.referenceReceived[2] != 0;
  // Starts the track at the filter's position on the first call, and again when a navigation call
  // first finds a complete reference. The altitude is counted from zero at that point and is not
  // an absolute height.
  if (r.firstCallDeadReckoning == 0 || (navigation && complete && r.deadReckoningStarted == 0)) {
    r.firstCallDeadReckoning = 1;
    vorna_copy4(in.positionQuat, r.deadReckoningQuat);
    r.deadReckoningAltitude = 0.0;
    vorna_zero3(r.transportSum);
    if (complete) r.deadReckoningStarted = 1;
  }
  // Both displacements are summed over the same samples, which is what makes them comparable;
  // adding to one without the other would distort their ratio.
  if (in.filterState >= 3 && complete) {
    double moved[3];
    vorna_quatRotateVectorDcm(in.attitudeQuat, in.velocity, moved);
    // The sensor moves with the body's turns about the IMU as well: ω × l.
    double turning[3];
    vorna_cross3(in.bodyRate, in.sensorLeverArm, turning);
    for (int k = 0; k < 3; ++k) moved[k] += turning[k];
    for (int k = 0; k < 3; ++k) {
      in.displacement[k] += moved[k] * dt;
      in.referenceDisplacement[k] += r.referenceVelocity[k] * dt;
    }
    if (kalman) {
      // Variances grow once per Kalman cycle and not per IMU sample: a period of 1 s with both
      // noises at 0.1 adds 0.02.
      const double tk2 = in.kalmanPeriod * in.kalmanPeriod;
      in.varianceSums[0] += tk2 * (in.noiseA * in.noiseA + in.noiseB * in.noiseB);
      in.varianceSums[1] += tk2 * (r.referenceVariance[0] + r.referenceVariance[1] + r.referenceVariance[2]);
    }
  }
  if (r.deadReckoningStarted != 0) {
    double transported[3];
    vorna_quatRotateVectorDcm(in.attitudeQuat, r.referenceVelocity, transported);
    // Transport is summed at each sample but moved into the position on navigation calls, where
    // the sum is then emptied so that no stretch counts twice.
    for (int k = 0; k < 3; ++k) r.transportSum[k] += transported[k] * dt;
    if (navigation) {
      double theta[3];
      vorna_matVec3(in.curvature, r.transportSum, theta);
      const double n2 = vorna_dot3(theta, theta);
      // A small-angle rotation with the identity taken off: cos(θ/2) - 1 is about -θ²/8. The
      // product is therefore a change, added to the quaternion below, and it needs its own array
      // because the quaternion is an input of the product.
      const double increment[4] = {-n2 / 8.0, theta[0] / 2.0, theta[1] / 2.0, theta[2] / 2.0};
      double step[4];
      vorna_quatMultiply(r.deadReckoningQuat, increment, step);
      for (int k = 0; k < 4; ++k) r.deadReckoningQuat[k] += step[k];
      r.deadReckoningAltitude += r.transportSum[2];
      vorna_zero3(r.transportSum);
    }
  }
  // Written on each call, including those before the track has started, when they give the
  // position of the latest restart.
  in.deadReckonedLatitude = latitudeOf(r.deadReckoningQuat);
  in.deadReckonedLongitude = longitudeOf(r.deadReckoningQuat);
  in.deadReckonedAltitude = r.deadReckoningAltitude;
}

// Steps 1-2: the first call of the stillness part.
void startStillnessPart(AidingPersistentRecord& r) {
  // One-time setup: later calls return at once, so the rings and latches survive from sample to
  // sample.
  if (r.firstCallStillness != 0) return;
  r.firstCallStillness = 1;
  r.ringACount = r.ringBCount = 0.0;
  for (auto& q : r.ringA) vorna_zero4(q);
  for (auto& q : r.ringB) vorna_zero4(q);
  r.scale = 1.0;
  r.zeroUpdateFlag = r.latchFlag = r.attitudeStillPrevious = 0;
}

// Step 7: the first pass of the status part.
void startStatusPart(const KalmanInputRecord& in, AidingPersistentRecord& r) {
  if (r.firstCallStatus != 0) return;
  r.firstCallStatus = 1;
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    r.slotStatus[k] = kSensorNotThisCycle;
  }
  // Seeds the type memory with the present types, so reenableAfterRtkRejections compares with real
  // values on its first pass.
  for (int k = 0; k < 5; ++k) r.savedTypeWord[k] = in.altitudeSlots[k].typeWord;
  r.altitudeFixTimer = kFixTimerStart;
  r.altitudeEstimate = r.altitudeEstimateRate = 0.0;
  r.mode3Latch = 0;
}

// Steps 8-10: the slots' bounds, the depth sensors' pressures and the common time offset.
void boundsPressuresAndTimes(KalmanInputRecord& in, const DepthConversionContext& depth,
                             std::int32_t* modeUsed) {
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    AltitudeSlot& a = in.altitudeSlots[k];
    a.bound = floored(a.sd, a.minimumSd);
    // Exclusion and use are decided anew for each sample by the steps that follow, so they restart
    // here.
    a.exclusion = 0;
    a.use = 0;
    if (a.pending != 0) modeUsed[k] = 1;
  }
  convertPressures(in, depth, modeUsed);
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    AltitudeSlot& a = in.altitudeSlots[k];
    // Runs after the pressure conversion, so a depth that was dropped there no longer has its time
    // shifted.
    if (a.pending != 0 && takesCommonTimeOffset(a.kindCode)) {
      a.time += in.commonTimeOffset;
    }
    // Catches slots marked as pending above whose measurement the conversion step then dropped.
    if (a.pending == 0 && modeUsed[k] == 1) modeUsed[k] = 0;
  }
}

// Step 11: the list of the altitude mode, its selected slots and their use flags.
SlotList altitudeModeList(KalmanInputRecord& in, AidingPersistentRecord& r, double dt) {
  // Modes outside 1..4 keep this empty list, so the loops over it do nothing and selectedSlots is
  // filled with -1.
  SlotList list = listOf(nullptr, 0);
  switch (in.altitudeMode) {
    case 2: {
      const AltitudeSlot& first = in.altitudeSlots[kTwoList[0]];
      // The timer runs while the first slot of the mode 2 list is off or has nothing new. Beyond
      // 10 s the list of mode 4 takes over, and the next measurement in that slot brings the mode
      // 2 list back at once.
      if (first.status == kSensorOff || first.pending == 0) {
        r.altitudeModeTimer += dt;
      } else {
        r.altitudeModeTimer = 0.0;
      }
      list = r.altitudeModeTimer > kModeFallbackDelay ? listOf(kThreeList, 3) : listOf(kTwoList, 2);
      break;
    }
    case 1:
    case 3: list = listOf(kFourList, 4); break;
    case 4: list = listOf(kThreeList, 3); break;
    default: break;
  }
  for (int k = 0; k < 4; ++k) in.selectedSlots[k] = k < list.count ? list.slots[k] : -1;
  for (int k = 0; k < list.count; ++k) {
    AltitudeSlot& a = in.altitudeSlots[list.slots[k]];
    if (a.status != kSensorOff) a.use = 1;
  }
  return list;
}

// Step 12: rejections and the reference deviation V.
void rejectionsAndReferenceSd(KalmanInputRecord& in, AidingPersistentRecord& r, SlotList list) {
  for (AltitudeSlot& a : in.altitudeSlots) {
    // The test uses the floored deviation, so a slot whose minimum lies above its maximum is
    // rejected however good its own figure is.
    if (usable(a.status) && a.maximumSd < a.bound) a.status = kSensorRejected;
  }
  // Algorithm type 4 sets the listed altitudes aside for the cycle; they are withdrawn, not
  // rejected.
  if (in.algorithmType == 4) {
    for (int k = 0; k < list.count; ++k) {
      AltitudeSlot& a = in.altitudeSlots[list.slots[k]];
      if (usable(a.status)) {
        a.use = 0;
        a.status = kSensorNotThisCycle;
      }
    }
  }
  if (in.sensorCheckWord != 5) {
    for (int k = 0; k < 5; ++k) {
      AltitudeSlot& a = in.altitudeSlots[k];
      if (in.availability[a.kindCode] == 0 || !usable(a.status) || a.typeWord < 1) continue;
      // Types 1 to 9 map to columns 0 to 8, and 10 or more share column 8. Types below 1 were
      // skipped above, so the index cannot be negative.
      const int column = a.typeWord >= 10 ? 8 : a.typeWord - 1;
      if (in.sensorPermission[k][column] == 0) a.status = kSensorRejected;
    }
  }
  double v = in.configuredReferenceSd;
  if (in.altitudeMode >= 1 && in.altitudeMode <= 4) {
    const AltitudeSlot* first = list.count > 0 ? &in.altitudeSlots[list.slots[0]] : nullptr;
    // When the leading slot has nothing new, the last deviation is carried over, so the reference
    // does not jump between measurements.
    v = first != nullptr && first->pending != 0 ? first->bound : r.previousReferenceSd;
  }
  in.referenceSd = v;
  r.previousReferenceSd = v;
}

// Steps 13-14: the altitude-fix timer and the altitude from speed.
void altitudeFixAndSpeed(KalmanInputRecord& in, AidingPersistentRecord& r, SlotList list, bool reference,
                         double dt) {
  // Two separate questions: listedFix asks whether a usable measurement is present now, listedUsed
  // whether a status word says one was used.
  bool listedFix = false;
  bool listedUsed = false;
  for (int k = 0; k < list.count; ++k) {
    const AltitudeSlot& a = in.altitudeSlots[list.slots[k]];
    if (usable(a.status) && a.pending != 0) listedFix = true;
    if (vorna_statusWasUsed(a.modeWord)) listedUsed = true;
  }
  if (in.altitudeFixOption != 0) r.altitudeFixTimer = listedFix || reference ? 0.0 : r.altitudeFixTimer + dt;
  in.altitudeFixRecent = r.altitudeFixTimer < kFixTimerLimit ? 1 : 0;
  if (in.altitudeFromSpeed == 0) return;
  // A single used altitude, a velocity reference or a filter state below 3 restarts the wait and
  // ends the use of the estimate.
  if (!listedUsed && !reference && in.filterState >= 3) {
    r.altitudeSpeedTimer += dt;
  } else {
    r.altitudeSpeedTimer = 0.0;
    in.altitudeFromSpeedInUse = 0;
  }
  if (r.altitudeSpeedTimer > kFixTimerLimit) {
    const double rate = std::hypot(in.horizontalVelocity[0], in.horizontalVelocity[1]) *
                        std::sin(vorna_attitudePitch(in.attitudeQuat));
    // On entry the estimate is seeded with the present altitude and rate, so the first trapezoid
    // step below uses the same rate at both ends.
    if (in.altitudeFromSpeedInUse == 0) {
      r.altitudeEstimate = in.altitude;
      r.altitudeEstimateRate = rate;
      in.altitudeFromSpeedInUse = 1;
    }
    r.altitudeEstimate += dt * (r.altitudeEstimateRate + rate) / 2.0;
    r.altitudeEstimateRate = rate;
    r.selectedValue = r.altitudeEstimate;
  }
}

// Step 15.1: the first five slots are re-enabled after RTK rejections. Returns the factor Z of the
// weight (2 when a re-enabled slot has a measurement, else 1).
double reenableAfterRtkRejections(KalmanInputRecord& in, AidingPersistentRecord& r) {
  double z = 1.0;
  for (int k = 0; k < 5; ++k) {
    AltitudeSlot& a = in.altitudeSlots[k];
    if (r.savedTypeWord[k] == 4) {
      // Counts rejections of a slot whose type was 4 at the previous call, up to 65535, and goes
      // back to zero when the slot is used. From the sixth one on, a slot still of type 4 is let
      // in with the inflated status.
      if (a.modeWord == kStatusRejected && r.reenableCounter[k] < 65535) ++r.reenableCounter[k];
      if (vorna_statusWasUsed(a.modeWord)) r.reenableCounter[k] = 0;
      if (r.reenableCounter[k] > 5 && a.typeWord == 4 && a.status == kSensorUsable) {
        a.status = kSensorUsableInflated;
        if (a.pending != 0 || r.heldFlag[k] != 0) z = 2.0;
      }
    }
    // Saved last, because the tests above need the type of the previous call.
    r.savedTypeWord[k] = a.typeWord;
  }
  return z;
}

// Step 15.2: the statuses of the GNSS altitude kinds in altitude mode 1.
void gnssAltitudeStatuses(KalmanInputRecord& in) {
  if (in.altitudeMode != 1) return;
  for (int k = 0; k < 3; ++k) {
    const AltitudeSlot& a = in.altitudeSlots[kFourList[k]];
    // Type 4 is left out of these codes. Type 5 gets 4 and the others get 3; the second word
    // becomes 3 when the sensor's variance exceeds the filter's, such as sd 2 (variance 4) against
    // 3.
    if (a.pending == 0 || a.typeWord == 4) continue;
    in.kindStatus[a.kindCode] = a.typeWord == 5 ? 4 : 3;
    if (a.sd * a.sd > in.altitudeVariance) in.kindStatus2[a.kindCode] = 3;
  }
}

// Step 15.3: in altitude mode 3, RTK heights exclude the other listed slots.
void rtkExclusions(KalmanInputRecord& in, AidingPersistentRecord& r, SlotList list) {
  if (in.altitudeMode != 3) return;
  for (int k = 0; k < list.count; ++k) {
    const AltitudeSlot& a = in.altitudeSlots[list.slots[k]];
    // startStatusPart sets this latch to 0 and this function does not reopen it, so one usable
    // type 4 height keeps excluding the other types on later calls as well.
    if (usable(a.status) && a.typeWord == 4) r.mode3Latch = 1;
  }
  if (r.mode3Latch != 0) {
    for (int k = 0; k < list.count; ++k) {
      AltitudeSlot& a = in.altitudeSlots[list.slots[k]];
      if (a.typeWord != 4) a.exclusion = 1;
    }
  }
}

// Step 15.4: the weight W, from the factor z.
double altitudeWeight(bool kalman, KalmanInputRecord& in, const AidingPersistentRecord& r, double z) {
  double w = z;
  if (in.altitudeMode == 1 || in.altitudeMode == 3) {
    // The fallback keeps a zero or negative filter variance out of the division.
    const double variance = in.altitudeVariance > 0.0 ? in.altitudeVariance : in.minimumAltitudeVariance;
    for (int k : kFourList) {
      AltitudeSlot& a = in.altitudeSlots[k];
      if ((a.pending != 0 || r.heldFlag[k] != 0) && usable(a.status) && a.delayOption != 0) {
        // Replaces the factor z instead of scaling it, and the last qualifying slot decides. A
        // bound of 1 with a variance of 4 gives 250000. The request is used up on the Kalman call,
        // so earlier samples of the cycle still see it.
        w = 1e6 * a.bound * a.bound / variance;
        if (kalman) a.delayOption = 0;
      }
    }
  }
  return w;
}

// Step 15.5: the listed measurements are held until the Kalman cycle, which sees the held values.
void holdMeasurements(bool kalman, KalmanInputRecord& in, AidingPersistentRecord& r, SlotList list) {
  for (int k = 0; k < list.count; ++k) {
    const int slot = list.slots[k];
    AltitudeSlot& a = in.altitudeSlots[slot];
    if (a.pending == 0) continue;
    // A second measurement in the same Kalman cycle overwrites the first, so the filter gets the
    // newest.
    r.heldValue[slot] = a.value;
    r.heldBound[slot] = a.bound;
    r.heldTime[slot] = a.time;
    r.heldFlag[slot] = 1;
    // Marks are numbered by position in the list, not by slot; mode3MarksAndModeZeroReference
    // reads them in the same way.
    if (in.altitudeMode == 3 && a.exclusion == 0) r.mode3Marks[k] = 1;
  }
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    AltitudeSlot& a = in.altitudeSlots[k];
    if (kalman) {
      // On a Kalman call, availability reports what was held during the cycle and not what is
      // pending in this sample. A slot without a held value has its flag set to 0.
      a.heldValue = r.heldValue[k];
      a.heldBound = r.heldBound[k];
      a.heldTime = r.heldTime[k];
      a.held = r.heldFlag[k];
      in.availability[a.kindCode] = r.heldFlag[k];
    } else {
      a.heldValue = a.heldBound = a.heldTime = 0.0;
      a.held = 0;
    }
  }
}

// Step 15.6: the mode 3 marks, and the stabilised reference of altitude mode 0.
void mode3MarksAndModeZeroReference(KalmanInputRecord& in, AidingPersistentRecord& r, SlotList list) {
  if (in.altitudeMode == 3) {
    for (int k = 0; k < list.count; ++k) {
      AltitudeSlot& a = in.altitudeSlots[list.slots[k]];
      // In mode 3 a usable slot that delivered nothing admissible in this sample is withdrawn, and
      // the marks start again for the next one.
      if (r.mode3Marks[k] == 0 && usable(a.status)) a.status = kSensorNotThisCycle;
      r.mode3Marks[k] = 0;
    }
  }
  if (in.altitudeMode == 0) {
    // Mode 0 has an empty list, so the reference altitude is put into this slot as a measurement
    // with deviation 5. It comes after holdMeasurements, so this call does not copy it into the
    // held values.
    AltitudeSlot& a = in.altitudeSlots[kFourList[3]];
    a.value = r.referenceAltitude;
    a.sd = a.bound = 5.0;
    a.status = kSensorUsableInflated;
    a.time = -in.kalmanPeriod;
    a.pending = 1;
    in.availability[a.kindCode] = 1;
  }
}

// Step 17: the watched setting, on a Kalman cycle.
void watchedSetting(const KalmanInputRecord& in, AidingPersistentRecord& r) {
  // firstCallVertical is still 0 until the first Kalman-cycle block has run, so up to then the
  // setting is compared with itself and no change is seen. This is why the call comes before
  // kalmanCycleBlock.
  if (r.firstCallVertical == 0) r.watchedPrevious = in.watchedSetting;
  const double c = in.watchedSetting;
  if (c != r.watchedPrevious) {
    // With a gain of 2, a change to 3 stores 6, 0, 0, 6, -6, 0, 0, -6. The marker takes the new
    // value for an increase and 0 for a decrease; without a change the stored values stay.
    const double pattern[8] = {c, 0.0, 0.0, c, -c, 0.0, 0.0, -c};
    for (int k = 0; k < 8; ++k) r.watchedValues[k] = in.watchedGain * pattern[k];
    r.watchedMarker = c > r.watchedPrevious ? c : 0.0;
  } else {
    r.watchedMarker = 0.0;
  }
  r.watchedPrevious = c;
}

// Steps 18-20: the Kalman-cycle block, once the sample counter reaches the Kalman cycle length.
void kalmanCycleBlock(KalmanInputRecord& in, AidingPersistentRecord& r, double floorSd, bool reference,
                      const NavigationHistoryState* histories, AidingPreparationOutputs& out, double dt) {
  // Samples per Kalman cycle, at least 1: 1.0 / 0.01 gives 100. This count must stay in step with
  // the kalman flag, since the slots carry held values on Kalman calls alone; out of step, no
  // source would be found here.
  const std::uint32_t cycleLength = static_cast<std::uint32_t>(
      std::max(1.0, std::round(in.kalmanPeriod / (dt > 0.0 ? dt : in.kalmanPeriod))));
  r.kalmanCounter += 1;
  if (r.kalmanCounter < cycleLength) return;
  r.kalmanCounter = 0;
  if (r.firstCallVertical == 0) {
    r.firstCallVertical = 1;
    r.selectedSource = 0;
    r.selectedValue = r.referenceAltitude;
    // Makes altitudeSources take the reference altitude in this first cycle even if no source is
    // accepted.
    r.takeReferenceNext = 1;
  }
  // Has to precede altitudeSources, which reads the attitude and altitude at measurement time that
  // are filled in here.
  for (AltitudeSlot& a : in.altitudeSlots) {
    if (a.held != 0) lookupDelayed(histories, in, a);
  }
  altitudeSources(in, r, floorSd, reference, out);
  // The gain settings have no value: the vertical channel runs without feedback.
  for (double& g : r.gains) g = 0.0;
  const double s = r.selectedSd;
  // Both terms carry a gain as a factor, so for a finite deviation they are 0 while the gains are
  // 0.
  r.processNoise[0] = (s * in.kalmanPeriod * r.gains[2]) * (s * in.kalmanPeriod * r.gains[2]);
  r.processNoise[1] = (s * in.kalmanPeriod * r.gains[1]) * (s * in.kalmanPeriod * r.gains[1]);
}

// End of the Kalman-cycle hand-over: the held values restart and the resolved modes are kept.
void endKalmanHandOver(AidingPersistentRecord& r, const std::int32_t* modes, const double (*triples)[3]) {
  // Must follow holdMeasurements of the same call, which copies these values into the slots.
  // Cleared any earlier, the measurements of the whole cycle would be lost.
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    r.heldValue[k] = r.heldBound[k] = r.heldTime[k] = 0.0;
    r.heldFlag[k] = 0;
    r.slotStatus[k] = kSensorNotThisCycle;
  }
  for (int k = 0; k < kZeroUpdateKindCount; ++k) {
    r.resolvedModes[k] = modes[k];
    for (int i = 0; i < 3; ++i) r.resolvedTriples[k][i] = triples[k][i];
  }
}

}  // namespace

// The squared vector part of a small rotation is about angle²/4, so the result can be compared
// with such a sum without a square root.
double vorna_stillnessThreshold(double window, double rate) {
  const double angle = window * rate;
  return angle * angle / 4.0;
}

int vorna_stillnessWindow(double window, double kalmanPeriod) {
  // Whole cycles in the window, limited to 0..5: 3 s at 1 s gives 3 and 3 s at 0.4 s gives 5 (7,
  // capped). A period of zero divides to infinity or NaN and also ends at 5.
  const double n = std::floor(window / kalmanPeriod);
  if (std::isnan(n) || n >= kMaximumWindow) return kMaximumWindow;
  return n < 0.0 ? 0 : static_cast<int>(n);
}

void vorna_prepareAidingData(bool kalman, bool navigation, KalmanInputRecord& in, AidingPersistentRecord& r,
                             const DepthConversionContext& depth, const NavigationHistoryState* histories,
                             AidingPreparationOutputs& out) {
  // Meant to be called once per IMU sample, because the timers, counters and integrals below
  // advance by one IMU period per call.
  const double dt = in.imuPeriod;
  r.elapsedTime += dt;
  startStillnessPart(r);
  std::int32_t modes[kZeroUpdateKindCount];
  double triples[kZeroUpdateKindCount][3];
  // Working copies, so the configured entries are not altered. On calls without a Kalman cycle
  // they stay as configured, and velocityReference then sees modes that no stillness test has
  // touched.
  for (int k = 0; k < kZeroUpdateKindCount; ++k) {
    modes[k] = in.zeroUpdate[k].mode;
    for (int i = 0; i < 3; ++i) triples[k][i] = in.zeroUpdate[k].sd[i];
  }
  bool automatic = false;
  // 3-4. Stillness and the zero-update modes.
  if (kalman) {
    stillnessAndModes(in, r, in.availability, modes, triples, automatic);
    r.automaticZeroUpdate = automatic ? 1 : 0;
  }
  // 5. Velocity reference.
  const bool reference = velocityReference(kalman, in, r, modes);
  in.velocityReferenceAvailable = reference ? 1 : 0;
  startStatusPart(in, r);
  std::int32_t modeUsed[kAidingAltitudeSlotCount] = {};
  boundsPressuresAndTimes(in, depth, modeUsed);
  const SlotList list = altitudeModeList(in, r, dt);
  rejectionsAndReferenceSd(in, r, list);
  altitudeFixAndSpeed(in, r, list, reference, dt);
  const double z = reenableAfterRtkRejections(in, r);
  gnssAltitudeStatuses(in);
  // Mode 3 admits a smaller deviation for the selected altitude, 0.1 instead of 1.0.
  const double floorSd = in.altitudeMode == 3 ? 0.1 : 1.0;
  in.floorSd = floorSd;
  rtkExclusions(in, r, list);
  in.weight = altitudeWeight(kalman, in, r, z);
  holdMeasurements(kalman, in, r, list);
  mode3MarksAndModeZeroReference(in, r, list);
  // 16. Dead reckoning of the gyro-stabilised-mount algorithm.
  // A displacement calibration needs the displacements whatever the algorithm; they count from its
  // start, so that the rest and the earlier navigation do not enter the ratio.
  const bool calibrating = in.calibration.instruction >= 1 && in.calibration.instruction <= 3;
  // Acts on the sample where the calibration begins; the flag stored after the block stops the
  // sums from being cleared again while it runs.
  if (calibrating && r.calibrationIntegrating == 0) {
    vorna_zero3(in.displacement);
    vorna_zero3(in.referenceDisplacement);
    in.varianceSums[0] = in.varianceSums[1] = 0.0;
    r.calibrationInsDisplacementSd = 0.0;
  }
  r.calibrationIntegrating = calibrating ? 1 : 0;
  if (in.algorithmType == 1 || in.algorithmType == 2 || calibrating) deadReckoning(kalman, navigation, in, r);
  if (kalman) watchedSetting(in, r);
  kalmanCycleBlock(in, r, floorSd, reference, histories, out, dt);
  // Comes last because the hand-over is complete by now; the slots keep their copies, and the
  // persistent record starts collecting the next cycle.
  if (kalman) endKalmanHandOver(r, modes, triples);
  // Copied out on each call, so between Kalman cycles the caller gets the results of the last one.
  // The weights are the exception: altitudeSources writes them, and on other samples they are not
  // touched.
  std::copy_n(r.gains, 3, out.gains);
  std::copy_n(r.processNoise, 2, out.processNoise);
  out.selectedValue = r.selectedValue;
  out.selectedSource = r.selectedSource;
  out.selectedSd = r.selectedSd;
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) out.modeUsed[k] = modeUsed[k];
}
