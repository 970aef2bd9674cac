/*
 * Implements the check shared by the three-axis types: each value is tested on its own and a bad
 * one is reported with the code at the same index.
 */
#include "business/sensors/three_axis_values.h"

#include "business/rules/input_rules.h"

namespace Business_Installation
{

// The values start as the number 0.0; the codes come from the derived class.
CThreeAxisValues::CThreeAxisValues(const std::array<uint32_t, 3>& codes)
    : m_values{TInput(0.0), TInput(0.0), TInput(0.0)}, m_codes(codes)
{
}

bool CThreeAxisValues::F_check(const Business::_S_checkOptions&,
                               Business::TRuleViolationList& violations) const
{
    bool ok = true;
    for (std::size_t i = 0; i < m_values.size(); ++i)
    {
        if (!m_values[i].F_isValid())
        {
            // The violation names this object, not its owner. The loop goes on after it, so three
            // bad values give three violations in index order.
            Business::P_addInputViolation(m_values[i], m_codes[i], violations, *this);
            ok = false;
        }
    }
    return ok;
}

} // namespace Business_Installation
