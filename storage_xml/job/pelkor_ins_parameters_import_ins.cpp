/*
 * Reads the ins and gyroStabilizedMount elements into the project. Both readers resolve the
 * dataSource path through the file table, so the data files have to be imported first. They differ
 * in what a refusal leaves behind: the INS is changed in place, item by item, while the mount is
 * built apart and handed to the project only once its values and its path have been read.
 */
#include "business/sensors/gyro_stabilized_mount.h"
#include "parameters/engine_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"

namespace Storage_Xml
{

namespace
{

// An optional keyword attribute of ins, 0 when absent.
bool F_readInsType(const Platform::CXmlElement& ins, const char* name, Business::TCodeKeywords table,
                   int32_t& value, std::unique_ptr<CStorageXmlException>& exception)
{
    // Zero is set before the attribute is looked at, so an absent one succeeds with 0; only an
    // attribute that is present and not in the keyword table is refused.
    value = 0;
    if (!F_hasAttribute(ins, name) || F_getEnumAttribute(ins, name, value, table, true))
        return true;
    exception = F_createBadAttributeValueException(ins, nullptr, name);
    return false;
}

// Returns false so that a reader can set the message and refuse in a single return statement.
bool F_badValue(const char* name, std::unique_ptr<CStorageXmlException>& exception)
{
    exception = F_createBadElementValueException(name);
    return false;
}

} // namespace

bool F_importIns(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                 const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception)
{
    const Platform::CXmlElement element = root.F_getFirstChild("ins");
    if (element.F_isNull())
    {
        exception = F_createElementMissingException("ins");
        return false;
    }
    // All three types are read into locals before the first setter runs, so a bad gyro does not
    // leave a new equipment type behind.
    int32_t equipment = 0;
    int32_t accelerometer = 0;
    int32_t gyro = 0;
    if (!F_readInsType(element, "equipment", PelkorIns::CodeSpaces::s_equipment.m_gui, equipment,
                       exception) ||
        !F_readInsType(element, "accelerometer", PelkorIns::CodeSpaces::s_accelerometer.m_gui, accelerometer,
                       exception) ||
        !F_readInsType(element, "gyro", PelkorIns::EngineKeywords::s_gyroType, gyro, exception))
        return false;
    // A reference to the project's own INS: from here on each setter changes the project at once,
    // and a later refusal does not undo it.
    Business_Inertial::CIns& ins = project.F_getIns();
    ins.P_setEquipment(equipment);
    ins.P_setAccelerometer(accelerometer);
    ins.P_setGyro(gyro);

    int32_t rough = 0;
    if (!F_getEnumNodeValue(element.F_getFirstChild("roughMisalignment"), rough,
                            ParameterKeywords::s_roughMisalignment, false))
        return F_badValue("roughMisalignment", exception);
    ins.P_setRoughMisalignment(rough);
    if (!F_readAngleAttributes(element.F_getFirstChild("fineMisalignment"), ins.F_getFineMisalignment()))
        return F_badValue("fineMisalignment", exception);

    // An absent dataSource clears the source, which is allowed. One that is present has to pass
    // twice: the path must resolve through the table, and the project must accept the file and
    // channel, with a null result as its refusal. The order of the two tests matters, because
    // dataFile and channel are filled only by a successful resolve.
    const Platform::CXmlElement source = element.F_getFirstChild("dataSource");
    Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    if (source.F_isNull())
        project.F_setInsDataSource(nullptr, {});
    else if (!F_resolveDataSourcePath(source, files, dataFile, channel) ||
             project.F_setInsDataSource(dataFile, channel) == nullptr)
        return F_badValue("dataSource", exception);
    return true;
}

bool F_importGyroStabilizedMount(Business_Project::CCormalInsProject& project,
                                 const Platform::CXmlElement& element, const TImportFileTable& files,
                                 std::unique_ptr<CStorageXmlException>& exception)
{
    // The mount stays a local until its values are read, so an early return destroys it and leaves
    // the project's current mount alone.
    auto mount = std::make_unique<Business_Inertial::CGyroStabilizedMount>();
    if (!F_readLeverArmAttributes(element.F_getFirstChild("bodyLeverArm"), mount->F_getBodyLeverArm()))
        return F_badValue("bodyLeverArm", exception);
    if (!F_readLeverArmAttributes(element.F_getFirstChild("vehicleLeverArm"), mount->F_getVehicleLeverArm()))
        return F_badValue("vehicleLeverArm", exception);
    // The misalignments are written in expert mode only: an absent one is no misalignment.
    for (const auto& [name, values] : {std::pair<const char*, Business_Installation::CThreeAxisValues*>{
                                           "bodyMisalignment", &mount->F_getBodyMisalignment()},
                                       std::pair<const char*, Business_Installation::CThreeAxisValues*>{
                                           "vehicleMisalignment", &mount->F_getVehicleMisalignment()}})
    {
        // The name serves both as the element looked up and as the item in the message. Absent and
        // bad are told apart: a missing element gives 0, 0, 0, but one that is present with, say,
        // no pitch is refused.
        const Platform::CXmlElement child = element.F_getFirstChild(name);
        if (child.F_isNull())
        {
            values->P_setXv1(Business_Installation::CThreeAxisValues::TInput(0.0));
            values->P_setXv2(Business_Installation::CThreeAxisValues::TInput(0.0));
            values->P_setXv3(Business_Installation::CThreeAxisValues::TInput(0.0));
        }
        else if (!F_readAngleAttributes(child, *values))
            return F_badValue(name, exception);
    }
    // The path is resolved before the mount is handed over, so an unknown file identifier still
    // leaves the former mount in place.
    const Platform::CXmlElement source = element.F_getFirstChild("dataSource");
    Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    if (!source.F_isNull() && !F_resolveDataSourcePath(source, files, dataFile, channel))
        return F_badValue("dataSource", exception);
    // Ownership passes to the project and the local pointer is empty afterwards, so mount must not
    // be used below. If the project then refuses the data source, the new mount has already
    // replaced the former one.
    project.P_setGyroStabilizedMount(std::move(mount));
    if (source.F_isNull())
        project.F_setGyroStabilizedMountDataSource(nullptr, {});
    else if (project.F_setGyroStabilizedMountDataSource(dataFile, channel) == nullptr)
        return F_badValue("dataSource", exception);
    return true;
}

} // namespace Storage_Xml
