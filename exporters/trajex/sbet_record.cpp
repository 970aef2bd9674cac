/*
 * Computes record values that need arithmetic: a time field, the velocity in body axes, and the
 * accuracy file's path. The functions share no state and may be called in any order. Both time
 * functions count in seconds, within a week or a day as the reference asks.
 */
#include "exporters/trajex/sbet_record.h"

#include <cmath>
#include <filesystem>

namespace Storage_Sbet
{

namespace
{

constexpr double c_secondsPerWeek = 604800.0;

double F_periodOf(E_timeReference reference)
{
    return reference == E_timeReference::weekSeconds ? c_secondsPerWeek : 86400.0;
}

} // namespace

bool F_timeOfDate(const Tools_DateTime::CDateTime& date, E_timeReference reference, double& time)
{
    Tools_DateTime::_S_calendarFields fields;
    if (!date.F_isValid() || !date.F_getCalendarFields(fields))
        return false;
    double seconds =
        fields.hour * 3600.0 + fields.minute * 60.0 + fields.second +
        static_cast<double>(fields.subSecondTicks) / static_cast<double>(Tools_DateTime::c_ticksPerSecond);
    // Sunday is day 0, so a Friday adds 5 * 86400 = 432000 s.
    if (reference == E_timeReference::weekSeconds)
        seconds += fields.dayOfWeek * 86400.0;
    while (seconds >= c_secondsPerWeek)
        seconds -= c_secondsPerWeek;
    time = seconds;
    return true;
}

double F_timeOfFileDate(const Tools_DateTime::CDateTimeSpan& date, E_timeReference reference)
{
    const double period = F_periodOf(reference);
    const double seconds =
        static_cast<double>(date.F_getTicks()) / static_cast<double>(Tools_DateTime::c_ticksPerSecond);
    double time = std::fmod(seconds, period);
    // fmod keeps the sign of its first argument: -1 s gives -1, which becomes 86399 in a day.
    if (time < 0)
        time += period;
    return time;
}

std::array<double, 3> F_velocityComponents(double heading, double roll, double pitch, double north,
                                           double east, double up)
{
    const double h = heading * c_pi / 180.0;
    const double r = roll * c_pi / 180.0;
    const double p = pitch * c_pi / 180.0;
    const double ch = std::cos(h);
    const double sh = std::sin(h);
    const double cr = std::cos(r);
    const double sr = std::sin(r);
    const double cp = std::cos(p);
    const double sp = std::sin(p);
    // At zero attitude this yields north, minus east and up, so the second axis points left.
    return {
        cp * ch * north + cp * sh * east - sp * up,
        (sp * sr * ch + cr * sh) * north - (cr * ch - sp * sr * sh) * east + cp * sr * up,
        (sp * cr * ch - sr * sh) * north + (sr * ch + sp * cr * sh) * east + cp * cr * up,
    };
}

std::string F_accuracyPath(const std::string& outputPath, E_accuracyNaming naming)
{
    const std::filesystem::path path(outputPath);
    // A bare name gets no slash, which would move it to the root.
    const std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : std::string();
    if (naming == E_accuracyNaming::smrmsgPrefix)
        return folder + "smrmsg_" + path.filename().string();
    // Only the last extension is split off: "a.b.out" gives "a.b-accuracy.out".
    return folder + path.stem().string() + "-accuracy" + path.extension().string();
}

} // namespace Storage_Sbet
