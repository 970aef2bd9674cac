#pragma once

#include "foundation/date_time.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Storage_Qdf_Common
{

// The UTC packets a search passed over, by their dates (file ticks).
struct _S_utcPacketSpan
{
    std::uint32_t count = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;

    void P_add(std::int64_t ticks)
    {
        if (count++ == 0)
            first = ticks;
        last = ticks;
    }
};

// What the search met on its way to the origin, for the warnings of the program that asked.
struct _S_utcSearchReport
{
    // A time field out of its range (a month of 13, a second of 99 or not a number, an hour of 25), a
    // calendar date that is none (a day or a month of 0, a year before 1601), a packet of another size
    // than its layout's after the first: damaged values in a sound packet, passed over.
    _S_utcPacketSpan damaged;
    // In range, but giving an origin that the UTC packets after it disagree with by more than their
    // spacing (a bit of a second, an hour or a year changed): passed over too.
    _S_utcPacketSpan disagreeing;
    double disagreement = 0.0;  // s, the origin of the first of them minus the one taken
    std::uint32_t agreeing = 0; // the packets that agree on the origin taken
    // No UTC packet among the first maxPacketCount packets, though the channel has one further on.
    bool beyondReach = false;
    std::string channel; // the UTC channel's name
};

// The UTC date-time at which the file's dates are zero, from its UTC packets: the first channel of the
// UTC definition id (versions 1 to 3), and its first packet among the first maxPacketCount packets from
// the start of the data, each frame checked and each other packet skipped by its size; damaged bytes
// are passed to the next sound packet. True with an invalid origin when there is none within reach (no
// UTC channel, the end of the data or a packet cut by it, another version, a writer without a clock);
// false when the first UTC packet cannot be read whole or is not of its layout's size, or stopRequested
// answered true before a packet. The file's position is kept.
//
// One changed value must not move every date of the file: the packets that follow the first sound one
// along the channel (its links, beyond the first maxPacketCount packets) are read too, a few of them,
// and the origin is the one most of them agree on, within the spacing of their dates. A packet passed
// over is told in the report, when one is given.
bool F_searchUtcOrigin(Storage_Qdf::CQdfFile& file, std::uint32_t maxPacketCount,
                       const std::function<bool()>& stopRequested, Tools_DateTime::CDateTime& origin,
                       _S_utcSearchReport* report = nullptr);

// The warnings on what a search passed over, with their inserts. Every tool that searches has them in
// its catalogue, in this order from one id (F_utcLossWarningText):
//   damaged (path, channel, records, first s, last s);
//   disagreeing (path, channel, records, first s, last s, offset s, agreeing packets);
//   beyondReach (path, channel, maxPacketCount).
enum class E_utcLossWarning : std::uint32_t
{
    damaged = 0,
    disagreeing = 1,
    beyondReach = 2,
};
constexpr const char* F_utcLossWarningText(E_utcLossWarning kind)
{
    switch (kind)
    {
    case E_utcLossWarning::damaged:
        return "the input file %1 holds %3 of its channel %2, from %4 s to %5 s, whose UTC date and time no "
               "clock gives (damaged values in sound packets): they are passed over, and the next UTC packet "
               "gives the file's UTC origin.";
    case E_utcLossWarning::disagreeing:
        return "the input file %1 holds %3 of its channel %2, from %4 s to %5 s, whose UTC date and time "
               "give "
               "the file an origin %6 s from the one that %7 of its other UTC packets agree on (damaged "
               "values in sound packets): they are passed over, and the origin of the others is taken.";
    case E_utcLossWarning::beyondReach:
        return "the input file %1 holds UTC packets in its channel %2, but none among its first %3 packets: "
               "its UTC origin is not searched further, and its dates are not tied to UTC.";
    }
    return "";
}
struct _S_utcLossWarning
{
    E_utcLossWarning kind;
    std::vector<std::string> inserts;
};
std::vector<_S_utcLossWarning> F_describeUtcLosses(const std::string& path, std::uint32_t maxPacketCount,
                                                   const _S_utcSearchReport& report);

} // namespace Storage_Qdf_Common
