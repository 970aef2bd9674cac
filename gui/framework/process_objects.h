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
    // The GIS library's name of the writer, which the exporter receives and the settings keep.
    const char* driver;
    const char* extension;
    uint32_t stringId;
    const char* description;
    // The writer's name in other builds of the library ("GMT" is "OGR_GMT" since GDAL 2, where "GMT"
    // names a raster format); null for none.
    const char* otherDriver = nullptr;
};

// Every format of the program, in the order the dialog lists them.
const std::vector<SGisOutputFormat>& F_getGisOutputFormats();
// Those the installed GIS library can write (a vector driver of one of the format's names exists
// and creates data sets), each with the name found as its driver and the other as its other name;
// a format whose driver is missing is not offered.
std::vector<SGisOutputFormat> F_getAvailableGisOutputFormats();
// The format of the list whose driver or other name is the name (exact comparison), or null.
const SGisOutputFormat* F_findGisOutputFormat(const std::vector<SGisOutputFormat>& formats,
                                              const std::string& driver);

// The data source that stands for the GNSS engine: no data file, the channel "gnssEngine".
const Business_Processing::CQdfDataSource& F_getGnssEngineDataSource();
// A valid span of length zero, for look-ups that find no time offset.
const Tools_DateTime::CDateTimeSpan& F_getZeroTimeSpan();
// The release date of this build (its version block's), compared with the published one by the
// version check; invalid in a program without a version block.
Tools_DateTime::CDateTime F_getReleaseDate();
} // namespace Application_Base
