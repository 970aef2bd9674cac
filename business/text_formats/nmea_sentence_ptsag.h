#pragma once

#include "business/text_formats/nmea_sentence.h"
#include "foundation/date_time.h"

#include <cstdint>

namespace Communication_Protocol_Nmea
{

// "$PTSAG": the USBL position of one beacon, fourteen fields after the address: frame counter
// ("#%05u"), time of day, day, month, year, beacon id, latitude and hemisphere, longitude and
// hemisphere, fix status (hexadecimal), beacon depth, depth status (hexadecimal), external sensor depth.
class CNmeaSentencePTSAG : public CNmeaSentence
{
  public:
    static constexpr std::size_t FIELD_COUNT = 14;

    // The base parse, then the decoding of the fourteen fields; the result is also kept as the
    // PTSAG-valid flag.
    bool F_parse(const std::string& text, bool verifyChecksum) override;
    // Sets the address and the fields from the members; false, and no text, when the date and time is
    // invalid.
    bool F_format(std::string& text) override;

    bool F_isPtsagValid() const { return m_ptsagValid; }

    uint32_t F_getFrameCounter() const { return m_frameCounter; }
    void P_setFrameCounter(uint32_t counter) { m_frameCounter = counter; }
    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }
    void P_setDateTime(const Tools_DateTime::CDateTime& dateTime) { m_dateTime = dateTime; }
    uint16_t F_getBeaconId() const { return m_beaconId; }
    void P_setBeaconId(uint16_t id) { m_beaconId = id; }
    // Decimal degrees, north and east positive.
    double F_getLatitude() const { return m_latitude; }
    void P_setLatitude(double latitude) { m_latitude = latitude; }
    double F_getLongitude() const { return m_longitude; }
    void P_setLongitude(double longitude) { m_longitude = longitude; }
    uint8_t F_getFixStatus() const { return m_fixStatus; }
    void P_setFixStatus(uint8_t status) { m_fixStatus = status; }
    // Metres, positive downward.
    float F_getDepth() const { return m_depth; }
    void P_setDepth(float depth) { m_depth = depth; }
    uint8_t F_getDepthStatus() const { return m_depthStatus; }
    void P_setDepthStatus(uint8_t status) { m_depthStatus = status; }
    float F_getExternalDepth() const { return m_externalDepth; }
    void P_setExternalDepth(float depth) { m_externalDepth = depth; }

  private:
    bool F_decode();

    bool m_ptsagValid = false;
    uint32_t m_frameCounter = 0;
    Tools_DateTime::CDateTime m_dateTime;
    uint16_t m_beaconId = 0;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    uint8_t m_fixStatus = 0;
    float m_depth = 0.0f;
    uint8_t m_depthStatus = 0;
    float m_externalDepth = 0.0f;
};

} // namespace Communication_Protocol_Nmea
