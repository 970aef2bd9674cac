/*
 * Checks the mount's two lever arms and, with the advanced checks on, its two misalignments. Each
 * check stands left of the && so that it still runs, and reports, after an earlier one failed.
 */
#include "parameters/gyro_stabilized_mount.h"

#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

bool CGyroStabilizedMount::F_check(const Business::_S_checkOptions& options,
                                   Business::TRuleViolationList& violations) const
{
    bool ok = F_checkLeverArmOf(F_getBodyLeverArm(), *this, RuleCode::wrongLeverArm, violations);
    ok = F_checkLeverArmOf(F_getVehicleLeverArm(), *this, RuleCode::wrongLeverArm, violations) && ok;
    // With the option off, misalignments are not examined, so a true answer then speaks for the
    // lever arms alone.
    if (options.m_advancedParameters)
    {
        ok = F_checkMisalignmentOf(F_getBodyMisalignment(), *this, violations) && ok;
        ok = F_checkMisalignmentOf(F_getVehicleMisalignment(), *this, violations) && ok;
    }
    return ok;
}

} // namespace PelkorIns::Business_Inertial
