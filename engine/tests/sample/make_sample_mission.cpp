// Writes the simulated sample mission into a folder:
//
//   make_sample_mission [OPTIONS] FOLDER [MINUTES [OUTAGE]]
//
// MINUTES of motion after the rest (25 by default); the one-minute GNSS outage starts OUTAGE seconds
// after the start of the file (900 by default). Options:
//   --tactical          a tactical-grade IMU on a land vehicle, its figures given in the job
//   --land              a land vehicle (the job's system "land"), with the navigation-grade IMU
//   --given-start       the job gives the true start position and attitude (no alignment)
//   --rest SECONDS      the time at rest before the motion (300 by default)
//   --outage START:SECONDS   a GNSS outage; repeated, they replace the default one
//   --gnss-files        the GNSS receivers' files as well: gnss/rover.obs, gnss/base.obs and
//                       gnss/rover.nav (RINEX 3.04), and job-gnss.xml, whose GPS is the GNSS
//                       engine's processing of them (results in gnss/)
//   --gnss-interval S   the seconds between two epochs of both receivers' files (1 by default)
//   --base-interval S   the seconds between two epochs of the base station's file alone
//   --fix-interval S    the seconds between two fixes of the mission's GPS channel (1 by default)
//   --heave A:T         a swell that heaves the vehicle by A metres with a period of T seconds once
//                       it moves (none by default)
//   --sensors LIST      aiding sensors besides the GNSS, comma-separated: dvl (bottom track),
//                       water-track, emlog, dmi (an odometer), depth, usbl (fixes of the vehicle's
//                       transponder and of another beacon), lbl (ranges to seabed transponders); each
//                       written from the truth with its noise and its installation, and added to the job
//   --dvl-scale-factor K the DVL's scale factor in its data and its job (-0.004 by default)
//   --dmi-scale-error E the odometer's pulses stand for (1 + E) times the metres its job gives them (0 by
//                       default): the job keeps its scale factor, the data have (1 + k)(1 + E) - 1
//   --imu-bias-scale F, --imu-noise-scale F, --gnss-noise-scale F
//                       the IMU biases, the IMU noise or the GNSS noise drawn into the data, as a
//                       multiple of the figures the job gives (1 by default; 0 leaves them out)
#include "engine/tests/sample/sample_aiding_sensors.h"
#include "engine/tests/sample/sample_mission.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

bool F_number(const char* text, double& value)
{
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

int F_usage(const char* why)
{
    std::fprintf(stderr, "make_sample_mission: %s\n", why);
    std::fprintf(
        stderr,
        "usage: make_sample_mission [--tactical] [--land] [--given-start] [--rest SECONDS] "
        "[--outage START:SECONDS]... [--gnss-files] [--gnss-interval S] [--base-interval S] "
        "[--fix-interval S] [--heave A:T] [--sensors LIST] [--dvl-scale-factor K] [--dmi-scale-error E] "
        "[--imu-bias-scale F] "
        "[--imu-noise-scale F] [--gnss-noise-scale "
        "F] FOLDER [MINUTES [OUTAGE]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Engine_Sample::_S_missionSettings settings;
    bool tactical = false;
    bool land = false;
    bool givenStart = false;
    bool gnssFiles = false;
    double rest = settings.restSeconds;
    double fixRate = 0.0; // Hz; 0 keeps the rate of the settings chosen
    std::vector<Engine_Sample::_S_outage> outages;
    std::vector<std::string> sensors;
    double errorScales[3] = {1.0, 1.0, 1.0}; // IMU biases, IMU noise, GNSS noise
    double dvlScaleFactor = settings.dvlScaleFactor;
    double dmiScaleError = settings.dmiScaleError;
    double heave[2] = {settings.heaveAmplitude, settings.heavePeriod};
    int intervals[2] = {settings.roverObservationInterval,
                        0}; // rover (and base), base alone (0: the rover's)
    int next = 1;
    for (; next < argc && std::strncmp(argv[next], "--", 2) == 0; ++next)
    {
        const std::string option = argv[next];
        if (option == "--tactical")
            tactical = true;
        else if (option == "--land")
            land = true;
        else if (option == "--given-start")
            givenStart = true;
        else if (option == "--gnss-files")
            gnssFiles = true;
        else if (option == "--rest" && next + 1 < argc)
        {
            if (!F_number(argv[++next], rest) || !(rest >= 0.0 && rest <= 3600.0))
                return F_usage("--rest must be a number of seconds from 0 to 3600");
        }
        else if (option == "--outage" && next + 1 < argc)
        {
            std::string text = argv[++next];
            const auto colon = text.find(':');
            Engine_Sample::_S_outage outage{};
            if (colon == std::string::npos || !F_number(text.substr(0, colon).c_str(), outage.start) ||
                !F_number(text.substr(colon + 1).c_str(), outage.seconds) || !(outage.seconds > 0.0))
                return F_usage("--outage must be START:SECONDS");
            outages.push_back(outage);
        }
        else if ((option == "--gnss-interval" || option == "--base-interval") && next + 1 < argc)
        {
            double seconds = 0.0;
            if (!F_number(argv[++next], seconds) || !(seconds >= 1.0 && seconds <= 3600.0) ||
                seconds != std::floor(seconds))
                return F_usage((option + " must be a whole number of seconds from 1 to 3600").c_str());
            intervals[option == "--base-interval" ? 1 : 0] = static_cast<int>(seconds);
        }
        else if (option == "--heave" && next + 1 < argc)
        {
            const std::string text = argv[++next];
            const auto colon = text.find(':');
            if (colon == std::string::npos || !F_number(text.substr(0, colon).c_str(), heave[0]) ||
                !F_number(text.substr(colon + 1).c_str(), heave[1]) ||
                !(heave[0] >= 0.0 && heave[0] <= 20.0) || !(heave[1] >= 1.0 && heave[1] <= 60.0))
                return F_usage("--heave must be AMPLITUDE:PERIOD, 0 to 20 m and 1 to 60 s");
        }
        else if (option == "--sensors" && next + 1 < argc)
        {
            const std::string list = argv[++next];
            for (std::size_t from = 0; from <= list.size();)
            {
                const std::size_t comma = std::min(list.find(',', from), list.size());
                sensors.push_back(list.substr(from, comma - from));
                from = comma + 1;
            }
        }
        else if (option == "--fix-interval" && next + 1 < argc)
        {
            double seconds = 0.0;
            if (!F_number(argv[++next], seconds) || !(seconds >= 0.1 && seconds <= 3600.0))
                return F_usage("--fix-interval must be a number of seconds from 0.1 to 3600");
            fixRate = 1.0 / seconds;
        }
        else if (option == "--dvl-scale-factor" && next + 1 < argc)
        {
            if (!F_number(argv[++next], dvlScaleFactor) || !(dvlScaleFactor > -0.5 && dvlScaleFactor < 0.5))
                return F_usage("--dvl-scale-factor must be a number between -0.5 and 0.5");
        }
        else if (option == "--dmi-scale-error" && next + 1 < argc)
        {
            if (!F_number(argv[++next], dmiScaleError) || !(dmiScaleError > -0.5 && dmiScaleError < 0.5))
                return F_usage("--dmi-scale-error must be a number between -0.5 and 0.5");
        }
        else if ((option == "--imu-bias-scale" || option == "--imu-noise-scale" ||
                  option == "--gnss-noise-scale") &&
                 next + 1 < argc)
        {
            const int which = option == "--imu-bias-scale" ? 0 : option == "--imu-noise-scale" ? 1 : 2;
            if (!F_number(argv[++next], errorScales[which]) || !(errorScales[which] >= 0.0))
                return F_usage((option + " must be a number of at least 0").c_str());
        }
        else
            return F_usage(("unknown option " + option).c_str());
    }
    if (argc - next < 1 || argc - next > 3)
        return F_usage("a folder is needed");
    if (tactical)
        settings = Engine_Sample::F_tacticalSettings();
    if (land)
        settings.land = true;
    std::vector<std::string> aidingSensors;
    for (const std::string& sensor : sensors)
    {
        if (Engine_Sample::F_isSampleSensorName(sensor))
            aidingSensors.push_back(sensor);
        else if (!Engine_Sample::F_selectSensor(settings, sensor))
            return F_usage(("unknown sensor '" + sensor + "' in --sensors").c_str());
    }
    settings.restSeconds = rest;
    if (fixRate > 0.0)
        settings.gnssRate = fixRate;
    settings.startGivenInJob = givenStart;
    settings.gnssReceiverFiles = gnssFiles;
    settings.sensors = aidingSensors;
    settings.dvlScaleFactor = dvlScaleFactor;
    settings.dmiScaleError = dmiScaleError;
    settings.imuBiasScale = errorScales[0];
    settings.imuNoiseScale = errorScales[1];
    settings.gnssNoiseScale = errorScales[2];
    settings.heaveAmplitude = heave[0];
    settings.heavePeriod = heave[1];
    settings.roverObservationInterval = intervals[0];
    settings.baseObservationInterval = intervals[1] > 0 ? intervals[1] : intervals[0];
    const char* folder = argv[next];
    if (argc - next >= 2)
    {
        double minutes = 0.0;
        if (!F_number(argv[next + 1], minutes) || !(minutes >= 0.5 && minutes <= 830.0))
            return F_usage("MINUTES must be a number from 0.5 to 830 (the day of the UTC origin)");
        settings.motionSeconds = minutes * 60.0;
    }
    const double end = settings.restSeconds + settings.motionSeconds;
    if (argc - next == 3)
    {
        double outage = 0.0;
        const double last = end - settings.outages.front().seconds;
        if (!F_number(argv[next + 2], outage) || !(outage >= settings.restSeconds && outage <= last))
            return F_usage("OUTAGE must lie in the motion, its minute included");
        settings.outages.front().start = outage;
    }
    // The default outage may lie beyond a short mission, which then has none.
    for (const Engine_Sample::_S_outage& outage : outages)
        if (!(outage.start >= 0.0 && outage.start + outage.seconds <= end))
            return F_usage("an outage must lie in the mission");
    if (!outages.empty())
        settings.outages = outages;
    const std::string failure = Engine_Sample::F_writeSampleMission(settings, folder);
    if (!failure.empty())
    {
        std::fprintf(stderr, "make_sample_mission: %s\n", failure.c_str());
        return 1;
    }
    std::printf("sample mission written to %s\n", folder);
    return 0;
}
