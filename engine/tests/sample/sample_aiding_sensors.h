#pragma once

// The sample mission's aiding sensors besides its GNSS: a DVL (bottom and water track), an EM log, an
// odometer and a depth sensor, each written from the truth with its own noise and with installation
// values the job gives (lever arm, misalignment, scale factor), as the decoder writes their packets
// and the GUI writes them in a job.

#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "engine/tests/sample/sample_mission.h"
#include "vorna/tests/simulator/trajectory_simulator.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace Engine_Sample
{

// The names --sensors takes.
bool F_isSampleSensorName(std::string_view name);
bool F_hasSensor(const _S_missionSettings& settings, std::string_view name);

// How each sensor is installed: the values the job gives and the data follow.
struct _S_speedSensorInstallation
{
    double leverArm[3];     // m, the vehicle's front, left, up
    double misalignment[3]; // deg: heading, roll, pitch
    double scaleFactor;     // the job's scale factor: the sensor reads (1 + k) times too little
};
_S_speedSensorInstallation F_dvlInstallation(const _S_missionSettings& settings);
_S_speedSensorInstallation F_emLogInstallation();
_S_speedSensorInstallation F_dmiInstallation();
// The odometer's scale factor in its data: the job's, its error (settings.dmiScaleError) taken in.
double F_dmiTrueScaleFactor(const _S_missionSettings& settings);
// How the IMU is mounted in the vehicle, which travels along its own first axis: turned by the
// odometer's misalignment when the mission has one (the odometer measures along the vehicle's travel
// and the transverse ZUPT holds the vehicle's sideways speed at zero), else aligned.
void F_imuMountOnVehicle(const _S_missionSettings& settings, double (&mount)[4]);
// The odometer's pulses per metre; its job scale factor is 1 / pulses per metre - 1, the metres a pulse
// stands for.
inline constexpr double c_dmiPulsesPerMetre = 100.37;

// Writes the chosen sensors' packets, each dated at its own rate, up to a time.
class CSampleAidingSensors
{
  public:
    CSampleAidingSensors(const _S_missionSettings& settings, const vorna_sim::Trajectory& trajectory);

    // Declares the channels of the chosen sensors; false when one cannot be.
    bool F_declare(Engine_Test::CQdfFixtureWriter& writer);
    // Writes every packet dated at or before t (and not after the end of the mission).
    bool F_writeUntil(Engine_Test::CQdfFixtureWriter& writer, double t);

  private:
    struct _S_sensorChannel
    {
        std::uint16_t channel = 0;
        double next = 1.0; // the date of its next packet
        std::mt19937_64 random;
    };
    bool F_writeDvl(Engine_Test::CQdfFixtureWriter& writer, double t, bool waterTrack);
    bool F_writeEmLog(Engine_Test::CQdfFixtureWriter& writer, double t);
    bool F_writeDmi(Engine_Test::CQdfFixtureWriter& writer, double t);
    bool F_writeDepth(Engine_Test::CQdfFixtureWriter& writer, double t);
    // The sensor's velocity in its own axes at t, before its scale factor.
    void F_sensorVelocity(const _S_speedSensorInstallation& installation, double t, double* velocity) const;

    const _S_missionSettings& m_settings;
    const vorna_sim::Trajectory& m_trajectory;
    double m_end;
    _S_sensorChannel m_bottomTrack;
    _S_sensorChannel m_waterTrack;
    _S_sensorChannel m_emLog;
    _S_sensorChannel m_dmi;
    _S_sensorChannel m_depth;
    double m_dmiPulses = 0.0; // pulses counted since the start, to their fraction
    double m_dmiLast = 0.0;   // the date the count was taken to
};

// The job's entries of the chosen sensors, as the GUI writes them (input file "file01").
std::string F_aidingSensorsJob(const _S_missionSettings& settings);
// What the processing section adds for them: with the depth sensor, its depth as the altitude, as a
// user of a vehicle under water sets it (the maritime default takes the altitude from the GNSS).
std::string F_aidingSensorsProcessing(const _S_missionSettings& settings);

} // namespace Engine_Sample
