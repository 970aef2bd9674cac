/*
 * Decides packet by packet what an export keeps, and remembers enough to judge the window
 * afterwards. The caller passes each date through F_shift and then F_select, in channel order; the
 * bound tests read the first and last dates that F_select stored.
 */
#include "exporters/common/packet_selection.h"

#include <cstdio>

namespace Application_Exporters
{

using Tools_DateTime::CDateTimeSpan;

std::string F_secondsText(const CDateTimeSpan& span)
{
    char text[64];
    // A second has 10,000,000 ticks, so 15,000,000 ticks give "1.500".
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(span.F_getTicks()) / 1e7);
    return text;
}

CDateTimeSpan CPacketSelection::F_shift(const CDateTimeSpan& packetDate) const
{
    return packetDate + m_parameters.timeOffset;
}

bool CPacketSelection::F_select(const CDateTimeSpan& date)
{
    // Dates are noted before the window test, so refused packets count for the bounds too.
    if (!m_hasFirst)
    {
        m_first = date;
        m_hasFirst = true;
    }
    m_last = date;
    if (date.F_isValid())
    {
        if (m_parameters.from.F_isValid() && date < m_parameters.from)
            return false;
        if (m_parameters.to.F_isValid() && date > m_parameters.to)
            return false;
    }
    // The counter moves only for packets inside the window: with decimation 3, numbers 0, 3 and 6
    // pass. Testing 0 first avoids a division by zero.
    const bool selected = m_parameters.decimation == 0 || m_counter % m_parameters.decimation == 0;
    ++m_counter;
    return selected;
}

bool CPacketSelection::F_isFromBeforeFirst() const
{
    return m_parameters.from.F_isValid() && m_first.F_isValid() && m_parameters.from < m_first;
}

bool CPacketSelection::F_isFromAfterLast() const
{
    return m_parameters.from.F_isValid() && m_last.F_isValid() && m_parameters.from > m_last;
}

bool CPacketSelection::F_isToBeforeFirst() const
{
    return m_parameters.to.F_isValid() && m_first.F_isValid() && m_parameters.to < m_first;
}

bool CPacketSelection::F_isToAfterLast() const
{
    return m_parameters.to.F_isValid() && m_last.F_isValid() && m_parameters.to > m_last;
}

bool CPacketSelection::F_isWindowEmpty() const
{
    return F_hasWindow(m_parameters) && m_counter == 0;
}

bool F_hasWindow(const _S_selectionParameters& parameters)
{
    return parameters.from.F_isValid() || parameters.to.F_isValid();
}

} // namespace Application_Exporters
