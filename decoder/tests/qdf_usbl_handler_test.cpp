// USBL telegrams decoded through the QDF generator: one data file whose dates count from the first
// instant, tied to UTC by its one UTC packet, with the packets put back in date order by the
// buffers, and the report's entry.
#include "capturing_notifier.h"
#include "report_check.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include "decoder/pelkor_decode_config_file.h"
#include "decoder/qdf_generator.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfGenerator;
using Application_PelkorDecode::E_decodingResult;

namespace
{

// The dates of a channel's packets, and the first packet's bytes.
std::vector<std::int64_t> F_dates(const std::string& path, const char* name,
                                  std::vector<std::uint8_t>* first = nullptr)
{
    std::vector<std::int64_t> dates;
    Storage_Qdf::CQdfFile reader;
    if (!reader.F_open(path, 0) || !reader.F_readHeader())
    {
        ADD_FAILURE() << "cannot read " << path;
        return dates;
    }
    Storage_Qdf::CQdfChannel* channel = reader.F_getChannelByName(name);
    std::uint8_t payload[256];
    std::uint32_t count = 0;
    while (channel != nullptr && channel->F_readNextPacket(payload, sizeof payload, count))
    {
        if (first != nullptr && dates.empty())
            first->assign(payload, payload + count);
        dates.push_back(static_cast<std::int64_t>(Storage_Qdf::F_getLe64(payload)));
    }
    return dates;
}

} // namespace

TEST(QdfUsblHandler, DetectionsAndBeaconPositionsAreDatedFromTheFirstInstant)
{
    CTempDirectory folder;
    CCapturingNotifier notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    const std::string output = (folder.F_getPath() / "run.qdf").string();
    const std::uint32_t t0 = 1684000000; // 2023-05-13T17:46:40Z
    std::vector<T_bytes> frames = {
        F_usblDetection(t0, 250000),      // detected at t0 + 1 s
        F_usblBeaconPosition(t0 + 3, 0),  //
        F_usblDetection(t0 + 2, 0),       // detected at t0 + 3 s, after the beacon position before it
        F_usblDetection(t0 + 5, 1000000), // microseconds beyond a second: refused
        F_usblBeaconPosition(t0 + 4, 500000),
    };
    {
        CQdfGenerator generator(settings, notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        ASSERT_TRUE(generator.F_open({}, output));
        std::uint32_t offset = 0;
        for (const T_bytes& frame : frames)
        {
            EXPECT_TRUE(generator.F_parse(frame.data(), frame.size(), offset, 0));
            offset += static_cast<std::uint32_t>(frame.size());
        }
        generator.P_close(E_decodingResult::succeeded);
    }
    const std::string data = (folder.F_getPath() / "run-usbl.qdf").string();
    std::vector<std::uint8_t> utc;
    EXPECT_EQ(F_dates(data, "UTC", &utc), (std::vector<std::int64_t>{0}));
    ASSERT_EQ(utc.size(), 22u);
    EXPECT_EQ(Storage_Qdf::F_getLe16(utc.data() + 12), 2023);
    EXPECT_EQ(utc[14], 5);
    EXPECT_EQ(utc[15], 13);
    EXPECT_EQ(utc[16], 17);
    EXPECT_EQ(utc[17], 46);
    EXPECT_FLOAT_EQ(Storage_Qdf::F_getLeFloat(utc.data() + 18), 40.25f);

    constexpr std::int64_t c_second = 10000000;
    // Interrogation and detection of each exchange, in date order.
    EXPECT_EQ(
        F_dates(data, "NAVIGATION"),
        (std::vector<std::int64_t>{0, c_second - 2500000, 2 * c_second - 2500000, 3 * c_second - 2500000}));
    EXPECT_EQ(F_dates(data, "DETECTION"),
              (std::vector<std::int64_t>{c_second - 2500000, 3 * c_second - 2500000}));
    EXPECT_EQ(F_dates(data, "BEACON_POSITION"),
              (std::vector<std::int64_t>{3 * c_second - 2500000, 4 * c_second + 2500000}));
    std::size_t refused = 0;
    for (const auto& message : notifier.m_messages)
        refused += message.second == "bad timestamp for USBL telegram at byte offset " +
                                         std::to_string(frames[0].size() * 2 + frames[1].size()) + "."
                       ? 1
                       : 0;
    EXPECT_EQ(refused, 1u);

    const std::string report = F_readFile((folder.F_getPath() / "run.log.xml").string());
    EXPECT_NE(report.find("<usbl data=\"" + data +
                          "\" from=\"2023-05-13T17:46:40.250\" to=\"2023-05-13T17:46:44.500\"/>"),
              std::string::npos)
        << report;
    EXPECT_EQ(F_schemaErrors((folder.F_getPath() / "run.log.xml").string()), "");
}

TEST(QdfUsblHandler, PacketsOlderThanTheLastWrittenAreDropped)
{
    CTempDirectory folder;
    CCapturingNotifier notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    {
        CQdfGenerator generator(settings, notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        ASSERT_TRUE(generator.F_open({}, (folder.F_getPath() / "run.qdf").string()));
        // Twenty detections fill the detection buffer (16) and the navigation buffer (20): the
        // oldest are written, and a late one older than them is lost.
        const std::uint32_t t0 = 1684000000;
        for (std::uint32_t i = 0; i <= 20; ++i)
        {
            const T_bytes frame = F_usblDetection(i < 20 ? t0 + 10 + i : t0 + 9, 0);
            EXPECT_TRUE(generator.F_parse(frame.data(), frame.size(), i, 0));
        }
        generator.P_close(E_decodingResult::succeeded);
    }
    const auto reported = [&notifier](const std::string& text)
    {
        for (const auto& message : notifier.m_messages)
            if (message.second == text)
                return true;
        return false;
    };
    EXPECT_TRUE(reported("the USBL navigation information is too old, it will be lost."));
    EXPECT_TRUE(reported("the USBL detection information is too old, it will be lost."));
    const std::string data = (folder.F_getPath() / "run-usbl.qdf").string();
    EXPECT_EQ(F_dates(data, "DETECTION").size(), 20u);
    const std::vector<std::int64_t> navigation = F_dates(data, "NAVIGATION");
    EXPECT_TRUE(std::is_sorted(navigation.begin(), navigation.end()));
}
