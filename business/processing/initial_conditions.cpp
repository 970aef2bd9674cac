/*
 * Stores the start values in groups of three and checks them on demand. Every group setter goes
 * through one copy helper and then raises that group's given flag, and the getters hand the values
 * back with the flag. F_check decides which groups count, from the position mode, the given flags
 * and the blank test, and passes each on to its own check, which adds violations in a fixed order.
 */
#include "business/processing/initial_conditions.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

#include <string>

namespace Business_Processing_Ins
{
namespace
{

using TInput = CInitialConditions::TInput;

// True only when none of the three was filled in. One filled input makes it false, and the blank
// ones left then go through the group's checks: speed deviations of 0.5, blank, 0.5 are refused
// for the blank one.
bool allBlank(const TInput& first, const TInput& second, const TInput& third)
{
    return first.F_isBlank() && second.F_isBlank() && third.F_isBlank();
}

void copyOut(const TInput& first, const TInput& second, const TInput& third, TInput& out1, TInput& out2,
             TInput& out3)
{
    out1 = first;
    out2 = second;
    out3 = third;
}

} // namespace

// Values and deviations start at the number 0, the accuracies from an empty text, which
// F_checkOptionalPositiveInput lets pass. Zero deviations do not pass F_checkPositiveInput, so a
// speed given without deviations is reported three times.
CInitialConditions::CInitialConditions()
    : m_latitude(0.0), m_longitude(0.0), m_altitude(0.0), m_horizontalAccuracy(std::string()),
      m_verticalAccuracy(std::string()), m_heading(0.0), m_roll(0.0), m_pitch(0.0),
      m_headingAccuracy(std::string()), m_headingAccuracyOnAzimut(std::string()),
      m_rollPitchAccuracy(std::string()), m_north(0.0), m_east(0.0), m_up(0.0), m_northSd(0.0), m_eastSd(0.0),
      m_upSd(0.0)
{
}

void CInitialConditions::P_setPosition(const TInput& latitude, const TInput& longitude,
                                       const TInput& altitude)
{
    copyOut(latitude, longitude, altitude, m_latitude, m_longitude, m_altitude);
    m_positionGiven = true;
}

void CInitialConditions::P_setAttitude(const TInput& heading, const TInput& roll, const TInput& pitch)
{
    copyOut(heading, roll, pitch, m_heading, m_roll, m_pitch);
    m_attitudeGiven = true;
}

void CInitialConditions::P_setSpeed(const TInput& north, const TInput& east, const TInput& up)
{
    copyOut(north, east, up, m_north, m_east, m_up);
    m_speedGiven = true;
}

void CInitialConditions::P_setSpeedSd(const TInput& north, const TInput& east, const TInput& up)
{
    copyOut(north, east, up, m_northSd, m_eastSd, m_upSd);
    m_speedSdGiven = true;
}

// The outputs are filled even when the answer is false; they then hold the constructor's zeros.
bool CInitialConditions::F_getPosition(TInput& latitude, TInput& longitude, TInput& altitude) const
{
    copyOut(m_latitude, m_longitude, m_altitude, latitude, longitude, altitude);
    return m_positionGiven;
}

bool CInitialConditions::F_getAttitude(TInput& heading, TInput& roll, TInput& pitch) const
{
    copyOut(m_heading, m_roll, m_pitch, heading, roll, pitch);
    return m_attitudeGiven;
}

bool CInitialConditions::F_getSpeed(TInput& north, TInput& east, TInput& up) const
{
    copyOut(m_north, m_east, m_up, north, east, up);
    return m_speedGiven;
}

bool CInitialConditions::F_getSpeedSd(TInput& north, TInput& east, TInput& up) const
{
    copyOut(m_northSd, m_eastSd, m_upSd, north, east, up);
    return m_speedSdGiven;
}

// The violations come out in the order latitude, longitude, horizontal accuracy, altitude,
// vertical accuracy. Each call stands left of "&& ok" so that it runs even after an earlier
// failure, and one pass lists every bad input.
bool CInitialConditions::F_checkPosition(Business::TRuleViolationList& violations) const
{
    using namespace Business;
    bool ok = F_checkValidInput(m_latitude, RuleCode::initialLatitudeInvalid, violations, *this);
    ok = F_checkValidInput(m_longitude, RuleCode::initialLongitudeInvalid, violations, *this) && ok;
    ok = F_checkOptionalPositiveInput(m_horizontalAccuracy, RuleCode::initialHorizontalAccuracyInvalid,
                                      violations, *this) &&
         ok;
    ok = F_checkValidInput(m_altitude, RuleCode::initialAltitudeInvalid, violations, *this) && ok;
    ok = F_checkOptionalPositiveInput(m_verticalAccuracy, RuleCode::initialVerticalAccuracyInvalid,
                                      violations, *this) &&
         ok;
    return ok;
}

// Reached only when at least one angle is filled in, so a single blank angle is an error here
// while blank accuracies pass.
bool CInitialConditions::F_checkAttitude(Business::TRuleViolationList& violations) const
{
    using namespace Business;
    bool ok = F_checkValidInput(m_heading, RuleCode::initialHeadingInvalid, violations, *this);
    ok = F_checkOptionalPositiveInput(m_headingAccuracy, RuleCode::initialHeadingAccuracyInvalid, violations,
                                      *this) &&
         ok;
    ok = F_checkValidInput(m_roll, RuleCode::initialRollInvalid, violations, *this) && ok;
    ok = F_checkValidInput(m_pitch, RuleCode::initialPitchInvalid, violations, *this) && ok;
    ok = F_checkOptionalPositiveInput(m_rollPitchAccuracy, RuleCode::initialRollPitchAccuracyInvalid,
                                      violations, *this) &&
         ok;
    return ok;
}

bool CInitialConditions::F_checkSpeed(Business::TRuleViolationList& violations) const
{
    using namespace Business;
    bool ok = F_checkValidInput(m_north, RuleCode::initialNorthInvalid, violations, *this);
    ok = F_checkValidInput(m_east, RuleCode::initialEastInvalid, violations, *this) && ok;
    ok = F_checkValidInput(m_up, RuleCode::initialUpInvalid, violations, *this) && ok;
    // All three blank means no deviations were entered; otherwise each must be a positive number.
    // The values are tested and not m_speedSdGiven, so deviations that were never set are still
    // checked.
    if (allBlank(m_northSd, m_eastSd, m_upSd))
        return ok;
    ok = F_checkPositiveInput(m_northSd, RuleCode::initialNorthAccuracyInvalid, violations, *this) && ok;
    ok = F_checkPositiveInput(m_eastSd, RuleCode::initialEastAccuracyInvalid, violations, *this) && ok;
    ok = F_checkPositiveInput(m_upSd, RuleCode::initialUpAccuracyInvalid, violations, *this) && ok;
    return ok;
}

bool CInitialConditions::F_check(const Business::_S_checkOptions&,
                                 Business::TRuleViolationList& violations) const
{
    bool ok = true;
    // m_positionGiven plays no part: in automatic mode a bad latitude goes unreported.
    if (m_positionMode == s_positionUserDefined)
        ok = F_checkPosition(violations) && ok;
    if (m_attitudeGiven && !allBlank(m_heading, m_roll, m_pitch))
        ok = F_checkAttitude(violations) && ok;
    if (m_speedGiven && !allBlank(m_north, m_east, m_up))
        ok = F_checkSpeed(violations) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
