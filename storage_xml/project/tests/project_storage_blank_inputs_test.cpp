// Inputs a user may leave blank, saved in the project file and opened again: a blank stays blank
// (never a given 0), a typed text keeps its form, and the engine parameters written from the
// reopened project are those written before it was saved.

#include "business/processing/initial_conditions.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/em_log.h"
#include "parameters/pelkor_ins_parameters.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/tests/project_loader_test_support.h"
#include "storage_xml/project/tests/project_storage_support.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace
{

using namespace ProjectStorageTest;
using Business_Processing_Ins::CInitialConditions;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TProject = Business_Project::CCormalInsProject;
using TLibrary = Business_Project::CAdaptorLibrary;
using TAdaptor = Business_UserInterface_Text::CNumericValueAdaptor;

const TInput c_blank{std::string()};

CInitialConditions& F_conditions(TProject& project)
{
    return project.F_getVornaParameters().F_getInitialConditions();
}

const CInitialConditions& F_conditions(const TProject& project)
{
    return project.F_getVornaParameters().F_getInitialConditions();
}

template <class TSensor> TSensor& F_sensor(const TProject& project)
{
    for (const auto& sensor : project.F_getAidingSensors())
        if (auto* found = dynamic_cast<TSensor*>(sensor.get()))
            return *found;
    throw std::logic_error("no such sensor in the project");
}

// One value of a three-value group, read out and set back as the grid does: the group's other two
// values are those the project holds, and the group becomes given.
using TGroupGetter = bool (CInitialConditions::*)(TInput&, TInput&, TInput&) const;
using TGroupSetter = void (CInitialConditions::*)(const TInput&, const TInput&, const TInput&);

TInput F_groupValue(const TProject& project, TGroupGetter getter, std::size_t index)
{
    std::array<TInput, 3> values;
    (F_conditions(project).*getter)(values[0], values[1], values[2]);
    return values[index];
}

void P_setGroupValue(TProject& project, TGroupGetter getter, TGroupSetter setter, std::size_t index,
                     const TInput& value)
{
    std::array<TInput, 3> values;
    (F_conditions(project).*getter)(values[0], values[1], values[2]);
    values[index] = value;
    (F_conditions(project).*setter)(values[0], values[1], values[2]);
}

struct S_input
{
    const char* m_name;
    std::function<const TAdaptor*(const TLibrary&)> m_adaptor;
    std::function<TInput(const TProject&)> m_get;
    std::function<void(TProject&, const TInput&)> m_set;
};

std::function<const TAdaptor*(const TLibrary&)> F_kind(int32_t kind)
{
    return [kind](const TLibrary& library) { return library.F_getAdaptor(kind); };
}

S_input F_groupInput(const char* name, int32_t kind, TGroupGetter getter, TGroupSetter setter,
                     std::size_t index)
{
    return {name, F_kind(kind), [=](const TProject& p) { return F_groupValue(p, getter, index); },
            [=](TProject& p, const TInput& v) { P_setGroupValue(p, getter, setter, index, v); }};
}

#define INPUT(name, kind, expression, setter)                                                                \
    S_input                                                                                                  \
    {                                                                                                        \
        name, F_kind(TLibrary::kind), [](const TProject& p) { return expression; },                          \
            [](TProject& p, const TInput& v) { setter; }                                                     \
    }

// Every optional numerical input of the project that a blank may stand for.
std::vector<S_input> F_inputs()
{
    using C = CInitialConditions;
    std::vector<S_input> inputs = {
        {"latitude",
         [](const TLibrary& l) { return &l.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor(); },
         [](const TProject& p) { return F_groupValue(p, &C::F_getPosition, 0); },
         [](TProject& p, const TInput& v)
         { P_setGroupValue(p, &C::F_getPosition, &C::P_setPosition, 0, v); }},
        F_groupInput("altitude", TLibrary::E_altitude, &C::F_getPosition, &C::P_setPosition, 2),
        INPUT("horizontal accuracy", E_positionSd, F_conditions(p).F_getHorizontalAccuracy(),
              F_conditions(p).P_setHorizontalAccuracy(v)),
        INPUT("vertical accuracy", E_positionSd, F_conditions(p).F_getVerticalAccuracy(),
              F_conditions(p).P_setVerticalAccuracy(v)),
        F_groupInput("heading", TLibrary::E_attitude, &C::F_getAttitude, &C::P_setAttitude, 0),
        F_groupInput("roll", TLibrary::E_attitude, &C::F_getAttitude, &C::P_setAttitude, 1),
        F_groupInput("pitch", TLibrary::E_attitude, &C::F_getAttitude, &C::P_setAttitude, 2),
        INPUT("heading accuracy", E_attitudeSd, F_conditions(p).F_getHeadingAccuracy(),
              F_conditions(p).P_setHeadingAccuracy(v)),
        INPUT("roll/pitch accuracy", E_attitudeSd, F_conditions(p).F_getRollPitchAccuracy(),
              F_conditions(p).P_setRollPitchAccuracy(v)),
        F_groupInput("north speed", TLibrary::E_linearSpeed, &C::F_getSpeed, &C::P_setSpeed, 0),
        F_groupInput("up speed", TLibrary::E_linearSpeed, &C::F_getSpeed, &C::P_setSpeed, 2),
        F_groupInput("north speed SD", TLibrary::E_linearSpeedSd, &C::F_getSpeedSd, &C::P_setSpeedSd, 0),
        F_groupInput("east speed SD", TLibrary::E_linearSpeedSd, &C::F_getSpeedSd, &C::P_setSpeedSd, 1),
        INPUT("centre of gravity xv1", E_leverArm,
              p.F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm().F_getXv1(),
              p.F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm().P_setXv1(v)),
        INPUT("current sigma", E_linearSpeed,
              p.F_getVornaParameters().F_getCurrentModeling().F_getAmplitude(),
              p.F_getVornaParameters().F_getCurrentModeling().P_setAmplitude(v)),
        INPUT("current distance", E_distance, p.F_getVornaParameters().F_getCurrentModeling().F_getDistance(),
              p.F_getVornaParameters().F_getCurrentModeling().P_setDistance(v)),
        INPUT("default pressure", E_pressure,
              p.F_getVornaParameters().F_getAtmosphericPressure().F_getDefaultValue(),
              p.F_getVornaParameters().F_getAtmosphericPressure().P_setDefaultValue(v)),
        INPUT("water density", E_density, p.F_getVornaParameters().F_getWater().F_getDensity(),
              p.F_getVornaParameters().F_getWater().P_setDensity(v)),
        INPUT("smoothing time", E_duration, p.F_getVornaParameters().F_getSmoothingTime(),
              p.F_getVornaParameters().P_setSmoothingTime(v)),
        INPUT("depth offset", E_altitude, F_sensor<Business_Inertial::CDepthSensor>(p).F_getDepthOffset(),
              F_sensor<Business_Inertial::CDepthSensor>(p).P_setDepthOffset(v)),
        INPUT("EM log bias", E_speedBias, F_sensor<Business_Inertial::CEmLog>(p).F_getBias(),
              F_sensor<Business_Inertial::CEmLog>(p).P_setBias(v)),
        INPUT("elevation mask", E_genericAngle, p.F_getGnssParameters().F_getElevationMask(),
              p.F_getGnssParameters().P_setElevationMask(v)),
    };
    return inputs;
}

#undef INPUT

// The state the new-project wizard gives: every initial condition and optional input blank.
void P_blankOptionalInputs(TProject& project)
{
    CInitialConditions& conditions = F_conditions(project);
    conditions.P_setPositionMode(CInitialConditions::s_positionAutomatic);
    conditions.P_setPosition(c_blank, c_blank, c_blank);
    conditions.P_setHorizontalAccuracy(c_blank);
    conditions.P_setVerticalAccuracy(c_blank);
    conditions.P_setAttitude(c_blank, c_blank, c_blank);
    conditions.P_setHeadingAccuracy(c_blank);
    conditions.P_setHeadingAccuracyOnAzimut(CInitialConditions::TFlagInput(std::string()));
    conditions.P_setRollPitchAccuracy(c_blank);
    conditions.P_setSpeed(c_blank, c_blank, c_blank);
    conditions.P_setSpeedSd(c_blank, c_blank, c_blank);
    auto& filter = project.F_getVornaParameters();
    filter.F_getCurrentModeling().P_setAmplitude(c_blank);
    filter.F_getCurrentModeling().P_setTime(c_blank);
    filter.F_getCurrentModeling().P_setDistance(c_blank);
    filter.F_getAtmosphericPressure().P_setDefaultValue(c_blank);
    filter.F_getWater().P_setMethod(Business_Processing_Ins::CWaterParameters::s_methodAverageDensity);
    filter.F_getWater().P_setDensity(c_blank);
    filter.P_setSmoothingTime(c_blank);
}

std::string F_content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// What an input means: blank, or its validity and value, and the text when one was typed (a value
// given without text is written in its unit and reads back with that text).
std::string F_meaning(const TInput& input, bool withText = true)
{
    if (input.F_isBlank())
        return "blank";
    std::ostringstream text;
    text.precision(17);
    text << (input.F_isValid() ? "valid " : "invalid ") << (input.F_isValid() ? input.F_getValue() : 0.0);
    if (withText && input.F_isSet())
        text << " '" << input.F_getText() << "'";
    return text.str();
}

// The reopened input means what the saved one meant.
void P_expectSameMeaning(const TInput& saved, const TInput& reopened, const char* name)
{
    EXPECT_EQ(F_meaning(reopened, saved.F_isSet()), F_meaning(saved)) << name;
}

struct ProjectBlankInputsTest : CFolderTest
{
    std::unique_ptr<TProject> P_base()
    {
        auto project = WriterProjects::makeFullProject(m_folder.string());
        P_blankOptionalInputs(*project);
        return project;
    }

    // The engine parameters written from the project, or "refused" when the writer refuses them.
    std::string P_engineParameters(const TProject& project, const std::string& name)
    {
        const std::string path = (m_folder / name).string();
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        if (!Storage_Xml::F_savePelkorInsParameters(project, path, false, false, error))
            return "refused: " + (error ? error->F_getMessage() : std::string());
        return F_content(path);
    }

    std::unique_ptr<TProject> P_reopen(const TProject& project)
    {
        return P_load(P_save(project, "job.tkprjx"));
    }
};

// The project the wizard makes, saved and opened again: the attitude it left blank comes back
// blank, not as a heading, roll and pitch of 0 that an edit of one row would hand to the engine.
TEST_F(ProjectBlankInputsTest, BlankAttitudeStaysBlankAndAnEditOfOneRowGivesTheEngineNoAngle)
{
    const auto project = P_base();
    const auto reopened = P_reopen(*project);
    ASSERT_NE(reopened, nullptr);
    TInput heading, roll, pitch;
    F_conditions(*reopened).F_getAttitude(heading, roll, pitch);
    EXPECT_EQ(F_meaning(heading), "blank");
    EXPECT_EQ(F_meaning(roll), "blank");
    EXPECT_EQ(F_meaning(pitch), "blank");
    EXPECT_EQ(P_engineParameters(*reopened, "after.xml"), P_engineParameters(*project, "before.xml"));

    // Typing a heading accuracy in the grid sets the whole group back with the angles it holds.
    const TInput accuracy("2", 2.0 * M_PI / 180.0);
    for (TProject* edited : {project.get(), reopened.get()})
    {
        F_conditions(*edited).F_getAttitude(heading, roll, pitch);
        F_conditions(*edited).P_setAttitude(heading, roll, pitch);
        F_conditions(*edited).P_setHeadingAccuracy(accuracy);
    }
    const std::string before = P_engineParameters(*project, "edited-before.xml");
    ASSERT_EQ(before.find("refused"), std::string::npos) << before;
    EXPECT_EQ(before.find("<attitude"), std::string::npos);
    EXPECT_EQ(P_engineParameters(*reopened, "edited-after.xml"), before);
}

// Accuracies and the azimuth choice made before the angles are kept, with the angles still blank.
TEST_F(ProjectBlankInputsTest, AttitudeAccuraciesTypedBeforeTheAnglesAreKept)
{
    const auto project = P_base();
    CInitialConditions& conditions = F_conditions(*project);
    conditions.P_setHeadingAccuracy(TInput("2", 2.0 * M_PI / 180.0));
    conditions.P_setHeadingAccuracyOnAzimut(CInitialConditions::TFlagInput(true));
    const std::string path = P_save(*project, "job.tkprjx");
    const auto reopened = P_load(path);
    ASSERT_NE(reopened, nullptr);
    const CInitialConditions& read = F_conditions(*reopened);
    EXPECT_EQ(read.F_getHeadingAccuracy().F_getText(), "2");
    EXPECT_TRUE(read.F_getHeadingAccuracyOnAzimut().F_isValid());
    EXPECT_TRUE(read.F_getHeadingAccuracyOnAzimut().F_getValue());
    TInput heading, roll, pitch;
    read.F_getAttitude(heading, roll, pitch);
    EXPECT_TRUE(heading.F_isBlank() && roll.F_isBlank() && pitch.F_isBlank());
    EXPECT_EQ(P_engineParameters(*reopened, "after.xml"), P_engineParameters(*project, "before.xml"));

    // The engine, given the project file itself, reads it without an attitude.
    const fs::path former = fs::current_path();
    fs::current_path(m_folder); // the engine's loader leaves its trace here
    const Storage_Xml::CCormalInsProjectFile::TSubstitutions none;
    ProjectLoaderTest::CRecordingNotifier notifier;
    const auto parameters = Storage_Xml::CCormalInsProjectFile::F_load(path, "", none, none, notifier);
    fs::current_path(former);
    for (const auto& [level, text] : notifier.m_messages)
        ADD_FAILURE() << text;
    ASSERT_NE(parameters, nullptr);
    EXPECT_FALSE(
        parameters->F_getFilterParameters().F_getInitialConditions().F_getAttitude(heading, roll, pitch));
}

// Each input in each state, alone in the wizard's blank project: after a save and a load it means
// what it meant, and the engine is handed the same parameters.
TEST_F(ProjectBlankInputsTest, EachOptionalInputKeepsItsStateAcrossASaveAndTheEngineItsParameters)
{
    const TLibrary library;
    const std::vector<S_input> inputs = F_inputs();
    for (const S_input& input : inputs)
    {
        double typedValue = 0.0;
        ASSERT_TRUE(input.m_adaptor(library)->F_parse("1.5", typedValue)) << input.m_name;
        const std::pair<const char*, TInput> states[] = {
            {"blank", c_blank},
            {"typed", TInput("1.5", typedValue)},
            {"value without text", TInput(0.5)},
            {"text that is no number", TInput(std::string("abc"))},
        };
        for (const auto& [state, value] : states)
        {
            SCOPED_TRACE(std::string(input.m_name) + ", " + state);
            const auto project = P_base();
            input.m_set(*project, value);
            const auto reopened = P_reopen(*project);
            ASSERT_NE(reopened, nullptr);
            P_expectSameMeaning(input.m_get(*project), input.m_get(*reopened), input.m_name);
            // Every other input keeps its blank.
            for (const S_input& other : inputs)
            {
                if (&other == &input)
                    continue;
                P_expectSameMeaning(other.m_get(*project), other.m_get(*reopened), other.m_name);
            }
            EXPECT_EQ(P_engineParameters(*reopened, "after.xml"), P_engineParameters(*project, "before.xml"));
        }
    }
}

} // namespace
