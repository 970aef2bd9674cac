// ZUPT kinds, ZUPT modes, navigation, vehicle and altitude modes.
#include <cmath>

#include "vorna/tests/config_test_support.h"
#include "vorna/zupt_modes.h"

namespace {

using namespace config_test;

// Sets ZUPT, navigation, vehicle and altitude modes, then checks the return codes and the fields
// those calls leave in the one shared state block. The settings act on each other: a ZUPT mode can
// choose the navigation mode, a navigation mode together with the vehicle type can choose the ZUPT
// set-up, and a navigation mode can hold the altitude mode. The order of calls within a test is
// therefore part of what it checks. Several refusals are checked against a byte image of the
// block, because a call that returns 2 must leave no trace.
constexpr double kVel = 0.00012120342027738399;  // the velocity noise of the ZUPT set-ups
constexpr double kGravity = 9.7803253359;        // normal gravity at the equator

class ConfigZupt : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // Kept settings: start every test from the same modes.
    state.configuration.navigationMode = 0;
    state.configuration.zuptModeInternal = 0;
    state.configuration.vehicleType = 0;
    // With system type 1 a ZUPT mode leaves the navigation mode alone; tests that need the two
    // coupled set type 4 themselves.
    state.configuration.systemTypeInternal = 1;
    state.configuration.applicationInternal = 1;
  }
  const ZuptKindConfiguration& kind(int k) const { return state.zupt.kinds[k]; }
  // The tests pair kinds 0 to 3 with slots 52 to 55, but kind 4 with slot 57, so a slot cannot be
  // computed as 52 plus the kind.
  int16_t active(int slot) const { return state.sensorActive.flags[slot]; }
  ConfigurationState& config = state.configuration;
};

TEST_F(ConfigZupt, ParametersReadBackAsSet) {
  // In order: mode, deviation, velocity flag and noise, position flag and noise.
  const VORNA_ZuptDescriptor given{1, 0.02, 1, 0.001, 1, 3.5};
  ASSERT_EQ(VORNA_SetZUPTParameters(given, code("pozu")), 0);
  EXPECT_EQ(kind(3).noiseSd[2], 0.02);
  EXPECT_EQ(active(55), 1);
  // Setting a single kind moves the overall ZUPT mode from the fixture's 0 to 200.
  EXPECT_EQ(config.zuptModeInternal, 200);
  VORNA_ZuptDescriptor back{};
  ASSERT_EQ(VORNA_GetZUPTParameters(&back, code("pozu")), 0);
  EXPECT_EQ(back.mode, 1);
  EXPECT_EQ(back.noiseSd, 0.02);
  EXPECT_EQ(back.useVelocityNoise, 1);
  EXPECT_EQ(back.usePositionNoise, 1);
  // The two noises need a tolerance because they are held as scaled variances, as ModeSetups
  // shows, so reading them back can change the last digits.
  EXPECT_NEAR(back.velocityNoise, 0.001, 1e-15);
  EXPECT_NEAR(back.positionNoise, 3.5, 1e-9);

  // Mode 2 without noise flags switches the kind off; other mode values count as 2.
  ASSERT_EQ(VORNA_SetZUPTParameters(VORNA_ZuptDescriptor{7, 0.1, 0, 0, 0, 0}, code("rszu")), 0);
  EXPECT_EQ(kind(4).mode, 2);
  EXPECT_EQ(active(57), 0);
  ASSERT_EQ(VORNA_SetZUPTParameters(VORNA_ZuptDescriptor{2, 0.1, 1, kVel, 0, 0}, code("rszu")), 0);
  EXPECT_EQ(active(57), 1);  // a noise flag switches it on again

  // One image serves all the refusals below, including the read into a null pointer.
  const std::vector<unsigned char> before = stateBytes();
  for (const char* name : {"gps1", "gyro", "xxxx"}) {
    EXPECT_EQ(VORNA_SetZUPTParameters(given, codeOf(name)), 2) << name;
    EXPECT_EQ(VORNA_GetZUPTParameters(&back, codeOf(name)), 2) << name;
  }
  EXPECT_EQ(VORNA_GetZUPTParameters(nullptr, code("zupt")), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

TEST_F(ConfigZupt, ModeSetups) {
  config.relativeSpeedZuptSd = 0.05;
  ASSERT_EQ(VORNA_SetZUPTMode(8), 0);
  EXPECT_EQ(config.zuptModeInternal, 8);
  EXPECT_EQ(kind(0).mode, 1);
  EXPECT_EQ(kind(0).noiseSd[0], 0.1);
  EXPECT_EQ(kind(1).mode, 2);
  EXPECT_EQ(kind(1).noiseSd[0], 0.0001);
  // Works out as 2 · 0.05 · 1 = 0.1, so relativeSpeedZuptSd has to be set before the mode is
  // chosen.
  EXPECT_DOUBLE_EQ(kind(2).noiseSd[1], 2 * 0.05 * std::sqrt(1.0));
  EXPECT_EQ(kind(2).velocityNoiseFlag, 1);
  EXPECT_EQ(active(54), 1);
  // The set-up triples kVel, and a noise is stored as its square over four: (3.636e-4)² / 4 ≈
  // 3.305e-8.
  EXPECT_DOUBLE_EQ(state.zupt.velocityNoiseVariance, std::pow(kVel * 3, 2) / 4);
  EXPECT_EQ(kind(3).mode, 1);
  EXPECT_EQ(kind(3).noiseSd[0], 10.0);
  EXPECT_EQ(kind(4).mode, 2);
  EXPECT_EQ(config.navigationMode, 0);  // only system type 4 with application 2 follows the ZUPT mode

  ASSERT_EQ(VORNA_SetZUPTMode(201), 0);
  EXPECT_EQ(kind(0).noiseSd[0], 0.005);
  EXPECT_EQ(kind(0).velocityNoiseFlag, 1);
  EXPECT_EQ(kind(0).positionNoiseFlag, 1);
  // A position noise of 2 m is divided by the earth radius to give radians, then squared over
  // four: about 2.46e-14.
  EXPECT_DOUBLE_EQ(state.zupt.positionNoiseVariance, std::pow(2.0 / 6378137.0, 2) / 4);
  EXPECT_EQ(kind(1).mode, 0);
  EXPECT_EQ(kind(2).noiseSd[0], 0.0001);
  EXPECT_EQ(active(54), 0);
  int32_t mode = -1;
  ASSERT_EQ(VORNA_GetZUPTMode(&mode), 0);
  EXPECT_EQ(mode, 201);

  // Some refused values border on accepted ones: 10 follows 9, 199 precedes 200, and 6 lies just
  // below 7.
  for (int32_t refused : {6, 10, 199, 203, -1, 1000}) {
    const std::vector<unsigned char> before = stateBytes();
    EXPECT_EQ(VORNA_SetZUPTMode(refused), 2) << refused;
    EXPECT_EQ(firstDifference(before, stateBytes()), -1) << refused;
  }
}

TEST_F(ConfigZupt, NavigationFollowsTheZuptModeOnSystemFour) {
  config.systemTypeInternal = 4;
  config.applicationInternal = 2;
  ASSERT_EQ(VORNA_SetZUPTMode(7), 0);
  EXPECT_EQ(config.navigationMode, 2);
  EXPECT_EQ(config.zuptInUse, 1);
  EXPECT_EQ(config.altitudeMode, 0);
  // Going from ZUPT mode 7 to 9 takes navigation from 2 to 1, which also marks the end of the stop
  // and sets the altitude mode to 1.
  ASSERT_EQ(VORNA_SetZUPTMode(9), 0);
  EXPECT_EQ(config.navigationMode, 1);
  EXPECT_EQ(config.altitudeMode, 1);
  EXPECT_EQ(state.core.imuStep.endOfStop, 1);
  ASSERT_EQ(VORNA_SetZUPTMode(3), 0);
  EXPECT_EQ(config.navigationMode, 0);
  EXPECT_EQ(config.zuptInUse, 0);
  ASSERT_EQ(VORNA_SetZUPTMode(200), 0);
  EXPECT_EQ(config.navigationMode, 0);
}

TEST_F(ConfigZupt, NavigationModeWithoutZuptVehicle) {
  ASSERT_EQ(VORNA_SetZUPTMode(1), 0);
  // A copy rather than a reference, so that the memcmp below compares the ZUPT block before the
  // navigation change with the one after it.
  const ZuptConfiguration zupt = state.zupt;
  ASSERT_EQ(VORNA_SetNavMode(2), 0);
  EXPECT_EQ(config.navigationMode, 2);
  EXPECT_EQ(config.zuptInUse, 1);
  EXPECT_EQ(config.altitudeMode, 0);
  EXPECT_EQ(config.zuptModeInternal, 1);
  EXPECT_EQ(std::memcmp(&zupt, &state.zupt, sizeof zupt), 0);
  ASSERT_EQ(VORNA_SetNavMode(0), 0);
  EXPECT_EQ(config.zuptInUse, 0);
  EXPECT_EQ(config.altitudeMode, 1);
  const std::vector<unsigned char> before = stateBytes();
  EXPECT_EQ(VORNA_SetNavMode(5), 2);
  EXPECT_EQ(VORNA_SetNavMode(-1), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

// Application stays 1, so here the navigation mode picks the ZUPT mode and not the reverse. For
// vehicle type 2 the expected pairs are navigation 2 with ZUPT 8, 1 with 5, and 4 with 3.
TEST_F(ConfigZupt, NavigationModeBringsTheZuptSetupOfItsVehicle) {
  config.systemTypeInternal = 4;
  // The period enters the vertical variance when the mode is applied, so it is set first: (2.5 ·
  // 9.7803 · 0.01)² ≈ 0.0598.
  config.imuPeriod = 0.01;
  ASSERT_EQ(VORNA_SetVehicleType(2), 0);
  ASSERT_EQ(VORNA_SetNavMode(2), 0);
  EXPECT_EQ(config.zuptModeInternal, 8);
  EXPECT_EQ(kind(3).noiseSd[0], 10.0);
  EXPECT_DOUBLE_EQ(config.verticalAccelerationNoiseSd, 2.5 * kGravity);
  EXPECT_DOUBLE_EQ(config.verticalAccelerationNoiseVariance, std::pow(2.5 * kGravity * 0.01, 2));

  ASSERT_EQ(VORNA_SetNavMode(1), 0);  // the standard set-up, and the end of the stop
  EXPECT_EQ(state.core.imuStep.endOfStop, 1);
  EXPECT_EQ(config.zuptModeInternal, 5);
  EXPECT_EQ(kind(0).noiseSd[0], 0.005);
  EXPECT_EQ(kind(1).mode, 0);
  EXPECT_EQ(active(54), 0);
  EXPECT_DOUBLE_EQ(config.verticalAccelerationNoiseSd, 10 * kGravity);

  ASSERT_EQ(VORNA_SetNavMode(4), 0);
  EXPECT_EQ(config.zuptModeInternal, 3);
  EXPECT_EQ(config.navigationMode, 4);
}

TEST_F(ConfigZupt, VehicleTypeReappliesTheNavigationMode) {
  ASSERT_EQ(VORNA_SetNavMode(3), 0);
  EXPECT_EQ(config.zuptModeInternal, 0);  // vehicle type 0: no ZUPT set-up
  // No second VORNA_SetNavMode call is made: the change of vehicle type alone brings in the set-up
  // that navigation mode 3 has for type 1.
  ASSERT_EQ(VORNA_SetVehicleType(1), 0);
  EXPECT_EQ(config.zuptModeInternal, 5);
  int32_t type = -1;
  ASSERT_EQ(VORNA_GetVehicleType(&type), 0);
  EXPECT_EQ(type, 1);
  const std::vector<unsigned char> before = stateBytes();
  EXPECT_EQ(VORNA_SetVehicleType(4), 2);
  EXPECT_EQ(firstDifference(before, stateBytes()), -1);
}

TEST_F(ConfigZupt, AltitudeModeOnlyInNavigationModeZero) {
  ASSERT_EQ(VORNA_SetAltitudeMode(5), 0);
  int32_t mode = -1;
  ASSERT_EQ(VORNA_GetAltitudeMode(&mode), 0);
  EXPECT_EQ(mode, 5);
  EXPECT_EQ(VORNA_SetAltitudeMode(6), 2);
  EXPECT_EQ(VORNA_SetAltitudeMode(-1), 2);
  ASSERT_EQ(VORNA_SetNavMode(2), 0);
  // The call returns 0 although the mode stays 0, so success does not prove that the value was
  // taken.
  ASSERT_EQ(VORNA_SetAltitudeMode(3), 0);  // the navigation mode holds the altitude mode
  ASSERT_EQ(VORNA_GetAltitudeMode(&mode), 0);
  EXPECT_EQ(mode, 0);
}

TEST_F(ConfigZupt, StandardSetupForTheInitialisation) {
  vorna_applyStandardZuptSetup(state);
  EXPECT_EQ(config.zuptModeInternal, 5);
  EXPECT_EQ(kind(0).mode, 2);
  EXPECT_EQ(kind(0).velocityNoiseFlag, 1);
  // Kind 0 is in mode 2, which alone would switch it off; its velocity noise flag keeps slot 52
  // on, the same rule that slot 57 follows in the parameter test.
  EXPECT_EQ(active(52), 1);
  EXPECT_DOUBLE_EQ(state.zupt.velocityNoiseVariance, std::pow(kVel * 3, 2) / 4);
  EXPECT_EQ(kind(1).noiseSd[0], 0.1);
  EXPECT_EQ(active(53), 1);
  EXPECT_EQ(kind(4).noiseSd[0], 0.0001);
  EXPECT_EQ(active(57), 0);
}

}  // namespace
