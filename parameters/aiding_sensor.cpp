/*
 * Keeps the first label a sensor had before the engine relabelled it, and holds the label rule
 * that several sensor classes call from their own checks.
 */
#include "parameters/aiding_sensor.h"

#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

void CAidingSensor::P_replaceLabel(const std::string& label)
{
    // Only the first replacement stores the old label: after A becomes B and then C, the first
    // label is still A.
    if (!m_labelReplaced)
        m_firstLabel = F_getSensor().F_getLabel();
    m_labelReplaced = true;
    F_getSensor().P_setLabel(label);
}

bool CAidingSensor::F_checkSensorLabel(Business::TRuleViolationList& violations) const
{
    const std::string& label = F_getSensor().F_getLabel();
    if (label.empty() || F_isValidEngineLabel(label, c_maxLabelLength))
        return true;
    P_addViolation(MessageId::wrongSensorLabel, RuleCode::wrongLabel, F_getSensor(), violations, &label);
    return false;
}

} // namespace PelkorIns::Business_Inertial
