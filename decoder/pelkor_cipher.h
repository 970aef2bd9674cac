#pragma once

#include "decoder/frame_decoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Application_PelkorDecode
{

// The decoder's own cipher of the protected IMU telegrams, keyed by a 128-bit key of the settings
// (section "ins", value "cipherKey", 32 hexadecimal digits; no key is built in).
//
// The operation is a keystream: each protected sensor word of a telegram is XORed with the low bits
// of SipHash-2-4 under the key (Aumasson and Bernstein's keyed hash, 64-bit output), taken over
//   a scheme byte ('I' internal key, 'E' external key), the word's 32-bit key word (big-endian),
//   the telegram's id, version, date and counter as they stand in bytes 2 to 9, the word's index;
// 32 bits for a sensor value, 16 for an Rc value of Imu2 0x10. The same operation enciphers and
// deciphers; the bytes it leaves alone (header, date, counter, key field or key index, status)
// stay in the clear, and the checksum is the INS's, over the enciphered bytes.
//
// Key words, as the two schemes give them:
//   - internal key (FogAcc, Imu 0x00 and 0x10, Imu2 0x10 and 0x11): one word for every value of a
//     run, derived from the 16-bit key field of the run after it: the low 32 bits of SipHash-2-4
//     under the key over 'K' and the key field (big-endian). The INS of this cipher gives its runs
//     consecutive key fields (the run after key field k has k + 1, wrapping), which lets the last
//     run of a log be deciphered too;
//   - external key (Imu2 0x20): the six words of the key block that the telegram's key index
//     names, one per sensor value in the order fog1 to acc3.
//
// Logs enciphered by another maker's operation give meaningless values through this one: only that
// maker's cipher, plugged in through IFrameCipher, deciphers them.
class CPelkorCipher : public IFrameCipher
{
  public:
    using TKey = std::array<std::uint8_t, 16>;

    explicit CPelkorCipher(const TKey& key) : m_key(key) {}
    ~CPelkorCipher() override;
    CPelkorCipher(const CPelkorCipher&) = delete;
    CPelkorCipher& operator=(const CPelkorCipher&) = delete;

    // The key of a settings text: 32 hexadecimal digits (either case), blanks around them allowed.
    static bool F_parseKey(const std::string& text, TKey& key);

    std::uint32_t F_deriveKeyWord(std::uint16_t keyField) const override;
    bool F_getNextKeyField(std::uint16_t keyField, std::uint16_t& next) const override;
    void P_decipher(std::uint8_t* frame, std::size_t length, const std::uint32_t* keyWords,
                    std::size_t keyWordCount) const override;
    // The INS's side: the same operation.
    void P_encipher(std::uint8_t* frame, std::size_t length, const std::uint32_t* keyWords,
                    std::size_t keyWordCount) const
    {
        P_decipher(frame, length, keyWords, keyWordCount);
    }

    // SipHash-2-4 of the bytes under the key.
    static std::uint64_t F_sipHash(const TKey& key, const std::uint8_t* bytes, std::size_t size);

  private:
    TKey m_key;
};

} // namespace Application_PelkorDecode
