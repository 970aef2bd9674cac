#pragma once

#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_DataIO
{

// A named spatial reference system of a template, given by a definition in one of four syntaxes.
class CUdtSpatialReference : public Business::CBusinessObject
{
  public:
    enum E_syntax : int32_t
    {
        E_epsg = 0,
        E_wkt = 1,
        E_proj4 = 2,
        E_esri = 3,
    };

    CUdtSpatialReference(const std::string& name, E_syntax syntax, const std::string& definition)
        : m_name(name), m_syntax(syntax), m_definition(definition)
    {
    }

    const std::string& F_getName() const { return m_name; }
    E_syntax F_getSyntax() const { return m_syntax; }
    const std::string& F_getDefinition() const { return m_definition; }

    // "epsg", "wkt", "proj4", "esri"; "" for a code outside the table.
    static const char* F_syntaxName(int32_t syntax)
    {
        return (syntax >= E_epsg && syntax <= E_esri) ? c_syntaxNames[syntax] : "";
    }
    static bool F_syntaxFromName(const std::string& name, E_syntax& syntax)
    {
        for (int32_t i = E_epsg; i <= E_esri; ++i)
            if (name == c_syntaxNames[i])
            {
                syntax = static_cast<E_syntax>(i);
                return true;
            }
        return false;
    }

  private:
    static constexpr const char* c_syntaxNames[4] = {"epsg", "wkt", "proj4", "esri"};

    std::string m_name;
    E_syntax m_syntax;
    std::string m_definition;
};

} // namespace Business_DataIO
