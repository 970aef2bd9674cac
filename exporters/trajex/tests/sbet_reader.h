#pragma once

// An SBET reader written from the published record layout alone: records of 17 (trajectory) or 10
// (accuracy) 8-byte IEEE doubles, least significant byte first, no header.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace Trajex_Test
{

template <std::size_t N> std::vector<std::array<double, N>> F_readRecords(const std::string& bytes)
{
    std::vector<std::array<double, N>> records(bytes.size() / (N * 8));
    for (std::size_t r = 0; r < records.size(); ++r)
        for (std::size_t v = 0; v < N; ++v)
        {
            std::uint64_t bits = 0;
            for (std::size_t b = 0; b < 8; ++b)
                bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[(r * N + v) * 8 + b]))
                        << (8 * b);
            records[r][v] = std::bit_cast<double>(bits);
        }
    return records;
}

// Field indices of the trajectory record.
enum E_sbetField
{
    recordTime = 0,
    latitude,
    longitude,
    height,
    xVelocity,
    yVelocity,
    zVelocity,
    roll,
    pitch,
    heading,
    wander,
};

// Field indices of the accuracy record.
enum E_accuracyField
{
    accuracyTime = 0,
    northSd,
    eastSd,
    heightSd,
    northSpeedSd,
    eastSpeedSd,
    upSpeedSd,
    rollSd,
    pitchSd,
    headingSd,
};

} // namespace Trajex_Test
