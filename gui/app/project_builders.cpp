/*
 * Recognises two kinds of INS configuration file and turns either one into a new project. Each
 * builder starts from a blank project, sets the mounting angles, then walks a fixed list of sensor
 * kinds and adds the connected ones through a shared helper, which also records the data channel
 * of a sensor in the caller's source map. Initial position, centre of gravity, current model,
 * system and output lever arms follow. A required value that can't be read ends the build with a
 * null pointer, and the unfinished project is destroyed on return.
 */
#include "gui/app/project_builders.h"
#include "platform/file_stream.h"

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/output_parameters.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/gyro_stabilized_mount.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "foundation/ins_web_configuration_file.h"
#include "foundation/quellspan_configuration_file.h"
#include "platform/ini_file.h"

#include <array>
#include <vector>

namespace Application_CormalIns
{
using Business_Project::CCormalInsProject;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TWeb = Storage::CInsWebConfigurationFile;
using TQuellspan = Storage::CQuellspanConfigurationFile;

namespace
{
// Indexed by the position of an output lever arm in the configuration, so the entries must cover
// the range 0 to 3 that both builders loop over.
constexpr const char* c_outputLabels[] = {"primary", "secondary-A", "secondary-B", "secondary-C"};
constexpr std::size_t c_iniValueSize = 1024;

// Works on any type with these three setters, so lever arms and misalignments share it. The
// meaning of each slot comes from the caller: P_calibrate passes heading, roll and pitch in that
// order.
template <class TValues> void P_setThree(TValues& values, double first, double second, double third)
{
    values.P_setXv1(TInput(first));
    values.P_setXv2(TInput(second));
    values.P_setXv3(TInput(third));
}

// Unpacks an array as read from a file and forwards to the template above; the number of arguments
// decides which overload is called.
void P_setThree(Business_Installation::CThreeAxisValues& values, const std::array<double, 3>& three)
{
    P_setThree(values, three[0], three[1], three[2]);
}

// The calibration of a speed sensor: heading, roll, pitch and the scale factor in percent.
struct SCalibration
{
    // Member order matters: the Quellspan builder fills this struct by position from a
    // four-element array, so swapping two members would silently swap their values. The zero
    // defaults serve sensors for which no calibration is read.
    double heading = 0.0;
    double roll = 0.0;
    double pitch = 0.0;
    double scalePercent = 0.0;
};

// Adds sensors and outputs to one project while it is being built. It only holds references, so
// the project and the source map must both outlive it.
class CBuilder
{
  public:
    CBuilder(CCormalInsProject& project, TSensorSources& sources) : m_project(project), m_sources(sources) {}

    // Creates a sensor, gives it its label and lever arm, and only then hands it to the project. A
    // null channel means that no source is recorded for it.
    template <class TSensor>
    TSensor& F_add(const char* label, const std::array<double, 3>& leverArm, const char* channel)
    {
        auto sensor = std::make_unique<TSensor>();
        sensor->P_setLabel(label);
        P_setThree(sensor->F_getLeverArm(), leverArm);
        // Taken before the move because the pointer is empty afterwards; moving it transfers
        // ownership but leaves the sensor at the same address, so the caller can go on configuring
        // it.
        TSensor& added = *sensor;
        P_register(std::move(sensor), channel);
        return added;
    }
    // TSensor must derive from CSpeedSensor, since P_calibrate takes that type. The calibration is
    // written after the sensor has been registered, through the returned reference.
    template <class TSensor>
    TSensor& F_addCalibrated(const char* label, const std::array<double, 3>& leverArm,
                             const SCalibration& calibration, const char* channel)
    {
        TSensor& sensor = F_add<TSensor>(label, leverArm, channel);
        P_calibrate(sensor, calibration);
        return sensor;
    }
    // Both halves of one DVL get one label and the same values, the bottom track first.
    void P_addDvl(const char* label, const std::array<double, 3>& leverArm, const SCalibration& calibration,
                  const char* bottomChannel, const char* waterChannel)
    {
        Business_Inertial::CDvl& bottom =
            F_addCalibrated<Business_Inertial::CDvl>(label, leverArm, calibration, bottomChannel);
        bottom.P_setTrack(Business_Inertial::CDvl::s_trackBottom);
        Business_Inertial::CDvl& water =
            F_addCalibrated<Business_Inertial::CDvl>(label, leverArm, calibration, waterChannel);
        water.P_setTrack(Business_Inertial::CDvl::s_trackWater);
        // Linked last, when both halves are already registered and their addresses are settled.
        bottom.P_linkWith(&water);
    }
    // An output for each lever arm that is not all zeros (a component of 0 is an ordinary value);
    // "primary" at 0, 0, 0 when none is given.
    void P_addOutput(std::size_t index, const std::array<double, 3>& leverArm)
    {
        // The index picks the label even when earlier arms were skipped: with only the third arm
        // set, the project gets "secondary-B" and no "primary".
        if (leverArm[0] == 0.0 && leverArm[1] == 0.0 && leverArm[2] == 0.0)
            return;
        if (Business_Processing_Ins::COutputParameters* output = m_project.F_addOutput(c_outputLabels[index]))
            P_setThree(output->F_getLeverArm(), leverArm);
    }
    // Must run after the P_addOutput calls, because it looks at whether the project has any output
    // at all. Run earlier, it could create a "primary" ahead of the one from the file.
    void P_addDefaultOutput()
    {
        if (!m_project.F_getOutputs().empty())
            return;
        if (Business_Processing_Ins::COutputParameters* output = m_project.F_addOutput(c_outputLabels[0]))
            P_setThree(output->F_getLeverArm(), 0.0, 0.0, 0.0);
    }

  private:
    static void P_calibrate(Business_Inertial::CSpeedSensor& sensor, const SCalibration& calibration)
    {
        P_setThree(sensor.F_getMisalignment(), calibration.heading, calibration.roll, calibration.pitch);
        // The files give percent while the sensor takes a ratio: 1.5 becomes 0.015.
        sensor.P_setScaleFactor(TInput(calibration.scalePercent / 100.0));
    }
    void P_register(std::unique_ptr<Business_Inertial::CAidingSensor> sensor, const char* channel)
    {
        // Saved before ownership moves to the project. The parameters and the source map both
        // refer to the sensor by this address, so an entry in the map is meaningful only while
        // that sensor lives.
        const Business_Inertial::CAidingSensor* added = sensor.get();
        m_project.P_addAidingSensor(std::move(sensor));
        m_project.F_getVornaParameters().F_setAidingSensorParameters(
            std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(added));
        // "DVL_BT_1" is stored as "main.DVL_BT_1". Sensors added with a null channel, here "gps1"
        // and "dmi", get no entry, so a lookup must expect some to be absent.
        if (channel != nullptr)
            m_sources[added] = std::string("main.") + channel;
    }

    CCormalInsProject& m_project;
    TSensorSources& m_sources;
};

// Time comes first, then sigma. Both are doubles, so the compiler won't catch a swapped call.
void P_setCurrentModel(CCormalInsProject& project, double time, double sigma)
{
    auto& current = project.F_getVornaParameters().F_getCurrentModeling();
    current.P_setAmplitude(TInput(sigma));
    current.P_setTime(TInput(time));
}

bool F_startsWith(const std::string& line, const char* prefix)
{
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // line is never scanned.
    return line.rfind(prefix, 0) == 0;
}
} // namespace

// Decides by the first nine lines alone, comparing only how they begin. A carriage return kept by
// binary mode at the end of a line therefore does no harm.
bool CProjectBuilders::F_isWebConfigurationFile(const std::string& path)
{
    Platform::CInputFileStream stream(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 9 && std::getline(stream, line))
        lines.push_back(line);
    // Nine lines are needed even when the version lines sit in their earlier position, because the
    // check below may index the ninth.
    if (lines.size() < 9)
        return false;
    // Takes line numbers counted from 1. Each version line may stand at one of two places, two
    // lines apart: at(4, 6, ...) looks at lines[3] and lines[5]. The pairs are tested
    // independently of each other.
    auto at = [&lines](std::size_t first, std::size_t second, const char* prefix)
    { return F_startsWith(lines[first - 1], prefix) || F_startsWith(lines[second - 1], prefix); };
    return F_startsWith(lines[0], "Settings") && F_startsWith(lines[1], "--------") &&
           at(4, 6, "Version Loader DSP") && at(5, 7, "Version Firmware DSP") &&
           at(6, 8, "Version Loader CINT") && at(7, 9, "Version Firmware CINT");
}

// Accepts a file with a non-zero type and a readable bias and orientation. The builder reads the
// last two again but not the type, and it needs many more values, so a recognised file can still
// fail to build.
bool CProjectBuilders::F_isQuellspanConfigurationFile(const std::string& path)
{
    const TQuellspan file(path);
    int32_t type = 0;
    TQuellspan::T_vector3 bias{};
    int32_t orientation = 0;
    return file.F_getType(type) && type != 0 && file.F_getBias(bias) &&
           file.F_getAxisOrientation(orientation);
}

// Returns null if any required value can't be read; only the dynamic mode is optional. Entries go
// into sensorSources as sensors are added, so the map may already have been changed when a later
// read fails.
std::unique_ptr<CCormalInsProject>
CProjectBuilders::F_buildFromWebConfiguration(const std::string& path, TSensorSources& sensorSources)
{
    std::unique_ptr<CCormalInsProject> project = CNewProjectCompletion::F_createBlankProject();
    TWeb file;
    if (!file.F_load(path))
        return nullptr;
    int32_t orientation = 0;
    TWeb::T_vector3 values{};
    if (!file.F_getMesaOrient(orientation) || !file.F_getMesaCrt(values))
        return nullptr;
    project->F_getIns().P_setRoughMisalignment(orientation);
    P_setThree(project->F_getIns().F_getFineMisalignment(), values);

    CBuilder builder(*project, sensorSources);
    // The order here is the order in which sensors join the project. The gyro-stabilized mount is
    // absent because it is set on the project directly, further down, and not as an aiding sensor.
    const int32_t kinds[] = {TWeb::E_gps,   TWeb::E_gps2,  TWeb::E_dvl,    TWeb::E_dvl2,
                             TWeb::E_depth, TWeb::E_lbl,   TWeb::E_usbl0,  TWeb::E_usbl1,
                             TWeb::E_usbl2, TWeb::E_emLog, TWeb::E_emLog2, TWeb::E_odometer};
    for (const int32_t kind : kinds)
    {
        bool connected = false;
        // A failed query ends the build, whereas a sensor that is merely not connected is skipped,
        // and its lever arm and calibration are never read.
        if (!file.F_isSensorConnected(kind, connected))
            return nullptr;
        if (!connected)
            continue;
        TWeb::T_vector3 leverArm{};
        if (!file.F_getSensorLeverArm(kind, leverArm))
            return nullptr;
        SCalibration calibration;
        // A new kind of speed sensor must be listed here as well as in the switch, or it would be
        // added with an all-zero calibration. The odometer has its own getter, which takes no
        // kind.
        const bool calibrated = kind == TWeb::E_dvl || kind == TWeb::E_dvl2 || kind == TWeb::E_emLog ||
                                kind == TWeb::E_emLog2 || kind == TWeb::E_odometer;
        if (calibrated && !(kind == TWeb::E_odometer
                                ? file.F_getOdometerCalibration(calibration.heading, calibration.roll,
                                                                calibration.pitch, calibration.scalePercent)
                                : file.F_getSensorCalibration(kind, calibration.heading, calibration.roll,
                                                              calibration.pitch, calibration.scalePercent)))
            return nullptr;
        switch (kind)
        {
        case TWeb::E_gps:
            builder.F_add<Business_Inertial::CGps>("gps1", leverArm, nullptr);
            break;
        case TWeb::E_gps2:
            builder.F_add<Business_Inertial::CGps>("gps2", leverArm, "GPS_2");
            break;
        case TWeb::E_dvl:
            builder.P_addDvl("dvl1", leverArm, calibration, "DVL_BT_1", "DVL_WT_1");
            break;
        case TWeb::E_dvl2:
            builder.P_addDvl("dvl2", leverArm, calibration, "DVL_BT_2", "DVL_WT_2");
            break;
        case TWeb::E_depth:
            builder.F_add<Business_Inertial::CDepthSensor>("depth", leverArm, "DEPTH");
            break;
        case TWeb::E_lbl:
            builder.F_add<Business_Inertial::CRangeMeter>("range-meter", leverArm, "LBL");
            break;
        case TWeb::E_usbl0:
        case TWeb::E_usbl1:
        case TWeb::E_usbl2:
        {
            // Relies on the three USBL kinds having consecutive values. The key counts from 0 but
            // label and channel count from 1: index 1 reads "USBL1Conf" and yields "usbl2" on
            // "USBL_2".
            const int32_t index = kind - TWeb::E_usbl0;
            const std::string key = "USBL" + std::to_string(index) + "Conf";
            std::string code;
            if (!file.F_getListItem(key, 0, code))
                return nullptr;
            const std::string label = "usbl" + std::to_string(index + 1);
            const std::string channel = "USBL_" + std::to_string(index + 1);
            builder.F_add<Business_Inertial::CUsbl>(label.c_str(), leverArm, channel.c_str())
                .P_setTransponderCode(code);
            break;
        }
        case TWeb::E_emLog:
            builder.F_addCalibrated<Business_Inertial::CEmLog>("em-log1", leverArm, calibration, "EM_LOG_1");
            break;
        case TWeb::E_emLog2:
            builder.F_addCalibrated<Business_Inertial::CEmLog>("em-log2", leverArm, calibration, "EM_LOG_2");
            break;
        case TWeb::E_odometer:
            builder.F_addCalibrated<Business_Inertial::CDmi>("dmi", leverArm, calibration, nullptr);
            break;
        // A kind added to the list above without a case of its own would end up here and be
        // dropped without an error.
        default:
            break;
        }
    }
    bool platform = false;
    if (!file.F_isSensorConnected(TWeb::E_gyroStabilizedMount, platform))
        return nullptr;
    if (platform)
        project->P_setGyroStabilizedMount(std::make_unique<Business_Inertial::CGyroStabilizedMount>());

    if (!file.F_getManualPosition(values))
        return nullptr;
    project->F_getVornaParameters().F_getInitialConditions().P_setPosition(
        TInput(values[0]), TInput(values[1]), TInput(values[2]));
    if (!file.F_getCog(values))
        return nullptr;
    P_setThree(project->F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm(), values);
    double sigma = 0.0;
    double time = 0.0;
    // The file hands over sigma before time, the reverse of what P_setCurrentModel takes.
    if (!file.F_getDvlTam(sigma, time))
        return nullptr;
    P_setCurrentModel(*project, time, sigma);
    int32_t mode = 0;
    // An unreadable mode keeps the system of the blank project. A readable one is passed on if it
    // lies in 1 to 4 and otherwise becomes 0: 3 stays 3, 7 gives 0.
    if (file.F_getModeDynamic(mode))
        project->F_getVornaParameters().P_setSystem(mode >= 1 && mode <= 4 ? mode : 0);
    for (std::size_t index = 0; index < 4; ++index)
    {
        TWeb::T_vector3 leverArm{};
        if (!file.F_getLeverArm(static_cast<uint32_t>(index), leverArm))
            return nullptr;
        builder.P_addOutput(index, leverArm);
    }
    builder.P_addDefaultOutput();
    return project;
}

// Follows the same steps as the web builder, with the same null result on a failed read and the
// same early changes to sensorSources.
std::unique_ptr<CCormalInsProject>
CProjectBuilders::F_buildFromQuellspanConfiguration(const std::string& path, TSensorSources& sensorSources)
{
    std::unique_ptr<CCormalInsProject> project = CNewProjectCompletion::F_createBlankProject();
    const TQuellspan file(path);
    int32_t orientation = 0;
    TQuellspan::T_vector3 values{};
    if (!file.F_getAxisOrientation(orientation) || !file.F_getBias(values))
        return nullptr;
    project->F_getIns().P_setRoughMisalignment(orientation);
    P_setThree(project->F_getIns().F_getFineMisalignment(), values);

    // The same file is opened a second time as a plain ini file, because the transponder codes are
    // fetched by section and key.
    Platform::CIniFile ini;
    ini.F_load(path);
    CBuilder builder(*project, sensorSources);
    // This format has no second DVL or second EM log in its list, unlike the web one.
    const int32_t kinds[] = {TQuellspan::E_gps,     TQuellspan::E_gps2,  TQuellspan::E_dvl,
                             TQuellspan::E_depth,   TQuellspan::E_lbl,   TQuellspan::E_usbl0,
                             TQuellspan::E_usbl1,   TQuellspan::E_usbl2, TQuellspan::E_emLog,
                             TQuellspan::E_odometer};
    for (const int32_t kind : kinds)
    {
        bool present = false;
        TQuellspan::T_vector3 leverArm{};
        if (!file.F_isSensorConnected(kind, present))
            return nullptr;
        if (!present)
            continue;
        if (!file.F_getSensorLeverArm(kind, leverArm))
            return nullptr;
        // Filled only for the DVL and the odometer, and then used by position as heading, roll,
        // pitch and scale in percent.
        TQuellspan::T_vector4 misalignment{};
        switch (kind)
        {
        case TQuellspan::E_gps:
            builder.F_add<Business_Inertial::CGps>("gps1", leverArm, nullptr);
            break;
        case TQuellspan::E_gps2:
            builder.F_add<Business_Inertial::CGps>("gps2", leverArm, "GPS_2");
            break;
        case TQuellspan::E_dvl:
            if (!file.F_getDvlMisalignment(misalignment))
                return nullptr;
            builder.P_addDvl("dvl1", leverArm,
                             {misalignment[0], misalignment[1], misalignment[2], misalignment[3]}, "DVL_BT_1",
                             "DVL_WT_1");
            break;
        case TQuellspan::E_depth:
            builder.F_add<Business_Inertial::CDepthSensor>("depth", leverArm, "DEPTH");
            break;
        case TQuellspan::E_lbl:
            builder.F_add<Business_Inertial::CRangeMeter>("range-meter", leverArm, "LBL");
            break;
        case TQuellspan::E_usbl0:
        case TQuellspan::E_usbl1:
        case TQuellspan::E_usbl2:
        {
            const int32_t index = kind - TQuellspan::E_usbl0;
            // A missing TpCode comes back as the default passed here, so a connected USBL without
            // a code fails the whole build instead of being added without one.
            const std::string code =
                ini.F_getString(TQuellspan::F_getSectionName(kind), "TpCode", std::string(), c_iniValueSize);
            if (code.empty())
                return nullptr;
            const std::string label = "usbl" + std::to_string(index + 1);
            const std::string channel = "USBL_" + std::to_string(index + 1);
            builder.F_add<Business_Inertial::CUsbl>(label.c_str(), leverArm, channel.c_str())
                .P_setTransponderCode(code);
            break;
        }
        case TQuellspan::E_emLog:
            // No calibration is read for the EM log, so its misalignment and scale factor are set
            // to zero explicitly.
            builder.F_addCalibrated<Business_Inertial::CEmLog>("em-log1", leverArm, SCalibration{},
                                                               "EM_LOG_1");
            break;
        case TQuellspan::E_odometer:
            if (!file.F_getOdometerMisalignment(misalignment))
                return nullptr;
            builder.F_addCalibrated<Business_Inertial::CDmi>(
                "dmi", leverArm, {misalignment[0], misalignment[1], misalignment[2], misalignment[3]},
                nullptr);
            break;
        default:
            break;
        }
    }
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    if (!file.F_getPosition(latitude, longitude, altitude))
        return nullptr;
    project->F_getVornaParameters().F_getInitialConditions().P_setPosition(
        TInput(latitude), TInput(longitude), TInput(altitude));
    if (!file.F_getCogLeverArm(values))
        return nullptr;
    P_setThree(project->F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm(), values);
    std::array<double, 2> model{};
    if (!file.F_getCurrentModel(model))
        return nullptr;
    // Here the time is the first element and sigma the second, matching the parameter order
    // directly.
    P_setCurrentModel(*project, model[0], model[1]);
    // No mode is read from this format, so the system is set to 0, the value the web builder uses
    // for modes outside 1 to 4.
    project->F_getVornaParameters().P_setSystem(0);
    for (std::size_t index = 0; index < 4; ++index)
    {
        TQuellspan::T_vector3 leverArm{};
        if (!file.F_getLeverArm(static_cast<uint32_t>(index), leverArm))
            return nullptr;
        builder.P_addOutput(index, leverArm);
    }
    builder.P_addDefaultOutput();
    return project;
}
} // namespace Application_CormalIns
