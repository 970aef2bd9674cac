#pragma once

#include "business/project/qdf_data_source.h"
#include "business/time/user_processing_period.h"

#include <memory>
#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_Processing_Ins
{

class COutputParameters;

// An output written at the times of the records of a data channel, during a period.
class CSynchronizedOutput : public Business_Processing::CUserProcessingPeriod
{
  public:
    explicit CSynchronizedOutput(COutputParameters* owner = nullptr) : m_owner(owner) {}
    // The copy owns a copy of the data source.
    CSynchronizedOutput(const CSynchronizedOutput& other);
    CSynchronizedOutput& operator=(const CSynchronizedOutput& other);

    // With a data file: updates the data source (or creates it) and returns it; with none: deletes
    // the data source and returns none.
    Business_Processing::CQdfDataSource* F_setDataSource(const Business_Processing::CQdfDataFile* dataFile,
                                                         const std::string& channelName);
    const Business_Processing::CQdfDataSource* F_getDataSource() const { return m_dataSource.get(); }

    const std::string& F_getUserLabel() const { return m_userLabel; }
    void P_setUserLabel(const std::string& label) { m_userLabel = label; }
    COutputParameters* F_getOwner() const { return m_owner; }
    void P_setOwner(COutputParameters* owner) { m_owner = owner; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    std::unique_ptr<Business_Processing::CQdfDataSource> m_dataSource;
    std::string m_userLabel;
    COutputParameters* m_owner;
};

} // namespace Business_Processing_Ins
