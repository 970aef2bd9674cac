/*
 * Exercises the life of a run: VORNA_PreInitialize resets the state, the record initialisers
 * supply defaults, VORNA_Initialize derives the configuration and filter layout from those
 * records, and VORNA_Terminate ends it. The tests call these entries and then read the library's
 * shared state directly to see what was set, kept or refused. Much of what they pin down is
 * lifetime: some settings outlive a new run, some values persist between initialisations of one
 * run, and the rest start afresh. The last tests follow heading and navigation histories through a
 * fold of the estimate into the strapdown solution.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/imu_step_stages.h"
#include "vorna/core/navigation_history.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kDeg = vorna_constants::kDegToRad;

// Gives each test a freshly pre-initialised state and default records for model 6. Tests that need
// derived values must still call VORNA_Initialize themselves. `state` refers to the library's own
// record, so references taken into it show the new values after a later VORNA_PreInitialize or
// VORNA_Initialize.
class LifeCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
    ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
  }
  void TearDown() override { VORNA_Terminate(); }

  VornaState& state = vorna_state();
  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
};

TEST_F(LifeCycle, ModelTable) {
  VORNA_InitStructure s{};
  ASSERT_EQ(VORNA_InitializeInitStructure(&s, 24), 0);
  EXPECT_EQ(s.systemModel, 24);
  // The configuration keeps its own model number beside the requested one: here 6 for a request of
  // 24, further down 32 for a request of 36.
  EXPECT_EQ(state.configuration.systemModel, 6);
  EXPECT_EQ(state.configuration.systemTypeRequested, 24);
  EXPECT_EQ(s.systemType, 1);
  EXPECT_EQ(s.applicationType, 1);
  EXPECT_EQ(s.imuKind, 2);
  EXPECT_EQ(s.noiseClass, 3);
  EXPECT_EQ(s.vehicleType, 2);
  EXPECT_EQ(s.altitudeMode, 1);
  EXPECT_EQ(s.imuRate, 100);
  EXPECT_EQ(s.reserved1, 1);
  EXPECT_EQ(s.smoothingFactor, 0.01);

  // A number without a table entry is not an error: the call returns 0 and clears what model 24
  // had filled in. 32 belongs here although a request for 36 is stored as 32.
  for (int model : {0, 32, 99}) {
    ASSERT_EQ(VORNA_InitializeInitStructure(&s, model), 0);
    EXPECT_EQ(s.systemType + s.applicationType + s.imuKind + s.noiseClass + s.platformMount + s.vehicleType,
              0);
    EXPECT_EQ(state.configuration.systemModel, 0);
  }
  ASSERT_EQ(VORNA_InitializeInitStructure(&s, 36), 0);
  EXPECT_EQ(s.imuKind, 9);
  EXPECT_EQ(state.configuration.systemModel, 32);
  ASSERT_EQ(VORNA_InitializeInitStructure(&s, 14), 0);
  EXPECT_EQ(s.vehicleType, 3);
  ASSERT_EQ(VORNA_InitializeInitStructure(&s, 19), 0);
  EXPECT_EQ(s.platformMount, 1);
  // A null record gives 2 here, whereas VORNA_Initialize answers a null record with 3.
  EXPECT_EQ(VORNA_InitializeInitStructure(nullptr, 6), 2);
}

TEST_F(LifeCycle, DefaultsOfTheRecords) {
  EXPECT_DOUBLE_EQ(extended.horizontalPositionSd, 50.0);
  EXPECT_EQ(extended.altitudeSd, 10.0);
  EXPECT_EQ(extended.velocitySd[2], 0.1);
  EXPECT_EQ(extended.levelSd, 5 * kDeg);
  EXPECT_DOUBLE_EQ(extended.headingSd, 60 * kDeg);
  EXPECT_EQ(extended.headingAlignment, 1);
  EXPECT_EQ(extended.stateGroupSwitches[22], 0);

  VORNA_ZuptDescriptor zupt;
  ASSERT_EQ(VORNA_InitializeZuptDescriptor(&zupt), 0);
  EXPECT_EQ(zupt.mode, 2);
  EXPECT_EQ(zupt.noiseSd, 0.0001);
  VORNA_PrepareSigilData sigil;
  ASSERT_EQ(VORNA_PrepareSigilDataInitialize(&sigil), 0);
  EXPECT_EQ(sigil.imuPeriod, 0.01);
  EXPECT_EQ(sigil.block208[8], 0.0);
}

// Reads the values as they stand after SetUp, before any VORNA_Initialize, so they are the
// starting point that a run's configuration is built on.
TEST_F(LifeCycle, WholeStateInitialisationStartValues) {
  const SensorConfiguration& sc = state.sensorConfiguration;
  EXPECT_EQ(sc.rejectionThreshold[0], 0.0);
  EXPECT_EQ(sc.rejectionThreshold[1], 5.0);
  EXPECT_EQ(sc.rejectionThreshold[99], 5.0);
  EXPECT_EQ(sc.secondThreshold[57], 3.0);
  EXPECT_EQ(sc.speedMode[22], 2);
  EXPECT_EQ(sc.distanceMode, 2);
  EXPECT_EQ(sc.speedMisalignment[5][0], 1.0);
  EXPECT_EQ(sc.distanceParamQuaternion[1][0], 1.0);
  EXPECT_EQ(sc.minimumSdActive.altitude[3], 0.001);
  EXPECT_EQ(sc.maximumSdActive.distance, 1000000.0);
  EXPECT_EQ(state.configuration.atmosphericPressure, 101325.0);
  EXPECT_EQ(state.configuration.waterDensity, 1000.0);
  EXPECT_EQ(state.configuration.altitudeMode, 1);

  // The slot number selects a sensor kind and the index within that kind: slot 5 is number 3 of
  // kind 1, slot 39 number 8 of kind 4.
  const SensorSlot* slots = state.sensorSlots.slots;
  EXPECT_EQ(slots[5].kind, 1);
  EXPECT_EQ(slots[5].index, 3);
  EXPECT_EQ(slots[6].kind, 4);
  EXPECT_EQ(slots[29].kind, 2);
  EXPECT_EQ(slots[29].index, 19);
  EXPECT_EQ(slots[39].kind, 4);
  EXPECT_EQ(slots[39].index, 8);
  EXPECT_EQ(slots[57].kind, 10);
  EXPECT_EQ(slots[90].kind, 12);
  EXPECT_EQ(slots[90].index, 32);
  EXPECT_EQ(slots[99].kind, 15);
  // Leads back into the slot table: slot 57 is the kind 10 entry checked above.
  EXPECT_EQ(state.zupt.kindSlots[5], 57);

  const KalmanState& k = state.core.kalman;
  EXPECT_EQ(k.layout.stateCount, 10);
  // Two sigma points per state and a central one: 2 * 10 + 1 = 21.
  EXPECT_EQ(k.layout.sigmaPointCount, 21);
  EXPECT_EQ(k.layout.considerGroupActive[1], 1);
  EXPECT_EQ(k.layout.considerGroupActive[2], 0);
  EXPECT_EQ(k.errorModel, 1);
  EXPECT_DOUBLE_EQ(k.headingVariance, 3.141592653589793);
  EXPECT_EQ(state.core.strapdown.attitudeQuat[0], 1.0);
  EXPECT_EQ(state.core.histories.newestIndex[0], 952);
  EXPECT_EQ(state.core.histories.newestIndex[3], 22);
  EXPECT_EQ(state.core.aidingData.perSlotCodes[3][98], 5);
  EXPECT_EQ(state.core.accumulation.sampleWeight, 0.5);
  EXPECT_EQ(state.core.correctedNavigation.outputEnable[1], 1);
  EXPECT_EQ(state.core.sigil.firstCall, 1);

  // A NaN compares unequal even to itself, so the bit patterns are compared. This also fixes the
  // sign bit, which is set in all three constants.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(state.nonFinite.nan), 0xFFF8000000000000ULL);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(state.nonFinite.negativeInfinity), 0xFFF0000000000000ULL);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(state.nonFinite.nanSingle), 0xFFC00000U);
  EXPECT_TRUE(std::isnan(state.nonFinite.nan));
}

TEST_F(LifeCycle, KeptSettingsSurviveANewRunAndRunValuesDoNot) {
  // Of the five values changed here, the first three are kept settings and must survive the new
  // run; the lever arm and the pressure belong to the run and must return to their start values.
  state.configuration.computationalOptions[3] = 0;
  state.configuration.minimumSdSetup = kSetupNone;
  state.sensorConfiguration.minimumSdUser.position[2] = 0.7;
  state.sensorConfiguration.positionLeverArm[1][2] = 4.0;
  state.configuration.atmosphericPressure = 90000.0;
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  EXPECT_EQ(state.configuration.computationalOptions[3], 0);
  EXPECT_EQ(state.configuration.minimumSdSetup, kSetupNone);
  EXPECT_EQ(state.sensorConfiguration.minimumSdUser.position[2], 0.7);
  EXPECT_EQ(state.sensorConfiguration.positionLeverArm[1][2], 0.0);
  EXPECT_EQ(state.configuration.atmosphericPressure, 101325.0);
}

TEST_F(LifeCycle, ActiveSdTablesFollowTheKeptSetUp) {
  // The set-up choice is applied inside VORNA_PreInitialize, which fills the active tables, so it
  // has to be written before that call.
  state.configuration.minimumSdSetup = kSetupNone;
  state.configuration.maximumSdSetup = kSetupDefault;
  state.sensorConfiguration.maximumSdUser.speed[4] = 3.0;
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  EXPECT_EQ(state.sensorConfiguration.minimumSdActive.position[0], 0.0);
  EXPECT_EQ(state.sensorConfiguration.minimumSdActive.distance, 0.0);
  // The 3.0 in the user table has no effect under the default set-up; it reaches the active table
  // further down, once the user set-up is chosen.
  EXPECT_EQ(state.sensorConfiguration.maximumSdActive.speed[4], 1000000.0);
  state.configuration.minimumSdSetup = kSetupUser;
  state.configuration.maximumSdSetup = kSetupUser;
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  // This test writes nothing to the user minimum table, so 0.03 is what that table already held.
  EXPECT_EQ(state.sensorConfiguration.minimumSdActive.position[0], 0.03);
  EXPECT_EQ(state.sensorConfiguration.maximumSdActive.speed[4], 3.0);
}

TEST_F(LifeCycle, InitializeCopiesAndDerivesTheConfiguration) {
  init.imuRate = 200;
  init.systemType = 3;
  init.internalSensorFrame = 1;
  init.smoothingDisabled = 1;
  init.backwardRun = 0x100;  // only the low byte counts
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  const ConfigurationState& c = state.configuration;
  EXPECT_EQ(c.imuRate, 200);
  // 200 samples at 200 Hz make a Kalman period of one second; the 20 samples of a frame update
  // make 0.1 s.
  EXPECT_EQ(c.kalmanImuCount, 200);
  EXPECT_EQ(VORNA_GetKalmanImuCount(), 200);
  EXPECT_EQ(c.frameUpdateImuCount, 20);
  // Holds the signed IMU period, 1 / 200 s, rather than a bare sign. It is positive because the
  // low byte of 0x100 is zero, which means a forward run.
  EXPECT_DOUBLE_EQ(c.timeDirection, 0.005);
  EXPECT_EQ(c.systemTypeInternal, 4);
  EXPECT_EQ(c.applicationInternal, 2);
  // The flag is the inverse of the request: internalSensorFrame = 1 gives 0.
  EXPECT_EQ(c.internalSensorFrameFlag, 0);
  EXPECT_EQ(c.smoothingFactor, 1.0);
  EXPECT_EQ(c.alignmentState, 0);
  EXPECT_EQ(c.coarseAlignment, 1);
  EXPECT_EQ(c.constantAlignmentDuration, 300.0);
  EXPECT_EQ(state.core.kalman.hypothesisForm, 1);

  VORNA_InitStructure stored{};
  ASSERT_EQ(VORNA_GetInitParameters(&stored), 0);
  // The stored record keeps the raw request, backwardRun = 0x100 included, not the values derived
  // from it.
  EXPECT_EQ(std::memcmp(&stored, &init, sizeof(init)), 0);

  init.imuRate = 400;
  init.backwardRun = 1;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  // A rate of 400 is not refused but replaced by 100. The periods below follow from that rate: 1 /
  // 100 s per sample, 100 samples per Kalman cycle and 10 per frame update, all negative in a
  // backward run.
  EXPECT_EQ(c.imuRate, 100);
  EXPECT_EQ(VORNA_GetKalmanImuCount(), 100);
  EXPECT_DOUBLE_EQ(c.timeDirection, -0.01);
  EXPECT_DOUBLE_EQ(c.signedKalmanPeriod, -1.0);
  EXPECT_DOUBLE_EQ(c.signedFrameUpdatePeriod, -0.1);
}

TEST_F(LifeCycle, TheInitialUncertaintyIsPublishedBeforeTheFirstKalmanCycle) {
  extended.horizontalPositionSd = 3.0;
  extended.altitudeSd = 0.5;
  extended.velocitySd[0] = extended.velocitySd[1] = extended.velocitySd[2] = 0.2;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  double covariance[28] = {};
  ASSERT_EQ(VORNA_GetRawCovStates(covariance), 0);
  // Position in rad², altitude in m², velocity in (m/s)², as the user SD getters take them.
  EXPECT_NEAR(std::sqrt(covariance[0]) * 6378137.0, 3.0, 0.05);
  EXPECT_NEAR(std::sqrt(covariance[4]) * 6378137.0, 3.0, 0.05);
  EXPECT_NEAR(std::sqrt(covariance[9]), 0.5, 1e-3);
  EXPECT_NEAR(std::sqrt(covariance[10]), 0.2, 1e-3);
  EXPECT_GT(covariance[19], 0.0);
}

TEST_F(LifeCycle, HeadingAlignmentThreshold) {
  // The limit is strict: exactly 2 deg still asks for a heading alignment, and 1.9 deg does not.
  extended.headingSd = 0.034906585039886556;  // exactly 2 deg
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(extended.headingAlignment, 1);
  EXPECT_EQ(init.alignmentState, 0);
  EXPECT_EQ(state.libraryConstants.initialUncertainty.headingAligned, extended.headingSd);

  extended.headingSd = 1.9 * kDeg;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  // The decision is written back into the caller's records. An init reused for a later call
  // therefore carries alignment state 4 until the caller sets it again.
  EXPECT_EQ(extended.headingAlignment, 0);
  EXPECT_EQ(init.alignmentState, 4);
  EXPECT_EQ(state.configuration.alignmentState, 4);
  EXPECT_EQ(state.configuration.coarseAlignment, 0);
  EXPECT_EQ(state.configuration.headingKnown, 1);
  EXPECT_EQ(state.core.imuStep.phaseWord, 5);
  const InitialUncertainty& u = state.libraryConstants.initialUncertainty;
  // Without an alignment the given SD goes to the not-aligned entry and the aligned one becomes
  // zero; in the first call above it went to the aligned entry.
  EXPECT_EQ(u.headingNotAligned, 1.9 * kDeg);
  EXPECT_EQ(u.headingAligned, 0.0);
  EXPECT_EQ(u.headingAlignedFloor, 0.0);
  EXPECT_EQ(u.headingNotAlignedFloor, 1.9 * kDeg);  // raised to 5 deg, then lowered to the SD
  EXPECT_EQ(state.core.kalman.hypothesisForm, 0);
}

TEST_F(LifeCycle, FloorsAreRunningMinimaWithinARunOnly) {
  extended.horizontalPositionSd = 5.0;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  const InitialUncertainty& u = state.libraryConstants.initialUncertainty;
  // The floor is kept in radians: 5 m becomes about 7.8e-7.
  EXPECT_DOUBLE_EQ(u.horizontalPositionFloor, 5.0 / 6378137.0);
  extended.horizontalPositionSd = 500.0;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_DOUBLE_EQ(u.horizontalPositionFloor, 5.0 / 6378137.0);  // never raised within the run

  init.imuRate = 1;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  // The frame update rate is limited by the IMU rate as well: 10 Hz cannot be had from one sample
  // per second, so it drops to 1 Hz and an update takes one sample.
  EXPECT_EQ(state.libraryConstants.frameUpdateRate, 1.0);
  EXPECT_EQ(state.configuration.frameUpdateImuCount, 1);

  // A new run starts from the load values, not from what the previous run left.
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  EXPECT_DOUBLE_EQ(u.horizontalPositionFloor, 50.0 / 6378137.0);
  EXPECT_EQ(state.libraryConstants.frameUpdateRate, 10.0);
  EXPECT_EQ(VORNA_GetKalmanImuCount(), 100);
  VORNA_ExtendedInitStructure fresh{};
  ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&fresh), 0);
  // The defaults of a new record are back at 50 m too, untouched by the 5 m and 500 m used before.
  EXPECT_DOUBLE_EQ(fresh.horizontalPositionSd, 50.0);
}

TEST_F(LifeCycle, SmallPositionSdPullsTheHorizontalVelocityFloorsDown) {
  init.systemType = 3;       // internal 4
  init.applicationType = 1;  // internal 2
  extended.horizontalPositionSd = 4.0;
  extended.velocitySd[1] = 2.0;  // no longer equal to its floor: kept
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  const InitialUncertainty& u = state.libraryConstants.initialUncertainty;
  // Component 0 still equalled its floor and follows it down to 4.0, the number given as position
  // SD. Component 1 keeps the caller's 2.0, and component 2, the vertical one, keeps its default
  // 0.1.
  EXPECT_EQ(u.velocity[0], 4.0);
  EXPECT_EQ(u.velocity[1], 2.0);
  EXPECT_EQ(u.velocity[2], 0.1);
  EXPECT_EQ(u.velocityFloor[0], 4.0);
}

TEST_F(LifeCycle, PreCorrectionDoesNotOutliveItsRun) {
  extended.imuPreCorrection = 1;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(state.configuration.imuPreCorrectionEnabled, 1);
  // Switching the request off does not switch the correction off: a later initialisation can set
  // the flag but not clear it. It takes VORNA_PreInitialize to do that.
  extended.imuPreCorrection = 0;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(state.configuration.imuPreCorrectionEnabled, 1);  // not cleared within the run
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(state.configuration.imuPreCorrectionEnabled, 0);
}

// A run's GNSS quality filter ends with it: the next run weighs every quality again.
TEST_F(LifeCycle, TheGnssQualityFilterDoesNotOutliveItsRun) {
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  const double quality = 1.0;
  // Choosing a quality by name also moves the set-up from default to user; the new run must undo
  // that choice.
  ASSERT_EQ(VORNA_SetAdvancedParameterValue("QualFilter.GNSS1", &quality), 0);
  EXPECT_EQ(state.configuration.gnssQualitySetup, kSetupUser);
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  EXPECT_EQ(state.configuration.gnssQualitySetup, kSetupDefault);
  VORNA_SensorCode setup = 0;
  ASSERT_EQ(VORNA_GetGnssQualFilterSetup(&setup), 0);
  EXPECT_EQ(setup, VORNA_SensorCode{0x64666C74});  // "dflt"
}

TEST_F(LifeCycle, RefusedInitialisationChangesNothing) {
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  // Copies, not references, taken after an accepted initialisation: they are what the state must
  // still equal after each refused call.
  const VORNA_InitStructure storedInit = state.initParameters;
  const ConfigurationState storedConfiguration = state.configuration;
  const LibraryConstants storedConstants = state.libraryConstants;
  const KalmanStateLayout storedLayout = state.core.kalman.layout;
  auto unchanged = [&] {
    EXPECT_EQ(std::memcmp(&storedInit, &state.initParameters, sizeof(storedInit)), 0);
    EXPECT_EQ(std::memcmp(&storedConfiguration, &state.configuration, sizeof(storedConfiguration)), 0);
    EXPECT_EQ(std::memcmp(&storedConstants, &state.libraryConstants, sizeof(storedConstants)), 0);
    EXPECT_EQ(std::memcmp(&storedLayout, &state.core.kalman.layout, sizeof(storedLayout)), 0);
  };

  // These records differ from the accepted ones in several values, so a call that wrote part of
  // its result before refusing would show up. A heading SD of 0.001 rad, about 0.06 deg, would
  // also switch the heading alignment off.
  VORNA_InitStructure other = init;
  other.imuRate = 50;
  VORNA_ExtendedInitStructure low = extended;
  low.horizontalPositionSd = 1.0;
  low.headingSd = 0.001;
  EXPECT_EQ(VORNA_Initialize(nullptr, &low), 3);
  // A refusal leaves the caller's records alone as well: the alignment decision is not written
  // back.
  EXPECT_EQ(low.headingAlignment, 1);
  EXPECT_EQ(VORNA_Initialize(&other, nullptr), 3);
  EXPECT_EQ(other.alignmentState, 0);
  unchanged();

  other.platformMount = 2;
  EXPECT_EQ(VORNA_Initialize(&other, &low), 2);
  EXPECT_EQ(other.alignmentState, 0);
  unchanged();

  // The mount is put right again so that the beacon group alone causes the refusal: 10 + 30 = 40
  // states, above the 26 the store holds.
  other.platformMount = 0;
  low.stateGroupSwitches[7] = 1;  // 30 beacon states
  EXPECT_EQ(VORNA_Initialize(&other, &low), 2);
  unchanged();
}

TEST_F(LifeCycle, CapacityOfTheLayoutAtInitialisation) {
  // 16 optional states fill the store exactly (alignment state 2: no heading hypotheses).
  init.alignmentState = 2;
  for (int s : {0, 1, 2, 3, 4, 14}) extended.stateGroupSwitches[s] = 1;  // 3+3+3+3+1+1
  extended.stateGroupSwitches[5] = 1;                                    // +2
  EXPECT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(state.core.kalman.layout.stateCount, 26);
  EXPECT_EQ(state.core.kalman.layout.sigmaPointCount, 53);
  // The divisor is twice the state count: 2 * 26 = 52.
  EXPECT_EQ(state.core.kalman.weights.wm, 0.5 / 52.0);
  extended.stateGroupSwitches[9] = 1;  // one more
  // 27 states are refused, and the layout of the last accepted call stays in force.
  EXPECT_EQ(VORNA_Initialize(&init, &extended), 2);
  EXPECT_EQ(state.core.kalman.layout.stateCount, 26);

  // Heading hypotheses (alignment state 0 or 1) hold at most 12 states: a gyrocompass with more aligns
  // without them, its groups estimated from the start.
  std::memset(extended.stateGroupSwitches, 0, sizeof(extended.stateGroupSwitches));
  extended.stateGroupSwitches[0] = 1;
  init.alignmentState = 1;
  EXPECT_EQ(VORNA_Initialize(&init, &extended), 0);
  // 10 + 3 = 13 states exceed the 12 that hypotheses allow. Unlike an overfull store this is not
  // refused: the call succeeds and the hypotheses are left out.
  EXPECT_EQ(state.core.kalman.hypothesisForm, 0);
  EXPECT_EQ(state.core.kalman.hypothesisEnabled[1], 0);
  EXPECT_EQ(state.core.kalman.layout.stateCount, 13);
  init.alignmentState = 2;
  EXPECT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(state.core.kalman.hypothesisForm, 0);
  EXPECT_EQ(state.core.kalman.hypothesisEnabled[0], 1);
  EXPECT_EQ(state.core.kalman.hypothesisEnabled[1], 0);
  init.alignmentState = 0;
  extended.headingSd = 1.0 * kDeg;  // no heading alignment: alignment state 4, no hypotheses
  EXPECT_EQ(VORNA_Initialize(&init, &extended), 0);
  std::memset(extended.stateGroupSwitches, 0, sizeof(extended.stateGroupSwitches));
  extended.stateGroupSwitches[8] = 1;  // 2 states fit beside the hypotheses
  extended.headingSd = 10 * kDeg;
  // The previous call started with a heading SD of 1 deg and so wrote alignment state 4 into init.
  // Without this line the run would not begin as a heading alignment.
  init.alignmentState = 0;
  EXPECT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(state.core.kalman.hypothesisForm, 1);
}

TEST_F(LifeCycle, SnapshotBringsEveryItemBackToItsOwnPlace) {
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  SensorConfiguration& sc = state.sensorConfiguration;
  // Scattered elements get values that differ from their defaults, so an item restored to a
  // neighbouring place, or not at all, is caught. The misalignment keeps unit norm: 0.36 + 0.64 =
  // 1.
  sc.gnssQualityUser[2][1] = 1;  // third receiver
  sc.gnssQualityUser[4][3] = 1;
  sc.speedMisalignment[3][0] = 0.6;
  sc.speedMisalignment[3][3] = 0.8;
  sc.speedScaleFactor[12] = 1.001;
  sc.depthOffset[8] = -0.4;
  sc.altitudeLeverArm[4][0] = 1.5;
  sc.rejectionThreshold[41] = 7.0;
  state.zupt.kinds[0].noiseSd[1] = 0.005;
  state.zupt.velocityNoiseVariance = 1.2e-9;
  state.sensorActive.flags[52] = 1;
  state.configuration.waterDensity = 1025.0;
  state.configuration.geoidHeight = 45.0;
  state.configuration.atmosphericPressure = 99000.0;
  const SensorConfiguration savedSensors = sc;

  ASSERT_EQ(VORNA_SaveVornaConfig(), 0);
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  // Proves that the new run really wiped the values; otherwise the checks after the restore would
  // pass on leftovers.
  EXPECT_EQ(sc.speedScaleFactor[12], 0.0);
  EXPECT_EQ(state.configuration.waterDensity, 1000.0);
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  // Restoring comes after VORNA_Initialize, so the saved values have the last word over those of
  // the new run.
  ASSERT_EQ(VORNA_RestoreVornaConfig(), 0);

  EXPECT_EQ(std::memcmp(&savedSensors, &sc, sizeof(sc)), 0);
  EXPECT_EQ(sc.gnssQualityUser[2][1], 1);
  EXPECT_EQ(sc.gnssQualityUser[4][3], 1);
  EXPECT_EQ(state.zupt.kinds[0].noiseSd[1], 0.005);
  EXPECT_EQ(state.zupt.velocityNoiseVariance, 1.2e-9);
  EXPECT_EQ(state.sensorActive.flags[52], 1);
  EXPECT_EQ(state.configuration.waterDensity, 1025.0);
  EXPECT_EQ(state.configuration.atmosphericPressure, 99000.0);
  EXPECT_EQ(state.configuration.geoidHeight, 45.0);
  // The test sets the height directly and not this flag, so the flag comes with the restore.
  EXPECT_EQ(state.configuration.geoidHeightSet, 1);
}

TEST_F(LifeCycle, TerminateTwiceAndTheStaticEntries) {
  // Ending an ended run is accepted; TearDown then makes a third call. The setters below still
  // work after it, and the state can still be read.
  EXPECT_EQ(VORNA_Terminate(), 0);
  EXPECT_EQ(VORNA_Terminate(), 0);
  EXPECT_EQ(VORNA_PostInitialize(), 0);
  EXPECT_EQ(VORNA_SetCelerity(1.5, 2), 0);
  EXPECT_EQ(VORNA_SetEmulationMode(1), 0);
  EXPECT_EQ(state.configuration.emulationMode, 1);
  EXPECT_STREQ(VORNA_GetVornaVersion(), "2.23.3:12");
}

}  // namespace

// The heading a run started without, as its hypotheses end: the initialisation's with every heading
// correction applied since, whether still pending in the estimate or folded into the strapdown.
TEST_F(LifeCycle, TheStartHeadingTakesEveryHeadingCorrectionPendingOrFolded) {
  init.heading = 0.3;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  std::int32_t outcome = -1;
  double heading = 0.0, sd = 0.0;
  ASSERT_EQ(VORNA_GetHeadingHypothesisOutcome(&outcome, &heading, &sd), 0);
  // Outcome 1 means the hypotheses are still running. The others appear below: 2 when one was
  // chosen, 3 when the phase ended undecided, 0 when the run started without any.
  EXPECT_EQ(outcome, 1);
  EXPECT_NEAR(heading, 0.3, 1e-9);

  // A 40° heading correction in the estimate, then folded by a reset: the start heading moves by it once.
  KalmanState& k = state.core.kalman;
  // State 9 is the heading error in degrees. The estimate and the accumulated correction are set
  // together, as a filter update would leave them pending.
  k.sigmaPoints.column(0)[9] = 40.0;
  k.cumulativeCorrection[9] = 40.0;
  double pending = 0.0;
  ASSERT_EQ(VORNA_GetHeadingHypothesisOutcome(&outcome, &pending, &sd), 0);
  EXPECT_NEAR(std::fabs(pending - 0.3), 40.0 * kDeg, 1e-6);
  vorna_foldEstimate(state);
  EXPECT_NEAR(k.cumulativeCorrection[9], 0.0, 1e-9);
  double folded = 0.0;
  ASSERT_EQ(VORNA_GetHeadingHypothesisOutcome(&outcome, &folded, &sd), 0);
  // The fold moves the 40 deg from the estimate into the strapdown and clears the pending part.
  // The reported heading must not change: neither lost nor counted twice.
  EXPECT_NEAR(folded, pending, 1e-6);

  // The phase ended: chosen by the fixes, or on the main filter's heading when they told none apart.
  k.hypothesisForm = 0;
  ASSERT_EQ(VORNA_GetHeadingHypothesisOutcome(&outcome, &heading, &sd), 0);
  EXPECT_EQ(outcome, 2);
  k.hypothesesUndecided = 1;
  ASSERT_EQ(VORNA_GetHeadingHypothesisOutcome(&outcome, &heading, &sd), 0);
  EXPECT_EQ(outcome, 3);

  // A heading known to within 2° starts in navigation, without hypotheses.
  extended.headingSd = 1.0 * kDeg;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  ASSERT_EQ(VORNA_GetHeadingHypothesisOutcome(&outcome, &heading, &sd), 0);
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(VORNA_GetHeadingHypothesisOutcome(nullptr, &heading, &sd), 2);
}

// A reset keeps the navigation histories, every value moved with the solution as the strapdown solution
// moves. It used to empty them but for the two values of its own instant: the odometer, whose model reads
// the second before its measurement, was then refused at the cycles after every reset (a tactical land
// vehicle without fixes resets every four seconds and lost half its odometer measurements).
TEST_F(LifeCycle, AResetKeepsTheHistoriesMovedWithTheSolution) {
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  NavigationHistoryState& h = state.core.histories;
  const std::uint16_t cycle = state.configuration.kalmanImuCount;
  const double rate[3] = {0.0, 0.0, 0.01}, quat[4] = {1.0, 0.0, 0.0, 0.0}, velocity[3] = {3.0, 1.0, 0.0};
  const HistorySample sample{rate, quat, quat, velocity, 12.0, velocity};
  // Thirty seconds of samples, the last one closing a Kalman cycle.
  const std::uint32_t samples = 30U * cycle;
  // Counting starts at 1, so the flag is true on the last sample of each cycle and the final
  // sample closes the thirtieth.
  for (std::uint32_t c = 1; c <= samples; ++c) vorna_writeNavigationHistories(c, c % cycle == 0, sample, h);
  const int count = vorna_historyValueCount(h, velocitySignal);
  // With two values or fewer the test could not tell a kept history from one emptied down to the
  // reset's own instant.
  ASSERT_GT(vorna_historyValueCount(h, velocitySignal), 2);
  StrapdownState& sd = state.core.strapdown;
  // The strapdown gets the same velocity and altitude as the samples. After the fold every history
  // value must then equal the strapdown's, because both were moved by the same correction.
  for (int i = 0; i < 3; ++i) sd.velocity[i] = velocity[i];
  sd.altitude = 12.0;
  KalmanState& k = state.core.kalman;
  k.sigmaPoints.column(0)[3] = 2.0;  // altitude error, m
  k.sigmaPoints.column(0)[4] = 0.5;  // velocity error, m/s
  vorna_foldEstimate(state);
  // Guards the comparisons below: had the fold moved nothing, they would hold trivially.
  ASSERT_NE(sd.velocity[0], velocity[0]);
  EXPECT_EQ(vorna_historyValueCount(h, velocitySignal), count);
  for (int i = 0; i < count; ++i) {
    const double* v = vorna_historyValue(h, velocitySignal, i);
    ASSERT_NE(v, nullptr);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(v[j], sd.velocity[j], 1e-12) << i;
  }
  for (int i = 0; i < vorna_historyValueCount(h, altitudeSignal); ++i)
    EXPECT_NEAR(vorna_historyValue(h, altitudeSignal, i)[0], sd.altitude, 1e-12) << i;
  // A measurement of the second before the reset still finds its navigation.
  double v[3];
  const double period = 1.0;
  EXPECT_EQ(vorna_lookupVectorHistory(vorna_historyView(h, velocitySignal), -period + 1.0, period,
                                      kFineHistorySpan, kVectorCoarseSpan, v),
            lookupInterpolated);
  // All stored velocities are equal, so interpolating between any two of them must give the
  // strapdown velocity again.
  EXPECT_NEAR(v[0], sd.velocity[0], 1e-12);
}
