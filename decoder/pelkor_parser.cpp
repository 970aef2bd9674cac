#include "decoder/pelkor_parser.h"

#include "decoder/pelkor_frame.h"

namespace Communication_Protocol_Pelkor
{

CPelkorParser::~CPelkorParser() = default;

bool CPelkorParser::F_parseWithheld(const std::uint8_t*, std::size_t, std::uint32_t, std::uint32_t)
{
    return true;
}

bool CPelkorParser::F_onUnhandledTelegram(const std::uint8_t*, std::size_t, std::uint32_t, std::uint32_t)
{
    return true;
}

bool CPelkorParser::F_onUnknownTelegram(const std::uint8_t*, std::size_t, std::uint32_t, std::uint32_t)
{
    return true;
}

#define PELKOR_DEFINE_HANDLER(handler, id, version, size, checksum, generation, layout)                      \
    bool CPelkorParser::F_on##handler(const std::uint8_t*, bool& handled, std::uint32_t, std::uint32_t)      \
    {                                                                                                        \
        handled = false;                                                                                     \
        return true;                                                                                         \
    }
#define PELKOR_DEFINE_VARIABLE_HANDLER(handler, id, version, size, checksum, generation, layout)             \
    bool CPelkorParser::F_on##handler(const std::uint8_t*, std::size_t, bool& handled, std::uint32_t,        \
                                      std::uint32_t)                                                         \
    {                                                                                                        \
        handled = false;                                                                                     \
        return true;                                                                                         \
    }
PELKOR_TELEGRAMS(PELKOR_DEFINE_HANDLER, PELKOR_DEFINE_VARIABLE_HANDLER)
#undef PELKOR_DEFINE_HANDLER
#undef PELKOR_DEFINE_VARIABLE_HANDLER

namespace
{
// Row + 1 of each telegram, as c_telegramRowOf gives it.
#define PELKOR_ENUMERATE(handler, id, version, size, checksum, generation, layout) row##handler,
enum E_row : std::uint8_t
{
    rowUnknown,
    PELKOR_TELEGRAMS(PELKOR_ENUMERATE, PELKOR_ENUMERATE)
};
#undef PELKOR_ENUMERATE
} // namespace

bool CPelkorParser::F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                            std::uint32_t positionHigh)
{
    if (frame == nullptr || length < 4 || length > c_frameBufferSize) [[unlikely]]
        return frame != nullptr && length > c_frameBufferSize;

    const std::uint8_t row = c_telegramRowOf[F_readBigEndian16(frame + 2)];
    const std::uint8_t size = c_frameRules[row].size;
    // A fixed-size handler decodes its layout's bytes: a shorter or longer frame is not that telegram
    // (the unknown pair's size, 1, matches no frame).
    if (size != length && size != 0)
        return F_onUnknownTelegram(frame, length, positionLow, positionHigh);

    bool handled = false;
    bool result = true;
    switch (static_cast<E_row>(row))
    {
#define PELKOR_DISPATCH(handler, id, version, size, checksum, generation, layout)                            \
    case row##handler:                                                                                       \
        result = F_on##handler(frame, handled, positionLow, positionHigh);                                   \
        break;
#define PELKOR_DISPATCH_VARIABLE(handler, id, version, size, checksum, generation, layout)                   \
    case row##handler:                                                                                       \
        result = F_on##handler(frame, length, handled, positionLow, positionHigh);                           \
        break;
        PELKOR_TELEGRAMS(PELKOR_DISPATCH, PELKOR_DISPATCH_VARIABLE)
#undef PELKOR_DISPATCH
#undef PELKOR_DISPATCH_VARIABLE
    case rowUnknown:
        break;
    }
    if (handled)
        return result;
    return F_onUnhandledTelegram(frame, length, positionLow, positionHigh);
}

} // namespace Communication_Protocol_Pelkor
