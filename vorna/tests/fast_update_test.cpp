// The fast update: a navigation record extrapolated from one pair of increments, and the heave records
// extrapolated with it.
#include "vorna/fast_update.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/geodesy.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

// Runs VORNA_FastUpdate on hand-made records and compares the results with values worked out in
// the test or with those of another run. The fixture starts the library, fills the input records
// and marks the output arrays with values the inputs do not hold, so a field left unwritten shows.
// Velocities and heave records advance over dt, positions over a separate span. Besides its
// arguments the call depends on the configuration and the current heave records in the global
// state block, so some tests edit that block before calling.
constexpr double kPi = vorna_constants::kPi;

class FastUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    VORNA_InitStructure init{};
    VORNA_ExtendedInitStructure extended{};
    ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
    ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
    ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
    // The position quaternion starts at offset 0 and the attitude quaternion at offset 8. The
    // wander angle 0.3 appears with the opposite sign in prepared[1].
    vorna_positionQuatFromLatLon(0.7, 0.2, 0.3, state.data());
    vorna_anglesToQuat(state.data() + 8, -0.4, 0.02, -0.01);
    prepared[1] = -0.3;
    vorna_eulerZyxToQuat(0.1, 0.0, 0.0, prepared.data() + 8);
    prepared[28] = 0.0;
    prepared[29] = 0.0;
    prepared[30] = -9.8;
    // The last three values, the angles, differ from those in the state record, so a result built
    // from the wrong record fails.
    navigation = {0.7, 0.2, 100.0, 55.0, 5.0, -3.0, 0.5, 2.0, 0.1, 0.2};
    out.fill(-7.0);
    extendedIn.fill(0.0);
    // Each offset gets its own positive value, so neither a copy to a wrong offset nor the −1 fill
    // can pass for a correct one.
    for (int i = 0; i < 60; ++i) extendedIn[i] = i + 0.5;
    extendedOut.fill(-1.0);
  }
  void TearDown() override { VORNA_Terminate(); }

  // The output arrays are not refilled between calls: a field that a second call does not write
  // keeps its earlier value.
  int32_t update(const double* dTheta, const double* dv, double dt, double span, const double* misalignment) {
    return VORNA_FastUpdate(dTheta, dv, dt, span, navigation.data(), state.data(), prepared.data(),
                            out.data(), misalignment, extendedIn.data(), extendedOut.data());
  }

  std::array<double, 15> state{};
  std::array<double, 31> prepared{};
  std::array<double, 10> navigation{};
  std::array<double, 10> out{};
  std::array<double, 60> extendedIn{}, extendedOut{};
};

TEST_F(FastUpdate, ZeroIncrementsAdvanceTheAttitudeByTheEarthRotationOnly) {
  const double zero[3] = {0.0, 0.0, 0.0};
  ASSERT_EQ(update(zero, zero, 0.0, 0.0, nullptr), 0);
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(out[i], navigation[i]) << i;
  EXPECT_EQ(out[3], -7.0);  // the geoid height field is the caller's
  // The state record's attitude advanced by −e, whatever the input record's angles.
  double conj[4], bodyToEarth[4], e[3], advanced[4];
  vorna_quatConjugate(state.data(), conj);
  vorna_quatMultiply(state.data() + 8, conj, bodyToEarth);
  // The configured IMU period sets this turn, not the dt argument, so the attitude moves even with
  // dt = 0. The rotation axis is the second axis of the earth frame.
  const double turn[3] = {0.0, 7.292115e-05 * vorna_state().configuration.imuPeriod, 0.0};
  vorna_quatRotateVectorDcm(bodyToEarth, turn, e);
  const double rotation[3] = {e[0], e[1], e[2]};
  double dq[4];
  vorna_rotationVectorToQuat(rotation, dq);
  vorna_quatMultiply(dq, state.data() + 8, advanced);
  double heading, roll, pitch;
  vorna_attitudeAngles(advanced, &heading, &roll, &pitch);
  // The heading is corrected by −prepared[1] = 0.3, and a negative sum gains a full turn: −0.1
  // would become about 6.183.
  heading += 0.3;
  if (heading < 0.0) heading += 2.0 * kPi;
  EXPECT_NEAR(out[7], heading, 1e-12);
  EXPECT_NEAR(out[8], roll, 1e-12);
  EXPECT_NEAR(out[9], pitch, 1e-12);
  EXPECT_GE(out[7], 0.0);
  EXPECT_LT(out[7], 2.0 * kPi);
  // Only the pass-through offsets of the extended record are written.
  for (int i = 0; i < 60; ++i) {
    // Offset 45 lies between two copied runs but is not copied itself.
    const bool copied = (i >= 9 && i <= 11) || (i >= 42 && i <= 44) || (i >= 46 && i <= 49);
    EXPECT_EQ(extendedOut[i], copied ? extendedIn[i] : -1.0) << i;
  }
}

TEST_F(FastUpdate, PositionAndVelocityFollowTheSpanAndTheIncrements) {
  const double zero[3] = {0.0, 0.0, 0.0}, dv[3] = {0.1, 0.2, 0.3};
  ASSERT_EQ(update(zero, dv, 0.01, 0.0, nullptr), 0);
  // Position must stay exactly equal although dt is 0.01, because only the span moves it.
  for (int i : {0, 1, 2}) EXPECT_EQ(out[i], navigation[i]);
  ASSERT_EQ(update(zero, dv, 0.01, 2.0, nullptr), 0);
  // The velocity from before the increments is used, and the factor turns metres into radians: 2 ·
  // 5 · 1.5679e-7 ≈ 1.568e-6 rad.
  EXPECT_DOUBLE_EQ(out[0], 0.7 + 2.0 * 5.0 * 1.567855942887398e-07);
  // Dividing by cos(0.7) ≈ 0.765 allows for the shorter parallel: 6 m to the west gives about
  // −1.23e-6 rad.
  EXPECT_DOUBLE_EQ(out[1], 0.2 + 2.0 * 1.567855942887398e-07 / std::cos(0.7) * -3.0);
  EXPECT_DOUBLE_EQ(out[2], 100.0 + 2.0 * 0.5);
  // v + Δt·g + R(q_nb)·R(m)·Δv in (north, west, up), east written negated.
  double m[4], sensor[3], geographic[3];
  std::copy(vorna_state().configuration.bodyQuat, vorna_state().configuration.bodyQuat + 4, m);
  vorna_quatRotateVectorDcm(m, dv, sensor);
  vorna_quatRotateVectorDcm(prepared.data() + 8, sensor, geographic);
  EXPECT_NEAR(out[4], 5.0 + geographic[0], 1e-12);
  // East −3 is west +3; the increment is added in the west direction and the sum is negated back
  // to east.
  EXPECT_NEAR(out[5], -(3.0 + geographic[1]), 1e-12);
  // Gravity acts over dt, not over the span of 2: 0.01 · −9.8 = −0.098.
  EXPECT_NEAR(out[6], 0.5 - 0.098 + geographic[2], 1e-12);
}

TEST_F(FastUpdate, MisalignmentTripleHasNoEffectAndTheInternalFrameSkipsTheBodyMisalignment) {
  const double dTheta[3] = {0.001, -0.002, 0.0005}, dv[3] = {0.1, 0.0, 0.2}, triple[3] = {0.5, 0.1, -0.2};
  ConfigurationState& c = vorna_state().configuration;
  vorna_eulerZyxToQuat(0.3, 0.05, 0.0, c.bodyQuat);
  c.internalSensorFrameFlag = 0;
  update(dTheta, dv, 0.01, 0.01, nullptr);
  const auto withNull = out;
  update(dTheta, dv, 0.01, 0.01, triple);
  EXPECT_EQ(out, withNull);
  c.internalSensorFrameFlag = 1;
  update(dTheta, dv, 0.01, 0.01, nullptr);
  const auto internal = out;
  c.internalSensorFrameFlag = 0;
  vorna_eulerZyxToQuat(0.0, 0.0, 0.0, c.bodyQuat);
  update(dTheta, dv, 0.01, 0.01, nullptr);
  EXPECT_EQ(out, internal);
  // Without this check the equalities above would also hold if bodyQuat had no effect at all.
  EXPECT_NE(out, withNull);
}

TEST_F(FastUpdate, HeaveRecordsAreExtrapolatedWithTheirRates) {
  HeavePublication& p = vorna_state().heave;
  for (int point = 0; point < kHeavePointCount; ++point) {
    for (int kind = 0; kind < 3; ++kind) {
      // These values are never negative, so the −1 written to the published records cannot be
      // mistaken for a copied value.
      for (int k = 0; k < 7; ++k) p.current[point][kind].v[k] = 10.0 * point + kind + 0.1 * k;
      for (int k = 0; k < 7; ++k) p.published[point][kind].v[k] = -1.0;
    }
  }
  const double zero[3] = {0.0, 0.0, 0.0};
  update(zero, zero, 0.0, 0.0, nullptr);
  // Point 4 is left out because it is published only in part, as the last checks show.
  for (int point = 0; point < 4; ++point)
    for (int kind = 0; kind < 3; ++kind)
      for (int k = 0; k < 7; ++k) EXPECT_EQ(p.published[point][kind].v[k], p.current[point][kind].v[k]);
  update(zero, zero, 0.5, 0.0, nullptr);
  const HeaveRecord& c = p.current[2][kRealTimeHeave];
  // Values 3 to 5 are the rates of values 0 to 2: a first value of 20.0 with a rate of 20.3 gives
  // 30.15 after 0.5 s.
  for (int k = 0; k < 3; ++k)
    EXPECT_DOUBLE_EQ(p.published[2][kRealTimeHeave].v[k], c.v[k] + 0.5 * c.v[k + 3]);
  const HeaveRecord& d = p.current[1][kDelayedHeave];
  EXPECT_DOUBLE_EQ(p.published[1][kDelayedHeave].v[0], d.v[0] + 0.5 * d.v[3]);
  // In a delayed record the first value is extrapolated, while the second is passed on as it
  // stands.
  EXPECT_EQ(p.published[1][kDelayedHeave].v[1], d.v[1]);
  const HeaveRecord& imu = p.current[4][kRealTimeHeave];
  EXPECT_DOUBLE_EQ(p.published[4][kRealTimeHeave].v[1], imu.v[1] + 0.5 * imu.v[4]);
  EXPECT_EQ(p.published[4][kRealTimeHeave].v[6], -1.0);  // the seventh value is not copied
  // Still the initial fill after both calls: the delayed record of point 4 is not published.
  EXPECT_EQ(p.published[4][kDelayedHeave].v[0], -1.0);
}

}  // namespace
