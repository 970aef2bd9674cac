#pragma once

// How the decoder's fuzz targets read their input: the first byte chooses the form and the frame
// set, the rest is the log. Even first byte: the rest is the raw log; odd: the rest describes
// telegrams (id, version, length, payload) that are made into frames with a good checksum of
// either variant, so that every telegram kind reaches its decoder. Its top bit chooses one frame
// set for the input: the log as one file, or cut into three files at points its other bits choose.

#include "decoder/pelkor_records.h"
#include "pelkor_frame_builder.h"
#include "platform/fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PelkorFuzz
{

namespace P = Communication_Protocol_Pelkor;

// Frames with a good checksum from telegram descriptions: id, version, a length byte (the table
// size for a known telegram unless its low bit asks otherwise) and the payload bytes that follow.
inline std::vector<std::uint8_t> F_buildLog(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> log;
    std::size_t i = 0;
    while (i + 3 <= size)
    {
        const std::uint8_t id = data[i];
        const std::uint8_t version = data[i + 1];
        const std::uint8_t control = data[i + 2];
        i += 3;
        const P::_S_telegramInfo* telegram = P::F_findTelegram(id, version);
        std::size_t length = 6 + control % 64;
        if (telegram != nullptr && telegram->size != 0 && (control & 0x80) == 0)
            length = telegram->size;
        std::vector<std::uint8_t> payload(length - 6, 0);
        for (std::size_t k = 0; k < payload.size() && i < size; ++k)
            payload[k] = data[i++];
        const auto trailer =
            (control & 0x40) != 0 ? PelkorTest::E_trailer::signedSum : PelkorTest::E_trailer::unsignedSum;
        const std::vector<std::uint8_t> frame = PelkorTest::F_buildFrame(id, version, payload, trailer);
        log.insert(log.end(), frame.begin(), frame.end());
    }
    return log;
}

// The log of an input of at least two bytes.
inline std::vector<std::uint8_t> F_log(const std::uint8_t* data, std::size_t size)
{
    return (data[0] & 1) != 0 ? F_buildLog(data + 1, size - 1)
                              : std::vector<std::uint8_t>(data + 1, data + size);
}

// The input's frame set, as memory files: empty when they cannot be made.
inline std::vector<std::string> F_frameSet(std::uint8_t mode, const std::vector<std::uint8_t>& log)
{
    std::vector<std::string> paths;
    if ((mode & 0x80) == 0)
        paths.push_back(Fuzz::F_memoryFile(0, log.data(), log.size()));
    else
    {
        const std::size_t cut1 = log.size() * ((mode >> 1) & 7) / 8;
        const std::size_t cut2 = cut1 + (log.size() - cut1) * ((mode >> 4) & 7) / 8;
        paths.push_back(Fuzz::F_memoryFile(0, log.data(), cut1));
        paths.push_back(Fuzz::F_memoryFile(1, log.data() + cut1, cut2 - cut1));
        paths.push_back(Fuzz::F_memoryFile(2, log.data() + cut2, log.size() - cut2));
    }
    for (const std::string& path : paths)
        if (path.empty())
            return {};
    return paths;
}

} // namespace PelkorFuzz
