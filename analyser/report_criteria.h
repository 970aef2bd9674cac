#pragma once

// The acceptance criteria of the report: for each, the share of values at or below a limit,
// compared with the required ratio.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Application_Trackscan
{

class CReportCriterion
{
  public:
    CReportCriterion(std::string id, float limit, std::string unit, float ratio)
        : m_limit(limit), m_ratio(ratio), m_id(std::move(id)), m_unit(std::move(unit))
    {
    }

    // A negative value is no measure: it only marks the criterion evaluated with a warning.
    void P_addValue(float value);
    // {id:'…',limit:…,unit:'…',ratio:…,value:…[,warning:true],success:…},
    std::string F_toScript() const;

    const std::string& F_getId() const { return m_id; }
    bool F_isEvaluated() const { return m_evaluated; }
    bool F_hasWarning() const { return m_warning; }
    uint32_t F_getValueCount() const { return m_valueCount; }
    uint32_t F_getCountWithinLimit() const { return m_countWithinLimit; }
    // Within-limit share; 0 without values.
    float F_getValue() const;
    bool F_isSuccess() const { return F_getValue() >= m_ratio; }

  private:
    uint32_t m_valueCount = 0;
    uint32_t m_countWithinLimit = 0;
    float m_limit;
    float m_ratio;
    std::string m_id;
    std::string m_unit;
    bool m_evaluated = false;
    bool m_warning = false;
};

class CReportCriteria
{
  public:
    // Appends the criterion; with a key index (above 0) the key is mapped to it, taking the key over
    // from an earlier criterion of the same key.
    CReportCriterion& F_add(std::unique_ptr<CReportCriterion> criterion, int keyIndex);
    // Counts the value for the criterion of that key, if any.
    void P_addValue(int keyIndex, float value);
    // The text of every evaluated criterion, in the order added.
    std::string F_toScript() const;

    const std::vector<std::unique_ptr<CReportCriterion>>& F_getCriteria() const { return m_criteria; }

  private:
    std::vector<std::unique_ptr<CReportCriterion>> m_criteria;
    std::map<int, std::size_t> m_byKey;
};

} // namespace Application_Trackscan
