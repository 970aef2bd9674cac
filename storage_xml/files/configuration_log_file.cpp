/*
 * Builds a new project from a decoder's "configurationLog" document, taking the last
 * "insConfiguration" it holds. F_loadConfiguration empties the initial conditions, applies
 * identification, system configuration and mount, then adds the sensors whose data the log reports
 * as received. Sensors enter the project through P_register, which gives the project ownership,
 * creates the processing parameters and notes the decoded channel in the data source map under the
 * sensor's raw pointer. The map is therefore usable only while the project lives, and
 * F_loadConfigurationLog empties it whenever it returns no project. The loaders answer false on
 * refusal, with the reason in the exception where they take one.
 */
#include "storage_xml/files/configuration_log_file.h"

#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/gyro_stabilized_mount.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <type_traits>

namespace Storage_Xml
{

namespace
{

using Business_Project::CCormalInsProject;
using TException = std::unique_ptr<CStorageXmlException>;
using TInput = Business_Installation::CThreeAxisValues::TInput;

// The filter's system from the decoder's vehicle dynamics; rail is the code 5 the decoder
// writes for rail vehicles.
const Business::_S_codeKeyword vehicleDynamics[] = {{0, "default", nullptr}, {1, "maritime", nullptr},
                                                    {2, "hydro", nullptr},   {3, "land", nullptr},
                                                    {4, "air", nullptr},     {5, "rail", nullptr}};
const Business::TCodeKeywords s_vehicleDynamics(vehicleDynamics);

// Made from an empty text and not from 0.0, so a field the log does not give is not entered as a
// measured zero.
TInput F_emptied()
{
    return TInput(std::string());
}

// Called before the log's values are read, so that defaults from a constructor are not mistaken
// for values of the log.
void P_empty(Business_Installation::CThreeAxisValues& values)
{
    values.P_setXv1(F_emptied());
    values.P_setXv2(F_emptied());
    values.P_setXv3(F_emptied());
}

// Stores the error for the named element and answers false, which lets a loader refuse in a single
// return statement.
bool F_badValue(const std::string& name, TException& exception)
{
    exception = F_createBadElementValueException(name);
    return false;
}

// Reads three attributes into the three axes in the order of names. All are read before one is
// stored, so a missing or bad one leaves values and nonZero as they were.
bool F_readThree(const Platform::CXmlElement& element, const std::array<const char*, 3>& names, bool& nonZero,
                 Business_Installation::CThreeAxisValues& values)
{
    std::array<double, 3> read{};
    for (std::size_t index = 0; index < names.size(); ++index)
        if (!F_getDoubleAttribute(element, names[index], read[index]))
            return false;
    // An exact comparison without a tolerance: 0, 0, 0.001 counts as non-zero.
    // F_loadLogOutputLeverArm relies on this to decide whether an output exists.
    nonZero = read[0] != 0.0 || read[1] != 0.0 || read[2] != 0.0;
    values.P_setXv1(TInput(read[0]));
    values.P_setXv2(TInput(read[1]));
    values.P_setXv3(TInput(read[2]));
    return true;
}

// A sensor's flag: an attribute in the logs of some decoders, a child element in the decoder's own
// ("<dataReceived>yes</dataReceived>"); false when absent or not a flag.
bool F_readFlag(const Platform::CXmlElement& element, const char* name, bool& value)
{
    return F_getBoolAttributeOrChild(element, name, value);
}

// Hands a finished sensor to the project. The parameters are created for the sensor after the
// project owns it, and F_loadLogDvl looks them up straight after this call.
void P_register(CCormalInsProject& project, std::unique_ptr<Business_Inertial::CAidingSensor> sensor,
                TLogDataSources& dataSources, const std::string& channel)
{
    // The address is taken before the move, which leaves the smart pointer empty; the object
    // itself stays where it is, so the pointer remains good as map key.
    Business_Inertial::CAidingSensor* added = sensor.get();
    project.P_addAidingSensor(std::move(sensor));
    project.F_getVornaParameters().F_setAidingSensorParameters(
        std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(added));
    // "DEPTH" is stored as "main.DEPTH". An empty channel makes no entry at all, which is how the
    // first GPS is marked.
    if (!channel.empty())
        dataSources[added] = "main." + channel;
}

// The lever arm (and for speed sensors the misalignment and scale factor) of a sensor element.
bool F_readSensorValues(Business_Inertial::CMountedSensor& sensor, const Platform::CXmlElement& element,
                        bool speedValues, const std::string& kind, TException& exception)
{
    // F_loadLogLeverArm and F_loadLogMisalignment need a place for this answer, but it plays no
    // part for a sensor: an all-zero lever arm is stored like any other.
    bool nonZero = false;
    // Emptied even when the element has no "leverArm", so such a sensor ends with empty values and
    // still loads.
    P_empty(sensor.F_getLeverArm());
    const Platform::CXmlElement leverArm = element.F_getFirstChild("leverArm");
    if (!leverArm.F_isNull() && !F_loadLogLeverArm(leverArm, nonZero, sensor.F_getLeverArm()))
        return F_badValue(kind + "/leverArm", exception);
    // The cast gives null for a sensor that is not a speed sensor, and together with speedValues
    // it ends the reading after the lever arm.
    auto* speedSensor = dynamic_cast<Business_Inertial::CSpeedSensor*>(&sensor);
    if (!speedValues || speedSensor == nullptr)
        return true;
    // Missing speed values are no error and leave what the sensor already has. They are not
    // emptied here; F_loadLogDvl does that for its own sensors before it calls.
    const Platform::CXmlElement misalignment = element.F_getFirstChild("misalignment");
    if (!misalignment.F_isNull() &&
        !F_loadLogMisalignment(misalignment, nonZero, speedSensor->F_getMisalignment()))
        return F_badValue(kind + "/misalignment", exception);
    const Platform::CXmlElement scaleFactor = element.F_getFirstChild("scaleFactor");
    double value = 0.0;
    if (!scaleFactor.F_isNull())
    {
        // The kind goes into the error, so a bad value in an EM log is reported as
        // "emLog/scaleFactor".
        if (!F_getDoubleNodeValue(scaleFactor, value))
            return F_badValue(kind + "/scaleFactor", exception);
        speedSensor->P_setScaleFactor(Business_Inertial::CSpeedSensor::TInput(value));
    }
    return true;
}

// The common body of the loaders that make one sensor from one element. The sensor stays in the
// local pointer until all its values have been read, so a refusal destroys it and leaves project
// and map untouched.
template <class TSensor>
bool F_loadSingleSensor(CCormalInsProject& project, const Platform::CXmlElement& element,
                        TLogDataSources& dataSources, const std::string& label,
                        const std::vector<std::string>& channels, bool speedValues, const std::string& kind,
                        TException& exception)
{
    auto sensor = std::make_unique<TSensor>();
    sensor->P_setLabel(label);
    if (!F_readSensorValues(*sensor, element, speedValues, kind, exception))
        return false;
    // Resolved at compile time, so the other sensor types need no P_setTransponderCode. A USBL
    // without the attribute is still loaded and keeps the code it was built with.
    if constexpr (std::is_same_v<TSensor, Business_Inertial::CUsbl>)
    {
        std::string code;
        if (F_getAttribute(element, "transponderId", code))
            sensor->P_setTransponderCode(code);
    }
    // Only the first channel counts for a single sensor; an empty list becomes an empty channel
    // and so no entry in the map.
    P_register(project, std::move(sensor), dataSources, channels.empty() ? std::string() : channels.front());
    return true;
}

using TSensorLoader = bool (*)(CCormalInsProject&, const Platform::CXmlElement&, TLogDataSources&,
                               const std::string&, const std::vector<std::string>&, TException&);

// One accepted id of a numbered element, with the label and the channels its sensor receives. An
// id that has no row is not loaded.
struct _S_numberedSensor
{
    const char* m_element;
    int32_t m_id;
    const char* m_label;
    std::vector<std::string> m_channels;
};

// The first GPS has no source: the engine reads the decoded file's "GPS_1" for it.
const std::vector<_S_numberedSensor> s_gpsRows{{"gps", 1, "gps1", {}}, {"gps", 2, "gps2", {"GPS_2"}}};

// The sensors of one kind with an id, in document order within the kind.
bool F_loadNumberedSensors(CCormalInsProject& project, const Platform::CXmlElement& configuration,
                           const char* name, const std::vector<_S_numberedSensor>& rows, TSensorLoader load,
                           TLogDataSources& dataSources, TException& exception)
{
    // An element whose id or flag does not read is skipped in the same way as one whose data was
    // not received; none of these refuses the log.
    for (const Platform::CXmlElement& element : configuration.F_getChildren(name))
    {
        int32_t id = 0;
        bool received = false;
        if (!F_getIntAttribute(element, "id", id) || !F_readFlag(element, "dataReceived", received) ||
            !received)
            continue;
        // A "usbl" with id 4 meets no row and is passed over. Two elements with the same id both
        // load, since nothing records the ids already used.
        for (const _S_numberedSensor& row : rows)
            if (row.m_id == id &&
                !load(project, element, dataSources, row.m_label, row.m_channels, exception))
                return false;
    }
    return true;
}

// Each accepted element becomes two linked sensors, one per track, in F_loadLogDvl. Here only the
// label, the two channels and whether the element counts at all are settled.
bool F_loadDvls(CCormalInsProject& project, const Platform::CXmlElement& configuration,
                TLogDataSources& dataSources, TException& exception)
{
    for (const Platform::CXmlElement& element : configuration.F_getChildren("dvl"))
    {
        int32_t id = 0;
        std::vector<std::string> channels;
        std::string label;
        // A readable id tells the numbered form from the older one. With id 2 the label is "dvl2"
        // and the channels are "DVL_BT_2" and "DVL_WT_2".
        if (F_getIntAttribute(element, "id", id))
        {
            bool bottom = false;
            bool water = false;
            const bool bottomRead = F_readFlag(element, "btDataReceived", bottom);
            const bool waterRead = F_readFlag(element, "wtDataReceived", water);
            // One received track is enough to load both sensors: bottom "yes" and water "no"
            // passes, both "no" does not. The track without data is switched off later.
            if ((id != 1 && id != 2) || !(bottomRead || waterRead) || !(bottom || water))
                continue;
            label = "dvl" + std::to_string(id);
            channels = {"DVL_BT_" + std::to_string(id), "DVL_WT_" + std::to_string(id)};
        }
        else
        {
            // Older logs: one dvl without a number and one flag for both tracks.
            bool received = false;
            if (!F_readFlag(element, "dataReceived", received) || !received)
                continue;
            label = "dvl";
            // The order is bottom, then water, as F_loadLogDvl matches channels to tracks by
            // index.
            channels = {"DVL_BT", "DVL_WT"};
        }
        if (!F_loadLogDvl(project, element, dataSources, label, channels, exception))
            return false;
    }
    return true;
}

// depth, lbl and dmi: the first element of the name only.
bool F_loadSoleSensor(CCormalInsProject& project, const Platform::CXmlElement& configuration,
                      const char* name, const char* label, const char* channel, TSensorLoader load,
                      TLogDataSources& dataSources, TException& exception)
{
    const Platform::CXmlElement element = configuration.F_getFirstChild(name);
    bool received = false;
    // Nothing to load counts as success; false would break the chain of loaders in
    // F_loadConfiguration and refuse the whole log.
    if (element.F_isNull() || !F_readFlag(element, "dataReceived", received) || !received)
        return true;
    return load(project, element, dataSources, label, {channel}, exception);
}

// Runs before the system configuration is read, because an "initialPosition" there fills the
// position; run afterwards, this would wipe it.
void P_resetInitialConditions(Business_Processing_Ins::CInitialConditions& conditions)
{
    conditions.P_setPositionMode(Business_Processing_Ins::CInitialConditions::s_positionAutomatic);
    conditions.P_setPosition(F_emptied(), F_emptied(), F_emptied());
    conditions.P_setHorizontalAccuracy(F_emptied());
    conditions.P_setVerticalAccuracy(F_emptied());
    conditions.P_setAttitude(F_emptied(), F_emptied(), F_emptied());
    conditions.P_setHeadingAccuracy(F_emptied());
    conditions.P_setRollPitchAccuracy(F_emptied());
    conditions.P_setSpeed(F_emptied(), F_emptied(), F_emptied());
    conditions.P_setSpeedSd(F_emptied(), F_emptied(), F_emptied());
}

// The steps stop at the first refusal, and what earlier steps put into the project stays there.
// That is harmless only because the caller discards the project when this answers false.
bool F_loadConfiguration(CCormalInsProject& project, const Platform::CXmlElement& configuration,
                         TLogDataSources& dataSources, TException& exception)
{
    P_resetInitialConditions(project.F_getVornaParameters().F_getInitialConditions());
    const Platform::CXmlElement identification = configuration.F_getFirstChild("systemIdentification");
    if (!identification.F_isNull() && !F_loadLogSystemIdentification(identification, project, exception))
        return false;
    const Platform::CXmlElement systemConfiguration = configuration.F_getFirstChild("systemConfiguration");
    if (!systemConfiguration.F_isNull() &&
        !F_loadLogSystemConfiguration(project, systemConfiguration, exception))
        return false;
    const Platform::CXmlElement mount = configuration.F_getFirstChild("gyroStabilizedMount");
    std::string mountFlag;
    // The text is fetched first and converted second, so that an absent flag and an unreadable one
    // can be told apart. An absent one means no mount; an unreadable one refuses the log, whereas
    // for a sensor it just skips the element.
    if (!mount.F_isNull() && F_getAttributeOrChildText(mount, "dataReceived", mountFlag))
    {
        bool received = false;
        if (!F_textToBool(mountFlag, received))
        {
            // The flag may come from an attribute or from a child element, and the error names the
            // one it was found in.
            exception = F_hasAttribute(mount, "dataReceived")
                            ? F_createBadAttributeValueException(mount, nullptr, "dataReceived")
                            : F_createBadElementValueException("gyroStabilizedMount/dataReceived");
            return false;
        }
        if (received)
            project.P_setGyroStabilizedMount(std::make_unique<Business_Inertial::CGyroStabilizedMount>());
    }
    // The third GPS ("manual"), a fourth USBL or a third EM log are passed over.
    return F_loadNumberedSensors(project, configuration, "gps", s_gpsRows, &F_loadLogGps, dataSources,
                                 exception) &&
           F_loadDvls(project, configuration, dataSources, exception) &&
           F_loadSoleSensor(project, configuration, "depth", "depth", "DEPTH", &F_loadLogDepthSensor,
                            dataSources, exception) &&
           F_loadSoleSensor(project, configuration, "lbl", "lbl", "LBL", &F_loadLogRangeMeter, dataSources,
                            exception) &&
           F_loadNumberedSensors(project, configuration, "usbl",
                                 {{"usbl", 1, "usbl1", {"USBL_1"}},
                                  {"usbl", 2, "usbl2", {"USBL_2"}},
                                  {"usbl", 3, "usbl3", {"USBL_3"}}},
                                 &F_loadLogUsbl, dataSources, exception) &&
           F_loadNumberedSensors(
               project, configuration, "emLog",
               {{"emLog", 1, "em-log1", {"EM_LOG_1"}}, {"emLog", 2, "em-log2", {"EM_LOG_2"}}},
               &F_loadLogEmLog, dataSources, exception) &&
           F_loadSoleSensor(project, configuration, "dmi", "dmi", "DMI", &F_loadLogDmi, dataSources,
                            exception);
}

// Called from an exception handler, so nothing may leave it. If building the error fails in turn,
// for instance for want of memory, the caller gets no project and no reason.
void P_setFailure(TException& exception, const std::string& message) noexcept
{
    try
    {
        exception = std::make_unique<CStorageXmlException>(message);
    }
    catch (...)
    {
        exception.reset();
    }
}

} // namespace

// Null without a reason is a possible answer: it is given for a document with another root, with
// no root, or without an "insConfiguration". Callers must not take an empty exception for success
// and have to test the returned project.
std::unique_ptr<CCormalInsProject> F_loadConfigurationLog(const std::string& path,
                                                          TLogDataSources& dataSources, TException& exception)
{
    exception.reset();
    // Emptied at the start too, which is why the early returns below need no clearing of their
    // own.
    dataSources.clear();
    // The map refers to the project's sensors: it is emptied with every project not handed back.
    try
    {
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        const Platform::CXmlElement root = document->F_getRoot();
        if (root.F_isNull() || root.F_getName() != "configurationLog")
            return nullptr;
        // A log may hold several configurations. The last in document order is used, so of three
        // the first two are ignored entirely.
        const std::vector<Platform::CXmlElement> configurations = root.F_getChildren("insConfiguration");
        if (configurations.empty())
            return nullptr;
        auto project = std::make_unique<CCormalInsProject>();
        // On a refusal the new project is destroyed at the end of this block with its sensors, and
        // control goes on to the clearing of the map below.
        if (F_loadConfiguration(*project, configurations.back(), dataSources, exception))
            return project;
    }
    catch (const CDomException& error)
    {
        // Building the error can itself throw, and a second exception must not escape from this
        // handler. In that case the reason is dropped and null is still returned.
        try
        {
            exception = std::make_unique<CStorageXmlException>(error);
        }
        catch (...)
        {
            exception.reset();
        }
    }
    catch (const std::exception& error)
    {
        P_setFailure(exception, error.what());
    }
    // Reached after a refusal or a caught exception. Entries made by then would have keys that
    // point to destroyed sensors.
    dataSources.clear();
    return nullptr;
}

// Adds GPS sensors to an existing project from the names of decoded channels alone, without an XML
// element. The map is added to and not cleared. "GPS_1" yields "gps1" without a map entry, and
// "GPS_2" yields "gps2" with the source "main.GPS_2".
void P_addLogGpsOfChannels(CCormalInsProject& project, const std::vector<std::string>& channels,
                           TLogDataSources& dataSources)
{
    for (const _S_numberedSensor& row : s_gpsRows)
    {
        // Each GPS of the log has the decoded channel "GPS_<id>".
        if (std::find(channels.begin(), channels.end(), "GPS_" + std::to_string(row.m_id)) == channels.end())
            continue;
        auto gps = std::make_unique<Business_Inertial::CGps>();
        gps->P_setLabel(row.m_label);
        // No element supplies a lever arm here, so it is left empty, as F_readSensorValues does
        // for a sensor without one.
        P_empty(gps->F_getLeverArm());
        P_register(project, std::move(gps), dataSources,
                   row.m_channels.empty() ? std::string() : row.m_channels.front());
    }
}

// Without the attribute the project keeps the system it was built with. A value that is present
// but not accepted refuses the log.
bool F_loadLogSystemIdentification(const Platform::CXmlElement& element, CCormalInsProject& project,
                                   TException& exception)
{
    if (!F_hasAttribute(element, "vehicleDynamics"))
        return true;
    int32_t system = 0;
    if (!F_getEnumAttribute(element, "vehicleDynamics", system, s_vehicleDynamics, true))
    {
        exception = F_createBadAttributeValueException(element, nullptr, "vehicleDynamics");
        return false;
    }
    // The number stored is the code from the table above, so "land" stores 3.
    project.F_getVornaParameters().P_setSystem(system);
    return true;
}

// Each child is optional, but one that is present must read completely. Values are stored as they
// come, so a refusal at a later child leaves the earlier ones in the project.
bool F_loadLogSystemConfiguration(CCormalInsProject& project, const Platform::CXmlElement& element,
                                  TException& exception)
{
    Business_Inertial::CIns& ins = project.F_getIns();
    int32_t rough = 0;
    const Platform::CXmlElement roughElement = element.F_getFirstChild("roughMisalignment");
    if (!roughElement.F_isNull() &&
        !F_getEnumNodeValue(roughElement, rough, ParameterKeywords::s_roughMisalignment, true))
        return F_badValue("roughMisalignment", exception);
    // Set even when the element is absent, in which case the code is 0. The fine misalignment
    // below differs: without its element it is left alone.
    ins.P_setRoughMisalignment(rough);
    bool nonZero = false;
    const Platform::CXmlElement fine = element.F_getFirstChild("fineMisalignment");
    if (!fine.F_isNull() && !F_loadLogMisalignment(fine, nonZero, ins.F_getFineMisalignment()))
        return F_badValue("fineMisalignment", exception);
    // The element name in the log and the label of the output it creates. A refusal reports the
    // element name, not the label.
    const std::pair<const char*, const char*> outputs[] = {{"primaryLeverArm", "primary"},
                                                           {"secondaryLeverArm-A", "secondary-A"},
                                                           {"secondaryLeverArm-B", "secondary-B"},
                                                           {"secondaryLeverArm-C", "secondary-C"}};
    for (const auto& [name, label] : outputs)
    {
        const Platform::CXmlElement leverArm = element.F_getFirstChild(name);
        if (!leverArm.F_isNull() && !F_loadLogOutputLeverArm(leverArm, label, project))
            return F_badValue(name, exception);
    }
    const Platform::CXmlElement cog = element.F_getFirstChild("cogLeverArm");
    // The centre of gravity arm belongs to the heave calculation and is stored even when all zero,
    // unlike the output lever arms.
    if (!cog.F_isNull() &&
        !F_loadLogLeverArm(cog, nonZero,
                           project.F_getVornaParameters().F_getHeaveCalculation().F_getCogLeverArm()))
        return F_badValue("cogLeverArm", exception);
    const Platform::CXmlElement current = element.F_getFirstChild("currentModelling");
    if (!current.F_isNull() &&
        !F_loadLogCurrentModelling(current, project.F_getVornaParameters().F_getCurrentModeling()))
        return F_badValue("currentModelling", exception);
    // Fills the position that P_resetInitialConditions emptied earlier; without this element it
    // stays empty.
    const Platform::CXmlElement position = element.F_getFirstChild("initialPosition");
    if (!position.F_isNull() &&
        !F_loadLogInitialPosition(position, project.F_getVornaParameters().F_getInitialConditions()))
        return F_badValue("initialPosition", exception);
    return true;
}

// Reads into a local lever arm first, since the output is created only once the values are known
// to be wanted.
bool F_loadLogOutputLeverArm(const Platform::CXmlElement& element, const std::string& label,
                             CCormalInsProject& project)
{
    Business_Installation::CLeverArm leverArm;
    bool nonZero = false;
    if (!F_loadLogLeverArm(element, nonZero, leverArm))
        return false;
    // Three zeros mean that the output is not in use: no output is added, and that is a success.
    // With 0, 0, 1.5 the output is created.
    if (!nonZero)
        return true;
    Business_Processing_Ins::COutputParameters* output = project.F_addOutput(label);
    // An output the project does not hand out is a refusal, which the caller reports under the
    // lever arm's element name.
    if (output == nullptr)
        return false;
    // Axis indexes 0, 1 and 2 correspond to xv1, xv2 and xv3.
    output->F_getLeverArm().P_setXv1(leverArm.F_getValue(0));
    output->F_getLeverArm().P_setXv2(leverArm.F_getValue(1));
    output->F_getLeverArm().P_setXv3(leverArm.F_getValue(2));
    return true;
}

bool F_loadLogLeverArm(const Platform::CXmlElement& element, bool& nonZero,
                       Business_Installation::CLeverArm& leverArm)
{
    return F_readThree(element, {"xv1", "xv2", "xv3"}, nonZero, leverArm);
}

// The order matters: heading goes to the first axis, roll to the second and pitch to the third.
bool F_loadLogMisalignment(const Platform::CXmlElement& element, bool& nonZero,
                           Business_Installation::CMisalignment& misalignment)
{
    return F_readThree(element, {"heading", "roll", "pitch"}, nonZero, misalignment);
}

// The values are the texts of three child elements, not attributes as in the lever arms. The
// position is set only after all three have read, so it is never half filled.
bool F_loadLogInitialPosition(const Platform::CXmlElement& element,
                              Business_Processing_Ins::CInitialConditions& conditions)
{
    std::array<double, 3> values{};
    const std::array<const char*, 3> names{"latitude", "longitude", "altitude"};
    for (std::size_t index = 0; index < names.size(); ++index)
        if (!F_getDoubleNodeValue(element.F_getFirstChild(names[index]), values[index]))
            return false;
    conditions.P_setPosition(TInput(values[0]), TInput(values[1]), TInput(values[2]));
    return true;
}

// Amplitude and time are both mandatory, and neither is stored unless both read.
bool F_loadLogCurrentModelling(const Platform::CXmlElement& element,
                               Business_Processing_Ins::CCurrentModeling& current)
{
    double amplitude = 0.0;
    double time = 0.0;
    if (!F_getDoubleAttribute(element, "amplitude", amplitude) ||
        !F_getDoubleAttribute(element, "time", time))
        return false;
    current.P_setAmplitude(TInput(amplitude));
    current.P_setTime(TInput(time));
    return true;
}

// This and the similar loaders below share the signature of TSensorLoader, so that the loops over
// elements can take them as a function pointer. They add the sensor type, whether speed values are
// read, and the kind used in error texts.
bool F_loadLogGps(CCormalInsProject& project, const Platform::CXmlElement& element,
                  TLogDataSources& dataSources, const std::string& label,
                  const std::vector<std::string>& channels, TException& exception)
{
    return F_loadSingleSensor<Business_Inertial::CGps>(project, element, dataSources, label, channels, false,
                                                       "gps", exception);
}

bool F_loadLogDepthSensor(CCormalInsProject& project, const Platform::CXmlElement& element,
                          TLogDataSources& dataSources, const std::string& label,
                          const std::vector<std::string>& channels, TException& exception)
{
    return F_loadSingleSensor<Business_Inertial::CDepthSensor>(project, element, dataSources, label, channels,
                                                               false, "depth", exception);
}

// The element "lbl" is loaded as a range meter, and its errors are reported under "lbl".
bool F_loadLogRangeMeter(CCormalInsProject& project, const Platform::CXmlElement& element,
                         TLogDataSources& dataSources, const std::string& label,
                         const std::vector<std::string>& channels, TException& exception)
{
    return F_loadSingleSensor<Business_Inertial::CRangeMeter>(project, element, dataSources, label, channels,
                                                              false, "lbl", exception);
}

// The only one of these loaders whose element may also carry a "transponderId".
bool F_loadLogUsbl(CCormalInsProject& project, const Platform::CXmlElement& element,
                   TLogDataSources& dataSources, const std::string& label,
                   const std::vector<std::string>& channels, TException& exception)
{
    return F_loadSingleSensor<Business_Inertial::CUsbl>(project, element, dataSources, label, channels, false,
                                                        "usbl", exception);
}

// Reads misalignment and scale factor besides the lever arm, as the DMI loader does.
bool F_loadLogEmLog(CCormalInsProject& project, const Platform::CXmlElement& element,
                    TLogDataSources& dataSources, const std::string& label,
                    const std::vector<std::string>& channels, TException& exception)
{
    return F_loadSingleSensor<Business_Inertial::CEmLog>(project, element, dataSources, label, channels, true,
                                                         "emLog", exception);
}

bool F_loadLogDmi(CCormalInsProject& project, const Platform::CXmlElement& element,
                  TLogDataSources& dataSources, const std::string& label,
                  const std::vector<std::string>& channels, TException& exception)
{
    return F_loadSingleSensor<Business_Inertial::CDmi>(project, element, dataSources, label, channels, true,
                                                       "dmi", exception);
}

// Makes the bottom track and the water track sensor from one element, with the same label and the
// same values. Both are read completely before the first is registered, so a refusal leaves
// project and map untouched.
bool F_loadLogDvl(CCormalInsProject& project, const Platform::CXmlElement& element,
                  TLogDataSources& dataSources, const std::string& label,
                  const std::vector<std::string>& channels, TException& exception)
{
    std::array<std::unique_ptr<Business_Inertial::CDvl>, 2> pair;
    for (std::size_t index = 0; index < pair.size(); ++index)
    {
        pair[index] = std::make_unique<Business_Inertial::CDvl>();
        // Index 0 is the bottom track and index 1 the water track; the flags and the channels
        // below depend on this order.
        pair[index]->P_setTrack(index == 0 ? Business_Inertial::CDvl::s_trackBottom
                                           : Business_Inertial::CDvl::s_trackWater);
        pair[index]->P_setLabel(label);
        // Misalignment, speed bias and scale factor start empty, so a value absent from the
        // element does not show a default. The bias is not read from the log and stays empty.
        P_empty(pair[index]->F_getMisalignment());
        P_empty(pair[index]->F_getSpeedBias());
        pair[index]->P_setScaleFactor(F_emptied());
        if (!F_readSensorValues(*pair[index], element, true, "dvl", exception))
            return false;
    }
    // Linked while the local array still owns both. The later moves pass on ownership but do not
    // relocate the sensors, so the link stays valid.
    pair[0]->P_linkWith(pair[1].get());
    const std::array<const char*, 2> flags{"btDataReceived", "wtDataReceived"};
    for (std::size_t index = 0; index < pair.size(); ++index)
    {
        // Kept because the move in the next statement empties the array's pointer, while the
        // parameters are still looked up by this address.
        Business_Inertial::CDvl* sensor = pair[index].get();
        P_register(project, std::move(pair[index]), dataSources,
                   index < channels.size() ? channels[index] : "");
        bool enabled = true;
        // Needs the parameters that P_register has just created. With bottom "yes" and water "no"
        // both sensors exist and the water one is disabled. In the older form with a single flag
        // neither name is found, and both keep the state their parameters were created with.
        if (F_readFlag(element, flags[index], enabled))
            project.F_getVornaParameters().F_getAidingSensorParameters(sensor)->P_setEnabled(enabled);
    }
    return true;
}

} // namespace Storage_Xml
