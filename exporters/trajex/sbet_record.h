#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_span.h"

#include <array>
#include <string>

// The values of the SBET and accuracy records that are computed rather than copied.
namespace Storage_Sbet
{

// How the time field of a record counts.
enum class E_timeReference
{
    weekSeconds, // seconds since Sunday 00:00:00 of the date's week
    daySeconds,  // seconds since 00:00:00 of the date's day
};

// How the accuracy file is named from the SBET file.
enum class E_accuracyNaming
{
    smrmsgPrefix,   // "smrmsg_" before the file name
    accuracySuffix, // "-accuracy" before the extension
};

constexpr double c_pi = 3.141592653589793;

// The time field of a UTC date: week or day seconds, no leap-second correction. False for an
// invalid date or one without calendar fields.
bool F_timeOfDate(const Tools_DateTime::CDateTime& date, E_timeReference reference, double& time);
// The time field of a packet without a UTC date: its own shifted file date in seconds, brought into
// the reference's period (a week or a day) like a UTC time.
double F_timeOfFileDate(const Tools_DateTime::CDateTimeSpan& date, E_timeReference reference);

// The velocity components of the record from heading, roll and pitch (degrees, pitch with its own
// sign) and the north, east and up speeds (m/s).
std::array<double, 3> F_velocityComponents(double heading, double roll, double pitch, double north,
                                           double east, double up);

// The accuracy file's path made from the SBET file's path.
std::string F_accuracyPath(const std::string& outputPath, E_accuracyNaming naming);

} // namespace Storage_Sbet
