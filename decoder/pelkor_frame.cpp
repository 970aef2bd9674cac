#include "decoder/pelkor_frame.h"

#include "decoder/pelkor_layouts.h"

#include <array>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Communication_Protocol_Pelkor
{
namespace
{

using enum E_checksum;
using enum E_impliedGeneration;

#define PELKOR_TELEGRAM_INFO(handler, id, version, size, checksum, generation, layout) \
    _S_telegramInfo{0, id, version, size, checksum, generation, #handler},
constexpr std::array c_unnumberedRows = {
    PELKOR_TELEGRAMS(PELKOR_TELEGRAM_INFO, PELKOR_TELEGRAM_INFO)
};
#undef PELKOR_TELEGRAM_INFO

constexpr std::size_t c_telegramCount = c_unnumberedRows.size();

constexpr std::array<_S_telegramInfo, c_telegramCount> F_numberRows()
{
    std::array<_S_telegramInfo, c_telegramCount> rows{};
    for (std::size_t i = 0; i < c_telegramCount; ++i)
    {
        rows[i] = c_unnumberedRows[i];
        rows[i].index = static_cast<std::uint16_t>(i);
    }
    return rows;
}

constexpr std::array<_S_telegramInfo, c_telegramCount> c_telegrams = F_numberRows();

// Row + 1 of each (id, version byte), 0 when unknown.
struct _S_lookup
{
    std::array<std::uint8_t, 65536> rowOf{};
    std::array<bool, 256> knownId{};
};

constexpr _S_lookup F_buildLookup()
{
    static_assert(c_telegramCount < 255 && c_telegramCount == 121);
    _S_lookup lookup{};
    for (std::size_t i = 0; i < c_telegramCount; ++i)
    {
        const _S_telegramInfo& row = c_telegrams[i];
        lookup.knownId[row.id] = true;
        if (row.id == 0)
        {
            for (std::size_t version = 0; version < 256; ++version)
                lookup.rowOf[version] = static_cast<std::uint8_t>(i + 1);
        }
        else
        {
            lookup.rowOf[row.id * 256u + row.version] = static_cast<std::uint8_t>(i + 1);
        }
    }
    return lookup;
}

constexpr _S_lookup c_lookup = F_buildLookup();

// F_findTelegram on this file's own tables, which need no indirection through the symbol table.
inline const _S_telegramInfo* F_findLocally(std::uint8_t id, std::uint8_t version)
{
    const std::uint8_t row = c_lookup.rowOf[id * 256u + version];
    return row == 0 ? nullptr : &c_telegrams[row - 1u];
}

} // namespace

const std::array<std::uint8_t, 65536> c_telegramRowOf = c_lookup.rowOf;
const std::array<_S_telegramInfo, 121> c_telegramRows = c_telegrams;

const _S_telegramInfo* F_getTelegramTable(std::size_t& count)
{
    count = c_telegramRows.size();
    return c_telegramRows.data();
}

bool F_isKnownId(std::uint8_t id)
{
    return c_lookup.knownId[id];
}

namespace
{

// The sum of the bytes before the last two. A signed byte b is (b ^ 0x80) - 128, so the signed sum
// is the sum of the flipped bytes less 128 per byte. With SSE2, sixteen bytes at a time (the last
// sixteen of the range masked to the bytes not yet added, so nothing beyond the range is read).
template <bool T_signed>
std::uint32_t F_sum(const std::uint8_t* frame, std::size_t length)
{
    constexpr std::uint8_t c_flip = T_signed ? 0x80 : 0;
    const std::size_t count = length > 2 ? length - 2 : 0;
    std::uint64_t sum = 0;
    std::size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (count >= 16)
    {
        alignas(16) static constexpr std::uint8_t c_masks[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                                 0,    0,    0,    0,    0,    0,    0,    0,
                                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        const __m128i flip = _mm_set1_epi8(static_cast<char>(c_flip));
        const __m128i zero = _mm_setzero_si128();
        __m128i total = zero;
        for (; i + 16 <= count; i += 16)
        {
            const __m128i bytes = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + i)), flip);
            total = _mm_add_epi64(total, _mm_sad_epu8(bytes, zero));
        }
        if (i < count)
        {
            const __m128i last = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + count - 16)), flip);
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c_masks + (count - i)));
            total = _mm_add_epi64(total, _mm_sad_epu8(_mm_and_si128(last, mask), zero));
            i = count;
        }
        sum = static_cast<std::uint64_t>(_mm_cvtsi128_si64(total)) +
              static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
    }
#endif
    for (; i < count; ++i)
        sum += static_cast<std::uint8_t>(frame[i] ^ c_flip);
    if constexpr (T_signed)
        sum -= 128u * static_cast<std::uint64_t>(count);
    return static_cast<std::uint32_t>(sum & 0xFFFFu);
}

} // namespace

int F_sumBytes(const std::uint8_t* frame, std::size_t length)
{
    return static_cast<int>(F_sum<false>(frame, length));
}

int F_sumSignedBytes(const std::uint8_t* frame, std::size_t length)
{
    return static_cast<int>(F_sum<true>(frame, length));
}

bool F_validateFrame(int generation, const std::uint8_t* frame, std::size_t length, _S_frameCheck& check)
{
    check = _S_frameCheck();
    if (frame == nullptr || length < c_minFrameLength || frame[0] != c_syncByte)
        return false;
    check.id = frame[2];
    check.version = check.id == 0 ? 0 : frame[3];
    check.lengthByte = frame[1];
    const bool lengthByteDiffers = check.lengthByte != length;

    const _S_telegramInfo* telegram = F_findLocally(frame[2], frame[3]);
    if (telegram == nullptr)
    {
        check.unsupported = true;
        check.unknownVersion = true;
        check.unknownId = !F_isKnownId(check.id);
        check.sizeError = lengthByteDiffers;
        return false;
    }

    const bool sizeDiffers = lengthByteDiffers || (telegram->size != 0 && telegram->size != length);
    E_checksum checksum = telegram->checksum;
    if (checksum == E_checksum::byGeneration)
    {
        if (generation == insGenerationII)
            checksum = E_checksum::sumUnsigned;
        else if (generation == insGenerationIII)
            checksum = E_checksum::sumSigned;
        else
        {
            check.unsupported = true;
            check.sizeError = sizeDiffers;
            return false;
        }
    }
    if (sizeDiffers)
    {
        check.sizeError = true;
        return false;
    }

    const std::uint32_t sum = checksum == E_checksum::sumSigned ? F_sum<true>(frame, length) : F_sum<false>(frame, length);
    const unsigned trailer = (static_cast<unsigned>(frame[length - 2]) << 8) | frame[length - 1];
    if (sum != trailer)
    {
        check.checksumError = true;
        return false;
    }
    return true;
}

bool F_getInsGeneration(const std::uint8_t* frame, std::size_t length, E_insGeneration& generation)
{
    if (frame == nullptr || length < c_minFrameLength || frame[0] != c_syncByte)
        return false;
    const _S_telegramInfo* telegram = F_findTelegram(frame[2], frame[3]);
    if (telegram == nullptr)
        return false;
    switch (telegram->generation)
    {
    case implyII:
        generation = insGenerationII;
        return true;
    case implyIII:
        generation = insGenerationIII;
        return true;
    case implyNothing:
        generation = insGenerationUnknown;
        return true;
    case notListed:
        break;
    }
    return false;
}

} // namespace Communication_Protocol_Pelkor
