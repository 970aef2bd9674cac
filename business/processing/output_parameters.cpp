/*
 * Builds, copies and checks one output together with the rates and synchronized outputs it owns.
 * Each part points back to its owner, so new parts are created with this output as owner and
 * copied parts are re-pointed by P_adoptParts once the lists are in place. F_check collects the
 * violations of the output and its parts in one pass.
 */
#include "business/processing/output_parameters.h"

#include "business/rules/label_rule.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing_Ins
{

COutputParameters::COutputParameters(const COutputParameters& other)
    : CBusinessObject(other), ICheckable(other), m_label(other.m_label), m_userSpeed(other.m_userSpeed),
      m_intermediateTrajectory(other.m_intermediateTrajectory), m_heave(other.m_heave),
      m_altitudeReference(other.m_altitudeReference), m_leverArm(other.m_leverArm),
      m_misalignment(other.m_misalignment), m_outputRates(Business::F_copyOwned(other.m_outputRates)),
      m_synchronizedOutputs(Business::F_copyOwned(other.m_synchronizedOutputs))
{
    // The copied parts still carry the owner of the originals, so without this call they would
    // point to the other output.
    P_adoptParts();
}

COutputParameters& COutputParameters::operator=(const COutputParameters& other)
{
    // Assigning to itself must change nothing, since replacing the lists destroys the parts that
    // callers may hold pointers to.
    if (this != &other)
    {
        m_label = other.m_label;
        m_userSpeed = other.m_userSpeed;
        m_intermediateTrajectory = other.m_intermediateTrajectory;
        m_heave = other.m_heave;
        m_altitudeReference = other.m_altitudeReference;
        m_leverArm = other.m_leverArm;
        m_misalignment = other.m_misalignment;
        m_outputRates = Business::F_copyOwned(other.m_outputRates);
        m_synchronizedOutputs = Business::F_copyOwned(other.m_synchronizedOutputs);
        P_adoptParts();
    }
    return *this;
}

void COutputParameters::P_adoptParts()
{
    for (auto& rate : m_outputRates)
        rate->P_setOwner(this);
    for (auto& output : m_synchronizedOutputs)
        output->P_setOwner(this);
}

COutputRate* COutputParameters::F_addOutputRate(const Business_Processing::CUserProcessingPeriod& period,
                                                const COutputRate::TInput& value)
{
    auto rate = std::make_unique<COutputRate>(this);
    rate->P_setPeriod(period);
    rate->P_setValue(value);
    // Only the pointer moves into the list; the rate stays where it is, so the returned pointer is
    // good until the rate is removed or the lists are replaced.
    m_outputRates.push_back(std::move(rate));
    return m_outputRates.back().get();
}

CSynchronizedOutput*
COutputParameters::F_addSynchronizedOutput(const Business_Processing::CUserProcessingPeriod& period,
                                           const Business_Processing::CQdfDataFile* dataFile,
                                           const std::string& channelName, const std::string& userLabel)
{
    auto output = std::make_unique<CSynchronizedOutput>(this);
    output->F_setDataSource(dataFile, channelName);
    output->P_setPeriod(period);
    output->P_setUserLabel(userLabel);
    m_synchronizedOutputs.push_back(std::move(output));
    return m_synchronizedOutputs.back().get();
}

bool COutputParameters::F_check(const Business::_S_checkOptions& options,
                                Business::TRuleViolationList& violations) const
{
    constexpr std::size_t maxLabelLength = 12;
    bool ok = true;
    // An empty label fails, and so does one with a space. The limit is inclusive: abcDEF-_1234 has
    // 12 characters and passes, one more does not.
    if (!Business::F_isValidLabel(m_label, maxLabelLength))
    {
        Business::P_addRuleViolation(Business::RuleCode::outputLabelInvalid, violations, *this);
        ok = false;
    }
    ok = m_leverArm.F_check(options, violations) && ok;
    ok = m_misalignment.F_check(options, violations) && ok;
    ok = Business::F_checkOwned(m_outputRates, options, violations) && ok;
    ok = Business::F_checkOwned(m_synchronizedOutputs, options, violations) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
