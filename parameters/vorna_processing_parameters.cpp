/*
 * Fills the lists of the engine's filter parameters and checks the whole set. The add methods
 * prepare an entry before storing it and return a pointer to an object the list owns. F_check runs
 * the period, initial condition, modelling and smoothing rules, adds a summary if they reported
 * anything, then calls F_checkSensorLimits. That method sorts enabled sensors by kind and compares
 * each count with a table of maxima. All rules append to one violation list, whose growth decides
 * the result of F_check.
 */
#include "parameters/vorna_processing_parameters.h"

#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/range_meter.h"
#include "business/sensors/usbl.h"
#include "parameters/engine_keywords.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace PelkorIns::Business_Processing_Ins
{

namespace
{

using ::Business_Processing::CProcessingTime;
using ::Business_Processing::CUserProcessingPeriod;

// The kinds whose enabled sensors are limited, in the order they are reported.
enum E_limitedKind : std::size_t
{
    // The values index s_kindRules, so a change of order here must be made there too.
    E_gps,
    E_dvlBottomTrack,
    E_dvlWaterTrack,
    E_depthSensor,
    E_rangeMeter,
    E_usbl,
    E_emLog,
    E_dmi,
    E_genericSpeedSensor,
    // Must stay last: it sizes the per-kind arrays and also stands for "no limit" in F_kindOf.
    E_kindCount
};

struct _S_kindRule
{
    const char* m_typeKeyword;
    uint32_t m_messageId;
    uint32_t m_code;
};

// Rows follow the enum order. A kind added without a row would have a null keyword, from which the
// std::string argument of F_maximumOf cannot be built. The two DVL tracks share a message and code
// but are counted apart.
const std::array<_S_kindRule, E_kindCount> s_kindRules = {{
    {"gps", MessageId::wrongGps, RuleCode::wrongGps},
    {"dvl bottom-track", MessageId::wrongDvl, RuleCode::wrongDvl},
    {"dvl water-track", MessageId::wrongDvl, RuleCode::wrongDvl},
    {"depth sensor", MessageId::wrongDepthSensor, RuleCode::wrongDepthSensor},
    {"range meter", MessageId::wrongRangeMeter, RuleCode::wrongRangeMeter},
    {"usbl", MessageId::wrongUsbl, RuleCode::wrongUsbl},
    {"em log", MessageId::wrongEmLog, RuleCode::wrongEmLog},
    {"dmi", MessageId::wrongDmi, RuleCode::wrongDmi},
    {"generic speed sensor", MessageId::wrongGenericSpeedSensor, RuleCode::wrongGenericSpeedSensor},
}};

struct _S_kindMaximum
{
    const char* m_typeKeyword;
    std::size_t m_maximum;
};

// The largest count still accepted. Rows are found by keyword, not position, so the spelling must
// match s_kindRules apart from case.
const _S_kindMaximum s_kindMaxima[] = {
    {"gps", 2},
    {"dvl bottom-track", 2},
    {"dvl water-track", 2},
    {"depth sensor", 2},
    {"range meter", 1},
    {"usbl", 3},
    {"em log", 3},
    {"dmi", 1},
    {"generic speed sensor", 1},
};

std::size_t F_maximumOf(const std::string& typeKeyword)
{
    for (const _S_kindMaximum& entry : s_kindMaxima)
        if (F_equalsNoCase(entry.m_typeKeyword, typeKeyword))
            return entry.m_maximum;
    // No count can exceed this, so a keyword without a row has no limit.
    return SIZE_MAX;
}

// The limited kind of a sensor, by class; E_kindCount when its kind has no limit.
E_limitedKind F_kindOf(const ::Business_Inertial::CAidingSensor& sensor)
{
    if (sensor.F_isKindOf<::Business_Inertial::CGps>())
        return E_gps;
    // The class alone does not settle the kind of a DVL: its track does. A track that is neither
    // bottom nor water is not limited.
    if (const auto* dvl = dynamic_cast<const ::Business_Inertial::CDvl*>(&sensor))
    {
        if (dvl->F_getTrack() == ::Business_Inertial::CDvl::s_trackBottom)
            return E_dvlBottomTrack;
        return dvl->F_getTrack() == ::Business_Inertial::CDvl::s_trackWater ? E_dvlWaterTrack : E_kindCount;
    }
    if (sensor.F_isKindOf<::Business_Inertial::CDepthSensor>())
        return E_depthSensor;
    if (sensor.F_isKindOf<::Business_Inertial::CRangeMeter>())
        return E_rangeMeter;
    if (sensor.F_isKindOf<::Business_Inertial::CUsbl>())
        return E_usbl;
    if (sensor.F_isKindOf<::Business_Inertial::CEmLog>())
        return E_emLog;
    if (sensor.F_isKindOf<::Business_Inertial::CDmi>())
        return E_dmi;
    if (sensor.F_isKindOf<Business_Inertial::CGenericSpeedSensor>())
        return E_genericSpeedSensor;
    return E_kindCount;
}

// Every ZUPT, altitude, navigation or calibration period that fails adds its summary.
template <class TList>
bool F_checkPeriods(const TList& periods, const Business::CBusinessObject& owner, uint32_t messageId,
                    uint32_t code, Business::TRuleViolationList& violations)
{
    bool ok = true;
    for (const auto& period : periods)
    {
        // The loop goes on after a failure, so two bad periods out of three give two summaries,
        // each placed after whatever the period rules added. An empty list passes.
        if (!F_checkUserPeriod(*period, violations))
        {
            P_addViolation(messageId, code, owner, violations);
            ok = false;
        }
    }
    return ok;
}

} // namespace

CVornaProcessingParameters::CVornaProcessingParameters()
{
    // The initial conditions belong to the base class, so their mode can only be changed once the
    // base is built.
    F_getInitialConditions().P_setPositionMode(
        ::Business_Processing_Ins::CInitialConditions::s_positionUserDefined);
}

CZupt* CVornaProcessingParameters::F_addZupt(int32_t mode, int32_t carModelSetting,
                                             int32_t automaticZuptSetting, bool modeForm,
                                             const CUserProcessingPeriod& period)
{
    // Built outside the list, so that returning null for settings that give no mode leaves m_zupts
    // unchanged.
    auto zupt = std::make_unique<CZupt>();
    zupt->P_setPeriod(period);
    const CUserProcessingPeriod::TTimeInput& from = zupt->F_getFrom();
    // The input must be valid before its value is looked at. Only the start is replaced; the end
    // stays as given.
    if (!from.F_isValid() || from.F_getValue().F_isUndefined() || !from.F_getValue().F_isValid())
        zupt->P_setFrom(CUserProcessingPeriod::TTimeInput(CProcessingTime()));
    // The settings form stands for the mode the writers gave that way.
    if (!modeForm && !CZupt::F_modeOfSettings(carModelSetting, automaticZuptSetting, mode))
        return nullptr;
    zupt->P_setMode(mode);
    zupt->P_setCarModelSetting(carModelSetting);
    // Both settings are stored in either form, and modeForm records which form was used.
    zupt->P_setAutomaticZuptSetting(automaticZuptSetting);
    zupt->P_setModeForm(modeForm);
    m_zupts.push_back(std::move(zupt));
    // The list holds smart pointers, so this address stays good while the list grows, until the
    // entry is removed.
    return m_zupts.back().get();
}

CNavigationMode* CVornaProcessingParameters::F_addNavigationMode(int32_t mode,
                                                                 const CUserProcessingPeriod& period)
{
    // Unlike F_addZupt, this neither replaces an unusable start nor refuses an entry, so the
    // result is not null.
    auto navigationMode = std::make_unique<CNavigationMode>();
    navigationMode->P_setPeriod(period);
    navigationMode->P_setMode(mode);
    m_navigationModes.push_back(std::move(navigationMode));
    return m_navigationModes.back().get();
}

bool CVornaProcessingParameters::F_setAidingSensorParameters(
    std::unique_ptr<CAidingSensorParameters> parameters)
{
    return TBase::F_setAidingSensorParameters(std::move(parameters));
}

CAidingSensorParameters* CVornaProcessingParameters::F_getAidingSensorParameters(
    const ::Business_Inertial::CAidingSensor* sensor) const
{
    // Null means either that the base returned nothing or that the stored object is of another
    // class, so callers must test the result.
    return dynamic_cast<CAidingSensorParameters*>(TBase::F_getAidingSensorParameters(sensor));
}

bool CVornaProcessingParameters::F_getAdvancedParameter(const std::string& name, double& value) const
{
    const auto found = m_advanced.find(name);
    if (found == m_advanced.end())
        return false;
    // Written only when the name is found. Otherwise the caller's value is untouched and may hold
    // a default set beforehand.
    value = found->second;
    return true;
}

CWaterDensityProfile* CVornaProcessingParameters::F_addWaterDensityProfile(
    const std::string& databasePath, const Tools_DateTime::CDateTime& date, double latitude, double longitude)
{
    auto profile = std::make_unique<CWaterDensityProfile>(databasePath, date, latitude, longitude);
    auto position = m_profiles.end();
    if (date.F_isValid())
        position = std::find_if(m_profiles.begin(), m_profiles.end(),
                                [&date](const std::unique_ptr<CWaterDensityProfile>& existing) {
                                    // Undated profiles are passed over. With days 1, none and 5 in
                                    // the list, day 3 goes just before 5. The comparison is
                                    // strict, so a profile with an equal date lands after the
                                    // existing one.
                                    return existing->F_getDate().F_isValid() && existing->F_getDate() > date;
                                });
    return m_profiles.insert(position, std::move(profile))->get();
}

void CVornaProcessingParameters::P_updateProfileTimes(const Tools_DateTime::CDateTime& utcOrigin)
{
    // Adding a profile does not call this, so it must be run again after an addition or a change
    // of origin. The list order is not changed.
    for (const auto& profile : m_profiles)
        profile->P_setProcessingTime(CProcessingTime(profile->F_getDate().F_difference(utcOrigin)));
}

std::string CVornaProcessingParameters::F_getSystemKeyword(int32_t system)
{
    return F_keywordOrUnknown(Business::CodeSpaces::s_system.m_engineNames, system);
}

std::string CVornaProcessingParameters::F_getApplicationKeyword(int32_t application)
{
    return F_keywordOrUnknown(Business::CodeSpaces::s_application.m_engineNames, application);
}

std::string CVornaProcessingParameters::F_getSaturationKeyword(int32_t saturation)
{
    return F_keywordOrUnknown(Business::CodeSpaces::s_saturation.m_engineNames, saturation);
}

std::string CVornaProcessingParameters::F_getAlignmentModeKeyword(int32_t mode)
{
    return F_keywordOrUnknown(Business::Keywords::s_alignmentMode, mode);
}

bool CVornaProcessingParameters::F_check(const Business::_S_checkOptions&,
                                         Business::TRuleViolationList& violations) const
{
    // The list may already hold violations from other checks, so success is judged by growth, not
    // by emptiness.
    const std::size_t before = violations.size();
    if (!F_checkUserPeriod(F_getProcessingPeriod(), violations))
        P_addViolation(MessageId::wrongPeriod, RuleCode::wrongPeriod, *this, violations);
    if (!F_checkInitialConditions(F_getInitialConditions(), violations))
        P_addViolation(MessageId::wrongInitialConditions, RuleCode::wrongInitialConditions, *this,
                       violations);
    if (!F_checkCurrentModeling(F_getCurrentModeling(), violations))
        P_addViolation(MessageId::wrongModeling, RuleCode::wrongModeling, *this, violations);
    // A blank smoothing time is accepted; only one that is filled in and invalid is reported.
    if (!F_getSmoothingTime().F_isBlank() && !F_getSmoothingTime().F_isValid())
        P_addViolation(MessageId::smoothingTimeInvalid, RuleCode::smoothingTimeInvalid, *this, violations);
    // The results of these calls can be ignored, because each failure adds a violation and so
    // shows in the size comparison below.
    F_checkPeriods(m_zupts, *this, MessageId::wrongZupt, RuleCode::wrongZupt, violations);
    F_checkPeriods(F_getAltitudeModes(), *this, MessageId::wrongAltitudeMode, RuleCode::wrongAltitudeMode,
                   violations);
    F_checkPeriods(m_navigationModes, *this, MessageId::wrongNavigationMode, RuleCode::wrongNavigationMode,
                   violations);
    F_checkPeriods(F_getCalibrationModes(), *this, MessageId::wrongCalibrationMode,
                   RuleCode::wrongCalibrationMode, violations);
    if (violations.size() != before)
        P_addViolation(MessageId::wrongProcessingParameters, RuleCode::wrongProcessingParameters, *this,
                       violations);
    // Runs after the summary on purpose of order: too many sensors alone make the check fail
    // without adding wrongProcessingParameters.
    F_checkSensorLimits(violations);
    return violations.size() == before;
}

bool CVornaProcessingParameters::F_checkSensorLimits(Business::TRuleViolationList& violations) const
{
    std::array<std::vector<const ::Business_Processing_Ins::CAidingSensorParameters*>, E_kindCount> enabled;
    for (const auto& entry : F_getAllAidingSensorParameters())
    {
        // Must precede F_kindOf, which receives the dereferenced sensor. Disabled sensors do not
        // count towards a limit.
        if (entry.first == nullptr || !entry.second || !entry.second->F_isEnabled())
            continue;
        const E_limitedKind kind = F_kindOf(*entry.first);
        if (kind != E_kindCount)
            enabled[kind].push_back(entry.second.get());
    }
    bool ok = true;
    for (std::size_t kind = 0; kind < E_kindCount; ++kind)
    {
        const _S_kindRule& rule = s_kindRules[kind];
        if (enabled[kind].size() <= F_maximumOf(rule.m_typeKeyword))
            continue;
        // Reports all enabled sensors of the kind, not just the excess. With a maximum of 2, three
        // enabled GPS give three violations and two give none.
        for (const auto* parameters : enabled[kind])
            P_addViolation(rule.m_messageId, rule.m_code, *parameters, violations);
        ok = false;
    }
    return ok;
}

} // namespace PelkorIns::Business_Processing_Ins
