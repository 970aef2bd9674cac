/*
 * Builds PROJ objects for the spatial references of a template and converts points with them.
 * References are prepared first, then the transformations that join two of them; F_transform only
 * looks up what is ready. The objects are all made in the one context that the constructor
 * creates. Both maps use the addresses of the template's objects as keys, so the template must
 * stay alive and in place while this class is used.
 */
#include "exporters/templex/templex_coordinate_systems.h"

#include <proj.h>

#include <cmath>
#include <filesystem>

namespace Application_Templex
{

namespace
{

std::string F_trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Digits alone: "4326" passes, while "EPSG:4326" and an empty text do not.
bool F_isCode(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

void CTemplexCoordinateSystems::_S_deleter::operator()(PJconsts* object) const
{
    proj_destroy(object);
}

CTemplexCoordinateSystems::CTemplexCoordinateSystems() : m_context(proj_context_create())
{
    proj_log_level(m_context, PJ_LOG_NONE);
    proj_context_set_enable_network(m_context, 0);
}

CTemplexCoordinateSystems::~CTemplexCoordinateSystems()
{
    // PROJ objects must go before their context. The maps would otherwise be destroyed only after
    // this body, when the context is already gone.
    m_transformations.clear();
    m_references.clear();
    proj_context_destroy(m_context);
}

void CTemplexCoordinateSystems::P_useResourceFolder(const std::string& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return;
    const char* paths[] = {folder.c_str()};
    proj_context_set_search_paths(m_context, 1, paths);
}

bool CTemplexCoordinateSystems::F_prepareReference(const Business_DataIO::CUdtSpatialReference& reference)
{
    if (m_references.count(&reference) != 0)
        return true;
    using Business_DataIO::CUdtSpatialReference;
    const std::string definition = F_trimmed(reference.F_getDefinition());
    TObject object;
    switch (reference.F_getSyntax())
    {
    case CUdtSpatialReference::E_epsg:
        if (F_isCode(definition))
            object.reset(proj_create_from_database(m_context, "EPSG", definition.c_str(), PJ_CATEGORY_CRS, 0,
                                                   nullptr));
        break;
    case CUdtSpatialReference::E_wkt:
    case CUdtSpatialReference::E_esri:
    {
        // PROJ hands both lists to the caller, who must free them; their content is not used, as
        // only success or failure counts here.
        PROJ_STRING_LIST warnings = nullptr;
        PROJ_STRING_LIST errors = nullptr;
        object.reset(proj_create_from_wkt(m_context, definition.c_str(), nullptr, &warnings, &errors));
        proj_string_list_destroy(warnings);
        proj_string_list_destroy(errors);
        break;
    }
    case CUdtSpatialReference::E_proj4:
        // A PROJ string of a system; "init=" would read an outside file of definitions.
        if (!definition.empty() && definition[0] == '+' && definition.find("init=") == std::string::npos)
        {
            // The type makes PROJ read the string as a coordinate reference system and not as an
            // operation: "+proj=longlat" becomes "+proj=longlat +type=crs".
            const std::string text =
                definition.find("+type=crs") == std::string::npos ? definition + " +type=crs" : definition;
            object.reset(proj_create(m_context, text.c_str()));
        }
        break;
    }
    // No object means the definition was passed over or could not be read. An object may still be
    // something else, such as an ellipsoid.
    if (!object || !proj_is_crs(object.get()))
        return false;
    m_references[&reference] = std::move(object);
    return true;
}

bool CTemplexCoordinateSystems::F_prepareTransformation(
    const Business_DataIO::CUdtCoordinateTransformation& transformation)
{
    const auto source = m_references.find(&transformation.F_getSourceReference());
    const auto target = m_references.find(&transformation.F_getTargetReference());
    if (source == m_references.end() || target == m_references.end())
        return false;
    TObject operation(proj_create_crs_to_crs_from_pj(m_context, source->second.get(), target->second.get(),
                                                     nullptr, nullptr));
    if (!operation)
        return false;
    // Puts longitude or easting first whatever axis order the references define; EPSG:4326, for
    // one, defines latitude first.
    TObject normalized(proj_normalize_for_visualization(m_context, operation.get()));
    if (!normalized)
        return false;
    m_transformations[&transformation] = std::move(normalized);
    return true;
}

bool CTemplexCoordinateSystems::F_transform(
    const Business_DataIO::CUdtCoordinateTransformation& transformation, double& x, double& y,
    double& z) const
{
    const auto found = m_transformations.find(&transformation);
    if (found == m_transformations.end())
        return false;
    PJ* operation = found->second.get();
    // Clears an error left by an earlier point, so that the test below speaks of this point alone.
    proj_errno_reset(operation);
    const PJ_COORD result = proj_trans(operation, PJ_FWD, proj_coord(x, y, z, 0.0));
    // PROJ marks a point it cannot convert with HUGE_VAL. The arguments are written only after
    // this test, so a refused point keeps its coordinates.
    if (proj_errno(operation) != 0 || !std::isfinite(result.xyz.x) || !std::isfinite(result.xyz.y) ||
        !std::isfinite(result.xyz.z) || result.xyz.x == HUGE_VAL)
        return false;
    x = result.xyz.x;
    y = result.xyz.y;
    z = result.xyz.z;
    return true;
}

} // namespace Application_Templex
