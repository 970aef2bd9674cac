/*
 * XORs the protected words of a telegram in place with a keystream made by a keyed hash.
 * P_decipher has F_layoutOf find the words, then hashes one 14-byte message for each of them,
 * built from the scheme, the key word, the frame's bytes 2 to 9 and the index. Those frame bytes
 * are never altered, so a second pass with the same key words restores the frame. For the internal
 * key, the key words come from F_deriveKeyWord.
 */
#include "decoder/pelkor_cipher.h"

#include <cctype>

namespace Application_PelkorDecode
{

namespace
{

std::uint64_t F_rotateLeft(std::uint64_t value, int bits)
{
    // bits must be from 1 to 63, since a shift by 64 is undefined; the rounds use 13 to 32.
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t F_littleEndian64(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t value = 0;
    // Going from the last byte down puts byte 0 lowest on any host: the bytes 01 02 give 0x0201. A
    // count of 0 gives 0.
    for (std::size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

void P_sipRound(std::uint64_t (&v)[4])
{
    // Each step uses the words the earlier ones have just changed, so reordering them changes
    // every keystream and derived key word.
    v[0] += v[1];
    v[1] = F_rotateLeft(v[1], 13) ^ v[0];
    v[0] = F_rotateLeft(v[0], 32);
    v[2] += v[3];
    v[3] = F_rotateLeft(v[3], 16) ^ v[2];
    v[0] += v[3];
    v[3] = F_rotateLeft(v[3], 21) ^ v[0];
    v[2] += v[1];
    v[1] = F_rotateLeft(v[1], 17) ^ v[2];
    v[2] = F_rotateLeft(v[2], 32);
}

// Where the protected words of a telegram lie: the six sensor values (4 bytes each) and, in Imu2
// 0x10, the six Rc values (2 bytes each).
struct _S_layout
{
    std::size_t sensors = 0; // offset of fog1, 0 for a telegram that is not protected
    std::size_t rc = 0;      // offset of fog1Rc, 0 for none
};

_S_layout F_layoutOf(const std::uint8_t* frame, std::size_t length)
{
    _S_layout layout;
    // Twelve bytes also cover the id, the version and the bytes 2 to 9 that P_decipher hashes.
    if (length < 12)
        return layout;
    const std::uint8_t id = frame[2];
    const std::uint8_t version = frame[3];
    if (id == 0)
        layout.sensors = 12; // FogAcc
    else if (id == 12 && (version == 0x00 || version == 0x10))
        layout.sensors = 13; // Imu
    else if (id == 17 && version == 0x10)
        layout = {12, 36};
    else if (id == 17 && version == 0x11)
        layout.sensors = 12;
    else if (id == 17 && version == 0x20)
        layout.sensors = 11;
    // The checksum follows the last word.
    if (layout.sensors + 24 + 2 > length || (layout.rc != 0 && layout.rc + 12 + 2 > length))
        layout = {};
    // For the id 17, version 0x10, the Rc values start at 12 + 24 = 36, so the frame needs 36 + 12
    // + 2 = 50 bytes. A shorter one gets an empty layout and is left unchanged.
    return layout;
}

} // namespace

CPelkorCipher::~CPelkorCipher()
{
    // The key leaves no copy in freed memory.
    volatile std::uint8_t* key = m_key.data();
    // The writes go through a volatile pointer because a compiler may drop plain ones to an object
    // about to end.
    for (std::size_t i = 0; i < m_key.size(); ++i)
        key[i] = 0;
}

bool CPelkorCipher::F_parseKey(const std::string& text, TKey& key)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || last - first + 1 != 2 * key.size())
        return false;
    // Digits are gathered in a local key, so a refused text leaves the caller's key as it was.
    TKey read{};
    for (std::size_t i = 0; i < 2 * key.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[first + i]);
        if (!std::isxdigit(c))
            return false;
        const int digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
        // The first digit of a pair ends up in the high half: "a7" gives 10, then 10 * 16 + 7 =
        // 0xA7.
        read[i / 2] = static_cast<std::uint8_t>((read[i / 2] << 4) | digit);
    }
    key = read;
    return true;
}

std::uint64_t CPelkorCipher::F_sipHash(const TKey& key, const std::uint8_t* bytes, std::size_t size)
{
    const std::uint64_t k0 = F_littleEndian64(key.data(), 8);
    const std::uint64_t k1 = F_littleEndian64(key.data() + 8, 8);
    std::uint64_t v[4] = {k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
                          k1 ^ 0x7465646279746573ULL};
    const std::size_t whole = size - size % 8;
    for (std::size_t at = 0; at < whole; at += 8)
    {
        const std::uint64_t m = F_littleEndian64(bytes + at, 8);
        v[3] ^= m;
        P_sipRound(v);
        P_sipRound(v);
        v[0] ^= m;
    }
    // The final block holds the size in its top byte and the bytes left over below it. For a
    // 14-byte message these are 14 and the last 6 bytes; a size divisible by 8 still gets this
    // block.
    const std::uint64_t last =
        (static_cast<std::uint64_t>(size & 0xFF) << 56) | F_littleEndian64(bytes + whole, size - whole);
    v[3] ^= last;
    P_sipRound(v);
    P_sipRound(v);
    v[0] ^= last;
    v[2] ^= 0xFF;
    for (int round = 0; round < 4; ++round)
        P_sipRound(v);
    return v[0] ^ v[1] ^ v[2] ^ v[3];
}

std::uint32_t CPelkorCipher::F_deriveKeyWord(std::uint16_t keyField) const
{
    const std::uint8_t message[3] = {'K', static_cast<std::uint8_t>(keyField >> 8),
                                     static_cast<std::uint8_t>(keyField & 0xFF)};
    return static_cast<std::uint32_t>(F_sipHash(m_key, message, sizeof message));
}

bool CPelkorCipher::F_getNextKeyField(std::uint16_t keyField, std::uint16_t& next) const
{
    next = static_cast<std::uint16_t>(keyField + 1);
    return true;
}

void CPelkorCipher::P_decipher(std::uint8_t* frame, std::size_t length, const std::uint32_t* keyWords,
                               std::size_t keyWordCount) const
{
    const _S_layout layout = F_layoutOf(frame, length);
    if (layout.sensors == 0 || keyWordCount == 0)
        return;
    // One key word for every value (internal key), or one for each sensor value (external key).
    const bool external = keyWordCount >= 6;
    const std::size_t values = layout.rc != 0 ? 12 : 6;
    for (std::size_t index = 0; index < values; ++index)
    {
        // The Rc values 6 to 11 reuse the key words 0 to 5, but their own index in the message
        // gives them another keystream.
        const std::uint32_t keyWord = keyWords[external ? index % 6 : 0];
        std::uint8_t message[14] = {
            static_cast<std::uint8_t>(external ? 'E' : 'I'), static_cast<std::uint8_t>(keyWord >> 24),
            static_cast<std::uint8_t>(keyWord >> 16), static_cast<std::uint8_t>(keyWord >> 8),
            static_cast<std::uint8_t>(keyWord)};
        // The lowest protected offset is 11, so these bytes are the same for every word, whatever
        // has been XORed before.
        for (std::size_t i = 0; i < 8; ++i)
            message[5 + i] = frame[2 + i];
        message[13] = static_cast<std::uint8_t>(index);
        const std::uint64_t stream = F_sipHash(m_key, message, sizeof message);
        const bool sensor = index < 6;
        std::uint8_t* word =
            sensor ? frame + layout.sensors + 4 * index : frame + layout.rc + 2 * (index - 6);
        const std::size_t bytes = sensor ? 4 : 2;
        // The highest of the used bits goes to the first byte: bits 24 to 31 for a sensor value,
        // bits 8 to 15 for an Rc value.
        for (std::size_t i = 0; i < bytes; ++i)
            word[i] ^= static_cast<std::uint8_t>(stream >> (8 * (bytes - 1 - i)));
    }
}

} // namespace Application_PelkorDecode
