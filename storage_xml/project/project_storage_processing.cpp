/*
 * Converts the inertial processing settings between the project's parameter objects and the
 * "insProcessing" element. F_loadInsProcessing and F_saveInsProcessing drive the work: they handle
 * the attributes of the element itself, then hand child groups and repeated periods to the helpers
 * above them. Loading writes into the project's own parameters step by step, so a false return can
 * leave the earlier parts already replaced. Reader and writer are tied by element names, keyword
 * tables, adaptors and defaults: what a writer leaves out must be what the reader assumes when it
 * is absent. A change on one side therefore needs its counterpart on the other.
 */
#include "storage_xml/project/project_storage_processing.h"

#include "business/project/code_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"
#include "storage_xml/project/project_conversions.h"

#include <array>

namespace Storage_Xml
{

namespace
{

using TLibrary = Business_Project::CAdaptorLibrary;
using Business_Processing_Ins::CInitialConditions;
using Business_Processing_Ins::CVornaProcessingParameters;
using Business_Processing_Ins::CWaterParameters;
using Business_Processing_Ins::CZupt;
using TInput = TDoubleInput;
using TFlagInput = CInitialConditions::TFlagInput;

// What a reader stores for a value the file leaves out: an empty typed text, not valid.
TInput F_empty()
{
    return TInput(std::string());
}

// Latitude and longitude have no kind in the calls to F_getAdaptor here; they come from the
// geographic position adaptor. The pointer refers to an object reached through the library, so the
// caller must not delete it or keep it beyond the library's life.
const TValueAdaptor* F_latitude(const TLibrary& library)
{
    return &library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor();
}

const TValueAdaptor* F_longitude(const TLibrary& library)
{
    return &library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor();
}

// An optional attribute read as a value, else the empty input.
TInput F_optionalValue(const Platform::CXmlElement& element, const char* name, const TValueAdaptor* adaptor,
                       const std::string* separator)
{
    // A failed read discards whatever was put into this local and gives the empty input instead.
    // The caller gets no error, so use this only for attributes whose absence is acceptable.
    TInput value;
    if (!F_getNumericalInputAttribute(element, name, separator, adaptor, value))
        return F_empty();
    return value;
}

// The text of an optional child as a value, else the empty input.
TInput F_optionalText(const Platform::CXmlElement& parent, const char* name, const TValueAdaptor* adaptor,
                      const std::string* separator)
{
    TInput value;
    // The parent may itself be a missing element: F_loadInsProcessing passes "currentModeling"
    // without testing it. The lookup is relied on to give a null child then, which ends in the
    // empty input like a missing child.
    const Platform::CXmlElement child = parent.F_getFirstChild(name);
    if (!child || !F_getNumericalInputNodeValue(child, separator, adaptor, value))
        return F_empty();
    return value;
}

// Three required children whose texts are values.
bool F_loadThreeTexts(const Platform::CXmlElement& parent, const std::array<const char*, 3>& names,
                      const std::array<const TValueAdaptor*, 3>& adaptors, const std::string* separator,
                      std::array<TInput, 3>& values)
{
    // Position in the three arrays is what ties a name to its adaptor and its value, so callers
    // must list them in the same order. On failure the earlier slots are already filled; callers
    // drop the array and return false.
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        const Platform::CXmlElement child = parent.F_getFirstChild(names[index]);
        if (!child || !F_getNumericalInputNodeValue(child, separator, adaptors[index], values[index]))
            return false;
    }
    return true;
}

// Writes blank values too, because F_loadThreeTexts fails when one of the three children is
// missing. A speed with only "north" typed still gets its "east" and "up" children.
bool F_saveThreeTexts(const Platform::CXmlElement& parent, const std::array<const char*, 3>& names,
                      const std::array<const TValueAdaptor*, 3>& adaptors,
                      const std::array<TInput, 3>& values, const std::string& applicationSeparator,
                      const std::string& fileSeparator)
{
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        Platform::CXmlElement child;
        // An existing child of that name is reused instead of a second one being added, since the
        // reader looks at the first child only.
        F_getOrCreateChildElement(parent, names[index], child);
        // The file separator comes before the application separator in this call, the reverse of
        // the order in this function's own parameters. Both are strings, so swapping them would
        // compile without a warning and convert the numbers the wrong way round.
        if (!F_setNumericalInputNodeValue(child, values[index], adaptors[index], fileSeparator,
                                          applicationSeparator))
            return false;
    }
    return true;
}

// One typed value out of three is enough, so a half-filled group is still saved and the user's
// entry is not lost.
bool F_anyGiven(const std::array<TInput, 3>& values)
{
    return !values[0].F_isBlank() || !values[1].F_isBlank() || !values[2].F_isBlank();
}

// The same test for values held by axis index in an installation object; F_saveInsProcessing uses
// it on the lever arm.
bool F_anyGiven(const Business_Installation::CThreeAxisValues& values)
{
    return !values.F_getValue(0).F_isBlank() || !values.F_getValue(1).F_isBlank() ||
           !values.F_getValue(2).F_isBlank();
}

// An attribute written only when the value is given.
bool F_saveGiven(const Platform::CXmlElement& element, const char* name, const TInput& value,
                 const TValueAdaptor* adaptor, const std::string& applicationSeparator,
                 const std::string& fileSeparator)
{
    // A blank value counts as success and nothing is written, so false means that a given value
    // could not be stored. The reader turns the absent attribute back into the empty input through
    // F_optionalValue.
    return value.F_isBlank() ||
           F_setNumericalInputAttribute(element, name, value, adaptor, fileSeparator, applicationSeparator);
}

// Loading and saving share this order, and it has to match the argument order of the speed setters
// and getters: index 0 is north, 1 is east, 2 is up.
constexpr std::array<const char*, 3> c_directions = {"north", "east", "up"};

// Absence is treated differently by group. Without "position" the conditions keep the position
// they had; without "attitude", "speed" or "speedSd" those values are overwritten with blanks. A
// group that is present must have its three children, or the whole load fails.
bool F_loadInitialConditions(CInitialConditions& conditions, const Platform::CXmlElement& processing,
                             const TLibrary& library, const std::string* separator)
{
    // A missing "initialConditions" is not an error: the null element is passed on, its lookups
    // find no groups, and the rules for absent groups apply.
    const Platform::CXmlElement element = processing.F_getFirstChild("initialConditions");
    if (const Platform::CXmlElement position = element.F_getFirstChild("position"))
    {
        // This default holds for a position without a "mode" attribute. An attribute that is
        // present but not in the table is a failure and does not fall back to the default.
        int32_t mode = CInitialConditions::s_positionUserDefined;
        std::array<TInput, 3> values;
        // Mode and coordinates are read into locals first, so a faulty position returns false
        // before a setter has run and the old mode is not paired with new coordinates.
        if ((F_hasAttribute(position, "mode") &&
             !F_getEnumAttribute(position, "mode", mode, Business::Keywords::s_positionMode, false)) ||
            !F_loadThreeTexts(
                position, {"latitude", "longitude", "altitude"},
                {F_latitude(library), F_longitude(library), library.F_getAdaptor(TLibrary::E_altitude)},
                separator, values))
            return false;
        conditions.P_setPositionMode(mode);
        conditions.P_setPosition(values[0], values[1], values[2]);
        // Both accuracies are standard deviations of a position and share one adaptor. They are
        // optional: a failed read stores the empty input and the load goes on.
        const TValueAdaptor* accuracy = library.F_getAdaptor(TLibrary::E_positionSd);
        conditions.P_setHorizontalAccuracy(
            F_optionalValue(position, "horizontalAccuracy", accuracy, separator));
        conditions.P_setVerticalAccuracy(F_optionalValue(position, "verticalAccuracy", accuracy, separator));
    }
    const Platform::CXmlElement attitude = element.F_getFirstChild("attitude");
    const TValueAdaptor* attitudeSd = library.F_getAdaptor(TLibrary::E_attitudeSd);
    if (attitude)
    {
        const TValueAdaptor* angle = library.F_getAdaptor(TLibrary::E_attitude);
        std::array<TInput, 3> values;
        if (!F_loadThreeTexts(attitude, {"heading", "roll", "pitch"}, {angle, angle, angle}, separator,
                              values))
            return false;
        conditions.P_setAttitude(values[0], values[1], values[2]);
    }
    else
    {
        // The writer leaves a blank attitude out: it reads back blank, as the speed does, and not
        // as the zeros of a new object, which any edit of one row would then hand to the engine.
        conditions.P_setAttitude(F_empty(), F_empty(), F_empty());
    }
    // These reads also run when "attitude" is missing. The null element then yields no attributes,
    // so the accuracies become blank along with the angles.
    conditions.P_setHeadingAccuracy(F_optionalValue(attitude, "headingAccuracy", attitudeSd, separator));
    conditions.P_setRollPitchAccuracy(F_optionalValue(attitude, "rollPitchAccuracy", attitudeSd, separator));
    // The flag has three outcomes. An absent attribute gives a blank input, a text that
    // F_textToBool accepts gives a real flag, and other text is kept as typed. A word such as
    // "maybe" therefore does not fail the load; it stays in the input, and the writer can put it
    // back through F_getText.
    std::string onAzimut;
    bool flag = false;
    if (!F_getAttribute(attitude, "headingAccuracyOnAzimut", onAzimut))
        conditions.P_setHeadingAccuracyOnAzimut(TFlagInput(std::string()));
    else if (F_textToBool(onAzimut, flag))
        conditions.P_setHeadingAccuracyOnAzimut(TFlagInput(flag));
    else
        conditions.P_setHeadingAccuracyOnAzimut(TFlagInput(onAzimut));

    // The kind does two jobs in the loop below: it fetches the adaptor and it decides which setter
    // receives the values. A third entry would need its own branch, because whatever is not
    // E_linearSpeed goes to P_setSpeedSd.
    const std::pair<const char*, int32_t> speeds[] = {{"speed", TLibrary::E_linearSpeed},
                                                      {"speedSd", TLibrary::E_linearSpeedSd}};
    for (const auto& [name, kind] : speeds)
    {
        // Created afresh in each pass, so a missing "speedSd" stores blanks and not the speed read
        // in the pass before.
        std::array<TInput, 3> values = {F_empty(), F_empty(), F_empty()};
        const TValueAdaptor* adaptor = library.F_getAdaptor(kind);
        if (const Platform::CXmlElement group = element.F_getFirstChild(name))
            if (!F_loadThreeTexts(group, c_directions, {adaptor, adaptor, adaptor}, separator, values))
                return false;
        if (kind == TLibrary::E_linearSpeed)
            conditions.P_setSpeed(values[0], values[1], values[2]);
        else
            conditions.P_setSpeedSd(values[0], values[1], values[2]);
    }
    return true;
}

// The position is written whenever F_getPosition returns true, even if its values are blank, while
// attitude and speeds also need something typed. This mirrors the loader, which blanks an absent
// attitude or speed but leaves an absent position as it was.
bool F_saveInitialConditions(const CInitialConditions& conditions, const Platform::CXmlElement& processing,
                             const TLibrary& library, const std::string& applicationSeparator,
                             const std::string& fileSeparator)
{
    Platform::CXmlElement element;
    F_getOrCreateChildElement(processing, "initialConditions", element);
    // One buffer serves the position, the attitude and both speeds in turn. Its contents mean
    // something only directly after a getter that returned true, so keep each getter next to the
    // code that writes its values.
    std::array<TInput, 3> values;
    if (conditions.F_getPosition(values[0], values[1], values[2]))
    {
        Platform::CXmlElement position;
        F_getOrCreateChildElement(element, "position", position);
        // Written with every position, the user-defined mode included, although the reader would
        // assume that one without the attribute.
        F_setEnumAttribute(position, "mode", conditions.F_getPositionMode(),
                           Business::Keywords::s_positionMode);
        const TValueAdaptor* accuracy = library.F_getAdaptor(TLibrary::E_positionSd);
        if (!F_saveGiven(position, "horizontalAccuracy", conditions.F_getHorizontalAccuracy(), accuracy,
                         applicationSeparator, fileSeparator) ||
            !F_saveGiven(position, "verticalAccuracy", conditions.F_getVerticalAccuracy(), accuracy,
                         applicationSeparator, fileSeparator) ||
            !F_saveThreeTexts(
                position, {"latitude", "longitude", "altitude"},
                {F_latitude(library), F_longitude(library), library.F_getAdaptor(TLibrary::E_altitude)},
                values, applicationSeparator, fileSeparator))
            return false;
    }
    // Accuracies typed before the angles keep the group too: its angles are then written blank.
    const TFlagInput& onAzimut = conditions.F_getHeadingAccuracyOnAzimut();
    if (conditions.F_getAttitude(values[0], values[1], values[2]) &&
        (F_anyGiven(values) || !conditions.F_getHeadingAccuracy().F_isBlank() ||
         !conditions.F_getRollPitchAccuracy().F_isBlank() || !onAzimut.F_isBlank()))
    {
        Platform::CXmlElement attitude;
        F_getOrCreateChildElement(element, "attitude", attitude);
        const TValueAdaptor* attitudeSd = library.F_getAdaptor(TLibrary::E_attitudeSd);
        const TValueAdaptor* angle = library.F_getAdaptor(TLibrary::E_attitude);
        if (!F_saveGiven(attitude, "headingAccuracy", conditions.F_getHeadingAccuracy(), attitudeSd,
                         applicationSeparator, fileSeparator))
            return false;
        // Counterpart of the reader's three cases: a valid flag goes out as a boolean, other typed
        // text goes out unchanged, and a blank flag leaves the attribute out so that it reads back
        // blank.
        if (onAzimut.F_isValid() && !onAzimut.F_isBlank())
            F_setBoolAttribute(attitude, "headingAccuracyOnAzimut", onAzimut.F_getValue());
        else if (onAzimut.F_isSet() && !onAzimut.F_isBlank())
            F_setAttribute(attitude, "headingAccuracyOnAzimut", onAzimut.F_getText());
        if (!F_saveGiven(attitude, "rollPitchAccuracy", conditions.F_getRollPitchAccuracy(), attitudeSd,
                         applicationSeparator, fileSeparator) ||
            !F_saveThreeTexts(attitude, {"heading", "roll", "pitch"}, {angle, angle, angle}, values,
                              applicationSeparator, fileSeparator))
            return false;
    }
    // Speed standard deviations are written in the speed's unit; the reader takes them back with
    // their own adaptor, which knows that unit too.
    const TValueAdaptor* speed = library.F_getAdaptor(TLibrary::E_linearSpeed);
    for (const char* name : {"speed", "speedSd"})
    {
        // The name is turned into a std::string because comparing two char pointers with == would
        // compare addresses and not the text.
        const bool given = std::string(name) == "speed"
                               ? conditions.F_getSpeed(values[0], values[1], values[2])
                               : conditions.F_getSpeedSd(values[0], values[1], values[2]);
        // Skipping must not end the loop: with a blank speed and a typed standard deviation,
        // "speedSd" still has to be written.
        if (!given || !F_anyGiven(values))
            continue;
        Platform::CXmlElement group;
        F_getOrCreateChildElement(element, name, group);
        if (!F_saveThreeTexts(group, c_directions, {speed, speed, speed}, values, applicationSeparator,
                              fileSeparator))
            return false;
    }
    return true;
}

// Without a "water" element the settings are reset to standard ocean, selection by time, no
// interpolation and a blank density. This agrees with F_saveWater, which writes no element for
// standard ocean with a blank density.
bool F_loadWater(CWaterParameters& water, const Platform::CXmlElement& processing, const std::string& folder,
                 const TLibrary& library, const std::string* separator)
{
    const Platform::CXmlElement element = processing.F_getFirstChild("water");
    int32_t method = CWaterParameters::s_methodStandardOcean;
    int32_t selection = CWaterParameters::s_selectionByTime;
    bool interpolate = false;
    TInput density = F_empty();
    if (element)
    {
        // "method" takes precedence, and "type" is consulted only when "method" is absent. A
        // "method" that cannot be read fails the load even if a good "type" stands beside it, so a
        // file with both forms can't silently switch to the other one.
        if (F_hasAttribute(element, "method"))
        {
            if (!F_getEnumAttribute(element, "method", method, Business::Keywords::s_waterMethod, false))
                return false;
        }
        else if (F_hasAttribute(element, "type") &&
                 !F_getEnumAttribute(element, "type", method, ReaderKeywords::s_waterType, false))
            return false;
        // Both attributes may be left out, in which case the defaults above stay. Once present
        // they have to be readable, or the load fails.
        if ((F_hasAttribute(element, "profileSelection") &&
             !F_getEnumAttribute(element, "profileSelection", selection,
                                 Business::Keywords::s_profileSelection, false)) ||
            (F_hasAttribute(element, "interpolateProfiles") &&
             !F_getBoolAttribute(element, "interpolateProfiles", interpolate)))
            return false;
        density = F_optionalValue(element, "density", library.F_getAdaptor(TLibrary::E_density), separator);
    }
    // The setters wait until the attributes have been read, so a bad one leaves the previous
    // method, selection, interpolation and density together as they were.
    water.P_setMethod(method);
    water.P_setProfileSelection(selection);
    water.P_setInterpolateProfiles(interpolate);
    water.P_setDensity(density);
    // Profiles are read whatever the method is, and they are added to those the object already
    // holds. Nothing here empties the list first, so the parameters should come in without old
    // profiles.
    for (const Platform::CXmlElement& profile : element.F_getChildren("profile"))
        if (!F_loadWaterProfile(profile, water, folder, library.F_getGeographicPositionAdaptor(),
                                library.F_getProcessingTimeAdaptor().F_getDateAdaptor(), separator))
            return false;
    return true;
}

// What is written depends on the method: density profiles bring the selection attributes and the
// "profile" children, the other methods do without them. The density is written for any method
// when it is given.
bool F_saveWater(const CWaterParameters& water, const Platform::CXmlElement& processing,
                 const std::string& folder, const TLibrary& library, const std::string& applicationSeparator,
                 const std::string& fileSeparator)
{
    const bool profiles = water.F_getMethod() == CWaterParameters::s_methodDensityProfile;
    // Standard ocean with nothing typed is exactly what F_loadWater assumes for a missing element.
    // A density typed under standard ocean defeats this shortcut, so the element is written and
    // the entry survives.
    if (water.F_getMethod() == CWaterParameters::s_methodStandardOcean && water.F_getDensity().F_isBlank())
        return true;
    Platform::CXmlElement element;
    F_getOrCreateChildElement(processing, "water", element);
    F_setEnumAttribute(element, "method", water.F_getMethod(), Business::Keywords::s_waterMethod);
    // The older form beside it, which the engine's reader of this file knows.
    if (water.F_getMethod() == CWaterParameters::s_methodStandardOcean ||
        water.F_getMethod() == CWaterParameters::s_methodAverageDensity)
        F_setEnumAttribute(element, "type", water.F_getMethod(), ReaderKeywords::s_waterType);
    if (profiles)
    {
        F_setEnumAttribute(element, "profileSelection", water.F_getProfileSelection(),
                           Business::Keywords::s_profileSelection);
        // Interpolation is written only for selection by time. For another selection the attribute
        // is absent and the setting reads back as false.
        if (water.F_getProfileSelection() == CWaterParameters::s_selectionByTime)
            F_setBoolAttribute(element, "interpolateProfiles", water.F_isInterpolateProfiles());
    }
    if (!F_saveGiven(element, "density", water.F_getDensity(), library.F_getAdaptor(TLibrary::E_density),
                     applicationSeparator, fileSeparator))
        return false;
    // Definitions held while another method is selected are not written, so they do not come back
    // after a save and a load.
    if (!profiles)
        return true;
    for (const auto& profile : water.F_getProfileDefinitions())
        if (!F_saveWaterProfile(*profile, element, folder, library.F_getGeographicPositionAdaptor(),
                                library.F_getProcessingTimeAdaptor().F_getDateAdaptor(), applicationSeparator,
                                fileSeparator))
            return false;
    return true;
}

// One mode period: its bounds, then the mode of the table (table values only).
template <class TAdd>
bool F_loadModePeriod(const Platform::CXmlElement& element, Business::TCodeKeywords table,
                      const Business_Project::CProcessingTimeAdaptor* adaptor, const std::string* separator,
                      const TAdd& add)
{
    // Bounds and mode are both read before the callback runs, so a period with an unknown mode is
    // never added in part. The callback decides which list of the parameters receives it, which
    // lets the four kinds of period share this code.
    Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    if (!F_loadUserPeriod(element, period, adaptor, separator) ||
        !F_getEnumAttribute(element, "mode", mode, table, false))
        return false;
    add(period, mode);
    return true;
}

// Adds a new element on each call, since several periods of one name may stand side by side. The
// return value is needed for the element, to which the caller adds its mode, so success travels in
// "written". Callers set the mode first and then return that flag.
Platform::CXmlElement F_appendPeriod(const Platform::CXmlElement& parent, const char* name,
                                     const Business_Processing::CUserProcessingPeriod& period,
                                     const std::string& applicationSeparator,
                                     const std::string& fileSeparator, bool& written)
{
    const Platform::CXmlElement element = F_appendChildElement(parent, name);
    written = F_saveUserPeriod(element, period, applicationSeparator, fileSeparator);
    return element;
}

// The older two-flag form of the ZUPT modes that have one.
struct _S_zuptFlags
{
    // The code that F_saveZupt compares with the mode of the period; the two texts beside it are
    // what it then writes.
    int32_t m_mode;
    const char* m_carModel;
    const char* m_zuptAuto;
};

// This is the inverse of the decoding in F_loadZupt, and the two must change together. The car
// model mode, for instance, is written as "on" and "on", which the loader reads as two true flags
// and maps back to s_modeCarModel. A mode without a row here is written through the "mode"
// attribute instead.
constexpr _S_zuptFlags c_zuptFlags[] = {
    {-2, "default", "default"},
    {CZupt::s_modeNone, "off", "off"},
    {CZupt::s_mode001MetrePerSecondAuto, "off", "on"},
    {CZupt::s_modeCarModel, "on", "on"},
    {CZupt::s_modeTrZupt, "on", "off"},
};

} // namespace

bool F_loadZupt(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters,
                const Business_Project::CProcessingTimeAdaptor* adaptor,
                const std::string* applicationSeparator)
{
    // One of the two flags is enough to select the older form, and a "mode" attribute beside it is
    // then ignored. Without flags the period is read like the other kinds, with its mode from the
    // table.
    if (!F_hasAttribute(element, "carModel") && !F_hasAttribute(element, "zuptAuto"))
        return F_loadModePeriod(element, Business::Keywords::s_zuptMode, adaptor, applicationSeparator,
                                [&](const auto& period, int32_t mode)
                                { parameters.F_addZupt(period, mode); });
    Business_Processing::CUserProcessingPeriod period;
    if (!F_loadUserPeriod(element, period, adaptor, applicationSeparator))
        return false;
    // The results of these two reads are not tested here. A missing text simply isn't "default",
    // so control goes on to the boolean reads below, which decide whether the pair is acceptable.
    std::string carModel;
    std::string zuptAuto;
    F_getAttribute(element, "carModel", carModel);
    F_getAttribute(element, "zuptAuto", zuptAuto);
    // The code -2 is kept only for the pair "default" and "default", as in the first row of
    // c_zuptFlags. Any other pair must read as two booleans, or the period is refused; one
    // "default" does not make the pair a default.
    int32_t mode = -2;
    if (carModel != "default" || zuptAuto != "default")
    {
        bool car = false;
        bool automatic = false;
        if (!F_getBoolAttribute(element, "carModel", car) ||
            !F_getBoolAttribute(element, "zuptAuto", automatic))
            return false;
        // The car flag picks the line and the automatic flag the value. With "carModel" off and
        // "zuptAuto" on, car is false and automatic true, giving s_mode001MetrePerSecondAuto; with
        // the two swapped the result is s_modeTrZupt.
        mode = car ? (automatic ? CZupt::s_modeCarModel : CZupt::s_modeTrZupt)
                   : (automatic ? CZupt::s_mode001MetrePerSecondAuto : CZupt::s_modeNone);
    }
    parameters.F_addZupt(period, mode);
    return true;
}

// Reads the mode with the same keyword table that F_saveAltitudeMode writes with; a mode added to
// one must be known to the other through that table.
bool F_loadAltitudeMode(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters,
                        const Business_Project::CProcessingTimeAdaptor* adaptor,
                        const std::string* applicationSeparator)
{
    return F_loadModePeriod(element, Business::Keywords::s_altitudeMode, adaptor, applicationSeparator,
                            [&](const auto& period, int32_t mode)
                            { parameters.F_addAltitudeMode(period, mode); });
}

// Its elements are called "calibDptSensor" in the file, a name that appears in the loop of
// F_loadInsProcessing and in F_saveCalibrationMode and must stay equal in both.
bool F_loadCalibrationMode(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters,
                           const Business_Project::CProcessingTimeAdaptor* adaptor,
                           const std::string* applicationSeparator)
{
    return F_loadModePeriod(element, Business::Keywords::s_calibrationMode, adaptor, applicationSeparator,
                            [&](const auto& period, int32_t mode)
                            { parameters.F_addCalibrationMode(period, mode); });
}

// Chooses one of two forms for the mode and never mixes them, because F_loadZupt disregards "mode"
// as soon as it sees a flag.
bool F_saveZupt(const CZupt& zupt, const Platform::CXmlElement& insProcessing,
                const std::string& applicationSeparator, const std::string& fileSeparator)
{
    bool written = false;
    const Platform::CXmlElement element =
        F_appendPeriod(insProcessing, "zupt", zupt, applicationSeparator, fileSeparator, written);
    for (const _S_zuptFlags& flags : c_zuptFlags)
    {
        if (flags.m_mode != zupt.F_getMode())
            continue;
        F_setAttribute(element, "carModel", flags.m_carModel);
        F_setAttribute(element, "zuptAuto", flags.m_zuptAuto);
        // Returning here keeps "mode" from being added after the flags. The value still tells
        // whether the bounds were stored, so a failed period is reported even though its flags
        // were set.
        return written;
    }
    // Reached when no row matched. The element has no flags then, so F_loadZupt takes its first
    // branch and looks the mode up in this same table.
    F_setEnumAttribute(element, "mode", zupt.F_getMode(), Business::Keywords::s_zuptMode);
    return written;
}

// Navigation modes use a table from ReaderKeywords, unlike the altitude, calibration and ZUPT
// modes with their tables from Business::Keywords. F_saveNavigationMode has to name the same one.
bool F_loadNavigationMode(const Platform::CXmlElement& element, CVornaProcessingParameters& parameters,
                          const Business_Project::CProcessingTimeAdaptor* adaptor,
                          const std::string* applicationSeparator)
{
    return F_loadModePeriod(element, ReaderKeywords::s_navigationMode, adaptor, applicationSeparator,
                            [&](const auto& period, int32_t mode)
                            { parameters.F_addNavigationModePeriod(period, mode); });
}

bool F_saveNavigationMode(const Business_Processing_Ins::CNavigationModePeriod& mode,
                          const Platform::CXmlElement& insProcessing, const std::string& applicationSeparator,
                          const std::string& fileSeparator)
{
    // Starts as false and is set by F_appendPeriod to the result of storing the bounds; the mode
    // is added in either case and the caller stops on false.
    bool written = false;
    const Platform::CXmlElement element =
        F_appendPeriod(insProcessing, "navigationMode", mode, applicationSeparator, fileSeparator, written);
    F_setEnumAttribute(element, "mode", mode.F_getMode(), ReaderKeywords::s_navigationMode);
    return written;
}

bool F_saveAltitudeMode(const Business_Processing_Ins::CAltitudeMode& mode,
                        const Platform::CXmlElement& insProcessing, const std::string& applicationSeparator,
                        const std::string& fileSeparator)
{
    bool written = false;
    const Platform::CXmlElement element =
        F_appendPeriod(insProcessing, "altitudeMode", mode, applicationSeparator, fileSeparator, written);
    F_setEnumAttribute(element, "mode", mode.F_getMode(), Business::Keywords::s_altitudeMode);
    return written;
}

bool F_saveCalibrationMode(const Business_Processing_Ins::CCalibrationMode& mode,
                           const Platform::CXmlElement& insProcessing,
                           const std::string& applicationSeparator, const std::string& fileSeparator)
{
    bool written = false;
    const Platform::CXmlElement element =
        F_appendPeriod(insProcessing, "calibDptSensor", mode, applicationSeparator, fileSeparator, written);
    F_setEnumAttribute(element, "mode", mode.F_getMode(), Business::Keywords::s_calibrationMode);
    return written;
}

// The five attributes are all required, unlike most settings of the "water" element itself. They
// are read before the definition is created, so a faulty profile leaves no half-filled entry in
// the list.
bool F_loadWaterProfile(const Platform::CXmlElement& element, CWaterParameters& water,
                        const std::string& projectFolder,
                        const Business_UserInterface_Text::CGeographicPositionAdaptor& position,
                        const Business_UserInterface_Text::CDateTimeAdaptor& dateAdaptor,
                        const std::string* applicationSeparator)
{
    std::string path;
    std::string label;
    TDateInput date;
    TInput latitude;
    TInput longitude;
    if (!F_getAttribute(element, "path", path) || !F_getAttribute(element, "label", label) ||
        !F_getDateTimeAttribute(element, "dateTime", &dateAdaptor, applicationSeparator, date) ||
        !F_getNumericalInputAttribute(element, "latitude", applicationSeparator,
                                      &position.F_getLatitudeAdaptor(), latitude) ||
        !F_getNumericalInputAttribute(element, "longitude", applicationSeparator,
                                      &position.F_getLongitudeAdaptor(), longitude))
        return false;
    // The file holds the path relative to the project folder, as F_saveWaterProfile writes it, so
    // it is resolved before use. The definition is created inside the water parameters and the
    // pointer only serves to fill it in; null means that it was not added and fails the load.
    Business_Processing_Ins::CWaterProfileDefinition* profile =
        water.F_addWaterProfileDefinition(F_resolveProjectPath(projectFolder, path));
    if (profile == nullptr)
        return false;
    profile->P_setLabel(label);
    profile->P_setDateTime(date);
    profile->P_setLatitude(latitude);
    profile->P_setLongitude(longitude);
    return true;
}

// Writes the same five attributes that F_loadWaterProfile demands. Leaving one out for a blank
// value would make the saved project unreadable for it.
bool F_saveWaterProfile(const Business_Processing_Ins::CWaterProfileDefinition& profile,
                        const Platform::CXmlElement& water, const std::string& projectFolder,
                        const Business_UserInterface_Text::CGeographicPositionAdaptor& position,
                        const Business_UserInterface_Text::CDateTimeAdaptor& dateAdaptor,
                        const std::string& applicationSeparator, const std::string& fileSeparator)
{
    const Platform::CXmlElement element = F_appendChildElement(water, "profile");
    F_setAttribute(element, "path", F_makeRelativePath(projectFolder, profile.F_getPath()));
    F_setAttribute(element, "label", profile.F_getLabel());
    // Mind the argument order: the date setter takes the application separator first, while the
    // two numerical setters take the file separator first. The chain stops at the first failure,
    // which leaves the element without the later attributes.
    return F_setDateTimeAttribute(element, "dateTime", profile.F_getDateTime(), dateAdaptor,
                                  applicationSeparator, fileSeparator) &&
           F_setNumericalInputAttribute(element, "latitude", profile.F_getLatitude(),
                                        &position.F_getLatitudeAdaptor(), fileSeparator,
                                        applicationSeparator) &&
           F_setNumericalInputAttribute(element, "longitude", profile.F_getLongitude(),
                                        &position.F_getLongitudeAdaptor(), fileSeparator,
                                        applicationSeparator);
}

// The order is attributes, processing period, initial conditions, environment, then the lists of
// user periods. Most absent settings are reset to a default or a blank so that values of an
// earlier state don't survive, but a present and unreadable attribute or group ends the load.
bool F_loadInsProcessing(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                         const TDataFileIdentifiers& identifiers, const std::string& projectFolder,
                         const TLibrary& library, const std::string* applicationSeparator)
{
    // The element is mandatory; the defaults below apply to missing attributes, not to a missing
    // element.
    if (!element)
        return false;
    // A reference to the project's own object and not a copy, so what is set below takes effect at
    // once and is not undone when a later step fails.
    CVornaProcessingParameters& parameters = project.F_getVornaParameters();
    const std::pair<const char*, Business::TCodeKeywords> options[] = {
        {"algorithm", Business::Keywords::s_algorithm},
        {"initialDirection", Business::Keywords::s_initialDirection},
        {"system", Business::CodeSpaces::s_system.m_gui},
        {"application", Business::CodeSpaces::s_application.m_gui},
        {"saturation", Business::CodeSpaces::s_saturation.m_gui},
        {"alignmentMode", Business::Keywords::s_alignmentMode},
    };
    // These defaults stand in the order of the options above and of the setters below, linked by
    // index alone. They also have to agree with what F_saveInsProcessing leaves out: without a
    // "system" attribute, values[2] stays s_systemDefault, which is the very value the writer
    // skips.
    int32_t values[6] = {
        CVornaProcessingParameters::s_algorithmOptimized, CVornaProcessingParameters::s_directionForward,
        CVornaProcessingParameters::s_systemDefault,      CVornaProcessingParameters::s_applicationNotGiven,
        CVornaProcessingParameters::s_saturationNone,     CVornaProcessingParameters::s_alignmentCoarse};
    // The count is written out here and in the array above, so a new option means changing both as
    // well as the list, the default and the setter.
    for (std::size_t index = 0; index < 6; ++index)
        if (F_hasAttribute(element, options[index].first) &&
            !F_getEnumAttribute(element, options[index].first, values[index], options[index].second, true))
            return false;
    // Nothing is set until the six attributes have passed, so one bad keyword leaves all of these
    // settings unchanged.
    parameters.P_setAlgorithm(values[0]);
    parameters.P_setInitialDirection(values[1]);
    parameters.P_setSystem(values[2]);
    parameters.P_setApplication(values[3]);
    parameters.P_setSaturation(values[4]);
    parameters.P_setAlignmentMode(values[5]);

    const Business_Project::CProcessingTimeAdaptor* time = &library.F_getProcessingTimeAdaptor();
    // The bounds of the whole run belong to the "insProcessing" element itself, read by the same
    // function as those of the child periods.
    Business_Processing::CUserProcessingPeriod period;
    if (!F_loadUserPeriod(element, period, time, applicationSeparator))
        return false;
    parameters.P_setProcessingPeriod(period);
    if (!F_loadInitialConditions(parameters.F_getInitialConditions(), element, library, applicationSeparator))
        return false;

    // Part two: the environment of the run and its user periods.
    Business_Installation::CLeverArm& cog = parameters.F_getHeaveCalculation().F_getCogLeverArm();
    // The two lookups are chained without a test between them: a missing "heaveCalculation" gives
    // a null element, in which the lever arm is not found either. A "heaveCalculation" without a
    // lever arm, as written when heave is requested but no value is typed, ends in the same place.
    const Platform::CXmlElement cogElement =
        element.F_getFirstChild("heaveCalculation").F_getFirstChild("cogLeverArm");
    if (cogElement)
    {
        if (!F_loadLeverArm(cogElement, cog, library.F_getAdaptor(TLibrary::E_leverArm),
                            applicationSeparator))
            return false;
    }
    else
    {
        // The writer omits a lever arm with nothing typed, so absence has to become three blanks;
        // otherwise the coordinates already in the object would remain.
        cog.P_setXv1(F_empty());
        cog.P_setXv2(F_empty());
        cog.P_setXv3(F_empty());
    }
    Business_Processing_Ins::CCurrentModeling& current = parameters.F_getCurrentModeling();
    const Platform::CXmlElement currentElement = element.F_getFirstChild("currentModeling");
    // The amplitude is stored under the name "sigma" and uses the adaptor for linear speeds. The
    // three children are read one by one, so a missing "time" blanks the time alone and the other
    // two are still taken.
    current.P_setAmplitude(F_optionalText(
        currentElement, "sigma", library.F_getAdaptor(TLibrary::E_linearSpeed), applicationSeparator));
    current.P_setTime(F_optionalText(currentElement, "time", library.F_getAdaptor(TLibrary::E_duration),
                                     applicationSeparator));
    current.P_setDistance(F_optionalText(currentElement, "distance",
                                         library.F_getAdaptor(TLibrary::E_distance), applicationSeparator));

    const Platform::CXmlElement pressure = element.F_getFirstChild("atmosphericPressure");
    parameters.F_getAtmosphericPressure().P_setDefaultValue(F_optionalValue(
        pressure, "default", library.F_getAdaptor(TLibrary::E_pressure), applicationSeparator));
    // Separates "no data source" from "data source unreadable": the first succeeds with present
    // still false, the second returns false and ends the load.
    bool present = false;
    const Business_Processing::CQdfDataFile* dataFile = nullptr;
    std::string channel;
    if (!F_loadDataSourceChild(pressure, identifiers, present, dataFile, channel))
        return false;
    if (present)
    {
        // A null result means that the project did not accept this file and channel, and the load
        // fails instead of going on without the source. When the element names no source, the
        // branch below removes the one the project may still have.
        if (project.F_setAtmosphericPressureDataSource(dataFile, channel) == nullptr)
            return false;
    }
    else
        project.P_removeAtmosphericPressureDataSource();

    if (!F_loadWater(parameters.F_getWater(), element, projectFolder, library, applicationSeparator))
        return false;
    parameters.P_setSmoothingTime(F_optionalText(
        element, "smoothingTime", library.F_getAdaptor(TLibrary::E_duration), applicationSeparator));

    // The four kinds are collected one after the other, each in document order; how they were
    // interleaved in the file does not matter. The periods are added to the existing lists, which
    // are not emptied here, so the project should come in without old ones.
    for (const Platform::CXmlElement& child : element.F_getChildren("zupt"))
        if (!F_loadZupt(child, parameters, time, applicationSeparator))
            return false;
    for (const Platform::CXmlElement& child : element.F_getChildren("altitudeMode"))
        if (!F_loadAltitudeMode(child, parameters, time, applicationSeparator))
            return false;
    for (const Platform::CXmlElement& child : element.F_getChildren("navigationMode"))
        if (!F_loadNavigationMode(child, parameters, time, applicationSeparator))
            return false;
    for (const Platform::CXmlElement& child : element.F_getChildren("calibDptSensor"))
        if (!F_loadCalibrationMode(child, parameters, time, applicationSeparator))
            return false;
    return true;
}

// Takes its steps in the loader's order and stops at the first value that can't be stored. The
// element is then left partly filled under the root, so after a false return the document should
// not be used as a complete project.
bool F_saveInsProcessing(const Business_Project::CCormalInsProject& project,
                         const Platform::CXmlElement& root, const CDataFileTable& identifiers,
                         const std::string& projectFolder, const TLibrary& library,
                         const std::string& applicationSeparator, const std::string& fileSeparator)
{
    const CVornaProcessingParameters& parameters = project.F_getVornaParameters();
    Platform::CXmlElement element;
    // An existing "insProcessing" is reused, but periods, profiles and "currentModeling" are
    // appended to it. The root should therefore not hold an already filled one, or these children
    // would appear twice.
    F_getOrCreateChildElement(root, "insProcessing", element);
    F_setEnumAttribute(element, "algorithm", parameters.F_getAlgorithm(), Business::Keywords::s_algorithm);
    F_setEnumAttribute(element, "initialDirection", parameters.F_getInitialDirection(),
                       Business::Keywords::s_initialDirection);
    // Algorithm and direction above are written in every case; this and the next three are skipped
    // when they equal the loader's default. Changing a default here or there alone would make
    // saved projects read back with another value.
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
    if (!F_saveUserPeriod(element, parameters.F_getProcessingPeriod(), applicationSeparator, fileSeparator) ||
        !F_saveInitialConditions(parameters.F_getInitialConditions(), element, library, applicationSeparator,
                                 fileSeparator))
        return false;

    const Business_Installation::CLeverArm& cog = parameters.F_getHeaveCalculation().F_getCogLeverArm();
    // Requesting heave is enough for the "heaveCalculation" element, even with no lever arm to put
    // inside. A typed lever arm is also enough, so it isn't lost while heave is switched off.
    if (project.F_isHeaveRequested() || F_anyGiven(cog))
    {
        Platform::CXmlElement heave;
        F_getOrCreateChildElement(element, "heaveCalculation", heave);
        if (F_anyGiven(cog))
        {
            Platform::CXmlElement lever;
            F_getOrCreateChildElement(heave, "cogLeverArm", lever);
            if (!F_saveLeverArm(lever, cog, library.F_getAdaptor(TLibrary::E_leverArm), applicationSeparator,
                                fileSeparator))
                return false;
        }
    }
    const Business_Processing_Ins::CCurrentModeling& current = parameters.F_getCurrentModeling();
    // The order has to match the names and adaptors in the call below, where amplitude goes with
    // "sigma" and the speed adaptor, then time, then distance.
    const std::array<TInput, 3> currentValues = {current.F_getAmplitude(), current.F_getTime(),
                                                 current.F_getDistance()};
    // The test stands first in the condition on purpose: the element is appended while the
    // arguments of the second call are evaluated, so with three blanks no empty "currentModeling"
    // is left behind. With one value given, the three children are written.
    if (F_anyGiven(currentValues) &&
        !F_saveThreeTexts(F_appendChildElement(element, "currentModeling"), {"sigma", "time", "distance"},
                          {library.F_getAdaptor(TLibrary::E_linearSpeed),
                           library.F_getAdaptor(TLibrary::E_duration),
                           library.F_getAdaptor(TLibrary::E_distance)},
                          currentValues, applicationSeparator, fileSeparator))
        return false;

    const TInput& pressure = parameters.F_getAtmosphericPressure().F_getDefaultValue();
    const Business_Processing::CQdfDataSource* pressureSource = project.F_getAtmosphericPressureDataSource();
    // Either a typed default or a data source calls for the element. With only the default given,
    // the source handed to F_saveDataSourceChild is null.
    if (!pressure.F_isBlank() || pressureSource != nullptr)
    {
        Platform::CXmlElement atmospheric;
        F_getOrCreateChildElement(element, "atmosphericPressure", atmospheric);
        if (!F_saveGiven(atmospheric, "default", pressure, library.F_getAdaptor(TLibrary::E_pressure),
                         applicationSeparator, fileSeparator) ||
            !F_saveDataSourceChild(atmospheric, pressureSource, identifiers))
            return false;
    }
    if (!F_saveWater(parameters.F_getWater(), element, projectFolder, library, applicationSeparator,
                     fileSeparator))
        return false;
    const TInput& smoothing = parameters.F_getSmoothingTime();
    // Left out when blank, which F_optionalText turns back into a blank on loading.
    if (!smoothing.F_isBlank())
    {
        Platform::CXmlElement child;
        F_getOrCreateChildElement(element, "smoothingTime", child);
        if (!F_setNumericalInputNodeValue(child, smoothing, library.F_getAdaptor(TLibrary::E_duration),
                                          fileSeparator, applicationSeparator))
            return false;
    }
    // Each list is written in its own order, and the loader adds its elements in that same order,
    // so the sequence within a kind survives a save and a load.
    for (const auto& zupt : parameters.F_getZupts())
        if (!F_saveZupt(*zupt, element, applicationSeparator, fileSeparator))
            return false;
    for (const auto& mode : parameters.F_getAltitudeModes())
        if (!F_saveAltitudeMode(*mode, element, applicationSeparator, fileSeparator))
            return false;
    for (const auto& mode : parameters.F_getNavigationModePeriods())
        if (!F_saveNavigationMode(*mode, element, applicationSeparator, fileSeparator))
            return false;
    for (const auto& mode : parameters.F_getCalibrationModes())
        if (!F_saveCalibrationMode(*mode, element, applicationSeparator, fileSeparator))
            return false;
    return true;
}

} // namespace Storage_Xml
