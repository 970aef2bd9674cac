// Navigation histories: for each of six signals a fine ring (one value every Pf IMU ticks) continued
// backwards by a coarse ring (every Pc ticks, once the fine ring is full, the oldest fine value), and
// the lookups of a value at a past instant that the measurement models use for delayed measurements.
//
// Rings are written at descending slots (1-based): the slot after i is i − 1, after slot 1 comes the
// last one, so the value k appends older than the newest sits at slot head + k, taken cyclically.
#ifndef VORNA_CORE_NAVIGATION_HISTORY_H
#define VORNA_CORE_NAVIGATION_HISTORY_H

#include <cstdint>

inline constexpr int kNavigationHistoryRingCount = 12;
inline constexpr int kNavigationHistorySignalCount = 6;

// Rings in the order of the initialisation (coarse, fine) for attitude, position, velocity, angular
// rate, altitude and the integrated vector (the body displacement of the accumulations).
enum HistoryRing : int {
  attitudeCoarse = 0,
  attitudeFine = 1,
  positionCoarse = 2,
  positionFine = 3,
  velocityCoarse = 4,
  velocityFine = 5,
  rateCoarse = 6,
  rateFine = 7,
  altitudeCoarse = 8,
  altitudeFine = 9,
  integratedCoarse = 10,
  integratedFine = 11,
};

// Signals in the order the writer appends them.
enum HistorySignal : int {
  angularRateSignal = 0,
  attitudeSignal = 1,
  positionSignal = 2,
  velocitySignal = 3,
  altitudeSignal = 4,
  integratedSignal = 5,
};

// Capacities at IMU periods of 0.01 s and below (and the largest at any period).
inline constexpr std::uint16_t kDefaultHistoryCapacities[kNavigationHistoryRingCount] = {
    951, 201, 39, 21, 51, 201, 101, 201, 39, 21, 51, 201};
// Nominal sample periods (s) and spans (s) of the rings.
inline constexpr double kHistoryRingPeriods[kNavigationHistoryRingCount] = {0.02, 0.01, 0.5, 0.1, 0.04, 0.01,
                                                                            0.02, 0.01, 0.5, 0.1, 0.04, 0.01};
inline constexpr double kHistoryRingSpans[kNavigationHistoryRingCount] = {19.0, 2.0, 19.0, 2.0, 2.0, 2.0,
                                                                          2.0,  2.0, 19.0, 2.0, 2.0, 2.0};
inline constexpr double kFineHistorySpan = 2.0;      // s_f
inline constexpr double kAttitudeCoarseSpan = 19.0;  // s_c of attitude, position and altitude
inline constexpr double kVectorCoarseSpan = 2.0;     // s_c of velocity, angular rate, integrated vector

struct NavigationHistoryState {
  std::uint16_t newestIndex[kNavigationHistoryRingCount];
  double count[kNavigationHistoryRingCount];
  std::uint16_t capacity[kNavigationHistoryRingCount];
  double period[kNavigationHistoryRingCount];                // P in IMU ticks (a real number, at least 1)
  std::uint32_t tickPeriod[kNavigationHistoryRingCount];     // P rounded, for counting ticks
  std::uint16_t pushCounter[kNavigationHistorySignalCount];  // fine appends since the last Kalman cycle
  double imuPeriod;                                          // dt (s), unsigned
  double attitudeFineSlots[201][4];
  double attitudeCoarseSlots[951][4];
  double positionFineSlots[21][4];
  double positionCoarseSlots[39][4];
  double velocityFineSlots[201][3];
  double velocityCoarseSlots[51][3];
  double rateFineSlots[201][3];
  double rateCoarseSlots[101][3];
  double altitudeFineSlots[21][1];
  double altitudeCoarseSlots[39][1];
  double integratedFineSlots[201][3];
  double integratedCoarseSlots[51][3];
};

// The values of one sample for the writer.
struct HistorySample {
  const double* angularRate;  // 3
  const double* attitudeQuat;
  const double* positionQuat;
  const double* velocity;
  double altitude;
  const double* integrated;  // 3
};

// Periods (in ticks) and capacities of the twelve rings for the IMU period dt.
void vorna_initWindowLengths(double imuPeriod, NavigationHistoryState& histories);

// Starts the histories of a run: every ring emptied, then the attitude, position, velocity and altitude
// histories given the start's values as their two oldest fine values, so that a measurement of the start
// instant, weighed at the run's first Kalman cycle, lies between two values (the angular rate and the
// integrated vector have no value before the first sample).
void vorna_startNavigationHistories(const HistorySample& start, NavigationHistoryState& histories);

// Appends the sample to every history whose period the counter reaches; on a Kalman cycle the push
// counters restart at 0. A reset keeps the histories: its fold moves every value with the solution
// (vorna_foldEstimate), so that a measurement whose window reaches back before the reset (the
// odometer's second) is still weighed against the navigation of its time.
void vorna_writeNavigationHistories(std::uint32_t sampleCounter, bool kalmanCycleDue,
                                    const HistorySample& sample, NavigationHistoryState& histories);

// The fine value of the signal appended age appends before the newest (0: the newest); none when its
// ring holds fewer.
double* vorna_fineHistoryValue(NavigationHistoryState& histories, HistorySignal signal, int age);
// The values the signal's two rings hold: index 0 .. count − 1, the fine ring's first, then the coarse
// ring's (none beyond them).
int vorna_historyValueCount(const NavigationHistoryState& histories, HistorySignal signal);
double* vorna_historyValue(NavigationHistoryState& histories, HistorySignal signal, int index);

// Lookup result codes.
enum HistoryLookupCode : int {
  lookupInterpolated = 0,
  lookupOlderThanHistory = 1,
  lookupTooNew = 2,
  lookupExtrapolated = 3,
  lookupNotAvailable = 4,
};

// One history as the lookups see it.
struct HistoryView {
  const double* fine;  // fine slots, slot 1 first, `width` values each
  const double* coarse;
  int width;
  std::uint16_t fineHead;
  std::uint16_t coarseHead;
  double fineCount;
  double coarseCount;
  std::uint16_t fineCapacity;
  std::uint16_t coarseCapacity;
  double finePeriod;    // in ticks
  double coarsePeriod;  // in ticks
  std::uint16_t pushCounter;
  double imuPeriod;  // s
};

HistoryView vorna_historyView(const NavigationHistoryState& histories, HistorySignal signal);

// Value at the time argument delta of a sensor (s; −kalmanPeriod asks for the Kalman epoch), blended
// linearly (vectors and scalars, width 1 or 3) or by rotation (quaternions).
int vorna_lookupVectorHistory(const HistoryView& view, double delta, double kalmanPeriod, double fineSpan,
                              double coarseSpan, double* out);
int vorna_lookupQuaternionHistory(const HistoryView& view, double delta, double kalmanPeriod, double fineSpan,
                                  double coarseSpan, double* out);
int vorna_lookupPositionHistory(const NavigationHistoryState& histories, double delta, double kalmanPeriod,
                                double* out);
int vorna_lookupAttitudeHistory(const NavigationHistoryState& histories, double delta, double kalmanPeriod,
                                double* out);

// Snapshots taken once per sensor branch so that the models of one branch see one set of histories.
void vorna_snapshotPositionHistories(const NavigationHistoryState& from, NavigationHistoryState& snapshot);
void vorna_snapshotVelocityHistories(const NavigationHistoryState& from, NavigationHistoryState& snapshot);
void vorna_snapshotAllHistories(const NavigationHistoryState& from, NavigationHistoryState& snapshot);

#endif  // VORNA_CORE_NAVIGATION_HISTORY_H
