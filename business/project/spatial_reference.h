#pragma once

#include "foundation/business_object.h"

#include <cstdint>
#include <string>

class OGRSpatialReference;

namespace Business_Positioning
{

// How the definition of a spatial reference is written.
enum E_spatialReferenceSyntax : int32_t
{
    E_epsg = 0,    // an EPSG code (a decimal integer)
    E_wkt = 1,     // well-known text
    E_proj4 = 2,   // a PROJ.4 string
    E_esriWkt = 3, // well-known text in the ESRI dialect
};

// The project's map projection for the plan view and exports: a named definition in one of four
// syntaxes, interpreted through GDAL/OGR.
//
// A definition comes from a project file, so it is taken only as the text it says it is: any other
// syntax code is refused, PROJ strings that name an initialisation file ("init=") are refused, and
// PROJ's network access is switched off, so that a project's text never opens a local file nor
// reaches the network.
class CSpatialReference : public Business::CBusinessObject
{
  public:
    CSpatialReference() = default;
    CSpatialReference(const std::string& name, int32_t syntax, const std::string& definition)
        : m_name(name), m_syntax(syntax), m_definition(definition)
    {
    }

    const std::string& F_getName() const { return m_name; }
    void P_setName(const std::string& name) { m_name = name; }
    int32_t F_getSyntax() const { return m_syntax; }
    void P_setSyntax(int32_t syntax) { m_syntax = syntax; }
    const std::string& F_getDefinition() const { return m_definition; }
    void P_setDefinition(const std::string& definition) { m_definition = definition; }

    // Imports the definition into the given OGR object; true when OGR reports no error.
    bool F_exportToOgr(OGRSpatialReference& reference) const;
    // The same import into a fresh object succeeds.
    bool F_isValid() const;
    // The import succeeds and gives a projected system.
    bool F_isProjected() const;

  private:
    std::string m_name;
    int32_t m_syntax = E_epsg;
    std::string m_definition;
};

} // namespace Business_Positioning
