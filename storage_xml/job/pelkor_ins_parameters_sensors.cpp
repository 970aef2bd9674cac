/*
 * Writes the inertial unit, the aiding sensors and the gyro-stabilized mount of a project as child
 * elements of a given root. The sensor kinds except the DVL go through F_saveMountedSensor, which
 * fixes the order of the children and takes two callables for what differs between kinds. The map
 * of sensors to elements is shared by the calls for one document: it reveals a sensor listed twice
 * and leads the second track of a DVL to the element its partner made. A false result stops the
 * sensor at once, and what was already added to the tree stays there, so the caller has to drop
 * the document.
 */
#include "storage_xml/job/pelkor_ins_parameters_sensors.h"

#include "parameters/engine_keywords.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"

namespace Storage_Xml
{

namespace
{

using Business_Processing_Ins::CAidingSensorParameters;

// The parameters of a sensor to write; none when it is passed over or fails (then failed is set).
const CAidingSensorParameters* F_findEnabledParameters(const Business_Project::CCormalInsProject& project,
                                                       const Business_Inertial::CAidingSensor& sensor,
                                                       const TSensorElements& sensors, bool& failed,
                                                       std::string* failure)
{
    // Cleared first because null has two meanings for the caller: with failed false the sensor is
    // disabled, with failed true there is a reason in failure.
    failed = false;
    const CAidingSensorParameters* parameters =
        project.F_getVornaParameters().F_getAidingSensorParameters(&sensor);
    if (parameters == nullptr)
    {
        failed = true;
        F_failWrite(failure, "the aiding sensor '" + sensor.F_getLabel() + "' has no processing parameters");
        return nullptr;
    }
    // Tested before the duplicate check, so a disabled sensor that is listed twice is passed over
    // both times. It also stays out of the map.
    if (!parameters->F_isEnabled())
        return nullptr;
    // The key is the address of the sensor object, so two different sensors with the same label do
    // not count as duplicates.
    if (sensors.count(&sensor) != 0)
    {
        failed = true;
        F_failWrite(failure,
                    "the aiding sensor '" + sensor.F_getLabel() + "' is listed twice in the project");
        return nullptr;
    }
    return parameters;
}

// The child is obtained before the values are checked, because the failure text names the place by
// walking up from that child.
bool F_saveLeverArmChild(const Platform::CXmlElement& element, const char* name,
                         const Business_Installation::CLeverArm& leverArm, std::string* failure)
{
    Platform::CXmlElement child;
    F_getOrCreateChildElement(element, name, child);
    return F_saveLeverArmAttributes(child, leverArm, failure);
}

bool F_saveMisalignmentChild(const Platform::CXmlElement& element, const char* name,
                             const Business_Installation::CMisalignment& misalignment, std::string* failure)
{
    Platform::CXmlElement child;
    F_getOrCreateChildElement(element, name, child);
    return F_saveAngleAttributes(child, misalignment, failure);
}

// misalignment and scaleFactor of a speed sensor.
bool F_saveSpeedSensorItems(const Platform::CXmlElement& element,
                            const Business_Inertial::CSpeedSensor& sensor, std::string* failure)
{
    // The misalignment comes first, and the scale factor is reached only when its three angles
    // were accepted.
    if (!F_saveMisalignmentChild(element, "misalignment", sensor.F_getMisalignment(), failure))
        return false;
    Platform::CXmlElement scaleFactor;
    F_getOrCreateChildElement(element, "scaleFactor", scaleFactor);
    return F_saveScaleFactorText(scaleFactor, sensor.F_getScaleFactor(), failure);
}

// The sensor element with label, location, the items of its kind between location and the data
// source, the data source and the lever arm; then the items after the lever arm and the
// processing parameters.
template <class TSensor, class TBefore, class TAfter>
bool F_saveMountedSensor(const Business_Project::CCormalInsProject& project, const TSensor& sensor,
                         const char* elementName, const Platform::CXmlElement& root,
                         const CDataFileTable& files, TSensorElements& sensors, std::string* failure,
                         TBefore beforeDataSource, TAfter afterLeverArm)
{
    // Turns the null result into the answer for the caller: a disabled sensor leaves failed false
    // and gives true with nothing written, a missing or repeated one gives false.
    bool failed = false;
    const CAidingSensorParameters* parameters =
        F_findEnabledParameters(project, sensor, sensors, failed, failure);
    if (parameters == nullptr)
        return !failed;
    // Appended instead of fetched by name, since a project may hold several sensors of one kind:
    // two GPS receivers must give two gps elements, not one that is overwritten.
    const Platform::CXmlElement element = F_appendChildElement(root, elementName);
    // Recorded before the remaining steps, so the sensor counts as written even if one of them
    // fails. A second try with the same map would then report it as listed twice.
    sensors[&sensor] = element;
    F_setAttribute(element, "label", sensor.F_getLabel());
    F_saveLocationAttribute(element, sensor, project);
    // This callable returns nothing and so cannot stop the write, while afterLeverArm answers with
    // a bool that joins the chain below.
    beforeDataSource(element);
    // The && chain sets the order of the children and ends at the first failure. A sensor without
    // a data source gets no dataSource child and the chain goes on.
    return F_saveDataSource(element, project.F_getAidingSensorDataSource(&sensor), files, failure) &&
           F_saveLeverArmChild(element, "leverArm", sensor.F_getLeverArm(), failure) &&
           afterLeverArm(element) && F_saveAidingSensorParameters(element, *parameters, failure);
}

void P_nothing(const Platform::CXmlElement&) {}

bool F_noItems(const Platform::CXmlElement&)
{
    return true;
}

} // namespace

// Takes no sensor map and looks up no processing parameters, so the ins element is written
// whatever the aiding sensors hold.
bool F_saveIns(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
               const CDataFileTable& files, std::string* failure)
{
    const Business_Inertial::CIns& ins = project.F_getIns();
    Platform::CXmlElement element;
    F_getOrCreateChildElement(root, "ins", element);
    // Zero stands for no choice here: equipment, accelerometer and gyro are left out as attributes
    // when they are 0, so a reader has to accept their absence.
    if (ins.F_getEquipment() != 0)
        F_setEnumAttribute(element, "equipment", ins.F_getEquipment(),
                           PelkorIns::CodeSpaces::s_equipment.m_gui);
    if (ins.F_getAccelerometer() != 0)
        F_setEnumAttribute(element, "accelerometer", ins.F_getAccelerometer(),
                           PelkorIns::CodeSpaces::s_accelerometer.m_gui);
    if (ins.F_getGyro() != 0)
        F_setEnumAttribute(element, "gyro", ins.F_getGyro(), PelkorIns::EngineKeywords::s_gyroType);
    // Unlike the three attributes above, the rough misalignment is written for every value, 0
    // included, and as the content of a child element.
    Platform::CXmlElement rough;
    F_getOrCreateChildElement(element, "roughMisalignment", rough);
    F_setEnumNodeValue(rough, ins.F_getRoughMisalignment(), ParameterKeywords::s_roughMisalignment);
    return F_saveMisalignmentChild(element, "fineMisalignment", ins.F_getFineMisalignment(), failure) &&
           F_saveDataSource(element, project.F_getInsDataSource(), files, failure);
}

bool F_saveGps(const Business_Project::CCormalInsProject& project, const Business_Inertial::CGps& sensor,
               const Platform::CXmlElement& root, const CDataFileTable& files, TSensorElements& sensors,
               std::string* failure)
{
    return F_saveMountedSensor(project, sensor, "gps", root, files, sensors, failure, &P_nothing, &F_noItems);
}

bool F_saveRangeMeter(const Business_Project::CCormalInsProject& project,
                      const Business_Inertial::CRangeMeter& sensor, const Platform::CXmlElement& root,
                      const CDataFileTable& files, TSensorElements& sensors, std::string* failure)
{
    return F_saveMountedSensor(project, sensor, "rangeMeter", root, files, sensors, failure, &P_nothing,
                               &F_noItems);
}

bool F_saveUsbl(const Business_Project::CCormalInsProject& project, const Business_Inertial::CUsbl& sensor,
                const Platform::CXmlElement& root, const CDataFileTable& files, TSensorElements& sensors,
                std::string* failure)
{
    // The lambda holds the sensor by reference. That works because F_saveMountedSensor calls it
    // before returning and does not keep it.
    return F_saveMountedSensor(project, sensor, "usbl", root, files, sensors, failure, &P_nothing,
                               [&sensor](const Platform::CXmlElement& element)
                               {
                                   Platform::CXmlElement code;
                                   F_getOrCreateChildElement(element, "transponderCode", code);
                                   return F_setNodeText(code, sensor.F_getTransponderCode());
                               });
}

bool F_saveDepthSensor(const Business_Project::CCormalInsProject& project,
                       const Business_Inertial::CDepthSensor& sensor, const Platform::CXmlElement& root,
                       const CDataFileTable& files, TSensorElements& sensors, std::string* failure)
{
    // The two lambdas run at different points: the source attribute is set before the dataSource
    // child is made, the offset follows the lever arm.
    return F_saveMountedSensor(
        project, sensor, "depthSensor", root, files, sensors, failure,
        [&sensor](const Platform::CXmlElement& element) {
            F_setEnumAttribute(element, "source", sensor.F_getDepthSource(),
                               Business::Keywords::s_depthSource);
        },
        [&sensor, failure](const Platform::CXmlElement& element)
        {
            // A blank offset is a legal input and gives no offset element. Text that is not blank
            // but not a valid number fails in F_setInputFixedText.
            if (sensor.F_getDepthOffset().F_isBlank())
                return true;
            Platform::CXmlElement offset;
            F_getOrCreateChildElement(element, "offset", offset);
            return F_setInputFixedText(offset, sensor.F_getDepthOffset(), 6, failure);
        });
}

bool F_saveDmi(const Business_Project::CCormalInsProject& project, const Business_Inertial::CDmi& sensor,
               const Platform::CXmlElement& root, const CDataFileTable& files, TSensorElements& sensors,
               std::string* failure)
{
    return F_saveMountedSensor(project, sensor, "dmi", root, files, sensors, failure, &P_nothing,
                               [&sensor, failure](const Platform::CXmlElement& element)
                               { return F_saveSpeedSensorItems(element, sensor, failure); });
}

bool F_saveEmLog(const Business_Project::CCormalInsProject& project, const Business_Inertial::CEmLog& sensor,
                 bool expertMode, const Platform::CXmlElement& root, const CDataFileTable& files,
                 TSensorElements& sensors, std::string* failure)
{
    return F_saveMountedSensor(project, sensor, "emLog", root, files, sensors, failure, &P_nothing,
                               [&sensor, expertMode, failure](const Platform::CXmlElement& element)
                               {
                                   if (!F_saveSpeedSensorItems(element, sensor, failure))
                                       return false;
                                   // Outside expert mode the bias is neither written nor checked,
                                   // so an invalid bias cannot make the write fail there.
                                   if (!expertMode)
                                       return true;
                                   Platform::CXmlElement bias;
                                   F_getOrCreateChildElement(element, "bias", bias);
                                   return F_setInputFixedText(bias, sensor.F_getBias(), 6, failure);
                               });
}

bool F_saveDvl(const Business_Project::CCormalInsProject& project, const Business_Inertial::CDvl& sensor,
               bool expertMode, const Platform::CXmlElement& root, const CDataFileTable& files,
               TSensorElements& sensors, std::string* failure)
{
    // The DVL does not use F_saveMountedSensor because its parameters and data source belong to a
    // track element one level below the element with the label and lever arm.
    bool failed = false;
    const CAidingSensorParameters* parameters =
        F_findEnabledParameters(project, sensor, sensors, failed, failure);
    if (parameters == nullptr)
        return !failed;

    Platform::CXmlElement dvl;
    // The partner is found only if it was written earlier with the same map. A partner that is
    // disabled or comes later is not there, and this sensor then makes the dvl element itself.
    const auto partner =
        sensor.F_getPartner() != nullptr ? sensors.find(sensor.F_getPartner()) : sensors.end();
    // The map holds track elements, so the shared dvl is the parent. If the bottom track was
    // written first, the water track finds bottomTrack, goes up to its dvl and adds waterTrack
    // beside it.
    if (partner != sensors.end())
        dvl = partner->second.F_getParent();
    else
    {
        // Label, location, lever arm, misalignment, scale factor and bias are taken from the track
        // that is written first. Those of its partner are not read, so the order of the calls
        // decides whose values appear.
        dvl = F_appendChildElement(root, "dvl");
        F_setAttribute(dvl, "label", sensor.F_getLabel());
        F_saveLocationAttribute(dvl, sensor, project);
        if (!F_saveLeverArmChild(dvl, "leverArm", sensor.F_getLeverArm(), failure) ||
            !F_saveSpeedSensorItems(dvl, sensor, failure))
            return false;
        if (expertMode)
        {
            Platform::CXmlElement bias;
            F_getOrCreateChildElement(dvl, "bias", bias);
            if (!F_saveXsAttributes(bias, sensor.F_getSpeedBias(), failure))
                return false;
        }
    }
    // Any track value other than s_trackWater ends up as bottomTrack.
    const Platform::CXmlElement track = F_appendChildElement(
        dvl, sensor.F_getTrack() == Business_Inertial::CDvl::s_trackWater ? "waterTrack" : "bottomTrack");
    // It must be the track and not the dvl that is stored, as the partner lookup above goes up one
    // level from it.
    sensors[&sensor] = track;
    return F_saveDataSource(track, project.F_getAidingSensorDataSource(&sensor), files, failure) &&
           F_saveAidingSensorParameters(track, *parameters, failure);
}

// The mount has no enabled flag to test and is not entered in a sensor map, so each call appends
// one more element.
bool F_saveGyroStabilizedMount(const Business_Project::CCormalInsProject& project,
                               const Business_Inertial::CGyroStabilizedMount& mount, bool expertMode,
                               const Platform::CXmlElement& root, const CDataFileTable& files,
                               std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(root, "gyroStabilizedMount");
    if (!F_saveLeverArmChild(element, "bodyLeverArm", mount.F_getBodyLeverArm(), failure) ||
        !F_saveLeverArmChild(element, "vehicleLeverArm", mount.F_getVehicleLeverArm(), failure))
        return false;
    // Both misalignments belong to expert mode. Without it they are skipped unchecked, while the
    // two lever arms above are required in either mode.
    if (expertMode &&
        (!F_saveMisalignmentChild(element, "bodyMisalignment", mount.F_getBodyMisalignment(), failure) ||
         !F_saveMisalignmentChild(element, "vehicleMisalignment", mount.F_getVehicleMisalignment(), failure)))
        return false;
    return F_saveDataSource(element, project.F_getGyroStabilizedMountDataSource(), files, failure);
}

} // namespace Storage_Xml
