#pragma once

#include "importers/sentrel/nmea_fields.h"

namespace Communication_Protocol_Nmea
{

// "$GPRMC", 11 or 12 fields: UTC time, status, latitude and longitude with their hemispheres,
// speed over ground (knots), course over ground, date ddmmyy, magnetic variation and its
// direction, and in 12-field sentences the mode indicator.
//
// A receiver that does not move sends empty speed and course fields; they read as 0 so that its
// positions are kept.
class CNmeaSentenceGPRMC final : public CNmeaDecodedSentence
{
  public:
    CNmeaSentenceGPRMC() = default;
    explicit CNmeaSentenceGPRMC(const CNmeaSentence& base) : CNmeaDecodedSentence(base) { P_decode(); }

    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }
    // 0 "A", 1 "V".
    int32_t F_getStatus() const { return m_status; }
    double F_getLatitude() const { return m_latitude; }
    double F_getLongitude() const { return m_longitude; }
    // Knots.
    float F_getSpeedOverGround() const { return m_speedOverGround; }
    float F_getCourseOverGround() const { return m_courseOverGround; }
    // Degrees, east positive; 0 when absent.
    float F_getMagneticVariation() const { return m_magneticVariation; }
    // 0 to 5 (F_parseRmcMode); 0 in an 11-field sentence.
    int32_t F_getMode() const { return m_mode; }

  private:
    bool F_decodeFields() override;

    Tools_DateTime::CDateTime m_dateTime;
    int32_t m_status = 0;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    float m_speedOverGround = 0.0F;
    float m_courseOverGround = 0.0F;
    float m_magneticVariation = 0.0F;
    int32_t m_mode = 0;
};

} // namespace Communication_Protocol_Nmea
