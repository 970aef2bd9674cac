/*
 * Holds what the job knows of one GNSS reference station: where its data is, how it is named, its
 * position and its antenna. Position and antenna each have a flag that tells whether they were
 * given. The getters return the start values when they were not, so a reader has to ask the flag
 * first. The check looks at the identifier only.
 */
#pragma once

#include "business/rules/checkable.h"
#include "foundation/business_object.h"

#include <string>

namespace PelkorIns::Business_Processing_Ins
{

// A GNSS reference station of the job.
class CGnssBaseStationParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // Prefix of the identifiers that the GNSS engine gives stations it names itself.
    static constexpr const char* s_customIdPrefix = "CUSTOM_";

    const std::string& F_getPath() const { return m_path; }
    void P_setPath(const std::string& path) { m_path = path; }
    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }
    const std::string& F_getIdentifier() const { return m_identifier; }
    void P_setIdentifier(const std::string& identifier) { m_identifier = identifier; }

    // False until the first P_setPosition; no method lowers it again.
    bool F_isPositionGiven() const { return m_positionGiven; }
    double F_getLatitude() const { return m_latitude; }
    double F_getLongitude() const { return m_longitude; }
    double F_getAltitude() const { return m_altitude; }
    // Sets the three values and marks the position given.
    void P_setPosition(double latitude, double longitude, double altitude);

    bool F_isAntennaGiven() const { return m_antennaGiven; }
    // Independent of the offsets and the name: setting those does not raise it, and clearing it
    // does not reset them.
    void P_setAntennaGiven(bool given) { m_antennaGiven = given; }
    double F_getAntennaOffsetEast() const { return m_antennaEast; }
    double F_getAntennaOffsetNorth() const { return m_antennaNorth; }
    double F_getAntennaOffsetUp() const { return m_antennaUp; }
    void P_setAntennaOffsets(double east, double north, double up);
    const std::string& F_getAntennaName() const { return m_antennaName; }
    void P_setAntennaName(const std::string& name) { m_antennaName = name; }

    // An identifier longer than 4 characters must start with "CUSTOM_" (9062, code 25).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    std::string m_path;
    std::string m_label;
    std::string m_identifier;
    bool m_positionGiven = false;
    // Latitude and longitude of -1 are also possible real values, so only m_positionGiven tells a
    // given position from none.
    double m_latitude = -1.0;
    double m_longitude = -1.0;
    double m_altitude = -10000000000.0;
    bool m_antennaGiven = false;
    // Offsets of zero can be given ones as well; m_antennaGiven makes the difference.
    double m_antennaEast = 0.0;
    double m_antennaNorth = 0.0;
    double m_antennaUp = 0.0;
    std::string m_antennaName;
};

} // namespace PelkorIns::Business_Processing_Ins

namespace Business_Processing_Ins
{
using PelkorIns::Business_Processing_Ins::CGnssBaseStationParameters;
}
