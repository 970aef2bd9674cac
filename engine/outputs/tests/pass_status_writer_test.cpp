// The status, ZUPT, processed-position, R&D and SIGIL packets of the passes, written to real result
// files and read back, with a scripted filter.
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "engine/outputs/pass_status_writer.h"
#include "engine/outputs/result_files.h"
#include "engine/sensors/jyn_atmospheric_pressure.h"
#include "engine/tests/engine_test_support.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// One second is 1e7 ticks. Rounding matters because 3 * 0.1 is slightly more than 0.3 in floating
// point; both must give 3000000 ticks, since the SIGIL test compares such times.
CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(std::llround(seconds * 1e7)));
}

// Uses the same rounding as F_at, so a date read back from a file can be compared for equality.
std::int64_t F_ticks(double seconds)
{
    return std::llround(seconds * 1e7);
}

// The filter as the writers read it; every answer can be scripted.
class CScriptedVorna : public CVornaInterface
{
  public:
    VORNA_Status VORNA_GetVornaAlgoStatus(int32_t* first, int32_t* second) override
    {
        *first = m_algo[0];
        *second = m_algo[1];
        // The words are filled in even when a failure is scripted, so a writer has to go by the
        // returned status and not by the values.
        return m_algoStatus;
    }
    VORNA_Status VORNA_GetVornaUserAlgoStatus(int32_t* status) override
    {
        // Copies all five words, so the caller's array must have room for five.
        std::memcpy(status, m_userAlgo, sizeof m_userAlgo);
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetResetCause(int32_t* cause) override
    {
        *cause = m_resetCause;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetSensorStatus(VORNA_SensorCode code, int32_t* status) override
    {
        // The answer is the number of calls so far. A packet value therefore tells which query it
        // came from: with five sensors per packet, the last value of the second packet is 10.
        m_sensorCodes.push_back(code);
        *status = static_cast<int32_t>(m_sensorCodes.size());
        return VORNA_STATUS_OK;
    }
    // Reads the same field as the starter in VORNA_GetAllZuptStatus, so one scripted value serves
    // both queries.
    VORNA_Status VORNA_GetZuptStarterStatus(int32_t* status) override
    {
        *status = m_zupt.starter;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetAllZuptStatus(VORNA_AllZuptStatus* status) override
    {
        *status = m_zupt;
        return m_zuptStatus;
    }
    // The merge of the ZUPT statuses: the larger one.
    VORNA_Status VORNA_FwdBwdMergeZuptStatus(int32_t forward, int32_t backward, int32_t* out) override
    {
        *out = forward > backward ? forward : backward;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetSensorPosition(VORNA_SensorCode code, VORNA_PositionRecord* record) override
    {
        // Keeps the last code asked for, even when the answer is a failure, so a test can tell
        // which sensor was queried.
        m_positionCode = code;
        *record = m_position;
        return m_positionStatus;
    }
    VORNA_Status VORNA_GetSensorAltitude(VORNA_SensorCode, VORNA_AltitudeRecord* record) override
    {
        *record = m_altitude;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetGeoidHeight(double* height) override
    {
        *height = 47.5;
        return VORNA_STATUS_OK;
    }
    // Fills the payload with the channel's id in every byte.
    int32_t VORNA_GetPacket(int32_t channelId, void* payload, int32_t size) override
    {
        // A refusal leaves the payload untouched and returns 0, the value the writer has to treat
        // as a failure.
        if (!m_packetAnswer)
            return 0;
        std::memset(payload, channelId, static_cast<std::size_t>(size));
        return 1;
    }
    // This and the next two queries report success without filling anything in; the SIGIL results
    // of these tests come from m_sigil and m_sigilCov alone.
    VORNA_Status VORNA_GetRawNavStates(double*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetPrepareUserData(double*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetPrepareSigilData(VORNA_PrepareSigilData*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetAllSigilOutput(VORNA_SensorCode, const double*, const double*,
                                         const VORNA_PrepareSigilData*, double, double, double,
                                         VORNA_SigilOutput* position,
                                         VORNA_SigilCovOutput* covariance) override
    {
        // A refusal leaves both records as the caller set them.
        if (m_sigilStatus != VORNA_STATUS_OK)
            return m_sigilStatus;
        *position = m_sigil;
        *covariance = m_sigilCov;
        return VORNA_STATUS_OK;
    }

    // The two words of the algorithm status. The saturation and reset bits used below are in the
    // first, the gyrocompass heading bit in the second.
    int32_t m_algo[2] = {0, 0};
    int32_t m_resetCause = VORNA_RESET_NONE;
    VORNA_Status m_algoStatus = VORNA_STATUS_OK;
    // Separate from m_algo: the user status word is built from these, while saturations are still
    // taken from m_algo.
    int32_t m_userAlgo[5] = {};
    std::vector<VORNA_SensorCode> m_sensorCodes;
    VORNA_AllZuptStatus m_zupt{};
    VORNA_Status m_zuptStatus = VORNA_STATUS_OK;
    VORNA_PositionRecord m_position{};
    VORNA_Status m_positionStatus = VORNA_STATUS_OK;
    VORNA_SensorCode m_positionCode = 0;
    VORNA_AltitudeRecord m_altitude{};
    bool m_packetAnswer = true;
    VORNA_SigilOutput m_sigil{};
    VORNA_SigilCovOutput m_sigilCov{};
    VORNA_Status m_sigilStatus = VORNA_STATUS_OK;
};

// A result file in a fresh folder: channels are added, the header written, packets written by the
// writer, then the file is closed and each channel's packets read back.
class CStatusFile
{
  public:
    // Mode 1 opens the file for writing; F_read later opens the same path with mode 0 for reading.
    CStatusFile() { EXPECT_TRUE(m_file.F_open(m_path, 1)); }

    // Channels with the same packet type share one definition, so it is added only for the first
    // of them. Call this before P_begin, because the header is written there.
    template <class TPacket> Storage_Qdf::CQdfChannel* F_add(std::uint16_t id, const std::string& name)
    {
        if (!m_file.F_getPacketDef(TPacket::kPacketDefId))
        {
            EXPECT_NE(TPacket::F_createPacketDef(m_file), nullptr);
        }
        return m_file.F_addChannel(id, name, "", TPacket::kPacketDefId);
    }
    void P_begin()
    {
        Storage_Qdf::_S_qdfHeader header;
        P_fillResultHeader(header, "test", "1.0", m_path, Tools_DateTime::CDateTime());
        ASSERT_TRUE(m_file.F_writeHeader(header));
    }
    // The payloads of the channel, in file order.
    template <class TPacket> std::vector<TPacket> F_read(std::uint16_t id)
    {
        // The first read ends the writing: the file is closed here, so all packets must be written
        // before it. Later reads, for other channels, find m_read open and reuse it.
        if (m_file.F_isOpen())
        {
            EXPECT_TRUE(m_file.F_close());
        }
        if (!m_read.F_isOpen())
        {
            EXPECT_TRUE(m_read.F_open(m_path, 0));
            EXPECT_TRUE(m_read.F_readHeader());
        }
        std::vector<TPacket> packets;
        Storage_Qdf::CQdfChannel* channel = m_read.F_getChannel(id);
        // An unknown channel gives an empty list, which a test notices by the number of packets.
        if (!channel)
            return packets;
        // One packet object serves as the buffer for the whole channel. Each packet is copied into
        // the list before the next read overwrites it.
        TPacket packet(channel->F_getPacketDef());
        std::uint32_t count = 0;
        while (channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), count))
            packets.push_back(packet);
        // The loop ends on any failed read. This check tells the normal end of the channel from a
        // damaged file.
        EXPECT_FALSE(m_read.F_isDamaged());
        return packets;
    }
    Storage_Qdf::CQdfFile& F_file() { return m_file; }

  private:
    // The order of the members matters: the path is made from the folder, and both files are
    // destroyed before the folder is.
    Engine_Test::CTemporaryFolder m_folder;
    std::string m_path = m_folder.F_path("status.qdf");
    Storage_Qdf::CQdfFile m_file;
    Storage_Qdf::CQdfFile m_read;
};

// Returns the date in ticks, the unit of F_ticks, so that dates are compared as integers.
template <class TPacket> std::int64_t F_dateOf(const TPacket& packet)
{
    CDateTimeSpan date;
    EXPECT_TRUE(packet.F_getDate(date));
    return date.F_getTicks();
}

// The writer is given the scripted filter in place of the real library, and keeps using it and the
// notifier, so both are declared before it. A test sets the filter's answers, calls the writer,
// then checks the messages and the packets read back.
class PassStatusWriter : public ::testing::Test
{
  protected:
    Engine_Test::CRecordingNotifier m_notifier;
    CScriptedVorna m_vorna;
    CPassStatusWriter m_writer{m_notifier, m_vorna};
    CStatusFile m_file;
};

// One change-only scenario: the calls (time, status word, force) of one pass and the packets
// (time, word) it writes.
struct _S_changeCase
{
    const char* name;
    std::int32_t pass;
    std::vector<std::tuple<double, std::int32_t, bool>> calls;
    std::vector<std::pair<double, std::uint32_t>> packets;
};

TEST_F(PassStatusWriter, AlgorithmStatusIsWrittenOnChangeOnly)
{
    // In the backward case the word changes from 0 to 7 at 8 s, and what is written is the old 0,
    // dated 9 s. The 7 appears only with the forced call at 6 s. Read in increasing time, the
    // packets then mean the same as forward ones: 7 holds from 6 s and 0 from 9 s.
    const std::vector<_S_changeCase> cases = {
        {"first call writes even 0, then only changes and the forced last step",
         CPassStatusWriter::s_forward,
         {{1, 0, false}, {2, 0, false}, {3, 5, false}, {4, 5, false}, {5, 5, true}},
         {{1, 0}, {3, 5}, {5, 5}}},
        {"backwards a change writes the old status at the previous step",
         CPassStatusWriter::s_backward,
         {{10, 0, false}, {9, 0, false}, {8, 7, false}, {7, 7, false}, {6, 7, true}},
         {{10, 0}, {9, 0}, {6, 7}}},
        {"a change in the second word alone is a change",
         CPassStatusWriter::s_forward,
         {{1, 0, false}, {2, 0x10000, false}},
         {{1, 0}, {2, 0x10000}}},
    };
    // Each case has its own channel, and all of them are added before the header is written.
    for (std::size_t i = 0; i < cases.size(); ++i)
        ASSERT_NE(m_file.F_add<Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1>(
                      static_cast<std::uint16_t>(i), "ALGO" + std::to_string(i)),
                  nullptr);
    m_file.P_begin();
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // Without the reset a case would start from the last word of the case before it, and its
        // first call would not count as a first one.
        m_writer.P_reset();
        for (const auto& [time, word, force] : cases[i].calls)
        {
            // The third case puts its word in the second status word.
            m_vorna.m_algo[0] = word >= 0x10000 ? 0 : word;
            m_vorna.m_algo[1] = word >= 0x10000 ? word : 0;
            ASSERT_TRUE(m_writer.F_writeAlgoStatus(
                F_at(time), *m_file.F_file().F_getChannel(static_cast<std::uint16_t>(i)), force,
                cases[i].pass));
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        std::vector<std::pair<double, std::uint32_t>> written;
        for (const auto& packet :
             m_file.F_read<Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1>(static_cast<std::uint16_t>(i)))
        {
            std::uint32_t first = 0;
            std::uint32_t second = 0;
            EXPECT_TRUE(packet.F_get<"algo1">(first));
            EXPECT_TRUE(packet.F_get<"algo2">(second));
            // At most one of the two words is set in any call, so joining them with OR gives back
            // the word of the case.
            written.emplace_back(static_cast<double>(F_dateOf(packet)) / 1e7, first | second);
        }
        EXPECT_EQ(written, cases[i].packets) << cases[i].name;
    }
    // None of the words 5, 7 and 0x10000 has a saturation bit, so the status changes go
    // unreported.
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

TEST(PassStatusSaturations, ReportedWhenASaturationBitChanges)
{
    struct _S_case
    {
        std::uint32_t previous;
        std::uint32_t current;
        std::vector<std::string> messages;
    };
    // Bit 8 is speed, 9 rotation speed, 10 system, 20 altitude, 21 acceleration and 22 gyro. A
    // change names all saturations now in force, not just the new ones: in the second case bit 9
    // was set before and is listed again. Bits 0 and 30 are not saturations, so their change says
    // nothing. When the last one ends there is a single message, with level 0 instead of 1.
    const std::vector<_S_case> cases = {
        {0, (1u << 8) | (1u << 21) | (1u << 22), {"1 00:00:03.500: current saturations: speed,acc,gyro"}},
        {1u << 9,
         (1u << 9) | (1u << 10) | (1u << 20),
         {"1 00:00:03.500: current saturations: rot speed,system,altitude"}},
        {1u << 8, (1u << 8) | 1u | (1u << 30), {}},
        {1u << 22, 0, {"0 00:00:03.500: end of all saturations"}},
        {0, 0, {}},
    };
    for (const _S_case& test : cases)
    {
        Engine_Test::CRecordingNotifier notifier;
        // A static method that gets both words from the caller, so the cases need neither a writer
        // nor a filter.
        CPassStatusWriter::P_reportSaturations(test.previous, test.current, F_at(3.5), notifier);
        EXPECT_EQ(notifier.F_messages(), test.messages) << test.previous << " -> " << test.current;
    }
}

TEST_F(PassStatusWriter, AlgorithmStatusReportsItsSaturationsAndItsReadFailure)
{
    Storage_Qdf::CQdfChannel* channel =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1>(0, "ALGO");
    m_file.P_begin();
    // Saturated from the start: reported against no saturation.
    m_vorna.m_algo[0] = 1 << 21;
    ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(1), *channel, false, CPassStatusWriter::s_forward));
    // Backwards the end is told at the previous step, where the packet is dated.
    m_vorna.m_algo[0] = 0;
    // The call is made for 0.5 s, but the message carries 1.0 s, the time of the previous call.
    ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(0.5), *channel, false, CPassStatusWriter::s_backward));
    m_vorna.m_algoStatus = VORNA_STATUS_BAD_INITIALIZATION;
    // A failed read returns false and is worded with the text of its status code.
    EXPECT_FALSE(m_writer.F_writeAlgoStatus(F_at(0.4), *channel, false, CPassStatusWriter::s_forward));
    EXPECT_EQ(m_notifier.F_messages(), (std::vector<std::string>{
                                           "1 00:00:01.000: current saturations: acc",
                                           "0 00:00:01.000: end of all saturations",
                                           "2 failed to read VORNA algorithm status (bad initialization).",
                                       }));
    // One packet for the first call and one for the change; the failed call writes none.
    EXPECT_EQ(m_file.F_read<Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1>(0).size(), 2u);
}

TEST_F(PassStatusWriter, AnAlignmentResetIsReportedOnceWhileItIsInForceARoutineOneIsLeftToTheTally)
{
    Storage_Qdf::CQdfChannel* rd = m_file.F_add<Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1>(0, "ALGO");
    Storage_Qdf::CQdfChannel* user =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1>(1, "ALGO_STATUS");
    m_file.P_begin();
    // The fatal check inside this lambda leaves the lambda only; the test goes on with its next
    // step.
    const auto step = [&](Storage_Qdf::CQdfChannel& channel, double t, int32_t word)
    {
        m_vorna.m_algo[0] = word;
        ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(t), channel, false, CPassStatusWriter::s_forward));
    };
    // The reset of an alignment phase, held for its cycle; then a re-basing on the position correction
    // beside a speed saturation, which keeps its own report, and one on the heading: the pass tally says
    // the re-basings once with their count.
    const std::string fold = " the filter folds its corrections into its uncorrected inertial position, "
                             "altitude, velocity, attitude and IMU biases, which leaves the corrected "
                             "navigation where it was.";
    // Bit 0x4000 of the first word says that a reset is in force, and the cause is asked for
    // separately. The alignment reset is held at 1.0 s and 1.5 s but reported at 1.0 s only.
    m_vorna.m_resetCause = VORNA_RESET_ALIGNMENT_PHASE;
    step(*rd, 1.0, 0x4000);
    step(*rd, 1.5, 0x4000);
    step(*rd, 2.0, 0);
    m_vorna.m_resetCause = VORNA_RESET_POSITION;
    // 0x100 is bit 8, the speed saturation. It is reported although the reset in the same word is
    // passed over because of its cause.
    step(*rd, 3.0, 0x4000 | 0x100);
    m_writer.P_reset();
    m_vorna.m_resetCause = VORNA_RESET_HEADING;
    // The heading reset goes to the user channel, so leaving out a routine reset is checked on
    // both kinds of channel.
    step(*user, 4.0, 0x4000);
    EXPECT_EQ(
        m_notifier.F_messages(),
        (std::vector<std::string>{"0 00:00:01.000: navigation reset (end of an alignment phase):" + fold,
                                  "1 00:00:03.000: current saturations: speed"}));
}

TEST_F(PassStatusWriter, AlignmentThatKeptTheGyrocompassHeadingIsSaidOnceOnEitherChannel)
{
    Storage_Qdf::CQdfChannel* rd = m_file.F_add<Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1>(0, "ALGO");
    Storage_Qdf::CQdfChannel* user =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1>(1, "ALGO_STATUS");
    m_file.P_begin();
    const std::string warning =
        "1 00:00:02.000: the measurements of the alignment could not tell its heading "
        "hypotheses apart: the filter goes on with the heading of its gyrocompass, "
        "which no fix has confirmed.";
    for (Storage_Qdf::CQdfChannel* channel : {rd, user})
    {
        // Makes the writer forget that the warning was given, so the second channel gives it
        // again; that is why it is expected twice.
        m_writer.P_reset();
        // 0x100 would be a speed saturation in the first word. In the second word it is not one,
        // and no saturation is reported.
        m_vorna.m_algo[1] = 0x100;
        ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(1.0), *channel, false, CPassStatusWriter::s_forward));
        // The bit rises with the choice and stays for the rest of the pass: said once.
        m_vorna.m_algo[1] = 0x100 | 0x2000;
        // The bit is new at 2.0 s and unchanged at 3.0 s, so only the first of the two calls
        // warns.
        for (const double t : {2.0, 3.0})
            ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(t), *channel, false, CPassStatusWriter::s_forward));
    }
    EXPECT_EQ(m_notifier.F_messages(), (std::vector<std::string>{warning, warning}));
}

TEST_F(PassStatusWriter, UserAlgorithmStatusWordAndItsOwnSaturationMemory)
{
    Storage_Qdf::CQdfChannel* channel =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1>(0, "ALGO_STATUS");
    m_file.P_begin();
    // Alignment running, no reset, altitude mode 3.
    m_vorna.m_userAlgo[0] = 1;
    m_vorna.m_userAlgo[2] = 3;
    m_vorna.m_algo[0] = 1 << 8;
    ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(1), *channel, false, CPassStatusWriter::s_forward));
    // The status word is unchanged, the saturation ends: reported, nothing written.
    m_vorna.m_algo[0] = 0;
    // Saturations are followed even on calls that write no packet, because they do not come from
    // the word that decides about writing.
    ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(2), *channel, false, CPassStatusWriter::s_forward));
    m_vorna.m_userAlgo[1] = 1;
    ASSERT_TRUE(m_writer.F_writeAlgoStatus(F_at(3), *channel, false, CPassStatusWriter::s_forward));
    EXPECT_EQ(m_notifier.F_messages(), (std::vector<std::string>{"1 00:00:01.000: current saturations: speed",
                                                                 "0 00:00:02.000: end of all saturations"}));
    std::vector<std::pair<std::int64_t, std::uint32_t>> written;
    for (const auto& packet : m_file.F_read<Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1>(0))
    {
        std::uint32_t status = 0;
        EXPECT_TRUE(packet.F_get<"status">(status));
        written.emplace_back(F_dateOf(packet), status);
    }
    // There is no packet for 2 s, where only the saturation changed.
    EXPECT_EQ(written,
              (std::vector<std::pair<std::int64_t, std::uint32_t>>{{F_ticks(1), 0x31}, {F_ticks(3), 0x33}}));
}

TEST_F(PassStatusWriter, ZuptStatusRdAtEveryCallUserOnChange)
{
    Storage_Qdf::CQdfChannel* rd =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaRDZuptStatusPacketV1>(0, "ZUPT_RD");
    Storage_Qdf::CQdfChannel* user =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaUserZuptStatusPacketV1>(1, "ZUPT");
    Storage_Qdf::CQdfChannel* other =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1>(2, "ALGO");
    m_file.P_begin();
    // The order is speed, transverse, rotation, position, relative speed, then the starter. In the
    // user word each of the first five has one bit, set only for the value 1: 1, 0, 1, 2, 1 gives
    // bits 0, 2 and 4, which is 0x15.
    m_vorna.m_zupt = {1, 0, 1, 2, 1, 1};
    for (const double time : {1.0, 2.0})
    {
        ASSERT_TRUE(m_writer.F_writeZuptStatus(F_at(time), *rd, false, CPassStatusWriter::s_forward));
        ASSERT_TRUE(m_writer.F_writeZuptStatus(F_at(time), *user, false, CPassStatusWriter::s_forward));
    }
    // The starter alone counts as a change: the packet at 3 s repeats 0x15 with starter 0.
    m_vorna.m_zupt.starter = 0;
    ASSERT_TRUE(m_writer.F_writeZuptStatus(F_at(3), *user, false, CPassStatusWriter::s_forward));
    // A channel with neither of the two ZUPT packet types is refused. The call returns false and
    // leaves no message.
    EXPECT_FALSE(m_writer.F_writeZuptStatus(F_at(3), *other, false, CPassStatusWriter::s_forward));
    m_vorna.m_zuptStatus = VORNA_STATUS_ERROR;
    EXPECT_FALSE(m_writer.F_writeZuptStatus(F_at(4), *user, false, CPassStatusWriter::s_forward));
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 failed to get VORNA sensor status (error)."}));

    // The five fake sensors in their order; the scripted statuses count the calls.
    EXPECT_EQ(m_vorna.m_sensorCodes,
              (std::vector<VORNA_SensorCode>{F_sensorCode("zupt"), F_sensorCode("trzu"), F_sensorCode("rozu"),
                                             F_sensorCode("pozu"), F_sensorCode("rszu"), F_sensorCode("zupt"),
                                             F_sensorCode("trzu"), F_sensorCode("rozu"), F_sensorCode("pozu"),
                                             F_sensorCode("rszu")}));
    const auto rdPackets = m_file.F_read<Storage_Qdf_Vorna::CQdfVornaRDZuptStatusPacketV1>(0);
    ASSERT_EQ(rdPackets.size(), 2u);
    std::uint8_t value = 0;
    // The tenth query answered 10, which shows that the relative speed is the last sensor asked
    // and that the second packet has fresh values.
    EXPECT_TRUE(rdPackets[1].F_get<"rsZupt">(value));
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(rdPackets[1].F_get<"starter">(value));
    EXPECT_EQ(value, 1);

    std::vector<std::tuple<std::int64_t, int, int>> written;
    for (const auto& packet : m_file.F_read<Storage_Qdf_Vorna::CQdfVornaUserZuptStatusPacketV1>(1))
    {
        std::uint8_t status = 0;
        std::uint8_t starter = 0;
        EXPECT_TRUE(packet.F_get<"status">(status));
        EXPECT_TRUE(packet.F_get<"starter">(starter));
        written.emplace_back(F_dateOf(packet), status, starter);
    }
    // Speed, rotation and relative speed on; the position ZUPT's 2 is not "on".
    EXPECT_EQ(written, (std::vector<std::tuple<std::int64_t, int, int>>{{F_ticks(1), 0x15, 1},
                                                                        {F_ticks(3), 0x15, 0}}));
}

TEST_F(PassStatusWriter, MergedZuptStatusPairsBothPassesAtTheirTimes)
{
    Storage_Qdf::CQdfChannel* channel =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaUserZuptMergeStatusPacketV1>(0, "ZUPT_MERGE");
    m_file.P_begin();
    // The buffer has to be open before F_getZuptBuffer is dereferenced and before anything is
    // saved.
    ASSERT_TRUE(m_writer.F_openZuptBuffer(0));
    CJynBufferedInput& buffer = *m_writer.F_getZuptBuffer();
    // Forward: speed ZUPT 1 at both steps; backward: transverse 2, then 3 at the second step.
    m_vorna.m_zupt = {1, 0, 0, 0, 0, 1};
    ASSERT_TRUE(m_writer.F_saveZuptStatusForSmoothing(F_at(1)));
    ASSERT_TRUE(m_writer.F_saveZuptStatusForSmoothing(F_at(2)));
    // From here on the records belong to the backward pass. They are saved in its own order, 2 s
    // before 1 s, and must still be matched with the forward records of the same time.
    buffer.P_setDirection(1);
    m_vorna.m_zupt = {0, 3, 0, 0, 0, 0};
    ASSERT_TRUE(m_writer.F_saveZuptStatusForSmoothing(F_at(2)));
    m_vorna.m_zupt = {0, 2, 0, 0, 0, 0};
    ASSERT_TRUE(m_writer.F_saveZuptStatusForSmoothing(F_at(1)));
    // Called once both passes have saved their records; it checks that they can be paired and
    // makes them ready to be read in order of time.
    ASSERT_TRUE(m_writer.F_prepareZuptMerge());

    // Clears the memory of the last written status but leaves the saved records, as the merge
    // below still finds them.
    m_writer.P_reset();
    ASSERT_TRUE(m_writer.F_writeZuptMergeStatus(F_at(1), *channel, false));
    // A step between the records keeps the pair for its own step.
    ASSERT_TRUE(m_writer.F_writeZuptMergeStatus(F_at(1.5), *channel, false));
    ASSERT_TRUE(m_writer.F_writeZuptMergeStatus(F_at(2), *channel, false));
    // No pair is left after 2 s, so the call fails, without a message.
    EXPECT_FALSE(m_writer.F_writeZuptMergeStatus(F_at(3), *channel, false));

    std::vector<std::tuple<std::int64_t, int, int>> written;
    for (const auto& packet : m_file.F_read<Storage_Qdf_Vorna::CQdfVornaUserZuptMergeStatusPacketV1>(0))
    {
        std::uint16_t status = 0;
        std::uint8_t starter = 0;
        EXPECT_TRUE(packet.F_get<"status">(status));
        EXPECT_TRUE(packet.F_get<"starter">(starter));
        written.emplace_back(F_dateOf(packet), status, starter);
    }
    // Each status takes two bits. At 1 s the merge of speed 1 and 0 is 1, and of transverse 0 and
    // 2 is 2, so the word is 1 | (2 << 2) = 9; at 2 s it is 1 | (3 << 2) = 13. The starter is 1
    // although the backward pass had 0.
    EXPECT_EQ(written, (std::vector<std::tuple<std::int64_t, int, int>>{{F_ticks(1), 1 | (2 << 2), 1},
                                                                        {F_ticks(2), 1 | (3 << 2), 1}}));

    // Passes that kept different numbers of records cannot be paired.
    Engine_Test::CRecordingNotifier notifier;
    CPassStatusWriter unpaired(notifier, m_vorna);
    ASSERT_TRUE(unpaired.F_openZuptBuffer(0));
    ASSERT_TRUE(unpaired.F_saveZuptStatusForSmoothing(F_at(1)));
    // One forward record stands against no backward record, so preparing the merge fails.
    EXPECT_FALSE(unpaired.F_prepareZuptMerge());
    ASSERT_EQ(notifier.F_messages().size(), 1u);
    // Only the beginning of the message is compared; the reason that follows it is left open.
    EXPECT_EQ(
        notifier.F_messages()[0].rfind("2 failed to read information from the smoothing data file: ", 0), 0u);
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

TEST_F(PassStatusWriter, ProcessedGnssPositionOfTheGnssEngineSourceOnly)
{
    Storage_Qdf::CQdfChannel* channel = m_file.F_add<Storage_Qdf_Ins::CQdfGpsPacketV3>(0, "GNSS_PVT");
    m_file.P_begin();
    // Three sources that differ in file or channel name. Both must match for a packet: the channel
    // gnssEngine in the file passed to the writer as its internal one.
    Business_Processing::CProcessingTimeReference reference;
    const Business_Processing::CQdfDataFile internal("", CDateTimeSpan(0), reference);
    const Business_Processing::CQdfDataFile recorded("/data/gnss.qdf", CDateTimeSpan(0), reference);
    const Business_Processing::CQdfDataSource engineChannel(&internal, "gnssEngine");
    const Business_Processing::CQdfDataSource otherChannel(&internal, "GPS1");
    const Business_Processing::CQdfDataSource recordedChannel(&recorded, "gnssEngine");
    // The first two values are latitude and longitude in radians, which the packet gives in
    // degrees: 0.5 becomes about 28.648 and -0.25 about -14.324. The final 4 comes back as
    // gpsMode.
    m_vorna.m_position = {0.5, -0.25, 0.02, 0.03, 0.0004, 0.0, 0.0, 4};
    // The filter holds the height above the ellipsoid; the packet gives it above its geoid (47.5 m).
    m_vorna.m_altitude.altitude = 59.75;
    m_vorna.m_altitude.sd = 0.05;
    // This time, from the altitude record, is what the packet gives as its latency.
    m_vorna.m_altitude.time = 0.125;

    struct _S_case
    {
        const char* name;
        const Business_Processing::CQdfDataSource* source;
        bool written;
    };
    const std::vector<_S_case> cases = {
        {"no event", nullptr, false},
        {"another channel of the internal file", &otherChannel, false},
        {"a recorded file's channel of that name", &recordedChannel, false},
        {"the internal file's gnssEngine channel", &engineChannel, true},
        {"the shared GNSS engine source", &Business_Processing::CQdfDataSource::F_getGnssEngineDataSource(),
         true},
    };
    double time = 1.0;
    std::vector<std::int64_t> expected;
    for (const _S_case& test : cases)
    {
        std::vector<_S_sensorEvent> events;
        if (test.source)
            events.push_back({F_at(time), test.source, "", 0});
        // A step without a matching event still returns true, so the result does not tell whether
        // a packet was written. The dates read back do: of the cases at 1 to 5 s, only those at 4
        // and 5 s appear.
        EXPECT_TRUE(m_writer.F_writeProcessedGnssPvt(F_at(time), *channel, events, &internal,
                                                     F_sensorCode("gps1"), F_sensorCode("gpa1")))
            << test.name;
        if (test.written)
            expected.push_back(F_ticks(time));
        time += 1.0;
    }
    // A fix read after its epoch, as the forward pass reads its first, is dated at its epoch.
    EXPECT_TRUE(m_writer.F_writeProcessedGnssPvt(F_at(8), *channel, {{F_at(7.25), &engineChannel, "", 0}},
                                                 &internal, F_sensorCode("gps1"), F_sensorCode("gpa1")));
    expected.push_back(F_ticks(7.25));
    // A filter refusal is worded and does not stop the pass.
    m_vorna.m_positionStatus = VORNA_STATUS_ERROR;
    // Returns true although no packet is written, so only the message tells of the refusal; 9 s is
    // not among the expected dates.
    EXPECT_TRUE(m_writer.F_writeProcessedGnssPvt(F_at(9), *channel, {{F_at(9), &engineChannel, "", 0}},
                                                 &internal, F_sensorCode("gps1"), F_sensorCode("gpa1")));
    EXPECT_EQ(m_notifier.F_messages(), (std::vector<std::string>{"2 failed to retrieve sensor position."}));
    // The position is asked for with the first of the two codes; the second is for the altitude.
    EXPECT_EQ(m_vorna.m_positionCode, F_sensorCode("gps1"));

    const auto packets = m_file.F_read<Storage_Qdf_Ins::CQdfGpsPacketV3>(0);
    std::vector<std::int64_t> dates;
    for (const auto& packet : packets)
        dates.push_back(F_dateOf(packet));
    EXPECT_EQ(dates, expected);
    ASSERT_FALSE(packets.empty());
    double latitude = 0.0;
    double longitude = 0.0;
    float altitude = 0.0f;
    float latency = 0.0f;
    float geoid = 0.0f;
    std::uint8_t mode = 0;
    EXPECT_TRUE(packets[0].F_get<"latitude">(latitude));
    EXPECT_TRUE(packets[0].F_get<"longitude">(longitude));
    EXPECT_TRUE(packets[0].F_get<"altitude">(altitude));
    EXPECT_TRUE(packets[0].F_get<"latency">(latency));
    EXPECT_TRUE(packets[0].F_get<"geoidalSep">(geoid));
    EXPECT_TRUE(packets[0].F_get<"gpsMode">(mode));
    EXPECT_NEAR(latitude, 28.64788975654116, 1e-12);
    EXPECT_NEAR(longitude, -14.32394487827058, 1e-12);
    // Exact comparison is possible because 59.75 - 47.5 = 12.25, like 0.125 and 47.5, has an exact
    // float value.
    EXPECT_EQ(altitude, 12.25f);
    EXPECT_EQ(latency, 0.125f);
    EXPECT_EQ(geoid, 47.5f);
    EXPECT_EQ(mode, 4);
}

TEST_F(PassStatusWriter, FilterPacketCarriesTheDateThenTheFilterPayload)
{
    // A definition of a date and four bytes on the filter's channel 517.
    Storage_Qdf::CQdfPacketDef* definition = m_file.F_file().F_addPacketDef(1100, 1);
    ASSERT_NE(definition, nullptr);
    ASSERT_NE(definition->F_addField("date", "", 1, Storage_Qdf::CQdfFieldDef::typeDate, 0), nullptr);
    ASSERT_NE(definition->F_addField("value", "", 1, Storage_Qdf::CQdfFieldDef::typeDword, 0), nullptr);
    // The writer hands the number of the file's channel to the filter, so the two must be the
    // same. 517 is 0x205, and its low byte fills the payload.
    Storage_Qdf::CQdfChannel* channel = m_file.F_file().F_addChannel(517, "RD", "", 1100);
    ASSERT_NE(channel, nullptr);
    m_file.P_begin();
    Storage_Qdf::CQdfFixedSizePacket packet(*definition);
    // The packet object is prepared once from the definition and reused for each call; its date is
    // set again from the given time.
    ASSERT_TRUE(m_writer.F_writeVornaPacket(*channel, packet, F_at(2.5)));
    m_vorna.m_packetAnswer = false;
    EXPECT_FALSE(m_writer.F_writeVornaPacket(*channel, packet, F_at(3)));
    EXPECT_EQ(m_notifier.F_messages(),
              (std::vector<std::string>{"2 failed to write packet for R&D output in channel RD."}));

    const auto packets = m_file.F_read<Storage_Qdf::CQdfFixedSizePacket>(517);
    // The refused call left no packet behind.
    ASSERT_EQ(packets.size(), 1u);
    Tools_DateTime::CDateTime date;
    std::uint32_t value = 0;
    EXPECT_TRUE(packets[0].F_getDate(date));
    // The date is intact although the filter filled its whole payload with 0x05, so the filter is
    // handed only the part behind the date.
    EXPECT_EQ(date.F_getTicks(), F_ticks(2.5));
    // Field 0 is the date; the filter's own fields start at index 1.
    EXPECT_TRUE(packets[0].F_getFieldDword(1, value));
    EXPECT_EQ(value, 0x05050505u); // 517 & 0xFF in every byte
}

TEST_F(PassStatusWriter, SigilWindowKeepsItsLengthAndHandsOverWhatFits)
{
    Storage_Qdf::CQdfChannel* sigil =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaSigilOutputPacketV1>(0, "SIGIL");
    Storage_Qdf::CQdfChannel* covariance =
        m_file.F_add<Storage_Qdf_Vorna::CQdfVornaSigilCovOutputPacketV1>(1, "SIGIL_COV");
    m_file.P_begin();
    CSigilDataCollector collector;
    // 10.0 times 0.2 gives the capacity of two records, one fewer than the epochs collected below.
    ASSERT_TRUE(collector.F_allocate(10.0, 0.2)); // two records
    VORNA_PrepareSigilData prepared{};
    bool covarianceReady = false;
    // A sensor the filter has no lever arm for gives nothing, though the records still read valid.
    m_vorna.m_sigilStatus = VORNA_STATUS_BAD_PARAMETER;
    EXPECT_FALSE(m_writer.F_collectSigilData(F_at(0.1), F_at(0.1), F_at(0.3), covarianceReady, collector,
                                             F_sensorCode("gps9"), prepared));
    // The refused epoch neither takes a place in the window nor marks a covariance as ready.
    EXPECT_EQ(collector.m_currentIndex, 0u);
    EXPECT_FALSE(covarianceReady);
    m_vorna.m_sigilStatus = VORNA_STATUS_OK;

    for (int epoch = 1; epoch <= 3; ++epoch)
    {
        m_vorna.m_sigil = {1,         0x10 | epoch,    0.5 * epoch, {1.0 * epoch, 2, 3},
                           {4, 5, 6}, {0.1, 0.2, 0.3}, {0, 0}};
        // Only the third epoch has a covariance flagged as valid, so covarianceReady must stay
        // false until then.
        m_vorna.m_sigilCov = {epoch == 3 ? 1 : 0, 7, 0.25, {}};
        // Each value shows its own index, so a wrong order in the result can be traced to its
        // source.
        for (int i = 0; i < 18; ++i)
            m_vorna.m_sigilCov.groups[i] = 100.0 + i;
        ASSERT_TRUE(m_writer.F_collectSigilData(F_at(epoch * 0.1), F_at(epoch * 0.1), F_at(0.3),
                                                covarianceReady, collector, F_sensorCode("gps1"), prepared));
        EXPECT_EQ(covarianceReady, epoch == 3);
    }
    // The third epoch finds the window full and is folded into the second record instead of being
    // appended. That record takes the newer time 0.3 s and position 3.0, joins the status words
    // with AND, 0x12 & 0x13 = 0x12, and adds the increments, 0.3 + 0.3 = 0.6. The first record is
    // unchanged.
    ASSERT_EQ(collector.m_currentIndex, 2u);
    const _S_sigilRecord& last = collector.F_getRecords()[1];
    EXPECT_EQ(last.time, F_ticks(0.3));
    EXPECT_EQ(last.status, 0x12 & 0x13);
    EXPECT_EQ(last.values[0], 3.0);
    EXPECT_NEAR(last.values[8], 0.6, 1e-15);
    // Z, X, Y and XZ, YZ, XY from the filter become X, Y, Z and XY, XZ, YZ.
    EXPECT_EQ(std::vector<double>(collector.F_getCovariance().values, collector.F_getCovariance().values + 6),
              (std::vector<double>{101, 102, 100, 105, 103, 104}));

    // Room for one record while two are collected. The -1.0 makes it visible whether the
    // covariance field is overwritten.
    Business_Processing_Gnss::_S_sigilData buffer[1];
    buffer[0].Sigma_xx = -1.0;
    m_writer.P_fillSigilData(buffer, 1, sigil, covariance, collector, false);
    // The count is the number of records collected, not the number that fitted into the buffer, so
    // a caller must also respect its own capacity. It is read through a static method, not from
    // the collector.
    EXPECT_EQ(Business_Processing_Gnss::IGnssEngine::F_getSigilDataCount(), 2);
    // Handing over empties the collector, which is then ready for the next window.
    EXPECT_EQ(collector.m_currentIndex, 0u);
    std::int64_t date = 0;
    // The time is stored as raw bytes in engineWords, so it is copied out instead of being read
    // through a cast pointer.
    std::memcpy(&date, buffer[0].engineWords, sizeof date);
    EXPECT_EQ(date, F_ticks(0.1));
    EXPECT_EQ(buffer[0].step, 100);
    EXPECT_EQ(buffer[0].X, 1.0);
    EXPECT_EQ(buffer[0].DeltaZ, 0.3);
    EXPECT_EQ(buffer[0].positionTimeOffset, 0.5);
    // The covariance belongs to the last record, which did not fit.
    EXPECT_EQ(buffer[0].Sigma_xx, 0.0);

    const auto sigilPackets = m_file.F_read<Storage_Qdf_Vorna::CQdfVornaSigilOutputPacketV1>(0);
    // Both records reach the file, including the one that had no room in the buffer.
    ASSERT_EQ(sigilPackets.size(), 2u);
    EXPECT_EQ(F_dateOf(sigilPackets[1]), F_ticks(0.3));
    double deltaZ = 0.0;
    EXPECT_TRUE(sigilPackets[1].F_get<"deltaZ">(deltaZ));
    EXPECT_NEAR(deltaZ, 0.6, 1e-15);
    const auto covariancePackets = m_file.F_read<Storage_Qdf_Vorna::CQdfVornaSigilCovOutputPacketV1>(1);
    // There is one covariance packet for the whole window, dated at its last record.
    ASSERT_EQ(covariancePackets.size(), 1u);
    EXPECT_EQ(F_dateOf(covariancePackets[0]), F_ticks(0.3));
    double zSd = 0.0;
    EXPECT_TRUE(covariancePackets[0].F_get<"zSd">(zSd));
    // 100 is the filter's first value, the one for Z.
    EXPECT_EQ(zSd, 100.0);
}

TEST_F(PassStatusWriter, PressureAdaptersKeepNoStatusForTheSmoothing)
{
    Application_Readers_Ins::CReaderAtmosphericPressure reader(0.0);
    Business_Inertial::CAtmosphericPressureSensor sensor;
    CJynAtmosphericPressure adapter(m_notifier, reader, sensor, true);
    // The buffer is opened first, so that the count of 0 below means that nothing was saved and
    // not that there was nowhere to save it.
    ASSERT_TRUE(adapter.F_openPassBuffer(0));
    // An adapter without a status to keep is no failure: the call returns true and the adapter's
    // buffer stays empty.
    EXPECT_TRUE(m_writer.F_saveSensorStatusesForSmoothing(F_at(1), {&adapter}));
    EXPECT_EQ(adapter.F_getPassBuffer()->F_getForwardCount(), 0);
}

} // namespace
