/*
 * Sets up an engine output and checks its label, geometry, rates and synchronized outputs. A
 * failure does not stop the check, so one pass gathers the violations of the whole output.
 */
#include "parameters/output_parameters.h"

#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Processing_Ins
{

COutputParameters::COutputParameters(const std::string& label)
    : ::Business_Processing_Ins::COutputParameters(label)
{
    P_setAltitudeReference(s_altitudeGeoid);
}

void COutputParameters::P_setHeave(int32_t heave)
{
    // The base class keeps a plain on/off heave, so both copies are set together: 0 gives false, 1
    // and 2 give true. The base call must stay qualified, because an unqualified one would convert
    // the bool to int32_t and call this method again without end.
    m_heave = heave;
    ::Business_Processing_Ins::COutputParameters::P_setHeave(heave != s_heaveOff);
}

bool COutputParameters::F_check(const Business::_S_checkOptions&,
                                Business::TRuleViolationList& violations) const
{
    constexpr std::size_t maxLabelLength = 12;
    bool ok = true;
    if (!F_isValidEngineLabel(F_getLabel(), maxLabelLength))
    {
        // The label goes along as the insert that replaces "%1" in the message text.
        P_addViolation(MessageId::wrongOutputLabel, RuleCode::wrongLabel, *this, violations, &F_getLabel());
        ok = false;
    }
    ok = F_checkLeverArmOf(F_getLeverArm(), *this, RuleCode::wrongLeverArm, violations) && ok;
    ok = F_checkMisalignmentOf(F_getMisalignment(), *this, violations) && ok;
    for (const auto& rate : F_getOutputRates())
    {
        if (!F_checkOutputRate(*rate, violations))
        {
            // Added once for each failing rate: two failing rates out of three give two 9037
            // entries.
            P_addViolation(MessageId::wrongOutputRate, RuleCode::wrongOutputRate, *this, violations);
            ok = false;
        }
    }
    for (const auto& output : F_getSynchronizedOutputs())
    {
        if (!F_checkSynchronizedOutput(*output, violations))
        {
            P_addViolation(MessageId::wrongSynchronizedOutput, RuleCode::wrongSynchronizedOutput, *this,
                           violations);
            ok = false;
        }
    }
    return ok;
}

} // namespace PelkorIns::Business_Processing_Ins
