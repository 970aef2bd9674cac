#pragma once

#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_DataIO
{

// A named, typed value of a template: a record variable (an output of a coordinate transformation)
// or, through CUdtParameter, a value given on the exporter's command line.
class CUdtVariable : public Business::CBusinessObject
{
  public:
    enum E_type : int32_t
    {
        E_byte = 0,
        E_word = 1,
        E_dword = 2,
        E_char = 3,
        E_short = 4,
        E_int = 5,
        E_float = 6,
        E_double = 7,
    };

    CUdtVariable(const std::string& name, E_type type) : m_name(name), m_type(type) {}

    const std::string& F_getName() const { return m_name; }
    E_type F_getType() const { return m_type; }
    void P_setType(E_type type) { m_type = type; }

    // The names of the template file ("byte" .. "double"); "" for a code outside the table.
    static const char* F_typeName(int32_t type)
    {
        return (type >= E_byte && type <= E_double) ? c_typeNames[type] : "";
    }
    // The type of an exact name of the template file.
    static bool F_typeFromName(const std::string& name, E_type& type)
    {
        for (int32_t i = E_byte; i <= E_double; ++i)
            if (name == c_typeNames[i])
            {
                type = static_cast<E_type>(i);
                return true;
            }
        return false;
    }

  private:
    static constexpr const char* c_typeNames[8] = {"byte",  "word", "dword", "char",
                                                   "short", "int",  "float", "double"};

    std::string m_name;
    E_type m_type;
};

} // namespace Business_DataIO
