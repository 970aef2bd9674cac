#pragma once

#include "business/project/qdf_data_source.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Application_Base
{
// One GIS output format offered by the GIS export dialog.
struct SGisOutputFormat
{
    const char* driver;
    const char* extension;
    uint32_t stringId;
    const char* description;
};

// Every format of the program, in the order the dialog lists them.
const std::vector<SGisOutputFormat>& F_getGisOutputFormats();
// Those the installed GIS library can write (its vector driver of that name exists and creates
// data sets); a format whose driver is missing is not offered.
std::vector<SGisOutputFormat> F_getAvailableGisOutputFormats();

// The data source that stands for the GNSS engine: no data file, the channel "gnssEngine".
const Business_Processing::CQdfDataSource& F_getGnssEngineDataSource();
// A valid span of length zero, for look-ups that find no time offset.
const Tools_DateTime::CDateTimeSpan& F_getZeroTimeSpan();
// The release date of this build, compared with the published one by the version check.
Tools_DateTime::CDateTime F_getReleaseDate();
} // namespace Application_Base
