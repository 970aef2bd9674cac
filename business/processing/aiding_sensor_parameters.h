#pragma once

#include "business/processing/minimum_sd.h"
#include "business/processing/operating_mode.h"
#include "business/processing/user_sd.h"
#include "business/project/owned_list.h"
#include "business/rules/checkable.h"
#include "business/time/user_processing_period.h"
#include "foundation/business_object.h"

#include <cstdint>

namespace Business_Inertial
{
class CAidingSensor;
}

namespace Business_Processing_Ins
{

// The processing parameters of one aiding sensor: enable flag, operating modes, user and minimum
// standard deviations.
class CAidingSensorParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    explicit CAidingSensorParameters(const Business_Inertial::CAidingSensor* sensor) : m_sensor(sensor) {}
    // Copies every part; the copies belong to the new object.
    CAidingSensorParameters(const CAidingSensorParameters& other);
    CAidingSensorParameters& operator=(const CAidingSensorParameters& other);

    const Business_Inertial::CAidingSensor* F_getSensor() const { return m_sensor; }

    bool F_isEnabled() const { return m_enabled; }
    void P_setEnabled(bool enabled) { m_enabled = enabled; }

    // Whether the sensor's kind has that axis.
    virtual bool F_isAxisAllowed(int32_t axis) const;

    // Each builds a part on the axis with from and to of the period, or none when the axis is not
    // allowed for the sensor.
    COperatingMode* F_addOperatingMode(int32_t axis,
                                       const Business_Processing::CUserProcessingPeriod& period);
    CUserSd* F_addUserSd(int32_t axis, const Business_Processing::CUserProcessingPeriod& period);
    CMinimumSd* F_addMinimumSd(int32_t axis, const Business_Processing::CUserProcessingPeriod& period);

    bool F_removeOperatingMode(const COperatingMode* mode)
    {
        return Business::F_removeOwned(m_operatingModes, mode);
    }
    bool F_removeUserSd(const CUserSd* sd) { return Business::F_removeOwned(m_userSds, sd); }
    bool F_removeMinimumSd(const CMinimumSd* sd) { return Business::F_removeOwned(m_minimumSds, sd); }

    const Business::TOwnedList<COperatingMode>& F_getOperatingModes() const { return m_operatingModes; }
    const Business::TOwnedList<CUserSd>& F_getUserSds() const { return m_userSds; }
    const Business::TOwnedList<CMinimumSd>& F_getMinimumSds() const { return m_minimumSds; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    void P_adoptParts();

    const Business_Inertial::CAidingSensor* m_sensor;
    bool m_enabled = true;
    Business::TOwnedList<COperatingMode> m_operatingModes;
    Business::TOwnedList<CUserSd> m_userSds;
    Business::TOwnedList<CMinimumSd> m_minimumSds;
};

} // namespace Business_Processing_Ins
