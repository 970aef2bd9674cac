#include "importers/sentrel/nmea_sentence_gprmc.h"

#include "foundation/latitude_longitude_adaptor.h"

namespace Communication_Protocol_Nmea
{
namespace
{

// An empty field is an absent value, 0.
bool F_readOptionalReal(const std::string& text, float& value)
{
    if (text.empty())
    {
        value = 0.0F;
        return true;
    }
    return F_readReal(text, value);
}

} // namespace

bool CNmeaSentenceGPRMC::F_decodeFields()
{
    m_dateTime = Tools_DateTime::CDateTime();
    const std::size_t count = F_getFields().size();
    if (!F_hasTag("GPRMC") || (count != 11 && count != 12))
        return false;

    bool valid = true;
    const std::string& date = F_field(8);
    valid &= date.size() == 6 && F_parseAssembledDate(F_field(0), date.substr(0, 2), date.substr(2, 2),
                                                      date.substr(4, 2), m_dateTime);
    valid &= F_parseRmcStatus(F_field(1), m_status);
    valid &= Business_UserInterface_Text::CLatitudeLongitudeAdaptor(true).F_parse(F_field(2) + F_field(3),
                                                                                  m_latitude);
    valid &= Business_UserInterface_Text::CLatitudeLongitudeAdaptor(false).F_parse(F_field(4) + F_field(5),
                                                                                   m_longitude);
    valid &= F_readOptionalReal(F_field(6), m_speedOverGround);
    valid &= F_readOptionalReal(F_field(7), m_courseOverGround);

    m_magneticVariation = 0.0F;
    const std::string& direction = F_field(10);
    if (!F_field(9).empty() && !direction.empty())
    {
        const bool read =
            F_readReal(F_field(9), m_magneticVariation) && (direction == "E" || direction == "W");
        if (read && direction == "W")
            m_magneticVariation = -m_magneticVariation;
        valid &= read;
    }
    m_mode = 0;
    if (count == 12)
        valid &= F_parseRmcMode(F_field(11), m_mode);
    return valid;
}

} // namespace Communication_Protocol_Nmea
