#pragma once

#include "decoder/pelkor_layouts.h"

#include <cstddef>
#include <cstdint>

namespace Communication_Protocol_Pelkor
{

// Visitor of telegrams: F_parse hands one frame to the handler of its (id, version). Every consumer
// of telegrams derives from it and overrides the handlers it needs; a handler that handles its
// telegram decodes it (pelkor_records.h), sets handled and answers true to go on or false to stop
// the caller's reading loop. The base handlers leave handled false and answer true.
//
// The frame given to a fixed-size handler holds exactly its layout's size: F_parse sends a frame
// whose length is not the size of its telegram to F_onUnknownTelegram.
class CPelkorParser
{
  public:
    CPelkorParser() = default;
    virtual ~CPelkorParser();

    // The position words are the frame's 64-bit offset in the input, passed through unchanged.
    // False for a length below 4; true, calling nothing, above 256. Otherwise the result of the
    // handler, or of F_onUnhandledTelegram when the handler left handled false, or of
    // F_onUnknownTelegram when no handler takes the frame.
    virtual bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                         std::uint32_t positionHigh);
    // A protected telegram whose values could not be deciphered: its header, date and counter are
    // sound, its sensor values are not and must not be written. The base drops it (true).
    virtual bool F_parseWithheld(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                                 std::uint32_t positionHigh);
    virtual bool F_onUnhandledTelegram(const std::uint8_t* frame, std::size_t length,
                                       std::uint32_t positionLow, std::uint32_t positionHigh);
    virtual bool F_onUnknownTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                                     std::uint32_t positionHigh);

#define PELKOR_DECLARE_HANDLER(handler, id, version, size, checksum, generation, layout)                     \
    virtual bool F_on##handler(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,          \
                               std::uint32_t positionHigh);
#define PELKOR_DECLARE_VARIABLE_HANDLER(handler, id, version, size, checksum, generation, layout)            \
    virtual bool F_on##handler(const std::uint8_t* frame, std::size_t length, bool& handled,                 \
                               std::uint32_t positionLow, std::uint32_t positionHigh);
    PELKOR_TELEGRAMS(PELKOR_DECLARE_HANDLER, PELKOR_DECLARE_VARIABLE_HANDLER)
#undef PELKOR_DECLARE_HANDLER
#undef PELKOR_DECLARE_VARIABLE_HANDLER
};

} // namespace Communication_Protocol_Pelkor
