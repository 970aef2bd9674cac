#pragma once

// Decoded telegram records: one record per layout of pelkor_layouts.h, holding the four header bytes,
// the payload fields converted from big-endian to host order, and the checksum, with the table of its
// fields that the one decoder reads. Values are kept as the telegram carries them (no scaling).
// Telegrams that share a layout share its record.

#include "decoder/pelkor_layouts.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Communication_Protocol_Pelkor
{

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "telegram floats are IEEE single and double");

// The big-endian value of sizeof(T) bytes.
template <class T> inline T F_readBigEndian(const std::uint8_t* bytes)
{
    if constexpr (sizeof(T) == 1)
    {
        return std::bit_cast<T>(bytes[0]);
    }
    else
    {
        using T_unsigned =
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
        T_unsigned value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<T_unsigned>((value << 8) | bytes[i]);
        return std::bit_cast<T>(value);
    }
}

#define PELKOR_RECORD_FIELD(offset, type, name) type name{};
#define PELKOR_RECORD_ARRAY(offset, type, name, count) type name[count]{};
#define PELKOR_SIZE_FIELD(offset, type, name) +sizeof(type)
#define PELKOR_SIZE_ARRAY(offset, type, name, count) +sizeof(type) * (count)

#define PELKOR_DECLARE_RECORD(layout, recordName, byte3)                                                     \
    struct _S_##recordName                                                                                   \
    {                                                                                                        \
        static constexpr std::size_t c_size =                                                                \
            4 PELKOR_LAYOUT_##layout(PELKOR_SIZE_FIELD, PELKOR_SIZE_ARRAY) + 2;                              \
        std::uint8_t sync{};                                                                                 \
        std::uint8_t length{};                                                                               \
        std::uint8_t telegramId{};                                                                           \
        std::uint8_t byte3{};                                                                                \
        PELKOR_LAYOUT_##layout(PELKOR_RECORD_FIELD, PELKOR_RECORD_ARRAY) std::uint16_t checksum{};           \
    };                                                                                                       \
    /* Copies a frame of the layout (c_size bytes, validated before) into the record. */                     \
    void P_decode##layout(const std::uint8_t* frame, _S_##recordName& record);                               \
    inline void P_decode(const std::uint8_t* frame, _S_##recordName& record)                                 \
    {                                                                                                        \
        P_decode##layout(frame, record);                                                                     \
    }

PELKOR_LAYOUTS(PELKOR_DECLARE_RECORD)

#undef PELKOR_DECLARE_RECORD
#undef PELKOR_RECORD_FIELD
#undef PELKOR_RECORD_ARRAY
#undef PELKOR_SIZE_FIELD
#undef PELKOR_SIZE_ARRAY

// One field of a frame as the decoder reads it: its name, its offset in the frame, the size of one
// value and how many values (more than one for an array), and where its first value lies in the
// record. A record's table runs from the four header bytes through the payload to the checksum.
struct _S_fieldLayout
{
    const char* name = nullptr;
    std::uint8_t offset = 0;
    std::uint8_t size = 0;
    std::uint8_t count = 1;
    std::uint16_t recordOffset = 0;
};

// The field table of each record type.
template <class T_record> struct _S_recordTable;

#define PELKOR_TABLE_FIELD(offset, type, name) {#name, offset, sizeof(type), 1, offsetof(T_record, name)},
#define PELKOR_TABLE_ARRAY(offset, type, name, count)                                                        \
    {#name, offset, sizeof(type), count, offsetof(T_record, name)},
#define PELKOR_DECLARE_TABLE(layout, recordName, byte3)                                                      \
    template <> struct _S_recordTable<_S_##recordName>                                                       \
    {                                                                                                        \
        using T_record = _S_##recordName;                                                                    \
        static constexpr _S_fieldLayout c_fields[] = {                                                       \
            {"sync", 0, 1, 1, offsetof(T_record, sync)},                                                     \
            {"length", 1, 1, 1, offsetof(T_record, length)},                                                 \
            {"telegramId", 2, 1, 1, offsetof(T_record, telegramId)},                                         \
            {#byte3, 3, 1, 1, offsetof(T_record, byte3)},                                                    \
            PELKOR_LAYOUT_##layout(PELKOR_TABLE_FIELD, PELKOR_TABLE_ARRAY){                                  \
                "checksum", T_record::c_size - 2, 2, 1, offsetof(T_record, checksum)}};                      \
    };

PELKOR_LAYOUTS(PELKOR_DECLARE_TABLE)

#undef PELKOR_DECLARE_TABLE
#undef PELKOR_TABLE_FIELD
#undef PELKOR_TABLE_ARRAY

// The field table of a record, from its header to its checksum.
template <class T_record> constexpr std::span<const _S_fieldLayout> F_fieldsOf()
{
    return _S_recordTable<T_record>::c_fields;
}

// Whether the fields follow each other from byte 0 to the end of a frame of that size, each at the
// offset where the one before it ends, in values of 1, 2, 4 or 8 bytes.
constexpr bool F_fieldsFollowTheirTypes(std::span<const _S_fieldLayout> fields, std::size_t size)
{
    std::size_t position = 0;
    for (const _S_fieldLayout& field : fields)
    {
        if (field.offset != position ||
            (field.size != 1 && field.size != 2 && field.size != 4 && field.size != 8))
            return false;
        position += std::size_t{field.size} * field.count;
    }
    return position == size;
}

#define PELKOR_CHECK_TABLE(layout, recordName, byte3)                                                        \
    static_assert(F_fieldsFollowTheirTypes(F_fieldsOf<_S_##recordName>(), _S_##recordName::c_size),          \
                  "field offsets of " #layout " do not follow the types");
PELKOR_LAYOUTS(PELKOR_CHECK_TABLE)
#undef PELKOR_CHECK_TABLE

// The record type of each layout by the layout's name (Layout::InsGpsV13 is _S_insGpsV13); None
// stands for the telegrams without a decoder.
namespace Layout
{
struct None
{
    static constexpr std::size_t c_size = 0;
};
#define PELKOR_LAYOUT_ALIAS(layout, recordName, byte3) using layout = _S_##recordName;
PELKOR_LAYOUTS(PELKOR_LAYOUT_ALIAS)
#undef PELKOR_LAYOUT_ALIAS
} // namespace Layout

// Every fixed-size telegram of the table has exactly the size of its layout.
#define PELKOR_CHECK_SIZE(handler, id, version, size, checksum, generation, layout)                          \
    static_assert(Layout::layout::c_size == 0 || Layout::layout::c_size == (size),                           \
                  "size of " #handler " differs from its layout");
PELKOR_TELEGRAMS(PELKOR_CHECK_SIZE, PELKOR_CHECK_SIZE)
#undef PELKOR_CHECK_SIZE

// The configuration field telegram (OrvikConfiguration, variable size): the field number at byte 4
// and its value from byte 5; the frame is 7 bytes longer than the value.
constexpr std::uint8_t c_maxConfigurationField = 42;

struct _S_insConfigurationField
{
    std::uint8_t fieldNumber = 0;
    const std::uint8_t* value = nullptr; // into the frame
    std::size_t valueSize = 0;
};

// The value size of a field number; 0 above 42.
std::size_t F_getConfigurationValueSize(std::uint8_t fieldNumber);
// False, field untouched, when the frame is shorter than 7 bytes, its field number is above 42 or
// its length is not its value size + 7.
bool F_decodeConfigurationField(const std::uint8_t* frame, std::size_t length,
                                _S_insConfigurationField& field);

// Decodes a frame of length bytes into the record; false, record untouched, when the length is not
// the layout's size. For callers that hold frames the parser has not checked.
template <class T_record> bool F_decodeFrame(const std::uint8_t* frame, std::size_t length, T_record& record)
{
    if (frame == nullptr || length != T_record::c_size)
        return false;
    P_decode(frame, record);
    return true;
}

} // namespace Communication_Protocol_Pelkor
