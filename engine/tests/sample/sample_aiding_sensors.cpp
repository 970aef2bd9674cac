/*
 * Produces the packets of the simulated aiding sensors and the job text that matches them.
 * CSampleAidingSensors computes each reading from the true trajectory, distorts it by the sensor's
 * installation and noise, and writes it; the job functions print the same installation values, so
 * a reader that applies them gets back to the truth. F_declare has to run before F_writeUntil,
 * because a channel still at 0 counts as a sensor that was not chosen. Successive F_writeUntil
 * calls continue from the dates kept for each sensor and, for the odometer, from its running pulse
 * count.
 */
#include "engine/tests/sample/sample_aiding_sensors.h"

#include "vorna/attitude.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Engine_Sample
{

namespace
{

constexpr double c_degree = std::numbers::pi / 180.0;
constexpr double c_earthRate = 7.292115e-5; // rad/s
constexpr double c_ticksPerSecond = 1.0e7;

// Rates and noise: the noise drawn into the data and the standard deviation each packet gives.
constexpr double c_sensorPeriod = 1.0; // s, every sensor here
constexpr double c_bottomTrackNoise = 0.004;
constexpr float c_bottomTrackSd = 0.01F;
constexpr double c_waterTrackNoise = 0.015;
constexpr float c_waterTrackSd = 0.03F;
constexpr double c_emLogNoise = 0.02;
constexpr float c_emLogSd = 0.05F;
constexpr double c_dmiSlip = 0.001; // relative, per sampling period
constexpr float c_dmiDisplacementSd = 0.02F;
constexpr double c_depthNoise = 0.02;
constexpr float c_depthSd = 0.05F;
const _S_speedSensorInstallation c_depthInstallation{{0.6, -0.2, -1.1}, {0.0, 0.0, 0.0}, 0.0};

std::int64_t F_ticks(double t)
{
    return static_cast<std::int64_t>(std::llround(t * c_ticksPerSecond));
}

std::string F_text(double value, const char* format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string F_leverArm(const double (&arm)[3])
{
    return "    <leverArm xv1=\"" + F_text(arm[0], "%g") + "\" xv2=\"" + F_text(arm[1], "%g") + "\" xv3=\"" +
           F_text(arm[2], "%g") + "\"/>\n";
}

// The scale factor gets eight decimals because the odometer's value matters through 1 + k:
// -0.99003686 leaves 0.00996314, whereas the six digits of %g, -0.990037, would leave 0.009963,
// about 14 parts per million off.
std::string F_installationJob(const _S_speedSensorInstallation& installation)
{
    return F_leverArm(installation.leverArm) + "    <misalignment heading=\"" +
           F_text(installation.misalignment[0], "%g") + "\" roll=\"" +
           F_text(installation.misalignment[1], "%g") + "\" pitch=\"" +
           F_text(installation.misalignment[2], "%g") + "\"/>\n    <scaleFactor>" +
           F_text(installation.scaleFactor, "%.8f") + "</scaleFactor>\n";
}

std::string F_dvlJob(const _S_missionSettings& settings, bool bottomTrack, bool waterTrack)
{
    const auto track = [](const char* element, bool enabled, const char* channel)
    {
        // A track that was not chosen is left out altogether; an entry would name a channel that
        // F_declare did not add to the data.
        if (!enabled)
            return std::string();
        return std::string("    <") + element + " enabled=\"yes\">\n      <dataSource path=\"file01." +
               channel + "\"/>\n    </" + element + ">\n";
    };
    return "  <dvl label=\"DVL\" location=\"vehicle\">\n" + F_installationJob(F_dvlInstallation(settings)) +
           "    <bias xs1=\"0\" xs2=\"0\" xs3=\"0\"/>\n" + track("bottomTrack", bottomTrack, "DVL_BT") +
           track("waterTrack", waterTrack, "DVL_WT") + "  </dvl>\n";
}

std::string F_depthJob()
{
    return "  <depthSensor label=\"DEPTH\" location=\"vehicle\" source=\"depth\" enabled=\"yes\">\n"
           "    <dataSource path=\"file01.DEPTH\"/>\n" +
           F_leverArm(c_depthInstallation.leverArm) + "    <offset>0.000000</offset>\n  </depthSensor>\n";
}

std::string F_emLogJob()
{
    return "  <emLog label=\"EMLOG\" location=\"vehicle\" enabled=\"yes\">\n"
           "    <dataSource path=\"file01.EM_LOG\"/>\n" +
           F_installationJob(F_emLogInstallation()) + "    <bias>0.000000</bias>\n  </emLog>\n";
}

std::string F_dmiJob()
{
    return "  <dmi label=\"ODO\" location=\"vehicle\" enabled=\"yes\">\n"
           "    <dataSource path=\"file01.DMI\"/>\n" +
           F_installationJob(F_dmiInstallation()) + "  </dmi>\n";
}

} // namespace

bool F_isSampleSensorName(std::string_view name)
{
    return name == "dvl" || name == "water-track" || name == "emlog" || name == "dmi" || name == "depth";
}

bool F_hasSensor(const _S_missionSettings& settings, std::string_view name)
{
    return std::find(settings.sensors.begin(), settings.sensors.end(), name) != settings.sensors.end();
}

_S_speedSensorInstallation F_dvlInstallation(const _S_missionSettings& settings)
{
    return {{1.8, -0.4, -1.3}, {3.0, 0.6, -1.2}, settings.dvlScaleFactor};
}

_S_speedSensorInstallation F_emLogInstallation()
{
    return {{2.5, 0.3, -1.6}, {2.0, 0.0, 0.8}, 0.005};
}

_S_speedSensorInstallation F_dmiInstallation()
{
    // With 100.37 pulses per metre this is about -0.99003686, so 1 + k is 0.00996314 m per pulse
    // and dividing by it turns metres into pulses.
    return {{0.0, 0.85, -0.6}, {1.5, 0.0, 0.7}, 1.0 / c_dmiPulsesPerMetre - 1.0};
}

double F_dmiTrueScaleFactor(const _S_missionSettings& settings)
{
    // Scale factors combine as products of 1 + k. A dmiScaleError of 0.01 makes a pulse stand for
    // 0.00996314 * 1.01 = 0.01006277 m, about 99.38 pulses per metre, while the job still says
    // 100.37.
    return (1.0 + F_dmiInstallation().scaleFactor) * (1.0 + settings.dmiScaleError) - 1.0;
}

void F_imuMountOnVehicle(const _S_missionSettings& settings, double (&mount)[4])
{
    mount[0] = 1.0;
    mount[1] = mount[2] = mount[3] = 0.0;
    if (!F_hasSensor(settings, "dmi"))
        return;
    const _S_speedSensorInstallation odometer = F_dmiInstallation();
    vorna_sim::Jet jet[4];
    // This has to stay the conversion F_sensorVelocity uses for the misalignment, with the same
    // order and signs of the angles; otherwise the mount and the odometer's axes would disagree.
    vorna_sim::attitudeQuat(vorna_sim::Jet::constant(odometer.misalignment[0] * c_degree),
                            vorna_sim::Jet::constant(odometer.misalignment[1] * c_degree),
                            vorna_sim::Jet::constant(odometer.misalignment[2] * c_degree), jet);
    for (int k = 0; k < 4; ++k)
        mount[k] = jet[k].v;
}

// Settings and trajectory are kept by reference, so both must outlive this object.
CSampleAidingSensors::CSampleAidingSensors(const _S_missionSettings& settings,
                                           const vorna_sim::Trajectory& trajectory)
    : m_settings(settings), m_trajectory(trajectory), m_end(F_missionSeconds(settings))
{
    // Each sensor draws from its own generator, so that adding one leaves the others' data and the
    // GNSS fixes as they were.
    std::uint64_t seed = settings.seed;
    // The seed depends on the place in this list, chosen or not: settings.seed 1 gives 2 * 7919 =
    // 15838 to the bottom track and 23757 to the water track. A new sensor belongs at the end,
    // since one put in the middle would reseed those after it.
    for (_S_sensorChannel* sensor : {&m_bottomTrack, &m_waterTrack, &m_emLog, &m_dmi, &m_depth})
        sensor->random.seed(++seed * 7919U);
}

bool CSampleAidingSensors::F_declare(Engine_Test::CQdfFixtureWriter& writer)
{
    using namespace Storage_Qdf_Ins;
    if (F_hasSensor(m_settings, "dvl"))
        m_bottomTrack.channel = writer.F_addChannel<CQdfDvlPacketV2>("DVL_BT");
    if (F_hasSensor(m_settings, "water-track"))
        m_waterTrack.channel = writer.F_addChannel<CQdfDvlPacketV2>("DVL_WT");
    if (F_hasSensor(m_settings, "emlog"))
        m_emLog.channel = writer.F_addChannel<CQdfEMLogPacketV2>("EM_LOG");
    if (F_hasSensor(m_settings, "dmi"))
        m_dmi.channel = writer.F_addChannel<CQdfDmiPacketV4>("DMI");
    if (F_hasSensor(m_settings, "depth"))
        m_depth.channel = writer.F_addChannel<CQdfDepthPacketV3>("DEPTH");
    const std::pair<const char*, const _S_sensorChannel*> declared[] = {{"dvl", &m_bottomTrack},
                                                                        {"water-track", &m_waterTrack},
                                                                        {"emlog", &m_emLog},
                                                                        {"dmi", &m_dmi},
                                                                        {"depth", &m_depth}};
    // Channel 0 stands for no channel, so a chosen sensor still at 0 could not be added. One the
    // settings leave out stays at 0 as well, which makes F_writeUntil skip it.
    for (const auto& [name, sensor] : declared)
        if (F_hasSensor(m_settings, name) && sensor->channel == 0)
            return false;
    return true;
}

// Turns the true velocity into body axes, adds the cross product of rotation rate and lever arm,
// and turns the sum into the sensor's axes. For example, turning at 0.1 rad/s about the up axis
// adds 0.04 m/s forward and 0.18 m/s to the left at the DVL's arm (1.8, -0.4, -1.3).
void CSampleAidingSensors::F_sensorVelocity(const _S_speedSensorInstallation& installation, double t,
                                            double* velocity) const
{
    const vorna_sim::TrueState truth = vorna_sim::trueState(m_trajectory, t);
    double rate[3];
    double force[3];
    vorna_sim::bodyRates(m_trajectory, t, rate, force);
    // The body's rate relative to the earth, and the velocity of the sensor's point, body axes.
    const double earth[3] = {c_earthRate * std::cos(truth.latitude), 0.0,
                             c_earthRate * std::sin(truth.latitude)};
    double earthInBody[3];
    double body[3];
    vorna_quatRotateVectorInverse(truth.attitude, earth, earthInBody);
    vorna_quatRotateVectorInverse(truth.attitude, truth.velocity, body);
    const double w[3] = {rate[0] - earthInBody[0], rate[1] - earthInBody[1], rate[2] - earthInBody[2]};
    const double* l = installation.leverArm;
    const double point[3] = {body[0] + w[1] * l[2] - w[2] * l[1], body[1] + w[2] * l[0] - w[0] * l[2],
                             body[2] + w[0] * l[1] - w[1] * l[0]};
    // The sensor's axes are the body's turned by its misalignment, as the filter models them.
    // The filter builds it as heading, roll and pitch turn a body (yaw by minus the heading).
    vorna_sim::Jet jet[4];
    vorna_sim::attitudeQuat(vorna_sim::Jet::constant(installation.misalignment[0] * c_degree),
                            vorna_sim::Jet::constant(installation.misalignment[1] * c_degree),
                            vorna_sim::Jet::constant(installation.misalignment[2] * c_degree), jet);
    const double q[4] = {jet[0].v, jet[1].v, jet[2].v, jet[3].v};
    // Here q carries vehicle axes into sensor axes, through the same call that carries body axes
    // into the local frame in F_writeDepth; the inverse call would reverse the misalignment.
    vorna_quatRotateVectorDcm(q, point, velocity);
}

bool CSampleAidingSensors::F_writeDvl(Engine_Test::CQdfFixtureWriter& writer, double t, bool waterTrack)
{
    _S_sensorChannel& sensor = waterTrack ? m_waterTrack : m_bottomTrack;
    const _S_speedSensorInstallation installation = F_dvlInstallation(m_settings);
    double v[3];
    F_sensorVelocity(installation, t, v);
    // Both tracks get the same velocity over the ground and differ in noise, stated deviation and
    // channel, so the water is simulated as still.
    std::normal_distribution<double> normal(0.0, waterTrack ? c_waterTrackNoise : c_bottomTrackNoise);
    float speed[3];
    // Dividing by 1 + k makes the reading too small by what the job's scale factor restores. The
    // noise is added afterwards, so it is not scaled.
    for (int axis = 0; axis < 3; ++axis)
        speed[axis] = static_cast<float>(v[axis] / (1.0 + installation.scaleFactor) + normal(sensor.random));
    return writer.F_writeDvlV2(sensor.channel, F_ticks(t), speed[0], speed[1], speed[2], 0, 25.0F,
                               waterTrack ? c_waterTrackSd : c_bottomTrackSd);
}

bool CSampleAidingSensors::F_writeEmLog(Engine_Test::CQdfFixtureWriter& writer, double t)
{
    const _S_speedSensorInstallation installation = F_emLogInstallation();
    double v[3];
    F_sensorVelocity(installation, t, v);
    std::normal_distribution<double> normal(0.0, c_emLogNoise);
    const double speed = v[0] / (1.0 + installation.scaleFactor) + normal(m_emLog.random);
    return writer.F_writeEmLogV2(m_emLog.channel, F_ticks(t), static_cast<float>(speed), c_emLogSd);
}

bool CSampleAidingSensors::F_writeDmi(Engine_Test::CQdfFixtureWriter& writer, double t)
{
    // The pulses of the sampling period that ends at t, counted to their fraction over small steps; the
    // packet gives the whole pulses, the fraction waits for the next one.
    const _S_speedSensorInstallation installation = F_dmiInstallation();
    // Differences of floors carry the fraction over: at a steady 1 m/s without slip or scale error
    // the count runs 100.37, 200.74, 301.11 and the packets give 100, 100 and 101. It also holds
    // in reverse, where a count going from 0.3 to -0.3 gives -1.
    const double before = std::floor(m_dmiPulses);
    constexpr int c_steps = 20;
    const double from = m_dmiLast;
    double previous[3];
    F_sensorVelocity(installation, from, previous);
    std::normal_distribution<double> slip(0.0, c_dmiSlip);
    // Pulses per metre for this period. The slip is drawn once per packet, not per step, so it
    // acts as one relative error on the whole distance.
    const double factor = (1.0 + slip(m_dmi.random)) / (1.0 + F_dmiTrueScaleFactor(m_settings));
    for (int step = 1; step <= c_steps; ++step)
    {
        double v[3];
        F_sensorVelocity(installation, from + (t - from) * step / c_steps, v);
        m_dmiPulses += 0.5 * (previous[0] + v[0]) * (t - from) / c_steps * factor;
        previous[0] = v[0];
    }
    m_dmiLast = t;
    const auto pulses = static_cast<std::int32_t>(std::floor(m_dmiPulses) - before);
    return writer.F_writeDmiV4(m_dmi.channel, F_ticks(t), pulses, static_cast<float>(t - from),
                               c_dmiDisplacementSd);
}

bool CSampleAidingSensors::F_writeDepth(Engine_Test::CQdfFixtureWriter& writer, double t)
{
    const vorna_sim::TrueState truth = vorna_sim::trueState(m_trajectory, t);
    double up[3];
    vorna_quatRotateVectorDcm(truth.attitude, c_depthInstallation.leverArm, up);
    std::normal_distribution<double> normal(0.0, c_depthNoise);
    // Depth counts downwards while height and the arm's third component count upwards, hence the
    // sign. A level vehicle at height 0 reads 1.1 m before noise.
    const double depth = -(truth.height + up[2]) + normal(m_depth.random);
    return writer.F_writeDepthV3(m_depth.channel, F_ticks(t), static_cast<float>(depth), 0.0F, 3, 0,
                                 c_depthSd);
}

bool CSampleAidingSensors::F_writeUntil(Engine_Test::CQdfFixtureWriter& writer, double t)
{
    // Gives the next date to write and moves the sensor on by one period, or gives -1 when nothing
    // is due; dates start at 1.0, so the two cannot be confused. The date is consumed before its
    // packet is written, so a failed write is not tried again.
    const auto due = [&](_S_sensorChannel& sensor)
    {
        if (sensor.channel == 0 || sensor.next > t || sensor.next > m_end)
            return -1.0;
        const double date = sensor.next;
        sensor.next += c_sensorPeriod;
        return date;
    };
    // Each loop brings one sensor up to t before the next begins, so dates rise within a channel
    // but not from one channel to another. F_writeDmi relies on that rise, as it integrates from
    // its previous date.
    for (double date; (date = due(m_bottomTrack)) >= 0.0;)
        if (!F_writeDvl(writer, date, false))
            return false;
    for (double date; (date = due(m_waterTrack)) >= 0.0;)
        if (!F_writeDvl(writer, date, true))
            return false;
    for (double date; (date = due(m_emLog)) >= 0.0;)
        if (!F_writeEmLog(writer, date))
            return false;
    for (double date; (date = due(m_dmi)) >= 0.0;)
        if (!F_writeDmi(writer, date))
            return false;
    for (double date; (date = due(m_depth)) >= 0.0;)
        if (!F_writeDepth(writer, date))
            return false;
    return true;
}

std::string F_aidingSensorsJob(const _S_missionSettings& settings)
{
    std::string text;
    const bool bottomTrack = F_hasSensor(settings, "dvl");
    const bool waterTrack = F_hasSensor(settings, "water-track");
    if (bottomTrack || waterTrack)
        text += F_dvlJob(settings, bottomTrack, waterTrack);
    if (F_hasSensor(settings, "depth"))
        text += F_depthJob();
    if (F_hasSensor(settings, "emlog"))
        text += F_emLogJob();
    if (F_hasSensor(settings, "dmi"))
        text += F_dmiJob();
    return text;
}

std::string F_aidingSensorsProcessing(const _S_missionSettings& settings)
{
    return F_hasSensor(settings, "depth") ? "    <altitudeMode mode=\"depth\"/>\n" : std::string();
}

} // namespace Engine_Sample
