#pragma once

#include "parameters/pelkor_ins_parameters.h"

#include <string>

namespace Storage_Xml
{

// Every value of a parameter set as text, one "name = value" line each, in a fixed order: the
// time reference, input and output files, INS, aiding sensors with their data sources and sensor
// parameters, mount, filter parameters, GNSS parameters and outputs. Two sets that navigate alike
// give the same text, whichever reader built them, so the readers are compared through it.
// Numbers are written so that they read back the same ("C" form); a numerical input that is not a
// plain valid value shows its typed text, whether it is set and whether it is valid.
std::string F_dumpParameters(const Business_Processing_Ins::CPelkorInsParameters& parameters);

} // namespace Storage_Xml
