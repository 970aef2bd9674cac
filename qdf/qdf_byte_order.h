#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Little-endian reads and writes of the integer and IEEE types of QDF files at a byte pointer.
// Every QDF structure is read and written field by field through these, never by casting a struct,
// so the code is right whatever the host's byte order and alignment. On a little-endian host a
// field is one unaligned copy; elsewhere it is assembled byte by byte.
namespace Storage_Qdf
{

namespace Detail
{

inline constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

template <typename TValue> inline TValue F_loadNative(const std::uint8_t* bytes)
{
    TValue value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename TValue> inline void P_storeNative(std::uint8_t* bytes, TValue value)
{
    std::memcpy(bytes, &value, sizeof value);
}

} // namespace Detail

inline std::uint8_t F_getLe8(const std::uint8_t* bytes)
{
    return bytes[0];
}

inline std::uint16_t F_getLe16(const std::uint8_t* bytes)
{
    if constexpr (Detail::kLittleEndianHost)
        return Detail::F_loadNative<std::uint16_t>(bytes);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t F_getLe32(const std::uint8_t* bytes)
{
    if constexpr (Detail::kLittleEndianHost)
        return Detail::F_loadNative<std::uint32_t>(bytes);
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline std::uint64_t F_getLe64(const std::uint8_t* bytes)
{
    if constexpr (Detail::kLittleEndianHost)
        return Detail::F_loadNative<std::uint64_t>(bytes);
    return static_cast<std::uint64_t>(F_getLe32(bytes)) |
           (static_cast<std::uint64_t>(F_getLe32(bytes + 4)) << 32);
}

inline float F_getLeFloat(const std::uint8_t* bytes)
{
    const std::uint32_t bits = F_getLe32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline double F_getLeDouble(const std::uint8_t* bytes)
{
    const std::uint64_t bits = F_getLe64(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void P_putLe8(std::uint8_t* bytes, std::uint8_t value)
{
    bytes[0] = value;
}

inline void P_putLe16(std::uint8_t* bytes, std::uint16_t value)
{
    if constexpr (Detail::kLittleEndianHost)
        return Detail::P_storeNative(bytes, value);
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void P_putLe32(std::uint8_t* bytes, std::uint32_t value)
{
    if constexpr (Detail::kLittleEndianHost)
        return Detail::P_storeNative(bytes, value);
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
    bytes[2] = static_cast<std::uint8_t>(value >> 16);
    bytes[3] = static_cast<std::uint8_t>(value >> 24);
}

inline void P_putLe64(std::uint8_t* bytes, std::uint64_t value)
{
    if constexpr (Detail::kLittleEndianHost)
        return Detail::P_storeNative(bytes, value);
    P_putLe32(bytes, static_cast<std::uint32_t>(value));
    P_putLe32(bytes + 4, static_cast<std::uint32_t>(value >> 32));
}

inline void P_putLeFloat(std::uint8_t* bytes, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    P_putLe32(bytes, bits);
}

inline void P_putLeDouble(std::uint8_t* bytes, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    P_putLe64(bytes, bits);
}

} // namespace Storage_Qdf
