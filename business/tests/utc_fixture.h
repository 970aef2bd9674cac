/*
 * Supplies layouts, payloads and packet lists for tests that relate packet tags to UTC. The layout
 * function and the payload function branch on the same version numbers and must change together,
 * or the bytes no longer match the declared fields. The packet list joins both kinds of payload
 * under fixed channel numbers, and the expected UTC is computed from the same moment that the UTC
 * payload holds.
 */
#pragma once

#include "foundation/date_time.h"
#include "qdf_fixture.h"

#include <cstdint>
#include <vector>

// QDF files with a UTC channel and date-tagged navigation packets.
namespace UtcFixture
{

using QdfFixture::_S_packet;
using QdfFixture::_S_packetDef;
using QdfFixture::CPayload;
using Storage_Qdf::CQdfFieldDef;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

inline constexpr int64_t s_tick = 10000000; // per second

inline const _S_packetDef s_nav{10,
                                4,
                                {{"date", CQdfFieldDef::typeDate, 1, 0, "Date, ticks"},
                                 {"heading", CQdfFieldDef::typeFloat, 1, 16, "Heading, degree"}}};
// Packets whose first field is not a date have no time tag.
inline const _S_packetDef s_counter{
    9,
    9,
    {{"counter", CQdfFieldDef::typeDword, 1, 0, "Counter"}, {"date", CQdfFieldDef::typeDate, 1, 0, "Date"}}};

// Version 3 lacks the rejection byte and version 2 has a double at the end; any other version has
// the first and not the second. The payloads take 22 bytes for version 3, 31 for version 2 and 23
// otherwise.
inline _S_packetDef F_utcDef(uint32_t version)
{
    _S_packetDef def{7,
                     version,
                     {{"date", CQdfFieldDef::typeDate, 1, 0, "Date"},
                      {"latency", CQdfFieldDef::typeFloat, 1, 20, "Latency"}}};
    if (version != 3)
        def.fields.push_back({"rejection", CQdfFieldDef::typeByte, 1, 22, "Rejection"});
    def.fields.push_back({"utcYear", CQdfFieldDef::typeWord, 1, 0, "Year"});
    for (const char* name : {"utcMonth", "utcDay", "utcHour", "utcMinute"})
        def.fields.push_back({name, CQdfFieldDef::typeByte, 1, 0, name});
    def.fields.push_back({"utcSecond", CQdfFieldDef::typeFloat, 1, 0, "Second"});
    if (version == 2)
        def.fields.push_back({"extra", CQdfFieldDef::typeDouble, 1, 0, "Extra"});
    return def;
}

// A UTC packet stamped with tag (ticks) that says 2024-05-06 07:08:09.5.
inline std::vector<uint8_t> F_utcPayload(uint32_t version, int64_t tag)
{
    CPayload payload;
    payload.u64(static_cast<uint64_t>(tag)).f32(0.0f);
    if (version != 3)
        payload.u8(0);
    payload.u16(2024).u8(5).u8(6).u8(7).u8(8).f32(9.5f);
    if (version == 2)
        payload.f64(0.0);
    return payload;
}

// Follows s_nav: an 8-byte date, then a 4-byte heading of 1.0.
inline std::vector<uint8_t> F_navPayload(int64_t tag)
{
    return CPayload().u64(static_cast<uint64_t>(tag)).f32(1.0f);
}

// The argument counts seconds from the moment in the UTC payload, not from tag zero: 0 gives
// 07:08:09.5 and 3 gives 07:08:12.5.
inline CDateTime F_utcOf(int64_t tagSeconds)
{
    CDateTime date;
    date.P_setDateAndSeconds(2024, 5, 6, 7 * 3600 + 8 * 60 + 9.5);
    return date + CDateTimeSpan(tagSeconds * s_tick);
}

// Navigation packets tagged 1 s to count s, with the UTC packet (tag 5 s) after the first.
inline std::vector<_S_packet> F_packets(uint32_t version, int count, int utcAfter = 1)
{
    // Navigation goes to channel 1 and UTC to channel 2, so the file must declare both. A count of
    // 3 gives tags 1, 5, 2, 3 s, which is not time order. A utcAfter outside 1 to count leaves the
    // UTC packet out.
    std::vector<_S_packet> packets;
    for (int i = 1; i <= count; ++i)
    {
        packets.push_back({1, F_navPayload(i * s_tick)});
        if (i == utcAfter)
            packets.push_back({2, F_utcPayload(version, 5 * s_tick)});
    }
    return packets;
}

} // namespace UtcFixture
