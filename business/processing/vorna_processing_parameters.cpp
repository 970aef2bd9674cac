/*
 * Gathers general settings, owned lists of timed periods, parameters per aiding sensor and named
 * advanced values in one object that copies deeply. The methods that add a period share one
 * helper, which appends an object and returns a pointer to it. Sensor parameters are pairs looked
 * up by the sensor's address, at most one pair per sensor. Setters and adders do not validate
 * periods or values; F_check later walks the parts in turn and collects what it finds in a single
 * violation list.
 */
#include "business/processing/vorna_processing_parameters.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"
#include "business/sensors/depth_sensor.h"

#include <algorithm>

namespace Business_Processing_Ins
{
namespace
{

using Business_Processing::CProcessingTime;
using Business_Processing::CUserProcessingPeriod;

// The whole data: both bounds open, typed as empty texts and valid.
CUserProcessingPeriod wholeData()
{
    const CUserProcessingPeriod::TTimeInput open{std::string(),
                                                 CProcessingTime(CProcessingTime::E_undefined)};
    return CUserProcessingPeriod(open, open);
}

// A null period or mode leaves that setting as TPeriod's default constructor made it, which is how
// the F_new methods get an unset entry and the F_add methods a filled one.
template <class TPeriod>
TPeriod* appendPeriod(Business::TOwnedList<TPeriod>& list, const CUserProcessingPeriod* period,
                      const int32_t* mode)
{
    auto object = std::make_unique<TPeriod>();
    if (period != nullptr)
        object->P_setPeriod(*period);
    if (mode != nullptr)
        object->P_setMode(*mode);
    // The object is empty after this move, so the pointer to return has to come from the list.
    list.push_back(std::move(object));
    return list.back().get();
}

// Clones the parameters but keeps the same sensor addresses, so source and copy refer to the same
// sensors. Entries must not be null, which F_setAidingSensorParameters ensures by refusing null.
CVornaProcessingParameters::TSensorParameters
copySensorParameters(const CVornaProcessingParameters::TSensorParameters& source)
{
    CVornaProcessingParameters::TSensorParameters copy;
    copy.reserve(source.size());
    for (const auto& entry : source)
        copy.emplace_back(entry.first, std::make_unique<CAidingSensorParameters>(*entry.second));
    return copy;
}

} // namespace

CVornaProcessingParameters::CVornaProcessingParameters()
    : m_smoothingTime(std::string()), m_processingPeriod(wholeData())
{
}

// Written by hand because the owned lists need their elements cloned. A member added to the class
// must be named here and in the assignment below, or a copy silently gets its default.
CVornaProcessingParameters::CVornaProcessingParameters(const CVornaProcessingParameters& other)
    : CBusinessObject(other), ICheckable(other), m_algorithm(other.m_algorithm),
      m_initialDirection(other.m_initialDirection), m_system(other.m_system),
      m_application(other.m_application), m_saturation(other.m_saturation),
      m_initialConditions(other.m_initialConditions), m_heaveCalculation(other.m_heaveCalculation),
      m_currentModeling(other.m_currentModeling), m_atmosphericPressure(other.m_atmosphericPressure),
      m_water(other.m_water), m_zupts(Business::F_copyOwned(other.m_zupts)),
      m_altitudeModes(Business::F_copyOwned(other.m_altitudeModes)),
      m_calibrationModes(Business::F_copyOwned(other.m_calibrationModes)),
      m_navigationModePeriods(Business::F_copyOwned(other.m_navigationModePeriods)),
      m_sensorParameters(copySensorParameters(other.m_sensorParameters)),
      m_smoothingTime(other.m_smoothingTime), m_alignmentMode(other.m_alignmentMode),
      m_processingPeriod(other.m_processingPeriod), m_advanced(other.m_advanced)
{
}

CVornaProcessingParameters& CVornaProcessingParameters::operator=(const CVornaProcessingParameters& other)
{
    // Without this test, assigning an object to itself would replace its owned periods and sensor
    // parameters with clones and leave pointers to the old ones dangling.
    if (this != &other)
    {
        // Cloning comes first, so if it throws, this object has not been changed yet.
        CVornaProcessingParameters copy(other);
        m_algorithm = copy.m_algorithm;
        m_initialDirection = copy.m_initialDirection;
        m_system = copy.m_system;
        m_application = copy.m_application;
        m_saturation = copy.m_saturation;
        m_initialConditions = copy.m_initialConditions;
        m_heaveCalculation = copy.m_heaveCalculation;
        m_currentModeling = copy.m_currentModeling;
        m_atmosphericPressure = copy.m_atmosphericPressure;
        m_water = copy.m_water;
        // The clones change owner here and the former elements are destroyed, so pointers obtained
        // earlier from the add, new and get methods of this object are no longer valid.
        m_zupts = std::move(copy.m_zupts);
        m_altitudeModes = std::move(copy.m_altitudeModes);
        m_calibrationModes = std::move(copy.m_calibrationModes);
        m_navigationModePeriods = std::move(copy.m_navigationModePeriods);
        m_sensorParameters = std::move(copy.m_sensorParameters);
        m_smoothingTime = copy.m_smoothingTime;
        m_alignmentMode = copy.m_alignmentMode;
        m_processingPeriod = copy.m_processingPeriod;
        m_advanced = std::move(copy.m_advanced);
    }
    return *this;
}

CZupt* CVornaProcessingParameters::F_addZupt(const CUserProcessingPeriod& period, int32_t mode)
{
    return appendPeriod(m_zupts, &period, &mode);
}

CAltitudeMode* CVornaProcessingParameters::F_addAltitudeMode(const CUserProcessingPeriod& period,
                                                             int32_t mode)
{
    return appendPeriod(m_altitudeModes, &period, &mode);
}

CCalibrationMode* CVornaProcessingParameters::F_addCalibrationMode(const CUserProcessingPeriod& period,
                                                                   int32_t mode)
{
    return appendPeriod(m_calibrationModes, &period, &mode);
}

CNavigationModePeriod*
CVornaProcessingParameters::F_addNavigationModePeriod(const CUserProcessingPeriod& period, int32_t mode)
{
    return appendPeriod(m_navigationModePeriods, &period, &mode);
}

CZupt* CVornaProcessingParameters::F_newZupt()
{
    return appendPeriod<CZupt>(m_zupts, nullptr, nullptr);
}

CAltitudeMode* CVornaProcessingParameters::F_newAltitudeMode()
{
    return appendPeriod<CAltitudeMode>(m_altitudeModes, nullptr, nullptr);
}

CCalibrationMode* CVornaProcessingParameters::F_newCalibrationMode()
{
    return appendPeriod<CCalibrationMode>(m_calibrationModes, nullptr, nullptr);
}

// Takes ownership in every case: when it returns false for missing parameters or a missing sensor,
// whatever was passed in is destroyed on return.
bool CVornaProcessingParameters::F_setAidingSensorParameters(
    std::unique_ptr<CAidingSensorParameters> parameters)
{
    if (!parameters || parameters->F_getSensor() == nullptr)
        return false;
    // Read before the move below, after which parameters no longer points to anything.
    const Business_Inertial::CAidingSensor* sensor = parameters->F_getSensor();
    for (auto& entry : m_sensorParameters)
    {
        if (entry.first == sensor)
        {
            // A second set for the same sensor destroys the first and takes its place in the
            // order, so the list does not grow.
            entry.second = std::move(parameters);
            return true;
        }
    }
    m_sensorParameters.emplace_back(sensor, std::move(parameters));
    return true;
}

// Destroys the parameters along with the entry; returns false and changes nothing if the sensor
// has none.
bool CVornaProcessingParameters::F_removeAidingSensorParameters(
    const Business_Inertial::CAidingSensor* sensor)
{
    const auto found = std::find_if(m_sensorParameters.begin(), m_sensorParameters.end(),
                                    [sensor](const auto& entry) { return entry.first == sensor; });
    if (found == m_sensorParameters.end())
        return false;
    m_sensorParameters.erase(found);
    return true;
}

// The result can be modified although the method is const, and it still belongs to this object.
// Null means that no parameters were set for the sensor.
CAidingSensorParameters*
CVornaProcessingParameters::F_getAidingSensorParameters(const Business_Inertial::CAidingSensor* sensor) const
{
    for (const auto& entry : m_sensorParameters)
        if (entry.first == sensor)
            return entry.second.get();
    return nullptr;
}

// On false, value keeps what the caller had in it, so a default can be put there beforehand.
bool CVornaProcessingParameters::F_getAdvancedParameter(const std::string& name, std::string& value) const
{
    const auto found = m_advanced.find(name);
    if (found == m_advanced.end())
        return false;
    value = found->second;
    return true;
}

void CVornaProcessingParameters::P_getAdvancedParameterNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& entry : m_advanced)
        names.push_back(entry.first);
}

// Each invalid bound adds its own violation, so two bad bounds give two entries.
bool CVornaProcessingParameters::F_checkProcessingPeriod(Business::TRuleViolationList& violations) const
{
    using namespace Business;
    const CUserProcessingPeriod::TTimeInput& from = m_processingPeriod.F_getFrom();
    const CUserProcessingPeriod::TTimeInput& to = m_processingPeriod.F_getTo();
    bool ok = true;
    if (!from.F_isValid())
    {
        P_addRuleViolation(RuleCode::periodFromInvalid, violations, *this);
        ok = false;
    }
    if (!to.F_isValid())
    {
        P_addRuleViolation(RuleCode::periodToInvalid, violations, *this);
        ok = false;
    }
    // The bounds are compared when both are valid and usable, so an unusable one cannot cause an
    // order violation. Equal times fail too: from 100 to 100 is reported, from 100 to 101 passes.
    if (ok && from.F_getValue().F_isUsable() && to.F_getValue().F_isUsable() &&
        from.F_getValue() >= to.F_getValue())
    {
        P_addRuleViolation(RuleCode::periodFromAfterTo, violations, *this);
        ok = false;
    }
    return ok;
}

// Each check stands to the left of &&, so it runs even when ok is already false. With a bad period
// and a bad zupt, both are reported; with the operands swapped, the check would stop at the
// period.
bool CVornaProcessingParameters::F_check(const Business::_S_checkOptions& options,
                                         Business::TRuleViolationList& violations) const
{
    bool ok = F_checkProcessingPeriod(violations);
    ok = m_initialConditions.F_check(options, violations) && ok;
    ok = m_currentModeling.F_check(options, violations) && ok;
    ok = m_atmosphericPressure.F_check(options, violations) && ok;
    ok = Business::F_checkOptionalInput(m_smoothingTime, Business::RuleCode::smoothingTimeInvalid, violations,
                                        *this) &&
         ok;
    ok = Business::F_checkOwned(m_zupts, options, violations) && ok;
    ok = Business::F_checkOwned(m_altitudeModes, options, violations) && ok;
    ok = Business::F_checkOwned(m_calibrationModes, options, violations) && ok;
    ok = Business::F_checkOwned(m_navigationModePeriods, options, violations) && ok;
    bool enabledDepthSensor = false;
    for (const auto& entry : m_sensorParameters)
    {
        // Parameters of a disabled sensor are checked as well and can make the result false.
        ok = entry.second->F_check(options, violations) && ok;
        // Reads the sensor through its stored address, so a sensor must stay alive as long as its
        // entry is here.
        if (entry.second->F_isEnabled() && entry.first->F_isKindOf<Business_Inertial::CDepthSensor>())
            enabledDepthSensor = true;
    }
    // The water's density matters only to a depth sensor; the heave calculation is not checked.
    if (enabledDepthSensor)
        ok = m_water.F_check(options, violations) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
