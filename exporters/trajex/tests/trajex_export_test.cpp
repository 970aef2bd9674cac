// Trajex's export run in process on QDF files shaped like the engine's results; the SBET and
// accuracy files read back by a reader of the published layout.
#include "exporters/common/tests/fixtures/exporter_test_support.h"
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "exporters/trajex/tests/sbet_reader.h"
#include "exporters/trajex/trajex_worker_thread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

using namespace Exporters_Test;
using namespace Trajex_Test;
using Application_Exporters::E_exportResult;
using Application_Trajex::_S_trajexParameters;
using Application_Trajex::CTrajexWorkerThread;
using Storage_Qdf::_S_qdfFieldLayout;

namespace
{

// Written out here rather than taken from the exporter's own constant, so the expected values do
// not depend on it.
constexpr double c_toRadians = 3.141592653589793 / 180.0;
// Dates in the result files count ticks of 100 ns, ten million to the second.
constexpr std::int64_t c_second = 10000000;

Tools_DateTime::CDateTime F_origin()
{
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 1, 15, 9, 30, 15, 5000000); // a Friday
    return origin;
}

// The test framework builds a new fixture object for each test, so messages never carry over from
// one test to another. F_messages and F_countOf need an earlier F_export, which creates the
// notifier they read.
class TrajexExportTest : public ::testing::Test
{
  protected:
    TrajexExportTest() : m_folder("trajex") {}

    // Runs one export; the parameters get the input, output and channel given.
    E_exportResult F_export(_S_trajexParameters parameters, const std::string& settings = "")
    {
        // The parameters are a copy: defaults filled in here do not reach the caller, who can
        // change one field and export again with the same object.
        if (parameters.inputPath.empty())
            parameters.inputPath = m_folder.F_path("result.qdf");
        if (parameters.outputPath.empty())
            parameters.outputPath = m_folder.F_path("run.out");
        if (parameters.channel.empty())
            parameters.channel = F_navigationChannel("demo");
        const std::string settingsPath = m_folder.F_path("Trajex.conf.xml");
        // The file is written only when settings are given, and it stays in the folder, so a later
        // export in the same test would read it too.
        if (!settings.empty())
            std::ofstream(settingsPath) << settings;
        // A new notifier for each run keeps the messages of the last export only. It is a member
        // because the tests read it after the worker, a local that refers to it, is gone.
        m_notifier = std::make_unique<CRecordingNotifier>();
        CTrajexWorkerThread worker(*m_notifier);
        worker.P_setSettingsPath(settingsPath);
        worker.P_setParameters(parameters);
        EXPECT_TRUE(F_runToEnd(worker));
        // Checked on every export, so a failed or incomplete run must also bring the progress to
        // 100.
        EXPECT_EQ(m_notifier->F_lastProgress(), 100.0F);
        return worker.F_getResult();
    }
    std::vector<std::string> F_messages() const { return m_notifier->F_messages(); }
    std::size_t F_countOf(const std::string& text) const
    {
        std::size_t count = 0;
        // The comparison adds 1 for an equal message and 0 otherwise; the whole text must match,
        // including the leading digit.
        for (const std::string& message : m_notifier->F_messages())
            count += message == text;
        return count;
    }

    // A channel "NAV" of the layout, with one packet per row of values (the date first).
    void P_writeChannel(std::span<const _S_qdfFieldLayout> layout,
                        const std::vector<std::vector<double>>& rows)
    {
        CResultFileWriter writer(m_folder.F_path("result.qdf"));
        // An ASSERT leaves only this helper, which is why it returns void; the calling test goes
        // on after a failure here.
        ASSERT_TRUE(writer.F_declare(201, 1, layout));
        // The rows below are written to channel index 0, so the channel must have received that
        // index.
        ASSERT_EQ(writer.F_addChannel("NAV", 201), 0);
        for (const auto& row : rows)
            ASSERT_TRUE(writer.F_writeValues(0, row));
    }

    CScratchFolder m_folder;
    std::unique_ptr<CRecordingNotifier> m_notifier;
};

// Short names for the field types, to keep the layout tables below readable.
constexpr std::uint8_t D = Storage_Qdf::CQdfFieldDef::typeDate;
constexpr std::uint8_t R = Storage_Qdf::CQdfFieldDef::typeDouble;
constexpr std::uint8_t F = Storage_Qdf::CQdfFieldDef::typeFloat;

// date, latitude, longitude, altitude, heading, roll, pitch, north, east and up speeds.
const _S_qdfFieldLayout c_plainLayout[] = {
    {"date", D, 1, 0, "d"},
    {"lat", R, 1, Storage_Qdf::natureLatitude, "d"},
    {"lon", R, 1, Storage_Qdf::natureLongitude, "d"},
    {"alt", R, 1, Storage_Qdf::natureAltitude, "d"},
    {"hdg", R, 1, Storage_Qdf::natureAttitude, "d"},
    {"rol", R, 1, Storage_Qdf::natureAttitude, "d"},
    {"pit", R, 1, Storage_Qdf::natureAttitude, "d"},
    {"vn", R, 1, Storage_Qdf::natureLinearSpeed, "d"},
    {"ve", R, 1, Storage_Qdf::natureLinearSpeed, "d"},
    {"vu", R, 1, Storage_Qdf::natureLinearSpeed, "d"},
};

TEST_F(TrajexExportTest, TheDemoResultGivesTheSmoothedTrajectory)
{
    // 300 points should give 300 * 136 = 40800 bytes of trajectory and 300 * 80 = 24000 bytes of
    // accuracy.
    const std::vector<_S_trajectoryPoint> points = F_demoTrajectory(300);
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), points, F_origin()));
    _S_trajexParameters parameters;
    parameters.accuracyFile = true;
    ASSERT_EQ(F_export(parameters), E_exportResult::succeeded);
    // Messages start with a level digit. Searching backwards from position 0 matches only at the
    // start, so this refuses level 2 without being misled by a "2 " inside a text.
    for (const std::string& message : F_messages())
        EXPECT_EQ(message.rfind("2 ", 0), std::string::npos) << message;

    const auto records = F_readRecords<17>(F_readFile(m_folder.F_path("run.out")));
    const auto accuracy = F_readRecords<10>(F_readFile(m_folder.F_path("smrmsg_run.out")));
    // The reader drops an incomplete last record, because it divides the size by the record
    // length; only the byte count reveals stray bytes at the end.
    EXPECT_EQ(F_readFile(m_folder.F_path("run.out")).size(), points.size() * 136);
    EXPECT_EQ(F_readFile(m_folder.F_path("smrmsg_run.out")).size(), points.size() * 80);
    // These must stop the test, since the loop indexes both vectors by point number.
    ASSERT_EQ(records.size(), points.size());
    ASSERT_EQ(accuracy.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const _S_trajectoryPoint& p = points[i];
        const auto& r = records[i];
        SCOPED_TRACE(i);
        // Friday 09:30:15.5 of the origin's week, plus the packet's date.
        EXPECT_NEAR(r[recordTime], 5 * 86400 + 34215.5 + static_cast<double>(p.ticks) / 1e7, 1e-6);
        EXPECT_DOUBLE_EQ(r[latitude], p.latitude * c_toRadians);
        EXPECT_DOUBLE_EQ(r[longitude], p.longitude * c_toRadians);
        // Without a setting, the height is the one above the ellipsoid; the next test selects the
        // other.
        EXPECT_DOUBLE_EQ(r[height], p.ellipsoidHeight);
        EXPECT_DOUBLE_EQ(r[roll], p.roll * c_toRadians);
        // The record's pitch has the opposite sign to the result's: a pitch of 10 degrees is
        // written as -10 degrees, in radians.
        EXPECT_DOUBLE_EQ(r[pitch], -p.pitch * c_toRadians);
        EXPECT_DOUBLE_EQ(r[heading], p.heading * c_toRadians);
        // Fields 10 to 16, the wander angle, the accelerations and the angular rates, are written
        // as zeros.
        for (int zero = wander; zero < 17; ++zero)
            EXPECT_EQ(r[static_cast<std::size_t>(zero)], 0.0);
        // The velocity in the body's axes: its length is the speed's, its first axis the heading.
        EXPECT_NEAR(std::hypot(r[xVelocity], r[yVelocity], r[zVelocity]),
                    std::hypot(p.speedNorth, p.speedEast, p.speedUp), 1e-9);
        // The velocity uses the pitch with its own sign, not the negated one that goes into the
        // record, so the expected value starts from the point and not from r[pitch].
        const double h = p.heading * c_toRadians;
        const double pt = p.pitch * c_toRadians;
        EXPECT_NEAR(r[xVelocity],
                    std::cos(pt) * (std::cos(h) * p.speedNorth + std::sin(h) * p.speedEast) -
                        std::sin(pt) * p.speedUp,
                    1e-9);

        const auto& a = accuracy[i];
        // Compared exactly: both files must hold the same double, so that their records can be
        // paired by time.
        EXPECT_EQ(a[accuracyTime], r[recordTime]);
        EXPECT_DOUBLE_EQ(a[northSd], p.northingSd);
        EXPECT_DOUBLE_EQ(a[eastSd], p.eastingSd);
        EXPECT_DOUBLE_EQ(a[heightSd], p.heightSd);
        EXPECT_DOUBLE_EQ(a[northSpeedSd], p.speedNorthSd);
        EXPECT_DOUBLE_EQ(a[eastSpeedSd], p.speedEastSd);
        EXPECT_DOUBLE_EQ(a[upSpeedSd], p.speedUpSd);
        // Degrees become arc minutes here, not radians as in the trajectory: 0.01 degrees gives
        // 0.6.
        EXPECT_DOUBLE_EQ(a[rollSd], p.rollSd * 60);
        EXPECT_DOUBLE_EQ(a[pitchSd], p.pitchSd * 60);
        EXPECT_DOUBLE_EQ(a[headingSd], p.headingSd * 60);
    }
}

TEST_F(TrajexExportTest, SettingsChooseTheSecondHeightAndWindowDecimationAndDaySecondsApply)
{
    const std::vector<_S_trajectoryPoint> points = F_demoTrajectory(100);
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), points, F_origin()));
    _S_trajexParameters parameters;
    parameters.timeReference = Storage_Sbet::E_timeReference::daySeconds;
    // The points are 0.1 s apart, so 2 s is point 20 and 5 s is point 50.
    parameters.selection.from = Tools_DateTime::CDateTimeSpan(2 * c_second);
    parameters.selection.to = Tools_DateTime::CDateTimeSpan(5 * c_second);
    parameters.selection.decimation = 3;
    ASSERT_EQ(F_export(parameters, "<configuration><general><useOrthometricHeight>true</useOrthometricHeight>"
                                   "</general></configuration>"),
              E_exportResult::succeeded);
    const auto records = F_readRecords<17>(F_readFile(m_folder.F_path("run.out")));
    // Packets 20 to 50 of the window, one in three.
    ASSERT_EQ(records.size(), 11u);
    for (std::size_t k = 0; k < records.size(); ++k)
    {
        // The decimation counts from the first packet inside the window, not from the start of the
        // file, hence the offset of 20.
        const _S_trajectoryPoint& p = points[20 + 3 * k];
        // Day seconds leave out the 5 * 86400 s that the week reference adds for a Friday.
        EXPECT_NEAR(records[k][recordTime], 34215.5 + static_cast<double>(p.ticks) / 1e7, 1e-6);
        EXPECT_DOUBLE_EQ(records[k][height], p.orthometricHeight);
    }
    // The window ends at 5 s, after the first packet at 0 s, so this warning would be wrong here.
    EXPECT_EQ(
        F_countOf(
            "1 the value of the /to argument is lower than the timestamp of the first data in the channel."),
        0u);
}

TEST_F(TrajexExportTest, ChannelLayoutsAndTheirWarnings)
{
    // The first row has a longitude of 190 degrees to test the wrap and a pitch of 10 degrees to
    // test the sign. Dates are in ticks, so the second packet is at 1 s.
    P_writeChannel(c_plainLayout, {{0, 45, 190, 12, 90, 0, 10, 0, 1, 0}, {1e7, 46, 5, 13, 0, 0, 0, 1, 0, 0}});
    _S_trajexParameters parameters;
    parameters.channel = "NAV";
    // This file has no UTC channel; the origin given as a parameter takes its place, so no message
    // about internal time is expected.
    parameters.utcOrigin = F_origin();
    ASSERT_EQ(F_export(parameters), E_exportResult::succeeded);
    EXPECT_TRUE(F_messages().empty());
    auto records = F_readRecords<17>(F_readFile(m_folder.F_path("run.out")));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_DOUBLE_EQ(records[0][latitude], 0.7853981633974483);
    // 190 degrees is brought into the range of -180 to 180 degrees: 190 - 360 = -170.
    EXPECT_DOUBLE_EQ(records[0][longitude], -170 * c_toRadians);
    EXPECT_DOUBLE_EQ(records[0][pitch], -0.17453292519943295);
    // The packet's date is 0, so its time is the origin itself: Friday 09:30:15.5 in week seconds.
    EXPECT_NEAR(records[0][recordTime], 466215.5, 1e-9);

    parameters.accuracyFile = true;
    ASSERT_EQ(F_export(parameters), E_exportResult::succeeded);
    // The run still succeeds without any deviation field. The comparison covers the order and the
    // level too: 1 for the position, 0 for attitude and speed.
    EXPECT_EQ(F_messages(),
              (std::vector<std::string>{
                  "1 position standard deviation field are missing.",
                  "0 attitude standard deviation field are missing. Standard deviation on attitude will "
                  "not be available in the output file.",
                  "0 speed standard deviation field are missing. Standard deviation on speed will not "
                  "be available in the output file."}));
    const auto accuracy = F_readRecords<10>(F_readFile(m_folder.F_path("smrmsg_run.out")));
    ASSERT_EQ(accuracy.size(), 2u);
    // Field 0 is the time and is left out; the nine deviations the channel lacks are written as
    // zeros.
    for (std::size_t v = 1; v < 10; ++v)
        EXPECT_EQ(accuracy[1][v], 0.0);
}

TEST_F(TrajexExportTest, DepthsAreNegatedAndOutOfRangeLatitudesSkipped)
{
    const _S_qdfFieldLayout layout[] = {
        {"date", D, 1, 0, "d"},
        {"lat", F, 1, Storage_Qdf::natureLatitude, "d"},
        {"lon", F, 1, Storage_Qdf::natureLongitude, "d"},
        {"depth", F, 1, Storage_Qdf::natureImmersion, "d"},
    };
    // Rows two, four and five must be dropped: a latitude of 95, a latitude that is not a number,
    // and a depth that is not a number. The first and third remain.
    P_writeChannel(layout, {{0, 45, 5, 12.5},
                            {1e7, 95, 5, 1},
                            {2e7, -45, 5, 1},
                            {3e7, std::nan(""), 5, 1},
                            {4e7, 45, 5, std::nan("")}});
    _S_trajexParameters parameters;
    parameters.channel = "NAV";
    // Records left out make the run incomplete (exit code 4).
    ASSERT_EQ(F_export(parameters), E_exportResult::incomplete);
    const auto records = F_readRecords<17>(F_readFile(m_folder.F_path("run.out")));
    ASSERT_EQ(records.size(), 2u);
    // A depth counts downwards and a height upwards, so 12.5 becomes -12.5.
    EXPECT_DOUBLE_EQ(records[0][height], -12.5);
    EXPECT_DOUBLE_EQ(records[1][latitude], -45 * c_toRadians);
    // No UTC origin: the file's own time, said once.
    EXPECT_DOUBLE_EQ(records[1][recordTime], 2.0);
    EXPECT_EQ(
        F_countOf(
            "0 no valid UTC data has been found in the first 200 packets of the input file. Internal time "
            "will be used."),
        1u);
    // One message sums up the three dropped packets and gives the time of the first, 1e7 ticks or
    // 1.000 s.
    EXPECT_EQ(
        F_countOf("1 3 packet(s) with a latitude beyond 90 degrees or a value that is not a number were "
                  "skipped, the first at file time 1.000 s."),
        1u);
}

TEST_F(TrajexExportTest, AChannelWithoutHeightIsRefusedWithoutOutput)
{
    // The heading after the longitude must not be taken for a height; fields are told apart by
    // their nature, not their position.
    const _S_qdfFieldLayout layout[] = {
        {"date", D, 1, 0, "d"},
        {"lat", R, 1, Storage_Qdf::natureLatitude, "d"},
        {"lon", R, 1, Storage_Qdf::natureLongitude, "d"},
        {"hdg", R, 1, Storage_Qdf::natureAttitude, "d"},
    };
    P_writeChannel(layout, {{0, 45, 5, 1}});
    _S_trajexParameters parameters;
    parameters.channel = "NAV";
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    const std::string notWritten =
        "0 the export did not complete: the output file " + m_folder.F_path("run.out") + " was not written.";
    // The error that gives the cause comes first, then the statement that no output was written.
    EXPECT_EQ(F_messages(),
              (std::vector<std::string>{"2 no altitude or depth field found after the longitude field, the "
                                        "trajectory cannot be exported without a height.",
                                        notWritten}));
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("run.out")));

    // An unknown channel fails in the same way, with its own cause before the same closing
    // message.
    parameters.channel = "NONE";
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    EXPECT_EQ(F_messages(),
              (std::vector<std::string>{"2 cannot find the channel NONE in the input file.", notWritten}));
}

// The output is never the input, however it is named; the input stays as it was.
TEST_F(TrajexExportTest, TheInputIsNeverReplaced)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(20), F_origin()));
    const std::string before = F_readFile(m_folder.F_path("result.qdf"));
    // The hard link is the same file under an unrelated name, so comparing paths alone would not
    // recognise it.
    std::filesystem::create_hard_link(m_folder.F_path("result.qdf"), m_folder.F_path("link.out"));
    for (const std::string& output : {m_folder.F_path("result.qdf"), m_folder.F_path("link.out")})
    {
        _S_trajexParameters parameters;
        parameters.outputPath = output;
        EXPECT_EQ(F_export(parameters), E_exportResult::failed);
        // The message gives the output name as the caller wrote it, even for the link, beside the
        // input's name.
        EXPECT_EQ(F_countOf("2 the output file " + output + " is the input file " +
                            m_folder.F_path("result.qdf") + ", it is not replaced."),
                  1u);
    }
    // The accuracy file's name may hit the input too.
    std::filesystem::copy_file(m_folder.F_path("result.qdf"), m_folder.F_path("in.qdf"));
    // The output in2.qdf is harmless in itself, but its accuracy file would be smrmsg_in2.qdf,
    // which leads through this link to the input.
    std::filesystem::create_symlink(m_folder.F_path("in.qdf"), m_folder.F_path("smrmsg_in2.qdf"));
    _S_trajexParameters parameters;
    parameters.inputPath = m_folder.F_path("in.qdf");
    parameters.outputPath = m_folder.F_path("in2.qdf");
    parameters.accuracyFile = true;
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    // The conflict on the accuracy file stops the whole export: the trajectory file is not left
    // behind either.
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("in2.qdf")));
    // Compared byte by byte, since an input emptied or partly overwritten would still exist.
    EXPECT_EQ(F_readFile(m_folder.F_path("result.qdf")), before);
    EXPECT_EQ(F_readFile(m_folder.F_path("in.qdf")), before);
}

// Damaged or cut inputs: the export goes on with what the file still holds, says what it lost,
// file, bytes and reason, and ends incomplete (exit code 4); the records it writes are exactly the
// sound ones, none with a wrong date.
TEST_F(TrajexExportTest, DamagedInputsAreExportedAsFarAsSoundAndTheLossesSaid)
{
    // The kept lists below hold indices into this trajectory, so it must match the one from which
    // the damaged files were made.
    const std::vector<_S_trajectoryPoint> points = F_demoTrajectory(300);
    for (const _S_damagedResult& damaged : F_writeDamagedResults(m_folder.F_folder().string(), F_origin()))
    {
        SCOPED_TRACE(damaged.name);
        _S_trajexParameters parameters;
        parameters.inputPath = damaged.path;
        parameters.timeReference = Storage_Sbet::E_timeReference::daySeconds;
        EXPECT_EQ(F_export(parameters), E_exportResult::incomplete);
        std::vector<std::string> warnings;
        // Only messages about the input file are gathered, without their "1 " prefix, because the
        // expected texts have no level digit.
        for (const std::string& message : F_messages())
            if (message.rfind("1 the input file ", 0) == 0)
                warnings.push_back(message.substr(2));
        EXPECT_EQ(warnings, damaged.warnings);
        const auto records = F_readRecords<17>(F_readFile(m_folder.F_path("run.out")));
        // The count must agree before the loop, which takes the i-th record as the i-th kept
        // point.
        ASSERT_EQ(records.size(), damaged.kept.size());
        // Day seconds of 09:30:15.5 plus each kept point's date.
        for (std::size_t i = 0; i < records.size(); ++i)
            ASSERT_NEAR(records[i][recordTime],
                        34215.5 + static_cast<double>(points[damaged.kept[i]].ticks) / 1e7, 1e-6)
                << i;
    }
    EXPECT_EQ(CTrajexWorkerThread::F_exitCodeOf(E_exportResult::incomplete), 4);
}

// The first UTC packet damaged in one field, out of its range or by one bit, with the next UTC packet
// 30 s on, beyond the 200 packets the search walks: the SBET is dated as the sound file's, from the
// packets after it, and the export ends incomplete with the packet named. Every UTC packet damaged:
// file time, and incomplete too.
TEST_F(TrajexExportTest, AFirstUtcPacketDamagedIsPassedOverForTheNextOnes)
{
    // At 0.1 s a point, 1200 points last 120 s; a UTC packet every 300 points gives four, at 0,
    // 30, 60 and 90 s.
    const std::vector<_S_trajectoryPoint> points = F_demoTrajectory(1200);
    // Writes the result file anew with the given UTC packets, exports it, and returns the outcome
    // with the first record's time. The warnings of that run replace the previous ones.
    const auto firstTime = [&](const _S_utcPackets& utc, std::vector<std::string>& warnings)
    {
        EXPECT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), points, F_origin(), "demo", utc));
        const E_exportResult result = F_export({});
        warnings.clear();
        for (const std::string& message : F_messages())
            if (message.rfind("1 ", 0) == 0)
                warnings.push_back(message.substr(2));
        const auto records = F_readRecords<17>(F_readFile(m_folder.F_path("run.out")));
        // Damage to UTC packets must not cost any navigation record, whatever origin is chosen.
        EXPECT_EQ(records.size(), points.size());
        // The time falls back to 0.0 when there is no record, so a failed export does not read
        // past the end.
        return std::pair{result, records.empty() ? 0.0 : records[0][recordTime]};
    };
    std::vector<std::string> warnings;
    // The run without damage gives the reference time for the damaged ones. The empty second
    // member means no packet is altered.
    const auto [soundResult, soundTime] = firstTime({300, {}}, warnings);
    EXPECT_EQ(soundResult, E_exportResult::succeeded);
    EXPECT_NEAR(soundTime, 5 * 86400 + 34215.5, 1e-6);
    const std::string path = m_folder.F_path("result.qdf");
    // The two cases are found in different ways. A second of 99 is impossible on its own, whereas
    // hour 11 is a valid hour, one bit away from 9, and shows only against the other three
    // packets: 2 * 3600 = 7200 s apart.
    const struct
    {
        const char* name;
        std::function<void(_S_utcPacketFields&)> damage;
        std::string warning;
    } cases[] = {
        {"second 99", [](_S_utcPacketFields& f) { f.second = 99.0F; },
         "the input file " + path +
             " holds 1 record of its channel UTC, from 0.000 s to 0.000 s, whose UTC date and time no clock "
             "gives (damaged values in sound packets): they are passed over, and the next UTC packet gives "
             "the file's UTC origin."},
        {"hour 9 -> 11", [](_S_utcPacketFields& f) { f.hour = 11; },
         "the input file " + path +
             " holds 1 record of its channel UTC, from 0.000 s to 0.000 s, whose UTC date and time give the "
             "file an origin 7200.000 s from the one that 3 of its other UTC packets agree on (damaged "
             "values "
             "in sound packets): they are passed over, and the origin of the others is taken."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto [result, time] = firstTime({300,
                                               [&](std::size_t k, _S_utcPacketFields& f)
                                               {
                                                   // Packet 0 alone is damaged; the three later ones
                                                   // stay sound and can still give the origin.
                                                   if (k == 0)
                                                       c.damage(f);
                                               }},
                                              warnings);
        EXPECT_EQ(result, E_exportResult::incomplete);
        // Exact equality: the origin found from the later packets must be the same as the sound
        // file's, not merely close to it.
        EXPECT_EQ(time, soundTime);
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    }
    // Month 13 in every UTC packet leaves no origin to fall back on.
    const auto [noneResult, noneTime] =
        firstTime({300, [](std::size_t, _S_utcPacketFields& f) { f.month = 13; }}, warnings);
    EXPECT_EQ(noneResult, E_exportResult::incomplete);
    // With file time, the first point, dated 0, gets time 0.
    EXPECT_EQ(noneTime, 0.0);
    ASSERT_EQ(warnings.size(), 1u);
    // Only the beginning of the message is compared: the count of 4 and the span from the first to
    // the last UTC packet, 0 to 90 s.
    EXPECT_EQ(warnings[0].rfind("the input file " + path +
                                    " holds 4 records of its channel UTC, from 0.000 s "
                                    "to 90.000 s, whose UTC date and time no clock gives",
                                0),
              0u);
}

// An output that cannot be written whole ends the export with an error and leaves no output that
// looks complete: an earlier output stays as it was.
TEST_F(TrajexExportTest, AnOutputNotWrittenWholeLeavesTheEarlierOne)
{
    std::ofstream(m_folder.F_path("run.out")) << "earlier";
    // The input is written before the limit is lowered, so that the limit meets only the export's
    // own output: 2000 * 136 = 272000 bytes.
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(2000), F_origin()));
    // Files of this process may not grow beyond 100000 bytes: the SBET file (272000) fails.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write beyond the limit returns an error instead of ending the
    // process, and the export can report it.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit is lowered. The hard one stays, so the process is allowed to raise the
    // soft limit again afterwards.
    limited.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked later: the limit and the signal handler are put back first,
    // so that they do not affect the checks or later tests in this process.
    const E_exportResult result = F_export(_S_trajexParameters());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, E_exportResult::failed);
    EXPECT_EQ(
        F_countOf("2 failed to write the output file " + m_folder.F_path("run.out") + ": File too large."),
        1u);
    // The earlier content survives, so the failed output never took the place of the old file.
    EXPECT_EQ(F_readFile(m_folder.F_path("run.out")), "earlier");
    // The two entries are result.qdf and run.out; a partly written file left under another name
    // would make a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.F_folder()), {}), 2);
}

} // namespace
