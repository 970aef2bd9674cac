#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_DataIO
{

// One field of the channel's packets and the text that the importer evaluates for it on each line.
class CGenericTextFieldDefinition : public Business::CBusinessObject
{
  public:
    CGenericTextFieldDefinition(const std::string& name, const std::string& value)
        : m_name(name), m_value(value)
    {
    }

    const std::string& F_getName() const { return m_name; }
    const std::string& F_getValue() const { return m_value; }

  private:
    std::string m_name;
    std::string m_value;
};

} // namespace Business_DataIO
