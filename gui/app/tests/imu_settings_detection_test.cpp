/*
 * Checks how the rate, equipment type, generation, period and channel of an IMU recording are
 * found. Each test writes a small recording to the fixture's path, closes it, and then calls the
 * static functions of CImuSettingsDetection on that path. Table cases reuse the path, each writing
 * its recording anew.
 */
#include "gui/app/imu_settings_detection.h"

#include "gui/app/tests/imu_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using App_Test::c_ticksPerSecond;
using App_Test::CImuFileWriter;
using Application_CormalIns::CImuSettingsDetection;
using Application_CormalIns::SImuSettings;

class ImuSettingsDetectionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time from sharing a file.
        m_path =
            (fs::temp_directory_path() / ("gui_app_imu_" + std::to_string(::getpid()) + ".qdf")).string();
    }
    void TearDown() override { fs::remove(m_path); }
    // A file with one IMU channel whose records the function writes.
    void P_write(const std::function<void(CImuFileWriter&)>& records)
    {
        // The writer lives only in this call, so the file is closed before the caller starts a
        // detection on it.
        CImuFileWriter writer(m_path);
        ASSERT_TRUE(writer.F_isOpen());
        records(writer);
    }

    std::string m_path;
};

TEST_F(ImuSettingsDetectionTest, RateEquipmentAndGenerationFromTheFirstRecords)
{
    struct SCase
    {
        const char* name;
        double rate;
        uint32_t count;
        bool found;
        uint32_t nominal;
        const char* message;
    } cases[] = {
        {"records 10 ms apart", 100.0, 2000, true, 100, ""},
        {"a rate no window holds", 107.0, 200, false, 0,
         "Bad IMU frequency detected (107 Hz), the data set may be corrupted."},
        {"an empty channel", 100.0, 0, false, 0, "Failed to detect IMU frequency."},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The 20 and 1 written into each record as system type and data type are what the settings
        // must give back as equipment type and generation.
        P_write([&](CImuFileWriter& writer)
                { ASSERT_TRUE(writer.F_writeRun(5 * c_ticksPerSecond, test.rate, test.count, 20, 1)); });
        SImuSettings settings;
        std::string message;
        EXPECT_EQ(CImuSettingsDetection::F_detect(m_path, "IMU", 20, 1000, settings, message), test.found);
        EXPECT_EQ(message, test.message);
        if (test.found)
        {
            EXPECT_EQ(settings.rate, test.nominal);
            EXPECT_EQ(settings.equipmentType, 20);
            EXPECT_EQ(settings.generation, 1);
        }
    }
}

TEST_F(ImuSettingsDetectionTest, ACounterJumpingAtEveryRecordNeverGivesARate)
{
    P_write(
        [](CImuFileWriter& writer)
        {
            // The times stay 10 ms apart as in a 100 Hz run, but the counter steps by 50 and
            // returns to 0 after 120 records.
            for (uint32_t i = 0; i < 1500; ++i)
                ASSERT_TRUE(
                    writer.F_write(i * c_ticksPerSecond / 100, static_cast<uint16_t>((i * 50) % 6000)));
        });
    SImuSettings settings;
    std::string message;
    EXPECT_FALSE(CImuSettingsDetection::F_detect(m_path, "IMU", 20, 1000, settings, message));
    EXPECT_EQ(message, "Failed to detect IMU frequency.");
    // A channel the file does not have fails without a reason of its own.
    EXPECT_FALSE(CImuSettingsDetection::F_detect(m_path, "IMU9", 20, 1000, settings, message));
    // The string still held the previous failure's text, so this also shows that the call clears
    // it.
    EXPECT_EQ(message, "");
}

TEST_F(ImuSettingsDetectionTest, PeriodOfTheChannel)
{
    // With 101 records the last one, at index 100, lies exactly one second after the first: the
    // period ends at the last record's time, not one step later.
    P_write([](CImuFileWriter& writer) { ASSERT_TRUE(writer.F_writeRun(c_ticksPerSecond, 100.0, 101)); });
    int64_t first = -1;
    int64_t last = -1;
    ASSERT_TRUE(CImuSettingsDetection::F_getPeriod(m_path, "IMU", first, last));
    EXPECT_EQ(first, c_ticksPerSecond);
    EXPECT_EQ(last, 2 * c_ticksPerSecond);
}

TEST_F(ImuSettingsDetectionTest, ImuChannelChoice)
{
    // IMU is chosen over an IMU2 listed before it, and IMU2 when it comes first and no IMU exists.
    // A file without channels gives no choice.
    struct SCase
    {
        std::vector<CImuFileWriter::SChannel> channels;
        const char* expected;
    } cases[] = {
        {{{"IMU2", 5}, {"IMU", 5}}, "IMU"},
        {{{"RAW", 0}, {"IMU2", 5}, {"IMU", 5}}, "RAW"},
        {{{"IMU2", 5}, {"IMU3", 6}}, "IMU2"},
        {{}, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.expected);
        {
            // The inner block closes the file before the search opens it.
            CImuFileWriter writer(m_path, test.channels);
            ASSERT_TRUE(writer.F_isOpen());
        }
        std::string channel;
        // An empty expected name also means that the call must return false.
        EXPECT_EQ(CImuSettingsDetection::F_findImuChannel(m_path, channel), *test.expected != '\0');
        EXPECT_EQ(channel, test.expected);
    }
}
} // namespace
