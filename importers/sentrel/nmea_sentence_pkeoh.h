#pragma once

// The "$PKEOH" sentences around a long-baseline acoustic positioning system: the start of an
// interrogation cycle, travel times to beacons and the external inputs it receives. Each carries
// its UTC date in four fields right after its kind words; all but the start of cycle carry an
// 8-bit number in field 5 that no packet stores.

#include "importers/sentrel/nmea_fields.h"

#include <initializer_list>

namespace Communication_Protocol_Nmea
{

// Base of the family: the tag, the count, the kind words and the date fields.
class CNmeaSentencePKEOH : public CNmeaDecodedSentence
{
  public:
    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }

  protected:
    using CNmeaDecodedSentence::CNmeaDecodedSentence;

    // True when the sentence has the tag, exactly count fields and the kind words from field 0;
    // then reads the date fields that follow the kind words. dateRead tells whether they read.
    bool F_hasKind(std::size_t count, std::initializer_list<const char*> words, bool& dateRead);

  private:
    Tools_DateTime::CDateTime m_dateTime;
};

// "$PKEOH,DBG,START", 8 fields: recurrence number and interrogation code.
class CNmeaSentencePKEOH_DBG_START final : public CNmeaSentencePKEOH
{
  public:
    CNmeaSentencePKEOH_DBG_START() = default;
    explicit CNmeaSentencePKEOH_DBG_START(const CNmeaSentence& base) : CNmeaSentencePKEOH(base)
    {
        P_decode();
    }

    uint16_t F_getRecurrenceNumber() const { return m_recurrenceNumber; }
    uint16_t F_getInterrogationCode() const { return m_interrogationCode; }

  private:
    bool F_decodeFields() override;

    uint16_t m_recurrenceNumber = 0;
    uint16_t m_interrogationCode = 0;
};

// "$PKEOH,TTR_IN", 11 fields: one travel time to a beacon with its uncertainty and a validity code
// (0 valid).
class CNmeaSentencePKEOH_TTR_IN final : public CNmeaSentencePKEOH
{
  public:
    CNmeaSentencePKEOH_TTR_IN() = default;
    explicit CNmeaSentencePKEOH_TTR_IN(const CNmeaSentence& base) : CNmeaSentencePKEOH(base) { P_decode(); }

    uint8_t F_getField5() const { return m_field5; }
    uint16_t F_getBeaconId() const { return m_beaconId; }
    uint16_t F_getAcousticCode() const { return m_acousticCode; }
    // Seconds.
    double F_getTravelTime() const { return m_travelTime; }
    float F_getTravelTimeSd() const { return m_travelTimeSd; }
    bool F_isMeasurementValid() const { return m_measurementValid; }

  private:
    bool F_decodeFields() override;

    uint8_t m_field5 = 0;
    uint16_t m_beaconId = 0;
    uint16_t m_acousticCode = 0;
    double m_travelTime = 0.0;
    float m_travelTimeSd = 0.0F;
    bool m_measurementValid = false;
};

// "$PKEOH,POS_IN", 13 fields: an external position (strict NMEA latitude and longitude) with its
// standard deviations.
class CNmeaSentencePKEOH_POS_IN final : public CNmeaSentencePKEOH
{
  public:
    CNmeaSentencePKEOH_POS_IN() = default;
    explicit CNmeaSentencePKEOH_POS_IN(const CNmeaSentence& base) : CNmeaSentencePKEOH(base) { P_decode(); }

    uint8_t F_getField5() const { return m_field5; }
    uint16_t F_getBeaconId() const { return m_beaconId; }
    double F_getLatitude() const { return m_latitude; }
    double F_getLongitude() const { return m_longitude; }
    float F_getNorthingSd() const { return m_northingSd; }
    float F_getEastingSd() const { return m_eastingSd; }

  private:
    bool F_decodeFields() override;

    uint8_t m_field5 = 0;
    uint16_t m_beaconId = 0;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    float m_northingSd = 0.0F;
    float m_eastingSd = 0.0F;
};

// "$PKEOH,IMM_IN", 9 fields: an external depth with its standard deviation.
class CNmeaSentencePKEOH_IMM_IN final : public CNmeaSentencePKEOH
{
  public:
    CNmeaSentencePKEOH_IMM_IN() = default;
    explicit CNmeaSentencePKEOH_IMM_IN(const CNmeaSentence& base) : CNmeaSentencePKEOH(base) { P_decode(); }

    uint8_t F_getField5() const { return m_field5; }
    uint16_t F_getBeaconId() const { return m_beaconId; }
    float F_getDepth() const { return m_depth; }
    float F_getDepthSd() const { return m_depthSd; }

  private:
    bool F_decodeFields() override;

    uint8_t m_field5 = 0;
    uint16_t m_beaconId = 0;
    float m_depth = 0.0F;
    float m_depthSd = 0.0F;
};

// "$PKEOH,SPD_IN", 12 fields: an external velocity, east before north in the sentence.
class CNmeaSentencePKEOH_SPD_IN final : public CNmeaSentencePKEOH
{
  public:
    CNmeaSentencePKEOH_SPD_IN() = default;
    explicit CNmeaSentencePKEOH_SPD_IN(const CNmeaSentence& base) : CNmeaSentencePKEOH(base) { P_decode(); }

    uint8_t F_getField5() const { return m_field5; }
    float F_getSpeedNorth() const { return m_speedNorth; }
    float F_getSpeedEast() const { return m_speedEast; }
    float F_getSpeedVertical() const { return m_speedVertical; }
    float F_getSpeedNorthSd() const { return m_speedNorthSd; }
    float F_getSpeedEastSd() const { return m_speedEastSd; }
    float F_getSpeedVerticalSd() const { return m_speedVerticalSd; }

  private:
    bool F_decodeFields() override;

    uint8_t m_field5 = 0;
    float m_speedNorth = 0.0F;
    float m_speedEast = 0.0F;
    float m_speedVertical = 0.0F;
    float m_speedNorthSd = 0.0F;
    float m_speedEastSd = 0.0F;
    float m_speedVerticalSd = 0.0F;
};

// "$PKEOH,CEL_IN", 8 fields: a sound velocity and the depth of its measurement.
class CNmeaSentencePKEOH_CEL_IN final : public CNmeaSentencePKEOH
{
  public:
    CNmeaSentencePKEOH_CEL_IN() = default;
    explicit CNmeaSentencePKEOH_CEL_IN(const CNmeaSentence& base) : CNmeaSentencePKEOH(base) { P_decode(); }

    uint8_t F_getField5() const { return m_field5; }
    float F_getSoundVelocity() const { return m_soundVelocity; }
    float F_getDepth() const { return m_depth; }

  private:
    bool F_decodeFields() override;

    uint8_t m_field5 = 0;
    float m_soundVelocity = 0.0F;
    float m_depth = 0.0F;
};

} // namespace Communication_Protocol_Nmea
