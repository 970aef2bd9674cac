#pragma once

#include "business/processing/aiding_sensor_parameters.h"

namespace PelkorIns::Business_Processing_Ins
{

// The engine's processing parameters of one aiding sensor.
class CAidingSensorParameters : public ::Business_Processing_Ins::CAidingSensorParameters
{
  public:
    explicit CAidingSensorParameters(const ::Business_Inertial::CAidingSensor* sensor)
        : ::Business_Processing_Ins::CAidingSensorParameters(sensor)
    {
    }

    // The GUI's pairs, then axis All of the generic speed and atmospheric pressure sensors.
    bool F_isAxisAllowed(int32_t axis) const override;

    // Nothing when disabled. Otherwise every operating mode (9042, code 47 for each failing one);
    // the sensor's own check only when all modes passed; when advanced, every user standard
    // deviation (9043, code 53) and every minimum one (9044, code 54) that fails.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Processing_Ins
