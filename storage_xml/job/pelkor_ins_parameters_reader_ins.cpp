// The INS, the installation groups, the gyro-stabilized mount and the mounting location of a
// sensor in an engine parameters file.
#include "storage_xml/job/pelkor_ins_parameters_reader.h"

#include "parameters/gyro_stabilized_mount.h"
#include "storage_xml/dom/dom_helpers.h"

namespace Storage_Xml
{

namespace
{

using TInput = Business_UserInterface_Text::CNumericalInput<double>;

// Three mandatory reals of the child; nothing changes unless all three read.
bool F_readThreeValues(CParametersFileReading& reading, const Platform::CXmlElement& parent,
                       const std::string& childName, const char* const (&names)[3],
                       Business_Installation::CThreeAxisValues& target)
{
    const Platform::CXmlElement element = parent.F_getFirstChild(childName);
    if (element.F_isNull())
        return reading.F_refuseMissingElement(childName);
    double values[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
        if (!reading.F_readReal(element, names[i], values[i], true))
            return false;
    // The position in the names array decides the axis. For a misalignment, heading goes to xv1,
    // roll to xv2 and pitch to xv3, so reordering a names array would swap the values without any
    // error.
    target.P_setXv1(TInput(values[0]));
    target.P_setXv2(TInput(values[1]));
    target.P_setXv3(TInput(values[2]));
    return true;
}

// Writes explicit zeros, for a misalignment that the file may leave out.
void P_setZero(Business_Installation::CThreeAxisValues& target)
{
    target.P_setXv1(TInput(0.0));
    target.P_setXv2(TInput(0.0));
    target.P_setXv3(TInput(0.0));
}

// The dataSource child, when there is one, set through the setter; a refused source (the file
// identifier names no input file) refuses the element.
using TSourceSetter = ::Business_Processing::CQdfDataSource* (TParameters::*)(const std::string&,
                                                                              const std::string&);

// Shared by the INS and the mount, which differ only in the setter passed as a member pointer. The
// setter searches the files already in the set, so the input files must have been read before.
bool F_readOwnDataSource(CParametersFileReading& reading, TParameters& parameters, TSourceSetter setter,
                         const Platform::CXmlElement& parent)
{
    const Platform::CXmlElement dataSource = parent.F_getFirstChild("dataSource");
    if (dataSource.F_isNull())
        return true;
    std::string path;
    std::string file;
    std::string channel;
    if (!F_readDataSourcePath(reading, dataSource, path, file, channel))
        return false;
    // When the setter finds the file, the refusal is not evaluated and the result is true. When it
    // returns null, the refusal is noted with the full path and its false becomes the result.
    return (parameters.*setter)(file, channel) != nullptr || F_refuseUndefinedDataSource(reading, path);
}

} // namespace

bool F_readLeverArm(CParametersFileReading& reading, const Platform::CXmlElement& parent,
                    const std::string& childName, Business_Installation::CThreeAxisValues& leverArm)
{
    static const char* const names[3] = {"xv1", "xv2", "xv3"};
    return F_readThreeValues(reading, parent, childName, names, leverArm);
}

bool F_readMisalignment(CParametersFileReading& reading, const Platform::CXmlElement& parent,
                        const std::string& childName, Business_Installation::CThreeAxisValues& misalignment)
{
    static const char* const names[3] = {"heading", "roll", "pitch"};
    return F_readThreeValues(reading, parent, childName, names, misalignment);
}

bool F_readSpeedBias(CParametersFileReading& reading, const Platform::CXmlElement& parent,
                     const std::string& childName, Business_Installation::CThreeAxisValues& speedBias)
{
    static const char* const names[3] = {"xs1", "xs2", "xs3"};
    return F_readThreeValues(reading, parent, childName, names, speedBias);
}

// Collects the attributes in locals first, so the INS is not touched until they have all been
// read. The misalignments and the data source follow, written straight into the set; a refusal
// among them leaves the INS partly filled, which does no harm as the loader discards the set.
bool F_readIns(CParametersFileReading& reading, TParameters& parameters, const Platform::CXmlElement& root)
{
    const Platform::CXmlElement element = root.F_getFirstChild("ins");
    if (element.F_isNull())
        return reading.F_refuseMissingElement("ins");
    int32_t vehicleType = 0;
    int32_t equipment = 0;
    int32_t accelerometer = 0;
    int32_t gyro = 0;
    bool compatibility = false;
    if (!reading.F_readKeyword(element, "vehicleType", ReaderKeywords::s_vehicleType, true, vehicleType,
                               false) ||
        !reading.F_readKeyword(element, "equipment", ReaderKeywords::s_equipment, true, equipment, false) ||
        !reading.F_readKeyword(element, "accelerometer", ReaderKeywords::s_accelerometer, true, accelerometer,
                               false) ||
        !reading.F_readKeyword(element, "gyro", ReaderKeywords::s_gyro, true, gyro, false))
        return false;
    // Two names of one switch; the first decides alone when it is there.
    const char* switchName =
        F_hasAttribute(element, "Mirtel2_5compat") ? "Mirtel2_5compat" : "Brexa2_5compat";
    // With neither attribute present the second name is looked up and the switch stays at its
    // initial false.
    if (!reading.F_readFlag(element, switchName, compatibility))
        return false;
    PelkorIns::Business_Inertial::CIns& ins = parameters.F_getIns();
    ins.P_setVehicleType(vehicleType);
    ins.P_setEquipment(equipment);
    ins.P_setAccelerometer(accelerometer);
    ins.P_setGyro(gyro);
    ins.P_setCompatibilitySwitch(compatibility);

    const Platform::CXmlElement rough = element.F_getFirstChild("roughMisalignment");
    int32_t roughMisalignment = 0;
    if (rough.F_isNull())
        return reading.F_refuseMissingElement("roughMisalignment");
    // The keyword is the text of the element here, not an attribute, so the refusal names the
    // element.
    if (!F_readKeywordText(rough, ReaderKeywords::s_roughMisalignment, false, roughMisalignment))
        return reading.F_refuseBadElement("roughMisalignment");
    ins.P_setRoughMisalignment(roughMisalignment);
    // The fine misalignment is mandatory: F_readThreeValues refuses a missing child. Only the data
    // source after it may be absent.
    if (!F_readMisalignment(reading, element, "fineMisalignment", ins.F_getFineMisalignment()))
        return false;
    return F_readOwnDataSource(reading, parameters, &TParameters::F_setInsDataSource, element);
}

// Both lever arms are required, but either misalignment may be left out and then counts as zero.
// The mount is built apart from the set and joins it only when its geometry has been read.
bool F_readGyroStabilizedMount(CParametersFileReading& reading, TParameters& parameters,
                               const Platform::CXmlElement& element)
{
    bool enabled = true;
    if (!reading.F_readFlag(element, "enabled", enabled))
        return false;
    // A mount that is not taken is not read at all.
    if (!enabled)
        return true;
    auto mount = std::make_unique<PelkorIns::Business_Inertial::CGyroStabilizedMount>();
    if (!F_readLeverArm(reading, element, "bodyLeverArm", mount->F_getBodyLeverArm()) ||
        !F_readLeverArm(reading, element, "vehicleLeverArm", mount->F_getVehicleLeverArm()))
        return false;
    const std::pair<const char*, Business_Installation::CMisalignment*> misalignments[] = {
        {"bodyMisalignment", &mount->F_getBodyMisalignment()},
        {"vehicleMisalignment", &mount->F_getVehicleMisalignment()}};
    for (const auto& [name, misalignment] : misalignments)
    {
        // Absence has to be tested first, because F_readMisalignment would refuse a missing
        // element. An element that is there must still give all three angles.
        if (element.F_getFirstChild(name).F_isNull())
            P_setZero(*misalignment);
        else if (!F_readMisalignment(reading, element, name, *misalignment))
            return false;
    }
    // The mount is handed over before its data source is read, since F_setMountDataSource works on
    // the parameter set and the local pointer is empty after the move.
    parameters.P_setGyroStabilizedMount(std::move(mount));
    return F_readOwnDataSource(reading, parameters, &TParameters::F_setMountDataSource, element);
}

// Decides whether a sensor sits on the vehicle or on the stabilized platform, from its location
// attribute or, without one, from whether a mount is in use.
bool F_readSensorLocation(CParametersFileReading& reading, ::Business_Inertial::CAidingSensor& sensor,
                          const Platform::CXmlElement& element)
{
    // Looks for the mount among the siblings of the sensor element, because F_readSections reads
    // the mount after the aiding sensors and the set does not hold it yet. The element passed in
    // must therefore share its parent with the mount.
    const Platform::CXmlElement mount = element.F_getParent().F_getFirstChild("gyroStabilizedMount");
    // Starts as true when the element exists, so a mount without an enabled attribute counts as in
    // use, as it does in F_readGyroStabilizedMount. The two defaults must agree, or sensors could
    // be placed on a mount that is not loaded.
    bool mountEnabled = !mount.F_isNull();
    if (mountEnabled && !reading.F_readFlag(mount, "enabled", mountEnabled))
        return false;
    if (!F_hasAttribute(element, "location"))
    {
        // The default follows the mount: with one in use the sensor goes on the platform, and with
        // none, or one with enabled="false", on the vehicle.
        sensor.P_setMountingLocation(
            mountEnabled ? ::Business_Inertial::CAidingSensor::s_locationGyroStabilizedPlatform
                         : ::Business_Inertial::CAidingSensor::s_locationVehicle);
        return true;
    }
    int32_t location = 0;
    if (!reading.F_readKeyword(element, "location", ReaderKeywords::s_location, false, location, true))
        return false;
    // An explicit platform location needs a mount in use. The other locations are accepted with or
    // without one, so a sensor can be kept off the platform by naming its location.
    if (location == ::Business_Inertial::CAidingSensor::s_locationGyroStabilizedPlatform && !mountEnabled)
        return reading.F_refuseBadAttribute(element, "location",
                                            "the file has no gyro-stabilized mount in use");
    sensor.P_setMountingLocation(location);
    return true;
}

} // namespace Storage_Xml
