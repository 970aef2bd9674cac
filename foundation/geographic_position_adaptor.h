#pragma once

#include "foundation/business_object.h"
#include "foundation/latitude_longitude_adaptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Business_UserInterface_Text
{

// The text forms of a geographic position: one latitude and one longitude adaptor.
class CGeographicPositionAdaptor : public Business::CBusinessObject
{
  public:
    CGeographicPositionAdaptor();
    CGeographicPositionAdaptor(const CGeographicPositionAdaptor&) = default;
    CGeographicPositionAdaptor& operator=(const CGeographicPositionAdaptor&) = default;
    ~CGeographicPositionAdaptor() override = default;

    CLatitudeLongitudeAdaptor& F_getLatitudeAdaptor() { return m_latitude; }
    const CLatitudeLongitudeAdaptor& F_getLatitudeAdaptor() const { return m_latitude; }
    CLatitudeLongitudeAdaptor& F_getLongitudeAdaptor() { return m_longitude; }
    const CLatitudeLongitudeAdaptor& F_getLongitudeAdaptor() const { return m_longitude; }

    // Sets the decimal separator of both parts.
    void P_setDecimalSeparator(const std::string& separator);

    // Binary archive form: version 1 (32-bit), the latitude adaptor, the longitude adaptor.
    void P_store(std::vector<uint8_t>& archive) const;
    // False, and the adaptor unchanged, for another version or a truncated archive.
    bool F_load(const std::vector<uint8_t>& archive, std::size_t& position);

  private:
    CLatitudeLongitudeAdaptor m_latitude{true};
    CLatitudeLongitudeAdaptor m_longitude{false};
};

} // namespace Business_UserInterface_Text
