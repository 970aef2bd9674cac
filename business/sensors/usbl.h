/*
 * Adds a transponder code to a mounted sensor; the check is inherited and covers only the label
 * and the lever arm.
 */
#pragma once

#include "business/sensors/mounted_sensor.h"

#include <string>

namespace Business_Inertial
{

// A USBL acoustic positioning system.
class CUsbl : public CMountedSensor
{
  public:
    std::string F_getTypeName() const override { return "usbl"; }

    const std::string& F_getTransponderCode() const { return m_transponderCode; }
    void P_setTransponderCode(const std::string& code) { m_transponderCode = code; }

  private:
    // Plain text, kept as given; F_check does not look at it.
    std::string m_transponderCode;
};

} // namespace Business_Inertial
