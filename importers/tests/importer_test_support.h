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

#include <chrono>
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

// Cuts the file to the length as soon as the child holds it open, so that the child finds it cut
// while it reads it; false when the child never opened it within the time.
inline bool F_cutOnceOpen(const Communication_Process::CProcess& child, const std::string& path,
                          std::uintmax_t length)
{
    const std::filesystem::path file = std::filesystem::canonical(path);
    const std::filesystem::path descriptors = "/proc/" + std::to_string(child.F_getProcessId()) + "/fd";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(descriptors, error))
        {
            std::error_code linkError;
            if (std::filesystem::read_symlink(entry.path(), linkError) == file)
            {
                std::filesystem::resize_file(file, length);
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Whether the program's output says that the input of that size was cut while it was read.
inline ::testing::AssertionResult F_saysInputCut(const std::string& output, const std::string& input,
                                                 std::uintmax_t size)
{
    const std::size_t said =
        output.find("message warning \"the input file " + input + " was cut while it was read: ");
    if (said != std::string::npos &&
        output.find(" of its " + std::to_string(size) + " bytes were read, the rest is lost.\"", said) !=
            std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no cut of " << input << " said in: " << output;
}

} // namespace Importer_Test
