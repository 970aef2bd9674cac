#pragma once

#include "business/rules/checkable.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_Inertial
{

// An aiding sensor whose measurements the navigation filter fuses.
class CAidingSensor : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // Mounting locations.
    static constexpr int32_t s_locationVehicle = 0;
    static constexpr int32_t s_locationGyroStabilizedPlatform = 1;

    // The sensor's type keyword; it keys the limits on active sensors per kind.
    virtual std::string F_getTypeName() const = 0;

    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }

    int32_t F_getMountingLocation() const { return m_mountingLocation; }
    void P_setMountingLocation(int32_t location) { m_mountingLocation = location; }

  protected:
    CAidingSensor() = default;
    CAidingSensor(const CAidingSensor&) = default;
    CAidingSensor& operator=(const CAidingSensor&) = default;

    // The rule every sensor tests first: the label is mandatory.
    bool F_checkLabel(Business::TRuleViolationList& violations) const;

  private:
    std::string m_label;
    int32_t m_mountingLocation = s_locationVehicle;
};

} // namespace Business_Inertial
