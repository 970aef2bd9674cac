#include "foundation/geographic_position_adaptor.h"

namespace Business_UserInterface_Text
{

CGeographicPositionAdaptor::CGeographicPositionAdaptor() = default;

void CGeographicPositionAdaptor::P_setDecimalSeparator(const std::string& separator)
{
    m_latitude.P_setDecimalSeparator(separator);
    m_longitude.P_setDecimalSeparator(separator);
}

void CGeographicPositionAdaptor::P_store(std::vector<uint8_t>& archive) const
{
    const uint8_t version[4] = {1, 0, 0, 0};
    archive.insert(archive.end(), version, version + 4);
    m_latitude.P_store(archive);
    m_longitude.P_store(archive);
}

bool CGeographicPositionAdaptor::F_load(const std::vector<uint8_t>& archive, std::size_t& position)
{
    if (position > archive.size() || archive.size() - position < 4)
        return false;
    if (archive[position] != 1 || archive[position + 1] != 0 || archive[position + 2] != 0 ||
        archive[position + 3] != 0)
        return false;
    std::size_t at = position + 4;
    CLatitudeLongitudeAdaptor latitude = m_latitude;
    CLatitudeLongitudeAdaptor longitude = m_longitude;
    if (!latitude.F_load(archive, at) || !longitude.F_load(archive, at))
        return false;
    m_latitude = latitude;
    m_longitude = longitude;
    position = at;
    return true;
}

} // namespace Business_UserInterface_Text
