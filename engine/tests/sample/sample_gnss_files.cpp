/*
 * Simulates dual-frequency GPS observations of a moving rover and a fixed base station and writes
 * them as two RINEX 3.04 observation files plus the navigation file of the satellites.
 * F_writeGnssReceiverFiles drives it: it places the constellation, derives the ephemeris sets,
 * runs F_observationFile for each receiver and writes the texts once both have data. Ranges are
 * computed from ephemeris values rounded as the navigation file prints them, so a reader of the
 * files finds the same orbits and clocks. Both receivers draw from one random generator, the rover
 * first.
 */
#include "engine/tests/sample/sample_gnss_files.h"

#include "platform/file_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <system_error>
#include <vector>

namespace Engine_Sample
{

namespace
{

constexpr double c_pi = std::numbers::pi;
constexpr double c_degree = c_pi / 180.0;
constexpr double c_light = 299792458.0;
// The GPS values of the earth's gravitational constant and rotation rate, which the broadcast
// orbit model is defined with.
constexpr double c_mu = 3.986005e14;
constexpr double c_earthRotation = 7.2921151467e-5;
constexpr double c_semiMajorAxis = 6378137.0;
constexpr double c_eccentricitySquared = 6.69437999014e-3;
// Index 0 is L1, about 0.1903 m, and index 1 is L2, about 0.2442 m; the noise arrays and the order
// of the observation columns follow the same indices.
constexpr double c_wavelength[2] = {c_light / 1575.42e6, c_light / 1227.60e6};
constexpr double c_week = 604800.0;
// A set of ephemerides every two hours, as the satellites broadcast them.
constexpr double c_ephemerisPeriod = 7200.0;
// Below this elevation the receivers track nothing.
constexpr double c_trackingMask = 5.0 * c_degree;

// The noise at the zenith, in metres (cycles for the Doppler); it grows towards the horizon as
// sqrt((1 + 1/sin²(elevation)) / 2).
constexpr double c_codeNoise[2] = {0.25, 0.30};
constexpr double c_phaseNoise = 0.001;
constexpr double c_dopplerNoise = 0.03;

// The base station: about 2.2 km north and 1.9 km east of the mission's start, on the coast.
constexpr double c_baseLatitude = 47.52 * c_degree;
constexpr double c_baseLongitude = -3.225 * c_degree;
constexpr double c_baseHeight = 28.0;

std::string F_fixed(double value, int width, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string F_integer(long long value, int width, bool zeros = false)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), zeros ? '0' : ' ');
    return text;
}

// A number as the navigation file carries it (D19.12).
std::string F_d19(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 12);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    // Twelve decimals with a two-digit exponent take 18 characters, so a blank or a minus sign
    // fills the nineteenth: 5153.62 is written as one blank and 5.153620000000E+03. Fields follow
    // each other without a separator and depend on this width.
    if (text.size() < 19)
        text.insert(0, 19 - text.size(), ' ');
    return text;
}

// The value a reader of the navigation file gets back, so that the observations are computed from
// exactly the orbits the file gives.
double F_asWritten(double value)
{
    const std::string text = F_d19(value);
    // from_chars does not skip blanks, so the padding has to be stepped over first; otherwise the
    // read would fail and leave 0.
    const char* first = text.data() + text.find_first_not_of(' ');
    double read = 0.0;
    std::from_chars(first, text.data() + text.size(), read);
    return read;
}

std::string F_headerLine(std::string content, const char* label)
{
    // Labels start in column 61, so the content is brought to exactly 60 characters: shorter text
    // is padded, longer text is cut.
    content.resize(60, ' ');
    return content + label + "\n";
}

std::string F_padded(std::string text, std::size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// Days since 1970-01-01 of a civil date, and back.
long long F_daysFromCivil(long long year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at the end of the year; January and
    // February thus belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 61 for May.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1980-01-06 this is 4 * 146097 + 138737 - 719468 = 3657.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

struct _S_calendar
{
    int year, month, day, hour, minute;
    double second;
};

// Splits a count of seconds since 1980-01-06 into calendar fields by running F_daysFromCivil
// backwards. It stays in GPS time, without leap seconds, and needs non-negative input, since the
// divisions truncate towards zero.
_S_calendar F_calendar(double gpsSeconds)
{
    const double wholeSeconds = std::floor(gpsSeconds);
    const auto whole = static_cast<long long>(wholeSeconds);
    long long days = whole / 86400 + F_daysFromCivil(1980, 1, 6) + 719468;
    const long long era = days / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    _S_calendar calendar{};
    calendar.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    calendar.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    calendar.year = static_cast<int>(yearOfEra + era * 400 + (calendar.month <= 2 ? 1 : 0));
    days = whole % 86400;
    calendar.hour = static_cast<int>(days / 3600);
    calendar.minute = static_cast<int>(days / 60 % 60);
    calendar.second = static_cast<double>(days % 60) + (gpsSeconds - wholeSeconds);
    return calendar;
}

} // namespace

// Closed form for the ellipsoid, angles in radians. At latitude, longitude and height 0 it gives x
// = 6378137 m; at a pole the factor 1 - e² brings z to about 6356752 m.
_S_ecef F_ecef(double latitude, double longitude, double height)
{
    const double s = std::sin(latitude);
    const double primeVertical = c_semiMajorAxis / std::sqrt(1.0 - c_eccentricitySquared * s * s);
    return {(primeVertical + height) * std::cos(latitude) * std::cos(longitude),
            (primeVertical + height) * std::cos(latitude) * std::sin(longitude),
            (primeVertical * (1.0 - c_eccentricitySquared) + height) * s};
}

namespace
{

// The base's position as its header writes it (to 0.1 mm) is its true position.
_S_ecef F_roundedToHeader(_S_ecef point)
{
    const auto round = [](double v) { return std::round(v * 1.0e4) / 1.0e4; };
    return {round(point.x), round(point.y), round(point.z)};
}

// One broadcast ephemeris, its values as the navigation file gives them.
struct _S_ephemeris
{
    int prn = 0;
    int iode = 0;
    double toe = 0.0; // s of the week, also the clock's reference time
    double af0 = 0.0, af1 = 0.0;
    double sqrtA = 0.0, e = 0.0, i0 = 0.0, omega0 = 0.0, omega = 0.0, m0 = 0.0, omegaDot = 0.0;
};

struct _S_satelliteState
{
    _S_ecef position;
    double clock = 0.0; // s, relativistic term included, as a broadcast-ephemeris user computes it
};

// The broadcast orbit and clock at a GPS time of the week.
_S_satelliteState F_satelliteAt(const _S_ephemeris& eph, double timeOfWeek)
{
    const double a = eph.sqrtA * eph.sqrtA;
    // The difference is not wrapped at the end of the week, so both times must lie in the same
    // one; F_writeGnssReceiverFiles refuses missions that would break this.
    const double tk = timeOfWeek - eph.toe;
    const double meanAnomaly = eph.m0 + std::sqrt(c_mu / (a * a * a)) * tk;
    double eccentric = meanAnomaly;
    for (int i = 0; i < 30; ++i)
    {
        // Newton's method on Kepler's equation E - e sin(E) = M. With the eccentricities
        // F_constellation gives, at most 0.0116, it converges in a few steps from E = M; the limit
        // of 30 ends it if rounding keeps the step from falling below 1e-15.
        const double step =
            (eccentric - eph.e * std::sin(eccentric) - meanAnomaly) / (1.0 - eph.e * std::cos(eccentric));
        eccentric -= step;
        if (std::fabs(step) < 1e-15)
            break;
    }
    const double latitudeArgument =
        std::atan2(std::sqrt(1.0 - eph.e * eph.e) * std::sin(eccentric), std::cos(eccentric) - eph.e) +
        eph.omega;
    const double radius = a * (1.0 - eph.e * std::cos(eccentric));
    const double x = radius * std::cos(latitudeArgument);
    const double y = radius * std::sin(latitudeArgument);
    // Longitude of the ascending node in the earth-fixed frame: the earth's rotation since the
    // start of the week is taken off, partly through tk and partly through toe. That is why
    // F_ephemerisAt moves omega0 by omegaDot alone.
    const double node = eph.omega0 + (eph.omegaDot - c_earthRotation) * tk - c_earthRotation * eph.toe;
    _S_satelliteState state;
    state.position = {x * std::cos(node) - y * std::cos(eph.i0) * std::sin(node),
                      x * std::sin(node) + y * std::cos(eph.i0) * std::cos(node), y * std::sin(eph.i0)};
    // The last term is the relativistic effect of the eccentric orbit; at e = 0.01 it reaches
    // about 23 ns, or nearly 7 m of range.
    state.clock = eph.af0 + eph.af1 * tk -
                  2.0 * std::sqrt(c_mu * a) * eph.e * std::sin(eccentric) / (c_light * c_light);
    return state;
}

// The satellites: six planes of five, 55 degrees inclined, phased by 12 degrees from plane to
// plane, slightly eccentric, the nodes precessing as the earth's flattening turns them; clocks
// off by tens to hundreds of microseconds.
struct _S_orbit
{
    int prn = 0;
    _S_ephemeris first; // at the first ephemeris time
};

double F_wrapped(double angle)
{
    return std::remainder(angle, 2.0 * c_pi);
}

std::vector<_S_orbit> F_constellation(double firstToe)
{
    std::vector<_S_orbit> orbits;
    for (int plane = 0; plane < 6; ++plane)
        for (int slot = 0; slot < 5; ++slot)
        {
            _S_orbit orbit;
            orbit.prn = plane * 5 + slot + 1;
            _S_ephemeris& eph = orbit.first;
            eph.prn = orbit.prn;
            eph.toe = firstToe;
            eph.sqrtA = 5153.62 + 0.01 * slot;
            eph.e = 0.002 + 0.0004 * ((orbit.prn * 7) % 25);
            eph.i0 = (55.0 + 0.3 * (slot - 2)) * c_degree;
            eph.omega0 = F_wrapped((60.0 * plane + 17.0) * c_degree);
            eph.omega = F_wrapped((47.0 * orbit.prn) * c_degree);
            const double latitudeArgument = (72.0 * slot + 12.0 * plane + 7.0) * c_degree;
            // The slots are spaced by angle from the node, so the perigee's angle is subtracted
            // here; otherwise the scattered perigees would upset the spacing.
            eph.m0 = F_wrapped(latitudeArgument - eph.omega);
            eph.omegaDot = -8.1e-9;
            eph.af0 = (orbit.prn % 2 == 0 ? 1.0 : -1.0) * (20.0 + 7.0 * orbit.prn) * 1.0e-6;
            eph.af1 = (orbit.prn % 5 - 2) * 1.0e-12;
            orbits.push_back(orbit);
        }
    return orbits;
}

// The ephemeris of the orbit for the set broadcast at that time of ephemeris: the same orbit and
// clock, their values moved on to it and taken as the file writes them.
_S_ephemeris F_ephemerisAt(const _S_orbit& orbit, int set)
{
    const _S_ephemeris& first = orbit.first;
    const double dt = set * c_ephemerisPeriod;
    const double a = first.sqrtA * first.sqrtA;
    _S_ephemeris eph = first;
    eph.iode = set % 256;
    eph.toe = first.toe + dt;
    // Each set is moved on from the unrounded first one, so rounding does not build up from set to
    // set. The mean anomaly advances by about 1.05 rad in two hours.
    eph.m0 = F_asWritten(F_wrapped(first.m0 + std::sqrt(c_mu / (a * a * a)) * dt));
    eph.omega0 = F_asWritten(F_wrapped(first.omega0 + first.omegaDot * dt));
    eph.af0 = F_asWritten(first.af0 + first.af1 * dt);
    for (double* value : {&eph.af1, &eph.sqrtA, &eph.e, &eph.i0, &eph.omega, &eph.omegaDot})
        *value = F_asWritten(*value);
    return eph;
}

// The troposphere's hydrostatic delay, which RTKLIB's relative positioning takes off every
// observation whatever its troposphere option: the Saastamoinen zenith delay of the standard
// atmosphere at the site's height (dry air) along the Niell hydrostatic mapping function. Modelled
// so, it cancels exactly; the wet part, which nothing here would take off, is left out.
double F_zenithHydrostaticDelay(double latitude, double height)
{
    // Heights below sea level count as zero. At sea level and 45 degrees of latitude the result is
    // 0.0022768 * 1013.25, about 2.307 m.
    const double h = std::max(height, 0.0);
    const double pressure = 1013.25 * std::pow(1.0 - 2.2557e-5 * h, 5.2568);
    return 0.0022768 * pressure / (1.0 - 0.00266 * std::cos(2.0 * latitude) - 0.00028 * h / 1.0e3);
}

double F_continuedFraction(double sine, double a, double b, double c)
{
    // The numerator is the denominator taken at sine 1, which makes the function exactly 1 at the
    // zenith and larger towards the horizon.
    return (1.0 + a / (1.0 + b / (1.0 + c))) / (sine + a / (sine + b / (sine + c)));
}

double F_niellHydrostatic(double elevation, double latitude, double height, double dayOfYear)
{
    // Average and seasonal amplitude of a, b and c at 15, 30, 45, 60 and 75 degrees of latitude.
    static constexpr double c_average[3][5] = {
        {1.2769934e-3, 1.2683230e-3, 1.2465397e-3, 1.2196049e-3, 1.2045996e-3},
        {2.9153695e-3, 2.9152299e-3, 2.9288445e-3, 2.9022565e-3, 2.9024912e-3},
        {62.610505e-3, 62.837393e-3, 63.721774e-3, 63.824265e-3, 64.258455e-3}};
    static constexpr double c_amplitude[3][5] = {
        {0.0, 1.2709626e-5, 2.6523662e-5, 3.4000452e-5, 4.1202191e-5},
        {0.0, 2.1414979e-5, 3.0160779e-5, 7.2562722e-5, 11.723375e-5},
        {0.0, 9.0128400e-5, 4.3497037e-5, 84.795348e-5, 170.37206e-5}};
    const double degrees = std::fabs(latitude) / c_degree;
    const auto interpolated = [degrees](const double(&row)[5])
    {
        if (degrees <= 15.0)
            return row[0];
        if (degrees >= 75.0)
            return row[4];
        // At 47.52 degrees i is 2 and f about 0.168, a blend of the 45 and 60 degree columns. The
        // two returns above keep i + 1 inside the row.
        const int i = static_cast<int>((degrees - 15.0) / 15.0);
        const double f = (degrees - 15.0 - 15.0 * i) / 15.0;
        return row[i] * (1.0 - f) + row[i + 1] * f;
    };
    // The cosine peaks on day 28 in the north and half a year away from it in the south.
    const double season = std::cos(2.0 * c_pi * ((dayOfYear - 28.0) / 365.25 + (latitude < 0.0 ? 0.5 : 0.0)));
    double coefficients[3];
    for (int i = 0; i < 3; ++i)
        coefficients[i] = interpolated(c_average[i]) - interpolated(c_amplitude[i]) * season;
    const double sine = std::sin(elevation);
    // The height term vanishes at the zenith and is scaled by the site's height in kilometres
    // below. The division needs an elevation above the horizon, which F_signal checks before
    // calling.
    const double heightCorrection = 1.0 / sine - F_continuedFraction(sine, 2.53e-5, 5.49e-3, 1.14e-3);
    return F_continuedFraction(sine, coefficients[0], coefficients[1], coefficients[2]) +
           heightCorrection * height / 1.0e3;
}

// A receiver's antenna at the file's time t, with its local vertical.
struct _S_site
{
    // Position and geodetic coordinates describe the same point and must be filled together:
    // F_signal takes the range from the first, and the vertical and the troposphere from the
    // others.
    _S_ecef position;
    double latitude = 0.0, longitude = 0.0, height = 0.0;
};

struct _S_receiver
{
    std::string marker, markerType, receiverType, antennaType;
    std::function<_S_site(double)> site;
    // Offset in seconds of the receiver's clock ahead of true time; F_observationFile subtracts it
    // from the epoch's tag.
    double (*clock)(double) = nullptr;
    std::function<bool(double)> observes; // false in an outage
    int interval = 1;                     // s between two epochs
};

// The signal received at the file's time t (true time): its geometric range, Sagnac term included,
// found with the transmission time, then the range as the receiver measures it.
struct _S_signal
{
    double elevation = 0.0;
    double range = 0.0; // m, the clocks included
};

// Computes the noise-free measured range between a satellite and a site. The ephemerides are
// worked out once in the constructor and not changed afterwards, so both receivers and the
// navigation file use the same ones. Satellites are addressed by their index in the constellation.
class CObservationModel
{
  public:
    CObservationModel(const std::vector<_S_orbit>& orbits, int sets, double startTimeOfWeek, double dayOfYear)
        : m_startTimeOfWeek(startTimeOfWeek), m_dayOfYear(dayOfYear)
    {
        for (const _S_orbit& orbit : orbits)
        {
            std::vector<_S_ephemeris> list;
            // Every satellite gets the same number of sets; F_navigationFile reads the count from
            // the first satellite alone.
            for (int set = 0; set < sets; ++set)
                list.push_back(F_ephemerisAt(orbit, set));
            m_ephemerides.push_back(std::move(list));
        }
    }

    const std::vector<std::vector<_S_ephemeris>>& F_ephemerides() const { return m_ephemerides; }

    _S_signal F_signal(std::size_t satellite, const _S_site& site, double receiverClock, double t) const
    {
        const double timeOfWeek = m_startTimeOfWeek + t;
        // The receiver takes the set whose time of ephemeris lies nearest.
        const std::vector<_S_ephemeris>& list = m_ephemerides[satellite];
        const _S_ephemeris* eph = &list.front();
        for (const _S_ephemeris& candidate : list)
            if (std::fabs(candidate.toe - timeOfWeek) < std::fabs(eph->toe - timeOfWeek))
                eph = &candidate;
        const _S_ecef& r = site.position;
        double flight = 0.075;
        _S_satelliteState state{};
        double geometric = 0.0;
        // Transmission time and range depend on each other, so they are refined in turn. The
        // satellite moves very slowly compared with light, so each pass shrinks the error
        // enormously, and from 0.075 s, about 22500 km, six passes settle it far below the noise.
        for (int i = 0; i < 6; ++i)
        {
            state = F_satelliteAt(*eph, timeOfWeek - flight);
            const _S_ecef& s = state.position;
            const double dx = s.x - r.x, dy = s.y - r.y, dz = s.z - r.z;
            // The second term accounts for the earth turning while the signal travels, as
            // positions at two instants are compared in one rotating frame.
            geometric =
                std::sqrt(dx * dx + dy * dy + dz * dz) + c_earthRotation * (s.x * r.y - s.y * r.x) / c_light;
            flight = geometric / c_light;
        }
        const _S_ecef& s = state.position;
        const double dx = s.x - r.x, dy = s.y - r.y, dz = s.z - r.z;
        const double up[3] = {std::cos(site.latitude) * std::cos(site.longitude),
                              std::cos(site.latitude) * std::sin(site.longitude), std::sin(site.latitude)};
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        _S_signal signal;
        signal.elevation = std::asin((dx * up[0] + dy * up[1] + dz * up[2]) / distance);
        // A receiver clock running ahead lengthens the measured range and a satellite clock
        // running ahead shortens it; 2.4e-7 s amounts to about 72 m.
        signal.range = geometric + c_light * (receiverClock - state.clock);
        if (signal.elevation > 0.0)
            signal.range +=
                F_zenithHydrostaticDelay(site.latitude, site.height) *
                F_niellHydrostatic(signal.elevation, site.latitude, site.height, m_dayOfYear + t / 86400.0);
        return signal;
    }

  private:
    double m_startTimeOfWeek;
    double m_dayOfYear; // at the file's time 0, from 1 at the start of 1 January
    std::vector<std::vector<_S_ephemeris>> m_ephemerides;
};

std::string F_epochTime(const _S_calendar& c)
{
    return F_integer(c.year, 6) + F_integer(c.month, 6) + F_integer(c.day, 6) + F_integer(c.hour, 6) +
           F_integer(c.minute, 6) + F_fixed(c.second, 13, 7) + "     GPS";
}

// State of one satellite's pass at one receiver: the ambiguities are drawn when tracking starts
// and kept until it ends, which keeps the phase continuous in between.
struct _S_arc
{
    bool tracking = false;
    double ambiguity[2] = {0.0, 0.0}; // cycles
    bool lockLost = false;            // flagged on the first phase of the pass
};

// Builds the epochs first and the header last, since the header needs the first and last epoch
// that hold data. Returns an empty string when there is none. The order of the random draws, by
// epoch, satellite and frequency, decides the data for a given seed.
std::string F_observationFile(const CObservationModel& model, const _S_receiver& receiver, double endSeconds,
                              double startGpsSeconds, double noiseScale, std::mt19937_64& random)
{
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_int_distribution<int> ambiguity(-5000000, 5000000);
    const std::size_t satellites = model.F_ephemerides().size();
    std::vector<_S_arc> arcs(satellites);
    const auto lastEpoch = static_cast<long long>(std::floor(endSeconds / receiver.interval));
    double firstObserved = -1.0;
    double lastObserved = -1.0;
    std::string body;
    bool anyEpoch = false;
    for (long long k = 0; k <= lastEpoch; ++k)
    {
        const auto tag = static_cast<double>(k * receiver.interval);
        if (!receiver.observes(tag))
        {
            // Every lock is lost; the next pass of each satellite starts afresh.
            for (_S_arc& arc : arcs)
                arc.tracking = false;
            continue;
        }
        const double clock = receiver.clock(tag);
        // The tag is what the receiver's clock shows, so the antenna has to be placed at the true
        // time, which is the tag less the clock's offset.
        const double t = tag - clock;
        const _S_site site = receiver.site(t);
        // The Doppler: the measured range's rate over a tenth of a second around the epoch.
        const double h = 0.05;
        // These ask for positions up to about 0.05 s before the start and after the end of the
        // mission, so site has to accept such times.
        const _S_site before = receiver.site(t - h);
        const _S_site after = receiver.site(t + h);
        std::string records;
        int count = 0;
        for (std::size_t s = 0; s < satellites; ++s)
        {
            const _S_signal signal = model.F_signal(s, site, clock, t);
            _S_arc& arc = arcs[s];
            if (signal.elevation < c_trackingMask)
            {
                arc.tracking = false;
                continue;
            }
            if (!arc.tracking)
            {
                arc.tracking = true;
                // anyEpoch is still false throughout the first epoch written, so satellites
                // tracked from the start carry no flag, while later rises and returns after an
                // outage do.
                arc.lockLost = anyEpoch;
                for (double& n : arc.ambiguity)
                    n = ambiguity(random);
            }
            // The clock is differenced along with the geometry, so its drift enters the Doppler as
            // it does the ranges.
            const double rangeRate = (model.F_signal(s, after, receiver.clock(tag + h), t + h).range -
                                      model.F_signal(s, before, receiver.clock(tag - h), t - h).range) /
                                     (2.0 * h);
            const double sine = std::sin(signal.elevation);
            // The square root is 1 at the zenith, about 1.58 at 30 degrees and about 8.1 at the 5
            // degree mask. A noiseScale of 0 removes the noise but still consumes the draws, so
            // the ambiguities stay the same.
            const double growth = noiseScale * std::sqrt((1.0 + 1.0 / (sine * sine)) / 2.0);
            const double strength = 32.0 + 18.0 * sine;
            std::string line = "G" + F_integer(model.F_ephemerides()[s].front().prn, 2, true);
            for (int f = 0; f < 2; ++f)
            {
                // Code and phase share one range on both frequencies, so the data hold no
                // ionospheric delay.
                const double code = signal.range + c_codeNoise[f] * growth * normal(random);
                const double phase =
                    (signal.range + c_phaseNoise * growth * normal(random)) / c_wavelength[f] +
                    arc.ambiguity[f];
                const double doppler =
                    -rangeRate / c_wavelength[f] + c_dopplerNoise * growth * normal(random);
                const double snr = strength - 5.0 * f + 0.3 * noiseScale * normal(random);
                // Each value takes 14 characters, followed by one for the loss-of-lock flag and
                // one for the signal strength digit; the 1 after the phase is that flag, and the
                // strength digits stay blank.
                line += F_fixed(code, 14, 3) + "  " + F_fixed(phase, 14, 3) + (arc.lockLost ? "1 " : "  ") +
                        F_fixed(doppler, 14, 3) + "  " + F_fixed(snr, 14, 3) + "  ";
            }
            arc.lockLost = false;
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            records += line + "\n";
            ++count;
        }
        if (count == 0)
            continue;
        anyEpoch = true;
        if (firstObserved < 0.0)
            firstObserved = tag;
        lastObserved = tag;
        const _S_calendar c = F_calendar(startGpsSeconds + tag);
        body += "> " + F_integer(c.year, 4) + " " + F_integer(c.month, 2, true) + " " +
                F_integer(c.day, 2, true) + " " + F_integer(c.hour, 2, true) + " " +
                F_integer(c.minute, 2, true) + F_fixed(c.second, 11, 7) + "  0" + F_integer(count, 3) + "\n" +
                records;
    }
    if (firstObserved < 0.0)
        return {};

    const _S_site first = receiver.site(firstObserved);
    std::string text =
        F_headerLine("     3.04           OBSERVATION DATA    G", "RINEX VERSION / TYPE") +
        F_headerLine(F_padded("make_sample_mission", 20) + F_padded("sample", 20) + "20260601 100000 UTC",
                     "PGM / RUN BY / DATE") +
        F_headerLine(receiver.marker, "MARKER NAME") + F_headerLine(receiver.markerType, "MARKER TYPE") +
        F_headerLine(F_padded("sample", 20) + "sample", "OBSERVER / AGENCY") +
        F_headerLine(F_padded("0001", 20) + F_padded(receiver.receiverType, 20) + "1.0",
                     "REC # / TYPE / VERS") +
        F_headerLine(F_padded("0001", 20) + receiver.antennaType, "ANT # / TYPE") +
        F_headerLine(F_fixed(first.position.x, 14, 4) + F_fixed(first.position.y, 14, 4) +
                         F_fixed(first.position.z, 14, 4),
                     "APPROX POSITION XYZ") +
        F_headerLine(F_fixed(0.0, 14, 4) + F_fixed(0.0, 14, 4) + F_fixed(0.0, 14, 4),
                     "ANTENNA: DELTA H/E/N") +
        F_headerLine("G    8 C1C L1C D1C S1C C2W L2W D2W S2W", "SYS / # / OBS TYPES") +
        F_headerLine("DBHZ", "SIGNAL STRENGTH UNIT") +
        F_headerLine(F_fixed(static_cast<double>(receiver.interval), 10, 3), "INTERVAL") +
        F_headerLine(F_epochTime(F_calendar(startGpsSeconds + firstObserved)), "TIME OF FIRST OBS") +
        F_headerLine(F_epochTime(F_calendar(startGpsSeconds + lastObserved)), "TIME OF LAST OBS") +
        F_headerLine("G L1C  0.00000", "SYS / PHASE SHIFT") +
        F_headerLine("G L2W  0.00000", "SYS / PHASE SHIFT") +
        F_headerLine(F_integer(c_gpsLeapSeconds, 6), "LEAP SECONDS") + F_headerLine("", "END OF HEADER");
    return text + body;
}

std::string F_navigationFile(const CObservationModel& model, int week)
{
    std::string text =
        F_headerLine("     3.04           N: GNSS NAV DATA    G: GPS", "RINEX VERSION / TYPE") +
        F_headerLine(F_padded("make_sample_mission", 20) + F_padded("sample", 20) + "20260601 100000 UTC",
                     "PGM / RUN BY / DATE") +
        F_headerLine(F_integer(c_gpsLeapSeconds, 6), "LEAP SECONDS") + F_headerLine("", "END OF HEADER");
    const std::size_t sets = model.F_ephemerides().front().size();
    for (std::size_t set = 0; set < sets; ++set)
        for (const std::vector<_S_ephemeris>& list : model.F_ephemerides())
        {
            const _S_ephemeris& eph = list[set];
            const _S_calendar c = F_calendar(week * c_week + eph.toe);
            const auto line = [](std::initializer_list<double> values)
            {
                std::string text = "    ";
                for (const double value : values)
                    text += F_d19(value);
                return text + "\n";
            };
            text += "G" + F_integer(eph.prn, 2, true) + " " + F_integer(c.year, 4) + " " +
                    F_integer(c.month, 2, true) + " " + F_integer(c.day, 2, true) + " " +
                    F_integer(c.hour, 2, true) + " " + F_integer(c.minute, 2, true) + " " +
                    F_integer(static_cast<long long>(std::lround(c.second)), 2, true) + F_d19(eph.af0) +
                    F_d19(eph.af1) + F_d19(0.0) + "\n";
            // Among the zeros from here on are the harmonic, mean motion and inclination rate
            // corrections, which F_satelliteAt does not model. Giving one a value here without
            // adding it there would make a reader's orbits differ from those behind the
            // observations.
            text += line({static_cast<double>(eph.iode), 0.0, 0.0, eph.m0});
            text += line({0.0, eph.e, 0.0, eph.sqrtA});
            text += line({eph.toe, 0.0, eph.omega0, 0.0});
            text += line({eph.i0, 0.0, eph.omega, eph.omegaDot});
            text += line({0.0, 1.0, static_cast<double>(week), 0.0});
            text += line({2.0, 0.0, 0.0, static_cast<double>(eph.iode)});
            text += line({eph.toe - 30.0, 4.0});
        }
    return text;
}

std::string F_writeText(const std::filesystem::path& path, const std::string& text)
{
    Platform::COutputFileStream out(path, std::ios::trunc | std::ios::binary);
    out << text;
    out.close();
    // The stream is tested after closing, so that a failure to flush the last data is reported as
    // well. An empty string means success.
    return out ? std::string() : "cannot write " + path.string();
}

_S_site F_baseSite(double)
{
    _S_site site;
    // The ranges are computed from the rounded position; the unrounded angles serve the elevation
    // and the troposphere, where a tenth of a millimetre does not count.
    site.position = F_baseStationPosition();
    site.latitude = c_baseLatitude;
    site.longitude = c_baseLongitude;
    site.height = c_baseHeight;
    return site;
}

} // namespace

double F_gpsSecondsOfFileStart()
{
    const long long days =
        F_daysFromCivil(c_utcOriginYear, c_utcOriginMonth, c_utcOriginDay) - F_daysFromCivil(1980, 1, 6);
    // GPS time runs ahead of UTC by the leap seconds, hence the sum.
    return static_cast<double>(days) * 86400.0 + c_utcOriginHour * 3600.0 + c_gpsLeapSeconds;
}

int F_gpsWeekOfFileStart()
{
    return static_cast<int>(std::floor(F_gpsSecondsOfFileStart() / c_week));
}

double F_gpsTimeOfWeekOfFileStart()
{
    return F_gpsSecondsOfFileStart() - F_gpsWeekOfFileStart() * c_week;
}

_S_ecef F_baseStationPosition()
{
    return F_roundedToHeader(F_ecef(c_baseLatitude, c_baseLongitude, c_baseHeight));
}

_S_ecef F_roverAntennaPosition(const _S_missionSettings& settings, double t)
{
    double latitude = 0.0, longitude = 0.0, height = 0.0;
    F_gnssAntennaAt(settings, t, latitude, longitude, height);
    return F_ecef(latitude, longitude, height);
}

// Quartz clocks that drift by about a nanosecond a second, a few hundred nanoseconds off at the start.
double F_roverClockOffset(double t)
{
    // After 1000 s the offset is 1.44 microseconds, which puts about 432 m into the rover's
    // ranges.
    return 2.4e-7 + 1.2e-9 * t;
}

double F_baseClockOffset(double t)
{
    return -1.1e-7 - 0.7e-9 * t;
}

// Returns an empty string on success and a message otherwise. The folder is created first, but no
// file is written until both observation texts exist, so a mission refused by the checks leaves no
// partial set behind.
std::string F_writeGnssReceiverFiles(const _S_missionSettings& settings, const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot create the folder " + folder + ": " + error.message();
    if (settings.roverObservationInterval < 1 || settings.baseObservationInterval < 1)
        return "the receivers' observation intervals must be at least one second";
    const double end = F_missionSeconds(settings);
    const double start = F_gpsSecondsOfFileStart();
    const int week = F_gpsWeekOfFileStart();
    const double startTimeOfWeek = start - week * c_week;
    // The sets of ephemerides from the even hour before the start until the one nearest the end.
    const double firstToe = std::floor(startTimeOfWeek / c_ephemerisPeriod) * c_ephemerisPeriod;
    // With a start at 36018 s of the week and a mission of 3600 s, firstToe is 36000 and the count
    // is ceil(3618 / 7200) + 1 = 2: sets at 36000 and 43200.
    const int sets = static_cast<int>(std::ceil((startTimeOfWeek + end - firstToe) / c_ephemerisPeriod)) + 1;
    // The last set lies less than one period after the mission's end, so this margin keeps it
    // within the week too.
    if (startTimeOfWeek + end + c_ephemerisPeriod >= c_week)
        return "the mission runs into the next GPS week, which the ephemerides do not cover";
    const double dayOfYear =
        1.0 +
        static_cast<double>(F_daysFromCivil(c_utcOriginYear, c_utcOriginMonth, c_utcOriginDay) -
                            F_daysFromCivil(c_utcOriginYear, 1, 1)) +
        (c_utcOriginHour * 3600.0 + c_gpsLeapSeconds) / 86400.0;
    const CObservationModel model(F_constellation(firstToe), sets, startTimeOfWeek, dayOfYear);

    _S_receiver rover;
    rover.marker = "ROVER";
    rover.markerType = settings.land ? "GROUND_CRAFT" : "WATER_CRAFT";
    rover.receiverType = "SSRC5";
    rover.antennaType = "ROVER_ANT";
    rover.site = [&settings](double t)
    {
        _S_site site;
        F_gnssAntennaAt(settings, t, site.latitude, site.longitude, site.height);
        site.position = F_ecef(site.latitude, site.longitude, site.height);
        return site;
    };
    rover.clock = &F_roverClockOffset;
    rover.observes = [&settings](double t) { return !F_inGnssOutage(settings, t); };
    rover.interval = settings.roverObservationInterval;

    _S_receiver base;
    base.marker = "BASE";
    base.markerType = "GEODETIC";
    base.receiverType = "SSRC3";
    base.antennaType = "BASE_ANT";
    base.site = &F_baseSite;
    base.clock = &F_baseClockOffset;
    base.observes = [](double) { return true; };
    base.interval = settings.baseObservationInterval;

    // The receivers' noise has its own draws, so that the mission's other files stay as they are.
    std::mt19937_64 random(settings.seed ^ 0x474e5353u);
    const std::filesystem::path path(folder);
    // Both calls advance the same generator, so their order is part of what a seed reproduces, and
    // a change to the rover's interval or outages changes the base's noise too.
    const std::string roverText =
        F_observationFile(model, rover, end, start, settings.gnssNoiseScale, random);
    const std::string baseText = F_observationFile(model, base, end, start, settings.gnssNoiseScale, random);
    if (roverText.empty() || baseText.empty())
        return "no satellite is in view during the mission";
    // The list is built before the loop starts, so all three files are attempted even if an early
    // one fails; the first failure is the one returned.
    for (const std::string& failure : {F_writeText(path / c_navigationFile, F_navigationFile(model, week)),
                                       F_writeText(path / c_roverObservationFile, roverText),
                                       F_writeText(path / c_baseObservationFile, baseText)})
        if (!failure.empty())
            return failure;
    return {};
}

} // namespace Engine_Sample
