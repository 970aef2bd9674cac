/*
 * Runs the parameter checks on small objects that carry a chosen defect and compares the collected
 * violations with the expected messages and codes. Simple cases sit in one table, where checkOf
 * builds an object, applies the defect and calls F_check; rules that depend on several parts, on
 * order or on counts have tests of their own. The checks append to the list handed in, so a test
 * that checks twice either clears it between or expects the sum. A failing part reports its detail
 * first and its owner's summary after it, and the comparisons are sensitive to that order.
 */
#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/depth_sensor.h"
#include "parameters/dmi.h"
#include "parameters/dvl.h"
#include "parameters/em_log.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/gps.h"
#include "parameters/pelkor_ins_parameters.h"
#include "parameters/pelkor_ins_rules.h"
#include "parameters/range_meter.h"
#include "parameters/usbl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace Engine = PelkorIns;
using Business::_S_checkOptions;
using Business::TRuleViolationList;
using Business_Processing::CProcessingTime;
using Business_Processing::CUserProcessingPeriod;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TTimeInput = CUserProcessingPeriod::TTimeInput;
using Tools_DateTime::CDateTimeSpan;
using TMessages = std::vector<std::pair<std::string, uint32_t>>;

// An unreadable entry and a blank one are different inputs: the rules refuse the first, while a
// blank optional value, such as a horizontal accuracy, counts as not given and passes.
const TInput s_bad("??");
const TInput s_blank(" ");

// Reduces violations to message and code in the order they were raised, so that one comparison
// covers text, code, count and order. The object a violation points to is dropped here; tests that
// care about it read F_getObject themselves.
TMessages messagesOf(const TRuleViolationList& violations)
{
    TMessages out;
    for (const Business::CRuleViolation& violation : violations)
        out.emplace_back(violation.F_getMessage(), violation.F_getCode());
    return out;
}

// Time spans count ticks of 100 ns, 10000000 to the second, so at(5) holds 50000000 ticks. The
// text "t" only fills the place of what a user would have typed; the value comes from the second
// argument.
TTimeInput at(int64_t seconds)
{
    return TTimeInput("t", CProcessingTime(CDateTimeSpan(seconds * 10000000)));
}

// The bounds are taken as given, without ordering them, which lets a case ask for a reversed
// period such as period(5, 1) or an empty one such as period(3, 3).
CUserProcessingPeriod period(int64_t fromSeconds, int64_t toSeconds)
{
    return CUserProcessingPeriod(at(fromSeconds), at(toSeconds));
}

// Runs the check of a freshly built object with one defect.
struct _S_ruleCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest requires.
    const char* m_name;
    std::function<bool(TRuleViolationList&)> m_check;
    // An empty list means that the check must pass; the test derives the expected return value
    // from this, so a case has no separate flag for it.
    TMessages m_expected;
};

// Wraps a defect into a check that can be run later. The type must be given explicitly, as in
// checkOf<CGps>, because it cannot be deduced from a lambda. The defect is applied to a default
// object, so whatever that object already violates shows up in the expected list too.
template <class T>
std::function<bool(TRuleViolationList&)> checkOf(std::function<void(T&)> defect, bool advanced = false)
{
    return [defect, advanced](TRuleViolationList& violations)
    {
        // Built inside the lambda, at each run, so that no object exists while the table is being
        // initialized and no run sees changes left by another.
        auto object = std::make_shared<T>();
        defect(*object);
        // The advanced flag opens further rules: an unreadable EM log bias gives code 48 with it
        // and passes without it.
        return object->F_check(_S_checkOptions{advanced}, violations);
    };
}

// Must stay above s_ruleCases. Both are initialized at program start in the order they are
// written, and the table's entries append this string to their expected messages.
const std::string s_labelText = ". The length could not exceed 8 characters or contains invalid characters.";

// GoogleTest finds this by argument type when it prints a parameter. Without it, a failing case
// would be shown as the raw bytes of the struct instead of its name.
void PrintTo(const _S_ruleCase& rule, std::ostream* out)
{
    *out << rule.m_name;
}

class EngineRuleTable : public testing::TestWithParam<_S_ruleCase>
{
};

TEST_P(EngineRuleTable, OneDefectGivesItsMessagesAndCodes)
{
    const _S_ruleCase& rule = GetParam();
    TRuleViolationList violations;
    const bool ok = rule.m_check(violations);
    // The whole list is compared, so an extra message, a missing one or a changed order fails the
    // case, not just a wrong code.
    EXPECT_EQ(messagesOf(violations), rule.m_expected);
    // Ties the return value to the list: a check that reports something yet returns true, or
    // returns false without a message, fails here.
    EXPECT_EQ(ok, rule.m_expected.empty());
}

using Engine::Business_Inertial::CDepthSensor;
using Engine::Business_Inertial::CDmi;
using Engine::Business_Inertial::CDvl;
using Engine::Business_Inertial::CEmLog;
using Engine::Business_Inertial::CGenericSpeedSensor;
using Engine::Business_Inertial::CGps;
using Engine::Business_Inertial::CGyroStabilizedMount;
using Engine::Business_Inertial::CIns;
using Engine::Business_Inertial::CRangeMeter;
using Engine::Business_Inertial::CUsbl;
using Engine::Business_Processing_Ins::CGnssBaseStationParameters;
using Engine::Business_Processing_Ins::COutputParameters;
using Engine::Business_Processing_Ins::CVornaProcessingParameters;

// One row per rule, with the accepted neighbour beside the refused value where a limit matters:
// -1000 m passes and -1000.5 m fails, 360 deg passes and -360.5 deg fails. The summary code
// depends on the owner: a bad lever arm ends in 55 for a GPS but in 32 for a USBL, a depth sensor,
// a mount or an output.
const _S_ruleCase s_ruleCases[] = {
    {"GpsLabelTooLong",
     checkOf<CGps>([](CGps& s) { s.P_setLabel("ninechars"); }),
     {{"Wrong sensor label : ninechars" + s_labelText, 41}}},
    {"GpsLabelOfEightPasses", checkOf<CGps>([](CGps& s) { s.P_setLabel("Ab-_1234"); }), {}},
    {"GpsLeverArm",
     checkOf<CGps>([](CGps& s) { s.F_getLeverArm().P_setXv2(s_bad); }),
     {{"XV2 value not valid.", 30}, {"Wrong lever arm values", 55}}},
    {"UsblLeverArm",
     checkOf<CUsbl>([](CUsbl& s) { s.F_getLeverArm().P_setXv1(s_bad); }),
     {{"XV1 value not valid.", 29}, {"Wrong lever arm values", 32}}},
    {"DepthLeverArm",
     checkOf<CDepthSensor>([](CDepthSensor& s) { s.F_getLeverArm().P_setXv3(s_bad); }),
     {{"XV3 value not valid.", 31}, {"Wrong lever arm values", 32}}},
    // No vehicle is a kilometre long: a member beyond 1000 m either way is refused, named.
    {"GpsLeverArmBeyondAnyVehicle",
     checkOf<CGps>([](CGps& s) { s.F_getLeverArm().P_setXv1(TInput("1e308", 1e308)); }),
     {{"XV1 value 1e+308 m out of range: a lever arm member lies within 1000 m either way.", 29},
      {"Wrong lever arm values", 55}}},
    {"UsblLeverArmJustBeyond",
     checkOf<CUsbl>([](CUsbl& s) { s.F_getLeverArm().P_setXv3(TInput("-1000.5", -1000.5)); }),
     {{"XV3 value -1000.5 m out of range: a lever arm member lies within 1000 m either way.", 31},
      {"Wrong lever arm values", 32}}},
    {"DvlLeverArmAtTheBoundPasses",
     checkOf<CDvl>([](CDvl& s) { s.F_getLeverArm().P_setXv2(TInput("-1000", -1000.0)); }),
     {}},
    // An angle beyond a turn either way is a slip; one beyond a float would reach the filter infinite.
    {"OutputMisalignmentHeadingBeyondAFloat",
     checkOf<COutputParameters>(
         [](COutputParameters& o)
         {
             // A fresh output has an empty label, which is a violation of its own (code 41).
             // Setting a valid one leaves the angle as the single defect.
             o.P_setLabel("demo");
             o.F_getMisalignment().P_setXv1(TInput("1e39", 1e39));
         }),
     {{"heading value 1e+39 deg out of range: an angle lies within 360 deg either way.", 4},
      {"Wrong misalignement values.", 28}}},
    {"InsFineMisalignmentRollJustBeyondATurn",
     checkOf<CIns>([](CIns& ins) { ins.F_getFineMisalignment().P_setXv2(TInput("-360.5", -360.5)); }),
     {{"roll value -360.5 deg out of range: an angle lies within 360 deg either way.", 5},
      {"Wrong misalignement values.", 28}}},
    {"DvlMisalignmentAtATurnPasses",
     checkOf<CDvl>([](CDvl& s) { s.F_getMisalignment().P_setXv2(TInput("360", 360.0)); }),
     {}},
    {"RangeMeterLabelWithBlank",
     checkOf<CRangeMeter>([](CRangeMeter& s) { s.P_setLabel("a b"); }),
     {{"Wrong sensor label : a b" + s_labelText, 41}}},
    {"DmiAccentedLabel",
     checkOf<CDmi>([](CDmi& s) { s.P_setLabel("caf\xc3\xa9"); }),
     {{"Wrong sensor label : caf\xc3\xa9" + s_labelText, 41}}},
    {"DmiMisalignment",
     checkOf<CDmi>([](CDmi& s) { s.F_getMisalignment().P_setXv3(s_bad); }),
     {{"Pitch value not valid.", 6}, {"Wrong misalignement values.", 28}}},
    {"DmiScaleFactor",
     checkOf<CDmi>([](CDmi& s) { s.P_setScaleFactor(s_bad); }),
     {{"Scalefactor value not valid.", 49}}},
    {"EmLogBiasAdvanced",
     checkOf<CEmLog>([](CEmLog& s) { s.P_setBias(s_bad); }, true),
     {{"Wrong bias values.", 48}}},
    {"EmLogBiasNotAdvanced", checkOf<CEmLog>([](CEmLog& s) { s.P_setBias(s_bad); }), {}},
    {"DvlSpeedBiasAdvanced",
     checkOf<CDvl>([](CDvl& s) { s.F_getSpeedBias().P_setXv2(s_bad); }, true),
     {{"XS2 value not valid.", 51}, {"Wrong bias values.", 48}}},
    {"DvlSpeedBiasNotAdvanced", checkOf<CDvl>([](CDvl& s) { s.F_getSpeedBias().P_setXv2(s_bad); }), {}},
    {"DvlHasNoLabelRule", checkOf<CDvl>([](CDvl& s) { s.P_setLabel("far too long"); }), {}},
    {"DvlScaleFactorAfterMisalignment",
     checkOf<CDvl>(
         [](CDvl& s)
         {
             // The scale factor is spoilt first but expected last: the order of the messages is
             // that of the check, not that of the setters.
             s.P_setScaleFactor(s_bad);
             s.F_getMisalignment().P_setXv1(s_bad);
         }),
     {{"Heading value not valid.", 4},
      {"Wrong misalignement values.", 28},
      {"Scalefactor value not valid.", 49}}},
    {"GenericSpeedLabel",
     checkOf<CGenericSpeedSensor>([](CGenericSpeedSensor& s) { s.P_setLabel("x y"); }),
     {{"Wrong sensor label : x y" + s_labelText, 41}}},
    {"AtmosphericPressureNoRules",
     checkOf<Engine::Business_Inertial::CAtmosphericPressureSensor>(
         [](Engine::Business_Inertial::CAtmosphericPressureSensor& s) { s.P_setLabel("far too long"); }),
     {}},
    {"MountLeverArms",
     checkOf<CGyroStabilizedMount>([](CGyroStabilizedMount& m) { m.F_getVehicleLeverArm().P_setXv1(s_bad); }),
     {{"XV1 value not valid.", 29}, {"Wrong lever arm values", 32}}},
    {"MountMisalignmentAdvanced",
     checkOf<CGyroStabilizedMount>([](CGyroStabilizedMount& m) { m.F_getBodyMisalignment().P_setXv1(s_bad); },
                                   true),
     {{"Heading value not valid.", 4}, {"Wrong misalignement values.", 28}}},
    {"MountMisalignmentNotAdvanced",
     checkOf<CGyroStabilizedMount>([](CGyroStabilizedMount& m)
                                   { m.F_getBodyMisalignment().P_setXv1(s_bad); }),
     {}},
    {"InsMisalignmentHeadingPitchRoll",
     checkOf<CIns>(
         [](CIns& ins)
         {
             // Members one, two and three are heading, roll and pitch, with codes 4, 5 and 6. The
             // check reports them as heading, pitch, roll, so the expected codes run 4, 6, 5.
             ins.F_getFineMisalignment().P_setXv1(s_bad);
             ins.F_getFineMisalignment().P_setXv2(s_bad);
             ins.F_getFineMisalignment().P_setXv3(s_bad);
         }),
     {{"Heading value not valid.", 4},
      {"Pitch value not valid.", 6},
      {"Roll value not valid.", 5},
      {"Wrong misalignement values.", 28}}},
    {"OutputLabelEmpty",
     checkOf<COutputParameters>([](COutputParameters&) {}),
     {{"Wrong output label : ", 41}}},
    {"OutputLabelOfTwelvePasses",
     checkOf<COutputParameters>([](COutputParameters& o) { o.P_setLabel("abcdef-_1234"); }),
     {}},
    {"OutputRate",
     checkOf<COutputParameters>(
         [](COutputParameters& o)
         {
             o.P_setLabel("out");
             // The period itself is valid, so the unreadable frequency is what brings the summary
             // code 42.
             o.F_addOutputRate(period(0, 10), s_bad);
         }),
     {{"Frequency value not valid.", 27}, {"Wrong output rate values.", 42}}},
    {"SynchronizedOutputWithoutSource",
     checkOf<COutputParameters>(
         [](COutputParameters& o)
         {
             o.P_setLabel("out");
             // Two defects in one entry: the label holds a blank and an exclamation mark, and
             // there is no source. Both are reported, label first, before a single summary for the
             // entry.
             o.F_addSynchronizedOutput(period(0, 10), nullptr, "c", "bad label!");
         }),
     {{"Wrong user label", 44}, {"Data source not valid.", 14}, {"Wrong synchronized output values.", 43}}},
    {"OutputLeverArmAndMisalignment",
     checkOf<COutputParameters>(
         [](COutputParameters& o)
         {
             o.P_setLabel("out");
             // Both parts are broken to show that a bad lever arm does not stop the check of the
             // misalignment; each part adds its own detail and summary.
             o.F_getLeverArm().P_setXv1(s_bad);
             o.F_getMisalignment().P_setXv3(s_bad);
         }),
     {{"XV1 value not valid.", 29},
      {"Wrong lever arm values", 32},
      {"Pitch value not valid.", 6},
      {"Wrong misalignement values.", 28}}},
    {"BaseStationFourLetters",
     checkOf<CGnssBaseStationParameters>([](auto& b) { b.P_setIdentifier("ABCD"); }),
     {}},
    {"BaseStationFiveLetters",
     checkOf<CGnssBaseStationParameters>([](auto& b) { b.P_setIdentifier("ABCDE"); }),
     {{"Invalid GNSS base station Id", 25}}},
    {"BaseStationCustom",
     checkOf<CGnssBaseStationParameters>([](auto& b) { b.P_setIdentifier("CUSTOM_1"); }),
     {}},
    {"FilterSmoothingTime",
     checkOf<CVornaProcessingParameters>([](CVornaProcessingParameters& f) { f.P_setSmoothingTime(s_bad); }),
     {{"Smooting time value not valid.", 39}, {"Wrong processing parameters.", 16}}},
    {"FilterProcessingPeriod",
     checkOf<CVornaProcessingParameters>(
         [](CVornaProcessingParameters& f)
         { f.P_setProcessingPeriod(CUserProcessingPeriod(TTimeInput("x"), at(5))); }),
     {{"The 'from' member of the period is invalid.", 1},
      {"Wrong period values.", 0},
      {"Wrong processing parameters.", 16}}},
    {"FilterInitialConditions",
     checkOf<CVornaProcessingParameters>(
         [](CVornaProcessingParameters& f)
         { f.F_getInitialConditions().P_setPosition(s_bad, TInput(0.0), TInput(0.0)); }),
     {{"Latitude value not valid.", 9},
      {"Wrong initial conditions values.", 17},
      {"Wrong processing parameters.", 16}}},
    {"FilterCurrentModeling",
     checkOf<CVornaProcessingParameters>([](CVornaProcessingParameters& f)
                                         { f.F_getCurrentModeling().P_setTime(TInput("-1", -1.0)); }),
     {{"Time value not valid.", 21}, {"Wrong modeling values.", 19}, {"Wrong processing parameters.", 16}}},
    {"FilterCurrentModelingZeroPasses",
     checkOf<CVornaProcessingParameters>([](CVornaProcessingParameters& f)
                                         { f.F_getCurrentModeling().P_setTime(TInput("0", 0.0)); }),
     {}},
    {"FilterAltitudeMode",
     checkOf<CVornaProcessingParameters>([](CVornaProcessingParameters& f)
                                         { f.F_addAltitudeMode(period(5, 1), 1); }),
     {{"The 'from' value is greater or equal to the 'to' value.", 3},
      {"Wrong altitude mode values.", 23},
      {"Wrong processing parameters.", 16}}},
    {"FilterNavigationMode",
     checkOf<CVornaProcessingParameters>(
         [](CVornaProcessingParameters& f)
         { f.F_addNavigationMode(1, CUserProcessingPeriod(at(0), TTimeInput("?"))); }),
     {{"The 'to' member of the period is invalid.", 2},
      {"Wrong navigation mode values.", 64},
      {"Wrong processing parameters.", 16}}},
    {"FilterCalibrationMode",
     checkOf<CVornaProcessingParameters>([](CVornaProcessingParameters& f)
                                         { f.F_addCalibrationMode(period(3, 3), 1); }),
     {{"The 'from' value is greater or equal to the 'to' value.", 3},
      {"Wrong calibration mode values.", 65},
      {"Wrong processing parameters.", 16}}},
};

// The generator replaces GoogleTest's default numbering by the row's name, so a failure or a test
// filter names the rule and stays the same when rows are inserted above it.
INSTANTIATE_TEST_SUITE_P(Rules, EngineRuleTable, testing::ValuesIn(s_ruleCases),
                         [](const testing::TestParamInfo<_S_ruleCase>& info)
                         { return std::string(info.param.m_name); });

// Separates three kinds of bound: a readable one, an unreadable one, which is refused with code 1
// for the start or 2 for the end, and an undefined one, which is accepted and leaves that side
// open.
TEST(EngineRules, UserPeriodRules)
{
    // An input that holds this value is still a valid input. The case with an open start and an
    // end at -5 s passes, which it would not if the missing start were compared as zero, since 0
    // is not before -5.
    const CProcessingTime undefined(CProcessingTime::E_undefined);
    const struct
    {
        CUserProcessingPeriod m_period;
        std::vector<uint32_t> m_codes;
    } cases[] = {
        {period(0, 10), {}},
        {period(10, 10), {3}},
        {CUserProcessingPeriod(TTimeInput("a"), TTimeInput("b")), {1, 2}},
        {CUserProcessingPeriod(TTimeInput("", undefined), at(-5)), {}},
        {CUserProcessingPeriod(at(20), TTimeInput("", undefined)), {}},
    };
    for (const auto& entry : cases)
    {
        TRuleViolationList violations;
        // The check must return true exactly when the row expects no codes.
        EXPECT_EQ(Engine::F_checkUserPeriod(entry.m_period, violations), entry.m_codes.empty());
        std::vector<uint32_t> codes;
        for (const auto& violation : violations)
        {
            codes.push_back(violation.F_getCode());
            // The violation must point at the very period that was passed in, so the check cannot
            // report on a copy of it.
            EXPECT_EQ(violation.F_getObject(), &entry.m_period);
        }
        EXPECT_EQ(codes, entry.m_codes);
    }
}

// Works on plain times instead of user inputs. The start must lie strictly before the end: ticks 7
// to 7 are refused with code 3, and 7 to 8, a span of a single tick, is enough.
TEST(EngineRules, ProcessingPeriodRefusesAnEmptySpan)
{
    TRuleViolationList violations;
    const Business_Processing::CProcessingPeriod empty(CProcessingTime(CDateTimeSpan(7)),
                                                       CProcessingTime(CDateTimeSpan(7)));
    EXPECT_FALSE(Engine::F_checkProcessingPeriod(empty, violations));
    EXPECT_EQ(messagesOf(violations),
              (TMessages{{"The 'from' value is greater or equal to the 'to' value.", 3}}));
    violations.clear();
    // An undefined bound fails without a message.
    const Business_Processing::CProcessingPeriod open(CProcessingTime(CProcessingTime::E_undefined),
                                                      CProcessingTime());
    // Here an undefined bound is a failure, unlike in a user period, where it means open. A caller
    // that relies on messages alone would miss it and has to look at the return value.
    EXPECT_FALSE(Engine::F_checkProcessingPeriod(open, violations));
    EXPECT_TRUE(violations.empty());
    // The list is still empty from the step before, and the check should leave it so; what is
    // asserted here is the return value.
    EXPECT_TRUE(Engine::F_checkProcessingPeriod(
        Business_Processing::CProcessingPeriod(CProcessingTime(CDateTimeSpan(7)),
                                               CProcessingTime(CDateTimeSpan(8))),
        violations));
}

// Some values are looked at only when others hold, so a bad entry can go unreported. Each row sets
// up one combination and lists the codes that remain. A blank is judged by its place: it is
// refused as an altitude (code 11), but accepted as a horizontal accuracy or a roll.
TEST(EngineRules, InitialConditionsGateAccuraciesAndDeviations)
{
    struct _S_case
    {
        std::function<void(Business_Processing_Ins::CInitialConditions&)> m_setUp;
        std::vector<uint32_t> m_codes;
    };
    // The rows capture this by reference. They run in the loop further down, while it is still in
    // scope.
    const TInput zero(0.0);
    // Speed is judged as a whole: an unreadable first and third member give 33 and 35, but an
    // unreadable first member beside a blank second gives nothing, because the speed is then
    // incomplete. A heading of 400 deg is refused with code 4, the same code as an unreadable one.
    const std::vector<_S_case> cases = {
        {[&](auto& c) { c.P_setHorizontalAccuracy(s_bad); }, {12}},
        {[&](auto& c) { c.P_setVerticalAccuracy(s_bad); }, {13}},
        {[&](auto& c) { c.P_setHorizontalAccuracy(s_blank); }, {}},
        {[&](auto& c) { c.P_setPosition(zero, s_bad, s_blank); }, {10, 11}},
        {[&](auto& c) { c.P_setAttitude(s_bad, s_blank, zero); }, {4}},
        {[&](auto& c) { c.P_setAttitude(TInput("400", 400.0), zero, TInput("-1e39", -1e39)); }, {4, 6}},
        {[&](auto& c) { c.P_setHeadingAccuracy(s_bad); }, {7}},
        {[&](auto& c) { c.P_setRollPitchAccuracy(s_bad); }, {8}},
        // Accuracies count only after the rest passed and for a complete attitude.
        {[&](auto& c)
         {
             // Alone, this entry gives code 7, as a row above shows. With the latitude broken as
             // well, just the latitude's 9 is reported.
             c.P_setHeadingAccuracy(s_bad);
             c.P_setPosition(s_bad, zero, zero);
         },
         {9}},
        {[&](auto& c)
         {
             // The blank roll makes the attitude incomplete, so the unreadable accuracy of its
             // heading is passed over and the whole object is accepted.
             c.P_setHeadingAccuracy(s_bad);
             c.P_setAttitude(zero, s_blank, zero);
         },
         {}},
        {[&](auto& c) { c.P_setSpeed(s_bad, zero, s_bad); }, {33, 35}},
        {[&](auto& c) { c.P_setSpeed(s_bad, s_blank, zero); }, {}},
        {[&](auto& c) { c.P_setSpeedSd(zero, s_bad, s_bad); }, {37, 38}},
        {[&](auto& c)
         {
             // The unreadable deviation stays silent, because the speed it belongs to fails first;
             // the result is 33 alone. On a speed that passes, bad deviations are reported, as the
             // 37 and 38 of the row before show.
             c.P_setSpeedSd(s_bad, zero, zero);
             c.P_setSpeed(s_bad, zero, zero);
         },
         {33}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        Business_Processing_Ins::CInitialConditions conditions;
        cases[i].m_setUp(conditions);
        TRuleViolationList violations;
        // The rows have no names, so the index is printed to tell which of them failed.
        EXPECT_EQ(Engine::F_checkInitialConditions(conditions, violations), cases[i].m_codes.empty()) << i;
        std::vector<uint32_t> codes;
        for (const auto& violation : violations)
            codes.push_back(violation.F_getCode());
        EXPECT_EQ(codes, cases[i].m_codes) << i;
    }
}

// Builds one sensor's parameters with defects in several parts, then checks them three times: with
// the advanced rules, without them, and disabled.
TEST(EngineRules, PartsOfTheSensorParameters)
{
    using Business_Processing_Ins::SensorAxis::all;
    CGps gps;
    // A trap for the test: this label breaks the GPS rule with code 41, so if the sensor's own
    // check ran, a 41 would appear in the list below.
    gps.P_setLabel("far too long");
    Engine::Business_Processing_Ins::CAidingSensorParameters parameters(&gps);
    parameters.F_addOperatingMode(all, CUserProcessingPeriod(TTimeInput("?"), at(3)));
    // The returned pointer refers to the entry already stored in the parameters, so the mode and
    // value set through it are what the check sees.
    Business_Processing_Ins::CUserSd* userSd = parameters.F_addUserSd(all, period(0, 4));
    userSd->P_setMode(Business_Processing_Ins::CUserSd::s_modeFixed);
    userSd->P_setValue(s_bad);
    // A switched-off entry beside the faulty ones; no message in the expected list comes from it.
    parameters.F_addMinimumSd(all, period(0, 4))->P_setEnabled(false);

    // A failing operating mode keeps the sensor's own check from running.
    TRuleViolationList violations;
    EXPECT_FALSE(parameters.F_check(_S_checkOptions{true}, violations));
    EXPECT_EQ(messagesOf(violations), (TMessages{{"The 'from' member of the period is invalid.", 1},
                                                 {"Wrong operation mode values.", 47},
                                                 {"Frequency value not valid.", 27},
                                                 {"Wrong userSd values.", 53}}));
    // The summary of the operating modes points at the sensor's parameters, so a reader of the
    // violation can tell which sensor is meant.
    EXPECT_EQ(violations[1].F_getObject(), &parameters);

    violations.clear();
    // Without the advanced option, two of the four violations remain. The count is what this step
    // asserts, not which two they are.
    EXPECT_FALSE(parameters.F_check(_S_checkOptions{false}, violations));
    EXPECT_EQ(violations.size(), 2u);

    violations.clear();
    // Disabling outranks all the defects set above: even the advanced check passes and reports
    // nothing.
    parameters.P_setEnabled(false);
    EXPECT_TRUE(parameters.F_check(_S_checkOptions{true}, violations));
    EXPECT_TRUE(violations.empty());
}

// The rule looks at the channel label. Seven characters pass, while none and thirteen are refused
// with the same message. The null data file given in all three calls is not reported by this
// check.
TEST(EngineRules, DataSourceChannelLabel)
{
    TRuleViolationList violations;
    EXPECT_TRUE(
        Engine::F_checkDataSource(Business_Processing::CQdfDataSource(nullptr, "INS_NAV"), violations));
    EXPECT_FALSE(Engine::F_checkDataSource(Business_Processing::CQdfDataSource(nullptr, ""), violations));
    EXPECT_FALSE(
        Engine::F_checkDataSource(Business_Processing::CQdfDataSource(nullptr, "thirteen-char"), violations));
    // The list was not cleared between the calls, so it holds one entry for each of the two
    // refused labels and none for the accepted one.
    EXPECT_EQ(messagesOf(violations), (TMessages{{"Wrong channel label", 46}, {"Wrong channel label", 46}}));
}

TEST(EngineRules, ZeroLengthZuptGivesItsThreeMessagesInOrder)
{
    CVornaProcessingParameters filter;
    // F_addZupt stores a period of zero length without complaint; the refusal comes later, from
    // the check. The pointer it returns serves below to recognise the entry.
    const auto* zupt = filter.F_addZupt(1, -2, -2, true, period(30, 30));
    TRuleViolationList violations;
    EXPECT_FALSE(filter.F_check({}, violations));
    EXPECT_EQ(messagesOf(violations),
              (TMessages{{"The 'from' value is greater or equal to the 'to' value.", 3},
                         {"Wrong ZUPT values.", 24},
                         {"Wrong processing parameters.", 16}}));
    // The detail points at the ZUPT itself, while the summary after it points at the filter that
    // holds it. Code that leads a user to the faulty entry must therefore use the first of them.
    EXPECT_EQ(violations[0].F_getObject(), zupt);
    EXPECT_EQ(violations[1].F_getObject(), &filter);
}

// A filter whose sensor parameters are enabled or not, for the limits on each kind.
struct SensorLimits : testing::Test
{
    // Creates a sensor with its parameters and hands the parameters to the filter. They refer to
    // the sensor by plain pointer, so the fixture keeps the sensor itself. The track has an effect
    // for a DVL and is ignored for the other kinds.
    template <class TSensor> TSensor& P_add(bool enabled, int32_t track = 0)
    {
        auto sensor = std::make_unique<TSensor>();
        // Decided at compile time, so that the call to P_setTrack is not compiled for sensor types
        // that may not have it.
        if constexpr (std::is_same_v<TSensor, CDvl>)
            sensor->P_setTrack(track);
        auto parameters =
            std::make_unique<Engine::Business_Processing_Ins::CAidingSensorParameters>(sensor.get());
        parameters->P_setEnabled(enabled);
        // Must come before the move into the filter, which leaves the local pointer empty.
        m_parameters.push_back(parameters.get());
        m_filter.F_setAidingSensorParameters(std::move(parameters));
        // Taken before the move. The reference stays good afterwards, because the vector stores
        // the owner and not the sensor, and the sensor keeps its address when the vector grows.
        TSensor& added = *sensor;
        m_sensors.push_back(std::move(sensor));
        return added;
    }

    // Declared before the filter, so it is destroyed after it: the parameters the filter owns
    // never outlive the sensors they point to.
    std::vector<std::unique_ptr<Engine::Business_Inertial::CAidingSensor>> m_sensors;
    // Indexed by the order of the P_add calls, disabled sensors included; the filter owns what
    // these point to.
    std::vector<const Business::CBusinessObject*> m_parameters;
    CVornaProcessingParameters m_filter;
};

// Two enabled GPS beside a disabled one pass. A third enabled one breaks the limit, and then every
// enabled GPS is reported, not just the one added last.
TEST_F(SensorLimits, ThreeEnabledGpsGiveOneViolationEach)
{
    P_add<CGps>(true);
    P_add<CGps>(false);
    P_add<CGps>(true);
    TRuleViolationList violations;
    EXPECT_TRUE(m_filter.F_check({}, violations));
    EXPECT_TRUE(violations.empty());

    P_add<CGps>(true);
    EXPECT_FALSE(m_filter.F_check({}, violations));
    ASSERT_EQ(violations.size(), 3u);
    // Index 1 is missing because that sensor is disabled: it neither counts toward the limit nor
    // receives a violation.
    const std::vector<const Business::CBusinessObject*> expected = {m_parameters[0], m_parameters[2],
                                                                    m_parameters[3]};
    for (std::size_t i = 0; i < violations.size(); ++i)
    {
        EXPECT_EQ(violations[i].F_getMessage(), "Wrong GPS aiding sensor values.");
        // Code 55 is shared with the summary of a bad GPS lever arm, so the code alone does not
        // tell the two apart.
        EXPECT_EQ(violations[i].F_getCode(), 55u);
        EXPECT_EQ(violations[i].F_getObject(), expected[i]);
    }
}

// First fills the kinds to a level that passes: two DVL on each track, one DMI, one range meter
// and three USBL. Then it goes beyond the limit for three kinds at once.
TEST_F(SensorLimits, EachKindHasItsOwnLimitAndTracksCountApart)
{
    P_add<CDvl>(true, 0);
    P_add<CDvl>(true, 0);
    P_add<CDvl>(true, 1);
    P_add<CDvl>(true, 1);
    P_add<CDmi>(true);
    P_add<CRangeMeter>(true);
    P_add<CUsbl>(true);
    P_add<CUsbl>(true);
    P_add<CUsbl>(true);
    TRuleViolationList violations;
    EXPECT_TRUE(m_filter.F_check({}, violations));

    P_add<CDvl>(true, 1);
    P_add<CDmi>(true);
    P_add<CGenericSpeedSensor>(true);
    P_add<CGenericSpeedSensor>(true);
    EXPECT_FALSE(m_filter.F_check({}, violations));
    // Five DVL are enabled by now, two on track 0 and three on track 1, yet three violations are
    // expected: the track that keeps its limit is left out.
    TMessages expected(3, {"Wrong DVL aiding sensor values.", 61});
    expected.insert(expected.end(), 2, {"Wrong DMI aiding sensor values.", 60});
    // Two generic speed sensors are already too many, as with the DMI, and both are reported.
    expected.insert(expected.end(), 2, {"Wrong generic speed sensor values.", 62});
    EXPECT_EQ(messagesOf(violations), expected);
}

TEST(EngineRules, ParameterSetStopsAtTheFirstFailingOutput)
{
    Business_Processing_Ins::CPelkorInsParameters parameters;
    parameters.F_addOutput("ok");
    // Adding an output does not apply the label rule, so a label with a blank gets in and waits
    // for the check. The lever arm is spoilt too, to show that the failing output is still checked
    // to its end.
    parameters.F_addOutput("bad one")->F_getLeverArm().P_setXv1(s_bad);
    // Its empty label would add another code 41. None is expected, which shows that the check
    // stops after the second output.
    parameters.F_addOutput("");
    TRuleViolationList violations;
    EXPECT_FALSE(parameters.F_check({}, violations));
    EXPECT_EQ(messagesOf(violations), (TMessages{{"Wrong output label : bad one", 41},
                                                 {"XV1 value not valid.", 29},
                                                 {"Wrong lever arm values", 32}}));
}

// Unlike the outputs, the stations are all checked even after one failed: "LONGER" and "ALSO_LONG"
// both break the rule on identifiers, so two violations are expected where an early stop would
// give one.
TEST(EngineRules, GnssParametersCheckEveryBaseStation)
{
    Business_Processing_Ins::CGnssProcessingParameters gnss;
    for (const char* identifier : {"LONGER", "ok", "ALSO_LONG"})
    {
        auto station = std::make_unique<CGnssBaseStationParameters>();
        station->P_setIdentifier(identifier);
        ASSERT_TRUE(gnss.F_addBaseStation(std::move(station)));
    }
    TRuleViolationList violations;
    EXPECT_FALSE(gnss.F_check({}, violations));
    EXPECT_EQ(violations.size(), 2u);
}

} // namespace
