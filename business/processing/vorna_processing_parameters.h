/*
 * Gathers the settings of one navigation filter run, with the period lists and per-sensor
 * parameters that belong to it. Simple choices are integer codes held by value, larger groups are
 * members that callers edit in place through references, and the lists and sensor parameters are
 * owned here and reached through pointers. The sensors are not owned: they serve as lookup keys by
 * address, so their parameters have to be taken out before a sensor is destroyed.
 * CCormalInsProject holds one such object, reads the lists to widen its processing period and runs
 * F_check as part of its own check.
 */
#pragma once

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/altitude_mode.h"
#include "business/processing/atmospheric_pressure_parameters.h"
#include "business/processing/calibration_mode.h"
#include "business/processing/heave_calculation_parameters.h"
#include "business/processing/initial_conditions.h"
#include "business/processing/navigation_mode_period.h"
#include "business/processing/zupt.h"
#include "business/project/owned_list.h"
#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "business/sensors/current_modeling.h"
#include "business/sensors/water_parameters.h"
#include "business/time/user_processing_period.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Business_Inertial
{
class CAidingSensor;
}

namespace Business_Processing_Ins
{

// Everything the user chooses for one run of the navigation filter.
class CVornaProcessingParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;
    // Sensor parameters in the order they were stored, at most one entry per sensor.
    using TSensorParameters = std::vector<
        std::pair<const Business_Inertial::CAidingSensor*, std::unique_ptr<CAidingSensorParameters>>>;

    // The algorithm codes are those of the algorithm rows in code_keywords.cpp, where 1 is written
    // as optimized, so a change here has to be made there as well.
    static constexpr int32_t s_algorithmBasic = 0;
    static constexpr int32_t s_algorithmOptimized = 1;
    static constexpr int32_t s_algorithmGyrocompass = 2;
    static constexpr int32_t s_directionForward = 0;
    static constexpr int32_t s_directionBackward = 1;
    // These five systems have a GUI keyword; the system table also holds codes 5 and 6, which the
    // engine reads and the GUI view leaves out.
    static constexpr int32_t s_systemDefault = 0;
    static constexpr int32_t s_systemMaritime = 1;
    static constexpr int32_t s_systemHydrographic = 2;
    static constexpr int32_t s_systemLand = 3;
    static constexpr int32_t s_systemAirborne = 4;
    static constexpr int32_t s_applicationNotGiven = -1;
    static constexpr int32_t s_applicationCivil = 0;
    static constexpr int32_t s_applicationMilitary = 1;
    // Here -1 stands for no choice made and is not the code of the keyword none, which is 0 in the
    // saturation table. The GUI view of that table has no row for -1, so F_codeToText would give
    // the number itself.
    static constexpr int32_t s_saturationNone = -1;
    static constexpr int32_t s_saturationLand = 1;
    static constexpr int32_t s_saturationSea = 2;
    static constexpr int32_t s_saturationAir = 3;
    static constexpr int32_t s_alignmentCoarse = 0;
    static constexpr int32_t s_alignmentGyrocompass = 1;
    static constexpr int32_t s_alignmentPrepareIp = 2;
    static constexpr int32_t s_alignmentPrepareFullPerformance = 3;
    static constexpr int32_t s_alignmentNone = 4;

    CVornaProcessingParameters();
    // Copies every part; the sensor parameters keep referring to the same sensors.
    CVornaProcessingParameters(const CVornaProcessingParameters& other);
    // The unique pointers in m_sensorParameters rule out a default member-by-member copy, so a
    // member added below has to be covered by the hand-written copying too, or copies lose it.
    CVornaProcessingParameters& operator=(const CVornaProcessingParameters& other);

    int32_t F_getAlgorithm() const { return m_algorithm; }
    // The setters store the code as given, without comparing it with the constants above.
    void P_setAlgorithm(int32_t algorithm) { m_algorithm = algorithm; }
    int32_t F_getInitialDirection() const { return m_initialDirection; }
    void P_setInitialDirection(int32_t direction) { m_initialDirection = direction; }
    int32_t F_getSystem() const { return m_system; }
    void P_setSystem(int32_t system) { m_system = system; }
    int32_t F_getApplication() const { return m_application; }
    void P_setApplication(int32_t application) { m_application = application; }
    int32_t F_getSaturation() const { return m_saturation; }
    void P_setSaturation(int32_t saturation) { m_saturation = saturation; }
    int32_t F_getAlignmentMode() const { return m_alignmentMode; }
    void P_setAlignmentMode(int32_t mode) { m_alignmentMode = mode; }

    // The non-const getters give direct access to the member, so an edit takes effect at once and
    // the reference is valid as long as this object lives.
    CInitialConditions& F_getInitialConditions() { return m_initialConditions; }
    const CInitialConditions& F_getInitialConditions() const { return m_initialConditions; }
    CHeaveCalculationParameters& F_getHeaveCalculation() { return m_heaveCalculation; }
    const CHeaveCalculationParameters& F_getHeaveCalculation() const { return m_heaveCalculation; }
    CCurrentModeling& F_getCurrentModeling() { return m_currentModeling; }
    const CCurrentModeling& F_getCurrentModeling() const { return m_currentModeling; }
    CAtmosphericPressureParameters& F_getAtmosphericPressure() { return m_atmosphericPressure; }
    const CAtmosphericPressureParameters& F_getAtmosphericPressure() const { return m_atmosphericPressure; }
    CWaterParameters& F_getWater() { return m_water; }
    const CWaterParameters& F_getWater() const { return m_water; }

    const TInput& F_getSmoothingTime() const { return m_smoothingTime; }
    void P_setSmoothingTime(const TInput& smoothingTime) { m_smoothingTime = smoothingTime; }

    // The part of the data to process; open bounds by default (the whole data).
    const Business_Processing::CUserProcessingPeriod& F_getProcessingPeriod() const
    {
        return m_processingPeriod;
    }
    void P_setProcessingPeriod(const Business_Processing::CUserProcessingPeriod& period)
    {
        m_processingPeriod.P_setPeriod(period);
    }

    // Periods: F_add* copy from and to of the period and set the mode; F_new* append a default
    // object; F_remove* delete by identity.
    CZupt* F_addZupt(const Business_Processing::CUserProcessingPeriod& period, int32_t mode);
    CAltitudeMode* F_addAltitudeMode(const Business_Processing::CUserProcessingPeriod& period, int32_t mode);
    CCalibrationMode* F_addCalibrationMode(const Business_Processing::CUserProcessingPeriod& period,
                                           int32_t mode);
    // The list keeps ownership of the new object, which starts in the live mode, -1. Callers may
    // edit it through the pointer and have to drop that pointer once F_removeZupt has deleted the
    // object.
    CZupt* F_newZupt();
    CAltitudeMode* F_newAltitudeMode();
    CCalibrationMode* F_newCalibrationMode();
    // The job's navigation-mode periods, written to it as they stand.
    CNavigationModePeriod* F_addNavigationModePeriod(const Business_Processing::CUserProcessingPeriod& period,
                                                     int32_t mode);
    bool F_removeNavigationModePeriod(const CNavigationModePeriod* mode)
    {
        return Business::F_removeOwned(m_navigationModePeriods, mode);
    }
    const Business::TOwnedList<CNavigationModePeriod>& F_getNavigationModePeriods() const
    {
        return m_navigationModePeriods;
    }
    bool F_removeZupt(const CZupt* zupt) { return Business::F_removeOwned(m_zupts, zupt); }
    bool F_removeAltitudeMode(const CAltitudeMode* mode)
    {
        return Business::F_removeOwned(m_altitudeModes, mode);
    }
    bool F_removeCalibrationMode(const CCalibrationMode* mode)
    {
        return Business::F_removeOwned(m_calibrationModes, mode);
    }
    const Business::TOwnedList<CZupt>& F_getZupts() const { return m_zupts; }
    const Business::TOwnedList<CAltitudeMode>& F_getAltitudeModes() const { return m_altitudeModes; }
    const Business::TOwnedList<CCalibrationMode>& F_getCalibrationModes() const { return m_calibrationModes; }

    // Stores the parameters under their sensor, deleting an earlier, different object of that
    // sensor; false (nothing stored) for none or parameters without a sensor.
    bool F_setAidingSensorParameters(std::unique_ptr<CAidingSensorParameters> parameters);
    // False when the sensor had none.
    bool F_removeAidingSensorParameters(const Business_Inertial::CAidingSensor* sensor);
    // Const protects the list here, not its content: the result can be edited even through a const
    // reference. It is null for a sensor without parameters, which CCormalInsProject takes as not
    // enabled.
    CAidingSensorParameters*
    F_getAidingSensorParameters(const Business_Inertial::CAidingSensor* sensor) const;
    const TSensorParameters& F_getAllAidingSensorParameters() const { return m_sensorParameters; }

    void P_setAdvancedParameter(const std::string& name, const std::string& value)
    {
        // A name already present gets the new value; an empty value is stored as well and does not
        // remove the name.
        m_advanced[name] = value;
    }
    bool F_getAdvancedParameter(const std::string& name, std::string& value) const;
    // The names in ascending text order.
    void P_getAdvancedParameterNames(std::vector<std::string>& names) const;

    // CCormalInsProject::F_check calls this and runs the check of the heave calculation
    // separately, when an output asks for heave.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    bool F_checkProcessingPeriod(Business::TRuleViolationList& violations) const;

    int32_t m_algorithm = s_algorithmOptimized;
    int32_t m_initialDirection = s_directionForward;
    int32_t m_system = s_systemDefault;
    int32_t m_application = s_applicationNotGiven;
    int32_t m_saturation = s_saturationNone;
    CInitialConditions m_initialConditions;
    CHeaveCalculationParameters m_heaveCalculation;
    CCurrentModeling m_currentModeling;
    CAtmosphericPressureParameters m_atmosphericPressure;
    CWaterParameters m_water;
    // The entries of these four lists are periods with a mode;
    // CCormalInsProject::F_getProcessingPeriod extends its result with those that have two usable
    // ends.
    Business::TOwnedList<CZupt> m_zupts;
    Business::TOwnedList<CAltitudeMode> m_altitudeModes;
    Business::TOwnedList<CCalibrationMode> m_calibrationModes;
    Business::TOwnedList<CNavigationModePeriod> m_navigationModePeriods;
    // The sensor pointers are borrowed. An entry left behind after its sensor is deleted would
    // dangle, and could match a new sensor created at the same address.
    TSensorParameters m_sensorParameters;
    TInput m_smoothingTime;
    int32_t m_alignmentMode = s_alignmentCoarse;
    Business_Processing::CUserProcessingPeriod m_processingPeriod;
    // The map keeps names unique and sorted, which is the order P_getAdvancedParameterNames
    // promises.
    std::map<std::string, std::string> m_advanced;
};

} // namespace Business_Processing_Ins
