/*
 * Groups two lever arms and two misalignments, one of each for the body and for the vehicle, and
 * checks them as a unit. Callers fill the parts in through the non-const getters, and F_check
 * later reads what they left there.
 */
#pragma once

#include "business/rules/checkable.h"
#include "business/sensors/lever_arm.h"
#include "business/sensors/misalignment.h"
#include "foundation/business_object.h"

namespace Business_Inertial
{

// The gyro-stabilized mount that may carry the INS and some sensors.
class CGyroStabilizedMount : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // The reference leads to the mount's own member, so a change through it takes effect at once,
    // and it must not outlive the mount.
    Business_Installation::CLeverArm& F_getBodyLeverArm() { return m_bodyLeverArm; }
    const Business_Installation::CLeverArm& F_getBodyLeverArm() const { return m_bodyLeverArm; }
    Business_Installation::CLeverArm& F_getVehicleLeverArm() { return m_vehicleLeverArm; }
    const Business_Installation::CLeverArm& F_getVehicleLeverArm() const { return m_vehicleLeverArm; }
    Business_Installation::CMisalignment& F_getBodyMisalignment() { return m_bodyMisalignment; }
    const Business_Installation::CMisalignment& F_getBodyMisalignment() const { return m_bodyMisalignment; }
    Business_Installation::CMisalignment& F_getVehicleMisalignment() { return m_vehicleMisalignment; }
    const Business_Installation::CMisalignment& F_getVehicleMisalignment() const
    {
        return m_vehicleMisalignment;
    }

    // True only if each part looked at passed. A mount whose only bad part is a misalignment
    // passes with m_advancedParameters off and fails with it on.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    Business_Installation::CLeverArm m_bodyLeverArm;
    Business_Installation::CLeverArm m_vehicleLeverArm;
    Business_Installation::CMisalignment m_bodyMisalignment;
    Business_Installation::CMisalignment m_vehicleMisalignment;
};

} // namespace Business_Inertial
