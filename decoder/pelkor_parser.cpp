#include "decoder/pelkor_parser.h"

#include "decoder/pelkor_frame.h"

namespace Communication_Protocol_Pelkor
{

CPelkorParser::~CPelkorParser() = default;

bool CPelkorParser::F_onUnhandledTelegram(const std::uint8_t*, std::size_t, std::uint32_t, std::uint32_t)
{
    return true;
}

bool CPelkorParser::F_onUnknownTelegram(const std::uint8_t*, std::size_t, std::uint32_t, std::uint32_t)
{
    return true;
}

#define PELKOR_DEFINE_HANDLER(handler, id, version, size, checksum, generation, layout)                          \
    bool CPelkorParser::F_on##handler(const std::uint8_t*, bool& handled, std::uint32_t, std::uint32_t)           \
    {                                                                                                           \
        handled = false;                                                                                        \
        return true;                                                                                            \
    }
#define PELKOR_DEFINE_VARIABLE_HANDLER(handler, id, version, size, checksum, generation, layout)                 \
    bool CPelkorParser::F_on##handler(const std::uint8_t*, std::size_t, bool& handled, std::uint32_t,           \
                                      std::uint32_t)                                                            \
    {                                                                                                           \
        handled = false;                                                                                        \
        return true;                                                                                            \
    }
PELKOR_TELEGRAMS(PELKOR_DEFINE_HANDLER, PELKOR_DEFINE_VARIABLE_HANDLER)
#undef PELKOR_DEFINE_HANDLER
#undef PELKOR_DEFINE_VARIABLE_HANDLER

namespace
{
#define PELKOR_ENUMERATE(handler, id, version, size, checksum, generation, layout) telegram##handler,
enum E_telegram : std::uint16_t
{
    PELKOR_TELEGRAMS(PELKOR_ENUMERATE, PELKOR_ENUMERATE)
};
#undef PELKOR_ENUMERATE
} // namespace

bool CPelkorParser::F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                            std::uint32_t positionHigh)
{
    if (frame == nullptr || length < 4)
        return false;
    if (length > c_frameBufferSize)
        return true;

    const _S_telegramInfo* telegram = F_findTelegram(frame[2], frame[3]);
    // A fixed-size handler decodes its layout's bytes: a shorter or longer frame is not that telegram.
    if (telegram == nullptr || (telegram->size != 0 && telegram->size != length))
        return F_onUnknownTelegram(frame, length, positionLow, positionHigh);

    bool handled = false;
    bool result = true;
    switch (static_cast<E_telegram>(telegram->index))
    {
#define PELKOR_DISPATCH(handler, id, version, size, checksum, generation, layout)  \
    case telegram##handler:                                                        \
        result = F_on##handler(frame, handled, positionLow, positionHigh);         \
        break;
#define PELKOR_DISPATCH_VARIABLE(handler, id, version, size, checksum, generation, layout) \
    case telegram##handler:                                                                \
        result = F_on##handler(frame, length, handled, positionLow, positionHigh);         \
        break;
        PELKOR_TELEGRAMS(PELKOR_DISPATCH, PELKOR_DISPATCH_VARIABLE)
#undef PELKOR_DISPATCH
#undef PELKOR_DISPATCH_VARIABLE
    }
    if (handled)
        return result;
    return F_onUnhandledTelegram(frame, length, positionLow, positionHigh);
}

} // namespace Communication_Protocol_Pelkor
