/*
 * Exercises the parameter model itself, its defaults, how entries are added, refused and ordered,
 * and how numbers become keywords, and then the review of a whole job. The model tests build a
 * small object and read it back; adding functions signal a refusal by a null pointer or false, so
 * these results are checked as well. The review tests share a fixture whose job fails as it is
 * built, because two sensors carry the same label. Each of them changes that job or leaves it,
 * runs F_checkParameters and compares what reached a recording notifier.
 */
#include "parameters/adaptor_library.h"
#include "parameters/aiding_sensor_parameters.h"
#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/depth_sensor.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/gps.h"
#include "parameters/ins.h"
#include "parameters/parameter_review.h"
#include "parameters/pelkor_ins_parameters.h"
#include "parameters/usbl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

namespace Engine = PelkorIns;
using Business_Processing::CProcessingTime;
using Business_Processing::CUserProcessingPeriod;
using Engine::Business_Processing_Ins::CPelkorInsParameters;
using Engine::Business_Processing_Ins::CVornaProcessingParameters;
using TTimeInput = CUserProcessingPeriod::TTimeInput;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

// Stands in for the receiver of the review's messages and keeps them in order of arrival. The
// tests below see two levels: 0 for a notice that does not fail the job, such as a replaced label,
// and 2 for a violation.
class CRecordingNotifier : public Communication_Interface::IRizevarcessorNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int level, const std::string& text) override { m_messages.emplace_back(level, text); }

    std::vector<std::pair<int, std::string>> m_messages;
};

// A number that has no keyword is still written out, as "unknown-" followed by the number, so a
// negative one gets two dashes: -2 becomes "unknown--2".
TEST(EngineKeywords, NumbersWithoutKeyword)
{
    using Engine::Business_Inertial::CIns;
    // The known numbers can have gaps: accelerometer 11 is unknown although 12 has a keyword. Zero
    // is a frame but not a vehicle type, and -1 is a valid application, so a single range test
    // would not serve all these functions.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {CIns::F_getAccelerometerTypeKeyword(11), "unknown-11"},
        {CIns::F_getAccelerometerTypeKeyword(12), "vexo-750-hp1"},
        {CIns::F_getEquipmentTypeKeyword(1), "fenwix-90"},
        {CIns::F_getEquipmentTypeKeyword(36), "vaulk-ins"},
        {CIns::F_getEquipmentTypeKeyword(37), "unknown-37"},
        {CIns::F_getGyroTypeKeyword(6), "fog-200-4800m"},
        {CIns::F_getFrameKeyword(0), "triad"},
        {CIns::F_getFrameKeyword(3), "unknown-3"},
        {CIns::F_getVehicleTypeKeyword(0), "unknown-0"},
        {CIns::F_getVehicleTypeKeyword(3), "Amphibious"},
        {CVornaProcessingParameters::F_getApplicationKeyword(-1), "default"},
        {CVornaProcessingParameters::F_getApplicationKeyword(-2), "unknown--2"},
        {CVornaProcessingParameters::F_getSaturationKeyword(0), "unknown-0"},
        {CVornaProcessingParameters::F_getSaturationKeyword(3), "air"},
        {CVornaProcessingParameters::F_getSystemKeyword(6), "spatial"},
        {CVornaProcessingParameters::F_getAlignmentModeKeyword(1), "gyrocompas"},
        {CVornaProcessingParameters::F_getAlignmentModeKeyword(-5), "unknown--5"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(PelkorInsParameters, InputFilesAndDataSources)
{
    CPelkorInsParameters parameters;
    // This pointer is compared with later results, so the file must keep its address when more
    // files are added.
    auto* first = parameters.F_addInputFile("file01", "/data/a.qdf", CDateTimeSpan(5));
    ASSERT_NE(first, nullptr);
    // An identifier already in use is refused and leaves the first entry untouched, as its path
    // shows below. An empty identifier is refused as well.
    EXPECT_EQ(parameters.F_addInputFile("file01", "/data/b.qdf", CDateTimeSpan()), nullptr);
    EXPECT_EQ(parameters.F_addInputFile("", "/data/c.qdf", CDateTimeSpan()), nullptr);
    ASSERT_NE(parameters.F_addInputFile("file00", "/data/d.qdf", CDateTimeSpan()), nullptr);
    EXPECT_EQ(parameters.F_findInputFile("file01")->F_getPath(), "/data/a.qdf");
    // The files keep the order in which they were added: file01 stays before file00, where sorting
    // would swap them.
    EXPECT_EQ(parameters.F_getInputFileOrder(), (std::vector<std::string>{"file01", "file00"}));
    EXPECT_EQ(parameters.F_getInputFileId(first), "file01");
    // The output file is not among the input files, so the reverse search answers with an empty
    // identifier. That cannot be mistaken for a real one, since empty identifiers are refused on
    // adding.
    EXPECT_EQ(parameters.F_getInputFileId(&parameters.F_getOutputDataFile()), "");
    // Every file reads its times through the set's reference.
    EXPECT_EQ(&first->F_getTimeReference(), &parameters.F_getProcessingTimeReference());
    EXPECT_EQ(&parameters.F_getOutputDataFile().F_getTimeReference(),
              &parameters.F_getProcessingTimeReference());

    ASSERT_NE(parameters.F_setInsDataSource("file01", "IMU"), nullptr);
    EXPECT_EQ(parameters.F_getInsDataSource()->F_getDataFile(), first);
    // Naming an unknown file does more than fail: it also removes the source set before. A caller
    // that wants to keep the old source must look the file up first.
    EXPECT_EQ(parameters.F_setInsDataSource("nofile", "IMU"), nullptr);
    EXPECT_EQ(parameters.F_getInsDataSource(), nullptr);

    // The parameter set takes ownership and returns a pointer to the base type. The cast back to
    // CGps is right because a CGps was just handed over.
    auto* gps = static_cast<Engine::Business_Inertial::CGps*>(
        parameters.F_addAidingSensor(std::make_unique<Engine::Business_Inertial::CGps>()));
    ASSERT_NE(parameters.F_setAidingSensorDataSource(*gps, "file00", "GPS"), nullptr);
    EXPECT_EQ(parameters.F_getAidingSensorDataSource(*gps)->F_getChannelLabel(), "GPS");
    // The same rule as for the INS: the failed call leaves the sensor without a source.
    EXPECT_EQ(parameters.F_setAidingSensorDataSource(*gps, "none", "GPS"), nullptr);
    EXPECT_EQ(parameters.F_getAidingSensorDataSource(*gps), nullptr);
}

TEST(PelkorInsParameters, OutputsAndIntermediateTrajectory)
{
    CPelkorInsParameters parameters;
    auto* output = parameters.F_addOutput("Nav");
    ASSERT_NE(output, nullptr);
    // Output labels are compared with regard to case, so "nav" is accepted beside "Nav" and just
    // the exact repetition is refused. Base stations, tested further down, ignore case.
    EXPECT_NE(parameters.F_addOutput("nav"), nullptr);
    EXPECT_EQ(parameters.F_addOutput("Nav"), nullptr);
    EXPECT_TRUE(output->F_isUserSpeed());
    EXPECT_EQ(output->F_getHeave(), 0);
    EXPECT_EQ(output->F_getAltitudeReference(), Business_Processing_Ins::COutputParameters::s_altitudeGeoid);

    // Two conditions must hold: an output asks for the trajectory, and the filter's algorithm is
    // not the basic one. The steps below switch on the first and then take away the second.
    EXPECT_FALSE(parameters.F_isIntermediateTrajectoryRequested());
    output->P_setIntermediateTrajectory(true);
    EXPECT_TRUE(parameters.F_isIntermediateTrajectoryRequested());
    // The output's own flag stays set; the answer changes through the filter alone.
    parameters.F_getFilterParameters().P_setAlgorithm(CVornaProcessingParameters::s_algorithmBasic);
    EXPECT_FALSE(parameters.F_isIntermediateTrajectoryRequested());
}

// Pins the values of a fresh filter, so a changed default shows up here, and then the handling of
// periods and named parameters.
TEST(PelkorInsParameters, FilterDefaultsAndPeriods)
{
    CVornaProcessingParameters filter;
    EXPECT_EQ(filter.F_getAlgorithm(), 1);
    EXPECT_EQ(filter.F_getApplication(), -1);
    EXPECT_EQ(filter.F_getSaturation(), -1);
    EXPECT_DOUBLE_EQ(filter.F_getWaterDensity(), 999.972);
    EXPECT_TRUE(filter.F_getVerticalDeflectionCompensation().F_isEnabled());
    EXPECT_NE(filter.F_getInitialConditions().F_getPositionMode(),
              Business_Processing_Ins::CInitialConditions::s_positionAutomatic);
    EXPECT_TRUE(filter.F_getSmoothingTime().F_isBlank());

    // An open or unreadable start of a ZUPT becomes time zero.
    const TTimeInput to("10", CProcessingTime(CDateTimeSpan(100000000)));
    const auto* open = filter.F_addZupt(
        5, 1, 0, false,
        CUserProcessingPeriod(TTimeInput("", CProcessingTime(CProcessingTime::E_undefined)), to));
    // The "1o" is a one and a letter, so it cannot be read as a time.
    const auto* typo = filter.F_addZupt(-1, -2, -2, true, CUserProcessingPeriod(TTimeInput("1o"), to));
    for (const auto* zupt : {open, typo})
    {
        // Both starts are turned into a valid input holding a usable zero, so the check of the
        // ZUPT does not report them, but F_isSet remains false. A typing error in a ZUPT's start
        // is thus taken as an open start.
        EXPECT_TRUE(zupt->F_getFrom().F_isValid());
        EXPECT_FALSE(zupt->F_getFrom().F_isSet());
        EXPECT_TRUE(zupt->F_getFrom().F_getValue().F_isUsable());
        EXPECT_EQ(zupt->F_getFrom().F_getValue().F_getElapsedTime().F_getTicks(), 0);
    }
    EXPECT_EQ(open->F_getCarModelSetting(), 1);
    EXPECT_FALSE(open->F_isModeForm());
    // Start and end are the same here and the mode is stored all the same: adding does not judge
    // the period.
    EXPECT_EQ(filter.F_addNavigationMode(3, CUserProcessingPeriod(to, to))->F_getMode(), 3);

    double value = 0.0;
    filter.P_setAdvancedParameter("gain", 0.25);
    EXPECT_TRUE(filter.F_getAdvancedParameter("gain", value));
    // Exact comparison is fine, as 0.25 has an exact binary form and is handed through without
    // arithmetic.
    EXPECT_EQ(value, 0.25);
    EXPECT_FALSE(filter.F_getAdvancedParameter("other", value));
}

// The profiles are added out of order to show where each one is inserted. The earlier "a.db" goes
// before "b.db", but "c.db", later than both dates, goes to the end and so also behind the undated
// profile.
TEST(PelkorInsParameters, WaterDensityProfilesByDate)
{
    CVornaProcessingParameters filter;
    const CDateTime day(uint64_t(130000000000000000));
    const CDateTime earlier(uint64_t(120000000000000000));
    filter.F_addWaterDensityProfile("b.db", day, 1, 2);
    filter.F_addWaterDensityProfile("none.db", CDateTime(), 0, 0);
    filter.F_addWaterDensityProfile("a.db", earlier, 1, 2);
    // One tick after "b.db" is enough to count as later.
    filter.F_addWaterDensityProfile("c.db", day + CDateTimeSpan(1), 1, 2);
    std::vector<std::string> order;
    for (const auto& profile : filter.F_getWaterDensityProfiles())
        order.push_back(profile->F_getDatabasePath());
    // A later date goes after every profile, also after one without a date.
    EXPECT_EQ(order, (std::vector<std::string>{"a.db", "b.db", "none.db", "c.db"}));

    // Turns each profile's date into a time elapsed since the given start. For "b.db", at index 1,
    // this is 130000000000000000 - 120000000000000000 = 10000000000000000 ticks.
    filter.P_updateProfileTimes(earlier);
    EXPECT_EQ(filter.F_getWaterDensityProfiles()[1]->F_getProcessingTime().F_getElapsedTime().F_getTicks(),
              int64_t(10000000000000000));
    // The undated profile at index 2 has nothing to count from, so its processing time stays
    // invalid after the update.
    EXPECT_FALSE(filter.F_getWaterDensityProfiles()[2]->F_getProcessingTime().F_isValid());
}

TEST(PelkorInsParameters, BaseStationsAreUniqueWithoutRegardToCase)
{
    Business_Processing_Ins::CGnssProcessingParameters gnss;
    EXPECT_EQ(gnss.F_getElevationMask(), 180);
    auto first = std::make_unique<Business_Processing_Ins::CGnssBaseStationParameters>();
    first->P_setIdentifier("ABcd");
    EXPECT_TRUE(gnss.F_addBaseStation(std::move(first)));
    auto second = std::make_unique<Business_Processing_Ins::CGnssBaseStationParameters>();
    second->P_setIdentifier("abCD");
    // The identifiers differ in case only, which counts as the same station. Ownership passes on
    // success alone, so the moved pointer is still filled after this refusal and the caller can go
    // on using the station.
    EXPECT_FALSE(gnss.F_addBaseStation(std::move(second)));
    // A refused station stays with its caller.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(gnss.F_getBaseStations().size(), 1u);
    // A null station is refused like a duplicate and not stored.
    EXPECT_FALSE(gnss.F_addBaseStation(nullptr));
    EXPECT_DOUBLE_EQ(gnss.F_getBaseStations()[0]->F_getAltitude(), -10000000000.0);
}

TEST(PelkorInsParameters, EngineSensorsAndAxes)
{
    using Business_Processing_Ins::SensorAxis::all;
    using Business_Processing_Ins::SensorAxis::horizontal;
    Engine::Business_Inertial::CDepthSensor depth;
    EXPECT_EQ(depth.F_getDepthOffset(), 0.0);
    EXPECT_EQ(depth.F_getDepthSource(), 0);
    Engine::Business_Inertial::CGenericSpeedSensor speed;
    Engine::Business_Inertial::CAtmosphericPressureSensor pressure;
    EXPECT_TRUE(pressure.F_isAbsolute());
    Engine::Business_Inertial::CGps gps;
    EXPECT_EQ(gps.F_getGnssReceiverId(), 0);

    // The parameters keep a pointer to the sensor, so they are declared after the sensors and are
    // destroyed before them.
    Engine::Business_Processing_Ins::CAidingSensorParameters speedParameters(&speed);
    Engine::Business_Processing_Ins::CAidingSensorParameters pressureParameters(&pressure);
    Engine::Business_Processing_Ins::CAidingSensorParameters gpsParameters(&gps);
    // The permitted axes depend on the kind of sensor: a generic speed sensor takes settings for
    // all axes together but not for the horizontal ones alone, which a GPS does accept.
    EXPECT_TRUE(speedParameters.F_isAxisAllowed(all));
    EXPECT_FALSE(speedParameters.F_isAxisAllowed(horizontal));
    EXPECT_TRUE(pressureParameters.F_isAxisAllowed(all));
    EXPECT_TRUE(gpsParameters.F_isAxisAllowed(horizontal));
    EXPECT_NE(speedParameters.F_addOperatingMode(all, CUserProcessingPeriod()), nullptr);

    gps.P_setLabel("GPS-1");
    gps.P_replaceLabel("GPS");
    // Replaced twice on purpose: the first label must stay "GPS-1", as the user gave it, and not
    // become the intermediate "GPS".
    gps.P_replaceLabel("GPS-2");
    EXPECT_TRUE(gps.F_isLabelReplaced());
    EXPECT_EQ(gps.F_getFirstLabel(), "GPS-1");
    EXPECT_EQ(gps.F_getLabel(), "GPS-2");
}

// The two libraries are different types with the same name in different namespaces, and the
// engine's lacks the temperature adaptor. The test makes sure that merging does not bring it in.
TEST(PelkorInsParameters, EngineAdaptorLibraryHasNoTemperature)
{
    Engine::Business_Project::CAdaptorLibrary engine;
    Business_Project::CAdaptorLibrary gui;
    EXPECT_EQ(engine.F_findAdaptor("temperature"), nullptr);
    EXPECT_NE(gui.F_findAdaptor("temperature"), nullptr);
    EXPECT_NE(engine.F_findAdaptor("conductivity"), nullptr);
    // The preferences' temperature units do not enter the engine's library.
    gui.P_mergeUnitsInto(engine);
    EXPECT_EQ(engine.F_findAdaptor("temperature"), nullptr);
    // The missing temperature must not count as a novelty either; otherwise the comparison would
    // report new units after each merge.
    EXPECT_FALSE(gui.F_hasNewUnits(engine));
}

// A job of two sensors whose labels and parameters are under review.
struct ParameterReview : testing::Test
{
    // Gives the job sensors 0 and 2 with the same label "GPS" and sensor 1 with "USBL". A test
    // that is not about duplicates must therefore rename one of them first.
    void SetUp() override
    {
        for (const char* label : {"GPS", "USBL", "GPS"})
        {
            std::unique_ptr<Engine::Business_Inertial::CAidingSensor> sensor;
            if (std::string(label) == "GPS")
                sensor = std::make_unique<Engine::Business_Inertial::CGps>();
            else
                sensor = std::make_unique<Engine::Business_Inertial::CUsbl>();
            sensor->F_getSensor().P_setLabel(label);
            // Made while the local pointer still owns the sensor. The address stays good
            // afterwards, because moving the owner into the parameter set does not move the
            // sensor.
            auto parameters = std::make_unique<Engine::Business_Processing_Ins::CAidingSensorParameters>(
                &sensor->F_getSensor());
            m_sensorParameters.push_back(parameters.get());
            m_parameters.F_getFilterParameters().F_setAidingSensorParameters(std::move(parameters));
            m_sensors.push_back(m_parameters.F_addAidingSensor(std::move(sensor)));
        }
        m_parameters.F_addOutput("nav");
    }

    CPelkorInsParameters m_parameters;
    // Plain pointers to objects that m_parameters owns, in the order of SetUp; index 1 is the
    // USBL.
    std::vector<Engine::Business_Inertial::CAidingSensor*> m_sensors;
    std::vector<const Business::CBusinessObject*> m_sensorParameters;
    CRecordingNotifier m_notifier;
};

// Of two sensors with one label, the earlier is reported, and just once for the pair. The
// violation points at the sensor's parameters and not at the sensor.
TEST_F(ParameterReview, DuplicatedLabelFailsOnTheEarlierSensor)
{
    Business::TRuleViolationList violations;
    EXPECT_FALSE(Engine::F_checkParameters(m_parameters, m_notifier, violations));
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].F_getMessage(), "Duplicated sensor label : GPS.");
    EXPECT_EQ(violations[0].F_getCode(), 63u);
    EXPECT_EQ(violations[0].F_getObject(), m_sensorParameters[0]);

    // This form has no list and sends the violations to the notifier instead. Just one message is
    // expected after both calls, so the first call, which had a list to fill, must have sent none.
    EXPECT_FALSE(Engine::F_checkParameters(m_parameters, m_notifier));
    EXPECT_EQ(m_notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{{2, "Duplicated sensor label : GPS."}}));
}

TEST_F(ParameterReview, ReplacedLabelIsReportedAndACleanJobPasses)
{
    // Resolves the duplicate and leaves a trace: the review passes but sends a notice of level 0
    // with the old and the new label.
    m_sensors[2]->P_replaceLabel("GPS-2");
    EXPECT_TRUE(Engine::F_checkParameters(m_parameters, m_notifier));
    EXPECT_EQ(m_notifier.m_messages, (std::vector<std::pair<int, std::string>>{
                                         {0, "sensor label 'GPS' has been replaced by 'GPS-2'"}}));

    // A sensor outside the uniqueness review may share its label.
    m_sensors[2]->F_getSensor().P_setLabel("GPS");
    // Taking one of the pair out is enough, since the remaining "USBL" and "GPS" differ.
    m_sensors[0]->P_setTakesPartInLabelUniqueness(false);
    m_notifier.m_messages.clear();
    EXPECT_TRUE(Engine::F_checkParameters(m_parameters, m_notifier));
}

TEST_F(ParameterReview, AnInsAngleBeyondAFloatIsRefusedNamed)
{
    // Removes the duplicate, so that the angle is the one thing left to refuse.
    m_sensors[2]->F_getSensor().P_setLabel("GPS2");
    // 1e39 is a proper double but exceeds the largest float, about 3.4e38. The input is therefore
    // readable, and it is the range rule that has to refuse it.
    m_parameters.F_getIns().F_getFineMisalignment().P_setXv2(
        Business_UserInterface_Text::CNumericalInput<double>("1e39", 1e39));
    EXPECT_FALSE(Engine::F_checkParameters(m_parameters, m_notifier));
    EXPECT_EQ(m_notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{
                  {2, "roll value 1e+39 deg out of range: an angle lies within 360 deg either way."},
                  {2, "Wrong misalignement values."},
              }));
}

// Breaks the filter and one sensor together. The filter's two messages come first and the sensor's
// follow, so a failing filter does not end the review.
TEST_F(ParameterReview, EveryViolationIsSentInOrder)
{
    m_sensors[2]->F_getSensor().P_setLabel("GPS2");
    m_parameters.F_getFilterParameters().P_setSmoothingTime(
        Business_UserInterface_Text::CNumericalInput<double>("x"));
    // The cast depends on index 1 being the USBL of SetUp. If the order of the labels there
    // changes, this line would treat another sensor type as a USBL, which is undefined behaviour.
    static_cast<Engine::Business_Inertial::CUsbl&>(m_sensors[1]->F_getSensor())
        .F_getLeverArm()
        .P_setXv1(Business_UserInterface_Text::CNumericalInput<double>("?"));
    EXPECT_FALSE(Engine::F_checkParameters(m_parameters, m_notifier));
    EXPECT_EQ(m_notifier.m_messages, (std::vector<std::pair<int, std::string>>{
                                         {2, "Smooting time value not valid."},
                                         {2, "Wrong processing parameters."},
                                         {2, "XV1 value not valid."},
                                         {2, "Wrong lever arm values"},
                                     }));
}

} // namespace
