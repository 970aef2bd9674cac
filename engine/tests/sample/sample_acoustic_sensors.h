#pragma once

// The acoustic positioning of the sample mission, in the packets the decoder writes for it:
// - USBL fixes of the vehicle's transponder every 2 s and, in the same beacon-position channel as a
//   USBL system's file holds them, those of another beacon 100 m north of it, between them;
// - LBL ranges from the vehicle's transducer to four seabed transponders, interrogated every 3 s,
//   each range dated when its reply arrives.
// Both are mounted away from the IMU, and their noise comes from a generator of their own, so that
// the IMU's and the GNSS's data stay those of the mission without them.

#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "engine/tests/sample/sample_mission.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace Engine_Sample
{

// The vehicle's transponder, which the job names, and the other beacon of the USBL channel.
inline constexpr std::uint16_t c_usblTransponder = 12;
inline constexpr std::uint16_t c_usblOtherBeacon = 5;
// The noise drawn and the SD written: USBL horizontal and depth, LBL range (m).
inline constexpr double c_usblHorizontalSd = 0.5;
inline constexpr double c_usblDepthSd = 0.2;
inline constexpr double c_lblRangeSd = 0.15;

class CAcousticSensors
{
  public:
    // Declares the channels of the sensors the settings select.
    CAcousticSensors(const _S_missionSettings& settings, Engine_Test::CQdfFixtureWriter& writer);

    bool F_isDeclared() const { return m_declared; }
    // Writes the packets dated before t (s from the start of the file, at most the mission's end).
    bool F_writeUntil(double t);

  private:
    struct _S_reply
    {
        double date; // s from the start of the file
        double range;
        std::uint16_t beaconId;
        double latitude, longitude; // radians
        double depth;
    };

    bool F_writeUsblFix(double t, bool vehicle);
    void P_interrogate(double t);
    bool F_writeLblRange(const _S_reply& reply);

    const _S_missionSettings& m_settings;
    Engine_Test::CQdfFixtureWriter& m_writer;
    std::mt19937_64 m_random;
    std::normal_distribution<double> m_normal{0.0, 1.0};
    std::uint16_t m_usblChannel = 0;
    std::uint16_t m_lblChannel = 0;
    bool m_declared = true;
    double m_nextUsbl = 2.0;
    double m_nextLbl = 3.0;
    std::deque<_S_reply> m_replies; // in the order they arrive
};

// The job's elements of the sensors the settings select, as the GUI writes them.
std::string F_acousticSensorElements(const _S_missionSettings& settings);

} // namespace Engine_Sample
