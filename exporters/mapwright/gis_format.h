#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GDALDriver;

namespace Application_Mapwright
{

// A trajectory's point as the export writes it: longitude, latitude (degrees), height (metres).
using TGisPoint = std::array<double, 3>;

// The attributes of a point, each in its field of the layer: as the export writes them, or as a
// feature read back holds them; one that is not there (a field the layer lacks, a value unset) is
// none.
struct _S_gisAttributes
{
    // The field of each real, in order.
    static constexpr std::array<const char*, 4> c_realFields = {"StdDevX", "StdDevY", "StdDevZ", "CovXY"};

    std::optional<std::int64_t> id;
    std::optional<std::string> dateTime;
    std::array<std::optional<double>, 4> reals;
};

// What differs between the attributes written and those read back: empty when the reading keeps every
// attribute written ("DateTime" reads "2021-01-15T09:30:15.600" for "2021-01-15T09:30:15.500").
// Reals may differ by the rounding of the format's decimal text.
std::string F_attributeDifference(const _S_gisAttributes& written, const _S_gisAttributes& read);

// The extent of the points of an export, in degrees.
struct _S_gisBounds
{
    double west = 0.0, south = 0.0, east = 0.0, north = 0.0;
};

// How one of GDAL's vector formats is written so that it keeps a trajectory to 1 mm in plan and in
// height, and read back to prove it, or why it cannot be.
//
// Some formats need creation options (a CSV file's coordinates as columns, MapInfo's integer
// coordinates spread over the trajectory's own extent); some keep no height, or round it, in their
// geometry and take 2D points with the height in a field "Z"; the spreadsheets keep no geometry at
// all and take the three coordinates in the fields "X", "Y" and "Z".
class CGisFormat
{
  public:
    // The driver of a format name: GDAL's own, or the name the format is also known by ("GMT" for
    // GDAL's "OGR_GMT"). None when no driver of the name writes vector files.
    static GDALDriver* F_findDriver(const std::string& name);

    explicit CGisFormat(GDALDriver& driver);

    // Why the format cannot be written; empty when it can.
    const std::string& F_getRefusal() const { return m_refusal; }
    // The layer's options need the extent of the points (F_getLayerOptions).
    bool F_needsBounds() const { return m_needsBounds; }
    // The fields the layer takes after the attributes: "X", "Y", "Z", or "Z" alone, or none.
    std::vector<const char*> F_getCoordinateFields() const;
    // The format numbers its records itself (MapInfo and FileGDB from 1, the spreadsheets by their rows)
    // and refuses or misplaces a feature number of 0: its features are handed over without one.
    bool F_numbersFeatures() const { return m_numbersFeatures; }
    // The data set's creation options ("NAME=VALUE").
    std::vector<std::string> F_getDataSetOptions() const;
    // The layer's creation options ("NAME=VALUE"); bounds are used when F_needsBounds.
    std::vector<std::string> F_getLayerOptions(const _S_gisBounds& bounds) const;

    const std::string& F_getName() const { return m_name; }
    // The geometry has no height: 2D points, the height in the field "Z".
    bool F_hasHeightField() const { return m_heightField; }
    // GDAL writes the format as an archive, parsing its path for archive names.
    bool F_isArchive() const { return m_archive; }
    // The format's library writes the file itself, not through GDAL's file access whatever the driver
    // declares: it is given the plain path.
    bool F_writesPlainPath() const { return m_plainPath; }
    // Coordinates the format keeps in fields "X", "Y", "Z" only, or as columns of a text table.
    bool F_hasCoordinateFields() const { return m_coordinateFields; }
    bool F_hasCoordinateColumns() const { return m_coordinateColumns; }

  private:
    std::string m_name;
    std::string m_refusal;
    bool m_needsBounds = false;
    bool m_heightField = false;
    bool m_coordinateFields = false;
    bool m_coordinateColumns = false;
    bool m_numbersFeatures = false;
    bool m_archive = false;
    bool m_plainPath = false;
};

// The difference between a point written and the point read back, in metres: in plan (on the
// sphere of the Earth's mean radius) and in height; infinite where the one read has none.
struct _S_gisDifference
{
    double plan = 0.0;
    double height = 0.0;
};
_S_gisDifference F_differenceOf(const TGisPoint& written, const TGisPoint& read);

} // namespace Application_Mapwright
