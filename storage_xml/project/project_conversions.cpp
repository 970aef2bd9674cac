// The conversion of the project image into the engine's parameter set. Where the GUI's project
// and the engine parameters file describe the same job, the values are converted the way the
// parameters-file reader converts them, so that both inputs give one navigation.
#include "storage_xml/project/project_conversions.h"

#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/depth_sensor.h"
#include "parameters/dmi.h"
#include "parameters/dvl.h"
#include "parameters/em_log.h"
#include "parameters/gps.h"
#include "parameters/pelkor_ins_parameters.h"
#include "parameters/pelkor_ins_rules.h"
#include "parameters/range_meter.h"
#include "parameters/usbl.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_period_reader.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace Storage_Xml
{

namespace
{

using Business_Processing_Ins::CPelkorInsParameters;
using TSensor = PelkorIns::Business_Inertial::CAidingSensor;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;

// The pair "internal.gnssEngine" names the solution of the GNSS engine as a data source. The
// identifier is reserved: CDataFileEntry refuses it for a file of the project, and
// CGnssProcessingEntry adds the input file that carries it.
constexpr const char* c_internalFile = "internal";
constexpr const char* c_gnssEngineChannel = "gnssEngine";

// Notes the reason and answers false, so that a conversion can refuse in one return statement. The
// context keeps the first reason noted, so a caller further out cannot hide the precise one.
bool F_refuse(CCormalInsProjectFile& context, const std::string& reason)
{
    context.P_noteRefusal(reason);
    return false;
}

// Does not look at m_present: an absent group is copied with whatever its entry holds. Use
// P_copyThreeOrZero where absence has to mean zeros.
void P_copyThree(const _S_threeValues& values, Business_Installation::CThreeAxisValues& target)
{
    target.P_setXv1(F_modelInput(values.m_first));
    target.P_setXv2(F_modelInput(values.m_second));
    target.P_setXv3(F_modelInput(values.m_third));
}

// An optional group the parameters file reads as zeros when it is absent.
void P_copyThreeOrZero(const _S_threeValues& values, Business_Installation::CThreeAxisValues& target)
{
    if (values.m_present)
        P_copyThree(values, target);
    else
    {
        target.P_setXv1(TInput(0.0));
        target.P_setXv2(TInput(0.0));
        target.P_setXv3(TInput(0.0));
    }
}

// Tests for blank, not for valid. A text that was typed but did not read passes, and F_modelInput
// then hands it on for the checks to report.
bool F_noneBlank(const TAdaptedValue& first, const TAdaptedValue& second, const TAdaptedValue& third)
{
    return !first.m_value.F_isBlank() && !second.m_value.F_isBlank() && !third.m_value.F_isBlank();
}

// A value the engine keeps as a plain number: it must have been read.
bool F_plainValue(CCormalInsProjectFile& context, const TAdaptedValue& value, const std::string& what,
                  double& result)
{
    // On refusal the result keeps the value the caller gave it, and the message quotes the text as
    // it was typed.
    if (!value.m_value.F_isValid())
        return F_refuse(context, "bad value '" + value.m_value.F_getText() + "' for " + what);
    result = value.m_value.F_getValue();
    return true;
}

// The sensor's data source, when the entry has one.
bool F_resolveSensorDataSource(CCormalInsProjectFile& context, TSensor& sensor,
                               const _S_dataSourceEntry& source, const std::string& element)
{
    // An entry without a source is accepted; the sensor simply stays without data.
    if (!source.m_present)
        return true;
    CPelkorInsParameters& parameters = *context.F_getParameters();
    std::string identifier;
    std::string channel;
    // Both parts are required here: "file1" and "file1." are refused, "file1.gps" is split and
    // looked up below.
    if (!F_splitDataSourceReference(source.m_path.m_value, identifier, channel))
        return F_refuse(context,
                        "bad data source '" + source.m_path.m_value + "' of element '" + element + "'");
    // Only a GPS sensor can be marked as fed by the GNSS engine; the cast finds its kind, as the
    // function receives the common base. CGnssProcessingEntry has to be converted before the
    // sensors, or its enabled flag is not yet set when it is tested here.
    if (dynamic_cast<const ::Business_Inertial::CGps*>(&sensor.F_getSensor()) != nullptr &&
        identifier == c_internalFile && channel == c_gnssEngineChannel)
    {
        if (!parameters.F_getGnssProcessingParameters().F_isEnabled())
            return F_refuse(context, "the data source '" + source.m_path.m_value +
                                         "' of element 'gps' needs an enabled GNSS processing");
        sensor.P_setFedByGnssEngine(true);
    }
    // A null answer is reported as a reference to no data file, so the data files have to be in
    // the set before the sensors that refer to them. This also holds for the internal file, which
    // is looked up the same way.
    if (parameters.F_setAidingSensorDataSource(sensor, identifier, channel) == nullptr)
        return F_refuse(context, "the data source '" + source.m_path.m_value + "' of element '" + element +
                                     "' names no data file");
    return true;
}

// The enabled flag and the periods of one sensor, stored in the filter parameters.
bool F_convertSensorParameters(CCormalInsProjectFile& context, const TSensor& sensor,
                               const _S_sensorParametersEntry& entry, const std::string& element)
{
    // The parameters are tied to the sensor by its address, which is why they are built after the
    // sensor was appended to the set.
    auto parameters =
        std::make_unique<PelkorIns::Business_Processing_Ins::CAidingSensorParameters>(&sensor.F_getSensor());
    parameters->P_setEnabled(entry.m_enabled.m_value);
    // Each add call below answers null for an axis the sensor does not have. The lambda notes the
    // refusal and answers false, so the loops can return it directly.
    const auto refusedAxis = [&](int32_t axis)
    {
        return F_refuse(context,
                        "the axis " + std::to_string(axis) + " does not apply to element '" + element + "'");
    };
    for (const _S_operatingModeEntry& mode : entry.m_operatingModes)
    {
        ::Business_Processing_Ins::COperatingMode* added =
            parameters->F_addOperatingMode(mode.m_axis.m_value, mode.m_period);
        if (added == nullptr)
            return refusedAxis(mode.m_axis.m_value);
        added->P_setMode(mode.m_mode.m_value);
    }
    for (const _S_userSdEntry& sd : entry.m_userSds)
    {
        ::Business_Processing_Ins::CUserSd* added = parameters->F_addUserSd(sd.m_axis.m_value, sd.m_period);
        if (added == nullptr)
            return refusedAxis(sd.m_axis.m_value);
        added->P_setMode(sd.m_mode.m_value);
        // With mode 0 the value is not used and is stored as 0.0, whatever the file holds. An
        // entry with mode 0 and an unreadable text therefore leaves no invalid input in the set
        // for the checks to find.
        added->P_setValue(sd.m_mode.m_value != 0 ? F_modelInput(sd.m_value) : TInput(0.0));
    }
    for (const _S_minimumSdEntry& sd : entry.m_minimumSds)
    {
        ::Business_Processing_Ins::CMinimumSd* added =
            parameters->F_addMinimumSd(sd.m_axis.m_value, sd.m_period);
        if (added == nullptr)
            return refusedAxis(sd.m_axis.m_value);
        added->P_setEnabled(sd.m_enabled.m_value);
        // As for the user values: a disabled minimum is stored as 0.0, so its text is not checked.
        added->P_setValue(sd.m_enabled.m_value ? F_modelInput(sd.m_value) : TInput(0.0));
    }
    if (!context.F_getParameters()->F_getFilterParameters().F_setAidingSensorParameters(
            std::move(parameters)))
        return F_refuse(context, "the sensor parameters of element '" + element + "' are refused");
    return true;
}

// Builds the parts that the sensor kinds share: label, mounting location and lever arm. It answers
// the concrete type, so that the caller can still set the fields of that kind before F_addSensor
// takes the sensor over as its base class.
template <class T> std::unique_ptr<T> F_newSensor(const CSensorEntry& entry)
{
    auto sensor = std::make_unique<T>();
    // Without a label in the file the sensor keeps the one it was constructed with.
    if (entry.m_label.m_present)
        sensor->P_setLabel(entry.m_label.m_value);
    sensor->P_setMountingLocation(entry.m_location.m_value);
    P_copyThree(entry.m_leverArm, sensor->F_getLeverArm());
    return sensor;
}

// Appends the sensor, then its data source and its sensor parameters.
bool F_addSensor(CCormalInsProjectFile& context, std::unique_ptr<TSensor> sensor,
                 const _S_dataSourceEntry& source, const _S_sensorParametersEntry& parameters,
                 const std::string& element, TSensor** added = nullptr)
{
    // The set owns the sensor from here on. If a later step refuses, the sensor stays in the set,
    // but F_load then drops the whole set, so nothing has to be undone.
    TSensor* appended = context.F_getParameters()->F_addAidingSensor(std::move(sensor));
    if (added != nullptr)
        *added = appended;
    // The data source comes first; when it is refused, the sensor parameters are not converted.
    return F_resolveSensorDataSource(context, *appended, source, element) &&
           F_convertSensorParameters(context, *appended, parameters, element);
}

// The names serve the refusal messages only; they take no part in reading or in choosing the
// sensor type.
const char* F_elementName(CSensorEntry::E_kind kind)
{
    switch (kind)
    {
    case CSensorEntry::E_gps:
        return "gps";
    case CSensorEntry::E_dvl:
        return "dvl";
    case CSensorEntry::E_depthSensor:
        return "depthSensor";
    case CSensorEntry::E_rangeMeter:
        return "rangeMeter";
    case CSensorEntry::E_usbl:
        return "usbl";
    case CSensorEntry::E_emLog:
        return "emLog";
    case CSensorEntry::E_dmi:
        return "dmi";
    }
    return "sensor";
}

std::string F_resolveInFolder(const CCormalInsProjectFile& context, const std::string& path)
{
    return F_resolveProjectPath(context.F_getProjectFolder(), path);
}

} // namespace

// Answers an input in either case and refuses nothing. Where the engine needs a plain number,
// F_plainValue is used instead and an unreadable text ends the load.
TInput F_modelInput(const TAdaptedValue& value)
{
    // A value that was read is held as the parameters file gives it: the value alone. A text that
    // did not read is kept as typed, not valid, for the checks to report.
    if (value.m_value.F_isValid())
        return TInput(value.m_value.F_getValue());
    return value.m_value;
}

bool F_splitDataSourceReference(const std::string& reference, std::string& identifier, std::string& channel)
{
    // File identifiers never hold a ".", channel labels may: only the first "." separates them.
    const std::size_t dot = reference.find('.');
    // Without a "." the position is npos and the whole text becomes the identifier. For example
    // "file1.gps.a" gives "file1" and "gps.a", while "file1" gives an empty channel and the answer
    // false. Both outputs are written even then.
    identifier = reference.substr(0, dot);
    channel = dot == std::string::npos ? std::string() : reference.substr(dot + 1);
    return !identifier.empty() && !channel.empty();
}

std::string F_resolveProjectPath(const std::string& folder, const std::string& path)
{
    // Joined to the folder, an empty path would turn into the folder itself; it stays empty so
    // that a missing path can still be recognized.
    if (path.empty())
        return path;
    std::filesystem::path given(path);
    // An absolute path does not depend on the project folder and is only normalized; its
    // backslashes are left alone.
    if (given.is_absolute())
        return given.lexically_normal().string();
    // A path written on Windows uses backslashes as separators.
    std::string portable = path;
    // On Linux a backslash is an ordinary character of a file name, so without this step the whole
    // path would count as one name.
    for (char& c : portable)
        if (c == '\\')
            c = '/';
    // With the folder "/data/job" the path "..\raw\a.dat" becomes "/data/raw/a.dat". The ".."
    // parts are removed from the text alone: the disk is not read and the file need not exist.
    return (std::filesystem::path(folder) / portable).lexically_normal().string();
}

// Unlike F_resolveSensorDataSource this refuses nothing: it answers true for an absent source, for
// a malformed reference and for a file that is not known, since the result of F_setInsDataSource
// is not looked at.
bool F_resolveInsDataSource(CCormalInsProjectFile& context, const _S_dataSourceEntry& source)
{
    if (!source.m_present)
        return true;
    std::string identifier;
    std::string channel;
    // A reference that does not resolve leaves the INS without a data source.
    if (F_splitDataSourceReference(source.m_path.m_value, identifier, channel))
        context.F_getParameters()->F_setInsDataSource(identifier, channel);
    return true;
}

bool CDataFileEntry::F_convert(CCormalInsProjectFile& context) const
{
    // The comparison ignores case, so "Internal" is refused as well. Otherwise a file of the
    // project could take the identifier under which the GNSS engine's output is added.
    if (PelkorIns::F_equalsNoCase(m_id.m_value, c_internalFile))
        return F_refuse(context, "the data file identifier '" + m_id.m_value + "' is reserved");
    std::string path = F_resolveInFolder(context, m_path.m_value);
    // The substitution is looked up by the file's identifier, not by its path, and its case must
    // match. The replacement is used as the caller gave it, without resolving it against the
    // project folder.
    const auto substitution = context.F_getFileSubstitutions().find(m_id.m_value);
    if (substitution != context.F_getFileSubstitutions().end())
        path = substitution->second;
    ::Business_Processing::CQdfDataFile* dataFile =
        context.F_getParameters()->F_addInputFile(m_id.m_value, path, m_timeOffset.m_value);
    if (dataFile == nullptr)
        return F_refuse(context, "the data file identifier '" + m_id.m_value + "' is empty or used twice");
    // An origin that is absent or did not read leaves the file without a given origin; it does not
    // refuse the project.
    if (m_utcOrigin.m_present && m_utcOrigin.m_value.F_isValid())
    {
        dataFile->P_setUtcOrigin(m_utcOrigin.m_value);
        dataFile->P_setUtcOriginGiven(true);
    }
    // Channel offsets hold with or without a UTC origin of the file.
    for (const _S_channelEntry& channel : m_channels)
        dataFile->P_setChannelTimeOffset(channel.m_timeOffset.m_value, channel.m_name.m_value);
    return true;
}

bool CMountEntry::F_convert(CCormalInsProjectFile& context) const
{
    CPelkorInsParameters& parameters = *context.F_getParameters();
    // The values of a disabled mount are dropped and the set gets no mount, but the location
    // default below is still set.
    if (m_enabled.m_value)
    {
        auto mount = std::make_unique<PelkorIns::Business_Inertial::CGyroStabilizedMount>();
        P_copyThree(m_bodyLeverArm, mount->F_getBodyLeverArm());
        P_copyThree(m_vehicleLeverArm, mount->F_getVehicleLeverArm());
        P_copyThreeOrZero(m_bodyMisalignment, mount->F_getBodyMisalignment());
        P_copyThreeOrZero(m_vehicleMisalignment, mount->F_getVehicleMisalignment());
        // The mount has to be in the set before its data source is: F_setMountDataSource is called
        // on the set and gets no mount to work on.
        parameters.P_setGyroStabilizedMount(std::move(mount));
        std::string identifier;
        std::string channel;
        // A source naming no data file leaves the mount without one.
        if (m_dataSource.m_present &&
            F_splitDataSourceReference(m_dataSource.m_path.m_value, identifier, channel))
            parameters.F_setMountDataSource(identifier, channel);
    }
    // Set in both cases, so that a disabled mount clears the default. It is the starting location
    // of the aiding sensors, so the mount has to be converted before the sensor entries are read.
    context.P_setLocationDefault(m_enabled.m_value);
    return true;
}

// Each case builds the sensor with F_newSensor, sets the fields of its kind and passes it to
// F_addSensor. The fields have to be set before that call, because the move leaves the local
// pointer empty. One entry gives one sensor, except a DVL, which gives one for each track present.
bool CSensorEntry::F_convert(CCormalInsProjectFile& context) const
{
    const std::string element = F_elementName(m_kind);
    switch (m_kind)
    {
    case E_gps:
        return F_addSensor(context, F_newSensor<PelkorIns::Business_Inertial::CGps>(*this), m_dataSource,
                           m_parameters, element);
    case E_rangeMeter:
        return F_addSensor(context, F_newSensor<PelkorIns::Business_Inertial::CRangeMeter>(*this),
                           m_dataSource, m_parameters, element);
    case E_usbl:
    {
        auto usbl = F_newSensor<PelkorIns::Business_Inertial::CUsbl>(*this);
        usbl->P_setTransponderCode(m_transponderCode.m_value);
        return F_addSensor(context, std::move(usbl), m_dataSource, m_parameters, element);
    }
    case E_depthSensor:
    {
        auto depth = F_newSensor<PelkorIns::Business_Inertial::CDepthSensor>(*this);
        depth->P_setDepthSource(m_source.m_value);
        // The engine keeps the offset as a plain number, so a text that does not read refuses the
        // project instead of being kept for the checks. An absent offset leaves the value the
        // sensor was constructed with.
        if (m_offset.m_present)
        {
            double offset = 0.0;
            if (!F_plainValue(context, m_offset, "the offset of element 'depthSensor'", offset))
                return false;
            depth->P_setDepthOffset(offset);
        }
        return F_addSensor(context, std::move(depth), m_dataSource, m_parameters, element);
    }
    case E_emLog:
    {
        auto emLog = F_newSensor<PelkorIns::Business_Inertial::CEmLog>(*this);
        P_copyThree(m_misalignment, emLog->F_getMisalignment());
        emLog->P_setScaleFactor(F_modelInput(m_scaleFactor));
        // Only the bias has zero as its meaning when absent. The scale factor above is passed on
        // as the entry holds it, so a blank one stays blank.
        emLog->P_setBias(m_bias.m_present ? F_modelInput(m_bias) : TInput(0.0));
        return F_addSensor(context, std::move(emLog), m_dataSource, m_parameters, element);
    }
    case E_dmi:
    {
        auto dmi = F_newSensor<PelkorIns::Business_Inertial::CDmi>(*this);
        P_copyThree(m_misalignment, dmi->F_getMisalignment());
        dmi->P_setScaleFactor(F_modelInput(m_scaleFactor));
        return F_addSensor(context, std::move(dmi), m_dataSource, m_parameters, element);
    }
    case E_dvl:
    {
        // The index in both arrays is also the track number given to P_setTrack: 0 is the bottom
        // track, 1 the water track.
        PelkorIns::Business_Inertial::CDvl* tracks[2] = {nullptr, nullptr};
        const _S_trackEntry* entries[2] = {&m_bottomTrack, &m_waterTrack};
        for (int32_t track = 0; track < 2; ++track)
        {
            // A DVL entry with neither track adds no sensor and still succeeds.
            if (!entries[track]->m_present)
                continue;
            // Each track becomes a sensor of its own. Label, location, lever arm, misalignment,
            // scale factor and speed bias are repeated from the shared entry; the data source and
            // the sensor parameters are those of the track.
            auto dvl = F_newSensor<PelkorIns::Business_Inertial::CDvl>(*this);
            dvl->P_setTrack(track);
            P_copyThree(m_misalignment, dvl->F_getMisalignment());
            dvl->P_setScaleFactor(F_modelInput(m_scaleFactor));
            P_copyThreeOrZero(m_speedBias, dvl->F_getSpeedBias());
            // Taken before the move below empties dvl. Moving the owner does not move the sensor,
            // so the address still holds for the link after the loop.
            tracks[track] = dvl.get();
            if (!F_addSensor(context, std::move(dvl), entries[track]->m_dataSource,
                             entries[track]->m_parameters, track == 0 ? "bottomTrack" : "waterTrack"))
                return false;
        }
        // The link needs both sensors to exist, so it waits until the loop is over. A DVL with one
        // track stays unlinked.
        if (tracks[0] != nullptr && tracks[1] != nullptr)
            tracks[0]->P_linkWith(tracks[1]);
        return true;
    }
    }
    // Reached only when m_kind holds none of the listed kinds. No reason is noted here, so F_load
    // reports an unknown error unless an earlier one was noted.
    return false;
}

// The density starts at the engine's default because F_convert reads it without asking whether the
// file gave one. The two ends of the period start as processing-time inputs.
CInsProcessingEntry::CInsProcessingEntry()
    : m_period(F_newProcessingTimeInput(), F_newProcessingTimeInput()),
      m_waterDensity(PelkorIns::Business_Processing_Ins::CVornaProcessingParameters::s_defaultWaterDensity)
{
}

// Fills the filter parameters of the set, which exist from the start and are changed in place. A
// refusal halfway leaves them partly filled; F_load then gives the whole set up.
bool CInsProcessingEntry::F_convert(CCormalInsProjectFile& context) const
{
    CPelkorInsParameters& parameters = *context.F_getParameters();
    PelkorIns::Business_Processing_Ins::CVornaProcessingParameters& filter =
        parameters.F_getFilterParameters();
    filter.P_setAlgorithm(m_algorithm.m_value);
    filter.P_setInitialDirection(m_initialDirection.m_value);
    filter.P_setSystem(m_system.m_value);
    filter.P_setApplication(m_application.m_value);
    filter.P_setSaturation(m_saturation.m_value);
    filter.P_setAlignmentMode(m_alignmentMode.m_value);
    filter.P_setProcessingPeriod(m_period);

    ::Business_Processing_Ins::CInitialConditions& initial = filter.F_getInitialConditions();
    const _S_initialConditionsEntry& conditions = m_initialConditions;
    initial.P_setPositionMode(conditions.m_automatic
                                  ? ::Business_Processing_Ins::CInitialConditions::s_positionAutomatic
                                  : ::Business_Processing_Ins::CInitialConditions::s_positionUserDefined);
    // In automatic mode the position fields are not passed on, even if the file has them. The two
    // accuracies below hold in both modes.
    if (!conditions.m_automatic)
        initial.P_setPosition(F_modelInput(conditions.m_latitude), F_modelInput(conditions.m_longitude),
                              F_modelInput(conditions.m_altitude));
    initial.P_setHorizontalAccuracy(F_modelInput(conditions.m_horizontalAccuracy));
    initial.P_setVerticalAccuracy(F_modelInput(conditions.m_verticalAccuracy));
    if (conditions.m_attitudePresent)
    {
        // The three angles are taken together or not at all: heading 90 and pitch 1 with a blank
        // roll set no attitude. The accuracies that follow are stored all the same.
        if (F_noneBlank(conditions.m_heading, conditions.m_roll, conditions.m_pitch))
            initial.P_setAttitude(F_modelInput(conditions.m_heading), F_modelInput(conditions.m_roll),
                                  F_modelInput(conditions.m_pitch));
        initial.P_setHeadingAccuracy(F_modelInput(conditions.m_headingAccuracy));
        initial.P_setRollPitchAccuracy(F_modelInput(conditions.m_rollPitchAccuracy));
        // Not given when the file leaves it out, as the parameters file has it.
        using TFlagInput = ::Business_Processing_Ins::CInitialConditions::TFlagInput;
        initial.P_setHeadingAccuracyOnAzimut(conditions.m_headingAccuracyOnAzimut.m_present
                                                 ? TFlagInput(conditions.m_headingAccuracyOnAzimut.m_value)
                                                 : TFlagInput(std::string()));
    }
    // As with the attitude, one blank component drops the whole vector. The speed and its standard
    // deviation are judged separately, so either can be set without the other.
    if (conditions.m_speed.m_present &&
        F_noneBlank(conditions.m_speed.m_first, conditions.m_speed.m_second, conditions.m_speed.m_third))
        initial.P_setSpeed(F_modelInput(conditions.m_speed.m_first),
                           F_modelInput(conditions.m_speed.m_second),
                           F_modelInput(conditions.m_speed.m_third));
    if (conditions.m_speedSd.m_present &&
        F_noneBlank(conditions.m_speedSd.m_first, conditions.m_speedSd.m_second,
                    conditions.m_speedSd.m_third))
        initial.P_setSpeedSd(F_modelInput(conditions.m_speedSd.m_first),
                             F_modelInput(conditions.m_speedSd.m_second),
                             F_modelInput(conditions.m_speedSd.m_third));

    // Without the element the filter keeps the lever arm it already has.
    if (m_cogLeverArm.m_present)
        P_copyThree(m_cogLeverArm, filter.F_getHeaveCalculation().F_getCogLeverArm());
    // Absent parts are empty inputs, as the parameters file leaves them.
    filter.F_getCurrentModeling().P_setAmplitude(F_modelInput(m_sigma));
    filter.F_getCurrentModeling().P_setTime(F_modelInput(m_time));
    filter.F_getCurrentModeling().P_setDistance(F_modelInput(m_distance));

    // The sensor is added whenever the element is present, also when it is disabled: the flag
    // travels in the sensor parameters. It does not go through F_newSensor, as no label, location
    // or lever arm of it is converted.
    if (m_atmosphericPressurePresent)
    {
        auto sensor = std::make_unique<Business_Inertial::CAtmosphericPressureSensor>();
        if (m_atmosphericDefault.m_present)
        {
            // Read with the "pressure" adaptor, the value is already in pascals.
            double pressure = 0.0;
            if (!F_plainValue(context, m_atmosphericDefault, "the default of element 'atmosphericPressure'",
                              pressure))
                return false;
            sensor->P_setDefaultPressure(pressure);
        }
        if (m_atmosphericAbsolute.m_present)
            sensor->P_setAbsolute(m_atmosphericAbsolute.m_value);
        // Only the enabled flag is filled in. The lists of modes and deviations stay empty, so
        // F_convertSensorParameters adds no period for this sensor.
        _S_sensorParametersEntry sensorParameters;
        sensorParameters.m_enabled = m_atmosphericEnabled;
        if (!F_addSensor(context, std::move(sensor), m_atmosphericDataSource, sensorParameters,
                         "atmosphericPressure"))
            return false;
    }

    filter.P_setSmoothingTime(F_modelInput(m_smoothingTime));
    filter.P_setWaterDensity(
        PelkorIns::Business_Processing_Ins::CVornaProcessingParameters::s_defaultWaterDensity);
    double density = 0.0;
    // Done whether or not the water element is present; the density the entry was constructed with
    // passes here. A text that does not read refuses the project, as the engine keeps a plain
    // number.
    if (!F_plainValue(context, m_waterDensity, "the density of element 'water'", density))
        return false;
    filter.P_setWaterDensity(density);
    // The project's water method; a project of the older form gives the type of water instead: salty
    // water is the standard ocean, fresh water an average density.
    if (m_waterPresent)
    {
        using Business_Processing_Ins::CWaterParameters;
        // A given method wins over the type of water. Without one, type 0 gives the standard ocean
        // and any other type the average density.
        filter.P_setWaterMethod(m_waterMethod.m_present    ? m_waterMethod.m_value
                                : m_waterType.m_value == 0 ? CWaterParameters::s_methodStandardOcean
                                                           : CWaterParameters::s_methodAverageDensity);
        if (m_profileSelection.m_present)
            filter.P_setProfileSelection(m_profileSelection.m_value);
        // An absent flag switches the interpolation off, while an absent profile selection above
        // leaves the filter's own setting.
        filter.P_setInterpolateProfiles(m_interpolateProfiles.m_present && m_interpolateProfiles.m_value);
        for (const _S_waterProfileEntry& profile : m_waterProfiles)
        {
            // A profile without a position is chosen by time alone.
            constexpr double noPosition = 360.0;
            double latitude = noPosition;
            double longitude = noPosition;
            const std::string what = "the water profile '" + profile.m_path.m_value + "'";
            // Each coordinate is judged by itself: an absent one skips F_plainValue and keeps 360,
            // a present one has to read as a number or the project is refused.
            if ((profile.m_latitude.m_present &&
                 !F_plainValue(context, profile.m_latitude, "the latitude of " + what, latitude)) ||
                (profile.m_longitude.m_present &&
                 !F_plainValue(context, profile.m_longitude, "the longitude of " + what, longitude)))
                return false;
            // A profile without a date gets a date marked invalid, which cannot be mistaken for a
            // real time at the origin.
            const Tools_DateTime::CDateTime date =
                profile.m_dateTime.m_present
                    ? profile.m_dateTime.m_value
                    : Tools_DateTime::CDateTime(0, Tools_DateTime::CDateTime::E_invalid);
            if (filter.F_addWaterDensityProfile(F_resolveInFolder(context, profile.m_path.m_value), date,
                                                latitude, longitude) == nullptr)
                return F_refuse(context, what + " is refused");
        }
    }

    for (const _S_zuptEntry& zupt : m_zupts)
    {
        // Both settings given: the setting form, whose mode is 0; otherwise the mode form.
        const bool settingForm = zupt.m_carModel.m_present && zupt.m_zuptAuto.m_present;
        // The arguments are mode, car model, automatic setting and whether the mode form is used;
        // -1 marks a setting that does not apply. Car model 2 with automatic setting 1 gives 0, 2,
        // 1, false. Mode 3 with car model 2 alone gives 3, -1, -1, true, so the lone setting is
        // ignored.
        if (filter.F_addZupt(
                settingForm ? 0 : zupt.m_mode.m_value, settingForm ? zupt.m_carModel.m_value : -1,
                settingForm ? zupt.m_zuptAuto.m_value : -1, !settingForm, zupt.m_period) == nullptr)
            return F_refuse(context, "a zupt entry is refused");
    }
    for (const _S_modeEntry& mode : m_altitudeModes)
        if (filter.F_addAltitudeMode(mode.m_period, mode.m_mode.m_value) == nullptr)
            return F_refuse(context, "an altitudeMode entry is refused");
    // Mode first, then period: the other two calls take them the other way round.
    for (const _S_modeEntry& mode : m_navigationModes)
        if (filter.F_addNavigationMode(mode.m_mode.m_value, mode.m_period) == nullptr)
            return F_refuse(context, "a navigationMode entry is refused");
    for (const _S_modeEntry& mode : m_calibrations)
        if (filter.F_addCalibrationMode(mode.m_period, mode.m_mode.m_value) == nullptr)
            return F_refuse(context, "a calibDptSensor entry is refused");
    return true;
}

// F_convert looks at the mask only when its m_present is set; there a value of 180 would be
// refused as outside the range.
CGnssProcessingEntry::CGnssProcessingEntry() : m_elevationMask(180.0) {}

bool CGnssProcessingEntry::F_convert(CCormalInsProjectFile& context) const
{
    if (!m_present)
        return true;
    CPelkorInsParameters& parameters = *context.F_getParameters();
    Business_Processing_Ins::CGnssProcessingParameters& gnss = parameters.F_getGnssProcessingParameters();
    // Stored before the early return, because F_resolveSensorDataSource asks the set for this flag
    // when a GPS sensor refers to the engine.
    gnss.P_setEnabled(m_enabled.m_value);
    // A disabled processing is not converted further and its internal file is not added. A GPS
    // sensor that still refers to "internal.gnssEngine" is then refused with a message of its own.
    if (!m_enabled.m_value)
        return true;
    gnss.P_setOutputGnssPvt(m_outputGnssPvt.m_value);
    // The GNSS engine's data file has no UTC origin until its data give one.
    parameters.F_addInputFile(c_internalFile, std::string(), Tools_DateTime::CDateTimeSpan(0));

    // The caller's override replaces the project's path when it is not empty, and is used as
    // given, without resolving it against the project folder.
    std::string rover = F_resolveInFolder(context, m_roverPath.m_value);
    if (!context.F_getRoverPathOverride().empty())
        rover = context.F_getRoverPathOverride();
    gnss.P_setRoverPath(rover);

    for (const _S_baseStationEntry& entry : m_baseStations)
    {
        std::string path = F_resolveInFolder(context, entry.m_path.m_value);
        // Works like the substitution of data files, but with the identifier of the base station
        // as the key and in a map of its own.
        const auto substitution = context.F_getBaseStationSubstitutions().find(entry.m_id.m_value);
        if (substitution != context.F_getBaseStationSubstitutions().end())
            path = substitution->second;
        auto station = std::make_unique<Business_Processing_Ins::CGnssBaseStationParameters>();
        station->P_setPath(path);
        station->P_setLabel(entry.m_label.m_value);
        station->P_setIdentifier(entry.m_id.m_value);
        // Without a position element the station keeps the state it was constructed with. With
        // one, all three coordinates have to read.
        if (entry.m_positionPresent)
        {
            double latitude = 0.0;
            double longitude = 0.0;
            double altitude = 0.0;
            const std::string what = "the position of base station '" + entry.m_id.m_value + "'";
            if (!F_plainValue(context, entry.m_latitude, what, latitude) ||
                !F_plainValue(context, entry.m_longitude, what, longitude) ||
                !F_plainValue(context, entry.m_altitude, what, altitude))
                return false;
            station->P_setPosition(latitude, longitude, altitude);
        }
        // The station has been moved away by the time the call answers, so the message takes the
        // identifier from the entry.
        if (!gnss.F_addBaseStation(std::move(station)))
            return F_refuse(context, "the base station '" + entry.m_id.m_value +
                                         "' is refused (identifier used twice)");
    }
    // Clock and ephemeris paths are appended in the order of the file. They are resolved in the
    // project folder but have no substitutions.
    for (const TTextValue& clock : m_clocks)
        gnss.F_getClockFilePaths().push_back(F_resolveInFolder(context, clock.m_value));
    for (const TTextValue& ephemeris : m_ephemeris)
        gnss.F_getEphemerisFilePaths().push_back(F_resolveInFolder(context, ephemeris.m_value));

    if (m_elevationMask.m_present)
    {
        // A whole number of degrees, halves away from zero, the sign kept, at most 90 either way.
        double mask = 0.0;
        if (!F_plainValue(context, m_elevationMask, "element 'elevationMask'", mask))
            return false;
        // The range is tested on the rounded value: 90.4 becomes 90 and is accepted, 90.5 becomes
        // 91 and is refused. In the same way 12.5 gives 13 and -12.5 gives -13.
        const double rounded = std::round(mask);
        if (rounded < -90.0 || rounded > 90.0)
            return F_refuse(context, "the elevation mask '" + m_elevationMask.m_value.F_getText() +
                                         "' is outside -90 to 90 degrees");
        gnss.P_setElevationMask(static_cast<int32_t>(rounded));
    }

    if (m_commandsPresent)
    {
        auto commands = std::make_unique<Business_Processing_Ins::CGnssCommands>();
        commands->P_setContinueOnErrors(m_continueOnErrors.m_value);
        std::string text;
        // Tabs are removed throughout the text, not turned into spaces, so the trimming below has
        // only spaces to deal with.
        for (char c : m_commands.m_value)
            if (c != '\t')
                text += c;
        std::size_t start = 0;
        // The last line needs no line feed: end is then set to the size, and start moves one past
        // it, which ends the loop. A text that ends in a line feed gives one more, empty line,
        // which is skipped.
        while (start <= text.size())
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            // A "#" starts a remark that runs to the end of the line. Without one, find answers
            // npos and the line is kept whole.
            line = line.substr(0, line.find('#'));
            const std::size_t first = line.find_first_not_of(' ');
            // Trims the spaces at both ends: "  set 10  # low" has become "  set 10  " and now
            // gives "set 10". A line of spaces alone gives an empty text, since there is no first
            // character to start from.
            line = first == std::string::npos ? std::string()
                                              : line.substr(first, line.find_last_not_of(' ') - first + 1);
            // Blank lines and pure remarks are passed over before the call, so they do not count
            // towards the limit.
            if (!line.empty() && !commands->F_addCommand(line))
                return F_refuse(context,
                                "more than " +
                                    std::to_string(Business_Processing_Ins::CGnssCommands::s_maxCommands) +
                                    " GNSS engine commands");
            start = end + 1;
        }
        // Set even when no command is left, since the object also carries the continue-on-errors
        // flag.
        gnss.P_setCommands(std::move(commands));
    }
    return true;
}

bool COutputEntry::F_convert(CCormalInsProjectFile& context) const
{
    CPelkorInsParameters& parameters = *context.F_getParameters();
    PelkorIns::Business_Processing_Ins::COutputParameters* output = parameters.F_addOutput(m_label.m_value);
    // The label is what the set judges when it adds an output; the rest is filled in through the
    // pointer it answers.
    if (output == nullptr)
        return F_refuse(context, "the output label '" + m_label.m_value + "' is refused");
    output->P_setUserSpeed(m_userSpeed.m_value);
    output->P_setIntermediateTrajectory(m_intermediateTrajectory.m_value);
    output->P_setHeave(m_heave.m_value);
    output->P_setAltitudeReference(m_altitudeReference.m_value);
    // The flag belongs to the whole set and is only raised here. An output without heave must not
    // clear what an earlier output has asked for.
    if (m_heave.m_value != 0)
        parameters.P_setHeaveRequested(true);
    P_copyThree(m_leverArm, output->F_getLeverArm());
    P_copyThree(m_misalignment, output->F_getMisalignment());
    for (const _S_rateEntry& rate : m_rates)
    {
        ::Business_Processing_Ins::COutputRate* added =
            output->F_addOutputRate(rate.m_period, F_modelInput(rate.m_value));
        if (added == nullptr)
            return F_refuse(context, "a rate entry of element 'output' is refused");
        added->P_setSource(rate.m_synchro.m_value);
    }
    for (const _S_synchronizedEntry& entry : m_synchronized)
    {
        const std::string& reference = entry.m_path.m_value;
        // Splits at the first "." like F_splitDataSourceReference, but accepts a reference without
        // a channel: "file1" gives the identifier "file1" and an empty channel, which that
        // function would answer with false.
        const std::size_t dot = reference.find('.');
        const std::string identifier = reference.substr(0, dot);
        const std::string channel = dot == std::string::npos ? std::string() : reference.substr(dot + 1);
        // The lookup needs the input files in the set, so the data files, and the GNSS processing
        // for its internal file, have to be converted before the outputs.
        const ::Business_Processing::CQdfDataFile* dataFile = parameters.F_findInputFile(identifier);
        if (dataFile == nullptr)
            return F_refuse(context, "the synchronized output '" + reference + "' names no data file");
        // The output is given the address of a file that the set holds, not a path of its own.
        if (output->F_addSynchronizedOutput(entry.m_period, dataFile, channel, entry.m_userLabel.m_value) ==
            nullptr)
            return F_refuse(context, "the synchronized output '" + reference + "' is refused");
    }
    return true;
}

} // namespace Storage_Xml
