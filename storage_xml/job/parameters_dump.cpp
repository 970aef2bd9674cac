/*
 * Writes a set of engine parameters as text, one "name = value" line per item, in a fixed order of
 * sections. Small formatting functions turn numbers, dates, spans and typed inputs into text, and
 * a writer object walks the parameters and appends each line to one stream, returned at the end.
 * The sensor section first numbers all the sensors and then prints them, because one sensor may
 * refer to another by number. Absence shows in two ways: some items print "none" or "invalid",
 * others leave their line out.
 */
#include "storage_xml/job/parameters_dump.h"

#include "foundation/date_time_adaptor.h"
#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/depth_sensor.h"
#include "parameters/dmi.h"
#include "parameters/dvl.h"
#include "parameters/em_log.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/gps.h"
#include "parameters/range_meter.h"
#include "parameters/usbl.h"

#include <charconv>
#include <map>
#include <sstream>

namespace Storage_Xml
{

namespace
{

using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TTimeInput = Business_Processing::CUserProcessingPeriod::TTimeInput;
using TParameters = Business_Processing_Ins::CPelkorInsParameters;

// Gives the shortest text that reads back to the same double, whatever the locale. Two finite
// values that differ even in the last bit therefore give different text, which a fixed number of
// decimals would hide.
std::string F_number(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string F_flag(bool value)
{
    return value ? "true" : "false";
}

// The validity test comes first, so an invalid date is never handed to the adaptor. The same 7
// goes to the adaptor's set-up and to the formatting call, so change both together.
std::string F_date(const Tools_DateTime::CDateTime& date)
{
    if (!date.F_isValid())
        return "invalid";
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(7);
    std::string text;
    adaptor.F_format(date, text, 7);
    return text;
}

// The raw tick count is printed, so no rounding to seconds can hide a small difference. The unit
// is part of the text: 150 gives "150 ticks".
std::string F_span(const Tools_DateTime::CDateTimeSpan& span)
{
    return span.F_isValid() ? std::to_string(span.F_getTicks()) + " ticks" : "invalid";
}

// An undefined time is a bound left open, which is not the same as a defined time whose span is
// invalid: the first prints "open", the second "invalid".
std::string F_time(const Business_Processing::CProcessingTime& time)
{
    return time.F_isUndefined() ? "open" : F_span(time.F_getElapsedTime());
}

// A plain valid value as its number; anything else with its typed text and state.
template <class T, class TFormat>
std::string F_input(const Business_UserInterface_Text::CNumericalInput<T>& input, const TFormat& format)
{
    // The short form needs both conditions. A set input with text "1.50" and valid value 1.5
    // prints [text="1.50" set=true value=1.5 valid=true], while an input that is not set and holds
    // the same value prints just 1.5. The format function is used in both forms, so it must cope
    // with the value of an invalid input.
    if (!input.F_isSet() && input.F_isValid())
        return format(input.F_getValue());
    return "[text=\"" + input.F_getText() + "\" set=" + F_flag(input.F_isSet()) +
           " value=" + format(input.F_getValue()) + " valid=" + F_flag(input.F_isValid()) + "]";
}

std::string F_input(const TInput& input)
{
    return F_input(input, F_number);
}

// Each bound goes through the input formatting on its own, so one may be short and the other in
// brackets. A period with a plain start at 100 ticks and no end prints "100 ticks .. open".
std::string F_period(const Business_Processing::CUserProcessingPeriod& period)
{
    return F_input(period.F_getFrom(), F_time) + " .. " + F_input(period.F_getTo(), F_time);
}

// The axes are printed in index order 0, 1, 2 and without names, so the position in the line is
// what tells them apart.
std::string F_three(const Business_Installation::CThreeAxisValues& values)
{
    return F_input(values.F_getValue(0)) + " " + F_input(values.F_getValue(1)) + " " +
           F_input(values.F_getValue(2));
}

// Serves for one dump: the text and the sensor numbers pile up in members that are never cleared,
// so a second run on the same object would append to the first. It keeps a reference to the
// parameters, which must outlive it.
class CDumpWriter
{
  public:
    explicit CDumpWriter(const TParameters& parameters) : m_parameters(parameters) {}

    // The order of these calls is the order of the text, so moving one changes the dump of the
    // same parameters. No section depends on the state left by another.
    std::string F_run()
    {
        P_files();
        P_ins();
        P_sensors();
        P_mount();
        P_filter();
        P_gnss();
        P_outputs();
        return m_text.str();
    }

  private:
    void P_line(const std::string& name, const std::string& value)
    {
        m_text << name << " = " << value << '\n';
    }

    // Tells a missing file, "none", from a file for which the parameters hold no identifier,
    // "unknown". The second case points to a reference outside the set of input files.
    std::string F_fileName(const Business_Processing::CQdfDataFile* file) const
    {
        if (file == nullptr)
            return "none";
        const std::string identifier = m_parameters.F_getInputFileId(file);
        return identifier.empty() ? "unknown" : identifier;
    }

    // Joins the file's identifier and the channel label with a dot, as in "file01.Gps". A source
    // without a file still keeps its channel and prints "none.Gps".
    std::string F_source(const Business_Processing::CQdfDataSource* source) const
    {
        if (source == nullptr)
            return "none";
        return F_fileName(source->F_getDataFile()) + "." + source->F_getChannelLabel();
    }

    void P_files()
    {
        P_line("utcOrigin", F_date(m_parameters.F_getProcessingTimeReference().F_getOrigin()));
        for (const std::string& identifier : m_parameters.F_getInputFileOrder())
        {
            // Each identifier in the order list must lead to a file, since the result is
            // dereferenced at once. Going by the order list keeps the files in their given
            // sequence.
            const Business_Processing::CQdfDataFile& file = *m_parameters.F_findInputFile(identifier);
            const std::string name = "inputFile[" + identifier + "]";
            P_line(name + ".path", file.F_getPath());
            P_line(name + ".timeOffset", F_span(file.F_getTimeOffset()));
            P_line(name + ".utcOrigin", F_date(file.F_getUtcOrigin()));
            P_line(name + ".utcOriginGiven", F_flag(file.F_isUtcOriginGiven()));
            for (const auto& [channel, offset] : file.F_getChannelTimeOffsets())
                P_line(name + ".channelOffset[" + channel + "]", F_span(offset));
        }
        P_line("outputFile.path", m_parameters.F_getOutputDataFile().F_getPath());
    }

    void P_ins()
    {
        const PelkorIns::Business_Inertial::CIns& ins = m_parameters.F_getIns();
        // These settings are printed as numbers and not as names, so renumbering an enumeration
        // changes the dump even where the meaning is the same.
        P_line("ins.vehicleType", std::to_string(ins.F_getVehicleType()));
        P_line("ins.equipment", std::to_string(ins.F_getEquipment()));
        P_line("ins.accelerometer", std::to_string(ins.F_getAccelerometer()));
        P_line("ins.gyro", std::to_string(ins.F_getGyro()));
        P_line("ins.compatibilitySwitch", F_flag(ins.F_getCompatibilitySwitch()));
        P_line("ins.roughMisalignment", std::to_string(ins.F_getRoughMisalignment()));
        P_line("ins.fineMisalignment", F_three(ins.F_getFineMisalignment()));
        P_line("ins.dataSource", F_source(m_parameters.F_getInsDataSource()));
    }

    void P_sensorParameters(const std::string& name, const ::Business_Inertial::CAidingSensor& sensor)
    {
        // The filter's settings are looked up by the address of the sensor. A copy of the sensor
        // would not do as the key, so the caller passes on the reference it got from the engine's
        // sensor.
        const auto* parameters = m_parameters.F_getFilterParameters().F_getAidingSensorParameters(&sensor);
        if (parameters == nullptr)
        {
            P_line(name + ".parameters", "none");
            return;
        }
        P_line(name + ".enabled", F_flag(parameters->F_isEnabled()));
        // The line name repeats for each entry without an index. The entries are told apart by
        // their period and by their order, which is the one the filter holds them in.
        for (const auto& mode : parameters->F_getOperatingModes())
            P_line(name + ".operatingMode", F_period(*mode) + " mode=" + std::to_string(mode->F_getMode()) +
                                                " axis=" + std::to_string(mode->F_getAxis()));
        for (const auto& sd : parameters->F_getUserSds())
            P_line(name + ".userSd", F_period(*sd) + " mode=" + std::to_string(sd->F_getMode()) +
                                         " axis=" + std::to_string(sd->F_getAxis()) +
                                         " value=" + F_input(sd->F_getValue()));
        // A minimum carries an enabled flag where a user value carries a mode, so the two kinds of
        // line differ in form.
        for (const auto& sd : parameters->F_getMinimumSds())
            P_line(name + ".minimumSd", F_period(*sd) + " enabled=" + F_flag(sd->F_isEnabled()) +
                                            " axis=" + std::to_string(sd->F_getAxis()) +
                                            " value=" + F_input(sd->F_getValue()));
    }

    // Prints what every sensor has, then what its type adds. Two objects are examined: the
    // engine's sensor and the general sensor it refers to, and each cast must start from the one
    // whose class family holds the target type. The tests are separate and not a chain of else
    // branches, so one sensor can pass several and collect the lines of each.
    void P_sensor(std::size_t index, const PelkorIns::Business_Inertial::CAidingSensor& engineSensor)
    {
        const ::Business_Inertial::CAidingSensor& sensor = engineSensor.F_getSensor();
        const std::string name = "sensor[" + std::to_string(index) + "]";
        P_line(name + ".type", sensor.F_getTypeName());
        P_line(name + ".label", sensor.F_getLabel());
        P_line(name + ".location", std::to_string(sensor.F_getMountingLocation()));
        if (const auto* mounted = dynamic_cast<const ::Business_Inertial::CMountedSensor*>(&sensor))
            P_line(name + ".leverArm", F_three(mounted->F_getLeverArm()));
        // A speed sensor that is also a mounted one gets these lines after its lever arm, since
        // the earlier test does not end the search.
        if (const auto* speed = dynamic_cast<const ::Business_Inertial::CSpeedSensor*>(&sensor))
        {
            P_line(name + ".misalignment", F_three(speed->F_getMisalignment()));
            P_line(name + ".scaleFactor", F_input(speed->F_getScaleFactor()));
        }
        if (const auto* gps = dynamic_cast<const PelkorIns::Business_Inertial::CGps*>(&engineSensor))
            P_line(name + ".gnssReceiverId", std::to_string(gps->F_getGnssReceiverId()));
        if (const auto* dvl = dynamic_cast<const ::Business_Inertial::CDvl*>(&sensor))
        {
            P_line(name + ".speedBias", F_three(dvl->F_getSpeedBias()));
            // The partner is printed as its position in the dump, not as an address, which would
            // change from run to run. A partner in third place gives "sensor[2]"; a null partner,
            // or one outside the list, is not in the map and gives "none".
            const auto partner = m_indexes.find(dvl->F_getPartner());
            P_line(name + ".partner",
                   partner != m_indexes.end() ? "sensor[" + std::to_string(partner->second) + "]" : "none");
        }
        if (const auto* depth =
                dynamic_cast<const PelkorIns::Business_Inertial::CDepthSensor*>(&engineSensor))
        {
            P_line(name + ".depthSource", std::to_string(depth->F_getDepthSource()));
            P_line(name + ".depthOffset", F_number(depth->F_getDepthOffset()));
        }
        if (const auto* usbl = dynamic_cast<const ::Business_Inertial::CUsbl*>(&sensor))
            P_line(name + ".transponderCode", usbl->F_getTransponderCode());
        if (const auto* emLog = dynamic_cast<const ::Business_Inertial::CEmLog*>(&sensor))
            P_line(name + ".bias", F_input(emLog->F_getBias()));
        // This misalignment comes from the engine's object, whereas the one printed for speed
        // sensors comes from the general sensor. Both use the same line name.
        if (const auto* generic =
                dynamic_cast<const PelkorIns::Business_Inertial::CGenericSpeedSensor*>(&engineSensor))
            P_line(name + ".misalignment", F_three(generic->F_getMisalignment()));
        if (const auto* pressure =
                dynamic_cast<const PelkorIns::Business_Inertial::CAtmosphericPressureSensor*>(&engineSensor))
        {
            P_line(name + ".defaultPressure", F_number(pressure->F_getDefaultPressure()));
            P_line(name + ".absolute", F_flag(pressure->F_isAbsolute()));
        }
        // The data source is looked up with the engine's sensor, while the filter settings further
        // down need the general one. The two are not interchangeable.
        P_line(name + ".dataSource", F_source(m_parameters.F_getAidingSensorDataSource(engineSensor)));
        P_line(name + ".fedByGnssEngine", F_flag(engineSensor.F_isFedByGnssEngine()));
        P_sensorParameters(name, sensor);
    }

    // Two passes are needed because a sensor may name a partner that stands later in the list.
    // Numbering while printing would show such a partner as "none".
    void P_sensors()
    {
        std::size_t index = 0;
        for (const auto& sensor : m_parameters.F_getAidingSensors())
            m_indexes[&sensor->F_getSensor()] = index++;
        // The count starts again from 0 over the same list, so the number in a line name equals
        // the one stored in the map.
        index = 0;
        for (const auto& sensor : m_parameters.F_getAidingSensors())
            P_sensor(index++, *sensor);
    }

    // Without a mount the section is the single line "none", and the mount's data source is not
    // asked for.
    void P_mount()
    {
        const auto* mount = m_parameters.F_getGyroStabilizedMount();
        P_line("mount", mount != nullptr ? "present" : "none");
        if (mount == nullptr)
            return;
        P_line("mount.bodyLeverArm", F_three(mount->F_getBodyLeverArm()));
        P_line("mount.vehicleLeverArm", F_three(mount->F_getVehicleLeverArm()));
        P_line("mount.bodyMisalignment", F_three(mount->F_getBodyMisalignment()));
        P_line("mount.vehicleMisalignment", F_three(mount->F_getVehicleMisalignment()));
        P_line("mount.dataSource", F_source(m_parameters.F_getMountDataSource()));
    }

    void P_initialConditions(const ::Business_Processing_Ins::CInitialConditions& conditions)
    {
        P_line("initial.positionMode", std::to_string(conditions.F_getPositionMode()));
        // The three inputs are shared by the position, attitude, speed and deviation below. Each
        // group is printed only when its getter returns true, so values left from the group before
        // are not shown under the wrong name. A false result leaves the line out altogether.
        TInput first;
        TInput second;
        TInput third;
        if (conditions.F_getPosition(first, second, third))
            P_line("initial.position", F_input(first) + " " + F_input(second) + " " + F_input(third));
        P_line("initial.horizontalAccuracy", F_input(conditions.F_getHorizontalAccuracy()));
        P_line("initial.verticalAccuracy", F_input(conditions.F_getVerticalAccuracy()));
        if (conditions.F_getAttitude(first, second, third))
            P_line("initial.attitude", F_input(first) + " " + F_input(second) + " " + F_input(third));
        P_line("initial.headingAccuracy", F_input(conditions.F_getHeadingAccuracy()));
        // This input holds a flag and not a number, so it needs the formatting function given
        // explicitly.
        P_line("initial.headingAccuracyOnAzimut", F_input(conditions.F_getHeadingAccuracyOnAzimut(), F_flag));
        P_line("initial.rollPitchAccuracy", F_input(conditions.F_getRollPitchAccuracy()));
        if (conditions.F_getSpeed(first, second, third))
            P_line("initial.speed", F_input(first) + " " + F_input(second) + " " + F_input(third));
        if (conditions.F_getSpeedSd(first, second, third))
            P_line("initial.speedSd", F_input(first) + " " + F_input(second) + " " + F_input(third));
    }

    // Single settings come first, followed by the lists that hold one entry per period, per
    // profile or per name. An empty list prints nothing, so it leaves no trace in the text.
    void P_filter()
    {
        const auto& filter = m_parameters.F_getFilterParameters();
        P_line("filter.algorithm", std::to_string(filter.F_getAlgorithm()));
        P_line("filter.startingMode", std::to_string(filter.F_getStartingMode()));
        P_line("filter.initialDirection", std::to_string(filter.F_getInitialDirection()));
        P_line("filter.system", std::to_string(filter.F_getSystem()));
        P_line("filter.application", std::to_string(filter.F_getApplication()));
        P_line("filter.saturation", std::to_string(filter.F_getSaturation()));
        P_line("filter.alignmentMode", std::to_string(filter.F_getAlignmentMode()));
        P_line("filter.outOfStraightness", F_flag(filter.F_isOutOfStraightness()));
        P_line("filter.processingPeriod", F_period(filter.F_getProcessingPeriod()));
        P_initialConditions(filter.F_getInitialConditions());
        P_line("filter.verticalDeflectionCompensation",
               F_flag(filter.F_getVerticalDeflectionCompensation().F_isEnabled()));
        P_line("filter.heaveCogLeverArm", F_three(filter.F_getHeaveCalculation().F_getCogLeverArm()));
        // The current model's three inputs are printed whatever the other settings say, so a value
        // that is typed but not in use still shows.
        P_line("filter.current.sigma", F_input(filter.F_getCurrentModeling().F_getAmplitude()));
        P_line("filter.current.time", F_input(filter.F_getCurrentModeling().F_getTime()));
        P_line("filter.current.distance", F_input(filter.F_getCurrentModeling().F_getDistance()));
        P_line("filter.smoothingTime", F_input(filter.F_getSmoothingTime()));
        // Each entry puts all its settings on one line, so a changed setting shows next to the
        // period it belongs to.
        for (const auto& zupt : filter.F_getZupts())
            P_line("filter.zupt", F_period(*zupt) + " mode=" + std::to_string(zupt->F_getMode()) +
                                      " carModel=" + std::to_string(zupt->F_getCarModelSetting()) +
                                      " zuptAuto=" + std::to_string(zupt->F_getAutomaticZuptSetting()) +
                                      " modeForm=" + F_flag(zupt->F_isModeForm()));
        for (const auto& mode : filter.F_getCalibrationModes())
            P_line("filter.calibrationMode", F_period(*mode) + " mode=" + std::to_string(mode->F_getMode()));
        for (const auto& mode : filter.F_getAltitudeModes())
            P_line("filter.altitudeMode", F_period(*mode) + " mode=" + std::to_string(mode->F_getMode()));
        for (const auto& mode : filter.F_getNavigationModes())
            P_line("filter.navigationMode", F_period(*mode) + " mode=" + std::to_string(mode->F_getMode()));
        P_line("filter.waterDensity", F_number(filter.F_getWaterDensity()));
        P_line("filter.waterMethod", std::to_string(filter.F_getWaterMethod()));
        P_line("filter.interpolateProfiles", F_flag(filter.F_isInterpolateProfiles()));
        P_line("filter.profileSelection", std::to_string(filter.F_getProfileSelection()));
        // The position and date of a profile are printed beside its path, so two profiles from the
        // same database can still be told apart.
        for (const auto& profile : filter.F_getWaterDensityProfiles())
            P_line("filter.waterProfile", profile->F_getDatabasePath() +
                                              " date=" + F_date(profile->F_getDate()) +
                                              " latitude=" + F_number(profile->F_getLatitude()) +
                                              " longitude=" + F_number(profile->F_getLongitude()));
        for (const auto& [name, value] : filter.F_getAdvancedParameters())
            P_line("filter.advanced[" + name + "]", F_number(value));
    }

    // The enabled flag is just reported and does not gate the rest: paths, stations and commands
    // are printed for a disabled engine too.
    void P_gnss()
    {
        const auto& gnss = m_parameters.F_getGnssProcessingParameters();
        P_line("gnss.enabled", F_flag(gnss.F_isEnabled()));
        P_line("gnss.outputGnssPvt", F_flag(gnss.F_isOutputGnssPvt()));
        P_line("gnss.rover", gnss.F_getRoverPath());
        // The antenna's name and its east, north and up offsets share one line, which is left out
        // when no antenna is given. Zero offsets that were given therefore differ from none at
        // all.
        if (gnss.F_isRoverAntennaGiven())
            P_line("gnss.roverAntenna", gnss.F_getRoverAntennaName() + " " +
                                            F_number(gnss.F_getRoverAntennaOffsetEast()) + " " +
                                            F_number(gnss.F_getRoverAntennaOffsetNorth()) + " " +
                                            F_number(gnss.F_getRoverAntennaOffsetUp()));
        // Stations are named by their identifier and not by position, so adding one in front does
        // not rename the lines of the others.
        for (const auto& station : gnss.F_getBaseStations())
        {
            const std::string name = "gnss.baseStation[" + station->F_getIdentifier() + "]";
            P_line(name + ".path", station->F_getPath());
            P_line(name + ".label", station->F_getLabel());
            if (station->F_isPositionGiven())
                P_line(name + ".position", F_number(station->F_getLatitude()) + " " +
                                               F_number(station->F_getLongitude()) + " " +
                                               F_number(station->F_getAltitude()));
            if (station->F_isAntennaGiven())
                P_line(name + ".antenna", station->F_getAntennaName() + " " +
                                              F_number(station->F_getAntennaOffsetEast()) + " " +
                                              F_number(station->F_getAntennaOffsetNorth()) + " " +
                                              F_number(station->F_getAntennaOffsetUp()));
        }
        for (const std::string& path : gnss.F_getClockFilePaths())
            P_line("gnss.clock", path);
        for (const std::string& path : gnss.F_getEphemerisFilePaths())
            P_line("gnss.ephemeris", path);
        P_line("gnss.elevationMask", std::to_string(gnss.F_getElevationMask()));
        const auto* commands = gnss.F_getCommands();
        P_line("gnss.commands", commands != nullptr ? "present" : "none");
        // This return ends the whole section, so it works only while the commands come last. A
        // line added below would vanish for parameters without commands.
        if (commands == nullptr)
            return;
        P_line("gnss.commands.continueOnErrors", F_flag(commands->F_isContinueOnErrors()));
        for (const std::string& command : commands->F_getCommands())
            P_line("gnss.command", command);
    }

    // Outputs are named by their label, unlike the sensors, which go by number. Two outputs with
    // the same label would share their line names and differ just by order.
    void P_outputs()
    {
        P_line("heaveRequested", F_flag(m_parameters.F_isHeaveRequested()));
        for (const auto& output : m_parameters.F_getOutputs())
        {
            const std::string name = "output[" + output->F_getLabel() + "]";
            P_line(name + ".userSpeed", F_flag(output->F_isUserSpeed()));
            P_line(name + ".intermediateTrajectory", F_flag(output->F_isIntermediateTrajectory()));
            P_line(name + ".heave", std::to_string(output->F_getHeave()));
            P_line(name + ".altitudeReference", std::to_string(output->F_getAltitudeReference()));
            P_line(name + ".leverArm", F_three(output->F_getLeverArm()));
            P_line(name + ".misalignment", F_three(output->F_getMisalignment()));
            for (const auto& rate : output->F_getOutputRates())
                P_line(name + ".rate", F_period(*rate) + " value=" + F_input(rate->F_getValue()) +
                                           " synchro=" + std::to_string(rate->F_getSource()));
            // The source goes through the same text as the other data sources, so it can be
            // matched with the input files listed at the start.
            for (const auto& synchronized : output->F_getSynchronizedOutputs())
                P_line(name + ".synchronized", F_period(*synchronized) +
                                                   " source=" + F_source(synchronized->F_getDataSource()) +
                                                   " userLabel=" + synchronized->F_getUserLabel());
        }
    }

    const TParameters& m_parameters;
    // Position of each sensor in the list, keyed by address. It must be complete before the first
    // sensor is printed, and the sensors must not move meanwhile.
    std::map<const ::Business_Inertial::CAidingSensor*, std::size_t> m_indexes;
    std::ostringstream m_text;
};

} // namespace

// The writer is a temporary that lives for this one expression, so each call starts with an empty
// text and an empty sensor map.
std::string F_dumpParameters(const Business_Processing_Ins::CPelkorInsParameters& parameters)
{
    return CDumpWriter(parameters).F_run();
}

} // namespace Storage_Xml
