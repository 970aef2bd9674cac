#pragma once

#include "business/time/processing_period.h"
#include "business/time/processing_time.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Business_Processing
{

// An ordered list of non-overlapping half-open periods [start, end) of class P (a
// CProcessingPeriod): a period added later takes precedence over the parts of the earlier ones it
// covers. An undefined start or end leaves the period open on that side; bounds are compared only
// when both are defined and valid.
//
// Lookups remember the period found last, so that a run of increasing times costs one comparison
// per call.
template <class P> class CPeriodManager
{
  public:
    CPeriodManager() = default;
    CPeriodManager(const CPeriodManager&) = delete;
    CPeriodManager& operator=(const CPeriodManager&) = delete;
    virtual ~CPeriodManager() = default;

    // Merges a copy of the period into the list.
    void F_addPeriod(const P& added)
    {
        const CProcessingTime& nStart = added.F_getStart();
        const CProcessingTime& nEnd = added.F_getEnd();
        std::vector<std::unique_ptr<P>> merged;
        bool appended = false;
        auto append = [&]()
        {
            if (!appended)
                merged.push_back(std::make_unique<P>(added));
            appended = true;
        };
        for (std::unique_ptr<P>& x : m_periods)
        {
            const CProcessingTime& xStart = x->F_getStart();
            const CProcessingTime& xEnd = x->F_getEnd();
            if (!xEnd.F_isUndefined() && !nStart.F_isUndefined() && xEnd <= nStart)
            {
                merged.push_back(std::move(x));
            }
            else if (!xStart.F_isUndefined() && !nEnd.F_isUndefined() && xStart >= nEnd)
            {
                append();
                merged.push_back(std::move(x));
            }
            else if ((nStart.F_isUndefined() || nStart <= xStart) && (nEnd.F_isUndefined() || xEnd <= nEnd))
            {
                // Covered by the new period: dropped.
            }
            else if (xStart.F_isUndefined() || xStart < nStart)
            {
                if (nEnd.F_isUndefined() || (!xEnd.F_isUndefined() && xEnd <= nEnd))
                {
                    x->P_setEnd(nStart);
                    merged.push_back(std::move(x));
                }
                else
                {
                    // The new period lies inside x: x is cut in two around it.
                    auto rest = std::make_unique<P>(*x);
                    rest->P_setStart(nEnd);
                    x->P_setEnd(nStart);
                    merged.push_back(std::move(x));
                    append();
                    merged.push_back(std::move(rest));
                }
            }
            else if (xEnd.F_isUndefined() || xEnd > nEnd)
            {
                x->P_setStart(nEnd);
                append();
                merged.push_back(std::move(x));
            }
            // Bounds that cannot be compared: the period is left out.
        }
        append();
        m_periods = std::move(merged);
        m_cacheIndex = -1;
    }

    // The period in force at t, or none.
    const P* F_findPeriod(const CProcessingTime& t)
    {
        std::size_t first = 0;
        if (m_cacheIndex >= 0)
        {
            const CProcessingTime& start = m_periods[static_cast<std::size_t>(m_cacheIndex)]->F_getStart();
            if (start.F_isUndefined() || start <= t)
                first = static_cast<std::size_t>(m_cacheIndex);
        }
        for (std::size_t i = first; i < m_periods.size(); ++i)
        {
            const P& period = *m_periods[i];
            if ((period.F_getStart().F_isUndefined() || period.F_getStart() <= t) &&
                (period.F_getEnd().F_isUndefined() || t < period.F_getEnd()))
            {
                m_cacheIndex = static_cast<std::ptrdiff_t>(i);
                return &period;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<P>>& F_getPeriods() const { return m_periods; }

  private:
    std::vector<std::unique_ptr<P>> m_periods;
    std::ptrdiff_t m_cacheIndex = -1;
};

} // namespace Business_Processing
