/*
 * Builds a synthetic GPS survey on disk: one navigation file and the observation files of a moving
 * rover and a fixed base, in a RINEX 2.11 or 3.04 layout. F_writeScenario places satellites on
 * model orbits, keeps those high above the base, and writes the same orbit values to the
 * navigation file that F_range uses for the observations. The ranges hold pure geometry, without
 * noise, clock errors or atmosphere, so the true positions returned in the scenario are what a
 * solution can be measured against. Times are GPS seconds since 1980-01-06, except in the orbit
 * functions, which take seconds of the week. Satellites and ambiguities are matched by index
 * throughout.
 */
#include "gnss_fixture.h"

#include <GeographicLib/Geocentric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace SkylaneTests
{

namespace
{
constexpr double c_pi = 3.1415926535897932;
constexpr double c_mu = 3.986005e14;         // GPS value of the earth's gravitational constant
constexpr double c_omegaE = 7.2921151467e-5; // earth rotation rate
constexpr double c_light = 299792458.0;
constexpr double c_wavelengthL1 = c_light / 1575.42e6;
constexpr int c_week = 2300;
// 345600 s is four full days into the week. With week 2300 that gives 2024-02-08 00:00:00 GPS
// time.
constexpr double c_toe = 345600.0; // time of ephemeris, seconds of the week
// The survey starts ten minutes after the ephemeris time, at 00:10:00.
constexpr double c_start = 345600.0 + 600.0;

struct _S_ephemeris
{
    int prn = 0;
    // Angles are in radians. The zero eccentricity makes the orbits circular, with a radius of
    // 5153.7955 squared, about 26,561,608 m.
    double sqrtA = 5153.7955, e = 0.0, i0 = 0.0, omega0 = 0.0, omega = 0.0, m0 = 0.0, omegaDot = 0.0;
};

// A value as the navigation file carries it (12 decimals of mantissa), so that the positions
// computed here and by the reader agree to the last bit that matters.
double F_asWritten(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.12E", value);
    // Reading the text back gives the double that a reader of the file gets. For example, 55
    // degrees is 0.95993108859688... rad and becomes 9.599310885969E-01.
    return std::strtod(text, nullptr);
}

// Follows the broadcast orbit model and returns earth-fixed metres. The harmonic corrections are
// left out here and written as zeros to the navigation file. Adding one in a single place would
// make the two disagree.
_S_point F_satellitePosition(const _S_ephemeris& eph, double tow)
{
    const double a = eph.sqrtA * eph.sqrtA;
    // The difference is not wrapped at the end of the week, so tow must belong to the week of
    // c_toe.
    const double tk = tow - c_toe;
    // The mean motion is about 1.458e-4 rad/s, so in the 600 s before the survey starts a
    // satellite moves on by roughly 5 degrees.
    const double m = eph.m0 + std::sqrt(c_mu / (a * a * a)) * tk;
    double e = m;
    // Solves Kepler's equation by repeated substitution. The error shrinks by about the
    // eccentricity in each pass, so a circular orbit is exact after the first.
    for (int i = 0; i < 30; ++i)
        e = m + eph.e * std::sin(e);
    // atan2 keeps the quadrant of the true anomaly, which a plain arctangent would lose.
    const double u =
        std::atan2(std::sqrt(1.0 - eph.e * eph.e) * std::sin(e), std::cos(e) - eph.e) + eph.omega;
    const double r = a * (1.0 - eph.e * std::cos(e));
    const double x = r * std::cos(u), y = r * std::sin(u);
    // omega0 refers to the start of the week, so the earth's rotation is taken off for tk and for
    // c_toe as well. This gives the node's longitude in the rotating frame.
    const double o = eph.omega0 + (eph.omegaDot - c_omegaE) * tk - c_omegaE * c_toe;
    return {x * std::cos(o) - y * std::cos(eph.i0) * std::sin(o),
            x * std::sin(o) + y * std::cos(eph.i0) * std::cos(o), y * std::sin(eph.i0)};
}

// Range from the receiver at the reception time, with the signal's travel time and the earth's
// rotation during it.
double F_range(const _S_ephemeris& eph, const _S_point& receiver, double tow)
{
    // A first guess, equal to about 73 ms of travel. The satellite moves a few km/s, tiny against
    // the speed of light, so each pass cuts the error by a factor of many thousands.
    double range = 2.2e7;
    for (int i = 0; i < 10; ++i)
    {
        const _S_point s = F_satellitePosition(eph, tow - range / c_light);
        // The satellite is taken at transmission time. The last term stands for the earth's turn
        // until reception, so the satellite's coordinates need no rotation of their own.
        range = std::sqrt((s.x - receiver.x) * (s.x - receiver.x) + (s.y - receiver.y) * (s.y - receiver.y) +
                          (s.z - receiver.z) * (s.z - receiver.z)) +
                c_omegaE * (s.x * receiver.y - s.y * receiver.x) / c_light;
    }
    return range;
}

// Measures the angle from the plane at right angles to the receiver's geocentric radius, not from
// the ellipsoid's horizon. The difference of at most about 0.2 degrees does not matter for a
// coarse cut. The points must differ, or the division is by zero.
double F_elevation(const _S_point& satellite, const _S_point& receiver)
{
    const double dx = satellite.x - receiver.x, dy = satellite.y - receiver.y, dz = satellite.z - receiver.z;
    const double r = std::sqrt(receiver.x * receiver.x + receiver.y * receiver.y + receiver.z * receiver.z);
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return std::asin((dx * receiver.x + dy * receiver.y + dz * receiver.z) / (r * d));
}

// Gives the date in GPS time, with no leap seconds taken off. The count must not be negative,
// because integer division and remainder round toward zero.
void F_calendar(double gpsSeconds, int& year, int& month, int& day, int& hour, int& minute, double& second)
{
    long long whole = static_cast<long long>(std::floor(gpsSeconds));
    // The fraction is split off first and added back to the whole second of the minute. Near
    // 1.39e9 s a double has steps of about 2.4e-7 s, so the seventh decimal printed later is not
    // exact.
    second = gpsSeconds - static_cast<double>(whole) + static_cast<double>(whole % 60);
    minute = static_cast<int>(whole / 60 % 60);
    hour = static_cast<int>(whole / 3600 % 24);
    long long days = whole / 86400 + 3657; // 1980-01-06 is day 3657 after 1970-01-01
    // Moves the origin to 1 March of year 0, so that a leap day falls at the end of a counted
    // year. For the survey's day, 16104 + 3657 + 719468 = 739229, which gives era 5 and day 8744
    // within it.
    days += 719468;
    const long long era = days / 146097;
    const long long doe = days - era * 146097;
    // Takes out the leap days before dividing: (8744 - 5) / 365 gives year 23 of the era, and the
    // next line gives day 344 of that year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 344 gives mp = 11, which becomes February, and the day
    // comes out as 8.
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year:
    // 23 + 2000 + 1 = 2024.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string F_headerLine(const std::string& content, const std::string& label)
{
    std::string line = content;
    // Pads or cuts to 60 characters, because the label must begin in column 61. Longer content
    // loses its end.
    line.resize(60, ' ');
    return line + label + "\n";
}

std::string F_d19(double value)
{
    char text[40];
    // 1.0 takes 18 characters, so a width of 19 leaves room for a minus sign and the columns stay
    // aligned.
    std::snprintf(text, sizeof text, "%19.12E", value);
    return text;
}

void F_write(const std::string& path, const std::string& text)
{
    // Binary mode keeps line ends as a single newline on every platform. The folder must exist,
    // since the stream does not create it.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.good())
        throw std::runtime_error("cannot write " + path);
}

struct _S_observationFile
{
    double version = 2.11;
    std::string marker, receiver, antenna;
    bool leapSeconds = true;
    bool doppler = false;
    bool eventRecords = false;
    bool cycleSlipRecord = false;
    // Lists the last satellite under R instead of G. Its orbit and wavelength stay those of the
    // GPS model, and the navigation file still has it as a GPS satellite.
    bool glonass = false;
};

// A receiver's position at a GPS time.
using TTrajectory = std::function<_S_point(double)>;

// The result has no line end, because version 2 puts the satellite list on the same line. For
// event flags, count is the number of records that follow instead of satellites.
std::string F_epochLine(double version, double gpsSeconds, int flag, int count, bool blankDate)
{
    char buffer[100];
    int year, month, day, hour, minute;
    double second;
    F_calendar(gpsSeconds, year, month, day, hour, minute, second);
    if (version >= 3.0)
    {
        // The blanks are as wide as the date they replace, so the flag stays in place: column 32
        // in version 3 and column 29 in version 2.
        if (blankDate)
            std::snprintf(buffer, sizeof buffer, ">%30s%1d%3d", "", flag, count);
        else
            std::snprintf(buffer, sizeof buffer, "> %4d %02d %02d %02d %02d%11.7f  %1d%3d", year, month, day,
                          hour, minute, second, flag, count);
    }
    else if (blankDate)
        std::snprintf(buffer, sizeof buffer, "%28s%1d%3d", "", flag, count);
    else
        std::snprintf(buffer, sizeof buffer, " %02d %2d %2d %2d %2d%11.7f  %1d%3d", year % 100, month, day,
                      hour, minute, second, flag, count);
    return buffer;
}

// Needs at least one time, for the header's position and date, and one ambiguity for each
// satellite.
std::string F_observationFile(const std::vector<_S_ephemeris>& satellites, const TTrajectory& trajectory,
                              const std::vector<double>& times, const std::vector<double>& ambiguities,
                              const _S_observationFile& options)
{
    const bool three = options.version >= 3.0;
    // The lambdas below share this buffer by reference, so its text has to be appended before the
    // next snprintf.
    char buffer[200];
    std::string text = F_headerLine(three ? "     3.04           OBSERVATION DATA    G"
                                          : "     2.11           OBSERVATION DATA    G (GPS)",
                                    "RINEX VERSION / TYPE");
    text +=
        F_headerLine("skylane tests       tests               20240101 000000 UTC", "PGM / RUN BY / DATE");
    text += F_headerLine(options.marker, "MARKER NAME");
    text += F_headerLine("observer            agency", "OBSERVER / AGENCY");
    std::snprintf(buffer, sizeof buffer, "%-20s%-20s%-20s", "0001", options.receiver.c_str(), "1.0");
    text += F_headerLine(buffer, "REC # / TYPE / VERS");
    std::snprintf(buffer, sizeof buffer, "%-20s%-20s", "0001", options.antenna.c_str());
    text += F_headerLine(buffer, "ANT # / TYPE");
    const _S_point first = trajectory(times.front());
    // The header position is the true antenna position at the first epoch, and the antenna offsets
    // below it are zero.
    std::snprintf(buffer, sizeof buffer, "%14.4f%14.4f%14.4f", first.x, first.y, first.z);
    text += F_headerLine(buffer, "APPROX POSITION XYZ");
    text += F_headerLine("        0.0000        0.0000        0.0000", "ANTENNA: DELTA H/E/N");
    // This count must agree with the type lists in the header, here and in the repeated header
    // record further down, or a reader splits the lines wrongly.
    const int types = options.doppler ? 3 : 2;
    if (three)
    {
        text +=
            F_headerLine(options.doppler ? "G    3 C1C L1C D1C" : "G    2 C1C L1C", "SYS / # / OBS TYPES");
        if (options.glonass)
            text += F_headerLine(options.doppler ? "R    3 C1C L1C D1C" : "R    2 C1C L1C",
                                 "SYS / # / OBS TYPES");
    }
    else
    {
        text += F_headerLine("     1     1", "WAVELENGTH FACT L1/2");
        text += F_headerLine(options.doppler ? "     3    C1    L1    D1" : "     2    C1    L1",
                             "# / TYPES OF OBSERV");
    }
    if (times.size() > 1)
    {
        // Rounding hides an early tag: a first step of 0.999 s is still written as 1.000. A step
        // below half a second would come out as 0.
        std::snprintf(buffer, sizeof buffer, "%10.3f", std::round(times[1] - times[0]));
        text += F_headerLine(buffer, "INTERVAL");
    }
    int year, month, day, hour, minute;
    double second;
    F_calendar(times.front(), year, month, day, hour, minute, second);
    std::snprintf(buffer, sizeof buffer, "%6d%6d%6d%6d%6d%13.7f     GPS", year, month, day, hour, minute,
                  second);
    text += F_headerLine(buffer, "TIME OF FIRST OBS");
    if (options.leapSeconds)
        text += F_headerLine("    18", "LEAP SECONDS");
    text += F_headerLine("", "END OF HEADER");

    // The satellite's system letter as the files list it.
    const auto system = [&](size_t s) { return options.glonass && s + 1 == satellites.size() ? 'R' : 'G'; };
    const auto observations = [&](double time, std::string& out)
    {
        // The orbit functions work in seconds of the week, while the epochs carry the full GPS
        // count.
        const double tow = time - c_week * 604800.0;
        const _S_point position = trajectory(time);
        for (size_t s = 0; s < satellites.size(); ++s)
        {
            const double range = F_range(satellites[s], position, tow);
            // Phase is in cycles of about 0.19 m, offset by the satellite's constant ambiguity.
            const double phase = range / c_wavelengthL1 + ambiguities[s];
            // Doppler: the change of the range over a second around the epoch, negated, in cycles.
            const double rate = F_range(satellites[s], trajectory(time + 0.5), tow + 0.5) -
                                F_range(satellites[s], trajectory(time - 0.5), tow - 0.5);
            // The order must match the header's C1, L1, D1. The sign makes the Doppler positive
            // while the satellite approaches.
            const double values[3] = {range, phase, -rate / c_wavelengthL1};
            if (three)
            {
                std::snprintf(buffer, sizeof buffer, "%c%02d", system(s), satellites[s].prn);
                out += buffer;
            }
            for (int t = 0; t < types; ++t)
            {
                // Each value fills 16 columns: 14 for the number and two blanks for the
                // loss-of-lock and signal-strength digits.
                std::snprintf(buffer, sizeof buffer, "%14.3f  ", values[t]);
                out += buffer;
                if (!three && t % 5 == 4 && t + 1 < types)
                    out += "\n";
            }
            out += "\n";
        }
    };
    const auto epochHead = [&](double time, int flag, std::string& out)
    {
        out += F_epochLine(options.version, time, flag, static_cast<int>(satellites.size()), false);
        // Version 2 names the satellites here and not on their observation lines, so this loop
        // must run in the same order as the one in observations. Version 3 names them on each
        // observation line instead.
        if (!three)
            for (size_t s = 0; s < satellites.size(); ++s)
            {
                // Twelve satellites a line, continued after 32 blanks.
                if (s > 0 && s % 12 == 0)
                    out += "\n" + std::string(32, ' ');
                std::snprintf(buffer, sizeof buffer, "%c%02d", system(s), satellites[s].prn);
                out += buffer;
            }
        out += "\n";
    };
    for (size_t k = 0; k < times.size(); ++k)
    {
        const double time = times[k];
        if (options.eventRecords && k == 3)
        {
            // What converters and receivers put between epochs: a header-information record (4)
            // and the start of antenna movement (2), both without a date, then a new site
            // occupation (3) with its header records, and an external event (5) at a given time.
            text += F_epochLine(options.version, time, 4, 3, true) + "\n";
            // The event line above announces three records, so exactly three must follow: a
            // comment, the observation types and another comment. A wrong count would make a
            // reader lose its place in the file.
            text += F_headerLine(" converted from the receiver's own format", "COMMENT");
            text += three ? F_headerLine(options.doppler ? "G    3 C1C L1C D1C" : "G    2 C1C L1C",
                                         "SYS / # / OBS TYPES")
                          : F_headerLine(options.doppler ? "     3    C1    L1    D1" : "     2    C1    L1",
                                         "# / TYPES OF OBSERV");
            text += F_headerLine(" receiver restarted", "COMMENT");
            text += F_epochLine(options.version, time, 2, 1, true) + "\n";
            text += F_headerLine(" start moving antenna", "COMMENT");
        }
        if (options.eventRecords && k == 6)
        {
            // This event and the next lie 0.5 s and 0.25 s before the coming epoch, which keeps
            // the dated lines in order of time when epochs are at least a second apart.
            text += F_epochLine(options.version, time - 0.5, 3, 2, false) + "\n";
            text += F_headerLine(options.marker, "MARKER NAME");
            text += F_headerLine(" kinematic survey goes on", "COMMENT");
            text += F_epochLine(options.version, time - 0.25, 5, 0, false) + "\n";
        }
        // With event records on, the tenth epoch carries flag 1, a power failure since the epoch
        // before. Its observations are still ordinary ones.
        epochHead(time, options.eventRecords && k == 9 ? 1 : 0, text);
        observations(time, text);
        // The slip record repeats the time and layout of the thirteenth epoch under flag 6. A
        // reader that takes it for an epoch counts one too many. Shorter files do not contain it.
        if (options.cycleSlipRecord && k == 12)
        {
            // Cycle slips reported after an epoch, in the layout of its observations.
            epochHead(time, 6, text);
            observations(time, text);
        }
    }
    return text;
}
} // namespace

// Takes degrees and metres above the WGS84 ellipsoid.
void F_llhToEcef(double latitudeDeg, double longitudeDeg, double height, _S_point& point)
{
    GeographicLib::Geocentric::WGS84().Forward(latitudeDeg, longitudeDeg, height, point.x, point.y, point.z);
}

_S_gnssScenario F_writeScenario(const std::string& folder, const _S_scenarioOptions& options)
{
    _S_gnssScenario scenario;
    // The base comes first, because the choice of satellites and the rover's path both depend on
    // it.
    F_llhToEcef(48.0, 11.0, 500.0, scenario.base);
    const double tow0 = c_start;
    // Six planes of four satellites; only those well above the horizon at the start are kept.
    std::vector<_S_ephemeris> satellites;
    // Counts dropped slots too, so the numbers in the files may have gaps. Plane 2, slot 1 is
    // satellite 10 whether or not satellites before it were kept.
    int prn = 1;
    for (int plane = 0; plane < 6; ++plane)
        for (int slot = 0; slot < 4; ++slot, ++prn)
        {
            _S_ephemeris eph;
            eph.prn = prn;
            // Each orbit value is rounded to its written form before use, so the ranges come from
            // the numbers a reader will find.
            eph.i0 = F_asWritten(55.0 * c_pi / 180.0);
            // Planes lie 60 degrees apart. Taking off 180 degrees keeps the angles between -170
            // and 130.
            eph.omega0 = F_asWritten((plane * 60.0 + 10.0) * c_pi / 180.0 - c_pi);
            // Slots lie 90 degrees apart, and each plane is turned 15 degrees further than the one
            // before, so satellites of different planes do not move in step.
            eph.m0 = F_asWritten((slot * 90.0 + plane * 15.0) * c_pi / 180.0 - c_pi);
            eph.omega = F_asWritten(0.0);
            eph.sqrtA = F_asWritten(5153.7955);
            // Checked at the start alone. The 20-degree limit leaves a margin for satellites that
            // sink during the survey.
            if (F_elevation(F_satellitePosition(eph, tow0), scenario.base) > 20.0 * c_pi / 180.0)
                satellites.push_back(eph);
        }
    scenario.satellites = static_cast<int>(satellites.size());

    // Navigation file.
    std::string nav = F_headerLine("     2.11           N: GPS NAV DATA", "RINEX VERSION / TYPE");
    nav += F_headerLine("skylane tests       tests               20240101 000000 UTC", "PGM / RUN BY / DATE");
    nav += F_headerLine("    18", "LEAP SECONDS");
    nav += F_headerLine("", "END OF HEADER");
    int year, month, day, hour, minute;
    double second;
    F_calendar(c_week * 604800.0 + c_toe, year, month, day, hour, minute, second);
    for (const _S_ephemeris& eph : satellites)
    {
        char line[200];
        std::snprintf(line, sizeof line, "%2d %02d %2d %2d %2d %2d%5.1f", eph.prn, year % 100, month, day,
                      hour, minute, second);
        // The three clock terms are zero, in line with pseudoranges that contain no satellite
        // clock error.
        nav += line + F_d19(0.0) + F_d19(0.0) + F_d19(0.0) + "\n";
        // The issue number 1 here matches the clock issue number 1 at the end of the seventh line,
        // marking both as one data set.
        nav += "   " + F_d19(1.0) + F_d19(0.0) + F_d19(0.0) + F_d19(eph.m0) + "\n";
        nav += "   " + F_d19(0.0) + F_d19(eph.e) + F_d19(0.0) + F_d19(eph.sqrtA) + "\n";
        nav += "   " + F_d19(c_toe) + F_d19(0.0) + F_d19(eph.omega0) + F_d19(0.0) + "\n";
        nav += "   " + F_d19(eph.i0) + F_d19(0.0) + F_d19(eph.omega) + F_d19(eph.omegaDot) + "\n";
        nav += "   " + F_d19(0.0) + F_d19(1.0) + F_d19(c_week) + F_d19(0.0) + "\n";
        nav += "   " + F_d19(2.0) + F_d19(0.0) + F_d19(0.0) + F_d19(1.0) + "\n";
        nav += "   " + F_d19(c_toe - 30.0) + F_d19(4.0) + "\n";
    }
    scenario.navigationPath = folder + "/scenario.nav";
    F_write(scenario.navigationPath, nav);

    // The rover drives north-east at 2 m/s from 150 m east and 80 m north of the base.
    const double lat = 48.0 * c_pi / 180.0, lon = 11.0 * c_pi / 180.0;
    // Unit vectors of the local east and north directions at the base. The latitude and longitude
    // above must stay the same as those given to F_llhToEcef.
    const double east[3] = {-std::sin(lon), std::cos(lon), 0.0};
    const double north[3] = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
    const double start = c_week * 604800.0 + tow0;
    const _S_point base = scenario.base;
    const TTrajectory rover = [&](double time)
    {
        // 1.4 m/s along each axis makes 1.98 m/s in all. After 10 s the rover is 164 m east and 94
        // m north. It moves in the tangent plane at the base, so its ellipsoid height rises by
        // some millimetres.
        const double e = 150.0 + 1.4 * (time - start), n = 80.0 + 1.4 * (time - start);
        _S_point p = base;
        p.x += e * east[0] + n * north[0];
        p.y += e * east[1] + n * north[1];
        p.z += e * east[2] + n * north[2];
        return p;
    };
    std::vector<double> baseTimes;
    for (int k = 0; k < options.epochs; ++k)
    {
        // Multiplying from the start avoids the rounding errors that adding up steps would gather.
        const double nominal = start + k * options.epochStep;
        // With earlyTagEvery = 5, epochs 4, 9 and 14 are tagged 1 ms early. Zero or less turns
        // this off.
        const bool early =
            options.earlyTagEvery > 0 && k % options.earlyTagEvery == options.earlyTagEvery - 1;
        const double tag = early ? nominal - 0.001 : nominal;
        scenario.epochGpsSeconds.push_back(nominal);
        scenario.roverTags.push_back(tag);
        // The true position belongs to the tag, not to the nominal time, as do the observations
        // written for it. The three lists stay parallel.
        scenario.rover.push_back(rover(tag));
        // With baseEvery = 3 the base records epochs 0, 3 and 6. The lower limit of 1 prevents a
        // remainder by zero.
        if (k % std::max(options.baseEvery, 1) == 0)
            baseTimes.push_back(nominal);
    }
    std::vector<double> roverAmbiguities, baseAmbiguities;
    for (size_t s = 0; s < satellites.size(); ++s)
    {
        // Whole numbers that differ by satellite, so double differences stay whole. Between
        // satellites 0 and 2 it is (1074 + 478) - (1000 + 500) = 52.
        roverAmbiguities.push_back(1000.0 + 37.0 * static_cast<double>(s));
        baseAmbiguities.push_back(-500.0 + 11.0 * static_cast<double>(s));
    }
    scenario.roverPath = folder + (options.rinexVersion >= 3.0 ? "/rover.rnx" : "/rover.obs");
    scenario.basePath = folder + (options.rinexVersion >= 3.0 ? "/base.rnx" : "/base.obs");
    _S_observationFile roverFile;
    roverFile.version = options.rinexVersion;
    roverFile.marker = "ROVER";
    roverFile.receiver = options.roverReceiver;
    roverFile.antenna = options.roverAntenna;
    roverFile.leapSeconds = options.leapSecondsInHeader;
    roverFile.doppler = options.doppler;
    roverFile.eventRecords = options.eventRecords;
    // The slip record is written for version 2 files alone, whatever the option says.
    roverFile.cycleSlipRecord = options.cycleSlipRecord && options.rinexVersion < 3.0;
    roverFile.glonass = options.glonass;
    F_write(scenario.roverPath,
            F_observationFile(satellites, rover, scenario.roverTags, roverAmbiguities, roverFile));
    // The base keeps the defaults for the rest: its header has the leap seconds, and it contains
    // no event or slip records.
    _S_observationFile baseFile;
    baseFile.version = options.rinexVersion;
    baseFile.marker = "BASE";
    baseFile.receiver = options.baseReceiver;
    baseFile.antenna = "BASE_ANT";
    baseFile.doppler = options.doppler;
    baseFile.glonass = options.glonass;
    // The base trajectory ignores the time, so changes in its ranges come from the satellites
    // alone.
    F_write(scenario.basePath,
            F_observationFile(
                satellites, [&](double) { return base; }, baseTimes, baseAmbiguities, baseFile));
    return scenario;
}

} // namespace SkylaneTests
