#pragma once

#include "business/templates/udt_coordinate_transformation.h"
#include "business/templates/udt_spatial_reference.h"

#include <map>
#include <memory>
#include <string>

struct pj_ctx;
struct PJconsts;

namespace Application_Templex
{

// The spatial references and coordinate transformations of one export, through PROJ. A reference is
// read only in the syntax the template declares (an EPSG code, WKT, a PROJ string, ESRI WKT): no
// definition can name a file to read or an address to fetch, and PROJ's network access stays off.
// Coordinates are in the traditional GIS order: longitude or easting first, then latitude or
// northing, then height. Used by one thread.
class CTemplexCoordinateSystems
{
  public:
    CTemplexCoordinateSystems();
    ~CTemplexCoordinateSystems();
    CTemplexCoordinateSystems(const CTemplexCoordinateSystems&) = delete;
    CTemplexCoordinateSystems& operator=(const CTemplexCoordinateSystems&) = delete;

    // PROJ's resource files come from the folder when it exists; PROJ's own otherwise.
    void P_useResourceFolder(const std::string& folder);

    // The reference read by its syntax, made once per template reference; false when it does not
    // read as a coordinate reference system.
    bool F_prepareReference(const Business_DataIO::CUdtSpatialReference& reference);
    // The transformation between the two references of the template transformation (both prepared
    // first); false when PROJ finds none.
    bool F_prepareTransformation(const Business_DataIO::CUdtCoordinateTransformation& transformation);
    // Transforms one point in place; false when the transformation was not prepared or fails.
    bool F_transform(const Business_DataIO::CUdtCoordinateTransformation& transformation, double& x,
                     double& y, double& z) const;

  private:
    struct _S_deleter
    {
        void operator()(PJconsts* object) const;
    };
    using TObject = std::unique_ptr<PJconsts, _S_deleter>;

    pj_ctx* m_context;
    std::map<const Business_DataIO::CUdtSpatialReference*, TObject> m_references;
    std::map<const Business_DataIO::CUdtCoordinateTransformation*, TObject> m_transformations;
};

} // namespace Application_Templex
