/*
 * Imports aiding sensors from XML into an inertial project, along with their data sources and
 * processing parameters. F_importMountedSensor serves every kind but the DVL: it builds the
 * sensor, reads the shared items, runs the kind's own reader, hands the sensor to the project, and
 * only then attaches source and parameters, which refer to the sensor by address. F_importDvl
 * repeats that order itself because one element can yield two sensors. Operating modes and
 * deviations go through F_importAidingSensorParameters. Failures return false, with the reason in
 * exception where the function takes one.
 */
#include "business/processing/user_sd.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include <array>

namespace Storage_Xml
{

namespace
{

using Business_Processing_Ins::CAidingSensorParameters;
using TInput = Business_Installation::CThreeAxisValues::TInput;
using TException = std::unique_ptr<CStorageXmlException>;

// Returns false in every case, which lets callers store the reason and fail in one return
// statement.
bool F_badValue(const std::string& name, TException& exception)
{
    exception = F_createBadElementValueException(name);
    return false;
}

bool F_badAttribute(const Platform::CXmlElement& element, const char* name, TException& exception)
{
    exception = F_createBadAttributeValueException(element, nullptr, name);
    return false;
}

// Gives a missing DVL bias real zeros, whereas a missing depth offset is set from an empty text.
void P_zero(Business_Installation::CThreeAxisValues& values)
{
    values.P_setXv1(TInput(0.0));
    values.P_setXv2(TInput(0.0));
    values.P_setXv3(TInput(0.0));
}

// An absent label is accepted and leaves the label the sensor was created with.
bool F_readLabel(const Platform::CXmlElement& element, Business_Inertial::CAidingSensor& sensor,
                 TException& exception)
{
    if (!F_hasAttribute(element, "label"))
        return true;
    std::string label;
    if (!F_getAttribute(element, "label", label))
        return F_badAttribute(element, "label", exception);
    sensor.P_setLabel(label);
    return true;
}

// Adds the error message to F_readSensorLocation, which reports just success or failure.
bool F_readLocation(const Platform::CXmlElement& element, Business_Inertial::CAidingSensor& sensor,
                    TException& exception)
{
    if (!F_readSensorLocation(element, sensor))
        return F_badAttribute(element, "location", exception);
    return true;
}

// The optional axis of a period element; all axes when absent.
bool F_readAxis(const Platform::CXmlElement& element, int32_t& axis)
{
    // The default is assigned before the attribute is tested, so an absent axis returns true with
    // all axes selected and callers need no default of their own.
    axis = Business_Processing_Ins::SensorAxis::all;
    return !F_hasAttribute(element, "axis") ||
           F_getEnumAttribute(element, "axis", axis, ReaderKeywords::s_axis, false);
}

// The sensor's source from the dataSource child of sourceParent; none without one.
bool F_importSensorSource(Business_Project::CCormalInsProject& project,
                          const Business_Inertial::CAidingSensor& sensor,
                          const Platform::CXmlElement& sourceParent, const TImportFileTable& files,
                          bool gnssEngineAllowed, const std::string& message, TException& exception)
{
    // sourceParent must be an existing element, since it is not tested here. It is the sensor
    // element for mounted sensors and the track element for a DVL.
    const Platform::CXmlElement source = sourceParent.F_getFirstChild("dataSource");
    if (source.F_isNull())
    {
        project.P_removeAidingSensorDataSource(&sensor);
        return true;
    }
    Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    // A path that resolves to a data file settles the matter: if the project then refuses the
    // channel, the import fails and the GNSS engine is not tried.
    if (F_resolveDataSourcePath(source, files, dataFile, channel))
    {
        if (project.F_setAidingSensorDataSource(&sensor, dataFile, channel) == nullptr)
            return F_badValue(message, exception);
        return true;
    }
    std::string path;
    // Reached only when the path did not resolve to a file. The text internal.gnssEngine is then
    // accepted as a source, provided the caller allows it, which F_importMountedSensor does for
    // the kind "gps" alone.
    if (gnssEngineAllowed && F_getAttribute(source, "path", path) && path == "internal.gnssEngine")
    {
        project.F_setAidingSensorGnssEngineSource(&sensor);
        return true;
    }
    return F_badValue(message, exception);
}

bool F_importSensorParameters(Business_Project::CCormalInsProject& project,
                              const Business_Inertial::CAidingSensor& sensor,
                              const Platform::CXmlElement& element, TException& exception)
{
    // The parameters are filled in a separate object and moved into the project only after
    // everything was read, so a refused child leaves the project's parameters for this sensor as
    // they were. The object is built with the sensor's address, so the sensor must already be the
    // one the project owns.
    auto parameters = std::make_unique<CAidingSensorParameters>(&sensor);
    if (!F_importAidingSensorParameters(element, *parameters, exception))
        return false;
    project.F_getVornaParameters().F_setAidingSensorParameters(std::move(parameters));
    return true;
}

// The common sequence of one mounted sensor: label, location, the kind's items, then into the
// project with its data source and processing parameters.
template <class TSensor, class TItems>
bool F_importMountedSensor(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                           const TImportFileTable& files, const std::string& kind, TException& exception,
                           TItems readItems)
{
    // Until the sensor is handed over, a failure destroys it with this unique_ptr and the project
    // stays unchanged.
    auto sensor = std::make_unique<TSensor>();
    if (!F_readLabel(element, *sensor, exception) || !F_readLocation(element, *sensor, exception))
        return false;
    if (!F_readLeverArmAttributes(element.F_getFirstChild("leverArm"), sensor->F_getLeverArm()))
        return F_badValue(kind + "/leverArm", exception);
    // The kind's reader stores its own reason in exception, so nothing is added here.
    if (!readItems(*sensor))
        return false;
    // The reference is taken before the move, which empties the unique_ptr. Moving transfers
    // ownership without relocating the object, so the reference still names the same sensor
    // afterwards.
    TSensor& added = *sensor;
    project.P_addAidingSensor(std::move(sensor));
    // The source and parameter steps need the sensor in the project, so they follow the hand-over.
    // The kind also forms the messages: "usbl" gives "usbl/dataSource".
    return F_importSensorSource(project, added, element, files, kind == "gps", kind + "/dataSource",
                                exception) &&
           F_importSensorParameters(project, added, element, exception);
}

// misalignment and scaleFactor of a speed sensor, from the element that carries them.
bool F_readSpeedItems(const Platform::CXmlElement& element, Business_Inertial::CSpeedSensor& sensor,
                      const std::string& kind, TException& exception)
{
    // Shared by the EM log, the DMI and both DVL tracks; kind serves only to prefix the error
    // messages.
    if (!F_readAngleAttributes(element.F_getFirstChild("misalignment"), sensor.F_getMisalignment()))
        return F_badValue(kind + "/misalignment", exception);
    double scaleFactor = 0.0;
    if (!F_getDoubleNodeValue(element.F_getFirstChild("scaleFactor"), scaleFactor))
        return F_badValue(kind + "/scaleFactor", exception);
    sensor.P_setScaleFactor(Business_Inertial::CSpeedSensor::TInput(scaleFactor));
    return true;
}

// For kinds with nothing of their own to read. It takes the base class by reference, so one
// function fits both the GPS and the range meter.
bool F_noItems(Business_Inertial::CMountedSensor&)
{
    return true;
}

} // namespace

// Without a location attribute the position in the file decides: if the sensor's parent also holds
// a gyroStabilizedMount, the sensor is on the platform, otherwise on the vehicle. An explicit
// location overrides this.
bool F_readSensorLocation(const Platform::CXmlElement& element, Business_Inertial::CAidingSensor& sensor)
{
    const bool mounted = !element.F_getParent().F_getFirstChild("gyroStabilizedMount").F_isNull();
    int32_t location = mounted ? Business_Inertial::CAidingSensor::s_locationGyroStabilizedPlatform
                               : Business_Inertial::CAidingSensor::s_locationVehicle;
    // The platform is accepted only when a mount exists. The reverse is allowed: a sensor may be
    // given as on the vehicle although a mount is present. The sensor is not touched on refusal.
    if (F_hasAttribute(element, "location") &&
        (!F_getEnumAttribute(element, "location", location, ReaderKeywords::s_location, false) ||
         (location == Business_Inertial::CAidingSensor::s_locationGyroStabilizedPlatform && !mounted)))
        return false;
    sensor.P_setMountingLocation(location);
    return true;
}

// The attributes are all read before F_addOperatingMode is called, so a bad one adds no period.
// The mode is set afterwards on the object the adder returns.
bool F_importOperatingMode(const Platform::CXmlElement& element, CAidingSensorParameters& parameters)
{
    Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    int32_t axis = 0;
    if (!F_readPeriodAttributes(element, period) ||
        !F_getEnumAttribute(element, "mode", mode, ReaderKeywords::s_operatingMode, false) ||
        !F_readAxis(element, axis))
        return false;
    Business_Processing_Ins::COperatingMode* added = parameters.F_addOperatingMode(axis, period);
    if (added == nullptr)
        return false;
    added->P_setMode(mode);
    return true;
}

// Follows the same read, add, set order as F_importOperatingMode, but whether value is required
// depends on the mode.
bool F_importUserSd(const Platform::CXmlElement& element, CAidingSensorParameters& parameters)
{
    Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    int32_t axis = 0;
    if (!F_readPeriodAttributes(element, period) ||
        !F_getEnumAttribute(element, "mode", mode, ReaderKeywords::s_userSdMode, false) ||
        !F_readAxis(element, axis))
        return false;
    // Raw data takes its deviations from the data: the file gives no value then.
    double value = 0.0;
    // With raw data and no value attribute the read is skipped and 0.0 is stored. If the attribute
    // is there it must still be readable, even though the mode does not need it.
    const bool needsValue = mode != Business_Processing_Ins::CUserSd::s_modeRawData;
    if ((needsValue || F_hasAttribute(element, "value")) && !F_getDoubleAttribute(element, "value", value))
        return false;
    Business_Processing_Ins::CUserSd* added = parameters.F_addUserSd(axis, period);
    if (added == nullptr)
        return false;
    added->P_setMode(mode);
    added->P_setValue(Business_Processing_Ins::CUserSd::TInput(value));
    return true;
}

// Here value is required for every entry, while enabled may be left out and then counts as true; a
// minimum can thus be kept in the file but switched off.
bool F_importMinimumSd(const Platform::CXmlElement& element, CAidingSensorParameters& parameters)
{
    Business_Processing::CUserProcessingPeriod period;
    bool enabled = true;
    int32_t axis = 0;
    double value = 0.0;
    if (!F_readPeriodAttributes(element, period) ||
        (F_hasAttribute(element, "enabled") && !F_getBoolAttribute(element, "enabled", enabled)) ||
        !F_readAxis(element, axis) || !F_getDoubleAttribute(element, "value", value))
        return false;
    Business_Processing_Ins::CMinimumSd* added = parameters.F_addMinimumSd(axis, period);
    if (added == nullptr)
        return false;
    added->P_setEnabled(enabled);
    added->P_setValue(Business_Processing_Ins::CMinimumSd::TInput(value));
    return true;
}

// Writes into the object it is given and may stop halfway, which is why F_importSensorParameters
// passes one that is not yet in the project. For a DVL, element is the track, so each track has
// its own switch and periods.
bool F_importAidingSensorParameters(const Platform::CXmlElement& element, CAidingSensorParameters& parameters,
                                    TException& exception)
{
    bool enabled = true;
    if (F_hasAttribute(element, "enabled") && !F_getBoolAttribute(element, "enabled", enabled))
        return F_badAttribute(element, "enabled", exception);
    parameters.P_setEnabled(enabled);
    for (const Platform::CXmlElement& child : element.F_getChildren("operatingMode"))
        if (!F_importOperatingMode(child, parameters))
            return F_badValue("operatingMode", exception);
    for (const Platform::CXmlElement& child : element.F_getChildren("userSd"))
        if (!F_importUserSd(child, parameters))
            return F_badValue("userSd", exception);
    for (const Platform::CXmlElement& child : element.F_getChildren("minimumSd"))
        if (!F_importMinimumSd(child, parameters))
            return F_badValue("minimumSd", exception);
    return true;
}

// The kind string is more than a message prefix here: "gps" is what F_importMountedSensor compares
// to allow the internal GNSS engine as a source.
bool F_importGps(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TImportFileTable& files, TException& exception)
{
    return F_importMountedSensor<Business_Inertial::CGps>(project, element, files, "gps", exception,
                                                          &F_noItems);
}

bool F_importRangeMeter(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                        const TImportFileTable& files, TException& exception)
{
    return F_importMountedSensor<Business_Inertial::CRangeMeter>(project, element, files, "rangeMeter",
                                                                 exception, &F_noItems);
}

// The source attribute is checked before any sensor is created. The lambda then sets it only if it
// was given, so an absent attribute keeps the depth source of a new sensor.
bool F_importDepthSensor(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                         const TImportFileTable& files, TException& exception)
{
    int32_t source = 0;
    const bool sourceGiven = F_hasAttribute(element, "source");
    if (sourceGiven && !F_getEnumAttribute(element, "source", source, ReaderKeywords::s_depthSource, false))
        return F_badAttribute(element, "source", exception);
    return F_importMountedSensor<Business_Inertial::CDepthSensor>(
        project, element, files, "depthSensor", exception,
        [&](Business_Inertial::CDepthSensor& sensor)
        {
            if (sourceGiven)
                sensor.P_setDepthSource(source);
            // A missing offset is recorded from an empty text and not as 0.0, so it stays apart
            // from an offset given as zero.
            const Platform::CXmlElement offset = element.F_getFirstChild("offset");
            double value = 0.0;
            if (offset.F_isNull())
                sensor.P_setDepthOffset(Business_Inertial::CDepthSensor::TInput(std::string()));
            else if (!F_getDoubleNodeValue(offset, value))
                return F_badValue("depthSensor/offset", exception);
            else
                sensor.P_setDepthOffset(Business_Inertial::CDepthSensor::TInput(value));
            return true;
        });
}

bool F_importUsbl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  const TImportFileTable& files, TException& exception)
{
    return F_importMountedSensor<Business_Inertial::CUsbl>(
        project, element, files, "usbl", exception,
        [&](Business_Inertial::CUsbl& sensor)
        {
            // The code is optional: when it is missing, text stays empty and is set as such. A
            // code element whose text cannot be read is an error.
            const Platform::CXmlElement code = element.F_getFirstChild("transponderCode");
            std::string text;
            if (!code.F_isNull() && !F_getNodeText(code, text))
                return F_badValue("usbl/transponderCode", exception);
            sensor.P_setTransponderCode(text);
            return true;
        });
}

bool F_importEmLog(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                   const TImportFileTable& files, TException& exception)
{
    return F_importMountedSensor<Business_Inertial::CEmLog>(
        project, element, files, "emLog", exception,
        [&](Business_Inertial::CEmLog& sensor)
        {
            // F_readSpeedItems has stored its reason already, so its failure is just passed on.
            if (!F_readSpeedItems(element, sensor, "emLog", exception))
                return false;
            // The bias is optional and counts as 0.0 when missing, unlike the depth sensor's
            // offset.
            const Platform::CXmlElement bias = element.F_getFirstChild("bias");
            double value = 0.0;
            if (!bias.F_isNull() && !F_getDoubleNodeValue(bias, value))
                return F_badValue("emLog/bias", exception);
            sensor.P_setBias(Business_Inertial::CEmLog::TInput(value));
            return true;
        });
}

// A DMI needs nothing beyond the speed items, so the lambda only binds the element and the message
// prefix.
bool F_importDmi(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TImportFileTable& files, TException& exception)
{
    return F_importMountedSensor<Business_Inertial::CDmi>(
        project, element, files, "dmi", exception,
        [&](Business_Inertial::CDmi& sensor) { return F_readSpeedItems(element, sensor, "dmi", exception); });
}

// One dvl element gives a sensor for each track it contains, so none, one or two are added. Label,
// location, lever arm, misalignment, scale factor and bias come from the dvl element and are equal
// for both; data source and processing parameters come from the track. Without either track the
// import succeeds and adds nothing.
bool F_importDvl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TImportFileTable& files, TException& exception)
{
    // Read once before the loop, so a refused label fails the import before any track is added.
    std::string label;
    const bool labelGiven = F_hasAttribute(element, "label");
    if (labelGiven && !F_getAttribute(element, "label", label))
        return F_badAttribute(element, "label", exception);
    // Non-owning pointers by track index, null for a track that is missing. They are kept for the
    // link after the loop, when the project already owns the sensors.
    std::array<Business_Inertial::CDvl*, 2> created{};
    const std::array<std::pair<const char*, int32_t>, 2> tracks{
        {{"bottomTrack", Business_Inertial::CDvl::s_trackBottom},
         {"waterTrack", Business_Inertial::CDvl::s_trackWater}}};
    // The bottom track is handled first. If the water track is then refused, the bottom track is
    // already in the project.
    for (std::size_t index = 0; index < tracks.size(); ++index)
    {
        const Platform::CXmlElement track = element.F_getFirstChild(tracks[index].first);
        if (track.F_isNull())
            continue;
        auto sensor = std::make_unique<Business_Inertial::CDvl>();
        sensor->P_setTrack(tracks[index].second);
        if (labelGiven)
            sensor->P_setLabel(label);
        // The location is worked out from the dvl element, not the track, because the search for a
        // mount looks among the children of the element's parent.
        if (!F_readLocation(element, *sensor, exception))
            return false;
        if (!F_readLeverArmAttributes(element.F_getFirstChild("leverArm"), sensor->F_getLeverArm()))
            return F_badValue("dvl/leverArm", exception);
        if (!F_readSpeedItems(element, *sensor, "dvl", exception))
            return false;
        const Platform::CXmlElement bias = element.F_getFirstChild("bias");
        if (bias.F_isNull())
            P_zero(sensor->F_getSpeedBias());
        else if (!F_readXsAttributes(bias, sensor->F_getSpeedBias()))
            return F_badValue("dvl/bias", exception);
        // The address is saved before the move, since sensor is null afterwards while the object
        // itself stays where it was.
        created[index] = sensor.get();
        project.P_addAidingSensor(std::move(sensor));
        // A DVL may not use the internal GNSS engine, hence the false. The message carries the
        // track name, for example "bottomTrack/dataSource".
        if (!F_importSensorSource(project, *created[index], track, files, false,
                                  std::string(tracks[index].first) + "/dataSource", exception) ||
            !F_importSensorParameters(project, *created[index], track, exception))
            return false;
    }
    // The link needs both sensors, so it waits until the loop has ended and is left out when the
    // file has a single track. It is made from index 0, the bottom track, to the water track.
    if (created[0] != nullptr && created[1] != nullptr)
        created[0]->P_linkWith(created[1]);
    return true;
}

} // namespace Storage_Xml
