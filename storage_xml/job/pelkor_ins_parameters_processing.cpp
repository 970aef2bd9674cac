/*
 * Writes the insProcessing element: the general settings, the initial conditions, the environment
 * models and the lists of periods. F_saveInsProcessing drives everything, and the helpers below it
 * return true both when they wrote their group and when there was nothing to write; false means a
 * failure and stops the save at once. Groups are created only once they are known to be needed, so
 * an unused one leaves no empty element. The elements already built stay in the tree after a
 * failure. The order of the calls is the order in which new elements are created.
 */
#include "storage_xml/job/pelkor_ins_parameters_processing.h"

#include "business/project/code_keywords.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"

#include <array>

namespace Storage_Xml
{

namespace
{

using Business_Processing_Ins::CInitialConditions;
using Business_Processing_Ins::CVornaProcessingParameters;
using TInput = CInitialConditions::TInput;

// Returns the element directly so that calls can be nested, as in F_conditionsGroup. Asking twice
// for one name reuses the first element, which suits single elements but not the repeated ones
// such as zupt or profile.
Platform::CXmlElement F_child(const Platform::CXmlElement& parent, const char* name)
{
    Platform::CXmlElement child;
    F_getOrCreateChildElement(parent, name, child);
    return child;
}

// Three children of the group, created first, then their texts from the three valid inputs.
bool F_saveThreeTexts(const Platform::CXmlElement& group, const std::array<const char*, 3>& names,
                      const std::array<const TInput*, 3>& inputs, const std::array<int32_t, 3>& decimals,
                      std::string* failure)
{
    std::array<Platform::CXmlElement, 3> children;
    for (std::size_t index = 0; index < names.size(); ++index)
        children[index] = F_child(group, names[index]);
    // Names, inputs and decimals are matched by index, so the three arrays must be in the same
    // order. If the second input fails, the first text is already set and the three elements
    // remain.
    for (std::size_t index = 0; index < names.size(); ++index)
        if (!F_setInputFixedText(children[index], *inputs[index], decimals[index], failure))
            return false;
    return true;
}

// A number attribute unless the input is blank; a typed value must then be valid.
bool F_saveOptionalNumber(const Platform::CXmlElement& element, const char* name, const TInput& input,
                          std::string* failure)
{
    // The order of the test matters: a blank input ends the expression with true before the
    // attribute is tried, so blank counts as success and leaves no attribute.
    return input.F_isBlank() || F_setInputNumberAttribute(element, name, input, failure);
}

// Tells whether at least one of three inputs has been filled in, without looking at validity. A
// group with only one of them filled in therefore still goes on to be written, and a wrong entry
// is reported there instead of being dropped silently.
bool F_anyGiven(const TInput& first, const TInput& second, const TInput& third)
{
    return !first.F_isBlank() || !second.F_isBlank() || !third.F_isBlank();
}

// The group's element under initialConditions, created when the group is written.
Platform::CXmlElement F_conditionsGroup(const Platform::CXmlElement& insProcessing, const char* name)
{
    // The inner call creates initialConditions for the first group and finds it again for the
    // later ones, so position, attitude and speed share one parent. If no group is written, that
    // parent is never created.
    return F_child(F_child(insProcessing, "initialConditions"), name);
}

// Writes the mode whenever the conditions have a position, but coordinates and accuracies only for
// the user-defined mode. Unlike attitude and speed, a user-defined position is not skipped when
// its inputs are all blank: they go to F_saveThreeTexts like any others.
bool F_savePosition(const CInitialConditions& conditions, const Platform::CXmlElement& insProcessing,
                    std::string* failure)
{
    TInput latitude;
    TInput longitude;
    TInput altitude;
    if (!conditions.F_getPosition(latitude, longitude, altitude))
        return true;
    const Platform::CXmlElement position = F_conditionsGroup(insProcessing, "position");
    F_setEnumAttribute(position, "mode", conditions.F_getPositionMode(), Business::Keywords::s_positionMode);
    if (conditions.F_getPositionMode() != CInitialConditions::s_positionUserDefined)
        return true;
    return F_saveThreeTexts(position, {"latitude", "longitude", "altitude"},
                            {&latitude, &longitude, &altitude}, {11, 11, 6}, failure) &&
           F_saveOptionalNumber(position, "horizontalAccuracy", conditions.F_getHorizontalAccuracy(),
                                failure) &&
           F_saveOptionalNumber(position, "verticalAccuracy", conditions.F_getVerticalAccuracy(), failure);
}

bool F_saveAttitude(const CInitialConditions& conditions, const Platform::CXmlElement& insProcessing,
                    std::string* failure)
{
    TInput heading;
    TInput roll;
    TInput pitch;
    // The getter must run first, since it fills the three inputs that F_anyGiven looks at. An
    // attitude that is absent or wholly blank writes nothing, and its accuracies are then left out
    // as well, even if they were given.
    if (!conditions.F_getAttitude(heading, roll, pitch) || !F_anyGiven(heading, roll, pitch))
        return true;
    const Platform::CXmlElement attitude = F_conditionsGroup(insProcessing, "attitude");
    if (!F_saveThreeTexts(attitude, {"heading", "roll", "pitch"}, {&heading, &roll, &pitch}, {6, 6, 6},
                          failure) ||
        !F_saveOptionalNumber(attitude, "headingAccuracy", conditions.F_getHeadingAccuracy(), failure))
        return false;
    const CInitialConditions::TFlagInput& onAzimut = conditions.F_getHeadingAccuracyOnAzimut();
    // This flag has three cases: blank writes no attribute, an invalid text fails with that text
    // in the message, and a valid one is written as a boolean. The value is read only after the
    // validity check.
    if (!onAzimut.F_isBlank())
    {
        if (!onAzimut.F_isValid())
            return F_failWrite(failure, "'" + onAzimut.F_getText() +
                                            "' is not a valid value for 'headingAccuracyOnAzimut' of " +
                                            F_describeElement(attitude));
        F_setBoolAttribute(attitude, "headingAccuracyOnAzimut", onAzimut.F_getValue());
    }
    return F_saveOptionalNumber(attitude, "rollPitchAccuracy", conditions.F_getRollPitchAccuracy(), failure);
}

// The speed or its standard deviations: written when given and not all blank.
template <class TGetter>
bool F_saveSpeedGroup(const CInitialConditions& conditions, TGetter getter,
                      const Platform::CXmlElement& insProcessing, const char* name, std::string* failure)
{
    TInput north;
    TInput east;
    TInput up;
    // The getter is a pointer to a member function, which lets the speed and its standard
    // deviations share this code. Both getters must fill north, east and up in this order, because
    // the names below are matched by position.
    if (!(conditions.*getter)(north, east, up) || !F_anyGiven(north, east, up))
        return true;
    return F_saveThreeTexts(F_conditionsGroup(insProcessing, name), {"north", "east", "up"},
                            {&north, &east, &up}, {6, 6, 6}, failure);
}

bool F_saveInitialConditions(const CInitialConditions& conditions, const Platform::CXmlElement& insProcessing,
                             std::string* failure)
{
    // The chain runs from left to right and stops at the first group that fails, so the failure
    // text tells of that group and later ones are not tried.
    return F_savePosition(conditions, insProcessing, failure) &&
           F_saveAttitude(conditions, insProcessing, failure) &&
           F_saveSpeedGroup(conditions, &CInitialConditions::F_getSpeed, insProcessing, "speed", failure) &&
           F_saveSpeedGroup(conditions, &CInitialConditions::F_getSpeedSd, insProcessing, "speedSd", failure);
}

// Looks for a depth sensor that will really be used: the type is found by dynamic_cast, then the
// processing parameters of that sensor must exist and be enabled. A project with one disabled and
// one enabled depth sensor gives true, as the search goes on past the disabled one.
bool F_hasEnabledDepthSensor(const Business_Project::CCormalInsProject& project)
{
    for (const auto& sensor : project.F_getAidingSensors())
    {
        if (dynamic_cast<const Business_Inertial::CDepthSensor*>(sensor.get()) == nullptr)
            continue;
        const auto* parameters = project.F_getVornaParameters().F_getAidingSensorParameters(sensor.get());
        if (parameters != nullptr && parameters->F_isEnabled())
            return true;
    }
    return false;
}

// Asks only whether a DVL or an EM log exists in the project. Unlike F_hasEnabledDepthSensor it
// does not look at the enabled state, so a disabled DVL still counts.
bool F_hasWaterSpeedSensorKind(const Business_Project::CCormalInsProject& project)
{
    for (const auto& sensor : project.F_getAidingSensors())
        if (dynamic_cast<const Business_Inertial::CDvl*>(sensor.get()) != nullptr ||
            dynamic_cast<const Business_Inertial::CEmLog*>(sensor.get()) != nullptr)
            return true;
    return false;
}

bool F_saveCurrentModeling(const Business_Project::CCormalInsProject& project,
                           const Platform::CXmlElement& insProcessing, std::string* failure)
{
    const Business_Processing_Ins::CCurrentModeling& current =
        project.F_getVornaParameters().F_getCurrentModeling();
    // The model is written only if the project has a sensor of a fitting kind and at least one of
    // the three values is filled in; otherwise the values stay unwritten without an error.
    if (!F_hasWaterSpeedSensorKind(project) ||
        !F_anyGiven(current.F_getAmplitude(), current.F_getTime(), current.F_getDistance()))
        return true;
    const Platform::CXmlElement element = F_child(insProcessing, "currentModeling");
    // The amplitude goes out under the name sigma. Each value stands alone: with amplitude and
    // time given and the distance blank, sigma and time are created and distance is not.
    const std::pair<const char*, const TInput*> values[] = {{"sigma", &current.F_getAmplitude()},
                                                            {"time", &current.F_getTime()},
                                                            {"distance", &current.F_getDistance()}};
    for (const auto& [name, input] : values)
        if (!input->F_isBlank() && !F_setInputFixedText(F_child(element, name), *input, 6, failure))
            return false;
    return true;
}

// Writes a default pressure, a data source or both. The element is left out only when there is
// neither.
bool F_saveAtmosphericPressure(const Business_Project::CCormalInsProject& project,
                               const Platform::CXmlElement& insProcessing, const CDataFileTable& files,
                               std::string* failure)
{
    const TInput& pressure = project.F_getVornaParameters().F_getAtmosphericPressure().F_getDefaultValue();
    const Business_Processing::CQdfDataSource* source = project.F_getAtmosphericPressureDataSource();
    if (source == nullptr && pressure.F_isBlank())
        return true;
    const Platform::CXmlElement element = F_child(insProcessing, "atmosphericPressure");
    // The value is divided by 100 before it is written, so 101325 goes out as 1013.25. Because the
    // setter then gets a plain number and not the input, validity has to be checked here first.
    if (!pressure.F_isBlank() &&
        (!F_requireValidInput(pressure, element, "default", failure) ||
         !F_setNumberAttribute(element, "default", pressure.F_getValue() / 100.0, failure)))
        return false;
    // The source may be null at this point, namely when only a default pressure was given.
    return F_saveDataSource(element, source, files, failure);
}

// Writes the water method and just the settings that belong to it: an average density takes an
// optional density, a density profile takes the profile selection and the list of profiles, and
// other methods take nothing more. Settings kept for a method that is not chosen are not written.
bool F_saveWater(const Business_Project::CCormalInsProject& project,
                 const Platform::CXmlElement& insProcessing, const std::string& folder, std::string* failure)
{
    using Business_Processing_Ins::CWaterParameters;
    const CWaterParameters& water = project.F_getVornaParameters().F_getWater();
    const Platform::CXmlElement element = F_child(insProcessing, "water");
    F_setEnumAttribute(element, "method", water.F_getMethod(), Business::Keywords::s_waterMethod);
    if (water.F_getMethod() == CWaterParameters::s_methodDensityProfile)
    {
        F_setEnumAttribute(element, "profileSelection", water.F_getProfileSelection(),
                           Business::Keywords::s_profileSelection);
        // Interpolation is written only where profiles are selected by time; for another selection
        // the attribute is absent.
        if (water.F_getProfileSelection() == CWaterParameters::s_selectionByTime)
            F_setBoolAttribute(element, "interpolateProfiles", water.F_isInterpolateProfiles());
    }
    if (water.F_getMethod() == CWaterParameters::s_methodAverageDensity &&
        !F_saveOptionalNumber(element, "density", water.F_getDensity(), failure))
        return false;
    if (water.F_getMethod() != CWaterParameters::s_methodDensityProfile)
        return true;
    for (const auto& profile : water.F_getProfileDefinitions())
        if (!F_saveWaterProfile(*profile, element, folder, failure))
            return false;
    return true;
}

// carModel and zuptAuto of the modes that have them, none for the others.
const std::pair<const char*, const char*>* F_findZuptSettings(int32_t mode)
{
    // The table is static because the caller gets a pointer into it, which must stay valid after
    // the return. Mode 3, for instance, gives carModel "off" and zuptAuto "on"; a mode without an
    // entry gives nullptr.
    static const std::pair<int32_t, std::pair<const char*, const char*>> settings[] = {
        {-2, {"default", "default"}},
        {0, {"off", "off"}},
        {3, {"off", "on"}},
        {5, {"on", "on"}},
        {100, {"on", "off"}}};
    for (const auto& entry : settings)
        if (entry.first == mode)
            return &entry.second;
    return nullptr;
}

} // namespace

// Gets the single insProcessing element, writes its attributes and then its child groups, passing
// the element down as parent. The flag outOfStraightness is decided by the caller and written as
// it is.
bool F_saveInsProcessing(const Business_Project::CCormalInsProject& project,
                         const Platform::CXmlElement& root, const CDataFileTable& files,
                         const std::string& folder, bool outOfStraightness, std::string* failure)
{
    const CVornaProcessingParameters& parameters = project.F_getVornaParameters();
    const Platform::CXmlElement element = F_child(root, "insProcessing");
    F_setEnumAttribute(element, "algorithm", parameters.F_getAlgorithm(), Business::Keywords::s_algorithm);
    F_setEnumAttribute(element, "initialDirection", parameters.F_getInitialDirection(),
                       Business::Keywords::s_initialDirection);
    // System, application, saturation and alignment mode are written only when they differ from
    // the compared constant. A missing attribute therefore stands for that constant, and changing
    // one of the constants changes the meaning of files without the attribute.
    if (parameters.F_getSystem() != CVornaProcessingParameters::s_systemDefault)
        F_setEnumAttribute(element, "system", parameters.F_getSystem(), Business::CodeSpaces::s_system.m_gui);
    if (parameters.F_getApplication() != CVornaProcessingParameters::s_applicationNotGiven)
        F_setEnumAttribute(element, "application", parameters.F_getApplication(),
                           Business::CodeSpaces::s_application.m_gui);
    if (parameters.F_getSaturation() != CVornaProcessingParameters::s_saturationNone)
        F_setEnumAttribute(element, "saturation", parameters.F_getSaturation(),
                           Business::CodeSpaces::s_saturation.m_gui);
    if (parameters.F_getAlignmentMode() != CVornaProcessingParameters::s_alignmentCoarse)
        F_setEnumAttribute(element, "alignmentMode", parameters.F_getAlignmentMode(),
                           Business::Keywords::s_alignmentMode);
    F_setBoolAttribute(element, "outOfStraightness", outOfStraightness);
    if (!F_savePeriodAttributes(element, parameters.F_getProcessingPeriod(), failure) ||
        !F_saveInitialConditions(parameters.F_getInitialConditions(), element, failure))
        return false;

    // The elements for the lever arm are created inside the second operand, so without a heave
    // request neither heaveCalculation nor cogLeverArm appears.
    if (project.F_isHeaveRequested() &&
        !F_saveLeverArmAttributes(F_child(F_child(element, "heaveCalculation"), "cogLeverArm"),
                                  parameters.F_getHeaveCalculation().F_getCogLeverArm(), failure))
        return false;
    if (!F_saveCurrentModeling(project, element, failure))
        return false;
    // Pressure and water are written only with an enabled depth sensor. Without one they are
    // skipped, and an invalid pressure or profile then does not make the save fail.
    if (F_hasEnabledDepthSensor(project) && (!F_saveAtmosphericPressure(project, element, files, failure) ||
                                             !F_saveWater(project, element, folder, failure)))
        return false;
    if (!parameters.F_getSmoothingTime().F_isBlank() &&
        !F_setInputFixedText(F_child(element, "smoothingTime"), parameters.F_getSmoothingTime(), 6, failure))
        return false;

    // Each list is written in its own order, one kind after the other, with one appended element
    // per entry. The first entry that fails ends the save, leaving the entries before it in the
    // tree.
    for (const auto& zupt : parameters.F_getZupts())
        if (!F_saveZupt(*zupt, element, failure))
            return false;
    for (const auto& mode : parameters.F_getAltitudeModes())
        if (!F_saveAltitudeMode(*mode, element, failure))
            return false;
    for (const auto& mode : parameters.F_getCalibrationModes())
        if (!F_saveCalibrationMode(*mode, element, failure))
            return false;
    for (const auto& mode : parameters.F_getNavigationModePeriods())
        if (!F_saveNavigationMode(*mode, element, failure))
            return false;
    return true;
}

// Writes a mode in one of two forms: as the pair carModel and zuptAuto if F_findZuptSettings knows
// it, else as a mode keyword. Mode 5 gives "on" and "on" and no mode attribute. A mode added to
// that table thus stops being written as a keyword.
bool F_saveZupt(const Business_Processing_Ins::CZupt& zupt, const Platform::CXmlElement& insProcessing,
                std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(insProcessing, "zupt");
    if (!F_savePeriodAttributes(element, zupt, failure))
        return false;
    if (const auto* settings = F_findZuptSettings(zupt.F_getMode()))
    {
        F_setAttribute(element, "carModel", settings->first);
        F_setAttribute(element, "zuptAuto", settings->second);
    }
    else
        F_setEnumAttribute(element, "mode", zupt.F_getMode(), Business::Keywords::s_zuptMode);
    return true;
}

bool F_saveAltitudeMode(const Business_Processing_Ins::CAltitudeMode& mode,
                        const Platform::CXmlElement& insProcessing, std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(insProcessing, "altitudeMode");
    // The period is saved first, so an entry with a bad period fails before its mode is written;
    // the calibration and navigation modes below follow the same order.
    if (!F_savePeriodAttributes(element, mode, failure))
        return false;
    F_setEnumAttribute(element, "mode", mode.F_getMode(), Business::Keywords::s_altitudeMode);
    return true;
}

bool F_saveCalibrationMode(const Business_Processing_Ins::CCalibrationMode& mode,
                           const Platform::CXmlElement& insProcessing, std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(insProcessing, "calibDptSensor");
    if (!F_savePeriodAttributes(element, mode, failure))
        return false;
    F_setEnumAttribute(element, "mode", mode.F_getMode(), Business::Keywords::s_calibrationMode);
    return true;
}

bool F_saveNavigationMode(const Business_Processing_Ins::CNavigationModePeriod& mode,
                          const Platform::CXmlElement& insProcessing, std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(insProcessing, "navigationMode");
    if (!F_savePeriodAttributes(element, mode, failure))
        return false;
    // The keywords come from ReaderKeywords, not from Business::Keywords as for the other modes,
    // so a change to that table also affects what is written here.
    F_setEnumAttribute(element, "mode", mode.F_getMode(), ReaderKeywords::s_navigationMode);
    return true;
}

// Appends one profile to the water element. Date, latitude and longitude are all checked before
// the first attribute is set, so a failing profile leaves an element without attributes.
bool F_saveWaterProfile(const Business_Processing_Ins::CWaterProfileDefinition& profile,
                        const Platform::CXmlElement& water, const std::string& folder, std::string* failure)
{
    const Platform::CXmlElement element = F_appendChildElement(water, "profile");
    const auto& dateTime = profile.F_getDateTime();
    // Two checks are needed: the input itself must be valid, and so must the date and time it
    // holds. The second reads the value and therefore runs only if the first has passed.
    if (!dateTime.F_isValid() || !dateTime.F_getValue().F_isValid())
        return F_failWrite(failure,
                           "the water profile '" + profile.F_getLabel() + "' has no valid date and time");
    if (!F_requireValidInput(profile.F_getLatitude(), element, "latitude", failure) ||
        !F_requireValidInput(profile.F_getLongitude(), element, "longitude", failure))
        return false;
    F_setAttribute(element, "path", F_formatParametersPath(folder, profile.F_getPath()));
    F_setAttribute(element, "label", profile.F_getLabel());
    F_setAttribute(element, "dateTime", F_formatIsoDateTime(dateTime.F_getValue(), 3));
    F_setDoubleAttribute(element, "latitude", profile.F_getLatitude().F_getValue(), 11);
    F_setDoubleAttribute(element, "longitude", profile.F_getLongitude().F_getValue(), 11);
    return true;
}

} // namespace Storage_Xml
