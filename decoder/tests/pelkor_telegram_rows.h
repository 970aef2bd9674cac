#pragma once

// The rows of the telegram table for its tests, each with a frame builder and a decoding check of
// its layout. They are instantiated once per layout in a file of their own, apart from the tests.

#include "decoder/pelkor_frame.h"
#include "pelkor_frame_builder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PelkorTest
{

struct _S_telegramRow
{
    const Communication_Protocol_Pelkor::_S_telegramInfo* info;
    std::vector<std::uint8_t> (*buildOf)(const Communication_Protocol_Pelkor::_S_telegramInfo&, E_trailer);
    std::string (*firstDifferenceOf)(const Communication_Protocol_Pelkor::_S_telegramInfo&,
                                     const std::uint8_t*);
    bool hasDecoder = false;

    // A frame of the row's telegram built from a record of distinct values (raw payload bytes for
    // a telegram with no decoder).
    std::vector<std::uint8_t> build(E_trailer trailer) const { return buildOf(*info, trailer); }
    // Decodes a frame of the row and answers the first field that differs from the built one.
    std::string firstDifference(const std::uint8_t* frame) const { return firstDifferenceOf(*info, frame); }
};

// One row per telegram of the parser's table, in its order.
std::vector<_S_telegramRow> F_getTelegramRows();

} // namespace PelkorTest
