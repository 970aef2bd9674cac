#pragma once

// Framing of the raw INS log: a frame is "$", its total length (one byte, header and checksum
// included), the telegram id, the version (for id 0 the equipment type), the payload and a
// big-endian 16-bit checksum of every byte before it.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Communication_Protocol_Pelkor
{

constexpr std::uint8_t c_syncByte = 0x24; // "$"
constexpr std::size_t c_maxFrameLength = 255;
constexpr std::size_t c_frameBufferSize = 256;
constexpr std::size_t c_minFrameLength = 6;

enum E_insGeneration
{
    insGenerationUnknown = 0,
    insGenerationII = 1,
    insGenerationIII = 2,
    insGenerationUnknownReported = 3,
};

enum class E_checksum : std::uint8_t
{
    sumUnsigned,
    sumSigned,
    byGeneration, // unsigned for generation II, signed for generation III
};

// What a telegram tells of the INS generation that wrote it.
enum class E_impliedGeneration : std::uint8_t
{
    implyII,
    implyIII,
    implyNothing, // known, implies nothing
    notListed,
};

// One (id, version) the decoder knows.
struct _S_telegramInfo
{
    std::uint16_t index; // place of its handler in the parser's handler order, from 0
    std::uint8_t id;
    std::uint8_t version; // 0 for FogAcc, which takes any byte 3
    std::uint8_t size;    // 0: variable size (OrvikConfiguration)
    E_checksum checksum;
    E_impliedGeneration generation;
    const char* name; // the handler's name after "F_on"
};

// The outcome of F_validateFrame.
struct _S_frameCheck
{
    bool unsupported = false;
    bool unknownId = false;
    bool unknownVersion = false;
    bool checksumError = false;
    bool sizeError = false;
    std::uint8_t id = 0;
    std::uint8_t version = 0;
    std::uint8_t lengthByte = 0;
};

// Every known telegram, in handler order.
const _S_telegramInfo* F_getTelegramTable(std::size_t& count);

// Row + 1 of every (id, version byte) in the telegram table, 0 for an unknown pair (defined with
// the table; read on every frame, hence inline).
extern const std::array<std::uint8_t, 65536> c_telegramRowOf;
extern const std::array<_S_telegramInfo, 121> c_telegramRows;

// The telegram of that id and version byte, or none. Id 0 takes any version byte.
inline const _S_telegramInfo* F_findTelegram(std::uint8_t id, std::uint8_t version)
{
    const std::uint8_t row = c_telegramRowOf[id * 256u + version];
    return row == 0 ? nullptr : &c_telegramRows[row - 1u];
}
bool F_isKnownId(std::uint8_t id);

// The IMU telegrams, which carry the time line.
inline bool F_isImuTelegram(std::uint8_t id, std::uint8_t version)
{
    return id == 0 || (id == 12 && (version == 0x00 || version == 0x10)) ||
           (id == 17 && (version == 0x10 || version == 0x11 || version == 0x20));
}

// Checksums of the bytes before the last two; the low 16 bits are the checksum.
int F_sumBytes(const std::uint8_t* frame, std::size_t length);
int F_sumSignedBytes(const std::uint8_t* frame, std::size_t length);

// How a frame of each row is checked, indexed by row + 1 as c_telegramRowOf gives it (entry 0, the
// unknown pair, matches no frame): the size (0: variable) and, for each generation 0 to 3, the byte
// every summed byte is XORed with (0 for the unsigned sum, 0x80 for the signed one) or
// c_checksumNeedsGeneration.
struct alignas(8) _S_frameRule
{
    std::uint8_t size;
    std::uint8_t flipByGeneration[4];
};
constexpr std::uint8_t c_checksumNeedsGeneration = 1;
extern const std::array<_S_frameRule, 122> c_frameRules;

// The 16-bit big-endian number at bytes.
inline std::uint32_t F_readBigEndian16(const std::uint8_t* bytes)
{
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint16_t word;
    std::memcpy(&word, bytes, 2);
    return __builtin_bswap16(word);
#else
    return (static_cast<std::uint32_t>(bytes[0]) << 8) | bytes[1];
#endif
}

// The low 16 bits of the sum of count bytes, read as unsigned or as signed. A signed byte b is
// (b ^ 0x80) - 128, so the signed sum is the sum of the flipped bytes less 128 per byte. Reads
// nothing outside the count bytes.
template <bool T_signed> inline std::uint32_t F_frameSumOf(const std::uint8_t* bytes, std::size_t count)
{
    constexpr std::uint8_t c_flip = T_signed ? 0x80 : 0;
    std::uint64_t sum = 0;
    std::size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    // Whole blocks of sixteen bytes in a plain loop (a jump table entered by the block count costs a
    // misprediction whenever the frame length changes), and the last sixteen bytes of the range
    // masked to those not yet added. Eight to fifteen bytes are two overlapping words, the second
    // shifted clear of the first.
    if (count >= 16)
    {
        alignas(16) static constexpr std::uint8_t c_tailMasks[32] = {
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        const __m128i zero = _mm_setzero_si128();
        const auto load = [bytes](std::size_t offset)
        {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + offset));
            return T_signed ? _mm_xor_si128(block, _mm_set1_epi8(static_cast<char>(c_flip))) : block;
        };
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c_tailMasks + count % 16));
        __m128i total = _mm_sad_epu8(_mm_and_si128(load(count - 16), tail), zero);
        for (; count - i >= 16; i += 16)
            total = _mm_add_epi64(total, _mm_sad_epu8(load(i), zero));
        sum = static_cast<std::uint64_t>(
            _mm_cvtsi128_si64(_mm_add_epi64(total, _mm_unpackhi_epi64(total, total))));
        i = count;
    }
    else if (count >= 8)
    {
        constexpr std::uint64_t c_flips = 0x0101010101010101ull * c_flip;
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        std::memcpy(&first, bytes, 8);
        std::memcpy(&second, bytes + count - 8, 8);
        second = count == 8 ? 0 : (second ^ c_flips) >> (8 * (16 - count));
        const __m128i words =
            _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first ^ c_flips));
        const __m128i total = _mm_sad_epu8(words, _mm_setzero_si128());
        sum = static_cast<std::uint64_t>(
            _mm_cvtsi128_si64(_mm_add_epi64(total, _mm_unpackhi_epi64(total, total))));
        i = count;
    }
#endif
    for (; i < count; ++i)
        sum += static_cast<std::uint8_t>(bytes[i] ^ c_flip);
    if constexpr (T_signed)
        sum -= 128u * static_cast<std::uint64_t>(count);
    return static_cast<std::uint32_t>(sum & 0xFFFFu);
}

// F_frameSumOf by a flip byte: 0 unsigned, 0x80 signed.
inline std::uint32_t F_frameSum(const std::uint8_t* bytes, std::size_t count, std::uint8_t flip)
{
    return flip != 0 ? F_frameSumOf<true>(bytes, count) : F_frameSumOf<false>(bytes, count);
}

// Check of a frame that passed: every flag cleared, and the header bytes (the version forced to 0
// for id 0). On a little-endian host the eight bytes are one store.
inline void P_setPassed(const std::uint8_t* frame, _S_frameCheck& check)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static_assert(sizeof(_S_frameCheck) == 8 && sizeof(bool) == 1 && offsetof(_S_frameCheck, id) == 5 &&
                  offsetof(_S_frameCheck, version) == 6 && offsetof(_S_frameCheck, lengthByte) == 7 &&
                  std::is_trivially_copyable_v<_S_frameCheck>);
    std::uint16_t idAndVersion;
    std::memcpy(&idAndVersion, frame + 2, 2);
    if (frame[2] == 0)
        idAndVersion = 0;
    const std::uint64_t bytes = (std::uint64_t{idAndVersion} << 40) | (std::uint64_t{frame[1]} << 56);
    check = std::bit_cast<_S_frameCheck>(bytes);
#else
    check = _S_frameCheck{
        false, false, false, false, false, frame[2], frame[2] == 0 ? std::uint8_t{0} : frame[3], frame[1]};
#endif
}

// The whole validation, out of line, with the same answer and flags as F_validateFrame, which decides
// a frame that passes itself and hands every other one here.
bool F_checkFrame(int generation, const std::uint8_t* frame, std::size_t length, _S_frameCheck& check);

// Whether F_validateFrame passes the frame, without the check it fills.
inline bool F_passesFrame(int generation, const std::uint8_t* frame, std::size_t length)
{
    if (frame == nullptr || length < c_minFrameLength || frame[0] != c_syncByte || frame[1] != length)
        return false;
    const _S_frameRule& rule = c_frameRules[c_telegramRowOf[F_readBigEndian16(frame + 2)]];
    if (rule.size != length && rule.size != 0)
        return false;
    const std::uint8_t flip = rule.flipByGeneration[static_cast<unsigned>(generation) < 4 ? generation : 0];
    const std::uint32_t trailer = F_readBigEndian16(frame + length - 2);
    return flip == 0 ? F_frameSumOf<false>(frame, length - 2) == trailer
                     : flip != c_checksumNeedsGeneration && F_frameSumOf<true>(frame, length - 2) == trailer;
}

// True only for a known frame of the right size, whose length byte is its length, with a good
// checksum. Every flag of check is cleared first. A generation-dependent telegram with an unknown
// generation sets only unsupported (and sizeError when its size is wrong): the caller must find the
// generation first. A frame that passes is decided here, inline; every other one in F_checkFrame.
inline bool F_validateFrame(int generation, const std::uint8_t* frame, std::size_t length,
                            _S_frameCheck& check)
{
    if (!F_passesFrame(generation, frame, length))
        return F_checkFrame(generation, frame, length, check);
    P_setPassed(frame, check);
    return true;
}

// The INS generation a telegram implies (insGenerationUnknown when it implies nothing); false for a
// telegram that is not in the generation table, a frame shorter than 6 bytes or without "$".
bool F_getInsGeneration(const std::uint8_t* frame, std::size_t length, E_insGeneration& generation);

} // namespace Communication_Protocol_Pelkor
