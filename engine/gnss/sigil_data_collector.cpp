#include "engine/gnss/sigil_data_collector.h"

#include <cmath>

namespace Application_PelkorIns
{

bool CSigilDataCollector::F_allocate(double rate, double duration)
{
    if (m_allocated)
        return true;
    const double count = rate * duration;
    // A rate or duration that is not a positive finite number sizes nothing.
    if (!std::isfinite(count) || count < 1.0 || count > 1e6)
        return false;
    m_rate = rate;
    m_duration = duration;
    m_capacity = static_cast<uint32_t>(count);
    m_records = std::make_unique<_S_sigilRecord[]>(m_capacity);
    m_allocated = true;
    return true;
}

} // namespace Application_PelkorIns
