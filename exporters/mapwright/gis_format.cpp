#include "exporters/mapwright/gis_format.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Application_Mapwright
{

namespace
{

// The names a format is also known by, beside GDAL's own.
constexpr const char* c_aliases[][2] = {{"GMT", "OGR_GMT"}};

constexpr double c_earthRadius = 6371008.8;
constexpr double c_degree = 3.14159265358979323846 / 180.0;

bool F_writesVectorFiles(GDALDriver* driver)
{
    return driver && driver->GetMetadataItem(GDAL_DCAP_VECTOR) && driver->GetMetadataItem(GDAL_DCAP_CREATE);
}

std::string F_number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

GDALDriver* CGisFormat::F_findDriver(const std::string& name)
{
    GDALDriverManager* drivers = GetGDALDriverManager();
    GDALDriver* driver = drivers->GetDriverByName(name.c_str());
    for (const auto& [alias, gdalName] : c_aliases)
        if (!F_writesVectorFiles(driver) && name == alias)
            driver = drivers->GetDriverByName(gdalName);
    return F_writesVectorFiles(driver) ? driver : nullptr;
}

CGisFormat::CGisFormat(GDALDriver& driver) : m_name(driver.GetDescription())
{
    if (m_name == "DGN")
        m_refusal = "DGN keeps coordinates as 32-bit integers on one scale for the three axes, so degrees to "
                    "1 mm and heights in metres cannot both be held";
    else if (m_name == "PCIDSK")
        m_refusal =
            "GDAL's PCIDSK layers keep longitude before latitude but declare the reference in its "
            "authority's order, latitude first, so every reader that applies the reference swaps the axes";
    else if (!driver.GetMetadataItem(GDAL_DCAP_OPEN))
        m_refusal = "GDAL cannot read the format back, so its output cannot be checked";
    else if (!driver.GetMetadataItem(GDAL_DCAP_VIRTUALIO))
        m_refusal = "the format is not written to a file through GDAL's file access (a database, a service, "
                    "or a writer of its own), so its writing cannot be checked";
    m_needsBounds = m_name == "MapInfo File";
    // MapInfo keeps two dimensions; Geoconcept rounds the heights of 3D points to whole metres: both
    // take 2D points and the height in a field.
    m_heightField = m_name == "MapInfo File" || m_name == "Geoconcept";
    // Spreadsheets are zip archives, which GDAL writes and reads through its archive paths.
    m_archive = m_name == "ODS" || m_name == "XLSX";
    m_coordinateFields = m_name == "ODS" || m_name == "XLSX";
    m_coordinateColumns = m_name == "CSV";
    // FileGDB takes only FIDs from 1, which it gives itself as ogr2ogr has it give them.
    m_numbersFeatures = m_name == "MapInfo File" || m_name == "OpenFileGDB" || m_coordinateFields;
    // The netCDF library opens and writes the file by its name.
    m_plainPath = m_name == "netCDF";
}

std::vector<std::string> CGisFormat::F_getDataSetOptions() const
{
    // Its schema has no place for the attributes otherwise.
    if (m_name == "GPX")
        return {"GPX_USE_EXTENSIONS=YES"};
    return {};
}

std::vector<const char*> CGisFormat::F_getCoordinateFields() const
{
    if (m_coordinateFields)
        return {"X", "Y", "Z"};
    if (m_heightField)
        return {"Z"};
    return {};
}

std::vector<std::string> CGisFormat::F_getLayerOptions(const _S_gisBounds& bounds) const
{
    std::vector<std::string> options;
    if (m_coordinateColumns)
        options.emplace_back("GEOMETRY=AS_XYZ");
    // A spatial index would store the points in its own order.
    if (m_name == "FlatGeobuf")
        options.emplace_back("SPATIAL_INDEX=NO");
    // Its default of 7 decimals is a centimetre.
    if (m_name == "GeoJSONSeq")
        options.emplace_back("COORDINATE_PRECISION=10");
    if (m_needsBounds)
    {
        // MapInfo's integer coordinates spread over the bounds: the points' own extent, with a margin,
        // gives them a resolution far below a millimetre.
        const double margin = 1e-3 + 1e-3 * std::max(bounds.east - bounds.west, bounds.north - bounds.south);
        options.push_back("BOUNDS=" + F_number(bounds.west - margin) + "," + F_number(bounds.south - margin) +
                          "," + F_number(bounds.east + margin) + "," + F_number(bounds.north + margin));
    }
    return options;
}

_S_gisDifference F_differenceOf(const TGisPoint& written, const TGisPoint& read)
{
    const double infinite = std::numeric_limits<double>::infinity();
    // A longitude may come back one turn away (-180 for 180).
    const double east = std::remainder(read[0] - written[0], 360.0) * std::cos(written[1] * c_degree);
    const double plan = c_earthRadius * c_degree * std::hypot(east, read[1] - written[1]);
    const double height = std::fabs(read[2] - written[2]);
    return {std::isfinite(plan) ? plan : infinite, std::isfinite(height) ? height : infinite};
}

std::string F_attributeDifference(const _S_gisAttributes& written, const _S_gisAttributes& read)
{
    const auto quoted = [](const std::optional<std::string>& text)
    { return text ? "\"" + *text + "\"" : std::string("nothing"); };
    if (written.id && read.id != written.id)
        return "\"Id\" reads " + (read.id ? std::to_string(*read.id) : std::string("nothing")) + " for " +
               std::to_string(*written.id);
    // A format may keep an empty text as no value.
    if (written.dateTime && read.dateTime.value_or("") != *written.dateTime)
        return "\"DateTime\" reads " + quoted(read.dateTime) + " for " + quoted(written.dateTime);
    for (std::size_t n = 0; n < written.reals.size(); ++n)
    {
        if (!written.reals[n])
            continue;
        const double value = *written.reals[n];
        // The formats keep 15 significant digits or more, or 15 decimals (a dBASE file's): a value
        // differs from its text by less than this.
        const double allowed = std::max(1e-15, 1e-14 * std::fabs(value));
        if (read.reals[n] && std::fabs(*read.reals[n] - value) <= allowed)
            continue;
        return "\"" + std::string(_S_gisAttributes::c_realFields[n]) + "\" reads " +
               (read.reals[n] ? F_number(*read.reals[n]) : std::string("nothing")) + " for " +
               F_number(value);
    }
    return {};
}

} // namespace Application_Mapwright
