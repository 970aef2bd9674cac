#pragma once

#include "parameters/pelkor_ins_parameters.h"

#include <cstddef>
#include <string>

namespace PelkorIns
{

// A label the engine's label rule accepts, made from a label as the user wrote it: accented
// letters folded to their base letter, every other character outside letters, digits, "-" and
// "_" made "_", then cut to 8 characters. An empty label stays empty.
std::string F_cleanSensorLabel(const std::string& label);

// True when the sensor at the index is the second track of a DVL whose other track comes earlier
// in the list: one physical DVL, whose label is that of its first track.
bool F_isLaterTrackOfDvl(const Business_Processing_Ins::CPelkorInsParameters& parameters, std::size_t index);

// Makes every aiding sensor's label one that the run accepts: cleaned (F_cleanSensorLabel), and,
// among the sensors that take part in label uniqueness, a label already taken numbered "-2",
// "-3" and so on (cut to keep 8 characters; the first number that no label of the list has).
// The later track of a DVL takes its first track's label as it stands. Any other changed label
// keeps the former one (reported by the parameter review).
void P_cleanSensorLabels(Business_Processing_Ins::CPelkorInsParameters& parameters);

} // namespace PelkorIns
