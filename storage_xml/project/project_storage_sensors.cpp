/*
 * Converts the aiding sensors and the gyro-stabilized mount of a project to and from their XML
 * elements. On load a sensor is built and filled first, then handed to the project, and after that
 * its data source and processing parameters are attached, because those calls identify it by its
 * address. On save the dynamic type of the sensor selects the element name and the extra children.
 * The map of elements already written is shared between save calls, which lets two linked DVL
 * tracks end up under one "dvl" element. The value adaptors come from one helper in both
 * directions, so a value is read with the adaptor kind it was written with.
 */
#include "storage_xml/project/project_storage_sensors.h"

#include "business/project/code_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"

namespace Storage_Xml
{

namespace
{

using TLibrary = Business_Project::CAdaptorLibrary;
using namespace Business_Inertial;

// Compared with the "path" attribute of a "dataSource" element to tell a GPS fed by the internal
// GNSS engine from one fed by a data file.
constexpr const char* c_gnssEngineReference = "internal.gnssEngine";

// The adaptors of one sensor kind's values.
struct _S_sensorKinds
{
    // Plain pointers taken from the library and released nowhere here, so the library has to
    // outlive the structure.
    const TValueAdaptor* m_leverArm = nullptr;
    const TValueAdaptor* m_misalignment = nullptr;
    const TValueAdaptor* m_scaleFactor = nullptr;
    const TValueAdaptor* m_bias = nullptr;
    // Used for the offset of a depth sensor, with the altitude adaptor.
    const TValueAdaptor* m_offset = nullptr;
    // The one adaptor that depends on the sensor's dynamic type; it reads and writes the fixed
    // values of the processing parameters.
    const TValueAdaptor* m_fixed = nullptr;
    // The same adaptor as the scale factor, kept under its own name for the processing parameters.
    const TValueAdaptor* m_scaled = nullptr;
    // Used on load only; the save calls for the processing parameters do not take it.
    const Business_Project::CProcessingTimeAdaptor* m_time = nullptr;
};

// Picks the adaptors from the sensor's dynamic type. A CUsbl, for example, gets E_positionSd as
// its fixed kind and a CRangeMeter gets E_distance, while a CDmi matches no test and keeps
// E_linearSpeed.
_S_sensorKinds F_kindsOf(const CAidingSensor& sensor, const TLibrary& library)
{
    _S_sensorKinds kinds;
    kinds.m_leverArm = library.F_getAdaptor(TLibrary::E_leverArm);
    kinds.m_misalignment = library.F_getAdaptor(TLibrary::E_misalignment);
    kinds.m_scaleFactor = library.F_getAdaptor(TLibrary::E_scaleFactor);
    kinds.m_bias = library.F_getAdaptor(TLibrary::E_speedBias);
    kinds.m_offset = library.F_getAdaptor(TLibrary::E_altitude);
    kinds.m_scaled = kinds.m_scaleFactor;
    kinds.m_time = &library.F_getProcessingTimeAdaptor();
    // The default serves the speed sensors (DVL, EM log, DMI). A new sensor kind that does not
    // measure speed needs its own branch below, or its fixed values would be treated as speeds.
    int32_t fixed = TLibrary::E_linearSpeed;
    if (dynamic_cast<const CGps*>(&sensor) != nullptr || dynamic_cast<const CUsbl*>(&sensor) != nullptr)
        fixed = TLibrary::E_positionSd;
    else if (dynamic_cast<const CDepthSensor*>(&sensor) != nullptr)
        fixed = TLibrary::E_altitude;
    else if (dynamic_cast<const CRangeMeter*>(&sensor) != nullptr)
        fixed = TLibrary::E_distance;
    kinds.m_fixed = library.F_getAdaptor(fixed);
    return kinds;
}

// Returns false in every case, so a caller can report the bad attribute and fail in one
// expression. The exception carries the detail; the return value only stops the load.
bool F_badAttribute(const Platform::CXmlElement& element, const char* name,
                    std::unique_ptr<CStorageXmlException>& exception)
{
    exception = F_createBadAttributeValueException(element, nullptr, name);
    return false;
}

// Label and location, from the sensor element ("dvl" for both tracks).
bool F_loadIdentity(const Platform::CXmlElement& element, CAidingSensor& sensor,
                    std::unique_ptr<CStorageXmlException>& exception)
{
    // The label is optional: without the attribute the sensor keeps the label it was constructed
    // with.
    std::string label;
    if (F_getAttribute(element, "label", label))
        sensor.P_setLabel(label);
    // The right-hand side runs only when the location was refused, so the exception stays
    // untouched on success.
    return F_loadSensorLocation(element, sensor) || F_badAttribute(element, "location", exception);
}

// A required child whose text is a real value.
bool F_loadValueChild(const Platform::CXmlElement& element, const char* name, const TValueAdaptor* adaptor,
                      const std::string* separator, TDoubleInput& value)
{
    // A missing child gives a null element, which tests as false, so absence and an unreadable
    // number both fail here. Callers with an optional value must test for the child themselves.
    const Platform::CXmlElement child = element.F_getFirstChild(name);
    return child && F_getNumericalInputNodeValue(child, separator, adaptor, value);
}

// Fills the lever arm in place, through the reference held by the sensor or mount. Overload
// resolution on the target type selects between this and the misalignment version.
bool F_loadTriple(const Platform::CXmlElement& element, const char* name,
                  Business_Installation::CLeverArm& leverArm, const TValueAdaptor* adaptor,
                  const std::string* separator)
{
    const Platform::CXmlElement child = element.F_getFirstChild(name);
    return child && F_loadLeverArm(child, leverArm, adaptor, separator);
}

// Returns false both for a missing child and for an unreadable one, which is why the mount loader
// checks that the child exists before calling it.
bool F_loadTriple(const Platform::CXmlElement& element, const char* name,
                  Business_Installation::CMisalignment& misalignment, const TValueAdaptor* adaptor,
                  const std::string* separator)
{
    const Platform::CXmlElement child = element.F_getFirstChild(name);
    return child && F_loadMisalignment(child, misalignment, adaptor, separator);
}

// Puts default inputs into all three components. It is a template so that speed biases and
// misalignments, which are different types with the same setters, can share it when their optional
// element is absent.
template <class TValues> void P_resetThree(TValues& values)
{
    values.P_setXv1(TDoubleInput());
    values.P_setXv2(TDoubleInput());
    values.P_setXv3(TDoubleInput());
}

// Misalignment and scale factor of a speed sensor, from its element.
bool F_loadSpeedInstallation(const Platform::CXmlElement& element, CSpeedSensor& sensor,
                             const _S_sensorKinds& kinds, const std::string* separator)
{
    // Read into a local first, so the sensor's scale factor changes only once both children have
    // been read. The misalignment is filled in place and may already have changed when the scale
    // factor fails.
    TDoubleInput scaleFactor;
    if (!F_loadTriple(element, "misalignment", sensor.F_getMisalignment(), kinds.m_misalignment, separator) ||
        !F_loadValueChild(element, "scaleFactor", kinds.m_scaleFactor, separator, scaleFactor))
        return false;
    sensor.P_setScaleFactor(scaleFactor);
    return true;
}

// The data source (step after the sensor joined the project) and the processing parameters.
bool F_loadSourceAndParameters(Business_Project::CCormalInsProject& project,
                               const Platform::CXmlElement& element, const CAidingSensor& sensor,
                               const TDataFileIdentifiers& identifiers, const _S_sensorKinds& kinds,
                               const std::string* separator, bool gnssEngineAllowed)
{
    // Three outcomes: a source that resolves is attached, a "dataSource" child that resolves to
    // nothing fails the load, and no child at all clears the sensor's source and goes on.
    if (const Platform::CXmlElement source = element.F_getFirstChild("dataSource"))
    {
        const Business_Processing::CQdfDataFile* dataFile = nullptr;
        std::string channel;
        std::string path;
        // The data file lookup comes first; the engine reference is tried only when it fails. With
        // path "internal.gnssEngine", a "gps" element then gets the engine source, while a DVL
        // track with the same path fails because gnssEngineAllowed is false for it.
        if (F_getDataSourceAttribute(source, identifiers, dataFile, channel))
            project.F_setAidingSensorDataSource(&sensor, dataFile, channel);
        else if (gnssEngineAllowed && F_getAttribute(source, "path", path) && path == c_gnssEngineReference)
            project.F_setAidingSensorGnssEngineSource(&sensor);
        else
            return false;
    }
    else
        project.P_removeAidingSensorDataSource(&sensor);

    // The parameters are tied to the sensor by its address and filled before being handed over, so
    // a failed read here does not replace what the project holds for that sensor.
    auto parameters = std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(&sensor);
    if (!F_loadAidingSensorParameters(element, *parameters, kinds.m_fixed, kinds.m_scaled, kinds.m_time,
                                      separator))
        return false;
    project.F_getVornaParameters().F_setAidingSensorParameters(std::move(parameters));
    return true;
}

// The common sequence of every kind but the DVL; extra reads the kind's own children.
template <class TSensor, class TExtra>
bool F_loadSensor(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  const TDataFileIdentifiers& identifiers, const TLibrary& library,
                  const std::string* separator, std::unique_ptr<CStorageXmlException>& exception,
                  const TExtra& extra)
{
    // The template owns the sensor until it joins the project. Any failure before that point
    // destroys it and leaves the project's sensor list as it was.
    auto sensor = std::make_unique<TSensor>();
    const _S_sensorKinds kinds = F_kindsOf(*sensor, library);
    if (!F_loadIdentity(element, *sensor, exception))
        return false;
    // The test has to be made at compile time: the depth source accessors belong to CDepthSensor,
    // and an ordinary if would not compile for the other sensor types.
    if constexpr (std::is_same_v<TSensor, CDepthSensor>)
    {
        // Starts from the sensor's own default, which survives when the attribute is absent. An
        // attribute that is present but holds an unknown keyword fails with an exception.
        int32_t source = sensor->F_getDepthSource();
        if (F_hasAttribute(element, "source") &&
            !F_getEnumAttribute(element, "source", source, Business::Keywords::s_depthSource, false))
            return F_badAttribute(element, "source", exception);
        sensor->P_setDepthSource(source);
    }
    // The lever arm is required for every kind. The extra step runs after it and still before the
    // sensor joins the project, so a kind whose own children are wrong is dropped whole. A failure
    // here returns false without setting the exception.
    if (!F_loadTriple(element, "leverArm", sensor->F_getLeverArm(), kinds.m_leverArm, separator) ||
        !extra(*sensor, kinds))
        return false;
    // Taken before the move, because the unique_ptr is empty afterwards. The object itself does
    // not change address, so the reference stays good while the project keeps the sensor.
    const TSensor& added = *sensor;
    // From here on the project owns the sensor. If the source or the parameters then fail, the
    // function returns false with the sensor still in the project, so the caller has to treat the
    // whole load as failed.
    project.P_addAidingSensor(std::move(sensor));
    // The last argument is true for CGps alone, which confines the GNSS engine source to that
    // kind.
    return F_loadSourceAndParameters(project, element, added, identifiers, kinds, separator,
                                     std::is_same_v<TSensor, CGps>);
}

// The extra step for kinds with no children of their own. The generic first parameter lets it
// accept any sensor type.
const auto c_nothing = [](auto&, const _S_sensorKinds&) { return true; };

// The element of the sensor's kind with its identity and lever arm.
Platform::CXmlElement F_beginSensorElement(const Business_Project::CCormalInsProject& project,
                                           const CMountedSensor& sensor, const char* name,
                                           const Platform::CXmlElement& root, const _S_sensorKinds& kinds,
                                           const std::string& applicationSeparator,
                                           const std::string& fileSeparator, bool& written)
{
    // Appends a new element on each call, since a project may hold several sensors of one kind and
    // reusing an existing child would merge them.
    const Platform::CXmlElement element = F_appendChildElement(root, name);
    F_setAttribute(element, "label", sensor.F_getLabel());
    // A sensor cannot stand on a platform the project no longer has: it is written on the vehicle,
    // so the file stays readable.
    const int32_t location = project.F_getGyroStabilizedMount() != nullptr ? sensor.F_getMountingLocation()
                                                                           : CAidingSensor::s_locationVehicle;
    // F_loadSensorLocation refuses the platform location when no "gyroStabilizedMount" element
    // stands beside the sensor, so the value written has to agree with the presence of the mount.
    F_setEnumAttribute(element, "location", location, Business::Keywords::s_mountingLocation);
    if (const auto* depth = dynamic_cast<const CDepthSensor*>(&sensor))
        F_setEnumAttribute(element, "source", depth->F_getDepthSource(), Business::Keywords::s_depthSource);
    Platform::CXmlElement leverArm;
    F_getOrCreateChildElement(element, "leverArm", leverArm);
    // The return value is already taken by the element, so success goes out through written.
    // Callers must test it before they write anything further, because the element comes back even
    // when the lever arm failed.
    written = F_saveLeverArm(leverArm, sensor.F_getLeverArm(), kinds.m_leverArm, applicationSeparator,
                             fileSeparator);
    return element;
}

// Writes both children that F_loadSpeedInstallation requires. They are created before any value is
// written, and the scale factor is written only if the misalignment succeeded.
bool F_saveSpeedInstallation(const Platform::CXmlElement& element, const CSpeedSensor& sensor,
                             const _S_sensorKinds& kinds, const std::string& applicationSeparator,
                             const std::string& fileSeparator)
{
    Platform::CXmlElement misalignment;
    Platform::CXmlElement scaleFactor;
    F_getOrCreateChildElement(element, "misalignment", misalignment);
    F_getOrCreateChildElement(element, "scaleFactor", scaleFactor);
    return F_saveMisalignment(misalignment, sensor.F_getMisalignment(), kinds.m_misalignment,
                              applicationSeparator, fileSeparator) &&
           F_setNumericalInputNodeValue(scaleFactor, sensor.F_getScaleFactor(), kinds.m_scaleFactor,
                                        fileSeparator, applicationSeparator);
}

bool F_saveSourceAndParameters(const Business_Project::CCormalInsProject& project,
                               const CAidingSensor& sensor, const Platform::CXmlElement& element,
                               const CDataFileTable& identifiers, const _S_sensorKinds& kinds,
                               const std::string& applicationSeparator, const std::string& fileSeparator)
{
    // The source is looked up by the sensor's address, the same key under which the load attached
    // it.
    if (!F_saveDataSourceChild(element, project.F_getAidingSensorDataSource(&sensor), identifiers))
        return false;
    const Business_Processing_Ins::CAidingSensorParameters* parameters =
        project.F_getVornaParameters().F_getAidingSensorParameters(&sensor);
    // A sensor with no processing parameters in the project fails the save. The fixed and scaled
    // adaptors are the ones F_loadSourceAndParameters uses, so the values read back in the same
    // units.
    return parameters != nullptr &&
           F_saveAidingSensorParameters(element, *parameters, kinds.m_fixed, kinds.m_scaled,
                                        applicationSeparator, fileSeparator);
}

// Writes one track, sharing the "dvl" element with its partner. If the bottom track is saved
// first, its partner is not in the map, so the element is created with the installation and a
// "bottomTrack" child. When the water track follows, it finds the bottom track in the map, takes
// that element's parent and adds only "waterTrack". The opposite order works the same way.
bool F_saveDvl(const Business_Project::CCormalInsProject& project, const CDvl& sensor,
               const Platform::CXmlElement& root, const CDataFileTable& identifiers, TSensorElements& sensors,
               const _S_sensorKinds& kinds, const std::string& applicationSeparator,
               const std::string& fileSeparator)
{
    Platform::CXmlElement dvl;
    // An unlinked track goes straight to end(), so it gets a "dvl" element of its own.
    const auto partner =
        sensor.F_getPartner() != nullptr ? sensors.find(sensor.F_getPartner()) : sensors.end();
    // The shared label, location, lever arm, misalignment, scale factor and bias come from
    // whichever track was saved first; the second track's own copies are not written.
    if (partner != sensors.end())
        dvl = partner->second.F_getParent();
    else
    {
        bool written = false;
        dvl = F_beginSensorElement(project, sensor, "dvl", root, kinds, applicationSeparator, fileSeparator,
                                   written);
        Platform::CXmlElement bias;
        if (!written || !F_saveSpeedInstallation(dvl, sensor, kinds, applicationSeparator, fileSeparator))
            return false;
        F_getOrCreateChildElement(dvl, "bias", bias);
        if (!F_saveSpeedBias(bias, sensor.F_getSpeedBias(), kinds.m_bias, applicationSeparator,
                             fileSeparator))
            return false;
    }
    // Any track value other than s_trackBottom is written as a water track.
    const Platform::CXmlElement track =
        F_appendChildElement(dvl, sensor.F_getTrack() != CDvl::s_trackBottom ? "waterTrack" : "bottomTrack");
    // The map holds the track element, not the "dvl" element, because the partner's lookup steps
    // up to the parent. Recording the "dvl" element here would put the second track one level too
    // high.
    sensors[&sensor] = track;
    return F_saveSourceAndParameters(project, sensor, track, identifiers, kinds, applicationSeparator,
                                     fileSeparator);
}

// One DVL track: its sensor with the installation read from the "dvl" element.
bool F_loadTrack(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const Platform::CXmlElement& track, int32_t kind, const TDataFileIdentifiers& identifiers,
                 const TLibrary& library, const std::string* separator,
                 std::unique_ptr<CStorageXmlException>& exception, CDvl*& built)
{
    // Each track is a complete sensor of its own. The installation under "dvl" is therefore read
    // once per track, and both tracks begin with equal values.
    auto sensor = std::make_unique<CDvl>();
    sensor->P_setTrack(kind);
    const _S_sensorKinds kinds = F_kindsOf(*sensor, library);
    if (!F_loadIdentity(element, *sensor, exception) ||
        !F_loadTriple(element, "leverArm", sensor->F_getLeverArm(), kinds.m_leverArm, separator) ||
        !F_loadSpeedInstallation(element, *sensor, kinds, separator))
        return false;
    // The bias is optional and falls back to default inputs, but a "bias" child that is present
    // must be readable.
    if (const Platform::CXmlElement bias = element.F_getFirstChild("bias"))
    {
        if (!F_loadSpeedBias(bias, sensor->F_getSpeedBias(), kinds.m_bias, separator))
            return false;
    }
    else
        P_resetThree(sensor->F_getSpeedBias());
    // Kept before ownership moves to the project, so that F_loadDvl can link the tracks. It is set
    // even if the source or parameters fail afterwards.
    built = sensor.get();
    project.P_addAidingSensor(std::move(sensor));
    // The source and parameters come from the track element, since the two tracks of one DVL may
    // have different ones.
    return F_loadSourceAndParameters(project, track, *built, identifiers, kinds, separator, false);
}

} // namespace

// Without a "location" attribute, a sensor goes on the gyro-stabilized platform if the file has a
// mount and on the vehicle otherwise. With the attribute, the named place is used, except that the
// platform without a mount fails.
bool F_loadSensorLocation(const Platform::CXmlElement& element, CAidingSensor& sensor)
{
    // Looks for the mount among the siblings in the file and not in the project, so the answer
    // does not depend on whether the mount or the sensors are loaded first.
    const bool mount = static_cast<bool>(element.F_getParent().F_getFirstChild("gyroStabilizedMount"));
    if (!F_hasAttribute(element, "location"))
    {
        sensor.P_setMountingLocation(mount ? CAidingSensor::s_locationGyroStabilizedPlatform
                                           : CAidingSensor::s_locationVehicle);
        return true;
    }
    int32_t location = 0;
    // The keyword is checked first, so location is compared only after it has been read
    // successfully.
    if (!F_getEnumAttribute(element, "location", location, Business::Keywords::s_mountingLocation, false) ||
        (location == CAidingSensor::s_locationGyroStabilizedPlatform && !mount))
        return false;
    sensor.P_setMountingLocation(location);
    return true;
}

// A GPS has no children of its own beyond the common ones, and it is the one kind that may refer
// to the GNSS engine as its source.
bool F_loadGps(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
               const TDataFileIdentifiers& identifiers, const TLibrary& library,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception)
{
    return F_loadSensor<CGps>(project, element, identifiers, library, applicationSeparator, exception,
                              c_nothing);
}

// Follows the same path as a GPS, but its fixed values use the distance adaptor and its source
// must resolve to a data file.
bool F_loadRangeMeter(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                      const TDataFileIdentifiers& identifiers, const TLibrary& library,
                      const std::string* applicationSeparator,
                      std::unique_ptr<CStorageXmlException>& exception)
{
    return F_loadSensor<CRangeMeter>(project, element, identifiers, library, applicationSeparator, exception,
                                     c_nothing);
}

bool F_loadUsbl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                const TDataFileIdentifiers& identifiers, const TLibrary& library,
                const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception)
{
    return F_loadSensor<CUsbl>(project, element, identifiers, library, applicationSeparator, exception,
                               [&](CUsbl& sensor, const _S_sensorKinds&)
                               {
                                   // The code is optional. Without a "transponderCode" child the
                                   // sensor receives an empty string, and this step never fails
                                   // the load.
                                   std::string code;
                                   if (const Platform::CXmlElement child =
                                           element.F_getFirstChild("transponderCode"))
                                       F_getNodeText(child, code);
                                   sensor.P_setTransponderCode(code);
                                   return true;
                               });
}

bool F_loadDepthSensor(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                       const TDataFileIdentifiers& identifiers, const TLibrary& library,
                       const std::string* applicationSeparator,
                       std::unique_ptr<CStorageXmlException>& exception)
{
    return F_loadSensor<CDepthSensor>(
        project, element, identifiers, library, applicationSeparator, exception,
        [&](CDepthSensor& sensor, const _S_sensorKinds& kinds)
        {
            // The offset is optional. This starting value is set on the sensor when there is no
            // "offset" child, and the outcome of the read does not stop the load.
            TDoubleInput offset{std::string()};
            if (const Platform::CXmlElement child = element.F_getFirstChild("offset"))
                F_getNumericalInputNodeValue(child, applicationSeparator, kinds.m_offset, offset);
            sensor.P_setDepthOffset(offset);
            return true;
        });
}

bool F_loadEmLog(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TDataFileIdentifiers& identifiers, const TLibrary& library,
                 const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception)
{
    return F_loadSensor<CEmLog>(
        project, element, identifiers, library, applicationSeparator, exception,
        [&](CEmLog& sensor, const _S_sensorKinds& kinds)
        {
            // The misalignment and scale factor are required, unlike the bias below, which keeps a
            // default input when its child is absent.
            if (!F_loadSpeedInstallation(element, sensor, kinds, applicationSeparator))
                return false;
            TDoubleInput bias;
            if (const Platform::CXmlElement child = element.F_getFirstChild("bias"))
                F_getNumericalInputNodeValue(child, applicationSeparator, kinds.m_bias, bias);
            sensor.P_setBias(bias);
            return true;
        });
}

// Adds only the required misalignment and scale factor to the common sequence; a DMI has no bias
// here, and the save side writes none for it.
bool F_loadDmi(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
               const TDataFileIdentifiers& identifiers, const TLibrary& library,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception)
{
    return F_loadSensor<CDmi>(
        project, element, identifiers, library, applicationSeparator, exception,
        [&](CDmi& sensor, const _S_sensorKinds& kinds)
        { return F_loadSpeedInstallation(element, sensor, kinds, applicationSeparator); });
}

// One "dvl" element yields up to two sensors, one per track child. With neither child present
// nothing is added, and the load still succeeds.
bool F_loadDvl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
               const TDataFileIdentifiers& identifiers, const TLibrary& library,
               const std::string* applicationSeparator, std::unique_ptr<CStorageXmlException>& exception)
{
    CDvl* bottom = nullptr;
    CDvl* water = nullptr;
    if (const Platform::CXmlElement track = element.F_getFirstChild("bottomTrack"))
        if (!F_loadTrack(project, element, track, CDvl::s_trackBottom, identifiers, library,
                         applicationSeparator, exception, bottom))
            return false;
    if (const Platform::CXmlElement track = element.F_getFirstChild("waterTrack"))
        if (!F_loadTrack(project, element, track, CDvl::s_trackWater, identifiers, library,
                         applicationSeparator, exception, water))
            return false;
    // The link is made only when both tracks loaded. F_saveDvl relies on it: without a partner,
    // the two tracks would be written as two separate "dvl" elements on the next save.
    if (bottom != nullptr && water != nullptr)
        bottom->P_linkWith(water);
    return true;
}

// Both lever arms are required, while the two misalignments and the data source are optional. The
// mount joins the project only after its geometry has been read, so bad geometry leaves the
// project's current mount in place.
bool F_loadGyroStabilizedMount(Business_Project::CCormalInsProject& project,
                               const Platform::CXmlElement& element, const TDataFileIdentifiers& identifiers,
                               const TValueAdaptor* leverArmAdaptor, const TValueAdaptor* misalignmentAdaptor,
                               const std::string* applicationSeparator)
{
    auto mount = std::make_unique<CGyroStabilizedMount>();
    if (!F_loadTriple(element, "bodyLeverArm", mount->F_getBodyLeverArm(), leverArmAdaptor,
                      applicationSeparator) ||
        !F_loadTriple(element, "vehicleLeverArm", mount->F_getVehicleLeverArm(), leverArmAdaptor,
                      applicationSeparator))
        return false;
    const std::pair<const char*, Business_Installation::CMisalignment*> misalignments[] = {
        {"bodyMisalignment", &mount->F_getBodyMisalignment()},
        {"vehicleMisalignment", &mount->F_getVehicleMisalignment()},
    };
    for (const auto& [name, target] : misalignments)
    {
        // Absence has to be tested apart from the read, because F_loadTriple gives the same false
        // for a missing child as for an unreadable one. Only the missing child is acceptable here.
        if (!element.F_getFirstChild(name))
            P_resetThree(*target);
        else if (!F_loadTriple(element, name, *target, misalignmentAdaptor, applicationSeparator))
            return false;
    }
    // The mount has to be in the project before its source is set, as the setter is called on the
    // project and is not told which mount is meant.
    project.P_setGyroStabilizedMount(std::move(mount));
    bool present = false;
    const Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    if (!F_loadDataSourceChild(element, identifiers, present, dataFile, channel))
        return false;
    // A null result means the project did not accept the source, and this fails the load.
    if (present)
        return project.F_setGyroStabilizedMountDataSource(dataFile, channel) != nullptr;
    // No source in the file clears the one held by the project, as with the aiding sensors.
    project.F_setGyroStabilizedMountDataSource(nullptr, std::string());
    return true;
}

// Writes one sensor under root and records its element in the map. The caller passes the same map
// for all sensors of one save, as both the duplicate check and the pairing of DVL tracks depend on
// it.
bool F_saveAidingSensor(const Business_Project::CCormalInsProject& project, const CAidingSensor& sensor,
                        const Platform::CXmlElement& root, const CDataFileTable& identifiers,
                        TSensorElements& sensors, const TLibrary& library,
                        const std::string& applicationSeparator, const std::string& fileSeparator)
{
    // A sensor already in the map fails, so listing one twice cannot produce two elements for it.
    if (sensors.count(&sensor) != 0)
        return false;
    const _S_sensorKinds kinds = F_kindsOf(sensor, library);
    // DVLs leave here because their element may already exist; the rest of the function assumes
    // one new element per sensor.
    if (const auto* dvl = dynamic_cast<const CDvl*>(&sensor))
        return F_saveDvl(project, *dvl, root, identifiers, sensors, kinds, applicationSeparator,
                         fileSeparator);
    const char* name = nullptr;
    if (dynamic_cast<const CGps*>(&sensor) != nullptr)
        name = "gps";
    else if (dynamic_cast<const CDepthSensor*>(&sensor) != nullptr)
        name = "depthSensor";
    else if (dynamic_cast<const CRangeMeter*>(&sensor) != nullptr)
        name = "rangeMeter";
    else if (dynamic_cast<const CUsbl*>(&sensor) != nullptr)
        name = "usbl";
    else if (dynamic_cast<const CEmLog*>(&sensor) != nullptr)
        name = "emLog";
    else if (dynamic_cast<const CDmi*>(&sensor) != nullptr)
        name = "dmi";
    const auto* mounted = dynamic_cast<const CMountedSensor*>(&sensor);
    // A sensor of a kind without an element name, or one that is not a CMountedSensor, is passed
    // over and reported as success. It adds nothing to the file or to the map, so a new kind also
    // needs a name in the chain above.
    if (name == nullptr || mounted == nullptr)
        return true;
    bool written = false;
    const Platform::CXmlElement element = F_beginSensorElement(project, *mounted, name, root, kinds,
                                                               applicationSeparator, fileSeparator, written);
    // Recorded before the result is tested, so the map names the sensor even when writing its
    // lever arm failed.
    sensors[&sensor] = element;
    if (!written)
        return false;
    if (const auto* depth = dynamic_cast<const CDepthSensor*>(&sensor))
    {
        Platform::CXmlElement offset;
        F_getOrCreateChildElement(element, "offset", offset);
        // A blank offset is kept as an empty element, which reads back blank.
        if (!depth->F_getDepthOffset().F_isBlank() &&
            !F_setNumericalInputNodeValue(offset, depth->F_getDepthOffset(), kinds.m_offset, fileSeparator,
                                          applicationSeparator))
            return false;
    }
    else if (const auto* usbl = dynamic_cast<const CUsbl*>(&sensor))
    {
        // The child is written even for an empty code; the load treats an absent child and an
        // empty string alike.
        Platform::CXmlElement code;
        F_getOrCreateChildElement(element, "transponderCode", code);
        F_setNodeText(code, usbl->F_getTransponderCode());
    }
    else if (const auto* speed = dynamic_cast<const CSpeedSensor*>(&sensor))
    {
        // Reached by the EM log and the DMI, since DVLs have already returned. The loaders of both
        // kinds require these two children.
        if (!F_saveSpeedInstallation(element, *speed, kinds, applicationSeparator, fileSeparator))
            return false;
        // Of the speed sensors that get this far, only the EM log has a bias, a single number
        // rather than the three components of a DVL.
        if (const auto* emLog = dynamic_cast<const CEmLog*>(&sensor))
        {
            Platform::CXmlElement bias;
            F_getOrCreateChildElement(element, "bias", bias);
            if (!F_setNumericalInputNodeValue(bias, emLog->F_getBias(), kinds.m_bias, fileSeparator,
                                              applicationSeparator))
                return false;
        }
    }
    // Comes last, as on load, so the common and kind-specific children stand ahead of the source
    // and parameters when they are first created.
    return F_saveSourceAndParameters(project, sensor, element, identifiers, kinds, applicationSeparator,
                                     fileSeparator);
}

// Writes all four geometry children, although the load would accept missing misalignments. The
// first failure stops the work and leaves the element partly written, so the caller must not keep
// the document after a false result.
bool F_saveGyroStabilizedMount(const Business_Project::CCormalInsProject& project,
                               const CGyroStabilizedMount& mount, const Platform::CXmlElement& root,
                               const CDataFileTable& identifiers, const TValueAdaptor* leverArmAdaptor,
                               const TValueAdaptor* misalignmentAdaptor,
                               const std::string& applicationSeparator, const std::string& fileSeparator)
{
    const Platform::CXmlElement element = F_appendChildElement(root, "gyroStabilizedMount");
    // One handle serves the four children in turn; each call points it at the child named, so it
    // must be saved before the next call.
    Platform::CXmlElement child;
    F_getOrCreateChildElement(element, "bodyLeverArm", child);
    if (!F_saveLeverArm(child, mount.F_getBodyLeverArm(), leverArmAdaptor, applicationSeparator,
                        fileSeparator))
        return false;
    F_getOrCreateChildElement(element, "vehicleLeverArm", child);
    if (!F_saveLeverArm(child, mount.F_getVehicleLeverArm(), leverArmAdaptor, applicationSeparator,
                        fileSeparator))
        return false;
    F_getOrCreateChildElement(element, "bodyMisalignment", child);
    if (!F_saveMisalignment(child, mount.F_getBodyMisalignment(), misalignmentAdaptor, applicationSeparator,
                            fileSeparator))
        return false;
    F_getOrCreateChildElement(element, "vehicleMisalignment", child);
    // The data source is written only after the last misalignment succeeded.
    return F_saveMisalignment(child, mount.F_getVehicleMisalignment(), misalignmentAdaptor,
                              applicationSeparator, fileSeparator) &&
           F_saveDataSourceChild(element, project.F_getGyroStabilizedMountDataSource(), identifiers);
}

} // namespace Storage_Xml
