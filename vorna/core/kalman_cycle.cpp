#include "vorna/core/kalman_cycle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/aiding_data_preparation.h"
#include "vorna/core/aiding_sensor_management.h"
#include "vorna/core/kalman_correction.h"
#include "vorna/core/kalman_kernels.h"
#include "vorna/core/sigma_relayout.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/geodesy.h"
#include "vorna/init_models.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_constants::kRadToDeg;
using vorna_earth::kSemiMajorAxis;
constexpr int kPositionSlots[kManagedPositionCount] = {1, 3, 5, 7, 9, 34, 36, 38};
constexpr int kSlotZupt = 52;
constexpr int kReferenceSpeedSlots[4] = {11, 26, 27, 28};
constexpr int kSlotTransverseZupt = 53;
constexpr int kSlotRelativeSpeedZupt = 57;
constexpr int kRelativeSpeedZuptKind = 4;  // its entry in the ZUPT configuration
constexpr double kForcedZuptSd = 0.1;
constexpr double kNoAidingLimit = 10.0;
constexpr double kHeadingErrorLimit = 100.0;
constexpr double kNoLikelihood = -100.0;
// Cycles with measurements that decide the heading hypotheses: on each of them, or on one.
constexpr std::uint16_t kDecisionFixesEach = 30;
constexpr std::uint16_t kDecisionFixesOne = 60;
// Fixes weighed after which hypotheses that the fixes cannot tell apart give way to the main filter.
constexpr std::uint16_t kFixesToTellApart = 10;
// deg²: the heading variance below which the hypothesis the fixes left standing has been told its heading
// (that of the coarse alignment's end, 5°).
constexpr double kToldHeadingVariance = 25.0;
constexpr double kRelativePointingDegraded = 3600.0;
constexpr int kBankStride = kMaxHypothesisStateCount;
constexpr int kBankSlotValues = kMaxHypothesisStateCount * kMaxHypothesisSigmaPointCount;
// Minimum standard deviations of the base states, in the state units (the initialisation's floors).
constexpr double kMinimumSd[kBaseStateCount] = {0.01, 0.01, 1e-6, 0.01, 1e-4, 1e-4, 1e-4, 1e-6, 1e-6, 1e-6};
constexpr double kMinimumGroupVariance = 1e-18;

std::uint16_t saturatingAdd16(std::uint16_t a, std::uint32_t b) {
  const std::uint32_t sum = a + b;
  return static_cast<std::uint16_t>(sum > 65535U ? 65535U : sum);
}

KalmanRequest requestOf(VornaState& s) {
  KalmanCycleState& cy = s.core.kalmanCycle;
  const ConfigurationState& c = s.configuration;
  if (cy.requestLatched != 0) {
    // The request the IMU step latched on the sample that closed this cycle.
    cy.requestLatched = 0;
    cy.previousAlignmentState = c.alignmentState;
    return cy.latchedRequest;
  }
  KalmanRequest r{};
  r.alignmentState = c.alignmentState;
  const std::int32_t previous = cy.kalmanCycleCount == 0 && cy.previousAlignmentState == 0
                                    ? c.alignmentState
                                    : cy.previousAlignmentState;
  r.phaseChanged = c.alignmentState > previous ? 1 : 0;
  r.phaseChangedWithoutAiding = r.phaseChanged != 0 && cy.aidingPresent == 0 ? 1 : 0;
  r.phaseTransition = previous == 2 && c.alignmentState == 3 ? 2 : 0;
  r.stage2Reached = c.alignmentState >= 2 ? 1 : 0;
  r.stage3Reached = c.alignmentState >= 3 ? 1 : 0;
  r.hypothesisForm = s.core.kalman.hypothesisForm;
  const double elapsed = s.core.imuStep.imuSampleCount * c.imuPeriod;
  r.likelihoodMode = elapsed < s.core.imuStep.alignmentTime ? 0 : (r.hypothesisForm == 1 ? 2 : 1);
  std::fill_n(r.aidingEnables, kAidingEnableCount, 1);
  r.kalmanFallback = s.core.correctedNavigation.memory.kalmanSnapshot.kalmanFallback;
  cy.previousAlignmentState = c.alignmentState;
  return r;
}

// The rows of each filter pass of the cycle (main, then the alternatives) within their rejection threshold.
std::array<std::uint16_t, 3> consistentCountsOf(const KalmanCycleState& cy) {
  return {cy.passReport[0].consistentCount, cy.passReport[1].consistentCount,
          cy.passReport[2].consistentCount};
}

// Whether the filter's pass gated a measurement of any slot: weighed it, or rejected it.
bool gatedAny(const std::int32_t* statuses) {
  for (int slot = 0; slot < kSensorSlotCount; ++slot) {
    switch (statuses[slot]) {
      case kSlotAccepted:
      case kSlotRejected:
      case kSlotAttenuated:
      case kSlotKeptInconsistent:
      case kSlotInconsistent:
      case kSlotStackFull:
      case kSlotUpdateFailed: return true;
      default: break;
    }
  }
  return false;
}

// deg²: the heading variance of a set of sigma points (stride between columns), from its azimuth and its
// heading error states as the cycle outputs take it.
double headingVarianceOf(const double* points, int n, int columns, int stride, const FilterWeights& w) {
  double sum = 0.0;
  for (int row : {2, 9}) {
    if (row >= n) continue;
    double mean = w.w0m * points[row];
    for (int j = 1; j < columns; ++j) mean += w.wm * points[row + stride * j];
    double variance = w.w0c * (points[row] - mean) * (points[row] - mean);
    for (int j = 1; j < columns; ++j) {
      const double d = points[row + stride * j] - mean;
      variance += w.wc * d * d;
    }
    sum += variance;
  }
  return sum;
}

// The speed slots that measure along the vehicle's axis only: the logs, the manual speed, the speed inputs
// and the two without a code of their own.
bool alongTheAxisOnly(int slot) { return slot == 11 || (slot >= 26 && slot <= 33); }

// The heading variances of the main filter's posterior set and of the two alternative hypotheses.
std::array<double, 3> headingVariancesOf(const KalmanState& k, const double* selected, int n, int nPoints) {
  return {headingVarianceOf(selected, n, nPoints, n, k.weights),
          headingVarianceOf(k.hypothesisSigmaPoints[0], n, nPoints, kBankStride, k.weights),
          headingVarianceOf(k.hypothesisSigmaPoints[1], n, nPoints, kBankStride, k.weights)};
}

bool usable(const KalmanCycleState& cy, int slot) {
  return cy.slotModes[slot] == 0 || cy.slotModes[slot] == 1;
}

// Whether the navigation holds the vehicle still relative to the water (to the ground where no current
// is estimated): the horizontal speed that the relative-speed ZUPT would weigh against zero is within the
// speed of the stillness test.
bool heldStillRelativeToWater(const VornaState& s) {
  const KalmanState& k = s.core.kalman;
  const double* x = k.sigmaPoints.column(0);
  const double* v = s.core.imuStep.kalmanCycleSnapshot.navigation.velocity;
  double current[2] = {0.0, 0.0};
  if (k.layout.stateGroupEstimated[waterCurrent] != 0) {
    std::uint16_t starts[kStateGroupCount];
    vorna_stateGroupStarts(k.layout.stateGroupEstimated, starts);
    current[0] = x[starts[waterCurrent] - 1];
    current[1] = x[starts[waterCurrent]];
  }
  return std::hypot(v[0] - (x[4] - current[0]), v[1] - (x[5] - current[1])) <= kStillnessSpeed;
}

// A log's speed of zero holds a vehicle at rest along its axis alone. Through an alignment, in a cycle in
// which nothing holds the vehicle across that axis (a fix, a speed vector, a ZUPT), it would give the
// filters a heading that it cannot tell: it is not weighed, and the ZUPT forced after a time without
// aiding holds the vehicle instead.
template <class Fresh>
void withholdLoneZeroSpeeds(VornaState& s, const Fresh& fresh) {
  KalmanCycleState& cy = s.core.kalmanCycle;
  bool across = fresh(kSlotOdometer) && fresh(kSlotTransverseZupt);
  for (int slot : kPositionSlots) across = across || fresh(slot);
  for (int slot = kFirstSpeedSlot; slot < kFirstSpeedSlot + kManagedSpeedCount; ++slot)
    across = across || (!alongTheAxisOnly(slot) && fresh(slot));
  for (int slot = 92; slot <= 98; ++slot) across = across || fresh(slot);
  const std::int32_t zupt = s.sensorStatus.status[kSlotZupt];
  across = across || (fresh(kSlotZupt) &&
                      (zupt == kSlotAccepted || zupt == kSlotAttenuated || zupt == kSlotKeptInconsistent));
  if (across) return;
  for (int slot = kFirstSpeedSlot; slot < kFirstSpeedSlot + kManagedSpeedCount; ++slot) {
    if (alongTheAxisOnly(slot) && fresh(slot) &&
        std::abs(s.core.aidingData.input.speeds[slot - kFirstSpeedSlot].value) <= kStillnessSpeed)
      cy.slotModes[slot] = kSensorNotThisCycle;
  }
}

// 2. Whether aiding is present; forces the relative-speed ZUPT after a long time without it.
void aidingTest(VornaState& s) {
  KalmanCycleState& cy = s.core.kalmanCycle;
  const KalmanRequest& r = cy.request;
  if (r.stage2Reached != 0 && r.stage3Reached != 0) return;
  auto fresh = [&](int slot) { return usable(cy, slot) && s.sensorActive.flags[slot] == 1; };
  bool anyUsable = false;
  if (cy.initialAidingMode != 0 || r.stage2Reached != 0) {
    for (int slot : kPositionSlots) {
      anyUsable = anyUsable || usable(cy, slot);
      if (fresh(slot)) {
        cy.aidingPresent = 1;
        cy.noAidingTime = 0.0;
        return;
      }
    }
  }
  withholdLoneZeroSpeeds(s, fresh);
  bool aiding = false;
  auto scan = [&](int first, int last) {
    for (int slot = first; slot <= last && !aiding; ++slot) {
      anyUsable = anyUsable || usable(cy, slot);
      aiding = fresh(slot);
    }
  };
  scan(kFirstSpeedSlot, kFirstSpeedSlot + kManagedSpeedCount - 1);
  scan(92, 98);
  // The altitude step activates the ZUPT slot on every sample: it aids only where its last measurement
  // was weighed (a vehicle the detection holds at rest), not at sea, where no ZUPT is in force.
  const auto weighed = [&](int slot) {
    const std::int32_t status = s.sensorStatus.status[slot];
    return fresh(slot) &&
           (status == kSlotAccepted || status == kSlotAttenuated || status == kSlotKeptInconsistent);
  };
  if (!aiding) {
    anyUsable = anyUsable || usable(cy, kSlotZupt);
    aiding = weighed(kSlotZupt);
  }
  if (!aiding) {
    anyUsable = anyUsable || (usable(cy, kSlotOdometer) && usable(cy, kSlotTransverseZupt));
    aiding = fresh(kSlotOdometer) && fresh(kSlotTransverseZupt);
  }
  if (aiding) {
    cy.noAidingTime = 0.0;
    if (r.stage2Reached != 0) cy.aidingPresent = 1;
  } else {
    cy.noAidingTime += 1.0;
  }
  if (!anyUsable || cy.noAidingTime >= kNoAidingLimit) {
    // The forced relative-speed ZUPT holds an unaided vehicle at rest; one that its navigation moves is
    // not held (a land vehicle setting off before its alignment ended lost its speed in ten seconds).
    if (!weighed(kSlotZupt) && heldStillRelativeToWater(s)) {
      cy.slotModes[kSlotRelativeSpeedZupt] = 1;
      s.core.aidingData.persistent.resolvedModes[kSlotRelativeSpeedZupt - kFirstZeroUpdateSlot] = 1;
      s.sensorActive.flags[kSlotRelativeSpeedZupt] = 1;
      for (double& sd : s.zupt.kinds[kRelativeSpeedZuptKind].noiseSd) sd = kForcedZuptSd;
      for (double& sd :
           s.core.aidingData.persistent.resolvedTriples[kSlotRelativeSpeedZupt - kFirstZeroUpdateSlot])
        sd = kForcedZuptSd;
    }
    cy.aidingPresent = 0;
  }
}

ConditioningSettings conditioningOf(const VornaState& s, const std::uint8_t* requests) {
  const KalmanState& k = s.core.kalman;
  const FilterTuning& t = s.tuning;
  ConditioningSettings c{};
  c.estimatedGroups = k.layout.stateGroupEstimated;
  c.positionMinimum = kMinimumSd[0] * kMinimumSd[0];
  c.azimuthMinimum = kMinimumSd[2] * kMinimumSd[2];
  c.altitudeMinimum = kMinimumSd[3] * kMinimumSd[3];
  c.velocityMinimum = kMinimumSd[4] * kMinimumSd[4];
  c.attitudeMinimum = kMinimumSd[7] * kMinimumSd[7];
  for (auto& m : c.blockMinimum) m[0] = m[1] = kMinimumGroupVariance;
  const double groupMinima[5] = {
      t.gyroBiasMinimumVariance, t.gyroScaleFactorMinimumVariance, t.accelerometerBiasMinimumVariance,
      t.accelerometerScaleFactorMinimumVariance, t.speedScaleFactorMinimumVariance};
  for (int g = 0; g < 5; ++g) {
    if (groupMinima[g] > 0.0) c.blockMinimum[g][0] = c.blockMinimum[g][1] = groupMinima[g];
  }
  c.shockVelocityMinimum = c.velocityMinimum;
  c.shockAttitudeMinimum = c.attitudeMinimum;
  c.shock = s.core.imuStep.statistics.shockDetected;
  c.block15ResetMinimum[0] = c.block15ResetMinimum[1] = kMinimumGroupVariance;
  c.positionResetAngle = 50.0 / kSemiMajorAxis;
  const KalmanInputRecord& in = s.core.aidingData.input;
  c.inflation[0] = in.inflation[0] > 0.0 ? in.inflation[0] : 1.0;
  c.inflation[1] = in.inflation[1] > 0.0 ? in.inflation[1] : 1.0;
  c.altitudeInflation = 1.0;
  c.altitudeAdditive = s.core.aidingData.outputs.processNoise[0];
  c.verticalVelocityAdditive = s.core.aidingData.outputs.processNoise[1];
  c.requests = requests;
  return c;
}

GatingSettings gatingOf(VornaState& s, std::int32_t form) {
  KalmanCycleState& cy = s.core.kalmanCycle;
  const KalmanInputRecord& in = s.core.aidingData.input;
  std::int32_t* rejectionKind = cy.rejectionKind;
  std::int32_t* attenuationKind = cy.attenuationKind;
  for (int slot = 0; slot < kSensorSlotCount; ++slot) {
    rejectionKind[slot] = in.kindStatus[slot];
    attenuationKind[slot] = in.kindStatus2[slot];
  }
  for (int k = 0; k < kManagedPositionCount; ++k) {
    rejectionKind[kPositionSlots[k]] = in.rejectionKind[k];
    attenuationKind[kPositionSlots[k]] = in.attenuationKind[k];
  }
  GatingSettings g{};
  g.thresholdSetup = s.configuration.rejectionThresholdSetup;
  g.userRejection = s.sensorConfiguration.rejectionThreshold;
  g.userAttenuation = s.sensorConfiguration.secondThreshold;
  g.rejectionKind = rejectionKind;
  g.attenuationKind = attenuationKind;
  g.attenuationThreshold =
      s.configuration.attenuationThreshold > 0.0 ? s.configuration.attenuationThreshold : 3.0;
  g.inconsistencyCoefficient =
      s.configuration.inconsistencyCoefficient > 0.0 ? s.configuration.inconsistencyCoefficient : 100.0;
  g.defaultRejection =
      s.libraryConstants.defaultRejectionThreshold > 0.0 ? s.libraryConstants.defaultRejectionThreshold : 5.0;
  g.slotModes = cy.slotModes;
  g.slotPairs = s.sensorSlots.slots;
  g.pending = s.sensorActive.flags;
  g.form = form;
  std::uint16_t starts[kStateGroupCount];
  vorna_stateGroupStarts(s.core.kalman.layout.stateGroupEstimated, starts);
  g.altitudeTermState = starts[StateGroup::stateGroup9] - 1;
  return g;
}

PropagationInputs propagationOf(VornaState& s, const double* x, MatrixSize size) {
  const KalmanState& k = s.core.kalman;
  const ImuStepState& st = s.core.imuStep;
  const KalmanCycleSnapshot& snap = st.kalmanCycleSnapshot;
  const ConfigurationState& c = s.configuration;
  auto orCurrent = [](const double* previous, const double* current) {
    return previous[0] == 0.0 && previous[1] == 0.0 && previous[2] == 0.0 && previous[3] == 0.0 ? current
                                                                                                : previous;
  };
  PropagationInputs in{};
  in.sigmaPoints = x;
  in.size = size;
  in.currentPositionQuat = st.kalmanPositionQuat;
  in.previousPositionQuat = orCurrent(st.referencePositionQuaternion, st.kalmanPositionQuat);
  in.currentAttitudeQuat = st.kalmanAttitudeQuat;
  in.previousAttitudeQuat = orCurrent(st.referenceAttitudeQuaternion, st.kalmanAttitudeQuat);
  in.gyroBlock3x4 = snap.inputs.block3x4;
  in.gyroBlock9x4 = snap.inputs.block9x4A;
  in.referenceVelocity = snap.navigation.velocity;
  VelocityUpdateInputs& v = in.velocity;
  v.rotationQuat = in.previousAttitudeQuat;
  v.accelerometerCoupling = snap.inputs.block9x4B;
  v.gyroCoupling = snap.inputs.incrementBlock;
  v.velocitySum = snap.inputs.velocityIncrementSums;
  v.weightedSum = snap.inputs.velocityIncrementSums + 3;
  v.earthRateIntegral = snap.inputs.earthRateIntegral;
  v.curvature = snap.navigation.curvature;
  v.displacement = snap.inputs.cycleDisplacement;
  v.earthRate = snap.navigation.earthRate;
  v.transportA = snap.inputs.transportA;
  v.transportB = snap.inputs.transportB;
  v.referencePositionQuat = st.kalmanPositionQuat;
  v.referenceAltitude = st.kalmanAltitude;
  v.cycleLengthA = c.signedKalmanPeriod != 0.0 ? c.signedKalmanPeriod : 1.0;
  v.cycleLengthB = v.cycleLengthA;
  in.estimatedGroups = k.layout.stateGroupEstimated;
  in.consideredGroups = k.layout.stateGroupNoise;
  in.noiseBlocks = k.layout.considerGroupActive;
  in.positionForm = k.errorModel;
  in.sigmaPointCount = static_cast<std::uint16_t>(size.columns);
  in.gyroPerturbations = reinterpret_cast<const double(*)[3]>(st.noiseOffsets.gyro);
  in.accPerturbations = reinterpret_cast<const double(*)[3]>(st.noiseOffsets.accelerometer);
  in.noiseSpread = k.weights.gamma;
  const double* current = c.currentParameters;
  in.currentNoise = current[0] > 0.0 ? current[0] : 0.5;
  in.currentTime = current[1] > 0.0 ? current[1] : 10800.0;
  in.currentDistance = current[2] > 0.0 ? current[2] : 200000.0;
  const KalmanInputRecord& aiding = s.core.aidingData.input;
  in.block9Reference = aiding.referenceSd;
  in.block8Reference = aiding.block8SourceSd;
  in.verticalVelocityGain = s.core.aidingData.outputs.gains[1];
  in.verticalAltitudeGain = s.core.aidingData.outputs.gains[2];
  return in;
}

// 7. Predicted position and velocity covariances of the prior set.
void predictedCovariances(VornaState& s, const double* prior, MatrixSize size) {
  const KalmanState& k = s.core.kalman;
  KalmanCycleState& cy = s.core.kalmanCycle;
  const FilterWeights& w = k.weights;
  const int n = size.rows;
  const int columns = size.columns;
  double mean = w.w0m * prior[3];
  for (int j = 1; j < columns; ++j) mean += w.wm * prior[3 + n * j];
  double altitudeVariance = w.w0c * (prior[3] - mean) * (prior[3] - mean);
  for (int j = 1; j < columns; ++j)
    altitudeVariance += w.wc * (prior[3 + n * j] - mean) * (prior[3 + n * j] - mean);
  // The covariance of the base states (of the position and velocity ones alone with fewer states); the
  // position and velocity blocks are read out of it.
  const int rows = n < kBaseStateCount ? 7 : kBaseStateCount;
  double copy[kMaxStateCount * kMaxSigmaPointCount];
  for (int j = 0; j < columns; ++j) {
    for (int i = 0; i < rows; ++i) copy[i + rows * j] = prior[i + n * j];
  }
  const MatrixSize base{rows, columns};
  double m[kBaseStateCount];
  std::int32_t length = 0;
  vorna_sigmaPointMean(copy, base, static_cast<std::uint16_t>(rows), static_cast<std::uint16_t>(columns), w,
                       m, length);
  double p[kBaseStateCount * kBaseStateCount];
  MatrixSize pSize{};
  vorna_sigmaPointCovariance(copy, base, m, w, p, pSize);
  const double h00 = p[0] / (kSemiMajorAxis * kSemiMajorAxis),
               h01 = p[rows] / (kSemiMajorAxis * kSemiMajorAxis),
               h11 = p[1 + rows] / (kSemiMajorAxis * kSemiMajorAxis);
  const double angle = s.core.correctedNavigation.memory.kalmanSnapshot.minusAzimuthOffset;
  const double c = std::cos(angle), sn = std::sin(angle);
  const double r00 = c * c * h00 - 2.0 * c * sn * h01 + sn * sn * h11;
  const double r11 = sn * sn * h00 + 2.0 * c * sn * h01 + c * c * h11;
  const double r01 = c * sn * (h00 - h11) + (c * c - sn * sn) * h01;
  const double a2 = 40680631590769.0;
  const double position[9] = {r00 * a2, r01 * a2, 0.0, r01 * a2, r11 * a2, 0.0, 0.0, 0.0, altitudeVariance};
  std::memcpy(cy.predictedPositionCovariance, position, sizeof(position));
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) cy.predictedVelocityCovariance[i + 3 * j] = p[(4 + i) + rows * (4 + j)];
  }
  // The whole base block too, for the merge of the passes, which weighs each solution by its covariance
  // at the end of the cycle as well as at its start.
  if (n < kBaseStateCount) return;
  KalmanState& kalman = s.core.kalman;
  std::memcpy(kalman.priorBaseCovariance, p, sizeof(p));
  kalman.priorCovarianceValid = 1;
}

void storeSigmaPoints(KalmanState& k, const double* x, MatrixSize size) {
  std::fill_n(k.sigmaPoints.values, kMaxStateCount * kMaxSigmaPointCount, 0.0);
  for (int j = 0; j < size.columns && j < kMaxSigmaPointCount; ++j) {
    for (int i = 0; i < size.rows && i < kMaxStateCount; ++i)
      k.sigmaPoints.column(j)[i] = x[i + size.rows * j];
  }
}

std::uint16_t stateCountOf(const std::uint8_t* groups) {
  std::uint32_t n = kBaseStateCount;
  for (int g = 0; g < kStateGroupCount; ++g) {
    if (groups[g] != 0) n += kStateGroupSizes[g];
  }
  return static_cast<std::uint16_t>(n > 65535U ? 65535U : n);
}

// 14. The estimated groups follow the sensors in use; a set beyond the capacity is not taken.
void adaptStateGroups(VornaState& s, std::uint8_t* before) {
  KalmanState& k = s.core.kalman;
  KalmanCycleState& cy = s.core.kalmanCycle;
  std::memcpy(before, k.layout.stateGroupEstimated, kStateGroupCount);
  std::uint8_t w[kStateGroupCount];
  std::memcpy(w, k.configuredGroups, kStateGroupCount);
  const std::uint8_t* conf = k.configuredGroups;
  const bool d1 = conf[14] != 0 && conf[15] != 0;
  const bool d2 = !d1 && conf[8] != 0 && conf[9] != 0;
  const bool d3 = !d1 && !d2 && conf[1] != 0;
  for (int g = 17; g <= 21; ++g) w[g] = 0;
  bool leverArm = true;
  if (cy.estimatePositionLeverArm[0] != 0) {
    w[17] = w[18] = 1;
  } else if (cy.estimatePositionLeverArm[1] != 0) {
    w[19] = w[20] = 1;
  } else if (cy.estimateSpeedLeverArm != 0) {
    w[21] = 1;
  } else {
    leverArm = false;
  }
  if (leverArm) w[8] = w[9] = 0;
  const bool d2Exists = conf[8] != 0 && conf[9] != 0;
  const bool d3Exists = conf[1] != 0;
  if (cy.startSpeedCalibration != 0) {
    const bool odometer = k.calibratedSensorSlot == kSlotOdometer;
    const int first = odometer ? 14 : 4;
    if (d2Exists) {
      w[8] = w[9] = 0;
      w[first] = w[first + 1] = 1;
    } else if (d3Exists) {
      w[1] = 0;
      w[first] = w[first + 1] = 1;
    } else {
      // No donor configured: the pair takes free room, which the capacity test below checks.
      w[first] = w[first + 1] = 1;
    }
  } else {
    if (cy.stopSensorCalibration != 0) w[4] = w[5] = w[14] = w[15] = 0;
    if (k.startLeverArmA != 0 && (d1 || d2 || d3)) {
      if (d1) {
        w[14] = w[15] = 0;
      } else if (d2) {
        w[8] = w[9] = 0;
      } else {
        w[1] = 0;
      }
      w[16] = 1;
    }
    if (cy.startGroup11 != 0 && (d2Exists || d3Exists)) {
      if (d2Exists) {
        w[8] = w[9] = 0;
      } else {
        w[1] = 0;
      }
      w[11] = 1;
    }
  }
  if (k.hypothesisForm != 0) return;
  KalmanStateLayout candidate = k.layout;
  std::memcpy(candidate.stateGroupEstimated, w, kStateGroupCount);
  candidate.stateCount = stateCountOf(w);
  vorna_recountStateLayout(candidate);
  cy.groupAdaptationRefused = vorna_layoutFitsCapacity(candidate, false) ? 0 : 1;
  if (cy.groupAdaptationRefused == 0) std::memcpy(k.layout.stateGroupEstimated, w, kStateGroupCount);
}

// A calibration block that leaves the state hands its estimate (the central point x of the layout
// before) to the sensor's tables, which the models read without it: what was found stays in force.
void foldLeavingCalibration(VornaState& s, const std::uint8_t* before, const double* x) {
  const std::uint8_t* now = s.core.kalman.layout.stateGroupEstimated;
  const auto leaves = [&](int a, int b) {
    return (before[a] != 0 || before[b] != 0) && now[a] == 0 && now[b] == 0;
  };
  const std::int32_t slot = s.core.kalman.calibratedSensorSlot;
  const bool speed = leaves(StateGroup::speedSensorScaleFactor, StateGroup::speedSensorMisalignment);
  const bool odometer = slot == kSlotOdometer && leaves(StateGroup::displacementSensorScaleFactor,
                                                        StateGroup::displacementSensorMisalignment);
  if (!speed && !odometer) return;
  SensorConfiguration& sc = s.sensorConfiguration;
  const std::int32_t index = s.sensorSlots.slots[slot > 0 && slot < kSensorSlotCount ? slot : 0].index;
  const SpeedCalibrationTables tables{sc.speedScaleFactor, sc.speedMisalignment, &sc.distanceScaleFactor,
                                      sc.distanceMisalignment[0]};
  vorna_correctSpeedCalibration(x, before, slot, index, speed, odometer, tables);
}

void feedbackAndRelayout(VornaState& s, const std::uint8_t* before) {
  KalmanState& k = s.core.kalman;
  KalmanCycleState& cy = s.core.kalmanCycle;
  const KalmanRequest& r = cy.request;
  const std::uint16_t n = k.layout.stateCount;
  const std::uint16_t nPoints = k.layout.sigmaPointCount;
  MatrixSize size{};
  vorna_extractSigmaPoints(n, nPoints, k.sigmaPoints.values, cy.extracted, size);
  foldLeavingCalibration(s, before, cy.extracted);
  double fullSd[kFullLayoutStateCount];
  vorna_fullLayoutInitialSd(s, fullSd);
  SensorConfiguration& sc = s.sensorConfiguration;
  PendingSpeedParameters speed{
      &sc.speedParamsSet,     sc.speedParamQuaternion, sc.speedParamScale,  sc.distanceParamQuaternion[0],
      &sc.distanceParamScale, sc.speedMisalignment,    sc.speedScaleFactor, sc.distanceMisalignment[0],
      &sc.distanceScaleFactor};
  RelayoutInputs in{};
  in.sigmaPoints = cy.extracted;
  in.size = size;
  in.previousGroups = before;
  in.groups = k.layout.stateGroupEstimated;
  // The error state is kept relative to the open-loop strapdown solution, so no reference is taken off.
  in.deviations = false;
  // The re-opening of the fine alignment raises every state to its initial deviation, so that the fixes
  // of the motion tell a heading gyrocompassed at rest. With the IMU's biases estimated the gyrocompass
  // tells no heading below the bias's (5.6 deg at 1 deg/h): the fine alignment begins once fixes in the
  // motion told it, and a re-opening would throw their heading, speed and biases away.
  const std::uint8_t* g = k.configuredGroups;
  const bool imuErrorsEstimated = g[0] != 0 || g[1] != 0 || g[2] != 0 || g[3] != 0;
  in.reset = r.phaseTransition == 2 && !imuErrorsEstimated;
  // A new phase rebuilds the points: from the variances alone when it came without aiding.
  in.mode = r.phaseChangedWithoutAiding != 0
                ? kRegenerateVariances
                : (r.phaseChanged != 0 ? kRegenerateCovariance : kRegenerateKeep);
  in.reference = cy.selected;
  in.positionForm = k.errorModel;
  in.fullLayoutSd = fullSd;
  in.minimumVariance3 = kMinimumSd[2] * kMinimumSd[2];
  in.minimumVariance10 = kMinimumSd[9] * kMinimumSd[9];
  in.noiseStateCount = k.layout.noiseStateCount;
  in.speed = &speed;
  RelayoutResult& out = cy.relayout;
  vorna_prepareNextSigmaPoints(in, k.weights, cy.relayoutWork, out);
  // The second pending set is installed in both copies of the odometer misalignment.
  std::memcpy(sc.distanceMisalignment[1], sc.distanceMisalignment[0], sizeof(sc.distanceMisalignment[0]));
  cy.relayoutFactorFailed = out.factorFailed ? 1 : 0;
  if (out.factorFailed && cy.squareRootFailures < 0xFFFFFFFFU) ++cy.squareRootFailures;
  storeSigmaPoints(k, out.sigmaPoints, out.sigmaSize);
  k.layout.stateCount = out.stateCount;
  k.layout.sigmaPointCount = out.sigmaPointCount;
  std::fill_n(k.cumulativeCorrection, kMaxStateCount, 0.0);
  std::copy_n(out.state, out.stateCount, k.cumulativeCorrection);
  k.newCorrection = 1;
  cy.correctionPending = 1;
}

}  // namespace

bool vorna_setMeasurementModel(VornaState& s, std::int32_t family, SlotMeasurementModel model) {
  if (family < 1 || family > kMeasurementFamilyCount) return false;
  s.core.kalmanCycle.models.byFamily[family] = model;
  return true;
}

void vorna_slotModesOf(const KalmanInputRecord& in, const AidingPersistentRecord& r,
                       const SensorSlotTable& slots, std::int32_t* modes) {
  for (int slot = 0; slot < kSensorSlotCount; ++slot) {
    const int family = slots.slots[slot].kind;
    const int index = slots.slots[slot].index;
    std::int32_t mode = kSensorOff;
    switch (family) {
      case 1:
        if (index >= 1 && index <= kManagedPositionCount) mode = in.positions[index - 1].mode;
        break;
      case 2:
        if (index >= 1 && index <= kManagedSpeedCount) mode = in.speeds[index - 1].mode;
        break;
      case 3:
        if (index >= 1 && index <= kManagedRangeCount) mode = in.ranges[index - 1].mode;
        break;
      case 4:
        if (index >= 1 && index <= kAidingAltitudeSlotCount) mode = in.altitudeSlots[index - 1].status;
        break;
      case 5:
      case 6:
      case 7:
      case 8:
      case 10:
        if (index >= 1 && index <= kZeroUpdateKindCount) mode = r.resolvedModes[index - 1];
        break;
      case 11: mode = 1; break;
      case 12:
        mode = kSensorUsable;  // the earth-fixed ranges have no management table
        break;
      case 13: mode = in.odometer.mode; break;
      case 14:
        if (index >= 1 && index <= kDerivedSpeedCount) mode = in.derivedSpeedMode[index - 1];
        break;
      default:  // 9, 15 and anything else
        mode = kSensorOff;
        break;
    }
    modes[slot] = mode;
  }
}

FilterPassReport vorna_runFilterPass(VornaState& s, FilterUpdateInstance& instance, const double* x,
                                     MatrixSize size, std::int32_t form, double* prior, GatingResult& out) {
  KalmanState& k = s.core.kalman;
  KalmanCycleState& cy = s.core.kalmanCycle;
  FilterPassReport report{};
  const PropagationInputs propagation = propagationOf(s, x, size);
  MatrixSize propagatedSize{};
  vorna_propagateSigmaPoints(propagation, instance.propagation.quantities, instance.propagation.latches,
                             instance.propagation.work, cy.propagated, propagatedSize);
  std::uint8_t requests[kConditioningRequestCount] = {};
  const ConditioningSettings conditioning = conditioningOf(s, requests);
  MatrixSize priorSize{};
  const ConditioningResult conditioned = vorna_conditionSigmaPoints(
      cy.propagated, propagatedSize, static_cast<std::uint16_t>(size.columns), k.weights, conditioning,
      cy.block15Reset, instance.conditioning.work, prior, priorSize);
  report.noiseApplied = conditioned.noiseApplied ? 1 : 0;
  const GatingSettings gating = gatingOf(s, form);
  const MeasurementContext context{prior, priorSize, &k.weights, &s, nullptr};
  vorna_gateAndUpdateMeasurements(prior, priorSize, k.weights, gating, cy.models, context,
                                  instance.slotRecords, instance.measurement, out);
  report.update = out.outcome;
  report.measurementCount = out.acceptedCount;
  report.componentCount = out.rowsUsed;
  report.consistentCount = out.consistentRows;
  // A pass that weighed nothing has no likelihood of its own: −100, which the ranking then weighs by no
  // component, so a cycle without aiding leaves each hypothesis' running average as it was.
  report.logLikelihood = out.rowsUsed == 0 ? kNoLikelihood : out.logLikelihood;
  const bool failed = !conditioned.noiseApplied || out.outcome != SigmaUpdateOutcome::kApplied;
  if (failed && cy.squareRootFailures < 0xFFFFFFFFU) ++cy.squareRootFailures;
  return report;
}

void vorna_rankHypotheses(KalmanState& k, const KalmanRequest& request, const double* mainCentral,
                          double mainLogLikelihood, std::uint16_t mainCount, bool aidingOffered,
                          const double* headingVariance, const std::uint16_t* consistentCounts) {
  // 3. Validity by the heading error of each central point.
  const int h = k.errorModel == 1 ? 2 : 9;
  std::uint8_t enabled[3] = {k.hypothesisEnabled[0], k.hypothesisEnabled[2], k.hypothesisEnabled[2]};
  const double central[3] = {mainCentral[h], k.hypothesisSigmaPoints[0][h], k.hypothesisSigmaPoints[1][h]};
  bool anyWithin = false;
  for (int i = 0; i < 3; ++i) {
    const bool within = std::abs(central[i]) <= kHeadingErrorLimit;
    anyWithin = anyWithin || within;
    if (!within) enabled[i] = 0;
  }
  if (!anyWithin) {
    enabled[0] = k.hypothesisEnabled[0];
    enabled[1] = enabled[2] = k.hypothesisEnabled[2];
  }
  // An average given up starts afresh: its weight goes with it, so that no −100 enters a later mean.
  const auto discard = [&k](int i) {
    k.averageLogLikelihood[i] = kNoLikelihood;
    k.likelihoodWeight[i] = 0;
  };
  for (int i = 0; i < 3; ++i) {
    if (enabled[i] == 0) discard(i);
  }
  // 4. Running averages of the log-likelihood.
  const double likelihood[3] = {mainLogLikelihood, k.hypothesisLogLikelihood[0],
                                k.hypothesisLogLikelihood[1]};
  const std::uint16_t counts[3] = {mainCount, k.hypothesisMeasurementCount[0],
                                   k.hypothesisMeasurementCount[1]};
  if (request.likelihoodMode == 1 || request.likelihoodMode == 2) {
    std::uint16_t most = 0;
    std::uint16_t mostConsistent = 0;
    const std::uint16_t* consistent = consistentCounts != nullptr ? consistentCounts : counts;
    for (int i = 0; i < 3; ++i) {
      if (enabled[i] != 0) most = std::max(most, counts[i]);
      if (enabled[i] != 0) mostConsistent = std::max(mostConsistent, consistent[i]);
    }
    // A hypothesis that refused measurements another one found consistent is out of the choice for good:
    // the fixes speak against it. One kept in spite of its test tells for none (a damaged record
    // weighed by a wrong hypothesis only). A cycle in which none weighed anything tells nothing.
    if (aidingOffered && mostConsistent != 0) {
      for (int i = 0; i < 3; ++i) {
        if (enabled[i] != 0 && consistent[i] < mostConsistent) k.hypothesisRefuted[i] = 1;
      }
    }
    if (k.hypothesisRefuted[0] != 0 && k.hypothesisRefuted[1] != 0 && k.hypothesisRefuted[2] != 0) {
      std::fill_n(k.hypothesisRefuted, 3, 0);  // each refused some fix: they cannot be told apart so
    }
    for (int i = 0; i < 3; ++i) {
      if (k.hypothesisRefuted[i] != 0) {
        discard(i);
      } else if (!aidingOffered || most == 0) {
        // Nothing weighed in this cycle: the averages stay as they are.
      } else if (enabled[i] != 0 && likelihood[i] < 0.0 && counts[i] != 0) {
        const std::uint16_t c = k.likelihoodWeight[i];
        const std::uint16_t total = saturatingAdd16(c, counts[i]);
        k.averageLogLikelihood[i] = (c * k.averageLogLikelihood[i] + counts[i] * likelihood[i]) / total;
        k.likelihoodWeight[i] = total;
      } else {
        discard(i);
      }
      if (counts[i] != 0) k.cyclesWithMeasurements[i] = saturatingAdd16(k.cyclesWithMeasurements[i], 1);
    }
    k.rankedCycles = saturatingAdd16(k.rankedCycles, 1);
  }
  // 5-6. Choice (the main filter wins ties, then the lower index) and decision.
  k.hypothesisDecided = 0;
  k.chosenHypothesis = 0;
  if (request.hypothesisForm != 1) return;
  double best = k.averageLogLikelihood[0];
  int standing = k.hypothesisRefuted[0] == 0 && enabled[0] != 0 ? 1 : 0;
  for (int i = 1; i <= 2; ++i) {
    if (k.hypothesisEnabled[i] == 0 || k.hypothesisRefuted[i] != 0) continue;
    if (enabled[i] != 0) ++standing;
    if (k.averageLogLikelihood[i] > best) {
      best = k.averageLogLikelihood[i];
      k.chosenHypothesis = static_cast<std::uint16_t>(i);
    }
  }
  const std::uint16_t lowest =
      std::min({k.cyclesWithMeasurements[0], k.cyclesWithMeasurements[1], k.cyclesWithMeasurements[2]});
  const std::uint16_t highest =
      std::max({k.cyclesWithMeasurements[0], k.cyclesWithMeasurements[1], k.cyclesWithMeasurements[2]});
  if (lowest >= kDecisionFixesEach || highest >= kDecisionFixesOne) {
    k.hypothesisDecided = 1;
  } else if (k.rankedCycles >= kDecisionFixesOne) {
    // Sparse fixes: no sooner than a fix a cycle would decide, and only once the fixes have told the
    // hypotheses apart, leaving one standing with its heading told. When they keep agreeing with several,
    // the main filter, whose heading is the gyrocompass's, is kept unless refuted, and the library says so.
    const bool toldApart = standing == 1;
    const bool informed =
        headingVariance == nullptr || headingVariance[k.chosenHypothesis] < kToldHeadingVariance;
    if (toldApart && informed) {
      k.hypothesisDecided = 1;
    } else if (highest >= kFixesToTellApart) {
      k.hypothesisDecided = 1;
      if (!toldApart) {
        k.hypothesesUndecided = 1;
        if (k.hypothesisRefuted[0] == 0 && enabled[0] != 0) k.chosenHypothesis = 0;
      }
    }
  }
}

void vorna_kalmanStep(VornaState& s) {
  KalmanState& k = s.core.kalman;
  KalmanCycleState& cy = s.core.kalmanCycle;

  // 1. Sensor statuses and the modes of the cycle.
  vorna_updateSensorStatuses(s);
  cy.request = requestOf(s);
  const KalmanRequest& r = cy.request;
  vorna_slotModesOf(s.core.aidingData.input, s.core.aidingData.persistent, s.sensorSlots, cy.slotModes);

  // 2-3. Aiding test and layout recount.
  aidingTest(s);
  vorna_recountStateLayout(k.layout);

  // 4-13. The filter part of the cycle.
  const bool filter = r.alignmentState > 0 && r.kalmanFallback == 0;
  k.priorCovarianceValid = 0;
  cy.referenceIndicators = ReferenceMeasurementIndicators{};
  if (filter) {
    if (cy.kalmanCycleCount < 0xFFFFFFFFU) ++cy.kalmanCycleCount;
    std::fill_n(cy.sensorUsed, kSensorSlotCount, 0);
    std::uint8_t enabled[kHypothesisSlots];
    std::memcpy(enabled, k.hypothesisEnabled, sizeof(enabled));
    const std::uint16_t n = k.layout.stateCount;
    const std::uint16_t nPoints = k.layout.sigmaPointCount;
    MatrixSize size{};
    FilterPassReport main{};
    MatrixSize posteriorSize{n, nPoints};
    double baseChange[kBaseStateCount] = {};
    if (enabled[0] != 0) {
      vorna_extractSigmaPoints(n, nPoints, k.sigmaPoints.values, cy.extracted, size);
      main = vorna_runFilterPass(s, s.core.filterInstances[0], cy.extracted, size, k.hypothesisForm, cy.prior,
                                 cy.gating);
      cy.passReport[0] = main;
      predictedCovariances(s, cy.prior, size);
      posteriorSize = cy.gating.sigmaSize;
      std::memcpy(cy.selected, cy.gating.sigmaPoints, sizeof(double) * n * nPoints);
      std::memcpy(baseChange, cy.gating.baseChange, sizeof(baseChange));
      storeSigmaPoints(k, cy.gating.sigmaPoints, posteriorSize);
      for (int slot = 0; slot < kSensorSlotCount; ++slot) {
        s.sensorStatus.status[slot] = s.core.filterInstances[0].slotRecords.status[slot];
        if (s.sensorStatus.status[slot] == kSlotAccepted || s.sensorStatus.status[slot] == kSlotAttenuated ||
            s.sensorStatus.status[slot] == kSlotKeptInconsistent) {
          cy.sensorUsed[slot] = 1;
        }
      }
      for (int i = 0; i < 4; ++i) cy.referenceIndicators.speed[i] = cy.sensorUsed[kReferenceSpeedSlots[i]];
      for (int i = 0; i < 3; ++i) cy.referenceIndicators.gnss[i] = cy.sensorUsed[kPositionSlots[i]];
    } else {
      vorna_extractSigmaPoints(n, nPoints, k.sigmaPoints.values, cy.selected, posteriorSize);
    }

    // 9. The alternative hypotheses, each in its own filter instance.
    const bool hypotheses =
        enabled[2] != 0 && n <= kMaxHypothesisStateCount && nPoints <= kMaxHypothesisSigmaPointCount;
    if (hypotheses) {
      for (int h = 1; h <= kAlternativeHypotheses; ++h) {
        double* slot = k.hypothesisSigmaPoints[h - 1];
        for (int j = 0; j < nPoints; ++j) {
          for (int i = 0; i < n; ++i) cy.extracted[i + n * j] = slot[i + kBankStride * j];
        }
        const MatrixSize hSize{n, nPoints};
        GatingResult& result = cy.gating;
        const FilterPassReport report = vorna_runFilterPass(s, s.core.filterInstances[h], cy.extracted, hSize,
                                                            k.hypothesisForm, cy.prior, result);
        cy.passReport[h] = report;
        for (int j = 0; j < nPoints; ++j) {
          for (int i = 0; i < n; ++i) slot[i + kBankStride * j] = result.sigmaPoints[i + n * j];
        }
        k.hypothesisMeasurementCount[h - 1] = report.componentCount;
        k.hypothesisLogLikelihood[h - 1] = report.logLikelihood;
        std::memcpy(k.hypothesisBaseChange[h - 1], result.baseChange, sizeof(result.baseChange));
      }
    }

    // 10. Ranking, choice and the hand-over of the chosen set.
    const std::array<double, 3> headingVariance = headingVariancesOf(k, cy.selected, n, nPoints);
    vorna_rankHypotheses(k, r, cy.selected, main.logLikelihood, main.componentCount,
                         enabled[0] == 0 || gatedAny(s.core.filterInstances[0].slotRecords.status),
                         hypotheses ? headingVariance.data() : nullptr,
                         hypotheses ? consistentCountsOf(cy).data() : nullptr);
    std::memcpy(cy.bank, k.hypothesisSigmaPoints, sizeof(cy.bank));
    double bankBase[kHypothesisSlots * kBaseStateCount];
    std::memcpy(bankBase, k.hypothesisBaseChange, sizeof(bankBase));
    double central[kMaxStateCount * kMaxSigmaPointCount];
    std::int32_t centralLength = 0;
    MatrixSize chosenSize = posteriorSize;
    const std::uint16_t chosen = hypotheses ? k.chosenHypothesis : 0;
    vorna_selectHypothesis(chosen, cy.selected, chosenSize, baseChange, cy.bank, bankBase, central,
                           centralLength);
    if (k.hypothesisDecided != 0 && chosen != 0) {
      // The chosen hypothesis becomes the main filter, in the main layout.
      std::fill_n(k.sigmaPoints.values, kMaxStateCount * kMaxSigmaPointCount, 0.0);
      for (int j = 0; j < nPoints; ++j) {
        for (int i = 0; i < n; ++i) k.sigmaPoints.column(j)[i] = cy.selected[i + kBankStride * j];
      }
    }

    // 11. The correction of the cycle.
    std::fill_n(k.cumulativeCorrection, kMaxStateCount, 0.0);
    std::copy_n(central, std::min<int>(centralLength, n), k.cumulativeCorrection);
    std::memcpy(k.correctionIncrement, baseChange, sizeof(baseChange));
    for (int i = 0; i < kBaseStateCount; ++i) k.cumulativeBaseCorrection[i] += baseChange[i];
    if (k.hypothesisForm != 0) {
      k.newCorrection = 1;
      cy.correctionPending = 1;
    }

    // 12. Relative pointing book-keeping (its reference is never latched by the library).
    if (s.configuration.navigationMode != 2) {
      std::fill_n(k.relativePointingReference, kBaseStateCount, 0.0);
      k.relativePointingActive = 0;
      cy.relativePointingLatched = 0;
    }
    cy.relativePointingTime =
        cy.relativePointingLatched != 0 ? cy.relativePointingTime + s.configuration.kalmanPeriod : 0.0;
    cy.relativePointingDegraded = cy.relativePointingTime > kRelativePointingDegraded ? 1 : 0;
  }
  // 13. The measurements of the cycle are consumed, also by a cycle that skipped the filter: they would
  // otherwise reach the next cycle with the times of this one.
  std::fill_n(s.sensorActive.flags, kSensorSlotCount, 0);
  for (AltitudeInput& a : s.sensorInputs.altitude) a.valid = 0;

  // 14. Group adaptation.
  std::uint8_t before[kStateGroupCount];
  adaptStateGroups(s, before);

  // 15. End of the hypothesis phase.
  bool single = k.hypothesisForm == 0;
  if (r.phaseChanged == 0 && r.alignmentState > 0 && k.hypothesisDecided != 0 && k.hypothesisForm != 0) {
    std::memcpy(k.layout.stateGroupEstimated, k.configuredGroups, kStateGroupCount);
    std::fill_n(k.hypothesisEnabled, kHypothesisSlots, 0);
    k.hypothesisEnabled[0] = 1;
    cy.request.phaseTransition = 0;
    k.hypothesisForm = 0;
    single = true;
  }

  // 16. Feedback and re-layout. Without it the flags must stay as the stored sigma points have them, so an
  // adaptation waits for the next cycle that lays out again.
  if (single && r.kalmanFallback == 0) {
    feedbackAndRelayout(s, before);
  } else if (single) {
    std::memcpy(k.layout.stateGroupEstimated, before, kStateGroupCount);
  }

  // 17. Outputs.
  vorna_kalmanOutputs(s);
}
