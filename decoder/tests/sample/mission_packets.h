#pragma once

// Reads every packet of one channel of a QDF file as its catalogue class, for the sample raw-log
// writer and for the tests that compare a decoded file with the mission it came from.

#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_packet_def.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace PelkorSample
{

// Calls take(packet) for each packet of the named channel in its order; answers an empty string, or
// what is wrong: no such channel, a definition other than T_packet's, a packet of another size, a
// refusal of take (its own text).
template <class T_packet, class T_take>
std::string F_forEachPacket(Storage_Qdf::CQdfFile& file, const std::string& name, T_take&& take)
{
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(name);
    if (channel == nullptr)
        return "no channel " + name;
    const Storage_Qdf::CQdfPacketDef& definition = channel->F_getPacketDef();
    if (definition.F_getId() != T_packet::kPacketDefId || definition.F_getVersion() != T_packet::kVersion)
        return "channel " + name + " holds packets of definition " + std::to_string(definition.F_getId()) +
               " version " + std::to_string(definition.F_getVersion()) + ", not " +
               std::to_string(T_packet::kPacketDefId) + " version " + std::to_string(T_packet::kVersion);
    // From the first packet, whatever an earlier pass left.
    channel->P_setPosition(0);
    std::uint8_t payload[1024];
    std::uint32_t count = 0;
    while (channel->F_readNextPacket(payload, sizeof payload, count))
    {
        T_packet packet(definition);
        if (packet.F_getSize() != count || packet.F_getData() == nullptr)
            return "a packet of channel " + name + " has " + std::to_string(count) + " bytes, not " +
                   std::to_string(T_packet::F_getPayloadSize());
        std::memcpy(packet.F_getData(), payload, count);
        std::string refusal = take(static_cast<const T_packet&>(packet));
        if (!refusal.empty())
            return refusal;
    }
    if (file.F_isDamaged())
        return "channel " + name + " passes damaged packets";
    return {};
}

} // namespace PelkorSample
