// The evaluation of each value of the report: numbers of every kind, the status scale of recordings
// and of processed files, the operating modes, and the alignment flags.
#include "analyser/trackscan_worker_thread.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace
{

using namespace Application_Trackscan;
using Business_DataIO::CValue;

class CNoNotifier : public Communication_Interface::IExporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override {}
};

class ValueEvaluation : public testing::Test
{
  protected:
    CValue F_dword(uint32_t value)
    {
        CValue v;
        v.P_setDword(value);
        return v;
    }
    CValue F_float(float value)
    {
        CValue v;
        v.P_setFloat(value);
        return v;
    }

    CNoNotifier m_notifier;
    CTrackscanWorkerThread m_worker{m_notifier, nullptr};
    _S_runState m_run;
    _S_recordState m_record;
};

TEST_F(ValueEvaluation, NumbersOfEveryKind)
{
    float number = 0;
    CValue value;
    value.P_setChar(-3);
    EXPECT_TRUE(m_worker.F_evaluateValue(0, value, number, m_run, m_record));
    EXPECT_EQ(number, -3.0F);
    value.P_setDouble(2.5);
    EXPECT_TRUE(m_worker.F_evaluateValue(0, value, number, m_run, m_record));
    EXPECT_EQ(number, 2.5F);
    value.P_setString("text");
    EXPECT_FALSE(m_worker.F_evaluateValue(0, value, number, m_run, m_record));
    EXPECT_FALSE(m_worker.F_evaluateValue(0, CValue(), number, m_run, m_record));
}

TEST_F(ValueEvaluation, RecordingStatusBitsAndPairing)
{
    m_worker.F_getSensorTable()["GPS_1"].m_present = true;
    m_worker.F_getSensorTable()["DVL_BT_1"].m_present = true;
    const struct
    {
        int m_key;
        uint32_t m_word;
        float m_status;
    } cases[] = {
        {19, 0x3000, 2.0F}, {19, 0xB000, 1.0F}, {19, 0x1000, 1.0F},
        {19, 0x2000, 0.0F}, {25, 0x300, 2.0F},  {25, 0x900, 1.0F},
    };
    for (const auto& c : cases)
    {
        float number = -1;
        _S_recordState record;
        EXPECT_TRUE(m_worker.F_evaluateValue(c.m_key, F_dword(c.m_word), number, m_run, record));
        EXPECT_EQ(number, c.m_status) << c.m_key << " " << std::hex << c.m_word;
        EXPECT_TRUE(record.m_sensorFlag);
    }
    // A used GPS and a used DVL in one record: both aiding kinds, pairing code 3.
    float number = 0;
    EXPECT_TRUE(m_worker.F_evaluateValue(19, F_dword(0x3000), number, m_run, m_record));
    EXPECT_TRUE(m_worker.F_evaluateValue(25, F_dword(0x300), number, m_run, m_record));
    EXPECT_TRUE(m_worker.F_evaluateValue(41, F_dword(0), number, m_run, m_record));
    EXPECT_EQ(number, 3.0F);
    // The status of a sensor the recording lacks is refused.
    EXPECT_FALSE(m_worker.F_evaluateValue(22, F_dword(0x3), number, m_run, m_record));
    EXPECT_FALSE(m_record.m_sensorFlag);
    EXPECT_EQ(m_worker.F_getSensorTable().count("DVL_WT_1"), 0U);
}

TEST_F(ValueEvaluation, ProcessedFileStatusScalesAndWorstValue)
{
    m_worker.F_getSensorTable()["GPS_1"].m_present = true;
    m_worker.F_getSensorTable()["DEPTH"].m_present = true;
    m_worker.P_setFileKind(true, true, false);
    float number = 0;
    // Standard status 1, 3, 0 in one record give 2, 1, 0: each the minimum so far.
    for (const auto& [word, status] : {std::pair{1U, 2.0F}, {3U, 1.0F}, {0U, 0.0F}})
    {
        EXPECT_TRUE(m_worker.F_evaluateValue(19, F_dword(word), number, m_run, m_record));
        EXPECT_EQ(number, status);
    }
    // The depth sensor keeps no worst value; user status 5 gives 2.
    m_worker.P_setFileKind(true, false, true);
    EXPECT_TRUE(m_worker.F_evaluateValue(29, F_dword(5), number, m_run, m_record));
    EXPECT_EQ(number, 2.0F);
    // Operating modes of a processed file.
    const struct
    {
        int m_key;
        uint32_t m_word;
        float m_mode;
    } modes[] = {{30, 5, 2.0F}, {30, 4, 1.0F}, {30, 1, 0.0F}, {30, 7, 3.0F}};
    for (const auto& mode : modes)
    {
        EXPECT_TRUE(m_worker.F_evaluateValue(mode.m_key, F_dword(mode.m_word), number, m_run, m_record));
        EXPECT_EQ(number, mode.m_mode) << mode.m_word;
    }
    // A status held as a real: its whole part is the word.
    _S_recordState fresh;
    EXPECT_TRUE(m_worker.F_evaluateValue(19, F_float(2.0F), number, m_run, fresh));
    EXPECT_EQ(number, 2.0F);
}

TEST_F(ValueEvaluation, AlignmentFlagsMoveOneWay)
{
    float number = 0;
    m_run.m_fogLimit = 0.15F;
    CValue latitude;
    latitude.P_setDouble(60.0);
    EXPECT_TRUE(m_worker.F_evaluateValue(1, latitude, number, m_run, m_record));
    EXPECT_NEAR(m_run.m_latitudeCosine, 0.5F, 1e-6);
    EXPECT_TRUE(m_worker.F_evaluateValue(16, F_float(6.0F), number, m_run, m_record));
    EXPECT_TRUE(m_run.m_initialAlignment);
    EXPECT_FALSE(m_run.m_headingPerformance);
    EXPECT_TRUE(m_worker.F_evaluateValue(16, F_float(0.2F), number, m_run, m_record));
    EXPECT_TRUE(m_run.m_headingPerformance);

    // A run whose first heading value is already small never has an initial alignment.
    _S_runState small;
    EXPECT_TRUE(m_worker.F_evaluateValue(16, F_float(0.1F), number, small, m_record));
    EXPECT_TRUE(m_worker.F_evaluateValue(16, F_float(9.0F), number, small, m_record));
    EXPECT_TRUE(small.m_headingPerformance);
    EXPECT_FALSE(small.m_initialAlignment);

    // IMU errors, rough alignment and ZUPT.
    EXPECT_TRUE(m_worker.F_evaluateValue(4, F_dword(0), number, m_run, m_record));
    EXPECT_EQ(m_run.m_imuState, 0);
    EXPECT_TRUE(m_worker.F_evaluateValue(4, F_dword(8), number, m_run, m_record));
    EXPECT_TRUE(m_worker.F_evaluateValue(4, F_dword(0), number, m_run, m_record));
    EXPECT_EQ(m_run.m_imuState, 1);
    EXPECT_TRUE(m_worker.F_evaluateValue(43, F_dword(0x10000), number, m_run, m_record));
    EXPECT_FALSE(m_run.m_staticRoughAlignment);
    EXPECT_TRUE(m_worker.F_getSensorTable()["ZUPT"].m_present);
    EXPECT_TRUE(m_worker.F_evaluateValue(42, F_dword(0), number, m_run, m_record));
    EXPECT_FALSE(m_run.m_roughAlignment);
    EXPECT_TRUE(m_worker.F_evaluateValue(5, F_dword(0), number, m_run, m_record));
    EXPECT_TRUE(m_run.m_utc);
    EXPECT_EQ(number, 1.0F);
}

} // namespace

// The IMU check's values: whole counts and the increments an IMU gives pass; a NaN, an infinity, a
// value beyond 1e4 and a subnormal float (the bits of a small integer count read as a float) fail.
TEST_F(ValueEvaluation, ImuValuesThatNoImuGives)
{
    const auto value = [](auto set)
    {
        CValue v;
        set(v);
        return v;
    };
    const struct
    {
        const char* why;
        CValue value;
        bool measurable;
    } rows[] = {
        {"zero", value([](CValue& v) { v.P_setFloat(0.0F); }), true},
        {"an increment", value([](CValue& v) { v.P_setFloat(-1.745e-7F); }), true},
        {"1e4", value([](CValue& v) { v.P_setDouble(1.0e4); }), true},
        {"a whole count", value([](CValue& v) { v.P_setInt(2147483647); }), true},
        {"not a number", value([](CValue& v) { v.P_setFloat(std::nanf("")); }), false},
        {"infinite", value([](CValue& v) { v.P_setDouble(-INFINITY); }), false},
        {"beyond 1e4", value([](CValue& v) { v.P_setFloat(-1.5e4F); }), false},
        {"the bits of count 36", value([](CValue& v) { v.P_setFloat(std::bit_cast<float>(36)); }), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CTrackscanWorkerThread::F_isMeasurableImuValue(row.value), row.measurable) << row.why;
}
