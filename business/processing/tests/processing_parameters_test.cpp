/*
 * Tests the rules and the ownership of the processing parameters with GoogleTest. Many cases fill
 * an object with bad inputs, call F_check and compare the violation codes, often with the objects
 * they belong to, in exact order, so a change in the order of checks breaks them as surely as a
 * lost rule. Others cover adding and removing parts, replacing sensor parameters, and deep copies.
 * F_check collects into the list it is given, so a test clears a filled list before it checks
 * again. The bad, blank and zero inputs at the top are shared by the tests.
 */
#include "business/processing/output_parameters.h"
#include "business/processing/vorna_adv_parameter_group_def.h"
#include "business/processing/vorna_processing_parameters.h"
#include "business/project/qdf_data_file.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dvl.h"
#include "business/sensors/gps.h"
#include "business/sensors/usbl.h"
#include "business/tests/violation_matchers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Business::_S_checkOptions;
using Business::TRuleViolationList;
using Business_Processing::CProcessingTime;
using Business_Processing::CUserProcessingPeriod;
using namespace Business_Processing_Ins;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TTimeInput = CUserProcessingPeriod::TTimeInput;
using Tools_DateTime::CDateTimeSpan;

// Text without a value: not blank, and refused wherever the input is checked.
const TInput s_bad("??");
// A space alone counts as blank: fine for an optional accuracy, refused for a single angle among
// filled ones.
const TInput s_blank(" ");
const TInput s_zero("0", 0.0);

// Builds a period from whole seconds. The span takes ticks of 100 ns, 10,000,000 to the second, so
// period(1, 2) runs from 10,000,000 to 20,000,000 ticks. The texts f and t let later tests see
// that both ends were taken over.
CUserProcessingPeriod period(int64_t fromSeconds, int64_t toSeconds)
{
    return CUserProcessingPeriod(TTimeInput("f", CProcessingTime(CDateTimeSpan(fromSeconds * 10000000))),
                                 TTimeInput("t", CProcessingTime(CDateTimeSpan(toSeconds * 10000000))));
}

// Parameters straight from the constructor have to pass, open processing period included.
TEST(ProcessingParameters, NewParametersPass)
{
    CVornaProcessingParameters parameters;
    TRuleViolationList violations;
    EXPECT_TRUE(parameters.F_check({}, violations));
    EXPECT_TRUE(violations.empty());
    EXPECT_EQ(parameters.F_getAlgorithm(), CVornaProcessingParameters::s_algorithmOptimized);
    EXPECT_TRUE(parameters.F_getProcessingPeriod().F_getFrom().F_getValue().F_isUndefined());

    // A position alone is not checked; the user-defined position mode makes it count.
    parameters.F_getInitialConditions().P_setPosition(s_bad, TInput(2.0), s_bad);
    EXPECT_TRUE(parameters.F_check({}, violations));
    parameters.F_getInitialConditions().P_setPositionMode(CInitialConditions::s_positionUserDefined);
    EXPECT_FALSE(parameters.F_check({}, violations));
    // Code 20 is the latitude and 23 the altitude; the longitude of 2.0 is valid, so 21 is absent.
    EXPECT_EQ(codesAndObjects(violations),
              (std::vector<TCodeAndObject>{{20, &parameters.F_getInitialConditions()},
                                           {23, &parameters.F_getInitialConditions()}}));
}

// Breaks many parts in one go and pins the order in which their violations appear: processing
// period, initial conditions, current, pressure, smoothing time, then the mode periods, the
// sensors and the water.
TEST(ProcessingParameters, CheckOrderOfTheWholeParameters)
{
    CVornaProcessingParameters parameters;
    parameters.P_setProcessingPeriod(CUserProcessingPeriod(TTimeInput("x"), TTimeInput("y")));
    parameters.F_getInitialConditions().P_setAttitude(s_bad, TInput(0.0), TInput(0.0));
    parameters.F_getCurrentModeling().P_setDistance(s_bad);
    parameters.F_getAtmosphericPressure().P_setDefaultValue(s_bad);
    parameters.P_setSmoothingTime(s_bad);
    // A new period has no readable ends, so it brings codes 0 and 1 until both are set.
    CZupt* zupt = parameters.F_newZupt();
    // Runs from 5 s back to 1 s, so the order rule answers with code 2.
    CCalibrationMode* calibration =
        parameters.F_addCalibrationMode(period(5, 1), CCalibrationMode::s_modeFine);
    CAltitudeMode* altitude = parameters.F_addAltitudeMode(period(1, 5), CAltitudeMode::s_modeGps);

    Business_Inertial::CDepthSensor depth;
    auto depthParameters = std::make_unique<CAidingSensorParameters>(&depth);
    // The value is left at its default of 0, which an enabled bound refuses with code 36.
    CMinimumSd* minimumSd = depthParameters->F_addMinimumSd(SensorAxis::all, period(1, 2));
    // Taken before the move, since depthParameters is null afterwards.
    const CAidingSensorParameters* depthParametersSeen = depthParameters.get();
    ASSERT_TRUE(parameters.F_setAidingSensorParameters(std::move(depthParameters)));
    // This method needs at least one profile; none is added, hence code 9.
    parameters.F_getWater().P_setMethod(CWaterParameters::s_methodDensityProfile);
    parameters.F_getHeaveCalculation().F_getCogLeverArm().P_setXv1(s_bad); // never checked here

    TRuleViolationList violations;
    EXPECT_FALSE(parameters.F_check({}, violations));
    const auto& conditions = parameters.F_getInitialConditions();
    EXPECT_EQ(codesAndObjects(violations), (std::vector<TCodeAndObject>{
                                               {0, &parameters},
                                               {1, &parameters},
                                               {25, &conditions},
                                               {6, &parameters.F_getCurrentModeling()},
                                               {7, &parameters.F_getAtmosphericPressure()},
                                               {3, &parameters},
                                               {0, zupt},
                                               {1, zupt},
                                               {2, calibration},
                                               {36, minimumSd},
                                               {9, &parameters.F_getWater()},
                                           }));
    EXPECT_EQ(parameters.F_getAidingSensorParameters(&depth), depthParametersSeen);
    EXPECT_NE(altitude, nullptr);

    // Without an enabled depth sensor, the water is not checked.
    parameters.F_getAidingSensorParameters(&depth)->P_setEnabled(false);
    violations.clear();
    parameters.F_check({}, violations);
    // Code 36 is gone along with 9, because a disabled sensor's own parts are skipped too.
    EXPECT_EQ(codesOf(violations), (std::vector<uint32_t>{0, 1, 25, 6, 7, 3, 0, 1, 2}));
    EXPECT_EQ(violations[5].F_getMessage(), "The smoothing time for INS processing is invalid.");
}

// The start must lie strictly before the end, so equal ends fail with code 2.
TEST(ProcessingParameters, ProcessingPeriodRules)
{
    struct _S_case
    {
        const char* name;
        CUserProcessingPeriod period;
        std::vector<uint32_t> codes;
    };
    // An open end holds an undefined time and still counts as valid, unlike text that cannot be
    // read.
    const TTimeInput open(std::string(), CProcessingTime(CProcessingTime::E_undefined));
    const _S_case cases[] = {
        {"open", {open, open}, {}},
        {"ordered", period(1, 2), {}},
        {"equal", period(2, 2), {2}},
        {"to unread", {open, TTimeInput("z")}, {1}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVornaProcessingParameters parameters;
        parameters.P_setProcessingPeriod(c.period);
        TRuleViolationList violations;
        EXPECT_EQ(parameters.F_check({}, violations), c.codes.empty());
        EXPECT_EQ(codesOf(violations), c.codes);
    }
}

// Every case starts from fresh conditions, so whatever it does not set keeps its default: zero
// values and deviations, blank accuracies.
TEST(InitialConditions, CheckOrderOfEachGroup)
{
    struct _S_case
    {
        const char* name;
        // A plain function pointer is enough: the lambdas below capture nothing and so convert to
        // it.
        void (*set)(CInitialConditions&);
        std::vector<uint32_t> codes;
    };
    const _S_case cases[] = {
        {"position: accuracies blank pass",
         [](CInitialConditions& c) { c.P_setPositionMode(CInitialConditions::s_positionUserDefined); },
         {}},
        {"position: every rule",
         [](CInitialConditions& c)
         {
             c.P_setPositionMode(CInitialConditions::s_positionUserDefined);
             c.P_setPosition(s_bad, s_bad, s_bad);
             // Zero is a readable number but not positive, so it gives 22 between the longitude's
             // 21 and the altitude's 23.
             c.P_setHorizontalAccuracy(s_zero);
             c.P_setVerticalAccuracy(s_bad);
         },
         {20, 21, 22, 23, 24}},
        {"attitude all blank is not checked",
         [](CInitialConditions& c)
         {
             c.P_setAttitude(s_blank, s_blank, s_blank);
             // Bad on purpose: with all three angles blank the accuracy is not reached either.
             c.P_setHeadingAccuracy(s_bad);
         },
         {}},
        {"attitude: every rule",
         [](CInitialConditions& c)
         {
             // One blank angle among filled ones is an error, here code 27 for the roll.
             c.P_setAttitude(s_bad, s_blank, s_bad);
             c.P_setHeadingAccuracy(TInput("-1", -1.0));
             c.P_setRollPitchAccuracy(s_bad);
         },
         {25, 26, 27, 28, 29}},
        {"attitude: accuracies blank and positive",
         [](CInitialConditions& c)
         {
             c.P_setAttitude(TInput(1.0), TInput(2.0), TInput(3.0));
             c.P_setRollPitchAccuracy(TInput("0.1", 0.1));
         },
         {}},
        {"speed: deviations of zero refused",
         [](CInitialConditions& c) { c.P_setSpeed(s_bad, TInput(1.0), s_bad); },
         {30, 34, 31, 33, 35}},
        {"speed: deviations all blank",
         [](CInitialConditions& c)
         {
             // Only the east speed is bad, code 32; the blank deviations in the next call switch
             // off their three checks.
             c.P_setSpeed(TInput(1.0), s_bad, TInput(1.0));
             c.P_setSpeedSd(s_blank, s_blank, s_blank);
         },
         {32}},
        {"speed: one blank deviation is not given",
         [](CInitialConditions& c)
         {
             c.P_setSpeed(TInput(1.0), TInput(1.0), TInput(1.0));
             // With 0.5 on both sides, the blank in the middle no longer means that none were
             // entered: code 33.
             c.P_setSpeedSd(TInput(0.5), s_blank, TInput(0.5));
         },
         {33}},
        {"all groups in order",
         [](CInitialConditions& c)
         {
             // The groups are set in reverse order, speed first; the codes still come out as
             // longitude 21, roll 27, north 30.
             c.P_setSpeed(s_bad, TInput(1.0), TInput(1.0));
             c.P_setSpeedSd(TInput(1.0), TInput(1.0), TInput(1.0));
             c.P_setAttitude(TInput(1.0), s_bad, TInput(1.0));
             c.P_setPositionMode(CInitialConditions::s_positionUserDefined);
             c.P_setPosition(TInput(1.0), s_bad, TInput(1.0));
         },
         {21, 27, 30}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CInitialConditions conditions;
        c.set(conditions);
        TRuleViolationList violations;
        EXPECT_EQ(conditions.F_check({}, violations), c.codes.empty());
        EXPECT_EQ(codesOf(violations), c.codes);
    }
}

// The getter's answer is the given flag, which tells set values from the starting zeros.
TEST(InitialConditions, SettersMarkTheirGroupGiven)
{
    CInitialConditions conditions;
    TInput a, b, c;
    EXPECT_FALSE(conditions.F_getSpeed(a, b, c));
    EXPECT_TRUE(conditions.F_getHeadingAccuracyOnAzimut().F_isSet());
    EXPECT_FALSE(conditions.F_getHeadingAccuracyOnAzimut().F_isValid());
    conditions.P_setSpeed(TInput(1.0), TInput(2.0), TInput(3.0));
    EXPECT_TRUE(conditions.F_getSpeed(a, b, c));
    EXPECT_EQ(b.F_getValue(), 2.0);
    EXPECT_FALSE(conditions.F_isSpeedSdGiven());
    EXPECT_FALSE(conditions.F_isPositionGiven());
}

// Shows which axes each sensor kind may have parameters for, and that adding on a refused axis
// leaves nothing behind.
TEST(SensorParameters, AxesAllowedByKind)
{
    Business_Inertial::CGps gps;
    Business_Inertial::CDvl dvl;
    Business_Inertial::CDepthSensor depth;
    Business_Inertial::CUsbl usbl;
    struct _S_case
    {
        const Business_Inertial::CAidingSensor* sensor;
        const char* allowed; // one character per axis 0..5
    };
    // Reading ynnyyy for the DVL: axes 0, 3, 4 and 5 are allowed, 1 and 2 are not. Without a
    // sensor no axis is allowed.
    const _S_case cases[] = {
        {&gps, "yyynnn"}, {&dvl, "ynnyyy"}, {&depth, "ynnnnn"}, {&usbl, "yyynnn"}, {nullptr, "nnnnnn"},
    };
    for (const _S_case& c : cases)
    {
        const CAidingSensorParameters parameters(c.sensor);
        for (int32_t axis = 0; axis < 6; ++axis)
            EXPECT_EQ(parameters.F_isAxisAllowed(axis), c.allowed[axis] == 'y')
                << (c.sensor ? c.sensor->F_getTypeName() : "none") << " axis " << axis;
        EXPECT_FALSE(parameters.F_isAxisAllowed(6));
    }

    CAidingSensorParameters depthParameters(&depth);
    // A depth sensor allows axis 0 only, so null comes back and the list stays empty.
    EXPECT_EQ(depthParameters.F_addOperatingMode(SensorAxis::horizontal, period(0, 1)), nullptr);
    EXPECT_TRUE(depthParameters.F_getOperatingModes().empty());
    COperatingMode* mode = depthParameters.F_addOperatingMode(SensorAxis::all, period(0, 1));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->F_getOwner(), &depthParameters);
    EXPECT_EQ(mode->F_getMode(), COperatingMode::s_modeLive);
    EXPECT_EQ(mode->F_getFrom().F_getText(), "f");

    CAidingSensorParameters dvlParameters(&dvl);
    EXPECT_NE(dvlParameters.F_addUserSd(SensorAxis::xs2, period(0, 1)), nullptr);
    EXPECT_EQ(dvlParameters.F_addMinimumSd(SensorAxis::horizontal, period(0, 1)), nullptr);
}

// Pins when a deviation's value is checked, and that violations come by kind: operating modes,
// user deviations, minimum deviations.
TEST(SensorParameters, StandardDeviationRulesAndOrder)
{
    Business_Inertial::CDvl dvl;
    CAidingSensorParameters parameters(&dvl);
    struct _S_sd
    {
        int32_t mode;
        TInput value;
        uint32_t expected; // 0: passes
    };
    // Raw data ignores the value, so even unreadable text passes. Fixed needs a positive number
    // and refuses 0, while scaled accepts 0 but not unreadable text.
    const _S_sd userSds[] = {
        {CUserSd::s_modeRawData, s_bad, 0},     {CUserSd::s_modeFixed, s_zero, 42},
        {CUserSd::s_modeFixed, TInput(0.2), 0}, {CUserSd::s_modeScaled, s_zero, 0},
        {CUserSd::s_modeScaled, s_bad, 42},
    };
    std::vector<TCodeAndObject> expected;
    // Added first but expected last, because the minimum deviations are checked after the others.
    CMinimumSd* minimum = parameters.F_addMinimumSd(SensorAxis::all, period(0, 1));
    minimum->P_setValue(TInput("-2", -2.0));
    CMinimumSd* disabled = parameters.F_addMinimumSd(SensorAxis::all, period(0, 1));
    disabled->P_setEnabled(false);
    // Without effect, since a disabled bound does not have its value checked.
    disabled->P_setValue(s_bad);
    COperatingMode* mode = parameters.F_addOperatingMode(SensorAxis::xs1, period(3, 1));
    expected.emplace_back(2, mode);
    for (const _S_sd& sd : userSds)
    {
        CUserSd* userSd = parameters.F_addUserSd(SensorAxis::all, period(0, 1));
        userSd->P_setMode(sd.mode);
        userSd->P_setValue(sd.value);
        if (sd.expected != 0)
            expected.emplace_back(sd.expected, userSd);
    }
    expected.emplace_back(36, minimum);

    TRuleViolationList violations;
    EXPECT_FALSE(parameters.F_check({}, violations));
    EXPECT_EQ(codesAndObjects(violations), expected);

    // A copy owns copies of its parts and reports the same rules on them.
    const CAidingSensorParameters copy(parameters);
    EXPECT_EQ(copy.F_getUserSds().size(), 5u);
    EXPECT_NE(copy.F_getUserSds()[0].get(), parameters.F_getUserSds()[0].get());
    EXPECT_EQ(copy.F_getUserSds()[0]->F_getOwner(), &copy);
    violations.clear();
    EXPECT_FALSE(copy.F_check({}, violations));
    // Two of the five user deviations fail, the fixed 0 and the scaled unreadable one, hence 42
    // twice.
    EXPECT_EQ(codesOf(violations), (std::vector<uint32_t>{2, 42, 42, 36}));

    // Disabling the sensor silences all of its parts, the reversed period included.
    parameters.P_setEnabled(false);
    violations.clear();
    EXPECT_TRUE(parameters.F_check({}, violations));
    EXPECT_TRUE(violations.empty());
    EXPECT_TRUE(parameters.F_removeOperatingMode(mode));
    EXPECT_FALSE(parameters.F_removeOperatingMode(mode));
}

// Parameters are found by the sensor's address: a second set for the same sensor replaces the
// first instead of adding to it.
TEST(ProcessingParameters, SensorParametersAreOnePerSensor)
{
    CVornaProcessingParameters parameters;
    Business_Inertial::CGps gps;
    Business_Inertial::CDvl dvl;
    ASSERT_TRUE(parameters.F_setAidingSensorParameters(std::make_unique<CAidingSensorParameters>(&dvl)));
    ASSERT_TRUE(parameters.F_setAidingSensorParameters(std::make_unique<CAidingSensorParameters>(&gps)));
    auto replacement = std::make_unique<CAidingSensorParameters>(&dvl);
    const CAidingSensorParameters* replacementSeen = replacement.get();
    ASSERT_TRUE(parameters.F_setAidingSensorParameters(std::move(replacement)));
    EXPECT_FALSE(parameters.F_setAidingSensorParameters(std::make_unique<CAidingSensorParameters>(nullptr)));
    ASSERT_EQ(parameters.F_getAllAidingSensorParameters().size(), 2u);
    EXPECT_EQ(parameters.F_getAidingSensorParameters(&dvl), replacementSeen);
    EXPECT_TRUE(parameters.F_removeAidingSensorParameters(&dvl));
    EXPECT_FALSE(parameters.F_removeAidingSensorParameters(&dvl));
    EXPECT_EQ(parameters.F_getAidingSensorParameters(&dvl), nullptr);
}

TEST(ProcessingParameters, PeriodsAndAdvancedParameters)
{
    CVornaProcessingParameters parameters;
    CZupt* zupt = parameters.F_addZupt(period(1, 2), CZupt::s_modeCarModel);
    EXPECT_EQ(zupt->F_getMode(), CZupt::s_modeCarModel);
    EXPECT_EQ(zupt->F_getTo().F_getText(), "t");
    // F_newZupt appends a period too, so one zupt remains after the removal below.
    EXPECT_EQ(parameters.F_newZupt()->F_getMode(), CZupt::s_modeLive);
    EXPECT_EQ(parameters.F_newCalibrationMode()->F_getMode(), CCalibrationMode::s_modeAuto);
    EXPECT_TRUE(parameters.F_removeZupt(zupt));
    EXPECT_FALSE(parameters.F_removeZupt(zupt));
    EXPECT_EQ(parameters.F_getZupts().size(), 1u);

    // Set out of order to show that the names come back sorted.
    parameters.P_setAdvancedParameter("zeta", "1");
    parameters.P_setAdvancedParameter("Alpha", "2.5e-3");
    parameters.P_setAdvancedParameter("beta", "x");
    std::string value;
    EXPECT_TRUE(parameters.F_getAdvancedParameter("Alpha", value));
    EXPECT_EQ(value, "2.5e-3");
    // Names compare with case, so alpha does not find Alpha.
    EXPECT_FALSE(parameters.F_getAdvancedParameter("alpha", value));
    std::vector<std::string> names;
    parameters.P_getAdvancedParameterNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "zeta"}));

    // A copy is deep.
    const CVornaProcessingParameters copy(parameters);
    EXPECT_EQ(copy.F_getZupts().size(), 1u);
    EXPECT_NE(copy.F_getZupts()[0].get(), parameters.F_getZupts()[0].get());
}

// Each method checks only the input it uses: the density, the profiles or neither.
TEST(Water, Rules)
{
    struct _S_case
    {
        const char* name;
        int32_t method;
        TInput density;
        int profiles; // -1: one broken profile
        std::vector<uint32_t> codes;
    };
    const _S_case cases[] = {
        {"standard ocean ignores the density", CWaterParameters::s_methodStandardOcean, s_bad, 0, {}},
        {"average density blank", CWaterParameters::s_methodAverageDensity, s_blank, 0, {}},
        {"average density unread", CWaterParameters::s_methodAverageDensity, s_bad, 0, {8}},
        {"profiles missing", CWaterParameters::s_methodDensityProfile, s_blank, 0, {9}},
        {"profile broken", CWaterParameters::s_methodDensityProfile, s_blank, -1, {10, 11, 12}},
        {"profiles fine", CWaterParameters::s_methodDensityProfile, s_bad, 2, {}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CWaterParameters water;
        water.P_setMethod(c.method);
        water.P_setDensity(c.density);
        if (c.profiles < 0)
        {
            // Date, latitude and longitude are all made unreadable, which accounts for the three
            // codes 10, 11 and 12.
            CWaterProfileDefinition* profile = water.F_addWaterProfileDefinition("a.db");
            profile->P_setDateTime(CWaterProfileDefinition::TDateInput("yesterday"));
            profile->P_setLatitude(s_bad);
            profile->P_setLongitude(s_bad);
        }
        // Runs zero times for 0 and for -1. The names differ, p0 and p1, because a repeated path
        // is refused.
        for (int i = 0; i < c.profiles; ++i)
            water.F_addWaterProfileDefinition("p" + std::to_string(i));
        TRuleViolationList violations;
        EXPECT_EQ(water.F_check({}, violations), c.codes.empty());
        EXPECT_EQ(codesOf(violations), c.codes);
    }

    CWaterParameters water;
    CWaterProfileDefinition* first = water.F_addWaterProfileDefinition("/db/Profiles.DB");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->F_getDateTime().F_isValid());
    // The default date counts as valid, so a new profile passes the check without a date being
    // set.
    EXPECT_EQ(first->F_getDateTime().F_getValue().F_getYear(), 1601);
    // The same path in other letter case counts as a duplicate and adds nothing.
    EXPECT_EQ(water.F_addWaterProfileDefinition("/DB/profiles.db"), nullptr);
    EXPECT_EQ(water.F_getProfileDefinitions().size(), 1u);
    EXPECT_TRUE(water.F_removeWaterProfileDefinition(first));
}

// The output's own label comes first, then lever arm, misalignment, rates and synchronized
// outputs; each violation names the part that broke the rule, not the output around it.
TEST(Outputs, CheckOrderAndLabels)
{
    const Business_Processing::CProcessingTimeReference reference;
    // Sources keep the address of the file, so it is declared before the output and outlives it.
    const Business_Processing::CQdfDataFile file("f.qdf", CDateTimeSpan(), reference);

    COutputParameters output("bad label");
    output.F_getLeverArm().P_setXv3(s_bad);
    output.F_getMisalignment().P_setXv1(s_bad);
    // The default period has unread ends, so this rate gives 0 and 1 before 39 for its value.
    COutputRate* rate = output.F_addOutputRate(CUserProcessingPeriod(), s_bad);
    CSynchronizedOutput* noSource = output.F_addSynchronizedOutput(period(0, 1), nullptr, "GPS", "");
    // Two bad names on two objects: the space in the channel name is reported on the source, code
    // 45, and the dot in the user label on the synchronized output, code 41.
    CSynchronizedOutput* badSource = output.F_addSynchronizedOutput(period(0, 1), &file, "GPS 1", "lbl.1");
    EXPECT_EQ(noSource->F_getDataSource(), nullptr);
    EXPECT_EQ(noSource->F_getOwner(), &output);

    TRuleViolationList violations;
    EXPECT_FALSE(output.F_check({}, violations));
    EXPECT_EQ(codesAndObjects(violations), (std::vector<TCodeAndObject>{
                                               {37, &output},
                                               {16, &output.F_getLeverArm()},
                                               {17, &output.F_getMisalignment()},
                                               {0, rate},
                                               {1, rate},
                                               {39, rate},
                                               {40, noSource},
                                               {45, badSource->F_getDataSource()},
                                               {41, badSource},
                                           }));

    struct _S_label
    {
        std::string label;
        bool valid;
    };
    // The first label has 12 characters and the second 13, one on each side of the limit.
    const _S_label labels[] = {
        {"abcDEF-_1234", true}, {"abcDEF-_12345", false}, {"", false}, {"a b", false}, {"x", true},
    };
    for (const _S_label& c : labels)
    {
        SCOPED_TRACE(c.label);
        COutputParameters labelled(c.label);
        // The same text serves as user label, so one table tests both label rules.
        CSynchronizedOutput* synchronized =
            labelled.F_addSynchronizedOutput(period(0, 1), &file, "GPS", c.label);
        violations.clear();
        labelled.F_check({}, violations);
        // The synchronized output's user label may be empty; the output's may not.
        const bool syncValid = c.valid || c.label.empty();
        std::vector<TCodeAndObject> expected;
        if (!c.valid)
            expected.emplace_back(37, &labelled);
        if (!syncValid)
            expected.emplace_back(41, synchronized);
        EXPECT_EQ(codesAndObjects(violations), expected);
    }
}

TEST(Outputs, DataSourceFollowsTheFileAndCopiesAreDeep)
{
    const Business_Processing::CProcessingTimeReference reference;
    const Business_Processing::CQdfDataFile file("f.qdf", CDateTimeSpan(), reference);
    COutputParameters output("OUT");
    CSynchronizedOutput* synchronized = output.F_addSynchronizedOutput(period(0, 1), &file, "GPS", "");
    const Business_Processing::CQdfDataSource* source = synchronized->F_getDataSource();
    ASSERT_NE(source, nullptr);
    // Updated in place, so the pointer taken before still names the same object.
    EXPECT_EQ(synchronized->F_setDataSource(&file, "DVL"), source);
    EXPECT_EQ(source->F_getChannelLabel(), "DVL");

    const COutputParameters copy(output);
    // The copied synchronized output has a source of its own, while the file is shared by address.
    const CSynchronizedOutput& copied = *copy.F_getSynchronizedOutputs()[0];
    EXPECT_EQ(copied.F_getOwner(), &copy);
    ASSERT_NE(copied.F_getDataSource(), nullptr);
    EXPECT_NE(copied.F_getDataSource(), source);
    EXPECT_EQ(copied.F_getDataSource()->F_getDataFile(), &file);

    // Destroys the source, so the pointer taken earlier must not be followed from here on.
    EXPECT_EQ(synchronized->F_setDataSource(nullptr, "DVL"), nullptr);
    EXPECT_EQ(synchronized->F_getDataSource(), nullptr);
    EXPECT_TRUE(output.F_removeSynchronizedOutput(synchronized));
    EXPECT_TRUE(output.F_getSynchronizedOutputs().empty());
}

// Groups nest, and each keeps its own definitions: kTau belongs to the group, kGain to the root.
TEST(AdvancedParameterDefinitions, Tree)
{
    CVornaAdvParameterGroupDef root("root");
    root.F_addParameterDef("kGain", "Gain", "filter gain");
    CVornaAdvParameterGroupDef* group = root.F_addGroup();
    group->P_setLabel("sub");
    group->F_addParameterDef("kTau", "Tau", "");
    ASSERT_EQ(root.F_getGroups().size(), 1u);
    EXPECT_EQ(root.F_getGroups()[0]->F_getParameterDefs()[0]->F_getName(), "kTau");
    EXPECT_EQ(root.F_getParameterDefs()[0]->F_getDescription(), "filter gain");
}

} // namespace
