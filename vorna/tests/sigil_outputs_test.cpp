// GNSS feedback outputs: the antenna solution in earth-centred axes, its alignment on the GNSS epochs
// and the covariance groups.
#include <gtest/gtest.h>

#include <cstring>

#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"

namespace {

const VORNA_SensorCode kGps1 = vorna_makeSensorCode("gps1");

class SigilOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    ASSERT_EQ(VORNA_PrepareSigilDataInitialize(&prepared), 0);
    prepared.imuPeriod = 0.01;
    const double noLever[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(VORNA_SetSensorLeverArm(kGps1, noLever), 0);
    // At latitude 0, longitude 0 (the identity position quaternion), level, moving.
    raw[0] = 1.0;
    raw[4] = 20.0;
    raw[5] = 2.0;
    raw[6] = -1.0;
    raw[7] = 0.5;
    raw[8] = 1.0;
  }
  void TearDown() override { VORNA_Terminate(); }

  // One sample of the all-in-one output.
  VORNA_SigilOutput at(double t, double tPosition) {
    VORNA_SigilOutput position;
    VORNA_SigilCovOutput covariance;
    EXPECT_EQ(VORNA_GetAllSigilOutput(kGps1, raw, prepared_user, &prepared, t, tPosition, 1e9, &position,
                                      &covariance),
              0);
    return position;
  }

  VORNA_PrepareSigilData prepared{};
  double raw[15] = {};
  double prepared_user[31] = {};
};

TEST_F(SigilOutputsTest, ASensorWithoutLeverArmAnswersItsStatusAndWritesNothing) {
  VORNA_SigilOutput position;
  VORNA_SigilCovOutput covariance;
  std::memset(&position, 0x7B, sizeof(position));
  std::memset(&covariance, 0x7B, sizeof(covariance));
  const VORNA_SigilOutput before = position;
  EXPECT_EQ(VORNA_GetSigilOutput(vorna_makeSensorCode("xxxx"), raw, prepared_user, &prepared, &position), 2);
  EXPECT_EQ(VORNA_GetAllSigilOutput(vorna_makeSensorCode("xxxx"), raw, prepared_user, &prepared, 0.0, 0.0,
                                    0.0, &position, &covariance),
            2);
  EXPECT_EQ(std::memcmp(&position, &before, sizeof(before)), 0);
}

TEST_F(SigilOutputsTest, AnEpochReportsThePositionAtTheEpochAndSplitsTheStep) {
  VORNA_SigilOutput single;
  ASSERT_EQ(VORNA_GetSigilOutput(kGps1, raw, prepared_user, &prepared, &single), 0);
  const double x = 6378137.0 + 20.0;
  EXPECT_NEAR(single.position[0], x, 1e-6);
  EXPECT_NEAR(single.position[1], 0.0, 1e-6);
  EXPECT_NEAR(single.position[2], 0.0, 1e-6);
  // Earth frame (x east, y pole, z Greenwich) reported as X Greenwich, Y east, Z pole.
  const double v[3] = {0.5, 2.0, -1.0};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(single.velocity[i], v[i], 1e-12) << i;
  const double step = 0.01;

  EXPECT_EQ(at(0.98, 0.995).valid, 0);
  EXPECT_EQ(at(0.99, 0.995).valid, 0);
  // Half a step after the epoch: the position half a step back, 2.5 steps of displacement.
  const VORNA_SigilOutput epoch = at(1.00, 0.995);
  EXPECT_EQ(epoch.valid, 1);
  EXPECT_EQ(epoch.status, 7);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(epoch.position[i], single.position[i] - 0.5 * step * v[i], 1e-9) << i;
    EXPECT_NEAR(epoch.displacement[i], 2.5 * step * v[i], 1e-12) << i;
    EXPECT_NEAR(epoch.velocity[i], v[i], 1e-12) << i;
  }
  // An epoch on the sample itself: the position of the sample, the carried half step and this one.
  const VORNA_SigilOutput onSample = at(1.01, 1.01);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(onSample.position[i], single.position[i], 1e-9) << i;
    EXPECT_NEAR(onSample.displacement[i], 1.5 * step * v[i], 1e-12) << i;
  }
  // Nothing carried past it.
  const VORNA_SigilOutput next = at(1.02, 1.02);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(next.displacement[i], step * v[i], 1e-12) << i;
}

TEST_F(SigilOutputsTest, CovarianceGroupsInEarthCentredOrderAndZerosForADegenerateGroup) {
  double cov[28] = {};
  cov[0] = cov[4] = 1e-14;  // horizontal, rad²; the altitude variance stays 0
  cov[10] = 1.0;
  cov[14] = 4.0;
  cov[18] = 9.0;
  VORNA_SigilCovOutput out;
  std::memset(&out, 0x7B, sizeof(out));
  ASSERT_EQ(VORNA_GetSigilCovOutput(raw, cov, &prepared, &out), 0);
  EXPECT_EQ(out.valid, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out.groups[i], 0.0) << i;
  for (int i = 12; i < 18; ++i) EXPECT_EQ(out.groups[i], 0.0) << i;
  // Computation-frame variances (1, 4, 9) are ECEF X = 9, Y = 1, Z = 4 here: σZ, σX, σY.
  EXPECT_NEAR(out.groups[6], 2.0, 1e-12);
  EXPECT_NEAR(out.groups[7], 3.0, 1e-12);
  EXPECT_NEAR(out.groups[8], 1.0, 1e-12);
  for (int i = 9; i < 12; ++i) EXPECT_NEAR(out.groups[i], 0.0, 1e-12) << i;
}

}  // namespace
