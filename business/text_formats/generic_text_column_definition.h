#pragma once

#include "business/data_model/value.h"
#include "foundation/business_object.h"

#include <string>

namespace Business_DataIO
{

// One input column of a generic-text record. A float or double column x is imported as
// x * multiplier / divisor + offset.
class CGenericTextColumnDefinition : public Business::CBusinessObject
{
  public:
    CGenericTextColumnDefinition(const std::string& name, CValue::E_type type) : m_name(name), m_type(type) {}

    const std::string& F_getName() const { return m_name; }
    CValue::E_type F_getType() const { return m_type; }
    double F_getMultiplier() const { return m_multiplier; }
    void P_setMultiplier(double multiplier) { m_multiplier = multiplier; }
    double F_getDivisor() const { return m_divisor; }
    void P_setDivisor(double divisor) { m_divisor = divisor; }
    double F_getOffset() const { return m_offset; }
    void P_setOffset(double offset) { m_offset = offset; }

    // The column types of the definition file: "byte", "word", "dword", "char", "short", "int",
    // "float", "double", "string". False for any other name.
    static bool F_typeFromName(const std::string& name, CValue::E_type& type);
    // "" for a code that no column takes.
    static const char* F_typeName(CValue::E_type type);

  private:
    std::string m_name;
    CValue::E_type m_type;
    double m_multiplier = 1.0;
    double m_divisor = 1.0;
    double m_offset = 0.0;
};

} // namespace Business_DataIO
