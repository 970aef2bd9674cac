/*
 * Passes the check on to the lever arms and, with advanced parameters on, to the misalignments,
 * collecting their violations in one list.
 */
#include "business/sensors/gyro_stabilized_mount.h"

namespace Business_Inertial
{

bool CGyroStabilizedMount::F_check(const Business::_S_checkOptions& options,
                                   Business::TRuleViolationList& violations) const
{
    bool ok = m_bodyLeverArm.F_check(options, violations);
    // The call stands left of && so that it still runs, and reports, when ok is already false.
    ok = m_vehicleLeverArm.F_check(options, violations) && ok;
    if (options.m_advancedParameters)
    {
        ok = m_bodyMisalignment.F_check(options, violations) && ok;
        ok = m_vehicleMisalignment.F_check(options, violations) && ok;
    }
    return ok;
}

} // namespace Business_Inertial
