// The measurement gating and the joint sigma-point update on linear-Gaussian fixtures: a few states, a
// measurement model z = H·x + noise plugged into the model table, and the textbook Kalman filter (Eigen)
// as the oracle.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <memory>
#include <vector>

#include "vorna/core/measurement_gating.h"
#include "vorna/core/measurement_update.h"

namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// One linear measurement of the fixture.
struct LinearMeasurement {
  // The row count of h sets the size of the whole measurement: y and noise must have the same
  // length, because the model loops over h.rows() and reads all three.
  Matrix h;      // m × n
  Vector y;      // measured value
  Vector noise;  // standard deviations
  // The model hands this code on unchanged. With 1 the measurement takes part in the gating; the
  // tests also use 5 and 7 to see how the stage treats other codes.
  std::int32_t availability = 1;
  bool constantRows = false;  // every sigma point predicts the same value (a degenerate measurement)
};

// Indexed directly by slot number, the same number that indexes pending, modes and status. An
// entry left unset has an empty h, so a slot whose model is called needs its entry filled first.
struct Fixture {
  std::vector<LinearMeasurement> bySlot = std::vector<LinearMeasurement>(kSensorSlotCount);
};

// The weights depend on the state count, so a set built for 3 states cannot serve the 11-state
// test. Only stateCount is filled in; the rest of the layout stays zero.
FilterWeights weightsFor(int n) {
  KalmanStateLayout layout{};
  layout.stateCount = static_cast<std::uint16_t>(n);
  FilterWeights w{};
  vorna_initFilterWeights(layout, w);
  return w;
}

// The symmetric set x ± γ·L (L the lower factor of P).
Matrix sigmaSetOf(const Vector& mean, const Matrix& p, const FilterWeights& w) {
  // P must be positive definite for the factor to exist. With P = L·Lᵀ the paired columns
  // contribute 2·wc·γ²·P to the weighted covariance, so the set reproduces P exactly when 2·wc·γ²
  // = 1. Column order matters: the centre comes first, then the plus columns, then the minus
  // columns.
  const int n = static_cast<int>(mean.size());
  const Matrix l = p.llt().matrixL();
  Matrix x(n, 2 * n + 1);
  x.col(0) = mean;
  for (int j = 0; j < n; ++j) {
    x.col(1 + j) = mean + w.gamma * l.col(j);
    x.col(1 + n + j) = mean - w.gamma * l.col(j);
  }
  return x;
}

// The central column has its own weight and all the others share one, which is why column 0 must
// stay the centre, in the prior and posterior sets and in the predicted rows alike.
Vector weightedMean(const Matrix& x, const FilterWeights& w) {
  return w.w0m * x.col(0) + w.wm * x.rightCols(x.cols() - 1).rowwise().sum();
}

// Deviations are taken from the weighted mean, not from the central column. For a symmetric set
// the two coincide and the w0c term vanishes. The function is applied to states as well as to
// predicted measurements, so x may have any number of rows.
Matrix weightedCovariance(const Matrix& x, const FilterWeights& w) {
  const Vector m = weightedMean(x, w);
  const Matrix d = x.colwise() - m;
  return w.w0c * d.col(0) * d.col(0).transpose() +
         w.wc * d.rightCols(x.cols() - 1) * d.rightCols(x.cols() - 1).transpose();
}

// The model of every family: Z_j = H·X_j, whitened by the factor of H·P·Hᵀ + R.
void linearModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                 SlotMeasurement& out) {
  // The context carries the fixture as an untyped pointer, so the cast relies on runCycle having
  // put a Fixture there.
  const Fixture& f = *static_cast<const Fixture*>(context.fixture);
  // The fixture puts family 2 on slots 10 + index and family 3 on slots 39 + index.
  const int slot =
      family == 2 ? 10 + index : (family == 1 ? 2 * index - 1 : (family == 4 ? 2 * index : 39 + index));
  // The slot formula inverts the pairs set up in Cycle. Family 1 index 1 gives slot 1, family 4
  // index 1 gives slot 2, family 2 index 1 gives slot 11 and family 3 index 1 gives slot 40. If
  // one side changes, the other must follow, or a slot would read another slot's measurement.
  const LinearMeasurement& lm = f.bySlot[slot];
  const FilterWeights& w = *context.weights;
  const int n = context.sigmaSize.rows;
  const int columns = context.sigmaSize.columns;
  // A view on the caller's array without a copy, read column by column as n rows per sigma point.
  const Eigen::Map<const Matrix> x(context.sigmaPoints, n, columns);
  const int m = static_cast<int>(lm.h.rows());
  Matrix z = lm.h * x;
  // Repeating the central prediction removes the spread between the sigma points, so the
  // covariance below reduces to the noise alone.
  if (lm.constantRows) z = (lm.h * x.col(0)).replicate(1, columns);
  const Vector zMean = weightedMean(z, w);
  const Matrix r = lm.noise.array().square().matrix().asDiagonal();
  // Because the model is linear, the weighted covariance of Z equals H·P·Hᵀ, and adding R gives
  // the innovation covariance S. Its lower factor is the whitening, so an innovation of k standard
  // deviations in one row has the whitened length k.
  const Matrix pzz = weightedCovariance(z, w) + r;
  const Matrix s = pzz.llt().matrixL();
  out.availability = lm.availability;
  out.rows = m;
  out.whiteningColumns = m;
  for (int k = 0; k < m; ++k) {
    // Two innovations are delivered, one against the weighted mean and one against the central
    // sigma point. With a linear model and a symmetric set they agree up to rounding.
    out.innovation[k] = lm.y(k) - zMean(k);
    out.centralInnovation[k] = lm.y(k) - z(k, 0);
    out.predictedMean[k] = zMean(k);
    for (int c = 0; c < m; ++c) {
      // The output matrices are packed by columns with stride m, the row count of this
      // measurement. For m = 2 the element (1, 1) is at index 3.
      out.whitening[k + m * c] = s(k, c);
      // The root of R holds standard deviations, not variances. An attenuation weight therefore
      // multiplies the deviation and enters the variance squared.
      out.noiseRoot[k + m * c] = k == c ? lm.noise(k) : 0.0;
    }
    for (int j = 0; j < columns; ++j) out.sigmaRows[k + m * j] = z(k, j);
  }
}

// The settings of a cycle: default thresholds (rejection 5, attenuation 3), every slot in mode 0.
struct Cycle {
  // The settings keep pointers to these arrays, so a test may change modes, pending, kinds or user
  // after construction and the next cycle sees it. For the same reason a Cycle must stay where it
  // was built: the settings of a copy would still point into the source object.
  std::int32_t modes[kSensorSlotCount] = {};
  std::int16_t pending[kSensorSlotCount] = {};
  std::int32_t kinds[kSensorSlotCount] = {};
  double user[kSensorSlotCount] = {};
  SensorSlot pairs[kSensorSlotCount] = {};
  GatingSettings settings{};
  MeasurementModelTable models{};

  explicit Cycle(std::int32_t form) {
    // Slots 1 to 10 alternate between families 1 and 4 with a shared index: slots 1 and 2 are both
    // index 1, slots 3 and 4 both index 2. These neighbours form the pairs that are rejected
    // together. Slots 0 and 34 to 39 keep an empty pair.
    for (int slot = 1; slot <= 9; slot += 2)
      pairs[slot] = SensorSlot{1, static_cast<std::int16_t>((slot + 1) / 2)};
    for (int slot = 2; slot <= 10; slot += 2)
      pairs[slot] = SensorSlot{4, static_cast<std::int16_t>(slot / 2)};
    for (int slot = 11; slot <= 33; ++slot) pairs[slot] = SensorSlot{2, static_cast<std::int16_t>(slot - 10)};
    for (int slot = 40; slot <= 49; ++slot) pairs[slot] = SensorSlot{3, static_cast<std::int16_t>(slot - 39)};
    settings.thresholdSetup = 1;
    // Rejection and attenuation share one user array, and further down one kind array. A user
    // value of 2.5 thus sets both thresholds of the slot to 2.5.
    settings.userRejection = user;
    settings.userAttenuation = user;
    settings.rejectionKind = kinds;
    settings.attenuationKind = kinds;
    settings.attenuationThreshold = 3.0;
    settings.inconsistencyCoefficient = 100.0;
    settings.defaultRejection = 5.0;
    settings.slotModes = modes;
    settings.slotPairs = pairs;
    settings.pending = pending;
    settings.form = form;
    // Families count from 1, so entry 0 of the table stays empty.
    for (int f = 1; f <= 4; ++f) models.byFamily[f] = linearModel;
  }
};

// The records live as long as the run. Passing the same run to several cycles lets per-slot
// history build up, while a new run starts from fresh records.
struct GatingRun {
  std::unique_ptr<MeasurementSlotRecords> records = std::make_unique<MeasurementSlotRecords>();
  std::unique_ptr<MeasurementStageState> work = std::make_unique<MeasurementStageState>();
  std::unique_ptr<GatingResult> result = std::make_unique<GatingResult>();

  // Returns an owning copy, so the matrix stays valid after a later cycle overwrites the result.
  // The dimensions must be those of the cycle that was run, since the view only reinterprets a
  // flat array.
  Matrix posterior(int n, int columns) const {
    return Eigen::Map<const Matrix>(result->sigmaPoints, n, columns);
  }
};

void runCycle(const Matrix& x, const FilterWeights& w, const Cycle& cycle, const Fixture& fixture,
              GatingRun& run) {
  // The context holds only addresses of the caller's sigma set, weights and fixture, so these must
  // outlive the call. The sigma set is passed twice, once for the stage and once through the
  // context for the models, and both must be the same one.
  MeasurementContext context{
      x.data(), {static_cast<int>(x.rows()), static_cast<int>(x.cols())}, &w, nullptr, &fixture};
  vorna_gateAndUpdateMeasurements(x.data(), context.sigmaSize, w, cycle.settings, cycle.models, context,
                                  *run.records, *run.work, *run.result);
}

struct Prior {
  Vector mean;
  Matrix p;
};

// A has full rank, so A·Aᵀ is symmetric and positive definite and can be factored. The
// off-diagonal entries correlate the states, so a measurement of some states also moves the
// others.
Prior threeStatePrior() {
  Vector mean(3);
  mean << 1.0, -2.0, 0.5;
  Matrix a(3, 3);
  a << 2.0, 0.3, -0.1, 0.0, 1.5, 0.4, 0.2, 0.0, 0.8;
  return {mean, a * a.transpose()};
}

// A 1-row measurement of state 0 + state 2 whose innovation is k times its own standard deviation.
LinearMeasurement sigmaOffset(const Prior& prior, double k, double noiseSd) {
  LinearMeasurement lm;
  lm.h = Matrix(1, 3);
  lm.h << 1.0, 0.0, 1.0;
  lm.noise = Vector::Constant(1, noiseSd);
  // The innovation deviation follows from the prior itself: H·P·Hᵀ = 4.10 + 2·0.32 + 0.68 = 5.42,
  // and with noise 0.5 the deviation is √5.67 ≈ 2.381. For k = 2 the measured value is 1.5 + 4.762
  // = 6.262, which the gate sees as exactly two sigma.
  const double sd = std::sqrt((lm.h * prior.p * lm.h.transpose())(0, 0) + noiseSd * noiseSd);
  lm.y = lm.h * prior.mean + Vector::Constant(1, k * sd);
  return lm;
}

// For a linear model and a Gaussian prior the sigma-point update is the Kalman filter itself, not
// an approximation of it. That allows a tolerance at rounding level, and both forms must meet it.
TEST(KalmanUpdate, BothFormsGiveTheKalmanFilterOnLinearGaussianFixtures) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  // One measurement of one row, then two measurements (one and two rows) stacked together.
  LinearMeasurement speed = sigmaOffset(prior, 0.7, 0.5);
  LinearMeasurement range;
  range.h = Matrix(2, 3);
  range.h << 0.0, 1.0, 0.0, 0.5, 0.0, -1.0;
  range.noise = Vector(2);
  range.noise << 0.3, 0.8;
  range.y = Vector(2);
  range.y << -1.2, 0.9;
  // Slot 11 is in family 2 and slot 40 in family 3, so the second case stacks rows from two
  // families: one row plus two rows give three.
  const std::vector<std::vector<int>> cases = {{11}, {11, 40}};
  for (std::int32_t form : {0, 1}) {
    for (const std::vector<int>& slots : cases) {
      SCOPED_TRACE(testing::Message() << "form " << form << ", " << slots.size() << " measurement(s)");
      Fixture fixture;
      fixture.bySlot[11] = speed;
      fixture.bySlot[40] = range;
      Cycle cycle(form);
      // Starting with zero rows lets the loop append each measurement in the same way, the first
      // included. The order of the rows does not affect the expected result, only that h, y and r
      // are stacked alike.
      Matrix h(0, 3);
      Vector y(0);
      Vector r(0);
      for (int slot : slots) {
        cycle.pending[slot] = 1;
        const LinearMeasurement& lm = fixture.bySlot[slot];
        Matrix h2(h.rows() + lm.h.rows(), 3);
        h2 << h, lm.h;
        h = h2;
        Vector y2(y.size() + lm.y.size()), r2(r.size() + lm.noise.size());
        y2 << y, lm.y;
        r2 << r, lm.noise;
        y = y2;
        r = r2;
      }
      GatingRun run;
      runCycle(x, w, cycle, fixture, run);
      ASSERT_EQ(run.result->outcome, SigmaUpdateOutcome::kApplied);
      EXPECT_EQ(run.result->rowsUsed, h.rows());
      EXPECT_EQ(run.result->acceptedCount, slots.size());
      for (int slot : slots) EXPECT_EQ(run.records->status[slot], kSlotAccepted);

      const Matrix rr = r.array().square().matrix().asDiagonal();
      const Matrix s = h * prior.p * h.transpose() + rr;
      const Matrix k = prior.p * h.transpose() * s.inverse();
      const Vector expectedMean = prior.mean + k * (y - h * prior.mean);
      // This short form of the covariance holds only for the optimal gain k computed above. A gain
      // with altered rows needs the longer expression used in the altitude test.
      const Matrix expectedP = (Matrix::Identity(3, 3) - k * h) * prior.p;
      const Matrix posterior = run.posterior(3, 7);
      EXPECT_LT((weightedMean(posterior, w) - expectedMean).norm(), 1e-12);
      EXPECT_LT((weightedCovariance(posterior, w) - expectedP).norm(), 1e-12);
      // The correction of the cycle is the change of the central point.
      EXPECT_NEAR(run.result->baseChange[0], posterior(0, 0) - x(0, 0), 1e-15);
    }
  }
}

TEST(KalmanUpdate, AMeasurementFarMorePreciseThanThePriorIsAppliedInStepsThatAddUpToIt) {
  // Noise 1e-4 against a prior spread of 2: applied in steps of a tenth, on a linear model the steps
  // give the one update of the textbook filter, in both forms.
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  for (std::int32_t form : {0, 1}) {
    // The prior variance of the measured row is 5.42, against noise variances of 1e-8 and 1e-14.
    // The second ratio is about 5e14, close to the limit of double precision, so a loss of digits
    // in the update would show here.
    for (double noise : {1e-4, 1e-7}) {
      SCOPED_TRACE(testing::Message() << "form " << form << ", noise " << noise);
      Fixture fixture;
      fixture.bySlot[11] = sigmaOffset(prior, 0.7, noise);
      Cycle cycle(form);
      cycle.pending[11] = 1;
      GatingRun run;
      runCycle(x, w, cycle, fixture, run);
      ASSERT_EQ(run.result->outcome, SigmaUpdateOutcome::kApplied);
      EXPECT_EQ(run.records->status[11], kSlotAccepted);
      const LinearMeasurement& lm = fixture.bySlot[11];
      const Matrix s = lm.h * prior.p * lm.h.transpose() + Matrix::Constant(1, 1, noise * noise);
      const Matrix k = prior.p * lm.h.transpose() * s.inverse();
      const Vector expectedMean = prior.mean + k * (lm.y - lm.h * prior.mean);
      const Matrix expectedP = (Matrix::Identity(3, 3) - k * lm.h) * prior.p;
      const Matrix posterior = run.posterior(3, 7);
      EXPECT_LT((weightedMean(posterior, w) - expectedMean).norm(), 1e-10);
      EXPECT_LT((weightedCovariance(posterior, w) - expectedP).norm(), 1e-10);
      // What the measurement leaves of its own row is its noise, not the prior's spread.
      const double measuredVariance = (lm.h * weightedCovariance(posterior, w) * lm.h.transpose())(0, 0);
      // The remaining variance is 5.42·r/(5.42 + r), which is practically r. For noise 1e-7 that
      // is 1e-14, far below the 1e-10 bound on the covariance above, so this relative check is the
      // one that would notice a wrong value.
      EXPECT_NEAR(std::sqrt(measuredVariance), noise, 0.01 * noise);
    }
  }
}

TEST(KalmanUpdate, AnAltitudeAloneUpdatesTheVerticalChannelAndNothingElse) {
  // Ten base states and the additive altitude term (state 10), correlated: an altitude measurement of
  // state 3 plus the term, the only one of the cycle, moves the altitude, the vertical velocity (state 6)
  // and the term alone; every other state keeps its estimate and its variance, and the covariance is
  // that of this gain (a Schmidt update). With a speed measurement beside it the update is the full one.
  constexpr int n = 11;
  // A unit lower triangular matrix always has full rank, so the prior is positive definite
  // whatever the sines give. The entries below the diagonal correlate the states, without which a
  // full gain would leave the unmeasured ones alone anyway.
  Matrix a = Matrix::Identity(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) a(i, j) = 0.3 * std::sin(1.0 + i * 7 + j * 3);
  Prior prior{Vector::LinSpaced(n, -1.0, 1.0), a * a.transpose()};
  const FilterWeights w = weightsFor(n);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  LinearMeasurement depth;
  depth.h = Matrix::Zero(1, n);
  depth.h(0, 3) = 1.0;
  depth.h(0, 10) = 1.0;
  depth.noise = Vector::Constant(1, 0.2);
  depth.y = depth.h * prior.mean + Vector::Constant(1, 0.5);
  LinearMeasurement speed;
  speed.h = Matrix::Zero(1, n);
  speed.h(0, 4) = 1.0;
  speed.noise = Vector::Constant(1, 0.3);
  speed.y = speed.h * prior.mean + Vector::Constant(1, -0.4);
  for (const bool withSpeed : {false, true}) {
    SCOPED_TRACE(withSpeed ? "with a speed measurement" : "the altitude alone");
    Fixture fixture;
    fixture.bySlot[2] = depth;  // family 4, the altitude kind
    fixture.bySlot[11] = speed;
    Cycle cycle(0);
    // The index counts from 0 and matches the second 1 in depth.h. The other tests leave this
    // setting at its default.
    cycle.settings.altitudeTermState = 10;
    cycle.pending[2] = 1;
    if (withSpeed) cycle.pending[11] = 1;
    GatingRun run;
    runCycle(x, w, cycle, fixture, run);
    ASSERT_EQ(run.result->outcome, SigmaUpdateOutcome::kApplied);
    Matrix h = depth.h;
    Vector y = depth.y, r = depth.noise;
    if (withSpeed) {
      h = Matrix(2, n);
      h << depth.h, speed.h;
      y = Vector(2);
      y << depth.y, speed.y;
      r = Vector(2);
      r << depth.noise, speed.noise;
    }
    const Matrix s = h * prior.p * h.transpose() + Matrix(r.array().square().matrix().asDiagonal());
    const Matrix pxz = prior.p * h.transpose();
    Matrix k = pxz * s.inverse();
    // Clearing rows of the full gain gives the expected restricted update: states 3, 6 and 10 keep
    // the gain they would have had, and the remaining eight get none.
    if (!withSpeed) {
      for (int i = 0; i < n; ++i)
        if (i != 3 && i != 6 && i != 10) k.row(i).setZero();
    }
    const Vector expectedMean = prior.mean + k * (y - h * prior.mean);
    // This expression is valid for any gain, which the cleared rows require. With the full gain
    // K·S = Pxz, so the last three terms collapse to −K·S·Kᵀ and the usual result returns; one
    // formula therefore serves both runs.
    const Matrix expectedP = prior.p - k * pxz.transpose() - pxz * k.transpose() + k * s * k.transpose();
    const Matrix posterior = run.posterior(n, 2 * n + 1);
    EXPECT_LT((weightedMean(posterior, w) - expectedMean).norm(), 1e-12);
    EXPECT_LT((weightedCovariance(posterior, w) - expectedP).norm(), 1e-12);
    if (!withSpeed) {
      // A zero gain row cancels all the correction terms on its diagonal element, so the variance
      // stays. The covariances between these states and 3, 6 and 10 do change, which the
      // comparison of the full matrix covers.
      for (int i : {0, 1, 2, 4, 5, 7, 8, 9}) {
        EXPECT_NEAR(weightedMean(posterior, w)(i), prior.mean(i), 1e-12) << i;
        EXPECT_NEAR(weightedCovariance(posterior, w)(i, i), prior.p(i, i), 1e-12) << i;
      }
    }
  }
}

TEST(KalmanUpdate, GatingAtTwoFourAndSixSigma) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  // In mode 0 the distance decides between accepting, attenuating and rejecting: 4 sigma gives the
  // weight (5 − 3)/(5 − 4) = 2. Mode 1 keeps a 6 sigma measurement with weight 3 but drops one of
  // 600 sigma. Modes 2 and 3 compute the distance without using the measurement, and mode 4 does
  // not compute it.
  struct Case {
    double k;
    std::int32_t mode;
    std::int32_t status;
    double noiseWeight;  // 0: rejected, nothing changes
  };
  // Default thresholds: rejection 5, attenuation 3; attenuated noise grows by (5 − 3)/(5 − d).
  const Case cases[] = {{2.0, 0, kSlotAccepted, 1.0},
                        {4.0, 0, kSlotAttenuated, 2.0},
                        {6.0, 0, kSlotRejected, 0.0},
                        {6.0, 1, kSlotKeptInconsistent, 3.0},
                        {600.0, 1, kSlotInconsistent, 0.0},
                        {2.0, 2, kSlotEvaluatedOff, 0.0},
                        {2.0, 3, kSlotEvaluatedNotThisCycle, 0.0},
                        {2.0, 4, kSlotNotEvaluated, 0.0}};
  for (std::int32_t form : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "form " << form << ", " << c.k << " sigma, mode " << c.mode);
      Fixture fixture;
      fixture.bySlot[11] = sigmaOffset(prior, c.k, 0.5);
      Cycle cycle(form);
      cycle.pending[11] = 1;
      cycle.modes[11] = c.mode;
      GatingRun run;
      runCycle(x, w, cycle, fixture, run);
      EXPECT_EQ(run.records->status[11], c.status);
      EXPECT_EQ(run.records->statusCopy[11], c.status);
      // The term of a slot is the negative distance itself, not its square, and modes 2 and 3
      // record it too. Only mode 4 leaves it at zero.
      const double expectedTerm = c.mode == 4 ? 0.0 : -c.k;
      EXPECT_NEAR(run.records->lastLogLikelihood[11], expectedTerm, 1e-9 * c.k);
      // The total of the cycle counts modes 0 and 1 alone. A rejected measurement still
      // contributes: 6 sigma in mode 0 gives −6 although the state does not move.
      EXPECT_NEAR(run.result->logLikelihood, c.mode >= 2 ? 0.0 : -c.k, 1e-9 * c.k);
      const Matrix posterior = run.posterior(3, 7);
      if (c.noiseWeight == 0.0) {
        // Exact equality is intended: with nothing accepted, the prior set must come back
        // unchanged, not recomputed with rounding.
        EXPECT_EQ(posterior, x);
        EXPECT_EQ(run.result->acceptedCount, 0);
        EXPECT_EQ(run.result->rowsUsed, 0);
        for (double change : run.result->baseChange) EXPECT_EQ(change, 0.0);
        continue;
      }
      // Applied with the noise root times its weight.
      const LinearMeasurement& lm = fixture.bySlot[11];
      // The weight scales the deviation before squaring. At 4 sigma the noise becomes 2·0.5 = 1,
      // so S = 5.42 + 1 = 6.42; at weight 3 the variance is 2.25.
      const double r = std::pow(c.noiseWeight * lm.noise(0), 2.0);
      const Matrix s = lm.h * prior.p * lm.h.transpose() + Matrix::Constant(1, 1, r);
      const Matrix k = prior.p * lm.h.transpose() * s.inverse();
      EXPECT_LT((weightedMean(posterior, w) - (prior.mean + k * (lm.y - lm.h * prior.mean))).norm(), 1e-12);
      EXPECT_LT((weightedCovariance(posterior, w) - (Matrix::Identity(3, 3) - k * lm.h) * prior.p).norm(),
                1e-12);
      EXPECT_EQ(run.result->acceptedCount, 1);
    }
  }
}

TEST(KalmanUpdate, ThresholdsOfTheSetUps) {
  Cycle cycle(0);
  // The kinds select fixed threshold pairs: 3 gives rejection 3 and attenuation 1, 4 gives 1 and
  // 0. Slot 7 keeps kind 0 and falls back to the defaults of the settings.
  cycle.kinds[5] = 3;
  cycle.kinds[6] = 4;
  double rejection = 0.0;
  double attenuation = 0.0;
  vorna_gateThresholds(cycle.settings, 5, rejection, attenuation);
  EXPECT_EQ(rejection, 3.0);
  EXPECT_EQ(attenuation, 1.0);
  vorna_gateThresholds(cycle.settings, 6, rejection, attenuation);
  EXPECT_EQ(rejection, 1.0);
  EXPECT_EQ(attenuation, 0.0);
  vorna_gateThresholds(cycle.settings, 7, rejection, attenuation);
  EXPECT_EQ(rejection, 5.0);
  EXPECT_EQ(attenuation, 3.0);
  // In set-up 2 the thresholds come from the user array; slot 7, which had the defaults a moment
  // ago, now takes 2.5.
  cycle.settings.thresholdSetup = 2;
  cycle.user[7] = 2.5;
  vorna_gateThresholds(cycle.settings, 7, rejection, attenuation);
  EXPECT_EQ(rejection, 2.5);
  EXPECT_EQ(attenuation, 2.5);

  // The boundaries: d at the attenuation threshold is attenuated with weight 1, at the rejection threshold
  // rejected; NaN is rejected, and in mode 1 inconsistent.
  double weight = 0.0;
  EXPECT_EQ(vorna_classifyMeasurement(3.0, 0, 5.0, 3.0, 100.0, weight), kSlotAttenuated);
  EXPECT_EQ(weight, 1.0);
  EXPECT_EQ(vorna_classifyMeasurement(5.0, 0, 5.0, 3.0, 100.0, weight), kSlotRejected);
  // With the attenuation threshold at 0 even a distance of 1 is attenuated, and the weight is (5 −
  // 0)/(5 − 1) = 1.25.
  EXPECT_EQ(vorna_classifyMeasurement(1.0, 0, 5.0, 0.0, 100.0, weight), kSlotAttenuated);
  EXPECT_EQ(weight, 1.25);
  EXPECT_EQ(vorna_classifyMeasurement(std::nan(""), 0, 5.0, 3.0, 100.0, weight), kSlotRejected);
  EXPECT_EQ(vorna_classifyMeasurement(std::nan(""), 1, 5.0, 3.0, 100.0, weight), kSlotInconsistent);
  // Together with the next calls this brackets the mode 1 limit for a coefficient of 100: 50 is
  // kept, 500 is not. The weight is 3 here as it is at 6 sigma in the gating test, so it does not
  // grow with the distance.
  EXPECT_EQ(vorna_classifyMeasurement(50.0, 1, 5.0, 3.0, 100.0, weight), kSlotKeptInconsistent);
  EXPECT_EQ(weight, 3.0);
  EXPECT_EQ(vorna_classifyMeasurement(500.0, 1, 5.0, 3.0, 100.0, weight), kSlotInconsistent);
}

TEST(KalmanUpdate, GnssPairsRejectTogether) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  // Slots 1 and 2 carry the same index in families 1 and 4, which makes them a pair. Each has one
  // row, so the expected row count is also the expected number of accepted measurements, and a
  // kept inconsistent one counts as accepted.
  struct Case {
    double kPosition, kAltitude;
    std::int32_t positionMode;
    std::int32_t statusPosition, statusAltitude;
    int rows;
  };
  const Case cases[] = {
      {6.0, 1.0, 0, kSlotRejected, kSlotRejected, 0},          // position rejected drops the altitude
      {1.0, 6.0, 0, kSlotRejected, kSlotRejected, 0},          // and the other way round
      {6.0, 1.0, 1, kSlotKeptInconsistent, kSlotAccepted, 2},  // status 4 stays outside the rule
      {1.0, 1.0, 0, kSlotAccepted, kSlotAccepted, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kPosition << "/" << c.kAltitude);
    Fixture fixture;
    fixture.bySlot[1] = sigmaOffset(prior, c.kPosition, 0.5);
    fixture.bySlot[2] = sigmaOffset(prior, c.kAltitude, 0.5);
    Cycle cycle(0);
    cycle.pending[1] = cycle.pending[2] = 1;
    cycle.modes[1] = c.positionMode;
    GatingRun run;
    runCycle(x, w, cycle, fixture, run);
    EXPECT_EQ(run.records->status[1], c.statusPosition);
    EXPECT_EQ(run.records->status[2], c.statusAltitude);
    EXPECT_EQ(run.result->rowsUsed, c.rows);
    EXPECT_EQ(run.result->acceptedCount, c.rows);
    if (c.rows == 0) {
      EXPECT_EQ(run.posterior(3, 7), x);
    }
  }
}

TEST(KalmanUpdate, WhatDoesNotFitTheStackIsNotReportedAsUsed) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  Fixture fixture;
  Cycle cycle(0);
  // Seven three-row measurements: six fit (18 rows); the seventh would make 21.
  for (int slot = 11; slot <= 17; ++slot) {
    LinearMeasurement lm;
    lm.h = Matrix::Identity(3, 3) * (1.0 + 0.1 * slot);
    lm.noise = Vector::Constant(3, 2.0);
    // An offset of 0.1 against deviations of at least 2 is far inside the gate, so only the space
    // in the stack decides which slots are used.
    lm.y = lm.h * prior.mean + Vector::Constant(3, 0.1);
    fixture.bySlot[slot] = lm;
    cycle.pending[slot] = 1;
  }
  GatingRun run;
  runCycle(x, w, cycle, fixture, run);
  ASSERT_EQ(run.result->outcome, SigmaUpdateOutcome::kApplied);
  for (int slot = 11; slot <= 16; ++slot) EXPECT_EQ(run.records->status[slot], kSlotAccepted);
  EXPECT_EQ(run.records->status[17], kSlotStackFull);
  EXPECT_EQ(run.result->acceptedCount, 6);
  EXPECT_EQ(run.result->rowsUsed, 18);
  // Rows count from 0: slots 11 to 15 occupy rows 0 to 14, so slot 16 starts at 15. The slot that
  // did not fit reports no rows.
  EXPECT_EQ(run.records->firstRow[16], 15.0);
  EXPECT_EQ(run.records->rowCount[17], 0.0);
}

TEST(KalmanUpdate, DegenerateUpdatesKeepThePriorAndSayWhy) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  for (std::int32_t form : {0, 1}) {
    SCOPED_TRACE(form);
    // Noise-free and insensitive to the state: the innovation factor is zero.
    Fixture fixture;
    // Only the zero noise of this helper result survives; h and y are replaced below, so neither
    // the state nor the noise gives the row any variance.
    LinearMeasurement lm = sigmaOffset(prior, 0.0, 0.0);
    lm.constantRows = true;
    lm.h = Matrix::Zero(1, 3);
    lm.y = Vector::Constant(1, 0.0);
    fixture.bySlot[12] = lm;
    Cycle cycle(form);
    cycle.pending[12] = 1;
    // d is 0/0 here; even with a whitening that passes the gate, a row without noise is left out before
    // the joint update, which then has nothing to apply.
    GatingRun run;
    MeasurementModelTable models{};
    models.byFamily[2] = [](std::int32_t family, std::int32_t index, const MeasurementContext& context,
                            SlotMeasurement& out) {
      linearModel(family, index, context, out);
      // The factor delivered by the model is 0 here, and replacing it by 1 turns the distance from
      // 0/0 into 0/1 = 0. The measurement then passes the gate and reaches the check for rows
      // without noise.
      out.whitening[0] = 1.0;
    };
    cycle.models = models;
    runCycle(x, w, cycle, fixture, run);
    // The outcome is kApplied even when no row was left to apply. Whether anything was used has to
    // be read from acceptedCount and rowsUsed.
    EXPECT_EQ(run.result->outcome, SigmaUpdateOutcome::kApplied);
    EXPECT_EQ(run.records->status[12], kSlotUnavailable5);
    EXPECT_EQ(run.result->acceptedCount, 0);
    EXPECT_EQ(run.result->rowsUsed, 0);
    EXPECT_EQ(run.posterior(3, 7), x);
  }
}

// The joint update itself still refuses a singular innovation factor and keeps the prior.
TEST(KalmanUpdate, TheJointUpdateRefusesASingularInnovationFactor) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  const Vector mean = weightedMean(x, w);
  // Equal predictions in all seven columns and zero noise make the innovation covariance zero, so
  // there is no gain to compute. The one-element zero array can stand for each vector and factor
  // because the measurement has a single row.
  const Matrix z = Matrix::Zero(1, 7);
  const double zero[1] = {0.0};
  for (std::int32_t form : {0, 1}) {
    SCOPED_TRACE(form);
    SigmaUpdateInputs in{x.data(), MatrixSize{3, 7}, mean.data(), z.data(), 1, zero, zero, zero, zero, zero,
                         form};
    auto work = std::make_unique<SigmaUpdateWork>();
    auto out = std::make_unique<SigmaUpdateOutputs>();
    EXPECT_EQ(vorna_sigmaPointUpdate(in, w, *work, *out), SigmaUpdateOutcome::kSingularInnovationFactor);
  }
}

TEST(KalmanUpdate, SlotsWithoutModelOrMeasurementUseNothing) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  Fixture fixture;
  fixture.bySlot[11] = sigmaOffset(prior, 1.0, 0.5);
  fixture.bySlot[12] = sigmaOffset(prior, 1.0, 0.5);
  fixture.bySlot[13] = sigmaOffset(prior, 1.0, 0.5);
  fixture.bySlot[12].availability = 5;
  fixture.bySlot[13].availability = 7;  // a code the stage does not know
  Cycle cycle(0);
  cycle.pending[11] = cycle.pending[12] = cycle.pending[13] = cycle.pending[40] = 1;
  // A slot whose family has no model ends as having no measurement, although it is pending. The
  // fixture behind slot 40 is empty, which does no harm while its model is not called.
  cycle.models.byFamily[2] = nullptr;
  cycle.models.byFamily[3] = nullptr;
  GatingRun run;
  runCycle(x, w, cycle, fixture, run);
  for (int slot : {11, 12, 13, 40}) EXPECT_EQ(run.records->status[slot], kSlotNoMeasurement);
  EXPECT_EQ(run.posterior(3, 7), x);

  cycle.models.byFamily[2] = linearModel;
  // Slots 12 and 13 now differ in two ways, code and mode. Availability 5 in mode 2 is reported as
  // evaluated but off with a zero term, while the unknown code 7 is treated as no measurement.
  cycle.modes[12] = 2;
  GatingRun second;
  runCycle(x, w, cycle, fixture, second);
  EXPECT_EQ(second.records->status[11], kSlotAccepted);
  EXPECT_EQ(second.records->status[12], kSlotEvaluatedOff);  // availability 5 in mode 2
  EXPECT_EQ(second.records->status[13], kSlotNoMeasurement);
  EXPECT_EQ(second.records->lastLogLikelihood[12], 0.0);
}

TEST(KalmanUpdate, FilteredLogLikelihoodConvergesToAConstantTerm) {
  const Prior prior = threeStatePrior();
  const FilterWeights w = weightsFor(3);
  const Matrix x = sigmaSetOf(prior.mean, prior.p, w);
  Fixture fixture;
  fixture.bySlot[11] = sigmaOffset(prior, 1.5, 0.5);
  Cycle cycle(0);
  cycle.pending[11] = 1;
  GatingRun run;
  // The prior set is passed again each time, so every cycle yields the same term of −1.5. The one
  // run object carries the filtered value from cycle to cycle; a new run per cycle would restart
  // it.
  for (int k = 0; k < 400; ++k) runCycle(x, w, cycle, fixture, run);
  EXPECT_NEAR(run.records->filteredLogLikelihood[11], -1.5, 1e-9);
}

TEST(KalmanUpdate, SolveLinearSquareAndLeastSquares) {
  const double a[4] = {2.0, 0.0, 1.0, 4.0};  // [[2, 1], [0, 4]]
  const double b[2] = {5.0, 8.0};
  double x[3] = {9.0, 9.0, 9.0};
  // Matrices are stored by columns. Back substitution gives x1 = 8/4 = 2 and x0 = (5 − 2)/2 = 1.5.
  vorna_solveLinear(a, {2, 2}, b, 2, x);
  EXPECT_DOUBLE_EQ(x[0], 1.5);
  EXPECT_DOUBLE_EQ(x[1], 2.0);
  // Overdetermined: the least-squares solution.
  const double tall[3] = {1.0, 1.0, 1.0};
  const double c[3] = {1.0, 2.0, 6.0};
  // With a column of ones the least-squares solution is the mean of the right side: (1 + 2 + 6)/3
  // = 3.
  vorna_solveLinear(tall, {3, 1}, c, 3, x);
  EXPECT_NEAR(x[0], 3.0, 1e-14);
  // No equations for two unknowns: the solution must be written as zeros. The array still holds
  // about 3 and 2 from the earlier solves, so leaving it untouched would fail.
  vorna_solveLinear(tall, {0, 2}, c, 3, x);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[1], 0.0);
}

}  // namespace
