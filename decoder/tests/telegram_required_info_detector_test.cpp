// What the INS handler must know before writing, found in the first frames: equipment type,
// generation, IMU frequency, first IMU time tag and synchronisation method.
#include "telegram_fixtures.h"

#include "decoder/telegram_required_info_detector.h"

#include <gtest/gtest.h>

using namespace PelkorTest;
using Application_PelkorDecode::CTelegramRequiredInfoDetector;
using Application_PelkorDecode::F_getEquipmentName;

namespace
{

class RequiredInfoDetector : public testing::Test
{
  protected:
    RequiredInfoDetector()
        : m_detector([this](int level, const std::string& text) { m_messages.emplace_back(level, text); })
    {
        m_detector.F_createQueue(1000, 10, 200);
    }
    void P_push(const T_bytes& frames)
    {
        for (std::size_t at = 0; at + 1 < frames.size(); at += frames[at + 1])
            EXPECT_TRUE(m_detector.F_pushFrame(frames.data() + at, frames[at + 1], at));
    }
    bool F_reported(const std::string& text) const
    {
        for (const auto& message : m_messages)
            if (message.second == text)
                return true;
        return false;
    }

    std::vector<std::pair<int, std::string>> m_messages;
    CTelegramRequiredInfoDetector m_detector;
};

} // namespace

TEST(EquipmentNames, KnownCodesAndOthers)
{
    EXPECT_EQ(F_getEquipmentName(1), "fenwix-90");
    EXPECT_EQ(F_getEquipmentName(18), "brexa");
    EXPECT_EQ(F_getEquipmentName(31), "orvik-compact-c5");
    EXPECT_EQ(F_getEquipmentName(40), "unknown-40");
    EXPECT_EQ(F_getEquipmentName(0), "unknown-0");
    // The INS's names, not the second spellings the files may use; the engine's later types are
    // unknown to the decoder.
    EXPECT_EQ(F_getEquipmentName(3), "ins-neris");
    EXPECT_EQ(F_getEquipmentName(10), "ins-wyndals");
    EXPECT_EQ(F_getEquipmentName(32), "unknown-32");
    EXPECT_TRUE(Application_PelkorDecode::F_isKnownEquipment(31));
    EXPECT_FALSE(Application_PelkorDecode::F_isKnownEquipment(32));
}

TEST_F(RequiredInfoDetector, ImuFramesAndConfigurationCompleteTheInformation)
{
    struct _S_row
    {
        double frequency;
        std::size_t framesBeforeRate; // the minimum count of samples
    };
    for (const _S_row row : {_S_row{200.0, 200}, _S_row{100.0, 200}})
    {
        SCOPED_TRACE(row.frequency);
        m_messages.clear();
        m_detector.P_resetInformation();
        while (m_detector.F_getQueuedCount() != 0)
        {
            std::uint8_t frame[256];
            std::size_t length = 0;
            std::uint64_t position = 0;
            m_detector.F_popFrame(frame, length, position);
        }
        P_push(F_configurationCycle());
        EXPECT_FALSE(m_detector.F_isComplete());
        P_push(F_imuLog(10, 5000, row.framesBeforeRate - 1, row.frequency));
        EXPECT_EQ(m_detector.F_getImuFrequency(), 0u);
        P_push(
            F_imuLog(10 + static_cast<std::uint16_t>(row.framesBeforeRate - 1),
                     5000 + static_cast<std::uint32_t>((row.framesBeforeRate - 1) * (10000 / row.frequency)),
                     1, row.frequency));
        EXPECT_TRUE(m_detector.F_isComplete());
        EXPECT_EQ(m_detector.F_getImuFrequency(), static_cast<std::uint32_t>(row.frequency));
        EXPECT_EQ(m_detector.F_getEquipmentType(), 13);
        EXPECT_EQ(m_detector.F_getGeneration(), P::insGenerationIII);
        EXPECT_EQ(m_detector.F_getSynchronizationMethod(), 2);
        EXPECT_EQ(m_detector.F_getFirstImuDate(), 5000 * 1000);
        EXPECT_EQ(m_detector.F_getImuKind(), CTelegramRequiredInfoDetector::c_imuV10);
        EXPECT_EQ(m_messages, (std::vector<std::pair<int, std::string>>{
                                  {0, "INS equipment type is VESKER."},
                                  {0, "INS generation III detected."},
                                  {0, "INS synchronization method is 'time and PPS'."},
                                  {0, "IMU data frequency is " +
                                          std::to_string(static_cast<int>(row.frequency)) + " Hz."}}));
    }
}

TEST_F(RequiredInfoDetector, QueueNearlyFullSettlesTheUnknownAndRefusesBadFrames)
{
    m_detector.F_createQueue(5, 10, 200);
    // An unknown synchronisation value, and a telegram that implies no generation.
    P_push(F_configuration(42, {7}));
    EXPECT_EQ(m_detector.F_getSynchronizationMethod(), -1);
    EXPECT_TRUE(F_reported("INS synchronization method is 'unknown'."));
    P_push(F_orvikNavV22(1));
    P_push(F_orvikNavV22(2));
    EXPECT_EQ(m_detector.F_getGeneration(), 0);
    P_push(F_orvikNavV22(3));
    EXPECT_EQ(m_detector.F_getGeneration(), P::insGenerationUnknownReported);
    EXPECT_TRUE(F_reported("INS generation is unknown."));

    T_bytes shortened = F_orvikNavV22(4);
    EXPECT_FALSE(m_detector.F_pushFrame(shortened.data(), shortened.size() - 1, 0));
    EXPECT_TRUE(m_detector.F_pushFrame(shortened.data(), shortened.size(), 0));
    EXPECT_FALSE(m_detector.F_pushFrame(shortened.data(), shortened.size(), 0)) << "the queue is full";
    // A frame put back is taken first.
    const T_bytes first = F_orvikNavV22(9);
    EXPECT_TRUE(m_detector.F_unreadFrame(first.data(), first.size(), 77));
    std::uint8_t frame[256];
    std::size_t length = 0;
    std::uint64_t position = 0;
    ASSERT_TRUE(m_detector.F_popFrame(frame, length, position));
    EXPECT_EQ(position, 77u);
    EXPECT_EQ(T_bytes(frame, frame + length), first);
}

TEST_F(RequiredInfoDetector, FrequencyThatIsNoNominalOneRestartsTheDetection)
{
    // 1 frame every 7 ms: about 142.9 Hz.
    P_push(F_imuLog(10, 5000, 260, 10000.0 / 70.0));
    EXPECT_EQ(m_detector.F_getImuFrequency(), 0u);
    bool warned = false;
    for (const auto& message : m_messages)
        warned = warned || (message.first == 1 && message.second.rfind("IMU data frequency is 142.", 0) == 0);
    EXPECT_TRUE(warned);
}
