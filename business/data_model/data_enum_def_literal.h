/*
 * Holds the texts of one enumeration state; the enumeration that owns it recognizes it by address,
 * not by name.
 */
#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_DataModel
{

// One named state of an enumeration.
class CDataEnumDefLiteral : public Business::CBusinessObject
{
  public:
    // The display label starts as the name.
    CDataEnumDefLiteral(const std::string& name, const std::string& description)
        : m_name(name), m_description(description), m_displayLabel(name)
    {
    }

    const std::string& F_getName() const { return m_name; }
    const std::string& F_getDescription() const { return m_description; }
    const std::string& F_getDisplayLabel() const { return m_displayLabel; }
    // Leaves the name alone, so the label can be changed without affecting the value mappings of
    // the enumeration.
    void P_setDisplayLabel(const std::string& label) { m_displayLabel = label; }

  private:
    std::string m_name;
    std::string m_description;
    std::string m_displayLabel;
};

} // namespace Business_DataModel
