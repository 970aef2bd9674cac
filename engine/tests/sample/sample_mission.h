#pragma once

// The simulated mission of the demo and of the whole-run benchmark: a vehicle at rest for its
// alignment, then a figure-of-eight at 6 to 9 m/s with small roll and pitch oscillations, seen by a
// navigation-grade IMU at 200 Hz and by 1 Hz GNSS fixes with a one-minute outage. Everything derives
// from one analytic trajectory, so the truth is exact at any time. Variants: a tactical-grade IMU
// whose figures the job gives the filter, several outages, a land vehicle, and a job that gives the
// start position and attitude.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine_Sample
{

struct _S_outage
{
    double start;   // s after the start of the file
    double seconds; // no fix in [start, start + seconds)
};

struct _S_missionSettings
{
    double restSeconds = 300.0;    // at rest for the alignment
    double motionSeconds = 1500.0; // then moving
    double imuRate = 200.0;        // Hz
    double gnssRate = 1.0;         // Hz
    std::vector<_S_outage> outages{{900.0, 60.0}};
    // A swell that heaves the vehicle up and down once it moves (m, s); 0 keeps its height.
    double heaveAmplitude = 0.0;
    double heavePeriod = 8.0;
    double gnssHorizontalSd = 0.02; // m, the noise drawn and the SD written
    double gnssVerticalSd = 0.04;
    // The IMU of the equipment the mission names (VESKER) as the engine's default model of it has it: the
    // model's gyro and accelerometer noise, and biases that wander from zero as the model's bias random
    // walks; the filter estimates no constant bias of such an IMU.
    double gyroBias = 0.0;                       // deg/h, constant
    double gyroBiasRandomWalk = 0.0002;          // deg/h/sqrt(h)
    double angleRandomWalk = 0.001;              // deg/sqrt(h)
    double accelerometerBias = 0.0;              // g, constant
    double accelerometerBiasRandomWalk = 1.0e-6; // g/sqrt(h)
    double velocityRandomWalk = 10.0e-6;         // g/sqrt(Hz)
    std::uint64_t seed = 20260601;
    bool land = false;              // the job's system: "land", else "maritime"
    bool imuFiguresInJob = false;   // the IMU's figures above given to the filter as advanced parameters
    bool startGivenInJob = false;   // the job gives the true start position and attitude, no alignment
    double startHorizontalSd = 0.1; // m, the accuracies the job gives with them
    double startVerticalSd = 0.1;   // m
    double startHeadingSd = 0.1;    // deg
    double startLevelSd = 0.05;     // deg
    // The errors drawn into the data as multiples of the figures above, which the job keeps: 0 gives
    // an IMU without bias or without noise, or exact fixes, to tell the filter's limits apart.
    double imuBiasScale = 1.0;
    double imuNoiseScale = 1.0;
    double gnssNoiseScale = 1.0;
    // The GNSS receivers' own files as well (gnss/: a rover, a base station and their ephemerides in
    // RINEX) and job-gnss.xml, whose GPS is the GNSS engine's processing of them.
    bool gnssReceiverFiles = false;
    // The seconds between two epochs of the rover's and of the base station's file.
    int roverObservationInterval = 1;
    int baseObservationInterval = 1;
    // Aiding sensors besides the GNSS, by the names of make_sample_mission's --sensors.
    std::vector<std::string> sensors;
    // The DVL's scale factor, in its data and its job.
    double dvlScaleFactor = -0.004;
    // The odometer's error of scale: its pulses stand for (1 + e) times the metres its job gives them.
    double dmiScaleError = 0.0;
    // Acoustic positioning written into the mission and its job: USBL fixes of the vehicle's
    // transponder, with those of another beacon in the same channel unless told otherwise, and LBL
    // ranges to seabed transponders.
    bool usbl = false;
    bool usblOtherBeacon = true;
    bool lbl = false;
};

// The UTC date of the file's time 0: the mission's first UTC packet.
inline constexpr int c_utcOriginYear = 2026;
inline constexpr int c_utcOriginMonth = 6;
inline constexpr int c_utcOriginDay = 1;
inline constexpr int c_utcOriginHour = 10;

// A tactical-grade IMU (constant gyro bias 1 deg/h, ARW 0.05 deg/sqrt(h), constant accelerometer bias
// 50 mGal, VRW 0.05 m/s/sqrt(h)) on a land vehicle whose job gives the filter those figures.
_S_missionSettings F_tacticalSettings();

// The sample's mission cut short for a test: the rest and the motion given, no GNSS outage.
inline _S_missionSettings F_shortSettings(double restSeconds, double motionSeconds)
{
    _S_missionSettings settings;
    settings.restSeconds = restSeconds;
    settings.motionSeconds = motionSeconds;
    settings.outages.clear();
    return settings;
}

// The true state at time t (s from the start of the file) as the truth file writes it.
struct _S_truth
{
    double latitude;             // deg
    double longitude;            // deg
    double height;               // m, ellipsoidal
    double north, east, up;      // m/s
    double heading, roll, pitch; // deg
};

_S_truth F_truthAt(const _S_missionSettings& settings, double t);

// The horizontal distance in metres of a latitude and longitude (deg) from the truth's, on a sphere of
// the mean radius: the tests' measure of a solution's error.
inline double F_horizontalError(const _S_truth& truth, double latitude, double longitude)
{
    constexpr double degree = 0.017453292519943295;
    return std::hypot((latitude - truth.latitude) * degree * 6367000.0,
                      (longitude - truth.longitude) * degree * 6367000.0 * std::cos(truth.latitude * degree));
}

// Where the GPS fixes of the mission put the GNSS antenna at time t: latitude and longitude in
// radians, ellipsoidal height in metres. The job gives the GPS no lever arm, so the antenna is at the
// truth's point.
void F_gnssAntennaAt(const _S_missionSettings& settings, double t, double& latitude, double& longitude,
                     double& height);

// Where a point fixed on the vehicle lies at time t, its lever arm given in the body frame (m;
// forward, left, up from the IMU): latitude and longitude in radians, ellipsoidal height in metres.
void F_bodyPointAt(const _S_missionSettings& settings, double t, const double (&leverArm)[3],
                   double& latitude, double& longitude, double& height);

// Selects an aiding sensor by its name on the sample tool's command line; false for a name unknown.
bool F_selectSensor(_S_missionSettings& settings, const std::string& name);

// Whether the mission has no GNSS at time t.
bool F_inGnssOutage(const _S_missionSettings& settings, double t);

// The end of the mission, seconds after the start of the file.
double F_missionSeconds(const _S_missionSettings& settings);

// Writes folder/mission.qdf (IMU, UTC and GPS channels), folder/truth.csv and folder/job.xml, and
// with the receiver files folder/gnss/ and folder/job-gnss.xml; answers an empty string or what
// failed.
std::string F_writeSampleMission(const _S_missionSettings& settings, const std::string& folder);

} // namespace Engine_Sample
