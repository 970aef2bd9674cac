/*
 * Adds the bias check to the speed sensor's rules; the bias is checked even when those have
 * failed, and their failure is kept.
 */
#include "business/sensors/em_log.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Inertial
{

bool CEmLog::F_check(const Business::_S_checkOptions& options, Business::TRuleViolationList& violations) const
{
    bool ok = CSpeedSensor::F_check(options, violations);
    if (options.m_advancedParameters)
        ok = Business::F_checkValidInput(m_bias, Business::RuleCode::sensorBiasInvalid, violations, *this) &&
             ok;
    return ok;
}

} // namespace Business_Inertial
