// The channel reading and UTC origin search over QDF files written for the purpose.
#include "exporters/common/exporter_channel_reader.h"
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "exporters/common/utc_origin_search.h"
#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_common_packets.h"

#include <gtest/gtest.h>

#include <filesystem>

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

    // Opens the file and reads the values of channel A to its end; the result of the first read
    // that is no packet, and the warnings on what the reading lost, each as its kind's number and
    // its inserts.
    CExporterChannelReader::E_readResult F_readChannel(std::vector<double>& values,
                                                       CExporterChannelReader::E_seekResult& seek,
                                                       std::vector<std::string>* warnings = nullptr)
    {
        Storage_Qdf::CQdfFile file;
        EXPECT_TRUE(file.F_open(m_path, 0));
        EXPECT_TRUE(file.F_readHeader());
        CExporterChannelReader reader(*file.F_getChannelByName("A"));
        seek = reader.F_seekFirstPacket({});
        auto result = CExporterChannelReader::E_readResult::end;
        if (seek == CExporterChannelReader::E_seekResult::found)
            while ((result = reader.F_readNextPacket()) == CExporterChannelReader::E_readResult::packet)
                values.push_back(Storage_Qdf::F_getLeDouble(reader.F_getPayload().data() + 8));
        if (warnings)
            for (const Storage_Qdf::_S_qdfLossWarning& warning :
                 reader.F_describeLosses("in.qdf", Tools_DateTime::CDateTimeSpan()))
            {
                std::string text = std::to_string(static_cast<int>(warning.kind));
                for (const std::string& insert : warning.inserts)
                    text += "|" + insert;
                warnings->push_back(text);
            }
        return result;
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
    EXPECT_EQ(F_readChannel(values, seek), CExporterChannelReader::E_readResult::end);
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

// Damage is passed and told: a head of size 0 before the first packet (which would never move a
// walk on), damaged bytes that a link leads into, a packet of another size; a file cut inside the
// channel ends the reading with its own result.
TEST_F(ChannelReadingTest, DamageIsPassedAndToldAndACutEndsTheReading)
{
    const auto write = [this](const std::vector<std::uint8_t>& before)
    {
        CResultFileWriter writer(m_path);
        P_declare(writer);
        if (!before.empty())
        {
            ASSERT_TRUE(writer.F_writeRaw(before));
        }
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(writer.F_writeValues(0, {i * 1.0 * c_second, i * 1.0}));
    };
    using E = CExporterChannelReader::E_readResult;
    const std::uint64_t packetSize = 16 + 28;
    write({});
    std::uint64_t dataStart = 0;
    {
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(m_path, 0) && file.F_readHeader());
        dataStart = file.F_getDataStartPosition();
    }
    std::vector<double> values;
    std::vector<std::string> warnings;
    CExporterChannelReader::E_seekResult seek{};

    // Bytes before the first packet that hold none of the channel's (its first index is 0): passed,
    // and nothing of it is lost.
    write({'$', '$', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(F_readChannel(values, seek, &warnings), E::end);
    EXPECT_EQ(values, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(warnings, std::vector<std::string>());

    // The third packet's head overwritten: the second packet's link leads into damage.
    write({});
    const std::uint64_t third = dataStart + 2 * packetSize;
    ASSERT_TRUE(Qdf_Test::F_overwrite(m_path, third, {'X', 'X', 'X', 'X'}));
    values.clear();
    warnings.clear();
    EXPECT_EQ(F_readChannel(values, seek, &warnings), E::end);
    EXPECT_EQ(values, (std::vector<double>{0, 1, 3, 4}));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "1|in.qdf|" + std::to_string(third) + "|" + std::to_string(third + packetSize) +
                            "|bytes that form no valid packet|A|1 record between 1.000 s "
                            "and 3.000 s"}));

    write({});
    std::filesystem::resize_file(m_path, std::filesystem::file_size(m_path) - 10);
    values.clear();
    warnings.clear();
    EXPECT_EQ(F_readChannel(values, seek, &warnings), E::cutShort);
    EXPECT_EQ(values, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(warnings, (std::vector<std::string>{"0|in.qdf|A|3.000|" +
                                                  std::to_string(dataStart + 5 * packetSize - 10)}));

    // Cut before the channel's first packet: nothing to read, and the cut is told.
    std::filesystem::resize_file(m_path, dataStart + 10);
    values.clear();
    warnings.clear();
    F_readChannel(values, seek, &warnings);
    EXPECT_EQ(seek, CExporterChannelReader::E_seekResult::cutShort);
    EXPECT_EQ(warnings, (std::vector<std::string>{"3|in.qdf|" + std::to_string(dataStart + 10) + "|A"}));
}

// A packet of the channel larger than its definition cannot be passed: the reading ends there and
// says so.
// A packet of the channel whose payload is not its definition's size, larger as smaller, is passed
// over and told: the records after it are read.
TEST_F(ChannelReadingTest, APacketOfAnotherSizeIsPassedOverAndTold)
{
    for (const std::size_t size : {std::size_t(24), std::size_t(8), std::size_t(4096)})
    {
        SCOPED_TRACE(size);
        {
            CResultFileWriter writer(m_path);
            P_declare(writer);
            ASSERT_TRUE(writer.F_writeValues(0, {0, 1}));
            ASSERT_TRUE(writer.F_writePayload(0, std::vector<std::uint8_t>(size, 0)));
            ASSERT_TRUE(writer.F_writeValues(0, {1.0 * c_second, 2}));
        }
        std::vector<double> values;
        std::vector<std::string> warnings;
        CExporterChannelReader::E_seekResult seek{};
        EXPECT_EQ(F_readChannel(values, seek, &warnings), CExporterChannelReader::E_readResult::end);
        EXPECT_EQ(values, (std::vector<double>{1, 2}));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("|a packet of another size than its channel's|A|"), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(" between 0.000 s and 1.000 s"), std::string::npos) << warnings[0];
    }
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

TEST_F(ChannelReadingTest, UtcSearchRefusesOtherVersionsAndPassesDamage)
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
    EXPECT_EQ(search.F_search(file, 200, {}), CUtcOriginSearch::E_result::found);
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 1, 15, 9, 30, 20, 0);
    EXPECT_EQ(search.F_getOrigin(), origin);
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
