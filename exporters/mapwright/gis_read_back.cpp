#include "exporters/mapwright/gis_read_back.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <limits>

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
    while (m_dataSet)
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
        layer->ResetReading();
    }
    return false;
}

bool CGisReadBack::F_next(TGisPoint& point)
{
    if (!F_nextFeature())
        return false;
    const double none = std::numeric_limits<double>::quiet_NaN();
    point = {none, none, none};
    const OGRGeometry* geometry = m_feature->GetGeometryRef();
    if (geometry && wkbFlatten(geometry->getGeometryType()) == wkbPoint && !geometry->IsEmpty())
    {
        const OGRPoint* read = geometry->toPoint();
        point = {read->getX(), read->getY(), read->Is3D() ? read->getZ() : none};
    }
    else if (m_coordinateFields && m_x >= 0 && m_y >= 0)
        point = {m_feature->GetFieldAsDouble(m_x), m_feature->GetFieldAsDouble(m_y), none};
    // A height kept in a field is the height: the geometry's may be rounded (Geoconcept) or absent.
    if (!m_coordinateColumns && m_z >= 0 && m_feature->IsFieldSetAndNotNull(m_z))
        point[2] = m_feature->GetFieldAsDouble(m_z);
    return true;
}

} // namespace Application_Mapwright
