/*
 * Turns the telegram list into lookup tables at compile time and gives the full verdict on a
 * frame. The list expands into rows, the numbered rows feed a map from id and version byte to row
 * + 1, and a rule table under the same index holds size and checksum kind. The header's inline
 * check reads the exported copies and hands a frame it turns down to F_checkFrame, which goes
 * through the rows again to set the flags that say why.
 */
#include "decoder/pelkor_frame.h"

#include "decoder/pelkor_layouts.h"

#include <array>

namespace Communication_Protocol_Pelkor
{
namespace
{

using enum E_checksum;
using enum E_impliedGeneration;

// Both macro slots of the list take this one macro, so the rows keep list order. The layout
// argument is dropped, and index stays 0 until F_numberRows sets it.
#define PELKOR_TELEGRAM_INFO(handler, id, version, size, checksum, generation, layout)                       \
    _S_telegramInfo{0, id, version, size, checksum, generation, #handler},
constexpr std::array c_unnumberedRows = {PELKOR_TELEGRAMS(PELKOR_TELEGRAM_INFO, PELKOR_TELEGRAM_INFO)};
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
    // Row + 1 has to fit a byte, with 0 kept for unknown pairs. The header spells out 121 rows and
    // 122 rules, so a telegram added to the list stops the build here until this count and those
    // sizes change together.
    static_assert(c_telegramCount < 255 && c_telegramCount == 121);
    _S_lookup lookup{};
    for (std::size_t i = 0; i < c_telegramCount; ++i)
    {
        const _S_telegramInfo& row = c_telegrams[i];
        lookup.knownId[row.id] = true;
        // Id 0 fills its whole block, slots 0 to 255, so byte 3 cannot make it unknown. Another id
        // fills one slot per row: id 17, version 0x20 goes to 17 * 256 + 32 = 4384.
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

constexpr std::uint8_t F_flip(E_checksum checksum, int generation)
{
    if (checksum == E_checksum::byGeneration)
    {
        if (generation == insGenerationII)
            return 0;
        if (generation == insGenerationIII)
            return 0x80;
        // Reached for generations 0 and 3. The marker differs from both flip values, 0 and 0x80,
        // so the inline check can tell it from a usable one.
        return c_checksumNeedsGeneration;
    }
    return checksum == E_checksum::sumSigned ? 0x80 : 0;
}

constexpr std::array<_S_frameRule, c_telegramCount + 1> F_buildRules()
{
    // A zeroed entry 0 would mean variable size with an unsigned sum and could let unknown pairs
    // pass, hence the explicit rule below.
    std::array<_S_frameRule, c_telegramCount + 1> rules{};
    // The unknown pair: no frame is 1 byte long, and no checksum applies.
    rules[0] = _S_frameRule{1,
                            {c_checksumNeedsGeneration, c_checksumNeedsGeneration, c_checksumNeedsGeneration,
                             c_checksumNeedsGeneration}};
    for (std::size_t i = 0; i < c_telegramCount; ++i)
    {
        const _S_telegramInfo& row = c_telegrams[i];
        rules[i + 1].size = row.size;
        for (int generation = 0; generation < 4; ++generation)
            rules[i + 1].flipByGeneration[generation] = F_flip(row.checksum, generation);
    }
    return rules;
}

// F_findTelegram on this file's own tables, which need no indirection through the symbol table.
inline const _S_telegramInfo* F_findLocally(std::uint8_t id, std::uint8_t version)
{
    const std::uint8_t row = c_lookup.rowOf[id * 256u + version];
    return row == 0 ? nullptr : &c_telegrams[row - 1u];
}

} // namespace

// The initializers are constant expressions, so these tables are filled before any dynamic
// initialization can read them.
const std::array<std::uint8_t, 65536> c_telegramRowOf = c_lookup.rowOf;
const std::array<_S_telegramInfo, 121> c_telegramRows = c_telegrams;
const std::array<_S_frameRule, 122> c_frameRules = F_buildRules();

const _S_telegramInfo* F_getTelegramTable(std::size_t& count)
{
    count = c_telegramRows.size();
    return c_telegramRows.data();
}

bool F_isKnownId(std::uint8_t id)
{
    return c_lookup.knownId[id];
}

int F_sumBytes(const std::uint8_t* frame, std::size_t length)
{
    return static_cast<int>(F_frameSum(frame, length > 2 ? length - 2 : 0, 0));
}

// A negative sum wraps to 16 bits: for length 3 with a first byte of 0xFF the result is 65535,
// where F_sumBytes gives 255.
int F_sumSignedBytes(const std::uint8_t* frame, std::size_t length)
{
    return static_cast<int>(F_frameSum(frame, length > 2 ? length - 2 : 0, 0x80));
}

bool F_checkFrame(int generation, const std::uint8_t* frame, std::size_t length, _S_frameCheck& check)
{
    check = _S_frameCheck();
    // Such input fails with every flag clear, so false alone does not promise a flag that explains
    // it.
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
        // Set for an unknown id too; unknownId tells the two cases apart. With no row there is no
        // table size, so only the length byte is compared.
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
    // Size goes before the sum, so sizeError and checksumError are never set together.
    if (sizeDiffers)
    {
        check.sizeError = true;
        return false;
    }

    const std::uint32_t sum = F_frameSum(frame, length - 2, checksum == E_checksum::sumSigned ? 0x80 : 0);
    // The trailer is big-endian: 0x01 0x2C reads as 300. F_frameSum already returns only the low
    // 16 bits, so the two compare directly.
    const unsigned trailer = (static_cast<unsigned>(frame[length - 2]) << 8) | frame[length - 1];
    if (sum != trailer)
    {
        check.checksumError = true;
        return false;
    }
    return true;
}

// Neither the length byte nor the checksum is looked at here. On false, generation keeps the
// caller's value.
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
