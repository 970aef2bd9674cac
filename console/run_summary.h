#pragma once

#include "foundation/process_interfaces.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Application
{

// The messages that sum a job up, held until its output is in place, so that the one saying the job
// completed is said only when the output did take its place; the others are said either way, in the
// order they came.
template <Communication_Interface::E_jobKind T_kind> class CRunSummary
{
  public:
    void P_add(int level, std::string text) { m_lines.emplace_back(level, std::move(text)); }
    // The message that says the job completed.
    void P_addCompletion(int level, std::string text)
    {
        m_completion = m_lines.size();
        P_add(level, std::move(text));
    }
    // Says the messages held, the completion among them only when completed, and forgets them.
    void P_send(Communication_Interface::IJobNotification<T_kind>& notifier, bool completed)
    {
        for (std::size_t n = 0; n < m_lines.size(); ++n)
            if (n != m_completion || completed)
                notifier.P_onMessage(m_lines[n].first, m_lines[n].second);
        m_lines.clear();
        m_completion = c_none;
    }

  private:
    static constexpr std::size_t c_none = static_cast<std::size_t>(-1);

    std::vector<std::pair<int, std::string>> m_lines;
    std::size_t m_completion = c_none;
};

} // namespace Application
