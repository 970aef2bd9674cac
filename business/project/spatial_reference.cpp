#include "business/project/spatial_reference.h"

#include "foundation/text_conversion.h"

#include <cpl_error.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>

#include <mutex>

namespace Business_Positioning
{

namespace
{

// Keeps OGR's error reports of one import off the console.
class CQuietErrors
{
  public:
    CQuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~CQuietErrors() { CPLPopErrorHandler(); }
    CQuietErrors(const CQuietErrors&) = delete;
    CQuietErrors& operator=(const CQuietErrors&) = delete;
};

void P_disableNetworkAccess()
{
    static std::once_flag once;
    std::call_once(once, [] { OSRSetPROJEnableNetwork(FALSE); });
}

// A PROJ "init=" key makes PROJ read an initialisation file named by the text.
bool F_namesInitFile(const std::string& definition)
{
    return definition.find("init=") != std::string::npos;
}

} // namespace

bool CSpatialReference::F_exportToOgr(OGRSpatialReference& reference) const
{
    P_disableNetworkAccess();
    CQuietErrors quiet;
    switch (m_syntax)
    {
    case E_epsg:
    {
        int32_t code = 0;
        if (!Tools::F_textToInt(m_definition, code))
            return false;
        return reference.importFromEPSG(code) == OGRERR_NONE;
    }
    case E_wkt:
        return reference.importFromWkt(m_definition.c_str()) == OGRERR_NONE;
    case E_proj4:
        if (F_namesInitFile(m_definition))
            return false;
        return reference.importFromProj4(m_definition.c_str()) == OGRERR_NONE;
    case E_esriWkt:
        if (reference.importFromWkt(m_definition.c_str()) != OGRERR_NONE)
            return false;
        return reference.morphFromESRI() == OGRERR_NONE;
    default:
        // Free user input would also take file names and URLs.
        return false;
    }
}

bool CSpatialReference::F_isValid() const
{
    OGRSpatialReference reference;
    return F_exportToOgr(reference);
}

bool CSpatialReference::F_isProjected() const
{
    OGRSpatialReference reference;
    return F_exportToOgr(reference) && reference.IsProjected() != 0;
}

} // namespace Business_Positioning
