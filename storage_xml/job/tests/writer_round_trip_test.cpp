// Projects written by the engine parameters writer and read back by the engine's reader: the
// parameter set holds what the project holds, and every written file is valid for the schema.

#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/gps.h"
#include "parameters/output_parameters.h"
#include "parameters/pelkor_ins_parameters.h"
#include "parameters/vorna_processing_parameters.h"
#include "parameters/zupt.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_reader.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/job/tests/writer_projects.h"
#include "storage_xml/project/tests/project_loader_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace WriterProjects;
using Business_Project::CCormalInsProject;

// TEST_DATA_DIR comes from the build as a macro. The ".." parts stay in the path and are resolved
// by the file system when the file is opened, so the schema must sit two levels above the data
// folder, under "schema".
const std::filesystem::path s_schema =
    std::filesystem::path(TEST_DATA_DIR) / ".." / ".." / "schema" / "pelkor-ins-parameters.xsd";

// googletest builds a new fixture object for each test, so the temporary folder member is
// constructed anew each time. Tests therefore share no state through the fixture, and file names
// need to be distinct only within one test.
struct WriterRoundTrip : testing::Test
{
    void SetUp() override
    {
        // The written files go into a "job" subfolder of the temporary folder, which has to exist
        // before the first write.
        m_root = m_temporary.F_folder();
        m_folder = m_root / "job";
        std::filesystem::create_directories(m_folder);
    }

    // Writes the project as an engine parameters file called name in the job folder and returns
    // its full path. A failed write is recorded with EXPECT, so the path is returned even then,
    // and the caller's next step (validation or loading) reports its own failure as well. Writing
    // the same name twice in one test would target the same file.
    std::string P_write(const CCormalInsProject& project, bool expertMode, const std::string& name)
    {
        const std::string path = (m_folder / name).string();
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        // The writer hands its error back through the pointer. The message is built only when the
        // expectation fails, and it falls back to an empty text if no exception object was set.
        EXPECT_TRUE(Storage_Xml::F_savePelkorInsParameters(project, path, expertMode, false, error))
            << (error ? error->F_getMessage() : std::string());
        return path;
    }

    Test_Support::CTemporaryFolder m_temporary{"storage_xml_round_trip"};
    std::filesystem::path m_root;
    std::filesystem::path m_folder;
};

// Variants of the full project: each optional group present, then absent.
const struct
{
    // Also serves as the file name of the written project and as the label in failure messages, so
    // it must be unique in the table and valid in a path.
    const char* m_name;
    // Given both to the writer and to dumpProject. The two must agree, because in standard mode
    // dumpProject expects zero biases and mount misalignments instead of the project's values.
    bool m_expertMode;
    // Edits a freshly made full project in place before it is written. An empty body keeps the
    // full project as it is.
    std::function<void(CCormalInsProject&)> m_change;
} s_variants[] = {
    {"full-expert", true, [](CCormalInsProject&) {}},
    {"full-standard", false, [](CCormalInsProject&) {}},
    {"no-mount-basic-no-gnss", true,
     [](CCormalInsProject& p)
     {
         // Without a mount both dumps print "mount=none", and dumpSensor prints location 0 for the
         // aiding sensors whatever mounting location they still hold.
         p.P_setGyroStabilizedMount(nullptr);
         // With an algorithm other than the optimized one, dumpProject expects intermediate=0 for
         // the outputs, even where the project's flag is set.
         p.F_getVornaParameters().P_setAlgorithm(
             Business_Processing_Ins::CVornaProcessingParameters::s_algorithmBasic);
         p.F_getGnssParameters().P_setEnabled(false);
         // Takes the data source away from any aiding sensor labelled GNSS, in step with GNSS
         // processing being disabled just above. The sensor itself is not removed here.
         for (const auto& sensor : p.F_getAidingSensors())
             if (sensor->F_getLabel() == "GNSS")
                 p.P_removeAidingSensorDataSource(sensor.get());
         p.F_getVornaParameters().F_getWater().P_setMethod(
             Business_Processing_Ins::CWaterParameters::s_methodAverageDensity);
         // The density counts only together with the average density method and an enabled depth
         // sensor. In that case dumpProject expects 1025.5 instead of the fallback 999.972.
         p.F_getVornaParameters().F_getWater().P_setDensity(value(1025.5));
         // In a mode other than user defined, dumpInitialConditions prints the mode alone, so
         // coordinates and accuracies left in the project do not take part in the comparison.
         p.F_getVornaParameters().F_getInitialConditions().P_setPositionMode(
             Business_Processing_Ins::CInitialConditions::s_positionAutomatic);
     }},
    {"no-optional-groups", false,
     [](CCormalInsProject& p)
     {
         auto& conditions = p.F_getVornaParameters().F_getInitialConditions();
         // All three values of a group have to be blank for it to count as absent:
         // dumpInitialConditions then prints "attitude=none" and leaves out the heading and
         // roll/pitch accuracies too.
         conditions.P_setAttitude(TInput(""), TInput(""), TInput(""));
         conditions.P_setSpeed(TInput(""), TInput(""), TInput(""));
         conditions.P_setSpeedSd(TInput(""), TInput(""), TInput(""));
         conditions.P_setHorizontalAccuracy(TInput(""));
         conditions.P_setVerticalAccuracy(TInput(""));
         p.F_getVornaParameters().P_setSmoothingTime(TInput(""));
         p.F_getVornaParameters().F_getCurrentModeling().P_setAmplitude(TInput(""));
         p.F_getVornaParameters().F_getCurrentModeling().P_setTime(TInput(""));
         // The blank default and the removed data source belong together. dumpProject expects an
         // atmospheric pressure sensor as soon as one of the two is present while a depth sensor
         // is enabled.
         p.F_getVornaParameters().F_getAtmosphericPressure().P_setDefaultValue(TInput(""));
         p.P_removeAtmosphericPressureDataSource();
         p.F_getVornaParameters().F_getWater().P_setMethod(
             Business_Processing_Ins::CWaterParameters::s_methodStandardOcean);
         p.F_getTimeReference().P_setOrigin(Tools_DateTime::CDateTime());
         // Heave is a flag on each output, so it has to be cleared on each of them; a single one
         // left on would still be dumped as heave=1.
         for (const auto& output : p.F_getOutputs())
             output->P_setHeave(false);
     }},
};

// One text for what a parameter set holds and one for what the engine must receive of a project;
// the round trip holds when both are equal. Values go through the precision that the file gives
// them (idempotent on the side that was read), times in ticks, files by their absolute paths.
std::string normal(const std::string& path)
{
    // Works on the text alone, without touching the disk: "/a/job/../b.qdf" becomes "/a/b.qdf".
    // Two spellings of one file then compare equal, but symbolic links are not followed. An empty
    // path stays empty.
    return path.empty() ? path : std::filesystem::path(path).lexically_normal().string();
}

// Collects "key=value" lines in call order. The tests compare the two texts as whole strings, so a
// key that is renamed, moved or added on one side has to change in the same way on the other. The
// methods return the object itself so that calls can be chained.
class CDump
{
  public:
    // Values go through the default stream format, in which a bool prints as 1 or 0. A flag on one
    // side therefore matches an integer 1 or 0 on the other, as with the enabled and heave lines.
    template <class T> CDump& operator()(const std::string& key, const T& value)
    {
        m_text << key << '=' << value << '\n';
        return *this;
    }
    CDump& real(const std::string& key, double value)
    {
        // Seventeen significant digits tell any two different doubles apart, so the comparison is
        // exact and has no tolerance. Where the file rounds a value, fixed() must be used instead.
        // The longest "%.17g" text is well below 64 characters.
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        return (*this)(key, text);
    }
    // A value the file carries with that many decimals.
    CDump& fixed(const std::string& key, double value, int32_t decimals)
    {
        // Formats the value with the storage module's own function and parses it back, so the
        // project side loses the same digits as the file does. The side that was read goes through
        // the same step and should come out unchanged.
        return real(key, std::strtod(Storage_Xml::F_formatDouble(value, decimals).c_str(), nullptr));
    }
    CDump& input(const std::string& key, const TInput& input)
    {
        // Keeps a blank input distinct from zero: blank gives "key=blank", a zero gives "key=0".
        // The value is not rounded here, unlike in fixedInput().
        return input.F_isBlank() ? (*this)(key, "blank") : real(key, input.F_getValue());
    }
    CDump& fixedInput(const std::string& key, const TInput& input, int32_t decimals)
    {
        return input.F_isBlank() ? (*this)(key, "blank") : fixed(key, input.F_getValue(), decimals);
    }
    CDump& three(const std::string& key, const Business_Installation::CThreeAxisValues& values)
    {
        // Keys count from 1 while the values are indexed from 0, so the first axis of "ins.fine"
        // is written as "ins.fine1". zeros() builds the same keys and has to stay in step.
        for (std::size_t index = 0; index < 3; ++index)
            real(key + std::to_string(index + 1), values.F_getValue(index).F_getValue());
        return *this;
    }
    CDump& zeros(const std::string& key)
    {
        // Prints what three() would print for three zero values. It stands in for groups that the
        // engine is expected to receive as zero although the project may hold something else.
        for (int index = 1; index <= 3; ++index)
            real(key + std::to_string(index), 0.0);
        return *this;
    }
    // Ticks as the file's microseconds carry them.
    CDump& microseconds(const std::string& key, const Tools_DateTime::CDateTimeSpan& span)
    {
        // Ten ticks make a microsecond. The span is rounded to whole microseconds, halves away
        // from zero, and turned back into ticks: 12345 ticks give 1234.5, then 1235, then 12350.
        return (*this)(key, std::llround(static_cast<double>(span.F_getTicks()) / 10.0) * 10);
    }
    CDump& bound(const std::string& key, const Business_Processing::CUserProcessingPeriod::TTimeInput& time)
    {
        // An undefined time means that the period has no limit on that side, and it is written as
        // "open" so that it cannot be confused with an elapsed time of 0 ticks.
        const Business_Processing::CProcessingTime& value = time.F_getValue();
        return value.F_isUndefined() ? (*this)(key, "open")
                                     : (*this)(key, value.F_getElapsedTime().F_getTicks());
    }
    CDump& period(const std::string& key, const Business_Processing::CUserProcessingPeriod& period)
    {
        return bound(key + ".from", period.F_getFrom()).bound(key + ".to", period.F_getTo());
    }
    CDump& source(const std::string& key, const Business_Processing::CQdfDataSource* source)
    {
        // Three results are possible: "none" without a source, "gnss-engine" for results of the
        // GNSS engine, and otherwise "path|channel label".
        if (source == nullptr)
            return (*this)(key, "none");
        // The GNSS engine source can appear in two forms: marked as such, or as the channel label
        // "gnssEngine" on a data file with an empty path. Both give the same text, so a project
        // and a parameter set may each use their own form.
        if (source->F_isGnssEngineDataSource() ||
            (source->F_getChannelLabel() == "gnssEngine" && source->F_getDataFile() != nullptr &&
             source->F_getDataFile()->F_getPath().empty()))
            return (*this)(key, "gnss-engine");
        // A source without a data file gets "?" as its path, which keeps it apart from a source
        // whose file has an empty path.
        const std::string path =
            source->F_getDataFile() != nullptr ? source->F_getDataFile()->F_getPath() : "?";
        return (*this)(key, std::filesystem::path(path).lexically_normal().string() + "|" +
                                source->F_getChannelLabel());
    }
    std::string F_text() const { return m_text.str(); }

  private:
    std::ostringstream m_text;
};

// What differs between a project and the set the engine makes of it, known from the format.
struct _S_view
{
    // True on the project side. It is needed where a project value has to be replaced by what the
    // engine should receive, as for the rate synchronisation in dumpOutput.
    bool m_project = false;
    // dumpParameters leaves this true so that the set's real biases and misalignments are printed.
    // If a standard mode file carried nonzero ones, the zeros expected by dumpProject would then
    // expose them.
    bool m_expertMode = true;
    // Decides whether a sensor's mounting location has a meaning. Without a mount, location 0 is
    // printed.
    bool m_hasMount = false;
};

// Writes the settings of one aiding sensor below the sensor's key. The operating modes and
// standard deviations keep their list order and carry no index, so a changed order shows up as a
// difference.
void dumpSensorParameters(CDump& dump, const std::string& key,
                          const Business_Processing_Ins::CAidingSensorParameters* parameters)
{
    if (parameters == nullptr)
    {
        dump(key, "no parameters");
        return;
    }
    dump(key + ".enabled", parameters->F_isEnabled());
    for (const auto& mode : parameters->F_getOperatingModes())
        dump.period(key + ".mode", *mode)(key + ".mode.axis", mode->F_getAxis())(key + ".mode.mode",
                                                                                 mode->F_getMode());
    // In raw data mode the stored value is replaced by 0 on both sides, so a leftover number in
    // the project does not make the comparison fail.
    for (const auto& sd : parameters->F_getUserSds())
        dump.period(key + ".userSd", *sd)(key + ".userSd.axis", sd->F_getAxis())(key + ".userSd.mode",
                                                                                 sd->F_getMode())
            .real(key + ".userSd.value", sd->F_getMode() == Business_Processing_Ins::CUserSd::s_modeRawData
                                             ? 0.0
                                             : sd->F_getValue().F_getValue());
    for (const auto& sd : parameters->F_getMinimumSds())
        dump.period(key + ".minimumSd", *sd)(key + ".minimumSd.axis",
                                             sd->F_getAxis())(key + ".minimumSd.enabled", sd->F_isEnabled())
            .real(key + ".minimumSd.value", sd->F_getValue().F_getValue());
}

// Writes one aiding sensor for either side. The type checks are independent of one another rather
// than a chain of alternatives, so a sensor that matches several types prints the lines of each,
// in this fixed order. The source and the parameters may be null and then give "none" and "no
// parameters".
void dumpSensor(CDump& dump, const _S_view& view, const Business_Inertial::CAidingSensor& sensor,
                const Business_Processing::CQdfDataSource* source,
                const Business_Processing_Ins::CAidingSensorParameters* parameters)
{
    using namespace Business_Inertial;
    const std::string key = "sensor " + sensor.F_getTypeName() + " " + sensor.F_getLabel();
    dump(key + ".location", view.m_hasMount ? sensor.F_getMountingLocation() : 0);
    if (const auto* mounted = dynamic_cast<const CMountedSensor*>(&sensor))
        dump.three(key + ".leverArm", mounted->F_getLeverArm());
    if (const auto* speed = dynamic_cast<const CSpeedSensor*>(&sensor))
        dump.three(key + ".misalignment", speed->F_getMisalignment())
            .fixed(key + ".scaleFactor", speed->F_getScaleFactor().F_getValue(), 8);
    if (const auto* dvl = dynamic_cast<const CDvl*>(&sensor))
    {
        // The linked flag tells whether the DVL has a partner track, whichever track is being
        // written and whether or not the partner is enabled.
        dump(key + ".track", dvl->F_getTrack())(key + ".linked", dvl->F_getPartner() != nullptr);
        if (view.m_expertMode)
            dump.three(key + ".bias", dvl->F_getSpeedBias());
        else
            dump.zeros(key + ".bias");
    }
    if (const auto* emLog = dynamic_cast<const CEmLog*>(&sensor))
        dump.fixed(key + ".bias", view.m_expertMode ? emLog->F_getBias().F_getValue() : 0.0, 6);
    // A blank depth offset counts as 0, because a project may leave it empty while the comparison
    // needs a number on both sides.
    if (const auto* depth = dynamic_cast<const CDepthSensor*>(&sensor))
        dump(key + ".source", depth->F_getDepthSource())
            .fixed(key + ".offset",
                   depth->F_getDepthOffset().F_isBlank() ? 0.0 : depth->F_getDepthOffset().F_getValue(), 6);
    if (const auto* usbl = dynamic_cast<const CUsbl*>(&sensor))
        dump(key + ".transponder", usbl->F_getTransponderCode());
    // dumpProject has no such sensor object and writes these lines by hand from the project's
    // pressure settings. A change to the lines printed here has to be repeated there.
    if (const auto* pressure =
            dynamic_cast<const PelkorIns::Business_Inertial::CAtmosphericPressureSensor*>(&sensor))
        dump(key + ".default", pressure->F_getDefaultPressure());
    dump.source(key + ".source", source);
    dumpSensorParameters(dump, key, parameters);
}

void dumpInitialConditions(CDump& dump, const Business_Processing_Ins::CInitialConditions& conditions)
{
    // The getters below fill these three inputs again and again, so their content belongs to the
    // latest call only.
    TInput first;
    TInput second;
    TInput third;
    dump("position.mode", conditions.F_getPositionMode());
    // Coordinates and position accuracies are compared in the user defined mode only; in other
    // modes they have no line in the dump. Latitude and longitude go through 11 decimals, the
    // altitude through 6.
    if (conditions.F_getPositionMode() == Business_Processing_Ins::CInitialConditions::s_positionUserDefined)
    {
        conditions.F_getPosition(first, second, third);
        dump.fixed("position.latitude", first.F_getValue(), 11)
            .fixed("position.longitude", second.F_getValue(), 11);
        dump.fixed("position.altitude", third.F_getValue(), 6);
        dump.input("position.horizontal", conditions.F_getHorizontalAccuracy())
            .input("position.vertical", conditions.F_getVerticalAccuracy());
    }
    // Writes three related values, or "none" if the getter reported nothing or all three are
    // blank. It returns whether values were written. The given flag is tested first, so inputs
    // left over from an earlier getter are not read when the current one returned false.
    const auto group = [&](const char* name, bool given, const TInput& a, const TInput& b, const TInput& c)
    {
        if (!given || (a.F_isBlank() && b.F_isBlank() && c.F_isBlank()))
            dump(name, "none");
        else
            dump.fixed(std::string(name) + "1", a.F_getValue(), 6)
                .fixed(std::string(name) + "2", b.F_getValue(), 6)
                .fixed(std::string(name) + "3", c.F_getValue(), 6);
        return given && !(a.F_isBlank() && b.F_isBlank() && c.F_isBlank());
    };
    // The getter fills the inputs that are passed beside it. This works in any order of argument
    // evaluation, because the lambda takes them by reference and reads them only once the getter
    // has returned. The accuracies follow only if an attitude was written.
    if (group("attitude", conditions.F_getAttitude(first, second, third), first, second, third))
    {
        dump.input("attitude.heading", conditions.F_getHeadingAccuracy())
            .input("attitude.rollPitch", conditions.F_getRollPitchAccuracy());
        const auto& onAzimut = conditions.F_getHeadingAccuracyOnAzimut();
        // A blank flag has a text of its own, so "not given" differs from an explicit 0.
        onAzimut.F_isBlank() ? dump("attitude.onAzimut", "blank")
                             : dump("attitude.onAzimut", onAzimut.F_getValue());
    }
    group("speed", conditions.F_getSpeed(first, second, third), first, second, third);
    group("speedSd", conditions.F_getSpeedSd(first, second, third), first, second, third);
}

// Cuts the project's free command text into the lines the engine should receive: tabs are erased
// wherever they stand, a "#" starts a comment that runs to the end of the line, outer spaces are
// trimmed, and lines left empty are dropped. "  pos1=2 # x" gives "pos1=2", and a line holding
// just a comment gives nothing.
std::vector<std::string> commandLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
    {
        line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
        // Without a "#", find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        // The length runs from the first to the last non-space character, both included: with
        // these at 2 and 7 it is 7 - 2 + 1 = 6.
        lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

void dumpFile(CDump& dump, const Business_Processing::CQdfDataFile& file)
{
    const std::string key = "file " + normal(file.F_getPath());
    dump.microseconds(key + ".offset", file.F_getTimeOffset());
    // An origin that is flagged as given but is not valid is treated like a missing one and gets
    // no line.
    if (file.F_isUtcOriginGiven() && file.F_getUtcOrigin().F_isValid())
        dump(key + ".utc", file.F_getUtcOrigin().F_getTicks());
    // Channel offsets that round to 0 microseconds are left out, so an explicit zero equals a
    // missing entry. An offset of 4 ticks gives 0.4 and is dropped, while 5 ticks give 0.5, round
    // to 1 and are printed as 10.
    for (const auto& [channel, offset] : file.F_getChannelTimeOffsets())
        if (std::llround(static_cast<double>(offset.F_getTicks()) / 10.0) != 0)
            dump.microseconds(key + ".channel " + channel, offset);
}

// Takes the list by value because it is sorted here. The two sides gather their files in different
// orders, so sorting by normalized path removes a difference that does not matter. The pointers
// must not be null.
void dumpFiles(CDump& dump, std::vector<const Business_Processing::CQdfDataFile*> files)
{
    std::sort(files.begin(), files.end(),
              [](const auto* a, const auto* b) { return normal(a->F_getPath()) < normal(b->F_getPath()); });
    for (const auto* file : files)
        dumpFile(dump, *file);
}

void dumpIns(CDump& dump, const Business_Inertial::CIns& ins,
             const Business_Processing::CQdfDataSource* source)
{
    // The INS source is written here although its file has already been listed by dumpFiles: this
    // line checks the channel reference, the other one the file's offsets and origin.
    dump("ins.equipment", ins.F_getEquipment())("ins.accelerometer",
                                                ins.F_getAccelerometer())("ins.gyro", ins.F_getGyro());
    dump("ins.rough", ins.F_getRoughMisalignment())
        .three("ins.fine", ins.F_getFineMisalignment())
        .source("ins.source", source);
}

void dumpMount(CDump& dump, const _S_view& view, const Business_Inertial::CGyroStabilizedMount* mount,
               const Business_Processing::CQdfDataSource* source)
{
    // Without a mount a single line is written and the source is ignored, so a data source that is
    // still set in the project does not count.
    if (mount == nullptr)
    {
        dump("mount", "none");
        return;
    }
    dump.three("mount.bodyLeverArm", mount->F_getBodyLeverArm())
        .three("mount.vehicleLeverArm", mount->F_getVehicleLeverArm());
    // The misalignments of the mount follow the same rule as the DVL and EM log biases: in
    // standard mode the project's values are expected to arrive as zeros, while the lever arms are
    // compared in both modes.
    if (view.m_expertMode)
        dump.three("mount.bodyMisalignment", mount->F_getBodyMisalignment())
            .three("mount.vehicleMisalignment", mount->F_getVehicleMisalignment());
    else
        dump.zeros("mount.bodyMisalignment").zeros("mount.vehicleMisalignment");
    dump.source("mount.source", source);
}

// Shared by both dumps, since the project and the parameter set hold the same filter parameter
// type. What differs between them (water, current, ZUPTs, outputs) is written in the two callers.
void dumpFilterHead(CDump& dump, const Business_Processing_Ins::CVornaProcessingParameters& filter)
{
    dump("algorithm", filter.F_getAlgorithm())("direction", filter.F_getInitialDirection())(
        "system", filter.F_getSystem());
    dump("application", filter.F_getApplication())("saturation", filter.F_getSaturation());
    dump("alignment", filter.F_getAlignmentMode()).period("processing", filter.F_getProcessingPeriod());
    dumpInitialConditions(dump, filter.F_getInitialConditions());
}

void dumpModes(CDump& dump, const Business_Processing_Ins::CVornaProcessingParameters& filter)
{
    // The modes are written in list order without sorting, so the round trip has to preserve their
    // order as well.
    for (const auto& mode : filter.F_getAltitudeModes())
        dump.period("altitudeMode", *mode)("altitudeMode.mode", mode->F_getMode());
    for (const auto& mode : filter.F_getCalibrationModes())
        dump.period("calibration", *mode)("calibration.mode", mode->F_getMode());
}

// The heave value and the intermediate flag come in as arguments because the two sides hold them
// differently: the engine's output class has its own accessors, and the project side derives both
// from its flags and the algorithm.
void dumpOutput(CDump& dump, const _S_view& view, const Business_Processing_Ins::COutputParameters& output,
                int32_t heave, bool intermediate)
{
    const std::string key = "output " + output.F_getLabel();
    dump(key + ".userSpeed", output.F_isUserSpeed())(key + ".intermediate", intermediate)(key + ".heave",
                                                                                          heave);
    dump(key + ".altitude", output.F_getAltitudeReference()).three(key + ".leverArm", output.F_getLeverArm());
    dump.three(key + ".misalignment", output.F_getMisalignment());
    // For a project written in standard mode a synchronisation of 1 is expected for each rate,
    // whatever source the project holds. On the side that was read the actual value is printed.
    for (const auto& rate : output.F_getOutputRates())
        dump.period(key + ".rate", *rate)
            .real(key + ".rate.value", rate->F_getValue().F_getValue())(
                key + ".rate.synchro", view.m_project && !view.m_expertMode ? 1 : rate->F_getSource());
    for (const auto& synchronized : output.F_getSynchronizedOutputs())
        dump.period(key + ".sync", *synchronized)
            .source(key + ".sync.source", synchronized->F_getDataSource())(key + ".sync.label",
                                                                           synchronized->F_getUserLabel());
}

// Writes what the reader made of a file. The sections must follow the same order as in
// dumpProject, because the two texts are compared as one string.
std::string dumpParameters(const Business_Processing_Ins::CPelkorInsParameters& set)
{
    const _S_view view{false, true, set.F_getGyroStabilizedMount() != nullptr};
    CDump dump;
    const auto& origin = set.F_getProcessingTimeReference().F_getOrigin();
    origin.F_isValid() ? dump("utcOrigin", origin.F_getTicks()) : dump("utcOrigin", "none");
    std::vector<const Business_Processing::CQdfDataFile*> files;
    // The identifier "internal" is skipped because it has no counterpart in the file list that
    // dumpProject gathers from the project's data sources.
    for (const std::string& identifier : set.F_getInputFileOrder())
        if (identifier != "internal")
            files.push_back(set.F_findInputFile(identifier));
    dumpFiles(dump, files);
    dump("output", normal(set.F_getOutputDataFile().F_getPath()));
    dumpIns(dump, set.F_getIns(), set.F_getInsDataSource());
    const auto& filter = set.F_getFilterParameters();
    // The sensors are written in the order in which the set holds them. dumpProject reproduces
    // this order, including the pairing of DVL tracks.
    for (const auto& facet : set.F_getAidingSensors())
        dumpSensor(dump, view, facet->F_getSensor(), set.F_getAidingSensorDataSource(*facet),
                   filter.F_getAidingSensorParameters(&facet->F_getSensor()));
    dumpMount(dump, view, set.F_getGyroStabilizedMount(), set.F_getMountDataSource());

    dumpFilterHead(dump, filter);
    if (set.F_isHeaveRequested())
        dump.three("heave.cog", filter.F_getHeaveCalculation().F_getCogLeverArm());
    const auto& current = filter.F_getCurrentModeling();
    dump.fixedInput("current.sigma", current.F_getAmplitude(), 6)
        .fixedInput("current.time", current.F_getTime(), 6);
    dump.fixedInput("current.distance", current.F_getDistance(), 6)
        .fixedInput("smoothing", filter.F_getSmoothingTime(), 6);
    dump.real("water.density", filter.F_getWaterDensity());
    for (const auto& profile : filter.F_getWaterDensityProfiles())
        dump("profile", normal(profile->F_getDatabasePath()))("profile.date",
                                                              profile->F_getDate().F_getTicks())
            .fixed("profile.latitude", profile->F_getLatitude(), 11)
            .fixed("profile.longitude", profile->F_getLongitude(), 11);
    // A ZUPT is held either as a mode or as a pair of settings. The pair is written as "car
    // model,automatic ZUPT", which is the order used by the settings table in dumpProject.
    for (const auto& zupt : filter.F_getZupts())
    {
        dump.period("zupt", *zupt);
        zupt->F_isModeForm() ? dump("zupt.mode", zupt->F_getMode())
                             : dump("zupt.settings", std::to_string(zupt->F_getCarModelSetting()) + "," +
                                                         std::to_string(zupt->F_getAutomaticZuptSetting()));
    }
    dumpModes(dump, filter);

    const auto& gnss = set.F_getGnssProcessingParameters();
    // The GNSS details are compared only when the processing is enabled, so rover, stations and
    // commands left in a project with GNSS turned off do not count.
    dump("gnss", gnss.F_isEnabled());
    if (gnss.F_isEnabled())
    {
        dump("gnss.pvt", gnss.F_isOutputGnssPvt())("gnss.rover", normal(gnss.F_getRoverPath()))(
            "gnss.mask", gnss.F_getElevationMask());
        for (const auto& station : gnss.F_getBaseStations())
        {
            dump("station", station->F_getIdentifier())("station.label", station->F_getLabel())(
                "station.path", normal(station->F_getPath()));
            // A station without a given position has no coordinate lines, which differs from a
            // station placed at zero.
            if (station->F_isPositionGiven())
                dump.fixed("station.latitude", station->F_getLatitude(), 11)
                    .fixed("station.longitude", station->F_getLongitude(), 11)
                    .fixed("station.altitude", station->F_getAltitude(), 6);
        }
        // dumpProject writes "gnss.continue" whenever GNSS is enabled, even without any command.
        // An enabled set without a commands object would therefore fail the comparison.
        if (const auto* commands = gnss.F_getCommands())
        {
            dump("gnss.continue", commands->F_isContinueOnErrors());
            for (const std::string& line : commands->F_getCommands())
                dump("gnss.command", line);
        }
    }
    for (const auto& output : set.F_getOutputs())
    {
        // The cast is to a reference, so an output of another type throws std::bad_cast and fails
        // the test instead of being passed over.
        const auto& engineOutput =
            dynamic_cast<const PelkorIns::Business_Processing_Ins::COutputParameters&>(*output);
        dumpOutput(dump, view, engineOutput, engineOutput.F_getHeave(),
                   engineOutput.F_isIntermediateTrajectory());
    }
    for (const auto& [name, number] : filter.F_getAdvancedParameters())
        dump.real("advanced " + name, number);
    return dump.F_text();
}

// A sensor without filter parameters counts as disabled, so dumpProject leaves it out of the
// sensor section.
bool isEnabled(const CCormalInsProject& project, const Business_Inertial::CAidingSensor* sensor)
{
    const auto* parameters = project.F_getVornaParameters().F_getAidingSensorParameters(sensor);
    return parameters != nullptr && parameters->F_isEnabled();
}

// Writes what the engine should receive from the project, not simply what the project holds:
// disabled sensors are left out, standard mode values are replaced, and settings without effect
// are dropped. These rules are spelled out here independently of the writer, so a change to the
// writer's rules needs the matching change here.
std::string dumpProject(const CCormalInsProject& project, bool expertMode)
{
    using namespace Business_Inertial;
    using Business_Processing_Ins::CWaterParameters;
    const _S_view view{true, expertMode, project.F_getGyroStabilizedMount() != nullptr};
    const auto& filter = project.F_getVornaParameters();
    CDump dump;
    const auto& origin = project.F_getTimeReference().F_getOrigin();
    origin.F_isValid() ? dump("utcOrigin", origin.F_getTicks()) : dump("utcOrigin", "none");

    std::vector<const Business_Processing::CQdfDataFile*> files;
    // Skips missing sources and sources without a file. Several channels of one file share the
    // data file object, so comparing pointers is enough to list it once; two objects with equal
    // paths would both be listed.
    const auto addFile = [&files](const Business_Processing::CQdfDataSource* source)
    {
        if (source != nullptr && source->F_getDataFile() != nullptr &&
            std::find(files.begin(), files.end(), source->F_getDataFile()) == files.end())
            files.push_back(source->F_getDataFile());
    };
    addFile(project.F_getInsDataSource());
    // The mount's source counts only while there is a mount, since a project may still hold the
    // source after the mount was removed.
    if (project.F_getGyroStabilizedMount() != nullptr)
        addFile(project.F_getGyroStabilizedMountDataSource());
    addFile(project.F_getAtmosphericPressureDataSource());
    // Files are gathered from disabled sensors too, although the sensor section further down skips
    // those sensors.
    for (const auto& sensor : project.F_getAidingSensors())
        addFile(project.F_getAidingSensorDataSource(sensor.get()));
    for (const auto& output : project.F_getOutputs())
        for (const auto& synchronized : output->F_getSynchronizedOutputs())
            addFile(synchronized->F_getDataSource());
    dumpFiles(dump, files);
    dump("output", normal(project.F_getResultFile()->F_getPath()));
    dumpIns(dump, project.F_getIns(), project.F_getInsDataSource());

    // The engine reads the sensors in document order; both tracks of a DVL sit in one element,
    // bottom track first.
    std::vector<const CAidingSensor*> done;
    // Records the sensor as done before writing it. The loop below uses this to pass over a DVL
    // track that was already written together with its partner.
    const auto emit = [&](const CAidingSensor* sensor)
    {
        done.push_back(sensor);
        dumpSensor(dump, view, *sensor, project.F_getAidingSensorDataSource(sensor),
                   filter.F_getAidingSensorParameters(sensor));
    };
    // Becomes true once an enabled depth sensor is met. The atmospheric pressure and the water
    // settings below depend on it, so they can be written only after the sensor loop has finished.
    bool depthEnabled = false;
    for (const auto& sensor : project.F_getAidingSensors())
    {
        if (!isEnabled(project, sensor.get()) ||
            std::find(done.begin(), done.end(), sensor.get()) != done.end())
            continue;
        depthEnabled = depthEnabled || dynamic_cast<const CDepthSensor*>(sensor.get()) != nullptr;
        const auto* dvl = dynamic_cast<const CDvl*>(sensor.get());
        if (dvl == nullptr)
        {
            emit(sensor.get());
            continue;
        }
        // Whichever track is met first brings its enabled partner along, and sorting by track
        // number fixes their order. With a disabled partner the track is written alone; if the
        // first one met is the disabled one, the loop skips it and handles the other at its own
        // turn.
        std::vector<const CDvl*> tracks{dvl};
        if (dvl->F_getPartner() != nullptr && isEnabled(project, dvl->F_getPartner()))
            tracks.push_back(dvl->F_getPartner());
        std::sort(tracks.begin(), tracks.end(),
                  [](const CDvl* a, const CDvl* b) { return a->F_getTrack() < b->F_getTrack(); });
        for (const CDvl* track : tracks)
            emit(track);
    }
    const TInput& pressure = filter.F_getAtmosphericPressure().F_getDefaultValue();
    // The engine is expected to get a pressure sensor only if a depth sensor is enabled and the
    // project offers a data source or a default value.
    if (depthEnabled && (project.F_getAtmosphericPressureDataSource() != nullptr || !pressure.F_isBlank()))
    {
        // The trailing space is needed: dumpSensor joins the type name, a space and the label, and
        // the label is empty here.
        const std::string key = "sensor atmosphericPressure ";
        // The same lines in the same order as dumpSensor gives for this type: location, default,
        // source, enabled. A blank default is expected as 0.
        dump(key + ".location", 0)(key + ".default", pressure.F_isBlank() ? 0.0 : pressure.F_getValue());
        dump.source(key + ".source", project.F_getAtmosphericPressureDataSource())(key + ".enabled", true);
    }
    dumpMount(dump, view, project.F_getGyroStabilizedMount(), project.F_getGyroStabilizedMountDataSource());

    dumpFilterHead(dump, filter);
    if (project.F_isHeaveRequested())
        dump.three("heave.cog", filter.F_getHeaveCalculation().F_getCogLeverArm());
    const auto& current = filter.F_getCurrentModeling();
    // Any DVL or EM log in the project makes the current settings count, even a disabled one. With
    // neither, the three current values are expected to be blank in the set, whatever the project
    // holds.
    const bool hasCurrent =
        std::any_of(project.F_getAidingSensors().begin(), project.F_getAidingSensors().end(),
                    [](const auto& sensor)
                    {
                        return dynamic_cast<const CDvl*>(sensor.get()) != nullptr ||
                               dynamic_cast<const CEmLog*>(sensor.get()) != nullptr;
                    });
    const TInput blank{std::string()};
    dump.fixedInput("current.sigma", hasCurrent ? current.F_getAmplitude() : blank, 6)
        .fixedInput("current.time", hasCurrent ? current.F_getTime() : blank, 6);
    dump.fixedInput("current.distance", hasCurrent ? current.F_getDistance() : blank, 6)
        .fixedInput("smoothing", filter.F_getSmoothingTime(), 6);
    const CWaterParameters& water = filter.F_getWater();
    // All three conditions are needed for the project's density to reach the engine. With another
    // method, a blank density or no enabled depth sensor, 999.972 is expected.
    const bool averageDensity = depthEnabled &&
                                water.F_getMethod() == CWaterParameters::s_methodAverageDensity &&
                                !water.F_getDensity().F_isBlank();
    dump.real("water.density", averageDensity ? water.F_getDensity().F_getValue() : 999.972);
    if (depthEnabled && water.F_getMethod() == CWaterParameters::s_methodDensityProfile)
        for (const auto& profile : water.F_getProfileDefinitions())
        {
            // The file carries the date with 3 decimals of seconds.
            const uint64_t ticks = profile->F_getDateTime().F_getValue().F_getTicks();
            // Ten thousand ticks make a millisecond, and the rest is cut off, not rounded:
            // 12345678 ticks become 12340000.
            dump("profile", normal(profile->F_getPath()))("profile.date", ticks - ticks % 10000)
                .fixed("profile.latitude", profile->F_getLatitude().F_getValue(), 11)
                .fixed("profile.longitude", profile->F_getLongitude().F_getValue(), 11);
        }
    for (const auto& zupt : filter.F_getZupts())
    {
        // The engine starts a ZUPT without a start at time 0.
        zupt->F_getFrom().F_getValue().F_isUndefined() ? dump("zupt.from", 0)
                                                       : dump.bound("zupt.from", zupt->F_getFrom());
        dump.bound("zupt.to", zupt->F_getTo());
        // Gives the pair of settings in which each of these modes travels, as "car model,automatic
        // ZUPT". Mode 3 is expected as "0,1", while a mode missing from the table, such as 7, is
        // expected unchanged as "zupt.mode=7".
        static const std::map<int32_t, std::string> settings = {
            {-2, "-2,-2"}, {0, "0,0"}, {3, "0,1"}, {5, "1,1"}, {100, "1,0"}};
        const auto found = settings.find(zupt->F_getMode());
        found != settings.end() ? dump("zupt.settings", found->second) : dump("zupt.mode", zupt->F_getMode());
    }
    dumpModes(dump, filter);

    const auto& gnss = project.F_getGnssParameters();
    dump("gnss", gnss.F_isEnabled());
    if (gnss.F_isEnabled())
    {
        const double mask = gnss.F_getElevationMask().F_getValue();
        // The engine takes the mask as a whole number. Adding or subtracting 0.5 before truncation
        // rounds to the nearest one, halves away from zero: 12.5 gives 13 and -12.5 gives -13.
        dump("gnss.pvt", gnss.F_isOutputGnssPvt())("gnss.rover", normal(gnss.F_getRoverDataFile()))(
            "gnss.mask", static_cast<int32_t>(std::trunc(mask >= 0 ? mask + 0.5 : mask - 0.5)));
        for (const auto& station : gnss.F_getBaseStations())
        {
            // Custom stations are expected under a prefixed identifier, so a custom station "ABCD"
            // becomes "CUSTOM_ABCD". Other kinds keep their identifier.
            dump("station",
                 (station->F_getKind() == Business_Gnss::CBaseStation::s_kindCustom ? "CUSTOM_" : "") +
                     station->F_getId())("station.label", station->F_getLabel());
            dump("station.path", normal(gnss.F_getBaseStationDataFile(station.get())));
            if (station->F_isPositionGiven())
                dump.fixed("station.latitude", station->F_getLatitude().F_getValue(), 11)
                    .fixed("station.longitude", station->F_getLongitude().F_getValue(), 11)
                    .fixed("station.altitude", station->F_getAltitude().F_getValue(), 6);
        }
        dump("gnss.continue", gnss.F_isContinueOnErrors());
        for (const std::string& line : commandLines(gnss.F_getCommands()))
            dump("gnss.command", line);
    }
    // An intermediate trajectory is expected only with the optimized algorithm; with another one
    // the project's flag is ignored.
    for (const auto& output : project.F_getOutputs())
        dumpOutput(dump, view, *output, output->F_isHeave() ? 1 : 0,
                   filter.F_getAlgorithm() ==
                           Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized &&
                       output->F_isIntermediateTrajectory());
    std::vector<std::string> names;
    filter.P_getAdvancedParameterNames(names);
    for (const std::string& name : names)
    {
        // The project holds advanced parameters as text and the set holds them as numbers, so the
        // text is parsed before comparing. Names have to come in the order in which the set lists
        // its own.
        std::string text;
        filter.F_getAdvancedParameter(name, text);
        dump.real("advanced " + name, std::strtod(text.c_str(), nullptr));
    }
    return dump.F_text();
}

TEST_F(WriterRoundTrip, EveryWrittenFileIsValidForTheSchema)
{
    // Both preconditions use ASSERT: without the schema or xmllint each file would be reported as
    // invalid, which would hide the real cause.
    ASSERT_TRUE(std::filesystem::exists(s_schema)) << "no schema at " << s_schema;
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0)
        << "xmllint (libxml2-utils) is not installed";
    std::vector<std::string> paths;
    for (const auto& variant : s_variants)
    {
        // A new project for each variant, because m_change alters it in place and would otherwise
        // carry its edits into the next variant.
        const auto project = makeFullProject(m_folder.string());
        variant.m_change(*project);
        paths.push_back(P_write(*project, variant.m_expertMode, std::string(variant.m_name) + ".xml"));
    }
    paths.push_back(P_write(*makeMinimalProject(m_folder.string()), false, "minimal.xml"));
    for (const std::string& path : paths)
    {
        // The redirection sends xmllint's error output into the pipe as well, so the reason for a
        // rejected file can be shown in the failure message.
        const std::string command =
            "xmllint --noout --schema '" + s_schema.string() + "' '" + path + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        // pclose waits for the command and returns 0 only if it ended normally with exit code 0.
        // EXPECT lets the loop go on, so one run reports each invalid file.
        EXPECT_EQ(::pclose(pipe), 0) << path << "\n" << output;
    }
}

// Writes each variant, reads it back and compares both dumps. The result pointer is checked with
// ASSERT because dumpParameters dereferences it.
TEST_F(WriterRoundTrip, TheEngineReadsWhatTheProjectHolds)
{
    for (const auto& variant : s_variants)
    {
        const auto project = makeFullProject(m_folder.string());
        variant.m_change(*project);
        const std::string path =
            P_write(*project, variant.m_expertMode, std::string(variant.m_name) + ".xml");
        ProjectLoaderTest::CRecordingNotifier notifier;
        const auto parameters = Storage_Xml::F_loadPelkorInsParameters(path, "", {}, {}, notifier);
        ASSERT_NE(parameters, nullptr)
            << variant.m_name << ": "
            << (notifier.m_messages.empty() ? "" : notifier.m_messages.front().second);
        // Any message from the reader fails the variant, even if parameters were returned. The
        // first message is read only when the expectation fails, which means that the list is not
        // empty.
        EXPECT_TRUE(notifier.m_messages.empty())
            << variant.m_name << ": " << notifier.m_messages.front().second;
        EXPECT_EQ(dumpParameters(*parameters), dumpProject(*project, variant.m_expertMode)) << variant.m_name;
    }
    const auto minimal = makeMinimalProject(m_folder.string());
    ProjectLoaderTest::CRecordingNotifier notifier;
    const auto parameters =
        Storage_Xml::F_loadPelkorInsParameters(P_write(*minimal, false, "minimal.xml"), "", {}, {}, notifier);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(dumpParameters(*parameters), dumpProject(*minimal, false));
}

// The writer gives car-model, the transverse ZUPT, the automatic 0.01 m/s ZUPT and none as carModel and
// zuptAuto settings; the engine must read back the mode each pair stands for (the filter numbers the
// transverse ZUPT 9), and the other modes as they were.
TEST_F(WriterRoundTrip, EachZuptModeWrittenAsSettingsReadsBackAsItsMode)
{
    using Business_Processing_Ins::CZupt;
    // Pairs of the mode given to the project and the mode expected from the engine. The entries
    // that travel as settings come first, because the checks at the end of the test address them
    // by position.
    const std::pair<int32_t, int32_t> modes[] = {{CZupt::s_modeCarModel, 5},
                                                 {CZupt::s_modeTrZupt, 9},
                                                 {CZupt::s_mode001MetrePerSecondAuto, 3},
                                                 {CZupt::s_modeNone, 0},
                                                 {CZupt::s_mode10MetresPerSecond, 1},
                                                 {CZupt::s_modePosition, 7}};
    const auto project = makeMinimalProject(m_folder.string());
    double from = 0.0;
    for (const auto& [written, read] : modes)
    {
        // The periods follow one another in steps of 10 (0 to 10, 10 to 20, up to 50 to 60), so no
        // two ZUPTs cover the same stretch and each can be matched to its entry by index.
        project->F_getVornaParameters().F_addZupt(period(from, from + 10.0), written);
        from += 10.0;
    }
    ProjectLoaderTest::CRecordingNotifier notifier;
    const auto parameters =
        Storage_Xml::F_loadPelkorInsParameters(P_write(*project, false, "zupts.xml"), "", {}, {}, notifier);
    ASSERT_NE(parameters, nullptr);
    const auto& zupts = parameters->F_getFilterParameters().F_getZupts();
    // Must stop the test on a mismatch, since the loop indexes modes with the positions of zupts.
    ASSERT_EQ(zupts.size(), std::size(modes));
    for (std::size_t i = 0; i < zupts.size(); ++i)
        EXPECT_EQ(zupts[i]->F_getMode(), modes[i].second) << "written as mode " << modes[i].first;
    // The first four went through the settings form.
    EXPECT_FALSE(zupts[0]->F_isModeForm());
    EXPECT_FALSE(zupts[3]->F_isModeForm());
    // The fifth entry is the first one outside the settings group and has to come back in the mode
    // form.
    EXPECT_TRUE(zupts[4]->F_isModeForm());
}

// The writer keeps a channel label's dots ("file03.GPS.1"); the engine must cut the reference at
// its first dot only, since identifiers never hold one.
TEST_F(WriterRoundTrip, ChannelLabelsWithADotReachTheEngineWhole)
{
    // The check relies on the source lines of the dumps, which hold "path|channel label". Cutting
    // "file03.GPS.1" at its last dot would give the identifier "file03.GPS" and the label "1", so
    // the source would not come back as "GPS.1" of file03.
    const auto project = makeFullProject(m_folder.string());
    ProjectLoaderTest::CRecordingNotifier notifier;
    const auto parameters =
        Storage_Xml::F_loadPelkorInsParameters(P_write(*project, true, "dotted.xml"), "", {}, {}, notifier);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(dumpParameters(*parameters), dumpProject(*project, true));
}

} // namespace
