/*
 * Writes a synthetic inertial mission into a folder: a recording of simulated packets, the truth
 * as CSV and a job to process them, plus GNSS receiver files and a second job when the settings
 * ask for them. One analytic path, CFigureOfEight, feeds the IMU, GPS and navigation packets, the
 * truth and the given start, so they agree by construction. F_writeQdf steps at the IMU rate and
 * lets the slower channels catch up at each step. IMU and GPS noise come from one seeded
 * generator, so the order of draws is part of the result. The file writers answer an empty string
 * or what failed.
 */
#include "engine/tests/sample/sample_mission.h"

#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "engine/tests/sample/sample_acoustic_sensors.h"
#include "engine/tests/sample/sample_aiding_sensors.h"
#include "engine/tests/sample/sample_gnss_files.h"
#include "platform/file_stream.h"
#include "vorna/tests/simulator/trajectory_simulator.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <system_error>

namespace Engine_Sample
{

namespace
{

using vorna_sim::Jet;

// The WGS84 ellipsoid: semi-major axis in metres and first eccentricity squared.
constexpr double c_semiMajorAxis = 6378137.0;
constexpr double c_eccentricitySquared = 6.69437999014e-3;
constexpr double c_degree = std::numbers::pi / 180.0;
constexpr double c_gravity = 9.80665;
constexpr double c_hour = 3600.0;

// Start point, the figure's half-extents north and east, its period, the speed ramp after the rest.
constexpr double c_startLatitude = 47.5 * c_degree;
constexpr double c_startLongitude = -3.25 * c_degree;
constexpr double c_startHeight = 12.0;
constexpr double c_northExtent = 600.0;
constexpr double c_eastExtent = 300.0;
// Duration of one figure at full speed; the ramp comes on top. The warp loses 30 s over the 60 s
// ramp, so the first figure closes 630 s after the rest ends.
constexpr double c_loopSeconds = 600.0;
constexpr double c_rampSeconds = 60.0;
constexpr double c_rollAmplitude = 1.5 * c_degree;
constexpr double c_pitchAmplitude = 0.75 * c_degree;
constexpr double c_rollPeriod = 9.0;
constexpr double c_pitchPeriod = 6.5;

// The increments are the body's own (the IMU packets' internal sensor frame "body").
constexpr std::uint8_t c_bodyFrame = 2;
// The real-time status bit of the altitude taken from the GNSS receiver.
constexpr std::uint32_t c_altitudeFromGnss = 0x10;

// The INS's equipment, VESKER: its raw log names one in every IMU telegram, so the mission does too,
// and the engine runs the same IMU model on the mission and on its decoded raw log.
constexpr std::uint8_t c_equipmentType = 13;

// The arc tangent with its first and second time derivatives, by the quotient rule on (x y' - y
// x') / (x2 + y2). With x = 1, y = 0 and y' = 0.1 the angle is 0 and its rate 0.1 rad/s. The
// arguments must not both be zero, since r2 is the divisor.
Jet F_atan2(Jet y, Jet x)
{
    const double r2 = x.v * x.v + y.v * y.v;
    const double n1 = x.v * y.d - y.v * x.d;
    const double d = n1 / r2;
    const double dn1 = x.v * y.dd - y.v * x.dd; // derivative of n1 (the cross terms cancel)
    const double dr2 = 2.0 * (x.v * x.d + y.v * y.d);
    return {std::atan2(y.v, x.v), d, (dn1 * r2 - n1 * dr2) / (r2 * r2)};
}

// A figure of eight in a local plane, its path parameter warped so that the vehicle is at rest first
// and then accelerates smoothly (the warp's first and second derivatives are continuous).
class CFigureOfEight : public vorna_sim::Trajectory
{
  public:
    // Turns the figure's metres into radians once, with the ellipsoid's radii at the start point.
    // At 47.5 degrees the meridian radius is about 6370 km, so 600 m north is about 9.4e-5 rad.
    // Keeping the scales constant only shapes the figure slightly: the truth is derived from the
    // resulting latitude and longitude, so it stays consistent with the path.
    explicit CFigureOfEight(const _S_missionSettings& settings)
        : m_rest(settings.restSeconds), m_heaveAmplitude(settings.heaveAmplitude),
          m_heavePeriod(settings.heavePeriod)
    {
        F_imuMountOnVehicle(settings, m_mount);
        const double s = std::sin(c_startLatitude);
        const double w = 1.0 - c_eccentricitySquared * s * s;
        const double meridian = c_semiMajorAxis * (1.0 - c_eccentricitySquared) / std::pow(w, 1.5);
        const double primeVertical = c_semiMajorAxis / std::sqrt(w);
        m_northScale = 1.0 / (meridian + c_startHeight);
        m_eastScale = 1.0 / ((primeVertical + c_startHeight) * std::cos(c_startLatitude));
    }

    // Evaluated on Jets, so that the derivatives of the path come out along with the position. The
    // phase is 0 during the rest, which puts the vehicle at the crossing of the eight. From there,
    // at full speed, it moves at 0.01047 rad/s times 600 m both north and east, about 8.9 m/s.
    void position(Jet t, Jet& latitude, Jet& longitude, Jet& height) const override
    {
        const Jet phase = m_rate * F_warp(t);
        latitude = c_startLatitude + m_northScale * (c_northExtent * sin(phase));
        longitude = c_startLongitude + m_eastScale * (c_eastExtent * sin(2.0 * phase));
        // The swell heaves the vehicle once it moves.
        height = Jet::constant(c_startHeight);
        // The period is checked because it divides below. The warp's rate scales the swell: none
        // at rest, half the amplitude in the middle of the ramp, all of it afterwards.
        if (m_heaveAmplitude != 0.0 && m_heavePeriod > 0.0)
            height =
                height + m_heaveAmplitude * F_warpRate(t) * sin((2.0 * std::numbers::pi / m_heavePeriod) * t);
    }

    void attitude(Jet t, Jet* q) const override
    {
        // Heading along the path's tangent, which never vanishes on this figure.
        const Jet phase = m_rate * F_warp(t);
        // The derivative is taken by phase, not by time, so the heading is defined at rest too:
        // phase 0 gives 600 north and 600 east, a heading of 45 degrees. A tangent from the
        // velocity would be 0/0 there. Where the north part is zero, cos(2 phase) is -1, so both
        // are never zero together.
        const Jet north = c_northExtent * cos(phase);
        const Jet east = 2.0 * c_eastExtent * cos(2.0 * phase);
        const Jet motion = F_warpRate(t);
        // Roll and pitch fade in with the motion, so the vehicle is level and still during the
        // rest.
        const Jet roll = c_rollAmplitude * motion * sin((2.0 * std::numbers::pi / c_rollPeriod) * t);
        const Jet pitch = c_pitchAmplitude * motion * sin((2.0 * std::numbers::pi / c_pitchPeriod) * t);
        Jet vehicle[4];
        vorna_sim::attitudeQuat(F_atan2(east, north), roll, pitch, vehicle);
        // The IMU's axes are the vehicle's turned by its mounting.
        const double* m = m_mount;
        // The quaternion product vehicle times mount, scalar part first. The order matters: with
        // the mounting on the right it turns about the vehicle's axes, not the geographic ones. An
        // identity mounting leaves the vehicle's attitude as it is.
        q[0] = vehicle[0] * m[0] - vehicle[1] * m[1] - vehicle[2] * m[2] - vehicle[3] * m[3];
        q[1] = vehicle[0] * m[1] + vehicle[1] * m[0] + vehicle[2] * m[3] - vehicle[3] * m[2];
        q[2] = vehicle[0] * m[2] - vehicle[1] * m[3] + vehicle[2] * m[0] + vehicle[3] * m[1];
        q[3] = vehicle[0] * m[3] + vehicle[1] * m[2] - vehicle[2] * m[1] + vehicle[3] * m[0];
    }

  private:
    // Path time as a function of real time, the integral of F_warpRate. It is 0 during the rest,
    // about 5.45 s halfway through the ramp and 30 s at its end, where the last branch also gives
    // 60 - 30 = 30, so the pieces join without a step. The branch is chosen by the value alone;
    // the derivatives travel through tau.
    Jet F_warp(Jet t) const
    {
        const Jet tau = t - m_rest;
        if (tau.v <= 0.0)
            return Jet::constant(0.0);
        if (tau.v < c_rampSeconds)
            return 0.5 * tau -
                   (c_rampSeconds / (2.0 * std::numbers::pi)) * sin((std::numbers::pi / c_rampSeconds) * tau);
        return tau - 0.5 * c_rampSeconds;
    }

    // The derivative of F_warp, rising from 0 through 0.5 at mid-ramp to 1. It is written out
    // because its callers need a Jet with derivatives of its own, which the first derivative
    // inside F_warp's result cannot supply in full. A change to the ramp has to be made in both
    // functions.
    Jet F_warpRate(Jet t) const
    {
        const Jet tau = t - m_rest;
        if (tau.v <= 0.0)
            return Jet::constant(0.0);
        if (tau.v < c_rampSeconds)
            return 0.5 - 0.5 * cos((std::numbers::pi / c_rampSeconds) * tau);
        return Jet::constant(1.0);
    }

    double m_rest;
    double m_mount[4] = {1.0, 0.0, 0.0, 0.0};
    double m_heaveAmplitude;
    double m_heavePeriod;
    // Radians of phase per second of warped time, not of real time.
    double m_rate = 2.0 * std::numbers::pi / c_loopSeconds;
    double m_northScale = 0.0;
    double m_eastScale = 0.0;
};

// Rounds to the nearest tick. The callers add up periods such as 0.2 s, whose sums may fall a hair
// short of the intended instant; truncation would then date the packet one tick early.
std::int64_t F_ticks(double t)
{
    return static_cast<std::int64_t>(std::llround(t * Engine_Test::CQdfFixtureWriter::c_ticksPerSecond));
}

// Fixed-point text with a decimal point whatever the locale, as CSV and XML need: 47.5 with 3
// decimals gives 47.500.
std::string F_number(double value, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Brings an angle into 0 up to, but not including, 360 degrees: -pi/2 becomes 270. The order of
// the loops matters: a tiny negative angle plus 360 can round to exactly 360, which the second
// loop then takes to 0.
double F_normalizedDegrees(double radians)
{
    double degrees = radians / c_degree;
    while (degrees < 0.0)
        degrees += 360.0;
    while (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

// The antenna of the GPS fixes: the job gives the GPS no lever arm.
void F_antenna(const CFigureOfEight& trajectory, double t, double& latitude, double& longitude,
               double& height)
{
    // A constant Jet is enough here, as only the values are read and not the derivatives.
    Jet lat, lon, h;
    trajectory.position(Jet::constant(t), lat, lon, h);
    latitude = lat.v;
    longitude = lon.v;
    height = h.v;
}

// Writes the recording in a single pass over the IMU intervals. Within each, the UTC packets come
// first, then the IMU record, then the acoustic, navigation, aiding and GPS packets due by the
// interval's end. The first failure ends the pass with its message.
std::string F_writeQdf(const _S_missionSettings& settings, const std::string& path)
{
    using namespace Storage_Qdf_Ins;
    Engine_Test::CQdfFixtureWriter writer(path);
    if (!writer.F_isOpen())
        return "cannot create " + path;
    const std::uint16_t imu = writer.F_addChannel<CQdfImuPacketV3>("IMU");
    const std::uint16_t utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
    const std::uint16_t gps = writer.F_addChannel<CQdfGpsPacketV3>("GPS_1");
    const std::uint16_t navigation = writer.F_addChannel<CQdfInsNavPacketV4>("INS_NAV");
    const CFigureOfEight trajectory(settings);
    CSampleAidingSensors sensors(settings, trajectory);
    CAcousticSensors acoustic(settings, writer);
    // A channel number of zero counts as a failed declaration. The channels are checked here,
    // before the first packet is written.
    if (!imu || !utc || !gps || !navigation || !sensors.F_declare(writer) || !acoustic.F_isDeclared())
        return "cannot declare the channels of " + path;

    // Shared by the IMU and GPS noise below. One more or one fewer draw anywhere in the loop
    // changes the noise that follows, and with it the recording for a given seed.
    std::mt19937_64 random(settings.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    const double period = 1.0 / settings.imuRate;
    // From degrees per hour to rad/s: a bias of 1 with scale 1 is about 4.85e-6 rad/s.
    const double gyroBias = settings.imuBiasScale * settings.gyroBias * c_degree / c_hour;
    // The noise of one angle increment in radians. A random walk grows with the square root of
    // time, hence the root of the hour in the units and the root of the period: 0.05 deg/sqrt(h)
    // at 100 Hz gives about 1.45e-6 rad.
    const double angleWalk =
        settings.imuNoiseScale * settings.angleRandomWalk * c_degree / std::sqrt(c_hour) * std::sqrt(period);
    // The accelerometer figures of the settings are in units of g and become m/s2 here.
    const double accBias = settings.imuBiasScale * settings.accelerometerBias * c_gravity;
    const double velocityWalk =
        settings.imuNoiseScale * settings.velocityRandomWalk * c_gravity * std::sqrt(period);
    // The steps of the bias random walks over one IMU period (rad/s and m/s2).
    const double gyroBiasStep = settings.imuBiasScale * settings.gyroBiasRandomWalk * c_degree / c_hour /
                                std::sqrt(c_hour) * std::sqrt(period);
    const double accBiasStep = settings.imuBiasScale * settings.accelerometerBiasRandomWalk * c_gravity /
                               std::sqrt(c_hour) * std::sqrt(period);
    // When neither bias wanders, no numbers are drawn for it. When either does, both are drawn,
    // even if one step is zero.
    const bool biasesWalk = gyroBiasStep > 0.0 || accBiasStep > 0.0;
    // Fixed sensor biases, a different sign on each axis, and the part that wanders.
    const double gyroSigns[3] = {1.0, -0.7, 0.5};
    const double accSigns[3] = {-0.8, 1.0, 0.6};
    double gyroWander[3] = {0.0, 0.0, 0.0};
    double accWander[3] = {0.0, 0.0, 0.0};

    const double end = F_missionSeconds(settings);
    // A last incomplete IMU period is dropped. With the extra record at date 0 the loop writes
    // imuCount + 1 records: 10 s at 100 Hz gives 1001, dated 0.00 to 10.00.
    const auto imuCount = static_cast<std::int64_t>(std::floor(end * settings.imuRate));
    const double gnssPeriod = 1.0 / settings.gnssRate;
    double nextUtc = 0.0;
    // The first fix lies one period after the start, not at date 0; the navigation below starts in
    // the same way.
    double nextGnss = gnssPeriod;
    // The real-time navigation of the INS: the truth offset by a slowly turning metre, as a real-time
    // solution drifts.
    const double navigationPeriod = 0.2;
    double nextNavigation = navigationPeriod;
    // The recording starts with an IMU record at date 0 (the increment at rest that ends there), as
    // an INS's recording does: its time line starts at its first IMU frame, where its first UTC
    // second also lies.
    for (std::int64_t k = -1; k < imuCount; ++k)
    {
        // Computed from the counter, so rounding errors do not pile up over a long mission. For k
        // = -1 the interval lies before time 0, where the warp is still 0.
        const double t0 = static_cast<double>(k) * period;
        const double t1 = static_cast<double>(k + 1) * period;
        // Compared with the start of the interval, so the UTC packet of second 0 follows the IMU
        // record dated 0 and precedes the next one.
        while (nextUtc <= t0)
        {
            // Missions longer than an hour go on into the next hours of the same day.
            const double second = std::fmod(nextUtc, 60.0);
            // For example, 3725 s is minute 62 and second 5: one hour past the origin hour, minute
            // 2.
            const auto minutes = static_cast<std::int64_t>(std::floor(nextUtc / 60.0));
            const std::int64_t hour = c_utcOriginHour + minutes / 60;
            // The day is not carried over, so a mission that reaches midnight is refused here
            // instead of getting a wrong date.
            if (hour >= 24 ||
                !writer.F_writeUtc(utc, F_ticks(nextUtc), c_utcOriginYear, c_utcOriginMonth, c_utcOriginDay,
                                   static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minutes % 60),
                                   static_cast<float>(second)))
                return "cannot write the UTC packets of " + path;
            nextUtc += 1.0;
        }
        // The increments of [t0, t1], dated at the end of their interval.
        const vorna_sim::ImuSample sample = vorna_sim::imuIncrement(trajectory, t0, t1);
        float fog[3];
        float acc[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            // The first record draws no noise, so that the later ones keep their noise.
            const double angleNoise = k >= 0 ? angleWalk * normal(random) : 0.0;
            const double velocityNoise = k >= 0 ? velocityWalk * normal(random) : 0.0;
            // Each axis draws its angle and velocity noise first and then its two wander steps.
            // The wander accumulates from record to record, which makes it a random walk.
            if (k >= 0 && biasesWalk)
            {
                gyroWander[axis] += gyroBiasStep * normal(random);
                accWander[axis] += accBiasStep * normal(random);
            }
            // The biases are rates and need the period to become increments; the noise is already
            // that of a whole increment. The sum is made in double and narrowed once, because a
            // bias adds only some 5e-8 rad per record at 1 deg/h and 100 Hz.
            fog[axis] = static_cast<float>(
                sample.angle[axis] + (gyroSigns[axis] * gyroBias + gyroWander[axis]) * period + angleNoise);
            acc[axis] =
                static_cast<float>(sample.velocity[axis] +
                                   (accSigns[axis] * accBias + accWander[axis]) * period + velocityNoise);
        }
        // The record counter runs from 0 to 5999 and starts over, beginning at 0 with the record
        // dated 0.
        if (!writer.F_writeImuV3(imu, F_ticks(t1), static_cast<std::uint16_t>((k + 1) % 6000),
                                 c_equipmentType, c_bodyFrame, fog, acc))
            return "cannot write the IMU packets of " + path;
        if (!acoustic.F_writeUntil(t1))
            return "cannot write the acoustic positioning packets of " + path;
        // A loop and not a test, because an IMU period longer than 0.2 s holds several navigation
        // epochs.
        while (nextNavigation <= t1 && nextNavigation <= end)
        {
            const double t = nextNavigation;
            nextNavigation += navigationPeriod;
            const vorna_sim::TrueState truth = vorna_sim::trueState(trajectory, t);
            // One turn per hour: the offset is 1 m north at the start and 1 m east after 900 s. An
            // approximate earth radius is enough for an error of this size.
            const double drift = 2.0 * std::numbers::pi * t / 3600.0;
            const double meridian = 6.3e6;
            const double latitude = truth.latitude + std::cos(drift) / meridian;
            const double longitude =
                truth.longitude + std::sin(drift) / (meridian * std::cos(truth.latitude));
            const bool written = writer.F_writePacket<CQdfInsNavPacketV4>(
                navigation,
                [&](CQdfInsNavPacketV4& packet)
                {
                    packet.F_setDate(Tools_DateTime::CDateTimeSpan(F_ticks(t)));
                    // The INS takes its altitude from the GNSS receiver, as a vessel's INS with GNSS does.
                    packet.F_set<"algoStatus1">(c_altitudeFromGnss);
                    packet.F_set<"latitude">(latitude / c_degree);
                    packet.F_set<"longitude">(longitude / c_degree);
                    packet.F_set<"altitude">(static_cast<float>(truth.height));
                    // The heading has a constant error of 0.05 degrees; altitude, roll, pitch and
                    // velocity are the truth.
                    packet.F_set<"heading">(static_cast<float>(F_normalizedDegrees(truth.heading) + 0.05));
                    packet.F_set<"roll">(static_cast<float>(truth.roll / c_degree));
                    packet.F_set<"pitch">(static_cast<float>(truth.pitch / c_degree));
                    packet.F_set<"speedNorth">(static_cast<float>(truth.velocity[0]));
                    // The simulator's second component points west, hence the sign.
                    packet.F_set<"speedEast">(static_cast<float>(-truth.velocity[1]));
                    packet.F_set<"speedUp">(static_cast<float>(truth.velocity[2]));
                });
            if (!written)
                return "cannot write the navigation packets of " + path;
        }
        if (!sensors.F_writeUntil(writer, t1))
            return "cannot write the aiding sensors' packets of " + path;
        while (nextGnss <= t1 && nextGnss <= end)
        {
            const double t = nextGnss;
            // Moved on before the outage test below, whose continue would otherwise repeat the
            // same epoch for ever.
            nextGnss += gnssPeriod;
            // Drawn before the outage test, so a suppressed fix uses up its three numbers as well.
            // Adding or removing an outage therefore leaves the noise of the other fixes and of
            // the IMU unchanged.
            const double northNoise = settings.gnssNoiseScale * settings.gnssHorizontalSd * normal(random);
            const double eastNoise = settings.gnssNoiseScale * settings.gnssHorizontalSd * normal(random);
            const double upNoise = settings.gnssNoiseScale * settings.gnssVerticalSd * normal(random);
            if (F_inGnssOutage(settings, t))
                continue;
            double antennaLatitude = 0.0, antennaLongitude = 0.0, antennaHeight = 0.0;
            F_antenna(trajectory, t, antennaLatitude, antennaLongitude, antennaHeight);
            const double meridian = 6.3e6; // the noise is metres: radii to 1 % are plenty
            const double latitude = antennaLatitude + northNoise / meridian;
            const double longitude = antennaLongitude + eastNoise / (meridian * std::cos(antennaLatitude));
            const bool written = writer.F_writePacket<CQdfGpsPacketV3>(
                gps,
                [&](CQdfGpsPacketV3& packet)
                {
                    packet.F_setDate(Tools_DateTime::CDateTimeSpan(F_ticks(t)));
                    packet.F_set<"rejection">(std::uint8_t{0});
                    packet.F_set<"gpsMode">(std::uint8_t{4});
                    packet.F_set<"latitude">(latitude / c_degree);
                    packet.F_set<"longitude">(longitude / c_degree);
                    packet.F_set<"altitude">(static_cast<float>(antennaHeight + upNoise));
                    // The stated accuracies do not follow gnssNoiseScale: with a scale of 0 the
                    // fixes are exact but still declare the nominal deviations.
                    packet.F_set<"northingSd">(static_cast<float>(settings.gnssHorizontalSd));
                    packet.F_set<"eastingSd">(static_cast<float>(settings.gnssHorizontalSd));
                    packet.F_set<"altitudeSd">(static_cast<float>(settings.gnssVerticalSd));
                });
            if (!written)
                return "cannot write the GPS packets of " + path;
        }
    }
    return writer.F_close() ? std::string() : "cannot close " + path;
}

// Tabulates F_truthAt every 0.1 s from 0 to the mission's end inclusive: 101 rows for 10 s. The
// rows are free of sensor noise and continue through GNSS outages.
std::string F_writeTruth(const _S_missionSettings& settings, const std::string& path)
{
    std::ofstream out(path, std::ios::trunc);
    out << "time,latitude,longitude,height,north,east,up,heading,roll,pitch\n";
    const double end = F_missionSeconds(settings);
    const double step = 0.1;
    for (std::int64_t k = 0; static_cast<double>(k) * step <= end; ++k)
    {
        const double t = static_cast<double>(k) * step;
        const _S_truth truth = F_truthAt(settings, t);
        out << F_number(t, 3) << ',' << F_number(truth.latitude, 10) << ',' << F_number(truth.longitude, 10)
            << ',' << F_number(truth.height, 4) << ',' << F_number(truth.north, 5) << ','
            << F_number(truth.east, 5) << ',' << F_number(truth.up, 5) << ',' << F_number(truth.heading, 6)
            << ',' << F_number(truth.roll, 6) << ',' << F_number(truth.pitch, 6) << '\n';
    }
    // Closing flushes the rest, so the test below also catches a late write error. A failed
    // opening shows up there too, since the stream stays in its failed state.
    out.close();
    return out ? std::string() : "cannot write " + path;
}

// The initial conditions: the automatic position, or the true start position and attitude.
std::string F_initialConditions(const _S_missionSettings& settings)
{
    if (!settings.startGivenInJob)
        return "      <position mode=\"automatic\"/>\n";
    // The exact truth at time 0; the accuracies beside it are the settings' figures and no error
    // is added to match them.
    const _S_truth start = F_truthAt(settings, 0.0);
    return "      <position mode=\"user-defined\" horizontalAccuracy=\"" +
           F_number(settings.startHorizontalSd, 3) + "\" verticalAccuracy=\"" +
           F_number(settings.startVerticalSd, 3) + "\">\n" + "        <latitude>" +
           F_number(start.latitude, 10) + "</latitude>\n" + "        <longitude>" +
           F_number(start.longitude, 10) + "</longitude>\n" + "        <altitude>" +
           F_number(start.height, 4) + "</altitude>\n      </position>\n" +
           "      <attitude headingAccuracy=\"" + F_number(settings.startHeadingSd, 3) +
           "\" headingAccuracyOnAzimut=\"false\" rollPitchAccuracy=\"" + F_number(settings.startLevelSd, 3) +
           "\">\n" + "        <heading>" + F_number(start.heading, 6) + "</heading>\n" + "        <roll>" +
           F_number(start.roll, 6) + "</roll>\n" + "        <pitch>" + F_number(start.pitch, 6) +
           "</pitch>\n      </attitude>\n";
}

// The filter's model of the IMU: its bias and noise figures in the units the advanced parameters take.
std::string F_advancedParameters(const _S_missionSettings& settings)
{
    // Without this option the element stays empty and the job states no IMU figures.
    if (!settings.imuFiguresInJob)
        return "  <advancedParameters/>\n";
    // The gyro figures already have the wanted units; the accelerometer ones are in g and are
    // multiplied out. The tactical settings' bias of 50 mGal becomes 0.0005 m/s2.
    const std::pair<const char*, double> parameters[] = {
        {"StdDevIniKalman.Gyro.Bias", settings.gyroBias},                      // deg/h
        {"StdDevIniKalman.Gyro.Noise", settings.angleRandomWalk},              // deg/sqrt(h)
        {"StdDevIniKalman.Acc.Bias", settings.accelerometerBias * c_gravity},  // m/s2
        {"StdDevIniKalman.Acc.Noise", settings.velocityRandomWalk * c_gravity} // m/s/sqrt(s)
    };
    std::string text = "  <advancedParameters>\n";
    for (const auto& [name, value] : parameters)
    {
        // Nine significant digits rather than fixed decimals, as the figures may be very small:
        // 0.05/60 is written as 0.000833333333.
        char number[64];
        std::snprintf(number, sizeof number, "%.9g", value);
        text += std::string("    <parameter name=\"") + name + "\" value=\"" + number + "\"/>\n";
    }
    return text + "  </advancedParameters>\n";
}

// The GNSS engine's sensor and processing in a job: the rover and base station of gnss/ against
// each other, above the usual elevation mask.
std::string F_gnssEngineSensor()
{
    // Its data come from the engine's own processing instead of a channel of the recording. The id
    // gps2 keeps it apart from the recorded fixes, which F_writeJob names gps1 in that case.
    return R"(  <gps gpsId="gps2" label="GNSSPP" location="vehicle" enabled="yes">
    <dataSource path="internal.gnssEngine"/>
    <leverArm xv1="0" xv2="0" xv3="0"/>
  </gps>
)";
}

std::string F_gnssProcessing()
{
    // The file names are the constants shared with the writer of the receiver files, and the gnss
    // folder is the one F_writeSampleMission passes to it.
    return std::string(R"(  <gnssProcessing enabled="true">
    <rover path="gnss/)") +
           c_roverObservationFile + R"("/>
    <baseStation path="gnss/)" +
           c_baseObservationFile + R"(" label="Sample base station" id="BASE"/>
    <elevationMask>15</elevationMask>
  </gnssProcessing>
)";
}

// The job of the mission; with the GNSS engine, its GPS is the engine's processing of the receiver
// files, the fixes of the mission's file are kept but off, and the results go to gnss/.
std::string F_writeJob(const _S_missionSettings& settings, const std::string& path, bool gnssEngine)
{
    Platform::COutputFileStream out(path, std::ios::trunc);
    // The XML declaration must be the document's very first characters, so the raw string starts
    // with it directly. The names file01.IMU and file01.GPS_1 further down must match the channels
    // F_writeQdf declares. A given start turns the alignment off, as the initial conditions then
    // hold the attitude.
    out << R"(<?xml version="1.0" encoding="iso-8859-1" standalone="yes"?>
<pelkorInsParameters>
  <inputFile path="mission.qdf" id="file01"/>
  <outputFile id="output" path=")"
        << (gnssEngine ? "gnss/result.qdf" : "result.qdf") << R"("/>
  <ins>
    <roughMisalignment>front-left-top</roughMisalignment>
    <fineMisalignment heading="0" roll="0" pitch="0"/>
    <dataSource path="file01.IMU"/>
  </ins>
  <gps )"
        << (gnssEngine ? "gpsId=\"gps1\" " : "") << R"(label="GNSS" location="vehicle" enabled=")"
        << (gnssEngine ? "no" : "yes") << R"(">
    <dataSource path="file01.GPS_1"/>
    <leverArm xv1="0" xv2="0" xv3="0"/>
  </gps>
)" << (gnssEngine ? F_gnssEngineSensor() : std::string())
        << F_aidingSensorsJob(settings) << F_acousticSensorElements(settings)
        << R"(  <insProcessing algorithm="optimized" initialDirection="forward" system=")"
        << (settings.land ? "land" : "maritime") << R"(" alignmentMode=")"
        << (settings.startGivenInJob ? "none" : "gyrocompas") << R"(" outOfStraightness="false">
    <initialConditions>
)" << F_initialConditions(settings)
        << "    </initialConditions>\n"
        << F_aidingSensorsProcessing(settings) << R"(  </insProcessing>
)" << (gnssEngine ? F_gnssProcessing() : std::string())
        << R"(  <output label="demo" intermediateTrajectory="true">
    <leverArm xv1="0" xv2="0" xv3="0"/>
    <misalignment heading="0" roll="0" pitch="0"/>
    <rate value="0.1"/>
  </output>
)" << F_advancedParameters(settings)
        << "</pelkorInsParameters>\n";
    out.close();
    return out ? std::string() : "cannot write " + path;
}

} // namespace

// The truth in degrees, metres and m/s at any time, worked out afresh from the settings on each
// call. The result is filled by position, so its order has to follow the fields of _S_truth.
_S_truth F_truthAt(const _S_missionSettings& settings, double t)
{
    const CFigureOfEight trajectory(settings);
    const vorna_sim::TrueState state = vorna_sim::trueState(trajectory, t);
    // The simulator's velocity is north, west, up.
    return {state.latitude / c_degree,
            state.longitude / c_degree,
            state.height,
            state.velocity[0],
            -state.velocity[1],
            state.velocity[2],
            F_normalizedDegrees(state.heading),
            state.roll / c_degree,
            state.pitch / c_degree};
}

// The noise-free position to which F_writeQdf adds the noise of the fixes.
void F_gnssAntennaAt(const _S_missionSettings& settings, double t, double& latitude, double& longitude,
                     double& height)
{
    F_antenna(CFigureOfEight(settings), t, latitude, longitude, height);
}

// The position of a point fixed to the body, given by its lever arm in metres along the body's
// front, left and up axes. The offset is turned into the geographic frame and added to first
// order, which suits arms that are tiny against the earth's radius.
void F_bodyPointAt(const _S_missionSettings& settings, double t, const double (&leverArm)[3],
                   double& latitude, double& longitude, double& height)
{
    const vorna_sim::TrueState state = vorna_sim::trueState(CFigureOfEight(settings), t);
    // The body's axes in the geographic frame (north, west, up): heading about the vertical, then
    // pitch, then roll.
    const double ch = std::cos(state.heading), sh = std::sin(state.heading);
    const double cp = std::cos(state.pitch), sp = std::sin(state.pitch);
    const double cr = std::cos(state.roll), sr = std::sin(state.roll);
    // The columns are the body's axes. Level and heading east, the front axis becomes (0, -1, 0),
    // which is east, and the left axis (1, 0, 0), north. A positive pitch lowers the front and a
    // positive roll raises the left side.
    const double body[3][3] = {{ch * cp, ch * sp * sr + sh * cr, ch * sp * cr - sh * sr},
                               {-sh * cp, -sh * sp * sr + ch * cr, -sh * sp * cr - ch * sr},
                               {-sp, cp * sr, cp * cr}};
    double offset[3];
    for (int i = 0; i < 3; ++i)
        offset[i] = body[i][0] * leverArm[0] + body[i][1] * leverArm[1] + body[i][2] * leverArm[2];
    // The second offset counts west while longitude grows east, so it is subtracted below.
    height = state.height + offset[2];
    latitude = state.latitude + offset[0] / (vorna_sim::meridianRadius(state.latitude) + state.height);
    longitude =
        state.longitude - offset[1] / ((vorna_sim::primeVerticalRadius(state.latitude) + state.height) *
                                       std::cos(state.latitude));
}

// Switches a sensor on by name and leaves the others as they are, so calls add up. An unknown name
// answers false and changes nothing.
bool F_selectSensor(_S_missionSettings& settings, const std::string& name)
{
    if (name == "usbl")
        settings.usbl = true;
    else if (name == "lbl")
        settings.lbl = true;
    else
        return false;
    return true;
}

// The start belongs to the outage and the end does not: one of 20 s from 100 covers t = 100 but
// not t = 120.
bool F_inGnssOutage(const _S_missionSettings& settings, double t)
{
    for (const _S_outage& outage : settings.outages)
        if (t >= outage.start && t < outage.start + outage.seconds)
            return true;
    return false;
}

// The ramp is part of the motion, so a motion shorter than 60 s does not reach full speed.
double F_missionSeconds(const _S_missionSettings& settings)
{
    return settings.restSeconds + settings.motionSeconds;
}

// Replaces the IMU figures of the default settings, and has the job state them so that the
// filter's model matches the simulated sensor. The accelerometer figures are divided by g because
// the settings hold them in that unit.
_S_missionSettings F_tacticalSettings()
{
    _S_missionSettings settings;
    settings.gyroBias = 1.0;
    settings.gyroBiasRandomWalk = 0.0;
    settings.angleRandomWalk = 0.05;
    settings.accelerometerBias = 50.0e-5 / c_gravity; // 50 mGal
    settings.accelerometerBiasRandomWalk = 0.0;
    settings.velocityRandomWalk = 0.05 / 60.0 / c_gravity; // 0.05 m/s/sqrt(h)
    settings.land = true;
    settings.imuFiguresInJob = true;
    return settings;
}

std::string F_writeSampleMission(const _S_missionSettings& settings, const std::string& folder)
{
    // With an error code a failure comes back as a message, not as an exception; a folder that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot create the folder " + folder + ": " + error.message();
    const std::filesystem::path base(folder);
    // The list is built before the loop starts, so the three files are attempted in this order
    // even if an earlier one fails; the first failure is the one reported.
    for (const std::string& failure : {F_writeQdf(settings, (base / "mission.qdf").string()),
                                       F_writeTruth(settings, (base / "truth.csv").string()),
                                       F_writeJob(settings, (base / "job.xml").string(), false)})
        if (!failure.empty())
            return failure;
    if (!settings.gnssReceiverFiles)
        return {};
    // The second job is written only once the receiver files it refers to are there.
    const std::string failure = F_writeGnssReceiverFiles(settings, (base / "gnss").string());
    return failure.empty() ? F_writeJob(settings, (base / "job-gnss.xml").string(), true) : failure;
}

} // namespace Engine_Sample
