#pragma once

#include "foundation/date_time_span.h"

#include <cstdint>
#include <string>

namespace Application_Exporters
{

// The run parameters that choose the exported packets of a channel: a time window on the shifted
// packet dates, the shift itself and a decimation. Unset bounds are invalid spans.
struct _S_selectionParameters
{
    Tools_DateTime::CDateTimeSpan from{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    Tools_DateTime::CDateTimeSpan to{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    Tools_DateTime::CDateTimeSpan timeOffset; // valid 0
    std::uint32_t decimation = 0;             // 0: every packet
};

// True when the parameters give a window (/from or /to).
bool F_hasWindow(const _S_selectionParameters& parameters);

// A packet date as the messages tell it: seconds with three decimals ("%.3f").
std::string F_secondsText(const Tools_DateTime::CDateTimeSpan& span);

// Chooses the packets of one export in channel order, and tells afterwards how the window bounds lie
// against the channel's first and last dates.
class CPacketSelection
{
  public:
    explicit CPacketSelection(const _S_selectionParameters& parameters) : m_parameters(parameters) {}

    // The packet date plus the time offset; invalid when either is, or on overflow.
    Tools_DateTime::CDateTimeSpan F_shift(const Tools_DateTime::CDateTimeSpan& packetDate) const;
    // Takes the next packet's shifted date: true when the packet is exported. A packet outside the
    // window is not; inside it, the first packet and then one in every "decimation" packets are. A
    // packet without a valid date lies inside the window.
    bool F_select(const Tools_DateTime::CDateTimeSpan& date);

    // The bounds against the dates seen.
    bool F_isFromBeforeFirst() const;
    bool F_isFromAfterLast() const;
    bool F_isToBeforeFirst() const;
    bool F_isToAfterLast() const;
    // A window was given and no packet seen lay inside it (none at all seen included).
    bool F_isWindowEmpty() const;

  private:
    _S_selectionParameters m_parameters;
    Tools_DateTime::CDateTimeSpan m_first{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    Tools_DateTime::CDateTimeSpan m_last{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    bool m_hasFirst = false;
    std::uint64_t m_counter = 0;
};

} // namespace Application_Exporters
