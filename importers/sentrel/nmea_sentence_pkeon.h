#pragma once

// The "$PKEON" sentences of an acoustic positioning and inertial system: echoes of its attitude,
// position and velocity, detections on its four hydrophones and a debug report of its antenna.

#include "importers/sentrel/nmea_fields.h"

#include <array>

namespace Communication_Protocol_Nmea
{

// "$PKEON,ECHO,ATT", 13 fields: date fields 2-5, then heading, roll, pitch (degrees), heave (m)
// and the three attitude standard deviations.
class CNmeaSentencePKEON_ECHO_ATT final : public CNmeaDecodedSentence
{
  public:
    CNmeaSentencePKEON_ECHO_ATT() = default;
    explicit CNmeaSentencePKEON_ECHO_ATT(const CNmeaSentence& base) : CNmeaDecodedSentence(base)
    {
        P_decode();
    }

    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }
    float F_getHeading() const { return m_values[0]; }
    float F_getRoll() const { return m_values[1]; }
    float F_getPitch() const { return m_values[2]; }
    float F_getHeave() const { return m_values[3]; }
    float F_getHeadingSd() const { return m_values[4]; }
    float F_getRollSd() const { return m_values[5]; }
    float F_getPitchSd() const { return m_values[6]; }

  private:
    bool F_decodeFields() override;

    Tools_DateTime::CDateTime m_dateTime;
    std::array<float, 7> m_values{};
};

// "$PKEON,ECHO,POS", 12 fields: date fields 2-5, latitude and longitude in decimal degrees (no
// range check), altitude (m, up) and the three position standard deviations (m).
class CNmeaSentencePKEON_ECHO_POS final : public CNmeaDecodedSentence
{
  public:
    CNmeaSentencePKEON_ECHO_POS() = default;
    explicit CNmeaSentencePKEON_ECHO_POS(const CNmeaSentence& base) : CNmeaDecodedSentence(base)
    {
        P_decode();
    }

    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }
    double F_getLatitude() const { return m_latitude; }
    double F_getLongitude() const { return m_longitude; }
    float F_getAltitude() const { return m_altitude; }
    float F_getNorthingSd() const { return m_northingSd; }
    float F_getEastingSd() const { return m_eastingSd; }
    float F_getAltitudeSd() const { return m_altitudeSd; }

  private:
    bool F_decodeFields() override;

    Tools_DateTime::CDateTime m_dateTime;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    float m_altitude = 0.0F;
    float m_northingSd = 0.0F;
    float m_eastingSd = 0.0F;
    float m_altitudeSd = 0.0F;
};

// "$PKEON,ECHO,SPD", 9 fields: date fields 2-5, speeds north, east and up (m/s).
class CNmeaSentencePKEON_ECHO_SPD final : public CNmeaDecodedSentence
{
  public:
    CNmeaSentencePKEON_ECHO_SPD() = default;
    explicit CNmeaSentencePKEON_ECHO_SPD(const CNmeaSentence& base) : CNmeaDecodedSentence(base)
    {
        P_decode();
    }

    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }
    float F_getSpeedNorth() const { return m_speedNorth; }
    float F_getSpeedEast() const { return m_speedEast; }
    float F_getSpeedUp() const { return m_speedUp; }

  private:
    bool F_decodeFields() override;

    Tools_DateTime::CDateTime m_dateTime;
    float m_speedNorth = 0.0F;
    float m_speedEast = 0.0F;
    float m_speedUp = 0.0F;
};

// What one hydrophone measured for a detection.
struct _S_hydrophoneDetection
{
    float travelTime = 0.0F; // seconds
    float phase = 0.0F;      // radians
    float signalToNoiseRatio = 0.0F;
    float correlationPeak = 0.0F;
    bool valid = false; // all four fields read; the values are 0 otherwise
};

// "$PKEON,PPC,DETEC", 32 fields: one acoustic detection of a beacon. Time of day 2 with the date
// words 3-5, beacon 6, antenna latitude and longitude (radians), depth, heading, roll and pitch
// (radians), three standard deviations, then four groups of travel time (µs), phase, signal to
// noise ratio and correlation peak. A group that does not read leaves the sentence valid.
class CNmeaSentencePKEON_PPC_DETEC final : public CNmeaDecodedSentence
{
  public:
    CNmeaSentencePKEON_PPC_DETEC() = default;
    explicit CNmeaSentencePKEON_PPC_DETEC(const CNmeaSentence& base) : CNmeaDecodedSentence(base)
    {
        P_decode();
    }

    // 32 fields from the values; a hydrophone without its valid flag leaves its fields empty.
    bool F_format(std::string& text) override;

    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }
    void P_setDateTime(const Tools_DateTime::CDateTime& dateTime) { m_dateTime = dateTime; }
    uint16_t F_getBeaconId() const { return m_beaconId; }
    void P_setBeaconId(uint16_t beaconId) { m_beaconId = beaconId; }
    double F_getLatitude() const { return m_latitude; }
    void P_setLatitude(double latitude) { m_latitude = latitude; }
    double F_getLongitude() const { return m_longitude; }
    void P_setLongitude(double longitude) { m_longitude = longitude; }
    float F_getDepth() const { return m_depth; }
    void P_setDepth(float depth) { m_depth = depth; }
    // Degrees.
    float F_getHeading() const { return m_heading; }
    void P_setHeading(float heading) { m_heading = heading; }
    float F_getRoll() const { return m_roll; }
    void P_setRoll(float roll) { m_roll = roll; }
    float F_getPitch() const { return m_pitch; }
    void P_setPitch(float pitch) { m_pitch = pitch; }
    float F_getNorthingSd() const { return m_northingSd; }
    void P_setNorthingSd(float value) { m_northingSd = value; }
    float F_getEastingSd() const { return m_eastingSd; }
    void P_setEastingSd(float value) { m_eastingSd = value; }
    float F_getDepthSd() const { return m_depthSd; }
    void P_setDepthSd(float value) { m_depthSd = value; }
    // Hydrophone 0 (H1) to 3 (H4).
    const _S_hydrophoneDetection& F_getHydrophone(std::size_t index) const { return m_hydrophones.at(index); }
    void P_setHydrophone(std::size_t index, const _S_hydrophoneDetection& detection)
    {
        m_hydrophones.at(index) = detection;
    }
    bool F_areAllHydrophonesValid() const;

  private:
    bool F_decodeFields() override;

    Tools_DateTime::CDateTime m_dateTime;
    uint16_t m_beaconId = 0;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    float m_depth = 0.0F;
    float m_heading = 0.0F;
    float m_roll = 0.0F;
    float m_pitch = 0.0F;
    float m_northingSd = 0.0F;
    float m_eastingSd = 0.0F;
    float m_depthSd = 0.0F;
    std::array<_S_hydrophoneDetection, 4> m_hydrophones{};
};

// "$PKEON,DBG,x,y,PTLBL": the antenna position of a debug report. Time of day 4, date words 5-7,
// a count N in field 8 and N groups of three fields, then the strict NMEA latitude and longitude,
// the depth and three standard deviations.
class CNmeaSentencePKEON_DBG_PTLBL final : public CNmeaDecodedSentence
{
  public:
    CNmeaSentencePKEON_DBG_PTLBL() = default;
    explicit CNmeaSentencePKEON_DBG_PTLBL(const CNmeaSentence& base) : CNmeaDecodedSentence(base)
    {
        P_decode();
    }

    // 17 fields from the values (N = 0).
    bool F_format(std::string& text) override;

    const Tools_DateTime::CDateTime& F_getDateTime() const { return m_dateTime; }
    void P_setDateTime(const Tools_DateTime::CDateTime& dateTime) { m_dateTime = dateTime; }
    double F_getLatitude() const { return m_latitude; }
    void P_setLatitude(double latitude) { m_latitude = latitude; }
    double F_getLongitude() const { return m_longitude; }
    void P_setLongitude(double longitude) { m_longitude = longitude; }
    float F_getDepth() const { return m_depth; }
    void P_setDepth(float depth) { m_depth = depth; }
    float F_getNorthingSd() const { return m_northingSd; }
    void P_setNorthingSd(float value) { m_northingSd = value; }
    float F_getEastingSd() const { return m_eastingSd; }
    void P_setEastingSd(float value) { m_eastingSd = value; }
    float F_getDepthSd() const { return m_depthSd; }
    void P_setDepthSd(float value) { m_depthSd = value; }

  private:
    bool F_decodeFields() override;

    Tools_DateTime::CDateTime m_dateTime;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    float m_depth = 0.0F;
    float m_northingSd = 0.0F;
    float m_eastingSd = 0.0F;
    float m_depthSd = 0.0F;
};

} // namespace Communication_Protocol_Nmea
