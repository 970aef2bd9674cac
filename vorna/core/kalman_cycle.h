// One cycle of the sigma-point Kalman filter, run once per Kalman period after the IMU step has closed
// the cycle.
//
// The cycle brings the aiding-sensor statuses up to date, tests whether aiding is present (forcing the
// relative-speed ZUPT after 10 s without it), recounts the layout and, unless the alignment has not
// started or the closing sample fell back, runs each filter over the cycle: propagation, conditioning,
// gating and the joint update, for the main filter and, while heading hypotheses are in use, for each
// alternative hypothesis. The best hypothesis gives the correction the IMU step applies; once the choice
// is final the filter continues as one. The set of estimated state groups then follows the sensors in use,
// the estimate is fed back with the re-layout, and the outputs of the cycle are computed.
#ifndef VORNA_CORE_KALMAN_CYCLE_H
#define VORNA_CORE_KALMAN_CYCLE_H

#include <cstdint>

#include "vorna/core/aiding_records.h"
#include "vorna/core/kalman_cycle_state.h"
#include "vorna/sensor_configuration.h"

struct VornaState;
struct KalmanState;
struct FilterUpdateInstance;

void vorna_kalmanStep(VornaState& state);

// Registers the measurement model of a family (1 to 15); null removes it. Returns false for another family.
bool vorna_setMeasurementModel(VornaState& state, std::int32_t family, SlotMeasurementModel model);

// The mode of every slot in this cycle, from the management's tables of the Kalman input record.
void vorna_slotModesOf(const KalmanInputRecord& input, const AidingPersistentRecord& record,
                       const SensorSlotTable& slots, std::int32_t* modes);

// One filter over the cycle: propagation of x (n × N), conditioning into prior, gating and update into out.
FilterPassReport vorna_runFilterPass(VornaState& state, FilterUpdateInstance& instance, const double* x,
                                     MatrixSize size, std::int32_t form, double* prior, GatingResult& out);

// Validity, running averages, choice and decision of the heading hypotheses (index 0 the main filter).
// mainCentral: the main filter's posterior central point. aidingOffered: whether the cycle gated any
// measurement at all. headingVariance: the heading variance of each of them (deg²), or null when not
// known. A cycle in which none weighed anything leaves the averages alone; a hypothesis that refused
// measurements another one weighed is out of the choice for good. The cycles in which measurements were
// weighed decide, as many at one fix a second as ever; with sparser fixes the choice comes no sooner than
// at that rate, once the fixes leave one hypothesis standing with its heading told, or after ten fixes
// that told none apart, on the main filter unless refuted, with hypothesesUndecided set.
// consistentCounts (main, then the alternatives): the rows of each pass within their rejection threshold,
// by which a hypothesis is refuted; without them, the rows applied.
void vorna_rankHypotheses(KalmanState& kalman, const KalmanRequest& request, const double* mainCentral,
                          double mainLogLikelihood, std::uint16_t mainCount, bool aidingOffered,
                          const double* headingVariance = nullptr,
                          const std::uint16_t* consistentCounts = nullptr);

#endif  // VORNA_CORE_KALMAN_CYCLE_H
