// The water-density profile and the snapshot of the depth settings.
#include <vector>

#include "vorna/tests/config_test_support.h"

namespace {

using namespace config_test;

// Levels whose three values are the level number, its double and 10000 × it (Pa, so k dbar).
std::vector<double> levels(int count) {
  std::vector<double> v;
  for (int k = 0; k < count; ++k) {
    v.push_back(k);
    v.push_back(2.0 * k);
    v.push_back(10000.0 * k);
  }
  return v;
}

class DensityProfileTest : public ConfigTest {};

TEST_F(DensityProfileTest, ShortProfilesAreCopied) {
  const std::vector<double> given = levels(3);
  // The record holds only a pointer to the values, so the vector has to outlive the load call.
  const VORNA_DensityProfileRecord record{1234.5, given.data()};
  // Cleared first so that the 1 found later must come from the load.
  state.core.depth.profileChanged = 0;
  ASSERT_EQ(VORNA_LoadDensityProfile(3, &record), 0);
  const DensityProfile& p = *state.heap.densityProfile;
  EXPECT_EQ(p.time, 1234.5);
  EXPECT_EQ(p.levelCount, 3);
  EXPECT_EQ(p.salinity[2], 2.0);
  EXPECT_EQ(p.temperature[2], 4.0);
  EXPECT_DOUBLE_EQ(p.pressure[2], 2.0);  // dbar
  EXPECT_EQ(state.core.depth.profileChanged, 1);
  // Terminating releases the profile that p refers to, so p must not be read after this call.
  ASSERT_EQ(VORNA_Terminate(), 0);
  EXPECT_EQ(state.heap.densityProfile, nullptr);
}

TEST_F(DensityProfileTest, LongProfilesAreResampled) {
  const std::vector<double> given = levels(1999);
  const VORNA_DensityProfileRecord record{0.0, given.data()};
  // Point k of the 1000 stored ones lies at level k · 1998 / 999, which is 2k. The first and last
  // given levels are thus both kept, and point 500 falls exactly on level 1000.
  ASSERT_EQ(VORNA_LoadDensityProfile(1999, &record), 0);
  const DensityProfile& p = *state.heap.densityProfile;
  EXPECT_EQ(p.levelCount, 1000);
  EXPECT_EQ(p.salinity[0], 0.0);
  EXPECT_EQ(p.salinity[500], 1000.0);  // 500 · 1998 / 999
  EXPECT_DOUBLE_EQ(p.salinity[1], 1998.0 / 999.0);
  EXPECT_EQ(p.salinity[999], 1998.0);
  EXPECT_DOUBLE_EQ(p.pressure[999], 1998.0);

  // More levels than 16 bits can count are all used.
  const std::vector<double> many = levels(70000);
  const VORNA_DensityProfileRecord big{0.0, many.data()};
  ASSERT_EQ(VORNA_LoadDensityProfile(70000, &big), 0);
  // A 16-bit count would turn 70000 into 4464 and end at level 4463. Here point 1 falls at about
  // 70.07, between two given levels, so its value has to be interpolated.
  EXPECT_EQ(p.salinity[999], 69999.0);
  EXPECT_DOUBLE_EQ(p.salinity[1], 69999.0 / 999.0);
}

TEST_F(DensityProfileTest, RefusedProfilesChangeNothing) {
  const std::vector<double> given = levels(2);
  const VORNA_DensityProfileRecord noLevels{0.0, nullptr};
  const VORNA_DensityProfileRecord record{0.0, given.data()};
  // The byte copy of the whole state lets one comparison cover all four refused calls; a first
  // difference of -1 means that none was found.
  const std::vector<unsigned char> before = stateBytes();
  EXPECT_EQ(VORNA_LoadDensityProfile(2, nullptr), 2);
  EXPECT_EQ(VORNA_LoadDensityProfile(2, &noLevels), 2);
  EXPECT_EQ(VORNA_LoadDensityProfile(0, &record), 2);
  EXPECT_EQ(VORNA_LoadDensityProfile(-5, &record), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);

  state.core.depth.profileChanged = 0;
  // None of the loads above succeeded, yet unloading still returns 0 and marks the profile as
  // changed.
  ASSERT_EQ(VORNA_UnloadDensityProfile(), 0);
  EXPECT_EQ(state.core.depth.profileChanged, 1);
}

TEST_F(DensityProfileTest, DepthSettingsSurviveTheSnapshot) {
  ASSERT_EQ(VORNA_SetDepthCalculationMode(code("denp")), 0);
  ASSERT_EQ(VORNA_SetEnableDensityProfileInterpolation(1), 0);
  ASSERT_EQ(VORNA_SetDOVSensorOpMode(2), 0);
  ASSERT_EQ(VORNA_SaveVornaConfig(), 0);
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  // Confirms that the reset really cleared the setting. Without this check, a restore that did
  // nothing could pass on leftover values.
  EXPECT_EQ(state.configuration.depthCalculationMode, 0);
  ASSERT_EQ(VORNA_RestoreVornaConfig(), 0);
  EXPECT_EQ(state.configuration.depthCalculationMode, 2);
  EXPECT_EQ(state.configuration.densityProfileInterpolation, 1);
  EXPECT_EQ(state.configuration.dovMode, 2);
}

}  // namespace
