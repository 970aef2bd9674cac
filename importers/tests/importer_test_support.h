#pragma once

// An importer as a real child over real pipes, as the GUI runs it, and the files it works on.

#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"
#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Importer_Test
{

using Test_Support::CTemporaryFolder;

using Process_Test::CChild;

// Every packet of a channel, read into packets of the class TPacket.
template <class TPacket>
std::vector<TPacket> F_readChannel(Storage_Qdf::CQdfFile& file, const std::string& name)
{
    std::vector<TPacket> packets;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(name);
    if (!channel)
        return packets;
    Storage_Qdf::CQdfFixedSizePacketChannel reader(*channel);
    for (TPacket packet(channel->F_getPacketDef()); reader.F_readNextPacket(packet);)
        packets.push_back(packet);
    return packets;
}

// The bytes of a file, empty when it cannot be read.
inline std::string F_fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace Importer_Test
