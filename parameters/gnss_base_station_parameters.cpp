/*
 * Stores a reference station's position and antenna offsets, and checks its identifier by
 * characters rather than bytes.
 */
#include "parameters/gnss_base_station_parameters.h"

#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Processing_Ins
{

namespace
{

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t F_characterCount(const std::string& text)
{
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx, which the mask turns into 0x80. An "é" is the
    // bytes C3 A9 and counts once.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

void CGnssBaseStationParameters::P_setPosition(double latitude, double longitude, double altitude)
{
    m_latitude = latitude;
    m_longitude = longitude;
    m_altitude = altitude;
    m_positionGiven = true;
}

void CGnssBaseStationParameters::P_setAntennaOffsets(double east, double north, double up)
{
    // Unlike P_setPosition, this raises no flag; the caller does that with P_setAntennaGiven.
    m_antennaEast = east;
    m_antennaNorth = north;
    m_antennaUp = up;
}

bool CGnssBaseStationParameters::F_check(const Business::_S_checkOptions&,
                                         Business::TRuleViolationList& violations) const
{
    constexpr std::size_t maxPlainLength = 4;
    // Searching backwards from position 0 can match only at the start. "AB12" and an empty
    // identifier pass by length, "CUSTOM_7" by its prefix, and "ABCDE" fails.
    if (F_characterCount(m_identifier) <= maxPlainLength || m_identifier.rfind(s_customIdPrefix, 0) == 0)
        return true;
    P_addViolation(MessageId::invalidBaseStationId, RuleCode::invalidBaseStationId, *this, violations);
    return false;
}

} // namespace PelkorIns::Business_Processing_Ins
