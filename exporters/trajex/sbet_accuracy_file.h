#pragma once

#include "exporters/trajex/sbet_file.h"

namespace Storage_Sbet
{

// The accuracy of the trajectory: time, the position standard deviations (two horizontal, height),
// the north, east and up speed standard deviations and the roll, pitch and heading standard
// deviations in arc minutes (80 bytes).
class CSbetAccuracyFile : public CSbetRecordFile<10>
{
};

} // namespace Storage_Sbet
