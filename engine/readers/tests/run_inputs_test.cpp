// The worker's run inputs on QDF and SQLite fixtures: input files, UTC origins, IMU rates, reader
// binding, the filter version check and the water-density profiles.
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/readers/reader_processed_gps.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "parameters/dvl.h"
#include "parameters/gps.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Engine_Test::CQdfFixtureWriter;
using Engine_Test::CRecordingNotifier;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;
using Events = std::vector<std::string>;
namespace Sensors = PelkorIns::Business_Inertial;

namespace
{

// Tick count of one second in fixture packet dates. It is a 64-bit value, so products such as 1000
// * c_second or i * c_second / 100 are computed in 64 bits before the division.
constexpr std::int64_t c_second = CQdfFixtureWriter::c_ticksPerSecond;

// A worker whose run steps can be called one at a time. The using-declarations make the base
// class's steps public, and the two overrides replace what a run would take from outside: the
// settings file and the inertial position.
class CInputsWorker : public CPelkorInsWorkerThread
{
  public:
    using CPelkorInsWorkerThread::CPelkorInsWorkerThread;
    using CPelkorInsWorkerThread::F_bindReader;
    using CPelkorInsWorkerThread::F_checkParameters;
    using CPelkorInsWorkerThread::F_checkVornaVersion;
    using CPelkorInsWorkerThread::F_countGnssEngineSensors;
    using CPelkorInsWorkerThread::F_createReaders;
    using CPelkorInsWorkerThread::F_detectImuFrequency;
    using CPelkorInsWorkerThread::F_openInputFiles;
    using CPelkorInsWorkerThread::F_readFirstImuTime;
    using CPelkorInsWorkerThread::F_readLastImuTime;
    using CPelkorInsWorkerThread::F_searchUtcSynchronisation;
    using CPelkorInsWorkerThread::P_deleteRunObjects;
    using CPelkorInsWorkerThread::P_requestStop;

    // What F_getInertialPosition returns. The two angles below are in radians, whereas the density
    // profiles are registered in degrees, so tests multiply by pi/180 before setting them.
    bool m_hasPosition = false;
    double m_latitude = 0.0;
    double m_longitude = 0.0;

  protected:
    // Names a path that is not expected to exist, so results do not depend on the settings of the
    // machine running the tests.
    std::string F_getSettingsPath() const override { return "/nonexistent/engine-inputs.conf.xml"; }
    // Stands in for the filter's position during density profile selection by position. The
    // outputs are written even when the result is false, so a caller has to go by the returned
    // flag.
    bool F_getInertialPosition(double& latitude, double& longitude) override
    {
        latitude = m_latitude;
        longitude = m_longitude;
        return m_hasPosition;
    }
};

// Common ground of the run input tests: files and sensors are added to m_parameters, the worker
// opens and binds them, and the outcome is read from the worker and from the messages in
// m_notifier. Tests that need a clean message list or clean state build a second worker with its
// own notifier.
class RunInputs : public ::testing::Test
{
  protected:
    RunInputs() { m_worker.InitInstance(); }
    // The run objects are released in the destructor body because members are destroyed after it,
    // in reverse order: m_parameters goes first, before the worker. Releasing them here means they
    // go while the parameters they were built from still exist.
    ~RunInputs() override { m_worker.P_deleteRunObjects(); }

    // An input file of the set, written by write.
    Business_Processing::CQdfDataFile* F_addFile(const std::string& identifier,
                                                 const std::function<void(CQdfFixtureWriter&)>& write)
    {
        const std::string path = m_folder.F_path(identifier + ".qdf");
        {
            // The inner block ends the writer before the path is registered, so the file is
            // finished by the time a worker opens it.
            CQdfFixtureWriter writer(path);
            write(writer);
            // EXPECT and not ASSERT, since the fatal GoogleTest macros return without a value and
            // cannot be used in a function that returns a pointer.
            EXPECT_TRUE(writer.F_close());
        }
        return m_parameters.F_addInputFile(identifier, path, CDateTimeSpan());
    }
    // The INS file: IMU at 100 Hz, live data, optional UTC version 3 at date 10 s.
    Business_Processing::CQdfDataFile* F_addInsFile(const std::string& identifier, bool utc = true)
    {
        // Fifty IMU records at 100 Hz from date 0 give dates 0 to 0.49 s. The last two arguments
        // of the run are the equipment and frame numbers, 3 and 1 here. One live-data packet
        // follows at date 0.
        return F_addFile(identifier,
                         [utc](CQdfFixtureWriter& writer)
                         {
                             const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
                             const auto nav =
                                 writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
                             const auto utcChannel =
                                 utc ? writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC") : 0;
                             writer.F_writeImuRun(imu, 0, 100.0, 50, 0, 3, 1);
                             writer.F_writeInsNavV4(nav, 0, 0, 0, 45.0, 5.0, 0.0F);
                             // This packet dates file time 10 s as 12:30:15.5, so the origin
                             // derived from the file is 12:30:05.5. The UTC tests compare against
                             // that value.
                             if (utc)
                                 writer.F_writeUtc(utcChannel, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F);
                         });
    }
    // Builds a sensor of the given type, registers its filter parameters and hands it over to
    // m_parameters. The returned pointer does not own the sensor. Call order matters: automatic
    // binding serves the sensors in the order they were added.
    template <class TSensor>
    PelkorIns::Business_Inertial::CAidingSensor* F_addSensor(const std::string& label)
    {
        auto sensor = std::make_unique<TSensor>();
        sensor->F_getSensor().P_setLabel(label);
        // The filter parameters are tied to the sensor by the address of its inner object. They
        // have to be created before the std::move below, which leaves the local pointer null;
        // moving the unique_ptr does not move the sensor, so the address stays good.
        m_parameters.F_getFilterParameters().F_setAidingSensorParameters(
            std::make_unique<PelkorIns::Business_Processing_Ins::CAidingSensorParameters>(
                &sensor->F_getSensor()));
        return m_parameters.F_addAidingSensor(std::move(sensor));
    }
    // Opening comes first because the readers are bound to channels of open files. When a file
    // fails to open, the binding is not attempted and the last message is the one about that file.
    bool F_openAndBind()
    {
        return m_worker.F_openInputFiles(m_parameters) && m_worker.F_createReaders(m_parameters);
    }
    // Gives the bound source as "file.channel", for example "sensors.DVL_WT", the same form the
    // worker uses in its messages. A sensor without a source gives an empty string, so a
    // comparison fails instead of following a null pointer.
    std::string F_sourceOf(const PelkorIns::Business_Inertial::CAidingSensor& sensor) const
    {
        const auto* source = m_parameters.F_getAidingSensorDataSource(sensor);
        return source ? m_parameters.F_getInputFileId(source->F_getDataFile()) + "." +
                            source->F_getChannelLabel()
                      : std::string();
    }

    // Declared first and therefore destroyed last, after the worker that reads files in it.
    Engine_Test::CTemporaryFolder m_folder;
    CRecordingNotifier m_notifier;
    // Has to stay below m_notifier, which is passed to its constructor: members are constructed in
    // the order they are declared.
    CInputsWorker m_worker{m_notifier, nullptr};
    CPelkorInsWorkerThread::TParameters m_parameters;
};

// Calendar date with an optional part of a second in ticks. With 5000000 ticks the date lies half
// a second after the given second, as the 15.5 s in the UTC fixtures requires.
CDateTime F_date(int year, int month, int day, int hour, int minute, int second, int ticks = 0)
{
    CDateTime date;
    date.P_setDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                       static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                       static_cast<uint16_t>(second), ticks);
    return date;
}

// ---- input files ----

TEST_F(RunInputs, InputFilesOpenAndTheInternalFileNeverTouchesTheDisk)
{
    F_addInsFile("file01");
    // No file is written at this path, and opening still succeeds, unlike an ordinary missing
    // file. The identifier "internal" marks the file the worker provides itself.
    m_parameters.F_addInputFile("internal", m_folder.F_path("internal.qdf"), CDateTimeSpan());
    ASSERT_TRUE(m_worker.F_openInputFiles(m_parameters));
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("internal.qdf")));
    Storage_Qdf::CQdfFile* internal = m_worker.F_findOpenInputFile(m_parameters.F_findInputFile("internal"));
    ASSERT_NE(internal, nullptr);
    // Opening the set has already declared the GNSS engine's channel in the internal file, before
    // a reader asks for it. Its number and its packet type and version are fixed here because
    // later steps find the data through them.
    const Storage_Qdf::CQdfChannel* engine = internal->F_getChannelByName("gnssEngine");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->F_getId(), 0);
    EXPECT_EQ(engine->F_getPacketDef().F_getId(), 3);
    EXPECT_EQ(engine->F_getPacketDef().F_getVersion(), 3u);
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

// Two failures with separate messages: a file that cannot be opened, and one that opens but has no
// valid header. The recorded texts begin with a level, 2 on the errors and 0 on the informative
// messages in these tests.
TEST_F(RunInputs, MissingOrMalformedInputFileEndsWithItsMessage)
{
    // Named as the system resolved it, with its reason.
    m_parameters.F_addInputFile("missing", m_folder.F_path("data/../missing.qdf"), CDateTimeSpan());
    EXPECT_FALSE(m_worker.F_openInputFiles(m_parameters));
    // The whole list is compared, so the failure must produce this one message and no other.
    EXPECT_EQ(m_notifier.F_messages(),
              Events{"2 failed to open input file: " + m_folder.F_path("missing.qdf") +
                     ": No such file or directory."});

    // A second worker with its own notifier and parameters, so the missing file above leaves
    // neither a message nor an entry in this half.
    CRecordingNotifier notifier;
    CInputsWorker worker(notifier, nullptr);
    worker.InitInstance();
    CPelkorInsWorkerThread::TParameters parameters;
    // The stream is a temporary: it is destroyed at the end of the statement, which flushes and
    // closes the file before the worker opens it.
    std::ofstream(m_folder.F_path("text.qdf")) << "not a QDF file";
    parameters.F_addInputFile("text", m_folder.F_path("text.qdf"), CDateTimeSpan());
    EXPECT_FALSE(worker.F_openInputFiles(parameters));
    EXPECT_EQ(notifier.F_messages(),
              Events{"2 failed to read header of input file " + m_folder.F_path("text.qdf") + "."});
}

// The two sensors are of different types, so labels have to be unique over the whole set of
// sensors and not just within one type.
TEST_F(RunInputs, DuplicatedSensorLabelsFailTheCheck)
{
    F_addSensor<Sensors::CDvl>("DVL");
    F_addSensor<Sensors::CGps>("DVL");
    m_parameters.F_addOutput("nav");
    EXPECT_FALSE(m_worker.F_checkParameters(m_parameters));
    const Events messages = m_notifier.F_messages();
    // The message is searched for in the list instead of being compared with it, which leaves the
    // check free to report other things about these sparse parameters.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "2 Duplicated sensor label : DVL."),
              messages.end());
}

// ---- UTC origins ----

TEST_F(RunInputs, UtcOriginFromEveryPacketVersion)
{
    using namespace Storage_Qdf_Common;
    // File time 10 s is stamped 12:30:15.5, so the origin is 12:30:15.5 minus 10 s, that is
    // 12:30:05 and 5000000 ticks.
    const CDateTime expected = F_date(2020, 6, 15, 12, 30, 5, 5000000);
    // One declaration per packet version. The same date is then written through each channel, so
    // the three files differ in the declared layout while the expected origin stays the same.
    const std::vector<std::function<std::uint16_t(CQdfFixtureWriter&)>> declares = {
        [](CQdfFixtureWriter& w) { return w.F_addChannel<CQdfUtcPacketV1>("UTC"); },
        [](CQdfFixtureWriter& w) { return w.F_addChannel<CQdfUtcPacketV2>("UTC"); },
        [](CQdfFixtureWriter& w) { return w.F_addChannel<CQdfUtcPacketV3>("UTC"); },
    };
    for (std::size_t version = 0; version < declares.size(); ++version)
    {
        const std::string identifier = "v" + std::to_string(version + 1);
        // Capturing by reference is sound here because F_addFile runs the function before it
        // returns, while version and declares are still in scope.
        F_addFile(identifier,
                  [&](CQdfFixtureWriter& writer)
                  {
                      const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
                      const auto utc = declares[version](writer);
                      writer.F_writeImuRun(imu, 0, 100.0, 5);
                      writer.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F);
                  });
    }
    ASSERT_TRUE(m_worker.F_openInputFiles(m_parameters));
    for (const char* identifier : {"v1", "v2", "v3"})
    {
        Storage_Qdf::CQdfFile* file = m_worker.F_findOpenInputFile(m_parameters.F_findInputFile(identifier));
        ASSERT_NE(file, nullptr);
        // Looking for the origin moves through the file, so the position is noted and compared
        // afterwards. F_readUtcOrigin has to put it back, or a later read would start somewhere in
        // the middle of the records.
        const std::uint64_t position = file->F_getPosition();
        CDateTime origin;
        EXPECT_TRUE(m_worker.F_readUtcOrigin(*file, origin)) << identifier;
        EXPECT_EQ(origin, expected) << identifier;
        EXPECT_EQ(file->F_getPosition(), position) << identifier;
    }
}

// Finding no origin is not a failure of F_readUtcOrigin: it returns true and leaves an invalid
// date. Whether the run can go on without one is decided later by F_searchUtcSynchronisation.
TEST_F(RunInputs, UtcPacketsOutOfReachOrUnknownGiveNoOriginAndDamageIsPassed)
{
    // The UTC packet is there, but 800 IMU records come before it and the search gives up first.
    // In F_addInsFile it follows 51 packets and is found, so the reach of the search lies between
    // the two.
    F_addFile("late",
              [](CQdfFixtureWriter& writer)
              {
                  const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
                  const auto utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
                  writer.F_writeImuRun(imu, 0, 100.0, 800);
                  writer.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F);
              });
    F_addFile(
        "none", [](CQdfFixtureWriter& writer)
        { writer.F_writeImuRun(writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU"), 0, 100.0, 5); });
    F_addFile("version4",
              [](CQdfFixtureWriter& writer)
              {
                  // The channel declares packet version 4 while a UTC packet is written into it.
                  // The declared version decides: an unknown one gives no origin, even though the
                  // file holds a date.
                  const auto utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC", 7, 4);
                  writer.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F);
              });
    F_addFile("damaged",
              [](CQdfFixtureWriter& writer)
              {
                  const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
                  const auto utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
                  writer.F_writeImuRun(imu, 0, 100.0, 3);
                  // Forty bytes that form no packet, placed between good records. The search has
                  // to find the next packet after them instead of ending at the damage.
                  writer.F_writeRaw(std::vector<std::uint8_t>(40, 'x'));
                  writer.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F);
              });
    ASSERT_TRUE(m_worker.F_openInputFiles(m_parameters));
    for (const char* identifier : {"late", "none", "version4"})
    {
        // Starts from 1 and not from the default value, so an invalid date afterwards shows that
        // the call reset it.
        CDateTime origin(1);
        EXPECT_TRUE(m_worker.F_readUtcOrigin(
            *m_worker.F_findOpenInputFile(m_parameters.F_findInputFile(identifier)), origin))
            << identifier;
        EXPECT_FALSE(origin.F_isValid()) << identifier;
    }
    // Damaged bytes before the UTC packet are passed to it.
    CDateTime origin;
    EXPECT_TRUE(m_worker.F_readUtcOrigin(
        *m_worker.F_findOpenInputFile(m_parameters.F_findInputFile("damaged")), origin));
    CDateTime expected;
    expected.P_setDateTime(2020, 6, 15, 12, 30, 5, 5'000'000);
    EXPECT_EQ(origin, expected);
}

// Three files take part: "ins" carries a UTC packet, "gps" has none but is read by a sensor, and
// "unused" has none and is read by nobody. Only "gps" may stop the run.
TEST_F(RunInputs, FileUsedWithoutUtcOriginStopsTheRunUnlessTheJobGivesIt)
{
    F_addInsFile("ins");
    Business_Processing::CQdfDataFile* gps =
        F_addFile("gps",
                  [](CQdfFixtureWriter& writer)
                  {
                      const auto channel = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
                      writer.F_writeGpsV3(channel, c_second, 45.0, 5.0, 0.0F);
                  });
    F_addFile("unused", [](CQdfFixtureWriter& writer)
              { writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT"); });
    F_addSensor<Sensors::CGps>("GPS");
    ASSERT_TRUE(F_openAndBind());
    // Set to true beforehand so that the false expected below shows the call wrote it.
    bool defaulted = true;
    EXPECT_FALSE(m_worker.F_searchUtcSynchronisation(m_parameters, defaulted));
    EXPECT_FALSE(defaulted);
    const std::string path = m_folder.F_path("gps.qdf");
    // The automatic source choices were reported earlier on the same notifier, so the error is
    // looked for as the last message.
    EXPECT_EQ(m_notifier.F_messages().back(), "2 missing utc synchronization data for the file " + path +
                                                  ". Give the utc origin of the file in the parameters.");
    // The origin found for "ins" is stored in the parameters even though the search as a whole
    // fails because of "gps".
    EXPECT_EQ(m_parameters.F_findInputFile("ins")->F_getUtcOrigin(), F_date(2020, 6, 15, 12, 30, 5, 5000000));

    // Given by the job: the search succeeds; an origin in the job that differs from the file's
    // is kept with message 8.
    const CDateTime given = F_date(2021, 1, 1, 0, 0, 0);
    // From here on "gps" has an origin from the job and nothing in the file to contradict it.
    // "ins" gets one that differs from its own 12:30:05.5 on 15 June 2020, which brings up the
    // warning. "unused" still has none, and the search succeeds all the same.
    gps->P_setUtcOrigin(given);
    m_parameters.F_findInputFile("ins")->P_setUtcOrigin(given);
    // The same m_parameters are opened by a new worker, so the last message comes from the second
    // search.
    CRecordingNotifier notifier;
    CInputsWorker worker(notifier, nullptr);
    worker.InitInstance();
    ASSERT_TRUE(worker.F_openInputFiles(m_parameters) && worker.F_createReaders(m_parameters));
    EXPECT_TRUE(worker.F_searchUtcSynchronisation(m_parameters, defaulted));
    EXPECT_EQ(notifier.F_messages().back(), "0 the utc synchronization information is different between file "
                                            "content and parameters for the file " +
                                                m_folder.F_path("ins.qdf") +
                                                ". The parameters value will be used.");
    EXPECT_EQ(m_parameters.F_findInputFile("ins")->F_getUtcOrigin(), given);
    EXPECT_EQ(gps->F_getUtcOrigin(), given);
    worker.P_deleteRunObjects();
}

// ---- IMU rates ----

struct _S_rateCase
{
    // Rate in Hz at which the fixture records are dated. It may lie off a nominal rate, as 52.4
    // does.
    double rate;
    const char* message; // none: accepted
    // Rate the worker has to report for an accepted file. It stays 0 in the refused cases, where
    // it is not compared.
    uint32_t nominal;
};

// Rates near a nominal one are rounded to it: 52.4 Hz is taken as 50 Hz, while 52.6 Hz is outside
// the band and is reported as 53 Hz after rounding. 20 and 25 Hz are recognised but refused as
// unsupported, a different message from the one for 52.6 and 150 Hz, which match no band.
TEST_F(RunInputs, ImuRatesOfEveryBandAndTheRefusedOnes)
{
    const std::vector<_S_rateCase> cases = {
        {2400.0, nullptr, 2400},
        {1200.0, nullptr, 1200},
        {400.0, nullptr, 400},
        {200.0, nullptr, 200},
        {100.0, nullptr, 100},
        {52.4, nullptr, 50},
        {50.0, nullptr, 50},
        {10.0, nullptr, 10},
        {1.0, nullptr, 1},
        {52.6, "2 bad IMU frequency detected (53 Hz), the data set may be corrupted.", 0},
        {25.0,
         "2 unsupported IMU frequency (25 Hz). This application can only process IMU data sampled at 50 Hz, "
         "100 Hz ou 200 Hz.",
         0},
        {20.0,
         "2 unsupported IMU frequency (20 Hz). This application can only process IMU data sampled at 50 Hz, "
         "100 Hz ou 200 Hz.",
         0},
        {150.0, "2 bad IMU frequency detected (150 Hz), the data set may be corrupted.", 0},
    };
    // Numbers the files, because the cases share one temporary folder and each needs its own path.
    int index = 0;
    for (const _S_rateCase& rate : cases)
    {
        CRecordingNotifier notifier;
        CInputsWorker worker(notifier, nullptr);
        worker.InitInstance();
        CPelkorInsWorkerThread::TParameters parameters;
        const std::string path = m_folder.F_path("rate" + std::to_string(index++) + ".qdf");
        {
            CQdfFixtureWriter writer(path);
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            // Declared without a packet: F_createReaders fails when it finds no source for live
            // data, so the channel has to exist even though its content plays no part in the rate.
            writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
            // The run starts at 1000 s and not at 0, so the later check that the reader is back on
            // the first record cannot pass on a zero date. The last two arguments are the
            // equipment 7 and frame 2 expected below.
            writer.F_writeImuRun(imu, 1000 * c_second, rate.rate, 40, 5990, 7, 2);
            ASSERT_TRUE(writer.F_close());
        }
        parameters.F_addInputFile("file01", path, CDateTimeSpan());
        ASSERT_TRUE(worker.F_openInputFiles(parameters) && worker.F_createReaders(parameters));
        int32_t equipment = -1;
        int32_t frame = -1;
        uint32_t frequency = 0;
        const bool detected = worker.F_detectImuFrequency(parameters, equipment, frame, frequency);
        EXPECT_EQ(detected, rate.message == nullptr) << rate.rate;
        // Equipment and frame are checked in the refused cases too: they are filled from the data
        // even when the rate is turned down.
        EXPECT_EQ(equipment, 7);
        EXPECT_EQ(frame, 2);
        if (rate.message)
            EXPECT_EQ(notifier.F_messages().back(), rate.message) << rate.rate;
        else
            EXPECT_EQ(frequency, rate.nominal) << rate.rate;
        // The reader is back on the first record.
        CProcessingTime first;
        ASSERT_TRUE(worker.F_getImuReader()->F_readNext(first));
        EXPECT_EQ(first.F_getElapsedTime().F_getTicks(), 1000 * c_second);
        // The destructor of the fixture covers m_worker alone, so a local worker is cleared by
        // hand. This has to happen before the end of the block, where the parameters, declared
        // after the worker, are destroyed first.
        worker.P_deleteRunObjects();
    }
}

TEST_F(RunInputs, ImuDataWithoutAConsistentRunGivesNoRate)
{
    F_addFile("jumps",
              [](CQdfFixtureWriter& writer)
              {
                  const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
                  writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
                  // The dates advance evenly by 10 ms and on their own would give 100 Hz. The
                  // number written with each packet advances by 11 and wraps at 6000, for example
                  // 5995 at i = 545 and 6 at i = 546, so no consistent run is found in the 1100
                  // records.
                  for (int i = 0; i < 1100; ++i)
                      writer.F_writeImuV3(imu, i * c_second / 100,
                                          static_cast<std::uint16_t>((i * 11) % 6000));
              });
    ASSERT_TRUE(F_openAndBind());
    int32_t equipment = -1;
    int32_t frame = -1;
    uint32_t frequency = 0;
    EXPECT_FALSE(m_worker.F_detectImuFrequency(m_parameters, equipment, frame, frequency));
    EXPECT_EQ(m_notifier.F_messages().back(), "2 failed to detect IMU frequency.");

    CRecordingNotifier notifier;
    CInputsWorker worker(notifier, nullptr);
    worker.InitInstance();
    CPelkorInsWorkerThread::TParameters parameters;
    const std::string path = m_folder.F_path("empty.qdf");
    {
        // Both channels are declared but no packet is written. The file opens and the readers
        // bind; the lack of data shows when the first record is asked for.
        CQdfFixtureWriter writer(path);
        writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
        writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
    }
    parameters.F_addInputFile("file01", path, CDateTimeSpan());
    ASSERT_TRUE(worker.F_openInputFiles(parameters) && worker.F_createReaders(parameters));
    // Reset because the search above may have written them. With no record to read, they have to
    // keep -1, unlike a refused rate, where they are filled.
    equipment = frame = -1;
    EXPECT_FALSE(worker.F_detectImuFrequency(parameters, equipment, frame, frequency));
    EXPECT_EQ(equipment, -1);
    EXPECT_EQ(frame, -1);
    CProcessingTime time;
    EXPECT_FALSE(worker.F_readFirstImuTime(time));
    worker.P_deleteRunObjects();
}

TEST_F(RunInputs, FilterLibraryVersionIsReportedAndAccepted)
{
    EXPECT_TRUE(m_worker.F_checkVornaVersion());
    const Events messages = m_notifier.F_messages();
    ASSERT_EQ(messages.size(), 1u);
    // rfind with start 0 returning 0 means "begins with". The version number after the prefix is
    // left open, so a new filter library does not break the check.
    EXPECT_EQ(messages[0].rfind("0 processing using VORNA version ", 0), 0u);
}

// ---- reader binding ----

TEST_F(RunInputs, AutomaticChoicesAreReportedAndPreferTheKindsChannel)
{
    F_addInsFile("ins");
    F_addFile("sensors",
              [](CQdfFixtureWriter& writer)
              {
                  // Three channels of the same packet type: each sensor below could read any of
                  // them, so the channel name is what guides the choice.
                  writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT");
                  writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_WT");
                  writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("SPEEDS");
              });
    auto* water = F_addSensor<Sensors::CDvl>("WT");
    // The other two DVL sensors keep their default, which the messages below show to be
    // bottom-track.
    dynamic_cast<Sensors::CDvl&>(*water).P_setTrack(::Business_Inertial::CDvl::s_trackWater);
    auto* bottom = F_addSensor<Sensors::CDvl>("BT");
    auto* third = F_addSensor<Sensors::CDvl>("THIRD");
    ASSERT_TRUE(F_openAndBind());
    EXPECT_EQ(F_sourceOf(*water), "sensors.DVL_WT");
    EXPECT_EQ(F_sourceOf(*bottom), "sensors.DVL_BT");
    // No channel of its kind is left: the first free one it can read.
    EXPECT_EQ(F_sourceOf(*third), "sensors.SPEEDS");
    // The full list fixes the order of binding as well: IMU, live data, then the sensors in the
    // order they were added. THIRD comes last and so finds DVL_BT already taken by BT.
    EXPECT_EQ(
        m_notifier.F_messages(),
        (Events{
            "0 the source for IMU data has been automatically set to ins.IMU.",
            "0 the source for live data has been automatically set to ins.INS_NAV.",
            "0 the data source for sensor 'WT' of type 'dvl water-track' has been automatically set to "
            "sensors.DVL_WT.",
            "0 the data source for sensor 'BT' of type 'dvl bottom-track' has been automatically set to "
            "sensors.DVL_BT.",
            "0 the data source for sensor 'THIRD' of type 'dvl bottom-track' has been automatically set to "
            "sensors.SPEEDS."}));
    // Five sources: the IMU, the live data and the three DVL channels.
    EXPECT_EQ(m_worker.F_getUsedSources().size(), 5u);
    EXPECT_NE(m_worker.F_getSensorReader(*third), nullptr);
    CProcessingTime first;
    CProcessingTime last;
    ASSERT_TRUE(m_worker.F_readFirstImuTime(first));
    ASSERT_TRUE(m_worker.F_readLastImuTime(last));
    EXPECT_EQ(first.F_getElapsedTime().F_getTicks(), 0);
    // Fifty records at 100 Hz from date 0: the last one has index 49 and is dated 0.49 s.
    EXPECT_EQ(last.F_getElapsedTime().F_getTicks(), 49 * c_second / 100);
}

TEST_F(RunInputs, SourceUsedTwiceIsRefused)
{
    F_addInsFile("ins");
    F_addFile("sensors", [](CQdfFixtureWriter& writer)
              { writer.F_addChannel<Storage_Qdf_Ins::CQdfDvlPacketV2>("DVL_BT"); });
    auto* first = F_addSensor<Sensors::CDvl>("A");
    auto* second = F_addSensor<Sensors::CDvl>("B");
    // Both sources are named explicitly. The automatic choice passes over a channel already in
    // use, so a clash has to come from the job itself.
    m_parameters.F_setAidingSensorDataSource(*first, "sensors", "DVL_BT");
    m_parameters.F_setAidingSensorDataSource(*second, "sensors", "DVL_BT");
    EXPECT_FALSE(F_openAndBind());
    EXPECT_EQ(m_notifier.F_messages().back(),
              "2 data source sensors.DVL_BT is used by more than one sensor.");

    // A sensor that names the IMU's channel.
    CRecordingNotifier notifier;
    CInputsWorker worker(notifier, nullptr);
    worker.InitInstance();
    m_parameters.F_setInsDataSource("ins", "IMU");
    m_parameters.F_setAidingSensorDataSource(*first, "ins", "IMU");
    // B is switched off, which leaves A as the one enabled sensor. The message can then come only
    // from A naming the channel the IMU already reads.
    m_parameters.F_getFilterParameters()
        .F_getAidingSensorParameters(&second->F_getSensor())
        ->P_setEnabled(false);
    EXPECT_FALSE(worker.F_openInputFiles(m_parameters) && worker.F_createReaders(m_parameters));
    EXPECT_EQ(notifier.F_messages().back(), "2 data source ins.IMU is used by more than one sensor.");
    worker.P_deleteRunObjects();
}

TEST_F(RunInputs, NamedLiveDataSourceIsUsedAndMissingLiveDataFails)
{
    F_addFile("ins",
              [](CQdfFixtureWriter& writer)
              {
                  const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
                  writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
                  writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("NAV_SECOND");
                  writer.F_writeImuRun(imu, 0, 100.0, 3);
              });
    m_parameters.F_setInsDataSource("ins", "IMU");
    // Two channels could serve as live data, and the job names the second one. An automatic choice
    // would be reported, so the empty message list below confirms that both sources were taken
    // from the job.
    m_parameters.F_setLiveDataSource("ins", "NAV_SECOND");
    ASSERT_TRUE(F_openAndBind());
    EXPECT_TRUE(m_notifier.F_messages().empty());
    EXPECT_EQ(m_worker.F_getLiveDataReader()->F_getChannel()->F_getName(), "NAV_SECOND");

    CRecordingNotifier notifier;
    CInputsWorker worker(notifier, nullptr);
    worker.InitInstance();
    CPelkorInsWorkerThread::TParameters parameters;
    const std::string path = m_folder.F_path("imu-only.qdf");
    {
        CQdfFixtureWriter writer(path);
        writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
    }
    parameters.F_addInputFile("file01", path, CDateTimeSpan());
    // Opening succeeds, since the file itself is sound. The lack of a live-data channel is found
    // while the readers are created.
    ASSERT_TRUE(worker.F_openInputFiles(parameters));
    EXPECT_FALSE(worker.F_createReaders(parameters));
    EXPECT_EQ(notifier.F_messages().back(), "2 failed to find a valid source for live data.");
    worker.P_deleteRunObjects();
}

TEST_F(RunInputs, OnlyTheFirstGnssSensorReadsTheGnssEngine)
{
    F_addInsFile("ins");
    F_addFile("gnss", [](CQdfFixtureWriter& writer)
              { writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS"); });
    m_parameters.F_getGnssProcessingParameters().P_setEnabled(true);
    // The internal file has to be in the parameters for its gnssEngine channel to be offered as a
    // source; enabling GNSS processing alone does not add it here.
    m_parameters.F_addInputFile("internal", std::string(), CDateTimeSpan());
    // Added before FILE, and this order decides the outcome: the first GNSS receiver gets the
    // engine and the next one falls back to the GPS channel of a file.
    auto* engine = F_addSensor<Sensors::CGps>("ENGINE");
    auto* file = F_addSensor<Sensors::CGps>("FILE");
    ASSERT_TRUE(F_openAndBind());
    EXPECT_EQ(F_sourceOf(*engine), "internal.gnssEngine");
    EXPECT_EQ(F_sourceOf(*file), "gnss.GPS");
    // The source label alone does not show which reader was built. The casts check that the
    // engine's sensor has the reader for processed positions and that the other one has a
    // different kind.
    EXPECT_NE(
        dynamic_cast<Application_Readers_Ins::CReaderProcessedGps*>(m_worker.F_getSensorReader(*engine)),
        nullptr);
    EXPECT_EQ(dynamic_cast<Application_Readers_Ins::CReaderProcessedGps*>(m_worker.F_getSensorReader(*file)),
              nullptr);
    EXPECT_EQ(m_worker.F_countGnssEngineSensors(m_parameters), 1u);
    // Its file needs no UTC origin.
    bool defaulted = true;
    // The search fails on gnss.qdf, which has no UTC packet. That the message names this file, and
    // not the internal one, shows the internal file was passed over.
    EXPECT_FALSE(m_worker.F_searchUtcSynchronisation(m_parameters, defaulted));
    EXPECT_NE(m_notifier.F_messages().back().find(m_folder.F_path("gnss.qdf")), std::string::npos);
}

TEST_F(RunInputs, AGnssEngineSensorWithoutASourceHoldsTheReservedKeyAlone)
{
    // GNSS processing on: the first such receiver reads the engine without a channel; a second one
    // cannot, and neither can a receiver of a run without GNSS processing.
    for (const int receivers : {1, 2, 0})
    {
        SCOPED_TRACE(receivers);
        CRecordingNotifier notifier;
        CInputsWorker worker(notifier, nullptr);
        worker.InitInstance();
        CPelkorInsWorkerThread::TParameters parameters;
        // Zero stands for a run without GNSS processing, not for a run without receivers: the loop
        // below still adds one sensor in that case.
        parameters.F_getGnssProcessingParameters().P_setEnabled(receivers > 0);
        const std::string path = m_folder.F_path("ins" + std::to_string(receivers) + ".qdf");
        {
            CQdfFixtureWriter writer(path);
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
            writer.F_writeImuRun(imu, 0, 100.0, 50, 0, 3, 1);
            ASSERT_TRUE(writer.F_close());
        }
        parameters.F_addInputFile("file01", path, CDateTimeSpan());
        for (int i = 0; i < std::max(receivers, 1); ++i)
        {
            auto sensor = std::make_unique<Sensors::CGps>();
            sensor->F_getSensor().P_setLabel("ENGINE" + std::to_string(i));
            // Declares the receiver as fed by the engine without naming a source. The parameters
            // hold no internal file here, so there is no engine channel to bind it to.
            sensor->P_setFedByGnssEngine(true);
            parameters.F_getFilterParameters().F_setAidingSensorParameters(
                std::make_unique<PelkorIns::Business_Processing_Ins::CAidingSensorParameters>(
                    &sensor->F_getSensor()));
            parameters.F_addAidingSensor(std::move(sensor));
        }
        const bool bound = worker.F_openInputFiles(parameters) && worker.F_createReaders(parameters);
        EXPECT_EQ(bound, receivers == 1);
        if (receivers == 1)
        {
            const auto& used = worker.F_getUsedSources();
            // A reader without a channel has no "file.channel" name to be listed under, so it is
            // entered under this fixed key. A second receiver would need the same key, which is
            // why it is refused.
            ASSERT_EQ(used.count("AA.AA"), 1u);
            EXPECT_NE(dynamic_cast<Application_Readers_Ins::CReaderProcessedGps*>(used.at("AA.AA")), nullptr);
            EXPECT_EQ(worker.F_countGnssEngineSensors(parameters), 1u);
        }
        else
            EXPECT_EQ(
                notifier.F_messages().back(),
                "2 the sensor 'ENGINE" + std::to_string(receivers == 2 ? 1 : 0) +
                    "' of type 'gps' takes its data from the GNSS engine, which this run does not give it.");
        worker.P_deleteRunObjects();
    }
}

TEST_F(RunInputs, SynchronisedOutputsOnOneSourceShareOneReader)
{
    Business_Processing::CQdfDataFile* ins = F_addInsFile("ins");
    auto* output = m_parameters.F_addOutput("nav");
    const Business_Processing::CUserProcessingPeriod period;
    // Both outputs name the UTC channel of the same file, and one reader has to serve them. The
    // third, on another output, names INS_NAV, which F_createReaders has already chosen as live
    // data.
    output->F_addSynchronizedOutput(period, ins, "UTC", "first");
    output->F_addSynchronizedOutput(period, ins, "UTC", "second");
    m_parameters.F_addOutput("other")->F_addSynchronizedOutput(period, ins, "INS_NAV", "live");
    ASSERT_TRUE(F_openAndBind());
    // The live-data channel is bound already: it gets no second reader.
    EXPECT_EQ(m_worker.F_getSynchroReaders().size(), 1u);
    EXPECT_EQ(m_worker.F_getUsedSources().count("ins.UTC"), 1u);
}

// ---- water density profiles ----

void P_exec(sqlite3* database, const std::string& sql)
{
    char* error = nullptr;
    // A failed ASSERT leaves this helper and not the test that called it; the test goes on and is
    // marked as failed.
    ASSERT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
}

// A water-profile database with one profile of that identifier, and records of another profile
// that must not be read.
void P_writeProfileDatabase(const std::string& path, int identifier, int levels, int profiles = 1)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    P_exec(database, "CREATE TABLE WATER_PROFILE (WATER_PROFILE_ID INTEGER, LABEL TEXT, DATE_TIME TEXT, "
                     "LATITUDE REAL, LONGITUDE REAL)");
    P_exec(database,
           "CREATE TABLE WATER_RECORD (WATER_PROFILE_ID INTEGER, CONDUCTIVITY REAL, TEMPERATURE REAL, "
           "PRESSURE REAL, SALINITY REAL, DENSITY REAL, SPEED_OF_SOUND REAL)");
    // With more than one profile the identifiers count up from the given one, but the records
    // below belong to the first alone.
    for (int p = 0; p < profiles; ++p)
        P_exec(database, "INSERT INTO WATER_PROFILE VALUES (" + std::to_string(identifier + p) +
                             ", 'cast', '2020-06-15', 45.0, 5.0)");
    // Each level has its own values, so a mixed-up column or row shows: level 2 has temperature
    // 12, pressure 30000 and salinity 35.2. The level is appended to "35." as text, so the values
    // rise steadily for up to ten levels.
    for (int i = 0; i < levels; ++i)
    {
        const std::string level = std::to_string(i);
        P_exec(database, "INSERT INTO WATER_RECORD VALUES (" + std::to_string(identifier) + ", 4.2, " +
                             std::to_string(10 + i) + ", " + std::to_string(10000 * (i + 1)) + ", 35." +
                             level + ", 1025, 1500)");
        // A row of a foreign profile follows each real one, so a reader that ignores the
        // identifier would return twice the records, every second one with 99 in it.
        P_exec(database, "INSERT INTO WATER_RECORD VALUES (" + std::to_string(identifier + 100) +
                             ", 0, 99, 99, 99, 0, 0)");
    }
    sqlite3_close(database);
}

TEST_F(RunInputs, WaterRecordsOfTheProfileByNameAndInOrder)
{
    const std::string path = m_folder.F_path("profile.db");
    P_writeProfileDatabase(path, 7, 3);
    std::vector<CPelkorInsWorkerThread::_S_waterRecord> records;
    ASSERT_TRUE(CPelkorInsWorkerThread::F_readWaterRecords(path, records));
    // The table holds six rows, three of them with identifier 107, and these have to be left out.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_DOUBLE_EQ(records[0].salinity, 35.0);
    EXPECT_DOUBLE_EQ(records[2].salinity, 35.2);
    EXPECT_DOUBLE_EQ(records[1].temperature, 11.0);
    EXPECT_DOUBLE_EQ(records[2].pressure, 30000.0);

    // A missing path is not created; a database of two profiles or none is refused.
    const std::string missing = m_folder.F_path("typo.db");
    EXPECT_FALSE(CPelkorInsWorkerThread::F_readWaterRecords(missing, records));
    // sqlite3_open creates a missing file by default, so a mistyped path could leave an empty
    // database behind. The refusal must not have that effect.
    EXPECT_FALSE(std::filesystem::exists(missing));
    const std::string two = m_folder.F_path("two.db");
    P_writeProfileDatabase(two, 1, 3, 2);
    EXPECT_FALSE(CPelkorInsWorkerThread::F_readWaterRecords(two, records));
    const std::string empty = m_folder.F_path("empty.db");
    // The profile row is there, but it has no records. A profile without levels is refused just
    // like an ambiguous database.
    P_writeProfileDatabase(empty, 1, 0);
    EXPECT_FALSE(CPelkorInsWorkerThread::F_readWaterRecords(empty, records));
}

// Adds three dated and placed profiles to the parameters and loads them through
// F_loadDensityProfile at chosen moments. A load is reported as a message, so the message list
// shows which profile went into which slot, and also when nothing was loaded.
class DensityProfiles : public RunInputs
{
  protected:
    // Profiles at 10:00, 11:00 and 12:00 (processing times from the 10:00 origin), each its own
    // database, at latitudes 0.08, 10 and 20 degrees.
    DensityProfiles()
    {
        auto& filter = m_parameters.F_getFilterParameters();
        for (int i = 0; i < 3; ++i)
        {
            m_paths.push_back(m_folder.F_path("profile" + std::to_string(i) + ".db"));
            P_writeProfileDatabase(m_paths.back(), i + 1, 4);
            // Latitudes 0.08, 10 and 20 degrees for i = 0, 1 and 2. Dates and positions point to
            // different profiles at the same moment, so selection by time and by position can be
            // told apart.
            filter.F_addWaterDensityProfile(m_paths.back(), F_date(2020, 6, 15, 10 + i, 0, 0),
                                            i == 0 ? 0.08 : 10.0 * i, 5.0);
        }
        // Turns the dates into processing times from the 10:00 origin: 0, 60 and 120 minutes. It
        // comes after the loop so that the three profiles are all converted.
        filter.P_updateProfileTimes(F_date(2020, 6, 15, 10, 0, 0));
    }
    // Processing time at the minute past 10:00.
    static CProcessingTime F_minute(int minutes)
    {
        // Negative minutes are allowed and lie before the first profile: -30 is 9:30.
        return CProcessingTime(CDateTimeSpan(minutes * 60 * c_second));
    }
    // One load on the fixture's worker. The worker keeps its state between calls, so the result
    // depends on the earlier ones. The two fixed times, 9:00 and 15:00, enclose the moments the
    // tests ask for.
    bool F_load(int minutes, bool backward, bool interpolate = false,
                int32_t selection = CPelkorInsWorkerThread::_S_densityProfileChoice::s_byTime)
    {
        CPelkorInsWorkerThread::_S_densityProfileChoice choice;
        choice.m_selection = selection;
        choice.m_interpolate = interpolate;
        return m_worker.F_loadDensityProfile(m_parameters, choice, F_minute(minutes), F_minute(-60),
                                             F_minute(300), backward);
    }
    // The exact message of a load. The profile is an index into m_paths, and the time is given in
    // seconds with four decimals: minute 61 appears as 3660.0000 and minute -30 as -1800.0000.
    std::string F_loaded(int profile, int slot, int minutes)
    {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.4f", minutes * 60.0);
        return "0     Water density profile " + m_paths[static_cast<std::size_t>(profile)] +
               " loaded in memory slot " + std::to_string(slot) + ". (simulation time " + seconds + ")";
    }
    std::vector<std::string> m_paths;
};

TEST_F(DensityProfiles, ByTimeForwardsAndBeforeTheFirstProfile)
{
    ASSERT_TRUE(F_load(30, false));
    // At minute 45 the profile of 10:00 is still in force, so nothing is loaded and no message
    // appears in the list below.
    ASSERT_TRUE(F_load(45, false));
    ASSERT_TRUE(F_load(61, false));
    EXPECT_EQ(m_notifier.F_messages(), (Events{F_loaded(0, 0, 30), F_loaded(1, 0, 61)}));

    // A new worker, because the fixture's one already has a profile in memory and is past the
    // first.
    CRecordingNotifier notifier;
    CInputsWorker worker(notifier, nullptr);
    worker.InitInstance();
    CPelkorInsWorkerThread::_S_densityProfileChoice choice;
    ASSERT_TRUE(worker.F_loadDensityProfile(m_parameters, choice, F_minute(-30), F_minute(-60), F_minute(300),
                                            false));
    // At 9:30 no profile is in force yet. The first one is loaded all the same and the state
    // records that it is used ahead of its time.
    EXPECT_TRUE(worker.F_getDensityProfileState().m_beforeFirst);
    ASSERT_TRUE(
        worker.F_loadDensityProfile(m_parameters, choice, F_minute(1), F_minute(-60), F_minute(300), false));
    // Once minute 0 is passed the mark is cleared by loading the profile anew, which gives the
    // second message although profile and slot are the same.
    EXPECT_FALSE(worker.F_getDensityProfileState().m_beforeFirst);
    // The first profile again, now that its time has passed.
    EXPECT_EQ(notifier.F_messages(), (Events{F_loaded(0, 0, -30), F_loaded(0, 0, 1)}));
    EXPECT_EQ(worker.F_getDensityProfileState().m_current, 0);
}

TEST_F(DensityProfiles, ByPositionTheCoincidentProfileWins)
{
    m_worker.m_hasPosition = true;
    // Exactly the position of profile 0, converted to radians, so the distance to it is zero. By
    // time, minute 200 would give the profile of 12:00 instead.
    m_worker.m_latitude = 0.08 * 0.0174532925199433;
    m_worker.m_longitude = 5.0 * 0.0174532925199433;
    ASSERT_TRUE(F_load(200, false, false, CPelkorInsWorkerThread::_S_densityProfileChoice::s_byPosition));
    EXPECT_EQ(m_worker.F_getDensityProfileState().m_current, 0);
    // At 19 degrees the profile at 20 is 1 degree away and the one at 10 is 9 degrees away, so
    // index 2 is expected.
    m_worker.m_latitude = 19.0 * 0.0174532925199433;
    ASSERT_TRUE(F_load(201, false, false, CPelkorInsWorkerThread::_S_densityProfileChoice::s_byPosition));
    EXPECT_EQ(m_worker.F_getDensityProfileState().m_current, 2);
    EXPECT_EQ(m_notifier.F_messages(), (Events{F_loaded(0, 0, 200), F_loaded(2, 0, 201)}));
}

TEST_F(DensityProfiles, AProfileWithoutAPositionIsNeverTheNearest)
{
    // Read without a position (latitude and longitude 360), it would otherwise stand at 0, 0.
    const std::string unplaced = m_folder.F_path("unplaced.db");
    P_writeProfileDatabase(unplaced, 9, 4);
    m_parameters.F_getFilterParameters().F_addWaterDensityProfile(unplaced, F_date(2020, 6, 15, 9, 0, 0),
                                                                  360.0, 360.0);
    // If 360 were taken as an angle, the unplaced profile would coincide with this position at
    // distance zero and win over profile 0, which lies at 0.08 and 5 degrees.
    m_worker.m_hasPosition = true;
    m_worker.m_latitude = 0.0;
    m_worker.m_longitude = 0.0;
    ASSERT_TRUE(F_load(30, false, false, CPelkorInsWorkerThread::_S_densityProfileChoice::s_byPosition));
    // The chosen profile is compared by its path and not by its index, so the check does not
    // depend on where the list puts the added 9:00 profile.
    EXPECT_EQ(m_parameters.F_getFilterParameters()
                  .F_getWaterDensityProfiles()[static_cast<std::size_t>(
                      m_worker.F_getDensityProfileState().m_current)]
                  ->F_getDatabasePath(),
              m_paths[0]);
}

TEST_F(DensityProfiles, BackwardWithInterpolation)
{
    // Forwards to 11:30: current 11:00 and its neighbour 12:00 in the two slots.
    ASSERT_TRUE(F_load(30, false, true));
    ASSERT_TRUE(F_load(90, false, true));
    // With interpolation slot 0 holds the current profile and slot 1 the next one. Going from
    // minute 30 to 90, the 11:00 profile moves from slot 1 to slot 0 by being loaded again.
    EXPECT_EQ(m_worker.F_getDensityProfileState().m_slot0, 1);
    EXPECT_EQ(m_worker.F_getDensityProfileState().m_slot1, 2);
    // Backwards: at 10:59 the 10:00 profile is not yet in force, at 9:59 it is and, being the first,
    // is loaded alone.
    ASSERT_TRUE(F_load(59, true, true));
    ASSERT_TRUE(F_load(-1, true, true));
    EXPECT_EQ(m_worker.F_getDensityProfileState().m_current, 0);
    EXPECT_EQ(m_worker.F_getDensityProfileState().m_slot0, 0);
    // -1 marks an empty slot: there is no neighbour to interpolate with.
    EXPECT_EQ(m_worker.F_getDensityProfileState().m_slot1, -1);
    // Two loads at minute 30, two at minute 90 and one at minute -1. Minute 59 adds none, because
    // going backwards the 11:00 profile stays in force until the time of the 10:00 one is passed.
    EXPECT_EQ(m_notifier.F_messages(), (Events{F_loaded(0, 0, 30), F_loaded(1, 1, 30), F_loaded(1, 0, 90),
                                               F_loaded(2, 1, 90), F_loaded(0, 0, -1)}));
}

TEST_F(DensityProfiles, MissingDatabaseIsAnError)
{
    std::filesystem::remove(m_paths[1]);
    // Succeeds although the second database is already gone: a database is read when its profile
    // is needed, so the error comes at minute 61 and not at the start.
    ASSERT_TRUE(F_load(30, false));
    EXPECT_FALSE(F_load(61, false));
    EXPECT_EQ(m_notifier.F_messages().back(), "2 failed to read the water density profile of the database '" +
                                                  m_paths[1] + "': No such file or directory.");
    // The failed load must not have created an empty database at the path.
    EXPECT_FALSE(std::filesystem::exists(m_paths[1]));
}

// Uses neither the fixture nor a worker, since F_readWaterRecords is static. The last argument is
// optional and receives the reason for a refusal.
TEST(WaterRecords, AnUnreadableDatabaseSaysWhy)
{
    Engine_Test::CTemporaryFolder folder;
    std::ofstream(folder.F_path("text.db")) << "not a database, long enough to be read as one's header....";
    std::vector<CPelkorInsWorkerThread::_S_waterRecord> records;
    std::string reason;
    EXPECT_FALSE(CPelkorInsWorkerThread::F_readWaterRecords(folder.F_path("text.db"), records, &reason));
    // This is SQLite's own text for a file without its header, while the missing file below is
    // described in the words of the operating system.
    EXPECT_EQ(reason, "file is not a database");
    EXPECT_FALSE(CPelkorInsWorkerThread::F_readWaterRecords(folder.F_path("none.db"), records, &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

} // namespace
