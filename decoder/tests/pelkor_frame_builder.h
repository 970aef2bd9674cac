#pragma once

// Builds raw-log frames in code: any telegram from its decoded record or from raw payload bytes,
// with a valid checksum of either variant or a broken one. Shared by the tests, the fuzz seeds and
// the benchmark.

#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_records.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace PelkorTest
{

using Communication_Protocol_Pelkor::c_syncByte;
using T_bytes = std::vector<std::uint8_t>;

inline void P_append(T_bytes& bytes, const T_bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

using Communication_Protocol_Pelkor::E_checksum;

template <class T> inline void P_writeBigEndian(std::uint8_t* out, T value)
{
    if constexpr (sizeof(T) == 1)
    {
        out[0] = std::bit_cast<std::uint8_t>(value);
    }
    else
    {
        using T_unsigned =
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
        T_unsigned bits = std::bit_cast<T_unsigned>(value);
        for (std::size_t i = sizeof(T); i-- > 0;)
        {
            out[i] = static_cast<std::uint8_t>(bits & 0xFF);
            bits = static_cast<T_unsigned>(bits >> 8);
        }
    }
}

#define PELKOR_TEST_ENCODE_FIELD(offset, type, name) P_writeBigEndian<type>(frame + (offset), record.name);
#define PELKOR_TEST_ENCODE_ARRAY(offset, type, name, count)                                                  \
    for (std::size_t i = 0; i < (count); ++i)                                                                \
        P_writeBigEndian<type>(frame + (offset) + i * sizeof(type), record.name[i]);
#define PELKOR_TEST_ENCODER(layout, recordName, byte3)                                                       \
    inline void P_encode(const Communication_Protocol_Pelkor::_S_##recordName& record, std::uint8_t* frame)  \
    {                                                                                                        \
        frame[0] = record.sync;                                                                              \
        frame[1] = record.length;                                                                            \
        frame[2] = record.telegramId;                                                                        \
        frame[3] = record.byte3;                                                                             \
        PELKOR_LAYOUT_##layout(PELKOR_TEST_ENCODE_FIELD, PELKOR_TEST_ENCODE_ARRAY)                           \
            P_writeBigEndian<std::uint16_t>(                                                                 \
                frame + Communication_Protocol_Pelkor::_S_##recordName::c_size - 2, record.checksum);        \
    }
PELKOR_LAYOUTS(PELKOR_TEST_ENCODER)
#undef PELKOR_TEST_ENCODER
#undef PELKOR_TEST_ENCODE_FIELD
#undef PELKOR_TEST_ENCODE_ARRAY

// Which trailer to write.
enum class E_trailer
{
    unsignedSum,
    signedSum,
    broken, // the unsigned sum plus one
};

// Writes the trailer of a complete frame (its last two bytes).
inline void P_sealFrame(std::vector<std::uint8_t>& frame, E_trailer trailer)
{
    const std::size_t length = frame.size();
    int sum = trailer == E_trailer::signedSum
                  ? Communication_Protocol_Pelkor::F_sumSignedBytes(frame.data(), length)
                  : Communication_Protocol_Pelkor::F_sumBytes(frame.data(), length);
    if (trailer == E_trailer::broken)
        sum += 1;
    frame[length - 2] = static_cast<std::uint8_t>((sum >> 8) & 0xFF);
    frame[length - 1] = static_cast<std::uint8_t>(sum & 0xFF);
}

// The trailer that makes a telegram of that checksum kind valid for the given generation.
inline E_trailer F_validTrailer(E_checksum checksum,
                                int generation = Communication_Protocol_Pelkor::insGenerationII)
{
    if (checksum == E_checksum::sumSigned || (checksum == E_checksum::byGeneration &&
                                              generation == Communication_Protocol_Pelkor::insGenerationIII))
        return E_trailer::signedSum;
    return E_trailer::unsignedSum;
}

// A frame of payload bytes (those from offset 4): "$", length, id, version, payload, trailer.
inline std::vector<std::uint8_t> F_buildFrame(std::uint8_t id, std::uint8_t version,
                                              const std::vector<std::uint8_t>& payload, E_trailer trailer)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 6);
    frame.push_back(c_syncByte);
    frame.push_back(static_cast<std::uint8_t>(payload.size() + 6));
    frame.push_back(id);
    frame.push_back(version);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0);
    frame.push_back(0);
    P_sealFrame(frame, trailer);
    return frame;
}

// A frame of a record: its fields encoded big-endian, the header made right ("$", the layout's
// size), id and byte 3 as the record holds them.
template <class T_record> std::vector<std::uint8_t> F_buildFrame(const T_record& record, E_trailer trailer)
{
    std::vector<std::uint8_t> frame(T_record::c_size);
    T_record copy = record;
    copy.sync = c_syncByte;
    copy.length = static_cast<std::uint8_t>(T_record::c_size);
    P_encode(copy, frame.data());
    P_sealFrame(frame, trailer);
    return frame;
}

// A distinct, exactly representable value for the n-th field of a record; integers get high bits
// set so that signed and unsigned sums differ.
template <class T> T F_sampleValue(unsigned n)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(-1234.5) + static_cast<T>(n) * static_cast<T>(17.25);
    else if constexpr (std::is_same_v<T, char>)
        return static_cast<char>('A' + n % 26);
    else
    {
        using T_unsigned = std::make_unsigned_t<T>;
        const std::uint64_t pattern = 0x9E3779B97F4A7C15ull * (n + 1) | 0x80ull;
        return static_cast<T>(static_cast<T_unsigned>(pattern));
    }
}

#define PELKOR_TEST_FILL_FIELD(offset, type, name) record.name = F_sampleValue<type>(n++);
#define PELKOR_TEST_FILL_ARRAY(offset, type, name, count)                                                    \
    for (std::size_t i = 0; i < (count); ++i)                                                                \
        record.name[i] = F_sampleValue<type>(n++);
#define PELKOR_TEST_COMPARE_FIELD(offset, type, name)                                                        \
    if (std::memcmp(&a.name, &b.name, sizeof(type)) != 0)                                                    \
        return #name;
#define PELKOR_TEST_COMPARE_ARRAY(offset, type, name, count)                                                 \
    if (std::memcmp(a.name, b.name, sizeof(type) * (count)) != 0)                                            \
        return #name;
#define PELKOR_TEST_FILL(layout, recordName, byte3)                                                          \
    inline void P_setHeader(Communication_Protocol_Pelkor::_S_##recordName& record, std::uint8_t id,         \
                            std::uint8_t version)                                                            \
    {                                                                                                        \
        record.telegramId = id;                                                                              \
        record.byte3 = version;                                                                              \
    }                                                                                                        \
    inline void P_fill(Communication_Protocol_Pelkor::_S_##recordName& record, unsigned n)                   \
    {                                                                                                        \
        PELKOR_LAYOUT_##layout(PELKOR_TEST_FILL_FIELD, PELKOR_TEST_FILL_ARRAY)                               \
    }                                                                                                        \
    /* The name of the first payload field that differs, or empty. */                                        \
    inline std::string F_firstDifference(const Communication_Protocol_Pelkor::_S_##recordName& a,            \
                                         const Communication_Protocol_Pelkor::_S_##recordName& b)            \
    {                                                                                                        \
        PELKOR_LAYOUT_##layout(PELKOR_TEST_COMPARE_FIELD, PELKOR_TEST_COMPARE_ARRAY) return std::string();   \
    }
PELKOR_LAYOUTS(PELKOR_TEST_FILL)
#undef PELKOR_TEST_FILL
#undef PELKOR_TEST_FILL_FIELD
#undef PELKOR_TEST_FILL_ARRAY
#undef PELKOR_TEST_COMPARE_FIELD
#undef PELKOR_TEST_COMPARE_ARRAY

// A record of the layout with every payload field set to a distinct value, for the given telegram.
template <class T_record> T_record F_sampleRecord(std::uint8_t id, std::uint8_t version, unsigned seed = 0)
{
    T_record record;
    P_setHeader(record, id, version);
    P_fill(record, seed);
    return record;
}

} // namespace PelkorTest
