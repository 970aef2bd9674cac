/*
 * Maps a pair of settings to one filter mode and hands the period check to F_checkUserPeriod.
 */
#include "parameters/zupt.h"

#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Processing_Ins
{

bool CZupt::F_modeOfSettings(int32_t carModel, int32_t automaticZupt, int32_t& mode)
{
    // Default is valid only when paired with default: -2 with 1 stores the live mode but still
    // answers false, so the answer must be tested before mode is used.
    if (carModel == s_settingDefault || automaticZupt == s_settingDefault)
    {
        mode = s_modeLive;
        return carModel == automaticZupt;
    }
    if ((carModel != s_settingOn && carModel != s_settingOff) ||
        (automaticZupt != s_settingOn && automaticZupt != s_settingOff))
        return false;
    if (carModel == s_settingOn)
        mode = automaticZupt == s_settingOn ? s_modeCarModel : s_modeFilterTrZupt;
    else
        mode = automaticZupt == s_settingOn ? s_mode001MetrePerSecondAuto : s_modeNone;
    return true;
}

bool CZupt::F_check(const Business::_S_checkOptions&, Business::TRuleViolationList& violations) const
{
    return F_checkUserPeriod(*this, violations);
}

} // namespace PelkorIns::Business_Processing_Ins
