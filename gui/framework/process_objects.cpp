/*
 * Supplies shared objects to the process: the GIS output formats, a data source for the GNSS
 * engine, a zero time span and the release date. The full format list is fixed, and the available
 * one is filtered from it by asking GDAL which drivers can create vector data. The list, the
 * source and the span are built on first use and then shared by reference.
 */
#include "gui/framework/process_objects.h"

#include "foundation/version_info.h"

#include <gdal.h>
#include <gdal_priv.h>

#include <string>
#include <utility>

namespace Application_Base
{
const std::vector<SGisOutputFormat>& F_getGisOutputFormats()
{
    static const std::vector<SGisOutputFormat> formats = {
        {"ESRI Shapefile", ".shp", 6196, "ESRI Shapefile (.shp)"},
        {"DXF", ".dxf", 6197, "AutoCAD DXF (.dxf)"},
        {"GeoJSON", ".geojson", 6198, "GeoJSON (.geojson)"},
        {"Geoconcept", ".gxt", 6199, "GeoConcept text (.gxt)"},
        {"GML", ".gml", 6200, "Geographic Markup Language (.gml)"},
        {"GMT", ".gmt", 6201, "Generic Mapping Tools (.gmt)", "OGR_GMT"},
        {"KML", ".kml", 6202, "Google Earth (.kml)"},
        {"MapInfo File", ".tab", 6203, "MapInfo dataset (.tab)"},
        {"DGN", ".dgn", 6204, "Microstation DGN (.dgn)"},
    };
    return formats;
}

namespace
{
// A null name gives false, so a format without another name needs no check of its own. The vector
// test matters for "GMT", which can name a raster driver.
bool F_writesVectors(const char* name)
{
    GDALDriverH driver = name != nullptr ? GDALGetDriverByName(name) : nullptr;
    return driver != nullptr && GDALGetMetadataItem(driver, GDAL_DCAP_VECTOR, nullptr) != nullptr &&
           GDALGetMetadataItem(driver, GDAL_DCAP_CREATE, nullptr) != nullptr;
}
} // namespace

std::vector<SGisOutputFormat> F_getAvailableGisOutputFormats()
{
    // Drivers can be found by name only once they are registered.
    GDALAllRegister();
    std::vector<SGisOutputFormat> available;
    for (const SGisOutputFormat& format : F_getGisOutputFormats())
    {
        // The GIS exporter refuses DGN: its 32-bit integer coordinates, on one scale for the three
        // axes, cannot hold degrees to a millimetre with heights in metres.
        if (std::string(format.driver) == "DGN")
            continue;
        if (F_writesVectors(format.driver))
            available.push_back(format);
        else if (F_writesVectors(format.otherDriver))
        {
            // Swaps the names in a copy, leaving the shared list unchanged. "GMT" with "OGR_GMT"
            // becomes the driver "OGR_GMT" with "GMT" as its other name, so F_findGisOutputFormat
            // still finds it by either.
            SGisOutputFormat found = format;
            std::swap(found.driver, found.otherDriver);
            available.push_back(found);
        }
    }
    return available;
}

// The result points into the caller's vector and is valid only while that vector lives unchanged.
const SGisOutputFormat* F_findGisOutputFormat(const std::vector<SGisOutputFormat>& formats,
                                              const std::string& driver)
{
    for (const SGisOutputFormat& format : formats)
        if (driver == format.driver || (format.otherDriver != nullptr && driver == format.otherDriver))
            return &format;
    return nullptr;
}

const Business_Processing::CQdfDataSource& F_getGnssEngineDataSource()
{
    static const Business_Processing::CQdfDataSource source(
        nullptr, Business_Processing::CQdfDataSource::s_gnssEngineChannel);
    return source;
}

const Tools_DateTime::CDateTimeSpan& F_getZeroTimeSpan()
{
    static const Tools_DateTime::CDateTimeSpan zero(0, Tools_DateTime::CDateTimeSpan::E_valid);
    return zero;
}

Tools_DateTime::CDateTime F_getReleaseDate()
{
    Application::CVersionInfo version;
    // The version block must be loaded before its date is read, and each call loads it again.
    version.P_load();
    return Application::CVersionInfo::F_parseReleaseDate(version.F_getBuildReleaseDate());
}
} // namespace Application_Base
