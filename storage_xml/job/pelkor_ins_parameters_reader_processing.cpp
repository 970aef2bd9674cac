// The processing section of an engine parameters file: filter options, processing period,
// initial conditions, modelling, water density and the mode periods; and the period bounds that
// every period element shares.
#include "storage_xml/job/pelkor_ins_parameters_reader.h"

#include "foundation/text_conversion.h"
#include "parameters/pelkor_ins_rules.h"
#include "storage_xml/dom/dom_helpers.h"

namespace Storage_Xml
{

namespace
{

using TInput = Business_UserInterface_Text::CNumericalInput<double>;
using TTimeInput = Business_Processing::CUserProcessingPeriod::TTimeInput;
using TFilter = PelkorIns::Business_Processing_Ins::CVornaProcessingParameters;

constexpr double c_noPosition = 360.0;

// An absent bound is open. A bound that reads is a defined time, also before the time reference
// (negative); one that does not read stays as typed and not valid, so the check reports it.
TTimeInput F_readBound(const Platform::CXmlElement& element, const char* name, bool& readable)
{
    readable = true;
    std::string text;
    if (!F_getAttribute(element, name, text))
        return TTimeInput(
            Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined));
    double seconds = 0.0;
    const Tools_DateTime::CDateTimeSpan span =
        Tools::F_textToDouble(text, seconds)
            ? F_secondsToSpan(seconds)
            : Tools_DateTime::CDateTimeSpan(0, Tools_DateTime::CDateTimeSpan::E_invalid);
    if (!span.F_isValid())
    {
        readable = false;
        return TTimeInput(text);
    }
    return TTimeInput(Business_Processing::CProcessingTime(span));
}

bool F_readFilterOptions(CParametersFileReading& reading, TFilter& filter,
                         const Platform::CXmlElement& element)
{
    int32_t algorithm = TFilter::s_algorithmOptimized;
    int32_t startingMode = TFilter::s_startImmediate;
    int32_t direction = TFilter::s_directionForward;
    int32_t system = TFilter::s_systemDefault;
    int32_t application = TFilter::s_applicationNotGiven;
    int32_t saturation = TFilter::s_saturationNone;
    int32_t alignment = TFilter::s_alignmentCoarse;
    bool outOfStraightness = false;
    if (!reading.F_readKeyword(element, "algorithm", ReaderKeywords::s_algorithm, true, algorithm, false) ||
        !reading.F_readKeyword(element, "startingMode", ReaderKeywords::s_startingMode, true, startingMode,
                               false) ||
        !reading.F_readKeyword(element, "initialDirection", ReaderKeywords::s_initialDirection, true,
                               direction, false) ||
        !reading.F_readKeyword(element, "system", ReaderKeywords::s_system, true, system, false) ||
        !reading.F_readKeyword(element, "application", ReaderKeywords::s_application, true, application,
                               false) ||
        !reading.F_readKeyword(element, "saturation", ReaderKeywords::s_saturation, true, saturation,
                               false) ||
        !reading.F_readKeyword(element, "alignmentMode", ReaderKeywords::s_alignmentMode, true, alignment,
                               false) ||
        !reading.F_readFlag(element, "outOfStraightness", outOfStraightness))
        return false;
    filter.P_setAlgorithm(algorithm);
    filter.P_setStartingMode(startingMode);
    filter.P_setInitialDirection(direction);
    filter.P_setSystem(system);
    filter.P_setApplication(application);
    filter.P_setSaturation(saturation);
    filter.P_setAlignmentMode(alignment);
    filter.P_setOutOfStraightness(outOfStraightness);
    return true;
}

// Three mandatory element texts of the group.
bool F_readTriple(CParametersFileReading& reading, const Platform::CXmlElement& group,
                  const char* const (&names)[3], TInput (&values)[3])
{
    for (int i = 0; i < 3; ++i)
        if (!reading.F_readInputText(group, names[i], values[i], true))
            return false;
    return true;
}

bool F_readInitialConditions(CParametersFileReading& reading, TFilter& filter,
                             const Platform::CXmlElement& element)
{
    ::Business_Processing_Ins::CInitialConditions& conditions = filter.F_getInitialConditions();
    const Platform::CXmlElement initial = element.F_getFirstChild("initialConditions");
    const Platform::CXmlElement position = initial.F_getFirstChild("position");
    if (position.F_isNull())
        return reading.F_refuseMissingElement("position");
    std::string mode;
    if (F_getAttribute(position, "mode", mode))
        conditions.P_setPositionMode(
            mode == "automatic" ? ::Business_Processing_Ins::CInitialConditions::s_positionAutomatic
                                : ::Business_Processing_Ins::CInitialConditions::s_positionUserDefined);
    if (conditions.F_getPositionMode() != ::Business_Processing_Ins::CInitialConditions::s_positionAutomatic)
    {
        static const char* const names[3] = {"latitude", "longitude", "altitude"};
        TInput values[3];
        if (!F_readTriple(reading, position, names, values))
            return false;
        conditions.P_setPosition(values[0], values[1], values[2]);
    }
    TInput horizontal(std::string{});
    TInput vertical(std::string{});
    if (!reading.F_readInput(position, "horizontalAccuracy", horizontal, false) ||
        !reading.F_readInput(position, "verticalAccuracy", vertical, false))
        return false;
    conditions.P_setHorizontalAccuracy(horizontal);
    conditions.P_setVerticalAccuracy(vertical);

    const Platform::CXmlElement attitude = initial.F_getFirstChild("attitude");
    if (!attitude.F_isNull())
    {
        static const char* const names[3] = {"heading", "roll", "pitch"};
        TInput values[3];
        TInput headingAccuracy(std::string{});
        TInput rollPitchAccuracy(std::string{});
        bool onAzimut = false;
        const bool onAzimutGiven = F_hasAttribute(attitude, "headingAccuracyOnAzimut");
        if (!F_readTriple(reading, attitude, names, values) ||
            !reading.F_readInput(attitude, "headingAccuracy", headingAccuracy, false) ||
            !reading.F_readFlag(attitude, "headingAccuracyOnAzimut", onAzimut) ||
            !reading.F_readInput(attitude, "rollPitchAccuracy", rollPitchAccuracy, false))
            return false;
        conditions.P_setAttitude(values[0], values[1], values[2]);
        conditions.P_setHeadingAccuracy(headingAccuracy);
        conditions.P_setRollPitchAccuracy(rollPitchAccuracy);
        conditions.P_setHeadingAccuracyOnAzimut(
            onAzimutGiven ? ::Business_Processing_Ins::CInitialConditions::TFlagInput(onAzimut)
                          : ::Business_Processing_Ins::CInitialConditions::TFlagInput(std::string{}));
    }
    static const char* const axes[3] = {"north", "east", "up"};
    const Platform::CXmlElement speed = initial.F_getFirstChild("speed");
    if (!speed.F_isNull())
    {
        TInput values[3];
        if (!F_readTriple(reading, speed, axes, values))
            return false;
        conditions.P_setSpeed(values[0], values[1], values[2]);
    }
    const Platform::CXmlElement speedSd = initial.F_getFirstChild("speedSd");
    if (!speedSd.F_isNull())
    {
        TInput values[3];
        if (!F_readTriple(reading, speedSd, axes, values))
            return false;
        conditions.P_setSpeedSd(values[0], values[1], values[2]);
    }
    return true;
}

bool F_readModelling(CParametersFileReading& reading, TFilter& filter, const Platform::CXmlElement& element)
{
    const Platform::CXmlElement deflection = element.F_getFirstChild("verticalDeflectionCompensation");
    if (!deflection.F_isNull())
    {
        // Only a readable "false" turns the compensation off.
        bool enabled = true;
        F_getBoolAttribute(deflection, "enabled", enabled);
        filter.F_getVerticalDeflectionCompensation().P_setEnabled(enabled);
    }
    const Platform::CXmlElement heave = element.F_getFirstChild("heaveCalculation");
    if (!heave.F_isNull() &&
        !F_readLeverArm(reading, heave, "cogLeverArm", filter.F_getHeaveCalculation().F_getCogLeverArm()))
        return false;
    const Platform::CXmlElement current = element.F_getFirstChild("currentModeling");
    TInput sigma(std::string{});
    TInput time(std::string{});
    TInput distance(std::string{});
    if (!reading.F_readInputText(current, "sigma", sigma, false) ||
        !reading.F_readInputText(current, "time", time, false) ||
        !reading.F_readInputText(current, "distance", distance, false))
        return false;
    filter.F_getCurrentModeling().P_setAmplitude(sigma);
    filter.F_getCurrentModeling().P_setTime(time);
    filter.F_getCurrentModeling().P_setDistance(distance);
    TInput smoothing(std::string{});
    if (!reading.F_readInputText(element, "smoothingTime", smoothing, false))
        return false;
    filter.P_setSmoothingTime(smoothing);
    return true;
}

bool F_readWaterDensityProfile(CParametersFileReading& reading, TFilter& filter,
                               const Platform::CXmlElement& element)
{
    // A profile that names no database, date or position says nothing the filter could use.
    if (!F_hasAttribute(element, "path") && !F_hasAttribute(element, "latitude") &&
        !F_hasAttribute(element, "longitude") && !F_hasAttribute(element, "dateTime"))
        return reading.F_refuseBadElement("profile", "no path, position or date");
    std::string path;
    double latitude = c_noPosition;
    double longitude = c_noPosition;
    Tools_DateTime::CDateTime date;
    if (!reading.F_readText(element, "path", path, false) ||
        !reading.F_readReal(element, "latitude", latitude, false) ||
        !reading.F_readReal(element, "longitude", longitude, false) ||
        !reading.F_readDate(element, "dateTime", date))
        return false;
    if (filter.F_addWaterDensityProfile(reading.F_resolvePath(path), date, latitude, longitude) == nullptr)
        return reading.F_refuseBadElement("profile");
    return true;
}

// The method (or, without it, the type: salty water is the standard ocean, fresh water an average
// density), the density, the interpolation flag (false when absent or unreadable), the profile
// selection and the profiles.
bool F_readWater(CParametersFileReading& reading, TFilter& filter, const Platform::CXmlElement& element)
{
    int32_t method = filter.F_getWaterMethod();
    if (F_hasAttribute(element, "method"))
    {
        method = 0;
        if (!reading.F_readKeyword(element, "method", ReaderKeywords::s_waterMethod, false, method, true))
            return false;
    }
    else if (F_hasAttribute(element, "type") &&
             !reading.F_readKeyword(element, "type", ReaderKeywords::s_waterType, false, method, true))
        return false;
    filter.P_setWaterMethod(method);
    double density = filter.F_getWaterDensity();
    if (!reading.F_readReal(element, "density", density, false))
        return false;
    filter.P_setWaterDensity(density);
    bool interpolate = false;
    if (F_hasAttribute(element, "interpolateProfiles") &&
        !F_getBoolAttribute(element, "interpolateProfiles", interpolate))
        interpolate = false;
    filter.P_setInterpolateProfiles(interpolate);
    int32_t selection = filter.F_getProfileSelection();
    if (F_hasAttribute(element, "profileSelection"))
    {
        selection = 0;
        if (!reading.F_readKeyword(element, "profileSelection", ReaderKeywords::s_profileSelection, false,
                                   selection, true))
            return false;
    }
    filter.P_setProfileSelection(selection);
    for (const Platform::CXmlElement& profile : element.F_getChildren("profile"))
        if (!F_readWaterDensityProfile(reading, filter, profile))
            return false;
    return true;
}

bool F_readZupt(CParametersFileReading& reading, TFilter& filter, const Platform::CXmlElement& element)
{
    ::Business_Processing::CUserProcessingPeriod period;
    if (!F_readPeriodBounds(reading, period, element))
        return false;
    int32_t mode = ::Business_Processing_Ins::CZupt::s_modeNone;
    int32_t carModel = -1;
    int32_t automatic = -1;
    const bool settingsForm = F_hasAttribute(element, "carModel") && F_hasAttribute(element, "zuptAuto");
    if (settingsForm)
    {
        if (!reading.F_readKeyword(element, "carModel", ReaderKeywords::s_zuptSetting, false, carModel,
                                   true) ||
            !reading.F_readKeyword(element, "zuptAuto", ReaderKeywords::s_zuptSetting, false, automatic,
                                   true))
            return false;
    }
    else if (!reading.F_readKeyword(element, "mode", ReaderKeywords::s_zuptMode, false, mode, false))
        return false;
    if (filter.F_addZupt(mode, carModel, automatic, !settingsForm, period) == nullptr)
        return reading.F_refuseBadElement("zupt");
    return true;
}

// A mode period of the processing element: period bounds, then its mode.
template <class TAdd>
bool F_readModePeriod(CParametersFileReading& reading, const Platform::CXmlElement& element,
                      TKeywordTable table, bool mandatory, const TAdd& add)
{
    ::Business_Processing::CUserProcessingPeriod period;
    int32_t mode = 0;
    if (!F_readPeriodBounds(reading, period, element) ||
        !reading.F_readKeyword(element, "mode", table, false, mode, mandatory))
        return false;
    if (!add(period, mode))
        return reading.F_refuseBadElement(element.F_getName());
    return true;
}

bool F_readModeLists(CParametersFileReading& reading, TFilter& filter, const Platform::CXmlElement& element)
{
    for (const Platform::CXmlElement& zupt : element.F_getChildren("zupt"))
        if (!F_readZupt(reading, filter, zupt))
            return false;
    for (const Platform::CXmlElement& calibration : element.F_getChildren("calibDptSensor"))
        if (!F_readModePeriod(reading, calibration, ReaderKeywords::s_calibrationMode, false,
                              [&](const auto& period, int32_t mode)
                              { return filter.F_addCalibrationMode(period, mode) != nullptr; }))
            return false;
    for (const Platform::CXmlElement& altitude : element.F_getChildren("altitudeMode"))
        if (!F_readModePeriod(reading, altitude, ReaderKeywords::s_altitudeMode, true,
                              [&](const auto& period, int32_t mode)
                              { return filter.F_addAltitudeMode(period, mode) != nullptr; }))
            return false;
    for (const Platform::CXmlElement& navigation : element.F_getChildren("navigationMode"))
        if (!F_readModePeriod(reading, navigation, ReaderKeywords::s_navigationMode, true,
                              [&](const auto& period, int32_t mode)
                              { return filter.F_addNavigationMode(mode, period) != nullptr; }))
            return false;
    return true;
}

} // namespace

bool F_readPeriodBounds(CParametersFileReading& reading, Business_Processing::CUserProcessingPeriod& period,
                        const Platform::CXmlElement& element)
{
    bool fromReadable = true;
    bool toReadable = true;
    period.P_setFrom(F_readBound(element, "from", fromReadable));
    period.P_setTo(F_readBound(element, "to", toReadable));
    Business::TRuleViolationList violations;
    if (PelkorIns::F_checkUserPeriod(period, violations))
        return true;
    for (const Business::CRuleViolation& violation : violations)
        reading.P_sendError(violation.F_getMessage());
    // The violations do not say where: the refusal names the element and the bound.
    return reading.F_refuseBadAttribute(element, !fromReadable ? "from" : "to");
}

bool F_readProcessing(CParametersFileReading& reading, TParameters& parameters,
                      const Platform::CXmlElement& root)
{
    Platform::CXmlElement element = root.F_getFirstChild("insProcessing");
    if (element.F_isNull())
        element = root.F_getFirstChild("processing");
    if (element.F_isNull())
        return reading.F_refuseMissingElement("insProcessing");
    TFilter& filter = parameters.F_getFilterParameters();
    ::Business_Processing::CUserProcessingPeriod period;
    if (!F_readFilterOptions(reading, filter, element) || !F_readPeriodBounds(reading, period, element))
        return false;
    filter.P_setProcessingPeriod(period);
    if (!F_readInitialConditions(reading, filter, element) || !F_readModelling(reading, filter, element))
        return false;
    filter.P_setWaterDensity(TFilter::s_defaultWaterDensity);
    const Platform::CXmlElement water = element.F_getFirstChild("water");
    if (!water.F_isNull() && !F_readWater(reading, filter, water))
        return false;
    return F_readModeLists(reading, filter, element);
}

} // namespace Storage_Xml
