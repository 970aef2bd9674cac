// The decoder's own cipher: its keyed hash against the published vector, the key text of the
// settings, the words it enciphers in each protected telegram and nothing else, and the frame
// decoder deciphering every run of a log through it, the last one included.
#include "capturing_notifier.h"
#include "telegram_fixtures.h"

#include "decoder/pelkor_cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using namespace PelkorTest;
using namespace Application_PelkorDecode;

namespace
{

CPelkorCipher::TKey F_testKey()
{
    CPelkorCipher::TKey key{};
    std::iota(key.begin(), key.end(), std::uint8_t{0});
    return key;
}

// A frame of every byte distinct, sealed.
template <class T_record> T_bytes F_protected(std::uint8_t id, std::uint8_t version)
{
    T_bytes frame = F_buildFrame(F_record<T_record>(id, version), E_trailer::unsignedSum);
    for (std::size_t i = 4; i + 2 < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(0x30 + i);
    P_sealFrame(frame, E_trailer::unsignedSum);
    return frame;
}

// Keeps a copy of every frame it receives.
class CCollector : public P::CPelkorParser
{
  public:
    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t, std::uint32_t) override
    {
        m_frames.emplace_back(frame, frame + length);
        return true;
    }
    std::vector<T_bytes> m_frames;
};

} // namespace

TEST(PelkorCipher, SipHashGivesThePublishedVector)
{
    // SipHash-2-4, key 00..0f, message 00..0e (the paper's appendix A).
    std::uint8_t message[15];
    std::iota(std::begin(message), std::end(message), std::uint8_t{0});
    EXPECT_EQ(CPelkorCipher::F_sipHash(F_testKey(), message, sizeof message), 0xa129ca6149be45e5ULL);
    EXPECT_EQ(CPelkorCipher::F_sipHash(F_testKey(), message, 0), 0x726fdb47dd0e0e31ULL);
}

TEST(PelkorCipher, KeyIsThirtyTwoHexadecimalDigits)
{
    CPelkorCipher::TKey key{};
    EXPECT_TRUE(CPelkorCipher::F_parseKey(" 000102030405060708090A0b0c0d0e0F\n", key));
    EXPECT_EQ(key, F_testKey());
    for (const char* text :
         {"", "   ", "000102030405060708090a0b0c0d0e", "000102030405060708090a0b0c0d0e0f00",
          "000102030405060708090a0b0c0d0e0g", "0001020304050607 08090a0b0c0d0e0f"})
    {
        CPelkorCipher::TKey unchanged{};
        EXPECT_FALSE(CPelkorCipher::F_parseKey(text, unchanged)) << text;
        EXPECT_EQ(unchanged, CPelkorCipher::TKey{}) << text;
    }
}

TEST(PelkorCipher, EnciphersTheSensorWordsOfEachProtectedTelegramAndNothingElse)
{
    const CPelkorCipher cipher(F_testKey());
    struct Case
    {
        const char* name;
        T_bytes frame;
        std::size_t sensors; // offset of fog1
        std::size_t rc;      // offset of fog1Rc, 0 for none
    };
    const Case cases[] = {
        {"FogAcc", F_protected<P::_S_insFogAcc>(0, 7), 12, 0},
        {"Imu 0x00", F_protected<P::_S_insImuV00>(12, 0x00), 13, 0},
        {"Imu 0x10", F_protected<P::_S_insImuV10>(12, 0x10), 13, 0},
        {"Imu2 0x10", F_protected<P::_S_insImu2V10>(17, 0x10), 12, 36},
        {"Imu2 0x11", F_protected<P::_S_insImu2V11>(17, 0x11), 12, 0},
        {"Imu2 0x20", F_protected<P::_S_insImu2V20>(17, 0x20), 11, 0},
    };
    const std::uint32_t internalWord = cipher.F_deriveKeyWord(0x5A01);
    const std::uint32_t externalWords[6] = {1, 2, 3, 4, 5, 6};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool external = c.sensors == 11;
        T_bytes frame = c.frame;
        cipher.P_encipher(frame.data(), frame.size(), external ? externalWords : &internalWord,
                          external ? 6 : 1);
        for (std::size_t i = 0; i < frame.size(); ++i)
        {
            const bool protectedByte =
                (i >= c.sensors && i < c.sensors + 24) || (c.rc != 0 && i >= c.rc && i < c.rc + 12);
            if (!protectedByte)
            {
                EXPECT_EQ(frame[i], c.frame[i]) << "byte " << i;
            }
        }
        // Each word changes (a keystream of zero bits is as likely as any other: not here).
        for (std::size_t word = 0; word < 6; ++word)
            EXPECT_NE(
                std::memcmp(frame.data() + c.sensors + 4 * word, c.frame.data() + c.sensors + 4 * word, 4), 0)
                << "word " << word;
        cipher.P_decipher(frame.data(), frame.size(), external ? externalWords : &internalWord,
                          external ? 6 : 1);
        EXPECT_EQ(frame, c.frame);
    }
    // Other telegrams are left as they are; another key word or key gives another stream.
    T_bytes navigation = F_orvikNavV22(5);
    const T_bytes before = navigation;
    cipher.P_decipher(navigation.data(), navigation.size(), &internalWord, 1);
    EXPECT_EQ(navigation, before);
    T_bytes one = F_protected<P::_S_insImuV10>(12, 0x10);
    T_bytes two = one;
    T_bytes three = one;
    const std::uint32_t otherWord = cipher.F_deriveKeyWord(0x5A02);
    cipher.P_encipher(one.data(), one.size(), &internalWord, 1);
    cipher.P_encipher(two.data(), two.size(), &otherWord, 1);
    CPelkorCipher::TKey otherKey = F_testKey();
    otherKey[15] ^= 1;
    CPelkorCipher(otherKey).P_encipher(three.data(), three.size(), &internalWord, 1);
    EXPECT_NE(one, two);
    EXPECT_NE(one, three);
    EXPECT_NE(cipher.F_deriveKeyWord(0x5A01), CPelkorCipher(otherKey).F_deriveKeyWord(0x5A01));
}

// Runs of consecutive key fields, as the INS of this cipher writes them: every run is deciphered
// with the next run's key, the last one with the key of the field that would follow it. A log whose
// key fields break the rule keeps its last run undeciphered (left out and counted).
TEST(PelkorCipher, FrameDecoderDeciphersEveryRunTheLastOneIncluded)
{
    const CPelkorCipher cipher(F_testKey());
    const auto run = [&](std::uint16_t keyField, std::uint16_t nextField, std::uint8_t counter)
    {
        auto record = F_record<P::_S_insImuV10>(12, 0x10);
        record.key = keyField;
        record.counter = counter;
        record.fog1 = 0.25F * counter;
        T_bytes plain = F_buildFrame(record, E_trailer::unsignedSum);
        T_bytes enciphered = plain;
        const std::uint32_t word = cipher.F_deriveKeyWord(nextField);
        cipher.P_encipher(enciphered.data(), enciphered.size(), &word, 1);
        P_sealFrame(enciphered, E_trailer::unsignedSum);
        return std::pair{plain, enciphered};
    };
    for (const bool followsRule : {true, false})
    {
        SCOPED_TRACE(followsRule ? "consecutive key fields" : "a key field out of the rule");
        const std::uint16_t third = followsRule ? 0x5A02 : 0x7000;
        const std::vector<std::pair<T_bytes, T_bytes>> frames = {
            run(0x5A00, 0x5A01, 1), run(0x5A00, 0x5A01, 2), run(0x5A01, third, 3),
            run(third, static_cast<std::uint16_t>(third + 1), 4),
            run(third, static_cast<std::uint16_t>(third + 1), 5)};
        CCapturingNotifier notifier;
        CCollector generator;
        CFrameDecoderInternalKey decoder(notifier, 24000, generator, &cipher);
        for (std::size_t i = 0; i < frames.size(); ++i)
            ASSERT_TRUE(decoder.F_parse(frames[i].second.data(), frames[i].second.size(),
                                        static_cast<std::uint32_t>(i * 64), 0));
        EXPECT_TRUE(decoder.P_finish());
        const std::size_t delivered = followsRule ? 5 : 3;
        ASSERT_EQ(generator.m_frames.size(), delivered);
        for (std::size_t i = 0; i < delivered; ++i)
        {
            // Deciphered in place: the plain words, the INS's checksum of the enciphered bytes.
            EXPECT_TRUE(
                std::equal(frames[i].first.begin(), frames[i].first.end() - 2, generator.m_frames[i].begin()))
                << i;
        }
        EXPECT_EQ(decoder.F_getUndecipheredCount(), followsRule ? 0u : 2u);
    }
}
