#pragma once

#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_Gnss
{

// A GNSS base station: taken from a GNSS download report or typed in by the user.
class CBaseStation : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    static constexpr int32_t s_kindFromReport = 0;
    static constexpr int32_t s_kindCustom = 1;

    // A custom station without identifier; the position inputs are blank and not valid.
    CBaseStation();
    CBaseStation(const CBaseStation&) = default;
    CBaseStation& operator=(const CBaseStation& other);

    int32_t F_getKind() const { return m_kind; }
    void P_setKind(int32_t kind) { m_kind = kind; }
    const std::string& F_getId() const { return m_id; }
    void P_setId(const std::string& id) { m_id = id; }
    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }
    bool F_isPositionGiven() const { return m_positionGiven; }
    void P_setPositionGiven(bool given) { m_positionGiven = given; }
    const TInput& F_getLatitude() const { return m_latitude; }
    const TInput& F_getLongitude() const { return m_longitude; }
    const TInput& F_getAltitude() const { return m_altitude; }
    const std::string& F_getReferenceFrame() const { return m_referenceFrame; }

    void P_getPosition(TInput& latitude, TInput& longitude, TInput& altitude,
                       std::string& referenceFrame) const;
    // Leaves the position-given flag as it is.
    void P_setPosition(const TInput& latitude, const TInput& longitude, const TInput& altitude,
                       const std::string& referenceFrame);

    // A reported station's site ID is 4 letters or digits; a custom one is not empty. When the
    // position is given, latitude, longitude and altitude must be valid.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    int32_t m_kind = s_kindCustom;
    std::string m_id;
    std::string m_label;
    bool m_positionGiven = false;
    TInput m_latitude;
    TInput m_longitude;
    TInput m_altitude;
    std::string m_referenceFrame;
};

} // namespace Business_Gnss
