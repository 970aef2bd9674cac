#pragma once

#include "business/time/processing_period.h"
#include "engine/shell/period_manager.h"

#include <memory>
#include <vector>

namespace Business_Processing
{

// The user periods of one kind T (a CUserProcessingPeriod: a setting that holds from a time to a
// time), merged into one list in which later periods take precedence, with the lookup of the
// period in force at a processing time. The manager keeps its own copies of the periods added.
template <class T> class CUserPeriodManager
{
  public:
    // A merged interval and the user period it belongs to (one of the manager's copies).
    class CAssociatedPeriod : public CProcessingPeriod
    {
      public:
        CAssociatedPeriod(const CProcessingTime& start, const CProcessingTime& end, const T* userPeriod)
            : CProcessingPeriod(start, end), m_userPeriod(userPeriod)
        {
        }
        const T* F_getUserPeriod() const { return m_userPeriod; }

      private:
        const T* m_userPeriod;
    };

    CUserPeriodManager() = default;
    CUserPeriodManager(const CUserPeriodManager&) = delete;
    CUserPeriodManager& operator=(const CUserPeriodManager&) = delete;
    virtual ~CUserPeriodManager() = default;

    // Adds a copy of the period; its from and to values are its bounds, as they stand.
    void F_addUserPeriod(const T& userPeriod)
    {
        m_userPeriods.push_back(std::make_unique<T>(userPeriod));
        const T* copy = m_userPeriods.back().get();
        m_periods.F_addPeriod(
            CAssociatedPeriod(copy->F_getFrom().F_getValue(), copy->F_getTo().F_getValue(), copy));
    }

    // The user period in force at t, or none.
    const T* F_findUserPeriod(const CProcessingTime& t)
    {
        const CAssociatedPeriod* period = m_periods.F_findPeriod(t);
        return period ? period->F_getUserPeriod() : nullptr;
    }

    const CPeriodManager<CAssociatedPeriod>& F_getPeriodManager() const { return m_periods; }

  private:
    // Declared first so that the periods that point to the copies go before them.
    std::vector<std::unique_ptr<T>> m_userPeriods;
    CPeriodManager<CAssociatedPeriod> m_periods;
};

} // namespace Business_Processing
