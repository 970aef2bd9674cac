#pragma once

#include "business/processing/vorna_processing_parameters.h"
#include "business/project/owned_list.h"
#include "business/sensors/water_parameters.h"
#include "foundation/date_time.h"
#include "parameters/aiding_sensor_parameters.h"
#include "parameters/navigation_mode.h"
#include "parameters/vertical_deflection_compensation_parameters.h"
#include "parameters/water_density_profile.h"
#include "parameters/zupt.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace PelkorIns::Business_Processing_Ins
{

// The engine's filter parameters: the GUI's, without atmospheric pressure and water parameters,
// with a starting mode, vertical deflection compensation, navigation-mode periods, real-valued
// advanced parameters, and the water of the job: its density, depth method, density profiles and how
// they are chosen.
//
// The engine's "automatic position" is the initial conditions' position mode: automatic when it
// is s_positionAutomatic. A new set starts with the position given by the user (not automatic).
class CVornaProcessingParameters : public ::Business_Processing_Ins::CVornaProcessingParameters
{
  public:
    using TBase = ::Business_Processing_Ins::CVornaProcessingParameters;

    static constexpr int32_t s_systemRail = 5;
    static constexpr int32_t s_systemSpatial = 6;
    static constexpr int32_t s_startImmediate = 0;
    static constexpr int32_t s_startWaitForPosition = 1;
    // Kilograms per cubic metre, when the job gives none.
    static constexpr double s_defaultWaterDensity = 999.972;

    CVornaProcessingParameters();
    // The sensor parameters refer to sensors of the parameter set: not copied.
    CVornaProcessingParameters(const CVornaProcessingParameters&) = delete;
    CVornaProcessingParameters& operator=(const CVornaProcessingParameters&) = delete;

    int32_t F_getStartingMode() const { return m_startingMode; }
    void P_setStartingMode(int32_t mode) { m_startingMode = mode; }

    // The out-of-straightness option of the job (the GUI's expert setting), handed to the filter.
    bool F_isOutOfStraightness() const { return m_outOfStraightness; }
    void P_setOutOfStraightness(bool on) { m_outOfStraightness = on; }

    CVerticalDeflectionCompensationParameters& F_getVerticalDeflectionCompensation()
    {
        return m_verticalDeflection;
    }
    const CVerticalDeflectionCompensationParameters& F_getVerticalDeflectionCompensation() const
    {
        return m_verticalDeflection;
    }

    // A ZUPT period with from and to of the period (an undefined or invalid from becomes the zero
    // time) and the four values, appended.
    CZupt* F_addZupt(int32_t mode, int32_t carModelSetting, int32_t automaticZuptSetting, bool modeForm,
                     const ::Business_Processing::CUserProcessingPeriod& period);
    bool F_removeZupt(const CZupt* zupt) { return Business::F_removeOwned(m_zupts, zupt); }
    const Business::TOwnedList<CZupt>& F_getZupts() const { return m_zupts; }
    CZupt* F_newZupt() = delete;

    // A navigation-mode period with from and to of the period, appended.
    CNavigationMode* F_addNavigationMode(int32_t mode,
                                         const ::Business_Processing::CUserProcessingPeriod& period);
    const Business::TOwnedList<CNavigationMode>& F_getNavigationModes() const { return m_navigationModes; }

    // Sensor parameters of the engine's kind only.
    bool F_setAidingSensorParameters(std::unique_ptr<CAidingSensorParameters> parameters);
    CAidingSensorParameters*
    F_getAidingSensorParameters(const ::Business_Inertial::CAidingSensor* sensor) const;

    void P_setAdvancedParameter(const std::string& name, double value) { m_advanced[name] = value; }
    bool F_getAdvancedParameter(const std::string& name, double& value) const;
    const std::map<std::string, double>& F_getAdvancedParameters() const { return m_advanced; }
    void P_getAdvancedParameterNames(std::vector<std::string>&) const = delete;

    double F_getWaterDensity() const { return m_waterDensity; }
    void P_setWaterDensity(double density) { m_waterDensity = density; }
    // How the depth is had from the pressure (the methods of CWaterParameters), how the profile in
    // force is chosen (by time or by location) and whether the filter interpolates between two.
    int32_t F_getWaterMethod() const { return m_waterMethod; }
    void P_setWaterMethod(int32_t method) { m_waterMethod = method; }
    int32_t F_getProfileSelection() const { return m_profileSelection; }
    void P_setProfileSelection(int32_t selection) { m_profileSelection = selection; }
    bool F_isInterpolateProfiles() const { return m_interpolateProfiles; }
    void P_setInterpolateProfiles(bool interpolate) { m_interpolateProfiles = interpolate; }

    // A profile inserted by date: before the first profile whose date is valid and later, when
    // its own date is valid; otherwise last.
    CWaterDensityProfile* F_addWaterDensityProfile(const std::string& databasePath,
                                                   const Tools_DateTime::CDateTime& date, double latitude,
                                                   double longitude);
    const Business::TOwnedList<CWaterDensityProfile>& F_getWaterDensityProfiles() const { return m_profiles; }
    // Gives every profile its date as a processing time from that UTC origin.
    void P_updateProfileTimes(const Tools_DateTime::CDateTime& utcOrigin);

    // Not part of the engine's build.
    ::Business_Processing_Ins::CAtmosphericPressureParameters& F_getAtmosphericPressure() = delete;
    ::Business_Processing_Ins::CWaterParameters& F_getWater() = delete;

    // Keywords of the numbers, "unknown-<number>" for a number without one.
    static std::string F_getSystemKeyword(int32_t system);
    static std::string F_getApplicationKeyword(int32_t application);
    static std::string F_getSaturationKeyword(int32_t saturation);
    static std::string F_getAlignmentModeKeyword(int32_t mode);

    // Processing period (9012), initial conditions (9027), current modeling (9029), smoothing
    // time (9033), ZUPT, altitude-mode, navigation-mode and calibration-mode periods (9034, 9035,
    // 9067, 9068 for each failing one), the summary 9011 when any of these fired, then the limits
    // on enabled sensors per kind (one violation per sensor parameters of a kind over its limit).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    bool F_checkSensorLimits(Business::TRuleViolationList& violations) const;

    int32_t m_startingMode = s_startImmediate;
    bool m_outOfStraightness = false;
    CVerticalDeflectionCompensationParameters m_verticalDeflection;
    Business::TOwnedList<CZupt> m_zupts;
    Business::TOwnedList<CNavigationMode> m_navigationModes;
    std::map<std::string, double> m_advanced;
    double m_waterDensity = s_defaultWaterDensity;
    int32_t m_waterMethod = ::Business_Processing_Ins::CWaterParameters::s_methodStandardOcean;
    int32_t m_profileSelection = ::Business_Processing_Ins::CWaterParameters::s_selectionByTime;
    bool m_interpolateProfiles = false;
    Business::TOwnedList<CWaterDensityProfile> m_profiles;
};

} // namespace PelkorIns::Business_Processing_Ins
