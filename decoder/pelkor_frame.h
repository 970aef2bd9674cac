#pragma once

// Framing of the raw INS log: a frame is "$", its total length (one byte, header and checksum
// included), the telegram id, the version (for id 0 the equipment type), the payload and a
// big-endian 16-bit checksum of every byte before it.

#include <array>
#include <cstddef>
#include <cstdint>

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

// Checksums of the bytes before the last two; the low 16 bits are the checksum.
int F_sumBytes(const std::uint8_t* frame, std::size_t length);
int F_sumSignedBytes(const std::uint8_t* frame, std::size_t length);

// True only for a known frame of the right size, whose length byte is its length, with a good
// checksum. Every flag of check is cleared first. A generation-dependent telegram with an unknown
// generation sets only unsupported (and sizeError when its size is wrong): the caller must find the
// generation first.
bool F_validateFrame(int generation, const std::uint8_t* frame, std::size_t length, _S_frameCheck& check);

// The INS generation a telegram implies (insGenerationUnknown when it implies nothing); false for a
// telegram that is not in the generation table, a frame shorter than 6 bytes or without "$".
bool F_getInsGeneration(const std::uint8_t* frame, std::size_t length, E_insGeneration& generation);

} // namespace Communication_Protocol_Pelkor
