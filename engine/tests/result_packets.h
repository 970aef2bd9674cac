#pragma once

// The packets of one channel of a result file, read back as a user's tool reads them.

#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Engine_Test
{

// Hands every packet of the named channel, in a packet of the channel's definition that lives while
// the file is open, to the visitor; answers the count, -1 without the file or the channel.
template <class TPacket = Storage_Qdf::CQdfFixedSizePacket, class TVisitor>
int F_visitChannelPackets(const std::string& path, const std::string& channelName, TVisitor&& visit)
{
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return -1;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(channelName);
    if (!channel)
        return -1;
    TPacket packet(channel->F_getPacketDef());
    std::uint32_t size = 0;
    int count = 0;
    while (channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), size))
    {
        visit(static_cast<const TPacket&>(packet));
        ++count;
    }
    EXPECT_FALSE(file.F_isDamaged()) << path;
    return count;
}

// The count of packets of the named channel; -1 without the file or the channel.
inline int F_countPackets(const std::string& path, const std::string& channelName)
{
    return F_visitChannelPackets(path, channelName, [](const Storage_Qdf::CQdfFixedSizePacket&) {});
}

} // namespace Engine_Test
