#pragma once

#include "business/rules/check_options.h"
#include "business/rules/rule_violation.h"
#include "foundation/business_object.h"

#include <string>

namespace Business_Processing
{

class CQdfDataFile;

// The channel of a data file that feeds a sensor or a synchronized output.
class CQdfDataSource : public Business::CBusinessObject
{
  public:
    // Channel label of the source that stands for the GNSS processing.
    static constexpr const char* s_gnssEngineChannel = "gnssEngine";

    CQdfDataSource(const CQdfDataFile* dataFile, const std::string& channelLabel)
        : m_dataFile(dataFile), m_channelLabel(channelLabel)
    {
    }
    CQdfDataSource(const CQdfDataSource&) = default;
    CQdfDataSource& operator=(const CQdfDataSource&) = default;

    // The shared source of the positions computed by the GNSS processing: no data file, channel
    // "gnssEngine". It lives for the whole program and is never deleted by its users.
    static const CQdfDataSource& F_getGnssEngineDataSource();
    bool F_isGnssEngineDataSource() const { return this == &F_getGnssEngineDataSource(); }

    const CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    void P_setDataFile(const CQdfDataFile* dataFile) { m_dataFile = dataFile; }
    const std::string& F_getChannelLabel() const { return m_channelLabel; }
    void P_setChannelLabel(const std::string& channelLabel) { m_channelLabel = channelLabel; }

    // The channel label must be 1 to 16 letters, digits, hyphens or underscores.
    virtual bool F_check(const Business::_S_checkOptions& options,
                         Business::TRuleViolationList& violations) const;

  private:
    const CQdfDataFile* m_dataFile;
    std::string m_channelLabel;
};

} // namespace Business_Processing
