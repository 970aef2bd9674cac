#include "decoder/pelkor_records.h"

#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace Communication_Protocol_Pelkor
{

namespace
{

// One field of count values of size bytes each, from big-endian to host order, a word at a time.
template <std::size_t kSize, std::size_t kCount>
void P_decodeField(const std::uint8_t* wire, std::uint8_t* value)
{
    using T_word =
        std::conditional_t<kSize == 1, std::uint8_t,
                           std::conditional_t<kSize == 2, std::uint16_t,
                                              std::conditional_t<kSize == 4, std::uint32_t, std::uint64_t>>>;
    static_assert(sizeof(T_word) == kSize);
    for (std::size_t i = 0; i < kCount; ++i)
    {
        const T_word word = F_readBigEndian<T_word>(wire + i * kSize);
        std::memcpy(value + i * kSize, &word, kSize);
    }
}

template <class T_record, std::size_t... kIndex>
void P_decodeFields(const std::uint8_t* frame, std::uint8_t* record, std::index_sequence<kIndex...>)
{
    constexpr const auto& fields = _S_recordTable<T_record>::c_fields;
    (P_decodeField<fields[kIndex].size, fields[kIndex].count>(frame + fields[kIndex].offset,
                                                              record + fields[kIndex].recordOffset),
     ...);
}

// The decoder of every layout: each field of the record's table from the frame's big-endian bytes
// into the record in host order, bit for bit. The table is known when compiled, so that each
// layout's decoding comes out as straight code.
template <class T_record> void P_decodeRecord(const std::uint8_t* frame, T_record& record)
{
    P_decodeFields<T_record>(frame, reinterpret_cast<std::uint8_t*>(&record),
                             std::make_index_sequence<std::size(_S_recordTable<T_record>::c_fields)>{});
}

} // namespace

#define PELKOR_DEFINE_DECODER(layout, recordName, byte3)                                                     \
    void P_decode##layout(const std::uint8_t* frame, _S_##recordName& record)                                \
    {                                                                                                        \
        P_decodeRecord(frame, record);                                                                       \
    }

PELKOR_LAYOUTS(PELKOR_DEFINE_DECODER)
#undef PELKOR_DEFINE_DECODER

std::size_t F_getConfigurationValueSize(std::uint8_t fieldNumber)
{
    switch (fieldNumber)
    {
    case 0:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 39:
    case 40:
    case 42:
        return 1;
    case 32:
    case 33:
    case 34:
        return 2;
    case 16:
    case 38:
        return 4;
    case 30:
        return 5;
    case 20:
    case 21:
    case 22:
        return 7;
    case 23:
        return 8;
    case 31:
        return 16;
    case 35:
        return 26;
    default:
        return fieldNumber <= c_maxConfigurationField ? 12 : 0;
    }
}

bool F_decodeConfigurationField(const std::uint8_t* frame, std::size_t length,
                                _S_insConfigurationField& field)
{
    if (frame == nullptr || length < 7)
        return false;
    const std::size_t valueSize = F_getConfigurationValueSize(frame[4]);
    if (valueSize == 0 || length != valueSize + 7)
        return false;
    field.fieldNumber = frame[4];
    field.value = frame + 5;
    field.valueSize = valueSize;
    return true;
}

} // namespace Communication_Protocol_Pelkor
