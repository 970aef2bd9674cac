/*
 * Describes one profile by path, label, date and position. The date and the coordinates are kept
 * as inputs, which can hold something invalid until F_check reports it, so the setters accept any
 * input without complaint.
 */
#pragma once

#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "foundation/business_object.h"
#include "foundation/date_time.h"

#include <string>

namespace Business_Processing_Ins
{

// One water profile of a profile database, chosen by date or location.
class CWaterProfileDefinition : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;
    using TDateInput = Business_UserInterface_Text::CNumericalInput<Tools_DateTime::CDateTime>;

    // Explicit, so a plain string does not turn into a definition unnoticed. Without a path the
    // definition can still be created and given one later.
    explicit CWaterProfileDefinition(const std::string& path = std::string());

    const std::string& F_getPath() const { return m_path; }
    // Only stores the path; the comparison with other definitions takes place when
    // CWaterParameters adds one.
    void P_setPath(const std::string& path) { m_path = path; }
    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }
    const TDateInput& F_getDateTime() const { return m_dateTime; }
    void P_setDateTime(const TDateInput& dateTime) { m_dateTime = dateTime; }
    const TInput& F_getLatitude() const { return m_latitude; }
    void P_setLatitude(const TInput& latitude) { m_latitude = latitude; }
    const TInput& F_getLongitude() const { return m_longitude; }
    void P_setLongitude(const TInput& longitude) { m_longitude = longitude; }

    // Covers the date, the latitude and the longitude; path and label are not examined, and the
    // options make no difference.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    std::string m_path;
    std::string m_label;
    TDateInput m_dateTime;
    TInput m_latitude;
    TInput m_longitude;
};

} // namespace Business_Processing_Ins
