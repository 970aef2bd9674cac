/*
 * Tests the parts of a processing job against the engine's rules and reports breaches as entries
 * in a list owned by the caller. Small helpers in the unnamed namespace test one input, add at
 * most one violation and answer whether it passed; the public checks combine them for a whole
 * part, and a larger part calls the checks of the parts it holds. Entries go in through
 * P_addViolation, which only appends, so the order of the calls is the order of the report.
 * Nothing is remembered between calls: the list and the returned bool carry the outcome.
 */
#include "parameters/pelkor_ins_rules.h"

#include "business/rules/label_rule.h"
#include "parameters/pelkor_ins_message_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace PelkorIns
{

namespace
{

using Business::TRuleViolationList;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;

// The input must be valid; one violation otherwise.
bool F_requireValid(const TInput& input, uint32_t messageId, uint32_t code,
                    const Business::CBusinessObject& object, TRuleViolationList& violations)
{
    if (input.F_isValid())
        return true;
    P_addViolation(messageId, code, object, violations);
    return false;
}

// A blank input is not given and passes; otherwise it must be valid.
bool F_requireValidUnlessBlank(const TInput& input, uint32_t messageId, uint32_t code,
                               const Business::CBusinessObject& object, TRuleViolationList& violations)
{
    // Blank is tested first, so a blank input passes whatever F_isValid would say of it.
    if (input.F_isBlank())
        return true;
    return F_requireValid(input, messageId, code, object, violations);
}

// A number as the messages show it (1e+308, 12.5).
std::string F_numberText(double value)
{
    // Six significant digits are the default of %g, so 1234.5678 reads 1234.57; the longest
    // result, such as -1.79769e+308, fits the buffer with room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A valid input must also lie within limit either way, else one violation that names the member and
// its value (what a typing or unit slip gives, which the filter would only meet, far from its cause).
bool F_requireValueWithin(double value, double limit, const char* name, uint32_t messageId, uint32_t code,
                          const Business::CBusinessObject& object, TRuleViolationList& violations)
{
    // Both bounds are included: with a limit of 1000, both 1000 and -1000 pass and 1000.5 fails.
    // Asking whether the value is inside, rather than outside, also makes a NaN fail, because its
    // comparisons are all false.
    if (value >= -limit && value <= limit)
        return true;
    const std::string insert = std::string(name) + " value " + F_numberText(value);
    // The insert is a local string passed by address, which is enough because P_addViolation reads
    // it before it returns.
    P_addViolation(messageId, code, object, violations, &insert);
    return false;
}

// Answers true for an invalid input without adding anything: that case belongs to F_requireValid,
// which callers run first. So one input never gets both violations, and F_getValue is read only
// from a valid input.
bool F_requireWithin(const TInput& input, double limit, const char* name, uint32_t messageId, uint32_t code,
                     const Business::CBusinessObject& object, TRuleViolationList& violations)
{
    return !input.F_isValid() ||
           F_requireValueWithin(input.F_getValue(), limit, name, messageId, code, object, violations);
}

// The three members of a lever arm or a misalignment: each valid, then within limit either way.
struct _S_member
{
    // Held by reference, so a member must not outlive the input it was built from. The callers
    // build the list inside the call to F_checkMembers, which keeps even a temporary input alive
    // until the call returns.
    const TInput& input;
    uint32_t messageId; // of an invalid member
    // Used for both failures of the member, invalid and out of range; only the message id differs
    // between them.
    uint32_t code;
    const char* name;
};
// Goes through the members in list order and does not stop at a failure. With XV1 invalid and XV2
// at 1500, the list receives code 29 with the invalid message, then code 30 with the out of range
// message and the insert "XV2 value 1500".
bool F_checkMembers(std::initializer_list<_S_member> members, double limit, uint32_t outOfRangeId,
                    const Business::CBusinessObject& object, TRuleViolationList& violations)
{
    bool ok = true;
    for (const _S_member& member : members)
        if (!F_requireValid(member.input, member.messageId, member.code, object, violations) ||
            !F_requireWithin(member.input, limit, member.name, outOfRangeId, member.code, object, violations))
            ok = false;
    return ok;
}

} // namespace

// The violation receives the object by address, and the text is made here from the catalogue. A
// null insert takes the plain text of the message; otherwise the insert is formatted into it.
void P_addViolation(uint32_t messageId, uint32_t code, const Business::CBusinessObject& object,
                    Business::TRuleViolationList& violations, const std::string* insert)
{
    violations.emplace_back(code, &object,
                            insert != nullptr ? CPelkorInsMessageCatalogue::F_format(messageId, *insert)
                                              : CPelkorInsMessageCatalogue::F_getText(messageId));
}

bool F_equalsNoCase(const std::string& first, const std::string& second)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal takes its length from the first string alone
    // and would read past the end of a shorter second one. "Dvl-1" equals "DVL-1", while bytes
    // outside A to Z must match exactly.
    return first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin(),
                                                       [&](char a, char b) { return lower(a) == lower(b); });
}

bool F_isValidEngineLabel(const std::string& label, std::size_t maxLength)
{
    return Business::F_isValidLabel(label, maxLength);
}

// Both bounds are tested before giving up, so a period with two invalid bounds yields two
// violations. Their order is compared only when both are valid, since F_getValue is read after
// that point.
bool F_checkUserPeriod(const Business_Processing::CUserProcessingPeriod& period,
                       Business::TRuleViolationList& violations)
{
    bool ok = true;
    if (!period.F_getFrom().F_isValid())
    {
        P_addViolation(MessageId::periodFromInvalid, RuleCode::periodFromInvalid, period, violations);
        ok = false;
    }
    if (!period.F_getTo().F_isValid())
    {
        P_addViolation(MessageId::periodToInvalid, RuleCode::periodToInvalid, period, violations);
        ok = false;
    }
    if (!ok)
        return false;
    const Business_Processing::CProcessingTime& from = period.F_getFrom().F_getValue();
    const Business_Processing::CProcessingTime& to = period.F_getTo().F_getValue();
    // An undefined bound leaves that side open, so there is nothing to compare and the period
    // passes.
    if (from.F_isUndefined() || to.F_isUndefined())
        return true;
    // Equal times fail too: a period must have some length.
    if (from >= to)
    {
        P_addViolation(MessageId::fromNotBeforeTo, RuleCode::fromNotBeforeTo, period, violations);
        return false;
    }
    return true;
}

bool F_checkProcessingPeriod(const Business_Processing::CProcessingPeriod& period,
                             Business::TRuleViolationList& violations)
{
    // This false comes with no entry in the list, so callers must use the returned value and not
    // the number of violations.
    if (!period.F_getStart().F_isUsable() || !period.F_getEnd().F_isUsable())
        return false;
    // Compared on the tick counts: the same order as seconds, without rounding two close times
    // to one.
    if (period.F_getStart().F_getElapsedTime().F_getTicks() >=
        period.F_getEnd().F_getElapsedTime().F_getTicks())
    {
        P_addViolation(MessageId::fromNotBeforeTo, RuleCode::fromNotBeforeTo, period, violations);
        return false;
    }
    return true;
}

// For callers that hold a plain number instead of an input. It shares the limit and message of
// F_checkLeverArm, so 1500 for "XV1" is reported alike on both paths.
bool F_checkLeverArmMemberRange(double value, const char* name, uint32_t code,
                                const Business::CBusinessObject& object,
                                Business::TRuleViolationList& violations)
{
    return F_requireValueWithin(value, c_maxLeverArm, name, MessageId::leverArmOutOfRange, code, object,
                                violations);
}

bool F_checkLeverArm(const Business_Installation::CLeverArm& leverArm,
                     Business::TRuleViolationList& violations)
{
    // No vehicle is a kilometre long.
    return F_checkMembers({{leverArm.F_getXv1(), MessageId::xv1Invalid, RuleCode::xv1Invalid, "XV1"},
                           {leverArm.F_getXv2(), MessageId::xv2Invalid, RuleCode::xv2Invalid, "XV2"},
                           {leverArm.F_getXv3(), MessageId::xv3Invalid, RuleCode::xv3Invalid, "XV3"}},
                          c_maxLeverArm, MessageId::leverArmOutOfRange, leverArm, violations);
}

bool F_checkMisalignment(const Business_Installation::CMisalignment& misalignment,
                         Business::TRuleViolationList& violations)
{
    return F_checkMembers(
        {{misalignment.F_getHeading(), MessageId::headingInvalid, RuleCode::headingInvalid, "heading"},
         {misalignment.F_getPitch(), MessageId::pitchInvalid, RuleCode::pitchInvalid, "pitch"},
         {misalignment.F_getRoll(), MessageId::rollInvalid, RuleCode::rollInvalid, "roll"}},
        c_maxAngle, MessageId::angleOutOfRange, misalignment, violations);
}

bool F_checkSpeedBias(const ::Business_Inertial::CSpeedBias& speedBias,
                      Business::TRuleViolationList& violations)
{
    bool ok = F_requireValid(speedBias.F_getXs1(), MessageId::xs1Invalid, RuleCode::xs1Invalid, speedBias,
                             violations);
    // The call stands to the left of && so that it runs even after an earlier failure; with ok
    // first, a wrong XS1 would hide a wrong XS2. The other checks that gather several results keep
    // the same order.
    ok = F_requireValid(speedBias.F_getXs2(), MessageId::xs2Invalid, RuleCode::xs2Invalid, speedBias,
                        violations) &&
         ok;
    ok = F_requireValid(speedBias.F_getXs3(), MessageId::xs3Invalid, RuleCode::xs3Invalid, speedBias,
                        violations) &&
         ok;
    return ok;
}

// Leaves two levels in the list: first what is wrong on the lever arm itself, then one summary on
// the owner. An invalid XV2 under a speed sensor gives code 30 on the lever arm, then code 32 on
// the sensor. The owner passes the summary code; the message is fixed.
bool F_checkLeverArmOf(const Business_Installation::CLeverArm& leverArm,
                       const Business::CBusinessObject& owner, uint32_t code,
                       Business::TRuleViolationList& violations)
{
    if (F_checkLeverArm(leverArm, violations))
        return true;
    P_addViolation(MessageId::wrongLeverArm, code, owner, violations);
    return false;
}

// Works as F_checkLeverArmOf does, but with a fixed summary code, 28. Several wrong angles still
// give a single summary.
bool F_checkMisalignmentOf(const Business_Installation::CMisalignment& misalignment,
                           const Business::CBusinessObject& owner, Business::TRuleViolationList& violations)
{
    if (F_checkMisalignment(misalignment, violations))
        return true;
    P_addViolation(MessageId::wrongMisalignment, RuleCode::wrongMisalignment, owner, violations);
    return false;
}

// Lever arm, misalignment and scale factor are all tested whatever the earlier ones gave. The
// scale factor needs only to be valid; no range is applied to it here.
bool F_checkSpeedSensorParts(const ::Business_Inertial::CSpeedSensor& sensor,
                             Business::TRuleViolationList& violations)
{
    bool ok = F_checkLeverArmOf(sensor.F_getLeverArm(), sensor, RuleCode::wrongLeverArm, violations);
    ok = F_checkMisalignmentOf(sensor.F_getMisalignment(), sensor, violations) && ok;
    ok = F_requireValid(sensor.F_getScaleFactor(), MessageId::scaleFactorInvalid,
                        RuleCode::scaleFactorInvalid, sensor, violations) &&
         ok;
    return ok;
}

bool F_checkDataSource(const Business_Processing::CQdfDataSource& source,
                       Business::TRuleViolationList& violations)
{
    constexpr std::size_t maxLength = 12;
    if (F_isValidEngineLabel(source.F_getChannelLabel(), maxLength))
        return true;
    P_addViolation(MessageId::wrongChannelLabel, RuleCode::wrongChannelLabel, source, violations);
    return false;
}

bool F_checkUserSd(const ::Business_Processing_Ins::CUserSd& userSd, Business::TRuleViolationList& violations)
{
    bool ok = F_checkUserPeriod(userSd, violations);
    // In raw data mode the value is not looked at, so an invalid one left in the input does no
    // harm; in other modes it must be valid. The period is checked in either case.
    if (userSd.F_getMode() != ::Business_Processing_Ins::CUserSd::s_modeRawData &&
        !userSd.F_getValue().F_isValid())
    {
        P_addViolation(MessageId::frequencyInvalid, RuleCode::frequencyInvalid, userSd, violations);
        ok = false;
    }
    return ok;
}

bool F_checkMinimumSd(const ::Business_Processing_Ins::CMinimumSd& minimumSd,
                      Business::TRuleViolationList& violations)
{
    // A disabled minimum passes at once, even with an invalid period or value.
    if (!minimumSd.F_isEnabled())
        return true;
    bool ok = F_checkUserPeriod(minimumSd, violations);
    ok = F_requireValid(minimumSd.F_getValue(), MessageId::frequencyInvalid, RuleCode::frequencyInvalid,
                        minimumSd, violations) &&
         ok;
    return ok;
}

bool F_checkOutputRate(const ::Business_Processing_Ins::COutputRate& rate,
                       Business::TRuleViolationList& violations)
{
    bool ok = F_checkUserPeriod(rate, violations);
    ok = F_requireValid(rate.F_getValue(), MessageId::frequencyInvalid, RuleCode::frequencyInvalid, rate,
                        violations) &&
         ok;
    return ok;
}

// The period, the data source's own label, the user label and the presence of a source are tested
// independently. A missing source is reported last, after any user label violation, so moving that
// test changes the order of the report.
bool F_checkSynchronizedOutput(const ::Business_Processing_Ins::CSynchronizedOutput& output,
                               Business::TRuleViolationList& violations)
{
    constexpr std::size_t maxUserLabelLength = 12;
    bool ok = F_checkUserPeriod(output, violations);
    const Business_Processing::CQdfDataSource* source = output.F_getDataSource();
    if (source != nullptr)
        ok = F_checkDataSource(*source, violations) && ok;
    const std::string& userLabel = output.F_getUserLabel();
    // An empty user label counts as not given and passes; the label rule applies only to a text
    // that is there.
    if (!userLabel.empty() && !F_isValidEngineLabel(userLabel, maxUserLabelLength))
    {
        P_addViolation(MessageId::wrongUserLabel, RuleCode::wrongUserLabel, output, violations);
        ok = false;
    }
    if (source == nullptr)
    {
        P_addViolation(MessageId::dataSourceInvalid, RuleCode::dataSourceMissing, output, violations);
        ok = false;
    }
    return ok;
}

bool F_checkInitialConditions(const ::Business_Processing_Ins::CInitialConditions& conditions,
                              Business::TRuleViolationList& violations)
{
    using namespace MessageId;
    // The list may already hold violations of other parts, so failure is judged by growth since
    // this point, not by whether the list is empty. With 3 entries on arrival, fired becomes true
    // at the fourth.
    const std::size_t before = violations.size();
    const auto fired = [&] { return violations.size() != before; };

    TInput latitude, longitude, altitude, heading, roll, pitch, north, east, up, northSd, eastSd, upSd;
    conditions.F_getPosition(latitude, longitude, altitude);
    conditions.F_getAttitude(heading, roll, pitch);
    conditions.F_getSpeed(north, east, up);
    conditions.F_getSpeedSd(northSd, eastSd, upSd);

    // These checks drop their results on purpose, as do those below: fired reads the outcome from
    // the list. Position must be valid, while the accuracies and attitude angles may be left
    // blank.
    F_requireValidUnlessBlank(conditions.F_getHorizontalAccuracy(), horizontalAccuracyInvalid,
                              RuleCode::horizontalAccuracyInvalid, conditions, violations);
    F_requireValidUnlessBlank(conditions.F_getVerticalAccuracy(), verticalAccuracyInvalid,
                              RuleCode::verticalAccuracyInvalid, conditions, violations);
    F_requireValid(latitude, latitudeInvalid, RuleCode::latitudeInvalid, conditions, violations);
    F_requireValid(longitude, longitudeInvalid, RuleCode::longitudeInvalid, conditions, violations);
    F_requireValid(altitude, altitudeInvalid, RuleCode::altitudeInvalid, conditions, violations);
    F_requireValidUnlessBlank(heading, headingInvalid, RuleCode::headingInvalid, conditions, violations);
    F_requireValidUnlessBlank(roll, rollInvalid, RuleCode::rollInvalid, conditions, violations);
    F_requireValidUnlessBlank(pitch, pitchInvalid, RuleCode::pitchInvalid, conditions, violations);
    F_requireWithin(heading, c_maxAngle, "heading", angleOutOfRange, RuleCode::headingInvalid, conditions,
                    violations);
    F_requireWithin(roll, c_maxAngle, "roll", angleOutOfRange, RuleCode::rollInvalid, conditions, violations);
    F_requireWithin(pitch, c_maxAngle, "pitch", angleOutOfRange, RuleCode::pitchInvalid, conditions,
                    violations);

    // The attitude accuracies count only for a complete attitude that passed.
    if (!fired() && !heading.F_isBlank() && !roll.F_isBlank() && !pitch.F_isBlank())
    {
        F_requireValidUnlessBlank(conditions.F_getHeadingAccuracy(), headingAccuracyInvalid,
                                  RuleCode::headingAccuracyInvalid, conditions, violations);
        F_requireValidUnlessBlank(conditions.F_getRollPitchAccuracy(), rollPitchAccuracyInvalid,
                                  RuleCode::rollPitchAccuracyInvalid, conditions, violations);
    }

    // The speed counts only as a complete triple. If one component is blank, none of the three is
    // tested here.
    if (!north.F_isBlank() && !east.F_isBlank() && !up.F_isBlank())
    {
        F_requireValid(north, northSpeedInvalid, RuleCode::northSpeedInvalid, conditions, violations);
        F_requireValid(east, eastSpeedInvalid, RuleCode::eastSpeedInvalid, conditions, violations);
        F_requireValid(up, upSpeedInvalid, RuleCode::upSpeedInvalid, conditions, violations);
    }

    // The deviations wait until everything above has passed, position included: with an invalid
    // latitude and an invalid north deviation, only the latitude is reported. They do not depend
    // on a speed being given.
    if (!fired())
    {
        F_requireValidUnlessBlank(northSd, northSpeedSdInvalid, RuleCode::northSpeedSdInvalid, conditions,
                                  violations);
        F_requireValidUnlessBlank(eastSd, eastSpeedSdInvalid, RuleCode::eastSpeedSdInvalid, conditions,
                                  violations);
        F_requireValidUnlessBlank(upSd, upSpeedSdInvalid, RuleCode::upSpeedSdInvalid, conditions, violations);
    }
    return !fired();
}

bool F_checkCurrentModeling(const ::Business_Processing_Ins::CCurrentModeling& modeling,
                            Business::TRuleViolationList& violations)
{
    const auto check = [&](const TInput& input, uint32_t messageId, uint32_t code)
    {
        // Blank passes, and so does zero; a negative value fails with the same message and code as
        // an invalid one. Validity is tested before the value is read.
        if (input.F_isBlank() || (input.F_isValid() && input.F_getValue() >= 0.0))
            return true;
        P_addViolation(messageId, code, modeling, violations);
        return false;
    };
    bool ok = check(modeling.F_getAmplitude(), MessageId::sigmaInvalid, RuleCode::sigmaInvalid);
    ok = check(modeling.F_getTime(), MessageId::timeInvalid, RuleCode::timeInvalid) && ok;
    ok = check(modeling.F_getDistance(), MessageId::distanceInvalid, RuleCode::distanceInvalid) && ok;
    return ok;
}

// Only the lever arm is tested; a failure adds its member violations, then the summary with code
// 32 on the heave parameters.
bool F_checkHeaveCalculation(const ::Business_Processing_Ins::CHeaveCalculationParameters& heave,
                             Business::TRuleViolationList& violations)
{
    return F_checkLeverArmOf(heave.F_getCogLeverArm(), heave, RuleCode::wrongLeverArm, violations);
}

} // namespace PelkorIns
