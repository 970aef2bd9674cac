// Position differences and distances at the latitude of the library's current position.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vorna/attitude.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kDeg = vorna_constants::kDegToRad;

void placeAt(double latitude) { vorna_state().core.correctedNavigation.outputs.latitude = latitude; }

}  // namespace

TEST(PositionConversions, EastScaleIsTheCosineOfTheCurrentLatitude) {
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  struct Case {
    double latitude;
    double cosine;
  };
  for (const Case c : {Case{0.0, 1.0}, Case{60 * kDeg, 0.5}, Case{-60 * kDeg, 0.5}}) {
    placeAt(c.latitude);
    double north = 0.0, east = 0.0;
    // A difference of 1e-5 rad in both: the north distance does not depend on where it lies.
    ASSERT_EQ(VORNA_ComputePostionRadToMeters(1e-5, 1e-5, &north, &east), 0);
    EXPECT_NEAR(north, 63.78137, 1e-9);
    EXPECT_NEAR(east, 63.78137 * c.cosine, 1e-9) << c.latitude;
    double dLat = 0.0, dLon = 0.0;
    ASSERT_EQ(VORNA_ComputePostionMetersToRad(north, east, &dLat, &dLon), 0);
    EXPECT_NEAR(dLat, 1e-5, 1e-17);
    EXPECT_NEAR(dLon, 1e-5, 1e-17);
  }
  // 100 km north is not taken for a latitude (the former cosine of the first argument).
  placeAt(0.0);
  double dLat = 0.0, dLon = 0.0;
  ASSERT_EQ(VORNA_ComputePostionMetersToRad(100000.0, 1000.0, &dLat, &dLon), 0);
  EXPECT_NEAR(dLon, 1000.0 / 6378137.0, 1e-15);
}

TEST(PositionConversions, RefusedCalls) {
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  placeAt(0.0);
  double a = 0.0;
  EXPECT_EQ(VORNA_ComputePostionRadToMeters(1e-5, 1e-5, nullptr, &a), 2);
  EXPECT_EQ(VORNA_ComputePostionMetersToRad(1.0, 1.0, &a, nullptr), 2);
  // At the pole an east distance has no longitude difference: the outputs stay as they were.
  placeAt(std::numbers::pi / 2);
  double dLat = 7.0, dLon = 7.0;
  EXPECT_EQ(VORNA_ComputePostionMetersToRad(1.0, 1.0, &dLat, &dLon), 1);
  EXPECT_EQ(dLat, 7.0);
  EXPECT_EQ(dLon, 7.0);
}
