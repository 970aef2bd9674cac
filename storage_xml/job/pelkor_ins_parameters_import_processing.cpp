/*
 * Fills the processing parameters of an inertial project from the insProcessing XML element.
 * F_importInsProcessing runs the steps in sequence: filter options, processing period, initial
 * conditions, heave, current, pressure, water, smoothing time, then the repeated period elements.
 * The first refused item stops the sequence, and the step that met it, or its caller, stores the
 * reason in the exception passed down to it. Importers without an exception parameter report just
 * success or failure, and the caller names the element. Steps write into the project as they
 * succeed, so a refused import can leave earlier steps applied.
 */
#include "business/project/code_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include <array>

namespace Storage_Xml
{

namespace
{

using Business_Processing_Ins::CInitialConditions;
using Business_Processing_Ins::CVornaProcessingParameters;
using Business_Processing_Ins::CWaterParameters;
using TInput = CVornaProcessingParameters::TInput;
using TException = std::unique_ptr<CStorageXmlException>;

// Stands for "not given". The optional readers and several importers assign it so that a missing
// item replaces whatever the project held before, instead of leaving the old value in place.
TInput F_emptied()
{
    return TInput(std::string());
}

// The result is false in every case, so a caller can store the reason and fail in a single return
// statement. A reason already held in exception is replaced.
bool F_badValue(const std::string& name, TException& exception)
{
    exception = F_createBadElementValueException(name);
    return false;
}

// Works like F_badValue, but passes the element along with the attribute name.
bool F_badAttribute(const Platform::CXmlElement& element, const char* name, TException& exception)
{
    exception = F_createBadAttributeValueException(element, nullptr, name);
    return false;
}

// An optional keyword attribute: the default when absent, false when present and refused.
bool F_readOptionalKeyword(const Platform::CXmlElement& element, const char* name,
                           Business::TCodeKeywords table, bool anyNumber, int32_t& value)
{
    // The caller must put the default in value beforehand, because an absent attribute returns
    // true without touching it. F_getEnumAttribute is reached only when the attribute exists, so
    // its false means a refused value and not a missing one.
    return !F_hasAttribute(element, name) || F_getEnumAttribute(element, name, value, table, anyNumber);
}

bool F_readOptionalBool(const Platform::CXmlElement& element, const char* name, bool& value)
{
    // As with the keyword reader, value keeps the caller's default when the attribute is absent.
    return !F_hasAttribute(element, name) || F_getBoolAttribute(element, name, value);
}

// An optional number attribute: set from its value, emptied when absent.
bool F_readOptionalNumber(const Platform::CXmlElement& element, const char* name, TInput& input)
{
    // The null test comes first, so F_hasAttribute is not called on a missing element. Callers may
    // therefore pass a child that was not found, as F_importAttitude and
    // F_importAtmosphericPressure do.
    if (element.F_isNull() || !F_hasAttribute(element, name))
    {
        input = F_emptied();
        return true;
    }
    // The number goes through a local, so a refused attribute leaves input as it was.
    double value = 0.0;
    if (!F_getDoubleAttribute(element, name, value))
        return false;
    input = TInput(value);
    return true;
}

// The texts of three children as numbers; all three or nothing.
bool F_readThreeTexts(const Platform::CXmlElement& group, const std::array<const char*, 3>& names,
                      std::array<TInput, 3>& inputs)
{
    // Two passes keep the group whole. If the first two texts are read and the third is refused,
    // inputs still holds its three old values rather than two new ones and an old one.
    std::array<double, 3> values{};
    for (std::size_t index = 0; index < names.size(); ++index)
        if (!F_getDoubleNodeValue(group.F_getFirstChild(names[index]), values[index]))
            return false;
    for (std::size_t index = 0; index < names.size(); ++index)
        inputs[index] = TInput(values[index]);
    return true;
}

// An optional child whose text is a number: set from its value, emptied when absent.
bool F_readOptionalText(const Platform::CXmlElement& child, TInput& input)
{
    // The caller looks up the child and passes the result, found or not. Only a missing child
    // gives an emptied value; a child whose text is refused is an error.
    if (child.F_isNull())
    {
        input = F_emptied();
        return true;
    }
    double value = 0.0;
    if (!F_getDoubleNodeValue(child, value))
        return false;
    input = TInput(value);
    return true;
}

// Reads every attribute into locals and calls the setters last, so a refused attribute leaves
// parameters unchanged. An absent attribute does not keep the project's earlier setting: the
// default from the table below is written over it.
bool F_importFilterOptions(CVornaProcessingParameters& parameters, const Platform::CXmlElement& element,
                           TException& exception)
{
    struct Option
    {
        // Used both to look up the attribute and to name it when it is refused.
        const char* m_name;
        Business::TCodeKeywords m_table;
        // Starts as the default and is overwritten when the attribute is present, so after the
        // loop it is the value to set.
        int32_t m_value;
    };
    // The row order is tied by index to the setter calls below: row 0 goes to P_setAlgorithm, row
    // 5 to P_setAlignmentMode. A row inserted in the middle would send the later values to the
    // wrong setters, and the compiler would not notice because every value is an int32_t.
    std::array<Option, 6> options{{
        {"algorithm", Business::Keywords::s_algorithm, CVornaProcessingParameters::s_algorithmOptimized},
        {"initialDirection", Business::Keywords::s_initialDirection,
         CVornaProcessingParameters::s_directionForward},
        {"system", Business::CodeSpaces::s_system.m_gui, CVornaProcessingParameters::s_systemDefault},
        {"application", Business::CodeSpaces::s_application.m_gui,
         CVornaProcessingParameters::s_applicationNotGiven},
        {"saturation", Business::CodeSpaces::s_saturation.m_gui,
         CVornaProcessingParameters::s_saturationNone},
        {"alignmentMode", Business::Keywords::s_alignmentMode, CVornaProcessingParameters::s_alignmentCoarse},
    }};
    // The loop takes each option by reference, because the value read into m_value has to outlive
    // the iteration. With a copy the setters would receive the defaults whatever the element says.
    for (Option& option : options)
        if (!F_readOptionalKeyword(element, option.m_name, option.m_table, true, option.m_value))
            return F_badAttribute(element, option.m_name, exception);
    // The flag is the writer's setting, not a project value: it is only checked.
    bool outOfStraightness = false;
    if (!F_readOptionalBool(element, "outOfStraightness", outOfStraightness))
        return F_badAttribute(element, "outOfStraightness", exception);
    // From here on nothing can be refused, so the six settings change together.
    parameters.P_setAlgorithm(options[0].m_value);
    parameters.P_setInitialDirection(options[1].m_value);
    parameters.P_setSystem(options[2].m_value);
    parameters.P_setApplication(options[3].m_value);
    parameters.P_setSaturation(options[4].m_value);
    parameters.P_setAlignmentMode(options[5].m_value);
    return true;
}

// A missing position leaves conditions untouched, mode and accuracies included. This differs from
// F_importAttitude, which blanks its values when the element is missing.
bool F_importPosition(CInitialConditions& conditions, const Platform::CXmlElement& position,
                      TException& exception)
{
    if (position.F_isNull())
        return true;
    // A position without a mode attribute counts as user-defined and so goes on to read the three
    // coordinates.
    int32_t mode = CInitialConditions::s_positionUserDefined;
    if (!F_readOptionalKeyword(position, "mode", Business::Keywords::s_positionMode, false, mode))
        return F_badAttribute(position, "mode", exception);
    conditions.P_setPositionMode(mode);
    // For the other modes the coordinates are not read, even if the element carries them, and
    // P_setPosition is not called.
    if (mode == CInitialConditions::s_positionUserDefined)
    {
        std::array<TInput, 3> values;
        if (!F_readThreeTexts(position, {"latitude", "longitude", "altitude"}, values))
            return F_badValue("initialConditions/position", exception);
        conditions.P_setPosition(values[0], values[1], values[2]);
    }
    // The accuracies are read for every mode. Both go through locals, so neither is set unless
    // both were accepted; an absent one is set as emptied.
    TInput horizontal;
    TInput vertical;
    if (!F_readOptionalNumber(position, "horizontalAccuracy", horizontal))
        return F_badAttribute(position, "horizontalAccuracy", exception);
    if (!F_readOptionalNumber(position, "verticalAccuracy", vertical))
        return F_badAttribute(position, "verticalAccuracy", exception);
    conditions.P_setHorizontalAccuracy(horizontal);
    conditions.P_setVerticalAccuracy(vertical);
    return true;
}

// A null attitude is valid input here and runs through the whole method, blanking the angles, both
// accuracies and the flag. With an attitude element, heading, roll and pitch are read as one
// group, while its attributes are optional one by one.
bool F_importAttitude(CInitialConditions& conditions, const Platform::CXmlElement& attitude,
                      TException& exception)
{
    if (!attitude.F_isNull())
    {
        std::array<TInput, 3> values;
        if (!F_readThreeTexts(attitude, {"heading", "roll", "pitch"}, values))
            return F_badValue("initialConditions/attitude", exception);
        conditions.P_setAttitude(values[0], values[1], values[2]);
    }
    else
    {
        // No attitude is a blank one, not the zeros of a new object.
        conditions.P_setAttitude(F_emptied(), F_emptied(), F_emptied());
    }
    TInput heading;
    TInput rollPitch;
    // Built from an empty text rather than from false, so an absent attribute is not recorded as
    // an explicit "no".
    CInitialConditions::TFlagInput onAzimut{std::string()};
    if (!F_readOptionalNumber(attitude, "headingAccuracy", heading))
        return F_badAttribute(attitude, "headingAccuracy", exception);
    // F_readOptionalNumber makes its own null test, but F_hasAttribute is called directly here, so
    // the missing attitude has to be ruled out first.
    if (!attitude.F_isNull() && F_hasAttribute(attitude, "headingAccuracyOnAzimut"))
    {
        bool flag = false;
        if (!F_getBoolAttribute(attitude, "headingAccuracyOnAzimut", flag))
            return F_badAttribute(attitude, "headingAccuracyOnAzimut", exception);
        onAzimut = CInitialConditions::TFlagInput(flag);
    }
    if (!F_readOptionalNumber(attitude, "rollPitchAccuracy", rollPitch))
        return F_badAttribute(attitude, "rollPitchAccuracy", exception);
    // The setters wait until all the attributes are accepted. The angles have been set by then, so
    // a refused accuracy does not undo them.
    conditions.P_setHeadingAccuracy(heading);
    conditions.P_setHeadingAccuracyOnAzimut(onAzimut);
    conditions.P_setRollPitchAccuracy(rollPitch);
    return true;
}

// north, east and up of the group, or three emptied values without it.
bool F_readSpeedGroup(const Platform::CXmlElement& group, std::array<TInput, 3>& values)
{
    // Assigning all three entries matters because the caller passes the same array twice.
    if (group.F_isNull())
    {
        values = {F_emptied(), F_emptied(), F_emptied()};
        return true;
    }
    return F_readThreeTexts(group, {"north", "east", "up"}, values);
}

// Position comes first, then attitude, speed and speedSd. The first refusal ends the method, and
// what was set before it stays set.
bool F_importInitialConditions(CInitialConditions& conditions, const Platform::CXmlElement& element,
                               TException& exception)
{
    const Platform::CXmlElement group = element.F_getFirstChild("initialConditions");
    // Without the initialConditions group the lambda hands out a default-constructed element,
    // which the readers below are meant to see as a missing child. One path then serves both a
    // missing group and a missing child.
    const auto child = [&group](const char* name)
    { return group.F_isNull() ? Platform::CXmlElement() : group.F_getFirstChild(name); };
    if (!F_importPosition(conditions, child("position"), exception) ||
        !F_importAttitude(conditions, child("attitude"), exception))
        return false;
    std::array<TInput, 3> speed;
    if (!F_readSpeedGroup(child("speed"), speed))
        return F_badValue("initialConditions/speed", exception);
    conditions.P_setSpeed(speed[0], speed[1], speed[2]);
    // The array still holds the speeds at this point. Reusing it works because a successful
    // F_readSpeedGroup overwrites all three entries, so a missing speedSd gives emptied values and
    // not the speeds again.
    if (!F_readSpeedGroup(child("speedSd"), speed))
        return F_badValue("initialConditions/speedSd", exception);
    conditions.P_setSpeedSd(speed[0], speed[1], speed[2]);
    return true;
}

bool F_importHeaveCalculation(CVornaProcessingParameters& parameters, const Platform::CXmlElement& element,
                              TException& exception)
{
    // A reference into the project's own parameters: whatever F_readLeverArmAttributes writes
    // lands there directly, with no setter call afterwards.
    Business_Installation::CLeverArm& leverArm = parameters.F_getHeaveCalculation().F_getCogLeverArm();
    const Platform::CXmlElement heave = element.F_getFirstChild("heaveCalculation");
    // A null heave is passed on as the null cog, so a missing outer element and a missing inner
    // one take the same branch and F_getFirstChild is not called on a null element.
    const Platform::CXmlElement cog = heave.F_isNull() ? heave : heave.F_getFirstChild("cogLeverArm");
    if (cog.F_isNull())
    {
        // The three axes are emptied, not zeroed, so "no lever arm given" stays distinct from a
        // lever arm of length zero.
        leverArm.P_setXv1(F_emptied());
        leverArm.P_setXv2(F_emptied());
        leverArm.P_setXv3(F_emptied());
        return true;
    }
    if (!F_readLeverArmAttributes(cog, leverArm))
        return F_badValue("cogLeverArm", exception);
    return true;
}

bool F_importCurrentModeling(CVornaProcessingParameters& parameters, const Platform::CXmlElement& element,
                             TException& exception)
{
    const Platform::CXmlElement group = element.F_getFirstChild("currentModeling");
    std::array<TInput, 3> values;
    // The order matches the setters at the end: sigma becomes the amplitude, then time, then
    // distance.
    const std::array<const char*, 3> names{"sigma", "time", "distance"};
    // Each value is optional by itself. A group with just a time child sets the time and empties
    // the other two; without the group all three are emptied.
    for (std::size_t index = 0; index < names.size(); ++index)
        if (!F_readOptionalText(group.F_isNull() ? group : group.F_getFirstChild(names[index]),
                                values[index]))
            return F_badValue(std::string("currentModeling/") + names[index], exception);
    Business_Processing_Ins::CCurrentModeling& current = parameters.F_getCurrentModeling();
    current.P_setAmplitude(values[0]);
    current.P_setTime(values[1]);
    current.P_setDistance(values[2]);
    return true;
}

// Takes the whole project rather than its parameters, because the default pressure belongs to the
// parameters while the data source is attached to the project itself.
bool F_importAtmosphericPressure(Business_Project::CCormalInsProject& project,
                                 const Platform::CXmlElement& element, const TImportFileTable& files,
                                 TException& exception)
{
    const Platform::CXmlElement pressure = element.F_getFirstChild("atmosphericPressure");
    // The file holds hectopascals, the project pascals.
    TInput value = F_emptied();
    // A missing pressure element and a missing default attribute both leave value emptied, and
    // that is written to the project too.
    if (!F_readOptionalNumber(pressure, "default", value))
        return F_badAttribute(pressure, "default", exception);
    // An emptied value holds no number to scale, so the conversion is skipped for it. A default of
    // 1013.25 is stored as 101325.
    if (!value.F_isBlank())
        value = TInput(value.F_getValue() * 100.0);
    project.F_getVornaParameters().F_getAtmosphericPressure().P_setDefaultValue(value);
    const Platform::CXmlElement source =
        pressure.F_isNull() ? pressure : pressure.F_getFirstChild("dataSource");
    // No dataSource means the project must end up without one, so a source set earlier is removed.
    if (source.F_isNull())
    {
        project.P_removeAtmosphericPressureDataSource();
        return true;
    }
    Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    // The order of the two operands matters: F_resolveDataSourcePath fills dataFile and channel,
    // and the project call uses them. A null result from the project counts as a refusal just like
    // an unresolved path.
    if (!F_resolveDataSourcePath(source, files, dataFile, channel) ||
        project.F_setAtmosphericPressureDataSource(dataFile, channel) == nullptr)
        return F_badValue("atmosphericPressure/dataSource", exception);
    return true;
}

// The locals start as the defaults and are written even when the water element is missing, so an
// absent group resets method, selection, interpolation and density. Profiles are read last and
// exist only inside the group.
bool F_importWater(CWaterParameters& water, const Platform::CXmlElement& element, const std::string& folder,
                   TException& exception)
{
    const Platform::CXmlElement group = element.F_getFirstChild("water");
    int32_t method = CWaterParameters::s_methodStandardOcean;
    int32_t selection = CWaterParameters::s_selectionByTime;
    bool interpolate = false;
    TInput density = F_emptied();
    if (!group.F_isNull())
    {
        // The method attribute wins: when it is present, type is not looked at, not even to check
        // it.
        if (F_hasAttribute(group, "method"))
        {
            if (!F_getEnumAttribute(group, "method", method, Business::Keywords::s_waterMethod, false))
                return F_badAttribute(group, "method", exception);
        }
        else if (F_hasAttribute(group, "type"))
        {
            // An older form: salty water is the standard ocean, fresh water its average density.
            int32_t type = 0;
            if (!F_getEnumAttribute(group, "type", type, ReaderKeywords::s_waterType, false))
                return F_badAttribute(group, "type", exception);
            method = type == 0 ? CWaterParameters::s_methodStandardOcean
                               : CWaterParameters::s_methodAverageDensity;
        }
        if (!F_readOptionalKeyword(group, "profileSelection", Business::Keywords::s_profileSelection, false,
                                   selection))
            return F_badAttribute(group, "profileSelection", exception);
        if (!F_readOptionalBool(group, "interpolateProfiles", interpolate))
            return F_badAttribute(group, "interpolateProfiles", exception);
        if (!F_readOptionalNumber(group, "density", density))
            return F_badAttribute(group, "density", exception);
    }
    water.P_setMethod(method);
    water.P_setProfileSelection(selection);
    water.P_setInterpolateProfiles(interpolate);
    water.P_setDensity(density);
    // The group has to exist before its children are listed, hence the return between the settings
    // and the profiles.
    if (group.F_isNull())
        return true;
    // Profiles are added one at a time, so those before a refused one are already in water when
    // the method fails.
    for (const Platform::CXmlElement& profile : group.F_getChildren("profile"))
        if (!F_importWaterProfile(water, profile, folder))
            return F_badValue("water/profile", exception);
    return true;
}

// The period of a mode element, then the mode through its table, added by the adder.
template <class TAdder>
bool F_importModePeriod(const Platform::CXmlElement& element, Business::TCodeKeywords table, TAdder add)
{
    Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    // The tests run from left to right and stop at the first failure, so the adder is called only
    // with a period and a mode that were both read successfully.
    return F_readPeriodAttributes(element, period) &&
           F_getEnumAttribute(element, "mode", mode, table, false) && add(period, mode);
}

} // namespace

// The single entry point for the element. A true result means that every step and every recognised
// child was accepted; a false one comes with the reason in exception.
bool F_importInsProcessing(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                           const TImportFileTable& files, const std::string& folder, TException& exception)
{
    if (element.F_isNull())
    {
        exception = F_createElementMissingException("insProcessing");
        return false;
    }
    CVornaProcessingParameters& parameters = project.F_getVornaParameters();
    if (!F_importFilterOptions(parameters, element, exception))
        return false;
    Business_Processing::CUserProcessingPeriod period;
    // F_readPeriodAttributes answers with one bool for both limits, so the message names the two
    // attributes together.
    if (!F_readPeriodAttributes(element, period))
        return F_badAttribute(element, "from or to", exception);
    parameters.P_setProcessingPeriod(period);
    // Each of these steps stores its own reason before returning false, so nothing is added here.
    // The short-circuit keeps a later step from running and replacing that reason.
    if (!F_importInitialConditions(parameters.F_getInitialConditions(), element, exception) ||
        !F_importHeaveCalculation(parameters, element, exception) ||
        !F_importCurrentModeling(parameters, element, exception) ||
        !F_importAtmosphericPressure(project, element, files, exception) ||
        !F_importWater(parameters.F_getWater(), element, folder, exception))
        return false;
    TInput smoothing;
    // smoothingTime is a child with text, not an attribute. When it is missing the project's
    // smoothing time is emptied.
    if (!F_readOptionalText(element.F_getFirstChild("smoothingTime"), smoothing))
        return F_badValue("smoothingTime", exception);
    parameters.P_setSmoothingTime(smoothing);

    // Repeated elements are handed over in the order in which F_getChildren lists them. Their
    // importers have no exception parameter, so the message is made here from the element name.
    for (const Platform::CXmlElement& zupt : element.F_getChildren("zupt"))
        if (!F_importZupt(zupt, parameters))
            return F_badValue("zupt", exception);
    for (const Platform::CXmlElement& mode : element.F_getChildren("altitudeMode"))
        if (!F_importAltitudeMode(mode, parameters))
            return F_badValue("altitudeMode", exception);
    for (const Platform::CXmlElement& mode : element.F_getChildren("navigationMode"))
        if (!F_importNavigationMode(mode, parameters))
            return F_badValue("navigationMode", exception);
    // The writer names the depth-sensor calibration periods calibDptSensor; calibrationMode is
    // the same period under its other name.
    for (const Platform::CXmlElement& child : element.F_getChildren())
    {
        // The name both selects the child and appears in the error, so the message shows the
        // spelling the file used. Children with other names pass without an error, since the
        // importer is not called for them.
        const std::string name = child.F_getName();
        if ((name == "calibDptSensor" || name == "calibrationMode") &&
            !F_importCalibrationMode(child, parameters))
            return F_badValue(name, exception);
    }
    return true;
}

// Accepts two forms. The pair carModel and zuptAuto, if either is present, decides the mode and
// the mode attribute is ignored; otherwise mode is read through its keyword table.
bool F_importZupt(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters)
{
    Business_Processing::CUserProcessingPeriod period;
    if (!F_readPeriodAttributes(element, period))
        return false;
    int32_t mode = 0;
    if (F_hasAttribute(element, "carModel") || F_hasAttribute(element, "zuptAuto"))
    {
        // The results of the two text reads are not checked, because the texts serve only the
        // "default" comparison; the boolean reads further down decide whether the attributes are
        // acceptable.
        std::string carModelText;
        std::string zuptAutoText;
        F_getAttribute(element, "carModel", carModelText);
        F_getAttribute(element, "zuptAuto", zuptAutoText);
        bool carModel = false;
        bool zuptAuto = false;
        // Both texts must be "default" to give -2. A single "default" goes on to the boolean
        // reads. For two booleans, true and true give 5, carModel alone 100, zuptAuto alone 3, and
        // neither 0.
        if (carModelText == "default" && zuptAutoText == "default")
            mode = -2;
        else if (!F_getBoolAttribute(element, "carModel", carModel) ||
                 !F_getBoolAttribute(element, "zuptAuto", zuptAuto))
            return false;
        else
            mode = carModel ? (zuptAuto ? 5 : 100) : (zuptAuto ? 3 : 0);
    }
    else if (!F_getEnumAttribute(element, "mode", mode, Business::Keywords::s_zuptMode, false))
        return false;
    // A null result means the period was not added, which the caller reports as a bad zupt
    // element.
    return parameters.F_addZupt(period, mode) != nullptr;
}

// The lambda adapts the adder, which returns a pointer, to the bool that F_importModePeriod
// expects; null becomes false.
bool F_importAltitudeMode(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters)
{
    return F_importModePeriod(element, Business::Keywords::s_altitudeMode,
                              [&](const Business_Processing::CUserProcessingPeriod& period, int32_t mode)
                              { return parameters.F_addAltitudeMode(period, mode) != nullptr; });
}

// Built like the altitude mode, but the keywords come from ReaderKeywords instead of
// Business::Keywords.
bool F_importNavigationMode(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters)
{
    return F_importModePeriod(element, ReaderKeywords::s_navigationMode,
                              [&](const Business_Processing::CUserProcessingPeriod& period, int32_t mode)
                              { return parameters.F_addNavigationModePeriod(period, mode) != nullptr; });
}

// Serves both element names that F_importInsProcessing accepts for this period.
bool F_importCalibrationMode(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters)
{
    return F_importModePeriod(element, Business::Keywords::s_calibrationMode,
                              [&](const Business_Processing::CUserProcessingPeriod& period, int32_t mode)
                              { return parameters.F_addCalibrationMode(period, mode) != nullptr; });
}

// All five attributes are required. They are read and the date parsed before the definition is
// created, so a bad attribute leaves no half-filled profile in water.
bool F_importWaterProfile(CWaterParameters& water, const Platform::CXmlElement& element,
                          const std::string& folder)
{
    std::string path;
    std::string label;
    std::string dateText;
    double latitude = 0.0;
    double longitude = 0.0;
    Tools_DateTime::CDateTime dateTime;
    // F_parseFileDateTime comes last because it needs the dateText filled by an earlier operand.
    if (!F_getAttribute(element, "path", path) || !F_getAttribute(element, "label", label) ||
        !F_getAttribute(element, "dateTime", dateText) ||
        !F_getDoubleAttribute(element, "latitude", latitude) ||
        !F_getDoubleAttribute(element, "longitude", longitude) || !F_parseFileDateTime(dateText, dateTime))
        return false;
    // The path from the file is resolved against folder first. The definition is reached through a
    // plain pointer, is filled in place and is not deleted here.
    Business_Processing_Ins::CWaterProfileDefinition* definition =
        water.F_addWaterProfileDefinition(F_resolveImportPath(folder, path));
    if (definition == nullptr)
        return false;
    definition->P_setLabel(label);
    definition->P_setDateTime(Business_Processing_Ins::CWaterProfileDefinition::TDateInput(dateTime));
    definition->P_setLatitude(Business_Processing_Ins::CWaterProfileDefinition::TInput(latitude));
    definition->P_setLongitude(Business_Processing_Ins::CWaterProfileDefinition::TInput(longitude));
    return true;
}

} // namespace Storage_Xml
