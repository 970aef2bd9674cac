// The deciphering pre-pass with a test cipher: frames reach the generator in input order, each
// protected run deciphered with its key once that is known, the last run without one left out
// and counted, and no temporary file left behind.
#include "capturing_notifier.h"
#include "telegram_fixtures.h"

#include "decoder/frame_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace PelkorTest;
using namespace Application_PelkorDecode;

namespace
{

// XORs every byte after the header's first twelve, the checksum excepted, with the key words'
// low bytes in turn: deciphering twice gives the frame back.
class CTestCipher : public IFrameCipher
{
  public:
    std::uint32_t F_deriveKeyWord(std::uint16_t keyField) const override { return keyField * 3u; }
    void P_decipher(std::uint8_t* frame, std::size_t length, const std::uint32_t* keyWords,
                    std::size_t keyWordCount) const override
    {
        for (std::size_t i = 12; i + 2 < length; ++i)
            frame[i] = static_cast<std::uint8_t>(frame[i] ^ (keyWords[(i - 12) % keyWordCount] & 0xFF));
    }
};

// Keeps a copy of every frame it receives with its position.
class CCollector : public P::CPelkorParser
{
  public:
    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t low, std::uint32_t) override
    {
        m_frames.emplace_back(T_bytes(frame, frame + length), low);
        return true;
    }
    std::vector<std::pair<T_bytes, std::uint32_t>> m_frames;
};

T_bytes F_keyedImu(std::uint16_t key, std::uint8_t firstSensorByte)
{
    auto record = F_record<P::_S_insImuV10>(12, 0x10);
    record.key = key;
    T_bytes frame = F_buildFrame(record, E_trailer::unsignedSum);
    frame[13] = firstSensorByte;
    return frame;
}

T_bytes F_indexedImu2(std::uint8_t index)
{
    auto record = F_record<P::_S_insImu2V20>(17, 0x20);
    record.keyIndex = index;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

T_bytes F_keyBlock(std::uint8_t index, std::uint32_t word)
{
    auto record = F_record<P::_S_insKeyBlockV10>(22, 0x10);
    record.keyIndex = index;
    record.fog1Key = record.fog2Key = record.fog3Key = word;
    record.acc1Key = record.acc2Key = record.acc3Key = word;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

class FrameDecoder : public testing::Test
{
  protected:
    // Feeds the frames at positions 0, 100, 200...; the answer of the last.
    bool F_feed(CFrameDecoder& decoder, const std::vector<T_bytes>& frames)
    {
        bool answer = true;
        for (std::size_t i = 0; i < frames.size() && answer; ++i)
            answer =
                decoder.F_parse(frames[i].data(), frames[i].size(), static_cast<std::uint32_t>(i * 100), 0);
        return answer;
    }
    static void P_expectNoTemporaryFile(const CFrameDecoder& decoder)
    {
        for (const std::string& name : decoder.F_getTemporaryFiles())
            EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }

    CCapturingNotifier m_notifier;
    CCollector m_generator;
    CTestCipher m_cipher;
};

} // namespace

TEST_F(FrameDecoder, InternalKeyRunsAreDecipheredWithTheNextRunsKey)
{
    CFrameDecoderInternalKey decoder(m_notifier, 24000, m_generator, &m_cipher);
    const T_bytes navigation = F_orvikNavV22(5);
    ASSERT_TRUE(F_feed(decoder, {F_keyedImu(7, 0x10), F_keyedImu(7, 0x11), navigation, F_keyedImu(9, 0x12),
                                 F_keyedImu(9, 0x13)}));
    EXPECT_TRUE(decoder.P_finish());
    ASSERT_EQ(m_generator.m_frames.size(), 3u);
    // The first run's key word comes from key field 9 (27 = 0x1B).
    EXPECT_EQ(m_generator.m_frames[0].second, 0u);
    EXPECT_EQ(m_generator.m_frames[0].first[13], 0x10 ^ 0x1B);
    EXPECT_EQ(m_generator.m_frames[1].first[13], 0x11 ^ 0x1B);
    EXPECT_EQ(m_generator.m_frames[2].first, navigation);
    EXPECT_EQ(m_generator.m_frames[2].second, 200u);
    // No run follows the last one: its two telegrams cannot be deciphered.
    EXPECT_EQ(decoder.F_getUndecipheredCount(), 2u);
    EXPECT_EQ(m_notifier.m_messages.back(),
              (std::pair<int, std::string>{
                  1, "2 protected IMU telegrams could not be deciphered and were left out."}));
    EXPECT_FALSE(decoder.F_getTemporaryFiles().empty());
    P_expectNoTemporaryFile(decoder);
}

TEST_F(FrameDecoder, InternalKeyThatNeverChangesStopsAtTheThreshold)
{
    CFrameDecoderInternalKey decoder(m_notifier, 3, m_generator, &m_cipher);
    EXPECT_FALSE(F_feed(decoder, {F_keyedImu(7, 1), F_keyedImu(7, 2), F_keyedImu(7, 3)}));
    EXPECT_EQ(
        m_notifier.m_messages.back().second,
        "no deciphering key detected in this RIZEVARCESSING file after scanning 3 IMU telegrams. Check this "
        "file is an encrypted file.");
    decoder.P_finish();
    P_expectNoTemporaryFile(decoder);
}

TEST_F(FrameDecoder, ExternalKeyRunWaitsForItsKeyBlock)
{
    CFrameDecoderExternalKey decoder(m_notifier, 24000, m_generator, &m_cipher);
    const T_bytes keyBlock = F_keyBlock(1, 0x55);
    ASSERT_TRUE(F_feed(decoder, {F_indexedImu2(1), F_indexedImu2(1), keyBlock, F_indexedImu2(2)}));
    EXPECT_TRUE(decoder.P_finish());
    ASSERT_EQ(m_generator.m_frames.size(), 3u);
    EXPECT_EQ(m_generator.m_frames[0].first[12], 0x55);
    EXPECT_EQ(m_generator.m_frames[1].first[12], 0x55);
    // The key block reaches the generator after the frames held before it.
    EXPECT_EQ(m_generator.m_frames[2].first, keyBlock);
    EXPECT_EQ(m_generator.m_frames[2].second, 200u);
    EXPECT_EQ(decoder.F_getUndecipheredCount(), 1u);
    P_expectNoTemporaryFile(decoder);
}

TEST_F(FrameDecoder, ExternalKeyChangeWhileTheWaitingRunLacksItsBlockStops)
{
    CFrameDecoderExternalKey decoder(m_notifier, 24000, m_generator, &m_cipher);
    EXPECT_FALSE(F_feed(decoder, {F_indexedImu2(1), F_indexedImu2(2), F_indexedImu2(3)}));
    EXPECT_EQ(m_notifier.m_messages.back().second,
              "missing key block telegram at byte offset 200, cannot decipher the IMU data.");
    decoder.P_finish();
    P_expectNoTemporaryFile(decoder);
}

TEST_F(FrameDecoder, WithoutProtectedTelegramsFramesPassStraightThrough)
{
    CFrameDecoderInternalKey decoder(m_notifier, 24000, m_generator, nullptr);
    ASSERT_TRUE(F_feed(decoder, {F_orvikNavV22(1), F_usblDetection(1, 2)}));
    EXPECT_EQ(m_generator.m_frames.size(), 2u);
    EXPECT_TRUE(decoder.P_finish());
    EXPECT_TRUE(decoder.F_getTemporaryFiles().empty());
    EXPECT_TRUE(m_notifier.m_messages.empty());
}

// What a key is judged by: floats as the telegram holds them, the counts of Imu2 0x10 as increments
// of a thousandth of an arcsecond and 0.1 um/s, beyond 1 rad or 20 m/s no IMU's.
TEST(DecipheredValues, AreJudgedInTheUnitsTheImuPacketHolds)
{
    const auto imu2V10 = [](std::int32_t fog1, std::int32_t acc3)
    {
        auto record = F_record<P::_S_insImu2V10>(17, 0x10);
        record.fog1 = fog1;
        record.acc3 = acc3;
        return F_buildFrame(record, E_trailer::unsignedSum);
    };
    const auto imuV10 = [](float fog1)
    {
        auto record = F_record<P::_S_insImuV10>(12, 0x10);
        record.fog1 = fog1;
        return F_buildFrame(record, E_trailer::unsignedSum);
    };
    const struct
    {
        const char* why;
        T_bytes frame;
        bool measurable;
        float value; // the first value refused, in rad or m/s
    } rows[] = {
        // 206 264 806 counts make 1 rad; 200 000 000 counts 20 m/s.
        {"rotation of 1 rad", imu2V10(206264806, 0), true, 0.0F},
        {"rotation beyond 1 rad", imu2V10(-206265000, 0), false, -1.0F},
        {"speed of 20 m/s", imu2V10(0, 200000000), true, 0.0F},
        {"speed beyond 20 m/s", imu2V10(0, 200000100), false, 20.0F},
        {"random bits", imu2V10(0x7FC00000, 0), false, 10.39F},
        {"float within 1e4", imuV10(9999.0F), true, 0.0F},
        {"float beyond 1e4", imuV10(-1.0e5F), false, -1.0e5F},
        {"not a number", imuV10(std::nanf("")), false, std::nanf("")},
    };
    for (const auto& row : rows)
    {
        float value = 0.0F;
        EXPECT_EQ(F_hasMeasurableValues(row.frame.data(), row.frame.size(), value), row.measurable)
            << row.why;
        if (row.measurable)
            continue;
        if (std::isnan(row.value))
            EXPECT_TRUE(std::isnan(value)) << row.why;
        else
            EXPECT_NEAR(value, row.value, std::fabs(row.value) * 1e-2) << row.why;
    }
}
