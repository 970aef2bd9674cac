// The INS handler's data file: header, definitions and channels in their declared order, and the
// failures that leave no data file.
#include "qdf_frame_support.h"
#include "telegram_fixtures.h"

#include "decoder/qdf_ins_handler.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_packet_def.h"
#include "qdf/qdf_records.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfGenerator;
using Application_PelkorDecode::CQdfInsHandler;

namespace
{

class QdfInsHandler : public testing::Test
{
  protected:
    std::unique_ptr<CQdfInsHandler> F_handler(const std::string& output)
    {
        return std::make_unique<CQdfInsHandler>(m_settings, output, m_notifier, m_report,
                                                Tools_DateTime::CDateTime(), 65535, 0, false, true);
    }

    CTempDirectory m_folder;
    CCapturingNotifier m_notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile m_settings;
    CQdfReport m_report;
};

} // namespace

TEST_F(QdfInsHandler, DataFileHasHeaderDefinitionsAndChannelsInDeclaredOrder)
{
    const std::string output = (m_folder.F_folder() / "mission.qdf").string();
    const std::string dataName = (m_folder.F_folder() / "mission-ins.qdf").string();
    {
        std::unique_ptr<CQdfInsHandler> handler = F_handler(output);
        ASSERT_TRUE(handler->F_hasDataFile());
        EXPECT_EQ(handler->F_getDataFileName(), dataName);
        EXPECT_EQ(handler->F_getChannel(30), nullptr);
        ASSERT_NE(handler->F_getChannel(CQdfInsHandler::c_vtg3), nullptr);
        EXPECT_EQ(handler->F_getChannel(CQdfInsHandler::c_vtg3)->F_getName(), "VTG_3");
        handler->P_close();
    }
    // A run without any INS frame names what it could not find, and the date it assumed.
    EXPECT_EQ(
        m_notifier.m_messages,
        (std::vector<std::pair<int, std::string>>{
            {2, "cannot find required information (equipment type, IMU frequency or INS generation) after "
                "scanning 0 frames."},
            {1, "this data segment does not contain any configuration data, you will have to provide an "
                "external configuration file manually."},
            {1, "no UTC date and time has been found in the previous data segment. Assuming start of "
                "recording 01/01/2000 at midnight."}}));

    Storage_Qdf::CQdfFile reader;
    Storage_Qdf::_S_qdfHeader header;
    ASSERT_TRUE(reader.F_open(dataName, 0));
    ASSERT_TRUE(reader.F_readHeader(&header));
    EXPECT_EQ(std::string(header.magic, 3), "QDF");
    EXPECT_STREQ(header.fileName, "mission-ins.qdf");
    EXPECT_TRUE(header.F_isCreationDateValid());

    const std::vector<std::pair<uint16_t, uint32_t>> definitions{
        {0, 3},  {1, 2},  {2, 2},  {3, 3},  {4, 3},  {5, 2},  {6, 2},  {7, 3},
        {8, 4},  {9, 3},  {10, 4}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1},
        {20, 1}, {21, 1}, {27, 1}, {26, 1}, {28, 1}, {29, 1}, {30, 1}, {31, 1}};
    std::vector<std::pair<uint16_t, uint32_t>> readDefinitions;
    for (const Storage_Qdf::CQdfPacketDef* definition : reader.F_getPacketDefs())
        readDefinitions.emplace_back(definition->F_getId(), definition->F_getVersion());
    EXPECT_EQ(readDefinitions, definitions);
    // The IMU and UTC definitions are those of the catalogue's classes.
    EXPECT_TRUE(Storage_Qdf_Ins::CQdfImuPacketV3::F_checkDefinition(reader.F_getPacketDef(0)));
    EXPECT_TRUE(Storage_Qdf_Common::CQdfUtcPacketV3::F_checkDefinition(reader.F_getPacketDef(7)));

    const std::vector<std::string> channels{
        "0 IMU IMU data 0",
        "1 DVL_BT_1 Dvl #1 bottom track mode 1",
        "2 DVL_WT_1 Dvl #1 water track mode 1",
        "3 DVL_BT_2 Dvl #2 bottom track mode 1",
        "4 DVL_WT_2 Dvl #2 water track mode 1",
        "5 EM_LOG_1 EM Log #1 2",
        "6 EM_LOG_2 EM Log #2 2",
        "7 GPS_1 GPS #1 3",
        "8 GPS_2 GPS #2 3",
        "9 GPS_3 GPS #3 3",
        "10 DEPTH Depth sensor 4",
        "11 USBL_1 USBL #1 5",
        "12 USBL_2 USBL #2 5",
        "13 USBL_3 USBL #3 5",
        "14 LBL LBL 6",
        "15 UTC UTC synchronization 7",
        "16 DMI DMI 8",
        "17 SYNCHRO_1 External synchronization #1 9",
        "18 SYNCHRO_2 External synchronization #2 9",
        "19 SYNCHRO_3 External synchronization #3 9",
        "20 SYNCHRO_4 External synchronization #4 9",
        "21 INS_NAV INS navigation 10",
        "22 TEMPERATURE Temperature 15",
        "23 PLATFORM_ORIENT Platform orientation 16",
        "24 SYSTEM_TIME System time 17",
        "25 KALMAN_STATE Kalman state 18",
        "26 EGM Earth Gravitational Model 19",
        "27 HEXAPOD Hexapod 20",
        "28 MANUAL_SPEED Manual speed input 21",
        "29 ORVIK_VEHICLE Orvik vehicle 27",
        "35 VTG_1 VTG #1 26",
        "36 VTG_2 VTG #2 26",
        "37 VTG_3 VTG #3 26",
        "31 MAGNETOMETER Magnetometer 28",
        "32 GENERIC_ATTITUDE Generic attitude 29",
        "33 LOG_BOOK Log book 30",
        "34 STATUS Status 31",
    };
    std::vector<std::string> readChannels;
    for (const Storage_Qdf::CQdfChannel* channel : reader.F_getChannels())
        readChannels.push_back(std::to_string(channel->F_getId()) + " " + channel->F_getName() + " " +
                               channel->F_getDescription() + " " +
                               std::to_string(channel->F_getPacketDefId()));
    EXPECT_EQ(readChannels, channels);
}

TEST_F(QdfInsHandler, DataFileThatCannotBeCreatedLeavesNoHandlerAndStopsTheRun)
{
    const std::string missing = (m_folder.F_folder() / "no-such-folder").string();
    const std::vector<std::pair<int, std::string>> expected{
        {2, "failed to create the output file " + missing + "/run-ins.qdf: No such file or directory."},
        {1,
         "an error occurs during the initialization of the INS data file, INS data will not be available."}};
    EXPECT_FALSE(F_handler(missing + "/run.qdf")->F_hasDataFile());
    EXPECT_EQ(m_notifier.m_messages, expected);

    m_notifier.m_messages.clear();
    CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
    ASSERT_TRUE(generator.F_open({}, missing + "/run.qdf"));
    EXPECT_FALSE(generator.F_parse(F_imuV10(1, 100).data(), 43, 0, 0));
    EXPECT_EQ(generator.F_getHandler(CQdfGenerator::E_family::ins), nullptr);
    EXPECT_EQ(m_notifier.m_messages, expected);
}

TEST_F(QdfInsHandler, GeneratorBuildsTheHandlerOnTheFirstInsTelegram)
{
    CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
    ASSERT_TRUE(generator.F_open({}, (m_folder.F_folder() / "run.qdf").string()));
    // The frame waits in the detector's queue until the required information is known.
    EXPECT_TRUE(generator.F_parse(F_imuV10(1, 100).data(), 43, 0, 0));
    EXPECT_NE(generator.F_getHandler(CQdfGenerator::E_family::ins), nullptr);
    EXPECT_TRUE(m_notifier.m_messages.empty());
    // Written under a temporary name until the run ends; one IMU telegram does not identify the
    // INS, so nothing is written then.
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_folder() / "run-ins.qdf"));
    EXPECT_TRUE(generator.F_getHandler(CQdfGenerator::E_family::ins)->F_hasDecodedNoData());
    generator.P_close(Application_PelkorDecode::E_decodingResult::succeeded);
    // The handler is given up, without closing words on a segment that was never decoded.
    EXPECT_EQ(generator.F_getHandler(CQdfGenerator::E_family::ins), nullptr);
    EXPECT_TRUE(generator.F_hasOutputFailed());
    ASSERT_EQ(m_notifier.m_messages.size(), 1u);
    EXPECT_NE(m_notifier.m_messages[0].second.find("no data of the INS was decoded"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_folder() / "run-ins.qdf"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_folder() / "run.log.xml"));
}

TEST_F(QdfInsHandler, StoppedRunLeavesNoFileAndSaysNothing)
{
    CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
    ASSERT_TRUE(generator.F_open({}, (m_folder.F_folder() / "run.qdf").string()));
    EXPECT_TRUE(generator.F_parse(F_imuV10(1, 100).data(), 43, 0, 0));
    ASSERT_NE(generator.F_getHandler(CQdfGenerator::E_family::ins), nullptr);
    // The data file is under way, under its temporary name.
    ASSERT_FALSE(std::filesystem::is_empty(m_folder.F_folder()));
    generator.P_close(Application_PelkorDecode::E_decodingResult::stopped);
    EXPECT_EQ(generator.F_getHandler(CQdfGenerator::E_family::ins), nullptr);
    EXPECT_FALSE(generator.F_hasOutputFailed());
    // Neither the data file, its configuration log nor the report, under a name of either kind.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.F_folder()));
    EXPECT_TRUE(m_notifier.m_messages.empty());
}

TEST_F(QdfInsHandler, LblCodesGetTheirNumberOrTheFirstFreeId)
{
    std::unique_ptr<CQdfInsHandler> handler = F_handler((m_folder.F_folder() / "run.qdf").string());
    struct Case
    {
        const char* code;
        std::uint16_t id;
    };
    // A code keeps its id; a letter code A, B, C counts from 0, 100, 200; a number taken already,
    // or any other text, gets the first free id from 1.
    for (const Case& c :
         {Case{"B7", 107}, Case{"107", 1}, Case{" B7\t", 107}, Case{"+12", 12}, Case{"c99", 299},
          Case{"A12", 2}, Case{"-5", 3}, Case{"70000", 4}, Case{"65535", 65535}, Case{"B100", 5}})
    {
        std::uint16_t id = 0;
        EXPECT_TRUE(handler->F_assignLblBeaconId(c.code, id)) << c.code;
        EXPECT_EQ(id, c.id) << c.code;
    }
    ASSERT_FALSE(m_notifier.m_messages.empty());
    EXPECT_EQ(
        m_notifier.m_messages.front(),
        (std::pair<int, std::string>{0, "the LBL beacon id 107 is assigned to the transponder code 'B7'."}));
    handler->P_close();
}

TEST_F(QdfInsHandler, UnhandledTelegramStopsTheDecodingWithItsIdAndVersion)
{
    std::unique_ptr<CQdfInsHandler> handler = F_handler((m_folder.F_folder() / "run.qdf").string());
    const std::uint8_t frame[] = {'$', 6, 41, 0x1A, 0, 0};
    EXPECT_FALSE(handler->F_onUnhandledTelegram(frame, sizeof frame, 0, 0));
    EXPECT_FALSE(handler->F_onUnhandledTelegram(frame, 3, 0, 0));
    const std::string tail =
        "the process cannot continue. Please contact Morvane to get an updated version of this "
        "application.";
    EXPECT_EQ(m_notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{
                  {2, "unsupported INS telegram (id: 41, version: 0x1A), " + tail},
                  {2, "unsupported INS telegram (id: unknown, version: unknown), " + tail}}));
    handler->P_close();
}

TEST_F(QdfInsHandler, WrittenPacketsMarkTheirChannelAndWidenTheSegmentDates)
{
    std::unique_ptr<CQdfInsHandler> handler = F_handler((m_folder.F_folder() / "run.qdf").string());
    std::int64_t first = 0;
    std::int64_t last = 0;
    EXPECT_FALSE(handler->F_getPacketDateRange(first, last));
    Storage_Qdf::CQdfChannel& utc = *handler->F_getChannel(CQdfInsHandler::c_utc);
    Storage_Qdf::CQdfChannel& imu = *handler->F_getChannel(CQdfInsHandler::c_imu);
    Storage_Qdf_Common::CQdfUtcPacketV3 utcPacket(utc.F_getPacketDef());
    Storage_Qdf_Ins::CQdfImuPacketV3 imuPacket(imu.F_getPacketDef());
    for (const std::int64_t date : {500, 200})
    {
        ASSERT_TRUE(imuPacket.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date)));
        handler->F_writePacket(imu, imuPacket);
    }
    ASSERT_TRUE(utcPacket.F_setValue<0>(Tools_DateTime::CDateTimeSpan(300)));
    EXPECT_TRUE(handler->F_writePacket(utc, utcPacket));
    // The refused earlier IMU date does not count.
    ASSERT_TRUE(handler->F_getPacketDateRange(first, last));
    EXPECT_EQ(first, 300);
    EXPECT_EQ(last, 500);
    EXPECT_TRUE(handler->F_hasData(CQdfInsHandler::c_utc));
    EXPECT_FALSE(handler->F_hasData(CQdfInsHandler::c_imu));
    EXPECT_FALSE(handler->F_hasData(CQdfInsHandler::c_gps1));
    handler->P_close();
}

TEST_F(QdfInsHandler, CommandLineMissingFrameLimitOverridesTheSettingsForEveryEquipment)
{
    const std::string output = (m_folder.F_folder() / "run.qdf").string();
    std::unique_ptr<CQdfInsHandler> fromSettings = F_handler(output);
    EXPECT_EQ(fromSettings->F_resolveMaxMissed(13), 10);
    fromSettings->P_close();
    fromSettings.reset();
    CQdfInsHandler given(m_settings, output, m_notifier, m_report, Tools_DateTime::CDateTime(), 3, 0, false,
                         true);
    EXPECT_EQ(given.F_resolveMaxMissed(13), 3);
    EXPECT_EQ(given.F_resolveMaxMissed(0), 3);
    given.P_close();
}

TEST_F(QdfInsHandler, TelegramsAreDatedAgainstTheLastImuFrameAndDroppedBeyond30Seconds)
{
    std::unique_ptr<CQdfInsHandler> handler = F_handler((m_folder.F_folder() / "run.qdf").string());
    std::int64_t date = 0;
    EXPECT_FALSE(handler->F_dateTelegram(date, CQdfInsHandler::c_utc, 0, 0)) << "no clock yet";

    // 5 ms shift of the reference requested and enabled: 10000 - 50000 + one day.
    handler->P_createClock(10000, 86400.0, 100.0, true);
    ASSERT_NE(handler->F_getClock(), nullptr);
    int status = -1;
    ASSERT_TRUE(handler->F_getClock()->F_computeImuDate(10000 - 50000 + 864000000000, 1, date, status));
    ASSERT_TRUE(handler->F_dateTelegram(date, CQdfInsHandler::c_utc, 864000000000 + 20000, 12));
    EXPECT_EQ(date, 60000);

    handler->F_getClock()->P_setCorrection(1000);
    ASSERT_TRUE(handler->F_dateTimeTag(date, 864000000000 + 20000));
    EXPECT_EQ(date, 60000) << "no compensation asked";
    handler->P_setDriftCompensation(true);
    ASSERT_TRUE(handler->F_dateTelegram(date, CQdfInsHandler::c_utc, 864000000000 + 20000, 12));
    EXPECT_EQ(date, 59000);

    EXPECT_TRUE(m_notifier.m_messages.empty());
    EXPECT_FALSE(
        handler->F_dateTelegram(date, CQdfInsHandler::c_kalmanState, 864000000000 + 400000000, 4567));
    EXPECT_EQ(
        m_notifier.m_messages,
        (std::vector<std::pair<int, std::string>>{
            {1, "bad frame timestamping, the frame will be skipped (KALMAN_STATE). Byte offset 4567"}}));
    handler->P_close();
}

TEST_F(QdfInsHandler, UtcSynchronisationsWithoutDateOrCenturyAreCompletedAndWritten)
{
    const std::string path = (m_folder.F_folder() / "run.qdf").string();
    std::unique_ptr<CQdfInsHandler> handler = F_handler(path);
    // No date: 2000-01-01 with the time of day, message 89 once; later ones follow the origin.
    handler->P_onUtcSynchronization(1000, 3600LL * 10000000, 0, 0, 0, 1, 0, 0.5f, 100.0);
    handler->P_onUtcSynchronization(2000, 3601LL * 10000000, 0, 0, 0, 1, 0, 1.5f, 100.0);
    Tools_DateTime::CDateTime calendar = handler->F_getCalendarDate(1000 + 864000000000LL);
    EXPECT_EQ(calendar.F_getYear(), 2000);
    EXPECT_EQ(calendar.F_getDay(), 2);
    EXPECT_EQ(calendar.F_getHour(), 1);
    EXPECT_DOUBLE_EQ(calendar.F_getSecondOfMinute(), 0.5);
    // A year without its century: message 87 once.
    handler->P_onUtcSynchronization(3000, 3602LL * 10000000, 23, 5, 1, 1, 0, 2.5f, 100.0);
    handler->P_onUtcSynchronization(4000, 3603LL * 10000000, 23, 5, 1, 1, 0, 3.5f, 100.0);
    EXPECT_TRUE(handler->F_hasData(CQdfInsHandler::c_utc));
    std::int64_t first = 0;
    std::int64_t last = 0;
    ASSERT_TRUE(handler->F_getPacketDateRange(first, last));
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(last, 4000);
    EXPECT_EQ(
        m_notifier.m_messages,
        (std::vector<std::pair<int, std::string>>{
            {1, "the date is absent from UTC synchronization data. Assuming start of recording 01/01/2000."},
            {1, "century is missing in the UTC date, assuming 21th."}}));
    const std::string dataName = handler->F_getDataFileName();
    handler->P_close();

    // Read back: date, year, month, day, hour of every UTC packet, and the system-time packets.
    Storage_Qdf::CQdfFile reader;
    ASSERT_TRUE(reader.F_open(dataName, 0));
    ASSERT_TRUE(reader.F_readHeader());
    Storage_Qdf::CQdfChannel* utc = reader.F_getChannel(CQdfInsHandler::c_utc);
    ASSERT_NE(utc, nullptr);
    std::uint8_t payload[64];
    std::uint32_t count = 0;
    std::vector<std::vector<std::uint64_t>> rows;
    while (utc->F_readNextPacket(payload, sizeof payload, count))
    {
        ASSERT_EQ(count, 22u);
        rows.push_back({Storage_Qdf::F_getLe64(payload), Storage_Qdf::F_getLe16(payload + 12), payload[14],
                        payload[15], payload[16]});
    }
    EXPECT_EQ(
        rows,
        (std::vector<std::vector<std::uint64_t>>{
            {1000, 2000, 1, 1, 1}, {2000, 2000, 1, 1, 1}, {3000, 2023, 5, 1, 1}, {4000, 2023, 5, 1, 1}}));
    Storage_Qdf::CQdfChannel* systemTime = reader.F_getChannel(CQdfInsHandler::c_systemTime);
    ASSERT_NE(systemTime, nullptr);
    std::vector<std::uint64_t> insTimes;
    while (systemTime->F_readNextPacket(payload, sizeof payload, count))
        insTimes.push_back(Storage_Qdf::F_getLe64(payload + 8));
    EXPECT_EQ(insTimes, (std::vector<std::uint64_t>{36000000000, 36010000000, 36020000000, 36030000000}));
}
