/*
 * Holds the start values of an inertial filter and the rules they must meet. The values are kept
 * as inputs, not plain numbers, so an unreadable or blank entry can be stored and is reported only
 * when F_check runs. Groups of three are set and read together, with one flag per group;
 * accuracies are set one at a time and raise no flag. No setter lowers a flag again, so passing
 * blanks still leaves the group given.
 */
#pragma once

#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "foundation/business_object.h"

#include <cstdint>

namespace Business_Processing_Ins
{

// The filter's initial position, attitude and speed. The given flags tell the project-file writer
// which groups to write; the position is checked when its mode is user-defined, the attitude and
// speed when they are given.
class CInitialConditions : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // In this mode F_check skips the position altogether, whatever was set.
    static constexpr int32_t s_positionAutomatic = 0;
    static constexpr int32_t s_positionUserDefined = 1;

    using TInput = Business_UserInterface_Text::CNumericalInput<double>;
    using TFlagInput = Business_UserInterface_Text::CNumericalInput<bool>;

    CInitialConditions();

    int32_t F_getPositionMode() const { return m_positionMode; }
    // Takes any number unchecked; every value but s_positionUserDefined leaves the position out of
    // the check.
    void P_setPositionMode(int32_t mode) { m_positionMode = mode; }

    // Each copies the three inputs and marks its group given.
    void P_setPosition(const TInput& latitude, const TInput& longitude, const TInput& altitude);
    void P_setAttitude(const TInput& heading, const TInput& roll, const TInput& pitch);
    void P_setSpeed(const TInput& north, const TInput& east, const TInput& up);
    // Separate from P_setSpeed: setting a speed leaves this group's flag down.
    void P_setSpeedSd(const TInput& north, const TInput& east, const TInput& up);

    // Each copies the three inputs out and answers whether the group is given.
    bool F_getPosition(TInput& latitude, TInput& longitude, TInput& altitude) const;
    bool F_getAttitude(TInput& heading, TInput& roll, TInput& pitch) const;
    bool F_getSpeed(TInput& north, TInput& east, TInput& up) const;
    bool F_getSpeedSd(TInput& north, TInput& east, TInput& up) const;

    void P_setHorizontalAccuracy(const TInput& accuracy) { m_horizontalAccuracy = accuracy; }
    void P_setVerticalAccuracy(const TInput& accuracy) { m_verticalAccuracy = accuracy; }
    void P_setHeadingAccuracy(const TInput& accuracy) { m_headingAccuracy = accuracy; }
    void P_setRollPitchAccuracy(const TInput& accuracy) { m_rollPitchAccuracy = accuracy; }
    // F_check never reads this flag. It starts as set but not valid, so test F_isValid before
    // using its value.
    void P_setHeadingAccuracyOnAzimut(const TFlagInput& onAzimut) { m_headingAccuracyOnAzimut = onAzimut; }
    const TInput& F_getHorizontalAccuracy() const { return m_horizontalAccuracy; }
    const TInput& F_getVerticalAccuracy() const { return m_verticalAccuracy; }
    const TInput& F_getHeadingAccuracy() const { return m_headingAccuracy; }
    const TInput& F_getRollPitchAccuracy() const { return m_rollPitchAccuracy; }
    const TFlagInput& F_getHeadingAccuracyOnAzimut() const { return m_headingAccuracyOnAzimut; }

    bool F_isPositionGiven() const { return m_positionGiven; }
    bool F_isAttitudeGiven() const { return m_attitudeGiven; }
    bool F_isSpeedGiven() const { return m_speedGiven; }
    bool F_isSpeedSdGiven() const { return m_speedSdGiven; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    // The group checks do not look at the mode or the given flags; F_check does that before it
    // calls them.
    bool F_checkPosition(Business::TRuleViolationList& violations) const;
    bool F_checkAttitude(Business::TRuleViolationList& violations) const;
    bool F_checkSpeed(Business::TRuleViolationList& violations) const;

    int32_t m_positionMode = s_positionAutomatic;
    TInput m_latitude;
    TInput m_longitude;
    TInput m_altitude;
    bool m_positionGiven = false;
    TInput m_horizontalAccuracy;
    TInput m_verticalAccuracy;

    TInput m_heading;
    TInput m_roll;
    TInput m_pitch;
    bool m_attitudeGiven = false;
    TInput m_headingAccuracy;
    TFlagInput m_headingAccuracyOnAzimut;
    TInput m_rollPitchAccuracy;

    TInput m_north;
    TInput m_east;
    TInput m_up;
    bool m_speedGiven = false;
    // Deviations of the speed above, in north, east, up order; zero until set, and zero is
    // refused.
    TInput m_northSd;
    TInput m_eastSd;
    TInput m_upSd;
    bool m_speedSdGiven = false;
};

} // namespace Business_Processing_Ins
