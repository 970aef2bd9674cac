#pragma once

#include "exporters/mapwright/gis_format.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class GDALDataset;
class OGRFeature;
class OGRLayer;
class OGRSpatialReference;

namespace Application_Mapwright
{

// The points of a data set that the export wrote, read back one at a time with the driver that wrote
// it, in the order of its layers and features: the proof that the format kept the trajectory, with
// no more held in memory than one feature. Each point is taken as a GIS reader takes it, in the axis
// order of its layer's reference.
class CGisReadBack
{
  public:
    CGisReadBack();
    ~CGisReadBack();
    CGisReadBack(const CGisReadBack&) = delete;
    CGisReadBack& operator=(const CGisReadBack&) = delete;

    // Opens the data set at path; false with GDAL's text when it cannot be read.
    bool F_open(const CGisFormat& format, const std::string& path, std::string& error);
    // The next feature's point, with a height of NaN where the format kept none (and longitude and
    // latitude NaN where it kept no position), and its attributes; false after the last.
    bool F_next(TGisPoint& point, _S_gisAttributes& attributes);
    // Forgets the attributes when the layer of the last feature has none of their fields: a reader that
    // shows no such field (GDAL's KML reader keeps no extended data) cannot tell them. A layer that has
    // some of them lost the others.
    void P_forgetUnread(_S_gisAttributes& attributes) const;

  private:
    bool F_nextFeature();
    // The date and time in the feature's field, in the export's form.
    std::optional<std::string> F_dateTimeOf(int field) const;
    // True when a reader that applies the layer's reference takes the first coordinate for a latitude.
    static bool F_isLatitudeFirst(const OGRSpatialReference* reference);

    struct _S_dataSetCloser
    {
        void operator()(GDALDataset* dataSet) const;
    };
    struct _S_featureDeleter
    {
        void operator()(OGRFeature* feature) const;
    };

    std::unique_ptr<GDALDataset, _S_dataSetCloser> m_dataSet;
    std::unique_ptr<OGRFeature, _S_featureDeleter> m_feature;
    bool m_coordinateFields = false;
    bool m_coordinateColumns = false;
    bool m_latitudeFirst = false;
    int m_layer = -1;
    int m_x = -1, m_y = -1, m_z = -1;
    // The fields of the layer's attributes, -1 for those it lacks.
    int m_id = -1, m_dateTime = -1;
    std::array<int, 4> m_reals{-1, -1, -1, -1};
};

} // namespace Application_Mapwright
