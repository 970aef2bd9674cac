#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_Processing_Ins
{

// One advanced filter parameter as its definition file describes it: name, label and description.
class CVornaAdvParameterDef : public Business::CBusinessObject
{
  public:
    CVornaAdvParameterDef(const std::string& name, const std::string& label, const std::string& description)
        : m_name(name), m_label(label), m_description(description)
    {
    }

    const std::string& F_getName() const { return m_name; }
    const std::string& F_getLabel() const { return m_label; }
    const std::string& F_getDescription() const { return m_description; }

  private:
    std::string m_name;
    std::string m_label;
    std::string m_description;
};

} // namespace Business_Processing_Ins
