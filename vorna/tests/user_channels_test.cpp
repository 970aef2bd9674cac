// The user channels' constant tables, read through the public lookups.
#include "vorna/user_channels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "vorna/vorna.h"

namespace {

// Walks the constant channel tables from index to channel, from the channel's packetId to its
// packet, and from packet id and field index to each field. Field types become byte counts through
// fieldBytes, and their sum must agree with both vorna_userChannelPayloadSize and a hand-written
// table of sizes. The other tests cover lookups that miss, ids wider than 16 bits and the encoding
// of the descriptions. No library start-up call comes before the lookups.
int32_t fieldBytes(uint16_t type) {
  switch (type) {
    case 7: return 8;
    case 6: return 4;
    case 0:
    case 3: return 1;
    // The largest expected payload is 416 bytes, so a single unlisted type pulls the sum below
    // zero and no other field can hide it.
    default: return -1000;  // a type the tables must not use
  }
}

TEST(UserChannels, EveryChannelsFieldsAddUpToItsPayloadSize) {
  // Channel id -> payload bytes, as the result files expect them.
  const std::map<int32_t, int32_t> expected = {{500, 68},  {508, 80},  {510, 80},  {511, 36}, {513, 80},
                                               {514, 200}, {512, 160}, {515, 96},  {516, 48}, {517, 8},
                                               {518, 416}, {522, 120}, {519, 159}, {524, 56}, {520, 32},
                                               {521, 48},  {523, 48},  {533, 64},  {525, 170}};
  ASSERT_EQ(VORNA_GetUserChannelCount(), 19);
  std::map<int32_t, int32_t> seen;
  for (uint32_t index = 0; index < 19; ++index) {
    VORNA_ChannelDef channel;
    ASSERT_EQ(VORNA_GetChannelDef(index, &channel), 1);
    // A zero in the last byte bounds the string inside its array, which streaming channel.name in
    // the messages below relies on.
    ASSERT_EQ(channel.name[sizeof channel.name - 1], '\0');
    ASSERT_EQ(channel.description[sizeof channel.description - 1], '\0');
    VORNA_PacketDef packet;
    ASSERT_EQ(VORNA_GetPacketDef(channel.packetId, &packet), 1) << channel.name;
    EXPECT_EQ(packet.packetId, channel.packetId);
    int32_t size = 0;
    for (int32_t field = 0; field < packet.fieldCount; ++field) {
      VORNA_FieldDef definition;
      ASSERT_EQ(VORNA_GetFieldDef(packet.packetId, static_cast<uint32_t>(field), &definition), 1);
      EXPECT_EQ(definition.count, 1);
      EXPECT_NE(definition.name[0], '\0');
      size += fieldBytes(definition.type);
    }
    // The index just past the last field must be refused; otherwise fieldCount would be too small
    // and the sum above would miss fields.
    VORNA_FieldDef beyond;
    EXPECT_EQ(VORNA_GetFieldDef(packet.packetId, static_cast<uint32_t>(packet.fieldCount), &beyond), 0);
    EXPECT_EQ(size, vorna_userChannelPayloadSize(channel.channelId)) << channel.name;
    seen[channel.channelId] = size;
  }
  // Comparing whole maps also catches a missing or an extra id, and a duplicate id, which would
  // leave fewer than 19 entries.
  EXPECT_EQ(seen, expected);
}

TEST(UserChannels, LookupsCompareLowSixteenBitsAndLeaveOutputsUntouchedWhenMissing) {
  VORNA_ChannelDef channel;
  std::memset(&channel, 0x5a, sizeof channel);
  EXPECT_EQ(VORNA_GetChannelDef(19, &channel), 0);
  EXPECT_EQ(VORNA_GetChannelDef(UINT32_MAX, &channel), 0);
  EXPECT_EQ(channel.channelId, 0x5a5a5a5a);
  ASSERT_EQ(VORNA_GetChannelDef(6, &channel), 1);
  EXPECT_EQ(channel.channelId, 512);
  EXPECT_STREQ(channel.name, "GYROCOMPAS");

  VORNA_PacketDef packet{-1, -1, -1};
  EXPECT_EQ(VORNA_GetPacketDef(500, &packet), 0);  // a channel id, not a packet id
  EXPECT_EQ(packet.packetId, -1);
  // 66536 is 0x103E8, whose low 16 bits are 0x03E8 = 1000.
  ASSERT_EQ(VORNA_GetPacketDef(1000 + 65536, &packet), 1);
  EXPECT_EQ(packet.packetId, 1000);
  EXPECT_EQ(packet.fieldCount, 15);

  VORNA_FieldDef field;
  ASSERT_EQ(VORNA_GetFieldDef(1060, 0, &field), 1);
  EXPECT_STREQ(field.name, "fwdBwd_LogLH");
  EXPECT_EQ(VORNA_GetFieldDef(1060, 1, &field), 0);
  ASSERT_EQ(VORNA_GetFieldDef(1000, 65536 + 3, &field), 1);
  EXPECT_STREQ(field.name, "altitudeGeoid");
  EXPECT_EQ(field.type, 6);
  EXPECT_EQ(field.nature, 13);

  // These ids fall in the gap between channels 525 and 533; an unknown id gives -1, not 0.
  for (int32_t id = 526; id <= 532; ++id) EXPECT_EQ(vorna_userChannelPayloadSize(id), -1) << id;
  EXPECT_EQ(vorna_userChannelPayloadSize(519 + 65536), 159);
  EXPECT_EQ(VORNA_GetChannelDef(0, nullptr), 0);
}

TEST(UserChannels, DescriptionsAreSingleByteText) {
  // "Norme de détection des chocs": the accent is one ISO-8859-1 byte.
  VORNA_FieldDef field;
  ASSERT_EQ(VORNA_GetFieldDef(1080, 15, &field), 1);
  EXPECT_STREQ(field.name, "Norm_Shocks");
  // The hex escape stops at 't', which is no hex digit. UTF-8 text would hold two bytes here and
  // fail the comparison.
  EXPECT_EQ(std::string(field.description), std::string("Norme de d\xe9tection des chocs"));
}

}  // namespace
