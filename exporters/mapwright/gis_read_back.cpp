#include "exporters/mapwright/gis_read_back.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Application_Mapwright
{

void CGisReadBack::_S_dataSetCloser::operator()(GDALDataset* dataSet) const
{
    GDALClose(dataSet);
}

void CGisReadBack::_S_featureDeleter::operator()(OGRFeature* feature) const
{
    OGRFeature::DestroyFeature(feature);
}

CGisReadBack::CGisReadBack() = default;

// The feature goes before the data set that it came from.
CGisReadBack::~CGisReadBack()
{
    m_feature.reset();
    m_dataSet.reset();
}

bool CGisReadBack::F_open(const CGisFormat& format, const std::string& path, std::string& error)
{
    m_feature.reset();
    m_dataSet.reset();
    m_layer = -1;
    m_coordinateFields = format.F_hasCoordinateFields();
    m_coordinateColumns = format.F_hasCoordinateColumns();
    const char* const drivers[] = {format.F_getName().c_str(), nullptr};
    const char* const columns[] = {"X_POSSIBLE_NAMES=X", "Y_POSSIBLE_NAMES=Y", "Z_POSSIBLE_NAMES=Z", nullptr};
    CPLErrorReset();
    m_dataSet.reset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers,
                                      m_coordinateColumns ? columns : nullptr, nullptr));
    if (!m_dataSet)
    {
        error = *CPLGetLastErrorMsg() ? CPLGetLastErrorMsg() : "GDAL does not recognise it";
        return false;
    }
    return true;
}

bool CGisReadBack::F_nextFeature()
{
    m_feature.reset();
    // After the last layer there is none to ask: a data set that holds fewer points than were written
    // is read to its end as often as the comparison asks.
    while (m_dataSet && m_layer < m_dataSet->GetLayerCount())
    {
        if (m_layer >= 0)
        {
            m_feature.reset(m_dataSet->GetLayer(m_layer)->GetNextFeature());
            if (m_feature)
                return true;
        }
        if (++m_layer >= m_dataSet->GetLayerCount())
            return false;
        OGRLayer* layer = m_dataSet->GetLayer(m_layer);
        const OGRFeatureDefn* definition = layer->GetLayerDefn();
        m_x = definition->GetFieldIndex("X");
        m_y = definition->GetFieldIndex("Y");
        m_z = definition->GetFieldIndex("Z");
        m_id = definition->GetFieldIndex("Id");
        m_dateTime = definition->GetFieldIndex("DateTime");
        for (std::size_t n = 0; n < m_reals.size(); ++n)
            m_reals[n] = definition->GetFieldIndex(_S_gisAttributes::c_realFields[n]);
        m_latitudeFirst = F_isLatitudeFirst(layer->GetSpatialRef());
        layer->ResetReading();
    }
    return false;
}

bool CGisReadBack::F_isLatitudeFirst(const OGRSpatialReference* reference)
{
    // The data's first axis is the reference's axis that its mapping names (from 1, negative when
    // reversed): a reader that applies the reference takes it for a latitude when that axis points
    // north, whatever order the writer meant.
    if (!reference || !reference->IsGeographic())
        return false;
    const std::vector<int>& mapping = reference->GetDataAxisToSRSAxisMapping();
    if (mapping.empty())
        return false;
    OGRAxisOrientation orientation = OAO_Other;
    reference->GetAxis(nullptr, std::abs(mapping[0]) - 1, &orientation);
    return orientation == OAO_North || orientation == OAO_South;
}

std::optional<std::string> CGisReadBack::F_dateTimeOf(int field) const
{
    if (field < 0 || !m_feature->IsFieldSetAndNotNull(field))
        return std::nullopt;
    const OGRFieldType type = m_feature->GetFieldDefnRef(field)->GetType();
    if (type != OFTDateTime && type != OFTDate)
        return std::string(m_feature->GetFieldAsString(field));
    // A format that keeps dates as dates gives them back in its own form: written again as the
    // export writes them, to the millisecond.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, zone = 0;
    float second = 0.0F;
    if (!m_feature->GetFieldAsDateTime(field, &year, &month, &day, &hour, &minute, &second, &zone))
        return std::nullopt;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%06.3f", year, month, day, hour, minute,
                  static_cast<double>(second));
    return std::string(text);
}

void CGisReadBack::P_forgetUnread(_S_gisAttributes& attributes) const
{
    // A reader that shows some of the attributes' fields shows them all: one missing was lost.
    if (m_id < 0 && m_dateTime < 0 &&
        std::all_of(m_reals.begin(), m_reals.end(), [](int field) { return field < 0; }))
        attributes = {};
}

bool CGisReadBack::F_next(TGisPoint& point, _S_gisAttributes& attributes)
{
    if (!F_nextFeature())
        return false;
    attributes = {};
    if (m_id >= 0 && m_feature->IsFieldSetAndNotNull(m_id))
        attributes.id = m_feature->GetFieldAsInteger64(m_id);
    attributes.dateTime = F_dateTimeOf(m_dateTime);
    for (std::size_t n = 0; n < m_reals.size(); ++n)
        if (m_reals[n] >= 0 && m_feature->IsFieldSetAndNotNull(m_reals[n]))
            attributes.reals[n] = m_feature->GetFieldAsDouble(m_reals[n]);
    const double none = std::numeric_limits<double>::quiet_NaN();
    point = {none, none, none};
    const OGRGeometry* geometry = m_feature->GetGeometryRef();
    if (geometry && wkbFlatten(geometry->getGeometryType()) == wkbPoint && !geometry->IsEmpty())
    {
        const OGRPoint* read = geometry->toPoint();
        point = {read->getX(), read->getY(), read->Is3D() ? read->getZ() : none};
        if (m_latitudeFirst)
            std::swap(point[0], point[1]);
    }
    else if (m_coordinateFields && m_x >= 0 && m_y >= 0)
        point = {m_feature->GetFieldAsDouble(m_x), m_feature->GetFieldAsDouble(m_y), none};
    // A reader takes the height of a 3D geometry; only a geometry without one leaves it to a field.
    if (std::isnan(point[2]) && !m_coordinateColumns && m_z >= 0 && m_feature->IsFieldSetAndNotNull(m_z))
        point[2] = m_feature->GetFieldAsDouble(m_z);
    return true;
}

} // namespace Application_Mapwright
