/*
 * Holds the values of one PKSEL sentence for reading only: they are filled by decoding when the
 * object is built from a received sentence, and there are no setters. The getters return what is
 * stored without testing whether decoding succeeded, so the caller has to check that first.
 */
#pragma once

#include "importers/sentrel/nmea_fields.h"

namespace Communication_Protocol_Nmea
{

// "$PKSEL,01,…", 19 fields: the attitude and heave of a motion sensor, dated by a time of day only.
// Status letters (F_parseStatusLetter) follow the time, the heading, the roll, the pitch and the raw
// heave.
class CNmeaSentencePKSEL final : public CNmeaDecodedSentence
{
  public:
    // Decodes nothing; the numbers and status values stay at 0.
    CNmeaSentencePKSEL() = default;
    // Decoding is started in this body and not in the base constructor, because a virtual call
    // made there would not reach this class's F_decodeFields, and the member initialisers would
    // afterwards overwrite whatever had been decoded.
    explicit CNmeaSentencePKSEL(const CNmeaSentence& base) : CNmeaDecodedSentence(base) { P_decode(); }

    const Tools_DateTime::CTime& F_getTimeOfDay() const { return m_timeOfDay; }
    int32_t F_getTimeStatus() const { return m_timeStatus; }
    // Milliseconds.
    uint16_t F_getFixedLatency() const { return m_fixedLatency; }
    float F_getHeading() const { return m_heading; }
    int32_t F_getHeadingStatus() const { return m_headingStatus; }
    float F_getRoll() const { return m_roll; }
    int32_t F_getRollStatus() const { return m_rollStatus; }
    float F_getPitch() const { return m_pitch; }
    int32_t F_getPitchStatus() const { return m_pitchStatus; }
    float F_getRawHeave() const { return m_rawHeave; }
    int32_t F_getRawHeaveStatus() const { return m_rawHeaveStatus; }
    float F_getHeave() const { return m_heave; }
    float F_getSurge() const { return m_surge; }
    float F_getSway() const { return m_sway; }
    float F_getHeaveSpeed() const { return m_heaveSpeed; }
    float F_getSurgeSpeed() const { return m_surgeSpeed; }
    float F_getSwaySpeed() const { return m_swaySpeed; }
    // Degrees per minute.
    float F_getHeadingRate() const { return m_headingRate; }

  private:
    bool F_decodeFields() override;

    Tools_DateTime::CTime m_timeOfDay;
    int32_t m_timeStatus = 0;
    uint16_t m_fixedLatency = 0;
    float m_heading = 0.0F;
    int32_t m_headingStatus = 0;
    float m_roll = 0.0F;
    int32_t m_rollStatus = 0;
    float m_pitch = 0.0F;
    int32_t m_pitchStatus = 0;
    float m_rawHeave = 0.0F;
    int32_t m_rawHeaveStatus = 0;
    float m_heave = 0.0F;
    float m_surge = 0.0F;
    float m_sway = 0.0F;
    float m_heaveSpeed = 0.0F;
    float m_surgeSpeed = 0.0F;
    float m_swaySpeed = 0.0F;
    float m_headingRate = 0.0F;
};

} // namespace Communication_Protocol_Nmea
