#pragma once

#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/tests/qdf_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace QdfTest
{

// Payload of the test definition (id 7): "date" (date), "value" (dword), "tag" (char[4]) = 16 bytes.
// The tag "$!$$" puts stray markers inside every payload, which the scans must not take for heads.
inline constexpr std::uint32_t kPayloadSize = 16;
inline constexpr std::uint32_t kPacketSize = kPayloadSize + 28;

inline std::vector<std::uint8_t> F_payload(std::uint32_t value)
{
    CBytes bytes;
    bytes.u64(1000ull * value).u32(value).text("$!$$", 4);
    return bytes.bytes();
}

inline std::uint32_t F_valueOf(const std::uint8_t* payload)
{
    return static_cast<std::uint32_t>(payload[8] | (payload[9] << 8) | (payload[10] << 16) |
                                      (payload[11] << 24));
}

inline void P_declareTestLayout(Storage_Qdf::CQdfFile& file)
{
    Storage_Qdf::CQdfPacketDef* def = file.F_addPacketDef(7, 3);
    ASSERT_NE(def, nullptr);
    ASSERT_NE(def->F_addField("date", "Date, ticks", 1, 8, 0), nullptr);
    ASSERT_NE(def->F_addField("value", "Value", 1, 2, 0), nullptr);
    ASSERT_NE(def->F_addField("tag", "Tag", 4, 3, 39), nullptr);
    ASSERT_NE(file.F_addChannel(1, "ONE", "first channel", 7), nullptr);
    ASSERT_NE(file.F_addChannel(2, "TWO", "second channel", 7), nullptr);
    ASSERT_NE(file.F_addChannel(3, "THREE", "channel without packets", 7), nullptr);
}

// Writes a file with the test layout and one packet per entry of channels (payload value = the
// entry's number); the packets' positions are returned in positions. Between packets, garbage
// (when given for that entry) is written as it is.
inline void P_writeTestFile(const std::string& path, const std::vector<std::uint16_t>& channels,
                            std::vector<std::uint64_t>* positions = nullptr,
                            const std::vector<std::vector<std::uint8_t>>& garbageBefore = {})
{
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 1));
    P_declareTestLayout(file);
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator("test", "1.0", "test.qdf");
    ASSERT_TRUE(file.F_writeHeader(header));
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        if (i < garbageBefore.size() && !garbageBefore[i].empty())
        {
            ASSERT_TRUE(file.F_write(garbageBefore[i].data(), garbageBefore[i].size()));
        }
        if (positions)
        {
            positions->push_back(file.F_getPosition());
        }
        const auto payload = F_payload(static_cast<std::uint32_t>(i));
        ASSERT_TRUE(file.F_writePacket(channels[i], payload.data(), kPayloadSize));
    }
    ASSERT_TRUE(file.F_close());
}

// Reads a channel forwards from its start (values of the payloads read).
inline std::vector<std::uint32_t> F_readForward(Storage_Qdf::CQdfChannel& channel, std::size_t limit = 1000)
{
    std::vector<std::uint32_t> values;
    std::uint8_t buffer[64];
    std::uint32_t count = 0;
    while (values.size() < limit && channel.F_readNextPacket(buffer, sizeof buffer, count))
    {
        EXPECT_EQ(count, kPayloadSize);
        values.push_back(F_valueOf(buffer));
    }
    return values;
}

// Reads a channel backwards from the end of the file.
inline std::vector<std::uint32_t> F_readBackward(Storage_Qdf::CQdfChannel& channel, std::size_t limit = 1000)
{
    std::vector<std::uint32_t> values;
    channel.P_setPosition(channel.F_getFile().F_getEndPosition());
    std::uint8_t buffer[64];
    std::uint32_t count = 0;
    while (values.size() < limit && channel.F_readPreviousPacket(buffer, sizeof buffer, count))
        values.push_back(F_valueOf(buffer));
    return values;
}

} // namespace QdfTest
