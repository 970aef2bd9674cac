// The filter initialisation against a recording stand-in of the library's entry points: call order,
// the two records, messages and every failure path; the initial position search on QDF inputs.
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/readers/reader_gps.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/sensors/jyn_gps.h"
#include "engine/sensors/jyn_usbl.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "foundation/latitude_longitude_adaptor.h"
#include "parameters/dmi.h"
#include "parameters/em_log.h"
#include "parameters/gps.h"
#include "parameters/usbl.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Engine_Test::CQdfFixtureWriter;
using Tools_DateTime::CDateTimeSpan;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TFilter = PelkorIns::Business_Processing_Ins::CVornaProcessingParameters;
namespace Sensors = PelkorIns::Business_Inertial;

namespace
{

// Time spans here are built from a count of ticks, so the tests write a time in seconds as a
// multiple of this constant: 42 * c_second is 42 s.
constexpr std::int64_t c_second = CQdfFixtureWriter::c_ticksPerSecond;
// Radians in one degree, applied to the expected record values. EXPECT_DOUBLE_EQ accepts a
// difference of only 4 units in the last place, so a constant with fewer digits would make the
// angle checks fail.
constexpr double c_degree = 0.0174532925199433;

// Sets one of the three values by index, so that callers can loop over the axes. Any index other
// than 0 or 1 lands on the third value; the loops in this document stay within 0 to 2.
void P_setAxis(Business_Installation::CThreeAxisValues& values, std::size_t axis, const TInput& input)
{
    if (axis == 0)
        values.P_setXv1(input);
    else if (axis == 1)
        values.P_setXv2(input);
    else
        values.P_setXv3(input);
}

// Formats up to four doubles for the recorded call texts. Arguments the format does not use are
// passed all the same, which printf ignores. Since all of them are doubles, the format may hold
// floating conversions only: integers go through std::to_string instead. With %g, 1025.0 gives
// "1025" and 999.972 gives "999.972".
std::string F_text(const char* format, double a, double b = 0.0, double c = 0.0, double d = 0.0)
{
    // snprintf cuts a longer text at 159 characters and still ends it with a null.
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// Records every call with its arguments; an entry point named in m_refused answers that status.
// The record initialisers put in recognisable defaults.
class CRecordingVorna : public CVornaInterface
{
  public:
    // The calls in the order they arrive, across runs: nothing here empties the list, so a test
    // that runs twice on one recorder and looks for a call of the second run has to clear it
    // first.
    std::vector<std::string> m_calls;
    // The key is the bare entry point name, without the arguments that m_calls adds:
    // "SetCurrentParameters" refuses the call recorded as "SetCurrentParameters 0 0 0".
    std::map<std::string, VORNA_Status> m_refused;
    // The two records as they stood when VORNA_Initialize was called. A run that ends earlier
    // leaves them zeroed, or with the values of the run before.
    VORNA_InitStructure m_init{};
    VORNA_ExtendedInitStructure m_extended{};
    // The Kalman rate the library's defaults give, Hz.
    int32_t m_kalmanRate = 1;

    // The call is stored before the refusal is looked up, so a refused call is still the last
    // entry of m_calls. The failure table relies on this to tell at which step a run stopped.
    VORNA_Status F_record(const std::string& name, const std::string& arguments = std::string())
    {
        m_calls.push_back(arguments.empty() ? name : name + " " + arguments);
        const auto found = m_refused.find(name);
        return found == m_refused.end() ? VORNA_STATUS_OK : found->second;
    }
    // Compares the whole recorded text, arguments included: "Initialize" does not match
    // "InitializeInitStructure 7", and "SetWaterDensity" alone would not match "SetWaterDensity
    // 1025".
    bool F_called(const std::string& call) const
    {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }

    VORNA_Status VORNA_PreInitialize() override { return F_record("PreInitialize"); }
    // The record is reset as a whole before the defaults go in, so anything the caller wrote to it
    // earlier is lost. Values from the job can only be put in after this call.
    VORNA_Status VORNA_InitializeInitStructure(VORNA_InitStructure* init, int32_t equipment) override
    {
        *init = VORNA_InitStructure{};
        init->imuRate = 100;
        // The equipment code is echoed into the record as well as into the call text.
        init->systemModel = equipment;
        init->systemType = 1;
        init->imuKind = 1;
        init->noiseClass = 2;
        init->vehicleType = 2;
        init->smoothingFactor = 0.01;
        // reserved1 carries the Kalman rate from the library to the worker. The worker derives the
        // upper bound of the smoothing time from it and has to hand the same value back to
        // VORNA_Initialize.
        init->reserved1 = m_kalmanRate;
        return F_record("InitializeInitStructure", std::to_string(equipment));
    }
    // These defaults differ from the accuracies the tests give, so a replaced value can be told
    // from a kept one: a horizontal deviation of 100 means that nothing overrode it, 3 that the
    // job did.
    VORNA_Status VORNA_InitializeExtendedInitStructure(VORNA_ExtendedInitStructure* extended) override
    {
        *extended = VORNA_ExtendedInitStructure{};
        extended->horizontalPositionSd = 100.0;
        extended->altitudeSd = 50.0;
        extended->headingSd = 0.5;
        extended->headingAlignment = 1;
        return F_record("InitializeExtendedInitStructure");
    }
    // Only the call is recorded; the caller's structure is left as it was.
    VORNA_Status VORNA_PrepareSigilDataInitialize(VORNA_PrepareSigilData*) override
    {
        return F_record("PrepareSigilDataInitialize");
    }
    VORNA_Status VORNA_SetVehicleType(int32_t type) override
    {
        return F_record("SetVehicleType", std::to_string(type));
    }
    VORNA_Status VORNA_SetGeoidHeight(double height) override
    {
        return F_record("SetGeoidHeight", F_text("%g", height));
    }
    VORNA_Status VORNA_SetCurrentParameters(double sigma, double time, double distance) override
    {
        return F_record("SetCurrentParameters", F_text("%g %g %g", sigma, time, distance));
    }
    VORNA_Status VORNA_Initialize(VORNA_InitStructure* init, VORNA_ExtendedInitStructure* extended) override
    {
        // Both records are copied during the call because the recorder gets only pointers, which
        // need not stay valid once the caller returns. The copy comes before the status, so a
        // refused initialisation can be examined too.
        m_init = *init;
        m_extended = *extended;
        return F_record("Initialize");
    }
    // Does not go through F_record, so m_refused has no effect here. The answer depends on the key
    // instead: any key that begins with "Unknown" is a bad parameter, any other is accepted.
    int32_t VORNA_SetAdvancedParameterValue(const char* key, const double* value) override
    {
        m_calls.push_back("SetAdvancedParameterValue " + std::string(key) + F_text(" %g", *value));
        // rfind with position 0 can only match at the very beginning, which makes it a test for a
        // prefix. The same idiom is used on calls and messages further down.
        return std::string(key).rfind("Unknown", 0) == 0 ? VORNA_STATUS_BAD_PARAMETER : VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_PostInitialize() override { return F_record("PostInitialize"); }
    VORNA_Status VORNA_SetRoughBodyMisalignment(int32_t code) override
    {
        return F_record("SetRoughBodyMisalignment", std::to_string(code));
    }
    // The angles arrive in radians and are recorded in degrees, in the order heading, roll, pitch.
    // Six fixed decimals hide the rounding of the conversion, so 1.5 degrees reads "1.500000" and
    // the text can be compared exactly.
    VORNA_Status VORNA_SetFineBodyMisalignment(const SensorAngles* angles) override
    {
        return F_record("SetFineBodyMisalignment", F_text("%.6f %.6f %.6f", angles->heading / c_degree,
                                                          angles->roll / c_degree, angles->pitch / c_degree));
    }
    VORNA_Status VORNA_SetCenterOfGravity(double x, double y, double z) override
    {
        return F_record("SetCenterOfGravity", F_text("%g %g %g", x, y, z));
    }
    VORNA_Status VORNA_SetHeaveLeverArm(int32_t index, double x, double y, double z) override
    {
        return F_record("SetHeaveLeverArm", std::to_string(index) + F_text(" %g %g %g", x, y, z));
    }
    VORNA_Status VORNA_SetHeaveComputation(int32_t enabled) override
    {
        return F_record("SetHeaveComputation", std::to_string(enabled));
    }
    VORNA_Status VORNA_SetWaterDensity(double density) override
    {
        return F_record("SetWaterDensity", F_text("%g", density));
    }
    VORNA_Status VORNA_SetDepthCalculationMode(VORNA_SensorCode mode) override
    {
        // The code packs four characters with the first one in the highest byte. Each shift brings
        // one character down and the cast keeps its low 8 bits: 0x7374646F gives 's', 't', 'd',
        // 'o'.
        const std::string code{static_cast<char>(mode >> 24), static_cast<char>(mode >> 16),
                               static_cast<char>(mode >> 8), static_cast<char>(mode)};
        return F_record("SetDepthCalculationMode", code);
    }
    VORNA_Status VORNA_SetEnableDensityProfileInterpolation(int32_t enable) override
    {
        return F_record("SetEnableDensityProfileInterpolation", std::to_string(enable));
    }
};

// An adapter whose configuration is recorded with the filter calls.
class CRecordedAdapter : public CJynExternalDataFeeder
{
  public:
    // Keeps references to the reader and the recorder, so both must outlive the adapter, which the
    // worker owns once it has been added. With configures set to false the adapter plays a sensor
    // that cannot be configured.
    CRecordedAdapter(Application_Readers::CReader& reader, CRecordingVorna& vorna, bool configures = true)
        : m_reader(reader), m_vorna(vorna), m_configures(configures)
    {
    }
    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool gyroMount) override
    {
        // Goes into the same list as the filter calls, which shows where the configuration falls
        // in the sequence: after the heave settings and before the water model.
        m_vorna.m_calls.push_back(gyroMount ? "configure mount" : "configure vehicle");
        return m_configures;
    }
    bool F_feedCurrent(std::int32_t, const CProcessingTime&, std::int32_t&) override { return true; }

  private:
    Application_Readers::CReader& m_reader;
    CRecordingVorna& m_vorna;
    bool m_configures;
};

// The worker under test with its single steps open to the tests: a using declaration in the public
// part makes a member callable here even if the base class protects it. Only the settings path
// and, on request, the position search are replaced, so everything else that runs is the worker's
// own code.
class CInitializationWorker : public CPelkorInsWorkerThread
{
  public:
    using CPelkorInsWorkerThread::CPelkorInsWorkerThread;
    using CPelkorInsWorkerThread::F_checkInputChannels;
    using CPelkorInsWorkerThread::F_createReaders;
    using CPelkorInsWorkerThread::F_createSensorAdapters;
    using CPelkorInsWorkerThread::F_initializeVorna;
    using CPelkorInsWorkerThread::F_openInputFiles;
    using CPelkorInsWorkerThread::P_addSensorAdapter;
    using CPelkorInsWorkerThread::P_deleteRunObjects;
    using CPelkorInsWorkerThread::P_setVornaInterface;

    // No file is expected at this path, so a run does not depend on the settings of the machine.
    // To try other settings, change the path and then call InitInstance again.
    std::string m_settingsPath = "/nonexistent/engine-initialization.conf.xml";
    // The search's answer; none makes it fail. Only used when m_fakeSearch is set.
    bool m_fakeSearch = false;
    bool m_positionFound = true;
    // Stays undefined until a faked search has run, which shows whether the initialisation called
    // the search and with what start.
    CProcessingTime m_searchStart{CProcessingTime::E_undefined};
    // Deliberately not at zero, so that the delay between the start of the data and the first
    // position has an effect that a test can see.
    CProcessingTime m_foundAt = CProcessingTime(CDateTimeSpan(42 * c_second));

    bool F_findInitialPosition(double& latitude, double& longitude, float& altitude, float& geoidalSeparation,
                               std::string& description, const CProcessingTime& start, CProcessingTime* found,
                               bool gnssProcessing) override
    {
        // Without the flag the call goes to the worker's real search. The InitialPositionSearch
        // tests depend on this, as they read real files.
        if (!m_fakeSearch)
            return CPelkorInsWorkerThread::F_findInitialPosition(
                latitude, longitude, altitude, geoidalSeparation, description, start, found, gnssProcessing);
        m_searchStart = start;
        latitude = 48.5;
        longitude = -4.25;
        altitude = 10.5F;
        geoidalSeparation = 50.25F;
        description = "GPS antenna";
        if (found)
            *found = m_foundAt;
        // The outputs are filled even when the answer is false, so a caller that used them without
        // looking at the result would go on with a plausible position.
        return m_positionFound;
    }

  protected:
    std::string F_getSettingsPath() const override { return m_settingsPath; }
};

// A run whose parameter set passes every step: a user position, valid misalignments, no heave.
class CRun
{
  public:
    CRun()
    {
        // The recorder must be in place before F_run, otherwise the calls would not reach it. One
        // test later puts the library's own interface in its place.
        m_worker.P_setVornaInterface(m_vorna);
        m_worker.InitInstance();
        auto& conditions = m_parameters.F_getFilterParameters().F_getInitialConditions();
        conditions.P_setPositionMode(conditions.s_positionUserDefined);
        conditions.P_setPosition(TInput(45.0), TInput(5.0), TInput(100.0));
        auto& fine = m_parameters.F_getIns().F_getFineMisalignment();
        for (std::size_t axis = 0; axis < 3; ++axis)
            P_setAxis(fine, axis, TInput(0.0));
    }
    // Runs before any member is destroyed. Members go in reverse order of declaration, so
    // m_unboundReader, declared after m_worker, would otherwise be gone while the worker still
    // held adapters that refer to it.
    ~CRun() { m_worker.P_deleteRunObjects(); }

    bool F_run(uint32_t frequency = 100, int32_t frame = 2)
    {
        // The equipment is both input and output: a run may replace it with the one from the
        // parameters. It is set again each time so that every run starts from the same detected
        // value, 7.
        m_equipment = 7;
        return m_worker.F_initializeVorna(m_parameters, m_equipment, frame, 0, frequency, m_systemType);
    }
    // The expected texts begin with a digit for their level: 0 for information, 1 for a warning
    // after which the run goes on, 2 for the error that ends the initialisation.
    std::vector<std::string> F_messages() { return m_notifier.F_messages(); }
    bool F_hasMessage(const std::string& message)
    {
        const auto messages = F_messages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    // Adds an output whose lever arm is arm, arm + 1, arm + 2. Unequal axes make a swap visible:
    // the default gives 1 2 3, and 10 gives 10 11 12.
    PelkorIns::Business_Processing_Ins::COutputParameters& F_addOutput(const std::string& label,
                                                                       int32_t heave, double arm = 1.0)
    {
        auto& output = *m_parameters.F_addOutput(label);
        output.P_setHeave(heave);
        for (std::size_t axis = 0; axis < 3; ++axis)
            P_setAxis(output.F_getLeverArm(), axis, TInput(arm + static_cast<double>(axis)));
        // The request for heave is a flag of the whole job besides the mode of each output. It is
        // only ever switched on here, so adding an output without heave afterwards does not
        // withdraw it.
        if (heave != output.s_heaveOff)
            m_parameters.P_setHeaveRequested(true);
        return output;
    }
    // Gives a valid centre of gravity. A run with a heave output needs one: the failure table
    // shows that an invalid axis ends the initialisation before any heave lever arm is sent.
    void P_setCog()
    {
        auto& cog = m_parameters.F_getFilterParameters().F_getHeaveCalculation().F_getCogLeverArm();
        for (std::size_t axis = 0; axis < 3; ++axis)
            P_setAxis(cog, axis, TInput(0.5));
    }

    Engine_Test::CRecordingNotifier m_notifier;
    // Declared before the worker, and so destroyed after it, because the worker keeps using the
    // recorder it was given.
    CRecordingVorna m_vorna;
    CInitializationWorker m_worker{m_notifier, nullptr};
    CPelkorInsWorkerThread::TParameters m_parameters;
    // Has no channel behind it. It only supplies the reference a CRecordedAdapter needs in tests
    // that read no data.
    Application_Readers_Ins::CReaderGps m_unboundReader;
    int32_t m_equipment = 0;
    // Starts at a value none of the tests expects, so a run that failed to report the system type
    // would be noticed.
    int32_t m_systemType = -1;
};

// Inherits the prepared run, so a TEST_F body reaches its members directly and gets a new one for
// each test. The table tests create a CRun per case instead, which keeps the settings, calls and
// messages of one case out of the next.
class VornaInitialization : public ::testing::Test, public CRun
{
};

// Runs one fully configured job and checks both halves of the result: the exact sequence of calls,
// then the fields of the two records as they reached VORNA_Initialize.
TEST_F(VornaInitialization, CallsInOrderWithTheRecordsFilledFromTheParameters)
{
    auto& filter = m_parameters.F_getFilterParameters();
    auto& conditions = filter.F_getInitialConditions();
    conditions.P_setHorizontalAccuracy(TInput(3.0));
    conditions.P_setVerticalAccuracy(TInput(4.0));
    conditions.P_setAttitude(TInput(90.0), TInput(1.0), TInput(-2.0));
    conditions.P_setHeadingAccuracy(TInput(0.5));
    conditions.P_setRollPitchAccuracy(TInput(0.1));
    // The recorder's default for headingAlignment is 1, so the 0 expected below can only come from
    // this setting.
    conditions.P_setHeadingAccuracyOnAzimut(Business_UserInterface_Text::CNumericalInput<bool>(false));
    conditions.P_setSpeed(TInput(1.0), TInput(2.0), TInput(0.0));
    conditions.P_setSpeedSd(TInput(0.1), TInput(0.2), TInput(0.3));
    // The basic algorithm fades the corrections in over the smoothing time.
    filter.P_setAlgorithm(TFilter::s_algorithmBasic);
    filter.P_setSmoothingTime(TInput(0.5));
    filter.P_setInitialDirection(TFilter::s_directionBackward);
    filter.F_getCurrentModeling().P_setAmplitude(TInput(0.25));
    // An invalid current value does not end the run, unlike an invalid position or speed. It is
    // sent as 0, as is the distance, which is not set at all: hence "SetCurrentParameters 0.25 0
    // 0".
    filter.F_getCurrentModeling().P_setTime(TInput("not a number"));
    filter.P_setAdvancedParameter("Kalman.gain", 2.5);
    filter.P_setWaterDensity(1025.0);
    m_parameters.F_getIns().P_setRoughMisalignment(5);
    P_setAxis(m_parameters.F_getIns().F_getFineMisalignment(), 0, TInput(1.5));
    F_addOutput("HEAVE", PelkorIns::Business_Processing_Ins::COutputParameters::s_heaveOn);
    P_setCog();
    // Adapters must be added before the run, since the initialisation configures the ones the
    // worker already holds.
    m_worker.P_addSensorAdapter(std::make_unique<CRecordedAdapter>(m_unboundReader, m_vorna));

    ASSERT_TRUE(F_run(200, 1)) << ::testing::PrintToString(F_messages());
    // The current parameters precede Initialize, and the advanced parameters go between Initialize
    // and PostInitialize. The misalignments, heave, adapters and water model follow.
    // SetGeoidHeight is absent because the position was given by the user. In "SetHeaveLeverArm 0
    // 1 2 3" the first number is the point, the others its lever arm.
    const std::vector<std::string> expected = {"PreInitialize",
                                               "InitializeInitStructure 7",
                                               "InitializeExtendedInitStructure",
                                               "PrepareSigilDataInitialize",
                                               "SetVehicleType 0",
                                               "SetCurrentParameters 0.25 0 0",
                                               "Initialize",
                                               "SetAdvancedParameterValue Kalman.gain 2.5",
                                               "PostInitialize",
                                               "SetRoughBodyMisalignment 5",
                                               "SetFineBodyMisalignment 1.500000 0.000000 0.000000",
                                               "SetCenterOfGravity 0.5 0.5 0.5",
                                               "SetHeaveLeverArm 0 1 2 3",
                                               "SetHeaveComputation 1",
                                               "configure vehicle",
                                               "SetWaterDensity 1025",
                                               "SetDepthCalculationMode stdo",
                                               "SetEnableDensityProfileInterpolation 0"};
    // Comparing the whole list also catches an extra, missing or moved call, which a search for
    // single calls would let through.
    EXPECT_EQ(m_vorna.m_calls, expected);

    const VORNA_InitStructure& init = m_vorna.m_init;
    EXPECT_EQ(init.imuRate, 200);
    EXPECT_DOUBLE_EQ(init.latitude, 45.0 * c_degree);
    EXPECT_DOUBLE_EQ(init.longitude, 5.0 * c_degree);
    EXPECT_DOUBLE_EQ(init.altitude, 100.0);
    EXPECT_DOUBLE_EQ(init.heading, 90.0 * c_degree);
    EXPECT_DOUBLE_EQ(init.roll, 1.0 * c_degree);
    EXPECT_DOUBLE_EQ(init.pitch, -2.0 * c_degree);
    // North, west, up: the east speed with its sign reversed.
    EXPECT_DOUBLE_EQ(init.velocity[0], 1.0);
    EXPECT_DOUBLE_EQ(init.velocity[1], -2.0);
    EXPECT_DOUBLE_EQ(init.velocity[2], 0.0);
    // The factor is one IMU period over the smoothing time. At 200 Hz the period is 1 / 200 =
    // 0.005 s, so with 0.5 s it is 0.005 / 0.5 = 0.01.
    EXPECT_DOUBLE_EQ(init.smoothingFactor, 0.005 / 0.5);
    EXPECT_EQ(init.smoothingDisabled, 0);
    EXPECT_EQ(init.internalSensorFrame, 1);
    EXPECT_EQ(init.backwardRun, 1);
    EXPECT_EQ(init.systemType, 1);
    // The caller gets the system type that ended up in the record. The job sets none here, so it
    // is the library's default of 1.
    EXPECT_EQ(m_systemType, 1);

    const VORNA_ExtendedInitStructure& extended = m_vorna.m_extended;
    EXPECT_DOUBLE_EQ(extended.horizontalPositionSd, 3.0);
    EXPECT_DOUBLE_EQ(extended.altitudeSd, 4.0);
    EXPECT_DOUBLE_EQ(extended.headingSd, 0.5 * c_degree);
    EXPECT_DOUBLE_EQ(extended.levelSd, 0.1 * c_degree);
    EXPECT_EQ(extended.headingAlignment, 0);
    EXPECT_DOUBLE_EQ(extended.velocitySd[0], 0.1);
    EXPECT_DOUBLE_EQ(extended.velocitySd[1], 0.2);
    EXPECT_DOUBLE_EQ(extended.velocitySd[2], 0.3);
    EXPECT_EQ(extended.imuPreCorrection, 0);
    // The time stays undefined because this job does not ask to wait for a position.
    EXPECT_TRUE(m_worker.F_getPositionWaitStart().F_isUndefined());
}

// A value from the job replaces the library's default and is reported only if it differs from it.
// The list of messages is compared as a whole, so a needless message fails the case as much as a
// missing one.
TEST(VornaInitializationOverrides, UserOverridesReplaceTheDefaultsWithOneMessageEach)
{
    struct _S_case
    {
        const char* name;
        std::function<void(CPelkorInsWorkerThread::TParameters&)> set;
        std::vector<std::string> messages;
        std::function<void(const VORNA_InitStructure&)> check;
    };
    const std::vector<_S_case> cases = {
        {"nothing given keeps every default",
         [](auto&) {},
         {},
         [](const VORNA_InitStructure& init)
         {
             EXPECT_EQ(init.systemType, 1);
             EXPECT_EQ(init.applicationType, 0);
             EXPECT_EQ(init.imuKind, 1);
             EXPECT_EQ(init.noiseClass, 2);
             EXPECT_EQ(init.vehicleType, 2);
             EXPECT_EQ(init.alignmentState, 0);
         }},
        {"values equal to the defaults report nothing",
         [](auto& p)
         {
             // The three settings land in systemType, applicationType and vehicleType. They repeat
             // the recorder's defaults of 1, 0 and 2, which is why no message is expected although
             // all three are given.
             p.F_getFilterParameters().P_setSystem(1);
             p.F_getFilterParameters().P_setApplication(0);
             p.F_getFilterParameters().P_setSaturation(2);
         },
         {},
         [](const VORNA_InitStructure& init) { EXPECT_EQ(init.systemType, 1); }},
        {"system, application, saturation",
         [](auto& p)
         {
             p.F_getFilterParameters().P_setSystem(TFilter::s_systemLand);
             p.F_getFilterParameters().P_setApplication(TFilter::s_applicationMilitary);
             p.F_getFilterParameters().P_setSaturation(TFilter::s_saturationAir);
         },
         {"0 the default system type is changed by the user to '" + TFilter::F_getSystemKeyword(3) + ".'",
          "0 the default application type is changed by the user to '" + TFilter::F_getApplicationKeyword(1) +
              ".'",
          "0 the default saturation type is changed by the user to '" + TFilter::F_getSaturationKeyword(3) +
              ".'"},
         [](const VORNA_InitStructure& init)
         {
             EXPECT_EQ(init.systemType, 3);
             EXPECT_EQ(init.applicationType, 1);
             EXPECT_EQ(init.vehicleType, 3);
         }},
        {"accelerometer, gyro and alignment",
         [](auto& p)
         {
             p.F_getIns().P_setAccelerometer(4);
             p.F_getIns().P_setGyro(3);
             p.F_getFilterParameters().P_setAlignmentMode(TFilter::s_alignmentNone);
         },
         {"0 the default accelerometer type is changed by the user to '" +
              Sensors::CIns::F_getAccelerometerTypeKeyword(4) + ".'",
          "0 the default fog type is changed by the user to '" + Sensors::CIns::F_getGyroTypeKeyword(3) +
              ".'",
          "0 the default alignment mode is changed by the user to '" + TFilter::F_getAlignmentModeKeyword(4) +
              ".'"},
         [](const VORNA_InitStructure& init)
         {
             // The field names differ from the settings: the accelerometer goes to imuKind, the
             // gyro, called fog in the message, to noiseClass, and the alignment mode to
             // alignmentState.
             EXPECT_EQ(init.imuKind, 4);
             EXPECT_EQ(init.noiseClass, 3);
             EXPECT_EQ(init.alignmentState, 4);
         }},
    };
    for (const _S_case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CRun run;
        test.set(run.m_parameters);
        ASSERT_TRUE(run.F_run());
        EXPECT_EQ(run.F_messages(), test.messages);
        test.check(run.m_vorna.m_init);
        EXPECT_EQ(run.m_systemType, run.m_vorna.m_init.systemType);
    }
}

TEST_F(VornaInitialization, EquipmentOfTheParametersReplacesTheDetectedOne)
{
    // The run starts with 7 as the detected equipment. The 12 given here must win in three places:
    // the value handed back to the caller, the argument of InitializeInitStructure, and the
    // message.
    m_parameters.F_getIns().P_setEquipment(12);
    ASSERT_TRUE(F_run());
    EXPECT_EQ(m_equipment, 12);
    // Index 1 because PreInitialize is the first call. The equipment has to be settled by then,
    // since the library chooses its defaults from it.
    EXPECT_EQ(m_vorna.m_calls[1], "InitializeInitStructure 12");
    EXPECT_EQ(F_messages().front(), "0 the default equipment type is changed by the user to '" +
                                        Sensors::CIns::F_getEquipmentTypeKeyword(12) + ".'");
}

// Each case takes a run that would succeed and breaks one thing. The last message names the
// failure, and the last recorded call shows that the sequence stopped there, with nothing sent to
// the filter afterwards.
TEST(VornaInitializationFailures, EveryFailureEndsTheStepWithItsMessage)
{
    using TSet = std::function<void(CRun&)>;
    struct _S_case
    {
        const char* name;
        TSet set;
        uint32_t frequency;
        int32_t frame;
        std::string message; // empty: the adapter's own, none here
        // The final entry expected in m_calls. For a refused call it is that call itself; for a
        // value rejected by the worker it is the call before, as the bad value is never sent.
        std::string lastCall;
    };
    // The auto& return type matters: a plain lambda would return a copy, and the setters called on
    // it would leave the run's parameters unchanged.
    const auto conditions = [](CRun & t) -> auto&
    {
        return t.m_parameters.F_getFilterParameters().F_getInitialConditions();
    };
    // Takes a run into the heave step, which is skipped when no output asks for heave. The cases
    // on the centre of gravity and the heave lever arms need it to get that far.
    const auto heave = [](CRun& t)
    {
        t.F_addOutput("H1", PelkorIns::Business_Processing_Ins::COutputParameters::s_heaveOn);
        t.P_setCog();
    };
    // The cases follow the order of the initialisation. The IMU rate is checked before
    // SetVehicleType, the initial conditions, smoothing time and sensor frame after it. The
    // recorder's Kalman rate of 1 Hz gives a period of 1 s, so -0.001 and 1.001 lie just outside
    // the allowed range. With no density in the job, 999.972 is sent.
    const std::vector<_S_case> cases = {
        {"IMU rate", [](auto&) {}, 25, 2,
         "2 unsupported IMU frequency (25 Hz). This application can only process IMU data sampled at 50 Hz, "
         "100 Hz ou 200 Hz.",
         "PrepareSigilDataInitialize"},
        {"no position",
         [&](auto& t)
         {
             // The reset drops the position that CRun had set, and the mode is then given alone.
             // The message therefore speaks of a missing position, while a position with an
             // unreadable value is called bad.
             t.m_parameters.F_getFilterParameters().F_getInitialConditions() = {};
             conditions(t).P_setPositionMode(1);
         },
         100, 2, "2 the initial position is missing.", "SetVehicleType 0"},
        {"bad position",
         [&](auto& t) { conditions(t).P_setPosition(TInput(45.0), TInput("x"), TInput(1.0)); }, 100, 2,
         "2 bad initial position.", "SetVehicleType 0"},
        {"bad attitude", [&](auto& t) { conditions(t).P_setAttitude(TInput(1.0), TInput(1.0), TInput("x")); },
         100, 2, "2 bad initial attitude.", "SetVehicleType 0"},
        {"bad speed", [&](auto& t) { conditions(t).P_setSpeed(TInput("x"), TInput(1.0), TInput(1.0)); }, 100,
         2, "2 bad initial speed.", "SetVehicleType 0"},
        {"bad speed sd",
         [&](auto& t)
         {
             // The speed itself is valid here, so the east deviation is the only wrong value.
             conditions(t).P_setSpeed(TInput(0.0), TInput(1.0), TInput(1.0));
             conditions(t).P_setSpeedSd(TInput(0.0), TInput("x"), TInput(1.0));
         },
         100, 2, "2 bad initial speed standard deviation.", "SetVehicleType 0"},
        {"smoothing below 0",
         [](auto& t) { t.m_parameters.F_getFilterParameters().P_setSmoothingTime(TInput(-0.001)); }, 100, 2,
         "2 bad smoothing time (should be positive or null and less than the period of the calls to the "
         "kalman filter.",
         "SetVehicleType 0"},
        {"smoothing above the Kalman period",
         [](auto& t) { t.m_parameters.F_getFilterParameters().P_setSmoothingTime(TInput(1.001)); }, 100, 2,
         "2 bad smoothing time (should be positive or null and less than the period of the calls to the "
         "kalman filter.",
         "SetVehicleType 0"},
        {"triad frame", [](auto&) {}, 100, 0,
         "2 unsupported internal sensor frame (" + Sensors::CIns::F_getFrameKeyword(0) + ").",
         "SetVehicleType 0"},
        {"current refused", [](auto& t) { t.m_vorna.m_refused["SetCurrentParameters"] = 2; }, 100, 2,
         "2 failed to set VORNA current parameters (bad parameter).", "SetCurrentParameters 0 0 0"},
        {"initialize refused", [](auto& t) { t.m_vorna.m_refused["Initialize"] = 3; }, 100, 2,
         "2 failed to initialize VORNA (bad initialization).", "Initialize"},
        {"post-initialize refused", [](auto& t) { t.m_vorna.m_refused["PostInitialize"] = 9; }, 100, 2,
         "2 failed to post-initialize VORNA (unknown status).", "PostInitialize"},
        {"rough refused", [](auto& t) { t.m_vorna.m_refused["SetRoughBodyMisalignment"] = 1; }, 100, 2,
         "2 failed to set VORNA rough misalignment (error).", "SetRoughBodyMisalignment 0"},
        {"fine not valid",
         [](auto& t) { P_setAxis(t.m_parameters.F_getIns().F_getFineMisalignment(), 1, TInput("x")); }, 100,
         2, "2 bad fine misalignment of the INS.", "SetRoughBodyMisalignment 0"},
        {"fine refused", [](auto& t) { t.m_vorna.m_refused["SetFineBodyMisalignment"] = 2; }, 100, 2,
         "2 failed to set VORNA fine misalignment (bad parameter).",
         "SetFineBodyMisalignment 0.000000 0.000000 0.000000"},
        {"cog not valid",
         [&](auto& t)
         {
             heave(t);
             P_setAxis(t.m_parameters.F_getFilterParameters().F_getHeaveCalculation().F_getCogLeverArm(), 2,
                       TInput("x"));
         },
         100, 2, "2 bad centre of gravity lever arm for the heave calculation.",
         "SetFineBodyMisalignment 0.000000 0.000000 0.000000"},
        {"cog refused",
         [&](auto& t)
         {
             heave(t);
             t.m_vorna.m_refused["SetCenterOfGravity"] = 1;
         },
         100, 2, "2 failed to set VORNA cog lever arm (error).", "SetCenterOfGravity 0.5 0.5 0.5"},
        {"heave lever arm not valid",
         [&](auto& t)
         {
             // H1 is valid and takes point 0. H2 is then rejected before its own call, so the last
             // call is still the one for H1, while the message names H2.
             heave(t);
             auto& output =
                 t.F_addOutput("H2", PelkorIns::Business_Processing_Ins::COutputParameters::s_heaveOn);
             P_setAxis(output.F_getLeverArm(), 0, TInput("x"));
         },
         100, 2, "2 bad heave lever arm for output H2.", "SetHeaveLeverArm 0 1 2 3"},
        {"heave lever arm refused",
         [&](auto& t)
         {
             heave(t);
             t.m_vorna.m_refused["SetHeaveLeverArm"] = 1;
         },
         100, 2, "2 failed to set VORNA heave lever arm (error).", "SetHeaveLeverArm 0 1 2 3"},
        {"adapter fails",
         [](auto& t)
         {
             // When an adapter answers false the initialisation ends at once: the worker adds no
             // message of its own and does not go on to the water model.
             t.m_worker.P_addSensorAdapter(
                 std::make_unique<CRecordedAdapter>(t.m_unboundReader, t.m_vorna, false));
             t.m_worker.P_addSensorAdapter(std::make_unique<CRecordedAdapter>(t.m_unboundReader, t.m_vorna));
         },
         100, 2, "", "configure vehicle"},
        {"water density refused", [](auto& t) { t.m_vorna.m_refused["SetWaterDensity"] = 2; }, 100, 2,
         "2 failed to set the VORNA water model (bad parameter).", "SetWaterDensity 999.972"},
        {"depth mode refused", [](auto& t) { t.m_vorna.m_refused["SetDepthCalculationMode"] = 2; }, 100, 2,
         "2 failed to set the VORNA water model (bad parameter).", "SetDepthCalculationMode stdo"},
        {"interpolation refused",
         [](auto& t) { t.m_vorna.m_refused["SetEnableDensityProfileInterpolation"] = 1; }, 100, 2,
         "2 failed to set the VORNA water model (error).", "SetEnableDensityProfileInterpolation 0"},
    };
    for (const _S_case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CRun run;
        test.set(run);
        // A failing step must show in the return value as well; the message and the last call then
        // tell which one it was.
        EXPECT_FALSE(run.F_run(test.frequency, test.frame));
        const auto messages = run.F_messages();
        if (test.message.empty())
            EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        else
            EXPECT_EQ(messages.back(), test.message);
        // Stops the case if nothing was recorded, since back() on an empty vector is undefined.
        ASSERT_FALSE(run.m_vorna.m_calls.empty());
        EXPECT_EQ(run.m_vorna.m_calls.back(), test.lastCall);
    }
}

TEST_F(VornaInitialization, AcceptedBoundsOfTheImuRateAndTheSmoothingTime)
{
    auto& filter = m_parameters.F_getFilterParameters();
    // With the basic algorithm smoothingDisabled follows the smoothing time. With the optimized
    // one it would be 1 whatever the time, and the checks below would mean nothing.
    filter.P_setAlgorithm(TFilter::s_algorithmBasic);
    // All of these rates are accepted and reach the record unchanged, whereas the failure table
    // shows 25 Hz being refused. The loop reuses one worker, so it also shows that the
    // initialisation can be repeated.
    for (const uint32_t frequency : {1u, 10u, 50u, 100u, 200u, 400u, 1200u, 2400u})
    {
        SCOPED_TRACE(frequency);
        EXPECT_TRUE(F_run(frequency));
        EXPECT_EQ(m_vorna.m_init.imuRate, static_cast<int32_t>(frequency));
    }
    // Zero is a valid time and means no smoothing: the corrections are applied whole.
    filter.P_setSmoothingTime(TInput(0.0));
    ASSERT_TRUE(F_run());
    EXPECT_EQ(m_vorna.m_init.smoothingDisabled, 1);
    // The upper bound is included: 1 s is exactly the Kalman period at 1 Hz. At the default rate
    // of 100 Hz the factor is 0.01 / 1.0 = 0.01.
    filter.P_setSmoothingTime(TInput(1.0));
    ASSERT_TRUE(F_run());
    EXPECT_DOUBLE_EQ(m_vorna.m_init.smoothingFactor, 0.01);
    EXPECT_EQ(m_vorna.m_init.smoothingDisabled, 0);
}

// The bound is not a fixed second but one period of the rate found in the library's record. At 2
// Hz the period is 0.5 s, so 0.5 passes and 0.6 is refused, although both would pass at 1 Hz.
TEST_F(VornaInitialization, TheKalmanRateOfTheLibrarysRecordBoundsTheSmoothingTimeAndGoesBack)
{
    auto& filter = m_parameters.F_getFilterParameters();
    m_vorna.m_kalmanRate = 2;
    filter.P_setSmoothingTime(TInput(0.5));
    ASSERT_TRUE(F_run());
    EXPECT_EQ(m_vorna.m_init.reserved1, 2);
    filter.P_setSmoothingTime(TInput(0.6));
    EXPECT_FALSE(F_run());
    EXPECT_EQ(F_messages().back().rfind("2 bad smoothing time", 0), 0u) << F_messages().back();
}

// A negative accuracy is a valid number, so it gets a message of its own that names the item and
// repeats its value. The run must stop before VORNA_Initialize.
TEST_F(VornaInitialization, NegativeInitialAccuraciesAreRefusedByName)
{
    using TConditions = Business_Processing_Ins::CInitialConditions;
    const std::vector<std::pair<std::function<void(TConditions&)>, std::string>> cases = {
        {[](TConditions& c) { c.P_setHorizontalAccuracy(TInput(-1.0)); },
         "horizontal accuracy of the initial position (-1)"},
        {[](TConditions& c) { c.P_setVerticalAccuracy(TInput(-0.5)); },
         "vertical accuracy of the initial position (-0.5)"},
        {[](TConditions& c)
         {
             // The attitude given along with it is valid, so the negative accuracy is the only
             // thing wrong with these conditions.
             c.P_setAttitude(TInput(10.0), TInput(0.0), TInput(0.0));
             c.P_setHeadingAccuracy(TInput(-2.0));
         },
         "heading accuracy of the initial attitude (-2)"},
        {[](TConditions& c)
         {
             c.P_setAttitude(TInput(10.0), TInput(0.0), TInput(0.0));
             c.P_setRollPitchAccuracy(TInput(-0.1));
         },
         "roll and pitch accuracy of the initial attitude (-0.1)"},
        {[](TConditions& c)
         {
             c.P_setSpeed(TInput(1.0), TInput(0.0), TInput(0.0));
             // The deviations are given in the order north, east, up, so the negative second one
             // must be reported as east.
             c.P_setSpeedSd(TInput(0.1), TInput(-0.2), TInput(0.1));
         },
         "east standard deviation of the initial speed (-0.2)"},
    };
    for (const auto& [set, item] : cases)
    {
        SCOPED_TRACE(item);
        CRun run;
        set(run.m_parameters.F_getFilterParameters().F_getInitialConditions());
        EXPECT_FALSE(run.F_run());
        ASSERT_FALSE(run.F_messages().empty());
        EXPECT_EQ(run.F_messages().back(), "2 bad initial conditions: the " + item + " cannot be negative.");
        EXPECT_FALSE(run.m_vorna.F_called("Initialize"));
    }
}

TEST_F(VornaInitialization, TheAlgorithmTheOutOfStraightnessAndTheWaterOfTheJobReachTheRecord)
{
    struct _S_case
    {
        int32_t algorithm;
        bool outOfStraightness;
        int32_t water;
        bool interpolate;
        int32_t platformMount, diagonalOnly;
        const char* depthMode;
        const char* interpolation;
        // The optimized algorithm applies the corrections whole, whatever the smoothing time.
        int32_t wholeCorrections;
    };
    // Each row changes several independent settings at once. Only the gyrocompass algorithm sets
    // platformMount, only the out of straightness option sets diagonalCovarianceOnly, and water
    // methods 0, 1 and 2 give "stdo", "avrd" and "denp".
    const _S_case cases[] = {
        {TFilter::s_algorithmBasic, false, 0, false, 0, 0, "stdo", "0", 0},
        {TFilter::s_algorithmOptimized, true, 1, false, 0, 1, "avrd", "0", 1},
        {TFilter::s_algorithmGyrocompass, false, 2, true, 1, 0, "denp", "1", 0},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.algorithm);
        CRun run;
        auto& filter = run.m_parameters.F_getFilterParameters();
        filter.P_setAlgorithm(c.algorithm);
        filter.P_setOutOfStraightness(c.outOfStraightness);
        filter.P_setWaterMethod(c.water);
        filter.P_setInterpolateProfiles(c.interpolate);
        filter.P_setSmoothingTime(TInput(0.5));
        ASSERT_TRUE(run.F_run()) << ::testing::PrintToString(run.F_messages());
        EXPECT_EQ(run.m_vorna.m_init.platformMount, c.platformMount);
        EXPECT_EQ(run.m_vorna.m_init.diagonalCovarianceOnly, c.diagonalOnly);
        EXPECT_EQ(run.m_vorna.m_init.smoothingDisabled, c.wholeCorrections);
        // The factor is the same in every row, 0.01 / 0.5 = 0.02 at 100 Hz. The optimized
        // algorithm differs only in the flag checked just above, not in the factor.
        EXPECT_DOUBLE_EQ(run.m_vorna.m_init.smoothingFactor, 0.01 / 0.5);
        EXPECT_TRUE(run.m_vorna.F_called(std::string("SetDepthCalculationMode ") + c.depthMode));
        EXPECT_TRUE(
            run.m_vorna.F_called(std::string("SetEnableDensityProfileInterpolation ") + c.interpolation));
    }
}

// Runs the same initialisation against the library itself and reads the settings back through its
// getters. The recorder proves what was sent; this proves that the library took it.
TEST(VornaInitializationLibrary, TheLibraryKeepsWhatTheJobAskedOf)
{
    const VORNA_SensorCode denp = 0x64656E70;
    const VORNA_SensorCode stdo = 0x7374646F;
    struct _S_case
    {
        int32_t algorithm;
        bool outOfStraightness;
        int32_t water;
        int32_t algoType, diagonalOnly, interpolation;
        VORNA_SensorCode depthMode;
        double smoothingTime; // s: the optimized algorithm's corrections apply whole, in one IMU period
    };
    // The second row asks for 0.5 s like the first, yet 0.01 s is expected: corrections applied
    // whole take effect within one IMU period, which is 1 / 100 s at the default rate.
    const _S_case cases[] = {
        {TFilter::s_algorithmGyrocompass, true, 2, 1, 1, 1, denp, 0.5},
        {TFilter::s_algorithmOptimized, false, 0, 0, 0, 0, stdo, 0.01},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.algorithm);
        CRun run;
        // Replaces the recorder that the constructor of CRun installed, so m_calls and m_init stay
        // empty in this test.
        run.m_worker.P_setVornaInterface(CVornaInterface::F_getLibrary());
        auto& filter = run.m_parameters.F_getFilterParameters();
        filter.P_setAlgorithm(c.algorithm);
        filter.P_setOutOfStraightness(c.outOfStraightness);
        filter.P_setWaterMethod(c.water);
        filter.P_setInterpolateProfiles(c.water == 2);
        filter.P_setSmoothingTime(TInput(0.5));
        ASSERT_TRUE(run.F_run()) << ::testing::PrintToString(run.F_messages());
        // The starting values differ from the expected results, so a getter that answered OK
        // without writing anything would be noticed.
        int32_t algoType = -1;
        int32_t interpolation = -1;
        VORNA_SensorCode depthMode = 0;
        double smoothingTime = 0.0;
        VORNA_InitStructure init{};
        ASSERT_EQ(VORNA_GetVornaAlgoType(&algoType), VORNA_STATUS_OK);
        ASSERT_EQ(VORNA_GetEnableDensityProfileInterpolation(&interpolation), VORNA_STATUS_OK);
        ASSERT_EQ(VORNA_GetDepthCalculationMode(&depthMode), VORNA_STATUS_OK);
        ASSERT_EQ(VORNA_GetSmoothingTime(&smoothingTime), VORNA_STATUS_OK);
        ASSERT_EQ(VORNA_GetInitParameters(&init), VORNA_STATUS_OK);
        EXPECT_EQ(algoType, c.algoType);
        EXPECT_EQ(init.diagonalCovarianceOnly, c.diagonalOnly);
        EXPECT_EQ(init.reserved1, 1); // the Kalman rate, back as the library gave it
        EXPECT_EQ(interpolation, c.interpolation);
        EXPECT_EQ(depthMode, c.depthMode);
        EXPECT_NEAR(smoothingTime, c.smoothingTime, 1e-9);
        // The library is reached through free functions and keeps its state between calls, so it
        // is ended here before the next case initialises it again.
        VORNA_Terminate();
    }
}

// Codes 1 to 23 are passed on as they are. Anything else, such as 24 or -3, is sent as 0 without
// ending the run.
TEST_F(VornaInitialization, RoughMisalignmentOutsideOneToTwentyThreeReachesTheLibraryAsZero)
{
    for (const auto& [code, sent] :
         std::vector<std::pair<int32_t, std::string>>{{0, "0"}, {1, "1"}, {23, "23"}, {24, "0"}, {-3, "0"}})
    {
        // The list grows from run to run. Without this, the "0" recorded for the first code would
        // satisfy the check for 24 and -3 even if a wrong value had been sent.
        m_vorna.m_calls.clear();
        m_parameters.F_getIns().P_setRoughMisalignment(code);
        ASSERT_TRUE(F_run());
        EXPECT_TRUE(m_vorna.F_called("SetRoughBodyMisalignment " + sent)) << code;
    }
}

TEST_F(VornaInitialization, HeaveOnFourOutputsAtMostAndNeverWithoutAnOutputAskingForIt)
{
    // The centre of gravity is valid from the beginning, so the missing heave calls of the first
    // run can only be due to no output asking for heave.
    P_setCog();
    F_addOutput("NONE", PelkorIns::Business_Processing_Ins::COutputParameters::s_heaveOff);
    ASSERT_TRUE(F_run());
    for (const std::string& call : m_vorna.m_calls)
        EXPECT_EQ(call.rfind("SetCenterOfGravity", 0) == 0 || call.rfind("SetHeaveLeverArm", 0) == 0, false)
            << call;
    // Nothing reads the heave: the filter leaves its heave module out.
    EXPECT_TRUE(m_vorna.F_called("SetHeaveComputation 0"));

    // Six outputs ask for heave, two more than the filter takes. The third asks in the other mode,
    // which must count just the same. The arms 10, 20, 30 and so on show which output each point
    // came from.
    for (int i = 1; i <= 6; ++i)
        F_addOutput("OUT" + std::to_string(i),
                    i == 3 ? PelkorIns::Business_Processing_Ins::COutputParameters::s_heaveBoth
                           : PelkorIns::Business_Processing_Ins::COutputParameters::s_heaveOn,
                    10.0 * i);
    // The first run recorded "SetHeaveComputation 0", which would break the check below that this
    // run does not send it.
    m_vorna.m_calls.clear();
    ASSERT_TRUE(F_run());
    std::vector<std::string> heave;
    for (const std::string& call : m_vorna.m_calls)
        if (call.rfind("SetHeaveLeverArm", 0) == 0)
            heave.push_back(call);
    // Points are given out in the order of the outputs, OUT1 to OUT4 on 0 to 3. NONE uses up no
    // point, although it was added first.
    EXPECT_EQ(heave,
              (std::vector<std::string>{"SetHeaveLeverArm 0 10 11 12", "SetHeaveLeverArm 1 20 21 22",
                                        "SetHeaveLeverArm 2 30 31 32", "SetHeaveLeverArm 3 40 41 42"}));
    EXPECT_TRUE(m_vorna.F_called("SetHeaveComputation 1"));
    EXPECT_FALSE(m_vorna.F_called("SetHeaveComputation 0"));
    const auto messages = F_messages();
    // The two warnings are read from the end of the list, which needs at least two messages.
    ASSERT_GE(messages.size(), 2u);
    // The run goes on without their heave: warned.
    EXPECT_EQ(messages[messages.size() - 2],
              "1 heave calculation will not be performed for output OUT5. Heave "
              "can be monitored on 4 outputs maximum.");
    EXPECT_EQ(messages.back(), "1 heave calculation will not be performed for output OUT6. Heave can be "
                               "monitored on 4 outputs maximum.");
    // The outputs' heave slots are the points that got the lever arms: the output without heave
    // takes none, so the first one asking for heave reads point 0.
    EXPECT_EQ(CPelkorInsWorkerThread::F_getHeaveSlots(m_parameters),
              (std::vector<int32_t>{CJynOutput::s_noHeaveSlot, 0, 1, 2, 3, CJynOutput::s_noHeaveSlot,
                                    CJynOutput::s_noHeaveSlot}));
}

// A refused advanced parameter is the one refusal by the filter that does not end the run. The
// unknown name sits between two good ones both in order of insertion and of alphabet, so a
// parameter follows it either way.
TEST_F(VornaInitialization, UnknownAdvancedParameterWarnsAndTheNextOneFollows)
{
    m_parameters.F_getFilterParameters().P_setAdvancedParameter("A.first", 1.0);
    m_parameters.F_getFilterParameters().P_setAdvancedParameter("Unknown.name", 2.0);
    m_parameters.F_getFilterParameters().P_setAdvancedParameter("Z.last", 3.0);
    ASSERT_TRUE(F_run());
    EXPECT_TRUE(m_vorna.F_called("SetAdvancedParameterValue Z.last 3"));
    EXPECT_EQ(F_messages(), (std::vector<std::string>{
                                "1 failed to set VORNA advanced parameter 'Unknown.name' (bad parameter)."}));
}

TEST_F(VornaInitialization, AutomaticPositionFromTheDataWithTheGeoidKeptApart)
{
    // The faked search gives a known position and time, so this test covers only what the
    // initialisation makes of them. The search itself is tested on files further down.
    m_worker.m_fakeSearch = true;
    auto& conditions = m_parameters.F_getFilterParameters().F_getInitialConditions();
    conditions.P_setPositionMode(conditions.s_positionAutomatic);
    ASSERT_TRUE(F_run()) << ::testing::PrintToString(F_messages());
    // Without a processing start the search starts at the time reference itself.
    EXPECT_FALSE(m_worker.m_searchStart.F_isUndefined());
    EXPECT_EQ(m_worker.m_searchStart.F_getElapsedTime().F_getTicks(), 0);
    EXPECT_DOUBLE_EQ(m_vorna.m_init.latitude, 48.5 * c_degree);
    EXPECT_DOUBLE_EQ(m_vorna.m_init.longitude, -4.25 * c_degree);
    EXPECT_DOUBLE_EQ(m_vorna.m_init.altitude, 10.5);
    // The altitude and the geoid height travel apart: the record gets 10.5 and the library 50.25
    // through its own call. Only the message adds them, 10.5 + 50.25 = 60.75 m.
    EXPECT_TRUE(m_vorna.F_called("SetGeoidHeight 50.25"));
    // The position found 42 s after the start of the data is where the vessel was then: taken at the
    // start, its deviation holds the way a vessel may go in between, at 20 m/s.
    EXPECT_DOUBLE_EQ(m_vorna.m_extended.horizontalPositionSd, 840.0);
    std::string latitude, longitude;
    Business_UserInterface_Text::CLatitudeLongitudeAdaptor(true).F_format(48.5, latitude);
    Business_UserInterface_Text::CLatitudeLongitudeAdaptor(false).F_format(-4.25, longitude);
    const std::string found = "0 initial position automatically set ( " + latitude + ", " + longitude +
                              ",   60.75 m, sensor GPS antenna )";
    EXPECT_EQ(
        F_messages(),
        (std::vector<std::string>{
            found, "0 the first position of the data comes 42.0 s after their start: the filter takes it "
                   "at the start with a horizontal standard deviation of 840 m, the way the vehicle may "
                   "have gone in between."}));
    EXPECT_TRUE(m_worker.F_getPositionWaitStart().F_isUndefined());
    // Found at the start, the accuracies keep the library's defaults.
    m_worker.m_foundAt = CProcessingTime(CDateTimeSpan(0));
    ASSERT_TRUE(F_run());
    EXPECT_DOUBLE_EQ(m_vorna.m_extended.horizontalPositionSd, 100.0);
    EXPECT_EQ(F_messages().back(), found);

    // The search still fills in a position, but its negative answer must end the run.
    m_worker.m_positionFound = false;
    EXPECT_FALSE(F_run());
    EXPECT_EQ(F_messages().back(), "2 failed to automatically get the initial position.");
}

// In this starting mode the searched position replaces the user's 45 and 5 degrees, but the
// accuracies of the user stay. The horizontal deviation remains 2 m and is not widened to 840 m,
// although the position comes 42 s into the data. That time is kept as the start of the wait.
TEST_F(VornaInitialization, WaitingForAPositionReplacesAValidUserPositionAndKeepsItsAccuracies)
{
    m_worker.m_fakeSearch = true;
    auto& filter = m_parameters.F_getFilterParameters();
    filter.P_setStartingMode(TFilter::s_startWaitForPosition);
    auto& conditions = filter.F_getInitialConditions();
    conditions.P_setHorizontalAccuracy(TInput(2.0));
    conditions.P_setVerticalAccuracy(TInput(3.0));
    ASSERT_TRUE(F_run());
    EXPECT_DOUBLE_EQ(m_vorna.m_init.latitude, 48.5 * c_degree);
    EXPECT_DOUBLE_EQ(m_vorna.m_extended.horizontalPositionSd, 2.0);
    EXPECT_DOUBLE_EQ(m_vorna.m_extended.altitudeSd, 3.0);
    EXPECT_EQ(m_worker.F_getPositionWaitStart(), m_worker.m_foundAt);

    // The user position is still checked although the search would replace it, so an unreadable
    // value ends the run. The failed run must also clear the wait start left by the one before.
    conditions.P_setPosition(TInput("x"), TInput(5.0), TInput(1.0));
    EXPECT_FALSE(F_run());
    EXPECT_EQ(F_messages().back(), "2 bad initial position.");
    EXPECT_TRUE(m_worker.F_getPositionWaitStart().F_isUndefined());
}

TEST_F(VornaInitialization, DoubleImuCorrectionFromTheSettings)
{
    Engine_Test::CTemporaryFolder folder;
    // Only "on" switches the correction on; "OFF" and "auto" both leave it off, and neither makes
    // the run fail.
    for (const auto& [text, expected] :
         std::vector<std::pair<std::string, int32_t>>{{"on", 1}, {"OFF", 0}, {"auto", 0}, {"", 0}})
    {
        SCOPED_TRACE(text);
        const std::string path = folder.F_path("engine.conf.xml");
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the settings are read.
        std::ofstream(path) << "<configuration><general><vornaLibrary><correctDoubleIMU>" << text
                            << "</correctDoubleIMU></vornaLibrary></general></configuration>";
        m_worker.m_settingsPath = path;
        // The settings have to be read again for each text, because the constructor already called
        // InitInstance with the path that leads nowhere.
        m_worker.InitInstance();
        ASSERT_TRUE(F_run());
        EXPECT_EQ(m_vorna.m_extended.imuPreCorrection, expected);
    }
}

TEST(DepthCalculationCode, WaterMethods)
{
    EXPECT_EQ(CPelkorInsWorkerThread::F_getDepthCalculationCode(0), 0x7374646F); // "stdo"
    EXPECT_EQ(CPelkorInsWorkerThread::F_getDepthCalculationCode(1), 0x61767264); // "avrd"
    EXPECT_EQ(CPelkorInsWorkerThread::F_getDepthCalculationCode(2), 0x64656E70); // "denp"
    // A method outside 0 to 2 falls back to the code of method 0.
    EXPECT_EQ(CPelkorInsWorkerThread::F_getDepthCalculationCode(7), 0x7374646F);
}

// ---- initial position search ----

class InitialPositionSearch : public ::testing::Test
{
  protected:
    InitialPositionSearch() { m_worker.InitInstance(); }
    // Ends the worker's use of the files, sensors and recorder while these members still exist.
    // The folder is declared first and so goes last, after the readers of its files.
    ~InitialPositionSearch() override { m_worker.P_deleteRunObjects(); }

    // Writes one file through the callback and adds it to the job under the identifier. ASSERT
    // only leaves the function it stands in, so a failed write ends this helper but not the test
    // that called it.
    void P_addFile(const std::string& identifier, const std::function<void(CQdfFixtureWriter&)>& write)
    {
        const std::string path = m_folder.F_path(identifier + ".qdf");
        {
            // The inner block ends the writer's life before the file becomes an input, and the
            // checked F_close makes sure that it was written completely.
            CQdfFixtureWriter writer(path);
            write(writer);
            ASSERT_TRUE(writer.F_close());
        }
        m_parameters.F_addInputFile(identifier, path, CDateTimeSpan());
    }
    // IMU, live data, and a GNSS channel of the INS when gnss is set.
    void P_addInsFile(bool gnss)
    {
        P_addFile("ins",
                  [gnss](CQdfFixtureWriter& writer)
                  {
                      const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
                      const auto nav = writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
                      // Without GNSS the 0 is only a filler: it is not used, as the packets below
                      // are written under the same condition.
                      const auto gps =
                          gnss ? writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GNSS") : 0;
                      writer.F_writeImuRun(imu, 0, 100.0, 50, 0, 3, 1);
                      writer.F_writeInsNavV4(nav, 0, 0, 0, 45.0, 5.0, 0.0F);
                      if (gnss)
                      {
                          // The two positions differ in time and in every coordinate, so a result
                          // shows at once which packet it came from.
                          writer.F_writeGpsV3(gps, 1 * c_second, 10.0, 20.0, 5.0F);
                          writer.F_writeGpsV3(gps, 12 * c_second, 11.0, 21.0, 6.0F);
                      }
                  });
    }
    // Adds an enabled or later disabled sensor of the given type together with its filter
    // parameters. The returned reference stays valid as long as m_parameters holds the sensor.
    template <class TSensor> const Sensors::CAidingSensor& F_addSensor(const std::string& label)
    {
        auto sensor = std::make_unique<TSensor>();
        sensor->F_getSensor().P_setLabel(label);
        // The filter parameters refer to the sensor by address. Moving the unique_ptr below hands
        // over ownership without moving the object, so the address taken here remains right.
        m_parameters.F_getFilterParameters().F_setAidingSensorParameters(
            std::make_unique<PelkorIns::Business_Processing_Ins::CAidingSensorParameters>(
                &sensor->F_getSensor()));
        return *m_parameters.F_addAidingSensor(std::move(sensor));
    }
    // Binds the readers; the adapters of the sensors follow in the order given.
    void P_bind(const std::vector<const Sensors::CAidingSensor*>& order)
    {
        ASSERT_TRUE(m_worker.F_openInputFiles(m_parameters))
            << ::testing::PrintToString(m_notifier.F_messages());
        ASSERT_TRUE(m_worker.F_createReaders(m_parameters))
            << ::testing::PrintToString(m_notifier.F_messages());
        for (const Sensors::CAidingSensor* sensor : order)
        {
            Application_Readers::CReader* reader = m_worker.F_getSensorReader(*sensor);
            // The reader is dereferenced on the next line, so a sensor that found no channel must
            // stop the helper here.
            ASSERT_NE(reader, nullptr);
            m_worker.P_addSensorAdapter(std::make_unique<CRecordedAdapter>(*reader, m_vorna));
        }
    }
    // Converts the start to ticks, dropping any fraction of a tick, and leaves the results in the
    // members. These are not reset between searches, so after a failed one they may still show an
    // earlier result.
    bool F_search(double startSeconds, bool gnss = false)
    {
        return m_worker.F_findInitialPosition(
            m_latitude, m_longitude, m_altitude, m_geoid, m_description,
            CProcessingTime(CDateTimeSpan(static_cast<int64_t>(startSeconds * c_second))), &m_found, gnss);
    }
    std::string F_descriptionOf(const Sensors::CAidingSensor& sensor)
    {
        return m_worker.F_getSensorReader(sensor)->F_getChannel()->F_getDescription();
    }

    Engine_Test::CTemporaryFolder m_folder;
    Engine_Test::CRecordingNotifier m_notifier;
    CRecordingVorna m_vorna;
    CInitializationWorker m_worker{m_notifier, nullptr};
    CPelkorInsWorkerThread::TParameters m_parameters;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    float m_altitude = 0.0F;
    // Starts at -1 because 0 is a result the tests expect: a geoid of 0 then proves that the
    // search wrote it.
    float m_geoid = -1.0F;
    std::string m_description;
    CProcessingTime m_found{CProcessingTime::E_undefined};
};

// The writer's ready-made GPS function takes no geoidal separation, so this one sets the fields of
// the packet by name.
void P_writeGpsWithGeoid(CQdfFixtureWriter& writer, uint16_t channel, int64_t ticks, double latitude,
                         double longitude, float altitude, float geoid)
{
    writer.F_writePacket<Storage_Qdf_Ins::CQdfGpsPacketV3>(channel,
                                                           [&](Storage_Qdf_Ins::CQdfGpsPacketV3& packet)
                                                           {
                                                               packet.F_setDate(CDateTimeSpan(ticks));
                                                               packet.F_set<"latitude">(latitude);
                                                               packet.F_set<"longitude">(longitude);
                                                               packet.F_set<"altitude">(altitude);
                                                               packet.F_set<"geoidalSep">(geoid);
                                                           });
}

// Each cycle reads one packet from every source in adapter order, and the first one dated at or
// after the start ends the search. A result therefore depends on both the cycle and the place in
// the order, not on the earliest date alone.
TEST_F(InitialPositionSearch, SourcesReadInStepAndTheFirstQualifyingPacketInTheirOrderWins)
{
    P_addInsFile(false);
    P_addFile("gps",
              [](CQdfFixtureWriter& writer)
              {
                  const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
                  P_writeGpsWithGeoid(writer, gps, 5 * c_second, 1.0, 2.0, 3.0F, 4.0F);
                  P_writeGpsWithGeoid(writer, gps, 100 * c_second, 45.5, 5.5, 20.0F, 48.0F);
              });
    P_addFile("usbl",
              [](CQdfFixtureWriter& writer)
              {
                  const auto usbl = writer.F_addChannel<Storage_Qdf_Ins::CQdfUsblPacketV2>("USBL");
                  writer.F_writeUsblV2(usbl, 50 * c_second, 1, 43.0, 7.0, 12.5F);
              });
    const auto& gps = F_addSensor<Sensors::CGps>("GPS");
    const auto& usbl = F_addSensor<Sensors::CUsbl>("USBL");
    P_bind({&gps, &usbl});

    // From 10 s the receiver's first packet is too early, and the USBL's qualifies in the same cycle.
    ASSERT_TRUE(F_search(10.0));
    EXPECT_DOUBLE_EQ(m_latitude, 43.0);
    EXPECT_DOUBLE_EQ(m_longitude, 7.0);
    // The packet carries a depth of 12.5, which counts downwards, so the altitude is its negative.
    // A USBL gives no geoid, hence the 0 below.
    EXPECT_FLOAT_EQ(m_altitude, -12.5F);
    EXPECT_FLOAT_EQ(m_geoid, 0.0F);
    EXPECT_EQ(m_description, F_descriptionOf(usbl));
    EXPECT_EQ(m_found, CProcessingTime(CDateTimeSpan(50 * c_second)));

    // From 1 s the receiver's first packet qualifies in the first cycle, ahead of the USBL.
    ASSERT_TRUE(F_search(1.0));
    EXPECT_DOUBLE_EQ(m_latitude, 1.0);
    EXPECT_FLOAT_EQ(m_altitude, 3.0F);
    EXPECT_FLOAT_EQ(m_geoid, 4.0F);
    EXPECT_EQ(m_description, F_descriptionOf(gps));

    // Every channel is back on its first packet for the passes.
    CProcessingTime time;
    ASSERT_TRUE(m_worker.F_getSensorReader(gps)->F_readNext(time));
    EXPECT_EQ(time, CProcessingTime(CDateTimeSpan(5 * c_second)));
    ASSERT_TRUE(m_worker.F_getSensorReader(usbl)->F_readNext(time));
    EXPECT_EQ(time, CProcessingTime(CDateTimeSpan(50 * c_second)));

    // Beyond every packet: both sources run dry and the search fails.
    EXPECT_FALSE(F_search(200.0));
}

// Here both first packets lie after the start, so the order decides. The receiver is visited first
// and its packet at 100 s ends the search before the USBL's packet at 50 s is looked at.
TEST_F(InitialPositionSearch, ReceiverVisitedFirstWinsOverAnEarlierUsblFix)
{
    P_addInsFile(false);
    P_addFile("gps",
              [](CQdfFixtureWriter& writer)
              {
                  const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
                  P_writeGpsWithGeoid(writer, gps, 100 * c_second, 45.5, 5.5, 20.0F, 48.0F);
              });
    P_addFile("usbl",
              [](CQdfFixtureWriter& writer)
              {
                  const auto usbl = writer.F_addChannel<Storage_Qdf_Ins::CQdfUsblPacketV2>("USBL");
                  writer.F_writeUsblV2(usbl, 50 * c_second, 1, 43.0, 7.0, 12.5F);
              });
    const auto& gps = F_addSensor<Sensors::CGps>("GPS");
    const auto& usbl = F_addSensor<Sensors::CUsbl>("USBL");
    P_bind({&gps, &usbl});
    ASSERT_TRUE(F_search(10.0));
    EXPECT_DOUBLE_EQ(m_latitude, 45.5);
    EXPECT_FLOAT_EQ(m_altitude, 20.0F);
    EXPECT_FLOAT_EQ(m_geoid, 48.0F);
    EXPECT_EQ(m_found, CProcessingTime(CDateTimeSpan(100 * c_second)));
}

// A fix whose date was damaged (253 days late) is left out of the search as the readers leave it out:
// the next fix is the first position, with its own date.
TEST_F(InitialPositionSearch, AFixLeftOutForItsDateIsNotTaken)
{
    P_addInsFile(false);
    P_addFile("gps",
              [](CQdfFixtureWriter& writer)
              {
                  const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
                  P_writeGpsWithGeoid(writer, gps, 253LL * 86400 * c_second, 1.0, 2.0, 3.0F, 4.0F);
                  // The latitude encodes the second: 45 + 2 = 47 for the packet at 2 s, the first
                  // good one. A result of 1.0 would mean that the damaged record had been taken.
                  for (int i = 2; i < 8; ++i)
                      P_writeGpsWithGeoid(writer, gps, i * c_second, 45.0 + i, 5.0, 20.0F, 48.0F);
              });
    const auto& gps = F_addSensor<Sensors::CGps>("GPS");
    P_bind({&gps});
    // Of the search tests only this one runs the channel check, after binding and before the
    // search. The warning examined below tells of the record left out.
    ASSERT_TRUE(m_worker.F_checkInputChannels(0));
    ASSERT_TRUE(F_search(0.0));
    EXPECT_DOUBLE_EQ(m_latitude, 47.0);
    EXPECT_EQ(m_found, CProcessingTime(CDateTimeSpan(2 * c_second)));
    std::vector<std::string> warnings;
    for (const std::string& message : m_notifier.F_messages())
        if (message.rfind("1 ", 0) == 0)
            warnings.push_back(message);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(m_notifier.F_messages());
    EXPECT_NE(warnings[0].find(
                  "(a record dated out of time order): its channel GPS loses 1 record before 2.000 s."),
              std::string::npos)
        << warnings[0];
}

// The old USBL layout stores a height, so 7.25 is taken as it is, while the newer layout stores a
// depth whose sign is reversed. The old GPS layout gives no geoidal separation, and the result is
// 0.
TEST_F(InitialPositionSearch, OlderLayoutsGiveNoGeoidAndAnUpwardValue)
{
    P_addInsFile(false);
    P_addFile("old",
              [](CQdfFixtureWriter& writer)
              {
                  const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV2>("GPS");
                  const auto usbl = writer.F_addChannel<Storage_Qdf_Ins::CQdfUsblPacketV1>("USBL");
                  writer.F_writePacket<Storage_Qdf_Ins::CQdfUsblPacketV1>(
                      usbl,
                      [](Storage_Qdf_Ins::CQdfUsblPacketV1& packet)
                      {
                          packet.F_setDate(CDateTimeSpan(2 * c_second));
                          // The fields are set by index in these layouts: 6, 7 and 8 are the
                          // latitude, longitude and height of the USBL packet, while the GPS
                          // packet below has them at 5, 6 and 7.
                          packet.F_setValue<6>(30.0);
                          packet.F_setValue<7>(-60.0);
                          packet.F_setValue<8>(7.25F);
                      });
                  writer.F_writePacket<Storage_Qdf_Ins::CQdfGpsPacketV2>(
                      gps,
                      [](Storage_Qdf_Ins::CQdfGpsPacketV2& packet)
                      {
                          packet.F_setDate(CDateTimeSpan(3 * c_second));
                          packet.F_setValue<5>(31.0);
                          packet.F_setValue<6>(-61.0);
                          packet.F_setValue<7>(15.0F);
                      });
              });
    const auto& gps = F_addSensor<Sensors::CGps>("GPS");
    const auto& usbl = F_addSensor<Sensors::CUsbl>("USBL");
    // The USBL is visited first. From 0 s its packet at 2 s wins; from 2.5 s that packet is too
    // early, and the receiver's at 3 s qualifies in the same cycle.
    P_bind({&usbl, &gps});
    ASSERT_TRUE(F_search(0.0));
    EXPECT_DOUBLE_EQ(m_latitude, 30.0);
    EXPECT_FLOAT_EQ(m_altitude, 7.25F);
    ASSERT_TRUE(F_search(2.5));
    EXPECT_DOUBLE_EQ(m_longitude, -61.0);
    EXPECT_FLOAT_EQ(m_altitude, 15.0F);
    EXPECT_FLOAT_EQ(m_geoid, 0.0F);
}

TEST_F(InitialPositionSearch, WithGnssProcessingOnlyTheLiveDataFilesGnssChannelIsSearched)
{
    P_addInsFile(true);
    // No adapter is added, so the position can only come from the GNSS channel in the file that
    // holds the live data.
    P_bind({});
    // The packet at 1 s lies before the start and is skipped; the one at 12 s is taken.
    ASSERT_TRUE(F_search(10.0, true));
    EXPECT_DOUBLE_EQ(m_latitude, 11.0);
    EXPECT_DOUBLE_EQ(m_longitude, 21.0);
    EXPECT_EQ(m_description, "GNSS channel");
    EXPECT_EQ(m_found, CProcessingTime(CDateTimeSpan(12 * c_second)));
    // The live data are still read from their first record.
    CProcessingTime time;
    ASSERT_TRUE(m_worker.F_getLiveDataReader()->F_readNext(time));
    EXPECT_EQ(time, CProcessingTime(CDateTimeSpan(0)));
    // The last packet is at 12 s, so a start at 20 s leaves nothing to find.
    EXPECT_FALSE(F_search(20.0, true));
}

TEST_F(InitialPositionSearch, NoSourceFindsNothing)
{
    // There are neither adapters nor a GNSS channel, so the search has to fail in both modes
    // without an error from the missing sources.
    P_addInsFile(false);
    P_bind({});
    EXPECT_FALSE(F_search(0.0, false));
    EXPECT_FALSE(F_search(0.0, true));
}

// Uses real adapters and the real search instead of the recorded and faked ones. It checks first
// which adapters are created and in what order, then that the initialisation takes its position
// from the first and configures them all.
TEST_F(InitialPositionSearch, AdaptersOfTheEnabledSensorsInTheirOrderAreConfiguredByTheInitialisation)
{
    P_addInsFile(false);
    P_addFile("sensors",
              [](CQdfFixtureWriter& writer)
              {
                  const auto usbl = writer.F_addChannel<Storage_Qdf_Ins::CQdfUsblPacketV2>("USBL");
                  const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
                  const auto dmi = writer.F_addChannel<Storage_Qdf_Ins::CQdfDmiPacketV4>("DMI");
                  writer.F_writeUsblV2(usbl, 50 * c_second, 1, 43.0, 7.0, 12.5F);
                  writer.F_writeGpsV3(gps, 60 * c_second, 44.0, 8.0, 3.0F);
                  writer.F_writeDmiV4(dmi, 70 * c_second, 200, 0.5F, 0.01F);
                  writer.F_writeDmiV4(dmi, 71 * c_second, 300, 0.0F);
              });
    const auto& usbl = F_addSensor<Sensors::CUsbl>("USBL");
    F_addSensor<Sensors::CEmLog>("LOG");
    // The sensor just added is the last in the list. It has no channel in any file, but being
    // disabled it gets no adapter and does not stop the others: four sensors give three adapters.
    m_parameters.F_getFilterParameters()
        .F_getAidingSensorParameters(&m_parameters.F_getAidingSensors().back()->F_getSensor())
        ->P_setEnabled(false);
    const auto& gps = F_addSensor<Sensors::CGps>("GPS");
    F_addSensor<Sensors::CDmi>("ODO");
    // Only the readers are bound here; the adapters must come from F_createSensorAdapters, which
    // is what the test is about.
    P_bind({});
    ASSERT_TRUE(m_worker.F_createSensorAdapters(m_parameters))
        << ::testing::PrintToString(m_notifier.F_messages());
    const auto& adapters = m_worker.F_getSensorAdapters();
    ASSERT_EQ(adapters.size(), 3u);
    // Comparing addresses proves that the adapter reads through the very reader the worker bound
    // to this sensor, not through a second one.
    EXPECT_EQ(&adapters[0]->F_getReader(), m_worker.F_getSensorReader(usbl));
    EXPECT_NE(dynamic_cast<CJynUsbl*>(adapters[0].get()), nullptr);
    EXPECT_EQ(&adapters[1]->F_getReader(), m_worker.F_getSensorReader(gps));
    EXPECT_NE(dynamic_cast<CJynGps*>(adapters[1].get()), nullptr);

    // The automatic position comes from the first of them; the adapters are configured in the
    // filter after its initialisation.
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    m_worker.P_setVornaInterface(m_vorna);
    for (std::size_t axis = 0; axis < 3; ++axis)
        P_setAxis(m_parameters.F_getIns().F_getFineMisalignment(), axis, TInput(0.0));
    auto& conditions = m_parameters.F_getFilterParameters().F_getInitialConditions();
    // m_fakeSearch is left off, so this starts the worker's real search. The USBL adapter is first
    // in the order, and its packet at 50 s gives the latitude 43.0 and, with the sign reversed,
    // the altitude -12.5 checked below.
    conditions.P_setPositionMode(conditions.s_positionAutomatic);
    int32_t equipment = 7;
    int32_t systemType = 0;
    ASSERT_TRUE(m_worker.F_initializeVorna(m_parameters, equipment, 2, 0, 100, systemType))
        << ::testing::PrintToString(m_notifier.F_messages());
    EXPECT_DOUBLE_EQ(m_vorna.m_init.latitude, 43.0 * c_degree);
    EXPECT_DOUBLE_EQ(m_vorna.m_init.altitude, -12.5);
    // An adapter that has been configured holds at least one sensor code, so an empty list would
    // mean that the initialisation passed it by.
    for (const auto& adapter : adapters)
        EXPECT_FALSE(dynamic_cast<CJynAidingSensor&>(*adapter).F_getCodes().empty());
    // A DMI on a maritime system is worth a warning, and the run goes on.
    EXPECT_NE(dynamic_cast<CJynDmi*>(adapters[2].get()), nullptr);
    // The job sets no system type, so the recorder's default of 1 stands, and it is this type that
    // makes the DMI worth a warning.
    EXPECT_EQ(systemType, 1);
    EXPECT_EQ(m_notifier.F_messages().back(),
              "1 DMI sensor used with system mode " +
                  PelkorIns::Business_Processing_Ins::CVornaProcessingParameters::F_getSystemKeyword(1) +
                  ".");
    VORNA_Terminate();
}

} // namespace
