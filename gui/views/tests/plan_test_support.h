/*
 * Makes the track files the plan tests load. F_line gives evenly spaced fixes and P_writeTrack
 * stores fixes as 28-byte packets: definitions first, then the header, then one packet a fix.
 */
#pragma once

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace PlanTest
{
// One second in ticks, so a tick is 100 ns.
constexpr int64_t c_second = 10000000;

struct S_fix
{
    int64_t ticks = 0;
    double latitude = 0.0;
    double longitude = 0.0;
};

// Writes the fixes as channel "POS" (date, latitude, longitude as doubles of natures 1 and 2, then
// a float "quality"), with an empty channel "NONE".
inline void P_writeTrack(const std::string& path, const std::vector<S_fix>& fixes)
{
    Storage_Qdf::CQdfFile file;
    // A failed ASSERT returns from this function and not from the test that called it, which is
    // also why the function returns void.
    ASSERT_TRUE(file.F_open(path, 1));
    Storage_Qdf::CQdfPacketDef* def = file.F_addPacketDef(7, 1);
    using Storage_Qdf::CQdfFieldDef;
    // The order of the fields sets the byte offsets used below: date at 0, latitude at 8,
    // longitude at 16 and quality at 24, 28 bytes in all.
    def->F_addField("date", "Date", 1, CQdfFieldDef::typeDate, 11);
    def->F_addField("latitude", "Latitude, deg", 1, CQdfFieldDef::typeDouble, 1);
    def->F_addField("longitude", "Longitude, deg", 1, CQdfFieldDef::typeDouble, 2);
    def->F_addField("quality", "Quality", 1, CQdfFieldDef::typeFloat, 0);
    ASSERT_NE(file.F_addChannel(1, "POS", "positions", 7), nullptr);
    ASSERT_NE(file.F_addChannel(2, "NONE", "nothing", 7), nullptr);
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator("test", "1.0", "track.qdf");
    ASSERT_TRUE(file.F_writeHeader(header));
    std::vector<uint8_t> payload(28);
    for (const S_fix& fix : fixes)
    {
        uint64_t bits = 0;
        Storage_Qdf::P_putLe64(payload.data(), static_cast<uint64_t>(fix.ticks));
        // Copying the bits into an integer lets P_putLe64 write the double in little-endian order
        // whatever the host's own order is.
        std::memcpy(&bits, &fix.latitude, 8);
        Storage_Qdf::P_putLe64(payload.data() + 8, bits);
        std::memcpy(&bits, &fix.longitude, 8);
        Storage_Qdf::P_putLe64(payload.data() + 16, bits);
        Storage_Qdf::P_putLe32(payload.data() + 24, 0);
        ASSERT_TRUE(file.F_writePacket(1, payload.data(), 28));
    }
    ASSERT_TRUE(file.F_close());
}

// A track at one fix a second from (latitude, longitude), moving by the given steps in degrees.
inline std::vector<S_fix> F_line(std::size_t count, double latitude, double longitude, double dLatitude,
                                 double dLongitude)
{
    std::vector<S_fix> fixes(count);
    // Each fix is computed from the start and not from the one before, so rounding does not add
    // up: fix 50 at steps of 1e-4 from 45.0 is at 45.005.
    for (std::size_t i = 0; i < count; ++i)
        fixes[i] = {static_cast<int64_t>(i) * c_second, latitude + dLatitude * static_cast<double>(i),
                    longitude + dLongitude * static_cast<double>(i)};
    return fixes;
}

inline const char* c_mercator =
    "+proj=merc +lon_0=0 +k=1 +x_0=0 +y_0=0 +ellps=WGS84 +datum=WGS84 +units=m +no_defs";
} // namespace PlanTest
