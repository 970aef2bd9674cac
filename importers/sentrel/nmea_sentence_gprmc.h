#pragma once

#include "importers/sentrel/nmea_fields.h"

namespace Communication_Protocol_Nmea
{

// "$GPRMC", 11 to 13 fields: UTC time, status, latitude and longitude with their hemispheres,
// speed over ground (knots), course over ground, date ddmmyy, magnetic variation and its
// direction, from NMEA 2.3 on the mode indicator, and from NMEA 4.10 on the navigational status. Receivers of
// several constellations send the same sentence from other talkers ("GNRMC", "GLRMC", "GARMC", "GBRMC"...):
// any talker is read.
//
// A receiver at rest leaves the course, and sometimes the speed, empty: the fix stands, and the value
// that is not given reads as NaN. Every other field but the magnetic variation and the mode must hold
// its value. A void fix (status "V") gives no position, whatever its other fields hold.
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
    // True for an RMC sentence of 11 to 13 fields whose status is "V", valid or not otherwise.
    bool F_isVoidFix() const { return m_voidFix; }
    // Knots; NaN when the field is empty.
    float F_getSpeedOverGround() const { return m_speedOverGround; }
    // Degrees; NaN when the field is empty.
    float F_getCourseOverGround() const { return m_courseOverGround; }
    // Degrees, east positive; 0 when absent.
    float F_getMagneticVariation() const { return m_magneticVariation; }
    // 0 to 5 (F_parseRmcMode); 0 in an 11-field sentence.
    int32_t F_getMode() const { return m_mode; }
    // 0 to 3 (F_parseRmcNavigationalStatus); 0 in a sentence of 11 or 12 fields.
    int32_t F_getNavigationalStatus() const { return m_navigationalStatus; }
    // Why the sentence is invalid: its first field that does not decode; empty when it is valid.
    const std::string& F_getFailure() const { return m_failure; }

  private:
    bool F_decodeFields() override;
    // Notes the first failure, its text made only then; answers ok.
    template <class TFailure> bool F_check(bool ok, TFailure failure)
    {
        if (!ok && m_failure.empty())
            m_failure = failure();
        return ok;
    }

    Tools_DateTime::CDateTime m_dateTime;
    int32_t m_status = 0;
    bool m_voidFix = false;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    float m_speedOverGround = 0.0F;
    float m_courseOverGround = 0.0F;
    float m_magneticVariation = 0.0F;
    int32_t m_mode = 0;
    int32_t m_navigationalStatus = 0;
    std::string m_failure;
};

// An RMC sentence of any talker: two capital letters, then "RMC" (a first letter 'P' marks a maker's
// own sentence).
bool F_isRmcAddress(const std::string& address);

} // namespace Communication_Protocol_Nmea
