/*
 * Decides, for one Kalman period, which aiding measurements may be used and with what deviations,
 * editing a KalmanInputRecord in place. vorna_manageAidingSensors runs the steps in a fixed order
 * over positions, speeds, odometer, ranges and displacement calibration, and a later step can
 * override the mode an earlier one set. Timers, counters, latches and the beacon table live in the
 * AidingPersistentRecord, so the same record has to be passed on each call. Several steps judge
 * the last period through previousStatus, so those statuses must be in place before the call.
 */
#include "vorna/core/aiding_sensor_management.h"

#include <algorithm>
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/state_packing.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/mounting_rotations.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_earth::kSemiMajorAxis;
// This and the next three limits are compared with sums of kalmanPeriod, so they share its time
// unit.
constexpr double kMaximumTimeWithoutFix = 3600.0;
constexpr double kReacquisitionWindow = 100.0;
constexpr double kRelaxDelay = 5.0;
constexpr double kPriorityHold = 60.0;
constexpr double kRestoreScale = 1e6;
constexpr double kCalibrationSampleCount = 300.0;
constexpr double kCalibrationBound = vorna_constants::kDegToRad;
// Guards the divisions in estimateCalibration: a shorter displacement of either kind is turned
// away before the lengths are divided.
constexpr double kDisplacementMinimum = 1e-10;
constexpr double kCalibrationTravel = 10.0;
constexpr double kScaleFactorInitialSd = 0.05;
constexpr double kMisalignmentInitialSd = 0.08726646259971647;  // 5°
constexpr double kThreeAxisVariance = 0.00030461741978670857;   // (π/180)²
constexpr double kHalfSqrt2 = 0.707106781186548;
constexpr double kQz[4] = {kHalfSqrt2, 0.0, 0.0, -kHalfSqrt2};  // −90° about the third axis
// The same quarter turn of −90°, about the second axis.
constexpr double kQy[4] = {kHalfSqrt2, 0.0, -kHalfSqrt2, 0.0};
// Below this length of d_i × d_s the two displacements are taken as parallel (or antiparallel).
constexpr double kParallelLimit = 1e-12;

// Maps an index in positions to its slot in previousStatus, so the order must match that array:
// index 3 is slot 7 and index 4 is slot 9.
constexpr int kPositionSlots[kManagedPositionCount] = {1, 3, 5, 7, 9, 34, 36, 38};
constexpr int kTrzuKind = 1;  // slot 53 among the zero-update kinds

// Both modes pass here. Steps that only want to relax a sensor test for kSensorUsable alone, so a
// rejected or switched-off one is not revived.
bool usable(std::int32_t mode) { return mode == kSensorUsable || mode == kSensorUsableInflated; }

// The larger of a value and its floor; a NaN floor leaves the value, a NaN value takes the floor.
double floored(double value, double minimum) {
  if (std::isnan(minimum)) return value;
  if (std::isnan(value)) return minimum;
  return std::max(value, minimum);
}

// No range check: the slot must lie within the speeds array, counted from kFirstSpeedSlot.
ManagedSpeed& speedOfSlot(KalmanInputRecord& in, int slot) { return in.speeds[slot - kFirstSpeedSlot]; }

// The floor is applied before the maximum is tested, so a minimum above the maximum rejects the
// position. A NaN maximum compares false and rejects nothing. Only the two horizontal deviations
// are handled; sd[2] is left as it came.
void stepPositionSds(KalmanInputRecord& in) {
  for (ManagedPosition& p : in.positions) {
    p.sd[0] = floored(p.sd[0], p.minimumSd);
    p.sd[1] = floored(p.sd[1], p.minimumSd);
    if (usable(p.mode) && (p.maximumSd < p.sd[0] || p.maximumSd < p.sd[1])) p.mode = kSensorRejected;
  }
}

void stepQualityFilter(KalmanInputRecord& in) {
  if (in.gnssQualitySetup == kSetupNone) return;
  for (int g = 0; g < kManagedGnssCount; ++g) {
    ManagedPosition& p = in.positions[g];
    if (p.pending == 0 || !usable(p.mode) || p.quality < 1) continue;
    // Qualities 1 to 9 use columns 0 to 8, and anything higher shares column 8: quality 4 reads
    // column 3, quality 12 reads column 8.
    const int column = p.quality < 10 ? p.quality - 1 : 8;
    if (in.gnssQualityTable[g][column] == 0) p.mode = kSensorNotThisCycle;
  }
}

// Opens a relaxation window after a long time without a used position. With a period of 1 s,
// fixTimer passes 3600 and sets the flag; lostTimer then waits at 0 until a position is at least
// rejected, and from there counts without a break. Usable positions become inflated while it reads
// 6 to 100, and at 101 the flag and fixTimer are cleared.
void stepOutage(AidingPersistentRecord& r, KalmanInputRecord& in) {
  const double dt = in.kalmanPeriod;
  bool fix = false;
  bool present = false;
  for (int slot : kPositionSlots) {
    const std::int32_t status = in.previousStatus[slot];
    if (vorna_statusWasUsed(status)) {
      fix = true;
      break;
    }
    if (status == kStatusRejected) present = true;
  }
  // The loop stops at the first used position, perhaps before seeing a rejected one, so a fix has
  // to count as present too.
  present = present || fix;
  r.fixTimer = fix ? 0.0 : r.fixTimer + dt;
  if (r.fixTimer > kMaximumTimeWithoutFix && r.outageFlag == 0) {
    r.outageFlag = 1;
    r.lostTimer = 0.0;
  }
  // The test follows the setting of the flag, so the window starts within the same call. A used
  // fix zeroes fixTimer but does not close a window that is already open.
  if (r.outageFlag == 0) return;
  if (r.lostTimer <= kReacquisitionWindow) {
    if (r.lostTimer > kRelaxDelay) {
      for (ManagedPosition& p : in.positions) {
        if (p.mode == kSensorUsable) p.mode = kSensorUsableInflated;
      }
    }
    // Once above zero the timer runs on even when no position is present, so the window ends by
    // itself.
    if (present || r.lostTimer > 0.0) r.lostTimer += dt;
  } else {
    r.outageFlag = 0;
    r.fixTimer = 0.0;
  }
}

void stepRtkCounter(AidingPersistentRecord& r, KalmanInputRecord& in) {
  for (int g = 0; g < kManagedGnssCount; ++g) {
    ManagedPosition& p = in.positions[g];
    // The status describes the last period's measurement, so it is paired with the quality
    // remembered from then, not with the present one. That is why previousQuality is overwritten
    // only at the end of the loop body.
    if (r.previousQuality[g] == 4) {
      const std::int32_t status = in.previousStatus[kPositionSlots[g]];
      // Only rejections and uses move the counter; other statuses leave it as it is. The cap keeps
      // it from growing past 65535.
      if (status == kStatusRejected && r.rejectionCounter[g] < 65535) ++r.rejectionCounter[g];
      if (vorna_statusWasUsed(status)) r.rejectionCounter[g] = 0;
    }
    // Six rejections without a use in between are needed, as five does not exceed 5.0. The
    // position must also be of quality 4 now.
    if (static_cast<double>(r.rejectionCounter[g]) > 5.0 && p.quality == 4 && p.mode == kSensorUsable) {
      p.mode = kSensorUsableInflated;
      if (p.pending != 0) in.inflation[0] = in.inflation[1] = 2.0;
    }
    r.previousQuality[g] = p.quality;
  }
}

// Applies the GNSS mode to the first three positions. The latch matters in mode 3 only, and the
// other cases clear it, so leaving that mode and coming back starts afresh.
void stepGpsMode(AidingPersistentRecord& r, KalmanInputRecord& in) {
  switch (in.gpsMode) {
    case 2:
      for (int g = 0; g < 3; ++g) {
        // This floor comes after the maximum test in stepPositionSds, so raising a deviation to
        // 3.0 does not get the position rejected there in this period.
        in.positions[g].sd[0] = floored(in.positions[g].sd[0], 3.0);
        in.positions[g].sd[1] = floored(in.positions[g].sd[1], 3.0);
      }
      r.rtkOnlyLatch = 0;
      break;
    case 3:
      for (int g = 0; g < 3; ++g) {
        const ManagedPosition& p = in.positions[g];
        // One usable pending fix of quality 4 sets the latch. From then on the other qualities are
        // held back for as long as mode 3 lasts, even if quality 4 is lost again.
        if (p.pending != 0 && usable(p.mode) && p.quality == 4) r.rtkOnlyLatch = 1;
      }
      if (r.rtkOnlyLatch != 0) {
        for (int g = 0; g < 3; ++g) {
          if (in.positions[g].quality != 4) in.positions[g].mode = kSensorNotThisCycle;
        }
      }
      break;
    case 1: {
      // The position variances are angular; the squared semi-major axis turns their sum into
      // square metres for the comparison below.
      const double horizontal = in.positionVariance[0] + in.positionVariance[1];
      for (int g = 0; g < 3; ++g) {
        const ManagedPosition& p = in.positions[g];
        if (p.pending == 0 || p.quality == 4) continue;
        in.attenuationKind[g] = p.quality == 5 ? 4 : 3;
        // The rejection kind changes only when the fix is less certain than the filter. With
        // filter variances of 1 m² on each axis the sum is 2; a fix of 1.5 m on each axis gives
        // 4.5, so it takes kind 3.
        if (kSemiMajorAxis * kSemiMajorAxis * horizontal < p.sd[0] * p.sd[0] + p.sd[1] * p.sd[1]) {
          in.rejectionKind[g] = 3;
        }
      }
      r.rtkOnlyLatch = 0;
      break;
    }
    default: r.rtkOnlyLatch = 0; break;
  }
}

// Carries out a requested position restore by computing an inflation per horizontal axis. The
// factor times the filter's own variance comes to kRestoreScale times the variance of the fix,
// however small the filter's variance was. For a fix of 2 m against a filter deviation of 10 m it
// is 0.2² · 1e6 = 40000. These values replace the inflation of 2.0 that stepRtkCounter may have
// set.
void stepPositionReset(KalmanInputRecord& in) {
  for (int g = 0; g < 4; ++g) {
    ManagedPosition& p = in.positions[g];
    if (p.pending == 0 || !usable(p.mode) || p.restore == 0) continue;
    const double floorSd = std::sqrt(in.minimumPositionVariance);
    // A zero or negative variance has no usable root to divide by, so the deviation from the
    // minimum variance stands in.
    const double sd1 =
        in.positionVariance[0] > 0.0 ? kSemiMajorAxis * std::sqrt(in.positionVariance[0]) : floorSd;
    const double sd2 =
        in.positionVariance[1] > 0.0 ? kSemiMajorAxis * std::sqrt(in.positionVariance[1]) : floorSd;
    in.inflation[0] = vorna_powSafe(p.sd[0] / sd1, 2.0) * kRestoreScale;
    in.inflation[1] = vorna_powSafe(p.sd[1] / sd2, 2.0) * kRestoreScale;
    // The request is consumed, so it acts in one period only. If several positions ask at once,
    // the last in the loop sets the inflation.
    p.restore = 0;
  }
}

// Holds back the secondary position group while the primary one is delivering. Value 1 makes the
// GNSS entries primary, 15 switches the scheme off, and other values make the remaining entries
// primary.
void stepPriority(AidingPersistentRecord& r, KalmanInputRecord& in) {
  if (in.prioritySetup != kSetupUser || in.priorityValue == 15) return;
  const bool gnssFirst = in.priorityValue == 1;
  const int primaryBegin = gnssFirst ? 0 : kManagedGnssCount;
  const int primaryEnd = gnssFirst ? kManagedGnssCount : kManagedPositionCount;
  bool primaryFix = false;
  for (int k = primaryBegin; k < primaryEnd; ++k) {
    if (usable(in.positions[k].mode) && in.positions[k].pending != 0) primaryFix = true;
  }
  r.priorityTimer = primaryFix ? 0.0 : r.priorityTimer + in.kalmanPeriod;
  // The secondary group stays rejected until the primary has been silent for the hold time. With a
  // period of 1 s, the 60th call in a row without a primary fix is the first to let it through.
  if (r.priorityTimer >= kPriorityHold) return;
  for (int k = 0; k < kManagedPositionCount; ++k) {
    const bool primary = k >= primaryBegin && k < primaryEnd;
    if (!primary && usable(in.positions[k].mode)) in.positions[k].mode = kSensorRejected;
  }
}

void stepBlock8AndLatches(KalmanInputRecord& in) {
  // The first of the two entries that is pending and usable wins, so index 5 counts only when
  // index 0 cannot serve.
  for (int k : {0, 5}) {
    const ManagedPosition& p = in.positions[k];
    if (p.pending != 0 && usable(p.mode)) {
      in.block8InitialSd[0] = in.block8InitialSd[1] = p.sd[2] * 1.0;
      in.block8SourceSd = p.sd[2];
      break;
    }
  }
  // A latched slot 9 overwrites deviations and mode after the limit and priority steps, so neither
  // can reject it in this period.
  if (in.latchSlot9 != 0) {
    ManagedPosition& p = in.positions[4];
    p.sd[0] = in.latchSlot9Values[0];
    p.sd[1] = in.latchSlot9Values[1];
    p.mode = kSensorUsableInflated;
    p.pending = 1;
  }
  ManagedPosition& manual = in.positions[3];
  if (in.algorithmType == 1 && manual.pending != 0 && manual.operatingMode != 2)
    manual.mode = kSensorUsableInflated;
  // The switch-off latches come after the forced modes and therefore win over them.
  if (in.latchSlot7Off != 0) manual.mode = kSensorNotThisCycle;
  if (in.latchGnssOff != 0) {
    for (int g = 0; g < 3; ++g) in.positions[g].mode = kSensorNotThisCycle;
  }
  // Derived speeds are rebuilt each period; without this reset, a group that is no longer complete
  // would keep its last mode and pending mark.
  for (int k = 0; k < kDerivedSpeedCount; ++k) {
    in.derivedSpeedMode[k] = kSensorOff;
    in.derivedSpeedPending[k] = 0;
  }
}

// A derived lateral entry: the operating mode of its source, value 0, standard deviation 0.5, one
// Kalman period back, the source's misalignment turned by −90° about the third axis.
void deriveLateral(const ManagedSpeed& from, ManagedSpeed& to, double dt) {
  to.operatingMode = from.operatingMode;
  // The mode comes from the source's operating mode, so what the limits or latches did to the
  // source's current mode does not carry over.
  to.mode = from.operatingMode;
  to.value = 0.0;
  to.sd = 0.5;
  to.timeOffset = -dt;
  to.pending = 1;
  vorna_quatMultiply(kQz, from.misalignment, to.misalignment);
}

// Needs each slot to be pending and not off. A rejected member still counts as ready; formDerived
// then passes on the mode of the slot chosen for it.
bool groupReady(KalmanInputRecord& in, std::initializer_list<int> slots) {
  for (int slot : slots) {
    const ManagedSpeed& s = speedOfSlot(in, slot);
    if (s.pending == 0 || s.mode == kSensorOff) return false;
  }
  return true;
}

void formDerived(KalmanInputRecord& in, int derived, int modeSlot, std::initializer_list<int> slots) {
  if (!groupReady(in, slots)) return;
  in.derivedSpeedMode[derived] = speedOfSlot(in, modeSlot).mode;
  in.derivedSpeedPending[derived] = 1;
  // The members are consumed, so the same measurement is not taken both as part of a vector and as
  // a single axis.
  for (int slot : slots) speedOfSlot(in, slot).pending = 0;
}

void stepSpeeds(AidingPersistentRecord& r, KalmanInputRecord& in) {
  for (ManagedSpeed& s : in.speeds) {
    // Here the raw deviation is tested before the floor is applied, the reverse of the positions:
    // with a maximum of 2 and a minimum of 3, a speed of deviation 1 stays usable and gets 3.
    if (usable(s.mode) && s.maximumSd < s.sd) s.mode = kSensorRejected;
    s.sd = floored(s.sd, s.minimumSd);
  }
  auto off = [&](int slot) { speedOfSlot(in, slot).mode = kSensorNotThisCycle; };
  if (in.latchSpeed11And12Off != 0) {
    off(11);
    off(12);
  }
  if (in.latchSpeedGroupOff != 0) {
    for (int slot : {11, 12, 13, 26, 27, 28, 30, 31, 32, 33}) off(slot);
  }
  if (in.latchSpeed30Off != 0) off(30);
  const double dt = in.kalmanPeriod;
  const ManagedSpeed& s11 = speedOfSlot(in, 11);
  if (in.lateralLatch != 0 && s11.pending != 0 && s11.operatingMode != 2)
    deriveLateral(s11, speedOfSlot(in, 12), dt);
  const ManagedSpeed& s26 = speedOfSlot(in, 26);
  const ManagedSpeed& s27 = speedOfSlot(in, 27);
  // Slot 28 has one source at a time: slot 26 is preferred, and slot 27 serves only when 26 does
  // not qualify.
  if (s26.pending != 0 && s26.operatingMode != 2) {
    deriveLateral(s26, speedOfSlot(in, 28), dt);
  } else if (s27.pending != 0 && s27.operatingMode != 2) {
    deriveLateral(s27, speedOfSlot(in, 28), dt);
  }
  // The latch forces a full three-axis set: slot 31 carries the given value and the other two
  // carry zero. Their directions come from slot 31's misalignment by quarter turns, so changing
  // that one turns all three.
  if (in.constraintLatch != 0) {
    ManagedSpeed& s31 = speedOfSlot(in, 31);
    for (int slot : {31, 32, 33}) {
      ManagedSpeed& s = speedOfSlot(in, slot);
      s.mode = kSensorUsableInflated;
      s.pending = 1;
      s.value = slot == 31 ? in.constraintValue : 0.0;
    }
    vorna_quatMultiply(kQz, s31.misalignment, speedOfSlot(in, 32).misalignment);
    vorna_quatMultiply(kQy, s31.misalignment, speedOfSlot(in, 33).misalignment);
  }
  const bool trzuOn = r.resolvedModes[kTrzuKind] != kSensorOff;
  // Cleared before the early return, so the flag cannot survive from an earlier period in the
  // other attitude forms.
  r.odometerVelocityVector = 0;
  // The vector forms belong to the third-row attitude form; in the others each speed axis, the
  // odometer and the transverse ZUPT are weighed by their own models.
  if (in.positionForm != kPositionFormThirdRow) return;
  // The limit equals a deviation of 1°. Above it complete speed groups are joined into vectors; at
  // or below it only the odometer may be joined, with slot 53.
  if (in.speedCheckVariance > kThreeAxisVariance) {
    formDerived(in, 0, 14, {14, 15, 16});
    formDerived(in, 1, 17, {17, 18, 19});
    formDerived(in, 2, 20, {20, 21, 22});
    formDerived(in, 3, 23, {23, 24, 25});
    // Both pairs need slot 28, and forming one consumes it, so at most one of the two is formed.
    if (groupReady(in, {26, 28})) {
      formDerived(in, 4, 26, {26, 28});
    } else {
      formDerived(in, 5, 27, {27, 28});
    }
    if (trzuOn && in.availability[53] != 0 && groupReady(in, {29})) {
      formDerived(in, 6, 29, {29});
      // The zero update has gone into the vector, so it is withdrawn as a measurement of its own.
      in.availability[53] = 0;
    }
  } else if (in.odometer.mode != kSensorOff && in.odometer.pending != 0 && trzuOn &&
             in.availability[53] != 0) {
    in.derivedSpeedMode[6] = in.odometer.mode;
    in.derivedSpeedPending[6] = 1;
    r.odometerVelocityVector = 1;
    in.odometer.pending = 0;
    in.availability[53] = 0;
  }
}

void stepOdometer(KalmanInputRecord& in) {
  ManagedOdometer& o = in.odometer;
  if (usable(o.mode) && o.sd > o.maximumSd) o.mode = kSensorRejected;
}

void stepRanges(AidingPersistentRecord& r, KalmanInputRecord& in) {
  for (ManagedRange& m : in.ranges) {
    if (usable(m.mode) && m.maximumSd < m.sd) m.mode = kSensorRejected;
    m.sd = floored(m.sd, m.minimumSd);
  }
  LblChannelTable& t = r.lbl;
  // Gives each beacon a steady channel whatever order the ranges arrive in. If channel 2 holds
  // beacon 7 and beacon 7 arrives as range 0, the range moves to index 2 and channelOfRange[0]
  // becomes 2.
  if (in.rangeSortingById != 0) {
    // Ranges are assembled in a separate array, since writing them straight back could overwrite
    // one not yet moved.
    ManagedRange placed[kManagedRangeCount] = {};
    int channelOf[kManagedRangeCount];
    for (int m = 0; m < kManagedRangeCount; ++m) channelOf[m] = -1;
    bool taken[kManagedRangeCount] = {};
    // A beacon seen before keeps its channel; a new one takes the first free channel.
    for (int m = 0; m < kManagedRangeCount; ++m) {
      if (in.ranges[m].pending == 0) continue;
      for (int c = 0; c < kManagedRangeCount && channelOf[m] < 0; ++c) {
        if (t.freeChannel[c] == 0.0 && !taken[c] && t.beaconId[c] == in.ranges[m].beaconId) channelOf[m] = c;
      }
      for (int c = 0; c < kManagedRangeCount && channelOf[m] < 0; ++c) {
        if (t.freeChannel[c] != 0.0 && !taken[c]) {
          channelOf[m] = c;
          t.freeChannel[c] = 0.0;
          t.newBeacon[c] = 1.0;
        }
      }
      if (channelOf[m] >= 0) taken[channelOf[m]] = true;
    }
    // The rest take the channels not heard from for longest.
    for (int m = 0; m < kManagedRangeCount; ++m) {
      if (in.ranges[m].pending == 0 || channelOf[m] >= 0) continue;
      int oldest = -1;
      for (int c = 0; c < kManagedRangeCount; ++c) {
        if (!taken[c] && (oldest < 0 || t.age[c] > t.age[oldest])) oldest = c;
      }
      // Leaves the remaining ranges without a channel if none is left to take.
      if (oldest < 0) break;
      channelOf[m] = oldest;
      taken[oldest] = true;
      t.newBeacon[oldest] = 1.0;
    }
    for (int m = 0; m < kManagedRangeCount; ++m) {
      const int c = channelOf[m];
      t.channelOfRange[m] = c;
      if (c < 0) continue;
      placed[c] = in.ranges[m];
      t.beaconId[c] = in.ranges[m].beaconId;
      // The loop below adds one to each channel, so a channel heard now ends at age 1 and one
      // missed for n further periods at n + 1.
      t.age[c] = 0.0;
    }
    for (int c = 0; c < kManagedRangeCount; ++c) {
      if (!taken[c]) {
        placed[c] = in.ranges[c];
        // An unfilled channel keeps a filled-in record but is not pending. Its range may have
        // moved to another channel, and a pending copy would count it twice.
        placed[c].pending = 0;
      }
      t.age[c] += 1.0;
    }
    std::copy_n(placed, kManagedRangeCount, in.ranges);
  } else {
    // Without sorting, range and channel numbers are the same.
    for (int m = 0; m < kManagedRangeCount; ++m) t.channelOfRange[m] = m;
  }
  const double horizontal = r.earthRadiusSquared * (in.positionVariance[0] + in.positionVariance[1]);
  for (ManagedRange& m : in.ranges) {
    if (!usable(m.mode)) continue;
    if (in.filterState < 2) {
      if (m.pending != 0) m.mode = kSensorNotThisCycle;
    } else {
      const double range = m.beacon[3];
      // Holds back ranges that are short compared with the combined uncertainty. With a gate of 9,
      // a horizontal variance of 16 m² and a deviation of 3 m, the limit is 9 · 25 = 225, so
      // ranges under 15 m are left out.
      if (range * range < r.lblGate * (horizontal + m.sd * m.sd)) m.mode = kSensorNotThisCycle;
    }
  }
}

// The rotation that carries d_i onto d_s, with its angles and relative deviation.
struct CalibrationEstimate {
  double ratio;
  double heading;  // ψ
  double pitch;    // θ
  double relativeSd;
};

// Needs both displacements to be non-zero, which stepCalibration checks first. For d_i along the
// first axis and d_s of equal length along the second, the cross product is (0, 0, 1) and the
// angle 90°, so q is (0.7071, 0, 0, 0.7071). That gives a ratio of 1, a heading of −90° and a
// pitch of 0.
CalibrationEstimate estimateCalibration(const DisplacementCalibrationIo& c) {
  const double* ds = c.sensorDisplacement;
  const double* di = c.insDisplacement;
  const double lengthS = vorna_scaledAbs(ds);
  const double lengthI = vorna_scaledAbs(di);
  CalibrationEstimate e{};
  e.ratio = lengthS / lengthI;
  double u[3];
  vorna_cross3(di, ds, u);
  for (double& x : u) x /= lengthS * lengthI;
  const double lengthU = vorna_scaledAbs(u);
  const bool reversed = vorna_dot3(ds, di) < 0.0;
  double q[4];
  if (lengthU < kParallelLimit) {
    // Parallel displacements: no misalignment; antiparallel ones: half a turn about the vertical.
    const double identity[4] = {1.0, 0.0, 0.0, 0.0};
    const double halfTurn[4] = {0.0, 0.0, 0.0, 1.0};
    vorna_copy4(reversed ? halfTurn : identity, q);
  } else {
    // The arcsine reaches only 90°, so the sign of the dot product picks the other half: at 150°
    // apart the sine is 0.5, the arcsine 30°, and a negative dot product turns it into 150°. The
    // minimum absorbs rounding above 1, which would give NaN.
    double alpha = std::asin(std::min(lengthU, 1.0));
    if (reversed) alpha = vorna_constants::kPi - alpha;
    // Dividing by lengthU makes the axis a unit vector; the parallel branch above keeps this
    // divisor away from zero.
    const double s = std::sin(alpha / 2.0) / lengthU;
    q[0] = std::cos(alpha / 2.0);
    q[1] = s * u[0];
    q[2] = s * u[1];
    q[3] = s * u[2];
  }
  const double cc = q[0] * q[0] + q[1] * q[1] - q[2] * q[2] - q[3] * q[3];
  const double ee = q[1] * q[2] + q[0] * q[3];
  e.heading = -vorna_atan2Safe(2.0 * ee, cc);
  e.pitch = vorna_atan2Safe(-2.0 * (q[3] * q[1] - q[2] * q[0]), std::sqrt(4.0 * ee * ee + cc * cc));
  // Each variance relative to its own displacement: the INS's is in metres, the sensor's in the units
  // it counts (an odometer's pulses, a hundred to the metre), which the sum of both over the sensor's
  // length took as the INS's a hundred times too small.
  e.relativeSd = std::sqrt(c.varianceA / (di[0] * di[0] + di[1] * di[1]) +
                           c.varianceB / (ds[0] * ds[0] + ds[1] * ds[1]));
  return e;
}

// Switches the sensor being calibrated as a whole: the odometer together with its zero-update
// kind, or the three axes 14 to 16.
void setCalibratedModes(AidingPersistentRecord& r, KalmanInputRecord& in, std::int32_t mode) {
  if (in.calibration.odometerSource != 0) {
    in.odometer.mode = mode;
    r.resolvedModes[kTrzuKind] = mode;
  } else {
    for (int slot : {14, 15, 16}) speedOfSlot(in, slot).mode = mode;
  }
}

// Runs the displacement calibration according to the instruction. For 1 to 3 the sensor is
// estimated or refined, 0 and 4 end that, and 4 also withholds the position fixes. The two early
// returns leave previousInstruction, the travel and the previous position untouched, so the next
// call that completes measures from the last completed one.
void stepCalibration(AidingPersistentRecord& r, KalmanInputRecord& in) {
  DisplacementCalibrationIo& c = in.calibration;
  const std::int32_t instruction = c.instruction;
  c.installParameters = 0;
  c.estimated = 0;
  c.kalmanRefinement = 0;
  if (c.pendingParameters != 0 && (instruction == 0 || instruction == 3) &&
      c.calibrationBlocksEstimated == 0) {
    c.installParameters = 1;
    c.pendingParameters = 0;
  }
  if (r.calibrationFirstCall == 0) {
    r.calibrationFirstCall = 1;
    for (int k = 0; k < 2; ++k) vorna_copy4(c.configuredMisalignment[k], r.calibrationStartMisalignment[k]);
    r.calibrationStartPosition[0] = r.calibrationPreviousPosition[0] = c.position[0];
    r.calibrationStartPosition[1] = r.calibrationPreviousPosition[1] = c.position[1];
    c.travel = 0.0;
    r.calibrationSampleCount = static_cast<std::uint16_t>(std::lround(kCalibrationSampleCount));
    r.calibrationInverseCount = 1.0 / r.calibrationSampleCount;
    r.calibrationSpeedSum = r.calibrationSpeedSquareSum = 0.0;
    r.calibrationSamples = 0;
    c.speedSd = vorna_constants::kPi;
  }
  const bool calibrate = instruction >= 1 && instruction <= 3;
  if (calibrate) {
    for (int slot : {17, 18, 19}) speedOfSlot(in, slot).mode = kSensorOff;
    if (instruction == 3 && in.filterState < 4) {
      for (int slot : {14, 15, 16}) speedOfSlot(in, slot).mode = kSensorOff;
      r.resolvedModes[kTrzuKind] = kSensorOff;
      in.odometer.mode = kSensorOff;
      return;
    }
    // The sensor is kept out of the navigation while its displacement is being compared.
    // Instruction 2 stays on this path even after completion; 1 and 3 move on to refinement.
    if (c.complete == 0 || instruction == 2) {
      setCalibratedModes(r, in, kSensorOff);
      c.calibrating = 1;
      c.initialSd[0] = kScaleFactorInitialSd;
      c.initialSd[1] = c.initialSd[2] = kMisalignmentInitialSd;
    } else {
      if (instruction == 1) setCalibratedModes(r, in, kSensorUsable);
      c.calibrating = 0;
      // The sensor is used again with the displacement estimate: the filter refines it from its
      // measurements, which only a sensor kept in the navigation gives.
      c.kalmanRefinement = 1;
    }
  }
  if (c.ready != 0) {
    if (vorna_scaledAbs(c.insDisplacement) < kDisplacementMinimum ||
        vorna_scaledAbs(c.sensorDisplacement) < kDisplacementMinimum) {
      c.type = 2;
      return;
    }
    const CalibrationEstimate e = estimateCalibration(c);
    if (c.complete == 0 || instruction == 2) {
      // d_s is the sensor's own reading and d_i the body's displacement, so the rotation between them
      // is the sensor's whole heading and pitch misalignment; its roll, which a displacement cannot
      // tell, stays the one in force when the calibration began. The models read a sensor speed as
      // v / (1 + s), so the scale factor is 1/ρ - 1.
      const SensorAngles start = vorna_quatToSensorAngles(r.calibrationStartMisalignment[0]);
      double q[4];
      vorna_sensorAnglesToQuat(e.heading, c.odometerSource != 0 ? 0.0 : start.roll, e.pitch, q);
      // If the sensor shows 98 where the INS shows 100, the ratio is 0.98 and the scale 0.0204,
      // and 100 / 1.0204 gives back 98.
      const double scale = 1.0 / e.ratio - 1.0;
      if (c.odometerSource != 0) {
        vorna_copy4(q, c.odometerMisalignment);
        c.odometerScaleFactor = scale;
      } else {
        vorna_copy4(q, c.misalignment[0]);
        for (double& f : c.scaleFactor) f = scale;
      }
      c.estimated = 1;
      c.relativeSd = e.relativeSd;
    }
    // Tested after the estimate is stored, so the one that meets the bound is kept, and under
    // instructions 1 and 3 later ones no longer replace it. Relative variances of 1e-4 from each
    // side give 0.0141, below the bound of 0.01745.
    if (e.relativeSd <= kCalibrationBound) c.complete = 1;
  }
  if (instruction != r.previousInstruction && r.calibrationUsed != 0 &&
      vorna_distanceBetweenPositions(r.calibrationStartPosition[0], r.calibrationStartPosition[1],
                                     c.position[0], c.position[1]) > kCalibrationTravel) {
    c.moved = 1;
  }
  // Once the calibration is complete, speeds are gathered in blocks of 300 and speedSd is renewed
  // at the end of each block.
  if (c.complete != 0) {
    r.calibrationSpeedSum += c.speed;
    r.calibrationSpeedSquareSum += c.speed * c.speed;
    if (++r.calibrationSamples >= r.calibrationSampleCount) {
      const double mean = r.calibrationSpeedSum * r.calibrationInverseCount;
      const double spread = r.calibrationSpeedSquareSum * r.calibrationInverseCount - mean * mean;
      // Rounding can bring the spread of a nearly constant speed to zero or below, so a small
      // positive deviation stands in for the root.
      c.speedSd = spread > 0.0 ? std::sqrt(spread) : 1e-6;
      r.calibrationSpeedSum = r.calibrationSpeedSquareSum = 0.0;
      r.calibrationSamples = 0;
    }
  }
  // Runs after the speed statistics, so the reset of speedSd also replaces a value computed just
  // above.
  if (instruction == 0 || instruction == 4) {
    c.complete = 0;
    c.speedSd = vorna_constants::kPi;
    if (instruction == 4) {
      for (ManagedPosition& p : in.positions) {
        if (usable(p.mode)) p.mode = kSensorNotThisCycle;
      }
      if (c.odometerSource != 0) {
        if (in.odometer.mode == kSensorOff) in.odometer.mode = kSensorUsable;
      } else {
        for (int slot : {14, 15, 16}) {
          if (speedOfSlot(in, slot).mode == kSensorOff) speedOfSlot(in, slot).mode = kSensorUsable;
        }
      }
    } else {
      const int slots[3] = {c.odometerSource != 0 ? 91 : 14, 15, 16};
      for (int k = 0; k < (c.odometerSource != 0 ? 1 : 3); ++k) {
        if (vorna_statusWasUsed(in.previousStatus[slots[k]])) r.calibrationUsed = 1;
      }
    }
    // On the first call after a calibration the misalignment saved before it is put back. Only
    // from the second call in a row with 0 or 4 is the configured one read again.
    if (r.previousInstruction == 0 || r.previousInstruction == 4) {
      for (int k = 0; k < 2; ++k) vorna_copy4(c.configuredMisalignment[k], r.calibrationStartMisalignment[k]);
    }
    for (int k = 0; k < 2; ++k) vorna_copy4(r.calibrationStartMisalignment[k], c.misalignment[k]);
  }
  // Travel adds up the steps between calls, so any change of instruction, or a filter state below
  // 4, starts it again from zero.
  if (instruction == r.previousInstruction && in.filterState >= 4) {
    c.travel += vorna_distanceBetweenPositions(
        r.calibrationPreviousPosition[0], r.calibrationPreviousPosition[1], c.position[0], c.position[1]);
    c.travelValid = 1;
  } else {
    c.travel = 0.0;
    c.travelValid = 0;
  }
  switch (instruction) {
    case 0: c.type = 0; break;
    case 1: c.type = c.ready == 0 ? 0 : c.complete != 0 ? 3 : 2; break;
    case 2: c.type = c.ready != 0 ? 2 : 0; break;
    default: c.type = instruction; break;
  }
  r.previousInstruction = instruction;
  r.calibrationPreviousPosition[0] = c.position[0];
  r.calibrationPreviousPosition[1] = c.position[1];
}

}  // namespace

// Length of a three-vector, scaled by its largest component so that the squares cannot overflow:
// (3e200, 4e200, 0) becomes (0.75, 1, 0), of length 1.25, and returns 5e200. Zero and infinite
// scales are returned at once, as dividing by them would give NaN.
double vorna_scaledAbs(const double* v) {
  const double scale = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
  if (!(scale > 0.0) || std::isinf(scale)) return scale;
  const double x = v[0] / scale;
  const double y = v[1] / scale;
  const double z = v[2] / scale;
  return scale * std::sqrt(x * x + y * y + z * z);
}

// Great-circle distance by the haversine formula on a sphere of the semi-major axis, with angles
// in radians. The squared half-angle sine takes care of longitudes on either side of ±180°. Two
// points 0.001 rad apart in latitude give a thousandth of the radius.
double vorna_distanceBetweenPositions(double latitudeA, double longitudeA, double latitudeB,
                                      double longitudeB) {
  const double sinLat = std::sin((latitudeB - latitudeA) / 2.0);
  const double sinLon = std::sin((longitudeB - longitudeA) / 2.0);
  const double h = sinLat * sinLat + std::cos(latitudeA) * std::cos(latitudeB) * sinLon * sinLon;
  return 2.0 * kSemiMajorAxis * std::asin(std::min(1.0, std::sqrt(h)));
}

void vorna_manageAidingSensors(AidingPersistentRecord& r, KalmanInputRecord& in) {
  if (r.firstCallPosition == 0) {
    r.firstCallPosition = 1;
    r.fixTimer = r.lostTimer = r.priorityTimer = 0.0;
    r.rtkOnlyLatch = 0;
    for (int g = 0; g < kManagedGnssCount; ++g) {
      // Seeded with the present quality so that the first comparison in stepRtkCounter has a
      // defined value.
      r.previousQuality[g] = in.positions[g].quality;
      r.rejectionCounter[g] = 0;
    }
  }
  // Neutral values are set before the steps run, because those steps write only the entries they
  // change.
  in.inflation[0] = in.inflation[1] = 1.0;
  for (int k = 0; k < kManagedPositionCount; ++k) in.rejectionKind[k] = in.attenuationKind[k] = 1;
  stepPositionSds(in);
  stepQualityFilter(in);
  stepOutage(r, in);
  stepRtkCounter(r, in);
  stepGpsMode(r, in);
  stepPositionReset(in);
  stepPriority(r, in);
  stepBlock8AndLatches(in);
  stepSpeeds(r, in);
  stepOdometer(in);
  if (r.firstCallLbl == 0) r.firstCallLbl = 1;
  stepRanges(r, in);
  stepCalibration(r, in);
}
