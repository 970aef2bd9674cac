/*
 * Stores recent values of the navigation signals and finds the value that held at an earlier time.
 * Each signal has a fine ring of closely spaced values and a coarse ring fed with the oldest fine
 * value, so the coarse ring continues where the fine one ends. Rings fill downwards, which makes
 * newest index plus age the slot of a value, wrapped at the capacity. Window lengths are set
 * first, then the start values, then one write per IMU sample; lookups work on a view of one
 * signal and return a status with the value.
 */
#include "vorna/core/navigation_history.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "vorna/attitude.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/vector3.h"

namespace {

// The push counters stop at this value and do not wrap to 0, which a lookup would take for a
// Kalman cycle just finished.
constexpr std::uint16_t kCounterLimit = 65535;

// Fine and coarse ring of each signal, and the width of a ring's values.
constexpr int kFineRingOf[kNavigationHistorySignalCount] = {rateFine,     attitudeFine, positionFine,
                                                            velocityFine, altitudeFine, integratedFine};
// Indexed by signal, so the order must match that of the fine table: rate, attitude, position,
// velocity, altitude, integrated.
constexpr int kCoarseRingOf[kNavigationHistorySignalCount] = {
    rateCoarse, attitudeCoarse, positionCoarse, velocityCoarse, altitudeCoarse, integratedCoarse};
// Indexed by ring, not by signal. Both rings of a signal must have the same width, because values
// are copied from fine to coarse with the fine ring's width.
constexpr int kRingWidth[kNavigationHistoryRingCount] = {4, 4, 4, 4, 3, 3, 3, 3, 1, 1, 3, 3};

// A template so that a const history yields pointers to const values and a mutable one yields
// writable pointers. The result is the first element of slot 1.
template <typename History>
auto ringSlots(History& h, int ring) -> decltype(&h.attitudeFineSlots[0][0]) {
  switch (ring) {
    case attitudeCoarse: return &h.attitudeCoarseSlots[0][0];
    case attitudeFine: return &h.attitudeFineSlots[0][0];
    case positionCoarse: return &h.positionCoarseSlots[0][0];
    case positionFine: return &h.positionFineSlots[0][0];
    case velocityCoarse: return &h.velocityCoarseSlots[0][0];
    case velocityFine: return &h.velocityFineSlots[0][0];
    case rateCoarse: return &h.rateCoarseSlots[0][0];
    case rateFine: return &h.rateFineSlots[0][0];
    case altitudeCoarse: return &h.altitudeCoarseSlots[0][0];
    case altitudeFine: return &h.altitudeFineSlots[0][0];
    case integratedCoarse: return &h.integratedCoarseSlots[0][0];
    default: return &h.integratedFineSlots[0][0];
  }
}

// counter mod the rounded period, with the limits of a 32-bit modulus.
bool periodReached(std::uint32_t counter, std::uint32_t period) {
  // A modulus by zero is undefined in C++, so a zero period is due at counter 0 alone.
  if (period == 0) return counter == 0;
  return counter % period == 0;
}

// Slot number brought into 1..capacity (a slot above the capacity wraps once).
int wrapSlot(double slot, std::uint16_t capacity) {
  double s = vorna_roundHalfAway(slot);
  // One subtraction is enough because both the newest index and the age added to it stay within
  // the capacity: capacity 5, newest 4 and age 3 give 7, which is slot 2.
  if (s > capacity) s -= capacity;
  if (s >= 65536.0) s = 65535.0;
  if (s < 0.0) s = 0.0;
  return static_cast<int>(s);
}

const double* slotOf(const double* slots, int width, int slot) {
  // Slots count from 1, and a slot of 0 is read as slot 1 so that the pointer never falls before
  // the array.
  return slots + (std::max(slot, 1) - 1) * width;
}

// Moves the newest index to the next slot (descending, from 1 to the capacity) and counts the value.
int advance(NavigationHistoryState& h, int ring) {
  // The capacity must not be zero here, or the loop that brings the index into range would not
  // end; the callers check it first.
  const std::uint16_t capacity = h.capacity[ring];
  if (h.count[ring] < capacity) h.count[ring] += 1.0;
  int index = h.newestIndex[ring];
  while (index > capacity) index -= capacity;
  // With capacity 5 a start index of 6 is first reduced to 1 and then moves to 5, so values go to
  // slots 5, 4, 3, 2, 1 and 5 again. An index of 0 stays 0, which writeSignal takes as having no
  // slot to write.
  if (index == 1) {
    index = capacity;
  } else if (index > 1) {
    index -= 1;
  }
  h.newestIndex[ring] = static_cast<std::uint16_t>(index);
  return index;
}

void writeSignal(NavigationHistoryState& h, HistorySignal signal, std::uint32_t counter, bool kalmanCycleDue,
                 const double* value) {
  const int fine = kFineRingOf[signal];
  const int coarse = kCoarseRingOf[signal];
  const int width = kRingWidth[fine];
  double* fineSlots = ringSlots(h, fine);
  if (h.capacity[fine] == 0 || h.capacity[coarse] == 0) return;  // not initialised
  if (periodReached(counter, h.tickPeriod[fine])) {
    const int slot = advance(h, fine);
    if (slot > 0) std::memcpy(fineSlots + (slot - 1) * width, value, sizeof(double) * width);
    if (h.pushCounter[signal] < kCounterLimit) ++h.pushCounter[signal];
  }
  // Runs after the fine push and only once the fine ring is full, as its oldest value is the one
  // handed on. With capacity 5 and newest slot 2, the oldest is at 2 + 5 − 1 = 6, which wraps to
  // slot 1.
  if (h.count[fine] == h.capacity[fine] && periodReached(counter, h.tickPeriod[coarse])) {
    const int oldest = wrapSlot(h.newestIndex[fine] + h.count[fine] - 1.0, h.capacity[fine]);
    const int slot = advance(h, coarse);
    if (slot > 0) {
      std::memcpy(ringSlots(h, coarse) + (slot - 1) * width, slotOf(fineSlots, width, oldest),
                  sizeof(double) * width);
    }
  }
  // Reset after the pushes, so the sample of the cycle tick itself counts as zero fine steps old
  // and the counter gives the pushes since that tick.
  if (kalmanCycleDue) h.pushCounter[signal] = 0;
}

// The rotation blend: the rotation from a to b, scaled by f, applied to a.
void blendQuaternion(const double* a, const double* b, double f, double* out) {
  double conj[4], delta[4];
  vorna_quatConjugate(a, conj);
  vorna_quatMultiply(b, conj, delta);
  const double vectorNorm = vorna_norm3(delta + 1);
  // This is half the rotation angle, as the scalar part is its cosine and the vector part has the
  // length of its sine. A 90° turn gives 45°; with f = 0.5 the scaled rotation vector then has a
  // length of 45°.
  const double theta = vorna_atan2Safe(vectorNorm, delta[0]);
  double phi[3] = {0.0, 0.0, 0.0};
  // Equal attitudes give an angle of zero, where the division by the sine would be 0/0; the zero
  // vector then leaves a as it is.
  if (theta > 0.0) {
    const double k = 2.0 * theta / std::sin(theta) * f;
    for (int i = 0; i < 3; ++i) phi[i] = k * delta[i + 1];
  }
  double q[4];
  vorna_rotationVectorToQuat(phi, q);
  vorna_quatMultiply(q, a, out);
}

void blendLinear(const double* a, const double* b, double f, int width, double* out) {
  // A negative f extends the line beyond a: with a = 10, b = 8 and f = −0.5 the result is 11.
  for (int i = 0; i < width; ++i) out[i] = (1.0 - f) * a[i] + f * b[i];
}

// The decisions shared by the vector and quaternion lookups.
template <typename Blend>
int lookup(const HistoryView& v, double delta, double kalmanPeriod, double fineSpan, double coarseSpan,
           double* out, Blend blend) {
  const int width = v.width;
  auto fine = [&](double slot) { return slotOf(v.fine, width, wrapSlot(slot, v.fineCapacity)); };
  auto coarse = [&](double slot) { return slotOf(v.coarse, width, wrapSlot(slot, v.coarseCapacity)); };
  auto copy = [&](const double* value) { std::memcpy(out, value, sizeof(double) * width); };
  // The output is filled on every path, so the caller has to go by the returned code to know
  // whether the value means anything.
  if (v.fineCount == 0.0) {
    copy(v.fine);
    return lookupNotAvailable;
  }
  const double tf = v.imuPeriod * v.finePeriod;
  // The age of the requested time counted from the newest fine value: the pushes since the last
  // cycle tick plus the offset from that tick. With tf = 0.5, 3 pushes and an offset of 0.25, it
  // is 1.75.
  const double w = tf * v.pushCounter + (kalmanPeriod + delta);
  const double hf = v.fineHead;
  if (w < -tf) {
    copy(fine(hf + v.fineCount - 1.0));
    return lookupTooNew;
  }
  if (w < 0.0) {
    // The factor lies between −1 and 0, which continues the change between the two newest values
    // by at most one fine step.
    blend(fine(hf), fine(hf + 1.0), w / tf, out);
    return lookupExtrapolated;
  }
  if (w < tf * (v.fineCount - 1.0)) {
    // An age of 1.75 with tf = 0.5 is 3.5 steps, hence midway between the values 3 and 4 steps
    // old. The condition above keeps k + 1 within the stored values.
    const double k = std::floor(w / tf);
    blend(fine(hf + k), fine(hf + k + 1.0), w / tf - k, out);
    return lookupInterpolated;
  }
  const double tc = v.imuPeriod * v.coarsePeriod;
  if (v.fineCount == v.fineCapacity && w < tc * (v.coarseCount - 1.0) + fineSpan) {
    const double ratio = vorna_roundHalfAway(v.coarsePeriod / v.finePeriod);
    double a = v.pushCounter;
    if (ratio >= 65536.0) {
      a = std::fmod(a, 65535.0);
    } else if (ratio > 0.0) {
      // Leaves the fine pushes made since the last coarse push, provided that the cycle tick falls
      // on a coarse push: a ratio of 10 and 13 pushes give 3.
      a = std::fmod(a, ratio);
    }
    // The time by which the oldest fine value is newer than the newest coarse one. It is zero at a
    // coarse push, when both are the same value, and grows with each fine push after it.
    const double e = tf * a;
    const double wp = w - fineSpan - e;
    if (wp > 0.0) {
      const double k = std::floor(wp / tc);
      blend(coarse(v.coarseHead + k), coarse(v.coarseHead + k + 1.0), wp / tc - k, out);
    } else {
      // With e = 0 the oldest fine value is itself the value at the requested age.
      const double f = e > 0.0 ? (e + wp) / e : 0.0;
      // Covers the gap between the two rings: f is 0 at the oldest fine value and 1 at the newest
      // coarse one. With e = 3 and wp = −1 it is 2/3.
      blend(fine(hf + v.fineCount - 1.0), coarse(v.coarseHead), f, out);
    }
    return lookupInterpolated;
  }
  if (v.coarseCount > 0.0) {
    copy(coarse(v.coarseHead + v.coarseCount - 1.0));
  } else {
    copy(fine(hf + v.fineCount - 1.0));
  }
  // An age within both spans gets here only while the rings are still filling, so it is reported
  // as not available and not as older than the history. The output holds the oldest stored value
  // in either case.
  return w > fineSpan + coarseSpan ? lookupOlderThanHistory : lookupNotAvailable;
}

void copySignal(const NavigationHistoryState& from, NavigationHistoryState& to, HistorySignal signal) {
  for (const int ring : {kFineRingOf[signal], kCoarseRingOf[signal]}) {
    // Copies the whole store at its default capacity, whatever capacity is in use, so the slot
    // numbers stay valid in the copy.
    std::memcpy(ringSlots(to, ring), ringSlots(from, ring),
                sizeof(double) * kRingWidth[ring] * kDefaultHistoryCapacities[ring]);
    to.newestIndex[ring] = from.newestIndex[ring];
    to.count[ring] = from.count[ring];
    to.capacity[ring] = from.capacity[ring];
    to.period[ring] = from.period[ring];
    to.tickPeriod[ring] = from.tickPeriod[ring];
  }
  to.pushCounter[signal] = from.pushCounter[signal];
  to.imuPeriod = from.imuPeriod;
}

}  // namespace

void vorna_initWindowLengths(double imuPeriod, NavigationHistoryState& h) {
  h.imuPeriod = imuPeriod;
  for (int r = 0; r < kNavigationHistoryRingCount; ++r) {
    const double ticks = kHistoryRingPeriods[r] / imuPeriod;
    // A ring cannot store values more often than samples arrive, so the period is at least one IMU
    // tick.
    const double period = ticks >= 1.0 ? ticks : 1.0;
    h.period[r] = period;
    const double rounded = vorna_roundHalfAway(period);
    // Limited before the cast, because converting a double beyond the 32-bit range is undefined.
    h.tickPeriod[r] = rounded >= 4294967296.0 ? 4294967295U : static_cast<std::uint32_t>(rounded);
    if (imuPeriod <= 0.01) {
      h.capacity[r] = kDefaultHistoryCapacities[r];
    } else {
      // span/(dt·P) + 1 is whole for every accepted IMU rate; a fraction is rounded, within the store.
      const double capacity = vorna_roundHalfAway(kHistoryRingSpans[r] / (imuPeriod * period) + 1.0);
      // A span of n intervals needs n + 1 slots: span 1 at an IMU period of 0.02 and one tick per
      // value needs 51. The upper limit is the size of the slot arrays.
      h.capacity[r] =
          static_cast<std::uint16_t>(std::clamp(capacity, 1.0, double(kDefaultHistoryCapacities[r])));
    }
  }
}

void vorna_startNavigationHistories(const HistorySample& start, NavigationHistoryState& h) {
  for (int r = 0; r < kNavigationHistoryRingCount; ++r) {
    h.count[r] = 0.0;
    // One beyond the last slot, so that in a ring of full capacity the first advance lands on the
    // last slot.
    h.newestIndex[r] = static_cast<std::uint16_t>(kDefaultHistoryCapacities[r] + 1);
  }
  std::fill_n(h.pushCounter, kNavigationHistorySignalCount, 0);
  const double altitude[1] = {start.altitude};
  const std::pair<HistorySignal, const double*> values[] = {{attitudeSignal, start.attitudeQuat},
                                                            {positionSignal, start.positionQuat},
                                                            {velocitySignal, start.velocity},
                                                            {altitudeSignal, altitude}};
  for (const auto& [signal, value] : values) {
    const int fine = kFineRingOf[signal];
    if (h.capacity[fine] < 2) continue;
    // The start value is stored twice because interpolation and extrapolation need two neighbours;
    // two equal ones give the start value itself. Angular rate and the integrated signal are not
    // seeded and stay empty until their first write.
    for (int copy = 0; copy < 2; ++copy) {
      const int slot = advance(h, fine);
      std::memcpy(ringSlots(h, fine) + (slot - 1) * kRingWidth[fine], value,
                  sizeof(double) * kRingWidth[fine]);
      ++h.pushCounter[signal];
    }
  }
}

// The periods are counted in IMU ticks, so the counter must advance by one per sample. All signals
// share it, which keeps their rings in step.
void vorna_writeNavigationHistories(std::uint32_t sampleCounter, bool kalmanCycleDue,
                                    const HistorySample& sample, NavigationHistoryState& h) {
  const double altitude[1] = {sample.altitude};
  writeSignal(h, angularRateSignal, sampleCounter, kalmanCycleDue, sample.angularRate);
  writeSignal(h, attitudeSignal, sampleCounter, kalmanCycleDue, sample.attitudeQuat);
  writeSignal(h, positionSignal, sampleCounter, kalmanCycleDue, sample.positionQuat);
  writeSignal(h, velocitySignal, sampleCounter, kalmanCycleDue, sample.velocity);
  writeSignal(h, altitudeSignal, sampleCounter, kalmanCycleDue, altitude);
  writeSignal(h, integratedSignal, sampleCounter, kalmanCycleDue, sample.integrated);
}

// Age 0 is the newest value. The pointer leads into the ring itself, so a caller can correct a
// stored value in place, but a later write may reuse the slot.
double* vorna_fineHistoryValue(NavigationHistoryState& h, HistorySignal signal, int age) {
  const int fine = kFineRingOf[signal];
  if (h.capacity[fine] == 0 || age < 0 || age >= h.count[fine]) return nullptr;
  const int slot = wrapSlot(h.newestIndex[fine] + age, h.capacity[fine]);
  return ringSlots(h, fine) + (std::max(slot, 1) - 1) * kRingWidth[fine];
}

int vorna_historyValueCount(const NavigationHistoryState& h, HistorySignal signal) {
  // Just after a coarse push the same value stands in both rings and is counted twice.
  return static_cast<int>(h.count[kFineRingOf[signal]] + h.count[kCoarseRingOf[signal]]);
}

double* vorna_historyValue(NavigationHistoryState& h, HistorySignal signal, int index) {
  const int fineCount = static_cast<int>(h.count[kFineRingOf[signal]]);
  if (index < fineCount) return vorna_fineHistoryValue(h, signal, index);
  const int coarse = kCoarseRingOf[signal];
  // Indices run through the fine ring and go on in the coarse one: with 20 fine values, index 23
  // is the coarse value of age 3.
  const int age = index - fineCount;
  if (h.capacity[coarse] == 0 || age >= h.count[coarse]) return nullptr;
  const int slot = wrapSlot(h.newestIndex[coarse] + age, h.capacity[coarse]);
  return ringSlots(h, coarse) + (std::max(slot, 1) - 1) * kRingWidth[coarse];
}

// The view borrows the slot arrays but copies indices and counts, so it has to be taken again
// after a write and must not outlive the history.
HistoryView vorna_historyView(const NavigationHistoryState& h, HistorySignal signal) {
  const int fine = kFineRingOf[signal];
  const int coarse = kCoarseRingOf[signal];
  HistoryView v{};
  v.fine = ringSlots(h, fine);
  v.coarse = ringSlots(h, coarse);
  v.width = kRingWidth[fine];
  v.fineHead = h.newestIndex[fine];
  v.coarseHead = h.newestIndex[coarse];
  v.fineCount = h.count[fine];
  v.coarseCount = h.count[coarse];
  v.fineCapacity = h.capacity[fine];
  v.coarseCapacity = h.capacity[coarse];
  v.finePeriod = h.period[fine];
  v.coarsePeriod = h.period[coarse];
  v.pushCounter = h.pushCounter[signal];
  v.imuPeriod = h.imuPeriod;
  return v;
}

int vorna_lookupVectorHistory(const HistoryView& view, double delta, double kalmanPeriod, double fineSpan,
                              double coarseSpan, double* out) {
  const int width = view.width;
  return lookup(
      view, delta, kalmanPeriod, fineSpan, coarseSpan, out,
      [width](const double* a, const double* b, double f, double* o) { blendLinear(a, b, f, width, o); });
}

int vorna_lookupQuaternionHistory(const HistoryView& view, double delta, double kalmanPeriod, double fineSpan,
                                  double coarseSpan, double* out) {
  // The blend reads and writes four values whatever the view says, so only the attitude and
  // position signals fit here.
  return lookup(view, delta, kalmanPeriod, fineSpan, coarseSpan, out, blendQuaternion);
}

int vorna_lookupPositionHistory(const NavigationHistoryState& h, double delta, double kalmanPeriod,
                                double* out) {
  return vorna_lookupQuaternionHistory(vorna_historyView(h, positionSignal), delta, kalmanPeriod,
                                       kFineHistorySpan, kAttitudeCoarseSpan, out);
}

int vorna_lookupAttitudeHistory(const NavigationHistoryState& h, double delta, double kalmanPeriod,
                                double* out) {
  return vorna_lookupQuaternionHistory(vorna_historyView(h, attitudeSignal), delta, kalmanPeriod,
                                       kFineHistorySpan, kAttitudeCoarseSpan, out);
}

// Signals not named here keep whatever the snapshot held before, so a reader must stay with the
// ones copied.
void vorna_snapshotPositionHistories(const NavigationHistoryState& from, NavigationHistoryState& snapshot) {
  copySignal(from, snapshot, positionSignal);
  copySignal(from, snapshot, attitudeSignal);
  copySignal(from, snapshot, altitudeSignal);
}

void vorna_snapshotVelocityHistories(const NavigationHistoryState& from, NavigationHistoryState& snapshot) {
  copySignal(from, snapshot, positionSignal);
  copySignal(from, snapshot, attitudeSignal);
  copySignal(from, snapshot, velocitySignal);
  copySignal(from, snapshot, angularRateSignal);
}

void vorna_snapshotAllHistories(const NavigationHistoryState& from, NavigationHistoryState& snapshot) {
  vorna_snapshotVelocityHistories(from, snapshot);
  copySignal(from, snapshot, integratedSignal);
}
