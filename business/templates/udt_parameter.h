#pragma once

#include "business/templates/udt_variable.h"

#include <string>

namespace Business_DataIO
{

// A template variable whose value the exporter's command line gives.
class CUdtParameter : public CUdtVariable
{
  public:
    CUdtParameter(const std::string& name, E_type type, const std::string& description)
        : CUdtVariable(name, type), m_description(description)
    {
    }

    const std::string& F_getDescription() const { return m_description; }
    void P_setDescription(const std::string& description) { m_description = description; }

  private:
    std::string m_description;
};

} // namespace Business_DataIO
