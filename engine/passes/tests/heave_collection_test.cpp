// The heave channels rewritten in place after the passes from the heave buffers.
#include "engine/outputs/result_files.h"
#include "engine/passes/jyn_heave_collection.h"
#include "engine/tests/engine_test_support.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Storage_Qdf_Vorna::CQdfVornaHeavePacketV1;
using Tools_DateTime::CDateTimeSpan;

namespace
{

CProcessingTime F_at(double seconds)
{
    return CProcessingTime(CDateTimeSpan(std::llround(seconds * 1e7)));
}

// The heave of the next record: m_heave in the first value, ten times it in the last.
class CScriptedHeave : public CVornaInterface
{
  public:
    VORNA_Status VORNA_GetDelayedHeave(int32_t, double* heave) override { return F_fill(heave); }
    VORNA_Status VORNA_GetRealTimeHeave(int32_t, double* heave) override { return F_fill(heave); }
    double m_heave = 0.0;

  private:
    VORNA_Status F_fill(double* heave) const
    {
        heave[0] = m_heave;
        for (int i = 1; i < 5; ++i)
            heave[i] = 0.0;
        heave[5] = 10.0 * m_heave;
        return VORNA_STATUS_OK;
    }
};

// A result file with two heave channels, "-hea" (id 0) and "-hrt" (id 1), and a channel of another
// kind between them, whose packets the pass wrote with the heave given.
class CHeaveFile
{
  public:
    CHeaveFile()
    {
        EXPECT_TRUE(m_file.F_open(m_path, 1));
        EXPECT_NE(CQdfVornaHeavePacketV1::F_createPacketDef(m_file), nullptr);
        EXPECT_NE(Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1::F_createPacketDef(m_file), nullptr);
        m_heave = m_file.F_addChannel(0, "OUT1-hea", "", CQdfVornaHeavePacketV1::kPacketDefId);
        m_realTime = m_file.F_addChannel(1, "OUT1-hrt", "", CQdfVornaHeavePacketV1::kPacketDefId);
        m_other = m_file.F_addChannel(2, "ALGO", "",
                                      Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1::kPacketDefId);
        Storage_Qdf::_S_qdfHeader header;
        P_fillResultHeader(header, "test", "1.0", m_path, Tools_DateTime::CDateTime());
        EXPECT_TRUE(m_file.F_writeHeader(header));
    }
    void P_write(Storage_Qdf::CQdfChannel& channel, double time, float heave)
    {
        CQdfVornaHeavePacketV1 packet(channel.F_getPacketDef());
        packet.F_setDate(F_at(time).F_getElapsedTime());
        packet.F_set<"userLabel">(std::string("GPS1"));
        packet.F_set<"userData">(std::uint32_t{7});
        packet.F_set<"heave">(heave);
        packet.F_set<"swaySpeed">(heave);
        ASSERT_TRUE(channel.F_writePacket(packet));
        Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1 other(m_other->F_getPacketDef());
        other.F_setDate(F_at(time).F_getElapsedTime());
        ASSERT_TRUE(m_other->F_writePacket(other));
    }
    // (heave, sway speed) of every packet of the channel, after the file is closed; the label and
    // user datum must have stayed.
    std::vector<std::pair<float, float>> F_read(std::uint16_t id)
    {
        if (m_file.F_isOpen())
        {
            EXPECT_TRUE(m_file.F_close());
        }
        Storage_Qdf::CQdfFile file;
        EXPECT_TRUE(file.F_open(m_path, 0));
        EXPECT_TRUE(file.F_readHeader());
        Storage_Qdf::CQdfChannel* channel = file.F_getChannel(id);
        CQdfVornaHeavePacketV1 packet(channel->F_getPacketDef());
        std::vector<std::pair<float, float>> values;
        std::uint32_t count = 0;
        while (channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), count))
        {
            std::string label;
            std::uint32_t userData = 0;
            float heave = 0.0f;
            float swaySpeed = 0.0f;
            EXPECT_TRUE(packet.F_get<"userLabel">(label) && packet.F_get<"userData">(userData) &&
                        packet.F_get<"heave">(heave) && packet.F_get<"swaySpeed">(swaySpeed));
            EXPECT_EQ(label, "GPS1");
            EXPECT_EQ(userData, 7u);
            values.emplace_back(heave, swaySpeed);
        }
        EXPECT_FALSE(file.F_isDamaged());
        return values;
    }

    Engine_Test::CTemporaryFolder m_folder;
    std::string m_path = m_folder.F_path("heave.qdf");
    Storage_Qdf::CQdfFile m_file;
    Storage_Qdf::CQdfChannel* m_heave = nullptr;
    Storage_Qdf::CQdfChannel* m_realTime = nullptr;
    Storage_Qdf::CQdfChannel* m_other = nullptr;
};

std::unique_ptr<CJynHeaveBuffer> F_buffer(Communication_Interface::IRizevarcessorNotification& notifier,
                                          CScriptedHeave& vorna, std::int32_t kind,
                                          const std::vector<std::pair<double, double>>& records)
{
    auto buffer = std::make_unique<CJynHeaveBuffer>(notifier, 0, kind);
    buffer->P_setVornaInterface(vorna);
    for (const auto& [time, heave] : records)
    {
        vorna.m_heave = heave;
        EXPECT_TRUE(buffer->F_appendRecord(F_at(time)));
    }
    return buffer;
}

TEST(HeaveCollection, PacketsTakeTheBufferInterpolatedAtTheirDates)
{
    Engine_Test::CRecordingNotifier notifier;
    CScriptedHeave vorna;
    CHeaveFile file;
    // The pass wrote its own heave, 9 m, everywhere.
    for (const double time : {9.9, 10.0, 10.05, 10.2, 10.3, 10.4})
        file.P_write(*file.m_heave, time, 9.0f);
    auto buffer = F_buffer(notifier, vorna, CJynHeaveBuffer::s_delayed, {{10.0, 0.1}, {10.2, 0.3}});

    ASSERT_TRUE(F_collectHeave(file.m_heave, *buffer, true, "OUT1", notifier));
    // An output without that channel has nothing to collect.
    EXPECT_TRUE(F_collectHeave(nullptr, *buffer, false, "OUT1", notifier));
    // The file goes on where it was: a packet appended now lies after the others.
    file.P_write(*file.m_heave, 10.5, 9.0f);

    const auto values = file.F_read(0);
    ASSERT_EQ(values.size(), 7u);
    // Before the first record: zeros; at a record: its values; between: interpolated; after the
    // last record: as the pass wrote them.
    const std::vector<float> heave = {0.0f, 0.1f, 0.15f, 0.3f, 9.0f, 9.0f, 9.0f};
    for (std::size_t i = 0; i < heave.size(); ++i)
    {
        EXPECT_NEAR(values[i].first, heave[i], 1e-6) << i;
        EXPECT_NEAR(values[i].second, i < 4 ? 10.0f * heave[i] : 9.0f, 1e-5) << i;
    }
    EXPECT_EQ(notifier.F_messages(),
              (std::vector<std::string>{"0     collecting heave data to output 'OUT1'",
                                        "0     2 heave packets of output 'OUT1' lie after the end of the "
                                        "delayed heave and keep their values."}));
    EXPECT_EQ(notifier.F_progress(), (std::vector<float>{0.0f, 0.0f}));
}

TEST(HeaveCollection, EachAlgorithmTakesItsBuffers)
{
    struct _S_case
    {
        const char* name;
        std::int32_t algorithm;
        float heave;    // of "-hea" after the collection
        float realTime; // of "-hrt"
        bool consumed;  // the slot's buffers freed
    };
    const std::vector<_S_case> cases = {
        {"basic: the delayed heave, -hrt keeps the pass's real-time heave", 0, 0.5f, 2.0f, true},
        {"gyrocompass: as basic", 2, 0.5f, 2.0f, true},
        {"optimized: delayed and real-time heave", 1, 0.5f, 0.25f, true},
        {"another algorithm: nothing", 3, 2.0f, 2.0f, false},
    };
    for (const _S_case& test : cases)
    {
        Engine_Test::CRecordingNotifier notifier;
        CScriptedHeave vorna;
        CHeaveFile file;
        file.P_write(*file.m_heave, 1.0, 2.0f);
        file.P_write(*file.m_realTime, 1.0, 2.0f);
        THeaveBufferMap buffers;
        buffers[0].m_delayed = F_buffer(notifier, vorna, CJynHeaveBuffer::s_delayed, {{1.0, 0.5}});
        buffers[0].m_realTime = F_buffer(notifier, vorna, CJynHeaveBuffer::s_realTime, {{1.0, 0.25}});
        // A target of another slot has no buffers and is passed.
        const std::vector<_S_heaveTarget> targets = {{"OUT0", 4, nullptr, nullptr},
                                                     {"OUT1", 0, file.m_heave, file.m_realTime}};
        EXPECT_TRUE(F_integrateHeave(test.algorithm, targets, buffers, notifier)) << test.name;
        EXPECT_EQ(buffers.empty(), test.consumed) << test.name;
        EXPECT_EQ(file.F_read(0).at(0).first, test.heave) << test.name;
        EXPECT_EQ(file.F_read(1).at(0).first, test.realTime) << test.name;
    }
}

} // namespace
