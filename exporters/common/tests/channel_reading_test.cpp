// The channel reading and UTC origin search over QDF files written for the purpose.
#include "exporters/common/exporter_channel_reader.h"
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "exporters/common/utc_origin_search.h"
#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_common_packets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Application_Exporters::CExporterChannelReader;
using Application_Exporters::CUtcOriginSearch;
using Exporters_Test::CResultFileWriter;
using Storage_Qdf::_S_qdfFieldLayout;

namespace
{

constexpr std::int64_t c_second = 10000000;

const _S_qdfFieldLayout c_valueLayout[] = {
    {"date", Storage_Qdf::CQdfFieldDef::typeDate, 1, 0, "date"},
    {"value", Storage_Qdf::CQdfFieldDef::typeDouble, 1, 0, "value"},
};

class ChannelReadingTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_path = (m_folder / "input.qdf").string();
    }

    // Two value channels A (id 0) and B (id 1) on definition 200, and a UTC channel (id 2) of the
    // version given.
    void P_declare(CResultFileWriter& writer, std::uint32_t utcVersion = 3)
    {
        ASSERT_TRUE(writer.F_declare(200, 1, c_valueLayout));
        if (utcVersion == 3)
            ASSERT_TRUE(writer.F_declare(7, 3, Storage_Qdf_Common::CQdfUtcPacketV3::F_getFieldLayouts()));
        else
            ASSERT_TRUE(
                writer.F_declare(7, utcVersion, Storage_Qdf_Common::CQdfUtcPacketV2::F_getFieldLayouts()));
        ASSERT_EQ(writer.F_addChannel("A", 200), 0);
        ASSERT_EQ(writer.F_addChannel("B", 200), 1);
        ASSERT_EQ(writer.F_addChannel("UTC", 7), 2);
    }

    // Opens the file and reads the values of channel A until its last packet; the result of the
    // first read that is no packet, or packet when the last packet was reached.
    CExporterChannelReader::E_readResult F_readChannel(std::vector<double>& values,
                                                       CExporterChannelReader::E_seekResult& seek)
    {
        Storage_Qdf::CQdfFile file;
        EXPECT_TRUE(file.F_open(m_path, 0));
        EXPECT_TRUE(file.F_readHeader());
        CExporterChannelReader reader(file, *file.F_getChannelByName("A"));
        seek = reader.F_seekFirstPacket({}, {});
        if (seek != CExporterChannelReader::E_seekResult::found)
            return CExporterChannelReader::E_readResult::packet;
        reader.P_moveToFirstPacket();
        for (;;)
        {
            const auto result = reader.F_readNextPacket();
            if (result != CExporterChannelReader::E_readResult::packet)
                return result;
            values.push_back(Storage_Qdf::F_getLeDouble(reader.F_getPayload().data() + 8));
            if (reader.F_isLastPacket())
                return result;
        }
    }

    Test_Support::CTemporaryFolder m_temporary{"exporters_common"};
    std::filesystem::path m_folder;
    std::string m_path;
};

TEST_F(ChannelReadingTest, ReturnsExactlyTheChannelsPacketsInFileOrder)
{
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        ASSERT_TRUE(writer.F_writeValues(1, {0, -1}));
        for (int i = 0; i < 20; ++i)
        {
            ASSERT_TRUE(writer.F_writeValues(0, {i * 1.0 * c_second, i * 1.5}));
            if (i % 3 == 0)
            {
                ASSERT_TRUE(writer.F_writeValues(1, {i * 1.0 * c_second, -i * 1.0}));
            }
        }
        ASSERT_TRUE(writer.F_writeValues(1, {99.0 * c_second, -99}));
    }
    std::vector<double> values;
    CExporterChannelReader::E_seekResult seek{};
    EXPECT_EQ(F_readChannel(values, seek), CExporterChannelReader::E_readResult::packet);
    EXPECT_EQ(seek, CExporterChannelReader::E_seekResult::found);
    ASSERT_EQ(values.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_DOUBLE_EQ(values[static_cast<std::size_t>(i)], i * 1.5);
}

TEST_F(ChannelReadingTest, AChannelWithoutPacketsIsFoundEmpty)
{
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        ASSERT_TRUE(writer.F_writeValues(1, {0, 1}));
    }
    std::vector<double> values;
    CExporterChannelReader::E_seekResult seek{};
    F_readChannel(values, seek);
    EXPECT_EQ(seek, CExporterChannelReader::E_seekResult::none);
}

// Damage of every kind ends the reading with its own result: a head of size 0 before the first
// packet (which would never move the walk on), a file cut inside the channel, and damaged bytes
// that the link leads into.
TEST_F(ChannelReadingTest, DamageEndsTheReadingWithItsOwnResult)
{
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        ASSERT_TRUE(writer.F_writeRaw({'$', '$', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        ASSERT_TRUE(writer.F_writeValues(0, {0, 1}));
    }
    std::vector<double> values;
    CExporterChannelReader::E_seekResult seek{};
    F_readChannel(values, seek);
    EXPECT_EQ(seek, CExporterChannelReader::E_seekResult::badFrame);

    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(writer.F_writeValues(0, {i * 1.0 * c_second, i * 1.0}));
    }
    std::filesystem::resize_file(m_path, std::filesystem::file_size(m_path) - 10);
    values.clear();
    EXPECT_EQ(F_readChannel(values, seek), CExporterChannelReader::E_readResult::cutShort);
    EXPECT_EQ(values.size(), 4u);

    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(writer.F_writeValues(0, {i * 1.0 * c_second, i * 1.0}));
    }
    // Overwrite the third packet's head: the second packet's link leads into damage.
    const std::uint64_t packetSize = 16 + 28;
    const std::uint64_t third = std::filesystem::file_size(m_path) - 3 * packetSize;
    {
        std::fstream bytes(m_path, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(static_cast<std::streamoff>(third));
        bytes.write("XXXX", 4);
    }
    values.clear();
    EXPECT_EQ(F_readChannel(values, seek), CExporterChannelReader::E_readResult::badPacket);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(ChannelReadingTest, APacketOfAnotherSizeIsABadPacket)
{
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        ASSERT_TRUE(writer.F_writeValues(0, {0, 1}));
        ASSERT_TRUE(writer.F_writePayload(0, std::vector<std::uint8_t>(24, 0)));
        ASSERT_TRUE(writer.F_writePayload(0, std::vector<std::uint8_t>(8, 0)));
    }
    std::vector<double> values;
    CExporterChannelReader::E_seekResult seek{};
    EXPECT_EQ(F_readChannel(values, seek), CExporterChannelReader::E_readResult::badPacket);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(ChannelReadingTest, UtcOriginIsTheUtcTimeLessThePacketDate)
{
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        ASSERT_TRUE(writer.F_writeValues(0, {0, 1}));
        ASSERT_TRUE(writer.F_writeUtc(2, 5 * c_second, 2021, 1, 15, 9, 30, 20.0F));
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(m_path, 0));
    ASSERT_TRUE(file.F_readHeader());
    const std::uint64_t start = file.F_getPosition();
    CUtcOriginSearch search;
    ASSERT_EQ(search.F_search(file, 200, {}), CUtcOriginSearch::E_result::found);
    Tools_DateTime::CDateTime expected;
    expected.P_setDateTime(2021, 1, 15, 9, 30, 15);
    EXPECT_EQ(search.F_getOrigin(), expected);
    EXPECT_EQ(file.F_getPosition(), start);

    // Beyond the packets examined, no origin.
    EXPECT_EQ(search.F_search(file, 1, {}), CUtcOriginSearch::E_result::none);
    EXPECT_FALSE(search.F_getOrigin().F_isValid());
    EXPECT_EQ(search.F_search(file, 200, [] { return true; }), CUtcOriginSearch::E_result::stopped);
    EXPECT_EQ(file.F_getPosition(), start);
}

TEST_F(ChannelReadingTest, UtcSearchRefusesOtherVersionsAndDamage)
{
    {
        CResultFileWriter writer(m_path);
        P_declare(writer, 2);
        ASSERT_TRUE(writer.F_writeUtc(2, 0, 2021, 1, 15, 9, 30, 20.0F));
    }
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(m_path, 0));
        ASSERT_TRUE(file.F_readHeader());
        CUtcOriginSearch search;
        EXPECT_EQ(search.F_search(file, 200, {}), CUtcOriginSearch::E_result::unsupportedVersion);
        EXPECT_EQ(search.F_getVersion(), 2u);
    }
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        ASSERT_TRUE(writer.F_writeRaw({'$', '$', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        ASSERT_TRUE(writer.F_writeUtc(2, 0, 2021, 1, 15, 9, 30, 20.0F));
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(m_path, 0));
    ASSERT_TRUE(file.F_readHeader());
    CUtcOriginSearch search;
    EXPECT_EQ(search.F_search(file, 200, {}), CUtcOriginSearch::E_result::badPacketHead);
}

// The engine writes year 65535 and second -1 when it knows no origin.
TEST_F(ChannelReadingTest, AUtcPacketWithoutCalendarDateGivesNoOrigin)
{
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        ASSERT_TRUE(writer.F_writeUtc(2, 0, 65535, 255, 255, 255, 255, -1.0F));
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(m_path, 0));
    ASSERT_TRUE(file.F_readHeader());
    CUtcOriginSearch search;
    EXPECT_EQ(search.F_search(file, 200, {}), CUtcOriginSearch::E_result::none);
}

} // namespace
