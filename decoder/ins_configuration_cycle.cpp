/*
 * Gathers parameters, one to a telegram, into cycles and holds back each finished configuration
 * until a different one or the end of the segment follows. F_take fills the cycle in m_current,
 * and a parameter 0 has P_commit close that cycle first. A closed cycle that is complete and new
 * moves to m_pending, and the configuration it displaces is appended to the caller's list.
 * P_finish has to end a segment, since the last configuration would otherwise stay in m_pending.
 */
#include "decoder/ins_configuration_cycle.h"

#include "decoder/pelkor_records.h"

#include <algorithm>

namespace Application_PelkorDecode
{

bool F_isConfigurationComplete(const _S_insConfiguration& record)
{
    const auto present = [&record](std::size_t first, std::size_t last)
    {
        for (std::size_t id = first; id <= last; ++id)
            if (!record.m_values[id])
                return false;
        return true;
    };
    if (!present(0, 34))
        return false;
    // The number of optional parameters from 35 on that are present, and that they are leading.
    std::size_t count = 0;
    while (35 + count < _S_insConfiguration::c_parameterCount && record.m_values[35 + count])
        ++count;
    for (std::size_t id = 35 + count; id < _S_insConfiguration::c_parameterCount; ++id)
        if (record.m_values[id])
            return false;
    // Parameters 35 to 40 alone give 6, which passes; 35 to 37 alone give 3, the mark of a cut
    // cycle.
    return count == 0 || count == 6 || count == 7 || count == 8;
}

bool F_sameConfiguration(const _S_insConfiguration& a, const _S_insConfiguration& b)
{
    return a.m_values == b.m_values;
}

CInsConfigurationCycle::E_taken CInsConfigurationCycle::F_take(const std::uint8_t* frame, std::size_t length,
                                                               std::int64_t timeStamp,
                                                               std::vector<_S_insConfiguration>& recorded)
{
    namespace P = Communication_Protocol_Pelkor;
    if (frame == nullptr || length < 7)
        return E_taken::badSize;
    if (frame[4] > P::c_maxConfigurationField)
        return E_taken::badParameter;
    P::_S_insConfigurationField field;
    if (!P::F_decodeConfigurationField(frame, length, field))
        return E_taken::badSize;
    m_seen = true;
    // The old cycle is closed before the value is stored, because this parameter 0 already belongs
    // to the next one.
    if (field.fieldNumber == 0)
        P_commit(false, recorded);
    if (!m_current)
    {
        m_current.emplace();
        m_current->m_timeStamp = timeStamp;
    }
    // The bytes are copied, so the frame need not outlive the call; a parameter repeated within a
    // cycle replaces its earlier value.
    m_current->m_values[field.fieldNumber].emplace(field.value, field.value + field.valueSize);
    return E_taken::taken;
}

void CInsConfigurationCycle::P_commit(bool isFinal, std::vector<_S_insConfiguration>& recorded)
{
    if (m_current && !F_isConfigurationComplete(*m_current))
        m_current.reset();
    if (m_current && m_pending && F_sameConfiguration(*m_current, *m_pending))
        m_current.reset();
    if (!m_current && !isFinal)
        return;
    if (m_pending)
        recorded.push_back(std::move(*m_pending));
    m_pending = std::move(m_current);
    // A moved-from optional still holds a value, so without this reset the next telegram would
    // join the old record and keep its date.
    m_current.reset();
}

void CInsConfigurationCycle::P_finish(std::vector<_S_insConfiguration>& recorded)
{
    // A cycle holding every parameter is whole even without the parameter 0 that would close it.
    const bool whole = m_current && std::all_of(m_current->m_values.begin(), m_current->m_values.end(),
                                                [](const auto& value) { return value.has_value(); });
    if (!whole)
        m_current.reset();
    P_commit(true, recorded);
    // P_commit has already appended the earlier pending configuration; what is left here is the
    // last cycle, if it counted.
    if (m_pending)
        recorded.push_back(std::move(*m_pending));
    m_pending.reset();
    m_seen = false;
}

} // namespace Application_PelkorDecode
