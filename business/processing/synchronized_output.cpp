/*
 * Manages an output that owns an optional data source, made of a data file and a channel name.
 * F_setDataSource creates, updates or drops the source, copies duplicate it, and F_check treats
 * its absence as a violation.
 */
#include "business/processing/synchronized_output.h"

#include "business/rules/label_rule.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing_Ins
{
namespace
{

// Null stays null; otherwise a separate source is made that the copy alone owns.
std::unique_ptr<Business_Processing::CQdfDataSource>
copyOf(const std::unique_ptr<Business_Processing::CQdfDataSource>& source)
{
    return source ? std::make_unique<Business_Processing::CQdfDataSource>(*source) : nullptr;
}

} // namespace

// The owner is copied as well, so code that puts the copy into another output has to call
// P_setOwner, as COutputParameters::P_adoptParts does.
CSynchronizedOutput::CSynchronizedOutput(const CSynchronizedOutput& other)
    : CUserProcessingPeriod(other), m_dataSource(copyOf(other.m_dataSource)), m_userLabel(other.m_userLabel),
      m_owner(other.m_owner)
{
}

CSynchronizedOutput& CSynchronizedOutput::operator=(const CSynchronizedOutput& other)
{
    if (this != &other)
    {
        CUserProcessingPeriod::operator=(other);
        m_dataSource = copyOf(other.m_dataSource);
        m_userLabel = other.m_userLabel;
        m_owner = other.m_owner;
    }
    return *this;
}

Business_Processing::CQdfDataSource*
CSynchronizedOutput::F_setDataSource(const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& channelName)
{
    if (dataFile == nullptr)
    {
        m_dataSource.reset();
        return nullptr;
    }
    // An existing source is changed in place, so pointers from F_getDataSource stay valid when
    // only the file or channel changes.
    if (m_dataSource)
    {
        m_dataSource->P_setDataFile(dataFile);
        m_dataSource->P_setChannelLabel(channelName);
    }
    else
        m_dataSource = std::make_unique<Business_Processing::CQdfDataSource>(dataFile, channelName);
    return m_dataSource.get();
}

bool CSynchronizedOutput::F_check(const Business::_S_checkOptions& options,
                                  Business::TRuleViolationList& violations) const
{
    constexpr std::size_t maxLabelLength = 12;
    bool ok = CUserProcessingPeriod::F_check(options, violations);
    if (m_dataSource)
        ok = m_dataSource->F_check(options, violations) && ok;
    else
    {
        Business::P_addRuleViolation(Business::RuleCode::synchronizedOutputSourceInvalid, violations, *this);
        ok = false;
    }
    // The user label may be empty; a filled one follows the label rule with its limit of 12
    // characters.
    if (!m_userLabel.empty() && !Business::F_isValidLabel(m_userLabel, maxLabelLength))
    {
        Business::P_addRuleViolation(Business::RuleCode::synchronizedOutputLabelInvalid, violations, *this);
        ok = false;
    }
    return ok;
}

} // namespace Business_Processing_Ins
