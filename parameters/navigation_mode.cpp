/*
 * Checks a navigation mode by its period alone; the mode number itself is not examined here.
 */
#include "parameters/navigation_mode.h"

#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Processing_Ins
{

bool CNavigationMode::F_check(const Business::_S_checkOptions&,
                              Business::TRuleViolationList& violations) const
{
    return F_checkUserPeriod(*this, violations);
}

} // namespace PelkorIns::Business_Processing_Ins
