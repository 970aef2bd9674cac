/*
 * Tests an INS project as a whole: its rule check, its data files and sources, its outputs, sensor
 * labels, violation texts and time periods. The fixture writes two small QDF files into a
 * temporary directory and adds them to a fresh project, and its helpers add sensors with their
 * parameters, add output rates, or build a project that passes the check. Most tests then change
 * that project and compare what it reports. Violations are compared as pairs of rule code and
 * object address, in order, so a change in the order of the checks fails a test as surely as a
 * missing rule does.
 */
#include "business/data_model/data_model_description.h"
#include "business/processing/aiding_sensor_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/gps.h"
#include "business/sensors/usbl.h"
#include "business/tests/utc_fixture.h"
#include "business/tests/violation_matchers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Business::TRuleViolationList;
using Business_Inertial::CAidingSensor;
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;
using Business_Processing::CQdfDataSource;
using Business_Processing::CUserProcessingPeriod;
using Business_Processing_Ins::COutputRate;
using Business_Project::CCormalInsProject;
using namespace QdfFixture;
using namespace UtcFixture;

using TTime = CUserProcessingPeriod::TTimeInput;

// Builds a period whose ends hold both a text and a value made from the same number:
// F_userPeriod(5, 12) has the texts "5" and "12" and the values 5 * s_tick and 12 * s_tick.
CUserProcessingPeriod F_userPeriod(int64_t from, int64_t to)
{
    return CUserProcessingPeriod(TTime(std::to_string(from), CProcessingTime(CDateTimeSpan(from * s_tick))),
                                 TTime(std::to_string(to), CProcessingTime(CDateTimeSpan(to * s_tick))));
}

// The project is rebuilt by SetUp for each test, and also for each case of the table test, which
// calls SetUp and TearDown itself. Both must therefore stay repeatable on one fixture object.
class InsProject : public ::testing::Test
{
  public:
    void SetUp() override
    {
        // This path is static state shared by the whole test program, so TearDown has to set it
        // back to empty. The fixture writes no none.xml, and the tests run without that file.
        Business_DataModel::CDataModelDescription::P_setFilePath(m_dir.F_path("none.xml"));
        m_project = std::make_unique<CCormalInsProject>();
        const std::string ins = m_dir.F_path("ins.qdf");
        const std::string aux = m_dir.F_path("aux.qdf");
        // The INS file has a UTC channel beside its navigation channel, while the second file has
        // only the two sensor channels and no UTC definition. Tests that bind a source use these
        // channel names, so a rename here must be followed there.
        EXPECT_TRUE(F_writeQdf(ins, {s_nav, F_utcDef(3)}, {{1, "INS_NAV", "", 10}, {2, "UTC", "", 7}},
                               F_packets(3, 10)));
        EXPECT_TRUE(F_writeQdf(aux, {s_nav}, {{1, "GPS1", "", 10}, {2, "DVL", "", 10}}));
        m_ins = m_project->F_addDataFile(ins);
        m_aux = m_project->F_addDataFile(aux);
    }
    void TearDown() override
    {
        // The project goes first, while the directory with its files still exists; m_dir is
        // destroyed later, with the fixture. m_ins and m_aux keep their old values until the next
        // SetUp assigns them.
        m_project.reset();
        Business_DataModel::CDataModelDescription::P_setFilePath(std::string());
    }

    // Adds a sensor in the two steps the project needs: the sensor itself, then its processing
    // parameters, which are tied to it by address. Whether it is enabled is a property of the
    // parameters, not of the sensor. No data source is set, so a test that needs one binds it
    // afterwards.
    template <class TSensor> TSensor* F_addSensor(const std::string& label, bool enabled = true)
    {
        auto sensor = std::make_unique<TSensor>();
        sensor->P_setLabel(label);
        // The address is taken before the move, because the unique_ptr is empty afterwards. It
        // serves as the key of the parameters and as the expected object in the violation lists.
        TSensor* added = sensor.get();
        m_project->P_addAidingSensor(std::move(sensor));
        auto parameters = std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(added);
        parameters->P_setEnabled(enabled);
        m_project->F_getVornaParameters().F_setAidingSensorParameters(std::move(parameters));
        return added;
    }

    // The rate is given as a value in seconds with the fixed text "rate", so the rules are
    // exercised on the number alone. It covers 0 to 10 ticks until a caller sets another period.
    COutputRate* F_addImuRate(Business_Processing_Ins::COutputParameters& output, double seconds)
    {
        COutputRate* rate = output.F_addOutputRate(F_userPeriod(0, 10), COutputRate::TInput("rate", seconds));
        rate->P_setSource(COutputRate::s_sourceImu);
        return rate;
    }

    // A project that passes its check: INS, a GNSS receiver and a DVL on their channels, one
    // output at the IMU rate.
    void P_buildValidProject()
    {
        // The order matters to the tests that use indexes: the GPS is sensor 0, the DVL is sensor
        // 1 and "smooth" is output 0. The rate fits the IMU frequency, as 200 Hz * 0.035 s gives 7
        // whole periods.
        m_project->F_setInsDataSource(m_ins, "INS_NAV");
        m_project->F_setAidingSensorDataSource(F_addSensor<Business_Inertial::CGps>("GPS1"), m_aux, "GPS1");
        m_project->F_setAidingSensorDataSource(F_addSensor<Business_Inertial::CDvl>("DVL"), m_aux, "DVL");
        m_project->P_setImuFrequency(200);
        F_addImuRate(*m_project->F_addOutput("smooth"), 0.035);
    }

    // Runs the project's check with default options and reduces each violation to its code and
    // object. Every call also verifies that the returned flag agrees with the list: true exactly
    // when no violation was added.
    std::vector<TCodeAndObject> F_check() const
    {
        TRuleViolationList violations;
        const bool ok = m_project->F_check({}, violations);
        EXPECT_EQ(ok, violations.empty());
        return codesAndObjects(violations);
    }

    CTempDir m_dir;
    std::unique_ptr<CCormalInsProject> m_project;
    CQdfDataFile* m_ins = nullptr;
    CQdfDataFile* m_aux = nullptr;
};

TEST_F(InsProject, NewProjectIsEmptyAndPasses)
{
    // A separate project is used because the fixture's own one already holds two data files.
    CCormalInsProject project;
    EXPECT_TRUE(project.F_getAidingSensors().empty());
    EXPECT_TRUE(project.F_getOutputs().empty());
    EXPECT_EQ(project.F_getInsDataSource(), nullptr);
    EXPECT_TRUE(project.F_getSheets().empty());
    EXPECT_EQ(project.F_getImuFrequency(), 0u);
    EXPECT_TRUE(project.F_getVornaParameters().F_getInitialConditions().F_isPositionGiven());
    TRuleViolationList violations;
    EXPECT_TRUE(project.F_check({}, violations));
    EXPECT_TRUE(violations.empty());
}

// This is the baseline of the table test below: since the unchanged project reports nothing,
// whatever a case reports comes from what that case did.
TEST_F(InsProject, ProjectOverQdfFilesPassesItsCheck)
{
    P_buildValidProject();
    EXPECT_EQ(F_check(), std::vector<TCodeAndObject>{});
}

// Each case damages a fresh valid project and returns the violations it expects. The expectation
// comes from a function and not from plain data, because it names objects that exist only once the
// case has run.
TEST_F(InsProject, BrokenProjectsGiveTheirViolationsInOrder)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<TCodeAndObject>(InsProject&, CCormalInsProject&)> breakIt;
    };
    const Case cases[] = {
        {"two sensors on one channel",
         [](InsProject& t, CCormalInsProject& p) -> std::vector<TCodeAndObject>
         {
             // Both users of the shared channel are reported, in the order in which the sensors
             // were added, not just the one that came second.
             auto* second = t.F_addSensor<Business_Inertial::CGps>("GPS2");
             p.F_setAidingSensorDataSource(second, t.m_aux, "GPS1");
             const CAidingSensor* first = p.F_getAidingSensors()[0].get();
             return {{43, first}, {43, second}};
         }},
        {"INS and a sensor on one channel",
         [](InsProject& t, CCormalInsProject& p) -> std::vector<TCodeAndObject>
         {
             // On the INS side the reported object is the data source, whereas on the sensor side
             // it is the sensor.
             auto* gps = t.F_addSensor<Business_Inertial::CGps>("GPS2");
             p.F_setAidingSensorDataSource(gps, t.m_ins, "INS_NAV");
             return {{43, p.F_getInsDataSource()}, {43, gps}};
         }},
        {"a disabled sensor is neither checked nor counted",
         [](InsProject& t, CCormalInsProject& p) -> std::vector<TCodeAndObject>
         {
             // If it were enabled, the first sensor would break two rules, with its empty label
             // and with the channel of the INS. The second would be the third GPS of the project,
             // one more than the check accepts.
             auto* off = t.F_addSensor<Business_Inertial::CGps>("", false);
             p.F_setAidingSensorDataSource(off, t.m_ins, "INS_NAV");
             t.F_addSensor<Business_Inertial::CGps>("GPS3", false);
             return {};
         }},
        {"a fourth USBL and a second DMI",
         [](InsProject& t, CCormalInsProject&) -> std::vector<TCodeAndObject>
         {
             // Three USBL and one DMI pass, so only the sensor that goes over the limit of its
             // kind is reported. None of these sensors has a data source, and that alone raises no
             // violation.
             for (const char* label : {"U1", "U2", "U3"})
                 t.F_addSensor<Business_Inertial::CUsbl>(label);
             auto* fourth = t.F_addSensor<Business_Inertial::CUsbl>("U4");
             t.F_addSensor<Business_Inertial::CDmi>("D1");
             auto* secondDmi = t.F_addSensor<Business_Inertial::CDmi>("D2");
             return {{49, fourth}, {49, secondDmi}};
         }},
        {"GNSS engine source without GNSS processing",
         [](InsProject& t, CCormalInsProject& p) -> std::vector<TCodeAndObject>
         {
             auto* gps = t.F_addSensor<Business_Inertial::CGps>("GPS2");
             // The valid project leaves GNSS processing disabled, so nothing would compute the
             // positions this source stands for. The last case enables it, and code 44 is absent
             // there.
             p.F_setAidingSensorGnssEngineSource(gps);
             return {{44, gps}};
         }},
        {"output labels and an IMU rate that is not a whole number of periods",
         [](InsProject& t, CCormalInsProject& p) -> std::vector<TCodeAndObject>
         {
             auto* first = p.F_getOutputs()[0].get();
             auto* second = p.F_addOutput("smooth");
             // At 200 Hz, 0.0075 s makes 1.5 IMU periods and is reported, while 0.005 s makes
             // exactly 1 and passes. The repeated label "smooth" is reported on both outputs,
             // after the rate.
             COutputRate* rate = t.F_addImuRate(*second, 0.0075);
             t.F_addImuRate(*second, 0.005);
             return {{39, rate}, {38, first}, {38, second}};
         }},
        {"every rule at once, in the order of the check",
         [](InsProject& t, CCormalInsProject& p) -> std::vector<TCodeAndObject>
         {
             // The empty label gives 50 and the unreadable lever arm value 14. Enabled GNSS
             // processing without an elevation mask or a rover file gives 54 and 56, and the space
             // in "bad label" gives 37. Both new sensors share the GNSS engine source, hence 43
             // twice, and GPS3 is the third GPS, hence 49. The expected order is that of the
             // check, not of the statements here.
             auto* unnamed = t.F_addSensor<Business_Inertial::CGps>("");
             auto* third = t.F_addSensor<Business_Inertial::CGps>("GPS3");
             p.F_setAidingSensorGnssEngineSource(unnamed);
             p.F_setAidingSensorGnssEngineSource(third);
             auto& gnss = p.F_getGnssParameters();
             gnss.P_setEnabled(true);
             auto* output = p.F_addOutput("bad label");
             output->P_setHeave(true);
             p.F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm().P_setXv1(
                 Business_UserInterface_Text::CNumericalInput<double>("x"));
             return {
                 {50, unnamed}, {14, &p.F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm()},
                 {54, &gnss},   {56, &gnss},
                 {37, output},  {43, unnamed},
                 {43, third},   {49, third}};
         }},
    };
    for (const Case& c : cases)
    {
        // The framework has already called SetUp once for the test, and this call replaces that
        // project, so that no case sees the changes of another. The framework's own TearDown at
        // the end then finds an empty pointer, which reset accepts.
        SetUp();
        P_buildValidProject();
        // This must be a statement of its own, before the check: as an argument of EXPECT_EQ
        // beside F_check, it could be evaluated after the check had run.
        const std::vector<TCodeAndObject> expected = c.breakIt(*this, *m_project);
        EXPECT_EQ(F_check(), expected) << c.name;
        TearDown();
    }
}

TEST_F(InsProject, ImuRateRuleAcceptsWholeProductsWithinRounding)
{
    struct Case
    {
        uint32_t frequency;
        double rate;
        bool reported;
    };
    // The products of frequency and rate are 1, 1.5, 7, 29 and 29.5 periods. Two of the whole ones
    // are not exact in double: 200 * 0.035 comes out slightly above 7 and 100 * 0.29 slightly
    // below 29, so a strict comparison would wrongly report them. With a frequency or a rate of 0
    // the rule reports nothing.
    const Case cases[] = {{200, 0.005, false}, {200, 0.0075, true}, {200, 0.035, false}, {100, 0.29, false},
                          {100, 0.295, true},  {0, 0.0075, false},  {200, 0.0, false}};
    for (const Case& c : cases)
    {
        CCormalInsProject project;
        project.P_setImuFrequency(c.frequency);
        auto* output = project.F_addOutput("out");
        COutputRate* rate = F_addImuRate(*output, c.rate);
        // The second rate has the same value but the UTC source, so a rule that ignored the source
        // would report two rates where one is expected.
        F_addImuRate(*output, c.rate)->P_setSource(COutputRate::s_sourceUtc); // never this rule
        TRuleViolationList violations;
        project.F_check({}, violations);
        const std::vector<TCodeAndObject> expected =
            c.reported ? std::vector<TCodeAndObject>{{39, rate}} : std::vector<TCodeAndObject>{};
        EXPECT_EQ(codesAndObjects(violations), expected) << c.frequency << " Hz, " << c.rate << " s";
    }
}

// The INS source alone blocks the removal of its file. The mount and pressure sources do not block
// it, but a removal clears them, so they would show a refusal that came too late, after part of
// the work was done.
TEST_F(InsProject, RefusedRemovalOfADataFileChangesNothing)
{
    P_buildValidProject();
    const CQdfDataSource* insSource = m_project->F_getInsDataSource();
    m_project->F_setGyroStabilizedMountDataSource(m_ins, "INS_NAV");
    m_project->F_setAtmosphericPressureDataSource(m_ins, "INS_NAV");

    EXPECT_FALSE(m_project->F_canRemoveDataFile(m_ins));
    EXPECT_FALSE(m_project->F_removeDataFile(m_ins));
    // Comparing addresses shows that the source was left alone, and not dropped and created again.
    EXPECT_EQ(m_project->F_getInsDataSource(), insSource);
    EXPECT_NE(m_project->F_getGyroStabilizedMountDataSource(), nullptr);
    EXPECT_NE(m_project->F_getAtmosphericPressureDataSource(), nullptr);
    EXPECT_EQ(m_project->F_getDataFiles().size(), 2u);

    // A null file takes the INS source away. With that last obstacle gone the removal succeeds,
    // and the two other sources on this file go with it.
    m_project->F_setInsDataSource(nullptr, "");
    EXPECT_TRUE(m_project->F_removeDataFile(m_ins));
    EXPECT_EQ(m_project->F_getGyroStabilizedMountDataSource(), nullptr);
    EXPECT_EQ(m_project->F_getAtmosphericPressureDataSource(), nullptr);
}

TEST_F(InsProject, ResultFilesAndSynchronizedOutputsProtectTheirFiles)
{
    P_buildValidProject();
    // Being the forward result file is enough to protect a file. The sensor sources on it must
    // survive the refusal, which the third check below confirms for the GPS.
    m_project->P_setForwardResultFile(m_aux);
    EXPECT_FALSE(m_project->F_removeDataFile(m_aux));
    EXPECT_NE(m_project->F_getAidingSensorDataSource(m_project->F_getAidingSensors()[0].get()), nullptr);
    m_project->P_setForwardResultFile(nullptr);

    auto* output = m_project->F_getOutputs()[0].get();
    // A synchronized output reads a channel of the file, so it protects the file until it is
    // removed from its output.
    auto* synchronized = output->F_addSynchronizedOutput(F_userPeriod(0, 5), m_aux, "DVL", "dvl");
    EXPECT_FALSE(m_project->F_canRemoveDataFile(m_aux));
    output->F_removeSynchronizedOutput(synchronized);

    // Sensor sources do not protect a file: they leave with it, the sensors stay.
    ASSERT_TRUE(m_project->F_removeDataFile(m_aux));
    EXPECT_EQ(m_project->F_getAidingSensors().size(), 2u);
    EXPECT_EQ(m_project->F_getAidingSensorDataSource(m_project->F_getAidingSensors()[0].get()), nullptr);
}

TEST_F(InsProject, SourcesAndSensorsAreReplacedAndRemoved)
{
    auto* gps = F_addSensor<Business_Inertial::CGps>("GPS1");
    // This file was never added to the project, so it is refused as a source although it shares
    // the project's time reference.
    CQdfDataFile stranger("/elsewhere.qdf", CDateTimeSpan(), m_project->F_getTimeReference());
    EXPECT_EQ(m_project->F_setInsDataSource(&stranger, "INS_NAV"), nullptr);
    EXPECT_NE(m_project->F_setInsDataSource(m_ins, "INS_NAV"), nullptr);
    // A null file clears the sensor's source and returns null, whatever the channel label says.
    EXPECT_EQ(m_project->F_setAidingSensorDataSource(gps, nullptr, "GPS1"), nullptr);
    EXPECT_EQ(m_project->F_getAidingSensorDataSource(gps), nullptr);

    // The GNSS engine source is recognised by its address, so the project has to hand back the
    // shared object itself; a copy with the same label would not pass for it.
    const CQdfDataSource& marker = m_project->F_setAidingSensorGnssEngineSource(gps);
    EXPECT_TRUE(marker.F_isGnssEngineDataSource());
    EXPECT_EQ(m_project->F_getAidingSensorDataSource(gps), &marker);
    // Setting a file source replaces the marker, so a sensor has one source at a time.
    CQdfDataSource* source = m_project->F_setAidingSensorDataSource(gps, m_aux, "GPS1");
    EXPECT_EQ(m_project->F_getAidingSensorDataSource(gps), source);
    EXPECT_EQ(source->F_getChannelLabel(), "GPS1");

    // A sensor that the project does not hold is refused. Removing one that it does hold also
    // takes away its processing parameters and its data source.
    Business_Inertial::CGps outsider;
    EXPECT_FALSE(m_project->F_removeAidingSensor(&outsider));
    EXPECT_TRUE(m_project->F_removeAidingSensor(gps));
    EXPECT_TRUE(m_project->F_getAidingSensors().empty());
    EXPECT_EQ(m_project->F_getVornaParameters().F_getAidingSensorParameters(gps), nullptr);
    EXPECT_EQ(m_project->F_getAidingSensorDataSource(gps), nullptr);
    EXPECT_TRUE(CQdfDataSource::F_getGnssEngineDataSource().F_isGnssEngineDataSource());
}

TEST_F(InsProject, OutputsAndSensorQueries)
{
    auto* a = m_project->F_addOutput("A");
    EXPECT_EQ(m_project->F_findOutput("A"), a);
    // Output labels are compared with regard to case.
    EXPECT_EQ(m_project->F_findOutput("a"), nullptr);
    EXPECT_FALSE(m_project->F_isHeaveRequested());
    a->P_setHeave(true);
    EXPECT_TRUE(m_project->F_isHeaveRequested());
    a->P_setIntermediateTrajectory(true);
    EXPECT_TRUE(m_project->F_isIntermediateTrajectoryRequested());
    // The output still asks for the intermediate trajectory, but with algorithm 0 the project
    // answers no: the query depends on the algorithm as well as on the outputs.
    m_project->F_getVornaParameters().P_setAlgorithm(0);
    EXPECT_FALSE(m_project->F_isIntermediateTrajectoryRequested());
    EXPECT_TRUE(m_project->F_removeOutput(a));
    EXPECT_FALSE(m_project->F_removeOutput(a));

    EXPECT_FALSE(m_project->F_hasWaterSpeedSensor());
    auto* dvl = F_addSensor<Business_Inertial::CDvl>("DVL");
    // Having a DVL is not enough; it counts as a water speed sensor only once its track is set to
    // water.
    EXPECT_FALSE(m_project->F_hasWaterSpeedSensor());
    dvl->P_setTrack(Business_Inertial::CDvl::s_trackWater);
    EXPECT_TRUE(m_project->F_hasWaterSpeedSensor());
    EXPECT_FALSE(m_project->F_hasDepthSensor());
    F_addSensor<Business_Inertial::CDepthSensor>("DEPTH");
    EXPECT_TRUE(m_project->F_hasDepthSensor());
}

TEST_F(InsProject, SensorLabelsAreFoldedCutAndMadeUnique)
{
    // The first label is one character short of the limit of 8, so any numbered variant has to
    // shorten it. The second has room for a suffix.
    auto* edited = F_addSensor<Business_Inertial::CGps>("GPSMAIN");
    F_addSensor<Business_Inertial::CGps>("GPS1");
    struct Case
    {
        std::string label;
        const CAidingSensor* edited;
        std::string expected;
    };
    // In "Sondé ab1" the ninth character is dropped, then é becomes e and the space an underscore.
    // A label already in use gets a number from 2 up, and its stem is cut so that the whole stays
    // within 8: "GPSMAIN-2" would have 9 characters, hence "GPSMAI-2". Passing the edited sensor
    // exempts its own label only, so "GPS1" still clashes with the other sensor. An empty label
    // stays empty.
    const std::vector<Case> cases = {
        {"Sondé ab1", nullptr, "Sonde_ab"}, // cut to 8 characters, then folded
        {"ÀÉÎõüÿÑç", nullptr, "AEIouyNc"},
        {"GPSMAIN", nullptr, "GPSMAI-2"},
        {"GPSMAIN", edited, "GPSMAIN"}, // the sensor keeps its own label
        {"GPS1", nullptr, "GPS1-2"},
        {"GPS1", edited, "GPS1-2"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases)
    {
        // The function changes the label in place, so it works on a copy of the constant case.
        std::string label = c.label;
        m_project->P_makeUniqueSensorLabel(label, c.edited);
        EXPECT_EQ(label, c.expected) << c.label;
    }

    // The numbered variant can be taken too, so the count goes on to 3 and then to 4.
    F_addSensor<Business_Inertial::CGps>("GPSMAI-2");
    std::string label = "GPSMAIN";
    m_project->P_makeUniqueSensorLabel(label);
    EXPECT_EQ(label, "GPSMAI-3");
    F_addSensor<Business_Inertial::CGps>("GPSMAI-3");
    label = "GPSMAIN";
    m_project->P_makeUniqueSensorLabel(label);
    EXPECT_EQ(label, "GPSMAI-4");
}

// A sensor added without a label gets the stem and the first free number.
TEST_F(InsProject, NewSensorLabelsTakeTheFirstFreeNumber)
{
    // The numbering starts at 1 and fills gaps: with gps1 and gps3 present the next is gps2, and
    // after that gps4. Each stem is counted on its own, so dvl starts at 1 again.
    EXPECT_EQ(m_project->F_newSensorLabel("gps"), "gps1");
    F_addSensor<Business_Inertial::CGps>("gps1");
    F_addSensor<Business_Inertial::CGps>("gps3");
    EXPECT_EQ(m_project->F_newSensorLabel("gps"), "gps2");
    F_addSensor<Business_Inertial::CGps>("gps2");
    EXPECT_EQ(m_project->F_newSensorLabel("gps"), "gps4");
    EXPECT_EQ(m_project->F_newSensorLabel("dvl"), "dvl1");
}

// What the user reads of a violation: the sensor (or the INS, the output) it belongs to, and that
// a value is empty when it is.
TEST_F(InsProject, ViolationsNameTheirSensorAndAnEmptyValue)
{
    P_buildValidProject();
    const Business_Installation::CLeverArm::TInput empty{std::string()};
    // The list holds pointers to the base class, and the cast relies on P_buildValidProject adding
    // the GPS first. The assertion stops the test before a null pointer could be used.
    auto* gps = dynamic_cast<Business_Inertial::CGps*>(m_project->F_getAidingSensors().front().get());
    ASSERT_NE(gps, nullptr);
    // The third value is set before the first to show that the messages follow the check and not
    // the edits. The empty text is reported as "no value is given", while "1.5 m m", which is a
    // text but not a number, is only called invalid.
    gps->F_getLeverArm().P_setXv3(empty);
    gps->F_getLeverArm().P_setXv1(Business_Installation::CLeverArm::TInput(std::string("1.5 m m")));
    auto* unlabelled = F_addSensor<Business_Inertial::CDepthSensor>("");
    unlabelled->F_getLeverArm().P_setXv2(empty);
    m_project->F_getIns().F_getFineMisalignment().P_setXv1(empty);
    m_project->F_getOutputs().front()->F_getLeverArm().P_setXv2(empty);
    TRuleViolationList violations;
    EXPECT_FALSE(m_project->F_check({}, violations));
    std::vector<std::string> said;
    for (const Business::CRuleViolation& violation : violations)
        said.push_back(violation.F_getDescription());
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "INS: The 'heading' member of the misalignment is invalid: no value is given.",
                  "GPS 'GPS1': The 'xv1' member of the lever arm is invalid.",
                  "GPS 'GPS1': The 'xv3' member of the lever arm is invalid: no value is given.",
                  "Depth sensor without a label: The 'label' member of the aiding sensor is mandatory.",
                  "Depth sensor without a label: The 'xv2' member of the lever arm is invalid: no value "
                  "is given.",
                  "Output 'smooth': The 'xv2' member of the lever arm is invalid: no value is given."}));
    // The rule's own message stays as the catalogue has it.
    EXPECT_EQ(violations[2].F_getMessage(), "The 'xv3' member of the lever arm is invalid.");
}

TEST_F(InsProject, CoverageOfAFileByTheInsData)
{
    // The file to test spans UTC tags -4 s to 5 s around the fixture's date.
    const std::string candidate = m_dir.F_path("candidate.qdf");
    // The INS data will span 100 to 200 ticks of processing time. Moving the UTC origin slides
    // this file along that axis, so a single file serves all the positions tested below.
    ASSERT_TRUE(F_writeQdf(candidate, {s_nav, F_utcDef(3)}, {{1, "NAV", "", 10}, {2, "UTC", "", 7}},
                           F_packets(3, 10)));
    // Starting from true shows that the call sets the flag to false even when it cannot answer.
    // The return value tells whether the question could be answered, and the flag holds the
    // answer.
    bool covered = true;
    EXPECT_FALSE(m_project->F_isCoveredByInsData(candidate, covered)); // no INS source
    EXPECT_FALSE(covered);

    m_project->F_setInsDataSource(m_ins, "INS_NAV");
    m_ins->P_setChannelPeriod("INS_NAV", CProcessingPeriod(CProcessingTime(CDateTimeSpan(100 * s_tick)),
                                                           CProcessingTime(CDateTimeSpan(200 * s_tick))));
    EXPECT_FALSE(m_project->F_isCoveredByInsData(candidate, covered)); // no UTC origin

    // The tag at 0 s now falls on tick 100, the first INS time. An overlap is therefore enough:
    // the file need not lie wholly inside the INS data.
    m_project->F_getTimeReference().P_setOrigin(F_utcOf(0) - CDateTimeSpan(100 * s_tick));
    ASSERT_TRUE(m_project->F_isCoveredByInsData(candidate, covered));
    EXPECT_TRUE(covered); // starts before the INS data and ends inside

    m_project->F_getTimeReference().P_setOrigin(F_utcOf(0));
    ASSERT_TRUE(m_project->F_isCoveredByInsData(candidate, covered));
    EXPECT_FALSE(covered); // entirely before

    // Now the tag at 5 s falls on tick 100, so the two spans touch in a single instant, which
    // still counts as covered.
    m_project->F_getTimeReference().P_setOrigin(F_utcOf(5) - CDateTimeSpan(100 * s_tick));
    ASSERT_TRUE(m_project->F_isCoveredByInsData(candidate, covered));
    EXPECT_TRUE(covered); // the last packet on the first INS time

    EXPECT_FALSE(m_project->F_isCoveredByInsData(m_dir.F_path("none.qdf"), covered));
}

TEST_F(InsProject, ProcessingPeriodTakesTheUserPeriodsIn)
{
    // The INS data span 10 to 20. The period 5 to 12 brings the start down to 5 and the output
    // period 15 to 40 takes the end up to 40, so the result is 5 to 40.
    m_ins->P_setChannelPeriod("INS_NAV", CProcessingPeriod(CProcessingTime(CDateTimeSpan(10 * s_tick)),
                                                           CProcessingTime(CDateTimeSpan(20 * s_tick))));
    auto& parameters = m_project->F_getVornaParameters();
    parameters.F_addZupt(F_userPeriod(5, 12), 0);
    parameters.F_newZupt(); // blank: not taken
    // The helper first gives the rate the period 0 to 10; if that were not replaced, the result
    // would start at 0 and not at 5.
    F_addImuRate(*m_project->F_addOutput("out"), 0.01)->P_setPeriod(F_userPeriod(15, 40));
    EXPECT_EQ(m_project->F_getProcessingPeriod(),
              CProcessingPeriod(CProcessingTime(CDateTimeSpan(5 * s_tick)),
                                CProcessingTime(CDateTimeSpan(40 * s_tick))));
    // A new graphic sheet starts with the whole processing period as its own.
    EXPECT_EQ(m_project->F_addGraphicSheet()->F_getPeriod(), m_project->F_getProcessingPeriod());
}

} // namespace
