/*
 * Pins down which rule codes the sensors, the mount and the INS report, in which order and against
 * which object. Several tests spoil chosen inputs with one shared unreadable value, run F_check
 * with basic or advanced options and compare the violation list with literal codes. The others
 * cover type names and the two-way link between DVL partners through relinking, destruction,
 * copying and assignment. As the codes are written out as numbers, renumbering a rule or
 * reordering a check makes a test here fail.
 */
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/gyro_stabilized_mount.h"
#include "business/sensors/ins.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "business/tests/violation_matchers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Business::_S_checkOptions;
using Business::TRuleViolationList;
using Business_Inertial::CDvl;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;

// Text that does not read as a number, so an input holding it is invalid and its rule must fire.
const TInput s_bad("not a number");
// The two option sets differ in one flag, which decides whether the advanced-only rules run.
const _S_checkOptions s_basic{false};
const _S_checkOptions s_advanced{true};

TEST(Sensors, NewGpsNeedsOnlyALabel)
{
    Business_Inertial::CGps gps;
    TRuleViolationList violations;
    EXPECT_FALSE(gps.F_check(s_basic, violations));
    // The object is compared as well as the code: the label rule must name the sensor that lacks
    // the label.
    EXPECT_EQ(codesAndObjects(violations), (std::vector<TCodeAndObject>{{50, &gps}}));
    EXPECT_EQ(violations[0].F_getMessage(), "The 'label' member of the aiding sensor is mandatory.");

    gps.P_setLabel("GPS1");
    violations.clear();
    EXPECT_TRUE(gps.F_check(s_basic, violations));
    // The repeated call on the same list shows that a passing check adds nothing and does not
    // alter the outcome of the next one.
    EXPECT_TRUE(gps.F_check(s_basic, violations));
    EXPECT_TRUE(violations.empty());
}

TEST(Sensors, EmLogReportsEveryBrokenRuleInOrder)
{
    // The log has no label and five bad inputs, and six violations are expected, so no failure may
    // cut the check short.
    Business_Inertial::CEmLog log;
    log.P_setScaleFactor(s_bad);
    log.P_setBias(s_bad);
    log.F_getLeverArm().P_setXv2(s_bad);
    log.F_getMisalignment().P_setXv1(s_bad);
    log.F_getMisalignment().P_setXv3(s_bad);
    // The lever arm and the misalignment are objects of their own and appear in the violations in
    // place of the log that holds them.
    const auto* arm = &log.F_getLeverArm();
    const auto* mis = &log.F_getMisalignment();

    TRuleViolationList violations;
    EXPECT_FALSE(log.F_check(s_advanced, violations));
    EXPECT_EQ(
        codesAndObjects(violations),
        (std::vector<TCodeAndObject>{{50, &log}, {46, &log}, {15, arm}, {17, mis}, {19, mis}, {48, &log}}));

    violations.clear();
    // The basic run drops only the last violation, 48, which is the bias; the other five keep
    // their order.
    EXPECT_FALSE(log.F_check(s_basic, violations));
    EXPECT_EQ(codesOf(violations), (std::vector<uint32_t>{50, 46, 15, 17, 19}));
}

TEST(Sensors, CheckOrderOfEachKind)
{
    struct _S_case
    {
        // Shown by SCOPED_TRACE, so that a failure inside the loop tells which row it belongs to.
        const char* name;
        std::unique_ptr<Business_Inertial::CAidingSensor> sensor;
        _S_checkOptions options;
        std::vector<uint32_t> codes;
    };
    auto dvl = std::make_unique<CDvl>();
    dvl->P_setScaleFactor(s_bad);
    dvl->F_getLeverArm().P_setXv3(s_bad);
    dvl->F_getMisalignment().P_setXv2(s_bad);
    dvl->F_getSpeedBias().P_setXv2(s_bad);
    // Copied after the inputs were spoiled and before dvl is moved into the table, so both rows
    // start from the same bad values and differ only in their options.
    auto dvlBasic = std::make_unique<CDvl>(*dvl);

    auto dmi = std::make_unique<Business_Inertial::CDmi>();
    dmi->P_setLabel("odo");
    dmi->P_setScaleFactor(s_bad);
    dmi->F_getLeverArm().P_setXv1(s_bad);
    dmi->F_getMisalignment().P_setXv2(s_bad);

    auto blankDepth = std::make_unique<Business_Inertial::CDepthSensor>();
    blankDepth->P_setLabel("depth");
    // A space and a tab count as no offset given, which is allowed, while the unreadable text
    // given to badDepth below is reported as 47.
    blankDepth->P_setDepthOffset(TInput(" \t"));
    auto badDepth = std::make_unique<Business_Inertial::CDepthSensor>();
    badDepth->P_setDepthOffset(s_bad);
    badDepth->F_getLeverArm().P_setXv1(s_bad);

    // All three axes are bad, to show that the lever arm reports each one, 14, 15 and 16, and does
    // not stop at the first.
    auto usbl = std::make_unique<Business_Inertial::CUsbl>();
    usbl->F_getLeverArm().P_setXv1(s_bad);
    usbl->F_getLeverArm().P_setXv2(s_bad);
    usbl->F_getLeverArm().P_setXv3(s_bad);

    auto rangeMeter = std::make_unique<Business_Inertial::CRangeMeter>();
    rangeMeter->P_setLabel("rm");

    _S_case cases[] = {
        {"dvl advanced", std::move(dvl), s_advanced, {50, 46, 16, 18, 52}},
        {"dvl basic skips the speed bias", std::move(dvlBasic), s_basic, {50, 46, 16, 18}},
        {"dmi", std::move(dmi), s_basic, {46, 14, 18}},
        {"depth offset blank is not given", std::move(blankDepth), s_basic, {}},
        {"depth offset unread", std::move(badDepth), s_basic, {50, 47, 14}},
        {"usbl", std::move(usbl), s_basic, {50, 14, 15, 16}},
        {"range meter", std::move(rangeMeter), s_basic, {}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TRuleViolationList violations;
        // The expected result follows from the codes: F_check must return true exactly when the
        // row lists none.
        EXPECT_EQ(c.sensor->F_check(c.options, violations), c.codes.empty());
        EXPECT_EQ(codesOf(violations), c.codes);
    }
}

TEST(Sensors, SpeedBiasViolationNamesTheSpeedBias)
{
    CDvl dvl;
    dvl.P_setLabel("dvl");
    dvl.F_getSpeedBias().P_setXv2(s_bad);
    TRuleViolationList violations;
    // The basic check passes and leaves the list empty, so the advanced check can use it without a
    // clear; 52 is then its only entry.
    EXPECT_TRUE(dvl.F_check(s_basic, violations));
    EXPECT_FALSE(dvl.F_check(s_advanced, violations));
    EXPECT_EQ(codesAndObjects(violations), (std::vector<TCodeAndObject>{{52, &dvl.F_getSpeedBias()}}));
}

TEST(Sensors, MountAndInsChecks)
{
    Business_Inertial::CGyroStabilizedMount mount;
    // The vehicle arm is spoiled before the body arm, yet 16 from the body must come before 14
    // from the vehicle: the order comes from F_check, not from the setters.
    mount.F_getVehicleLeverArm().P_setXv1(s_bad);
    mount.F_getBodyLeverArm().P_setXv3(s_bad);
    mount.F_getBodyMisalignment().P_setXv2(s_bad);
    mount.F_getVehicleMisalignment().P_setXv1(s_bad);
    TRuleViolationList violations;
    EXPECT_FALSE(mount.F_check(s_basic, violations));
    EXPECT_EQ(
        codesAndObjects(violations),
        (std::vector<TCodeAndObject>{{16, &mount.F_getBodyLeverArm()}, {14, &mount.F_getVehicleLeverArm()}}));
    violations.clear();
    EXPECT_FALSE(mount.F_check(s_advanced, violations));
    // The advanced run appends the misalignments after the arms, again body first: 18 for the
    // body's second value, then 17 for the vehicle's first.
    EXPECT_EQ(codesOf(violations), (std::vector<uint32_t>{16, 14, 18, 17}));

    Business_Inertial::CIns ins;
    violations.clear();
    EXPECT_TRUE(ins.F_check(s_basic, violations));
    ins.F_getFineMisalignment().P_setXv3(s_bad);
    // The fine misalignment is checked even with basic options, unlike the misalignments of the
    // mount.
    EXPECT_FALSE(ins.F_check(s_basic, violations));
    EXPECT_EQ(codesAndObjects(violations), (std::vector<TCodeAndObject>{{19, &ins.F_getFineMisalignment()}}));
}

TEST(Sensors, TypeNames)
{
    CDvl dvl;
    EXPECT_EQ(dvl.F_getTypeName(), "dvl bottom-track");
    dvl.P_setTrack(CDvl::s_trackWater);
    EXPECT_EQ(dvl.F_getTypeName(), "dvl water-track");
    // A track value that is neither of the known ones is accepted and reads as bottom-track.
    dvl.P_setTrack(7);
    EXPECT_EQ(dvl.F_getTypeName(), "dvl bottom-track");
    EXPECT_EQ(Business_Inertial::CGps().F_getTypeName(), "gps");
    EXPECT_EQ(Business_Inertial::CDepthSensor().F_getTypeName(), "depth sensor");
    EXPECT_EQ(Business_Inertial::CRangeMeter().F_getTypeName(), "range meter");
    EXPECT_EQ(Business_Inertial::CUsbl().F_getTypeName(), "usbl");
    EXPECT_EQ(Business_Inertial::CEmLog().F_getTypeName(), "em log");
    EXPECT_EQ(Business_Inertial::CDmi().F_getTypeName(), "dmi");
    EXPECT_EQ(Business_Inertial::CDepthSensor().F_getDepthSource(),
              Business_Inertial::CDepthSensor::s_sourceDepth);
}

TEST(DvlPartners, RelinkingBreaksTheFormerPair)
{
    CDvl a, b, c;
    a.P_linkWith(&b);
    EXPECT_EQ(a.F_getPartner(), &b);
    EXPECT_EQ(b.F_getPartner(), &a);
    a.P_linkWith(&b); // already partners: nothing changes
    EXPECT_EQ(a.F_getPartner(), &b);
    EXPECT_EQ(b.F_getPartner(), &a);

    // Linking b to c must also clear a's side, or a would go on pointing at a DVL that no longer
    // points back.
    b.P_linkWith(&c);
    EXPECT_EQ(a.F_getPartner(), nullptr);
    EXPECT_EQ(b.F_getPartner(), &c);
    EXPECT_EQ(c.F_getPartner(), &b);

    // Linking with null is how a pair is undone, and it clears both ends.
    c.P_linkWith(nullptr);
    EXPECT_EQ(b.F_getPartner(), nullptr);
    EXPECT_EQ(c.F_getPartner(), nullptr);
}

TEST(DvlPartners, DestroyingOneLeavesNoDanglingPartner)
{
    // Declared outside the inner block so that it outlives its partner, whose destructor has to
    // clear the pointer held here.
    CDvl survivor;
    {
        CDvl doomed;
        survivor.P_linkWith(&doomed);
        ASSERT_EQ(survivor.F_getPartner(), &doomed);
    }
    EXPECT_EQ(survivor.F_getPartner(), nullptr);

    // A copy is not linked, and assigning to a linked DVL keeps its own link.
    CDvl other;
    survivor.P_linkWith(&other);
    {
        const CDvl copy(survivor);
        EXPECT_EQ(copy.F_getPartner(), nullptr);
    }
    EXPECT_EQ(survivor.F_getPartner(), &other);
    CDvl stranger;
    stranger.P_setLabel("x");
    // The assignment takes over the label but not the link. Were the partner copied too, other
    // would still point at survivor while survivor pointed elsewhere.
    survivor = stranger;
    EXPECT_EQ(survivor.F_getLabel(), "x");
    EXPECT_EQ(survivor.F_getPartner(), &other);
    EXPECT_EQ(other.F_getPartner(), &survivor);
}

} // namespace
