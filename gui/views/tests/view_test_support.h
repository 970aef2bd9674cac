#pragma once

#include "business/data_model/adaptor_library.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/1d_graphic_sheet.h"
#include "gui/framework/base_document.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/tests/qdf_test_support.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ViewTest
{
constexpr int64_t c_second = 10000000;

// One packet of the test channel "NAV": a date, a heading (double), three position SDs (float), a
// status word (int, nature "enum"), a mode (byte, usable as a layer field) and a level (short).
struct S_sample
{
    int64_t ticks = 0;
    double heading = 0.0;
    float sd[3] = {0, 0, 0};
    int32_t status = 0;
    uint8_t mode = 0;
    int16_t level = 0;
};

inline constexpr uint32_t c_payloadSize = 8 + 8 + 12 + 4 + 1 + 2;

inline std::vector<uint8_t> F_payload(const S_sample& sample)
{
    std::vector<uint8_t> payload(c_payloadSize);
    uint8_t* p = payload.data();
    Storage_Qdf::P_putLe64(p, static_cast<uint64_t>(sample.ticks));
    uint64_t bits = 0;
    std::memcpy(&bits, &sample.heading, 8);
    Storage_Qdf::P_putLe64(p + 8, bits);
    for (int i = 0; i < 3; ++i)
    {
        uint32_t single = 0;
        std::memcpy(&single, &sample.sd[i], 4);
        Storage_Qdf::P_putLe32(p + 16 + 4 * i, single);
    }
    Storage_Qdf::P_putLe32(p + 28, static_cast<uint32_t>(sample.status));
    p[32] = sample.mode;
    Storage_Qdf::P_putLe16(p + 33, static_cast<uint16_t>(sample.level));
    return payload;
}

// Writes the samples as channel "NAV" (and an empty channel "EMPTY"); a packet too short for the
// channel's definition goes before the sample of index shortPacketAt.
inline void P_writeMission(const std::string& path, const std::vector<S_sample>& samples,
                           std::size_t shortPacketAt = static_cast<std::size_t>(-1))
{
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 1));
    Storage_Qdf::CQdfPacketDef* def = file.F_addPacketDef(40, 1);
    using Storage_Qdf::CQdfFieldDef;
    def->F_addField("date", "Date", 1, CQdfFieldDef::typeDate, 11);
    def->F_addField("heading", "Heading, deg", 1, CQdfFieldDef::typeDouble, 16);
    def->F_addField("sdNorth", "SD north, m", 1, CQdfFieldDef::typeFloat, 3);
    def->F_addField("sdEast", "SD east, m", 1, CQdfFieldDef::typeFloat, 3);
    def->F_addField("sdDown", "SD down, m", 1, CQdfFieldDef::typeFloat, 3);
    def->F_addField("status", "Status", 1, CQdfFieldDef::typeInt, 22);
    def->F_addField("mode", "Mode", 1, CQdfFieldDef::typeByte, 0);
    def->F_addField("level", "Level", 1, CQdfFieldDef::typeShort, 0);
    ASSERT_NE(file.F_addChannel(1, "NAV", "navigation", 40), nullptr);
    ASSERT_NE(file.F_addChannel(2, "EMPTY", "nothing", 40), nullptr);
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator("test", "1.0", "mission.qdf");
    ASSERT_TRUE(file.F_writeHeader(header));
    for (std::size_t index = 0; index < samples.size(); ++index)
    {
        if (index == shortPacketAt)
        {
            const std::vector<uint8_t> shortPayload(12, 0);
            ASSERT_TRUE(file.F_writePacket(1, shortPayload.data(), 12));
        }
        const std::vector<uint8_t> payload = F_payload(samples[index]);
        ASSERT_TRUE(file.F_writePacket(1, payload.data(), c_payloadSize));
    }
    ASSERT_TRUE(file.F_close());
}

// A document with a project, as the application's would be.
class CTestDocument : public Application_Base::CBaseDocument
{
  public:
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
    mutable Business_Project::CAdaptorLibrary m_library;
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    // Every data file's time offset fixed, as the processing project keeps those of its results.
    bool m_fixedOffsets = false;
    bool F_isTimeOffsetChangeable(const Business_Processing::CQdfDataFile* file,
                                  const std::string& channel) const override
    {
        return !m_fixedOffsets && CBaseDocument::F_isTimeOffsetChangeable(file, channel);
    }

  protected:
    Business_Project::CAdaptorLibrary* F_getAdaptorLibrary() const override { return &m_library; }
};

// One application per test: each test starts from a fresh GUI state.
class CGuiTest : public ::testing::Test
{
  protected:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }
    int m_argc = 1;
    char m_name[8] = "views";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

inline Business_Processing::CProcessingTime F_time(double seconds)
{
    Tools_DateTime::CDateTimeSpan span;
    span.P_setSeconds(seconds);
    return Business_Processing::CProcessingTime(span);
}

inline Business_Processing::CProcessingPeriod F_period(double start, double end)
{
    Business_Processing::CProcessingPeriod period;
    period.P_setStart(F_time(start));
    period.P_setEnd(F_time(end));
    return period;
}

} // namespace ViewTest
